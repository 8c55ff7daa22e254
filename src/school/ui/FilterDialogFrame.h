#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <initializer_list>

class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;

namespace core {
class App;
}

namespace school::ui {

// What the origin-school and the residence filter dialogs share: two lists
// whose typed or chosen entry is resolved to a hidden key when the list loses
// the focus, a row of buttons roCommand1 to roCommand5, and no way out but
// the buttons (no close box, Esc does nothing).
class FilterDialogFrame : public QDialog {
    Q_OBJECT
public:
    QPushButton* roCommand(int number) const;

    // A list lost the focus: its entry is resolved to its hidden key (0 the
    // first list, 1 the second); an ambiguous entry empties the list.
    void listLostFocus(int list);

public slots:
    void reject() override;  // Esc does not close it

protected:
    FilterDialogFrame(core::App& app, const QString& formName, const QString& title, QWidget* parent);

    // A list, the hidden box of its key and the kind of entry it holds, as
    // ResolveListEntry names it ("Schulform", "Ort", ...).
    struct KeyList {
        QComboBox* list = nullptr;
        QLineEdit* key = nullptr;
        QString kind;
    };
    void setKeyLists(const KeyList& first, const KeyList& second);

    // A button of the row; without an action it cancels the dialog.
    struct Button {
        int number;
        const char16_t* caption;
        std::function<void()> action;
    };
    QHBoxLayout* buttonRow(std::initializer_list<Button> buttons);

    bool eventFilter(QObject* watched, QEvent* event) override;
    // The window's close button, which a desktop may show although the
    // dialog asks for none, closes it as "&Abbrechen" does: without change.
    void closeEvent(QCloseEvent* event) override;

    core::App& m_app;

private:
    KeyList m_lists[2];
    QPushButton* m_buttons[6] = {};
};

}  // namespace school::ui

#pragma once

#include <QDialog>

class QLabel;
class QToolBar;

namespace school::ui {

// The help windows of the filter dialogs, caption "Hilfe": a fixed text in
// a bold label inside a frame, and a toolbar whose "Exit" closes the window.
// There is no close box; other keys of the toolbar do nothing.
class FilterHelpWindow : public QDialog {
    Q_OBJECT
public:
    enum class Topic { OriginSchools, Residences };  // frmHSNRHelp, frmORTHelp

    explicit FilterHelpWindow(Topic topic, QWidget* parent = nullptr);

    static QString formNameOf(Topic topic);

    QLabel* Label1() const { return m_label; }
    QToolBar* roCoolbar1() const { return m_toolbar; }
    // A click on a toolbar button, by its key.
    void toolbarClicked(const QString& key);

public slots:
    void reject() override;  // Esc and the window's close do not close it

private:
    QLabel* m_label = nullptr;
    QToolBar* m_toolbar = nullptr;
};

}  // namespace school::ui

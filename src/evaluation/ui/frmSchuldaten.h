#pragma once

#include "evaluation/SchoolDataWindow.h"

#include <QHash>
#include <QWidget>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace platform::grid::qt {
class DataGrid;
}

namespace evaluation::ui {

// The school data window "Schuldaten", a child of the main window: the
// school's master record read-only, its codes as texts, the rows that apply
// to the school and the grid of its further school forms (rules in
// evaluation::SchoolDataWindow). Every activation reads the record again;
// the window writes nothing. "&OK" closes it.
class frmSchuldaten : public QWidget {
    Q_OBJECT
public:
    explicit frmSchuldaten(Evaluation& ev, QWidget* parent = nullptr);

    // One activation: re-read, rows arranged, grid built.
    void Activate();
    // The window as high as `available` lets it be, down to the least it
    // needs.
    void fitHeight(int available);

    const SchoolDataView& view() const { return m_view; }
    QLineEdit* field(int number) const { return m_fields.value(number); }
    QLineEdit* urlField() const { return m_url; }
    QCheckBox* checkBox(const QString& caption) const;
    QLabel* label(const QString& name) const;
    QPlainTextEdit* noteBox() const { return m_note; }
    platform::grid::qt::DataGrid* grid() const { return m_grid; }
    QPushButton* okButton() const { return m_ok; }
    int activations() const { return m_activations; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void placeAddress();
    void placeFlags();
    void placeQuestions();
    void placeAuthority();
    void placeGrid();
    void placeOk();
    QLabel* caption(const QString& text, int x, int y, int w = 120, QWidget* parent = nullptr);
    QLineEdit* field(int number, int x, int y, int w, bool grey = false, QWidget* parent = nullptr);
    QLabel* named(const QString& name, const QString& text, int x, int y, int w, QWidget* parent);
    QFrame* frame(const QString& key, int y, int h);
    void display();
    void buildGrid();

    Evaluation& m_ev;
    SchoolDataView m_view;
    QHash<int, QLineEdit*> m_fields;
    QLineEdit* m_url = nullptr;
    QList<QCheckBox*> m_boxes;
    QHash<QString, QLabel*> m_labels;
    QHash<QString, QWidget*> m_rows;
    QPlainTextEdit* m_note = nullptr;
    QLineEdit* m_focusCode = nullptr;
    QLineEdit* m_focusDescription = nullptr;
    platform::grid::qt::DataGrid* m_grid = nullptr;
    QPushButton* m_ok = nullptr;
    QHash<QString, QString> m_descriptions;  // per activation, by column and code
    bool m_connected = false;
    int m_activations = 0;
};

}  // namespace evaluation::ui

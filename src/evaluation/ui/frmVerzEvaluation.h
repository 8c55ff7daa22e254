#pragma once

#include "evaluation/FoldersDialog.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace evaluation {
struct Evaluation;
}

namespace evaluation::ui {

// The evaluation program's folders dialog "Verzeichnisse": the three
// database folders, checked and stored by OK (rules in
// evaluation::FoldersDialog).
class frmVerz : public QDialog {
    Q_OBJECT
public:
    explicit frmVerz(Evaluation& ev, QWidget* parent = nullptr);

    // Shows the dialog modally.
    static void ShowModal(Evaluation& ev, QWidget* parent = nullptr);

    QLineEdit* folderBox(int row) const { return m_boxes[row]; }
    QPushButton* browseButton(int row) const { return m_browse[row]; }
    QLabel* messageLabel() const { return m_message; }
    void pressOk();
    void pressCancel();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void display(const FoldersDialogState& state);
    void take();

    Evaluation& m_ev;
    FoldersDialogState m_state;
    QLabel* m_message = nullptr;
    QLineEdit* m_boxes[3] = {};
    QPushButton* m_browse[3] = {};
};

}  // namespace evaluation::ui

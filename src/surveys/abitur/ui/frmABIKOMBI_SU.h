#pragma once

#include <QDialog>
#include <QMap>

class QGridLayout;
class QLabel;
class QPushButton;

namespace core {
class App;
}

// The candidate sums dialogs "Abiturprüfungsergebnisse - Schülersummen":
// the school's candidates beside the leavers and, at general schools, the
// class data of the final grade. Read-only; the values are computed once
// while the dialog loads. Cells are Label1(<index>).
namespace surveys::abitur::ui {

class CandidateSumsDialog : public QDialog {
    Q_OBJECT
public:
    QLabel* label(int index) const { return m_labels.value(index); }
    QPushButton* okButton() const { return m_ok; }

protected:
    CandidateSumsDialog(const QString& formName, QWidget* parent);
    // A row of value cells: a caption, then groups of four cells (not
    // female, female, foreign not female, foreign female), -1 for a frame
    // without a value.
    void valueRow(int row, const QString& caption, const QList<QList<int>>& groups, int captionIndex = -1);
    // Column group titles over the four sub-columns; index -1 for a title
    // that is no cell of its own.
    void groupTitles(int row, const QList<std::pair<int, QString>>& titles);
    QLabel* caption(int row, int column, const QString& text, int index = -1, int span = 1);
    // The values and captions put in, and the dialog's least width taken
    // from its filled layout and its title.
    void finish(const QMap<int, QString>& values, const QMap<int, QString>& captions);

    QGridLayout* m_grid = nullptr;

private:
    QMap<int, QLabel*> m_labels;
    QPushButton* m_ok = nullptr;
};

class frmABIKOMBI_SU_A : public CandidateSumsDialog {
    Q_OBJECT
public:
    frmABIKOMBI_SU_A(core::App& app, QWidget* parent = nullptr);
};

class frmABIKOMBI_SU_B : public CandidateSumsDialog {
    Q_OBJECT
public:
    frmABIKOMBI_SU_B(core::App& app, QWidget* parent = nullptr);
};

}  // namespace surveys::abitur::ui

#pragma once

#include "surveys/kld/TotalsSheets.h"

#include <QDialog>
#include <QHash>
#include <QMap>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace core {
class App;
}

namespace platform::grid::qt {
class DataGrid;
}

// The pupil totals sheet of a school kind (frmKLD323_SU, frmKLD323S_SU,
// frmKLD323_85_SU, frmKLD323W_SU, frmKLD323WBK_SU, frmKLD323B_SU): one
// window that shows the lines its sheet data name. The school's control
// numbers in boxes, the class sums beside them, the gender counts beside the
// import's, the pupils per address in a grid. Closing stores the address
// grid's pending edit and the boxes.
namespace surveys::kld::ui {

class frmKLD323_SU : public QDialog {
    Q_OBJECT
public:
    frmKLD323_SU(core::App& app, const QString& form, QWidget* parent = nullptr);

    const TotalsSheet& sheet() const { return m_sheet; }
    const TotalsSheetData& loaded() const { return m_data; }
    // The box of a Satz84 column; null when the sheet has none.
    QLineEdit* box(const QString& column) const { return m_boxes.value(column); }
    // The class sum beside a box ("Label_SU"); null when there is none.
    QLabel* sumLabel(const QString& column) const { return m_sums.value(column); }
    // The sums of a heading line, by its label.
    QLabel* headingSum(int element) const { return m_headingSums.value(element); }
    // The import counts beside the two gender boxes.
    QLabel* importLabel(const QString& column) const { return m_imports.value(column); }
    platform::grid::qt::DataGrid* addressGrid() const { return m_grid; }
    QLabel* noAddressLabel() const { return m_noAddress; }
    QGroupBox* addressFrame() const { return m_addressFrame; }
    QPushButton* okButton() const { return m_ok; }

    // Stores the address grid's pending edit and the boxes, then closes.
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildCountFrame(QWidget* parent);
    void buildGenderFrame(QWidget* parent);
    void buildAddressFrame(QWidget* parent);
    // The scrolled frames as high as their content, at most as high as the
    // screen leaves room for beside the title bar and the OK button.
    void fitFramesToScreen(QScrollArea* scroll, QWidget* page);
    void fillBoxes();
    void markImportDifference(const QString& column);
    void colourBySurvey();
    void updateAddressFooters();
    QString columnOf(QObject* box) const;

    core::App& m_app;
    TotalsSheet m_sheet;
    TotalsSheetData m_data;
    QHash<QString, QLineEdit*> m_boxes;
    QHash<QString, QLabel*> m_sums;
    QHash<int, QLabel*> m_headingSums;
    QHash<QString, QLabel*> m_imports;
    QHash<QString, qint64> m_pupilsAtAddress;
    QGroupBox* m_addressFrame = nullptr;
    platform::grid::qt::DataGrid* m_grid = nullptr;
    QLabel* m_noAddress = nullptr;
    QPushButton* m_ok = nullptr;
    bool m_closing = false;
};

}  // namespace surveys::kld::ui

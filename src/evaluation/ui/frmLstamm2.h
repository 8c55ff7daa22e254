#pragma once

#include "evaluation/TeacherSheet.h"
#include "platform/base/Result.h"
#include "platform/report/qt/PicturePage.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;

namespace platform::grid::qt {
class DataGrid;
}
namespace surveys::common::ui {
class SurveyToolbar;
}

namespace evaluation {
struct Evaluation;
}

namespace evaluation::ui {

// The teacher record sheet "Lehrerstammblatt": one teacher of the school at
// a time, browsed in the order of the teacher codes, with the texts of the
// teacher's codes, the hour figures and seven read-only grids. It prints
// itself as a page and prints a copy of the program's main window. It
// writes nothing.
class frmLstamm2 : public QWidget {
    Q_OBJECT
public:
    explicit frmLstamm2(Evaluation& ev, QWidget* parent = nullptr);
    ~frmLstamm2() override;

    // The navigation bar.
    void MoveFirst();
    void MovePrevious();
    void MoveNext();
    void MoveLast();
    int position() const { return m_position + 1; }  // from 1; 0 without teachers
    int teacherCount() const { return static_cast<int>(m_teachers.size()); }
    QString indicatorText() const;
    QString currentTeacherCode() const;
    const SheetHours& hours() const { return m_hours; }

    platform::grid::qt::DataGrid* grid(SheetGrid which) const { return m_grids.value(static_cast<int>(which)); }
    surveys::common::ui::SurveyToolbar* toolbar() const { return m_toolbar; }
    QWidget* navigationBar() const { return m_nav; }
    QLineEdit* box(const QString& name) const;
    QLabel* footerLabel(int index) const { return m_footerLabels.value(index); }

    // What a toolbar button does, given its key.
    void pressKey(const QString& key);
    // The sheet in its print layout on one landscape page; the window's
    // layout is put back afterwards whatever the print gave.
    platform::Status PrintTeacherSheet();
    // A copy of the program's main window on one landscape page, scaled to
    // fit; the clipboard is not used.
    platform::Status PrintScreenCopy();
    // The picture the screen copy prints: the main window's grab.
    QImage ScreenCopyPicture() const;

    // Where the prints go (the default printer, or a PDF file).
    platform::report::qt::PicturePagePrinter& printer() { return m_printer; }

    // The look-up of the four code texts, as at every activation.
    void Activate();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void showTeacher(int index);
    void setUpGrids();
    void rebindGrids(bool ordered);
    void bindGrid(SheetGrid which, bool ordered);
    void setHoursFooter(SheetGrid which);
    // Prints the picture to the printer; without a printer it goes into a
    // PDF of that stem in the documents folder, offered as the reports offer
    // theirs.
    platform::Status printOrOfferPdf(const QImage& picture, const platform::report::qt::PicturePagePrinter::Scale& scale,
                                     const QString& stem);
    QLineEdit* addBox(const QString& name, int left, int top, int width, int height, bool right = false);
    QLabel* addLabel(const QString& name, const QString& text, int left, int top, int width, int height);

    Evaluation& m_ev;
    QList<SheetTeacher> m_teachers;
    int m_position = -1;
    FixedDecimal m_obligatory;  // the obligatory hours as last shown
    SheetHours m_hours;
    SheetCodeTables m_codes;
    surveys::common::ui::SurveyToolbar* m_toolbar = nullptr;
    QWidget* m_nav = nullptr;
    QLabel* m_indicator = nullptr;
    QMap<QString, QLineEdit*> m_boxes;
    QMap<QString, QLabel*> m_labels;
    QList<QLabel*> m_footerLabels;
    QList<platform::grid::qt::DataGrid*> m_grids;
    platform::report::qt::PicturePagePrinter m_printer;
    bool m_connected = false;
};

}  // namespace evaluation::ui

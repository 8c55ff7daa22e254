/*
 * Builds the side windows of the teaching distribution, each of which does its work in its
 * constructor. The base constructor makes the toolbar, a read-only grid and a hidden label; the
 * derived one sizes the window, has a pending edit of an open survey window stored, asks a list
 * function for its rows and fills the grid. The window of FehlerhafteUVD binds its grid to a
 * database table instead. Positions are given in twips and no layout manages the window itself, so
 * a change of width has to move the toolbar too. Closing deletes the dialog, and reject() and
 * closeWindow() share m_closing to get there.
 */
#include "surveys/uvd/ui/TeachingSideWindows.h"

#include "core/App.h"
#include "core/StatusLine.h"
#include "core/ui/WindowHelpers.h"
#include "plausi/PlausiState.h"
#include "plausi/data/SurveyWindowReader.h"
#include "platform/db/Database.h"
#include "platform/db/JetErrors.h"
#include "platform/grid/qt/DataGrid.h"
#include "platform/ui/Measures.h"
#include "platform/ui/MessageService.h"
#include "surveys/common/SurveyForm.h"
#include "surveys/common/ui/SurveyToolbar.h"
#include "surveys/lid/TeacherColumns.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace surveys::uvd::ui {

namespace {

using platform::grid::qt::DataGrid;
using platform::ui::twipsToPixels;

const QString kCrLf = QStringLiteral("\r\n");
// Blue is the label's colour from the start and that of good news and pupil sums; red is kept for
// the message of a reconciliation.
const QColor kDesignedBlue(0, 0, 255);
const QColor kRed(255, 0, 0);

void colourText(QLabel* label, const QColor& colour)
{
    // The palette is copied, changed in one role and set again, so the label's other colours stay
    // as they are.
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

// The teaching window's current line, after it saved its row; none when no
// teaching window is open or it shows no line.
std::optional<TeachingLineCells> currentTeachingLine(core::App& app)
{
    // The form to look for depends on the school, so a teaching window opened under another form
    // name is not found.
    common::SurveyForm* w = common::FindSurveyForm(app.forms, TeachingWindowFormOf(app.school));
    if (!w)
        return std::nullopt;
    const plausi::data::SurveyGridReader* g = w->windowReader().grid(QStringLiteral("Grid1"));
    // Grid rows count from 1, so a current row of 0 or less means that there is no line to read.
    if (!g || g->currentRow() <= 0)
        return std::nullopt;
    const int row = g->currentRow();
    // A cell without a value, such as one whose column the grid lacks, is read as an empty string
    // and does not discard the whole line.
    const auto cell = [&](const char* column) { return g->cellText(row, QString::fromLatin1(column)).value_or(QString()); };
    // The values go in by position. They are QStrings alike, so two of them swapped would still
    // compile and end up in the wrong fields.
    return TeachingLineCells{cell("U71ZM"), cell("U71UENR"), cell("U71JG"),
                             cell("U71P"),  cell("U71XYKL"), cell("U71TK")};
}

}  // namespace

// Toolbar, grid and label become children of the dialog and go with it. Only the toolbar gets its
// place from setSizeTwips(); the derived constructors must place the grid, and the label where
// they use it.
TeachingSideWindow::TeachingSideWindow(core::App& app, const QString& formName, const QString& closeTip,
                                       QWidget* parent)
    : QDialog(parent), m_app(app)
{
    // A fixed dialog without control box, minimise or maximise button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    core::ui::MarkAsForm(this, formName);
    // The dialog deletes itself once closed, so it has to be made with new, and a plain pointer
    // kept to it dangles afterwards.
    setAttribute(Qt::WA_DeleteOnClose);

    m_toolbar = new common::ui::SurveyToolbar(this);
    m_toolbar->setObjectName(QStringLiteral("roCoolbar1"));
    m_toolbar->addKey(QStringLiteral("Exit"), QStringLiteral("Exit"), closeTip);
    connect(m_toolbar, &common::ui::SurveyToolbar::keyPressed, this, [this](const QString& key) {
        if (key == u"Exit")
            closeWindow();
    });

    m_grid = new DataGrid(app.ui, this);
    m_grid->setObjectName(QStringLiteral("Grid1"));
    // The grid shows results. Where it is bound to a table, as in frmFehlerhafteUVD, these
    // settings also keep the user from changing that table.
    m_grid->setAllowEdit(false);
    m_grid->setAllowAddNew(false);
    m_grid->setAllowDelete(false);
    m_grid->setCaptionVisible(false);
    m_grid->setFooterVisible(false);

    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("Label1"));
    QFont bold = m_label->font();
    bold.setBold(true);
    m_label->setFont(bold);
    m_label->setAlignment(Qt::AlignCenter);
    colourText(m_label, kDesignedBlue);
    // Without an explicit hide the label would appear together with the dialog, on top of the
    // grid.
    m_label->hide();
}

void TeachingSideWindow::closeWindow()
{
    // The close event calls reject() again while close() runs; the flag tells that inner call to
    // hide the dialog instead of starting another close.
    m_closing = true;
    close();  // the dialog's close event hides it through reject()
    // The member can still be written here, because Qt puts off the deletion of a closed window
    // until control is back in the event loop.
    m_closing = false;
}

// Esc arrives with m_closing false and is turned into closeWindow(); the close event that follows
// comes back with m_closing true and reaches QDialog::reject(), which hides the dialog.
void TeachingSideWindow::reject()
{
    if (m_closing)
        QDialog::reject();
    else
        closeWindow();
}

// A twip is 1/1440 inch, so at 96 dpi 15 twips make one pixel and a width of 3255 becomes 217
// pixels. The two axes are converted with their own resolution.
void TeachingSideWindow::placeTwips(QWidget* w, int left, int top, int width, int height) const
{
    const double dx = logicalDpiX();
    const double dy = logicalDpiY();
    w->setGeometry(twipsToPixels(left, dx), twipsToPixels(top, dy), twipsToPixels(width, dx), twipsToPixels(height, dy));
}

void TeachingSideWindow::setSizeTwips(int width, int height)
{
    setFixedSize(twipsToPixels(width, logicalDpiX()), twipsToPixels(height, logicalDpiY()));
    // The toolbar's height comes from its size hint, so its keys must have been added before; the
    // base constructor sees to that.
    m_toolbar->setGeometry(0, 0, this->width(), m_toolbar->sizeHint().height());
}

// Needs the title and the design size to be set already. A later setSizeTwips() would undo the
// widening.
void TeachingSideWindow::widenToTitle()
{
    const int needed = core::ui::TitleBarWidth(this);
    if (needed <= width())
        return;
    setFixedWidth(needed);
    // No layout stretches the toolbar, so it is drawn out to the new width by hand.
    m_toolbar->setGeometry(0, 0, width(), m_toolbar->height());
}

void TeachingSideWindow::showLabelInstead(const QString& text, const QColor& colour)
{
    m_label->setText(text);
    colourText(m_label, colour);
    m_label->show();
    m_grid->hide();
    // The window keeps its width and becomes the label's height plus 1275 twips. At 96 dpi a label
    // of 450 twips gives 30 + 85 = 115 pixels. The label must have been placed before, since its
    // height is read here.
    setFixedHeight(m_label->height() + twipsToPixels(1275, logicalDpiY()));
}

void TeachingSideWindow::showFailure(const QString& action, const platform::Error& error)
{
    m_app.ui.show({.text = action + kCrLf + u"Fehler = " + error.description + kCrLf + u"Fehlercode = "
                           + QString::number(error.number),
                   .title = QStringLiteral("Fehler"),
                   .icon = platform::ui::Icon::Critical});
}

// The caller must have added the columns and suspended the drawing. A message comes before a
// failure: if the list carries both, only the message is seen.
void TeachingSideWindow::showReconciliation(const ReconciliationList& list, const QString& failureAction)
{
    for (const QString& row : list.rows)
        m_grid->addTextRow(row);
    // Drawing resumes before the outcome is looked at, so no branch can leave the grid frozen.
    m_grid->resumeDrawing();
    if (!list.message.isEmpty()) {
        showLabelInstead(list.message, kRed);
    } else if (list.failure) {
        showFailure(failureAction, *list.failure);
    } else {
        m_grid->setCurrentRow(1);
        if (list.clean)
            showLabelInstead(QStringLiteral("Abgleich OK"), kDesignedBlue);
    }
}

void TeachingSideWindow::saveOpenWindow(const QString& form)
{
    const QString grid = QStringLiteral("Grid1");
    // Nothing happens when the form is not open or its grid is not being edited; what is stored
    // already is then up to date.
    if (common::SurveyForm* w = common::FindSurveyForm(m_app.forms, form); w && w->gridEditing(grid))
        (void)w->commitGrid(grid);  // a refused row shows its own message
}

frmAbgleichKLDUVD::frmAbgleichKLDUVD(core::App& app, QWidget* parent)
    : TeachingSideWindow(app, QStringLiteral("frmAbgleichKLDUVD"), QStringLiteral("KLD323 <-> UVD223 schließen"),
                         parent)
{
    setWindowTitle(QStringLiteral("Abgleich KLD -> UVD"));
    setSizeTwips(3360, 4635);
    widenToTitle();
    placeTwips(m_grid, 0, 480, 3255, 4095);
    placeTwips(m_label, 75, 570, 3015, 450);

    // A reference into the shared check state, because the code is emptied there at the end of
    // this constructor.
    QString& code = plausi::State(app).ReconciliationErrorCode;
    const QString mode = code;
    m_grid->suspendDrawing();
    // The saving of the class window goes in as a callback, so ReconcileClassesToTeaching()
    // decides at which point it runs.
    const ReconciliationList list =
        ReconcileClassesToTeaching(app, mode, [this, &app] { saveOpenWindow(ClassWindowFormOf(app.school)); });
    // value() gives an empty caption where the list came back with fewer captions, for instance
    // after a failure.
    m_grid->addTextColumn(QStringLiteral("sp1"), list.captions.value(0), 1800, Qt::AlignLeft | Qt::AlignVCenter);
    m_grid->addTextColumn(QStringLiteral("sp2"), list.captions.value(1), 1100, Qt::AlignLeft | Qt::AlignVCenter);
    showReconciliation(list, QStringLiteral("Fehler beim Ableich KLD -> UVD"));
    // Left in place, the code would make the next plain opening run for this error again.
    code.clear();
}

frmAbgleichUVDKLD::frmAbgleichUVDKLD(core::App& app, QWidget* parent)
    : TeachingSideWindow(app, QStringLiteral("frmAbgleichUVDKLD"), QStringLiteral("UVD223 <-> KLD323 schließen"),
                         parent)
{
    setWindowTitle(QStringLiteral("Abgleich UVD -> KLD"));
    setSizeTwips(3360, 4635);
    widenToTitle();
    placeTwips(m_grid, 0, 360, 3105, 4215);
    placeTwips(m_label, 0, 570, 3015, 450);

    m_grid->suspendDrawing();
    // In this direction it is the teaching window whose pending edit the callback stores.
    const ReconciliationList list =
        ReconcileTeachingToClasses(app, [this, &app] { saveOpenWindow(TeachingWindowFormOf(app.school)); });
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    // The first column is added even when hidden, so the fields of a row keep their columns. With
    // it the widths come to 500 + 700 + 1600 = 2800 twips, within the 3105 of the grid.
    m_grid->addTextColumn(QStringLiteral("sp1"), list.captions.value(0), 500, left, !list.firstColumnHidden);
    m_grid->addTextColumn(QStringLiteral("sp2"), list.captions.value(1), 700, left);
    m_grid->addTextColumn(QStringLiteral("sp3"), list.captions.value(2), 1600, left);
    showReconciliation(list, QStringLiteral("Fehler beim Ableich UVD -> KLD"));
}

// One class serves the three kinds of hour sums; form name, tips, captions, column widths and
// failure text follow from the kind.
frmStundensumme::frmStundensumme(core::App& app, HourSumKind kind, QWidget* parent)
    : TeachingSideWindow(app, HourSumFormName(kind), HourSumCloseTip(kind), parent)
{
    const bool minutes = lid::MinuteCaptions(app);
    setSizeTwips(3060, 6195);
    placeTwips(m_grid, 0, 480, 3135, 5175);
    m_total = new QLabel(this);
    m_total->setObjectName(QStringLiteral("GesamtStd"));
    QFont bold = m_total->font();
    bold.setBold(true);
    m_total->setFont(bold);
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeTwips(m_total, 60, 5805, 2865, 300);

    const bool classes = kind == HourSumKind::Classes;
    // Only the class sums announce themselves with a status text and a busy cursor. Both are taken
    // back near the end, so no return may be put in between.
    if (classes) {
        core::SetStatusText(app.ui, QStringLiteral("Stundensummen in Klassen werden ermittelt"), true);
        app.ui.setBusyCursor(true);
    }
    // The sums include what the teaching window is still editing.
    saveOpenWindow(TeachingWindowFormOf(app.school));
    const HourSumList list = SumTeachingHours(app, kind, minutes);
    setWindowTitle(list.windowCaption);
    // The title comes with the list, so the window can be widened only now.
    widenToTitle();
    if (!list.message.isEmpty()) {
        app.ui.show({.text = list.message, .title = QStringLiteral("Bitte beachten"), .icon = platform::ui::Icon::Warning});
    } else {
        m_grid->suspendDrawing();
        m_grid->addTextColumn(QStringLiteral("sp1"), list.keyCaption, list.keyWidthTwips, Qt::AlignLeft | Qt::AlignVCenter);
        m_grid->addTextColumn(QStringLiteral("sp2"), list.sumCaption, list.sumWidthTwips,
                              Qt::AlignRight | Qt::AlignVCenter);
        // The grid becomes as wide as its two columns plus 635 twips, about 42 pixels at 96 dpi.
        m_grid->resize(twipsToPixels(list.keyWidthTwips + list.sumWidthTwips + 635, logicalDpiX()), m_grid->height());
        m_grid->resumeDrawing();
        if (list.failure) {
            // A kind whose failure text is empty shows no message for its failure.
            if (!HourSumFailureText(kind).isEmpty())
                showFailure(HourSumFailureText(kind), *list.failure);
        } else {
            for (const QString& row : list.rows)
                m_grid->addTextRow(row);
            m_total->setText(list.total);
            m_grid->setCurrentRow(1);
        }
    }
    if (classes) {
        core::SetStatusText(app.ui, QString());
        app.ui.setBusyCursor(false);
    }
    if (kind != HourSumKind::Subjects)
        m_grid->setFocus();
}

frmKlassenSummen::frmKlassenSummen(core::App& app, QWidget* parent)
    : TeachingSideWindow(app, QStringLiteral("frmKlassenSummen"), QStringLiteral("Klassensummen schließen"), parent)
{
    setWindowTitle(QStringLiteral("Klassensummen"));
    setSizeTwips(8745, 5055);
    placeTwips(m_grid, 0, 480, 7095, 3750);
    m_grid->setCaptionVisible(true);

    auto* frame = new QGroupBox(QStringLiteral("Schülersummen:"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    placeTwips(frame, 6945, 4245, 1695, 810);
    auto* all = new QLabel(QStringLiteral("Zus.:"), frame);
    auto* female = new QLabel(QStringLiteral("Weibl.:"), frame);
    // The labels start at "0" and get their sums at the end of the constructor.
    const auto valueLabel = [&](const char* name) {
        auto* l = new QLabel(QStringLiteral("0"), frame);
        l->setObjectName(QString::fromLatin1(name));
        QFont bold = l->font();
        bold.setBold(true);
        l->setFont(bold);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        colourText(l, kDesignedBlue);
        return l;
    };
    m_pupils = valueLabel("INSG");
    m_female = valueLabel("INSGW");
    auto* grid = new QGridLayout(frame);
    grid->addWidget(all, 0, 0);
    grid->addWidget(m_pupils, 0, 1);
    grid->addWidget(female, 1, 0);
    grid->addWidget(m_female, 1, 1);
    grid->setColumnStretch(1, 1);
    grid->setContentsMargins(6, 0, 6, 2);
    grid->setVerticalSpacing(0);
    // As large as its title and labels need, its right edge where designed,
    // its lower edge inside the window.
    const QRect designed = frame->geometry();
    // The title keeps a stretch of the frame's line on either side.
    const QSize titled(frame->fontMetrics().horizontalAdvance(frame->title()) + 20, 0);
    // expandedTo() takes the larger value of each dimension, so the frame is never smaller than
    // designed, 113 x 54 pixels at 96 dpi.
    const QSize needed = frame->sizeHint().expandedTo(designed.size()).expandedTo(titled);
    // QRect::right() is the last pixel inside, hence the + 1. At 96 dpi the designed frame spans
    // 463 to 576; one 130 pixels wide starts at 446 and still ends at 576. Its top moves up from
    // 283 only when it is higher than the 54 pixels left in a window of 337.
    frame->setGeometry(designed.right() + 1 - needed.width(), std::min(designed.top(), height() - needed.height()),
                       needed.width(), needed.height());

    // The line is read once the teaching window stored it.
    saveOpenWindow(TeachingWindowFormOf(app.school));
    const LineClassSums sums = ClassSumsOfLine(app, currentTeachingLine(app));
    if (sums.columnsShown) {
        m_grid->suspendDrawing();
        int i = 1;
        for (const LineClassSums::Column& c : sums.columns) {
            // The pupil columns are known by their captions alone, so these texts must match those
            // in the list.
            const bool pupilColumn = c.caption == u"Zus." || c.caption == u"Weibl.";
            m_grid->addTextColumn(QStringLiteral("sp%1").arg(i++), c.caption, 800,
                                  (pupilColumn ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, !c.hidden);
        }
        m_grid->resize(twipsToPixels(sums.gridWidthTwips, logicalDpiX()), m_grid->height());
        m_grid->setCaption(sums.caption);
        for (const QString& row : sums.rows)
            m_grid->addTextRow(row);
        m_grid->resumeDrawing();
    }
    // Message and failure are tested one after the other, so a list that has both shows both.
    if (!sums.message.isEmpty())
        app.ui.show({.text = sums.message, .title = QStringLiteral("Bitte beachten"), .icon = platform::ui::Icon::Warning});
    if (sums.failure)
        showFailure(QStringLiteral("Fehler beim Anzeigen der Klassendaten"), *sums.failure);
    m_pupils->setText(QString::number(sums.pupils));
    m_female->setText(QString::number(sums.femalePupils));
    m_grid->setCurrentRow(1);
}

frmFehlerhafteUVD::frmFehlerhafteUVD(core::App& app, QWidget* parent)
    : TeachingSideWindow(app, QStringLiteral("frmFehlerhafteUVD"), QStringLiteral("Formular schließen"), parent)
{
    // No caption: a blank one, since an empty title lets the title bar show
    // the program's name.
    setWindowTitle(QStringLiteral(" "));
    setSizeTwips(3150, 3945);
    placeTwips(m_grid, 0, 360, 3150, 3375);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(8.25);
    m_grid->setFont(font);
    // Every row gets the same grey, whatever it holds.
    m_grid->rowDrawn = [](int, platform::grid::RowStyle& style) {
        for (QColor& c : style.background)
            c = QColor(224, 224, 224);
    };

    m_grid->suspendDrawing();
    // A missing AdminDb is turned into an error of the same type as a failed bind, so one message
    // further down covers both.
    platform::Status bound = app.db.AdminDb
                                 ? m_grid->bind(*app.db.AdminDb, QStringLiteral("Select U71UENR, U71XYKL, U71TK From "
                                                                                "FehlerhafteUVD;"))
                                 : platform::Status(platform::db::errors::make(platform::db::errors::ObjectInvalid));
    // The columns come from the bound query, so they can be set up only after a successful bind.
    if (bound.ok()) {
        const struct {
            const char* column;
            QString caption;
            int width;
        } columns[] = {{"U71UENR", QStringLiteral("UENR"), 700},
                       {"U71XYKL", u"Kurz-" + kCrLf + u"bez.", 950},
                       {"U71TK", QStringLiteral("TKM"), 500}};
        for (const auto& c : columns) {
            const QString name = QString::fromLatin1(c.column);
            m_grid->setColumnWidthTwips(name, c.width);
            m_grid->setColumnAlignment(name, Qt::AlignCenter);
            m_grid->setColumnCaption(name, c.caption);
        }
    }
    // Drawing is on again before the message box opens, so the grid behind it is not frozen.
    m_grid->resumeDrawing();
    if (!bound.ok()) {
        m_app.ui.show({.text = u"Fehler beim Starten des Formulars 'FehlerhafteUVD'" + kCrLf + u"Fehler = "
                               + bound.error().description + kCrLf + u"Fehler = "
                               + QString::number(bound.error().number),
                       .title = QStringLiteral("Fehler"),
                       .icon = platform::ui::Icon::Critical});
    }
}

}  // namespace surveys::uvd::ui

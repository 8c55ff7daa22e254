/*
 * Runs the window in which the teaching lines are entered, checked, copied and deleted in one
 * grid. load() has OpenTeachingWindow() prepare the record source, binds the grid to it and then
 * hangs the window's rules on the grid's hooks and signals. The rules themselves are functions
 * chosen by m_variant; the window holds the state between them, above all that of a new line in
 * m_entry, m_newRowUnit and m_newRowKind. A new line passes from the change to Adding through
 * validateCell and beforeStore to rowStored, which reads the list again. Changes from outside come
 * in through GridAdapter, and closeEvent() finishes the work once.
 */
#include "surveys/uvd/ui/frmUVD223.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "core/ui/GridCommit.h"
#include "core/ui/WindowHelpers.h"
#include "core/StatusLine.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/grid/qt/DataGrid.h"
#include "platform/ui/Measures.h"
#include "plausi/TotalCheck.h"
#include "surveys/common/ErrorColumn.h"
#include "surveys/common/SurveyForm.h"
#include "surveys/common/ui/SurveyGrid.h"
#include "surveys/common/ui/SurveyToolbar.h"
#include "surveys/lid/TeacherColumns.h"
#include "surveys/lid/TeacherGridRules.h"
#include "surveys/lid/ui/frmLID123.h"
#include "core/forms/TeachingLines.h"
#include "surveys/uvd/TeachingDeletion.h"
#include "surveys/uvd/TeachingDisplay.h"
#include "surveys/uvd/TeachingLists.h"
#include "surveys/uvd/TeachingUnits.h"
#include "surveys/uvd/TeachingWindowRules.h"
#include "platform/db/JetValues.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <utility>

namespace surveys::uvd::ui {

using platform::grid::GridModel;
using platform::grid::qt::DataGrid;
using platform::ui::colorFromWindows;

namespace {

const QString kGrid1 = QStringLiteral("Grid1");
const QString kFindings = QString::fromUtf16(common::kErrorColumn);
// Windows keeps the red part in the lowest byte: 12640511 is hex C0E0FF, thus red 255, green 224,
// blue 192. colorFromWindows() does the conversion, so the number must not be given to QColor
// directly.
constexpr quint32 kNeutralHighlightColour = 12640511;
const QColor kWindowColour(255, 255, 192);
const QColor kFooterBlue(0, 0, 255);
const QColor kButtonFace(212, 208, 200);
const QColor kCurrentLineEditable(216, 228, 248);
// Hex FFFF80 in the same byte order, thus red 128, green 255, blue 255.
constexpr quint32 kFollowLineUnitColour = 16777088;

using platform::db::textOf;

void fillList(core::App& app, const TeachingList& from, platform::grid::qt::DropDownList& list)
{
    // The list itself says which database its entries come from, as not every list need be read
    // from the survey database.
    list.take(from, common::DatabaseOf(app, from.source));
}

// The picture of a toolbar button, from the desktop's style.
QIcon ToolbarIcon(QStyle* style, const QString& key)
{
    static const QHash<QString, QStyle::StandardPixmap> pictures{
        {QStringLiteral("Exit"), QStyle::SP_DialogCloseButton},
        {QStringLiteral("ErsterSatz"), QStyle::SP_MediaSkipBackward},
        {QStringLiteral("Zurück"), QStyle::SP_MediaSeekBackward},
        {QStringLiteral("Weiter"), QStyle::SP_MediaSeekForward},
        {QStringLiteral("LetzterSatz"), QStyle::SP_MediaSkipForward},
        {QStringLiteral("Einfügen"), QStyle::SP_FileDialogNewFolder},
        {QStringLiteral("Abbrechen"), QStyle::SP_DialogCancelButton},
        {QStringLiteral("Löschen"), QStyle::SP_TrashIcon},
        {QStringLiteral("Kopieren"), QStyle::SP_FileLinkIcon},
        {QStringLiteral("Sort"), QStyle::SP_BrowserReload},
        {QStringLiteral("Eintragungshilfen"), QStyle::SP_DialogHelpButton},
        {QStringLiteral("Filter"), QStyle::SP_FileDialogContentsView},
        {QStringLiteral("FilterMitCombo"), QStyle::SP_FileDialogListView},
        {QStringLiteral("FilterAus"), QStyle::SP_DialogResetButton},
        {QStringLiteral("drucken"), QStyle::SP_DriveFDIcon},
        {QStringLiteral("Informationen"), QStyle::SP_MessageBoxInformation},
    };
    // A key without an entry gets SP_CustomBase, which names none of Qt's standard pictures.
    return style->standardIcon(pictures.value(key, QStyle::SP_CustomBase));
}

}  // namespace

// Grid1 as the follow-line command reads it and gives it new rows: the rows
// are the record source's, opened again.
class frmUVD223::GridAdapter : public core::TeachingGrid {
public:
    explicit GridAdapter(frmUVD223& window) : m_window(window) {}
    DataGrid* grid() const { return m_window.grid(kGrid1); }
    int currentRow() const override { return grid()->currentRow(); }
    std::optional<QString> cellText(int row, const QString& column) const override
    {
        // Rows outside 1 to rowCount() and columns this variant lacks give no value, so a new line
        // not yet stored cannot be read through here.
        if (row < 1 || row > grid()->rowCount() || grid()->model().columnIndex(column) < 0)
            return std::nullopt;
        return textOf(grid()->cellValue(row, column));
    }
    int recordCount() const override { return grid()->rowCount(); }
    // Keeps the row within the list: 9 becomes 5 in a list of five. In an empty list the result is
    // 0; std::clamp would not do here, since its bounds would then be 1 and 0.
    void setCurrentRow(int row) override { grid()->setCurrentRow(std::min(std::max(row, 1), grid()->rowCount())); }
    void setRows(std::unique_ptr<platform::db::Recordset>) override
    {
        // The recordset handed over is not used; the grid is bound anew to the statement in
        // app().UvdGridSql.
        core::ShowReadFailureOf(m_window.app(), m_window.reopenMainList());
        // The rows may be new from an import: the delete button and the
        // numbers of lessons added by hand follow them.
        m_window.toolbar()->setKeyEnabled(QStringLiteral("Löschen"), grid()->rowCount() > 0);
        m_window.takeLastLessonNumber();
    }
    void cancelEdit() override
    {
        // The cell's edit goes first, then the unfinished line around it, but only where it is a
        // new one.
        grid()->cancelCellEdit();
        if (grid()->editState() == GridModel::EditState::Adding)
            grid()->abandonNewRow();
    }

private:
    frmUVD223& m_window;
};

namespace {

// Leaving the window shows the overview of the survey forms, except when it
// was opened over the teacher window, to which the user then returns.
common::SurveyShell shellOfVariant(core::App& app, common::SurveyShell shell, TeachingVariant variant)
{
    // The lambda keeps its own copy of the old showForm, since the member is overwritten by the
    // lambda itself. A shell without showForm is left alone. The decision falls once, at
    // construction.
    if (TeacherWindowCode(app).has_value() && shell.showForm)
        shell.showForm = [show = shell.showForm](const QString& form) {
            if (form != u"frmGesamtDaten")
                show(form);
        };
    (void)variant;
    return shell;
}

}  // namespace

frmUVD223::frmUVD223(core::App& app, common::SurveyShell shell, TeachingVariant variant, QWidget* parent)
    : SurveyWindow(app, shellOfVariant(app, std::move(shell), variant), TeachingFormNameOf(variant), parent),
      m_variant(variant),
      m_adapter(std::make_unique<GridAdapter>(*this))
{
    // The grid must exist before load(), which fetches it by this name.
    addGrid(kGrid1);
    // The general and the FW window are found by the tag of survey windows.
    if (variant == TeachingVariant::General || variant == TeachingVariant::Waldorf)
        setProperty("tag", QStringLiteral("Erhebung"));
    load();
}

frmUVD223::~frmUVD223()
{
    // The grid's focus is no longer followed while the window's parts go.
    disconnect(m_focusFollower);
}

// The adapter belongs to the window, so the pointer is good only as long as the window lives.
core::TeachingGrid* frmUVD223::teachingGrid()
{
    return m_adapter.get();
}

// The order matters: toolbar keys exist before they are enabled, OpenTeachingWindow() delivers the
// record source before the grid is bound, and the grid is bound before setUpGrid1() looks at its
// rows.
void frmUVD223::load()
{
    core::App& a = app();
    DataGrid* g = grid(kGrid1);

    // Toolbar.
    common::ui::SurveyToolbar* bar = toolbar();
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (const TeachingToolbarButton& button : TeachingToolbarButtons(m_variant)) {
        // An entry without a key stands for a gap between buttons.
        if (button.key.isEmpty()) {
            bar->addSeparator();
            continue;
        }
        QAction* action = bar->addKey(button.key, button.key, button.tip);
        action->setIcon(ToolbarIcon(style(), button.key));
        // Hidden buttons are created as well, so the calls that enable or disable keys need not
        // ask for the variant.
        action->setVisible(button.visible);
    }

    g->setProperty("helpContext", TeachingGridHelpTopic(m_variant));
    bar->setKeyEnabled(QStringLiteral("Eintragungshilfen"), a.InternetAvailable >= 1 && !a.TerminalServerMode);
    if (m_variant != TeachingVariant::Waldorf)
        core::SetStatusText(a.ui, QStringLiteral("Daten werden aufbereitet"), true);

    // To 13.: the teacher mode, the record source, the unit numbers.
    const TeachingOpening opening = OpenTeachingWindow(a, m_variant);
    // The teacher code later decides whether the footer sum is shown. The lesson number may be
    // absent and is then read when it is first needed.
    m_teacherCode = opening.teacherCode;
    m_lastLessonNumber = opening.lastLessonNumber;
    setWindowTitle(opening.caption);
    bar->setKeyEnabled(QStringLiteral("drucken"), opening.printEnabled);
    // The button is hidden after the update, so that the opening's refusal has the last word.
    updateWholeFormButton(QString::fromUtf16(kTeachingWholeFormId));
    if (!opening.wholeFormButtonAllowed)
        showWholeFormButton(false);

    // Layout.
    QVBoxLayout* layout = layOutBelowToolbarRow(kWindowColour, 2);
    layout->addWidget(g, 1);
    QLabel* status = statusLabel();
    status->setAlignment(Qt::AlignCenter);
    status->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255); font-weight: bold;"));
    // With an empty grid this text stays, because load() calls updateRecordStatus() only when
    // there are rows.
    status->setText(m_variant == TeachingVariant::General ? QStringLiteral("Satz 1 von 1")
                                                          : QStringLiteral("Satz 0 von 0"));
    layout->addWidget(status);
    wholeFormButton()->setText(QStringLiteral("&Gesamtfehler"));

    // Bound before the signals are connected, so the handlers of this window do not run while it
    // is half built. Without a survey database the window opens with an empty grid.
    if (a.db.SurveyDb)
        core::ShowReadFailureOf(app(), g->bind(*a.db.SurveyDb, opening.recordSource.statement, opening.recordSource.params));
    setUpGrid1();
    bar->setKeyEnabled(QStringLiteral("Filter"), opening.filterKeysEnabled);
    bar->setKeyEnabled(QStringLiteral("FilterMitCombo"), opening.filterKeysEnabled);
    bar->setKeyEnabled(QStringLiteral("FilterAus"), opening.filterKeysEnabled);
    bar->setKeyEnabled(QStringLiteral("Löschen"), g->rowCount() > 0);
    // The neutral colour holds for an empty grid; with rows, highlightByErrorState() replaces it
    // at once.
    g->setHighlightColours(colorFromWindows(kNeutralHighlightColour), Qt::black);
    if (g->rowCount() > 0) {
        g->moveFirst();
        highlightByErrorState();
        updateRecordStatus();
    }

    common::EnsureReportFolder(a);

    if (m_variant != TeachingVariant::Waldorf)
        core::SetStatusText(a.ui, QString(), false);

    // "Satz prüfen" and "Beleg prüfen" reach the teaching check run; mode 0
    // writes its counts into the line under the cursor and marks the line
    // as changed, not as checked.
    setCheckRun(
        [](core::App& app, plausi::CheckRunMode mode, plausi::SurveyFormView*) {
            // The check run is looked up at the moment of the call, so it may be registered after
            // this window was opened; without one the button does nothing.
            if (const auto& run = plausi::RegisteredSurveyCheckRuns()[plausi::SurveyCheck::Teaching])
                run(app, mode);
        },
        QStringLiteral("Satz71"), QStringLiteral("U71SatzID"), QStringLiteral("geaendert"));
    // Here the error window gets the id of the whole form, where openErrorWindow() gives it the
    // key of a single line.
    connect(this, &SurveyWindow::wholeFormButtonClicked, this, [this] {
        if (shell().showErrorWindow)
            shell().showErrorWindow(kTeachingBeleg, QString::fromUtf16(kTeachingWholeFormId));
    });
}

// Called once, after the bind. setUpGrid() comes first, since wireGrid1Drawing() wraps whatever
// rowDrawn is in place by then and would otherwise be replaced or miss it.
void frmUVD223::setUpGrid1()
{
    core::App& a = app();
    DataGrid* g = grid(kGrid1);
    setUpGrid(g, TeachingColumnTable(a.school, m_variant, lid::MinuteCaptions(a)));
    g->setCaptionVisible(true);
    g->setFooterVisible(true);
    // The findings column is filtered through three count columns, not through a value of its own.
    g->setColumnFilter(kFindings, platform::grid::FilterKind::Findings, {},
                       {QStringLiteral("HFehler"), QStringLiteral("MFehler"), QStringLiteral("Hinweis")});
    g->setColumnSort(kFindings, false);
    g->setColumnSort(QStringLiteral("U71ZM"), false);
    // Sorted by unit alone, the lines of a unit keep their line codes' order.
    if (m_variant != TeachingVariant::General)
        g->setColumnSortThen(QStringLiteral("U71UENR"), QStringLiteral("U71UEFZ"));
    // Filters and header sorts start from the record source, teacher
    // criterion included.
    const platform::db::BoundStatement source = a.UvdGridSql;
    // The statement is captured by copy, so filters and sorts keep starting from it even if
    // UvdGridSql changes later. Its ORDER BY is dropped to make room for the chosen sort; the
    // parameters must go along because the statement still refers to them.
    g->sortSettings.start = [source] {
        return platform::grid::qt::GridQuery{platform::grid::withoutOrderBy(source.statement), source.params};
    };

    wireGrid1Entry();
    wireGrid1Storing();
    wireGrid1CurrentCell();
    wireGrid1Drawing();
    wireGrid1Clicks();
    wireGrid1FiltersTipsAndKeys();
    if (g->rowCount() > 0)
        applyKindLocks(rowKind(1));
    ShowTeacherHoursSum();
    // The signal belongs to the application and reports focus changes of other windows too. The
    // connection is kept so that the destructor can cut it early.
    m_focusFollower = connect(qApp, &QApplication::focusChanged, this, &frmUVD223::onFocusChanged);
}

// The entry rules of a cell: validation, lists, the values of a new line
// and the deletion of the marked lines.
void frmUVD223::wireGrid1Entry()
{
    DataGrid* g = grid(kGrid1);
    // Returning false refuses the entry. The value is passed by reference, so an accepted entry
    // can also be rewritten here.
    g->validateCell = [this](int row, const QString& column, QVariant& value) {
        // These columns are accepted unchecked, and without onCellEdited(), so they do not mark
        // the teaching as edited.
        if (column == u"zSNR" || column == u"U71SatzID" || column == u"U71UENR")
            return true;
        DataGrid* g1 = grid(kGrid1);
        QString text = textOf(value);
        // Taken before the check, so that kind and class are those the line has in the grid, not
        // those of the entry.
        const TeachingCellRow cell = cellRow(row);
        const bool ok = ValidateTeachingCell(app(), refusals(), m_variant, cell, m_entry, column, text);
        // A new row's kind locks its columns whatever the outcome.
        if (column == u"U71ZM" && cell.adding && m_variant != TeachingVariant::Waldorf)
            applyKindLocks(text.toUpper());
        if (!ok)
            return false;
        if (CapitalColumns(m_variant).contains(column))
            text = text.toUpper();
        // Written back only if the text changed; otherwise the value would needlessly turn from
        // its own type into a string.
        if (text != textOf(value))
            value = text;
        (void)g1;
        // Only accepted entries get here, in the form in which they will be stored.
        onCellEdited(column, text);
        return true;
    };
    g->cellList = [this](int row, int column, platform::grid::qt::DropDownList& list) {
        DataGrid* g1 = grid(kGrid1);
        const QString name = g1->model().column(column).name;
        // A new line has no stored cells, so its kind, class and part class come from m_entry. The
        // kind column is exempt from the lock below, for without its list a line could not be
        // given a kind.
        const TeachingCellRow cell = cellRow(row);
        // A column the line's kind locks offers nothing.
        if (!KindMayEdit(m_variant, app().school.SchoolForm, cell.adding ? m_entry.NewRowLineKind : cell.kind, name)
            && name != u"U71ZM")
            return;
        TeachingListContext c;
        c.variant = m_variant;
        c.kind = cell.adding ? m_entry.NewRowLineKind : cell.kind;
        // Kept for filterList, where no line is at hand from which the kind could be taken.
        m_entry.CurrentLineKind = c.kind;
        c.gridHasRows = g1->rowCount() > 0;
        c.teacherCode = m_teacherCode;
        c.classCode = cell.adding ? m_entry.NewRowClassCode : cell.classCode;
        c.partClass = cell.adding ? m_entry.NewRowPartClass : cell.partClass;
        fillList(app(), TeachingCellList(app(), c, name), list);
    };
    g->filterList = [this](int column, platform::grid::qt::DropDownList& list) {
        DataGrid* g1 = grid(kGrid1);
        TeachingListContext c;
        c.variant = m_variant;
        c.kind = m_entry.CurrentLineKind;
        c.gridHasRows = g1->rowCount() > 0;
        c.teacherCode = m_teacherCode;
        fillList(app(), TeachingFilterList(app(), c, g1->model().column(column).name), list);
    };
    g->pickCommits = [](int, int) { return false; };
    // Runs before a line is written. A changed line passes untouched; a new one gets the values
    // the user does not type. An error returned here is meant to stop the storing.
    g->model().beforeStore = [this](int, bool adding, QHash<QString, QVariant>& values) -> platform::Status {
        if (!adding)
            return {};
        // Kind and unit number are chosen once for each new line. If the write fails and is tried
        // again, the same number is used; it is emptied only when the line is stored or another
        // one is begun.
        if (m_newRowUnit.isEmpty()) {
            // Without the last number no new one can be given, so a failed read ends here, before
            // the optional is dereferenced.
            if (platform::Status known = knowLastLessonNumber(); !known.ok())
                return known;
            m_newRowKind = StoredKindOfNewRow(m_variant, m_entry.NewRowLineKind);
            m_newRowUnit = NewRowUnitNumber(m_variant, m_entry.NewRowLineKind, *m_lastLessonNumber);
        }
        const auto fixed = NewRowValues(app(), m_variant, m_entry.NewRowLineKind, m_newRowUnit,
                                        m_variant == TeachingVariant::Waldorf ? std::nullopt : TeacherWindowCode(app()));
        // insert() replaces, so a fixed value wins over one typed into the same column.
        for (auto it = fixed.cbegin(); it != fixed.cend(); ++it)
            values.insert(it.key(), it.value());
        return {};
    };
    // The window deletes the marked lines itself: a main line with its unit,
    // with their findings, all or nothing.
    g->beforeDelete = [this](int, int) {
        deleteMarkedLines();
        return false;
    };
}

// A new line begun, a line stored, a failed write reported.
void frmUVD223::wireGrid1Storing()
{
    DataGrid* g = grid(kGrid1);
    // Reacts only to the start of a new line. What is left from an earlier one, stored or
    // abandoned, must be cleared here, or the new line would take over its kind or its unit
    // number.
    connect(&g->model(), &GridModel::editStateChanged, this, [this](GridModel::EditState state) {
        if (state != GridModel::EditState::Adding)
            return;
        // Set here as well as by "Einfügen", so "Abbrechen" also works for a line begun directly
        // in the grid.
        m_insertPending = true;
        m_entry.NewRowLineKind.clear();
        m_entry.NewRowClassCode.clear();
        m_entry.NewRowPartClass.clear();
        m_newRowUnit.clear();
        m_newRowKind.clear();
        toolbar()->setKeyEnabled(QStringLiteral("Löschen"), true);
        // Until its kind is typed a new row edits as a main line.
        applyKindLocks(QString());
    });
    connect(g, &DataGrid::rowStored, this, [this](int row, bool wasNew) {
        // The rest concerns new lines only, whose hours must be credited and whose place in the
        // list is not yet known.
        if (!wasNew)
            return;
        DataGrid* g1 = grid(kGrid1);
        // Taken out and emptied in one step, so the line after this one draws its own number. The
        // local copies are needed further down, for the hours and for the search.
        const QString unit = std::exchange(m_newRowUnit, QString());
        const QString kind = std::exchange(m_newRowKind, QString());
        // The line is stored; hours not credited to its unit are said once.
        core::ShowFailureOf(app(), QStringLiteral("Fehler beim Übernehmen der Stunden der neuen Datenzeile"),
                            CreditNewRowHours(app(), m_variant, kind, unit));
        if (m_variant == TeachingVariant::General || m_variant == TeachingVariant::AdultEducation)
            m_entry.NewRowLineKind.clear();
        // The list is read again, so the row number that came with the signal may name another
        // line by now.
        core::ShowReadFailureOf(app(), g1->refresh());
        // The stored row is found again by its unit and kind.
        for (int r = g1->rowCount(); r >= 1; --r)
            if (textOf(g1->cellValue(r, QStringLiteral("U71UENR"))) == unit) {
                // The search runs from the end and compares the unit number, so among several
                // lines of one unit the last one shown becomes current. If none matches, because a
                // filter hides the line for example, the cursor is left alone.
                g1->setCurrentRow(r);
                break;
            }
        (void)row;
        ShowTeacherHoursSum();
        toolbar()->setKeyEnabled(QStringLiteral("Löschen"), g1->rowCount() > 0);
        updateRecordStatus();
    });
    connect(g, &DataGrid::rowError, this, [this](platform::grid::qt::GridAction action, const platform::Error& error) {
        // An error with the number 0 carries nothing to report.
        if (error.number == 0)
            return;
        using platform::grid::qt::GridAction;
        const QString what = action == GridAction::Add      ? QStringLiteral("Fehler beim Hinzufügen der neuen Datenzeile")
                             : action == GridAction::Delete ? QStringLiteral("Fehler beim Löschen der Datenzeile")
                                                            : QStringLiteral("Fehler beim Speichern der Datenzeile");
        app().ui.show(core::GridRowFailureMessage(what, error, app().LineBreak));
    });
}

// The current line locks its kind's columns; the current column names its help.
void frmUVD223::wireGrid1CurrentCell()
{
    DataGrid* g = grid(kGrid1);
    connect(g, &DataGrid::currentRowChanged, this, [this](int row) {
        DataGrid* g1 = grid(kGrid1);
        // While a new line is being entered the locks follow the kind typed into it, so a change
        // of row must not replace them.
        if (g1->editState() != GridModel::EditState::Adding)
            applyKindLocks(rowKind(row));
        // The current line shows which of its cells its kind lets edit.
        if (m_drawnCurrentRow != row)
            g1->redrawRow(std::exchange(m_drawnCurrentRow, 0));
        g1->redrawRow(row);
        highlightByErrorState();
        updateRecordStatus();
        ShowTeacherHoursSum();
    });
    connect(g, &DataGrid::currentColumnChanged, this, [this](int column) {
        DataGrid* g1 = grid(kGrid1);
        if (column < 0 || column >= g1->model().columnCount())
            return;
        // A column without a topic of its own leaves the help of the previous column in place.
        if (const auto topic = CellChangeHelpTopic(m_variant, g1->model().column(column).name))
            g1->setProperty("helpContext", *topic);
    });
}

// The pictures and colours of the lines.
void frmUVD223::wireGrid1Drawing()
{
    DataGrid* g = grid(kGrid1);
    // A line with findings shows the picture of its worst class and every
    // cell in its colour. Over it, the cells a follow line's kind may not
    // edit are drawn in the button face and its unit number in light blue;
    // the current line also shows the cells its kind may edit in pale blue.
    g->setPictures(common::ui::PictureIcons(app().paths.ProgramDir, TeachingPictureFiles(app().options.RedWeaknessColours)));
    // The earlier hook is kept and called first, so the colours set here lie over those of the
    // frame.
    auto frameStyle = g->rowDrawn;
    g->rowDrawn = [this, frameStyle](int row, platform::grid::RowStyle& style) {
        if (frameStyle)
            frameStyle(row, style);
        DataGrid* g1 = grid(kGrid1);
        // The line for new entries lies beyond rowCount() and has no stored values; it keeps the
        // frame's style.
        if (row < 1 || row > g1->rowCount())
            return;
        const GridModel& m = g1->model();
        const TeachingErrorState state = errorState(row);
        // The picture is set for lines without findings too, and TeachingErrorPicture() decides
        // what such a line shows.
        if (const int findings = m.columnIndex(kFindings); findings >= 0)
            style.picture[findings] = TeachingErrorPicture(state);
        if (state != TeachingErrorState::None) {
            const QColor colour = colorFromWindows(TeachingLineColour(state, app().options.RedWeaknessColours));
            for (int c = 0; c < m.columnCount(); ++c)
                style.background[c] = colour;
        }
        const QString kind = rowKind(row);
        const bool current = row == g1->currentRow();
        // Noted while drawing, so that currentRowChanged knows which line still shows the pale
        // cells.
        if (current)
            m_drawnCurrentRow = row;
        // The kinds "F" and "T" are treated as follow lines. Other lines that are not current are
        // finished at this point.
        const bool follow = kind == u"F" || kind == u"T";
        if (!follow && !current)
            return;
        // Comes after the findings' colour and overwrites it cell by cell. On a current main line
        // with findings, the locked columns show the button face, those of this list that may be
        // edited are pale blue, and the other columns keep the findings' colour.
        for (const QString& column : KindLockedColumns(m_variant)) {
            const int c = m.columnIndex(column);
            if (c < 0)
                continue;
            if (!KindMayEdit(m_variant, app().school.SchoolForm, kind, column))
                style.background[c] = kButtonFace;
            else if (current)
                style.background[c] = kCurrentLineEditable;
        }
        if (!follow)
            return;
        if (const int c = m.columnIndex(QStringLiteral("U71UENR")); c >= 0)
            style.background[c] = colorFromWindows(kFollowLineUnitColour);
    };
}

// Clicks on cells and headers, and the part class picked with a class.
void frmUVD223::wireGrid1Clicks()
{
    DataGrid* g = grid(kGrid1);
    connect(g, &DataGrid::cellClicked, this, [this](int row, int column) {
        DataGrid* g1 = grid(kGrid1);
        if (column < 0 || column >= g1->model().columnCount())
            return;
        const QString name = g1->model().column(column).name;
        // With two or more lines marked a click serves the marking and opens neither a cell nor
        // the error window; the vocational variant goes on regardless.
        if (g1->selectedRows().size() >= 2 && m_variant != TeachingVariant::Vocational)
            return;
        if (const auto topic = CellClickHelpTopic(m_variant, name))
            g1->setProperty("helpContext", *topic);
        // The findings are counted, not typed, so a click on them never starts an edit.
        if (name == kFindings) {
            openErrorWindow(row);
            return;
        }
        // Typing alone never opens a cell: the click starts its edit, where
        // the line's kind lets the column be edited (its lock says so) and
        // never in the unit number.
        if (name != u"U71UENR" && !g1->isEditorOpen())
            g1->view()->edit(g1->model().index(row - 1, column));
    });
    g->headerTip = [this](int) {
        const QString end = m_variant == TeachingVariant::AdultEducation
                                ? QStringLiteral("des DataGrids nach dieser Spalte zu sortieren.")
                                : QStringLiteral("des UVD-Belegs nach dieser Spalte zu sortieren.");
        return platform::grid::TipText{
            QStringLiteral("Info zur Autosort-Funktion"),
            u"Klicken Sie auf einen Spaltenbezeichner, um den Inhalt " + end + app().LineBreak
                + u"Drücken Sie gleichzeitig die Strg-Taste, um die Spalte der aktuellen Sortierfolge hinzuzufügen."};
    };
    // At a vocational college a class chosen from the list brings its part
    // class along.
    if (m_variant == TeachingVariant::Vocational)
        connect(g, &DataGrid::cellListPicked, this, [this](int row, int column, const QStringList& entry) {
            DataGrid* g1 = grid(kGrid1);
            GridModel& m = g1->model();
            // The part class is the second field of the chosen entry; an entry of a single field
            // has none to offer.
            if (m.column(column).name != u"U71XYKL" || entry.size() < 2)
                return;
            const int partClass = m.columnIndex(QStringLiteral("U71TK"));
            if (partClass < 0)
                return;
            const int modelRow = g1->editState() == GridModel::EditState::Adding ? m.pendingRow() : row - 1;
            (void)m.setCellValue(modelRow, partClass, entry.at(1));
            // For a new line the part class is also kept in m_entry, because the lists of its
            // other cells are built from there.
            m_entry.NewRowPartClass = g1->editState() == GridModel::EditState::Adding ? entry.at(1) : m_entry.NewRowPartClass;
        });
}

// The filter row, the cell tips and the keys typed into the grid.
void frmUVD223::wireGrid1FiltersTipsAndKeys()
{
    DataGrid* g = grid(kGrid1);
    g->filterTip = [this](int column) {
        if (grid(kGrid1)->model().column(column).name == kFindings)
            return platform::grid::findingsFilterTip();
        return platform::grid::filterCellTip(platform::grid::FilterTip::ExamplesAndNote);
    };
    connect(g, &DataGrid::filterApplied, this, [this] {
        DataGrid* g1 = grid(kGrid1);
        // A filter that leaves nothing ends here, as there is no first line to move to and none to
        // count.
        if (g1->rowCount() == 0) {
            statusLabel()->setText(QStringLiteral("0 von 0"));
            return;
        }
        g1->moveFirst();
        if (m_variant == TeachingVariant::General)
            ShowTeacherHoursSum();
        updateRecordStatus();
    });
    // A filter value chosen from a list moves the input on to the next cell.
    if (m_variant != TeachingVariant::General)
        connect(g, &DataGrid::filterListPicked, this, [] { (void)core::ui::EnterToTab(9); });
    g->cellTip = [this](int, int column) {
        DataGrid* g1 = grid(kGrid1);
        platform::grid::TipText tip;
        const int current = g1->currentRow();
        if (g1->editState() != GridModel::EditState::None || current < 1 || current > g1->rowCount()
            || g1->model().column(column).name != kFindings)
            return tip;
        if (hasFindings(current))
            tip = {QStringLiteral("Info"), QStringLiteral("Klick öffnet das Fehlerfenster.")};
        return tip;
    };
    // True means that the key is dealt with and the grid shall ignore it. A key may also be
    // altered on the way, since it comes by reference.
    g->keyDown = [this](platform::grid::qt::GridKey& key) {
        DataGrid* g1 = grid(kGrid1);
        // Enter in a cell moves on to the next cell as Tab does.
        if (core::ui::EnterInCellToTab(key.key, key.inEditor))
            return true;
        if (key.key == Qt::Key_Down && !key.inEditor && g1->currentRow() == g1->rowCount() && g1->rowCount() > 1)
            g1->setCurrentRow(g1->rowCount() - 1);
        // Keys without printable text, such as the arrows, pass here; the rules below are for
        // typed characters.
        if (key.text.isEmpty() || !key.text.at(0).isPrint())
            return false;
        // Typing alone never opens a cell.
        if (!key.inEditor)
            return true;
        // Outside a column the name is empty, which keeps the model from being asked for column
        // -1.
        const QString name = key.column >= 0 ? g1->model().column(key.column).name : QString();
        if (key.text == u"-" && RefusesMinus(name))
            return true;
        // The character is changed before the editor gets it, so the capital appears while typing;
        // validateCell does the same again for text that came in otherwise.
        if (TypedCapitals(m_variant, name))
            key.text = key.text.toUpper();
        return false;
    };
}

void frmUVD223::onFocusChanged(QWidget* from, QWidget* to)
{
    DataGrid* g = grid(kGrid1);
    // Either widget can be null when the focus comes from or goes to another program. Child
    // widgets such as a cell's editor count as the grid, so opening a cell is not taken for
    // leaving it.
    const bool wasIn = from && (from == g || g->isAncestorOf(from));
    const bool isIn = to && (to == g || g->isAncestorOf(to));
    if (isIn && !wasIn)
        highlightByErrorState();
    // Leaving the grid with a selection keeps its colours.
    else if (wasIn && !isIn && g->selectedRows().size() < 2)
        highlightByErrorState();
}

void frmUVD223::changeEvent(QEvent* event)
{
    SurveyWindow::changeEvent(event);
    if (!activatedAnew(event))
        return;
    // Where the focus was in the grid already, no focus change follows, so the highlight is set by
    // a call of its own.
    grid(kGrid1)->setFocus();
    highlightByErrorState();
}

void frmUVD223::copyCurrentLine()
{
    core::App& a = app();
    DataGrid* g = grid(kGrid1);
    if (g->rowCount() == 0) {
        a.ui.show(NothingToCopyMessage());
        return;
    }
    // The copy is made from the stored line, by its id. An edit still open has to be stored first,
    // and if the grid refuses it nothing is copied.
    if (g->editState() != GridModel::EditState::None && !g->commitPendingRow().ok())
        return;
    const int row = std::max(1, g->currentRow());
    // The id survives the reading of the list, the row number does not; the line is found again by
    // it further down.
    const qint64 id = g->cellValue(row, QStringLiteral("U71SatzID")).toLongLong();
    const platform::Status known = knowLastLessonNumber();
    // If the last lesson number could not be read, its error takes the place of the copy's result,
    // so one message covers both failures.
    const auto copied = known.ok() ? CopyTeachingLine(a, id, *m_lastLessonNumber)
                                   : platform::Result<QString>(known.error());
    if (!copied.ok()) {
        a.ui.show(core::GridRowFailureMessage(QStringLiteral("Fehler beim Hinzufügen der neuen Datenzeile"), copied.error(), a.LineBreak));
        return;
    }
    MarkTeachingEdited(a);
    // The lines are read again as they are shown, a header sort included,
    // and the cursor stays on the line it was on: in a sorted list its old
    // row number names another line once the copy is among them.
    core::ShowReadFailureOf(app(), g->refresh());
    // 0 means not found. The cursor then goes to the old row number, or to the last line if the
    // list has become shorter.
    int at = 0;
    for (int r = 1; r <= g->rowCount() && at == 0; ++r)
        if (g->cellValue(r, QStringLiteral("U71SatzID")).toLongLong() == id)
            at = r;
    g->setCurrentRow(at > 0 ? at : std::min(row, g->rowCount()));
    if (g->rowCount() > 0 && g->currentRow() >= 1)
        applyKindLocks(rowKind(g->currentRow()));
    toolbar()->setKeyEnabled(QStringLiteral("Löschen"), g->rowCount() > 0);
    ShowTeacherHoursSum();
    updateRecordStatus();
}

// Reduces the three counts of a line to one state, which picture, line colour and highlight share.
// An empty count is read as 0.
TeachingErrorState frmUVD223::errorState(int row) const
{
    DataGrid* g = grid(kGrid1);
    return TeachingErrorStateOf(g->cellValue(row, QStringLiteral("HFehler")).toInt(),
                                g->cellValue(row, QStringLiteral("MFehler")).toInt(),
                                g->cellValue(row, QStringLiteral("Hinweis")).toInt());
}

void frmUVD223::highlightByErrorState()
{
    DataGrid* g = grid(kGrid1);
    const int row = g->currentRow();
    if (g->rowCount() == 0 || row < 1 || row > g->rowCount())
        return;
    // The number of marked lines enters too, so the highlight must be set anew when the marking
    // changes and not only when the findings do.
    const quint32 colour = TeachingHighlightColour(errorState(row), app().options.RedWeaknessColours,
                                                   static_cast<int>(g->selectedRows().size()));
    g->setHighlightColours(colorFromWindows(colour), Qt::black);
}

bool frmUVD223::hasFindings(int row) const
{
    DataGrid* g = grid(kGrid1);
    return g->cellValue(row, QStringLiteral("HFehler")).toInt() || g->cellValue(row, QStringLiteral("MFehler")).toInt()
           || g->cellValue(row, QStringLiteral("Hinweis")).toInt();
}

void frmUVD223::openErrorWindow(int row)
{
    DataGrid* g = grid(kGrid1);
    // A line not yet stored has no key and one without findings nothing to show, so neither opens
    // the window.
    if (row < 1 || row > g->rowCount() || g->editState() == GridModel::EditState::Adding || !hasFindings(row))
        return;
    // A click while the error window is open opens nothing more.
    if (app().forms.isLoaded(QStringLiteral("frmFehler")) || !shell().showErrorWindow)
        return;
    // The key is the unit number directly followed by the line's id: unit 0012 and id 345 give
    // "0012345".
    shell().showErrorWindow(kTeachingBeleg, textOf(g->cellValue(row, QStringLiteral("U71UENR")))
                                                + textOf(g->cellValue(row, QStringLiteral("U71SatzID"))));
}

// A row outside the list gives an empty kind, for which applyKindLocks() sets the locks of a new
// line without a kind.
QString frmUVD223::rowKind(int row) const
{
    DataGrid* g = grid(kGrid1);
    if (row < 1 || row > g->rowCount())
        return {};
    return textOf(g->cellValue(row, QStringLiteral("U71ZM")));
}

// Gathers what the entry rules need to know of a line. For a new line kind, class and part class
// stay empty; the callers take them from m_entry.
TeachingCellRow frmUVD223::cellRow(int row) const
{
    DataGrid* g = grid(kGrid1);
    TeachingCellRow r;
    // With 8 stored lines, row 9 is the new one while adding; row 3 stays a stored line even then.
    r.adding = g->editState() == GridModel::EditState::Adding && row > g->rowCount();
    r.gridHasRows = g->rowCount() > 0;
    if (!r.adding && row >= 1 && row <= g->rowCount()) {
        r.kind = textOf(g->cellValue(row, QStringLiteral("U71ZM")));
        // Not every variant need have the class column; without it neither class nor part class is
        // read.
        if (g->model().columnIndex(QStringLiteral("U71XYKL")) >= 0) {
            r.classCode = textOf(g->cellValue(row, QStringLiteral("U71XYKL")));
            r.partClass = textOf(g->cellValue(row, QStringLiteral("U71TK")));
        }
    }
    return r;
}

// The grid locks whole columns, not single cells, so the locks are right for one line at a time.
// They must be set again whenever the current line, its kind or the list changes. Columns outside
// KindLockedColumns() are not touched.
void frmUVD223::applyKindLocks(const QString& kind)
{
    DataGrid* g = grid(kGrid1);
    const QString& form = app().school.SchoolForm;
    for (const QString& column : KindLockedColumns(m_variant))
        g->setColumnReadOnly(column, !KindMayEdit(m_variant, form, kind, column));
}

void frmUVD223::onCellEdited(const QString& column, const QString& text)
{
    DataGrid* g = grid(kGrid1);
    // The accepted kind is kept here because cellList and beforeStore need it while the line is
    // not yet stored.
    if (m_variant != TeachingVariant::Waldorf && column == u"U71ZM"
        && g->editState() == GridModel::EditState::Adding)
        m_entry.NewRowLineKind = text;
    if (const auto topic = CellChangeHelpTopic(m_variant, column))
        g->setProperty("helpContext", *topic);
    // The mark is set with the first accepted cell, not only when the line is stored.
    MarkTeachingEdited(app());
    ShowTeacherHoursSum();
}

// Called by the grid in place of its own deletion. The keys are collected, the user is asked, both
// files are changed while the grid is unbound, and the list is opened again whether or not the
// deletion succeeded.
void frmUVD223::deleteMarkedLines()
{
    core::App& a = app();
    DataGrid* g = grid(kGrid1);
    // A new line is not in the file yet; "Abbrechen" is the way to drop it.
    if (g->editState() == GridModel::EditState::Adding)
        return;
    const QVector<int> rows = g->selectedRows();
    QVector<MarkedLine> marked;
    for (int row : rows) {
        if (row < 1 || row > g->rowCount())
            continue;
        // Unit, id and kind are copied now, because the grid has no rows to read them from after
        // unbind().
        marked.append({textOf(g->cellValue(row, QStringLiteral("U71UENR"))),
                       textOf(g->cellValue(row, QStringLiteral("U71SatzID"))), rowKind(row)});
    }
    if (marked.isEmpty())
        return;
    // Worked out while the row numbers still belong to the lines on the screen. The previous value
    // goes in as well and comes back where the function keeps it.
    m_rowAfterDelete = RowAfterDelete(rows, g->rowCount(), m_rowAfterDelete);
    if (a.ui.show(DeleteLinesQuestion(m_variant, marked, a.LineBreak)) != platform::ui::Answer::Yes)
        return;
    // The grid lets go of the lines while both files change together.
    g->model().unbind();
    // The result is only noted. Returning on a failure would leave the grid unbound and the window
    // empty.
    const platform::Status done = DeleteTeachingLines(a, marked);
    if (!done.ok())
        a.ui.show(DeleteFailedMessage(a, done.error()));
    // The deletion may have taken the line with the highest lesson number, so the number is read
    // anew.
    takeLastLessonNumber();
    ShowTeacherHoursSum();
    core::ShowReadFailureOf(app(), reopenMainList());
    g->setCurrentRow(std::min(m_rowAfterDelete, g->rowCount()));
    toolbar()->setKeyEnabled(QStringLiteral("Löschen"), g->rowCount() > 0);
    // The total check is marked as changed only if lines are really gone.
    if (done.ok())
        plausi::MarkTotalCheckChanged(a);
    updateRecordStatus();
}

// Reads the number only when it is not known. After a good status m_lastLessonNumber holds a
// value, and callers may dereference it only then.
platform::Status frmUVD223::knowLastLessonNumber()
{
    if (m_lastLessonNumber)
        return {};
    const auto last = core::MaxLessonNumber(app());
    if (!last.ok())
        return last.error();
    m_lastLessonNumber = last.value();
    return {};
}

// Reads the number in any case, since the lines changed. A failure is not reported here: the value
// is emptied, so the next new line or copy reads it again through knowLastLessonNumber() and
// reports what goes wrong.
void frmUVD223::takeLastLessonNumber()
{
    const auto last = core::MaxLessonNumber(app());
    if (last.ok())
        m_lastLessonNumber = last.value();
    else
        m_lastLessonNumber.reset();
}

void frmUVD223::ShowTeacherHoursSum()
{
    // The sum belongs to a single teacher, so without the code taken at opening there is none to
    // show.
    if (!m_teacherCode || m_variant == TeachingVariant::Waldorf)
        return;
    DataGrid* g = grid(kGrid1);
    // The teacher window may have moved to another teacher since; the code from the opening serves
    // only where it no longer gives one.
    const std::optional<QString> code = TeacherWindowCode(app());
    const auto sum = TeacherHoursSum(app(), m_variant, code.value_or(*m_teacherCode));
    g->setFooterText(QStringLiteral("U71AG"), QStringLiteral("Summe"), kFooterBlue);
    // A sum that cannot be read is said and its cell left empty: a 0 would
    // pass for a teacher without hours.
    core::ShowReadFailureOf(app(), sum);
    g->setFooterText(QStringLiteral("U71WST"), sum.ok() ? common::FooterSumText(sum.value()) : QString(), kFooterBlue,
                     Qt::AlignRight | Qt::AlignVCenter);
}

// True means the key was handled here; false leaves it to the frame, as for keys this window does
// not know.
bool frmUVD223::windowCommand(const QString& key)
{
    DataGrid* g = grid(kGrid1);
    if (key == u"Löschen") {
        core::ui::DeleteRowsOrTell(app(), *g);
        return true;
    }
    if (key == u"Kopieren") {
        copyCurrentLine();
        return true;
    }
    if (key == u"Einfügen") {
        // Only noted for a later "Abbrechen"; the new line itself is begun elsewhere, hence false.
        m_insertPending = true;
        return false;
    }
    if (key == u"Abbrechen") {
        // Only an insertion started here is cancelled: the pending edit goes,
        // a new row with it, and the current line is drawn again.
        if (!m_insertPending)
            return true;
        // The cell's edit is ended before the line's, and the flag is cleared so that a second
        // "Abbrechen" does nothing.
        g->cancelCellEdit();
        if (g->editState() != GridModel::EditState::None)
            g->abandonNewRow();
        m_insertPending = false;
        // The check for rows is also what keeps clamp valid, as its lower bound of 1 must not
        // exceed the upper one.
        if (g->rowCount() > 0)
            g->setCurrentRow(std::clamp(g->currentRow(), 1, g->rowCount()));
        highlightByErrorState();
        updateRecordStatus();
        return true;
    }
    return false;
}

// Binds the grid to the statement as it stands in the program now, which can differ from the one
// at opening. The error is returned, not shown; the callers do that. Without a survey database
// there is nothing to read and the status is good.
platform::Status frmUVD223::reopenMainList()
{
    DataGrid* g = grid(kGrid1);
    if (!app().db.SurveyDb)
        return {};
    const platform::Status s = g->bind(*app().db.SurveyDb, app().UvdGridSql.statement, app().UvdGridSql.params);
    // The rows are new and the current one may have another kind, so the column locks are set
    // again.
    if (g->rowCount() > 0 && g->currentRow() >= 1)
        applyKindLocks(rowKind(g->currentRow()));
    return s;
}

void frmUVD223::closeEvent(QCloseEvent* event)
{
    // The frame stores the line still being edited.
    SurveyWindow::closeEvent(event);
    // A close refused by the frame, such as over a line that cannot be stored, leaves the window
    // working. m_closed keeps the steps below from running twice if a second close event arrives.
    if (m_closed || !event->isAccepted())
        return;
    m_closed = true;
    core::App& a = app();
    // Read before CloseTeachingWindow(), so the steps below go by the mode the window was used in,
    // whatever the closing resets.
    const bool teacherMode = a.UVD223FilteredByTeacher;
    // The lines are stored and the window goes; credited hours and blanked
    // keys that are not current are said once.
    core::ShowFailureOf(a, QStringLiteral("Fehler beim Abschließen der Unterrichtsverteilung"),
                        CloseTeachingWindow(a, m_variant));
    if (teacherMode) {
        if (shell().showImportMenuItems)
            shell().showImportMenuItems(1);
        // The registry's entry is first cast to QWidget and then to the teacher window. If that
        // window is not open, both casts give null and nothing is refreshed.
        if (auto* teachers = qobject_cast<lid::ui::frmLID123*>(
                dynamic_cast<QWidget*>(a.forms.find(QStringLiteral("frmLID123"))))) {
            if (DataGrid* tg = teachers->mainGrid()) {
                // The hours shown there may have changed here, so its list is read again. Its
                // cursor goes back to the same row number, or to the last line if there are fewer
                // now.
                const int row = tg->currentRow();
                core::ShowReadFailureOf(app(), tg->refresh());
                tg->setCurrentRow(std::min(row, tg->rowCount()));
            }
        }
    }
}

}  // namespace surveys::uvd::ui

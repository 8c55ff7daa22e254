/*
 * Builds the records that the plausibility checks read for religion affiliation, deferred
 * entrants, care groups and practice courses. Each kind has two sources: its table, limited to the
 * current school, or the window open on the screen. A list of fields per kind ties column names to
 * record members and drives the table reading, and for the grid windows the cell reading too; the
 * text-box windows use lists of box numbers instead. The table loaders may return no record or an
 * error, while the window loaders return exactly one record, left at its defaults where nothing
 * could be read. The functions at the end choose the source by run mode.
 */
#include "plausi/data/SchoolDataCheckData.h"

#include "core/App.h"
#include "plausi/data/LoaderFrame.h"

namespace plausi::data {

using namespace detail;

namespace {

using Rel = ReligionCheckRow;
using Def = DeferralCheckRow;
using Care = CareCheckRow;
using Pc = PracticeCourseCheckRow;

// The religion fields by column; the counts of each grid of the window.
const QList<RecordField<Rel>>& religionKeys()
{
    // The list is static because StoredRow::positionsOf recognises a list by its address; a list
    // rebuilt for each row could lose the remembered column positions. The last argument is the
    // fixed width that FixedWidth applies to the text.
    static const QList<RecordField<Rel>> fields = {
        Text("S42SL", &Rel::S42SL, 3), Text("S42FSP", &Rel::S42FSP, 2), Text("S42SGL", &Rel::S42SGL, 3)};
    return fields;
}

// The counts are split by the grid that shows them. The table loader would still fill a column
// placed in the wrong list, but the window loader would look for it in the wrong grid and leave
// its field unread.
const QList<RecordField<Rel>>& religionCountsOfGrid1()
{
    static const QList<RecordField<Rel>> fields = {
        Text("S4222", &Rel::S4222, 4), Text("S4222W", &Rel::S4222W, 4), Text("S4223", &Rel::S4223, 4),
        Text("S4223W", &Rel::S4223W, 4), Text("S4224", &Rel::S4224, 4), Text("S4224W", &Rel::S4224W, 4),
        Text("S4225", &Rel::S4225, 4), Text("S4225W", &Rel::S4225W, 4), Text("S4226", &Rel::S4226, 4),
        Text("S4226W", &Rel::S4226W, 4), Text("S4227", &Rel::S4227, 4), Text("S4227W", &Rel::S4227W, 4),
        Text("S4239", &Rel::S4239, 4), Text("S4239W", &Rel::S4239W, 4), Text("S4250", &Rel::S4250, 4),
        Text("S4250W", &Rel::S4250W, 4), Text("S4228", &Rel::S4228, 4), Text("S4228W", &Rel::S4228W, 4),
        Text("S4229", &Rel::S4229, 4), Text("S4229W", &Rel::S4229W, 4), Text("S4231", &Rel::S4231, 4),
        Text("S4231W", &Rel::S4231W, 4),
    };
    return fields;
}

const QList<RecordField<Rel>>& religionCountsOfGrid2()
{
    static const QList<RecordField<Rel>> fields = {
        Text("S4235", &Rel::S4235, 4), Text("S4235W", &Rel::S4235W, 4), Text("S4236", &Rel::S4236, 4),
        Text("S4236W", &Rel::S4236W, 4)};
    return fields;
}

const QList<RecordField<Rel>>& religionCountsOfGrid3()
{
    static const QList<RecordField<Rel>> fields = {
        Text("S4237", &Rel::S4237, 4), Text("S4237W", &Rel::S4237W, 4), Text("S4238", &Rel::S4238, 4),
        Text("S4238W", &Rel::S4238W, 4)};
    return fields;
}

// A text box of a window and the field it fills.
template <typename Record>
struct Box {
    // The index within the window's Text1 boxes, not the position in the list; the numbers may
    // have gaps.
    int item;
    QString Record::*field;
};

const QList<RecordField<Def>>& deferralFields()
{
    static const QList<RecordField<Def>> fields = {
        Text("S4341", &Def::S4341, 4), Text("S4341W", &Def::S4341W, 4), Text("S4341A", &Def::S4341A, 4),
        Text("S4341AW", &Def::S4341AW, 4)};
    return fields;
}

// These names serve the table only. The window loader for care groups has its own list of boxes,
// so a new field has to be added in both places.
const QList<RecordField<Care>>& careFields()
{
    static const QList<RecordField<Care>> fields = {
        Text("S47SB", &Care::S47SB, 4),       Text("S47GA", &Care::S47GA, 4),
        Text("S47GS", &Care::S47GS, 4),       Text("S47GSVAN", &Care::S47GSVAN, 4),
        Text("S47SBAAN", &Care::S47SBAAN, 4), Text("S47S1AG", &Care::S47S1AG, 4),
        Text("S47S1SG", &Care::S47S1SG, 4),   Text("S47S1SGA", &Care::S47S1SGA, 4),
        Text("S47S1SAA", &Care::S47S1SAA, 4), Text("S47P1AG", &Care::S47P1AG, 4),
        Text("S47P1SG", &Care::S47P1SG, 4),   Text("S47P1SGA", &Care::S47P1SGA, 4),
        Text("S47P1SAA", &Care::S47P1SAA, 4),
    };
    return fields;
}

// No widths are given here, so a Null text column becomes "" instead of leaving the member as it
// was, and a Null S49AS becomes 0.
const QList<RecordField<Pc>>& practiceCourseFields()
{
    static const QList<RecordField<Pc>> fields = {
        Text("S49SatzID", &Pc::S49SatzID), Text("S49JG", &Pc::S49JG), Integer("S49AS", &Pc::S49AS),
        Text("S49ART", &Pc::S49ART)};
    return fields;
}

// Fills members from the numbered Text1 boxes. A missing window or box leaves the member at its
// default. The width 4 is fixed here and has to match the width in deferralFields and careFields,
// or the same value would have a different shape depending on its source.
template <typename Record>
void fillFromBoxes(Record& record, const SurveyWindowReader* window, const QList<Box<Record>>& boxes)
{
    if (!window)
        return;
    for (const Box<Record>& box : boxes)
        if (const auto text = window->textBox(QStringLiteral("Text1"), box.item))
            record.*box.field = FixedWidth(*text, 4);
}

}  // namespace

// --- religion affiliation ---------------------------------------------------------

platform::Result<QVector<ReligionCheckRow>> LoadCheckDataSatz42(core::App& app)
{
    LoaderScope scope(app, QStringLiteral("Lese Religionszugehörigkeiten ein"));
    QVector<Rel> rows;
    const platform::Status read = ForEachStoredRow(
        app,
        QStringLiteral("SELECT * FROM Satz42 WHERE zsnr = ? And aktiv = TRUE ORDER BY S42Sort, S42SL, S42FSP, S42SGL;"),
        {app.school.CurrentSchoolNumber}, [&](const StoredRow& row) {
            // A Null key, like a blank one, stays blank; a Null count stays empty.
            Rel r;
            // Four lists fit within the eight that StoredRow remembers, so their column positions
            // are looked up at the first row and reused for all later ones.
            FillFromStored(r, row, religionKeys());
            FillFromStored(r, row, religionCountsOfGrid1());
            FillFromStored(r, row, religionCountsOfGrid2());
            FillFromStored(r, row, religionCountsOfGrid3());
            rows.append(r);
        });
    // If the walk fails after some rows, Loaded returns the error and drops the rows already
    // collected.
    return Loaded(read, std::move(rows));
}

// Gives one record for the current row, put together from three grids. Without the window, or with
// no rows in Grid1, the record keeps its defaults; the scope still resets the status on these
// early returns.
QVector<ReligionCheckRow> LoadCheckDataSatz42FromForm(core::App& app, const OpenSurveyWindows& windows)
{
    LoaderScope scope(app, QStringLiteral("Lese Religionszugehörigkeiten ein"));
    Rel current;
    const SurveyWindowReader* w = windows.window(QStringLiteral("frmSCD011_1"));
    if (!w)
        return {current};
    const QString grid1 = QStringLiteral("Grid1");
    const SurveyGridReader* first = w->grid(grid1);
    if (first && first->recordCount() == 0)
        return {current};
    // The three grids show the same rows side by side: the row is the
    // current one of the grid that last had the focus.
    const QString active = w->activeGrid();
    // Any other name, including an empty one, falls back to Grid1. If Grid2 had the focus and
    // stands on row 4, row 4 is read from all three grids.
    const SurveyGridReader* source =
        active == u"Grid2" || active == u"Grid3" ? w->grid(active) : first;
    const int row = source ? source->currentRow() : 0;

    // One reader serves both lists, since the key columns stand in Grid1 beside its counts. If
    // Grid1 is missing, the reader yields no text and these members keep their defaults, while the
    // other two grids are still read.
    const CellReader cells1(first, row);
    FillFromCells(current, cells1, religionKeys(), ColumnsOf(religionKeys()));
    FillFromCells(current, cells1, religionCountsOfGrid1(), ColumnsOf(religionCountsOfGrid1()));
    FillFromCells(current, CellReader(w->grid(QStringLiteral("Grid2")), row), religionCountsOfGrid2(),
                  ColumnsOf(religionCountsOfGrid2()));
    FillFromCells(current, CellReader(w->grid(QStringLiteral("Grid3")), row), religionCountsOfGrid3(),
                  ColumnsOf(religionCountsOfGrid3()));
    return {current};
}

// --- deferred school entrants -----------------------------------------------------

platform::Result<QVector<DeferralCheckRow>> LoadCheckDataSatz43(core::App& app)
{
    LoaderScope scope(app, QStringLiteral("Lese Zurückstellungen ein"));
    QVector<Def> rows;
    // Only the first matching row is taken, so the result holds one record, or none when the
    // school has no active row.
    const platform::Status read =
        ForFirstStoredRow(app, QStringLiteral("SELECT * FROM Satz43 WHERE zsnr = ? And aktiv = TRUE;"),
                          {app.school.CurrentSchoolNumber}, [&](const StoredRow& row) {
                              Def d;
                              FillFromStored(d, row, deferralFields());
                              rows.append(d);
                          });
    return Loaded(read, std::move(rows));
}

QVector<DeferralCheckRow> LoadCheckDataSatz43FromForm(core::App& app, const OpenSurveyWindows& windows)
{
    // Box numbers follow the order of deferralFields: the text in box 2, for example, goes to
    // S4341A.
    static const QList<Box<Def>> boxes = {
        {0, &Def::S4341}, {1, &Def::S4341W}, {2, &Def::S4341A}, {3, &Def::S4341AW}};
    LoaderScope scope(app, QStringLiteral("Lese Zurückstellungen ein"));
    Def current;
    fillFromBoxes(current, windows.window(QStringLiteral("frmSCD011_3")), boxes);
    return {current};
}

// --- care groups ------------------------------------------------------------------

platform::Result<QVector<CareCheckRow>> LoadCheckDataSatz47(core::App& app)
{
    LoaderScope scope(app, QStringLiteral("Lese Betreuung ein"));
    QVector<Care> rows;
    // As with the deferrals, one row at most becomes a record; an empty result is a success and
    // not an error.
    const platform::Status read =
        ForFirstStoredRow(app, QStringLiteral("SELECT * FROM Satz47 WHERE zsnr = ? And aktiv = TRUE;"),
                          {app.school.CurrentSchoolNumber}, [&](const StoredRow& row) {
                              Care c;
                              FillFromStored(c, row, careFields());
                              rows.append(c);
                          });
    return Loaded(read, std::move(rows));
}

QVector<CareCheckRow> LoadCheckDataSatz47FromForm(core::App& app, const OpenSurveyWindows& windows)
{
    // Boxes 8 to 11 (the S47S1 counts) do not exist in the window.
    static const QList<Box<Care>> boxes = {
        {0, &Care::S47SB},     {2, &Care::S47GA},    {3, &Care::S47GS},     {4, &Care::S47GSVAN},
        {5, &Care::S47SBAAN},  {13, &Care::S47P1AG}, {14, &Care::S47P1SG},  {15, &Care::S47P1SGA},
        {16, &Care::S47P1SAA},
    };
    LoaderScope scope(app, QStringLiteral("Lese Betreuung ein"));
    Care current;
    fillFromBoxes(current, windows.window(QStringLiteral("frmSCD011_5")), boxes);
    return {current};
}

// --- practice courses -------------------------------------------------------------

platform::Result<QVector<PracticeCourseCheckRow>> LoadCheckDataSatz49(core::App& app)
{
    LoaderScope scope(app, QStringLiteral("Lese Praxiskurse 'Kein Abschluss ohne Anschluss' ein"));
    QVector<Pc> rows;
    // Every row of the school becomes a record here, in order of S49JG, so the result can hold
    // several.
    const platform::Status read =
        ForEachStoredRow(app, QStringLiteral("SELECT * FROM Satz49 WHERE zsnr = ? ORDER BY S49JG;"),
                         {app.school.CurrentSchoolNumber}, [&](const StoredRow& row) {
                             Pc p;
                             FillFromStored(p, row, practiceCourseFields());
                             // The id is read without a fixed width and trimmed here and in the
                             // window loader alike, so " 12" becomes "12" from either source and
                             // the two can be compared.
                             p.S49SatzID = p.S49SatzID.trimmed();
                             rows.append(p);
                         });
    return Loaded(read, std::move(rows));
}

QVector<PracticeCourseCheckRow> LoadCheckDataSatz49FromForm(core::App& app, const OpenSurveyWindows& windows)
{
    LoaderScope scope(app, QStringLiteral("Lese Praxiskurse KAoA ein"));
    Pc current;
    const SurveyGridReader* grid = GridOf(windows, QStringLiteral("frmSCD011_7"), QStringLiteral("grdJahrgang"));
    // Row 0 is only a placeholder when there is no grid, as the reader then returns no text for
    // any column. S49AS changes only if its cell holds a whole number; otherwise it keeps its
    // default.
    FillFromCells(current, CellReader(grid, grid ? grid->currentRow() : 0), practiceCourseFields(),
                  ColumnsOf(practiceCourseFields()));
    current.S49SatzID = current.S49SatzID.trimmed();
    return {current};
}

// --- by mode ----------------------------------------------------------------------

platform::Result<QVector<ReligionCheckRow>> LoadReligionCheckData(core::App& app, CheckRunMode mode,
                                                                  const OpenSurveyWindows& windows)
{
    // Every mode other than AllRecords reads the window. That branch returns a plain list, which
    // becomes a successful result, so only the table branch can report an error.
    if (mode == CheckRunMode::AllRecords)
        return LoadCheckDataSatz42(app);
    return LoadCheckDataSatz42FromForm(app, windows);
}

platform::Result<QVector<DeferralCheckRow>> LoadDeferralCheckData(core::App& app, CheckRunMode mode,
                                                                  const OpenSurveyWindows& windows)
{
    // An empty list is possible only from the table; the window branch always supplies one record,
    // even when the window is not open.
    if (mode == CheckRunMode::AllRecords)
        return LoadCheckDataSatz43(app);
    return LoadCheckDataSatz43FromForm(app, windows);
}

platform::Result<QVector<CareCheckRow>> LoadCareCheckData(core::App& app, CheckRunMode mode,
                                                          const OpenSurveyWindows& windows)
{
    // The two branches differ in content as well: only the table fills the S47S1 counts.
    if (mode == CheckRunMode::AllRecords)
        return LoadCheckDataSatz47(app);
    return LoadCheckDataSatz47FromForm(app, windows);
}

platform::Result<QVector<PracticeCourseCheckRow>> LoadPracticeCourseCheckData(core::App& app, CheckRunMode mode,
                                                                              const OpenSurveyWindows& windows)
{
    // The windows are not consulted when all records are checked, so unsaved entries on the screen
    // play no part in that run.
    if (mode == CheckRunMode::AllRecords)
        return LoadCheckDataSatz49(app);
    return LoadCheckDataSatz49FromForm(app, windows);
}

}  // namespace plausi::data

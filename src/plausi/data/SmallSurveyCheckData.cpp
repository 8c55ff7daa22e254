/*
 * Loads the records of four small surveys, either from the database or from what an open survey
 * window shows. The mode functions at the end choose the path: AllRecords runs a query, anything
 * else reads the window. Field tables tie column names to record members, so that electives and
 * migration rows are filled from a stored row and from a grid by the same list. The database path
 * may return no records, whereas the window path returns exactly one, which keeps its defaults
 * when the window is not loaded.
 */
#include "plausi/data/SmallSurveyCheckData.h"

#include "core/App.h"
#include "plausi/data/LoaderFrame.h"

namespace plausi::data {

using namespace detail;

namespace {

using E = ElectiveCheckRow;
using G = SupportGroupCheckRow;
using B = BoardingCheckRow;
using M = MigrationCheckRow;

// Each entry ties a column name to the member it fills. The list serves both the stored row and
// the window's grid, so a name has to exist under the same spelling in Satz72 and in the grid. It
// is built once, at the first call, and the returned reference stays valid.
const QList<RecordField<E>>& electiveFields()
{
    static const QList<RecordField<E>> fields = {
        Text("U72WPUAB", &E::U72WPUAB), Text("U72WPUF1", &E::U72WPUF1), Text("U72WPUF2", &E::U72WPUF2)};
    return fields;
}

// Only the columns for schools other than vocational colleges; the vocational members of the
// record are not touched by this list. X90BF is in neither group list, and the stored loader reads
// it separately.
const QList<RecordField<G>>& generalGroupFields()
{
    static const QList<RecordField<G>> fields = {
        Text("X90DFKGR", &G::X90DFKGR), Text("X90DFKTI", &G::X90DFKTI), Text("X90DFKTNZ", &G::X90DFKTNZ),
        Text("X90DFGGR", &G::X90DFGGR), Text("X90DFGTI", &G::X90DFGTI), Text("X90DFGTNZ", &G::X90DFGTNZ),
    };
    return fields;
}

// The first three measures have only a GR and a TI column; the six support groups after them also
// have a TNZ column. A column added here also needs an entry in vocationalGroupBoxes, or the
// window path leaves it empty.
const QList<RecordField<G>>& vocationalGroupFields()
{
    static const QList<RecordField<G>> fields = {
        Text("X90IFKGR", &G::X90IFKGR),   Text("X90IFKTI", &G::X90IFKTI),   Text("X90FFMGR", &G::X90FFMGR),
        Text("X90FFMTI", &G::X90FFMTI),   Text("X90FFFGR", &G::X90FFFGR),   Text("X90FFFTI", &G::X90FFFTI),
        Text("X90ADSGR", &G::X90ADSGR),   Text("X90ADSTI", &G::X90ADSTI),   Text("X90ADSTNZ", &G::X90ADSTNZ),
        Text("X90AAVGR", &G::X90AAVGR),   Text("X90AAVTI", &G::X90AAVTI),   Text("X90AAVTNZ", &G::X90AAVTNZ),
        Text("X90BGR", &G::X90BGR),       Text("X90BTI", &G::X90BTI),       Text("X90BTNZ", &G::X90BTNZ),
        Text("X90CGR", &G::X90CGR),       Text("X90CTI", &G::X90CTI),       Text("X90CTNZ", &G::X90CTNZ),
        Text("X90DGR", &G::X90DGR),       Text("X90DTI", &G::X90DTI),       Text("X90DTNZ", &G::X90DTNZ),
        Text("X90EGR", &G::X90EGR),       Text("X90ETI", &G::X90ETI),       Text("X90ETNZ", &G::X90ETNZ),
    };
    return fields;
}

// The text boxes Text1(item) of the support-group windows and the fields
// they fill.
struct BoxField {
    // The index within the control array Text1, passed on to textBox.
    int item;
    QString G::*field;
};

// The indexes run in blocks: 0 to 8 are the groups, 9 to 17 the participants and 21 to 26 the
// newly immigrated ones. A participant box is thus the group box plus 9 and a TNZ box the group
// box plus 18: X90ADSGR is 3, X90ADSTI 12 and X90ADSTNZ 21. Items 18 to 20 are left out because
// the first three measures have no TNZ field.
const QList<BoxField>& vocationalGroupBoxes()
{
    static const QList<BoxField> boxes = {
        {0, &G::X90IFKGR},   {1, &G::X90FFMGR},   {2, &G::X90FFFGR},   {3, &G::X90ADSGR},  {4, &G::X90AAVGR},
        {5, &G::X90BGR},     {6, &G::X90CGR},     {7, &G::X90DGR},     {8, &G::X90EGR},    {9, &G::X90IFKTI},
        {10, &G::X90FFMTI},  {11, &G::X90FFFTI},  {12, &G::X90ADSTI},  {13, &G::X90AAVTI}, {14, &G::X90BTI},
        {15, &G::X90CTI},    {16, &G::X90DTI},    {17, &G::X90ETI},    {21, &G::X90ADSTNZ}, {22, &G::X90AAVTNZ},
        {23, &G::X90BTNZ},   {24, &G::X90CTNZ},   {25, &G::X90DTNZ},   {26, &G::X90ETNZ},
    };
    return boxes;
}

// Here the two kinds of group alternate: even items belong to the X90DFK fields, odd ones to the
// X90DFG fields.
const QList<BoxField>& generalGroupBoxes()
{
    static const QList<BoxField> boxes = {
        {0, &G::X90DFKGR}, {1, &G::X90DFGGR},  {2, &G::X90DFKTI},
        {3, &G::X90DFGTI}, {4, &G::X90DFKTNZ}, {5, &G::X90DFGTNZ},
    };
    return boxes;
}

// The last argument is the text width. It has to agree with the Blanks defaults of
// BoardingCheckRow and with the widths in LoadCheckDataSatz97FromForm, since records are compared
// as text and a differently padded value would count as different.
const QList<RecordField<B>>& boardingFields()
{
    static const QList<RecordField<B>> fields = {
        Text("X97INT", &B::X97INT, 1),     Text("X97INTM", &B::X97INTM, 4), Text("X97INTMB", &B::X97INTMB, 4),
        Text("X97INTW", &B::X97INTW, 4),   Text("X97INTWB", &B::X97INTWB, 4), Text("X97INTN", &B::X97INTN, 4),
        Text("X97INTNB", &B::X97INTNB, 4),
    };
    return fields;
}

// Covers five of the record's ten members; the other counts stay 0 on both the stored and the
// window path.
const QList<RecordField<M>>& migrationFields()
{
    static const QList<RecordField<M>> fields = {
        Text("X98KLAKX", &M::X98KLAKX), Integer("X98PER", &M::X98PER), Integer("X98NDVS", &M::X98NDVS),
        Integer("X98ZG", &M::X98ZG),    Integer("X98SIE", &M::X98SIE),
    };
    return fields;
}

// A grid with rows of a loaded window, or null.
const SurveyGridReader* gridWithRows(const OpenSurveyWindows& windows, const QString& form)
{
    const SurveyGridReader* grid = GridOf(windows, form, QStringLiteral("Grid1"));
    // An open window with an empty grid is treated like a closed one, so callers ask for the
    // current row only when the grid has records.
    return grid && grid->recordCount() > 0 ? grid : nullptr;
}

}  // namespace

// --- electives ------------------------------------------------------------------

platform::Result<QVector<ElectiveCheckRow>> LoadCheckDataSatz72(core::App& app)
{
    // The scope is a named object so that it lasts until the function returns and spans the whole
    // read; an unnamed one would end on this line.
    LoaderScope scope(app, QStringLiteral("Lese Wahlpflichtunterricht ein"));
    QVector<E> rows;
    const platform::Status read = ForEachStoredRow(app, QStringLiteral("SELECT * FROM Satz72 WHERE zSNR = ?;"),
                                                   {app.school.CurrentSchoolNumber}, [&](const StoredRow& row) {
                                                       E e;
                                                       FillFromStored(e, row, electiveFields());
                                                       rows.append(e);
                                                   });
    return Loaded(read, std::move(rows));
}

QVector<ElectiveCheckRow> LoadCheckDataSatz72FromForm(core::App& app, const OpenSurveyWindows& windows)
{
    LoaderScope scope(app, QStringLiteral("Lese Wahlpflichtunterricht ein"));
    E current;
    // Only the row under the cursor is read, not the whole grid. The columns to fetch are derived
    // from the same field list that fills the record.
    if (const SurveyGridReader* grid = gridWithRows(windows, QStringLiteral("frmWahlpflicht")))
        FillFromCells(current, CellReader(grid, grid->currentRow()), electiveFields(), ColumnsOf(electiveFields()));
    return {current};
}

// --- German-language support groups ----------------------------------------------

platform::Result<QVector<SupportGroupCheckRow>> LoadCheckDataSatz90(core::App& app)
{
    LoaderScope scope(app, QStringLiteral("Lese Teilnehmer/ -innen an Deutschfördergruppen ein"));
    QVector<G> rows;
    const bool vocational = app.school.IsVocationalCollege;
    // At most one record results, as only the first stored row is used.
    const platform::Status read =
        ForFirstStoredRow(app, QStringLiteral("SELECT * FROM Satz90 WHERE zSNR = ?;"), {app.school.CurrentSchoolNumber},
                          [&](const StoredRow& row) {
                              G g;
                              // Just one of the two lists is applied, so the texts of the other
                              // school type stay empty.
                              FillFromStored(g, row, vocational ? vocationalGroupFields() : generalGroupFields());
                              g.X90BF = row.integer("X90BF");
                              rows.append(g);
                          });
    return Loaded(read, std::move(rows));
}

QVector<SupportGroupCheckRow> LoadCheckDataSatz90FromForm(core::App& app, const OpenSurveyWindows& windows)
{
    LoaderScope scope(app, QStringLiteral("Lese Teilnehmer/ -innen an Deutschfördergruppen ein"));
    G current;
    const bool vocational = app.school.IsVocationalCollege;
    // The vocational flag is tested first and wins over the Waldorf flag. Waldorf schools have a
    // window of their own but share the box layout of the general one.
    const QString form = vocational                    ? QStringLiteral("frmFördgrBK")
                         : app.school.IsWaldorfSchool ? QStringLiteral("frmFördgrFW")
                                                      : QStringLiteral("frmFördergruppen");
    if (const SurveyWindowReader* w = windows.window(form)) {
        for (const BoxField& box : vocational ? vocationalGroupBoxes() : generalGroupBoxes()) {
            // A box the window does not have leaves its field empty. The text is taken as shown,
            // without padding or conversion to a number.
            if (const auto text = w->textBox(QStringLiteral("Text1"), box.item))
                current.*box.field = *text;
        }
        if (const auto text = w->textBox(QStringLiteral("Text2"))) {
            // X90BF is the one number in the record, so the text has to be converted; if that
            // gives no value, it stays 0.
            if (const auto n = WholeNumberOrTruthOfText(*text))
                current.X90BF = *n;
        }
    }
    return {current};
}

// --- boarding places -------------------------------------------------------------

platform::Result<QVector<BoardingCheckRow>> LoadCheckDataSatz97(core::App& app)
{
    LoaderScope scope(app, QStringLiteral("Lese Internatsplätze ein"));
    QVector<B> rows;
    // Only a row marked active counts, unlike the other queries here, which have no such
    // condition. An inactive row alone gives an empty result.
    const platform::Status read =
        ForFirstStoredRow(app, QStringLiteral("SELECT * FROM Satz97 WHERE zsnr = ? And aktiv = TRUE;"),
                          {app.school.CurrentSchoolNumber}, [&](const StoredRow& row) {
                              B b;
                              FillFromStored(b, row, boardingFields());
                              rows.append(b);
                          });
    return Loaded(read, std::move(rows));
}

QVector<BoardingCheckRow> LoadCheckDataSatz97FromForm(core::App& app, const OpenSurveyWindows& windows)
{
    LoaderScope scope(app, QStringLiteral("Lese Internatsplätze ein"));
    B current;
    if (const SurveyWindowReader* w = windows.window(QStringLiteral("frmInternat"))) {
        // Brings each box text to the fixed width of its field: "12" at width 4 becomes "12"
        // followed by two blanks. A missing box leaves the blanks from the record's defaults, so
        // the field has its full width either way.
        const auto put = [&](QString B::*field, int width, const std::optional<QString>& text) {
            if (text)
                current.*field = FixedWidth(*text, width);
        };
        const QString boxes = QStringLiteral("Text1");
        put(&B::X97INT, 1, w->textBox(QStringLiteral("Text2")));
        // Items 0 to 2 hold the places for boys, girls and gender-neutral; the matching field
        // ending in B lies three items further on, so X97INTW is item 1 and X97INTWB item 4.
        put(&B::X97INTM, 4, w->textBox(boxes, 0));
        put(&B::X97INTMB, 4, w->textBox(boxes, 3));
        put(&B::X97INTW, 4, w->textBox(boxes, 1));
        put(&B::X97INTWB, 4, w->textBox(boxes, 4));
        put(&B::X97INTN, 4, w->textBox(boxes, 2));
        put(&B::X97INTNB, 4, w->textBox(boxes, 5));
    }
    return {current};
}

// --- migration history -----------------------------------------------------------

platform::Result<QVector<MigrationCheckRow>> LoadCheckDataSatz98(core::App& app)
{
    LoaderScope scope(app, QStringLiteral("Lese Daten für Zuwanderungsgeschichte ein"));
    QVector<M> rows;
    // The order by class key makes the sequence of the records independent of how the rows are
    // stored.
    const platform::Status read =
        ForEachStoredRow(app, QStringLiteral("SELECT * FROM Satz98 Where zsnr = ? Order By X98KLAKX;"),
                         {app.school.CurrentSchoolNumber}, [&](const StoredRow& row) {
                             M m;
                             FillFromStored(m, row, migrationFields());
                             rows.append(m);
                         });
    return Loaded(read, std::move(rows));
}

QVector<MigrationCheckRow> LoadCheckDataSatz98FromForm(core::App& app, const OpenSurveyWindows& windows)
{
    LoaderScope scope(app, QStringLiteral("Lese Daten für Zuwanderungsgeschichte ein"));
    M current;
    // Works like the electives: the current grid row goes through the same field list as a stored
    // row, here with whole numbers besides the class key.
    if (const SurveyGridReader* grid = gridWithRows(windows, QStringLiteral("frmMigration")))
        FillFromCells(current, CellReader(grid, grid->currentRow()), migrationFields(), ColumnsOf(migrationFields()));
    return {current};
}

// --- by mode ---------------------------------------------------------------------

platform::Result<QVector<ElectiveCheckRow>> LoadElectiveCheckData(core::App& app, CheckRunMode mode,
                                                                  const OpenSurveyWindows& windows)
{
    // Only the database path can report a failed read; the window loader returns a plain list,
    // which is wrapped as a successful result. An empty list likewise comes only from the
    // database.
    if (mode == CheckRunMode::AllRecords)
        return LoadCheckDataSatz72(app);
    return LoadCheckDataSatz72FromForm(app, windows);
}

platform::Result<QVector<SupportGroupCheckRow>> LoadSupportGroupCheckData(core::App& app, CheckRunMode mode,
                                                                          const OpenSurveyWindows& windows)
{
    // The two paths differ for a school without data: the query gives no record, while a closed
    // window gives one with empty texts and X90BF 0.
    if (mode == CheckRunMode::AllRecords)
        return LoadCheckDataSatz90(app);
    return LoadCheckDataSatz90FromForm(app, windows);
}

platform::Result<QVector<BoardingCheckRow>> LoadBoardingCheckData(core::App& app, CheckRunMode mode,
                                                                  const OpenSurveyWindows& windows)
{
    // From a closed window the caller gets one record of blanks, not an empty list.
    if (mode == CheckRunMode::AllRecords)
        return LoadCheckDataSatz97(app);
    return LoadCheckDataSatz97FromForm(app, windows);
}

platform::Result<QVector<MigrationCheckRow>> LoadMigrationCheckData(core::App& app, CheckRunMode mode,
                                                                    const OpenSurveyWindows& windows)
{
    // The query returns the rows of the whole school, the window only the class under the cursor.
    if (mode == CheckRunMode::AllRecords)
        return LoadCheckDataSatz98(app);
    return LoadCheckDataSatz98FromForm(app, windows);
}

}  // namespace plausi::data

/*
 * Supplies the lesson check with teaching lines and with the teacher, qualification and class rows
 * it is compared against. Lines come either from the whole table of the school or from the cursor
 * row of the teaching window, which is then completed with stored lines of the same unit: the main
 * line for a follow line, the follow lines for a main line. Both routes map columns through one
 * field table, while the row id is handled apart from it. Each loader hands a failed query to its
 * caller as a failure.
 */
#include "plausi/data/LessonCheckData.h"

#include "core/App.h"
#include "platform/db/JetFunctions.h"
#include "plausi/data/LoaderFrame.h"


namespace plausi::data {

using namespace detail;

namespace {

using L = LessonCheckRow;

// Every field but Klasse and U71SatzID, by the column it holds.
const QList<RecordField<L>>& lessonFields()
{
    // A column added here must also go into the column list of LoadCheckDataSatz71, which names
    // its columns instead of using *. U71FREMD is the one truth value among them.
    static const QList<RecordField<L>> fields = {
        Text("U71UENR", &L::U71UENR), Text("U71ZM", &L::U71ZM),     Text("U71XYKL", &L::U71XYKL),
        Truth("U71FREMD", &L::U71FREMD), Text("U71JG", &L::U71JG),  Text("U71P", &L::U71P),
        Text("U71TK", &L::U71TK),     Text("U71BG", &L::U71BG),     Text("U71AG", &L::U71AG),
        Integer("U71WST", &L::U71WST), Text("U71FACH", &L::U71FACH), Text("U71LEHK", &L::U71LEHK),
        Integer("U71S", &L::U71S),    Integer("U71SW", &L::U71SW),  Text("U71BU", &L::U71BU),
        Text("U71KOPN", &L::U71KOPN),
    };
    return fields;
}

// Runs a statement and turns each row into a line. The statement must select U71SatzID besides the
// columns of lessonFields, as the id is fetched separately and trimmed.
platform::Result<QVector<L>> readLines(core::App& app, const QString& statement, const QVariantList& params)
{
    QVector<L> rows;
    // One object serves all rows of this query; it must not be shared between statements, whose
    // columns can stand at other positions.
    StoredFields<L> fields(lessonFields());
    int idAt = -1;
    const platform::Status read = ForEachStoredRow(app, statement, params, [&](const StoredRow& row) {
        // Every call appends a line, so the list is empty for the first row only and the id column
        // is looked up once per query.
        if (rows.isEmpty())
            idAt = row.indexOf("U71SatzID");
        L l;
        fields.fill(l, row);
        l.U71SatzID = row.textAt(idAt).trimmed();
        rows.append(std::move(l));
    });
    return Loaded(read, std::move(rows));
}

// A form name and the columns to read from its grid. U71SatzID is listed for every school kind
// though lessonFields does not know it; readCells treats it first.
struct LessonWindow {
    QString form;
    QStringList columns;
};

// The teaching window of the school kind and the columns read from it.
std::optional<LessonWindow> lessonWindow(const core::SchoolContext& school)
{
    if (school.IsGeneralSchool || school.IsSpecialNeedsSchool)
        return LessonWindow{QStringLiteral("frmUVD223"),
                            ColumnNames({"U71ZM", "U71UENR", "U71KOPN", "U71FREMD", "U71JG", "U71P", "U71BG", "U71AG",
                                         "U71WST", "U71FACH", "U71LEHK", "U71S", "U71SW", "U71BU", "U71SatzID"})};
    // Vocational colleges name the class by U71XYKL and U71TK, so grade, letter and U71FREMD are
    // not read and keep their defaults.
    if (school.IsVocationalCollege)
        return LessonWindow{QStringLiteral("frmUVD223BK"),
                            ColumnNames({"U71ZM", "U71UENR", "U71KOPN", "U71XYKL", "U71TK", "U71AG", "U71WST",
                                         "U71FACH", "U71LEHK", "U71S", "U71BU", "U71SatzID"})};
    if (school.IsAdultEducationCollege)
        return LessonWindow{QStringLiteral("frmUVD223WB"),
                            ColumnNames({"U71ZM", "U71UENR", "U71KOPN", "U71FREMD", "U71JG", "U71P", "U71AG", "U71WST",
                                         "U71FACH", "U71LEHK", "U71S", "U71SatzID"})};
    // The Waldorf window lists no teacher and no weekly hours column (U71LEHK, U71WST); those
    // fields stay as the record was created.
    if (school.IsWaldorfSchool)
        return LessonWindow{QStringLiteral("frmUVD223FW"), ColumnNames({"U71ZM", "U71UENR", "U71JG", "U71TK", "U71AG",
                                                                        "U71FACH", "U71S", "U71SW", "U71SatzID"})};
    return std::nullopt;
}

// Fills the line from the cells of one grid row, column by column; a field whose column is not
// listed is left alone.
void readCells(L& line, const CellReader& cells, const QStringList& columns)
{
    for (const QString& column : columns) {
        if (column.compare(u"U71SatzID", Qt::CaseInsensitive) == 0) {
            // Read as a number, kept as its decimal text.
            if (const auto text = cells.text(column)) {
                // The cast cuts off a fraction, so 17.9 would give "17". Text that is no number
                // leaves the id as it was.
                if (const auto id = platform::db::toNumber(QVariant(*text)))
                    line.U71SatzID = QString::number(static_cast<qint64>(*id));
            }
            // Without this the lookup below would find no field for the id and the assertion would
            // fail.
            continue;
        }
        const RecordField<L>* f = FindField(lessonFields(), column);
        Q_ASSERT(f);
        // The cell text is passed on as an optional, so FillFromText can tell a missing value from
        // an empty one.
        if (f)
            FillFromText(line, cells.text(column), *f);
    }
}

}  // namespace

// Loads every teaching line of the school with its row id. U71UEFZ is used for sorting alone and
// is not kept in the record.
platform::Result<QVector<LessonCheckRow>> LoadCheckDataSatz71(core::App& app)
{
    LoaderScope scope(app, QStringLiteral("Lese Unterrichtsdaten ein"));
    // The columns a line holds for the checks, not every column of the
    // table. The lines come by unit number and position in the unit, as the
    // database orders texts (Null first), lines of equal unit and position
    // in the order they were stored: the order of the school's index, which
    // hands them over without a sort.
    return readLines(app,
                     QStringLiteral("SELECT U71UENR, U71ZM, U71XYKL, U71FREMD, U71JG, U71P, U71TK, U71BG, U71AG, U71WST, "
                                    "U71FACH, U71LEHK, U71S, U71SW, U71BU, U71KOPN, U71SatzID FROM Satz71 "
                                    "WHERE zsnr = ? Order By U71UENR, U71UEFZ, U71SatzID;"),
                     {app.school.CurrentSchoolNumber});
}

// The cursor line is always record 1, even if it stays at its defaults, and the stored lines
// follow it. With the cursor on an 'F' line of unit 12 the result is that line and the unit's 'H'
// line; on the 'H' line it is that line and all 'F' and 'T' lines of unit 12.
platform::Result<QVector<LessonCheckRow>> LoadCheckDataSatz71FromForm(core::App& app, const OpenSurveyWindows& windows)
{
    LoaderScope scope(app, QStringLiteral("Lese UVD-Daten ein"));
    L current;
    if (const std::optional<LessonWindow> w = lessonWindow(app.school)) {
        const SurveyGridReader* grid = GridOf(windows, w->form, QStringLiteral("Grid1"));
        // A grid with no records has no cursor row to read, so the line keeps its defaults.
        if (!grid || grid->recordCount() != 0)
            readCells(current, CellReader(grid, grid ? grid->currentRow() : 0), w->columns);
    }
    QVector<L> rows{current};
    // Waldorf schools are checked on the cursor line alone, without a query for related lines.
    if (app.school.IsWaldorfSchool)
        return rows;
    // Anything but 'H' counts as a follow line, an empty mark included. The unit number comes from
    // the window, the lines found by it from the table.
    auto others = current.U71ZM != u"H" ? LoadCheckDataLessonMainLine(app, current.U71UENR)
                                        : LoadCheckDataLessonFollowLines(app, current.U71UENR);
    // A failed query discards the cursor line too; the caller gets the error and no partial
    // result.
    if (!others.ok())
        return others.error();
    rows += others.value();
    return rows;
}

// Gives at most one line, and an empty list when the unit has no stored main line. The row id is
// not filled, since lessonFields leaves it out and this loader does not go through readLines.
platform::Result<QVector<LessonCheckRow>> LoadCheckDataLessonMainLine(core::App& app, const QString& unitNumber)
{
    ShowLoaderStatus(app, QStringLiteral("Lese Unterrichtsdaten (Hauptzeile) ein"));
    QVector<L> rows;
    const platform::Status read =
        ForFirstStoredRow(app, QStringLiteral("SELECT * FROM Satz71  Where zsnr = ? And U71ZM = 'H' And U71UENR = ?;"),
                          {app.school.CurrentSchoolNumber, unitNumber}, [&](const StoredRow& row) {
                              L main;
                              FillFromStored(main, row, lessonFields());
                              main.U71FREMD = 0;  // not taken from a main line
                              rows.append(main);
                          });
    return Loaded(read, std::move(rows));
}

// Gives the 'F' lines before the 'T' lines. The unit number is the same in all of them, so the
// mark alone sorts, and the order within one mark is left to the database. Unlike the main line,
// these carry their row ids.
platform::Result<QVector<LessonCheckRow>> LoadCheckDataLessonFollowLines(core::App& app, const QString& unitNumber)
{
    ShowLoaderStatus(app, QStringLiteral("Lese Unterrichtsdaten (Folgezeilen) ein"));
    return readLines(app,
                     QStringLiteral("SELECT * FROM Satz71  Where zsnr = ? And (U71ZM = 'F' Or U71ZM = 'T') "
                                    "And U71UENR = ? Order By U71UENR, U71ZM;"),
                     {app.school.CurrentSchoolNumber, unitNumber});
}

platform::Result<QVector<LessonCheckRow>> LoadLessonCheckData(core::App& app, CheckRunMode mode,
                                                              const OpenSurveyWindows& windows)
{
    // Only AllRecords reads the table; any other mode reads the cursor line and its unit.
    if (mode == CheckRunMode::AllRecords)
        return LoadCheckDataSatz71(app);
    return LoadCheckDataSatz71FromForm(app, windows);
}

// One entry per stored row, in database order and without merging repeated teacher codes. No
// status text is shown here.
platform::Result<QVector<TeacherStatusRow>> LoadTeacherStatus(core::App& app)
{
    QVector<TeacherStatusRow> rows;
    const platform::Status read =
        ForEachStoredRow(app, QStringLiteral("SELECT L61LEHK, L61AND FROM Satz61 Where zSNR = ?;"),
                         {app.school.CurrentSchoolNumber}, [&](const StoredRow& row) {
                             rows.append({row.text("L61LEHK"), row.text("L61AND")});
                         });
    return Loaded(read, std::move(rows));
}

// Qualifications are kept as one row per code and entry, so a teacher with three stored rows
// appears three times.
platform::Result<QVector<TeacherQualificationRow>> LoadTeacherQualifications(core::App& app)
{
    QVector<TeacherQualificationRow> rows;
    const platform::Status read =
        ForEachStoredRow(app, QStringLiteral("SELECT L64LEHK, L64LB FROM Satz64 Where zSNR = ?;"),
                         {app.school.CurrentSchoolNumber}, [&](const StoredRow& row) {
                             rows.append({row.text("L64LEHK"), row.text("L64LB")});
                         });
    return Loaded(read, std::move(rows));
}

platform::Result<QVector<LessonClassRow>> LoadClassRows(core::App& app)
{
    using C = LessonClassRow;
    // The list and the SELECT below name the same columns and must be changed together. K81SBH is
    // held as text here, whereas ClassCheckRow keeps it as a number.
    static const QList<RecordField<C>> fields = {
        Text("K81JG", &C::K81JG),     Text("K81P", &C::K81P),       Text("K81XYKL", &C::K81XYKL),
        Text("K81SGL", &C::K81SGL),   Text("K81KART", &C::K81KART), Text("K81OF", &C::K81OF),
        Text("K81JGT", &C::K81JGT),   Text("K81TK", &C::K81TK),     Text("K81FSP", &C::K81FSP),
        Text("K81FSP2", &C::K81FSP2), Text("K81SBH", &C::K81SBH),   Integer("K81S", &C::K81S),
        Integer("K81SW", &C::K81SW),
    };
    QVector<C> rows;
    const platform::Status read =
        ForEachStoredRow(app,
                         QStringLiteral("SELECT K81JG, K81P, K81XYKL, K81SGL, K81KART, K81OF, K81JGT, K81TK, K81FSP, "
                                        "K81FSP2, K81SBH, K81S, K81SW FROM Satz81 Where zSNR = ?;"),
                         {app.school.CurrentSchoolNumber}, [&](const StoredRow& row) {
                             C c;
                             FillFromStored(c, row, fields);
                             rows.append(c);
                         });
    return Loaded(read, std::move(rows));
}

platform::Result<QStringList> LoadTeamTeachingRows(core::App& app, const QString& unitNumber, const QString& rowId)
{
    ShowLoaderStatus(app, QStringLiteral("Lese Unterrichtsdaten (Folgezeilen) ein"));
    QStringList teachers;
    // The row id is compared by its number; a row without one excludes nothing.
    const auto id = platform::db::toNumber(QVariant(rowId));
    // The id is bound as a number, or as -1 when rowId holds none, so the same statement serves
    // both cases.
    const platform::Status read = ForEachStoredRow(
        app,
        QStringLiteral("SELECT * FROM Satz71  Where zSNR = ? And U71ZM = 'T' And U71UENR = ? And "
                       "U71SatzID <> ?;"),
        {app.school.CurrentSchoolNumber, unitNumber, id ? QVariant(static_cast<qint64>(*id)) : QVariant(-1)},
        [&](const StoredRow& row) { teachers.append(row.text("U71LEHK")); });
    return Loaded(read, std::move(teachers));
}

}  // namespace plausi::data

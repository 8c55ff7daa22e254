/*
 * Turns stored or on-screen leaver rows into check records along two paths that share one table of
 * column names and member pointers. The table path runs one query for the logged-in school and
 * appends a record per row; the window path picks a form and its columns by school kind and reads
 * the cells of the cursor row one by one. Both write the two truth values as the texts "-1" and
 * "0", so a record compares equal whichever path filled those fields. The mode of the check run
 * selects the path.
 */
#include "plausi/data/LeaverCheckData.h"

#include "core/App.h"
#include "plausi/data/LoaderFrame.h"

namespace plausi::data {

using namespace detail;

namespace {

using V = LeaverCheckRow;

// The texts and counts, by the columns they hold (the two truth texts and
// the adult-education counts apart).
const QList<RecordField<V>>& leaverFields()
{
    // Built on the first call and kept for the whole program, so the pointers FindField returns
    // into it stay valid.
    static const QList<RecordField<V>> fields = {
        Text("V51SatzID", &V::V51SatzID), Text("V51SGL", &V::V51SGL),   Text("V51FKNEU", &V::V51FKNEU),
        Text("V51FSP", &V::V51FSP),       Text("V51FSP2", &V::V51FSP2), Text("V51JG", &V::V51JG),
        Text("V51SFZ", &V::V51SFZ),       Text("V51MEMO", &V::V51MEMO), Text("V51BEST", &V::V51BEST),
        Integer("V5193", &V::V5193),      Integer("V5193W", &V::V5193W), Integer("V5194", &V::V5194),
        Integer("V5194W", &V::V5194W),    Integer("V5195", &V::V5195),  Integer("V5195W", &V::V5195W),
        Integer("V5196", &V::V5196),      Integer("V5196W", &V::V5196W), Integer("V5191", &V::V5191),
        Integer("V5191W", &V::V5191W),    Integer("V5192", &V::V5192),  Integer("V5192W", &V::V5192W),
    };
    return fields;
}

// The further fields the windows show.
const QList<RecordField<V>>& windowOnlyFields()
{
    // V51SBH and V51VORGABE stand here because the table loader must not copy their raw column
    // values: it writes them itself through truthText. V5192AS and V5192ASW are filled from a
    // window only and keep 0 in records read from the table.
    static const QList<RecordField<V>> fields = {
        Integer("V5192AS", &V::V5192AS), Integer("V5192ASW", &V::V5192ASW),
        Text("V51SBH", &V::V51SBH), Text("V51VORGABE", &V::V51Vorgabe),
    };
    return fields;
}

// The one place that spells a truth value for these records; both loaders go through it so that
// the texts match exactly.
QString truthText(bool yes)
{
    return yes ? QStringLiteral("-1") : QStringLiteral("0");
}

struct LeaverWindow {
    QString form;
    QStringList columns;
};

// Picks form and columns by the first school flag that holds, so the order of the tests decides
// should several be set. A field whose column a window does not list keeps its default: the
// adult-education window, for one, gives no V51SBH and no V5193 to V5196. Every name listed must
// occur in leaverFields or windowOnlyFields.
std::optional<LeaverWindow> leaverWindow(const core::SchoolContext& school)
{
    if (school.IsGeneralSchool || school.IsSpecialNeedsSchool || school.IsWaldorfSchool)
        return LeaverWindow{
            QStringLiteral("frmSCD012A"),
            ColumnNames({"V51SatzID", "V51JG", "V51SGL", "V51FKNEU",   "V51FSP",  "V51FSP2", "V51SBH", "V5193",
                         "V5193W",    "V5194", "V5194W", "V5195",      "V5195W",  "V5196",   "V5196W", "V5191",
                         "V5191W",    "V5192", "V5192W", "V51VORGABE", "V51MEMO", "V51BEST"})};
    if (school.IsVocationalCollege)
        return LeaverWindow{
            QStringLiteral("frmSCD012BK"),
            ColumnNames({"V51SatzID", "V51SGL", "V51JG",  "V51FKNEU",   "V51FSP",  "V51FSP2", "V51SBH", "V5193",
                         "V5193W",    "V5194",  "V5194W", "V5195",      "V5195W",  "V5196",   "V5196W", "V5191",
                         "V5191W",    "V5192",  "V5192W", "V51VORGABE", "V51MEMO", "V51BEST"})};
    if (school.IsAdultEducationCollege)
        return LeaverWindow{QStringLiteral("frmSCD012WB"),
                            ColumnNames({"V51SatzID", "V51SGL", "V51JG", "V51SFZ", "V51FKNEU", "V5191", "V5191W",
                                         "V5192", "V5192W", "V5192AS", "V5192ASW", "V51VORGABE", "V51MEMO"})};
    return std::nullopt;
}

}  // namespace

platform::Result<QVector<LeaverCheckRow>> LoadCheckDataSatz51(core::App& app)
{
    LoaderScope scope(app, QStringLiteral("Lese SCD012-Daten ein"));
    QVector<V> rows;
    const platform::Status read = ForEachStoredRow(app, QStringLiteral("SELECT * FROM Satz51 Where zsnr = ?;"),
                                                   {app.school.CurrentSchoolNumber}, [&](const StoredRow& row) {
                                                       V v;
                                                       FillFromStored(v, row, leaverFields());
                                                       // Any nonzero truth value becomes "-1", so the text
                                                       // does not depend on how the database stores yes.
                                                       v.V51SBH = truthText(row.truth("V51SBH") != 0);
                                                       v.V51Vorgabe = truthText(row.truth("V51VORGABE") != 0);
                                                       rows.append(v);
                                                   });
    // The status goes along with the rows, so a failed read can be told from a school that has
    // none.
    return Loaded(read, std::move(rows));
}

QVector<LeaverCheckRow> LoadCheckDataSatz51FromForm(core::App& app, const OpenSurveyWindows& windows)
{
    LoaderScope scope(app, QStringLiteral("Lese SCD012-Daten ein"));
    V current;
    const std::optional<LeaverWindow> w = leaverWindow(app.school);
    // A school kind without a leavers window still gives one record, with every field at its
    // default, and not an empty list.
    if (!w)
        return {current};
    const SurveyGridReader* grid = GridOf(windows, w->form, QStringLiteral("Grid1"));
    // The cursor row is asked for only when there is a grid; otherwise the reader gets the null
    // grid and row 0.
    const CellReader cells(grid, grid ? grid->currentRow() : 0);
    for (const QString& column : w->columns) {
        const RecordField<V>* f = FindField(leaverFields(), column);
        // The shared table is searched first, the window's own fields second; no column stands in
        // both.
        if (!f)
            f = FindField(windowOnlyFields(), column);
        Q_ASSERT(f);
        // Q_ASSERT vanishes in release builds, so an unknown column is skipped here instead of
        // being dereferenced.
        if (!f)
            continue;
        const std::optional<QString> text = cells.text(column);
        if (f->kind == FieldKind::Integer) {
            // The number the text starts with; a grid without the column
            // leaves the count as it was.
            if (text)
                current.*f->integer = LeadingWholeNumber(*text);
        } else if (f->text == &V::V51SBH || f->text == &V::V51Vorgabe) {
            // An empty cell (a track whose flag was never set) is false, as
            // the stored row's Null is to the table loader and to the key the
            // error window looks its findings up by: read as true, "Satz
            // prüfen" stored them under a key no window asks for.
            const bool empty = text && text->trimmed().isEmpty();
            // Three cases: a blank cell gives "0", a cell with text follows TruthOfText, and a
            // column without any text value (nullopt) gives "-1".
            current.*f->text = truthText(!empty && (!text || TruthOfText(*text) != 0));
        } else if (text) {
            current.*f->text = *text;
        }
    }
    return {current};
}

platform::Result<QVector<LeaverCheckRow>> LoadLeaverCheckData(core::App& app, CheckRunMode mode,
                                                              const OpenSurveyWindows& windows)
{
    // Any mode other than AllRecords reads the window; the windows are not touched when the table
    // is read.
    if (mode == CheckRunMode::AllRecords)
        return LoadCheckDataSatz51(app);
    return LoadCheckDataSatz51FromForm(app, windows);
}

}  // namespace plausi::data

#include "plausi/data/TeacherCheckData.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "plausi/data/LoaderFrame.h"

namespace plausi::data {

using namespace detail;

namespace {

using T = TeacherCheckRow;

// The fields read from the window's grid and from the stored row alike.
const QList<RecordField<T>>& personFields()
{
    static const QList<RecordField<T>> fields = {
        Text("L61LEHK", &T::L61LEHK), Text("L61LNAM", &T::L61LNAM), Text("L61TT", &T::L61TT),
        Text("L61MM", &T::L61MM),     Text("L61JJ", &T::L61JJ),     Text("L61MW", &T::L61MW),
        Text("L61SERN", &T::L61SERN), Text("L61NAT", &T::L61NAT),   Text("L61RV", &T::L61RV),
        Text("L61BA", &T::L61BA),     Text("L61AND", &T::L61AND),   Text("L61VNAM", &T::L61VNAM),
    };
    return fields;
}

}  // namespace

QVector<TeacherCheckRow> LoadCheckDataSatz61(core::App& app)
{
    LoaderScope scope(app, QStringLiteral("Lese Lehrerdaten ein"));
    QVector<T> rows;
    const auto hours = [](const StoredRow& row, const char* column) {
        return row.isNull(column) ? QStringLiteral("0") : row.text(column);
    };
    (void)ForEachStoredRow(app, QStringLiteral("SELECT * FROM Satz61 WHERE zsnr = ? ORDER BY L61LEHK;"),
                           {app.school.CurrentSchoolNumber}, [&](const StoredRow& row) {
                               T t;
                               FillFromStored(t, row, personFields());
                               t.L61PS = hours(row, "L61PS");
                               t.L61EUNT = hours(row, "L61EUNT");
                               t.L61EUVD = hours(row, "L61EUVD");
                               rows.append(t);
                           });
    return rows;
}

QVector<TeacherCheckRow> LoadCheckDataSatz61FromForm(core::App& app, const OpenSurveyWindows& windows)
{
    LoaderScope scope(app, QStringLiteral("Lese Lehrerdaten ein"));
    T current;
    const SurveyGridReader* grid = GridOf(windows, QStringLiteral("frmLID123"), QStringLiteral("Grid1"));
    const CellReader cells(grid, grid ? grid->currentRow() : 0);
    for (const RecordField<T>& f : personFields())
        FillFromText(current, cells.text(QLatin1StringView(f.column)), f);

    // The hours are the stored ones (the recomputation before the run wrote
    // them), not what the grid shows: one query for the three.
    if (platform::db::Database* db = app.db.SurveyDb.get()) {
        auto rs = db->openRecordset(
            QStringLiteral("SELECT L61PS, L61EUNT, L61EUVD FROM Satz61 WHERE zSNR = ? And L61LEHK = ?"),
            {app.school.CurrentSchoolNumber, current.L61LEHK});
        if (rs.ok() && !rs.value()->eof()) {
            const StoredRow row(*rs.value());
            current.L61PS = row.text("L61PS");
            current.L61EUNT = row.text("L61EUNT");
            current.L61EUVD = row.text("L61EUVD");
        }
    }
    return {current};
}

QVector<TeacherCheckRow> LoadTeacherCheckData(core::App& app, CheckRunMode mode, const OpenSurveyWindows& windows)
{
    return mode == CheckRunMode::AllRecords ? LoadCheckDataSatz61(app) : LoadCheckDataSatz61FromForm(app, windows);
}

}  // namespace plausi::data

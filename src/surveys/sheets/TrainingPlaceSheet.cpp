/*
 * Looks up and checks typed places, adds up the sheet's footer counts, clears out empty count rows
 * and decides which toolbar buttons are enabled. Places are searched in the key tables, first in
 * zlt_plz_ort and then in Bundesländer, while counts are summed and deleted in SurveyDb. The
 * footer sums share sumOf, which hands back an Error for a closed database or a failed read, so a
 * caller can tell a failure from a sum of 0. The toolbar state is worked out from its arguments
 * alone.
 */
#include "surveys/sheets/TrainingPlaceSheet.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "plausi/DomainQuestions.h"
#include "surveys/common/SurveyTexts.h"
#include "surveys/sheets/SheetWindowRules.h"

namespace surveys::sheets {

namespace {

// Only the place is user input and goes in as a bound value; expression and table are literals of
// the callers. The callers take an empty result as "not found".
QString lookUp(core::App& app, plausi::DomainQuestions& domain, const QString& expression, const QString& table,
               const QString& place)
{
    return domain.lookup(app, app.db.KeyTablesDb.get(), expression, table, QStringLiteral("Ort = ?"), {place});
}

// The columns of the statement's one row added up; Null counts 0.
platform::Result<qint64> sumOf(core::App& app, const QString& statement, const QVariantList& params)
{
    platform::db::Database* db = app.db.SurveyDb.get();
    if (!db)
        return platform::Error{3420, QStringLiteral("KVQPC.MDB ist nicht geöffnet.")};
    auto rs = db->openRecordset(statement, params);
    if (!rs.ok())
        return rs.error();
    qint64 sum = 0;
    if (rs.value()->eof())
        return sum;
    // Adding up the columns lets one statement deliver several sums: TrainingCountSum selects two,
    // so 7 and 5 give 12, while the other callers select one.
    for (int i = 0; i < rs.value()->fieldCount(); ++i)
        sum += rs.value()->value(i).toLongLong();
    return sum;
}

}  // namespace

platform::Status DeleteEmptyTrainingCountRows(core::App& app)
{
    platform::db::Database* db = app.db.SurveyDb.get();
    if (!db)
        return platform::Error{3420, QStringLiteral("KVQPC.MDB ist nicht geöffnet.")};
    // In SQL a comparison with Null is not true, so a row with one count 0 and the other empty
    // fails the condition and is kept. The condition on zSNR keeps the rows of other schools.
    auto done = db->execute(QStringLiteral("Delete * From Satz85 WHERE zSNR = ? and K85BET = 0 and K85TR = 0;"),
                            {app.school.CurrentSchoolNumber});
    return done.ok() ? platform::Status() : platform::Status(done.error());
}

QString TrainingPlaceMunicipalityKey(core::App& app, const QString& place)
{
    plausi::DomainQuestions domain;
    const QString keyA = lookUp(app, domain, QStringLiteral("REGSCHL"), QStringLiteral("zlt_plz_ort"), place);
    // A key of blanks counts as empty and leads on to Bundesländer, but a key that is found is
    // returned with its blanks.
    if (!keyA.trimmed().isEmpty())
        return keyA;
    return lookUp(app, domain, QStringLiteral("REGSCHL"), QStringLiteral("Bundesländer"), place);
}

std::optional<platform::ui::Message> ValidateTrainingPlaceCell(core::App& app, const QString& column,
                                                               const QString& text)
{
    // A count the column cannot hold is refused at its cell, as on the other
    // sheets; found only when the row is stored, it could not be left.
    if (column.compare(u"X96S", Qt::CaseInsensitive) == 0)
        return IsPupilCount(text) ? std::nullopt : std::optional(PupilCountRefused());
    if (column.compare(u"X96AO", Qt::CaseInsensitive) != 0)
        return std::nullopt;
    plausi::DomainQuestions domain;
    // The second table is asked only when the first does not know the place. Finding it in either
    // one is enough.
    if (!lookUp(app, domain, QStringLiteral("Ort"), QStringLiteral("zlt_plz_ort"), text).isEmpty()
        || !lookUp(app, domain, QStringLiteral("Ort"), QStringLiteral("Bundesländer"), text).isEmpty())
        return std::nullopt;
    return common::EntryListMessage(QStringLiteral("Falscher Ort."), app.LineBreak);
}

QString TrainingPlaceListSql()
{
    // Union drops duplicate rows, so a place with the same Sortierung in both tables is offered
    // once.
    return QStringLiteral("Select Distinct Ort, Sortierung From zlt_plz_ort Order By Sortierung, Ort Union Select Ort, "
                          "Sortierung From Bundesländer Order By Sortierung, Ort");
}

platform::Result<qint64> SchoolPupilSum(core::App& app)
{
    return sumOf(app, QStringLiteral("SELECT SUM(K81S) FROM Satz81 WHERE zSNR = ? "), {app.school.CurrentSchoolNumber});
}

platform::Result<qint64> TrainingPlacePupilSum(core::App& app, const QVariant& classId)
{
    // Returns before the database is touched, so a missing class gives 0 even while the database
    // is closed.
    if (!classId.isValid() || classId.isNull())
        return qint64(0);
    return sumOf(app, QStringLiteral("SELECT SUM(X96S) FROM Satz96 WHERE X96Satz81ID = ?"), {classId});
}

platform::Result<qint64> TrainingCountSum(core::App& app, const QVariant& classId)
{
    if (!classId.isValid() || classId.isNull())
        return qint64(0);
    return sumOf(app, QStringLiteral("SELECT SUM(K85BET), SUM(K85TR) FROM Satz85 WHERE K85Satz81ID = ?"), {classId});
}

TrainingToolbarState TrainingToolbarStateFor(int placeRows, bool countRow, bool placeRowBegun, bool countRowBegun)
{
    // With two place rows, no count row and a new place row begun, both place buttons are enabled
    // and both count buttons disabled: countInsert waits until the place row is no longer begun. A
    // begun count row blocks placeInsert in the same way, but a begun place row does not block
    // placeInsert itself.
    TrainingToolbarState s;
    s.placeDelete = placeRows > 0;
    s.placeInsert = !countRowBegun;
    s.countDelete = countRow;
    s.countInsert = !countRow && !placeRowBegun;
    return s;
}

}  // namespace surveys::sheets

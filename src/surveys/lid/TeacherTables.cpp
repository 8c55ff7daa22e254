/*
 * Keeps the layout of the detail tables Satz62 to Satz68 as data, builds the teacher window's list
 * statements from it and works out new teacher ids. ChildListStatement takes its table and column
 * names from a TeacherChildTable entry, and CopyTeacher walks the same entries after asking
 * ChildTableOffered about each. The statements carry placeholders for the caller to bind, the
 * school number first. NextTeacherId only reads the highest id and reserves nothing, so
 * RenumberTeacherRecords calls it inside the transaction that writes the ids.
 */
#include "surveys/lid/TeacherTables.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"

namespace surveys::lid {

const QVector<TeacherChildTable>& TeacherChildTables()
{
    // Built at the first call and unchanged until the program ends, so pointers to its entries
    // stay valid. The initialisers follow the member order of TeacherChildTable; many neighbours
    // are strings, so two swapped ones would still compile.
    static const QVector<TeacherChildTable> tables = {
        {62, QStringLiteral("Satz62"), QStringLiteral("Grid2"), QStringLiteral("roCoolbar2"),
         QStringLiteral("L62Satz61ID"), QStringLiteral("L62LEHK"), {QStringLiteral("L62LA")}, QStringLiteral("L62LA"),
         {}, ChildScope::NotWaldorf, QStringLiteral("Lehramtsdaten löschen"), 123000041},
        {63, QStringLiteral("Satz63"), QStringLiteral("Grid3"), QStringLiteral("roCoolbar3"),
         QStringLiteral("L63Satz61ID"), QStringLiteral("L63LEHK"), {QStringLiteral("L63FR"), QStringLiteral("L63FRQ")},
         QStringLiteral("L63FR"), {}, ChildScope::NotWaldorf, QStringLiteral("Fachrichtungsdaten löschen"), 123004201},
        {64, QStringLiteral("Satz64"), QStringLiteral("Grid4"), QStringLiteral("roCoolbar4"),
         QStringLiteral("L64Satz61ID"), QStringLiteral("L64LEHK"), {QStringLiteral("L64LB"), QStringLiteral("L64LBQ")},
         QStringLiteral("L64LB"), {}, ChildScope::NotWaldorf, QStringLiteral("Aus-/Fortbildungsfachdaten löschen"),
         123004401},
        {65, QStringLiteral("Satz65"), QStringLiteral("Grid5"), QStringLiteral("roCoolbar5"),
         QStringLiteral("L65Satz61ID"), QStringLiteral("L65LEHK"), {QStringLiteral("L65ES"), QStringLiteral("L65EG")},
         QStringLiteral("L65EG"), QStringLiteral("L65ES"), ChildScope::All,
         QStringLiteral("Daten für nichtunterr. Tätigkeiten löschen"), 123005201},
        {66, QStringLiteral("Satz66"), QStringLiteral("Grid6"), QStringLiteral("roCoolbar6"),
         QStringLiteral("L66Satz61ID"), QStringLiteral("L66LEHK"), {QStringLiteral("L66VSTD"), QStringLiteral("L66VG")},
         QStringLiteral("L66VG"), QStringLiteral("L66VSTD"), ChildScope::All,
         QStringLiteral("Mehrleistungsdaten löschen"), 123006301},
        {67, QStringLiteral("Satz67"), QStringLiteral("Grid7"), QStringLiteral("roCoolbar7"),
         QStringLiteral("L67Satz61ID"), QStringLiteral("L67LEHK"), {QStringLiteral("L67WSTD"), QStringLiteral("L67WG")},
         QStringLiteral("L67WG"), QStringLiteral("L67WSTD"), ChildScope::All,
         QStringLiteral("Minderleistungsdaten löschen"), 123006401},
        {68, QStringLiteral("Satz68"), QStringLiteral("Grid8"), QStringLiteral("roCoolbar8"),
         QStringLiteral("L68Satz61ID"), QStringLiteral("L68LEHK"),
         {QStringLiteral("L68ESTD"), QStringLiteral("L68STUFE")}, QStringLiteral("L68STUFE"),
         QStringLiteral("L68ESTD"), ChildScope::WaldorfOnly, QStringLiteral("Daten löschen"),
         123000150},
    };
    return tables;
}

const TeacherChildTable* TeacherChildTableOf(int number)
{
    for (const TeacherChildTable& t : TeacherChildTables())
        if (t.number == number)
            return &t;
    // A number without an entry, such as 61 for the teacher table itself, gives a null pointer
    // that the caller has to test.
    return nullptr;
}

bool ChildTableOffered(const core::SchoolContext& school, const TeacherChildTable& table)
{
    // A Waldorf school is thus offered 65 to 68, any other school 62 to 67.
    switch (table.scope) {
    case ChildScope::NotWaldorf: return !school.IsWaldorfSchool;
    case ChildScope::WaldorfOnly: return school.IsWaldorfSchool;
    case ChildScope::All: return true;
    }
    return true;
}

QString TeacherListStatement(bool withChangedDate)
{
    // "geaendert" sits before L61ROW, so L61ROW is column 22 (counted from 0) with it and column
    // 21 without it; reading by fixed position has to allow for that.
    return u"Select L61SatzID, zSNR, L61LEHK, L61LNAM, L61VNAM, L61TT, L61MM, L61JJ, L61MW, L61SERN, L61NAT, L61RV, "
           u"L61BA, L61AND, L61PS, L61EUNT, L61EUVD, HFehler, MFehler, Hinweis, geprüft, "
           + (withChangedDate ? QStringLiteral("geaendert, ") : QString()) + u"L61ROW From Satz61 WHERE zSNR = ? order by L61LEHK";
}

QString ChildListStatement(const TeacherChildTable& table, bool ofTeacher)
{
    // Satz68 reads the school number last, as its grid shows it.
    QStringList fields{table.link};
    if (table.number != 68)
        fields << QStringLiteral("zSNR");
    fields << table.code << table.values;
    if (table.number == 68)
        fields << QStringLiteral("zSNR");
    // For Satz62 and one teacher this gives "Select L62Satz61ID, zSNR, L62LEHK, L62LA From Satz62
    // WHERE zSNR = ? AND L62Satz61ID = ? order by L62LA".
    QString s = u"Select " + fields.join(u", ") + u" From " + table.table + u" WHERE zSNR = ?";
    // The second placeholder exists only here: callers bind two values with ofTeacher and one
    // without it.
    if (ofTeacher)
        s += u" AND " + table.link + u" = ?";
    return s + u" order by " + table.order;
}

platform::Result<qint64> NextTeacherId(core::App& app)
{
    if (!app.db.SurveyDb)
        return platform::Error{3420, QStringLiteral("KVQPC.MDB ist nicht geöffnet")};
    // Max passes over Null ids, so a row without an id never blocks a new one.
    auto max = app.db.SurveyDb->scalar(QStringLiteral("SELECT Max(L61SatzID) FROM Satz61"));
    if (!max.ok())
        return max.error();
    // Max is Null when the table is empty or holds no id at all, and numbering then starts at 1; a
    // highest id of 41 gives 42.
    return platform::db::isNull(max.value()) ? qint64(1) : max.value().toLongLong() + 1;
}

platform::Result<int> RenumberTeacherRecords(core::App& app)
{
    if (!app.db.SurveyDb)
        return platform::Error{3420, QStringLiteral("KVQPC.MDB ist nicht geöffnet")};
    platform::db::Database& db = *app.db.SurveyDb;
    // Every early return below leaves before the commit, so a failure halfway does not commit the
    // teachers already renumbered.
    platform::db::Transaction tx(db);
    if (!tx.started().ok())
        return tx.started().error();
    // The maximum is read once and counted up locally: with 57 as the highest id, three teachers
    // get 58, 59 and 60.
    auto next = NextTeacherId(app);
    if (!next.ok())
        return next.error();
    qint64 id = next.value();
    // A Null id does not match "= 0" and stays as it is. Without an ORDER BY, which teacher gets
    // which of the new ids is not fixed.
    auto rs = db.openRecordset(QStringLiteral("SELECT * FROM Satz61 WHERE zSNR = ? AND L61SatzID = 0"),
                               {app.school.CurrentSchoolNumber});
    if (!rs.ok())
        return rs.error();
    int renumbered = 0;
    auto& r = *rs.value();
    while (!r.eof()) {
        if (platform::Status s = r.edit(); !s.ok())
            return s.error();
        if (platform::Status s = r.setValue(QStringLiteral("L61SatzID"), id); !s.ok())
            return s.error();
        if (platform::Status s = r.update(); !s.ok())
            return s.error();
        // Moves on only after the row is stored, so the new ids follow each other without gaps.
        ++id;
        ++renumbered;
        if (platform::Status s = r.moveNext(); !s.ok())
            return s.error();
    }
    if (platform::Status s = tx.commit(); !s.ok())
        return s.error();
    // The count is reported only once the commit has succeeded; it is 0 when no teacher of the
    // school had the id 0.
    return renumbered;
}

}  // namespace surveys::lid

/*
 * Reads and writes the control number and its confirmation in the school's Satz84 row, and sums
 * the class figures shown with it. Each statement is bound to the current school number. Reading
 * falls back to zeros and "not confirmed" when the database is not open or a query fails, whereas
 * writing returns the error. StoreControlNumber() only updates, so EnsureTotalsRow() has to have
 * added the row before.
 */
#include "surveys/small/migration/ControlSum.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"

namespace surveys::small::migration {

namespace {

// Sum over no rows is Null in SQL; that and a failed query both give 0. A fraction is cut off.
qint64 Sum(platform::db::Database& db, const QString& statement, const QString& school)
{
    auto v = db.scalar(statement, {school});
    if (!v.ok() || platform::db::isNull(v.value()))
        return 0;
    return static_cast<qint64>(v.value().toDouble());
}

// The comparison is exact, including case and blanks: "S " is found in the list below, "S" is not.
bool IsAny(const QString& value, std::initializer_list<const char16_t*> list)
{
    for (const char16_t* v : list)
        if (value == QStringView(v))
            return true;
    return false;
}

}  // namespace

ControlSums LoadControlSums(core::App& app)
{
    ControlSums s;
    platform::db::Database* db = app.db.SurveyDb.get();
    if (!db)
        return s;
    const QString school = app.school.CurrentSchoolNumber;
    s.pupils = Sum(*db, QStringLiteral("SELECT Sum(K81S) FROM Satz81 WHERE zSNR = ?"), school);
    s.foreigners = Sum(*db, QStringLiteral("SELECT Sum(K81AL) FROM Satz81 WHERE zSNR = ?"), school);
    s.persons = Sum(*db, QStringLiteral("SELECT Sum(X98PER) FROM Satz98 WHERE zSNR = ?"), school);
    return s;
}

platform::Result<bool> EnsureTotalsRow(core::App& app)
{
    platform::db::Database* db = app.db.SurveyDb.get();
    if (!db)
        return platform::Error{3420, QStringLiteral("KVQPC.MDB ist nicht geöffnet.")};
    const QString school = app.school.CurrentSchoolNumber;
    auto n = db->scalar(QStringLiteral("SELECT Count(*) FROM Satz84 WHERE zSNR = ?"), {school});
    if (!n.ok())
        return n.error();
    // An existing row is left untouched, so totals already entered survive.
    if (n.value().toInt() > 0)
        return false;
    // A new row holds only what the class-data sheet has not yet entered as
    // Null: the totals the school's kind enters there.
    QStringList nulls = {QStringLiteral("K84S"),  QStringLiteral("K84SW"),  QStringLiteral("K84AL"),
                         QStringLiteral("K84ALW"), QStringLiteral("K84BEH"), QStringLiteral("K84BEHW")};
    const QString& form = app.school.SchoolForm;
    const bool vocational = app.school.IsVocationalCollege;
    // Example: form "G " adds the two GEMU columns but not the INT ones, eight Null columns in
    // all. Another form outside the list gets ten, "SG" keeps the first six, and a vocational
    // college has 6 + 14 = 20.
    if (!IsAny(form, {u"SG", u"SR", u"S "}) && !vocational) {
        nulls << QStringLiteral("K84GEMU") << QStringLiteral("K84GEMUW");
        if (form != u"G ")
            nulls << QStringLiteral("K84INTL") << QStringLiteral("K84INTW");
    }
    if (vocational)
        for (const char* f : {"K84X98", "K84X98W", "K84X101", "K84X101W", "K84X105", "K84X105W", "K84X107", "K84X107W",
                              "K84X108", "K84X108W", "K84X109", "K84X109W", "K84X110", "K84X110W"})
            nulls << QString::fromLatin1(f);
    QString statement = QStringLiteral("INSERT INTO Satz84 (zSNR, K84Version, K84VersBuild, K84ZUW, K84ZUW_JN");
    QString values = QStringLiteral(") VALUES (?, ?, ?, 0, False");
    // Both lists grow in step so that each column keeps its value. Only fixed names are joined in;
    // the school and the version are bound.
    for (const QString& f : nulls) {
        statement += u", " + f;
        values += u", Null";
    }
    const core::ProgramVersion& v = app.version;
    // The parts are joined without a separator: major 3 and minor 12 give "312".
    const QString version = QString::number(v.Major) + QString::number(v.Minor);
    auto done = db->execute(statement + values + u')', QVariantList{school, version, v.Revision});
    if (!done.ok())
        return done.error();
    return true;
}

ControlNumber ReadControlNumber(core::App& app)
{
    ControlNumber c;
    platform::db::Database* db = app.db.SurveyDb.get();
    if (!db)
        return c;
    auto rs = db->openRecordset(QStringLiteral("Select K84ZUW, K84ZUW_JN From Satz84 WHERE zSNR = ?"),
                                {app.school.CurrentSchoolNumber});
    if (!rs.ok() || rs.value()->eof())
        return c;
    const platform::db::Recordset& r = *rs.value();
    const QString number = platform::db::toText(r.value(0)).trimmed();
    c.number = number.isEmpty() ? QStringLiteral("0") : number;
    const QString flag = platform::db::toText(r.value(1)).trimmed();
    // Jet stores True as -1; the other spellings cover a flag delivered as 1 or as a word.
    c.confirmed = flag == u"-1" || flag == u"1" || flag.compare(u"true", Qt::CaseInsensitive) == 0;
    return c;
}

// Text that is no whole number or too large for an int gives 0 as well: " 12 " is 12, "12a" is 0.
int ControlNumberValue(const QString& text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// The text goes through ControlNumberValue(), so an empty box is stored as 0 and not as Null.
platform::Status StoreControlNumber(core::App& app, const QString& number, bool confirmed)
{
    platform::db::Database* db = app.db.SurveyDb.get();
    if (!db)
        return platform::Error{3420, QStringLiteral("KVQPC.MDB ist nicht geöffnet.")};
    auto done = db->execute(QStringLiteral("UPDATE Satz84 SET K84ZUW = ?, K84ZUW_JN = ? WHERE zSNR = ?"),
                            {ControlNumberValue(number), confirmed, app.school.CurrentSchoolNumber});
    return done.ok() ? platform::Status() : platform::Status(done.error());
}

}  // namespace surveys::small::migration

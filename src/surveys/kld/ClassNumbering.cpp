#include "surveys/kld/ClassNumbering.h"

#include "core/App.h"
#include "core/StatusLine.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"

namespace surveys::kld {

namespace {

platform::Error notOpen()
{
    return {3420, QStringLiteral("Die Datenbank ist nicht geöffnet.")};
}

std::int16_t sum16(const QVariant& v)
{
    return static_cast<std::int16_t>(platform::db::isNull(v) ? 0 : v.toInt());
}

// A child table whose rows name their class by designation and part class.
struct ChildKey {
    const char16_t* table;
    const char16_t* key;
    const char16_t* designation;
    const char16_t* partClass;
};

const ChildKey kChildKeys[] = {
    {u"Satz82", u"K82KLAKX", u"K82XYKL", u"K82TK"}, {u"Satz83", u"K83KLAKX", u"K83XYKL", u"K83TK"},
    {u"Satz85", u"K85KLAKX", u"K85XYKL", u"K85TK"}, {u"Satz94", u"X94KLAKX", u"X94XYKL", u"X94TK"},
    {u"Satz95", u"X95KLAKX", u"X95XYKL", u"X95TK"}, {u"Satz96", u"X96KLAKX", u"X96XYKL", u"X96TK"},
    {u"Satz98", u"X98KLAKX", u"X98XYKL", u"X98TK"},
};

}  // namespace

platform::Result<ClassTotals> ComputeClassTotals(core::App& app)
{
    ClassTotals totals;
    if (!app.db.SurveyDb)
        return notOpen();
    const core::SchoolContext& school = app.school;
    const QString& number = school.CurrentSchoolNumber;
    if (school.IsAdultEducationCollege) {
        auto rows = app.db.SurveyDb->openRecordset(
            QStringLiteral("SELECT Sum(K81S) AS Pupils, Sum(K81SW) AS Female FROM Satz81 WHERE zSNR = ? AND K81OF = 'V'"),
            {number});
        if (!rows.ok())
            return rows.error();
        if (!rows.value()->eof()) {
            totals.sums[ClassTotals::kEveningPupils] = sum16(rows.value()->value(QStringLiteral("Pupils")));
            totals.sums[ClassTotals::kEveningFemalePupils] = sum16(rows.value()->value(QStringLiteral("Female")));
        }
    }
    if (!school.IsSpecialNeedsSchool && !school.IsAdultEducationCollege && !school.IsVocationalCollege) {
        auto sum = app.db.SurveyDb->scalar(
            QStringLiteral("SELECT Sum(K81S) FROM Satz81 WHERE zSNR = ? AND K81FSP Is Not Null AND Trim(K81FSP) <> ''"),
            {number});
        if (!sum.ok())
            return sum.error();
        totals.sums[ClassTotals::kPupilsWithSupportFocus] = sum16(sum.value());
    }
    return totals;
}

platform::Status GenerateRunningNumbers(core::App& app)
{
    if (!app.db.SurveyDb)
        return notOpen();
    core::SetStatusText(app.ui, QStringLiteral("Erzeuge lfd. Nummern"), true);
    platform::db::Database& db = *app.db.SurveyDb;
    const QString& number = app.school.CurrentSchoolNumber;
    auto designations = db.firstColumn(
        QStringLiteral("SELECT DISTINCT K81XYKL FROM Satz81 WHERE zSNR = ? ORDER BY K81XYKL"), {number});
    if (!designations.ok())
        return designations.error();

    platform::db::Transaction transaction(db);
    if (!transaction.started().ok())
        return transaction.started();
    int running = 0;
    for (const QVariant& designation : designations.value()) {
        const QString key = QStringLiteral("%1").arg(++running, 4, 10, QLatin1Char('0'));
        const bool none = platform::db::isNull(designation);
        const QString match = none ? QStringLiteral(" Is Null") : QStringLiteral(" = ?");
        QVariantList params{key, number};
        if (!none)
            params.append(designation);
        auto classes = db.execute(u"UPDATE Satz81 SET K81KLAK = ? WHERE zSNR = ? AND K81XYKL" + match, params);
        if (!classes.ok())
            return classes.error();
        for (const ChildKey& child : kChildKeys) {
            const QString table = QString::fromUtf16(child.table);
            const QString statement = u"UPDATE " + table + u" SET " + QString::fromUtf16(child.key) + u" = ? & "
                                      + u"IIf(IsNull(" + QString::fromUtf16(child.partClass) + u"), '', "
                                      + QString::fromUtf16(child.partClass) + u") WHERE zSNR = ? AND "
                                      + QString::fromUtf16(child.designation) + match;
            auto updated = db.execute(statement, params);
            if (!updated.ok())
                return updated.error();
        }
    }
    return transaction.commit();
}

}  // namespace surveys::kld

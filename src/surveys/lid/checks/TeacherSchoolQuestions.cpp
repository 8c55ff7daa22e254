/*
 * Counts and sums the current school's rows in the survey database for teacher checks, and answers
 * questions from the teacher's child rows and a loaded rule table. Both database paths build
 * condition and value list through the same two helpers, so placeholders and values stay in step.
 * A failed count comes back as a number, while a failed sum or an empty rule table throws.
 */
#include "surveys/lid/checks/TeacherSchoolQuestions.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "plausi/PlausiState.h"
#include "surveys/lid/checks/TeacherCheckRules.h"

#include <stdexcept>

namespace surveys::lid::checks {

namespace {

QString SchoolCriteria(const QString& criteria)
{
    // The school's placeholder stands first, as SchoolValues orders the values. The criteria are
    // joined without brackets, so an Or at their top level would reach other schools' rows.
    return criteria.isEmpty() ? QStringLiteral("zSNR = ?") : u"zSNR = ? And " + criteria;
}

QVariantList SchoolValues(const TeacherCheck& c, const QVariantList& values)
{
    QVariantList all{c.app().school.CurrentSchoolNumber};
    all += values;
    return all;
}

}  // namespace

int SchoolRowCount(TeacherCheck& c, const QString& table, const QString& criteria, const QVariantList& values)
{
    return c.run.extra().domain.count(c.app(), c.app().db.SurveyDb.get(), table, SchoolCriteria(criteria),
                                      SchoolValues(c, values));
}

int KeptSchoolRowCount(TeacherCheck& c, const QString& table, const QString& criteria)
{
    QHash<QString, QVariant>& kept = c.run.extra().schoolAnswers;
    // SchoolAnswer keeps its answers in the same hash under keys that begin with the statement;
    // the prefix keeps counts apart from them.
    const QString key = u"count\x1f" + table + u'\x1f' + criteria;
    const auto it = kept.constFind(key);
    if (it != kept.constEnd())
        return it->toInt();
    const int n = SchoolRowCount(c, table, criteria);
    // A failed count is not kept, so the next call counts again.
    if (n >= 0)
        kept.insert(key, n);
    return n;
}

double SchoolRowSum(TeacherCheck& c, const QString& column, const QString& table, const QString& criteria,
                    const QVariantList& values)
{
    platform::db::Database* db = c.app().db.SurveyDb.get();
    if (!db)
        throw std::runtime_error("KVQPC.MDB ist nicht geöffnet.");
    auto column_ = db->firstColumn(u"SELECT " + column + u" FROM " + table + u" WHERE " + SchoolCriteria(criteria),
                                   SchoolValues(c, values));
    if (!column_.ok())
        throw std::runtime_error(column_.error().description.toStdString());
    double sum = 0;
    for (const QVariant& v : column_.value()) {
        bool ok = false;
        // Null leaves ok false and is skipped like non-numeric text: 3, Null, "x" and 2.5 give
        // 5.5.
        const double value = v.isNull() ? 0 : v.toDouble(&ok);
        if (ok)
            sum += value;
    }
    return sum;
}

bool HasReducedReason(const TeacherCheck& c, Codes reasons)
{
    for (const plausi::data::Satz67CheckRow& r : c.children().satz67)
        if (OneOf(r.L67WG, reasons))
            return true;
    return false;
}

bool ExemptFromAgeReduction(const TeacherCheck& c)
{
    if (HasReducedReason(c, {u"230", u"240", u"250", u"260"}))
        return true;
    for (const plausi::data::Satz65CheckRow& r : c.children().satz65)
        if (OneOf(r.L65EG, {u"930", u"932", u"935"}))
            return true;
    return false;
}

double FirstAllowedMaximum(const TeacherCheck& c)
{
    const plausi::RuleRows& rows = plausi::State(c.app()).rules.rows(QStringLiteral("ZulPflichtstundenSoll"));
    // Row 0 is read below, so it must exist.
    if (rows.count() == 0)
        throw std::out_of_range("Index außerhalb des gültigen Bereichs");
    return rows.number(0, rows.fieldIndex(QStringLiteral("PFSTDMAX")));
}

}  // namespace surveys::lid::checks

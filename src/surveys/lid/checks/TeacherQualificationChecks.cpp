// A teacher's kinds of teaching qualification (Satz62, the Lehramt codes):
// that there is one, that each is a known code, that none stands twice and
// which codes may stand together.
#include "core/App.h"
#include "platform/db/Database.h"
#include "plausi/PlausiState.h"
#include "surveys/lid/checks/TeacherCheckFamilies.h"
#include "surveys/lid/checks/TeacherCheckHelpers.h"
#include "surveys/lid/checks/TeacherCheckRules.h"
#include "surveys/lid/checks/TeacherStoredRows.h"

#include <initializer_list>
#include <stdexcept>

namespace surveys::lid::checks {

namespace {

using plausi::data::Satz62CheckRow;

bool Holds(const TeacherCheck& c, const char16_t* code)
{
    for (const Satz62CheckRow& r : c.children().satz62)
        if (r.L62LA == QStringView(code))
            return true;
    return false;
}

// Whether the teacher's own entries (by their teacher code) hold the code.
bool OwnEntryHolds(const TeacherCheck& c, const QString& teacherCode, const char16_t* code)
{
    for (const Satz62CheckRow& r : c.children().satz62)
        if (r.L62LEHK == teacherCode && r.L62LA == QStringView(code))
            return true;
    return false;
}

bool OwnEntriesHoldBoth(const TeacherCheck& c, const QString& teacherCode, const char16_t* a, const char16_t* b)
{
    return OwnEntryHolds(c, teacherCode, a) && OwnEntryHolds(c, teacherCode, b);
}

// Every stored Satz62 row of the teacher, inactive ones too, in stored
// order; Null codes stay Null (read once per teacher).
QVector<QVariant> AllLehramtRows(TeacherCheck& c, const QString& teacherCode)
{
    QVector<QVariant> codes;
    for (const QVector<QVariant>& row : StoredTeacherRows(c, StoredTable::Satz62, teacherCode))
        codes.append(row.at(0));
    return codes;
}

// A stored code compared with numbers: Null and blank match nothing, a code
// that is no number cannot be compared and ends the check.
enum class NumericMatch { Nothing, Listed, Other };

NumericMatch CompareNumerically(const QVariant& value, std::initializer_list<int> listed)
{
    if (value.isNull() || IsBlank(value.toString()))
        return NumericMatch::Nothing;
    bool ok = false;
    const double n = value.toString().trimmed().toDouble(&ok);
    if (!ok)
        throw std::invalid_argument("Typen unverträglich");
    for (int l : listed)
        if (n == l)
            return NumericMatch::Listed;
    return NumericMatch::Other;
}

// One row holds a listed code and another row a non-blank code that is
// none of them; every row is compared before the check decides.
void ListedWithOther(TeacherCheck& c, const QString& teacherCode, std::initializer_list<int> listed)
{
    if (Waldorf(c))
        return;
    bool hasListed = false;
    bool hasOther = false;
    for (const QVariant& v : AllLehramtRows(c, teacherCode)) {
        const NumericMatch m = CompareNumerically(v, listed);
        hasListed |= m == NumericMatch::Listed;
        hasOther |= m == NumericMatch::Other;
    }
    if (hasListed && hasOther)
        c.fail();
}

}  // namespace

// No active Lehramt row of the teacher.
void AC3(TeacherCheck& c, const QString& L61LEHK)
{
    if (Waldorf(c))
        return;
    for (const Satz62CheckRow& r : c.children().satz62)
        if (r.L62LEHK == L61LEHK)
            return;
    c.fail();
}

// Fachrichtung rows without a Lehramt that asks for them.
void AC4(TeacherCheck& c, const QString& L61LEHK)
{
    if (Waldorf(c) || c.app().school.IsVocationalCollege || c.children().satz62.isEmpty())
        return;
    for (const char16_t* code : {u"08", u"09", u"10", u"11", u"12", u"14", u"27", u"31", u"35", u"98"})
        if (OwnEntryHolds(c, L61LEHK, code))
            return;
    for (const plausi::data::Satz63CheckRow& r : c.children().satz63)
        if (r.L63LEHK == L61LEHK) {
            c.fail();
            return;
        }
}

// Each stored Lehramt, inactive rows too, must be a known code; one finding
// per row.
void AD411(TeacherCheck& c, const QString& L61LEHK)
{
    if (Waldorf(c))
        return;
    const bool noCodes = plausi::State(c.app()).rules.rows(QStringLiteral("Lehramt")).count() == 0;
    for (const QVariant& v : AllLehramtRows(c, L61LEHK)) {
        if (v.isNull() || noCodes) {
            c.setInfo(QString());
            c.recordRow(QStringLiteral("AD411"));
        } else if (!InRuleTable(c.app(), QStringLiteral("Lehramt"), v.toString())) {
            c.setInfo(u"Lehramt " + v.toString());
            c.recordRow(QStringLiteral("AD411"));
        }
    }
}

// A Lehramt stored twice, inactive rows too; the detail text names the code
// of the last equal pair.
void AD412(TeacherCheck& c, const QString& L61LEHK)
{
    if (Waldorf(c))
        return;
    const QVector<QVariant> rows = AllLehramtRows(c, L61LEHK);
    QString last;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QString a = rows[i].toString();
        for (qsizetype j = i + 1; j < rows.size(); ++j)
            if (!a.isEmpty() && a == rows[j].toString())
                last = a;
    }
    if (last.isEmpty())
        return;
    c.setInfo(u"Lehramt " + last);
    c.fail();
}

// Lehramt 70 beside another one. The rows are searched for 70 first, then
// again from the first row for a differing code; each search stops at its
// find, so a code that is no number after the stop does not matter.
void AD413(TeacherCheck& c, const QString& L61LEHK)
{
    if (Waldorf(c))
        return;
    const QVector<QVariant> rows = AllLehramtRows(c, L61LEHK);
    bool has70 = false;
    for (const QVariant& v : rows)
        if (CompareNumerically(v, {70}) == NumericMatch::Listed) {
            has70 = true;
            break;
        }
    if (!has70)
        return;
    for (const QVariant& v : rows)
        if (CompareNumerically(v, {70}) == NumericMatch::Other) {
            c.fail();
            return;
        }
}

// Lehramt 52 beside another one.
void AD414(TeacherCheck& c, const QString& L61LEHK)
{
    ListedWithOther(c, L61LEHK, {52});
}

// One of the Lehramt codes 56, 57, 58, 60, 61 beside a code outside them.
void AD415(TeacherCheck& c, const QString& L61LEHK)
{
    ListedWithOther(c, L61LEHK, {56, 57, 58, 60, 61});
}

// Lehramt 98 stands alone.
void AD416(TeacherCheck& c, const QString&)
{
    if (!Waldorf(c) && Holds(c, u"98") && c.children().satz62.size() > 1)
        c.fail();
}

// Codes that exclude each other.
void AD417(TeacherCheck& c, const QString& L61LEHK)
{
    if (!Waldorf(c) && OwnEntriesHoldBoth(c, L61LEHK, u"58", u"61"))
        c.fail();
}

void AD418(TeacherCheck& c, const QString& L61LEHK)
{
    if (!Waldorf(c) && OwnEntriesHoldBoth(c, L61LEHK, u"59", u"62"))
        c.fail();
}

void AD419(TeacherCheck& c, const QString& L61LEHK)
{
    if (!Waldorf(c) && OwnEntriesHoldBoth(c, L61LEHK, u"57", u"60"))
        c.fail();
}

// Lehramt 64, 63 and 65 stand alone, at every school form.
void AD420(TeacherCheck& c, const QString&)
{
    if (c.children().satz62.size() > 1 && Holds(c, u"64"))
        c.fail();
}

void AD423(TeacherCheck& c, const QString&)
{
    if (c.children().satz62.size() > 1 && Holds(c, u"63"))
        c.fail();
}

void AD424(TeacherCheck& c, const QString&)
{
    if (c.children().satz62.size() > 1 && Holds(c, u"65"))
        c.fail();
}

// Lehramt 65 belongs to the school form "G " alone.
void AD425(TeacherCheck& c, const QString&)
{
    if (c.app().school.SchoolForm != u"G " && Holds(c, u"65"))
        c.fail();
}

QList<TeacherCheckFunction> TeacherQualificationChecks()
{
    return {
        {"AC3", AC3},     {"AC4", AC4},
        {"AD411", AD411}, {"AD412", AD412},
        {"AD413", AD413}, {"AD414", AD414},
        {"AD415", AD415}, {"AD416", AD416},
        {"AD417", AD417}, {"AD418", AD418},
        {"AD419", AD419}, {"AD420", AD420},
        {"AD423", AD423}, {"AD424", AD424},
        {"AD425", AD425},
    };
}

}  // namespace surveys::lid::checks

// The reasons of a teacher's extra hours ("Mehrleistung", Satz66) and
// reduced hours ("Minderleistung", Satz67): listed in the office's reason
// catalogue for the school form, hours and reason together, every reason
// once, reasons that exclude one another and the limits of two reasons.
#include "core/App.h"
#include "surveys/lid/checks/TeacherCheckFamilies.h"
#include "surveys/lid/checks/TeacherCheckHelpers.h"
#include "surveys/lid/checks/TeacherStoredRows.h"

#include <exception>

namespace surveys::lid::checks {

namespace {

using plausi::data::Satz66CheckRow;
using plausi::data::Satz67CheckRow;

const QString kTwoBlanks = QStringLiteral("  ");

// Hours as the user's number format writes them ("2,5").
QString HoursText(double hours)
{
    return plausi::data::TeacherHourText(hours);
}

// Records the items joined by ", " when there is one.
void FailWithItems(TeacherCheck& c, const QStringList& items)
{
    if (items.isEmpty())
        return;
    c.setInfo(items.join(u", "));
    c.fail();
}

// The reasons the catalogue does not list for the school form, one item per
// row. A catalogue that cannot be read ends the check through its error
// trap: what was found before is recorded, and the run does not pass as
// checked, since the rows after it were never looked at.
template <typename Rows, typename Reason, typename Wanted>
void UnlistedReasons(TeacherCheck& c, int area, const Rows& rows, Reason reasonOf, Wanted wanted)
{
    QStringList items;
    for (const auto& r : rows) {
        const QString& reason = reasonOf(r);
        if (!wanted(reason))
            continue;
        try {
            if (!ReasonListed(c, area, reason))
                items.append(u"Grund " + reason);
        } catch (const std::exception&) {
            if (!items.isEmpty()) {
                c.setInfo(items.join(u", "));
                c.fail();
            }
            throw;
        }
    }
    FailWithItems(c, items);
}

// Two different rows with the same reason, the excluded reason aside.
template <typename Rows, typename Reason>
bool RepeatedReason(const Rows& rows, Reason reasonOf, const QString& excluded)
{
    for (qsizetype i = 0; i < rows.size(); ++i)
        for (qsizetype j = 0; j < rows.size(); ++j)
            if (i != j && reasonOf(rows[i]) == reasonOf(rows[j]) && reasonOf(rows[i]) != excluded)
                return true;
    return false;
}

}  // namespace

// Extra-hours reasons the catalogue does not list (area 1); empty reasons
// and reasons of two blanks are not looked up.
void BZ1(TeacherCheck& c, const QString&)
{
    UnlistedReasons(
        c, 1, c.children().satz66, [](const Satz66CheckRow& r) -> const QString& { return r.L66VG; },
        [](const QString& reason) { return !reason.isEmpty() && reason != kTwoBlanks; });
}

// Extra hours without a reason, or a reason without hours.
void BZ2(TeacherCheck& c, const QString&)
{
    QStringList items;
    for (const Satz66CheckRow& r : c.children().satz66) {
        if (r.L66VSTD == 0 && !r.L66VG.trimmed().isEmpty())
            items.append(u"Stunden  & Grund " + r.L66VG);
        else if (r.L66VSTD > 0 && (r.L66VG.isEmpty() || r.L66VG == kTwoBlanks))
            items.append(u"Stunden " + HoursText(r.L66VSTD) + u" & Grund " + r.L66VG);
    }
    FailWithItems(c, items);
}

// An extra-hours reason given twice; an empty reason takes part, a reason
// of two blanks does not.
void BZ3(TeacherCheck& c, const QString&)
{
    if (RepeatedReason(c.children().satz66, [](const Satz66CheckRow& r) -> const QString& { return r.L66VG; },
                       kTwoBlanks))
        c.fail();
}

// Reduced-hours reasons the catalogue does not list (area 2).
void BZ4(TeacherCheck& c, const QString&)
{
    UnlistedReasons(
        c, 2, c.children().satz67, [](const Satz67CheckRow& r) -> const QString& { return r.L67WG; },
        [](const QString& reason) { return !reason.trimmed().isEmpty(); });
}

// Reduced hours without a reason, or a reason without hours; the hours are
// shown in both cases.
void BZ5(TeacherCheck& c, const QString&)
{
    QStringList items;
    for (const Satz67CheckRow& r : c.children().satz67) {
        const bool reasonWithoutHours = r.L67WSTD == 0 && !r.L67WG.trimmed().isEmpty();
        const bool hoursWithoutReason = r.L67WSTD > 0 && (r.L67WG.isEmpty() || r.L67WG == kTwoBlanks);
        if (reasonWithoutHours || hoursWithoutReason)
            items.append(u"Stunden " + HoursText(r.L67WSTD) + u" & Grund " + r.L67WG);
    }
    FailWithItems(c, items);
}

// A reduced-hours reason given twice; two blanks take part, an empty reason
// does not.
void BZ6(TeacherCheck& c, const QString&)
{
    if (RepeatedReason(c.children().satz67, [](const Satz67CheckRow& r) -> const QString& { return r.L67WG; },
                       QString()))
        c.fail();
}

// At most one of extra-hours reason 110 and reduced-hours reasons 230, 240
// and 250.
void BZ7(TeacherCheck& c, const QString&)
{
    const int held = int(HasExtra(c, u"110")) + int(HasReduced(c, u"230")) + int(HasReduced(c, u"240"))
                     + int(HasReduced(c, u"250"));
    if (held >= 2)
        c.fail();
}

void BZ8(TeacherCheck& c, const QString&)
{
    for (const Satz66CheckRow& r : c.children().satz66)
        if (r.L66VG == u"160" && r.L66VSTD > 6 * Units(c)) {
            c.fail();
            return;
        }
}

void BZ11(TeacherCheck& c, const QString&)
{
    if (HasReduced(c, u"200") && HasReduced(c, u"260"))
        c.fail();
}

void BZ12(TeacherCheck& c, const QString&)
{
    if (HasReduced(c, u"210") && HasReduced(c, u"260"))
        c.fail();
}

void BZ13(TeacherCheck& c, const QString&)
{
    for (const Satz67CheckRow& r : c.children().satz67)
        if (r.L67WG == u"260" && r.L67WSTD < 2 * Units(c)) {
            c.fail();
            return;
        }
}

void BZ14(TeacherCheck& c, const QString&)
{
    if (HasReduced(c, u"255") && (HasReduced(c, u"230") || HasReduced(c, u"240") || HasReduced(c, u"250")))
        c.fail();
}

QList<TeacherCheckFunction> TeacherReasonChecks()
{
    return {
        {"BZ1", BZ1},   {"BZ2", BZ2},
        {"BZ3", BZ3},   {"BZ4", BZ4},
        {"BZ5", BZ5},   {"BZ6", BZ6},
        {"BZ7", BZ7},   {"BZ8", BZ8},
        {"BZ11", BZ11}, {"BZ12", BZ12},
        {"BZ13", BZ13}, {"BZ14", BZ14},
    };
}

}  // namespace surveys::lid::checks

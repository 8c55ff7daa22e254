// A teacher's Lehramt (Satz62), Fachrichtung (Satz63) and Lehrbefähigung
// (Satz64) rows against each other and against the office's table of the
// Lehrbefähigungen a Lehramt needs (DI_Fehler).
#include "core/App.h"
#include "surveys/lid/checks/TeacherCheckFamilies.h"
#include "surveys/lid/checks/TeacherCheckHelpers.h"
#include "surveys/lid/checks/TeacherCheckRules.h"
#include "surveys/lid/checks/TeacherStoredRows.h"

#include <initializer_list>

namespace surveys::lid::checks {

namespace {

using plausi::data::Satz62CheckRow;
using plausi::data::Satz63CheckRow;
using plausi::data::Satz64CheckRow;

bool HoldsFachrichtung(const TeacherCheck& c, Codes codes)
{
    for (const Satz63CheckRow& r : c.children().satz63)
        for (const char16_t* code : codes)
            if (r.L63FR == QStringView(code))
                return true;
    return false;
}

bool HoldsLehrbefaehigung(const TeacherCheck& c, Codes codes)
{
    for (const Satz64CheckRow& r : c.children().satz64)
        for (const char16_t* code : codes)
            if (r.L64LB == QStringView(code))
                return true;
    return false;
}

// The Lehramt codes of special needs teaching and the Fachrichtungen that
// belong to them.
bool HoldsLehramtGroup1(const TeacherCheck& c)
{
    return HoldsLehramt(c, {u"09", u"10", u"11", u"12", u"31"});
}
bool HoldsFachrichtungGroup1(const TeacherCheck& c)
{
    return HoldsFachrichtung(c, {u"BL", u"EZ", u"GB", u"GH", u"KB", u"LB", u"SB", u"SG", u"SH"});
}
bool HoldsFachrichtungGroup2(const TeacherCheck& c)
{
    return HoldsFachrichtung(c, {u"ES", u"GG", u"HK", u"KM", u"LE", u"SE", u"SQ"});
}

// The rows of DI_Fehler that match; the codes are bound values, and the
// comparison is the database's. The table does not change during a run:
// each question is asked once per run, not once per teacher.
qint64 CountDIRows(TeacherCheck& c, const QString& condition, const QVariantList& values)
{
    return CountOfficeRows(c, u"SELECT * FROM DI_Fehler WHERE " + condition, values);
}

}  // namespace

// A Fachrichtung given twice.
void DA1(TeacherCheck& c, const QString&)
{
    if (Waldorf(c))
        return;
    const QVector<Satz63CheckRow>& rows = c.children().satz63;
    for (qsizetype i = 0; i < rows.size(); ++i)
        for (qsizetype j = i + 1; j < rows.size(); ++j)
            if (!rows[i].L63FR.isEmpty() && rows[i].L63FR == rows[j].L63FR) {
                c.fail();
                return;
            }
}

// A kind of qualification without its Fachrichtung; the detail text names
// the last such row's qualification.
void DA2(TeacherCheck& c, const QString&)
{
    if (Waldorf(c))
        return;
    for (const Satz63CheckRow& r : c.children().satz63)
        if (!IsBlank(r.L63FRQ) && IsBlank(r.L63FR)) {
            c.setInfo(u"Fachrichtung __ " + r.L63FRQ);
            c.fail();
        }
}

void DB1(TeacherCheck& c, const QString&)
{
    if (!Waldorf(c) && HoldsLehramtGroup1(c) && !HoldsFachrichtungGroup1(c))
        c.fail();
}

void DB2(TeacherCheck& c, const QString&)
{
    if (!Waldorf(c) && HoldsFachrichtungGroup1(c) && !HoldsLehramt(c, {u"09", u"10", u"11", u"12", u"31", u"98"}))
        c.fail();
}

void DB3(TeacherCheck& c, const QString&)
{
    if (!Waldorf(c) && HoldsLehramt(c, {u"14", u"08"}) && !HoldsFachrichtungGroup2(c))
        c.fail();
}

void DB4(TeacherCheck& c, const QString&)
{
    if (!Waldorf(c) && HoldsFachrichtungGroup2(c) && !HoldsLehramt(c, {u"08", u"14", u"27", u"35", u"98"}))
        c.fail();
}

void DB6(TeacherCheck& c, const QString&)
{
    if (!Waldorf(c) && HoldsLehramt(c, {u"27"}) && !HoldsLehramt(c, {u"08", u"14", u"35", u"98"})
        && HoldsFachrichtung(c, {u"ES", u"GG", u"LE", u"SQ"}))
        c.fail();
}

void DB7(TeacherCheck& c, const QString&)
{
    if (!Waldorf(c) && HoldsLehramt(c, {u"35"}) && !HoldsLehramt(c, {u"08", u"14", u"98"})
        && HoldsFachrichtung(c, {u"GG"}))
        c.fail();
}

// At a vocational college a teacher needs a Lehrbefähigung or one of the
// Lehramt codes 30, 32, 35.
void DC(TeacherCheck& c, const QString&)
{
    if (!c.app().school.IsVocationalCollege)
        return;
    for (const Satz64CheckRow& r : c.children().satz64)
        if (!IsBlank(r.L64LB))
            return;
    if (!HoldsLehramt(c, {u"30", u"32", u"35"}))
        c.fail();
}

// Fachrichtung 99 with the Lehrbefähigung FP or TE (vocational colleges;
// the run calls it only there).
void DD(TeacherCheck& c, const QString&)
{
    if (HoldsFachrichtung(c, {u"99"}) && HoldsLehrbefaehigung(c, {u"FP", u"TE"}))
        c.fail();
}

// Each Lehramt that DI_Fehler names needs one of the Lehrbefähigungen the
// table gives it (or, without any Lehrbefähigung row, a row of the table
// that admits none); one finding per Lehramt row that is not satisfied. A
// failing count ends the check; the findings already recorded stay.
void DI(TeacherCheck& c, const QString&)
{
    if (Waldorf(c))
        return;
    const QVector<Satz64CheckRow>& subjects = c.children().satz64;
    for (const Satz62CheckRow& r : c.children().satz62) {
        if (CountDIRows(c, QStringLiteral("Lehramt = ?"), {r.L62LA}) <= 0)
            continue;
        bool satisfied = false;
        if (subjects.isEmpty()) {
            satisfied = CountDIRows(c, QStringLiteral("Lehramt = ? AND (Fach IS NULL OR Fach = '')"), {r.L62LA}) > 0;
        } else {
            for (const Satz64CheckRow& s : subjects)
                if (CountDIRows(c, QStringLiteral("Lehramt = ? AND Fach = ?"), {r.L62LA, s.L64LB}) > 0) {
                    satisfied = true;
                    break;
                }
        }
        if (satisfied)
            continue;
        c.setInfo(u"Lehramt " + r.L62LA.left(2).leftJustified(2, u' '));
        c.recordRow(QStringLiteral("DI"));
    }
}

QList<TeacherCheckFunction> TeacherLehramtChecks()
{
    return {
        {"DA1", DA1}, {"DA2", DA2}, {"DB1", DB1},
        {"DB2", DB2}, {"DB3", DB3}, {"DB4", DB4},
        {"DB6", DB6}, {"DB7", DB7}, {"DC", DC},
        {"DD", DD},   {"DI", DI},
    };
}

}  // namespace surveys::lid::checks

// How a unit of a vocational college is built from its lines: one main line
// with teacher, subject, hours and class (with part class and pupils when
// the unit has follow lines), pupil lines that carry one class and its
// pupils and nothing else, team-teaching lines that carry only a further
// teacher and hours; and the size of a unit.
#include "surveys/uvd/checks/TeachingCheckGroups.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

namespace surveys::uvd::checks {

namespace {

using plausi::CheckRunMode;
using plausi::data::LessonCheckRow;

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// GG: the unit number begins with four digits.
bool GG(TeachingRun& run, const LessonCheckRow& l)
{
    const QString number = l.U71UENR.trimmed();
    if (number.size() < 4)
        return Fails(run, "GG");
    for (int i = 0; i < 4; ++i)
        if (!IsDigit(number.at(i)))
            return Fails(run, "GG");
    return true;
}

// A main line lacks one of class, hours, subject, teacher or pupils.
bool MainLineIncomplete(const LessonCheckRow& l)
{
    return l.U71XYKL.isEmpty() || l.U71WST == 0 || l.U71FACH.isEmpty() || l.U71LEHK.isEmpty() || l.U71S == 0;
}

bool HasFollowLine(TeachingRun& run, const LessonCheckRow& l)
{
    return UnitHasStudentLine(run, l.U71UENR) || UnitHasTeamTeachingLine(run, l.U71UENR);
}

// GA1: a main line of a unit without follow lines and without part class
// carries class, hours, subject and teacher, but no pupils.
bool GA1(TeachingRun& run, const LessonCheckRow& l)
{
    if (!EqualsLatin1(l.U71ZM, "H") || HasFollowLine(run, l) || !l.U71TK.isEmpty())
        return true;
    if (l.U71XYKL.isEmpty() || l.U71WST == 0 || l.U71FACH.isEmpty() || l.U71LEHK.isEmpty() || l.U71S > 0)
        return Fails(run, "GA1");
    return true;
}

// GA2: a main line with follow lines, or with a part class, is complete.
bool GA2(TeachingRun& run, const LessonCheckRow& l)
{
    if (!EqualsLatin1(l.U71ZM, "H"))
        return true;
    const bool follow = HasFollowLine(run, l);
    if ((follow && (l.U71TK.isEmpty() || MainLineIncomplete(l))) || (!follow && !l.U71TK.isEmpty() && MainLineIncomplete(l)))
        return Fails(run, "GA2");
    return true;
}

// GB1: a pupil line of a class carries class, part class and pupils only.
bool GB1(TeachingRun& run, const LessonCheckRow& l)
{
    if (!EqualsLatin1(l.U71ZM, "F") || EqualsLatin1(l.U71XYKL, "ANDERE"))
        return true;
    if (l.U71XYKL.isEmpty() || !l.U71AG.isEmpty() || l.U71TK.isEmpty() || l.U71WST != 0 || !l.U71FACH.isEmpty()
        || !l.U71LEHK.isEmpty() || l.U71S == 0)
        return Fails(run, "GB1");
    return true;
}

// GB2: a pupil line of "ANDERE" carries its pupils only.
bool GB2(TeachingRun& run, const LessonCheckRow& l)
{
    if (!EqualsLatin1(l.U71ZM, "F") || !EqualsLatin1(l.U71XYKL, "ANDERE"))
        return true;
    if (!l.U71AG.isEmpty() || !l.U71TK.isEmpty() || l.U71WST != 0 || !l.U71FACH.isEmpty() || !l.U71LEHK.isEmpty()
        || l.U71S == 0)
        return Fails(run, "GB2");
    return true;
}

// GB3: a team-teaching line carries a teacher and hours only.
bool GB3(TeachingRun& run, const LessonCheckRow& l)
{
    if (!EqualsLatin1(l.U71ZM, "T"))
        return true;
    const bool wellFormed = l.U71XYKL.trimmed().isEmpty() && l.U71TK.isEmpty() && l.U71AG.isEmpty() && l.U71WST != 0
                            && l.U71FACH.isEmpty() && l.U71S == 0 && !l.U71LEHK.isEmpty();
    return wellFormed ? true : Fails(run, "GB3");
}

// GE1: a team teacher is not the unit's own teacher.
bool GE1(TeachingRun& run, const LessonCheckRow& l)
{
    if (!EqualsLatin1(l.U71ZM, "T"))
        return true;
    const QString mainTeacher = FindUnitMainLine(run, l.U71UENR).U71LEHK;
    if (!mainTeacher.isEmpty() && mainTeacher == l.U71LEHK)
        return Fails(run, "GE1");
    return true;
}

// GE2: no two team-teaching lines of a unit have the same teacher; in mode 0
// against the unit's other team teachers read from the table, in mode 1
// against the run's lines, ids compared by number.
bool GE2(TeachingRun& run, const LessonCheckRow& l)
{
    if (!EqualsLatin1(l.U71ZM, "T"))
        return true;
    if (run.mode == CheckRunMode::CurrentRecord)
        return run.extra().TeamTeachingTeachers.contains(l.U71LEHK) ? Fails(run, "GE2") : true;
    const qint64 id = l.U71SatzID.toLongLong();
    for (const qsizetype i : UnitOf(run, l.U71UENR).teamLines) {
        const LessonCheckRow& other = run.records().at(i);
        if (other.U71SatzID.toLongLong() != id && other.U71LEHK == l.U71LEHK)
            return Fails(run, "GE2");
    }
    return true;
}

// GJ: a line is a main, pupil or team-teaching line.
bool GJ(TeachingRun& run, const LessonCheckRow& l)
{
    return EqualsLatin1(l.U71ZM, "H") || EqualsLatin1(l.U71ZM, "F") || EqualsLatin1(l.U71ZM, "T") ? true : Fails(run, "GJ");
}

// The stored lines of a unit: in mode 1 the run's lines are the stored
// lines; in mode 0 only the unit's lines of one kind are loaded, so the
// table is asked, the values bound.
struct StoredUnit {
    int teamLines = 0;
    int weeklyHours = 0;
    int participants = 0;
};

StoredUnit StoredUnitOf(TeachingRun& run, const QString& unitNumber)
{
    if (run.mode != CheckRunMode::CurrentRecord) {
        const TeachingRunData::Unit& u = UnitOf(run, unitNumber);
        return {static_cast<int>(u.teamLines.size()), u.weeklyHours, u.participants};
    }
    core::App& app = run.app;
    StoredUnit s;
    platform::db::Database* db = app.db.SurveyDb.get();
    const QVariantList params{app.school.CurrentSchoolNumber, unitNumber};
    s.teamLines = run.extra().domain.count(
        app, db, QStringLiteral("SELECT * FROM Satz71 WHERE zSNR = ? And U71UENR = ? And U71ZM = 'T'"), params);
    if (db) {
        auto sums = db->openRecordset(
            QStringLiteral("SELECT Sum(U71WST), Sum(U71S) FROM Satz71 WHERE zSNR = ? And U71UENR = ?"), params);
        if (sums.ok() && !sums.value()->eof()) {
            s.weeklyHours = sums.value()->value(0).toInt();
            s.participants = sums.value()->value(1).toInt();
        } else if (!sums.ok()) {
            run.extra().domain.report(app, sums.error().description);
        }
    }
    return s;
}

// GL4: at most four team-teaching lines in a unit.
bool GL4(TeachingRun& run, const LessonCheckRow& l)
{
    if (!EqualsLatin1(l.U71ZM, "H"))
        return true;
    return StoredUnitOf(run, l.U71UENR).teamLines > 4 ? Fails(run, "GL4") : true;
}

// GL5: at most 20 weekly hours in a unit.
bool GL5(TeachingRun& run, const LessonCheckRow& l)
{
    if (!EqualsLatin1(l.U71ZM, "H"))
        return true;
    return StoredUnitOf(run, l.U71UENR).weeklyHours > 20 * run.app.school.UnitsPerLessonHour ? Fails(run, "GL5")
                                                                                               : true;
}

// GL6: not more than 50 participants in a unit of more than 5 weekly hours.
bool GL6(TeachingRun& run, const LessonCheckRow& l)
{
    if (!EqualsLatin1(l.U71ZM, "H"))
        return true;
    const StoredUnit s = StoredUnitOf(run, l.U71UENR);
    return s.participants > 50 && s.weeklyHours > 5 * run.app.school.UnitsPerLessonHour ? Fails(run, "GL6") : true;
}

}  // namespace

const TeachingCheckGroup& VocationalStructureChecks()
{
    static const TeachingCheckGroup group = {
        {{"GG", GG},
         {"GA1", GA1},
         {"GA2", GA2},
         {"GB1", GB1},
         {"GB2", GB2},
         {"GB3", GB3},
         {"GE1", GE1},
         {"GE2", GE2},
         {"GJ", GJ},
         {"GL4", GL4},
         {"GL5", GL5},
         {"GL6", GL6}},
        {},
    };
    return group;
}

}  // namespace surveys::uvd::checks

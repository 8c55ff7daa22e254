// The teacher code of a main line and of each team-teaching line belongs
// to a teacher of the school, and a teacher of a religion subject holds the
// matching subject entry among his qualification rows. The teachers and
// their entries are the run's, read once: the entries are found by the
// teacher code as the database compares texts (case and trailing blanks
// aside), as a count over the stored rows would find them.
#include "surveys/uvd/checks/TeachingClassRules.h"

#include "core/App.h"
#include "platform/db/JetFunctions.h"

namespace surveys::uvd::checks {

namespace {

using plausi::data::LessonCheckRow;

// The teacher's entries, the codes matched as the database compares
// texts; every code's entries gathered in one walk over the rows.
const QStringList& EntriesOf(TeachingRun& run, const QString& teacher)
{
    static const QStringList none;
    std::optional<QHash<QString, QStringList>>& byTeacher = run.extra().teacherEntries;
    if (!byTeacher) {
        byTeacher.emplace();
        for (const plausi::data::TeacherQualificationRow& q : run.extra().TeacherQualificationRows)
            (*byTeacher)[platform::db::jetTextKey(q.L64LEHK)].append(q.L64LB);
    }
    const auto it = byTeacher->constFind(platform::db::jetTextKey(teacher));
    return it == byTeacher->cend() ? none : *it;
}

// Whether one of the entries is the value as the database compares it,
// the entry with its blanks stripped where asked.
bool HasEntry(const QStringList& entries, const char* value, bool trimmed = false)
{
    const QString v = QLatin1String(value);
    for (const QString& e : entries)
        if (platform::db::compareJetText(trimmed ? TrimBlanks(e) : e, v) == 0)
            return true;
    return false;
}

// ULA: the teacher of a main or team-teaching line is a teacher of the
// school, the codes compared exactly.
bool ULA(TeachingRun& run, const LessonCheckRow& l)
{
    if (run.app.school.IsWaldorfSchool || EqualsLatin1(l.U71ZM, "F"))
        return true;
    std::optional<QSet<QString>>& codes = run.extra().teacherCodes;
    if (!codes) {
        codes.emplace();
        for (const plausi::data::TeacherStatusRow& t : run.extra().TeacherStatusRows)
            codes->insert(t.L61LEHK);
    }
    return codes->contains(l.U71LEHK) ? true : Fails(run, "ULA");
}

// ULD: a religion subject on a main line needs its entry: "EN" is taught
// with the entry "ER", "KN" with "KR", "IL" with "IL" or "IR", the others
// with their own code.
bool ULD(TeachingRun& run, const LessonCheckRow& l)
{
    if (!IsMain(l) || run.app.school.IsWaldorfSchool
        || !IsAny(l.U71FACH, {"OR", "EN", "ER", "KN", "KR", "AR", "YR", "IL", "HR"}))
        return true;
    const QStringList& entries = EntriesOf(run, l.U71LEHK);
    bool held = false;
    if (EqualsLatin1(l.U71FACH, "EN"))
        held = HasEntry(entries, "ER");
    else if (EqualsLatin1(l.U71FACH, "KN"))
        held = HasEntry(entries, "KR");
    else if (EqualsLatin1(l.U71FACH, "IL"))
        held = HasEntry(entries, "IL") || HasEntry(entries, "IR");
    else
        held = HasEntry(entries, l.U71FACH.toLatin1().constData());
    return held ? true : Fails(run, "ULD");
}

// ULE: a teacher of evangelical religion with only the catholic entry, or
// the other way round.
bool ULE(TeachingRun& run, const LessonCheckRow& l)
{
    if (EqualsLatin1(l.U71ZM, "F"))
        return true;
    const QString& subject = EqualsLatin1(l.U71ZM, "T") ? FindUnitMainLine(run, l.U71UENR).U71FACH : l.U71FACH;
    // Only a religion subject asks for the teacher's entries: most lines
    // teach none, and their teacher's entries are not looked up.
    const bool evangelicalSubject = IsAny(subject, {"EN", "ER"});
    if (!evangelicalSubject && !IsAny(subject, {"KN", "KR"}))
        return true;
    const QStringList& entries = EntriesOf(run, l.U71LEHK);
    const bool evangelical = HasEntry(entries, "ER", true);
    const bool catholic = HasEntry(entries, "KR", true);
    if (evangelicalSubject ? !evangelical && catholic : !catholic && evangelical)
        return Fails(run, "ULE");
    return true;
}

}  // namespace

const TeachingCheckGroup& TeacherChecks()
{
    static const TeachingCheckGroup group{
        {{"ULA", ULA}, {"ULD", ULD}, {"ULE", ULE}},
        {},
    };
    return group;
}

}  // namespace surveys::uvd::checks

// A vocational college's lines against its class data: the class a line
// names exists, its school structure and organisation form fit the line's
// group kind and subject, its pupils do not exceed the class's; the
// bilingual subject of "BK"; and every class is taught.
#include "surveys/uvd/checks/TeachingRuleLookups.h"

#include "core/App.h"
#include "plausi/PlausiState.h"

#include <QSet>

#include <initializer_list>

namespace surveys::uvd::checks {

namespace {

using plausi::data::LessonCheckRow;
using plausi::data::LessonClassRow;

bool IsOtherPupils(const LessonCheckRow& l)
{
    return EqualsLatin1(l.U71ZM, "F") && EqualsLatin1(l.U71XYKL, "ANDERE");
}

bool InRange(const QString& value, const QString& from, const QString& to)
{
    return from <= value && value <= to;
}

// The three ways a line names its classes: key match (KeyMatched below:
// the class key and part class joined, or the class key alone when the
// line has no part class), field match and exact match.

// Field match: both keys, or the class key alone when the line has no part
// class.
bool FieldMatch(const LessonCheckRow& l, const LessonClassRow& c)
{
    return c.K81XYKL == l.U71XYKL && (l.U71TK.isEmpty() || c.K81TK == l.U71TK);
}

// Exact match: both keys, an empty part class only an empty one.
bool ExactMatch(const LessonCheckRow& l, const LessonClassRow& c)
{
    return c.K81XYKL == l.U71XYKL && c.K81TK == l.U71TK;
}

const QVector<LessonClassRow>& Classes(TeachingRun& run)
{
    return run.extra().ClassRows;
}

const TeachingRunData::ClassIndex& IndexOf(TeachingRun& run)
{
    std::optional<TeachingRunData::ClassIndex>& index = run.extra().classIndex;
    if (!index) {
        index.emplace();
        const QVector<LessonClassRow>& classes = Classes(run);
        for (qsizetype i = 0; i < classes.size(); ++i) {
            index->byKey[classes.at(i).K81XYKL].append(i);
            index->byJoinedKey[classes.at(i).K81XYKL + classes.at(i).K81TK].append(i);
        }
    }
    return *index;
}

const QVector<qsizetype>& Found(const QHash<QString, QVector<qsizetype>>& index, const QString& key)
{
    static const QVector<qsizetype> none;
    const auto it = index.constFind(key);
    return it == index.cend() ? none : *it;
}

// The classes of the line's class key, in their order; every match of
// the three ways is among them but those of the key match with a part class.
const QVector<qsizetype>& ClassesOfKey(TeachingRun& run, const QString& key)
{
    return Found(IndexOf(run).byKey, key);
}

// The classes that match the line by key match, in their order.
const QVector<qsizetype>& KeyMatched(TeachingRun& run, const LessonCheckRow& l)
{
    return l.U71TK.isEmpty() ? ClassesOfKey(run, l.U71XYKL) : Found(IndexOf(run).byJoinedKey, l.U71XYKL + l.U71TK);
}

const plausi::RuleRows& Rules(TeachingRun& run, const char* table)
{
    return plausi::State(run.app).rules.rows(QLatin1String(table));
}

// HA8: the bilingual subject of a main line at "BK" is one of the form's.
bool HA8(TeachingRun& run, const LessonCheckRow& l)
{
    if (!EqualsLatin1(run.app.school.SchoolForm, "BK") || !IsMain(l) || IsAny(l.U71BU, {"", " ", "  "}))
        return true;
    static const RuleColumn bilingualSubjects{u"Bilingual", u"Fach"};
    return TableHolds(run, bilingualSubjects, l.U71BU.toUpper()) ? true : Fails(run, "HA8");
}

// KA1: the class a line names is in the class data.
bool KA1(TeachingRun& run, const LessonCheckRow& l)
{
    if (EqualsLatin1(l.U71ZM, "T") || IsOtherPupils(l))
        return true;
    for (const qsizetype i : ClassesOfKey(run, l.U71XYKL))
        if (FieldMatch(l, Classes(run).at(i)))
            return true;
    return Fails(run, "KA1");
}

// Whether the subject is allowed by the subject rows of one KB rule; a
// forbidding row of the subject ends everything.
enum class KbOutcome { Allowed, NotFound, Forbidden };

const RuleFields kKbRuleFields{u"KB_Fehler1", {u"ArtDerGruppe_Von", u"ArtDerGruppe_Bis", u"SGL_Von", u"SGL_Bis", u"zähler"}};
const RuleFields kKbSubjectFields{u"KB_Fehler2", {u"ID_Zähler", u"Fach", u"Ungleich"}};
const RuleFields kKdRuleFields{u"KD_Fehler1_B", {u"SGL_Von", u"SGL_Bis", u"KZ_Fach"}};
const RuleFields kKdSubjectFields{u"KD_Fehler2_B", {u"Fach", u"ID_Fach"}};

// The subject rows of the rule, in their order: ID_Zähler is read as a whole
// number, so its text is the number's.
KbOutcome SearchKbRule(const plausi::RuleRows& subjects, const RuleFieldPlaces& f, int rule, const QString& subject)
{
    const int fach = f[1];
    const int unequal = f[2];
    KbOutcome outcome = KbOutcome::NotFound;
    for (const int i : subjects.rowsWith(f[0], QString::number(rule))) {
        if (subjects.integer(i, unequal) != 0) {
            if (subjects.text(i, fach) == subject)
                return KbOutcome::Forbidden;
            outcome = KbOutcome::Allowed;
        } else if (subjects.text(i, fach) == subject) {
            return KbOutcome::Allowed;
        }
    }
    return outcome;
}

// KB: the subject of a main line fits the rules of its classes' group kind
// and school structure.
bool KB(TeachingRun& run, const LessonCheckRow& l)
{
    if (!IsMain(l))
        return true;
    const plausi::RuleRows& rules = Rules(run, "KB_Fehler1");
    const plausi::RuleRows& subjects = Rules(run, "KB_Fehler2");
    const RuleFieldPlaces f = FieldsOf(run, kKbRuleFields);
    const int agFrom = f[0], agTo = f[1], sglFrom = f[2], sglTo = f[3], counter = f[4];
    const RuleFieldPlaces subjectFields = FieldsOf(run, kKbSubjectFields);
    bool failed = false;
    for (const qsizetype i : KeyMatched(run, l)) {
        const LessonClassRow& c = Classes(run).at(i);
        bool selected = false;
        bool allowed = false;
        for (int r = 0; r < rules.count(); ++r) {
            if (!InRange(l.U71AG, rules.text(r, agFrom), rules.text(r, agTo))
                || !InRange(c.K81SGL, rules.text(r, sglFrom), rules.text(r, sglTo)))
                continue;
            selected = true;
            const KbOutcome outcome = SearchKbRule(subjects, subjectFields, rules.integer(r, counter), l.U71FACH);
            if (outcome == KbOutcome::Forbidden)
                return Fails(run, "KB");
            allowed = allowed || outcome == KbOutcome::Allowed;
        }
        if (selected && !allowed)
            failed = true;
    }
    return failed ? Fails(run, "KB") : true;
}

// KC: the school structure of a main line's class fits its group kind.
bool KC(TeachingRun& run, const LessonCheckRow& l)
{
    if (!IsMain(l))
        return true;
    const QString& ag = l.U71AG;
    const bool general = InRange(ag, QStringLiteral("01"), QStringLiteral("31"));
    const bool extra = InRange(ag, QStringLiteral("41"), QStringLiteral("44"));
    const bool dual = InRange(ag, QStringLiteral("71"), QStringLiteral("72"));
    if (!general && !extra && !dual)
        return true;
    bool failed = false;
    for (const qsizetype i : KeyMatched(run, l)) {
        const QString& sgl = Classes(run).at(i).K81SGL;
        const bool fits =
            (general && IsAny(sgl, {"A01", "A02", "A03", "A04", "A12", "A13", "A14", "A15", "A16"}))
            || (extra
                && IsAny(sgl, {"E01", "E02", "E03", "E04", "E05", "E06", "E07", "E08", "E09", "E10", "E11", "E12", "E13"}))
            || (dual && IsAny(sgl, {"D01", "D02", "D05", "D06"}));
        if (fits)
            break;
        failed = true;
    }
    return failed ? Fails(run, "KC") : true;
}

// KD: the subject of a main line is one its class's school structure
// allows.
bool KD(TeachingRun& run, const LessonCheckRow& l)
{
    if (!IsMain(l))
        return true;
    const plausi::RuleRows& rules = Rules(run, "KD_Fehler1_B");
    const plausi::RuleRows& subjects = Rules(run, "KD_Fehler2_B");
    const RuleFieldPlaces f = FieldsOf(run, kKdRuleFields);
    const int from = f[0], to = f[1], kind = f[2];
    const RuleFieldPlaces subjectFields = FieldsOf(run, kKdSubjectFields);
    const int id = subjectFields[1];
    const QVector<int> subjectRows = subjects.rowsWith(subjectFields[0], l.U71FACH);
    bool applied = false;
    for (const qsizetype i : ClassesOfKey(run, l.U71XYKL)) {
        const LessonClassRow& c = Classes(run).at(i);
        for (int r = 0; r < rules.count(); ++r) {
            if (!InRange(c.K81SGL, rules.text(r, from), rules.text(r, to)))
                continue;
            applied = true;
            for (const int s : subjectRows)
                if (subjects.integer(s, id) == rules.integer(r, kind))
                    return true;
        }
    }
    return applied ? Fails(run, "KD") : true;
}

// KE: a public college teaches no "MB".
bool KE(TeachingRun& run, const LessonCheckRow& l)
{
    if (!IsMain(l) || !EqualsLatin1(run.app.school.SchoolOwnershipCode, "1"))
        return true;
    return EqualsLatin1(l.U71FACH, "MB") ? Fails(run, "KE") : true;
}

// KF: the classes of a unit's main line and pupil lines are not of
// organisation forms that exclude each other.
bool KF(TeachingRun& run, const LessonCheckRow& l)
{
    if (!IsMain(l)
        || IsAny(l.U71FACH, {"EN", "ER", "HR", "IL", "KN", "KR", "SP", "MU", "OR", "YR", "D", "M", "E"}))
        return true;
    bool aMain = false;
    bool bMain = false;
    for (const qsizetype i : ClassesOfKey(run, l.U71XYKL)) {
        const LessonClassRow& c = Classes(run).at(i);
        if (!ExactMatch(l, c))
            continue;
        aMain = aMain || IsAny(c.K81OF, {"A", "C", "I"});
        bMain = bMain || IsAny(c.K81OF, {"B", "D", "O", "G", "H", "U", "K", "L", "M"});
    }
    if (!aMain && !bMain)
        return true;
    const QVector<LessonCheckRow>& lines = run.records();
    for (const qsizetype i : UnitOf(run, l.U71UENR).otherLines) {
        const LessonCheckRow& f = lines.at(i);
        if (i <= run.currentIndex() || !EqualsLatin1(f.U71ZM, "F"))
            continue;
        bool aFollow = false;
        bool bFollow = false;
        for (const qsizetype k : ClassesOfKey(run, f.U71XYKL)) {
            const LessonClassRow& c = Classes(run).at(k);
            if (!ExactMatch(f, c))
                continue;
            aFollow = aFollow || IsAny(c.K81OF, {"A", "C", "I"});
            bFollow = bFollow || IsAny(c.K81OF, {"B", "D", "O", "G", "H", "U"});
        }
        if ((aMain && bFollow) || (bMain && aFollow))
            return Fails(run, "KF");
    }
    return true;
}

// KG: no lesson for a class of the forms "E", "F" or "P".
bool KG(TeachingRun& run, const LessonCheckRow& l)
{
    for (const qsizetype i : ClassesOfKey(run, l.U71XYKL))
        if (const LessonClassRow& c = Classes(run).at(i); FieldMatch(l, c) && IsAny(c.K81OF, {"E", "F", "P"}))
            return Fails(run, "KG");
    return true;
}

// KH1: a line of a whole class has no more pupils than all its part
// classes.
bool KH1(TeachingRun& run, const LessonCheckRow& l)
{
    if (!l.U71TK.isEmpty() || IsOtherPupils(l))
        return true;
    bool found = false;
    int pupils = 0;
    for (const qsizetype i : ClassesOfKey(run, l.U71XYKL)) {
        found = true;
        pupils += Classes(run).at(i).K81S;
    }
    return found && l.U71S > pupils ? Fails(run, "KH1") : true;
}

// KH2: a line of a part class has no more pupils than the part class.
bool KH2(TeachingRun& run, const LessonCheckRow& l)
{
    if (l.U71TK.isEmpty() || IsOtherPupils(l))
        return true;
    bool found = false;
    int pupils = 0;
    for (const qsizetype i : ClassesOfKey(run, l.U71XYKL))
        if (const LessonClassRow& c = Classes(run).at(i); ExactMatch(l, c)) {
            found = true;
            pupils += c.K81S;
        }
    return found && l.U71S > pupils ? Fails(run, "KH2") : true;
}

// KA2: every class that is taught at the college has a line.
bool KA2(TeachingRun& run)
{
    QSet<QString> named;
    for (const LessonCheckRow& l : run.records())
        named.insert(l.U71XYKL);
    for (const LessonClassRow& c : Classes(run))
        if (!IsAny(c.K81OF, {"E", "F", "P"}) && !named.contains(c.K81XYKL))
            return Fails(run, "KA2");
    return true;
}

}  // namespace

const TeachingCheckGroup& VocationalClassChecks()
{
    static const TeachingCheckGroup group = {
        {{"HA8", HA8},
         {"KA1", KA1},
         {"KB", KB},
         {"KC", KC},
         {"KD", KD},
         {"KE", KE},
         {"KF", KF},
         {"KG", KG},
         {"KH1", KH1},
         {"KH2", KH2}},
        {{"KA2", KA2}},
    };
    return group;
}

}  // namespace surveys::uvd::checks

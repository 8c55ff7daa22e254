// The values of a vocational college's lines (course kind, weekly hours
// against the office's ranges, the form of the teacher code, pupils, the
// subject "HU", classes repeated within a unit) and its bilingual teaching
// against what the school declares in its master record. The bilingual
// checks hold at "BK" only.
#include "surveys/uvd/checks/TeachingRuleLookups.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "plausi/PlausiState.h"

#include <initializer_list>

namespace surveys::uvd::checks {

namespace {

using plausi::data::LessonCheckRow;

bool AtBK(const TeachingRun& run)
{
    return EqualsLatin1(run.app.school.SchoolForm, "BK");
}

// The school's B01Bilingual, read once per run with the value bound; empty
// when the school has no master record or no answer.
const QString& Bilingual(TeachingRun& run)
{
    std::optional<QString>& answer = run.extra().bilingual;
    if (!answer) {
        answer.emplace();
        core::App& app = run.app;
        if (platform::db::Database* db = app.db.SurveyDb.get()) {
            auto v = db->scalar(QStringLiteral("SELECT B01Bilingual FROM Satz01 WHERE zSNR = ?"),
                                {app.school.CurrentSchoolNumber});
            if (v.ok())
                *answer = v.value().toString();
            else
                run.extra().domain.report(app, v.error().description);
        }
    }
    return *answer;
}

// HA3: the course kind of a main line is one of the school form's.
bool HA3(TeachingRun& run, const LessonCheckRow& l)
{
    if (!IsMain(l) || l.U71AG.isEmpty())
        return true;
    static const RuleFields kinds{u"ZulKuArt", {u"Kursart"}};
    return RuleTable(run, QStringLiteral("ZulKuArt")).rowsWith(FieldsOf(run, kinds)[0], l.U71AG).isEmpty()
               ? Fails(run, "HA3")
               : true;
}

// HA4: the weekly amount of a main line lies in one of the office's ranges,
// given in hours and scaled to minutes in the minute model.
bool HA4(TeachingRun& run, const LessonCheckRow& l)
{
    if (!IsMain(l))
        return true;
    const int factor = run.app.school.MinutesPerUnit == 45 ? 1 : 45;
    static const RuleFields rangeFields{u"ErteilteWoStd", {u"ErtWoStd_Von", u"ErtWoStd_Bis"}};
    const plausi::RuleRows& ranges = RuleTable(run, QStringLiteral("ErteilteWoStd"));
    const RuleFieldPlaces f = FieldsOf(run, rangeFields);
    const int from = f[0], to = f[1];
    for (int i = 0; i < ranges.count(); ++i)
        if (l.U71WST >= ranges.integer(i, from) * factor && l.U71WST <= ranges.integer(i, to) * factor)
            return true;
    return Fails(run, "HA4");
}

bool IsUpperLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || c == u'Ä' || c == u'Ö' || c == u'Ü';
}

// HA6: a teacher code begins with an upper-case letter and goes on with
// upper-case letters, digits and "-".
bool HA6(TeachingRun& run, const LessonCheckRow& l)
{
    if (!IsMain(l))
        return true;
    const QString& code = l.U71LEHK;
    if (code.isEmpty() || !IsUpperLetter(code.at(0)))
        return Fails(run, "HA6");
    for (qsizetype i = 1; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (!IsUpperLetter(c) && !(c >= u'0' && c <= u'9') && c != u'-')
            return Fails(run, "HA6");
    }
    return true;
}

// HA7: 0 to 99 pupils.
bool HA7(TeachingRun& run, const LessonCheckRow& l)
{
    return l.U71S < 0 || l.U71S > 99 ? Fails(run, "HA7") : true;
}

// HC: "HU" is a main line without part class, group kind or pupils.
bool HC(TeachingRun& run, const LessonCheckRow& l)
{
    if (!EqualsLatin1(l.U71FACH, "HU"))
        return true;
    return !IsMain(l) || !l.U71TK.isEmpty() || !l.U71AG.isEmpty() || l.U71S > 0 ? Fails(run, "HC") : true;
}

// HD: no class and part class twice in a unit, neither a follow line
// repeating the main line's nor two follow lines each other's; once per
// main line.
bool HD(TeachingRun& run, const LessonCheckRow& l)
{
    if (!IsMain(l))
        return true;
    const QVector<LessonCheckRow>& lines = run.records();
    const QVector<qsizetype>& others = UnitOf(run, l.U71UENR).otherLines;
    for (const qsizetype i : others) {
        const LessonCheckRow& o = lines.at(i);
        if (o.U71XYKL == l.U71XYKL && o.U71TK == l.U71TK)
            return Fails(run, "HD");
    }
    for (qsizetype a = 0; a < others.size(); ++a) {
        const LessonCheckRow& x = lines.at(others.at(a));
        for (qsizetype b = a + 1; b < others.size(); ++b) {
            const LessonCheckRow& y = lines.at(others.at(b));
            if (x.U71XYKL == y.U71XYKL && x.U71TK == y.U71TK)
                return Fails(run, "HD");
        }
    }
    return true;
}

// BU: bilingual teaching is not given in a language or in one of the
// subjects taught in it anyway.
bool BU(TeachingRun& run, const LessonCheckRow& l)
{
    if (!AtBK(run) || !IsMain(l) || l.U71BU.isEmpty())
        return true;
    return IsAny(l.U71FACH, {"A", "C", "D", "E", "F", "I", "K", "L", "N", "P", "R", "S", "SR", "T", "U", "Z"})
               ? Fails(run, "BU")
               : true;
}

// BUG2: no bilingual line at a school that declares none.
bool BUG2(TeachingRun& run, const LessonCheckRow& l)
{
    if (!AtBK(run) || l.U71BU.trimmed().isEmpty())
        return true;
    return Bilingual(run) == u"0" ? Fails(run, "BUG2") : true;
}

// BUG1: a school that declares bilingual teaching has a bilingual line.
bool BUG1(TeachingRun& run)
{
    if (!AtBK(run))
        return true;
    const QString declared = Bilingual(run).trimmed();
    if (declared.isEmpty() || declared.toInt() == 0)
        return true;
    for (const LessonCheckRow& l : run.records())
        if (!l.U71BU.trimmed().isEmpty())
            return true;
    return Fails(run, "BUG1");
}

// BUH: the school has answered on bilingual teaching.
bool BUH(TeachingRun& run)
{
    if (!AtBK(run))
        return true;
    return IsAny(Bilingual(run), {"0", "1", "2", "3"}) ? true : Fails(run, "BUH");
}

}  // namespace

const TeachingCheckGroup& VocationalValueChecks()
{
    static const TeachingCheckGroup group = {
        {{"HA3", HA3},
         {"HA4", HA4},
         {"HA6", HA6},
         {"HA7", HA7},
         {"HC", HC},
         {"HD", HD},
         {"BU", BU},
         {"BUG2", BUG2}},
        {{"BUG1", BUG1}, {"BUH", BUH}},
    };
    return group;
}

}  // namespace surveys::uvd::checks

// Each coded column of a class row on its own: membership in the office's
// rule tables loaded for the school, or the form of the code.
#include "surveys/kld/checks/ClassChecks.h"

#include "core/App.h"
#include "core/SpecialSchools.h"
#include "plausi/PlausiState.h"
#include "plausi/rules/RuleTableCatalogue.h"
#include "surveys/kld/checks/ClassCheckHelpers.h"

#include <algorithm>

namespace surveys::kld::checks {

using namespace helpers;

namespace {

// "A" to "Z" by character code: a lower-case letter is not among them.
bool CapitalLetter(QChar c)
{
    return c >= u'A' && c <= u'Z';
}

// Matches the capital umlauts only. UmlautOrSharpS converts to upper case before asking, while
// BA450 asks directly, so a small "ä" is refused there.
bool Umlaut(QChar c)
{
    return c == u'Ä' || c == u'Ö' || c == u'Ü';
}

// An umlaut or "ß" once converted to upper case.
bool UmlautOrSharpS(QChar c)
{
    // "ß" has no single-character capital, so toUpper leaves it unchanged and it needs a
    // comparison of its own.
    return Umlaut(c.toUpper()) || c == u'ß';
}

// True means the check has passed because the value is in the rule table. On a miss the result of
// Fail is handed back, so a check can return this call directly.
bool MembershipFails(ClassRun& run, QStringView loader, const QString& value, const char* code)
{
    return InRuleTable(run, loader, value) ? true : Fail(run, code);
}

}  // namespace

bool BA410(ClassRun& run, const ClassCheckRow& c)
{
    return MembershipFails(run, u"ZulJahrgaenge_Kurzbez", c.K81JG, "BA410");
}

bool BA411(ClassRun& run, const ClassCheckRow& c)
{
    const core::SchoolContext& s = run.app.school;
    if (s.IsAdultEducationCollege)
        return MembershipFails(run, u"SF_Kennzeichen", c.K81P, "BA411");
    if (!c.K81P.isEmpty() && UmlautOrSharpS(c.K81P.at(0)))
        return Fail(run, "BA411");
    // These four forms may leave the mark empty, but a filled one must still begin with a capital.
    // For the forms that get past this block an empty mark fails. Only the first character is
    // judged here; BA412 looks at the last.
    if (In(s.SchoolForm, {u"GE", u"GY", u"SG", u"PS"})) {
        if (!c.K81P.isEmpty() && !CapitalLetter(c.K81P.at(0)))
            return Fail(run, "BA411");
        return true;
    }
    if (c.K81P.isEmpty() || !CapitalLetter(c.K81P.at(0)))
        return Fail(run, "BA411");
    return true;
}

bool BA412(ClassRun& run, const ClassCheckRow& c)
{
    // A mark of one character is left to BA411. Of the longer ones "AB" passes, "A1" and "Ab"
    // fail, and "A1B" passes because the middle is not looked at.
    if (run.app.school.IsAdultEducationCollege || c.K81P.size() <= 1)
        return true;
    const QChar last = c.K81P.back();
    if (UmlautOrSharpS(last) || !CapitalLetter(last))
        return Fail(run, "BA412");
    return true;
}

bool IsPartClassNumber(const QString& mark)
{
    // Digits only: "7", "07" and "99" are numbers; a sign, a blank or a
    // decimal point is not. The value lies from 1 to 99.
    if (mark.isEmpty())
        return false;
    // toInt alone would also accept "+7" or blanks around the number, so each character is tested
    // first.
    for (QChar ch : mark)
        if (ch < u'0' || ch > u'9')
            return false;
    bool ok = false;
    const int n = mark.toInt(&ok);
    // ok is false when the digits overflow an int. "00" arrives as 0 and fails the range, while
    // "007" passes as 7.
    return ok && n >= 1 && n <= 99;
}

bool BA413(ClassRun& run, const ClassCheckRow& c)
{
    if (c.K81TK.isEmpty())
        return true;
    return IsPartClassNumber(c.K81TK) ? true : Fail(run, "BA413");
}

bool BA420(ClassRun& run, const ClassCheckRow& c)
{
    const core::SchoolContext& s = run.app.school;
    if (s.IsVocationalCollege)
        return MembershipFails(run, u"GliederungPlain", c.K81SGL, "BA420");
    // A "GY" school is looked up even with an empty track, so the table decides about it. The
    // other forms are looked up only when the track is filled.
    if (s.SchoolForm == u"GY" || !c.K81SGL.isEmpty())
        return MembershipFails(run, u"GliederungFlag14", c.K81SGL, "BA420");
    return true;
}

bool BA430(ClassRun& run, const ClassCheckRow& c)
{
    if (!core::IsWaldorfSchoolWithOwnRules(run.app.school.CurrentSchoolNumber))
        return true;
    return MembershipFails(run, u"GliederungFachklasse", c.K81FK, "BA430");
}

bool BA431(ClassRun& run, const ClassCheckRow& c)
{
    const core::SchoolContext& s = run.app.school;
    if (!s.IsGeneralSchool && !s.IsSpecialNeedsSchool && !s.IsWaldorfSchool)
        return true;
    return MembershipFails(run, u"ZulKlArt", c.K81KART, "BA431");
}

bool BA435(ClassRun& run, const ClassCheckRow& c)
{
    return MembershipFails(run, u"Organisationsform", c.K81OF, "BA435");
}

bool BA440(ClassRun& run, const ClassCheckRow& c)
{
    if (run.app.school.IsAdultEducationCollege)
        return true;
    return MembershipFails(run, u"ZulJahrgaenge", c.K81JGT, "BA440");
}

bool BA442(ClassRun& run, const ClassCheckRow& c)
{
    if (run.app.school.IsAdultEducationCollege || c.K81SBH == 0 || c.K81SBH == -1)
        return true;
    return Fail(run, "BA442");
}

bool BA443(ClassRun& run, const ClassCheckRow& c)
{
    const core::SchoolContext& s = run.app.school;
    if (s.IsWaldorfSchool || s.IsAdultEducationCollege)
        return true;
    return MembershipFails(run, u"Reformpaedagogik", c.K81RPG, "BA443");
}

bool BA450(ClassRun& run, const ClassCheckRow& c)
{
    const core::SchoolContext& s = run.app.school;
    if (s.IsWaldorfSchool || s.IsAdultEducationCollege)
        return true;
    const QString& code = c.K81LEHK;
    if (code.isEmpty())
        return Fail(run, "BA450");
    // A leading blank fails here, so the trim below can only shorten the code at its end.
    if (!CapitalLetter(code.at(0)) && !Umlaut(code.at(0)))
        return Fail(run, "BA450");
    // Trailing blanks are not judged: "AB" with two blanks behind it has size 4 but 2 when
    // trimmed, so only index 1 is tested. The blank inside "A B" is reached by the loop and fails.
    const qsizetype checked = std::min(code.size(), code.trimmed().size());
    for (qsizetype i = 1; i < checked; ++i) {
        const QChar ch = code.at(i);
        if (!(ch >= u'0' && ch <= u'9') && !CapitalLetter(ch) && !Umlaut(ch) && ch != u'-')
            return Fail(run, "BA450");
    }
    return true;
}

bool BA510ForGrade(ClassRun& run, const ClassCheckRow& c, const QString& grade)
{
    const core::SchoolContext& s = run.app.school;
    if (s.IsVocationalCollege)
        return true;  // a stored count is always a number
    bool fails = false;
    // The order of the branches matters. Adult education colleges and Waldorf schools have no
    // upper limit, and special needs schools other than "SG" stop at 45 in every grade. Only after
    // that does the grade decide: a count of 46 passes in "11" but fails in "10".
    if (s.IsAdultEducationCollege || s.IsWaldorfSchool)
        fails = c.K81S <= 0;
    else if (s.IsSpecialNeedsSchool && s.SchoolForm != u"SG")
        fails = c.K81S < 1 || c.K81S > 45;
    else if (In(grade, {u"11", u"12", u"13", u"14", u"EF", u"Q1", u"Q2"}))
        fails = c.K81S < 1 || c.K81S > 450;
    else
        fails = c.K81S < 1 || c.K81S > 45;
    return fails ? Fail(run, "BA510") : true;
}

bool BA510(ClassRun& run, const ClassCheckRow& c)
{
    return BA510ForGrade(run, c, c.K81JG);
}

bool BA610(ClassRun& run, const ClassCheckRow& c)
{
    static const QString kLetters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // contains() finds an empty string in any text, so the Blank test is what refuses an empty
    // value.
    if (Blank(c.K81ADKZ) || !kLetters.contains(c.K81ADKZ, Qt::CaseSensitive))
        return Fail(run, "BA610");
    return true;
}

bool BB441(ClassRun& run, const ClassCheckRow& c)
{
    return MembershipFails(run, u"FoerderschwerpunktFlag12", c.K81FSP, "BB441");
}

bool BB442(ClassRun& run, const ClassCheckRow& c)
{
    return MembershipFails(run, u"Foerderschwerpunkt2Flag12", c.K81FSP2, "BB442");
}

namespace {

bool MainSurveyRun(ClassRun& run, const ClassCheckRow&)
{
    return run.app.SurveyNumber == 4;
}

}  // namespace

const QList<ClassCheck>& ClassCodeChecks()
{
    // Built on the first call and shared by later ones. BA450 alone carries a condition,
    // MainSurveyRun, which looks at the survey number and not at the row.
    static const QList<ClassCheck> checks = {
        {"BA410", BA410}, {"BA411", BA411}, {"BA412", BA412}, {"BA413", BA413},
        {"BA420", BA420}, {"BA430", BA430}, {"BA431", BA431}, {"BA435", BA435},
        {"BA440", BA440}, {"BA442", BA442}, {"BA443", BA443}, {"BA450", BA450, MainSurveyRun},
        {"BA510", BA510}, {"BA610", BA610}, {"BB441", BB441}, {"BB442", BB442},
    };
    return checks;
}

}  // namespace surveys::kld::checks

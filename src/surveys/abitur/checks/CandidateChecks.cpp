/*
 * Tests one examination candidate against the plausibility rules and offers the tests as an
 * ordered table of code, function and school-form predicate. A check works through a Rules object:
 * it reports each broken rule there and ends with done(), which records the code at once for all
 * of them and returns whether the candidate passed. The Info text is state of the run, so the last
 * text set before done() goes with the finding. Rule tables, key databases and the set of repeated
 * candidate numbers are reached through the run. Input that cannot be evaluated leaves a check as
 * a CheckError instead of a result.
 */
#include "surveys/abitur/checks/AbiturChecks.h"

#include "core/App.h"
#include "core/database/Databases.h"
#include "platform/db/Database.h"
#include "platform/db/JetFunctions.h"
#include "plausi/PlausiState.h"
#include "plausi/RuleTables.h"
#include "core/SpecialSchools.h"

#include <array>
#include <cmath>

namespace surveys::abitur::checks {

namespace {

// The rules of one check: a broken rule fails the check and marks it found,
// so that a run-time error after it still records the code once.
class Rules {
public:
    // With clearInfo the text of an earlier check cannot stick to this one's finding. With false
    // the run's Info is left as it stands until a broke(info) replaces it.
    Rules(AbiturRun& run, const char* code, bool clearInfo = true) : m_run(run), m_code(code)
    {
        if (clearInfo)
            m_run.setInfo(QString());
    }
    // Leaves the Info alone, so a text set by an earlier broken rule of the same check survives.
    void broke()
    {
        m_failed = true;
        m_run.markFound();
    }
    // Replaces the Info, so of several broken rules with a text the last one is what the finding
    // shows.
    void broke(const QString& info)
    {
        broke();
        SetInfo(m_run, info);
    }
    // Must end every check: the destructor records nothing, so a return past done() would lose the
    // finding. True means that no rule was broken.
    bool done()
    {
        if (m_failed)
            m_run.record(QLatin1String(m_code));
        return !m_failed;
    }

private:
    AbiturRun& m_run;
    // Not copied; the checks pass string literals, which live as long as the program.
    const char* m_code;
    bool m_failed = false;
};

// Compared exactly and untrimmed by F13 and F15, so a code with a blank after it is not counted as
// one of these.
const QStringList kReligion = {QStringLiteral("ER"), QStringLiteral("KR"), QStringLiteral("HR"), QStringLiteral("OR"),
                               QStringLiteral("YR")};
// Searched as one text. The commas keep two-letter codes from matching: "E" occurs in it, "EK" and
// "GE" do not.
const QString kForeignLetters = QStringLiteral("C,E,F,G,H,I,K,L,N,O,P,R,S,T,U,Z");

bool Blank(const QString& s)
{
    return s.trimmed().isEmpty();
}

// The codes as stored, blanks included, for the checks that compare or measure them exactly.
std::array<QString, 4> Subjects(const Candidate& c)
{
    return {c.X93F1, c.X93F2, c.X93F3, c.X93F4};
}

// The same four codes without surrounding blanks; F22 and F23 use both forms, so keep track of
// which array a rule reads.
std::array<QString, 4> TrimmedSubjects(const Candidate& c)
{
    return {c.X93F1.trimmed(), c.X93F2.trimmed(), c.X93F3.trimmed(), c.X93F4.trimmed()};
}

bool Among(const std::array<QString, 4>& subjects, const QString& code)
{
    return std::find(subjects.begin(), subjects.end(), code) != subjects.end();
}

// A subject counts as a foreign language when its trimmed code occurs in the
// letter list; an empty code occurs in every text.
bool IsForeignLanguage(const QString& subject)
{
    return kForeignLetters.contains(subject.trimmed());
}

// Gives -1 when the count fails. Each caller has to decide what that means: B07 treats it as not
// found, C056 as no further form, and F12 raises an error.
int CountRows(AbiturRun& run, platform::db::Database* db, const QString& domain, const QString& criteria,
              const QVariantList& params)
{
    return run.extra().domain.count(run.app, db, domain, criteria, params);
}

// Whether more than one of the school's rows has the number, compared as
// "X93SLN = ?" compares. The repeated numbers are read once for the run,
// grouped by the engine: a count for each candidate read all of the
// school's rows for each candidate. A failed reading counts as no second
// row, as a failed count did, and is told once.
bool NumberRepeated(AbiturRun& run, const QString& number)
{
    std::optional<QSet<QString>>& repeated = run.extra().repeatedNumbers;
    if (!repeated) {
        // Filled before the reading is tried: after a failure the empty set stays, so later
        // candidates neither query nor report again and simply get false.
        repeated.emplace();
        platform::db::Database* db = run.app.db.SurveyDb.get();
        if (!db) {
            run.extra().domain.report(run.app, "DCount", QStringLiteral("Die Datenbank ist nicht geöffnet."));
            return false;
        }
        // Only numbers held by at least two rows come back, so membership in the set is already
        // the answer.
        const auto numbers = db->firstColumn(QStringLiteral("SELECT X93SLN FROM Satz93 WHERE zSNR = ? AND X93SLN Is Not "
                                                            "Null GROUP BY X93SLN HAVING Count(*) > 1"),
                                             {SchoolNumber(run)});
        if (!numbers.ok()) {
            run.extra().domain.report(run.app, "DCount", numbers.error().description);
            return false;
        }
        // Stored under the same key as the lookup below; both sides have to go through jetTextKey,
        // or numbers the engine holds equal would be missed.
        for (const QVariant& n : numbers.value())
            repeated->insert(platform::db::jetTextKey(n.toString()));
    }
    return repeated->contains(platform::db::jetTextKey(number));
}

// The first character of a text as a number; what is no digit raises the
// check's error.
int FirstDigit(const QString& text)
{
    // The emptiness test comes first because at(0) needs a character. isDigit also accepts digits
    // of other scripts, which the limit of 127 shuts out.
    if (text.isEmpty() || !text.at(0).isDigit() || text.at(0).unicode() > 127)
        throw CheckError("Typen unverträglich");
    return text.at(0).digitValue();
}

// --- the checks ------------------------------------------------------------------

bool A02(AbiturRun& run, const Candidate& c)
{
    Rules rules(run, "A02");
    const QString& n = c.X93SLN;
    // Only four or five characters pass, and not all zeros: "1234" and "12345" are accepted, "123"
    // and "00000" are broken with the number as Info. What is no number breaks the rule with an
    // empty Info.
    if (IsGermanNumber(n)) {
        const bool five = n.size() == 5 && n != u"00000";
        const bool four = n.size() == 4 && n != u"0000";
        if (!five && !four)
            rules.broke(n);
    } else {
        rules.broke();
    }
    // Asked even when the form of the number is already wrong. A "123" held by two rows still
    // gives one finding, with "123" as its Info.
    if (NumberRepeated(run, n))
        rules.broke();
    return rules.done();
}

bool B01B(AbiturRun& run, const Candidate& c)
{
    Rules rules(run, "B01B");
    // The table already limits this check to WB; the test here makes it pass for other forms if it
    // is called directly.
    if (IsForm(run, {"WB"}) && c.X93BKZ != u"K" && c.X93BKZ != u"G")
        rules.broke(c.X93BKZ);
    return rules.done();
}

bool B02(AbiturRun& run, const Candidate& c)
{
    Rules rules(run, "B02");
    if (IsForm(run, {"BK", "SB"})) {
        // The vocational codes are compared as stored, while the G8 and G9 below are compared
        // trimmed: "G8 " passes there, "D01 " breaks here.
        if (!QStringList{QStringLiteral("D01"), QStringLiteral("D02"), QStringLiteral("D05"), QStringLiteral("D06")}.contains(c.X93SGL))
            rules.broke(c.X93SLN);
    } else if (IsForm(run, {"GY", "GE"})) {
        const QString t = c.X93SGL.trimmed();
        if (t != u"G8" && t != u"G9")
            rules.broke(c.X93SLN);
    }
    return rules.done();
}

bool B05(AbiturRun& run, const Candidate& c)
{
    Rules rules(run, "B05");
    // The order matters: AsGermanNumber raises an error for what is no number, so that case has to
    // be sorted out before the year is read.
    if (!IsGermanNumber(c.X93GEB)) {
        rules.broke(QString());
    } else if (c.X93GEB.trimmed().size() != 4) {
        rules.broke(c.X93GEB);
    } else {
        // Four characters need not be a year: "19,9" gets this far as 19.9 and falls to the range
        // test.
        const double year = AsGermanNumber(c.X93GEB);
        // The default range, for forms not named below; both ends are admitted. The birth year
        // 2006 passes for GY and WB but breaks for BK, whose range ends at 2005. The bounds are
        // constants and do not follow the survey year.
        int from = 1999;
        int to = 2007;
        if (IsForm(run, {"BK", "SB"})) {
            from = 1963;
            to = 2005;
        } else if (IsForm(run, {"WB"})) {
            from = 1960;
            to = 2006;
        }
        if (year < from || year > to)
            rules.broke(c.X93SLN);
    }
    return rules.done();
}

bool B06(AbiturRun& run, const Candidate& c)
{
    Rules rules(run, "B06");
    // The first column of the rule table is the list of admitted values, compared exactly. An
    // empty table would therefore break the rule for every candidate.
    const plausi::RuleRows& sexes = plausi::State(run.app).rules.rows(QStringLiteral("Geschlecht"));
    bool found = false;
    for (int i = 0; i < sexes.count() && !found; ++i)
        found = sexes.text(i, 0) == c.X93MW;
    if (!found)
        rules.broke(c.X93SLN);
    return rules.done();
}

bool B07(AbiturRun& run, const Candidate& c)
{
    Rules rules(run, "B07");
    // An empty nationality passes without a query.
    const QString nat = c.X93NAT.trimmed();
    // A failed lookup (-1) counts as not found.
    if (!nat.isEmpty()
        && CountRows(run, run.app.db.KeyTablesDb.get(), QStringLiteral("Nationalitäten"),
                     QStringLiteral("Schlüssel = ?"), {nat})
               <= 0)
        rules.broke(c.X93SLN);
    return rules.done();
}

bool B09(AbiturRun& run, const Candidate& c)
{
    Rules rules(run, "B09");
    // BK and SB admit the status "1" alone, the other forms "1" to "4"; the comparison is exact,
    // so a blank value breaks the rule in both branches.
    if (IsForm(run, {"BK", "SB"})) {
        if (c.X93STAT != u"1")
            rules.broke(c.X93SLN);
    } else if (!QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}.contains(c.X93STAT)) {
        rules.broke(c.X93SLN);
    }
    return rules.done();
}

bool B10(AbiturRun& run, const Candidate& c)
{
    Rules rules(run, "B10");
    const QString& grade = c.X93NOTE;
    // This first part looks at the leading digit alone and covers BK and SB; the part about the
    // comma below applies to every school form.
    if (IsForm(run, {"BK", "SB"}) && !grade.isEmpty()) {
        // A grade that does not begin with a digit is out of range; an empty
        // grade is left to the check of required fields.
        const QChar first = grade.at(0);
        const bool digit = first.unicode() < 128 && first.isDigit();
        if (!digit || first.digitValue() < 1 || first.digitValue() > 4)
            rules.broke(c.X93SLN);
    }
    // A grade without a comma skips all of these rules. For "3,7" the comma is at 1, p is 2 and
    // after is "7", which passes.
    const int comma = grade.indexOf(u',');
    if (comma >= 0) {
        const int p = comma + 1;
        const QString after = grade.mid(p);
        // At most one decimal place: "2,35" leaves "35" and breaks.
        if (after.trimmed().size() > 1)
            rules.broke(c.X93SLN);
        // Raises a CheckError when the grade does not begin with a digit, as in ",5". A rule
        // broken before that is already marked as found.
        const int first = FirstDigit(grade);
        // The best value with a leading 4 is exactly 4: "4,0" passes, "4,1" leaves 1 and breaks.
        if (first == 4 && LeadingNumber(after) > 0)
            rules.broke(c.X93SLN);
        if (first > 4)
            rules.broke(c.X93SLN);
        // The comma has to be the second character: "12,3" gives p = 3. An Info set by the rules
        // above is kept.
        if (p > 2)
            rules.broke();
    }
    return rules.done();
}

bool B14OfSubject(AbiturRun& run, const QString& subject, int n)
{
    // Nothing needs clearing here, because the only broken rule sets its own Info.
    Rules rules(run, "B14", false);
    const plausi::RuleRows& admitted = plausi::State(run.app).rules.rows(QStringLiteral("Abiturfaecher"));
    bool found = false;
    for (int i = 0; i < admitted.count() && !found; ++i)
        found = admitted.text(i, 0) == subject;
    // The position goes into the Info because the four B14 entries share one code; an unknown
    // third subject "XX" reads "Fach 3 XX".
    if (!found)
        rules.broke(u"Fach " + QString::number(n) + u' ' + subject);
    return rules.done();
}

bool B14First(AbiturRun& run, const Candidate& c)
{
    return B14OfSubject(run, c.X93F1, 1);
}
bool B14Second(AbiturRun& run, const Candidate& c)
{
    return B14OfSubject(run, c.X93F2, 2);
}
bool B14Third(AbiturRun& run, const Candidate& c)
{
    return B14OfSubject(run, c.X93F3, 3);
}
bool B14Fourth(AbiturRun& run, const Candidate& c)
{
    return B14OfSubject(run, c.X93F4, 4);
}

bool C01(AbiturRun& run, const Candidate& c)
{
    Rules rules(run, "C01");
    // A year of "0000" counts as not entered.
    const bool noYear = Blank(c.X93GEB) || c.X93GEB.trimmed() == u"0000";
    const bool noSubject = Blank(c.X93F1) || Blank(c.X93F2) || Blank(c.X93F3) || Blank(c.X93F4);
    // Stays false for a school form none of the branches names, so such a candidate passes. The
    // Info is the candidate number and does not say which field is missing.
    bool missing = false;
    if (IsForm(run, {"GE", "GY", "SG"}))
        missing = noYear || Blank(c.X93MW) || noSubject || Blank(c.X93STAT);
    else if (IsForm(run, {"BK", "SB"}))
        missing = Blank(c.X93SGL) || Blank(c.X93FK) || Blank(c.X93ABGART) || Blank(c.X93MW) || Blank(c.X93NOTE)
                  || Blank(c.X93GEB) || c.X93GEB == u"0000" || c.X93STAT != u"1";
    else if (IsForm(run, {"FW"}))
        missing = Blank(c.X93GEB) || Blank(c.X93MW) || Blank(c.X93STAT);
    else if (IsForm(run, {"WB"}))
        missing = Blank(c.X93BKZ) || Blank(c.X93MW) || noSubject || Blank(c.X93STAT) || noYear;
    if (missing)
        rules.broke(c.X93SLN);
    return rules.done();
}

bool C03(AbiturRun& run, const Candidate& c)
{
    Rules rules(run, "C03");
    // Only status "1" needs a grade, from 1 to 4 with both ends admitted; the other statuses are
    // C04's case. The missing value is tested before the grade is read.
    if (c.X93STAT == u"1") {
        const std::optional<double> grade = GermanNumber(c.X93NOTE);
        if (!grade || *grade < 1 || *grade > 4)
            rules.broke(c.X93SLN);
    }
    return rules.done();
}

bool C04(AbiturRun& run, const Candidate& c)
{
    Rules rules(run, "C04");
    // The counterpart of C03: without status "1" no grade may be entered. "2,3" reads as 2 and
    // breaks, while "0,0" reads as 0 and passes.
    if (c.X93STAT != u"1" && LeadingNumber(c.X93NOTE) != 0)
        rules.broke(c.X93SLN);
    return rules.done();
}

bool C05(AbiturRun& run, const Candidate& c)
{
    Rules rules(run, "C05");
    if (QStringList{QStringLiteral("199"), QStringLiteral("299"), QStringLiteral("399"), QStringLiteral("499"), QStringLiteral("599")}.contains(c.X93NAT))
        rules.broke(c.X93SLN);
    return rules.done();
}

bool C054(AbiturRun& run, const Candidate& c)
{
    Rules rules(run, "C054", false);
    // The track G8 is admitted only at schools with examination tracks.
    if (!core::IsSchoolWithExaminationTracks(SchoolNumber(run)) && c.X93SGL.trimmed() == u"G8")
        rules.broke();
    return rules.done();
}

bool C056(AbiturRun& run, const Candidate& c)
{
    // The conditions run from cheap to costly: the school directory is queried only for a G8
    // candidate of a school that is not a compound school.
    Rules rules(run, "C056", false);
    // A failed count (-1) is no further school form.
    if (c.X93SGL.trimmed() == u"G8" && !run.app.school.IsCompoundSchool
        && CountRows(run, run.app.db.SchoolDirectoryDb.get(), QStringLiteral("WeitereSF"),
                     QStringLiteral("SNR = ? And SGL = 'G01'"), {SchoolNumber(run)})
               > 0)
        rules.broke();
    return rules.done();
}

bool D01(AbiturRun& run, const Candidate& c)
{
    Rules rules(run, "D01");
    const QString& sgl = c.X93SGL;
    const QString& kind = c.X93ABGART;
    // An SGL outside the four codes leaves this false; B02 reports such a code, so the candidate
    // gets no second finding for it here. D01 with "5K" passes, D01 with "4K" breaks.
    bool wrong = false;
    if (sgl == u"D01")
        wrong = kind != u"5K" && kind != u"0K";
    else if (sgl == u"D02")
        wrong = kind != u"4K" && kind != u"0K";
    else if (sgl == u"D05" || sgl == u"D06")
        wrong = kind != u"8K" && kind != u"8Q";
    if (wrong)
        rules.broke(c.X93SLN);
    return rules.done();
}

bool D02(AbiturRun& run, const Candidate& c)
{
    Rules rules(run, "D02");
    // Both ends belong to the range; a single admitted number is written with equal ends.
    struct Range {
        int from;
        int to;
    };
    // The gaps are part of the rule: 10800 lies in none of these ranges and breaks under D01, but
    // passes under D05 and D06, whose one range runs from 10100 to 11100.
    static const QList<Range> d01 = {{10100, 10700}, {10900, 10900}, {11100, 11100},
                                     {11200, 11200}, {11400, 11400}, {11500, 11500}};
    static const QList<Range> d02 = {{10100, 10400}, {10600, 10600}, {10700, 10700},
                                     {10900, 11500}, {12000, 12000}, {12100, 12100}};
    static const QList<Range> d05 = {{10100, 11100}};
    // Stays null for an SGL without a list, and the check then passes.
    const QList<Range>* admitted = nullptr;
    if (c.X93SGL == u"D01")
        admitted = &d01;
    else if (c.X93SGL == u"D02")
        admitted = &d02;
    else if (c.X93SGL == u"D05" || c.X93SGL == u"D06")
        admitted = &d05;
    if (admitted) {
        // What is no number leaves ok false and breaks the rule without raising an error.
        const std::optional<double> fk = GermanNumber(c.X93FK);
        bool ok = false;
        if (fk) {
            // Under the default rounding mode "10700,5" becomes 10700 and passes under D01;
            // "10701,5" becomes 10702 and breaks.
            const double whole = std::nearbyint(*fk);  // halves to the even number
            for (const Range& r : *admitted)
                ok = ok || (whole >= r.from && whole <= r.to);
        }
        if (!ok)
            rules.broke(c.X93SLN);
    }
    return rules.done();
}

bool F07(AbiturRun& run, const Candidate& c)
{
    Rules rules(run, "F07");
    // A comparison of texts, not of numbers. An empty value sorts before "0" and passes, as do "0"
    // and "1"; "2" and "10" sort after "0" and break.
    if (QString::compare(c.X93F1T, u"0") > 0 && c.X93F1T != u"1")
        rules.broke(c.X93SLN);
    return rules.done();
}

bool F10(AbiturRun& run, const Candidate& c)
{
    Rules rules(run, "F10");
    // Only the first two subjects are tested, and ER and KR are not in this list. If both subjects
    // are in it, the Info names the second.
    static const QStringList kinds = {QStringLiteral("HR"), QStringLiteral("OR"), QStringLiteral("YR")};
    if (kinds.contains(c.X93F1))
        rules.broke(c.X93F1);
    if (kinds.contains(c.X93F2))
        rules.broke(c.X93F2);
    return rules.done();
}

bool F12(AbiturRun& run, const Candidate& c)
{
    Rules rules(run, "F12");
    // The name has a hyphen and needs the brackets in the statement. A combination is broken when
    // no row matches, so the rows of this table are in effect the admitted combinations, whatever
    // its name suggests.
    const int rows = CountRows(run, run.app.db.KeyTablesDb.get(), QStringLiteral("[F12-Fehler]"),
                               QStringLiteral("AF1 = ? AND AF2 = ? AND AF3 = ? AND AF4 = ?"),
                               {c.X93F1A, c.X93F2A, c.X93F3A, c.X93F4A});
    // Without this, -1 would slip past the test for 0 below and the candidate would pass
    // unchecked.
    if (rows < 0)
        throw CheckError("Die Tabelle F12-Fehler kann nicht gelesen werden.");
    if (rows == 0)
        rules.broke(c.X93SLN + u" Kombination Aufgabenfeld: " + c.X93F1A + u'-' + c.X93F2A + u'-' + c.X93F3A + u'-'
                    + c.X93F4A);
    return rules.done();
}

bool F13(AbiturRun& run, const Candidate& c)
{
    Rules rules(run, "F13");
    // A religion subject and SP may not stand together, in whatever positions: ER first and SP
    // fourth breaks the rule.
    const std::array<QString, 4> s = Subjects(c);
    bool broken = false;
    for (int i = 0; i < 4 && !broken; ++i) {
        if (Blank(s[i]) || !kReligion.contains(s[i]))
            continue;
        for (int j = 0; j < 4; ++j)
            broken = broken || (j != i && s[j] == u"SP");
    }
    if (broken)
        rules.broke(c.X93SLN);
    return rules.done();
}

bool F14(AbiturRun& run, const Candidate& c)
{
    Rules rules(run, "F14");
    // In WB, SP may be neither third nor fourth subject. Elsewhere it may never be third, and
    // fourth only when the directory entry is 1; the directory is asked only for a candidate with
    // SP in fourth place.
    if (IsForm(run, {"WB"})) {
        if (c.X93F3 == u"SP" || c.X93F4 == u"SP")
            rules.broke(c.X93SLN);
    } else if (c.X93F3 == u"SP") {
        rules.broke(c.X93SLN);
    } else if (c.X93F4 == u"SP" && SportInAbitur(run) != 1) {
        // A school without the entry has no sport in the Abitur.
        rules.broke(c.X93SLN);
    }
    return rules.done();
}

bool F15(AbiturRun& run, const Candidate& c)
{
    Rules rules(run, "F15");
    const std::array<QString, 4> s = Subjects(c);
    bool same = false;
    int religions = 0;
    for (int i = 0; i < 4; ++i) {
        // Blank subjects are not compared with one another, so two missing ones are no duplicate;
        // C01 deals with missing subjects.
        if (!Blank(s[i]))
            for (int j = i + 1; j < 4; ++j)
                same = same || s[i] == s[j];
        // Counted apart from the duplicates because ER beside KR is not the same code twice but
        // still makes two religion subjects.
        if (kReligion.contains(s[i]))
            ++religions;
    }
    if (same || religions >= 2)
        rules.broke(c.X93SLN);
    return rules.done();
}

bool F21(AbiturRun& run, const Candidate& c)
{
    Rules rules(run, "F21");
    const std::array<QString, 4> s = TrimmedSubjects(c);
    const bool d = Among(s, QStringLiteral("D"));
    const bool m = Among(s, QStringLiteral("M"));
    bool foreign = false;
    for (const QString& x : s)
        foreign = foreign || IsForeignLanguage(x);
    // In short, D or M has to be there, and beside it the other one or a foreign language. D with
    // E passes; E with F but neither D nor M breaks.
    if ((!d && !m) || (d && !m && !foreign) || (m && !d && !foreign))
        rules.broke();
    return rules.done();
}

bool F22(AbiturRun& run, const Candidate& c)
{
    Rules rules(run, "F22");
    // These lists are searched as text, so a part of a code would match too. The length tests
    // below prevent that: "C" occurs in "CH" but is only one character long.
    static const QString sciences = QStringLiteral("BI,CH,PH");
    static const QString technical = QStringLiteral("GO,IF,TC,UB");
    static const QString both = sciences + u',' + technical;
    const std::array<QString, 4> t = TrimmedSubjects(c);
    const std::array<QString, 4> s = Subjects(c);
    bool inBoth = false;
    for (const QString& x : t)
        inBoth = inBoth || (x.size() > 1 && both.contains(x));
    // SP, and likewise KU or MU below, may not be combined with a subject of either list: SP with
    // IF breaks the rule.
    if (Among(t, QStringLiteral("SP")) && inBoth)
        rules.broke();
    if ((Among(t, QStringLiteral("KU")) || Among(t, QStringLiteral("MU"))) && inBoth)
        rules.broke();
    // One of the pair has to be a science, the other may come from either list: BI with CH and BI
    // with IF break, GO with IF does not.
    bool pair = false;
    for (int i = 0; i < 4; ++i) {
        if (s[i].size() != 2 || !sciences.contains(s[i]))
            continue;
        for (int j = 0; j < 4; ++j) {
            // The length test also keeps out an empty code, which contains() would find in every
            // text.
            if (j == i || s[j].size() != 2)
                continue;
            pair = pair || sciences.contains(s[j]) || technical.contains(s[j]);
        }
    }
    if (pair)
        rules.broke();
    return rules.done();
}

bool F23(AbiturRun& run, const Candidate& c)
{
    Rules rules(run, "F23");
    static const QString society = QStringLiteral("EK,GE,PA,PL,PS,RK,SL,VW,WW");
    const std::array<QString, 4> t = TrimmedSubjects(c);
    const std::array<QString, 4> s = Subjects(c);
    // All three rules concern only candidates without M. They can break together and still give
    // one finding, with an empty Info.
    if (!Among(t, QStringLiteral("M"))) {
        if (Among(t, QStringLiteral("KU")) || Among(t, QStringLiteral("MU")) || Among(t, QStringLiteral("SP")))
            rules.broke();
        int foreign = 0;
        int social = 0;
        for (int i = 0; i < 4; ++i) {
            if (IsForeignLanguage(t[i]))
                ++foreign;
            // The length is taken from the stored code and the search from the trimmed one, so a
            // single letter such as "E" is not found inside "EK".
            if (s[i].size() == 2 && society.contains(t[i]))
                ++social;
        }
        // Two foreign languages, or two subjects of the society list such as EK with GE, are one
        // too many when M is missing.
        if (foreign >= 2)
            rules.broke();
        if (social >= 2)
            rules.broke();
    }
    return rules.done();
}

// The school forms of the checks that do not run everywhere.
bool WeiterbildungOnly(const core::App& a)
{
    return Form(a, {"WB"});
}

bool VocationalGymnasiumOrComprehensive(const core::App& a)
{
    return Form(a, {"BK", "SB", "GY", "GE"});
}

bool Vocational(const core::App& a)
{
    return Form(a, {"BK", "SB"});
}

bool NotVocational(const core::App& a)
{
    // Covers every form but BK and SB, including any that is added later.
    return !Vocational(a);
}

bool NeitherVocationalNorWaldorf(const core::App& a)
{
    return !Form(a, {"BK", "SB", "FW"});
}

// The school with examination subjects of its own is left out.
bool NeitherVocationalNorWaldorfNorOwnSubjects(const core::App& a)
{
    // Only F07 and F10, the rules on the first two subjects, make this exception; the other
    // subject checks still run for that school.
    return NeitherVocationalNorWaldorf(a) && !core::IsSchoolWithOwnExaminationSubjects(a.school.CurrentSchoolNumber);
}

bool ComprehensiveOnly(const core::App& a)
{
    return Form(a, {"GE"});
}

bool GymnasiumOnly(const core::App& a)
{
    return Form(a, {"GY"});
}

bool ComprehensiveGymnasiumOrWeiterbildung(const core::App& a)
{
    return Form(a, {"GE", "GY", "WB"});
}

bool ComprehensiveOrGymnasium(const core::App& a)
{
    return Form(a, {"GE", "GY"});
}

}  // namespace

// Built on the first call and kept until the program ends, so the reference stays valid. B14
// stands here four times under one code, and a candidate can therefore get up to four B14
// findings. A predicate here and an IsForm test inside a check both have to admit a form before
// its rules apply, so change them together.
const QList<CandidateCheckEntry>& CandidateCheckEntries()
{
    // B14 is checked for each of the four subjects.
    static const QList<CandidateCheckEntry> entries = {
        {"A02", A02},
        {"B01B", B01B, WeiterbildungOnly},
        {"B02", B02, VocationalGymnasiumOrComprehensive},
        {"B05", B05},
        {"B06", B06},
        {"B07", B07},
        {"B09", B09},
        {"B10", B10},
        {"B14", B14First, NeitherVocationalNorWaldorf},
        {"B14", B14Second, NeitherVocationalNorWaldorf},
        {"B14", B14Third, NeitherVocationalNorWaldorf},
        {"B14", B14Fourth, NeitherVocationalNorWaldorf},
        {"C01", C01},
        {"C03", C03, NotVocational},
        {"C04", C04, NotVocational},
        {"C05", C05, Vocational},
        {"C054", C054, ComprehensiveOnly},
        {"C056", C056, GymnasiumOnly},
        {"D01", D01, Vocational},
        {"D02", D02, Vocational},
        {"F07", F07, NeitherVocationalNorWaldorfNorOwnSubjects},
        {"F10", F10, NeitherVocationalNorWaldorfNorOwnSubjects},
        {"F12", F12, NeitherVocationalNorWaldorf},
        {"F13", F13, NeitherVocationalNorWaldorf},
        {"F14", F14, NeitherVocationalNorWaldorf},
        {"F15", F15, NeitherVocationalNorWaldorf},
        {"F21", F21, ComprehensiveGymnasiumOrWeiterbildung},
        {"F22", F22, ComprehensiveOrGymnasium},
        {"F23", F23, ComprehensiveOrGymnasium},
    };
    return entries;
}

}  // namespace surveys::abitur::checks

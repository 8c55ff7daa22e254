// The track a class stands in against what the school directory grants the
// school, the organisation form against the school's all-day status, the
// size of a class and of an upper-school grade against the bounds of the
// school form, and the agreement of a class row's pupil counts.
#include "surveys/kld/checks/ClassChecks.h"

#include "core/App.h"
#include "platform/base/Text.h"
#include "platform/db/Database.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "plausi/PlausiState.h"
#include "plausi/rules/RuleTableCatalogue.h"
#include "surveys/kld/checks/ClassCheckHelpers.h"

namespace surveys::kld::checks {

using namespace helpers;

namespace {

// Pupil sums are 16-bit integers in the stored rows.
int Pupils16(double sum)
{
    // The fraction is cut off first, then the value wraps into 16 bits: 40000 becomes -25536 and
    // falls below the usual bounds. The sum has to fit into an int before the narrowing.
    return static_cast<qint16>(static_cast<int>(sum));
}

bool AnyAttachedForm(const ClassRun& run, const std::function<bool(const core::AttachedSchoolForm&)>& grants)
{
    const core::SchoolContext& s = run.app.school;
    // The count says how many entries are in use and the list size caps it: a count of 3 over a
    // list of 2 reads two entries. A school with no attached form grants nothing.
    for (int i = 0; i < s.AttachedSchoolFormCount && i < s.AttachedSchoolForms.size(); ++i)
        if (grants(s.AttachedSchoolForms.at(i)))
            return true;
    return false;
}

// Whether a pupil sum lies in one of the ranges of the named table; an
// empty table holds no range.
bool InPupilRange(const ClassRun& run, QStringView loader, int pupils)
{
    // An unknown loader name gives the same answer as an empty table, and BH and BI then fail for
    // every number they test.
    const plausi::RuleTableLoader* l = plausi::FindRuleTableLoader(loader);
    if (!l)
        return false;
    const plausi::RuleRows& rows = plausi::State(run.app).rules.rows(l->def.name);
    // Column 0 is the lower and column 1 the upper bound, both included. One matching range is
    // enough, so ranges may overlap or leave gaps.
    for (int i = 0; i < rows.count(); ++i)
        if (rows.integer(i, 0) <= pupils && pupils <= rows.integer(i, 1))
            return true;
    return false;
}

// Compares as text, both ends included. This suits two-digit grades: "1E" sorts after "13" and an
// empty value before "01", so neither lies between "01" and "13".
bool Between(const QString& value, QStringView from, QStringView to)
{
    return QStringView(value).compare(from) >= 0 && QStringView(value).compare(to) <= 0;
}


bool PrimaryPartGrade(const QString& grade)
{
    return Between(grade, u"01", u"06") || EntryPhasePartGrade(grade);
}

bool FirstPartOrWhole(const ClassCheckRow& c)
{
    return Blank(c.K81TK) || c.K81TK == u"01";
}

int GroupPupils(const QVector<const ClassCheckRow*>& rows)
{
    // Added up as int, without the 16-bit narrowing that Pupils16 applies to database sums.
    int sum = 0;
    for (const ClassCheckRow* r : rows)
        sum += r->K81S;
    return sum;
}

QString SurveyLookup(ClassRun& run, const QString& column)
{
    core::App& app = run.app;
    // Queries on every call. BC5 and BD5 keep the answer in the run data so that it is fetched
    // once per run.
    return run.extra().domain.lookup(app, app.db.SurveyDb.get(), column, QStringLiteral("Satz01"),
                                     QStringLiteral("zSNR = ?"), {School(run)});
}

}  // namespace

bool BC21(ClassRun& run, const ClassCheckRow& c)
{
    const core::SchoolContext& s = run.app.school;
    if (!In(s.SchoolForm, {u"R ", u"GY"}) || s.IsCompoundSchool)
        return true;
    core::App& app = run.app;
    ClassRunData& d = run.extra();
    const QString own = s.SchoolForm == u"R " ? QStringLiteral("R01") : QStringLiteral("G01");
    // A failing question counts as a missing directory row.
    if (s.SchoolForm == u"GY") {
        // A "GY" school granted GY8 or GY9 is not held to G01. With only G01 in the directory,
        // this answer is false, the next one true, and a class with GY8 fails.
        if (!d.grantsG8OrG9)
            d.grantsG8OrG9 = d.domain.count(app, app.db.SchoolDirectoryDb.get(), QStringLiteral("WeitereSF"),
                                            QStringLiteral("SNR = ? And (SGL = 'GY8' Or SGL = 'GY9')"),
                                            {School(run)}) > 0;
        if (*d.grantsG8OrG9)
            return true;
    }
    // One cached answer is enough although own varies by form, because the school stays the same
    // for the run. A negative count is not above 0 and so reads as not granted.
    if (!d.grantsOwnTrack)
        d.grantsOwnTrack = d.domain.count(app, app.db.SchoolDirectoryDb.get(), QStringLiteral("WeitereSF"),
                                          QStringLiteral("SNR = ? And SGL = ?"), {School(run), own}) > 0;
    // The own track is demanded only where the directory grants it; otherwise this check passes
    // and leaves the track to BC5.
    return *d.grantsOwnTrack && c.K81SGL != own ? Fail(run, "BC21") : true;
}

bool BC5(ClassRun& run, const ClassCheckRow& c)
{
    const core::SchoolContext& s = run.app.school;
    if (Blank(c.K81SGL))
        return true;
    const bool gymnasiumTracks = In(c.K81SGL, {u"G01", u"GY8", u"GY9"});
    // At GE schools only G01, GY8 and GY9 are examined; at the four other forms every filled track
    // is.
    if (!In(s.SchoolForm, {u"H ", u"R ", u"G ", u"GY"}) && !(s.SchoolForm == u"GE" && gymnasiumTracks))
        return true;
    const QString track = c.K81SGL.trimmed();
    // GE classes with another track have already returned above, so in effect this flag serves GY
    // schools only.
    const bool otherTrackFree = In(s.SchoolForm, {u"GE", u"GY"}) && !gymnasiumTracks;
    const bool granted = AnyAttachedForm(run, [&](const core::AttachedSchoolForm& a) {
        // otherTrackFree is tested per attached form, so a GY school needs at least one attached
        // form for another track to pass; with none, the check goes on to Fail. An attached "G8A"
        // answers the class track GY8.
        return a.SGL.trimmed() == track || otherTrackFree || (a.SGL == u"G8A" && c.K81SGL == u"GY8");
    });
    if (granted)
        return true;
    // Track H at an "R " school has a second way to pass: the survey row says in B01RPLUSH that
    // the school keeps these classes. It is read only when no attached form has granted the track.
    if (s.SchoolForm == u"R " && track == u"H") {
        ClassRunData& d = run.extra();
        if (!d.keepsHClasses)
            d.keepsHClasses = SurveyLookup(run, QStringLiteral("B01RPLUSH"));
        if (*d.keepsHClasses == u"1")
            return true;
    }
    return Fail(run, "BC5");
}

bool BC51(ClassRun& run, const ClassCheckRow& c)
{
    if (run.app.school.SchoolForm != u"SK")
        return true;
    const QString grade = Blank(c.K81JGT) ? c.K81JG : c.K81JGT;
    // Text order again: "05" and an empty grade stop here, while "07", "10" and "EF" go on to the
    // test.
    if (QStringView(grade).compare(u"07") < 0)
        return true;
    // The attached forms that answer each track; any other track passes.
    struct Answer {
        const char16_t* track;
        const char16_t* form;
        // Null where a single form answers the track.
        const char16_t* otherForm;
    };
    // The empty track has an entry of its own, so a class without a track is not passed over but
    // needs the attached form SI. Tracks must stay distinct: the search below does not stop at a
    // match, and a later duplicate would win.
    static constexpr Answer kAnswers[] = {
        {u"H", u"SKH", u"HA"}, {u"R", u"SKR", u"RA"}, {u"GY", u"SKG", nullptr}, {u"RH", u"ST", nullptr},
        {u"", u"SI", nullptr}, {u"GR", u"SKB", nullptr}, {u"ER", u"SKE", nullptr},
    };
    const QString track = c.K81SGL.trimmed();
    const Answer* answer = nullptr;
    for (const Answer& a : kAnswers)
        if (track == QStringView(a.track))
            answer = &a;
    if (!answer)
        return true;
    const bool answered = AnyAttachedForm(run, [&](const core::AttachedSchoolForm& a) {
        const QString form = a.SGL.trimmed();
        // The null test is needed: a null view equals an empty string, so without it an attached
        // form with a blank SGL would answer any track that has no second form.
        return form == QStringView(answer->form) || (answer->otherForm && form == QStringView(answer->otherForm));
    });
    return answered ? true : Fail(run, "BC51");
}

bool BC53(ClassRun& run, const ClassCheckRow& c)
{
    const QString& form = run.app.school.SchoolForm;
    // GE and SK share the first three tracks; the last two are examined at GE only, so an SK class
    // with SRH passes here.
    const bool runs = (In(form, {u"GE", u"SK"}) && In(c.K81SGL, {u"GGY", u"GRH", u"GGS"}))
                      || (form == u"GE" && In(c.K81SGL, {u"SRH", u"SSI"}));
    if (!runs)
        return true;
    const bool granted = AnyAttachedForm(run, [&](const core::AttachedSchoolForm& a) { return a.SGL == c.K81SGL; });
    return granted ? true : Fail(run, "BC53");
}

bool BD1(ClassRun& run, const ClassCheckRow& c)
{
    const core::SchoolContext& s = run.app.school;
    // BD1 and BD2 apply the same rule to ownership codes 1 and 2. They differ in one exemption:
    // Waldorf schools are let off here but not in BD2.
    if (s.IsAdultEducationCollege || s.IsWaldorfSchool || s.SchoolOwnershipCode != u"1" || s.IsAllDaySchool)
        return true;
    return c.K81OF == u"2" ? Fail(run, "BD1") : true;
}

bool BD2(ClassRun& run, const ClassCheckRow& c)
{
    const core::SchoolContext& s = run.app.school;
    if (s.IsAdultEducationCollege || s.SchoolOwnershipCode != u"2" || s.IsAllDaySchool)
        return true;
    return c.K81OF == u"2" ? Fail(run, "BD2") : true;
}

bool BD3(ClassRun& run, const ClassCheckRow& c)
{
    const core::SchoolContext& s = run.app.school;
    if (!In(s.SchoolForm, {u"H ", u"S ", u"SK", u"FW", u"PS"}))
        return true;
    return c.K81OF == u"3" && !s.IsAllDaySchool ? Fail(run, "BD3") : true;
}

bool BD5(ClassRun& run, const ClassCheckRow& c)
{
    const core::SchoolContext& s = run.app.school;
    if (!s.IsWaldorfSchool && !In(s.SchoolForm, {u"G ", u"S ", u"PS"}))
        return true;
    // Returning here first keeps the survey lookup to classes that need it: form 4 at a school
    // that is not an open all-day school.
    if (c.K81OF != u"4" || s.IsOpenAllDaySchool)
        return true;
    ClassRunData& d = run.extra();
    // No Satz01 row, or no answer, counts as no care offered.
    if (!d.careOffered)
        d.careOffered = SurveyLookup(run, QStringLiteral("B01Betreuung"));
    return *d.careOffered != u"1" ? Fail(run, "BD5") : true;
}

bool BF5(ClassRun& run, const ClassCheckRow& c)
{
    const core::SchoolContext& s = run.app.school;
    if (!s.IsWaldorfSchool && !In(s.SchoolForm, {u"G ", u"S ", u"PS"}))
        return true;
    if (!s.IsOpenAllDaySchool || !PrimaryPartGrade(c.K81JGT))
        return true;
    // Only the two forms that must not be mixed are compared: a class of
    // another organisation form has nothing to clash with.
    QString opposite;
    // The clash is symmetric: with form 2 in part 01 and form 4 in part 02, the check fails from
    // either row. Both rows need a primary part grade; a form 4 row in grade 07 does not count
    // against a form 2 row in grade 03.
    if (c.K81OF == u"2")
        opposite = QStringLiteral("4");
    else if (c.K81OF == u"4")
        opposite = QStringLiteral("2");
    else
        return true;
    for (const ClassCheckRow* r : RowsOfClass(run, c))
        if (PrimaryPartGrade(r->K81JGT) && r->K81OF == opposite)
            return Fail(run, "BF5");
    return true;
}

bool BF6(ClassRun& run, const ClassCheckRow& c)
{
    if (run.app.school.SchoolForm != u"PS" || c.K81OF != u"4")
        return true;
    // The two fields write the entry phase differently, 1E and 2E for the class but E1 to E3 for
    // the part, hence two lists. The part grade decides whenever it is filled.
    const bool admitted = Blank(c.K81JGT) ? In(c.K81JG, {u"1E", u"2E", u"03", u"04"})
                                          : In(c.K81JGT, {u"E1", u"E2", u"E3", u"03", u"04"});
    return admitted ? true : Fail(run, "BF6");
}

bool BF8(ClassRun& run, const ClassCheckRow& c)
{
    if (run.app.school.SchoolForm != u"PS")
        return true;
    bool ok = false;
    // Compared as a number, so "2", " 2" and "02" are all form 2. toInt writes ok before the
    // right-hand side of && reads it.
    if (c.K81OF.trimmed().toInt(&ok) == 2 && ok)
        return true;
    const QString& grade = Blank(c.K81JGT) ? c.K81JG : c.K81JGT;
    // The digit test is needed because Between compares text: "0E" would also lie between "05" and
    // "10".
    return platform::text::AllDigits(grade) && Between(grade, u"05", u"10") ? Fail(run, "BF8") : true;
}

bool BG(ClassRun& run, const ClassCheckRow& c)
{
    const core::SchoolContext& s = run.app.school;
    if (s.SchoolForm == u"PS" || s.IsAdultEducationCollege || !s.IsAllDaySchool || s.IsOpenAllDaySchool)
        return true;
    if (c.K81KART == u"AM" || !In(c.K81OF, {u"1", u"4"}))
        return true;
    // This list is the check's own and also holds 86 and 90. An empty grade is not on it and
    // therefore counts as not upper.
    const auto notUpper = [](const QString& g) {
        return !In(g, {u"11", u"12", u"13", u"EF", u"Q1", u"Q2", u"86", u"90"});
    };
    // An undivided class is judged by its class grade, a part class by its part grade. A K81TK
    // that is filled but sorts below "01", such as a single space, meets neither condition and
    // passes.
    const bool fails = (c.K81TK.isEmpty() && notUpper(c.K81JG))
                       || (QStringView(c.K81TK).compare(u"01") >= 0 && notUpper(c.K81JGT));
    return fails ? Fail(run, "BG") : true;
}

// The key of a grade and parallel letter as the database compares them.
QString GradeAndParallelKey(const QString& grade, const QString& parallel)
{
    // The length in front keeps the two parts apart. Taking the text keys as the text itself,
    // grade "1" with "0A" gives "1:10A" and grade "10" with "A" gives "2:10A"; without the length
    // both would be "10A".
    const QString g = platform::db::jetTextKey(grade);
    return QString::number(g.size()) + u':' + g + platform::db::jetTextKey(parallel);
}

// The pupils of the classes of a grade and parallel letter, as DSum adds up
// K81S over "zSNR = ? And K81JG = ? And K81P = ?". A run over every class
// reads the school's classes for it once and adds up each group's; a run
// for one class, or one whose reading failed, asks the database.
double GroupPupilSum(ClassRun& run, const ClassCheckRow& c)
{
    core::App& app = run.app;
    ClassRunData& d = run.extra();
    const bool allClasses = run.mode == plausi::CheckRunMode::AllRecords;
    if (allClasses && !d.groupPupilSums) {
        // Filled in before the read, so a failed read is not repeated for each class;
        // groupPupilSumsRead then decides whether the sums may be used.
        d.groupPupilSums.emplace();
        platform::db::Database* db = app.db.SurveyDb.get();
        // With no open database an error result takes the place of the recordset, so rs.ok()
        // covers both cases.
        auto rs = db ? db->openRecordset(QStringLiteral("SELECT K81JG, K81P, K81S FROM Satz81 WHERE zSNR = ?"),
                                         {School(run)})
                     : platform::Result<std::unique_ptr<platform::db::Recordset>>(platform::Error{3420, QString()});
        d.groupPupilSumsRead = rs.ok();
        // The loop has no step of its own; moveNext in the body advances it. After a failed open r
        // is null and the body never runs.
        for (platform::db::Recordset* r = rs.ok() ? rs.value().get() : nullptr; r && !r->eof();) {
            // Null matches no value the condition is given.
            if (!platform::db::isNull(r->value(0)) && !platform::db::isNull(r->value(1))) {
                // A new key starts at 0. The reference is used up within this pass, before the
                // next insertion could move the stored values.
                double& sum = (*d.groupPupilSums)[GradeAndParallelKey(platform::db::toText(r->value(0)),
                                                                      platform::db::toText(r->value(1)))];
                // A row without a number in K81S adds nothing.
                if (const auto v = platform::db::toNumber(r->value(2)))
                    sum += *v;
            }
            if (!r->moveNext().ok()) {
                // Stopping halfway leaves some groups too small. Clearing the flag discards the
                // whole table in favour of single queries.
                d.groupPupilSumsRead = false;
                break;
            }
        }
    }
    // A group that was not read has no rows and so sums to 0. The table is not refreshed, so later
    // changes to the stored classes do not show within the run.
    if (allClasses && d.groupPupilSumsRead)
        return d.groupPupilSums->value(GradeAndParallelKey(c.K81JG, c.K81P), 0);
    return d.domain.sum(app, app.db.SurveyDb.get(), QStringLiteral("K81S"), QStringLiteral("Satz81"),
                        QStringLiteral("zSNR = ? And K81JG = ? And K81P = ?"), {School(run), c.K81JG, c.K81P});
}

bool BH(ClassRun& run, const ClassCheckRow& c)
{
    const core::SchoolContext& s = run.app.school;
    // The sum below already spans all part classes of the grade and parallel letter, so only the
    // first part or the undivided class is judged.
    if (s.IsAdultEducationCollege || !(c.K81TK.isEmpty() || c.K81TK == u"01"))
        return true;
    const int pupils = Pupils16(GroupPupilSum(run, c));
    if (s.IsWaldorfSchool) {
        // Waldorf schools have fixed bounds, both included: 10 and 50 pass, 9 and 51 fail. Classes
        // of other grades pass untested.
        if (EntryGrade(c.K81JG) || c.K81JG == u"JU" || Between(c.K81JG, u"03", u"13"))
            return pupils < 10 || pupils > 50 ? Fail(run, "BH") : true;
        return true;
    }
    // At "S " schools the grades to test are listed; elsewhere everything is tested except the
    // listed grades and SG classes, whose sizes BH1, BH2 and BI judge at the forms they cover.
    const bool tested =
        (s.SchoolForm == u"S " && (c.K81JG == u"JU" || EntryGrade(c.K81JG) || Between(c.K81JG, u"03", u"10")))
        || (s.SchoolForm != u"S " && c.K81KART != u"SG" && !In(c.K81JG, {u"EF", u"Q1", u"Q2", u"1E", u"2E"}));
    if (!tested)
        return true;
    return InPupilRange(run, u"PrimSEKI_Schueler", pupils) ? true : Fail(run, "BH");
}

bool BH1(ClassRun& run, const ClassCheckRow& c)
{
    if (!In(run.app.school.SchoolForm, {u"G ", u"V ", u"PS"}) || c.K81KART == u"SG" || !In(c.K81JG, {u"1E", u"2E"}))
        return true;
    // Counts the whole class: parts of 12 and 10 make 22 and pass, though 12 alone would be too
    // few. 13 and 35 themselves are allowed.
    const int pupils = GroupPupils(RowsOfClass(run, c));
    return pupils < 13 || pupils > 35 ? Fail(run, "BH1") : true;
}

bool BH2(ClassRun& run, const ClassCheckRow& c)
{
    if (!In(run.app.school.SchoolForm,
            {u"G ", u"H ", u"V ", u"R ", u"PS", u"SK", u"GE", u"GY", u"SR", u"SG"})
        || c.K81KART != u"SG")
        return true;
    const int pupils = GroupPupils(RowsOfClass(run, c));
    // Both bounds are allowed: 7 and 32 pass, 6 and 33 fail.
    return pupils < 7 || pupils > 32 ? Fail(run, "BH2") : true;
}

bool BH3(ClassRun& run, const ClassCheckRow& c)
{
    if (run.app.school.SchoolForm != u"S " || !In(c.K81JG, {u"00", u"90"}))
        return true;
    int pupils = 0;
    for (const ClassCheckRow& r : run.extra().classGroupRows)
        pupils += r.K81S;
    // There is an upper bound only, so a class with no pupils passes.
    return pupils > 32 ? Fail(run, "BH3") : true;
}

bool BI(ClassRun& run, const ClassCheckRow& c)
{
    if (!In(run.app.school.SchoolForm, {u"GE", u"GY", u"SG", u"PS"}) || !FirstPartOrWhole(c)
        || !UpperSchoolGrade(c.K81JG))
        return true;
    ClassRunData& d = run.extra();
    // Every class of the grade is judged on the whole grade: asked once.
    auto it = d.gradePupils.constFind(c.K81JG);
    if (it == d.gradePupils.cend()) {
        core::App& app = run.app;
        // The sum is stored per grade after narrowing, and insert returns the position of the new
        // entry, so the lookup need not be repeated. Whatever the query returns is kept for the
        // rest of the run.
        it = d.gradePupils.insert(
            c.K81JG, Pupils16(d.domain.sum(app, app.db.SurveyDb.get(), QStringLiteral("K81S"),
                                           QStringLiteral("Satz81"), QStringLiteral("zSNR = ? And K81JG = ?"),
                                           {School(run), c.K81JG})));
    }
    // All classes of a grade share this verdict: if the grade lies outside the ranges, each of
    // them fails and not just one.
    return InPupilRange(run, u"SEKII_Schueler", *it) ? true : Fail(run, "BI");
}

bool BK(ClassRun& run, const ClassCheckRow& c)
{
    return c.K81SW > c.K81S ? Fail(run, "BK") : true;
}

bool BM(ClassRun& run, const ClassCheckRow& c)
{
    return c.K81ALW > c.K81AL ? Fail(run, "BM") : true;
}

bool BP1(ClassRun& run, const ClassCheckRow& c)
{
    return c.K81AL > c.K81S ? Fail(run, "BP1") : true;
}

bool BP2(ClassRun& run, const ClassCheckRow& c)
{
    return c.K81ALW > c.K81SW ? Fail(run, "BP2") : true;
}

bool BP3(ClassRun& run, const ClassCheckRow& c)
{
    // Compares what remains after taking K81ALW from K81AL and K81SW from K81S. It finds cases the
    // other count checks miss: K81S 25, K81SW 12, K81AL 14, K81ALW 0 passes BM, BP1 and BP2, but
    // 14 exceeds 13 here.
    return c.K81AL - c.K81ALW > c.K81S - c.K81SW ? Fail(run, "BP3") : true;
}

bool BU(ClassRun& run, const ClassCheckRow& c)
{
    // When K81S equals K81SW nothing remains outside K81SW, so K81AL and K81ALW must be equal: 20
    // and 20 with K81AL 5 and K81ALW 4 fails. Zero in all four fields passes.
    return c.K81S == c.K81SW && c.K81ALW != c.K81AL ? Fail(run, "BU") : true;
}

bool BV(ClassRun&, const ClassCheckRow&)
{
    return true;  // kept in its place of the sequence; it asks nothing
}

bool BW3(ClassRun& run, const ClassCheckRow& c)
{
    if (!run.app.school.IsGeneralSchool)
        return true;
    int all = 0;
    int withFocus = 0;
    for (const ClassCheckRow* r : RowsOfClass(run, c)) {
        all += r->K81S;
        if (!r->K81FSP.isEmpty())
            withFocus += r->K81S;
    }
    // Exactly half passes: 10 of 20 gives 0.5, 11 of 20 gives 0.55 and fails. The cast prevents
    // integer division, which would turn 11 / 20 into 0, and the test of all comes first to avoid
    // dividing by zero.
    return all != 0 && withFocus != 0 && static_cast<double>(withFocus) / all > 0.5 ? Fail(run, "BW3") : true;
}

namespace {

// Wraps FirstPartOrWhole in the signature the check table takes.
bool WholeOrFirstPart(ClassRun&, const ClassCheckRow& c)
{
    return FirstPartOrWhole(c);
}

bool BP1Runs(ClassRun& run, const ClassCheckRow&)
{
    // Adult education colleges are checked only in survey 4, other schools in every survey.
    return !run.app.school.IsAdultEducationCollege || run.app.SurveyNumber == 4;
}

bool FirstPartInMainSurvey(ClassRun& run, const ClassCheckRow& c)
{
    // K81TK must be "01" exactly, so BW3 applies to divided classes only, once for each.
    return run.app.SurveyNumber == 4 && c.K81TK == u"01";
}

}  // namespace

const QList<ClassCheck>& SchoolStructureChecks()
{
    // The optional third member is a condition on the same run and row. BH1, BH2, BH3 and BW3 sum
    // the whole class without looking at K81TK themselves and depend on it to be judged once per
    // class; BH and BI test K81TK in their own bodies.
    static const QList<ClassCheck> checks = {
        {"BC21", BC21},
        {"BC5", BC5},
        {"BC51", BC51},
        {"BC53", BC53},
        {"BD1", BD1},
        {"BD2", BD2},
        {"BD3", BD3},
        {"BD5", BD5},
        {"BF5", BF5},
        {"BF6", BF6},
        {"BF8", BF8},
        {"BG", BG},
        {"BH", BH},
        {"BH1", BH1, WholeOrFirstPart},
        {"BH2", BH2, WholeOrFirstPart},
        {"BH3", BH3, WholeOrFirstPart},
        {"BI", BI},
        {"BK", BK, MainSurvey},
        {"BM", BM, MainSurvey},
        {"BP1", BP1, BP1Runs},
        {"BP2", BP2, MainSurvey},
        {"BP3", BP3, MainSurvey},
        {"BU", BU, MainSurvey},
        {"BV", BV, MainSurvey},
        {"BW3", BW3, FirstPartInMainSurvey},
    };
    return checks;
}

}  // namespace surveys::kld::checks

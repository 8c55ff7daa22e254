// The last checks of a vocational class: its training occupation (subject
// class K81FK), support focus, intensive support, track and grade, against
// the office's key tables and against its sibling part classes.
#include "surveys/kld/checks/ClassChecks.h"

#include "core/App.h"
#include "core/SpecialSchools.h"
#include "surveys/kld/checks/ClassCheckHelpers.h"
#include "surveys/kld/checks/VocationalCheckHelpers.h"

namespace surveys::kld::checks {

using namespace helpers;
using plausi::data::OriginCheckRow;

namespace {

using Check = bool (*)(ClassRun&, const ClassCheckRow&);
using vocational::Vocational;

// Both ends belong to the range: 801 and 900 are inside, 800 and 901 outside.
bool TrainingOccupation(int number)
{
    return number >= 801 && number <= 900;
}

// Tracks whose classes need no occupation rule of TC, TD and TD8.
bool OccupationRuleTrack(const QString& track)
{
    return !In(track, {u"A12", u"A13", u"B07"});
}

bool StartTrackRange(const QString& track)
{
    // TA counts pupils on these tracks and TH admits them for its focus, so a change of the bounds
    // touches both.
    return Within(track, QStringLiteral("A01"), QStringLiteral("A04"));
}

bool IsForm(const ClassRun& run, const char16_t* form)
{
    return run.app.school.SchoolForm == QStringView(form);
}

}  // namespace

int OccupationNumber(const QString& subjectClass)
{
    // Reads the digits at the start of the first three characters: "80123" gives 801 and "8A1"
    // gives 8. A text that starts with no digit gives 0, which is no training occupation. Three
    // digits at most cannot overflow.
    const QString head = subjectClass.left(3);
    qsizetype digits = 0;
    // isDigit also accepts digits of other scripts, so the bound of 128 keeps the run to the ASCII
    // digits that toInt reads.
    while (digits < head.size() && head.at(digits).isDigit() && head.at(digits).unicode() < 128)
        ++digits;
    return head.left(digits).toInt();
}

bool TA(ClassRun& run, const ClassCheckRow& c)
{
    // Runs for part class A alone, because the sums below cover the whole group and would
    // otherwise be reported again for its other part classes.
    if (!run.app.school.IsVocationalCollege || c.K81TK.trimmed() != u"A")
        return true;
    bool any = false;
    int pupils = 0;
    int foreign = 0;
    for (const ClassCheckRow& g : run.extra().classGroupRows) {
        const bool counted = StartTrackRange(g.K81SGL)
                             || (g.K81SGL == u"A12" && g.K81FK != u"10900" && g.K81FK != u"11000")
                             || (g.K81SGL == u"A13" && g.K81FK != u"50000");
        if (!counted)
            continue;
        any = true;
        pupils += g.K81S;
        foreign += g.K81AL;
    }
    // Fails when all counted pupils are foreign, from four pupils on: 5 of 5 fails, 4 of 5 passes,
    // and 3 of 3 passes as too small.
    return OnceIf(run, "TA", any && pupils > 3 && pupils == foreign);
}

bool TA1(ClassRun& run, const ClassCheckRow& c)
{
    if (!run.app.school.IsVocationalCollege || c.K81TK.trimmed() != u"A")
        return true;
    bool any = false;
    int foreign = 0;
    for (const ClassCheckRow& g : run.extra().classGroupRows) {
        // Takes the subject classes of tracks A12 and A13 that TA leaves out, so a group row is
        // not counted by both checks.
        const bool counted = (g.K81SGL == u"A12" && (g.K81FK == u"10900" || g.K81FK == u"11000"))
                             || (g.K81SGL == u"A13" && g.K81FK == u"50000");
        if (!counted)
            continue;
        any = true;
        foreign += g.K81AL;
    }
    // The flag tells a group with no counted row, which passes, from one whose counted rows add up
    // to no foreign pupil, which fails.
    return OnceIf(run, "TA1", any && foreign == 0);
}

bool TB(ClassRun& run, const ClassCheckRow& c)
{
    if (!IsForm(run, u"BK") && !IsForm(run, u"SB"))
        return true;
    // "XX" counts as no focus here, just like an empty field, so intensive support fails with
    // either.
    return OnceIf(run, "TB", c.K81SBH != 0 && (c.K81FSP == u"XX" || c.K81FSP.isEmpty()));
}

bool TC(ClassRun& run, const ClassCheckRow& c)
{
    if (!IsForm(run, u"BK") || !OccupationRuleTrack(c.K81SGL) || TrainingOccupation(OccupationNumber(c.K81FK)))
        return true;
    // Reached for an occupation outside 801 to 900. A stored class with several part classes is
    // left to TD, which weighs them against each other.
    if (vocational::StoredGroupSize(run, c.K81XYKL) != 1)
        return true;
    // A sibling without a focus clears the class; if none is found, the check fails.
    for (const ClassCheckRow* s : vocational::Siblings(run, c))
        if (s->K81FSP.isEmpty())
            return true;
    return Fail(run, "TC");
}

bool TD(ClassRun& run, const ClassCheckRow& c)
{
    if (!IsForm(run, u"BK") || TrainingOccupation(OccupationNumber(c.K81FK)) || !OccupationRuleTrack(c.K81SGL)
        || run.records().size() <= 1)
        return true;
    int n = 0;
    int withFocus = 0;
    int withoutFocus = 0;
    for (const ClassCheckRow* s : vocational::Siblings(run, c)) {
        // One part class with a training occupation takes the whole group out of this check; such
        // mixed groups are the matter of TD8.
        if (TrainingOccupation(OccupationNumber(s->K81FK)))
            return true;
        ++n;
        (s->K81FSP.isEmpty() ? withoutFocus : withFocus) += s->K81S;
    }
    // Weighs pupils, not part classes: 10 with a focus against 8 without fails, 8 against 8
    // passes. A single part class is not judged.
    return OnceIf(run, "TD", n > 1 && withoutFocus < withFocus);
}

bool TD8(ClassRun& run, const ClassCheckRow& c)
{
    // The school form is text and is turned into a number before the comparison with 30.
    if (int(platform::db::vbaVal(run.app.school.SchoolFormNumber)) != 30 || !OccupationRuleTrack(c.K81SGL))
        return true;
    int outside = 0;
    int inside = 0;
    int sum = 0;
    int total = 0;
    for (const ClassCheckRow* s : vocational::Siblings(run, c)) {
        if (!TrainingOccupation(OccupationNumber(s->K81FK))) {
            ++outside;
            // A part class without a focus still counts as outside, but its pupils do not enter
            // the sum.
            if (!s->K81FSP.trimmed().isEmpty())
                sum += s->K81S;
        } else {
            ++inside;
            total += s->K81S;
        }
    }
    // Needs part classes of both sorts. With 12 focus pupils outside the training occupations, 10
    // pupils inside fail and 12 pass.
    return OnceIf(run, "TD8", outside > 0 && inside > 0 && total < sum);
}

bool TE1(ClassRun& run, const ClassCheckRow& c)
{
    if (core::IsCollegeWithoutFocusOfSpecialClasses(run.app.school.CurrentSchoolNumber))
        return true;
    // A comparison of texts on the first three characters, not of numbers as in
    // TrainingOccupation.
    return OnceIf(run, "TE1",
                  Within(c.K81FK.left(3), QStringLiteral("801"), QStringLiteral("900")) && c.K81FSP.isEmpty());
}

bool TF(ClassRun& run, const ClassCheckRow& c)
{
    return OnceIf(run, "TF", In(c.K81FSP, {u"LB", u"SB", u"SG", u"SH"}) && c.K81SBH != 0);
}

bool TG(ClassRun& run, const ClassCheckRow& c)
{
    if (!IsForm(run, u"SB"))
        return true;
    return OnceIf(run, "TG",
                  c.K81SGL == u"E02"
                      && !core::IsSpecialCollegeWithTrackE02(run.extra().lookupSchoolNumber));
}

bool TH(ClassRun& run, const ClassCheckRow& c)
{
    if (!IsForm(run, u"SB") || c.K81FSP != u"LB")
        return true;
    // For focus LB the tracks A01 to A04, A12 and A13 are accepted; another track fails.
    return OnceIf(run, "TH", !In(c.K81SGL, {u"A12", u"A13"}) && !StartTrackRange(c.K81SGL));
}

bool TI(ClassRun& run, const ClassCheckRow& c)
{
    return OnceIf(run, "TI", c.K81FK.left(3) == u"999");
}

bool TJ(ClassRun& run, const ClassCheckRow& c)
{
    // The table lists the pairs that are allowed: a row with both focus values lets the class
    // pass. Without the table no pair can be found and the check fails.
    const plausi::RuleRows* rows = Rows(run, u"TJ_Fehler");
    if (rows) {
        const int first = rows->fieldIndex(QStringLiteral("FSP1"));
        const int second = rows->fieldIndex(QStringLiteral("FSP2"));
        for (int i = 0; i < rows->count(); ++i)
            if (rows->text(i, first) == c.K81FSP && rows->text(i, second) == c.K81FSP2)
                return true;
    }
    return Fail(run, "TJ");
}

bool TK(ClassRun& run, const ClassCheckRow& c)
{
    if (!IsForm(run, u"SB") || core::IsSpecialCollegeWithFocusSB(run.app.school.CurrentSchoolNumber))
        return true;
    return OnceIf(run, "TK", c.K81FSP == u"SB");
}

bool TX1(ClassRun& run, const ClassCheckRow& c)
{
    if (!In(c.K81JGT, {u"01", u"02", u"03"}))
        return true;
    // An occupation without this flag is not judged, whatever its grade.
    if (!vocational::OccupationListed(run, c.K81SGL, c.K81FK, vocational::OccupationFlag::Apobk3))
        return true;
    // A listed occupation fails in grades 01 and 02. Grade 03 passes if the origin rows of the
    // group are all of kind W, which also holds when there are none.
    if (c.K81JGT != u"03")
        return Fail(run, "TX1");
    for (const OriginCheckRow& o : run.extra().classGroupOriginRows)
        if (o.K82KART.trimmed() != u"W")
            return Fail(run, "TX1");
    return true;
}

bool TX2(ClassRun& run, const ClassCheckRow& c)
{
    // A comparison of texts, which orders two-digit grades correctly: "04" passes at once, "05"
    // goes on to the occupation list.
    if (c.K81JGT.compare(u"04") <= 0)
        return true;
    return OnceIf(run, "TX2", vocational::OccupationListed(run, c.K81SGL, c.K81FK, vocational::OccupationFlag::Apobk2));
}

namespace {

// TL1 and TL2: tracks B08 to B11 whose stored class has part classes.
bool PartClassesOfUpperTrack(ClassRun& run, const ClassCheckRow& c)
{
    // A stored class of one part has nothing to differ from, so TL1 and TL2 pass it without a look
    // at the siblings.
    return In(c.K81SGL, {u"B08", u"B09", u"B10", u"B11"}) && vocational::StoredGroupSize(run, c.K81XYKL) > 1;
}

}  // namespace

bool TL1(ClassRun& run, const ClassCheckRow& c)
{
    if (!PartClassesOfUpperTrack(run, c))
        return true;
    for (const ClassCheckRow* s : vocational::Siblings(run, c))
        if (s->K81SGL != c.K81SGL)
            return Fail(run, "TL1");
    return true;
}

bool TL2(ClassRun& run, const ClassCheckRow& c)
{
    if (!PartClassesOfUpperTrack(run, c))
        return true;
    for (const ClassCheckRow* s : vocational::Siblings(run, c))
        if (s->K81FK != c.K81FK)
            return Fail(run, "TL2");
    return true;
}

bool TM(ClassRun& run, const ClassCheckRow& c)
{
    return OnceIf(run, "TM", c.K81FK == u"11201" && c.K81SGL != u"C05" && c.K81SGL != u"C06");
}

bool TZ(ClassRun& run, const ClassCheckRow& c)
{
    const plausi::RuleRows* tracks = Rows(run, u"Gliederung_TZ");
    const plausi::RuleRows* grades = Rows(run, u"ZulJG_AuslBG");
    if (!tracks || !grades)
        return true;
    // Two steps: the first table turns the track into an index, the second holds grade ranges by
    // index and subject class. The first row of the track decides.
    int index = -1;
    bool found = false;
    for (int i = 0; i < tracks->count() && !found; ++i)
        if (tracks->text(i, 0) == c.K81SGL) {
            index = tracks->integer(i, 1);
            found = true;
        }
    // A track without an index has no grade rule and passes.
    if (!found)
        return true;
    bool listed = false;
    for (int i = 0; i < grades->count(); ++i) {
        if (grades->integer(i, 0) != index || grades->text(i, 1) != c.K81FK)
            continue;
        // One range that holds the grade is enough, so the search goes on past ranges that do not.
        // With ranges 01 to 02 and 04 to 05, grade 04 passes and 03 fails.
        if (Within(c.K81JGT, grades->text(i, 2), grades->text(i, 3)))
            return true;
        listed = true;
    }
    // A subject class with no row under this index passes; the check fails when rows were found
    // but none held the grade.
    return OnceIf(run, "TZ", listed);
}

const QList<ClassCheck>& VocationalOccupationChecks()
{
    // No entry has a condition of its own here, so limits by school form or track stand inside the
    // checks.
    static const QList<ClassCheck> checks = {
        {"TA", Vocational<TA>},   {"TA1", Vocational<TA1>}, {"TB", Vocational<TB>},   {"TC", Vocational<TC>},
        {"TD", Vocational<TD>},   {"TD8", Vocational<TD8>}, {"TE1", Vocational<TE1>}, {"TF", Vocational<TF>},
        {"TG", Vocational<TG>},   {"TH", Vocational<TH>},   {"TI", Vocational<TI>},   {"TJ", Vocational<TJ>},
        {"TK", Vocational<TK>},   {"TX1", Vocational<TX1>}, {"TX2", Vocational<TX2>}, {"TL1", Vocational<TL1>},
        {"TL2", Vocational<TL2>}, {"TM", Vocational<TM>},   {"TZ", Vocational<TZ>},
    };
    return checks;
}

}  // namespace surveys::kld::checks

// The checks that compare the three counts of one measure with each other
// (families QBA to QBI), the confirmation QAA01 and the measure table.
#include "surveys/small/support_groups/checks/GermanSupportChecks.h"

#include "core/App.h"
#include "plausi/data/CheckDataValues.h"

namespace surveys::small::support_groups::checks {

namespace {

// The comparison is exact. The loader has already trimmed the class's text and made it upper case,
// so the literals must be upper case too. A Null track belongs to no measure.
bool IsTrack(const ClassTotalsRow& c, std::initializer_list<const char*> tracks)
{
    if (c.sglNull)
        return false;
    for (const char* t : tracks)
        if (c.sgl == QLatin1String(t))
            return true;
    return false;
}

// "K81SGL = 'A12' And K81FK = '10900'"
bool SelectsIFK(const ClassTotalsRow& c)
{
    return IsTrack(c, {"A12"}) && !c.fkNull && c.fk == u"10900";
}
bool SelectsADS(const ClassTotalsRow& c)
{
    // Only the track counts here, so a class with a Null K81FK is still selected.
    return IsTrack(c, {"A01", "A02", "A03", "A04"});
}
// "(K81SGL = 'A12' And K81FK <> '10900' And K81FK <> '11000' Or K81SGL =
// 'A13' And K81FK <> '50000')": a comparison with a Null subject class holds
// for no class.
bool SelectsAAV(const ClassTotalsRow& c)
{
    if (c.fkNull)
        return false;
    // A12 with '10900' belongs to IFK instead, and A12 with '11000' to neither of the two. A13
    // with '10900' is selected, because the A13 part excludes '50000' alone.
    return (IsTrack(c, {"A12"}) && c.fk != u"10900" && c.fk != u"11000") || (IsTrack(c, {"A13"}) && c.fk != u"50000");
}
bool SelectsB(const ClassTotalsRow& c)
{
    return IsTrack(c, {"B06", "B07", "B08", "B09", "B10", "B11"});
}
bool SelectsC(const ClassTotalsRow& c)
{
    // The codes are listed one by one because the list has gaps: C04, C09 and C10 are not
    // selected.
    return IsTrack(c, {"C01", "C02", "C03", "C05", "C06", "C07", "C08", "C11", "C12", "C13"});
}
bool SelectsD(const ClassTotalsRow& c)
{
    return IsTrack(c, {"D01", "D02", "D05", "D06"});
}
bool SelectsE(const ClassTotalsRow& c)
{
    return IsTrack(c, {"E01", "E02", "E03", "E04", "E05", "E07", "E13"});
}

}  // namespace

namespace measures {
// The extern declarations in the header give these constants external linkage; without them each
// const object would be local to this file.
const Measure DFK{"DFK", &Row::X90DFKGR, &Row::X90DFKTI, &Row::X90DFKTNZ, nullptr};
const Measure DFG{"DFG", &Row::X90DFGGR, &Row::X90DFGTI, &Row::X90DFGTNZ, nullptr};
// A measure without a third count must stay out of the families that read tnz: it would count as 0
// there, and NoNewParticipants would report any row with groups and participants. The macros below
// use those families only for measures that have the field.
const Measure IFK{"IFK", &Row::X90IFKGR, &Row::X90IFKTI, nullptr, SelectsIFK};
const Measure FFM{"FFM", &Row::X90FFMGR, &Row::X90FFMTI, nullptr, nullptr};
const Measure FFF{"FFF", &Row::X90FFFGR, &Row::X90FFFTI, nullptr, nullptr};
const Measure ADS{"ADS", &Row::X90ADSGR, &Row::X90ADSTI, &Row::X90ADSTNZ, SelectsADS};
const Measure AAV{"AAV", &Row::X90AAVGR, &Row::X90AAVTI, &Row::X90AAVTNZ, SelectsAAV};
const Measure B{"B", &Row::X90BGR, &Row::X90BTI, &Row::X90BTNZ, SelectsB};
const Measure C{"C", &Row::X90CGR, &Row::X90CTI, &Row::X90CTNZ, SelectsC};
const Measure D{"D", &Row::X90DGR, &Row::X90DTI, &Row::X90DTNZ, SelectsD};
const Measure E{"E", &Row::X90EGR, &Row::X90ETI, &Row::X90ETNZ, SelectsE};
}  // namespace measures

double CountOf(const Row& row, QString Row::*field)
{
    // Returned as double so that the halves and quotients in the bodies keep their fractions.
    return field ? plausi::data::LeadingWholeNumber(row.*field) : 0.0;
}

namespace {

struct Counts {
    double gr, ti, tnz;
};

Counts CountsOf(const Row& r, const Measure& m)
{
    return {CountOf(r, m.gr), CountOf(r, m.ti), CountOf(r, m.tnz)};
}

// The bodies pass in the error condition, and this turns it round: a condition that holds records
// the code and gives false, anything else gives true and records nothing.
bool Judge(SupportGroupRun& run, const char* code, bool found)
{
    if (!found)
        return true;
    run.record(QString::fromLatin1(code));
    return false;
}

}  // namespace

bool GroupsWithoutGroupCount(SupportGroupRun& run, const Row& r, const char* code, const Measure& m)
{
    const Counts c = CountsOf(r, m);
    // 0 groups with 12 participants is reported, while a measure with both counts at 0 passes.
    return Judge(run, code, c.gr == 0 && c.ti > 0);
}

bool FewerParticipantsThanGroups(SupportGroupRun& run, const Row& r, const char* code, const Measure& m)
{
    const Counts c = CountsOf(r, m);
    // 3 groups with 2 participants is reported; equal counts pass, so an empty measure does too.
    return Judge(run, code, c.ti < c.gr);
}

bool GroupsAtLeastHalf(SupportGroupRun& run, const Row& r, const char* code, const Measure& m)
{
    const Counts c = CountsOf(r, m);
    // 5 groups for 10 participants is reported (5 >= 5), 4 for 10 is not. Without gr > 0 an empty
    // measure would be reported, since 0 >= 0 holds.
    return Judge(run, code, c.gr > 0 && c.gr >= c.ti * 0.5);
}

bool GroupsAtLeastThird(SupportGroupRun& run, const Row& r, const char* code, const Measure& m)
{
    const Counts c = CountsOf(r, m);
    // The factor is 0.33, slightly under a third: 1 group for 3 participants is reported (1 >=
    // 0.99), 1 for 4 is not (1 < 1.32).
    return Judge(run, code, c.gr > 0 && c.gr >= c.ti * 0.33);
}

bool GroupsAboveHalf(SupportGroupRun& run, const Row& r, const char* code, const Measure& m)
{
    const Counts c = CountsOf(r, m);
    // Exactly half passes here, unlike in GroupsAtLeastHalf: 5 groups for 10 participants is
    // accepted, 6 for 10 is reported.
    return Judge(run, code, c.gr > 0 && c.gr > c.ti * 0.5);
}

bool MoreThanPerGroup(SupportGroupRun& run, const Row& r, const char* code, const Measure& m, double limit)
{
    const Counts c = CountsOf(r, m);
    // The test for 0 must come first, as it keeps the division from running without groups;
    // GroupsWithoutGroupCount covers that case. With a limit of 40, 81 participants in 2 groups
    // give 40.5 and are reported, 80 are not.
    return Judge(run, code, c.gr != 0 && c.ti / c.gr > limit);
}

bool FewerParticipantsThanNew(SupportGroupRun& run, const Row& r, const char* code, const Measure& m)
{
    const Counts c = CountsOf(r, m);
    return Judge(run, code, c.ti < c.tnz);
}

bool NoNewParticipants(SupportGroupRun& run, const Row& r, const char* code, const Measure& m)
{
    const Counts c = CountsOf(r, m);
    // Groups and participants must both be present, otherwise an empty measure would be reported
    // for its missing new participants.
    return Judge(run, code, c.gr > 0 && c.ti > 0 && c.tnz == 0);
}

bool LessThanHalfNew(SupportGroupRun& run, const Row& r, const char* code, const Measure& m)
{
    const Counts c = CountsOf(r, m);
    // Of 10 participants, 4 new ones are reported (5 > 4) and 5 are not. A row that
    // NoNewParticipants reports meets this condition as well.
    return Judge(run, code, c.ti * 0.5 > c.tnz);
}

bool QAA01(SupportGroupRun& run, const Row& r)
{
    return Judge(run, "QAA01", r.X90BF == 0);
}

// The guards only answer whether a check applies; they record no code themselves.
bool OnlyWaldorf(SupportGroupRun& run, const Row&)
{
    return run.app.school.SchoolForm == u"FW";
}

bool NotWaldorf(SupportGroupRun& run, const Row&)
{
    return run.app.school.SchoolForm != u"FW";
}

// Each code its own function over its family's body.
#define KVQ_MEASURE_CHECK(code, body, measure) \
    bool code(SupportGroupRun& run, const Row& r) { return body(run, r, #code, measures::measure); }
// The numbers stand for measures in a fixed order, 06 for ADS up to 11 for E. The run's list
// relies on the same six endings.
#define KVQ_MEASURE_FAMILY(f, body) \
    KVQ_MEASURE_CHECK(f##06, body, ADS) KVQ_MEASURE_CHECK(f##07, body, AAV) KVQ_MEASURE_CHECK(f##08, body, B) \
    KVQ_MEASURE_CHECK(f##09, body, C) KVQ_MEASURE_CHECK(f##10, body, D) KVQ_MEASURE_CHECK(f##11, body, E)
#define KVQ_GENERAL_AND_VOCATIONAL(f, body) \
    KVQ_MEASURE_CHECK(f##01, body, DFK) KVQ_MEASURE_CHECK(f##02, body, DFG) KVQ_MEASURE_FAMILY(f, body)

namespace {
// The macros call a body with four arguments, so the limit has to be fixed in a wrapper. At 45
// participants per group both this condition and that of MoreThan30 hold.
bool MoreThan40(SupportGroupRun& run, const Row& r, const char* code, const Measure& m)
{
    return MoreThanPerGroup(run, r, code, m, 40);
}
bool MoreThan30(SupportGroupRun& run, const Row& r, const char* code, const Measure& m)
{
    return MoreThanPerGroup(run, r, code, m, 30);
}
}  // namespace

// Each of these lines defines eight functions, here QBA01 for DFK, QBA02 for DFG and QBA06 to
// QBA11.
KVQ_GENERAL_AND_VOCATIONAL(QBA, GroupsWithoutGroupCount)
KVQ_GENERAL_AND_VOCATIONAL(QBB, FewerParticipantsThanGroups)
KVQ_GENERAL_AND_VOCATIONAL(QBC, GroupsAtLeastHalf)
// QBD02 alone takes half and "greater than".
KVQ_MEASURE_CHECK(QBD01, GroupsAtLeastThird, DFK)
KVQ_MEASURE_CHECK(QBD02, GroupsAboveHalf, DFG)
KVQ_MEASURE_FAMILY(QBD, GroupsAtLeastThird)
KVQ_GENERAL_AND_VOCATIONAL(QBE, MoreThan40)
KVQ_GENERAL_AND_VOCATIONAL(QBF, MoreThan30)
KVQ_GENERAL_AND_VOCATIONAL(QBG, FewerParticipantsThanNew)
KVQ_GENERAL_AND_VOCATIONAL(QBH, NoNewParticipants)
KVQ_GENERAL_AND_VOCATIONAL(QBI, LessThanHalfNew)

// The comparison families with a body per measure.
KVQ_MEASURE_FAMILY(QBJ, ParticipantsAboveClassPupils)
KVQ_MEASURE_CHECK(QBK03, ParticipantsAboveForeignPupils, IFK)
KVQ_MEASURE_FAMILY(QBK, ParticipantsAboveForeignPupils)
KVQ_MEASURE_FAMILY(QBR, ParticipantsAboveMigration)
KVQ_MEASURE_FAMILY(QBS, NewAboveImmigrated)

#undef KVQ_GENERAL_AND_VOCATIONAL
#undef KVQ_MEASURE_FAMILY
#undef KVQ_MEASURE_CHECK

}  // namespace surveys::small::support_groups::checks

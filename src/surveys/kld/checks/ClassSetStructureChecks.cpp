// The school's classes as a whole against the school's structure: the
// further school forms and foci the directory attaches to the school, its
// upper stage, its reform-pedagogy label, its start date and the origin of
// the pupils of particular classes.
#include "surveys/kld/checks/WholeFormCheckHelpers.h"

#include "platform/db/JetFunctions.h"
#include "plausi/PlausiState.h"
#include "plausi/SchoolFormMarker.h"
#include "plausi/rules/RuleTableCatalogue.h"

#include <QVector>

namespace surveys::kld::checks {

using namespace helpers;
using namespace wholeform;
using core::AttachedSchoolForm;
using plausi::data::OriginCheckRow;
using namespace Qt::StringLiterals;

namespace {

bool NonEmptyFocus(const AttachedSchoolForm& a)
{
    return !Blank(a.FSP);
}

// BC12 and BC13: a class suits a focus at a primary school always, at the
// others in grade 05 or 06.
bool Suits(const ClassRun& run, const ClassCheckRow& c)
{
    return FormIs(run, {u"G ", u"V ", u"PS"}) || HasGrade(c, u"05") || HasGrade(c, u"06");
}

// Compares the track exactly as stored, blanks included; HasClassOfTrimmedTrack is the variant for
// a demand without padding. Called with an empty track, the trimmed variant also finds classes
// whose track is only blanks.
bool HasClassOfTrack(const ClassRun& run, const QString& track)
{
    return AnyClass(run, [&](const ClassCheckRow& c) { return c.K81SGL == track; });
}

bool HasClassOfTrimmedTrack(const ClassRun& run, const QString& track)
{
    return AnyClass(run, [&](const ClassCheckRow& c) { return c.K81SGL.trimmed() == track; });
}

bool AttachedTrack(const ClassRun& run, QStringView track)
{
    return AnyAttached(run, [&](const AttachedSchoolForm& a) { return a.SGL == track; });
}

// An attached track of the list has no class of its own.
bool AttachedTrackWithoutClass(const ClassRun& run, std::initializer_list<const char16_t*> tracks)
{
    return AnyAttached(run, [&](const AttachedSchoolForm& a) { return In(a.SGL, tracks) && !HasClassOfTrack(run, a.SGL); });
}

// The school number on one of the office's lists of grammar schools that
// keep the nine-year course.
bool OnNineYearLists(const ClassRun& run)
{
    // One hit on either list is enough. A list without a registered loader is skipped, so if
    // neither has one the school counts as not listed.
    for (QStringView name : {u"SchulnummernG8_G9", u"SchulnummernG9"}) {
        const plausi::RuleTableLoader* l = plausi::FindRuleTableLoader(name);
        if (!l)
            continue;
        const plausi::RuleRows& rows = plausi::State(run.app).rules.rows(l->def.name);
        const int field = rows.fieldIndex(QStringLiteral("Schulnummer"));
        for (int i = 0; i < rows.count(); ++i)
            if (rows.text(i, field) == School(run))
                return true;
    }
    return false;
}

// Some class of the list has an origin row of its key and of the kind.
bool OriginOfKind(const ClassRun& run, const QVector<const ClassCheckRow*>& classes, QStringView kind)
{
    // A single matching origin row for any one class is enough. An empty class list gives false,
    // which callers must allow for: FM7 returns before asking, the FT checks do not.
    for (const ClassCheckRow* c : classes) {
        const QString key = ClassKey(*c);
        for (const OriginCheckRow& o : run.extra().originRows)
            if (o.K82KLAKX == key && o.K82KART == kind)
                return true;
    }
    return false;
}

// FT1 and FT2: no class outside the semesters 90 and 91 has an origin row
// of the kind.
bool AdultEducationOriginMissing(const ClassRun& run, QStringView kind)
{
    // The pointers refer to the run's own records, so that list must not change before
    // OriginOfKind has finished. A college with no class outside "90" and "91" leaves this list
    // empty, and the origin then counts as missing.
    QVector<const ClassCheckRow*> classes;
    for (const ClassCheckRow& c : run.records())
        if (c.K81JG != u"90" && c.K81JG != u"91")
            classes.append(&c);
    return !OriginOfKind(run, classes, kind);
}

}  // namespace

bool AN3E4(ClassRun& run)
{
    if (!FormIs(run, {u"G ", u"V ", u"PS", u"S ", u"FW"}))
        return true;
    bool entry3 = false;
    bool grade4 = false;
    bool grade3 = false;
    for (const ClassCheckRow& c : run.records()) {
        // Each class sets at most one mark, the first that matches: an "E3" class counts as entry
        // level and is not also tested for grade 03 or 04.
        if (c.K81JGT == u"E3")
            entry3 = true;
        else if (HasGrade(c, u"04"))
            grade4 = true;
        else if (HasGrade(c, u"03"))
            grade3 = true;
    }
    // Fails only for the gap: classes of "E3" and of grade 04 exist, but none of grade 03.
    return FailWhen(run, !grade3 && grade4 && entry3, "AN3E4");
}

bool BC12(ClassRun& run)
{
    if (!FormIs(run, {u"G ", u"H ", u"V ", u"R ", u"PS", u"SK", u"GE", u"GY"}))
        return true;
    bool counted = false;
    for (const AttachedSchoolForm& a : Attached(run)) {
        // The foci "EZ", "LB" and "SB" are left to BC13, and entries without a focus demand
        // nothing.
        if (!NonEmptyFocus(a) || In(a.FSP, {u"EZ", u"LB", u"SB"}))
            continue;
        // Remembers that at least one focus had to be served. A class for any one of them passes
        // the check, so with two such foci the second may go without a class; with none there is
        // nothing to fail.
        counted = true;
        if (AnyClass(run, [&](const ClassCheckRow& c) { return Suits(run, c) && c.K81FSP == a.FSP; }))
            return true;
    }
    return FailWhen(run, counted, "BC12");
}

bool BC13(ClassRun& run)
{
    if (!FormIs(run, {u"G ", u"H ", u"V ", u"R ", u"PS", u"SK", u"GE", u"GY"}))
        return true;
    if (!AnyAttached(run, [](const AttachedSchoolForm& a) { return In(a.FSP, {u"EZ", u"LB", u"SB"}); }))
        return true;
    // The three foci are treated as one group: an attached "EZ" is satisfied by a suitable class
    // with "LB".
    return FailWhen(run, !AnyClass(run, [&](const ClassCheckRow& c) {
        return Suits(run, c) && In(c.K81FSP, {u"EZ", u"LB", u"SB"});
    }), "BC13");
}

bool BC2(ClassRun& run)
{
    if (!FormIs(run, {u"R ", u"GY"}))
        return true;
    // The one-letter form code is stored with a trailing blank; a comparison with "R" alone would
    // not match and would pick "G01".
    const QString own = run.app.school.SchoolForm == u"R " ? QStringLiteral("R01") : QStringLiteral("G01");
    // The demand holds only if the directory lists this track for the school; otherwise the check
    // passes without looking at the classes.
    if (DirectoryCount(run, QStringLiteral(" And SGL = ?"), {own}) <= 0)
        return true;
    return FailWhen(run, !HasClassOfTrack(run, own), "BC2");
}

// Every attached school form demands a class of its own track (trimmed); a
// "GY8" entry, like a school without attached forms, demands a class
// without a track.
bool BC41(ClassRun& run)
{
    if (!FormIs(run, {u"G ", u"H ", u"R "}))
        return true;
    QStringList demanded;
    // An empty entry stands for a class without a track. Attached "GY8" and "H" therefore demand
    // two classes, one without a track and one of "H", and the first one missing fails the check.
    for (const AttachedSchoolForm& a : Attached(run))
        demanded.append(a.SGL == u"GY8" ? QString() : a.SGL.trimmed());
    if (demanded.isEmpty())
        demanded.append(QString());
    for (const QString& track : std::as_const(demanded))
        if (!HasClassOfTrimmedTrack(run, track))
            return Fail(run, "BC41");
    return true;
}

bool BC42(ClassRun& run)
{
    const core::SchoolContext& s = run.app.school;
    if (!s.IsCompoundSchool || s.SchoolForm != u"G ")
        return true;
    // Counts matches of attached entry and class, to see whether the listed tracks take up the
    // whole school. With "EVB" attached and five classes, five of "EVB" give 5 == 5 and fail,
    // while four of them pass. Without any class 0 == 0 fails as well.
    qsizetype pairs = 0;
    for (const AttachedSchoolForm& a : Attached(run)) {
        if (!In(a.SGL, {u"EVB", u"RKB", u"GMS"}))
            continue;
        for (const ClassCheckRow& c : run.records())
            if (c.K81SGL == a.SGL)
                ++pairs;
    }
    return FailWhen(run, pairs == run.records().size(), "BC42");
}

namespace {

// One row of the table below: BC43 compares the first code with the attached track as stored and
// the second with the trimmed track of the class. An empty second code demands a class without a
// track.
struct TrackDemand {
    const char16_t* attached;
    const char16_t* demanded;
};

// The track of grade 07 or above that an attached school form of an "SK"
// school demands.
constexpr TrackDemand kUpperGradeDemands[] = {
    {u"SI", u""},   {u"GS7", u""}, {u"ST", u"RH"},  {u"RH7", u"RH"}, {u"SKH", u"H"},  {u"H7", u"H"},
    {u"SKR", u"R"}, {u"R7", u"R"}, {u"SKG", u"GY"}, {u"GY7", u"GY"}, {u"SKB", u"GR"}, {u"SKE", u"ER"},
};

bool GradeSevenOrAbove(const ClassCheckRow& c)
{
    // This is a text comparison, which works because grades are written with two characters: "10"
    // sorts after "07", and letters sort after digits, so "EF" and "Q1" count as above. An empty
    // grade sorts before "07".
    return c.K81JG.compare(u"07") >= 0 || c.K81JGT.compare(u"07") >= 0;
}

}  // namespace

bool BC43(ClassRun& run)
{
    if (!FormIs(run, {u"SK"}))
        return true;
    // While no class has reached grade 07 the attached forms demand nothing yet. After this, each
    // listed form must find its own class.
    if (!AnyClass(run, GradeSevenOrAbove))
        return true;
    for (const AttachedSchoolForm& a : Attached(run))
        for (const TrackDemand& demand : kUpperGradeDemands)
            if (a.SGL == QStringView(demand.attached)
                && !AnyClass(run, [&](const ClassCheckRow& c) {
                       // Grade and track must meet in the same class. With "RH7" attached, an "RH"
                       // class in grade 06 beside an "R" class in grade 08 does not satisfy the
                       // demand.
                       return GradeSevenOrAbove(c) && c.K81SGL.trimmed() == QStringView(demand.demanded);
                   }))
                return Fail(run, "BC43");
    return true;
}

bool BC44(ClassRun& run)
{
    if (!FormIs(run, {u"SK"}))
        return true;
    for (const AttachedSchoolForm& a : Attached(run)) {
        // Only "HA" and "RA" make a demand, for a class of "H" and "R" respectively. Unlike BC43,
        // the grade of that class does not matter.
        const QString track = a.SGL.trimmed();
        if ((track == u"HA" && !HasClassOfTrimmedTrack(run, QStringLiteral("H")))
            || (track == u"RA" && !HasClassOfTrimmedTrack(run, QStringLiteral("R"))))
            return Fail(run, "BC44");
    }
    return true;
}

bool BC46(ClassRun& run)
{
    if (!FormIs(run, {u"GE", u"SK"}))
        return true;
    // One attached track of the list without a class is enough to fail, even if the others have
    // theirs.
    return FailWhen(run, AttachedTrackWithoutClass(run, {u"GGS", u"GRH", u"GGY"}), "BC46");
}

bool BC47(ClassRun& run)
{
    if (!FormIs(run, {u"GE"}))
        return true;
    return FailWhen(run, AttachedTrackWithoutClass(run, {u"SSI", u"SRH"}), "BC47");
}

bool BC48(ClassRun& run)
{
    if (!FormIs(run, {u"GE", u"GY"}))
        return true;
    for (const AttachedSchoolForm& a : Attached(run)) {
        if (!In(a.SGL, {u"G8A", u"GY8", u"GY9"}))
            continue;
        // The substitution works one way only: "G8A" may be served by a class of "GY8", but an
        // attached "GY8" needs a class of exactly "GY8".
        const bool served = HasClassOfTrack(run, a.SGL) || (a.SGL == u"G8A" && HasClassOfTrack(run, u"GY8"_s));
        if (!served)
            return Fail(run, "BC48");
    }
    return true;
}

bool BC6(ClassRun& run)
{
    if (!FormIs(run, {u"R "}))
        return true;
    ClassRunData& d = run.extra();
    // The value is fetched on first need and kept in the run's shared data, so a later call in the
    // same run does not fetch it again.
    if (!d.keepsHClasses)
        d.keepsHClasses = MasterValue(run, QStringLiteral("B01RPLUSH"));
    // Only the value "1" rules out classes of track "H"; with anything else they are accepted.
    if (*d.keepsHClasses != u"1")
        return true;
    return FailWhen(run, HasClassOfTrimmedTrack(run, QStringLiteral("H")), "BC6");
}

bool BZ722(ClassRun& run)
{
    // BZ722 and BZ723 share the first two conditions and split on the lists: a listed school must
    // have a "GY9" class in "EF", "Q1" or "Q2", an unlisted one is judged by BZ723.
    if (!FormIs(run, {u"GY"}) || !AttachedTrack(run, u"GY9") || !OnNineYearLists(run))
        return true;
    return FailWhen(run, !AnyClass(run, [](const ClassCheckRow& c) {
        return c.K81SGL == u"GY9" && (HasGrade(c, u"EF") || HasGrade(c, u"Q1") || HasGrade(c, u"Q2"));
    }), "BZ722");
}

bool BZ723(ClassRun& run)
{
    if (!FormIs(run, {u"GY"}) || !AttachedTrack(run, u"GY9") || OnNineYearLists(run))
        return true;
    // "EF" is left out on purpose of the condition: an unlisted school may have a "GY9" class
    // there, but not in "Q1" or "Q2".
    return FailWhen(run, AnyClass(run, [](const ClassCheckRow& c) {
        return c.K81SGL == u"GY9" && (HasGrade(c, u"Q1") || HasGrade(c, u"Q2"));
    }), "BZ723");
}

bool BZBG1(ClassRun& run)
{
    if (!FormIs(run, {u"GY"}) || !run.app.school.IsBuenGy)
        return true;
    return FailWhen(run, !AnyClass(run, [](const ClassCheckRow& c) { return c.K81JG == u"EF"; }), "BZBG1");
}

bool BZPS1(ClassRun& run)
{
    if (!FormIs(run, {u"PS"}))
        return true;
    // A directory entry "OST" permits the upper grades, so the classes are examined only when
    // there is none.
    if (DirectoryCount(run, QStringLiteral(" And SGL = 'OST'")) != 0)
        return true;
    return FailWhen(run, AnyClass(run, [](const ClassCheckRow& c) { return UpperSchoolGrade(c.K81JG); }), "BZPS1");
}

bool BZRP1(ClassRun& run)
{
    const core::SchoolContext& s = run.app.school;
    // The test for an empty list must come before first(), which requires at least one element.
    if (!(s.IsGeneralSchool || s.IsSpecialNeedsSchool) || run.records().isEmpty())
        return true;
    // The first class serves as the yardstick. Comparing the others with it is enough, since a set
    // with two different labels must contain one that differs from the first.
    const QString first = run.records().first().K81RPG;
    return FailWhen(run, AnyClass(run, [&](const ClassCheckRow& c) { return c.K81RPG != first; }), "BZRP1");
}

bool BZRP2(ClassRun& run)
{
    const core::SchoolContext& s = run.app.school;
    if (!(s.IsGeneralSchool || s.IsSpecialNeedsSchool))
        return true;
    const QString label = MasterValue(run, QStringLiteral("B01REFPD"));
    // A school without a label of its own is judged by BZRP3 instead, where no class may carry
    // one. With a label, one class bearing exactly that label satisfies this check.
    if (Blank(label))
        return true;
    return FailWhen(run, !AnyClass(run, [&](const ClassCheckRow& c) { return c.K81RPG == label; }), "BZRP2");
}

bool BZRP3(ClassRun& run)
{
    const core::SchoolContext& s = run.app.school;
    if (!(s.IsGeneralSchool || s.IsSpecialNeedsSchool))
        return true;
    if (!Blank(MasterValue(run, QStringLiteral("B01REFPD"))))
        return true;
    return FailWhen(run, AnyClass(run, [](const ClassCheckRow& c) { return !Blank(c.K81RPG); }), "BZRP3");
}

bool CJX(ClassRun& run)
{
    const core::SchoolContext& s = run.app.school;
    if (s.SchoolFormNumber != u"20" && s.SchoolFormNumber != u"15")
        return true;
    // Takes the first four characters as the year, so a text beginning "2023" gives 2023.
    const int year = run.app.SchoolYearText.left(4).toInt();
    // A "GY" without the nine-year course reaches its upper stage a year
    // earlier.
    const int offset = s.SchoolForm != u"GY" || AttachedTrack(run, u"GY9") ? 5 : 4;
    // Builds the first of August as text in the order year, month, day: year 2023 and back 5 give
    // "20180801". The padding to four digits keeps text order equal to date order in the
    // comparison below.
    const auto threshold = [&](int back) -> QString { return QString::number(year - back).rightJustified(4, u'0') + QStringLiteral("0801"); };
    const QString date = OperationKeyDate(run);
    // A class with K81TK filled is counted by K81JGT, the others by K81JG.
    const auto gradeOf = [](const ClassCheckRow& c) { return c.K81TK.isEmpty() ? c.K81JG : c.K81JGT; };
    const auto noClassOf = [&](QStringView grade) {
        return !AnyClass(run, [&](const ClassCheckRow& c) { return gradeOf(c) == grade; });
    };
    const auto leavers = [&](const QString& grade) {
        return SurveyCount(run, QStringLiteral("Satz51"), QStringLiteral(" And V51JG = ?"), {grade}) > 0;
    };
    bool passed = true;
    // Each stage lies one year further back than the one before. For 2023 and offset 5 the limits
    // are "20180801" for "EF", "20170801" for "Q1" and "20160801" for "Q2"; with offset 4 each is
    // a year later.
    const struct {
        const char16_t* grade;
        int back;
        const char16_t* leaverGrade;
        const char* code;
    } stages[] = {{u"EF", offset, u"10", "CJXEF"}, {u"Q1", offset + 1, u"EF", "CJXQ1"}, {u"Q2", offset + 2, u"Q1", "CJXQ2"}};
    // A stage fails when it has no class, the key date lies before its limit and the survey has
    // leavers from the grade below. The stages are judged independently, so one call can report
    // several codes. The leavers are counted last, only if the other two conditions hold.
    for (const auto& stage : stages)
        if (noClassOf(stage.grade) && date.compare(threshold(stage.back)) < 0
            && leavers(QString::fromUtf16(stage.leaverGrade)))
            passed = Fail(run, stage.code);
    return passed;
}

bool FM7(ClassRun& run)
{
    if (!FormIs(run, {u"S "}))
        return true;
    QVector<const ClassCheckRow*> entryClasses;
    for (const ClassCheckRow& c : run.records())
        if (HasGrade(c, u"00") || HasGrade(c, u"90"))
            entryClasses.append(&c);
    // Without this return a school with no entry class would fail, because OriginOfKind answers
    // false for an empty list.
    if (entryClasses.isEmpty())
        return true;
    return FailWhen(run, !OriginOfKind(run, entryClasses, u"54"), "FM7");
}

bool FM8(ClassRun& run)
{
    if (!FormIs(run, {u"S "}))
        return true;
    // The first of August of the school year as a number: 2023 * 10000 + 801 = 20230801. A school
    // whose key date is that day passes without a look at its classes.
    const double start = run.app.SchoolYearText.left(4).toInt() * 10000.0 + 801;
    if (platform::db::vbaVal(OperationKeyDate(run)) == start)
        return true;
    if (!AnyClass(run, [](const ClassCheckRow& c) { return c.K81JG == u"00"; }))
        return true;
    // One origin row whose key begins with "00" and whose K82SF is "SK" is enough; it is not
    // matched to a particular class.
    for (const OriginCheckRow& o : run.extra().originRows)
        if (o.K82KLAKX.startsWith(u"00") && o.K82SF == u"SK")
            return true;
    return Fail(run, "FM8");
}

// Every attached school form is covered by a class; the marks are the
// check's own.
bool BC1(ClassRun& run)
{
    const core::SchoolContext& s = run.app.school;
    const QList<AttachedSchoolForm> attached = Attached(run);
    // Runs parallel to the attached list by index, so the two must keep the same size and order.
    QVector<bool> marked(attached.size(), false);
    const auto anyUnmarked = [&](const std::function<bool(const AttachedSchoolForm&)>& counts) {
        for (qsizetype i = 0; i < attached.size(); ++i)
            if (!marked.at(i) && counts(attached.at(i)))
                return true;
        return false;
    };
    // Here the foci are compared, and a class marks every entry with its focus. Entries without a
    // focus may stay unmarked, since only non-empty ones are counted.
    if (s.IsSpecialNeedsSchool || (s.IsWaldorfSchool && (s.SchoolKindCode == u"AS" || s.SchoolKindCode == u"S"))) {
        for (const ClassCheckRow& c : run.records())
            for (qsizetype i = 0; i < attached.size(); ++i)
                if (attached.at(i).FSP == c.K81FSP)
                    marked[i] = true;
        return FailWhen(run, anyUnmarked(NonEmptyFocus), "BC1");
    }
    if (s.SchoolKindCode == u"AB" && s.IsWaldorfSchool) {
        for (const ClassCheckRow& c : run.records())
            for (qsizetype i = 0; i < attached.size(); ++i) {
                // An entry without a track needs no matching class; it is marked as soon as a
                // class's search passes it. With no classes at all it stays unmarked and the check
                // fails.
                if (attached.at(i).SGL.isEmpty())
                    marked[i] = true;
                if (attached.at(i).SGL == c.K81SGL) {
                    marked[i] = true;
                    // A class covers only the first entry of its track, so a second entry with the
                    // same track is not marked by it.
                    break;
                }
            }
        return FailWhen(run, anyUnmarked([](const AttachedSchoolForm&) { return true; }), "BC1");
    }
    if (s.IsAdultEducationCollege) {
        // The marker of each attached track and subject class is asked once.
        QHash<QString, QString> markers;
        const auto markerOf = [&](const QString& track, const QString& subjectClass) {
            // The separator keeps the pairs apart: without it "A" with "BC" and "AB" with "C"
            // would share one key and so one marker.
            const QString key = track + u'\x1f' + subjectClass;
            auto it = markers.find(key);
            if (it == markers.end())
                it = markers.insert(key, plausi::SchoolFormMarkerForTrack(run.app, track, subjectClass));
            return *it;
        };
        for (const ClassCheckRow& c : run.records())
            for (qsizetype i = 0; i < attached.size(); ++i)
                if (markerOf(attached.at(i).SGL, c.K81FK) == c.K81P) {
                    marked[i] = true;
                    // As in the branch above, the class stops at its first match. Entries behind
                    // it with the same marker need not be marked, yet all of them are counted at
                    // the end.
                    break;
                }
        return FailWhen(run, anyUnmarked([](const AttachedSchoolForm&) { return true; }), "BC1");
    }
    return true;
}

bool FT1(ClassRun& run)
{
    if (!run.app.school.IsAdultEducationCollege)
        return true;
    // FT1 and FT2 differ only in the kind of origin they ask for, "W" here and "V" there; one
    // matching row at any eligible class satisfies each.
    return FailWhen(run, AdultEducationOriginMissing(run, u"W"), "FT1");
}

bool FT2(ClassRun& run)
{
    if (!run.app.school.IsAdultEducationCollege)
        return true;
    return FailWhen(run, AdultEducationOriginMissing(run, u"V"), "FT2");
}

}  // namespace surveys::kld::checks

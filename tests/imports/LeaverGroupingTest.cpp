/*
 * Pins down how imported pupils become counted groups of school leavers under the three
 * LeaverVariant rule sets A, BK and WB. The tests climb from single values (birth years,
 * nationalities, dates) through the group key, the decision whether a pupil counts and the
 * certificate kind, to the count list and finally GroupLeavers, whose results rest on all of
 * these. Most tests walk a table of inputs and expected results and stream the case into the
 * failure message. A nullptr in a table means a Null field, which the rules often treat
 * differently from empty text. The tests share just the small helpers below, so they can run in
 * any order.
 */
#include "imports/LeaverGrouping.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using imports::LeaverCountEntry;
using imports::LeaverGroupKey;
using imports::LeaverPupil;
using imports::LeaverRules;
using imports::LeaverVariant;
using imports::StagedText;

namespace {

// Keeps Null and empty apart: nullptr gives a StagedText without a value, "" gives one holding an
// empty string. Several expectations hang on this, for instance a Null certificate falls back to
// the promotion code while an empty one yields an empty kind.
StagedText T(const char* text)
{
    return text ? StagedText(QString::fromUtf8(text)) : StagedText();
}

// Fixes the reference year at 2023, so the expected limits are 20220901 for leaving and 20230401
// for admission whatever the day of the run. The other rules keep their defaults, and a test that
// needs one changed sets it on the returned copy.
LeaverRules rulesFor(LeaverVariant variant)
{
    LeaverRules rules;
    rules.variant = variant;
    rules.referenceYear = 2023;
    return rules;
}

// Flattens the rows to kind|birth year|nationality|count|female count without sorting, so a
// comparison checks the row order as well as the numbers. An empty part leaves two bars side by
// side, as in "HA||000|1|1".
std::string entriesText(const QList<LeaverCountEntry>& entries)
{
    QStringList out;
    for (const LeaverCountEntry& e : entries)
        out << e.certificateKind + u'|' + e.birthYear + u'|' + e.nationality + u'|' + QString::number(e.count) + u'|'
                   + QString::number(e.femaleCount);
    return out.join(u"; ").toStdString();
}

TEST(LeaverValues, BirthYearsNationalitiesAndTheFlag)
{
    // Two-digit years turn over between 28 and 29: 28 becomes 2028, 29 becomes 1929. Text of
    // another length than eight or ten characters, such as the nine of "01.02.200", gives an empty
    // year.
    const struct {
        const char* gebDat;
        const char* year;
    } years[] = {
        {"01.02.03", "2003"},   {"01.02.45", "1945"}, {"01.02.28", "2028"}, {"01.02.29", "1929"},
        {"01.02.2003", "2003"}, {nullptr, ""},        {"1.2.03", ""},       {"01.02.200", ""},
        // Eight characters read as dd.mm.yy whatever they hold.
        {"1.2.2003", "2003"},
    };
    for (const auto& c : years)
        EXPECT_EQ(imports::LeaverBirthYear(T(c.gebDat)), QString::fromUtf8(c.year)) << (c.gebDat ? c.gebDat : "Null");

    // Null and empty text both fall back to 000, and a bare "5" is padded to three digits. Quotes
    // are dropped even when just one side has them, but what they enclosed is not padded
    // afterwards: '12' gives 12, not 012.
    const struct {
        const char* staatsang;
        const char* code;
    } nationalities[] = {
        {nullptr, "000"}, {"000", "000"}, {"5", "005"}, {"160", "160"}, {"'12'", "12"}, {"\"12\"", "12"},
        {"'160", "160"},  {"160'", "160"}, {"", "000"},
    };
    for (const auto& c : nationalities)
        EXPECT_EQ(imports::LeaverNationality(T(c.staatsang)), QString::fromUtf8(c.code))
            << (c.staatsang ? c.staatsang : "Null");

    // A missing value stays empty instead of turning into "0", so unknown and not disabled remain
    // distinct. A stored -1 counts as true, just like a boolean.
    const std::pair<QVariant, const char*> flags[] = {
        {QVariant(), ""}, {QVariant(false), "0"}, {QVariant(0), "0"}, {QVariant(true), "1"}, {QVariant(-1), "1"},
    };
    for (const auto& [stored, flag] : flags)
        EXPECT_EQ(imports::SevereDisabilityFlag(stored), QString::fromUtf8(flag)) << stored.toString().toStdString();
}

TEST(LeaverValues, DatesByTheRuleOfTheSchoolKind)
{
    // Dates become the number yyyymmdd, so comparing integers compares days, and 0 stands for no
    // usable date. The school kinds read two-digit years differently: A turns over between 68 and
    // 69, BK between 28 and 29, and WB rejects them. That is why 15.07.29 is 2029 under A while
    // 01.01.29 is 1929 under BK.
    const struct {
        LeaverVariant variant;
        const char* text;
        int date;
    } leaving[] = {
        {LeaverVariant::A, "15.07.2023", 20230715}, {LeaverVariant::A, "15.07.68", 20680715},
        {LeaverVariant::A, "15.07.69", 19690715},   {LeaverVariant::A, "15.07.28", 20280715},
        {LeaverVariant::A, "15.07.29", 20290715},   {LeaverVariant::A, "15.7.23", 0},
        {LeaverVariant::A, nullptr, 0},             {LeaverVariant::BK, "15.07.2023", 20230715},
        {LeaverVariant::BK, "15.07.23", 20230715},  {LeaverVariant::BK, "01.01.29", 19290101},
        {LeaverVariant::BK, "31.12.28", 20281231},  {LeaverVariant::BK, "15.07.95", 19950715},
        {LeaverVariant::BK, nullptr, 0},            {LeaverVariant::BK, "2023", 0},
        {LeaverVariant::WB, "15.07.2023", 20230715}, {LeaverVariant::WB, "15.07.23", 0},
        {LeaverVariant::WB, nullptr, 0},
    };
    for (const auto& c : leaving)
        EXPECT_EQ(imports::LeavingDateNumber(c.variant, T(c.text)), c.date)
            << int(c.variant) << " " << (c.text ? c.text : "Null");

    // Admission dates take no variant. Both the two-digit and the four-digit year are read, and a
    // day or month without its leading zero gives 0.
    const struct {
        const char* text;
        int date;
    } admission[] = {
        {"01.08.2022", 20220801}, {"01.08.22", 20220801}, {"01.08.95", 19950801}, {"01.04.23", 20230401},
        {nullptr, 0},             {"1.8.22", 0},
    };
    for (const auto& c : admission)
        EXPECT_EQ(imports::AdmissionDateNumber(T(c.text)), c.date) << (c.text ? c.text : "Null");

    // The limits follow the reference year, not the clock.
    LeaverRules rules = rulesFor(LeaverVariant::A);
    EXPECT_EQ(rules.leavingCutOff(), 20220901);
    EXPECT_EQ(rules.admissionLimit(), 20230401);
    // Changing the year on the same object must move the limit, so it has to be derived from the
    // current referenceYear at each call. The cut-off is 1 September of the year before: 2024
    // gives 20230901.
    rules.referenceYear = 2024;
    EXPECT_EQ(rules.leavingCutOff(), 20230901);
}

TEST(LeaverGroupKeys, PartsByTheSchoolKind)
{
    struct Case {
        const char* what;
        LeaverRules rules;
        LeaverPupil pupil;
        // No value means the pupil belongs to no group at all. That differs from a key whose parts
        // are all empty, which is what an adult education pupil without a class gets.
        std::optional<LeaverGroupKey> key;
    };
    LeaverRules sb = rulesFor(LeaverVariant::BK);
    sb.specialNeedsVocationalCollege = true;

    LeaverPupil general;
    general.previousGrade = T("5");
    general.previousTrack = T("A01");
    general.previousSupportFocus = T("LE");
    general.previousSevereDisability = u"0"_s;
    LeaverPupil generalTen = general;
    generalTen.previousGrade = T("10");
    LeaverPupil noGrade = general;
    noGrade.previousGrade.reset();

    // The surrounding spaces are deliberate: the expected keys hold the trimmed A01 and 10411.
    LeaverPupil vocational;
    vocational.previousTrack = T(" A01 ");
    vocational.previousSubjectClass = T("10411 ");
    vocational.previousGrade = T("01");
    // A track of nothing but spaces trims to nothing and must act like a missing one, so no key
    // results.
    LeaverPupil blankTrack = vocational;
    blankTrack.previousTrack = T("  ");
    LeaverPupil noSubjectClass = vocational;
    noSubjectClass.previousSubjectClass.reset();
    // Present but empty, unlike the Null focus of the pupil it is copied from. Under the
    // special-needs rules Null becomes XX, while empty text stays empty.
    LeaverPupil emptyFocus = vocational;
    emptyFocus.previousSupportFocus = T("");

    // In adult education the grade comes out of the class name: "5a" is padded and upper-cased to
    // 05A, then split into grade 05 and letter A. A missing subject class does not prevent a key
    // here, as it does for BK.
    LeaverPupil adult;
    adult.previousClass = T("5a");
    adult.previousSubjectClass = T("10900");
    LeaverPupil adultTen = adult;
    adultTen.previousClass = T("10B");
    adultTen.previousSubjectClass.reset();
    LeaverPupil adultNone;

    // The expected keys are filled by position, so a reordering of the members of LeaverGroupKey
    // has to be followed here. The sixth value is the severe disability flag, the seventh the
    // padded class and the eighth its letter.
    const Case cases[] = {
        {"general grade of one digit", rulesFor(LeaverVariant::A), general,
         LeaverGroupKey{u"05"_s, u"A01"_s, {}, u"LE"_s, {}, u"0"_s, {}, {}}},
        {"general grade of two", rulesFor(LeaverVariant::A), generalTen,
         LeaverGroupKey{u"10"_s, u"A01"_s, {}, u"LE"_s, {}, u"0"_s, {}, {}}},
        {"general without previous grade", rulesFor(LeaverVariant::A), noGrade, std::nullopt},
        {"vocational trimmed", rulesFor(LeaverVariant::BK), vocational,
         LeaverGroupKey{u"01"_s, u"A01"_s, u"10411"_s, {}, {}, {}, {}, {}}},
        {"vocational special-needs college", sb, vocational,
         LeaverGroupKey{u"01"_s, u"A01"_s, u"10411"_s, u"XX"_s, {}, {}, {}, {}}},
        {"vocational special-needs college, focus empty text", sb, emptyFocus,
         LeaverGroupKey{u"01"_s, u"A01"_s, u"10411"_s, {}, {}, {}, {}, {}}},
        {"vocational blank track", rulesFor(LeaverVariant::BK), blankTrack, std::nullopt},
        {"vocational without subject class", rulesFor(LeaverVariant::BK), noSubjectClass, std::nullopt},
        {"adult education 5a", rulesFor(LeaverVariant::WB), adult,
         LeaverGroupKey{u"05"_s, {}, u"10900"_s, {}, {}, {}, u"05A"_s, u"A"_s}},
        {"adult education 10B", rulesFor(LeaverVariant::WB), adultTen,
         LeaverGroupKey{u"10"_s, {}, {}, {}, {}, {}, u"10B"_s, u"B"_s}},
        {"adult education without class", rulesFor(LeaverVariant::WB), adultNone, LeaverGroupKey{}},
    };
    for (const Case& c : cases) {
        const auto key = imports::LeaverGroupKeyOf(c.pupil, c.rules);
        // Must be an ASSERT: once it holds, a key with a value guarantees that c.key has one too,
        // so both can be dereferenced below.
        ASSERT_EQ(key.has_value(), c.key.has_value()) << c.what;
        if (key) {
            EXPECT_TRUE(*key == *c.key) << c.what << ": " << key->grade.toStdString() << "|"
                                        << key->track.toStdString() << "|" << key->subjectClass.toStdString() << "|"
                                        << key->supportFocus.toStdString() << "|" << key->marker.toStdString();
        }
    }
}

TEST(LeaverCounting, WhoCountsByTheSchoolKind)
{
    struct Case {
        const char* what;
        LeaverVariant variant;
        // 8 and 9 are the statuses that can count under all three kinds. BK also counts status 2
        // when the pupil has changed track or subject class family, but not status 1, even with a
        // changed track.
        int status;
        // Matters for A, where false rules out even a pupil with a certificate. BK and WB count
        // pupils with false.
        bool compulsoryDone;
        // Under A a certificate is enough without any leaving date. Without one, status 8 is out
        // and status 9 depends on the date. WB demands both certificate and date, BK needs
        // neither.
        const char* certificate;
        // The cut-off day 01.09.2022 itself is in for A and WB but out for BK, which starts on
        // 02.09.2022. A missing date passes under BK and fails under WB.
        const char* leaving;
        // The limit is exclusive: 31.03.2023 counts, 01.04.2023 does not. A missing date does not
        // rule the pupil out.
        const char* admission;
        const char* track;         // Gliederung (vocational colleges)
        const char* subjectClass;  // Fachklasse (vocational colleges)
        bool counted;
    };
    const Case cases[] = {
        {"general: certificate", LeaverVariant::A, 8, true, "HA", nullptr, nullptr, nullptr, nullptr, true},
        {"general: status 8 without certificate", LeaverVariant::A, 8, true, nullptr, "15.07.2023", nullptr, nullptr,
         nullptr, false},
        {"general: status 9 left on the cut-off", LeaverVariant::A, 9, true, nullptr, "01.09.2022", nullptr, nullptr,
         nullptr, true},
        {"general: status 9 left before it", LeaverVariant::A, 9, true, nullptr, "31.08.2022", nullptr, nullptr,
         nullptr, false},
        {"general: status 9 without leaving date", LeaverVariant::A, 9, true, nullptr, nullptr, nullptr, nullptr,
         nullptr, false},
        {"general: compulsory schooling not done", LeaverVariant::A, 8, false, "HA", nullptr, nullptr, nullptr,
         nullptr, false},
        {"general: still at school", LeaverVariant::A, 2, true, "HA", nullptr, nullptr, nullptr, nullptr, false},

        {"vocational: left", LeaverVariant::BK, 8, false, "5", "15.07.2023", "01.08.2021", "A01", "10411", true},
        {"vocational: no dates", LeaverVariant::BK, 9, false, nullptr, nullptr, nullptr, "A01", "10411", true},
        {"vocational: left on the cut-off", LeaverVariant::BK, 8, false, "5", "01.09.2022", "01.08.2021", "A01",
         "10411", false},
        {"vocational: left a day after", LeaverVariant::BK, 8, false, "5", "02.09.2022", "01.08.2021", "A01",
         "10411", true},
        {"vocational: admitted on the limit", LeaverVariant::BK, 8, false, "5", "15.07.2023", "01.04.2023", "A01",
         "10411", false},
        {"vocational: admitted a day before", LeaverVariant::BK, 8, false, "5", "15.07.2023", "31.03.2023", "A01",
         "10411", true},
        {"vocational: two-digit admission after the limit", LeaverVariant::BK, 8, false, "5", nullptr, "01.08.23",
         "A01", "10411", false},
        {"vocational: two-digit admission before it", LeaverVariant::BK, 8, false, "5", nullptr, "01.08.22", "A01",
         "10411", true},
        {"vocational: moved to another track", LeaverVariant::BK, 2, false, nullptr, nullptr, nullptr, "A02",
         "10411", true},
        {"vocational: same track and family", LeaverVariant::BK, 2, false, nullptr, nullptr, nullptr, "A01", "10412",
         false},
        {"vocational: another family", LeaverVariant::BK, 2, false, nullptr, nullptr, nullptr, " A01", "10511", true},
        {"vocational: no current subject class", LeaverVariant::BK, 2, false, nullptr, nullptr, nullptr, "A01",
         nullptr, false},
        {"vocational: status 1", LeaverVariant::BK, 1, false, "5", nullptr, nullptr, "A02", "10411", false},

        {"adult education: certificate and date", LeaverVariant::WB, 8, false, "ab", "01.09.2022", nullptr, nullptr,
         nullptr, true},
        {"adult education: left before the cut-off", LeaverVariant::WB, 8, false, "ab", "31.08.2022", nullptr,
         nullptr, nullptr, false},
        {"adult education: date of eight characters", LeaverVariant::WB, 9, false, "ab", "15.07.23", nullptr, nullptr,
         nullptr, false},
        {"adult education: no leaving date", LeaverVariant::WB, 9, false, "ab", nullptr, nullptr, nullptr, nullptr,
         false},
        {"adult education: no certificate", LeaverVariant::WB, 9, false, nullptr, "15.07.2023", nullptr, nullptr,
         nullptr, false},
    };
    for (const Case& c : cases) {
        LeaverPupil p;
        p.status = c.status;
        p.compulsorySchoolingDone = c.compulsoryDone;
        p.certificate = T(c.certificate);
        p.leavingDate = T(c.leaving);
        p.admissionDate = T(c.admission);
        // The fixed baseline that the current track and subject class of each case are compared
        // with. Against 10411, 10412 is the same family and 10511 another; a missing current
        // subject class is not taken as a change.
        p.previousTrack = T("A01");
        p.previousSubjectClass = T("10411");
        p.previousGrade = T("01");
        p.track = T(c.track);
        p.subjectClass = T(c.subjectClass);
        EXPECT_EQ(imports::IsCountedLeaver(p, rulesFor(c.variant)), c.counted) << c.what;
    }
}

TEST(LeaverCounting, CertificateKindsByTheSchoolKindAndScheme)
{
    struct Case {
        LeaverVariant variant;
        // Changes how A reads the promotion code when the certificate is Null. With one-digit
        // codes "0" gives B in grade 09 but A in grade 10, and "11" gives A. Otherwise "11" and
        // "12" give B, while "0" and Null give A.
        bool oneDigit;
        const char* certificate;
        const char* promotion;
        const char* grade;
        const char* kind;
    };
    // BK brings codes to two upper-case characters: a lone digit gets an A behind it (5 to 5A), a
    // lone letter a 0 in front (b to 0B), longer text is cut (abc to AB) and "-" means none. A
    // upper-cases the certificate, WB leaves it as it is.
    const Case cases[] = {
        {LeaverVariant::A, false, "ha", nullptr, "09", "HA"}, {LeaverVariant::A, true, nullptr, "0", "09", "B"},
        {LeaverVariant::A, true, nullptr, "0", "10", "A"},    {LeaverVariant::A, true, nullptr, "11", "09", "A"},
        {LeaverVariant::A, false, nullptr, "11", "09", "B"},  {LeaverVariant::A, false, nullptr, "12", "09", "B"},
        {LeaverVariant::A, false, nullptr, "0", "09", "A"},   {LeaverVariant::A, false, nullptr, nullptr, "09", "A"},
        {LeaverVariant::A, false, "", nullptr, "09", ""},     {LeaverVariant::BK, false, "5", nullptr, "01", "5A"},
        {LeaverVariant::BK, false, "b", nullptr, "01", "0B"}, {LeaverVariant::BK, false, "-", nullptr, "01", ""},
        {LeaverVariant::BK, false, "abc", nullptr, "01", "AB"}, {LeaverVariant::BK, false, nullptr, nullptr, "01", ""},
        {LeaverVariant::WB, false, "ab", nullptr, "05", "ab"},
    };
    for (const Case& c : cases) {
        LeaverRules rules = rulesFor(c.variant);
        rules.oneDigitPromotionCodes = c.oneDigit;
        LeaverPupil p;
        p.certificate = T(c.certificate);
        p.promotion = T(c.promotion);
        EXPECT_EQ(imports::LeaverCertificateKind(p, QString::fromUtf8(c.grade), rules), QString::fromUtf8(c.kind))
            << int(c.variant) << " " << (c.certificate ? c.certificate : "Null") << " "
            << (c.promotion ? c.promotion : "Null") << " " << c.grade;
    }
}

TEST(LeaverCounting, TheCountListKeepsTheOrderOfFirstAppearance)
{
    imports::LeaverCountList list;
    list.add(u"A"_s, u"2006"_s, u"000"_s, true);
    list.add(u"B"_s, u"2005"_s, u"160"_s, false);
    // Same kind, year and nationality as the first call, so it raises that row to 2 and leaves its
    // female count at 1. The last call differs in nationality alone and opens a new row.
    list.add(u"A"_s, u"2006"_s, u"000"_s, false);
    list.add(u""_s, u"2006"_s, u"000"_s, true);  // no certificate kind: no row
    list.add(u"A"_s, u"2006"_s, u"160"_s, true);
    EXPECT_EQ(entriesText(list.entries()), "A|2006|000|2|1; B|2005|160|1|0; A|2006|160|1|1");
    const imports::LeaverTotals totals = imports::TotalsOf(list.entries());
    // Worked from the rows above: 2 + 1 + 1 makes 4 pupils, 1 + 0 + 1 makes 2 female. The two rows
    // with nationality 160 hold 2 pupils, 1 of them female.
    EXPECT_EQ(totals, (imports::LeaverTotals{4, 2, 2, 1}));
}

TEST(LeaverGroupBreak, GroupsFollowTheKeyPartByPart)
{
    const auto pupil = [](const char* grade, const char* track, const char* subjectClass, int status,
                          const char* certificate) {
        LeaverPupil p;
        p.status = status;
        p.compulsorySchoolingDone = true;
        p.previousGrade = T(grade);
        p.previousTrack = T(track);
        p.previousSubjectClass = T(subjectClass);
        p.certificate = T(certificate);
        // This gender code is counted as female, hence the equal count pairs below. Birth date and
        // nationality stay unset, which gives the empty year and 000 in each row.
        p.gender = u"4"_s;
        return p;
    };
    const QList<LeaverPupil> pupils{
        pupil("9", "A0", "1", 8, "ha"),
        // Parts that concatenate to the same text are another group.
        pupil("9", "A01", nullptr, 8, "ha"),
        pupil("9", "A01", nullptr, 8, "ha"),
        // Left out: neither closes nor joins a group.
        pupil(nullptr, "A01", nullptr, 8, "ha"),
        pupil("9", "A01", nullptr, 8, "fo"),
        // A group without a counted pupil is not written.
        pupil("10", "A01", nullptr, 8, nullptr),
        // A counted group whose pupils have no certificate kind is.
        pupil("10", "A02", nullptr, 8, ""),
    };
    const QList<imports::LeaverGroup> groups = imports::GroupLeavers(pupils, rulesFor(LeaverVariant::A));
    // Seven pupils produce four distinct keys, and the one without a counted pupil drops out. The
    // ASSERT ends the test before the indexing below could run past the list.
    ASSERT_EQ(groups.size(), 3);
    EXPECT_EQ(groups[0].key.track, u"A0");
    EXPECT_EQ(groups[0].key.subjectClass, u"1");
    EXPECT_EQ(entriesText(groups[0].counts.entries()), "HA||000|1|1");
    EXPECT_EQ(groups[1].key.track, u"A01");
    EXPECT_EQ(groups[1].key.grade, u"09");
    // The FO pupil comes after the one without a grade and still lands in the group of the two HA
    // pupils, as a second row.
    EXPECT_EQ(entriesText(groups[1].counts.entries()), "HA||000|2|2; FO||000|1|1");
    EXPECT_EQ(groups[2].key.track, u"A02");
    // The flag is separate from the rows: an empty certificate is present, so the pupil counts,
    // but its empty kind adds no row. A group must therefore not be judged empty by its entries.
    EXPECT_TRUE(groups[2].counted);
    EXPECT_TRUE(groups[2].counts.entries().isEmpty());

    // Without pupils there must be no closing group left over from the end of the loop.
    EXPECT_TRUE(imports::GroupLeavers({}, rulesFor(LeaverVariant::A)).isEmpty());
}

}  // namespace

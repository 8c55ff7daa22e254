/*
 * Checks the counting of imported pupils into the lists and counters of their class. The counting
 * functions take one pupil at a time and change the list or counter object passed to them: a value
 * seen for the first time appends an entry, a repeated one raises the existing entry, so the
 * expected lists are in order of first appearance. The first tests feed single functions with
 * small inputs, with FakeTallyLookups answering and recording the queries for places. The last
 * test sends whole pupil records through GroupPupils and TallyPupil, where the parts work
 * together.
 */
#include "imports/PupilTallies.h"

#include "FakeTallyLookups.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using imports::ClassAccumulator;
using imports::PupilRecord;

namespace {

// The length of the text decides how the year is read. Ten characters give the last four digits;
// eight give the last two, where 28 becomes 2028 and 29 becomes 1929. The other lengths tried here
// give an empty year.
TEST(PupilTalliesTest, BirthYearsOfTheTwoDateLengths)
{
    struct Case {
        const char* gebDat;
        const char* year;
    };
    const Case cases[] = {
        {"01.02.28", "2028"},   {"01.02.29", "1929"},   {"01.02.00", "2000"}, {"01.02.99", "1999"},
        {"1.2.2010", "2010"},   // eight characters: the last two, below 29
        {"01.02.2010", "2010"}, {"1.02.2010", ""},      // nine characters: no year
        {"", ""},               {"2010", ""},
    };
    // QString treats null and empty as equal in comparisons, so either one satisfies the cases
    // without a year.
    for (const Case& c : cases)
        EXPECT_EQ(imports::BirthYearOf(QString::fromUtf8(c.gebDat)), QString::fromUtf8(c.year)) << c.gebDat;
}

TEST(PupilTalliesTest, PupilCountsAndNationalities)
{
    struct Pupil {
        const char* code;
        bool female;
    };
    // Four of the six pupils have a code other than "000", and three of those four are female.
    // "001" counts as foreign, so only the exact code "000" is left out.
    const Pupil pupils[] = {{"000", true}, {"160", true}, {"000", false}, {"160", false}, {"001", true}, {"160", true}};
    ClassAccumulator cls;
    for (const Pupil& p : pupils)
        imports::CountPupilAndNationality(cls, QString::fromUtf8(p.code), p.female);
    EXPECT_EQ(cls.pupils, 6);
    EXPECT_EQ(cls.femalePupils, 4);
    EXPECT_EQ(cls.foreignPupils, 4);
    EXPECT_EQ(cls.foreignFemalePupils, 3);
    // The entries are turned into "code:pupils/female" text so that one comparison covers both
    // their contents and their order.
    QStringList list;
    for (const imports::NationalityEntry& n : cls.nationalities)
        list << n.code + u':' + QString::number(n.foreignPupils) + u'/' + QString::number(n.foreignFemalePupils);
    // In the order of their first pupil; German pupils have no entry.
    EXPECT_EQ(list, (QStringList{u"160:3/2"_s, u"001:1/1"_s}));
}

// A pupil without a care code is counted under "0" only if the organisation form is "1" and the
// grade part qualifies; otherwise the pupil is left out of the list. A pupil with a code is
// counted in any case tried here.
TEST(PupilTalliesTest, CareCodeZeroForPupilsWithoutCodeInTheSchoolEntryAndLowerGrades)
{
    struct Case {
        const char* organisationForm;
        const char* gradePart;
        bool zero;
    };
    // With organisation form "1", the grades 05 and 10 and the parts JU, 1E and 3E qualify, while
    // 11, 12, EF, Q1 and Q2 do not. Grade 05 with form "2" or an empty form shows that the grade
    // alone is not enough.
    const Case cases[] = {
        {"1", "05", true},  {"1", "10", true},  {"1", "11", false}, {"1", "JU", true}, {"1", "1E", true},
        {"1", "3E", true},  {"1", "EF", false}, {"1", "Q1", false}, {"1", "Q2", false},
        {"1", "12", false}, {"2", "05", false}, {"", "05", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(imports::CountsUnderCareCodeZero(QString::fromUtf8(c.organisationForm), QString::fromUtf8(c.gradePart)),
                  c.zero)
            << c.organisationForm << "/" << c.gradePart;

    const auto listOf = [](const QList<imports::CareEntry>& care) {
        QStringList out;
        for (const imports::CareEntry& e : care)
            out << e.code + u':' + QString::number(e.pupils);
        return out;
    };
    QList<imports::CareEntry> care;
    for (const char* code : {"3", "", "5", "3", "0", ""})
        imports::CountCare(care, QString::fromUtf8(code), u"1"_s, u"05"_s);
    // The two empty codes and the explicit "0" share one entry, hence 0:3. It comes second because
    // the first empty code arrived before the "5".
    EXPECT_EQ(listOf(care), (QStringList{u"3:2"_s, u"0:3"_s, u"5:1"_s}));

    // Grade 11: a pupil without code is not counted, one with a code is.
    care.clear();
    for (const char* code : {"", "2", ""})
        imports::CountCare(care, QString::fromUtf8(code), u"1"_s, u"11"_s);
    EXPECT_EQ(listOf(care), (QStringList{u"2:1"_s}));

    // A code with blanks is found by its trimmed value.
    care = {{u"4"_s, 1}};
    // Organisation form "2" would not allow code zero, but that has no effect here because the
    // pupil has a code. The existing entry rises from 1 to 2, and no second one for " 4 " appears.
    imports::CountCare(care, u" 4 "_s, u"2"_s, u"05"_s);
    EXPECT_EQ(listOf(care), (QStringList{u"4:2"_s}));
}

// Place and postcode together, both trimmed, identify an entry, so Neuss is listed once for 41460
// and once for 41462. The lookups are made only when a new entry is created.
TEST(PupilTalliesTest, ResidencesByPlaceAndPostcodeLookedUpOncePerNewPlace)
{
    testing_support::FakeTallyLookups lookups;
    // The fake finds the key by the place alone, so both postcodes of Neuss get the same key.
    lookups.keys.insert(u"Neuss"_s, u"05162024"_s);
    lookups.keys.insert(u"Sankt Peter's Heide"_s, u"05370004"_s);
    lookups.coordinatesOfKey.insert(u"05162024"_s, {u"5672300"_s, u"2545600"_s});
    lookups.coordinatesOfKey.insert(u"05370004"_s, {u"5650100"_s, u"2511200"_s});

    const std::pair<const char*, const char*> pupils[] = {
        {"41460", "Neuss"}, {" 41460 ", " Neuss "}, {"41462", "Neuss"}, {"", ""},  {"41460", ""},
        {"52525", "Sankt Peter's Heide"}, {"", "Atlantis"}, {"41462", "Neuss"},
    };
    QList<imports::ResidenceEntry> residences;
    for (const auto& [plz, wohnort] : pupils)
        imports::CountResidence(residences, QString::fromUtf8(plz), QString::fromUtf8(wohnort), lookups);
    QStringList list;
    for (const imports::ResidenceEntry& r : residences)
        list << QStringList{r.place, r.postcode, r.municipalityKey, r.northing, r.easting, QString::number(r.pupils)}
                    .join(u'|');
    // Each Neuss entry holds two pupils: " 41460 " joins the first and the last pupil joins the
    // second. Atlantis has no key, yet it is still counted, with an empty key and 0 for both
    // coordinates.
    EXPECT_EQ(list, (QStringList{u"Neuss|41460|05162024|5672300|2545600|2"_s,
                                 u"Neuss|41462|05162024|5672300|2545600|2"_s,
                                 u"Sankt Peter's Heide|52525|05370004|5650100|2511200|1"_s,
                                 u"Atlantis|||0|0|1"_s}));
    // Pupils without place are in no entry; a place already listed asks nothing.
    EXPECT_EQ(lookups.asked,
              (QStringList{u"key:Neuss/41460"_s, u"coordinates:05162024"_s, u"key:Neuss/41462"_s,
                           u"coordinates:05162024"_s, u"key:Sankt Peter's Heide/52525"_s, u"coordinates:05370004"_s,
                           u"key:Atlantis/"_s, u"coordinates:"_s}));
}

// An entry is identified by birth year and nationality together. A pupil without a birth year is
// not dropped but gets an entry with an empty year.
TEST(PupilTalliesTest, AgeListByBirthYearAndNationality)
{
    QList<imports::AgeEntry> ages;
    imports::CountAge(ages, u"2012"_s, u"000"_s, true);
    imports::CountAge(ages, u"2012"_s, u"160"_s, false);
    imports::CountAge(ages, u"2012"_s, u"000"_s, false);
    imports::CountAge(ages, u""_s, u"000"_s, true);
    imports::CountAge(ages, u"2012"_s, u"160"_s, true);
    QStringList list;
    for (const imports::AgeEntry& a : ages)
        list << a.birthYear + u'/' + a.nationalityCode + u':' + QString::number(a.pupils) + u'/'
                    + QString::number(a.femalePupils);
    // The calls alternate between the nationalities, so the later pupils have to find their
    // earlier entry; 2012/000 collects the first and the third call.
    EXPECT_EQ(list, (QStringList{u"2012/000:2/1"_s, u"2012/160:2/1"_s, u"/000:1/1"_s}));
}

// Each case starts from a default PupilRecord and sets only the fields it is about, so the
// expected digits show the effect of those fields alone.
TEST(PupilTalliesTest, MigrationCounters)
{
    struct Case {
        const char* what;
        std::function<void(PupilRecord&)> set;
        // X98PER ZVG ZWG ZNG SI1E SI2E NDVS ZG SIE
        const char* counts;
    };
    // The year of change comes before the school entry when choosing the time class: with d as
    // change minus immigration, 5 counts in zvg, 4 and 1 in zwg and 0 in zng. Without a change
    // year, immigration in 2015 counts in zvg for entry in 2016 and in zwg for entry in 2015. Two
    // parents born abroad raise si2e and not si1e; one raises si1e only.
    const Case cases[] = {
        {"no sign at all", [](PupilRecord&) {}, "0 0 0 0 0 0 0 0 0"},
        {"German language and German parents",
         [](PupilRecord& p) {
             p.verkehrssprache = u"de"_s;
             p.geburtslandMutter = u"000"_s;
             p.geburtslandVater = u"000"_s;
         },
         "0 0 0 0 0 0 0 0 0"},
        {"language \"0\" is no sign", [](PupilRecord& p) { p.verkehrssprache = u"0"_s; }, "0 0 0 0 0 0 0 0 0"},
        {"only the family language TR", [](PupilRecord& p) { p.verkehrssprache = u"TR"_s; }, "1 0 0 0 0 0 1 0 0"},
        {"immigrated 2015, school entry 2016",
         [](PupilRecord& p) {
             p.jahrZuzug = u"2015"_s;
             p.jahrEinschulung = u"2016"_s;
         },
         "1 1 0 0 0 0 0 0 0"},
        {"immigrated 2015, school entry 2015",
         [](PupilRecord& p) {
             p.jahrZuzug = u"2015"_s;
             p.jahrEinschulung = u"2015"_s;
         },
         "1 0 1 0 0 0 0 0 0"},
        {"immigrated 2015, change 2020 (d = 5)",
         [](PupilRecord& p) {
             p.jahrZuzug = u"2015"_s;
             p.jahrEinschulung = u"2010"_s;
             p.jahrWechselSekI = u"2020"_s;
         },
         "1 1 0 0 0 0 0 0 0"},
        {"immigrated 2015, change 2019 (d = 4)",
         [](PupilRecord& p) {
             p.jahrZuzug = u"2015"_s;
             p.jahrWechselSekI = u"2019"_s;
         },
         "1 0 1 0 0 0 0 0 0"},
        {"immigrated 2015, change 2016 (d = 1)",
         [](PupilRecord& p) {
             p.jahrZuzug = u"2015"_s;
             p.jahrWechselSekI = u"2016"_s;
         },
         "1 0 1 0 0 0 0 0 0"},
        {"immigrated 2015, change 2015 (d = 0)",
         [](PupilRecord& p) {
             p.jahrZuzug = u"2015"_s;
             p.jahrWechselSekI = u"2015"_s;
         },
         "1 0 0 1 0 0 0 0 0"},
        {"immigrated without school years: no time class", [](PupilRecord& p) { p.jahrZuzug = u"2015"_s; },
         "1 0 0 0 0 0 0 0 0"},
        {"both parents born abroad",
         [](PupilRecord& p) {
             p.geburtslandMutter = u"160"_s;
             p.geburtslandVater = u"tr1"_s;
         },
         "1 0 0 0 0 1 0 0 0"},
        {"the mother born abroad, the father unknown",
         [](PupilRecord& p) {
             p.geburtslandMutter = u"160"_s;
             p.geburtslandVater = u"xxx"_s;
         },
         "1 0 0 0 1 0 0 0 0"},
        {"father unknown, mother German, moved in",
         [](PupilRecord& p) {
             p.geburtslandMutter = u"000"_s;
             p.geburtslandVater = u"XXX"_s;
             p.zugezogen = true;
         },
         "1 0 0 0 0 0 0 1 0"},
        // "XXX" is no answer about the father, yet it is no German "000"
        // either: the pupil is counted, without a parent counter.
        {"father unknown alone", [](PupilRecord& p) { p.geburtslandVater = u"XXX"_s; }, "1 0 0 0 0 0 0 0 0"},
        {"a parent moved in", [](PupilRecord& p) { p.elternteilzugezogen = true; }, "1 0 0 0 0 0 0 0 1"},
        {"everything",
         [](PupilRecord& p) {
             p.jahrZuzug = u"2012"_s;
             p.jahrEinschulung = u"2013"_s;
             p.geburtslandMutter = u"160"_s;
             p.verkehrssprache = u"PL"_s;
             p.zugezogen = true;
             p.elternteilzugezogen = true;
         },
         "1 1 0 0 1 0 1 1 1"},
    };
    for (const Case& c : cases) {
        PupilRecord p;
        c.set(p);
        // A new counter object for each case keeps per at 0 or 1, which the comparison with
        // HasMigrationSign below relies on.
        imports::MigrationCounts m;
        imports::CountMigration(m, p);
        const QString got = QStringList{QString::number(m.per),  QString::number(m.zvg),  QString::number(m.zwg),
                                        QString::number(m.zng),  QString::number(m.si1e), QString::number(m.si2e),
                                        QString::number(m.ndvs), QString::number(m.zg),   QString::number(m.sie)}
                                .join(u' ');
        EXPECT_EQ(got, QString::fromUtf8(c.counts)) << c.what;
        // Both functions have to agree on who counts as a pupil with a migration sign, including
        // the case where only the father is "XXX".
        EXPECT_EQ(imports::HasMigrationSign(p), m.per == 1) << c.what;
    }

    // The counters add up over the pupils of a class.
    imports::MigrationCounts m;
    PupilRecord p;
    p.verkehrssprache = u"TR"_s;
    imports::CountMigration(m, p);
    imports::CountMigration(m, p);
    EXPECT_EQ(m.per, 2);
    EXPECT_EQ(m.ndvs, 2);
}

// The whole tally of one pupil, through the grouping as the run calls it.
TEST(PupilTalliesTest, APupilIsAddedToEveryListOfItsClass)
{
    // Only the key of Neuss is registered and no coordinates, so the test checks nothing but the
    // key of the residence.
    testing_support::FakeTallyLookups lookups;
    lookups.keys.insert(u"Neuss"_s, u"05162024"_s);
    imports::OriginSchool school;
    school.schoolNumber = u"100003"_s;
    school.schoolForm = u"GE"_s;
    school.schoolFormNumber = u"15"_s;

    // No care code is set, so organisation form "1" and grade "5" have to bring the pupil into the
    // list under code "0". The nationality is given in quotes, as "'133'", and is expected as 170
    // in the lists.
    PupilRecord p;
    p.klasse = u"5a"_s;
    p.aktJahrgang = u"5"_s;
    p.orgForm = u"1"_s;
    p.staatsang = u"'133'"_s;
    p.geschlecht = u"4"_s;
    p.plz = u"41460"_s;
    p.wohnort = u"Neuss"_s;
    p.gebDat = u"03.04.2013"_s;
    p.versetzung = u"11"_s;
    p.verkehrssprache = u"TR"_s;
    // The same record is passed twice, so both pupils belong to one class and the counters have to
    // reach 2 while each list keeps a single entry. GroupPupils hands the callback the accumulator
    // of the pupil's class, and TallyPupil fills it.
    const QList<ClassAccumulator> classes = imports::GroupPupils(
        {p, p}, imports::GroupingSettings{}, [&](ClassAccumulator& cls, const PupilRecord& pupil) {
            imports::TallyPupil(cls, pupil, school, lookups);
        });
    // The sizes are checked with ASSERT here and below because first() must not be called on an
    // empty list.
    ASSERT_EQ(classes.size(), 1);
    const ClassAccumulator& cls = classes.first();
    EXPECT_EQ(cls.pupils, 2);
    EXPECT_EQ(cls.foreignFemalePupils, 2);
    ASSERT_EQ(cls.nationalities.size(), 1);
    EXPECT_EQ(cls.nationalities.first().code, u"170");
    ASSERT_EQ(cls.care.size(), 1);
    EXPECT_EQ(cls.care.first().code, u"0");
    ASSERT_EQ(cls.residences.size(), 1);
    EXPECT_EQ(cls.residences.first().municipalityKey, u"05162024");
    ASSERT_EQ(cls.ages.size(), 1);
    // The recoded nationality 170 also has to reach the age list, next to the year 2013 taken from
    // gebDat.
    EXPECT_EQ(cls.ages.first().birthYear + cls.ages.first().nationalityCode, u"2013170");
    ASSERT_EQ(cls.origins.size(), 1);
    const imports::OriginEntry& o = cls.origins.first();
    // The origin entry carries the number and form of the school passed to TallyPupil, and its
    // kind is the versetzung of the pupil.
    EXPECT_EQ(QStringList({o.schoolNumber, o.originForm, o.kind}).join(u'|'), u"100003|GE|11");
    EXPECT_EQ(o.foreignFemalePupils, 2);
    // The family language TR is the sign that makes both pupils count here.
    EXPECT_EQ(cls.migration.per, 2);
}

}  // namespace

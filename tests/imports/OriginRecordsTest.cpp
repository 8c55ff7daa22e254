/*
 * Checks how a pupil's record and the data of the counting school become an origin of school
 * number, origin form, kind and recommendation, and how such origins are added up for a class.
 * OriginPathOf picks the path from three facts, and WorkOutOrigin applies the rules, asking the
 * directory for a previous school's form number where needed. Three tests go through
 * expectOrigins, which starts each case from a fresh school, pupil and directory; others call
 * single rules directly. The last test feeds ready-made origins to CountOrigin.
 */
#include "imports/OriginRecords.h"

#include "FakeTallyLookups.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using imports::OriginPath;
using imports::OriginSchool;
using imports::PupilRecord;

namespace {

// The comprehensive school 100003 (form number 15) and its variants.
OriginSchool comprehensiveSchool()
{
    // Sets what the cases take for granted. The flags for Waldorf, special-needs and
    // adult-education schools and for one-digit codes are left at their defaults, and a case
    // switches on the ones it needs.
    OriginSchool s;
    s.schoolNumber = u"100003"_s;
    s.schoolForm = u"GE"_s;
    s.schoolFormNumber = u"15"_s;
    s.schoolKindCode = u"A"_s;
    return s;
}

// The previous schools of the directory that the cases name.
testing_support::FakeTallyLookups directory()
{
    // Holds form numbers, not forms: 150008 has 08 and 100101 has 02. A number that a case uses
    // without an entry here, such as 100104, gets no form number from this list.
    testing_support::FakeTallyLookups d;
    for (const auto& [school, form] : std::initializer_list<std::pair<const char*, const char*>>{
             {"150008", "08"}, {"150014", "14"}, {"150017", "17"}, {"150018", "18"}, {"150085", "85"}, {"100101", "02"}})
        d.directoryForms.insert(QString::fromUtf8(school), QString::fromUtf8(form));
    return d;
}

TEST(OriginRecordsTest, ThePathOfAPupil)
{
    struct Case {
        bool numeric;
        bool versetzung;
        bool adultEducation;
        OriginPath path;
    };
    // All eight combinations of the three flags are listed. Adult education outweighs the
    // one-digit flag: with it set, numeric true and false lead to the same path.
    const Case cases[] = {
        {false, true, false, OriginPath::OwnSchool},
        {true, true, false, OriginPath::OwnSchoolOneDigit},
        {false, true, true, OriginPath::OwnSchoolAdultEducation},
        {true, true, true, OriginPath::OwnSchoolAdultEducation},
        {false, false, false, OriginPath::PreviousSchool},
        {true, false, false, OriginPath::PreviousSchoolOneDigit},
        {false, false, true, OriginPath::PreviousSchoolAdultEducation},
        {true, false, true, OriginPath::PreviousSchoolAdultEducation},
    };
    for (const Case& c : cases)
        EXPECT_EQ(imports::OriginPathOf(c.numeric, c.versetzung, c.adultEducation), c.path)
            << c.numeric << c.versetzung << c.adultEducation;
}

// A pupil's origin as "school number|origin form|kind|recommendation".
struct OriginCase {
    const char* what;
    std::function<void(OriginSchool&)> school;
    // Has to be given in each case: it is called without a test, unlike school, and an empty
    // std::function would throw std::bad_function_call.
    std::function<void(PupilRecord&)> pupil;
    const char* origin;
    // Stands for a German pupil, so a row names a nationality only where it matters: "160" turns
    // the form of a school abroad from XS into AS.
    const char* nationality = "000";
};

void expectOrigins(std::initializer_list<OriginCase> cases)
{
    for (const OriginCase& c : cases) {
        // Built anew for each case, as the case's school function changes it in place; a flag set
        // for one row must not reach the next.
        OriginSchool school = comprehensiveSchool();
        if (c.school)
            c.school(school);
        PupilRecord p;
        p.grundschulempfehlung = u"R/GY"_s;
        c.pupil(p);
        testing_support::FakeTallyLookups lookups = directory();
        const imports::PupilOrigin o =
            imports::WorkOutOrigin(p, QString::fromUtf8(c.nationality), school, lookups);
        EXPECT_EQ(QStringList({o.schoolNumber, o.originForm, o.kind, o.recommendation}).join(u'|'),
                  QString::fromUtf8(c.origin))
            << c.what;
    }
}

const auto oneDigit = [](OriginSchool& s) { s.promotionCodesNumeric = true; };

TEST(OriginRecordsTest, OwnSchoolPupils)
{
    // The school number is the school's own in these cases, and the origin form is mostly the
    // school's form without blanks. At a school with form number 08 the grade before changes it,
    // 90 giving FE and 00 giving SK, while form number 07 stays at S. A school of form SK is
    // recorded as SE.
    expectOrigins({
        {"grade 06 with 11", nullptr,
         [](PupilRecord& p) {
             p.versetzung = u"11"_s;
             p.aktJahrgang = u"06"_s;
         },
         "100003|GE|11|"},
        {"grade E2: 04 whatever the code", nullptr,
         [](PupilRecord& p) {
             p.versetzung = u"11"_s;
             p.aktJahrgang = u"E2"_s;
         },
         "100003|GE|04|"},
        {"grade E3", nullptr,
         [](PupilRecord& p) {
             p.versetzung = u"12"_s;
             p.aktJahrgang = u"E3"_s;
         },
         "100003|GE|04|"},
        {"grade 00 after 90", nullptr,
         [](PupilRecord& p) {
             // In grade 00 the grade before decides and the code 11 is passed over: 90 gives 18,
             // 00 gives 19, E1 gives 04, and an ordinary grade such as 05 leaves the kind empty.
             p.versetzung = u"11"_s;
             p.aktJahrgang = u"00"_s;
             p.voJahrgang = u"90"_s;
         },
         "100003|GE|18|"},
        {"grade 00 after 00", nullptr,
         [](PupilRecord& p) {
             p.versetzung = u"11"_s;
             p.aktJahrgang = u"00"_s;
             p.voJahrgang = u"00"_s;
         },
         "100003|GE|19|"},
        {"grade 00 after E1", nullptr,
         [](PupilRecord& p) {
             p.versetzung = u"11"_s;
             p.aktJahrgang = u"00"_s;
             p.voJahrgang = u"E1"_s;
         },
         "100003|GE|04|"},
        {"grade 00 after 05", nullptr,
         [](PupilRecord& p) {
             p.versetzung = u"11"_s;
             p.aktJahrgang = u"00"_s;
             p.voJahrgang = u"5"_s;
         },
         "100003|GE||"},
        {"grade 90 after 90", nullptr,
         [](PupilRecord& p) {
             p.versetzung = u"11"_s;
             p.aktJahrgang = u"90"_s;
             p.voJahrgang = u"90"_s;
         },
         "100003|GE|18|"},
        {"grade 90 after 00", nullptr,
         [](PupilRecord& p) {
             p.versetzung = u"11"_s;
             p.aktJahrgang = u"90"_s;
             p.voJahrgang = u"00"_s;
         },
         "100003|GE||"},
        {"grammar school: no recommendation from its own form",
         [](OriginSchool& s) {
             // A grammar school does record recommendations, as the table of schools further down
             // shows; the value is empty here because the origin form is GY itself.
             s.schoolForm = u"GY"_s;
             s.schoolFormNumber = u"20"_s;
         },
         [](PupilRecord& p) {
             p.versetzung = u"11"_s;
             p.aktJahrgang = u"05"_s;
         },
         "100003|GY|11|"},
        {"Waldorf school: recommendation of a grade-05 pupil",
         [](OriginSchool& s) {
             s.schoolForm = u"FW"_s;
             s.waldorfSchool = true;
         },
         [](PupilRecord& p) {
             p.versetzung = u"12"_s;
             p.aktJahrgang = u"05"_s;
         },
         "100003|FW|12|1020"},
        {"Waldorf school of kind S: none",
         [](OriginSchool& s) {
             s.schoolForm = u"FW"_s;
             s.waldorfSchool = true;
             s.schoolKindCode = u"S"_s;
         },
         [](PupilRecord& p) {
             p.versetzung = u"12"_s;
             p.aktJahrgang = u"05"_s;
         },
         "100003|FW|12|"},
        {"school kindergarten school form SK", [](OriginSchool& s) { s.schoolForm = u"SK"_s; },
         [](PupilRecord& p) {
             p.versetzung = u"11"_s;
             p.aktJahrgang = u"01"_s;
         },
         "100003|SE|11|"},
        {"hospital school (form 08) after 90",
         [](OriginSchool& s) {
             s.schoolForm = u"S "_s;
             s.schoolFormNumber = u"08"_s;
             s.specialNeedsSchool = true;
         },
         [](PupilRecord& p) {
             p.versetzung = u"11"_s;
             p.aktJahrgang = u"05"_s;
             p.voJahrgang = u"90"_s;
         },
         "100003|FE|11|"},
        {"form 08 after 00",
         [](OriginSchool& s) {
             s.schoolForm = u"S "_s;
             s.schoolFormNumber = u"08"_s;
             s.specialNeedsSchool = true;
         },
         [](PupilRecord& p) {
             p.versetzung = u"11"_s;
             p.aktJahrgang = u"05"_s;
             p.voJahrgang = u"00"_s;
         },
         "100003|SK|11|"},
        {"another special-needs school after 90",
         [](OriginSchool& s) {
             s.schoolForm = u"S "_s;
             s.schoolFormNumber = u"07"_s;
             s.specialNeedsSchool = true;
         },
         [](PupilRecord& p) {
             p.versetzung = u"11"_s;
             p.aktJahrgang = u"05"_s;
             p.voJahrgang = u"90"_s;
         },
         "100003|S|11|"},
        {"one-digit code: kind by the code", oneDigit,
         [](PupilRecord& p) {
             p.versetzung = u"0"_s;
             p.aktJahrgang = u"06"_s;
             p.voJahrgang = u"05"_s;
         },
         "100003|GE|11|"},
    });
}

TEST(OriginRecordsTest, PreviousSchoolPupils)
{
    // Builds the pupil function of a row. The inner lambda copies the pointers, so it can outlive
    // the call; the string literals behind them last as long as the program. The grade before is
    // left unset, which the one-digit rules take as 0.
    const auto from = [](const char* number, const char* form, const char* code, const char* grade) {
        return [=](PupilRecord& p) {
            p.lsSchulnummer = QString::fromUtf8(number);
            p.lsSchulform = QString::fromUtf8(form);
            p.lsVersetz = QString::fromUtf8(code);
            p.aktJahrgang = QString::fromUtf8(grade);
        };
    };
    // In the rows for schools abroad, 990000 without a code gets kind 99 and the form AS or XS by
    // nationality, even if the record says GY; 991234 with form and code 11 keeps both, the form
    // in capitals. Elsewhere the directory's form number may override the form: 150085 turns R
    // into S, but 250085 is out of range and stays R. With one-digit codes and no grade before,
    // code 0 gives 12 in grade 07 and 11 in grade 01.
    expectOrigins({
        {"a school abroad, foreign pupil, no code", nullptr, from("990000", "", "", "07"), "990000|AS|99|", "160"},
        {"a school abroad, German pupil", nullptr, from("990000", "GY", "", "07"), "990000|XS|99|"},
        {"a school abroad with form and code", nullptr, from("991234", "gy", "11", "07"), "991234|GY|11|"},
        {"a school abroad with a one-digit code", oneDigit, from("991234", "gy", "1", "07"), "991234|GY||"},
        {"directory form 08, special-needs form LB", nullptr, from("150008", "LB", "11", "07"), "150008|S|11|"},
        {"directory form 08, form H", nullptr, from("150008", "H", "11", "07"), "150008|H|11|"},
        {"directory form 17, form SO", nullptr, from("150017", "so", "11", "07"), "150017|FW|11|"},
        {"directory form 18, current codes", nullptr, from("150018", "GB", "11", "07"), "150018|GB|11|"},
        {"directory form 18, one-digit codes", oneDigit, from("150018", "GB", "0", "07"), "150018|FW|12|"},
        {"directory form 85, any form", nullptr, from("150085", "R", "11", "07"), "150085|S|11|"},
        {"a number outside the directory's range", nullptr, from("250085", "R", "11", "07"), "250085|R|11|"},
        {"no previous school at all", nullptr, from("", "", "", "07"), "|||"},
        {"recommendation from a primary school", nullptr, from("100101", "G", "11", "05"), "100101|G|11|1020"},
        {"grade 06 with 11: no recommendation", nullptr, from("100101", "G", "11", "06"), "100101|G|11|"},
        {"grade 06 with 12", nullptr, from("100101", "PS", "12", "06"), "100101|PS|12|1020"},
        {"from another secondary school", nullptr, from("100104", "R", "11", "05"), "100104|R|11|"},
        // School entrants.
        {"entrant without previous form", nullptr,
         [](PupilRecord& p) {
             // Kind 52 is taken from einschulungsart although lsVersetz holds 11. Without a
             // previous form the entrant gets ES, and the empty school number is filled with the
             // school's own, 100003.
             p.aktJahrgang = u"01"_s;
             p.einschulungsart = u"52"_s;
             p.lsVersetz = u"11"_s;
         },
         "100003|ES|52|"},
        {"entrant from a school kindergarten of form 14", nullptr, from("150014", "SK", "55", "1"),
         "150014|SE|55|"},
        {"entrant, one-digit codes, school kindergarten", oneDigit, from("150000", "SK", "", "E1"), "150000|SK|19|"},
        {"entrant, one-digit codes, from FE", oneDigit, from("", "FE", "", "01"), "|FE|18|"},
        {"entrant, one-digit codes, grade 00", oneDigit, from("", "ES", "", "00"), "100003|ES|54|"},
        // Not an entrant: the one-digit rules rise from no grade before (0) to 01.
        {"entrant with a code and one-digit codes is no entrant", oneDigit, from("", "ES", "0", "01"), "|ES|11|"},
    });
}

// With one-digit codes and no einschulungsart, the birth date supplies the kind. Both ends of the
// usual range belong to it: 01.10.2016 and 30.09.2017 give 51, one day later gives 52 and one day
// earlier 53. A missing date leaves the kind empty, but the pupil still counts as an entrant with
// the form ES.
TEST(OriginRecordsTest, SchoolEntrantsByBirthDateWithOneDigitCodes)
{
    struct Entrant {
        const char* gebDat;
        const char* kind;
    };
    // The survey year 2023: children born from October 2016 to September
    // 2017 enter at the usual age.
    const Entrant cases[] = {
        {"15.03.2017", "51"}, {"01.10.2016", "51"}, {"30.09.2017", "51"}, {"15.11.2017", "52"},
        {"01.10.2017", "52"}, {"30.09.2016", "53"}, {"", ""},
    };
    for (const Entrant& c : cases) {
        OriginSchool school = comprehensiveSchool();
        school.promotionCodesNumeric = true;
        PupilRecord p;
        p.aktJahrgang = u"01"_s;
        p.gebDat = QString::fromUtf8(c.gebDat);
        testing_support::FakeTallyLookups lookups;
        const imports::PupilOrigin o = imports::WorkOutOrigin(p, u"000"_s, school, lookups);
        EXPECT_EQ(o.originForm, u"ES") << c.gebDat;
        EXPECT_EQ(o.kind, QString::fromUtf8(c.kind)) << c.gebDat;
    }
}

TEST(OriginRecordsTest, PupilsOfAdultEducationColleges)
{
    // The number 100003 stays in the school's data, yet the expected origins begin with an empty
    // field, since an adult-education college records no school number.
    const auto college = [](OriginSchool& s) {
        s.schoolForm = u"WB"_s;
        s.adultEducationCollege = true;
    };
    // The path is the same with and without one-digit codes, but the rules on it still look at the
    // flag: from GY with qualification Q1, the kind is 1 without it and Q1 with it.
    const auto collegeOneDigit = [](OriginSchool& s) {
        s.schoolForm = u"WB"_s;
        s.adultEducationCollege = true;
        s.promotionCodesNumeric = true;
    };
    const auto before = [](const char* form, const char* track, const char* subject, const char* code,
                           const char* qualification, const char* vocational = "") {
        return [=](PupilRecord& p) {
            p.lsSchulnummer = u"150008"_s;
            p.lsSchulform = QString::fromUtf8(form);
            p.lsGliederung = QString::fromUtf8(track);
            p.lsFachklasse = QString::fromUtf8(subject);
            p.lsVersetz = QString::fromUtf8(code);
            p.lsQual = QString::fromUtf8(qualification);
            p.berufsabschluss = QString::fromUtf8(vocational);
        };
    };
    // With current codes a qualification is cut to its last character in capitals, and a
    // vocational "Y" is appended: 3a with Y gives AY. From the college itself (WB) the track
    // decides the form, G02 giving AG, R02 AR and K02 KL, and a subject class leaves it empty.
    // There code 0 gives V, 2 gives W and 4 nothing; without a code the qualification steps in, x
    // as X.
    expectOrigins({
        {"own pupil of the track R02", college,
         [](PupilRecord& p) {
             p.versetzung = u"W"_s;
             p.voGliederung = u"R02"_s;
         },
         "|AR|W|"},
        {"own pupil with a subject class", college,
         [](PupilRecord& p) {
             p.versetzung = u"W"_s;
             p.voGliederung = u"G02"_s;
             p.voFachklasse = u"12345"_s;
         },
         "||W|"},
        {"own pupil, one-digit code", collegeOneDigit,
         [](PupilRecord& p) {
             // Code 0 on the rise from 02 to 03 becomes V by the one-digit rule for colleges,
             // whereas the W of the two cases before is kept as given.
             p.versetzung = u"0"_s;
             p.voGliederung = u"K02"_s;
             p.aktJahrgang = u"03"_s;
             p.voJahrgang = u"02"_s;
         },
         "|KL|V|"},
        {"from a vocational school with a vocational qualification", college, before("BS", "", "", "", "3a", "Y"),
         "|BS|AY|"},
        {"from a vocational school, qualification of one character", college, before("BF", "", "", "", "3"),
         "|BF|3|"},
        {"from a vocational school without qualification", college, before("BS", "", "", "", ""), "|BS||"},
        {"from the college itself without code", college, before("WB", "G02", "", "", "x"), "|AG|X|"},
        {"from the college itself with code 0", college, before("wb", "R02", "", "0", "x"), "|AR|V|"},
        {"from the college itself with code 2", college, before("WB", "K02", "", "2", ""), "|KL|W|"},
        {"from the college itself with another code", college, before("WB", "K02", "", "4", "x"), "|KL||"},
        {"from the college's track with a subject class", college, before("WB", "K02", "9", "2", ""), "||W|"},
        {"from a grammar school, current codes", college, before("GY", "", "", "", "Q1"), "|GY|1|"},
        {"from a grammar school, one character", college, before("GY", "", "", "", "5"), "|GY|5|"},
        {"from a grammar school, one-digit codes", collegeOneDigit, before("GY", "", "", "", "Q1"), "|GY|Q1|"},
        {"without previous form", college, before("", "", "", "", "Q1", "Y"), "||1Y|"},
    });
}

TEST(OriginRecordsTest, RecommendationsOfThePrimarySchool)
{
    // A known form becomes its two-digit number, and a missing second form becomes XX: H gives
    // 04XX, and R/GY gives 10 and 20, so 1020. Case and surrounding blanks do not matter, "ohne"
    // gives an empty result, and unknown text such as abc comes back in capitals.
    const std::pair<const char*, const char*> cases[] = {
        {"H", "04XX"},  {"h", "04XX"},     {"R", "10XX"},    {"GY", "20XX"}, {"OHNE", ""}, {"ohne", ""},
        {"H/R", "0410"}, {"R/GY", "1020"}, {" r/gy ", "1020"}, {"X", "X"},    {"abc", "ABC"}, {"", ""},
    };
    for (const auto& [given, recorded] : cases)
        EXPECT_EQ(imports::RecommendationOf(QString::fromUtf8(given)), QString::fromUtf8(recorded)) << given;

    struct School {
        const char* form;
        bool specialNeeds;
        bool waldorf;
        const char* kind;
        bool records;
    };
    // Kind S alone does not decide: GE with S records recommendations, FW with S does not.
    const School schools[] = {
        {"GY", false, false, "A", true}, {"G ", false, false, "A", false}, {"S ", true, false, "S", false},
        {"FW", false, true, "A", true},  {"FW", false, true, "S", false},  {"GE", false, false, "S", true},
    };
    for (const School& s : schools) {
        OriginSchool school;
        school.schoolForm = QString::fromUtf8(s.form);
        school.specialNeedsSchool = s.specialNeeds;
        school.waldorfSchool = s.waldorf;
        school.schoolKindCode = QString::fromUtf8(s.kind);
        EXPECT_EQ(imports::SchoolRecordsRecommendation(school), s.records) << s.form << s.kind;
    }
}

TEST(OriginRecordsTest, OriginFormsMappedByTheDirectorysFormNumber)
{
    struct Mapping {
        const char* form;
        const char* directoryForm;
        bool oneDigit;
        const char* mapped;
    };
    // Number 08 turns SO, LB and GB into S but leaves H alone; 17 and 19 give FW. 18 does so only
    // with one-digit codes, which is why SO is listed twice with it. 85 and 87 give S even for GY
    // or an empty form, and without a number the form stays as it was.
    const Mapping cases[] = {
        {"SO", "08", false, "S"},  {"LB", "08", false, "S"},   {"GB", "08", false, "S"},  {"H", "08", false, "H"},
        {"SO", "17", false, "FW"}, {"GB", "19", false, "FW"},  {"SO", "18", false, "SO"}, {"SO", "18", true, "FW"},
        {"SK", "14", false, "SE"}, {"SK", "08", false, "SK"},  {"GY", "85", false, "S"},  {"", "87", false, "S"},
        {"GY", "", false, "GY"},   {"LB", "", false, "LB"},
    };
    for (const Mapping& c : cases)
        EXPECT_EQ(imports::MappedOriginForm(QString::fromUtf8(c.form), QString::fromUtf8(c.directoryForm), c.oneDigit),
                  QString::fromUtf8(c.mapped))
            << c.form << "/" << c.directoryForm;
}

TEST(OriginRecordsTest, TheDirectoryIsAskedOnlyForNumbersOfItsRange)
{
    OriginSchool school = comprehensiveSchool();
    // One fake serves the whole loop, unlike in expectOrigins, because its list of questions has
    // to grow over all the numbers.
    testing_support::FakeTallyLookups lookups = directory();
    // Both borders are tried: 100001 and 199999 are asked, 100000 and 200000 are not. The blanks
    // around 150014 are removed before the question.
    for (const char* number : {"100000", "100001", "150008", "199999", "200000", "099999", "990000", " 150014 ", ""}) {
        PupilRecord p;
        p.lsSchulnummer = QString::fromUtf8(number);
        p.lsSchulform = u"H"_s;
        p.lsVersetz = u"11"_s;
        p.aktJahrgang = u"07"_s;
        (void)imports::WorkOutOrigin(p, u"000"_s, school, lookups);
    }
    EXPECT_EQ(lookups.asked, (QStringList{u"directory:100001"_s, u"directory:150008"_s, u"directory:199999"_s,
                                          u"directory:150014"_s}));
}

// Pupils as the origin rules gave them, counted into one class.
QStringList countedAt(const OriginSchool& school, const QList<std::pair<imports::PupilOrigin, const char*>>& pupils)
{
    // Passed to CountOrigin again and again: a pupil either raises the counts of a matching entry
    // or starts a new one at the end, so entries stand in the order of their first pupils.
    QList<imports::OriginEntry> origins;
    for (const auto& [origin, who] : pupils) {
        const QString w = QString::fromUtf8(who);  // "f" foreign, "w" female
        imports::CountOrigin(origins, origin, w.contains(u'f'), w.contains(u'w'), school);
    }
    QStringList out;
    for (const imports::OriginEntry& e : origins)
        out << QStringList{e.schoolNumber,
                           e.originForm,
                           e.kind,
                           e.recommendation,
                           QString::number(e.pupils),
                           QString::number(e.femalePupils),
                           QString::number(e.foreignPupils),
                           QString::number(e.foreignFemalePupils)}
                   .join(u'|');
    return out;
}

TEST(OriginRecordsTest, PupilsShareAnEntryByTheSchoolsRule)
{
    // The order matters, as the first pupil of an entry sets its values. The lower-case g is
    // expected as G and shares an entry with it.
    const QList<std::pair<imports::PupilOrigin, const char*>> pupils{
        {{u"100101"_s, u"g"_s, u"11"_s, u"1020"_s}, "w"},
        {{u"100101"_s, u"G"_s, u"11"_s, u"10XX"_s}, "f"},
        {{u"100109"_s, u"G"_s, u"11"_s, u"1020"_s}, "fw"},
        {{u"100101"_s, u"G"_s, u"11"_s, u"1020"_s}, ""},
        {{u""_s, u""_s, u"11"_s, u""_s}, "fw"},  // neither school number nor form: not counted
        {{u"990000"_s, u""_s, u"99"_s, u""_s}, ""},
    };

    // A grammar school tells the recommendations apart.
    OriginSchool grammar = comprehensiveSchool();
    // The first and the fourth pupil share an entry, 2 in all with 1 female; the second differs
    // from them in the recommendation alone and gets its own.
    grammar.schoolForm = u"GY"_s;
    EXPECT_EQ(countedAt(grammar, pupils), (QStringList{u"100101|G|11|1020|2|1|0|0"_s, u"100101|G|11|10XX|1|0|1|0"_s,
                                                       u"100109|G|11|1020|1|1|1|1"_s, u"990000||99||1|0|0|0"_s}));

    // A hospital school shares by form and kind; the entry keeps its first
    // pupil's values.
    OriginSchool hospital = comprehensiveSchool();
    // The first four pupils fall together: 4 in all, 2 female, 2 foreign, 1 of them both. The
    // differing number 100109 and recommendation 10XX leave no trace.
    hospital.schoolForm = u"S "_s;
    hospital.specialNeedsSchool = true;
    hospital.hospitalSchool = true;
    EXPECT_EQ(countedAt(hospital, pupils), (QStringList{u"100101|G|11|1020|4|2|2|1"_s, u"990000||99||1|0|0|0"_s}));

    // A primary school tells the schools apart, not the recommendations.
    OriginSchool primary = comprehensiveSchool();
    primary.schoolForm = u"G "_s;
    EXPECT_EQ(countedAt(primary, pupils), (QStringList{u"100101|G|11|1020|3|1|1|0"_s, u"100109|G|11|1020|1|1|1|1"_s,
                                                       u"990000||99||1|0|0|0"_s}));

    // An adult-education college keeps no school number.
    OriginSchool college = comprehensiveSchool();
    // The last pupil is still counted: the number 990000 in its origin keeps it from being skipped
    // as one with neither number nor form, although the entry then leaves the number out.
    college.schoolForm = u"WB"_s;
    college.adultEducationCollege = true;
    EXPECT_EQ(countedAt(college, pupils), (QStringList{u"|G|11|1020|4|2|2|1"_s, u"||99||1|0|0|0"_s}));
}

}  // namespace

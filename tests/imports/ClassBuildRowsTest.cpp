// The child rows a class build writes, compared with golden rows per class:
// origins (Satz82), nationalities (Satz83), care (Satz87), places of
// residence (Satz94), birth years (Satz95) and migration (Satz98).
#include "imports/ClassBuilder.h"

#include "ImportTestValues.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "school/SchoolMasterData.h"
#include "support/GoldenFiles.h"
#include "support/InstalledSchool.h"

#include <QVariantMap>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testing_support::InstalledSchool;
using imports_testing::pupil;

namespace {

const QString kSecondSchool = QStringLiteral("100003");  // the second school in the files

class ClassBuildRowsTest : public ::testing::Test {
protected:
    // Logs the demo school in as a program start does, with both sheets on,
    // and adds the previous schools the pupils come from to the directory.
    void start(const QString& school)
    {
        t.logIn(school);
        ASSERT_TRUE(school::LoadSchoolMasterData(t.app)) << t.ui.lastMessage().text.toStdString();
        t.app.options.ResidenceSheetOption = true;
        t.app.options.AgeStructureOption = true;
        for (const auto& [number, form] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"150008", "08"}, {"150014", "14"}, {"150017", "17"}, {"150018", "18"}, {"150085", "85"}})
            t.directory(u"INSERT INTO DBS (Schulnr, ABez1, SF) VALUES (?, 'Vorschule (Testdaten)', ?)"_s,
                        {QString::fromUtf8(number), QString::fromUtf8(form)});
        t.ui.messages.clear();
    }

    // One SIM row of status 2.
    void stage(const QVariantMap& row) { imports_testing::StageSimRow(t, row, {{u"Status"_s, 2}}); }

    QStringList rows(const QString& statement, const QVariantList& params)
    {
        auto r = t.app.db.SurveyDb->firstColumn(statement, params);
        EXPECT_TRUE(r.ok()) << statement.toStdString();
        QStringList out;
        if (r.ok())
            for (const QVariant& v : r.value())
                out << u"  " + v.toString();
        return out;
    }

    // Every class of the school with its child rows, one block per class.
    QByteArray childRowsPerClass(const QString& school)
    {
        struct Child {
            const char* table;
            const char* key;
            const char* columns;
            const char* order;
        };
        const Child children[] = {
            {"Satz82", "K82KLAKX", "K82SNR, K82SF, K82KART, K82GSEM, K82S, K82SW, K82AL, K82ALW", "K82SATZID"},
            {"Satz83", "K83KLAKX", "K83NAT, K83AL, K83ALW", "K83NAT"},
            {"Satz87", "K87KLAKX", "K87OF, K87BS", "K87OF"},
            {"Satz94", "X94KLAKX", "X94WO, X94PLZ, X94GMKZ, X94KoHo, X94KoRe, X94S", "X94WO, X94PLZ"},
            {"Satz95", "X95KLAKX", "X95JAHR, X95NAT, X95S, X95SW", "X95JAHR, X95NAT"},
            {"Satz98", "X98KLAKX",
             "X98PER, X98ZVG, X98ZWG, X98ZNG, X98SI1E, X98SI2E, X98NDVS, X98ZG, X98SIE", "X98KLAKX"},
        };
        QStringList out;
        auto classes = t.app.db.SurveyDb->firstColumn(
            u"SELECT K81KLAK & Nz(K81TK, '') & '|' & K81S & '|' & K81SW & '|' & K81AL & '|' & K81ALW FROM Satz81 "
            u"WHERE zSNR = ? ORDER BY K81KLAK, K81TK"_s,
            {school});
        EXPECT_TRUE(classes.ok());
        if (!classes.ok())
            return {};
        for (const QVariant& c : classes.value()) {
            const QString line = c.toString();
            const QString key = line.section(u'|', 0, 0);
            out << u"Satz81 " + line;
            for (const Child& child : children) {
                const QString columns = QString::fromUtf8(child.columns).replace(u", "_s, u" & '|' & "_s);
                const QStringList found =
                    rows(u"SELECT " + columns + u" FROM " + QString::fromUtf8(child.table) + u" WHERE zSNR = ? AND "
                             + QString::fromUtf8(child.key) + u" = ? ORDER BY " + QString::fromUtf8(child.order),
                         {school, key});
                if (!found.isEmpty())
                    out << QString::fromUtf8(child.table) << found;
            }
        }
        return (out.join(u'\n') + u'\n').toUtf8();
    }

    InstalledSchool t{QStringLiteral("100002")};
};

// A grammar school: origins told apart by the recommendation, a pupil
// counted in no origin row, places found by name, with an apostrophe, among
// the neighbouring states and nowhere.
TEST_F(ClassBuildRowsTest, AGrammarSchoolsClasses)
{
    start(u"100002"_s);
    ASSERT_EQ(t.app.school.SchoolFormNumber, u"20");
    const qint64 otherRows = t.surveyCount(u"Satz82"_s, kSecondSchool) + t.surveyCount(u"Satz83"_s, kSecondSchool)
                             + t.surveyCount(u"Satz98"_s, kSecondSchool) + t.surveyCount(u"Satz94"_s, kSecondSchool);

    // 5a: three pupils from the same primary school, two recommendations.
    stage(pupil({{"Klasse", u"5a"_s}, {"AktJahrgang", u"5"_s}, {"Geschlecht", u"4"_s}, {"LsSchulnummer", u"100101"_s},
                 {"LSSchulform", u"G"_s}, {"LSVersetz", u"11"_s}, {"Grundschulempfehlung", u"R/GY"_s},
                 {"PLZ", u"41460"_s}, {"Wohnort", u"Neuss"_s}, {"GebDat", u"12.03.2013"_s}}));
    stage(pupil({{"Klasse", u"5a"_s}, {"AktJahrgang", u"5"_s}, {"Geschlecht", u"3"_s}, {"Staatsang", u"160"_s},
                 {"LsSchulnummer", u"100101"_s}, {"LSSchulform", u"G"_s}, {"LSVersetz", u"11"_s},
                 {"Grundschulempfehlung", u"gy"_s}, {"PLZ", u"52525"_s}, {"Wohnort", u"Sankt Peter's Heide (Beispieldaten)"_s},
                 {"GebDat", u"01.02.13"_s}, {"JahrZuzug", u"2015"_s}, {"JahrEinschulung", u"2019"_s},
                 {"Verkehrssprache", u"TR"_s}}));
    stage(pupil({{"Klasse", u"5a"_s}, {"AktJahrgang", u"5"_s}, {"Geschlecht", u"4"_s}, {"Staatsang", u"1"_s},
                 {"LsSchulnummer", u"100101"_s}, {"LSSchulform", u"G"_s}, {"LSVersetz", u"11"_s},
                 {"Grundschulempfehlung", u"R/GY"_s}, {"PLZ", u"40210"_s}, {"Wohnort", u"Düsseldorf"_s},
                 {"GebDat", u"30.09.2012"_s}, {"GeburtslandMutter", u"001"_s}, {"GeburtslandVater", u"001"_s}}));
    // Neither a previous school nor a promotion code: in no origin row.
    stage(pupil({{"Klasse", u"5a"_s}, {"AktJahrgang", u"5"_s}, {"Geschlecht", u"3"_s}, {"Betreuung", u"2"_s},
                 {"PLZ", u"41460"_s}, {"Wohnort", u"Neuss"_s}, {"GebDat", u"12.03.2013"_s}}));

    // 6b: own pupils, a special-needs school of form 08 and a school abroad.
    for (const char* nationality : {"", "133", ""})
        stage(pupil({{"Klasse", u"6b"_s}, {"AktJahrgang", u"06"_s}, {"OrgForm", u"1"_s}, {"Versetzung", u"11"_s},
                     {"Staatsang", QString::fromUtf8(nationality)}, {"Geschlecht", u"4"_s},
                     {"PLZ", u"56068"_s}, {"Wohnort", u"Koblenz (Beispieldaten)"_s}, {"GebDat", u"05.05.2012"_s},
                     {"GeburtslandMutter", u"160"_s}, {"GeburtslandVater", u"XXX"_s}}));
    stage(pupil({{"Klasse", u"6b"_s}, {"AktJahrgang", u"06"_s}, {"OrgForm", u"1"_s}, {"Versetzung", u"12"_s},
                 {"Geschlecht", u"3"_s}, {"GebDat", u"05.05.2012"_s}, {"Wohnort", u"Atlantis"_s}}));
    stage(pupil({{"Klasse", u"6b"_s}, {"AktJahrgang", u"06"_s}, {"OrgForm", u"1"_s}, {"LsSchulnummer", u"150008"_s},
                 {"LSSchulform", u"LB"_s}, {"LSVersetz", u"11"_s}, {"Geschlecht", u"3"_s}}));
    stage(pupil({{"Klasse", u"6b"_s}, {"AktJahrgang", u"06"_s}, {"OrgForm", u"1"_s}, {"LsSchulnummer", u"990000"_s},
                 {"Staatsang", u"'475'"_s}, {"Geschlecht", u"4"_s}, {"zugezogen", true}}));

    ASSERT_EQ(imports::BuildClassesFromPupils(t.app), imports::ClassBuildOutcome::Built);
    EXPECT_TRUE(t.ui.messages.isEmpty()) << t.ui.lastMessage().text.toStdString();
    testing_support::ExpectGoldenFile(u"imports/class-build/grammar-school.txt"_s, childRowsPerClass(u"100002"_s));
    EXPECT_EQ(t.surveyCount(u"Satz82"_s, kSecondSchool) + t.surveyCount(u"Satz83"_s, kSecondSchool)
                  + t.surveyCount(u"Satz98"_s, kSecondSchool) + t.surveyCount(u"Satz94"_s, kSecondSchool),
              otherRows);
}

// A hospital school: pupils of one origin form and kind share an entry
// whatever their schools; school entrants.
TEST_F(ClassBuildRowsTest, AHospitalSchoolsClasses)
{
    // The directory lists the one focus of a hospital school, and nothing else.
    t.directory(u"DELETE FROM WeitereSF WHERE SNR = '100004'"_s);
    t.directory(u"INSERT INTO WeitereSF (SNR, SGL, FSP) VALUES ('100004', Null, 'KR')"_s);
    start(u"100004"_s);
    ASSERT_TRUE(t.app.school.IsSpecialNeedsSchool);

    const std::pair<const char*, const char*> previous[] = {
        {"100105", "H"}, {"100106", "H"}, {"150014", "H"}, {"150017", "SO"}, {"150085", "GY"}, {"100101", "G"},
    };
    for (const auto& [number, form] : previous)
        stage(pupil({{"Klasse", u"7a"_s}, {"AktJahrgang", u"07"_s}, {"LsSchulnummer", QString::fromUtf8(number)},
                     {"LSSchulform", QString::fromUtf8(form)}, {"LSVersetz", u"11"_s}, {"Geschlecht", u"4"_s},
                     {"Grundschulempfehlung", u"H"_s}, {"GebDat", u"01.01.2010"_s}, {"Wohnort", u"Kleve (Beispieldaten)"_s},
                     {"PLZ", u"47533"_s}}));
    // School entrants: without previous form, and from a school of form 18.
    stage(pupil({{"Klasse", u"1a"_s}, {"AktJahrgang", u"01"_s}, {"einschulungsart", u"51"_s},
                 {"GebDat", u"15.03.2017"_s}, {"Geschlecht", u"4"_s}, {"Staatsang", u"160"_s}}));
    stage(pupil({{"Klasse", u"1a"_s}, {"AktJahrgang", u"01"_s}, {"LsSchulnummer", u"150018"_s},
                 {"LSSchulform", u"SO"_s}, {"LSVersetz", u"52"_s}, {"GebDat", u"15.11.2017"_s}}));

    ASSERT_EQ(imports::BuildClassesFromPupils(t.app), imports::ClassBuildOutcome::Built);
    EXPECT_TRUE(t.ui.messages.isEmpty()) << t.ui.lastMessage().text.toStdString();
    testing_support::ExpectGoldenFile(u"imports/class-build/hospital-school.txt"_s, childRowsPerClass(u"100004"_s));
}

}  // namespace

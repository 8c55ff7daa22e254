#include "imports/ClassImportLookups.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "support/InstalledSchool.h"

#include <gtest/gtest.h>

#include <vector>

using testing_support::InstalledSchool;

namespace {

class ClassImportLookupsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        t.survey(QStringLiteral("DELETE FROM Satz81"));
        t.keyTables(QStringLiteral("DELETE FROM BK_Sim"));
    }
    void addClass(const char* school, const char* grade, const QVariant& parallel)
    {
        t.survey(QStringLiteral("INSERT INTO Satz81 (zSNR, K81JG, K81P) VALUES (?, ?, ?)"),
                 {QLatin1String(school), QLatin1String(grade), parallel});
    }
    InstalledSchool t{QStringLiteral("100002")};
};

TEST_F(ClassImportLookupsTest, PartClassesAreSeveralRowsOfTheSchoolsGradeAndParallel)
{
    // 05a twice (two part classes), 06a once, 07 without parallel once as
    // Null and once as "", 08 without parallel once; another school's rows
    // never count.
    addClass("100002", "05", QStringLiteral("a"));
    addClass("100002", "05", QStringLiteral("a"));
    addClass("100002", "06", QStringLiteral("a"));
    addClass("100003", "06", QStringLiteral("a"));
    addClass("100002", "07", QVariant());
    addClass("100002", "07", QStringLiteral(""));
    addClass("100002", "08", QVariant());
    addClass("100003", "08", QVariant());
    addClass("100002", "09", QStringLiteral("b'"));
    addClass("100002", "09", QStringLiteral("b'"));

    struct Case {
        const char* grade;
        const char* parallel;
        bool expected;
    };
    const Case cases[] = {
        {"05", "a", true},    {"05", "A", true},   // compared as the engine compares text
        {"05", "b", false},   {"06", "a", false},  // one row of its own, one of another school
        {"04", "a", false},   {"07", "", true},    // Null and "" both match an empty parallel
        {"08", "", false},    {"05", "", false},   // an empty parallel is no wildcard
        {"09", "b'", true},  // a parallel with an apostrophe is a value, not SQL
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.grade) + "/" + c.parallel);
        EXPECT_EQ(imports::HasPartClasses(t.app, QLatin1String(c.grade), QString::fromUtf8(c.parallel)), c.expected);
    }
}

TEST_F(ClassImportLookupsTest, PartClassesAreFalseWhenTheClassesCannotBeRead)
{
    addClass("100002", "05", QStringLiteral("a"));
    addClass("100002", "05", QStringLiteral("a"));
    ASSERT_TRUE(imports::HasPartClasses(t.app, QStringLiteral("05"), QStringLiteral("a")));
    ASSERT_TRUE(t.app.db.SurveyDb->dropField(QStringLiteral("Satz81"), QStringLiteral("K81P")).ok());
    EXPECT_FALSE(imports::HasPartClasses(t.app, QStringLiteral("05"), QStringLiteral("a")));
    EXPECT_FALSE(imports::HasPartClasses(t.app, QStringLiteral("05"), QString()));
    EXPECT_TRUE(t.ui.messages.isEmpty());
}

TEST(SchoolEntryKind, BirthMonthAgainstOctoberOfTheSurveyYearMinusSevenAndSix)
{
    struct Case {
        const char* schoolYear;
        const char* birthDate;
        const char* expected;
    };
    const Case cases[] = {
        {"2023 2024", "30.09.2016", "53"}, {"2023 2024", "01.10.2016", "51"},
        {"2023 2024", "30.09.2017", "51"}, {"2023 2024", "01.10.2017", "52"},
        {"2023 2024", "15.03.2010", "53"}, {"2023 2024", "31.12.2018", "52"},
        {"2024 2025", "30.09.2017", "53"}, {"2024 2025", "01.10.2017", "51"},
        // Another form of date: year and month come from fixed places and
        // only the text comparison decides.
        {"2023 2024", "2016-10-01", "53"}, {"2023 2024", "1.10.2016", "53"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.schoolYear) + " " + c.birthDate);
        EXPECT_EQ(imports::SchoolEntryKindForBirthDate(QLatin1String(c.schoolYear), QLatin1String(c.birthDate)),
                  QLatin1String(c.expected));
    }
}

TEST_F(ClassImportLookupsTest, SchoolEntryKindTakesTheProgramsSchoolYear)
{
    EXPECT_EQ(imports::SchoolEntryKindForBirthDate(t.app, QStringLiteral("01.10.2016")), u"51");
    t.app.SchoolYearText = QStringLiteral("2025 2026");
    EXPECT_EQ(imports::SchoolEntryKindForBirthDate(t.app, QStringLiteral("01.10.2016")), u"53");
    EXPECT_EQ(imports::SchoolEntryKindForBirthDate(t.app, QStringLiteral("01.10.2018")), u"51");
}

TEST_F(ClassImportLookupsTest, CertificateRankOfTheCodesLastCharacterByKind)
{
    for (const char* row : {"'0', 1, '0', 2", "'7', 5, '7', 6", "'E', 8, 'F', 9", "'X', NULL, 'Y', NULL"})
        t.keyTables(QStringLiteral("INSERT INTO BK_Sim (Zeugnis, Zeugnis_Ind, LSQual, LSQual_Ind) VALUES (%1)")
                        .arg(QLatin1String(row)));
    struct Case {
        QVariant code;
        const char* kind;
        int expected;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("10"), "Zeugnis", 1},  // the last character: code 0
        {QStringLiteral("0"), "Zeugnis", 1},
        {QStringLiteral("7"), "zeugnis", 5},  // the kind in any case
        {QStringLiteral("7"), "LSQual", 6},
        {QStringLiteral("07"), "lsqual", 6},
        {QStringLiteral("E"), "Zeugnis", 8},
        {QStringLiteral("e"), "Zeugnis", 8},  // the table compares text as the engine does
        {QStringLiteral("F"), "Zeugnis", 0},  // an LSQual code has no Zeugnis rank
        {QStringLiteral("X"), "Zeugnis", 0},  // a row without a rank
        {QStringLiteral("3"), "Zeugnis", 0},  // no row
        {QStringLiteral("'"), "Zeugnis", 0},  // a value, not SQL
        {QString(), "Zeugnis", 0},
        {QVariant(), "LSQual", 0},
        {QStringLiteral("7"), "Qual", 0},  // another kind
        {QStringLiteral("7"), "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString(c.code.toString() + u" " + QLatin1String(c.kind)).toStdString());
        EXPECT_EQ(imports::CertificateIndex(t.app, c.code, QLatin1String(c.kind)), c.expected);
    }
    EXPECT_TRUE(t.ui.messages.isEmpty());
}

TEST_F(ClassImportLookupsTest, CertificateRankOfAnUnreadableTableIsReportedAndZero)
{
    ASSERT_TRUE(t.app.db.KeyTablesDb->dropTable(QStringLiteral("BK_Sim")).ok());
    EXPECT_EQ(imports::CertificateIndex(t.app, QStringLiteral("7"), QStringLiteral("Zeugnis")), 0);
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_TRUE(t.ui.messages.first().text.startsWith(u"Fehler bei DLookup: ")) << t.ui.messages.first().text.toStdString();
    // An empty code and another kind read nothing.
    EXPECT_EQ(imports::CertificateIndex(t.app, QString(), QStringLiteral("Zeugnis")), 0);
    EXPECT_EQ(imports::CertificateIndex(t.app, QStringLiteral("7"), QStringLiteral("Note")), 0);
    EXPECT_EQ(t.ui.messages.size(), 1);
}

}  // namespace

/*
 * Runs the age structure checks against a small school and compares the findings they leave with
 * the expected ones. A test fills class rows (Satz81), age rows (Satz95) and in places nationality
 * rows (Satz83), calls RunAgeStructureChecks, and reads the findings back by class key. The check
 * codes and their reference tables must be in place before a run, which ageSetUp does for the
 * tests with hand-made rows. The later tests cover the finding for a whole sheet, a vocational
 * school, the sample data and the registration of the run.
 */
#include "SheetFixture.h"

#include "plausi/TotalCheck.h"
#include "surveys/sheets/checks/AgeStructureCheckRun.h"

using namespace sheets_testing;
using namespace surveys::sheets::checks;
using plausi::CheckRunMode;

namespace {

// One Satz95 row. The year is text, not a number, so that a row without a birth year can be
// written as "". An empty nat marks pupils who don't count as foreign: in the sound rows the class
// has 4 foreign pupils, just those of the row with 160.
struct Age {
    const char* year;
    const char* nat;
    int pupils, female;
};
// One Satz83 row, holding the counts that EC811 and EC811W compare with the age rows of the same
// nationality.
struct Nationality {
    const char* nat;
    int pupils, female;
};

// Takes the school by reference so that the fixture and the vocational test, which builds its own
// school, share the same codes and reference rows.
void ageSetUp(SheetSchool& s)
{
    QHash<QString, QString> codes;
    for (const char* c : {"AA", "BA35", "BB36", "CA35", "CA36", "EA38", "EB510", "EB510W", "EB870", "EB870W",
                          "EC811", "EC811W", "FA95", "FB95", "FC95", "FD83", "EF1", "EF2"})
        codes.insert(QString::fromLatin1(c), QStringLiteral("H"));
    // Replaces the H inserted by the loop, since a QHash keeps one value per key. CA36 thus
    // differs from the other codes, and its findings are expected with 3 in the second field where
    // the others have 1.
    codes.insert(QStringLiteral("CA36"), QStringLiteral("K"));
    s.catalogue(20, codes);
    // Both range tables are emptied first, so the rows for year group 05 below are the whole
    // reference and the expected findings depend on nothing else.
    s.t.keyTables(QStringLiteral("DELETE FROM CA35_Fehler"));
    s.t.keyTables(QStringLiteral("DELETE FROM CA36_Fehler"));
    // The CA35 range is wider than the CA36 one. 2012 lies in both, so the sound rows stay quiet,
    // while 2024 and 1950 lie outside both and are reported twice.
    s.t.keyTables(QStringLiteral("INSERT INTO CA35_Fehler (JG, GJ_Von, GJ_Bis) VALUES ('05', '2010', '2014')"));
    s.t.keyTables(QStringLiteral("INSERT INTO CA36_Fehler (JG, GJ_Von, GJ_Bis) VALUES ('05', '2012', '2013')"));
    // Makes 160 a known nationality; the case with 999 relies on that key having no entry, which
    // gives BB36.
    s.t.keyTables(QStringLiteral("INSERT INTO Nationalitäten (Schlüssel, Klartext, flag) VALUES ('160', 'Test', '1')"));
}

class AgeStructure : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so every TEST_F starts with a fresh
    // school. Cases within one test share it and must empty the tables themselves.
    void SetUp() override { ageSetUp(s); }

    // The class 05a (or the given one) with its age and nationality rows;
    // its findings after a run in mode 1.
    QStringList findingsOf(ClassRow c, const QVector<Age>& ages, const QVector<Nationality>& nationalities,
                           const QString& nationalityKey = {})
    {
        // A class without a year group becomes 05a. Both parts are set together, so a caller who
        // gives jg must give p as well. The row is a copy, and the caller's stays unchanged.
        if (c.jg.isEmpty()) {
            c.jg = QStringLiteral("05");
            c.p = QStringLiteral("a");
        }
        // The same key goes into the age rows and selects the findings at the end. For the default
        // class it is 05 + a + nothing = 05a.
        const QString key = c.jg + c.p + c.tk;
        // The class has to be added before its rows, because they store the id returned here.
        const QVariant id = s.addClass(c);
        for (const Age& a : ages)
            s.t.survey(QStringLiteral("INSERT INTO Satz95 (X95Satz81ID, zSNR, X95KLAKX, X95JAHR, X95NAT, X95S, X95SW) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                       {id, s.school(), key, QString::fromLatin1(a.year), QString::fromLatin1(a.nat), a.pupils, a.female});
        // A given nationalityKey changes the key text alone; the rows still carry the id of this
        // class. That lets a test tell matching by key from matching by id.
        for (const Nationality& n : nationalities)
            s.t.survey(QStringLiteral("INSERT INTO Satz83 (K83Satz81ID, zSNR, K83KLAKX, K83NAT, K83AL, K83ALW) "
                                      "VALUES (?, ?, ?, ?, ?, ?)"),
                       {id, s.school(), nationalityKey.isEmpty() ? key : nationalityKey, QString::fromLatin1(n.nat),
                        n.pupils, n.female});
        RunAgeStructureChecks(s.t.app, CheckRunMode::AllRecords);
        return s.findings(key);
    }

    // Leaves the year group empty, so findingsOf files the class under 05a.
    static ClassRow cls(int pupils, int female, int foreign, int foreignFemale)
    {
        ClassRow c;
        c.pupils = pupils;
        c.sw = female;
        c.al = foreign;
        c.alw = foreignFemale;
        return c;
    }

    SheetSchool s;
};

TEST_F(AgeStructure, EachCheckFindsItsConditionWithItsInfo)
{
    // The expected list is compared as a whole, so a surplus finding, a missing one or another
    // order fails the case. Each entry reads code, a number and the info text, separated by bars.
    struct Case {
        const char* name;
        ClassRow c;
        QVector<Age> ages;
        QVector<Nationality> nationalities;
        QStringList expected;
    };
    // The baseline adds up: 16 + 4 = 20 pupils, 8 + 2 = 10 girls, and 4 foreign pupils with 2
    // girls under 160. Most cases change one figure of it. Where a changed row would upset another
    // sum, the class is adjusted: 17 girls among 16 pupils need a class with 17 + 2 = 19 girls, or
    // EB510W would join EA38. Three equal rows split 16 into 6 + 5 + 5 and give two FB95 findings,
    // one fewer than the rows.
    const QVector<Age> sound = {{"2012", "", 16, 8}, {"2012", "160", 4, 2}};
    const QVector<Nationality> turkish = {{"160", 4, 2}};
    const QVector<Case> cases = {
        {"sound rows", cls(20, 10, 4, 2), sound, turkish, {}},
        {"born after the school year", cls(20, 10, 4, 2), {{"2024", "", 16, 8}, {"2012", "160", 4, 2}}, turkish,
         {QStringLiteral("BA35|1|Geburtsjahrgang = 2024"), QStringLiteral("CA35|1|Geburtsjahrgang = 2024, Nationalität = "),
          QStringLiteral("CA36|3|Geburtsjahrgang = 2024")}},
        {"born 1950", cls(20, 10, 4, 2), {{"1950", "", 16, 8}, {"2012", "160", 4, 2}}, turkish,
         {QStringLiteral("CA35|1|Geburtsjahrgang = 1950, Nationalität = "), QStringLiteral("CA36|3|Geburtsjahrgang = 1950")}},
        {"unknown nationality", cls(20, 10, 4, 2), {{"2012", "", 16, 8}, {"2012", "999", 4, 2}}, {{"999", 4, 2}},
         {QStringLiteral("BB36|1|Nationalität = 999")}},
        {"more girls than pupils", cls(20, 19, 4, 2), {{"2012", "", 16, 17}, {"2012", "160", 4, 2}}, turkish,
         {QStringLiteral("EA38|1|Geburtsjahrgang = 2012, Nationalität = ")}},
        {"pupils of the class", cls(21, 10, 4, 2), sound, turkish, {QStringLiteral("EB510|1| ")}},
        {"girls of the class", cls(20, 11, 4, 2), sound, turkish, {QStringLiteral("EB510W|1| ")}},
        {"foreign pupils of the class", cls(20, 10, 5, 3), sound, turkish,
         {QStringLiteral("EB870|1| "), QStringLiteral("EB870W|1| ")}},
        {"nationality missing on the nationality sheet", cls(20, 10, 4, 2), sound, {},
         {QStringLiteral("FC95|1|Geburtsjahr = 2012, Nationalität = 160")}},
        {"nationality missing on the age sheet", cls(20, 10, 4, 2), sound, {{"160", 4, 2}, {"121", 1, 0}},
         {QStringLiteral("EC811|1|Nationalität = 121 in der Altersstruktur nicht vorhanden"),
          QStringLiteral("EC811W|1|Nationalität = 121 in der Altersstruktur nicht vorhanden"),
          QStringLiteral("FD83|1|Nationalität = 121")}},
        {"nationality count differs", cls(20, 10, 4, 2), sound, {{"160", 5, 2}}, {QStringLiteral("EC811|1|Nationalität = 160")}},
        {"pupils without birth year", cls(23, 10, 4, 2), {{"2012", "", 16, 8}, {"", "", 3, 0}, {"2012", "160", 4, 2}}, turkish,
         {QStringLiteral("BA35|1|Geburtsjahrgang = "), QStringLiteral("CA35|1|Geburtsjahrgang = , Nationalität = "),
          QStringLiteral("FA95|1|Geburtsjahrgang = ")}},
        {"three equal rows", cls(20, 10, 4, 2), {{"2012", "", 6, 3}, {"2012", "", 5, 3}, {"2012", "", 5, 2}, {"2012", "160", 4, 2}},
         turkish,
         {QStringLiteral("FB95|1|Geburtsjahrgang = 2012, Nationalität = "),
          QStringLiteral("FB95|1|Geburtsjahrgang = 2012, Nationalität = ")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases reuse the key 05a, so rows left from the case before would be added to the
        // sums of the next one.
        for (const char* table : {"Satz81", "Satz83", "Satz95"})
            s.t.survey(u"DELETE FROM " + QString::fromLatin1(table));
        EXPECT_EQ(findingsOf(c.c, c.ages, c.nationalities), c.expected);
    }
}

TEST_F(AgeStructure, NationalityRowsAreTheClassesByFullKey)
{
    // The nationality rows of 05aa are not those of 05a.
    ClassRow c = cls(20, 10, 4, 2);
    // The 05aa rows carry the id of 05a, yet 160 is still reported as missing from its nationality
    // rows. A match by id, or by the beginning of the key, would find them and report nothing.
    EXPECT_EQ(findingsOf(c, {{"2012", "", 16, 8}, {"2012", "160", 4, 2}}, {{"160", 4, 2}}, QStringLiteral("05aa")),
              QStringList{QStringLiteral("FC95|1|Geburtsjahr = 2012, Nationalität = 160")});
}

TEST_F(AgeStructure, AnEmptySheetGetsTheWholeSheetFindingOnce)
{
    // Records the last values the run passes on. The one object serves both runs, so the first
    // must set shown to true and the second must set it back to false.
    class View : public plausi::SurveyFormView {
    public:
        void storeCounters(const plausi::RecordCounters&) override {}
        void showWholeFormButton(bool v) override { shown = v; }
        void paintWholeFormButton(quint32 c) override { colour = c; }
        bool shown = false;
        quint32 colour = 0;
    } view;
    (void)s.addClass({QStringLiteral("05"), QStringLiteral("a"), {}, 20});
    (void)s.addClass({QStringLiteral("06"), QStringLiteral("a"), {}, 0});
    // No age rows exist yet. The sheet as a whole gets AA, and 05a with its 20 pupils gets EB510
    // too, while 06a has 0 pupils, which agrees with 0 rows.
    RunAgeStructureChecks(s.t.app, CheckRunMode::AllRecords, &view);
    EXPECT_EQ(s.codes(QStringLiteral("Alter-Gesamtfehler")), QStringList{QStringLiteral("AA")});
    EXPECT_EQ(s.codes(QStringLiteral("05a")), QStringList{QStringLiteral("EB510")});
    EXPECT_TRUE(s.codes(QStringLiteral("06a")).isEmpty());
    EXPECT_TRUE(view.shown);
    EXPECT_EQ(view.colour, 255u);
    EXPECT_EQ(s.t.surveyValue(QStringLiteral("SELECT HFehlerS2 FROM Satz81 WHERE K81JG = '05'")).toInt(), 1);

    // A sheet with pupils: the button goes and the old finding with it,
    // whatever the spelling of its Id.
    s.t.admin(QStringLiteral("UPDATE PlausiTabelle SET ID = 'ALTER-GESAMTFEHLER' WHERE ID = 'Alter-Gesamtfehler'"));
    const QVariant id = s.t.surveyValue(QStringLiteral("SELECT K81SatzID FROM Satz81 WHERE K81JG = '05'"));
    // One row with 20 pupils matches the count of 05a, and the sheet is no longer empty.
    s.t.survey(QStringLiteral("INSERT INTO Satz95 (X95Satz81ID, zSNR, X95KLAKX, X95JAHR, X95S) VALUES (?, ?, '05a', '2012', 20)"),
               {id, s.school()});
    RunAgeStructureChecks(s.t.app, CheckRunMode::AllRecords, &view);
    EXPECT_FALSE(view.shown);
    EXPECT_EQ(s.t.adminCount(QStringLiteral("SELECT * FROM PlausiTabelle WHERE ID = 'Alter-Gesamtfehler'")), 0);
}

TEST(AgeStructureVocational, BoundsAndTheVocationalChecks)
{
    SheetSchool s(QStringLiteral("100005"), QStringLiteral("BK"));
    ageSetUp(s);
    auto findings = [&s](int pupils, const QVector<Age>& ages) {
        // Satz83 is left out because this test never fills it.
        for (const char* table : {"Satz81", "Satz95"})
            s.t.survey(u"DELETE FROM " + QString::fromLatin1(table));
        ClassRow c;
        c.xykl = QStringLiteral("AB1");
        c.tk = QStringLiteral("01");
        c.pupils = pupils;
        const QVariant id = s.addClass(c);
        // These rows name the class by X95XYKL and X95TK instead of X95KLAKX; the findings are
        // then read under both parts joined, AB1 + 01 = AB101. The girls' count of Age is not
        // stored here.
        for (const Age& a : ages)
            s.t.survey(QStringLiteral("INSERT INTO Satz95 (X95Satz81ID, zSNR, X95XYKL, X95TK, X95JAHR, X95NAT, X95S) "
                                      "VALUES (?, ?, 'AB1', '01', ?, ?, ?)"),
                       {id, s.school(), QString::fromLatin1(a.year), QString::fromLatin1(a.nat), a.pupils});
        RunAgeStructureChecks(s.t.app, CheckRunMode::AllRecords);
        return s.codes(QStringLiteral("AB101"));
    };
    // 1950 gives BA35 at this school, whereas the same year in the other school's cases gives
    // none.
    EXPECT_EQ(findings(4, {{"1950", "", 4, 0}}), QStringList{QStringLiteral("BA35")});
    EXPECT_EQ(findings(4, {{"2008", "", 4, 0}}), QStringList());
    // EF1 depends on the number of pupils as well as the year: 4 born in 1970 are reported, 3 are
    // not.
    EXPECT_EQ(findings(4, {{"1970", "", 4, 0}}), QStringList{QStringLiteral("EF1")});
    EXPECT_EQ(findings(3, {{"1970", "", 3, 0}}), QStringList());
    // The limit for EF2 lies between 5 and 6 pupils. The test looks for this one code because 998
    // has no Satz83 rows here, so other checks may report the class too.
    EXPECT_TRUE(findings(6, {{"2000", "998", 6, 0}}).contains(QStringLiteral("EF2")));
    EXPECT_FALSE(findings(5, {{"2000", "998", 5, 0}}).contains(QStringLiteral("EF2")));
}

TEST(AgeStructureSampleData, TheDemoSchoolsHaveAgeRowsSomeFailing)
{
    SheetSchool s;
    // ageSetUp is not called in this test, so the run works with the codes and reference tables
    // the fixture itself provides.
    testing_support::InsertSampleSurveyRows(*s.t.app.db.SurveyDb,
                                            {QStringLiteral("Satz81"), QStringLiteral("Satz83"), QStringLiteral("Satz95")});
    RunAgeStructureChecks(s.t.app, CheckRunMode::AllRecords);
    // The primary school's classes account for every pupil, by birth year
    // and nationality.
    for (const char* key : {"1EA", "2EA", "03A", "04A"})
        EXPECT_EQ(s.codes(QString::fromLatin1(key)), QStringList()) << key;
    // One pupil of 2EA left out of its rows is found.
    s.t.survey(QStringLiteral("UPDATE Satz95 SET X95S = X95S - 1 WHERE zSNR = ? AND X95KLAKX = '2EA' AND X95S = 21"),
               {s.school()});
    RunAgeStructureChecks(s.t.app, CheckRunMode::AllRecords);
    // The class row keeps its old count, so one pupil fewer in the age rows is enough for EB510.
    EXPECT_EQ(s.codes(QStringLiteral("2EA")), QStringList{QStringLiteral("EB510")});

    SheetSchool college(QStringLiteral("100005"), QStringLiteral("BK"));
    testing_support::InsertSampleSurveyRows(*college.t.app.db.SurveyDb,
                                            {QStringLiteral("Satz81"), QStringLiteral("Satz83"), QStringLiteral("Satz95")});
    // The college's rows agree with its classes; BFB1's counts fewer pupils
    // and no girl once the row is miscounted.
    college.t.survey(QStringLiteral("UPDATE Satz95 SET X95S = 15, X95SW = 0 WHERE zSNR = ? AND X95XYKL = 'BFB1'"),
                     {college.school()});
    RunAgeStructureChecks(college.t.app, CheckRunMode::AllRecords);
    for (const char* cls : {"BFA1", "FIS1A", "FIS1B", "FIS1C", "AV1A"})
        EXPECT_EQ(college.codes(QString::fromLatin1(cls)), QStringList()) << cls;
    // Both counts were changed in the age rows alone, so pupils and girls each disagree with the
    // class.
    EXPECT_EQ(college.codes(QStringLiteral("BFB1")), (QStringList{QStringLiteral("EB510"), QStringLiteral("EB510W")}));
}

TEST(AgeStructureRegistration, TheTotalCheckFindsTheRun)
{
    // Registration is an explicit call, and it has to come before the lookup.
    RegisterAgeStructureCheckRun();
    EXPECT_TRUE(static_cast<bool>(plausi::RegisteredSurveyCheckRuns()[plausi::SurveyCheck::AgeStructure]));
}

}  // namespace

/*
 * Tests the rules behind the class window in its general and vocational form: colours, help pages,
 * sorting, texts, new keys, deletion and closing. The first group calls plain functions with
 * tables of inputs and needs no database. The second group runs on an installed school held by a
 * fixture, where a test first sets the school and its form, then writes rows through the survey or
 * admin database, calls one rule and reads the tables back. Findings live in the admin database
 * and classes in the survey database, so the deletion tests look at both.
 */
#include "surveys/kld/ClassWindowRules.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "plausi/PlausiState.h"
#include "plausi/rules/ClassRuleTables.h"
#include "support/DatabaseFaults.h"
#include "support/InstalledSchool.h"
#include "support/SampleSurveyRows.h"
#include "surveys/kld/ClassFixture.h"
#include "surveys/kld/ClassToolbar.h"

#include <gtest/gtest.h>

using namespace surveys::kld;
using surveys_testing::AddClass;
using surveys_testing::SetSchoolKind;
using testing_support::InstalledSchool;

namespace {

TEST(ClassWindowRulesTest, TheHighlightFollowsTheWorstFindingOfTheClass)
{
    // The counts rank strictly: two must errors and one hint give 33023, the must colour, and
    // 65535 appears only where hints stand alone. The weakness flag swaps the colour of a hard
    // error, 255 for 16744703. With two rows selected even a hard error yields the default.
    struct Case {
        int hard, must, hints;
        bool weakness;
        int selected;
        quint32 colour;
    };
    const Case cases[] = {
        {0, 0, 0, false, 1, 12640511},  // none: the default highlight
        {1, 2, 3, false, 1, 255},       // a hard error outweighs the rest
        {1, 0, 0, true, 1, 16744703},   // pink for the weakness colours
        {0, 2, 1, false, 1, 33023},
        {0, 0, 3, false, 1, 65535},
        {1, 0, 0, false, 2, 12640511},  // a selection keeps the default
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassHighlightColour(c.hard, c.must, c.hints, c.weakness, c.selected), c.colour)
            << c.hard << c.must << c.hints << c.weakness << c.selected;
}

TEST(ClassWindowRulesTest, HelpPagesDifferBetweenACellClickAndAColumnChange)
{
    // Column, event, school form and the vocational flag together pick the page, so no single one
    // may be dropped. K81TK at form GY gives 323000041 for a cell click but 323004113 for a column
    // change. Fehler with the vocational flag set still differs between BK (323000001) and WB
    // (323000002). One-letter forms are padded with a blank to two characters, as in "G ".
    struct Case {
        const char* column;
        HelpEvent event;
        const char* schoolForm;
        bool vocational;
        int id;
    };
    const Case cases[] = {
        {"K81KLAK", HelpEvent::CellClick, "G ", false, 323000001},  // the school form's page
        {"K81KLAK", HelpEvent::ColumnChange, "G ", false, 323000041},
        {"K81TK", HelpEvent::CellClick, "GY", false, 323000041},
        {"K81TK", HelpEvent::ColumnChange, "GY", false, 323004113},
        {"K81ADKZ", HelpEvent::CellClick, "S ", false, 102},
        {"K81ALW", HelpEvent::ColumnChange, "S ", false, 323000041},
        {"K81SORT", HelpEvent::CellClick, "S ", false, 323000002},
        {"K81SORT", HelpEvent::CellClick, "FW", false, 323000000},
        {"K81SORT", HelpEvent::CellClick, "WB", false, 323000000},
        {"K81ADKZ", HelpEvent::ColumnChange, "BK", true, 101},
        {"K81XYKL", HelpEvent::ColumnChange, "BK", true, 323004121},
        {"K81VERHJ", HelpEvent::CellClick, "BK", true, 165},
        {"Fehler", HelpEvent::CellClick, "BK", true, 323000001},
        {"Fehler", HelpEvent::CellClick, "WB", true, 323000002},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassColumnHelpId(QString::fromLatin1(c.column), c.event, QString::fromLatin1(c.schoolForm),
                                    c.vocational),
                  c.id)
            << c.column << ' ' << c.schoolForm;
}

TEST(ClassWindowRulesTest, HeaderSortsTakeTheParallelByLengthAndRefuseTheErrorColumn)
{
    // Clicks name a column by its index in this list, so 3 is Fehler and 1 is K81P. Changing the
    // order here changes the meaning of each click below.
    const QStringList columns{QStringLiteral("K81JG"), QStringLiteral("K81P"), QStringLiteral("K81S"),
                              QStringLiteral("Fehler")};
    // One sort object carries its state through the following clicks, so each expected clause
    // depends on the clicks before it.
    platform::grid::GridSort sort;
    sort.setColumns(ClassSortColumns(columns, false));
    // A refused click returns false and must leave the order empty, otherwise the error column
    // could end up in the SQL.
    EXPECT_FALSE(sort.click(3, false));
    EXPECT_EQ(sort.orderBy(), QString());
    ASSERT_TRUE(sort.click(1, false));
    // Length comes before the value so that text sorts like numbers: "9" stands before "10", which
    // a plain text comparison would reverse. The second click on the same column must turn both
    // terms to DESC, because flipping only one would mix the directions.
    EXPECT_EQ(sort.orderBy(), QStringLiteral(" ORDER BY len([K81P]) ASC, [K81P] ASC"));
    ASSERT_TRUE(sort.click(1, false));
    EXPECT_EQ(sort.orderBy(), QStringLiteral(" ORDER BY len([K81P]) DESC, [K81P] DESC"));
    // With Ctrl the columns stand in their order, whatever the order of the clicks.
    ASSERT_TRUE(sort.click(0, true));
    // K81JG was clicked last but has index 0, so it leads, and K81P keeps the DESC from its second
    // click. The comparison is exact: no blank follows the comma between columns, while one
    // follows the comma inside the length pair.
    EXPECT_EQ(sort.orderBy(), QStringLiteral(" ORDER BY [K81JG] ASC,len([K81P]) DESC, [K81P] DESC"));
    EXPECT_FALSE(sort.click(3, true));
    // Without Ctrl only the clicked column is left.
    ASSERT_TRUE(sort.click(2, false));
    EXPECT_EQ(sort.orderBy(), QStringLiteral(" ORDER BY [K81S] ASC"));

    // The vocational window sorts no column by length.
    platform::grid::GridSort vocational;
    vocational.setColumns(ClassSortColumns(columns, true));
    ASSERT_TRUE(vocational.click(1, false));
    EXPECT_EQ(vocational.orderBy(), QStringLiteral(" ORDER BY [K81P] ASC"));
    // This message box text has no full stop, while the header tip for the same column ends with
    // one. They are two separate strings and both are compared exactly.
    EXPECT_EQ(NotSortableMessage().text, QStringLiteral("Nach dieser Spalte kann nicht sortiert werden"));
    EXPECT_EQ(NotSortableMessage().title, QStringLiteral("Bitte beachten"));
}

TEST(ClassWindowRulesTest, TooltipsOfHeadersFilterCellsAndFooters)
{
    EXPECT_EQ(ClassHeaderTip(QStringLiteral("Fehler")).text,
              QStringLiteral("Nach dieser Spalte kann nicht sortiert werden."));
    EXPECT_EQ(ClassHeaderTip(QStringLiteral("K81JG")).text,
              QStringLiteral("Klicken Sie auf einen Spaltenbezeichner, um den Inhalt des KLD-Beleges nach dieser Spalte "
                             "zu sortieren.\r\nDrücken Sie gleichzeitig die Strg-Taste, um die Spalte der aktuellen "
                             "Sortierfolge hinzuzufügen."));
    EXPECT_EQ(ClassHeaderTip(QStringLiteral("K81JG")).title, QStringLiteral("Info zur Sortierungs-Funktion"));
    // Only the end of this long tip, and below only one line from its middle, are compared. The
    // rest of the wording can change without failing the test, but the line breaks and the tab
    // inside the compared parts cannot.
    EXPECT_TRUE(ClassFilterTip(QStringLiteral("Fehler"))
                    .text.endsWith(u"geben Sie bitte 'Fehler' ein,\r\nwenn Sie alle fehlerfreien Sätze anzeigen "
                                   u"wollen, geben Sie bitte 'Ohne Fehler' ein."));
    EXPECT_TRUE(ClassFilterTip(QStringLiteral("K81S"))
                    .text.contains(u"\r\nNOT LIKE a*\t (alle Einträge, die nicht mit 'a' beginnen)\r\n"));
    EXPECT_EQ(ClassFooterTip(QStringLiteral("K81ASW")).text, QStringLiteral("Summe der Aussiedler weiblich insgesamt"));
    // A column without a total gives a tip with empty text instead of an error, so a caller can
    // ask for whichever column the mouse is over.
    EXPECT_TRUE(ClassFooterTip(QStringLiteral("K81JG")).text.isEmpty());
    EXPECT_EQ(ChildFooterTip(QStringLiteral("K82S")).text, QStringLiteral("Summe der Herkunfts-Schüler insgesamt"));
    EXPECT_EQ(ChildFooterTip(QStringLiteral("K87BS")).text, QStringLiteral("Summe der Teilnehmer-/innen zusammen"));
    EXPECT_TRUE(ChildFooterTip(QStringLiteral("K83NAT")).text.isEmpty());
}

TEST(ClassWindowRulesTest, ChildGridsOfBothWindows)
{
    const auto general = ClassChildGrids(false);
    // The size is asserted before the elements are read because at() must not be called past the
    // end. Position matters too: the tests below take 0 as origin and 1 as nationality, while care
    // stands at 2 and exists only in the general window.
    ASSERT_EQ(general.size(), 3);
    EXPECT_EQ(general.at(2).grid, QStringLiteral("Grid4"));
    EXPECT_EQ(general.at(0).copyTip, QStringLiteral("Herkunftsdaten kopieren"));
    const auto vocational = ClassChildGrids(true);
    ASSERT_EQ(vocational.size(), 2);  // no care grid
    EXPECT_EQ(vocational.at(0).copyTip, QStringLiteral("Herkunftsdatensatz kopieren"));
    EXPECT_EQ(vocational.at(1).keyField, QStringLiteral("K83XYKL"));

    // The definition is stored as "Grid4" and found as "grid4", so the lookup ignores case. It
    // returns a pointer that can be null, hence the assertion before the dereference.
    const ChildGridDef* care = FindChildGrid(general, QStringLiteral("grid4"));
    ASSERT_NE(care, nullptr);
    // One row gets the short question, three rows get the warning with the number set into the
    // text. The title comes from the definition of the grid, and the line break is handed in by
    // the caller.
    const auto one = ChildDeleteQuestion(*care, 1, QStringLiteral("\r\n"));
    EXPECT_EQ(one.text, QStringLiteral("Datensatz löschen?"));
    EXPECT_EQ(one.title, QStringLiteral("Betreuung löschen"));
    EXPECT_EQ(ChildDeleteQuestion(general.at(1), 3, QStringLiteral("\r\n")).text,
              QStringLiteral("Achtung!\r\nEs sind 3 Datensätze selektiert.\r\n\r\nAlle selektierten Datenzeilen löschen?"));
    EXPECT_EQ(NoClassForChildRowMessage().text,
              QStringLiteral("Satz kann nicht eingefügt werden, noch keine Klassen vorhanden"));
}

TEST(ClassWindowRulesTest, TheDurationsOfAnOriginRowFitOnlyTransitionClasses)
{
    struct Case {
        const char* section;
        const char* schoolForm;
        bool editable;
    };
    // Section and school form must fit as a pair. A03 accepts B07 but not B05, and B07 is refused
    // again under A05. Empty values, as in a row not yet filled in, count as not fitting.
    const Case cases[] = {{"A03", "B07", true}, {"A01", "D02", true}, {"A03", "B05", false},
                          {"A05", "B07", false}, {"", "", false}};
    for (const Case& c : cases)
        EXPECT_EQ(OriginDetailColumnsEditable(QString::fromLatin1(c.section), QString::fromLatin1(c.schoolForm)),
                  c.editable)
            << c.section << ' ' << c.schoolForm;
    // The vocational label puts a blank between designation and letter and needs no parallel. The
    // general label joins its three parts without a gap: 03, A and 02 become 03A02.
    EXPECT_EQ(ClassLabelText(true, QStringLiteral("X1"), {}, QStringLiteral("B")), QStringLiteral("Klasse X1 B"));
    EXPECT_EQ(ClassLabelText(false, QStringLiteral("03"), QStringLiteral("A"), QStringLiteral("02")),
              QStringLiteral("Klasse 03A02"));
}

class ClassWindowRulesDbTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so every database test starts with its
    // own installed school. The expected ids and row counts below rely on that.
    InstalledSchool t;
};

TEST_F(ClassWindowRulesDbTest, ANewClassTakesTheNextIdOverAllSchools)
{
    SetSchoolKind(t.app, QStringLiteral("100001"), QStringLiteral("G "));
    // The first class ever: id 1, a blank grade, sort number 0.
    NewClassRow first = NewClassRowKeys(t.app, {}, QStringLiteral("A"));
    EXPECT_EQ(first.id, 1);
    EXPECT_EQ(first.grade, QStringLiteral(" "));
    EXPECT_EQ(first.shortName, QStringLiteral(" A"));
    EXPECT_EQ(first.sort, 0);
    EXPECT_FALSE(first.section.has_value());

    // The highest id belongs to another school on purpose. Counting only the rows of 100001 would
    // give 8 after class 7, and the right answer is 41 + 1 = 42, since K81SatzID is shared by all
    // schools.
    t.survey(QStringLiteral("INSERT INTO Satz81 (K81SatzID, zSNR, K81JG) VALUES (41, '100002', '05')"));
    AddClass(t, 7, QStringLiteral("03"), QStringLiteral("A"));
    const NewClassRow next = NewClassRowKeys(t.app, QStringLiteral("04"), QStringLiteral("B"));
    EXPECT_EQ(next.id, 42);
    EXPECT_EQ(next.shortName, QStringLiteral("04B"));
    // The sort number is the grade read as a number, so "04" gives 4, and the blank grade above
    // gives 0.
    EXPECT_EQ(next.sort, 4);
}

TEST_F(ClassWindowRulesDbTest, AnAdultCollegeLooksUpTheSectionOfTheCourseMark)
{
    SetSchoolKind(t.app, QStringLiteral("100006"), QStringLiteral("WB"));
    // The optional fields tell "nothing found" from "found and empty". For mark R at this college
    // the section A02 is found, the subject class has no value and there is no message, so a
    // missing subject class alone is not reported.
    const NewClassRow evening = NewClassRowKeys(t.app, QStringLiteral("01"), QStringLiteral("R"));
    ASSERT_TRUE(evening.section.has_value());
    EXPECT_EQ(*evening.section, QStringLiteral("A02"));
    EXPECT_FALSE(evening.subjectClass.has_value());
    EXPECT_FALSE(evening.message.has_value());
    // A mark of the college with its own rows is not one of every college.
    EXPECT_FALSE(NewClassRowKeys(t.app, QStringLiteral("01"), QStringLiteral("KS")).section.has_value());
    // A quote in the mark is a value like any other.
    EXPECT_FALSE(NewClassRowKeys(t.app, QStringLiteral("01"), QStringLiteral("A'R")).section.has_value());

    // The same mark KS that found nothing at 100006 resolves to D04 here, so the school number
    // takes part in the lookup and not just the form WB.
    SetSchoolKind(t.app, QStringLiteral("163910"), QStringLiteral("WB"));
    const NewClassRow own = NewClassRowKeys(t.app, QStringLiteral("01"), QStringLiteral("KS"));
    ASSERT_TRUE(own.section.has_value());
    EXPECT_EQ(*own.section, QStringLiteral("D04"));
    // Its row names no subject class: the message, and the column as it is.
    ASSERT_TRUE(own.message.has_value());
    EXPECT_EQ(own.message->text, QStringLiteral("Fachklasse konnte nicht ermittelt werden"));
    EXPECT_FALSE(own.subjectClass.has_value());
    // Here the subject class has a value and that value is empty, so the column is to be cleared.
    // For KS it had no value and the column was to be left alone. A caller that treats both alike
    // would overwrite or keep the wrong content.
    const NewClassRow remedial = NewClassRowKeys(t.app, QStringLiteral("01"), QStringLiteral("R"));
    ASSERT_TRUE(remedial.subjectClass.has_value());
    EXPECT_TRUE(remedial.subjectClass->isEmpty());
}

TEST_F(ClassWindowRulesDbTest, AChildRowTakesTheKeyOfItsClassAndTheSchoolsNextRowNumber)
{
    SetSchoolKind(t.app, QStringLiteral("100001"), QStringLiteral("G "));
    const auto defs = ClassChildGrids(false);
    ClassOfChildRow cls;
    // The class is described by both its numeric id and the parts of its key, because a child row
    // stores both: the id as the link, and the joined text 03 + A + 02 = "03A02". The school
    // number is not part of it and is taken from the application state.
    cls.classId = 7;
    cls.grade = QStringLiteral("03");
    cls.parallel = QStringLiteral("A");
    cls.partClass = QStringLiteral("02");
    auto origin = ChildRowKeys(t.app, defs.at(0), cls, false);
    EXPECT_EQ(origin.value(QStringLiteral("K82SATZID")).toLongLong(), 1);  // the school's first origin row
    EXPECT_EQ(origin.value(QStringLiteral("K82KLAKX")).toString(), QStringLiteral("03A02"));
    EXPECT_EQ(origin.value(QStringLiteral("K82Satz81ID")).toLongLong(), 7);
    EXPECT_EQ(origin.value(QStringLiteral("zSNR")).toString(), QStringLiteral("100001"));

    // The number counts over every class of the school, not over other schools.
    t.survey(QStringLiteral("INSERT INTO Satz82 (zSNR, K82Satz81ID, K82SATZID) VALUES ('100001', 3, 5)"));
    t.survey(QStringLiteral("INSERT INTO Satz82 (zSNR, K82Satz81ID, K82SATZID) VALUES ('100002', 9, 80)"));
    EXPECT_EQ(ChildRowKeys(t.app, defs.at(0), cls, false).value(QStringLiteral("K82SATZID")).toLongLong(), 6);
    // Nationality and care rows have no row number.
    EXPECT_FALSE(ChildRowKeys(t.app, defs.at(1), cls, false).contains(QStringLiteral("K82SATZID")));

    // The same object is reused, so grade and parallel are still filled from above. With the
    // vocational flag the designation and the letter go into two fields of their own instead of
    // one joined key.
    cls.designation = QStringLiteral("X1");
    cls.partClass = QStringLiteral("B");
    const auto vocational = ChildRowKeys(t.app, ClassChildGrids(true).at(1), cls, true);
    EXPECT_EQ(vocational.value(QStringLiteral("K83XYKL")).toString(), QStringLiteral("X1"));
    EXPECT_EQ(vocational.value(QStringLiteral("K83TK")).toString(), QStringLiteral("B"));
}

TEST_F(ClassWindowRulesDbTest, DeletingClassesTakesTheirFindingsAndChildRows)
{
    SetSchoolKind(t.app, QStringLiteral("100001"), QStringLiteral("G "));
    AddClass(t, 1, QStringLiteral("03"), QStringLiteral("A"));
    AddClass(t, 2, QStringLiteral("03"), QStringLiteral("B"));
    AddClass(t, 3, QStringLiteral("04"), QStringLiteral("A"));
    AddClass(t, 4, QStringLiteral("04"), QStringLiteral("B"));
    // Findings refer to a class by its text key and child rows by its numeric id. That is why each
    // entry to delete below carries both, and why a wrong pairing would remove the findings of one
    // class and the rows of another.
    for (const char* id : {"03A", "03B", "04A", "04B"})
        t.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol) VALUES ('100001', 8, ?, 'X')"),
                {QString::fromLatin1(id)});
    const QVector<ClassToDelete> three{{1, QStringLiteral("03A")}, {2, QStringLiteral("03B")}, {3, QStringLiteral("04A")}};
    const platform::Status deleted = DeleteClassesWithDependants(t.app, three, false);
    ASSERT_TRUE(deleted.ok()) << deleted.error().number << " " << deleted.error().description.toStdString();
    // Four classes were added and three deleted, so one row per table must be left. A table
    // forgotten by the deletion would show 4, and one emptied for the whole school would show 0.
    for (const char* table : {"Satz81", "Satz82", "Satz83", "Satz87", "Satz94", "Satz95", "Satz98"})
        EXPECT_EQ(t.surveyCount(QString::fromLatin1(table), QStringLiteral("100001")), 1) << table;
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT K81SatzID FROM Satz81")).toInt(), 4);
    EXPECT_EQ(t.adminCount(QStringLiteral("SELECT * FROM PlausiTabelle")), 1);
    // The total of one finding and this count of one for 04B together prove that the survivor is
    // the finding of the class that was kept.
    EXPECT_EQ(t.adminCount(QStringLiteral("SELECT * FROM PlausiTabelle WHERE ID = '04B'")), 1);
}

// A deleted class takes the findings of its own form and of the sheets
// whose rows go with it; another form's finding with the same Id (a teacher
// code "03A", a leaver track) stays. Both deletions, the window's and the
// toolbar's, take the same.
TEST_F(ClassWindowRulesDbTest, AnotherFormsFindingWithTheClassIdSurvives)
{
    SetSchoolKind(t.app, QStringLiteral("100001"), QStringLiteral("G "));
    AddClass(t, 1, QStringLiteral("03"), QStringLiteral("A"));
    AddClass(t, 2, QStringLiteral("04"), QStringLiteral("A"));
    // Inserts one finding of the given sheet number under the given class key. Both values are
    // bound as parameters.
    const auto finding = [&](int beleg, const char* id) {
        t.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol) VALUES ('100001', ?, ?, 'X')"),
                {beleg, QString::fromLatin1(id)});
    };
    // Both classes get the same eight findings, five that must go with the class and three that
    // must stay. The second class then serves as the control for the first deletion and as the
    // subject of the second.
    for (const char* id : {"03A", "04A"}) {
        for (const int gone : {8, 15, 16, 19, 20})
            finding(gone, id);
        for (const int stays : {6, 11, 12})
            finding(stays, id);
    }
    // Joins the sheet numbers left for a key into one string, so a failure shows at once which
    // sheet is wrong. The ORDER BY keeps the string stable, whatever order the rows were inserted
    // in.
    const auto left = [&](const char* id) {
        const auto belege = t.app.db.AdminDb->firstColumn(
            QStringLiteral("SELECT Beleg FROM PlausiTabelle WHERE zSNR = '100001' AND ID = ? ORDER BY Beleg"),
            {QString::fromLatin1(id)});
        QStringList out;
        for (const QVariant& v : belege.value())
            out << v.toString();
        return out.join(u',');
    };
    // Only 03A is named, so the list for 04A must still hold all eight numbers afterwards. The
    // second call takes ids and keys as two lists and must arrive at the same remainder.
    ASSERT_TRUE(DeleteClassesWithDependants(t.app, {{1, QStringLiteral("03A")}}, false).ok());
    EXPECT_EQ(left("03A"), QStringLiteral("6,11,12"));
    EXPECT_EQ(left("04A"), QStringLiteral("6,8,11,12,15,16,19,20"));
    ASSERT_TRUE(DeleteClassDependants(t.app, {2}, {QStringLiteral("04A")}).ok());
    EXPECT_EQ(left("04A"), QStringLiteral("6,11,12"));
}

TEST_F(ClassWindowRulesDbTest, AFailedDeletionLeavesClassesFindingsAndChildRowsAsTheyWere)
{
    SetSchoolKind(t.app, QStringLiteral("100001"), QStringLiteral("G "));
    AddClass(t, 1, QStringLiteral("03"), QStringLiteral("A"));
    AddClass(t, 2, QStringLiteral("03"), QStringLiteral("B"));
    t.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol) VALUES ('100001', 8, '03A', 'X')"));
    // The care rows of the second class cannot be deleted.
    testing_support::FailWritesTo(t.app.paths.SurveyDbPath, QStringLiteral("Satz87"), QStringLiteral("DELETE"),
                                  QStringLiteral("OLD.K87Satz81ID = 2"));
    // The failure is tied to class 2, so work for class 1 can already be done when it strikes. The
    // counts of 2 and the one remaining finding hold only if that work is undone in the survey
    // database and in the admin database alike.
    const platform::Status s =
        DeleteClassesWithDependants(t.app, {{1, QStringLiteral("03A")}, {2, QStringLiteral("03B")}}, false);
    ASSERT_FALSE(s.ok());
    EXPECT_TRUE(DeleteFailedMessage(s.error(), QStringLiteral("\r\n"))
                    .text.startsWith(u"Fehler beim Löschen der Datenzeile\r\n"));
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz81"), QStringLiteral("100001")), 2);
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz82"), QStringLiteral("100001")), 2);
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz87"), QStringLiteral("100001")), 2);
    EXPECT_EQ(t.adminCount(QStringLiteral("SELECT * FROM PlausiTabelle")), 1);
}

// Without any address, the general window adds that no address key can be
// given; the vocational window's text has no such line.
TEST_F(ClassWindowRulesDbTest, TheAddressWarningOfEachWindow)
{
    const QString start = QStringLiteral("Achtung!\r\nSie haben noch keine Adressvorgabedaten eingelesen bzw. \r\n"
                                         "nicht mindestens einen Datensatz im Adressenbeleg mit aktivem Schulbetrieb "
                                         "angelegt.\r\n\r\n");
    const QString end = QStringLiteral("Bitte verlassen Sie diesen Beleg und öffnen zuerst den Adressenbeleg.");
    // The expected texts contain \r\n, and this rule takes its line break from the application
    // state, unlike the message functions above that receive it as an argument. It must be set
    // before the call.
    t.app.LineBreak = QStringLiteral("\r\n");
    // Removes the school's addresses so that none are left to count, which is the condition for
    // the warning.
    t.survey(QStringLiteral("DELETE FROM Satz02 WHERE zSNR = '100001'"));
    const auto general = AddressWarning(t.app, false);
    ASSERT_TRUE(general.has_value());
    EXPECT_EQ(general->text,
              start + u"Es wird Ihnen nicht möglich sein, in diesem Beleg ein Adressmerkmal zu vergeben.\r\n" + end);
    const auto vocational = AddressWarning(t.app, true);
    ASSERT_TRUE(vocational.has_value());
    EXPECT_EQ(vocational->text, start + end);
    EXPECT_EQ(vocational->title, QStringLiteral("Achtung!"));

    // Addresses that cannot be counted are not taken for none: the read
    // failure is shown in place of the warning.
    testing_support::FailReadsOf(t.app.paths.SurveyDbPath, QStringLiteral("Satz02"));
    // Both windows must report the failure. Only the opening line and the label of the error code
    // are compared, so the wording that comes from the database is left open.
    for (bool vocationalWindow : {false, true}) {
        const auto failed = AddressWarning(t.app, vocationalWindow);
        ASSERT_TRUE(failed.has_value());
        EXPECT_TRUE(failed->text.startsWith(QStringLiteral("Fehler beim Lesen der Daten\r\n"))) << failed->text.toStdString();
        EXPECT_TRUE(failed->text.contains(QStringLiteral("Fehlercode = "))) << failed->text.toStdString();
    }
}

TEST_F(ClassWindowRulesDbTest, TheResetOfTheOriginSchoolListIsAnnounced)
{
    EXPECT_EQ(OriginSchoolListResetMessage().text,
              QStringLiteral("Es werden wieder alle Herkunftschulen in der Spalte 609 angezeigt!"));
}

TEST_F(ClassWindowRulesDbTest, DurationsThatDoNotFitTheClassAreZeroed)
{
    SetSchoolKind(t.app, QStringLiteral("100005"), QStringLiteral("BK"));
    // The four durations and their total add up to 1 + 2 + 3 + 4 + 10 = 20. The sum read back is
    // therefore 20 for an untouched row and 0 only if all five columns, the total included, were
    // zeroed.
    const char* insert = "INSERT INTO Satz82 (zSNR, K82Satz81ID, K82SATZID, K82SF, K86OHNE, K866M, K8612M, K8618M, K86SUM) "
                         "VALUES ('100005', ?, ?, ?, 1, 2, 3, 4, 10)";
    // Rows 1 and 2 belong to class 5 and differ in school form, row 3 belongs to class 6. The
    // steps below use them in turn, and row 1 must stay intact until the last call.
    t.survey(QString::fromLatin1(insert), {5, 1, QStringLiteral("B07")});
    t.survey(QString::fromLatin1(insert), {5, 2, QStringLiteral("B05")});
    t.survey(QString::fromLatin1(insert), {6, 3, QStringLiteral("B07")});
    auto sum = [this](int row) {
        return t.surveyValue(QStringLiteral("SELECT K86OHNE + K866M + K8612M + K8618M + K86SUM FROM Satz82 WHERE "
                                            "K82SATZID = ?"),
                             {row})
            .toInt();
    };
    // A transition class: only the row whose school form does not fit.
    ASSERT_TRUE(ClearOriginDetailCounts(t.app, 5, QStringLiteral("A03"), 1, QStringLiteral("B07")).ok());
    EXPECT_EQ(sum(1), 20);
    ASSERT_TRUE(ClearOriginDetailCounts(t.app, 5, QStringLiteral("A03"), 2, QStringLiteral("B05")).ok());
    EXPECT_EQ(sum(2), 0);
    EXPECT_EQ(sum(1), 20);
    // Another section: every row of the class, none of another class.
    ASSERT_TRUE(ClearOriginDetailCounts(t.app, 5, QStringLiteral("B05"), {}, {}).ok());
    EXPECT_EQ(sum(1), 0);
    EXPECT_EQ(sum(3), 20);
}

TEST_F(ClassWindowRulesDbTest, ClosingReleasesTheRuleTablesAndDropsChildRowsWithoutClass)
{
    SetSchoolKind(t.app, QStringLiteral("100001"), QStringLiteral("G "));
    AddClass(t, 1, QStringLiteral("03"), QStringLiteral("A"));
    // No class 99 exists, so this row is an orphan, while AddClass has given class 1 a nationality
    // row that must survive.
    t.survey(QStringLiteral("INSERT INTO Satz83 (zSNR, K83Satz81ID, K83NAT) VALUES ('100001', 99, '121')"));
    EXPECT_TRUE(plausi::LoadRuleTableHerkunftsschulform(t.app).ok());
    // Checks that the table is really filled first. Without this, the count of 0 after closing
    // would also hold if nothing had ever been loaded.
    ASSERT_GT(plausi::State(t.app).rules.count(QStringLiteral("Herkunftsschulform")), 0);
    (void)CloseClassWindowSteps(t.app, false);
    EXPECT_EQ(plausi::State(t.app).rules.count(QStringLiteral("Herkunftsschulform")), 0);
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT COUNT(*) FROM Satz83 WHERE K83Satz81ID = 99")).toInt(), 0);
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz83"), QStringLiteral("100001")), 1);
}

// The demo installation's classes are consistent: every child row hangs on
// a class of its school under that class's key (at vocational colleges its
// designation and part-class letter), and every grade is one the school's
// kind admits (vocational classes named by a designation alone have none).
TEST_F(ClassWindowRulesDbTest, TheDemoClassesHangTogether)
{
    testing_support::InsertSampleSurveyRows(*t.app.db.SurveyDb);
    // The lower bounds keep the checks below from passing on empty tables, where a count of bad
    // rows would be 0 as well.
    EXPECT_GE(t.surveyValue(QStringLiteral("SELECT COUNT(*) FROM Satz81")).toInt(), 10);
    for (const char* school : {"100001", "100002", "100003", "100004", "100006", "100007"})
        EXPECT_GT(t.surveyCount(QStringLiteral("Satz81"), QString::fromLatin1(school)), 0) << school;
    // The LEFT JOIN keeps each origin row and leaves K81SatzID Null where no class matches, so the
    // count is the number of rows without a class. The two key comparisons are joined by OR
    // because general rows match by grade and parallel, vocational rows by designation and letter.
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT COUNT(*) FROM Satz82 LEFT JOIN Satz81 ON "
                                           "(Satz82.K82Satz81ID = Satz81.K81SatzID AND Satz82.zSNR = Satz81.zSNR AND "
                                           "(Satz82.K82KLAKX = Satz81.K81JG & Satz81.K81P OR Satz82.K82XYKL & Satz82.K82TK = "
                                           "Satz81.K81XYKL & Satz81.K81TK)) WHERE Satz81.K81SatzID Is Null"))
                  .toInt(),
              0);
    for (const char* child : {"Satz83", "Satz87"}) {
        // The last two characters of the table name form the column prefix: "Satz83" gives
        // K83Satz81ID. The trick works only for tables whose columns follow this pattern.
        const QString p = QString::fromLatin1(child).right(2);
        EXPECT_EQ(t.surveyValue(u"SELECT COUNT(*) FROM " + QString::fromLatin1(child) + u" LEFT JOIN Satz81 ON (K" + p
                                + u"Satz81ID = K81SatzID) WHERE K81SatzID Is Null")
                      .toInt(),
                  0)
            << child;
    }
    // Nothing is checked yet: no class counts findings that the error
    // window could not list.
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT COUNT(*) FROM Satz81 WHERE HFehler > 0 OR MFehler > 0 OR "
                                           "Hinweis > 0"))
                  .toInt(),
              0);
    // Classes with a designation and no grade are left out, since the lookup below would find no
    // admissible grade for them.
    auto classes = t.app.db.SurveyDb->openRecordset(QStringLiteral("SELECT zSNR, K81JG FROM Satz81 WHERE NOT "
                                                                   "(K81JG Is Null AND K81XYKL Is Not Null)"));
    ASSERT_TRUE(classes.ok());
    for (auto& r = *classes.value(); !r.eof(); (void)r.moveNext()) {
        const QString school = r.value(QStringLiteral("zSNR")).toString();
        // The check takes three steps over two databases: the school number gives the form in the
        // school directory, the form gives the kind in the key tables, and kind and grade together
        // must have at least one row among the admissible grades.
        const auto form = t.app.db.SchoolDirectoryDb->scalar(QStringLiteral("SELECT SF FROM DBS WHERE Schulnr = ?"), {school});
        ASSERT_TRUE(form.ok());
        const auto kind = t.app.db.KeyTablesDb->scalar(QStringLiteral("SELECT SF FROM Schulformen WHERE Schulform = ?"),
                                                       {form.value()});
        EXPECT_GT(t.app.db.KeyTablesDb
                      ->countRows(QStringLiteral("SELECT * FROM ZulJahrgänge_Kurzbez WHERE Schulform = ? AND Jahrgang = ?"),
                                  {kind.value(), r.value(QStringLiteral("K81JG"))})
                      .value(),
                  0)
            << school.toStdString() << ' ' << r.value(QStringLiteral("K81JG")).toString().toStdString();
    }
}

}  // namespace

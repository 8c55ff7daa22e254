/*
 * These tests cover copying a class under a newly typed key, clearing up around deleted classes,
 * and the wording of the delete question. Each test works on its own installed school, queues the
 * answers a user would give and then reads the survey and admin databases directly. The copy tests
 * check both sides: a success brings the child rows along and resets the check marks, while a
 * cancel or failure leaves rows and marks alone. For deletion the order is dependants first, then
 * the class row, which the test removes itself, then the follow-up step that looks at what is
 * left.
 */
#include "surveys/kld/ClassToolbar.h"

#include "ClassFixture.h"
#include "support/DatabaseFaults.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "surveys/kld/ClassGridValidation.h"

#include <gtest/gtest.h>

using namespace surveys::kld;
using surveys_testing::AddClass;
using surveys_testing::SetSchoolKind;
using testing_support::InstalledSchool;

namespace {

class ClassToolbarTest : public ::testing::Test {
protected:
    // The school kind and the check flag are in place before each test. The flag is stored as True
    // and reads back as -1, so the tests can tell it from the 0 that a successful copy leaves.
    ClassToolbarTest()
    {
        SetSchoolKind(t.app, QStringLiteral("100001"), QStringLiteral("G "));
        t.admin(QStringLiteral("INSERT INTO PLTabelle (KLD323) VALUES (True)"));
    }

    // Collects the column values a copy takes over from the given class. The key columns K81JG,
    // K81P and K81TK are left out because the new key comes from the typed answer.
    ClassCopySource sourceOf(qint64 id)
    {
        ClassCopySource s;
        s.classId = id;
        auto rs = t.app.db.SurveyDb->openRecordset(QStringLiteral("SELECT * FROM Satz81 WHERE K81SatzID = ?"), {id});
        // EXPECT is used since the ASSERT macros return without a value and so do not compile in a
        // function that returns one. The id must exist, as the values are read straight from the
        // first row.
        EXPECT_TRUE(rs.ok());
        for (const char* f : {"K81KART", "K81SGL", "K81FK", "K81OF", "K81FSP", "K81FSP2", "K81ADKZ", "K81JGT",
                              "K81RPG", "K81LEHK", "K81S", "K81SW", "K81AS", "K81ASW", "K81AL", "K81ALW", "K81KK",
                              "K81SBH"})
            s.values.insert(QString::fromLatin1(f), rs.value()->value(QString::fromLatin1(f)));
        return s;
    }

    // Counts the logged-in school only, so a class seeded for another school does not enter the
    // total.
    qint64 classes() { return t.surveyCount(QStringLiteral("Satz81"), QStringLiteral("100001")); }

    // Built before the constructor body runs, which already uses it. GoogleTest creates a new
    // fixture object per test, so no rows carry over.
    InstalledSchool t;
};

TEST_F(ClassToolbarTest, ACopyTakesTheClassAndItsChildRowsUnderTheNewKey)
{
    AddClass(t, 1, QStringLiteral("03"), QStringLiteral("A"));
    // Ids count over all schools.
    t.survey(QStringLiteral("INSERT INTO Satz81 (K81SatzID, zSNR, K81JG, K81P) VALUES (50, '100002', '05', 'A')"));
    // Distinct values are set on the source so that finding them in the copy proves they were
    // taken over.
    t.survey(QStringLiteral("UPDATE Satz81 SET K81SBH = True, K81KART = '00' WHERE K81SatzID = 1"));

    t.ui.queueText(QStringLiteral(" 3a "));  // 03A: used
    // The blanks are dropped and the parts completed: grade 04, parallel B and marker 01.
    t.ui.queueText(QStringLiteral("4 b 1"));
    const auto copied = CopyClass(t.app, sourceOf(1), false);
    ASSERT_TRUE(copied.ok()) << copied.error().description.toStdString();
    ASSERT_TRUE(copied.value().has_value());
    // The new id is one above the highest in the whole table, 50 from the other school, so 51 and
    // not 2.
    EXPECT_EQ(*copied.value(), 51);

    // Two boxes for one copy: the used key 03A gave a message and a second chance instead of
    // ending the copy.
    ASSERT_EQ(t.ui.textQuestions.size(), 2);
    EXPECT_EQ(t.ui.textQuestions.first().title, QStringLiteral("Kopieren"));
    EXPECT_EQ(t.ui.textQuestions.first().prompt, QStringLiteral("Bitte neue Klassenkurzbezeichnung eingeben\r\n(Jg P TKM)"));
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.lastMessage().text,
              QStringLiteral("Kurzbez. 03A schon vorhanden\r\nBitte neu eingeben oder die Taste 'Abbrechen' drücken."));
    EXPECT_EQ(t.ui.lastMessage().title, QStringLiteral("Fehler"));

    auto row = t.app.db.SurveyDb->openRecordset(QStringLiteral("SELECT * FROM Satz81 WHERE K81SatzID = 51"));
    ASSERT_TRUE(row.ok());
    ASSERT_FALSE(row.value()->eof());
    auto& r = *row.value();
    EXPECT_EQ(r.value(QStringLiteral("zSNR")).toString(), QStringLiteral("100001"));
    EXPECT_EQ(r.value(QStringLiteral("K81JG")).toString(), QStringLiteral("04"));
    EXPECT_EQ(r.value(QStringLiteral("K81P")).toString(), QStringLiteral("B"));
    EXPECT_EQ(r.value(QStringLiteral("K81TK")).toString(), QStringLiteral("01"));
    // The class key leaves out the marker, 04B, while the child rows below carry it as 04B01.
    EXPECT_EQ(r.value(QStringLiteral("K81KLAK")).toString(), QStringLiteral("04B"));
    EXPECT_EQ(r.value(QStringLiteral("K81S")).toInt(), 20);
    EXPECT_EQ(r.value(QStringLiteral("K81ALW")).toInt(), 1);
    EXPECT_EQ(r.value(QStringLiteral("K81KART")).toString(), QStringLiteral("00"));
    EXPECT_NE(r.value(QStringLiteral("K81SBH")).toInt(), 0);
    EXPECT_EQ(r.value(QStringLiteral("K81KK")).toInt(), 0);
    // The sort number belongs to the new grade 04; taking over the value of grade 03 would put the
    // copy in the wrong place.
    EXPECT_EQ(r.value(QStringLiteral("K81SORT")).toInt(), GradeSortNumber(t.app, QStringLiteral("04")));
    EXPECT_EQ(r.value(QStringLiteral("HFehler")).toInt(), 0);
    EXPECT_TRUE(r.value(QStringLiteral("geprüft")).isNull());

    for (const char* child : {"SELECT K82KLAKX FROM Satz82 WHERE K82Satz81ID = 51",
                              "SELECT K83KLAKX FROM Satz83 WHERE K83Satz81ID = 51",
                              "SELECT K87KLAKX FROM Satz87 WHERE K87Satz81ID = 51"})
        EXPECT_EQ(t.surveyValue(QString::fromLatin1(child)).toString(), QStringLiteral("04B01")) << child;
    // One value from each child table shows that the contents were copied along with the new key.
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT K82S FROM Satz82 WHERE K82Satz81ID = 51")).toInt(), 20);
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT K83NAT FROM Satz83 WHERE K83Satz81ID = 51")).toString(),
              QStringLiteral("100"));
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT K87BS FROM Satz87 WHERE K87Satz81ID = 51")).toInt(), 5);
    // The migration, residence and age rows are not copied.
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT COUNT(*) FROM Satz98 WHERE X98Satz81ID = 51")).toInt(), 0);

    // A copy changes class data: the total check is due again, the form unchecked.
    EXPECT_EQ(t.app.db.AdminDb->scalar(QStringLiteral("SELECT PlDatum FROM GesamtPrüfung WHERE zSNR = '100001'"))
                  .valueOr({})
                  .toString(),
              QStringLiteral("01.01.1950"));
    EXPECT_EQ(t.app.db.AdminDb->scalar(QStringLiteral("SELECT KLD323 FROM PLTabelle")).valueOr({}).toInt(), 0);
}

// A child row the copy cannot store, or a child list it cannot read, undoes
// the whole copy: no class without its rows, nothing marked, the failure
// returned for the window to show.
TEST_F(ClassToolbarTest, ACopyWhoseChildRowsCannotFollowLeavesNothingBehind)
{
    AddClass(t, 1, QStringLiteral("03"), QStringLiteral("A"));
    struct Case {
        const char* table;
        // Chooses between the two ways a child table can fail, because reading the source rows and
        // storing the new ones are separate steps.
        bool read;  // the list cannot be read (the table is gone), else a row cannot be stored
    };
    // Each child table fails once on insert, so the rollback is tested wherever the copy stops.
    // Satz83 is also tried as a missing table.
    const Case cases[] = {{"Satz82", false}, {"Satz83", false}, {"Satz87", false}, {"Satz83", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.table << (c.read ? " read" : " insert"));
        const QString table = QString::fromLatin1(c.table);
        // Renaming the table makes the read fail without losing its rows, so it can be put back
        // for the checks and the next case.
        if (c.read)
            t.survey(u"ALTER TABLE " + table + u" RENAME TO " + table + u"_weg");
        else
            testing_support::FailWritesTo(t.app.paths.SurveyDbPath, table, QStringLiteral("INSERT"));
        // The same key works in each round only because the failed copy before it left no class
        // 04B behind.
        t.ui.queueText(QStringLiteral("4b"));
        const auto copied = CopyClass(t.app, sourceOf(1), false);
        EXPECT_FALSE(copied.ok());
        // The fault has to be lifted before the counts, which read the renamed table too, and
        // before the next case.
        if (c.read)
            t.survey(u"ALTER TABLE " + table + u"_weg RENAME TO " + table);
        else
            testing_support::LetWritesSucceed(t.app.paths.SurveyDbPath);
        EXPECT_EQ(classes(), 1);
        // The single row in each table is the source's own; a second one would be a leftover of
        // the copy.
        for (const char* child : {"Satz82", "Satz83", "Satz87"})
            EXPECT_EQ(t.surveyValue(u"SELECT COUNT(*) FROM " + QString::fromLatin1(child)).toInt(), 1) << child;
        // Still True, read as -1: a copy that was undone must not make the check due again.
        EXPECT_EQ(t.app.db.AdminDb->scalar(QStringLiteral("SELECT KLD323 FROM PLTabelle")).valueOr({}).toInt(), -1);
    }
}

TEST_F(ClassToolbarTest, ACancelledOrEmptyCopyWritesNothing)
{
    AddClass(t, 1, QStringLiteral("03"), QStringLiteral("A"));
    struct Case {
        bool cancel;
        const char* answer;
    };
    // An answer of blanks only is treated like pressing Cancel, with the same message and title.
    for (const Case& c : {Case{true, ""}, Case{false, "   "}}) {
        t.ui.messages.clear();
        if (c.cancel)
            t.ui.queueTextCancel();
        else
            t.ui.queueText(QString::fromLatin1(c.answer));
        const auto copied = CopyClass(t.app, sourceOf(1), false);
        // Cancelling is not an error: the result is ok but holds no new class id.
        ASSERT_TRUE(copied.ok());
        EXPECT_FALSE(copied.value().has_value());
        ASSERT_EQ(t.ui.messages.size(), 1);
        EXPECT_EQ(t.ui.lastMessage().text, QStringLiteral("Kopieren abgebrochen"));
        EXPECT_EQ(t.ui.lastMessage().title, QStringLiteral("Kopieren"));
    }
    EXPECT_EQ(classes(), 1);
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT COUNT(*) FROM Satz82")).toInt(), 1);
    // Nothing marked either.
    EXPECT_EQ(t.app.db.AdminDb->scalar(QStringLiteral("SELECT KLD323 FROM PLTabelle")).valueOr({}).toInt(), -1);

    t.ui.messages.clear();
    // An empty source gets a message and returns without an id, and no key is asked for.
    const auto none = CopyClass(t.app, {}, true);
    ASSERT_TRUE(none.ok());
    EXPECT_FALSE(none.value().has_value());
    EXPECT_EQ(t.ui.lastMessage().text, QStringLiteral("Keine Klassendaten vorhanden"));
    EXPECT_EQ(t.ui.lastMessage().title, QStringLiteral("Achtung"));
    // The two boxes are those of the loop above, as the recorded questions were not cleared. A
    // third would mean the copy had asked for a key.
    EXPECT_TRUE(t.ui.textQuestions.size() == 2);
}

TEST_F(ClassToolbarTest, AQuoteInTheCopyAnswerIsStoredAsTyped)
{
    AddClass(t, 1, QStringLiteral("03"), QStringLiteral("A"));
    // Put directly into a statement, the apostrophe would end the text literal and the two dashes
    // would start an SQL comment. As a bound value the answer is stored like other text.
    t.ui.queueText(QStringLiteral("5a'--"));
    const auto copied = CopyClass(t.app, sourceOf(1), false);
    ASSERT_TRUE(copied.ok()) << copied.error().description.toStdString();
    ASSERT_TRUE(copied.value().has_value());
    EXPECT_EQ(classes(), 2);
    // Grade and parallel read together give 05A', so the parallel is stored with the apostrophe as
    // its second character.
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT K81JG & K81P FROM Satz81 WHERE K81SatzID = ?"), {*copied.value()})
                  .toString(),
              QStringLiteral("05A'"));
    // Asking again for that key finds it: the lookup binds it as well.
    EXPECT_TRUE(ClassKeyUsed(t.app, QStringLiteral("05A'"), {}));
}

TEST_F(ClassToolbarTest, DeletingClassesTakesTheirFindingsAndChildRowsAndTheLastOneTheImportLog)
{
    AddClass(t, 1, QStringLiteral("03"), QStringLiteral("A"));
    AddClass(t, 2, QStringLiteral("04"), QStringLiteral("A"));
    // One finding per class, told apart only by the key in ID, which is why the deletion below is
    // given keys as well as ids.
    t.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol, ART) VALUES ('100001', 8, '03A', 'X', '1')"));
    t.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol, ART) VALUES ('100001', 8, '04A', 'X', '1')"));
    // Two log entries of different kinds: only the KLD one may go with the last class, and LID
    // must stay.
    t.survey(QStringLiteral("INSERT INTO Satz20 (zSNR, I20Beleg) VALUES ('100001', 'KLD')"));
    t.survey(QStringLiteral("INSERT INTO Satz20 (zSNR, I20Beleg) VALUES ('100001', 'LID')"));

    // The dependants are removed by class id and key while the class row still exists; the row
    // itself is deleted by the next statement, outside this function.
    ASSERT_TRUE(DeleteClassDependants(t.app, {1}, {QStringLiteral("03A")}).ok());
    t.survey(QStringLiteral("DELETE FROM Satz81 WHERE K81SatzID = 1"));
    ASSERT_TRUE(AfterClassesDeleted(t.app).ok());
    // Each table keeps exactly one row, that of class 2, so the deletion neither missed a table
    // nor reached the other class.
    for (const char* table : {"Satz82", "Satz83", "Satz87", "Satz94", "Satz95", "Satz98"})
        EXPECT_EQ(t.surveyCount(QString::fromLatin1(table), QStringLiteral("100001")), 1) << table;
    EXPECT_EQ(t.adminCount(QStringLiteral("SELECT * FROM PlausiTabelle")), 1);
    // One class is left, so the follow-up step does not touch the log yet.
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz20"), QStringLiteral("100001")), 2);
    EXPECT_EQ(t.app.db.AdminDb->scalar(QStringLiteral("SELECT PlDatum FROM GesamtPrüfung WHERE zSNR = '100001'"))
                  .valueOr({})
                  .toString(),
              QStringLiteral("11.11.1981"));

    ASSERT_TRUE(DeleteClassDependants(t.app, {2}, {QStringLiteral("04A")}).ok());
    t.survey(QStringLiteral("DELETE FROM Satz81 WHERE K81SatzID = 2"));
    // No class of the school remains now, and this call is what removes the KLD entry.
    ASSERT_TRUE(AfterClassesDeleted(t.app).ok());
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT I20Beleg FROM Satz20 WHERE zSNR = '100001'")).toString(),
              QStringLiteral("LID"));
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz20"), QStringLiteral("100001")), 1);
}

TEST_F(ClassToolbarTest, TheDeleteQuestionNamesOneClassOrTheSelection)
{
    // The question is built from the number alone, so no classes are seeded, and it is returned
    // for checking instead of being shown.
    const auto one = DeleteClassesQuestion(t.app, 1);
    EXPECT_EQ(one.title, QStringLiteral("Klassendaten löschen"));
    EXPECT_EQ(one.buttons, platform::ui::Buttons::YesNo);
    EXPECT_TRUE(one.text.startsWith(u"Wollen Sie den kompletten Klassensatz löschen?\r\n\r\nBitte beachten Sie"));
    // Above one the text changes to the selection wording and names the count. Only the beginning
    // of the text is compared here.
    const auto three = DeleteClassesQuestion(t.app, 3);
    EXPECT_TRUE(three.text.startsWith(
        u"Achtung!\r\nEs sind 3 Datensätze selektiert.\r\n\r\nWollen Sie die selektierten Datenzeilen löschen?"));
}

}  // namespace

/*
 * Pins down what the teacher grid and its detail grids accept, ask and write, by calling the rule
 * functions directly against an installed school. The cell tests pass in a typed text and read
 * back that text, the rejection flag in the app's forms and the message recorded by the test ui.
 * The row tests prepare database tables, call one function and read the tables again. Both start
 * from school form "G " and one teacher with id 1 and code AB; tests that need another form or
 * more rows set them up before the call.
 */
#include "surveys/lid/TeacherGridRules.h"
#include "surveys/lid/TeacherToolbar.h"

#include "TeacherFixture.h"
#include "platform/db/Database.h"
#include "support/DatabaseFaults.h"

#include <gtest/gtest.h>

using namespace surveys::lid;
using lid_testing::AddChild;
using lid_testing::AddTeacher;
using lid_testing::SetSchoolKind;
using lid_testing::kSchool;
using testing_support::InstalledSchool;

namespace {

class TeacherGridRulesTest : public ::testing::Test {
protected:
    TeacherGridRulesTest() : refusals(t.app)
    {
        SetSchoolKind(t.app, kSchool, QStringLiteral("G "));
        AddTeacher(t, kSchool, 1, QStringLiteral("AB"));
    }

    // Declared before refusals, because members are built in this order and refusals takes t.app
    // in its initialiser.
    InstalledSchool t;
    surveys::common::EntryRefusals refusals;
};

TEST_F(TeacherGridRulesTest, TeacherCellsAreRefusedWithTheirMessages)
{
    // The tail shared by four of the messages. The one for L61NAT has extra blanks around its line
    // breaks, so its row spells it out in full.
    const QString list = QStringLiteral("\r\nBitte wählen Sie den korrekten Schlüssel aus \r\nder Auswahlbox.");
    struct Case {
        const char* column;
        const char* typed;
        bool accepted;
        const char* stored;      // what goes into the cell when accepted
        QString message;         // when refused
        const char* title;
    };
    // The rows probe the limits: day 0 and 32 are refused and 5 is stored as 05; month 13 is
    // refused and 1 becomes 01; the year 99 is refused because four digits are wanted. Day and
    // L61MW may be left empty. AB is refused because the fixture's teacher already has it.
    const Case cases[] = {
        {"L61LEHK", "CD", true, "CD", {}, ""},
        {"L61LEHK", "1CD", false, "", QStringLiteral("Lehrerkürzel falsch"), "Fehler"},
        {"L61LEHK", "AB", false, "",
         QStringLiteral("Lehrerkurzname AB schon vorhanden\r\nBitte neu eingeben oder mit der Taste 'ESC' abbrechen."),
         "Fehler"},
        {"L61TT", "5", true, "05", {}, ""},
        {"L61TT", "", true, "", {}, ""},
        {"L61TT", "0", false, "", QStringLiteral("Bitte Tag prüfen (min. 1, max. 31)"), "Fehler"},
        {"L61TT", "32", false, "", QStringLiteral("Bitte Tag prüfen (min. 1, max. 31)"), "Fehler"},
        {"L61MM", "1", true, "01", {}, ""},
        {"L61MM", "13", false, "", QStringLiteral("Bitte Monat prüfen (min. 1, max. 12)"), "Fehler"},
        {"L61JJ", "99", false, "", QStringLiteral("Bitte eine vierstellige Jahreszahl eingeben"), "Fehler"},
        {"L61JJ", "1970", true, "1970", {}, ""},
        {"L61MW", "4", true, "4", {}, ""},
        {"L61MW", "", true, "", {}, ""},
        {"L61MW", "9", false, "", u"Falsches Geschlecht." + list, "Eingabefehler"},
        {"L61NAT", "121", true, "121", {}, ""},
        {"L61NAT", "999", false, "",
         QStringLiteral("Falsche Staatsangehörigkeit.\r\n Bitte wählen Sie den korrekten Schlüssel aus \r\n der Auswahlbox."),
         "Eingabefehler"},
        {"L61RV", "Q", false, "", u"Falsches Rechtsverhältnis." + list, "Eingabefehler"},
        {"L61BA", "Q", false, "", u"Falsche Beschäftigungsart." + list, "Eingabefehler"},
        {"L61BA", "T", true, "T", {}, ""},
        {"L61AND", "7", false, "", u"Falscher Einsatzstatus." + list, "Eingabefehler"},
        {"L61LNAM", "irgendwas", true, "irgendwas", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.typed);
        t.ui.messages.clear();
        // Set to the opposite of the expected outcome, so the validator has to write the flag both
        // ways; one that only ever raised it would fail on the accepted rows.
        t.app.forms.GridInputRejected = !c.accepted;
        QString text = QString::fromLatin1(c.typed);
        EXPECT_EQ(ValidateTeacherCell(t.app, refusals, QString::fromLatin1(c.column), text), c.accepted);
        EXPECT_EQ(t.app.forms.GridInputRejected, !c.accepted);
        // The text is compared for accepted rows alone; what a refusal leaves in the cell is not
        // pinned here.
        if (c.accepted) {
            EXPECT_TRUE(t.ui.messages.isEmpty());
            EXPECT_EQ(text, QString::fromLatin1(c.stored));
        } else {
            // Exactly one message, so a second box for the same cell would fail too. The assertion
            // ends the test, since lastMessage() might otherwise have nothing to return.
            ASSERT_EQ(t.ui.messages.size(), 1);
            EXPECT_EQ(t.ui.lastMessage().text, c.message);
            EXPECT_EQ(t.ui.lastMessage().title, QString::fromLatin1(c.title));
            EXPECT_EQ(t.ui.lastMessage().icon, platform::ui::Icon::Critical);
        }
    }
}

TEST_F(TeacherGridRulesTest, ANewTeacherRowNeedsAFreeCode)
{
    EXPECT_FALSE(AcceptNewTeacherRow(t.app, QString()));
    EXPECT_EQ(t.ui.lastMessage().text, u"Bitte zuerst einen Lehrerkurznamen eingeben");
    EXPECT_EQ(t.ui.lastMessage().title, u"Achtung");
    EXPECT_FALSE(AcceptNewTeacherRow(t.app, QStringLiteral("ab")));  // the database ignores case
    EXPECT_TRUE(t.ui.lastMessage().text.startsWith(u"Lehrerkurzname ab schon vorhanden"));
    EXPECT_TRUE(AcceptNewTeacherRow(t.app, QStringLiteral("CD")));
    EXPECT_TRUE(AcceptNewTeacherRow(t.app, QStringLiteral("A'B")));  // no quote breaks the look-up
}

TEST_F(TeacherGridRulesTest, DetailCellsFollowTheirTables)
{
    const QString list = QStringLiteral("\r\nBitte wählen Sie den korrekten Schlüssel aus \r\nder Auswahlbox.");
    // The field after is the cell text once the call returns, for refused rows too: a refused
    // L65ES turns into 0, while a refused 7 in L63FRQ stays as typed.
    struct Case {
        const char* form;
        int table;
        const char* column;
        const char* typed;
        bool accepted;
        const char* after;
        QString message;
    };
    // Reason codes are bound to their table: 170 passes in L66VG but not in L65EG. An empty L63FRQ
    // passes, whereas an empty L62LA is refused. Hours use a decimal comma, and 0, abc and an
    // empty text all lead to the same message.
    const Case cases[] = {
        {"G ", 62, "L62LA", "01", true, "01", {}},
        {"G ", 62, "L62LA", "", false, "", u"Falsches Lehramt." + list},
        {"G ", 63, "L63FR", "01", true, "01", {}},
        {"G ", 63, "L63FRQ", "", true, "", {}},
        {"G ", 63, "L63FRQ", "2", true, "2", {}},
        {"G ", 63, "L63FRQ", "7", false, "7", u"Falsche Qualifikation." + list},
        {"G ", 64, "L64LB", "M", true, "M", {}},
        {"G ", 64, "L64LB", "Q", false, "Q", u"Falsches Aus-/Fortbildungsfach." + list},
        {"G ", 65, "L65ES", "0,5", true, "0,5", {}},
        {"G ", 65, "L65ES", "", false, "0", QStringLiteral("Bitte nur numerische Werte > 0 eingeben")},
        {"G ", 65, "L65ES", "abc", false, "0", QStringLiteral("Bitte nur numerische Werte > 0 eingeben")},
        {"G ", 65, "L65ES", "0", false, "0", QStringLiteral("Bitte nur numerische Werte > 0 eingeben")},
        {"G ", 65, "L65EG", "510", true, "510", {}},
        {"G ", 65, "L65EG", "170", false, "170", u"Falscher Grund." + list},  // a reason of extra hours
        {"G ", 66, "L66VG", "170", true, "170", {}},
        {"G ", 67, "L67WG", "370", true, "370", {}},
        {"XY", 67, "L67WG", "370", false, "370", u"Falscher Grund." + list},  // another school form
        {"FW", 68, "L68STUFE", "2", true, "2", {}},
        {"FW", 68, "L68STUFE", "9", false, "9", u"Falsche Bildungsstufe." + list},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.table) + " " + c.column + " " + c.typed);
        // Set for each row, because the form decides the outcome: 370 in L67WG passes at "G " and
        // is refused at XY.
        SetSchoolKind(t.app, kSchool, QString::fromLatin1(c.form));
        t.ui.messages.clear();
        QString text = QString::fromLatin1(c.typed);
        EXPECT_EQ(ValidateChildCell(t.app, refusals, c.table, QString::fromLatin1(c.column), text), c.accepted);
        EXPECT_EQ(text, QString::fromLatin1(c.after));
        // Nothing resets the flag between rows, so an accepted row after a refused one, such as
        // L63FR 01 after the empty L62LA, shows that acceptance clears it.
        EXPECT_EQ(t.app.forms.GridInputRejected, !c.accepted);
        if (!c.accepted) {
            ASSERT_EQ(t.ui.messages.size(), 1);
            EXPECT_EQ(t.ui.lastMessage().text, c.message);
            EXPECT_EQ(t.ui.lastMessage().title, u"Eingabefehler");
        }
    }
}

TEST_F(TeacherGridRulesTest, SubjectAreasOutsideVocationalCollegesAreTheFlaggedOnes)
{
    // The same key 77 is tried at two schools: refused at form "G " and accepted at BK.
    t.keyTables(QStringLiteral("INSERT INTO Fachrichtung (Fachrichtung, Bereich, Flag_SF, Klartext) VALUES ('77', 1, '1', 'x')"));
    QString text = QStringLiteral("77");
    EXPECT_FALSE(ValidateChildCell(t.app, refusals, 63, QStringLiteral("L63FR"), text));
    SetSchoolKind(t.app, QStringLiteral("100005"), QStringLiteral("BK"));
    EXPECT_TRUE(ValidateChildCell(t.app, refusals, 63, QStringLiteral("L63FR"), text));
}

TEST_F(TeacherGridRulesTest, KeysAreFilteredByColumn)
{
    struct Case {
        int table;  // 61 the teacher grid
        const char* column;
        QString typed;
        bool pass;
        QString text;
        bool beep;
    };
    // An apostrophe typed into the code column becomes U+00B4, so a code entered key by key holds
    // no single quote.
    const QString acute = QString(QChar(0x00B4));
    // Refusals come in two kinds: a letter in a number column is dropped with a beep, a minus sign
    // in an hours column silently. L61LEHK, L61BA and L68STUFE turn letters into capitals, while
    // L61LNAM leaves them alone. L65EG refuses an x that L66VG lets through. Control characters
    // such as \b and \t pass in number columns, since the user could otherwise not delete or move
    // on.
    const Case cases[] = {
        {61, "L61TT", QStringLiteral("7"), true, QStringLiteral("7"), false},
        {61, "L61MM", QStringLiteral("a"), false, {}, true},
        {61, "L61JJ", QStringLiteral("\b"), true, QStringLiteral("\b"), false},
        {61, "L61LEHK", QStringLiteral("a"), true, QStringLiteral("A"), false},
        {61, "L61LEHK", QStringLiteral("'"), true, acute, false},
        {61, "L61BA", QStringLiteral("t"), true, QStringLiteral("T"), false},
        {61, "L61LNAM", QStringLiteral("a"), true, QStringLiteral("a"), false},
        {61, "L61PS", QStringLiteral("-"), false, {}, false},
        {61, "L61PS", QStringLiteral(","), true, QStringLiteral(","), false},
        {65, "L65ES", QStringLiteral(","), true, QStringLiteral(","), false},
        {65, "L65ES", QStringLiteral("-"), false, {}, false},
        {65, "L65EG", QStringLiteral("x"), false, {}, true},
        {66, "L66VSTD", QStringLiteral("-"), false, {}, false},
        {66, "L66VG", QStringLiteral("x"), true, QStringLiteral("x"), false},
        {67, "L67WG", QStringLiteral("5"), true, QStringLiteral("5"), false},
        {68, "L68ESTD", QStringLiteral("a"), false, {}, true},
        {68, "L68STUFE", QStringLiteral("s"), true, QStringLiteral("S"), false},
        {62, "L62LA", QStringLiteral("x"), true, QStringLiteral("x"), false},
        // Tab moves on from a cell whose keys are filtered.
        {61, "L61TT", QStringLiteral("\t"), true, QStringLiteral("\t"), false},
        {61, "L61JJ", QStringLiteral("\x19"), true, QStringLiteral("\x19"), false},
        {65, "L65ES", QStringLiteral("\t"), true, QStringLiteral("\t"), false},
        {68, "L68ESTD", QStringLiteral("\t"), true, QStringLiteral("\t"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.typed.toStdString());
        const KeyVerdict v = c.table == 61 ? FilterTeacherKey(QString::fromLatin1(c.column), c.typed)
                                           : FilterChildKey(c.table, QString::fromLatin1(c.column), c.typed);
        EXPECT_EQ(v.pass, c.pass);
        // The text of a dropped key has no use and is left unchecked; the beep is compared either
        // way.
        if (c.pass) {
            EXPECT_EQ(v.text, c.text);
        }
        EXPECT_EQ(v.beep, c.beep);
    }
}

// The rows are found by the teacher's id, not by the old code, which the rows of two teachers
// share here.
TEST_F(TeacherGridRulesTest, ARenamedCodeReachesTheDetailRowsAndStagesOnlyAtWaldorfSchools)
{
    for (int table = 62; table <= 68; ++table)
        AddChild(t, table, kSchool, 1, QStringLiteral("AB"), {});
    AddChild(t, 65, kSchool, 2, QStringLiteral("AB"), {});  // another teacher's row
    ASSERT_TRUE(CopyTeacherCodeToChildRows(t.app, 1, QStringLiteral("XY")).ok());
    // Satz65 holds two rows by now, so a count of 1 there also shows that the row of teacher 2 was
    // left alone.
    for (int table = 62; table <= 67; ++table) {
        const QString n = QString::number(table);
        EXPECT_EQ(t.surveyValue(u"SELECT Count(*) FROM Satz" + n + u" WHERE L" + n + u"LEHK = 'XY'").toInt(), 1) << table;
    }
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT L68LEHK FROM Satz68")).toString(), u"AB");
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT L65LEHK FROM Satz65 WHERE L65Satz61ID = 2")).toString(), u"AB");

    // At FW the same call includes Satz68. Its row still says AB while the others say XY, and it
    // is renamed all the same.
    SetSchoolKind(t.app, kSchool, QStringLiteral("FW"));
    ASSERT_TRUE(CopyTeacherCodeToChildRows(t.app, 1, QStringLiteral("ZZ")).ok());
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT L68LEHK FROM Satz68")).toString(), u"ZZ");
}

TEST_F(TeacherGridRulesTest, TheDeletionQuestionsCountTheSelectedRows)
{
    const auto one = DeleteTeachersQuestion(t.app, 1);
    EXPECT_EQ(one.text, u"Wollen Sie den kompletten Lehrersatz löschen?");
    EXPECT_EQ(one.title, u"LID-Daten löschen");
    EXPECT_EQ(one.buttons, platform::ui::Buttons::YesNo);
    EXPECT_EQ(DeleteTeachersQuestion(t.app, 3).text,
              u"Achtung!\r\nEs sind 3 Datensätze selektiert.\r\n\r\nAlle selektierten Datenzeilen löschen?");
    EXPECT_EQ(DeleteChildRowsQuestion(t.app, 63, 1).title, u"Fachrichtungsdaten löschen");
    EXPECT_EQ(DeleteChildRowsQuestion(t.app, 63, 2).title, u"Facgrichtungsdaten löschen");
    EXPECT_EQ(DeleteChildRowsQuestion(t.app, 65, 1).title, u"Daten für nichtunterr. Tätigkeiten löschen");
    EXPECT_EQ(DeleteChildRowsQuestion(t.app, 68, 1).text, u"Datensatz löschen?");

    // Three findings under Beleg 6: two for this school and one for another school with the same
    // code AB.
    t.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Beleg, Id) VALUES (?, 6, 'AB')"), {kSchool});
    t.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Beleg, Id) VALUES (?, 6, 'CD')"), {kSchool});
    t.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Beleg, Id) VALUES ('100002', 6, 'AB')"));
    ASSERT_TRUE(RemoveTeacherFindings(t.app, {QStringLiteral("AB"), QStringLiteral("CD")}).ok());
    // The one left is the other school's AB, so the removal is limited to the current school as
    // well as to the given codes.
    EXPECT_EQ(t.adminCount(QStringLiteral("SELECT * FROM PlausiTabelle WHERE Beleg = 6")), 1);
}

TEST_F(TeacherGridRulesTest, TheLastTeachersDeletionClearsTheImportLog)
{
    t.survey(QStringLiteral("INSERT INTO Satz20 (zSNR, I20BELEG) VALUES (?, 'LID')"), {kSchool});
    // The fixture's teacher still exists, so this call succeeds without removing the log entry.
    ASSERT_TRUE(ForgetTeacherImportWhenEmpty(t.app).ok());
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT Count(*) FROM Satz20")).toInt(), 1);
    t.survey(QStringLiteral("DELETE FROM Satz61"));
    ASSERT_TRUE(ForgetTeacherImportWhenEmpty(t.app).ok());
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT Count(*) FROM Satz20")).toInt(), 0);
}

TEST_F(TeacherGridRulesTest, ACopyCarriesTheHoursAndLeavesTheDeploymentStatus)
{
    // Chosen so that both outcomes show: the hours and L61SERN have to arrive in the copy, while
    // L61AND has to end as null and HFehler as 0, although the source has 1 and 2.
    t.survey(QStringLiteral("UPDATE Satz61 SET L61PS = 25, L61EUNT = 23, L61EUVD = 20, L61AND = '1', HFehler = 2, "
                            "L61SERN = '1234X' WHERE L61SatzID = 1"));
    // Raises the highest id to 9 through another school's teacher, so the copy's id 10 shows that
    // ids run across schools.
    AddTeacher(t, QStringLiteral("100002"), 9, QStringLiteral("QQ"));
    TeacherCopySource source;
    for (const char* f : {"L61SatzID", "zSNR", "L61LEHK", "L61PS", "L61EUNT", "L61EUVD", "L61AND", "L61SERN", "HFehler"})
        source.values.insert(QString::fromLatin1(f),
                             t.surveyValue(u"SELECT " + QString::fromLatin1(f) + u" FROM Satz61 WHERE L61SatzID = 1"));
    // Queued before the call, because the copy asks for the code while it runs. The lower-case
    // answer is stored as CD.
    t.ui.queueText(QStringLiteral("cd"));
    const auto copied = CopyTeacher(t.app, source, false);
    ASSERT_TRUE(copied.ok());
    // The result has two layers: ok() tells whether the work succeeded, the optional whether a
    // copy was made at all.
    ASSERT_TRUE(copied.value().has_value());
    EXPECT_EQ(*copied.value(), 10);
    EXPECT_EQ(t.ui.textQuestions.first().prompt, u"Bitte neuen Lehrerkurznamen eingeben");
    auto v = [&](const char* f) { return t.surveyValue(u"SELECT " + QString::fromLatin1(f) + u" FROM Satz61 WHERE L61SatzID = 10"); };
    EXPECT_EQ(v("L61LEHK").toString(), u"CD");
    EXPECT_EQ(v("L61EUNT").toDouble(), 23.0);
    EXPECT_EQ(v("L61EUVD").toDouble(), 20.0);
    EXPECT_EQ(v("L61SERN").toString(), u"1234X");
    EXPECT_TRUE(v("L61AND").isNull());
    EXPECT_EQ(v("HFehler").toInt(), 0);
    // No detail rows: only the teacher row.
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT Count(*) FROM Satz65")).toInt(), 0);

    // An empty list has nothing to copy.
    t.ui.messages.clear();
    // An empty list is no failure: the result still holds a value, which is an empty optional, and
    // the user gets a message.
    EXPECT_FALSE(CopyTeacher(t.app, source, true).value().has_value());
    EXPECT_EQ(t.ui.lastMessage().text, u"Keine Lehrerdaten vorhanden");
}

TEST_F(TeacherGridRulesTest, AFailedCopyLeavesNothingBehind)
{
    // Without a detail row there would be no insert into Satz65 to fail, and the copy would go
    // through.
    AddChild(t, 65, kSchool, 1, QStringLiteral("AB"), {{QStringLiteral("L65ES"), 1.0}, {QStringLiteral("L65EG"), QStringLiteral("510")}});
    // The detail table refuses every new row.
    testing_support::FailWritesTo(t.app.paths.SurveyDbPath, QStringLiteral("Satz65"), QStringLiteral("INSERT"));
    TeacherCopySource source;
    source.values.insert(QStringLiteral("L61SatzID"), 1);
    source.values.insert(QStringLiteral("zSNR"), kSchool);
    t.ui.queueText(QStringLiteral("CD"));
    const auto copied = CopyTeacher(t.app, source, false);
    EXPECT_FALSE(copied.ok());
    // Still the fixture's AB alone: a failure in the detail table must not leave a new teacher row
    // without its details.
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz61"), kSchool), 1);
}

}  // namespace

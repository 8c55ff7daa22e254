/*
 * Follows the program from the start level to the school data, on to the main survey and back, and
 * checks menus, windows and message boxes at each step. StartSurveyApplication leads to
 * frmSchuldaten, EnterMainSurvey to frmGesamtDaten, and the two Close functions lead back. On the
 * way the tests cover what can hold a step up or add to it: a running evaluation program,
 * unanswered questions, pending master data, a closing school. The starting of the evaluation
 * program is tested last. Outside services are replaced by lambdas that count their calls.
 */
#include "ShellFixture.h"

#include "core/database/DatabaseConnections.h"
#include "platform/db/Database.h"
#include "shell/MainWindowRules.h"
#include "shell/MenuLevels.h"
#include "shell/StartLevel.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using platform::ui::Answer;
using shell_testing::ShellFixture;

namespace {

// The school's row of Satz01 with its four answers, the closing date in the
// school directory and the directory's attached school forms.
void CreateSchoolTables(ShellFixture& f)
{
    using namespace platform::db;
    ASSERT_TRUE(f.t.app.db.SurveyDb
                    ->createTable(TableDef{u"Satz01"_s,
                                           {FieldDef{u"zSNR"_s, FieldType::Text, 6},
                                            FieldDef{u"B01INTKON"_s, FieldType::Text, 1},
                                            FieldDef{u"B01Bilingual"_s, FieldType::Text, 1},
                                            FieldDef{u"B01Betreuung"_s, FieldType::Text, 1},
                                            FieldDef{u"B01KONKOP"_s, FieldType::Text, 1}},
                                           {}})
                    .ok());
    // DBS itself comes from the constructor of ShellFixture, so this can only add the missing
    // column.
    ASSERT_TRUE(
        f.t.app.db.SchoolDirectoryDb->addField(u"DBS"_s, FieldDef{u"SchBetrSchlDatum"_s, FieldType::Text, 8}).ok());
    ASSERT_TRUE(f.t.app.db.SchoolDirectoryDb
                    ->createTable(TableDef{u"WeitereSF"_s,
                                           {FieldDef{u"SNR"_s, FieldType::Text, 6},
                                            FieldDef{u"SGL"_s, FieldType::Text, 3},
                                            FieldDef{u"FSP"_s, FieldType::Text, 2}},
                                           {}})
                    .ok());
}

// The fixture is a base class, so its constructor has opened the databases and loaded the start
// level before SetUp runs, and its check for unknown menu names runs after each test.
class StartLevelTest : public ::testing::Test, public ShellFixture {
protected:
    void SetUp() override
    {
        CreateSchoolTables(*this);
        // Stands in for the reconciliation and counts how often a change of level calls for it.
        ctx.services.AbgleichSatz04WeitereSF = [this] { ++reconciled; };
    }

    // The school with its answers (Null for a missing one).
    void school(const QString& form, const QVariantList& answers = {u"1"_s, u"0"_s, u"1"_s, u"0"_s})
    {
        // Must come first: it sets the school number that the Satz01 row is stored under.
        setSchool(form);
        ASSERT_TRUE(t.app.db.SurveyDb
                        ->execute(u"INSERT INTO Satz01 (zSNR, B01INTKON, B01Bilingual, B01Betreuung, B01KONKOP) "
                                  u"VALUES (?, ?, ?, ?, ?)"_s,
                                  QVariantList{t.app.school.CurrentSchoolNumber} + answers)
                        .ok());
    }

    // Every item's state, for "nothing changed".
    QString menuState() const
    {
        // Takes in visibility, enabling, tick and caption of each item, so comparing two of these
        // strings finds a change in any of them.
        QStringList state;
        for (const QString& name : menu.names())
            state << name + u'=' + QString::number(menu.IsVisible(name)) + QString::number(menu.IsEnabled(name))
                         + QString::number(menu.IsChecked(name)) + menu.Caption(name);
        return state.join(u';');
    }

    // The failed assertion in here leaves only this helper, not the test that called it.
    void atSchoolDataLevel()
    {
        shell::StartSurveyApplication(ctx);
        ASSERT_TRUE(windows.IsFormLoaded(u"frmSchuldaten"_s));
    }

    int reconciled = 0;
};

// The list is numbered by the questions that apply, not by fixed places. For "G " the cooperation
// is number 4; for GY the care question drops out and the cooperation becomes number 3.
TEST(MissingAnswersTest, OnlyTheQuestionsOfTheSchoolFormAreAsked)
{
    struct Case {
        const char16_t* form;
        QStringList missing;
    };
    const QString contacts = u"pflegt Ihre Schule internationale Kontakte"_s;
    const QString bilingual = u"bilingualer Unterricht an Ihrer Schule"_s;
    const QString care = u"Betreuung im offenen Ganztag"_s;
    const QString cooperation = u"Konfessionelle Kooperation im Religionsunterricht"_s;
    const Case cases[] = {
        {u"G ", {contacts, bilingual, care, cooperation}},
        {u"PS", {contacts, bilingual, care, cooperation}},
        {u"GY", {contacts, bilingual, cooperation}},
        {u"FW", {contacts, care, cooperation}},
        {u"H ", {contacts, cooperation}},
        {u"WB", {contacts, cooperation}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.form).toStdString());
        // A new fixture for each form, because the tables can be created only once in a set of
        // databases.
        ShellFixture f;
        CreateSchoolTables(f);
        f.setSchool(QString::fromUtf16(c.form));
        // Null, blanks and nothing all count as no answer.
        ASSERT_TRUE(f.t.app.db.SurveyDb
                        ->execute(u"INSERT INTO Satz01 (zSNR, B01INTKON, B01Bilingual, B01Betreuung) VALUES (?, ' ', '', NULL)"_s,
                                  {f.t.app.school.CurrentSchoolNumber})
                        .ok());
        // No carries the caption "Schuldaten" and gives false, which means back to the school
        // data. Yes is "Fortfahren" and gives true.
        f.t.ui.queueAnswer(Answer::No);
        EXPECT_FALSE(shell::CheckMissingSchoolDataAnswers(f.ctx));
        ASSERT_EQ(f.t.ui.messages.size(), 1);
        QString list;
        for (int i = 0; i < c.missing.size(); ++i)
            list += u"\r\n" + QString::number(i + 1) + u") " + c.missing.at(i);
        const platform::ui::Message& m = f.t.ui.messages.first();
        EXPECT_EQ(m.text, u"Achtung,\r\nzu folgenden Sachverhalten haben Sie keine Angaben gemacht!\r\n" + list
                              + u"\r\n\r\nMöchten Sie trotzdem fortfahren?");
        EXPECT_EQ(m.title, u"Fehlende Angaben im Schuldatenbildschirm"_s);
        EXPECT_EQ(m.icon, platform::ui::Icon::None);
        EXPECT_EQ(m.buttons, platform::ui::Buttons::YesNo);
        // The box's own captions in place of Yes and No.
        EXPECT_EQ(m.customCaptions, (QStringList{u"Fortfahren"_s, u"Schuldaten"_s}));

        f.t.ui.queueAnswer(Answer::Yes);
        EXPECT_TRUE(shell::CheckMissingSchoolDataAnswers(f.ctx));
    }
}

// A "0" is an answer like any other: the default answers 1, 0, 1, 0 satisfy all four questions of
// a "G " school.
TEST_F(StartLevelTest, AnsweredOrClosingSchoolsAreNotAsked)
{
    school(u"G "_s);
    EXPECT_TRUE(shell::CheckMissingSchoolDataAnswers(ctx));
    EXPECT_TRUE(t.ui.messages.isEmpty());

    // With one answer taken away the question would be due, so its absence shows that the closing
    // flag alone suppresses it.
    ASSERT_TRUE(t.app.db.SurveyDb->execute(u"UPDATE Satz01 SET B01INTKON = Null"_s).ok());
    t.app.school.SchoolIsClosing = true;
    EXPECT_TRUE(shell::CheckMissingSchoolDataAnswers(ctx));
    EXPECT_TRUE(t.ui.messages.isEmpty());
}

TEST_F(StartLevelTest, AFailedLookUpCountsAsNoAnswer)
{
    setSchool(u"H "_s);  // no Satz01 row at all
    // Without the table the look-ups themselves fail, which is a different case from finding no
    // row.
    ASSERT_TRUE(t.app.db.SurveyDb->dropTable(u"Satz01"_s).ok());
    t.ui.queueAnswer(Answer::Yes);
    EXPECT_TRUE(shell::CheckMissingSchoolDataAnswers(ctx));
    // The look-ups report their failures; the question lists both answers.
    ASSERT_FALSE(t.ui.messages.isEmpty());
    EXPECT_TRUE(t.ui.messages.first().text.startsWith(u"Fehler bei DLookup: "));
    EXPECT_TRUE(t.ui.lastMessage().text.contains(u"1) pflegt Ihre Schule internationale Kontakte\r\n"
                                                 u"2) Konfessionelle Kooperation im Religionsunterricht"));
}

// Goes one level up and back and expects the start level to be restored in full: menus, the
// caption of mnoErhebung and the frmHinweise window, which the start had unloaded.
TEST_F(StartLevelTest, TheStartLevelLeadsToTheSchoolDataAndBack)
{
    school(u"GY"_s);
    t.app.DepartmentMode = true;
    // Run a second time because the fixture's constructor loaded the start level before
    // DepartmentMode was set.
    shell::OnMainWindowLoad(ctx);
    windows.ShowForm(u"frmHinweise"_s);

    shell::StartSurveyApplication(ctx);
    EXPECT_EQ(visibleMenus(), (QStringList{u"mnoDateiAD"_s, u"mnoErhebung"_s, u"mnoExtras"_s, u"mnoOptionen"_s,
                                           u"mnoHilfe"_s}));
    EXPECT_EQ(menu.Caption(u"mnoErhebung"_s), u"Erhebung"_s);
    EXPECT_EQ(windows.unloaded, QStringList{u"frmHinweise"_s});
    EXPECT_TRUE(windows.IsFormLoaded(u"frmSchuldaten"_s));

    // Leaving the school data calls the reconciliation once.
    shell::CloseSchoolDataLevel(ctx);
    EXPECT_EQ(reconciled, 1);
    EXPECT_EQ(visibleMenus(), (QStringList{u"mnoDateiSD"_s, u"mnoErhebung"_s, u"mnoFachabteilung"_s, u"mnoHilfe"_s}));
    EXPECT_EQ(menu.Caption(u"mnoErhebung"_s), u"Anwendung starten"_s);
    EXPECT_EQ(menu.visibleChildren(u"mnoErhebung"_s), (QStringList{u"mnuKVQPC"_s, u"telvan"_s}));
    EXPECT_FALSE(windows.IsFormLoaded(u"frmSchuldaten"_s));
    EXPECT_TRUE(windows.IsFormLoaded(u"frmHinweise"_s));
    EXPECT_TRUE(t.ui.messages.isEmpty());
}

// The refusal comes after mnoFachabteilung was hidden but before anything else was touched.
TEST_F(StartLevelTest, ARefusedStartHasOnlyHiddenTheDepartmentMenu)
{
    school(u"GY"_s);
    t.app.DepartmentMode = true;
    shell::OnMainWindowLoad(ctx);
    windows.ShowForm(u"frmHinweise"_s);
    const QString before = menuState();
    evaluation.running = true;

    shell::StartSurveyApplication(ctx);
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.lastMessage().title, u"Wiltrava Auswertung läuft!"_s);
    EXPECT_FALSE(menu.IsVisible(u"mnoFachabteilung"_s));
    // Shown again by the test, so that the comparison with the earlier state proves this menu to
    // be the only difference.
    menu.Show(u"mnoFachabteilung"_s);
    EXPECT_EQ(menuState(), before);
    EXPECT_TRUE(windows.IsFormLoaded(u"frmHinweise"_s));
    EXPECT_FALSE(windows.IsFormLoaded(u"frmSchuldaten"_s));
}

// The same command is run twice with different answers. It must change nothing on the first run
// and complete the change of level on the second.
TEST_F(StartLevelTest, TheMainSurveyIsEnteredOnceTheAnswersAreDealtWith)
{
    // The Null is the answer on bilingual teaching. The other questions for GY are answered, so
    // the box lists a single point.
    school(u"GY"_s, {u"1"_s, QVariant(), u"1"_s, u"0"_s});
    atSchoolDataLevel();
    const QString schoolDataLevel = menuState();

    // "Schuldaten": the school data window stays and every menu is unchanged.
    t.ui.queueAnswer(Answer::No);
    shell::EnterMainSurvey(ctx);
    EXPECT_EQ(menuState(), schoolDataLevel);
    EXPECT_TRUE(windows.IsFormLoaded(u"frmSchuldaten"_s));
    EXPECT_FALSE(windows.IsFormLoaded(u"frmGesamtDaten"_s));
    // The reconciliation belongs to the step that is really taken, so a refused entry must not
    // call it.
    EXPECT_EQ(reconciled, 0);
    // Each listed point is written as its number followed by ") ", so counting that text counts
    // the points.
    EXPECT_EQ(t.ui.lastMessage().text.count(u") "), 1);  // only the bilingual teaching

    // "Fortfahren": the survey level with the record-count overview.
    t.ui.queueAnswer(Answer::Yes);
    shell::EnterMainSurvey(ctx);
    EXPECT_EQ(reconciled, 1);
    EXPECT_EQ(t.app.LineBreak, u"\r\n"_s);
    EXPECT_EQ(visibleMenus(), (QStringList{u"mnoDateiGD"_s, u"mnoBelege"_s, u"mnoExtras"_s, u"mnoPruefen"_s,
                                           u"mnoHilfe"_s}));
    EXPECT_FALSE(windows.IsFormLoaded(u"frmSchuldaten"_s));
    EXPECT_TRUE(windows.IsFormLoaded(u"frmGesamtDaten"_s));
    // One box for each of the two attempts: entering the survey level adds no message of its own.
    EXPECT_EQ(t.ui.messages.size(), 2);
    // The code table of the origin school forms belongs to a school above
    // the primary level.
    EXPECT_TRUE(menu.IsVisible(u"mnuherkunftsf"_s));
}

// All answers are missing, so both the refusal and the question would be due. Only the refusal
// appears, which means the running program is tested first.
TEST_F(StartLevelTest, ARunningEvaluationProgramKeepsTheSchoolData)
{
    school(u"GY"_s, {QVariant(), QVariant(), QVariant(), QVariant()});
    atSchoolDataLevel();
    const QString before = menuState();
    // Set only now, since a running evaluation program would already have refused the step to the
    // school data.
    evaluation.running = true;
    shell::EnterMainSurvey(ctx);
    ASSERT_EQ(t.ui.messages.size(), 1);  // the refusal, no question
    EXPECT_EQ(t.ui.lastMessage().title, u"Wiltrava Auswertung läuft!"_s);
    EXPECT_EQ(menuState(), before);
    EXPECT_TRUE(windows.IsFormLoaded(u"frmSchuldaten"_s));
    EXPECT_EQ(reconciled, 0);
}

// The pending flag is shared by both levels: whichever is entered first reads the data and clears
// it, and later changes of level find nothing left to read.
TEST_F(StartLevelTest, PendingMasterDataAreReadOnce)
{
    school(u"GY"_s);
    int loads = 0;
    // Returns true for a successful read, as the real service would report it to the caller.
    ctx.services.LoadSchoolMasterData = [&] {
        ++loads;
        return true;
    };
    t.app.startup.MasterDataLoadPending = true;
    atSchoolDataLevel();
    EXPECT_EQ(loads, 1);
    EXPECT_FALSE(t.app.startup.MasterDataLoadPending);

    // Entering, leaving and entering again with the flag cleared must leave the count at 1.
    shell::EnterMainSurvey(ctx);
    shell::CloseSurveyLevel(ctx);
    shell::EnterMainSurvey(ctx);
    EXPECT_EQ(loads, 1);

    // The survey entered first reads them as well.
    t.app.startup.MasterDataLoadPending = true;
    // The flag was set while the survey level was open. The two entries that follow raise the
    // count by one only.
    shell::CloseSurveyLevel(ctx);
    shell::EnterMainSurvey(ctx);
    shell::CloseSurveyLevel(ctx);
    shell::EnterMainSurvey(ctx);
    EXPECT_EQ(loads, 2);
}

TEST_F(StartLevelTest, AClosingSchoolIsToldItsClosingDate)
{
    struct Case {
        const char16_t* stored;
        const char16_t* shown;
    };
    // The year is the date's own, also for a school closed in the next year.
    for (const Case c : {Case{u"20230731", u"31.07.2023"}, Case{u"20240131", u"31.01.2024"},
                         Case{u"", u"..2023"}}) {
        // The stored date is year, month, day without separators: 20240131 becomes 31.01.2024. Its
        // year 2024 is kept even though the survey period "2023 2024" begins with 2023.
        EXPECT_EQ(shell::ClosingSchoolNoticeText(QString::fromUtf16(c.stored), u"2023 2024"_s, u"\r\n"_s),
                  u"Ihre BR hat für Ihre Schule gemeldet, daß Sie bis zum " + QString::fromUtf16(c.shown)
                      + u"\r\naufgelöst wird. Es ist somit für Sie nicht mehr erforderlich,\r\n"
                        u"alle Belege in der Erhebung auszufüllen. Daher sind die nicht\r\n"
                        u"relevanten Belege in der Anwendung gesperrt.\r\n");
    }

    // All four answers are missing on purpose. For a school that is not closing this would bring
    // up the question.
    school(u"GY"_s, {QVariant(), QVariant(), QVariant(), QVariant()});
    ASSERT_TRUE(t.app.db.SchoolDirectoryDb
                    ->execute(u"UPDATE DBS SET SchBetrSchlDatum = '20240131' WHERE Schulnr = ?"_s,
                              {t.app.school.CurrentSchoolNumber})
                    .ok());
    // Set before the levels are entered, because it decides between the notice and the question.
    t.app.school.SchoolIsClosing = true;
    atSchoolDataLevel();
    shell::EnterMainSurvey(ctx);
    // No question about the answers, only the notice.
    ASSERT_EQ(t.ui.messages.size(), 1);
    const platform::ui::Message& m = t.ui.messages.first();
    EXPECT_TRUE(m.text.startsWith(u"Ihre BR hat für Ihre Schule gemeldet, daß Sie bis zum 31.01.2024\r\n"));
    EXPECT_EQ(m.title, u"Bitte beachten"_s);
    EXPECT_EQ(m.icon, platform::ui::Icon::Warning);
    EXPECT_TRUE(windows.IsFormLoaded(u"frmGesamtDaten"_s));
}

// Runs the entry three times on one school: with a blank focus, with a real one, and once more to
// show that the mark is not applied twice.
TEST_F(StartLevelTest, AWaldorfSchoolWithASupportFocusCountsAsSpecialNeedsKind)
{
    school(u"FW"_s);
    // The second place is a blank, and the mark goes there: "F " becomes "FS".
    t.app.school.SchoolKindCode = u"F "_s;
    ASSERT_TRUE(t.app.db.SchoolDirectoryDb
                    ->execute(u"INSERT INTO WeitereSF (SNR, SGL, FSP) VALUES (?, 'A', ' ')"_s,
                              {t.app.school.CurrentSchoolNumber})
                    .ok());
    atSchoolDataLevel();
    EXPECT_EQ(menu.Caption(u"mnuBelegAdressen"_s), u"Adressen und Vorjahresschüler"_s);
    shell::EnterMainSurvey(ctx);
    EXPECT_EQ(t.app.school.SchoolKindCode, u"F "_s);  // a blank focus is none

    // The row with the blank focus stays in the table, so one row with a real focus among several
    // is enough.
    ASSERT_TRUE(t.app.db.SchoolDirectoryDb
                    ->execute(u"INSERT INTO WeitereSF (SNR, SGL, FSP) VALUES (?, 'A', 'LE')"_s,
                              {t.app.school.CurrentSchoolNumber})
                    .ok());
    // The focus is looked up when the survey is entered, so the level has to be left and entered
    // again for the new row to count.
    shell::CloseSurveyLevel(ctx);
    shell::EnterMainSurvey(ctx);
    EXPECT_EQ(t.app.school.SchoolKindCode, u"FS"_s);
    shell::CloseSurveyLevel(ctx);
    shell::EnterMainSurvey(ctx);
    EXPECT_EQ(t.app.school.SchoolKindCode, u"FS"_s);  // marked once
}

// "V " and GY both get the general-school flag but differ here, so the school form itself has to
// be looked at and not only the flags.
TEST_F(StartLevelTest, TheOriginCodeTableFollowsTheSchoolForm)
{
    struct Case {
        const char16_t* form;
        bool shown;
    };
    for (const Case c : {Case{u"G ", false}, Case{u"V ", false}, Case{u"GY", true}, Case{u"S ", true},
                         Case{u"FW", true}, Case{u"BK", false}, Case{u"WB", false}}) {
        SCOPED_TRACE(QString::fromUtf16(c.form).toStdString());
        // The form is set directly, without setSchool, so this school has no row in the school
        // directory or in Satz01.
        shell_testing::SetSchoolForm(t.app.school, QString::fromUtf16(c.form));
        t.app.school.CurrentSchoolNumber = u"123456"_s;
        t.app.school.SchoolIsClosing = true;  // no questions
        shell::EnterMainSurvey(ctx);
        EXPECT_EQ(menu.IsVisible(u"mnuherkunftsf"_s), c.shown);
    }
}

// Three calls in turn: program file absent, present, and already running. Only the second may
// start anything.
TEST_F(StartLevelTest, TheEvaluationProgramStartsOnceForTheSchool)
{
    school(u"GY"_s);
    // Kept to see that a refused start leaves the very same database object in place instead of
    // closing and reopening it.
    platform::db::Database* before = t.app.db.SurveyDb.get();

    // Not there: said, nothing started, the databases stay as they are.
    shell::StartEvaluation(ctx);
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.lastMessage().text,
              u"Das Programm 'Wiltrava Auswertungen' ist nicht vorhanden.\r\nStellen Sie sicher, dass sich das "
              u"Programm telvan32.exe\r\n im Verzeichnis "
                  + t.app.paths.ProgramDir + u" befindet");
    EXPECT_EQ(t.ui.lastMessage().title, u"Wiltrava Auswertungen nicht vorhanden"_s);
    EXPECT_TRUE(t.startedPrograms.isEmpty());
    EXPECT_EQ(t.app.db.SurveyDb.get(), before);
    EXPECT_TRUE(t.app.db.SurveyDb->isOpen());

    // There: started with the command line less " /S", " /" and the school
    // number; the databases are open again.
    t.writeFile(u"telvan32"_s, "program");
    // The trailing " /S" is cut off and " /" with the number 123456 is added, which gives "XTS
    // /srv/share /123456". The path itself contains " /s" in small letters, so the cut must not
    // ignore case.
    t.app.setup.CommandLine = u"XTS  /srv/share /S"_s;
    shell::StartEvaluation(ctx);
    ASSERT_EQ(t.startedPrograms.size(), 1);
    EXPECT_EQ(t.startedPrograms.first().program, t.app.paths.ProgramDir + u"telvan32");
    // The whole command line travels as one argument with its double blank intact; it is not split
    // at the blanks.
    EXPECT_EQ(t.startedPrograms.first().arguments, QStringList{u"XTS  /srv/share /123456"_s});
    EXPECT_TRUE(t.app.db.SurveyDb->isOpen());
    EXPECT_TRUE(t.app.db.SchoolDirectoryDb->isOpen());
    // Still the one box from the first call, so a successful start says nothing.
    EXPECT_EQ(t.ui.messages.size(), 1);

    // Running: refused with its own message, whatever the level.
    evaluation.running = true;
    shell::StartEvaluation(ctx);
    // The program started before is the only one; the refusal adds a box but no second start.
    EXPECT_EQ(t.startedPrograms.size(), 1);
    EXPECT_EQ(t.ui.lastMessage().text, u"Die 'Dovizezaz Auswertungen' sind bereits gestartet!"_s);
    EXPECT_EQ(t.ui.lastMessage().title, QString());
}

}  // namespace

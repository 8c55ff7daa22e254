/*
 * Drives the school data window, the re-read from the school directory and the rules of the
 * attached-forms grid against an installed demo school, and checks what reaches the view, the
 * school context and the databases. The usual path is that open() logs a school in, a test changes
 * directory or survey rows, a form is built and driven through Load, Activate, clicks, SaveStep or
 * Close, and satz01() or dbs() read the result back from the files. The re-read tests go past the
 * window and call LeseSchuldaten directly. The order matters throughout: a changed row counts only
 * if it is written before the call that reads it.
 */
#include "school/AttachedSchoolForms.h"
#include "school/SchoolDataForm.h"
#include "school/SchoolDataRules.h"
#include "school/SchoolDirectoryReread.h"
#include "school/SchoolMasterData.h"

#include "core/App.h"
#include "core/EvaluationProgram.h"
#include "core/SpecialSchools.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "support/DatabaseFaults.h"
#include "support/InstalledSchool.h"
#include "support/ValueText.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace school;
using testing_support::InstalledSchool;
using testing_support::text;
using namespace Qt::StringLiterals;

namespace {

// Takes the place of the program's menus and keeps what the window asked for. A second call for
// the same item overwrites the first, so a test sees the last state of an item, not the number or
// order of the calls.
class RecordingMenus : public SchoolDataMenus {
public:
    // The parameter hides the member of the same name, so the hash has to be reached through
    // this->.
    void SetMenuVisible(const QString& item, bool visible) override { this->visible.insert(item, visible); }
    void SetMenuEnabled(const QString& item, bool enabled) override { this->enabled.insert(item, enabled); }
    // An item the window did not touch has no entry, and value() then gives false. A test that
    // wants to prove that nothing was set has to check isEmpty() instead.
    QHash<QString, bool> visible;
    QHash<QString, bool> enabled;
};

// Answers the question for a running evaluation program from a field. The form keeps asking this
// object, so a test can change running after the form was built and the next button press sees the
// new answer.
class ScriptedEvaluation : public core::EvaluationProgramCheck {
public:
    bool IsEvaluationProgramRunning() override { return running; }
    bool running = false;
};

// GoogleTest builds a new fixture for each test, so each starts with its own installation object.
// Within one test the installation is shared: the loops over cases must put back the rows and
// flags they depend on, since what one case wrote is still there for the next.
class SchoolDataTest : public ::testing::Test {
protected:
    // Logs a demo school in as the program's start does: its master record
    // made from the directory and its context loaded.
    void open(const QString& number, bool closing = false)
    {
        // The three steps depend on each other: the login sets the current school, the closing
        // mark goes into that school's directory row, and the load then reads the row. With the
        // mark written after the load, the context would still describe an open school.
        t.logIn(number);
        if (closing)
            t.directory(u"UPDATE DBS SET SchBetrSchl = 0 WHERE Schulnr = ?"_s, {number});
        // A fatal assertion leaves just the function it stands in. After a failed load open()
        // returns early and the calling test carries on, so the first failure in the output is the
        // one to look at.
        ASSERT_TRUE(LoadSchoolMasterData(t.app));
        // Messages of the login and the load are dropped here, so a later check for an empty list
        // or a certain count concerns only what the window itself reported.
        t.ui.messages.clear();
    }
    // Reads from the survey database, not from a form's record, so it shows what was really
    // stored. The row is chosen by the current school number of the context; a test that changes
    // that number reads another row. The column name is joined into the statement because a name
    // cannot be bound as a parameter.
    QString satz01(const QString& column)
    {
        return text(t.surveyValue(u"SELECT " + column + u" FROM Satz01 WHERE zSNR = ?", {t.app.school.CurrentSchoolNumber}));
    }
    QString dbs(const QString& column)
    {
        t.app.db.CurrentDomainDbPath.clear();
        auto rows = t.app.db.SchoolDirectoryDb->openRecordset(u"SELECT " + column + u" FROM DBS WHERE Schulnr = ?",
                                                              {t.app.school.CurrentSchoolNumber});
        return rows.ok() && !rows.value()->eof() ? text(rows.value()->value(column)) : u"<none>"_s;
    }
    // Gives -1 when the query fails, so a broken criterion cannot pass for a count of 0. The
    // criterion is joined into the statement as text; values can be bound through params.
    qint64 directoryCount(const QString& criteria, const QVariantList& params)
    {
        auto rows = t.app.db.SchoolDirectoryDb->openRecordset(u"SELECT Count(*) AS n FROM WeitereSF WHERE " + criteria,
                                                              params);
        return rows.ok() ? rows.value()->value(u"n"_s).toLongLong() : -1;
    }

    InstalledSchool t;
    RecordingMenus menus;
    // Every form of these tests is handed this object and the menu recorder above, so two forms
    // built in one test share both. Entries recorded for the first form are still there for the
    // second unless the test clears them.
    ScriptedEvaluation evaluation;
};

// One row per demo school kind and one closing school: the layout rules,
// the boxes of the load, and which combos the activation fills.
TEST_F(SchoolDataTest, EveryKindOfSchoolSeesItsOwnQuestions)
{
    // The first group of flags is what Load and Activate show, the last three whether a combo got
    // any items. They are kept apart because they differ: "GE" hides the care frame yet has its
    // care combo filled, and the closing "G" school hides both care and bilingual teaching while
    // both lists are filled.
    struct Case {
        const char* name;
        const char* number;
        bool closing;
        bool care, bilingual, contacts, prison, mainFocus, allDay, talent, reform, gridInput;
        bool careFilled, bilingualFilled, reformFilled;
    };
    const Case cases[] = {
        // name          number    clos  care   bil    cont   jva    fsp    gts    tal    ref    grid   c1     c2     c6
        {"G", "100001", false, true, true, true, false, false, true, false, true, true, true, true, true},
        {"GE", "100003", false, false, true, true, false, false, true, true, true, true, true, true, true},
        {"S", "100004", false, true, false, true, false, true, true, false, true, true, true, false, true},
        {"FW", "100007", false, true, false, true, false, false, true, false, false, true, true, false, false},
        {"WB", "100006", false, false, false, true, false, false, false, false, false, true, false, false, false},
        {"BK", "100005", false, false, true, true, true, false, false, true, false, false, false, true, false},
        {"G closing", "100001", true, false, false, false, false, false, true, false, false, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(QString::fromLatin1(c.number), c.closing);
        // Both answers are set anew for each case, as a school that is not asked gets them blanked
        // by Load. School 100001 comes twice: open it keeps '1' and '2', closing it must lose
        // both, which shows only if they were there before.
        t.survey(u"UPDATE Satz01 SET B01Betreuung = '1', B01Bilingual = '2' WHERE zSNR = ?"_s,
                 {t.app.school.CurrentSchoolNumber});
        SchoolDataForm form(t.app, evaluation, &menus);
        form.Load();
        // This reference is taken once, before Activate, and read again after it. It works because
        // the form hands out its own view and changes it in place; a copy taken here would still
        // show the state after Load.
        const SchoolDataView& view = form.view();
        EXPECT_EQ(view.layout.careFrameVisible, c.care);
        EXPECT_EQ(view.layout.bilingualFrameVisible, c.bilingual);
        EXPECT_EQ(view.layout.contactsFrameVisible, c.contacts);
        // The confession frame follows the same column as the contacts frame: both are shown to
        // every school of the table except the closing one.
        EXPECT_EQ(view.layout.confessionFrameVisible, c.contacts);
        EXPECT_EQ(view.layout.prisonVisible, c.prison);
        EXPECT_EQ(view.layout.mainFocusVisible, c.mainFocus);
        EXPECT_EQ(view.layout.allDayVisible, c.allDay);
        EXPECT_EQ(view.layout.gridAcceptsInput, c.gridInput);
        EXPECT_FALSE(view.layout.hauptschuleTrackVisible);
        EXPECT_EQ(view.talentVisible, c.talent);
        EXPECT_FALSE(view.busVisible);
        // A hidden question's answer is blanked; a shown one is kept.
        EXPECT_EQ(satz01(u"B01Betreuung"_s), c.care ? u"1"_s : u" "_s);
        // A blanked answer is stored as one space, not as an empty string, so a comparison with ""
        // would fail here.
        EXPECT_EQ(satz01(u"B01Bilingual"_s), c.bilingual ? u"2"_s : u" "_s);

        // The lists and the reform question are checked only after this call, because it is the
        // activation that fills the combos; Load has settled the frames and blanked the answers by
        // then.
        form.Activate();
        // The enum value is the index into the view's combos, so the order of SchoolDataCombo and
        // of that array have to stay in step. The lambda looks at the view at the time of the
        // call.
        auto filled = [&](SchoolDataCombo combo) { return !view.combos.at(static_cast<size_t>(combo)).items.isEmpty(); };
        EXPECT_EQ(view.reformVisible, c.reform);
        EXPECT_EQ(filled(SchoolDataCombo::Care), c.careFilled);
        EXPECT_EQ(filled(SchoolDataCombo::Bilingual), c.bilingualFilled);
        EXPECT_EQ(filled(SchoolDataCombo::Reform), c.reformFilled);
        EXPECT_EQ(filled(SchoolDataCombo::MainFocus), c.mainFocus);
        EXPECT_TRUE(filled(SchoolDataCombo::Contacts));
        EXPECT_EQ(view.combos.at(5).items, (QStringList{u"nicht genehmigt"_s, u"genehmigt"_s}));
        // No prompt for a closing school; the unanswered contacts question
        // prompts every other school.
        EXPECT_EQ(view.combos.at(static_cast<size_t>(SchoolDataCombo::Contacts)).promptVisible, !c.closing);
        // The demo special-needs school has its main focus chosen: no prompt.
        EXPECT_FALSE(view.combos.at(static_cast<size_t>(SchoolDataCombo::MainFocus)).promptVisible);
        // Comparing with a QByteArrayView compares the characters. Two plain char pointers would
        // be compared by address, and equal school numbers could then count as different.
        EXPECT_EQ(view.helpTopic, c.number == QByteArrayView("100005") ? 1 : 100);
    }
}

// Checks the pair of functions every combo goes through: CodeOfPosition on the way to the column
// and PositionOfCode on the way to the list. They are not exact inverses, so each row of the table
// holds the two directions separately.
TEST_F(SchoolDataTest, ListPositionsAndStoredCodesTranslateBothWays)
{
    struct Case {
        SchoolDataCombo combo;
        int position;
        // An empty string and nullopt mean different things: the empty string is a value to write,
        // nullopt means that the column is not written. Care at -1 gives "", Reform at -1 gives
        // nullopt.
        std::optional<QString> code;  // stored for the position
        const char* stored;           // nullptr: Null
        int shown;                    // position shown for the stored code
    };
    // Care knows the codes 0 to 2, so position 3 has no code and gives "". Bilingual goes up to 3,
    // so a stored "4" shows no selection. Reform uses letters and has its blank answer at position
    // 0, which makes a stored " " a real choice there, while for Care the same " " shows -1. The
    // stored "C " still finds position 3: the trailing blank of a fixed-width column does not
    // count.
    const Case cases[] = {
        {SchoolDataCombo::Care, -1, u""_s, nullptr, -1},
        {SchoolDataCombo::Care, 0, u"0"_s, "0", 0},
        {SchoolDataCombo::Care, 2, u"2"_s, "2", 2},
        {SchoolDataCombo::Care, 3, u""_s, " ", -1},
        {SchoolDataCombo::Bilingual, 3, u"3"_s, "3", 3},
        {SchoolDataCombo::Bilingual, -1, u""_s, "4", -1},
        {SchoolDataCombo::Contacts, 1, u"1"_s, "1", 1},
        {SchoolDataCombo::Contacts, -1, u""_s, "", -1},
        {SchoolDataCombo::Confession, 1, u"1"_s, "1", 1},
        {SchoolDataCombo::Confession, -1, u""_s, nullptr, 0},  // an empty answer shows "nicht genehmigt"
        {SchoolDataCombo::Reform, 0, u""_s, " ", 0},
        {SchoolDataCombo::Reform, 1, u"M"_s, "M", 1},
        {SchoolDataCombo::Reform, 3, u"C"_s, "C ", 3},
        {SchoolDataCombo::Reform, 5, u"S"_s, "S", 5},
        {SchoolDataCombo::Reform, -1, std::nullopt, "X", -1},  // no selection leaves the column
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString(ComboColumn(c.combo) + u' ' + QString::number(c.position)).toStdString());
        EXPECT_EQ(CodeOfPosition(c.combo, c.position), c.code);
        const QVariant stored = c.stored ? QVariant(QString::fromLatin1(c.stored)) : QVariant();
        EXPECT_EQ(PositionOfCode(c.combo, stored), c.shown);
    }
}

// Goes through the values a box can meet in its column, then through a save. "1" and "-1" tick the
// box; "2", "0" and Null leave it empty.
TEST_F(SchoolDataTest, CheckBoxesMirrorTheirFieldsAndAClickedBoxIsStored)
{
    open(u"100002"_s);
    const struct {
        const char* value;
        bool ticked;
    } cases[] = {{"1", true}, {"-1", true}, {"2", false}, {"0", false}, {nullptr, false}};
    // Wide enough for "-1", as a former version stored a ticked box.
    for (const char* column : {"B01GTS", "B01TAL"})
        ASSERT_TRUE(t.app.db.SurveyDb->alterField(u"Satz01"_s, QString::fromLatin1(column),
                                                  platform::db::FieldType::Text, 2)
                        .ok());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "Null");
        const QVariant value = c.value ? QVariant(QString::fromLatin1(c.value)) : QVariant();
        // Both columns get the same value, so the two boxes checked below must agree in every
        // round. The row is written before the form is built, as the activation reads it.
        t.survey(u"UPDATE Satz01 SET B01GTS = ?, B01TAL = ? WHERE zSNR = '100002'"_s, {value, value});
        SchoolDataForm form(t.app, evaluation, &menus);
        form.Activate();
        EXPECT_EQ(form.view().ticked.at(0), c.ticked);
        EXPECT_EQ(form.view().ticked.at(5), c.ticked);
    }

    // The talent-school box is stored like the others; the all-day box the
    // user left alone keeps its "2", which it cannot show.
    t.survey(u"UPDATE Satz01 SET B01GTS = '2', B01TAL = '0' WHERE zSNR = '100002'"_s);
    SchoolDataForm form(t.app, evaluation, &menus);
    form.Activate();
    // The click changes the form's state; the column is written by SaveStep. The save must write
    // just the boxes that were clicked: the all-day box is shown unticked for its "2", and writing
    // every box from its shown state would replace that value without the user having touched it.
    form.CheckBoxClicked(SchoolDataCheck::Talent, true);
    EXPECT_TRUE(form.SaveStep());
    EXPECT_EQ(satz01(u"B01TAL"_s), u"1"_s);
    EXPECT_EQ(satz01(u"B01GTS"_s), u"2"_s);
    // Once the user clicks the all-day box its old "2" gives way to "1". The save also carries the
    // answer into the school context, so the rest of the program sees an all-day school without a
    // new login.
    form.CheckBoxClicked(SchoolDataCheck::AllDay, true);
    form.SaveStep();
    EXPECT_EQ(satz01(u"B01GTS"_s), u"1"_s);
    EXPECT_TRUE(t.app.school.IsAllDaySchool);
}

// Opens the window for a school that has no row in Satz01 yet. The activation has to create the
// row, load the context and set up the view, the grid and the menus, all without a message.
TEST_F(SchoolDataTest, ActivationMakesAMissingRowAndSetsUpTheWindow)
{
    // Logs in without open(), because open() loads the master data and that would already create
    // the row whose absence is the point here. The count of 0 below guards this starting state.
    t.logIn(u"100001"_s);
    ASSERT_EQ(t.surveyCount(u"Satz01"_s, u"100001"_s), 0);
    t.survey(u"INSERT INTO Satz01 (zSNR) VALUES ('100002')"_s);  // another school's row does not count
    SchoolDataForm form(t.app, evaluation, &menus);
    int gridBindings = 0;
    // The callback is set before Load, so the count covers Load and Activate together: the grid
    // must be bound once over both, not once in each.
    form.bindGrid = [&] { ++gridBindings; };
    form.Load();
    form.Activate();

    EXPECT_EQ(t.surveyCount(u"Satz01"_s, u"100001"_s), 1);
    EXPECT_TRUE(form.record().exists());
    // Form keys in the context are two characters wide, so the one-letter key G is held as "G "
    // with a blank. Comparisons with a bare "G" need a trim first.
    EXPECT_EQ(t.app.school.SchoolForm, u"G "_s);  // the globals were loaded
    EXPECT_EQ(form.view().schoolFormName, u"Grundschule"_s);
    EXPECT_EQ(form.view().noteCaption, u"Hinweis"_s);
    EXPECT_TRUE(form.view().note.startsWith(u"Änderungen bei der Schuladresse"_s));
    EXPECT_TRUE(form.view().numberReadOnly);
    EXPECT_FALSE(form.view().detailBoxesEnabled);
    EXPECT_EQ(gridBindings, 1);
    EXPECT_TRUE(menus.visible.value(u"mnuHilfeSchulverzeichnis"_s));
    EXPECT_TRUE(menus.visible.value(u"mnuStr52"_s));
    for (const QString& menu : {u"mnoErhebung"_s, u"mnoExtras"_s, u"mnoOptionen"_s, u"mnoHilfe"_s})
        EXPECT_TRUE(menus.enabled.value(menu)) << menu.toStdString();
    EXPECT_TRUE(t.ui.messages.isEmpty());
    // Creating the row and filling the view are not changes by the user; the form must not count
    // itself as changed just from being opened.
    EXPECT_FALSE(form.changed());
}

// Two separate activations: one with a number of five digits instead of six, which is reported and
// sends the focus back to the number box once, and one after a program update, which reads the
// directory again.
TEST_F(SchoolDataTest, AShortSchoolNumberIsReportedAndAnUpdateReadsTheDirectoryOnce)
{
    t.logIn(u"12345"_s);
    SchoolDataForm form(t.app, evaluation, &menus);
    int focused = 0;
    form.focusNumberBox = [&] { ++focused; };
    form.Activate();
    ASSERT_FALSE(t.ui.messages.isEmpty());
    EXPECT_EQ(t.ui.lastMessage().text, u"Bitte prüfen Sie die eingegebene Schulnummer!"_s);
    EXPECT_EQ(t.ui.lastMessage().title, u"Achtung"_s);
    EXPECT_EQ(focused, 1);

    open(u"100002"_s);
    // Changed after open(), so Satz01 still holds the old name and the new one can reach the form
    // only through a fresh read of the directory. The flag set next is what makes the activation
    // do that read.
    t.directory(u"UPDATE DBS SET ABez1 = 'Neuer Name' WHERE Schulnr = '100002'"_s);
    t.app.startup.ProgramVersionChanged = true;
    SchoolDataForm second(t.app, evaluation, &menus);
    second.Activate();
    // The activation clears the flag itself, so the next one does not read the directory again.
    // The new name is first in the form's record; it reaches Satz01 with Close.
    EXPECT_FALSE(t.app.startup.ProgramVersionChanged);
    EXPECT_EQ(second.record().text(u"B01AB1"_s), u"Neuer Name"_s);
    second.Close();
    EXPECT_EQ(satz01(u"B01AB1"_s), u"Neuer Name"_s);
}

// Load copies the directory's address into Satz01. The name holds quotes and a semicolon, which
// would end the text early in a statement put together as a string; it arrives unchanged when it
// is bound as a value.
TEST_F(SchoolDataTest, ADirectoryNameWithAnApostropheIsStoredAsItIs)
{
    open(u"100002"_s);
    const QString name = u"Gymnasium 'Am Hang'; Drop Table DBS --"_s;
    t.directory(u"UPDATE DBS SET ABez1 = ?, ABez2 = Null WHERE Schulnr = '100002'"_s, {name});
    SchoolDataForm form(t.app, evaluation, &menus);
    form.Load();
    EXPECT_EQ(satz01(u"B01AB1"_s), name);
    EXPECT_EQ(satz01(u"B01AB2"_s), u" "_s);  // empty in the directory: one blank
    EXPECT_EQ(satz01(u"B01KoHo"_s), u"5677412"_s);
    EXPECT_EQ(satz01(u"B01KoRe"_s), u"2553218"_s);
}

// Follows an answer by both ways into Satz01, the click and the closing of the window, and shows
// the two cases where the stored value must survive.
TEST_F(SchoolDataTest, AComboChoiceIsStoredWhereTheSchoolIsAsked)
{
    open(u"100002"_s);
    SchoolDataForm form(t.app, evaluation, &menus);
    form.Activate();
    // Unlike a check box, a combo choice is in the column right after the click, without SaveStep.
    // Position 1 of the contacts is stored as "1", position 2 of the reform list as "P".
    form.ComboClicked(SchoolDataCombo::Contacts, 1);
    EXPECT_EQ(satz01(u"B01INTKON"_s), u"1"_s);
    form.ComboClicked(SchoolDataCombo::Reform, 2);
    EXPECT_EQ(satz01(u"B01REFPD"_s), u"P"_s);
    EXPECT_TRUE(form.changed());

    // Closing writes the shown answers; one the list cannot show is kept.
    t.survey(u"UPDATE Satz01 SET B01Bilingual = '7' WHERE zSNR = '100002'"_s);
    SchoolDataForm closing(t.app, evaluation, &menus);
    closing.Activate();
    EXPECT_EQ(closing.view().combos.at(static_cast<size_t>(SchoolDataCombo::Bilingual)).position, -1);
    // The list shows -1 for the stored "7", and CodeOfPosition gives an empty string for -1 here.
    // Closing therefore must not simply write the code of each position, or the "7" would be
    // replaced by nothing.
    closing.Close();
    EXPECT_EQ(satz01(u"B01Bilingual"_s), u"7"_s);
    EXPECT_EQ(satz01(u"B01INTKON"_s), u"1"_s);

    // A Waldorf school is not asked about reform pedagogy: its choice is not stored.
    open(u"100007"_s);
    // 'M' is position 1 of the list and the click below chooses position 2, which would store "P".
    // That the column still reads "M" shows the click was not written.
    t.survey(u"UPDATE Satz01 SET B01REFPD = 'M' WHERE zSNR = '100007'"_s);
    SchoolDataForm waldorf(t.app, evaluation, &menus);
    waldorf.Activate();
    waldorf.ComboClicked(SchoolDataCombo::Reform, 2);
    EXPECT_EQ(satz01(u"B01REFPD"_s), u"M"_s);
}

// The main focus is the one answer here that is kept in two files, the survey row and the
// directory row. Choosing it and storing it are separate steps, and the test looks between them.
TEST_F(SchoolDataTest, TheChosenMainFocusGoesIntoTheDirectoryAndAWrongNumberIsRefused)
{
    open(u"100004"_s);
    SchoolDataForm form(t.app, evaluation, &menus);
    form.Activate();
    const SchoolDataComboView& focus = form.view().combos.at(3);
    EXPECT_EQ(focus.text, u"Lernen (Beispieldaten)"_s);
    EXPECT_FALSE(focus.promptVisible) << "the stored focus is chosen";
    const int language = static_cast<int>(focus.items.indexOf(u"Sprache (Beispieldaten)"_s));
    // indexOf gives -1 for a text that is not in the list, and -1 as a position means no
    // selection. Stopping here keeps such a list from showing up later as a confusing failure of
    // the save.
    ASSERT_GE(language, 0);
    // The change updates the view, so the prompt goes away, but the directory still reads "LE".
    // Leaving the field is what writes "SQ", into Satz01 and DBS alike.
    form.ComboChanged(SchoolDataCombo::MainFocus, language);
    EXPECT_FALSE(form.view().combos.at(3).promptVisible);
    EXPECT_EQ(dbs(u"FSP"_s), u"LE"_s);
    form.Text1_LostFocus(0);
    EXPECT_EQ(satz01(u"B01FSP"_s), u"SQ"_s);
    EXPECT_EQ(dbs(u"FSP"_s), u"SQ"_s);
    EXPECT_TRUE(t.ui.messages.isEmpty());

    // A number that is no school number: the record is still saved, then
    // the number is refused and the menus stay as they are.
    t.logIn(u"1000041"_s);
    // The first form has already enabled menus in the shared recorder. Without this clearing, the
    // check for an empty hash could not tell its entries from those of the refused save.
    menus.enabled.clear();
    SchoolDataForm wrong(t.app, evaluation, &menus);
    EXPECT_FALSE(wrong.SaveStep());
    EXPECT_EQ(t.ui.lastMessage().text, u"Keine korrekte Schulnummer eingegeben!"_s);
    EXPECT_EQ(t.ui.lastMessage().icon, platform::ui::Icon::Warning);
    EXPECT_TRUE(menus.enabled.isEmpty());
}

// Without a stored main focus the prompt asks for one, until one is chosen.
TEST_F(SchoolDataTest, TheMainFocusPromptStandsOnlyUntilAFocusIsChosen)
{
    open(u"100004"_s);
    // Done after open(), since loading the school gives its row a stored focus, "LE" for this
    // school. The Null has to be there before Activate reads the row.
    t.survey(u"UPDATE Satz01 SET B01FSP = NULL WHERE zSNR = '100004'"_s);
    SchoolDataForm form(t.app, evaluation, &menus);
    form.Activate();
    const SchoolDataComboView& focus = form.view().combos.at(static_cast<size_t>(SchoolDataCombo::MainFocus));
    EXPECT_LT(focus.position, 0);
    EXPECT_TRUE(focus.promptVisible);
    form.ComboChanged(SchoolDataCombo::MainFocus, static_cast<int>(focus.items.indexOf(u"Lernen (Beispieldaten)"_s)));
    EXPECT_FALSE(form.view().combos.at(static_cast<size_t>(SchoolDataCombo::MainFocus)).promptVisible);
}

// Follows the renewal over two openings of the window. The activation clears the old foci while
// the mark Neuerfassung is set, and Close takes the mark back, so the work is done once and foci
// entered later survive.
TEST_F(SchoolDataTest, ApprovedFociRegisteredAnewAreClearedUntilTheWindowCloses)
{
    open(u"100004"_s);
    t.admin(u"INSERT INTO GenehmigteFSP (zSNR, Neuerfassung) VALUES ('100004', -1)"_s);
    // The rows cover the three fates: one with a form loses its focus, one whose form is blank is
    // deleted, and one of another school must not be touched, even though its form is Null.
    t.directory(u"INSERT INTO WeitereSF (SNR, SGL, FSP) VALUES ('100004', 'A05', 'ES')"_s);
    t.directory(u"INSERT INTO WeitereSF (SNR, SGL, FSP) VALUES ('100004', '  ', 'GG')"_s);
    t.directory(u"INSERT INTO WeitereSF (SNR, SGL, FSP) VALUES ('100003', Null, 'ES')"_s);
    // Confirms that there is a focus to clear; the empty strings expected after the activation
    // would prove little if the column had been empty from the start.
    ASSERT_EQ(satz01(u"B01FSP"_s), u"LE"_s);

    SchoolDataForm form(t.app, evaluation, &menus);
    form.Activate();
    EXPECT_EQ(satz01(u"B01FSP"_s), u""_s);
    EXPECT_EQ(dbs(u"FSP"_s), u""_s);
    // Rows without a school form are gone, the others lost their focus.
    // The demo school's own section S01 stays with A05.
    EXPECT_EQ(directoryCount(u"SNR = '100004'"_s, {}), 2);
    // Two rows remain for the school: its own S01 and the two inserted ones make three, less the
    // one with the blank form.
    EXPECT_EQ(directoryCount(u"SNR = '100004' And SGL = 'A05' And FSP = ''"_s, {}), 1);
    EXPECT_EQ(directoryCount(u"SNR = '100003'"_s, {}), 2);  // another school's rows stay

    form.Close();
    EXPECT_EQ(t.adminCount(u"SELECT * FROM GenehmigteFSP WHERE zSNR = '100004' AND Neuerfassung = 0"_s), 1);
    // The next activation leaves the foci alone.
    t.directory(u"UPDATE WeitereSF SET FSP = 'ES' WHERE SNR = '100004'"_s);
    // A new form stands for the next opening. The mark is 0 by now, so both remaining rows, set to
    // 'ES' just before, must keep that focus through the activation.
    SchoolDataForm again(t.app, evaluation, &menus);
    again.Activate();
    EXPECT_EQ(directoryCount(u"SNR = '100004' And FSP = 'ES'"_s, {}), 2);
}

// A renewal of the approved foci that fails in any of its files is shown,
// and the renewal mark stays: the next opening renews them again instead of
// keeping the old foci for good.
TEST_F(SchoolDataTest, AFailedRenewalOfTheApprovedFociIsShownAndKeepsItsMark)
{
    // Names the single write that is made to fail: the file, the table and the kind of statement.
    // Together the four cases break the renewal at each of its steps, from the survey row over the
    // directory row to the deletion and update of the attached forms.
    struct Case {
        bool inDirectory;
        const char16_t* table;
        const char16_t* event;
    };
    for (const Case& c : {Case{false, u"Satz01", u"UPDATE"}, Case{true, u"DBS", u"UPDATE"},
                          Case{true, u"WeitereSF", u"DELETE"}, Case{true, u"WeitereSF", u"UPDATE"}}) {
        SCOPED_TRACE(QString::fromUtf16(c.table).toStdString() + " " + QString::fromUtf16(c.event).toStdString());
        open(u"100004"_s);
        // The previous case leaves its mark and rows behind, so both tables are reset. One
        // attached form with a key and one with a blank key are put back, which gives the DELETE
        // and the UPDATE of the renewal a row each to work on.
        t.admin(u"DELETE * FROM GenehmigteFSP"_s);
        t.admin(u"INSERT INTO GenehmigteFSP (zSNR, Neuerfassung) VALUES ('100004', -1)"_s);
        t.directory(u"DELETE * FROM WeitereSF WHERE SNR = '100004'"_s);
        t.directory(u"INSERT INTO WeitereSF (SNR, SGL, FSP) VALUES ('100004', 'A05', 'ES')"_s);
        t.directory(u"INSERT INTO WeitereSF (SNR, SGL, FSP) VALUES ('100004', '  ', 'GG')"_s);
        const QString file = c.inDirectory ? t.app.paths.SchoolDirectoryDbPath : t.app.paths.SurveyDbPath;
        // Set after the preparation, because the statements above write to the same tables and
        // would be stopped as well.
        testing_support::FailWritesTo(file, QString::fromUtf16(c.table), QString::fromUtf16(c.event));

        SchoolDataForm form(t.app, evaluation, &menus);
        form.Activate();
        // Lifted before Close, so that the window closes with writable files. The mark found
        // afterwards then stays because the renewal failed, not because Close was unable to write.
        testing_support::LetWritesSucceed(file);
        ASSERT_FALSE(t.ui.messages.isEmpty());
        EXPECT_TRUE(t.ui.messages.first().text.startsWith(u"Fehler beim Neuerfassen der genehmigten Förderschwerpunkte"_s))
            << t.ui.messages.first().text.toStdString();
        form.Close();
        EXPECT_NE(t.app.db.AdminDb->scalar(u"SELECT Neuerfassung FROM GenehmigteFSP WHERE zSNR = '100004'"_s)
                      .value()
                      .toInt(),
                  0);
    }
}

// A file of an older layout lacks some columns of Satz01: the writes to them
// fail as the normal case there and are passed over in silence. Any other
// failure of the window's writes and of its read is shown with its reason.
TEST_F(SchoolDataTest, AnOlderFileLayoutIsPassedOverAndARealFailureIsShown)
{
    // A message counts when it begins with the expected sentence and also names an error code.
    // Both must hold for the same message; the other messages in the list are passed over.
    const auto messageStartingWith = [this](const QString& start) {
        for (const auto& m : t.ui.messages)
            if (m.text.startsWith(start) && m.text.contains(u"Fehlercode = "_s))
                return true;
        return false;
    };
    // One way in which the window writes to Satz01: the action that triggers the write, the
    // sentence its failure must show, and a column that must keep its value because the write did
    // not get through.
    struct Case {
        const char* name;
        QString message;
        std::function<void(SchoolDataForm&)> act;
        const char16_t* unchangedColumn;
    };
    const std::vector<Case> cases = {
        {"address from the directory", u"Fehler beim Übernehmen der Schuladresse aus dem Schulverzeichnis"_s,
         [](SchoolDataForm& form) { form.Load(); }, u"B01AB1"},
        {"answers not asked", u"Fehler beim Leeren einer nicht erfragten Angabe der Schuldaten"_s,
         [](SchoolDataForm& form) { form.Load(); }, u"B01Betreuung"},
        {"combo", u"Fehler beim Speichern der Schuldaten"_s,
         [](SchoolDataForm& form) {
             form.Activate();
             form.ComboClicked(SchoolDataCombo::Contacts, 1);
         },
         u"B01INTKON"},
        {"check box", u"Fehler beim Speichern der Schuldaten"_s,
         [](SchoolDataForm& form) {
             form.Activate();
             form.CheckBoxClicked(SchoolDataCheck::Bus, true);
             // A click on a box alone writes nothing, so the failure appears only with the save.
             // The combo case above needs no such step, as its click writes at once.
             form.SaveStep();
         },
         u"B01BUS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes back the block of the previous round; otherwise open() and the preparation of this
        // one could not update Satz01.
        testing_support::LetWritesSucceed(t.app.paths.SurveyDbPath);
        open(u"100006"_s);  // asked neither about care nor about bilingual teaching
        t.directory(u"UPDATE DBS SET ABez1 = 'Neuer Name' WHERE Schulnr = '100006'"_s);
        // Each value differs from the one the action would write: 'Alt' against 'Neuer Name', '1'
        // against the blank, '0' against '1' for contacts and bus. An unchanged column can thus
        // only mean that the write failed.
        t.survey(u"UPDATE Satz01 SET B01AB1 = 'Alt', B01Betreuung = '1', B01INTKON = '0', B01BUS = '0' "
                 u"WHERE zSNR = '100006'"_s);
        const QString before = satz01(QString::fromUtf16(c.unchangedColumn));
        // The order is prepare, remember the value, block, act. With the block any earlier the
        // preparation would fail; with the value read any later there would be nothing to compare
        // with.
        testing_support::FailWritesTo(t.app.paths.SurveyDbPath, u"Satz01"_s, u"UPDATE"_s);
        SchoolDataForm form(t.app, evaluation, &menus);
        c.act(form);
        EXPECT_TRUE(messageStartingWith(c.message)) << "no message " << c.message.toStdString();
        EXPECT_EQ(satz01(QString::fromUtf16(c.unchangedColumn)), before);
    }
    testing_support::LetWritesSucceed(t.app.paths.SurveyDbPath);

    // The older layout: without the columns nothing is reported.
    open(u"100006"_s);
    // Load would blank the first two columns for this school, which is asked about neither, so the
    // writes to missing columns really take place. open() has emptied the message list, and it
    // must still be empty after Load.
    for (const QString& column : {u"B01Betreuung"_s, u"B01Bilingual"_s, u"B01EMAIL"_s})
        ASSERT_TRUE(t.app.db.SurveyDb->dropField(u"Satz01"_s, column).ok()) << column.toStdString();
    SchoolDataForm older(t.app, evaluation, &menus);
    older.Load();
    // The text after << is evaluated only when the expectation fails, that is when the list has an
    // entry. That is why first() may stand here although an empty list is the expected case.
    EXPECT_TRUE(t.ui.messages.isEmpty()) << t.ui.messages.first().text.toStdString();

    // A school row that cannot be read is not shown as an empty one in silence.
    testing_support::FailReadsOf(t.app.paths.SurveyDbPath, u"Satz01"_s);
    t.ui.messages.clear();
    SchoolDataForm unread(t.app, evaluation, &menus);
    unread.Activate();
    EXPECT_TRUE(messageStartingWith(u"Fehler beim Lesen der Schuldaten"_s));
}

// Both buttons ask the evaluation check at the moment they are pressed. The same form is used
// while the program runs and after it has ended, so the refusal must leave nothing behind that
// blocks the second try.
TEST_F(SchoolDataTest, BothButtonsRefuseWhileTheEvaluationProgramRuns)
{
    open(u"100002"_s);
    SchoolDataForm form(t.app, evaluation, &menus);
    int printed = 0;
    form.printSchoolData = [&] { ++printed; };
    form.Activate();
    // Changed after the activation, so the form's record holds the old name. Whether the read
    // button did its work can be told from the name alone.
    t.directory(u"UPDATE DBS SET ABez1 = 'Neuer Name' WHERE Schulnr = '100002'"_s);
    evaluation.running = true;
    form.ReadButtonPressed();
    form.PrintButtonPressed();
    // One message for each button. The count is asserted first, as the loop below would pass
    // without checking anything if the list were empty.
    ASSERT_EQ(t.ui.messages.size(), 2);
    for (const auto& m : t.ui.messages) {
        EXPECT_EQ(m.text, u"Sie haben die 'Dovizezaz Auswertungen' gestartet. Bitte beenden Sie dieses Programm zuerst!"_s);
        EXPECT_EQ(m.title, u"Wiltrava Auswertung läuft!"_s);
    }
    EXPECT_EQ(printed, 0);
    EXPECT_NE(form.record().text(u"B01AB1"_s), u"Neuer Name"_s);

    evaluation.running = false;
    form.ReadButtonPressed();
    form.PrintButtonPressed();
    EXPECT_EQ(form.record().text(u"B01AB1"_s), u"Neuer Name"_s);
    EXPECT_EQ(printed, 1);
}

// --- the re-read from the directory -----------------------------------------------------

class RereadTest : public SchoolDataTest {
protected:
    // Runs the re-read with a record of its own that is dropped at the end without being saved.
    // What remains for a test to look at is the result, the messages and the school context;
    // Satz01 keeps its values. The result of load is ignored on purpose, since the re-read fills
    // the record from the directory.
    bool reread(const QString& number)
    {
        SchoolRecord record;
        (void)record.load(t.app);
        QString name;
        return LeseSchuldaten(t.app, number, record, name);
    }
};

// Ties the closing flag to the directory's state and its date. The flag is only ever set by the
// read, which the last lines check on their own.
TEST_F(RereadTest, TheClosingWindowFollowsTheSurveyYear)
{
    struct Case {
        const char* state;  // SchBetrSchl, nullptr for Null
        const char* date;
        bool closing;
        bool presetExpected;
    };
    // State 4 closes the school while its date lies from 20220801 to 20230731, both days included:
    // 20220731 and 20230801 are just outside and give false. States 0 and 9 close it even with an
    // empty date. State 3 is the one for which no preset data are expected; Null and 1 leave the
    // school open and still expect them.
    const Case cases[] = {
        {"4", "20220801", true, true},  {"4", "20230731", true, true},  {"4", "20230801", false, true},
        {"4", "20220731", false, true}, {"0", "", true, true},          {"9", "", true, true},
        {"3", "20230101", false, false}, {nullptr, "20230101", false, true}, {"1", "20230101", false, true},
    };
    open(u"100002"_s);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state ? c.state : "Null") + " " + c.date);
        // The read does not take the flag back, so a case that expects false would otherwise
        // inherit true from the one before it.
        t.app.school.SchoolIsClosing = false;
        t.directory(u"UPDATE DBS SET SchBetrSchl = ?, SchBetrSchlDatum = ? WHERE Schulnr = '100002'"_s,
                    {c.state ? QVariant(QString::fromLatin1(c.state)) : QVariant(), QString::fromLatin1(c.date)});
        ASSERT_TRUE(reread(u"100002"_s));
        EXPECT_EQ(t.app.school.SchoolIsClosing, c.closing);
        EXPECT_EQ(t.app.school.PresetDataExpected, c.presetExpected);
    }
    // The read never clears it.
    t.app.school.SchoolIsClosing = true;
    // The directory still holds the last case, state "1", which does not close a school. The flag
    // was set by hand just above, so it can stay true only because the read leaves it alone.
    ASSERT_TRUE(reread(u"100002"_s));
    EXPECT_TRUE(t.app.school.SchoolIsClosing);
}

// Two different rules lead to a compound school: form 04 goes by the mark Verbund, form 02 by the
// number of attached forms. Other forms, here 25, are none even with a mark of 1.
TEST_F(RereadTest, CompoundSchoolsByTheirDirectoryMarkAndAttachedForms)
{
    struct Case {
        const char* formNumber;
        const char* compound;  // Verbund, nullptr for Null
        int attachedForms;
        bool isCompound;
    };
    // For form 04 the marks 1 and 2 mean a compound, 3 and Null do not. For form 02 with mark 0 it
    // takes exactly one attached form: none gives false, one gives true, two give false again.
    const Case cases[] = {
        {"04", "3", 0, false}, {"04", "2", 0, true}, {"04", "1", 0, true}, {"04", nullptr, 0, false},
        {"02", "0", 0, false}, {"02", "0", 1, true}, {"02", "0", 2, false}, {"25", "1", 0, false},
    };
    open(u"100002"_s);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.formNumber) + " " + (c.compound ? c.compound : "Null") + " "
                     + std::to_string(c.attachedForms));
        t.directory(u"DELETE FROM WeitereSF WHERE SNR = '100002'"_s);
        // Makes the keys G01, G02 and so on. The rows of the previous case were deleted just
        // before, so the number of rows is the number the case asks for.
        for (int i = 0; i < c.attachedForms; ++i)
            t.directory(u"INSERT INTO WeitereSF (SNR, SGL) VALUES ('100002', ?)"_s, {QVariant(u"G0"_s + QString::number(i + 1))});
        t.directory(u"UPDATE DBS SET SF = ?, Verbund = ? WHERE Schulnr = '100002'"_s,
                    {QString::fromLatin1(c.formNumber), c.compound ? QVariant(QString::fromLatin1(c.compound)) : QVariant()});
        // Starts from true, so every case that expects false shows the read clearing the flag.
        // This differs from the closing flag, which a read leaves standing.
        t.app.school.IsCompoundSchool = true;
        ASSERT_TRUE(reread(u"100002"_s));
        EXPECT_EQ(t.app.school.IsCompoundSchool, c.isCompound);
    }
}

// Changes the key that the table Schulformen holds for number 08, the number of this special-needs
// school, and checks that the kind flags go by the key and not by the number.
TEST_F(RereadTest, KindFlagsFollowTheSchoolFormKeyAsTheTableHoldsIt)
{
    struct Case {
        const char* key;  // SF of Schulformen for number 08
        const char* schoolForm;
        bool general, special, adult, waldorf, vocational;
    };
    // The order counts for the last row: "S " is not recognised, so the flags stay as the row
    // before left them, and that is the Waldorf flag of "FW". Moved or put after another row, it
    // would need other expectations.
    const Case cases[] = {
        {"S", "S ", false, true, false, false, false},
        {"GE", "GE", true, false, false, false, false},
        {"WB", "WB", false, false, true, false, false},
        {"SB", "SB", false, false, false, false, true},
        {"FW", "FW", false, false, false, true, false},
        // A key kept with its blank is no key of the list: the flags stay.
        {"S ", "S ", false, false, false, true, false},
    };
    open(u"100004"_s);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        t.keyTables(u"UPDATE Schulformen SET SF = ? WHERE Schulform = '08'"_s, {QString::fromLatin1(c.key)});
        ASSERT_TRUE(reread(u"100004"_s));
        const core::SchoolContext& s = t.app.school;
        // The context gets the key filled up to two characters, so "S" and "S " both end as "S ".
        // The flags still differ between the two, because they are looked up with the key as the
        // table has it.
        EXPECT_EQ(s.SchoolForm, QLatin1String(c.schoolForm));
        EXPECT_EQ(s.IsGeneralSchool, c.general);
        EXPECT_EQ(s.IsSpecialNeedsSchool, c.special);
        EXPECT_EQ(s.IsAdultEducationCollege, c.adult);
        EXPECT_EQ(s.IsWaldorfSchool, c.waldorf);
        EXPECT_EQ(s.IsVocationalCollege, c.vocational);
    }
}

// Checks column by column how a directory row is turned into the record and the context, with Null
// or padded values in the places where the conversion has to decide something.
TEST_F(RereadTest, FieldsAndContextComeFromTheDirectory)
{
    open(u"100001"_s);
    t.directory(u"UPDATE DBS SET ABez3 = Null, Ganztagsbetrieb = '3', OGTS = '1', KonKop = '1', tAL = '1', "
                "rplush = Null, RP = ' P ', ArtderTrägerschaft = Null, FSP = Null WHERE Schulnr = '100001'"_s);
    // Holds its own record instead of using reread(), since here the fields of the record are what
    // is checked, and it is saved at the end.
    SchoolRecord record;
    ASSERT_TRUE(record.load(t.app).ok());
    QString name;
    ASSERT_TRUE(LeseSchuldaten(t.app, u"100001"_s, record, name));
    EXPECT_EQ(name, u"Grundschule"_s);
    // Null does not become the same thing everywhere: a name turns into one blank, rplush into "0"
    // and the main focus into an empty string. ' P ' is trimmed to "P".
    EXPECT_EQ(record.text(u"B01AB3"_s), u" "_s);
    // Ganztagsbetrieb '3' is stored as a plain "1"; which type of all-day operation it was remains
    // only in the context flag HasAllDayOperationType3.
    EXPECT_EQ(record.text(u"B01GTS"_s), u"1"_s);
    EXPECT_EQ(record.text(u"B01OGTS"_s), u"1"_s);
    EXPECT_EQ(record.text(u"B01KONKOP"_s), u"1"_s);
    EXPECT_EQ(record.text(u"B01TAL"_s), u"1"_s);
    EXPECT_EQ(record.text(u"B01RPlusH"_s), u"0"_s);
    EXPECT_EQ(record.text(u"B01REFPD"_s), u"P"_s);
    EXPECT_EQ(record.text(u"B01TART"_s), u" "_s);  // the directory's own value is Null
    EXPECT_EQ(record.text(u"B01TKUR"_s), u"Stadt Beispiel"_s);
    EXPECT_EQ(record.text(u"B01SFKZ"_s), u"G "_s);
    EXPECT_EQ(record.text(u"B01KoHo"_s), u"5677412"_s);
    EXPECT_EQ(record.text(u"B01FSP"_s), u""_s);
    const core::SchoolContext& s = t.app.school;
    EXPECT_TRUE(s.IsAllDaySchool);
    EXPECT_TRUE(s.HasAllDayOperationType3);
    EXPECT_TRUE(s.IsOpenAllDaySchool);
    // The record keeps the full coordinate, 5677412, while the context holds 5677, the part above
    // the last three digits.
    EXPECT_EQ(s.SchoolNorthing, 5677);  // the kilometres, as the master-data load keeps them
    EXPECT_EQ(s.SchoolEasting, 2553);
    EXPECT_EQ(s.SchoolFormNumber, u"02"_s);
    EXPECT_EQ(s.SchoolFormName, u"Grundschule"_s);
    EXPECT_TRUE(s.IsPublicSchool);
    // Nothing reaches Satz01 before the window saves.
    EXPECT_NE(satz01(u"B01REFPD"_s), u"P"_s);
    // Up to here the re-read has changed just the record and the context. save is the step that
    // brings the values into Satz01, so a caller can still drop the record and leave the row as it
    // was.
    ASSERT_TRUE(record.save(t.app).ok());
    EXPECT_EQ(satz01(u"B01REFPD"_s), u"P"_s);
}

// Two ways for the re-read to give false, each with its own message: a number without a directory
// row is a hint to the user, a failing query an error with code and text.
TEST_F(RereadTest, AnUnknownNumberAndAFailureAreReported)
{
    open(u"100001"_s);
    EXPECT_FALSE(reread(u"999999"_s));
    EXPECT_EQ(t.ui.lastMessage().text, u"Keine Daten für Schulnummer 999999 gefunden. Bitte prüfen Sie die Schulnummer."_s);
    EXPECT_EQ(t.ui.lastMessage().title, u"Hinweis"_s);
    // The unknown number must not become the current one; the context stays with the school that
    // was open.
    EXPECT_EQ(t.app.school.CurrentSchoolNumber, u"100001"_s);

    // Removes a table the read depends on, so that the query itself fails although the school's
    // row exists. The error code is not compared, only the text around it.
    t.directory(u"DROP TABLE Schulträger"_s);
    EXPECT_FALSE(reread(u"100001"_s));
    const QString expected = u"Fehler beim Lesen der Schuldaten\r\nFehlercode = "_s;
    EXPECT_TRUE(t.ui.lastMessage().text.startsWith(expected)) << t.ui.lastMessage().text.toStdString();
    EXPECT_TRUE(t.ui.lastMessage().text.contains(u"\r\nFehler     = "_s));
    EXPECT_EQ(t.ui.lastMessage().title, u"Fehler"_s);
}

// --- the attached school forms -----------------------------------------------------------

TEST_F(SchoolDataTest, EachRefusalOfTheGridHasAValueThatFailsAndOneThatPasses)
{
    // These rows exist for the "twice" cases. The college's stored 'A02' is shown as the mark "A",
    // so typing "A" repeats it; the primary school's 'A' with a Null focus is matched by a new row
    // with "A" and an empty focus.
    t.directory(u"INSERT INTO WeitereSF (SNR, SGL, FSP) VALUES ('100006', 'A02', Null)"_s);
    t.directory(u"INSERT INTO WeitereSF (SNR, SGL, FSP) VALUES ('100001', 'A', Null)"_s);
    struct Case {
        const char* name;
        const char* school;
        bool sglColumn;
        bool adding;
        const char* sgl;  // typed SGL of a new row, stored SGL of a stored row
        const char* fails;
        const char* passes;
        const char* reason;
    };
    // Each row pairs a refused value with an accepted one for the same school. "y05" and "es" are
    // in small letters on purpose: they are accepted, and the check after the validation expects
    // them in capitals.
    const Case cases[] = {
        {"structure of GY", "100002", true, true, "", "Y09", "y05", "Falsche Schulgliederung."},
        {"course mark", "100006", true, true, "", "Q", "G", "Falsches Bildungsgangkennzeichen."},
        {"course mark twice", "100006", true, true, "", "A", "G", "Doppeltes Bildungsgangkennzeichen."},
        {"empty row", "100001", false, true, "", "", "", "Leerer Datensatz."},
        {"row twice", "100001", false, true, "A", "", "", "Doppelter Datensatz."},
        {"focus", "100004", false, true, "", "XX", "es", "Falscher Förderschwerpunkt."},
        {"focus twice", "100004", false, true, "", "LE", "ES", "Doppelter Förderschwerpunkt."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(QString::fromLatin1(c.school));
        AttachedFormRow row;
        row.adding = c.adding;
        row.typedSgl = QString::fromLatin1(c.sgl);
        const QString key = t.app.school.SchoolForm;
        // Not const, because the validation may change the typed value, for instance into
        // capitals; the caller goes on with the changed text. The passing value further down is
        // read back for this reason.
        QString failing = QString::fromLatin1(c.fails);
        const auto refused = c.sglColumn ? ValidateSgl(t.app, key, row, failing) : ValidateFsp(t.app, key, row, failing);
        ASSERT_TRUE(refused.has_value());
        EXPECT_EQ(refused->reason, QString::fromUtf8(c.reason));
        EXPECT_TRUE(refused->request.startsWith(u"Bitte wählen Sie"_s));
        EXPECT_TRUE(refused->tail.startsWith(u"der Auswahlbox"_s));

        // The passing value of the "twice" cases is a row the school does not have yet.
        AttachedFormRow other = row;
        // In these two cases the typed focus is empty both times, so the difference must come from
        // the row: with "B" as its form it is neither empty nor a repetition.
        if (QByteArrayView(c.name) == "empty row" || QByteArrayView(c.name) == "row twice")
            other.typedSgl = u"B"_s;
        QString passing = QString::fromLatin1(c.passes);
        const auto accepted = c.sglColumn ? ValidateSgl(t.app, key, other, passing) : ValidateFsp(t.app, key, other, passing);
        EXPECT_FALSE(accepted.has_value()) << accepted->reason.toStdString();
        if (!QByteArrayView(c.school).startsWith("100006")) {
            EXPECT_EQ(passing, passing.toUpper());  // codes are taken upper-cased
        }
    }

    // A "GE" school may type a structure the table does not know.
    open(u"100003"_s);
    QString unknown = u"zz"_s;
    EXPECT_FALSE(ValidateSgl(t.app, t.app.school.SchoolForm, {}, unknown).has_value());
    EXPECT_EQ(unknown, u"ZZ"_s);
    // A stored row's own value is accepted again.
    open(u"100004"_s);
    // Contrast to the case "focus twice": there "LE" is refused for a row being added, here the
    // row is already stored with "LE" and must not be taken for a duplicate of itself.
    AttachedFormRow stored{false, {}, u"LE"_s, {}};
    QString same = u"LE"_s;
    EXPECT_FALSE(ValidateFsp(t.app, t.app.school.SchoolForm, stored, same).has_value());
}

// The college with rules of its own checks a course mark against its own
// rows of SF_Kennzeichen (by its number, bound), every other college against
// the rows without a school number.
TEST_F(SchoolDataTest, TheCollegeWithOwnRulesChecksCourseMarksAgainstItsOwnRows)
{
    t.keyTables(u"INSERT INTO SF_Kennzeichen (SGL, Kennzeichen, Fachklasse, SNR, Bemerkung) "
                u"VALUES ('D01', 'OWN', 'F7', ?, 'x')"_s,
                {core::CollegeWithOwnRulesNumber()});
    const struct {
        const char* number;
        const char* mark;
        bool accepted;
    } cases[] = {
        {"163910", "OWN", true}, {"163910", "B", false}, {"100006", "OWN", false}, {"100006", "G", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.number) + " " + c.mark);
        open(u"100006"_s);
        // The installation is opened as the demo college, so the context has the flags of an
        // adult-education college, and then only the number is exchanged. The validation takes its
        // rows by this number. open() at the start of the next round sets it back.
        t.app.school.CurrentSchoolNumber = QString::fromLatin1(c.number);
        ASSERT_TRUE(t.app.school.IsAdultEducationCollege);
        QString mark = QString::fromLatin1(c.mark);
        const auto refused = ValidateSgl(t.app, t.app.school.SchoolForm, {}, mark);
        EXPECT_EQ(!refused.has_value(), c.accepted);
    }
}

// Compares captions, hidden columns and pick lists for four kinds of school, runs the list
// statements against the key tables, and ends with the way a course mark is shown and stored.
TEST_F(SchoolDataTest, GridLayoutAndListsFollowTheSchool)
{
    struct Case {
        const char* number;
        const char* caption;
        QStringList hidden;
        const char* sglCaption;
        bool sglList;
    };
    const Case cases[] = {
        {"100001", "Schulgliederung und für diese Schule verfügte Förderschwerpunkte", {u"SNR"_s, u"Fachklasse"_s}, "SGL", true},
        {"100004", "Für diese Schule genehmigte Förderschwerpunkte",
         {u"SNR"_s, u"Fachklasse"_s, u"SGL"_s, u"BeschreibungSGL"_s}, "SGL", true},
        {"100006", "Bildungsgänge", {u"SNR"_s, u"Fachklasse"_s, u"FSP"_s, u"BeschreibungFSP"_s}, "BKZ", true},
        {"100005", "Schulgliederung und für diese Schule genehmigte Förderschwerpunkte", {u"SNR"_s, u"Fachklasse"_s},
         "SGL", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        open(QString::fromLatin1(c.number));
        const QString key = satz01(u"B01SFKZ"_s);
        const AttachedFormsGridSetup setup = AttachedFormsGrid(t.app.school, key);
        EXPECT_EQ(setup.gridCaption, QString::fromUtf8(c.caption));
        EXPECT_EQ(setup.hiddenColumns, c.hidden);
        EXPECT_EQ(setup.sglCaption, QLatin1String(c.sglCaption));
        EXPECT_EQ(setup.params, QVariantList{t.app.school.CurrentSchoolNumber});
        // The vocational college has no list for the SGL column although the column is visible;
        // its caption is "SGL" as for other schools. The caller must be ready for the empty
        // optional.
        EXPECT_EQ(SglList(t.app.school, key).has_value(), c.sglList);
        // The lists prepare and offer rows of the school form.
        if (const auto list = SglList(t.app.school, key)) {
            auto rows = t.app.db.KeyTablesDb->openRecordset(list->statement, list->params);
            ASSERT_TRUE(rows.ok()) << rows.error().description.toStdString();
            // The demo schools that pick structures or course marks find some.
            if (!setup.hiddenColumns.contains(u"SGL"_s)) {
                // Only asked where the SGL column is shown. For the special-needs school the
                // column is hidden, so its list has to run without error but may be empty.
                EXPECT_FALSE(rows.value()->eof());
            }
        }
        const AttachedFormsList fsp = FspList(t.app.school, key);
        auto rows = t.app.db.KeyTablesDb->openRecordset(fsp.statement, fsp.params);
        ASSERT_TRUE(rows.ok()) << rows.error().description.toStdString();
    }
    // The adult-education college shows its stored "A02" as "A" with its description.
    open(u"100006"_s);
    EXPECT_EQ(ShownSgl(t.app.school, u"A02"_s), u"A"_s);
    EXPECT_EQ(SglDescription(t.app, u"A02"_s), u"Abendrealschule, Bildungsgang A (Beispieldaten)"_s);
    QVariant snr, sgl = u"A"_s;
    // The reverse of ShownSgl for a row being added: the empty school number is filled in from the
    // context, and the mark "A" becomes the stored key "A02" again. Without this step the row
    // would be kept under the short mark.
    CompleteAttachedFormRow(t.app.school, true, snr, sgl);
    EXPECT_EQ(snr.toString(), u"100006"_s);
    EXPECT_EQ(sgl.toString(), u"A02"_s);
}

// The number passed is that of the forms left after the deletion. With 1 left nothing changes;
// with 0 the compound ends, the kind code goes from "AS" to "A", and the school's S42SGL is
// emptied.
TEST_F(SchoolDataTest, DeletingTheLastFormOfAPrimarySchoolEndsItsCompound)
{
    open(u"100001"_s);
    t.survey(u"DELETE FROM Satz42"_s);  // the installation's sample rows
    t.survey(u"INSERT INTO Satz42 (zSNR, S42SGL) VALUES ('100001', 'G01')"_s);
    t.survey(u"INSERT INTO Satz42 (zSNR, S42SGL) VALUES ('100002', 'Y01')"_s);
    t.app.school.IsCompoundSchool = true;
    t.app.school.SchoolKindCode = u"AS"_s;
    AfterAttachedFormsDeleted(t.app, 1);
    EXPECT_TRUE(t.app.school.IsCompoundSchool);
    AfterAttachedFormsDeleted(t.app, 0);
    EXPECT_FALSE(t.app.school.IsCompoundSchool);
    EXPECT_EQ(t.app.school.SchoolKindCode, u"A"_s);
    EXPECT_EQ(text(t.surveyValue(u"SELECT S42SGL FROM Satz42 WHERE zSNR = '100001'"_s)), u""_s);
    // The row of the other school must come through untouched, which shows that the emptying is
    // limited to the current school number.
    EXPECT_EQ(text(t.surveyValue(u"SELECT S42SGL FROM Satz42 WHERE zSNR = '100002'"_s)), u"Y01"_s);
    AfterAttachedFormAdded(t.app);
    EXPECT_TRUE(t.app.school.IsCompoundSchool);
}

// Rebuilds the current school's part of Satz04 from the directory. The old row 'OLD' has to
// disappear, the row of school 100002 has to stay.
TEST_F(SchoolDataTest, TheSurveyCopyOfTheAttachedFormsHasTrimmedCodesAndNoNulls)
{
    open(u"100003"_s);
    t.survey(u"INSERT INTO Satz04 (zSNR, B04GL, B04FSP) VALUES ('100003', 'OLD', '')"_s);
    t.survey(u"INSERT INTO Satz04 (zSNR, B04GL, B04FSP) VALUES ('100002', 'KEP', '')"_s);
    // The office's directory may hold codes with blanks around them.
    for (const char* column : {"SGL", "FSP"})
        ASSERT_TRUE(t.app.db.SchoolDirectoryDb->alterField(u"WeitereSF"_s, QString::fromLatin1(column),
                                                           platform::db::FieldType::Text, 5)
                        .ok());
    t.directory(u"INSERT INTO WeitereSF (SNR, SGL, FSP) VALUES ('100003', Null, ' LE ')"_s);
    t.directory(u"INSERT INTO WeitereSF (SNR, SGL, FSP) VALUES ('100003', ' E01 ', Null)"_s);
    ASSERT_TRUE(AbgleichSatz04WeitereSF(t.app).ok());
    auto rows = t.app.db.SurveyDb->openRecordset(
        u"SELECT B04GL, B04FSP FROM Satz04 WHERE zSNR = '100003' ORDER BY B04GL, B04FSP"_s);
    ASSERT_TRUE(rows.ok());
    QStringList copied;
    for (auto& r = *rows.value(); !r.eof(); (void)r.moveNext())
        copied.append(text(r.value(u"B04GL"_s)) + u'|' + text(r.value(u"B04FSP"_s)));
    // Three rows come out: the demo school's own A05 and the two inserted above. ' E01 ' and ' LE
    // ' lose their blanks, each Null turns into an empty text, and the empty form sorts first.
    EXPECT_EQ(copied, (QStringList{u"|LE"_s, u"A05|"_s, u"E01|"_s}));
    EXPECT_EQ(t.surveyCount(u"Satz04"_s, u"100002"_s), 1);

    // A failure leaves the copy as it was and is shown.
    testing_support::FailWritesTo(t.app.paths.SurveyDbPath, u"Satz04"_s, u"INSERT"_s, u"NEW.B04GL = 'E01'"_s);
    EXPECT_FALSE(AbgleichSatz04WeitereSF(t.app).ok());
    EXPECT_TRUE(t.ui.lastMessage().text.startsWith(u"Error "_s));
    EXPECT_EQ(t.ui.lastMessage().title, u"Error"_s);
    EXPECT_EQ(t.surveyCount(u"Satz04"_s, u"100003"_s), 3);
}

// A delivery file gave the special school the key of a primary school,
// which the school directory's number does not give: the school's form is
// named by its key, in the program and in the window, not by the old form's
// name nor by none.
TEST_F(SchoolDataTest, AFormKeyTheDirectoryDoesNotGiveIsNamedByTheKey)
{
    t.logIn(u"100004"_s);
    // With this flag set the activation would read the directory again, as after a program update.
    // It is cleared so that the forms below show what the loaded row gives.
    t.app.startup.ProgramVersionChanged = false;
    SchoolDataForm form(t.app, evaluation, &menus);
    form.Load();
    form.Activate();
    // The context and the window use different names for the same school: the context has the
    // longer one, the window the one that belongs to the form key.
    ASSERT_EQ(t.app.school.SchoolFormName, u"Förderschule im Bereich G/H"_s);
    EXPECT_EQ(form.view().schoolFormName, u"Förderschule"_s);

    t.survey(u"UPDATE Satz01 SET B01SFKZ = 'G' WHERE zSNR = '100004'"_s);
    // The changed key takes effect only with a new load. The context then has key and name from
    // Satz01, "G " and Grundschule, next to the number 08 from the directory, so code that needs
    // the kind of school must not derive it from the number.
    ASSERT_TRUE(LoadSchoolMasterData(t.app));
    EXPECT_EQ(t.app.school.SchoolForm, u"G "_s);
    EXPECT_EQ(t.app.school.SchoolFormNumber, u"08"_s);  // the directory's number stays
    EXPECT_EQ(t.app.school.SchoolFormName, u"Grundschule"_s);
    SchoolDataForm again(t.app, evaluation, &menus);
    again.Load();
    again.Activate();
    EXPECT_EQ(again.view().schoolFormName, u"Grundschule"_s);
}

}  // namespace

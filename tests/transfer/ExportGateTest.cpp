/*
 * Checks the gate that decides whether a school's delivery is written, together with the
 * department and school-authority exports beside it. Many tests set up a school that passes, spoil
 * one condition, run the export and compare the return value, the file on disk and the messages
 * shown. Scripted windows stand in for the gate's lists and hand the user's decision back through
 * two flags of the App, EmergencyExitArmed and UserCancelled. Answers, texts and files have to be
 * queued before the call that asks for them. The table-driven tests that damage data build a new
 * installation for each case.
 */
#include "RecordFileFixture.h"

#include "core/App.h"
#include "core/BuildKind.h"
#include "platform/base/Text.h"
#include "transfer/ExportGate.h"
#include "transfer/KeysAndDefaultData.h"
#include "transfer/RecordFile.h"
#include "transfer/defaults/DefaultDataLayout.h"
#include "support/DatabaseFaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <tuple>

using namespace testing_support;
using namespace Qt::StringLiterals;

namespace {

// The gate's lists as the windows behave: the hard-error list disarms and
// clears the cancel when it opens, the user may arm the exit, and OK sets
// the cancel unless the exit is armed.
class ScriptedGateWindows : public transfer::ExportGateWindows {
public:
    // The user's arming of the exit. It is applied after the opening has disarmed it, so setting
    // the App's flag before the call would have no effect.
    bool armExit = false;
    // The list closed some other way than by its OK (the program told to
    // quit, the window destroyed): the cancel stays as the opening left it.
    bool leftWithoutOk = false;
    int hardErrorLists = 0;
    QString hardErrorCount;
    QStringList uncheckedShown;

    // Three outcomes matter to the gate. OK with the exit unarmed gives UserCancelled true; OK
    // with it armed gives false, and the access code is asked for next; closing without OK and
    // unarmed leaves both flags false, and the gate still has to refuse.
    void ShowHardErrors(core::App& app, const QString& count) override
    {
        ++hardErrorLists;
        hardErrorCount = count;
        // Both flags are reset before the user acts, so nothing left by an earlier action can arm
        // the exit or count as a cancel.
        app.EmergencyExitArmed = false;
        app.UserCancelled = false;
        if (armExit)
            app.EmergencyExitArmed = true;
        if (!leftWithoutOk)
            app.UserCancelled = !app.EmergencyExitArmed;
    }
    void ShowUncheckedForms(core::App& app) override
    {
        // The list is filled by the time the window opens. It may hold empty entries, which are
        // passed over so that a test compares form names alone.
        for (const QString& text : app.delivery.UncheckedBelegeList)
            if (!text.isEmpty())
                uncheckedShown.append(text);
    }
};

// The helpers are public because the arrange functions of the case tables receive the fixture by
// reference and call them from outside the class.
class ExportGateTest : public RecordFileTest {
public:
    // A gymnasium whose every form holds rows checked by its total check on
    // 2 May 2023: the gate lets its delivery out.
    void readyGymnasium()
    {
        asGymnasium();
        t.app.DeliveryExport = true;
        t.app.settings.EmergencyExitCode = u"wurfix"_s;
        addSchoolRows(u"100002"_s);
        // Three tables are updated in place and the five below get one new row each. All carry the
        // date of the total check, so no form is newer than it. The literal puts the month first,
        // so #5/2/2023# is the same day as the text '02.05.2023' further down.
        for (const char* table : {"Satz02", "Satz42", "Satz43"})
            t.survey(u"UPDATE " + QLatin1String(table) + u" SET aktiv = True, geprüft = #5/2/2023#");
        for (const char* table : {"Satz51", "Satz61", "Satz71", "Satz81", "Satz93"})
            addCheckedRow(QString::fromLatin1(table));
        // The total check is recorded for survey 4. A case that changes the survey number has to
        // move this row along with it.
        t.admin(u"INSERT INTO GesamtPrüfung (zSNR, Erhebung, PlDatum) VALUES ('100002', 4, '02.05.2023')"_s);
    }

    void addCheckedRow(const QString& table)
    {
        // A table name cannot be bound as a parameter, so it is joined into the statement.
        t.survey(u"INSERT INTO " + table + u" (zSNR, aktiv, geprüft) VALUES ('100002', True, #5/2/2023#)");
    }

    // A hard finding of the form with the number, in the catalogue of the
    // school's form.
    void hardError(int beleg)
    {
        // Two rows are needed. The catalogue row gives code ZZ99 the mark 'H' for this form and
        // school form GY; the finding then refers to it by code and Beleg. A finding without its
        // catalogue row would not hold the delivery.
        t.keyTables(u"INSERT INTO FehlerTabelle_2014 (FC, BC, SF, MK) VALUES ('ZZ99', ?, 'GY', 'H')"_s, {beleg});
        t.admin(u"INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol, Datum, ART) "
                u"VALUES ('100002', ?, 'K1', 'ZZ99', '02.05.2023', '1')"_s,
                {beleg});
    }

    // The school has read the office's default data of the kinds named, of
    // the survey's year, under the marker of this build.
    void defaultDataRead(bool tracks, bool addresses)
    {
        // Default data count as current by two signs that must agree: the marker in Vorgabe and
        // the survey's year in the data themselves. Both are taken from the program's own
        // functions, so the helper does not depend on their format.
        const QString year = QString::number(transfer::defaults::DefaultDataYear(t.app.SchoolYearText));
        const QString marker = transfer::DefaultDataMarker(t.app, core::TestBuild);
        // The old row is removed first, so exactly the kinds named are marked; a kind left out
        // gets a null string in its column.
        t.admin(u"DELETE * FROM Vorgabe WHERE zSNR = '100002'"_s);
        t.admin(u"INSERT INTO Vorgabe (zSNR, SCDDatei, AdressenDatei, Schuljahr) VALUES ('100002', ?, ?, '')"_s,
                {tracks ? marker : QString(), addresses ? marker : QString()});
        if (tracks)
            t.survey(u"UPDATE Satz51 SET V51JAHR = ?, V51VORGABE = True WHERE zSNR = '100002'"_s, {year});
        // The year of the address data is kept in Satz02, that of the leaver tracks in Satz51,
        // where a flag is set as well.
        if (addresses)
            t.survey(u"UPDATE Satz02 SET B02VORDAT = ? WHERE zSNR = '100002'"_s, {year});
    }

    // Repeated calls within one test share the windows object, so its counters and lists add up
    // over them.
    bool prepare() { return transfer::PrepareDelivery(t.app, menus, windows); }

    // Looks at the disk and not at the return value, so a success reported without a file, or a
    // file left behind by a refusal, is noticed.
    bool delivered() const { return QFile::exists(transfer::DeliveryFilePath(t.app)); }

    // Joins title and text of each message in the order shown, so one comparison of lists covers
    // title, text, order and number.
    QStringList shownTexts() const
    {
        QStringList out;
        for (const platform::ui::Message& m : t.ui.messages)
            out.append(m.title + u": " + m.text);
        return out;
    }

    ScriptedGateWindows windows;
};

// One installation per case of a table.
class GateScene : public ExportGateTest {
public:
    // TEST_F normally supplies this body. The empty one makes the class concrete, so that a scene
    // can be a local variable. The framework calls neither SetUp nor TearDown on such an object,
    // so its state has to come from constructors and explicit calls.
    void TestBody() override {}
};

// Each case starts from a school that passes and spoils it by arrange. Taken together the cases
// fix the order of the gate: hard errors are settled before default data are looked at, and an
// exit opened by the right code passes over both.
TEST_F(ExportGateTest, GateStatesDecideWhetherTheDeliveryIsWritten)
{
    // The two refusals belong to different switches: this text goes with PresetDataRequired and
    // the leaver tracks, the next one with PresetDataExpected and the addresses.
    const QString sd = u"Sie haben keine aktuellen SCD012-Vorgabedaten eingelesen. Bitte nachholen. Abbruch der Funktion"_s;
    const QString ad = u"Sie haben keine aktuellen Adressen-Vorgabedaten eingelesen. Bitte nachholen. Abbruch der Funktion"_s;
    struct Case {
        const char* name;
        std::function<void(ExportGateTest&)> arrange;
        bool written;
        QStringList messages;  // "title: text" in order
        int hardErrorLists;
        // The length of this list is also the number of code questions expected. An empty string
        // is an OK without input, which differs from a cancel but refuses just as silently.
        QStringList codeEntries;  // answers to the access code question, "<cancel>" cancels
    };
    const Case cases[] = {
        {"ready", [](ExportGateTest&) {}, true, {}, 0, {}},
        {"a cancel left by an earlier action does not refuse", [](ExportGateTest& f) { f.t.app.UserCancelled = true; },
         true, {}, 0, {}},
        {"no total check recorded",
         [](ExportGateTest& f) { f.t.admin(u"DELETE * FROM GesamtPrüfung"_s); }, false,
         {u"Bitte beachten: Bitte machen Sie zuerst eine Gesamtprüfung."_s}, 0, {}},
        {"no teacher rows",
         [](ExportGateTest& f) { f.t.survey(u"DELETE * FROM Satz61"_s); f.t.ui.queueAnswer(platform::ui::Answer::Yes); },
         false, {}, 0, {}},
        {"hard errors, left by OK", [](ExportGateTest& f) { f.hardError(81); }, false, {}, 1, {}},
        {"hard errors, the list closed without its OK",
         [](ExportGateTest& f) {
             f.hardError(81);
             // On return neither flag is set, so the gate cannot go by UserCancelled alone: an
             // exit that was not armed has to be enough to refuse.
             f.windows.leftWithoutOk = true;
         },
         false, {}, 1, {}},
        {"hard errors left by OK end the gate before the default data are asked for",
         [](ExportGateTest& f) {
             f.hardError(81);
             // These data are required but not read, which would bring a message of its own. The
             // empty list of messages shows that the gate ended before that check.
             f.t.app.setup.PresetDataRequired = true;
         },
         false, {}, 1, {}},
        {"hard errors, exit armed and the code given",
         [](ExportGateTest& f) {
             f.hardError(81);
             // Arming alone does not open the exit; the code still has to match exactly. "wurfix"
             // lets the delivery out, while "WURFIX" is refused with a message.
             f.windows.armExit = true;
             // The exit passes over the default-data checks too.
             f.t.app.setup.PresetDataRequired = true;
         },
         true, {}, 1, {u"wurfix"_s}},
        {"the code in capitals",
         [](ExportGateTest& f) { f.hardError(81); f.windows.armExit = true; }, false,
         {u"Notausgang: Falsche Eingabe"_s}, 1, {u"WURFIX"_s}},
        {"no code entered", [](ExportGateTest& f) { f.hardError(81); f.windows.armExit = true; }, false, {}, 1,
         {QString()}},
        {"the code question cancelled", [](ExportGateTest& f) { f.hardError(81); f.windows.armExit = true; }, false,
         {}, 1, {u"<cancel>"_s}},
        {"an installation without a code opens no exit",
         [](ExportGateTest& f) {
             f.hardError(81);
             f.windows.armExit = true;
             // With no code configured the question is still asked, but the entry that opens the
             // exit in the case above is refused.
             f.t.app.settings.EmergencyExitCode.clear();
         },
         false, {u"Notausgang: Falsche Eingabe"_s}, 1, {u"wurfix"_s}},
        {"the office's switch passes over hard errors but not the default data",
         [](ExportGateTest& f) {
             f.hardError(81);
             // The switch suppresses both the list and the code question, hence 0 lists and no
             // entries. Unlike the exit it leaves the default-data checks in force.
             f.t.app.HardErrorGateBypass = true;
             f.t.app.setup.PresetDataRequired = true;
         },
         false, {u"Achtung: "_s + sd}, 0, {}},
        {"a closing school is held only by the leavers and examination forms",
         [](ExportGateTest& f) { f.hardError(81); f.t.app.school.SchoolIsClosing = true; }, true, {}, 0, {}},
        {"a closing school with a hard leaver error",
         [](ExportGateTest& f) { f.hardError(12); f.t.app.school.SchoolIsClosing = true; }, false, {}, 1, {}},
        {"a closing school with a hard examination error",
         [](ExportGateTest& f) { f.hardError(11); f.t.app.school.SchoolIsClosing = true; }, false, {}, 1, {}},
        {"address default data expected", [](ExportGateTest& f) { f.t.app.school.PresetDataExpected = true; }, false,
         {u"Achtung: "_s + ad}, 0, {}},
        {"address default data expected and read",
         [](ExportGateTest& f) {
             f.t.app.school.PresetDataExpected = true;
             // Addresses alone are enough here, because leaver tracks are asked for by the other
             // switch, which is not set.
             f.defaultDataRead(false, true);
         },
         true, {}, 0, {}},
        {"leaver track default data required and read, address default data expected but not read",
         [](ExportGateTest& f) {
             f.t.app.setup.PresetDataRequired = true;
             f.t.app.school.PresetDataExpected = true;
             // The tracks are current, so their check passes and the address text is the one
             // shown. One kind does not stand in for the other.
             f.defaultDataRead(true, false);
         },
         false, {u"Achtung: "_s + ad}, 0, {}},
        {"both kinds of default data required and read",
         [](ExportGateTest& f) {
             f.t.app.setup.PresetDataRequired = true;
             f.t.app.school.PresetDataExpected = true;
             f.defaultDataRead(true, true);
         },
         true, {}, 0, {}},
        {"address default data read, leaver track default data required but not read",
         [](ExportGateTest& f) {
             f.t.app.setup.PresetDataRequired = true;
             f.defaultDataRead(false, true);
         },
         false, {u"Achtung: "_s + sd}, 0, {}},
        {"address default data are not asked of a closing school",
         [](ExportGateTest& f) {
             f.t.app.school.PresetDataExpected = true;
             // The addresses are expected and not read, so the closing flag is the one thing that
             // lets this delivery out.
             f.t.app.school.SchoolIsClosing = true;
         },
         true, {}, 0, {}},
        {"default data matter only in the main survey",
         [](ExportGateTest& f) {
             f.t.app.setup.PresetDataRequired = true;
             // Survey number and recorded total check move together. Changing the number alone
             // would leave the check recorded for another survey, and the case would no longer be
             // about default data.
             f.t.app.SurveyNumber = 3;
             f.t.admin(u"UPDATE GesamtPrüfung SET Erhebung = 3"_s);
         },
         true, {}, 0, {}},
        {"a record file that cannot be made is no delivery",
         [](ExportGateTest& f) { f.t.app.paths.DefaultDataDir = f.t.path(u"kein/ordner/"_s); }, false,
         {}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new installation for each case, because some cases delete rows or change paths and
        // settings that would carry over to the next.
        GateScene f;
        f.readyGymnasium();
        c.arrange(f);
        for (const QString& entry : c.codeEntries) {
            if (entry == u"<cancel>")
                f.t.ui.queueTextCancel();
            else
                f.t.ui.queueText(entry);
        }
        // Messages shown while the case was being set up are noted, so that only those of the gate
        // count towards the expectation.
        const QStringList messagesBefore = f.shownTexts();
        const bool written = f.prepare();
        EXPECT_EQ(written, c.written);
        // Return value and file are held to the same expectation, so neither can be right without
        // the other.
        EXPECT_EQ(f.delivered(), c.written);
        EXPECT_EQ(f.windows.hardErrorLists, c.hardErrorLists);
        // The exit serves one run. It is disarmed again in each case, including the one where it
        // let the delivery out.
        EXPECT_FALSE(f.t.app.EmergencyExitArmed);
        EXPECT_EQ(f.t.ui.textQuestions.size(), c.codeEntries.size());
        for (const platform::ui::TextQuestion& q : f.t.ui.textQuestions) {
            EXPECT_EQ(q.prompt, u"Bitte das Notausgangs-Passwort eingeben"_s);
            EXPECT_EQ(q.title, u"Notausgang"_s);
            EXPECT_TRUE(q.masked);
        }
        // The messages of two cases are fixed only in part, so they are checked by their beginning
        // or their mere presence instead of through the table.
        if (std::string(c.name) == "no teacher rows") {
            // Asked about the empty form first, then refused for it.
            const QStringList shown = f.shownTexts();
            ASSERT_EQ(shown.size(), 2);
            EXPECT_TRUE(shown.at(0).startsWith(u"Achtung: In den Belegen: "_s));
            EXPECT_EQ(shown.at(1), u"Bitte prüfen: Es wurden keine LID123-Daten gefunden!"_s);
        } else if (std::string(c.name) == "a record file that cannot be made is no delivery") {
            EXPECT_FALSE(f.shownTexts().isEmpty());  // the writer tells why
        } else {
            EXPECT_EQ(f.shownTexts(), messagesBefore + c.messages);
        }
    }
}

TEST_F(ExportGateTest, AnOutdatedTotalCheckListsTheFormsChangedSince)
{
    readyGymnasium();
    // Moves the check of Satz81 to 3 May, one day after the total check of 2 May. One form is then
    // newer than the total check, and the list must name that one alone.
    t.survey(u"UPDATE Satz81 SET geprüft = #5/3/2023#"_s);
    EXPECT_FALSE(prepare());
    EXPECT_EQ(windows.uncheckedShown, QStringList{u"KLD323 - Klassendaten"_s});
    EXPECT_TRUE(t.ui.messages.isEmpty());
    // A beep and the list of forms take the place of a message box here.
    EXPECT_EQ(t.ui.beeps, 1);
    EXPECT_FALSE(delivered());
}

TEST_F(ExportGateTest, EmptyFormsAreAskedAboutExceptAtPrimaryAndClosingSchools)
{
    readyGymnasium();
    // These two deletions are what the question below lists as UVD223 and
    // Abiturprüfungsergebnisse. The rest of the school stays ready, so the question alone decides
    // the outcome.
    t.survey(u"DELETE * FROM Satz93"_s);
    t.survey(u"DELETE * FROM Satz71"_s);
    t.ui.queueAnswer(platform::ui::Answer::No);
    EXPECT_FALSE(prepare());
    ASSERT_EQ(t.ui.messages.size(), 1);
    const platform::ui::Message& question = t.ui.messages.at(0);
    EXPECT_EQ(question.text, u"In den Belegen: \r\n\r\n\tUVD223\r\n\tAbiturprüfungsergebnisse\r\n\r\n"
                             u"sind keine Daten vorhanden.\r\nTrotzdem bereitstellen?"_s);
    EXPECT_EQ(question.title, u"Achtung"_s);
    EXPECT_EQ(question.buttons, platform::ui::Buttons::YesNo);
    // The buttons are counted from 0, so 1 preselects No and pressing Enter does not deliver.
    EXPECT_EQ(question.defaultButton, 1);  // No
    EXPECT_FALSE(delivered());

    // Yes goes on to the total check, which covers what is there.
    t.ui.messages.clear();
    t.ui.queueAnswer(platform::ui::Answer::Yes);
    EXPECT_TRUE(prepare());
    EXPECT_TRUE(delivered());

    // Examination results are asked of GY, GE and SG only; "G" and a closing
    // school are never asked.
    t.app.school.SchoolForm = u"HA"_s;
    // The question is built directly, without running the gate. It may still name the other empty
    // form, so the test looks for the examination entry alone.
    EXPECT_EQ(transfer::EmptyFormsQuestion(t.app).count(u"Abitur"_s), 0);
    // Both tables are still empty, so the question would appear if it were asked. The primary form
    // is written with its trailing blank, two characters like the other codes. GY was asked above,
    // so for it the closing flag makes the difference.
    for (const auto& [form, closing] : {std::pair(u"G "_s, false), std::pair(u"GY"_s, true)}) {
        t.ui.messages.clear();
        t.app.school.SchoolForm = form;
        t.app.school.SchoolIsClosing = closing;
        EXPECT_TRUE(prepare());
        for (const platform::ui::Message& m : t.ui.messages)
            EXPECT_FALSE(m.text.startsWith(u"In den Belegen"_s));
    }
}

TEST_F(ExportGateTest, DepartmentDataAreWrittenOnlyAfterTheConfirmation)
{
    asVocationalCollege();
    t.ui.queueAnswer(platform::ui::Answer::Cancel);
    EXPECT_FALSE(transfer::ExportDepartmentData(t.app, menus));
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.messages.at(0).text, u"Bitte beachten Sie:\r\n Die Klassenbezeichnungen der einzelnen Abteilungen "
                                        u"müssen eindeutig sein"_s);
    EXPECT_EQ(t.ui.messages.at(0).title, u"Hinweis"_s);
    EXPECT_EQ(t.ui.messages.at(0).buttons, platform::ui::Buttons::OkCancel);
    // No dialog was opened, which shows that the confirmation comes before the choice of a file
    // and that a cancel ends the export there.
    EXPECT_TRUE(t.ui.fileDialogs.isEmpty());

    t.ui.queueAnswer(platform::ui::Answer::Ok);
    const QString chosen = t.path(u"abteilung.txt"_s);
    // The answer and the file are both queued before the call, since the export asks for one
    // directly after the other.
    t.ui.queueFile(chosen);
    EXPECT_TRUE(transfer::ExportDepartmentData(t.app, menus));
    EXPECT_EQ(t.ui.fileDialogs.size(), 1);
    EXPECT_TRUE(QFile::exists(chosen));
}

TEST_F(ExportGateTest, OnlyAPrivateSchoolIsAskedBeforeItsSchoolAuthorityFile)
{
    asGymnasium();
    EXPECT_FALSE(transfer::ExportSchoolAuthorityData(t.app, menus));  // the Save dialog, cancelled
    EXPECT_TRUE(t.ui.messages.isEmpty());
    EXPECT_EQ(t.ui.fileDialogs.size(), 1);
    // The flag stays set after the cancelled dialog, so it tells which export was last chosen and
    // not that a file was made.
    EXPECT_TRUE(t.app.SchoolAuthorityExport);

    // The same installation goes on as a private school. The recorded messages and dialogs are not
    // cleared, so the counts below continue from those above.
    asWaldorfSchool();
    t.ui.queueAnswer(platform::ui::Answer::No);
    EXPECT_FALSE(transfer::ExportSchoolAuthorityData(t.app, menus));
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.messages.at(0).text,
              u"Es werden personenbezogene Daten in eine lesbare Textdatei geschrieben.\r\n\r\nBeachten Sie bitte die "
              u"Datenschutzrichtlinien und -gesetze beim Umgang \r\nmit dieser Datei.\r\n\r\nDaten entladen?"_s);
    EXPECT_EQ(t.ui.messages.at(0).defaultButton, 1);
    EXPECT_EQ(t.ui.fileDialogs.size(), 1);  // none more
    EXPECT_TRUE(t.app.SchoolAuthorityExport);

    // No file is queued, so the result is left unexamined. The second dialog is what shows that
    // Yes leads on to the choice of a file.
    t.ui.queueAnswer(platform::ui::Answer::Yes);
    transfer::ExportSchoolAuthorityData(t.app, menus);
    EXPECT_EQ(t.ui.fileDialogs.size(), 2);
}

// A file that lacks lines (a writer could not read its table) or whose count
// could not be kept is not reported as made: its failure is shown once and
// there is no "wurde erstellt". A file that lacks lines is removed and gets
// no control file; one whose count could not be kept stays as written.
TEST_F(ExportGateTest, AnIncompleteFileIsNotReportedAsMade)
{
    // Selects the function to call and how its target is found: the delivery has a fixed path,
    // while the other two ask for theirs in a dialog.
    enum Export { Delivery, DepartmentData, SchoolAuthority };
    struct Case {
        const char* name;
        Export exported;
        std::function<void(ExportGateTest&)> arrange;
        QString shown;  // "title: " and the start of the one message the file's writing shows
        bool commentsWritten;
    };
    // Makes reading Satz03, the comments, fail in the survey database. The other tables stay
    // readable, so the file is begun and then lacks those lines.
    const auto commentsUnreadable = [](ExportGateTest& f) {
        FailReadsOf(f.t.app.paths.SurveyDbPath, u"Satz03"_s);
    };
    // A directory with the name of the control file stands in its place, so the control file
    // cannot be opened for writing while the export itself can.
    const auto controlFileBlocked = [](ExportGateTest& f) {
        ASSERT_TRUE(QDir().mkpath(f.t.app.paths.DefaultDataDir + u"Satz"_s));
    };
    const QString comments = u"Fehler: Fehler beim Schreiben der Kommentare (Satzart 03): "_s;
    const Case cases[] = {
        {"department data without their comments", DepartmentData, commentsUnreadable, comments, false},
        {"a school-authority file without its comments", SchoolAuthority, commentsUnreadable, comments, false},
        {"a delivery without its comments", Delivery, commentsUnreadable, comments, false},
        {"department data whose control file cannot be written", DepartmentData, controlFileBlocked,
         u"Kritischer Fehler: Fehler beim Erstellen der Datei "_s, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GateScene f;
        f.readyGymnasium();
        // readyGymnasium switches the delivery on, so it has to be switched off again for the
        // other two exports. For a school-authority file both flags are false.
        f.t.app.DeliveryExport = c.exported == Delivery;
        f.t.app.DepartmentDataMode = c.exported == DepartmentData;
        c.arrange(f);
        const QString target = c.exported == Delivery ? f.deliveryFile() : f.t.path(u"export.txt"_s);
        bool written = true;
        if (c.exported == Delivery) {
            written = f.prepare();
        } else if (c.exported == DepartmentData) {
            f.t.ui.queueAnswer(platform::ui::Answer::Ok);
            f.t.ui.queueFile(target);
            written = transfer::ExportDepartmentData(f.t.app, f.menus);
        } else {
            // The school is a gymnasium and so is not asked first; queuing the file is enough.
            f.t.ui.queueFile(target);
            written = transfer::ExportSchoolAuthorityData(f.t.app, f.menus);
        }

        EXPECT_FALSE(written);
        QStringList shown = f.shownTexts();
        // Without the confirmation, what remains are the messages of the writing itself, so one
        // expectation serves all three exports. The test for emptiness keeps a missing
        // confirmation from breaking the removal.
        if (c.exported == DepartmentData && !shown.isEmpty())
            shown.removeFirst();  // the confirmation asked before the file
        EXPECT_EQ(shown.size(), 1) << shown.join(u" | "_s).toStdString();
        // value(0) yields an empty string for an empty list, so a missing message is reported as a
        // failed expectation and does not stop the program.
        EXPECT_TRUE(shown.value(0).startsWith(c.shown)) << shown.value(0).toStdString();
        for (const QString& text : shown)
            EXPECT_FALSE(text.contains(u"wurde erstellt"_s)) << text.toStdString();
        if (c.commentsWritten) {
            const QByteArray kept = f.readBytes(target);
            // The kept file begins with record 00 and has a later line starting with 03, so its
            // comments were written before the control file failed.
            EXPECT_TRUE(kept.startsWith("00")) << "the file is kept as written";
            EXPECT_TRUE(kept.contains("\r\n03")) << "the file is kept as written";
        } else {
            EXPECT_FALSE(QFile::exists(target)) << "the file without its comments stays";
            EXPECT_FALSE(QFile::exists(f.t.app.paths.DefaultDataDir + u"Satz"_s)) << "a control file counts it";
        }
        // The status line has to return to its resting text after a failure too, or the program
        // would still seem to be writing.
        EXPECT_EQ(f.t.ui.statusLine, u"Bereit"_s);
    }
}

TEST_F(ExportGateTest, WithoutDefaultDataTheLeaverTracksAreNotCurrent)
{
    // No helper has written default data here, so a bare installation has to answer false.
    EXPECT_FALSE(transfer::VorgabeOk(t.app, u"SCD012"_s));
}

// Every check run stores its code padded to eight characters, and the
// catalogue holds it without the blanks: a hard finding of any form holds
// the delivery, whichever way the engine joins the findings with the
// catalogue.
TEST_F(ExportGateTest, AHardFindingOfEveryFormHoldsTheDelivery)
{
    // The codes are not added to the catalogue here, so they have to match rows of the
    // installation's own. The last pair repeats form 20 without padding: "EB870" and "EB870   "
    // must be treated alike.
    const std::pair<int, const char16_t*> findings[] = {
        {8, u"BA410   "}, {17, u"M33     "}, {19, u"N       "}, {20, u"EB870   "}, {24, u"QBB02   "}, {20, u"EB870"},
    };
    readyGymnasium();
    for (const auto& [beleg, symbol] : findings) {
        SCOPED_TRACE(QString::fromUtf16(symbol).toStdString());
        t.admin(u"DELETE FROM PlausiTabelle"_s);
        // Shows that nothing else holds the delivery, so the true answer below is due to the one
        // finding inserted in between.
        EXPECT_FALSE(transfer::HardErrorsRemain(t.app));
        t.admin(u"INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol, Datum, ART) "
                u"VALUES ('100002', ?, 'K1', ?, '02.05.2023', '1')"_s,
                {beleg, QString::fromUtf16(symbol)});
        EXPECT_TRUE(transfer::HardErrorsRemain(t.app));
    }
}

// The refusal says how many hard errors hold the delivery and in which
// forms, in the order of their Beleg numbers; a finding that is no hard
// error, or of a form the school's catalogue has no row for, is not
// counted; a count that cannot be read holds the delivery and says why.
TEST_F(ExportGateTest, TheRefusalCountsTheHardErrorsOfEachForm)
{
    readyGymnasium();
    t.admin(u"DELETE FROM PlausiTabelle"_s);
    // Form 8 has two findings of ART 1 and one of ART 2, form 20 has one of ART 1. That makes 2
    // and 1, or 3 in all, although there are four rows.
    const std::tuple<int, const char16_t*, const char16_t*, const char16_t*> findings[] = {
        {8, u"K1", u"BA410   ", u"1"}, {8, u"K2", u"BA410   ", u"1"}, {20, u"K1", u"EB870", u"1"},
        {8, u"K3", u"BA410   ", u"2"},  // a must error: not counted
    };
    for (const auto& [beleg, id, symbol, art] : findings)
        t.admin(u"INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol, Datum, ART) "
                u"VALUES ('100002', ?, ?, ?, '02.05.2023', ?)"_s,
                {beleg, QString::fromUtf16(id), QString::fromUtf16(symbol), QString::fromUtf16(art)});
    const auto forms = transfer::HardErrorsByForm(t.app);
    ASSERT_TRUE(forms.ok()) << forms.error().description.toStdString();
    ASSERT_EQ(forms.value().size(), 2);
    EXPECT_EQ(forms.value().at(0).beleg, 8);
    EXPECT_EQ(forms.value().at(0).count, 2);
    EXPECT_EQ(forms.value().at(1).beleg, 20);
    EXPECT_EQ(forms.value().at(1).count, 1);
    // The first line gives the sum over the forms, 2 + 1 = 3. Each form then follows with its name
    // and its own count.
    const QString text = u"Es sind noch 3 harte Fehler vorhanden:\r\nKLD323 - Klassendaten: 2\r\nAltersstruktur: 1"_s;
    EXPECT_EQ(transfer::HardErrorCountText(forms), text);

    EXPECT_FALSE(prepare());
    EXPECT_EQ(windows.hardErrorLists, 1);
    // The window receives the same text as computed directly above, so the user sees the figures
    // that held the delivery.
    EXPECT_EQ(windows.hardErrorCount, text);

    // Leaves the single finding of form 20, for which both verb and noun change to the singular.
    t.admin(u"DELETE FROM PlausiTabelle WHERE Beleg = 8"_s);
    EXPECT_EQ(transfer::HardErrorCountText(transfer::HardErrorsByForm(t.app)),
              u"Es ist noch 1 harter Fehler vorhanden:\r\nAltersstruktur: 1"_s);

    // From here on the findings cannot be read, so this step has to stand last. The result is an
    // error and not an empty list, which would look like a school without hard errors and let its
    // delivery out.
    testing_support::FailReadsOf(t.app.paths.AdminDbPath, u"PlausiTabelle"_s);
    const auto unread = transfer::HardErrorsByForm(t.app);
    EXPECT_FALSE(unread.ok());
    EXPECT_TRUE(transfer::HardErrorsRemain(t.app));
    EXPECT_TRUE(transfer::HardErrorCountText(unread).startsWith(u"Die harten Fehler konnten nicht gezählt werden: "_s));
}

}  // namespace

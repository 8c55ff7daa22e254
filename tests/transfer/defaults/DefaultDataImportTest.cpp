/*
 * Runs the import of the school's default data end to end through the dialog's entry point,
 * against test databases, a fake user interface and recording windows. A test sets the school's
 * time model, has the fixture encrypt an office file into the inbox, queues the answers in the
 * order the questions will come, and starts the import. It then compares the messages, the rows in
 * the survey and admin databases, and the files left on disk. Queued answers are used up in
 * sequence, so one missing or surplus answer shifts those that follow. The result value alone says
 * little: Done also covers a cancelled file choice, a declined reading and a failed one.
 */
#include "../ReaderTestSupport.h"
#include "RecordingWindows.h"

#include "core/FileHelpers.h"
#include "core/setup/DatabaseLocks.h"
#include "core/setup/SetupState.h"
#include "platform/db/Database.h"
#include "platform/db/Faults.h"
#include "support/DatabaseFaults.h"
#include "platform/ini/IniFile.h"
#include "support/OfficeSide.h"
#include "transfer/DefaultDataImport.h"
#include "transfer/crypto/KeyTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>

#include <gtest/gtest.h>

using namespace transfer;
using namespace Qt::StringLiterals;
using platform::ui::Answer;
using testing_support::RecordLine;
using testing_support::RowTexts;
using testing_support::kSchool;
using transfer_testing::Windows;

namespace {

const QString kMinuteQuestion = u"Lehrervorgabedaten"_s;
const QString kBackupQuestion = u"Datenimport"_s;
const QString kNotDecrypted = u"Entschlüsseln: Keine erfolgreiche Entschlüsselung!"_s;

class DefaultDataImportTest : public testing_support::ReaderTest {
public:
    // Starts from empty record and bookkeeping tables, so that the row counts and exact row lists
    // in the tests hold nothing but what the test or the import wrote.
    DefaultDataImportTest()
    {
        asGymnasium(kSchool);
        for (const char* table : {"Satz61", "Satz62", "Satz63", "Satz64", "Satz65", "Satz66", "Satz67", "Satz01"})
            t.survey(u"DELETE FROM " + QLatin1String(table));
        for (const char* table : {"Vorgabe", "VorgabeLID"})
            t.admin(u"DELETE FROM " + QLatin1String(table));
        setModel(u"45"_s);
        // The year part 23 has to agree with the plain file name LV100002.230 that later tests
        // look for in the data folder.
        EXPECT_TRUE(platform::ini::writePrivateProfile(t.app.paths.ProgramDir + u"PRQPL32.INI"_s, u"Vorgabe"_s,
                                                       u"Vorgabedatei"_s, u"23"_s)
                        .ok());
        t.app.paths.InboxDir = t.path(u"eingang"_s);
        QDir().mkpath(t.app.paths.InboxDir);
        // One fixed key pair serves both ends: its private half is stored in the school's key
        // table for decrypting, its public half encrypts in officeFile. A different pair on either
        // side would make the decryption fail.
        const auto pair = testing_support::FixedSchoolKeyPair();
        transfer::RecreateKeyTable(t.app);
        EXPECT_TRUE(StoreKeyRow(t.app, {kSchool, pair.publicKey, pair.privateKey, u"20090210"_s, u"103045"_s}).ok());
        // The attempt is counted before the outcome is chosen, so a backup that fails still raises
        // the counter to 1.
        services.backupDatabase = [this]() -> platform::Status {
            ++backups;
            if (backupFails)
                return platform::Error{28, u"Kein Platz mehr auf dem Datenträger"_s};
            return {};
        };
    }

    // Sets the time model in both places that carry it, the row in Satz01 and the units cached in
    // the application. Changing one alone would leave the two contradicting each other. The old
    // row is deleted first, so calling this repeatedly keeps a single row.
    void setModel(const QString& model)
    {
        t.survey(u"DELETE FROM Satz01"_s);
        t.survey(u"INSERT INTO Satz01 (zSNR, B01MODEL) VALUES (?, ?)"_s, {kSchool, model});
        // Model 45 counts in hours of 45 minutes; with another model, such as 01, the unit is a
        // single minute.
        t.app.school.MinutesPerUnit = model == u"45" ? 45 : 1;
    }
    // The office's file for the school in the inbox.
    QString officeFile(const QStringList& lines)
    {
        // Date and time in the name are those of the key row stored by the constructor. The path
        // is fixed, so a test has one office file at a time, and a loop writes the same path again
        // in each pass.
        const QString path = t.app.paths.InboxDir + u"/LV100002_20090210_103045.23X"_s;
        EXPECT_TRUE(testing_support::EncryptForSchool(testing_support::RecordFileBytes(lines), path,
                                                      testing_support::FixedSchoolKeyPair().publicKey)
                        .ok());
        return path;
    }
    // Gives each message as title, colon and first line: the text is cut at the first carriage
    // return. A test that needs a later part of a message has to look into t.ui.messages itself.
    QStringList texts() const
    {
        QStringList out;
        for (const auto& m : t.ui.messages)
            out << m.title + u": " + m.text.section(u'\r', 0, 0);
        return out;
    }
    QStringList titles() const
    {
        QStringList out;
        for (const auto& m : t.ui.messages)
            out << m.title;
        return out;
    }
    // Passes overviewClosed along for the import to set. The flag outlives the call because
    // CloseDefaultDataDialog needs it afterwards.
    DefaultDataImportResult ok(const DefaultDataBoxes& ticked)
    {
        return ImportDefaultDataFromDialog(t.app, services, ticked, overviewClosed);
    }

    // Has to stay declared before services, which is built from it; members are initialised in the
    // order of their declaration.
    Windows windows;
    DefaultDataImportServices services{windows};
    // Set by the import when it closed the overview window, and set back by CloseDefaultDataDialog
    // once the window is shown again.
    bool overviewClosed = false;
    int backups = 0;
    bool backupFails = false;
};

// Checks which boxes a school sees and which of them it can tick. School form and Waldorf mark
// decide what is visible and how the first box is worded; a closing school keeps both and loses
// only enabled boxes.
TEST_F(DefaultDataImportTest, TheBoxesOfferedBySchool)
{
    struct Case {
        const char* name;
        QString form;
        bool waldorf, closing;
        QString allCaption;
        // The boxes stand in the order all, addresses, teachers, last year's pupils. So 1, 1, 0, 1
        // for the Waldorf school means everything but teachers, which its caption says too.
        DefaultDataBoxes visible, enabled;
        bool nothingOffered;
    };
    // Closing leaves at most the last box enabled. The gymnasium goes from 1, 1, 1, 1 to 0, 0, 0,
    // 1 and still has something to read; the primary school has no last box, ends at 0, 0, 0, 0
    // and gets the other note.
    const Case cases[] = {
        {"gymnasium", u"GY"_s, false, false, u"Adressen, Lehrer und Vorjahresschüler"_s, {1, 1, 1, 1}, {1, 1, 1, 1}, false},
        {"primary", u"G "_s, false, false, u"Adressen und Lehrer"_s, {1, 1, 1, 0}, {1, 1, 1, 0}, false},
        {"Waldorf", u"FW"_s, true, false, u"Adressen und Vorjahresschüler"_s, {1, 1, 0, 1}, {1, 1, 0, 1}, false},
        {"closing gymnasium", u"GY"_s, false, true, u"Adressen, Lehrer und Vorjahresschüler"_s, {1, 1, 1, 1},
         {0, 0, 0, 1}, false},
        {"closing primary", u"G "_s, false, true, u"Adressen und Lehrer"_s, {1, 1, 1, 0}, {0, 0, 0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.app.school.SchoolForm = c.form;
        t.app.school.IsWaldorfSchool = c.waldorf;
        t.app.school.SchoolIsClosing = c.closing;
        const DefaultDataDialogLayout layout = DefaultDataDialogLayoutFor(t.app);
        EXPECT_EQ(layout.allCaption, c.allCaption);
        EXPECT_EQ(layout.visible, c.visible);
        EXPECT_EQ(layout.enabled, c.enabled);
        EXPECT_EQ(layout.note, c.nothingOffered
                                   ? u"Für Ihre Schule stehen keine Vorgabedaten bereit!"_s
                                   : u"Bitte beachten Sie, dass die vorhandenen Daten durch den Import überschrieben "
                                     u"werden!"_s);
    }
    // Box 0 unticks the single kinds.
    EXPECT_EQ(AfterBoxClick({true, false, true, false}), (DefaultDataBoxes{true, false, false, false}));
    // Without box 0 the single kinds can be combined freely, and the ticks come back unchanged.
    EXPECT_EQ(AfterBoxClick({false, true, true, false}), (DefaultDataBoxes{false, true, true, false}));
}

TEST_F(DefaultDataImportTest, NoBoxTickedKeepsTheDialogOpen)
{
    // The overview counts as open here, so closing it by mistake would show up in the log.
    windows.loaded.insert(u"frmGesamtDaten"_s);
    EXPECT_EQ(ok({false, false, false, false}), DefaultDataImportResult::NothingChosen);
    EXPECT_EQ(texts(), QStringList{u"Vorgabedaten einlesen: Bitte wählen Sie die Daten, die Sie einlesen möchten oder "
                                   u"'Abbrechen'"_s});
    EXPECT_TRUE(windows.log.isEmpty());
    EXPECT_FALSE(overviewClosed);
}

// Pins down where the minute question falls. With box 0 it comes before the backup, so a No costs
// nothing; with the teachers' box alone it comes after, so a No can leave a backup already made.
// Addresses alone and Waldorf schools never get it.
TEST_F(DefaultDataImportTest, QuestionsInTheirOrderByBoxSchoolAndTimeModel)
{
    struct Case {
        const char* name;
        DefaultDataBoxes ticked;
        bool waldorf;
        QString model;
        // Questions beyond the queued answers get the fake interface's own reply, which lets the
        // run go on: an empty list still leads to one backup and on to the file choice.
        QList<Answer> answers;
        // The titles of all messages in order, errors included. A failed backup therefore shows
        // the same title twice, once for the question and once for the error.
        QStringList titles;
        DefaultDataImportResult result;
        // Counts attempts: 1 for the failing backup, 0 where the backup was declined or the run
        // ended before it.
        int backups;
        bool backupFails = false;
    };
    const Case cases[] = {
        {"all, hour model", {1, 0, 0, 0}, false, u"45"_s, {}, {kBackupQuestion, u"Entschlüsseln"_s},
         DefaultDataImportResult::Done, 1},
        {"all, minute model: asked before the backup", {1, 0, 0, 0}, false, u"01"_s, {},
         {kMinuteQuestion, kBackupQuestion, u"Entschlüsseln"_s}, DefaultDataImportResult::Done, 1},
        {"teachers, minute model: asked after the backup", {0, 0, 1, 0}, false, u"01"_s, {},
         {kBackupQuestion, kMinuteQuestion, u"Entschlüsseln"_s}, DefaultDataImportResult::Done, 1},
        {"all, minute model, No: nothing else", {1, 0, 0, 0}, false, u"01"_s, {Answer::No}, {kMinuteQuestion},
         DefaultDataImportResult::Declined, 0},
        {"teachers, No after a backup", {0, 0, 1, 0}, false, u"01"_s, {Answer::Yes, Answer::No},
         {kBackupQuestion, kMinuteQuestion}, DefaultDataImportResult::Declined, 1},
        {"Waldorf, minute model: never asked", {1, 0, 0, 0}, true, u"01"_s, {},
         {kBackupQuestion, u"Entschlüsseln"_s}, DefaultDataImportResult::Done, 1},
        {"addresses: no minute question, backup declined", {0, 1, 0, 0}, false, u"01"_s, {Answer::No},
         {kBackupQuestion, u"Entschlüsseln"_s}, DefaultDataImportResult::Done, 0},
        {"the backup fails: nothing read, the dialog stays", {0, 1, 0, 0}, false, u"01"_s, {},
         {kBackupQuestion, u"Datenimport"_s}, DefaultDataImportResult::BackupFailed, 1, true},
    };
    // Needed for the backup question to come up. The tests that leave this option alone queue no
    // answer for such a question.
    t.app.options.AutoSaveOption = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.ui.messages.clear();
        backups = 0;
        backupFails = c.backupFails;
        t.app.school.IsWaldorfSchool = c.waldorf;
        setModel(c.model);
        for (Answer a : c.answers)
            t.ui.queueAnswer(a);
        // Ends each run that gets as far as the file choice. A run stopped earlier can leave its
        // cancel in the queue, which does not matter since every case queues the same one.
        t.ui.queueCancel();  // the file to decrypt
        // The list of file dialogs is not cleared between the cases, so the check below compares
        // with its size before the run.
        const qsizetype dialogsBefore = t.ui.fileDialogs.size();
        EXPECT_EQ(ok(c.ticked), c.result);
        EXPECT_EQ(titles(), c.titles);
        EXPECT_EQ(backups, c.backups);
        // Declining the backup or cancelling the file is no error for the dialog: the result is
        // Done and only the last message tells that nothing was decrypted.
        if (c.result == DefaultDataImportResult::Done) {
            EXPECT_EQ(texts().last(), kNotDecrypted);
        }
        if (c.backupFails) {
            EXPECT_EQ(t.ui.fileDialogs.size(), dialogsBefore) << "the file to decrypt was asked for";
        }
    }
}

// Follows one teacher from the encrypted file into both databases and checks that the conversion
// is applied once: 25.5 times 45 gives 1147.5, a second pass would give 51637.5.
TEST_F(DefaultDataImportTest, AMinuteSchoolGetsItsTeacherHoursInMinutesOnce)
{
    setModel(u"01"_s);
    windows.loaded.insert(u"frmGesamtDaten"_s);
    // Each pair is a position in the line, counted from 1, and the text put there: teacher code at
    // 9, last name at 13, hours at 84, identification number at 105.
    t.ui.queueFile(officeFile({RecordLine(u"61"_s, kSchool, 115,
                                          {{9, u"AB"_s}, {13, u"Abel"_s}, {84, u"0025.50"_s}, {105, u"12345678901"_s}})}));
    // The answers have to be queued in the order of the questions. There is none for a backup
    // because that question does not come up here.
    t.ui.queueAnswer(Answer::Yes);  // minute model
    t.ui.queueAnswer(Answer::Ok);   // decrypted
    t.ui.queueAnswer(Answer::Yes);  // read the file
    EXPECT_EQ(ok({false, false, true, false}), DefaultDataImportResult::Done);
    EXPECT_EQ(texts().mid(0, 2), (QStringList{kMinuteQuestion + u": Sie haben in KVQPC unter Optionen das "
                                                                u"Minutenmodell eingestellt. "_s,
                                              u"Entschlüsseln: Erfolgreich entschlüsselt!"_s}));
    // 25.5 delivered hours are 1147.5 minutes in the school's rows and in
    // the pristine copy the identity preview shows.
    EXPECT_EQ(RowTexts(*t.app.db.SurveyDb, u"SELECT L61LEHK, L61PS FROM Satz61 WHERE zSNR = ?"_s, {kSchool}, 2),
              QStringList{u"AB|1147.5"_s});
    EXPECT_EQ(RowTexts(*t.app.db.AdminDb, u"SELECT L61PS FROM VorgabeLID WHERE zSNR = ?"_s, {kSchool}, 1),
              QStringList{u"1147.5"_s});
    EXPECT_TRUE(overviewClosed);
    // The window is unloaded before it is shown again, so the overview is built anew over the
    // imported rows. The cleared flag marks the pair as complete.
    CloseDefaultDataDialog(t.app, windows, overviewClosed);
    EXPECT_EQ(windows.log, (QStringList{u"unload frmGesamtDaten"_s, u"show frmGesamtDaten"_s}));
    EXPECT_FALSE(overviewClosed);
}

// The reading declined at its question (No, Escape or Enter) changes
// nothing: the school's teachers and their reductions of the old kind stay
// as they were, in hours and in minutes, and the decline is said.
TEST_F(DefaultDataImportTest, ADeclinedReadingChangesNothing)
{
    // Both models are run because the minute model adds a question and a conversion, and neither
    // may touch old rows when the reading is declined.
    for (const char* model : {"45", "01"}) {
        SCOPED_TRACE(model);
        setModel(QString::fromLatin1(model));
        // The second pass would otherwise start with the rows of the first, and the single-row
        // comparisons below would fail.
        for (const char* table : {"Satz61", "Satz65", "Satz67"})
            t.survey(u"DELETE FROM " + QLatin1String(table));
        // A value that exposes a stray conversion: in the minute model 900 would turn into 40500.
        // The 90 in the next row would become 4050 in the same way.
        t.survey(u"INSERT INTO Satz61 (zSNR, L61LEHK, L61PS) VALUES (?, 'CD', 900)"_s, {kSchool});
        t.survey(u"INSERT INTO Satz67 (zSNR, L67LEHK, L67WSTD, L67WG) VALUES (?, 'CD', 90, '310')"_s, {kSchool});
        t.ui.messages.clear();
        t.ui.queueFile(officeFile({RecordLine(u"61"_s, kSchool, 115,
                                              {{9, u"AB"_s}, {13, u"Abel"_s}, {84, u"0025.50"_s}, {105, u"12345678901"_s}})}));
        // In the hour model this question is not asked; an answer queued for it would be taken by
        // the next message and shift the rest.
        if (QByteArrayView(model) == "01")
            t.ui.queueAnswer(Answer::Yes);  // minute model
        t.ui.queueAnswer(Answer::Ok);  // decrypted
        t.ui.queueAnswer(Answer::No);  // read the file

        // Declining at the reading question still counts as Done. Declined is the result for a No
        // to the minute question.
        EXPECT_EQ(ok({false, false, true, false}), DefaultDataImportResult::Done);

        EXPECT_EQ(texts().last(), u"Vorgabedaten: Der Import wurde abgebrochen. Es wurden keine Daten geändert."_s);
        EXPECT_EQ(RowTexts(*t.app.db.SurveyDb, u"SELECT L61LEHK, L61PS FROM Satz61 WHERE zSNR = ?"_s, {kSchool}, 2),
                  QStringList{u"CD|900"_s});
        EXPECT_EQ(RowTexts(*t.app.db.SurveyDb, u"SELECT L67LEHK, L67WSTD FROM Satz67 WHERE zSNR = ?"_s, {kSchool}, 2),
                  QStringList{u"CD|90"_s});
        // The old reduction was not carried over from Satz67 either, so the move belongs to a
        // reading that really took place.
        EXPECT_EQ(t.surveyCount(u"Satz65"_s, kSchool), 0);
    }
}

// Teachers read into a school on the minute model are stored in minutes
// or not at all: hours that cannot be turned into minutes, or reductions
// that cannot be moved, leave the school's data wholly as before the
// reading (its teachers, their pristine copies in VorgabeLID, the
// bookkeeping), the plain file kept to be read again, and the user told
// once. Never teachers in hours beside their copies in minutes.
TEST_F(DefaultDataImportTest, TeachersThatCannotBeBroughtIntoTheSchoolsModelLeaveEverythingAsBefore)
{
    struct Case {
        const char* name;
        const char* failingTable;  // the write that fails: an update (the conversion) or an insert (the move)
        const char* event;
        const char* told;          // the failure named in the one message
    };
    // The two cases stop the work at different steps. In the first the teachers' hours cannot be
    // updated, in the second the reductions cannot be inserted in their new table. Both have to
    // end in the same untouched state.
    const Case cases[] = {
        {"the conversion into minutes", "Satz61", "UPDATE",
         "Die eingelesenen Zeitwerte der Lehrkräfte konnten nicht in Minuten umgerechnet werden"},
        {"the move of the reductions", "Satz65", "INSERT",
         "Die Ermäßigungen aus anderen Gründen (Satz67) konnten nicht zu den sonstigen Tätigkeiten (Satz65) "
         "verschoben werden"},
    };
    // Satz61 and the two admin tables are prepared afresh for each case. Satz65 and Satz67 need no
    // clearing, because the constructor emptied them and each pass checks that they are empty
    // again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setModel(u"01"_s);
        t.survey(u"DELETE FROM Satz61"_s);
        t.admin(u"DELETE FROM VorgabeLID"_s);
        t.admin(u"DELETE FROM Vorgabe"_s);
        t.ui.messages.clear();
        // The school's teacher before, in minutes, and its pristine copy.
        t.survey(u"INSERT INTO Satz61 (zSNR, L61LEHK, L61PS) VALUES (?, 'CD', 900)"_s, {kSchool});
        t.admin(u"INSERT INTO VorgabeLID (zSNR, L61LEHK, L61PS, Jahr) VALUES (?, 'CD', 900, '2023')"_s, {kSchool});
        // A teacher with 25.5 hours and a reduction of another reason (2 hours).
        t.ui.queueFile(officeFile({RecordLine(u"61"_s, kSchool, 115,
                                              {{9, u"AB"_s}, {13, u"Abel"_s}, {84, u"0025.50"_s}, {105, u"12345678901"_s}}),
                                   RecordLine(u"67"_s, kSchool, 22, {{9, u"AB"_s}, {13, u"0002.00"_s}, {20, u"310"_s}})}));
        t.ui.queueAnswer(Answer::Yes);  // minute model
        t.ui.queueAnswer(Answer::Ok);   // decrypted
        t.ui.queueAnswer(Answer::Yes);  // read the file
        // Armed only once the starting rows are in place, and lifted straight after the run so
        // that the next pass can prepare its tables and the last reading can succeed.
        testing_support::FailWritesTo(t.app.paths.SurveyDbPath, QString::fromLatin1(c.failingTable),
                                      QString::fromLatin1(c.event));

        // A failed reading is not visible in the result, which is Done here too; the message and
        // the rows have to prove it.
        EXPECT_EQ(ok({false, false, true, false}), DefaultDataImportResult::Done);
        testing_support::LetWritesSucceed(t.app.paths.SurveyDbPath);

        const QStringList failures = texts().filter(u"Vorgabedaten: Die Vorgabedaten wurden nicht eingelesen:"_s);
        // Has to stop the test when the message is missing, because the pointer found next is
        // dereferenced without a further check.
        ASSERT_EQ(failures.size(), 1) << texts().join(u'\n').toStdString();
        // Looks up the whole message, since texts() keeps only its first line while the reason and
        // the closing sentence may stand further down.
        const auto told = std::find_if(t.ui.messages.cbegin(), t.ui.messages.cend(), [](const auto& m) {
            return m.text.startsWith(u"Die Vorgabedaten wurden nicht eingelesen:"_s);
        });
        EXPECT_TRUE(told->text.contains(QString::fromUtf8(c.told))) << told->text.toStdString();
        EXPECT_TRUE(told->text.endsWith(u"Es wurden keine Daten geändert."_s)) << told->text.toStdString();
        // The write error behind the failure must not also appear as a message of its own.
        EXPECT_TRUE(texts().filter(u"Fehler"_s).isEmpty()) << texts().join(u'\n').toStdString();
        EXPECT_EQ(RowTexts(*t.app.db.SurveyDb, u"SELECT L61LEHK, L61PS FROM Satz61 WHERE zSNR = ?"_s, {kSchool}, 2),
                  QStringList{u"CD|900"_s});
        EXPECT_EQ(t.surveyCount(u"Satz65"_s, kSchool), 0);
        EXPECT_EQ(t.surveyCount(u"Satz67"_s, kSchool), 0);
        // Trim evens out blanks around the code, because the pristine copy can hold the field at
        // its full width.
        EXPECT_EQ(RowTexts(*t.app.db.AdminDb, u"SELECT Trim(L61LEHK), L61PS FROM VorgabeLID WHERE zSNR = ?"_s, {kSchool}, 2),
                  QStringList{u"CD|900"_s});
        // No bookkeeping row, so the file does not count as read and the same data can be imported
        // later.
        EXPECT_EQ(t.adminCount(u"SELECT * FROM Vorgabe WHERE zSNR = ?"_s, {kSchool}), 0);
        EXPECT_TRUE(QFile::exists(t.app.paths.DefaultDataDir + u"LV100002.230"_s)) << "the plain file went";
        // Removed so that the next pass has to produce the file itself for the check above to
        // hold.
        QFile::remove(t.app.paths.DefaultDataDir + u"LV100002.230"_s);
    }

    // Read again with nothing failing: the teacher and the reduction moved
    // to the other activities, in minutes, beside the copy in minutes.
    t.ui.messages.clear();
    // Starts again from an encrypted office file with the same content as before, which shows that
    // the failed runs left nothing behind that blocks a later one.
    t.ui.queueFile(officeFile({RecordLine(u"61"_s, kSchool, 115,
                                          {{9, u"AB"_s}, {13, u"Abel"_s}, {84, u"0025.50"_s}, {105, u"12345678901"_s}}),
                               RecordLine(u"67"_s, kSchool, 22, {{9, u"AB"_s}, {13, u"0002.00"_s}, {20, u"310"_s}})}));
    t.ui.queueAnswer(Answer::Yes);
    t.ui.queueAnswer(Answer::Ok);
    t.ui.queueAnswer(Answer::Yes);
    EXPECT_EQ(ok({false, false, true, false}), DefaultDataImportResult::Done);
    // The earlier teacher CD is gone: a completed reading replaces the school's teachers and does
    // not add to them.
    EXPECT_EQ(RowTexts(*t.app.db.SurveyDb, u"SELECT L61LEHK, L61PS FROM Satz61 WHERE zSNR = ?"_s, {kSchool}, 2),
              QStringList{u"AB|1147.5"_s});
    // The 2.00 hours of the reduction become 2 times 45, that is 90 minutes, now in Satz65, while
    // Satz67 ends up empty.
    EXPECT_EQ(RowTexts(*t.app.db.SurveyDb, u"SELECT L65LEHK, L65ES FROM Satz65 WHERE zSNR = ?"_s, {kSchool}, 2),
              QStringList{u"AB|90"_s});
    EXPECT_EQ(t.surveyCount(u"Satz67"_s, kSchool), 0);
    EXPECT_EQ(RowTexts(*t.app.db.AdminDb, u"SELECT Trim(L61LEHK), L61PS FROM VorgabeLID WHERE zSNR = ?"_s, {kSchool}, 2),
              QStringList{u"AB|1147.5"_s});
    EXPECT_EQ(t.adminCount(u"SELECT * FROM Vorgabe WHERE zSNR = ?"_s, {kSchool}), 1);
}

// The reductions move only where the school has some: none is nothing to
// do and nothing said; rows that cannot be counted are told as a read
// failure, never taken for none.
TEST_F(DefaultDataImportTest, ReductionsMoveOnlyWhereTheyCanBeCounted)
{
    // Satz67 is empty after the constructor, so this is the case with nothing to move, and it
    // counts as success.
    EXPECT_TRUE(MoveReductionRowsOrTell(t.app));
    EXPECT_TRUE(t.ui.messages.isEmpty()) << texts().join(u'\n').toStdString();

    // From here on the count itself fails. Returning true would let the caller carry on as though
    // the school had no reductions.
    testing_support::FailReadsOf(t.app.paths.SurveyDbPath, u"Satz67"_s);
    EXPECT_FALSE(MoveReductionRowsOrTell(t.app));
    ASSERT_EQ(t.ui.messages.size(), 1) << texts().join(u'\n').toStdString();
    EXPECT_TRUE(t.ui.messages[0].text.startsWith(u"Fehler beim Lesen der Daten"_s))
        << t.ui.messages[0].text.toStdString();
}

// A cancelled file choice must not reach the conversion: the 900 is already in minutes and would
// otherwise become 40500.
TEST_F(DefaultDataImportTest, ValuesThatWereNotReadAreNotConvertedAgain)
{
    setModel(u"01"_s);
    t.survey(u"INSERT INTO Satz61 (zSNR, L61LEHK, L61PS) VALUES (?, 'CD', 900)"_s, {kSchool});
    t.ui.queueCancel();
    EXPECT_EQ(ok({false, false, true, false}), DefaultDataImportResult::Done);
    EXPECT_EQ(texts().last(), kNotDecrypted);
    EXPECT_EQ(RowTexts(*t.app.db.SurveyDb, u"SELECT L61PS FROM Satz61 WHERE zSNR = ?"_s, {kSchool}, 1),
              QStringList{u"900"_s});
}

}  // namespace

namespace {

// The decrypted file is a plain copy of the school's data in the data
// folder: a reading that ran through leaves neither it nor its note; one
// declined, or killed at any moment of its reading, leaves it noted, and
// the next start (this program holding the survey database) removes it with
// its unfinished hidden write and the note. The office's file in the inbox
// and a plain file of the user's own elsewhere stay.
TEST_F(DefaultDataImportTest, NoPlainCopyOfTheDefaultDataOutlivesTheNextStart)
{
    const QString plain = t.app.paths.DefaultDataDir + u"LV100002.230"_s;
    // Stands for the hidden file the decryption writes before the plain file exists under its own
    // name: a leading dot, the plain name, a random part and tmp.
    const QString hiddenWrite = t.app.paths.DefaultDataDir + u".LV100002.230.0a1b2c3d.tmp"_s;
    const QString note = core::WorkingCopiesFolder(t.app) + u"/Klartextkopien.txt"_s;
    // Has the very name of the plain file but lies in another folder, so a removal that went by
    // name alone would be caught.
    const QString users = t.path(u"ablage/LV100002.230"_s);
    t.writeFile(u"ablage/LV100002.230"_s, "eigene Datei");
    // Plays the next program start: take the lock on the survey database, remove what was left,
    // release the lock so that the next case can import again. A failing ASSERT in here leaves the
    // lambda only, not the test.
    const auto start = [&] {
        t.app.setup.Locks = std::make_unique<core::DatabaseFileLocks>();
        ASSERT_EQ(t.app.setup.Locks->Lock({t.app.paths.SurveyDbPath}), QStringList{t.app.paths.SurveyDbPath});
        core::RemoveLeftWorkingCopies(t.app);
        t.app.setup.Locks.reset();
    };
    struct Case {
        const char* name;
        Answer read;       // the answer to "Möchten Sie diese Datei einlesen?"
        bool killed;       // the process dies at the reading's first write of the survey database
        bool plainAfter;   // the plain file there once the run has ended (or was killed)
    };
    const Case cases[] = {
        {"read through", Answer::Yes, false, false},
        {"declined", Answer::No, false, true},
        {"killed while reading", Answer::Yes, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.ui.messages.clear();
        const QString office = officeFile({RecordLine(u"61"_s, kSchool, 115,
                                                      {{9, u"AB"_s}, {13, u"Abel"_s}, {84, u"0025.50"_s}, {105, u"12345678901"_s}})});
        t.ui.queueFile(office);
        // No answer for the minute question is queued, because the constructor set the hour model.
        t.ui.queueAnswer(Answer::Ok);  // decrypted
        t.ui.queueAnswer(c.read);
        // What the disk holds at the moment of the kill.
        std::optional<QByteArray> plainAtKill;
        // Being unset and being empty mean different things: unset says that no write to the
        // survey database was seen, empty that the file could not be opened or had no content.
        std::optional<QByteArray> noteAtKill;
        if (c.killed)
            platform::db::faults::setHook([&](platform::db::faults::Operation op, const QString& path) {
                // Takes the picture at the first write only. Comparing the start of the path also
                // catches files whose names extend that of the database.
                if (op == platform::db::faults::Operation::Write && path.startsWith(t.app.paths.SurveyDbPath)
                    && !plainAtKill) {
                    QFile p(plain);
                    plainAtKill = p.open(QIODevice::ReadOnly) ? p.readAll() : QByteArray();
                    QFile n(note);
                    noteAtKill = n.open(QIODevice::ReadOnly) ? n.readAll() : QByteArray();
                }
                // Lets the operation go through. The process is not really ended: the reading runs
                // to its end, and the state seen at this moment is put back on disk afterwards.
                return 0;
            });
        EXPECT_EQ(ok({false, false, true, false}), DefaultDataImportResult::Done);
        // Taken off before the pass ends, because the hook refers to variables that live for this
        // pass only.
        platform::db::faults::setHook({});
        if (c.killed) {
            ASSERT_TRUE(plainAtKill && noteAtKill);
            ASSERT_FALSE(plainAtKill->isEmpty()) << "the plain file was not there while it was read";
            ASSERT_FALSE(noteAtKill->isEmpty()) << "the plain file was not noted while it was read";
            // The finished run has removed the plain file and its note, so both are written back
            // with the content they had at the first write.
            QFile p(plain);
            ASSERT_TRUE(p.open(QIODevice::WriteOnly)) << plain.toStdString();
            p.write(*plainAtKill);
            p.close();
            QFile n(note);
            ASSERT_TRUE(n.open(QIODevice::WriteOnly));
            n.write(*noteAtKill);
            n.close();
            // A kill while the decryption wrote leaves its hidden file.
            QFile h(hiddenWrite);
            ASSERT_TRUE(h.open(QIODevice::WriteOnly));
            h.write("halb");
        }
        // The plain file and its note have to come and go together: a plain file without a note
        // would not be found at the next start.
        EXPECT_EQ(QFileInfo::exists(plain), c.plainAfter);
        EXPECT_EQ(QFileInfo::exists(note), c.plainAfter);

        // After the start all three cases look the same, whether there was much to remove or, as
        // after a complete reading, nothing.
        start();
        EXPECT_FALSE(QFileInfo::exists(plain));
        EXPECT_FALSE(QFileInfo::exists(hiddenWrite));
        EXPECT_FALSE(QFileInfo::exists(note));
        EXPECT_TRUE(QFileInfo::exists(office));
        EXPECT_TRUE(QFileInfo::exists(users));
    }
}

}  // namespace

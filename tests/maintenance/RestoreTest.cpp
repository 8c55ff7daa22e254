/*
 * Drives the backup and restore functions against real SQLite database files of an installed
 * school, then checks the stored rows, the messages, the form windows and the callbacks. Most
 * tests take the same path: insert rows, make a backup, change the live rows so that a restore
 * becomes visible, restore with a set of ticked boxes, compare. The order matters, because a
 * change made before the backup would be saved with it and prove nothing. The fixture holds the
 * shared state: the installed school, the recording windows and the counters its callbacks raise.
 * Whole contents are compared as sorted text dumps read through a separate SQLite connection. The
 * click logic of the boxes is tested without any database, and the choice of the backup file with
 * queued dialog answers.
 */
#include "maintenance/Restore.h"

#include "core/App.h"
#include "core/forms/FormWindows.h"
#include "core/setup/SetupState.h"
#include "maintenance/Backup.h"
#include "platform/db/Database.h"
#include "platform/files/Files.h"
#include "support/DatabaseFaults.h"
#include "support/InstalledSchool.h"
#include "support/SampleSurveyRows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <functional>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using maintenance::RestoreBoxes;
using maintenance::RestoreOutcome;
using testing_support::InstalledSchool;

namespace {

// The windows as the restore sees them: the record-count overview may be
// open; what was unloaded and shown is recorded.
class RecordingWindows : public core::FormWindows {
public:
    // Answers from a list that a test can seed by appending a form name. ShowForm and UnloadForm
    // keep the list current, so a form that was unloaded and shown again counts as loaded.
    bool IsFormLoaded(const QString& form) override { return loaded.contains(form); }
    void ShowForm(const QString& form) override
    {
        shown.append(form);
        loaded.append(form);
    }
    // Kept in a list of its own and not added to loaded, so a modal form never counts as an open
    // window here.
    void ShowFormModal(const QString& form) override { modal.append(form); }
    void UnloadForm(const QString& form) override
    {
        // Recorded even when the form was not loaded, so a superfluous unload shows up in a test.
        unloaded.append(form);
        loaded.removeAll(form);
    }
    // The loaded list is state and changes both ways; shown, modal and unloaded are logs that only
    // grow. They keep order and repeats, so comparing with a one-element list also proves that
    // there was exactly one call.
    QStringList loaded, shown, modal, unloaded;
};

// Every row of the Satz tables of a database file, of one school or of all
// others, each value with its stored type, sorted: equal dumps are equal
// contents. Of the school's rows the check results and the columns named
// are left out.
QStringList dumpRows(const QString& path, const QString& school, bool ofSchool,
                     const QStringList& leaveOut = {u"geprüft"_s, u"HFehler"_s, u"MFehler"_s, u"Hinweis"_s})
{
    // The dump opens the file itself instead of using the program's connection, so it shows what
    // is committed in the file and not what an open transaction still holds back.
    sqlite3* db = nullptr;
    const QString file = platform::files::resolve(path);
    // Without the create flag a wrong path fails instead of leaving a new empty database behind.
    // The check is an EXPECT because the ASSERT macros return without a value and cannot be used
    // in a function that returns a list.
    EXPECT_EQ(sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK) << file.toStdString();
    QStringList tables;
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE 'Satz%' ORDER BY name",
                           -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            tables.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
        sqlite3_finalize(st);
    }
    QStringList rows;
    for (const QString& table : tables) {
        // Joining an empty string turns the school number into text, so a number stored as an
        // integer still equals the bound text key. A null number stays null and satisfies neither
        // = nor <>, so such a row appears in neither kind of dump.
        const QString sql = u"SELECT * FROM \"" + table + u"\" WHERE (zSNR || '') " + (ofSchool ? u"=" : u"<>") + u" ?1";
        sqlite3_stmt* st = nullptr;
        // A table without the column zSNR cannot be prepared and is passed over. SQLite leaves the
        // statement null in that case, so there is nothing to finalize.
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
            continue;
        const QByteArray key = school.toUtf8();
        sqlite3_bind_text(st, 1, key.constData(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(st) == SQLITE_ROW) {
            QString row = table;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                const QString column = QString::fromUtf8(sqlite3_column_name(st, i));
                // Columns are left out only for the school's own rows; those of the other schools
                // are compared in full. The prefix test also catches columns such as geprüftS2,
                // and it applies even when the caller passes an empty list.
                if (ofSchool && (leaveOut.contains(column, Qt::CaseInsensitive) || column.startsWith(u"geprüft")))
                    continue;
                // The type number stands before the value so that a changed storage class is
                // noticed: the integer 1 gives "=1:1", the text '1' gives "=3:1". It also tells
                // null, "=5:", from an empty text, "=3:".
                row += u'|' + column + u'=' + QString::number(sqlite3_column_type(st, i)) + u':'
                       + QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
            }
            rows.append(row);
        }
        // By the time Satz81 has been read, a dump of the other schools must have gathered at
        // least one row from it or from a table before it by name. Two empty dumps would be equal
        // and prove nothing.
        EXPECT_TRUE(ofSchool || !rows.isEmpty() || table != u"Satz81") << table.toStdString();
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    // The SELECT has no ORDER BY, and rows that were deleted and inserted again may come back in
    // another order. Sorting takes the order out of the comparison, while duplicate rows still
    // count.
    rows.sort();
    return rows;
}

// Turns a list of box numbers into the set the restore takes; boxes that are not listed stay
// unticked. The boxes are set directly, not through ClickRestoreBox, so the rules for clicking do
// not apply to sets built here.
RestoreBoxes boxesOf(std::initializer_list<int> ticked)
{
    RestoreBoxes boxes{};
    for (const int i : ticked)
        boxes[i] = true;
    return boxes;
}

// Google Test builds a new fixture object for each test, so the counters and lists start empty
// every time. Within one test they add up over several restores, apart from the messages, which
// restore() clears.
class RestoreTest : public ::testing::Test {
protected:
    // The callbacks capture this and read the members when they are called. A test can therefore
    // fill defaultDataKinds after construction and still steer the restore that follows.
    RestoreTest() : services(windows)
    {
        // Says yes only for the kinds a test has listed. With the list left empty no kind has
        // valid default data.
        services.defaultDataOk = [this](const QString& kind) { return defaultDataKinds.contains(kind); };
        services.resetOriginDurations = [this] {
            ++originResets;
            return platform::Status();
        };
        services.loadSchoolMasterData = [this] {
            ++masterDataLoads;
            return true;
        };
        // This hook belongs to the application, not to the restore services. Each call is recorded
        // with its value, so a test sees both how often the tick was set and to what.
        s.app.setMinuteModelTick = [this](bool on) { minuteTicks.append(on); };
    }

    // The demo rows of every school and the school's master record.
    void fillDemoSchools()
    {
        testing_support::InsertSampleSurveyRows(*s.app.db.SurveyDb);
        // Master records of the test's own making: one in the minute model.
        s.survey(u"DELETE FROM Satz01 WHERE zSNR IN ('100005', '100001')"_s);
        // Old master records of both schools are deleted first, so each has exactly one row with a
        // known model: '01' for the school under test, '00' for the other.
        s.survey(u"INSERT INTO Satz01 (zSNR, B01MODEL) VALUES ('100005', '01')"_s);
        s.survey(u"INSERT INTO Satz01 (zSNR, B01MODEL) VALUES ('100001', '00')"_s);
    }

    // Makes a backup of the school that is logged in and returns its path. When the backup fails,
    // the test is marked as failed and an empty path comes back; the error text is read only then,
    // because the streamed part of an EXPECT runs only on failure.
    QString backUp()
    {
        const auto made = maintenance::BackupDatabase(s.app, u"auto"_s);
        EXPECT_TRUE(made.ok()) << made.error().description.toStdString();
        return made.ok() ? made.value() : QString();
    }

    // Clears the messages first, so that what a test reads afterwards comes from this restore
    // alone. Window lists and callback counters are not cleared.
    RestoreOutcome restore(const QString& backup, const RestoreBoxes& boxes)
    {
        s.ui.messages.clear();
        return maintenance::RunRestore(s.app, services, backup, boxes);
    }

    QStringList messageTexts() const
    {
        QStringList texts;
        for (const auto& m : s.ui.messages)
            texts.append(m.text);
        return texts;
    }

    InstalledSchool s{u"100005"_s};
    // Must be declared before services: members are initialised in the order of declaration, and
    // services is built from windows.
    RecordingWindows windows;
    maintenance::RestoreServices services;
    QStringList defaultDataKinds;
    int originResets = 0;
    int masterDataLoads = 0;
    QList<bool> minuteTicks;
};

// Changes the school's rows in each way a restore has to undo: a field edited, one row of a table
// deleted, a whole table's rows deleted, a row added and the model switched. The rows of the other
// schools are dumped too, to show that the restore reached no further.
TEST_F(RestoreTest, AFullRestoreBringsTheSchoolsRowsBackAndLeavesOtherSchoolsAlone)
{
    s.app.school.SchoolForm = u"BK"_s;
    s.app.school.IsVocationalCollege = true;
    fillDemoSchools();
    const QString backup = backUp();
    // Kept as a copy, because the test later checks that the program's path and its open
    // connection name this same file again after the restore.
    const QString survey = s.app.paths.SurveyDbPath;
    // The check results are reset and the resettler counts set to 0 by
    // the restore's passes.
    const QStringList derived = {u"HFehler"_s,  u"MFehler"_s,   u"Hinweis"_s,   u"V5145"_s,    u"V5145W"_s,
                                 u"V5153"_s,    u"V5153W"_s,    u"V5192AS"_s,   u"V5192ASW"_s, u"V5194AS"_s,
                                 u"V5194ASW"_s, u"V5196AS"_s,   u"V5196ASW"_s};
    // Taken before the changes, so it describes what the backup holds. The dump includes the
    // record ids, which means that rows have to return with their old ids and not merely with the
    // same contents.
    const QStringList schoolBefore = dumpRows(survey, u"100005"_s, true, derived);
    ASSERT_FALSE(schoolBefore.isEmpty());

    // Changed and deleted rows of the school; the totals row goes whatever
    // the backup holds.
    s.survey(u"UPDATE Satz61 SET L61LNAM = 'Geändert' WHERE zSNR = '100005'"_s);
    // Removes just the class with the smallest id. The other classes stay, so the restore has to
    // deal with ids that are still present as well as with one that is missing.
    s.survey(u"DELETE FROM Satz81 WHERE zSNR = '100005' AND K81SatzID = (SELECT MIN(K81SatzID) FROM Satz81 WHERE zSNR = '100005')"_s);
    s.survey(u"DELETE FROM Satz02 WHERE zSNR = '100005'"_s);
    s.survey(u"INSERT INTO Satz84 (zSNR) VALUES ('100005')"_s);
    // The backup holds '01' and the live row now says '00'. The minute model found switched on at
    // the end therefore speaks for the value from the backup, not for the one that stood here
    // before the restore.
    s.survey(u"UPDATE Satz01 SET B01MODEL = '00' WHERE zSNR = '100005'"_s);
    // Dumped after the changes and directly before the restore, with no column left out, so any
    // write to another school's row would show.
    const QStringList othersBefore = dumpRows(survey, u"100005"_s, false);
    windows.loaded.append(u"frmGesamtDaten"_s);
    // Group read without read for others differs from the common default 0644, so a file simply
    // created anew would be noticed. When reading permissions Qt also reports flags for the
    // current user; the comparison below masks these out, since they are not part of what is set
    // here.
    const auto rights = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(platform::files::resolve(survey), rights));

    EXPECT_EQ(restore(backup, boxesOf({maintenance::kRestoreAll})), RestoreOutcome::Restored);

    EXPECT_EQ(messageTexts(), QStringList{u"Sicherungsdaten eingelesen."_s});
    EXPECT_EQ(s.ui.lastMessage().title, u"Sicherung einlesen"_s);
    // Other schools byte for byte; the school's rows as backed up, its
    // check results reset and its totals row gone. Its support-group row
    // may be one made anew, so it is not compared.
    EXPECT_EQ(dumpRows(survey, u"100005"_s, false), othersBefore);
    QStringList expected = schoolBefore;
    QStringList restored = dumpRows(survey, u"100005"_s, true, derived);
    EXPECT_EQ(s.surveyCount(u"Satz84"_s, u"100005"_s), 0);
    // The bar after the name is the separator the dump writes, so only rows of exactly this table
    // are dropped and none of a table with a longer name.
    restored.removeIf([](const QString& row) { return row.startsWith(u"Satz90|"); });
    expected.removeIf([](const QString& row) { return row.startsWith(u"Satz90|"); });
    // The demo college's totals row was backed up but is not restored.
    expected.removeIf([](const QString& row) { return row.startsWith(u"Satz84|"); });
    EXPECT_EQ(restored, expected);
    // Counting the marked rows against all rows of the school shows that none was missed. The date
    // between number signs is Access notation, which SQLite itself does not know, so such a query
    // cannot be sent through sqlite3 directly as runOnFile does.
    EXPECT_EQ(s.surveyValue(u"SELECT COUNT(*) FROM Satz81 WHERE zSNR = '100005' AND geprüftS2 = #3/31/1953#"_s).toInt(),
              s.surveyCount(u"Satz81"_s, u"100005"_s));
    EXPECT_EQ(s.surveyValue(u"SELECT COUNT(*) FROM Satz51 WHERE zSNR = '100005' AND V5192AS = 0"_s).toInt(),
              s.surveyCount(u"Satz51"_s, u"100005"_s));
    // The closing steps.
    EXPECT_EQ(masterDataLoads, 1);
    EXPECT_EQ(originResets, 1);
    EXPECT_EQ(minuteTicks, QList<bool>{true});
    EXPECT_TRUE(s.app.options.MinuteModel);
    EXPECT_EQ(windows.unloaded, QStringList{u"frmGesamtDaten"_s});
    EXPECT_EQ(windows.shown, QStringList{u"frmGesamtDaten"_s});
    EXPECT_EQ(s.ui.statusLine, u"Bereit"_s);
    // KVQPC.MDB keeps its access rights; the program works on it again,
    // and nothing is left beside it.
    EXPECT_EQ(QFile::permissions(platform::files::resolve(survey)) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              rights);
    EXPECT_EQ(s.app.paths.SurveyDbPath, survey);
    EXPECT_EQ(s.app.db.SurveyDb->path(), QFileInfo(survey).absoluteFilePath());
    // Hidden files are listed as well, because on Unix a file whose name begins with a dot is
    // otherwise left out and a forgotten working copy would go unnoticed.
    EXPECT_TRUE(QDir(QFileInfo(survey).absolutePath()).entryList({u"*einlesen*"_s}, QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(RestoreTest, IdsTakenByAnotherSchoolBecomeTheLargestPlusOneAndChildrenFollow)
{
    fillDemoSchools();
    const QString backup = backUp();
    // The school loses its teachers; another school's new teacher takes the
    // id of one of them.
    const qint64 takenId = s.surveyValue(u"SELECT MIN(L61SatzID) FROM Satz61 WHERE zSNR = '100005'"_s).toLongLong();
    // The teacher's code is remembered because the id will no longer find this teacher after the
    // restore.
    const QString code = s.surveyValue(u"SELECT L61LEHK FROM Satz61 WHERE L61SatzID = ?"_s, {takenId}).toString();
    s.survey(u"DELETE FROM Satz61 WHERE zSNR = '100005'"_s);
    s.survey(u"INSERT INTO Satz61 (L61SatzID, zSNR, L61LEHK) VALUES (?, '100001', 'NEU')"_s, {takenId});
    // Read over all schools and after the swap, since they share one range of ids. If the largest
    // id is 40 here, the teacher whose id was taken has to come back as 41.
    const qint64 largest = s.surveyValue(u"SELECT MAX(L61SatzID) FROM Satz61"_s).toLongLong();

    EXPECT_EQ(restore(backup, boxesOf({maintenance::kRestoreTeachers})), RestoreOutcome::Restored);

    EXPECT_EQ(s.surveyValue(u"SELECT zSNR FROM Satz61 WHERE L61SatzID = ?"_s, {takenId}).toString(), u"100001"_s);
    const qint64 newId =
        s.surveyValue(u"SELECT L61SatzID FROM Satz61 WHERE zSNR = '100005' AND L61LEHK = ?"_s, {code}).toLongLong();
    EXPECT_EQ(newId, largest + 1);
    // The other teachers kept their ids; the detail rows of the renumbered
    // teacher point at its new id.
    EXPECT_EQ(s.surveyCount(u"Satz61"_s, u"100005"_s), 3);
    // Counts the detail rows that carry the teacher's code but point at some other id. Zero means
    // that all of them followed the new number.
    const auto children = s.surveyValue(
        u"SELECT COUNT(*) FROM Satz62 WHERE zSNR = '100005' AND L62LEHK = ? AND L62Satz61ID <> ?"_s, {code, newId});
    EXPECT_EQ(children.toInt(), 0);
}

// 32767 is the largest signed 16-bit number. Another school holds that id when the restore starts,
// so the returning teacher gets 32767 + 1 = 32768, which would turn into -32768 in a 16-bit
// variable.
TEST_F(RestoreTest, IdsPastTheSixteenBitRangeAreNumberedOn)
{
    s.survey(u"INSERT INTO Satz01 (zSNR) VALUES ('100005')"_s);
    s.survey(u"INSERT INTO Satz61 (L61SatzID, zSNR, L61LEHK) VALUES (32767, '100005', 'AAA')"_s);
    const QString backup = backUp();
    // Empties the table for all schools, so the row inserted next is the only one and its id the
    // largest.
    s.survey(u"DELETE FROM Satz61"_s);
    s.survey(u"INSERT INTO Satz61 (L61SatzID, zSNR, L61LEHK) VALUES (32767, '100001', 'BBB')"_s);

    EXPECT_EQ(restore(backup, boxesOf({maintenance::kRestoreTeachers})), RestoreOutcome::Restored);
    EXPECT_EQ(s.surveyValue(u"SELECT L61SatzID FROM Satz61 WHERE zSNR = '100005'"_s).toLongLong(), 32768);
}

TEST_F(RestoreTest, ATableTheBackupLacksKeepsTheSchoolsRows)
{
    fillDemoSchools();
    const QString backup = backUp();
    {
        // The inner scope closes this connection before the restore reads the same file. The
        // password goes into the connect string only when the settings hold one.
        auto file = platform::db::Database::open(
            backup, {false, s.app.settings.DatabasePassword.isEmpty() ? QString() : u"; pwd=" + s.app.settings.DatabasePassword});
        ASSERT_TRUE(file.ok());
        ASSERT_TRUE(file.value()->dropTable(u"Satz62"_s).ok());
    }
    const qint64 before = s.surveyCount(u"Satz62"_s, u"100005"_s);
    // With no rows to begin with, the equal counts at the end would say nothing about rows being
    // kept.
    ASSERT_GT(before, 0);
    EXPECT_EQ(restore(backup, boxesOf({maintenance::kRestoreTeachers})), RestoreOutcome::Restored);
    EXPECT_EQ(s.surveyCount(u"Satz62"_s, u"100005"_s), before);
}

TEST_F(RestoreTest, AFailureHalfWayLeavesKvqpcAsItWas)
{
    fillDemoSchools();
    const QString backup = backUp();
    s.survey(u"UPDATE Satz61 SET L61LNAM = 'Geändert' WHERE zSNR = '100005'"_s);
    s.survey(u"DELETE FROM Satz71 WHERE zSNR = '100005'"_s);
    // The teachers are replaced first; the teaching lines then fail.
    testing_support::FailWritesTo(s.app.paths.SurveyDbPath, u"Satz71"_s, u"INSERT"_s);
    // No school has the number "-", so asking for all others gives the rows of every school that
    // has a number, with no column left out. That makes this the strictest comparison available:
    // even a changed check mark would show.
    const QStringList all = dumpRows(s.app.paths.SurveyDbPath, u"-"_s, false);
    windows.loaded.append(u"frmGesamtDaten"_s);

    EXPECT_EQ(restore(backup, boxesOf({maintenance::kRestoreTeachers, maintenance::kRestoreTeaching})),
              RestoreOutcome::Failed);

    EXPECT_EQ(dumpRows(s.app.paths.SurveyDbPath, u"-"_s, false), all);
    // Exactly one message: the failure must not be followed by the report that the data were read.
    ASSERT_EQ(s.ui.messages.size(), 1);
    EXPECT_TRUE(s.ui.lastMessage().text.startsWith(u"Die Sicherung konnte nicht eingelesen werden: "_s))
        << s.ui.lastMessage().text.toStdString();
    EXPECT_TRUE(s.ui.lastMessage().text.endsWith(u"Die Daten in KVQPC.MDB sind unverändert."_s));
    // The master data are loaded again only after a restore that went through. The overview window
    // is different: it was open before, so it is shown again after a failure too.
    EXPECT_EQ(masterDataLoads, 0);
    EXPECT_EQ(windows.shown, QStringList{u"frmGesamtDaten"_s});
    // The program's connection is KVQPC.MDB's and still works.
    EXPECT_EQ(s.surveyValue(u"SELECT L61LNAM FROM Satz61 WHERE zSNR = '100005'"_s).toString(), u"Geändert"_s);
    EXPECT_TRUE(QDir(QFileInfo(s.app.paths.SurveyDbPath).absolutePath())
                    .entryList({u"*einlesen*"_s}, QDir::Files | QDir::Hidden)
                    .isEmpty());
}

// The steps after the copies belong to the restore: restored rows that kept
// the marks of their last check would pass for checked. A step that fails
// ends the restore, and KVQPC.MDB stays as it was.
TEST_F(RestoreTest, AFollowUpStepThatFailsLeavesKvqpcAsItWas)
{
    // Each case ticks the box that leads the restore to the named table, where updates are made to
    // fail. The rows themselves are copied by inserts, so the copying passes and the step after it
    // is the one that breaks.
    struct Case {
        const char* what;
        const char* table;
        const char* condition;
        int box;
    };
    const Case cases[] = {
        {"the check marks of the teachers", "Satz61", "", maintenance::kRestoreTeachers},
        {"the check marks and counts of the classes", "Satz81", "", maintenance::kRestoreClasses},
        {"the check marks and marked counts of the examinations", "Satz93", "", maintenance::kRestoreAbitur},
    };
    fillDemoSchools();
    const QString backup = backUp();
    s.survey(u"UPDATE Satz61 SET L61LNAM = 'Geändert' WHERE zSNR = '100005'"_s);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::FailWritesTo(s.app.paths.SurveyDbPath, QString::fromLatin1(c.table), u"UPDATE"_s,
                                      QString::fromLatin1(c.condition));
        // Dumped anew for each case, after the fault is in place and before the restore, so that
        // both dumps are taken under the same conditions.
        const QStringList all = dumpRows(s.app.paths.SurveyDbPath, u"-"_s, false);
        s.ui.messages.clear();
        EXPECT_EQ(restore(backup, boxesOf({c.box})), RestoreOutcome::Failed);
        // Lifted before the checks, because a failing ASSERT leaves the test at once, and because
        // the next case must not run into the fault of this one.
        testing_support::LetWritesSucceed(s.app.paths.SurveyDbPath);
        // Comparing with == inside EXPECT_TRUE keeps a failure short; EXPECT_EQ would print both
        // dumps in full.
        EXPECT_TRUE(dumpRows(s.app.paths.SurveyDbPath, u"-"_s, false) == all);
        ASSERT_EQ(s.ui.messages.size(), 1);
        EXPECT_TRUE(s.ui.lastMessage().text.startsWith(u"Die Sicherung konnte nicht eingelesen werden: "_s))
            << s.ui.lastMessage().text.toStdString();
    }
}

// A statement run on a database file as another program would, past the
// program's own layer.
void runOnFile(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    // A failing ASSERT returns from this function only; the test that called it goes on. The file
    // must already exist, as the flags do not allow SQLite to create it.
    ASSERT_EQ(sqlite3_open_v2(platform::files::resolve(path).toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    // SQLite allocates the error text and leaves freeing it to the caller. Without an error the
    // pointer is null, which sqlite3_free accepts.
    sqlite3_free(error);
    sqlite3_close(db);
}

// The chosen file changes between its choice and OK: another school's
// backup put in its place, a damaged schema, a cut file, a table without the
// school number, a file gone. Every table stays as it was, nothing is said
// to be read, and the user is told why.
TEST_F(RestoreTest, ABackupThatChangedAfterItsChoiceIsRefusedWithItsReasonAndChangesNothing)
{
    fillDemoSchools();
    const QString own = backUp();
    // A backup holds the data of the school that is logged in. The test therefore changes over to
    // make the foreign backup and changes back, so that the restores below run for 100005.
    s.logIn(u"100001"_s);
    const QString other = backUp();
    s.logIn(u"100005"_s);
    struct Case {
        const char* name;
        // Damages the chosen file in place. The reason beside it is a part of the expected
        // message, not the whole text, because the message also has a fixed beginning and end.
        std::function<void(const QString&)> spoil;
        QString reason;
    };
    const Case cases[] = {
        {"another school's backup",
         [&](const QString& file) {
             // QFile::copy never overwrites, so the target has to be removed first. The loop below
             // does the same before it puts down a fresh copy.
             QFile::remove(file);
             ASSERT_TRUE(QFile::copy(platform::files::resolve(other), file));
         },
         u"Die Sicherungsdatei enthält keine Daten der Schule 100005"_s},
        {"a damaged schema",
         [](const QString& file) {
             // With writable_schema on, SQLite accepts edits of its own schema table. The
             // unfinished CREATE statement is not parsed at this moment, so the update succeeds;
             // the damage appears when a later connection loads the schema.
             runOnFile(file, "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = 'CREATE TABLE Satz81 (' "
                             "WHERE name = 'Satz81'");
         },
         u"Die Sicherungsdatei ist beschädigt oder unvollständig"_s},
        {"a cut file",
         [](const QString& file) {
             // Half of the file keeps its beginning, including the SQLite header, so the first
             // bytes still look like a database while the later pages are missing.
             QFile f(file);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             ASSERT_TRUE(f.resize(f.size() / 2));
         },
         u"Die Sicherungsdatei ist beschädigt oder unvollständig"_s},
        {"a table without the school number",
         [](const QString& file) { runOnFile(file, "ALTER TABLE Satz61 RENAME COLUMN zSNR TO zSNX"); },
         u"Der Tabelle Satz61 der Sicherungsdatei fehlt das Feld zSNR."_s},
        {"a table without its ids",
         [](const QString& file) { runOnFile(file, "ALTER TABLE Satz81 RENAME COLUMN K81SatzID TO K81Nummer"); },
         u"Der Tabelle Satz81 der Sicherungsdatei fehlt das Feld K81SatzID."_s},
        {"a file gone", [](const QString& file) { QFile::remove(file); }, u"ist nicht mehr vorhanden"_s},
    };
    const QString survey = s.app.paths.SurveyDbPath;
    // The school's rows differ from the backup's, so a restore would show.
    s.survey(u"UPDATE Satz61 SET L61LNAM = 'Geändert' WHERE zSNR = '100005'"_s);
    // The empty list keeps the error and hint columns in the dump, so a refused restore that had
    // already reset them would be noticed. Columns beginning with geprüft are still left out by
    // the prefix rule of the dump.
    const QStringList schoolBefore = dumpRows(survey, u"100005"_s, true, {});
    const QStringList othersBefore = dumpRows(survey, u"100005"_s, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString chosen = s.path(u"gewaehlt.mdb"_s);
        QFile::remove(chosen);
        ASSERT_TRUE(QFile::copy(platform::files::resolve(own), chosen));
        // Checked before the damage is done: the file passes as a backup when it is chosen, so the
        // refusal that follows must come from a check made during the restore itself.
        ASSERT_TRUE(maintenance::IsRecognisableBackup(s.app, chosen));
        c.spoil(chosen);

        EXPECT_EQ(restore(chosen, boxesOf({maintenance::kRestoreAll})), RestoreOutcome::Failed);

        EXPECT_EQ(dumpRows(survey, u"100005"_s, true, {}), schoolBefore);
        EXPECT_EQ(dumpRows(survey, u"100005"_s, false), othersBefore);
        ASSERT_EQ(s.ui.messages.size(), 1);
        const QString text = s.ui.lastMessage().text;
        EXPECT_TRUE(text.startsWith(u"Die Sicherung konnte nicht eingelesen werden: "_s)) << text.toStdString();
        EXPECT_TRUE(text.contains(c.reason)) << text.toStdString();
        // A damaged file is named as the user chose it.
        EXPECT_FALSE(text.contains(u"''"_s)) << text.toStdString();
        // Only the two damaged cases name the file. As the restore reads from a copy of the
        // backup, the message has to give the path the user picked and not that of the copy.
        if (c.reason.contains(u"beschädigt"_s)) {
            EXPECT_TRUE(text.contains(u'\'' + chosen + u'\'')) << text.toStdString();
        }
        EXPECT_TRUE(text.endsWith(u"Die Daten in KVQPC.MDB sind unverändert."_s)) << text.toStdString();
        EXPECT_EQ(s.ui.lastMessage().icon, platform::ui::Icon::Critical);
        EXPECT_EQ(masterDataLoads, 0);
        // Neither the working copy nor the copy of the backup stays.
        EXPECT_TRUE(QDir(QFileInfo(platform::files::resolve(survey)).absolutePath())
                        .entryList({u".*einlesen*"_s, u".*sicherung*"_s}, QDir::Files | QDir::Hidden)
                        .isEmpty());
    }
    // The program still works on KVQPC.MDB.
    EXPECT_EQ(s.surveyValue(u"SELECT L61LNAM FROM Satz61 WHERE zSNR = '100005'"_s).toString(), u"Geändert"_s);
}

TEST_F(RestoreTest, WithoutATickedBoxNothingHappens)
{
    fillDemoSchools();
    const QString backup = backUp();
    // Box 9 and box 7 restore nothing.
    EXPECT_EQ(restore(backup, boxesOf({maintenance::kRestoreElectives, maintenance::kRestoreMigration})),
              RestoreOutcome::NothingChosen);
    EXPECT_EQ(messageTexts(), QStringList{u"Bitte wählen Sie die Daten, die Sie einlesen möchten oder 'Abbrechen'"_s});
    EXPECT_EQ(s.ui.statusLine, u"Bereit"_s);
    EXPECT_TRUE(windows.unloaded.isEmpty());
}

TEST_F(RestoreTest, TheDefaultDataGateComparesTheRecordedCreationTime)
{
    fillDemoSchools();
    // The backup was made at the fixed "now" of the tests.
    const QString backup = backUp();
    // Dereferenced without a test, which relies on a backup just made carrying its creation time.
    const QDateTime made = *maintenance::BackupCreationTime(s.app, backup);
    // A copy made later keeps the recorded time.
    const QString copied = s.path(u"kopie.mdb"_s);
    ASSERT_TRUE(QFile::copy(backup, copied));
    // A backup that recorded no time is judged by its file's time.
    const QString unrecorded = s.path(u"ohne.mdb"_s);
    ASSERT_TRUE(QFile::copy(backup, unrecorded));
    {
        auto file = platform::db::Database::open(
            unrecorded, {false, s.app.settings.DatabasePassword.isEmpty() ? QString() : u"; pwd=" + s.app.settings.DatabasePassword});
        ASSERT_TRUE(file.ok());
        ASSERT_TRUE(file.value()->setProperty(u"SicherungErstellt"_s, QString()).ok());
    }
    ASSERT_FALSE(maintenance::BackupCreationTime(s.app, unrecorded));
    {
        QFile file(unrecorded);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Set only after the database connection above is closed, since a later write to the file
        // would move its time again. Ten days after the backup lies between the nine and the
        // eleven days of the last two cases.
        ASSERT_TRUE(file.setFileTime(made.addDays(10), QFileDevice::FileModificationTime));
    }
    // The copies were made now, after the backup recorded its time.
    s.admin(u"INSERT INTO Vorgabe (zSNR) VALUES ('100005')"_s);
    struct Case {
        const char* name;
        QVariant readAt;
        QString file;
        bool newer;
    };
    // The backup counts as newer when its time lies after the date of the default data. For the
    // file without a recorded time that is day 10 against day 9, true, and against day 11, false.
    // Default data without a date never hold a backup back.
    const Case cases[] = {
        {"read a day before", made.addDays(-1), backup, true},
        {"read a day after", made.addDays(1), backup, false},
        {"read a day after, copy", made.addDays(1), copied, false},
        {"read a day before, copy", made.addDays(-1), copied, true},
        {"no date", QVariant(), backup, true},
        {"no recorded time, file newer", made.addDays(9), unrecorded, true},
        {"no recorded time, file older", made.addDays(11), unrecorded, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.admin(u"UPDATE Vorgabe SET vDatum = ? WHERE zSNR = '100005'"_s, {c.readAt});
        EXPECT_EQ(maintenance::BackupIsNewerThanDefaultData(s.app, c.file), c.newer);
    }
}

TEST_F(RestoreTest, RefusedAddressesAreSkippedAndTheRestRestored)
{
    fillDemoSchools();
    const QString backup = backUp();
    // One day after the present time of the tests, at which the backup was made, so the default
    // data are the newer ones. Addresses are refused because both conditions hold: the date is
    // later and the kind is listed as valid.
    s.admin(u"INSERT INTO Vorgabe (zSNR, vDatum) VALUES ('100005', ?)"_s, {s.app.now().addDays(1)});
    defaultDataKinds = {u"Adressen"_s};
    // The rows are deleted in all three tables, so that a count above zero afterwards can only
    // come from the backup, and zero in Satz02 shows that this part was left out.
    s.survey(u"DELETE FROM Satz02 WHERE zSNR = '100005'"_s);
    s.survey(u"DELETE FROM Satz61 WHERE zSNR = '100005'"_s);
    s.survey(u"DELETE FROM Satz51 WHERE zSNR = '100005'"_s);

    EXPECT_EQ(restore(backup, boxesOf({maintenance::kRestoreAll})), RestoreOutcome::Restored);
    // Without current default data of the leavers they are restored as
    // they are.
    EXPECT_EQ(s.surveyCount(u"Satz51"_s, u"100005"_s), 1);
    EXPECT_EQ(messageTexts(), (QStringList{u"Die Sicherung wurde vor dem Einlesen der Vorgabedaten erstellt!\r\n"
                                           u"Es werden keine Adress-Daten eingelesen!"_s,
                                           u"Sicherungsdaten eingelesen."_s}));
    EXPECT_EQ(s.surveyCount(u"Satz02"_s, u"100005"_s), 0);
    EXPECT_GT(s.surveyCount(u"Satz61"_s, u"100005"_s), 0);
}

// Unlike refused addresses, which are merely skipped, refused leavers stop the run. The result is
// neither Restored nor Failed: what earlier boxes brought back stays, and the closing message
// about the data read does not appear.
TEST_F(RestoreTest, ARefusedLeaversBoxEndsTheRestoreButKeepsWhatCameBefore)
{
    fillDemoSchools();
    // Gives the backup an examination row to bring back. Without it, an empty Satz93 at the end
    // could just as well mean that the backup had none.
    s.survey(u"INSERT INTO Satz93 (zSNR, X93SLN) VALUES ('100005', '1')"_s);
    const QString backup = backUp();
    s.admin(u"INSERT INTO Vorgabe (zSNR, vDatum) VALUES ('100005', ?)"_s, {s.app.now().addDays(1)});
    defaultDataKinds = {u"SCD012"_s};
    s.survey(u"DELETE FROM Satz61 WHERE zSNR = '100005'"_s);
    s.survey(u"DELETE FROM Satz93 WHERE zSNR = '100005'"_s);
    // The backup has '01', so '00' at the end shows that the master record was not written back.
    s.survey(u"UPDATE Satz01 SET B01MODEL = '00' WHERE zSNR = '100005'"_s);
    windows.loaded.append(u"frmGesamtDaten"_s);

    const RestoreBoxes boxes =
        boxesOf({maintenance::kRestoreTeachers, maintenance::kRestoreLeavers, maintenance::kRestoreAbitur});
    EXPECT_EQ(restore(backup, boxes), RestoreOutcome::EndedEarly);

    EXPECT_EQ(messageTexts(), QStringList{u"Die Sicherung wurde vor dem Einlesen der Vorgabedaten erstellt!\r\n"
                                          u"Es werden keine SCD012-Daten eingelesen!"_s});
    EXPECT_EQ(s.ui.lastMessage().title, u"Hinweis"_s);
    // Box 2 stays restored, box 6 never ran, Satz01 is not restored.
    EXPECT_GT(s.surveyCount(u"Satz61"_s, u"100005"_s), 0);
    EXPECT_EQ(s.surveyCount(u"Satz93"_s, u"100005"_s), 0);
    EXPECT_EQ(s.surveyValue(u"SELECT B01MODEL FROM Satz01 WHERE zSNR = '100005'"_s).toString(), u"00"_s);
    EXPECT_EQ(masterDataLoads, 0);
    EXPECT_EQ(windows.shown, QStringList{u"frmGesamtDaten"_s});
}

TEST_F(RestoreTest, ASchoolWithoutSupportGroupRowsGetsAnEmptyOneAndLosesItsComments)
{
    s.survey(u"INSERT INTO Satz01 (zSNR) VALUES ('100005')"_s);
    const QString backup = backUp();
    // Both comments are added after the backup, which therefore holds none. The school's comment
    // goes in the full restore because the backup has nothing to put in its place; the other
    // school's comment has to survive.
    s.survey(u"INSERT INTO Satz03 (zSNR, geändert) VALUES ('100005', #6/1/2024#)"_s);
    s.survey(u"INSERT INTO Satz03 (zSNR, geändert) VALUES ('100001', #6/1/2024#)"_s);
    // The single box has to run first: it must leave the comment alone, and the full restore then
    // removes it. The second pass also starts with the empty row the first one made, and the count
    // must still be one, not two.
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full);
        EXPECT_EQ(restore(backup, boxesOf({full ? maintenance::kRestoreAll : maintenance::kRestoreSupportGroups})),
                  RestoreOutcome::Restored);
        EXPECT_EQ(s.surveyCount(u"Satz90"_s, u"100005"_s), 1);
        EXPECT_EQ(s.surveyCount(u"Satz03"_s, u"100005"_s), full ? 0 : 1);
        EXPECT_EQ(s.surveyCount(u"Satz03"_s, u"100001"_s), 1);
    }
}

// The two dates lie on either side of the limit: of the school's comments the one of 12/31/2022 is
// dropped and the one of 1/1/2023 is kept. The other school has a comment with the older date,
// which stays because the clean-up concerns one school only.
TEST_F(RestoreTest, TheFullRestoreDropsTheSchoolsCommentsOfFormerSurveys)
{
    s.survey(u"INSERT INTO Satz01 (zSNR) VALUES ('100005')"_s);
    s.survey(u"INSERT INTO Satz90 (zSNR) VALUES ('100005')"_s);
    s.survey(u"INSERT INTO Satz03 (zSNR, geändert) VALUES ('100005', #12/31/2022#)"_s);
    s.survey(u"INSERT INTO Satz03 (zSNR, geändert) VALUES ('100005', #1/1/2023#)"_s);
    s.survey(u"INSERT INTO Satz03 (zSNR, geändert) VALUES ('100001', #12/31/2022#)"_s);
    const QString backup = backUp();
    EXPECT_EQ(restore(backup, boxesOf({maintenance::kRestoreAll})), RestoreOutcome::Restored);
    EXPECT_EQ(s.surveyCount(u"Satz03"_s, u"100005"_s), 1);
    EXPECT_EQ(s.surveyValue(u"SELECT COUNT(*) FROM Satz03 WHERE zSNR = '100005' AND geändert = #1/1/2023#"_s).toInt(), 1);
    EXPECT_EQ(s.surveyCount(u"Satz03"_s, u"100001"_s), 1);
}

// A failing insert normally ends the whole restore. For this empty placeholder row it is reported
// in a message of its own, the restore still counts as done, and the usual closing message
// follows.
TEST_F(RestoreTest, ASupportGroupRowThatCannotBeMadeIsShownAndTheRestoreGoesOn)
{
    s.survey(u"INSERT INTO Satz01 (zSNR) VALUES ('100005')"_s);
    const QString backup = backUp();
    testing_support::FailWritesTo(s.app.paths.SurveyDbPath, u"Satz90"_s, u"INSERT"_s);
    EXPECT_EQ(restore(backup, boxesOf({maintenance::kRestoreSupportGroups})), RestoreOutcome::Restored);
    EXPECT_EQ(messageTexts(),
              (QStringList{u"Fehler beim Anlegen des Datensatzes für die Teilnehmer/ -innen an Deutschfördergruppen"_s,
                           u"Sicherungsdaten eingelesen."_s}));
    EXPECT_EQ(s.ui.messages.first().title, u"Achtung"_s);
    EXPECT_EQ(s.surveyCount(u"Satz90"_s, u"100005"_s), 0);
}

TEST_F(RestoreTest, OriginRowsGetTheSchoolsNumberAsTextOnlyAtTheSchool)
{
    s.survey(u"INSERT INTO Satz01 (zSNR) VALUES ('100005')"_s);
    // The three rows differ from one another in one respect at a time: the first has the school
    // and the kind 'V ', the second another kind, the third another school. Only the first may
    // receive the number, the others keep their null. The trailing blank is part of the stored
    // kind.
    s.survey(u"INSERT INTO Satz82 (zSNR, K82KLAKX, K82KART) VALUES ('100005', '05a', 'V ')"_s);
    s.survey(u"INSERT INTO Satz82 (zSNR, K82KLAKX, K82KART) VALUES ('100005', '05a', 'X ')"_s);
    s.survey(u"INSERT INTO Satz82 (zSNR, K82KLAKX, K82KART) VALUES ('100001', '05a', 'V ')"_s);
    const QString backup = backUp();
    EXPECT_EQ(restore(backup, boxesOf({maintenance::kRestoreClasses})), RestoreOutcome::Restored);
    EXPECT_EQ(s.surveyValue(u"SELECT K82SNR FROM Satz82 WHERE zSNR = '100005' AND K82KART = 'V '"_s).toString(),
              u"100005"_s);
    EXPECT_TRUE(s.surveyValue(u"SELECT K82SNR FROM Satz82 WHERE zSNR = '100005' AND K82KART = 'X '"_s).isNull());
    EXPECT_TRUE(s.surveyValue(u"SELECT K82SNR FROM Satz82 WHERE zSNR = '100001'"_s).isNull());
}

TEST_F(RestoreTest, ImportLogRowsTravelWithTheirForm)
{
    s.survey(u"INSERT INTO Satz01 (zSNR) VALUES ('100005')"_s);
    s.survey(u"INSERT INTO Satz61 (zSNR, L61LEHK) VALUES ('100005', 'AAA')"_s);
    s.survey(u"INSERT INTO Satz20 (zSNR, I20BELEG, I20SVS) VALUES ('100005', 'LID', 'alt')"_s);
    s.survey(u"INSERT INTO Satz20 (zSNR, I20BELEG, I20SVS) VALUES ('100005', 'UVD', 'bleibt')"_s);
    const QString backup = backUp();
    // Changes both log rows, so each shows its own fate: the 'LID' row belongs to the teachers box
    // and returns to 'alt', while the 'UVD' row keeps 'neu'. The count of two at the end shows
    // that the row was replaced and not added a second time.
    s.survey(u"UPDATE Satz20 SET I20SVS = 'neu'"_s);
    EXPECT_EQ(restore(backup, boxesOf({maintenance::kRestoreTeachers})), RestoreOutcome::Restored);
    EXPECT_EQ(s.surveyValue(u"SELECT I20SVS FROM Satz20 WHERE I20BELEG = 'LID'"_s).toString(), u"alt"_s);
    EXPECT_EQ(s.surveyValue(u"SELECT I20SVS FROM Satz20 WHERE I20BELEG = 'UVD'"_s).toString(), u"neu"_s);
    EXPECT_EQ(s.surveyValue(u"SELECT COUNT(*) FROM Satz20"_s).toInt(), 2);
}

TEST(RestoreBoxesTest, BoxZeroUnticksTheFormBoxes)
{
    RestoreBoxes boxes{};
    // Boxes 2 and 14 are ticked beforehand, so for these two the later false proves that box 0
    // cleared them; the other boxes in the list were never ticked.
    maintenance::ClickRestoreBox(boxes, 2, true);
    maintenance::ClickRestoreBox(boxes, 14, true);
    maintenance::ClickRestoreBox(boxes, 0, true);
    EXPECT_TRUE(boxes[0]);
    for (const int i : {1, 2, 3, 4, 5, 6, 7, 8, 12, 14})
        EXPECT_FALSE(boxes[i]) << i;
    // While box 0 is ticked another box does not stay ticked.
    maintenance::ClickRestoreBox(boxes, 3, true);
    EXPECT_FALSE(boxes[3]);
    // Once box 0 is off, the same click on box 3 that had no lasting effect a moment ago is
    // accepted.
    maintenance::ClickRestoreBox(boxes, 0, false);
    maintenance::ClickRestoreBox(boxes, 3, true);
    EXPECT_TRUE(boxes[3]);
}

// Adds nothing to the fixture; the separate class only gives the tests of the file choice a suite
// name of their own.
class RestoreChoiceTest : public RestoreTest {};

TEST_F(RestoreChoiceTest, OnlyARecognisableBackupOfTheSchoolOpensTheWindow)
{
    s.survey(u"INSERT INTO Satz01 (zSNR) VALUES ('100005')"_s);
    s.survey(u"INSERT INTO Satz01 (zSNR) VALUES ('100001')"_s);
    const QString own = backUp();
    s.logIn(u"100001"_s);
    const QString other = backUp();
    s.logIn(u"100005"_s);
    s.writeFile(u"kein.mdb"_s, "just text");
    // A backup cut short, as a copy broken off midway leaves it.
    const QString cut = s.path(u"abgebrochen.mdb"_s);
    {
        // The block closes both files at its end, so the shortened copy is completely written
        // before the restore looks at it.
        QFile whole(own);
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        const QByteArray bytes = whole.readAll();
        QFile part(cut);
        ASSERT_TRUE(part.open(QIODevice::WriteOnly));
        ASSERT_EQ(part.write(bytes.left(bytes.size() / 2)), bytes.size() / 2);
    }
    struct Case {
        const char* name;
        QString file;
        bool opens;
        QString refused;  // the refusal's text; empty when none is shown
        QString chosen;   // what the restore reads, when the window opens
    };
    // A name typed without its extension takes the dialog's "mdb".
    const QString typed = own.left(own.lastIndexOf(u'.'));
    // Which of the two a refused file is, the user is told: another school's
    // backup is whole, only not this school's.
    const Case cases[] = {
        {"own backup", own, true, {}, own},
        {"own backup typed without its extension", typed, true, {}, typed + u".mdb"_s},
        {"another school's", other, false,
         u"Die Sicherungsdatei enthält die Daten der Schule 100001, nicht die der aktuellen Schule 100005.\r\n"
         u"Bitte wählen Sie eine andere Sicherung."_s,
         {}},
        {"no database", s.path(u"kein.mdb"_s), false,
         u"Die Sicherungsdatei ist möglicherweise defekt.\r\nDatei: "_s + s.path(u"kein.mdb"_s)
             + u"\r\nSie enthält keine erkennbaren Daten. Sie lässt sich nicht als Datenbank öffnen: "
               u"Sie ist keine Datenbank, oder sie ist beschädigt oder unvollständig (Fehlercode 3049).\r\nBitte wählen Sie eine andere Sicherung."_s,
         {}},
        {"backup cut short", cut, false,
         u"Die Sicherungsdatei ist möglicherweise defekt.\r\nDatei: "_s + cut
             + u"\r\nSie enthält keine erkennbaren Daten. Sie lässt sich nicht als Datenbank öffnen: "
               u"Sie ist keine Datenbank, oder sie ist beschädigt oder unvollständig (Fehlercode 3049).\r\nBitte wählen Sie eine andere Sicherung."_s,
         {}},
        {"no file", s.path(u"fehlt.mdb"_s), false, {}, {}},
        {"cancel", QString(), false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // These cases call the restore's entry point directly and not the fixture's restore(), so
        // the messages of the previous case have to be cleared here.
        s.ui.messages.clear();
        // A null string stands for a cancelled dialog. A file that does not exist is still queued
        // as a choice, because the restore has to cope with that by itself.
        if (c.file.isNull())
            s.ui.queueCancel();
        else
            s.ui.queueFile(c.file);
        // The restore window opens for the backup this restore chose.
        QStringList opened;
        // The callback stands in for opening the restore window. Collecting the paths in a list
        // shows whether it was called, how often, and with which file.
        maintenance::RestoreBackupDatabase(s.app, [&opened](const QString& backup) { opened.append(backup); });
        EXPECT_EQ(opened, c.opens ? QStringList{c.chosen} : QStringList{});
        // Cancelling and naming a file that does not exist both end without a message; only a file
        // that exists and is refused is explained to the user.
        ASSERT_EQ(s.ui.messages.size(), c.refused.isEmpty() ? 0 : 1);
        if (!c.refused.isEmpty()) {
            EXPECT_EQ(s.ui.lastMessage().text, c.refused);
            EXPECT_EQ(s.ui.lastMessage().title, u"Datensicherung einlesen"_s);
        }
    }
    // The recorded dialogs are not cleared in the loop, so the first one belongs to the first
    // case.
    const auto& dialog = s.ui.fileDialogs.first();
    EXPECT_EQ(dialog.title, u"Bitte wählen Sie die gewünschte Sicherungsdatenbank aus"_s);
    EXPECT_EQ(dialog.filter, u"ACCESS Datenbanken|*.mdb"_s);
    EXPECT_EQ(dialog.defaultSuffix, u"mdb"_s);
    // The dialog opens where the backups go.
    EXPECT_EQ(dialog.initDir, maintenance::BackupFolder(s.app));
    // Compared as absolute paths, so that two ways of writing the same folder do not count as a
    // difference.
    EXPECT_EQ(QFileInfo(own).absolutePath(), QFileInfo(maintenance::BackupFolder(s.app)).absoluteFilePath());
    // The default extension is the restore's alone.
    EXPECT_TRUE(s.app.setup.FileDialog.DefaultExt.isEmpty());
}

}  // namespace

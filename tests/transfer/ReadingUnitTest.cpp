// The department reading's unit of work: the whole reading one transaction of
// both database files after its questions, the reader calls savepoints of
// it, the services inside it seeing its rows, and a failed commit that
// leaves everything as before said so.
#include "ReaderTestSupport.h"

#include "core/FileHelpers.h"
#include "core/database/DatabaseConnections.h"
#include "core/database/DomainFunctions.h"
#include "platform/db/Database.h"
#include "platform/db/Faults.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "transfer/reader/DepartmentDataReading.h"
#include "transfer/reader/ReadingUnit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

namespace reading_unit_test {

using namespace transfer::reader;
using platform::ui::Answer;
using testing_support::HeaderLine;
using testing_support::kSchool;
using testing_support::RecordLine;

const QString kLidQuestion = QStringLiteral("Sollen bereits vorhandene LID-Daten zuvor gelöscht werden?");
const QString kUvdQuestion = QStringLiteral("Sollen bereits vorhandene UVD-Daten zuvor gelöscht werden?");
const QString kLost = QStringLiteral("Die eingelesenen Daten konnten nicht gespeichert werden:\r\n");

QString SchoolLine(const QString& name)
{
    return RecordLine(QStringLiteral("01"), kSchool, 511,
                      {{9, QStringLiteral("20")}, {11, QStringLiteral("GY")}, {23, name}, {327, name + u"@schule.example"},
                       {487, QStringLiteral("45")}});
}

QString TeacherLine(const QString& code)
{
    return RecordLine(QStringLiteral("61"), kSchool, 104, {{9, code}, {84, QStringLiteral("28")}});
}

QString TeachingLine()
{
    return RecordLine(QStringLiteral("71"), kSchool, 60, {{39, QStringLiteral("D ")}});
}

// Whether another connection to the file may write now: no write
// transaction holds the file.
bool OthersMayWrite(const QString& path)
{
    platform::db::OpenOptions options;
    options.busyTimeoutMs = 0;
    auto other = platform::db::Database::open(path, options);
    if (!other.ok() || !other.value()->beginTransaction().ok())
        return false;
    (void)other.value()->rollback();
    return true;
}

qint64 CountSeenByAnotherConnection(const QString& path, const QString& statement)
{
    auto other = platform::db::Database::open(path);
    if (!other.ok())
        return -1;
    const auto n = other.value()->countRows(statement, {kSchool});
    return n.ok() ? n.value() : -1;
}

class ReadingUnitTest : public testing_support::ReaderTest {
public:
    ReadingUnitTest()
    {
        asGymnasium(kSchool);
        for (const char* table : {"Satz61", "Satz62", "Satz71", "Satz81"})
            t.survey(u"DELETE FROM " + QLatin1String(table));
        t.survey(QStringLiteral("INSERT INTO Satz01 (zSNR, B01TKUR, B01MODEL) VALUES (?, 'Alt', '45')"), {kSchool});
        t.admin(QStringLiteral("DELETE FROM Protokoll"));
    }

    void addTeacherRow() { t.survey(QStringLiteral("INSERT INTO Satz61 (zSNR, L61LEHK) VALUES (?, 'ALT')"), {kSchool}); }
    void addTeachingRow() { t.survey(QStringLiteral("INSERT INTO Satz71 (zSNR, U71UENR) VALUES (?, 7)"), {kSchool}); }

    QStringList fileLines() const
    {
        return {HeaderLine(kSchool, QStringLiteral("V730")), SchoolLine(QStringLiteral("Neu")), TeacherLine(QStringLiteral("ABCD")),
                TeacherLine(QStringLiteral("EFGH")), TeachingLine()};
    }

    // Every row of the school in the tables such a reading writes, as text.
    QStringList schoolRows() { return schoolRows(t.app); }
    QStringList schoolRows(core::App& app)
    {
        QStringList rows;
        for (const char* table : {"Satz01", "Satz20", "Satz61", "Satz71"}) {
            auto rs = app.db.SurveyDb->openRecordset(u"SELECT * FROM " + QLatin1String(table) + u" WHERE zSNR = ?", {kSchool});
            EXPECT_TRUE(rs.ok()) << table;
            if (!rs.ok())
                continue;
            for (platform::db::Recordset& r = *rs.value(); !r.eof(); (void)r.moveNext()) {
                QStringList values;
                for (int i = 0; i < r.fieldCount(); ++i)
                    values.append(platform::db::toText(r.value(i)));
                rows.append(QLatin1String(table) + u": " + values.join(u'|'));
            }
        }
        return rows;
    }

    // The address of the school's row: a reading that is no department's
    // takes it from the file only where the row has none.
    QString storedAddress()
    {
        return platform::db::toText(t.surveyValue(QStringLiteral("SELECT B01EMAIL FROM Satz01 WHERE zSNR = ?"), {kSchool}));
    }
};

// A full disk at the moment the reading commits: nothing of it stays, the
// school's rows and the log of the reading before are as they were, the
// reading says so and ends, and its working copy goes. The next reading goes
// through.
TEST_F(ReadingUnitTest, AFailedCommitLosesTheUnitAndTheReadingSaysSo)
{
    struct Case {
        const char* name;
        bool teacherRows;   // the teacher question asks first
        bool teachingRows;  // the teaching question asks first
        const char* where;  // the file that cannot take the committed pages, or the super-journal that cannot go
    };
    // The questions come before the reading writes anything: its one commit
    // loses every line it stored, whatever was asked.
    const Case cases[] = {
        {"no question, the survey file", false, false, "/KVQPC.MDB"},
        {"after the teacher question, the administration file", true, false, "/KVQVW.MDB"},
        {"after the teaching question, the super-journal", false, true, "-mj"},
    };
    // Connections opened from now on go through the fault layer.
    platform::db::faults::setHook([](platform::db::faults::Operation, const QString&) { return SQLITE_OK; });
    core::CloseDatabases(t.app);
    ASSERT_TRUE(core::OpenDatabases(t.app).ok());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.survey(QStringLiteral("DELETE FROM Satz61"));
        t.survey(QStringLiteral("DELETE FROM Satz71"));
        t.admin(QStringLiteral("DELETE FROM Protokoll"));
        t.admin(QStringLiteral("INSERT INTO Protokoll (satz, Grund) VALUES ('61 vorher', 'frühere Einlesung')"));
        if (c.teacherRows)
            addTeacherRow();
        if (c.teachingRows)
            addTeachingRow();
        t.ui.messages.clear();
        const QStringList lines = fileLines();
        const QString path = writeRecordFile(QStringLiteral("einheit.txt"), lines);
        const QStringList before = schoolRows();
        const QStringList logBefore = protokoll();
        ASSERT_TRUE(logBefore.contains(QStringLiteral("frühere Einlesung | 61 vorher")));

        // Once, as a disk full for a moment while the commit of both files
        // is under way (its super-journal exists).
        using platform::db::faults::Operation;
        const QString part = QString::fromUtf8(c.where);
        bool failed = false;
        platform::db::faults::setHook([&](Operation operation, const QString& file) {
            const bool here = part.startsWith(u'-') ? file.contains(part) : file.endsWith(part);
            const Operation failing = part.startsWith(u'-') ? Operation::Delete : Operation::Write;
            const bool committing =
                !QDir(QFileInfo(file).absolutePath()).entryList({QStringLiteral("*-mj*")}).isEmpty();
            if (failed || operation != failing || !here || !committing)
                return SQLITE_OK;
            failed = true;
            return SQLITE_FULL;
        });
        const ReadingResult result = ReadDepartmentData(t.app, values, path);
        platform::db::faults::setHook([](platform::db::faults::Operation, const QString&) { return SQLITE_OK; });

        EXPECT_TRUE(failed);
        EXPECT_EQ(result, ReadingResult::EndedEarly);
        EXPECT_EQ(schoolRows(), before);
        ASSERT_FALSE(t.ui.messages.isEmpty());
        const platform::ui::Message shown = t.ui.lastMessage();
        ASSERT_TRUE(shown.text.startsWith(kLost)) << shown.text.toStdString();
        EXPECT_TRUE(shown.text.endsWith(QStringLiteral("\r\nEs wurden keine Daten geändert."))) << shown.text.toStdString();
        EXPECT_EQ(shown.title, QStringLiteral("Fehler"));
        EXPECT_EQ(shown.icon, platform::ui::Icon::Critical);
        EXPECT_GT(shown.text.size(), kLost.size() + 32);  // the failure's description between
        // Each question was asked before the loss, and only when the school
        // had rows of its table.
        QStringList asked;
        for (const auto& m : t.ui.messages)
            if (m.text == kLidQuestion || m.text == kUvdQuestion)
                asked.append(m.text);
        QStringList expectedQuestions;
        if (c.teacherRows)
            expectedQuestions.append(kLidQuestion);
        if (c.teachingRows)
            expectedQuestions.append(kUvdQuestion);
        EXPECT_EQ(asked, expectedQuestions);
        // The log went with the unit: it holds the reading before's lines.
        EXPECT_EQ(protokoll(), logBefore);
        // The working copy goes when the reading ends, failed too.
        EXPECT_FALSE(QFile::exists(core::WorkingCopiesFolder(t.app) + u"/einheit.AB$"));

        // The connection is sound: the same reading now goes through.
        t.ui.messages.clear();
        EXPECT_EQ(ReadDepartmentData(t.app, values, path), ReadingResult::Read);
        EXPECT_EQ(storedAddress(), QStringLiteral("Neu@schule.example"));
        EXPECT_GE(t.surveyCount(QStringLiteral("Satz61"), kSchool), 2);
        EXPECT_EQ(t.app.db.SurveyDb->transactionDepth(), 0);
        t.survey(QStringLiteral("UPDATE Satz01 SET B01EMAIL = Null WHERE zSNR = ?"), {kSchool});
    }
    platform::db::faults::setHook({});
}

// Message boxes that run a probe before they answer.
class ProbingMessages : public platform::ui::ScriptedMessageService {
public:
    std::function<void(const platform::ui::Message&)> probe;

protected:
    Answer showBox(const platform::ui::Message& message) override
    {
        if (probe)
            probe(message);
        return ScriptedMessageService::showBox(message);
    }
};

// While a question waits for its answer, no write transaction of the
// reading holds the file: another program may write meanwhile.
TEST_F(ReadingUnitTest, QuestionsWaitWithoutAWriteTransaction)
{
    addTeacherRow();
    addTeachingRow();
    const QString path = writeRecordFile(QStringLiteral("fragen.txt"), fileLines());

    // A second program context on the installation, whose boxes probe. The
    // reading's unit needs the files alone: the test's own connections let
    // go of them meanwhile.
    core::CloseDatabases(t.app);
    ProbingMessages ui;
    core::App app{ui};
    app.paths = t.app.paths;
    app.school = t.app.school;
    app.now = t.app.now;
    app.today = t.app.today;
    app.settings = t.app.settings;
    app.version = t.app.version;
    app.SurveyNumber = t.app.SurveyNumber;
    app.SchoolYearText = t.app.SchoolYearText;
    ASSERT_TRUE(core::OpenDatabases(app).ok());
    QStringList asked;
    QList<bool> othersMayWrite;
    // At each question the school is wholly as before the reading: a
    // reading killed while one waits leaves nothing half read.
    QStringList rowsBefore;
    QList<bool> asBefore;
    ui.probe = [&](const platform::ui::Message& m) {
        asked.append(m.text);
        othersMayWrite.append(OthersMayWrite(app.paths.SurveyDbPath));
        asBefore.append(schoolRows(app) == rowsBefore);
    };
    // The probe tells an open write transaction when there is one.
    ASSERT_TRUE(app.db.SurveyDb->beginTransaction().ok());
    ASSERT_TRUE(app.db.SurveyDb->execute(QStringLiteral("UPDATE Satz01 SET B01TKUR = 'Alt' WHERE zSNR = ?"), {kSchool}).ok());
    ui.probe({});
    ASSERT_TRUE(app.db.SurveyDb->rollback().ok());
    ASSERT_EQ(othersMayWrite, QList<bool>{false});
    asked.clear();
    othersMayWrite.clear();

    ui.queueAnswer(Answer::Yes);  // the teachers are replaced
    ui.queueAnswer(Answer::No);   // the teaching rows are added to
    RecordFileValues file;
    rowsBefore = schoolRows(app);
    asBefore.clear();
    EXPECT_EQ(ReadDepartmentData(app, file, path), ReadingResult::Read);
    EXPECT_EQ(asked, (QStringList{kLidQuestion, kUvdQuestion}));
    EXPECT_EQ(othersMayWrite, (QList<bool>{true, true}));
    EXPECT_EQ(asBefore, (QList<bool>{true, true}));
    EXPECT_EQ(app.db.SurveyDb->transactionDepth(), 0);

    // A message of a reader inside the unit waits until the unit has
    // ended: default addresses of an old year, after record 01 was read.
    asked.clear();
    othersMayWrite.clear();
    RecordFileValues defaults;
    defaults.ReadingDefaultData = true;
    const QStringList oldAddresses{HeaderLine(kSchool, QStringLiteral("V730")), SchoolLine(QStringLiteral("Neu")),
                                   RecordLine(QStringLiteral("02"), kSchool, 130, {{9, QStringLiteral("A")}, {127, QStringLiteral("2019")}})};
    EXPECT_EQ(ReadDepartmentData(app, defaults, writeRecordFile(QStringLiteral("vorgabe.txt"), oldAddresses)), ReadingResult::Read);
    // The file brings no teacher and no teaching line: though the school has
    // rows of both, neither delete question is asked.
    EXPECT_EQ(asked, (QStringList{QStringLiteral("Sie versuchen alte Adressen-Vorgabedaten einzulesen")}));
    EXPECT_EQ(othersMayWrite, QList<bool>(asked.size(), true));
    core::CloseDatabases(app);

    // The answers took effect.
    ASSERT_TRUE(core::OpenDatabases(t.app).ok());
    EXPECT_EQ(storedAddress(), QStringLiteral("Neu@schule.example"));
    EXPECT_EQ(testing_support::RowTexts(*t.app.db.SurveyDb,
                                        QStringLiteral("SELECT L61LEHK FROM Satz61 WHERE zSNR = ? ORDER BY L61LEHK"), {kSchool}, 1),
              (QStringList{QStringLiteral("ABCD"), QStringLiteral("EFGH")}));
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT Count(*) FROM Satz71 WHERE zSNR = ? AND U71UENR = 7"), {kSchool}).toLongLong(), 1);
}

// The services run inside the reading's unit, nothing committed before the
// end, and the domain functions read through the unit's own connection:
// they see the rows the reading wrote.
TEST_F(ReadingUnitTest, ServicesInsideTheUnitSeeTheRowsOfTheReading)
{
    t.app.DepartmentMode = true;
    t.survey(QStringLiteral("DELETE FROM Satz01 WHERE zSNR = ?"), {kSchool});
    t.survey(QStringLiteral("DELETE FROM Satz89"));
    const auto count = [&](core::App& app, const char* table, const QString& criteria) {
        app.db.CurrentDomainDbPath = app.paths.SurveyDbPath;
        return core::DCount(app, QStringLiteral("*"), QLatin1String(table), criteria);
    };
    const QString ofSchool = u"zSNR = '" + kSchool + u'\'';
    QStringList seen;
    ReadingServices services;
    services.LoadSchoolMasterData = [&](core::App& app) {
        seen.append(u"master data: " + QString::number(count(app, "Satz01", ofSchool + u" AND B01TKUR = 'Neu'")) + u", depth "
                    + QString::number(app.db.SurveyDb->transactionDepth()));
        return true;
    };
    services.LoadMinuteModel = [&](core::App& app) {
        seen.append(u"minute model: depth " + QString::number(app.db.SurveyDb->transactionDepth()));
        return platform::Status();
    };
    services.AbgleichSatz04WeitereSF = [&](core::App& app) {
        seen.append(u"school sections: " + QString::number(count(app, "Satz01", ofSchool)) + u", depth "
                    + QString::number(app.db.SurveyDb->transactionDepth()));
        return platform::Status();
    };
    services.IsFspOfSchool = [&](core::App& app, const QString&) {
        seen.append(u"focus: classes " + QString::number(count(app, "Satz81", ofSchool)));
        return false;
    };
    const QStringList lines{HeaderLine(kSchool, QStringLiteral("V730")), SchoolLine(QStringLiteral("Neu")),
                            RecordLine(QStringLiteral("81"), kSchool, 63, {{9, QStringLiteral("5A  ")}, {46, QStringLiteral("   1")}}),
                            RecordLine(QStringLiteral("89"), kSchool, 38, {{9, QStringLiteral("  2.5")}})};
    EXPECT_EQ(ReadDepartmentData(t.app, values, writeRecordFile(QStringLiteral("dienste.txt"), lines), services),
              ReadingResult::Read);
    // Depth 1: the unit of both files; 2: a reader call's savepoint in it.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("master data: 1, depth 2"), QStringLiteral("minute model: depth 2"),
                                 QStringLiteral("school sections: 1, depth 2"), QStringLiteral("focus: classes 1")}));
    // Nothing the reading wrote was seen by another connection before its end.
    EXPECT_EQ(CountSeenByAnotherConnection(t.app.paths.SurveyDbPath, QStringLiteral("SELECT zSNR FROM Satz89 WHERE zSNR = ?")), 1);
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz89"), kSchool), 1);
}

// Reader calls inside a unit: savepoints of its transaction, which others
// see only once it commits; a failing call backs out only its own writes;
// rejected lines reach the log when the unit ends; a call without lines and
// without work begins nothing.
TEST_F(ReadingUnitTest, ReaderCallsAreSavepointsOfTheUnit)
{
    QStringList logged;
    ReadingUnit unit(t.app.db.SurveyDb.get(), [&](const QString& line, const QString& reason) {
        logged.append(reason + u" | " + line.left(12));
    });
    values.unit = &unit;
    values.Protokoll = [&unit](const QString& line, const QString& reason) { unit.reject(line, reason); };
    QString otherSchool = TeacherLine(QStringLiteral("ZZZZ"));
    otherSchool.replace(2, 6, QStringLiteral("100003"));
    const RecordFileText text({TeacherLine(QStringLiteral("ABCD")), otherSchool});
    ReaderCall call{t.app, text, values};
    const auto insertTeacher = [&](const QString& code) {
        const auto done = t.app.db.SurveyDb->execute(QStringLiteral("INSERT INTO Satz61 (zSNR, L61LEHK) VALUES (?, ?)"),
                                                     {kSchool, code});
        return done.ok() ? platform::Status() : platform::Status(done.error());
    };
    const QString teachers = QStringLiteral("SELECT L61LEHK FROM Satz61 WHERE zSNR = ?");

    const int statusShown = t.ui.statusHistory.size();
    EXPECT_EQ(ReadRecordRun(call, QStringLiteral("71"), {}, [](const QString&) { return LineOutcome{}; }), 0);
    EXPECT_FALSE(unit.isOpen());
    EXPECT_EQ(t.ui.statusHistory.size(), statusShown);

    EXPECT_EQ(ReadRecordRun(call, QStringLiteral("61"), [] { return platform::Status(); },
                            [&](const QString& line) {
                                return insertTeacher(CutText(line, 9, 4)).ok() ? LineOutcome{} : LineOutcome{false, {}};
                            }),
              1);  // the school's lines; the other school's is refused
    EXPECT_TRUE(unit.isOpen());
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz61"), kSchool), 1);
    EXPECT_EQ(CountSeenByAnotherConnection(t.app.paths.SurveyDbPath, teachers), 0);

    // A call whose work before its lines fails keeps nothing of its own.
    EXPECT_EQ(ReadRecordRun(call, QStringLiteral("61"),
                            [&] {
                                (void)insertTeacher(QStringLiteral("WEG"));
                                return platform::Status(platform::Error{3022, QStringLiteral("abgelehnt")});
                            },
                            [](const QString&) { return LineOutcome{}; }),
              1);
    EXPECT_EQ(testing_support::RowTexts(*t.app.db.SurveyDb, teachers, {kSchool}, 1), QStringList{QStringLiteral("ABCD")});
    EXPECT_TRUE(logged.isEmpty());
    // Inside a reader's own savepoint the unit cannot end.
    ASSERT_TRUE(t.app.db.SurveyDb->beginTransaction().ok());
    EXPECT_TRUE(CommitBeforeWaiting(values));
    EXPECT_TRUE(unit.isOpen());
    ASSERT_TRUE(t.app.db.SurveyDb->commit().ok());

    EXPECT_TRUE(CommitBeforeWaiting(values));
    EXPECT_FALSE(unit.isOpen());
    EXPECT_EQ(t.app.db.SurveyDb->transactionDepth(), 0);
    EXPECT_EQ(CountSeenByAnotherConnection(t.app.paths.SurveyDbPath, teachers), 1);
    const QString foreign = QStringLiteral("Die Zeile gehört nicht zur Schulnummer 100002 und wird nicht eingelesen.");
    // The other school's line is refused by each call before its work.
    EXPECT_EQ(logged, (QStringList{foreign + u" | " + otherSchool.left(12), foreign + u" | " + otherSchool.left(12),
                                   u"abgelehnt | " + TeacherLine(QStringLiteral("ABCD")).left(12)}));

    // A step that ended the unit's transaction itself: the unit counts as
    // ended, and the next one begins anew.
    ASSERT_TRUE(unit.enter().ok());
    ASSERT_TRUE(t.app.db.SurveyDb->commit().ok());
    EXPECT_TRUE(unit.enter().ok());
    EXPECT_EQ(t.app.db.SurveyDb->transactionDepth(), 1);
    EXPECT_TRUE(unit.commit());
    EXPECT_EQ(t.app.db.SurveyDb->transactionDepth(), 0);
    values.unit = nullptr;
}

}  // namespace reading_unit_test

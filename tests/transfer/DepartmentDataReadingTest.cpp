#include "ReaderTestSupport.h"

#include "platform/base/Text.h"
#include "platform/db/Database.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "platform/db/WriteWatch.h"
#include "core/FileHelpers.h"
#include "core/setup/DatabaseLocks.h"
#include "core/setup/SetupState.h"
#include "imports/DepartmentDataImport.h"
#include "platform/files/Files.h"
#include "plausi/BelegCheckedFlag.h"
#include "school/SchoolMasterData.h"
#include "support/DatabaseFaults.h"
#include "support/FileRights.h"
#include "support/Stress.h"
#include "transfer/RecordFile.h"
#include "transfer/reader/DepartmentDataReading.h"
#include "transfer/reader/HeaderRecord.h"
#include "transfer/reader/ProtokollLog.h"
#include "transfer/reader/ReaderLookups.h"
#include "transfer/reader/SchoolRecordReader.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "transfer/reader/SchoolPartsReaders.h"

#include <QMap>

#include <gtest/gtest.h>
#include <algorithm>
#include <optional>
#include <sqlite3.h>

using namespace transfer::reader;
using namespace Qt::StringLiterals;
using platform::ui::Answer;
using testing_support::HeaderLine;
using testing_support::ReaderTest;
using testing_support::RecordLine;
using testing_support::kSchool;

namespace {

// A record-01 line of the current version as the writer lays it out.
QString Record01V730(const QString& model, std::initializer_list<std::pair<int, QString>> more = {})
{
    QString line = RecordLine(QStringLiteral("01"), kSchool, 511,
                              {{9, QStringLiteral("20")}, {11, QStringLiteral("GY")}, {13, QStringLiteral("051110")},
                               {20, QStringLiteral("2")}, {23, QStringLiteral("Gymnasium Süd")},
                               {228, QStringLiteral("Düsseldorf")}, {327, QStringLiteral("100002@schule.example")},
                               {407, QStringLiteral("https://gy.example")}, {487, model}, {491, QStringLiteral("1")},
                               {493, QStringLiteral("1")}});
    for (const auto& [position, value] : more)
        line.replace(position - 1, value.size(), value);
    return line;
}

// A teacher line whose weekly obligation (after V700 at 84) is the value.
QString TeacherWithObligation(const QString& obligation)
{
    return RecordLine(QStringLiteral("61"), kSchool, 104, {{9, QStringLiteral("ABCD")}, {84, obligation}});
}

QString Teaching()
{
    return RecordLine(QStringLiteral("71"), kSchool, 60, {{39, QStringLiteral("D ")}});
}

class ReadingTest : public ReaderTest {
public:
    ReadingTest()
    {
        asGymnasium(kSchool);
        t.survey(QStringLiteral("INSERT INTO Satz01 (zSNR, B01TKUR, B01EMAIL, B01URL, B01MODEL) VALUES ('100002', 'Alt', NULL, 'https://alt.example', '45')"));
        t.survey(QStringLiteral("INSERT INTO Satz01 (zSNR, B01TKUR, B01EMAIL, B01URL, B01MODEL) VALUES ('100003', 'Andere Schule', NULL, NULL, '45')"));
        t.survey(QStringLiteral("DELETE FROM Satz97"));
        t.survey(QStringLiteral("DELETE FROM Satz61"));
        t.survey(QStringLiteral("DELETE FROM Satz71"));
        t.admin(QStringLiteral("DELETE FROM Protokoll"));
        t.admin(QStringLiteral("INSERT INTO Protokoll (satz, Grund) VALUES ('alt', 'vorige Lesung')"));
    }

    ReadingResult read(const QStringList& lines, const QString& name = QStringLiteral("abteilung.txt"))
    {
        return ReadDepartmentData(t.app, values, writeRecordFile(name, lines));
    }

    QString stored(const QString& column, const QString& school = kSchool)
    {
        return platform::db::toText(t.surveyValue(u"SELECT " + column + u" FROM Satz01 WHERE zSNR = ?", {school}));
    }

    QStringList shownTexts() const
    {
        QStringList texts;
        for (const auto& m : t.ui.messages)
            texts.append(m.text);
        return texts;
    }

    // A working copy of that name in the working folder of the data folder.
    QString workingCopy(const QString& name) const
    {
        return platform::files::joinPath(core::WorkingCopiesFolder(t.app), name);
    }
};

TEST_F(ReadingTest, TimeModelCheckOfTheFile)
{
    struct Case {
        const char* name;
        QStringList lines;
        Answer answer;
        bool result;
        QString lastMessageStart;  // "" when nothing is shown
        QString rewrittenModel;    // "" when the file stays
    };
    const QString header = HeaderLine(kSchool, QStringLiteral("V730"));
    const Case cases[] = {
        {"no teacher or teaching lines", {header, Record01V730(QStringLiteral("01"))}, Answer::Yes, true, {}, {}},
        {"teaching lines without teachers", {header, Record01V730(QStringLiteral("01")), Teaching()}, Answer::Yes, false,
         QStringLiteral("Achtung!\r\n\r\nEs wurden keine Lehrerdaten"), {}},
        {"minutes declared, hours found, Yes", {header, Record01V730(QStringLiteral("01")), TeacherWithObligation(QStringLiteral("28")), TeacherWithObligation(QStringLiteral("32"))},
         Answer::Yes, true, QStringLiteral("In der Datei wurden widersprüchliche Angaben"), QStringLiteral("45")},
        {"minutes declared, hours found, No", {header, Record01V730(QStringLiteral("01")), TeacherWithObligation(QStringLiteral("30"))},
         Answer::No, false, QStringLiteral("Einlesen abgebrochen..."), {}},
        {"hours declared, minutes found", {header, Record01V730(QStringLiteral("45")), TeacherWithObligation(QStringLiteral("1200"))},
         Answer::Yes, true, QStringLiteral("In der Datei wurden widersprüchliche Angaben"), QStringLiteral("01")},
        {"an average of exactly 100", {header, Record01V730(QStringLiteral("45")), TeacherWithObligation(QStringLiteral("99.5")), TeacherWithObligation(QStringLiteral("100.5"))},
         Answer::Yes, true, {}, {}},
        {"a model field of blanks", {header, Record01V730(QStringLiteral("  ")), TeacherWithObligation(QStringLiteral("1200"))}, Answer::Yes, true, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.ui.messages.clear();
        const QString path = writeRecordFile(QString::fromLatin1(c.name) + u".txt", c.lines);
        const QByteArray before = t.readFile(path);
        t.ui.queueAnswer(c.answer);
        RecordFileValues v;
        EXPECT_EQ(CheckRecordFileTimeModel(t.app, v, path), c.result);
        EXPECT_EQ(v.FileVersionCode, QStringLiteral("V730"));
        if (c.lastMessageStart.isEmpty()) {
            EXPECT_TRUE(t.ui.messages.isEmpty());
        } else {
            ASSERT_FALSE(t.ui.messages.isEmpty());
            EXPECT_TRUE(t.ui.lastMessage().text.startsWith(c.lastMessageStart)) << t.ui.lastMessage().text.toStdString();
        }
        if (c.rewrittenModel.isEmpty()) {
            EXPECT_EQ(t.readFile(path), before);
            EXPECT_FALSE(QFile::exists(path + u".bak"));
        } else {
            EXPECT_EQ(t.readFile(path + u".bak"), before);
            const QList<QByteArray> lines = platform::text::splitLines(t.readFile(path));
            ASSERT_EQ(lines.size(), c.lines.size());
            EXPECT_EQ(lines[1].mid(486, 2), c.rewrittenModel.toLatin1());
            EXPECT_EQ(lines[1].left(486), platform::text::splitLines(before)[1].left(486));
            EXPECT_EQ(lines[2], platform::text::splitLines(before)[2]);
        }
        while (t.ui.pendingAnswers() > 0)
            t.ui.show({});

        // Over bytes the caller read: the same outcome, and afterwards the
        // bytes are the file's, rewritten or not.
        t.ui.messages.clear();
        const QString again = writeRecordFile(QString::fromLatin1(c.name) + u"-bytes.txt", c.lines);
        QByteArray content = t.readFile(again);
        t.ui.queueAnswer(c.answer);
        RecordFileValues w;
        EXPECT_EQ(CheckRecordFileTimeModel(t.app, w, again, content), c.result);
        EXPECT_EQ(w.FileVersionCode, QStringLiteral("V730"));
        EXPECT_EQ(content, t.readFile(again));
        EXPECT_EQ(QFile::exists(again + u".bak"), !c.rewrittenModel.isEmpty());
        if (!c.lastMessageStart.isEmpty()) {
            ASSERT_FALSE(t.ui.messages.isEmpty());
            EXPECT_TRUE(t.ui.lastMessage().text.startsWith(c.lastMessageStart));
        }
        while (t.ui.pendingAnswers() > 0)
            t.ui.show({});
    }
}

// The reading goes on with the corrected file: record 01 is read with the
// model the correction wrote, which the program's hour model accepts.
TEST_F(ReadingTest, TheReadingGoesOnWithTheCorrectedFile)
{
    t.survey(QStringLiteral("INSERT INTO Satz61 (zSNR, L61LEHK) VALUES ('100002', 'ABCD')"));
    t.app.school.UnitsPerLessonHour = 1;
    t.app.school.MinutesPerUnit = 45;
    t.ui.queueAnswer(Answer::Yes);
    const QStringList lines{HeaderLine(kSchool, QStringLiteral("V730")),
                            Record01V730(QStringLiteral("01")), TeacherWithObligation(QStringLiteral("30"))};
    EXPECT_EQ(read(lines, QStringLiteral("korrektur.txt")), ReadingResult::Read);
    EXPECT_FALSE(values.ReadingRefused);
    EXPECT_EQ(stored(QStringLiteral("B01MODEL")), QStringLiteral("45"));
    EXPECT_EQ(stored(QStringLiteral("B01EMAIL")), QStringLiteral("100002@schule.example"));
    EXPECT_TRUE(QFile::exists(t.path(QStringLiteral("korrektur.txt.bak"))));
}

TEST_F(ReadingTest, AFailingRewriteLeavesTheFileAndEndsTheReading)
{
    const QStringList lines{HeaderLine(kSchool, QStringLiteral("V730")), Record01V730(QStringLiteral("01")), TeacherWithObligation(QStringLiteral("30"))};
    const QString path = writeRecordFile(QStringLiteral("blocked.txt"), lines);
    // A folder of the backup's name, not empty, cannot be replaced by the backup.
    QDir().mkpath(path + u".bak/inhalt");
    const QByteArray before = t.readFile(path);
    t.ui.queueAnswer(Answer::Yes);
    EXPECT_EQ(ReadDepartmentData(t.app, values, path), ReadingResult::EndedEarly);
    EXPECT_EQ(t.readFile(path), before);
    EXPECT_TRUE(t.ui.lastMessage().text.startsWith(u"Die Datei " + path + u" konnte nicht geändert werden"));
    EXPECT_EQ(t.ui.lastMessage().title, QStringLiteral("Fehler"));
    EXPECT_EQ(stored(QStringLiteral("B01TKUR")), QStringLiteral("Alt"));
}

TEST_F(ReadingTest, ModelOfTheFileAgainstTheProgram)
{
    struct Case {
        const char* name;
        int programUnits;
        QString fileModel;
        bool teacherRows;
        Answer answer;
        bool refused;
        QString messageEnd;  // "" when nothing is asked
    };
    const Case cases[] = {
        {"hour program, minute file, teacher rows", 1, QStringLiteral("01"), true, Answer::Ok, true,
         QStringLiteral("Bitte stellen Sie vor dem Einlesen das passende Modell ein.")},
        {"hour program, minute file, no rows, Yes", 1, QStringLiteral("01"), false, Answer::Yes, false,
         QStringLiteral("Wollen Sie die Datei trotzdem einlesen?")},
        {"hour program, minute file, no rows, No", 1, QStringLiteral("01"), false, Answer::No, true,
         QStringLiteral("Wollen Sie die Datei trotzdem einlesen?")},
        {"minute program, hour file, teacher rows", 45, QStringLiteral("45"), true, Answer::Ok, true,
         QStringLiteral("Bitte stellen Sie vor dem Einlesen das passende Modell ein.")},
        {"same model", 1, QStringLiteral("45"), true, Answer::Ok, false, {}},
        {"blank model is the hour model", 1, QStringLiteral("  "), true, Answer::Ok, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.ui.messages.clear();
        t.survey(QStringLiteral("DELETE FROM Satz61"));
        if (c.teacherRows)
            t.survey(QStringLiteral("INSERT INTO Satz61 (zSNR, L61LEHK) VALUES ('100002', 'ABCD')"));
        t.app.school.UnitsPerLessonHour = c.programUnits;
        t.app.school.MinutesPerUnit = c.programUnits == 45 ? 1 : 45;
        if (c.answer != Answer::Ok)
            t.ui.queueAnswer(c.answer);
        RecordFileValues v;
        v.FileVersionCode = QStringLiteral("V730");
        const transfer::reader::RecordFileText text({Record01V730(c.fileModel, {{327, QStringLiteral("neu@schule.example")}})});
        ReaderCall call{t.app, text, v};
        ReadSatz01(call, false);
        EXPECT_EQ(v.ReadingRefused, c.refused);
        if (c.messageEnd.isEmpty()) {
            EXPECT_TRUE(t.ui.messages.isEmpty());
        } else {
            ASSERT_EQ(t.ui.messages.size(), 1);
            EXPECT_TRUE(t.ui.messages[0].text.endsWith(c.messageEnd));
            EXPECT_EQ(t.ui.messages[0].title, QStringLiteral("Achtung"));
        }
        if (c.refused) {
            EXPECT_EQ(stored(QStringLiteral("B01EMAIL")), QString());  // nothing written
        } else {
            EXPECT_EQ(stored(QStringLiteral("B01MODEL")), c.fileModel);
        }
        if (c.name == std::string("hour program, minute file, no rows, Yes")) {
            EXPECT_EQ(t.app.school.MinutesPerUnit, 1);
        }
        t.survey(QStringLiteral("UPDATE Satz01 SET B01EMAIL = NULL, B01MODEL = '45' WHERE zSNR = '100002'"));
    }
    RecordFileValues blank;
    TakeDeclaredModel(blank, QStringLiteral("  "));
    EXPECT_EQ(blank.FileHourFieldWidth, 5);
    EXPECT_EQ(blank.FileMinutesPerUnit, 45);
    RecordFileValues zero;
    zero.FileUnitsPerLessonHour = 7;
    TakeDeclaredModel(zero, QStringLiteral("00"));
    EXPECT_EQ(zero.FileUnitsPerLessonHour, 7);  // no whole number of units: unchanged
}

TEST_F(ReadingTest, UpdateModeTakesOnlyMissingAddressesAndTheModel)
{
    RecordFileValues v;
    v.FileVersionCode = QStringLiteral("V730");
    const transfer::reader::RecordFileText text({Record01V730(QStringLiteral("45"))});
    ReaderCall call{t.app, text, v};
    ReadSatz01(call, false);
    EXPECT_EQ(stored(QStringLiteral("B01EMAIL")), QStringLiteral("100002@schule.example"));
    EXPECT_EQ(stored(QStringLiteral("B01URL")), QStringLiteral("https://alt.example"));  // the school's own stays
    EXPECT_EQ(stored(QStringLiteral("B01TKUR")), QStringLiteral("Alt"));
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz01"), kSchool), 1);
    EXPECT_TRUE(rejected.isEmpty());
}

TEST_F(ReadingTest, ReplaceModeOfALongOldLineReplacesTheBoardingRow)
{
    t.app.DepartmentMode = true;
    t.app.school.IsVocationalCollege = true;
    t.survey(QStringLiteral("INSERT INTO Satz97 (zSNR, X97INT, X97INTM) VALUES ('100002', '0', 1)"));
    t.survey(QStringLiteral("INSERT INTO Satz97 (zSNR, X97INT, X97INTM) VALUES ('100003', '1', 9)"));
    // Version V700 with a place name of 75 characters: the model at 570, the
    // boarding values after the one-character fields.
    QString line = RecordLine(QStringLiteral("01"), kSchool, 600,
                              {{9, QStringLiteral("20")}, {11, QStringLiteral("GY")}, {20, QStringLiteral("2")},
                               {24, QStringLiteral("01")}, {26, QStringLiteral("Schule am Hang")},
                               {231, QStringLiteral("Ein sehr langer Ortsname, der über fünfunddreißig Zeichen geht")},
                               {402, QStringLiteral("lang@schule.example")}, {570, QStringLiteral("45")},
                               {574, QStringLiteral("1")}, {575, QStringLiteral("1")}, {576, QStringLiteral("1")},
                               {584, QStringLiteral("1")}, {585, QStringLiteral("  12")}, {589, QStringLiteral("   7")},
                               {593, QStringLiteral("   5")}});
    values.FileVersionCode = QStringLiteral("V700");
    const transfer::reader::RecordFileText text({line});
    ReaderCall call{t.app, text, values};
    ReadSatz01(call, true);
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz01"), kSchool), 1);
    EXPECT_EQ(stored(QStringLiteral("B01TKUR")).trimmed(), QStringLiteral("Schule am Hang"));
    EXPECT_EQ(stored(QStringLiteral("B01ORT")), QStringLiteral("Ein sehr langer Ortsname, der über"));
    EXPECT_EQ(stored(QStringLiteral("B01EMAIL")), QStringLiteral("lang@schule.example"));
    EXPECT_EQ(stored(QStringLiteral("B01GTS")), QStringLiteral("0"));  // "2" is no all-day code
    EXPECT_EQ(stored(QStringLiteral("B01MODEL")), QStringLiteral("45"));
    EXPECT_TRUE(t.app.school.IsPrisonSchool);
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz97"), kSchool), 1);
    EXPECT_EQ(platform::db::toLong(t.surveyValue(QStringLiteral("SELECT X97INTM FROM Satz97 WHERE zSNR = '100002'"))), 12);
    EXPECT_EQ(platform::db::toLong(t.surveyValue(QStringLiteral("SELECT X97INTN FROM Satz97 WHERE zSNR = '100002'"))), 5);
    EXPECT_EQ(platform::db::toLong(t.surveyValue(QStringLiteral("SELECT X97INTM FROM Satz97 WHERE zSNR = '100003'"))), 9);
    EXPECT_EQ(stored(QStringLiteral("B01TKUR"), QStringLiteral("100003")), QStringLiteral("Andere Schule"));
    EXPECT_TRUE(rejected.isEmpty()) << rejected.join(u'\n').toStdString();
}

// The replaced row takes the file's values, but the screen size noted on
// this computer stays the user's; the file's, noted elsewhere, is not taken.
TEST_F(ReadingTest, ReplaceModeKeepsTheScreenSizeOfThisComputer)
{
    struct Case {
        const char* name;
        QVariant storedSize;  // Null: none noted
        QString fileSize;     // at 501 of the line; blank: none written
        QString after;
    };
    const Case cases[] = {
        {"noted, none in the file", QStringLiteral("1600x1000"), QStringLiteral("           "), QStringLiteral("1600x1000")},
        {"noted, another in the file", QStringLiteral("1600x1000"), QStringLiteral("1024x768   "), QStringLiteral("1600x1000")},
        {"blank noted, one in the file", QStringLiteral("   "), QStringLiteral("1280x800   "), QString()},
        {"none noted, one in the file", QVariant(), QStringLiteral("1024x768   "), QString()},
    };
    t.survey(QStringLiteral("UPDATE Satz01 SET B01BAKVQPC = '800x600' WHERE zSNR = '100003'"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.survey(QStringLiteral("UPDATE Satz01 SET B01BAKVQPC = ? WHERE zSNR = ?"), {c.storedSize, kSchool});
        RecordFileValues v;
        v.FileVersionCode = QStringLiteral("V730");
        const transfer::reader::RecordFileText text({Record01V730(QStringLiteral("45"), {{501, c.fileSize}})});
        ReaderCall call{t.app, text, v};
        ReadSatz01(call, true);
        EXPECT_EQ(t.surveyCount(QStringLiteral("Satz01"), kSchool), 1);
        EXPECT_EQ(stored(QStringLiteral("B01TKUR")).trimmed(), QStringLiteral("Gymnasium Süd"));  // the file's row
        EXPECT_EQ(stored(QStringLiteral("B01BAKVQPC")).trimmed(), c.after);
        EXPECT_EQ(stored(QStringLiteral("B01BAKVQPC"), QStringLiteral("100003")), QStringLiteral("800x600"));
    }
    EXPECT_TRUE(rejected.isEmpty()) << rejected.join(u'\n').toStdString();
}

// The school sections of record 04 reach the school directory with the
// reading itself: noted in its unit, written once it has committed, with no
// note left for the next start. A section the directory holds already, or
// another school's, is not written again.
TEST_F(ReadingTest, TheSchoolSectionsOfTheFileReachTheDirectoryWithTheReading)
{
    t.directory(QStringLiteral("DELETE FROM WeitereSF"));
    t.directory(u"INSERT INTO WeitereSF (SNR, FSP) VALUES ('"_s + kSchool + u"', 'LE')"_s);
    t.directory(QStringLiteral("INSERT INTO WeitereSF (SNR, FSP) VALUES ('100003', 'KR')"));
    const auto section = [](const QString& fields) { return RecordLine(u"04"_s, kSchool, 13, {{9, fields}}); };
    const QString header = HeaderLine(kSchool, QStringLiteral("V730"));
    ASSERT_EQ(read({header, Record01V730(QStringLiteral("45")), section(u"   ES"_s), section(u"   LE"_s), section(u"   GG"_s)}),
              ReadingResult::Read)
        << shownTexts().join(u'\n').toStdString();
    EXPECT_EQ(testing_support::RowTexts(*t.app.db.SchoolDirectoryDb,
                                        QStringLiteral("SELECT SNR, IIf(IsNull(FSP), '', FSP) FROM WeitereSF ORDER BY SNR, FSP"),
                                        {}, 2),
              (QStringList{u"100002|ES"_s, u"100002|GG"_s, u"100002|LE"_s, u"100003|KR"_s}));
    const auto pending = PendingSchoolSections(t.app);
    ASSERT_TRUE(pending.ok());
    EXPECT_TRUE(pending.value().isEmpty());
    EXPECT_TRUE(rejected.isEmpty()) << rejected.join(u'\n').toStdString();
}

TEST_F(ReadingTest, EarlyEndsChangeNothing)
{
    struct Case {
        const char* name;
        QStringList lines;  // empty: the path itself is the case
        QString path;
        bool departmentMode;
        QString message;
    };
    const Case cases[] = {
        {"a path too short", {}, QStringLiteral("a.b"), false, {}},
        {"a missing file", {}, QStringLiteral("/nirgends/abteilung.txt"), false, {}},
        {"no number at 3-8", {QStringLiteral("00ABCDEF160616V730")}, {}, false,
         QStringLiteral("Sie versuchen, eine falsche Datei einzulesen,\r\nder Einlesevorgang wird abgebrochen.")},
        {"another school", {HeaderLine(QStringLiteral("100003"), QStringLiteral("V730")), Record01V730(QStringLiteral("45"))}, {}, false,
         QStringLiteral("Andere Schulnummer in der Datei gefunden. Das Einlesen wird abgebrochen!")},
        {"an old version", {HeaderLine(kSchool, QStringLiteral("V700")), Record01V730(QStringLiteral("45"))}, {}, false,
         QStringLiteral("Die gewünschten Abteilungsdaten haben ein altes Format. Funktion wird beendet.")},
        {"no header", {Record01V730(QStringLiteral("45"))}, {}, false,
         QStringLiteral("Die gewünschten Abteilungsdaten haben ein altes Format. Funktion wird beendet.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.ui.messages.clear();
        t.app.DepartmentMode = c.departmentMode;
        const QString path = c.lines.isEmpty() ? c.path : writeRecordFile(QStringLiteral("early.txt"), c.lines);
        EXPECT_EQ(ReadDepartmentData(t.app, values, path), ReadingResult::EndedEarly);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(t.ui.messages.isEmpty());
        } else {
            ASSERT_EQ(t.ui.messages.size(), 1);
            EXPECT_EQ(t.ui.messages[0].text, c.message);
        }
        EXPECT_EQ(stored(QStringLiteral("B01TKUR")), QStringLiteral("Alt"));
        EXPECT_EQ(stored(QStringLiteral("B01MODEL")), QStringLiteral("45"));
    }
}

TEST_F(ReadingTest, AWorkingCopyThatCannotBeMadeEndsTheReading)
{
    // A folder with a file in it stands where the working copy goes.
    const QString blocked = workingCopy(QStringLiteral("abteilung.AB$"));
    ASSERT_TRUE(QDir().mkpath(blocked + u"/inhalt"));
    const QString path = writeRecordFile(QStringLiteral("abteilung.txt"),
                                         {HeaderLine(kSchool, QStringLiteral("V730")), Record01V730(QStringLiteral("45"))});
    EXPECT_EQ(ReadDepartmentData(t.app, values, path), ReadingResult::EndedEarly);
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.messages[0].text, u"Fehler beim Erstellen der Datei " + blocked);
    EXPECT_EQ(stored(QStringLiteral("B01TKUR")), QStringLiteral("Alt"));
    EXPECT_TRUE(QFileInfo(blocked).isDir());
}

// A vocational college's reading makes the working copy and a second one:
// copies an earlier reading left are replaced, and both go after the
// reading, after a failed step too; while they exist they have the rights
// of the school's data.
TEST_F(ReadingTest, TheCopiesOfAVocationalCollegesReading)
{
    testing_support::ScopedUmask mask(022);
    t.app.DepartmentMode = true;
    t.app.school.IsVocationalCollege = true;
    const QString path = writeRecordFile(QStringLiteral("abteilung.txt"),
                                         {HeaderLine(kSchool, QStringLiteral("V730")), Record01V730(QStringLiteral("45"))});
    using Perm = QFileDevice::Permission;
    const QFileDevice::Permissions sourceRights = Perm::ReadOwner | Perm::WriteOwner | Perm::ReadGroup | Perm::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(path, sourceRights));
    QFile source(path);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    source.close();
    const QString first = workingCopy(QStringLiteral("abteilung.AB$"));
    const QString second = workingCopy(QStringLiteral("abteilung.AB1"));
    ASSERT_TRUE(core::MakeWorkingCopiesFolder(t.app));
    const auto leave = [](const QString& file) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("left by an earlier reading");
    };

    leave(first);
    leave(second);
    EXPECT_EQ(ReadDepartmentData(t.app, values, path), ReadingResult::Read) << shownTexts().join(u'\n').toStdString();
    EXPECT_FALSE(QFile::exists(first));
    EXPECT_FALSE(QFile::exists(second));

    // A folder where the second copy goes: the reading goes on, and its
    // working copy still goes at the end.
    ASSERT_TRUE(QDir().mkpath(second + u"/inhalt"));
    leave(first);
    // While the reading runs the copy holds the school's data: its user's
    // alone, whatever the file's own rights (readable by all here).
    std::optional<QFileDevice::Permissions> rightsSeen;
    QByteArray bytesSeen;
    ReadingServices services;
    services.LoadSchoolMasterData = [&](core::App&) {
        rightsSeen = testing_support::OwnerGroupOtherRights(first);
        QFile copy(first);
        if (copy.open(QIODevice::ReadOnly))
            bytesSeen = copy.readAll();
        return true;
    };
    EXPECT_EQ(ReadDepartmentData(t.app, values, path, services), ReadingResult::Read)
        << shownTexts().join(u'\n').toStdString();
    EXPECT_EQ(rightsSeen, testing_support::kOwnerAlone);
    EXPECT_EQ(bytesSeen, bytes);
    EXPECT_FALSE(QFile::exists(first));
    EXPECT_TRUE(QFileInfo(second).isDir());
}

// A file the user chose that is its own working copy (the copy of an
// earlier reading in the working folder, chosen there) is read as it
// stands: the reading neither writes over it nor removes it, and the copies
// it does make go. A file of a working copy's name elsewhere is an ordinary
// file: read through its copy, and kept.
TEST_F(ReadingTest, AFileNamedAsItsOwnWorkingCopyIsReadAndKept)
{
    struct Case {
        const char* name;
        bool inWorkingFolder;
        bool vocationalCollege;
        const char* otherCopy;  // the copy the reading makes and removes; empty when none
    };
    const Case cases[] = {
        {"abt.AB$", true, false, ""},
        {"abt.AB$", true, true, "abt.AB1"},
        {"abt.AB1", true, true, "abt.AB$"},
        {"abt.AB$", false, false, "abt.AB$"},
        {"abt.AB1", false, true, "abt.AB1"},
    };
    t.app.DepartmentMode = true;
    ASSERT_TRUE(core::MakeWorkingCopiesFolder(t.app));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.inWorkingFolder ? " in the working folder" : " in the user's folder")
                     + (c.vocationalCollege ? " at a vocational college" : ""));
        t.ui.messages.clear();
        t.app.school.IsVocationalCollege = c.vocationalCollege;
        t.survey(QStringLiteral("UPDATE Satz01 SET B01TKUR = 'Alt' WHERE zSNR = '100002'"));
        const QStringList lines{HeaderLine(kSchool, QStringLiteral("V730")), Record01V730(QStringLiteral("45"))};
        const QString path = c.inWorkingFolder ? workingCopy(QString::fromLatin1(c.name))
                                               : writeRecordFile(QString::fromLatin1(c.name), lines);
        if (c.inWorkingFolder)
            ASSERT_TRUE(platform::files::writeFileAtomic(path, testing_support::RecordFileBytes(lines)).ok());
        QFile source(path);
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        const QByteArray bytes = source.readAll();
        source.close();

        EXPECT_EQ(ReadDepartmentData(t.app, values, path), ReadingResult::Read) << shownTexts().join(u'\n').toStdString();

        QFile kept(path);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << "the chosen file is gone";
        EXPECT_EQ(kept.readAll(), bytes);
        EXPECT_NE(stored(QStringLiteral("B01TKUR")), QStringLiteral("Alt")) << "the file was not read";
        if (*c.otherCopy) {
            EXPECT_FALSE(QFile::exists(workingCopy(QString::fromLatin1(c.otherCopy))));
        }
        QFile::remove(path);
    }
}

// A reading whose file has its declared model corrected goes on with the
// corrected bytes: record 01 stores the new model, and the teachers of the
// rewritten file are read.
TEST_F(ReadingTest, AReadingGoesOnWithTheFileItsModelCheckCorrected)
{
    t.ui.queueAnswer(Answer::Yes);
    const QStringList lines{HeaderLine(kSchool, QStringLiteral("V730")), Record01V730(QStringLiteral("01")),
                            TeacherWithObligation(QStringLiteral("28")), TeacherWithObligation(QStringLiteral("32"))};
    ASSERT_EQ(read(lines), ReadingResult::Read) << shownTexts().join(u'\n').toStdString();
    EXPECT_TRUE(shownTexts().first().startsWith(QStringLiteral("In der Datei wurden widersprüchliche Angaben")));
    EXPECT_EQ(stored(QStringLiteral("B01MODEL")), QStringLiteral("45"));
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz61"), kSchool), 2);
}

// The backup of a file whose declared time model is corrected, and the copy
// with the class numbers of a vocational college moved on, are their
// user's alone under the usual file-creation mask.
TEST_F(ReadingTest, TheReadingsOtherCopiesAreItsUsersAloneUnderUmask022)
{
    testing_support::ScopedUmask mask(022);
    const QString path = writeRecordFile(QStringLiteral("modell.txt"),
                                         {HeaderLine(kSchool, QStringLiteral("V730")), Record01V730(QStringLiteral("01")),
                                          TeacherWithObligation(QStringLiteral("28")),
                                          TeacherWithObligation(QStringLiteral("32"))});
    t.ui.queueAnswer(Answer::Yes);
    RecordFileValues v;
    ASSERT_TRUE(CheckRecordFileTimeModel(t.app, v, path));
    ASSERT_TRUE(QFile::exists(path + u".bak"));
    EXPECT_EQ(testing_support::OwnerGroupOtherRights(path + u".bak"), testing_support::kOwnerAlone);

    const QString target = t.path(QStringLiteral("umnummeriert.txt"));
    int offset = 0;
    ASSERT_TRUE(RekeyClassNumbersInFile(t.app, offset, path, target));
    EXPECT_EQ(testing_support::OwnerGroupOtherRights(target), testing_support::kOwnerAlone);
}

// The working copy is named from the file name alone and lies in the
// working folder of the data folder, wherever the chosen file lies (on a
// stick, a share, drive A:): a file without an extension in a folder with
// a dot in its name is not cut at the folder's dot, and a file of the
// copy's name beside the folder stays untouched.
TEST_F(ReadingTest, TheWorkingCopyIsNamedFromTheFileNameAlone)
{
    struct Case {
        const char* source;
        const char* copy;  // in the working folder
    };
    const Case cases[] = {
        {"/daten/abteilung.txt", "abteilung.AB$"},
        {"/daten/Schule.2023/abt", "abt.AB$"},
        {"/daten/Schule.2023/abt.dat", "abt.AB$"},
        {"/daten/abt.text", "abt.AB$"},
        {"C:\\Schule.2023\\abt", "abt.AB$"},
        {"A:\\abteilung.txt", "abteilung.AB$"},
        {"/daten/.profil", ".profil.AB$"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WorkingCopyPath(t.app, QString::fromLatin1(c.source), QStringLiteral(".AB$")),
                  workingCopy(QString::fromLatin1(c.copy)))
            << c.source;
    EXPECT_EQ(WorkingCopyPath(t.app, QStringLiteral("/daten/abteilung.txt"), QStringLiteral(".AB1")),
              workingCopy(QStringLiteral("abteilung.AB1")));

    QDir().mkpath(t.path(QStringLiteral("Schule.2023")));
    const QString path = writeRecordFile(QStringLiteral("Schule.2023/abt"),
                                         {HeaderLine(kSchool, QStringLiteral("V730")), Record01V730(QStringLiteral("45"))});
    const QString unrelated = t.path(QStringLiteral("Schule.2023.AB$"));
    t.writeFile(QStringLiteral("Schule.2023.AB$"), "eine andere Datei");
    EXPECT_EQ(ReadDepartmentData(t.app, values, path), ReadingResult::Read) << shownTexts().join(u'\n').toStdString();
    EXPECT_EQ(t.readFile(unrelated), QByteArray("eine andere Datei"));
    EXPECT_FALSE(QFile::exists(t.path(QStringLiteral("Schule.2023/abt.AB$"))));
    EXPECT_FALSE(QFile::exists(workingCopy(QStringLiteral("abt.AB$"))));
}

TEST_F(ReadingTest, VersionV720AsksAndOldVersionsAreReadInTheDepartment)
{
    const QStringList v720{HeaderLine(kSchool, QStringLiteral("V720")),
                           RecordLine(QStringLiteral("01"), kSchool, 500, {{330, QStringLiteral("v720@schule.example")}, {490, QStringLiteral("45")}})};
    // A reading that ends at the question changes nothing, the log of the
    // reading before included.
    t.admin(QStringLiteral("INSERT INTO Protokoll (satz, Grund) VALUES ('61 alt', 'vorher')"));
    const QStringList logBefore = protokoll();
    ASSERT_TRUE(logBefore.contains(QStringLiteral("vorher | 61 alt")));
    t.ui.queueAnswer(Answer::No);
    EXPECT_EQ(read(v720), ReadingResult::EndedEarly);
    EXPECT_EQ(t.ui.lastMessage().title, QStringLiteral("Abteilungsdaten einlesen"));
    EXPECT_EQ(stored(QStringLiteral("B01EMAIL")), QString());
    EXPECT_EQ(protokoll(), logBefore);
    EXPECT_FALSE(QFile::exists(workingCopy(QStringLiteral("abteilung.AB$"))));

    t.ui.queueAnswer(Answer::Yes);
    EXPECT_EQ(read(v720), ReadingResult::Read);
    EXPECT_EQ(stored(QStringLiteral("B01EMAIL")), QStringLiteral("v720@schule.example"));

    // What refuses the file comes before the question: an old file in the
    // minute model at a school in the hour model with teachers is refused
    // by its model, unasked.
    t.survey(QStringLiteral("INSERT INTO Satz61 (zSNR, L61LEHK) VALUES ('100002', 'ABCD')"));
    t.app.school.UnitsPerLessonHour = 1;
    t.ui.messages.clear();
    EXPECT_EQ(read({v720.first(), RecordLine(QStringLiteral("01"), kSchool, 500, {{490, QStringLiteral("01")}})}),
              ReadingResult::Refused);
    ASSERT_EQ(shownTexts().size(), 1) << shownTexts().join(u'|').toStdString();
    EXPECT_TRUE(shownTexts().first().endsWith(QStringLiteral("Bitte stellen Sie vor dem Einlesen das passende Modell ein.")));
    t.survey(QStringLiteral("DELETE FROM Satz61"));

    // In the department every version is read, and record 01 replaces the row.
    t.app.DepartmentMode = true;
    int loads = 0;
    ReadingServices services;
    services.LoadSchoolMasterData = [&](core::App&) { return ++loads > 0; };
    services.LoadMinuteModel = [&](core::App&) {
        ++loads;
        return platform::Status();
    };
    const QStringList v700{HeaderLine(kSchool, QStringLiteral("V700")),
                           RecordLine(QStringLiteral("01"), kSchool, 530, {{26, QStringLiteral("Neu")}, {522, QStringLiteral("45")}})};
    EXPECT_EQ(ReadDepartmentData(t.app, values, writeRecordFile(QStringLiteral("alt.txt"), v700), services), ReadingResult::Read);
    EXPECT_EQ(stored(QStringLiteral("B01TKUR")).trimmed(), QStringLiteral("Neu"));
    EXPECT_EQ(loads, 2);
    EXPECT_FALSE(QFile::exists(workingCopy(QStringLiteral("alt.AB$"))));

    // A model that cannot be read after record 01 ends the reading with a
    // message: the file's hours would be read by the wrong model.
    t.ui.messages.clear();
    services.LoadMinuteModel = [&](core::App&) {
        return platform::Status(platform::Error{3049, QStringLiteral("beschädigt")});
    };
    EXPECT_EQ(ReadDepartmentData(t.app, values, writeRecordFile(QStringLiteral("alt2.txt"), v700), services),
              ReadingResult::EndedEarly);
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_TRUE(t.ui.messages[0].text.startsWith(QStringLiteral("Das Stundenmodell der Schule konnte nicht gelesen werden.")))
        << t.ui.messages[0].text.toStdString();
    // Record 01 of that file went with the rest: the row is the one before.
    EXPECT_EQ(stored(QStringLiteral("B01TKUR")).trimmed(), QStringLiteral("Neu"));
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT Count(*) FROM Satz01 WHERE zSNR = ?"), {kSchool}).toLongLong(), 1);
}

// The working copy goes however the reading ends, refused as another
// school's file too (what a reading killed midway left the next start
// clears, below).
TEST_F(ReadingTest, TheWorkingCopyGoesHoweverTheReadingEnds)
{
    EXPECT_EQ(read({HeaderLine(QStringLiteral("100003"), QStringLiteral("V730")), Record01V730(QStringLiteral("45"))},
                   QStringLiteral("fremd.txt")),
              ReadingResult::EndedEarly);
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("Andere Schulnummer in der Datei gefunden. Das Einlesen wird abgebrochen!")});
    EXPECT_FALSE(QFile::exists(workingCopy(QStringLiteral("fremd.AB$"))));
    EXPECT_TRUE(QFile::exists(t.path(QStringLiteral("fremd.txt"))));
}

// A reading puts no copy of the school's data beside the chosen file, which
// may lie on a stick or a share: its copies (the working copy, a vocational
// college's second copy, a DOS file's converted copy) lie in the working
// folder of the data folder while it runs. What a reading killed midway
// left there is cleared by the next start, and only that: not while another
// program holds the survey database.
TEST_F(ReadingTest, AKilledReadingLeavesNoCopyOnceTheNextStartHasRun)
{
    t.app.DepartmentMode = true;
    t.app.school.IsVocationalCollege = true;
    ASSERT_TRUE(QDir().mkpath(t.path(QStringLiteral("Stick"))));
    const QStringList lines{HeaderLine(kSchool, QStringLiteral("V730")), Record01V730(QStringLiteral("45"))};
    // The DOS file: an umlaut of code page 850 at the end of its first line.
    QByteArray dos = testing_support::RecordFileBytes(lines);
    dos.insert(dos.indexOf("\r\n"), '\x9A');
    struct Case {
        const char* name;
        QByteArray bytes;
        QStringList copies;  // in the working folder while the reading runs
    };
    const Case cases[] = {
        {"abteilung.txt", testing_support::RecordFileBytes(lines), {u"abteilung.AB$"_s, u"abteilung.AB1"_s}},
        {"dos.txt", dos, {u"dos.$$$"_s, u"dos.AB1"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = t.writeFile(u"Stick/"_s + QLatin1String(c.name), c.bytes);
        // What the reading leaves while it runs (the most of it, seen by the
        // services it calls), kept as a kill would leave it.
        QStringList besideWhileRunning;
        QMap<QString, QByteArray> workingWhileRunning;
        const auto look = [&] {
            const QStringList beside = QDir(t.path(QStringLiteral("Stick"))).entryList(QDir::Files | QDir::Hidden);
            if (beside.size() > besideWhileRunning.size())
                besideWhileRunning = beside;
            const QDir working(core::WorkingCopiesFolder(t.app));
            if (working.entryList(QDir::Files | QDir::Hidden).size() <= workingWhileRunning.size())
                return;
            workingWhileRunning.clear();
            for (const QString& name : working.entryList(QDir::Files | QDir::Hidden))
                workingWhileRunning.insert(name, t.readFile(working.filePath(name)));
        };
        ReadingServices services;
        services.LoadSchoolMasterData = [&](core::App&) {
            look();
            return true;
        };
        services.UpdateTeacherWeeklyHours = [&](core::App&) {
            look();
            return platform::Status();
        };
        services.AbgleichSatz04WeitereSF = services.UpdateTeacherWeeklyHours;
        ASSERT_EQ(ReadDepartmentData(t.app, values, path, services), ReadingResult::Read)
            << shownTexts().join(u'\n').toStdString();
        EXPECT_EQ(besideWhileRunning, QStringList{QString::fromLatin1(c.name)});
        EXPECT_EQ(workingWhileRunning.keys(), c.copies);
        for (const QByteArray& copy : workingWhileRunning)
            EXPECT_FALSE(copy.isEmpty());
        for (auto it = workingWhileRunning.cbegin(); it != workingWhileRunning.cend(); ++it)
            ASSERT_TRUE(platform::files::writeFileAtomic(workingCopy(it.key()), it.value()).ok());
        // A file of the user's in the working folder is no copy.
        ASSERT_TRUE(platform::files::writeFileAtomic(workingCopy(QStringLiteral("notiz.txt")), "Notiz").ok());

        // Another program holds the survey database: its reading may be running.
        core::RemoveLeftWorkingCopies(t.app);
        for (const QString& name : c.copies)
            EXPECT_TRUE(QFile::exists(workingCopy(name))) << name.toStdString();

        t.app.setup.Locks = std::make_unique<core::DatabaseFileLocks>();
        ASSERT_EQ(t.app.setup.Locks->Lock({t.app.paths.SurveyDbPath}), QStringList{t.app.paths.SurveyDbPath});
        core::RemoveLeftWorkingCopies(t.app);
        t.app.setup.Locks.reset();
        EXPECT_EQ(QDir(core::WorkingCopiesFolder(t.app)).entryList(QDir::Files | QDir::Hidden),
                  QStringList{u"notiz.txt"_s});
        EXPECT_EQ(QDir(t.path(QStringLiteral("Stick"))).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QString::fromLatin1(c.name)});
        QFile::remove(path);
        QFile::remove(workingCopy(QStringLiteral("notiz.txt")));
    }
}

// Broken lines of a department file: each is refused before anything is
// written, never stored, logged in Protokoll and named in the one closing
// notice; the file's good lines are read. A file as a whole (empty, UTF-8,
// binary) is refused or read as what it is.
TEST_F(ReadingTest, BrokenLinesAreRefusedAndNamed)
{
    const QString header = HeaderLine(kSchool, QStringLiteral("V730"));
    const QString good = RecordLine(QStringLiteral("61"), kSchool, 104,
                                    {{9, QStringLiteral("GUT")}, {13, QStringLiteral("Gut")}, {84, QStringLiteral("0025.00")}});
    const auto teacher = [](std::initializer_list<std::pair<int, QString>> fields, int length = 104) {
        return RecordLine(QStringLiteral("61"), kSchool, length, fields);
    };
    QString foreign = teacher({{9, QStringLiteral("FREM")}});
    foreign.replace(2, 6, QStringLiteral("100003"));
    struct Case {
        const char* name;
        QString line;      // the broken line, line 4 of the file
        QString refusal;   // its refusal in the notice
    };
    const Case cases[] = {
        {"too few characters", QStringLiteral("61100002KUR Kurz"),
         QStringLiteral("Zeile 4, Satzart 61: die Zeile ist mit 16 Zeichen zu kurz, erwartet werden mindestens 104.")},
        {"a letter in a number", teacher({{9, QStringLiteral("ZAHL")}, {84, QStringLiteral("00x0.00")}}),
         QStringLiteral("Zeile 4, Satzart 61, Feld L61PS: „00x0.00“ ist keine Zahl.")},
        {"the 31st of February", teacher({{9, QStringLiteral("TAG")}, {68, QStringLiteral("31021970")}}),
         QStringLiteral("Zeile 4, Satzart 61, Feld Geburtsdatum: „31.02.1970“ ist kein Tag.")},
        {"an empty key", teacher({{13, QStringLiteral("Ohne Kürzel")}}),
         QStringLiteral("Zeile 4, Satzart 61, Feld L61LEHK: fehlt.")},
        {"another school's number", foreign,
         QStringLiteral("Zeile 4, Satzart 61, Feld Schulnummer: die Schulnummer „100003“ ist nicht die der Schule (100002).")},
        {"5,000 characters", teacher({{9, QStringLiteral("LANG")}}, 5000),
         QStringLiteral("Zeile 4, Satzart 61: die Zeile ist 5000 Zeichen lang, eine Zeile dieser Datei hat höchstens 1000.")},
    };
    const QString teachers = QStringLiteral("SELECT L61LEHK, L61LNAM, L61PS FROM Satz61 WHERE zSNR = ? ORDER BY L61LEHK");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.survey(QStringLiteral("DELETE FROM Satz61"));
        t.ui.messages.clear();
        const QString path = writeRecordFile(QStringLiteral("kaputt.txt"), {header, Record01V730(QStringLiteral("45")), good, c.line});
        EXPECT_EQ(ReadDepartmentData(t.app, values, path), ReadingResult::Read);
        // The good line's 25 hours in the school's minutes.
        EXPECT_EQ(testing_support::RowTexts(*t.app.db.SurveyDb, teachers, {kSchool}, 3), QStringList{QStringLiteral("GUT|Gut|1125")});
        EXPECT_EQ(t.surveyCount(QStringLiteral("Satz61"), QStringLiteral("100003")), 0);
        EXPECT_EQ(shownTexts(), QStringList{u"Aus der Datei '" + path + u"' wurden 3 Zeilen gelesen: 2 übernommen, 1 abgelehnt."
                                            u"\r\n\r\nAbgelehnte Zeilen (nicht übernommen):\r\n" + c.refusal});
        EXPECT_EQ(protokoll(), QStringList{c.refusal + u" | " + c.line});
    }

    // A UTF-8 file is read as UTF-8, with a byte-order mark or without: the
    // teacher's name as written.
    for (const QByteArray& mark : {QByteArray(), QByteArray("\xEF\xBB\xBF")}) {
        SCOPED_TRACE(mark.isEmpty() ? "UTF-8" : "UTF-8 with a byte-order mark");
        t.survey(QStringLiteral("DELETE FROM Satz61"));
        t.ui.messages.clear();
        const QString utf8 = t.writeFile(QStringLiteral("utf8.txt"),
                                         mark
                                             + QString(header + u"\r\n" + Record01V730(QStringLiteral("45")) + u"\r\n"
                                                       + teacher({{9, QStringLiteral("MUE")}, {13, QStringLiteral("Müller")}}) + u"\r\n")
                                                   .toUtf8());
        EXPECT_EQ(ReadDepartmentData(t.app, values, utf8), ReadingResult::Read);
        EXPECT_EQ(testing_support::RowTexts(*t.app.db.SurveyDb, teachers, {kSchool}, 3), QStringList{QStringLiteral("MUE|Müller|0")});
        EXPECT_TRUE(t.ui.messages.isEmpty()) << shownTexts().join(u'\n').toStdString();
    }

    // An empty, a binary, a UTF-16 file and one with characters of code 0
    // change nothing and say why: a character of code 0 would be stored
    // inside a text and written again by the next export.
    const QStringList before = testing_support::RowTexts(*t.app.db.SurveyDb, teachers, {kSchool}, 3);
    const QString empty = t.writeFile(QStringLiteral("leer.txt"), QByteArray());
    const QString binary = t.writeFile(QStringLiteral("binaer.txt"), QByteArray("\x7f\x45\x4c\x46\x02\x01\x00\x00\xff\xfe", 10));
    const QString plain = header + u"\r\n" + Record01V730(QStringLiteral("45")) + u"\r\n" + good + u"\r\n";
    QByteArray utf16Bytes("\xFF\xFE");
    for (const QChar c : plain)
        utf16Bytes.append(static_cast<char>(c.unicode() & 0xff)).append(static_cast<char>(c.unicode() >> 8));
    const QString utf16 = t.writeFile(QStringLiteral("utf16.txt"), utf16Bytes);
    // The teacher's name (L61LNAM, from 13) with a character of code 0, in
    // the good line and in a second teacher's.
    QByteArray nulBytes = plain.toLatin1();
    const qsizetype goodAt = nulBytes.indexOf("61100002GUT");
    nulBytes[goodAt + 14] = '\0';
    QByteArray second = teacher({{9, QStringLiteral("ZWEI")}, {13, QStringLiteral("Zwei")}}).toLatin1();
    second[13] = '\0';
    nulBytes += second + "\r\n";
    const QString withNul = t.writeFile(QStringLiteral("nul.txt"), nulBytes);
    QByteArray oneNulBytes = plain.toLatin1();
    oneNulBytes[oneNulBytes.indexOf("61100002GUT") + 4] = '\0';  // inside the school number
    const QString oneNul = t.writeFile(QStringLiteral("nul1.txt"), oneNulBytes);
    // Code 0 in the record type: named as standing there, not shown
    // inside the message.
    QByteArray typeNulBytes = plain.toLatin1();
    typeNulBytes[typeNulBytes.indexOf("61100002GUT") + 1] = '\0';
    const QString typeNul = t.writeFile(QStringLiteral("nul2.txt"), typeNulBytes);
    // A byte 1252 does not define in the teacher's code (L61LEHK, from 9).
    QByteArray undefinedBytes = plain.toLatin1();
    undefinedBytes[undefinedBytes.indexOf("61100002GUT") + 9] = '\x8F';
    const QString undefined = t.writeFile(QStringLiteral("undefiniert.txt"), undefinedBytes);
    // A 1252 file behind a UTF-8 byte-order mark: the first "ü" of its
    // record 01 ("Gymnasium Süd") is named as the byte it is, in its line.
    const QByteArray markBytes = "\xEF\xBB\xBF" + plain.toLatin1();
    const QString mark = t.writeFile(QStringLiteral("kennung.txt"), markBytes);
    const struct {
        QString path;
        QString message;
    } files[] = {
        {empty, u"Die Datei '" + empty + u"' ist leer. Es wurde nichts eingelesen."},
        {binary, u"Die Datei '" + binary + u"' ist keine Textdatei: sie enthält Steuerzeichen, die in keiner Importdatei "
                 u"stehen. Es wurde nichts eingelesen."},
        {utf16, u"Die Datei '" + utf16 + u"' ist im Zeichensatz UTF-16 (Unicode) geschrieben. Bitte speichern Sie die "
                u"Datei im Zeichensatz ANSI. Es wurde nichts eingelesen."},
        {withNul, u"Die Datei '" + withNul + u"' enthält ein Zeichen mit dem Code 0 (Zeile 3, Satzart 61, Feld L61LNAM) "
                  u"und 1 weitere Zeile mit einem solchen Zeichen. Ein solches Zeichen steht in keiner Importdatei. Es "
                  u"wurde nichts eingelesen."},
        {oneNul, u"Die Datei '" + oneNul + u"' enthält ein Zeichen mit dem Code 0 (Zeile 3, Satzart 61, Feld Schulnummer). "
                 u"Ein solches Zeichen steht in keiner Importdatei. Es wurde nichts eingelesen."},
        {typeNul, u"Die Datei '" + typeNul + u"' enthält ein Zeichen mit dem Code 0 (Zeile 3, Feld Satzart). Ein solches "
                  u"Zeichen steht in keiner Importdatei. Es wurde nichts eingelesen."},
        {undefined, u"Die Datei '" + undefined + u"' enthält ein Zeichen mit dem Code 143 (Zeile 3, Satzart 61, Feld "
                    u"L61LEHK). Ein solches Zeichen kennt der Zeichensatz Windows-1252 (ANSI) der Importdateien nicht; "
                    u"es stünde als Steuerzeichen in den Daten. Es wurde nichts eingelesen."},
        {mark, u"Die Datei '" + mark + u"' beginnt mit der Kennung des Zeichensatzes UTF-8, enthält aber in Zeile 2 das "
               u"Byte mit dem Code 252 („ü“ im Zeichensatz ANSI), das in UTF-8 so nicht stehen kann. Bitte speichern Sie "
               u"die Datei im Zeichensatz ANSI. Es wurde nichts eingelesen."},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.path.toStdString());
        t.ui.messages.clear();
        EXPECT_EQ(ReadDepartmentData(t.app, values, f.path), ReadingResult::EndedEarly);
        EXPECT_EQ(shownTexts(), QStringList{f.message});
        EXPECT_EQ(testing_support::RowTexts(*t.app.db.SurveyDb, teachers, {kSchool}, 3), before);
    }
}

// What the check refuses is known before any question, and nothing is
// deleted for lines that will not come back: a file of which nothing would
// be taken asks nothing and deletes nothing, a group of which nothing would
// be taken is not asked about and merges, and the refused lines are shown
// before the question that is asked. Whatever refuses the file (record 01's
// model) comes before the first question.
TEST_F(ReadingTest, NothingIsDeletedForLinesThatWillBeRefused)
{
    const QString lid = QStringLiteral("Sollen bereits vorhandene LID-Daten zuvor gelöscht werden?");
    const QString uvd = QStringLiteral("Sollen bereits vorhandene UVD-Daten zuvor gelöscht werden?");
    const QString header = HeaderLine(kSchool, QStringLiteral("V730"));
    // Teacher NEU with a day of birth that is none.
    const QString neu = RecordLine(QStringLiteral("61"), kSchool, 104,
                                   {{9, QStringLiteral("NEU")}, {68, QStringLiteral("31021970")}, {84, QStringLiteral("0028.00")}});
    const QString neuRefused = QStringLiteral("Satzart 61, Feld Geburtsdatum: „31.02.1970“ ist kein Tag.");
    const auto seed = [this] {
        t.survey(QStringLiteral("DELETE FROM Satz61"));
        t.survey(QStringLiteral("DELETE FROM Satz71"));
        t.survey(QStringLiteral("INSERT INTO Satz61 (zSNR, L61LEHK) VALUES ('100002', 'ALT1')"));
        t.survey(QStringLiteral("INSERT INTO Satz61 (zSNR, L61LEHK) VALUES ('100002', 'ALT2')"));
        t.survey(QStringLiteral("INSERT INTO Satz71 (zSNR, U71UENR, U71FACH) VALUES ('100002', 7, 'M ')"));
        t.ui.messages.clear();
    };
    const auto rows = [this](const char* table, const char* columns) {
        return testing_support::RowTexts(*t.app.db.SurveyDb,
                                         u"SELECT " + QLatin1String(columns) + u" FROM " + QLatin1String(table)
                                             + u" WHERE zSNR = ? ORDER BY " + QLatin1String(columns),
                                         {kSchool}, 1);
    };
    const QStringList oldTeachers{QStringLiteral("ALT1"), QStringLiteral("ALT2")};

    // Nothing to take, in both modes: no question though Ja is ready for
    // both, nothing deleted, the refusal named and logged.
    for (const bool department : {false, true}) {
        SCOPED_TRACE(department ? "department mode" : "school");
        t.app.DepartmentMode = department;
        seed();
        t.ui.queueAnswer(Answer::Yes);
        t.ui.queueAnswer(Answer::Yes);
        const QString path = writeRecordFile(QStringLiteral("nur61.txt"), {header, neu});
        EXPECT_EQ(ReadDepartmentData(t.app, values, path), ReadingResult::Refused);
        EXPECT_EQ(shownTexts(), QStringList{u"Aus der Datei '" + path + u"' wurde 1 Zeile gelesen: 0 übernommen, 1 abgelehnt."
                                            u"\r\n\r\nAbgelehnte Zeilen (nicht übernommen):\r\nZeile 2, " + neuRefused});
        while (t.ui.pendingAnswers() > 0)
            t.ui.show({});
        EXPECT_EQ(rows("Satz61", "L61LEHK"), oldTeachers);
        EXPECT_EQ(rows("Satz71", "U71UENR"), QStringList{QStringLiteral("7")});
        EXPECT_EQ(protokoll(), QStringList{u"Zeile 2, " + neuRefused + u" | " + neu});
        EXPECT_EQ(values.RefusedLines.size(), 1);
    }
    t.app.DepartmentMode = false;

    // The teachers' group takes nothing, the teaching group does: the
    // refused line first, then only the teaching question; Ja replaces the
    // teaching lines and the teachers stay.
    seed();
    t.ui.queueAnswer(Answer::Yes);
    const QString mixed = writeRecordFile(QStringLiteral("gemischt.txt"),
                                          {header, Record01V730(QStringLiteral("45")), neu, Teaching()});
    EXPECT_EQ(ReadDepartmentData(t.app, values, mixed), ReadingResult::Read);
    const QString refusedLine = u"Zeile 3, " + neuRefused;
    EXPECT_EQ(shownTexts(), (QStringList{u"Aus der Datei '" + mixed + u"' werden diese Zeilen nicht übernommen:\r\n" + refusedLine, uvd,
                                         u"Aus der Datei '" + mixed + u"' wurden 3 Zeilen gelesen: 2 übernommen, 1 abgelehnt."
                                         u"\r\n\r\nAbgelehnte Zeilen (nicht übernommen):\r\n" + refusedLine}));
    EXPECT_EQ(rows("Satz61", "L61LEHK"), oldTeachers);
    EXPECT_EQ(rows("Satz71", "U71FACH"), QStringList{QStringLiteral("D")});

    // A file with a teacher's further line but no teacher's own line
    // replaces no teacher: the line joins the school's teacher unasked.
    seed();
    t.survey(QStringLiteral("DELETE FROM Satz65"));
    const QString activity = RecordLine(QStringLiteral("65"), kSchool, 22,
                                        {{9, QStringLiteral("ALT1")}, {13, QStringLiteral("0002.00")}, {20, QStringLiteral("10 ")}});
    EXPECT_EQ(ReadDepartmentData(t.app, values, writeRecordFile(QStringLiteral("taetigkeit.txt"),
                                                                {header, Record01V730(QStringLiteral("45")), activity})),
              ReadingResult::Read);
    EXPECT_FALSE(shownTexts().contains(lid)) << shownTexts().join(u'|').toStdString();
    EXPECT_FALSE(shownTexts().contains(uvd)) << shownTexts().join(u'|').toStdString();
    EXPECT_EQ(rows("Satz61", "L61LEHK"), oldTeachers);
    EXPECT_EQ(rows("Satz65", "L65LEHK"), QStringList{QStringLiteral("ALT1")});

    // Record 01's model the school cannot take refuses the file before
    // either question.
    seed();
    t.app.school.UnitsPerLessonHour = 1;
    const QString minutes = writeRecordFile(QStringLiteral("minuten.txt"),
                                            {header, Record01V730(QStringLiteral("01")), TeacherWithObligation(QStringLiteral("1200")), Teaching()});
    EXPECT_EQ(ReadDepartmentData(t.app, values, minutes), ReadingResult::Refused);
    const QStringList shown = shownTexts();
    ASSERT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown.first().endsWith(QStringLiteral("Bitte stellen Sie vor dem Einlesen das passende Modell ein.")));
    EXPECT_FALSE(shown.contains(lid));
    EXPECT_EQ(rows("Satz61", "L61LEHK"), oldTeachers);
    EXPECT_EQ(rows("Satz71", "U71UENR"), QStringList{QStringLiteral("7")});
}

// Each line of the file is counted once, and a line a reader refuses is
// named with its field: a teacher's further line whose teacher the file does
// not bring is refused, never stored, and counts as refused, not as taken
// too.
TEST_F(ReadingTest, EachLineIsCountedOnceAndNamedWithItsField)
{
    const QString header = HeaderLine(kSchool, QStringLiteral("V730"));
    const QString gut = RecordLine(QStringLiteral("61"), kSchool, 104, {{9, QStringLiteral("GUT")}, {84, QStringLiteral("0028.00")}});
    const QString ofGut = RecordLine(QStringLiteral("64"), kSchool, 15, {{9, QStringLiteral("GUT")}, {13, QStringLiteral("01")}});
    const QString ofNobody = RecordLine(QStringLiteral("64"), kSchool, 15, {{9, QStringLiteral("ZZZ")}, {13, QStringLiteral("02")}});
    const QString path = writeRecordFile(QStringLiteral("zaehlen.txt"), {header, Record01V730(QStringLiteral("45")), gut, ofGut, ofNobody});
    EXPECT_EQ(ReadDepartmentData(t.app, values, path), ReadingResult::Read);
    const QString refusal = QStringLiteral("Zeile 5, Satzart 64, Feld L64LEHK: keine Lehrkraft mit dem Kürzel „ZZZ“.");
    EXPECT_EQ(shownTexts(), QStringList{u"Aus der Datei '" + path + u"' wurden 4 Zeilen gelesen: 3 übernommen, 1 abgelehnt."
                                        u"\r\n\r\nAbgelehnte Zeilen (nicht übernommen):\r\n" + refusal});
    EXPECT_EQ(values.LinesTaken, 3);
    // The further line of the teacher the file brings is stored with it.
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT Count(*) FROM Satz64 d INNER JOIN Satz61 l ON d.L64Satz61ID = l.L61SatzID "
                                           "WHERE d.zSNR = ? AND d.L64LEHK = 'GUT' AND l.L61LEHK = 'GUT'"),
                            {kSchool})
                  .toInt(),
              1);
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT Count(*) FROM Satz64 WHERE zSNR = ? AND L64LEHK = 'ZZZ'"), {kSchool}).toInt(), 0);
}

TEST_F(ReadingTest, OrphansOfOtherSchoolsGoAfterEveryReadingWhoeverMadeThem)
{
    t.app.DepartmentMode = true;
    const QStringList file{HeaderLine(kSchool, QStringLiteral("V730")), Record01V730(QStringLiteral("45"))};
    const auto orphans = [&] {
        return platform::db::toText(t.surveyValue(QStringLiteral("SELECT Count(*) FROM Satz62 WHERE zSNR = '100003'")));
    };
    const QString orphan = QStringLiteral("INSERT INTO Satz62 (L62Satz61ID, zSNR, L62LEHK) VALUES (99999, '100003', 'XYZ')");
    ASSERT_EQ(read(file), ReadingResult::Read);

    // Made between two readings on the program's own connection.
    t.survey(orphan);
    ASSERT_EQ(read(file), ReadingResult::Read);
    EXPECT_EQ(orphans(), QStringLiteral("0"));

    // Made by another connection to the file.
    {
        auto other = platform::db::Database::open(t.app.paths.SurveyDbPath);
        ASSERT_TRUE(other.ok());
        ASSERT_TRUE(other.value()->execute(orphan).ok());
    }
    ASSERT_EQ(read(file), ReadingResult::Read);
    EXPECT_EQ(orphans(), QStringLiteral("0"));
}

// Comments of the school older than the survey's school year go after the
// comment group; newer ones and other schools' stay; without any comment in
// the file nothing is asked of it.
TEST_F(ReadingTest, OldCommentsOfTheSchoolGo)
{
    t.app.DepartmentMode = true;
    t.app.SchoolYearText = QStringLiteral("2023 2024");
    const QStringList file{HeaderLine(kSchool, QStringLiteral("V730")), Record01V730(QStringLiteral("45"))};
    const auto comments = [&] {
        return testing_support::RowTexts(*t.app.db.SurveyDb,
                                         QStringLiteral("SELECT zSNR, B03LfdNr FROM Satz03 ORDER BY zSNR, B03LfdNr"), {}, 2);
    };
    t.survey(QStringLiteral("DELETE FROM Satz03"));
    ASSERT_EQ(read(file), ReadingResult::Read);
    EXPECT_TRUE(comments().isEmpty());

    const QString add = QStringLiteral("INSERT INTO Satz03 (zSNR, B03LfdNr, B03KOMMENTAR, geändert) VALUES (?, ?, 'x', ?)");
    t.survey(add, {kSchool, QStringLiteral("0001"), QDate(2022, 12, 31)});
    t.survey(add, {kSchool, QStringLiteral("0002"), QDate(2023, 1, 1)});
    t.survey(add, {kSchool, QStringLiteral("0003"), QDate(2024, 6, 1)});
    t.survey(add, {QStringLiteral("100003"), QStringLiteral("0001"), QDate(2020, 1, 1)});
    ASSERT_EQ(read(file), ReadingResult::Read) << shownTexts().join(u'\n').toStdString();
    EXPECT_EQ(comments(), (QStringList{kSchool + u"|0002", kSchool + u"|0003", QStringLiteral("100003|0001")}));
}

// A follow-up step inside the reading that cannot write (here the old
// comments' clean-up) is told once the reading has ended, with the table it
// failed on; the comments stay, and the reading itself is stored.
TEST_F(ReadingTest, AFollowUpStepThatCannotWriteIsTold)
{
    t.app.DepartmentMode = true;
    t.app.SchoolYearText = QStringLiteral("2023 2024");
    const QStringList file{HeaderLine(kSchool, QStringLiteral("V730")), Record01V730(QStringLiteral("45"))};
    t.survey(QStringLiteral("DELETE FROM Satz03"));
    t.survey(QStringLiteral("INSERT INTO Satz03 (zSNR, B03LfdNr, B03KOMMENTAR, geändert) VALUES (?, '0001', 'x', ?)"),
             {kSchool, QDate(2022, 12, 31)});
    testing_support::FailWritesTo(t.app.paths.SurveyDbPath, QStringLiteral("Satz03"), QStringLiteral("DELETE"));

    EXPECT_EQ(read(file), ReadingResult::Read);
    testing_support::LetWritesSucceed(t.app.paths.SurveyDbPath);

    EXPECT_EQ(shownTexts().filter(QStringLiteral("Fehler beim Löschen der alten Kommentare der Schule (Satz03)")).size(), 1)
        << shownTexts().join(u'\n').toStdString();
    EXPECT_EQ(testing_support::RowTexts(*t.app.db.SurveyDb, QStringLiteral("SELECT zSNR, B03LfdNr FROM Satz03"), {}, 2),
              QStringList{kSchool + u"|0001"});
}

// A teaching line of the current length: its follow-line kind ("2 " a main
// line, "3 " one of pupils, "6 " a team line) and its weekly hours.
QString TeachingLine(const QString& follow, const QString& hours)
{
    return RecordLine(QStringLiteral("71"), kSchool, 98,
                      {{9, QStringLiteral("0001")}, {13, follow}, {15, QStringLiteral("05")}, {17, QStringLiteral("a")},
                       {21, QStringLiteral("05A   ")}, {32, hours.rightJustified(7)}, {39, QStringLiteral("D ")},
                       {41, QStringLiteral("abc")}, {45, QStringLiteral("0020")}, {55, QStringLiteral("0")}});
}

// The counted hours of main and team lines are their weekly hours after a
// reading: of the lines read, and of the rows kept from before, whatever
// they counted; lines of pupils keep theirs, and so do other schools' rows.
TEST_F(ReadingTest, CountedHoursOfMainAndTeamLinesAreTheirWeeklyHours)
{
    t.app.DepartmentMode = true;
    const QString add = QStringLiteral("INSERT INTO Satz71 (zSNR, U71UENR, U71ZM, U71WST, U71ZSTD) VALUES (?, ?, ?, ?, ?)");
    t.survey(add, {kSchool, QStringLiteral("0001"), QStringLiteral("H"), 4, QVariant()});
    t.survey(add, {kSchool, QStringLiteral("0002"), QStringLiteral("T"), 2, 1});
    t.survey(add, {kSchool, QStringLiteral("0003"), QStringLiteral("H"), QVariant(), 5});
    t.survey(add, {kSchool, QStringLiteral("0004"), QStringLiteral("H"), 3, 3});
    t.survey(add, {kSchool, QStringLiteral("0005"), QStringLiteral("F"), QVariant(), 7});
    t.survey(add, {QStringLiteral("100003"), QStringLiteral("0001"), QStringLiteral("H"), 4, QVariant()});
    t.ui.queueAnswer(Answer::No);  // the stored teaching lines stay
    const QStringList file{HeaderLine(kSchool, QStringLiteral("V730")), Record01V730(QStringLiteral("45")),
                           TeacherWithObligation(QStringLiteral("28")),
                           TeachingLine(QStringLiteral("2 "), QStringLiteral("2")),
                           TeachingLine(QStringLiteral("3 "), QStringLiteral("9")),
                           TeachingLine(QStringLiteral("6 "), QStringLiteral("1")),
                           TeachingLine(QStringLiteral("2 "), QStringLiteral("2.5"))};
    ASSERT_EQ(read(file), ReadingResult::Read) << shownTexts().join(u'\n').toStdString();
    EXPECT_EQ(t.ui.pendingAnswers(), 0);
    const auto lines = [&](const QString& school) {
        return testing_support::RowTexts(*t.app.db.SurveyDb,
                                         QStringLiteral("SELECT U71UENR, U71ZM, U71WST, U71ZSTD FROM Satz71 WHERE zSNR = ? "
                                                        "ORDER BY U71SatzID"),
                                         {school}, 4);
    };
    EXPECT_EQ(lines(kSchool), (QStringList{QStringLiteral("0001|H|4|4"), QStringLiteral("0002|T|2|2"),
                                           QStringLiteral("0003|H|Null|Null"), QStringLiteral("0004|H|3|3"),
                                           QStringLiteral("0005|F|Null|7"), QStringLiteral("0006|H|90|90"),
                                           QStringLiteral("0006|F|Null|Null"), QStringLiteral("0006|T|45|45"),
                                           QStringLiteral("0007|H|112.5|112.5")}));
    EXPECT_EQ(lines(QStringLiteral("100003")), QStringList{QStringLiteral("0001|H|4|Null")});
}

// A school's own department file with half hours: a unit of 1,50 hours
// with a line of pupils and a team-teaching line of 1,50, and a unit of
// 19 hours. Every line keeps its hours, and the teachers' taught hours are
// what they teach: 20,5 and 1,5.
TEST_F(ReadingTest, HalfHoursOfTheSchoolsOwnFileAreKept)
{
    t.app.DepartmentMode = true;
    const auto teacher = [](const QString& code) {
        return RecordLine(QStringLiteral("61"), kSchool, 104, {{9, code}, {84, QStringLiteral("0028.00")}});
    };
    const auto lesson = [](const QString& follow, const QString& cls, const QString& hours, const QString& teacherCode,
                           const QString& pupils) {
        return RecordLine(QStringLiteral("71"), kSchool, 98,
                          {{9, QStringLiteral("0001")}, {13, follow}, {15, cls}, {32, hours}, {39, QStringLiteral("M ")},
                           {41, teacherCode}, {45, pupils}, {55, QStringLiteral("0")}});
    };
    const QStringList file{HeaderLine(kSchool, QStringLiteral("V730")), Record01V730(QStringLiteral("45")),
                           teacher(QStringLiteral("ABC ")), teacher(QStringLiteral("SCH ")),
                           lesson(QStringLiteral("2 "), QStringLiteral("05a"), QStringLiteral("0001.50"), QStringLiteral("ABC "),
                                  QStringLiteral("00280014")),
                           lesson(QStringLiteral("3 "), QStringLiteral("06b"), QStringLiteral("0000.00"), QStringLiteral("    "),
                                  QStringLiteral("00040002")),
                           lesson(QStringLiteral("6 "), QStringLiteral("   "), QStringLiteral("0001.50"), QStringLiteral("SCH "),
                                  QStringLiteral("        ")),
                           lesson(QStringLiteral("1 "), QStringLiteral("07a"), QStringLiteral("0019.00"), QStringLiteral("ABC "),
                                  QStringLiteral("00260012"))};
    ASSERT_EQ(ReadDepartmentData(t.app, values, writeRecordFile(QStringLiteral("abteilung.txt"), file),
                                 imports::ProgramReadingServices()),
              ReadingResult::Read)
        << shownTexts().join(u'\n').toStdString();
    EXPECT_TRUE(protokoll().isEmpty()) << protokoll().join(u'\n').toStdString();
    EXPECT_EQ(testing_support::RowTexts(*t.app.db.SurveyDb,
                                        QStringLiteral("SELECT U71UENR, U71ZM, U71WST, U71ZSTD, U71LEHK FROM Satz71 "
                                                       "WHERE zSNR = ? ORDER BY U71SatzID"),
                                        {kSchool}, 5),
              (QStringList{QStringLiteral("0001|H|1.5|1.5|ABC"), QStringLiteral("0001|F|Null|Null|"),
                           QStringLiteral("0001|T|1.5|1.5|SCH"), QStringLiteral("0002|H|19|19|ABC")}));
    EXPECT_EQ(testing_support::RowTexts(*t.app.db.SurveyDb,
                                        QStringLiteral("SELECT L61LEHK, L61EUVD FROM Satz61 WHERE zSNR = ? ORDER BY L61LEHK"),
                                        {kSchool}, 2),
              (QStringList{QStringLiteral("ABC|20.5"), QStringLiteral("SCH|1.5")}));
}

// A school whose classes have no category keeps none after a reading: not
// the one a class line gives, nor one a class kept from before has; other
// schools' classes keep theirs.
TEST_F(ReadingTest, ClassesOfASchoolWithoutCategoriesKeepNone)
{
    t.app.DepartmentMode = true;
    t.survey(QStringLiteral("DELETE FROM Satz81"));
    const QString add = QStringLiteral("INSERT INTO Satz81 (K81SatzID, zSNR, K81KLAK, K81JG, K81P, K81BB) VALUES (?, ?, ?, '07', 'c', ?)");
    t.survey(add, {1, kSchool, QStringLiteral("07c"), QStringLiteral("X")});
    t.survey(add, {2, QStringLiteral("100003"), QStringLiteral("07c"), QStringLiteral("Y")});
    const QStringList file{HeaderLine(kSchool, QStringLiteral("V730")), Record01V730(QStringLiteral("45")),
                           RecordLine(QStringLiteral("81"), kSchool, 63, {{9, QStringLiteral("05A   ")}, {39, QStringLiteral("B")}}),
                           RecordLine(QStringLiteral("81"), kSchool, 63, {{9, QStringLiteral("06B   ")}})};
    ASSERT_EQ(read(file), ReadingResult::Read) << shownTexts().join(u'\n').toStdString();
    const auto categories = [&](const QString& school) {
        return testing_support::RowTexts(*t.app.db.SurveyDb,
                                         QStringLiteral("SELECT Trim(K81KLAK), K81BB FROM Satz81 WHERE zSNR = ? ORDER BY K81SatzID"),
                                         {school}, 2);
    };
    EXPECT_EQ(categories(kSchool),
              (QStringList{QStringLiteral("07c|Null"), QStringLiteral("05A|Null"), QStringLiteral("06B|Null")}));
    EXPECT_EQ(categories(QStringLiteral("100003")), QStringList{QStringLiteral("07c|Y")});
}

// The origin rows of pupils moved up within the school ('V ', 'W ') take
// the school's own number when no origin row of the school names an origin
// school; a hospital school and an adult education college keep them as
// they are.
TEST_F(ReadingTest, OriginRowsOfPupilsMovedUpTakeTheSchoolsNumber)
{
    t.app.DepartmentMode = true;
    const QStringList file{HeaderLine(kSchool, QStringLiteral("V730")), Record01V730(QStringLiteral("45"))};
    enum Kind { Plain, Hospital, Adult };
    struct Case {
        QList<std::pair<const char*, QVariant>> rows;  // K82KART, K82SNR
        QStringList filled;                              // K82SNR afterwards at a plain school
    };
    const QString own = kSchool;
    const Case cases[] = {
        {{{"V ", QVariant()}, {"01", QVariant()}}, {own, QStringLiteral("Null")}},
        {{{"V ", QVariant()}, {"W ", QStringLiteral("")}}, {own, own}},
        {{{"V ", QVariant()}, {"01", QStringLiteral("123456")}}, {QStringLiteral("Null"), QStringLiteral("123456")}},
        {{{"W ", QStringLiteral("654321")}}, {QStringLiteral("654321")}},
        {{{"01", QVariant()}, {"02", QStringLiteral("")}}, {QStringLiteral("Null"), QString()}},
        {{}, {}},
    };
    for (const Kind kind : {Plain, Hospital, Adult}) {
        asGymnasium(kSchool);
        t.directory(QStringLiteral("DELETE FROM WeitereSF WHERE SNR = ?"), {kSchool});
        t.app.school.SchoolFormNumber = kind == Hospital ? QStringLiteral("83") : QStringLiteral("20");
        t.app.school.IsAdultEducationCollege = kind == Adult;
        int i = 0;
        for (const Case& c : cases) {
            for (const char* table : {"Satz81", "Satz82"})
                t.survey(u"DELETE FROM " + QLatin1String(table));
            t.survey(QStringLiteral("INSERT INTO Satz81 (K81SatzID, zSNR, K81KLAK, K81JG, K81P, K81TK) VALUES (1, ?, '05a', '05', 'a', '1')"),
                     {kSchool});
            QStringList before;
            int row = 0;
            for (const auto& [kart, snr] : c.rows) {
                t.survey(QStringLiteral("INSERT INTO Satz82 (K82SatzID, zSNR, K82KLAKX, K82KART, K82SNR, K82Satz81ID) "
                                        "VALUES (?, ?, '05a1', ?, ?, 1)"),
                         {++row, kSchool, QLatin1String(kart), snr});
                before.append(snr.isNull() ? QStringLiteral("Null") : snr.toString());
            }
            ASSERT_EQ(read(file), ReadingResult::Read) << kind << " " << i << shownTexts().join(u'\n').toStdString();
            const QStringList after = testing_support::RowTexts(
                *t.app.db.SurveyDb, QStringLiteral("SELECT K82SNR FROM Satz82 WHERE zSNR = ? ORDER BY K82KART"), {kSchool}, 1);
            QStringList expected = kind == Plain ? c.filled : before;
            // Ordered as the rows are read back.
            QList<std::pair<QString, QString>> byKart;
            for (qsizetype k = 0; k < c.rows.size(); ++k)
                byKart.append({QLatin1String(c.rows[k].first), expected[k]});
            std::sort(byKart.begin(), byKart.end());
            expected.clear();
            for (const auto& [kart, snr] : byKart)
                expected.append(snr);
            EXPECT_EQ(after, expected) << kind << " " << i;
            ++i;
        }
    }
}

// The log is emptied for a new reading whatever it holds; an empty log
// leaves the file unwritten; a missing table is an error for the caller.
TEST_F(ReadingTest, TheLogIsEmptiedWhateverItHolds)
{
    for (const int rows : {0, 1, 3}) {
        t.admin(QStringLiteral("DELETE FROM Protokoll"));
        for (int i = 0; i < rows; ++i)
            t.admin(QStringLiteral("INSERT INTO Protokoll (satz, Grund) VALUES (?, 'alt')"), {QString(700, u'x')});
        const qint64 before = platform::db::WriteHistory::ownChanges(*t.app.db.AdminDb);
        ProtokollLog log(t.app);
        ASSERT_TRUE(log.clear().ok()) << rows;
        EXPECT_TRUE(protokoll().isEmpty()) << rows;
        EXPECT_EQ(platform::db::WriteHistory::ownChanges(*t.app.db.AdminDb) - before, rows) << rows;
    }
    ASSERT_TRUE(t.app.db.AdminDb->dropTable(QStringLiteral("Protokoll")).ok());
    EXPECT_FALSE(ProtokollLog(t.app).clear().ok());
}

TEST_F(ReadingTest, RejectedLinesAreLoggedWholeAndOtherSchoolsStayUntouched)
{
    t.app.DepartmentMode = true;
    // A line of another school, longer than any text field, is kept whole.
    QString other = Record01V730(QStringLiteral("45")) + QString(90, u'x');
    other.replace(2, 6, QStringLiteral("100003"));
    EXPECT_EQ(read({HeaderLine(kSchool, QStringLiteral("V730")), Record01V730(QStringLiteral("45")), other}),
              ReadingResult::Read)
        << shownTexts().join(u'\n').toStdString();
    EXPECT_EQ(rejected.size(), 1);  // the caller's sink sees them too
    rejected.clear();
    const QStringList rows = protokoll();
    ASSERT_EQ(rows.size(), 1) << rows.join(u'\n').toStdString();
    EXPECT_TRUE(rows[0].endsWith(other));
    EXPECT_TRUE(rows[0].startsWith(QStringLiteral("Zeile 3, Satzart 01, Feld Schulnummer: die Schulnummer „100003“ ist "
                                                  "nicht die der Schule (100002). | ")))
        << rows[0].toStdString();
    EXPECT_EQ(stored(QStringLiteral("B01TKUR"), QStringLiteral("100003")), QStringLiteral("Andere Schule"));
    EXPECT_EQ(stored(QStringLiteral("B01TKUR")).trimmed(), QStringLiteral("Gymnasium Süd"));

    // A line that cannot be stored is kept whole in Protokoll, and nothing of it stays.
    t.survey(QStringLiteral("DELETE FROM Satz01 WHERE zSNR = '100002'"));
    testing_support::FailWritesTo(t.app.paths.SurveyDbPath, QStringLiteral("Satz01"), QStringLiteral("INSERT"),
                                  QStringLiteral("NEW.B01FSP = 'ZZ'"));
    const QString refused = Record01V730(QStringLiteral("45"), {{489, QStringLiteral("ZZ")}});
    EXPECT_EQ(read({HeaderLine(kSchool, QStringLiteral("V730")), refused}), ReadingResult::Read);
    const QStringList after = protokoll();
    ASSERT_EQ(after.size(), 1);
    EXPECT_TRUE(after[0].endsWith(refused));
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz01"), kSchool), 0);
}

// The school-data group replaces the religion rows (and the SCD011 import
// log) and merges the deferral row of a primary school; the leaver group is
// read for every school but a primary school.
TEST_F(ReadingTest, SchoolDataAndLeaverGroupsOfTheSequence)
{
    t.app.DepartmentMode = true;
    for (const char* table : {"Satz51", "Satz54"})
        t.survey(u"DELETE FROM " + QLatin1String(table));
    const QStringList file{
        HeaderLine(kSchool, QStringLiteral("V730")),
        Record01V730(QStringLiteral("45")),
        RecordLine(QStringLiteral("42"), kSchool, 136, {{9, QStringLiteral("05")}, {17, QStringLiteral("0012")}}),
        RecordLine(QStringLiteral("43"), kSchool, 24, {{9, QStringLiteral("0003000100000000")}}),
        RecordLine(QStringLiteral("51"), kSchool, 184, {{9, QStringLiteral("10 A01       LE  0")}, {27, QStringLiteral("0004")}}),
        RecordLine(QStringLiteral("54"), kSchool, 43, {{9, QStringLiteral("10 A01       LE  0 22008DE 00040002")}}),
    };
    struct Case {
        const char* form;
        qint64 religion, deferral, tracks, leavers;
    };
    const Case cases[] = {{"GY", 1, 0, 1, 1}, {"G ", 1, 1, 0, 0}};
    for (const Case& c : cases) {
        t.app.school.SchoolForm = QLatin1String(c.form);
        t.app.school.IsCompoundSchool = false;
        t.survey(QStringLiteral("INSERT INTO Satz42 (zSNR, S42SL) VALUES (?, '09 ')"), {kSchool});
        t.survey(QStringLiteral("INSERT INTO Satz20 (zSNR, I20BELEG) VALUES (?, 'SCD011')"), {kSchool});
        EXPECT_EQ(read(file), ReadingResult::Read) << c.form;
        EXPECT_EQ(testing_support::RowTexts(*t.app.db.SurveyDb, QStringLiteral("SELECT S42SL, S4222 FROM Satz42 WHERE zSNR = ?"),
                                            {kSchool}, 2),
                  QStringList{QStringLiteral("05 |12")})
            << c.form;
        EXPECT_EQ(t.surveyCount(QStringLiteral("Satz43"), kSchool), c.deferral) << c.form;
        EXPECT_EQ(t.surveyCount(QStringLiteral("Satz51"), kSchool), c.tracks) << c.form;
        EXPECT_EQ(t.surveyCount(QStringLiteral("Satz54"), kSchool), c.leavers) << c.form;
        const QVariant linked = t.surveyValue(QStringLiteral("SELECT Count(*) FROM Satz54 INNER JOIN Satz51 ON "
                                                             "Satz54.V54Satz51ID = Satz51.V51SatzID WHERE Satz54.zSNR = ?"),
                                              {kSchool});
        EXPECT_EQ(linked.toLongLong(), c.leavers) << c.form;
        EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT Count(*) FROM Satz20 WHERE zSNR = ? AND I20BELEG = 'SCD011'"), {kSchool})
                      .toLongLong(),
                  0)
            << c.form;
        EXPECT_TRUE(protokoll().isEmpty()) << protokoll().join(u'\n').toStdString();
        for (const char* table : {"Satz43", "Satz51", "Satz54"})
            t.survey(u"DELETE FROM " + QLatin1String(table));
    }
}

// A reader that replaces the school's rows does so only for a file that
// brings a kept line of them: without record 42, or with its one line
// refused, the religion rows and their import log stay; with a line of it
// they are replaced.
TEST_F(ReadingTest, RowsAreReplacedOnlyByAFileThatBringsAKeptLineOfThem)
{
    t.app.DepartmentMode = true;
    const QString header = HeaderLine(kSchool, QStringLiteral("V730"));
    const QString deferral = RecordLine(QStringLiteral("43"), kSchool, 24, {{9, QStringLiteral("0003000100000000")}});
    const QString religion = RecordLine(QStringLiteral("42"), kSchool, 136, {{9, QStringLiteral("05")}, {17, QStringLiteral("0012")}});
    const QString brokenReligion =
        RecordLine(QStringLiteral("42"), kSchool, 136, {{9, QStringLiteral("05")}, {17, QStringLiteral("00x2")}});
    const QStringList before{QStringLiteral("09 |3"), QStringLiteral("10 |4"), QStringLiteral("11 |5")};
    const struct {
        const char* name;
        QStringList lines;
        QStringList religionRows;
        qint64 logRows;  // the school's SCD011 import log
    } cases[] = {
        {"no record 42", {header, Record01V730(QStringLiteral("45")), deferral}, before, 1},
        {"its one line refused", {header, Record01V730(QStringLiteral("45")), brokenReligion, deferral}, before, 1},
        {"a line of it", {header, Record01V730(QStringLiteral("45")), religion, deferral}, {QStringLiteral("05 |12")}, 0},
        {"a line of it after the refused one",
         {header, Record01V730(QStringLiteral("45")), brokenReligion, religion, deferral},
         {QStringLiteral("05 |12")},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        t.survey(QStringLiteral("DELETE FROM Satz42"));
        t.survey(QStringLiteral("DELETE FROM Satz43"));
        t.survey(QStringLiteral("DELETE FROM Satz20"));
        for (const auto& [level, count] : {std::pair{"09 ", 3}, std::pair{"10 ", 4}, std::pair{"11 ", 5}})
            t.survey(QStringLiteral("INSERT INTO Satz42 (zSNR, S42SL, S4222) VALUES (?, ?, ?)"),
                     {kSchool, QLatin1String(level), count});
        t.survey(QStringLiteral("INSERT INTO Satz20 (zSNR, I20BELEG) VALUES (?, 'SCD011')"), {kSchool});
        EXPECT_EQ(read(c.lines), ReadingResult::Read) << shownTexts().join(u'\n').toStdString();
        EXPECT_EQ(testing_support::RowTexts(*t.app.db.SurveyDb,
                                            QStringLiteral("SELECT S42SL, S4222 FROM Satz42 WHERE zSNR = ? ORDER BY S42SL"),
                                            {kSchool}, 2),
                  c.religionRows);
        EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT Count(*) FROM Satz20 WHERE zSNR = ? AND I20BELEG = 'SCD011'"), {kSchool})
                      .toLongLong(),
                  c.logRows);
    }
}

// A form whose group the file brings no kept line of keeps its check: only
// the forms read are unchecked again.
TEST_F(ReadingTest, AFormKeepsItsCheckWhenTheFileBringsNoLineOfIt)
{
    t.app.DepartmentMode = true;
    const QString header = HeaderLine(kSchool, QStringLiteral("V730"));
    const QString religion = RecordLine(QStringLiteral("42"), kSchool, 136, {{9, QStringLiteral("05")}, {17, QStringLiteral("0012")}});
    const QString brokenReligion =
        RecordLine(QStringLiteral("42"), kSchool, 136, {{9, QStringLiteral("05")}, {17, QStringLiteral("00x2")}});
    const QString column = plausi::BelegFlagColumn(4).value_or(QString());
    ASSERT_FALSE(column.isEmpty());
    const struct {
        const char* name;
        QStringList lines;
        qint64 checkedRows;  // rows of PLTabelle whose SCD011 flag is set
    } cases[] = {
        {"the school record alone", {header, Record01V730(QStringLiteral("45"))}, 1},
        {"its one religion line refused", {header, Record01V730(QStringLiteral("45")), brokenReligion}, 1},
        {"a religion line", {header, Record01V730(QStringLiteral("45")), religion}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(plausi::SetBelegCheckedFlag(t.app, 1, 4).ok());
        ASSERT_EQ(t.adminCount(u"SELECT * FROM PLTabelle WHERE " + column + u" = True"), 1);
        EXPECT_EQ(read(c.lines), ReadingResult::Read) << shownTexts().join(u'\n').toStdString();
        EXPECT_EQ(t.adminCount(u"SELECT * FROM PLTabelle WHERE " + column + u" = True"), c.checkedRows);
    }
}

// A file that brings no line to take, a header alone, writes nothing in
// either mode: no school record, no school forms of the passes after its
// groups, the log of the last reading kept; it says that nothing was read.
// A file with the school's record beside it is read.
TEST_F(ReadingTest, AHeaderAloneWritesNothing)
{
    ReadingServices services;
    services.AbgleichSatz04WeitereSF = [](core::App& app) -> platform::Status {
        const auto done = app.db.SurveyDb->execute(QStringLiteral("INSERT INTO Satz04 (zSNR, B04GL) VALUES (?, ' B1')"),
                                                   {app.school.CurrentSchoolNumber});
        return done.ok() ? platform::Status() : platform::Status(done.error());
    };
    const QString header = HeaderLine(kSchool, QStringLiteral("V730"));
    for (const bool department : {false, true}) {
        SCOPED_TRACE(department ? "department mode" : "school");
        t.app.DepartmentMode = department;
        t.survey(QStringLiteral("DELETE FROM Satz04"));
        t.ui.messages.clear();
        const QString masterBefore = stored(QStringLiteral("B01TKUR & '|' & B01EMAIL & '|' & B01MODEL"));
        const QString path = writeRecordFile(QStringLiteral("kopf.txt"), {header});
        EXPECT_EQ(ReadDepartmentData(t.app, values, path, services), ReadingResult::Refused);
        EXPECT_EQ(shownTexts(), QStringList{u"Aus der Datei '" + path + u"' wurden 0 Zeilen gelesen: 0 übernommen, 0 abgelehnt."});
        EXPECT_EQ(t.surveyCount(QStringLiteral("Satz04"), kSchool), 0);
        EXPECT_EQ(stored(QStringLiteral("B01TKUR & '|' & B01EMAIL & '|' & B01MODEL")), masterBefore);
        EXPECT_EQ(protokoll(), QStringList{QStringLiteral("vorige Lesung | alt")});
        EXPECT_TRUE(values.RefusedLines.isEmpty());

        t.ui.messages.clear();
        EXPECT_EQ(ReadDepartmentData(t.app, values,
                                     writeRecordFile(QStringLiteral("schule.txt"), {header, Record01V730(QStringLiteral("45"))}),
                                     services),
                  ReadingResult::Read);
        EXPECT_TRUE(shownTexts().isEmpty()) << shownTexts().join(u'|').toStdString();
        EXPECT_EQ(stored(QStringLiteral("B01EMAIL")), QStringLiteral("100002@schule.example"));
        // Restored for the next mode.
        t.survey(QStringLiteral("UPDATE Satz01 SET B01TKUR = 'Alt', B01EMAIL = NULL, B01MODEL = '45' WHERE zSNR = ?"), {kSchool});
        t.admin(QStringLiteral("DELETE FROM Protokoll"));
        t.admin(QStringLiteral("INSERT INTO Protokoll (satz, Grund) VALUES ('alt', 'vorige Lesung')"));
    }
}

// A pass after the lines of a group that cannot write (here the order of
// the religion rows) is shown once; the lines read stay.
TEST_F(ReadingTest, AFailedPassAfterTheLinesIsShownAndTheLinesStay)
{
    t.app.DepartmentMode = true;
    t.survey(QStringLiteral("DELETE FROM Satz81 WHERE zSNR = ?"), {kSchool});
    const QStringList file{
        HeaderLine(kSchool, QStringLiteral("V730")),
        Record01V730(QStringLiteral("45")),
        RecordLine(QStringLiteral("42"), kSchool, 136, {{9, QStringLiteral("05")}, {17, QStringLiteral("0012")}}),
    };
    testing_support::FailWritesTo(t.app.paths.SurveyDbPath, QStringLiteral("Satz42"), QStringLiteral("UPDATE"));

    EXPECT_EQ(read(file), ReadingResult::Read);
    testing_support::LetWritesSucceed(t.app.paths.SurveyDbPath);

    EXPECT_EQ(shownTexts().filter(QStringLiteral("Die Sortierung der Religionsdaten konnte nicht gesetzt werden.")).size(), 1)
        << shownTexts().join(u'\n').toStdString();
    EXPECT_EQ(testing_support::RowTexts(*t.app.db.SurveyDb, QStringLiteral("SELECT S42SL, S4222 FROM Satz42 WHERE zSNR = ?"),
                                        {kSchool}, 2),
              QStringList{QStringLiteral("05 |12")});
}

// The teachers' weekly hours and the examination grades derived again after
// their records are read: a failure of either is told, not passed over.
TEST_F(ReadingTest, FollowUpsOfTheTeachersAndGradesThatFailAreTold)
{
    ReadingServices services;
    services.UpdateTeacherWeeklyHours = [](core::App&) {
        return platform::Status(platform::Error{3046, QStringLiteral("gesperrt")});
    };
    services.NormaliseAbiturGrades = [](core::App&) {
        return platform::Status(platform::Error{3046, QStringLiteral("gesperrt")});
    };
    const QStringList file{
        HeaderLine(kSchool, QStringLiteral("V730")), Record01V730(QStringLiteral("45")),
        TeacherWithObligation(QStringLiteral("28")),
        RecordLine(QStringLiteral("93"), kSchool, 84, {{9, QStringLiteral("00001Q2 GY9     012001MD  E  M  BI  2.3DE 1")}})};
    ReadDepartmentData(t.app, values, writeRecordFile(QStringLiteral("folgen.txt"), file), services);
    const QStringList shown = shownTexts();
    const auto told = [&](const QString& start) {
        for (const QString& text : shown)
            if (text.startsWith(start))
                return true;
        return false;
    };
    EXPECT_TRUE(told(QStringLiteral("Fehler beim Aktualisieren der Lehrerwochenstunden"))) << shown.join(u'\n').toStdString();
    EXPECT_TRUE(told(QStringLiteral("Die Abiturnoten konnten nicht vereinheitlicht werden."))) << shown.join(u'\n').toStdString();
}

// In the department the file's record 01 replaces the school's and its
// master data are loaded again: a file that carries another school form
// says so, naming both; the same form, or a reading outside the department
// (which keeps the school's row), says nothing.
TEST_F(ReadingTest, ADeliveryFileThatChangesTheSchoolFormSaysSo)
{
    ReadingServices services;
    services.LoadSchoolMasterData = [](core::App& app) { return school::LoadSchoolMasterData(app); };
    const struct {
        bool departmentMode;
        const char* fileForm;
        const char* formAfter;
        bool told;
    } cases[] = {
        {true, "G ", "G ", true},
        {true, "GY", "GY", false},
        {false, "G ", "GY", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileForm);
        t.app.DepartmentMode = c.departmentMode;
        t.survey(QStringLiteral("UPDATE Satz01 SET B01SFKZ = 'GY' WHERE zSNR = ?"), {kSchool});
        ASSERT_TRUE(school::LoadSchoolMasterData(t.app));
        ASSERT_EQ(t.app.school.SchoolForm, QStringLiteral("GY"));
        t.ui.messages.clear();
        const QStringList file{HeaderLine(kSchool, QStringLiteral("V730")),
                               Record01V730(QStringLiteral("45"), {{11, QLatin1String(c.fileForm)}})};
        EXPECT_EQ(ReadDepartmentData(t.app, values, writeRecordFile(QStringLiteral("V4100002.230"), file), services),
                  ReadingResult::Read);
        EXPECT_EQ(t.app.school.SchoolForm, QLatin1String(c.formAfter));
        QStringList notices;
        for (const auto& m : t.ui.messages)
            if (m.text.contains(QStringLiteral("Schulform")))
                notices.append(m.text);
        if (!c.told) {
            EXPECT_TRUE(notices.isEmpty()) << notices.join(u'\n').toStdString();
            continue;
        }
        ASSERT_EQ(notices.size(), 1) << shownTexts().join(u'\n').toStdString();
        EXPECT_EQ(notices[0], u"Die Lieferdatei hat die Schulform der Schule " + kSchool
                                  + QStringLiteral(" geändert:\r\nbisher \"GY\" (Gymnasium), jetzt \"G\" (Grundschule)."
                                                   "\r\n\r\nBelege, Prüfungen und Lieferung richten sich ab jetzt nach "
                                                   "der neuen Schulform."));
        EXPECT_TRUE(notices[0].contains(u"bisher \"GY\""_s)) << notices[0].toStdString();
        EXPECT_TRUE(notices[0].contains(u"jetzt \"G\""_s)) << notices[0].toStdString();
    }
}

// Written by the writer, deleted, read back in the department: record 01
// comes back in every column both sides carry.
TEST_F(ReadingTest, RoundTripOfTheDepartmentData)
{
    t.survey(QStringLiteral("DELETE FROM Satz01"));
    addSchoolRows(kSchool);
    t.app.DepartmentMode = true;
    t.app.DepartmentDataMode = true;
    menus.minuteOptionTicked = false;
    const QString file = t.path(QStringLiteral("Abteilung/gy.txt"));
    QDir().mkpath(t.path(QStringLiteral("Abteilung")));
    t.ui.queueFile(file);
    ASSERT_TRUE(transfer::WriteRecordFile(t.app, menus, transfer::DepartmentDataFile));

    auto rowOf = [&] {
        QVariantMap row;
        auto rs = t.app.db.SurveyDb->openRecordset(QStringLiteral("SELECT * FROM Satz01 WHERE zSNR = ?"), {kSchool});
        EXPECT_TRUE(rs.ok());
        for (int i = 0; i < rs.value()->fieldCount(); ++i)
            row.insert(rs.value()->fieldName(i), rs.value()->value(i));
        return row;
    };
    const QVariantMap before = rowOf();
    t.survey(QStringLiteral("DELETE FROM Satz01 WHERE zSNR = '100002'"));
    t.ui.messages.clear();
    EXPECT_EQ(ReadDepartmentData(t.app, values, file), ReadingResult::Read);
    EXPECT_TRUE(t.ui.messages.isEmpty()) << shownTexts().join(u'\n').toStdString();
    const QVariantMap after = rowOf();

    // What the record file does not carry, or carries otherwise.
    const QHash<QString, QString> differences{
        {QStringLiteral("B01EMAIL"), QStringLiteral("the official address made of the school number")},
        {QStringLiteral("B01MODEL"), QStringLiteral("the program's model, not the stored value")},
        {QStringLiteral("B01GTS"), QStringLiteral("an empty all-day code is written and read as \"0\"")},
        {QStringLiteral("B01OGTS"), QStringLiteral("Null is written as \"0\"")},
        {QStringLiteral("B01KONKOP"), QStringLiteral("Null is written as \"0\"")},
        {QStringLiteral("B01BETREUUNG"), QStringLiteral("written only for primary, special-needs and a few other forms")},
        {QStringLiteral("B01JVA"), QStringLiteral("written as \"1\" only at vocational colleges")},
    };
    int compared = 0;
    const transfer::reader::ReaderLayout& layout = Record01Layout();
    transfer::reader::RecordFileValues current;
    current.FileVersionCode = QStringLiteral("V730");
    const transfer::reader::CutContext context{current, t.app, 511, true, NormalLayout};
    for (const auto& field : layout.fields) {
        const QString column = QString::fromUtf16(field.column);
        if (column.isEmpty() || (field.present && !field.present(context)) || differences.contains(column.toUpper()))
            continue;
        QString key;
        for (auto it = before.begin(); it != before.end(); ++it)
            if (it.key().compare(column, Qt::CaseInsensitive) == 0)
                key = it.key();
        ASSERT_FALSE(key.isEmpty()) << column.toStdString();
        QString was = platform::db::toText(before.value(key));
        const QString now = platform::db::toText(after.value(key));
        if (field.cut == transfer::reader::Cut::AsCut)
            was = was.leftJustified(transfer::reader::FieldWidth(layout, field), u' ');
        EXPECT_EQ(now, was) << key.toStdString();
        ++compared;
    }
    EXPECT_GE(compared, 20);
    EXPECT_EQ(after.value(QStringLiteral("B01EMAIL")).toString(), QStringLiteral("100002@schule.orvando.example"));
    EXPECT_EQ(after.value(QStringLiteral("B01MODEL")).toString(), QStringLiteral("45"));
    EXPECT_TRUE(protokoll().isEmpty()) << protokoll().join(u'\n').toStdString();
}

// Mutated lines in both modes: no crash, no half-stored line, every school
// but the logged-in one untouched, the database sound.
TEST_F(ReadingTest, MutatedLinesNeverHarmTheDatabase)
{
    auto random = testing_support::stressRandom(84);
    const int rounds = testing_support::stressInputs(60);
    const QString base = Record01V730(QStringLiteral("45"));
    const QString otherBefore = stored(QStringLiteral("B01TKUR"), QStringLiteral("100003"));
    for (int round = 0; round < rounds; ++round) {
        t.app.DepartmentMode = round % 2 == 0;
        QStringList lines{HeaderLine(kSchool, QStringLiteral("V730"))};
        const int count = 1 + testing_support::pick(random, 4);
        for (int i = 0; i < count; ++i) {
            QString line = base;
            switch (testing_support::pick(random, 8)) {
            case 0: line.truncate(testing_support::pick(random, line.size())); break;
            case 1: line += QString(testing_support::pick(random, 200), u'9'); break;
            case 2: line[8 + testing_support::pick(random, 500)] = u'Q'; break;
            case 3: line[8 + testing_support::pick(random, 500)] = QChar(0); break;
            case 4: line[8 + testing_support::pick(random, 500)] = QChar(0xff); break;
            case 5: line.replace(486, 2, QStringLiteral("''")); break;
            case 6: line.replace(0, 2, QStringLiteral("02")); break;
            case 7: line.replace(2, 6, QStringLiteral("100003")); break;
            }
            lines.append(line);
        }
        t.app.school.UnitsPerLessonHour = 1;
        rejected.clear();
        const ReadingResult result = read(lines);
        // A character of code 0 refuses the whole file; else the file is
        // read, its broken lines refused.
        if (lines.join(QString()).contains(QChar(0)))
            ASSERT_EQ(result, ReadingResult::EndedEarly) << round;
        else
            ASSERT_NE(result, ReadingResult::EndedEarly) << round;
        while (t.ui.pendingAnswers() > 0)
            t.ui.show({});
        EXPECT_EQ(stored(QStringLiteral("B01TKUR"), QStringLiteral("100003")), otherBefore);
        EXPECT_EQ(t.surveyCount(QStringLiteral("Satz01"), QStringLiteral("100003")), 1);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(t.app.paths.SurveyDbPath.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    platform::db::registerJetFunctions(db, nullptr);  // the indexes' collation
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok");
    sqlite3_finalize(st);
    sqlite3_close(db);
}

}  // namespace

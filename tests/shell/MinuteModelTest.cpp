/*
 * Checks how the time values of one school are converted between the hour and the minute model at
 * a factor of 45. The fixture puts the same number into teacher tables, teaching lines and the
 * default teacher table, which lie in two database files, and reads them back as one text, so a
 * single comparison shows the state of both files. Some tests call the conversion functions
 * directly; the others go through the shell's switch or menu command and look at the messages,
 * tick, options, settings file and backup as well. Answers to message boxes must be queued before
 * the command that asks.
 */
#include "ShellFixture.h"

#include "maintenance/Backup.h"
#include "platform/db/Database.h"
#include "platform/db/Faults.h"
#include "platform/db/Recordset.h"
#include "platform/ini/IniFile.h"
#include "shell/ExtrasOptions.h"
#include "shell/ExtrasOptions.h"
#include "surveys/lid/MinuteModel.h"
#include "support/DatabaseFaults.h"
#include "support/InstalledSchool.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sqlite3.h>

using namespace Qt::StringLiterals;
using platform::ui::Answer;

namespace {

const QString kSchool = u"100001"_s;
const QString kOther = u"100002"_s;

// A fresh installation with the sample school 100001 logged in, its master
// record in the hour model, and the menus of the main window.
class MinuteModelTest : public ::testing::Test {
protected:
    // B01MODEL '45' is the hour model and '01' the minute model. The two numbers below go with it:
    // 45 and 1 for hours, 1 and 45 for minutes, so their product is 45 either way. Tests that
    // switch expect all three to change together.
    void SetUp() override
    {
        t.survey(u"INSERT INTO Satz01 (zSNR, B01MODEL) VALUES (?, '45')"_s, {kSchool});
        t.app.school.MinutesPerUnit = 45;
        t.app.school.UnitsPerLessonHour = 1;
    }

    // One teacher with a value in each converted column, and two teaching
    // lines, for a school.
    void addTimeValues(const QString& school, const QVariant& value)
    {
        // L61EUVD is Null here while its neighbours hold the value, so the expected texts also
        // show what becomes of a missing number: Null on the way to hours, 0 on the way to
        // minutes.
        t.survey(u"INSERT INTO Satz61 (zSNR, L61LEHK, L61PS, L61EUNT, L61EUVD) VALUES (?, 'ABC', ?, ?, Null)"_s,
                 {school, value, value});
        // The four tables differ only in the name of the value column; the teacher column follows
        // from the table number, for example Satz66 gives L66LEHK and L66VSTD.
        for (const char16_t* table : {u"Satz65", u"Satz66", u"Satz67", u"Satz68"}) {
            const QString t2 = QString::fromUtf16(table);
            const QString column = t2 == u"Satz65"   ? u"L65ES"_s
                                   : t2 == u"Satz66" ? u"L66VSTD"_s
                                   : t2 == u"Satz67" ? u"L67WSTD"_s
                                                     : u"L68ESTD"_s;
            const QString code = u"L" + t2.right(2) + u"LEHK";
            t.survey(u"INSERT INTO " + t2 + u" (zSNR, " + code + u", " + column + u") VALUES (?, 'ABC', ?)", {school, value});
        }
        // The default values lie in the administration file, the other tables in the survey file.
        // A full conversion therefore has to write two databases, which is what the tests of
        // failures and commits rely on.
        t.admin(u"INSERT INTO VorgabeLID (zSNR, L61LEHK, L61PS, L61ELID, L61EUVD) VALUES (?, 'ABC', ?, ?, Null)"_s,
                {school, value, value});
        t.survey(u"INSERT INTO Satz71 (zSNR, U71UENR, U71WST, U71ZSTD) VALUES (?, '1', ?, ?)"_s, {school, value, value});
        // A line without weekly hours is never touched.
        t.survey(u"INSERT INTO Satz71 (zSNR, U71UENR, U71WST, U71ZSTD) VALUES (?, '2', Null, ?)"_s, {school, value});
    }

    // Every converted value of a school, as text.
    QString timeValues(const QString& school)
    {
        // Cells of a row are joined by '|', rows by ';', table after table in the order of the
        // read calls below. A fresh set with the value 2 gives
        // "2|2|<null>;2;2;2;2;2|2|<null>;2|2;<null>|2". A table without rows for the school leaves
        // no trace in the text.
        QStringList parts;
        const auto read = [&](platform::db::Database& db, const QString& statement) {
            auto rs = db.openRecordset(statement, {school});
            EXPECT_TRUE(rs.ok()) << statement.toStdString();
            if (!rs.ok())
                return;
            for (; !rs.value()->eof(); (void)rs.value()->moveNext()) {
                QStringList cells;
                for (int i = 0; i < rs.value()->fieldCount(); ++i) {
                    const QVariant v = rs.value()->value(i);
                    cells << (v.isNull() ? u"<null>"_s : QString::number(v.toDouble(), 'g', 7));
                }
                parts << cells.join(u'|');
            }
        };
        platform::db::Database& survey = *t.app.db.SurveyDb;
        read(survey, u"SELECT L61PS, L61EUNT, L61EUVD FROM Satz61 WHERE zSNR = ?"_s);
        read(survey, u"SELECT L65ES FROM Satz65 WHERE zSNR = ?"_s);
        read(survey, u"SELECT L66VSTD FROM Satz66 WHERE zSNR = ?"_s);
        read(survey, u"SELECT L67WSTD FROM Satz67 WHERE zSNR = ?"_s);
        read(survey, u"SELECT L68ESTD FROM Satz68 WHERE zSNR = ?"_s);
        read(*t.app.db.AdminDb, u"SELECT L61PS, L61ELID, L61EUVD FROM VorgabeLID WHERE zSNR = ?"_s);
        // The order is fixed by U71UENR so that line '1', with weekly hours, always comes before
        // line '2', without them; otherwise the compared text could change with the row order.
        read(survey, u"SELECT U71WST, U71ZSTD FROM Satz71 WHERE zSNR = ? ORDER BY U71UENR"_s);
        return parts.join(u';');
    }

    QString ini(const QString& key)
    {
        // Reads the file itself and not the options in memory, so a test sees what was really
        // written. The default "<missing>" keeps an absent key apart from a stored "0".
        return platform::ini::readPrivateProfile(t.app.paths.MainIniPath, u"KVQPC"_s, key, u"<missing>"_s);
    }

    QString model() { return t.surveyValue(u"SELECT B01MODEL FROM Satz01 WHERE zSNR = ?"_s, {kSchool}).toString(); }

    // The order of these members matters: they are constructed from top to bottom, and the windows
    // and the context are built from t.app and the menu, which must exist by then.
    testing_support::InstalledSchool t{kSchool};
    shell::MenuModel menu{shell::MainMenuTree()};
    testing_support::FakeShellWindows windows{t.app};
    shell_testing::FakeEvaluation evaluation;
    shell::ShellContext ctx{t.app, menu, windows, evaluation, {}};
};

// Each row names one conversion function, its input and the expected result. Dividing or
// multiplying by 45 is common to all; the kinds differ in rounding and in how they treat Null.
TEST(TimeValueTest, EachValueFollowsTheRulesOfItsKind)
{
    struct Case {
        std::optional<QVariant> (*convert)(const QVariant&);
        QVariant in;
        QVariant out;  // invalid: not convertible
    };
    // The same input shows the difference between the kinds: 1000 as a teacher value is 22.22,
    // while a teaching line of 100 gives 2.22 and keeps only 2. Null becomes 0 in just one case,
    // teacher values to minutes; in the other three it stays Null.
    const Case cases[] = {
        // Teacher values: two decimals, halves up, from a single-precision quotient.
        {surveys::lid::TeacherValueToHours, 1000.0, 22.22},
        {surveys::lid::TeacherValueToHours, 45.0, 1.0},
        {surveys::lid::TeacherValueToHours, 1.0, 0.02},  // 0.0222 cut
        {surveys::lid::TeacherValueToHours, 0.45, 0.01},  // 0.01 exactly, a half goes up
        {surveys::lid::TeacherValueToHours, QVariant(), QVariant()},
        {surveys::lid::TeacherValueToMinutes, 22.22, 999.9},
        {surveys::lid::TeacherValueToMinutes, QVariant(), 0.0},
        // Teaching lines: whole hours, the rest dropped.
        {surveys::lid::LessonValueToHours, 100.0, 2.0},
        {surveys::lid::LessonValueToHours, 90.0, 2.0},
        {surveys::lid::LessonValueToHours, 44.0, 0.0},
        {surveys::lid::LessonValueToHours, 44.5, 0.0},   // 44.5 becomes 44 (halves to even)
        {surveys::lid::LessonValueToHours, 45.5, 1.0},   // 45.5 becomes 46
        {surveys::lid::LessonValueToHours, QVariant(), QVariant()},
        {surveys::lid::LessonValueToMinutes, 2.0, 90.0},
        {surveys::lid::LessonValueToMinutes, QVariant(), QVariant()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.toString().toStdString());
        const std::optional<QVariant> got = c.convert(c.in);
        // Two kinds of "nothing" are kept apart: no value at all means the input could not be
        // converted, a Null inside the result means a Null was carried over. Every row of the
        // table must give a result, even the rows with Null.
        ASSERT_TRUE(got.has_value());
        if (c.out.isNull()) {
            EXPECT_TRUE(got->isNull());
        } else {
            ASSERT_FALSE(got->isNull());
            // The comparison allows only a few units in the last place of a double. A result of
            // 22.22 that was rounded as a float and then widened would not pass.
            EXPECT_DOUBLE_EQ(got->toDouble(), c.out.toDouble());
        }
    }
    // A value that is no number cannot be converted at all.
    EXPECT_FALSE(surveys::lid::TeacherValueToHours(u"abc"_s).has_value());
    EXPECT_FALSE(surveys::lid::LessonValueToMinutes(u"abc"_s).has_value());
}

// Converts to hours and back and follows each column. The second school has the same values and
// must come out unchanged both times, which shows that the conversion is limited to the current
// school.
TEST_F(MinuteModelTest, EveryTimeValueOfTheSchoolIsConverted)
{
    addTimeValues(kSchool, 1000.0);
    addTimeValues(kOther, 1000.0);
    const QString other = timeValues(kOther);

    // The function divides whatever it finds: B01MODEL is '45' already, and still 1000 becomes
    // 22.22. The check against converting data twice belongs to the switch, so a direct caller has
    // to know which model the values are in.
    const platform::Status converted = surveys::lid::ConvertMinutesToHours(t.app, u"gesamt"_s);
    ASSERT_TRUE(converted.ok()) << converted.error().description.toStdString();
    // Teacher values keep two decimals (a Null stays Null); teaching lines
    // lose their fraction; the line without weekly hours keeps its values.
    EXPECT_EQ(timeValues(kSchool), u"22.22|22.22|<null>;22.22;22.22;22.22;22.22;22.22|22.22|<null>;22|22;<null>|1000"_s);
    EXPECT_EQ(timeValues(kOther), other);

    ASSERT_TRUE(surveys::lid::ConvertHoursToMinutes(t.app, u"gesamt"_s).ok());
    // The way back does not restore the start. 22.22 times 45 is 999.9 and 22 times 45 is 990
    // instead of 1000, and the Null in L61EUVD has become 0.
    EXPECT_EQ(timeValues(kSchool), u"999.9|999.9|0;999.9;999.9;999.9;999.9;999.9|999.9|0;990|990;<null>|1000"_s);
    EXPECT_EQ(timeValues(kOther), other);
    EXPECT_TRUE(t.ui.messages.isEmpty());
}

TEST_F(MinuteModelTest, TheScopeChoosesTheTables)
{
    addTimeValues(kSchool, 90.0);
    const QString before = timeValues(kSchool);
    // Scopes are compared with their case.
    for (const QString& scope : {u"LID"_s, u"Gesamt"_s, u""_s})
        ASSERT_TRUE(surveys::lid::ConvertMinutesToHours(t.app, scope).ok());
    // An unknown or empty scope counts as success and touches nothing, so an ok status alone does
    // not tell that values were converted.
    EXPECT_EQ(timeValues(kSchool), before);

    ASSERT_TRUE(surveys::lid::ConvertMinutesToHours(t.app, u"uvd"_s).ok());
    // The scope "uvd" covers only the teaching lines in Satz71: 90 / 45 = 2. The scope "lid" then
    // takes the teacher tables and the default values and leaves the lines at 2, not dividing them
    // again.
    EXPECT_EQ(timeValues(kSchool), u"90|90|<null>;90;90;90;90;90|90|<null>;2|2;<null>|90"_s);
    ASSERT_TRUE(surveys::lid::ConvertMinutesToHours(t.app, u"lid"_s).ok());
    EXPECT_EQ(timeValues(kSchool), u"2|2|<null>;2;2;2;2;2|2|<null>;2|2;<null>|90"_s);
}

TEST_F(MinuteModelTest, AFailureInTheMiddleConvertsNothing)
{
    addTimeValues(kSchool, 1000.0);
    const QString before = timeValues(kSchool);
    // The fourth teacher table refuses: the first three and the default data
    // had been converted already.
    testing_support::FailWritesTo(t.app.paths.SurveyDbPath, u"Satz67"_s, u"UPDATE"_s);
    const platform::Status s = surveys::lid::ConvertMinutesToHours(t.app, u"gesamt"_s);
    EXPECT_FALSE(s.ok());
    // The text covers both files, so the default values in the administration file must have been
    // taken back too, though the refusal came from the survey file.
    EXPECT_EQ(timeValues(kSchool), before);
}

TEST_F(MinuteModelTest, AFailingTeachingLineUndoesTheTeacherValues)
{
    addTimeValues(kSchool, 1000.0);
    const QString before = timeValues(kSchool);
    // Only Satz71 refuses, so every teacher table could be written; with the scope "gesamt" both
    // groups still stand or fall together.
    testing_support::FailWritesTo(t.app.paths.SurveyDbPath, u"Satz71"_s, u"UPDATE"_s);
    EXPECT_FALSE(surveys::lid::ConvertHoursToMinutes(t.app, u"gesamt"_s).ok());
    EXPECT_EQ(timeValues(kSchool), before);
}

// Walks through a whole switch in both directions: question, backup, conversion, then model code,
// tick, options, school numbers and settings file, which must all agree at the end.
TEST_F(MinuteModelTest, TheSwitchBacksUpConvertsAndRecordsTheModel)
{
    addTimeValues(kSchool, 2.0);
    t.ui.queueAnswer(Answer::Yes);
    shell::SwitchMinuteModel(ctx);

    ASSERT_EQ(t.ui.messages.size(), 2);
    const platform::ui::Message& question = t.ui.messages.first();
    EXPECT_TRUE(question.text.startsWith(u"Durch die Auswahl des Minutenmodells werden alle Zeitwerte in der UVD "
                                         u"und in der LID mit 45 multipliziert.\r\n\r\n"));
    EXPECT_TRUE(question.text.endsWith(u"kann es zu Rundungsverlusten kommen.\r\n\r\nTrotzdem fortfahren?"));
    EXPECT_EQ(question.title, u"Achtung"_s);
    EXPECT_EQ(question.icon, platform::ui::Icon::Warning);
    EXPECT_EQ(question.buttons, platform::ui::Buttons::YesNo);
    EXPECT_EQ(question.defaultButton, 1);  // No

    // The name is made of the day, a running number and a fixed ending. The second switch further
    // down, on the same day, gets number 2 and so leaves this first copy in place.
    const QString backup = QDir(t.app.paths.DefaultDataDir + u"sicherungen"_s).filePath(u"20230502_1_AUTOSICHERUNG.MDB"_s);
    ASSERT_TRUE(QFileInfo::exists(backup));
    EXPECT_EQ(t.ui.lastMessage().text, u"Die Zeitwerte in UVD und LID wurden in das Minutenmodell umgerechnet.\r\n\r\n"
                                       u"Ihre Daten wurden vorher gesichert nach "
                                           + backup);
    EXPECT_EQ(t.ui.lastMessage().title, u"Hinweis"_s);

    // 2 times 45 is 90 in every converted column; the Null became 0, and the line without weekly
    // hours keeps its 2.
    EXPECT_EQ(timeValues(kSchool), u"90|90|0;90;90;90;90;90|90|0;90|90;<null>|2"_s);
    EXPECT_EQ(model(), u"01"_s);
    EXPECT_TRUE(menu.IsChecked(u"mnuOptUnterrichtInMin"_s));
    EXPECT_TRUE(t.app.options.MinuteModel);
    EXPECT_EQ(t.app.school.MinutesPerUnit, 1);
    EXPECT_EQ(t.app.school.UnitsPerLessonHour, 45);
    // Ticked is stored as "-1" and unticked as "0".
    EXPECT_EQ(ini(u"Minuten"_s), u"-1"_s);

    // The backup holds the school's values as they were before.
    const QString password = t.app.settings.DatabasePassword;
    auto copy = platform::db::Database::open(backup, {false, password.isEmpty() ? QString() : u"; pwd=" + password});
    ASSERT_TRUE(copy.ok()) << copy.error().description.toStdString();
    // Still 2 and not 90: the copy was taken before the first value was converted.
    EXPECT_EQ(copy.value()->scalar(u"SELECT L61PS FROM Satz61 WHERE zSNR = ?"_s, {kSchool}).value().toDouble(), 2.0);
    EXPECT_EQ(copy.value()->countRows(u"SELECT * FROM Satz61 WHERE zSNR = ?"_s, {kOther}).value(), 0);
    // The survey file can read PlausiTabelle through a link; the copy must not contain a table of
    // that name.
    EXPECT_FALSE(copy.value()->tableExists(u"PlausiTabelle"_s));
    copy.value()->close();

    // And back to hours: a second backup of the day.
    t.ui.queueAnswer(Answer::Yes);
    shell::SwitchMinuteModel(ctx);
    // The list still holds the two messages of the first switch, so index 2 is the second
    // question.
    EXPECT_TRUE(t.ui.messages.at(2).text.startsWith(u"Durch die Auswahl des Stundenmodells werden alle Zeitwerte"));
    EXPECT_TRUE(t.ui.lastMessage().text.startsWith(
        u"Die Zeitwerte in UVD und LID wurden in das Stundenmodell umgerechnet.\r\n\r\nIhre Daten wurden vorher "
        u"gesichert nach "));
    EXPECT_TRUE(t.ui.lastMessage().text.endsWith(u"20230502_2_AUTOSICHERUNG.MDB"));
    // 90 / 45 gives the old 2 again, but L61EUVD stays 0: the Null it held at the start is lost
    // after one trip through minutes.
    EXPECT_EQ(timeValues(kSchool), u"2|2|0;2;2;2;2;2|2|0;2|2;<null>|2"_s);
    EXPECT_EQ(model(), u"45"_s);
    EXPECT_FALSE(menu.IsChecked(u"mnuOptUnterrichtInMin"_s));
    EXPECT_EQ(t.app.school.MinutesPerUnit, 45);
    EXPECT_EQ(t.app.school.UnitsPerLessonHour, 1);
    EXPECT_EQ(ini(u"Minuten"_s), u"0"_s);
}

TEST_F(MinuteModelTest, TheFilesReadingEachOtherThroughLinksDoNotLockEachOther)
{
    addTimeValues(kSchool, 2.0);
    // Each file has read a table of the other through its links, so each
    // connection holds the other file as well.
    ASSERT_TRUE(t.app.db.SurveyDb->countRows(u"SELECT * FROM PlausiTabelle"_s).ok());
    ASSERT_TRUE(t.app.db.AdminDb->countRows(u"SELECT * FROM Satz01"_s).ok());

    t.ui.queueAnswer(Answer::Yes);
    // The switch has to write both files although each connection has the other one open. A lock
    // between them would show up as unchanged values and a different last message.
    shell::SwitchMinuteModel(ctx);
    EXPECT_EQ(timeValues(kSchool), u"90|90|0;90;90;90;90;90|90|0;90|90;<null>|2"_s);
    EXPECT_EQ(model(), u"01"_s);
    EXPECT_TRUE(t.ui.lastMessage().text.startsWith(
        u"Die Zeitwerte in UVD und LID wurden in das Minutenmodell umgerechnet."_s));

    // The conversion alone, as the imports call it, the same.
    ASSERT_TRUE(t.app.db.SurveyDb->countRows(u"SELECT * FROM PlausiTabelle"_s).ok());
    ASSERT_TRUE(t.app.db.AdminDb->countRows(u"SELECT * FROM Satz01"_s).ok());
    const platform::Status s = surveys::lid::ConvertMinutesToHours(t.app, u"gesamt"_s);
    ASSERT_TRUE(s.ok()) << s.error().description.toStdString();
    EXPECT_EQ(timeValues(kSchool), u"2|2|0;2;2;2;2;2|2|0;2|2;<null>|2"_s);
}

// The tick, not the stored model, decides the direction: it is set here while B01MODEL says '45',
// so the question is about going to hours. After No the tick stays on, and the command still
// writes it to the settings file as "-1".
TEST_F(MinuteModelTest, DecliningChangesNothingButTheSetting)
{
    addTimeValues(kSchool, 2.0);
    const QString before = timeValues(kSchool);
    menu.SetChecked(u"mnuOptUnterrichtInMin"_s, true);
    t.app.options.MinuteModel = true;
    t.ui.queueAnswer(Answer::No);
    shell::MinuteModelCommand(ctx);
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_TRUE(t.ui.lastMessage().text.startsWith(u"Durch die Auswahl des Stundenmodells"));
    EXPECT_EQ(timeValues(kSchool), before);
    EXPECT_EQ(model(), u"45"_s);
    EXPECT_TRUE(menu.IsChecked(u"mnuOptUnterrichtInMin"_s));
    EXPECT_TRUE(t.app.options.MinuteModel);
    EXPECT_EQ(ini(u"Minuten"_s), u"-1"_s);
    // No backup is made before the question has been answered with Yes, so not even the folder
    // exists.
    EXPECT_FALSE(QDir(t.app.paths.DefaultDataDir + u"sicherungen"_s).exists());
}

// The tick reaches the settings once: a settings file that cannot be
// written is shown once, not once by the switch and again by the command.
TEST_F(MinuteModelTest, AnUnwritableSettingsFileIsShownOnce)
{
    t.app.paths.MainIniPath = t.path(u"fehlt/nicht/da/KVQPC32.INI"_s);
    // A plain file takes the place of the first folder in the path. The folders below it cannot be
    // created then, so writing the settings fails even for code that makes missing folders first.
    QFile::remove(t.path(u"fehlt"_s));
    t.writeFile(u"fehlt"_s, "a file, no folder");
    t.ui.queueAnswer(Answer::No);
    shell::MinuteModelCommand(ctx);
    int shown = 0;
    // The question is in the same list, so the messages are counted by their beginning instead of
    // by the length of the list.
    for (const platform::ui::Message& m : t.ui.messages)
        shown += m.text.startsWith(u"Fehler beim Schreiben in die Datei " + t.app.paths.MainIniPath) ? 1 : 0;
    EXPECT_EQ(shown, 1);
}

TEST_F(MinuteModelTest, AFailedConversionIsReportedAndChangesNothing)
{
    addTimeValues(kSchool, 2.0);
    const QString before = timeValues(kSchool);
    // This time the administration file refuses. The survey file must be taken back along with it,
    // and model code, tick, option and school numbers must stay with the hours.
    testing_support::FailWritesTo(t.app.paths.AdminDbPath, u"VorgabeLID"_s, u"UPDATE"_s);
    t.ui.queueAnswer(Answer::Yes);
    shell::MinuteModelCommand(ctx);

    EXPECT_EQ(timeValues(kSchool), before);
    EXPECT_EQ(model(), u"45"_s);
    EXPECT_FALSE(menu.IsChecked(u"mnuOptUnterrichtInMin"_s));
    EXPECT_FALSE(t.app.options.MinuteModel);
    EXPECT_EQ(t.app.school.MinutesPerUnit, 45);
    // The command writes the tick after a failure too; it is the unchanged state, "0".
    EXPECT_EQ(ini(u"Minuten"_s), u"0"_s);
    ASSERT_EQ(t.ui.messages.size(), 2);
    EXPECT_TRUE(t.ui.lastMessage().text.startsWith(
        u"Die Zeitwerte konnten nicht umgerechnet werden, es wurde nichts geändert.\r\n"));
    EXPECT_EQ(t.ui.lastMessage().title, u"Fehler"_s);
    for (const platform::ui::Message& m : t.ui.messages)
        EXPECT_FALSE(m.text.contains(u"wurden in das Minutenmodell umgerechnet"));
}

TEST_F(MinuteModelTest, AFailingCommitOfEitherFileChangesNeitherAndTheNextSwitchConvertsOnce)
{
    addTimeValues(kSchool, 1.0);
    const QString before = timeValues(kSchool);
    using platform::db::faults::Operation;
    // Once, as a disk that is full for a moment: the survey file or the
    // administration file cannot take the committed pages, or the
    // super-journal that makes the two commits one cannot go.
    for (const char* where : {"/KVQPC.MDB", "/KVQVW.MDB", "-mj"}) {
        // Each round starts from the same unchanged data, because the round before has to leave
        // both files as they were.
        SCOPED_TRACE(where);
        const QString part = QString::fromUtf8(where);
        bool failed = false;
        platform::db::faults::setHook([&](Operation operation, const QString& path) {
            // A super-journal has a changing part after "-mj", so it is found by a piece of its
            // name. The databases are matched by the end of the path, which leaves out their own
            // journals, whose names go on after ".MDB".
            const bool here = part.startsWith(u'-') ? path.contains(part) : path.endsWith(part);
            // SQLite completes a commit over several files by deleting the super-journal. If that
            // deletion fails, the transaction is not complete, and both files must return to the
            // old values.
            const Operation failing = part.startsWith(u'-') ? Operation::Delete : Operation::Write;
            // The commit of both files is under way while its super-journal
            // exists.
            const bool committing = !QDir(QFileInfo(path).absolutePath()).entryList({u"*-mj*"_s}).isEmpty();
            // The flag lets the failure happen once per round; later writes, such as those that
            // restore the old pages, go through.
            if (failed || operation != failing || !here || !committing)
                return SQLITE_OK;
            failed = true;
            return SQLITE_FULL;
        });
        t.ui.messages.clear();
        t.ui.queueAnswer(Answer::Yes);
        shell::SwitchMinuteModel(ctx);
        // The hook refers to variables of this round, so it must be gone before the round ends.
        // The checks below also read the databases without it.
        platform::db::faults::setHook({});
        // Without this check the round could pass although the failure was never triggered.
        EXPECT_TRUE(failed);
        EXPECT_EQ(timeValues(kSchool), before);
        EXPECT_EQ(model(), u"45"_s);
        EXPECT_FALSE(menu.IsChecked(u"mnuOptUnterrichtInMin"_s));
        EXPECT_EQ(t.app.school.MinutesPerUnit, 45);
        EXPECT_TRUE(t.ui.lastMessage().text.startsWith(
            u"Die Zeitwerte konnten nicht umgerechnet werden, es wurde nichts geändert.\r\n"_s))
            << t.ui.lastMessage().text.toStdString();
    }
    // The default teacher values are converted once: 1 becomes 45, not 2025.
    t.ui.queueAnswer(Answer::Yes);
    shell::SwitchMinuteModel(ctx);
    EXPECT_EQ(timeValues(kSchool), u"45|45|0;45;45;45;45;45|45|0;45|45;<null>|1"_s);
    EXPECT_EQ(model(), u"01"_s);
}

// The stored model is compared with the chosen one before anything is converted. 45 stays 45 and
// does not become 2025, while tick, option, school numbers and settings file catch up with the
// data.
TEST_F(MinuteModelTest, DataInTheChosenModelAreNotConvertedAgain)
{
    // The file holds the minute model already (another program switched it)
    // while the tick still shows hours.
    addTimeValues(kSchool, 45.0);
    t.survey(u"UPDATE Satz01 SET B01MODEL = '01' WHERE zSNR = ?"_s, {kSchool});
    const QString before = timeValues(kSchool);
    t.ui.queueAnswer(Answer::Yes);
    shell::MinuteModelCommand(ctx);
    EXPECT_EQ(timeValues(kSchool), before);
    EXPECT_EQ(model(), u"01"_s);
    EXPECT_TRUE(menu.IsChecked(u"mnuOptUnterrichtInMin"_s));
    EXPECT_TRUE(t.app.options.MinuteModel);
    EXPECT_EQ(t.app.school.MinutesPerUnit, 1);
    EXPECT_EQ(ini(u"Minuten"_s), u"-1"_s);
    EXPECT_EQ(t.ui.lastMessage().text, u"Die Zeitwerte in UVD und LID sind bereits im Minutenmodell gespeichert.\r\n"
                                       u"Es wurde nichts umgerechnet."_s);
}

TEST_F(MinuteModelTest, ABackupOnAFullDiskStopsTheSwitch)
{
    addTimeValues(kSchool, 2.0);
    const QString before = timeValues(kSchool);
    // Only paths below the backup folder fail, so the databases themselves stay writable and
    // unchanged values can only mean that the switch stopped by itself.
    platform::db::faults::setHook([](platform::db::faults::Operation operation, const QString& path) {
        return operation == platform::db::faults::Operation::Write && path.contains(u"/sicherungen/") ? SQLITE_FULL
                                                                                                      : SQLITE_OK;
    });
    t.ui.queueAnswer(Answer::Yes);
    shell::SwitchMinuteModel(ctx);
    platform::db::faults::setHook({});
    EXPECT_EQ(timeValues(kSchool), before);
    EXPECT_EQ(model(), u"45"_s);
    EXPECT_FALSE(menu.IsChecked(u"mnuOptUnterrichtInMin"_s));
    // The question and the error, nothing else: neither a conversion nor a success message follows
    // a failed backup.
    ASSERT_EQ(t.ui.messages.size(), 2);
    EXPECT_TRUE(t.ui.lastMessage().text.startsWith(u"Fehler beim Sichern der Datenbank: "_s));
    EXPECT_TRUE(t.ui.lastMessage().text.endsWith(u"Nicht genügend Speicherplatz auf dem Datenträger."_s));
    for (const platform::ui::Message& m : t.ui.messages)
        EXPECT_FALSE(m.text.contains(u"vorher gesichert"));
    // An incomplete copy must not stay behind, as it could be mistaken for a usable backup.
    EXPECT_TRUE(QDir(t.app.paths.DefaultDataDir + u"sicherungen"_s).entryList(QDir::Files).isEmpty());
}

TEST_F(MinuteModelTest, WithoutABackupNothingIsConverted)
{
    addTimeValues(kSchool, 2.0);
    const QString before = timeValues(kSchool);
    // A file where the backup folder belongs.
    ASSERT_FALSE(t.writeFile(u"blocked/sicherungen"_s, "no folder").isEmpty());
    // The path ends in a slash because the name of the backup folder is appended to it directly.
    t.app.paths.DefaultDataDir = t.path(u"blocked/"_s);
    t.ui.queueAnswer(Answer::Yes);
    shell::SwitchMinuteModel(ctx);
    EXPECT_EQ(timeValues(kSchool), before);
    EXPECT_EQ(model(), u"45"_s);
    EXPECT_FALSE(menu.IsChecked(u"mnuOptUnterrichtInMin"_s));
    ASSERT_EQ(t.ui.messages.size(), 2);
    EXPECT_TRUE(t.ui.lastMessage().text.startsWith(u"Verzeichnis '"));
}

}  // namespace

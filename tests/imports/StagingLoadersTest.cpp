/*
 * Runs the pupil and address imports against an installed school and compares the outcome, the
 * messages shown and the rows in both databases with fixed expectations. A test writes a file,
 * queues it as the user's choice, calls the import and then reads the staging tables SIM, ADRESSEN
 * and Protokoll in AdminDb or the tables Satz20, Satz02 and Satz88 in SurveyDb. The choice has to
 * be queued before the call, and LogPupilImport follows a load that succeeded, because the
 * software it logs comes from the staged pupils. Messages pile up in t.ui.messages, so a test that
 * counts them after several imports clears the list in between. The pupil tests share a fixture
 * that pins the clock; the address and volume tests build their own school.
 */
#include "imports/StagingLoaders.h"

#include "ImportTestFiles.h"
#include "ImportTestValues.h"

#include "imports/ImportContext.h"
#include "core/reading/LineReading.h"
#include "platform/ui/MessageService.h"

#include "core/App.h"
#include "platform/base/Text.h"
#include "platform/db/Database.h"
#include "support/InstalledSchool.h"

#include <QDir>
#include <QFile>

#include "support/DatabaseFaults.h"

#include <gtest/gtest.h>

using testing_support::InstalledSchool;
using imports_testing::L;
using imports_testing::V;

namespace {

// Sample files are asked for by a plain ASCII name. The bytes come back undecoded, so a test can
// write them to disk and later compare the file byte for byte.
QByteArray sample(const char* name)
{
    return imports_testing::SampleImportFile(QLatin1String(name));
}

// Reads one column of a result. Statements that need several columns join them with '|' into one
// text, so a row is compared as a single string. A failing statement is reported with its text but
// doesn't end the test: the caller gets an empty list and its own comparison runs as well.
QVariantList columnValues(platform::db::Database& db, const QString& statement, const QVariantList& params = {})
{
    auto r = db.firstColumn(statement, params);
    EXPECT_TRUE(r.ok()) << statement.toStdString();
    return r.ok() ? r.value() : QVariantList();
}

// Gives the import log of one school as texts of five parts: form, software, version, date and
// time. Empty columns add nothing between their bars, so a row with only form and software reads
// "SCD011|Alt|||". The order by form lets callers compare whole lists.
QStringList logRows(InstalledSchool& t, const QString& school)
{
    QStringList out;
    for (const QVariant& v : columnValues(*t.app.db.SurveyDb,
                                    QStringLiteral("SELECT I20BELEG & '|' & I20SVS & '|' & I20SVSVR & '|' & I20IDAT & '|' "
                                                   "& I20IUHR FROM Satz20 WHERE zSNR = ? ORDER BY I20BELEG"),
                                    {school}))
        out.append(v.toString());
    return out;
}

// A new object is built for each test, so staged pupils, log rows and messages of one test don't
// reach the next.
class PupilImportTest : public ::testing::Test {
protected:
    // A fatal failure in here keeps the test body from running.
    void SetUp() override
    {
        // Pins the clock, as the log stores the moment of the import: 2 May 2023, 9:07 becomes
        // "020523" and "0907" in the expected rows.
        t.app.now = [] { return QDateTime(QDate(2023, 5, 2), QTime(9, 7)); };
        // The loader writes a section for the chosen file into this schema file, so the path has
        // to point into the installed school before the first import.
        t.app.paths.SchemaIniPath = t.path(QStringLiteral("KVQPC32/schema.ini"));
        file = t.writeFile(QStringLiteral("export/SIM.TXT"), sample("SIM.TXT"));
        // Without this check a missing sample would show up later as a load that goes wrong for no
        // visible reason.
        ASSERT_FALSE(sample("SIM.TXT").isEmpty());
    }
    // Owns the application object, its databases, the folders and the scripted user interface that
    // the tests reach through t.
    InstalledSchool t;
    QString file;
};

// Follows the sample from the file choice into SIM. The apostrophes in "O'Schul" and "Sankt
// Peter's Heide" matter: a quote pasted unescaped into an SQL literal would end it early, so both
// names have to arrive unchanged.
TEST_F(PupilImportTest, LoadsTheSampleFileWithItsTextsAsTheyCame)
{
    t.ui.queueFile(file);
    ASSERT_EQ(imports::ImportPupilFile(t.app, true), imports::LoadOutcome::Loaded);
    EXPECT_FALSE(t.app.UserCancelled);
    EXPECT_EQ(imports::ImportContextOf(t.app).ImportTableKind, 0);
    // Both sides are made canonical, so a trailing slash or a link in the temporary path makes no
    // difference. The export folder exists because SetUp wrote the sample there; a folder that
    // doesn't exist would give an empty path and fail the comparison.
    EXPECT_EQ(QDir(t.app.import.ImportFolder).canonicalPath(), QDir(t.path(QStringLiteral("export"))).canonicalPath());

    auto rows = columnValues(*t.app.db.AdminDb,
                       QStringLiteral("SELECT SatzNr & '|' & LfdNr & '|' & Status & '|' & Klasse & '|' & VOKlasse & "
                                      "'|' & Gliederung & '|' & Wohnort & '|' & Produktname FROM SIM ORDER BY SatzNr"));
    // SatzNr numbers the rows in the order of the file, so sorting by it gives back the file's
    // order. The third pupil has Status 8, the first two Status 2.
    EXPECT_EQ(rows, (QVariantList{
                        QStringLiteral("1|1|2|5a|4a|***|Sankt Peter's Heide (Beispieldaten)|O'Schul (Beispiel)"),
                        QStringLiteral("2|2|2|5a|4b|***|Kleve (Beispieldaten)|O'Schul (Beispiel)"),
                        QStringLiteral("3|3|8|10b|9b|***|Neuss|O'Schul (Beispiel)"),
                    }));
    // An empty field arrives as Null.
    EXPECT_EQ(t.adminCount(QStringLiteral("SELECT * FROM SIM WHERE Religion IS NULL")), 1);

    // Nothing was written beside the chosen file.
    EXPECT_EQ(QDir(t.path(QStringLiteral("export"))).entryList(QDir::Files), L({"SIM.TXT"}));
    // The import reads the user's file and must leave its bytes as they are.
    EXPECT_EQ(t.readFile(file), sample("SIM.TXT"));
}

// Checks which forms get a log row. Import source 0 logs every form the kind of school has; 2, 4
// and 5 log one form each, and 3 logs none.
TEST_F(PupilImportTest, LogsTheSendingSoftwareForTheFormsOfTheImportSourceAndSchoolKind)
{
    // One login with the import source to use and the forms that must then be in the log.
    struct Case {
        const char* school;
        const char* formNumber;  // as the school directory gives it
        bool adultEducation;
        // Goes into ImportSource, which selects the forms that LogPupilImport writes.
        int source;
        // Listed in alphabetical order, because logRows sorts by form and the lists are compared
        // element by element.
        std::vector<const char*> forms;
    };
    // The first three rows keep source 0 and change the school: form number 02 drops SCD012, adult
    // education drops SCD011. The other rows keep school 100002 and change the source.
    const Case cases[] = {
        {"100002", "20", false, 0, {"KLD", "SCD011", "SCD012"}},
        {"100001", "02", false, 0, {"KLD", "SCD011"}},  // primary school: no leavers row
        {"100006", "25", true, 0, {"KLD", "SCD012"}},   // adult-education college: SCD011 untouched
        {"100002", "20", false, 2, {"KLD"}},
        {"100002", "20", false, 4, {"SCD012"}},
        {"100002", "20", false, 5, {"SCD011"}},
        {"100002", "20", false, 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.school) + " source " + std::to_string(c.source));
        const QString school = QLatin1String(c.school);
        t.logIn(school);
        // Set after logIn, so that the values of the case are the ones in force whatever the login
        // put there.
        t.app.school.SchoolFormNumber = QString::fromLatin1(c.formNumber);
        t.app.school.IsAdultEducationCollege = c.adultEducation;
        t.app.now = [] { return QDateTime(QDate(2023, 5, 2), QTime(9, 7)); };
        // School 100002 comes up five times. Rows left by an earlier pass would be counted again,
        // and the case with source 3 expects an empty log.
        t.survey(QStringLiteral("DELETE FROM Satz20"));
        imports::ImportContextOf(t.app).ImportSource = c.source;
        t.ui.queueFile(file);
        // Loaded anew in each pass, so the logging finds staged pupils that belong to this case.
        ASSERT_EQ(imports::ImportPupilFile(t.app, false), imports::LoadOutcome::Loaded);
        ASSERT_TRUE(imports::LogPupilImport(t.app).ok());
        QStringList expected;
        // Every form of one import carries the same software, version, date and time; only the
        // first part differs.
        for (const char* form : c.forms)
            expected.append(QString::fromUtf8(form) + QStringLiteral("|O'Schul (Beispiel)|4.2|020523|0907"));
        EXPECT_EQ(logRows(t, school), expected);
    }

    // The adult-education college keeps a row it had for the school data.
    t.logIn(QStringLiteral("100006"));
    t.app.school.IsAdultEducationCollege = true;
    // Version, date and time are left out on purpose: if the import wrote to this row, they would
    // be filled and "Alt" replaced.
    t.survey(QStringLiteral("INSERT INTO Satz20 (zSNR, I20BELEG, I20SVS) VALUES ('100006', 'SCD011', 'Alt')"));
    imports::ImportContextOf(t.app).ImportSource = 0;
    t.ui.queueFile(file);
    ASSERT_EQ(imports::ImportPupilFile(t.app, false), imports::LoadOutcome::Loaded);
    ASSERT_TRUE(imports::LogPupilImport(t.app).ok());
    // Checked with contains, because the same import adds rows for other forms.
    EXPECT_TRUE(logRows(t, QStringLiteral("100006")).contains(QStringLiteral("SCD011|Alt|||")));
}

// Looks at where the software name in the log comes from when the file has no such column, several
// names or a blank one. Source 2 keeps the log to the single form KLD, and the exact lists show
// that each logging replaces the KLD row of the one before.
TEST_F(PupilImportTest, UnknownSoftwareAnyFileNameAndTheFirstOfSeveralPrograms)
{
    t.logIn(QStringLiteral("100002"));
    imports::ImportContextOf(t.app).ImportSource = 2;
    // The extension is .csv and the columns for product name and version are missing. The file is
    // still taken, and the log gets the substitute name with an empty version.
    const QString csv = t.writeFile(QStringLiteral("export/Schueler.csv"), "Status;Klasse\r\n2;5a\r\n");
    t.ui.queueFile(csv);
    ASSERT_EQ(imports::ImportPupilFile(t.app, false), imports::LoadOutcome::Loaded);
    ASSERT_TRUE(imports::LogPupilImport(t.app).ok());
    EXPECT_EQ(columnValues(*t.app.db.AdminDb, QStringLiteral("SELECT Klasse FROM SIM")), V({"5a"}));
    EXPECT_EQ(logRows(t, QStringLiteral("100002")), L({"KLD|Unbekannte Software||020523|0907"}));

    // Two programs: the first name and the first version of each distinct
    // list; a row without a name counts for neither.
    const QString two = t.writeFile(QStringLiteral("export/zwei.txt"),
                                    "Status;Produktname;Produktversion\r\n2;Zeta;9\r\n2;Alpha;3\r\n2;;1\r\n");
    // First means first by value and not by place in the file: Zeta stands before Alpha, yet Alpha
    // is logged. The versions considered are 9 and 3, giving 3; the 1 is smaller but its row has
    // no name.
    t.ui.queueFile(two);
    ASSERT_EQ(imports::ImportPupilFile(t.app, false), imports::LoadOutcome::Loaded);
    ASSERT_TRUE(imports::LogPupilImport(t.app).ok());
    EXPECT_EQ(logRows(t, QStringLiteral("100002")), L({"KLD|Alpha|3|020523|0907"}));

    // Three quoted blanks are a name of nothing but spaces, and they have to count as no name.
    const QString blank = t.writeFile(QStringLiteral("export/blank.txt"), "Status;Produktname\r\n2;\"   \"\r\n");
    t.ui.queueFile(blank);
    ASSERT_EQ(imports::ImportPupilFile(t.app, false), imports::LoadOutcome::Loaded);
    ASSERT_TRUE(imports::LogPupilImport(t.app).ok());
    EXPECT_EQ(logRows(t, QStringLiteral("100002")), L({"KLD|Unbekannte Software||020523|0907"}));
}

// Compares the ways an import can end without pupils to go on with, starting from three staged
// pupils and a written log. A cancelled choice and a file of another kind leave SIM alone, while a
// load that breaks off on a missing column leaves it empty.
TEST_F(PupilImportTest, CancelWrongHeaderAndFailedLoadBuildNothing)
{
    t.logIn(QStringLiteral("100002"));
    imports::ImportContextOf(t.app).ImportSource = 0;
    t.ui.queueFile(file);
    ASSERT_EQ(imports::ImportPupilFile(t.app, false), imports::LoadOutcome::Loaded);
    ASSERT_TRUE(imports::LogPupilImport(t.app).ok());
    // Taken before the failing imports; the last check compares against it to show that none of
    // them touched the log.
    const QStringList logBefore = logRows(t, QStringLiteral("100002"));

    t.ui.queueCancel();
    EXPECT_EQ(imports::ImportPupilFile(t.app, false), imports::LoadOutcome::Cancelled);
    // The flag tells callers to stop, and it isn't kept for a real cancel alone: the failed load
    // further down sets it too.
    EXPECT_TRUE(t.app.UserCancelled);
    EXPECT_EQ(t.adminCount(QStringLiteral("SELECT * FROM SIM")), 3);

    // The header has no "Status", neither as a column nor inside another name, so the file isn't
    // recognised as a pupil file and ends as NotLoaded before anything is staged.
    t.ui.queueFile(t.writeFile(QStringLiteral("export/other.txt"), "LfdNr;Klasse\r\n1;5a\r\n"));
    EXPECT_EQ(imports::ImportPupilFile(t.app, false), imports::LoadOutcome::NotLoaded);
    EXPECT_EQ(t.adminCount(QStringLiteral("SELECT * FROM SIM")), 3);

    // "Klasse" is listed because "VOKlasse" holds it, but the file has no
    // such column: the load fails, is shown with the file, and leaves SIM
    // empty and the log as it was.
    const int shown = t.ui.messages.size();
    const QString broken = t.writeFile(QStringLiteral("export/kaputt.txt"), "Status;VOKlasse\r\n2;4a\r\n");
    t.ui.queueFile(broken);
    EXPECT_EQ(imports::ImportPupilFile(t.app, false), imports::LoadOutcome::Failed);
    EXPECT_TRUE(t.app.UserCancelled);
    // A fatal check, as the next line reads the last message, which would otherwise be an older
    // one.
    ASSERT_EQ(t.ui.messages.size(), shown + 1);
    // The message shows the path in the form of the platform, so the expected path is converted
    // before the search.
    EXPECT_TRUE(t.ui.lastMessage().text.contains(QDir::toNativeSeparators(broken)));
    EXPECT_EQ(t.adminCount(QStringLiteral("SELECT * FROM SIM")), 0);
    EXPECT_EQ(logRows(t, QStringLiteral("100002")), logBefore);
}

// A pupil file of which no line would be taken, its header alone or every
// line refused, empties nothing: the pupils staged before stay, nothing is
// built on them (UserCancelled), and the notice says why. One line taken
// among refused ones replaces them.
TEST_F(PupilImportTest, AFileOfWhichNothingIsTakenKeepsTheStagedPupils)
{
    // The import source isn't what this test is about; 0 is set so that each load starts from the
    // same known value.
    t.logIn(QStringLiteral("100002"));
    imports::ImportContextOf(t.app).ImportSource = 0;
    // Five columns, which is the count that the refusal "3 statt 5" refers to.
    const QByteArray head = "LfdNr;Status;Klasse;AktJahrgang;GebDat\r\n";
    const QString refusedTwo = QStringLiteral("\r\n\r\nAbgelehnte Zeilen (nicht übernommen):\r\n"
                                              "Zeile 2, Feld Status: „X“ ist keine Zahl.\r\n"
                                              "Zeile 3: zu wenige Felder (3 statt 5).");
    // The three cases share one shape of notice: the counts, then either the pupils and classes
    // taken or the sentence that nothing was read, then the refused lines if there are any.
    const struct {
        const char* name;
        // Appended to head; an empty value leaves a file with just the header.
        QByteArray lines;
        imports::LoadOutcome outcome;
        QVariantList staged;  // LfdNr of the staged pupils after
        QString notice;       // "%1" the file
    } cases[] = {
        {"the header alone", "", imports::LoadOutcome::NotLoaded, V({"1", "2", "3"}),
         QStringLiteral("Aus der Datei '%1' wurden 0 Zeilen gelesen: 0 übernommen, 0 abgelehnt.\r\n"
                        "Es wurde nichts eingelesen.")},
        {"every line refused", "1;X;5a;05;12.03.2012\r\n2;2;5a\r\n", imports::LoadOutcome::NotLoaded, V({"1", "2", "3"}),
         QStringLiteral("Aus der Datei '%1' wurden 2 Zeilen gelesen: 0 übernommen, 2 abgelehnt.\r\n"
                        "Es wurde nichts eingelesen.")
             + refusedTwo},
        {"one line taken among refused ones", "1;X;5a;05;12.03.2012\r\n2;2;5a\r\n7;2;6c;06;01.02.2011\r\n",
         imports::LoadOutcome::Loaded, V({"7"}),
         QStringLiteral("Aus der Datei '%1' wurden 3 Zeilen gelesen: 1 übernommen, 2 abgelehnt.\r\n"
                        "Davon 1 Schüler des laufenden Schuljahres in 1 Klasse.")
             + refusedTwo},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The sample is staged again before each case, so each starts from pupils 1, 2 and 3 and a
        // list that stayed the same can be told from one that was replaced.
        t.ui.queueFile(file);
        ASSERT_EQ(imports::ImportPupilFile(t.app, false), imports::LoadOutcome::Loaded);
        ASSERT_EQ(columnValues(*t.app.db.AdminDb, QStringLiteral("SELECT LfdNr FROM SIM ORDER BY SatzNr")),
                  V({"1", "2", "3"}));
        // Drops the notice of the sample load, so that the count of 1 below refers to the import
        // under test.
        t.ui.messages.clear();

        const QString path = t.writeFile(QStringLiteral("export/wenig.txt"), head + c.lines);
        t.ui.queueFile(path);
        EXPECT_EQ(imports::ImportPupilFile(t.app, false), c.outcome);

        // Holds in both directions. The second case leaves the flag set and the third expects it
        // cleared, so a load that succeeds has to reset it.
        EXPECT_EQ(t.app.UserCancelled, c.outcome != imports::LoadOutcome::Loaded);
        EXPECT_EQ(columnValues(*t.app.db.AdminDb, QStringLiteral("SELECT LfdNr FROM SIM ORDER BY SatzNr")), c.staged);
        ASSERT_EQ(t.ui.messages.size(), 1);
        // The placeholder is filled here because the path is known only after the file has been
        // written.
        EXPECT_EQ(t.ui.lastMessage().text, c.notice.arg(QDir::toNativeSeparators(path)));
        EXPECT_EQ(t.ui.lastMessage().title, QStringLiteral("Datenimport"));
    }
}

// The text reader follows the file's section of the schema file: a section
// that cannot be written could leave another file's settings in force, so
// the load ends after the one message of the failed write and the staged
// rows stay as they were.
TEST_F(PupilImportTest, ASchemaSectionThatCannotBeWrittenEndsTheLoad)
{
    // The first load goes through with a schema file that can be written. It puts the three rows
    // in place that the blocked load must not touch.
    t.logIn(QStringLiteral("100002"));
    imports::ImportContextOf(t.app).ImportSource = 0;
    t.ui.queueFile(file);
    ASSERT_EQ(imports::ImportPupilFile(t.app, false), imports::LoadOutcome::Loaded);
    ASSERT_EQ(t.adminCount(QStringLiteral("SELECT * FROM SIM")), 3);
    t.ui.messages.clear();
    // A folder where the schema file should be: no write to it succeeds.
    t.app.paths.SchemaIniPath = t.path(QStringLiteral("KVQPC32/blocked.ini"));
    ASSERT_TRUE(QDir().mkpath(t.app.paths.SchemaIniPath));

    // Class 9z occurs nowhere in the sample. The file itself is in order, so the blocked schema
    // file is the one thing that can stop it.
    t.ui.queueFile(t.writeFile(QStringLiteral("export/neu.txt"), "Status;Klasse\r\n2;9z\r\n"));
    // The outcome is Failed as for a missing column, but here the staged rows stay. Callers can't
    // tell from Failed alone whether SIM was emptied.
    EXPECT_EQ(imports::ImportPupilFile(t.app, false), imports::LoadOutcome::Failed);

    EXPECT_TRUE(t.app.UserCancelled);
    ASSERT_EQ(t.ui.messages.size(), 1);
    // Just the start of the text is compared, up to the path of the schema file; what follows it
    // is left open.
    EXPECT_TRUE(t.ui.messages.first().text.startsWith(u"Fehler beim Schreiben in die Datei " + t.app.paths.SchemaIniPath))
        << t.ui.messages.first().text.toStdString();
    EXPECT_EQ(t.adminCount(QStringLiteral("SELECT * FROM SIM")), 3);
}

// A line with more fields than the header isn't cut to fit: it is left out of SIM as a whole and
// kept for the user in Protokoll.
TEST_F(PupilImportTest, LongLinesGoToTheProtocolAndANameFoundOnlyInsideAnotherFailsTheLoad)
{
    t.ui.queueFile(t.writeFile(QStringLiteral("export/lang.txt"), "Status;Klasse\r\n2;5a\r\n2;5b;zuviel\r\n"));
    ASSERT_EQ(imports::ImportPupilFile(t.app, false), imports::LoadOutcome::Loaded);
    EXPECT_EQ(t.adminCount(QStringLiteral("SELECT * FROM SIM")), 1);
    // The line is stored as it stood in the file, separators included, so it can be found there
    // again.
    EXPECT_EQ(columnValues(*t.app.db.AdminDb, QStringLiteral("SELECT satz FROM Protokoll")), V({"2;5b;zuviel"}));

    // The search for "Status" in the header ignores letter case and accepts part of a name. This
    // file therefore passes as a pupil file and ends as Failed, where a header without the word
    // would give NotLoaded.
    t.ui.queueFile(t.writeFile(QStringLiteral("export/leer.txt"), "Sonstiges;STATUSX\r\n1;2\r\n"));
    // "Status" is found inside "STATUSX", so the column is listed and missing.
    EXPECT_EQ(imports::ImportPupilFile(t.app, false), imports::LoadOutcome::Failed);
}

// The refused lines of a pupil file join the log: the lines the last
// department reading refused stay there. A log that cannot be written
// loses no pupil and is told once, at the end of the closing notice.
TEST_F(PupilImportTest, RefusedLinesJoinTheLogAndALogThatCannotBeWrittenIsTold)
{
    // Starts from an empty log, since the comparison below lists each of its rows.
    t.admin(QStringLiteral("DELETE FROM Protokoll"));
    // Stands for a row of another import. A pupil import that cleared Protokoll before writing
    // would lose it.
    t.admin(QStringLiteral("INSERT INTO Protokoll (satz, Grund) VALUES ('61100002ALT', 'Abteilungsdaten')"));
    const QByteArray pupils = "Status;Klasse\r\n2;5a\r\n2;5b;zuviel\r\n";
    t.ui.queueFile(t.writeFile(QStringLiteral("export/lang.txt"), pupils));
    ASSERT_EQ(imports::ImportPupilFile(t.app, false), imports::LoadOutcome::Loaded);
    // Sorted as text, so "2;5b;zuviel" comes before "61100002ALT" although it was added later.
    EXPECT_EQ(columnValues(*t.app.db.AdminDb, QStringLiteral("SELECT satz FROM Protokoll ORDER BY satz")),
              V({"2;5b;zuviel", "61100002ALT"}));
    // As long as the log can be written, the notice doesn't mention it.
    EXPECT_FALSE(t.ui.lastMessage().text.contains(QStringLiteral("Protokoll")));

    t.admin(QStringLiteral("DELETE FROM Protokoll"));
    t.ui.messages.clear();
    // Makes inserts into this one table fail while SIM can still be written. The table has to be
    // cleared before this, so that a count of 0 afterwards proves that nothing was added.
    testing_support::FailWritesTo(t.app.paths.AdminDbPath, QStringLiteral("Protokoll"), QStringLiteral("INSERT"));
    t.ui.queueFile(t.writeFile(QStringLiteral("export/lang2.txt"), pupils));
    // The outcome is kept in a variable and checked after writes are allowed again; an ASSERT
    // right at the call could leave the test with the fault still in place.
    const imports::LoadOutcome outcome = imports::ImportPupilFile(t.app, false);
    testing_support::LetWritesSucceed(t.app.paths.AdminDbPath);
    ASSERT_EQ(outcome, imports::LoadOutcome::Loaded);
    EXPECT_EQ(t.adminCount(QStringLiteral("SELECT * FROM SIM")), 1);
    EXPECT_EQ(t.adminCount(QStringLiteral("SELECT * FROM Protokoll")), 0);
    const QString notice = t.ui.lastMessage().text;
    const QString told = QStringLiteral("\r\n\r\nDie abgelehnten Zeilen konnten nicht ins Protokoll geschrieben werden: ");
    ASSERT_TRUE(notice.contains(told)) << notice.toStdString();
    // The text ends in a colon, so a notice that stops there would give no cause. The wording of
    // the cause is left open; it just has to be there.
    EXPECT_GT(notice.size(), notice.indexOf(told) + told.size()) << "the reason is missing";
    // A single hit means that the failure is told once and that the appended reason doesn't name
    // the table again.
    EXPECT_EQ(notice.count(QStringLiteral("Protokoll")), 1);
}

// A broken line of the pupil file is not stored at all, whatever part of
// it could be read; the closing notice counts the lines and names each
// refused one with its number, field and reason.
TEST_F(PupilImportTest, BrokenLinesAreNamedAndNoneIsStored)
{
    // Pairs a data line with the refusal it must cause, where %1 is the line number filled in
    // while the file is built.
    struct Case {
        const char* line;
        const char* refusal;  // nullptr: the line is taken
    };
    // Each refused line breaks one rule. 31.02.2012 has the right form but is no day of the
    // calendar, while 2012-03-12 is a real day in the wrong form. A class is required for Status 2
    // and not for 8, and an empty birth date is allowed although a wrong one isn't.
    const Case cases[] = {
        {"1;2;5a;05;12.03.2012", nullptr},
        {"2;2;5a", "Zeile %1: zu wenige Felder (3 statt 5)."},
        {"3;X;5a;05;12.03.2012", "Zeile %1, Feld Status: „X“ ist keine Zahl."},
        {"4;;5a;05;12.03.2012", "Zeile %1, Feld Status: fehlt."},
        {"5;2;5a;05;31.02.2012", "Zeile %1, Feld GebDat: „31.02.2012“ ist kein Datum der Form TT.MM.JJJJ."},
        {"6;2;5a;05;2012-03-12", "Zeile %1, Feld GebDat: „2012-03-12“ ist kein Datum der Form TT.MM.JJJJ."},
        {"7;2;5a;05;12.03.2012;zuviel", "Zeile %1: Mehr Felder (6) als Spalten im Dateikopf (5)."},
        {"8;2;\"\";05;12.03.2012", "Zeile %1, Feld Klasse: fehlt bei einem Schüler mit Status 2."},
        // A grade "0x" would make a class of its own beside grade 05.
        {"11;2;5a;0x;12.03.2012", "Zeile %1, Feld AktJahrgang: „0x“ ist kein Jahrgang."},
        // A line of 5,000 characters is named by its line.
        {"12;2;5a;05;12.03.2012;", "Zeile %1: die Zeile ist 5022 Zeichen lang, eine Zeile dieser Datei hat höchstens 1000."},
        {"9;8;;10;12.03.2006", nullptr},  // a leaver may come without a class
        {"10;2;6b;06;", nullptr},          // no birth date is no wrong one
    };
    QByteArray text = "LfdNr;Status;Klasse;AktJahrgang;GebDat\r\n";
    QStringList refusals;
    int line = 1;
    for (const Case& c : cases) {
        // The line of number 12 gets 5000 blanks at its end. Its visible part has 22 characters,
        // which gives the 5022 named in its refusal.
        text += QByteArray(c.line) + (QByteArray(c.line).startsWith("12;") ? QByteArray(5000, ' ') : QByteArray()) + "\r\n";
        ++line;
        if (c.refusal)
            refusals.append(QString::fromUtf8(c.refusal).arg(line));
    }
    const QString path = t.writeFile(QStringLiteral("export/kaputt.txt"), text);
    t.ui.queueFile(path);

    ASSERT_EQ(imports::ImportPupilFile(t.app, false), imports::LoadOutcome::Loaded);

    EXPECT_EQ(columnValues(*t.app.db.AdminDb, QStringLiteral("SELECT LfdNr FROM SIM ORDER BY SatzNr")),
              V({"1", "9", "10"}));
    ASSERT_EQ(t.ui.messages.size(), 1);
    const QString notice = t.ui.lastMessage().text;
    EXPECT_EQ(t.ui.lastMessage().title, QStringLiteral("Datenimport"));
    // One refused line is enough to turn the closing notice from information into a warning.
    EXPECT_EQ(t.ui.lastMessage().icon, platform::ui::Icon::Warning);
    // Twelve lines make 3 taken and 9 refused. Of those taken, 1 and 10 have Status 2 and sit in
    // 5a and 6b, hence two pupils in two classes; number 9 has Status 8 and isn't counted there.
    EXPECT_TRUE(notice.startsWith(QStringLiteral("Aus der Datei '%1' wurden 12 Zeilen gelesen: 3 übernommen, 9 abgelehnt."
                                                 "\r\nDavon 2 Schüler des laufenden Schuljahres in 2 Klassen.")
                                      .arg(QDir::toNativeSeparators(path))))
        << notice.toStdString();
    // The refusals come in the order of the file, and nothing follows them.
    EXPECT_TRUE(notice.endsWith(u"\r\n\r\nAbgelehnte Zeilen (nicht übernommen):\r\n" + refusals.join(u"\r\n")))
        << notice.toStdString();

    // A whole file: the notice counts, and names no line.
    t.ui.messages.clear();
    t.ui.queueFile(file);
    ASSERT_EQ(imports::ImportPupilFile(t.app, false), imports::LoadOutcome::Loaded);
    ASSERT_EQ(t.ui.messages.size(), 1);
    // The sample has two pupils with Status 2, both in 5a, and one with Status 8: three lines
    // taken, two pupils, one class.
    EXPECT_EQ(t.ui.lastMessage().text,
              u"Aus der Datei '" + file
                  + QStringLiteral("' wurden 3 Zeilen gelesen: 3 übernommen, 0 abgelehnt.\r\nDavon 2 Schüler des "
                                   "laufenden Schuljahres in 1 Klasse."));
    EXPECT_EQ(t.ui.lastMessage().icon, platform::ui::Icon::Information);
}

// A pupil's sex is one of the four codes the class, leaver and totals
// counts know: 3 male, 4 female, 5 diverse, 6 not given. Any other value
// would count the pupil in its class but in no sex (and out of the diverse
// count); such a line is refused and named, a leaver's as a pupil's, and so
// is a line whose sex is empty. A file without the column is taken.
TEST_F(PupilImportTest, ASexOutsideItsFourCodesIsRefusedAndNamed)
{
    const struct {
        const char* line;
        // The value as the refusal quotes it. An empty text means that the field counts as
        // missing, which includes a field of nothing but blanks.
        const char* value;  // nullptr: the line is taken
    } cases[] = {
        {"1;2;5a;05;3", nullptr}, {"2;2;5a;05;4", nullptr}, {"3;2;5a;05;5", nullptr}, {"4;2;5a;05;6", nullptr},
        {"5;2;5a;05;", ""},       {"6;2;5a;05;x", "x"},     {"7;2;5a;05;X", "X"},     {"8;8;10b;10;x", "x"},
        {"9;2;5a;05;7", "7"},     {"10;2;5a;05;0", "0"},    {"11;2;5a;05;w", "w"},    {"12;2;5a;05; 4 ", nullptr},
        {"13;2;5a;05;  ", ""},    {"14;8;10b;10;", ""},
    };
    QByteArray text = "LfdNr;Status;Klasse;AktJahrgang;Geschlecht\r\n";
    QStringList refusals;
    for (qsizetype i = 0; i < std::ssize(cases); ++i) {
        text += QByteArray(cases[i].line) + "\r\n";
        // Three states are told apart here: a null pointer for a line that is taken, an empty text
        // for a missing value, anything else for a wrong value. The pointer is tested before it is
        // read.
        if (cases[i].value && !*cases[i].value)
            refusals.append(QStringLiteral("Zeile %1, Feld Geschlecht: fehlt.").arg(i + 2));
        else if (cases[i].value)
            refusals.append(QStringLiteral("Zeile %1, Feld Geschlecht: „%2“ ist kein Schlüssel des Geschlechts (3 männlich, "
                                           "4 weiblich, 5 divers, 6 ohne Angabe).")
                                .arg(i + 2)
                                .arg(QLatin1String(cases[i].value)));
    }
    t.ui.queueFile(t.writeFile(QStringLiteral("export/SIM.TXT"), text));
    ASSERT_EQ(imports::ImportPupilFile(t.app, false), imports::LoadOutcome::Loaded);
    // Number 12 is among those taken although its field is " 4 ": blanks around a code are
    // ignored.
    EXPECT_EQ(columnValues(*t.app.db.AdminDb, QStringLiteral("SELECT LfdNr FROM SIM ORDER BY SatzNr")),
              V({"1", "2", "3", "4", "12"}));
    ASSERT_EQ(t.ui.messages.size(), 1);
    const QString notice = t.ui.lastMessage().text;
    // Fourteen lines with five taken leave nine refused, two of them pupils with Status 8.
    EXPECT_TRUE(notice.contains(QStringLiteral("wurden 14 Zeilen gelesen: 5 übernommen, 9 abgelehnt."))) << notice.toStdString();
    EXPECT_TRUE(notice.endsWith(u"\r\n\r\nAbgelehnte Zeilen (nicht übernommen):\r\n" + refusals.join(u"\r\n")))
        << notice.toStdString();
}

// A pupil file whose header spells the column names in another letter
// case is read as the same file: the same lines taken, the same lines
// refused by the same fields, named as the layout names them.
TEST_F(PupilImportTest, AHeaderInAnotherLetterCaseReadsAsTheSameFile)
{
    const QByteArray lines = "1;2;5a;05;12.03.2012\r\n"
                             "3;X;5a;05;12.03.2012\r\n"
                             "4;;5a;05;12.03.2012\r\n"
                             "5;2;5a;05;31.02.2012\r\n"
                             "8;2;\"\";05;12.03.2012\r\n"
                             "11;2;5a;0x;12.03.2012\r\n"
                             "9;8;;10;12.03.2006\r\n";
    // One text serves all three headers, so a refusal that copied the field name from the file,
    // such as STATUS, would fail.
    const QString refusals = QStringLiteral("Zeile 3, Feld Status: „X“ ist keine Zahl.\r\n"
                                            "Zeile 4, Feld Status: fehlt.\r\n"
                                            "Zeile 5, Feld GebDat: „31.02.2012“ ist kein Datum der Form TT.MM.JJJJ.\r\n"
                                            "Zeile 6, Feld Klasse: fehlt bei einem Schüler mit Status 2.\r\n"
                                            "Zeile 7, Feld AktJahrgang: „0x“ ist kein Jahrgang.");
    // The first spelling is that of the layout and serves as the reference; the other two are all
    // upper and all lower case. A column found by an exact comparison would leave its checks out
    // or fail the load.
    for (const char* header : {"LfdNr;Status;Klasse;AktJahrgang;GebDat", "LFDNR;STATUS;KLASSE;AKTJAHRGANG;GEBDAT",
                               "lfdnr;status;klasse;aktjahrgang;gebdat"}) {
        SCOPED_TRACE(header);
        t.ui.messages.clear();
        const QString path = t.writeFile(QStringLiteral("export/kopf.txt"), QByteArray(header) + "\r\n" + lines);
        t.ui.queueFile(path);
        ASSERT_EQ(imports::ImportPupilFile(t.app, false), imports::LoadOutcome::Loaded);
        EXPECT_EQ(columnValues(*t.app.db.AdminDb, QStringLiteral("SELECT LfdNr FROM SIM ORDER BY SatzNr")), V({"1", "9"}));
        ASSERT_EQ(t.ui.messages.size(), 1);
        const QString notice = t.ui.lastMessage().text;
        EXPECT_TRUE(notice.startsWith(QStringLiteral("Aus der Datei '%1' wurden 7 Zeilen gelesen: 2 übernommen, 5 abgelehnt.")
                                          .arg(QDir::toNativeSeparators(path))))
            << notice.toStdString();
        EXPECT_TRUE(notice.endsWith(u"\r\n\r\nAbgelehnte Zeilen (nicht übernommen):\r\n" + refusals))
            << notice.toStdString();
    }
}

// A pupil file in the DOS code page, told by its header, is read in it:
// its "ü" (0x81, a byte 1252 leaves undefined) is a letter there and
// stored as "ü"; the same byte in a file of code page 1252 refuses it.
TEST_F(PupilImportTest, AFileInTheDosCodePageKeepsItsLetters)
{
    const QString places = QStringLiteral("SELECT LfdNr & '|' & Wohnort FROM SIM ORDER BY SatzNr");
    // Byte 0xE1 is "ß" in the DOS code pages 437 and 850 but "á" in 1252, so the header reads
    // "Straße" just in the DOS one. The literal is split because the "e" after it is a hex digit
    // and would become part of the escape.
    t.ui.queueFile(t.writeFile(QStringLiteral("export/SIM.TXT"),
                               "LfdNr;Status;Klasse;AktJahrgang;Wohnort;Stra\xE1" "e\r\n1;2;5a;05;M\x81nster;Weg\r\n"));
    ASSERT_EQ(imports::ImportPupilFile(t.app, false), imports::LoadOutcome::Loaded);
    EXPECT_EQ(columnValues(*t.app.db.AdminDb, places), V({"1|Münster"}));

    t.ui.messages.clear();
    // The same town without the street column. This header is plain ASCII and gives no hint of a
    // DOS file, so the byte is judged by code page 1252.
    const QString path = t.writeFile(QStringLiteral("export/SIM.TXT"),
                                     "LfdNr;Status;Klasse;AktJahrgang;Wohnort\r\n2;2;5a;05;M\x81nster\r\n");
    t.ui.queueFile(path);
    EXPECT_NE(imports::ImportPupilFile(t.app, false), imports::LoadOutcome::Loaded);
    // Pupil 1 of the first file is still staged and pupil 2 hasn't arrived.
    EXPECT_EQ(columnValues(*t.app.db.AdminDb, places), V({"1|Münster"}));
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.lastMessage().text,
              QStringLiteral("Die Datei '%1' enthält ein Zeichen mit dem Code 129 (Zeile 2). Ein solches Zeichen kennt der "
                             "Zeichensatz Windows-1252 (ANSI) der Importdateien nicht; es stünde als Steuerzeichen in den "
                             "Daten. Es wurde nichts eingelesen.")
                  .arg(QDir::toNativeSeparators(path)));
}

// The file as a whole: a UTF-8 pupil file is read as UTF-8 (never
// "DÃ¼sseldorf"); one whose characters 1252 cannot hold, and a binary file,
// are refused with a message that says so; an empty file is one of another
// kind and ends without a word. A refused file leaves SIM as it was.
TEST_F(PupilImportTest, AFileIsReadAsItsCharacterSetOrRefusedWhole)
{
    const QString places = QStringLiteral("SELECT LfdNr & '|' & Wohnort FROM SIM ORDER BY SatzNr");
    const QString utf8 = QStringLiteral("LfdNr;Status;Klasse;AktJahrgang;Wohnort\r\n"
                                        "1;2;5a;05;Düsseldorf\r\n"
                                        "2;2;5a;05;Mönchengladbach\r\n");
    // Once without and once with a byte-order mark. The mark must not stick to the first column
    // name: LfdNr stands right behind it and is read back below.
    for (const QByteArray& bytes : QList<QByteArray>{utf8.toUtf8(), QByteArray("\xEF\xBB\xBF") + utf8.toUtf8()}) {
        t.ui.messages.clear();
        t.ui.queueFile(t.writeFile(QStringLiteral("export/SIM.TXT"), bytes));
        ASSERT_EQ(imports::ImportPupilFile(t.app, false), imports::LoadOutcome::Loaded);
        EXPECT_EQ(columnValues(*t.app.db.AdminDb, places), V({"1|Düsseldorf", "2|Mönchengladbach"}));
        ASSERT_EQ(t.ui.messages.size(), 1);
        EXPECT_TRUE(t.ui.lastMessage().text.contains(u"2 Zeilen gelesen: 2 übernommen, 0 abgelehnt."));
    }

    // Files that are turned down before a single line is taken. The binary one is built with an
    // explicit length, because the zero byte in it would otherwise end the text early. In "Łódź"
    // the message names "Ł", the first character that 1252 lacks.
    const struct {
        const char* name;
        QByteArray bytes;
        QString message;  // "" none
    } refused[] = {
        {"empty", QByteArray(), {}},
        {"binary", QByteArray("Status;Klasse\r\n2;\x01\x02\0\r\n", 21),
         QStringLiteral("Die Datei '%1' ist keine Textdatei: sie enthält Steuerzeichen, die in keiner Importdatei "
                        "stehen. Es wurde nichts eingelesen.")},
        {"UTF-8 beyond 1252", QStringLiteral("Status;Klasse;Wohnort\r\n2;5a;Łódź\r\n").toUtf8(),
         QStringLiteral("Die Datei '%1' ist im Zeichensatz UTF-8 geschrieben und enthält in Zeile 2 das Zeichen „Ł“, "
                        "das der Zeichensatz Windows-1252 (ANSI) der Importdateien nicht kennt. Bitte speichern Sie die "
                        "Datei im Zeichensatz ANSI. Es wurde nichts eingelesen.")},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        t.ui.messages.clear();
        const QString path = t.writeFile(QStringLiteral("export/SIM.TXT"), c.bytes);
        t.ui.queueFile(path);
        EXPECT_EQ(imports::ImportPupilFile(t.app, false), imports::LoadOutcome::NotLoaded);
        // The two pupils of the UTF-8 file loaded above must survive each refusal.
        EXPECT_EQ(columnValues(*t.app.db.AdminDb, places), V({"1|Düsseldorf", "2|Mönchengladbach"}));
        if (c.message.isEmpty()) {
            // An empty file is passed over silently, so not even a notice with zero lines is
            // allowed.
            EXPECT_TRUE(t.ui.messages.isEmpty());
        } else {
            ASSERT_EQ(t.ui.messages.size(), 1);
            EXPECT_EQ(t.ui.lastMessage().text, c.message.arg(path));
        }
    }
}

// Imports the sample addresses for school 100001 and checks the sites, their municipality keys and
// the rows that go with them in Satz88.
TEST(AddressImportTest, ReplacesTheSitesWithKeysFromThePlaceTable)
{
    InstalledSchool t;
    t.app.paths.SchemaIniPath = t.path(QStringLiteral("KVQPC32/schema.ini"));
    t.survey(QStringLiteral("DELETE FROM Satz02"));
    t.survey(QStringLiteral("DELETE FROM Satz88"));
    // Site Z with its value 7 belongs to the importing school and has to disappear with the
    // import. Site Q belongs to school 100002 and has to stay.
    t.survey(QStringLiteral("INSERT INTO Satz02 (zSNR, B02MERKMAL) VALUES ('100001', 'Z')"));
    t.survey(QStringLiteral("INSERT INTO Satz88 (zSNR, K88ADKZ, K88S) VALUES ('100001', 'Z', 7)"));
    t.survey(QStringLiteral("INSERT INTO Satz02 (zSNR, B02MERKMAL) VALUES ('100002', 'Q')"));
    const QString file = t.writeFile(QStringLiteral("export/Adressen.TXT"), sample("Adressen.TXT"));
    t.ui.queueFile(file);
    ASSERT_EQ(imports::ImportAddressFile(t.app, true), imports::LoadOutcome::Loaded);

    // The key in the last part isn't in the file; it is looked up by place. Kleve gets 05154036,
    // while the unknown place with 99999 gets 05000000 and is stored all the same.
    EXPECT_EQ(columnValues(*t.app.db.SurveyDb,
                     QStringLiteral("SELECT B02MERKMAL & '|' & B02PLZ & '|' & B02ORT & '|' & B02STR & '|' & B02HNR & "
                                    "'|' & B02RS FROM Satz02 WHERE zSNR = '100001' ORDER BY B02MERKMAL")),
              (QVariantList{
                  QStringLiteral("A|52525|Sankt Peter's Heide (Beispieldaten)|Hauptstraße (Beispieldaten)|1|05370004"),
                  QStringLiteral("B|47533|Kleve (Beispieldaten)|Nebenweg (Beispieldaten)|12a|05154036"),
                  QStringLiteral("C|99999|Unbekanntdorf (Beispieldaten)|Am Feld (Beispieldaten)|3|05000000"),
              }));
    // Each new site gets its own row in Satz88 that starts at 0. The old row for Z with its 7 is
    // gone and its value isn't handed on.
    EXPECT_EQ(columnValues(*t.app.db.SurveyDb,
                     QStringLiteral("SELECT K88ADKZ & '|' & K88S FROM Satz88 WHERE zSNR = '100001' ORDER BY K88ADKZ")),
              V({"A|0", "B|0", "C|0"}));
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz02"), QStringLiteral("100002")), 1);  // other schools untouched
    EXPECT_EQ(QDir(t.path(QStringLiteral("export"))).entryList(QDir::Files), L({"Adressen.TXT"}));

    // A header-only file changes nothing, the addresses staged before
    // included, and says so.
    const QVariantList staged = columnValues(*t.app.db.AdminDb, QStringLiteral("SELECT Adressmerkmal FROM ADRESSEN"));
    // Without staged rows to begin with, the later comparison of the lists would prove nothing.
    ASSERT_EQ(staged.size(), 3);
    // Cutting at the first carriage return leaves the header without a line end, which still has
    // to count as a header with no lines.
    const QString headerOnly = t.writeFile(QStringLiteral("export/Leer.txt"), sample("Adressen.TXT").split('\r').first());
    t.ui.queueFile(headerOnly);
    ASSERT_EQ(imports::ImportAddressFile(t.app, false), imports::LoadOutcome::NotLoaded);
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz02"), QStringLiteral("100001")), 3);
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz88"), QStringLiteral("100001")), 3);
    EXPECT_EQ(columnValues(*t.app.db.AdminDb, QStringLiteral("SELECT Adressmerkmal FROM ADRESSEN")), staged);
    EXPECT_EQ(t.ui.lastMessage().text,
              u"Aus der Datei '" + QDir::toNativeSeparators(headerOnly)
                  + u"' wurden 0 Zeilen gelesen: 0 übernommen, 0 abgelehnt.\r\nEs wurde nichts eingelesen.");

    // A file without the quoted header name is not an address file.
    t.ui.queueFile(t.writeFile(QStringLiteral("export/x.txt"), "PLZ;Ort\r\n1;2\r\n"));
    EXPECT_EQ(imports::ImportAddressFile(t.app, false), imports::LoadOutcome::NotLoaded);
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz02"), QStringLiteral("100001")), 3);

    t.ui.queueCancel();
    // A cancelled choice sets the same flag as in the pupil import.
    EXPECT_EQ(imports::ImportAddressFile(t.app, false), imports::LoadOutcome::Cancelled);
    EXPECT_TRUE(t.app.UserCancelled);
}

// Each broken line of the address file is named and not stored; the good
// ones replace the school's sites; a file refused as a whole, or one of
// nothing but broken lines, leaves the sites as they were.
TEST(AddressImportTest, BrokenLinesAreNamedAndTheSitesStayWhole)
{
    // Goes through three stages on one school: a file with good and broken lines, files that must
    // change nothing, and files in UTF-8. Each stage starts from the sites the one before left
    // behind.
    InstalledSchool t;
    t.app.paths.SchemaIniPath = t.path(QStringLiteral("KVQPC32/schema.ini"));
    const QByteArray header = "\"Adressmerkmal\";\"PLZ\";\"Ort\";\"Strasse\";\"Hausnummer\";\"keinSchulbetrieb\"\r\n";
    struct Case {
        // Held as bytes, since the line of site E is put together with 5000 letters while the
        // table is built.
        QByteArray line;
        const char* refusal;  // nullptr: taken
    };
    // A key may have one character, so "DE" is refused and not cut to "D". Line E has 28
    // characters besides its 5000, which gives the 5028 in the refusal. The mark in the last
    // column is optional in meaning but not in form: 0 and 1 pass, x and X don't.
    const Case cases[] = {
        {"\"A\";\"52525\";\"Heinsberg\";\"Hauptstraße\";\"1\";\"0\"", nullptr},
        {"\"B\";\"47533\"", "Zeile %1: zu wenige Felder (2 statt 6)."},
        {"\"C\";\"4o21x\";\"Kleve\";\"Weg\";\"2\";\"0\"", "Zeile %1, Feld PLZ: „4o21x“ ist keine Zahl."},
        {"\"\";\"47533\";\"Kleve\";\"Weg\";\"2\";\"0\"", "Zeile %1, Feld Adressmerkmal: fehlt."},
        {"\"DE\";\"47533\";\"Kleve\";\"Weg\";\"2\";\"0\"",
         "Zeile %1, Feld Adressmerkmal: „DE“ ist mit 2 Zeichen länger als die 1 Zeichen des Feldes."},
        {"\"E\";\"47533\";\"" + QByteArray(5000, 'x') + "\";\"Weg\";\"2\";\"0\"",
         "Zeile %1: die Zeile ist 5028 Zeichen lang, eine Zeile dieser Datei hat höchstens 1000."},
        {"\"F\";\"47533\";\"Kleve\";\"Weg\";\"4\";\"0\"", nullptr},
        // The mark of a site without teaching is a number, as the sites it
        // marks are counted by it.
        {"\"G\";\"47533\";\"Kleve\";\"Weg\";\"5\";\"x\"", "Zeile %1, Feld keinSchulbetrieb: „x“ ist keine Zahl."},
        {"\"H\";\"47533\";\"Kleve\";\"Weg\";\"6\";\"X\"", "Zeile %1, Feld keinSchulbetrieb: „X“ ist keine Zahl."},
        {"\"I\";\"47533\";\"Kleve\";\"Weg\";\"7\";\"1\"", nullptr},
    };
    QByteArray text = header;
    QStringList refusals;
    for (qsizetype i = 0; i < std::ssize(cases); ++i) {
        // The literals are UTF-8 in the source and are turned into code page 1252 here, so the "ß"
        // in Hauptstraße is a single byte in the file. The UTF-8 files come further down.
        text += platform::text::toCp1252(QString::fromUtf8(cases[i].line)) + "\r\n";
        if (cases[i].refusal)
            refusals.append(QString::fromUtf8(cases[i].refusal).arg(i + 2));
    }
    // Queries again at each call, so it shows the sites as they are at that moment.
    const auto sites = [&] {
        return columnValues(*t.app.db.SurveyDb, QStringLiteral("SELECT B02MERKMAL & '|' & B02PLZ & '|' & B02ORT & '|' & "
                                                               "B02STR FROM Satz02 WHERE zSNR = '100001' ORDER BY B02MERKMAL"));
    };
    const QString file = t.writeFile(QStringLiteral("export/Adressen.TXT"), text);
    t.ui.queueFile(file);
    ASSERT_EQ(imports::ImportAddressFile(t.app, false), imports::LoadOutcome::Loaded);
    EXPECT_EQ(sites(), (QVariantList{QStringLiteral("A|52525|Heinsberg|Hauptstraße"), QStringLiteral("F|47533|Kleve|Weg"),
                                     QStringLiteral("I|47533|Kleve|Weg")}));
    // Satz88 has to hold the same keys as Satz02 after the replacement.
    EXPECT_EQ(columnValues(*t.app.db.SurveyDb,
                           QStringLiteral("SELECT K88ADKZ FROM Satz88 WHERE zSNR = '100001' ORDER BY K88ADKZ")),
              V({"A", "F", "I"}));
    ASSERT_EQ(t.ui.messages.size(), 1);
    // The whole text is compared: ten lines, three taken, seven refused, then the number of sites
    // and the refusals in file order.
    EXPECT_EQ(t.ui.lastMessage().text,
              u"Aus der Datei '" + file + u"' wurden 10 Zeilen gelesen: 3 übernommen, 7 abgelehnt.\r\n"
              u"3 Adressen der Schule übernommen.\r\n\r\nAbgelehnte Zeilen (nicht übernommen):\r\n"
              + refusals.join(u"\r\n"));
    EXPECT_EQ(t.ui.lastMessage().icon, platform::ui::Icon::Warning);

    // Files that change nothing: nothing but broken lines, and files
    // refused as a whole (an empty file is one of another kind and ends
    // without a word).
    const QVariantList before = sites();
    // Except for the file of broken lines and the header alone, the files here are judged by their
    // bytes. A control character such as code 1 makes a file binary, while zero bytes alone get a
    // message of their own. The UTF-16 file is a mark for little-endian order followed by two
    // bytes for each character of the header.
    const struct {
        const char* name;
        QByteArray bytes;
        QString message;  // "" none; %1 the file
    } whole[] = {
        {"only broken lines", header + "\"C\";\"4o21x\";\"Kleve\";\"Weg\";\"2\";\"0\"\r\n",
         QStringLiteral("Aus der Datei '%1' wurde 1 Zeile gelesen: 0 übernommen, 1 abgelehnt.\r\nEs wurde nichts "
                        "eingelesen.\r\n\r\nAbgelehnte Zeilen (nicht übernommen):\r\nZeile 2, Feld PLZ: „4o21x“ ist keine "
                        "Zahl.")},
        {"the header alone", header,
         QStringLiteral("Aus der Datei '%1' wurden 0 Zeilen gelesen: 0 übernommen, 0 abgelehnt.\r\nEs wurde nichts "
                        "eingelesen.")},
        {"empty", QByteArray(), {}},
        {"binary", header + QByteArray("\"A\";\"1\x01\0\"\r\n", 10),
         QStringLiteral("Die Datei '%1' ist keine Textdatei: sie enthält Steuerzeichen, die in keiner Importdatei "
                        "stehen. Es wurde nichts eingelesen.")},
        {"a character of code 0", header + QByteArray("\"A\";\"1\0\0\"\r\n", 10),
         QStringLiteral("Die Datei '%1' enthält ein Zeichen mit dem Code 0 (Zeile 2). Ein solches Zeichen steht in "
                        "keiner Importdatei. Es wurde nichts eingelesen.")},
        {"a byte 1252 does not define", header + "\"G\";\"40210\";\"K\x8Fln\";\"Weg\";\"1\";\"0\"\r\n",
         QStringLiteral("Die Datei '%1' enthält ein Zeichen mit dem Code 143 (Zeile 2). Ein solches Zeichen kennt der "
                        "Zeichensatz Windows-1252 (ANSI) der Importdateien nicht; es stünde als Steuerzeichen in den "
                        "Daten. Es wurde nichts eingelesen.")},
        {"UTF-16", QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(QString::fromLatin1(header).utf16()),
                                                       header.size() * 2),
         QStringLiteral("Die Datei '%1' ist im Zeichensatz UTF-16 (Unicode) geschrieben. Bitte speichern Sie die Datei "
                        "im Zeichensatz ANSI. Es wurde nichts eingelesen.")},
        {"UTF-8 beyond 1252", header + QStringLiteral("\"A\";\"52525\";\"Łódź\";\"Weg\";\"1\";\"0\"\r\n").toUtf8(),
         QStringLiteral("Die Datei '%1' ist im Zeichensatz UTF-8 geschrieben und enthält in Zeile 2 das Zeichen „Ł“, "
                        "das der Zeichensatz Windows-1252 (ANSI) der Importdateien nicht kennt. Bitte speichern Sie die "
                        "Datei im Zeichensatz ANSI. Es wurde nichts eingelesen.")},
    };
    for (const auto& c : whole) {
        SCOPED_TRACE(c.name);
        t.ui.messages.clear();
        const QString path = t.writeFile(QStringLiteral("export/Adressen.TXT"), c.bytes);
        t.ui.queueFile(path);
        // The exact outcome is left open apart from Failed; the comparison of the sites shows that
        // nothing was stored.
        EXPECT_NE(imports::ImportAddressFile(t.app, false), imports::LoadOutcome::Failed);
        EXPECT_EQ(sites(), before);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(t.ui.messages.isEmpty());
        } else {
            // Fatal, because the next line reads the last message and there has to be one.
            ASSERT_EQ(t.ui.messages.size(), 1);
            EXPECT_EQ(t.ui.lastMessage().text, c.message.arg(path));
        }
    }

    // A UTF-8 file whose characters 1252 holds is read as UTF-8, with a
    // byte-order mark or without: "ü" stays "ü" (never "Ã¼"), so that the
    // place finds its municipality key.
    for (const QByteArray& mark : {QByteArray("\xEF\xBB\xBF"), QByteArray()}) {
        SCOPED_TRACE(mark.isEmpty() ? "UTF-8" : "UTF-8 with a byte-order mark");
        t.ui.messages.clear();
        // The mark, if there is one, stands directly before the quoted name of the first column,
        // by which an address file is recognised.
        t.ui.queueFile(t.writeFile(QStringLiteral("export/Adressen.TXT"),
                                   mark + header
                                       + QStringLiteral("\"G\";\"40210\";\"Düsseldorf\";\"Straße\";\"1\";\"0\"\r\n").toUtf8()));
        ASSERT_EQ(imports::ImportAddressFile(t.app, false), imports::LoadOutcome::Loaded);
        EXPECT_EQ(sites(), QVariantList{QStringLiteral("G|40210|Düsseldorf|Straße")});
        // The lookup needs the place name spelled correctly. A "ü" read as two characters would
        // match no place, and the key wouldn't be 05111000.
        EXPECT_EQ(columnValues(*t.app.db.SurveyDb, QStringLiteral("SELECT B02RS FROM Satz02 WHERE zSNR = '100001'")),
                  V({"05111000"}));
    }

    // A 1252 file with a line in UTF-8 (added by another program): that
    // line is read as UTF-8 and finds its municipality key, the 1252 line
    // beside it is read as 1252.
    t.ui.messages.clear();
    // The character set is decided line by line here. Reading the whole file as 1252 would spoil
    // "Düsseldorf", and reading it all as UTF-8 would spoil the single byte for "ß" in the first
    // line.
    t.ui.queueFile(t.writeFile(
        QStringLiteral("export/Adressen.TXT"),
        header + platform::text::toCp1252(QStringLiteral("\"A\";\"52525\";\"Heinsberg\";\"Hauptstraße\";\"1\";\"0\"\r\n"))
            + QStringLiteral("\"G\";\"40210\";\"Düsseldorf\";\"Straße\";\"1\";\"0\"\r\n").toUtf8()));
    ASSERT_EQ(imports::ImportAddressFile(t.app, false), imports::LoadOutcome::Loaded);
    EXPECT_EQ(sites(), (QVariantList{QStringLiteral("A|52525|Heinsberg|Hauptstraße"),
                                     QStringLiteral("G|40210|Düsseldorf|Straße")}));
    EXPECT_EQ(columnValues(*t.app.db.SurveyDb,
                           QStringLiteral("SELECT B02RS FROM Satz02 WHERE zSNR = '100001' AND B02MERKMAL = 'G'")),
              V({"05111000"}));
}

// Runs the command around the address import, which asks its own question before the file is
// chosen.
TEST(AddressImportTest, TheCommandAsksForTheBackupAndKeepsTheFolder)
{
    InstalledSchool t;
    t.app.paths.SchemaIniPath = t.path(QStringLiteral("KVQPC32/schema.ini"));
    t.app.options.AutoSaveOption = true;
    // Answers the backup question with No; the import has to go on without a backup. Like the
    // file, the answer must be queued before the command runs.
    t.ui.queueAnswer(platform::ui::Answer::No);
    t.ui.queueFile(t.writeFile(QStringLiteral("ablage/Adressen.TXT"), sample("Adressen.TXT")));
    ASSERT_EQ(imports::RunAddressImportCommand(t.app), imports::LoadOutcome::Loaded);
    ASSERT_FALSE(t.ui.messages.isEmpty());
    // Being the first message, the question came before any notice of the import.
    EXPECT_EQ(t.ui.messages.first().text, QStringLiteral("Sollen Ihre Daten vor dem Import gesichert werden?"));
    EXPECT_EQ(t.ui.messages.first().title, QStringLiteral("Datenimport"));
    // The test doesn't set the import source, so the value must come from the command.
    EXPECT_EQ(imports::ImportContextOf(t.app).ImportSource, 22);
    // The file lies in a folder other than export, so a match shows that the folder of the chosen
    // file was taken over.
    EXPECT_EQ(QDir(t.app.import.ImportFolder).canonicalPath(), QDir(t.path(QStringLiteral("ablage"))).canonicalPath());
    // The three addresses of the sample, the same number the direct import gives.
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz02"), QStringLiteral("100001")), 3);
}

// Guards against rows lost in volume: the count must match exactly, so a single refused or dropped
// line fails the test.
TEST(LargePupilFileTest, FiveThousandPupilsAllArrive)
{
    InstalledSchool t;
    t.app.paths.SchemaIniPath = t.path(QStringLiteral("KVQPC32/schema.ini"));
    QByteArray data = "LfdNr;Produktname;Produktversion;Status;Klasse;AktJahrgang;Geschlecht;GebDat;Wohnort;Religion\r\n";
    // Classes run from 5a to 10a and grades from 05 to 09, because i % 6 and i % 5 add at most 5
    // and 4. For i = 1 the line has 6a and 06, for i = 5 it has 10a and 05. Sex 3 and the full
    // date meet the field checks, so no line has a reason to be refused.
    for (int i = 1; i <= 5000; ++i)
        data += QByteArray::number(i) + ";Bench;1;2;" + QByteArray::number(5 + i % 6) + "a;0" +
                QByteArray::number(5 + i % 5) + ";3;01.01.2010;Neuss;KR\r\n";
    t.ui.queueFile(t.writeFile(QStringLiteral("export/gross.txt"), data));
    ASSERT_EQ(imports::ImportPupilFile(t.app, false), imports::LoadOutcome::Loaded);
    EXPECT_EQ(t.adminCount(QStringLiteral("SELECT * FROM SIM")), 5000);
}

}  // namespace

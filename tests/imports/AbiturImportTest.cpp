/*
 * Checks how a file of examination results becomes a school's candidate records. The first tests
 * call the conversion rules directly with tables of values; the others run on installed databases.
 * ImportAbiturFile() reads a chosen file into the staging table ABI of the admin database, and the
 * school's rows in Satz93 of the survey database are then replaced from there. Some tests fill ABI
 * themselves and call BuildAbiturRecordsFromImport() alone. Rows of other schools and write
 * failures set on purpose show that an import touches only its own school and leaves the former
 * candidates in place when it fails. The last test covers the tidying of stored candidates.
 */
#include "imports/AbiturImport.h"

#include "FakeImportWindows.h"
#include "ImportTestFiles.h"
#include "ImportTestValues.h"
#include "imports/ImportContext.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "support/DatabaseFaults.h"
#include "support/FakeForms.h"
#include "support/InstalledSchool.h"
#include "transfer/reader/AbiturRecordReader.h"

#include <QFile>

#include <gtest/gtest.h>

using testing_support::FakeImportWindows;
using testing_support::FakeWindow;
using testing_support::InstalledSchool;

using imports_testing::RowTexts;
using imports_testing::SampleImportFile;
using imports_testing::kSchool;

namespace {

// Codes are trimmed and put into capitals, and some lose a digit after the letter. Which digits go
// depends on the letter: E5 and F1 become E and F, while E3, M1 and A1 stay whole.
TEST(AbiturRules, SubjectRule)
{
    // Codes of other shapes, such as GE or E12, pass unchanged. Null and an empty text both give
    // an empty subject.
    const struct {
        QVariant code;
        const char* subject;
    } cases[] = {
        {QStringLiteral("E5"), "E"}, {QStringLiteral("F1"), "F"}, {QStringLiteral("e5"), "E"},  {QStringLiteral("Z"), "Z"},
        {QStringLiteral("E3"), "E3"}, {QStringLiteral("L4"), "L4"}, {QStringLiteral("M1"), "M1"}, {QStringLiteral("A1"), "A1"},
        {QStringLiteral("GE"), "GE"}, {QStringLiteral("E12"), "E12"}, {QStringLiteral("d"), "D"},  {QStringLiteral(" S0 "), "S"},
        {QString(), ""},             {QVariant(), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(imports::AbiturSubject(c.code), QLatin1String(c.subject)) << c.code.toString().toStdString();
}

TEST(AbiturRules, GradesWithDecimalPointOrComma)
{
    // The result has one decimal and a comma, whichever separator came in: 2.35 rounds to 2,4 and
    // 1,75 to 1,8. Text after the number is ignored, and without a number the result is 0,0. The
    // file import refuses values that are no number before this point, as "00x0.00" shows below.
    const struct {
        QVariant grade;
        const char* text;
    } cases[] = {
        {QStringLiteral("2.35"), "2,4"}, {QStringLiteral("2"), "2,0"},   {QStringLiteral("2,3"), "2,3"},
        {QStringLiteral("1,75"), "1,8"}, {QStringLiteral("1.04"), "1,0"}, {QStringLiteral(" 3.0 "), "3,0"},
        {QStringLiteral("2,3x"), "2,3"}, {QStringLiteral("abc"), "0,0"}, {QString(), "0,0"},
        {QVariant(), "0,0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(imports::AbiturGrade(c.grade), QLatin1String(c.text)) << c.grade.toString().toStdString();
}

TEST(AbiturRules, BirthYears)
{
    // A full date gives its year. Two digits are placed in a century, with the limit between 28,
    // which becomes 2028, and 29, which becomes 1929. A single digit stays as it is, and blanks
    // count as Null.
    const struct {
        QVariant date;
        const char* year;  // "-" Null, "!" no birth year
    } cases[] = {
        {QStringLiteral("01.05.2005"), "2005"}, {QStringLiteral("1.5.2005"), "2005"}, {QStringLiteral("2005-05-01"), "2005"},
        {QStringLiteral("01.05.05"), "2005"},   {QStringLiteral("2005"), "2005"},     {QStringLiteral("05"), "2005"},
        {QStringLiteral("28"), "2028"},         {QStringLiteral("29"), "1929"},       {QStringLiteral("95"), "1995"},
        {QStringLiteral("5"), "5"},             {QVariant(), "-"},                    {QStringLiteral(" 2005 "), "2005"},
        {QStringLiteral("  "), "-"},
        // No number is made into a year: not "19xx", nor a date that is none.
        {QStringLiteral("xx"), "!"},            {QStringLiteral("0x"), "!"},          {QStringLiteral("31.02.2005"), "!"},
        {QStringLiteral("abcd"), "!"},          {QStringLiteral("2005a"), "!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date.toString().toStdString());
        const auto year = imports::AbiturBirthYear(c.date);
        // "!" marks inputs that have to fail; the error text quotes the input unchanged.
        if (QLatin1String(c.year) == u"!") {
            ASSERT_FALSE(year.ok());
            EXPECT_EQ(year.error().description, u"„" + c.date.toString() + u"“ ist weder ein Datum noch ein Geburtsjahr");
            // A failed result has no value to read, so the comparison below has to be skipped.
            continue;
        }
        ASSERT_TRUE(year.ok());
        // Null is turned into "-", which keeps it apart from an empty text in the comparison.
        EXPECT_EQ(year.value().isNull() ? QStringLiteral("-") : year.value().toString(), QLatin1String(c.year));
    }
}

TEST(AbiturRules, TracksBySchoolForm)
{
    // For form 20 a missing track becomes G8, or G9 when g8List is set; for form 15 it becomes G9.
    // A given track takes precedence in both. A vocational school keeps what was given and gets no
    // default, and form 04 has no track even if one was given.
    const struct {
        const char* number;
        bool vocational, g8List;
        QVariant track;
        const char* result;  // "-" Null
    } cases[] = {
        {"20", false, false, QVariant(), "G8"},       {"20", false, true, QVariant(), "G9"},
        {"20", false, true, QString(), "G9"},          {"20", false, false, QStringLiteral("G9"), "G9"},
        {"15", false, false, QVariant(), "G9"},       {"15", false, false, QStringLiteral("G8"), "G8"},
        {"10", true, false, QStringLiteral("A01"), "A01"}, {"10", true, false, QVariant(), "-"},
        {"04", false, false, QStringLiteral("G9"), "-"},
    };
    for (const auto& c : cases) {
        const QVariant track = imports::AbiturTrack(QLatin1String(c.number), c.vocational, c.g8List, c.track);
        EXPECT_EQ(track.isNull() ? QStringLiteral("-") : track.toString(), QLatin1String(c.result))
            << c.number << " " << c.track.toString().toStdString();
    }
}

// Prepares a grammar school that is logged in, with candidates of two other schools already
// stored.
class AbiturImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Points the schema file into the test's own folder, so nothing outside it is written.
        t.app.paths.SchemaIniPath = t.path(QStringLiteral("KVQPC32/schema.ini"));
        t.logIn(kSchool);
        t.app.school.SchoolForm = QStringLiteral("GY");
        // Form 20 is the one for which AbiturTrack() fills a missing track with G8.
        t.app.school.SchoolFormNumber = QStringLiteral("20");
        t.app.school.IsGeneralSchool = true;
        // Clears the table so that the two rows below are the only candidates. They belong to
        // other schools, so an import that deleted too much would be noticed.
        t.survey(QStringLiteral("DELETE FROM Satz93"));
        t.survey(QStringLiteral("INSERT INTO Satz93 (zSNR, X93SLN) VALUES ('100002', '00042')"));
        t.survey(QStringLiteral("INSERT INTO Satz93 (zSNR, X93SLN) VALUES ('100003', '00007')"));
    }

    // Gives each candidate as one text, the fields joined by "|" with "-" for Null, sorted by
    // number so that lists can be compared directly.
    QStringList candidates(const QString& school = kSchool)
    {
        return RowTexts(*t.app.db.SurveyDb,
                        QStringLiteral("SELECT X93SLN, X93SGL, X93F1, X93F1A, X93F1T, X93F2, X93F2A, X93F2T, X93F3, X93F3A, X93F4, "
                                       "X93NOTE, X93MW, X93GEB, X93NAT, X93STAT FROM Satz93 WHERE zSNR = ? ORDER BY X93SLN"),
                        {school});
    }

    InstalledSchool t;
    // Records calls that would reach a real examination window, with the statement and parameters
    // passed to it.
    FakeImportWindows windows;
};

TEST_F(AbiturImportTest, TheSampleFileReplacesTheSchoolsCandidates)
{
    const QString file = t.writeFile(QStringLiteral("export/Abi.txt"), SampleImportFile(QStringLiteral("Abi.txt")));
    // Makes the examination window count as open. Without it the import has no window to refresh,
    // as the test of wrong files shows.
    FakeWindow window(t.app.forms, QStringLiteral("frmABIERGA"));
    // Prepares the answer to the file dialog; the import takes the path from there and not as an
    // argument.
    t.ui.queueFile(file);
    EXPECT_EQ(imports::ImportAbiturFile(t.app, &windows), imports::AbiturImportResult::Imported);
    EXPECT_EQ(imports::ImportContextOf(t.app).ImportTableKind, 2);
    EXPECT_EQ(t.ui.fileDialogs.last().title, QStringLiteral("ABI.TXT auswählen"));
    // The second candidate's E3 and the third's M1 keep their digit under the subject rule, and
    // both end with "-" for the two fields that follow the subject. D, M and E are resolved there,
    // D for example to 1 and S.
    EXPECT_EQ(candidates(), (QStringList{
                                QStringLiteral("00001|G8|D|1|S|M|3|L|E|1|GE|2,4|W|2005|-|1"),
                                QStringLiteral("00002|G8|M|3|L|E3|-|-|BI|3|-|2,3|M|2005|160|1"),
                                QStringLiteral("00003|G9|M1|-|-|D|1|S|-|-|-|2,0|W|2004|-|2"),
                            }));
    // The candidate of another school is still there with his number only.
    EXPECT_EQ(candidates(QStringLiteral("100003")), QStringList{QStringLiteral("00007|-|-|-|-|-|-|-|-|-|-|-|-|-|-|-")});
    // The staged track "***" reads as none.
    EXPECT_EQ(t.adminCount(QStringLiteral("SELECT * FROM ABI WHERE Gliederung = '***'")), 0);
    // The examination window shows the school's candidates by its own query.
    EXPECT_EQ(windows.calls, QStringList{QStringLiteral("frmABIERGA.Grid1 bound to its query")});
    EXPECT_EQ(windows.boundParams, QVariantList{kSchool});
    // Runs the statement that was handed to the window, which shows that it is valid and finds the
    // three new candidates.
    EXPECT_EQ(RowTexts(*t.app.db.SurveyDb, windows.boundStatement, windows.boundParams).size(), 3);
    EXPECT_EQ(t.ui.statusLine, QStringLiteral("Bereit"));
    // The numbers have to add up: lines read are lines taken plus lines refused.
    EXPECT_EQ(t.ui.lastMessage().text, u"Aus der Datei '" + file
                                           + u"' wurden 3 Zeilen gelesen: 3 übernommen, 0 abgelehnt.\r\n"
                                             u"Davon wurden 3 Prüfungsergebnisse eingelesen.");
    EXPECT_EQ(t.ui.lastMessage().title, QStringLiteral("Datenimport"));
}

// A line that is not read whole is not taken: each broken line is named
// with its line, field and reason, the others are read (a grade with a
// decimal comma keeps its decimal), and a file of nothing but such lines
// leaves the school's candidates as they were.
TEST_F(AbiturImportTest, LinesNotReadWholeAreNamedAndNotTaken)
{
    // Seven columns, so a line with three fields is reported as "3 statt 7".
    const QByteArray header =
        "\"IDNR\";\"Geschlecht\";\"Geburtsdatum\";\"LK1\";\"GKS\";\"Abiturnote\";\"Pruefstatus\"\r\n";
    struct Case {
        QByteArray line;
        // Where a text is given, the line is to be refused with exactly this reason.
        const char* refusal;  // nullptr: taken
    };
    const Case cases[] = {
        {"101;W;01.05.2005;D;E;2,3;1", nullptr},
        {"102;M;xx;M;E;2.35;1", "Feld Geburtsdatum: „xx“ ist weder ein Datum noch ein Geburtsjahr."},
        {"103;W;\"12.11.2004;D;E;2;1", "Anführungszeichen nicht geschlossen."},
        {"104;W;1.2.2004;E;D;1,75;1", nullptr},
        {"105;W;12.11.2004", "zu wenige Felder (3 statt 7)."},
        {";W;01.05.2005;D;E;2;1", "Feld IDNR: fehlt."},
        {"107;W;01.05.2005;D;E;2;Z", "Feld Pruefstatus: „Z“ ist keine Zahl."},
        {"108;W;01.05.2005;D;E;00x0.00;1", "Feld Abiturnote: „00x0.00“ ist keine Zahl."},
        {"109;W;31.02.2005;D;E;2;1", "Feld Geburtsdatum: „31.02.2005“ ist weder ein Datum noch ein Geburtsjahr."},
        {"110;W;01.05.2005;D;E;2;1;" + QByteArray(5000, 'x'),
         "die Zeile ist 5025 Zeichen lang, eine Zeile dieser Datei hat höchstens 1000."},
    };
    QByteArray text = header;
    QStringList refusals;
    for (qsizetype i = 0; i < std::ssize(cases); ++i) {
        text += cases[i].line + "\r\n";
        if (cases[i].refusal)
            refusals.append(QStringLiteral("Zeile %1").arg(i + 2) + (QByteArray(cases[i].refusal).startsWith("Feld") ? u", " : u": ")
                            + QString::fromUtf8(cases[i].refusal));
    }
    const QString file = t.writeFile(QStringLiteral("export/Abi.txt"), text);
    t.ui.queueFile(file);
    EXPECT_EQ(imports::ImportAbiturFile(t.app, &windows), imports::AbiturImportResult::Imported);
    // Candidates are numbered one after the other as they are taken: 101 becomes 00001 and 104
    // becomes 00002, without gaps for the refused lines. The grade 1,75 arrives rounded as 1,8.
    EXPECT_EQ(RowTexts(*t.app.db.SurveyDb, QStringLiteral("SELECT X93SLN, X93F1, X93NOTE, X93GEB FROM Satz93 WHERE zSNR = ? ORDER BY X93SLN"), {kSchool}),
              (QStringList{QStringLiteral("00001|D|2,3|2005"), QStringLiteral("00002|E|1,8|2004")}));
    EXPECT_EQ(t.ui.lastMessage().text,
              u"Aus der Datei '" + file + u"' wurden 10 Zeilen gelesen: 2 übernommen, 8 abgelehnt.\r\n"
              u"Davon wurden 2 Prüfungsergebnisse eingelesen.\r\n\r\nAbgelehnte Zeilen (nicht übernommen):\r\n"
              + refusals.join(u"\r\n"));
    EXPECT_EQ(t.ui.lastMessage().icon, platform::ui::Icon::Warning);

    // A file of nothing but refused lines leaves the candidates and the
    // lines staged before as they are.
    const QStringList before = candidates();
    // The staging table is compared as well, because a refused file must not empty it either.
    const QStringList staged = RowTexts(*t.app.db.AdminDb, QStringLiteral("SELECT IDNR FROM ABI ORDER BY IDNR"), {});
    ASSERT_EQ(staged.size(), 2);
    // Writes over the first file with the header and a single refused line.
    t.ui.queueFile(t.writeFile(QStringLiteral("export/Abi.txt"), header + "102;M;xx;M;E;2.35;1\r\n"));
    EXPECT_EQ(imports::ImportAbiturFile(t.app, &windows), imports::AbiturImportResult::EndedEarly);
    EXPECT_EQ(candidates(), before);
    EXPECT_EQ(RowTexts(*t.app.db.AdminDb, QStringLiteral("SELECT IDNR FROM ABI ORDER BY IDNR"), {}), staged);
    EXPECT_TRUE(t.ui.lastMessage().text.contains(u"1 abgelehnt.\r\nEs wurde nichts eingelesen."));
    EXPECT_TRUE(t.ui.lastMessage().text.contains(u"Zeile 2, Feld Geburtsdatum: „xx“"));
}

TEST_F(AbiturImportTest, WrongHeaderAndEmptyFileChangeNothing)
{
    // The school has no candidates of its own at this point, so an unchanged list means that
    // nothing was added.
    const QStringList before = candidates();
    // Written once in advance to learn the path, which the expected messages contain. Each case
    // then overwrites the same file.
    const QString path = t.writeFile(QStringLiteral("export/Abi.txt"), QByteArray());
    const struct {
        const char* name;
        // The binary case gives its length of 10 explicitly, because the bytes contain a NUL at
        // which a plain literal would end.
        QByteArray bytes;
        imports::AbiturImportResult result;
        QString message;  // "" when the import ends without a word
    } cases[] = {
        {"no \"GKS\"", "\"IDNR\";\"LK1\"\r\n1;D\r\n", imports::AbiturImportResult::EndedEarly, {}},
        // An empty file is one of another kind: its header test fails.
        {"empty", QByteArray(), imports::AbiturImportResult::EndedEarly, {}},
        {"binary", QByteArray("\"GKS\"\0\x01\x02PK", 10), imports::AbiturImportResult::EndedEarly,
         QStringLiteral("Die Datei '%1' ist keine Textdatei: sie enthält Steuerzeichen, die in keiner Importdatei "
                        "stehen. Es wurde nichts eingelesen.")
             .arg(path)},
        {"UTF-8 beyond 1252", QStringLiteral("\"IDNR\";\"GKS\";\"Staatsang\"\r\n1;D;Ωmega\r\n").toUtf8(),
         imports::AbiturImportResult::EndedEarly,
         QStringLiteral("Die Datei '%1' ist im Zeichensatz UTF-8 geschrieben und enthält in Zeile 2 das Zeichen „Ω“, das "
                        "der Zeichensatz Windows-1252 (ANSI) der Importdateien nicht kennt. Bitte speichern Sie die "
                        "Datei im Zeichensatz ANSI. Es wurde nichts eingelesen.")
             .arg(path)},
        {"header only", "\"IDNR\";\"GKS\"\r\n", imports::AbiturImportResult::EndedEarly,
         QStringLiteral("Aus der Datei '%1' wurden 0 Zeilen gelesen: 0 übernommen, 0 abgelehnt.\r\nEs wurde nichts "
                        "eingelesen.")
             .arg(path)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Messages of the case before would spoil the count of exactly one.
        t.ui.messages.clear();
        t.ui.queueFile(t.writeFile(QStringLiteral("export/Abi.txt"), c.bytes));
        EXPECT_EQ(imports::ImportAbiturFile(t.app, &windows), c.result);
        EXPECT_EQ(candidates(), before);
        // A file without the expected header ends without a message; files that can be named as
        // damaged or empty of lines get one.
        if (c.message.isEmpty()) {
            EXPECT_TRUE(t.ui.messages.isEmpty());
        } else {
            ASSERT_EQ(t.ui.messages.size(), 1);
            EXPECT_EQ(t.ui.lastMessage().text, c.message);
        }
    }
    // The user closes the file dialog without choosing. This has its own result and sets a flag,
    // unlike a file that was read and refused.
    t.ui.queueCancel();
    EXPECT_EQ(imports::ImportAbiturFile(t.app, &windows), imports::AbiturImportResult::Cancelled);
    EXPECT_TRUE(t.app.UserCancelled);
    EXPECT_TRUE(windows.calls.isEmpty());  // no examination window is open
}

TEST_F(AbiturImportTest, VocationalAdultEducationAndTheSchoolWithItsOwnSubjects)
{
    // Replaces the staged lines with a single one and so skips the file. The column names go into
    // the statement as text, while the values are bound.
    const auto stage = [&](const QString& columns, const QVariantList& values) {
        t.admin(QStringLiteral("DELETE FROM ABI"));
        QStringList marks;
        for (qsizetype i = 0; i < values.size(); ++i)
            marks.append(QStringLiteral("?"));
        t.admin(u"INSERT INTO ABI (" + columns + u") VALUES (" + marks.join(u", ") + u")", values);
    };
    // Needs no sorting, since every stage holds just one line.
    const QString query = QStringLiteral("SELECT X93SLN, X93SGL, X93FK, X93ABGART, X93BKZ, X93F1, X93F1A, X93F1T FROM Satz93 WHERE zSNR = ?");

    t.logIn(QStringLiteral("100005"));
    t.app.school.IsVocationalCollege = true;
    t.app.school.SchoolFormNumber = QStringLiteral("10");
    // Both schools get the same kinds of fields, and the school's type decides which are kept. The
    // vocational college takes track, class and certificate, the last in capitals, and leaves
    // Bildungsgang empty.
    stage(QStringLiteral("IDNR, Gliederung, Fachklasse, Zeugnis, Bildungsgang, LK1"),
          {QStringLiteral("1"), QStringLiteral("A01"), QStringLiteral("10900"), QStringLiteral("ab"), QStringLiteral("x"), QStringLiteral("D")});
    ASSERT_TRUE(imports::BuildAbiturRecordsFromImport(t.app).ok());
    EXPECT_EQ(RowTexts(*t.app.db.SurveyDb, query, {QStringLiteral("100005")}), QStringList{QStringLiteral("00001|A01|10900|AB|-|D|1|S")});

    t.logIn(QStringLiteral("100006"));
    t.app.school.IsAdultEducationCollege = true;
    t.app.school.SchoolFormNumber = QStringLiteral("25");
    stage(QStringLiteral("IDNR, Gliederung, Fachklasse, Zeugnis, Bildungsgang, LK1"),
          {QStringLiteral("1"), QStringLiteral("A01"), QStringLiteral("10900"), QStringLiteral("ab"), QStringLiteral("x"), QStringLiteral("M")});
    ASSERT_TRUE(imports::BuildAbiturRecordsFromImport(t.app).ok());
    // The other way round: only Bildungsgang is taken over, in capitals, and the three fields kept
    // for the vocational college stay empty.
    EXPECT_EQ(RowTexts(*t.app.db.SurveyDb, query, {QStringLiteral("100006")}), QStringList{QStringLiteral("00001|-|-|-|X|M|3|L")});

    // The school with its own subject table: its field, no type; the code
    // is bound, so a quote in it is only a code no table knows.
    t.logIn(QStringLiteral("184871"));
    t.app.school.SchoolFormNumber = QStringLiteral("20");
    // IB is found in that school's own subjects and gets field 1 but no type. O' is stored as it
    // stands with no field, and its quote doesn't break the lookup.
    stage(QStringLiteral("IDNR, LK1, LK2"), {QStringLiteral("1"), QStringLiteral("IB"), QStringLiteral("O'")});
    ASSERT_TRUE(imports::BuildAbiturRecordsFromImport(t.app).ok());
    EXPECT_EQ(RowTexts(*t.app.db.SurveyDb,
                       QStringLiteral("SELECT X93F1, X93F1A, X93F1T, X93F2, X93F2A FROM Satz93 WHERE zSNR = ?"), {QStringLiteral("184871")}),
              QStringList{QStringLiteral("IB|1|-|O'|-")});
}

TEST_F(AbiturImportTest, AnOverlongValueStaysEmptyAndAFailedWriteKeepsTheFormerCandidates)
{
    t.admin(QStringLiteral("DELETE FROM ABI"));
    // ZUVIEL doesn't fit the subject's column, and the date doesn't exist. From a file such a date
    // would refuse the line; staged directly, both values are left empty and the candidate is
    // still built.
    t.admin(QStringLiteral("INSERT INTO ABI (IDNR, LK1, LK2, Geburtsdatum) VALUES ('1', 'D', 'ZUVIEL', '31.02.2005')"));
    ASSERT_TRUE(imports::BuildAbiturRecordsFromImport(t.app).ok());
    EXPECT_EQ(RowTexts(*t.app.db.SurveyDb, QStringLiteral("SELECT X93SLN, X93F1, X93F2, X93GEB FROM Satz93 WHERE zSNR = ?"), {kSchool}),
              QStringList{QStringLiteral("00001|D|-|-")});

    const QStringList before = candidates();
    t.admin(QStringLiteral("INSERT INTO ABI (IDNR, LK1) VALUES ('2', 'M')"));
    // Lets the insert of the second candidate fail, when the first has already gone through. Only
    // a build that is undone as a whole can then leave the former list.
    testing_support::FailWritesTo(t.app.paths.SurveyDbPath, QStringLiteral("Satz93"), QStringLiteral("INSERT"),
                                  QStringLiteral("NEW.X93SLN = '00002'"));
    EXPECT_FALSE(imports::BuildAbiturRecordsFromImport(t.app).ok());
    // The former candidate is still there, neither deleted nor replaced by the half-finished
    // build.
    EXPECT_EQ(candidates(), before);
}

// The '***' marker that cannot be cleared would be read as a track: the
// build stops before it touches the candidates.
TEST_F(AbiturImportTest, AMarkerThatCannotBeClearedStopsTheBuild)
{
    t.admin(QStringLiteral("DELETE FROM ABI"));
    t.admin(QStringLiteral("INSERT INTO ABI (IDNR, LK1, Gliederung) VALUES ('1', 'D', '***')"));
    const QStringList before = candidates();
    // Only updates of ABI fail, so the step that clears the marker is hit while reading the table
    // still works.
    testing_support::FailWritesTo(t.app.paths.AdminDbPath, QStringLiteral("ABI"), QStringLiteral("UPDATE"));
    EXPECT_FALSE(imports::BuildAbiturRecordsFromImport(t.app).ok());
    EXPECT_EQ(candidates(), before);
}

// The tidying the record reader and the delivery writer share.
TEST_F(AbiturImportTest, TidyingDeletesEmptyCandidatesAndMendsNationalityAndStatus)
{
    // Removes the fixture's rows too, so the table holds just the cases below and the one foreign
    // row.
    t.survey(QStringLiteral("DELETE FROM Satz93"));
    // A row without number, year and nationality is deleted, even if it has a status; a year alone
    // is enough to keep it. Nationality 000 becomes an empty text, which shows as nothing between
    // the bars, while Null stays "-". The statuses 0, blank and Null become 1, and 2 stays.
    const struct {
        const char* sln;
        const char* geb;
        const char* nat;
        const char* stat;
        const char* after;  // "" deleted
    } cases[] = {
        {nullptr, nullptr, nullptr, "0", ""},
        {"00001", nullptr, "000", "0", "00001|-||1"},
        {"00002", "2005", "160", " ", "00002|2005|160|1"},
        {"00003", nullptr, nullptr, "2", "00003|-|-|2"},
        {nullptr, "2004", nullptr, nullptr, "-|2004|-|1"},
    };
    QStringList expected;
    for (const auto& c : cases) {
        // Turns nullptr into a database Null, which has to stay distinct from an empty text here.
        const auto v = [](const char* s) { return s ? QVariant(QString::fromUtf8(s)) : QVariant(); };
        t.survey(QStringLiteral("INSERT INTO Satz93 (zSNR, X93SLN, X93GEB, X93NAT, X93STAT) VALUES (?, ?, ?, ?, ?)"),
                 {kSchool, v(c.sln), v(c.geb), v(c.nat), v(c.stat)});
        if (*c.after)
            expected.append(QString::fromUtf8(c.after));
    }
    // This row would be deleted if it belonged to the school being tidied, so it shows that the
    // tidying is limited to one school.
    t.survey(QStringLiteral("INSERT INTO Satz93 (zSNR, X93NAT, X93STAT) VALUES ('100003', '000', '0')"));
    ASSERT_TRUE(transfer::reader::TidyAbiturRecords(t.app).ok());
    QStringList after = RowTexts(*t.app.db.SurveyDb,
                                 QStringLiteral("SELECT X93SLN, X93GEB, X93NAT, X93STAT FROM Satz93 WHERE zSNR = ?"), {kSchool});
    // The query has no order and one row has no number, so both lists are sorted as texts before
    // they are compared.
    after.sort();
    expected.sort();
    EXPECT_EQ(after, expected);
    // Another school's rows stay as they are.
    EXPECT_EQ(RowTexts(*t.app.db.SurveyDb, QStringLiteral("SELECT X93NAT, X93STAT FROM Satz93 WHERE zSNR = '100003'"), {}),
              QStringList{QStringLiteral("000|0")});
}

}  // namespace

#include "core/reading/ImportFileText.h"
#include "imports/TeachingLineImports.h"

#include "FakeImportWindows.h"
#include "ImportTestFiles.h"
#include "ImportTestValues.h"
#include "imports/ImportContext.h"

#include "core/App.h"
#include "platform/base/Text.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "support/DatabaseFaults.h"
#include "support/FakeForms.h"
#include "support/GoldenFiles.h"
#include "support/InstalledSchool.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

using testing_support::FakeImportWindows;
using testing_support::FakeWindow;
using testing_support::InstalledSchool;
using platform::ui::Answer;

using imports_testing::RowTexts;
using imports_testing::SampleImportFile;
using imports_testing::kSchool;
using namespace Qt::StringLiterals;

namespace {

QStringList texts(platform::db::Database& db, const QString& statement, const QVariantList& params = {})
{
    QStringList out;
    const auto r = db.firstColumn(statement, params);
    EXPECT_TRUE(r.ok()) << statement.toStdString();
    if (r.ok())
        for (const QVariant& v : r.value())
            out.append(platform::db::isNull(v) ? QStringLiteral("-") : platform::db::toText(v));
    return out;
}

QString Field(const QVariant& v)
{
    return platform::db::isNull(v) ? QStringLiteral("-") : platform::db::toText(v);
}

// --- pure parts ------------------------------------------------------------

TEST(TeachingLineRules, RecordVersionByTheLengthOfTheFirstTeachingLine)
{
    const struct {
        int length;
        const char* version;  // "" none
    } cases[] = {{140, "V710"}, {98, "V710"}, {97, "V670"}, {96, "V660"}, {56, "V660"}, {55, ""}, {0, ""}};
    for (const auto& c : cases) {
        const auto v = imports::RecordVersionForLineLength(c.length);
        EXPECT_EQ(v.value_or(QString()), QLatin1String(c.version)) << c.length;
    }
}

TEST(TeachingLineRules, RouteTestFindsRecord70AndTheLineAfterIt)
{
    const QString teaching97 = QStringLiteral("71100002").leftJustified(97, u' ');
    const struct {
        const char* name;
        QStringList lines;
        bool record;
        int minutes;
        const char* version;
    } cases[] = {
        {"text file", {QStringLiteral("\"Klasse\";\"WoStd\""), QStringLiteral("05a;2")}, false, 0, ""},
        {"model 45, V670", {QStringLiteral("00100002160616V670"), QStringLiteral("7010000245"), teaching97}, true, 45, "V670"},
        {"model 01 is minutes", {QStringLiteral("7010000201"), teaching97}, true, 1, "V670"},
        {"any other model is minutes", {QStringLiteral("7010000260"), teaching97}, true, 1, "V670"},
        {"70 as the last line", {QStringLiteral("7010000245")}, true, 45, ""},
        {"a short next line keeps the version", {QStringLiteral("7010000245"), QStringLiteral("71100002")}, true, 45, ""},
        {"70 inside a line does not count", {QStringLiteral(" 7010000245")}, false, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const imports::UvdFileRoute route = imports::ScanUvdFileRoute(c.lines);
        EXPECT_EQ(route.recordFile, c.record);
        EXPECT_EQ(route.fileMinutesPerUnit, c.minutes);
        EXPECT_EQ(route.version.value_or(QString()), QLatin1String(c.version));
    }
}

TEST(TeachingLineRules, QuoteDecimalHoursLines)
{
    const struct {
        const char* name;
        QByteArray in;
        QByteArray out;
        bool unchanged;
    } cases[] = {
        {"quoted header name in the middle", "\"Klasse\";\"WoStd\";\"Fach\"\r\n05a;1,5;D\r\n05b;2;M\r\n",
         "\"Klasse\";\"WoStd\";\"Fach\"\r\n05a;\"1,5\";D;\r\n05b;2;M\r\n", false},
        {"bare name in any case", "Klasse;wostd;Fach\r\n05a;1,5;D\r\n", "Klasse;wostd;Fach\r\n05a;\"1,5\";D;\r\n", false},
        {"hours as the last field", "\"Klasse\";\"WoStd\"\r\n05a;0,5\r\n", "\"Klasse\";\"WoStd\"\r\n05a;\"0,5\";\r\n", false},
        {"already quoted", "\"Klasse\";\"WoStd\"\r\n05a;\"1,5\"\r\n", "\"Klasse\";\"WoStd\"\r\n05a;\"1,5\"\r\n", true},
        {"a comma in another field", "\"Klasse\";\"WoStd\";\"Fach\"\r\n05a;2;D,E\r\n", "\"Klasse\";\"WoStd\";\"Fach\"\r\n05a;2;D,E\r\n", true},
        {"no hours column", "\"Klasse\";\"Fach\"\r\n05a;1,5\r\n", "\"Klasse\";\"Fach\"\r\n05a;1,5\r\n", true},
        {"a line too short for the column", "\"Klasse\";\"Fach\";\"WoStd\"\r\n05a\r\n", "\"Klasse\";\"Fach\";\"WoStd\"\r\n05a\r\n", true},
        {"a line ending in ';' gets a second", "\"Klasse\";\"WoStd\"\r\n05a;1,5;\r\n", "\"Klasse\";\"WoStd\"\r\n05a;\"1,5\";;\r\n", false},
        {"LF endings and no final ending kept", "\"Klasse\";\"WoStd\"\n05a;1,5\n05b;2,5", "\"Klasse\";\"WoStd\"\n05a;\"1,5\";\n05b;\"2,5\";", false},
        {"the first matching header field counts", "\"WoStd\";\"WoStd\"\r\n1;2,5\r\n", "\"WoStd\";\"WoStd\"\r\n1;2,5\r\n", true},
        {"empty file", "", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool unchanged = !c.unchanged;
        EXPECT_EQ(imports::QuoteDecimalHoursText(c.in, &unchanged), c.out);
        EXPECT_EQ(unchanged, c.unchanged);
    }
}

TEST(TeachingLineRules, ExternDatLayoutsPerLengthAndSchoolKind)
{
    const QString shortLine = QStringLiteral("5a BGK 4D   MUE 2814123A");          // 24
    const QString longLine = QStringLiteral("BFS1  AGK 4D   MUE 2814123A");       // 27
    const QString software = QStringLiteral("Plan").leftJustified(20) + QStringLiteral("3.1").leftJustified(20);
    ASSERT_EQ(shortLine.size(), 24);
    ASSERT_EQ(longLine.size(), 27);
    const struct {
        const char* name;
        QString line;
        bool vocational;
        const char* cut;  // Klasse|TKM|Gruppe|Wstd|Fach|Lehrer|Schueler|Dummy|Fremde|Bildungsgang|Produktname|Produktversion
    } cases[] = {
        {"24, general school", shortLine, false, "5a B|-|GK| 4|D   |MUE |28|14|1|23A|-|-"},
        {"24, vocational college", shortLine, true, "5a|B|GK| 4|D   |MUE |28|14|1|23A|-|-"},
        {"64, general school", shortLine + software, false, "5a B|-|GK| 4|D   |MUE |28|14|1|23A|Plan                |3.1                 "},
        {"64, vocational college", shortLine + software, true, "5a|B|GK| 4|D   |MUE |28|14|1|23A|Plan                |3.1                 "},
        {"27, any school", longLine, false, "BFS1|A|GK| 4|D   |MUE |28|14|1|23A|-|-"},
        {"67, vocational college", longLine + software, true, "BFS1|A|GK| 4|D   |MUE |28|14|1|23A|Plan                |3.1                 "},
    };
    const QStringList columns{QStringLiteral("Klasse"), QStringLiteral("TKM"), QStringLiteral("Gruppe"), QStringLiteral("Wstd"),
                              QStringLiteral("Fach"), QStringLiteral("Lehrer"), QStringLiteral("Schueler"), QStringLiteral("Dummy"),
                              QStringLiteral("Fremde"), QStringLiteral("Bildungsgang"), QStringLiteral("Produktname"),
                              QStringLiteral("Produktversion")};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto layout = imports::ExternDatLayoutOfLength(static_cast<int>(c.line.size()));
        ASSERT_TRUE(layout.has_value());
        const imports::StagedRow row = imports::CutExternDatLine(c.line, *layout, c.vocational);
        QStringList got;
        for (const QString& column : columns)
            got.append(Field(row.value(column)));
        EXPECT_EQ(got.join(u'|'), QString::fromUtf8(c.cut));
    }
    for (int length : {0, 1, 23, 25, 26, 28, 63, 65, 66, 68, 100})
        EXPECT_FALSE(imports::ExternDatLayoutOfLength(length).has_value()) << length;
}

// Each line is cut in the layout its length tells; a line of another
// length is refused by its line while the reading goes on. Nothing tells
// where such a line stood: before a main line it is refused alone, and the
// unit before it stays.
TEST(TeachingLineRules, ExternDatEachLineInItsOwnLayoutABadLengthRefusedByItsLine)
{
    const QString shortLine = QStringLiteral("5a  GK 4D   MUE 2814123A");
    const QString longLine = QStringLiteral("BFS1  AGK 4D   MUE 2814123A") + QString(40, u' ');
    const QString file = shortLine + u"\r\n\r\n" + longLine + u"\r\n" + u"zu kurz\r\n" + shortLine + u"\r\n";
    const imports::ExternDatFile parsed = imports::ParseExternDat(file, false);
    ASSERT_EQ(parsed.rows.size(), 3);  // the empty line passed over, the bad one alone left out
    EXPECT_EQ(parsed.rows[0].value(QStringLiteral("Klasse")).toString(), QStringLiteral("5a"));
    EXPECT_EQ(parsed.rows[1].value(QStringLiteral("Klasse")).toString(), QStringLiteral("BFS1"));
    EXPECT_EQ(parsed.rows[2].value(QStringLiteral("Klasse")).toString(), QStringLiteral("5a"));
    EXPECT_EQ(parsed.report.linesRead, 4);
    EXPECT_EQ(parsed.report.rowLines, (QList<int>{1, 3, 5}));
    EXPECT_EQ(core::reading::RefusedLinesText(parsed.report.refused),
              QStringLiteral("Zeile 4: die Zeile ist 7 Zeichen lang, erwartet werden 24, 27, 64 oder 67."));
    // The log keeps the line as it stands in the file.
    ASSERT_EQ(parsed.report.refused.size(), 1);
    EXPECT_EQ(parsed.report.refused.first().text, QStringLiteral("zu kurz"));

    const imports::ExternDatFile good = imports::ParseExternDat(shortLine + u"\n" + shortLine, false);
    EXPECT_EQ(good.rows.size(), 2);
    EXPECT_TRUE(good.report.refused.isEmpty());
}

// Extern.dat's good unit "6b … E SCH" beside a broken line: a line of no
// layout's length cannot be read, and is refused alone unless a follow
// line of the unit comes after it; a follow line of the unit with a count
// that is no number takes the unit along.
TEST(TeachingLineRules, ExternDatABrokenLineTakesOnlyItsOwnUnitAlong)
{
    const QString first = QStringLiteral("5a  GK 4D   MUE 2814123A");
    const QString good = QStringLiteral("6b  GK 2E   SCH 2612023A");
    const QString team = QStringLiteral("       2    ABE     023A");  // another teacher of the unit
    const QString last = QStringLiteral("9a  GK 1SP  NEU 2010023A");
    ASSERT_EQ(team.size(), 24);
    const QString longLine = QStringLiteral("7b  GK 2M   ABE 2010023A") + QString(4976, u'x');
    const struct {
        const char* name;
        QStringList middle;
        QList<int> taken;
        const char* refused;
    } cases[] = {
        {"too short, another class, after", {good, QStringLiteral("7b  GK 2")}, {1, 2, 4},
         "Zeile 3: die Zeile ist 8 Zeichen lang, erwartet werden 24, 27, 64 oder 67."},
        {"too short, the same class, before", {QStringLiteral("6b  GK 2"), good}, {1, 3, 4},
         "Zeile 2: die Zeile ist 8 Zeichen lang, erwartet werden 24, 27, 64 oder 67."},
        {"5,000 characters, after", {good, longLine}, {1, 2, 4},
         "Zeile 3: die Zeile ist 5000 Zeichen lang, eine Zeile dieser Datei hat höchstens 67."},
        {"a team teacher of the unit with a count that is no number", {good, QString(team).replace(16, 2, QStringLiteral("xx"))},
         {1, 4}, "Zeile 2: gehört zur selben Unterrichtseinheit wie Zeile 3 und wird mit ihr nicht übernommen.|"
                 "Zeile 3, Feld SchGes: „xx“ ist keine Zahl."},
        {"unreadable before a team teacher of the unit", {good, QStringLiteral("zu kurz"), team}, {1, 5},
         "Zeile 2: gehört zur selben Unterrichtseinheit wie Zeile 3 und wird mit ihr nicht übernommen.|"
         "Zeile 3: die Zeile ist 7 Zeichen lang, erwartet werden 24, 27, 64 oder 67.|"
         "Zeile 4: gehört zur selben Unterrichtseinheit wie Zeile 3 und wird mit ihr nicht übernommen."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList lines = QStringList{first} + c.middle + QStringList{last};
        const imports::ExternDatFile parsed = imports::ParseExternDat(lines.join(QStringLiteral("\r\n")), false);
        EXPECT_EQ(parsed.report.rowLines, c.taken);
        QStringList notes;
        for (const core::reading::RefusedLine& r : parsed.report.refused) {
            notes.append(core::reading::RefusedLineText(r));
            // Each refused line goes to the log as it stands.
            EXPECT_EQ(r.text, lines.at(r.line - 1));
        }
        EXPECT_EQ(notes.join(u'|'), QString::fromUtf8(c.refused));
    }
}

// Only the counts the building reads refuse a unit: the girls are read at
// general schools alone; a decimal comma and a blank count are no fault.
TEST(TeachingLineRules, TheCountsTheBuildingReadsDecide)
{
    auto line = [](const char* hours, const char* girls) {
        return imports::StagedRow{{QStringLiteral("Klasse"), QStringLiteral("05a")}, {QStringLiteral("Fach"), QStringLiteral("D")},
                                  {QStringLiteral("Lehrer"), QStringLiteral("MUE")}, {QStringLiteral("WoStd"), QString::fromUtf8(hours)},
                                  {QStringLiteral("SchGes"), QStringLiteral("20")}, {QStringLiteral("SchWeibl"), QString::fromUtf8(girls)}};
    };
    const QList<imports::StagedRow> rows{line("2", "abc"), line("1,5", "10"), line(" ", "10")};
    imports::StagingLoadReport file;
    file.rowLines = {2, 3, 4};
    const imports::UvdLineCheck general = imports::CheckUvdTextLines(rows, file, false);
    EXPECT_EQ(general.refusedRows, QList<int>{0});
    ASSERT_EQ(general.notes.size(), 1);
    EXPECT_EQ(core::reading::RefusedLineText(general.notes.first()), QStringLiteral("Zeile 2, Feld SchWeibl: „abc“ ist keine Zahl."));
    const imports::UvdLineCheck vocational = imports::CheckUvdTextLines(rows, file, true);
    EXPECT_TRUE(vocational.refusedRows.isEmpty());
    EXPECT_TRUE(vocational.notes.isEmpty());
}

// A teacher's code longer than the four characters its field holds would
// be stored as no teacher: the line is refused and its unit with it; four
// characters, and a follow line's code of four, are taken.
TEST(TeachingLineRules, ATeacherCodeLongerThanItsFieldRefusesItsUnit)
{
    auto line = [](const char* klasse, const char* fach, const char* teacher) {
        return imports::StagedRow{{QStringLiteral("Klasse"), QString::fromUtf8(klasse)}, {QStringLiteral("Fach"), QString::fromUtf8(fach)},
                                  {QStringLiteral("Lehrer"), QString::fromUtf8(teacher)}, {QStringLiteral("WoStd"), QStringLiteral("2")},
                                  {QStringLiteral("SchGes"), QStringLiteral("20")}, {QStringLiteral("SchWeibl"), QStringLiteral("10")}};
    };
    const QList<imports::StagedRow> rows{line("05a", "D", "MUEL"), line("", "", "ABE"), line("05b", "M", "Mönchengladbach"),
                                         line("", "", "SCH"), line("06a", "E", "SCH")};
    imports::StagingLoadReport file;
    file.rowLines = {2, 3, 4, 5, 6};
    for (const bool vocational : {false, true}) {
        SCOPED_TRACE(vocational ? "vocational" : "general");
        const imports::UvdLineCheck check = imports::CheckUvdTextLines(rows, file, vocational);
        EXPECT_EQ(check.refusedRows, (QList<int>{2, 3}));
        EXPECT_EQ(core::reading::RefusedLinesText(check.notes),
                  QStringLiteral("Zeile 4, Feld Lehrer: „Mönchengladbach“ ist mit 15 Zeichen länger als die 4 Zeichen des "
                                 "Feldes.\r\n"
                                 "Zeile 5: gehört zur selben Unterrichtseinheit wie Zeile 4 und wird mit ihr nicht übernommen."));
    }
}

// --- the imports on an installed school ---------------------------------------

class TeachingLineImportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        t.app.paths.SchemaIniPath = t.path(QStringLiteral("KVQPC32/schema.ini"));
        t.app.now = [] { return QDateTime(QDate(2023, 9, 14), QTime(8, 5)); };
        asSchool(kSchool, QStringLiteral("GY"), QStringLiteral("20"), false);
        t.survey(QStringLiteral("DELETE FROM Satz71"));
        t.survey(QStringLiteral("DELETE FROM Satz20"));
        imports::ImportContextOf(t.app) = imports::ImportContext();
        services.windows = &windows;
    }

    void asSchool(const QString& school, const QString& form, const QString& number, bool vocational)
    {
        t.logIn(school);
        t.app.school.SchoolForm = form;
        t.app.school.SchoolFormNumber = number;
        t.app.school.IsVocationalCollege = vocational;
        t.app.school.IsGeneralSchool = !vocational;
        t.app.school.MinutesPerUnit = 45;
        t.app.school.UnitsPerLessonHour = 1;
    }

    void storeModel(const QString& model)
    {
        t.survey(QStringLiteral("DELETE FROM Satz01 WHERE zSNR = ?"), {t.app.school.CurrentSchoolNumber});
        t.survey(QStringLiteral("INSERT INTO Satz01 (zSNR, B01MODEL) VALUES (?, ?)"), {t.app.school.CurrentSchoolNumber, model});
    }

    // A school in the minute model with one teacher (1147.5 minutes to
    // teach, id 901) and one teaching line.
    void aMinuteSchoolWithATeacherAndALine()
    {
        storeModel(QStringLiteral("01"));
        t.app.school.MinutesPerUnit = 1;
        t.app.school.UnitsPerLessonHour = 45;
        t.app.options.MinuteModel = true;
        t.survey(QStringLiteral("DELETE FROM Satz61 WHERE zSNR = ?"), {kSchool});
        t.survey(QStringLiteral("INSERT INTO Satz61 (L61SatzID, zSNR, L61LEHK, L61PS) VALUES (901, ?, 'MUE', 1147.5)"), {kSchool});
        t.survey(QStringLiteral("INSERT INTO Satz71 (zSNR, U71UENR, U71ZM, U71FACH, U71WST) VALUES (?, '0001', 'H', 'D', 90)"),
                 {kSchool});
    }

    QStringList lessons(const QString& school = kSchool)
    {
        return texts(*t.app.db.SurveyDb,
                     QStringLiteral("SELECT U71UENR & ' ' & U71ZM & ' ' & U71JG & U71P & ' ' & U71FACH & ' ' & U71WST & ' ' & "
                                    "U71LEHK FROM Satz71 WHERE zSNR = ? ORDER BY U71UENR, U71ZM"),
                     {school});
    }

    // A unit in the placeholder subject and a follow line in it, and a
    // lesson of another school in it.
    void addPlaceholderUnits()
    {
        const QString insert = QStringLiteral("INSERT INTO Satz71 (zSNR, U71UENR, U71ZM, U71JG, U71P, U71FACH, U71WST) VALUES (?, ?, ?, '09', 'a', ?, 2)");
        t.survey(insert, {kSchool, QStringLiteral("0090"), QStringLiteral("H"), QStringLiteral("XX")});
        t.survey(insert, {kSchool, QStringLiteral("0090"), QStringLiteral("F"), QStringLiteral("D")});
        t.survey(insert, {kSchool, QStringLiteral("0091"), QStringLiteral("H"), QStringLiteral("D")});
        t.survey(insert, {kSchool, QStringLiteral("0091"), QStringLiteral("F"), QStringLiteral("XX")});
        t.survey(insert, {QStringLiteral("100003"), QStringLiteral("0090"), QStringLiteral("H"), QStringLiteral("XX")});
    }

    InstalledSchool t;
    FakeImportWindows windows;
    imports::TeachingLineImportServices services;
};

TEST_F(TeachingLineImportTest, TextFileWithDecimalCommasIsRewrittenLoadedTwiceAndBuilt)
{
    const QByteArray original = SampleImportFile(QStringLiteral("UVD.TXT"));
    ASSERT_FALSE(original.isEmpty());
    const QString file = t.writeFile(QStringLiteral("export/UVD.TXT"), original);
    // An older copy of an earlier import is replaced, never read.
    t.writeFile(QStringLiteral("export/UVD.TXT.bak"), "alt\r\n");
    t.ui.queueFile(file);
    EXPECT_EQ(imports::ImportUVDFile(t.app, services), imports::TeachingImportResult::Imported);

    EXPECT_EQ(t.readFile(file + QStringLiteral(".bak")), original);
    testing_support::ExpectGoldenFile(QStringLiteral("imports/UVD.TXT.rewritten"), t.readFile(file));
    EXPECT_EQ(imports::ImportContextOf(t.app).ImportTableKind, 1);
    EXPECT_FALSE(imports::ImportContextOf(t.app).UVDFileIsRecordFile);
    EXPECT_EQ(imports::ImportContextOf(t.app).TextIsam.value(QStringLiteral("MaxScanrows")), QStringLiteral("1"));

    // The second load read every line of the rewritten file, the hours as
    // the file spelt them (the builder has since folded the staged rows).
    EXPECT_EQ(texts(*t.app.db.AdminDb, QStringLiteral("SELECT Klasse & ' ' & WoStd FROM IMPUVD")),
              (QStringList{QStringLiteral("05a 4"), QStringLiteral("05a 1,5"), QStringLiteral("06b 2,5"), QStringLiteral("07a 2"),
                           QStringLiteral("07a ")}));
    EXPECT_EQ(t.adminCount(QStringLiteral("SELECT * FROM Protokoll WHERE satz Like '05a*'")), 0);
    // Built with the hours as the file gave them: the unit in "XX" and its
    // follow line were refused before the correction pass, which would have
    // folded them into one row (class 07, 28 pupils, 14 girls).
    EXPECT_EQ(lessons(), (QStringList{QStringLiteral("0001 H 05A D 4 MUE"), QStringLiteral("0002 H 05A M 1.5 ABE"),
                                      QStringLiteral("0003 H 06B E 2.5 SCH")}));
    EXPECT_EQ(texts(*t.app.db.AdminDb,
                    QStringLiteral("SELECT SatzNr & ' ' & Klasse & ' ' & WoStd & ' ' & SchGes & ' ' & SchWeibl FROM UVD "
                                   "ORDER BY SatzNr")),
              (QStringList{QStringLiteral("1 05a 4 28 14"), QStringLiteral("2 05a 1,5 28 14"),
                           QStringLiteral("3 06b 2,5 26 12")}));
    EXPECT_EQ(texts(*t.app.db.SurveyDb, QStringLiteral("SELECT I20SVS & '|' & I20SVSVR FROM Satz20 WHERE zSNR = ? AND I20BELEG = 'UVD'"), {kSchool}),
              QStringList{QStringLiteral("Plan (Beispiel)|3.1")});

    // The rewritten file loads in one pass: nothing is left to quote.
    const QByteArray rewritten = t.readFile(file);
    t.ui.queueFile(file);
    EXPECT_EQ(imports::ImportUVDFile(t.app, services), imports::TeachingImportResult::Imported);
    EXPECT_EQ(t.readFile(file), rewritten);
    EXPECT_EQ(t.readFile(file + QStringLiteral(".bak")), rewritten);
}

TEST_F(TeachingLineImportTest, RecordFilesOfThreeVersionsAreReadInTheirLayouts)
{
    const struct {
        const char* file;
        const char* version;
        const char* model;  // of the school before
        QStringList lessons;
        int minutes;
    } cases[] = {
        {"UVD_V710.txt", "V710", "45", {QStringLiteral("0001 H 05a D 4 MUE"), QStringLiteral("0002 H 06b M 3 ABE")}, 45},
        {"UVD_V670.txt", "V670", "45", {QStringLiteral("0001 H 05a D 4 MUE"), QStringLiteral("0002 H 06b M 3 ABE")}, 45},
        {"UVD_V660.txt", "V660", "01", {QStringLiteral("0001 H 05a D 180 MUE"), QStringLiteral("0002 H 06b M 135 ABE")}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        t.survey(QStringLiteral("DELETE FROM Satz71"));
        storeModel(QLatin1String(c.model));
        t.app.school.MinutesPerUnit = c.minutes;
        const QString file = t.writeFile(QStringLiteral("export/") + QLatin1String(c.file), SampleImportFile(QLatin1String(c.file)));
        t.ui.queueFile(file);
        EXPECT_EQ(imports::ImportUVDFile(t.app, services), imports::TeachingImportResult::Imported);
        const imports::ImportContext& context = imports::ImportContextOf(t.app);
        EXPECT_TRUE(context.UVDFileIsRecordFile);
        EXPECT_EQ(context.RecordFile.FileVersionCode, QLatin1String(c.version));
        EXPECT_EQ(context.RecordFile.FileMinutesPerUnit, c.minutes);
        EXPECT_EQ(context.RecordFile.FileHourFieldWidth, 7);
        // The line in "XX" is not read.
        EXPECT_EQ(lessons(), c.lessons);
        // Counted hours follow the weekly hours.
        EXPECT_EQ(texts(*t.app.db.SurveyDb, QStringLiteral("SELECT U71ZSTD FROM Satz71 WHERE zSNR = ? ORDER BY U71UENR"), {kSchool}),
                  (QStringList{c.lessons[0].section(u' ', 4, 4), c.lessons[1].section(u' ', 4, 4)}));
        // The file was not touched.
        EXPECT_EQ(t.readFile(file), SampleImportFile(QLatin1String(c.file)));
    }
}

// A record file's broken teaching line is refused before anything is
// written, and with it the further lines of its unit; the notice counts the
// lines and names each one not taken, and the other units are read.
TEST_F(TeachingLineImportTest, ABrokenRecordLineKeepsItsUnitOut)
{
    QList<QByteArray> sample = SampleImportFile(QStringLiteral("UVD_V710.txt")).split('\n');
    ASSERT_TRUE(sample.value(2).startsWith("7110000200011 05a"));
    // A team teacher of the first unit, line 4 of the file.
    QByteArray follow = sample[2];
    follow[12] = '6';
    follow.replace(follow.indexOf("MUE"), 3, "SCH");
    sample.insert(3, follow);
    const struct {
        const char* name;
        QByteArray line3;
        const char* refusal;
    } cases[] = {
        {"another school's number", QByteArray(sample[2]).replace(2, 6, "100003"),
         "Zeile 3, Satzart 71, Feld Schulnummer: die Schulnummer „100003“ ist nicht die der Schule (100002)."},
        {"5,000 characters", sample[2].trimmed() + QByteArray(5000 - sample[2].trimmed().size(), 'A') + "\r",
         "Zeile 3, Satzart 71: die Zeile ist 5000 Zeichen lang, eine Zeile dieser Datei hat höchstens 1000."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        t.survey(QStringLiteral("DELETE FROM Satz71"));
        t.ui.messages.clear();
        QList<QByteArray> lines = sample;
        lines[2] = c.line3;
        const QString file = t.writeFile(QStringLiteral("export/UVD.txt"), lines.join('\n'));
        t.ui.queueFile(file);
        t.ui.queueAnswer(Answer::Yes);
        EXPECT_EQ(imports::ImportUVDFile(t.app, services), imports::TeachingImportResult::Imported);
        EXPECT_EQ(lessons(), QStringList{QStringLiteral("0001 H 06b M 3 ABE")});
        ASSERT_FALSE(t.ui.messages.isEmpty());
        EXPECT_EQ(t.ui.lastMessage().text,
                  u"Aus der Datei '" + file + u"' wurden 4 Zeilen gelesen: 2 übernommen, 2 abgelehnt.\r\n"
                  u"1 Zeile der Unterrichtsverteilung wurde in die Daten der Schule eingelesen.\r\n\r\n"
                  u"Abgelehnte Zeilen (nicht übernommen):\r\n" + QString::fromUtf8(c.refusal) +
                  u"\r\nZeile 4, Satzart 71: gehört zur selben Unterrichtseinheit wie Zeile 3 und wird mit ihr nicht "
                  u"übernommen.");
    }
}

// A record file of an older version has its numbers where the reader cuts
// them for that version: hours or pupils that are no number are refused by
// their line and field, with the unit they stand in, in every version, and
// never stored as 0.
TEST_F(TeachingLineImportTest, ARecordFilesNumbersAreCheckedWhereItsVersionHasThem)
{
    const struct {
        const char* file;
        const char* model;
        QString kept;  // the other unit
    } files[] = {
        {"UVD_V710.txt", "45", QStringLiteral("0001 H 05a D 4 MUE")},
        {"UVD_V670.txt", "45", QStringLiteral("0001 H 05a D 4 MUE")},
        {"UVD_V660.txt", "01", QStringLiteral("0001 H 05a D 180 MUE")},
    };
    const struct {
        const char* field;
        const char* value;
    } faults[] = {{"U71WST", "00x3.00"}, {"U71S", "00x6"}};
    for (const auto& f : files) {
        for (const auto& fault : faults) {
            SCOPED_TRACE(std::string(f.file) + " " + fault.field);
            t.survey(QStringLiteral("DELETE FROM Satz71"));
            storeModel(QLatin1String(f.model));
            t.app.school.MinutesPerUnit = QLatin1String(f.model) == u"45" ? 45 : 1;
            t.ui.messages.clear();
            QList<QByteArray> lines = SampleImportFile(QLatin1String(f.file)).split('\n');
            QByteArray& line = lines[3];
            ASSERT_TRUE(line.startsWith("7110000200011 06b"));
            // The hours end where the subject begins; the pupils follow the
            // teacher's code.
            const qsizetype subject = line.indexOf("M ABE");
            const QByteArray value(fault.value);
            if (QByteArrayView(fault.field) == "U71WST")
                line.replace(subject - 7, 7, value);
            else
                line.replace(subject + 6, 4, value);
            const QString path = t.writeFile(QStringLiteral("export/UVD.txt"), lines.join('\n'));
            t.ui.queueFile(path);
            EXPECT_EQ(imports::ImportUVDFile(t.app, services), imports::TeachingImportResult::Imported);
            EXPECT_EQ(lessons(), QStringList{f.kept});
            ASSERT_FALSE(t.ui.messages.isEmpty());
            EXPECT_TRUE(t.ui.lastMessage().text.contains(u"Zeile 4, Satzart 71, Feld " + QLatin1String(fault.field) + u": „"
                                                         + QLatin1String(fault.value) + u"“ ist keine Zahl."))
                << t.ui.lastMessage().text.toStdString();
        }
    }
}

TEST_F(TeachingLineImportTest, RecordFileInTheHourModelTurnsAMinuteSchoolToHours)
{
    aMinuteSchoolWithATeacherAndALine();
    FakeWindow teaching(t.app.forms, QStringLiteral("frmUVD223"));

    t.ui.queueAnswer(Answer::Yes);  // the school's lines go first
    const QString file = t.writeFile(QStringLiteral("export/UVD.txt"), SampleImportFile(QStringLiteral("UVD_V710.txt")));
    t.ui.queueFile(file);
    EXPECT_EQ(imports::ImportUVDFile(t.app, services), imports::TeachingImportResult::Imported);

    QStringList shown;
    for (const auto& m : t.ui.messages)
        shown.append(m.title + u": " + m.text);
    // The question before anything is touched; then the school takes the
    // file's model before the lines come in.
    EXPECT_EQ(shown, (QStringList{QStringLiteral(": Sollen bereits vorhandene UVD-Daten zuvor gelöscht werden?"),
                                  QStringLiteral("Hinweis: Die Zeitwerte in LID wurden in das Stundenmodell umgerechnet."),
                                  u"Datenimport: " + imports::TeachingLinesReadNotice(file, 2)}));
    EXPECT_EQ(lessons(), (QStringList{QStringLiteral("0001 H 05a D 4 MUE"), QStringLiteral("0002 H 06b M 3 ABE")}));
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT B01MODEL FROM Satz01 WHERE zSNR = ?"), {kSchool}).toString(), QStringLiteral("45"));
    EXPECT_DOUBLE_EQ(t.surveyValue(QStringLiteral("SELECT L61PS FROM Satz61 WHERE L61SatzID = 901")).toDouble(), 25.5);
    // The teacher's hours by the new lines: 4 hours of D.
    EXPECT_DOUBLE_EQ(t.surveyValue(QStringLiteral("SELECT L61EUVD FROM Satz61 WHERE L61SatzID = 901")).toDouble(), 4.0);
    EXPECT_FALSE(t.app.options.MinuteModel);
    EXPECT_EQ(t.app.school.MinutesPerUnit, 45);
    EXPECT_EQ(t.app.school.UnitsPerLessonHour, 1);
    EXPECT_EQ(windows.calls,
              (QStringList{QStringLiteral("frmUVD223.Grid1.FEHLER hidden"), QStringLiteral("tick off"),
                           QStringLiteral("frmUVD223.Grid1 bound"), QStringLiteral("frmUVD223.Grid1.FEHLER shown"),
                           QStringLiteral("frmUVD223.Grid1 caption UVD223 - Angaben in Unterrichtseinheiten zu 45 Minuten"),
                           QStringLiteral("frmUVD223.Grid1.U71WST caption Wo-|chen-|Std.|120"),
                           QStringLiteral("frmUVD223 Löschen shown")}));
}

// Escape (or the title bar's close) at the question whether the school's
// lines go first: either answer would change them, so the import ends there,
// says that nothing changed, and neither the lines nor the teachers' time
// values nor the model are touched.
TEST_F(TeachingLineImportTest, EscapeAtTheRecordFilesQuestionChangesNothing)
{
    aMinuteSchoolWithATeacherAndALine();
    FakeWindow teaching(t.app.forms, QStringLiteral("frmUVD223"));
    const QStringList linesBefore = lessons();

    t.ui.queueAnswer(Answer::Cancel);
    t.ui.queueFile(t.writeFile(QStringLiteral("export/UVD.txt"), SampleImportFile(QStringLiteral("UVD_V710.txt"))));
    EXPECT_EQ(imports::ImportUVDFile(t.app, services), imports::TeachingImportResult::Declined);

    ASSERT_EQ(t.ui.messages.size(), 2);
    EXPECT_EQ(t.ui.messages[0].text, QStringLiteral("Sollen bereits vorhandene UVD-Daten zuvor gelöscht werden?"));
    EXPECT_TRUE(t.ui.messages[0].escapeCancels);
    EXPECT_EQ(t.ui.messages[1].text, QStringLiteral("Der Import wurde abgebrochen. Es wurden keine Daten geändert."));
    EXPECT_EQ(lessons(), linesBefore);
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT B01MODEL FROM Satz01 WHERE zSNR = ?"), {kSchool}).toString(), QStringLiteral("01"));
    EXPECT_DOUBLE_EQ(t.surveyValue(QStringLiteral("SELECT L61PS FROM Satz61 WHERE L61SatzID = 901")).toDouble(), 1147.5);
    EXPECT_TRUE(t.app.options.MinuteModel);
    EXPECT_EQ(t.app.school.MinutesPerUnit, 1);
    EXPECT_EQ(t.app.school.UnitsPerLessonHour, 45);
    // The error column hidden for the reading is shown again.
    EXPECT_EQ(windows.calls, (QStringList{QStringLiteral("frmUVD223.Grid1.FEHLER hidden"), QStringLiteral("frmUVD223.Grid1.FEHLER shown")}));
}

// A record file that brings no teaching line to take (every one refused,
// or none at all, or its time-model line refused) asks nothing, though Ja
// waits, and deletes nothing: the
// school's lines, its model and the teachers' time values stay, and the
// lines not taken are named.
TEST_F(TeachingLineImportTest, ARecordFileWithNothingToTakeAsksAndDeletesNothing)
{
    QList<QByteArray> sample = SampleImportFile(QStringLiteral("UVD_V710.txt")).split('\n');
    ASSERT_TRUE(sample.value(2).startsWith("7110000200011 05a"));
    // The hours end where the subject begins.
    const qsizetype subject = sample[2].indexOf("D MUE");
    QList<QByteArray> broken = sample;
    for (int i = 2; i <= 4; ++i)
        broken[i].replace(subject - 7, 7, "00x3.00");
    const QString hours = QStringLiteral("Satzart 71, Feld U71WST: „00x3.00“ ist keine Zahl.");
    const auto withModel = [&sample](const QByteArray& model) {
        QList<QByteArray> lines = sample;
        lines[1] = model;
        return lines.join('\n');
    };
    QString withoutModel;
    for (int line = 3; line <= 5; ++line)
        withoutModel += (line > 3 ? u"\r\n"_s : QString()) + u"Zeile "_s + QString::number(line)
                        + u", Satzart 71: ohne das Zeitmodell aus Zeile 2 wird die Zeile nicht übernommen."_s;
    const struct {
        const char* name;
        QByteArray file;
        QString notice;  // after "Aus der Datei '<file>' "
    } cases[] = {
        {"every teaching line refused", broken.join('\n'),
         u"wurden 3 Zeilen gelesen: 0 übernommen, 3 abgelehnt.\r\n\r\nAbgelehnte Zeilen (nicht übernommen):\r\nZeile 3, "
             + hours + u"\r\nZeile 4, " + hours + u"\r\nZeile 5, " + hours},
        {"no teaching line", sample.mid(0, 2).join('\n') + '\n', QStringLiteral("wurden 0 Zeilen gelesen: 0 übernommen, 0 abgelehnt.")},
        // A time-model line that is refused leaves the lines no model to
        // be read in: they are refused with it, and it counts as read.
        {"the time model of another school", withModel("7010000345\r"),
         u"wurden 4 Zeilen gelesen: 0 übernommen, 4 abgelehnt.\r\n\r\nAbgelehnte Zeilen (nicht übernommen):\r\nZeile 2, "
         u"Satzart 70, Feld Schulnummer: die Schulnummer „100003“ ist nicht die der Schule (100002).\r\n"_s + withoutModel},
        {"a time-model line of 5,000 characters", withModel(QByteArray("7010000245").leftJustified(5000, ' ') + '\r'),
         u"wurden 4 Zeilen gelesen: 0 übernommen, 4 abgelehnt.\r\n\r\nAbgelehnte Zeilen (nicht übernommen):\r\nZeile 2, "
         u"Satzart 70: die Zeile ist 5000 Zeichen lang, eine Zeile dieser Datei hat höchstens 1000.\r\n"_s + withoutModel},
        {"a letter in the time model", withModel("701000024x\r"),
         u"wurden 4 Zeilen gelesen: 0 übernommen, 4 abgelehnt.\r\n\r\nAbgelehnte Zeilen (nicht übernommen):\r\nZeile 2, "
         u"Satzart 70, Feld Zeitmodell: „4x“ ist keine Zahl.\r\n"_s + withoutModel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        t.survey(QStringLiteral("DELETE FROM Satz71"));
        aMinuteSchoolWithATeacherAndALine();
        FakeWindow teaching(t.app.forms, QStringLiteral("frmUVD223"));
        windows.calls.clear();
        t.ui.messages.clear();
        const QStringList linesBefore = lessons();
        ASSERT_EQ(linesBefore.size(), 1);
        const QString file = t.writeFile(QStringLiteral("export/UVD.txt"), c.file);
        t.ui.queueFile(file);
        t.ui.queueAnswer(Answer::Yes);
        EXPECT_EQ(imports::ImportUVDFile(t.app, services), imports::TeachingImportResult::EndedEarly);
        ASSERT_EQ(t.ui.messages.size(), 1);
        EXPECT_EQ(t.ui.messages[0].text, u"Aus der Datei '" + file + u"' " + c.notice);
        EXPECT_EQ(lessons(), linesBefore);
        EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT B01MODEL FROM Satz01 WHERE zSNR = ?"), {kSchool}).toString(), QStringLiteral("01"));
        EXPECT_DOUBLE_EQ(t.surveyValue(QStringLiteral("SELECT L61PS FROM Satz61 WHERE L61SatzID = 901")).toDouble(), 1147.5);
        EXPECT_EQ(t.app.school.MinutesPerUnit, 1);
        EXPECT_EQ(windows.calls, (QStringList{QStringLiteral("frmUVD223.Grid1.FEHLER hidden"),
                                              QStringLiteral("frmUVD223.Grid1.FEHLER shown")}));
        while (t.ui.pendingAnswers() > 0)
            t.ui.show({});
    }
}

// A file of teaching records without its record 70 carries no time model
// to read its hours in: it is not read, and that is said; the school's
// lines stay.
TEST_F(TeachingLineImportTest, ARecordFileWithoutItsTimeModelIsNotReadAndSaysSo)
{
    QList<QByteArray> lines = SampleImportFile(QStringLiteral("UVD_V710.txt")).split('\n');
    ASSERT_TRUE(lines.value(1).startsWith("70"));
    lines[0] = "00100002160616V730\r";
    lines.removeAt(1);
    t.survey(QStringLiteral("DELETE FROM Satz71"));
    aMinuteSchoolWithATeacherAndALine();
    const QStringList linesBefore = lessons();
    ASSERT_EQ(linesBefore.size(), 1);
    t.ui.messages.clear();
    const QString file = t.writeFile(QStringLiteral("export/UVD.txt"), lines.join('\n'));
    t.ui.queueFile(file);
    EXPECT_EQ(imports::ImportUVDFile(t.app, services), imports::TeachingImportResult::EndedEarly);
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.messages[0].text, u"Die Datei '" + file
                                         + u"' enthält Zeilen der Satzart 71, aber keine Satzart 70 mit dem Zeitmodell der "
                                           u"Unterrichtsverteilung. Es wurde nichts eingelesen.");
    EXPECT_EQ(lessons(), linesBefore);
}

TEST_F(TeachingLineImportTest, RecordFileInMinutesTurnsAnHourSchoolToMinutes)
{
    storeModel(QStringLiteral("45"));
    t.survey(QStringLiteral("DELETE FROM Satz61 WHERE zSNR = ?"), {kSchool});
    t.survey(QStringLiteral("INSERT INTO Satz61 (L61SatzID, zSNR, L61LEHK, L61PS) VALUES (901, ?, 'MUE', 25.5)"), {kSchool});
    t.ui.queueFile(t.writeFile(QStringLiteral("export/UVD.txt"), SampleImportFile(QStringLiteral("UVD_V660.txt"))));
    EXPECT_EQ(imports::ImportUVDFile(t.app, services), imports::TeachingImportResult::Imported);
    ASSERT_EQ(t.ui.messages.size(), 2);
    EXPECT_EQ(t.ui.messages[0].text, QStringLiteral("Die Zeitwerte in LID wurden in das Minutenmodell umgerechnet."));
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT B01MODEL FROM Satz01 WHERE zSNR = ?"), {kSchool}).toString(), QStringLiteral("01"));
    EXPECT_DOUBLE_EQ(t.surveyValue(QStringLiteral("SELECT L61PS FROM Satz61 WHERE L61SatzID = 901")).toDouble(), 1147.5);
    EXPECT_TRUE(windows.tick);
    EXPECT_TRUE(t.app.options.MinuteModel);
    EXPECT_EQ(t.app.school.UnitsPerLessonHour, 45);
    // No teaching window is open: only the menu tick was touched.
    EXPECT_EQ(windows.calls, QStringList{QStringLiteral("tick on")});
}

// A switch of the model that fails leaves the school in its model, and the
// file's lines are read into that model: teachers and teaching lines end in
// one model (the lines of the minute file in hours).
TEST_F(TeachingLineImportTest, AFailedConversionLeavesModelTickAndValues)
{
    storeModel(QStringLiteral("45"));
    t.app.school.MinutesPerUnit = 45;
    t.app.school.UnitsPerLessonHour = 1;
    t.survey(QStringLiteral("DELETE FROM Satz61 WHERE zSNR = ?"), {kSchool});
    t.survey(QStringLiteral("INSERT INTO Satz61 (L61SatzID, zSNR, L61LEHK, L61PS) VALUES (901, ?, 'MUE', 25.5)"), {kSchool});
    t.survey(QStringLiteral("DELETE FROM Satz71"));
    testing_support::FailWritesTo(t.app.paths.SurveyDbPath, QStringLiteral("Satz01"), QStringLiteral("UPDATE"));
    t.ui.queueFile(t.writeFile(QStringLiteral("export/UVD.txt"), SampleImportFile(QStringLiteral("UVD_V660.txt"))));
    (void)imports::ImportUVDFile(t.app, services);
    ASSERT_FALSE(t.ui.messages.isEmpty());
    EXPECT_EQ(t.ui.messages[0].title, QStringLiteral("Fehler"));
    EXPECT_TRUE(t.ui.messages[0].text.startsWith(QStringLiteral("Die Zeitwerte in LID konnten nicht umgerechnet werden.")));
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT B01MODEL FROM Satz01 WHERE zSNR = ?"), {kSchool}).toString(), QStringLiteral("45"));
    EXPECT_DOUBLE_EQ(t.surveyValue(QStringLiteral("SELECT L61PS FROM Satz61 WHERE L61SatzID = 901")).toDouble(), 25.5);
    EXPECT_TRUE(windows.calls.isEmpty());
    EXPECT_EQ(t.app.school.MinutesPerUnit, 45);
    EXPECT_EQ(t.app.school.UnitsPerLessonHour, 1);
    EXPECT_EQ(lessons(), (QStringList{QStringLiteral("0001 H 05a D 4 MUE"), QStringLiteral("0002 H 06b M 3 ABE")}));
}

// An import that read its file ends by telling how many teaching lines it
// added to the school: lines kept beside the new ones and another school's
// lines are not counted, lines that replaced the school's are, the unit in
// "XX" is not; an import whose building ended with a message of its own
// tells nothing more.
TEST_F(TeachingLineImportTest, AnImportThatReadItsFileTellsTheLinesItAdded)
{
    EXPECT_EQ(imports::TeachingLinesReadNotice(QStringLiteral("/x/UVD.txt"), 3),
              QStringLiteral("Aus der Datei '/x/UVD.txt' wurden 3 Zeilen der Unterrichtsverteilung eingelesen."));
    EXPECT_EQ(imports::TeachingLinesReadNotice(QStringLiteral("U"), 1),
              QStringLiteral("Aus der Datei 'U' wurde 1 Zeile der Unterrichtsverteilung eingelesen."));
    EXPECT_EQ(imports::TeachingLinesReadNotice(QStringLiteral("U"), 0),
              QStringLiteral("Aus der Datei 'U' wurde keine Zeile der Unterrichtsverteilung eingelesen."));

    const QString insert = QStringLiteral("INSERT INTO Satz71 (zSNR, U71UENR, U71ZM, U71JG, U71P, U71FACH, U71WST) VALUES (?, ?, 'H', '09', 'a', 'D', 2)");
    const QByteArray headerOnly = SampleImportFile(QStringLiteral("UVD.TXT")).split('\n').first() + '\n';
    // The sample's unit in the placeholder subject is no line read: its two
    // lines are named as not taken.
    const auto textNotice = [](const QString& file) -> QString {
        return u"Aus der Datei '" + file + u"' wurden 5 Zeilen gelesen: 3 übernommen, 2 abgelehnt.\r\n"
               u"3 Zeilen der Unterrichtsverteilung wurden in die Daten der Schule eingelesen.\r\n\r\n"
               u"Abgelehnte Zeilen (nicht übernommen):\r\n"
               u"Zeile 5, Feld Fach: „XX“ ist das Platzhalterfach; die Unterrichtseinheit wird nicht übernommen.\r\n"
               u"Zeile 6: gehört zur Unterrichtseinheit im Platzhalterfach aus Zeile 5 und wird mit ihr nicht "
               u"übernommen.";
    };
    const struct {
        const char* name;
        QByteArray bytes;
        Answer keep;       // the answer to the question about the school's lines
        qint64 added;      // -1: no notice; 0: the notice of a text file
    } cases[] = {
        {"text file beside the school's lines", SampleImportFile(QStringLiteral("UVD.TXT")), Answer::No, 0},
        {"text file in place of them", SampleImportFile(QStringLiteral("UVD.TXT")), Answer::Yes, 0},
        {"record file beside them", SampleImportFile(QStringLiteral("UVD_V710.txt")), Answer::No, 2},
        // Nothing to take: the lines staged from the file before stay, and
        // nothing is built on them.
        {"text file without lines", headerOnly, Answer::No, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        t.survey(QStringLiteral("DELETE FROM Satz71"));
        t.survey(insert, {kSchool, QStringLiteral("0001")});
        t.survey(insert, {QStringLiteral("100003"), QStringLiteral("0001")});
        t.ui.messages.clear();
        if (c.added >= 0)
            t.ui.queueAnswer(c.keep);
        const QString file = t.writeFile(QStringLiteral("export/UVD.txt"), c.bytes);
        t.ui.queueFile(file);
        const QStringList stagedBefore =
            texts(*t.app.db.AdminDb, QStringLiteral("SELECT Klasse & ' ' & Fach & ' ' & Lehrer FROM UVD ORDER BY SatzNr"));
        const imports::TeachingImportResult result = imports::ImportUVDFile(t.app, services);
        ASSERT_FALSE(t.ui.messages.isEmpty());
        if (c.added < 0) {
            EXPECT_EQ(result, imports::TeachingImportResult::EndedEarly);
            EXPECT_EQ(t.ui.lastMessage().text, u"Aus der Datei '" + file
                                                   + u"' wurden 0 Zeilen gelesen: 0 übernommen, 0 abgelehnt.\r\n"
                                                     u"Es wurde nichts eingelesen.");
            ASSERT_FALSE(stagedBefore.isEmpty()) << "the file before staged no line";
            EXPECT_EQ(texts(*t.app.db.AdminDb, QStringLiteral("SELECT Klasse & ' ' & Fach & ' ' & Lehrer FROM UVD ORDER BY SatzNr")),
                      stagedBefore);
            EXPECT_EQ(t.surveyCount(QStringLiteral("Satz71"), kSchool), 1);
            continue;
        }
        EXPECT_EQ(result, imports::TeachingImportResult::Imported);
        EXPECT_EQ(t.ui.lastMessage().title, QStringLiteral("Datenimport"));
        if (c.added == 0) {
            EXPECT_EQ(t.ui.lastMessage().text, textNotice(file));
            EXPECT_EQ(t.ui.lastMessage().icon, platform::ui::Icon::Warning);
        } else {
            EXPECT_EQ(t.ui.lastMessage().text, u"Aus der Datei '" + file + u"' wurden " + QString::number(c.added)
                                                   + u" Zeilen der Unterrichtsverteilung eingelesen.");
            EXPECT_EQ(t.ui.lastMessage().icon, platform::ui::Icon::Information);
        }
    }
}

// A count that is no number, or a line the text reader refuses, keeps its
// whole teaching unit out: without its main line the follow lines would
// land in the unit before, and a unit without one of its lines would be
// half read. A broken line that opens a unit of its own (subject and
// teacher, also without its class; or its own class where the line ends
// early) takes no unit before it along. Every line not taken is named with
// its field and reason, and the notice counts the lines read and those not
// taken.
TEST_F(TeachingLineImportTest, BrokenLinesKeepTheirUnitOutAndAreNamed)
{
    const QByteArray file = "\"Klasse\";\"Kursart\";\"WoStd\";\"Fach\";\"Lehrer\";\"SchGes\";\"SchWeibl\";\"Fremde\"\r\n"
                            "05a;;4;D;MUE;28;14;0\r\n"     // 2 read
                            "06a;;x;M;ABE;26;12;0\r\n"     // 3 hours no number
                            "06b;;;;;3;1;0\r\n"            // 4 its follow line
                            "07a;;3;E;SCH;25;13;0\r\n"     // 5 the unit of line 6
                            "08a;;;;;abc;1;0\r\n"          // 6 pupils no number
                            "09a;;2;BI;KLE;20;10;0\r\n"    // 7 the unit of line 8
                            "09b;;;;;\"5;2;0\r\n"         // 8 a quote never closed
                            "\r\n"                          // 9 empty
                            "10a;;1;XX;KLE;20;10;0\r\n"    // 10 the placeholder unit
                            "10b;;;;;5;2;0\r\n"            // 11 its follow line
                            "11a;;2;PH;NEU;22;zwei;0\r\n"  // 12 girls no number, a unit alone
                            "12a;;2;CH;NEU;22;11;0\r\n"    // 13 read
                            "14a;;3;M;NEU;20;10;0\r\n"     // 14 read: line 15 is a unit of its own
                            "14b;;2;CH;NEU\r\n"            // 15 too few fields
                            "15a;;2;EK;NEU;20;10;0\r\n"    // 16 read: line 17 is a main line
                            ";;2;EK;NEU;20;10;0\r\n"       // 17 a subject without its class
                            "16a;;2;KU;NEU;20;10;0\r\n"    // 18 read: line 19 is a main line
                            "16b;;2;KU;" + QByteArray(5000, 'x') + ";20;10;0\r\n"  // 19 5,000 characters
                            "18a;;1;SP;NEU;20;10;0\r\n";   // 20 read
    const QString path = t.writeFile(QStringLiteral("export/UVD.TXT"), file);
    t.ui.queueFile(path);
    EXPECT_EQ(imports::ImportUVDFile(t.app, services), imports::TeachingImportResult::Imported);

    EXPECT_EQ(lessons(), (QStringList{QStringLiteral("0001 H 05A D 4 MUE"), QStringLiteral("0002 H 12A CH 2 NEU"),
                                      QStringLiteral("0003 H 14A M 3 NEU"), QStringLiteral("0004 H 15A EK 2 NEU"),
                                      QStringLiteral("0005 H 16A KU 2 NEU"), QStringLiteral("0006 H 18A SP 1 NEU")}));
    ASSERT_FALSE(t.ui.messages.isEmpty());
    for (const auto& shown : t.ui.messages)
        EXPECT_FALSE(shown.text.contains(u"Typen unverträglich")) << shown.text.toStdString();
    EXPECT_EQ(t.ui.lastMessage().text,
              u"Aus der Datei '" + path + u"' wurden 18 Zeilen gelesen: 6 übernommen, 12 abgelehnt.\r\n"
              u"6 Zeilen der Unterrichtsverteilung wurden in die Daten der Schule eingelesen.\r\n\r\n"
              u"Abgelehnte Zeilen (nicht übernommen):\r\n"
              u"Zeile 3, Feld WoStd: „x“ ist keine Zahl.\r\n"
              u"Zeile 4: gehört zur selben Unterrichtseinheit wie Zeile 3 und wird mit ihr nicht übernommen.\r\n"
              u"Zeile 5: gehört zur selben Unterrichtseinheit wie Zeile 6 und wird mit ihr nicht übernommen.\r\n"
              u"Zeile 6, Feld SchGes: „abc“ ist keine Zahl.\r\n"
              u"Zeile 7: gehört zur selben Unterrichtseinheit wie Zeile 8 und wird mit ihr nicht übernommen.\r\n"
              u"Zeile 8: Anführungszeichen nicht geschlossen.\r\n"
              u"Zeile 10, Feld Fach: „XX“ ist das Platzhalterfach; die Unterrichtseinheit wird nicht übernommen.\r\n"
              u"Zeile 11: gehört zur Unterrichtseinheit im Platzhalterfach aus Zeile 10 und wird mit ihr nicht übernommen.\r\n"
              u"Zeile 12, Feld SchWeibl: „zwei“ ist keine Zahl.\r\n"
              u"Zeile 15: zu wenige Felder (5 statt 8).\r\n"
              u"Zeile 17, Feld Klasse: fehlt bei einer Zeile mit Fach (nur eine weitere Lehrkraft steht ohne Klasse "
              u"und Fach).\r\n"
              u"Zeile 19: die Zeile ist 5018 Zeichen lang, eine Zeile dieser Datei hat höchstens 1000.");
    EXPECT_EQ(t.ui.lastMessage().icon, platform::ui::Icon::Warning);
    // Every line not taken stands in the log as it stands in the file: those
    // the reader refused, and those the unit check refused.
    EXPECT_EQ(texts(*t.app.db.AdminDb,
                    QStringLiteral("SELECT satz & '|' & Grund FROM Protokoll WHERE Left(Grund, 8) = 'Zeile 3,' OR "
                                   "Left(Grund, 8) = 'Zeile 4:' OR Left(Grund, 9) = 'Zeile 10,' OR Left(Grund, 9) = "
                                   "'Zeile 15:' ORDER BY Grund")),
              (QStringList{QStringLiteral("10a;;1;XX;KLE;20;10;0|Zeile 10, Feld Fach: „XX“ ist das Platzhalterfach; die "
                                          "Unterrichtseinheit wird nicht übernommen."),
                           QStringLiteral("14b;;2;CH;NEU|Zeile 15: zu wenige Felder (5 statt 8)."),
                           QStringLiteral("06a;;x;M;ABE;26;12;0|Zeile 3, Feld WoStd: „x“ ist keine Zahl."),
                           QStringLiteral("06b;;;;;3;1;0|Zeile 4: gehört zur selben Unterrichtseinheit wie Zeile 3 und "
                                          "wird mit ihr nicht übernommen.")}));

    // A UTF-8 file is read as UTF-8: the teacher "MÜL" stays "MÜL".
    t.ui.messages.clear();
    t.ui.queueAnswer(Answer::No);
    t.ui.queueFile(t.writeFile(QStringLiteral("export/UVD8.TXT"),
                               QStringLiteral("\"Klasse\";\"WoStd\";\"Fach\";\"Lehrer\";\"SchGes\";\"SchWeibl\"\r\n"
                                              "13a;3;D;MÜL;20;10\r\n")
                                   .toUtf8()));
    EXPECT_EQ(imports::ImportUVDFile(t.app, services), imports::TeachingImportResult::Imported);
    EXPECT_TRUE(lessons().contains(QStringLiteral("0007 H 13A D 3 MÜL"))) << lessons().join(u", ").toStdString();

    // When the broken units cannot be taken out of the staged lines,
    // nothing is built and nothing is told as read.
    const QStringList before = lessons();
    t.admin(QStringLiteral("DELETE FROM UVD"));
    testing_support::FailWritesTo(t.app.paths.AdminDbPath, QStringLiteral("UVD"), QStringLiteral("DELETE"));
    t.ui.messages.clear();
    t.ui.queueFile(path);
    EXPECT_EQ(imports::ImportUVDFile(t.app, services), imports::TeachingImportResult::Failed);
    EXPECT_EQ(lessons(), before);
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_TRUE(t.ui.lastMessage().text.startsWith(u"Die Zeilen der Datei '" + path + u"' konnten nicht geprüft werden."))
        << t.ui.lastMessage().text.toStdString();
}

// A broken line beside the good unit "06b … E SCH": where it names its own
// class or carries subject and teacher it is a unit of its own and the
// good unit stays, before it or after it, of the same class or another; a
// follow line of the unit (no subject), and a line nothing can be read of
// that stands before a follow line of the unit, take the unit along; a line
// nothing can be read of before a main line or at the end is refused alone.
TEST_F(TeachingLineImportTest, ABrokenLineTakesOnlyItsOwnUnitAlong)
{
    const QByteArray header = "\"Klasse\";\"Kursart\";\"WoStd\";\"Fach\";\"Lehrer\";\"SchGes\";\"SchWeibl\";\"Fremde\"\r\n";
    const QByteArray first = "05a;;4;D;MUE;28;14;0\r\n";  // line 2, always read
    const QByteArray good = "06b;;2,5;E;SCH;26;12;0\r\n";
    const QByteArray last = "09a;;1;SP;NEU;20;10;0\r\n";
    const QString all = QStringLiteral("0001 H 05A D 4 MUE|0002 H 06B E 2.5 SCH|0003 H 09A SP 1 NEU");
    const QString withoutGood = QStringLiteral("0001 H 05A D 4 MUE|0002 H 09A SP 1 NEU");
    const QByteArray longLine = "08a;;2;KU;" + QByteArray(5000, 'x') + ";20;10;0\r\n";
    const QByteArray longClass = "06b" + QByteArray(4997, 'x') + "\r\n";
    const struct {
        const char* name;
        QByteArray middle;  // the lines from line 3 on, before the last unit
        QString lessons;
        const char* refused;  // the notes, "|" between them
    } cases[] = {
        {"too short, another class, after", good + "07b;;2\r\n", all,
         "Zeile 4: zu wenige Felder (3 statt 8)."},
        {"too short, the same class, after", good + "06b;;2\r\n", all,
         "Zeile 4: zu wenige Felder (3 statt 8)."},
        {"too short, another class, before", "07b;;2\r\n" + good, all,
         "Zeile 3: zu wenige Felder (3 statt 8)."},
        {"too short with subject and teacher, the same class, after", good + "06b;;2;E;ABE\r\n", all,
         "Zeile 4: zu wenige Felder (5 statt 8)."},
        {"a main line without its class, after", good + ";;2;EK;NEU;20;10;0\r\n", all,
         "Zeile 4, Feld Klasse: fehlt bei einer Zeile mit Fach (nur eine weitere Lehrkraft steht ohne Klasse und "
         "Fach)."},
        {"a main line without its class, before", ";;2;EK;NEU;20;10;0\r\n" + good, all,
         "Zeile 3, Feld Klasse: fehlt bei einer Zeile mit Fach (nur eine weitere Lehrkraft steht ohne Klasse und "
         "Fach)."},
        {"5,000 characters, another class, after", good + longLine, all,
         "Zeile 4: die Zeile ist 5018 Zeichen lang, eine Zeile dieser Datei hat höchstens 1000."},
        {"5,000 characters, the same class, no fields, after", good + longClass, all,
         "Zeile 4: die Zeile ist 5000 Zeichen lang, eine Zeile dieser Datei hat höchstens 1000."},
        {"5,000 characters, before", longLine + good, all,
         "Zeile 3: die Zeile ist 5018 Zeichen lang, eine Zeile dieser Datei hat höchstens 1000."},
        {"a follow line of the unit with a count that is no number", good + "07b;;;;;abc;1;0\r\n", withoutGood,
         "Zeile 3: gehört zur selben Unterrichtseinheit wie Zeile 4 und wird mit ihr nicht übernommen.|"
         "Zeile 4, Feld SchGes: „abc“ ist keine Zahl."},
        {"a follow line cut short inside the unit", good + "07b;;;;\r\n" + ";;;;ABE;;;0\r\n", withoutGood,
         "Zeile 3: gehört zur selben Unterrichtseinheit wie Zeile 4 und wird mit ihr nicht übernommen.|"
         "Zeile 4: zu wenige Felder (5 statt 8).|"
         "Zeile 5: gehört zur selben Unterrichtseinheit wie Zeile 4 und wird mit ihr nicht übernommen."},
        {"nothing readable before a team teacher of the unit", good + ";;2\r\n" + ";;;;ABE;;;0\r\n", withoutGood,
         "Zeile 3: gehört zur selben Unterrichtseinheit wie Zeile 4 und wird mit ihr nicht übernommen.|"
         "Zeile 4: zu wenige Felder (3 statt 8).|"
         "Zeile 5: gehört zur selben Unterrichtseinheit wie Zeile 4 und wird mit ihr nicht übernommen."},
        {"nothing readable before a main line", good + ";;2\r\n", all, "Zeile 4: zu wenige Felder (3 statt 8)."},
        {"its own unit keeps its follow lines out", good + "07b;;2\r\n" + "07c;;;;;3;1;0\r\n", all,
         "Zeile 4: zu wenige Felder (3 statt 8).|"
         "Zeile 5: gehört zur selben Unterrichtseinheit wie Zeile 4 und wird mit ihr nicht übernommen."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        t.survey(QStringLiteral("DELETE FROM Satz71"));
        t.ui.messages.clear();
        const QString path = t.writeFile(QStringLiteral("export/UVD.TXT"), header + first + c.middle + last);
        t.ui.queueFile(path);
        EXPECT_EQ(imports::ImportUVDFile(t.app, services), imports::TeachingImportResult::Imported);
        EXPECT_EQ(lessons().join(u'|'), c.lessons);
        ASSERT_FALSE(t.ui.messages.isEmpty());
        const QString notice = t.ui.lastMessage().text;
        const qsizetype at = notice.indexOf(QStringLiteral("Abgelehnte Zeilen (nicht übernommen):\r\n"));
        ASSERT_GE(at, 0) << notice.toStdString();
        EXPECT_EQ(notice.mid(at).section(QStringLiteral("\r\n"), 1).split(QStringLiteral("\r\n")).join(u'|'),
                  QString::fromUtf8(c.refused));
    }
}

// A unit refused with its follow line, before or after lines with half
// hours, changes none of their values: its lines leave the staged rows
// before the correction pass, which would fold them into one row.
TEST_F(TeachingLineImportTest, ARefusedUnitChangesNoOtherLinesHours)
{
    const QByteArray header = "\"Klasse\";\"WoStd\";\"Fach\";\"Lehrer\";\"SchGes\";\"SchWeibl\"\r\n";
    const QByteArray half = "05a;1,5;M;ABE;28;14\r\n06b;2,5;E;SCH;26;12\r\n";
    const struct {
        const char* name;
        QByteArray lines;
    } cases[] = {
        {"a placeholder unit after", half + "07a;2;XX;ABE;25;13\r\n07a;;;;3;1\r\n"},
        {"a placeholder unit before", "07a;2;XX;ABE;25;13\r\n07a;;;;3;1\r\n" + half},
        {"a broken unit between", "05a;1,5;M;ABE;28;14\r\n07a;2;BI;ABE;25;x\r\n07a;;;;3;1\r\n06b;2,5;E;SCH;26;12\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        t.survey(QStringLiteral("DELETE FROM Satz71"));
        t.ui.queueFile(t.writeFile(QStringLiteral("export/UVD.TXT"), header + c.lines));
        EXPECT_EQ(imports::ImportUVDFile(t.app, services), imports::TeachingImportResult::Imported);
        EXPECT_EQ(lessons(), (QStringList{QStringLiteral("0001 H 05A M 1.5 ABE"), QStringLiteral("0002 H 06B E 2.5 SCH")}));
        EXPECT_EQ(texts(*t.app.db.AdminDb,
                        QStringLiteral("SELECT Klasse & ' ' & WoStd & ' ' & SchGes & ' ' & SchWeibl FROM UVD ORDER BY SatzNr")),
                  (QStringList{QStringLiteral("05a 1,5 28 14"), QStringLiteral("06b 2,5 26 12")}));
    }
}

// A line of a teaching record file of the current version (98 characters)
// with its follow-line number, class, hours, subject, teacher and pupils.
QByteArray TeachingRecordLine(const char* follow, const char* gradeAndClass, const char* hours, const char* subject,
                              const char* teacher, const char* pupils)
{
    QByteArray line(98, ' ');
    const auto put = [&line](int position, const QByteArray& value) { line.replace(position - 1, value.size(), value); };
    put(1, "71" + kSchool.toLatin1() + "0001");
    put(13, follow);
    put(15, gradeAndClass);
    put(32, QByteArray(hours).rightJustified(7, ' '));
    put(39, subject);
    put(41, teacher);
    put(45, pupils);
    put(55, "0");
    return line + "\r\n";
}

// A school's own units in half hours, with a line of pupils of another
// grade and a team-teaching line, read back from a teaching record file and
// from UVD.TXT: every line keeps its hours, also where the correction pass
// of UVD.TXT rewrites the staged lines (it folds the unit's lines), and the
// teachers' taught hours are the half hours they teach.
TEST_F(TeachingLineImportTest, HalfHoursOfAUnitAndItsFollowLinesComeBackAsTheyWere)
{
    const QByteArray record = "00" + kSchool.toLatin1() + "160616V710\r\n70" + kSchool.toLatin1() + "45\r\n" +
                              TeachingRecordLine("2 ", "05a", "0001.50", "M ", "ABE ", "00280014") +
                              TeachingRecordLine("3 ", "06b", "0000.00", "M ", "    ", "00040002") +
                              TeachingRecordLine("6 ", "   ", "0002.50", "M ", "SCH ", "        ") +
                              TeachingRecordLine("1 ", "07a", "0002.50", "E ", "MUE ", "00260012");
    const QByteArray text = "\"Klasse\";\"WoStd\";\"Fach\";\"Lehrer\";\"SchGes\";\"SchWeibl\"\r\n"
                            "05a;1,5;M;ABE;28;14\r\n06b;;;;4;2\r\n;2,5;;SCH;;\r\n07a;2,5;E;MUE;26;12\r\n";
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {{"teaching record file", record}, {"UVD.TXT", text}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        t.survey(QStringLiteral("DELETE FROM Satz71"));
        t.survey(QStringLiteral("DELETE FROM Satz61 WHERE zSNR = ?"), {kSchool});
        for (const char* code : {"ABE", "SCH", "MUE"})
            t.survey(QStringLiteral("INSERT INTO Satz61 (zSNR, L61LEHK, L61PS) VALUES (?, ?, 25.5)"), {kSchool, QString::fromLatin1(code)});
        t.ui.queueFile(t.writeFile(QStringLiteral("export/UVD.txt"), c.bytes));
        EXPECT_EQ(imports::ImportUVDFile(t.app, services), imports::TeachingImportResult::Imported);
        EXPECT_EQ(texts(*t.app.db.SurveyDb,
                        QStringLiteral("SELECT U71UENR & ' ' & U71ZM & ' ' & U71WST & ' ' & U71LEHK FROM Satz71 WHERE zSNR = ? "
                                       "ORDER BY U71SatzID"),
                        {kSchool}),
                  (QStringList{QStringLiteral("0001 H 1.5 ABE"), QStringLiteral("0001 F  "), QStringLiteral("0001 T 2.5 SCH"),
                               QStringLiteral("0002 H 2.5 MUE")}));
        EXPECT_EQ(texts(*t.app.db.SurveyDb,
                        QStringLiteral("SELECT L61LEHK & ' ' & L61EUVD FROM Satz61 WHERE zSNR = ? ORDER BY L61LEHK"), {kSchool}),
                  (QStringList{QStringLiteral("ABE 1.5"), QStringLiteral("MUE 2.5"), QStringLiteral("SCH 2.5")}));
    }
}

TEST_F(TeachingLineImportTest, EarlyEndsReadNothingAndLeaveThePlaceholderUnits)
{
    addPlaceholderUnits();
    const QStringList before = lessons();
    const QByteArray foreign = SampleImportFile(QStringLiteral("UVD_V710.txt")).replace("100002", "100003");
    const struct {
        const char* name;
        QByteArray bytes;
        const char* message;  // "" none
    } cases[] = {
        {"another school's record file", foreign, "Andere Schulnummer in der Datei gefunden. Das Einlesen wird abgebrochen!"},
        {"a text file without \"KLASSE\"", "Klasse;WoStd\r\n05a;2\r\n", ""},
        {"a header with DOS and ANSI umlauts", "\"KLASSE\";\"Gr\x81\xfc\x65\"\r\n05a;2\r\n",
         "In dem Dateiheader wurden sowohl ASCII-, als auch ANSI-Zeichen gefunden. Bitte überprüfen Sie Ihre Importdatei. Abbruch der Funktion."},
        // An empty file is one of another kind: its header test fails.
        {"an empty file", QByteArray(), ""},
        {"a binary file", QByteArray("\"Klasse\";\"WoStd\"\r\n05a;\0\x01\r\n", 25),
         "Die Datei '%1' ist keine Textdatei: sie enthält Steuerzeichen, die in keiner Importdatei stehen. Es wurde "
         "nichts eingelesen."},
        {"a UTF-8 file beyond 1252", QStringLiteral("\"Klasse\";\"Lehrer\"\r\n05a;ŁÓD\r\n").toUtf8(),
         "Die Datei '%1' ist im Zeichensatz UTF-8 geschrieben und enthält in Zeile 2 das Zeichen „Ł“, das der "
         "Zeichensatz Windows-1252 (ANSI) der Importdateien nicht kennt. Bitte speichern Sie die Datei im Zeichensatz "
         "ANSI. Es wurde nichts eingelesen."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        t.ui.messages.clear();
        t.admin(QStringLiteral("DELETE FROM UVD"));
        t.admin(QStringLiteral("INSERT INTO UVD (Klasse) VALUES ('alt')"));
        const QString path = t.writeFile(QStringLiteral("export/UVD.txt"), c.bytes);
        t.ui.queueFile(path);
        EXPECT_EQ(imports::ImportUVDFile(t.app, services), imports::TeachingImportResult::EndedEarly);
        if (*c.message) {
            ASSERT_EQ(t.ui.messages.size(), 1);
            const QString message = QString::fromUtf8(c.message);
            EXPECT_EQ(t.ui.lastMessage().text, message.contains(u"%1") ? message.arg(path) : message);
        } else {
            EXPECT_TRUE(t.ui.messages.isEmpty());
        }
        EXPECT_EQ(lessons(), before);
        EXPECT_EQ(texts(*t.app.db.AdminDb, QStringLiteral("SELECT Klasse FROM UVD")), QStringList{QStringLiteral("alt")});
        EXPECT_FALSE(QFile::exists(t.path(QStringLiteral("export/UVD.txt.bak"))));
    }
    EXPECT_EQ(t.ui.statusLine, QStringLiteral("Bereit"));
}

// The files no reader of teaching lines can take are refused whole with a
// message naming the file, and change nothing (staged rows, the school's
// lines); a UTF-8 file with its byte-order mark is read right, its "Ü" an
// "Ü".
TEST_F(TeachingLineImportTest, EveryTeachingFileIsReadRightOrRefusedWhole)
{
    enum Reader { UvdText, ExternDat, UvdRecord };
    const QByteArray uvdHeader = "\"Klasse\";\"WoStd\";\"Fach\";\"Lehrer\";\"SchGes\";\"SchWeibl\"\r\n";
    const QByteArray record = SampleImportFile(QStringLiteral("UVD_V710.txt"));
    const auto utf16 = [](const QString& text) {
        QByteArray bytes("\xFF\xFE", 2);
        for (const QChar c : text) {
            bytes.append(static_cast<char>(c.unicode() & 0xFF));
            bytes.append(static_cast<char>(c.unicode() >> 8));
        }
        return bytes;
    };
    const QString binary = QStringLiteral("Die Datei '%1' ist keine Textdatei: sie enthält Steuerzeichen, die in keiner "
                                          "Importdatei stehen. Es wurde nichts eingelesen.");
    const QString empty = QStringLiteral("Die Datei '%1' ist leer. Es wurde nichts eingelesen.");
    const QString utf16Text = QStringLiteral("Die Datei '%1' ist im Zeichensatz UTF-16 (Unicode) geschrieben. Bitte "
                                             "speichern Sie die Datei im Zeichensatz ANSI. Es wurde nichts eingelesen.");
    // %2 the code, %3 its place.
    const QString undefined = QStringLiteral("Die Datei '%1' enthält ein Zeichen mit dem Code %2 (%3). Ein solches Zeichen "
                                             "kennt der Zeichensatz Windows-1252 (ANSI) der Importdateien nicht; es "
                                             "stünde als Steuerzeichen in den Daten. Es wurde nichts eingelesen.");
    const QString nul = QStringLiteral("Die Datei '%1' enthält ein Zeichen mit dem Code 0 (%2). Ein solches Zeichen steht "
                                       "in keiner Importdatei. Es wurde nichts eingelesen.");
    const struct {
        const char* name;
        Reader reader;
        QByteArray bytes;
        QString message;  // "" when the file is read
        QString read;     // what was read: the lessons (UVD) or the staged classes (Extern.dat)
        const char* named = "";  // a line the closing notice names
    } cases[] = {
        {"UVD.TXT with a NUL in a line", UvdText, uvdHeader + QByteArray("05a;4;D;M\0E;20;10\r\n", 19),
         nul.arg(QStringLiteral("%1"), QStringLiteral("Zeile 2")), {}},
        {"UVD.TXT with a byte 1252 does not define", UvdText, uvdHeader + "05a;4;D;M\x81" "E;20;10\r\n",
         undefined.arg(QStringLiteral("%1"), QStringLiteral("129"), QStringLiteral("Zeile 2")), {}},
        {"UVD.TXT in UTF-16", UvdText, utf16(QString::fromLatin1(uvdHeader) + u"05a;4;D;MUE;20;10\r\n"), utf16Text, {}},
        {"UVD.TXT of random bytes", UvdText, QByteArray("\x01\x02\x03\xFE\xFF\x10", 6), binary, {}},
        {"UVD.TXT in UTF-8 with its mark", UvdText,
         "\xEF\xBB\xBF" + uvdHeader + QStringLiteral("05a;4;D;MÜL;20;10\r\n").toUtf8(), {},
         QStringLiteral("0001 H 05A D 4 MÜL")},
        {"Extern.dat with a NUL in a line", ExternDat, QByteArray("5a  GK 4D   M\0E 2814123A\r\n", 26),
         nul.arg(QStringLiteral("%1"), QStringLiteral("Zeile 1")), {}},
        {"Extern.dat with a byte 1252 does not define in its last line", ExternDat,
         "5a  GK 4D   MUE 2814123A\r\n6b  GK 4D   ABE 2814123A\r\n7c  GK 4D   M\x9D" "E 2814123A\r\n",
         undefined.arg(QStringLiteral("%1"), QStringLiteral("157"), QStringLiteral("Zeile 3")), {}},
        {"Extern.dat in UTF-16", ExternDat, utf16(QStringLiteral("5a  GK 4D   MUE 2814123A\r\n")), utf16Text, {}},
        // Lines ended by CR alone are lines, not one line too long.
        {"Extern.dat of CR-only line ends", ExternDat, "5a  GK 4D   MUE 2814123A\r6b  GK 4D   ABE 2814123A\r", {},
         QStringLiteral("5a|6b")},
        {"Extern.dat of LF-only line ends", ExternDat, "5a  GK 4D   MUE 2814123A\n6b  GK 4D   ABE 2814123A", {},
         QStringLiteral("5a|6b")},
        {"Extern.dat empty", ExternDat, QByteArray(), empty, {}},
        {"Extern.dat of blanks and breaks", ExternDat, " \r\n\r\n ", empty, {}},
        {"Extern.dat in UTF-8 with its mark", ExternDat, "\xEF\xBB\xBF" + QStringLiteral("5ä  GK 4D   MÜL 2814123A\r\n").toUtf8(),
         {}, QStringLiteral("5ä")},
        {"a record file in UTF-16", UvdRecord, utf16(QString::fromLatin1(record)), utf16Text, {}},
        {"a record file with a byte 1252 does not define in a teacher's code", UvdRecord,
         QByteArray(record).replace("M ABE", "M A\x8D" "E"),
         undefined.arg(QStringLiteral("%1"), QStringLiteral("141"), QStringLiteral("Zeile 4, Satzart 71, Feld U71LEHK")), {}},
        // A NUL in a teacher's code: the file is refused whole, the NUL named
        // by its place.
        {"a record file with a NUL in a line", UvdRecord, QByteArray(record).replace("M ABE", QByteArray("M A\0E", 5)),
         QStringLiteral("Die Datei '%1' enthält ein Zeichen mit dem Code 0 (Zeile 4, Satzart 71, Feld U71LEHK). Ein solches "
                        "Zeichen steht in keiner Importdatei. Es wurde nichts eingelesen."),
         {}},
        {"a record file in UTF-8 with its mark", UvdRecord, "\xEF\xBB\xBF" + record, {},
         QStringLiteral("0001 H 05a D 4 MUE|0002 H 06b M 3 ABE")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        t.survey(QStringLiteral("DELETE FROM Satz71"));
        t.survey(QStringLiteral("INSERT INTO Satz71 (zSNR, U71UENR, U71ZM, U71JG, U71P, U71FACH, U71WST) VALUES (?, '0001', "
                                "'H', '09', 'a', 'D', 2)"),
                 {kSchool});
        storeModel(QStringLiteral("45"));
        t.admin(QStringLiteral("DELETE FROM UVD"));
        t.admin(QStringLiteral("DELETE FROM EXTERN_DAT"));
        t.admin(QStringLiteral("INSERT INTO UVD (Klasse) VALUES ('alt')"));
        t.admin(QStringLiteral("INSERT INTO EXTERN_DAT (Klasse) VALUES ('alt')"));
        t.ui.messages.clear();
        const QString path = t.writeFile(c.reader == ExternDat ? QStringLiteral("export/EXTERN.DAT")
                                                               : QStringLiteral("export/UVD.TXT"),
                                         c.bytes);
        t.ui.queueFile(path);
        if (c.message.isEmpty() && c.reader != ExternDat)
            t.ui.queueAnswer(Answer::Yes);  // the school's lines go first
        const imports::TeachingImportResult result =
            c.reader == ExternDat ? imports::ImportExternDat(t.app, 0) : imports::ImportUVDFile(t.app, services);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(result, imports::TeachingImportResult::EndedEarly);
            ASSERT_EQ(t.ui.messages.size(), 1);
            EXPECT_EQ(t.ui.lastMessage().text, c.message.arg(path));
            EXPECT_EQ(lessons(), QStringList{QStringLiteral("0001 H 09a D 2 ")});
            EXPECT_EQ(texts(*t.app.db.AdminDb, QStringLiteral("SELECT Klasse FROM UVD")), QStringList{QStringLiteral("alt")});
            EXPECT_EQ(texts(*t.app.db.AdminDb, QStringLiteral("SELECT Klasse FROM EXTERN_DAT")),
                      QStringList{QStringLiteral("alt")});
            continue;
        }
        EXPECT_EQ(result, imports::TeachingImportResult::Imported);
        if (c.reader == ExternDat)
            EXPECT_EQ(texts(*t.app.db.AdminDb, QStringLiteral("SELECT Klasse FROM UVD")).join(u'|'), c.read);
        else
            EXPECT_EQ(lessons().join(u'|'), c.read);
        if (*c.named) {
            ASSERT_FALSE(t.ui.messages.isEmpty());
            EXPECT_TRUE(t.ui.lastMessage().text.contains(QString::fromUtf8(c.named))) << t.ui.lastMessage().text.toStdString();
        }
    }
}

TEST_F(TeachingLineImportTest, AFailedLoadBuildsNothing)
{
    addPlaceholderUnits();
    testing_support::FailWritesTo(t.app.paths.AdminDbPath, QStringLiteral("UVD"), QStringLiteral("INSERT"));
    t.ui.queueFile(t.writeFile(QStringLiteral("export/UVD.TXT"), SampleImportFile(QStringLiteral("UVD.TXT"))));
    EXPECT_EQ(imports::ImportUVDFile(t.app, services), imports::TeachingImportResult::Failed);
    // The failure was shown naming the file; the builder asked nothing and
    // built nothing; the clean-up of "XX" ran all the same.
    ASSERT_FALSE(t.ui.messages.isEmpty());
    EXPECT_TRUE(t.ui.messages[0].text.contains(QDir::toNativeSeparators(t.path(QStringLiteral("export/UVD.TXT")))));
    for (const auto& m : t.ui.messages)
        EXPECT_NE(m.text, QStringLiteral("Sollen bereits vorhandene UVD-Daten gelöscht werden?"));
    EXPECT_EQ(lessons(), (QStringList{QStringLiteral("0091 H 09a D 2 ")}));
    EXPECT_EQ(t.adminCount(QStringLiteral("SELECT * FROM UVD")), 0);
}

TEST_F(TeachingLineImportTest, ACancelledDialogStillRemovesThePlaceholderUnits)
{
    addPlaceholderUnits();
    t.admin(QStringLiteral("INSERT INTO UVD (Klasse) VALUES ('alt')"));
    t.ui.queueCancel();
    EXPECT_EQ(imports::ImportUVDFile(t.app, services), imports::TeachingImportResult::Cancelled);
    // The caller's clean-up after the import runs on a cancel too.
    EXPECT_FALSE(t.app.UserCancelled);
    // The unit whose main line is "XX" went whole, the "XX" follow line
    // alone; the other school keeps its lines, the staged rows stay.
    EXPECT_EQ(lessons(), (QStringList{QStringLiteral("0091 H 09a D 2 ")}));
    EXPECT_EQ(lessons(QStringLiteral("100003")), QStringList{QStringLiteral("0090 H 09a XX 2 ")});
    EXPECT_EQ(t.adminCount(QStringLiteral("SELECT * FROM UVD")), 1);
}

TEST_F(TeachingLineImportTest, ExternDatShortAndLongSampleFiles)
{
    t.ui.queueFile(t.writeFile(QStringLiteral("export/EXTERN.DAT"), SampleImportFile(QStringLiteral("EXTERN_kurz.DAT"))));
    EXPECT_EQ(imports::ImportExternDat(t.app, 0), imports::TeachingImportResult::Imported);
    EXPECT_EQ(t.ui.fileDialogs.last().title, QStringLiteral("EXTERN.DAT (kurz) auswählen"));
    EXPECT_EQ(imports::ImportContextOf(t.app).ImportTableKind, 2);
    EXPECT_FALSE(t.app.UserCancelled);
    EXPECT_EQ(texts(*t.app.db.AdminDb, QStringLiteral("SELECT Klasse & '|' & TKM & '|' & Gruppe & '|' & Wstd & '|' & Fach & '|' & "
                                                      "Produktname FROM EXTERN_DAT ORDER BY Fach")),
              (QStringList{QStringLiteral("05a||  | 4|D   |Plan (Beispiel)     "), QStringLiteral("06b||GK| 2|E   |"),
                           QStringLiteral("05a||  | 3|M   |Plan (Beispiel)     ")}));
    EXPECT_EQ(texts(*t.app.db.AdminDb, QStringLiteral("SELECT SatzNr & ' ' & Klasse & ' ' & Kursart & ' ' & WoStd & ' ' & SchGes & ' ' & SchWeibl FROM UVD ORDER BY SatzNr")),
              (QStringList{QStringLiteral("1 05a     4 28 14"), QStringLiteral("2 05a     3 28 14"), QStringLiteral("3 06b GK  2 26 12")}));

    asSchool(QStringLiteral("100005"), QStringLiteral("BK"), QStringLiteral("10"), true);
    t.ui.queueFile(t.writeFile(QStringLiteral("export/EXTERN.DAT"), SampleImportFile(QStringLiteral("EXTERN_lang.DAT"))));
    EXPECT_EQ(imports::ImportExternDat(t.app, 1), imports::TeachingImportResult::Imported);
    EXPECT_EQ(t.ui.fileDialogs.last().title, QStringLiteral("EXTERN.DAT (lang) auswählen"));
    EXPECT_EQ(texts(*t.app.db.AdminDb, QStringLiteral("SELECT SatzNr & ' ' & Klasse & '|' & TKM FROM UVD ORDER BY SatzNr")),
              (QStringList{QStringLiteral("1 BFS1|A"), QStringLiteral("2 BFS1|B"), QStringLiteral("3 FOS11| ")}));
}

// The whole file is checked before anything is staged: a broken line is
// named by its line, field and reason and keeps its unit out, the reading
// goes on past it, and only the good lines are staged.
TEST_F(TeachingLineImportTest, ExternDatBrokenLinesAreNamedAndTheGoodOnesStaged)
{
    const QByteArray file = "5a  GK 4D   MUE 2814123A\r\n"       // 1 read
                            "\r\n"                                 // 2 empty
                            "5b    AGK 3M   ABE 2814123A\r\n"    // 3 read, long layout
                            "6a  GKxxD   MUE 2814123A\r\n"        // 4 hours no number
                            "7a  GK 4D   MUE ab14123A\r\n"       // 5 pupils no number
                            "zu kurz\r\n"                          // 6 a length of no layout
                            "    GK 4D   MUE 2814123A\r\n"       // 7 a subject without its class
                            "8a  GK 2M   ABE 2010123A\r\n"       // 8 read: line 9 stands before a main line
                            "8a  GK 2M   ABE 2010123A" + QByteArray(4976, 'x') + "\r\n"  // 9 5,000 characters
                            "9a  GK 3E   SCH 2211123A\r\n";      // 10 read
    const QString path = t.writeFile(QStringLiteral("export/extern.dat"), file);
    t.ui.queueFile(path);
    EXPECT_EQ(imports::ImportExternDat(t.app, 0), imports::TeachingImportResult::Imported);
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.lastMessage().text,
              u"Aus der Datei '" + path + u"' wurden 9 Zeilen gelesen: 4 übernommen, 5 abgelehnt.\r\n"
              u"4 Zeilen stehen zur Übernahme in die Unterrichtsverteilung bereit.\r\n\r\n"
              u"Abgelehnte Zeilen (nicht übernommen):\r\n"
              u"Zeile 4, Feld WoStd: „xx“ ist keine Zahl.\r\n"
              u"Zeile 5, Feld SchGes: „ab“ ist keine Zahl.\r\n"
              u"Zeile 6: die Zeile ist 7 Zeichen lang, erwartet werden 24, 27, 64 oder 67.\r\n"
              u"Zeile 7, Feld Klasse: fehlt bei einer Zeile mit Fach (nur eine weitere Lehrkraft steht ohne Klasse "
              u"und Fach).\r\n"
              u"Zeile 9: die Zeile ist 5000 Zeichen lang, eine Zeile dieser Datei hat höchstens 67.");
    EXPECT_EQ(t.ui.lastMessage().title, QStringLiteral("EXTERN.DAT einlesen"));
    EXPECT_EQ(t.ui.lastMessage().icon, platform::ui::Icon::Warning);
    EXPECT_FALSE(t.app.UserCancelled);
    EXPECT_EQ(texts(*t.app.db.AdminDb, QStringLiteral("SELECT SatzNr & ' ' & Klasse & ' ' & Fach FROM UVD ORDER BY SatzNr")),
              (QStringList{QStringLiteral("1 5a D   "), QStringLiteral("2 5b M   "), QStringLiteral("3 8a M   "),
                           QStringLiteral("4 9a E   ")}));
    EXPECT_EQ(t.adminCount(QStringLiteral("SELECT * FROM EXTERN_DAT")), 4);
    // The refused lines stand in the log, each as it stands in the file
    // (not its number, and whole however long) with its reason.
    EXPECT_EQ(texts(*t.app.db.AdminDb, QStringLiteral("SELECT satz & '|' & Grund FROM Protokoll ORDER BY Grund")),
              (QStringList{QStringLiteral("6a  GKxxD   MUE 2814123A|Zeile 4, Feld WoStd: „xx“ ist keine Zahl."),
                           QStringLiteral("7a  GK 4D   MUE ab14123A|Zeile 5, Feld SchGes: „ab“ ist keine Zahl."),
                           QStringLiteral("zu kurz|Zeile 6: die Zeile ist 7 Zeichen lang, erwartet werden 24, 27, 64 oder 67."),
                           QStringLiteral("    GK 4D   MUE 2814123A|Zeile 7, Feld Klasse: fehlt bei einer Zeile mit Fach (nur "
                                          "eine weitere Lehrkraft steht ohne Klasse und Fach)."),
                           u"8a  GK 2M   ABE 2010123A" + QString(4976, u'x') + u"|Zeile 9: die Zeile ist 5000 Zeichen lang, "
                           u"eine Zeile dieser Datei hat höchstens 67."}));

    // A UTF-8 file is read as UTF-8: "ä" stays "ä", and the line keeps its
    // length of 24 characters.
    t.ui.messages.clear();
    t.ui.queueFile(t.writeFile(QStringLiteral("export/extern.dat"), QStringLiteral("5ä  GK 4D   MUE 2814123A\r\n").toUtf8()));
    EXPECT_EQ(imports::ImportExternDat(t.app, 0), imports::TeachingImportResult::Imported);
    EXPECT_EQ(texts(*t.app.db.AdminDb, QStringLiteral("SELECT Klasse FROM UVD")), QStringList{QStringLiteral("5ä")});

    // A file refused as a whole leaves the staged lines as they were and
    // builds nothing.
    const QString staged = QStringLiteral("SELECT Klasse FROM EXTERN_DAT");
    const struct {
        const char* name;
        QByteArray bytes;
        QString message;
    } refused[] = {
        {"empty", "\r\n\r\n", QStringLiteral("Die Datei '%1' ist leer. Es wurde nichts eingelesen.").arg(path)},
        {"binary", QByteArray("5a  GK 4D   MUE 2814\0\x01\x02A\r\n", 26),
         QStringLiteral("Die Datei '%1' ist keine Textdatei: sie enthält Steuerzeichen, die in keiner Importdatei "
                        "stehen. Es wurde nichts eingelesen.")
             .arg(path)},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        t.ui.messages.clear();
        t.ui.queueFile(t.writeFile(QStringLiteral("export/extern.dat"), c.bytes));
        EXPECT_EQ(imports::ImportExternDat(t.app, 0), imports::TeachingImportResult::EndedEarly);
        EXPECT_TRUE(t.app.UserCancelled);
        ASSERT_EQ(t.ui.messages.size(), 1);
        EXPECT_EQ(t.ui.lastMessage().text, c.message);
        EXPECT_EQ(texts(*t.app.db.AdminDb, staged), QStringList{QStringLiteral("5ä")});
    }
}

TEST_F(TeachingLineImportTest, ExternDatCancelAndAFailedWriteBuildNothing)
{
    t.ui.queueFile(t.writeFile(QStringLiteral("export/EXTERN.DAT"), SampleImportFile(QStringLiteral("EXTERN_kurz.DAT"))));
    ASSERT_EQ(imports::ImportExternDat(t.app, 0), imports::TeachingImportResult::Imported);

    t.ui.queueCancel();
    EXPECT_EQ(imports::ImportExternDat(t.app, 0), imports::TeachingImportResult::Cancelled);
    EXPECT_TRUE(t.app.UserCancelled);
    EXPECT_EQ(t.adminCount(QStringLiteral("SELECT * FROM UVD")), 3);

    // A failing copy into UVD: neither table changes.
    testing_support::FailWritesTo(t.app.paths.AdminDbPath, QStringLiteral("UVD"), QStringLiteral("INSERT"));
    t.ui.queueFile(t.writeFile(QStringLiteral("export/other.dat"), "7a  GK 4D   MUE 2814123A\r\n"));
    EXPECT_EQ(imports::ImportExternDat(t.app, 0), imports::TeachingImportResult::Failed);
    EXPECT_TRUE(t.app.UserCancelled);
    EXPECT_EQ(t.ui.lastMessage().title, QStringLiteral("EXTERN.DAT einlesen"));
    EXPECT_EQ(t.adminCount(QStringLiteral("SELECT * FROM EXTERN_DAT")), 3);
    EXPECT_EQ(t.adminCount(QStringLiteral("SELECT * FROM EXTERN_DAT WHERE Klasse = '7a'")), 0);
    EXPECT_EQ(t.adminCount(QStringLiteral("SELECT * FROM UVD")), 3);
}

// Random lines of random lengths and bytes: the import never fails, and
// what it stores is exactly what the reading took, numbered without gaps.
TEST_F(TeachingLineImportTest, ExternDatFuzzedLinesAreStoredWholeOrStopped)
{
    QRandomGenerator random(82);
    const int lengths[] = {0, 24, 27, 64, 67, 23, 66, 1, 200};
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        QByteArray file;
        const int lines = random.bounded(1, 12);
        for (int i = 0; i < lines; ++i) {
            const int length = lengths[random.bounded(static_cast<int>(std::size(lengths)))];
            QByteArray line;
            for (int k = 0; k < length; ++k) {
                char c = static_cast<char>(random.bounded(32, 256));
                if (c == '\r' || c == '\n')
                    c = ';';
                line += c;
            }
            file += line + (random.bounded(2) ? "\r\n" : "\n");
        }
        t.app.school.IsVocationalCollege = round % 2 == 1;
        t.ui.messages.clear();
        t.ui.queueFile(t.writeFile(QStringLiteral("export/fuzz.dat"), file));
        const auto asText = core::reading::AsCp1252Bytes(file, {});
        if (!asText.ok()) {
            // A file of empty lines alone: refused with its message.
            EXPECT_EQ(imports::ImportExternDat(t.app, round % 2), imports::TeachingImportResult::EndedEarly);
            EXPECT_EQ(t.ui.messages.size(), 1);
            continue;
        }
        const imports::ExternDatFile parsed =
            imports::ParseExternDat(platform::text::fromCp1252(asText.value()), round % 2 == 1);
        // A file of no good line builds nothing.
        ASSERT_EQ(imports::ImportExternDat(t.app, round % 2), parsed.rows.isEmpty()
                                                                  ? imports::TeachingImportResult::EndedEarly
                                                                  : imports::TeachingImportResult::Imported);
        EXPECT_EQ(t.app.UserCancelled, parsed.rows.isEmpty());
        EXPECT_EQ(t.ui.messages.size(), 1);  // the closing notice
        const qint64 n = parsed.rows.size();
        EXPECT_EQ(t.adminCount(QStringLiteral("SELECT * FROM EXTERN_DAT")), n);
        EXPECT_EQ(t.adminCount(QStringLiteral("SELECT * FROM UVD")), n);
        if (n > 0) {
            EXPECT_EQ(texts(*t.app.db.AdminDb, QStringLiteral("SELECT Min(SatzNr) & '-' & Max(SatzNr) FROM UVD")),
                      QStringList{QStringLiteral("1-") + QString::number(n)});
        }
    }
}

}  // namespace

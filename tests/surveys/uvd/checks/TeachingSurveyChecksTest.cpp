// The whole-survey checks of the teaching run on fixtures: the explanation
// files (byte for byte, and when each is written, emptied, kept or
// removed) and the coverage of the classes.
#include "TeachingCheckHarness.h"

#include "platform/files/Files.h"
#include "support/GoldenFiles.h"

#include <QDir>
#include <QFile>

#include <vector>

#include <gtest/gtest.h>

using namespace surveys::uvd::checks;
using plausi::CheckRunMode;
using uvd_testing::TeachingRunFixture;

namespace {

using Cells = QVariantMap;

QString FilePath(TeachingRunFixture& f, const char* name)
{
    return QDir(f.t.app.paths.SurveyDbDir).filePath(QLatin1String(name));
}

QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(fehlt)");
}

void WriteOld(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("alt\r\n");
}

// The codes of the whole-survey findings.
QStringList SurveyCodes(TeachingRunFixture& f)
{
    QStringList codes;
    for (const QString& finding : f.findings()) {
        const QStringList parts = finding.split(u'|');
        if (parts[0] == kTeachingWholeSurveyId)
            codes.append(parts[1]);
    }
    return codes;
}

// Three Waldorf lines alike but for teacher and hours form three pairs.
void IdenticalWaldorfLines(TeachingRunFixture& f)
{
    for (const char* unit : {"0001", "0002", "0003"})
        f.line(QLatin1String(unit), QStringLiteral("H"),
               {{QStringLiteral("U71JG"), QStringLiteral("05")},
                {QStringLiteral("U71AG"), QStringLiteral("KL")},
                {QStringLiteral("U71FACH"), QStringLiteral("D")},
                {QStringLiteral("U71LEHK"), QLatin1String(unit)},
                {QStringLiteral("U71WST"), QString::fromLatin1(unit).toInt()}});
    f.line(QStringLiteral("0004"), QStringLiteral("H"),
           {{QStringLiteral("U71JG"), QStringLiteral("05")}, {QStringLiteral("U71AG"), QStringLiteral("KL")},
            {QStringLiteral("U71FACH"), QStringLiteral("M")}});
}

// A teaching line of a unit for a class and part class, its subject and
// pupils.
void ClassLine(TeachingRunFixture& f, const char* unit, const char* kind, const char* key, const char* part,
               const char* subject, int pupils)
{
    f.line(QLatin1String(unit), QLatin1String(kind),
           {{QStringLiteral("U71XYKL"), QLatin1String(key)}, {QStringLiteral("U71TK"), QLatin1String(part)},
            {QStringLiteral("U71FACH"), QLatin1String(subject)}, {QStringLiteral("U71S"), pupils}});
}

// D01 class BKA1, part class A of 20 pupils: 10 in a German main line, 5 in
// a pupil line of a German unit, 7 in a pupil line with its own subject "D"
// under a Biology unit. D02 class BKB1 of 10 is taught German as a whole
// class; BKC1 has the part-class grade "04".
void VocationalParticipants(TeachingRunFixture& f)
{
    const auto cls = [&](const char* key, const char* part, const char* sgl, const char* jgt, int pupils) {
        f.classRow({{QStringLiteral("K81XYKL"), QLatin1String(key)}, {QStringLiteral("K81TK"), QLatin1String(part)},
                    {QStringLiteral("K81SGL"), QLatin1String(sgl)}, {QStringLiteral("K81JGT"), QLatin1String(jgt)},
                    {QStringLiteral("K81S"), pupils}});
    };
    cls("BKA1", "A", "D01", "11", 20);
    cls("BKB1", "", "D02", "12", 10);
    cls("BKC1", "", "D01", "04", 30);
    const auto ln = [&](const char* unit, const char* kind, const char* key, const char* part, const char* subject,
                        int pupils) { ClassLine(f, unit, kind, key, part, subject, pupils); };
    ln("0001", "H", "BKA1", "A", "D ", 10);
    ln("0002", "H", "BKX9", "B", "D", 1);
    ln("0002", "F", "BKA1", "A", "", 5);
    ln("0003", "H", "BKX9", "B", "BI", 1);
    ln("0003", "F", "BKA1", "A", "D", 7);
    ln("0004", "H", "bkb1", "", "D", 10);
}

// EF has girls in its classes and lessons without any; Q1's only lessons
// are "S3" or taken by other schools' pupils; Q2's lessons have girls.
void UpperSchool(TeachingRunFixture& f)
{
    f.classRow({{QStringLiteral("K81JG"), QStringLiteral("EF")}, {QStringLiteral("K81SW"), 4}});
    f.classRow({{QStringLiteral("K81JG"), QStringLiteral("Q1")}, {QStringLiteral("K81SW"), 3}});
    f.classRow({{QStringLiteral("K81JG"), QStringLiteral("11")},
                {QStringLiteral("K81TK"), QStringLiteral("a")},
                {QStringLiteral("K81JGT"), QStringLiteral("Q2")},
                {QStringLiteral("K81SW"), 2}});
    const auto ln = [&](const char* unit, const char* grade, const char* subject, int girls, int other) {
        f.line(QLatin1String(unit), QStringLiteral("H"),
               {{QStringLiteral("U71JG"), QLatin1String(grade)}, {QStringLiteral("U71FACH"), QLatin1String(subject)},
                {QStringLiteral("U71SW"), girls}, {QStringLiteral("U71FREMD"), other}});
    };
    ln("0001", "EF", "D", 0, 0);
    ln("0002", "Q1", "S3", 0, 0);
    ln("0003", "Q1", "M", 0, -1);
    ln("0004", "Q2", "D", 2, 0);
}

TEST(TeachingExplanationFilesTest, TheFilesHoldWhatTheirChecksFound)
{
    struct Case {
        const char* schoolForm;
        void (*fill)(TeachingRunFixture&);
        const char* file;
        const char* golden;
        const char* code;
    };
    const Case cases[] = {
        {"FW", IdenticalWaldorfLines, "TI001W.dat", "surveys/uvd/TI001W.dat", "TI001"},
        {"BK", VocationalParticipants, "KID_Erl.dat", "surveys/uvd/KID_Erl.dat", "KID"},
        {"BK", VocationalParticipants, "KIM_Erl.dat", "surveys/uvd/KIM_Erl.dat", "KIM"},
        {"GY", UpperSchool, "UKF_Erl.dat", "surveys/uvd/UKF_Erl.dat", "UKF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TeachingRunFixture f(QLatin1String(c.schoolForm));
        c.fill(f);
        WriteOld(FilePath(f, c.file));
        f.run(CheckRunMode::AllRecords, TeachingChecks());
        testing_support::ExpectGoldenFile(QLatin1String(c.golden), Bytes(FilePath(f, c.file)));
        EXPECT_EQ(SurveyCodes(f).count(QLatin1String(c.code)), 1);
    }
}

// The lessons of a part class are those of its class and part-class names
// exactly as stored: a line whose names differ in case belongs to no part
// class. A pupil line counts by its unit's main line, and not at all in a
// unit without one. A class counts as taught as a whole as the database
// compares: its name in any case, the subject with its blanks trimmed (a
// tab is no blank).
TEST(TeachingExplanationFilesTest, APartClassCountsTheLessonsOfItsExactNames)
{
    TeachingRunFixture f(QStringLiteral("BK"));
    const auto cls = [&](const char* key, const char* part, int pupils) {
        f.classRow({{QStringLiteral("K81XYKL"), QLatin1String(key)}, {QStringLiteral("K81TK"), QLatin1String(part)},
                    {QStringLiteral("K81SGL"), QStringLiteral("D01")}, {QStringLiteral("K81JGT"), QStringLiteral("11")},
                    {QStringLiteral("K81S"), pupils}});
    };
    cls("BKA1", "A", 20);
    cls("BKA1", "B", 3);
    cls("BKM1", "A", 5);
    cls("BKT1", "A", 5);
    const auto ln = [&](const char* unit, const char* kind, const char* key, const char* part, const char* subject,
                        int pupils) { ClassLine(f, unit, kind, key, part, subject, pupils); };
    ln("0001", "H", "BKA1", "A", "D", 10);
    ln("0002", "H", "bka1", "A", "D", 50);
    ln("0003", "H", "BKA1", "B", "M", 4);
    ln("0004", "H", "BKA1", "b", "D", 9);
    ln("0005", "F", "BKA1", "B", "D", 2);
    ln("0006", "H", "BKX1", "C", "D", 1);
    ln("0006", "F", "BKA1", "B", "", 1);
    ln("0006", "F", "BKA1", "A", "", 6);
    ln("0007", "H", "bkm1 ", "  ", " m", 1);
    ln("0008", "H", "BKT1", "", "\tM", 1);
    f.run(CheckRunMode::AllRecords, TeachingChecks());
    EXPECT_EQ(Bytes(FilePath(f, "KID_Erl.dat")), QByteArray("BKA1A 16\r\nBKA1B 1\r\nBKM1A 0\r\nBKT1A 0\r\n"));
    EXPECT_EQ(Bytes(FilePath(f, "KIM_Erl.dat")), QByteArray("BKA1A 0\r\nBKT1A 0\r\n"));
    EXPECT_EQ(SurveyCodes(f).count(QStringLiteral("KID")), 1);
    EXPECT_EQ(SurveyCodes(f).count(QStringLiteral("KIM")), 1);
}

// When a file is there after a run: by school kind, outcome and a file of an
// earlier run.
TEST(TeachingExplanationFilesTest, EachFileIsWrittenEmptiedKeptOrRemovedAsItsCheckSays)
{
    struct Case {
        const char* what;
        const char* schoolForm;
        void (*fill)(TeachingRunFixture&);
        const char* file;
        QByteArray after;  // "(fehlt)": no file
    };
    const auto none = [](TeachingRunFixture&) {};
    const Case cases[] = {
        {"TI001 passes: the old file goes", "FW", none, "TI001W.dat", "(fehlt)"},
        {"KID passes: an empty file", "BK", none, "KID_Erl.dat", ""},
        {"KIM passes: an empty file", "BK", none, "KIM_Erl.dat", ""},
        {"UKF passes: the old file goes", "GY", none, "UKF_Erl.dat", "(fehlt)"},
        {"UKF at \"R \" never runs its test", "R ", UpperSchool, "UKF_Erl.dat", "alt\r\n"},
        {"a vocational college does not run TI001", "BK", none, "TI001W.dat", "alt\r\n"},
        {"a Waldorf school does not run KID", "FW", none, "KID_Erl.dat", "alt\r\n"},
        {"a general school does not run KIM", "G ", none, "KIM_Erl.dat", "alt\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TeachingRunFixture f(QLatin1String(c.schoolForm));
        c.fill(f);
        WriteOld(FilePath(f, c.file));
        f.run(CheckRunMode::AllRecords, TeachingChecks());
        EXPECT_EQ(Bytes(FilePath(f, c.file)), c.after);
        EXPECT_FALSE(SurveyCodes(f).contains(QStringLiteral("UKF")));
    }
}

TEST(TeachingExplanationFilesTest, ModeZeroLeavesTheFilesAlone)
{
    TeachingRunFixture f(QStringLiteral("FW"));
    IdenticalWaldorfLines(f);
    WriteOld(FilePath(f, "TI001W.dat"));
    f.openWindowOn({{QStringLiteral("U71ZM"), QStringLiteral("H")}, {QStringLiteral("U71UENR"), QStringLiteral("0001")},
                    {QStringLiteral("U71SatzID"), QStringLiteral("1")}});
    f.run(CheckRunMode::CurrentRecord, TeachingChecks());
    EXPECT_EQ(Bytes(FilePath(f, "TI001W.dat")), QByteArray("alt\r\n"));
}

// A file that cannot be written: the check's box; a found fault is still
// recorded.
TEST(TeachingExplanationFilesTest, AFileThatCannotBeWrittenIsReportedAndTheFindingStays)
{
    TeachingRunFixture f(QStringLiteral("GY"));
    UpperSchool(f);
    f.t.app.paths.SurveyDbDir = QDir(f.t.app.paths.WorkDir).filePath(QStringLiteral("fehlt/nicht/da/"));
    f.run(CheckRunMode::AllRecords, TeachingChecks());
    bool reported = false;
    for (const auto& m : f.t.ui.messages)
        reported = reported || m.text == u"Fehler beim Ausführen des PL-Fehlers UKF";
    EXPECT_TRUE(reported);
    EXPECT_TRUE(SurveyCodes(f).contains(QStringLiteral("UKF")));
}

// The coverage of the classes, one case per rule and school form.
TEST(TeachingCoverageChecksTest, EveryClassAndGradeOfTheClassDataIsTaught)
{
    struct Case {
        const char* what;
        const char* schoolForm;
        std::vector<const char*> classes;  // "JG/P/TK/JGT/FSP"
        std::vector<const char*> lines;    // "ZM/JG/P/FACH"
        const char* code;
        bool recorded;
        bool compound = false;
        const char* focus = "";
    };
    const Case cases[] = {
        {"UI2 without an English main line", "G ", {"03/a///", "04/a///"}, {"H/03/a/D", "F/03/a/E"}, "UI2", true},
        {"UI2 with one", "G ", {"03/a///"}, {"H/04/a/E"}, "UI2", false},
        {"UI2 with English in JU", "G ", {"03/a///"}, {"H/JU/a/E"}, "UI2", false},
        {"UI2 at \"H \"", "H ", {"03/a///"}, {}, "UI2", false},
        {"UI2 at \"S \" with focus LB", "S ", {"03/a///GG"}, {}, "UI2", false, false, "LB"},
        {"UI2 at a compound \"S \", only EZ classes", "S ", {"03/a///EZ"}, {}, "UI2", false, true, "LB"},
        {"UI2 at a compound \"S \"", "S ", {"03/a///EZ", "04/a///GG"}, {}, "UI2", true, true, "LB"},
        {"UKD1 with pupil lines only", "GY", {"07/b///", "EF////"}, {"F/07/b/D"}, "UKD1", true},
        {"UKD1 with a main line", "GY", {"07/b///", "EF////"}, {"H/07/b/D"}, "UKD1", false},
        {"UKD1 of 1E with a line", "G ", {"1E/a///"}, {"H/03/a/D"}, "UKD1", false},
        {"UKD1 of 1E without", "G ", {"1E/a///"}, {}, "UKD1", true},
        {"UKD1 at WB by a pupil line", "WB", {"01/a///"}, {"F/01/a/D"}, "UKD1", false},
        {"UKD1 at \"S \" takes only JU", "S ", {"05/a///", "JU/b///"}, {"F/JU/b/D"}, "UKD1", false},
        {"UKD2 of a part-class grade", "H ", {"06/a/1/06/", "05/a/1//"}, {"H/05/a/D"}, "UKD2", true},
        {"UKD2 of a blank part-class grade", "H ", {"05/a/1//"}, {"H/05/a/D"}, "UKD2", false},
        {"UKD3 of a whole class", "R ", {"08/a///", "09/a/1/08/"}, {"H/09/a/D"}, "UKD3", true},
        {"UKD3 leaves part classes", "R ", {"08/a/1/08/"}, {"H/07/a/D"}, "UKD3", false},
        {"UKD4 of 2E by E2", "G ", {"2E/a///"}, {"H/E2/a/D"}, "UKD4", false},
        {"UKD4 of 2E by 2E", "G ", {"2E/a///"}, {"F/2E/a/D"}, "UKD4", false},
        {"UKD4 of 2E without", "G ", {"2E/a///"}, {"H/E1/a/D"}, "UKD4", true},
        {"UKD4 of a Waldorf 3E", "FW", {"3E/a///"}, {"H/E3/a/D", "H/3E/a/D"}, "UKD4", true},
        {"UKD4 of a Waldorf 3E for GB", "FW", {"3E/a///GB"}, {}, "UKD4", false},
        {"UKD4 at \"GY\"", "GY", {"1E/a///"}, {}, "UKD4", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TeachingRunFixture f(QLatin1String(c.schoolForm));
        f.t.app.school.IsCompoundSchool = c.compound;
        f.t.app.school.SchoolFocusCode = QLatin1String(c.focus);
        for (const char* cls : c.classes) {
            const QStringList p = QString::fromLatin1(cls).split(u'/');
            f.classRow({{QStringLiteral("K81JG"), p[0]}, {QStringLiteral("K81P"), p[1]}, {QStringLiteral("K81TK"), p[2]},
                        {QStringLiteral("K81JGT"), p[3]}, {QStringLiteral("K81FSP"), p[4]}});
        }
        int unit = 0;
        for (const char* line : c.lines) {
            const QStringList p = QString::fromLatin1(line).split(u'/');
            f.line(QStringLiteral("%1").arg(++unit, 4, 10, QLatin1Char('0')), p[0],
                   {{QStringLiteral("U71JG"), p[1]}, {QStringLiteral("U71P"), p[2]}, {QStringLiteral("U71FACH"), p[3]}});
        }
        f.run(CheckRunMode::AllRecords, TeachingChecks());
        EXPECT_EQ(SurveyCodes(f).count(QLatin1String(c.code)), c.recorded ? 1 : 0);
    }
}

}  // namespace

namespace {

// Each built code has a row of the sample catalogue for every
// demo school form where it can report, so that its findings are classed.
TEST(TeachingCatalogueTest, TheSampleCatalogueClassesEveryBuiltCode)
{
    const QHash<QString, std::vector<const char*>> codesByForm = {
        {QStringLiteral("G "), {"UI2", "UKD1", "UKD2", "UKD3", "UKD4"}},
        {QStringLiteral("S "), {"UI2", "UKD1", "UKD2", "UKD3", "UKD4"}},
        {QStringLiteral("GY"), {"UKD1", "UKD2", "UKD3", "UKF"}},
        {QStringLiteral("GE"), {"UKD1", "UKD2", "UKD3", "UKF"}},
        {QStringLiteral("WB"), {"UKD1"}},
        {QStringLiteral("FW"), {"TI001", "UKD2", "UKD3", "UKD4"}},
        {QStringLiteral("BK"), {"KID", "KIM"}},
    };
    // The line checks of main and follow lines, where each can report.
    const std::vector<std::pair<const char*, std::vector<const char*>>> lineCodes = {
        {"TA001", {"G ", "GY", "S ", "WB", "FW"}}, {"TA002", {"G ", "GY", "S ", "WB"}},
        {"TA003", {"G ", "GY", "S "}},             {"TA004", {"G ", "GY", "S ", "FW"}},
        {"TA005", {"G ", "GY", "S "}},             {"TA006", {"G ", "GY", "S "}},
        {"TC", {"G ", "GY", "S "}},                {"TD", {"G ", "GY", "S ", "WB", "FW"}},
        {"TF", {"G ", "GY", "S ", "WB"}},          {"TB001", {"G ", "GY", "S ", "WB"}},
        {"TB003", {"G ", "GY", "S "}},             {"TB004", {"G ", "GY", "S ", "WB"}},
        {"TH", {"G ", "GY", "S ", "WB", "FW"}},    {"TI001", {"G ", "GY", "S ", "WB"}},
        {"TI002", {"G ", "GY", "S ", "WB"}},       {"TJ001", {"G ", "GY", "S ", "WB"}},
        {"TJ002", {"G ", "GY", "S ", "WB"}},       {"TJ003", {"G ", "GY", "S ", "WB"}},
    };
    testing_support::InstalledSchool t;
    for (auto it = codesByForm.cbegin(); it != codesByForm.cend(); ++it) {
        for (const char* name : it.value()) {
            const QString code = QLatin1String(name);
            auto mk = t.app.db.KeyTablesDb->scalar(
                QStringLiteral("SELECT MK FROM FehlerTabelle_2014 WHERE BC = 7 And FC = ? And SF = ?"),
                {code, it.key()});
            ASSERT_TRUE(mk.ok());
            EXPECT_FALSE(mk.value().toString().isEmpty()) << code.toStdString() << " at " << it.key().toStdString();
        }
    }
    for (const auto& [name, forms] : lineCodes) {
        for (const char* form : forms) {
            auto mk = t.app.db.KeyTablesDb->scalar(
                QStringLiteral("SELECT MK FROM FehlerTabelle_2014 WHERE BC = 7 And FC = ? And SF = ?"),
                {QLatin1String(name), QLatin1String(form)});
            ASSERT_TRUE(mk.ok());
            EXPECT_EQ(mk.value().toString(), QStringLiteral("H")) << name << " at " << form;
        }
    }
}

}  // namespace

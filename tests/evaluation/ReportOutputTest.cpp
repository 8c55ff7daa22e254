/*
 * Checks how a report grid is turned into text in two ways, with a fake grid standing in for the
 * window's control. BuildReportTexts gives bar-separated strings for title, column format, header
 * and body and hands cell texts over as they are. ExportActiveGrid asks for a file name, trims
 * each cell and writes semicolon-separated lines. The export tests queue the dialog's answer
 * before the call, then look at the file, the recorded messages, the status line and the grid's
 * selected row.
 */
#include "core/App.h"
#include "core/StatusLine.h"
#include "evaluation/Evaluation.h"
#include "evaluation/ReportOutput.h"
#include "support/FakeReportGrid.h"
#include "support/TestApp.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using testing_support::FakeReportGrid;
using testing_support::TestApp;

namespace {

// The cells are picked for their edge cases: " 3,50" has a leading blank, which the report texts
// keep and the export trims, and the second row has an empty middle cell that must still hold its
// place.
FakeReportGrid threeColumns()
{
    FakeReportGrid g;
    g.caption = QStringLiteral("Lehrerstunden insgesamt");
    g.columns = {{QStringLiteral("Kürzel"), 0, 2500}, {QStringLiteral("Name"), 0, 6500}, {QStringLiteral("Std."), 1, 780}};
    g.rows = {{QStringLiteral("M"), QStringLiteral("12"), QStringLiteral(" 3,50")},
              {QStringLiteral("D"), QString(), QStringLiteral("2")}};
    return g;
}

// Only the body rows end in a bar; format and header have bars just between columns. The empty
// cell of the second row shows as two adjacent bars, "D||2|".
TEST(ReportTextsTest, ColumnFormatHeaderAndBodyRows)
{
    const FakeReportGrid g = threeColumns();
    const evaluation::ReportTexts t = evaluation::BuildReportTexts(g);
    EXPECT_EQ(t.title, u"Lehrerstunden insgesamt\r");
    EXPECT_EQ(t.columnFormat, u"<+2500|<+6500|>+780");
    EXPECT_EQ(t.headerRow, u"Kürzel|Name|Std.");
    EXPECT_EQ(t.bodyRows, (QStringList{QStringLiteral("M|12| 3,50|"), QStringLiteral("D||2|")}));
}

TEST(ReportTextsTest, AlignmentSignsAndWidths)
{
    struct Case {
        const char* name;
        QList<int> aligns;
        QList<double> widths;
        const char* format;
    };
    // Alignments 0, 1 and 2 give the signs <, > and ^. Any other value repeats the sign of the
    // column before it, so {2, -1, 5, 0} gives ^, ^, ^, <. An unknown value in the first column
    // has nothing to repeat and leaves the sign out.
    const Case cases[] = {
        {"all_three", {0, 1, 2}, {100, 200, 300}, "<+100|>+200|^+300"},
        {"unknown_first_has_none", {7, 1}, {100, 200}, "+100|>+200"},
        {"unknown_later_copies_previous", {2, -1, 5, 0}, {100, 200, 300, 400}, "^+100|^+200|^+300|<+400"},
        {"fraction_kept_as_number", {0}, {1500.5}, "<+1500.5"},
    };
    for (const Case& c : cases) {
        FakeReportGrid g;
        for (qsizetype i = 0; i < c.aligns.size(); ++i)
            g.columns.append({QStringLiteral("c"), c.aligns.at(i), c.widths.at(i)});
        EXPECT_EQ(evaluation::BuildReportTexts(g).columnFormat, QString::fromUtf8(c.format)) << c.name;
    }
}

TEST(ReportTextsTest, TextsAreHandedOverUnchanged)
{
    FakeReportGrid g;
    g.columns = {{QStringLiteral(" A|B "), 0, 100}};
    g.rows = {{QStringLiteral(" x|y ")}};
    const evaluation::ReportTexts t = evaluation::BuildReportTexts(g);
    EXPECT_EQ(t.headerRow, u" A|B ");
    EXPECT_EQ(t.bodyRows, QStringList{QStringLiteral(" x|y |")});
    FakeReportGrid empty;
    empty.columns = g.columns;
    EXPECT_TRUE(evaluation::BuildReportTexts(empty).bodyRows.isEmpty());
}

class ExportTest : public ::testing::Test {
protected:
    // Runs after both members are built, so the survey folder exists before a test body uses ev.
    // The evaluation is constructed on t.app, which is why t must be declared before it.
    ExportTest()
    {
        t.app.paths.SurveyDbDir = t.path(QStringLiteral("base/KVQPC32/KVQ/"));
        QDir().mkpath(t.app.paths.SurveyDbDir);
    }
    TestApp t;
    evaluation::Evaluation ev{t.app};
};

TEST_F(ExportTest, WritesTheRowsTrimmedWithSemicolonsIn1252)
{
    FakeReportGrid g = threeColumns();
    g.rows.append({QStringLiteral(" Müßig "), QStringLiteral("a;b"), QStringLiteral("x y")});
    g.row = 2;
    const QString file = t.path(QStringLiteral("export.txt"));
    t.ui.queueFile(file);
    evaluation::ExportActiveGrid(ev, g);

    // Each cell is trimmed and followed by a semicolon, so " 3,50" becomes "3,50;" and the empty
    // cell leaves ";;". The umlaut and the sharp s are one byte each, fc and df, where UTF-8 would
    // need two.
    EXPECT_EQ(t.readFile(file), QByteArray("M;12;3,50;\r\nD;;2;\r\nM\xfc\xdfig;a;b;x y;\r\n"));
    ASSERT_EQ(t.ui.fileDialogs.size(), 1);
    const auto& d = t.ui.fileDialogs.first();
    EXPECT_EQ(d.mode, platform::ui::FileDialogMode::Save);
    EXPECT_EQ(d.title, u"Daten exportieren nach...");
    EXPECT_EQ(d.filter, u"Textdateien (*.txt)|*.txt|Alle Dateien (*.*)|*.*");
    EXPECT_TRUE(d.confirmOverwrite);
    EXPECT_TRUE(t.ui.statusHistory.contains(u"Datenexport nach '" + file + u"', bitte warten..."));
    EXPECT_EQ(t.ui.statusLine, u"Bereit");
    EXPECT_FALSE(t.ui.busyCursor);
    // The selected row is the same after the export as before it.
    EXPECT_EQ(g.row, 2);
    EXPECT_TRUE(t.ui.messages.isEmpty());
}

TEST_F(ExportTest, AnEmptyGridGivesAnEmptyFileOverAnOldOne)
{
    FakeReportGrid g = threeColumns();
    g.rows.clear();
    const QString file = t.writeFile(QStringLiteral("old.txt"), "old contents\r\n");
    t.ui.queueFile(file);
    evaluation::ExportActiveGrid(ev, g);
    QFile f(file);
    ASSERT_TRUE(f.exists());
    EXPECT_EQ(f.size(), 0);
}

TEST_F(ExportTest, CancelWritesNothing)
{
    FakeReportGrid g = threeColumns();
    t.ui.queueCancel();
    evaluation::ExportActiveGrid(ev, g);
    EXPECT_TRUE(QDir(t.path(QString())).entryList({QStringLiteral("*.txt")}, QDir::Files).isEmpty());
    // After a cancel the grid has recorded no row change, so the rows are not walked before a file
    // name is known.
    EXPECT_TRUE(g.rowChanges.isEmpty());
    EXPECT_EQ(t.ui.statusLine, u"Bereit");
    EXPECT_TRUE(t.ui.messages.isEmpty());
}

TEST_F(ExportTest, AFileThatCannotBeWrittenIsNamedAndNotLeftBehind)
{
    FakeReportGrid g = threeColumns();
    g.row = 1;
    // The parent folder does not exist, so the file cannot be created. Status line, cursor and
    // selected row must come back on this path just as after a successful export.
    const QString file = t.path(QStringLiteral("missing/folder/export.txt"));
    t.ui.queueFile(file);
    evaluation::ExportActiveGrid(ev, g);
    EXPECT_FALSE(QFile::exists(file));
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_TRUE(t.ui.messages.first().text.startsWith(u"Die Datei " + file + u" konnte nicht geschrieben werden."));
    EXPECT_EQ(t.ui.statusLine, u"Bereit");
    EXPECT_FALSE(t.ui.busyCursor);
    EXPECT_EQ(g.row, 1);
}

}  // namespace

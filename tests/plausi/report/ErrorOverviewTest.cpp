/*
 * Checks the overview that groups findings by school, Beleg and code, its filters and its export
 * to a text file. The fixture stores six findings of three schools on top of the base SetUp.
 * Statements come from GroupedOverviewStatement, AllFindingsStatement or FilteredOverview and are
 * run by ReadOverviewLines, with a FindingCounts object at its side. The lines are then compared
 * as short texts, or written and compared with a golden file. The saving tests script the file
 * dialog's answer beforehand and look at the dialogs and messages recorded afterwards.
 */
#include "ReportFixture.h"

#include "platform/db/Database.h"
#include "platform/files/Files.h"
#include "plausi/report/ErrorOverview.h"

#include <QFile>

using namespace plausi::report;
using platform::grid::FilterColumn;
using testing_support::ReportTest;

namespace {

// Puts each line into one text such as "100001/8/K1001/3": school, Beleg, code and count. A failed
// comparison then shows the whole line.
QStringList Texts(const QList<OverviewLine>& lines)
{
    QStringList out;
    for (const OverviewLine& l : lines)
        out.append(l.schoolNumber + u'/' + l.beleg + u'/' + l.symbol + u'/' + l.count);
    return out;
}

class ErrorOverviewTest : public ReportTest {
protected:
    void SetUp() override
    {
        // The base SetUp empties PlausiTabelle, so it has to run before the findings are added.
        ReportTest::SetUp();
        addOverviewFindings();
    }

    QStringList linesOf(const OverviewQuery& query)
    {
        // Each query gets a new FindingCounts, so no counts are carried from one query to the
        // next. A failed read marks the test as failed, names the statement and goes on with an
        // empty list.
        FindingCounts counts(app());
        auto lines = ReadOverviewLines(*app().db.AdminDb, query, counts);
        EXPECT_TRUE(lines.ok()) << query.statement.toStdString();
        return lines.ok() ? Texts(lines.value()) : QStringList();
    }

    // The lines of the grouped list under the filter texts of the three
    // field columns, in the list's order of schools, Belege and codes.
    QStringList filtered(const QString& school, const QString& beleg, const QString& symbol)
    {
        QVector<FilterColumn> columns;
        const QStringList texts = {school, beleg, symbol};
        for (int i = 0; i < texts.size(); ++i) {
            // Texts and columns are paired by position, so the first three entries of
            // OverviewColumns() must stay school, Beleg and code. An empty text does not restrict
            // its column.
            const OverviewColumn& c = OverviewColumns().at(i);
            columns.append(FilterColumn{c.name, {}, c.filter, {}, texts.at(i), true});
        }
        const auto result = platform::grid::buildFilter(columns);
        EXPECT_FALSE(result.error.has_value());
        EXPECT_EQ(result.clause.sql.contains(u'\''), false) << "typed values are bound, never pasted";
        QStringList lines = linesOf(FilteredOverview(result.clause));
        // Sorted as text, so the expected lists of the filter tests must be written in text order
        // as well.
        lines.sort();
        return lines;
    }

    static QByteArray Golden()
    {
        const auto bytes = platform::files::readFile(goldenPath(QStringLiteral("error-overview.txt")));
        return bytes.ok() ? bytes.value() : QByteArray();
    }
};

TEST_F(ErrorOverviewTest, OneLinePerSchoolBelegAndCodeCountedOverEveryBeleg)
{
    // The count covers all Belege of a school: K1001 occurs twice in Beleg 8 and once in Beleg 6,
    // so both lines show 3. The lines are not sorted here, so the order of the statement is
    // checked too.
    EXPECT_EQ(linesOf({GroupedOverviewStatement(), {}}),
              (QStringList{QStringLiteral("100001/6/K1001/3"), QStringLiteral("100001/8/1234/1"),
                           QStringLiteral("100001/8/K1001/3"), QStringLiteral("100002/7/ÜB01/1"),
                           QStringLiteral("100003/11/M2001/1")}));
    // "Sort" of the toolbar: one line per finding.
    EXPECT_EQ(linesOf({AllFindingsStatement(), {}}).size(), 6);
}

TEST_F(ErrorOverviewTest, FilterTextsSelectTheLines)
{
    EXPECT_EQ(filtered(QStringLiteral("<>100001"), {}, {}),
              (QStringList{QStringLiteral("100002/7/ÜB01/1"), QStringLiteral("100003/11/M2001/1")}));
    // The percent sign works as a wildcard, as the star does in the NOT LIKE filter below. A plain
    // "K" also finds K1001, so a code need not be typed in full.
    EXPECT_EQ(filtered({}, {}, QStringLiteral("1%")), QStringList{QStringLiteral("100001/8/1234/1")});
    EXPECT_EQ(filtered({}, {}, QStringLiteral("K")),
              (QStringList{QStringLiteral("100001/6/K1001/3"), QStringLiteral("100001/8/K1001/3")}));
    EXPECT_EQ(filtered({}, QStringLiteral("8"), {}),
              (QStringList{QStringLiteral("100001/8/1234/1"), QStringLiteral("100001/8/K1001/3")}));
    // Belege are compared as numbers: as text, "7" would not be smaller than "11" and the line of
    // school 100002 would be missing. Both filters must hold, which drops school 100003 with its
    // Beleg 11.
    EXPECT_EQ(filtered(QStringLiteral(">=100002"), QStringLiteral("<11"), {}),
              QStringList{QStringLiteral("100002/7/ÜB01/1")});
    EXPECT_EQ(filtered({}, {}, QStringLiteral("NOT LIKE K*")),
              (QStringList{QStringLiteral("100001/8/1234/1"), QStringLiteral("100002/7/ÜB01/1"),
                           QStringLiteral("100003/11/M2001/1")}));
    // The quotes stay part of the searched text, so the condition typed behind them has no effect
    // and no code matches.
    EXPECT_TRUE(filtered({}, {}, QStringLiteral("K' OR 'x' = 'x")).isEmpty());
    EXPECT_EQ(filtered({}, {}, {}).size(), 5);
}

TEST_F(ErrorOverviewTest, TheSavedFileMatchesItsGoldenFileByteForByte)
{
    FindingCounts counts(app());
    auto lines = ReadOverviewLines(*app().db.AdminDb, {GroupedOverviewStatement(), {}}, counts);
    ASSERT_TRUE(lines.ok());
    const QString file = path(QStringLiteral("overview.txt"));
    ASSERT_TRUE(WriteOverviewFile(file, lines.value()).ok());
    const auto bytes = platform::files::readFile(file);
    ASSERT_TRUE(bytes.ok());
    expectGolden(QStringLiteral("error-overview.txt"), bytes.value());
}

TEST_F(ErrorOverviewTest, SavingAsksForAFileAndReplacesIt)
{
    // An existing file is replaced; a name without extension gets ".TXT".
    const QString chosen = path(QStringLiteral("Fehler"));
    // The old content is put under the name with the extension, where the export must end up. Any
    // of its 5000 bytes left behind would break the comparison with the golden file.
    ASSERT_TRUE(platform::files::writeFileAtomic(chosen + u".TXT", QByteArray(5000, 'x')).ok());
    // The answer has to be queued before the call that opens the dialog.
    ui().queueFile(chosen);
    FindingCounts counts(app());
    EXPECT_TRUE(SaveErrorOverview(app(), *app().db.AdminDb, {GroupedOverviewStatement(), {}}, counts));
    ASSERT_EQ(ui().fileDialogs.size(), 1);
    const auto& dialog = ui().fileDialogs.first();
    EXPECT_EQ(dialog.mode, platform::ui::FileDialogMode::Save);
    EXPECT_EQ(dialog.filter, QStringLiteral("Textdateien (*.TXT)|*.txt"));
    EXPECT_EQ(dialog.initDir, app().paths.ProgramDir);
    EXPECT_TRUE(dialog.confirmOverwrite);
    const auto bytes = platform::files::readFile(chosen + u".TXT");
    ASSERT_TRUE(bytes.ok());
    EXPECT_EQ(bytes.value(), Golden());
    EXPECT_FALSE(ui().busyCursor);

    // Cancel writes nothing.
    ui().queueCancel();
    const QString other = path(QStringLiteral("other.txt"));
    // Cancelling returns false just as a failed save does, but without a message.
    EXPECT_FALSE(SaveErrorOverview(app(), *app().db.AdminDb, {GroupedOverviewStatement(), {}}, counts));
    EXPECT_FALSE(QFile::exists(other));
    EXPECT_TRUE(ui().messages.isEmpty());
}

TEST_F(ErrorOverviewTest, AnEmptyListIsNotSaved)
{
    FindingCounts counts(app());
    // No stored finding belongs to school 999999, so the filtered list is empty while the table is
    // not.
    const auto nothing = platform::grid::buildFilter(
        {FilterColumn{QStringLiteral("zSNR"), {}, platform::grid::FilterKind::Text, {}, QStringLiteral("999999"), true}});
    EXPECT_FALSE(SaveErrorOverview(app(), *app().db.AdminDb, FilteredOverview(nothing.clause), counts));
    ASSERT_EQ(ui().messages.size(), 1);
    EXPECT_EQ(ui().lastMessage().text, QStringLiteral("Es sind keine Daten vorhanden."));
    EXPECT_TRUE(ui().fileDialogs.isEmpty());  // no file is asked for
}

TEST_F(ErrorOverviewTest, AFileThatCannotBeWrittenIsReported)
{
    // The folder named is a file.
    ASSERT_TRUE(platform::files::writeFileAtomic(path(QStringLiteral("keinOrdner")), QByteArray("x")).ok());
    const QString target = path(QStringLiteral("keinOrdner/da.txt"));
    ui().queueFile(target);
    FindingCounts counts(app());
    EXPECT_FALSE(SaveErrorOverview(app(), *app().db.AdminDb, {GroupedOverviewStatement(), {}}, counts));
    ASSERT_EQ(ui().messages.size(), 1);
    // The message has to name the full target, so that the user sees which file was meant.
    EXPECT_TRUE(ui().lastMessage().text.startsWith(u"Die Datei " + target + u" konnte nicht gespeichert werden."));
    EXPECT_EQ(ui().lastMessage().icon, platform::ui::Icon::Critical);
}

}  // namespace

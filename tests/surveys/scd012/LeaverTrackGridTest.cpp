/*
 * Checks the texts and the statements behind the track grid of SCD012. The tip tests call plain
 * functions whose flags pick the wording. The query tests take the track statement of the window
 * layout, cut it down to its select part and compare what the filter and the sort build on it. The
 * school has to be set before the layout is asked for, since the layout is worked out from it.
 * Statement and parameters are compared together, because the values must stand in the order of
 * their question marks.
 */
#include "surveys/scd012/LeaverTrackGrid.h"

#include "LeaverFixture.h"
#include "platform/grid/GridFilter.h"
#include "support/InstalledSchool.h"
#include "surveys/scd012/LeaverWindowLayout.h"

#include <gtest/gtest.h>

using namespace surveys::scd012;
using namespace scd012_testing;
using testing_support::InstalledSchool;

namespace {

TEST(LeaverTrackGridTips, HeaderFilterAndFindingsCells)
{
    // The flag stands for a column that cannot be sorted; it changes the text and leaves the title
    // alone.
    const auto header = TrackHeaderTip(false);
    EXPECT_EQ(header.title, QStringLiteral("Info zur Sortierungs-Funktion"));
    EXPECT_EQ(header.text, QStringLiteral("Klicken Sie auf einen Spaltenbezeichner, um den Inhalt des SCD012-Beleges "
                                          "nach dieser Spalte zu sortieren.\r\nDrücken Sie gleichzeitig die Strg-Taste, "
                                          "um die Spalte der aktuellen Sortierfolge hinzuzufügen."));
    EXPECT_EQ(TrackHeaderTip(true).text, QStringLiteral("Nach dieser Spalte kann nicht sortiert werden."));
    EXPECT_EQ(TrackHeaderTip(true).title, header.title);

    // With true the tip is the one for the findings column, which is filtered by the words
    // 'Fehler' and 'Ohne Fehler' instead of by patterns and comparisons.
    const auto filter = TrackFilterTip(false);
    EXPECT_EQ(filter.title, QStringLiteral("Auto-Filter"));
    EXPECT_EQ(filter.text,
              QStringLiteral("Klicken Sie hier um einen Filter zu setzen.\r\n\r\nBeispiel:\r\n"
                             "a*\t\t (alle Einträge, die mit 'a' beginnen)\r\n"
                             "> 100\t\t (alle Einträge, mit dem Wert größer 100)\r\n"
                             "NOT LIKE a*\t (alle Einträge, die nicht mit 'a' beginnen)\r\n\r\n"
                             "Bitte beachten Sie: Mehrere Filterangaben bzw. Kombinationen in einer Spalte sind nicht "
                             "möglich!"));
    EXPECT_EQ(TrackFilterTip(true).text,
              QStringLiteral("Klicken Sie hier um einen Filter zu setzen.\r\n\r\n"
                             "Wenn Sie nur fehlerhafte Sätze anzeigen wollen, geben Sie bitte 'Fehler' ein,\r\n"
                             "wenn Sie alle fehlerfreien Sätze anzeigen wollen, geben Sie bitte 'Ohne Fehler' ein."));

    // Only a findings cell of a track with findings explains the click.
    const struct {
        bool findingsColumn;
        int hard, must, hint;
        // One count above zero is enough, whichever of the three it is. The last two cases show
        // that neither the column without counts nor counts in another column bring up a tip.
        bool tip;
    } cells[] = {{true, 1, 0, 0, true}, {true, 0, 2, 0, true}, {true, 0, 0, 3, true},
                 {true, 0, 0, 0, false}, {false, 1, 1, 1, false}};
    for (const auto& c : cells) {
        const auto tip = TrackFindingsCellTip(c.findingsColumn, c.hard, c.must, c.hint);
        ASSERT_EQ(tip.has_value(), c.tip) << c.hard << c.must << c.hint;
        if (tip) {
            EXPECT_EQ(tip->title, QStringLiteral("Info"));
            EXPECT_EQ(tip->text, QStringLiteral("Klick öffnet das Fehlerfenster."));
        }
    }
}

// Per variant the filter narrows the variant's own select part to the
// school, without order; the sort starts from the standard list.
TEST(LeaverTrackGridQueries, FilterAndSortStartFromTheVariantsList)
{
    InstalledSchool t;
    const struct {
        const char* form;
        // The order of the leading columns tells the variants apart: V51JG comes before V51SGL for
        // GY and after it for BK and WB.
        const char* head;
    } forms[] = {{"GY", "Select V51SatzID, zSNR, V51JG, V51SGL,"},
                 {"BK", "Select V51SatzID, zSNR, V51SGL, V51FKNEU, V51JG,"},
                 {"WB", "Select V51SatzID, zSNR, V51SGL, V51JG, V51SFZ,"}};
    for (const auto& f : forms) {
        SetSchoolKind(t.app, QStringLiteral("100002"), QLatin1String(f.form));
        const LeaverWindowLayout layout = LeaverWindowLayoutOf(t.app.school);
        const QString select = TrackSelectText(layout.trackStatement);
        EXPECT_TRUE(select.startsWith(QLatin1String(f.head))) << f.form;
        EXPECT_TRUE(select.endsWith(QStringLiteral(" From Satz51"))) << f.form;
        // The select part must end before any condition, because the filter and the sort append a
        // WHERE of their own to it.
        EXPECT_FALSE(select.contains(QStringLiteral("WHERE"), Qt::CaseInsensitive)) << f.form;

        // The grid's clause gets a further pair of parentheses, so an OR inside it could not reach
        // past the school condition. The typed value Y* fills the first question mark and the
        // school number the last.
        const TrackQuery filtered = LeaverTrackFilterQuery(layout.trackStatement, QStringLiteral("([V51SGL] LIKE ?)"),
                                                           {QStringLiteral("Y*")}, QStringLiteral("100002"));
        EXPECT_EQ(filtered.statement, select + u" WHERE (([V51SGL] LIKE ?)) AND zSNR = ?") << f.form;
        EXPECT_EQ(filtered.params, (QVariantList{QStringLiteral("Y*"), QStringLiteral("100002")}));
        // An empty clause leaves neither empty parentheses nor a dangling AND, just the school
        // condition with its one parameter.
        const TrackQuery all = LeaverTrackFilterQuery(layout.trackStatement, {}, {}, QStringLiteral("100002"));
        EXPECT_EQ(all.statement, select + u" WHERE zSNR = ?");
        EXPECT_EQ(all.params, QVariantList{QStringLiteral("100002")});

        const TrackQuery sort = LeaverTrackSortBase(layout.trackStatement, QStringLiteral("100002"));
        EXPECT_EQ(sort.statement, select + u" WHERE zSNR = ?") << f.form;
        EXPECT_EQ(sort.params, QVariantList{QStringLiteral("100002")});
    }
}

// A typed apostrophe is a value, never part of the statement.
TEST(LeaverTrackGridQueries, TypedTextStaysABoundValue)
{
    const QVector<platform::grid::FilterColumn> columns = {
        {QStringLiteral("V51SGL"), {}, platform::grid::FilterKind::Text, {}, QStringLiteral("O'Y"), true}};
    const auto built = platform::grid::buildFilter(columns);
    ASSERT_FALSE(built.error.has_value());
    // The statement handed in already carries a condition on the school. The school number still
    // arrives as one parameter more than the clause has, and no quoted literal may appear in the
    // text.
    const TrackQuery q = LeaverTrackFilterQuery(QStringLiteral("Select V51SatzID From Satz51 WHERE zSNR = ?"),
                                                built.clause.sql, built.clause.params, QStringLiteral("100002"));
    EXPECT_FALSE(q.statement.contains(u'\''));
    EXPECT_EQ(q.params.size(), built.clause.params.size() + 1);
}

}  // namespace

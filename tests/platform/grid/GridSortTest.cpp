/*
 * Checks how header clicks become an ORDER BY clause, first as text and marks, then through the
 * row order a database returns for it. Both tests start from the same four columns, and each click
 * builds on the state the earlier clicks left. The clause begins with a space, so it can be
 * appended directly to a SELECT.
 */
#include "GridDb.h"

#include "platform/db/Recordset.h"
#include "platform/grid/GridSort.h"

#include <gtest/gtest.h>

using namespace platform::grid;

namespace {

// K81P's true flag makes it sort by length before text; Fehler's last false makes it refuse
// clicks.
GridSort klassenSort()
{
    GridSort sort;
    sort.setColumns({{QStringLiteral("K81JG")},
                     {QStringLiteral("K81P"), {}, true},
                     {QStringLiteral("K81S")},
                     {QStringLiteral("Fehler"), {}, false, false}});
    return sort;
}

TEST(GridSort, ClicksBuildTheOrderInColumnOrder)
{
    using M = SortMark;
    GridSort sort = klassenSort();
    const struct {
        int column;
        bool ctrl;
        bool accepted;
        const char* orderBy;
        QVector<M> marks;
    } steps[] = {
        {0, false, true, " ORDER BY [K81JG] ASC", {M::Ascending, M::None, M::None, M::None}},
        {0, false, true, " ORDER BY [K81JG] DESC", {M::Descending, M::None, M::None, M::None}},
        {2, true, true, " ORDER BY [K81JG] DESC,[K81S] ASC", {M::Descending, M::None, M::Ascending, M::None}},
        // Added last, but it stands where its column stands.
        {1, true, true, " ORDER BY [K81JG] DESC,len([K81P]) ASC, [K81P] ASC,[K81S] ASC",
         {M::Descending, M::Ascending, M::Ascending, M::None}},
        {3, true, false, " ORDER BY [K81JG] DESC,len([K81P]) ASC, [K81P] ASC,[K81S] ASC",
         {M::Descending, M::Ascending, M::Ascending, M::None}},
        // A plain click drops the others.
        {2, false, true, " ORDER BY [K81S] DESC", {M::None, M::None, M::Descending, M::None}},
        {3, false, false, " ORDER BY [K81S] DESC", {M::None, M::None, M::Descending, M::None}},
    };
    // The steps share one sort, so their order matters: a refused click must return false and
    // leave clause and marks as the previous step had them.
    for (const auto& s : steps) {
        EXPECT_EQ(sort.click(s.column, s.ctrl), s.accepted) << s.orderBy;
        EXPECT_EQ(sort.orderBy().toStdString(), s.orderBy);
        EXPECT_EQ(sort.marks(), s.marks) << s.orderBy;
    }
    sort.clear();
    EXPECT_TRUE(sort.orderBy().isEmpty());
}

TEST(GridSort, OrdersTheRowsOfTheDatabase)
{
    testing_support::GridDb db;
    GridSort sort = klassenSort();
    const QString base = QStringLiteral("SELECT ID FROM Klassen WHERE ID IN (2, 3, 4)");
    // Reads the clause anew on each call, so it reflects the clicks made in between.
    auto ids = [&] {
        auto rs = db.db->openRecordset(base + sort.orderBy());
        EXPECT_TRUE(rs.ok());
        QStringList out;
        for (auto& r = *rs.value(); !r.eof(); (void)r.moveNext())
            out.append(r.value(0).toString());
        return out.join(u',');
    };
    // Longer part letters after shorter ones: B and C before AA.
    sort.click(1, false);
    EXPECT_EQ(ids(), QStringLiteral("2,4,3"));
    sort.click(1, false);
    // Descending reverses the length key too: AA (3), then C (4), B (2). Reversing only the text
    // would give 4,2,3.
    EXPECT_EQ(ids(), QStringLiteral("3,4,2"));

    GridSort two = klassenSort();
    two.click(2, false);
    two.click(2, false);  // K81S descending
    two.click(0, true);   // then K81JG ascending, which comes first
    auto rs = db.db->openRecordset(QStringLiteral("SELECT ID FROM Klassen WHERE zSNR = '123456'") + two.orderBy());
    ASSERT_TRUE(rs.ok());
    QStringList out;
    for (auto& r = *rs.value(); !r.eof(); (void)r.moveNext())
        out.append(r.value(0).toString());
    // Row 5 has an empty K81JG and comes first; 1 and 2 share 05, so the higher K81S puts 1 ahead.
    EXPECT_EQ(out.join(u','), QStringLiteral("5,1,2,3,4"));
}

}  // namespace

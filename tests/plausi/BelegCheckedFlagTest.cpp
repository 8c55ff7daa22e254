/*
 * Checks how the one-row table PLTabelle records which forms have been checked. A call carries a
 * mode (1 sets, 0 clears) and a flag code, which is mapped to a column; the first effective call
 * inserts the row and later calls update the column in the rows that exist. The fixture builds the
 * table in the admin database, and rows() turns its content into lists of the columns that hold
 * Yes, which the tests compare. Own-change counts of the database show whether a call wrote at
 * all, and the variant for several codes is measured against single calls made in turn.
 */
#include "plausi/BelegCheckedFlag.h"

#include "core/App.h"
#include "core/database/DatabaseConnections.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/WriteWatch.h"
#include "support/QtPrinters.h"
#include "support/TestApp.h"

#include <QMap>

#include <algorithm>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using platform::db::FieldDef;
using platform::db::FieldType;
using platform::db::TableDef;
using plausi::SetBelegCheckedFlag;

namespace {

// rows() reports columns in this order, so expected lists must follow it too. Thirteen of the
// columns belong to a flag code; Sprache, Eingang and Wahlpflicht do not.
const QStringList kColumns{u"LID123"_s,   u"UVD223"_s,      u"KLD323"_s,       u"SCD011"_s,
                           u"SCD012"_s,   u"ABI"_s,         u"KLD323_Sond"_s,  u"KLD323_Alter"_s,
                           u"Internat"_s, u"Sprache"_s,     u"Zuwanderung"_s,  u"Standorte"_s,
                           u"KLD323_Ausbildung"_s, u"Eingang"_s, u"Fördergruppen"_s, u"Wahlpflicht"_s};

class BelegCheckedFlagTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order is fixed: the files must exist before they are opened, and admin()
        // dereferences a connection that is there only after opening.
        t.createDatabaseFiles();
        ASSERT_TRUE(core::OpenDatabases(t.app).ok());
        TableDef table{u"PLTabelle"_s, {}, {}};
        for (const QString& c : kColumns)
            table.fields.append(FieldDef{c, FieldType::Boolean});
        // No flag code leads to this column and no expected list names it, so a Yes appearing in
        // it makes a comparison fail.
        FieldDef fakir{u"Fakir"_s, FieldType::Boolean};
        fakir.defaultValue = u"No"_s;
        table.fields.append(fakir);
        ASSERT_TRUE(admin().createTable(table).ok());
    }

    platform::db::Database& admin() { return *t.app.db.AdminDb; }

    // The rows of PLTabelle: per row the columns that hold Yes.
    QList<QStringList> rows()
    {
        QList<QStringList> result;
        auto rs = admin().openRecordset(u"SELECT * FROM PLTabelle"_s);
        EXPECT_TRUE(rs.ok());
        if (!rs.ok())
            return result;
        // The walk also ends when a move fails, so a read error gives a short list instead of an
        // endless loop.
        for (auto s = rs.value()->moveFirst(); s.ok() && !rs.value()->eof(); s = rs.value()->moveNext()) {
            QStringList yes;
            for (const QString& c : kColumns + QStringList{u"Fakir"_s}) {
                // A Null converts to 0 and so looks the same as No here; tests for which the
                // difference matters also look at whether the database was written.
                if (rs.value()->value(c).toInt() != 0)
                    yes.append(c);
            }
            result.append(yes);
        }
        return result;
    }

    testing_support::TestApp t;
};

// These columns hold Yes in a newly inserted row whatever the mode and code. Appending the list to
// a form's column gives the right order only for columns that stand before Sprache in kColumns;
// with Standorte or Fördergruppen the expected list has to be written out.
const QStringList kAlwaysYes{u"Sprache"_s, u"Eingang"_s, u"Wahlpflicht"_s};

TEST_F(BelegCheckedFlagTest, EachFlagCodeHasItsColumn)
{
    const QMap<int, QString> expected{{1, u"LID123"_s},       {2, u"UVD223"_s},        {3, u"KLD323"_s},
                                      {4, u"SCD011"_s},       {5, u"SCD012"_s},        {7, u"ABI"_s},
                                      {9, u"KLD323_Sond"_s},  {10, u"KLD323_Alter"_s}, {15, u"KLD323_Ausbildung"_s},
                                      {17, u"Internat"_s},    {19, u"Zuwanderung"_s},  {22, u"Standorte"_s},
                                      {24, u"Fördergruppen"_s}};
    // The range runs past both ends of the known codes and through the gaps between them, such as
    // 6 and 8, so a column added for a further code in it is noticed.
    for (int code = -1; code <= 30; ++code) {
        const auto column = plausi::BelegFlagColumn(code);
        if (expected.contains(code)) {
            // value_or turns a missing column into an ordinary mismatch; dereferencing an empty
            // optional would be undefined.
            EXPECT_EQ(column.value_or(QString()), expected.value(code)) << code;
        } else {
            EXPECT_FALSE(column.has_value()) << code;
        }
    }
}

TEST_F(BelegCheckedFlagTest, TheFirstCallWritesTheOneRow)
{
    // Clearing a flag in an empty table still inserts the row, with KLD323 left at No.
    ASSERT_TRUE(SetBelegCheckedFlag(t.app, 0, 3).ok());
    EXPECT_EQ(rows(), QList<QStringList>{kAlwaysYes});
}

TEST_F(BelegCheckedFlagTest, TheFirstCheckedFormIsTheOnlyFormFlagSet)
{
    ASSERT_TRUE(SetBelegCheckedFlag(t.app, 1, 3).ok());
    EXPECT_EQ(rows(), QList<QStringList>{(QStringList{u"KLD323"_s} + kAlwaysYes)});
    EXPECT_TRUE(t.ui.messages.isEmpty());
}

TEST_F(BelegCheckedFlagTest, ACheckSetsAndAnEditClearsTheFormsFlag)
{
    // The first call inserts the row and the next two change it, so flags add up in one row.
    ASSERT_TRUE(SetBelegCheckedFlag(t.app, 1, 22).ok());
    ASSERT_TRUE(SetBelegCheckedFlag(t.app, 1, 24).ok());
    ASSERT_TRUE(SetBelegCheckedFlag(t.app, 1, 1).ok());
    EXPECT_EQ(rows(), QList<QStringList>{(QStringList{u"LID123"_s, u"Sprache"_s, u"Standorte"_s, u"Eingang"_s,
                                                      u"Fördergruppen"_s, u"Wahlpflicht"_s})});
    ASSERT_TRUE(SetBelegCheckedFlag(t.app, 0, 22).ok());
    EXPECT_EQ(rows(), QList<QStringList>{(QStringList{u"LID123"_s, u"Sprache"_s, u"Eingang"_s, u"Fördergruppen"_s,
                                                      u"Wahlpflicht"_s})});
}

TEST_F(BelegCheckedFlagTest, CodesWithoutAColumnAndOtherModesLeaveTheTableAlone)
{
    // The table is still empty here, so this also shows that a code without a column succeeds
    // without inserting the first row.
    for (const int code : {6, 8, 11, 18, 21, 25, 0, 99})
        for (const int mode : {0, 1})
            EXPECT_TRUE(SetBelegCheckedFlag(t.app, mode, code).ok());
    EXPECT_TRUE(SetBelegCheckedFlag(t.app, 2, 3).ok());
    EXPECT_TRUE(rows().isEmpty());

    ASSERT_TRUE(SetBelegCheckedFlag(t.app, 1, 5).ok());
    ASSERT_TRUE(SetBelegCheckedFlag(t.app, 0, 18).ok());
    ASSERT_TRUE(SetBelegCheckedFlag(t.app, -1, 5).ok());
    EXPECT_EQ(rows(), QList<QStringList>{(QStringList{u"SCD012"_s} + kAlwaysYes)});
}

TEST_F(BelegCheckedFlagTest, EverySecondRowChangesWithTheFirst)
{
    ASSERT_TRUE(SetBelegCheckedFlag(t.app, 0, 2).ok());
    // The second row lacks the columns that are Yes from the start. They stay that way afterwards,
    // since an update touches the flag's column only.
    ASSERT_TRUE(admin().execute(u"INSERT INTO PLTabelle (UVD223, Sprache) VALUES (False, False)"_s).ok());
    ASSERT_TRUE(SetBelegCheckedFlag(t.app, 1, 2).ok());
    EXPECT_EQ(rows(), (QList<QStringList>{QStringList{u"UVD223"_s} + kAlwaysYes, QStringList{u"UVD223"_s}}));
}

TEST_F(BelegCheckedFlagTest, AFlagEveryRowHoldsAlreadyIsNotWrittenAgain)
{
    // The two rows' KLD323 before the call, the mode, and whether the file
    // must be written: only when some row does not hold the value yet.
    struct Case {
        QVariant first;
        QVariant second;
        int mode;
        bool written;
    };
    // A Null does not count as holding No: with Null and No in mode 0 the table is written
    // although rows() would show no difference. With Yes and No in mode 0 one differing row is
    // enough for a write.
    const Case cases[] = {
        {false, false, 0, false}, {true, true, 1, false},  {true, false, 0, true},
        {false, true, 1, true},   {QVariant(), false, 0, true}, {true, QVariant(), 1, true},
        {QVariant(), QVariant(), 0, true},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(admin().execute(u"DELETE * FROM PLTabelle"_s).ok());
        // LID123 is Yes in both rows as a bystander: it must survive whichever way KLD323 goes.
        for (const QVariant& v : {c.first, c.second})
            ASSERT_TRUE(admin().execute(u"INSERT INTO PLTabelle (KLD323, LID123) VALUES (?, True)"_s, {v}).ok());
        // Taken after the rows are prepared, so that only the call under test can change the
        // count.
        const qint64 before = platform::db::WriteHistory::ownChanges(admin());
        ASSERT_TRUE(SetBelegCheckedFlag(t.app, c.mode, 3).ok());
        EXPECT_EQ(platform::db::WriteHistory::ownChanges(admin()) != before, c.written)
            << c.first.toString().toStdString() << " " << c.second.toString().toStdString() << " " << c.mode;
        // Two equal rows: whatever they held before, both end with the value of the mode.
        const QList<QStringList> expected(2, c.mode == 1 ? QStringList{u"LID123"_s, u"KLD323"_s} : QStringList{u"LID123"_s});
        EXPECT_EQ(rows(), expected) << c.mode;
    }
    EXPECT_TRUE(t.ui.messages.isEmpty());
}

TEST_F(BelegCheckedFlagTest, TheCountSeesTheRowOfAnOpenTransaction)
{
    // Two flags set inside one unit of work: the second finds the row the
    // first wrote, though it is not committed yet, and changes it.
    ASSERT_TRUE(admin().beginTransaction().ok());
    ASSERT_TRUE(SetBelegCheckedFlag(t.app, 1, 3).ok());
    ASSERT_TRUE(SetBelegCheckedFlag(t.app, 1, 1).ok());
    ASSERT_TRUE(admin().commit().ok());
    // Had the second call not seen the uncommitted row, it would have inserted one of its own and
    // two rows would stand here.
    EXPECT_EQ(rows(), QList<QStringList>{(QStringList{u"LID123"_s, u"KLD323"_s} + kAlwaysYes)});
    EXPECT_EQ(t.app.db.CurrentDomainDbPath, t.app.paths.AdminDbPath);
}

TEST_F(BelegCheckedFlagTest, SeveralFlagsEndAsEachSetInTurnWouldLeaveThem)
{
    // The table before the call (empty, or rows with the KLD323 and LID123
    // values given), the mode and the codes; the rows afterwards must be
    // those the single calls leave, and the file is written only where a
    // single call would write it.
    struct Case {
        QList<QList<QVariant>> rows;
        int mode;
        QList<int> codes;
    };
    // Each row gives KLD323 (code 3) first and LID123 (code 1) second. With both at Yes, setting
    // codes 1 and 3 writes nothing, but adding code 5 forces a write because fill() leaves SCD012
    // at No.
    const Case cases[] = {
        {{}, 0, {3, 1}},
        {{}, 1, {3, 1, 22}},
        {{{false, false}}, 0, {3, 1}},
        {{{false, false}, {false, false}}, 0, {1, 3, 6, 18}},
        {{{true, false}}, 0, {3, 1}},
        {{{false, true}, {false, false}}, 0, {1, 3}},
        {{{false, true}}, 0, {3, 1}},
        {{{QVariant(), false}}, 0, {3, 1}},
        {{{true, true}}, 1, {1, 3}},
        {{{true, true}}, 1, {1, 3, 5}},
        {{{false, false}}, 2, {1, 3}},
        {{{true, false}}, 0, {6, 18, 99}},
        {{{true, false}}, 0, {}},
    };
    // Puts the table back to the case's starting state; it runs before the single calls and again
    // before the combined call, so both begin with the same rows.
    const auto fill = [&](const Case& c) {
        EXPECT_TRUE(admin().execute(u"DELETE * FROM PLTabelle"_s).ok());
        for (const QList<QVariant>& row : c.rows)
            EXPECT_TRUE(admin().execute(u"INSERT INTO PLTabelle (KLD323, LID123, SCD012) VALUES (?, ?, False)"_s,
                                        {row.value(0), row.value(1)})
                            .ok());
    };
    int i = 0;
    for (const Case& c : cases) {
        fill(c);
        qint64 before = platform::db::WriteHistory::ownChanges(admin());
        for (const int code : c.codes)
            ASSERT_TRUE(SetBelegCheckedFlag(t.app, c.mode, code).ok());
        // True when at least one call of the series wrote; the combined call has to match that as
        // a whole, not call by call.
        const bool singleWrote = platform::db::WriteHistory::ownChanges(admin()) != before;
        const QList<QStringList> single = rows();

        fill(c);
        // The single calls may have set this path already; without clearing it the check below
        // could not tell what the combined call did.
        t.app.db.CurrentDomainDbPath.clear();
        before = platform::db::WriteHistory::ownChanges(admin());
        ASSERT_TRUE(plausi::SetBelegCheckedFlags(t.app, c.mode, c.codes).ok());
        EXPECT_EQ(platform::db::WriteHistory::ownChanges(admin()) != before, singleWrote) << i;
        EXPECT_EQ(rows(), single) << i;
        // The path is set as soon as one code has a column and the mode is 0 or 1, even if no row
        // needs writing. Mode 2, the codes 6, 18 and 99, and an empty list leave it cleared.
        const bool anyColumn = (c.mode == 0 || c.mode == 1)
                               && std::any_of(c.codes.cbegin(), c.codes.cend(),
                                              [](int code) { return plausi::BelegFlagColumn(code).has_value(); });
        EXPECT_EQ(t.app.db.CurrentDomainDbPath == t.app.paths.AdminDbPath, anyColumn) << i;
        ++i;
    }
    EXPECT_TRUE(t.ui.messages.isEmpty());
}

TEST_F(BelegCheckedFlagTest, SeveralFlagsReportTheFirstFailure)
{
    // Without the table both codes fail, so the number of messages shows whether the second was
    // still tried after the first.
    ASSERT_TRUE(admin().dropTable(u"PLTabelle"_s).ok());
    EXPECT_FALSE(plausi::SetBelegCheckedFlags(t.app, 0, {3, 1}).ok());
    // Each flag was tried, as one call after the other would.
    EXPECT_EQ(t.ui.messages.size(), 2);
}

TEST_F(BelegCheckedFlagTest, AMissingTableIsReportedToTheCaller)
{
    ASSERT_TRUE(admin().dropTable(u"PLTabelle"_s).ok());
    const platform::Status s = SetBelegCheckedFlag(t.app, 1, 3);
    EXPECT_FALSE(s.ok());
    // The count failed first and said so; the update then failed as well.
    ASSERT_EQ(t.ui.messages.size(), 1);
    // Only the beginning is compared, since the text after it depends on the database's error.
    EXPECT_TRUE(t.ui.messages.first().text.startsWith(u"Fehler bei DCount: "));
}

}  // namespace

#include "ClassToolsFixture.h"

#include "platform/db/Faults.h"
#include "surveys/kld/ClassNumbering.h"

#include <sqlite3.h>

#include <tuple>

using namespace surveys::kld;
using namespace Qt::StringLiterals;

namespace {

// A vocational college whose classes 10A (part classes A and B), 10B and
// 11A have child rows in every table that copies the class key, and a
// class without a name.
class ClassNumberingTest : public testing_support::ClassToolsTest {
protected:
    void SetUp() override
    {
        ClassToolsTest::SetUp();
        login(u"100005"_s, u"BK"_s);
        for (const auto& [name, part] : {std::tuple{"11A", "A"}, std::tuple{"10A", "A"}, std::tuple{"10B", "A"},
                                         std::tuple{"10A", "B"}}) {
            addClass(u"100005"_s, {{u"K81XYKL"_s, QString::fromLatin1(name)}, {u"K81TK"_s, QString::fromLatin1(part)},
                                   {u"K81KLAK"_s, u"alt"_s}});
        }
        addClass(u"100005"_s, {{u"K81KLAK"_s, u"ohne"_s}});
        addClass(kOtherSchool, {{u"K81XYKL"_s, u"10A"_s}, {u"K81KLAK"_s, u"frmd"_s}});
        for (const auto& [table, prefix] : kChildren)
            for (const auto& [name, part] : {std::pair{QVariant(u"10A"_s), QVariant(u"B"_s)},
                                             std::pair{QVariant(u"11A"_s), QVariant()},
                                             std::pair{QVariant(), QVariant(u"A"_s)}})
                insert(QString::fromLatin1(table),
                       {u"zSNR"_s, QString::fromLatin1(prefix) + u"KLAKX", QString::fromLatin1(prefix) + u"XYKL",
                        QString::fromLatin1(prefix) + u"TK"},
                       {u"100005"_s, u"alt"_s, name, part});
    }

    QString keys()
    {
        QStringList out{rows(u"SELECT K81KLAK FROM Satz81 ORDER BY K81SatzID"_s)};
        for (const auto& [table, prefix] : kChildren)
            out << rows(u"SELECT " + QString::fromLatin1(prefix) + u"KLAKX FROM " + QString::fromLatin1(table)
                        + u" ORDER BY rowid");
        return out.join(u'\n');
    }

    static constexpr std::pair<const char*, const char*> kChildren[] = {
        {"Satz82", "K82"}, {"Satz83", "K83"}, {"Satz94", "X94"}, {"Satz95", "X95"},
        {"Satz96", "X96"}, {"Satz98", "X98"}, {"Satz85", "K85"}};
};

TEST_F(ClassNumberingTest, ClassNamesAreNumberedInOrderAndTheChildRowsTakeTheirPartClass)
{
    ASSERT_TRUE(GenerateRunningNumbers(t.app).ok());
    // The nameless class keeps its key; it still takes the first number.
    const QString child = u"0002B;0004;alt"_s;
    EXPECT_EQ(keys(), QStringList({u"0004;0002;0003;0002;ohne;frmd"_s, child, child, child, child, child, child,
                                   child})
                          .join(u'\n'));
    EXPECT_TRUE(t.ui.messages.isEmpty());
    EXPECT_EQ(t.ui.statusLine, u"Bereit"_s);
    EXPECT_TRUE(t.ui.statusHistory.contains(u"Erzeuge lfd. Nummern, bitte warten..."_s));
}

// Names the database finds equal (case and trailing blanks do not count)
// are two entries of the list, but every row of either name takes the
// number of the later one, as one statement per entry left them.
TEST_F(ClassNumberingTest, NamesTheDatabaseFindsEqualShareTheNumberOfTheLaterEntry)
{
    exec(u"DELETE FROM Satz81 WHERE zSNR = '100005'"_s);
    for (const char* name : {"10a", "10A ", "11B"})
        addClass(u"100005"_s, {{u"K81XYKL"_s, QString::fromLatin1(name)}, {u"K81TK"_s, u"A"_s}});
    ASSERT_TRUE(GenerateRunningNumbers(t.app).ok());
    EXPECT_EQ(rows(u"SELECT K81KLAK FROM Satz81 WHERE zSNR = '100005' ORDER BY K81SatzID"_s), u"0002;0002;0003"_s);
    // The child rows of "10A": "10a" stands for both.
    EXPECT_EQ(rows(u"SELECT K82KLAKX FROM Satz82 WHERE zSNR = '100005' ORDER BY rowid"_s), u"0002B;alt;alt"_s);
}

TEST_F(ClassNumberingTest, WithoutClassesNothingIsNumbered)
{
    exec(u"DELETE FROM Satz81 WHERE zSNR = '100005'"_s);
    const QString before = keys();
    ASSERT_TRUE(GenerateRunningNumbers(t.app).ok());
    EXPECT_EQ(keys(), before);
}

TEST_F(ClassNumberingTest, AFailingStepIsShownTheOthersRunAndNothingChanges)
{
    const QString before = keys();
    failOn(u"Satz83"_s, u"UPDATE"_s);
    failOn(u"Satz96"_s, u"UPDATE"_s);
    EXPECT_FALSE(GenerateRunningNumbers(t.app).ok());
    EXPECT_EQ(keys(), before);
    const QStringList shown = messageTexts();
    ASSERT_EQ(shown.size(), 2);
    for (const QString& text : shown) {
        EXPECT_TRUE(text.startsWith(u"Fehler beim Generieren der LfdNr.\r\nFehler = "_s)) << text.toStdString();
        EXPECT_TRUE(text.contains(u"\r\nFehlercode = "_s)) << text.toStdString();
    }
    EXPECT_EQ(t.ui.messages.first().title, u"Fehler"_s);
}

// The class names that cannot be read at all: the numbering says so as a
// failed step does, since the window that closes after it cannot.
TEST_F(ClassNumberingTest, ClassNamesThatCannotBeReadAreShown)
{
    testing_support::FailReadsOf(t.app.paths.SurveyDbPath, u"Satz81"_s);
    EXPECT_FALSE(GenerateRunningNumbers(t.app).ok());
    const QStringList shown = messageTexts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().startsWith(u"Fehler beim Generieren der LfdNr.\r\nFehler = "_s)) << shown.first().toStdString();
}

// A second numbering finds every row numbered and writes none: a table that
// refuses every change does not fail it.
TEST_F(ClassNumberingTest, RowsAlreadyNumberedAreNotWrittenAgain)
{
    ASSERT_TRUE(GenerateRunningNumbers(t.app).ok());
    const QString numbered = keys();
    failOn(u"Satz81"_s, u"UPDATE"_s);
    for (const auto& [table, prefix] : kChildren)
        failOn(QString::fromLatin1(table), u"UPDATE"_s);
    EXPECT_TRUE(GenerateRunningNumbers(t.app).ok());
    EXPECT_EQ(keys(), numbered);
    EXPECT_TRUE(t.ui.messages.isEmpty());
}

// Rows of the classes that cannot be read once the recordset has opened
// (a damaged page, a lost network file): the reading that walks them ends
// with the failure, where the unread rows used to count as Null rows.
TEST_F(ClassNumberingTest, ClassRowsThatCannotBeReadEndTheWalkWithTheirFailure)
{
    using platform::db::faults::Operation;
    // More classes than a recordset reads at once, so the totals read on.
    for (int i = 0; i < 150; ++i)
        addClass(u"100005"_s, {{u"K81XYKL"_s, u"20Z"_s}, {u"K81TK"_s, u"A"_s}, {u"K81S"_s, 2}});
    const auto totals = ComputeClassTotals(t.app);
    ASSERT_TRUE(totals.ok());
    const QString before = keys();
    platform::db::faults::setHook([](Operation operation, const QString& path) {
        return operation == Operation::RowRead && path.endsWith(u"KVQPC.MDB") ? SQLITE_IOERR : SQLITE_OK;
    });
    const auto failedTotals = ComputeClassTotals(t.app);
    // Numbering writes each row and reads it again after the write.
    const platform::Status numbered = GenerateRunningNumbers(t.app);
    platform::db::faults::setHook({});
    EXPECT_FALSE(failedTotals.ok());
    EXPECT_FALSE(numbered.ok());
    EXPECT_EQ(keys(), before);
    const QStringList shown = messageTexts();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.first().startsWith(u"Fehler beim Generieren der LfdNr.\r\nFehler = "_s)) << shown.first().toStdString();
}

}  // namespace

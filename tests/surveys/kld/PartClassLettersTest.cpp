/*
 * Exercises the part-class letters of a school's classes in two halves. The first works on an
 * in-memory list loaded from Satz81, which hands out the next letter of a designation, withdraws
 * entries and closes gaps. The second writes to the database: relabelling the classes of a
 * designation together with their child rows, and copying class letters into child tables. Both
 * halves add classes of a second school, whose rows must neither count nor change. The list has to
 * be loaded before it is asked for a letter, since it answers from its entries.
 */
#include "ClassToolsFixture.h"

#include "surveys/kld/PartClassLetters.h"

using namespace surveys::kld;

namespace {

using Row = std::pair<const char*, const char*>;  // designation, letter (nullptr: Null)

// The helpers turn lists and tables into one string each, so that a single comparison covers
// content, order and number of rows.
class PartClassLettersTest : public testing_support::ClassToolsTest {
protected:
    void addRows(const QString& school, const QList<Row>& rows)
    {
        // A nullptr letter is stored as Null through an invalid QVariant, which is a different
        // case from a stored blank.
        for (const auto& [designation, letter] : rows)
            addClass(school, {{QStringLiteral("K81XYKL"), QString::fromUtf8(designation)},
                              {QStringLiteral("K81TK"), letter ? QVariant(QString::fromUtf8(letter)) : QVariant()}});
    }

    static QString entries(const PartClassLetters& list)
    {
        // Entries keep list order here, so the expected strings also pin where an entry stands.
        QStringList out;
        for (const PartClassEntry& e : list.entries())
            out << e.designation + u':' + e.letter;
        return out.join(u',');
    }

    // Satz81 itself is not in this list; callers that need the class table as well append it.
    static inline const QStringList kChildTables = {
        QStringLiteral("Satz82"), QStringLiteral("Satz83"), QStringLiteral("Satz85"), QStringLiteral("Satz87"),
        QStringLiteral("Satz94"), QStringLiteral("Satz95"), QStringLiteral("Satz96"), QStringLiteral("Satz98")};

    // The columns of a child table: letter, designation and class id.
    static QStringList childColumns(const QString& table)
    {
        // The column prefix comes from the last two digits of the table name: Satz82 gives K82TK,
        // Satz94 gives X94TK.
        const QString p = (table == u"Satz94" || table == u"Satz95" || table == u"Satz96" || table == u"Satz98")
                              ? u'X' + table.right(2)
                              : u'K' + table.right(2);
        return {p + u"TK", p + u"XYKL", p + u"Satz81ID"};
    }

    // One row in every child table for a class, with the class's letter.
    void addChildren(const QString& school, qint64 id, const QString& designation, const QVariant& letter)
    {
        // Letter and id are separate arguments, so a child row can be given a letter its class
        // does not have; the copying test uses that to see which rows were written.
        for (const QString& table : kChildTables) {
            const QStringList c = childColumns(table);
            insert(table, {QStringLiteral("zSNR"), c.at(0), c.at(1), c.at(2)}, {school, letter, designation, id});
        }
    }

    // For every child table: each child row of the school's classes as
    // "<its letter>=<its class's letter>".
    QString childLetters()
    {
        // The join runs over the class id and not over letter or designation, so a child row that
        // received another class's letter shows up as an unequal pair. A line reads like "Satz82:
        // A|A;B|B;C|C".
        QStringList out;
        for (const QString& table : kChildTables) {
            const QStringList c = childColumns(table);
            out << table + u": "
                       + rows(u"SELECT t." + c.at(0) + u", k.K81TK FROM " + table + u" AS t INNER JOIN Satz81 AS k ON t."
                              + c.at(2) + u" = k.K81SatzID WHERE t.zSNR = '100001' ORDER BY t." + c.at(2));
        }
        return out.join(u'\n');
    }
};

TEST_F(PartClassLettersTest, TheListHoldsOneEntryPerClassOfTheSchool)
{
    // Two rows share BFS1, and one of them has Null as its letter. Each still gets its own entry,
    // the Null one showing a single blank.
    addRows(QStringLiteral("100001"), {{"BFS1", "B"}, {"BFS1", nullptr}, {"BFS2", "A"}});
    // A class without a designation is not skipped: it is the ":" at the end of the expected
    // string.
    addClass(QStringLiteral("100001"), {{QStringLiteral("K81JG"), QStringLiteral("05")}});  // no designation
    addRows(kOtherSchool, {{"BFS1", "A"}, {"BFS1", "C"}});
    PartClassLetters list;
    list.LoadPartClassLetters(t.app);
    EXPECT_EQ(entries(list), QStringLiteral("BFS1:B,BFS1: ,BFS2:A,:"));
    EXPECT_EQ(list.PartClassLetterCount(), 4);
    EXPECT_TRUE(t.ui.messages.isEmpty());

    // A second load starts again.
    list.LoadPartClassLetters(t.app);
    // The count stays at 4 and does not become 8, because loading replaces the entries.
    EXPECT_EQ(list.PartClassLetterCount(), 4);

    // Without the database the load says so and keeps nothing.
    t.app.db.SurveyDb.reset();
    list.LoadPartClassLetters(t.app);
    // The four entries of the earlier load are gone too, so no letter can be worked out from a
    // stale list.
    EXPECT_EQ(list.PartClassLetterCount(), 0);
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_TRUE(t.ui.lastMessage().text.startsWith(QStringLiteral("Fehler beim Einlesen der KLD.\r\nFehler = ")));
    EXPECT_TRUE(t.ui.lastMessage().text.endsWith(QStringLiteral("\r\nFehlercode = 3420")));
    EXPECT_EQ(t.ui.lastMessage().title, QStringLiteral("Fehler"));
}

TEST_F(PartClassLettersTest, ARowTakesTheLetterAfterTheHighestOfItsDesignation)
{
    // An empty previousDesignation stands for a new row, which has nothing to withdraw. The last
    // field is the whole list after the call, because the call changes the list as well as
    // returning a letter.
    struct Case {
        const char* name;
        QList<Row> stored;
        const char* previousDesignation;
        const char* newDesignation;
        const char* previousLetter;
        const char* letter;
        const char* entries;
    };
    // In the move, entry BFS1:B is first overwritten with "*:*", then the remaining BFS1 letters A
    // and C close up to A and B, and BFS2, whose highest letter is A, gets B appended. When the
    // designation stays the same the row is withdrawn first too: BFS1:A goes, the old B becomes A,
    // and the row returns as B.
    const Case cases[] = {
        {"the first row of a designation", {}, "", "BFS1", "", "A", "BFS1:A"},
        {"gaps are not filled", {{"BFS1", "A"}, {"BFS1", "C"}}, "", "BFS1", "", "D", "BFS1:A,BFS1:C,BFS1:D"},
        {"a row moves to another designation",
         {{"BFS1", "A"}, {"BFS1", "B"}, {"BFS1", "C"}, {"BFS2", "A"}},
         "BFS1", "BFS2", "B", "B", "BFS1:A,*:*,BFS1:B,BFS2:A,BFS2:B"},
        {"a row keeps its designation", {{"BFS1", "A"}, {"BFS1", "B"}}, "BFS1", "BFS1", "A", "B",
         "*:*,BFS1:A,BFS1:B"},
        // A class without a letter does not make the next one a sign below "A".
        {"the designation's rows have no letter", {{"BFS1", nullptr}}, "", "BFS1", "", "A", "BFS1: ,BFS1:A"},
        // Past "Z" the first free letter: a part-class letter is "A" to "Z".
        {"the highest letter is Z", {{"BFS1", "A"}, {"BFS1", "Z"}}, "", "BFS1", "", "B", "BFS1:A,BFS1:Z,BFS1:B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, so the classes of the preceding case must go before the
        // next ones are stored.
        exec(QStringLiteral("DELETE * FROM Satz81"));
        addRows(QStringLiteral("100001"), c.stored);
        // The other school's classes of the same designation do not count.
        addRows(kOtherSchool, {{"BFS1", "A"}, {"BFS1", "B"}, {"BFS2", "C"}});
        PartClassLetters list;
        list.LoadPartClassLetters(t.app);
        EXPECT_EQ(list.NextPartClassLetter(t.app, QString::fromUtf8(c.previousDesignation),
                                           QString::fromUtf8(c.newDesignation), QString::fromUtf8(c.previousLetter)),
                  QString::fromUtf8(c.letter));
        // The new letter has to be in the list already, or a second call before the next load
        // would hand out the same one.
        EXPECT_EQ(entries(list), QString::fromUtf8(c.entries));
        EXPECT_TRUE(t.ui.messages.isEmpty());
    }
}

TEST_F(PartClassLettersTest, TheTwentySeventhPartClassIsRefused)
{
    // Row holds bare pointers, so these byte arrays own the text and must live until addRows has
    // stored it.
    QList<QByteArray> letters;
    for (char l = 'A'; l <= 'Z'; ++l)
        letters << QByteArray(1, l);
    QList<Row> stored;
    for (const QByteArray& l : letters)
        stored.append(Row{"BFS1", l.constData()});
    addRows(QStringLiteral("100001"), stored);
    PartClassLetters list;
    list.LoadPartClassLetters(t.app);
    // A refusal is an empty string plus a message. The count below stays at 26, so nothing is
    // appended for the refused row.
    EXPECT_EQ(list.NextPartClassLetter(t.app, {}, QStringLiteral("BFS1"), {}), QString());
    EXPECT_EQ(list.PartClassLetterCount(), 26);
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.lastMessage().text, QStringLiteral("Nur max. 26 Teilklassen erlaubt"));
    EXPECT_EQ(t.ui.lastMessage().title, QStringLiteral("Eingabefehler"));
    EXPECT_EQ(t.ui.lastMessage().icon, platform::ui::Icon::Critical);

    // With one class withdrawn there is room again, after the highest letter.
    list.RemovePartClassEntry(QStringLiteral("BFS1"), QStringLiteral("Z"));
    // With Z withdrawn the highest letter is Y, and the one after it is Z again.
    EXPECT_EQ(list.NextPartClassLetter(t.app, {}, QStringLiteral("BFS1"), {}), QStringLiteral("Z"));
}

TEST_F(PartClassLettersTest, WithdrawingAndRenumberingWorkOnTheFirstMatchInListOrder)
{
    // BFS1 with A occurs twice on purpose, to tell "the first match" from "all matches".
    addRows(QStringLiteral("100001"), {{"BFS1", "A"}, {"BFS2", "A"}, {"BFS1", "A"}, {"BFS1", "C"}});
    PartClassLetters list;
    list.LoadPartClassLetters(t.app);
    list.RemovePartClassEntry(QStringLiteral("BFS1"), QStringLiteral("A"));
    // A withdrawn entry keeps its place as "*:*", so the entries behind it do not move; the second
    // BFS1:A is untouched.
    EXPECT_EQ(entries(list), QStringLiteral("*:*,BFS2:A,BFS1:A,BFS1:C"));
    list.RemovePartClassEntry(QStringLiteral("BFS1"), QStringLiteral("B"));  // no such entry
    EXPECT_EQ(entries(list), QStringLiteral("*:*,BFS2:A,BFS1:A,BFS1:C"));
    // The two BFS1 entries left, A and C, become A and B in list order. BFS2 and the placeholder
    // are not counted.
    list.RenumberPartClassLetters(QStringLiteral("BFS1"));
    EXPECT_EQ(entries(list), QStringLiteral("*:*,BFS2:A,BFS1:A,BFS1:B"));
}

TEST_F(PartClassLettersTest, RelabellingKeepsEveryChildRowWithItsClass)
{
    struct Case {
        const char* name;
        QList<const char*> stored;  // letters of designation BFS1 in table order
        const char* relabelled;     // their letters afterwards, in table order
    };
    // New letters follow the rank of the old letter, not the table order: stored as C, A, the C is
    // second and becomes B while A stays, giving "B,A". The order of the updates matters when rows
    // are found by letter: with B and C stored, turning C into B before B has become A would mix
    // the child rows of both classes.
    const Case cases[] = {
        {"a gap at A", {"B", "C"}, "A,B"},
        {"letters stored out of order", {"C", "A"}, "B,A"},
        {"letters stored in reverse", {"D", "B", "A"}, "C,B,A"},
        {"nothing to do", {"A", "B"}, "A,B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& table : kChildTables + QStringList{QStringLiteral("Satz81")})
            exec(u"DELETE * FROM " + table);
        QList<qint64> ids;
        for (const char* letter : c.stored) {
            ids << addClass(QStringLiteral("100001"), {{QStringLiteral("K81XYKL"), QStringLiteral("BFS1")},
                                                       {QStringLiteral("K81TK"), QString::fromUtf8(letter)}});
            // Child rows start with the letter of their class, so any unequal pair afterwards
            // comes from the relabelling.
            addChildren(QStringLiteral("100001"), ids.last(), QStringLiteral("BFS1"), QString::fromUtf8(letter));
        }
        // Another designation of the school and the other school's classes.
        const qint64 other = addClass(QStringLiteral("100001"), {{QStringLiteral("K81XYKL"), QStringLiteral("BFS2")},
                                                                 {QStringLiteral("K81TK"), QStringLiteral("C")}});
        addChildren(QStringLiteral("100001"), other, QStringLiteral("BFS2"), QStringLiteral("C"));
        const qint64 foreign = addClass(kOtherSchool, {{QStringLiteral("K81XYKL"), QStringLiteral("BFS1")},
                                                       {QStringLiteral("K81TK"), QStringLiteral("C")}});
        addChildren(kOtherSchool, foreign, QStringLiteral("BFS1"), QStringLiteral("C"));
        // Taken after the last insert and before the relabelling, so the comparison at the end
        // sees only what the relabelling did.
        const QString otherBefore = otherSchoolRows(kChildTables + QStringList{QStringLiteral("Satz81")});

        const platform::Status done = RelabelPartClasses(t.app, QStringLiteral("BFS1"));
        ASSERT_TRUE(done.ok()) << done.error().description.toStdString();

        EXPECT_EQ(rows(QStringLiteral("SELECT K81TK FROM Satz81 WHERE K81XYKL = 'BFS1' AND zSNR = '100001' "
                                      "ORDER BY K81SatzID"))
                      .replace(u';', u','),
                  QString::fromUtf8(c.relabelled));
        // Every child row carries the letter of its own class, in all eight tables.
        const QString letters = childLetters();
        for (const QString& line : letters.split(u'\n')) {
            const QString pairs = line.section(u':', 1).trimmed();
            for (const QString& pair : pairs.split(u';'))
                EXPECT_EQ(pair.section(u'|', 0, 0), pair.section(u'|', 1, 1)) << line.toStdString();
            // The n BFS1 rows and the one BFS2 row make n + 1 pairs with n separators: three
            // stored letters give four pairs and three semicolons. The check is needed because the
            // inner join would silently drop a child row that lost its class.
            EXPECT_EQ(pairs.count(u';'), c.stored.size()) << line.toStdString();  // BFS1 rows and the BFS2 row
        }
        EXPECT_EQ(rows(u"SELECT K81TK FROM Satz81 WHERE K81SatzID = " + QString::number(other)), QStringLiteral("C"));
        EXPECT_EQ(otherSchoolRows(kChildTables + QStringList{QStringLiteral("Satz81")}), otherBefore);
    }
}

TEST_F(PartClassLettersTest, ARelabellingThatFailsChangesNothing)
{
    // C and B have to become B and A, so there is real work in each table and the update of Satz98
    // is reached.
    for (const char* letter : {"C", "B"}) {
        const qint64 id = addClass(QStringLiteral("100001"), {{QStringLiteral("K81XYKL"), QStringLiteral("BFS1")},
                                                              {QStringLiteral("K81TK"), QString::fromUtf8(letter)}});
        addChildren(QStringLiteral("100001"), id, QStringLiteral("BFS1"), QString::fromUtf8(letter));
    }
    const QString before = dump(kChildTables + QStringList{QStringLiteral("Satz81")});
    failOn(QStringLiteral("Satz98"), QStringLiteral("UPDATE"));
    EXPECT_FALSE(RelabelPartClasses(t.app, QStringLiteral("BFS1")).ok());
    // The dump covers the classes and all eight child tables, so changes made before the failing
    // update must have been undone as well.
    EXPECT_EQ(dump(kChildTables + QStringList{QStringLiteral("Satz81")}), before);
}

TEST_F(PartClassLettersTest, TheLetterOfEachClassOfAGradeAndParallelReachesItsChildRows)
{
    // Child rows start with "X", a letter no class here has: an X left afterwards means the row
    // was not written.
    const auto klass = [this](const QString& school, const char* grade, const char* parallel, const QVariant& letter) {
        const qint64 id = addClass(school, {{QStringLiteral("K81JG"), QString::fromUtf8(grade)},
                                            {QStringLiteral("K81P"), QString::fromUtf8(parallel)},
                                            {QStringLiteral("K81TK"), letter}});
        addChildren(school, id, QString(), QStringLiteral("X"));
        return id;
    };
    // Three classes share grade 05 and parallel A and differ only in their letter, so a copy that
    // matched on grade and parallel alone would give all their child rows the same one.
    const qint64 lettered = klass(QStringLiteral("100001"), "05", "A", QStringLiteral("B"));
    const qint64 withoutLetter = klass(QStringLiteral("100001"), "05", "A", QVariant());
    const qint64 blankLetter = klass(QStringLiteral("100001"), "05", "A", QStringLiteral(" "));
    const qint64 otherParallel = klass(QStringLiteral("100001"), "05", "B", QStringLiteral("C"));
    klass(kOtherSchool, "05", "A", QStringLiteral("D"));
    const QString otherBefore = otherSchoolRows(kChildTables);

    ASSERT_TRUE(CopyPartLetterToChildRows(t.app, QStringLiteral("05"), QStringLiteral("A")).ok());

    // Origin, nationality, care, residence, age and migration rows follow;
    // Satz85 and Satz96 keep their letters.
    for (const QString& table : kChildTables) {
        SCOPED_TRACE(table.toStdString());
        const QStringList c = childColumns(table);
        const bool copies = table != u"Satz85" && table != u"Satz96";
        const auto letterOf = [&](qint64 id) {
            return rows(u"SELECT " + c.at(0) + u" FROM " + table + u" WHERE " + c.at(2) + u" = "
                        + QString::number(id));
        };
        EXPECT_EQ(letterOf(lettered), copies ? QStringLiteral("B") : QStringLiteral("X"));
        // A class with Null or a blank as its letter does not clear what its child rows hold.
        EXPECT_EQ(letterOf(withoutLetter), QStringLiteral("X"));
        EXPECT_EQ(letterOf(blankLetter), QStringLiteral("X"));
        EXPECT_EQ(letterOf(otherParallel), QStringLiteral("X"));
    }
    EXPECT_EQ(otherSchoolRows(kChildTables), otherBefore);
}

}  // namespace

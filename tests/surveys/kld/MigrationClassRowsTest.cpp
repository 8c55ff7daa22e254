/*
 * Tests how the migration rows in Satz98 are kept in step with the classes in Satz81, how their
 * detail counts are folded into totals and how they get their sort numbers. The fixture writes
 * classes and stored rows, keeps the ids the classes received and turns the result into one
 * string, with class ids replaced by list positions. The same data is usually set up for a second
 * school, whose rows must come out unchanged. The failure cases compare a dump of the table before
 * and after, so a half-done run is noticed.
 */
#include "ClassToolsFixture.h"

#include "plausi/PlausiState.h"
#include "surveys/kld/MigrationClassRows.h"

using namespace surveys::kld;

namespace {

class MigrationClassRowsTest : public testing_support::ClassToolsTest {
protected:
    // A class: key (K81KLAK), letter, sort number, track; designation at vocational colleges.
    struct Class {
        // The first two characters of the key are stored as the grade and the rest as the
        // parallel, so "05A" becomes 05 and A. A null pointer in the text fields stands for a
        // database Null, not for an empty text.
        const char* klak;
        const char* tk;
        int sort;
        const char* sgl;
        const char* xykl;
        qint64 id;  // 0: the table gives it
    };
    // A stored migration row: key, index of its class (-1: the given id), id, X98PER.
    struct Row {
        const char* key;
        // An index ties the row to a class of the same case whose id is not known until it is
        // inserted. With -1 the row keeps the literal id, which lets a case store a link that
        // leads to no class.
        int classIndex;
        qint64 id;
        QVariant persons;
    };

    // Keeps Null apart from empty text, which matters because the expected strings show Null as
    // <null>.
    static QVariant textOrNull(const char* s) { return s ? QVariant(QString::fromUtf8(s)) : QVariant(); }

    QList<qint64> addClasses(const QString& school, const QList<Class>& classes)
    {
        QList<qint64> ids;
        for (const Class& c : classes) {
            QVariantMap columns{{QStringLiteral("K81KLAK"), QString::fromUtf8(c.klak)},
                                {QStringLiteral("K81JG"), QString::fromUtf8(c.klak).left(2)},
                                {QStringLiteral("K81P"), QString::fromUtf8(c.klak).mid(2)},
                                {QStringLiteral("K81TK"), textOrNull(c.tk)},
                                {QStringLiteral("K81SORT"), c.sort},
                                {QStringLiteral("K81SGL"), textOrNull(c.sgl)},
                                {QStringLiteral("K81XYKL"), textOrNull(c.xykl)}};
            // The id column is left out for 0, so that the table assigns one. Writing 0 would
            // store it as a real id.
            if (c.id)
                columns.insert(QStringLiteral("K81SatzID"), c.id);
            // The ids are collected in the order of the classes, since the position in this list
            // is what Row::classIndex and the expected results refer to.
            ids << addClass(school, columns);
        }
        return ids;
    }

    void addRows(const QString& school, const QList<Row>& rowsToAdd, const QList<qint64>& classIds)
    {
        // Sort number, designation, letter and geprüft are not written, so they start as Null. The
        // expected strings use this to tell a stored row from a newly added one.
        for (const Row& r : rowsToAdd)
            insert(QStringLiteral("Satz98"),
                   {QStringLiteral("zSNR"), QStringLiteral("X98KLAKX"), QStringLiteral("X98Satz81ID"),
                    QStringLiteral("X98PER"), QStringLiteral("X98ZG"), QStringLiteral("X98SIE"),
                    QStringLiteral("X98NDVS")},
                   {school, QString::fromUtf8(r.key), r.classIndex >= 0 ? classIds.at(r.classIndex) : r.id, r.persons,
                    0, 0, 0});
    }

    // The school's rows: key, sort, persons, designation, letter, and the
    // index of the class their id names ("-" for none).
    QString schoolRows(const QList<qint64>& classIds)
    {
        QString text = rows(QStringLiteral("SELECT X98KLAKX, X98SORT, X98PER, X98XYKL, X98TK, X98Satz81ID, geprüft "
                                           "FROM Satz98 WHERE zSNR = '100001' ORDER BY X98KLAKX"));
        QStringList out;
        for (const QString& line : text.split(u';', Qt::SkipEmptyParts)) {
            QStringList cells = line.split(u'|');
            // Assigned ids can differ from run to run, so the id is translated into its position
            // in the list. An id that belongs to none of the classes becomes "-", as for the 998
            // that stays outside the total check.
            const qsizetype index = classIds.indexOf(cells.at(5).toLongLong());
            cells[5] = index < 0 ? QStringLiteral("-") : QString::number(index);
            out << cells.join(u'|');
        }
        return out.join(u';');
    }
};

TEST_F(MigrationClassRowsTest, TheRowsFollowTheClasses)
{
    struct Case {
        const char* name;
        bool vocational;
        bool totalCheck;
        QList<Class> classes;
        QList<Row> stored;
        const char* expected;  // key|sort|persons|designation|letter|class|checked
    };
    // A row added in the general window carries the sort number of its class, Null persons and
    // 31.03.1953 in the last cell, while a stored row keeps its Nulls there. During the total
    // check 05A with 0 persons is deleted and added again, hence "05A|5|<null>" with the date. 06A
    // with 4 persons stays and only its link changes, from 998 to the class with id 70000.
    const Case cases[] = {
        {"a missing row is added, a vanished one deleted", false, false,
         {{"05A", nullptr, 5, nullptr, nullptr, 0}, {"06A", nullptr, 6, nullptr, nullptr, 0}},
         {{"05A", 0, 0, 3}, {"07A", -1, 999, 3}},
         "05A|<null>|3|<null>|<null>|0|<null>;06A|6|<null>|<null>|<null>|1|31.03.1953"},
        {"the key is class key and letter; Z01 classes take no part", false, false,
         {{"05A", "B", 5, nullptr, nullptr, 0}, {"06A", nullptr, 6, "Z01", nullptr, 0}},
         {{"06A", 1, 0, 2}},
         "05AB|5|<null>|<null>|<null>|0|31.03.1953"},
        {"a row whose key differs only in case and trailing blanks is the class's row", false, false,
         {{"05A", nullptr, 5, nullptr, nullptr, 0}, {"06B", nullptr, 6, nullptr, nullptr, 0}},
         {{"05a  ", 0, 0, 3}},
         "05a  |<null>|3|<null>|<null>|0|<null>;06B|6|<null>|<null>|<null>|1|31.03.1953"},
        {"two classes of one key give one row with the first sort number", false, false,
         {{"05A", nullptr, 7, nullptr, nullptr, 0}, {"05A", nullptr, 9, nullptr, nullptr, 0}},
         {},
         "05A|7|<null>|<null>|<null>|0|31.03.1953"},
        {"outside the total check empty rows stay and ids are not touched", false, false,
         {{"05A", nullptr, 5, nullptr, nullptr, 0}, {"06A", nullptr, 6, nullptr, nullptr, 0}},
         {{"05A", 0, 0, 0}, {"06A", -1, 998, 4}},
         "05A|<null>|0|<null>|<null>|0|<null>;06A|<null>|4|<null>|<null>|-|<null>"},
        {"during the total check empty rows go and the others are re-linked", false, true,
         {{"05A", nullptr, 5, nullptr, nullptr, 0}, {"06A", nullptr, 6, nullptr, nullptr, 70000}},
         {{"05A", 0, 0, 0}, {"06A", -1, 998, 4}},
         "05A|5|<null>|<null>|<null>|0|31.03.1953;06A|<null>|4|<null>|<null>|1|<null>"},
        {"a row that matches no class does not stop the total check", false, true,
         {{"05A", nullptr, 5, nullptr, nullptr, 0}, {"06A", nullptr, 6, nullptr, nullptr, 0}},
         {{"09Z", -1, 5, 2}, {"05A", -1, 997, 1}},
         "05A|<null>|1|<null>|<null>|0|<null>;06A|6|<null>|<null>|<null>|1|31.03.1953"},
        {"vocational rows carry designation and letter", true, true,
         {{"BF", "A", 0, nullptr, "BFS1", 0}, {"BF", "B", 0, nullptr, "BFS1", 0}},
         {{"BFB", -1, 996, 1}},
         "BFA|<null>|<null>|BFS1|A|0|31.03.1953;BFB|<null>|1|<null>|<null>|1|<null>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both tables are emptied for all schools before each case, since all cases share one
        // database and reuse the same keys.
        exec(QStringLiteral("DELETE * FROM Satz81"));
        exec(QStringLiteral("DELETE * FROM Satz98"));
        login(QStringLiteral("100001"), c.vocational ? QStringLiteral("BK") : QStringLiteral("G "));
        // The switch is a text, "Wahr" or empty, and must be reset in each pass or a total check
        // would carry over into the next case.
        t.app.TotalCheckRunning = c.totalCheck ? QStringLiteral("Wahr") : QString();
        const QList<qint64> ids = addClasses(QStringLiteral("100001"), c.classes);
        addRows(QStringLiteral("100001"), c.stored, ids);
        // The other school: a class without a row and a row without a class.
        const QList<qint64> otherIds = addClasses(kOtherSchool, {{"05A", nullptr, 5, nullptr, nullptr, 0}});
        addRows(kOtherSchool, {{"08C", -1, 1, 0}}, otherIds);
        const QString otherBefore = otherSchoolRows({QStringLiteral("Satz98")});

        EXPECT_TRUE(SyncMigrationRows(t.app).ok());
        EXPECT_EQ(schoolRows(ids), QString::fromUtf8(c.expected));
        EXPECT_EQ(otherSchoolRows({QStringLiteral("Satz98")}), otherBefore);
        EXPECT_TRUE(t.ui.messages.isEmpty());
    }
}

TEST_F(MigrationClassRowsTest, ASynchronisationThatFailsLeavesTheRowsAndSaysSo)
{
    t.app.TotalCheckRunning = QStringLiteral("Wahr");
    const QList<qint64> ids = addClasses(QStringLiteral("100001"), {{"05A", nullptr, 5, nullptr, nullptr, 0},
                                                                    {"06A", nullptr, 6, nullptr, nullptr, 0}});
    // With the total check on, a full run would delete 05A for its 0 persons, delete 07A for its
    // missing class and add rows. Only the deletion of 07A is made to fail, so an equal dump means
    // that the other changes were undone too.
    addRows(QStringLiteral("100001"), {{"05A", -1, 1, 0}, {"07A", -1, 2, 3}}, ids);
    const QString before = dump({QStringLiteral("Satz98")});
    failOn(QStringLiteral("Satz98"), QStringLiteral("DELETE"), QStringLiteral("OLD.X98KLAKX = '07A'"));

    EXPECT_FALSE(SyncMigrationRows(t.app).ok());
    EXPECT_EQ(dump({QStringLiteral("Satz98")}), before);
    // Exactly one message is expected, so the failure must not be reported a second time further
    // up.
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_TRUE(t.ui.lastMessage().text.startsWith(
        QStringLiteral("Fehler beim Füllen der Klassen Zuwanderungsgeschichte, Fehler = ")));
    EXPECT_EQ(t.ui.lastMessage().title, QStringLiteral("Fehler"));
    EXPECT_EQ(t.ui.lastMessage().icon, platform::ui::Icon::Critical);
}

TEST_F(MigrationClassRowsTest, DetailCountsFoldIntoTheirTotalsWhereTheTotalIs0)
{
    struct Case {
        const char* name;
        QVariantList before;  // X98ZG, X98ZVG, X98ZWG, X98ZNG, X98SIE, X98SI1E, X98SI2E
        const char* after;
    };
    const QVariant null;
    // The two totals are handled separately. In the first case X98ZG is 0 and takes 2 + 1 = 3, the
    // details become 0 and the Null one stays Null, while X98SIE is already 4 and keeps its
    // details. A Null total is not the same as 0 and blocks the folding.
    const Case cases[] = {
        {"migration details", {0, 2, null, 1, 4, 1, 0}, "3|0|<null>|0|4|1|0"},
        {"a total above 0 is not touched", {5, 2, 1, 1, 0, 0, 0}, "5|2|1|1|0|0|0"},
        {"a Null total is not touched", {null, 2, 0, 0, null, 1, 0}, "<null>|2|0|0|<null>|1|0"},
        {"origin details", {1, 0, 0, 0, 0, null, 3}, "1|0|0|0|3|<null>|0"},
        {"both totals", {0, 1, 1, 1, 0, 2, 2}, "3|0|0|0|4|0|0"},
        {"details at 0 leave the row", {0, 0, null, 0, 0, 0, null}, "0|0|<null>|0|0|0|<null>"},
    };
    const QStringList columns = {QStringLiteral("X98ZG"), QStringLiteral("X98ZVG"), QStringLiteral("X98ZWG"),
                                 QStringLiteral("X98ZNG"), QStringLiteral("X98SIE"), QStringLiteral("X98SI1E"),
                                 QStringLiteral("X98SI2E")};
    int n = 0;
    for (const Case& c : cases) {
        // The six cases get the keys 10 to 15. The failure set up at the end names key 15, so
        // adding or removing a case means checking that number.
        const QString key = QString::number(10 + n++);
        insert(QStringLiteral("Satz98"), QStringList{QStringLiteral("zSNR"), QStringLiteral("X98KLAKX")} + columns,
               QVariantList{QStringLiteral("100001"), key} + c.before);
        insert(QStringLiteral("Satz98"), QStringList{QStringLiteral("zSNR"), QStringLiteral("X98KLAKX")} + columns,
               QVariantList{kOtherSchool, key} + c.before);
    }
    const QString otherBefore = otherSchoolRows({QStringLiteral("Satz98")});
    ASSERT_TRUE(FoldMigrationDetails(t.app).ok());
    n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rows(u"SELECT " + columns.join(u", ") + u" FROM Satz98 WHERE zSNR = '100001' AND X98KLAKX = '"
                       + QString::number(10 + n++) + u'\''),
                  QString::fromUtf8(c.after));
    }
    EXPECT_EQ(otherSchoolRows({QStringLiteral("Satz98")}), otherBefore);

    // A failing row leaves every row as it was.
    exec(QStringLiteral("UPDATE Satz98 SET X98ZG = 0, X98ZVG = 1 WHERE zSNR = '100001'"));
    const QString before = dump({QStringLiteral("Satz98")});
    failOn(QStringLiteral("Satz98"), QStringLiteral("UPDATE"), QStringLiteral("OLD.X98KLAKX = '15'"));
    EXPECT_FALSE(FoldMigrationDetails(t.app).ok());
    EXPECT_EQ(dump({QStringLiteral("Satz98")}), before);
}

TEST_F(MigrationClassRowsTest, RowsTakeTheSortNumberOfTheirGrade)
{
    exec(keyTables(), QStringLiteral("DELETE * FROM ZulJahrgänge_Kurzbez WHERE Schulform = 'QQ'"));
    // Grade 05 is entered twice, with 50 and 51, and the expected result shows 50, so the first
    // entry counts. Grade 07 is missing on purpose.
    for (const auto& [grade, sort] : QList<std::pair<const char*, int>>{{"05", 50}, {"EF", 110}, {"05", 51}})
        insert(keyTables(), QStringLiteral("ZulJahrgänge_Kurzbez"),
               {QStringLiteral("Schulform"), QStringLiteral("Jahrgang"), QStringLiteral("Sortierung")},
               {QStringLiteral("QQ"), QString::fromUtf8(grade), sort});
    // The rows are loaded into the rule tables under the name with "ae", while the query reads the
    // table with "ä". The sort numbers then come from these loaded QQ rows although the school
    // logs in as GY.
    EXPECT_TRUE(plausi::State(t.app).rules.load(
        t.app, {QStringLiteral("ZulJahrgaenge_Kurzbez"),
                [](core::App&) {
                    return platform::db::BoundStatement{
                        QStringLiteral("SELECT Jahrgang, Sortierung FROM ZulJahrgänge_Kurzbez WHERE Schulform = 'QQ'"), {}};
                },
                {{QStringLiteral("Jahrgang"), plausi::RuleFieldType::Text, {}},
                 {QStringLiteral("Sortierung"), plausi::RuleFieldType::Integer, {}}},
                {}}).ok());

    for (const char* key : {"05A", "EFB", "07A"})
        for (const QString& school : {QStringLiteral("100001"), kOtherSchool})
            insert(QStringLiteral("Satz98"), {QStringLiteral("zSNR"), QStringLiteral("X98KLAKX"), QStringLiteral("X98SORT")},
                   {school, QString::fromUtf8(key), 1});
    const QString otherBefore = otherSchoolRows({QStringLiteral("Satz98")});
    // The first two characters of the key are matched with the grade: 05A takes 50 and EFB takes
    // 110. 07A finds no entry and keeps its 1 instead of being set to Null or 0.
    const QString sorted = QStringLiteral("05A|50;07A|1;EFB|110");
    const QString query = QStringLiteral("SELECT X98KLAKX, X98SORT FROM Satz98 WHERE zSNR = '100001' ORDER BY X98KLAKX");

    // Adult-education colleges and Waldorf schools keep their sort numbers.
    for (const QString& form : {QStringLiteral("WB"), QStringLiteral("FW")}) {
        // These two forms run first, while the rows still hold 1. After the GY run an unchanged
        // result would no longer tell whether the numbers had been left alone.
        login(QStringLiteral("100001"), form);
        ASSERT_TRUE(SetMigrationSortKeys(t.app).ok());
        EXPECT_EQ(rows(query), QStringLiteral("05A|1;07A|1;EFB|1"));
    }
    login(QStringLiteral("100001"), QStringLiteral("GY"));
    ASSERT_TRUE(SetMigrationSortKeys(t.app).ok());
    EXPECT_EQ(rows(query), sorted);
    EXPECT_EQ(otherSchoolRows({QStringLiteral("Satz98")}), otherBefore);
}

}  // namespace

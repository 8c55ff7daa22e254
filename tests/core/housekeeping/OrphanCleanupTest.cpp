// The orphan clean-up: which detail rows go for each scope, which stay, and
// that a failure leaves every row in place.
#include "core/housekeeping/OrphanCleanup.h"

#include "platform/db/Database.h"
#include "support/HousekeepingFixture.h"

#include <functional>

using namespace core;
using testing_support::HousekeepingTest;
using testing_support::kA;

namespace {

const QStringList kTables = {QStringLiteral("Satz62"), QStringLiteral("Satz63"), QStringLiteral("Satz68"),
                             QStringLiteral("Satz82"), QStringLiteral("Satz83"), QStringLiteral("Satz96"),
                             QStringLiteral("Satz98"), QStringLiteral("Satz54"), QStringLiteral("Satz88")};

class OrphanCleanupTest : public HousekeepingTest {
protected:
    // Every row carries a mark in a text column so that the tests can say
    // which rows remain; the columns are widened for the marks, since a
    // statement must not write a text longer than its field. Ids above
    // 32767 on purpose.
    void seed()
    {
        const std::pair<const char*, const char*> markColumns[] = {
            {"Satz62", "L62LA"}, {"Satz63", "L63FR"}, {"Satz68", "L68STUFE"}, {"Satz82", "K82SNR"},
            {"Satz98", "X98XYKL"}, {"Satz54", "V54AART"}, {"Satz83", "K83NAT"}, {"Satz96", "X96AO"},
        };
        for (const auto& [table, column] : markColumns) {
            const platform::Status widened =
                survey().alterField(QLatin1String(table), QLatin1String(column), platform::db::FieldType::Text, 20);
            ASSERT_TRUE(widened.ok()) << table << ": " << widened.error().description.toStdString();
        }
        for (const QString& table : kTables)
            exec(u"DELETE * FROM " + table);
        exec(QStringLiteral("DELETE * FROM Satz61"));
        exec(QStringLiteral("DELETE * FROM Satz81"));
        exec(QStringLiteral("DELETE * FROM Satz51"));
        exec(QStringLiteral("DELETE * FROM Satz02"));
        const QString a = QStringLiteral("100001");
        const QString b = QStringLiteral("100002");

        const QStringList teacher = {QStringLiteral("L61SatzID"), QStringLiteral("zSNR"), QStringLiteral("L61LEHK")};
        insert(QStringLiteral("Satz61"), teacher, {40001, a, QStringLiteral("ABC")});
        insert(QStringLiteral("Satz61"), teacher, {40002, b, QStringLiteral("XYZ")});
        const QStringList t62 = {QStringLiteral("L62Satz61ID"), QStringLiteral("zSNR"), QStringLiteral("L62LEHK"),
                                 QStringLiteral("L62LA")};
        insert(QStringLiteral("Satz62"), t62, {40001, a, QStringLiteral("ABC"), QStringLiteral("ok")});
        insert(QStringLiteral("Satz62"), t62, {99999, a, QStringLiteral("ABC"), QStringLiteral("noParent")});
        insert(QStringLiteral("Satz62"), t62, {QVariant(), a, QStringLiteral("ABC"), QStringLiteral("nullParent")});
        insert(QStringLiteral("Satz62"), t62, {40001, QVariant(), QStringLiteral("ABC"), QStringLiteral("nullSchool")});
        insert(QStringLiteral("Satz62"), t62, {40001, QStringLiteral(" "), QStringLiteral("ABC"), QStringLiteral("blank")});
        insert(QStringLiteral("Satz62"), t62, {40001, a, QStringLiteral("XYZ"), QStringLiteral("otherCode")});
        // A Null teacher code survives the code test.
        insert(QStringLiteral("Satz62"), t62, {40001, a, QVariant(), QStringLiteral("nullCode")});
        const QStringList t63 = {QStringLiteral("L63Satz61ID"), QStringLiteral("zSNR"), QStringLiteral("L63LEHK"),
                                 QStringLiteral("L63FR")};
        // Another school's orphan goes as well.
        insert(QStringLiteral("Satz63"), t63, {77777, b, QStringLiteral("XYZ"), QStringLiteral("orphanB")});
        insert(QStringLiteral("Satz63"), t63, {40002, b, QStringLiteral("XYZ"), QStringLiteral("okB")});
        const QStringList t68 = {QStringLiteral("L68Satz61ID"), QStringLiteral("zSNR"), QStringLiteral("L68LEHK"),
                                 QStringLiteral("L68STUFE")};
        insert(QStringLiteral("Satz68"), t68, {40001, a, QStringLiteral("ABC"), QStringLiteral("ok")});
        insert(QStringLiteral("Satz68"), t68, {55555, a, QStringLiteral("ABC"), QStringLiteral("noParent")});

        const QStringList cls = {QStringLiteral("K81SatzID"), QStringLiteral("zSNR"), QStringLiteral("K81JG"),
                                 QStringLiteral("K81P"), QStringLiteral("K81TK"), QStringLiteral("K81KLAK")};
        insert(QStringLiteral("Satz81"), cls, {40010, a, QStringLiteral("05"), QStringLiteral("b"), QString(),
                                               QStringLiteral("05b")});
        insert(QStringLiteral("Satz81"), cls, {40011, b, QStringLiteral("05"), QStringLiteral("b"), QVariant(),
                                               QStringLiteral("05b")});
        const QStringList o82 = {QStringLiteral("K82Satz81ID"), QStringLiteral("zSNR"), QStringLiteral("K82KLAKX"),
                                 QStringLiteral("K82SNR")};
        insert(QStringLiteral("Satz82"), o82, {40010, a, QStringLiteral("05b"), QStringLiteral("ok")});
        insert(QStringLiteral("Satz82"), o82, {40010, a, QStringLiteral("05a"), QStringLiteral("wrongKey")});
        insert(QStringLiteral("Satz82"), o82, {40011, b, QStringLiteral("05a"), QStringLiteral("wrongKeyB")});
        insert(QStringLiteral("Satz82"), o82, {12345, a, QStringLiteral("05b"), QStringLiteral("noParent")});
        const QStringList n83 = {QStringLiteral("K83Satz81ID"), QStringLiteral("zSNR"), QStringLiteral("K83KLAKX"),
                                 QStringLiteral("K83NAT")};
        insert(QStringLiteral("Satz83"), n83, {40010, a, QStringLiteral("05b"), QStringLiteral("ok")});
        insert(QStringLiteral("Satz83"), n83, {QVariant(), a, QStringLiteral("05b"), QStringLiteral("nul")});
        const QStringList t96 = {QStringLiteral("X96Satz81ID"), QStringLiteral("zSNR"), QStringLiteral("X96KLAKX"),
                                 QStringLiteral("X96AO")};
        insert(QStringLiteral("Satz96"), t96, {12345, a, QStringLiteral("05b"), QStringLiteral("noParent")});
        const QStringList m98 = {QStringLiteral("X98Satz81ID"), QStringLiteral("zSNR"), QStringLiteral("X98KLAKX"),
                                 QStringLiteral("X98XYKL")};
        insert(QStringLiteral("Satz98"), m98, {40010, a, QStringLiteral("05b"), QStringLiteral("ok")});
        insert(QStringLiteral("Satz98"), m98, {12345, a, QStringLiteral("05b"), QStringLiteral("noParent")});
        insert(QStringLiteral("Satz98"), m98, {QVariant(), a, QStringLiteral("05b"), QStringLiteral("nullP")});

        insert(QStringLiteral("Satz51"), {QStringLiteral("V51SatzID"), QStringLiteral("zSNR")}, {40020, a});
        const QStringList l54 = {QStringLiteral("V54Satz51ID"), QStringLiteral("zSNR"), QStringLiteral("V54AART")};
        insert(QStringLiteral("Satz54"), l54, {40020, a, QStringLiteral("ok")});
        insert(QStringLiteral("Satz54"), l54, {33333, b, QStringLiteral("no")});

        insert(QStringLiteral("Satz02"), {QStringLiteral("zSNR"), QStringLiteral("B02MERKMAL")}, {a, QStringLiteral("A")});
        const QStringList p88 = {QStringLiteral("zSNR"), QStringLiteral("K88ADKZ")};
        insert(QStringLiteral("Satz88"), p88, {a, QStringLiteral("A")});
        insert(QStringLiteral("Satz88"), p88, {a, QStringLiteral("Z")});
        insert(QStringLiteral("Satz88"), p88, {b, QStringLiteral("Z")});
    }

    // The marks of the remaining rows of each table.
    QString remaining()
    {
        return QStringList{
            u"62: " + rows(QStringLiteral("SELECT L62LA FROM Satz62 ORDER BY L62LA")),
            u"63: " + rows(QStringLiteral("SELECT L63FR FROM Satz63 ORDER BY L63FR")),
            u"68: " + rows(QStringLiteral("SELECT L68STUFE FROM Satz68 ORDER BY L68STUFE")),
            u"82: " + rows(QStringLiteral("SELECT K82SNR FROM Satz82 ORDER BY K82SNR")),
            u"83: " + rows(QStringLiteral("SELECT K83NAT FROM Satz83 ORDER BY K83NAT")),
            u"96: " + rows(QStringLiteral("SELECT X96AO FROM Satz96 ORDER BY X96AO")),
            u"98: " + rows(QStringLiteral("SELECT X98XYKL FROM Satz98 ORDER BY X98XYKL")),
            u"54: " + rows(QStringLiteral("SELECT V54AART FROM Satz54 ORDER BY V54AART")),
            u"88: " + rows(QStringLiteral("SELECT zSNR & K88ADKZ FROM Satz88 ORDER BY zSNR, K88ADKZ")),
        }.join(u'\n');
    }
};

TEST_F(OrphanCleanupTest, EachScopeCleansItsFamilies)
{
    const QString teachersBefore =
        QStringLiteral("62: blank;noParent;nullCode;nullParent;nullSchool;ok;otherCode\n63: okB;orphanB\n68: noParent;ok");
    const QString teachersAfter = QStringLiteral("62: nullCode;ok\n63: okB\n68: ok");
    const QString classesBefore = QStringLiteral("82: noParent;ok;wrongKey;wrongKeyB\n83: nul;ok\n96: noParent\n"
                                                 "98: noParent;nullP;ok");
    // Not a vocational college: the class key counts for the logged-in
    // school only; a migration row goes only without parent id.
    const QString classesAfter = QStringLiteral("82: ok;wrongKeyB\n83: ok\n96: noParent\n98: noParent;ok");
    const QString leaversBefore = QStringLiteral("54: no;ok");
    const QString leaversAfter = QStringLiteral("54: ok");
    const QString addressesBefore = QStringLiteral("88: 100001A;100001Z;100002Z");
    const QString addressesAfter = QStringLiteral("88: 100001A;100002Z");
    const struct {
        int scope;
        QString expected;
    } cases[] = {
        {0, teachersAfter + u'\n' + classesAfter + u'\n' + leaversAfter + u'\n' + addressesAfter},
        {1, teachersAfter + u'\n' + classesBefore + u'\n' + leaversBefore + u'\n' + addressesBefore},
        {2, teachersBefore + u'\n' + classesAfter + u'\n' + leaversBefore + u'\n' + addressesBefore},
        {3, teachersBefore + u'\n' + classesBefore + u'\n' + leaversAfter + u'\n' + addressesBefore},
        {5, teachersBefore + u'\n' + classesBefore + u'\n' + leaversBefore + u'\n' + addressesBefore},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scope);
        seed();
        t.ui.statusHistory.clear();
        ReorganiseData(t.app, c.scope);
        EXPECT_EQ(remaining(), c.expected);
        EXPECT_EQ(t.ui.statusLine, QStringLiteral("Bereit"));
        EXPECT_FALSE(t.ui.busyCursor);
        EXPECT_TRUE(t.ui.messages.isEmpty());

        // A second run finds nothing more.
        ReorganiseData(t.app, c.scope);
        EXPECT_EQ(remaining(), c.expected);
    }
}

TEST_F(OrphanCleanupTest, TeacherCodesCompareAsTheEngineComparesTexts)
{
    seed();
    exec(QStringLiteral("DELETE * FROM Satz62"));
    exec(QStringLiteral("DELETE * FROM Satz61"));
    const QStringList teacher = {QStringLiteral("L61SatzID"), QStringLiteral("zSNR"), QStringLiteral("L61LEHK")};
    const QStringList t62 = {QStringLiteral("L62Satz61ID"), QStringLiteral("zSNR"), QStringLiteral("L62LEHK"),
                             QStringLiteral("L62LA")};
    const QString a = QStringLiteral("100001");
    const QString b = QStringLiteral("100002");
    const struct {
        const char* mark;
        QVariant school;
        QVariant rowCode;
        QVariant teacherCode;  // no teacher when "-"
        bool kept;
    } cases[] = {
        {"same", a, QStringLiteral("ABC"), QStringLiteral("ABC"), true},
        {"otherCase", a, QStringLiteral("abc"), QStringLiteral("ABC"), true},
        {"trailingBlank", a, QStringLiteral("AB "), QStringLiteral("AB"), true},
        {"umlautCase", b, QStringLiteral("äbc"), QStringLiteral("ÄBC"), true},
        {"differs", b, QStringLiteral("ABD"), QStringLiteral("ABC"), false},
        {"umlautDiffers", a, QStringLiteral("ÄBC"), QStringLiteral("ABC"), false},
        {"teacherCodeNull", b, QStringLiteral("ABC"), QVariant(), true},
        {"rowCodeNull", a, QVariant(), QStringLiteral("ABC"), true},
        {"bothNull", a, QVariant(), QVariant(), true},
        {"noTeacher", a, QStringLiteral("ABC"), QStringLiteral("-"), false},
        {"noTeacherNullCode", b, QVariant(), QStringLiteral("-"), false},
        {"emptySchool", QString(), QStringLiteral("ABC"), QStringLiteral("ABC"), false},
        {"blankSchool", QStringLiteral("      "), QStringLiteral("ABC"), QStringLiteral("ABC"), false},
        {"blankUmlautSchool", QStringLiteral(" Ä "), QStringLiteral("ABC"), QStringLiteral("ABC"), true},
    };
    QStringList kept;
    int id = 41000;
    for (const auto& c : cases) {
        ++id;
        if (c.teacherCode != QVariant(QStringLiteral("-")))
            insert(QStringLiteral("Satz61"), teacher, {id, c.school, c.teacherCode});
        insert(QStringLiteral("Satz62"), t62, {id, c.school, c.rowCode, QLatin1String(c.mark)});
        if (c.kept)
            kept << QLatin1String(c.mark);
    }
    kept.sort();

    ReorganiseData(t.app, 1);

    EXPECT_EQ(rows(QStringLiteral("SELECT L62LA FROM Satz62 ORDER BY L62LA")), kept.join(u';'));
}

TEST_F(OrphanCleanupTest, ClassKeysCompareAsTheEngineComparesTexts)
{
    seed();
    exec(QStringLiteral("DELETE * FROM Satz83"));
    exec(QStringLiteral("DELETE * FROM Satz81"));
    const QStringList cls = {QStringLiteral("K81SatzID"), QStringLiteral("zSNR"), QStringLiteral("K81JG"),
                             QStringLiteral("K81P"), QStringLiteral("K81TK")};
    const QStringList n83 = {QStringLiteral("K83Satz81ID"), QStringLiteral("zSNR"), QStringLiteral("K83KLAKX"),
                             QStringLiteral("K83NAT")};
    const QString a = QStringLiteral("100001");  // logged in
    const QString b = QStringLiteral("100002");
    const QVariant none;
    const QString noClass = QStringLiteral("-");
    const struct {
        const char* mark;
        QString school;
        QVariant grade, part, track;  // the class's key; no class when the grade is "-"
        QVariant rowKey;
        bool kept;
    } cases[] = {
        {"same", a, QStringLiteral("05"), QStringLiteral("b"), QStringLiteral("1"), QStringLiteral("05b1"), true},
        {"otherCase", a, QStringLiteral("05"), QStringLiteral("B"), QStringLiteral("1"), QStringLiteral("05b1"), true},
        {"trailingBlank", a, QStringLiteral("05"), QStringLiteral("b"), none, QStringLiteral("05b "), true},
        {"trackNull", a, QStringLiteral("05"), QStringLiteral("b"), none, QStringLiteral("05b"), true},
        {"partNull", a, QStringLiteral("05"), none, QStringLiteral("1"), QStringLiteral("051"), true},
        {"differs", a, QStringLiteral("05"), QStringLiteral("b"), QStringLiteral("1"), QStringLiteral("05a1"), false},
        {"longer", a, QStringLiteral("05"), QStringLiteral("b"), none, QStringLiteral("05b1"), false},
        {"umlautDiffers", a, QStringLiteral("05"), QStringLiteral("ä"), none, QStringLiteral("05a"), false},
        {"umlautCase", a, QStringLiteral("05"), QStringLiteral("Ä"), none, QStringLiteral("05ä"), true},
        {"rowKeyNull", a, QStringLiteral("05"), QStringLiteral("b"), QStringLiteral("1"), none, true},
        {"classKeyNull", a, none, none, none, QStringLiteral("05b"), true},
        {"bothNull", a, none, none, none, none, true},
        {"classKeyEmpty", a, QStringLiteral(""), none, none, QStringLiteral("05b"), false},
        {"noClass", a, noClass, none, none, QStringLiteral("05b"), false},
        {"noClassNullKey", a, noClass, none, none, none, false},
        {"otherSchoolDiffers", b, QStringLiteral("05"), QStringLiteral("b"), QStringLiteral("1"), QStringLiteral("05a1"), true},
        {"otherSchoolNoClass", b, noClass, none, none, QStringLiteral("05a1"), false},
    };
    QStringList kept;
    int id = 42000;
    for (const auto& c : cases) {
        ++id;
        if (c.grade != QVariant(noClass))
            insert(QStringLiteral("Satz81"), cls, {id, c.school, c.grade, c.part, c.track});
        insert(QStringLiteral("Satz83"), n83, {id, c.school, c.rowKey, QLatin1String(c.mark)});
        if (c.kept)
            kept << QLatin1String(c.mark);
    }
    kept.sort();

    ReorganiseData(t.app, 2);

    EXPECT_EQ(rows(QStringLiteral("SELECT K83NAT FROM Satz83 ORDER BY K83NAT")), kept.join(u';'));
    EXPECT_TRUE(t.ui.messages.isEmpty());
}

TEST_F(OrphanCleanupTest, StatusLineNamesTheFamilies)
{
    seed();
    ReorganiseData(t.app, 0);
    EXPECT_EQ(t.ui.statusHistory,
              (QStringList{QStringLiteral("Reorganisation der Lehrerdaten, bitte warten..."),
                           QStringLiteral("Reorganisation der Klassendaten, bitte warten..."),
                           QStringLiteral("Reorganisation der SCD012-Daten, bitte warten..."), QStringLiteral("Bereit")}));
}

TEST_F(OrphanCleanupTest, AtAVocationalCollegeTheParentIdAloneDecides)
{
    login(QStringLiteral("100005"), QStringLiteral("BK"));
    seed();
    // Rows of school 100005 under the class of 100001 and with a wrong key.
    insert(QStringLiteral("Satz82"),
           {QStringLiteral("K82Satz81ID"), QStringLiteral("zSNR"), QStringLiteral("K82KLAKX"), QStringLiteral("K82SNR")},
           {40010, QStringLiteral("100005"), QStringLiteral("xx"), QStringLiteral("bkWrongKey")});
    ReorganiseData(t.app, 2);
    EXPECT_EQ(rows(QStringLiteral("SELECT K82SNR FROM Satz82 ORDER BY K82SNR")),
              QStringLiteral("bkWrongKey;ok;wrongKey;wrongKeyB"));
    EXPECT_EQ(rows(QStringLiteral("SELECT X96AO FROM Satz96")), QString());
    // The migration row under a missing class goes here.
    EXPECT_EQ(rows(QStringLiteral("SELECT X98XYKL FROM Satz98 ORDER BY X98XYKL")), QStringLiteral("ok"));
}

TEST_F(OrphanCleanupTest, AFailingStatementLeavesEveryRowAndIsShown)
{
    seed();
    const QString before = remaining();
    // The teacher details of Satz62 .. Satz67 are deleted before Satz68 fails.
    failOn(QStringLiteral("Satz68"), QStringLiteral("DELETE"));

    ReorganiseData(t.app, 0);

    EXPECT_EQ(remaining(), before);
    ASSERT_EQ(t.ui.messages.size(), 1);
    const QStringList lines = t.ui.lastMessage().text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.at(0), QStringLiteral("Fehler bei der Reorganisation der Tabelle(n)"));
    EXPECT_TRUE(lines.at(1).startsWith(u"Fehler = ")) << lines.at(1).toStdString();
    EXPECT_TRUE(lines.at(2).startsWith(u"Fehlercode = 3"));
    EXPECT_EQ(t.ui.lastMessage().buttons, platform::ui::Buttons::Ok);
    EXPECT_EQ(t.ui.statusLine, QStringLiteral("Bereit"));
    EXPECT_FALSE(t.ui.busyCursor);
}

// The clean-up after a school's rows were written must leave what the full
// clean-up leaves, whether it may look at the school's rows alone or not.
class SchoolOrphanCleanupTest : public OrphanCleanupTest {
protected:
    // The seeded file cleaned over all schools, as after an earlier reading.
    void cleanState()
    {
        seed();
        ReorganiseData(t.app, 0);
        ASSERT_TRUE(t.ui.messages.isEmpty());
    }

    // What remains after the writes and the school's clean-up, and whether
    // the clean-up looked at the school's rows alone. before runs ahead of
    // the clean-up's note of the file, during while the school is written.
    std::pair<QString, bool> afterSchoolCleanup(const std::function<void()>& before,
                                                const std::function<void()>& during, int scope = 0)
    {
        cleanState();
        if (before)
            before();
        SchoolOrphanCleanup cleanup(t.app);
        if (during)
            during();
        cleanup.run(scope);
        EXPECT_TRUE(t.ui.messages.isEmpty());
        EXPECT_EQ(t.ui.statusLine, QStringLiteral("Bereit"));
        return {remaining(), cleanup.lastRunWasLimited()};
    }

    // What the full clean-up leaves after the same writes.
    QString afterFullCleanup(const std::function<void()>& before, const std::function<void()>& during, int scope = 0)
    {
        cleanState();
        if (before)
            before();
        if (during)
            during();
        ReorganiseData(t.app, scope);
        return remaining();
    }

    // Writes a reading of school 100001 might make: its teacher and its class
    // replaced by new ones, details under the old ids left behind, a leaver
    // detail without its parent.
    void schoolWrites()
    {
        exec(QStringLiteral("DELETE * FROM Satz61 WHERE zSNR = '100001'"));
        insert(QStringLiteral("Satz61"), {QStringLiteral("L61SatzID"), QStringLiteral("zSNR"), QStringLiteral("L61LEHK")},
               {40101, QStringLiteral("100001"), QStringLiteral("ABC")});
        insert(QStringLiteral("Satz62"),
               {QStringLiteral("L62Satz61ID"), QStringLiteral("zSNR"), QStringLiteral("L62LEHK"), QStringLiteral("L62LA")},
               {40101, QStringLiteral("100001"), QStringLiteral("ABC"), QStringLiteral("new")});
        exec(QStringLiteral("UPDATE Satz81 SET K81P = 'c' WHERE zSNR = '100001'"));
        exec(QStringLiteral("DELETE * FROM Satz51 WHERE zSNR = '100001'"));
    }
};

TEST_F(SchoolOrphanCleanupTest, TheSchoolsOwnWritesAreCleanedAsTheFullPassCleansThem)
{
    const auto writes = [this] { schoolWrites(); };
    for (const int scope : {0, 1, 2, 3}) {
        SCOPED_TRACE(scope);
        const QString full = afterFullCleanup({}, writes, scope);
        const auto [limited, wasLimited] = afterSchoolCleanup({}, writes, scope);
        EXPECT_EQ(limited, full);
        EXPECT_TRUE(wasLimited);
    }
    // The school's details under the replaced teacher and under the class
    // whose key changed went.
    EXPECT_EQ(afterFullCleanup({}, writes),
              QStringLiteral("62: new\n63: okB\n68: \n82: wrongKeyB\n83: \n96: noParent\n98: noParent;ok\n54: \n88: "
                             "100001A;100002Z"));
}

TEST_F(SchoolOrphanCleanupTest, OrphansOfOtherSchoolsAreFoundWhateverMadeThem)
{
    // Each makes school 100002's teacher detail "okB" an orphan (or gives
    // another school a row under the school's teacher, which the school's
    // writes then orphan); each must go, by a pass over every school.
    const QString dropTeacherB = QStringLiteral("DELETE * FROM Satz61 WHERE zSNR = '100002'");
    const struct {
        const char* name;
        std::function<void()> before;
        std::function<void()> during;
        const char16_t* orphan = u"okB";
    } cases[] = {
        {"written between the readings on the same connection", [&] { exec(dropTeacherB); }, {}},
        {"written by another connection between the readings",
         [&] {
             auto other = platform::db::Database::open(t.app.paths.SurveyDbPath);
             ASSERT_TRUE(other.ok());
             ASSERT_TRUE(other.value()->execute(dropTeacherB).ok());
         },
         {}},
        {"written by another connection during the reading", {},
         [&] {
             auto other = platform::db::Database::open(t.app.paths.SurveyDbPath);
             ASSERT_TRUE(other.ok());
             ASSERT_TRUE(other.value()->execute(dropTeacherB).ok());
         }},
        {"written during the reading beside the school's rows", {}, [&] { exec(dropTeacherB); }},
        {"another school's row under the school's teacher",
         [&] {
             insert(QStringLiteral("Satz63"),
                    {QStringLiteral("L63Satz61ID"), QStringLiteral("zSNR"), QStringLiteral("L63LEHK"), QStringLiteral("L63FR")},
                    {40001, QStringLiteral("100002"), QStringLiteral("ABC"), QStringLiteral("underA")});
         },
         {}, u"underA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto during = [&] {
            schoolWrites();
            if (c.during)
                c.during();
        };
        const QString full = afterFullCleanup(c.before, during);
        const auto [result, wasLimited] = afterSchoolCleanup(c.before, during);
        EXPECT_EQ(result, full);
        EXPECT_FALSE(wasLimited);
        EXPECT_FALSE(result.contains(QString::fromUtf16(c.orphan))) << result.toStdString();
    }
}

// A row of another school that hangs on one of the school's parents when
// the clean-up takes note of the file: the school's writes may take that
// parent, so the clean-up looks at every school. For each kind of parent.
TEST_F(SchoolOrphanCleanupTest, AnotherSchoolsRowUnderTheSchoolsParentMakesItLookEverywhere)
{
    const QString b = QStringLiteral("100002");
    const struct {
        const char* table;
        QStringList columns;
        QVariantList values;
        const char* dropParent;
        const char16_t* row;
    } cases[] = {
        {"Satz63", {QStringLiteral("L63Satz61ID"), QStringLiteral("zSNR"), QStringLiteral("L63LEHK"), QStringLiteral("L63FR")},
         {40001, b, QStringLiteral("ABC"), QStringLiteral("underTeacherA")}, "DELETE * FROM Satz61 WHERE zSNR = '100001'",
         u"underTeacherA"},
        {"Satz82", {QStringLiteral("K82Satz81ID"), QStringLiteral("zSNR"), QStringLiteral("K82KLAKX"), QStringLiteral("K82SNR")},
         {40010, b, QStringLiteral("05b"), QStringLiteral("underClassA")}, "DELETE * FROM Satz81 WHERE zSNR = '100001'",
         u"underClassA"},
        {"Satz54", {QStringLiteral("V54Satz51ID"), QStringLiteral("zSNR"), QStringLiteral("V54AART")},
         {40020, b, QStringLiteral("underLeaverA")}, "DELETE * FROM Satz51 WHERE zSNR = '100001'", u"underLeaverA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        seed();
        insert(QString::fromLatin1(c.table), c.columns, c.values);
        // The row has its parent: every kind is clean, the row stays.
        ReorganiseData(t.app, 0);
        ASSERT_TRUE(remaining().contains(QString::fromUtf16(c.row)));
        SchoolOrphanCleanup cleanup(t.app);
        exec(QString::fromLatin1(c.dropParent));
        cleanup.run(0);
        EXPECT_FALSE(cleanup.lastRunWasLimited());
        EXPECT_FALSE(remaining().contains(QString::fromUtf16(c.row))) << remaining().toStdString();
    }
}

TEST_F(SchoolOrphanCleanupTest, AKindTheLastPassDidNotCleanIsCleanedEverywhere)
{
    // The last pass cleaned the teachers only; the classes' orphans of
    // other schools are still there for this clean-up to find.
    seed();
    ReorganiseData(t.app, 1);
    insert(QStringLiteral("Satz82"),
           {QStringLiteral("K82Satz81ID"), QStringLiteral("zSNR"), QStringLiteral("K82KLAKX"), QStringLiteral("K82SNR")},
           {12346, QStringLiteral("100002"), QStringLiteral("05b"), QStringLiteral("orphanB")});
    ReorganiseData(t.app, 1);
    {
        SchoolOrphanCleanup cleanup(t.app);
        schoolWrites();
        cleanup.run(0);
        EXPECT_FALSE(cleanup.lastRunWasLimited());
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT K82SNR FROM Satz82 ORDER BY K82SNR")), QStringLiteral("wrongKeyB"));

    // Now every kind was cleaned: the next school's clean-up may be limited.
    SchoolOrphanCleanup next(t.app);
    schoolWrites();
    next.run(0);
    EXPECT_TRUE(next.lastRunWasLimited());
}

// One orphan of a single kind in an otherwise clean file: that row goes and
// every other stays, whether the clean-up looks at every school or at the
// school's rows alone.
TEST_F(SchoolOrphanCleanupTest, ALoneOrphanOfEachKindIsTheOneRowThatGoes)
{
    const QString a = QStringLiteral("100001");
    const struct {
        const char* table;
        QStringList columns;
        QVariantList values;
    } cases[] = {
        {"Satz62", {QStringLiteral("L62Satz61ID"), QStringLiteral("zSNR"), QStringLiteral("L62LA")}, {88801, a, QStringLiteral("lone")}},
        {"Satz63", {QStringLiteral("L63Satz61ID"), QStringLiteral("zSNR"), QStringLiteral("L63FR")}, {88801, a, QStringLiteral("lone")}},
        {"Satz68", {QStringLiteral("L68Satz61ID"), QStringLiteral("zSNR"), QStringLiteral("L68STUFE")}, {QVariant(), a, QStringLiteral("lone")}},
        {"Satz82", {QStringLiteral("K82Satz81ID"), QStringLiteral("zSNR"), QStringLiteral("K82KLAKX"), QStringLiteral("K82SNR")},
         {88801, a, QStringLiteral("05b"), QStringLiteral("lone")}},
        {"Satz83", {QStringLiteral("K83Satz81ID"), QStringLiteral("zSNR"), QStringLiteral("K83KLAKX"), QStringLiteral("K83NAT")},
         {40010, a, QStringLiteral("05x"), QStringLiteral("lone")}},
        {"Satz83", {QStringLiteral("K83Satz81ID"), QStringLiteral("zSNR"), QStringLiteral("K83KLAKX"), QStringLiteral("K83NAT")},
         {88801, a, QStringLiteral("05b"), QStringLiteral("noClass")}},
        {"Satz98", {QStringLiteral("X98Satz81ID"), QStringLiteral("zSNR"), QStringLiteral("X98XYKL")}, {QVariant(), a, QStringLiteral("lone")}},
        {"Satz54", {QStringLiteral("V54Satz51ID"), QStringLiteral("zSNR"), QStringLiteral("V54AART")}, {88801, a, QStringLiteral("lone")}},
        {"Satz88", {QStringLiteral("zSNR"), QStringLiteral("K88ADKZ")}, {a, QStringLiteral("Q")}},
    };
    cleanState();
    const QString clean = remaining();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        const auto addOrphan = [&] { insert(QString::fromLatin1(c.table), c.columns, c.values); };
        EXPECT_EQ(afterFullCleanup({}, addOrphan), clean);
        const auto [result, wasLimited] = afterSchoolCleanup({}, addOrphan);
        EXPECT_EQ(result, clean);
        EXPECT_TRUE(wasLimited);
        // The orphan was there to be found.
        cleanState();
        addOrphan();
        EXPECT_NE(remaining(), clean);
    }
}

// A school whose number is spaces alone: its rows count as rows without a
// school number, which every pass takes, the school's own too; a numbered
// school's rows under their teacher stay.
TEST_F(SchoolOrphanCleanupTest, TheRowsOfASchoolNumberOfSpacesGoAsTheFullPassTakesThem)
{
    const struct {
        const char* school;
        const char16_t* expected62;
    } cases[] = {
        {"100001", u"62: new;nullCode;ok"},
        {"      ", u"62: nullCode;ok"},
        {" ", u"62: nullCode;ok"},
    };
    const QString own = t.app.school.CurrentSchoolNumber;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.school);
        const QString school = QString::fromLatin1(c.school);
        t.app.school.CurrentSchoolNumber = school;
        // The school's teacher and a detail under it, written by the reading.
        const auto writes = [&] {
            insert(QStringLiteral("Satz61"), {QStringLiteral("L61SatzID"), QStringLiteral("zSNR"), QStringLiteral("L61LEHK")},
                   {40201, school, QStringLiteral("QRS")});
            insert(QStringLiteral("Satz62"),
                   {QStringLiteral("L62Satz61ID"), QStringLiteral("zSNR"), QStringLiteral("L62LEHK"), QStringLiteral("L62LA")},
                   {40201, school, QStringLiteral("QRS"), QStringLiteral("new")});
        };
        const QString full = afterFullCleanup({}, writes, 1);
        const auto [limited, wasLimited] = afterSchoolCleanup({}, writes, 1);
        EXPECT_EQ(limited, full);
        EXPECT_TRUE(wasLimited);
        EXPECT_EQ(full.section(u'\n', 0, 0), QString::fromUtf16(c.expected62));
    }
    t.app.school.CurrentSchoolNumber = own;
}

TEST_F(SchoolOrphanCleanupTest, ACleanupThatAnOuterTransactionUndoesIsNotTrusted)
{
    cleanState();
    ASSERT_TRUE(survey().beginTransaction().ok());
    exec(QStringLiteral("DELETE * FROM Satz61 WHERE zSNR = '100002'"));
    ReorganiseData(t.app, 0);
    // The outer transaction is undone: the clean-up with it, the teacher too.
    ASSERT_TRUE(survey().rollback().ok());
    exec(QStringLiteral("DELETE * FROM Satz61 WHERE zSNR = '100002'"), {});
    SchoolOrphanCleanup cleanup(t.app);
    schoolWrites();
    cleanup.run(0);
    EXPECT_FALSE(cleanup.lastRunWasLimited());
    EXPECT_FALSE(remaining().contains(u"okB"));
}

// Kinds the school's kind of clean-up does not test (here the vocational
// college's migration details) stay trusted over its reading only while
// neither their rows nor the parent ids they look at were written. A
// vocational college read next then finds another school's orphan of
// such a kind wherever it came from.
TEST_F(SchoolOrphanCleanupTest, AKindOfAnotherSchoolKindIsTrustedOnlyWhileItsParentsStay)
{
    const QString vocational = QStringLiteral("100005");
    const struct {
        const char* name;
        QString write;  // school 100001's write during its reading
        bool vocationalLimited;
    } cases[] = {
        {"the class's other fields changed", QStringLiteral("UPDATE Satz81 SET K81P = 'c' WHERE zSNR = '100001'"), true},
        {"the class taken", QStringLiteral("DELETE * FROM Satz81 WHERE zSNR = '100001'"), false},
        {"the class's id changed", QStringLiteral("UPDATE Satz81 SET K81SatzID = 40099 WHERE zSNR = '100001'"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cleanState();
        // A migration detail of school 100001 under its class.
        insert(QStringLiteral("Satz96"),
               {QStringLiteral("X96Satz81ID"), QStringLiteral("zSNR"), QStringLiteral("X96KLAKX"), QStringLiteral("X96AO")},
               {40010, kA, QStringLiteral("05b"), QStringLiteral("underA")});
        // Full passes of both kinds of school, the last one finding nothing:
        // every kind is clean at the same point.
        login(vocational, QStringLiteral("BK"));
        ReorganiseData(t.app, 0);
        login(kA, QStringLiteral("G "));
        ReorganiseData(t.app, 0);
        ASSERT_TRUE(remaining().contains(u"underA"));

        {
            SchoolOrphanCleanup cleanup(t.app);
            exec(c.write);
            cleanup.run(0);
            EXPECT_TRUE(cleanup.lastRunWasLimited());
        }
        // The general school's clean-up does not test the migration details.
        ASSERT_TRUE(remaining().contains(u"underA"));

        login(vocational, QStringLiteral("BK"));
        SchoolOrphanCleanup next(t.app);
        next.run(0);
        EXPECT_EQ(next.lastRunWasLimited(), c.vocationalLimited);
        const QString after = remaining();
        ReorganiseData(t.app, 0);
        EXPECT_EQ(after, remaining());
        EXPECT_EQ(after.contains(u"underA"), c.vocationalLimited) << after.toStdString();
        login(kA, QStringLiteral("G "));
    }
}

// A kind whose rows the reading did not write is not tested again, unless a
// parent row changed where its test looks: a teacher's code is part of the
// teacher details' test.
TEST_F(SchoolOrphanCleanupTest, AnUnwrittenKindUnderAChangedParentIsTestedAgain)
{
    const QStringList t68 = {QStringLiteral("L68Satz61ID"), QStringLiteral("zSNR"), QStringLiteral("L68LEHK"),
                             QStringLiteral("L68STUFE")};
    const struct {
        const char* name;
        QString write;
        bool detailStays;
    } cases[] = {
        {"another field of the teacher", QStringLiteral("UPDATE Satz61 SET L61LEHK = 'ABC' WHERE zSNR = '100001'"), true},
        {"the teacher's code", QStringLiteral("UPDATE Satz61 SET L61LEHK = 'QQQ' WHERE zSNR = '100001'"), false},
        {"the teacher taken", QStringLiteral("DELETE * FROM Satz61 WHERE zSNR = '100001'"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cleanState();
        insert(QStringLiteral("Satz68"), t68, {40001, kA, QStringLiteral("ABC"), QStringLiteral("underCode")});
        ReorganiseData(t.app, 0);
        SchoolOrphanCleanup cleanup(t.app);
        exec(c.write);
        cleanup.run(0);
        EXPECT_TRUE(cleanup.lastRunWasLimited());
        EXPECT_EQ(remaining().contains(u"underCode"), c.detailStays) << remaining().toStdString();
    }
}

}  // namespace

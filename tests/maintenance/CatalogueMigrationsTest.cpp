// The migrations of stored codes to the current catalogue.
#include "maintenance/CatalogueMigrations.h"

#include "support/HousekeepingFixture.h"

#include "plausi/PlausiState.h"

using namespace maintenance;
using testing_support::HousekeepingTest;
using testing_support::kA;
using testing_support::kB;

namespace {

// --- the gymnasium track rule as one table -----------------------------------

TEST(GymnasiumTrackTest, TracksByTargetSchoolAndGrade)
{
    // Each name is a school setup that the switch below turns into a context and its sections.
    // Full has the nine-year and G8A sections, FullGY8 adds the eight-year one, and OnlyGY8 has
    // nothing else.
    enum SchoolCase { SG, Own, OwnGY, Full, FullBuen, FullGY8, OnlyGY8, NoSection, OtherForm };
    struct Case {
        TrackTarget target;
        SchoolCase school;
        const char* grade;
        const char* track;     // nullptr: Null
        const char* expected;  // "=": the rule leaves the row; "<null>": Null
    };
    // The expected column keeps three outcomes apart: "=" means that the rule returns no value, ""
    // that it returns empty text, and "<null>" that it returns a Null to store. A selected row can
    // also get its old value back: Own with Satz51, grade 05 and GY yields GY, not "=". Blanks
    // count as an empty track, as the row with two spaces in Q1 shows, and "gy" is matched like
    // "GY".
    const Case cases[] = {
        // SG: every non-empty track is emptied, each target in its own way.
        {TrackTarget::Uvd, SG, "07", "GY9", "   "},
        {TrackTarget::ExternDat, SG, "Q1", "GY8", "   "},
        {TrackTarget::Satz71, SG, "05", " ", "="},
        {TrackTarget::Satz81, SG, "07", "GY", "<null>"},
        {TrackTarget::Satz81, SG, "07", nullptr, "="},
        {TrackTarget::Satz51, SG, "07", "GY9", ""},
        // The school with its own course structures.
        {TrackTarget::Satz81, Own, "05", "GY", "GY9"},
        {TrackTarget::Uvd, Own, "10", "gy", "GY9"},
        {TrackTarget::Satz71, Own, "EF", "GY", "="},
        {TrackTarget::Satz81, Own, "07", "", "="},
        {TrackTarget::Satz51, Own, "07", "GY", "GY9"},
        {TrackTarget::Satz51, Own, "05", "GY", "GY"},  // selected, kept
        {TrackTarget::Satz51, Own, "07", "GE", "="},
        // ... when it is a gymnasium, its leaver rows follow the gymnasium.
        {TrackTarget::Satz81, OwnGY, "07", "GY", "GY9"},
        {TrackTarget::Satz51, OwnGY, "07", "GY", "="},
        // A gymnasium with the full scheme.
        {TrackTarget::Satz71, Full, "05", "", "GY9"},
        {TrackTarget::Satz81, Full, "10", nullptr, "GY9"},
        {TrackTarget::Uvd, Full, "Q1", "  ", "GY8"},
        {TrackTarget::ExternDat, Full, "Q2", nullptr, "GY8"},
        {TrackTarget::Satz81, Full, "EF", "", "="},
        {TrackTarget::Satz81, FullBuen, "EF", "", "GY9"},
        {TrackTarget::Satz81, Full, "11", "", "="},
        {TrackTarget::Satz81, Full, "07", "GY8", "="},
        {TrackTarget::Satz81, FullGY8, "11", "", "="},
        {TrackTarget::Satz51, Full, "07", "", "GY9"},
        {TrackTarget::Satz51, Full, "EF", nullptr, "GY8"},
        {TrackTarget::Satz51, Full, "05", "", ""},  // selected, stays empty
        {TrackTarget::Satz51, Full, "07", "GY9", "="},
        {TrackTarget::Satz51, FullGY8, "07", "", "GY8"},
        // Only an eight-year section: every empty track.
        {TrackTarget::Satz81, OnlyGY8, "11", "", "GY8"},
        {TrackTarget::Uvd, OnlyGY8, "EF", nullptr, "GY8"},
        {TrackTarget::Satz51, OnlyGY8, "05", "", "GY8"},
        // No section, another school form.
        {TrackTarget::Satz81, NoSection, "07", "", "="},
        {TrackTarget::Satz81, OtherForm, "07", "", "="},
        {TrackTarget::Satz51, OtherForm, "07", "", "="},
    };
    for (const Case& c : cases) {
        // Context and sections are built anew for each case, because the switch only sets flags
        // and does not reset them. A shared object would carry IsBuenGy or gy8 into later rows.
        core::SchoolContext school;
        school.CurrentSchoolNumber = kA;
        // GY is the default form, so the cases that do not set another form are gymnasiums.
        school.SchoolForm = QStringLiteral("GY");
        GymnasiumSections sections;
        switch (c.school) {
        case SG: school.SchoolForm = QStringLiteral("SG"); break;
        // The own course structures hang on the school number 190354. The form GE makes it a
        // school that is not a gymnasium, while OwnGY uses the same number with GY and expects the
        // Satz51 row to be left alone.
        case Own: school.SchoolForm = QStringLiteral("GE"); school.CurrentSchoolNumber = QStringLiteral("190354"); break;
        case OwnGY: school.CurrentSchoolNumber = QStringLiteral("190354"); sections.gy9 = sections.g8a = true; break;
        // FullBuen is Full with one more flag, hence the fall through. The flag decides grade EF
        // for Satz81: an empty track stays as it is without it and becomes GY9 with it.
        case FullBuen: school.IsBuenGy = true; [[fallthrough]];
        case Full: sections.gy9 = sections.g8a = true; break;
        case FullGY8: sections.gy9 = sections.g8a = sections.gy8 = true; break;
        case OnlyGY8: sections.gy8 = true; break;
        case NoSection: break;
        // The eight-year section is set on purpose here. With a section present, the unchanged
        // result can only come from the school form.
        case OtherForm: school.SchoolForm = QStringLiteral("R "); sections.gy8 = true; break;
        }
        // A nullptr becomes an invalid QVariant, which stands for Null, while "" becomes a valid
        // empty string. The table needs both, since the rule must treat a missing and an empty
        // track as unfilled.
        const QVariant track = c.track ? QVariant(QString::fromUtf8(c.track)) : QVariant();
        const auto result = CompletedGymnasiumTrack(school, sections, c.target, QString::fromUtf8(c.grade), track);
        SCOPED_TRACE(testing::Message() << "target " << int(c.target) << ", case " << int(c.school) << ", grade "
                                        << c.grade << ", track " << (c.track ? c.track : "<null>"));
        const QString expected = QString::fromUtf8(c.expected);
        // No value means that the row is not to be touched, which differs from a value equal to
        // the old one. A rule that returned the old track for a "=" row would fail here.
        if (expected == u"=") {
            EXPECT_FALSE(result.has_value());
        } else {
            // The fatal assertion is needed because the next line dereferences the optional. It
            // returns from the test body, so the cases after the failing one do not run.
            ASSERT_TRUE(result.has_value());
            // Null is tested before the text is read, because toString() gives an empty string for
            // a null QVariant. Without the test, the Satz81 and Satz51 rows of SG could not be
            // told apart.
            EXPECT_EQ(result->isNull() ? QStringLiteral("<null>") : result->toString(), expected);
        }
    }
}

// --- the migrations on small fixtures -----------------------------------------

class CatalogueMigrationsTest : public HousekeepingTest {
protected:
    // The base set-up must run first, since login works on the application it prepares. Every test
    // starts as school kA with form GY, and tests about other forms log in again before they call
    // a migration.
    void SetUp() override
    {
        HousekeepingTest::SetUp();
        login(kA, QStringLiteral("GY"));
    }

    platform::db::Database& directory() { return *t.app.db.SchoolDirectoryDb; }

    // Writes one WeitereSF row per section into the school directory database. The sections decide
    // which tracks a migration fills in, so a test calls this before the migration.
    void sections(const QString& school, const QStringList& sgls)
    {
        for (const QString& sgl : sgls)
            insert(directory(), QStringLiteral("WeitereSF"), {QStringLiteral("SNR"), QStringLiteral("SGL")}, {school, sgl});
    }
    // Fills the grade list and then loads it as a rule, in that order, because the rule is read by
    // a query on the table. A grade may be passed twice with different sort numbers. Tests that
    // skip this call have no sort numbers to hand out, and their classes keep K81SORT 1.
    void gradeList(const QList<std::pair<const char*, int>>& grades)
    {
        for (const auto& [grade, sort] : grades)
            insert(keyTables(), QStringLiteral("ZulJahrgänge_Kurzbez"),
                   {QStringLiteral("Schulform"), QStringLiteral("Jahrgang"), QStringLiteral("Sortierung")},
                   {QStringLiteral("QQ"), QString::fromUtf8(grade), sort});
        // The rule name is spelled with "ae" but the table name with "ä", so the two strings are
        // not interchangeable. The check makes a failed load show up here and not as a wrong sort
        // number later.
        EXPECT_TRUE(plausi::State(t.app).rules.load(
            t.app, {QStringLiteral("ZulJahrgaenge_Kurzbez"),
                    [](core::App&) {
                        // The form QQ in the condition must match the one in the inserts above, or
                        // the rule loads no grades.
                        return platform::db::BoundStatement{
                            QStringLiteral("SELECT Jahrgang, Sortierung FROM ZulJahrgänge_Kurzbez WHERE Schulform = 'QQ'"),
                            {}};
                    },
                    {{QStringLiteral("Jahrgang"), plausi::RuleFieldType::Text, {}},
                     {QStringLiteral("Sortierung"), plausi::RuleFieldType::Integer, {}}},
                    {}}).ok());
    }
    // Stores a class with sort number 1, so that any other number in the result must come from the
    // migration. For the track, QString() is stored as empty text and QVariant() as Null; the
    // expected strings show the two differently.
    void addClass(const QString& school, const char* klak, const char* grade, const QVariant& track,
                  const QVariant& kind = {}, const QVariant& focus = {}, const QVariant& focus2 = {})
    {
        insert(QStringLiteral("Satz81"),
               {QStringLiteral("zSNR"), QStringLiteral("K81KLAK"), QStringLiteral("K81JG"), QStringLiteral("K81SGL"),
                QStringLiteral("K81KART"), QStringLiteral("K81FSP"), QStringLiteral("K81FSP2"), QStringLiteral("K81SORT")},
               {school, QString::fromUtf8(klak), QString::fromUtf8(grade), track, kind, focus, focus2, 1});
    }
    // Gives the school's classes as one string, with fields parted by a bar, rows by a semicolon
    // and Null written as <null>. The order is by class code, so a class renamed from EPa to JUa
    // moves behind EFa in the expected text.
    QString classes(const QString& school)
    {
        return rows(u"SELECT K81KLAK, K81JG, K81SGL, K81KART, K81FSP, K81FSP2, K81SORT FROM Satz81 WHERE zSNR = '" + school
                    + u"' ORDER BY K81KLAK");
    }
    // The order counts: detailKeys prints the tables in this sequence, and the test with the
    // failing Satz87 reads from it how far the migration came.
    const QStringList detailTables = {QStringLiteral("Satz82"), QStringLiteral("Satz83"), QStringLiteral("Satz87"),
                                      QStringLiteral("Satz94"), QStringLiteral("Satz95"), QStringLiteral("Satz98")};
    // Builds the column prefix from the table number, with K for the first three tables and X for
    // the others: Satz82 gives K82 and Satz94 gives X94. A new table in the list above gets X
    // unless it is named here.
    QString detailPrefix(const QString& table)
    {
        return table == u"Satz82" || table == u"Satz83" || table == u"Satz87" ? u'K' + table.mid(4) : u'X' + table.mid(4);
    }
    // Puts one row with the given class code into each detail table, so a rename that misses a
    // table leaves an old code behind.
    void addDetails(const QString& school, const QString& key)
    {
        for (const QString& table : detailTables)
            insert(table, {QStringLiteral("zSNR"), detailPrefix(table) + u"KLAKX"}, {school, key});
    }
    // Yields one entry per table, joined by slashes, so the position in the string tells which
    // table kept or changed its code.
    QString detailKeys(const QString& school)
    {
        QStringList keys;
        for (const QString& table : detailTables)
            keys << rows(u"SELECT " + detailPrefix(table) + u"KLAKX FROM " + table + u" WHERE zSNR = '" + school
                         + u"' ORDER BY 1");
        return keys.join(u" / ");
    }
    // Takes all columns of school kB as text. Tests call it before and after a migration and
    // compare, which catches a statement that lacks the condition on the school number.
    QString otherSchool(const QStringList& tables)
    {
        QStringList parts;
        for (const QString& table : tables)
            parts << rows(u"SELECT * FROM " + table + u" WHERE zSNR = '" + kB + u'\'');
        return parts.join(u'\n');
    }
};

// Runs the class migration on a gymnasium with the full scheme, where each class shows a different
// mix of steps. The second school holds the same rows and must come out unchanged.
TEST_F(CatalogueMigrationsTest, ClassCodesOfTheSchoolFollowTheCatalogue)
{
    sections(kA, {QStringLiteral("GY9"), QStringLiteral("G8A")});
    // Grade 07 is listed twice to show that the lower number, 70, is taken. Grade 09 is left out,
    // so class 09a keeps its sort number 1.
    gradeList({{"05", 50}, {"07", 70}, {"07", 71}, {"EF", 110}, {"Q1", 120}, {"JU", 5}});
    for (const QString& school : {kA, kB}) {
        // This class passes through most steps: no JU class exists yet, so EPa and EP become JUa
        // and JU, BP becomes RK, both foci become Null, and the sort number is 5 from the entry
        // for JU. Its track stays empty.
        addClass(school, "EPa", "EP", QString(), QStringLiteral("BP"), QStringLiteral("PE"), QStringLiteral("GH"));
        addClass(school, "07a", "07", QString(), QStringLiteral("JB"), QStringLiteral("LE"), QStringLiteral("SB"));
        addClass(school, "07b", "07", QStringLiteral("GY8"), QStringLiteral("AK"), QStringLiteral("PS"));
        // The empty track stays empty in EF, because this gymnasium does not have the IsBuenGy
        // flag. Q1a below, whose track is Null, gets GY8.
        addClass(school, "EFa", "EF", QString(), QStringLiteral("IL"));
        addClass(school, "Q1a", "Q1", QVariant(), QStringLiteral("VK"), QVariant(), QStringLiteral("EZ"));
        // XY is not among the old kinds and must survive, while the missing track is still filled
        // with GY9.
        addClass(school, "09a", "09", QVariant(), QStringLiteral("XY"));
        addDetails(school, QStringLiteral("EPa"));
    }
    const QString other = otherSchool(QStringList{QStringLiteral("Satz81")} + detailTables);

    EXPECT_TRUE(RecodeClassCodes(t.app).ok());

    EXPECT_EQ(classes(kA), QStringLiteral("07a|07|GY9|RK|LE|<null>|70;07b|07|GY8|SG|<null>|<null>|70;"
                                          "09a|09|GY9|XY|<null>|<null>|1;EFa|EF||RK|<null>|<null>|110;"
                                          "JUa|JU||RK|<null>|<null>|5;Q1a|Q1|GY8|SG|<null>|<null>|120"));
    EXPECT_EQ(detailKeys(kA), QStringLiteral("JUa / JUa / JUa / JUa / JUa / JUa"));
    // Satz98 has a sort column of its own. The inserted row did not set it, so the 5 shows that
    // the grade's number was carried to the detail row.
    EXPECT_EQ(rows(QStringLiteral("SELECT X98SORT FROM Satz98 WHERE zSNR = '100001'")), QStringLiteral("5"));
    EXPECT_EQ(otherSchool(QStringList{QStringLiteral("Satz81")} + detailTables), other);

    // Twice is once.
    const QString once = dump(QStringList{QStringLiteral("Satz81")} + detailTables);
    // A second run must change nothing. This holds only if no new code is itself an old code of a
    // later step and if filled tracks are not selected again.
    EXPECT_TRUE(RecodeClassCodes(t.app).ok());
    EXPECT_EQ(dump(QStringList{QStringLiteral("Satz81")} + detailTables), once);
    EXPECT_TRUE(messageTexts().isEmpty());
}

// An existing JU class blocks the change from EP to JU for the whole school, in the classes and in
// the detail tables. The other steps still run: BP becomes RK and the focus PF is set to Null.
// With no grade list loaded, the sort numbers stay 1.
TEST_F(CatalogueMigrationsTest, ASchoolWithAJuClassKeepsItsEpClasses)
{
    login(kA, QStringLiteral("R "));
    addClass(kA, "JUb", "JU", QVariant());
    addClass(kA, "EPa", "EP", QVariant(), QStringLiteral("BP"), QStringLiteral("PF"));
    addDetails(kA, QStringLiteral("EPa"));
    EXPECT_TRUE(RecodeClassCodes(t.app).ok());
    EXPECT_EQ(classes(kA), QStringLiteral("EPa|EP|<null>|RK|<null>|<null>|1;JUb|JU|<null>|<null>|<null>|<null>|1"));
    EXPECT_EQ(detailKeys(kA), QStringLiteral("EPa / EPa / EPa / EPa / EPa / EPa"));
}

TEST_F(CatalogueMigrationsTest, SupportFociAndBoardingByKindOfSchool)
{
    struct Case {
        const char* form;
        const char* focus;
        const char* focus2;
        const char* expected;  // K81FSP|K81FSP2|K81SBH
    };
    // The same focus can be valid at one kind of school and old at another: LB stays at form R but
    // goes at BK. At WB even LE and KM are dropped and the boarding flag is cleared. Every row
    // starts with the flag set, which reads back as -1.
    const Case cases[] = {
        {"R ", "PE", "PL", "<null>|<null>|-1"},
        {"R ", "LB", "LB", "LB|LB|-1"},
        {"BK", "LB", "LB", "<null>|<null>|-1"},
        {"BK", "EZ", "GH", "<null>|<null>|-1"},
        {"BK", "LE", "KM", "LE|KM|-1"},
        {"WB", "LE", "KM", "<null>|<null>|0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form + std::string(" ") + c.focus);
        // The result query has no condition and expects a single row, so the class of the previous
        // case has to go first.
        exec(QStringLiteral("DELETE * FROM Satz81"));
        login(kA, QString::fromUtf8(c.form));
        insert(QStringLiteral("Satz81"),
               {QStringLiteral("zSNR"), QStringLiteral("K81KLAK"), QStringLiteral("K81JG"), QStringLiteral("K81FSP"),
                QStringLiteral("K81FSP2"), QStringLiteral("K81SBH")},
               {kA, QStringLiteral("05a"), QStringLiteral("05"), QString::fromUtf8(c.focus),
                QString::fromUtf8(c.focus2), true});
        EXPECT_TRUE(RecodeClassCodes(t.app).ok());
        EXPECT_EQ(rows(QStringLiteral("SELECT K81FSP, K81FSP2, K81SBH FROM Satz81")), QString::fromUtf8(c.expected));
    }
}

// The form of origin is corrected by what the directory lists for the school of origin. The
// directory rows must be in place before the migration, and their SF codes are what the expected
// values below depend on.
TEST_F(CatalogueMigrationsTest, OriginSchoolFormsFollowTheDirectory)
{
    login(kA, QStringLiteral("R "));
    const QStringList dbs = {QStringLiteral("Schulnr"), QStringLiteral("SF")};
    insert(directory(), QStringLiteral("DBS"), dbs, {QStringLiteral("200014"), QStringLiteral("14")});
    insert(directory(), QStringLiteral("DBS"), dbs, {QStringLiteral("200008"), QStringLiteral("08")});
    insert(directory(), QStringLiteral("DBS"), dbs, {QStringLiteral("200017"), QStringLiteral("17")});
    insert(directory(), QStringLiteral("DBS"), dbs, {QStringLiteral("200019"), QStringLiteral("19")});
    insert(directory(), QStringLiteral("DBS"), dbs, {QStringLiteral("200002"), QStringLiteral("02")});
    struct Row {
        const char* kind;
        const char* origin;
        const char* expected;
    };
    // The old form and the directory code decide together. With code 08, SO and LB become S, but
    // SK and H stay; with 14, SK becomes SE, but SO stays. An empty number finds no school, and
    // one with an apostrophe must neither match nor break the statement.
    const Row origins[] = {
        {"SK", "200014", "SE"}, {"SK", "200008", "SK"}, {"SO", "200008", "S"},  {"LB", "200008", "S"},
        {"GB", "200017", "FW"}, {"SO", "200019", "FW"}, {"SO", "200014", "SO"}, {"GB", "200002", "GB"},
        {"SO", "", "SO"},       {"SO", "20'014", "SO"}, {"H", "200008", "H"},
    };
    const QStringList columns = {QStringLiteral("zSNR"), QStringLiteral("K82KLAKX"), QStringLiteral("K82SF"),
                                 QStringLiteral("K82SNR")};
    int n = 0;
    for (const Row& r : origins) {
        // Keys start at 10 so that all have two digits. They are sorted as text later, and a key
        // "2" would come after "10" and mix up the expected order.
        const QString key = QString::number(10 + n++);
        insert(QStringLiteral("Satz82"), columns, {kA, key, QString::fromUtf8(r.kind), QString::fromUtf8(r.origin)});
        insert(QStringLiteral("Satz82"), columns, {kB, key, QString::fromUtf8(r.kind), QString::fromUtf8(r.origin)});
    }
    const QString other = otherSchool({QStringLiteral("Satz82")});

    EXPECT_TRUE(RecodeClassCodes(t.app).ok());

    QStringList expected;
    for (const Row& r : origins)
        expected << QString::fromUtf8(r.expected);
    EXPECT_EQ(rows(QStringLiteral("SELECT K82SF FROM Satz82 WHERE zSNR = '100001' ORDER BY K82KLAKX")),
              expected.join(u';'));
    EXPECT_EQ(otherSchool({QStringLiteral("Satz82")}), other);
    EXPECT_TRUE(messageTexts().isEmpty());
    // The second run meets the new forms SE, S and FW next to the same directory codes and must
    // leave them as they are.
    const QString once = dump({QStringLiteral("Satz82")});
    EXPECT_TRUE(RecodeClassCodes(t.app).ok());
    EXPECT_EQ(dump({QStringLiteral("Satz82")}), once);
}

// Shows the order of the steps and that nothing is rolled back. The class code is changed in
// Satz81, Satz82 and Satz83, the update of Satz87 fails, and the function returns the error at
// once.
TEST_F(CatalogueMigrationsTest, AFailingStatementEndsTheClassMigrationWithEarlierStepsKept)
{
    addClass(kA, "EPa", "EP", QVariant(), QStringLiteral("BP"));
    addDetails(kA, QStringLiteral("EPa"));
    failOn(QStringLiteral("Satz87"), QStringLiteral("UPDATE"));
    const platform::Status done = RecodeClassCodes(t.app);
    EXPECT_FALSE(done.ok()) << "the failure is the caller's to show";
    EXPECT_FALSE(done.error().description.isEmpty());
    // The prefix reached the classes, origins and nationalities; the later
    // tables and steps did not run.
    EXPECT_EQ(detailKeys(kA), QStringLiteral("JUa / JUa / EPa / EPa / EPa / EPa"));
    // The kind is still BP, not RK, because the step for the kinds comes after the one that
    // failed.
    EXPECT_EQ(classes(kA), QStringLiteral("JUa|JU|<null>|BP|<null>|<null>|1"));
    EXPECT_TRUE(messageTexts().isEmpty());
}

// Runs the same seven lines through each of the three sources. The school has only an eight-year
// section, so every missing track becomes GY8, whatever the grade.
TEST_F(CatalogueMigrationsTest, TeachingLinesOfEachSource)
{
    sections(kA, {QStringLiteral("GY8")});
    // The name is what the migration is called with, and the table is where the lines are stored;
    // they differ for each source. Only Satz71 has columns for school and grade, which bySchool
    // marks.
    struct Source {
        const char* name;
        platform::db::Database* db;
        const char* table;
        const char* track;
        const char* subject;
        const char* klass;
        bool bySchool;
    };
    const Source sources[] = {
        {"UVD.txt", &admin(), "UVD", "Bildungsgang", "Fach", "Klasse", false},
        {"Extern_Dat", &admin(), "EXTERN_DAT", "Bildungsgang", "Fach", "Klasse", false},
        {"Abteilungsdaten", &survey(), "Satz71", "U71BG", "U71FACH", "U71XYKL", true},
    };
    // The first five are old subjects with their new codes. E4 looks like E5 but must stay, and D
    // is an ordinary subject. The loop below runs over exactly these seven pairs.
    const std::pair<const char*, const char*> subjects[] = {{"E5", "E"}, {"P0", "P"}, {"U9", "U"}, {"IR", "IL"},
                                                            {"CO", "MU"}, {"E4", "E4"}, {"D", "D"}};
    for (const Source& s : sources) {
        SCOPED_TRACE(s.name);
        const QString table = QLatin1String(s.table);
        for (int i = 0; i < 7; ++i) {
            QStringList columns = {QLatin1String(s.track), QLatin1String(s.subject), QLatin1String(s.klass)};
            // The last line already has the track GY9 and must keep it, which proves that only
            // missing tracks are filled. The first line alone has the class EPa.
            QVariantList values = {i == 6 ? QVariant(QStringLiteral("GY9")) : QVariant(),
                                   QString::fromUtf8(subjects[i].first), i == 0 ? QStringLiteral("EPa") : QStringLiteral("07b")};
            if (s.bySchool) {
                columns << QStringLiteral("zSNR") << QStringLiteral("U71JG");
                values << kA << (i == 0 ? QStringLiteral("EP") : QStringLiteral("07"));
            }
            insert(*s.db, table, columns, values);
            // The copy for school kB drops the last two values, the school and the grade, and puts
            // in kB and EP. As EP is an old grade, a missing condition on the school would change
            // these rows and show up in the comparison.
            if (s.bySchool)
                insert(*s.db, table, columns, QVariantList(values.begin(), values.end() - 2) << kB << QStringLiteral("EP"));
        }
        const QString other = otherSchool({QStringLiteral("Satz71")});
        const QString query = u"SELECT " + QLatin1String(s.klass) + u", " + QLatin1String(s.track) + u", "
                              + QLatin1String(s.subject) + u" FROM " + table
                              + (s.bySchool ? QStringLiteral(" WHERE zSNR = '100001'") : QString());
        const QString before = rows(*s.db, query);

        // Satz71 is a table name and not a source name. An unknown name counts as success and must
        // leave the lines alone.
        EXPECT_TRUE(RecodeCourseOfEducation(t.app, QStringLiteral("Satz71")).ok());  // no source
        EXPECT_EQ(rows(*s.db, query), before);

        EXPECT_TRUE(RecodeCourseOfEducation(t.app, QLatin1String(s.name)).ok());
        EXPECT_EQ(rows(*s.db, query),
                  QStringLiteral("JUa|GY8|E;07b|GY8|P;07b|GY8|U;07b|GY8|IL;07b|GY8|MU;07b|GY8|E4;07b|GY9|D"));
        if (s.bySchool) {
            EXPECT_EQ(rows(*s.db, QStringLiteral("SELECT U71JG FROM Satz71 WHERE U71XYKL = 'JUa'")), QStringLiteral("JU"));
            EXPECT_EQ(otherSchool({QStringLiteral("Satz71")}), other);
        }
        // The second run is compared over all columns and both schools, so it also covers the
        // grade, which the query above leaves out.
        const QString once = rows(*s.db, u"SELECT * FROM " + table);
        EXPECT_TRUE(RecodeCourseOfEducation(t.app, QLatin1String(s.name)).ok());
        EXPECT_EQ(rows(*s.db, u"SELECT * FROM " + table), once);
    }
}

// Each old code is renamed when it is the school's only one, and a line
// whose grade alone is still EP gets JU: no old value is passed over.
TEST_F(CatalogueMigrationsTest, TeachingLinesWithASingleOldValueAreRecoded)
{
    struct Case {
        const char* subject;
        const char* klass;
        const char* grade;
        const char* expected;  // class, grade, subject
    };
    // Each case stores a single line with a single old value. A line with class 07b and grade EP
    // changes only its grade, and one with class EPc and grade 07 only its class, so neither
    // change may depend on the other.
    const Case cases[] = {
        {"E7", "07b", "07", "07b|07|E"}, {"P5", "07b", "07", "07b|07|P"}, {"U0", "07b", "07", "07b|07|U"},
        {"IS", "07b", "07", "07b|07|IL"}, {"CO", "07b", "07", "07b|07|MU"}, {"D", "07b", "EP", "07b|JU|D"},
        {"D", "EPc", "07", "JUc|07|D"},
    };
    login(kA, QStringLiteral("R "));
    const QStringList columns = {QStringLiteral("zSNR"), QStringLiteral("U71FACH"), QStringLiteral("U71XYKL"),
                                 QStringLiteral("U71JG")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subject + std::string(" ") + c.klass + " " + c.grade);
        // The table is emptied so that the old value of the case is the only one the school has.
        exec(QStringLiteral("DELETE * FROM Satz71"));
        insert(QStringLiteral("Satz71"), columns,
               {kA, QString::fromUtf8(c.subject), QString::fromUtf8(c.klass), QString::fromUtf8(c.grade)});
        EXPECT_TRUE(RecodeCourseOfEducation(t.app, QStringLiteral("Abteilungsdaten")).ok());
        EXPECT_EQ(rows(QStringLiteral("SELECT U71XYKL, U71JG, U71FACH FROM Satz71")), QString::fromUtf8(c.expected));
    }
}

// The prefix EP stays for two separate reasons: at form R because a JU class is present, and at BK
// because of the form alone.
TEST_F(CatalogueMigrationsTest, TeachingClassPrefixStaysWithAJuClassOrAtVocationalColleges)
{
    for (const char* form : {"R ", "BK"}) {
        SCOPED_TRACE(form);
        exec(admin(), QStringLiteral("DELETE * FROM UVD"));
        login(kA, QString::fromUtf8(form));
        const QStringList columns = {QStringLiteral("Klasse"), QStringLiteral("Fach")};
        insert(admin(), QStringLiteral("UVD"), columns, {QStringLiteral("EPa"), QStringLiteral("D")});
        // Only form R gets the JU class. Adding it for BK too would hide whether the form by
        // itself prevents the change.
        if (QString::fromUtf8(form) == u"R ")
            insert(admin(), QStringLiteral("UVD"), columns, {QStringLiteral("JUb"), QStringLiteral("D")});
        EXPECT_TRUE(RecodeCourseOfEducation(t.app, QStringLiteral("UVD.txt")).ok());
        EXPECT_EQ(rows(admin(), QStringLiteral("SELECT Klasse FROM UVD WHERE Left(Klasse, 2) = 'EP'")), QStringLiteral("EPa"));
    }
}

class LeaverMigrationTest : public CatalogueMigrationsTest {
protected:
    // Adds a leaver row and returns its record number, which details use to refer to it.
    // V51VORGABE marks a row from the default data, and the tests expect such a row to keep its
    // codes.
    qint64 leaver(const QString& school, const char* grade, const QVariant& track, bool fromDefaults,
                  const QVariant& focus = {}, const QVariant& focus2 = {})
    {
        insert(QStringLiteral("Satz51"),
               {QStringLiteral("zSNR"), QStringLiteral("V51JG"), QStringLiteral("V51SGL"), QStringLiteral("V51VORGABE"),
                QStringLiteral("V51FSP"), QStringLiteral("V51FSP2")},
               {school, QString::fromUtf8(grade), track, fromDefaults, focus, focus2});
        // The number is read back as the highest one in the table, which is right only directly
        // after the insert and while numbers ascend.
        const qint64 id = rows(QStringLiteral("SELECT Max(V51SatzID) FROM Satz51")).toLongLong();
        return id;
    }
    // Adds a detail row under the given leaver row. The one focus argument goes into both focus
    // columns; figures left out are stored as Null.
    void detail(const QString& school, qint64 parent, const QVariant& track, const QVariant& nationality = {},
                const QVariant& pupils = {}, const QVariant& girls = {}, const QVariant& focus = {})
    {
        insert(QStringLiteral("Satz54"),
               {QStringLiteral("zSNR"), QStringLiteral("V54Satz51ID"), QStringLiteral("V54SGL"), QStringLiteral("V54NAT"),
                QStringLiteral("V5462"), QStringLiteral("V5462W"), QStringLiteral("V54FSP"), QStringLiteral("V54FSP2")},
               {school, parent, track, nationality, pupils, girls, focus, focus});
    }
    QString leavers(const QString& school)
    {
        return rows(u"SELECT V51JG, V51SGL, V51FSP, V51FSP2 FROM Satz51 WHERE zSNR = '" + school + u"' ORDER BY V51SatzID");
    }
    // Details are sorted by their leaver row first, so the entries stand in the order in which the
    // tests created the parents.
    QString details(const QString& school)
    {
        return rows(u"SELECT V54SGL, V54FSP, V54FSP2 FROM Satz54 WHERE zSNR = '" + school
                    + u"' ORDER BY V54Satz51ID, V54SGL");
    }
};

TEST_F(LeaverMigrationTest, OwnLeaverRowsOfAGymnasiumAndTheirDetails)
{
    sections(kA, {QStringLiteral("GY9"), QStringLiteral("G8A"), QStringLiteral("GY8")});
    for (const QString& school : {kA, kB}) {
        // The four rows cover an empty track, a Null track, a default-data row with blanks, and a
        // track already set. The first two become GY8 in spite of the nine-year section, because
        // the school also has an eight-year one.
        const qint64 a = leaver(school, "07", QString(), false, QStringLiteral("PE"), QStringLiteral("PS"));
        const qint64 b = leaver(school, "EF", QVariant(), false, QStringLiteral("LE"), QStringLiteral("GH"));
        const qint64 c = leaver(school, "05", QStringLiteral("  "), true, QStringLiteral("PF"), QStringLiteral("EZ"));
        const qint64 d = leaver(school, "09", QStringLiteral("GY9"), false);
        detail(school, a, QString(), {}, {}, {}, QStringLiteral("PE"));
        detail(school, b, QVariant());
        detail(school, c, QString(), {}, {}, {}, QStringLiteral("PF"));
        detail(school, d, QStringLiteral("GY9"));
    }
    const QString other = otherSchool({QStringLiteral("Satz51"), QStringLiteral("Satz54")});

    EXPECT_TRUE(RecodeLeaverCodes(t.app).ok());

    // Every selected row ends with GY8; the default-data row keeps all.
    EXPECT_EQ(leavers(kA), QStringLiteral("07|GY8||;EF|GY8|LE|;05|  |PF|EZ;09|GY9|<null>|<null>"));
    // Details follow their parent field by field. The second detail had Null in both foci; only
    // its second one becomes empty, because the parent lost GH but kept LE. The detail of the
    // default-data row keeps PF like its parent.
    EXPECT_EQ(details(kA), QStringLiteral("GY8||;GY8|<null>|;|PF|PF;GY9|<null>|<null>"));
    EXPECT_EQ(otherSchool({QStringLiteral("Satz51"), QStringLiteral("Satz54")}), other);

    const QString once = dump({QStringLiteral("Satz51"), QStringLiteral("Satz54")});
    EXPECT_TRUE(RecodeLeaverCodes(t.app).ok());
    EXPECT_EQ(dump({QStringLiteral("Satz51"), QStringLiteral("Satz54")}), once);
}

TEST_F(LeaverMigrationTest, TracksOfOtherSchoolKinds)
{
    struct Case {
        const char* form;
        const char* number;
        const char* expected;   // rows
        const char* expected54; // details
    };
    // The third row of each case is from the default data and keeps GY. For the school 190354,
    // grade 07 becomes GY9 while 05 keeps GY, yet the detail of 05 still takes GY over from its
    // parent. At form R the track is not handled, so the details stay empty.
    const Case cases[] = {
        {"SG", "100001", "07||;05||;07|GY|", "||;||;|<null>|<null>"},
        {"GE", "190354", "07|GY9|;05|GY|;07|GY|", "GY9||;GY||;|<null>|<null>"},
        {"R ", "100001", "07|GY|;05|GY|;07|GY|", "||;||;|<null>|<null>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        exec(QStringLiteral("DELETE * FROM Satz51"));
        exec(QStringLiteral("DELETE * FROM Satz54"));
        // The login takes number and form from the case, since the number 190354 is what selects
        // the own course structures.
        login(QString::fromUtf8(c.number), QString::fromUtf8(c.form));
        const QString n = QString::fromUtf8(c.number);
        detail(n, leaver(n, "07", QStringLiteral("GY"), false), QString(), {}, {}, {}, QString());
        detail(n, leaver(n, "05", QStringLiteral("GY"), false), QString(), {}, {}, {}, QString());
        detail(n, leaver(n, "07", QStringLiteral("GY"), true), QString());
        EXPECT_TRUE(RecodeLeaverCodes(t.app).ok());
        // Null is turned into empty text here, so this comparison does not tell the two apart; the
        // query on the details below does.
        EXPECT_EQ(rows(u"SELECT V51JG, V51SGL, V51FSP FROM Satz51 WHERE zSNR = '" + n + u"' ORDER BY V51SatzID")
                      .replace(QStringLiteral("<null>"), QString()),
                  QString::fromUtf8(c.expected));
        EXPECT_EQ(rows(u"SELECT V54SGL, V54FSP, V54FSP2 FROM Satz54 WHERE zSNR = '" + n + u"' ORDER BY V54Satz51ID"),
                  QString::fromUtf8(c.expected54));
    }
}

// At WB even the current codes LE and KM are removed, in the leaver row and in its detail. They
// become empty text here, whereas the class migration sets them to Null.
TEST_F(LeaverMigrationTest, AdultEducationCollegesKeepNoSupportFocus)
{
    login(kA, QStringLiteral("WB"));
    const qint64 a = leaver(kA, "05", QVariant(), false, QStringLiteral("LE"), QStringLiteral("KM"));
    detail(kA, a, QVariant(), {}, {}, {}, QStringLiteral("LE"));
    EXPECT_TRUE(RecodeLeaverCodes(t.app).ok());
    EXPECT_EQ(leavers(kA), QStringLiteral("05|<null>||"));
    EXPECT_EQ(details(kA), QStringLiteral("<null>||"));
}

// The totals are rebuilt from the detail rows of the current school, whether or not the leaver row
// comes from the default data. Rows without details get zeros.
TEST_F(LeaverMigrationTest, TotalsFromTheDetails)
{
    const qint64 a = leaver(kA, "10", QVariant(), false);
    const qint64 b = leaver(kA, "09", QVariant(), true);
    const qint64 other = leaver(kB, "10", QVariant(), false);
    // The old totals are set to 7, with one Null, in every row. This shows that they are replaced
    // and not added to, and the row of school kB must still hold these values at the end.
    exec(QStringLiteral("UPDATE Satz51 SET V5191 = 7, V5191W = 7, V5192 = 7, V5192W = Null"));
    detail(kA, a, QVariant(), QStringLiteral("TR"), 5, 2);
    detail(kA, a, QVariant(), QStringLiteral("   "), 4, 1);
    detail(kA, a, QVariant(), QVariant(), 3, QVariant());
    detail(kA, a, QVariant(), QStringLiteral("PL"), 1, 1);
    detail(kB, other, QVariant(), QStringLiteral("TR"), 9, 9);
    (void)b;

    EXPECT_TRUE(RecomputeLeaverTotals(t.app).ok());

    // First row: 5 + 4 + 3 + 1 = 13 pupils and 2 + 1 + 1 = 4 girls, with the Null counted as 0.
    // The second pair takes only details with a nationality, TR and PL: 5 + 1 = 6 and 2 + 1 = 3. A
    // nationality of blanks counts as none.
    EXPECT_EQ(rows(QStringLiteral("SELECT V5191, V5191W, V5192, V5192W FROM Satz51 ORDER BY V51SatzID")),
              QStringLiteral("13|4|6|3;0|0|0|0;7|7|7|<null>"));
    const QString once = dump({QStringLiteral("Satz51")});
    EXPECT_TRUE(RecomputeLeaverTotals(t.app).ok());
    EXPECT_EQ(dump({QStringLiteral("Satz51")}), once);
}

TEST_F(CatalogueMigrationsTest, OldSupportFociOfReligionRowsAtVocationalColleges)
{
    for (const QString& school : {kA, kB})
        for (const char* focus : {"EZ", "LB", "SB", "LE"})
            insert(QStringLiteral("Satz42"), {QStringLiteral("zSNR"), QStringLiteral("S42FSP")},
                   {school, QString::fromUtf8(focus)});
    ClearOldSupportFocusCodes(t.app);  // a gymnasium: nothing
    const QString query = QStringLiteral("SELECT zSNR, S42FSP FROM Satz42 ORDER BY zSNR, S42FSP");
    const QString before = rows(query);
    EXPECT_EQ(before, QStringLiteral("100001|EZ;100001|LB;100001|LE;100001|SB;100002|EZ;100002|LB;100002|LE;100002|SB"));
    // Only the change of form to BK makes the clearing act. EZ, LB and SB then become Null at the
    // current school, LE stays, and the Null rows sort first.
    login(kA, QStringLiteral("BK"));
    ClearOldSupportFocusCodes(t.app);
    EXPECT_EQ(rows(query),
              QStringLiteral("100001|<null>;100001|<null>;100001|<null>;100001|LE;100002|EZ;100002|LB;100002|LE;100002|SB"));
}

// Unlike the class and leaver migrations, this one is not limited to the school logged in: rows of
// kB change as well although kA is logged in.
TEST_F(CatalogueMigrationsTest, TeacherCodesOfEverySchool)
{
    insert(QStringLiteral("Satz64"), {QStringLiteral("zSNR"), QStringLiteral("L64LB")}, {kB, QStringLiteral("IS")});
    insert(QStringLiteral("Satz65"), {QStringLiteral("zSNR"), QStringLiteral("L65EG")}, {kA, QStringLiteral("980")});
    insert(QStringLiteral("Satz65"), {QStringLiteral("zSNR"), QStringLiteral("L65EG")}, {kB, QStringLiteral("920")});
    const QStringList teacher = {QStringLiteral("zSNR"), QStringLiteral("L61SatzID"), QStringLiteral("L61JJ"),
                                 QStringLiteral("L61JJJJ")};
    // The short year is replaced by the four-digit one from the next column, so 71 becomes 1971.
    // Where that column is Null, the 68 must stay and not be overwritten with nothing.
    insert(QStringLiteral("Satz61"), teacher, {kA, 1, QStringLiteral("71"), 1971});
    insert(QStringLiteral("Satz61"), teacher, {kB, 2, QStringLiteral("68"), QVariant()});  // no year to take
    insert(QStringLiteral("Satz61"), teacher, {kB, 3, QStringLiteral("1980"), 1980});

    EXPECT_TRUE(RecodeTeacherCodes(t.app).ok());
    EXPECT_EQ(rows(QStringLiteral("SELECT L64LB FROM Satz64")), QStringLiteral("IL"));
    EXPECT_EQ(rows(QStringLiteral("SELECT zSNR, L65EG FROM Satz65 ORDER BY zSNR")), QStringLiteral("100001|590;100002|930"));
    EXPECT_EQ(rows(QStringLiteral("SELECT L61JJ FROM Satz61 ORDER BY L61SatzID")), QStringLiteral("1971;68;1980"));
    // The second run also shows that the new codes 590 and 930 are not taken for old ones.
    const QString once = dump({QStringLiteral("Satz61"), QStringLiteral("Satz64"), QStringLiteral("Satz65")});
    EXPECT_TRUE(RecodeTeacherCodes(t.app).ok());
    EXPECT_EQ(dump({QStringLiteral("Satz61"), QStringLiteral("Satz64"), QStringLiteral("Satz65")}), once);
}

// One old value in each of three tables shows the order of the statements: Satz64 is already
// changed when Satz65 fails, and Satz61 has not been reached. The earlier change stays, and no
// message is shown.
TEST_F(CatalogueMigrationsTest, AFailingTeacherStatementEndsTheMigration)
{
    insert(QStringLiteral("Satz64"), {QStringLiteral("zSNR"), QStringLiteral("L64LB")}, {kA, QStringLiteral("IS")});
    insert(QStringLiteral("Satz65"), {QStringLiteral("zSNR"), QStringLiteral("L65EG")}, {kA, QStringLiteral("980")});
    insert(QStringLiteral("Satz61"), {QStringLiteral("zSNR"), QStringLiteral("L61JJ"), QStringLiteral("L61JJJJ")},
           {kA, QStringLiteral("71"), 1971});
    failOn(QStringLiteral("Satz65"), QStringLiteral("UPDATE"));
    const platform::Status done = RecodeTeacherCodes(t.app);
    EXPECT_FALSE(done.ok()) << "the failure is the caller's to show";
    EXPECT_FALSE(done.error().description.isEmpty());
    EXPECT_EQ(rows(QStringLiteral("SELECT L64LB FROM Satz64")), QStringLiteral("IL"));
    EXPECT_EQ(rows(QStringLiteral("SELECT L65EG FROM Satz65")), QStringLiteral("980"));
    EXPECT_EQ(rows(QStringLiteral("SELECT L61JJ FROM Satz61")), QStringLiteral("71"));
    EXPECT_TRUE(messageTexts().isEmpty());
}

}  // namespace

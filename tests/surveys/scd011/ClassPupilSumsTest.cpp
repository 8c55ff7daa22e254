// The religion rows and pupil counts as the class data give them.
#include "SchoolDataFixture.h"

#include "platform/db/JetValues.h"
#include "plausi/PlausiState.h"
#include "surveys/scd011/ClassPupilSums.h"
#include "support/DatabaseFaults.h"

#include <algorithm>

using namespace surveys::scd011;
using namespace scd011_testing;
using testing_support::InstalledSchool;

namespace {

using Columns = QHash<QString, QVariant>;

// Builds the columns of one class row: grade, pupils and girls, with anything further in "more".
Columns klass(const char* grade, int pupils, int girls, const Columns& more = {})
{
    Columns c = {{QStringLiteral("K81JG"), QString::fromUtf8(grade)},
                 {QStringLiteral("K81S"), pupils},
                 {QStringLiteral("K81SW"), girls}};
    // Insert replaces a value already there, so "more" can also override the three basic columns.
    // The class of grade 09 below uses this to put a null in place of its 0 pupils.
    for (auto it = more.cbegin(); it != more.cend(); ++it)
        c.insert(it.key(), it.value());
    return c;
}

// Short form for the "more" argument of klass. Column names are plain literals here and become
// QString on the way in; a column named twice keeps its last value.
Columns with(std::initializer_list<std::pair<const char*, QVariant>> values)
{
    Columns c;
    for (const auto& [column, value] : values)
        c.insert(QString::fromUtf8(column), value);
    return c;
}

// A school of the form with its classes and no survey rows.
void StartWithClasses(InstalledSchool& t, const char* form, const QList<Columns>& classes, bool compound = false)
{
    // The order matters: the old rows go first, then the school is set, then the classes are
    // added. AddClass is given no school and writes to the one set last.
    StartWithoutSurveyRows(t);
    SetSchoolKind(t.app, QStringLiteral("100001"), QString::fromLatin1(form), compound);
    for (const Columns& k : classes)
        AddClass(t, k);
}

// The entries of ClassPupilSums as "key=pupils/girls", sorted by key.
QString Entries(core::App& app)
{
    QStringList out;
    // The brackets keep a blank key visible: pupils of part classes without a part grade show as
    // "[ ]=6/6".
    for (const plausi::ClassPupilSum& s : std::as_const(plausi::State(app).ClassPupilSums))
        out << u'[' + s.key + u"]=" + QString::number(s.pupils) + u'/' + QString::number(s.girls);
    // Sorted as text with the bracket included, and "]" comes after the capital letters. That is
    // why "[A01LE]" stands before "[A01]" in the expected text of the BK case.
    std::sort(out.begin(), out.end());
    return out.join(u' ');
}

// Every religion row of the school as "level|focus|section", with
// ":pupils/girls" of the class data when asked.
QString ReligionRows(InstalledSchool& t, bool withSums = true)
{
    // Ordered by focus first, then level and section, so the expected texts below follow that
    // order and not the order in which the rows were added.
    auto rs = t.app.db.SurveyDb->openRecordset(
        QStringLiteral("SELECT S42SL, S42FSP, S42SGL, S42KLDZ, S42KLDW FROM Satz42 WHERE zSNR = ? "
                       "ORDER BY S42FSP, S42SL, S42SGL"),
        {t.app.school.CurrentSchoolNumber});
    // A query that fails gives a text no expected value has, so the comparison in the test fails
    // and shows it.
    if (!rs.ok())
        return QStringLiteral("error");
    QStringList out;
    for (platform::db::Recordset& r = *rs.value(); !r.eof(); (void)r.moveNext()) {
        // Null and empty text are kept apart. Tests below rely on it: AddReligionRow is called
        // with empty texts, while rows added by the check have nulls in the columns it leaves
        // open.
        auto text = [&](int i) {
            return platform::db::isNull(r.value(i)) ? QStringLiteral("<null>") : platform::db::toText(r.value(i));
        };
        out << text(0) + u'|' + text(1) + u'|' + text(2) + (withSums ? u':' + text(3) + u'/' + text(4) : QString());
    }
    return out.join(u"; ");
}

TEST(ClassPupilSumsTest, ClassSumsByKindOfSchool)
{
    struct Row {
        const char* level;
        const char* focus;
        const char* section;
    };
    // "rows" are the religion rows present before the sum. "entries" is the expected state as
    // Entries prints it, "expected" the rows afterwards as ReligionRows prints them.
    struct Case {
        const char* form;
        bool compound;
        QList<Columns> classes;
        QList<Row> rows;
        const char* entries;
        const char* expected;
    };
    // What makes up the key depends on the school. H sums by grade: 05 is 25+27=52 pupils and
    // 10+12=22 girls, 06 takes in the part class with part grade 06 (20+5=25), and JU and 1E meet
    // under their part grade E1 (3+4=7). The compound G school adds the section (10+2=12 for
    // 03G01), S goes by focus (8+4=12 for LE), FW by K81BB, and BK by section and focus (20+10=30
    // for A01LE).
    const Case cases[] = {
        {"H ", false,
         {klass("05", 25, 10), klass("05", 27, 12), klass("06", 20, 9),
          klass("06", 5, 2, with({{"K81TK", QStringLiteral("T1")}, {"K81JGT", QStringLiteral("06")}})),
          klass("JU", 3, 1, with({{"K81JGT", QStringLiteral("E1")}})),
          klass("1E", 4, 2, with({{"K81JGT", QStringLiteral("E1")}})),
          klass("08", 6, 6, with({{"K81TK", QStringLiteral("T2")}})),
          klass("09", 0, 0, with({{"K81S", QVariant()}}))},
         {{"05", "", ""}, {"06", "", ""}, {"E1", "", ""}, {"07", "", ""}, {"", "", ""}},
         "[ ]=6/6 [05]=52/22 [06]=25/11 [09]=0/0 [E1]=7/3",
         "||:0/0; 05||:52/22; 06||:25/11; 07||:0/0; E1||:7/3"},
        {"G ", true,
         {klass("03", 10, 5, with({{"K81SGL", QStringLiteral("G01")}})),
          klass("03", 7, 3, with({{"K81SGL", QStringLiteral("G02")}})),
          klass("03", 2, 1,
                with({{"K81SGL", QStringLiteral("G01")}, {"K81TK", QStringLiteral("T1")}, {"K81JGT", QStringLiteral("03")}}))},
         {{"03", "", "G01"}, {"03", "", "G02"}, {"03", "", ""}},
         "[03G01]=12/6 [03G02]=7/3",
         "03||:0/0; 03||G01:12/6; 03||G02:7/3"},
        {"S ", false,
         {klass("05", 8, 3, with({{"K81FSP", QStringLiteral("LE")}})),
          klass("06", 4, 1, with({{"K81FSP", QStringLiteral("LE")}})),
          klass("07", 6, 2, with({{"K81FSP", QStringLiteral("ES")}})), klass("08", 9, 9)},
         {{"", "LE", ""}, {" ", "ES", ""}, {"05", "", ""}},
         "[ES]=6/2 [LE]=12/4",
         // A level of one blank stays, any other goes.
         "||:0/0;  |ES|:6/2; |LE|:12/4"},
        {"FW", false,
         {klass("05", 20, 10, with({{"K81BB", QStringLiteral("A")}})),
          klass("09", 15, 5, with({{"K81BB", QStringLiteral("S")}}))},
         {{"", "A", "   "}},
         "[A]=20/10 [S]=15/5",
         "|A|   :20/10"},
        {"BK", false,
         {klass("01", 20, 8, with({{"K81SGL", QStringLiteral("A01")}, {"K81FSP", QStringLiteral("LE")}})),
          klass("02", 10, 1, with({{"K81SGL", QStringLiteral("A01")}, {"K81FSP", QStringLiteral("LE")}})),
          klass("01", 5, 2, with({{"K81SGL", QStringLiteral("A01")}})),
          klass("01", 50, 20, with({{"K81SGL", QStringLiteral("Z01")}})),
          klass("01", 9, 9, with({{"K81FSP", QStringLiteral("LE")}}))},
         {{"A01", "LE", ""}, {"A01", "", ""}, {"Z01", "", ""}},
         "[A01LE]=30/9 [A01]=5/2",
         "A01||:5/2; Z01||:0/0; A01|LE|:30/9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        // A new school for each case, so that neither rows nor entries of one case reach the next.
        InstalledSchool t;
        StartWithClasses(t, c.form, c.classes, c.compound);
        for (const Row& r : c.rows)
            AddReligionRow(t, QString::fromUtf8(r.level), QString::fromUtf8(r.focus), QString::fromUtf8(r.section));
        // Puts 7/7 in the rows beforehand. A 0/0 in the expected text is then known to be written
        // by the sum, as for level 07, which has no class.
        t.survey(QStringLiteral("UPDATE Satz42 SET S42KLDZ = 7, S42KLDW = 7"));

        // Both results come from this one call: the entries in the state and the counts in the
        // rows. If it fails there is nothing worth comparing, so the test stops.
        ASSERT_TRUE(SumPupilsForSCD011(t.app).ok());
        EXPECT_EQ(Entries(t.app), QString::fromUtf8(c.entries));
        EXPECT_EQ(ReligionRows(t), QString::fromUtf8(c.expected));
        EXPECT_TRUE(t.ui.messages.isEmpty());
    }
}

TEST(ClassPupilSumsTest, EntriesComeInTheOrderOfTheRegularGradesThenTheNewPartGrades)
{
    // The entries unsorted, as the checks walk them: the regular grades in
    // order, then the part grades no regular grade has, in order; a part
    // grade a regular grade has adds to its entry; grades that differ only
    // in case are one.
    struct Case {
        const char* form;
        bool compound;
        QList<Columns> classes;
        const char* entries;
    };
    // In the H case the regular grades come first, 05 before 07, although 07 was added first; 07
    // takes in the part class with part grade 07 (10+3=13, 5+3=8). Then come the blank key, 09 and
    // E1, where 1E and JU meet in spite of "e1" (4+1=5 pupils). In the compound case the part
    // class of part grade 04 adds to 04G02: 9+1=10 pupils, 4+1=5 girls.
    const Case cases[] = {
        {"H ", false,
         {klass("07", 10, 5), klass("05", 8, 3),
          klass("05", 2, 1, with({{"K81TK", QStringLiteral("T1")}, {"K81JGT", QStringLiteral("09")}})),
          klass("1E", 4, 2, with({{"K81JGT", QStringLiteral("E1")}})),
          klass("06", 3, 3, with({{"K81TK", QStringLiteral("T2")}, {"K81JGT", QStringLiteral("07")}})),
          klass("08", 6, 6, with({{"K81TK", QStringLiteral("T3")}})),
          klass("JU", 1, 0, with({{"K81JGT", QStringLiteral("e1")}}))},
         "[05]=8/3 [07]=13/8 [ ]=6/6 [09]=2/1 [E1]=5/2"},
        {"G ", true,
         {klass("04", 9, 4, with({{"K81SGL", QStringLiteral("G02")}})),
          klass("03", 10, 5, with({{"K81SGL", QStringLiteral("G01")}})),
          klass("03", 2, 1,
                with({{"K81SGL", QStringLiteral("G02")}, {"K81TK", QStringLiteral("T1")}, {"K81JGT", QStringLiteral("3T")}})),
          klass("03", 1, 1,
                with({{"K81SGL", QStringLiteral("G02")}, {"K81TK", QStringLiteral("T2")}, {"K81JGT", QStringLiteral("04")}}))},
         "[03G01]=10/5 [04G02]=10/5 [3TG02]=2/1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        InstalledSchool t;
        StartWithClasses(t, c.form, c.classes, c.compound);
        // Fills the entries alone; this test needs no religion rows.
        ASSERT_TRUE(FillClassPupilSums(t.app).ok());
        // Built here and not with Entries, which sorts and would hide the order this test is
        // about.
        QStringList entries;
        for (const plausi::ClassPupilSum& s : std::as_const(plausi::State(t.app).ClassPupilSums))
            entries << u'[' + s.key + u"]=" + QString::number(s.pupils) + u'/' + QString::number(s.girls);
        EXPECT_EQ(entries.join(u' '), QString::fromLatin1(c.entries));
    }
}

// The school's classes counted by the caller: the entries, in their order,
// are those of the sums without the count, whether every class is a
// regular one (the part classes' query left out) or not.
TEST(ClassPupilSumsTest, AKnownNumberOfClassesGivesTheSameEntries)
{
    // The cases carry a name because several share a school form, so the form would not tell which
    // one failed.
    struct Case {
        const char* name;
        const char* form;
        bool compound;
        QList<Columns> classes;
    };
    // No entries are written down here: each case is compared with its own result without the
    // count. The cases cover what could make the number of regular classes differ from the number
    // of classes: part classes, JU, 1E and 2e, a missing or blank grade, a missing section, and no
    // class at all.
    const Case cases[] = {
        {"regular classes only", "H ", false, {klass("07", 10, 5), klass("05", 8, 3), klass("05", 2, 1)}},
        {"a part class", "H ", false,
         {klass("07", 10, 5), klass("05", 2, 1, with({{"K81TK", QStringLiteral("T1")}, {"K81JGT", QStringLiteral("09")}}))}},
        {"a part class without part grade", "R ", false, {klass("08", 6, 6, with({{"K81TK", QStringLiteral("T3")}}))}},
        {"school-entry grades", "G ", false,
         {klass("1E", 4, 2, with({{"K81JGT", QStringLiteral("E1")}})), klass("JU", 1, 0, with({{"K81JGT", QStringLiteral("e1")}})),
          klass("2e", 3, 1, with({{"K81JGT", QStringLiteral("E2")}})), klass("03", 9, 4)}},
        {"a class without grade", "GY", false, {klass("05", 8, 3), Columns{{QStringLiteral("K81S"), 5}}}},
        {"a blank grade", "GY", false, {klass("  ", 8, 3), klass("06", 1, 1)}},
        {"a compound school's sections", "G ", true,
         {klass("03", 10, 5, with({{"K81SGL", QStringLiteral("G01")}})),
          klass("03", 2, 1,
                with({{"K81SGL", QStringLiteral("G02")}, {"K81TK", QStringLiteral("T1")}, {"K81JGT", QStringLiteral("3T")}}))}},
        {"a compound school's regular classes", "G ", true,
         {klass("03", 10, 5, with({{"K81SGL", QStringLiteral("G01")}})), klass("04", 9, 4, with({{"K81SGL", QStringLiteral("G01")}}))}},
        {"no class", "H ", false, {}},
        {"a vocational college", "BK", false,
         {Columns{{QStringLiteral("K81SGL"), QStringLiteral("A01")}, {QStringLiteral("K81FSP"), QStringLiteral("LE")},
                  {QStringLiteral("K81S"), 20}, {QStringLiteral("K81SW"), 8}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InstalledSchool t;
        // The count passed below is the length of the case's list, so no other class may be in the
        // table.
        t.survey(QStringLiteral("DELETE FROM Satz81"));
        StartWithClasses(t, c.form, c.classes, c.compound);
        const auto entries = [&] {
            QStringList out;
            for (const plausi::ClassPupilSum& s : std::as_const(plausi::State(t.app).ClassPupilSums))
                out << u'[' + s.key + u"]=" + QString::number(s.pupils) + u'/' + QString::number(s.girls);
            return out.join(u' ');
        };
        // The call without a count goes first and sets the measure for the second.
        ASSERT_TRUE(FillClassPupilSums(t.app).ok());
        // Kept as text, because the second call fills the same state again.
        const QString expected = entries();
        // The same entries must come out, not twice as many: the second call replaces what the
        // first one left. In the case without classes the count passed is 0 and both lists are
        // empty.
        ASSERT_TRUE(FillClassPupilSums(t.app, c.classes.size()).ok());
        EXPECT_EQ(entries(), expected);
    }
}

TEST(ClassPupilSumsTest, AdultEducationCollegesHaveNoReligionRows)
{
    // A class and a religion row of the same grade 05 are there, so at a school with religion rows
    // the sum would write 25/10.
    InstalledSchool t;
    StartWithoutSurveyRows(t);
    SetSchoolKind(t.app, QStringLiteral("100001"), QStringLiteral("WB"));
    AddClass(t, klass("05", 25, 10));
    AddReligionRow(t, QStringLiteral("05"), QString(), QString());
    t.survey(QStringLiteral("UPDATE Satz42 SET S42KLDZ = 7, S42KLDW = 7"));
    // An entry left over from before. The sum has to remove it even though it has nothing to add
    // for this form.
    plausi::State(t.app).ClassPupilSums.append({QStringLiteral("05"), 1, 1});

    EXPECT_TRUE(CheckSCD011AgainstClasses(t.app).ok());
    EXPECT_TRUE(SumPupilsForSCD011(t.app).ok());
    EXPECT_EQ(Entries(t.app), QString());
    // Still the 7/7 set above, and no further row: neither the check nor the sum touched the
    // religion rows.
    EXPECT_EQ(ReligionRows(t), QStringLiteral("05||:7/7"));
}

TEST(ClassPupilSumsTest, MissingRowsComeOnceAndOnlyForAKey)
{
    // "present" rows are stored before the check, "expected" is the table after it. The two can be
    // told apart: a row of the test prints as "06||", one added by the check as
    // "07|<null>|<null>".
    struct Case {
        const char* form;
        QList<Columns> classes;
        QList<const char*> present;  // levels (focus at special-needs schools)
        const char* expected;
    };
    const Case cases[] = {
        // A regular class and a part class of the same grade bring one row.
        {"H ",
         {klass("07", 20, 9), klass("07", 3, 1, with({{"K81TK", QStringLiteral("T1")}, {"K81JGT", QStringLiteral("07")}}))},
         {},
         "07|<null>|<null>"},
        // A part class whose grade has its row brings none; neither does one
        // without a part grade.
        {"H ",
         {klass("06", 3, 1, with({{"K81TK", QStringLiteral("T1")}, {"K81JGT", QStringLiteral("06")}})),
          klass("08", 3, 1, with({{"K81TK", QStringLiteral("T1")}, {"K81JGT", QStringLiteral("  ")}})),
          klass("08", 3, 1, with({{"K81TK", QStringLiteral("T2")}}))},
         {"06"},
         "06||"},
        // A class without a focus brings no row at a special-needs school.
        {"S ", {klass("05", 8, 3), klass("05", 8, 3, with({{"K81FSP", QStringLiteral("GG")}}))}, {}, "<null>|GG|<null>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        InstalledSchool t;
        StartWithClasses(t, c.form, c.classes);
        for (const char* p : c.present)
            AddReligionRow(t, QString::fromUtf8(p), QString(), QString());
        // Run twice on purpose. The second run has to find the rows of the first, in spite of
        // their null columns, and add none again.
        ASSERT_TRUE(CheckSCD011AgainstClasses(t.app).ok());
        ASSERT_TRUE(CheckSCD011AgainstClasses(t.app).ok());
        EXPECT_EQ(ReligionRows(t, false), QString::fromUtf8(c.expected));
    }
}

TEST(ClassPupilSumsTest, TheCompoundSchoolEmptiesOnlyItsOwnSections)
{
    // The other school is filled first and then left alone: its class 03 has no section either,
    // but only the current school is compound.
    InstalledSchool t;
    StartWithoutSurveyRows(t);
    SetSchoolKind(t.app, QStringLiteral("100002"), QStringLiteral("G "));
    AddClass(t, klass("03", 5, 2));
    SetSchoolKind(t.app, QStringLiteral("100001"), QStringLiteral("G "), true);
    AddClass(t, klass("03", 10, 5));
    AddClass(t, klass("04", 10, 5, with({{"K81SGL", QStringLiteral("G01")}})));

    ASSERT_TRUE(CheckSCD011AgainstClasses(t.app).ok());
    // Class 03 has no section, and its row carries an empty text there, not a null; class 04
    // brings its G01 along. The focus stays null in both.
    EXPECT_EQ(ReligionRows(t, false), QStringLiteral("03|<null>|; 04|<null>|G01"));
    // The class of 100002 still has its null section, so the change did not reach beyond the
    // current school.
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT Count(*) FROM Satz81 WHERE zSNR = '100002' AND K81SGL Is Null")).toInt(),
              1);
}

// The key sets the order of the levels where their texts would not: E1 gets -1 and comes before
// the grades in figures at 0, EF gets 1 and comes after them. As plain text, 05 would stand before
// E1.
TEST(ClassPupilSumsTest, SortKeysFollowTheAddedRows)
{
    InstalledSchool t;
    StartWithoutSurveyRows(t);
    SetSchoolKind(t.app, QStringLiteral("100001"), QStringLiteral("PS"));
    AddClass(t, klass("EF", 20, 9));
    AddClass(t, klass("05", 20, 9));
    // Filed under its part grade: the row is looked up below as E1, not as 1E.
    AddClass(t, klass("1E", 20, 9, with({{"K81JGT", QStringLiteral("E1")}})));
    ASSERT_TRUE(CheckSCD011AgainstClasses(t.app).ok());
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT S42SORT FROM Satz42 WHERE S42SL = 'EF'")).toInt(), 1);
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT S42SORT FROM Satz42 WHERE S42SL = 'E1'")).toInt(), -1);
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT S42SORT FROM Satz42 WHERE S42SL = '05'")).toInt(), 0);
}

TEST(ClassPupilSumsTest, AFailingRowIsShownAndTheRowsBeforeItStay)
{
    InstalledSchool t;
    StartWithoutSurveyRows(t);
    SetSchoolKind(t.app, QStringLiteral("100001"), QStringLiteral("H "));
    for (const char* grade : {"05", "06", "07"})
        AddClass(t, klass(grade, 20, 9));
    // Lets the insert of level 06 fail and no other, so the failure comes in the middle of the
    // three rows.
    testing_support::FailWritesTo(t.app.paths.SurveyDbPath, QStringLiteral("Satz42"), QStringLiteral("INSERT"),
                                  QStringLiteral("NEW.S42SL = '06'"));
    EXPECT_FALSE(CheckSCD011AgainstClasses(t.app).ok());
    // 05 was written before the failure and is kept; 07 is missing, because the check stops at the
    // first row that fails.
    EXPECT_EQ(ReligionRows(t, false), QStringLiteral("05|<null>|<null>"));
    // Exactly one message, and it must exist before its title is read.
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.messages.front().title, QStringLiteral("Fehler"));
}

TEST(ClassPupilSumsTest, AFailingRecalculationIsShownAndChangesNoRow)
{
    InstalledSchool t;
    StartWithoutSurveyRows(t);
    SetSchoolKind(t.app, QStringLiteral("100001"), QStringLiteral("H "));
    AddClass(t, klass("05", 20, 9));
    AddClass(t, klass("06", 21, 9));
    AddReligionRow(t, QStringLiteral("05"), QString(), QString());
    AddReligionRow(t, QStringLiteral("06"), QString(), QString());
    t.survey(QStringLiteral("UPDATE Satz42 SET S42KLDZ = 7, S42KLDW = 7"));
    // This time the update of level 06 fails, while the row of 05 could be written.
    testing_support::FailWritesTo(t.app.paths.SurveyDbPath, QStringLiteral("Satz42"), QStringLiteral("UPDATE"),
                                  QStringLiteral("NEW.S42SL = '06'"));
    EXPECT_FALSE(SumPupilsForSCD011(t.app).ok());
    // Unlike the adding of rows above, the recalculation takes effect as a whole or not at all: 05
    // keeps its 7/7 as well and does not show 20/9.
    EXPECT_EQ(ReligionRows(t), QStringLiteral("05||:7/7; 06||:7/7"));
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.messages.front().title, QStringLiteral("Fehler"));
}

TEST(ClassPupilSumsTest, PupilsOfThePrimaryAndTheLowerSecondaryLevel)
{
    // The expected pupils of the two levels for one school form; the classes are the same for all
    // the forms.
    struct Case {
        const char* form;
        int primary;
        int secondary;
    };
    // For V the primary level is 10+7+5+3=25 from grades 03, JU, 1E and 04, and the secondary
    // level 20+2=22 from the two 07 classes, part classes included. For G the 99 is the number
    // stored in Satz84 and no sum of classes. R and GY give 0 for both, although the same classes
    // are there.
    const Case cases[] = {
        {"V ", 25, 22}, {"S ", 44, 39}, {"FW", 33, 37}, {"G ", 99, 0}, {"R ", 0, 0}, {"GY", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        InstalledSchool t;
        StartWithoutSurveyRows(t);
        SetSchoolKind(t.app, QStringLiteral("100001"), QString::fromLatin1(c.form));
        // Adds a class under its own K81KLAK, so that the two classes of grade 07 stay apart.
        // Girls are 0 throughout, since only pupils are counted here.
        auto add = [&](const char* klak, const char* grade, int pupils, const Columns& more = {}) {
            Columns k = klass(grade, pupils, 0, more);
            k.insert(QStringLiteral("K81KLAK"), QString::fromUtf8(klak));
            AddClass(t, k);
        };
        add("03a", "03", 10);
        add("JUa", "JU", 7, with({{"K81JGT", QStringLiteral("E1")}}));
        add("1Ea", "1E", 5);
        add("04a", "04", 3, with({{"K81TK", QStringLiteral("T1")}, {"K81JGT", QStringLiteral("04")}}));
        // The classes have different numbers of pupils, so a wrong total gives a hint of which
        // class was counted or left out.
        add("90a", "90", 11);
        add("81a", "81", 13);
        add("07a", "07", 20, with({{"K81BB", QStringLiteral("A")}}));
        add("07b", "07", 2, with({{"K81TK", QStringLiteral("T1")}, {"K81JGT", QStringLiteral("07")}, {"K81BB", QStringLiteral("B")}}));
        add("84a", "84", 17, with({{"K81BB", QStringLiteral("S")}}));
        add("11a", "11", 30);
        // Stored for every form in the table, so the other forms also show that they do not take
        // this number.
        t.survey(QStringLiteral("INSERT INTO Satz84 (zSNR, K84S) VALUES ('100001', 99)"));

        EXPECT_EQ(CountPupilsPrimaryLevel(t.app), c.primary);
        EXPECT_EQ(CountPupilsSecondaryLevel(t.app), c.secondary);
        // Forms without one of the levels give 0 quietly, without a message.
        EXPECT_TRUE(t.ui.messages.isEmpty());
    }
}

}  // namespace

/*
 * Checks the two lists that compare classes with teaching lines: classes for which no teaching is
 * found, and lines for which no class is found. Most tests are tables of cases that empty the
 * school's rows, set the school, store a few classes and lines and compare the joined rows. The
 * school's kind decides how the keys of both sides are built and which rows take part, and for the
 * first list a code such as UKD1 narrows the comparison further. The remaining tests cover
 * captions, missing data, saving before reading, and failures.
 */
#include "SideListFixture.h"
#include "surveys/uvd/TeachingSideLists.h"

#include <functional>

#include <gtest/gtest.h>

using namespace surveys::uvd;
using testing_support::InstalledSchool;
using namespace uvd_testing;

namespace {

// The form has two characters, so a one-letter form carries a trailing blank that belongs to the
// value.
struct School {
    const char* number;
    const char* form;
};
const School kGeneral{"100001", "G "};
const School kSpecial{"100004", "S "};
const School kVocational{"100005", "BK"};
const School kAdult{"100006", "WB"};
const School kWaldorf{"100007", "FW"};

class ReconciliationTest : public ::testing::Test {
protected:
    ReconciliationTest() { AddOtherSchoolRows(t); }

    // Only switches the school. Rows have to be added afterwards, since school() gives the number
    // set last.
    void use(const School& school)
    {
        SetSchoolKind(t.app, QString::fromLatin1(school.number), QString::fromLatin1(school.form));
    }
    QString school() const { return t.app.school.CurrentSchoolNumber; }

    InstalledSchool t;
};

// Rows and clean are expected separately because an empty list is not always a clean one: an adult
// college's failed grade test, UKD1 with only an entry-phase class and UKD4 beside other classes
// all give no rows and yet clean is false.
struct ClassesCase {
    const char* name;
    School school;
    const char* code;
    // These lists only refer to arrays that live as long as the table of cases, so a case must not
    // be copied out and kept.
    std::initializer_list<const char*> classes;
    std::initializer_list<const char*> lines;
    const char* expected;  // rows, cells joined by "|", rows by " / "
    bool clean;
};

TEST_F(ReconciliationTest, ClassesToTeachingByKindAndCode)
{
    // An empty code gives the general comparison. Neighbouring rows often differ in a single value
    // that marks a limit, such as K81JGT 80, which is kept, against 81, which is left out; or
    // grade 85, which UKD3 lists only at the special-needs school. A new rule is best added as
    // such a pair.
    const ClassesCase cases[] = {
        {"part class matched by its class", kGeneral, "", {"K81JG=05;K81P=A;K81TK=01"}, {"U71JG=05;U71P=A"}, "", true},
        {"whole-grade line passes no class test", kGeneral, "", {"K81JG=05;K81P=A;K81TK=01"}, {"U71JG=05;U71P="},
         "05A01|Klasse", false},
        {"upper school without parallel", kGeneral, "", {"K81JG=EF;K81P="}, {"U71JG=05;U71P=A"}, "", true},
        {"upper school with a parallel", kGeneral, "", {"K81JG=EF;K81P=A"}, {"U71JG=05;U71P=A"}, "EFA|Klasse", false},
        {"grade of the part class missing", kGeneral, "", {"K81JG=07;K81P=C;K81TK=01;K81JGT=06"},
         {"U71JG=07;U71P=C"}, "07C01|Jahrg.", false},
        {"entry phase part-class key", kGeneral, "",
         {"K81JG=1E;K81P=A;K81TK=01;K81JGT=E1", "K81JG=1E;K81P=A;K81TK=02;K81JGT=E2"},
         {"U71JG=1E;U71P=A", "U71JG=E1;U71P=A"}, "1EA02 / E2|Jahrg. der TK", false},
        {"grades 98 and FF only", kGeneral, "", {"K81JG=05;K81P=A"}, {"U71JG=98;U71P=A", "U71JG=FF;U71P=A"},
         "05A|Klasse / 05A|Jahrg.", false},
        {"special classes of grade 81 and above left out", kGeneral, "", {"K81JG=05;K81P=A;K81JGT=81"},
         {"U71JG=06;U71P=A"}, "", true},
        {"numeric part grade below 81 kept", kGeneral, "", {"K81JG=05;K81P=A;K81TK=01;K81JGT=80"},
         {"U71JG=05;U71P=A"}, "05A01|Jahrg.", false},
        // A line without mark teaches the whole class of its short name, split
        // into part classes or not; a line with a mark only that part class.
        {"vocational mark and short name", kVocational, "",
         {"K81XYKL=ABC;K81TK=1", "K81XYKL=ABD;K81TK=1", "K81XYKL=ABE", "K81XYKL=BFA1", "K81XYKL=ABF",
          "K81XYKL=ABG;K81TK=12"},
         {"U71XYKL=ABC;U71TK=1", "U71XYKL=ABD", "U71XYKL=ABE", "U71XYKL=BFA1", "U71XYKL=ABF;U71TK=1",
          "U71XYKL=ABG"},
         "ABF", false},
        {"vocational part-time classes left out", kVocational, "", {"K81XYKL=ABC;K81TK=1;K81OF=P"},
         {"U71XYKL=XYZ"}, "", true},
        {"vocational ANDERE lines match nothing", kVocational, "", {"K81XYKL=ABC;K81TK=1"},
         {"U71XYKL=ANDERE"}, "ABC1", false},
        {"Waldorf only grade rows", kWaldorf, "", {"K81JG=05;K81P=A;K81TK=01;K81JGT=06", "K81JG=07;K81P=A"},
         {"U71JG=05;U71TK=1"}, "05A01|Jahrg.", false},
        {"Waldorf branch 612 and GB classes left out", kWaldorf, "",
         {"K81JG=05;K81P=A;K81TK=01;K81JGT=06;K81SGL=612", "K81JG=05;K81P=B;K81TK=01;K81JGT=06;K81FSP=GB"},
         {"U71JG=09;U71TK=1"}, "", true},
        {"adult college: a failed grade test lists nothing, yet is no clean list", kAdult, "",
         {"K81JG=1E;K81P=A;K81TK=01;K81JGT=E1"}, {"U71JG=1E;U71P=A"}, "", false},
        {"adult college: part classes give no grade test", kAdult, "",
         {"K81JG=01;K81P=X", "K81JG=02;K81P=Y;K81TK=01;K81JGT=03"}, {"U71JG=01;U71P=X", "U71JG=02;U71P=Y"}, "",
         true},
        {"adult college class test", kAdult, "", {"K81JG=01;K81P=X"}, {"U71JG=02;U71P=X"}, "01X|Semester", false},
        {"UKD1 lists unmatched classes", kGeneral, "UKD1", {"K81JG=05;K81P=A", "K81JG=06;K81P=B"},
         {"U71JG=06;U71P=B"}, "05A|Klasse", false},
        {"UKD1 clean", kGeneral, "UKD1", {"K81JG=05;K81P=A"}, {"U71JG=05;U71P=A"}, "", true},
        {"UKD1 entry phase outside", kGeneral, "UKD1", {"K81JG=1E;K81P=A"}, {"U71JG=1E;U71P=A"}, "", false},
        {"UKD2 two-character part grade", kGeneral, "UKD2",
         {"K81JG=05;K81P=A;K81TK=01;K81JGT=06", "K81JG=07;K81P=C"}, {"U71JG=05;U71P=A"}, "05A01 06|Jahrg.", false},
        {"UKD2 matched", kGeneral, "UKD2", {"K81JG=05;K81P=A;K81TK=01;K81JGT=06"}, {"U71JG=06;U71P=A"}, "", true},
        {"UKD3 grades 85 and 86 outside", kGeneral, "UKD3", {"K81JG=05;K81P=A", "K81JG=85;K81P=A"},
         {"U71JG=06;U71P=A"}, "05A|Jg.d.Klasse", false},
        {"UKD3 special-needs school includes 85", kSpecial, "UKD3", {"K81JG=85;K81P=A"}, {"U71JG=06;U71P=A"},
         "85A|Jg.d.Klasse", false},
        {"UKD4 entry-phase classes", kGeneral, "UKD4", {"K81JG=1E;K81P=A", "K81JG=2E;K81P=B"},
         {"U71JG=E1;U71P=A"}, "2EB|Jg.Eing.phase", false},
        {"UKD4 never clean with other classes", kGeneral, "UKD4", {"K81JG=1E;K81P=A", "K81JG=05;K81P=A"},
         {"U71JG=1E;U71P=A"}, "", false},
        {"UKD4 Waldorf third year never matched", kWaldorf, "UKD4", {"K81JG=3E;K81P=A", "K81JG=1E;K81P=A"},
         {"U71JG=E1;U71TK=1", "U71JG=3E;U71TK=1"}, "3EA|Jg.Eing.phase", false},
    };
    for (const ClassesCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both tables are emptied, because the whole stock of the school is compared and a line
        // left from the case before could match a class of this one. The other school's rows stay
        // in as a test of the school filter.
        t.survey(QStringLiteral("DELETE FROM Satz81 WHERE zSNR <> ?"), {kOtherSchool});
        t.survey(QStringLiteral("DELETE FROM Satz71 WHERE zSNR <> ?"), {kOtherSchool});
        use(c.school);
        AddClasses(t, school(), c.classes);
        AddLines(t, school(), c.lines);
        int saved = 0;
        // The callback stands for saving the open window; it is counted to show that one
        // comparison saves exactly once, whichever code is given.
        const ReconciliationList list =
            ReconcileClassesToTeaching(t.app, QString::fromLatin1(c.code), [&saved] { ++saved; });
        ASSERT_FALSE(list.failure.has_value()) << list.failure->description.toStdString();
        EXPECT_TRUE(list.message.isEmpty());
        EXPECT_EQ(Joined(list.rows).toStdString(), c.expected);
        EXPECT_EQ(list.clean, c.clean);
        EXPECT_EQ(saved, 1);
    }
}

// The second caption is filled only in the general comparison, and there only for the general
// school and the adult college. With a code, or at a vocational or Waldorf school, it is expected
// to be empty.
TEST_F(ReconciliationTest, ClassesToTeachingCaptionsByKindAndMode)
{
    const QString crlf = QStringLiteral("\r\n");
    struct Case {
        School school;
        const char* code;
        QString first;
        QString second;
    };
    const Case cases[] = {
        {kGeneral, "", u"Jahrgang/Parall./" + crlf + u"(TKM/" + crlf + u"Jahrg. der TK)",
         u"Kein Unterr." + crlf + u"für die" + crlf + u"(den):"},
        {kGeneral, "UKD1", u"Jahrgang/Parall./" + crlf + u"(TKM/" + crlf + u"Jahrg. der TK)", QString()},
        {kAdult, "", u"Sem.-Nr./Bildungsg.-" + crlf + u"kennzeichen" + crlf + u"(TKM)",
         u"Kein Unterr." + crlf + u"für das" + crlf + u"(die):"},
        {kVocational, "", u"Kurzbezeichnung/" + crlf + u"TKM", QString()},
        {kWaldorf, "", u"Jahrgang/Parall./" + crlf + u"(TKM/" + crlf + u"Jahrg. der TK)", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.school.form);
        use(c.school);
        // The vocational school gets these rows without a short name as well; they only have to
        // keep the messages about missing data away, as the rows of the list are not looked at.
        AddClasses(t, school(), {"K81JG=05;K81P=A"});
        AddLines(t, school(), {"U71JG=05;U71P=A"});
        const ReconciliationList list = ReconcileClassesToTeaching(t.app, QString::fromLatin1(c.code));
        EXPECT_EQ(list.captions.value(0), c.first);
        // value() returns an empty string past the end, so this holds whether the second caption
        // is blank or not there at all.
        EXPECT_EQ(list.captions.value(1), c.second);
    }
}

// With both tables empty, each list names the side it starts from: the first one reports missing
// classes, the second missing teaching lines. With only one table filled, both lists would name
// the other, which the steps below check by adding the class, then swapping it for a line.
TEST_F(ReconciliationTest, EmptyTablesOfTheSchoolGiveTheirMessage)
{
    use(kGeneral);
    int saved = 0;
    const auto count = [&saved] { ++saved; };
    EXPECT_EQ(ReconcileClassesToTeaching(t.app, {}, count).message, QString::fromUtf16(kNoClassData));
    EXPECT_EQ(ReconcileTeachingToClasses(t.app, count).message, QString::fromUtf16(kNoTeachingData));
    AddClasses(t, school(), {"K81JG=05;K81P=A"});
    EXPECT_EQ(ReconcileClassesToTeaching(t.app, {}, count).message, QString::fromUtf16(kNoTeachingData));
    EXPECT_EQ(ReconcileTeachingToClasses(t.app, count).message, QString::fromUtf16(kNoTeachingData));
    // Leaves lines without classes, the one state in which the second list has to ask for class
    // data.
    t.survey(QStringLiteral("DELETE FROM Satz81 WHERE zSNR = ?"), {school()});
    AddLines(t, school(), {"U71JG=05;U71P=A"});
    EXPECT_EQ(ReconcileTeachingToClasses(t.app, count).message, QString::fromUtf16(kNoClassData));
    EXPECT_EQ(saved, 0);  // nothing to save for while there is nothing to compare
}

// Both lists open alike: without the survey database they end with its
// failure, nothing saved and no captions; else the open window is saved once
// before the classes are read, so that its pending class counts.
TEST_F(ReconciliationTest, BothListsOpenAlike)
{
    use(kGeneral);
    int saved = 0;
    // Set before each call and read by the save callback only when that runs, so one callback can
    // serve both lists.
    const char* pending = nullptr;
    const auto save = [&] {
        ++saved;
        // Stores the class during the comparison itself, as a save of the open window would, so it
        // counts only if the tables are read afterwards.
        AddClasses(t, school(), {pending});
    };
    struct Side {
        const char* name;
        // The two functions take different arguments; wrapping them lets both go through the same
        // checks.
        std::function<ReconciliationList()> list;
        const char* pendingClass;
        const char* expected;  // with the pending class read
    };
    const Side sides[] = {
        {"classes to teaching", [&] { return ReconcileClassesToTeaching(t.app, {}, save); }, "K81JG=07;K81P=C",
         "07C|Klasse"},
        {"teaching to classes", [&] { return ReconcileTeachingToClasses(t.app, save); }, "K81JG=06;K81P=B", ""},
    };

    AddClasses(t, school(), {"K81JG=05;K81P=A"});
    AddLines(t, school(), {"U71JG=05;U71P=A", "U71JG=06;U71P=B"});
    // Takes the survey database away from the application while keeping it alive here. The tables
    // filled above are needed again in the second half.
    auto survey = std::move(t.app.db.SurveyDb);
    for (const Side& side : sides) {
        SCOPED_TRACE(side.name);
        pending = side.pendingClass;
        const ReconciliationList list = side.list();
        ASSERT_TRUE(list.failure.has_value());
        EXPECT_FALSE(list.failure->description.isEmpty());
        EXPECT_TRUE(list.captions.isEmpty());
        EXPECT_TRUE(list.message.isEmpty());
    }
    // The counter covers both sides: a list that cannot read must not write either.
    EXPECT_EQ(saved, 0);
    // Has to come back before the loop below, which works on the tables straight away.
    t.app.db.SurveyDb = std::move(survey);

    for (const Side& side : sides) {
        SCOPED_TRACE(side.name);
        // Takes out the class the previous side had saved, so that each side starts with 05A alone
        // and its own pending class decides the result.
        t.survey(QStringLiteral("DELETE FROM Satz81 WHERE zSNR = ? AND K81JG <> '05'"), {school()});
        saved = 0;
        pending = side.pendingClass;
        const ReconciliationList list = side.list();
        ASSERT_FALSE(list.failure.has_value()) << list.failure->description.toStdString();
        EXPECT_EQ(saved, 1);
        EXPECT_EQ(Joined(list.rows).toStdString(), side.expected);
        EXPECT_EQ(list.clean, list.rows.isEmpty());
    }
}

// There is no field for clean here, since in this direction it has to agree with the rows being
// empty in each case.
struct TeachingCase {
    const char* name;
    School school;
    std::initializer_list<const char*> classes;
    std::initializer_list<const char*> lines;
    const char* expected;
};

// A row shows the kind, the unit and the key that found no class. Where a case gives no U71UENR,
// the unit follows the position of the line, so H|0002|09 means the second line. The key is grade
// and parallel, at a vocational school short name and mark, and at a Waldorf school grade and
// area: 06 with area 1 gives 061.
TEST_F(ReconciliationTest, TeachingToClassesByKind)
{
    // A line key may be shorter than the class key: 06AB is served by 06AB with mark 01, and a
    // vocational ABC by ABC with mark 1. The reverse fails, as ABD with mark 1 finds no match in
    // the undivided ABD. A line of a whole grade may be served through K81JGT, as 07 is by 08B01,
    // but not at the adult college, where 03 stays listed.
    const TeachingCase cases[] = {
        {"whole grade matched by a cross-grade part class", kGeneral, {"K81JG=08;K81P=B;K81TK=01;K81JGT=07"},
         {"U71JG=07;U71P=", "U71JG=09;U71P="}, "H|0002|09"},
        {"four characters against four or six", kGeneral, {"K81JG=05;K81P=AB", "K81JG=06;K81P=AB;K81TK=01"},
         {"U71JG=05;U71P=AB", "U71JG=05;U71P=AC", "U71JG=06;U71P=AB"}, "H|0002|05AC"},
        {"team lines never, pupil lines like main lines", kGeneral, {"K81JG=05;K81P=A"},
         {"U71JG=05;U71P=A", "U71UENR=0001;U71ZM=T;U71JG=09;U71P=A", "U71UENR=0001;U71ZM=F;U71JG=09;U71P=A"},
         "F|0001|09A"},
        {"keys of other lengths always listed", kGeneral, {"K81JG=05;K81P=A"},
         {"U71JG=;U71P=A", "U71JG=;U71P="}, "H|0001|A / H|0002|"},
        {"grades 98 and FF left out", kGeneral, {"K81JG=05;K81P=A"}, {"U71JG=98;U71P=A", "U71JG=FF;U71P=B"}, ""},
        {"entry-phase part class", kGeneral, {"K81JG=1E;K81P=A;K81TK=01;K81JGT=E1", "K81JG=1E;K81P=A;K81TK=02"},
         {"U71JG=E1;U71P=", "U71JG=E2;U71P="}, "H|0002|E2"},
        {"adult college has no part-class keys", kAdult, {"K81JG=01;K81P=X;K81TK=01;K81JGT=03"},
         {"U71JG=01;U71P=X", "U71JG=03;U71P="}, "H|0002|03"},
        {"vocational marks", kVocational, {"K81XYKL=ABC;K81TK=1", "K81XYKL=ABD", "K81XYKL=BFA1"},
         {"U71XYKL=ABC", "U71XYKL=ABC;U71TK=1", "U71XYKL=ABD;U71TK=1", "U71XYKL=ANDERE", "U71XYKL=ABD",
          "U71XYKL=BFA1", "U71XYKL=BFB1"},
         "H|0003|ABD1 / H|0007|BFB1"},
        {"Waldorf areas of education", kWaldorf, {"K81JG=05;K81BB=1;K81P=A"},
         {"U71JG=05;U71TK=1", "U71JG=06;U71TK=1"}, "H|0002|061"},
    };
    for (const TeachingCase& c : cases) {
        SCOPED_TRACE(c.name);
        t.survey(QStringLiteral("DELETE FROM Satz81 WHERE zSNR <> ?"), {kOtherSchool});
        t.survey(QStringLiteral("DELETE FROM Satz71 WHERE zSNR <> ?"), {kOtherSchool});
        use(c.school);
        AddClasses(t, school(), c.classes);
        AddLines(t, school(), c.lines);
        // The save callback may be left out; the comparison then reads the tables as they are.
        const ReconciliationList list = ReconcileTeachingToClasses(t.app);
        ASSERT_FALSE(list.failure.has_value()) << list.failure->description.toStdString();
        EXPECT_EQ(Joined(list.rows).toStdString(), c.expected);
        EXPECT_EQ(list.clean, list.rows.isEmpty());
        // Only the column's visibility changes for Waldorf schools; the rows still carry the kind,
        // as in H|0002|061.
        EXPECT_EQ(list.firstColumnHidden, t.app.school.IsWaldorfSchool);
    }
}

// A failed read must not pass for one of the ordinary outcomes: it gives neither the message about
// missing data nor a clean list, although no rows were found.
TEST_F(ReconciliationTest, ReadFailureIsReported)
{
    use(kGeneral);
    AddClasses(t, school(), {"K81JG=05;K81P=A"});
    // The class is added first, so the lists do not stop at missing class data; what fails is the
    // access to the teaching lines.
    ASSERT_TRUE(t.app.db.SurveyDb->dropTable(QStringLiteral("Satz71")).ok());
    // Both lists are built before the first is checked, and the temporaries live until the loop
    // ends.
    for (const ReconciliationList& list : {ReconcileClassesToTeaching(t.app, {}), ReconcileTeachingToClasses(t.app)}) {
        ASSERT_TRUE(list.failure.has_value());
        EXPECT_NE(list.failure->number, 0);
        EXPECT_FALSE(list.failure->description.isEmpty());
        EXPECT_TRUE(list.message.isEmpty());
        EXPECT_FALSE(list.clean);
    }
}

}  // namespace

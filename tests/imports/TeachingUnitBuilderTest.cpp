/*
 * Checks how staged timetable rows become lesson rows of Satz71, first one line at a time in
 * memory and then as whole import runs against an installed school database. The line tests feed a
 * staged row, a file variant, a school and a UnitRunState to the builders and compare the
 * resulting columns. The state carries the unit number, the line count and the unit's hours from a
 * main line to its follow lines, so the order of calls within a test matters. The run tests fill a
 * staging table, queue the answers to the coming questions, start a build and then read back
 * tables, messages and grid. Answers have to be queued before the run that asks for them.
 */
#include "imports/TeachingUnitBuilder.h"

#include "ImportTestValues.h"

#include "core/App.h"
#include "core/forms/FormWindows.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "support/DatabaseFaults.h"
#include "support/FakeForms.h"
#include "support/InstalledSchool.h"

#include <QDateTime>

#include <gtest/gtest.h>

using imports::BuiltLine;
using imports::ClassKey;
using imports::LineKind;
using imports::StagedRow;
using imports::StagingTable;
using imports::UnitRunState;
using imports::UnitSchool;
using platform::ui::Answer;
using testing_support::FakeTeachingGrid;
using testing_support::FakeWindow;
using testing_support::InstalledSchool;
using imports_testing::L;

namespace {

ClassKey key(const char* cls, const char* part)
{
    return ClassKey{QString::fromUtf8(cls), QString::fromUtf8(part)};
}

using Cells = QList<std::pair<const char*, const char*>>;  // column, value (null: Null)

// A null value stages the column as Null, while a column that is not listed is missing from the
// row altogether. The tests use both, so an empty list gives a row without columns.
StagedRow rowOf(const Cells& cells)
{
    StagedRow row;
    for (const auto& [column, value] : cells)
        row.insert(QString::fromUtf8(column), value ? QVariant(QString::fromUtf8(value)) : QVariant());
    return row;
}

// The written columns as "column=value", Null as "<Null>", in column order.
QStringList written(const imports::UnitRow& row)
{
    // The order is that of the row's own iteration. The expected lists depend on it: capitals sort
    // before small letters, so the U71 columns come first, then geprüft, then zSNR.
    QStringList out;
    for (auto it = row.begin(); it != row.end(); ++it) {
        const QVariant& v = it.value();
        QString text = v.isNull() ? QStringLiteral("<Null>")
                       : v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate)
                                                          : v.toString();
        out << it.key() + u'=' + text;
    }
    return out;
}

QString cell(const imports::UnitRow& row, const char* column)
{
    const auto it = row.find(QString::fromUtf8(column));
    if (it == row.end())
        return QStringLiteral("<none>");
    return it->isNull() ? QStringLiteral("<Null>") : it->toString();
}

// Form codes are two characters wide, so one-letter forms are passed with a trailing space, as in
// "R " or "H ". The last argument matters only to the vocational minute model, which passes 45.
UnitSchool school(const char* form, bool waldorf = false, bool adult = false, int units = 1)
{
    return UnitSchool{QStringLiteral("100001"), QString::fromUtf8(form), waldorf, adult, units};
}

// --- pure parts ------------------------------------------------------------------

TEST(TeachingUnitValues, ClassCodes)
{
    // A lone leading digit gets a zero ("5a" gives "05a"), blanks vanish even inside the code ("1
    // 0b" gives "10b"), and "A" and "EP" get "00" in front while "E1", "EF", "JU" and "Q2" stay.
    // "3Ea" keeps its single digit. The cut to three characters applies only with the adult flag:
    // "01A1" becomes "01A", otherwise it stays whole.
    const struct {
        const char* staged;
        bool adult;
        const char* expected;
    } cases[] = {
        {"5", false, "05"},      {"A", false, "00A"},     {"EP", false, "00EP"},   {"E1", false, "E1"},
        {"JU", false, "JU"},     {"Q2", false, "Q2"},     {"10b", false, "10b"},   {"5a", false, "05a"},
        {"5ab", false, "05ab"},  {" 5 a ", false, "05a"}, {"1 0b", false, "10b"},  {"3Ea", false, "3Ea"},
        {"01A1", true, "01A"},   {"01A1", false, "01A1"}, {"EF", false, "EF"},     {"", false, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(imports::NormaliseImportedClassCode(QString::fromUtf8(c.staged), c.adult),
                  QString::fromUtf8(c.expected))
            << c.staged;
    // The number is padded to four digits but never cut, so unit 12345 keeps all five.
    EXPECT_EQ(imports::UnitNumberText(7), QStringLiteral("0007"));
    EXPECT_EQ(imports::UnitNumberText(12345), QStringLiteral("12345"));
}

TEST(TeachingUnitValues, LineKinds)
{
    // Class, subject and teacher together make a main line. With only some of them, a class or a
    // subject is enough for a line of pupils, even beside a teacher. With neither it is a
    // team-teaching line, whether or not a teacher is named. Text made of blanks counts as
    // missing.
    const struct {
        const char* klasse;
        const char* fach;
        const char* lehrer;
        LineKind kind;
    } cases[] = {
        {"5a", "D", "MUE", LineKind::Main},
        {"6b", nullptr, nullptr, LineKind::PupilFollow},
        {"6b", "F", nullptr, LineKind::PupilFollow},
        {nullptr, "D", "MUE", LineKind::PupilFollow},
        {nullptr, nullptr, "MUE", LineKind::TeamTeachingFollow},
        {"  ", " ", "MUE", LineKind::TeamTeachingFollow},
        {nullptr, nullptr, nullptr, LineKind::TeamTeachingFollow},
    };
    auto v = [](const char* s) { return s ? QVariant(QString::fromUtf8(s)) : QVariant(); };
    for (const auto& c : cases)
        EXPECT_EQ(imports::LineKindOf(v(c.klasse), v(c.fach), v(c.lehrer)), c.kind)
            << (c.klasse ? c.klasse : "Null") << "/" << (c.fach ? c.fach : "Null");
}

TEST(TeachingUnitLines, MainLineColumnsPerVariant)
{
    // Both rows describe much the same lesson under each variant's own column names: Kursart,
    // WoStd, SchGes and SchWeibl in one, Gruppe, Wstd, Schueler and Dummy in the other. The
    // padding and small letters show what gets trimmed and upper-cased.
    const StagedRow uvd = rowOf({{"Klasse", "5a"}, {"Fach", "d"}, {"Lehrer", "mue"}, {"Kursart", " GK "},
                                 {"WoStd", "3"}, {"SchGes", " 27 "}, {"SchWeibl", "14"}, {"Fremde", "1"},
                                 {"Bildungsgang", " ab "}, {"USprache", " EN "}});
    const StagedRow extern_ = rowOf({{"Klasse", "5a"}, {"Fach", " d "}, {"Lehrer", " mue "}, {"Gruppe", " GK "},
                                     {"Wstd", " 3"}, {"Schueler", "27"}, {"Dummy", "14"}, {"Fremde", "0"},
                                     {"Bildungsgang", "   "}});
    UnitRunState state;
    // Class "5a" is normalised to "05a" and split into U71JG 05 and U71P A. The 14 girls are
    // staged, yet U71SW comes out as 0, because this variant does not count them in a lower grade.
    const BuiltLine u = imports::BuildGeneralLine(imports::UvdFileVariant(), uvd, school("GY"), state);
    EXPECT_FALSE(u.error);
    EXPECT_EQ(written(u.row),
              (L({"U71AG=GK", "U71BG=AB", "U71BU=EN", "U71FACH=D", "U71FREMD=true", "U71JG=05", "U71LEHK=MUE",
                           "U71P=A", "U71S=27", "U71SW=0", "U71UEFZ=1", "U71UENR=0001", "U71WST=3", "U71ZM=H",
                           "U71ZSTD=3", "geprüft=1953-03-31", "zSNR=100001"})));
    // The same state is used again, so this main line becomes unit 0002. Here the girls are kept
    // at 14 even in grade 5, and the blank Bildungsgang leaves U71BG out instead of writing an
    // empty text.
    const BuiltLine e = imports::BuildGeneralLine(imports::ExternDatVariant(), extern_, school("GY"), state);
    EXPECT_EQ(written(e.row),
              (L({"U71AG=GK", "U71FACH=D", "U71FREMD=false", "U71JG=05", "U71LEHK=MUE", "U71P=A", "U71S=27",
                           "U71SW=14", "U71UEFZ=1", "U71UENR=0002", "U71WST=3", "U71ZM=H", "U71ZSTD=3",
                           "geprüft=1953-03-31", "zSNR=100001"})));

    // An upper grade counts its girls; "HU" and "BT" count no pupils.
    UnitRunState s2;
    // "EF" has no parallel class, so U71P is left out, and without staged hours U71WST is left out
    // as well.
    const BuiltLine ef = imports::BuildGeneralLine(
        imports::UvdFileVariant(),
        rowOf({{"Klasse", "EF"}, {"Fach", "D"}, {"Lehrer", "MUE"}, {"SchGes", "27"}, {"SchWeibl", "14"}}),
        school("GY"), s2);
    EXPECT_EQ(cell(ef.row, "U71JG"), QStringLiteral("EF"));
    EXPECT_EQ(cell(ef.row, "U71P"), QStringLiteral("<none>"));
    EXPECT_EQ(cell(ef.row, "U71SW"), QStringLiteral("14"));
    EXPECT_EQ(cell(ef.row, "U71WST"), QStringLiteral("<none>"));
    for (const auto* variant : {&imports::UvdFileVariant(), &imports::ExternDatVariant()}) {
        // The row holds the pupil columns of both variants, so one row serves both passes. The
        // subject is staged in small letters and must still be recognised, turning 27 pupils and
        // 14 girls into 0.
        const BuiltLine hu = imports::BuildGeneralLine(
            *variant,
            rowOf({{"Klasse", "Q1"}, {"Fach", "hu"}, {"Lehrer", "MUE"}, {"SchGes", "27"}, {"Schueler", "27"},
                   {"SchWeibl", "14"}, {"Dummy", "14"}}),
            school("GY"), s2);
        EXPECT_EQ(cell(hu.row, "U71S"), QStringLiteral("0"));
        EXPECT_EQ(cell(hu.row, "U71SW"), QStringLiteral("0"));
    }

    // Adult-education college: the class code is cut to three characters.
    UnitRunState s3;
    // "01A1" is first cut to "01A" and then split into grade 01 and class A. U71BU is written as
    // Null for this school instead of being left out.
    const BuiltLine wb = imports::BuildGeneralLine(
        imports::UvdFileVariant(), rowOf({{"Klasse", "01A1"}, {"Fach", "D"}, {"Lehrer", "MUE"}}),
        school("WB", false, true), s3);
    EXPECT_EQ(cell(wb.row, "U71JG"), QStringLiteral("01"));
    EXPECT_EQ(cell(wb.row, "U71P"), QStringLiteral("A"));
    EXPECT_EQ(cell(wb.row, "U71BU"), QStringLiteral("<Null>"));
}

TEST(TeachingUnitLines, FollowLinesOfAUnit)
{
    // One state runs through all the lines below. The main line sets unit 0001 and 3 hours, and
    // each later call reads these and raises the line count, so swapping calls changes the
    // expected U71KOPN.
    UnitRunState state;
    state.unitCounter = 0;
    const auto& v = imports::UvdFileVariant();
    const auto s = school("R ");
    (void)imports::BuildGeneralLine(v, rowOf({{"Klasse", "5a"}, {"Fach", "D"}, {"Lehrer", "MUE"}, {"WoStd", "3"}}), s,
                                    state);
    // The main line counts as the first of the unit, so the first follow line has U71KOPN 2. It
    // has no hours of its own and takes the unit's 3 as U71ZSTD.
    const BuiltLine pupils = imports::BuildGeneralLine(
        v, rowOf({{"Klasse", "6b"}, {"SchGes", "4"}, {"Kursart", " E "}, {"SchWeibl", "2"}}), s, state);
    EXPECT_EQ(written(pupils.row),
              (L({"U71AG=E", "U71FREMD=false", "U71JG=06", "U71KOPN=2", "U71S=4", "U71SW=0", "U71UEFZ=3",
                           "U71UENR=0001", "U71ZM=F", "U71ZSTD=3", "geprüft=1953-03-31", "zSNR=100001"})));
    // This line's own 2 hours take precedence over the unit's 3, both in U71WST and in U71ZSTD.
    // The unit's hours stay untouched, as the blank line after it shows by getting 3 again.
    const BuiltLine team = imports::BuildGeneralLine(v, rowOf({{"Lehrer", "abc"}, {"WoStd", "2"}}), s, state);
    EXPECT_EQ(written(team.row),
              (L({"U71AG=", "U71KOPN=3", "U71LEHK=ABC", "U71UEFZ=6", "U71UENR=0001", "U71WST=2", "U71ZM=T",
                           "U71ZSTD=2", "geprüft=1953-03-31", "zSNR=100001"})));
    // A blank row is a team-teaching line without teacher, with the unit's
    // hours; in Extern.dat a team line never has hours of its own.
    const BuiltLine blank = imports::BuildGeneralLine(v, rowOf({}), s, state);
    EXPECT_EQ(cell(blank.row, "U71KOPN"), QStringLiteral("4"));
    EXPECT_EQ(cell(blank.row, "U71WST"), QStringLiteral("3"));
    EXPECT_EQ(cell(blank.row, "U71LEHK"), QStringLiteral("<none>"));
    // The staged 2 hours are ignored: U71WST is left out and U71ZSTD falls back to the unit's 3.
    const BuiltLine externTeam =
        imports::BuildGeneralLine(imports::ExternDatVariant(), rowOf({{"Lehrer", "abc"}, {"Wstd", "2"}}), s, state);
    EXPECT_EQ(cell(externTeam.row, "U71WST"), QStringLiteral("<none>"));
    EXPECT_EQ(cell(externTeam.row, "U71ZSTD"), QStringLiteral("3"));

    // Follow lines before any main line carry the counter as it stands.
    UnitRunState after;
    // With no main line before it, the follow line does not raise the unit number: 12 stays 12 and
    // is written as "0012". Its line count starts at 1, not 2, because no main line has been
    // counted.
    after.unitCounter = 12;
    const BuiltLine early = imports::BuildGeneralLine(v, rowOf({{"Klasse", "6b"}}), s, after);
    EXPECT_EQ(cell(early.row, "U71UENR"), QStringLiteral("0012"));
    EXPECT_EQ(cell(early.row, "U71KOPN"), QStringLiteral("1"));
}

TEST(TeachingUnitLines, Subjects)
{
    // On main lines an "A" with digits can shrink to "A", but " a3" in Extern.dat gives "A3". On
    // lines of pupils only certain language codes survive, such as F, F2 and L6, and some school
    // forms drop even these. The UVD file takes the code there as staged, so " F" is dropped,
    // while Extern.dat accepts " L6 ".
    const struct {
        bool externDat;
        const char* form;
        bool mainLine;
        const char* fach;
        const char* expected;
    } cases[] = {
        {false, "GY", true, "A3", "A"},   {false, "GY", true, "a3", "A"},    {false, "GY", true, " d ", "D"},
        {true, "GY", true, "A12", "A"},   {true, "GY", true, " a3", "A3"},   {true, "GY", true, " Ph ", "PH"},
        {false, "GY", false, "F", "F"},   {false, "GY", false, "f2", "F2"},  {false, "GY", false, "F3", "<none>"},
        {false, "GY", false, "F4", "<none>"}, {false, "GY", false, "E", "<none>"}, {false, "GY", false, "FR", "<none>"},
        {false, "G ", false, "F", "<none>"}, {false, "R ", false, "L6", "L6"}, {false, "GY", false, " F", "<none>"},
        {true, "GY", false, " L6 ", "L6"}, {true, "SR", false, "A5", "<none>"}, {true, "H ", false, "F", "<none>"},
    };
    for (const auto& c : cases) {
        const auto& v = c.externDat ? imports::ExternDatVariant() : imports::UvdFileVariant();
        UnitRunState state;
        // Leaving out the teacher is what turns the second row into a line of pupils. The state is
        // new for each case, so no earlier unit plays a part.
        const StagedRow row = c.mainLine ? rowOf({{"Klasse", "5a"}, {"Fach", c.fach}, {"Lehrer", "MUE"}})
                                         : rowOf({{"Klasse", "6b"}, {"Fach", c.fach}});
        EXPECT_EQ(cell(imports::BuildGeneralLine(v, row, school(c.form), state).row, "U71FACH"),
                  QString::fromUtf8(c.expected))
            << c.fach << " " << c.form << " extern " << c.externDat;
    }
}

TEST(TeachingUnitLines, LanguageOfInstructionBySchoolForm)
{
    // Where the school form or the Waldorf or adult flag rules the language out, the column is
    // still written, but as Null. Elsewhere the staged "EN " is trimmed to "EN".
    const struct {
        const char* form;
        bool waldorf;
        bool adult;
        const char* expected;
    } cases[] = {
        {"GY", false, false, "EN"}, {"H ", false, false, "<Null>"}, {"V ", false, false, "<Null>"},
        {"S ", false, false, "<Null>"}, {"FW", true, false, "<Null>"}, {"WB", false, true, "<Null>"},
        {"R ", false, false, "EN"},
    };
    const StagedRow row = rowOf({{"Klasse", "5a"}, {"Fach", "D"}, {"Lehrer", "MUE"}, {"USprache", "EN "}});
    for (const auto& c : cases) {
        UnitRunState state;
        EXPECT_EQ(cell(imports::BuildGeneralLine(imports::UvdFileVariant(), row, school(c.form, c.waldorf, c.adult),
                                                 state)
                           .row,
                       "U71BU"),
                  QString::fromUtf8(c.expected))
            << c.form;
        // In Extern.dat the column is not written at all, even for forms that allow a language and
        // although the row has USprache filled.
        EXPECT_EQ(cell(imports::BuildGeneralLine(imports::ExternDatVariant(), row, school(c.form), state).row,
                       "U71BU"),
                  QStringLiteral("<none>"));
    }
}

// A main line keeps its hours as written, and so does a team-teaching line
// without hours of its own, which teaches the unit's (a teacher's half hour
// stays one); a line of pupils counts them as a whole number.
TEST(TeachingUnitLines, HoursKeepTheirDecimalsAndPupilLinesRoundHalfToEven)
{
    // Hours may have a decimal comma or a decimal point. Halves go to the even neighbour on lines
    // of pupils: 1.5 gives 2, 2.5 gives 2 and 3.5 gives 4.
    const struct {
        const char* hours;
        const char* written;
        const char* unitHours;
    } cases[] = {{"1,5", "1.5", "2"}, {"2,5", "2.5", "2"}, {"2.5", "2.5", "2"}, {"3,5", "3.5", "4"}, {" 4 ", "4", "4"}};
    for (const auto* v : {&imports::UvdFileVariant(), &imports::ExternDatVariant()}) {
        for (const auto& c : cases) {
            UnitRunState state;
            // The hours are staged under both WoStd and Wstd, so the same row suits either
            // variant.
            const BuiltLine main = imports::BuildGeneralLine(
                *v, rowOf({{"Klasse", "5a"}, {"Fach", "D"}, {"Lehrer", "MUE"}, {"WoStd", c.hours}, {"Wstd", c.hours}}),
                school("GY"), state);
            EXPECT_EQ(cell(main.row, "U71WST"), QString::fromUtf8(c.written)) << c.hours;
            const BuiltLine follow = imports::BuildGeneralLine(*v, rowOf({{"Klasse", "6a"}}), school("GY"), state);
            EXPECT_EQ(cell(follow.row, "U71ZSTD"), QString::fromUtf8(c.unitHours)) << c.hours;
            // The rounding on the pupils' line before it must not reach the stored hours. For
            // "2,5" the pupils' line shows 2 and this team line still shows 2.5.
            const BuiltLine team = imports::BuildGeneralLine(*v, rowOf({{"Lehrer", "SCH"}}), school("GY"), state);
            EXPECT_EQ(cell(team.row, "U71ZSTD"), QString::fromUtf8(c.written)) << c.hours;
        }
    }
    UnitRunState state;
    // Hours that are no number do not throw; the failure comes back in the line's error member,
    // and it is for the caller to decide whether the run goes on.
    const BuiltLine wrong = imports::BuildGeneralLine(
        imports::UvdFileVariant(), rowOf({{"Klasse", "5a"}, {"Fach", "D"}, {"Lehrer", "MUE"}, {"WoStd", "drei"}}),
        school("GY"), state);
    ASSERT_TRUE(wrong.error.has_value());
    EXPECT_EQ(wrong.error->number, 13);
}

TEST(TeachingUnitLines, VocationalClassKeysAndUnmatchedCombinations)
{
    // Only "BFS1" has a part class and a plain lookup to match against, "BFS2" has an empty part
    // class, and "bfs3" is in small letters to test case.
    const QList<ClassKey> keys = {key("BFS1", "B"), key("BFS2", ""), key("bfs3", "A")};
    // An empty part class asks for the class alone, so BFS1 is found although its only entry has
    // part B. A given part has to match exactly, which is why BFS2 with "A" fails. Case and
    // trailing blanks count too: "BFS3" and "BFS1 " are unknown.
    const struct {
        const char* cls;
        const char* key;
        bool known;
    } lookups[] = {{"BFS1", "", true},  {"BFS1", "B", true}, {"BFS1", "A", false}, {"BFS2", "A", false},
                   {"BFS2", "", true},  {"BFS3", "A", false}, {"bfs3", "A", true}, {"BFS1 ", "", false}};
    for (const auto& l : lookups)
        EXPECT_EQ(imports::KnowsClass(keys, QString::fromUtf8(l.cls), QString::fromUtf8(l.key)), l.known)
            << l.cls << "/" << l.key;

    const auto s = school("BK");
    // The builder changes both lists. A combination that is not in the class list is noted as
    // faulty and then added to the class list, so that it is reported only once. From here on the
    // order of the calls decides what is found.
    QList<ClassKey> list = {key("BFS1", "B")};
    QList<imports::FaultyCombination> faulty;
    UnitRunState state;
    const auto& uvd = imports::UvdFileVocationalVariant();
    // BFS1 with part A is unknown at this point, so it is recorded under unit 0001. The line is
    // built all the same, with class and teacher in capitals and with 0 pupils for "BT" in place
    // of the staged 9.
    const BuiltLine a = imports::BuildVocationalLine(
        uvd, rowOf({{"Klasse", "bfs1"}, {"TKM", "A"}, {"Fach", "bt"}, {"Lehrer", "mue"}, {"SchGes", "9"}}), s, state,
        list, faulty);
    EXPECT_EQ(written(a.row), (L({"U71BU=<Null>", "U71FACH=BT", "U71LEHK=MUE", "U71S=0", "U71TK=A",
                                           "U71UEFZ=1", "U71UENR=0001", "U71XYKL=BFS1", "U71ZM=H",
                                           "geprüft=1953-03-31", "zSNR=100001"})));
    (void)imports::BuildVocationalLine(uvd, rowOf({{"Klasse", "BFS1"}, {"TKM", "A"}, {"Fach", "D"}, {"Lehrer", "X"}}),
                                       s, state, list, faulty);
    // A single space is no part class: any class row of BFS1 matches.
    const BuiltLine space =
        imports::BuildVocationalLine(uvd, rowOf({{"Klasse", "BFS1"}, {"TKM", " "}, {"SchGes", "3"}}), s, state, list, faulty);
    // The single space is written as Null. Unlike the general variant, a vocational line of pupils
    // does not set geprüft.
    EXPECT_EQ(cell(space.row, "U71TK"), QStringLiteral("<Null>"));
    EXPECT_EQ(cell(space.row, "geprüft"), QStringLiteral("<none>"));
    EXPECT_EQ(cell(space.row, "U71FACH"), QStringLiteral("<none>"));
    EXPECT_EQ(cell(space.row, "U71LEHK"), QStringLiteral("<none>"));
    // A lower-case key is compared as staged in UVD, upper-cased in Extern.dat.
    (void)imports::BuildVocationalLine(uvd, rowOf({{"Klasse", "BFS1"}, {"TKM", "b"}}), s, state, list, faulty);
    (void)imports::BuildVocationalLine(imports::ExternDatVocationalVariant(), rowOf({{"Klasse", "BFS1"}, {"TKM", "b"}}),
                                       s, state, list, faulty);
    // Only the first "A" and the UVD "b" are faulty. The second "A" was already added to the list,
    // and the "b" from Extern.dat becomes "B", which was there from the start.
    ASSERT_EQ(faulty.size(), 2);
    EXPECT_EQ(faulty[0].unit, QStringLiteral("0001"));
    EXPECT_EQ(faulty[0].classCode, QStringLiteral("BFS1"));
    EXPECT_EQ(faulty[0].partClass.toString(), QStringLiteral("A"));
    EXPECT_EQ(faulty[1].partClass.toString(), QStringLiteral("b"));
    // One entry at the start plus the two added combinations, "A" and "b".
    EXPECT_EQ(list.size(), 3);
}

TEST(TeachingUnitLines, VocationalHoursInTheMinuteModel)
{
    // With 45 as the unit length the school counts in minutes, so 2 staged hours of the UVD file
    // become 2 * 45 = 90.
    const auto minutes = school("BK", false, false, 45);
    QList<ClassKey> keys = {key("BFS1", "")};
    QList<imports::FaultyCombination> faulty;
    UnitRunState state;
    const BuiltLine uvd = imports::BuildVocationalLine(
        imports::UvdFileVocationalVariant(), rowOf({{"Klasse", "BFS1"}, {"Fach", "D"}, {"Lehrer", "M"}, {"WoStd", "2"}}),
        minutes, state, keys, faulty);
    EXPECT_EQ(cell(uvd.row, "U71WST"), QStringLiteral("90"));
    // Follow lines count in the same unit as their main line.
    const BuiltLine follow = imports::BuildVocationalLine(imports::UvdFileVocationalVariant(),
                                                          rowOf({{"Klasse", "BFS1"}}), minutes, state, keys, faulty);
    EXPECT_EQ(cell(follow.row, "U71ZSTD"), QStringLiteral("90"));
    const BuiltLine team = imports::BuildVocationalLine(imports::UvdFileVocationalVariant(), rowOf({{"Lehrer", "t"}}),
                                                        minutes, state, keys, faulty);
    EXPECT_EQ(cell(team.row, "U71WST"), QStringLiteral("90"));
    // Extern.dat hours are not multiplied, so 2 stays 2. The teacher code is trimmed but keeps its
    // small letters, and the blank Gruppe gives an empty U71BG instead of leaving it out.
    const BuiltLine ext = imports::BuildVocationalLine(
        imports::ExternDatVocationalVariant(),
        rowOf({{"Klasse", " BFS1 "}, {"Fach", " d "}, {"Lehrer", " mü "}, {"Wstd", "2"}, {"Gruppe", " "}}), minutes,
        state, keys, faulty);
    EXPECT_EQ(written(ext.row), (L({"U71BG=", "U71FACH=D", "U71LEHK=mü", "U71UEFZ=1", "U71UENR=0002",
                                             "U71WST=2", "U71XYKL=BFS1", "U71ZM=H", "U71ZSTD=2", "geprüft=1953-03-31",
                                             "zSNR=100001"})));
    // A subject without class or teacher is a line of pupils. It takes the 2 hours of the
    // Extern.dat unit just before it, and with no class there is nothing to look up, so no faulty
    // combination is added.
    const BuiltLine classless = imports::BuildVocationalLine(imports::ExternDatVocationalVariant(),
                                                             rowOf({{"Fach", "x"}}), minutes, state, keys, faulty);
    EXPECT_EQ(cell(classless.row, "U71ZSTD"), QStringLiteral("2"));
    EXPECT_EQ(cell(classless.row, "U71BG"), QString());
    EXPECT_EQ(cell(classless.row, "U71XYKL"), QStringLiteral("<none>"));
    EXPECT_TRUE(faulty.isEmpty());
}

// --- runs on an installed school -------------------------------------------------

class RecordingWindows : public core::FormWindows {
public:
    // Reports every form as closed and records only modal openings, the one call the vocational
    // run is checked for.
    bool IsFormLoaded(const QString&) override { return false; }
    void ShowForm(const QString&) override {}
    void ShowFormModal(const QString& form) override { modal << form; }
    void UnloadForm(const QString&) override {}
    QStringList modal;
};

// Replaces the table's content with the given rows; an empty list leaves it empty. The rows go in
// one by one in list order, which matters because a follow line belongs to the main line before
// it.
void stage(InstalledSchool& t, const QString& table, const QList<Cells>& rows)
{
    t.admin(QStringLiteral("DELETE FROM ") + table);
    for (const Cells& cells : rows) {
        QStringList columns;
        QStringList marks;
        QVariantList values;
        for (const auto& [column, value] : cells) {
            columns << QString::fromUtf8(column);
            marks << QStringLiteral("?");
            values << (value ? QVariant(QString::fromUtf8(value)) : QVariant());
        }
        // Table and column names are put into the text, but the values are bound, so an apostrophe
        // as in "Schul'verwaltung" needs no escaping.
        t.admin(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(u','), marks.join(u',')),
                values);
    }
}

// Null is shown as "<Null>" to set it apart from empty text. If the statement fails, the test is
// marked as failed and an empty list is returned, so the result is never read without being there.
QStringList columnTexts(platform::db::Database& db, const QString& statement, const QVariantList& params = {})
{
    auto r = db.firstColumn(statement, params);
    EXPECT_TRUE(r.ok()) << statement.toStdString();
    QStringList out;
    if (r.ok())
        for (const QVariant& v : r.value())
            out << (v.isNull() ? QStringLiteral("<Null>") : v.toString());
    return out;
}

// One text per lesson line: unit number, line kind, subject and hours, with "-" for a Null subject
// or hours. "0004 F - 3" is a pupils' line of unit 4 without subject and with 3 hours.
QStringList units(InstalledSchool& t, const QString& school)
{
    return columnTexts(*t.app.db.SurveyDb,
                  QStringLiteral("SELECT U71UENR & ' ' & U71ZM & ' ' & Nz(U71FACH, '-') & ' ' & Nz(U71ZSTD, '-') FROM "
                                 "Satz71 WHERE zSNR = ? ORDER BY U71SatzID"),
                  {school});
}

QStringList importLog(InstalledSchool& t, const QString& school)
{
    return columnTexts(*t.app.db.SurveyDb,
                  QStringLiteral("SELECT I20BELEG & '|' & I20SVS & '|' & Nz(I20SVSVR, '<Null>') & '|' & I20IDAT & '|' "
                                 "& I20IUHR FROM Satz20 WHERE zSNR = ? ORDER BY I20SVS"),
                  {school});
}

// Three units: D with a line of pupils and a team-teaching line, "XX" with a line of pupils, and M
// alone. "XX" stands in the middle so that its removal leaves a visible gap in the numbers. The
// apostrophe in the product name tests that the log entry is written correctly.
const QList<Cells> kGeneralLines = {
    {{"Klasse", "5a"}, {"Fach", "D"}, {"Lehrer", "MUE"}, {"WoStd", "3"}, {"SchGes", "27"},
     {"Produktname", "Schul'verwaltung"}, {"Produktversion", "3.1"}},
    {{"Klasse", "6b"}, {"SchGes", "4"}},
    {{"Lehrer", "SCH"}, {"WoStd", "2"}},
    {{"Klasse", "5b"}, {"Fach", "XX"}, {"Lehrer", "ABC"}, {"WoStd", "1"}},
    {{"Klasse", "6a"}, {"SchGes", "2"}},
    {{"Klasse", "7a"}, {"Fach", "M"}, {"Lehrer", "ABC"}, {"WoStd", "4"}, {"Produktname", "Schul'verwaltung"},
     {"Produktversion", "3.1"}},
};

// Gives each test its own installed school with one earlier unit, findings for two schools and the
// staged general lines.
class GeneralRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fixed clock makes the log predictable: 14 September 2023, 08:05 is logged as 140923
        // and 0805.
        t.app.now = [] { return QDateTime(QDate(2023, 9, 14), QTime(8, 5)); };
        // An earlier lesson of the school and one of another school.
        t.survey(QStringLiteral("INSERT INTO Satz71 (zSNR, U71UENR, U71ZM, U71FACH) VALUES ('100001', '0003', 'H', 'E')"));
        t.survey(QStringLiteral("INSERT INTO Satz71 (zSNR, U71UENR, U71ZM, U71FACH) VALUES ('100002', '0009', 'H', 'D')"));
        // Of these three findings a run should remove only the first. The second belongs to
        // another school and the third has a different Beleg.
        t.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol, ART) VALUES ('100001', 7, '0003', 'U1', '1')"));
        t.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol, ART) VALUES ('100002', 7, '0009', 'U1', '1')"));
        t.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol, ART) VALUES ('100001', 6, 'MUE', 'L1', '1')"));
        stage(t, QStringLiteral("UVD"), kGeneralLines);
    }

    QStringList findings()
    {
        return columnTexts(*t.app.db.AdminDb,
                      QStringLiteral("SELECT zSNR & ' ' & Beleg FROM PlausiTabelle ORDER BY zSNR, Beleg"));
    }

    InstalledSchool t;
    imports::TeachingImportServices services;
};

TEST_F(GeneralRunTest, NoKeepsTheUnitsAndNumbersOnYesStartsAgain)
{
    QStringList recoded;
    // Stands in for the recoding step and notes the source name it is given, which shows that the
    // run calls it exactly once.
    services.recodeCourseOfEducation = [&recoded](core::App&, const QString& source) -> platform::Status {
        recoded << source;
        return {};
    };
    FakeWindow window(t.app.forms, QStringLiteral("frmUVD223"));
    window.grid = std::make_unique<FakeTeachingGrid>();
    // The grid starts on row 4, so that the later check for row 1 proves that the run moved it.
    window.grid->row = 4;

    t.ui.queueAnswer(Answer::No);
    const auto first = imports::BuildUVDFromUVDFile(t.app, services);
    EXPECT_TRUE(first.completed);
    // The highest number of this school is 0003, so the new units get 4, 5 and 6. The 0009 of the
    // other school does not count.
    EXPECT_EQ(first.lastLessonNumber, 6);
    EXPECT_EQ(recoded, QStringList{QStringLiteral("UVD.txt")});
    ASSERT_FALSE(t.ui.messages.isEmpty());
    EXPECT_EQ(t.ui.messages[0].text, QStringLiteral("Sollen bereits vorhandene UVD-Daten gelöscht werden?"));
    // The unit in "XX" is gone with its follow line.
    EXPECT_EQ(units(t, QStringLiteral("100001")),
              (L({"0003 H E -", "0004 H D 3", "0004 F - 3", "0004 T - 2", "0006 H M 4"})));
    EXPECT_EQ(units(t, QStringLiteral("100002")), QStringList{QStringLiteral("0009 H D -")});
    EXPECT_EQ(importLog(t, QStringLiteral("100001")), QStringList{QStringLiteral("UVD|Schul'verwaltung|3.1|140923|0805")});
    EXPECT_EQ(findings(), (L({"100001 6", "100002 7"})));
    EXPECT_EQ(window.grid->rowsSet, 1);
    EXPECT_EQ(window.grid->row, 1);
    // Four new lines are left after the removal of unit 5, plus the earlier lesson.
    EXPECT_EQ(window.grid->recordCount(), 5);
    EXPECT_EQ(t.ui.statusLine, QStringLiteral("Bereit"));

    // A second import of the same software adds no second log row.
    t.ui.queueAnswer(Answer::No);
    (void)imports::BuildUVDFromUVDFile(t.app, services);
    EXPECT_EQ(importLog(t, QStringLiteral("100001")).size(), 1);
    // Numbering goes on from 6, so the units are 7, 8 and 9, and 8 disappears again with "XX".
    EXPECT_EQ(units(t, QStringLiteral("100001")).last(), QStringLiteral("0009 H M 4"));

    t.ui.queueAnswer(Answer::Yes);
    const auto again = imports::BuildUVDFromUVDFile(t.app, services);
    // After the deletion numbering starts at 1. The last number is still 3, because "XX" used
    // number 2 before it was removed and the rest is not renumbered.
    EXPECT_EQ(again.lastLessonNumber, 3);
    EXPECT_EQ(units(t, QStringLiteral("100001")),
              (L({"0001 H D 3", "0001 F - 3", "0001 T - 2", "0003 H M 4"})));
    EXPECT_EQ(importLog(t, QStringLiteral("100001")).size(), 1);
    EXPECT_EQ(units(t, QStringLiteral("100002")), QStringList{QStringLiteral("0009 H D -")});
    // No answer may be left over, which would mean that a run had skipped its question.
    EXPECT_EQ(t.ui.pendingAnswers(), 0);
}

TEST_F(GeneralRunTest, AnEndingErrorLeavesTheUnitsAndTheLogAsTheyWere)
{
    t.survey(QStringLiteral("INSERT INTO Satz20 (zSNR, I20BELEG, I20SVS) VALUES ('100001', 'UVD', 'Alt')"));
    const QStringList unitsBefore = units(t, QStringLiteral("100001"));
    // Only the insert of a team-teaching line fails. By then the old units have been deleted and
    // the first two lines written, so the run has real changes to take back.
    testing_support::FailWritesTo(t.app.paths.SurveyDbPath, QStringLiteral("Satz71"), QStringLiteral("INSERT"),
                                  QStringLiteral("NEW.U71ZM = 'T'"));
    t.ui.queueAnswer(Answer::Yes);
    const auto outcome = imports::BuildUVDFromUVDFile(t.app, services);
    EXPECT_FALSE(outcome.completed);
    ASSERT_EQ(t.ui.messages.size(), 2);
    EXPECT_TRUE(t.ui.messages[1].text.startsWith(QStringLiteral("Fehler beim UVD-Import\r\nFehler = ")));
    EXPECT_EQ(t.ui.messages[1].title, QStringLiteral("Bitte beachten"));
    EXPECT_EQ(t.ui.messages[1].icon, platform::ui::Icon::Warning);
    // The equality covers both sides of the rollback: the deleted unit is there again and the two
    // new lines are gone.
    EXPECT_EQ(units(t, QStringLiteral("100001")), unitsBefore);
    EXPECT_EQ(importLog(t, QStringLiteral("100001")).size(), 1);
}

TEST_F(GeneralRunTest, ExternDatGoesOnAfterAnErrorAndKeepsWhatItBuilt)
{
    // No product name is staged here, which leads to the entry for unknown software in the log.
    stage(t, QStringLiteral("EXTERN_DAT"),
          {{{"Klasse", "5a"}, {"Fach", "D"}, {"Lehrer", "MUE"}, {"Wstd", "3"}},
           {{"Lehrer", "SCH"}},
           {{"Klasse", "7a"}, {"Fach", "XX"}, {"Lehrer", "ABC"}, {"Wstd", "4"}}});
    testing_support::FailWritesTo(t.app.paths.SurveyDbPath, QStringLiteral("Satz71"), QStringLiteral("INSERT"),
                                  QStringLiteral("NEW.U71ZM = 'T'"));
    t.ui.queueAnswer(Answer::Yes);
    const auto outcome = imports::BuildUVDFromExternDat(t.app, services);
    // The team line that failed is skipped and the next main line still becomes unit 2.
    EXPECT_EQ(outcome.lastLessonNumber, 2);
    ASSERT_EQ(t.ui.messages.size(), 2);  // the question, the failed line
    EXPECT_TRUE(t.ui.messages[1].text.startsWith(QStringLiteral("Fehler beim UVD-Import")));
    // No "XX" removal in this variant; the log names unknown software.
    EXPECT_EQ(units(t, QStringLiteral("100001")), (L({"0001 H D 3", "0002 H XX 4"})));
    EXPECT_EQ(importLog(t, QStringLiteral("100001")),
              QStringList{QStringLiteral("UVD|Unbekannte Software||140923|0805")});
}

TEST(TeachingUnitRuns, EmptyStagingTableMessagePerVariant)
{
    const struct {
        bool externDat;
        const char* text;
        const char* title;
    } cases[] = {{false, "Keine UVD-Daten zum Einlesen vorhanden.", "Fehler"},
                 {true, "Keine UVD-Daten in der externen Tabelle vorhanden", "Achtung"}};
    for (const auto& c : cases) {
        // A new school for each case keeps the messages and tables of the two variants apart.
        InstalledSchool t;
        t.survey(QStringLiteral("INSERT INTO Satz71 (zSNR, U71UENR, U71ZM) VALUES ('100001', '0001', 'H')"));
        stage(t, c.externDat ? QStringLiteral("EXTERN_DAT") : QStringLiteral("UVD"), {});
        const auto outcome = c.externDat ? imports::BuildUVDFromExternDat(t.app, {})
                                         : imports::BuildUVDFromUVDFile(t.app, {});
        EXPECT_FALSE(outcome.completed);
        // The single message shows that the run stops before it asks about deletion. No answer is
        // queued, and the existing unit has to survive.
        ASSERT_EQ(t.ui.messages.size(), 1);
        EXPECT_EQ(t.ui.messages[0].text, QString::fromUtf8(c.text));
        EXPECT_EQ(t.ui.messages[0].title, QString::fromUtf8(c.title));
        EXPECT_EQ(t.ui.messages[0].icon, platform::ui::Icon::Critical);
        EXPECT_EQ(t.surveyCount(QStringLiteral("Satz71"), QStringLiteral("100001")), 1);
    }
}

// Follows the faulty combinations from the build through the table FehlerhafteUVD to the question
// and the list form, and then checks when that table is emptied.
TEST(TeachingUnitRuns, VocationalCollegeListsTheLinesWithoutClassData)
{
    InstalledSchool t{QStringLiteral("100005")};
    // The class data know BFS1 only with a part class and BFS2 only without one. BFS9 is missing,
    // so the staged rows below cover an unknown part class as well as an unknown class.
    t.survey(QStringLiteral("INSERT INTO Satz81 (zSNR, K81XYKL, K81TK) VALUES ('100005', 'BFS1', 'b ')"));
    t.survey(QStringLiteral("INSERT INTO Satz81 (zSNR, K81XYKL, K81TK) VALUES ('100005', 'BFS2', Null)"));
    stage(t, QStringLiteral("UVD"),
          {{{"Klasse", "BFS1"}, {"TKM", "A"}, {"Fach", "D"}, {"Lehrer", "MUE"}, {"WoStd", "2"}, {"SchGes", "9"}},
           {{"Klasse", "BFS1"}, {"TKM", " "}, {"SchGes", "3"}},
           {{"Klasse", "BFS1"}, {"TKM", "A"}, {"Fach", "M"}, {"Lehrer", "ABC"}, {"WoStd", "1"}},
           {{"Klasse", "BFS9"}, {"SchGes", "4"}},
           {{"Klasse", "BFS2"}, {"TKM", "B"}, {"Fach", "E"}, {"Lehrer", "XYZ"}}});
    FakeWindow window(t.app.forms, QStringLiteral("frmUVD223BK"));
    window.grid = std::make_unique<FakeTeachingGrid>();
    RecordingWindows windows;
    imports::TeachingImportServices services;
    services.windows = &windows;
    // The school has no units yet, so the question about deletion is not asked and this answer
    // goes to the question about the list.
    t.ui.queueAnswer(Answer::Yes);
    const auto outcome = imports::BuildUVDFromUVDFileVocational(t.app, services);
    EXPECT_TRUE(outcome.completed);
    EXPECT_EQ(outcome.lastLessonNumber, 3);
    // BFS1 with part A is staged in units 1 and 2 but listed only for unit 1. The line with a
    // blank part class matches the existing BFS1 row and is not listed.
    EXPECT_EQ(columnTexts(*t.app.db.AdminDb,
                     QStringLiteral("SELECT U71UENR & ' ' & U71XYKL & ' ' & Nz(U71TK, '<Null>') FROM FehlerhafteUVD")),
              (L({"0001 BFS1 A", "0002 BFS9 <Null>", "0003 BFS2 B"})));
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.messages[0].title, QStringLiteral("Fehler"));
    EXPECT_EQ(t.ui.messages[0].buttons, platform::ui::Buttons::YesNo);
    EXPECT_EQ(t.ui.messages[0].text,
              QStringLiteral("Es sind UVD-Einheiten in Ihrer Tabelle,\r\ndie keinen Bezug zu den Klassendaten KLD323\r\n"
                             "haben.\r\nÄndern Sie diese Sätze oder löschen Sie sie.\r\nWollen Sie die Sätze anlisten ?"));
    EXPECT_EQ(windows.modal, QStringList{QStringLiteral("frmFehlerhafteUVD")});
    // Being listed as faulty does not keep a line out of Satz71: all five staged lines are
    // written.
    EXPECT_EQ(columnTexts(*t.app.db.SurveyDb,
                     QStringLiteral("SELECT U71UENR & ' ' & U71ZM & ' ' & Nz(U71XYKL, '-') & ' ' & Nz(U71TK, '-') & ' ' & "
                                    "Nz(U71S, '-') FROM Satz71 WHERE zSNR = '100005' ORDER BY U71SatzID")),
              (L({"0001 H BFS1 A 9", "0001 F BFS1 - 3", "0002 H BFS1 A -", "0002 F BFS9 - 4",
                           "0003 H BFS2 B -"})));
    EXPECT_EQ(window.grid->rowsSet, 1);
    EXPECT_EQ(window.grid->recordCount(), 5);
    EXPECT_EQ(window.grid->row, 1);

    // Extern.dat keeps the earlier list when the old units stay.
    stage(t, QStringLiteral("EXTERN_DAT"), {{{"Klasse", "BFS7"}, {"Fach", "D"}, {"Lehrer", "MUE"}, {"Wstd", "2"}}});
    t.ui.queueAnswer(Answer::No);  // keep the units
    t.ui.queueAnswer(Answer::No);  // no list
    (void)imports::BuildUVDFromExternDatVocational(t.app, services);
    // The three earlier entries stay and BFS7 is added, which makes four.
    EXPECT_EQ(t.adminCount(QStringLiteral("SELECT * FROM FehlerhafteUVD")), 4);
    // Answering No to the list question opens no form, so the count remains at the one opening
    // from the first run.
    EXPECT_EQ(windows.modal.size(), 1);
    // With the old units the old list goes too.
    t.ui.queueAnswer(Answer::Yes);  // delete the units
    t.ui.queueAnswer(Answer::No);   // no list
    (void)imports::BuildUVDFromExternDatVocational(t.app, services);
    EXPECT_EQ(columnTexts(*t.app.db.AdminDb,
                     QStringLiteral("SELECT U71UENR & ' ' & U71XYKL & ' ' & Nz(U71TK, '<Null>') FROM FehlerhafteUVD")),
              L({"0001 BFS7 <Null>"}));
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz71"), QStringLiteral("100005")), 1);
    EXPECT_EQ(t.ui.pendingAnswers(), 0);
}

// A vocational import needs class data to check against. Without rows in Satz81 it ends with a
// message before writing a lesson.
TEST(TeachingUnitRuns, VocationalCollegeWithoutClassDataWritesNothing)
{
    // The two variants share the first part of the message and differ only in the closing
    // instruction.
    const struct {
        bool externDat;
        const char* lastLines;
    } cases[] = {{false, "Anschließend starten Sie den Import aus\r\n UVD.TXT erneut."},
                 {true, "Anschließend starten Sie den Import\r\nerneut."}};
    for (const auto& c : cases) {
        InstalledSchool t{QStringLiteral("100005")};
        stage(t, c.externDat ? QStringLiteral("EXTERN_DAT") : QStringLiteral("UVD"),
              {{{"Klasse", "BFS1"}, {"Fach", "D"}, {"Lehrer", "MUE"}}});
        (void)(c.externDat ? imports::BuildUVDFromExternDatVocational(t.app, {})
                           : imports::BuildUVDFromUVDFileVocational(t.app, {}));
        // Again a single message and no queued answer: the run ends before it asks a question.
        ASSERT_EQ(t.ui.messages.size(), 1);
        EXPECT_EQ(t.ui.messages[0].text,
                  QStringLiteral("Keine Klassendaten vorhanden.\r\nBitte importieren Sie zuerst Ihre Klassendaten\r\n"
                                 "oder geben Sie sie manuell ein.\r\n") +
                      QString::fromUtf8(c.lastLines));
        EXPECT_EQ(t.ui.messages[0].title, QStringLiteral("Bitte beachten"));
        EXPECT_EQ(t.surveyCount(QStringLiteral("Satz71"), QStringLiteral("100005")), 0);
    }
}

}  // namespace

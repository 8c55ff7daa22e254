/*
 * Checks the rules behind the teaching window against a real installation: which lines it shows,
 * how it opens, what a new row gets, which cells may be edited and what closing writes back. The
 * four variants differ in nearly every rule, so most tests run a table of cases or repeat a call
 * with another variant. Lines are written to Satz71, the rule is called, and the result is read
 * back from the same tables. The application object is shared state here: it holds the current
 * school, the open forms and the teacher flag, so the order of the steps inside a test matters.
 */
#include "TeachingFixture.h"
#include "support/DatabaseFaults.h"
#include "core/forms/TeachingLines.h"
#include "plausi/PlausiState.h"
#include "surveys/uvd/TeachingUnits.h"
#include "surveys/uvd/TeachingVariants.h"
#include "surveys/uvd/TeachingWindowRules.h"

#include <gtest/gtest.h>

using namespace surveys::uvd;
using testing_support::InstalledSchool;
using uvd_testing::AddLine;
using uvd_testing::FakeTeacherWindow;
using uvd_testing::SetSchoolKind;
using uvd_testing::kOther;
using uvd_testing::kSchool;

namespace {

class TeachingRulesTest : public ::testing::Test {
protected:
    // Each test starts in kSchool with form "G "; a test that needs another form sets it itself.
    // Many calls pass a variant that does not fit this form, which shows that the argument decides
    // there and not the school.
    TeachingRulesTest() { SetSchoolKind(t.app, kSchool, QStringLiteral("G ")); }

    // The unit numbers and kinds of the rows the record source shows.
    QStringList shownLines(const platform::db::BoundStatement& source)
    {
        // Runs the statement with its bound values, just as the record source delivers them. A
        // failure is recorded by an expectation and not an assertion, since GoogleTest's ASSERT
        // macros cannot be used in a function that returns a value.
        auto rs = t.app.db.SurveyDb->openRecordset(source.statement, source.params);
        EXPECT_TRUE(rs.ok()) << source.statement.toStdString();
        QStringList lines;
        if (!rs.ok())
            return lines;
        for (; !rs.value()->eof(); (void)rs.value()->moveNext())
            lines << rs.value()->value(QStringLiteral("U71UENR")).toString() + u' '
                         + rs.value()->value(QStringLiteral("U71ZM")).toString() + u' '
                         + rs.value()->value(QStringLiteral("U71LEHK")).toString();
        // Only the set of lines counts here; the sort order of the statement is covered by the
        // comparison of its text.
        lines.sort();
        return lines;
    }

    InstalledSchool t;
};

// The texts are compared in full because the grid depends on the fields chosen, their sequence and
// the sort order. Without a teacher code there is one mark, for the school number. The second sort
// field, U71UEFZ, brings the main line of a unit to the top; Waldorf sorts without it.
TEST_F(TeachingRulesTest, RecordSourceHoldsEachVariantsFieldsCriterionAndOrder)
{
    struct Case {
        TeachingVariant variant;
        const char* expected;
    };
    const Case cases[] = {
        {TeachingVariant::General,
         "Select zSNR, U71ZM, U71UENR, U71KOPN, U71FREMD, U71JG, U71P, U71BG, U71AG, U71WST, U71FACH, U71LEHK, U71S, "
         "U71SW, U71BU, HFehler, MFehler, Hinweis, geprüft, U71UEFZ, U71SatzID, U71FZLEHK From Satz71 WHERE zSNR = "
         "? order by U71UENR, U71UEFZ, U71JG"},
        {TeachingVariant::Vocational,
         "Select zSNR, U71ZM, U71UENR, U71KOPN, U71XYKL, U71TK, U71AG, U71WST, U71FACH, U71LEHK, U71S, U71BU, HFehler, "
         "MFehler, Hinweis, geprüft, U71UEFZ, U71SatzID, U71FZLEHK From Satz71 WHERE zSNR = ? order by "
         "U71UENR, U71UEFZ, U71XYKL"},
        {TeachingVariant::AdultEducation,
         "Select zSNR, U71ZM, U71UENR, U71KOPN, U71FREMD, U71JG, U71P, U71AG, U71WST, U71FACH, U71LEHK, U71S, HFehler, "
         "MFehler, Hinweis, geprüft, U71UEFZ, U71SatzID, U71FZLEHK From Satz71 WHERE zSNR = ? order by "
         "U71UENR, U71UEFZ, U71JG, U71P"},
        {TeachingVariant::Waldorf,
         "Select zSNR, U71ZM, U71UENR, U71JG, U71TK, U71AG, U71FACH, U71S, U71SW, HFehler, MFehler, Hinweis, geprüft, "
         "U71UEFZ, U71SatzID From Satz71 WHERE zSNR = ? order by U71UENR, U71JG, U71TK"},
    };
    for (const Case& c : cases) {
        const platform::db::BoundStatement source = BuildTeachingRecordSource(t.app, c.variant, std::nullopt);
        // The texts contain "geprüft", so they are read as UTF-8; reading them as Latin-1 would
        // garble the ü and the comparison would fail.
        EXPECT_EQ(source.statement, QString::fromUtf8(c.expected));
        EXPECT_EQ(source.params, QVariantList{kSchool});  // the school number bound, not in the text
        // Every variant's statement opens on the installation's schema.
        EXPECT_TRUE(t.app.db.SurveyDb->openRecordset(source.statement, source.params).ok())
            << source.statement.toStdString();
    }
}

// Teacher mode works in whole units: one line with the code brings in the other lines of its unit
// too. Waldorf ignores the code and does not select U71LEHK, so only its row count is compared:
// the seven lines of this school, without the one of kOther.
TEST_F(TeachingRulesTest, TeacherModeShowsTheTeachersLinesAndEveryLineOfTheirUnits)
{
    // Unit 0001 has a line of AB and one of XY. Asking for AB must return both, since the unit is
    // chosen first and then all its lines.
    AddLine(t, kSchool, QStringLiteral("0001"), QStringLiteral("H"), {{QStringLiteral("U71LEHK"), QStringLiteral("AB")}});
    AddLine(t, kSchool, QStringLiteral("0001"), QStringLiteral("T"), {{QStringLiteral("U71LEHK"), QStringLiteral("XY")}});
    // ABC begins with AB, so a comparison by prefix would wrongly bring unit 0002 into the list of
    // AB.
    AddLine(t, kSchool, QStringLiteral("0002"), QStringLiteral("H"), {{QStringLiteral("U71LEHK"), QStringLiteral("ABC")}});
    AddLine(t, kSchool, QStringLiteral("0003"), QStringLiteral("H"), {{QStringLiteral("U71LEHK"), QStringLiteral("QQ")}});
    AddLine(t, kSchool, QStringLiteral("0003"), QStringLiteral("F"), {{QStringLiteral("U71LEHK"), QStringLiteral("")}});
    AddLine(t, kSchool, QStringLiteral("0004"), QStringLiteral("H"), {{QStringLiteral("U71LEHK"), QStringLiteral("AB")}});
    // ND stands only in U71FZLEHK, so this unit is found through the second teacher alone, while
    // U71LEHK still shows ZZ.
    AddLine(t, kSchool, QStringLiteral("0005"), QStringLiteral("H"),
            {{QStringLiteral("U71LEHK"), QStringLiteral("ZZ")}, {QStringLiteral("U71FZLEHK"), QStringLiteral("ND")}});
    // Same unit number and teacher as above but another school. A search that forgot the school
    // would return one line more.
    AddLine(t, kOther, QStringLiteral("0001"), QStringLiteral("H"), {{QStringLiteral("U71LEHK"), QStringLiteral("AB")}});

    // "AB" beside "ABC": equal length only; two units with every line of them.
    EXPECT_EQ(shownLines(BuildTeachingRecordSource(t.app, TeachingVariant::General, QStringLiteral("AB"))),
              (QStringList{QStringLiteral("0001 H AB"), QStringLiteral("0001 T XY"), QStringLiteral("0004 H AB")}));
    EXPECT_EQ(shownLines(BuildTeachingRecordSource(t.app, TeachingVariant::General, QStringLiteral("ABC"))),
              QStringList{QStringLiteral("0002 H ABC")});
    // A teacher with no line of their own, named only as second teacher.
    EXPECT_EQ(shownLines(BuildTeachingRecordSource(t.app, TeachingVariant::Vocational, QStringLiteral("ND"))),
              QStringList{QStringLiteral("0005 H ZZ")});
    // A code with an apostrophe is a value, not part of the statement; the
    // school number, the code and the unit numbers stand in no statement.
    EXPECT_TRUE(shownLines(BuildTeachingRecordSource(t.app, TeachingVariant::General, QStringLiteral("A'B"))).isEmpty());
    // Kept as text and values, so that the statement can be searched for anything that should have
    // been bound.
    const platform::db::BoundStatement mode =
        BuildTeachingRecordSource(t.app, TeachingVariant::General, QStringLiteral("AB"));
    for (const char* value : {"100001", "'AB'", "0001", "0004"})
        EXPECT_FALSE(mode.statement.contains(QLatin1String(value))) << mode.statement.toStdString();
    // Holds for any number of units found, as each one may add a mark and a value of its own; a
    // mismatch would make the statement fail on opening.
    EXPECT_EQ(mode.statement.count(u'?'), mode.params.size());
    // FW has no teacher mode.
    EXPECT_EQ(shownLines(BuildTeachingRecordSource(t.app, TeachingVariant::Waldorf, QStringLiteral("AB"))).size(), 7);
}

// The same opening call is made without and then with a teacher window. Nothing is passed to say
// which; the rule finds out from the application's open forms.
TEST_F(TeachingRulesTest, OpeningInTeacherModeDisablesPrintAndFiltersAndNamesTheTeacher)
{
    // The only line of the school, so the last lesson number on opening has to be 7, read from the
    // text "0007".
    AddLine(t, kSchool, QStringLiteral("0007"), QStringLiteral("H"), {{QStringLiteral("U71LEHK"), QStringLiteral("AB")}});
    {
        // No teacher window is open yet, so this is the plain opening. It must run before the fake
        // window is created, and it leaves its record source in the application for others to use.
        const TeachingOpening plain = OpenTeachingWindow(t.app, TeachingVariant::General);
        EXPECT_FALSE(plain.teacherCode.has_value());
        EXPECT_TRUE(plain.printEnabled && plain.filterKeysEnabled && plain.wholeFormButtonAllowed);
        EXPECT_EQ(plain.caption, QStringLiteral("UVD223 - Angaben zu Unterrichteinheiten A/S"));
        EXPECT_EQ(plain.lastLessonNumber, 7);
        EXPECT_FALSE(t.app.UVD223FilteredByTeacher);
        EXPECT_EQ(t.app.UvdGridSql, plain.recordSource);
    }
    // From here on the window counts as open. It has to be a named object, since a temporary would
    // sign itself off at the end of this line and the next opening would be a plain one.
    FakeTeacherWindow teachers(t.app, QStringLiteral("AB"));
    // Set on purpose, so that the check below proves that opening clears a rejection left over
    // from earlier input.
    t.app.forms.GridInputRejected = true;
    const TeachingOpening mode = OpenTeachingWindow(t.app, TeachingVariant::AdultEducation);
    EXPECT_EQ(mode.teacherCode, QStringLiteral("AB"));
    EXPECT_FALSE(mode.printEnabled || mode.filterKeysEnabled || mode.wholeFormButtonAllowed);
    EXPECT_EQ(mode.caption, QStringLiteral("Unterrichtsverteilung UVD223 - AB"));
    EXPECT_TRUE(t.app.UVD223FilteredByTeacher);
    EXPECT_FALSE(t.app.forms.GridInputRejected);

    // FW: only "drucken" goes, the window shows every line.
    const TeachingOpening waldorf = OpenTeachingWindow(t.app, TeachingVariant::Waldorf);
    // The teacher window is still open, but Waldorf takes no code from it; locked printing is the
    // only trace it leaves.
    EXPECT_FALSE(waldorf.teacherCode.has_value());
    EXPECT_FALSE(waldorf.printEnabled);
    EXPECT_TRUE(waldorf.filterKeysEnabled && waldorf.wholeFormButtonAllowed);
    EXPECT_EQ(waldorf.caption, QStringLiteral("UVD223 - Angaben zu Unterrichteinheiten FW"));
}

// A new number is the highest one in the school plus one. A gap at the end is therefore filled
// again, while a gap in the middle stays open.
TEST_F(TeachingRulesTest, UnitNumbersFollowTheHighestNumberLeft)
{
    for (const char* unit : {"0001", "0002", "0003", "0004", "0005"})
        AddLine(t, kSchool, QString::fromLatin1(unit), QStringLiteral("H"));
    AddLine(t, kOther, QStringLiteral("0042"), QStringLiteral("H"));
    // Reads the highest number from the table for each call, as the deletions in between change
    // it. The counter is a local copy, so asking for a number does not use it up.
    auto next = [&](const QString& kind) {
        int last = core::MaxLessonNumber(t.app).value();
        return NewRowUnitNumber(TeachingVariant::General, kind, last);
    };
    // The highest number drops from 5 to 4, so the next main line gets 0005. Unit 0042 of the
    // other school has no influence.
    t.survey(QStringLiteral("DELETE FROM Satz71 WHERE zSNR = ? AND U71UENR = '0005'"), {kSchool});
    EXPECT_EQ(next(QStringLiteral("H")), QStringLiteral("0005"));  // freed at the end: handed out again
    // The highest number is still 4, so the missing 0003 does not matter.
    t.survey(QStringLiteral("DELETE FROM Satz71 WHERE zSNR = ? AND U71UENR = '0003'"), {kSchool});
    EXPECT_EQ(next(QStringLiteral("H")), QStringLiteral("0005"));  // inside the range: never reused
    EXPECT_EQ(next(QStringLiteral("F")), QStringLiteral("0004"));  // a follow line joins the last unit
    EXPECT_EQ(next(QStringLiteral("T")), QStringLiteral("0004"));
    // A row of no kind is stored as a main line and so opens a unit of its own.
    EXPECT_EQ(next(QString()), QStringLiteral("0005"));
    EXPECT_EQ(next(QStringLiteral("X")), QStringLiteral("0005"));
    // Here the counter is kept between two calls: the first raises it from 4 to 5, the second to
    // 6. Even kind F opens a new unit each time, since Waldorf has no follow lines.
    int last = 4;
    EXPECT_EQ(NewRowUnitNumber(TeachingVariant::Waldorf, QStringLiteral("F"), last), QStringLiteral("0005"));
    EXPECT_EQ(NewRowUnitNumber(TeachingVariant::Waldorf, QStringLiteral("F"), last), QStringLiteral("0006"));

    // With no line left in this school, numbering starts over at 0001, although the other school
    // still has its unit.
    t.survey(QStringLiteral("DELETE FROM Satz71 WHERE zSNR = ?"), {kSchool});
    EXPECT_EQ(next(QStringLiteral("H")), QStringLiteral("0001"));
}

// A new row is described as a map from column to value. A column with a null value is blanked,
// while one missing from the map is left alone, and the cases tell these two apart.
TEST_F(TeachingRulesTest, NewRowDefaultsPerVariantAndKind)
{
    // `kind` is what the grid holds and `storedKind` what is written; they differ for an empty
    // kind and for Waldorf. `nulls` names the columns that must be present and null.
    struct Case {
        TeachingVariant variant;
        const char* schoolForm;
        const char* kind;
        const char* storedKind;
        const char* code;
        const char* nulls;
        bool fremdFalse;
    };
    // The code follows the stored kind: 1 for a main line, 3 for a pupil line, 6 for a team line.
    // Sorted by U71UEFZ, a unit thus shows its lines in that order.
    const Case cases[] = {
        {TeachingVariant::General, "G ", "H", "H", "1", "", false},
        {TeachingVariant::General, "G ", "F", "F", "3", "U71P U71WST U71LEHK U71BU", false},
        {TeachingVariant::General, "G ", "T", "T", "6",
         "U71JG U71P U71AG U71BG U71FACH U71S U71SW U71BU", true},
        {TeachingVariant::General, "G ", "", "H", "1", "", false},
        {TeachingVariant::Vocational, "BK", "F", "F", "3", "U71AG U71WST U71FACH U71LEHK U71BU", false},
        {TeachingVariant::Vocational, "SB", "F", "F", "3", "U71AG U71WST U71FACH U71LEHK", false},
        {TeachingVariant::Vocational, "BK", "T", "T", "6", "U71XYKL U71TK U71AG U71FACH U71S U71BU",
         false},
        {TeachingVariant::AdultEducation, "WB", "F", "F", "3", "U71WST U71FACH U71LEHK", false},
        {TeachingVariant::AdultEducation, "WB", "T", "T", "6", "U71JG U71P U71AG U71FACH U71S", true},
        {TeachingVariant::Waldorf, "FW", "T", "H", "1", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.schoolForm);
        // The variant alone is not enough: BK and SB are both Vocational, but a pupil line blanks
        // U71BU only for BK. The form is read from the application, so it has to be set before the
        // call.
        SetSchoolKind(t.app, kSchool, QString::fromLatin1(c.schoolForm));
        const auto values = NewRowValues(t.app, c.variant, QString::fromLatin1(c.kind), QStringLiteral("0007"),
                                         std::nullopt);
        EXPECT_EQ(values.value(QStringLiteral("U71UENR")), QStringLiteral("0007"));
        EXPECT_EQ(values.value(QStringLiteral("zSNR")), kSchool);
        EXPECT_EQ(values.value(QStringLiteral("U71ZM")).toString(), QString::fromLatin1(c.storedKind));
        EXPECT_EQ(values.value(QStringLiteral("U71UEFZ")).toString(), QString::fromLatin1(c.code));
        QStringList nulls;
        // Collects the columns that are present with a null value; a column absent from the map
        // does not show up here.
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            if (it.value().isNull())
                nulls << it.key();
        nulls.sort();
        // Empty parts are skipped so that an empty text gives an empty list; otherwise it would
        // hold one empty name and never match a row without nulls.
        QStringList expected = QString::fromLatin1(c.nulls).split(u' ', Qt::SkipEmptyParts);
        expected.sort();
        EXPECT_EQ(nulls, expected);
        // Only the presence of the column is compared: it appears for the team lines of General
        // and AdultEducation.
        EXPECT_EQ(values.contains(QStringLiteral("U71FREMD")), c.fremdFalse);
        // The SW of a BK or WB team line is not touched.
        if (c.variant != TeachingVariant::General) {
            EXPECT_FALSE(values.contains(QStringLiteral("U71SW")));
        }
    }
    // The last case left the school at "FW", so the form is set back first. A teacher code then
    // wins over the null that a pupil line would otherwise get in U71LEHK.
    SetSchoolKind(t.app, kSchool, QStringLiteral("G "));
    EXPECT_EQ(NewRowValues(t.app, TeachingVariant::General, QStringLiteral("F"), QStringLiteral("0001"),
                           QStringLiteral("AB"))
                  .value(QStringLiteral("U71LEHK")),
              QStringLiteral("AB"));
    // Waldorf lines carry no teacher, so the code must not add a column that its record source
    // does not select.
    EXPECT_FALSE(NewRowValues(t.app, TeachingVariant::Waldorf, QStringLiteral("H"), QStringLiteral("0001"),
                              QStringLiteral("AB"))
                     .contains(QStringLiteral("U71LEHK")));
}

// The credit in U71ZSTD is written for the lines of one unit, depending on the kind of the new
// row. The steps build on each other: unit 0007 first has a pupil line, then a team line as well.
TEST_F(TeachingRulesTest, HoursCreditOfANewRowsUnit)
{
    // Finds a line by unit and kind, so a test may add only one line of each kind to a unit. The
    // raw value is returned, so that null and 0 can be told apart.
    auto credit = [&](const QString& unit, const QString& kind) {
        return t.surveyValue(QStringLiteral("SELECT U71ZSTD FROM Satz71 WHERE zSNR = ? AND U71UENR = ? AND U71ZM = ?"),
                             {kSchool, unit, kind});
    };
    // The pupil line has no hours of its own, so the 4 it is credited with can only come from this
    // main line.
    AddLine(t, kSchool, QStringLiteral("0007"), QStringLiteral("H"), {{QStringLiteral("U71WST"), 4}});
    AddLine(t, kSchool, QStringLiteral("0007"), QStringLiteral("F"), {});
    ASSERT_TRUE(CreditNewRowHours(t.app, TeachingVariant::General, QStringLiteral("F"), QStringLiteral("0007")).ok());
    EXPECT_EQ(credit(QStringLiteral("0007"), QStringLiteral("F")).toInt(), 4);
    EXPECT_TRUE(credit(QStringLiteral("0007"), QStringLiteral("H")).isNull());  // untouched by an F line

    // A team line counts its own 2 hours, not the 4 of the main line. Crediting it also fills the
    // main line, which the pupil line had left null.
    AddLine(t, kSchool, QStringLiteral("0007"), QStringLiteral("T"), {{QStringLiteral("U71WST"), 2}});
    ASSERT_TRUE(CreditNewRowHours(t.app, TeachingVariant::General, QStringLiteral("T"), QStringLiteral("0007")).ok());
    EXPECT_EQ(credit(QStringLiteral("0007"), QStringLiteral("T")).toInt(), 2);
    EXPECT_EQ(credit(QStringLiteral("0007"), QStringLiteral("H")).toInt(), 4);

    // A pupil line whose main line has no hours is credited with 0.
    AddLine(t, kSchool, QStringLiteral("0008"), QStringLiteral("H"), {});
    // Starts with an old credit of 9, so the 0 expected below proves that the value was
    // overwritten and not just skipped.
    AddLine(t, kSchool, QStringLiteral("0008"), QStringLiteral("F"), {{QStringLiteral("U71ZSTD"), 9}});
    ASSERT_TRUE(CreditNewRowHours(t.app, TeachingVariant::Vocational, QStringLiteral("F"), QStringLiteral("0008")).ok());
    EXPECT_EQ(credit(QStringLiteral("0008"), QStringLiteral("F")), QVariant(0.0));

    // FW: every line of the unit 0.
    AddLine(t, kSchool, QStringLiteral("0009"), QStringLiteral("H"), {{QStringLiteral("U71ZSTD"), 3}});
    ASSERT_TRUE(CreditNewRowHours(t.app, TeachingVariant::Waldorf, QStringLiteral("H"), QStringLiteral("0009")).ok());
    EXPECT_EQ(credit(QStringLiteral("0009"), QStringLiteral("H")).toInt(), 0);
}

// A cell may be edited if the kind of its line allows it, and for pupil lines the school form can
// decide as well. The function takes all it needs as arguments, so no school is set.
TEST_F(TeachingRulesTest, KindLocksPerVariant)
{
    struct Case {
        TeachingVariant variant;
        const char* form;
        const char* kind;
        const char* column;
        bool editable;
    };
    // The pairs with the same kind and column but another form show where the form counts: a pupil
    // line may edit U71AG in "GE" but not in "G ", and U71FACH in "GY" but not in "G ". An empty
    // kind is treated like a main line, and U71UENR is locked even there.
    const Case cases[] = {
        {TeachingVariant::General, "G ", "H", "U71P", true},
        {TeachingVariant::General, "G ", "F", "U71P", false},
        {TeachingVariant::General, "G ", "F", "U71JG", true},
        {TeachingVariant::General, "G ", "F", "U71AG", false},
        {TeachingVariant::General, "GE", "F", "U71AG", true},
        {TeachingVariant::General, "G ", "F", "U71FACH", false},
        {TeachingVariant::General, "GY", "F", "U71FACH", true},
        {TeachingVariant::General, "G ", "T", "U71WST", true},
        {TeachingVariant::General, "G ", "T", "U71LEHK", true},
        {TeachingVariant::General, "G ", "T", "U71S", false},
        {TeachingVariant::General, "G ", "", "U71S", true},
        {TeachingVariant::General, "G ", "H", "U71UENR", false},
        {TeachingVariant::Vocational, "BK", "F", "U71XYKL", true},
        {TeachingVariant::Vocational, "BK", "F", "U71AG", false},
        {TeachingVariant::Vocational, "BK", "T", "U71XYKL", false},
        {TeachingVariant::AdultEducation, "WB", "F", "U71AG", true},
        {TeachingVariant::AdultEducation, "WB", "F", "U71WST", false},
        {TeachingVariant::Waldorf, "FW", "T", "U71AG", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KindMayEdit(c.variant, QString::fromLatin1(c.form), QString::fromLatin1(c.kind),
                              QString::fromLatin1(c.column)),
                  c.editable)
            << c.kind << " " << c.column << " " << c.form;
}

// Closing touches the lines in the database as well as the state in the application, so both are
// prepared with values that must change. The second school has an identical line that must not.
TEST_F(TeachingRulesTest, ClosingCreditsHoursBlanksOnlyThisSchoolsAndereLinesAndFreesTheRuleTables)
{
    SetSchoolKind(t.app, kSchool, QStringLiteral("BK"));
    // JG, P and TK are filled so that blanking them can be seen; the 3 hours are what the credit
    // has to become.
    const QVariantMap andere{{QStringLiteral("U71XYKL"), QStringLiteral("ANDERE")},
                             {QStringLiteral("U71JG"), QStringLiteral("01")},
                             {QStringLiteral("U71P"), QStringLiteral("A")},
                             {QStringLiteral("U71TK"), QStringLiteral("B")},
                             {QStringLiteral("U71WST"), 3}};
    AddLine(t, kSchool, QStringLiteral("0001"), QStringLiteral("H"), andere);
    AddLine(t, kOther, QStringLiteral("0001"), QStringLiteral("H"), andere);
    // State that an open window leaves behind: the teacher flag and the attached school forms.
    // Closing has to clear it, or the next opening would start with old values.
    t.app.UVD223FilteredByTeacher = true;
    t.app.school.AttachedSchoolFormCount = 1;
    t.app.school.AttachedSchoolForms = {core::AttachedSchoolForm{QStringLiteral("R"), {}, false}};

    ASSERT_TRUE(CloseTeachingWindow(t.app, TeachingVariant::Vocational).ok());
    // Joins the three fields and the credit into one text, so one comparison covers the whole
    // line. Null fields read as empty: "|||3" means three blanks and a credit of 3, and the
    // trailing bar of "01|A|B|" a credit that is still null. It reads a single value, so each
    // school has just one line.
    auto line = [&](const QString& school) {
        return t.surveyValue(QStringLiteral("SELECT Nz(U71JG, '') & '|' & Nz(U71P, '') & '|' & Nz(U71TK, '') & '|' & "
                                            "U71ZSTD FROM Satz71 WHERE zSNR = ?"),
                             {school})
            .toString();
    };
    EXPECT_EQ(line(kSchool), QStringLiteral("|||3"));
    // Another school's lines in the same file stay as they were.
    EXPECT_EQ(line(kOther), QStringLiteral("01|A|B|"));
    EXPECT_FALSE(t.app.UVD223FilteredByTeacher);
    // Count and list describe the same forms and have to be cleared together. Both are checked
    // before the school is set again, since that call replaces the context and would hide values
    // left over.
    EXPECT_EQ(t.app.school.AttachedSchoolFormCount, 0);
    EXPECT_TRUE(t.app.school.AttachedSchoolForms.isEmpty());

    // FW leaves the hours alone.
    SetSchoolKind(t.app, kSchool, QStringLiteral("FW"));
    // The line still has 3 hours, so a credit of 1 can survive only if closing does not
    // recalculate it.
    t.survey(QStringLiteral("UPDATE Satz71 SET U71ZSTD = 1 WHERE zSNR = ?"), {kSchool});
    ASSERT_TRUE(CloseTeachingWindow(t.app, TeachingVariant::Waldorf).ok());
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT U71ZSTD FROM Satz71 WHERE zSNR = ?"), {kSchool}).toInt(), 1);
}

// Teachers' hours that cannot be brought up to date on closing are the
// closing's failure, which the window shows once.
TEST_F(TeachingRulesTest, ClosingReturnsTeacherHoursThatCannotBeWritten)
{
    // An active teacher with the code of the line below, so that closing has hours to write for
    // someone.
    t.survey(QStringLiteral("INSERT INTO Satz61 (zSNR, L61LEHK, L61PS, aktiv) VALUES (?, 'AB', 20, True)"), {kSchool});
    AddLine(t, kSchool, QStringLiteral("0001"), QStringLiteral("H"),
            {{QStringLiteral("U71LEHK"), QStringLiteral("AB")}, {QStringLiteral("U71WST"), 4}});
    // Only updates of Satz61 fail, so crediting the lines in Satz71 can still succeed. The fault
    // is set after the rows are in place.
    testing_support::FailWritesTo(t.app.paths.SurveyDbPath, QStringLiteral("Satz61"), QStringLiteral("UPDATE"));
    const platform::Status closed = CloseTeachingWindow(t.app, TeachingVariant::General);
    // Lifted before the assertion, because a failed assertion leaves the test at once and the
    // fault would stay in force.
    testing_support::LetWritesSucceed(t.app.paths.SurveyDbPath);
    ASSERT_FALSE(closed.ok());
    // The hours stay as they were; the lines are credited all the same.
    EXPECT_TRUE(t.surveyValue(QStringLiteral("SELECT L61EUVD FROM Satz61 WHERE zSNR = ?"), {kSchool}).isNull());
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT U71ZSTD FROM Satz71 WHERE zSNR = ?"), {kSchool}).toInt(), 4);
}

// The sum is made of H and T lines of this school: 4 + 2 = 6. The pupil line with 9 hours carries
// the same code but is left out, as its hours already count in the main line.
TEST_F(TeachingRulesTest, TeacherHoursSumCountsMainAndTeamLinesOfTheCode)
{
    AddLine(t, kSchool, QStringLiteral("0001"), QStringLiteral("H"),
            {{QStringLiteral("U71LEHK"), QStringLiteral("AB")}, {QStringLiteral("U71WST"), 4}});
    AddLine(t, kSchool, QStringLiteral("0001"), QStringLiteral("F"),
            {{QStringLiteral("U71LEHK"), QStringLiteral("AB")}, {QStringLiteral("U71WST"), 9}});
    AddLine(t, kSchool, QStringLiteral("0002"), QStringLiteral("T"),
            {{QStringLiteral("U71LEHK"), QStringLiteral("AB")}, {QStringLiteral("U71WST"), 2}});
    // Another school's 7 hours under the same code; they would make the sum 13 if the school were
    // not checked.
    AddLine(t, kOther, QStringLiteral("0001"), QStringLiteral("H"),
            {{QStringLiteral("U71LEHK"), QStringLiteral("AB")}, {QStringLiteral("U71WST"), 7}});
    EXPECT_EQ(TeacherHoursSum(t.app, TeachingVariant::General, QStringLiteral("AB")).value(), 6);
    EXPECT_EQ(TeacherHoursSum(t.app, TeachingVariant::Vocational, QStringLiteral("AB")).value(), 6);
    // A code without lines gives a sum of 0 and not an error, so `value()` can be used here as
    // well.
    EXPECT_EQ(TeacherHoursSum(t.app, TeachingVariant::General, QStringLiteral("NONE")).value(), 0);
    // The credit of the main and team lines was brought up to date on the way.
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT U71ZSTD FROM Satz71 WHERE zSNR = ? AND U71ZM = 'T'"), {kSchool}).toInt(),
              2);
}

// The school form picks the variant, and variant, form and form number together decide which
// columns are shown. Special needs schools ("S ") have no variant of their own and use General.
TEST_F(TeachingRulesTest, VariantTablesAndCaptions)
{
    EXPECT_EQ(TeachingVariantBySchoolForm(QStringLiteral("SB")), TeachingVariant::Vocational);
    EXPECT_EQ(TeachingVariantBySchoolForm(QStringLiteral("WB")), TeachingVariant::AdultEducation);
    EXPECT_EQ(TeachingVariantBySchoolForm(QStringLiteral("FW")), TeachingVariant::Waldorf);
    EXPECT_EQ(TeachingVariantBySchoolForm(QStringLiteral("S ")), TeachingVariant::General);
    EXPECT_EQ(TeachingGridCaption(TeachingVariant::General, true), QStringLiteral("UVD223 - Angaben in Minuten"));
    EXPECT_EQ(TeachingGridCaption(TeachingVariant::Vocational, false),
              QStringLiteral("UVD223 - Angaben in Unterrichtseinheiten zu 45 Minuten"));

    // A context of its own, passed as an argument, so the application's school has no part in
    // these checks. It is changed step by step, and each check relies on the values set before it.
    core::SchoolContext school;
    school.SchoolFormNumber = QStringLiteral("06");
    school.SchoolForm = QStringLiteral("G ");
    EXPECT_FALSE(TeachingColumnTable(school, TeachingVariant::General, false).isShown(QStringLiteral("U71BU")));
    EXPECT_EQ(TeachingColumnTable(school, TeachingVariant::General, true).column(QStringLiteral("U71WST"))->caption.at(2),
              QStringLiteral("Min."));
    // Only the number changes, the form is still "G ". U71BU goes from hidden to shown, so General
    // decides this column by the number.
    school.SchoolFormNumber = QStringLiteral("10");
    EXPECT_TRUE(TeachingColumnTable(school, TeachingVariant::General, false).isShown(QStringLiteral("U71BU")));
    // The number stays at "10" from here on. Vocational goes by the form instead: SB hides U71BU
    // and BK shows it, which matches the blanking of that column in new BK pupil lines.
    school.SchoolForm = QStringLiteral("SB");
    EXPECT_FALSE(TeachingColumnTable(school, TeachingVariant::Vocational, false).isShown(QStringLiteral("U71BU")));
    school.SchoolForm = QStringLiteral("BK");
    EXPECT_TRUE(TeachingColumnTable(school, TeachingVariant::Vocational, false).isShown(QStringLiteral("U71BU")));
    EXPECT_FALSE(TeachingColumnTable(school, TeachingVariant::Waldorf, false).isShown(QStringLiteral("U71ZM")));
}

}  // namespace

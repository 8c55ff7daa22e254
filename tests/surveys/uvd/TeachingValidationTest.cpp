/*
 * Runs ValidateTeachingCell and VocationalAreaCondition against an installed sample school, one
 * typed cell value at a time. Tests choose the school number and form with SetSchoolKind, add the
 * survey, directory or key table rows a rule reads, and pass a text through the fixture's
 * validate(), which checks how an acceptance or a refusal shows itself and returns the message for
 * an exact comparison. The entry state lives as long as the test, so a class code or line kind
 * from one validation is still there for the next, and the order of calls matters wherever a test
 * reads or relies on it.
 */
#include "TeachingFixture.h"
#include "surveys/uvd/TeachingValidation.h"

#include "platform/db/Database.h"
#include "support/DatabaseFaults.h"

#include <gtest/gtest.h>

using namespace surveys::uvd;
using testing_support::InstalledSchool;
using uvd_testing::AddLine;
using uvd_testing::FakeTeacherWindow;
using uvd_testing::SetSchoolKind;

namespace {

// Starts with a line break so that it can be appended straight to a rule's own sentence. The blank
// before the second line break belongs to the expected text, because the messages are compared
// whole.
const QString kStandardTail = QStringLiteral("\r\nBitte wählen Sie den korrekten Schlüssel aus \r\nder Auswahlbox.");

class TeachingValidationTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each one starts from these rows and from
    // school 100001 with form "G ". Form codes are two characters wide, and the trailing blank has
    // to be kept.
    TeachingValidationTest()
    {
        testing_support::InsertSampleSurveyRows(*t.app.db.SurveyDb, {QStringLiteral("Satz61")});
        SetSchoolKind(t.app, QStringLiteral("100001"), QStringLiteral("G "));
    }

    // Validates; returns the message shown ("" when accepted).
    QString validate(TeachingVariant variant, const QString& column, QString text, TeachingCellRow row = {})
    {
        // Taken before the call so that a refusal can be shown to add exactly one message and an
        // acceptance none, however many messages the test has already caused.
        const int before = static_cast<int>(t.ui.messages.size());
        // Reset for each call so that a value left by an earlier validation cannot carry over into
        // this one.
        common.SuppressEntryMessages = false;
        const bool ok = ValidateTeachingCell(t.app, common, variant, row, state, column, text);
        // The validator may rewrite the text it is given, for example " b " to "b". The result is
        // kept on both paths, so tests can look at it after a refusal as well.
        validated = text;
        if (ok) {
            EXPECT_EQ(static_cast<int>(t.ui.messages.size()), before) << column.toStdString();
            // This helper does not clear the flag itself, so an acceptance that follows a refusal
            // in the same test also shows that the flag has been taken back.
            EXPECT_FALSE(t.app.forms.GridInputRejected);
            return {};
        }
        EXPECT_TRUE(t.app.forms.GridInputRejected);
        EXPECT_EQ(static_cast<int>(t.ui.messages.size()), before + 1) << column.toStdString();
        // Without a new message, lastMessage() would hand back an older text that might happen to
        // match. The marker equals no expected message, so the caller's comparison fails too.
        if (static_cast<int>(t.ui.messages.size()) == before)
            return QStringLiteral("(refused silently)");
        lastTitle = t.ui.lastMessage().title;
        return t.ui.lastMessage().text;
    }

    // Has to stand before common, which is built from t.app; members are initialised in the order
    // of their declaration.
    InstalledSchool t;
    surveys::common::EntryRefusals common{t.app};
    // Shared by all validations of a test. It holds the line kind last typed and the class code
    // and part class accepted for a new row.
    TeachingEntryState state;
    QString validated;
    // Written only on a refusal, so after an accepted value it still holds the title of an earlier
    // message.
    QString lastTitle;
};

TEST_F(TeachingValidationTest, EveryRuleRefusesAWrongValueAndTakesARightOne)
{
    TeachingCellRow main;
    main.kind = QStringLiteral("H");
    // Matters for the U71LEHK cases: in an empty grid any teacher code passes, and "BE" would not
    // be refused.
    main.gridHasRows = true;
    TeachingCellRow follow = main;
    follow.kind = QStringLiteral("F");

    // One rule at one school, with a value it takes and a value it refuses. An empty refused text
    // means that the column must not be left blank.
    struct Case {
        const char* school;
        const char* form;
        TeachingVariant variant;
        const char* column;
        TeachingCellRow row;
        const char* accepted;
        const char* refused;
        QString message;  // without the standard tail unless full
        bool standard = true;
    };
    // Several pairs differ only in the school number, to show that the rule depends on the school
    // and not just on its form. At 100001 grade 03 is taken and 05 refused, while at 190860, also
    // "G ", it is the other way round. 100006 and 163910 do the same for WB, 100007 and 164264 for
    // FW.
    const Case cases[] = {
        {"100001", "G ", TeachingVariant::General, "U71ZM", {}, "H", "X", QStringLiteral("Falsche Zeilenart.")},
        {"100001", "G ", TeachingVariant::General, "U71JG", main, "03", "05", QStringLiteral("Falscher Jahrgang.")},
        {"190860", "G ", TeachingVariant::General, "U71JG", main, "05", "03", QStringLiteral("Falscher Jahrgang.")},
        {"100001", "G ", TeachingVariant::General, "U71BG", main, "G06", "G01", QStringLiteral("Falscher Bildungsgang.")},
        {"100001", "G ", TeachingVariant::General, "U71AG", main, "KL", "AG", QStringLiteral("Falsche Art der Gruppe.")},
        {"100001", "G ", TeachingVariant::General, "U71FACH", main, "D", "X", QStringLiteral("Falsches Fach.")},
        {"100001", "G ", TeachingVariant::General, "U71LEHK", main, "BER", "BE", QStringLiteral("Falsche Lehrerabkürzung.")},
        {"100002", "GY", TeachingVariant::General, "U71BU", main, "E", "I", QStringLiteral("Falsche Sprache.")},
        {"100006", "WB", TeachingVariant::AdultEducation, "U71JG", main, "01", "02",
         QStringLiteral("Falsche Semesternummerr.")},
        {"100006", "WB", TeachingVariant::AdultEducation, "U71P", main, "R", "", QStringLiteral("Falsches Bildungsgangkennzeichen.")},
        {"163910", "WB", TeachingVariant::AdultEducation, "U71P", main, "KS", "AR",
         QStringLiteral("Falsches Bildungsgangkennzeichen.")},
        {"100006", "WB", TeachingVariant::AdultEducation, "U71FACH", main, "D", "", QStringLiteral("Falsches Fach.")},
        {"100007", "FW", TeachingVariant::Waldorf, "U71JG", main, "01", "07", QStringLiteral("Falscher Jahrgang.")},
        {"164264", "FW", TeachingVariant::Waldorf, "U71JG", main, "11", "01", QStringLiteral("Falscher Jahrgang.")},
        {"100007", "FW", TeachingVariant::Waldorf, "U71AG", main, "KL", "GK", QStringLiteral("Falsche Art der Gruppe.")},
        {"100007", "FW", TeachingVariant::Waldorf, "U71FACH", main, "D", "QQ", QStringLiteral("Falsches Fach.")},
        {"100005", "BK", TeachingVariant::Vocational, "U71FACH", main, "WI", "", QStringLiteral("Falsches Fach.")},
        // A typed apostrophe is a value that is not found.
        {"100001", "G ", TeachingVariant::General, "U71FACH", main, "M", "D'", QStringLiteral("Falsches Fach.")},
        {"100001", "G ", TeachingVariant::General, "U71LEHK", main, "KLE", "B'R", QStringLiteral("Falsche Lehrerabkürzung.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.school) + " " + c.column + " " + c.refused);
        // Set anew for each case, since neighbouring cases change the school, the form or both.
        SetSchoolKind(t.app, QString::fromLatin1(c.school), QString::fromLatin1(c.form));
        const QString column = QString::fromLatin1(c.column);
        EXPECT_EQ(validate(c.variant, column, QString::fromUtf8(c.accepted), c.row), QString());
        EXPECT_EQ(validate(c.variant, column, QString::fromUtf8(c.refused), c.row), c.message + kStandardTail);
        // The title comes from the refusal just above, because the accepted value before it leaves
        // lastTitle untouched.
        EXPECT_EQ(lastTitle, QStringLiteral("Eingabefehler"));
    }
}

TEST_F(TeachingValidationTest, KindChangesAndTheTeacherWindowsHint)
{
    // The kind the row already has, the kind typed over it, and the expected message, where an
    // empty one means accepted.
    struct Case {
        const char* current;
        const char* typed;
        const char* message;
    };
    // All six changes between H, F and T are refused, each with its own wording. Typing the kind
    // the line already has, as in F over F, passes.
    const Case cases[] = {
        {"H", "T", "Bitte Hauptzeile nicht ändern"},
        {"H", "F", "Bitte Hauptzeile nicht ändern"},
        {"F", "H", "Bitte Schüler-Folgezeile nicht in Hauptzeile ändern"},
        {"T", "H", "Bitte Team-Teaching-Folgezeile nicht in Hauptzeile ändern"},
        {"T", "F", "Bitte Team-Teaching-Folgezeile nicht in Schüler-Folgezeile ändern"},
        {"F", "T", "Bitte Schüler-Folgezeile nicht in Team-Teaching-Folgezeile ändern"},
        {"F", "F", ""},
    };
    for (const Case& c : cases) {
        TeachingCellRow row;
        row.kind = QString::fromLatin1(c.current);
        EXPECT_EQ(validate(TeachingVariant::General, QStringLiteral("U71ZM"), QString::fromLatin1(c.typed), row),
                  QString::fromUtf8(c.message));
        // The typed kind is noted even when it is refused: after T over H the state says "T"
        // although the row is still "H".
        EXPECT_EQ(state.CurrentLineKind, QString::fromLatin1(c.typed));
    }
    // Stays alive until the end of the test, so the three validations below all run with it in
    // place.
    FakeTeacherWindow teachers(t.app, QStringLiteral("BER"));
    TeachingCellRow added;
    // A row being added has no kind yet, so the messages about changing a kind do not apply and
    // the hint is expected instead.
    added.adding = true;
    const QString hint = QStringLiteral("Bitte hier nur Hauptzeilen eintragen\r\nDrücken Sie <Einfügen Abbrechen> und\r\n"
                                        " geben Sie Folge-/Teamteachingzeilen \r\nüber den Menüpunkt <Folgezeilen> ein.");
    // The Vocational and General variants must give the same hint, and they are tried with
    // lower-case letters. Only the main line kind H gets through on a row being added.
    EXPECT_EQ(validate(TeachingVariant::Vocational, QStringLiteral("U71ZM"), QStringLiteral("f"), added), hint);
    EXPECT_EQ(validate(TeachingVariant::General, QStringLiteral("U71ZM"), QStringLiteral("t"), added), hint);
    EXPECT_EQ(validate(TeachingVariant::General, QStringLiteral("U71ZM"), QStringLiteral("H"), added), QString());
}

TEST_F(TeachingValidationTest, ParallelClassIsTrimmedAndCapitalLettersOnly)
{
    // The text as typed, the text expected after the validator has worked on it, and the message,
    // empty when accepted.
    struct Case {
        const char* typed;
        const char* stored;
        const char* message;
    };
    // The wording follows the length after trimming: " b " becomes "b" and gets the one-letter
    // text, "A1" the two-letter one. Small letters are refused and not raised to capitals, and a
    // text of blanks trims to an empty value, which is accepted.
    const Case cases[] = {
        {" b ", "b", "Falsche Parallelität, bitte nur Werte A bis Z eingeben"},
        {"AB", "AB", ""},
        {"A1", "A1", "Falsche Parallelität, bitte nur Werte AA bis ZZ eingeben"},
        {"  ", "", ""},
        {" C", "C", ""},
        {"'", "'", "Falsche Parallelität, bitte nur Werte A bis Z eingeben"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(validate(TeachingVariant::General, QStringLiteral("U71P"), QString::fromLatin1(c.typed)),
                  QString::fromUtf8(c.message));
        // Checked for refused values too, so the trimming must happen before the refusal: " b " is
        // turned down but comes back as "b".
        EXPECT_EQ(validated, QString::fromLatin1(c.stored));
        // An accepted value shows no message, and lastTitle would then still be that of an earlier
        // case.
        if (*c.message) {
            EXPECT_EQ(lastTitle, QStringLiteral("Falsche Parallelität"));
        }
    }
}

TEST_F(TeachingValidationTest, SubjectOfAPupilLineAndTheFirstRowsTeacher)
{
    TeachingCellRow follow;
    follow.kind = QStringLiteral("F");
    follow.gridHasRows = true;
    // Copied from the follow line so that the two rows differ in their kind alone, which makes the
    // kind the reason for the different results below.
    TeachingCellRow main = follow;
    main.kind = QStringLiteral("H");
    SetSchoolKind(t.app, QStringLiteral("100002"), QStringLiteral("GY"));
    // The same empty subject is taken on a follow line and refused on a main line.
    EXPECT_EQ(validate(TeachingVariant::General, QStringLiteral("U71FACH"), QString(), follow), QString());
    EXPECT_EQ(validate(TeachingVariant::General, QStringLiteral("U71FACH"), QString(), main),
              QStringLiteral("Falsches Fach.") + kStandardTail);
    // A follow line's subject must be one of flag 2.
    EXPECT_EQ(validate(TeachingVariant::General, QStringLiteral("U71FACH"), QStringLiteral("BI"), follow), QString());
    EXPECT_NE(validate(TeachingVariant::General, QStringLiteral("U71FACH"), QStringLiteral("D"), follow), QString());

    // In an empty grid any teacher code passes; once a row exists it must be one.
    SetSchoolKind(t.app, QStringLiteral("100001"), QStringLiteral("G "));
    // Leaves gridHasRows at its default, unlike main, which stands for a grid that already has a
    // row.
    TeachingCellRow first;
    first.adding = true;
    EXPECT_EQ(validate(TeachingVariant::General, QStringLiteral("U71LEHK"), QStringLiteral("ZZZ"), first), QString());
    // "BE" is not "BER": equal length.
    EXPECT_NE(validate(TeachingVariant::General, QStringLiteral("U71LEHK"), QStringLiteral("BE"), main), QString());
}

TEST_F(TeachingValidationTest, SchoolSpecificMessagesAtSpecialNeedsSchools)
{
    SetSchoolKind(t.app, QStringLiteral("100004"), QStringLiteral("S "));
    TeachingCellRow main;
    main.kind = QStringLiteral("H");
    main.gridHasRows = true;
    // At this school the long explanation takes the place of the standard tail, so the text is
    // compared whole, including the line break at its end.
    const QString text = validate(TeachingVariant::General, QStringLiteral("U71JG"), QStringLiteral("09"), main);
    EXPECT_EQ(text, QStringLiteral("Falscher Jahrgang.\r\n"
                                   "Die in der Auswahlbox angezeigten Jahrgänge sind schulspezifisch.\r\n"
                                   "Sollten zwischenzeitlich andere Bildungsgänge für Ihre Schule genehmigt worden sein,\r\n"
                                   "erweitern Sie bitte unter Datei/Schuldaten/SGL, Förderschwerpunkte\r\n"
                                   "die dort angeführten Förderschwerpunkte. Sie erhalten dann den erweiterten\r\n"
                                   "Schlüsselkatalog für zulässige Jahrgänge angezeigt.\r\n"));
    EXPECT_TRUE(validate(TeachingVariant::General, QStringLiteral("U71AG"), QStringLiteral("XX"), main)
                    .contains(QStringLiteral("Gruppenarten sind schulspezifisch")));
    // The FW area always takes the school-specific form.
    SetSchoolKind(t.app, QStringLiteral("100007"), QStringLiteral("FW"));
    // Only the opening is compared: the name of the field appears once in the first sentence and
    // again, unchanged, in the explanation.
    EXPECT_TRUE(validate(TeachingVariant::Waldorf, QStringLiteral("U71TK"), QStringLiteral("Q"), main)
                    .startsWith(QStringLiteral("Falscher Bildungsbereich.\r\nDie in der Auswahlbox angezeigten "
                                               "Bildungsbereich sind schulspezifisch.")));
    EXPECT_EQ(validate(TeachingVariant::Waldorf, QStringLiteral("U71TK"), QStringLiteral("A"), main), QString());
}

// The demo special-needs school's classes stand in its sample grade table:
// a main line and a pupil follow line of each class's grade are taken, as
// the class window takes the class.
TEST_F(TeachingValidationTest, TheDemoSpecialSchoolsClassesHaveTheirGrades)
{
    // Adds the class rows to the Satz61 rows the constructor has already put in.
    testing_support::InsertSampleSurveyRows(*t.app.db.SurveyDb, {QStringLiteral("Satz81")});
    SetSchoolKind(t.app, QStringLiteral("100004"), QStringLiteral("S "));
    // The grades are read from the sample rows instead of being listed here, so a class added to
    // the samples is covered without a change to this test.
    const auto grades = t.app.db.SurveyDb->firstColumn(
        QStringLiteral("SELECT DISTINCT K81JG FROM Satz81 WHERE zSNR = ? ORDER BY K81JG"), {QStringLiteral("100004")});
    // Stops the test here, because value() is used next and needs a successful read.
    ASSERT_TRUE(grades.ok());
    // With no grades the loop below would run zero times and the test would pass without having
    // checked anything.
    ASSERT_FALSE(grades.value().isEmpty()) << "the demo school has no classes";
    for (const QVariant& grade : grades.value()) {
        for (const char* kind : {"H", "F"}) {
            TeachingCellRow row;
            row.kind = QString::fromLatin1(kind);
            row.gridHasRows = true;
            EXPECT_EQ(validate(TeachingVariant::General, QStringLiteral("U71JG"), grade.toString(), row), QString())
                << "grade " << grade.toString().toStdString() << ", line " << kind;
        }
        // Looks the grade up directly in the key table as well, so a grade has to be both accepted
        // by the validator and listed for form "S ".
        const auto listed = t.app.db.KeyTablesDb->countRows(
            QStringLiteral("SELECT Jahrgang FROM ZulJahrgänge WHERE Schulform = 'S ' And Jahrgang = ?"), {grade});
        ASSERT_TRUE(listed.ok());
        EXPECT_GT(listed.value(), 0) << "the class window's grades lack " << grade.toString().toStdString();
    }
}

TEST_F(TeachingValidationTest, CompoundSchoolTakesTheKindsOfItsAttachedForm)
{
    // Removes the attached forms the school may already have, so that "R " is the only one.
    t.directory(QStringLiteral("DELETE FROM WeitereSF WHERE SNR = ?"), {QStringLiteral("100001")});
    t.directory(QStringLiteral("INSERT INTO WeitereSF (SNR, SGL) VALUES (?, ?)"),
                {QStringLiteral("100001"), QStringLiteral("R ")});
    TeachingCellRow main;
    main.kind = QStringLiteral("H");
    main.gridHasRows = true;
    // A group kind entered for the attached form "R " and not for the school's own form "G ".
    t.keyTables(QStringLiteral("INSERT INTO ZulKuArt (SF, Kursart, Flag) VALUES ('R ', 'RK', '1')"));
    // Refused although the attached form is already in the directory: until the school is marked
    // as compound, that row has no effect.
    EXPECT_NE(validate(TeachingVariant::General, QStringLiteral("U71AG"), QStringLiteral("RK"), main), QString());
    t.app.school.IsCompoundSchool = true;
    EXPECT_EQ(validate(TeachingVariant::General, QStringLiteral("U71AG"), QStringLiteral("RK"), main), QString());
    // The attached form's kinds come in addition to the school's own, so "KL" must still pass.
    EXPECT_EQ(validate(TeachingVariant::General, QStringLiteral("U71AG"), QStringLiteral("KL"), main), QString());
    // The forms read for the rule are given back.
    EXPECT_EQ(t.app.school.AttachedSchoolFormCount, 0);
}

// Areas that fail to read partway (a damaged page, a lost network file)
// count as areas that could not be read at all: the condition of a class
// without areas, never one built from the rows read before the failure.
TEST_F(TeachingValidationTest, AreasThatCannotBeReadCountAsNoAreas)
{
    SetSchoolKind(t.app, QStringLiteral("100005"), QStringLiteral("BK"));
    // Class BKA gets two courses: A01 without a part class and B01 in part class B. Their areas, 0
    // and 1, are entered in the key table below.
    t.survey(QStringLiteral("INSERT INTO Satz81 (zSNR, K81XYKL, K81TK, K81SGL) VALUES ('100005', 'BKA', '', 'A01')"));
    t.survey(QStringLiteral("INSERT INTO Satz81 (zSNR, K81XYKL, K81TK, K81SGL) VALUES ('100005', 'BKA', 'B', 'B01')"));
    // More areas than a recordset reads at once; the second of the class last.
    t.keyTables(QStringLiteral("DELETE FROM KC_Fehler_BK WHERE Schulform = 'BK'"));
    t.keyTables(QStringLiteral("INSERT INTO KC_Fehler_BK (Schulform, SGL, SGLBereich) VALUES ('BK', 'A01', 0)"));
    // Fills the table with codes X000 to X149 in area 2, which no course of the class uses. They
    // separate A01, entered first, from B01, entered last.
    for (int i = 0; i < 150; ++i)
        t.keyTables(QStringLiteral("INSERT INTO KC_Fehler_BK (Schulform, SGL, SGLBereich) VALUES ('BK', ?, 2)"),
                    {QStringLiteral("X%1").arg(i, 3, 10, QLatin1Char('0'))});
    t.keyTables(QStringLiteral("INSERT INTO KC_Fehler_BK (Schulform, SGL, SGLBereich) VALUES ('BK', 'B01', 1)"));
    // Shows that without a failure both areas are found, the one in the last row included.
    // Otherwise the result below could come from the data and not from the failed read.
    ASSERT_EQ(VocationalAreaCondition(t.app, QStringLiteral("BKA"), QString()),
              QStringLiteral(" AND (SGLBereich = 0 OR SGLBereich = 1)"));

    // Takes only the file name, the part of the path after the last slash. The failure is tied to
    // this object, so it has to be a named variable that outlives the call below.
    const testing_support::FailingRowReads failing(t.app.db.KeyTablesDb->path().section(u'/', -1));
    // Area 0 stands in the first row entered, so a condition built from a partial read could have
    // named it; the expected text names area 4 alone.
    EXPECT_EQ(VocationalAreaCondition(t.app, QStringLiteral("BKA"), QString()), QStringLiteral(" AND SGLBereich = 4"));
}

TEST_F(TeachingValidationTest, VocationalClassesAndTheAreasOfTheirCourses)
{
    SetSchoolKind(t.app, QStringLiteral("100005"), QStringLiteral("BK"));
    t.survey(QStringLiteral("INSERT INTO Satz81 (zSNR, K81XYKL, K81TK, K81SGL) VALUES ('100005', 'BKA', '', 'A01')"));
    t.survey(QStringLiteral("INSERT INTO Satz81 (zSNR, K81XYKL, K81TK, K81SGL) VALUES ('100005', 'BKA', 'B', 'B01')"));
    // Course Z99 is the one that leads to the condition for a class without areas.
    t.survey(QStringLiteral("INSERT INTO Satz81 (zSNR, K81XYKL, K81TK, K81SGL) VALUES ('100005', 'BKN', '', 'Z99')"));
    // The digit in each of the three kinds repeats its area, so A0, A1 and A4 show directly which
    // area a rule let through.
    t.keyTables(QStringLiteral("INSERT INTO ZulKuArt (SF, Kursart, Flag, SGLBereich) VALUES ('BK', 'A0', '1', 0)"));
    t.keyTables(QStringLiteral("INSERT INTO ZulKuArt (SF, Kursart, Flag, SGLBereich) VALUES ('BK', 'A1', '1', 1)"));
    t.keyTables(QStringLiteral("INSERT INTO ZulKuArt (SF, Kursart, Flag, SGLBereich) VALUES ('BK', 'A4', '1', 4)"));

    // An empty part class takes in all courses of the class, here areas 0 and 1. The text starts
    // with AND so that it can be added to a WHERE clause, and the brackets are needed because AND
    // binds more tightly than OR.
    EXPECT_EQ(VocationalAreaCondition(t.app, QStringLiteral("BKA"), QString()), QStringLiteral(" AND (SGLBereich = 0 OR SGLBereich = 1)"));
    // Part class B narrows the class to course B01 and so to area 1.
    EXPECT_EQ(VocationalAreaCondition(t.app, QStringLiteral("BKA"), QStringLiteral("B")), QStringLiteral(" AND (SGLBereich = 1)"));
    EXPECT_EQ(VocationalAreaCondition(t.app, QStringLiteral("BKN"), QString()), QStringLiteral(" AND SGLBereich = 4"));

    // Class codes: the school's classes and ANDERE.
    TeachingCellRow added;
    added.adding = true;
    added.gridHasRows = true;
    EXPECT_EQ(validate(TeachingVariant::Vocational, QStringLiteral("U71XYKL"), QStringLiteral("BKN"), added), QString());
    // An accepted class code of a new row is remembered in the state, where the check of the group
    // kind finds it later.
    EXPECT_EQ(state.NewRowClassCode, QStringLiteral("BKN"));
    EXPECT_EQ(validate(TeachingVariant::Vocational, QStringLiteral("U71XYKL"), QStringLiteral("ANDERE"), added), QString());
    EXPECT_EQ(validate(TeachingVariant::Vocational, QStringLiteral("U71XYKL"), QStringLiteral("XX"), added),
              QStringLiteral("Falsche Klassenkurzbezeichnung.") + kStandardTail);
    EXPECT_EQ(state.NewRowClassCode, QStringLiteral("ANDERE"));  // a refused code is not remembered

    // A class whose courses belong to no area takes only kinds of area 4.
    state.NewRowClassCode = QStringLiteral("BKN");
    EXPECT_EQ(validate(TeachingVariant::Vocational, QStringLiteral("U71AG"), QStringLiteral("A4"), added), QString());
    EXPECT_NE(validate(TeachingVariant::Vocational, QStringLiteral("U71AG"), QStringLiteral("A0"), added), QString());
    // A stored row is judged by its own class and part class. The state still says BKN here, which
    // would allow only area 4, yet A1 is accepted.
    TeachingCellRow stored;
    stored.kind = QStringLiteral("H");
    stored.gridHasRows = true;
    stored.classCode = QStringLiteral("BKA");
    stored.partClass = QStringLiteral("B");
    EXPECT_EQ(validate(TeachingVariant::Vocational, QStringLiteral("U71AG"), QStringLiteral("A1"), stored), QString());
    // Area 0 belongs to course A01 of the same class, but the row's part class B leaves only area
    // 1.
    EXPECT_EQ(validate(TeachingVariant::Vocational, QStringLiteral("U71AG"), QStringLiteral("A0"), stored),
              QStringLiteral("Falsche Art der Gruppe.") + kStandardTail);
    EXPECT_EQ(validate(TeachingVariant::Vocational, QStringLiteral("U71TK"), QStringLiteral("C"), added), QString());
    // The part class of a new row is remembered in the same way as its class code.
    EXPECT_EQ(state.NewRowPartClass, QStringLiteral("C"));
}

}  // namespace

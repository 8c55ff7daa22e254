/*
 * Checks the rules for editing class rows and their origin rows against an installed test school.
 * A typed value goes by reference into ValidateClassCell or ValidateOriginCell, which may rewrite
 * it, and the tests then read the result, the recorded messages and a rejection flag.
 * GradeCriterion is compared as SQL text plus bound values, whose order must match the
 * placeholders. AfterClassCellStored is called once a row has been updated and is judged by what
 * it leaves in the database. School kind, messages and flags live in the shared fixture, so tests
 * that switch or reuse them reset them first.
 */
#include "surveys/kld/ClassGridValidation.h"

#include "ClassFixture.h"
#include "platform/db/Database.h"
#include "plausi/PlausiState.h"
#include "plausi/SchoolFormContext.h"
#include "surveys/common/SurveyTexts.h"

#include <utility>
#include <vector>

#include <gtest/gtest.h>

using namespace surveys::kld;
using surveys::common::EntryRefusals;
using surveys_testing::AddClass;
using surveys_testing::SetSchoolKind;
using surveys_testing::kListTail;
using testing_support::InstalledSchool;

namespace {

// GoogleTest builds a new fixture object for each test, so rows, messages and flags left by one
// test's members don't reach the next through this object.
class ClassEditingTest : public ::testing::Test {
protected:
    // The members are already built when this body runs, so t.app can be used here. The form is "G
    // " with its trailing blank, and the criteria below bind it in just that spelling. Tests about
    // other kinds of school call SetSchoolKind again.
    ClassEditingTest() { SetSchoolKind(t.app, QStringLiteral("100001"), QStringLiteral("G ")); }

    // Validates a value typed into a stored class row; the value as it would be stored.
    bool typed(const QString& column, QString& value, const ClassRowState& row = {})
    {
        return ValidateClassCell(t.app, refusals, column, value, row);
    }

    // Must stay declared before refusals, which is initialised from t.app; members are built in
    // declaration order and destroyed in reverse.
    InstalledSchool t;
    EntryRefusals refusals{t.app};
};

// Runs the refused value before the accepted one for each column, so the second call also has to
// undo the rejection flag that the first one raised.
TEST_F(ClassEditingTest, EachRuleRefusesAWrongValueWithItsMessageAndTakesARightOne)
{
    // Both address marks exist for the school but differ in B02ART. The K81ADKZ case takes A and
    // refuses Z, so a matching mark with B02ART '2' is not enough.
    t.survey(QStringLiteral("INSERT INTO Satz02 (zSNR, B02MERKMAL, B02ART) VALUES ('100001', 'A', '1')"));
    t.survey(QStringLiteral("INSERT INTO Satz02 (zSNR, B02MERKMAL, B02ART) VALUES ('100001', 'Z', '2')"));
    // One column with a value that must fail, a value that must pass, and the exact message
    // expected for the failure.
    struct Case {
        const char* column;
        const char16_t* refused;
        const char16_t* accepted;
        QString text;
        QString title;
    };
    // Message texts break lines with CR and LF, and the comparison below is exact, so a lone LF
    // would fail it.
    const QString lb = QStringLiteral("\r\n");
    // K81P is listed twice because its message depends on the length typed: "1" has one character
    // and gets the A to Z text, while "A1" has two and gets the AA to ZZ text.
    const Case cases[] = {
        {"K81JG", u"07", u"03", u"Falscher Jahrgang." + kListTail, QStringLiteral("Eingabefehler")},
        {"K81P", u"1", u"A", QStringLiteral("Falsche Parallelität, bitte nur Werte A bis Z eingeben"),
         QStringLiteral("Falsche Parallelität")},
        {"K81P", u"A1", u"AB", QStringLiteral("Falsche Parallelität, bitte nur Werte AA bis ZZ eingeben"),
         QStringLiteral("Falsche Parallelität")},
        {"K81TK", u"X", u"02",
         u"Falsches Teilklassenmerkmal." + lb + u"Bitte nur numerische Werte eingeben." + lb,
         QStringLiteral("Eingabefehler")},
        {"K81SGL", u"G03", u"G01", u"Falsche Schulgliederung." + kListTail, QStringLiteral("Eingabefehler")},
        {"K81KART", u"99", u"00", u"Falsche Klassenart." + kListTail, QStringLiteral("Eingabefehler")},
        {"K81OF", u"9", u"1", u"Falsche Organisationsform." + kListTail, QStringLiteral("Eingabefehler")},
        {"K81ADKZ", u"Z", u"A",
         u"Falsches Adressmerkmal." + lb + u"Bitte wählen Sie den korrekten Schlüssel aus " + lb
             + u"der Auswahlbox oder geben Sie im Beleg 'Adressen' Ihre" + lb + u"Teilstandorte ein!",
         QStringLiteral("Eingabefehler")},
        {"K81JGT", u"05", u"03", u"Falscher Jahrgang der Teilklasse." + kListTail, QStringLiteral("Eingabefehler")},
        {"K81FSP", u"XX", u"LE", u"Falscher Förderschwerpunkt." + kListTail, QStringLiteral("Eingabefehler")},
        {"K81FSP2", u"XX", u"LE", u"Falscher Förderschwerpunkt 2." + kListTail, QStringLiteral("Eingabefehler")},
        {"K81RPG", u"X", u"M", u"Falsche Reformpädagogik." + kListTail, QStringLiteral("Eingabefehler")},
    };
    for (const Case& c : cases) {
        const QString column = QString::fromLatin1(c.column);
        QString wrong = QString::fromUtf16(c.refused);
        // Emptied before the call so that the count of one below belongs to this refusal alone.
        t.ui.messages.clear();
        EXPECT_FALSE(typed(column, wrong)) << c.column;
        // An ASSERT, because the lines after it read the last message and would have nothing to
        // read if none had been shown.
        ASSERT_EQ(t.ui.messages.size(), 1) << c.column;
        EXPECT_EQ(t.ui.lastMessage().text, c.text) << c.column;
        EXPECT_EQ(t.ui.lastMessage().title, c.title) << c.column;
        EXPECT_EQ(t.ui.lastMessage().icon, platform::ui::Icon::Critical) << c.column;
        EXPECT_TRUE(t.app.forms.GridInputRejected) << c.column;

        QString right = QString::fromUtf16(c.accepted);
        t.ui.messages.clear();
        EXPECT_TRUE(typed(column, right)) << c.column;
        EXPECT_TRUE(t.ui.messages.isEmpty()) << c.column;
        // The refusal above left this flag true, so finding it false shows that accepting a value
        // resets it.
        EXPECT_FALSE(t.app.forms.GridInputRejected) << c.column;
    }
}

TEST_F(ClassEditingTest, TypedValuesAreBroughtIntoTheirStoredForm)
{
    // The marker is padded in place to two digits: "1" goes in and "01" comes back through the
    // reference.
    QString marker = QStringLiteral("1");
    EXPECT_TRUE(typed(QStringLiteral("K81TK"), marker));
    EXPECT_EQ(marker, QStringLiteral("01"));
    // Blanks around the letter are removed before the check; otherwise " B " would count as three
    // characters instead of a single letter.
    QString parallel = QStringLiteral(" B ");
    EXPECT_TRUE(typed(QStringLiteral("K81P"), parallel));
    EXPECT_EQ(parallel, QStringLiteral("B"));
    // Part class marker and parallel may both be left empty. The same variable passes through both
    // checks, so the second sees whatever the first left in it.
    QString empty;
    EXPECT_TRUE(typed(QStringLiteral("K81TK"), empty));
    EXPECT_TRUE(typed(QStringLiteral("K81P"), empty));
}

// Separates two kinds of refusal: a wrong code obeys SuppressEntryMessages and raises
// GridInputRejected, while a duplicate key shows its message regardless and leaves that flag
// alone.
TEST_F(ClassEditingTest, AClosingWindowRefusesSilentlyButStillShowsADuplicateKey)
{
    AddClass(t, 1, QStringLiteral("03"), QStringLiteral("A"));
    refusals.SuppressEntryMessages = true;
    // "07" is the grade refused in the first test, so the refusal here comes from the code itself
    // and not from the class 03A already stored.
    QString grade = QStringLiteral("07");
    EXPECT_FALSE(typed(QStringLiteral("K81JG"), grade));
    EXPECT_TRUE(t.ui.messages.isEmpty());
    EXPECT_TRUE(t.app.forms.GridInputRejected);

    // A second class 04A changes its grade to 03: the key 03A is taken.
    AddClass(t, 2, QStringLiteral("04"), QStringLiteral("A"));
    // The row state carries the key parts as they stand before the edit. The typed value replaces
    // its own part, so grade 03 typed over 04 with parallel A gives 03A, which class 1 already
    // holds.
    ClassRowState row;
    row.id = 2;
    row.grade = QStringLiteral("04");
    row.parallel = QStringLiteral("A");
    QString taken = QStringLiteral("03");
    // Still true from the refused "07"; without this reset the check after the duplicate could not
    // tell who raised it.
    t.app.forms.GridInputRejected = false;
    EXPECT_FALSE(typed(QStringLiteral("K81JG"), taken, row));
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.lastMessage().text,
              QStringLiteral("Diese Kombination aus Jahrgang, Parallelität und Teilklassenmerkmal wird bereits "
                             "verwendet,\r\nbitte wählen Sie eine Neue aus."));
    EXPECT_EQ(t.ui.lastMessage().title, QStringLiteral("Achtung!"));
    EXPECT_FALSE(t.app.forms.GridInputRejected);

    // The class's own row is no duplicate.
    row.id = 1;
    // With id 1 the state describes class 1 itself, and retyping 03 yields its own key 03A. The
    // search for duplicates has to leave out the row being edited.
    row.grade = QStringLiteral("03");
    QString own = QStringLiteral("03");
    EXPECT_TRUE(typed(QStringLiteral("K81JG"), own, row));

    // A new row completes the key 03A with its last typed part.
    ClassRowState fresh;
    // A new row has no id of its own to leave out. Typing A completes 03A and collides with class
    // 1, whereas B gives 03B, which no stored class uses.
    fresh.newRow = true;
    fresh.grade = QStringLiteral("03");
    QString parallel = QStringLiteral("A");
    EXPECT_FALSE(typed(QStringLiteral("K81P"), parallel, fresh));
    QString other = QStringLiteral("B");
    EXPECT_TRUE(typed(QStringLiteral("K81P"), other, fresh));
}

// The check on K81LEHK switches on with the first teacher row: before it "XYZ" passes, after it
// the value must equal a stored short name.
TEST_F(ClassEditingTest, TheTeacherShortNameIsCheckedOnlyWhileTheSchoolHasTeachers)
{
    QString any = QStringLiteral("XYZ");
    EXPECT_TRUE(typed(QStringLiteral("K81LEHK"), any));
    t.survey(QStringLiteral("INSERT INTO Satz61 (zSNR, L61LEHK) VALUES ('100001', 'MUE')"));
    // "MU" is the beginning of the stored "MUE", so its refusal shows that the whole name is
    // compared and not a prefix.
    QString wrong = QStringLiteral("MU");
    EXPECT_FALSE(typed(QStringLiteral("K81LEHK"), wrong));
    EXPECT_EQ(t.ui.lastMessage().text, u"Falsche Lehrerkurzbezeichnung." + kListTail);
    // Unlike marker and parallel, an empty short name is refused once the school has teachers.
    QString empty;
    EXPECT_FALSE(typed(QStringLiteral("K81LEHK"), empty));
    QString right = QStringLiteral("MUE");
    EXPECT_TRUE(typed(QStringLiteral("K81LEHK"), right));
}

// Typed values are bound to the questions that check them, never written
// into their text: a value holding a quote is compared as it was typed.
TEST_F(ClassEditingTest, TypedValuesHoldingAQuoteAreComparedAsTyped)
{
    // The doubled quote is SQL's way to write one quote inside a literal, so the stored name is
    // O'N.
    t.survey(QStringLiteral("INSERT INTO Satz61 (zSNR, L61LEHK) VALUES ('100001', 'O''N')"));
    // An address key is one character: the quote itself.
    t.survey(QStringLiteral("INSERT INTO Satz02 (zSNR, B02MERKMAL, B02ART) VALUES ('100001', '''', '1')"));
    struct Case {
        const char* column;
        const char* accepted;
        const char* refused;
    };
    // Each refused value is a near miss or a plain letter: O' is a cut-off O'N, and A is a valid
    // mark elsewhere but has no Satz02 row in this test.
    const Case cases[] = {
        {"K81LEHK", "O'N", "O'"},
        {"K81ADKZ", "'", "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        QString accepted = QString::fromUtf8(c.accepted);
        EXPECT_TRUE(typed(QLatin1String(c.column), accepted));
        QString refused = QString::fromUtf8(c.refused);
        EXPECT_FALSE(typed(QLatin1String(c.column), refused));
    }
}

// Compares criterion text and bound values separately, since a criterion with the right text but
// values in the wrong order would select other rows.
TEST_F(ClassEditingTest, TheGradeCriterionFollowsTheSchoolKind)
{
    struct Case {
        const char* number;
        const char* form;
        const char* g8;
        const char16_t* grade;
        const char16_t* partClass;
        // Values stand in the order of the question marks. For GY with list form G8 the text is
        // "Schulform = ? And SNR = ?", so GY comes first and G8 fills the SNR place.
        QVariantList values;           // carried with the grade criterion
        QVariantList partClassValues;  // carried with the part class criterion
    };
    const QString fw = QStringLiteral("FW");
    // Forms without special treatment take the rows whose SNR is null. A G8 list form is bound in
    // the SNR place, "S " is a fixed text with no values, and FW also asks for an empty FSP.
    // Schools 164264 and 163910 have rows under their own number, though 163910 uses it for the
    // grade and not for the part class.
    const Case cases[] = {
        {"100001", "G ", "", u"Schulform = ? And isnull(SNR)", u"Schulform = ? And IsNull(SNR) and Flag = '1'",
         {QStringLiteral("G ")}, {QStringLiteral("G ")}},
        {"100002", "GY", "G8", u"Schulform = ? And SNR = ?", u"Schulform = ? And SNR = ? and Flag = '1'",
         {QStringLiteral("GY"), QStringLiteral("G8")}, {QStringLiteral("GY"), QStringLiteral("G8")}},
        {"100004", "S ", "", u"Schulform = 'S '", u"Schulform = 'S '", {}, {}},
        {"100007", "FW", "", u"Schulform = ? And IsNull(SNR) And IsNull(FSP)",
         u"Schulform = ? And IsNull(SNR) And IsNull(FSP)", {fw}, {fw}},
        {"164264", "FW", "", u"Schulform = ? And IsNull(FSP) And SNR = ?", u"Schulform = ? And SNR = ?",
         {fw, QStringLiteral("164264")}, {fw, QStringLiteral("164264")}},
        {"163910", "WB", "", u"Schulform = ? And SNR = ?", u"Schulform = ? And IsNull(SNR) and Flag = '1'",
         {QStringLiteral("WB"), QStringLiteral("163910")}, {QStringLiteral("WB")}},
        // A school form with an apostrophe is carried as a value, never written into the text.
        {"100001", "G'", "", u"Schulform = ? And isnull(SNR)", u"Schulform = ? And IsNull(SNR) and Flag = '1'",
         {QStringLiteral("G'")}, {QStringLiteral("G'")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.number) + " " + c.form);
        SetSchoolKind(t.app, QString::fromLatin1(c.number), QString::fromLatin1(c.form));
        // Set on every pass, also to empty, so that G8 from the GY case does not carry over into
        // the schools after it.
        t.app.school.G8ListSchoolForm = QString::fromLatin1(c.g8);
        // The second argument picks the column: false gives the criterion for the grade, true the
        // one for the part class, which for several forms adds Flag = '1'.
        const core::BoundCriteria grade = GradeCriterion(t.app, false);
        const core::BoundCriteria partClass = GradeCriterion(t.app, true);
        // An exact text comparison, so even the differing spellings isnull and IsNull in the table
        // above matter.
        EXPECT_EQ(grade.criteria, QString::fromUtf16(c.grade));
        EXPECT_EQ(grade.values, c.values);
        EXPECT_EQ(partClass.criteria, QString::fromUtf16(c.partClass));
        EXPECT_EQ(partClass.values, c.partClassValues);
    }
    // Other WB colleges: the grades of their attached school forms, the
    // form's value before the marks' values.
    SetSchoolKind(t.app, QStringLiteral("100006"), QStringLiteral("WB"));
    const core::BoundCriteria college = GradeCriterion(t.app, false);
    // The expected tail is built by the same filter function with column BKZ, so this part checks
    // how the two pieces are joined and not what the filter contains.
    const core::BoundCriteria marks = plausi::BuildSchoolFormFilter(t.app, QStringLiteral("BKZ"));
    // With no bound values in the filter, the comparison below would say nothing about the form
    // coming before the marks.
    ASSERT_FALSE(marks.values.isEmpty());
    EXPECT_EQ(college.criteria, u"Schulform = ? And " + marks.criteria);
    EXPECT_EQ(college.values, QVariantList{QStringLiteral("WB")} + marks.values);

    // A Waldorf school of kind S with one support focus: the grades of that
    // focus, bound after the form.
    SetSchoolKind(t.app, QStringLiteral("100097"), QStringLiteral("FW"));
    t.app.school.SchoolKindCode = QStringLiteral("S");
    // The focus L' holds a quote, so it can only match the expected values if it is carried as a
    // bound value. The form list is loaded after this insert so that it takes in the new row.
    t.directory(QStringLiteral("INSERT INTO WeitereSF (SNR, FSP) VALUES ('100097', ?)"), {QStringLiteral("L'")});
    ASSERT_TRUE(plausi::LoadAttachedSchoolForms(t.app).ok());
    const core::BoundCriteria focus = GradeCriterion(t.app, false);
    EXPECT_EQ(focus.criteria, QStringLiteral("Schulform = ? And IsNull(SNR) And (FSP = ?)"));
    EXPECT_EQ(focus.values, (QVariantList{fw, QStringLiteral("L'")}));
}

// A typed code is held against the rows of the school's own form, the form
// bound with the criterion: a form with an apostrophe finds its own rows and
// no row of another form.
TEST_F(ClassEditingTest, TypedCodesAreHeldAgainstTheRowsOfTheSchoolFormsBoundValue)
{
    // Describes where a column's codes are stored, so that one INSERT pattern can fill tables with
    // different column names. Names are UTF-8 because some contain umlauts, hence fromUtf8 when
    // the statement is built.
    struct Table {
        const char* table;
        const char* formColumn;
        const char* codeColumn;
        // Begins with its own comma, so an empty string leaves the statement valid. For K81JGT the
        // result is "INSERT INTO ZulJahrgänge (Schulform, Jahrgang, Flag) VALUES (?, ?, '1')"; the
        // flag is needed because the part class criterion of form G' asks for Flag = '1'.
        const char* extraColumns;  // further columns with their fixed values
        const char* extraValues;
    };
    struct Case {
        const char* column;
        bool origin;  // a cell of the origin grid
        Table table;
    };
    // K82KART and k82kart1 share the table Herkunftsart, so the loop below inserts its two rows
    // twice.
    const Case cases[] = {
        {"K81JG", false, {"ZulJahrgänge_Kurzbez", "Schulform", "Jahrgang", "", ""}},
        {"K81JGT", false, {"ZulJahrgänge", "Schulform", "Jahrgang", ", Flag", ", '1'"}},
        {"K81KART", false, {"ZulKlArt", "Schulform", "KlArt", "", ""}},
        {"K81OF", false, {"Organisationsform", "SF", "OF", "", ""}},
        {"K81FSP", false, {"Förderschwerpunkt", "SF", "FSP", "", ""}},
        {"K81FSP2", false, {"Förderschwerpunkt2", "SF", "FSP2", "", ""}},
        {"K81RPG", false, {"Reformpädagogik", "SF", "RPG", "", ""}},
        {"K82SF", true, {"Herkunftsschulform", "SF", "HSF", "", ""}},
        {"K82KART", true, {"Herkunftsart", "SF", "Art", "", ""}},
        {"k82kart1", true, {"Herkunftsart", "SF", "Art", "", ""}},
        {"K82GSEM", true, {"Grundschulempfehlung", "SF", "HGSEM", "", ""}},
        {"k82kart2", true, {"Herkunftsart2", "SF", "Art2", "", ""}},
    };
    // The own form's row holds "Q7", another form's "Q8".
    for (const Case& c : cases) {
        const Table& k = c.table;
        const QString insert = u"INSERT INTO " + QString::fromUtf8(k.table) + u" (" + QString::fromUtf8(k.formColumn)
                               + u", " + QString::fromUtf8(k.codeColumn) + QString::fromUtf8(k.extraColumns)
                               + u") VALUES (?, ?" + QString::fromUtf8(k.extraValues) + u')';
        t.keyTables(insert, {QStringLiteral("G'"), QStringLiteral("Q7")});
        t.keyTables(insert, {QStringLiteral("GX"), QStringLiteral("Q8")});
    }
    // Gliederung keeps the code in two columns, so "Q7" is stored as BKAnlage 'Q' and BKTyp '7'.
    // That does not fit the Table pattern, which has one code column, and these rows are written
    // separately.
    t.keyTables(QStringLiteral("INSERT INTO Gliederung (SF, BKAnlage, BKTyp, Flag) VALUES (?, 'Q', '7', '1')"),
                {QStringLiteral("G'")});
    t.keyTables(QStringLiteral("INSERT INTO Gliederung (SF, BKAnlage, BKTyp, Flag) VALUES ('GX', 'Q', '8', '1')"));
    SetSchoolKind(t.app, QStringLiteral("100001"), QStringLiteral("G'"));

    std::vector<Case> all(std::begin(cases), std::end(cases));
    // Added after the inserting loop has run, because its Table is empty and would produce an
    // INSERT without a table name.
    all.push_back({"K81SGL", false, {}});
    for (const Case& c : all) {
        // Q8 exists in the tables too, but under form GX. Its refusal therefore proves that the
        // form is part of the lookup, not merely that the code is unknown.
        for (const auto& [code, admitted] : {std::pair{"Q7", true}, std::pair{"Q8", false}}) {
            SCOPED_TRACE(std::string(c.column) + " " + code);
            QString value = QString::fromLatin1(code);
            bool rejected = false;
            // Origin cells report a rejection through their own bool, while class cells use the
            // flag in t.app; only the returned result is compared here.
            const bool accepted = c.origin
                                      ? ValidateOriginCell(t.app, refusals, QString::fromLatin1(c.column), value, {}, rejected)
                                      : typed(QString::fromLatin1(c.column), value);
            EXPECT_EQ(accepted, admitted);
        }
    }
}

TEST_F(ClassEditingTest, AnOriginSchoolMustBeOpenInTheSurveyYear)
{
    // The rows sit in pairs on either side of a limit. With state 1 and form 04, 20230731 passes
    // and 20230801 fails; with state 3 and form 02, 20230801 still passes and 20230802 fails.
    // State 4 passes from 20220801 to 20230731, both days included, and state 5 is refused.
    struct Case {
        const char* number;
        const char* form;
        int state;
        const char* date;
        bool valid;
    };
    // Survey year 2023/2024: closures up to 1 August 2023 (primary forms on
    // that day too), and schools of state 4 from August 2022 to July 2023.
    const Case cases[] = {
        {"190001", "04", 0, "20300101", true},  {"190002", "04", 1, "20230731", true},
        {"190003", "04", 1, "20230801", false}, {"190004", "02", 3, "20230801", true},
        {"190005", "02", 3, "20230802", false}, {"190006", "04", 4, "20220801", true},
        {"190007", "04", 4, "20220731", false}, {"190008", "04", 4, "20230731", true},
        {"190009", "04", 4, "20230801", false}, {"200000", "04", 0, "20000101", false},
        {"190010", "04", 5, "20000101", false},
    };
    // Inserts the whole set before the first check, so a lookup has to pick the typed number from
    // among schools that would be judged differently.
    for (const Case& c : cases)
        t.directory(QStringLiteral("INSERT INTO DBS (Schulnr, SF, SchBetrSchl, SchBetrSchlDatum) VALUES (?, ?, ?, ?)"),
                    {QString::fromLatin1(c.number), QString::fromLatin1(c.form), c.state, QString::fromLatin1(c.date)});
    for (const Case& c : cases) {
        QString value = QString::fromLatin1(c.number);
        // Starts false for each number, so a true value afterwards comes from this call; it must
        // be the exact opposite of the expected validity.
        bool childRejected = false;
        t.ui.messages.clear();
        EXPECT_EQ(ValidateOriginCell(t.app, refusals, QStringLiteral("K82SNR"), value, {}, childRejected), c.valid)
            << c.number;
        EXPECT_EQ(childRejected, !c.valid) << c.number;
        if (!c.valid) {
            EXPECT_EQ(t.ui.lastMessage().text, u"Falsche Herkunftsschulnummer." + kListTail);
        }
    }
    // Other primary schools without a school form count too.
    t.keyTables(QStringLiteral("INSERT INTO AndereGrundschulen (SNR, ABez1) VALUES ('980001', 'Ausland')"));
    // This number is not among the DBS rows inserted above; its entry in AndereGrundschulen is
    // what admits it.
    QString foreign = QStringLiteral("980001");
    bool rejected = false;
    EXPECT_TRUE(ValidateOriginCell(t.app, refusals, QStringLiteral("K82SNR"), foreign, {}, rejected));
    // An empty number only for a class of hospital pupils.
    QString empty;
    EXPECT_FALSE(ValidateOriginCell(t.app, refusals, QStringLiteral("K82SNR"), empty, {}, rejected));
    OriginRowState hospital;
    // The exception depends on the class the origin row belongs to, not on the row's own cells:
    // the same empty number is refused with a default state and accepted with KR.
    hospital.classSupportFocus = QStringLiteral("KR");
    EXPECT_TRUE(ValidateOriginCell(t.app, refusals, QStringLiteral("K82SNR"), empty, hospital, rejected));
}

// Adds no key rows of its own, so the accepted codes KT and 1 come from the key tables the fixture
// already has for form "G ".
TEST_F(ClassEditingTest, OriginCodesAreHeldAgainstTheKeyTables)
{
    bool rejected = false;
    QString form = QStringLiteral("XX");
    EXPECT_FALSE(ValidateOriginCell(t.app, refusals, QStringLiteral("K82SF"), form, {}, rejected));
    EXPECT_EQ(t.ui.lastMessage().text, u"Falsche Herkunftsschulform." + kListTail);
    form = QStringLiteral("KT");
    EXPECT_TRUE(ValidateOriginCell(t.app, refusals, QStringLiteral("K82SF"), form, {}, rejected));
    QString kind = QStringLiteral("9");
    EXPECT_FALSE(ValidateOriginCell(t.app, refusals, QStringLiteral("K82KART"), kind, {}, rejected));
    EXPECT_EQ(t.ui.lastMessage().text, u"Falsche Herkunftsart." + kListTail);
    kind = QStringLiteral("1");
    EXPECT_TRUE(ValidateOriginCell(t.app, refusals, QStringLiteral("K82KART"), kind, {}, rejected));
}

TEST_F(ClassEditingTest, AQuoteInATypedValueIsAValueNotSql)
{
    AddClass(t, 1, QStringLiteral("03"), QStringLiteral("A"));
    // Pasted into SQL text, the first value would turn the condition true for any row, and the
    // second would end the statement and delete the classes. The third is an ordinary name with an
    // apostrophe. Bound as values, they are simply codes that match no row.
    const QStringList hostile{QStringLiteral("03' OR '1'='1"), QStringLiteral("x'); DELETE FROM Satz81; --"),
                              QStringLiteral("O'Neill")};
    for (const QString& h : hostile) {
        // K81LEHK would not fit in this list: no teacher is stored in this test, so that column
        // would take any text.
        for (const char* column : {"K81JG", "K81SGL", "K81KART", "K81OF", "K81ADKZ", "K81JGT", "K81FSP", "K81RPG"}) {
            // A new copy per column, because the validator receives a reference and may change the
            // text it is given.
            QString value = h;
            EXPECT_FALSE(typed(QString::fromLatin1(column), value)) << column << " " << h.toStdString();
        }
        QString origin = h;
        bool rejected = false;
        EXPECT_FALSE(ValidateOriginCell(t.app, refusals, QStringLiteral("K82SNR"), origin, {}, rejected));
    }
    // The class added at the start must still be there, which shows that the DELETE inside the
    // second value never ran.
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz81"), QStringLiteral("100001")), 1);
}

TEST_F(ClassEditingTest, AStoredKeyChangeReachesTheChildRowsTheSortNumbersAndTheCheckState)
{
    AddClass(t, 7, QStringLiteral("03"), QStringLiteral("A"));
    // Starts as True so that the 0 read at the end shows a real change.
    t.admin(QStringLiteral("INSERT INTO PLTabelle (KLD323) VALUES (True)"));
    // Takes the place of the grid's own store. AfterClassCellStored gets just the row id and the
    // column name, so the new values must be in Satz81 before it is called.
    t.survey(QStringLiteral("UPDATE Satz81 SET K81JG = '04', K81TK = '01' WHERE K81SatzID = 7"));
    ASSERT_TRUE(AfterClassCellStored(t.app, 7, QStringLiteral("K81JG")).ok());

    // The class's own key is grade and parallel, 04 and A. The copies in the child tables append
    // the part class marker 01 and read 04A01.
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT K81KLAK FROM Satz81 WHERE K81SatzID = 7")).toString(),
              QStringLiteral("04A"));
    for (const char* copy : {"SELECT K82KLAKX FROM Satz82", "SELECT K83KLAKX FROM Satz83", "SELECT K87KLAKX FROM Satz87",
                             "SELECT X94KLAKX FROM Satz94", "SELECT X95KLAKX FROM Satz95", "SELECT X98KLAKX FROM Satz98"})
        EXPECT_EQ(t.surveyValue(QString::fromLatin1(copy)).toString(), QStringLiteral("04A01")) << copy;
    const int sort = GradeSortNumber(t.app, QStringLiteral("04"));
    // A missing sort number would be read as 0 by toInt, so the two comparisons below mean
    // something only if the expected number is above 0.
    EXPECT_GT(sort, 0);
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT K81SORT FROM Satz81 WHERE K81SatzID = 7")).toInt(), sort);
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT X98SORT FROM Satz98 WHERE X98Satz81ID = 7")).toInt(), sort);
    // The stored check date is set back to this fixed day. A failed query becomes an empty value
    // through valueOr and fails the comparison.
    EXPECT_EQ(t.app.db.AdminDb->scalar(QStringLiteral("SELECT PlDatum FROM GesamtPrüfung WHERE zSNR = '100001'"))
                  .valueOr({})
                  .toString(),
              QStringLiteral("01.01.1950"));
    EXPECT_EQ(t.app.db.AdminDb->scalar(QStringLiteral("SELECT KLD323 FROM PLTabelle")).valueOr({}).toInt(), 0);

    // Another column: no key copies change.
    t.survey(QStringLiteral("UPDATE Satz82 SET K82KLAKX = 'alt'"));
    ASSERT_TRUE(AfterClassCellStored(t.app, 7, QStringLiteral("K81OF")).ok());
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT K82KLAKX FROM Satz82")).toString(), QStringLiteral("alt"));
}

// For school 163910 the parallel is looked up as a marker in SF_Kennzeichen, and the row found
// supplies both the specialist class and the track.
TEST_F(ClassEditingTest, TheSpecialistClassOfTheCollegeWithItsOwnTracksFollowsTheParallel)
{
    SetSchoolKind(t.app, QStringLiteral("163910"), QStringLiteral("WB"));
    t.keyTables(QStringLiteral("INSERT INTO SF_Kennzeichen (SGL, Kennzeichen, Fachklasse, SNR) "
                               "VALUES ('D01', 'K', 'FK1', '163910')"));
    // K81FK and K81SGL are left unset, so FK1 and D01 read below can only have been written by the
    // call that follows.
    t.survey(QStringLiteral("INSERT INTO Satz81 (K81SatzID, zSNR, K81JG, K81P) VALUES (3, '163910', '01', 'K')"));
    ASSERT_TRUE(AfterClassCellStored(t.app, 3, QStringLiteral("K81P")).ok());
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT K81FK FROM Satz81 WHERE K81SatzID = 3")).toString(),
              QStringLiteral("FK1"));
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT K81SGL FROM Satz81 WHERE K81SatzID = 3")).toString(),
              QStringLiteral("D01"));
    // An unknown parallel keeps the specialist class and says so.
    t.survey(QStringLiteral("UPDATE Satz81 SET K81P = 'Q' WHERE K81SatzID = 3"));
    // An unknown marker is no failure of the call: it still returns ok, shows a message and leaves
    // FK1 from the earlier marker in place.
    ASSERT_TRUE(AfterClassCellStored(t.app, 3, QStringLiteral("K81P")).ok());
    EXPECT_EQ(t.ui.lastMessage().text, QStringLiteral("Fachklasse konnte nicht ermittelt werden"));
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT K81FK FROM Satz81 WHERE K81SatzID = 3")).toString(),
              QStringLiteral("FK1"));
    // A typed marker is held against the college's own markers only.
    t.keyTables(QStringLiteral("INSERT INTO SF_Kennzeichen (SGL, Kennzeichen) VALUES ('D02', 'N')"));
    // N and Q are both single letters and would pass the usual A to Z rule; here N fails for
    // lacking the college's number and Q for having no row at all.
    for (const auto& [marker, admitted] : {std::pair{"K", true}, std::pair{"N", false}, std::pair{"Q", false}}) {
        SCOPED_TRACE(marker);
        QString value = QString::fromLatin1(marker);
        EXPECT_EQ(typed(QStringLiteral("K81P"), value), admitted);
    }
}

}  // namespace

/*
 * Checks the school data window without drawing it. The first tests call the rules directly with a
 * school context made by schoolOf: which rows show, what a stored code reads as, and how the grid
 * of further forms is laid out. The activation tests put a Satz01 record into an installed demo
 * school, call ActivateSchoolData and read the filled SchoolDataView. In those, open() must come
 * before the activation, because it sets the login, the record, the form code and the group flags
 * that the activation and the description lookups work from.
 */
#include "core/App.h"
#include "evaluation/Evaluation.h"
#include "evaluation/SchoolDataWindow.h"
#include "evaluation/SchoolRecordRefresh.h"
#include "school/SchoolDataRules.h"
#include "support/InstalledSchool.h"

#include <gtest/gtest.h>

using namespace testing_support;
using evaluation::FurtherFormsColumn;
using evaluation::SchoolDataCode;

namespace {

// The group flags of a school kind as the refresh sets them.
core::SchoolContext schoolOf(const char* code, const char* number = "100001", bool closing = false)
{
    // The application lives only as long as this call. The context is therefore copied out and
    // returned by value, and number and closing state are set on the copy.
    TestApp t;
    evaluation::Evaluation ev(t.app);
    evaluation::SetSchoolFormGroup(ev, QString::fromLatin1(code));
    core::SchoolContext s = t.app.school;
    s.CurrentSchoolNumber = QString::fromLatin1(number);
    s.SchoolIsClosing = closing;
    return s;
}

TEST(SchoolDataRulesTest, RowsShownPerSchoolKind)
{
    struct Case {
        const char* code;
        bool closing;
        // allDay, prison, hauptschule, reform, talent, openAllDay, bilingual, cooperation, contacts
        evaluation::SchoolDataRows rows;
    };
    // School form codes are two characters wide, so one-letter forms carry a trailing blank.
    // Closing takes rows away and adds none: "G " keeps only the all-day row of its six, and "BK"
    // keeps only the talent row, losing even the prison row it has while open.
    const Case cases[] = {
        {"G ", false, {true, false, false, true, false, true, true, true, true}},
        {"R ", false, {true, false, true, true, true, false, true, true, true}},
        {"GY", false, {true, false, false, true, true, false, true, true, true}},
        {"S ", false, {true, false, false, true, false, true, false, true, true}},
        {"FW", false, {true, false, false, false, false, true, false, true, true}},
        {"BK", false, {false, true, false, false, true, false, true, true, true}},
        {"SB", false, {false, true, false, false, false, false, false, true, true}},
        {"WB", false, {false, false, false, false, false, false, false, true, true}},
        // A closing school: the directory's operating key "0" or "9".
        {"G ", true, {true, false, false, false, false, false, false, false, false}},
        {"BK", true, {false, false, false, false, true, false, false, false, false}},
    };
    for (const Case& c : cases) {
        const core::SchoolContext s = schoolOf(c.code, "100001", c.closing);
        EXPECT_EQ(evaluation::ShownSchoolDataRows(s, QString::fromLatin1(c.code)), c.rows)
            << c.code << (c.closing ? " closing" : "");
    }
}

TEST(SchoolDataRulesTest, CodeTexts)
{
    struct Case {
        SchoolDataCode code;
        const char* value;
        const char* text;  // nullptr: unknown, the text stays
    };
    // An empty stored code is known and gives an empty text, which differs from an unknown code
    // that gives no text at all. The whole value counts: "10" is unknown although it begins with
    // the known "1".
    const Case cases[] = {
        {SchoolDataCode::Care, "", ""},
        {SchoolDataCode::Care, "0", "an der eigenen Schule wahrgenommen (ggf. an anderer Einrichtung)"},
        {SchoolDataCode::Care, "1", "vollständig an einer anderen Schule wahrgenommen"},
        {SchoolDataCode::Care, "2", "nicht angeboten"},
        {SchoolDataCode::Care, "3", nullptr},
        {SchoolDataCode::Cooperation, "0", "nicht genehmigt"},
        {SchoolDataCode::Cooperation, "1", "genehmigt"},
        {SchoolDataCode::Cooperation, "2", nullptr},
        {SchoolDataCode::Bilingual, "3", "innerhalb und außerhalb eines bilingualen Bildungsgangs erteilt"},
        {SchoolDataCode::Bilingual, "2", "nur außerhalb eines bilingualen Bildungsgangs erteilt"},
        {SchoolDataCode::Bilingual, "4", nullptr},
        {SchoolDataCode::InternationalContacts, "1", "werden gepflegt"},
        {SchoolDataCode::InternationalContacts, "X", nullptr},
        {SchoolDataCode::InternationalContacts, "10", nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<QString> t = evaluation::SchoolDataCodeText(c.code, QString::fromLatin1(c.value));
        // Known and unknown codes need different checks, since an empty optional tells the window
        // to leave its text alone while an empty string clears it.
        if (c.text)
            EXPECT_EQ(t, std::optional<QString>(QString::fromUtf8(c.text))) << c.value;
        else
            EXPECT_FALSE(t.has_value()) << c.value;
    }
}

TEST(SchoolDataRulesTest, FurtherFormsGridByFormAndNumber)
{
    const QString gld = QStringLiteral("Schulgliederung");
    const QString verf = QStringLiteral("Für diese Schule verfügte Förderschwerpunkte");
    const QString gen = QStringLiteral("Für diese Schule genehmigte Förderschwerpunkte");
    const FurtherFormsColumn sgl{QStringLiteral("SGL"), QStringLiteral("SGL"), 450};
    const FurtherFormsColumn gldCol{QStringLiteral("BeschreibungGLD"), gld, 5000};
    const FurtherFormsColumn fsp{QStringLiteral("FSP"), QStringLiteral("FSP"), 400};
    const FurtherFormsColumn fspVerf{QStringLiteral("BeschreibungFSP"), verf, 5000};
    const FurtherFormsColumn fspGen{QStringLiteral("BeschreibungFSP"), gen, 5000};
    struct Case {
        const char* code;
        const char* number;
        const char* key;  // the school-form key field
        QList<FurtherFormsColumn> columns;
        int width;
        QString caption;
    };
    // The grid width is the sum of the column widths: 450 + 5000 + 400 + 5000 = 10850 with both
    // pairs, 5450 with the structure pair alone and 5400 with the focus pair alone. The school
    // number can change the layout for the same form: "S " normally has the focus pair only, but
    // gets all four columns for 158331, as "FW" does for 164264. "BK" keeps its two columns under
    // that same number.
    const Case cases[] = {
        {"GE", "100003", "GE", {sgl, gldCol, fsp, fspVerf}, 10850,
         QStringLiteral("Schulgliederung und für diese Schule verfügte Förderschwerpunkte")},
        {"G ", "100001", "G", {sgl, gldCol, fsp, fspVerf}, 10850, gld},
        {"S ", "100004", "S", {fsp, fspGen}, 5400, gen},
        {"WB", "100006", "WB",
         {{QStringLiteral("SGL"), QStringLiteral("BKZ"), 450},
          {QStringLiteral("BeschreibungGLD"), QStringLiteral("Bildungsgänge"), 5000}},
         5450, QString()},
        {"BK", "100005", "BK", {sgl, gldCol}, 5450, QString()},
        {"SB", "100005", "SB", {fsp, fspGen}, 5400, QString()},
        {"S ", "158331", "S", {sgl, gldCol, fsp, fspGen}, 10850,
         QStringLiteral("Schulgliederung und für diese Schule genehmigte Förderschwerpunkte")},
        {"BK", "164264", "BK", {sgl, gldCol}, 5450, QString()},
        {"FW", "164264", "FW", {sgl, gldCol, fsp, fspGen}, 10850,
         QStringLiteral("Schulgliederung und für diese Schule genehmigte Förderschwerpunkte")},
        {"FW", "100007", "FW", {fsp, fspGen}, 5400, gen},
    };
    for (const Case& c : cases) {
        const core::SchoolContext s = schoolOf(c.code, c.number);
        const evaluation::FurtherFormsGrid g =
            evaluation::LayOutFurtherForms(s, QString::fromLatin1(c.code), QString::fromLatin1(c.key), 2);
        EXPECT_TRUE(g.visible);
        EXPECT_EQ(g.columns, c.columns) << c.code << c.number;
        EXPECT_EQ(g.widthTwips, c.width) << c.code << c.number;
        EXPECT_EQ(g.caption, c.caption) << c.code << c.number;
        // The school number is the one parameter bound to the grid's query.
        EXPECT_EQ(g.params, QVariantList{QString::fromLatin1(c.number)});
    }
    // With 0 as the last argument the grid stays hidden, even for "GE", which gets four columns
    // when the argument is 2.
    EXPECT_FALSE(evaluation::LayOutFurtherForms(schoolOf("GE"), QStringLiteral("GE"), QStringLiteral("GE"), 0).visible);
}

// Fixture for tests that run against the installed demo databases. Each test describes its school
// through open() and calls the activation itself, so it can change tables in between.
class SchoolDataActivationTest : public ::testing::Test {
protected:
    // Logs the school in and replaces its Satz01 row, then sets the form code, the group flags and
    // the stored number on the evaluation. satz01Values is raw SQL: twelve values, quoted by the
    // caller, in the order of the column list after zSNR. The old row is deleted first so that
    // exactly the given values are read back. Nothing is activated here.
    void open(const char* number, const char* code, const QString& satz01Values)
    {
        s.logIn(QString::fromLatin1(number));
        s.survey(u"DELETE * FROM Satz01 WHERE zSNR = '" + QString::fromLatin1(number) + u"'");
        s.survey(u"INSERT INTO Satz01 (zSNR, B01SFKZ, B01GTS, B01OGTS, B01RPlusH, B01TAL, B01Betreuung, B01KONKOP, "
                 u"B01Bilingual, B01INTKON, B01JVA, B01REFPD, B01FSP) VALUES ('"
                 + QString::fromLatin1(number) + u"', " + satz01Values + u")");
        ev.SchoolFormCode = QString::fromLatin1(code);
        evaluation::SetSchoolFormGroup(ev, ev.SchoolFormCode);
        ev.StoredSchoolNumber = QString::fromLatin1(number);
    }

    // Reads four flag columns back from the database as one comma-separated string. Null is
    // spelled out as "<null>", so that a Null turned into an empty string would be noticed.
    QString flags(const char* number)
    {
        QStringList out;
        for (const char* f : {"B01GTS", "B01OGTS", "B01RPlusH", "B01TAL"}) {
            const QVariant v = s.surveyValue(u"SELECT " + QString::fromLatin1(f) + u" FROM Satz01 WHERE zSNR = '"
                                             + QString::fromLatin1(number) + u"'");
            out << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        }
        return out.join(u',');
    }

    // Must stay ahead of ev, which is constructed on s.app and so needs it to exist first.
    InstalledSchool s;
    evaluation::Evaluation ev{s.app};
};

TEST_F(SchoolDataActivationTest, APrimarySchoolWithOddFlagsAndCodes)
{
    // In column order after the form: all-day '2', open all-day Null, lower secondary course '1',
    // talent '0', care empty, cooperation '1', bilingual '3', contacts '7', prison -1, reform
    // empty and focus Null. The '7' is the one code here without a text of its own.
    open("100001", "G ", QStringLiteral("'G', '2', NULL, '1', '0', '', '1', '3', '7', -1, '', NULL"));
    s.app.school.SchoolFormNumber = QStringLiteral("02");
    evaluation::SchoolDataView v;
    evaluation::ActivateSchoolData(ev, v);

    EXPECT_EQ(v.field("zSNR"), u"100001");
    EXPECT_TRUE(v.allDaySchool);   // "2" ticks
    EXPECT_FALSE(v.openAllDay);    // Null does not
    EXPECT_TRUE(v.lowerSecondaryCourse);
    EXPECT_FALSE(v.talentSchool);
    EXPECT_TRUE(v.prisonSchool);   // a true yes/no field is -1
    EXPECT_EQ(v.careCaption, u"Betreuung im offenen Ganztag wird ...");
    EXPECT_EQ(v.careText, QString());
    EXPECT_EQ(v.cooperationText, u"genehmigt");
    EXPECT_EQ(v.bilingualText, u"innerhalb und außerhalb eines bilingualen Bildungsgangs erteilt");
    EXPECT_EQ(v.contactsText, u"IntKont");  // unknown code: the text stays
    EXPECT_EQ(v.reformText, u"keine Reformpädagogik (Beispieldaten)");  // the row without RPG for "G "
    EXPECT_EQ(v.schoolFormName, u"Grundschule");
    EXPECT_TRUE(v.note.endsWith(u"mitgeteilt werden. "));
    EXPECT_FALSE(v.focusShown);
    EXPECT_TRUE(v.grid.visible == false);  // no WeitereSF rows for 100001

    // The window shows the flags; it writes none of them back.
    EXPECT_EQ(flags("100001"), u"2,<null>,1,0");

    // A later activation reads the record again and keeps texts of unknown codes.
    s.survey(QStringLiteral("UPDATE Satz01 SET B01KONKOP = '0', B01INTKON = '1', B01REFPD = 'M' WHERE zSNR = '100001'"));
    // The same view is passed in again on purpose: texts left from the first activation must be
    // replaced once the record holds codes that are known.
    evaluation::ActivateSchoolData(ev, v);
    EXPECT_EQ(v.cooperationText, u"nicht genehmigt");
    EXPECT_EQ(v.contactsText, u"werden gepflegt");
    EXPECT_EQ(v.reformText, u"Montessori (Beispieldaten)");
}

// The evaluation program names a school's reform pedagogy as the main
// program's school data window does, for every code that window offers and
// every school kind that answers it; a code the key table lacks for the
// school form gives the empty text.
TEST_F(SchoolDataActivationTest, ReformPedagogyReadsAsInTheMainProgram)
{
    struct Case {
        const char* number;
        const char* code;
    };
    const Case cases[] = {{"100001", "G "}, {"100002", "GY"}, {"100003", "GE"}, {"100004", "S "}};
    for (const Case& c : cases) {
        const QString number = QString::fromLatin1(c.number);
        open(c.number, c.code, u"'" + QString::fromLatin1(c.code).trimmed()
                                   + u"', '0', '0', '0', '0', NULL, NULL, NULL, NULL, 0, NULL, NULL");
        // The main program's combo list is the yardstick. Its positions are mapped back to stored
        // codes below, so a code added to that list is covered here without a change to this test.
        const QStringList shownByMain = school::ComboItems(s.app, school::SchoolDataCombo::Reform);
        // Without this check an empty list would let the loop run zero times and the test pass
        // with nothing compared.
        ASSERT_FALSE(shownByMain.isEmpty());
        for (int position = 0; position < shownByMain.size(); ++position) {
            const std::optional<QString> stored = school::CodeOfPosition(school::SchoolDataCombo::Reform, position);
            ASSERT_TRUE(stored);
            // The code is bound as a parameter, and an empty one is stored as Null, so the entry
            // for "no code" is tested with a Null field.
            s.survey(QStringLiteral("UPDATE Satz01 SET B01REFPD = ? WHERE zSNR = ?"),
                     {stored->isEmpty() ? QVariant() : QVariant(*stored), number});
            // A new view for every code, so a text left over from the code before cannot make the
            // comparison succeed.
            evaluation::SchoolDataView v;
            evaluation::ActivateSchoolData(ev, v);
            EXPECT_TRUE(v.rows.reformPedagogy) << c.code;
            EXPECT_EQ(v.reformText, shownByMain.at(position)) << c.code << " code '" << stored->toStdString() << "'";
        }
    }
    // Takes the 'M' row away for form 'S ' only. The record still holds 'M', so the lookup finds
    // nothing, and the result must be an empty text, not the row of another school form.
    s.keyTables(QStringLiteral("DELETE * FROM Reformpädagogik WHERE SF = 'S ' AND RPG = 'M'"));
    s.survey(QStringLiteral("UPDATE Satz01 SET B01REFPD = 'M' WHERE zSNR = '100004'"));
    evaluation::SchoolDataView v;
    evaluation::ActivateSchoolData(ev, v);
    EXPECT_EQ(v.reformText, QString());
}

TEST_F(SchoolDataActivationTest, ASpecialNeedsSchoolShowsItsMainFocusAndGrid)
{
    // The last value is the focus code 'LE', which has to appear both as a code and with its
    // description. The care code '0' is a real code with a text, unlike the empty care code of the
    // primary school above.
    open("100004", "S ", QStringLiteral("'S', '0', '1', '0', '0', '0', NULL, NULL, NULL, 0, NULL, 'LE'"));
    evaluation::SchoolDataView v;
    evaluation::ActivateSchoolData(ev, v);
    EXPECT_TRUE(v.focusShown);
    EXPECT_FALSE(v.structureFieldShown);
    EXPECT_EQ(v.focusLabel, u"Hauptförderschwerpunkt");
    EXPECT_EQ(v.focusCode, u"LE");
    EXPECT_EQ(v.focusDescription, u"Lernen (Beispieldaten)");
    EXPECT_EQ(v.careText, u"an der eigenen Schule wahrgenommen (ggf. an anderer Einrichtung)");
    EXPECT_FALSE(v.prisonSchool);
    ASSERT_TRUE(v.grid.visible);
    EXPECT_EQ(v.grid.caption, u"Für diese Schule genehmigte Förderschwerpunkte");
    EXPECT_EQ(v.grid.widthTwips, 5400);
}

TEST_F(SchoolDataActivationTest, AClosingSchoolStaysClosing)
{
    open("100001", "G ", QStringLiteral("'G', '1', '1', '0', '0', '1', '1', '1', '1', 0, NULL, NULL"));
    // The record itself is unchanged; the closing state comes from the directory's operating key,
    // which the activation reads.
    s.directory(QStringLiteral("UPDATE DBS SET SchBetrSchl = '9' WHERE Schulnr = '100001'"));
    evaluation::SchoolDataView v;
    evaluation::ActivateSchoolData(ev, v);
    EXPECT_TRUE(s.app.school.SchoolIsClosing);
    EXPECT_FALSE(v.rows.cooperation);
    EXPECT_EQ(v.cooperationText, QString());
    // The view is new, so this is the text it has when care is never filled in, although the
    // record holds the known code '1'.
    EXPECT_EQ(v.careText, u"Betreuung");  // its row is hidden: not set
    EXPECT_EQ(v.contactsText, u"werden gepflegt");  // always set

    s.directory(QStringLiteral("UPDATE DBS SET SchBetrSchl = '4' WHERE Schulnr = '100001'"));
    evaluation::ActivateSchoolData(ev, v);
    // The key is now '4', yet the flag set by the first activation remains. Activation can turn
    // the closing state on but does not turn it off again.
    EXPECT_TRUE(s.app.school.SchoolIsClosing);
}

TEST_F(SchoolDataActivationTest, DescriptionsOfTheFurtherForms)
{
    open("100001", "G ", QStringLiteral("'G', '0', '0', '0', '0', NULL, NULL, NULL, NULL, 0, NULL, NULL"));
    // The lookups depend on the school form that open() set. For "G " a structure code is found in
    // the structure table of that form; "WB" below uses another table.
    EXPECT_EQ(evaluation::StructureDescription(ev, QStringLiteral("G01")), u"Primarstufe (Beispieldaten)");
    EXPECT_EQ(evaluation::FocusDescription(ev, QStringLiteral("LE")), u"Lernen (Beispieldaten)");
    EXPECT_EQ(evaluation::FocusDescription(ev, QStringLiteral("XX")), QString());
    // A quote in a code is a value, never part of the statement.
    EXPECT_EQ(evaluation::StructureDescription(ev, QStringLiteral("G' OR '1'='1")), QString());
    EXPECT_TRUE(s.ui.messages.isEmpty());

    // Opening a second school in the same test switches the form, and with it the table in which
    // StructureDescription searches.
    open("100006", "WB", QStringLiteral("'WB', '0', '0', '0', '0', NULL, NULL, NULL, NULL, 0, NULL, NULL"));
    EXPECT_EQ(evaluation::StructureDescription(ev, QStringLiteral("A02")), u"Abendrealschule (Beispieldaten)");
}

// Codes holding an apostrophe find their own rows, beside rows whose codes
// differ only by it, in each key table the window reads.
TEST_F(SchoolDataActivationTest, CodesWithAnApostropheFindTheirRows)
{
    // A doubled apostrophe inside an SQL literal stands for one, so 'L''E' is the code L'E. The
    // neighbours are decoys: 'L' would match if the code were cut at the apostrophe, and the rows
    // for 'GY' and 'G ' would match if the school form were left out of the condition.
    for (const char* row : {
             "INSERT INTO Förderschwerpunkt (SF, FSP, Beschreibung) VALUES ('G ', 'L''E', 'mit Apostroph')",
             "INSERT INTO Förderschwerpunkt (SF, FSP, Beschreibung) VALUES ('G ', 'L', 'ohne Apostroph')",
             "INSERT INTO Gliederung (SF, BKAnlage, BKTyp, Beschreibung) VALUES ('G ', 'G''', '01', 'Gliederung mit Apostroph')",
             "INSERT INTO Gliederung (SF, BKAnlage, BKTyp, Beschreibung) VALUES ('GY', 'G''', '01', 'andere Schulform')",
             "INSERT INTO SF_Kennzeichen (SGL, Bemerkung) VALUES ('D''1', 'Kennzeichen mit Apostroph')",
             "INSERT INTO Hauptförderschwerpunkte (FSP, Beschreibung) VALUES ('S''', 'Hauptförderschwerpunkt mit Apostroph')",
             "INSERT INTO Reformpädagogik (SF, RPG, Beschreibung) VALUES ('S ', '''', 'Reform mit Apostroph')",
             "INSERT INTO Reformpädagogik (SF, RPG, Beschreibung) VALUES ('G ', '''', 'Reform einer anderen Schulform')",
         })
        s.keyTables(QString::fromUtf8(row));

    open("100001", "G ", QStringLiteral("'G', '0', '0', '0', '0', NULL, NULL, NULL, NULL, 0, NULL, NULL"));
    EXPECT_EQ(evaluation::FocusDescription(ev, QStringLiteral("L'E")), u"mit Apostroph");
    // The code is compared with BKAnlage and BKTyp joined: "G'" and "01" make "G'01".
    EXPECT_EQ(evaluation::StructureDescription(ev, QStringLiteral("G'01")), u"Gliederung mit Apostroph");

    // The last two values are a reform code that is a single apostrophe, written '''', and the
    // focus code S', written 'S'''. They reach the lookups from the record and not as arguments.
    open("100004", "S ", QStringLiteral("'S', '0', '0', '0', '0', NULL, NULL, NULL, NULL, 0, '''', 'S'''"));
    evaluation::SchoolDataView v;
    evaluation::ActivateSchoolData(ev, v);
    EXPECT_EQ(v.focusCode, u"S'");
    EXPECT_EQ(v.focusDescription, u"Hauptförderschwerpunkt mit Apostroph");
    ASSERT_TRUE(v.rows.reformPedagogy);
    EXPECT_EQ(v.reformText, u"Reform mit Apostroph");

    open("100006", "WB", QStringLiteral("'WB', '0', '0', '0', '0', NULL, NULL, NULL, NULL, 0, NULL, NULL"));
    // For "WB" the code is looked up in SF_Kennzeichen by SGL, so D'1 finds the row inserted
    // there.
    EXPECT_EQ(evaluation::StructureDescription(ev, QStringLiteral("D'1")), u"Kennzeichen mit Apostroph");
    // A statement broken by an apostrophe would be expected to report an error, so no message may
    // have been shown for any of these lookups.
    EXPECT_TRUE(s.ui.messages.isEmpty());
}

}  // namespace

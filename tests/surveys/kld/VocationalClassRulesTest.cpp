/*
 * Checks the entry rules, pick lists, column layouts, copying, deleting and query building for
 * vocational classes against the databases of an installed test school. A typical test writes rows
 * straight into the tables, calls one rule function and then reads back the rows, the bound values
 * or the messages recorded by the test user interface. Rows must be in place before
 * PartClassLetters is loaded, because the copy and delete tests compare that in-memory list with
 * the database afterwards. Answers to text questions are queued before the call that asks them.
 * Class rows and their child rows in Satz82, Satz83 and Satz96 are tied together by the class id
 * and also repeat its designation and letter, so both links are checked.
 */
#include "surveys/kld/VocationalClassRules.h"

#include "ClassFixture.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "surveys/common/SurveyTexts.h"
#include "surveys/kld/ClassFilter.h"
#include "surveys/kld/ClassWindowRules.h"
#include "surveys/kld/PartClassLetters.h"

#include <gtest/gtest.h>

using namespace surveys::kld;
using namespace Qt::StringLiterals;
using surveys::common::EntryRefusals;
using surveys_testing::SetSchoolKind;
using surveys_testing::kListTail;
using testing_support::InstalledSchool;

namespace {

// Bound as zSNR for the test's own rows. The expected bound values in the list test repeat this
// number as a literal, so a change here has to be made there too.
const QString kSchool = QStringLiteral("100005");

// GoogleTest builds a new fixture for each test, so rows, queued answers and refusal flags do not
// carry over from one test to the next.
class VocationalClassRulesTest : public ::testing::Test {
protected:
    // The body runs after t and refusals have been constructed, so the kind is set on a school
    // that already exists. "BK" comes back as a bound value in several of the expected lists.
    VocationalClassRulesTest() { SetSchoolKind(t.app, kSchool, QStringLiteral("BK")); }

    // A class with one origin row (transition counts 1, 2, 3, 4) and one
    // nationality row; its id.
    qint64 addClass(qint64 id, const QString& designation, const QString& letter, const QString& section = u"A03"_s)
    {
        // Several cells hold conspicuous values on purpose: K81FSP2 'LE', K81VERHJ -1, HFehler 2
        // and MFehler 1 must not reach a copy, while K81JVA -1 must. K81S is 20, which the footer
        // test adds up. The insert bypasses the cell checks.
        t.survey(QStringLiteral("INSERT INTO Satz81 (K81SatzID, zSNR, K81XYKL, K81TK, K81SGL, K81FK, K81OF, K81JGT, "
                                "K81FSP2, K81VERHJ, K81LEHK, K81S, K81SW, K81AL, K81ALW, K81JVA, K81ADKZ, HFehler, "
                                "MFehler, Hinweis) VALUES (?, ?, ?, ?, ?, '10900', '4', '01', 'LE', -1, 'HAM', 20, 8, "
                                "3, 1, -1, 'A', 2, 1, 0)"),
                 {id, kSchool, designation, letter, section});
        // K82SATZID is the class id times ten, so class 501 has origin row 5010; tests that pass a
        // row id rely on this. K86SUM starts out consistent: 1 + 2 + 3 + 4 = 10. K82KART is two
        // characters wide, here '5' and a blank.
        t.survey(QStringLiteral("INSERT INTO Satz82 (zSNR, K82Satz81ID, K82SATZID, K82XYKL, K82TK, K82SNR, K82SF, "
                                "K82KART, K82S, K82SW, K82AL, K82ALW, K86OHNE, K866M, K8612M, K8618M, K86SUM) VALUES "
                                "(?, ?, ?, ?, ?, '100001', 'B07', '5 ', 20, 8, 3, 1, 1, 2, 3, 4, 10)"),
                 {kSchool, id, id * 10, designation, letter});
        // Holds the same designation and letter as the class row, so a copy, a relettering or a
        // key change can be recognised in this table as well.
        t.survey(QStringLiteral("INSERT INTO Satz83 (zSNR, K83Satz81ID, K83XYKL, K83TK, K83NAT, K83AL, K83ALW) "
                                "VALUES (?, ?, ?, ?, '100', 3, 1)"),
                 {kSchool, id, designation, letter});
        return id;
    }

    // Joins designation and letter of the school's classes in key order, for example "X1A X1B".
    // Comparing this one text catches a missing, an extra and a wrongly lettered class at once.
    QString classKeys()
    {
        QStringList keys;
        auto rs = t.app.db.SurveyDb->openRecordset(
            QStringLiteral("SELECT K81XYKL, K81TK FROM Satz81 WHERE zSNR = ? ORDER BY K81XYKL, K81TK"), {kSchool});
        for (auto& r = *rs.value(); !r.eof(); (void)r.moveNext())
            keys << r.value(0).toString() + r.value(1).toString();
        return keys.join(u' ');
    }

    // Brings the in-memory list into the same form as classKeys(), so both can be held against the
    // same expected text. An entry with the designation "*" is left out, as it stands for no class
    // row in that comparison.
    static QString listKeys(const PartClassLetters& list)
    {
        QStringList keys;
        for (const PartClassEntry& e : list.entries())
            if (e.designation != u"*")
                keys << e.designation + e.letter;
        // Sorting makes the comparison independent of the order in which the list keeps its
        // entries, for instance after a copy has added one.
        keys.sort();
        return keys.join(u' ');
    }

    // Must stay declared before refusals: members are initialised in declaration order, and
    // refusals is constructed from t.app.
    InstalledSchool t;
    // Passed to each cell check; its SuppressEntryMessages flag silences the message without
    // changing the verdict.
    EntryRefusals refusals{t.app};
};

// Each table row is tried twice, first with a refused and then with an accepted value. That order
// also shows that an accepted entry takes back the GridInputRejected flag set by the refusal
// before it.
TEST_F(VocationalClassRulesTest, ClassCellsAreHeldAgainstTheKeyTablesWithTheirMessages)
{
    // Merkmal 'A' exists once and 'D' twice, under the kinds '1' and '9'. 'A' is therefore
    // accepted, whereas 'D' is refused although it exists, because it is ambiguous.
    t.survey(QStringLiteral("INSERT INTO Satz02 (zSNR, B02MERKMAL, B02ART) VALUES (?, 'A', '1')"), {kSchool});
    t.survey(QStringLiteral("INSERT INTO Satz02 (zSNR, B02MERKMAL, B02ART) VALUES (?, 'D', '1')"), {kSchool});
    t.survey(QStringLiteral("INSERT INTO Satz02 (zSNR, B02MERKMAL, B02ART) VALUES (?, 'D', '9')"), {kSchool});
    // One teacher is enough to switch the teacher check on. Without this row the K81LEHK cases
    // would be accepted instead of refused.
    t.survey(QStringLiteral("INSERT INTO Satz61 (zSNR, L61LEHK) VALUES (?, 'HAM')"), {kSchool});
    const QString lb = QStringLiteral("\r\n");
    const QString address = u"Falsches Adressmerkmal." + lb + u"Bitte wählen Sie den korrekten Schlüssel aus " + lb
                            + u"der Auswahlbox oder geben Sie im Beleg 'Adressen' Ihre" + lb + u"Teilstandorte ein!";
    // The typed values and titles are UTF-16 literals turned into QString at the point of use;
    // text is a QString because most messages are put together with kListTail.
    struct Case {
        const char* column;
        const char16_t* refused;
        const char16_t* accepted;
        QString text;
        const char16_t* title;
    };
    // The values with quotes would match an existing key if they were pasted into a condition: "9'
    // Or OF = '1" would then also ask for the valid form 1. Their refusal shows they are compared
    // as plain data. "HA" is refused beside "HAM", so a prefix is no match.
    const Case cases[] = {
        {"K81XYKL", u"", u"X1", QStringLiteral("Bitte zuerst eine Kurzbezeichnung der Klasse eingeben"), u"Achtung"},
        {"K81SGL", u"B01", u"A12", u"Falsche Schulgliederung." + kListTail, u"Eingabefehler"},  // flag 2 is not offered
        {"K81SGL", u"", u"A01", u"Falsche Schulgliederung." + kListTail, u"Eingabefehler"},
        {"K81FK", u"12345", u"00010", u"Falsche Fachklasse." + kListTail, u"Eingabefehler"},
        {"K81FK", u"", u"99999", u"Falsche Fachklasse." + kListTail, u"Eingabefehler"},
        {"K81OF", u"9", u"4", u"Falsche Organisationsform." + kListTail, u"Eingabefehler"},
        {"K81OF", u"", u"1", u"Falsche Organisationsform." + kListTail, u"Eingabefehler"},
        {"K81OF", u"9' Or OF = '1", u"1", u"Falsche Organisationsform." + kListTail, u"Eingabefehler"},
        {"K81FK", u"x' Or FKS & AP = '00010", u"00010", u"Falsche Fachklasse." + kListTail, u"Eingabefehler"},
        {"K81ADKZ", u"D", u"A", address, u"Eingabefehler"},  // D is twice among the active addresses
        {"K81ADKZ", u"Z", u"", address, u"Eingabefehler"},
        {"K81JGT", u"09", u"02", u"Falscher Jahrgang der Teilklasse." + kListTail, u"Eingabefehler"},
        {"K81JGT", u"", u"01", u"Falscher Jahrgang der Teilklasse." + kListTail, u"Eingabefehler"},
        {"K81FSP", u"GG", u"", u"Falscher Förderschwerpunkt." + kListTail, u"Eingabefehler"},
        {"K81FSP", u"XX", u"LE", u"Falscher Förderschwerpunkt." + kListTail, u"Eingabefehler"},
        {"K81FSP2", u"GG", u"LE", u"Falscher Förderschwerpunkt 2." + kListTail, u"Eingabefehler"},
        {"K81LEHK", u"HA", u"HAM", u"Falsche Lehrerkurzbezeichnung." + kListTail, u"Eingabefehler"},
        {"K81LEHK", u"", u"HAM", u"Falsche Lehrerkurzbezeichnung." + kListTail, u"Eingabefehler"},
        {"K81LEHK", u"x' OR '1'='1", u"HAM", u"Falsche Lehrerkurzbezeichnung." + kListTail, u"Eingabefehler"},
    };
    for (const Case& c : cases) {
        const QString column = QString::fromLatin1(c.column);
        // Cleared before each call so that the size check below counts the messages of this one
        // entry and not those of earlier rows.
        t.ui.messages.clear();
        EXPECT_FALSE(ValidateVocationalClassCell(t.app, refusals, column, QString::fromUtf16(c.refused), u"A01"_s))
            << c.column << " " << QString::fromUtf16(c.refused).toStdString();
        // An assertion that stops the test, because the lines after it read the last message and
        // need one to exist.
        ASSERT_EQ(t.ui.messages.size(), 1) << c.column;
        EXPECT_EQ(t.ui.lastMessage().text, c.text) << c.column;
        EXPECT_EQ(t.ui.lastMessage().title, QString::fromUtf16(c.title)) << c.column;
        EXPECT_EQ(t.ui.lastMessage().icon, platform::ui::Icon::Critical) << c.column;
        EXPECT_TRUE(t.app.forms.GridInputRejected) << c.column;

        // Cleared again, otherwise the message of the refused value would still be there when the
        // accepted one is expected to be silent.
        t.ui.messages.clear();
        EXPECT_TRUE(ValidateVocationalClassCell(t.app, refusals, column, QString::fromUtf16(c.accepted), u"A01"_s))
            << c.column << " " << QString::fromUtf16(c.accepted).toStdString();
        EXPECT_TRUE(t.ui.messages.isEmpty()) << c.column;
        EXPECT_FALSE(t.app.forms.GridInputRejected) << c.column;
    }

    // Refused while the window closes: no message, the entry is still refused.
    refusals.SuppressEntryMessages = true;
    // Empties the record so that a message appearing despite the suppression would be noticed.
    t.ui.messages.clear();
    EXPECT_FALSE(ValidateVocationalClassCell(t.app, refusals, QStringLiteral("K81OF"), QStringLiteral("9"), u"A01"_s));
    EXPECT_TRUE(t.ui.messages.isEmpty());
}

// The order of the steps matters: the first two checks need a school without teachers, and the
// insert after them turns the comparison on for the rest of the test. Section "Z01" stands for the
// cooperation class, "A01" for an ordinary one.
TEST_F(VocationalClassRulesTest, TheTeacherCodeFollowsTheSchoolsTeachersAndTheCooperationClass)
{
    // Without teachers any code is taken.
    EXPECT_TRUE(ValidateVocationalClassCell(t.app, refusals, u"K81LEHK"_s, u"XYZ"_s, u"A01"_s));
    EXPECT_TRUE(ValidateVocationalClassCell(t.app, refusals, u"K81LEHK"_s, u""_s, u"A01"_s));
    // From here on "XYZ", accepted two lines earlier, is a stranger to the school.
    t.survey(QStringLiteral("INSERT INTO Satz61 (zSNR, L61LEHK) VALUES (?, 'HAM')"), {kSchool});
    // A cooperation class may leave it empty, but not name a stranger.
    EXPECT_TRUE(ValidateVocationalClassCell(t.app, refusals, u"K81LEHK"_s, u""_s, u"Z01"_s));
    EXPECT_FALSE(ValidateVocationalClassCell(t.app, refusals, u"K81LEHK"_s, u"XYZ"_s, u"Z01"_s));
    // The code is compared whole: a longer one does not match.
    EXPECT_FALSE(ValidateVocationalClassCell(t.app, refusals, u"K81LEHK"_s, u"HAMM"_s, u"A01"_s));
    // Another school's teacher does not count.
    t.survey(QStringLiteral("INSERT INTO Satz61 (zSNR, L61LEHK) VALUES ('100001', 'OTH')"));
    // "OTH" is present in Satz61, but under school 100001, so only the restriction to the own
    // school number can refuse it.
    EXPECT_FALSE(ValidateVocationalClassCell(t.app, refusals, u"K81LEHK"_s, u"OTH"_s, u"A01"_s));
}

// Three sources are covered: the school directory with its state and date, the additional schools
// in the key tables, and the key lists for school form and kind. Return value and the rejected
// flag must be opposites in each case.
TEST_F(VocationalClassRulesTest, OriginCellsUseTheDirectoryOfTheSurveyYearAndTheTwoKindCharacters)
{
    // State and date decide together. State 1 is valid up to 31 July 2023 and invalid from 1
    // August 2023. State 4 is valid on 1 August 2022, but neither a day earlier nor on 1 August
    // 2023. State 9 passes with an old date and state 5 does not. The last row has state 0 and is
    // refused, so that state alone is not enough.
    struct School {
        const char* number;
        int state;
        const char* date;
        bool valid;
    };
    // Survey year 2023/2024.
    const School schools[] = {
        {"190001", 0, "20300101", true},  {"190002", 1, "20230731", true}, {"190003", 1, "20230801", false},
        {"190004", 4, "20220801", true},  {"190005", 4, "20220731", false}, {"190006", 4, "20230801", false},
        {"190007", 9, "20000101", true},  {"190008", 5, "20000101", false}, {"200001", 0, "20000101", false},
    };
    // The school form is '04' for the whole set, so differing verdicts can only come from number,
    // state or date.
    for (const School& s : schools)
        t.directory(QStringLiteral("INSERT INTO DBS (Schulnr, SF, SchBetrSchl, SchBetrSchlDatum) VALUES (?, '04', ?, ?)"),
                    {QString::fromLatin1(s.number), s.state, QString::fromLatin1(s.date)});
    for (const School& s : schools) {
        // Starts as false, so a true value after the call can only have been set by the check
        // itself.
        bool rejected = false;
        t.ui.messages.clear();
        EXPECT_EQ(ValidateVocationalOriginCell(t.app, refusals, u"K82SNR"_s, QString::fromLatin1(s.number), rejected),
                  s.valid)
            << s.number;
        EXPECT_EQ(rejected, !s.valid) << s.number;
        if (!s.valid) {
            EXPECT_EQ(t.ui.lastMessage().text, u"Falsche Herkunftsschulnummer." + kListTail);
        }
    }
    // A typed number holding a quote is compared as it is, never read as
    // part of the condition.
    for (const QString& typed : {u"x' Or Schulnr = '190001"_s, u"190001'"_s}) {
        // 190001 was accepted in the loop above. Both typed texts contain it, so they would find
        // that school if the quote could end the value inside the statement.
        bool rejected = false;
        EXPECT_FALSE(ValidateVocationalOriginCell(t.app, refusals, u"K82SNR"_s, typed, rejected)) << typed.toStdString();
        EXPECT_TRUE(rejected) << typed.toStdString();
    }
    // This number is not among the directory rows inserted above; it is accepted below through
    // this key table.
    t.keyTables(QStringLiteral("INSERT INTO AndereGrundschulen (SNR, ABez1) VALUES ('980001', 'Ausland')"));
    // Makes "M" a valid second character for the kind "BK"; it is needed by the k82kart2 cases.
    t.keyTables(QStringLiteral("INSERT INTO Herkunftsart2 (SF, Art2, Beschreibung) VALUES ('BK', 'M', 'mit')"));
    // valid is the expected return value; text is the message without its common ending and stays
    // empty for accepted values.
    struct Case {
        const char* column;
        const char* value;
        bool valid;
        const char16_t* text;
    };
    // The two characters of the kind follow different rules: the first one must be filled, the
    // second may stay empty. "B07" is refused as typed input here, although addClass() writes it
    // directly into its rows.
    const Case cases[] = {
        {"K82SNR", "980001", true, u""},
        {"K82SNR", "1' OR '1'='1", false, u"Falsche Herkunftsschulnummer."},
        {"K82SF", "GY", true, u""},
        {"K82SF", "B07", false, u"Falsche Herkunftsschulform."},
        {"k82kart1", "5", true, u""},
        {"k82kart1", "", false, u"Falsche Herkunftsart."},
        {"k82kart1", "7", false, u"Falsche Herkunftsart."},
        {"k82kart2", "", true, u""},
        {"k82kart2", "M", true, u""},
        {"k82kart2", "1", false, u"Falsche Herkunftsart."},  // a WB kind
    };
    for (const Case& c : cases) {
        bool rejected = false;
        t.ui.messages.clear();
        EXPECT_EQ(ValidateVocationalOriginCell(t.app, refusals, QString::fromLatin1(c.column),
                                               QString::fromLatin1(c.value), rejected),
                  c.valid)
            << c.column << " " << c.value;
        EXPECT_EQ(rejected, !c.valid);
        if (!c.valid) {
            EXPECT_EQ(t.ui.lastMessage().text, QString::fromUtf16(c.text) + kListTail) << c.column;
        }
    }
    // Position carries the meaning. An empty first character is replaced by a blank, so that "M"
    // stays in second place, while an empty second character adds nothing: "5" and not "5 ".
    EXPECT_EQ(CombinedOriginKind(u"5"_s, u"M"_s), QStringLiteral("5M"));
    EXPECT_EQ(CombinedOriginKind(QString(), u"M"_s), QStringLiteral(" M"));
    EXPECT_EQ(CombinedOriginKind(u"5"_s, QString()), QStringLiteral("5"));
}

// Clearing depends on the section of the class and on the school form of the row. Class 501 covers
// the section, class 502 first the case that keeps its counts and then the change of school form.
TEST_F(VocationalClassRulesTest, ClearingAndSummingTheTransitionCounts)
{
    addClass(501, u"X1"_s, u"A"_s, u"A12"_s);
    addClass(502, u"X2"_s, u"A"_s, u"A03"_s);
    // Returns the four counts and the sum as one text, "1,2,3,4,10" for a fresh class. It reads a
    // single value, which is sufficient because addClass() writes one origin row per class.
    auto counts = [&](qint64 id) {
        return t.surveyValue(QStringLiteral("SELECT K86OHNE & ',' & K866M & ',' & K8612M & ',' & K8618M & ',' & K86SUM "
                                            "FROM Satz82 WHERE K82Satz81ID = ?"),
                             {id})
            .toString();
    };
    // "A12": every count of the class goes to 0.
    ASSERT_TRUE(ClearOriginDetailCounts(t.app, 501, u"A12"_s, 5010, u"B07"_s).ok());
    EXPECT_EQ(counts(501), QStringLiteral("0,0,0,0,0"));
    // "A03" with "B07": kept, and the sum follows the four.
    ASSERT_TRUE(ClearOriginDetailCounts(t.app, 502, u"A03"_s, 5020, u"B07"_s).ok());
    // Writes past the rules, so K86SUM is still 10 at this point and only the next call can bring
    // it up to date.
    t.survey(QStringLiteral("UPDATE Satz82 SET K8618M = 6 WHERE K82Satz81ID = 502"));
    ASSERT_TRUE(SumTransitionCounts(t.app, 502).ok());
    // 1 + 2 + 3 + 6 = 12. The unchanged first three counts also prove that the clearing call
    // before left the row alone.
    EXPECT_EQ(counts(502), QStringLiteral("1,2,3,6,12"));
    // The row's school form changed to "B05": all five go to 0.
    t.survey(QStringLiteral("UPDATE Satz82 SET K82SF = 'B05' WHERE K82Satz81ID = 502"));
    // The section is the same as in the earlier call that kept the counts; only the school form
    // differs, in the row as well as in the argument.
    ASSERT_TRUE(ClearOriginDetailCounts(t.app, 502, u"A03"_s, 5020, u"B05"_s).ok());
    EXPECT_EQ(counts(502), QStringLiteral("0,0,0,0,0"));
}

// First the lists are compared as text, with their bound values and widths. After that some of
// them are opened on the key tables, which shows that the statements can be run and deliver the
// expected keys.
TEST_F(VocationalClassRulesTest, ListsOfTheClassCells)
{
    // The subject class list is bound to BKIndex and not to the section itself. With this row
    // section "A03" is translated to 12, the value expected for K81FK below.
    t.keyTables(QStringLiteral("INSERT INTO Gliederung (SF, BKAnlage, BKTyp, BKIndex, Flag) VALUES ('BK', 'A', '03', 12, '1')"));
    // statement is compared character by character, so a changed blank or line join in the rules
    // makes the test fail.
    struct Case {
        const char* column;
        const char* section;
        ListSource source;
        QString statement;
        const char* values;  // the bound values, joined by "|"
        int width;
    };
    // A value that is tested against a range is bound twice, once for the lower and once for the
    // upper limit. For K81JGT this gives section, section, subject class, subject class, school
    // form: "A01|A01|10900|10900|BK".
    const Case cases[] = {
        {"K81SGL", "", ListSource::KeyTables,
         u"Select (BKAnlage & BKTyp) As GL, Beschreibung From Gliederung Where SF = ? And (Flag = '1' Or Flag = "_s
         "'4') order by (BKAnlage & BKTyp)",
         "BK", 8500},
        {"K81FK", "A03", ListSource::KeyTables,
         u"Select (FKS & AP) As FK, (IIF(Not IsNull(Status),(Beschreibung_MW & ' - ' & Status), Beschreibung_MW)) "_s
         "From Fachklasse Where BKIndex = ? And (Flag = '1' Or Flag = '4') order by Sortierung, "
         "Fachklasse.Beschreibung_MW",
         "12", 8000},
        {"K81OF", "A01", ListSource::KeyTables,
         u"Select OF, Beschreibung From RA2_Fehler, Organisationsform Where SGL_Von <= ? And SGL_Bis >= ? And "_s
         "OF_Von <= OF And OF_Bis >= OF And SF = ? order by OF",
         "A01|A01|BK", 10000},
        {"K81ADKZ", "", ListSource::Survey,
         u"Select B02MERKMAL, B02STR, B02HNR From Satz02 Where zSNR = ? And (B02ART = '1' Or B02ART = '9') "_s
         "Order By B02MERKMAL",
         "100005", 5500},
        {"K81JGT", "A01", ListSource::KeyTables,
         u"Select Jahrgang, Beschreibung From RA4_Fehler, ZulJahrgänge Where RA4_Fehler.SGL_Von <= ? And "_s
         "RA4_Fehler.SGL_Bis >= ? And FK_Von <= ? And FK_Bis >= ? And JGT_Von <= Jahrgang And "
         "JGT_Bis >= Jahrgang And Schulform = ? order by Jahrgang",
         "A01|A01|10900|10900|BK", 5000},
        {"K81FSP", "", ListSource::KeyTables,
         u"SELECT FSP, Beschreibung FROM Förderschwerpunkt Where SF = ? And Not Flag = '3' And not Flag = '4' "_s
         "ORDER BY FSP",
         "BK", 5000},
        {"K81FSP2", "", ListSource::KeyTables,
         u"SELECT FSP2, Beschreibung FROM Förderschwerpunkt2 Where SF = ? And Not Flag = '3' And Not Flag = '4' "_s
         "ORDER BY FSP2",
         "BK", 7000},
        {"K81LEHK", "A01", ListSource::Survey,
         u"SELECT L61LEHK, L61LNAM, L61VNAM FROM Satz61 WHERE zSNR = ? ORDER BY L61LEHK"_s, "100005", 5600},
    };
    for (const Case& c : cases) {
        // Subject class and organisation form are passed for each column, also where the list has
        // no use for them. The expected values show that they are bound only where the statement
        // asks for them.
        const ClassList list = VocationalClassEditList(t.app, QString::fromLatin1(c.column), QString::fromLatin1(c.section), u"10900"_s, u"4"_s);
        EXPECT_EQ(list.source, c.source) << c.column;
        EXPECT_EQ(list.statement, c.statement) << c.column;
        // Joined in binding order, so two swapped parameters are noticed even if the statement
        // text is right.
        QStringList values;
        for (const QVariant& v : list.params)
            values << v.toString();
        EXPECT_EQ(values.join(u'|'), QString::fromUtf8(c.values)) << c.column;
        EXPECT_EQ(list.listWidthTwips, c.width) << c.column;
    }
    // The lists run on the key tables: the organisation forms of A01 and the grades of its subject classes.
    auto firstColumn = [&](const ClassList& list) {
        QStringList values;
        auto rs = t.app.db.KeyTablesDb->openRecordset(list.statement, list.params);
        // A stopping assertion cannot be used here, since those return void and this lambda
        // returns a text. The failure is recorded and the condition below keeps the missing
        // recordset from being read.
        EXPECT_TRUE(rs.ok()) << list.statement.toStdString();
        if (rs.ok())
            for (auto& r = *rs.value(); !r.eof(); (void)r.moveNext())
                values << r.value(0).toString();
        return values.join(u',');
    };
    // These are the same two forms that the cell check accepts for section "A01", so list and
    // check agree.
    EXPECT_EQ(firstColumn(VocationalClassEditList(t.app, u"K81OF"_s, u"A01"_s, u""_s, u""_s)), QStringLiteral("1,4"));
    EXPECT_EQ(firstColumn(VocationalClassEditList(t.app, u"K81JGT"_s, u"A01"_s, u"10900"_s, u""_s)), QStringLiteral("01,02,03"));
    // A subject class outside the ranges gives an empty list, not a failed statement;
    // firstColumn() would report the latter.
    EXPECT_EQ(firstColumn(VocationalClassEditList(t.app, u"K81JGT"_s, u"A01"_s, u"20000"_s, u""_s)), QString());
    // "A12" is offered and "B01" is not, in line with what the cell check accepts and refuses.
    // "A03" is in the list with the row added at the start of this test.
    EXPECT_EQ(firstColumn(VocationalClassEditList(t.app, u"K81SGL"_s, u""_s, u""_s, u""_s)),
              QStringLiteral("A01,A03,A05,A12,D01,D02,D05,D06,E14"));
    // Typed values holding quotes are values, not statement text: the
    // statement stays as it is, the value is bound as typed and the list
    // opens; a lone quote sorts before every section and subject class.
    const ClassList plainSection = VocationalClassEditList(t.app, u"K81OF"_s, u"A01"_s, u""_s, u""_s);
    const ClassList plainSubject = VocationalClassEditList(t.app, u"K81JGT"_s, u"A01"_s, u"10900"_s, u""_s);
    for (const QString& typed : {u"A'01"_s, u"'"_s, u"A01' Or '1' = '1"_s}) {
        SCOPED_TRACE(typed.toStdString());
        const ClassList bySection = VocationalClassEditList(t.app, u"K81OF"_s, typed, u""_s, u""_s);
        EXPECT_EQ(bySection.statement, plainSection.statement);
        // Index 0 is the section as lower limit, the first value bound.
        EXPECT_EQ(bySection.params.value(0).toString(), typed);
        const ClassList bySubject = VocationalClassEditList(t.app, u"K81JGT"_s, u"A01"_s, typed, u""_s);
        EXPECT_EQ(bySubject.statement, plainSubject.statement);
        // Index 2 is the first use of the subject class, because the section takes up the indexes
        // 0 and 1.
        EXPECT_EQ(bySubject.params.value(2).toString(), typed);
        // Both lists are opened for each typed text, so a statement broken by a quote would be
        // reported by firstColumn(). The contents are compared only for the lone quote: no range
        // starts at or below it, so both lists are empty.
        const QString sections = firstColumn(bySection);
        const QString grades = firstColumn(bySubject);
        if (typed == u"'") {
            EXPECT_EQ(sections, QString());
            EXPECT_EQ(grades, QString());
        }
    }

    // A cooperation class offers the single empty entry.
    const ClassList cooperation = VocationalClassEditList(t.app, u"K81LEHK"_s, u"Z01"_s, u""_s, u""_s);
    // The list consists of fixed items and needs no database. This holds although the section is
    // the only thing that differs from the K81LEHK case in the table.
    EXPECT_EQ(cooperation.source, ListSource::Items);
    // Nothing stands before the tab, which corresponds to the empty teacher code that the cell
    // check accepts for "Z01".
    EXPECT_EQ(cooperation.items, QStringList{QStringLiteral("\tLeereintrag nur für Kooperationsklassen!")});
    // A column with plain numbers has no list; callers can recognise this by isEmpty().
    EXPECT_TRUE(VocationalClassEditList(t.app, u"K81S"_s, u"A01"_s, u""_s, u""_s).isEmpty());
}

// The layouts are checked through visibility, captions and widths in twips. The expected totals
// are written as sums, so a changed column width can be traced to its term.
TEST_F(VocationalClassRulesTest, ColumnTablesOfTheThreeGrids)
{
    // A copy, so that setting the prison flag further down does not change the school of the
    // application.
    core::SchoolContext school = t.app.school;
    const surveys::common::ColumnTable classes = VocationalClassColumnTable(school);
    EXPECT_FALSE(classes.isShown(u"K81JVA"_s));
    // 480 and the visible columns without the prison column, with the error column.
    const int plain = classes.widthTwips();
    // The only difference between the two tables, so the 255 twips expected below are the width of
    // K81JVA alone.
    school.IsPrisonSchool = true;
    const surveys::common::ColumnTable prison = VocationalClassColumnTable(school);
    EXPECT_TRUE(prison.isShown(u"K81JVA"_s));
    EXPECT_EQ(prison.widthTwips(), plain + 255);
    // The caption has four entries. A header line that is not needed is kept as an empty or blank
    // text, so that the last entry stays in its place.
    EXPECT_EQ(classes.column(u"K81XYKL"_s)->caption,
              (QStringList{u"Kurz-"_s, u"bezeich."_s, u""_s, u"410"_s}));
    EXPECT_EQ(classes.column(u"K81JGT"_s)->caption, (QStringList{u"Jahr-"_s, u"gang"_s, u" "_s, u"440"_s}));
    EXPECT_TRUE(classes.column(u"K81TK"_s)->greyReadOnly);

    const surveys::common::ColumnTable origin = VocationalOriginColumnTable();
    const QString caption = origin.caption;
    const QStringList lines = caption.split(QStringLiteral("\r\n"));
    // Stops the test if the split gives another number, because the lines are then read by fixed
    // index.
    ASSERT_EQ(lines.size(), 3);
    // Every word in three lines, no blanks to place them.
    EXPECT_EQ(lines[0], u"Herkunft der Schüler/-innen"_s);
    EXPECT_EQ(lines[1], u"Neuzugänge d. Berufsschule aus SGL=B06-B10,C01,C03,C12,C13,D01,D02"_s);
    EXPECT_EQ(lines[2], u"m/o Anrechnungsantrag gem. BKAZVO"_s);
    // The combined kind stays hidden; the cell check knows its two characters as the separate
    // columns k82kart1 and k82kart2.
    EXPECT_FALSE(origin.isShown(u"K82KART"_s));
    EXPECT_TRUE(origin.column(u"K86SUM"_s)->greyReadOnly);
    // 520 and the visible columns, the separator among them.
    EXPECT_EQ(origin.widthTwips(), 520 + 950 + 700 + 1150 + 750 + 600 + 630 + 630 + 630 + 200 + 640 + 740 * 3 + 790);

    const surveys::common::ColumnTable nationality = VocationalNationalityColumnTable(14000, 11000);
    // The grid gets what is left beside the given width: 14000 - 11000 = 3000, split into three
    // columns of 1000, each less 170, which is 830. The total is again 3000, so the 3 * 170 = 510
    // twips taken off are counted elsewhere in the width.
    EXPECT_EQ(nationality.column(u"K83NAT"_s)->twips, 3000 / 3 - 170);
    EXPECT_EQ(nationality.column(u"K83ALW"_s)->twips, 830);
    EXPECT_EQ(nationality.widthTwips(), 3000);
    // One twip more changes nothing, since 3001 / 3 is 1000 in integer division.
    EXPECT_EQ(VocationalNationalityColumnTable(14001, 11000).column(u"K83AL"_s)->twips, 830);
}

// Runs through a renewed question, a letter that follows an existing class, a new designation, a
// cancelled question and a call without a class. The last two succeed as calls but return no id.
TEST_F(VocationalClassRulesTest, CopyTakesTheNextLetterAndTheChosenColumnsOfTheClassAndItsRows)
{
    addClass(601, u"X1"_s, u"A"_s);
    PartClassLetters letters;
    // Loaded after the class was added, so the list knows X1A and can give B to the copy.
    letters.LoadPartClassLetters(t.app);

    // 7 characters are asked again; the answer is upper-cased.
    t.ui.queueText(QStringLiteral("abcdefg"));
    t.ui.queueText(QStringLiteral("x1"));
    const auto copied = CopyVocationalClass(t.app, letters, 601, false);
    ASSERT_TRUE(copied.ok());
    // The result has two levels: ok() reports a failure of the work itself, while an empty
    // optional means that nothing was copied.
    ASSERT_TRUE(copied.value().has_value());
    // Two questions and one message: the answer with seven characters was rejected once, and the
    // second answer was taken.
    EXPECT_EQ(t.ui.textQuestions.size(), 2);
    EXPECT_EQ(t.ui.textQuestions.first().prompt, QStringLiteral("Bitte neue Kurzbez eingeben"));
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.messages.first().text, QStringLiteral("Bitte die Kurzbez. nur max. 6-stellig eingeben"));
    EXPECT_EQ(t.ui.messages.first().title, QStringLiteral("Fehler"));
    const qint64 id = *copied.value();
    // One above 601, the highest class id in the table.
    EXPECT_EQ(id, 602);
    EXPECT_EQ(classKeys(), QStringLiteral("X1A X1B"));
    // The list is brought up to date by the copy itself; it is not loaded again in between.
    EXPECT_EQ(listKeys(letters), QStringLiteral("X1A X1B"));
    // The copy keeps section, subject class, form, grade, teacher, counts and address, but K81FSP2
    // becomes null although the source holds 'LE'. The error counters 2 and 1 do not come along.
    // Nz turns null into a readable value, since the whole row is compared as one text.
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT K81SGL & '|' & K81FK & '|' & K81OF & '|' & K81JGT & '|' & K81LEHK & "
                                           "'|' & K81S & '|' & K81ALW & '|' & K81ADKZ & '|' & Nz(K81FSP2, 'null') & "
                                           "'|' & Nz(HFehler, 0) & Nz(MFehler, 0) FROM Satz81 WHERE K81SatzID = ?"),
                            {id})
                  .toString(),
              QStringLiteral("A03|10900|4|01|HAM|20|1|A|null|00"));
    // Together with the next check this shows that flags are chosen one by one: both were -1 in
    // the source, and only K81JVA is carried over.
    EXPECT_TRUE(t.surveyValue(QStringLiteral("SELECT K81JVA FROM Satz81 WHERE K81SatzID = ?"), {id}).toBool());
    EXPECT_FALSE(t.surveyValue(QStringLiteral("SELECT K81VERHJ FROM Satz81 WHERE K81SatzID = ?"), {id}).toBool());
    // The child row is found through the new class id and has the new letter as well. The blank in
    // "5 " and the four counts with their sum arrive unchanged.
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT K82XYKL & K82TK & '|' & K82SF & '|' & K82KART & '|' & K86OHNE & "
                                           "K866M & K8612M & K8618M & '|' & K86SUM FROM Satz82 WHERE K82Satz81ID = ?"),
                            {id})
                  .toString(),
              QStringLiteral("X1B|B07|5 |1234|10"));
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT K83XYKL & K83TK & '|' & K83NAT & '|' & K83AL FROM Satz83 WHERE "
                                           "K83Satz81ID = ?"),
                            {id})
                  .toString(),
              QStringLiteral("X1B|100|3"));

    // Exactly 6 characters, a new designation: letter A. A quote is only text.
    t.ui.queueText(QStringLiteral("o'k123"));
    const auto quote = CopyVocationalClass(t.app, letters, 601, false);
    ASSERT_TRUE(quote.ok() && quote.value().has_value());
    // The apostrophe counts as one of the six characters and is stored as typed. The source is
    // still X1A, and no X1C has appeared, so the letter depends on the new designation alone.
    EXPECT_EQ(classKeys(), QStringLiteral("O'K123A X1A X1B"));

    // Cancelled, or no class at all: nothing is written.
    t.ui.queueTextCancel();
    const auto cancelled = CopyVocationalClass(t.app, letters, 601, false);
    // Cancelling is a normal outcome and no error, so the call still has to report success.
    ASSERT_TRUE(cancelled.ok());
    EXPECT_FALSE(cancelled.value().has_value());
    EXPECT_EQ(t.ui.lastMessage().text, QStringLiteral("Kopieren abgebrochen"));
    const auto none = CopyVocationalClass(t.app, letters, {}, true);
    ASSERT_TRUE(none.ok());
    EXPECT_FALSE(none.value().has_value());
    EXPECT_EQ(t.ui.lastMessage().text, QStringLiteral("Keine Klassendaten vorhanden"));
    // Equal to the text before the two calls, which proves that neither of them wrote a class.
    EXPECT_EQ(classKeys(), QStringLiteral("O'K123A X1A X1B"));
}

// The letters A to Z are all taken, so there is no free one for a copy. The refusal must come
// before the first insert, otherwise class or origin rows would be left behind.
TEST_F(VocationalClassRulesTest, ACopyToADesignationWithTwentySixPartClassesWritesNothing)
{
    addClass(700, u"SRC"_s, u"A"_s);
    // Gives the ids 701 to 726 and the letters A to Z. These classes need no child rows, since the
    // copy is taken from class 700.
    for (int i = 0; i < 26; ++i)
        t.survey(QStringLiteral("INSERT INTO Satz81 (K81SatzID, zSNR, K81XYKL, K81TK) VALUES (?, ?, 'FULL', ?)"),
                 {701 + i, kSchool, QString(QChar(u'A' + i))});
    PartClassLetters letters;
    letters.LoadPartClassLetters(t.app);
    // Both counts are taken before the call, because a copy would write to the class table and to
    // its child table.
    const qint64 before = t.surveyCount(QStringLiteral("Satz81"), kSchool);
    const qint64 origins = t.surveyCount(QStringLiteral("Satz82"), kSchool);
    // Typed in lower case; it meets the existing "FULL" only because the answer is upper-cased
    // before the letters are looked up.
    t.ui.queueText(QStringLiteral("full"));
    const auto copied = CopyVocationalClass(t.app, letters, 700, false);
    ASSERT_TRUE(copied.ok());
    EXPECT_FALSE(copied.value().has_value());
    EXPECT_EQ(t.ui.lastMessage().text, QStringLiteral("Nur max. 26 Teilklassen erlaubt"));
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz81"), kSchool), before);
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz82"), kSchool), origins);
    // 26 part classes of "FULL" and the source class: the list has not taken up an entry for the
    // refused copy.
    EXPECT_EQ(letters.PartClassLetterCount(), 27);
}

// Removes the middle one of three part classes, so that the letter after it has to move up, and
// later the remaining classes in one call. Y2 is the control that must not be touched by the first
// deletion.
TEST_F(VocationalClassRulesTest, DeletingAPartClassLettersTheRestAnewInTheListAndTheDatabase)
{
    addClass(801, u"X1"_s, u"A"_s);
    addClass(802, u"X1"_s, u"B"_s);
    addClass(803, u"X1"_s, u"C"_s);
    addClass(804, u"Y2"_s, u"A"_s);
    // Check entries are found by class key and not by id. X1B is to be deleted and X1C to be
    // relettered, so one row is prepared for each.
    t.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Id, Beleg) VALUES (?, 'X1B', 8)"), {kSchool});
    t.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Id, Beleg) VALUES (?, 'X1C', 8)"), {kSchool});
    t.survey(QStringLiteral("INSERT INTO Satz96 (zSNR, X96Satz81ID, X96XYKL, X96TK) VALUES (?, 802, 'X1', 'B')"),
             {kSchool});
    // An entry of the import log. It has to outlive the first deletion, because classes remain,
    // and disappear with the last one.
    t.survey(QStringLiteral("INSERT INTO Satz20 (zSNR, I20BELEG) VALUES (?, 'KLD')"), {kSchool});
    PartClassLetters letters;
    letters.LoadPartClassLetters(t.app);
    // Receives the designations that have lost a part class. The same list is passed to both
    // calls.
    QStringList lost;
    ASSERT_TRUE(DeleteVocationalClasses(t.app, letters, {{802, u"X1"_s, u"B"_s}}, lost).ok());
    // Class 803 has moved from C to B without leaving a gap, and the list checked next has made
    // the same step.
    EXPECT_EQ(classKeys(), QStringLiteral("X1A X1B Y2A"));
    EXPECT_EQ(listKeys(letters), QStringLiteral("X1A X1B Y2A"));
    EXPECT_EQ(lost, QStringList{QStringLiteral("X1")});
    EXPECT_EQ(t.adminCount(QStringLiteral("SELECT * FROM PlausiTabelle WHERE Id = 'X1B'")), 0);
    // The entry under the old key X1C is still there: the deletion removes check entries of the
    // deleted key only.
    EXPECT_EQ(t.adminCount(QStringLiteral("SELECT * FROM PlausiTabelle WHERE Id = 'X1C'")), 1);
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT Count(*) FROM Satz96 WHERE X96Satz81ID = 802")).toInt(), 0);
    // The former C is B now, its child rows with it.
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT K82TK & K83TK FROM Satz82, Satz83 WHERE K82Satz81ID = 803 AND "
                                           "K83Satz81ID = 803"))
                  .toString(),
              QStringLiteral("BB"));
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz20"), kSchool), 1);

    // Several at once; with the last class the import log's class entries go too.
    ASSERT_TRUE(DeleteVocationalClasses(t.app, letters, {{801, u"X1"_s, u"A"_s}, {803, u"X1"_s, u"B"_s}, {804, u"Y2"_s, u"A"_s}}, lost).ok());
    // The call above had to name class 803 with the letter B, which it was given by the first
    // deletion, and not with its original C.
    EXPECT_EQ(classKeys(), QString());
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz82"), kSchool), 0);
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz83"), kSchool), 0);
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz20"), kSchool), 0);
    // X1 appears once, although two of its part classes were deleted here and one before, and the
    // list was not emptied in between.
    EXPECT_EQ(lost, (QStringList{QStringLiteral("X1"), QStringLiteral("Y2")}));
}

// Two classes with the same designation are needed: if the child rows were searched by designation
// instead of class id, the rows of 852 would change as well.
TEST_F(VocationalClassRulesTest, ANewKeyReachesEveryChildRowOfTheClassOnly)
{
    addClass(851, u"X1"_s, u"A"_s);
    addClass(852, u"X1"_s, u"B"_s);
    t.survey(QStringLiteral("INSERT INTO Satz96 (zSNR, X96Satz81ID, X96XYKL, X96TK) VALUES (?, 851, 'X1', 'A')"),
             {kSchool});
    ASSERT_TRUE(CarryVocationalKeyToChildRows(t.app, 851, u"Z9"_s, u"C"_s).ok());
    // The three tables are joined without an outer join, so a missing child row in one of them
    // would give no result at all. Three times "Z9C" therefore proves that the rows exist and have
    // the new key.
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT K82XYKL & K82TK & K83XYKL & K83TK & X96XYKL & X96TK FROM Satz82, "
                                           "Satz83, Satz96 WHERE K82Satz81ID = 851 AND K83Satz81ID = 851 AND "
                                           "X96Satz81ID = 851"))
                  .toString(),
              QStringLiteral("Z9CZ9CZ9C"));
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT K82XYKL & K82TK FROM Satz82 WHERE K82Satz81ID = 852")).toString(),
              QStringLiteral("X1B"));
}

TEST_F(VocationalClassRulesTest, TheClassListAndTheFilterBindTheSchool)
{
    // The classes are added against the key order, so the order expected below cannot come from
    // the ids or the order of insertion.
    addClass(901, u"B1"_s, u"A"_s);
    addClass(902, u"A1"_s, u"B"_s);
    addClass(903, u"A1"_s, u"A"_s);
    const BoundQuery all = VocationalClassListQuery(t.app);
    // Only the end of the statement is fixed here; the column list may grow without this check
    // failing.
    EXPECT_TRUE(all.statement.endsWith(QStringLiteral("From Satz81 WHERE zSNR = ? order by K81XYKL, K81TK")));
    QStringList order;
    auto rs = t.app.db.SurveyDb->openRecordset(all.statement, all.params);
    ASSERT_TRUE(rs.ok());
    for (auto& r = *rs.value(); !r.eof(); (void)r.moveNext())
        order << r.value(QStringLiteral("K81XYKL")).toString() + r.value(QStringLiteral("K81TK")).toString();
    EXPECT_EQ(order.join(u' '), QStringLiteral("A1A A1B B1A"));

    platform::grid::FilterClause clause;
    clause.sql = QStringLiteral("K81XYKL = ?");
    // As part of the statement this text would be true for each row. Bound as a value it is simply
    // a designation that does not exist, hence the count of 0 below.
    clause.params = {QStringLiteral("A1' OR '1'='1")};
    const BoundQuery filtered = VocationalClassFilterQuery(t.app, clause);
    // The parentheses around the clause matter: without them an Or inside a filter would bind more
    // loosely than the And, and rows of other schools could get through.
    EXPECT_EQ(filtered.statement, VocationalClassSelectList() + u" WHERE (K81XYKL = ?) AND zSNR = ? ");
    auto none = t.app.db.SurveyDb->countRows(filtered.statement, filtered.params);
    ASSERT_TRUE(none.ok());
    EXPECT_EQ(none.value(), 0);
    // The same clause with an ordinary value shows that the 0 before came from the value and not
    // from a condition that can match nothing.
    clause.params = {QStringLiteral("A1")};
    const BoundQuery a1 = VocationalClassFilterQuery(t.app, clause);
    auto two = t.app.db.SurveyDb->countRows(a1.statement, a1.params);
    ASSERT_TRUE(two.ok());
    EXPECT_EQ(two.value(), 2);
    // The footer of the class grid sums the filtered classes only.
    const FooterSums sums = GridFooterSums(t.app, 1, {}, true, clause);
    // Each class has 20 in K81S. The two A1 classes give 40; with B1 it would be 60.
    EXPECT_EQ(sums.sums.value(0), 40);
}

}  // namespace

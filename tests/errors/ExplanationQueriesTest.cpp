/*
 * Runs the rule lookups behind the explanation window on the databases of an installed test
 * school. A test puts the school, the rule rows and the form cells in place, then rowsOf asks
 * ExplanationQueryFor for a statement with its parameters, opens it on the database the query
 * names and returns the rows as text. The query reads the school context and the open windows at
 * the moment of the call, so both have to be set before it. Rows written to the tables stay in
 * place during a test, which is why tables are emptied before they are filled.
 */
#include "errors/ExplanationQueries.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "support/FakeForms.h"
#include "support/FakeSurveyWindows.h"
#include "support/InstalledSchool.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace errors;
using namespace Qt::StringLiterals;
using testing_support::survey_windows::FakeWindows;

namespace {

enum class SchoolKindFlag { General, SpecialNeeds, AdultEducation, Waldorf, Vocational };

using Cells = QMap<QString, QString>;

// The members are public because the set-up lambdas of the case tables reach them through a
// reference to this base fixture, which protected access would not allow from a test class derived
// from it.
class ExplanationQueriesTest : public testing::Test {
public:
    // The school as the statements see it; the number also selects the
    // rule rows of the two schools with rows of their own.
    void school(SchoolKindFlag kind, const QString& form, const QString& number = QStringLiteral("100001"))
    {
        core::SchoolContext& s = t.app.school;
        s.CurrentSchoolNumber = number;
        s.SchoolForm = form;
        s.IsGeneralSchool = kind == SchoolKindFlag::General;
        s.IsSpecialNeedsSchool = kind == SchoolKindFlag::SpecialNeeds;
        s.IsAdultEducationCollege = kind == SchoolKindFlag::AdultEducation;
        s.IsWaldorfSchool = kind == SchoolKindFlag::Waldorf;
        s.IsVocationalCollege = kind == SchoolKindFlag::Vocational;
        // The list and the unit length go back to defaults on each call, so one case cannot
        // influence the next. A test that needs other values has to set them after calling
        // school().
        s.G8ListSchoolForm.clear();
        s.MinutesPerUnit = 45;
    }
    // A rule table holding only the given rows.
    void rules(const QString& table, const QString& columns, const QList<QVariantList>& rows,
               bool directory = false)
    {
        // One flag chooses the database for both the delete and the inserts. Rule tables are in
        // the key tables by default; WeitereSF is written to the school directory.
        const auto run = [&](const QString& sql, const QVariantList& params = {}) {
            directory ? t.directory(sql, params) : t.keyTables(sql, params);
        };
        // Removes the installed rows as well, so an expected list can name the complete result.
        // Table and column names are joined into the text because SQL parameters can only stand
        // for values.
        run(u"DELETE FROM [" + table + u']');
        // The number of placeholders comes from the commas in the column list: "JGKLD, JGSCD012"
        // gives "?, ?". Each row therefore needs exactly one value per column, in the same order.
        const qsizetype n = columns.split(u',').size();
        QStringList marks(n, QStringLiteral("?"));
        for (const QVariantList& row : rows)
            run(u"INSERT INTO [" + table + u"] (" + columns + u") VALUES (" + marks.join(u", ") + u')', row);
    }
    // Replaces all windows, so the form given here is the only one open afterwards and its single
    // row is the current input.
    void grid(const QString& form, const Cells& cells)
    {
        windows = std::make_unique<FakeWindows>();
        windows->open(form).grid(QStringLiteral("Grid1")).row(cells);
    }

    // The rows of the statement, each as its cells joined by "|".
    QStringList rowsOf(ExplanationContext context, const QString& code, const QString& info = {})
    {
        const ExplanationQuery q = ExplanationQueryFor(t.app, *windows, {context, code, info});
        // Cleared before the checks, so that a call which fails early does not leave the column
        // names of the previous statement behind.
        fields.clear();
        // A code without a statement counts as a failure here, even if the caller expects no rows.
        // Tests for missing statements have to ask ExplanationQueryFor directly.
        if (q.statement.isEmpty()) {
            ADD_FAILURE() << "no statement for " << code.toStdString();
            return {};
        }
        // The query carries its own choice of database. Any value other than the three named ones
        // falls through to the key tables.
        platform::db::Database* db = q.database == ExplanationDatabase::SchoolDirectory ? t.app.db.SchoolDirectoryDb.get()
                                     : q.database == ExplanationDatabase::Survey        ? t.app.db.SurveyDb.get()
                                     : q.database == ExplanationDatabase::Admin         ? t.app.db.AdminDb.get()
                                                                                        : t.app.db.KeyTablesDb.get();
        auto rs = db->openRecordset(q.statement, q.params);
        // A statement the database rejects fails the test with the code and the error text, so an
        // empty list without a failure means the statement ran and matched nothing.
        if (!rs.ok()) {
            ADD_FAILURE() << code.toStdString() << ": " << rs.error().description.toStdString();
            return {};
        }
        auto& r = *rs.value();
        // Names are taken from the recordset before the first row is read, so they are available
        // even when there are no rows.
        for (int i = 0; i < r.fieldCount(); ++i)
            fields.append(r.fieldName(i));
        QStringList rows;
        for (; !r.eof(); (void)r.moveNext()) {
            QStringList cells;
            // NULL and an empty string both become an empty cell, which gives the doubled or
            // trailing bars in expected rows such as "GK||05|10|2|4".
            for (int i = 0; i < r.fieldCount(); ++i)
                cells.append(r.value(i).toString());
            rows.append(cells.join(u'|'));
        }
        return rows;
    }

    testing_support::InstalledSchool t;
    // Starts as an empty set and not as a null pointer, because rowsOf dereferences it also in
    // tests that give no form cells.
    std::unique_ptr<FakeWindows> windows = std::make_unique<FakeWindows>();
    QStringList fields;
};

// One table row: setUp runs after school() and may override what that has set, and rows are
// compared in order. The detail stands last with a default so that cases without one can leave it
// out.
struct Case {
    const char* name;
    std::function<void(ExplanationQueriesTest&)> setUp;
    ExplanationContext context;
    QString code;
    QStringList rows;
    QString info = {};
};

// The trailing blank belongs to the value. School and rule rows share this constant, so they agree
// on it.
const QString G = QStringLiteral("G ");
// An invalid QVariant is bound as SQL NULL. That differs from an empty string in a rule row, and
// the FGJG1 cases rely on the difference.
const QVariant null;

TEST_F(ExplanationQueriesTest, ClassDataStatementsNarrowTheRuleRowsToTheSchoolAndTheClass)
{
    // Three rows that differ in what restricts them: none, a grade range, and a range together
    // with another school's number. The SQ row must not appear for school 100001 even when the
    // grade fits.
    const auto cd = [](ExplanationQueriesTest& f) {
        f.rules(u"CD_Fehler"_s, u"SF, SNR, JG_Von, JG_Bis, FSP, SBH"_s,
                {{G, null, null, null, u"LE"_s, 0},
                 {G, null, u"01"_s, u"04"_s, u"ES"_s, 1},
                 {G, u"109999"_s, u"01"_s, u"04"_s, u"SQ"_s, 0}});
    };
    // One row is reachable only by grade and the other only by focus, so the result shows which of
    // the two the statement compared.
    const auto ff = [](ExplanationQueriesTest& f) {
        f.rules(u"FF_Fehler"_s, u"SF, FSP, Jg_Kurzbez_Von, Jg_Kurzbez_Bis, HSF, HART, SGL"_s,
                {{G, null, u"01"_s, u"04"_s, u"A"_s, u"X"_s, null},
                 {G, u"LE"_s, null, null, u"B"_s, u"Y"_s, null}});
    };
    // Same grades in both rows; only the school number tells them apart. The G02 row appears when
    // the G8 list selects it.
    const auto ca1 = [](ExplanationQueriesTest& f) {
        f.rules(u"CA1_Fehler"_s, u"SF, SNR, Jg_Kurzbez_Von, Jg_Kurzbez_Bis, SGL, Klassenart, OF"_s,
                {{G, null, u"01"_s, u"04"_s, u"G01"_s, u"00"_s, u"1"_s},
                 {G, u"109999"_s, u"01"_s, u"04"_s, u"G02"_s, u"00"_s, u"1"_s}});
    };
    const auto fgjg1 = [](ExplanationQueriesTest& f) {
        f.rules(u"FGJG1_Fehler"_s, u"JGKLD, JGSCD012"_s, {{u""_s, u"X1"_s}, {u"05"_s, u"06"_s}});
    };
    // Captures the cells by copy, since the returned function runs later, when the argument it was
    // built from no longer exists.
    const auto klass = [](Cells cells) {
        return [cells](ExplanationQueriesTest& f) { f.grid(u"frmKLD323"_s, cells); };
    };
    // Chains two set-ups into one and keeps copies of both for the same reason.
    const auto both = [](auto a, auto b) {
        return [a, b](ExplanationQueriesTest& f) {
            a(f);
            b(f);
        };
    };
    // Grade 02 lies between 01 and 04, so CD gives the ES row and drops LE, which has no range; an
    // empty grade gives the opposite. In the quote case the cell is compared as one odd value and
    // matches nothing, whereas pasted into the text it would have made the condition true for
    // other rows.
    const Case cases[] = {
        {"CD, empty part-class grade: rows without a grade range", both(cd, klass({{u"K81JGT"_s, u""_s}})),
         ExplanationContext::Class, u"CD"_s, {u"LE|0"_s}},
        {"CD, grade 02 inside the range", both(cd, klass({{u"K81JGT"_s, u"02"_s}})), ExplanationContext::Class,
         u"CD"_s, {u"ES|1"_s}},
        {"CD, a quote in the cell neither breaks nor widens the statement",
         both(cd, klass({{u"K81JGT"_s, u"0' Or '1'='1"_s}})), ExplanationContext::Class, u"CD"_s, {}},
        {"FF, class with a support focus: the focus instead of the grade range",
         both(ff, klass({{u"K81JG"_s, u"02"_s}, {u"K81FSP"_s, u"LE"_s}})), ExplanationContext::Class, u"FF"_s,
         {u"B|Y"_s}},
        {"FF, class without a focus: the grade range", both(ff, klass({{u"K81JG"_s, u"02"_s}})),
         ExplanationContext::Class, u"FF"_s, {u"A|X"_s}},
        {"CA1, no G8 list: only rows without a school number", both(ca1, klass({{u"K81JG"_s, u"03"_s}})),
         ExplanationContext::Class, u"CA1"_s, {u"01|04|G01|00|1"_s}},
        {"CA1, G8 list 10: the rows of the list",
         [&](ExplanationQueriesTest& f) {
             // The list is set here and not before the table runs, because school() clears it for
             // each case just before setUp is called.
             both(ca1, klass({{u"K81JG"_s, u"03"_s}}))(f);
             f.t.app.school.G8ListSchoolForm = u"10"_s;
         },
         ExplanationContext::Class, u"CA1"_s, {u"01|04|G02|00|1"_s}},
        {"FGJG1, part-class grade and grade empty: compared with ''",
         both(fgjg1, klass({{u"K81JGT"_s, u" "_s}, {u"K81JG"_s, u""_s}})), ExplanationContext::Class,
         u"FGJG1"_s, {u"|X1"_s}},
        {"FGJG1, blank part-class grade: the grade", both(fgjg1, klass({{u"K81JGT"_s, u"  "_s}, {u"K81JG"_s, u"05"_s}})),
         ExplanationContext::Class, u"FGJG1"_s, {u"05|06"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        school(SchoolKindFlag::General, G);
        c.setUp(*this);
        // The comparison includes the order of the rows.
        EXPECT_EQ(rowsOf(c.context, c.code, c.info), c.rows);
    }
}

TEST_F(ExplanationQueriesTest, SchoolsWithRuleRowsOfTheirOwnAlsoUnderTheirNumbersBeginningWith8)
{
    // The third row has no number and would fit the grade and BKZ as well. It must stay out,
    // because both numbers have a row of their own.
    rules(u"CA1_Fehler_WB"_s, u"SNR, Sem_Von, Sem_Bis, BKZ, Fachklasse, OF"_s,
          {{u"863910"_s, u"01"_s, u"04"_s, u"AR"_s, u"F1"_s, u"1"_s},
           {u"163910"_s, u"01"_s, u"04"_s, u"AR"_s, u"F2"_s, u"1"_s},
           {null, u"01"_s, u"04"_s, u"AR"_s, null, u"2"_s}});
    // Set once for both numbers, as school() and rules() leave the windows alone.
    grid(u"frmKLD323"_s, {{u"K81JG"_s, u"02"_s}, {u"K81P"_s, u"AR"_s}});
    for (const QString& number : {u"163910"_s, u"863910"_s}) {
        SCOPED_TRACE(number.toStdString());
        school(SchoolKindFlag::AdultEducation, u"WB"_s, number);
        // 163910 expects F2 and 863910 expects F1: each number finds its own row and not that of
        // its counterpart.
        EXPECT_EQ(rowsOf(ExplanationContext::Class, u"CA1"_s),
                  QStringList{u"01|04|AR|" + (number == u"163910" ? u"F2"_s : u"F1"_s) + u"|1"});
        // The school number takes part in the selection but is not among the columns shown.
        EXPECT_EQ(fields, (QStringList{u"Sem_Von"_s, u"Sem_Bis"_s, u"BKZ"_s, u"Fachklasse"_s, u"OF"_s}));
    }

    // The leavers' CH61A keeps the rows of the school's own number only for
    // that number itself.
    rules(u"CH61A_Fehler"_s, u"SNR, JG_Von, JG_Bis, SGL, FSP, AART"_s,
          {{u"164264"_s, u"01"_s, u"13"_s, u"W01"_s, null, u"A"_s},
           {null, u"01"_s, u"13"_s, u"W02"_s, null, u"B"_s}});
    school(SchoolKindFlag::Waldorf, u"FW"_s, u"164264"_s);
    EXPECT_EQ(rowsOf(ExplanationContext::Leavers, u"CH61A"_s), QStringList{u"01|13|W01||A"_s});
    // With 864264 the W01 row of 164264 still appears, and the W02 row without a number joins it.
    // Under 164264 itself the W02 row was suppressed.
    school(SchoolKindFlag::Waldorf, u"FW"_s, u"864264"_s);
    EXPECT_EQ(rowsOf(ExplanationContext::Leavers, u"CH61A"_s), (QStringList{u"01|13|W01||A"_s, u"01|13|W02||B"_s}));
}

// The codes of the school's attached forms are bound before the class's own
// values: a marker or focus with an apostrophe selects its rule rows, and
// the rows of the other codes stay out.
TEST_F(ExplanationQueriesTest, TheSchoolFormCodesAreBoundBeforeTheClassValues)
{
    // sgl and fsp describe the one attached form the school gets in WeitereSF; an empty one is
    // stored as NULL.
    struct FormCase {
        const char* name;
        SchoolKindFlag kind;
        QString form, number;
        QString sgl, fsp;  // the attached form's row
        std::function<void(ExplanationQueriesTest&)> setUp;
        QString code;
        QStringList rows;
    };
    // Links the attached form X'3 to the mark B'Z, which is the BKZ of the rule row the first case
    // expects. Both contain an apostrophe, so each step of the lookup has to cope with one.
    t.keyTables(u"INSERT INTO SF_Kennzeichen (SGL, Kennzeichen) VALUES (?, ?)"_s, {u"X'3"_s, u"B'Z"_s});
    const FormCase cases[] = {
        {"CA1 of an adult-education college by its mark", SchoolKindFlag::AdultEducation, u"WB"_s, u"100006"_s,
         u"X'3"_s, {},
         [](ExplanationQueriesTest& f) {
             // The BY row has the same grades and no school number, so only the mark can exclude
             // it.
             f.rules(u"CA1_Fehler_WB"_s, u"SNR, Sem_Von, Sem_Bis, BKZ, OF"_s,
                     {{null, u"01"_s, u"04"_s, u"B'Z"_s, u"1"_s}, {null, u"01"_s, u"04"_s, u"BY"_s, u"2"_s}});
             f.grid(u"frmKLD323"_s, {{u"K81JG"_s, u"02"_s}, {u"K81P"_s, u"B'Z"_s}});
         },
         u"CA1"_s, {u"01|04|B'Z|1"_s}},
        {"FF of a Waldorf school by its focus", SchoolKindFlag::Waldorf, u"FW"_s, u"100007"_s, {}, u"L'"_s,
         [](ExplanationQueriesTest& f) {
             // Both rows fit form and grade; the school's focus L' has to leave out the GG row.
             f.rules(u"FF_Fehler"_s, u"SF, FSP, Jg_Kurzbez_Von, Jg_Kurzbez_Bis, HSF, HART, SGL"_s,
                     {{u"FW"_s, u"L'"_s, u"01"_s, u"04"_s, u"A"_s, u"X"_s, null},
                      {u"FW"_s, u"GG"_s, u"01"_s, u"04"_s, u"B"_s, u"Y"_s, null}});
             f.grid(u"frmKLD323"_s, {{u"K81JG"_s, u"02"_s}, {u"K81SGL"_s, u""_s}});
         },
         u"FF"_s, {u"A|X"_s}},
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.name);
        school(c.kind, c.form, c.number);
        // Leaves the school with exactly the attached form inserted next, whatever was installed
        // for its number.
        t.directory(u"DELETE * FROM WeitereSF WHERE SNR = ?"_s, {c.number});
        t.directory(u"INSERT INTO WeitereSF (SNR, SGL, FSP) VALUES (?, ?, ?)"_s,
                    {c.number, c.sgl.isEmpty() ? QVariant() : QVariant(c.sgl),
                     c.fsp.isEmpty() ? QVariant() : QVariant(c.fsp)});
        c.setUp(*this);
        EXPECT_EQ(rowsOf(ExplanationContext::Class, c.code), c.rows);
        // The query is built a second time because rowsOf returns the rows but not the statement
        // text.
        const ExplanationQuery q = ExplanationQueryFor(t.app, *windows, {ExplanationContext::Class, c.code, {}});
        // Two apostrophes in a row would mean a value written into the text with its quote
        // doubled, or an empty literal. Neither may occur when the values are bound as parameters.
        EXPECT_FALSE(q.statement.contains(u"''"_s)) << q.statement.toStdString();
    }
}

TEST_F(ExplanationQueriesTest, AttachedSchoolFormsWithoutAClass)
{
    school(SchoolKindFlag::General, u"GE"_s, u"100003"_s);
    // The school has two attached forms, A05 and B02; Z01 belongs to no school number and is the
    // fallback.
    rules(u"WeitereSF"_s, u"SNR, SGL, FSP"_s,
          {{u"100003"_s, u"A05"_s, null}, {u"100003"_s, u"B02"_s, null}, {null, u"Z01"_s, null}}, true);
    // The result is the attached forms minus those that the classes use, so installed classes have
    // to go first. With one class on A05, only B02 is left.
    t.survey(u"DELETE FROM Satz81"_s);
    t.survey(u"INSERT INTO Satz81 (zSNR, K81KLAK, K81JG, K81P, K81SGL) VALUES ('100003', '05A', '05', 'A', 'A05')"_s);
    EXPECT_EQ(rowsOf(ExplanationContext::Class, u"BC"_s), QStringList{u"B02"_s});
    // The marks are not left behind for the next user of the list.
    EXPECT_EQ(t.app.school.AttachedSchoolFormCount, 0);

    // Every attached form in use: the rows without a school number.
    t.survey(u"INSERT INTO Satz81 (zSNR, K81KLAK, K81JG, K81P, K81SGL) VALUES ('100003', '06B', '06', 'B', 'B02')"_s);
    EXPECT_EQ(rowsOf(ExplanationContext::Class, u"BC"_s), QStringList{u"Z01"_s});
}

TEST_F(ExplanationQueriesTest, TeachingStatementsFollowTheMainLineAndTheTimeModel)
{
    // The two rule sets are linked by number: GK with 1 leads to the hours 2 to 4, LK with 2 to
    // the hours 1 to 3. A wrong group kind would therefore show up in the hours as well.
    rules(u"UC_Fehler"_s, u"ArtderGruppe, BG, JG_Von, JG_Bis, Parall_Von, Parall_Bis, SF, SF2, zähler"_s,
          {{u"GK"_s, null, u"05"_s, u"10"_s, u"a"_s, u"f"_s, u"GE"_s, null, 1},
           {u"LK"_s, null, u"05"_s, u"10"_s, u"a"_s, u"f"_s, u"GE"_s, null, 2}});
    rules(u"UD_Fehler"_s, u"ID_Zähler, ErtWoStd_Von, ErtWoStd_Bis"_s, {{1, 2, 4}, {2, 1, 3}});
    t.survey(u"DELETE FROM Satz71"_s);
    // The stored main line of lesson 7, marked H, with group kind GK. The follow lines in the
    // form, marked F, have an empty group kind and take theirs from here.
    t.survey(u"INSERT INTO Satz71 (zSNR, U71UENR, U71ZM, U71JG, U71AG, U71FACH) VALUES ('100003', '7', 'H', '06', "
             u"'GK', 'D')"_s);

    school(SchoolKindFlag::General, u"GE"_s, u"100003"_s);
    // A follow line without a group kind: the main line's.
    grid(u"frmUVD223"_s, {{u"U71UENR"_s, u"7"_s}, {u"U71ZM"_s, u"F"_s}, {u"U71AG"_s, u""_s},
                           {u"U71JG"_s, u"06"_s}, {u"U71FACH"_s, u""_s}});
    // The empty group kind is replaced by the stored GK, so the LK row stays out although its
    // grades 05 to 10 also fit.
    EXPECT_EQ(rowsOf(ExplanationContext::Teaching, u"UC"_s), QStringList{u"GK|05|10|a|f|"_s});

    // Now the current line is the main line and supplies GK itself, so the test of the time model
    // does not depend on the stored row.
    grid(u"frmUVD223"_s, {{u"U71UENR"_s, u"7"_s}, {u"U71ZM"_s, u"H"_s}, {u"U71AG"_s, u"GK"_s},
                           {u"U71JG"_s, u"06"_s}, {u"U71BG"_s, u""_s}});
    struct Model {
        int minutes;
        QString from;
        QString row;
    };
    // With 45 minutes per unit the hours appear as stored, 2 to 4. With 1 the statement gives
    // minutes, 2 × 45 = 90 and 4 × 45 = 180, and the column has a different name.
    for (const Model& m : {Model{45, u"ErtWoSt_Von"_s, u"GK||05|10|2|4"_s}, Model{1, u"ErtMin_Von"_s, u"GK||05|10|90|180"_s}}) {
        SCOPED_TRACE(m.minutes);
        // Has to follow school(), which sets this to 45.
        t.app.school.MinutesPerUnit = m.minutes;
        EXPECT_EQ(rowsOf(ExplanationContext::Teaching, u"UD"_s), QStringList{m.row});
        // Index 4 is the lower bound in the six columns shown. value() gives an empty string
        // instead of going out of range if the statement had fewer columns.
        EXPECT_EQ(fields.value(4), m.from);
    }

    // UEN: a follow line's group comes from its stored main line.
    rules(u"UE_Fehler1_Neu"_s, u"Gruppe, SF, KZ_Fach"_s, {{u"GK"_s, u"GE"_s, 1}, {u"LK"_s, u"GE"_s, 2}});
    // The subject rows hang on the group rows by number: GK has 1 and leads to D, LK has 2 and
    // leads to M.
    rules(u"UE_Fehler2_Neu"_s, u"Fach, ID_Fach"_s, {{u"D"_s, 1}, {u"M"_s, 2}});
    grid(u"frmUVD223"_s, {{u"U71UENR"_s, u"7"_s}, {u"U71ZM"_s, u"F"_s}, {u"U71AG"_s, u""_s}});
    EXPECT_EQ(rowsOf(ExplanationContext::Teaching, u"UEN"_s), QStringList{u"GK|D"_s});
    // A main line uses the group kind in its own cell. L'K has no rule row, so the list is empty,
    // and the apostrophe must not make the statement fail, which rowsOf would report.
    grid(u"frmUVD223"_s, {{u"U71UENR"_s, u"7"_s}, {u"U71ZM"_s, u"H"_s}, {u"U71AG"_s, u"L'K"_s}});
    EXPECT_EQ(rowsOf(ExplanationContext::Teaching, u"UEN"_s), QStringList{});
}

TEST_F(ExplanationQueriesTest, MainLineOfALessonIsFoundAmongTheLinesOfTheCurrentOne)
{
    school(SchoolKindFlag::General, u"GE"_s, u"100003"_s);
    t.survey(u"DELETE FROM Satz71"_s);
    // Each column gets a different value, so a mix-up of two fields in the result cannot go
    // unnoticed.
    t.survey(u"INSERT INTO Satz71 (zSNR, U71UENR, U71ZM, U71JG, U71P, U71AG, U71FACH, U71BG) VALUES ('100003', '9', "
             u"'H', '07', 'b', 'WP', 'BI', 'X')"_s);
    // The form shows only a follow line of lesson 9; the values expected below can come only from
    // the stored main line.
    grid(u"frmUVD223"_s, {{u"U71UENR"_s, u"9"_s}, {u"U71ZM"_s, u"F"_s}});
    const MainLineValues main = MainLineOf(t.app, *windows, u"9"_s).value();
    EXPECT_EQ((QStringList{main.grade, main.classLetter, main.groupKind, main.subject, main.track}),
              (QStringList{u"07"_s, u"b"_s, u"WP"_s, u"BI"_s, u"X"_s}));
    // A lesson without a main line is no error: the call succeeds and its fields are empty, so
    // callers have to test the fields and not the result.
    const MainLineValues none = MainLineOf(t.app, *windows, u"10"_s).value();
    EXPECT_TRUE(none.groupKind.isEmpty() && none.subject.isEmpty());
}

TEST_F(ExplanationQueriesTest, ControlListsAreReadWhereTheSchemaHoldsThem)
{
    school(SchoolKindFlag::General, G);
    t.admin(u"DELETE FROM KontrollAnlistung"_s);
    // This list is in the admin database and not among the key tables, so rowsOf finds it only if
    // the query names that database.
    t.admin(u"INSERT INTO KontrollAnlistung (Lehrername, Std80, Std81) VALUES ('Meier', 1.5, 2)"_s);
    EXPECT_EQ(rowsOf(ExplanationContext::Teacher, u"BVH"_s), QStringList{u"Meier|1.5|2"_s});
    // The statement renames the hour columns: Std80 appears as "Grund 170" and Std81 as "Grund
    // 370".
    EXPECT_EQ(fields, (QStringList{u"Lehrername"_s, u"Grund 170"_s, u"Grund 370"_s}));
    EXPECT_EQ(ExplanationQueryFor(t.app, *windows, {ExplanationContext::Teacher, u"BVH"_s, {}}).windowCaption,
              u"Kontrollanlistung"_s);
}

TEST_F(ExplanationQueriesTest, CodesWithoutAStatementInTheirContextGiveNone)
{
    struct Miss {
        SchoolKindFlag kind;
        ExplanationContext context;
        QString code;
        QString info;
    };
    // CD and BC1 have statements for a class at a general school. They are missing here because
    // the context or the school kind differs, and FJ3 is missing because its detail is empty.
    const Miss misses[] = {
        {SchoolKindFlag::General, ExplanationContext::Class, u"QA"_s, {}},
        {SchoolKindFlag::Vocational, ExplanationContext::Class, u"BC1"_s, {}},
        {SchoolKindFlag::AdultEducation, ExplanationContext::Class, u"FG"_s, {}},
        {SchoolKindFlag::General, ExplanationContext::Class, u"FJ3"_s, {}},
        {SchoolKindFlag::Vocational, ExplanationContext::Teaching, u"UFN"_s, {}},
        {SchoolKindFlag::General, ExplanationContext::None, u"CD"_s, {}},
        {SchoolKindFlag::General, ExplanationContext::Teacher, u"CD"_s, {}},
    };
    for (const Miss& m : misses) {
        SCOPED_TRACE(m.code.toStdString());
        school(m.kind, G);
        // Asked directly, because rowsOf would report the empty statement as a failure.
        EXPECT_TRUE(ExplanationQueryFor(t.app, *windows, {m.context, m.code, m.info}).statement.isEmpty());
    }
    // FJ3 reads the school number out of the finding's detail.
    rules(u"WeitereSF"_s, u"SNR, SGL, FSP"_s, {{u"123456"_s, null, u"LE"_s}}, true);
    // The number 123456 is cut out of the surrounding text and selects the directory row. The
    // current school is 100001, so its own number could not have found it.
    EXPECT_EQ(rowsOf(ExplanationContext::Class, u"FJ3"_s, u"Schule Nummer: 123456"_s), QStringList{u"LE"_s});
}

TEST_F(ExplanationQueriesTest, TheFirstOpenFormInTheWindowsOrderChoosesTheContext)
{
    struct Open {
        QStringList forms;
        ExplanationContext context;
    };
    // The rank of the open forms decides here too: frmSCD011_7 comes before frmSCD012BK, and
    // frmABIERGA gives way to frmSCD012A. Unlike in the error window, frmSCD011_6 leads to no
    // context.
    const Open cases[] = {
        {{}, ExplanationContext::None},
        {{u"frmLID123"_s}, ExplanationContext::Teacher},
        {{u"frmLID123"_s, u"frmUVD223FW"_s}, ExplanationContext::Teaching},
        {{u"frmUVD223"_s, u"frmKLD323BK"_s}, ExplanationContext::Class},
        {{u"frmSCD011_7"_s, u"frmSCD012BK"_s}, ExplanationContext::SchoolData7},
        {{u"frmSCD011_6"_s}, ExplanationContext::None},
        {{u"frmABIERGA"_s, u"frmSCD012A"_s}, ExplanationContext::Leavers},
        {{u"frmKLD323_Alter"_s, u"frmABIERBK"_s}, ExplanationContext::Examination},
        {{u"frmKLD323BK_Alter"_s}, ExplanationContext::AgeStructure},
    };
    for (const Open& c : cases) {
        // Declared inside the loop, so the forms of one case are closed before the next case opens
        // its own.
        std::vector<std::unique_ptr<testing_support::FakeWindow>> open;
        for (const QString& form : c.forms)
            open.push_back(std::make_unique<testing_support::FakeWindow>(t.app.forms, form));
        EXPECT_EQ(ExplanationContextOf(t.app.forms), c.context) << c.forms.join(u',').toStdString();
    }
}

// Leaves the rule tables as installed and makes no claim about the rows. What it checks is that
// each statement that exists is accepted by its database, for each pairing of school and context;
// errors surface through rowsOf.
TEST_F(ExplanationQueriesTest, EveryStatementReadsTheInstalledRuleTablesAtEverySchoolKind)
{
    struct Context {
        ExplanationContext context;
        QString form;
        QStringList codes;
    };
    const Context contexts[] = {
        {ExplanationContext::Class, u"frmKLD323"_s,
         {u"BC"_s, u"BC1"_s, u"CF"_s, u"CG"_s, u"KC"_s, u"FJ3"_s, u"CA1"_s, u"CD"_s, u"CE"_s, u"FF"_s, u"FG"_s,
          u"FGF"_s, u"FGJG1"_s, u"RA2"_s, u"RA4"_s, u"SA"_s, u"SB"_s, u"SK"_s, u"SL"_s, u"SM"_s, u"SN"_s, u"SO"_s,
          u"SP"_s, u"TJ"_s, u"TZ"_s}},
        {ExplanationContext::AgeStructure, u"frmKLD323_Alter"_s, {u"CA35"_s}},
        {ExplanationContext::Teacher, u"frmLID123"_s,
         {u"BCG"_s, u"BW"_s, u"BZ1"_s, u"BZ4"_s, u"DE1"_s, u"DE2"_s, u"DB5A"_s, u"DB5B"_s, u"DI"_s, u"AD525"_s,
          u"BVH"_s}},
        {ExplanationContext::Teaching, u"frmUVD223"_s,
         {u"UC"_s, u"UD"_s, u"UEN"_s, u"UFN"_s, u"UGN"_s, u"UHN"_s, u"KB"_s, u"KD"_s}},
        {ExplanationContext::SchoolData7, u"frmSCD011_7"_s, {u"LD"_s}},
        {ExplanationContext::Leavers, u"frmSCD012BK"_s,
         {u"AF"_s, u"AG"_s, u"AA44A"_s, u"AT"_s, u"AC"_s, u"BA1"_s, u"BA3"_s, u"BC2"_s, u"CA41"_s, u"CB42"_s,
          u"CC42"_s, u"CD44A"_s, u"CE44A"_s, u"CE44B"_s, u"CG61A"_s, u"CH61A"_s, u"CI61A"_s, u"CK61B"_s,
          u"FC61A"_s}},
        {ExplanationContext::Examination, u"frmABIERGA"_s, {u"F12"_s}},
    };
    struct School {
        SchoolKindFlag kind;
        QString form;
        QString number;
    };
    // Covers the five school kinds at least once and adds schools such as 863910 and 164264, whose
    // numbers select rule rows of their own.
    const School schools[] = {
        {SchoolKindFlag::General, u"GE"_s, u"100003"_s},     {SchoolKindFlag::General, u"H "_s, u"190860"_s},
        {SchoolKindFlag::SpecialNeeds, u"S "_s, u"100004"_s}, {SchoolKindFlag::AdultEducation, u"WB"_s, u"100006"_s},
        {SchoolKindFlag::AdultEducation, u"WB"_s, u"863910"_s}, {SchoolKindFlag::Waldorf, u"FW"_s, u"100007"_s},
        {SchoolKindFlag::Waldorf, u"FW"_s, u"164264"_s},     {SchoolKindFlag::Vocational, u"BK"_s, u"100005"_s},
    };
    // One row with the class, teaching and leavers columns together, so the same cells serve
    // whichever form a statement reads.
    const Cells cells{{u"K81JG"_s, u"05"_s}, {u"K81JGT"_s, u"05"_s}, {u"K81SGL"_s, u"A01"_s},
                      {u"K81FK"_s, u"10101"_s}, {u"U71UENR"_s, u"1"_s}, {u"U71ZM"_s, u"F"_s},
                      {u"U71BG"_s, u"X"_s},      {u"V51SGL"_s, u"A01"_s}, {u"V51JG"_s, u"11"_s}};
    for (const School& school : schools) {
        for (const Context& c : contexts) {
            windows = std::make_unique<FakeWindows>();
            // The BK, WB and FW variants are open beside the context's own form and hold the same
            // cells, so a statement that reads one of them also finds values.
            for (const QString& form :
                 {c.form, u"frmKLD323BK"_s, u"frmUVD223WB"_s, u"frmUVD223FW"_s, u"frmUVD223BK"_s})
                windows->open(form).grid(u"Grid1"_s).row(cells);
            for (const QString& code : c.codes) {
                SCOPED_TRACE(school.number.toStdString() + ' ' + code.toStdString());
                // Repeated for each code, so that nothing one statement leaves in the school
                // context reaches the next. The loop variable hides the method of the same name,
                // hence the explicit this.
                this->school(school.kind, school.form, school.number);
                // The detail contains a six-digit number and a short code, so that statements
                // which take a value from it, such as FJ3, are built too.
                const ExplanationQuery q = ExplanationQueryFor(t.app, *windows, {c.context, code, u"Detail 123456 X1"_s});
                if (q.statement.isEmpty())
                    continue;  // the code has no statement at this school (checked above)
                (void)rowsOf(c.context, code, u"Detail 123456 X1"_s);
            }
        }
    }
}

}  // namespace

/*
 * Tests the logic behind the migration form without a window, on the databases of an installed
 * school. Classes go into Satz81, PrepareMigrationRows turns them into rows of Satz98, and the
 * tests read these back through the form's own list statement. Further tests cover deleting rows
 * with their findings in PlausiTabelle, the range of typed counts, the conditions made from filter
 * texts, and the control number kept in Satz84. Where data are needed, a MigrationFormFixture
 * clears the tables and sets the school first, since Insert takes the school number from the app.
 */
#include "SmallSurveyFixture.h"

#include "support/DatabaseFaults.h"

#include "platform/db/JetValues.h"
#include "platform/grid/GridFilter.h"
#include "surveys/common/ErrorColumn.h"
#include "surveys/common/SurveyTexts.h"
#include "surveys/small/migration/ControlSum.h"
#include "surveys/small/migration/MigrationForm.h"

#include <vector>

using namespace surveys::small::migration;
using namespace small_testing;
using testing_support::InstalledSchool;

namespace {

class MigrationFormFixture {
public:
    // The form steers the tests: "GY" ends up as a general school and "BK" as a vocational
    // college, which changes how classes are keyed. The old rows and findings go first because the
    // tests compare exact counts.
    explicit MigrationFormFixture(const QString& form = QStringLiteral("GY"))
    {
        testing_support::RemoveSampleSurveyRows(*t.app.db.SurveyDb);
        SetSchoolKind(t.app, QStringLiteral("100001"), form);
        t.admin(QStringLiteral("DELETE FROM PlausiTabelle"));
    }

    // The class key K81KLAK is jg and p joined, so "05" and "a" give "05a", and an empty p leaves
    // "01" alone. K81SORT is 1 for each class, so it cannot decide their order.
    void addClass(const QString& jg, const QString& p, int s, int al, const QVariant& sgl = {},
                  const QString& xykl = {}, const QString& tk = {})
    {
        Insert(t, QStringLiteral("Satz81"),
               {{QStringLiteral("K81KLAK"), QString(jg + p)}, {QStringLiteral("K81JG"), jg}, {QStringLiteral("K81P"), p},
                {QStringLiteral("K81TK"), tk}, {QStringLiteral("K81XYKL"), xykl}, {QStringLiteral("K81S"), s},
                {QStringLiteral("K81AL"), al}, {QStringLiteral("K81SGL"), sgl}, {QStringLiteral("K81SORT"), 1}});
    }

    // Reads with the statement the form itself lists by, so the keys come in the order the user
    // would see. If the query fails, the expectation reports it and the loop is skipped, which
    // returns an empty list.
    QStringList rowKeys()
    {
        QStringList keys;
        auto rs = t.app.db.SurveyDb->openRecordset(MigrationListStatement(), {t.app.school.CurrentSchoolNumber});
        EXPECT_TRUE(rs.ok());
        for (; rs.ok() && !rs.value()->eof(); (void)rs.value()->moveNext())
            keys.append(rs.value()->value(QStringLiteral("X98KLAKX")).toString());
        return keys;
    }

    InstalledSchool t;
};

TEST(MigrationFormTest, OpeningMakesARowPerClassWithoutTrackZ01)
{
    MigrationFormFixture f;
    // The classes are added out of order, so the sorted keys expected below cannot come from the
    // order of insertion.
    f.addClass(QStringLiteral("06"), QStringLiteral("a"), 20, 2);
    f.addClass(QStringLiteral("05"), QStringLiteral("b"), 22, 3);
    f.addClass(QStringLiteral("05"), QStringLiteral("a"), 21, 4);
    // Track "Z01" must give no row: four classes, three rows.
    f.addClass(QStringLiteral("07"), QStringLiteral("z"), 30, 9, QStringLiteral("Z01"));
    // Set beforehand so that the empty value afterwards shows that PrepareMigrationRows clears it.
    f.t.app.TotalCheckRunning = QStringLiteral("Wahr");
    EXPECT_EQ(PrepareMigrationRows(f.t.app), 3);
    EXPECT_TRUE(f.t.app.TotalCheckRunning.isEmpty());
    EXPECT_EQ(f.rowKeys(), (QStringList{QStringLiteral("05a"), QStringLiteral("05b"), QStringLiteral("06a")}));
    EXPECT_TRUE(f.t.ui.messages.isEmpty());

    // The class data beside the rows, and the school's sums without "Z01".
    const ClassSums sums = LoadClassSums(f.t.app);
    // The sums are looked up by the key in upper case: the class stored as "05b" is found under
    // "05B".
    EXPECT_EQ(sums.pupils.value(QStringLiteral("05B")), 22);
    EXPECT_EQ(sums.foreigners.value(QStringLiteral("05A")), 4);
    // 20 + 22 + 21 = 63 pupils and 2 + 3 + 4 = 9 foreigners; with the "Z01" class they would be 93
    // and 18.
    EXPECT_EQ(sums.schoolPupils, 63);
    EXPECT_EQ(sums.schoolForeigners, 9);
}

TEST(MigrationFormTest, WithoutClassesTheWindowSaysSoAndAddsNoRow)
{
    MigrationFormFixture f;
    // A school whose only class is in track "Z01" counts as one without classes.
    f.addClass(QStringLiteral("07"), QStringLiteral("z"), 30, 9, QStringLiteral("Z01"));
    EXPECT_EQ(PrepareMigrationRows(f.t.app), 0);
    // Stops the test here if there is no message, because first() must not be called on an empty
    // list.
    ASSERT_EQ(f.t.ui.messages.size(), 1);
    EXPECT_EQ(f.t.ui.messages.first().text,
              QStringLiteral("         Es sind keine KLD-Daten vorhanden!\nEs können daher keine Klassen vorgegeben "
                             "werden!\n"));
    EXPECT_EQ(f.t.ui.messages.first().title, QStringLiteral("Hinweis"));
    EXPECT_TRUE(f.rowKeys().isEmpty());
}

TEST(MigrationFormTest, VocationalRowsMatchTheirClassesByCodeAndLetter)
{
    MigrationFormFixture f(QStringLiteral("BK"));
    // Without a letter p the key is just "01", the same as that of the "Z01" class below. Only the
    // K81TK appended to it makes the lookup key "01A".
    f.addClass(QStringLiteral("01"), {}, 18, 2, QStringLiteral("A12"), QStringLiteral("BKA1"), QStringLiteral("A"));
    f.addClass(QStringLiteral("01"), {}, 40, 9, QStringLiteral("Z01"), QStringLiteral("BKZ1"));
    EXPECT_EQ(PrepareMigrationRows(f.t.app), 1);
    const ClassSums sums = LoadClassSums(f.t.app);
    // K81KLAK & K81TK: "01" & "A".
    EXPECT_EQ(sums.pupils.value(QStringLiteral("01A")), 18);
    // The 40 pupils of the "Z01" class are left out, otherwise the sum would be 58.
    EXPECT_EQ(sums.schoolPupils, 18);
}

TEST(MigrationFormTest, DeletingRowsTakesTheirFindingsAlongAsOneUnit)
{
    MigrationFormFixture f;
    const QString snr = f.t.app.school.CurrentSchoolNumber;
    // Rows and findings are inserted directly, one finding of Beleg 19 per class key, so the
    // finding's ID equals X98KLAKX and can be deleted by it.
    for (const char* key : {"05a", "05b", "06a"}) {
        Insert(f.t, QStringLiteral("Satz98"), {{QStringLiteral("X98KLAKX"), QString::fromLatin1(key)}});
        f.t.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol) VALUES (?, 19, ?, 'N4')"),
                  {snr, QString::fromLatin1(key)});
    }
    ASSERT_TRUE(DeleteMigrationRows(f.t.app, {QStringLiteral("05a"), QStringLiteral("06a")}).ok());
    EXPECT_EQ(f.rowKeys(), QStringList{QStringLiteral("05b")});
    EXPECT_EQ(f.t.adminCount(QStringLiteral("SELECT * FROM PlausiTabelle")), 1);
    // After the delete the school's row in Gesamtprüfung must hold this PlDatum.
    EXPECT_EQ(f.t.app.db.AdminDb->scalar(QStringLiteral("SELECT PlDatum FROM Gesamtprüfung WHERE zSNR = ?"), {snr})
                  .value()
                  .toString(),
              QStringLiteral("11.11.1981"));

    // A failing row delete keeps the findings too.
    testing_support::FailWritesTo(f.t.app.paths.SurveyDbPath, QStringLiteral("Satz98"), QStringLiteral("DELETE"));
    // Row and finding have to stand or fall together. Were the findings removed separately, the
    // count below would be 0 while the row "05b" is still there.
    EXPECT_FALSE(DeleteMigrationRows(f.t.app, {QStringLiteral("05b")}).ok());
    EXPECT_EQ(f.rowKeys(), QStringList{QStringLiteral("05b")});
    EXPECT_EQ(f.t.adminCount(QStringLiteral("SELECT * FROM PlausiTabelle")), 1);

    // One row gets a plain question; from two on the text names the number of selected rows.
    EXPECT_EQ(DeleteQuestion(1).text, QStringLiteral("Datensatz löschen?"));
    EXPECT_EQ(DeleteQuestion(2).text,
              QStringLiteral("Achtung!\nEs sind 2 Datensätze selektiert.\n\nAlle selektierten Datenzeilen löschen?"));
    EXPECT_EQ(DeleteQuestion(2).title, QStringLiteral("Klassendaten löschen"));
}

TEST(MigrationFormTest, CountsAreWholeNumbersUpTo32767)
{
    MigrationFormFixture f;
    surveys::common::EntryRefusals refusals(f.t.app);
    // 32767 is the highest count accepted. An empty text is accepted too and reads as 0 through
    // toInt.
    const std::vector<std::pair<const char*, QVariant>> accepted = {{"0", 0}, {"17", 17}, {"32767", 32767}, {"", 0}};
    for (const auto& [text, value] : accepted) {
        QVariant v = QString::fromLatin1(text);
        EXPECT_TRUE(ValidateMigrationCount(refusals, v)) << text;
        EXPECT_EQ(v.toInt(), value.toInt()) << text;
    }
    // Refused are one above the limit, a negative number, a text with a letter, a fraction and a
    // number far too large. A refusal also sets GridInputRejected.
    for (const char* text : {"32768", "-1", "1a", "2.5", "1234567"}) {
        QVariant v = QString::fromLatin1(text);
        EXPECT_FALSE(ValidateMigrationCount(refusals, v)) << text;
        EXPECT_TRUE(f.t.app.forms.GridInputRejected);
    }
}

TEST(MigrationFormTest, FilterTextsBecomeBoundConditions)
{
    using platform::grid::buildFilter;
    struct Case {
        const char* column;
        const char* text;
        const char* sql;
        std::vector<const char*> params;
    };
    const QString errors = QString::fromUtf16(surveys::common::kErrorColumn);
    // A text without an operator is searched by its beginning, so "a" and "a*" bind the same value
    // "a*". An operator such as ">" or NOT LIKE moves into the statement, and only the value
    // becomes a parameter. KurzBezBK is filtered by an expression of two columns.
    const std::vector<Case> cases = {
        {"X98KLAKX", "a*", "([X98KLAKX] LIKE ?)", {"a*"}},
        {"X98KLAKX", "a", "([X98KLAKX] LIKE ?)", {"a*"}},
        {"X98KLAKX", "NOT LIKE a*", "([X98KLAKX] NOT LIKE ?)", {"a*"}},
        {"X98PER", "> 100", "([X98PER] > ?)", {"100"}},
        {"KurzBezBK", "BKA*", "((X98XYKL & X98TK) LIKE ?)", {"BKA*"}},
        {"X98KLAKX", "''", "([X98KLAKX] LIKE ?)", {"*"}},  // a plain text emptied: any value
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        platform::grid::FilterColumn col = MigrationFilterColumn(QString::fromLatin1(c.column));
        col.text = QString::fromUtf8(c.text);
        const platform::grid::FilterResult r = buildFilter({col});
        ASSERT_FALSE(r.error.has_value());
        EXPECT_EQ(r.clause.sql, QString::fromUtf8(c.sql));
        // An unequal number of parameters ends the test before at() could read past the end.
        ASSERT_EQ(r.clause.params.size(), static_cast<qsizetype>(c.params.size()));
        for (size_t i = 0; i < c.params.size(); ++i)
            EXPECT_EQ(r.clause.params.at(static_cast<qsizetype>(i)).toString(), QString::fromUtf8(c.params[i]));
    }
    // The findings column by its words; other words are refused.
    platform::grid::FilterColumn findings = MigrationFilterColumn(errors);
    findings.text = QStringLiteral("fehler");
    EXPECT_EQ(buildFilter({findings}).clause.sql, QStringLiteral("([HFehler] > 0 Or [MFehler] > 0 Or [Hinweis] > 0)"));
    findings.text = QStringLiteral("OhneFehler");
    // Nz makes a missing count a 0, so a row whose counts are NULL is still found as one without
    // findings. The opposite condition needs no Nz, because NULL > 0 is not true.
    EXPECT_EQ(buildFilter({findings}).clause.sql, QStringLiteral("(Nz([HFehler], 0) = 0 And Nz([MFehler], 0) = 0 And Nz([Hinweis], 0) = 0)"));
    findings.text = QStringLiteral("ja");
    EXPECT_TRUE(buildFilter({findings}).error.has_value());
    // The class data beside the rows cannot be filtered.
    platform::grid::FilterColumn pupils = MigrationFilterColumn(QStringLiteral("Insgesamt"));
    pupils.text = QStringLiteral("5");
    // A text on such a column yields no condition at all, so the list would stay unfiltered.
    EXPECT_TRUE(buildFilter({pupils}).clause.isEmpty());

    // The filtered list puts the condition before the school; the value typed
    // is never part of the statement.
    platform::grid::FilterColumn key = MigrationFilterColumn(QStringLiteral("X98KLAKX"));
    // The quote and the SQL after it must arrive as a bound value, not as part of the condition.
    key.text = QStringLiteral("x' OR 1=1 --");
    const platform::grid::FilterResult r = buildFilter({key});
    const surveys::common::ListQuery q =
        surveys::common::FilteredList(MigrationFilterParameters(), r.clause, QStringLiteral("100001"));
    EXPECT_FALSE(q.statement.contains(QStringLiteral("OR 1=1")));
    // The placeholder of the filter stands before that of zSNR, so the parameters must follow the
    // same order, with the school number last.
    EXPECT_TRUE(q.statement.endsWith(QStringLiteral(" WHERE (([X98KLAKX] LIKE ?)) AND zSNR = ?  order by X98SORT, X98KLAKX")))
        << q.statement.toStdString();
    EXPECT_EQ(q.params.last().toString(), QStringLiteral("100001"));
}

// --- the control number ------------------------------------------------------------

TEST(MigrationFormTest, AMissingTotalsRowIsAddedWithTheEnteredTotalsNull)
{
    struct Case {
        const char* form;
        std::vector<const char*> nullColumns;
    };
    // Which totals start as NULL depends on the school form. The blank in "S " belongs to the
    // code, as SetSchoolKind compares it that way.
    const std::vector<Case> cases = {
        {"GY", {"K84S", "K84BEHW", "K84GEMU", "K84INTW"}},
        {"S ", {"K84ALW"}},
        {"BK", {"K84S", "K84X98", "K84X110W"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        MigrationFormFixture f(QString::fromLatin1(c.form));
        f.t.survey(QStringLiteral("DELETE FROM Satz84"));
        f.t.app.version = {4, 2, 17};
        // The result tells whether a row was added: true for the emptied table, false on the
        // second call, which finds the row.
        ASSERT_TRUE(EnsureTotalsRow(f.t.app).value());
        EXPECT_FALSE(EnsureTotalsRow(f.t.app).value());
        auto value = [&](const QString& column) {
            return f.t.surveyValue(u"SELECT " + column + u" FROM Satz84 WHERE zSNR = ?",
                                   {f.t.app.school.CurrentSchoolNumber});
        };
        for (const char* column : c.nullColumns)
            EXPECT_TRUE(platform::db::isNull(value(QString::fromLatin1(column)))) << column;
        EXPECT_EQ(value(QStringLiteral("K84ZUW")).toInt(), 0);
        // K84Version joins the first two parts of the version, 4 and 2, to "42"; the third part,
        // 17, goes to K84VersBuild.
        EXPECT_EQ(value(QStringLiteral("K84Version")).toString(), QStringLiteral("42"));
        EXPECT_EQ(value(QStringLiteral("K84VersBuild")).toInt(), 17);
        const ControlNumber n = ReadControlNumber(f.t.app);
        // The untouched K84ZUW of 0 is read as the text "0" and not as an empty one.
        EXPECT_EQ(n.number, QStringLiteral("0"));
        EXPECT_FALSE(n.confirmed);
    }
}

TEST(MigrationFormTest, TheButtonIsLightYellowOnlyForAConfirmedAgreeingNumber)
{
    MigrationFormFixture f;
    f.t.survey(QStringLiteral("DELETE FROM Satz84"));
    Insert(f.t, QStringLiteral("Satz98"), {{QStringLiteral("X98KLAKX"), QStringLiteral("05a")}, {QStringLiteral("X98PER"), 7}});
    // The totals row has to exist before a control number can be stored in it.
    ASSERT_TRUE(EnsureTotalsRow(f.t.app).ok());
    EXPECT_EQ(LoadControlSums(f.t.app).persons, 7);
    struct Case {
        const char* number;
        bool confirmed;
        bool red;
        quint32 colour;
    };
    // The persons add up to 7. Only a confirmed "7" gives 8454143; unconfirmed it stays 255. An
    // empty number gives 255 even when confirmed, and the differing "6" gives 16744703 with
    // RedWeaknessColours switched on.
    for (const Case& c : {Case{"7", true, false, 8454143u}, Case{"7", false, false, 255u}, Case{"6", true, true, 16744703u},
                          Case{"", true, false, 255u}}) {
        SCOPED_TRACE(c.number);
        f.t.app.options.RedWeaknessColours = c.red;
        ASSERT_TRUE(StoreControlNumber(f.t.app, QString::fromLatin1(c.number), c.confirmed).ok());
        EXPECT_EQ(ControlSumButtonColour(f.t.app), c.colour);
        EXPECT_EQ(ReadControlNumber(f.t.app).confirmed, c.confirmed);
    }
}

}  // namespace

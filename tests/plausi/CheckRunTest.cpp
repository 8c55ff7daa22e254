#include "plausi/CheckRun.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/StatementRow.h"
#include "plausi/BelegCheckedFlag.h"
#include "plausi/ErrorCatalogue.h"
#include "plausi/PlausiState.h"
#include "plausi/RunStamps.h"
#include "plausi/TotalCheck.h"
#include "plausi/rules/CheckRunRuleTables.h"
#include "support/DatabaseFaults.h"
#include "support/InstalledSchool.h"
#include "support/QueryPlan.h"

#include <QScopeGuard>
#include <QMap>

#include <stdexcept>

#include <gtest/gtest.h>

using namespace plausi;
using testing_support::InstalledSchool;

namespace {

struct Row {
    QString key;
    int value = 0;
};

bool AB1(CheckRun<Row>& run, const Row& r)
{
    if (r.value >= 0)
        return true;
    run.setInfo(QStringLiteral("negativ"));
    run.record(QStringLiteral("AB1"));
    return false;
}

bool AB2(CheckRun<Row>& run, const Row& r)
{
    if (r.value != 0)
        return true;
    run.record(QStringLiteral("AB2"));
    return false;
}

bool NINECHARS(CheckRun<Row>& run, const Row& r)
{
    if (r.value != 9)
        return true;
    run.record(QStringLiteral("NINECHARS"));
    return false;
}

bool XY9(CheckRun<Row>& run, const Row& r)
{
    if (r.value != 99)
        return true;
    run.record(QStringLiteral("XY9"));  // no catalogue row
    return false;
}

bool AB7(CheckRun<Row>&, const Row& r)
{
    if (r.value == 7)
        throw std::runtime_error("kaputt");
    return true;
}

bool AB3(CheckRun<Row>& run)
{
    if (run.records().size() < 3)
        return true;
    run.record(QStringLiteral("AB3"));
    return false;
}

class CheckRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        t.app.school.CurrentSchoolNumber = QStringLiteral("100001");
        t.app.school.SchoolForm = QStringLiteral("G ");
        const char* rows[] = {
            "('AB1', 'H', 8, 'G ', 1, 'Wert negativ')", "('AB2', 'M', 8, 'G ', 2, 'Wert null')",
            "('AB3', 'K', 8, 'G ', 1, 'Viele Zeilen')", "('AB1', 'K', 8, 'G ', 1, 'zweite Zeile')",
            "('AB2', 'H', 8, 'GY', 1, 'andere Schulform')",
            "('AB9', 'H', 8, 'G ', 0, 'nicht benutzt')", "('NINECHAR', 'H', 8, 'G ', 1, 'neun')",
            "('AB1', 'M', 6, 'G ', 1, 'andere Beleg')",
        };
        for (const char* r : rows)
            ASSERT_TRUE(t.app.db.KeyTablesDb->execute(
                u"INSERT INTO FehlerTabelle_2014 (FC, MK, BC, SF, Quilma_KVQPC, FBeschreibung) VALUES "
                + QString::fromLatin1(r)).ok());
        def.beleg = 8;
        def.wholeFormId = QStringLiteral("KLD-Gesamtfehler");
        def.loadingStatus = QStringLiteral("Lese Klassendaten ein");
        def.loadRecords = [this](core::App&, CheckRunMode) { return records; };
        def.recordKey = [](const Row& r) { return r.key; };
        def.progressText = [](const Row& r) -> QString { return u"Prüfe Klasse " + r.key; };
        def.storeCounters = [this](core::App&, const Row& r, const RecordCounters& c) {
            stored[r.key] = c;
            return platform::Status();
        };
        def.recordChecks = {{"AB1", AB1}, {"AB2", AB2}, {"NINECHARS", NINECHARS}, {"XY9", XY9}, {"AB7", AB7}};
        def.wholeFormChecks = {{"AB3", AB3}};
    }

    QStringList storedFindings(const QString& where = QStringLiteral("zSNR = '100001'"))
    {
        QStringList out;
        auto rs = t.app.db.AdminDb->openRecordset(
            u"SELECT ID & '|' & Symbol & '|' & ART & '|' & Info & '|' & Datum FROM PlausiTabelle WHERE " + where
            + u" ORDER BY ID, Symbol");
        EXPECT_TRUE(rs.ok());
        while (rs.ok() && !rs.value()->eof()) {
            out.append(rs.value()->value(0).toString());
            (void)rs.value()->moveNext();
        }
        return out;
    }

    // The class form's checked flag in PLTabelle.
    bool classFormChecked()
    {
        auto v = t.app.db.AdminDb->scalar(QStringLiteral("SELECT KLD323 FROM PLTabelle"));
        return v.ok() && v.value().toBool();
    }

    InstalledSchool t;
    CheckRunDefinition<Row> def;
    QVector<Row> records;
    QMap<QString, RecordCounters> stored;
};

TEST_F(CheckRunTest, ARunWithoutFindingsWritesNothing)
{
    records = {{QStringLiteral("05a"), 1}, {QStringLiteral("05b"), 2}};
    RunChecks(t.app, def, CheckRunMode::AllRecords);
    EXPECT_TRUE(storedFindings().isEmpty());
    EXPECT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[QStringLiteral("05a")].hard, 0);
    EXPECT_EQ(t.ui.statusLine, QStringLiteral("Bereit"));
    EXPECT_TRUE(t.ui.statusHistory.contains(QStringLiteral("Lese Klassendaten ein, bitte warten...")));
    EXPECT_TRUE(t.ui.statusHistory.contains(QStringLiteral("Prüfe Klasse 05b, bitte warten...")));
}

TEST_F(CheckRunTest, FindingsAreStoredAsTheCatalogueClassesThem)
{
    records = {{QStringLiteral("05a"), -1}, {QStringLiteral("05b"), 0}, {QString(), 9}, {QStringLiteral("06a"), 99}};
    RunChecks(t.app, def, CheckRunMode::AllRecords);
    EXPECT_EQ(storedFindings(), (QStringList{
        // Empty key: three blanks. The code is looked up whole (no row) and stored cut to 8.
        QStringLiteral("   |NINECHAR| | |02.05.2023"),
        QStringLiteral("05a|AB1     |1|negativ|02.05.2023"),     // the first of two rows with one code
        QStringLiteral("05b|AB2     |2| |02.05.2023"),           // the school form's row, not the "GY" one
        QStringLiteral("06a|XY9     | | |02.05.2023"),           // no catalogue row: Art " "
        QStringLiteral("KLD-Gesamtfehler|AB3     |3| |02.05.2023"),
    }));
    EXPECT_EQ(stored[QStringLiteral("05a")].hard, 1);
    EXPECT_EQ(stored[QStringLiteral("05b")].must, 1);
    const RecordCounters none = stored[QStringLiteral("06a")];
    EXPECT_EQ(none.hard + none.must + none.hints, 0);  // Art " " counts nowhere
    // A run in mode 1 releases the catalogue.
    EXPECT_FALSE(State(t.app).catalogue.loaded);
}

// Texts longer than their columns are cut to 255 characters, an empty key
// or detail is stored as blanks, and each finding keeps its own values when
// long, short and empty texts follow one another.
TEST_F(CheckRunTest, OverlongKeysAndDetailsAreCutAndEachFindingKeepsItsOwnTexts)
{
    const QString longKey = QString(300, u'k');
    def.recordChecks.append({"AB8", [](CheckRun<Row>& run, const Row& r) {
                                 if (r.value != 8)
                                     return true;
                                 run.setInfo(QString(260, u'i') + u"Ende");
                                 run.record(QStringLiteral("AB1"));
                                 return false;
                             }});
    records = {{longKey, 8}, {QStringLiteral("05a"), -1}, {QString(), 8}, {QStringLiteral("05b"), 0}};
    RunChecks(t.app, def, CheckRunMode::AllRecords);
    const QString cutInfo = QString(255, u'i');
    EXPECT_EQ(storedFindings(), (QStringList{
        u"   |AB1     |1|" + cutInfo + u"|02.05.2023",
        QStringLiteral("05a|AB1     |1|negativ|02.05.2023"),
        QStringLiteral("05b|AB2     |2| |02.05.2023"),
        QString(255, u'k') + u"|AB1     |1|" + cutInfo + u"|02.05.2023",
        QStringLiteral("KLD-Gesamtfehler|AB3     |3| |02.05.2023"),
    }));
}

// A run's findings are many more than go into the table at once: they are
// stored in the order they were found, the last ones (fewer than a group)
// included, each with its own texts.
TEST_F(CheckRunTest, ManyFindingsAreStoredInTheOrderTheyWereFound)
{
    def.recordChecks.append({"AB8", [](CheckRun<Row>& run, const Row& r) {
                                 if (r.value % 4 != 1)
                                     return true;
                                 run.setInfo(u"Zeile " + r.key + u" – Übung");
                                 run.record(QStringLiteral("AB1"));
                                 return false;
                             }});
    QStringList expected;
    const int values[] = {-1, 0, 9, 99, 5, 1};
    for (int i = 0; i < 150; ++i) {
        const QString key = QString::number(1000 + i);
        const int value = values[i % 6];
        records.append({key, value});
        switch (value) {
        case -1: expected << key + u"|AB1     |1|negativ|02.05.2023"; break;
        case 0: expected << key + u"|AB2     |2| |02.05.2023"; break;
        case 9:  // two findings of one record, in the order of its checks
            expected << key + u"|NINECHAR| | |02.05.2023" << key + u"|AB1     |1|Zeile " + key + u" – Übung|02.05.2023";
            break;
        case 99: expected << key + u"|XY9     | | |02.05.2023"; break;
        default: expected << key + u"|AB1     |1|Zeile " + key + u" – Übung|02.05.2023"; break;
        }
    }
    expected << QStringLiteral("KLD-Gesamtfehler|AB3     |3| |02.05.2023");
    ASSERT_TRUE(RunChecks(t.app, def, CheckRunMode::AllRecords));
    // The school's findings as the table holds them, without a sort.
    QStringList stored;
    ASSERT_TRUE(t.app.db.AdminDb->forEachRow(
        QStringLiteral("SELECT ID & '|' & Symbol & '|' & ART & '|' & Info & '|' & Datum FROM PlausiTabelle WHERE zSNR = ?"),
        {QStringLiteral("100001")}, [&](const platform::db::StatementRow& row) {
            stored << row.value(0).toString();
            return true;
        }).ok());
    EXPECT_EQ(stored, expected);
}

// A school number longer than its field cannot be stored: the run stores
// none of its findings, says why, and does not mark its form checked.
TEST_F(CheckRunTest, FindingsOfASchoolNumberTooLongForItsFieldAreNotStored)
{
    t.app.school.CurrentSchoolNumber = QStringLiteral("1000012");
    records = {{QStringLiteral("05a"), -1}, {QStringLiteral("05b"), 0}};
    def.checkedFlag = 3;
    EXPECT_FALSE(RunChecks(t.app, def, CheckRunMode::AllRecords));
    ASSERT_EQ(t.ui.messages.size(), 1);
    const QString shown = t.ui.lastMessage().text;
    EXPECT_TRUE(shown.startsWith(u"Fehler beim Speichern der Prüfergebnisse")) << shown.toStdString();
    EXPECT_TRUE(shown.contains(u"Fehlercode = 3163")) << shown.toStdString();
    EXPECT_TRUE(shown.contains(u"zSNR")) << shown.toStdString();
    EXPECT_EQ(storedFindings(QStringLiteral("True")), QStringList());
    EXPECT_FALSE(classFormChecked());
}

// A check that fails in itself is told once and the run goes on, its
// findings stored; but a check that could not run found nothing: the run
// does not succeed, and the form is not marked checked (a mark of an
// earlier run goes). With the diagnostic trap the department sees the
// failure's own box; otherwise, and with silent failures, the run names the
// check once at its end.
TEST_F(CheckRunTest, AFailingCheckIsReportedAndTheRunGoesOnButTheFormIsNotChecked)
{
    const QString untold = QStringLiteral(
        "Fehler beim Ausführen des PL-Fehlers AB7\nDie Prüfung ist nicht vollständig; das Formular gilt nicht als "
        "geprüft.");
    const struct {
        const char* name;
        bool trap;
        bool silent;
        bool department;
        QString shown;
    } cases[] = {
        {"told", false, false, false, QStringLiteral("Fehler beim Ausführen des PL-Fehlers AB7")},
        {"diagnostic trap", true, false, false, untold},
        {"diagnostic trap in department mode", true, false, true, QStringLiteral("kaputt AB7Fehler")},
        {"silent", false, true, false, untold},
        {"silent in department mode", false, true, true, untold},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        t.ui.messages.clear();
        t.app.startup.ShowDiagnosticErrors = c.department;
        def.checkedFlag = 3;
        def.diagnosticTrap = c.trap;
        def.silentCheckFailures = c.silent;
        records = {{QStringLiteral("05b"), -1}};
        ASSERT_TRUE(RunChecks(t.app, def, CheckRunMode::AllRecords));
        ASSERT_TRUE(classFormChecked());

        // Two records throw: the check is named once.
        records = {{QStringLiteral("05a"), 7}, {QStringLiteral("05b"), -1}, {QStringLiteral("05c"), 7}};
        EXPECT_FALSE(RunChecks(t.app, def, CheckRunMode::AllRecords));
        ASSERT_EQ(t.ui.messages.size(), c.shown == untold ? 1 : 2);
        EXPECT_EQ(t.ui.messages.first().text, c.shown);
        if (!c.trap || !c.department) {
            EXPECT_EQ(t.ui.lastMessage().title, QStringLiteral("Achtung"));
            EXPECT_EQ(t.ui.lastMessage().icon, platform::ui::Icon::Warning);
        }
        // The findings of the checks that ran are stored all the same.
        EXPECT_EQ(storedFindings(), (QStringList{QStringLiteral("05b|AB1     |1|negativ|02.05.2023"),
                                                 QStringLiteral("KLD-Gesamtfehler|AB3     |3| |02.05.2023")}));
        EXPECT_FALSE(classFormChecked());
    }
}

TEST_F(CheckRunTest, ARunReplacesTheFindingsOfItsFormOnly)
{
    records = {{QStringLiteral("05a"), -1}, {QStringLiteral("05b"), 0}, {QStringLiteral("05c"), 0}};
    RunChecks(t.app, def, CheckRunMode::AllRecords);
    ASSERT_TRUE(t.app.db.AdminDb->execute(QStringLiteral(
        "INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol, ART) VALUES ('100001', 6, 'LEHK', 'XX1', '1')")).ok());
    ASSERT_TRUE(t.app.db.AdminDb->execute(QStringLiteral(
        "INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol, ART) VALUES ('100002', 8, '05a', 'AB1', '1')")).ok());
    records = {{QStringLiteral("05a"), 1}};
    def.checkedFlag = 3;
    RunChecks(t.app, def, CheckRunMode::AllRecords);
    EXPECT_TRUE(classFormChecked());
    EXPECT_EQ(storedFindings(QStringLiteral("zSNR = '100001' And Beleg = 8")), QStringList());
    EXPECT_EQ(storedFindings(QStringLiteral("zSNR = '100001' And Beleg = 6")).size(), 1);  // another form stays
    EXPECT_EQ(storedFindings(QStringLiteral("zSNR = '100002'")).size(), 1);                // another school stays
}

// Between a form's findings may lie findings of another form or school
// (written there by an older program, or left by a run of one record): they
// stay, whether the form's findings are kept or replaced, and the form's
// are compared and replaced all the same.
TEST_F(CheckRunTest, FindingsOfAnotherFormOrSchoolAmongAFormsFindingsStay)
{
    records = {{QStringLiteral("05a"), -1}, {QStringLiteral("05b"), -1}, {QStringLiteral("05c"), 0},
               {QStringLiteral("05d"), -1}};
    ASSERT_TRUE(RunChecks(t.app, def, CheckRunMode::AllRecords));
    // Two of the form's findings in the middle become another form's and
    // another school's.
    ASSERT_TRUE(t.app.db.AdminDb->execute(QStringLiteral("UPDATE PlausiTabelle SET Beleg = 6 WHERE ID = '05b'")).ok());
    ASSERT_TRUE(
        t.app.db.AdminDb->execute(QStringLiteral("UPDATE PlausiTabelle SET zSNR = '100002' WHERE ID = '05c'")).ok());
    const QStringList others = {QStringLiteral("05b|AB1     |1|negativ|02.05.2023")};
    const QStringList otherSchool = {QStringLiteral("05c|AB2     |2| |02.05.2023")};
    const QStringList found = {
        QStringLiteral("05a|AB1     |1|negativ|02.05.2023"), QStringLiteral("05b|AB1     |1|negativ|02.05.2023"),
        QStringLiteral("05c|AB2     |2| |02.05.2023"), QStringLiteral("05d|AB1     |1|negativ|02.05.2023"),
        QStringLiteral("KLD-Gesamtfehler|AB3     |3| |02.05.2023")};
    // Every finding with its row, in the order of the rows.
    const auto rows = [this] {
        QStringList out;
        EXPECT_TRUE(t.app.db.AdminDb->forEachRow(
            QStringLiteral("SELECT rowid & '|' & zSNR & '|' & Beleg & '|' & ID FROM PlausiTabelle ORDER BY rowid"), {},
            [&](const platform::db::StatementRow& row) {
                out << row.text(0);
                return true;
            }).ok());
        return out;
    };
    const auto check = [&] {
        EXPECT_EQ(storedFindings(QStringLiteral("zSNR = '100001' And Beleg = 8")), found);
        EXPECT_EQ(storedFindings(QStringLiteral("zSNR = '100001' And Beleg = 6")), others);
        EXPECT_EQ(storedFindings(QStringLiteral("zSNR = '100002'")), otherSchool);
    };
    {
        SCOPED_TRACE("the form's findings replaced");
        ASSERT_TRUE(RunChecks(t.app, def, CheckRunMode::AllRecords));
        check();
    }
    {
        SCOPED_TRACE("the form's findings kept");
        // The other form's and school's findings moved between the form's
        // third and fourth.
        ASSERT_TRUE(t.app.db.AdminDb->execute(QStringLiteral(
            "UPDATE PlausiTabelle SET rowid = rowid + 1000 WHERE Beleg = 8 And ID IN ('05d', 'KLD-Gesamtfehler')")).ok());
        ASSERT_TRUE(t.app.db.AdminDb->execute(QStringLiteral(
            "UPDATE PlausiTabelle SET rowid = rowid + 500 WHERE Beleg = 6 Or zSNR = '100002'")).ok());
        const QStringList before = rows();
        ASSERT_EQ(before.size(), 7);
        EXPECT_TRUE(before.at(3).contains(u"|6|") || before.at(3).contains(u"100002")) << before.join(u' ').toStdString();
        ASSERT_TRUE(RunChecks(t.app, def, CheckRunMode::AllRecords));
        EXPECT_EQ(rows(), before);
        check();
    }
}

// A run replaces its findings by school and form, and those of its
// whole-form or fixed Id by school and Id: an index leads it to them, past
// the school's other findings, whichever of its reads and deletes it takes.
// Readers by school number search the same indexes.
TEST_F(CheckRunTest, TheFindingsOfAFormAreFoundByTheIndexesOfSchoolAndFormOrId)
{
    const struct {
        const char* statement;
        const char* search;
    } cases[] = {
        {"SELECT rowid, Id FROM PlausiTabelle WHERE zSNR = ? And Beleg = ?", "zSNRBeleg (zSNR=? AND Beleg=?)"},
        {"SELECT rowid, Id FROM PlausiTabelle WHERE zSNR = ? And Beleg = ? And Left(Id, ?) = ?",
         "zSNRBeleg (zSNR=? AND Beleg=?)"},
        {"SELECT rowid, Id FROM PlausiTabelle WHERE zSNR = ? And Id = ?", "zSNRId (zSNR=? AND Id=?)"},
        {"DELETE * FROM PlausiTabelle WHERE zSNR = ? And Id = ?", "zSNRId (zSNR=? AND Id=?)"},
        {"DELETE * FROM PlausiTabelle WHERE zSNR = ? And Id = ? And Beleg = ?", "(zSNR=? AND "},
        {"SELECT ART, Count(*) FROM PlausiTabelle WHERE zSNR = ? And Id = ? GROUP BY ART", "zSNRId (zSNR=? AND Id=?)"},
        {"DELETE * FROM PlausiTabelle Where zSNR = ?", "(zSNR=?)"},
        // A form's first and last finding, and the stretch between them.
        {"SELECT Min(rowid) FROM PlausiTabelle WHERE zSNR = ? And Beleg = ?", "zSNRBeleg (zSNR=? AND Beleg=?)"},
        {"SELECT Max(rowid) FROM PlausiTabelle WHERE zSNR = ? And Beleg = ?", "zSNRBeleg (zSNR=? AND Beleg=?)"},
        {"SELECT rowid, Id FROM PlausiTabelle WHERE rowid >= 5 And rowid <= 9",
         "INTEGER PRIMARY KEY (rowid>? AND rowid<?)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        const QString plan = testing_support::QueryPlanOf(*t.app.db.AdminDb, QString::fromUtf8(c.statement));
        EXPECT_TRUE(plan.contains(u"SEARCH PlausiTabelle USING "))
            << plan.toStdString();
        EXPECT_TRUE(plan.contains(QString::fromUtf8(c.search))) << plan.toStdString();
    }
}

// A run over data that did not change finds what it found before: the
// stored findings stay, row for row, and nothing is written. A finding that
// differs in anything (another code, detail or date, one more or one less,
// a stored one without value) and every finding of the form is replaced,
// in the order found, as if none had been stored.
TEST_F(CheckRunTest, ARunKeepsItsFormsFindingsWhenTheyDidNotChangeAndReplacesThemAllWhenOneDid)
{
    def.recordChecks.append({"AB8", [](CheckRun<Row>& run, const Row& r) {
                                 if (r.value < 100)
                                     return true;
                                 for (const char* detail : {"erste", "zwölfte"}) {
                                     run.setInfo(QString::fromUtf8(detail) + u' ' + QString::number(r.value));
                                     run.record(QStringLiteral("AB1"));
                                 }
                                 return false;
                             }});
    // The form's findings as the table holds them, each after its row's number.
    const auto rows = [this] {
        QStringList out;
        EXPECT_TRUE(t.app.db.AdminDb->forEachRow(
            QStringLiteral("SELECT rowid & '|' & ID & '|' & Symbol & '|' & ART & '|' & Info & '|' & Datum "
                           "FROM PlausiTabelle WHERE zSNR = ? And Beleg = 8 ORDER BY rowid"),
            {QStringLiteral("100001")}, [&](const platform::db::StatementRow& row) {
                out << row.value(0).toString();
                return true;
            }).ok());
        return out;
    };
    const auto withoutRowid = [](const QStringList& list) {
        QStringList out;
        for (const QString& row : list)
            out << row.section(u'|', 1);
        return out;
    };
    records = {{QStringLiteral("05a"), -1}, {QStringLiteral("05b"), 100}, {QStringLiteral("05c"), 0}};
    const QStringList found = {
        QStringLiteral("05a|AB1     |1|negativ|02.05.2023"), QStringLiteral("05b|AB1     |1|erste 100|02.05.2023"),
        QStringLiteral("05b|AB1     |1|zwölfte 100|02.05.2023"), QStringLiteral("05c|AB2     |2| |02.05.2023"),
        QStringLiteral("KLD-Gesamtfehler|AB3     |3| |02.05.2023")};
    ASSERT_TRUE(RunChecks(t.app, def, CheckRunMode::AllRecords));
    // A finding of another form, stored after them.
    ASSERT_TRUE(t.app.db.AdminDb->execute(QStringLiteral(
        "INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol, ART) VALUES ('100001', 6, 'LEHK', 'XX1', '1')")).ok());
    const QStringList first = rows();
    ASSERT_EQ(withoutRowid(first), found);
    ASSERT_TRUE(RunChecks(t.app, def, CheckRunMode::AllRecords));
    EXPECT_EQ(rows(), first);

    const struct {
        const char* name;
        const char* change;  // a statement on the stored findings; none: the data changes
        QStringList found;   // what the run finds then
    } cases[] = {
        {"another detail", nullptr,
         {found[0], QStringLiteral("05b|AB1     |1|erste 101|02.05.2023"),
          QStringLiteral("05b|AB1     |1|zwölfte 101|02.05.2023"), found[3], found[4]}},
        {"one finding more stored",
         "INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol, Datum, ART, Info) "
         "VALUES ('100001', 8, '05c', 'AB2     ', '02.05.2023', '2', ' ')",
         found},
        {"one finding less stored", "DELETE FROM PlausiTabelle WHERE ID = '05c'", found},
        {"another date stored", "UPDATE PlausiTabelle SET Datum = '01.05.2023' WHERE ID = '05a'", found},
        {"a stored finding without its detail", "UPDATE PlausiTabelle SET Info = Null WHERE ID = '05c'", found},
        {"another class stored", "UPDATE PlausiTabelle SET ART = '2' WHERE ID = 'KLD-Gesamtfehler'", found},
        {"a detail stored in another case", "UPDATE PlausiTabelle SET Info = 'Erste 100' WHERE Info = 'erste 100'",
         found},
        {"a detail stored with another letter beyond ASCII",
         "UPDATE PlausiTabelle SET Info = 'zwälfte 100' WHERE Info = 'zwölfte 100'", found},
        {"a detail stored with a letter beyond ASCII in place of one within",
         "UPDATE PlausiTabelle SET Info = 'erste 10ö' WHERE Info = 'erste 100'", found},
        {"the findings stored in another order",
         "UPDATE PlausiTabelle SET Info = IIf(Info = 'erste 100', 'zwölfte 100', 'erste 100') WHERE ID = '05b'", found},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        records[1].value = c.change ? 100 : 101;
        if (c.change) {
            ASSERT_TRUE(t.app.db.AdminDb->execute(QString::fromUtf8(c.change)).ok());
        }
        // Another form's finding after them: a row written again gets a
        // number none of them had.
        ASSERT_TRUE(t.app.db.AdminDb->execute(QStringLiteral(
            "INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol, ART) VALUES ('100001', 6, 'LEHK', 'XX1', '1')")).ok());
        const QStringList before = rows();
        ASSERT_TRUE(RunChecks(t.app, def, CheckRunMode::AllRecords));
        const QStringList after = rows();
        EXPECT_EQ(withoutRowid(after), c.found);
        // Every row is new.
        for (const QString& row : after)
            EXPECT_FALSE(before.contains(row)) << row.toStdString();
        ASSERT_TRUE(RunChecks(t.app, def, CheckRunMode::AllRecords));
        EXPECT_EQ(rows(), after);
    }
    EXPECT_EQ(storedFindings(QStringLiteral("zSNR = '100001' And Beleg = 6")).size(), 1 + std::size(cases));

    // A finding of another form under the whole-form Id goes, and the
    // form's own are written again.
    ASSERT_TRUE(t.app.db.AdminDb->execute(QStringLiteral(
        "INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol, Datum, ART, Info) "
        "VALUES ('100001', 6, 'KLD-Gesamtfehler', 'AB3     ', '02.05.2023', '3', ' ')")).ok());
    ASSERT_TRUE(RunChecks(t.app, def, CheckRunMode::AllRecords));
    EXPECT_EQ(storedFindings(QStringLiteral("zSNR = '100001' And Beleg = 6 And ID = 'KLD-Gesamtfehler'")),
              QStringList());
    EXPECT_EQ(withoutRowid(rows()), found);
}

// A walk that stores counts gives them and the day's date to every row
// whose counts or date differ or are missing, and leaves a row that holds
// them already unwritten (a write to it fails here, which would end the
// walk), as it leaves every row when it stores the same counts again.
TEST_F(CheckRunTest, CountsStoredInOneWalkWriteOnlyTheRowsThatDoNotHoldThemAlready)
{
    const QDate today = t.app.today();
    const struct {
        const char* number;
        QVariant hard, must, hints, date;
    } rows[] = {
        {"1", 1, 0, 2, today},          {"2", QVariant(), 0, 2, today}, {"3", 1, 1, 2, today},
        {"4", 1, 0, 0, today},          {"5", 1, 0, 2, QVariant()},     {"6", 1, 0, 2, today.addDays(-1)},
        {"7", 5, 5, 5, today.addDays(-1)},  // no counts of the run: left as it is
    };
    for (const auto& r : rows)
        t.survey(QStringLiteral("INSERT INTO Satz93 (zSNR, X93SLN, HFehler, MFehler, Hinweis, geprüft) "
                                "VALUES ('100001', ?, ?, ?, ?, ?)"),
                 {QString::fromLatin1(r.number), r.hard, r.must, r.hints, r.date});
    const auto stored = [this] {
        QStringList out;
        EXPECT_TRUE(t.app.db.SurveyDb->forEachRow(
            QStringLiteral("SELECT X93SLN & ':' & HFehler & ',' & MFehler & ',' & Hinweis & ',' & "
                           "Format(geprüft, 'dd.mm.yyyy') FROM Satz93 WHERE zSNR = '100001' ORDER BY X93SLN"),
            {}, [&](const platform::db::StatementRow& row) {
                out << row.text(0);
                return true;
            }).ok());
        return out;
    };
    const RecordCounters counts{1, 0, 2};
    const auto store = [&] {
        return StoreCountersInOneWalk(
            t.app, QStringLiteral("SELECT X93SLN, HFehler, MFehler, Hinweis, geprüft FROM Satz93 WHERE zSNR = ?"),
            {QStringLiteral("100001")},
            {QStringLiteral("HFehler"), QStringLiteral("MFehler"), QStringLiteral("Hinweis"), QStringLiteral("geprüft")},
            [&](const platform::db::Recordset& row) -> const RecordCounters* {
                return row.value(QStringLiteral("X93SLN")).toString() == u"7" ? nullptr : &counts;
            });
    };
    const QStringList expected = {QStringLiteral("1:1,0,2,02.05.2023"), QStringLiteral("2:1,0,2,02.05.2023"),
                                  QStringLiteral("3:1,0,2,02.05.2023"), QStringLiteral("4:1,0,2,02.05.2023"),
                                  QStringLiteral("5:1,0,2,02.05.2023"), QStringLiteral("6:1,0,2,02.05.2023"),
                                  QStringLiteral("7:5,5,5,01.05.2023")};
    testing_support::FailWritesTo(t.app.paths.SurveyDbPath, QStringLiteral("Satz93"), QStringLiteral("UPDATE"),
                                  QStringLiteral("OLD.X93SLN = '1'"));
    const platform::Status first = store();
    EXPECT_TRUE(first.ok()) << first.error().description.toStdString();
    EXPECT_EQ(stored(), expected);

    testing_support::FailWritesTo(t.app.paths.SurveyDbPath, QStringLiteral("Satz93"), QStringLiteral("UPDATE"));
    const platform::Status again = store();
    EXPECT_TRUE(again.ok()) << again.error().description.toStdString();
    EXPECT_EQ(stored(), expected);
}

TEST_F(CheckRunTest, ACancelledRunKeepsTheFindingsOfRecordsItDidNotReach)
{
    records = {{QStringLiteral("05a"), -1}, {QStringLiteral("05b"), 0}, {QStringLiteral("05c"), 0}};
    RunChecks(t.app, def, CheckRunMode::AllRecords);
    ASSERT_EQ(storedFindings().size(), 4);

    // The abort button answers after the first record of the next run.
    records = {{QStringLiteral("05a"), 1}, {QStringLiteral("05b"), 1}, {QStringLiteral("05c"), 1}};
    def.checkedFlag = 3;
    def.progressText = [this](const Row& r) {
        if (r.key == u"05a")
            t.app.UserCancelled = true;
        return r.key;
    };
    RunChecks(t.app, def, CheckRunMode::AllRecords);
    EXPECT_FALSE(classFormChecked());
    EXPECT_EQ(storedFindings(), (QStringList{QStringLiteral("05b|AB2     |2| |02.05.2023"),
                                             QStringLiteral("05c|AB2     |2| |02.05.2023"),
                                             QStringLiteral("KLD-Gesamtfehler|AB3     |3| |02.05.2023")}));
    EXPECT_FALSE(stored.contains(QStringLiteral("05b")) && stored[QStringLiteral("05b")].must == 0);
}

// The milliseconds of the run's clock in the tests that set it: a check
// "takes" time by advancing them.
qint64 runClock = 0;

// The abort window's click arrives while the run lets window events run,
// which it does once a record's checks have taken a while, whatever their
// number: the run ends before the next record, keeps the findings and
// counters of what it did not reach and leaves the form unchecked.
TEST_F(CheckRunTest, AnAbortClickArrivingAfterASlowRecordEndsTheRunBeforeTheNext)
{
    records = {{QStringLiteral("05a"), -1}, {QStringLiteral("05b"), 0}, {QStringLiteral("05c"), 0}};
    RunChecks(t.app, def, CheckRunMode::AllRecords);
    ASSERT_EQ(storedFindings().size(), 4);
    ASSERT_EQ(stored[QStringLiteral("05b")].must, 1);

    records = {{QStringLiteral("05a"), 1}, {QStringLiteral("05b"), 1}, {QStringLiteral("05c"), 1}};
    def.checkedFlag = 3;
    // The first record's last check takes a while, as one that asks the
    // database can: 80 ms on the run's clock.
    runClock = 0;
    plausi::setEventClock([] { return runClock; });
    const auto monotonicAgain = qScopeGuard([] { plausi::setEventClock({}); });
    def.recordChecks.append({"AB8", [](CheckRun<Row>&, const Row& r) {
                                 if (r.key == u"05a")
                                     runClock += 80;
                                 return true;
                             }});
    QStringList begun;
    def.progressText = [&begun](const Row& r) {
        begun.append(r.key);
        return r.key;
    };
    // The user clicks as soon as the checks have begun.
    t.ui.onEvents = [&] {
        if (!begun.isEmpty())
            t.app.UserCancelled = true;
    };
    RunChecks(t.app, def, CheckRunMode::AllRecords);
    t.ui.onEvents = nullptr;
    EXPECT_EQ(begun, QStringList{QStringLiteral("05a")});
    EXPECT_FALSE(classFormChecked());
    EXPECT_EQ(storedFindings(), (QStringList{QStringLiteral("05b|AB2     |2| |02.05.2023"),
                                             QStringLiteral("05c|AB2     |2| |02.05.2023"),
                                             QStringLiteral("KLD-Gesamtfehler|AB3     |3| |02.05.2023")}));
    EXPECT_EQ(stored[QStringLiteral("05a")].hard, 0);
    EXPECT_EQ(stored[QStringLiteral("05b")].must, 1);
}

// A run of many quick records lets window events run now and then, not
// after every record or check: once 50 ms have passed since they last ran,
// and once before it begins.
TEST_F(CheckRunTest, AQuickRunLetsWindowEventsRunOnlyNowAndThen)
{
    for (int i = 0; i < 3000; ++i)
        records.append({QString::number(i), 1});
    // Each record takes 1 ms on the run's clock; the 49th, 99th, ...
    // millisecond since the pumps is not yet time for them, the 50th is.
    runClock = 0;
    plausi::setEventClock([] { return runClock; });
    const auto monotonicAgain = qScopeGuard([] { plausi::setEventClock({}); });
    def.recordChecks.append({"AB8", [](CheckRun<Row>&, const Row&) {
                                 ++runClock;
                                 return true;
                             }});
    int before = t.ui.eventPumps;
    RunChecks(t.app, def, CheckRunMode::AllRecords);
    EXPECT_EQ(stored.size(), 3000);
    EXPECT_EQ(t.ui.eventPumps - before, 1 + 3000 / 50);

    // A run whose clock does not move lets them run only before it begins.
    def.recordChecks.removeLast();
    before = t.ui.eventPumps;
    RunChecks(t.app, def, CheckRunMode::AllRecords);
    EXPECT_EQ(stored.size(), 3000);
    EXPECT_EQ(t.ui.eventPumps - before, 1);
}

TEST_F(CheckRunTest, AFailedGateSkipsTheRecordsFurtherChecksButItsCountersAreWritten)
{
    // AB1 fails for a negative value; as a gate it keeps AB2 from running.
    records = {{QStringLiteral("05a"), -1}, {QStringLiteral("05b"), 0}};
    def.recordChecks = {{"AB1", AB1}, {"AB2", [](CheckRun<Row>& run, const Row&) {
                                          run.record(QStringLiteral("AB2"));
                                          return false;
                                      }}};
    def.gateCodes = {QStringLiteral("AB1")};
    def.wholeFormChecks.clear();
    RunChecks(t.app, def, CheckRunMode::AllRecords);
    EXPECT_EQ(storedFindings(), (QStringList{QStringLiteral("05a|AB1     |1|negativ|02.05.2023"),
                                             QStringLiteral("05b|AB2     |2| |02.05.2023")}));
    EXPECT_EQ(stored[QStringLiteral("05a")].hard, 1);
    EXPECT_EQ(stored[QStringLiteral("05a")].must, 0);
}

TEST_F(CheckRunTest, RunsSharingABelegReplaceOnlyTheFindingsOfTheirOwnIds)
{
    auto insert = [this](const char* id) {
        ASSERT_TRUE(t.app.db.AdminDb->execute(
            QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol, ART) VALUES ('100001', 8, ?, 'XX1', '1')"),
            {QString::fromUtf8(id)}).ok());
    };
    insert("Religion 05");
    insert("Religion 06");
    insert("Zurückstellungen");
    insert("KLD-Gesamtfehler");
    records = {{QStringLiteral("Religion 05"), 0}};
    def.ownIdPrefixes = {QStringLiteral("Religion")};
    def.wholeFormChecks.clear();
    RunChecks(t.app, def, CheckRunMode::AllRecords);
    EXPECT_EQ(storedFindings(), (QStringList{QStringLiteral("Religion 05|AB2     |2| |02.05.2023"),
                                             QStringLiteral("Zurückstellungen|XX1|1||")}));
}

TEST_F(CheckRunTest, ARunThatIgnoresTheAbortWindowGoesToItsEnd)
{
    records = {{QStringLiteral("05a"), 0}, {QStringLiteral("05b"), 0}, {QStringLiteral("05c"), 0}};
    def.testsCancel = false;
    def.checkedFlag = 3;
    t.app.UserCancelled = true;
    RunChecks(t.app, def, CheckRunMode::AllRecords);
    EXPECT_EQ(stored.size(), 3);
    EXPECT_TRUE(classFormChecked());
    EXPECT_TRUE(storedFindings().contains(QStringLiteral("KLD-Gesamtfehler|AB3     |3| |02.05.2023")));
}

// What goes wrong in a run over all records, and what the user is told.
// The run changes nothing it could not finish: the findings of a run whose
// load or findings write failed stay as they were, and the form is never
// marked as checked.
TEST_F(CheckRunTest, ARunThatCannotStoreItsOutcomeDoesNotMarkItsFormChecked)
{
    using platform::Error;
    struct Case {
        const char* name;
        std::function<void(CheckRunDefinition<Row>&)> breakRun;
        const char* action;   // the first line of the message
        bool findingsStored;  // the run's findings replaced the old ones
    };
    const QString admin = t.app.paths.AdminDbPath;
    const Error unreadable{3078, QStringLiteral("Die Eingabetabelle oder Abfrage 'Satz81' wurde nicht gefunden.")};
    const char* load = "Fehler beim Einlesen der Prüfdaten";
    const char* store = "Fehler beim Speichern der Prüfergebnisse";
    const Case cases[] = {
        {"the findings cannot be inserted",
         [&](CheckRunDefinition<Row>&) {
             testing_support::FailWritesTo(admin, QStringLiteral("PlausiTabelle"), QStringLiteral("INSERT"));
         },
         store, false},
        {"the old findings cannot be deleted",
         [&](CheckRunDefinition<Row>&) {
             testing_support::FailWritesTo(admin, QStringLiteral("PlausiTabelle"), QStringLiteral("DELETE"));
         },
         store, false},
        {"the records cannot be read",
         [&](CheckRunDefinition<Row>& d) {
             d.loadRecords = [&](core::App&, CheckRunMode) -> platform::Result<QVector<Row>> { return unreadable; };
         },
         load, false},
        {"a record's own data cannot be read",
         [&](CheckRunDefinition<Row>& d) {
             d.prepareRecord = [&](CheckRun<Row>& run, Row&) {
                 return run.currentIndex() == 1 ? platform::Status(unreadable) : platform::Status();
             };
         },
         load, false},
        {"a check's own read fails",
         [&](CheckRunDefinition<Row>& d) {
             d.recordChecks.append({"AB8", [](CheckRun<Row>& run, const Row&) {
                                        run.noteLoadFailure(Error{3021, QStringLiteral("Kein aktueller Datensatz.")});
                                        return true;
                                    }});
         },
         load, false},
        {"a record's counters cannot be written",
         [&](CheckRunDefinition<Row>& d) {
             d.storeCounters = [](core::App&, const Row& r, const RecordCounters&) {
                 return r.key == u"05b" ? platform::Status(Error{3262, QStringLiteral("gesperrt")})
                                        : platform::Status();
             };
         },
         store, true},
        {"the checked mark cannot be written",
         [&](CheckRunDefinition<Row>&) {
             testing_support::FailWritesTo(admin, QStringLiteral("PLTabelle"), QStringLiteral("UPDATE"));
             testing_support::FailWritesTo(admin, QStringLiteral("PLTabelle"), QStringLiteral("INSERT"));
         },
         "Fehler beim Setzen des Prüfkennzeichens", true},
        {"the run's rule tables cannot be read",
         [&](CheckRunDefinition<Row>& d) {
             d.loadRuleTables = [&](core::App&) { return platform::Status(unreadable); };
         },
         load, false},
        {"what follows the whole-form checks cannot be written",
         [&](CheckRunDefinition<Row>& d) {
             d.afterWholeForm = [](CheckRun<Row>&) { return platform::Status(Error{3262, QStringLiteral("gesperrt")}); };
         },
         store, false},
        // The office's tables as a damaged or locked KVQTABS.MDB leaves them
        // (the last cases: the tables stay unreadable).
        {"a rule table of the class checks cannot be read",
         [&](CheckRunDefinition<Row>& d) {
             d.loadRuleTables = RuleTableLoading(RuleTableRun::Classes);
             testing_support::FailReadsOf(t.app.paths.KeyTablesDbPath, QStringLiteral("Herkunftsart"));
         },
         load, false},
        {"the error catalogue cannot be read",
         [&](CheckRunDefinition<Row>&) {
             testing_support::FailReadsOf(t.app.paths.KeyTablesDbPath, QStringLiteral("FehlerTabelle_2014"));
         },
         load, false},
    };
    def.checkedFlag = 3;
    const CheckRunDefinition<Row> working = def;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        def = working;
        records = {{QStringLiteral("05a"), -1}, {QStringLiteral("05b"), 0}, {QStringLiteral("05c"), 0}};
        ASSERT_TRUE(RunChecks(t.app, def, CheckRunMode::AllRecords));
        const QStringList before = storedFindings();
        ASSERT_EQ(before.size(), 4);
        // The data changed since: the form is no longer checked.
        ASSERT_TRUE(SetBelegCheckedFlag(t.app, 0, 3).ok());
        records = {{QStringLiteral("05a"), 1}, {QStringLiteral("05b"), 1}, {QStringLiteral("05c"), 0}};
        t.ui.messages.clear();

        c.breakRun(def);
        EXPECT_FALSE(RunChecks(t.app, def, CheckRunMode::AllRecords));
        testing_support::LetWritesSucceed(admin);

        EXPECT_FALSE(classFormChecked());
        if (c.findingsStored)
            EXPECT_EQ(storedFindings(), (QStringList{QStringLiteral("05c|AB2     |2| |02.05.2023"),
                                                     QStringLiteral("KLD-Gesamtfehler|AB3     |3| |02.05.2023")}));
        else
            EXPECT_EQ(storedFindings(), before);
        ASSERT_EQ(t.ui.messages.size(), 1);
        const QStringList lines = t.ui.lastMessage().text.split(QStringLiteral("\r\n"));
        ASSERT_EQ(lines.size(), 3);
        EXPECT_EQ(lines.at(0), QString::fromUtf8(c.action));
        EXPECT_TRUE(lines.at(1).startsWith(u"Fehlercode = 3")) << lines.at(1).toStdString();
        EXPECT_TRUE(lines.at(2).startsWith(u"Fehler = ")) << lines.at(2).toStdString();
        EXPECT_EQ(t.ui.lastMessage().title, QStringLiteral("Fehler"));
        EXPECT_EQ(t.ui.lastMessage().icon, platform::ui::Icon::Critical);
        EXPECT_EQ(t.ui.statusLine, QStringLiteral("Bereit"));
        EXPECT_FALSE(t.ui.busyCursor);
    }
}

// A run writes its counters into KVQPC.MDB and its findings into KVQVW.MDB.
// When the findings cannot follow the counters (a failed commit here, a
// killed process in the crash test), the counters of the new run stand
// beside the old findings and the old checked mark. The run's number, which
// went into KVQPC.MDB with its counters and not into KVQVW.MDB, tells the
// next start, which takes the form's checked mark and the total check's date
// back and says which form to check again; a completed run leaves the
// numbers equal.
TEST_F(CheckRunTest, ARunCutOffBetweenItsCountersAndItsFindingsIsRepairedAtTheNextStart)
{
    for (const char* key : {"05a", "05b"})
        t.survey(QStringLiteral("INSERT INTO Satz81 (zSNR, K81KLAK, HFehler) VALUES ('100001', ?, 0)"),
                 {QString::fromLatin1(key)});
    const auto countsInSurvey = [&] {
        QStringList out;
        auto rs = t.app.db.SurveyDb->openRecordset(
            QStringLiteral("SELECT K81KLAK & '=' & HFehler FROM Satz81 WHERE zSNR = '100001' ORDER BY K81KLAK"));
        EXPECT_TRUE(rs.ok());
        while (rs.ok() && !rs.value()->eof()) {
            out.append(rs.value()->value(0).toString());
            EXPECT_TRUE(rs.value()->moveNext().ok());
        }
        return out;
    };
    const auto cutOff = [&] {
        auto found = CutOffRunStamps(*t.app.db.SurveyDb, *t.app.db.AdminDb, QStringLiteral("100001"));
        EXPECT_TRUE(found.ok());
        return found.ok() ? found.value() : QList<RunStamp>{};
    };
    def.checkedFlag = 3;
    def.storeCountersTogether = true;
    def.storeCounters = [](core::App& app, const Row& r, const RecordCounters& c) -> platform::Status {
        auto done = app.db.SurveyDb->execute(
            QStringLiteral("UPDATE Satz81 SET HFehler = ? WHERE zSNR = '100001' AND K81KLAK = ?"), {c.hard, r.key});
        return done.ok() ? platform::Status() : platform::Status(done.error());
    };
    records = {{QStringLiteral("05a"), -1}, {QStringLiteral("05b"), 1}};
    ASSERT_TRUE(RunChecks(t.app, def, CheckRunMode::AllRecords));
    ASSERT_EQ(countsInSurvey(), (QStringList{QStringLiteral("05a=1"), QStringLiteral("05b=0")}));
    const QStringList findings = storedFindings();
    ASSERT_EQ(findings, (QStringList{QStringLiteral("05a|AB1     |1|negativ|02.05.2023")}));
    ASSERT_TRUE(classFormChecked());
    EXPECT_TRUE(cutOff().isEmpty()) << "a completed run left the files apart";
    const auto first = StoredRunStamps(*t.app.db.SurveyDb, QStringLiteral("100001"));
    ASSERT_TRUE(first.ok());
    EXPECT_EQ(first.value(), (QList<RunStamp>{{8, 3, 1}}));

    // The second run's counters are committed, its findings are not.
    records = {{QStringLiteral("05a"), 1}, {QStringLiteral("05b"), -1}};
    t.ui.messages.clear();
    testing_support::FailWritesTo(t.app.paths.AdminDbPath, QStringLiteral("PlausiTabelle"), QStringLiteral("INSERT"));
    EXPECT_FALSE(RunChecks(t.app, def, CheckRunMode::AllRecords));
    testing_support::LetWritesSucceed(t.app.paths.AdminDbPath);
    EXPECT_EQ(countsInSurvey(), (QStringList{QStringLiteral("05a=0"), QStringLiteral("05b=1")}));
    EXPECT_EQ(storedFindings(), findings);
    EXPECT_EQ(cutOff(), (QList<RunStamp>{{8, 3, 2}}));
    // Another school's cut-off run waits for that school's login.
    ASSERT_TRUE(StoreRunStamp(*t.app.db.SurveyDb, QStringLiteral("100002"), {6, 1, 4}).ok());

    // The next start.
    t.admin(QStringLiteral("DELETE FROM GesamtPrüfung WHERE zSNR = '100001'"));
    t.admin(QStringLiteral("INSERT INTO GesamtPrüfung (zSNR, PlDatum) VALUES ('100001', '01.05.2023')"));
    t.ui.messages.clear();
    ASSERT_TRUE(RepairCutOffCheckRuns(t.app).ok());
    EXPECT_FALSE(classFormChecked());
    auto date = t.app.db.AdminDb->scalar(QStringLiteral("SELECT PlDatum FROM GesamtPrüfung WHERE zSNR = '100001'"));
    ASSERT_TRUE(date.ok());
    EXPECT_EQ(date.value().toString(), QStringLiteral("01.01.1950"));
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.lastMessage().text,
              QStringLiteral("Die Prüfung von KLD323 wurde beim letzten Mal nicht beendet. Die Prüfergebnisse sind "
                             "unvollständig; bitte prüfen Sie diese Daten erneut."));
    EXPECT_TRUE(cutOff().isEmpty());
    auto other = CutOffRunStamps(*t.app.db.SurveyDb, *t.app.db.AdminDb, QStringLiteral("100002"));
    ASSERT_TRUE(other.ok());
    EXPECT_EQ(other.value(), (QList<RunStamp>{{6, 1, 4}}));
    // Repaired once: the start after it says nothing.
    ASSERT_TRUE(RepairCutOffCheckRuns(t.app).ok());
    EXPECT_EQ(t.ui.messages.size(), 1);

    // The form checked again: counters and findings agree, and it is marked.
    ASSERT_TRUE(RunChecks(t.app, def, CheckRunMode::AllRecords));
    EXPECT_EQ(storedFindings(), (QStringList{QStringLiteral("05b|AB1     |1|negativ|02.05.2023")}));
    EXPECT_TRUE(classFormChecked());
    EXPECT_TRUE(cutOff().isEmpty());
}

// Counters written record by record: a run that stops after some of them
// leaves the files apart; one that stops before the first leaves them as
// they were.
TEST_F(CheckRunTest, ARunStoppingAmongItsRecordsCountersIsToldOnlyWhenItWroteSome)
{
    def.checkedFlag = 3;
    for (const int failingRecord : {0, 1}) {
        SCOPED_TRACE(failingRecord);
        def.prepareRecord = [failingRecord](CheckRun<Row>& run, Row&) {
            return run.currentIndex() == failingRecord
                       ? platform::Status(platform::Error{3021, QStringLiteral("Kein aktueller Datensatz.")})
                       : platform::Status();
        };
        records = {{QStringLiteral("05a"), -1}, {QStringLiteral("05b"), 1}};
        EXPECT_FALSE(RunChecks(t.app, def, CheckRunMode::AllRecords));
        auto found = CutOffRunStamps(*t.app.db.SurveyDb, *t.app.db.AdminDb, QStringLiteral("100001"));
        ASSERT_TRUE(found.ok());
        EXPECT_EQ(found.value().size(), failingRecord == 0 ? 0 : 1);
        t.ui.messages.clear();
        ASSERT_TRUE(RepairCutOffCheckRuns(t.app).ok());
    }
}

class FakeView : public SurveyFormView {
public:
    void storeCounters(const RecordCounters& c) override { counters = c; ++stores; }
    void showWholeFormButton(bool visible) override { shown.append(visible); }
    void paintWholeFormButton(quint32 colour) override { painted = colour; }
    RecordCounters counters;
    int stores = 0;
    QList<bool> shown;
    quint32 painted = 0;
};

TEST_F(CheckRunTest, ACompletedWholeRunShowsTheWholeFormButtonOnlyWithWholeFormFindings)
{
    // Three records fail the whole-form check AB3; two pass it.
    records = {{QStringLiteral("05a"), 1}, {QStringLiteral("05b"), 1}, {QStringLiteral("05c"), 1}};
    FakeView view;
    RunChecks(t.app, def, CheckRunMode::AllRecords, &view);
    EXPECT_EQ(view.shown, QList<bool>{true});
    EXPECT_EQ(view.painted, ErrorStateColour(t.app, QStringLiteral("KLD-Gesamtfehler")));
    EXPECT_NE(view.painted, 0u);
    // Counters of a whole run go to the rows, not to the window.
    EXPECT_EQ(view.stores, 0);

    records.removeLast();
    FakeView second;
    RunChecks(t.app, def, CheckRunMode::AllRecords, &second);
    EXPECT_EQ(second.shown, QList<bool>{false});
    EXPECT_EQ(second.painted, 0u);

    // A cancelled run leaves the button as it is.
    def.recordKey = [this](const Row& r) {
        t.app.UserCancelled = true;
        return r.key;
    };
    FakeView cancelled;
    RunChecks(t.app, def, CheckRunMode::AllRecords, &cancelled);
    EXPECT_TRUE(cancelled.shown.isEmpty());
}

TEST_F(CheckRunTest, ModeZeroChecksOneRecordAndReplacesOnlyItsFindings)
{
    records = {{QStringLiteral("05a"), 0}, {QStringLiteral("05b"), 0}};
    RunChecks(t.app, def, CheckRunMode::AllRecords);
    records = {{QStringLiteral("05a"), -1}};
    FakeView view;
    RunChecks(t.app, def, CheckRunMode::CurrentRecord, &view);
    EXPECT_EQ(view.stores, 1);
    EXPECT_EQ(view.counters.hard, 1);
    EXPECT_EQ(storedFindings(), (QStringList{QStringLiteral("05a|AB1     |1|negativ|02.05.2023"),
                                             QStringLiteral("05b|AB2     |2| |02.05.2023")}));
    // Mode 0 keeps the catalogue; a run of another Beleg reads its own.
    EXPECT_TRUE(State(t.app).catalogue.loaded);
    def.beleg = 6;
    RunChecks(t.app, def, CheckRunMode::CurrentRecord, &view);
    EXPECT_EQ(ErrorClassOf(t.app, QStringLiteral("AB1")), QChar(u'M'));
}

// Record ids are unique within a form only: a class and a teacher may share
// one. Checking the class replaces the class's findings and no other form's.
TEST_F(CheckRunTest, CheckingOneRecordLeavesTheFindingsOfTheSameIdInOtherForms)
{
    for (const auto& [beleg, symbol] : {std::pair(6, "AB1"), std::pair(8, "AB2")})
        ASSERT_TRUE(t.app.db.AdminDb->execute(
            QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol, Datum, ART) "
                           "VALUES ('100001', ?, '05a', ?, '02.05.2023', '2')"),
            {beleg, QString::fromLatin1(symbol)}).ok());
    records = {{QStringLiteral("05a"), -1}};
    FakeView view;
    RunChecks(t.app, def, CheckRunMode::CurrentRecord, &view);
    const auto count = [this](const char* where) {
        return t.app.db.AdminDb->countRows(u"SELECT * FROM PlausiTabelle WHERE ID = '05a' AND " + QLatin1String(where))
            .value();
    };
    EXPECT_EQ(count("Beleg = 6 AND Symbol = 'AB1'"), 1);
    EXPECT_EQ(count("Beleg = 8 AND Symbol = 'AB2'"), 0);
    EXPECT_EQ(count("Beleg = 8 AND Symbol = 'AB1'"), 1);
}

// The school form is bound to the look-up of its rules: a form holding a
// quote reads its own rules and no other form's.
TEST_F(CheckRunTest, TheRulesOfAFormHoldingAQuoteAreReadAsItIs)
{
    ASSERT_TRUE(t.app.db.KeyTablesDb
                    ->execute(QStringLiteral("INSERT INTO FehlerTabelle_2014 (FC, MK, BC, SF, Quilma_KVQPC, "
                                             "FBeschreibung) VALUES ('AB5', 'K', 8, 'G''', 1, 'Hochkomma')"))
                    .ok());
    t.app.school.SchoolForm = QStringLiteral("G'");
    EXPECT_TRUE(LoadErrorRulesForForm(t.app, 8).ok());
    EXPECT_EQ(ErrorClassOf(t.app, QStringLiteral("AB5")), QChar(u'K'));
    EXPECT_NE(ErrorClassOf(t.app, QStringLiteral("AB1")), QChar(u'H'));
}

// A catalogue that cannot be read is not taken for one without rows: the
// failure is returned, nothing of it is kept, and it counts as not loaded,
// so the next run reads it again.
TEST_F(CheckRunTest, ACatalogueThatCannotBeReadIsReturnedAndNotTakenAsLoaded)
{
    ASSERT_TRUE(LoadErrorRulesForForm(t.app, 8).ok());
    ASSERT_TRUE(State(t.app).catalogue.loaded);
    testing_support::FailReadsOf(t.app.paths.KeyTablesDbPath, QStringLiteral("FehlerTabelle_2014"));
    const platform::Status read = LoadErrorRulesForForm(t.app, 8);
    EXPECT_FALSE(read.ok());
    EXPECT_FALSE(State(t.app).catalogue.loaded);
    EXPECT_EQ(State(t.app).catalogue.count(), 0);
    EXPECT_EQ(ErrorClassOf(t.app, QStringLiteral("AB1")), QChar(u' '));
    EXPECT_TRUE(t.ui.messages.isEmpty());
}

TEST_F(CheckRunTest, ErrorButtonColoursFollowTheWorstClass)
{
    struct Case { const char* arts; bool redWeakness; quint32 colour; };
    const Case cases[] = {
        {"133", false, 255}, {"133", true, 16744703}, {"23", false, 33023}, {"3", false, 65535},
    };
    // An Id holding a quote counts its own findings, not those of the Id
    // its text would reach by closing the literal early.
    for (const QString& id : {QStringLiteral("05a"), QStringLiteral("05' Or ID = 'fremd")}) {
        for (const Case& c : cases) {
            ASSERT_TRUE(t.app.db.AdminDb->execute(QStringLiteral("DELETE * FROM PlausiTabelle")).ok());
            ASSERT_TRUE(t.app.db.AdminDb->execute(QStringLiteral(
                "INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol, ART) VALUES ('100001', 8, 'fremd', 'X', '1')")).ok());
            for (const char* a = c.arts; *a; ++a)
                ASSERT_TRUE(t.app.db.AdminDb->execute(QStringLiteral(
                    "INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol, ART) VALUES ('100001', 8, ?, 'X', ?)"),
                    {id, QString(QLatin1Char(*a))}).ok());
            t.app.options.RedWeaknessColours = c.redWeakness;
            EXPECT_EQ(ErrorStateColour(t.app, id), c.colour) << c.arts << ' ' << id.toStdString();
        }
    }
}

TEST_F(CheckRunTest, TheErrorListShowsCatalogueCodesOfTheSchoolFormInClassOrder)
{
    records = {{QStringLiteral("05a"), -1}, {QStringLiteral("05b"), 0}};
    RunChecks(t.app, def, CheckRunMode::AllRecords);
    ASSERT_TRUE(t.app.db.AdminDb->execute(QStringLiteral(
        "INSERT INTO PlausiTabelle (zSNR, Beleg, ID, Symbol, ART) VALUES ('100001', 8, '05a', 'AB2', '2')")).ok());
    auto list = [&](bool reconciliation) {
        QStringList out;
        const ErrorListQuery query = BuildErrorListSql(t.app, QStringLiteral("05a"), 8, reconciliation);
        auto rs = t.app.db.AdminDb->openRecordset(query.statement, query.params);
        EXPECT_TRUE(rs.ok()) << (rs.ok() ? "" : rs.error().description.toStdString());
        while (rs.ok() && !rs.value()->eof()) {
            out.append(rs.value()->value(QStringLiteral("Symbol")).toString().trimmed() + u'|'
                       + rs.value()->value(QStringLiteral("FText")).toString());
            (void)rs.value()->moveNext();
        }
        return out;
    };
    EXPECT_EQ(list(false), (QStringList{QStringLiteral("AB1|Wert negativ"), QStringLiteral("AB1|zweite Zeile"),
                                        QStringLiteral("AB2|Wert null")}));
    EXPECT_TRUE(list(true).isEmpty());  // only codes beginning with K

    // A school form holding a quote lists its own catalogue's texts only.
    ASSERT_TRUE(t.app.db.KeyTablesDb
                    ->execute(QStringLiteral("INSERT INTO FehlerTabelle_2014 (FC, MK, BC, SF, Quilma_KVQPC, "
                                             "FBeschreibung) VALUES ('AB2', 'M', 8, 'G''', 1, 'Hochkomma')"))
                    .ok());
    const QString form = t.app.school.SchoolForm;
    t.app.school.SchoolForm = QStringLiteral("G'");
    EXPECT_EQ(list(false), QStringList{QStringLiteral("AB2|Hochkomma")});
    t.app.school.SchoolForm = form;
}

}  // namespace

namespace {

// The totals of another form, loaded beside the records.
struct Totals {
    int pupils = 0;
};

bool TotalMatches(CheckRun<Row, Totals>& run)
{
    int sum = 0;
    for (const Row& r : run.records())
        sum += r.value;
    if (sum == run.extra().pupils)
        return true;
    run.setInfo(QString::number(sum) + u" statt " + QString::number(run.extra().pupils));
    run.record(QStringLiteral("AB3"));
    return false;
}

TEST(CheckRunExtraTest, WholeFormChecksCompareTheRecordsWithTheRunsFurtherData)
{
    InstalledSchool t;
    t.app.school.CurrentSchoolNumber = QStringLiteral("100001");
    t.app.school.SchoolForm = QStringLiteral("G ");
    CheckRunDefinition<Row, Totals> def;
    def.beleg = 8;
    def.wholeFormId = QStringLiteral("KLD-Gesamtfehler");
    def.loadRecords = [](core::App&, CheckRunMode) {
        return QVector<Row>{{QStringLiteral("05a"), 20}, {QStringLiteral("05b"), 22}};
    };
    int loads = 0;
    def.loadExtra = [&loads](core::App&, CheckRunMode) {
        ++loads;
        return Totals{40};
    };
    def.recordKey = [](const Row& r) { return r.key; };
    def.wholeFormChecks = {{"AB3", TotalMatches}};
    RunChecks(t.app, def, CheckRunMode::AllRecords);
    EXPECT_EQ(loads, 1);
    auto info = t.app.db.AdminDb->scalar(QStringLiteral("SELECT ID & '|' & Info FROM PlausiTabelle"));
    ASSERT_TRUE(info.ok());
    EXPECT_EQ(info.value().toString(), QStringLiteral("KLD-Gesamtfehler|42 statt 40"));
}


// Guards, kept outcomes and a gate row: AB1 fails for negative values, AB2
// for 0; AB2 runs only where AB1 passed; the gate row ends the record's
// checks when AB1 failed; XY9 after the gate.
TEST_F(CheckRunTest, GuardsReadTheOutcomesKeptForTheRecordAndAGateRowEndsItsChecks)
{
    records = {{QStringLiteral("05a"), -1}, {QStringLiteral("05b"), 0}, {QStringLiteral("05c"), 99}};
    const auto passedAB1 = [](CheckRun<Row>& run, const Row&) { return run.ran(QStringLiteral("AB1")) && !run.failed(QStringLiteral("AB1")); };
    const auto gateOpen = [](CheckRun<Row>& run, const Row&) { return !run.failed(QStringLiteral("AB1")); };
    def.recordChecks = {{"AB1", AB1}, {"AB2", AB2, passedAB1}, {"GATE", nullptr, gateOpen}, {"XY9", XY9},
                        {"AB2", [](CheckRun<Row>& run, const Row&) {
                             run.record(QStringLiteral("AB2"));  // after the gate: every record that passes it
                             return false;
                         }}};
    def.wholeFormChecks.clear();
    RunChecks(t.app, def, CheckRunMode::AllRecords);
    EXPECT_EQ(storedFindings(), (QStringList{QStringLiteral("05a|AB1     |1|negativ|02.05.2023"),
                                             QStringLiteral("05b|AB2     |2| |02.05.2023"),
                                             QStringLiteral("05b|AB2     |2| |02.05.2023"),
                                             QStringLiteral("05c|AB2     |2| |02.05.2023"),
                                             QStringLiteral("05c|XY9     | | |02.05.2023")}));
}

// A check that throws counts as failed only when it had recorded its
// finding before the error: the gate closes for 05a, not for 05b.
TEST_F(CheckRunTest, AThrowingCheckCountsAsFailedOnlyWhenItHadRecorded)
{
    records = {{QStringLiteral("05a"), 1}, {QStringLiteral("05b"), 2}};
    def.recordChecks = {{"AB1",
                         [](CheckRun<Row>& run, const Row& r) -> bool {
                             if (r.value == 1)
                                 run.record(QStringLiteral("AB1"));
                             throw std::runtime_error("kaputt");
                         }},
                        {"GATE", nullptr, [](CheckRun<Row>& run, const Row&) { return !run.failed(QStringLiteral("AB1")); }},
                        {"AB2", [](CheckRun<Row>& run, const Row&) {
                             run.record(QStringLiteral("AB2"));
                             return false;
                         }}};
    def.wholeFormChecks.clear();
    RunChecks(t.app, def, CheckRunMode::AllRecords);
    EXPECT_EQ(t.ui.messages.size(), 2u);
    EXPECT_EQ(storedFindings(), (QStringList{QStringLiteral("05a|AB1     |1| |02.05.2023"),
                                             QStringLiteral("05b|AB2     |2| |02.05.2023")}));
}

// The preparation of a record runs before its checks and sees its index;
// mode 0 may check the first of its records only and leave the others to be
// read.
TEST_F(CheckRunTest, ARecordIsPreparedBeforeItsChecksAndModeZeroMayCheckTheFirstRecordOnly)
{
    records = {{QStringLiteral("05a"), 0}, {QStringLiteral("05b"), 0}};
    QStringList prepared;
    def.prepareRecord = [&prepared](CheckRun<Row>& run, const Row& r) {
        prepared.append(r.key + u'@' + QString::number(run.currentIndex()) + u'/'
                        + QString::number(run.records().size()));
        return platform::Status();
    };
    def.mode0ChecksFirstRecordOnly = true;
    def.storeCountersInMode0 = true;
    RunChecks(t.app, def, CheckRunMode::CurrentRecord);
    EXPECT_EQ(prepared, QStringList{QStringLiteral("05a@0/2")});
    EXPECT_EQ(stored.keys(), QStringList{QStringLiteral("05a")});
    prepared.clear();
    RunChecks(t.app, def, CheckRunMode::AllRecords);
    EXPECT_EQ(prepared, (QStringList{QStringLiteral("05a@0/2"), QStringLiteral("05b@1/2")}));
}

}  // namespace

TEST(ErrorCatalogueTest, AFindingsClassIsTheFirstCatalogueRowOfItsCodeTrimmed)
{
    ErrorCatalogue c;
    c.add(ErrorRule{QStringLiteral("AB1     "), 8, u'M'});
    c.add(ErrorRule{QStringLiteral("AB1"), 8, u'H'});  // a second row of the code does not decide
    c.add(ErrorRule{QStringLiteral("AB2"), 8, QChar()});
    EXPECT_EQ(c.classOf(QStringLiteral("AB1")), QChar(u'M'));
    EXPECT_EQ(c.classOf(QStringLiteral(" AB1 ")), QChar(u'M'));
    EXPECT_EQ(c.classOf(QStringLiteral("AB2")), QChar(u' '));  // a row without class
    EXPECT_EQ(c.classOf(QStringLiteral("AB3")), QChar(u' '));  // no row
    c.clear();
    EXPECT_EQ(c.classOf(QStringLiteral("AB1")), QChar(u' '));
    EXPECT_EQ(c.count(), 0);
}

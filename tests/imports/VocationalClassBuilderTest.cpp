// The class building run of vocational colleges on the demo college 100005,
// with other schools in the same files.
#include "imports/ClassBuilder.h"
#include "imports/StagingLoaders.h"

#include "ImportTestValues.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MessageService.h"
#include "school/SchoolMasterData.h"
#include "support/DatabaseFaults.h"
#include "support/FakeForms.h"
#include "support/GoldenFiles.h"
#include "support/InstalledSchool.h"
#include "support/LargePupilFile.h"
#include "surveys/kld/ClassWindowHooks.h"

#include <QSet>
#include <QVariantMap>

#include <memory>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using imports::ClassBuildOutcome;
using testing_support::InstalledSchool;
using imports_testing::column;
using imports_testing::kOther;
using imports_testing::pupil;

namespace {

const QString kCollege = QStringLiteral("100005");  // the demo vocational college

// The tables a vocational build replaces.
const char* const kClassTables[] = {"Satz81", "Satz82", "Satz83", "Satz84", "Satz85",
                                    "Satz94", "Satz95", "Satz96", "Satz98"};

class VocationalClassBuilderTest : public ::testing::Test {
protected:
    VocationalClassBuilderTest() { freshInstallation(); }

    // A fresh installation with the college logged in as a program start
    // does it, both sheets on, and a special-needs school in the directory.
    void freshInstallation()
    {
        m_school.reset();
        m_school = std::make_unique<InstalledSchool>(kCollege);
        InstalledSchool& t = S();
        EXPECT_TRUE(school::LoadSchoolMasterData(t.app)) << t.ui.lastMessage().text.toStdString();
        EXPECT_TRUE(t.app.school.IsVocationalCollege);
        t.app.options.ResidenceSheetOption = true;
        t.app.options.AgeStructureOption = true;
        t.directory(u"INSERT INTO DBS (Schulnr, ABez1, SF) VALUES ('150008', 'Förderschule (Testdaten)', '08')"_s);
        // A class of the college from an earlier build, and one of another
        // school with the largest id of the table; their origin rows.
        t.survey(u"INSERT INTO Satz81 (K81SatzID, zSNR, K81XYKL, K81TK, K81SGL) VALUES (650, ?, 'ALT', 'A', 'A01')"_s,
                 {kCollege});
        t.survey(u"INSERT INTO Satz82 (zSNR, K82Satz81ID, K82SATZID, K82XYKL, K82TK) VALUES (?, 650, 7, 'ALT', 'A')"_s,
                 {kCollege});
        t.survey(u"INSERT INTO Satz81 (K81SatzID, zSNR, K81KLAK, K81JG, K81P) VALUES (700, ?, '05A', '05', 'A')"_s,
                 {kOther});
        t.survey(u"INSERT INTO Satz82 (zSNR, K82Satz81ID, K82SATZID, K82KLAKX) VALUES (?, 700, 9, '05A')"_s, {kOther});
        t.ui.messages.clear();
    }
    InstalledSchool& S() { return *m_school; }

    // One SIM row; Status 2 unless the row says otherwise.
    void stage(const QVariantMap& row) { imports_testing::StageSimRow(S(), row, {{u"Status"_s, 2}}); }

    // The rows of a statement, each as its fields joined by "|"; "-"
    // marks a Null.
    static QStringList rowsOf(platform::db::Database& db, const QString& statement, const QVariantList& params,
                              const QString& indent = {})
    {
        auto rs = db.openRecordset(statement, params);
        EXPECT_TRUE(rs.ok()) << statement.toStdString() << ": " << (rs.ok() ? "" : rs.error().description.toStdString());
        QStringList out;
        if (!rs.ok())
            return out;
        platform::db::Recordset& r = *rs.value();
        for (; !r.eof(); (void)r.moveNext()) {
            QStringList fields;
            for (int i = 0; i < r.fieldCount(); ++i)
                fields << (platform::db::isNull(r.value(i)) ? u"-"_s : platform::db::toText(r.value(i)));
            out << indent + fields.join(u'|');
        }
        return out;
    }

    // Every class of the school with its child rows, one block per class.
    QByteArray classesWithChildRows()
    {
        InstalledSchool& t = S();
        struct Child {
            const char* table;
            const char* prefix;
            const char* columns;
            const char* order;
        };
        const Child children[] = {
            {"Satz82", "K82",
             "K82SNR, K82SF, K82KART, K82S, K82SW, K82AL, K82ALW, K86OHNE, K866M, K8612M, K8618M, K86SUM, K82SATZID",
             "K82SATZID"},
            {"Satz83", "K83", "K83NAT, K83AL, K83ALW", "K83NAT"},
            {"Satz85", "K85", "K85BET, K85TR", "K85BET"},
            {"Satz96", "X96", "X96AO, X96GMKZ, X96S", "X96AO"},
            {"Satz94", "X94", "X94WO, X94PLZ, X94GMKZ, X94KoHo, X94KoRe, X94S", "X94WO, X94PLZ"},
            {"Satz95", "X95", "X95JAHR, X95NAT, X95S, X95SW", "X95JAHR, X95NAT"},
            {"Satz98", "X98", "X98PER, X98ZVG, X98ZWG, X98ZNG, X98SI1E, X98SI2E, X98NDVS, X98ZG, X98SIE",
             "X98PER"},
        };
        platform::db::Database& survey = *t.app.db.SurveyDb;
        QStringList out;
        const QString order = u" FROM Satz81 WHERE zSNR = ? ORDER BY K81XYKL, K81TK"_s;
        const QStringList ids = column(survey, u"SELECT K81SatzID" + order, {kCollege});
        const QStringList lines = rowsOf(survey,
                                         u"SELECT K81XYKL, K81TK, K81SGL, K81FK, K81OF, K81JGT, K81FSP, K81FSP2, "
                                         u"CInt(K81SBH), K81LEHK, CInt(K81JVA), K81ADKZ, K81S, K81SW, K81AL, K81ALW"
                                             + order,
                                         {kCollege});
        EXPECT_EQ(ids.size(), lines.size());
        for (qsizetype i = 0; i < std::min(ids.size(), lines.size()); ++i) {
            const QString& id = ids.at(i);
            out << u"Satz81 " + lines.at(i);
            for (const Child& child : children) {
                const QString prefix = QString::fromUtf8(child.prefix);
                const QString table = QString::fromUtf8(child.table);
                // Each child row names its class and letter, as well as its id.
                const QStringList found = rowsOf(
                    survey,
                    u"SELECT " + QString::fromUtf8(child.columns) + u" FROM " + table + u" c, Satz81 k WHERE c.zSNR = ? "
                        + u"AND c." + prefix + u"Satz81ID = ? AND k.K81SatzID = c." + prefix + u"Satz81ID AND c."
                        + prefix + u"XYKL = k.K81XYKL AND c." + prefix + u"TK = k.K81TK ORDER BY "
                        + QString::fromUtf8(child.order),
                    {kCollege, id}, u"  "_s);
                const qint64 all =
                    survey.countRows(u"SELECT * FROM " + table + u" WHERE zSNR = ? AND " + prefix + u"Satz81ID = ?",
                                     {kCollege, id})
                        .value();
                EXPECT_EQ(all, found.size()) << child.table << " rows of another class name or letter";
                if (!found.isEmpty())
                    out << table << found;
            }
        }
        return (out.join(u'\n') + u'\n').toUtf8();
    }

    // Every row of the tables a run may touch, of every school, ids
    // included, to compare states.
    QStringList everything()
    {
        InstalledSchool& t = S();
        QStringList out;
        platform::db::Database& survey = *t.app.db.SurveyDb;
        out << column(survey, u"SELECT zSNR & '|' & K81SatzID & '|' & Nz(K81XYKL, K81KLAK) & '|' & Nz(K81TK, '') & '|' "
                              u"& K81S FROM Satz81 ORDER BY K81SatzID"_s);
        out << column(survey, u"SELECT zSNR & '|' & K82Satz81ID & '|' & K82SATZID & '|' & Nz(K82SF, '') FROM Satz82 "
                              u"ORDER BY zSNR, K82SATZID, K82Satz81ID"_s);
        for (const char* table : kClassTables)
            out << QString::fromUtf8(table) + u':' + QString::number(t.surveyCount(QString::fromUtf8(table), kCollege))
                       + u'/' + QString::number(t.surveyCount(QString::fromUtf8(table), kOther));
        out << column(*t.app.db.AdminDb, u"SELECT zSNR & '|' & Beleg FROM PlausiTabelle ORDER BY zSNR, Beleg"_s);
        out << u"raised:"_s + QString::number(t.adminCount(u"SELECT * FROM ProtokollJahrgängeErhöht"_s));
        return out;
    }

    // Findings of the class forms and of another form, for the college and
    // another school; the record of a rise of the school years; old rows of
    // the sheets.
    void storeFindingsRiseAndSheets()
    {
        InstalledSchool& t = S();
        for (const auto& [school, beleg] :
             QList<std::pair<QString, int>>{{kCollege, 8}, {kCollege, 15}, {kCollege, 16}, {kCollege, 19},
                                            {kCollege, 20}, {kCollege, 21}, {kCollege, 3}, {kOther, 8}})
            t.admin(u"INSERT INTO PlausiTabelle (zSNR, Beleg, Id, Symbol) VALUES (?, ?, '1', 'X')"_s, {school, beleg});
        t.admin(u"INSERT INTO ProtokollJahrgängeErhöht (ID) VALUES (1)"_s);
        for (const QString& school : {kCollege, kOther}) {
            t.survey(u"INSERT INTO Satz94 (zSNR, X94XYKL, X94WO) VALUES (?, 'ALT', 'Neuss')"_s, {school});
            t.survey(u"INSERT INTO Satz95 (zSNR, X95XYKL, X95JAHR) VALUES (?, 'ALT', '2001')"_s, {school});
            t.survey(u"INSERT INTO Satz85 (zSNR, K85XYKL, K85BET) VALUES (?, 'ALT', 3)"_s, {school});
            t.survey(u"INSERT INTO Satz96 (zSNR, X96XYKL, X96AO) VALUES (?, 'ALT', 'Bonn')"_s, {school});
        }
    }

    // A college year: two groups of one class of "A01" with companies,
    // measure carriers and training places, a class of "B06", a class of
    // "Z01", and a leading row without a class name.
    void stageCollegeYear()
    {
        stage(pupil({{"Klasse", u"  "_s}, {"Gliederung", u"A01"_s}, {"Geschlecht", u"4"_s}}));
        // UBK1, subject class 10101: the first group.
        stage(pupil({{"Klasse", u"ubk1"_s}, {"Gliederung", u"a01"_s}, {"Fachklasse", u"10101"_s}, {"OrgForm", u"t"_s},
                     {"AktJahrgang", u"01"_s}, {"LAbk", u"mue"_s}, {"Geschlecht", u"4"_s}, {"Massnahmentraeger", 0},
                     {"Betriebsort", u"Neuss"_s}, {"Ausbildort", u"41460"_s}, {"Wohnort", u"Neuss"_s},
                     {"PLZ", u"41460"_s}, {"GebDat", u"12.03.2005"_s}, {"LsSchulnummer", u"170001"_s},
                     {"LSGliederung", u"B06"_s}, {"LSQual", u"2"_s}, {"BKAZVO", u"6"_s}}));
        stage(pupil({{"Klasse", u"ubk1"_s}, {"Gliederung", u"A01"_s}, {"Fachklasse", u"10101"_s}, {"OrgForm", u"T"_s},
                     {"AktJahrgang", u"01"_s}, {"Geschlecht", u"3"_s}, {"Staatsang", u"160"_s},
                     {"Massnahmentraeger", -1}, {"Betriebsort", u" Neuss "_s}, {"Ausbildort", u"41460"_s},
                     {"Wohnort", u"Kleve (Beispieldaten)"_s}, {"PLZ", u"47533"_s}, {"GebDat", u"01.02.06"_s},
                     {"LsSchulnummer", u"170001"_s}, {"LSGliederung", u"B06"_s}, {"LSQual", u"2"_s},
                     {"BKAZVO", u"12"_s}, {"JahrZuzug", u"2015"_s}, {"Verkehrssprache", u"TR"_s}}));
        stage(pupil({{"Klasse", u"UBK1"_s}, {"Gliederung", u"A01"_s}, {"Fachklasse", u"10101"_s}, {"OrgForm", u"T"_s},
                     {"AktJahrgang", u"01"_s}, {"LAbk", u"sch"_s}, {"Geschlecht", u"4"_s}, {"Staatsang", u"160"_s},
                     {"Betriebsort", u"Atlantis"_s}, {"Ausbildort", u"99999"_s}, {"Versetzung", u"0"_s},
                     {"VOGliederung", u"A01"_s}, {"VOFachklasse", u"10101"_s}, {"GebDat", u"30.09.2004"_s}}));
        // UBK1, subject class 10202: the second group.
        stage(pupil({{"Klasse", u"UBK1"_s}, {"Gliederung", u"A01"_s}, {"Fachklasse", u"10202"_s},
                     {"AktJahrgang", u"01"_s}, {"Geschlecht", u"3"_s}, {"Massnahmentraeger", 0},
                     {"LsSchulnummer", u"150008"_s}, {"LSSchulform", u"SO"_s}, {"BKAZVO", u"6"_s}}));
        // BFS1 of "B06": no measure carriers, training places or training times.
        stage(pupil({{"Klasse", u"BFS1"_s}, {"Gliederung", u"B06"_s}, {"Fachklasse", u"20101"_s},
                     {"Foerderschwerp", u"le"_s}, {"Schwerstbeh", -1}, {"Geschlecht", u"4"_s},
                     {"Massnahmentraeger", -1}, {"Betriebsort", u"Neuss"_s}, {"Versetzung", u"1"_s},
                     {"VOGliederung", u"C05"_s}, {"LSQual", u"3"_s}, {"Zeugnis", u"5"_s}, {"BKAZVO", u"6"_s},
                     {"Wohnort", u"Neuss"_s}, {"PLZ", u"41460"_s}, {"GebDat", u"01.01.2007"_s}}));
        // Z1 of "Z01": no residence, birth year or migration, no class teacher.
        stage(pupil({{"Klasse", u"Z1"_s}, {"Gliederung", u"Z01"_s}, {"LAbk", u"abc"_s}, {"Geschlecht", u"4"_s},
                     {"Staatsang", u"'133'"_s}, {"Wohnort", u"Neuss"_s}, {"PLZ", u"41460"_s},
                     {"GebDat", u"01.01.2000"_s}, {"JahrZuzug", u"2015"_s}, {"LsSchulnummer", u"990000"_s},
                     {"LSSchulform", u"AS"_s}}));
        // Not ready for building.
        stage(pupil({{"Status", 1}, {"Klasse", u"XX9"_s}, {"Gliederung", u"A02"_s}}));
    }

private:
    std::unique_ptr<InstalledSchool> m_school;
};

TEST_F(VocationalClassBuilderTest, BuildsTheCollegesClassesAndTheirChildRows)
{
    InstalledSchool& t = S();
    storeFindingsRiseAndSheets();
    stageCollegeYear();
    const QStringList otherClasses =
        column(*t.app.db.SurveyDb, u"SELECT K81SatzID & '|' & K81KLAK FROM Satz81 WHERE zSNR = ? ORDER BY 1"_s, {kOther});
    const qint64 largestId = t.surveyValue(u"SELECT Max(K81SatzID) FROM Satz81"_s).toLongLong();
    ASSERT_EQ(largestId, 700);

    ASSERT_EQ(imports::BuildClassesFromPupilsVocational(t.app), ClassBuildOutcome::Built);
    EXPECT_TRUE(t.ui.messages.isEmpty()) << t.ui.lastMessage().text.toStdString();
    EXPECT_FALSE(t.app.UserCancelled);
    testing_support::ExpectGoldenFile(u"imports/class-build/vocational-college.txt"_s, classesWithChildRows());

    // The class ids follow the largest of the whole table, in building
    // order; the origin ids start at 1 for the school.
    EXPECT_EQ(column(*t.app.db.SurveyDb,
                     u"SELECT K81SatzID - ? & ':' & K81XYKL & K81TK FROM Satz81 WHERE zSNR = ? ORDER BY K81SatzID"_s,
                     {largestId, kCollege}),
              (QStringList{u"1:BFS1A"_s, u"2:UBK1A"_s, u"3:UBK1B"_s, u"4:Z1A"_s}));
    EXPECT_EQ(column(*t.app.db.SurveyDb, u"SELECT K82SATZID FROM Satz82 WHERE zSNR = ? ORDER BY K82SATZID"_s, {kCollege}),
              (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s}));
    EXPECT_EQ(t.surveyValue(u"SELECT Count(*) FROM Satz81 WHERE zSNR = ? AND geprüft = #3/31/1953#"_s, {kCollege}).toInt(),
              4);

    // The old sheet rows of the college are gone, those of the other school
    // stay; the totals row was made again.
    EXPECT_EQ(t.surveyValue(u"SELECT Count(*) FROM Satz96 WHERE X96XYKL = 'ALT'"_s).toInt(), 1);
    EXPECT_EQ(t.surveyValue(u"SELECT Count(*) FROM Satz85 WHERE K85XYKL = 'ALT'"_s).toInt(), 1);
    EXPECT_EQ(t.surveyValue(u"SELECT Count(*) FROM Satz94 WHERE X94XYKL = 'ALT'"_s).toInt(), 1);
    EXPECT_EQ(t.surveyCount(u"Satz84"_s, kCollege), 1);
    EXPECT_EQ(column(*t.app.db.SurveyDb, u"SELECT K81SatzID & '|' & K81KLAK FROM Satz81 WHERE zSNR = ? ORDER BY 1"_s,
                     {kOther}),
              otherClasses);

    // Only the college's findings of the class forms are gone.
    EXPECT_EQ(column(*t.app.db.AdminDb, u"SELECT zSNR & '|' & Beleg FROM PlausiTabelle ORDER BY zSNR, Beleg"_s),
              (QStringList{kOther + u"|8", kCollege + u"|3", kCollege + u"|21"}));
    EXPECT_EQ(t.adminCount(u"SELECT * FROM ProtokollJahrgängeErhöht"_s), 0);
    EXPECT_TRUE(t.ui.statusHistory.contains(u"Bilden der Klassen, bitte warten..."_s));
    EXPECT_TRUE(t.ui.statusHistory.contains(u"Gesamtschülerzahlen übernehmen, bitte warten..."_s));
    EXPECT_EQ(t.ui.statusLine, u"Bereit");

    // A second build replaces everything the first one wrote by the same.
    const QStringList first = everything();
    ASSERT_EQ(imports::BuildClassesFromPupilsVocational(t.app), ClassBuildOutcome::Built);
    EXPECT_EQ(everything(), first);
}

TEST_F(VocationalClassBuilderTest, SheetsOffAndAPrisonSchool)
{
    struct Case {
        const char* what;
        bool sheets;
        bool prisonSchool;
        const char* schoolForm;
        // Satz94 and Satz95 rows of the college (one per class); K81JVA of
        // JV1A and JV1B;
        // K81FSP of JV1A.
        qint64 residences;
        qint64 ages;
        const char* prison;
        const char* focus;
    };
    const Case cases[] = {
        {"both sheets on, no prison school", true, false, "BK", 2, 2, "0|0", "-"},
        {"both sheets off", false, false, "BK", 0, 0, "0|0", "-"},
        {"a prison school", true, true, "BK", 2, 2, "-1|0", "-"},
        {"a school of form SB", true, false, "SB", 2, 2, "0|0", "XX"},
    };
    for (const Case& c : cases) {
        freshInstallation();
        InstalledSchool& s = S();
        s.app.options.ResidenceSheetOption = c.sheets;
        s.app.options.AgeStructureOption = c.sheets;
        s.app.school.IsPrisonSchool = c.prisonSchool;
        s.app.school.SchoolForm = QString::fromUtf8(c.schoolForm);
        s.survey(u"INSERT INTO Satz94 (zSNR, X94XYKL, X94WO) VALUES (?, 'ALT', 'Neuss')"_s, {kCollege});
        s.survey(u"INSERT INTO Satz95 (zSNR, X95XYKL, X95JAHR) VALUES (?, 'ALT', '2001')"_s, {kCollege});
        s.admin(u"INSERT INTO SIM (Status, Klasse, Gliederung, JVA, Wohnort, GebDat) "
                u"VALUES (2, 'JV1', 'B06', '-1', 'Neuss', '01.01.2005')"_s);
        s.admin(u"INSERT INTO SIM (Status, Klasse, Gliederung, JVA, Wohnort, GebDat) "
                u"VALUES (2, 'JV1', 'B06', '0', 'Neuss', '01.01.2005')"_s);
        ASSERT_EQ(imports::BuildClassesFromPupilsVocational(s.app), ClassBuildOutcome::Built) << c.what;
        EXPECT_EQ(s.surveyCount(u"Satz94"_s, kCollege), c.residences) << c.what;
        EXPECT_EQ(s.surveyCount(u"Satz95"_s, kCollege), c.ages) << c.what;
        EXPECT_EQ(s.surveyCount(u"Satz98"_s, kCollege), 2) << c.what;
        auto jva = s.app.db.SurveyDb->firstColumn(
            u"SELECT CInt(K81JVA) FROM Satz81 WHERE zSNR = ? ORDER BY K81TK"_s, {kCollege});
        ASSERT_TRUE(jva.ok());
        QStringList values;
        for (const QVariant& v : jva.value())
            values << v.toString();
        EXPECT_EQ(values.join(u'|'), QString::fromUtf8(c.prison)) << c.what;
        EXPECT_EQ(s.surveyValue(u"SELECT Nz(K81FSP, '-') FROM Satz81 WHERE zSNR = ? AND K81TK = 'A'"_s, {kCollege})
                      .toString(),
                  QString::fromUtf8(c.focus))
            << c.what;
    }
}

TEST_F(VocationalClassBuilderTest, EndsInAnOrderlyWayWhenNothingCanBeBuilt)
{
    struct Case {
        const char* what;
        QList<QVariantMap> rows;
        ClassBuildOutcome outcome;
        const char* text;
        const char* title;
        platform::ui::Icon icon;
        qint64 risesLeft;
    };
    const Case cases[] = {
        {"empty SIM", {}, ClassBuildOutcome::NoPupilRows, "Keine KLD aus SIM eingelesen", "Bitte beachten",
         platform::ui::Icon::Warning, 1},
        {"no row ready", {pupil({{"Status", 1}, {"Klasse", u"K1"_s}})}, ClassBuildOutcome::NothingToImport,
         "Keine Klassen zum Importieren vorhanden", "Import", platform::ui::Icon::Critical, 0},
        // Rows ready for building but none with a class name: as if there
        // were none, nothing deleted.
        {"no row with a class name",
         {pupil({{"Klasse", u" "_s}, {"Gliederung", u"A01"_s}}), pupil({{"Gliederung", u"B06"_s}})},
         ClassBuildOutcome::NothingToImport, "Keine Klassen zum Importieren vorhanden", "Import",
         platform::ui::Icon::Critical, 0},
    };
    for (const Case& c : cases) {
        freshInstallation();
        InstalledSchool& t = S();
        storeFindingsRiseAndSheets();
        for (const QVariantMap& row : c.rows)
            stage(row);
        const QStringList before = everything();
        EXPECT_EQ(imports::BuildClassesFromPupilsVocational(t.app), c.outcome) << c.what;
        ASSERT_EQ(t.ui.messages.size(), 1) << c.what;
        EXPECT_EQ(t.ui.lastMessage().text, QString::fromUtf8(c.text)) << c.what;
        EXPECT_EQ(t.ui.lastMessage().title, QString::fromUtf8(c.title)) << c.what;
        EXPECT_EQ(t.ui.lastMessage().icon, c.icon) << c.what;
        QStringList expected = before;
        expected.last() = u"raised:"_s + QString::number(c.risesLeft);
        EXPECT_EQ(everything(), expected) << c.what;
        EXPECT_FALSE(t.app.UserCancelled) << c.what;
        EXPECT_EQ(t.ui.statusLine, u"Bereit") << c.what;
    }
}

// An open class window of the college: it lets go of its rows before the
// run (its grids passing over their events) and reads them again after.
class FakeVocationalClassWindow : public testing_support::FakeWindow, public surveys::kld::ClassWindowHooks {
public:
    FakeVocationalClassWindow(core::App& app)
        : FakeWindow(app.forms, QString::fromUtf16(surveys::kld::kVocationalClassWindow)), m_app(app)
    {
    }
    quint32 totalErrorButtonColour() const override { return 0; }
    void setTotalsButtonColour(quint32) override {}
    void requeryClassGridAtFirstRow() override {}
    void releaseRowsForRebuild() override
    {
        calls << (m_app.startup.SuppressGridEvents ? u"release (events suppressed)"_s : u"release"_s);
    }
    void rereadRowsAfterRebuild() override
    {
        calls << u"reread with " + QString::number(m_app.db.SurveyDb->countRows(
                                      u"SELECT * FROM Satz82 WHERE zSNR = ?"_s, {m_app.school.CurrentSchoolNumber})
                                                           .value())
                     + u" origin rows";
    }

    QStringList calls;

private:
    core::App& m_app;
};

TEST_F(VocationalClassBuilderTest, AnOpenClassWindowLetsGoOfItsRowsAndReadsThemAgain)
{
    InstalledSchool& t = S();
    // Origin rows of classes the window does not show, and of another school.
    t.survey(u"INSERT INTO Satz82 (zSNR, K82Satz81ID, K82SATZID, K82XYKL, K82SF) VALUES (?, 9001, 40, 'ALT', 'B06')"_s,
             {kCollege});
    t.survey(u"INSERT INTO Satz82 (zSNR, K82Satz81ID, K82SATZID, K82XYKL, K82SF) VALUES (?, 9002, 41, 'ALT', 'C01')"_s,
             {kCollege});
    const qint64 otherOrigins = t.surveyCount(u"Satz82"_s, kOther);
    stage(pupil({{"Klasse", u"K1"_s}, {"Gliederung", u"A01"_s}, {"LsSchulnummer", u"170001"_s}}));
    stage(pupil({{"Klasse", u"K2"_s}, {"Gliederung", u"A01"_s}, {"Versetzung", u"0"_s}}));

    FakeVocationalClassWindow window(t.app);
    ASSERT_EQ(imports::BuildClassesFromPupilsVocational(t.app), ClassBuildOutcome::Built);
    EXPECT_EQ(window.calls, (QStringList{u"release (events suppressed)"_s, u"reread with 2 origin rows"_s}));
    EXPECT_FALSE(t.app.startup.SuppressGridEvents);
    EXPECT_EQ(column(*t.app.db.SurveyDb,
                     u"SELECT K82SATZID & '|' & K82XYKL & '|' & K82SNR FROM Satz82 WHERE zSNR = ? ORDER BY K82SATZID"_s,
                     {kCollege}),
              (QStringList{u"1|K1|170001"_s, u"2|K2|100005"_s}));
    EXPECT_EQ(t.surveyCount(u"Satz82"_s, kOther), otherOrigins);

    // After an aborted run too.
    window.calls.clear();
    testing_support::FailWritesTo(t.app.paths.SurveyDbPath, u"Satz81"_s, u"INSERT"_s);
    t.ui.queueAnswer(platform::ui::Answer::Abort);
    EXPECT_EQ(imports::BuildClassesFromPupilsVocational(t.app), ClassBuildOutcome::Aborted);
    EXPECT_EQ(window.calls, (QStringList{u"release (events suppressed)"_s, u"reread with 2 origin rows"_s}));
}

// Staged codes that could not be recoded build no class: the user is told
// by the recoding, and the college's records stay as they were.
TEST_F(VocationalClassBuilderTest, CodesThatCannotBeRecodedBuildNoClass)
{
    InstalledSchool& t = S();
    storeFindingsRiseAndSheets();
    stageCollegeYear();
    t.admin(u"UPDATE SIM SET Verkehrssprache = 'de'"_s);
    testing_support::FailWritesTo(t.app.paths.AdminDbPath, u"SIM"_s, u"UPDATE"_s);
    const QStringList before = everything();

    EXPECT_EQ(imports::BuildClassesFromPupilsVocational(t.app), ClassBuildOutcome::NotRecoded);
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_TRUE(t.ui.lastMessage().text.startsWith(u"Fehler beim Umschlüsseln der Klassendaten, Fehler = "_s))
        << t.ui.lastMessage().text.toStdString();
    EXPECT_EQ(everything(), before);
}

TEST_F(VocationalClassBuilderTest, AbortAfterAFailingStatementLeavesEveryTableAsBefore)
{
    InstalledSchool& t = S();
    storeFindingsRiseAndSheets();
    stageCollegeYear();
    // Every training place of Neuss fails, as a damaged file would.
    testing_support::FailWritesTo(t.app.paths.SurveyDbPath, u"Satz96"_s, u"INSERT"_s, u"NEW.X96AO = 'Neuss'"_s);
    const QStringList before = everything();

    t.ui.queueAnswer(platform::ui::Answer::Abort);
    EXPECT_EQ(imports::BuildClassesFromPupilsVocational(t.app), ClassBuildOutcome::Aborted);
    ASSERT_EQ(t.ui.messages.size(), 1);
    const platform::ui::Message& box = t.ui.lastMessage();
    EXPECT_TRUE(box.text.startsWith(u"Fehler beim Klassen-Import\r\nFehler = "_s)) << box.text.toStdString();
    EXPECT_EQ(box.title, u"Bitte beachten");
    EXPECT_EQ(box.buttons, platform::ui::Buttons::AbortRetryIgnore);
    EXPECT_TRUE(t.app.UserCancelled);
    EXPECT_EQ(t.ui.statusLine, u"Bereit");
    EXPECT_EQ(everything(), before);

    // Ignore goes on without the failing rows: UBK1A has no training place.
    t.app.UserCancelled = false;
    t.ui.messages.clear();
    t.ui.queueAnswer(platform::ui::Answer::Ignore);
    EXPECT_EQ(imports::BuildClassesFromPupilsVocational(t.app), ClassBuildOutcome::Built);
    EXPECT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(column(*t.app.db.SurveyDb, u"SELECT X96XYKL & X96TK & ':' & X96AO FROM Satz96 WHERE zSNR = ?"_s,
                     {kCollege}),
              QStringList{});
    EXPECT_EQ(t.surveyCount(u"Satz81"_s, kCollege), 4);
}

// The large generated vocational pupil file, imported as a user imports
// it, builds every class it names, each record with its own letter and
// its child rows.
TEST_F(VocationalClassBuilderTest, BuildsTheClassesOfALargeImportedPupilFile)
{
    InstalledSchool& t = S();
    t.app.paths.SchemaIniPath = t.path(u"KVQPC32/schema.ini"_s);
    t.ui.queueFile(t.writeFile(u"export/SIM.TXT"_s, testing_support::LargePupilFileText(true)));
    ASSERT_EQ(imports::ImportPupilFile(t.app, false), imports::LoadOutcome::Loaded)
        << (t.ui.messages.isEmpty() ? "" : t.ui.lastMessage().text.toStdString());
    ASSERT_EQ(t.adminCount(u"SELECT * FROM SIM WHERE Status = 2"_s), 5000);
    t.ui.messages.clear();

    ASSERT_EQ(imports::BuildClassesFromPupilsVocational(t.app), ClassBuildOutcome::Built);
    EXPECT_TRUE(t.ui.messages.isEmpty()) << t.ui.lastMessage().text.toStdString();
    platform::db::Database& survey = *t.app.db.SurveyDb;
    const QStringList names = column(survey, u"SELECT DISTINCT K81XYKL FROM Satz81 WHERE zSNR = ?"_s, {kCollege});
    // Every class name of the file, however it was written there.
    EXPECT_EQ(names.size(), t.adminCount(u"SELECT DISTINCT UCase(Trim(Klasse)) FROM SIM"_s));
    EXPECT_GT(names.size(), 150);
    EXPECT_TRUE(names.contains(u"BS1A"_s));
    const QStringList records =
        column(survey, u"SELECT K81XYKL & '/' & K81TK FROM Satz81 WHERE zSNR = ? ORDER BY 1"_s, {kCollege});
    EXPECT_GT(records.size(), 200);  // part classes by organisation form and support focus
    EXPECT_EQ(QSet<QString>(records.cbegin(), records.cend()).size(), records.size());
    EXPECT_TRUE(records.contains(u"BS3A/A"_s) && records.contains(u"BS3A/B"_s)) << records.join(u' ').toStdString();
    EXPECT_EQ(t.surveyValue(u"SELECT Sum(K81S) FROM Satz81 WHERE zSNR = ?"_s, {kCollege}).toInt(), 5000);
    // Every class trains in companies and none is of "Z01": one measure
    // carrier row and one migration row per record.
    EXPECT_EQ(t.surveyCount(u"Satz85"_s, kCollege), records.size());
    EXPECT_EQ(t.surveyCount(u"Satz98"_s, kCollege), records.size());
    EXPECT_EQ(t.surveyValue(u"SELECT Sum(X96S) FROM Satz96 WHERE zSNR = ?"_s, {kCollege}).toInt(), 5000);
    EXPECT_EQ(t.surveyValue(u"SELECT Sum(K82S) FROM Satz82 WHERE zSNR = ?"_s, {kCollege}).toInt(), 5000);
}

}  // namespace

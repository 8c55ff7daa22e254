/*
 * Exercises the functions that work out which school forms and foci a school has and turn them
 * into database criteria, plus the reading of single ini values. The tests build an
 * InstalledSchool, change t.app.school or the rows of its directory, survey and key tables
 * databases, and then call the function under test on t.app. Because the answers depend on the
 * current school and on rows such as those of WeitereSF, the tests empty or rewrite these before
 * asking. LoadAttachedSchoolForms leaves its result in t.app.school, while the other lookups
 * return theirs. The filters are checked twice: once by their text and bound values, and once by
 * running them against real rows.
 */
#include "plausi/SchoolFormContext.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/ini/IniFile.h"
#include "school/SchoolMasterData.h"
#include "support/InstalledSchool.h"

#include <QFile>

#include <functional>

#include <gtest/gtest.h>

using namespace plausi;
using testing_support::InstalledSchool;

namespace {

// A number with a leading 8 is looked up with a leading 1, so 864264 becomes 164264, and the
// attached forms are then read under that number. Other numbers, such as 100001, pass through
// unchanged.
TEST(SchoolFormContextTest, SchoolsBeginningWithEightAreLookedUpAsOne)
{
    InstalledSchool t(QStringLiteral("864264"));
    EXPECT_EQ(LookupSchoolNumber(t.app), QStringLiteral("164264"));
    t.app.school.CurrentSchoolNumber = QStringLiteral("100001");
    EXPECT_EQ(LookupSchoolNumber(t.app), QStringLiteral("100001"));

    t.app.school.CurrentSchoolNumber = QStringLiteral("864264");
    // The two rows that count are stored under the looked-up number. The third, under 864264
    // itself, is a decoy: if the loader used the unconverted number it would return one row X/X
    // instead of these two.
    t.directory(QStringLiteral("INSERT INTO WeitereSF (SNR, SGL, FSP) VALUES ('164264', 'A05', Null)"));
    t.directory(QStringLiteral("INSERT INTO WeitereSF (SNR, SGL, FSP) VALUES ('164264', Null, 'LE')"));
    t.directory(QStringLiteral("INSERT INTO WeitereSF (SNR, SGL, FSP) VALUES ('864264', 'X', 'X')"));
    ASSERT_TRUE(LoadAttachedSchoolForms(t.app).ok());
    ASSERT_EQ(t.app.school.AttachedSchoolFormCount, 2);
    ASSERT_EQ(t.app.school.AttachedSchoolForms.size(), 2);
    // The rows are expected in the order they were inserted, and a Null column arrives as an empty
    // string, so code that reads the list needs no separate test for Null.
    EXPECT_EQ(t.app.school.AttachedSchoolForms.at(0).SGL, QStringLiteral("A05"));
    EXPECT_TRUE(t.app.school.AttachedSchoolForms.at(0).FSP.isEmpty());
    EXPECT_TRUE(t.app.school.AttachedSchoolForms.at(1).SGL.isEmpty());
    EXPECT_EQ(t.app.school.AttachedSchoolForms.at(1).FSP, QStringLiteral("LE"));
}

// For a compound school without rows the list and the count differ on purpose: the count is 0, yet
// entry 0 holds the school's own form. Code that loops to AttachedSchoolFormCount therefore sees
// nothing, while code that reads entry 0 finds GY. Do not replace the count by the size of the
// list.
TEST(SchoolFormContextTest, CompoundSchoolWithoutRowsHoldsItsOwnFormBeyondTheCount)
{
    InstalledSchool t(QStringLiteral("100002"));
    // The school has no rows of further forms in the directory.
    t.directory(QStringLiteral("DELETE FROM WeitereSF WHERE SNR = '100002'"));
    t.app.school.SchoolForm = QStringLiteral("GY");
    // Leftovers of an earlier load. They must be gone after the next one, which shows that the
    // loader resets both the list and the count.
    t.app.school.AttachedSchoolForms = {{QStringLiteral("old"), QStringLiteral("old")}};
    t.app.school.AttachedSchoolFormCount = 1;

    t.app.school.IsCompoundSchool = true;
    ASSERT_TRUE(LoadAttachedSchoolForms(t.app).ok());
    EXPECT_EQ(t.app.school.AttachedSchoolFormCount, 0);
    ASSERT_EQ(t.app.school.AttachedSchoolForms.size(), 1);
    EXPECT_EQ(t.app.school.AttachedSchoolForms.at(0).SGL, QStringLiteral("GY"));
    EXPECT_TRUE(t.app.school.AttachedSchoolForms.at(0).FSP.isEmpty());

    // A school that is not compound gets no entry of its own: the GY entry of the previous load
    // disappears and list and count are both empty.
    t.app.school.IsCompoundSchool = false;
    ASSERT_TRUE(LoadAttachedSchoolForms(t.app).ok());
    EXPECT_EQ(t.app.school.AttachedSchoolFormCount, 0);
    EXPECT_TRUE(t.app.school.AttachedSchoolForms.isEmpty());

    // A directory that cannot be read gives no rows either, and says so.
    ASSERT_TRUE(t.app.db.SchoolDirectoryDb->dropTable(QStringLiteral("WeitereSF")).ok());
    // With the table dropped the load reports failure, but the compound school still ends in the
    // same state as without rows: count 0 and one entry. The caller has to look at the result to
    // tell the two apart.
    t.app.school.IsCompoundSchool = true;
    EXPECT_FALSE(LoadAttachedSchoolForms(t.app).ok());
    EXPECT_EQ(t.app.school.AttachedSchoolFormCount, 0);
    EXPECT_EQ(t.app.school.AttachedSchoolForms.size(), 1);
}

// The number of WeitereSF rows decides which fact counts. Without rows the form number does, and
// 83 means a hospital school. With exactly one row only its focus counts, KR in any case, so form
// 83 with focus LE is not one. With two rows the answer is no, even if both say KR.
TEST(SchoolFormContextTest, HospitalSchools)
{
    struct Case {
        const char* name;
        const char* formNumber;
        // An empty list writes no row at all, whereas a list with one QVariant() writes one row
        // whose focus is Null. The two are different cases.
        QList<QVariant> foci;  // one WeitereSF row each
        bool hospital;
    };
    const Case cases[] = {
        {"form number 83 without rows", "83", {}, true},
        {"other form number without rows", "08", {}, false},
        {"one row with focus kr", "08", {QStringLiteral("kr")}, true},
        {"one row with focus KR at form 83", "83", {QStringLiteral("KR")}, true},
        {"one row with another focus", "83", {QStringLiteral("LE")}, false},
        {"one row without focus", "08", {QVariant()}, false},
        {"two rows", "83", {QStringLiteral("KR"), QStringLiteral("KR")}, false},
    };
    // The number begins with 8, so the rows for this school are written under 164000.
    InstalledSchool t(QStringLiteral("864000"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one directory. A row left by the previous case would change the row
        // count, on which the answer depends.
        t.directory(QStringLiteral("DELETE * FROM WeitereSF WHERE SNR = '164000'"));
        t.app.school.SchoolFormNumber = QLatin1String(c.formNumber);
        for (const QVariant& focus : c.foci)
            t.directory(QStringLiteral("INSERT INTO WeitereSF (SNR, FSP) VALUES ('164000', ?)"), {focus});
        EXPECT_EQ(IsHospitalSchool(t.app), c.hospital);
    }
}

// Asked again and again, as a reading asks: each answer follows the school
// asked about and the directory's rows as they are at that moment, whoever
// wrote them.
TEST(SchoolFormContextTest, TheHospitalAnswerFollowsTheSchoolAndTheDirectory)
{
    // 864000 is looked up as 164000. The other number used below, 177777, does not begin with 8
    // and is looked up as it is, so its rows are removed too.
    InstalledSchool t(QStringLiteral("864000"));
    t.directory(QStringLiteral("DELETE * FROM WeitereSF WHERE SNR = '164000' OR SNR = '177777'"));
    t.directory(QStringLiteral("INSERT INTO WeitereSF (SNR, FSP) VALUES ('164000', 'KR')"));
    t.app.school.SchoolFormNumber = QStringLiteral("08");
    // Kept for the step that opens a second connection to the same database file.
    const QString directoryPath = t.app.db.SchoolDirectoryDb->path();
    // The steps build on each other and must stay in this order. After the row is deleted, form
    // number 08 gives no. Form number 83 then gives yes, because there is still no row. The LE row
    // written last gives no again, because a single row outweighs the form number.
    const struct {
        const char* step;
        std::function<void()> change;
        bool hospital;
    } steps[] = {
        {"the school with its focus", [] {}, true},
        {"asked again", [] {}, true},
        {"another school", [&] { t.app.school.CurrentSchoolNumber = QStringLiteral("177777"); }, false},
        {"the school again", [&] { t.app.school.CurrentSchoolNumber = QStringLiteral("864000"); }, true},
        {"its row deleted", [&] { t.directory(QStringLiteral("DELETE * FROM WeitereSF WHERE SNR = '164000'")); }, false},
        {"form number 83", [&] { t.app.school.SchoolFormNumber = QStringLiteral("83"); }, true},
        {"a row of another focus written by another connection",
         [&] {
             // Writing through a separate connection shows that the answer does not rest on a
             // remembered result that only writes through the application's own connection would
             // refresh. The ASSERTs leave only this lambda, so the EXPECT of the step still runs
             // after a failure.
             auto other = platform::db::Database::open(directoryPath);
             ASSERT_TRUE(other.ok());
             ASSERT_TRUE(other.value()
                             ->execute(QStringLiteral("INSERT INTO WeitereSF (SNR, FSP) VALUES ('164000', 'LE')"))
                             .ok());
         },
         false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.change();
        EXPECT_EQ(IsHospitalSchool(t.app), s.hospital);
    }
}

// Here the form number comes from the DBS row through the master data load instead of being set by
// hand. SF 83 yields the form "S ", the special-needs flag and the name Klinikschule.
TEST(SchoolFormContextTest, HospitalSchoolOfTheDirectoryAfterTheMasterDataLoad)
{
    InstalledSchool t(QStringLiteral("100083"));
    t.directory(QStringLiteral("INSERT INTO DBS (Schulnr, SF, OeffPri, Regschl, SchBetrSchl) "
                               "VALUES ('100083', '83', '1', '051110', 1)"));
    ASSERT_TRUE(school::LoadSchoolMasterData(t.app));
    EXPECT_EQ(t.app.school.SchoolForm, QStringLiteral("S "));
    EXPECT_TRUE(t.app.school.IsSpecialNeedsSchool);
    EXPECT_EQ(t.app.school.SchoolFormName, QStringLiteral("Klinikschule"));
    EXPECT_TRUE(IsHospitalSchool(t.app));

    // The school data in memory stay as loaded and only the folder of the key tables changes, yet
    // the answer turns to no. The function thus still needs that folder after the load.
    t.app.paths.KeyTablesDir = t.path(QStringLiteral("nowhere/"));
    EXPECT_FALSE(IsHospitalSchool(t.app));
}

// Each case gives the bound criteria with its values in order, and the text
// form of the rule-table selections with the same codes quoted in.
TEST(SchoolFormContextTest, SchoolFormFilters)
{
    // An empty string stands for Null: the insert below turns "" into a Null column.
    struct Row {
        const char* sgl;
        const char* fsp;
    };
    struct Case {
        const char* name;
        const char* number;
        QList<Row> attached;
        const char* kindCode;  // SchoolKindCode after the load; null: as loaded
        const char* column;
        // Passed on as the variant argument. In these cases FSP can add a test for Null and
        // ZulMKTyp a test of MKTyp; an empty string asks for the plain filter.
        const char* variant;
        const char* criteria;
        QStringList values;
    };
    const auto L = [](const char* s) { return QString::fromUtf8(s); };
    // What the cases pin down: with variant FSP the kinds AS and ABS also admit rows without a
    // focus, while kind B does not. ZulMKTyp adds the MKTyp conditions with two foci but not with
    // one. The special-needs school skips the attached row A, which has no focus, so LE, none and
    // GG give two placeholders. The Gymnasium and the comprehensive school admit Null besides
    // their codes. Empty criteria mean that no restriction is needed, even where attached rows
    // exist.
    const Case cases[] = {
        {"Waldorf school with two foci", "100007", {{"", "LE"}, {"", "ES"}}, nullptr, "FSP", "",
         "(FSP = ? Or FSP = ?)", {L("LE"), L("ES")}},
        {"Waldorf school of kind AS, variant FSP", "100007", {{"", "LE"}, {"", "ES"}}, "AS", "FSP", "FSP",
         "(FSP = ? Or FSP = ? Or IsNull(FSP))", {L("LE"), L("ES")}},
        {"Waldorf school of kind ABS without foci, variant FSP", "100007", {}, "ABS", "FSP", "FSP", "(IsNull(FSP))", {}},
        {"Waldorf school without foci", "100007", {}, nullptr, "FSP", "", "IsNull(FSP)", {}},
        {"Waldorf school of kind B, variant FSP", "100007", {{"", "LE"}}, "B", "FSP", "FSP", "(FSP = ?)", {L("LE")}},
        {"Waldorf school, variant ZulMKTyp", "100007", {{"", "LE"}, {"", "ES"}}, nullptr, "FSP", "ZulMKTyp",
         "(FSP = ? Or FSP = ? Or MKTyp = 'I' Or MKTyp = 'X')", {L("LE"), L("ES")}},
        {"Waldorf school with one focus, variant ZulMKTyp", "100007", {{"", "LE"}}, nullptr, "FSP", "ZulMKTyp",
         "(FSP = ?)", {L("LE")}},
        {"special-needs school passes rows without focus", "100004", {{"", "LE"}, {"A", ""}, {"B", "GG"}}, nullptr,
         "FSP", "", "(FSP = ? Or FSP = ?)", {L("LE"), L("GG")}},
        {"special-needs school with two foci, variant ZulMKTyp", "100004", {{"", "L'"}, {"", "GG"}}, nullptr, "FSP",
         "ZulMKTyp", "(FSP = ? Or FSP = ? Or MKTyp = 'I' Or MKTyp = 'X')", {L("L'"), L("GG")}},
        {"special-needs school without foci", "100001", {}, nullptr, "FSP", "", "IsNull(FSP)", {}},
        {"adult-education college by its markers", "100006", {{"X1", ""}, {"X2", ""}}, nullptr, "Kennzeichen", "",
         "(Kennzeichen = ? Or Kennzeichen = ?)", {L("K7"), L("")}},
        {"adult-education college, a marker with a quote", "100006", {{"X3", ""}}, nullptr, "BKZ", "", "(BKZ = ?)",
         {L("K'9")}},
        {"Gymnasium without attached forms", "100002", {}, nullptr, "SF", "", "(IsNull(SF))", {}},
        {"comprehensive school with a structure", "100003", {{"A05", ""}, {"B02", ""}}, nullptr, "(BKAnlage & BKTyp)", "",
         "(IsNull((BKAnlage & BKTyp)) Or (BKAnlage & BKTyp) = ? Or (BKAnlage & BKTyp) = ?)", {L("A05"), L("B02")}},
        {"a quote in a directory code stays a value", "100002", {{"A'B", ""}}, nullptr, "SGL", "",
         "(IsNull(SGL) Or SGL = ?)", {L("A'B")}},
        {"vocational college needs none", "100005", {{"A", "LE"}}, nullptr, "FSP", "", "", {}},
        {"primary school needs none", "100001", {{"H", ""}}, nullptr, "SGL", "", "", {}},
    };
    InstalledSchool t;
    t.keyTables(QStringLiteral("INSERT INTO SF_Kennzeichen (SGL, Kennzeichen) VALUES ('X1', 'K7')"));
    // This marker row carries a school number, and it is not used although the number is the
    // school's own: the expected value for X2 is an empty text, not K8. The code is not dropped,
    // so X1 and X2 still give two placeholders.
    t.keyTables(QStringLiteral("INSERT INTO SF_Kennzeichen (SGL, Kennzeichen, SNR) VALUES ('X2', 'K8', '100006')"));
    t.keyTables(QStringLiteral("INSERT INTO SF_Kennzeichen (SGL, Kennzeichen) VALUES ('X3', ?)"), {QStringLiteral("K'9")});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.logIn(QLatin1String(c.number));
        t.directory(QStringLiteral("DELETE * FROM WeitereSF WHERE SNR = ?"), {QLatin1String(c.number)});
        // Removes the survey's own record of the school, so that the S row inserted below for
        // 100001 cannot reach the later primary school case with the same number.
        t.survey(QStringLiteral("DELETE * FROM Satz01 WHERE zSNR = ?"), {QLatin1String(c.number)});
        // The case is recognised by its name, so renaming it in the table means changing this text
        // as well.
        if (QLatin1String(c.name) == QLatin1String("special-needs school without foci")) {
            // A primary school number with the form of a special-needs school.
            t.survey(QStringLiteral("INSERT INTO Satz01 (zSNR, B01SFKZ) VALUES ('100001', 'S')"));
        }
        for (const Row& r : c.attached) {
            t.directory(QStringLiteral("INSERT INTO WeitereSF (SNR, SGL, FSP) VALUES (?, ?, ?)"),
                        {QLatin1String(c.number), *r.sgl ? QVariant(QString::fromUtf8(r.sgl)) : QVariant(),
                         *r.fsp ? QVariant(QString::fromUtf8(r.fsp)) : QVariant()});
        }
        // Cleared before the load, so that the check at the end of the loop covers the messages of
        // both the load and the filter.
        t.ui.messages.clear();
        ASSERT_TRUE(school::LoadSchoolMasterData(t.app));
        // Set only after the load, because the case describes the value the filter sees.
        if (c.kindCode)
            t.app.school.SchoolKindCode = QLatin1String(c.kindCode);
        const core::BoundCriteria filter = BuildSchoolFormFilter(t.app, QLatin1String(c.column), QLatin1String(c.variant));
        EXPECT_EQ(filter.criteria, QString::fromUtf8(c.criteria));
        QStringList values;
        for (const QVariant& v : filter.values) {
            // Every code is a text, an empty one too: "= ?" with Null finds nothing.
            EXPECT_EQ(v.typeId(), QMetaType::QString);
            EXPECT_FALSE(v.isNull());
            values.append(v.toString());
        }
        EXPECT_EQ(values, c.values);
        EXPECT_TRUE(t.ui.messages.isEmpty());
    }
}

// The bound filter selects the rows of the school's codes: a code with an
// apostrophe finds its own rows (any case, as every text comparison), an
// empty marker the rows holding "", and nothing else passes.
TEST(SchoolFormContextTest, TheFilterSelectsTheRowsOfTheSchoolsCodes)
{
    struct Case {
        const char* name;
        const char* number;
        // Also sets the flags below: WB marks an adult-education college and "S " a special-needs
        // school. The master data load is not run in this test.
        const char* form;
        QList<QStringList> attached;  // SGL, FSP of each WeitereSF row
        QList<int> rows;
    };
    // Rows 1 to 7 hold Null, "A'B", "a'b", "C", "", "K'9" and "L'".
    const Case cases[] = {
        {"Gymnasium with a structure holding a quote", "100002", "GY", {{QStringLiteral("A'B"), {}}}, {1, 2, 3}},
        {"adult-education college, a marker with a quote and an empty one", "100006", "WB",
         {{QStringLiteral("X3"), {}}, {QStringLiteral("X4"), {}}}, {5, 6}},
        {"special-needs school with a focus holding a quote", "100004", "S ", {{{}, QStringLiteral("L'")}}, {7}},
    };
    InstalledSchool t;
    t.keyTables(QStringLiteral("INSERT INTO SF_Kennzeichen (SGL, Kennzeichen) VALUES ('X3', ?)"), {QStringLiteral("K'9")});
    // An empty marker, not a Null one. It must select row 5, which holds "", and leave out row 1,
    // which holds Null.
    t.keyTables(QStringLiteral("INSERT INTO SF_Kennzeichen (SGL, Kennzeichen) VALUES ('X4', '')"));
    t.keyTables(QStringLiteral("CREATE TABLE FormCodes (Nr INTEGER, Code TEXT)"));
    const QVariantList codes{QVariant(), QStringLiteral("A'B"), QStringLiteral("a'b"), QStringLiteral("C"),
                             QStringLiteral(""), QStringLiteral("K'9"), QStringLiteral("L'")};
    // Nr is the position in the list plus one, so the empty text at index 4 becomes row 5. The
    // expected row lists rely on this order.
    for (int i = 0; i < codes.size(); ++i)
        t.keyTables(QStringLiteral("INSERT INTO FormCodes (Nr, Code) VALUES (?, ?)"), {i + 1, codes.at(i)});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh context for each case, so that no flags or attached forms of the previous school
        // remain.
        t.app.school = core::SchoolContext();
        t.app.school.CurrentSchoolNumber = QLatin1String(c.number);
        t.app.school.SchoolForm = QLatin1String(c.form);
        t.app.school.IsAdultEducationCollege = QLatin1String(c.form) == QLatin1String("WB");
        t.app.school.IsSpecialNeedsSchool = QLatin1String(c.form) == QLatin1String("S ");
        t.directory(QStringLiteral("DELETE * FROM WeitereSF WHERE SNR = ?"), {QLatin1String(c.number)});
        for (const QStringList& r : c.attached)
            t.directory(QStringLiteral("INSERT INTO WeitereSF (SNR, SGL, FSP) VALUES (?, ?, ?)"),
                        {QLatin1String(c.number), r.at(0).isNull() ? QVariant() : QVariant(r.at(0)),
                         r.at(1).isNull() ? QVariant() : QVariant(r.at(1))});

        // Runs the criteria as the condition of a real query and returns the numbers of the rows
        // found. It uses EXPECT because an ASSERT cannot stand in a lambda that returns a value; a
        // failed query gives an empty list.
        const auto selected = [&](const QString& criteria, const QVariantList& values) {
            const auto column = t.app.db.KeyTablesDb->firstColumn(
                u"SELECT Nr FROM FormCodes WHERE " + criteria + u" ORDER BY Nr", values);
            EXPECT_TRUE(column.ok()) << criteria.toStdString();
            QList<int> nrs;
            if (column.ok())
                for (const QVariant& v : column.value())
                    nrs.append(v.toInt());
            return nrs;
        };
        const core::BoundCriteria bound = BuildSchoolFormFilter(t.app, QStringLiteral("Code"));
        // The codes A'B, K'9 and L' all hold an apostrophe. None may appear in the text, which
        // shows that they travel only as bound values.
        EXPECT_FALSE(bound.criteria.contains(u'\'')) << bound.criteria.toStdString();
        EXPECT_EQ(selected(bound.criteria, bound.values), c.rows);
    }
}

TEST(SchoolFormContextTest, CheckIniIsReadFromTheProgramOrTheDataFolder)
{
    InstalledSchool t;
    // A fresh installation has the file in both folders; the data folder's
    // copy is made different to tell them apart.
    ASSERT_TRUE(platform::ini::writePrivateProfile(t.app.paths.WorkDir + u"PRQPL32.INI", QStringLiteral("Erhebung"),
                                                   QStringLiteral("Erhebungsjahr"), QStringLiteral("99"))
                    .ok());
    // Outside terminal server mode the program folder's copy is read: 23, not the 99 just written
    // to the data folder.
    EXPECT_EQ(ReadCheckIni(t.app, QStringLiteral("Erhebung"), QStringLiteral("Erhebungsjahr")), QStringLiteral("23"));
    EXPECT_EQ(ReadCheckIni(t.app, QStringLiteral("LID123"), QStringLiteral("Vergleichsdatum1")),
              QStringLiteral("20230801"));
    // A missing key and a missing section both give an empty string.
    EXPECT_EQ(ReadCheckIni(t.app, QStringLiteral("Erhebung"), QStringLiteral("Fehlt")), QString());
    EXPECT_EQ(ReadCheckIni(t.app, QStringLiteral("Fehlt"), QStringLiteral("Erhebungsjahr")), QString());

    // Now the data folder's copy is read. The changed spelling of section and key shows that their
    // case does not matter.
    t.app.TerminalServerMode = true;
    EXPECT_EQ(ReadCheckIni(t.app, QStringLiteral("erhebung"), QStringLiteral("ERHEBUNGSJAHR")), QStringLiteral("99"));

    // The program folder's copy still exists, but terminal server mode does not fall back to it:
    // the answer is empty, not 23.
    ASSERT_TRUE(QFile::remove(t.app.paths.WorkDir + u"PRQPL32.INI"));
    EXPECT_EQ(ReadCheckIni(t.app, QStringLiteral("Erhebung"), QStringLiteral("Erhebungsjahr")), QString());
}

}  // namespace

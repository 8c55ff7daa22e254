#include "surveys/kld/OriginGridRules.h"

#include "ClassFixture.h"
#include "platform/db/Database.h"
#include "surveys/common/SurveyTexts.h"

#include <gtest/gtest.h>

using namespace surveys::kld;
using namespace Qt::StringLiterals;
using surveys::common::EntryRefusals;
using surveys_testing::SetSchoolKind;
using surveys_testing::kListTail;
using testing_support::InstalledSchool;

namespace {

// --- the kind pair ---------------------------------------------------------

TEST(OriginKindPairTest, AStoredKindFillsItsTwoCells)
{
    struct Case {
        const char16_t* kind;
        const char16_t* first;
        const char16_t* second;
    };
    const Case cases[] = {
        {u"", u"", u""},       {u"A", u"A", u""},   {u"A1", u"A", u"1"},
        {u" 2", u" ", u"2"},   {u"3", u"3", u""},   {u"5M", u"5", u"M"},
    };
    for (const Case& c : cases) {
        const OriginKindCells cells = SplitOriginKind(QString::fromUtf16(c.kind));
        EXPECT_EQ(cells.first, QString::fromUtf16(c.first)) << "kind '" << QString::fromUtf16(c.kind).toStdString() << "'";
        EXPECT_EQ(cells.second, QString::fromUtf16(c.second)) << "kind '" << QString::fromUtf16(c.kind).toStdString() << "'";
    }
}

// A cell of a stored row is changed: the row takes the two cells as they
// then stand; the cells it shows afterwards are the new kind split again.
TEST(OriginKindPairTest, AnEditedCellGivesTheStoredRowItsNewKind)
{
    struct Case {
        const char16_t* stored;
        bool firstCell;  // which cell was edited
        const char16_t* typed;
        const char16_t* kind;        // stored afterwards
        const char16_t* shownFirst;  // the cells when the row is shown again
        const char16_t* shownSecond;
    };
    const Case cases[] = {
        {u"A", false, u"3", u"A3", u"A", u"3"},
        {u"A3", true, u"", u"3", u"3", u""},
        {u"A1", true, u"B", u"B1", u"B", u"1"},
        {u"A1", false, u"", u"A", u"A", u""},
        {u" 2", false, u"3", u" 3", u" ", u"3"},
        {u"", true, u"4", u"4", u"4", u""},
    };
    for (const Case& c : cases) {
        OriginKindCells cells = SplitOriginKind(QString::fromUtf16(c.stored));
        (c.firstCell ? cells.first : cells.second) = QString::fromUtf16(c.typed);
        const QString kind = JoinOriginKindCells(cells.first, cells.second);
        const std::string what = QString::fromUtf16(c.stored).toStdString();
        EXPECT_EQ(kind, QString::fromUtf16(c.kind)) << what;
        EXPECT_EQ(SplitOriginKind(kind), (OriginKindCells{QString::fromUtf16(c.shownFirst), QString::fromUtf16(c.shownSecond)}))
            << what;
        // Leaving the row and coming back shows the same cells.
        EXPECT_EQ(NormaliseOriginKindCells(cells.first, cells.second), SplitOriginKind(kind)) << what;
    }
}

// A new row: what was typed into its cells, a blank standing in for an
// empty first cell.
TEST(OriginKindPairTest, ANewRowTakesTheKindOfItsTypedCells)
{
    struct Case {
        const char16_t* first;
        const char16_t* second;
        const char16_t* kind;
    };
    const Case cases[] = {{u"", u"2", u" 2"}, {u"A", u"", u"A"}, {u"A", u"1", u"A1"}, {u"5", u"M", u"5M"}};
    for (const Case& c : cases)
        EXPECT_EQ(CombinedOriginKind(QString::fromUtf16(c.first), QString::fromUtf16(c.second)), QString::fromUtf16(c.kind));
    // Its cells then show a blank and the second character.
    EXPECT_EQ(SplitOriginKind(CombinedOriginKind(QString(), u"2"_s)), (OriginKindCells{u" "_s, u"2"_s}));
}

// --- the duration lock -----------------------------------------------------

TEST(OriginDetailLockTest, TheSectionAndTheOriginFormOpenTheDurations)
{
    struct Case {
        const char* section;
        bool adding;
        const char* rowForm;
        const char* pendingForm;
        bool locked;
    };
    const Case cases[] = {
        {"A02", false, "B07", "", false},
        {"A05", false, "B07", "", true},
        {"A01", false, "D02", "", false},
        {"A04", false, "C13", "", false},
        {"A03", false, "B05", "", true},
        {"A03", false, "GY", "", true},
        {"A12", false, "B06", "", true},
        {"", false, "B07", "", true},
        // A new row: the form typed into it counts, not the row under it.
        {"A02", true, "GY", "B07", false},
        {"A02", true, "B07", "", true},
        {"A02", false, "GY", "B07", true},
        {"A05", true, "", "B07", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OriginDetailColumnsLocked(QString::fromLatin1(c.section), c.adding, QString::fromLatin1(c.rowForm),
                                            QString::fromLatin1(c.pendingForm)),
                  c.locked)
            << c.section << (c.adding ? " new " : " stored ") << c.rowForm << "/" << c.pendingForm;
}

// --- lists and keys on an installation --------------------------------------

class ChildGridEntryTest : public ::testing::Test {
protected:
    // The first column of a list as it runs on its database.
    QStringList codes(const ClassList& list)
    {
        platform::db::Database* db = list.source == ListSource::Admin ? t.app.db.AdminDb.get() : t.app.db.KeyTablesDb.get();
        auto rows = db->firstColumn(list.statement, list.params);
        EXPECT_TRUE(rows.ok()) << list.statement.toStdString();
        QStringList out;
        if (rows.ok())
            for (const QVariant& v : rows.value())
                out.append(v.toString());
        return out;
    }

    InstalledSchool t;
    EntryRefusals refusals{t.app};
};

// Each code list of the origin grid offers the codes of the school's form,
// in its order and width; the school list is the program-wide statement.
TEST_F(ChildGridEntryTest, TheOriginListsFollowTheSchoolForm)
{
    t.keyTables(u"INSERT INTO Herkunftsart (SF, Art, Beschreibung, Sortierung) VALUES ('WB', '1', 'Erst', 2)"_s);
    t.keyTables(u"INSERT INTO Herkunftsart (SF, Art, Beschreibung, Sortierung) VALUES ('WB', '7', 'Vor', 0)"_s);
    struct Case {
        const char* form;
        bool vocational;
        const char* column;
        QStringList codes;
        int width;
        int firstColumn;
    };
    const Case cases[] = {
        {"WB", false, "k82kart1", {u"7"_s, u"4"_s, u"1"_s, u"V"_s, u"W"_s}, 12000, 400},  // by Sortierung
        {"WB", false, "k82kart2", {u"1"_s, u"2"_s}, 6000, 400},
        {"WB", false, "K82SF", {u"BK"_s}, 10000, 400},
        {"GY", false, "K82SF", {u"G "_s, u"GE"_s}, 10000, 400},
        {"GY", false, "K82KART", {u"2"_s, u"3"_s}, 15000, 400},
        {"GY", false, "K82GSEM", {u""_s, u"G"_s, u"R"_s}, 4000, 550},
        {"BK", true, "K82SF", {u"GE"_s, u"GY"_s}, 12000, 400},
        {"BK", true, "k82kart1", {u"5"_s}, 12000, 400},
    };
    for (const Case& c : cases) {
        SetSchoolKind(t.app, u"100001"_s, QString::fromLatin1(c.form));
        const ClassList l = OriginGridList(t.app, QString::fromLatin1(c.column), c.vocational);
        EXPECT_EQ(l.source, ListSource::KeyTables) << c.column;
        EXPECT_EQ(codes(l), c.codes) << c.form << " " << c.column;
        EXPECT_EQ(l.listWidthTwips, c.width) << c.form << " " << c.column;
        EXPECT_EQ(l.columnWidthsTwips.value(0), c.firstColumn) << c.column;
        EXPECT_EQ(l.visibleRows, 10);
    }
    EXPECT_TRUE(OriginGridList(t.app, u"K82S"_s, false).isEmpty());

    // The filter dialogs' statement comes with its bound values.
    t.app.OriginSchoolList = {
        u"Select SNR As SNR1, SF, ABez1, Strasse, Ort From AndereGrundschulen Where SNR >= ? Order By SNR"_s,
        {u"980501"_s}};
    const ClassList schools = OriginGridList(t.app, u"K82SNR"_s, false);
    EXPECT_EQ(schools.source, ListSource::Admin);
    EXPECT_EQ(schools.params, QVariantList{u"980501"_s});
    EXPECT_EQ(codes(schools), (QStringList{u"980501"_s, u"980502"_s}));
    EXPECT_EQ(schools.visibleRows, 15);
    EXPECT_EQ(schools.listWidthTwips, 12000);
    EXPECT_EQ(schools.columnWidthsTwips, (QVector<int>{750, 550, 3500, 3500, 2000}));
}

TEST_F(ChildGridEntryTest, TheNationalityAndCareListsOfferTheirKeys)
{
    const ClassList nationalities = NationalityGridList(false);
    const QStringList keys = codes(nationalities);
    // All rows, ordered by their text: Albanien before Frankreich.
    EXPECT_LT(keys.indexOf(u"121"_s), keys.indexOf(u"129"_s));
    EXPECT_EQ(keys.size(), t.app.db.KeyTablesDb->countRows(u"Select * From Nationalitäten"_s).value());
    EXPECT_EQ(nationalities.listWidthTwips, 5000);
    EXPECT_EQ(NationalityGridList(true).listWidthTwips, 7000);
    EXPECT_EQ(nationalities.columnWidthsTwips.value(0), 400);

    SetSchoolKind(t.app, u"100001"_s, u"G "_s);
    const ClassList care = CareGridList(t.app);
    EXPECT_EQ(codes(care), (QStringList{u"0"_s, u"1"_s, u"2"_s}));
    EXPECT_EQ(care.listWidthTwips, 6000);
    SetSchoolKind(t.app, u"100002"_s, u"GY"_s);
    EXPECT_EQ(codes(CareGridList(t.app)), (QStringList{u"0"_s, u"1"_s}));
}

// Only the key column is checked; a refused key says why (unless the window
// is closing), marks the input as rejected and refuses the next edit start.
TEST_F(ChildGridEntryTest, NationalityAndCareKeysAreCheckedAgainstTheirTables)
{
    t.keyTables(u"DELETE FROM Nationalitäten WHERE Schlüssel Is Null Or Schlüssel = ''"_s);
    struct Case {
        const char* form;
        ChildKeyGrid grid;
        const char* column;
        const char* value;
        bool valid;
        const char16_t* firstLine;
    };
    const Case cases[] = {
        {"G ", ChildKeyGrid::Nationality, "K83NAT", "121", true, u""},
        {"G ", ChildKeyGrid::Nationality, "K83NAT", "999", false, u"Falsche Nationalität."},
        {"G ", ChildKeyGrid::Nationality, "K83NAT", "", false, u"Falsche Nationalität."},
        {"G ", ChildKeyGrid::Nationality, "K83NAT", "1' OR '1'='1", false, u"Falsche Nationalität."},
        {"G ", ChildKeyGrid::Nationality, "K83AL", "-3", true, u""},
        {"G ", ChildKeyGrid::Care, "K87OF", "2", true, u""},
        {"GY", ChildKeyGrid::Care, "K87OF", "2", false, u"Falsche Betreuungsart"},  // a kind of form G only
        {"GY", ChildKeyGrid::Care, "K87OF", "1", true, u""},
        {"GY", ChildKeyGrid::Care, "K87BS", "x", true, u""},
    };
    for (const Case& c : cases) {
        SetSchoolKind(t.app, u"100001"_s, QString::fromLatin1(c.form));
        t.ui.messages.clear();
        t.app.forms.GridInputRejected = false;
        bool skip = false;
        EXPECT_EQ(ValidateChildKeyCell(t.app, refusals, c.grid, QString::fromLatin1(c.column),
                                       QString::fromUtf8(c.value), skip),
                  c.valid)
            << c.column << " " << c.value;
        EXPECT_EQ(skip, !c.valid) << c.column << " " << c.value;
        EXPECT_EQ(t.app.forms.GridInputRejected, !c.valid) << c.column << " " << c.value;
        if (c.valid) {
            EXPECT_TRUE(t.ui.messages.isEmpty()) << c.column << " " << c.value;
            continue;
        }
        ASSERT_EQ(t.ui.messages.size(), 1) << c.column << " " << c.value;
        EXPECT_EQ(t.ui.lastMessage().text, QString::fromUtf16(c.firstLine) + kListTail);
        EXPECT_EQ(t.ui.lastMessage().title, u"Eingabefehler"_s);
        EXPECT_EQ(t.ui.lastMessage().icon, platform::ui::Icon::Critical);
    }

    // A table that holds an empty code takes an empty key.
    t.keyTables(u"INSERT INTO Nationalitäten (Schlüssel, Klartext, flag) VALUES ('', 'ohne', '1')"_s);
    bool skip = false;
    EXPECT_TRUE(ValidateChildKeyCell(t.app, refusals, ChildKeyGrid::Nationality, u"K83NAT"_s, QString(), skip));

    // While the window closes a refusal is silent, and still a refusal.
    refusals.SuppressEntryMessages = true;
    t.ui.messages.clear();
    EXPECT_FALSE(ValidateChildKeyCell(t.app, refusals, ChildKeyGrid::Nationality, u"K83NAT"_s, u"999"_s, skip));
    EXPECT_TRUE(skip);
    EXPECT_TRUE(t.app.forms.GridInputRejected);
    EXPECT_TRUE(t.ui.messages.isEmpty());
}

}  // namespace

/*
 * Covers the sheets that set a school's entered totals beside the sums of its classes. School form
 * and kind code choose a sheet, whose description holds lines, boxes, sums and help ids; loading
 * it finds or makes the school's Satz84 row, adds up the Satz81 classes and looks for visible
 * addresses in Satz88. Saving the boxes writes to the row that loading made, so loading comes
 * first. The hospital sheet has a Satz89 row and entry rules of its own. The tests named
 * TotalsSheetRules and HospitalSheetRules need no database.
 */
#include "ClassToolsFixture.h"

#include "platform/db/Recordset.h"
#include "support/FakeSurveyForm.h"
#include "surveys/kld/ClassWindowLoad.h"
#include "surveys/kld/HospitalSheet.h"
#include "surveys/kld/TotalsSheets.h"

#include <vector>

using namespace surveys::kld;
using namespace Qt::StringLiterals;

namespace {

// The helpers print only what is visible on a sheet, so a line that is hidden by mistake changes
// the expected string.
class TotalsSheetsTest : public testing_support::ClassToolsTest {
protected:
    // The codes of the lines a sheet shows, heading lines as "-".
    static QString shownLines(const TotalsSheet& sheet)
    {
        QStringList codes;
        for (const TotalsSheetLine& l : sheet.lines)
            if (!l.hidden)
                codes << (l.code.isEmpty() ? u"-"_s : l.code);
        return codes.join(u' ');
    }
    // The class sums beside the boxes and headings, as "element:value".
    static QString sumsShown(const TotalsSheet& sheet, const TotalsSheetData& data)
    {
        // A line refers to its sums by index into totals.sums, and a negative index means that it
        // shows none. "0:30" is element 0 with the value 30.
        QStringList out;
        for (const TotalsSheetLine& l : sheet.lines)
            for (int e : {l.totalSum, l.femaleSum})
                if (!l.hidden && e >= 0)
                    out << QString::number(e) + u':' + QString::number(data.totals.sums[static_cast<size_t>(e)]);
        return out.join(u' ');
    }
};

// A class window whose pending class edit is stored when the sheet asks.
class PendingClassWindow : public testing_support::FakeSurveyForm {
public:
    PendingClassWindow(core::OpenForms& forms, const QString& name, std::function<void()> store)
        : FakeSurveyForm(forms, name), m_store(std::move(store))
    {
    }
    // The callback runs before the base class handles the commit. Exchanging it for nullptr first
    // makes it run once, even if the grid is committed again.
    bool commitGrid(const QString& g) override
    {
        if (g == u"Grid1" && m_store)
            std::exchange(m_store, nullptr)();
        return FakeSurveyForm::commitGrid(g);
    }

private:
    std::function<void()> m_store;
};

TEST_F(TotalsSheetsTest, EachSheetShowsItsLinesSumsAndMakesItsRowOnce)
{
    // Codes such as "S " carry a trailing blank that belongs to the two-character form.
    struct Case {
        const char* form;       // school form logged in
        const char* kindCode;
        const char* sheet;
        const char* lines;
        const char* sums;
        const char* nullColumns;  // Null in the row the sheet made
        const char* zeroColumns;  // columns that keep their default 0
    };
    const Case cases[] = {
        {"GY", "A", "frmKLD323_SU", "91 93 94 100", "0:30 1:14 4:3 5:1 6:20 7:10 16:20 17:10",
         "K84S K84SW K84AL K84ALW K84BEH K84BEHW K84GEMU K84GEMUW K84DIV K84OAGR", "K84X105"},
        {"S ", "S", "frmKLD323S_SU", "91 93 94", "0:30 1:14 4:3 5:1 6:20 7:10",
         "K84S K84SW K84AL K84ALW K84BEH K84BEHW K84DIV K84OAGR", "K84X105"},
        {"SG", "S", "frmKLD323_85_SU", "91 93 94", "0:30 1:14 4:3 5:1 6:20 7:10",
         "K84S K84SW K84AL K84ALW K84BEH K84BEHW K84DIV K84OAGR", "K84X105"},
        {"FW", "A", "frmKLD323W_SU", "91 93 94 100", "0:30 1:14 4:3 5:1 6:20 7:10 16:20 17:10",
         "K84S K84SW K84AL K84ALW K84BEH K84BEHW K84GEMU K84GEMUW K84DIV K84OAGR", "K84X105"},
        {"FW", "S", "frmKLD323W_SU", "91 93 94", "0:30 1:14 4:3 5:1 6:20 7:10",
         "K84S K84SW K84AL K84ALW K84BEH K84BEHW K84DIV K84OAGR", "K84X105"},
        {"WB", "", "frmKLD323WBK_SU", "91 95 96 93 99", "0:30 1:14 8:20 9:10 10:10 11:4 4:3 5:1",
         "K84S K84SW K84AL K84ALW K84X95 K84X95W K84X99 K84X99W K84DIV K84OAGR", "K84X105"},
        {"BK", "", "frmKLD323B_SU", "91 93 94 - 98 - 101 - 105 107 - 108 109 110",
         "0:20 1:10 4:2 5:1 6:20 7:10 14:2 15:1 26:0 27:0 32:0 33:0 34:0 35:0",
         "K84S K84SW K84AL K84ALW K84BEH K84BEHW K84X98 K84X101W K84X105 K84X110W K84DIV K84OAGR", "K84X106"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet + std::string(" ") + c.form + "/" + c.kindCode);
        // Both tables are emptied for each case: old classes would add to the sums, and an old
        // Satz84 row would make rowCreated false.
        exec(u"DELETE FROM Satz81"_s);
        exec(u"DELETE FROM Satz84"_s);
        login(u"100001"_s, QString::fromLatin1(c.form));
        t.app.school.SchoolKindCode = QString::fromLatin1(c.kindCode);
        t.app.version = {3, 7, 42};
        ASSERT_EQ(TotalsSheetForm(t.app.school), QString::fromLatin1(c.sheet));
        // Two classes: one of intensive support with a support focus (organisation
        // "V", structure A01), one without (organisation "T", structure Z01).
        addClass(u"100001"_s, {{u"K81S"_s, 20}, {u"K81SW"_s, 10}, {u"K81AL"_s, 2}, {u"K81ALW"_s, 1},
                               {u"K81SBH"_s, true}, {u"K81FSP"_s, u"LE"_s}, {u"K81KART"_s, u"KL"_s},
                               {u"K81OF"_s, u"V"_s}, {u"K81SGL"_s, u"A01"_s}});
        // K81ALW is not given here, and element 5 is still 1: a class without the value adds
        // nothing to the sum.
        addClass(u"100001"_s, {{u"K81S"_s, 10}, {u"K81SW"_s, 4}, {u"K81AL"_s, 1}, {u"K81OF"_s, u"T"_s},
                               {u"K81SBH"_s, false}, {u"K81SGL"_s, u"Z01"_s}});

        const std::optional<TotalsSheet> sheet = TotalsSheetFor(QString::fromLatin1(c.sheet), t.app.school);
        // The optional is dereferenced below, so the test has to stop here if the sheet name is
        // unknown.
        ASSERT_TRUE(sheet);
        const TotalsSheetData first = LoadTotalsSheet(t.app, *sheet);
        EXPECT_TRUE(first.rowCreated);
        EXPECT_EQ(shownLines(*sheet), QString::fromLatin1(c.lines));
        EXPECT_EQ(sumsShown(*sheet, first), QString::fromLatin1(c.sums));
        const QStringList nulls = QString::fromLatin1(c.nullColumns).split(u' ');
        // Null keeps a box that was never filled in apart from an entered 0.
        for (const QString& column : nulls)
            EXPECT_EQ(rows(u"SELECT " + column + u" FROM Satz84 WHERE zSNR = '100001'"), u"<null>"_s) << column.toStdString();
        // Version 3.7.42 is stored as "37", the first two numbers written together, and build 42.
        EXPECT_EQ(rows(u"SELECT K84Version, K84VersBuild, " + QString::fromLatin1(c.zeroColumns)
                       + u" FROM Satz84 WHERE zSNR = '100001'"),
                  u"37|42|0"_s);

        // A second opening finds the row.
        exec(u"UPDATE Satz84 SET K84S = 31 WHERE zSNR = '100001'"_s);
        // The 31 written by hand must survive: a second load that reset the boxes would wipe out
        // what the user had entered.
        const TotalsSheetData second = LoadTotalsSheet(t.app, *sheet);
        EXPECT_FALSE(second.rowCreated);
        EXPECT_EQ(rows(u"SELECT Count(*) FROM Satz84 WHERE zSNR = '100001'"_s), u"1"_s);
        EXPECT_EQ(BoxText(second.row.value(u"K84S"_s)), u"31"_s);
    }
}

TEST_F(TotalsSheetsTest, AClassEditNotYetStoredInTheClassGridIsCounted)
{
    const qint64 id = addClass(u"100001"_s, {{u"K81S"_s, 20}, {u"K81SW"_s, 10}});
    const TotalsSheet sheet = *TotalsSheetFor(u"frmKLD323_SU"_s, t.app.school);
    // The window is found through the open forms under its name, so it has to exist before the
    // sheet loads. Its callback plays the part of the unsaved edit, raising K81S from 20 to 25.
    PendingClassWindow window(t.app.forms, u"frmKLD323"_s, [&] {
        exec(u"UPDATE Satz81 SET K81S = 25 WHERE K81SatzID = ?"_s, {id});
    });
    const TotalsSheetData data = LoadTotalsSheet(t.app, sheet);
    // The 25 shows the order: the grid is committed first and the classes are added up afterwards.
    // The other way round the sum would be 20.
    EXPECT_EQ(data.totals.sums[0], 25);
    EXPECT_EQ(window.log, QStringList{u"commit Grid1"_s});
}

TEST_F(TotalsSheetsTest, OnlyVisibleAddressRowsAreListed)
{
    struct Row {
        const char* key;
        QVariant hidden;
    };
    // "0", an empty text and Null all count as visible; only "1" hides a row. A plain comparison
    // with '0' would lose the rows B and C.
    const Row addressRows[] = {{"A", u"0"_s}, {"B", u""_s}, {"C", QVariant()}, {"D", u"1"_s}};
    for (const Row& r : addressRows)
        insert(u"Satz88"_s, {u"zSNR"_s, u"K88ADKZ"_s, u"K88S"_s, u"K88NSichtbar"_s},
               {u"100001"_s, QString::fromLatin1(r.key), 5, r.hidden});
    // Visible as well, but of the other school, so E must not be listed.
    insert(u"Satz88"_s, {u"zSNR"_s, u"K88ADKZ"_s, u"K88NSichtbar"_s}, {kOtherSchool, u"E"_s, u"0"_s});
    const AddressRowsQuery q = AddressRowsOf(t.app);
    auto listed = survey().openRecordset(q.statement, q.params);
    ASSERT_TRUE(listed.ok());
    QStringList shown;
    for (platform::db::Recordset& r = *listed.value(); !r.eof(); (void)r.moveNext())
        shown << r.value(u"K88ADKZ"_s).toString();
    EXPECT_EQ(shown, (QStringList{u"A"_s, u"B"_s, u"C"_s}));
    EXPECT_TRUE(LoadTotalsSheet(t.app, *TotalsSheetFor(u"frmKLD323_SU"_s, t.app.school)).hasAddresses);

    exec(u"UPDATE Satz88 SET K88NSichtbar = '1' WHERE zSNR = '100001'"_s);
    // The rows still exist; hasAddresses asks for visible ones and not for any at all.
    EXPECT_FALSE(LoadTotalsSheet(t.app, *TotalsSheetFor(u"frmKLD323_SU"_s, t.app.school)).hasAddresses);
}

TEST_F(TotalsSheetsTest, PupilsPerAddressLeaveOutZ01ClassesWhereAsked)
{
    addClass(u"100001"_s, {{u"K81S"_s, 20}, {u"K81ADKZ"_s, u"A"_s}, {u"K81SGL"_s, u"A01"_s}});
    addClass(u"100001"_s, {{u"K81S"_s, 5}, {u"K81ADKZ"_s, u"A"_s}, {u"K81SGL"_s, u"Z01"_s}});
    // This class has no structure at all. In SQL a comparison of Null with 'Z01' is not true
    // either way, so a bare "not equal" would drop it.
    addClass(u"100001"_s, {{u"K81S"_s, 3}, {u"K81ADKZ"_s, u"A"_s}});
    addClass(u"100001"_s, {{u"K81S"_s, 7}, {u"K81ADKZ"_s, u"B"_s}});
    addClass(kOtherSchool, {{u"K81S"_s, 50}, {u"K81ADKZ"_s, u"A"_s}});
    // 20 + 5 + 3 = 28 with the Z01 class and 20 + 3 = 23 without it. The 50 pupils of the other
    // school stay out.
    EXPECT_EQ(ClassPupilsAtAddress(t.app, u"A"_s, false), 28);
    EXPECT_EQ(ClassPupilsAtAddress(t.app, u"A"_s, true), 23);
    EXPECT_EQ(ClassPupilsAtAddress(t.app, u"B"_s, true), 7);
    // No class at this address gives 0, although a sum over no rows is Null in SQL.
    EXPECT_EQ(ClassPupilsAtAddress(t.app, u"C"_s, false), 0);
    // A key that would break a statement is only a key, and an apostrophe
    // as the key finds its own classes.
    EXPECT_EQ(ClassPupilsAtAddress(t.app, u"' Or '1'='1"_s, false), 0);
    addClass(u"100001"_s, {{u"K81S"_s, 4}, {u"K81ADKZ"_s, u"'"_s}});
    EXPECT_EQ(ClassPupilsAtAddress(t.app, u"'"_s, false), 4);
    // The class stored under the apostrophe does not leak into the count of address A.
    EXPECT_EQ(ClassPupilsAtAddress(t.app, u"A"_s, false), 28);
}

TEST_F(TotalsSheetsTest, AnEditedAddressCountIsStampedAndTheChecksMarkedUndone)
{
    // PLTabelle is reduced to one row with its mark set, so the change to 0 below can only come
    // from the call.
    exec(admin(), u"DELETE FROM PLTabelle"_s);
    exec(admin(), u"INSERT INTO PLTabelle (KLD323) VALUES (True)"_s);
    // Three rows that differ from each other in key or school: only the one matching both may be
    // stamped.
    insert(u"Satz88"_s, {u"zSNR"_s, u"K88ADKZ"_s, u"K88S"_s}, {u"100001"_s, u"A"_s, 4});
    insert(u"Satz88"_s, {u"zSNR"_s, u"K88ADKZ"_s, u"K88S"_s}, {u"100001"_s, u"B"_s, 4});
    insert(u"Satz88"_s, {u"zSNR"_s, u"K88ADKZ"_s, u"K88S"_s}, {kOtherSchool, u"A"_s, 4});
    ASSERT_TRUE(MarkAddressCountChanged(t.app, u"A"_s).ok());
    EXPECT_EQ(rows(u"SELECT zSNR, K88ADKZ, geändert FROM Satz88 ORDER BY zSNR, K88ADKZ"_s),
              u"100001|A|02.05.2023;100001|B|<null>;654321|A|<null>"_s);
    EXPECT_EQ(rows(admin(), u"SELECT KLD323 FROM PLTabelle"_s), u"0"_s);
}

TEST_F(TotalsSheetsTest, TheBoxesAreStoredAnEmptyBoxAsNull)
{
    // Loading is called for its side effect, as it makes the Satz84 row that the save then fills.
    const TotalsSheet sheet = *TotalsSheetFor(u"frmKLD323_SU"_s, t.app.school);
    (void)LoadTotalsSheet(t.app, sheet);
    // An empty text becomes Null while "0" stays the number 0, the same distinction a newly made
    // row starts with.
    ASSERT_TRUE(SaveSchoolTotals(t.app, {{u"K84S"_s, u"30"_s}, {u"K84SW"_s, u""_s}, {u"K84DIV"_s, u"0"_s}}).ok());
    EXPECT_EQ(rows(u"SELECT K84S, K84SW, K84DIV FROM Satz84 WHERE zSNR = '100001'"_s), u"30|<null>|0"_s);
}

TEST(TotalsSheetRules, EnterWalksTheShownBoxesOfEachSheet)
{
    struct Case {
        const char* sheet;
        const char* form;
        const char* kindCode;
        const char* from;
        const char* to;
    };
    // The walk follows the lines the sheet shows, so the same box can have different successors:
    // after K84BEHW comes K84GEMU for FW with kind code A, but K84DIV with S. When the focus is to
    // stay, the result is the box it came from and not an empty name.
    const Case cases[] = {
        {"frmKLD323_SU", "GY", "A", "K84S", "K84SW"},
        {"frmKLD323_SU", "GY", "A", "K84GEMUW", "K84DIV"},
        {"frmKLD323_SU", "G ", "A", "K84GEMUW", "K84GEMUW"},  // "G ": the focus stays
        {"frmKLD323_SU", "GY", "A", "K84OAGR", "K84OAGR"},     // the last box keeps it
        {"frmKLD323S_SU", "S ", "S", "K84BEHW", "K84DIV"},
        {"frmKLD323W_SU", "FW", "S", "K84BEHW", "K84DIV"},     // line 100 hidden and skipped
        {"frmKLD323W_SU", "FW", "A", "K84BEHW", "K84GEMU"},
        {"frmKLD323WBK_SU", "WB", "", "K84SW", "K84X95"},
        {"frmKLD323WBK_SU", "WB", "", "K84X96W", "K84AL"},
        {"frmKLD323B_SU", "BK", "", "K84BEHW", "K84X98"},
        {"frmKLD323B_SU", "BK", "", "K84X110W", "K84DIV"},
        {"frmKLD323B_SU", "BK", "", "K84OAGR", "K84S"},        // vocational: back to the first
    };
    for (const Case& c : cases) {
        core::SchoolContext school;
        school.SchoolForm = QString::fromLatin1(c.form);
        school.SchoolKindCode = QString::fromLatin1(c.kindCode);
        const std::optional<TotalsSheet> sheet = TotalsSheetFor(QString::fromLatin1(c.sheet), school);
        ASSERT_TRUE(sheet);
        EXPECT_EQ(NextBox(*sheet, QString::fromLatin1(c.from)), QString::fromLatin1(c.to))
            << c.sheet << " " << c.form << " " << c.from;
    }
    // A name that is not one of the totals sheets gives no value instead of an empty sheet.
    EXPECT_FALSE(TotalsSheetFor(u"frmKLD323KR_SU"_s, core::SchoolContext()));
}

TEST(TotalsSheetRules, HelpIdsFollowTheSheetAndTheSchoolForm)
{
    core::SchoolContext school;
    school.SchoolForm = u"GY"_s;
    EXPECT_EQ(TotalsSheetFor(u"frmKLD323_SU"_s, school)->helpId, u"323013191"_s);
    // The same sheet has a help id for GY and an empty one for PS, so the id cannot be looked up
    // by sheet name alone.
    school.SchoolForm = u"PS"_s;
    EXPECT_EQ(TotalsSheetFor(u"frmKLD323_SU"_s, school)->helpId, QString());
    EXPECT_EQ(TotalsSheetFor(u"frmKLD323_85_SU"_s, school)->helpId, u"323033191"_s);
    EXPECT_EQ(TotalsSheetFor(u"frmKLD323WBK_SU"_s, school)->helpId, u"323043191"_s);
    // A sheet without a help id of its own can still carry ids on its boxes, so the two have to be
    // read separately.
    const TotalsSheet special = *TotalsSheetFor(u"frmKLD323S_SU"_s, school);
    EXPECT_EQ(special.helpId, QString());
    EXPECT_EQ(special.lines.first().boxHelpId, u"323033191"_s);
    EXPECT_EQ(TotalsSheetFor(u"frmKLD323W_SU"_s, school)->lines.first().boxHelpId, u"323033192"_s);
    EXPECT_EQ(TotalsSheetFor(u"frmKLD323WBK_SU"_s, school)->genderLabelStart,
              u"Studierende insgesamt mit dem Geschlecht "_s);
}

TEST(TotalsSheetRules, AGenderCountIsComparedAsTextWithTheImportCount)
{
    struct Case {
        const char* entered;
        const char* imported;
        ImportCountMark mark;
    };
    // "05" and "5" differ because texts are compared, not numbers. Without an import count there
    // is nothing to compare, so no mark appears whatever was entered; an empty entry against a
    // count of 3 does differ.
    const Case cases[] = {
        {"3", "3", ImportCountMark::Same},    {"4", "3", ImportCountMark::Differs},
        {"05", "5", ImportCountMark::Differs}, {"", "3", ImportCountMark::Differs},
        {"3", "", ImportCountMark::None},      {"", "", ImportCountMark::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompareWithImportCount(QString::fromLatin1(c.entered), QString::fromLatin1(c.imported)), c.mark)
            << c.entered << "/" << c.imported;
}

TEST(TotalsSheetRules, TheSgSrBoxesAreColouredBySurvey)
{
    struct Case {
        int survey;
        std::optional<quint32> total;
        std::optional<quint32> female;
    };
    // No value means that the box gets no survey colour. Surveys 1 and 2 colour the female box
    // only, survey 3 colours both, and numbers outside 1 to 3 colour neither.
    const Case cases[] = {{1, std::nullopt, kSurveyBoxGreen},
                          {2, std::nullopt, kSurveyBoxGreen},
                          {3, kSurveyBoxGreen, kSurveyBoxGreen},
                          {4, std::nullopt, std::nullopt},
                          {0, std::nullopt, std::nullopt}};
    for (const Case& c : cases) {
        EXPECT_EQ(SurveyBoxColour(c.survey, false), c.total) << c.survey;
        EXPECT_EQ(SurveyBoxColour(c.survey, true), c.female) << c.survey;
    }
}

TEST(TotalsSheetRules, AnAddressCountIsAWholeNumber)
{
    // Blanks around the number are accepted, but there must be a digit: a lone blank is refused
    // below like an empty text.
    for (const char* good : {"0", "23", " 7 ", "9999"})
        EXPECT_TRUE(IsPupilCount(QString::fromLatin1(good))) << good;
    for (const char* bad : {"", " ", "abc", "1,5", "-1", "12a"})
        EXPECT_FALSE(IsPupilCount(QString::fromLatin1(bad))) << bad;
}

TEST(HospitalSheetRules, EachRefusalHasItsMessage)
{
    // The line break is passed in and becomes part of the message, so the expected texts must use
    // the same one.
    const QString lb = u"\r\n"_s;
    const QString three = u"Bitte Schülerzahlen mit maximal 3 Vorkommastellen\r\neingeben"_s;
    const QString comma = u"Bitte eine gültige Zahl eingeben\r\n"_s;
    const QString decimals = u"Bitte Schülerzahlen mit maximal einer Nachkommastelle\r\neingeben"_s;
    // An empty message means the entry is accepted. Digits are counted as typed: "12,50" is
    // refused although it equals "12,5". A comma may lack digits before it, as in ",5", but not
    // after it, as in "12,".
    const std::vector<std::pair<const char*, QString>> cases = {
        {"12,5", {}}, {"123", {}}, {"", {}}, {"0", {}}, {",5", {}},
        {"1234", three}, {"12,", comma}, {",", comma}, {"1,25", decimals}, {"12,50", decimals},
    };
    // An accepted entry returns no value, which value_or turns into the empty message of the
    // table.
    for (const auto& [text, message] : cases)
        EXPECT_EQ(HospitalEntryRefusal(QString::fromLatin1(text), lb).value_or(QString()), message) << text;
}

TEST_F(TotalsSheetsTest, TheHospitalRowIsMadeOnceAndKeepsOneDecimalPlace)
{
    ASSERT_TRUE(EnsureHospitalRow(t.app).ok());
    auto again = EnsureHospitalRow(t.app);
    ASSERT_TRUE(again.ok());
    // The returned flag tells whether a row was made: the second call succeeds and reports false.
    EXPECT_FALSE(again.value());
    EXPECT_EQ(rows(u"SELECT Count(*) FROM Satz89 WHERE zSNR = '100001'"_s), u"1"_s);
    ASSERT_TRUE(SaveHospitalRow(t.app, {u"12,5"_s, u"3"_s, u""_s, u"0,5"_s, u"1"_s, u"2,0"_s}).ok());
    const auto texts = ReadHospitalRow(t.app);
    ASSERT_TRUE(texts.ok());
    // The texts pass through numeric columns: "2,0" comes back as "2", while "12,5" keeps its
    // place and its comma. The empty third text comes back empty and not as 0.
    EXPECT_EQ(texts.value(), (QStringList{u"12,5"_s, u"3"_s, u""_s, u"0,5"_s, u"1"_s, u"2"_s}));
}

}  // namespace

/*
 * Checks the parts that the survey windows share and that need no widgets: finding pictures and
 * colours, column tables, texts, entry refusals, the lookup of open windows, the storing of check
 * counts and the choice of database for a list. The pure functions are compared with fixed values.
 * The rest runs on a TestApp, or on an InstalledSchool where databases are needed, and looks at
 * the state left behind in the application or in the tables.
 */
#include "surveys/common/ErrorColumn.h"
#include "surveys/common/ListSource.h"
#include "surveys/common/SurveyColumns.h"
#include "surveys/common/SurveyForm.h"
#include "surveys/common/SurveyTexts.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "support/InstalledSchool.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

using namespace surveys::common;
using testing_support::InstalledSchool;
using testing_support::TestApp;

namespace {

// Findings rank hard, must, hint, and the highest class present decides, however many lower ones
// there are. With counts 0, 1, 5 the single must finding wins over five hints and gives picture 6.
// Picture numbers count from 1 in the file list, so 6 is fehler3.ico and 0 means no picture.
TEST(ErrorColumn, PicturesInTheirOrderAndRowColoursByTheWorstFinding)
{
    EXPECT_EQ(ErrorPictureFiles(false),
              (QStringList{QStringLiteral("email.ico"), QStringLiteral("info.ico"), QStringLiteral("fehler1.ico"),
                           QStringLiteral("achtung.ico"), QStringLiteral("filter.ico"), QStringLiteral("fehler3.ico")}));
    // Index 2 is picture 3, the one for hard findings; this flag puts another file in its place.
    EXPECT_EQ(ErrorPictureFiles(true).at(2), QStringLiteral("fehler9.ico"));

    // One row of the table: the three counts and the flag go in, picture and colour are expected
    // back.
    struct Case {
        int hard, must, hints;
        bool weakness;
        int picture;
        quint32 colour;
    };
    // The flag weakness changes the colour only beside a hard finding, as in 2, 0, 0, and does
    // nothing for a row without findings. A count of -1 still ranks as hard, so the test for a
    // finding is on not being zero, not on being positive.
    const Case cases[] = {
        {1, 1, 1, false, 3, 255},       {2, 0, 0, true, 3, 16744703}, {0, 1, 5, false, 6, 33023},
        {0, 0, 1, false, 4, 65535},     {0, 0, 0, false, 0, 12640511}, {0, 0, 0, true, 0, 12640511},
        {-1, 0, 0, false, 3, 255},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ErrorPicture(c.hard, c.must, c.hints), c.picture) << c.hard << c.must << c.hints;
        EXPECT_EQ(FindingsRowColour(c.hard, c.must, c.hints, c.weakness), c.colour) << c.hard << c.must << c.hints;
    }
}

TEST(SurveyColumns, TheGridWidthCountsOnlyShownColumnsAndCaptionsStackTheirLines)
{
    ColumnTable columnTable;
    // The extra width is added once to the sum of the columns, not per column.
    columnTable.extraTwips = 480;
    // Two ways to keep a column out are covered: zSNR by its name in this list, and C by the last
    // flag in its own entry.
    columnTable.hidden = {QStringLiteral("zSNR")};
    columnTable.columns = {{QStringLiteral("A"), {QStringLiteral("Jg"), QString(), QString(), QStringLiteral("410")}, 660},
                    {QStringLiteral("B"), {QStringLiteral("Zus.")}, 800, ColumnStyle::Integer},
                    {QStringLiteral("C"), {}, 900, ColumnStyle::DropDown, {}, false, true},
                    {QStringLiteral("zSNR"), {}, 1000}};
    // Gives 1940; the 900 of C and the 1000 of zSNR do not count.
    EXPECT_EQ(columnTable.widthTwips(), 480 + 660 + 800);
    // Asks for column A with a small letter, because names are matched without regard to case.
    EXPECT_TRUE(columnTable.isShown(QStringLiteral("a")));
    EXPECT_FALSE(columnTable.isShown(QStringLiteral("C")));
    EXPECT_FALSE(columnTable.isShown(QStringLiteral("zSNR")));
    // Empty caption lines are kept as line breaks, so the number stays on the fourth line.
    EXPECT_EQ(CaptionText(columnTable.column(QStringLiteral("A"))->caption), QStringLiteral("Jg\n\n\n410"));
    // B states no alignment of its own, so its Integer style sets it to the right.
    EXPECT_EQ(ColumnAlignment(*columnTable.column(QStringLiteral("B"))), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(FooterSumText(0), QStringLiteral("0"));
    EXPECT_EQ(FooterSumText(1234), QStringLiteral("1234"));
    // Spells the number out as red, green and blue in the byte order of Windows: red 216, green
    // 228, blue 248.
    EXPECT_EQ(kAlternateRowColour, 216u + 228u * 256u + 248u * 65536u);
}

TEST(SurveyTexts, StatusFilterLabelAndEntryMessages)
{
    EXPECT_EQ(RecordStatusText(3, 12), QStringLiteral("Satz 3 von 12"));
    // Without records the text drops the word Satz instead of counting a record 0.
    EXPECT_EQ(RecordStatusText(0, 0), QStringLiteral("0 von 0"));
    EXPECT_EQ(FilterLabelText(true), QStringLiteral("Filterleiste ein"));
    EXPECT_EQ(FilterLabelText(false), QStringLiteral("Filterleiste aus"));
    // The second argument is the line break to use; the sentence about the selection box is added
    // to the caller's own text.
    const auto list = EntryListMessage(QStringLiteral("Falscher Jahrgang."), QStringLiteral("\r\n"));
    EXPECT_EQ(list.text,
              QStringLiteral("Falscher Jahrgang.\r\nBitte wählen Sie den korrekten Schlüssel aus \r\nder Auswahlbox."));
    EXPECT_EQ(list.title, QStringLiteral("Eingabefehler"));
    EXPECT_EQ(list.icon, platform::ui::Icon::Critical);
    const auto leave = LeaveWithoutSavingQuestion();
    EXPECT_EQ(leave.text, QStringLiteral("Wollen Sie den Beleg verlassen, ohne den Datensatz zu speichern"));
    EXPECT_EQ(leave.title, QStringLiteral("Achtung!"));
    EXPECT_EQ(leave.buttons, platform::ui::Buttons::YesNo);
}

TEST(EntryRefusals, ARefusalMarksTheEntryAndIsSilentWhileTheWindowCloses)
{
    TestApp t;
    EntryRefusals refusals(t.app);
    const auto message = EntryMessage(QStringLiteral("Falsch"));
    // refuse returns false even though it did its work, so a cell validator can return its result
    // directly to reject the value.
    EXPECT_FALSE(refusals.refuse(message));
    EXPECT_TRUE(t.app.forms.GridInputRejected);
    EXPECT_EQ(t.ui.messages.size(), 1);
    // Starts a new entry by clearing the mark; otherwise the refusal before would still count
    // against it.
    refusals.begin();
    EXPECT_FALSE(t.app.forms.GridInputRejected);
    refusals.SuppressEntryMessages = true;
    // While messages are suppressed the count stays at 1, yet the entry is still marked as
    // rejected. Only the display is silenced.
    EXPECT_FALSE(refusals.refuse(message));
    EXPECT_EQ(t.ui.messages.size(), 1);
    EXPECT_TRUE(t.app.forms.GridInputRejected);
    // Some messages show even then, and leave the mark alone.
    refusals.begin();
    EXPECT_FALSE(refusals.refuseAlways(message));
    EXPECT_EQ(t.ui.messages.size(), 2);
    EXPECT_FALSE(t.app.forms.GridInputRejected);
}

// A survey window without widgets.
class FakeSurveyForm : public SurveyForm {
public:
    QString formName() const override { return QStringLiteral("frmKLD323"); }
    core::WindowPlacement placement() const override { return {}; }
    void unload() override {}
    // Hands out the member below, so the reader lives exactly as long as the form.
    const plausi::data::SurveyWindowReader& windowReader() const override { return reader; }
    bool commitGrids() override { return true; }
    void runFormCheck(plausi::CheckRunMode) override {}

    struct Reader : plausi::data::SurveyWindowReader {
        const plausi::data::SurveyGridReader* grid(const QString&) const override { return nullptr; }
        // Returns a fixed text for whatever box is asked for; the test needs only the address of
        // the reader.
        std::optional<QString> textBox(const QString&, int) const override { return QStringLiteral("x"); }
    } reader;
};

TEST(FormsSurveyWindows, TheCheckDataFindLoadedSurveyWindowsAmongTheOpenWindows)
{
    TestApp t;
    FormsSurveyWindows windows(t.app.forms);
    EXPECT_FALSE(windows.isOpen(QStringLiteral("frmKLD323")));
    // Creating the form does not announce it; the test has to report opening and closing itself.
    FakeSurveyForm form;
    t.app.forms.opened(&form);
    // The name is given in capitals and must still find the form. The pointers are compared, so a
    // different reader with the same content would fail.
    EXPECT_EQ(windows.window(QStringLiteral("FRMKLD323")), &form.reader);
    EXPECT_EQ(FindSurveyForm(t.app.forms, QStringLiteral("frmKLD323")), &form);
    t.app.forms.closed(&form);
    EXPECT_FALSE(windows.isOpen(QStringLiteral("frmKLD323")));
}

TEST(StoreCurrentRecordCounters, TheCountsAndTheCheckDateGoIntoTheRecordOnly)
{
    InstalledSchool t;
    // Two records of the same school, of which only the second is updated, so the first shows
    // whether the update went too far.
    t.survey(QStringLiteral("INSERT INTO Satz81 (K81SatzID, zSNR, K81JG) VALUES (1, '100001', '03')"));
    t.survey(QStringLiteral("INSERT INTO Satz81 (K81SatzID, zSNR, K81JG) VALUES (2, '100001', '04')"));
    ASSERT_TRUE(StoreCurrentRecordCounters(t.app, QStringLiteral("Satz81"), QStringLiteral("K81SatzID"), 2,
                                           plausi::RecordCounters{1, 2, 3})
                    .ok());
    // The counters 1, 2, 3 must land as hard, must and hint in that order; three different numbers
    // reveal any swap.
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT HFehler & '/' & MFehler & '/' & Hinweis FROM Satz81 "
                                           "WHERE K81SatzID = 2"))
                  .toString(),
              QStringLiteral("1/2/3"));
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT geprüft FROM Satz81 WHERE K81SatzID = 2")).toDate(),
              t.app.today());
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT HFehler FROM Satz81 WHERE K81SatzID = 1")).toInt(), 0);
    // An empty check date proves that the first record was not written, which a count of 0 alone
    // would not.
    EXPECT_TRUE(t.surveyValue(QStringLiteral("SELECT geprüft FROM Satz81 WHERE K81SatzID = 1")).isNull());
}

// The key of a record need not be unique across schools, so the update has to be limited by school
// number as well as by key.
TEST(StoreCurrentRecordCounters, AKeyThatAnotherSchoolAlsoUsesChangesOnlyTheLoggedInSchoolsRecord)
{
    InstalledSchool t;  // 100001 logged in
    for (const char* school : {"100001", "100002"})
        t.survey(QStringLiteral("INSERT INTO Satz02 (zSNR, B02MERKMAL, HFehler) VALUES (?, 'A', 0)"),
                 {QString::fromLatin1(school)});
    // The key is a text here and a number in the test above; the function takes both.
    ASSERT_TRUE(StoreCurrentRecordCounters(t.app, QStringLiteral("Satz02"), QStringLiteral("B02MERKMAL"),
                                           QStringLiteral("A"), plausi::RecordCounters{4, 0, 0})
                    .ok());
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT HFehler FROM Satz02 WHERE zSNR = '100001'")).toInt(), 4);
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT HFehler FROM Satz02 WHERE zSNR = '100002'")).toInt(), 0);
}

// A drop-down list reads the database of its source; a list of fixed
// entries is handed the key tables.
TEST(ListSourceTest, EachSourceReadsItsDatabase)
{
    InstalledSchool t;
    struct Case {
        ListSource source;
        platform::db::Database* database;
    };
    // KeyTables and Items are expected to give the same database, so these four sources share
    // three databases.
    const Case cases[] = {
        {ListSource::Survey, t.app.db.SurveyDb.get()},
        {ListSource::Admin, t.app.db.AdminDb.get()},
        {ListSource::KeyTables, t.app.db.KeyTablesDb.get()},
        {ListSource::Items, t.app.db.KeyTablesDb.get()},
    };
    // Makes sure first that the three databases are different objects. If two were the same, the
    // comparison below could pass for a wrong choice.
    ASSERT_NE(t.app.db.SurveyDb.get(), t.app.db.AdminDb.get());
    ASSERT_NE(t.app.db.SurveyDb.get(), t.app.db.KeyTablesDb.get());
    ASSERT_NE(t.app.db.AdminDb.get(), t.app.db.KeyTablesDb.get());
    for (const Case& c : cases) {
        ASSERT_NE(c.database, nullptr);
        EXPECT_EQ(DatabaseOf(t.app, c.source), c.database) << static_cast<int>(c.source);
    }
}

}  // namespace

/*
 * Tests the printout of form 416, which lists a school's comments from Satz03 and closes with a
 * contact block from Satz05. The helpers write rows for the current school into the survey
 * database, load() runs the printout, and the printed tables are then looked up by their column
 * format string. The expected line counts are made up of 4 lines at the start, one for each
 * comment and 5 for the contact block. Rows must be written, or tables dropped, before load().
 */
#include "FormPrintoutFixture.h"

#include "platform/report/ReportEvent.h"

using platform::report::ReportEvent;
using platform::report::ReportEventKind;

namespace {

// The lookups find a table by this exact string, so a changed column width in the printout makes
// them find nothing rather than show a wrong cell.
const QString kCommentsBody = QStringLiteral(">700|1500|12000");
const QString kContact = QStringLiteral("<2200|<12000");
const QString kTitle = QStringLiteral("<14200");

class CommentsPrintoutTest : public testing_support::FormPrintoutTest {
protected:
    CommentsPrintoutTest() : FormPrintoutTest(416) {}

    void addComment(const QString& number, const QString& form, const QString& text)
    {
        t.survey(QStringLiteral("INSERT INTO Satz03 (zSNR, B03LfdNr, B03BELEGNAME, B03KOMMENTAR) VALUES (?, ?, ?, ?)"),
                 {t.app.school.CurrentSchoolNumber, number, form, text});
    }
    void addComments(int n)
    {
        for (int i = 1; i <= n; ++i)
            addComment(QString::number(i), QStringLiteral("KLD323"), QStringLiteral("Kommentar %1").arg(i));
    }
    // The e-mail address is bound as null, which has to print as an empty cell beside its label.
    void addContact()
    {
        t.survey(QStringLiteral("INSERT INTO Satz05 (zSNR, N05ANAME, N05ATNR, N05AEMAIL) VALUES (?, ?, ?, ?)"),
                 {t.app.school.CurrentSchoolNumber, QStringLiteral("Erika Muster"), QStringLiteral("0211 12345"),
                  QVariant()});
    }
};

TEST_F(CommentsPrintoutTest, CommentsFollowTheirNumbersAndTheContactBlockEndsThePrintout)
{
    // The numbers go in as 2, 10, 1 and are expected as 1, 2, 10. Text order would give 1, 10, 2.
    addComment(QStringLiteral("2"), QStringLiteral("LID123"), QStringLiteral("Zwei Lehrkräfte; in Elternzeit"));
    addComment(QStringLiteral("10"), QStringLiteral("KLD323"), QStringLiteral("Zehn"));
    // The bar also separates the columns of a format string; in a text it has to stay inside its
    // one cell.
    addComment(QStringLiteral("1"), QStringLiteral("SCD011"), QStringLiteral("Eins | mit Strich"));
    // Another school's comment stays off.
    t.survey(QStringLiteral("INSERT INTO Satz03 (zSNR, B03LfdNr, B03KOMMENTAR) VALUES ('100003', '3', 'fremd')"));
    addContact();
    load();

    EXPECT_TRUE(messageTexts().isEmpty());
    const QList<QStringList> body{
        {QStringLiteral("1"), QStringLiteral("SCD011"), QStringLiteral("Eins | mit Strich")},
        {QStringLiteral("2"), QStringLiteral("LID123"), QStringLiteral("Zwei Lehrkräfte; in Elternzeit")},
        {QStringLiteral("10"), QStringLiteral("KLD323"), QStringLiteral("Zehn")},
    };
    EXPECT_EQ(rowsOf(kCommentsBody), body);
    const QList<QStringList> contact{
        {QStringLiteral("Name"), QStringLiteral("Erika Muster")},
        {QStringLiteral("Telefonnummer"), QStringLiteral("0211 12345")},
        {QStringLiteral("Email-Adresse"), QString()},
    };
    EXPECT_EQ(rowsOf(kContact), contact);
    EXPECT_EQ(preview->window().PageLineCount, 4 + 3 + 5);
    EXPECT_EQ(pageOfFirstInline(), 0);  // no signature
    EXPECT_EQ(preview->document().Pages().front().orientation, platform::report::PageOrientation::Landscape);
    expectGolden("kommentare.txt");
}

TEST_F(CommentsPrintoutTest, EitherPartMayBeEmpty)
{
    struct Case {
        bool comments;
        bool contact;
        QList<QStringList> body;
        int contactRows;
        const char* golden;
    };
    const Case cases[] = {
        // No comment: one empty row counted as one line.
        {false, true, {{QString(), QString(), QString()}}, 3, "kommentare-ohne-kommentare.txt"},
        // No contact row: the contact title and a table of its format only.
        {true, false, {{QStringLiteral("1"), QStringLiteral("KLD323"), QStringLiteral("Kommentar 1")}}, 0,
         "kommentare-ohne-kontakt.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        // The cases share one database, so the rows of the case before have to go first.
        t.survey(QStringLiteral("DELETE FROM Satz03"));
        t.survey(QStringLiteral("DELETE FROM Satz05"));
        if (c.comments)
            addComments(1);
        if (c.contact)
            addContact();
        load();
        EXPECT_EQ(rowsOf(kCommentsBody), c.body);
        // A row count of 0 alone would not prove that the contact table was printed, so its
        // presence is checked first.
        ASSERT_NE(lastTable(kContact), nullptr);
        EXPECT_EQ(rowsOf(kContact).size(), c.contactRows);
        EXPECT_EQ(rowsOf(kTitle).value(0).value(0), QStringLiteral("Kontaktperson für Orvando"));
        // The contact block counts five lines even where its table has no rows.
        EXPECT_EQ(preview->window().PageLineCount, 4 + 1 + 5);
        expectGolden(c.golden);
    }
}

TEST_F(CommentsPrintoutTest, TheContactBlockGoesToANewPageWhenItWouldNotFit)
{
    struct Case {
        int comments;
        int lineCount;
        bool ownPage;
    };
    // With 63 comments the count is 4 + 63 = 67, the block still fits and ends at 72. One more
    // makes 68, so the block moves and the new page counts just its 5 lines. With 100 comments,
    // 104 lines less the 72 of the first page leave 32, and the block ends at 37.
    const Case cases[] = {
        {63, 4 + 63 + 5, false},  // 67: below 68
        {64, 5, true},            // 68
        {100, 100 + 4 - 72 + 5, false},  // the comments run over; 32 lines on their second page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.comments);
        t.survey(QStringLiteral("DELETE FROM Satz03"));
        t.survey(QStringLiteral("DELETE FROM Satz05"));
        addComments(c.comments);
        addContact();
        load();
        EXPECT_EQ(rowsOf(kCommentsBody).size(), c.comments);
        EXPECT_EQ(preview->window().PageLineCount, c.lineCount);
        const ReportEvent* contact = lastTable(kContact);
        ASSERT_NE(contact, nullptr);
        if (c.ownPage) {
            // Nothing of the comments on the contact block's page.
            EXPECT_EQ(contact->page, preview->LastPage());
            EXPECT_FALSE(pagesWithRowsOf(kCommentsBody).contains(contact->page));
            EXPECT_EQ(pageHeaders().last(),
                      QStringLiteral("Kommentare/Kontaktperson|Beispielschule 100002|vom 02.05.2023"));
        }
        EXPECT_EQ(pageOfFirstInline(), 0);
    }
}

TEST_F(CommentsPrintoutTest, AMissingTableIsReported)
{
    addComments(2);
    addContact();
    // Without Satz03 nothing is printed, not even the contact block.
    t.survey(QStringLiteral("DROP TABLE Satz03"));
    load();
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Tabelle konnte nicht gefunden werden.")});
    EXPECT_EQ(t.ui.messages[0].buttons, platform::ui::Buttons::Ok);
    EXPECT_TRUE(tables().isEmpty());
    expectGolden("kommentare-ohne-satz03.txt");
}

// An empty Satz05 still yields a contact table without rows; a dropped one yields no contact
// table, and the comments stay printed.
TEST_F(CommentsPrintoutTest, AMissingContactTableLeavesTheComments)
{
    addComments(2);
    t.survey(QStringLiteral("DROP TABLE Satz05"));
    load();
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Tabelle konnte nicht gefunden werden.")});
    EXPECT_EQ(rowsOf(kCommentsBody).size(), 2);
    EXPECT_EQ(lastTable(kContact), nullptr);
    expectGolden("kommentare-ohne-satz05.txt");
}

}  // namespace

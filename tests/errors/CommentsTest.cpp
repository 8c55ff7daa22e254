/*
 * Checks the storage behind the survey's comments and contact person against a real survey
 * database, and the key filter for typing comments without one. The database tests work for school
 * 100001 and first delete the rows they care about, so that numbers and counts do not depend on
 * the sample data. Rows of a second school are added where a query has to stay within its own
 * school. Results that can fail are asserted before their value is read.
 */
#include "errors/Comments.h"

#include "core/App.h"
#include "core/database/DatabaseConnections.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "support/InstalledSchool.h"

#include <gtest/gtest.h>

using namespace errors;

namespace {

class CommentsTest : public testing::Test {
protected:
    // Inserts a comment directly, past the functions under test. The number is passed as text, and
    // the text is a QVariant so that a test can store Null as well as an empty string.
    void comment(const char* school, const char* number, const QVariant& text)
    {
        t.survey(QStringLiteral("INSERT INTO Satz03 (zSNR, B03LfdNr, B03KOMMENTAR) VALUES (?, ?, ?)"),
                 {QLatin1String(school), QLatin1String(number), text});
    }
    testing_support::InstalledSchool t;
};

TEST_F(CommentsTest, ContactPersonRowIsMadeOnceAndKeepsItsValues)
{
    t.survey(QStringLiteral("DELETE FROM Satz05 WHERE zSNR = '100001'"));
    ASSERT_TRUE(EnsureContactPersonRow(t.app).ok());
    // The second call finds the row made by the first and must not add another; the count of 1
    // below depends on it.
    ASSERT_TRUE(EnsureContactPersonRow(t.app).ok());
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz05"), QStringLiteral("100001")), 1);

    ASSERT_TRUE(WriteContactPerson(t.app, {QStringLiteral("Eva Muster"), QStringLiteral("0211 1234"),
                                           QStringLiteral("eva@schule.example")})
                    .ok());
    // Called once more after the values were written, to show that an existing row is not reset to
    // empty.
    ASSERT_TRUE(EnsureContactPersonRow(t.app).ok());
    const auto read = ReadContactPerson(t.app);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.value().name, QStringLiteral("Eva Muster"));
    EXPECT_EQ(read.value().phone, QStringLiteral("0211 1234"));
    EXPECT_EQ(read.value().email, QStringLiteral("eva@schule.example"));
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz05"), QStringLiteral("100001")), 1);
}

TEST_F(CommentsTest, NumbersFollowTheHighestNumericValue)
{
    t.survey(QStringLiteral("DELETE FROM Satz03"));
    auto first = NextCommentNumber(t.app);
    ASSERT_TRUE(first.ok());
    // Without any comment the numbering starts at 1.
    EXPECT_EQ(first.value(), 1);

    comment("100001", "1", QStringLiteral("a"));
    comment("100001", "10", QStringLiteral("b"));
    comment("100001", "2", QStringLiteral("c"));
    // The 40 of the other school must not count. For 1, 10 and 2 the numeric maximum is 10, so the
    // next number is 11; as text "2" would be the highest and the result would be 3.
    comment("100002", "40", QStringLiteral("other school"));
    auto next = NextCommentNumber(t.app);
    ASSERT_TRUE(next.ok());
    EXPECT_EQ(next.value(), 11);

    // The list is in numeric, not text order.
    auto opened = t.app.db.SurveyDb->openRecordset(CommentsStatement(), {QStringLiteral("100001")});
    ASSERT_TRUE(opened.ok());
    QStringList order;
    // The cast discards the result of moveNext on purpose; eof alone ends the loop.
    for (platform::db::Recordset& rows = *opened.value(); !rows.eof(); (void)rows.moveNext())
        order.append(rows.value(QStringLiteral("B03LfdNr")).toString());
    EXPECT_EQ(order, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("10")}));
}

TEST_F(CommentsTest, EmptyAndBlankCommentsAreFoundAndDeleted)
{
    t.survey(QStringLiteral("DELETE FROM Satz03"));
    comment("100001", "1", QStringLiteral("Die Klasse 5a ist richtig."));
    auto none = HasEmptyComment(t.app);
    ASSERT_TRUE(none.ok());
    EXPECT_FALSE(none.value());

    // Null, an empty string and blanks alone all count as empty. Each pass deletes its row again,
    // which is why number 2 can be reused.
    for (const QVariant& empty : {QVariant(), QVariant(QStringLiteral("")), QVariant(QStringLiteral("   "))}) {
        comment("100001", "2", empty);
        auto found = HasEmptyComment(t.app);
        ASSERT_TRUE(found.ok());
        EXPECT_TRUE(found.value()) << empty.toString().toStdString();
        ASSERT_TRUE(DeleteEmptyComments(t.app).ok());
        // The one row left is the comment with text, so the deletion took nothing but the empty
        // one.
        EXPECT_EQ(t.surveyCount(QStringLiteral("Satz03"), QStringLiteral("100001")), 1);
    }
    // Another school's empty comment is not this school's business.
    comment("100002", "1", QVariant());
    ASSERT_TRUE(DeleteEmptyComments(t.app).ok());
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz03"), QStringLiteral("100002")), 1);
}

TEST_F(CommentsTest, AddedCommentCarriesItsTagsAndTextIsStored)
{
    t.survey(QStringLiteral("DELETE FROM Satz03"));
    ASSERT_TRUE(AddComment(t.app, 3, QStringLiteral("K81"), QStringLiteral("Klassendaten")).ok());
    // The number goes in as an integer when the comment is added and as text here; both have to
    // reach the same row.
    ASSERT_TRUE(StoreCommentText(t.app, QStringLiteral("3"), QStringLiteral("geprüft, stimmt")).ok());
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT B03BELEG & '|' & B03BELEGNAME & '|' & B03KOMMENTAR FROM Satz03 "
                                           "WHERE zSNR = '100001' AND B03LfdNr = '3'"))
                  .toString(),
              QStringLiteral("K81|Klassendaten|geprüft, stimmt"));
    // The change mark must be filled once the comment has been added and its text stored.
    EXPECT_FALSE(t.surveyValue(QStringLiteral("SELECT geändert FROM Satz03 WHERE B03LfdNr = '3'")).isNull());
}

TEST(CommentKeys, LineBreaksRefusedSemicolonTurnsIntoComma)
{
    struct Case {
        QChar typed;
        bool hasRow;
        CommentKey expected;
        QChar after;
    };
    // The last two cases fix the order of the checks: without a row a letter is refused for that
    // reason, but a line break is still reported as a line break.
    const Case cases[] = {
        {QChar(13), true, CommentKey::RefuseLineBreak, QChar(13)},
        {QChar(10), true, CommentKey::RefuseLineBreak, QChar(10)},
        {u';', true, CommentKey::Accept, u','},
        {u'a', true, CommentKey::Accept, u'a'},
        {u'a', false, CommentKey::RefuseNoRow, u'a'},
        {QChar(13), false, CommentKey::RefuseLineBreak, QChar(13)},
    };
    for (const Case& c : cases) {
        // The filter may change the character in place, as it does with the semicolon, so it gets
        // a copy and the case keeps the original for the failure text.
        QChar typed = c.typed;
        EXPECT_EQ(FilterCommentKey(typed, c.hasRow), c.expected) << int(c.typed.unicode());
        EXPECT_EQ(typed, c.after) << int(c.typed.unicode());
    }
    EXPECT_EQ(LineBreakRefusedText(QStringLiteral("\n")),
              QStringLiteral("Bitte keinen Zeilenumbruch eingeben,\nd.h. keine der Tasten <Return> oder\n<Strg>+<Return> drücken."));
}

}  // namespace

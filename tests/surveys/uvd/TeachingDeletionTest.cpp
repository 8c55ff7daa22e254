/*
 * Checks how teaching lines are deleted and copied, and what goes with them. Lines are rows of
 * Satz71 in the survey database, their findings are rows of PlausiTabelle in the admin database,
 * and the import log is in Satz20. A test adds lines with findings, passes marked lines to the
 * deletion and compares the ids and findings that remain. The confirmation texts and the row to
 * select afterwards are tested as plain functions, without any rows.
 */
#include "TeachingFixture.h"
#include "support/DatabaseFaults.h"
#include "surveys/uvd/TeachingDeletion.h"

#include <gtest/gtest.h>

using namespace surveys::uvd;
using testing_support::InstalledSchool;
using uvd_testing::AddLine;
using uvd_testing::SetSchoolKind;
using uvd_testing::kOther;
using uvd_testing::kSchool;

namespace {

// Builds a marked line from unit number, line id and kind. The kinds used are H for a main line, F
// for a pupils' follow line and T for a team-teaching follow line.
MarkedLine line(const char* unit, int id, const char* kind)
{
    return {QString::fromLatin1(unit), QString::number(id), QString::fromLatin1(kind)};
}

class TeachingDeletionTest : public ::testing::Test {
protected:
    TeachingDeletionTest() { SetSchoolKind(t.app, kSchool, QStringLiteral("G ")); }

    // A line with a finding of its own.
    void add(const char* school, const char* unit, int id, const char* kind)
    {
        AddLine(t, QString::fromLatin1(school), QString::fromLatin1(unit), QString::fromLatin1(kind),
                {{QStringLiteral("U71SatzID"), id}});
        t.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Beleg, Id, Symbol) VALUES (?, 7, ?, 'UX')"),
                {QString::fromLatin1(school), QString(QString::fromLatin1(unit) + QString::number(id))});
    }
    // Gives the ids of the school's remaining lines in ascending order, such as "4,6", so one
    // comparison shows both what was deleted and what was kept.
    QString lines(const QString& school = kSchool)
    {
        auto ids = t.app.db.SurveyDb->firstColumn(
            QStringLiteral("SELECT U71SatzID FROM Satz71 WHERE zSNR = ? ORDER BY U71SatzID"), {school});
        QStringList out;
        for (const QVariant& v : ids.value())
            out << v.toString();
        return out.join(u',');
    }
    qint64 findings(const QString& school = kSchool)
    {
        return t.adminCount(QStringLiteral("SELECT * FROM PlausiTabelle WHERE zSNR = ?"), {school});
    }

    InstalledSchool t;
};

TEST_F(TeachingDeletionTest, QuestionsOfEveryCase)
{
    const QString lb = QStringLiteral("\r\n");
    struct Case {
        TeachingVariant variant;
        QVector<MarkedLine> marked;
        QString text;
    };
    const QString follow = QStringLiteral("es werden ggf. vorhandene Schüler-Folgezeilen und/oder\r\n"
                                          "Teamteaching-Folgezeilen mit gelöscht.");
    // The wording depends on whether a main line is marked. With one, the number of main lines and
    // the warning about follow lines come first, and the closing count covers the marked lines:
    // two H, two F and one T ask for 5. The Waldorf variant speaks of units and gives no such
    // warning. A line without a kind gives an empty text.
    const Case cases[] = {
        {TeachingVariant::General, {line("0001", 2, "F"), line("0001", 3, "T")}, QStringLiteral("2 Sätze löschen ?")},
        {TeachingVariant::General,
         {line("0001", 1, "H"), line("0002", 4, "H"), line("0002", 5, "F"), line("0003", 6, "T"), line("0004", 7, "F")},
         u"Es wurde(n)  2 Hauptzeile(n) zum Löschen markiert,\r\n" + follow + u"\r\n\r\n5 Sätze löschen ?"},
        {TeachingVariant::Vocational, {line("0001", 1, "H")},
         u"Es wurde eine Hauptzeile zum Löschen markiert,\r\n" + follow + u"\r\n\r\nSatz löschen ?"},
        {TeachingVariant::General, {line("0001", 2, "F")}, QStringLiteral("Schüler-Folgezeile löschen ?")},
        {TeachingVariant::AdultEducation, {line("0001", 3, "T")}, QStringLiteral("Teamteaching-Folgezeile löschen ?")},
        {TeachingVariant::General, {line("0001", 3, "")}, QString()},
        {TeachingVariant::Waldorf, {line("0001", 1, "H"), line("0002", 2, "H"), line("0003", 3, "H")},
         QStringLiteral("Es wurde(n)  3 Unterrichtseinheit(en) zum Löschen markiert.\r\n\r\n3 Sätze löschen ?")},
        {TeachingVariant::Waldorf, {line("0001", 1, "H")},
         QStringLiteral("Es wurde eine Unterrichtseinheit zum Löschen markiert.\r\n\r\nSatz löschen ?")},
    };
    // Title, buttons and icon are the same in all cases, even where the text is empty.
    for (const Case& c : cases) {
        const auto q = DeleteLinesQuestion(c.variant, c.marked, lb);
        EXPECT_EQ(q.text, c.text);
        EXPECT_EQ(q.title, QStringLiteral("Löschen"));
        EXPECT_EQ(q.buttons, platform::ui::Buttons::YesNo);
        EXPECT_EQ(q.icon, platform::ui::Icon::Warning);
    }
    // The first three results agree with the first listed row less the number of rows, but at
    // least 1: 4 - 1 gives 3, 5 - 3 gives 2, and 1 - 2 is raised to 1. The order of the list
    // therefore counts. In the last call, where as many rows are listed as the second argument
    // says, 2 is expected and not 1.
    EXPECT_EQ(RowAfterDelete({1, 2}, 5, 4), 1);
    EXPECT_EQ(RowAfterDelete({4}, 5, 2), 3);
    EXPECT_EQ(RowAfterDelete({5, 4, 3}, 6, 2), 2);
    EXPECT_EQ(RowAfterDelete({2, 3, 4}, 6, 2), 1);  // the formula gives less than 1
    EXPECT_EQ(RowAfterDelete({2, 1}, 2, 2), 2);
}

TEST_F(TeachingDeletionTest, AMainLineTakesItsUnitAMarkedFollowLineOnlyItself)
{
    add("100001", "0003", 1, "H");
    add("100001", "0003", 2, "F");
    add("100001", "0003", 3, "T");
    add("100001", "0005", 4, "H");
    add("100001", "0005", 5, "F");
    add("100001", "0005", 6, "T");
    add("100009", "0003", 7, "H");
    // A finding on the whole form has an Id that starts with no unit number, so neither way of
    // deleting may catch it.
    t.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Beleg, Id, Symbol) VALUES (?, 7, 'UVD-Gesamtfehler', 'UX')"),
            {kSchool});
    ASSERT_TRUE(DeleteTeachingLines(t.app, {line("0003", 1, "H"), line("0005", 5, "F")}).ok());
    EXPECT_EQ(lines(), QStringLiteral("4,6"));
    // The findings of the two units' deleted lines; the whole-form finding stays.
    EXPECT_EQ(findings(), 3);
    EXPECT_EQ(t.adminCount(QStringLiteral("SELECT * FROM PlausiTabelle WHERE zSNR = ? AND Id = '00055'"), {kSchool}), 0);
    // Another school's unit of the same number is not touched.
    EXPECT_EQ(lines(kOther), QStringLiteral("7"));
    EXPECT_EQ(findings(kOther), 1);
}

// The deletion takes the teaching form's findings alone: another form's
// finding whose Id is a deleted line's, or begins with a deleted unit's
// number, stays.
TEST_F(TeachingDeletionTest, AnotherFormsFindingsOfTheSameIdStay)
{
    add("100001", "0003", 1, "H");
    add("100001", "0003", 2, "F");
    add("100001", "0005", 3, "H");
    add("100001", "0005", 4, "F");
    // One Id per way of matching: "00031" is that of a deleted main line, "0003 Klasse" merely
    // begins with the deleted unit's number, and "00054" is that of the deleted follow line.
    for (const char* id : {"00031", "0003 Klasse", "00054"})
        t.admin(QStringLiteral("INSERT INTO PlausiTabelle (zSNR, Beleg, Id, Symbol) VALUES (?, 11, ?, 'UX')"),
                {kSchool, QString::fromLatin1(id)});
    ASSERT_TRUE(DeleteTeachingLines(t.app, {line("0003", 1, "H"), line("0005", 4, "F")}).ok());
    EXPECT_EQ(lines(), QStringLiteral("3"));
    EXPECT_EQ(t.adminCount(QStringLiteral("SELECT * FROM PlausiTabelle WHERE zSNR = ? AND Beleg = 7"), {kSchool}), 1);
    EXPECT_EQ(t.adminCount(QStringLiteral("SELECT * FROM PlausiTabelle WHERE zSNR = ? AND Beleg = 11"), {kSchool}), 3);
}

TEST_F(TeachingDeletionTest, ElevenUnitsAtOnce)
{
    QVector<MarkedLine> marked;
    for (int i = 1; i <= 11; ++i) {
        // Kept in a named variable because constData() points into it; the pointer is used three
        // times below.
        const QByteArray unit = QString::number(i).rightJustified(4, u'0').toLatin1();
        add("100001", unit.constData(), i, "H");
        add("100001", unit.constData(), 100 + i, "F");
        marked << line(unit.constData(), i, "H");
    }
    // A twelfth unit that is not marked shows that a long list does not spill over to its
    // neighbours.
    add("100001", "0012", 12, "H");
    ASSERT_TRUE(DeleteTeachingLines(t.app, marked).ok());
    EXPECT_EQ(lines(), QStringLiteral("12"));
    EXPECT_EQ(findings(), 1);
}

TEST_F(TeachingDeletionTest, AFailedDeletionKeepsEveryLineAndFinding)
{
    add("100001", "0001", 1, "H");
    add("100001", "0001", 2, "F");
    add("100001", "0002", 3, "H");
    testing_support::FailWritesTo(t.app.paths.AdminDbPath, QStringLiteral("PlausiTabelle"), QStringLiteral("DELETE"),
                                  QStringLiteral("OLD.Id = '00012'"));
    const platform::Status done = DeleteTeachingLines(t.app, {line("0001", 1, "H")});
    ASSERT_FALSE(done.ok());
    // Lines and findings are in different databases, and a failure in one must leave both
    // complete: three lines and three findings, as before the call.
    EXPECT_EQ(lines(), QStringLiteral("1,2,3"));
    EXPECT_EQ(findings(), 3);
    const auto m = DeleteFailedMessage(t.app, done.error());
    // Just the beginning is compared, as the message is built from the error that came back.
    EXPECT_TRUE(m.text.startsWith(QStringLiteral("Fehler beim Löschen der Datenzeile\r\n")));
    EXPECT_EQ(m.title, QStringLiteral("Fehler!"));
}

TEST_F(TeachingDeletionTest, TheImportLogGoesWithTheSchoolsLastLine)
{
    add("100001", "0001", 1, "H");
    add("100001", "0002", 2, "H");
    // Two logs for the same school but different forms, to show that the deletion picks out the
    // one for UVD.
    t.survey(QStringLiteral("INSERT INTO Satz20 (zSNR, I20Beleg) VALUES (?, 'UVD')"), {kSchool});
    t.survey(QStringLiteral("INSERT INTO Satz20 (zSNR, I20Beleg) VALUES (?, 'LID')"), {kSchool});
    auto logs = [&] {
        return t.surveyValue(QStringLiteral("SELECT Count(*) FROM Satz20 WHERE zSNR = ?"), {kSchool}).toInt();
    };
    ASSERT_TRUE(DeleteTeachingLines(t.app, {line("0001", 1, "H")}).ok());
    // One line of the school is left, so both logs must still be there.
    EXPECT_EQ(logs(), 2);
    ASSERT_TRUE(DeleteTeachingLines(t.app, {line("0002", 2, "H")}).ok());
    // With the last line gone the UVD log goes too, and the LID log stays.
    EXPECT_EQ(logs(), 1);
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT I20Beleg FROM Satz20 WHERE zSNR = ?"), {kSchool}),
              QVariant(QStringLiteral("LID")));
}

TEST_F(TeachingDeletionTest, ACopiedMainLineOpensTheNextUnitAFollowLineStaysInItsUnit)
{
    // The error and hint marks are set so that the copy can be seen to reset them, while subject
    // and hours have to be carried over.
    AddLine(t, kSchool, QStringLiteral("0041"), QStringLiteral("H"),
            {{QStringLiteral("U71SatzID"), 1}, {QStringLiteral("U71FACH"), QStringLiteral("D")},
             {QStringLiteral("HFehler"), 2}, {QStringLiteral("Hinweis"), 1}, {QStringLiteral("U71WST"), 4}});
    AddLine(t, kSchool, QStringLiteral("0041"), QStringLiteral("F"),
            {{QStringLiteral("U71SatzID"), 2}, {QStringLiteral("U71S"), 7}});
    // Passed in as the highest unit number so far and updated by the call when a new unit is
    // opened.
    int last = 41;
    const auto mainCopy = CopyTeachingLine(t.app, 1, last);
    ASSERT_TRUE(mainCopy.ok());
    EXPECT_EQ(mainCopy.value(), QStringLiteral("0042"));
    // The copied main line took 0042, and the caller's counter follows, so that the next copy
    // would not reuse the number.
    EXPECT_EQ(last, 42);
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT U71FACH & '|' & U71WST & '|' & HFehler & '|' & Hinweis FROM Satz71 "
                                           "WHERE zSNR = ? AND U71UENR = '0042'"),
                            {kSchool})
                  .toString(),
              QStringLiteral("D|4|0|0"));
    // A follow line belongs to its unit, so its copy stays in 0041 and the counter remains at 42.
    const auto followCopy = CopyTeachingLine(t.app, 2, last);
    ASSERT_TRUE(followCopy.ok());
    EXPECT_EQ(followCopy.value(), QStringLiteral("0041"));
    EXPECT_EQ(last, 42);
    // The value 7 is found twice: in the original follow line and in its copy.
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT Count(*) FROM Satz71 WHERE zSNR = ? AND U71UENR = '0041' AND U71S = 7"),
                            {kSchool})
                  .toInt(),
              2);
    EXPECT_FALSE(CopyTeachingLine(t.app, 99, last).ok());
    EXPECT_EQ(NothingToCopyMessage().text, QStringLiteral("Keine Unterrichtsdaten vorhanden"));
    EXPECT_EQ(NothingToCopyMessage().title, QStringLiteral("Achtung"));
}

}  // namespace

/*
 * Checks which values the teaching grid offers in its cells and in its filter row. A context of
 * variant, line kind, grid state and teacher code goes in together with a column name, and the
 * result is no list, a fixed list of items or a statement with parameters. Statements are run
 * against the installed databases, so the tests compare real values and not SQL text. The school
 * is taken from the application, which is why it is set anew for each case before a list is asked
 * for.
 */
#include "TeachingFixture.h"
#include "surveys/uvd/TeachingLists.h"

#include <gtest/gtest.h>

using namespace surveys::uvd;
using testing_support::InstalledSchool;
using uvd_testing::SetSchoolKind;

namespace {

// GoogleTest builds a new fixture object for each test, so `t` is constructed anew each time.
class TeachingListsTest : public ::testing::Test {
protected:
    // `t` is already constructed when this body runs, so its survey database can take the sample
    // rows of Satz61, the table behind the teacher codes expected below.
    TeachingListsTest() { testing_support::InsertSampleSurveyRows(*t.app.db.SurveyDb, {QStringLiteral("Satz61")}); }

    // The values the list offers (its first column), or "-" for no list.
    QString offered(const TeachingList& list)
    {
        // "-" keeps a missing list apart from one that exists but has nothing to offer, which
        // comes back as an empty text. The U71BG cases below expect the latter.
        if (list.isEmpty())
            return QStringLiteral("-");
        if (list.statement.isEmpty())
            return list.items.join(u',');
        // The list itself says which database its statement belongs to. If the query fails, the
        // expectation records it and the empty text returned lets the remaining cases run.
        auto values = surveys::common::DatabaseOf(t.app, list.source)->firstColumn(list.statement, list.params);
        EXPECT_TRUE(values.ok()) << list.statement.toStdString();
        QStringList texts;
        if (values.ok())
            for (const QVariant& v : values.value())
                texts << v.toString();
        return texts.join(u',');
    }

    InstalledSchool t;
};

TEST_F(TeachingListsTest, CellListsByVariantKindAndGrid)
{
    // `form` keeps its padding blank, as in "G ", because school forms are compared as whole
    // texts. `rows` says whether the grid already holds lines, and `teacherWindow` whether a
    // teacher code is passed on.
    struct Case {
        const char* school;
        const char* form;
        TeachingVariant variant;
        const char* column;
        const char* kind;
        bool rows;
        bool teacherWindow;
        const char* expected;
    };
    // `expected` is written in sorted order, since the result is sorted before it is compared. A
    // leading comma, as in ",E,F", stands for an empty value among the choices.
    const Case cases[] = {
        // The first row of a teaching distribution is a main line.
        {"100001", "G ", TeachingVariant::General, "U71ZM", "", false, false, "H"},
        {"100001", "G ", TeachingVariant::General, "U71ZM", "H", true, false, "F,H,T"},
        {"100001", "G ", TeachingVariant::General, "U71ZM", "H", true, true, "H"},
        // Grades of flag 1 for a main line, flag 2 for a pupil line, none for a team line.
        {"100002", "GY", TeachingVariant::General, "U71JG", "H", true, false, "05,EF,Q2"},
        {"100002", "GY", TeachingVariant::General, "U71JG", "F", true, false, "EF"},
        {"100002", "GY", TeachingVariant::General, "U71JG", "T", true, false, "-"},
        {"190860", "G ", TeachingVariant::General, "U71JG", "H", true, false, "05"},
        // Courses: flag 6 with rows, flag 1 in an empty grid (school form G).
        {"100001", "G ", TeachingVariant::General, "U71BG", "H", true, false, ""},
        {"100001", "G ", TeachingVariant::General, "U71BG", "H", false, false, ""},
        {"100001", "G ", TeachingVariant::General, "U71AG", "H", true, false, "KL"},
        {"100001", "G ", TeachingVariant::General, "U71AG", "F", true, false, "-"},
        {"100002", "GY", TeachingVariant::General, "U71FACH", "F", true, false, "BI"},
        {"100001", "G ", TeachingVariant::General, "U71FACH", "F", true, false, "-"},
        // Teachers: the teacher window's teacher for a main line, all for a team line.
        {"100001", "G ", TeachingVariant::General, "U71LEHK", "H", true, false, "BER,KLE,SON"},
        {"100001", "G ", TeachingVariant::General, "U71LEHK", "H", true, true, "KLE"},
        {"100001", "G ", TeachingVariant::General, "U71LEHK", "T", true, true, "BER,KLE,SON"},
        {"100001", "G ", TeachingVariant::General, "U71LEHK", "", false, true, "KLE"},
        {"100001", "G ", TeachingVariant::General, "U71LEHK", "F", true, false, "-"},
        {"100002", "GY", TeachingVariant::General, "U71BU", "H", true, false, ",E,F"},
        {"100002", "GY", TeachingVariant::General, "U71BU", "F", true, false, "-"},
        // A school without classes gets no class codes.
        {"100005", "BK", TeachingVariant::Vocational, "U71XYKL", "H", true, false, "-"},
        {"100005", "BK", TeachingVariant::Vocational, "U71FACH", "F", true, false, "-"},
        {"100005", "BK", TeachingVariant::Vocational, "U71FACH", "H", true, false, "D,WI"},
        {"100006", "WB", TeachingVariant::AdultEducation, "U71JG", "F", true, false, "02"},
        {"163910", "WB", TeachingVariant::AdultEducation, "U71P", "H", true, false, "KS"},
        // Other colleges: the marks of their attached school forms.
        {"100006", "WB", TeachingVariant::AdultEducation, "U71P", "H", true, false, "G,R"},
        {"100006", "WB", TeachingVariant::AdultEducation, "U71AG", "H", true, false, "71,72,KL"},
        {"100007", "FW", TeachingVariant::Waldorf, "U71JG", "", true, false, "01,05,13"},
        {"164264", "FW", TeachingVariant::Waldorf, "U71JG", "", true, false, "11"},
        {"100007", "FW", TeachingVariant::Waldorf, "U71TK", "", true, false, "A"},
        {"100007", "FW", TeachingVariant::Waldorf, "U71AG", "", true, false, "FK,KL"},
        {"100007", "FW", TeachingVariant::Waldorf, "U71FACH", "", true, false, "D,E,EU,G,M"},
        {"100007", "FW", TeachingVariant::Waldorf, "U71LEHK", "", true, false, "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.school) + " " + c.column + " kind " + c.kind);
        // School number and form both matter: 100001 and 190860 share the form "G ", yet each case
        // expects the values of its own school.
        SetSchoolKind(t.app, QString::fromLatin1(c.school), QString::fromLatin1(c.form));
        TeachingListContext context;
        context.variant = c.variant;
        context.kind = QString::fromLatin1(c.kind);
        context.gridHasRows = c.rows;
        // Without a teacher window the code stays unset, and a main line is offered all three
        // teachers; with it only KLE is left.
        if (c.teacherWindow)
            context.teacherCode = QStringLiteral("KLE");
        // Sorting makes the check independent of the order in which the statement delivers its
        // rows. A "-" or an empty text passes through split and join unchanged.
        QStringList got = offered(TeachingCellList(t.app, context, QString::fromLatin1(c.column))).split(u',');
        got.sort();
        EXPECT_EQ(got.join(u','), QString::fromLatin1(c.expected));
    }
}

TEST_F(TeachingListsTest, FilterListsAndTheVocationalClassUnion)
{
    SetSchoolKind(t.app, QStringLiteral("100005"), QStringLiteral("BK"));
    // Gives the school its first class. The test above expects no list at all for this school
    // without one, so even the ANDERE codes appear only now.
    t.survey(QStringLiteral("INSERT INTO Satz81 (zSNR, K81XYKL, K81TK) VALUES ('100005', 'BKA', 'B')"));
    TeachingListContext context;
    context.variant = TeachingVariant::Vocational;
    context.gridHasRows = true;
    context.kind = QStringLiteral("H");
    const TeachingList classes = TeachingCellList(t.app, context, QStringLiteral("U71XYKL"));
    ASSERT_FALSE(classes.isEmpty());
    // The statement is opened on the admin database although the class was just written to the
    // survey database, so it has to reach the rows of both.
    auto rows = t.app.db.AdminDb->openRecordset(classes.statement, classes.params);
    ASSERT_TRUE(rows.ok()) << rows.error().description.toStdString();
    // Both columns are needed to tell the rows apart, as the first one repeats each class code. A
    // null part class reads as empty text, so it shows as "BKA/". The order of the rows is
    // compared too.
    QStringList pairs;
    for (; !rows.value()->eof(); (void)rows.value()->moveNext())
        pairs << rows.value()->value(0).toString() + u'/' + rows.value()->value(1).toString();
    // Each class with and without its part class, and the further codes.
    EXPECT_EQ(pairs, (QStringList{QStringLiteral("ANDERE/"), QStringLiteral("ANDERE/A"), QStringLiteral("BKA/"),
                                  QStringLiteral("BKA/B")}));
    EXPECT_EQ(classes.columnWidthsTwips, (QVector<int>{800, 400}));
    // The filter offers as many entries as the cell list has rows: 4.
    EXPECT_EQ(offered(TeachingFilterList(t.app, context, QStringLiteral("U71XYKL"))).split(u',').size(), 4);

    struct Case {
        TeachingVariant variant;
        const char* school;
        const char* form;
        const char* column;
        bool teacherWindow;
        const char* expected;
    };
    // These results are not sorted, so `expected` also fixes the order, for example "Ohne Fehler"
    // before "Fehler".
    const Case cases[] = {
        {TeachingVariant::General, "100001", "G ", "U71FREMD", false, "ja,nein"},
        {TeachingVariant::General, "100001", "G ", "Fehler", false, "Ohne Fehler,Fehler"},
        {TeachingVariant::Waldorf, "100007", "FW", "Fehler", false, "Ohne Fehler,Fehler"},
        {TeachingVariant::General, "100001", "G ", "U71ZM", true, "H"},
        {TeachingVariant::General, "100002", "GY", "U71JG", false, "05,EF,Q2"},
        {TeachingVariant::General, "100001", "G ", "U71AG", false, "KL"},
        {TeachingVariant::Vocational, "100005", "BK", "U71AG", false, "KL"},
        {TeachingVariant::Vocational, "100005", "BK", "U71FACH", false, "D,WI"},
        {TeachingVariant::General, "100001", "G ", "U71LEHK", true, "KLE"},
        {TeachingVariant::AdultEducation, "100006", "WB", "U71FREMD", false, "-"},
        {TeachingVariant::Waldorf, "100007", "FW", "U71ZM", false, "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.school) + " " + c.column);
        SetSchoolKind(t.app, QString::fromLatin1(c.school), QString::fromLatin1(c.form));
        // A fresh context for each case keeps a teacher code from reaching the next one. Line kind
        // and grid state stay at their defaults, since a filter belongs to no single line.
        TeachingListContext f;
        f.variant = c.variant;
        if (c.teacherWindow)
            f.teacherCode = QStringLiteral("KLE");
        EXPECT_EQ(offered(TeachingFilterList(t.app, f, QString::fromLatin1(c.column))), QString::fromLatin1(c.expected));
    }
}

}  // namespace

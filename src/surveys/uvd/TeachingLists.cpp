/*
 * Builds the drop-down lists of the teaching window: for a cell (TeachingCellList) and for the
 * filter row (TeachingFilterList). The result is a description, not data: a source, an SQL
 * statement with its bound values and the column widths, or a few fixed items. Cell lists go by
 * variant first, then by column, and mostly depend on the kind of the current line and on whether
 * the grid has rows. Filter lists have to serve a whole column and so largely ignore the line's
 * kind. An empty TeachingList means that the column offers no list.
 */
#include "surveys/uvd/TeachingLists.h"

#include "core/App.h"
#include "core/SpecialSchools.h"
#include "platform/db/Database.h"
#include "plausi/SchoolFormContext.h"
#include "surveys/uvd/TeachingTexts.h"
#include "surveys/uvd/TeachingValidation.h"

namespace surveys::uvd {

namespace {

// The params must follow the order of the placeholders in the statement, as they are bound by
// position.
TeachingList list(ListSource source, QString statement, QVariantList params, int width, QVector<int> widths)
{
    TeachingList l;
    l.source = source;
    l.statement = std::move(statement);
    l.params = std::move(params);
    l.listWidthTwips = width;
    l.columnWidthsTwips = std::move(widths);
    return l;
}

// Art2 is read along but gets column width 0. With onlyMainLines the list offers the kind H alone.
TeachingList kindList(bool onlyMainLines)
{
    return list(ListSource::Admin,
                onlyMainLines ? QStringLiteral("Select Art, Art2, Beschreibung From UVDZeilenart where Art = 'H'")
                              : QStringLiteral("Select Art, Art2, Beschreibung From UVDZeilenart"),
                {}, 3000, {300, 0, 1500});
}

// T1: every teacher of the school; T2: the teacher window's teacher (equal
// length); T3: the same without the length.
TeachingList allTeachers(const QString& school)
{
    return list(ListSource::Survey,
                QStringLiteral("SELECT L61LEHK, L61LNAM, L61VNAM FROM Satz61 WHERE zSNR = ? ORDER BY L61LEHK"), {school},
                5000, {600, 2700});
}

// The length test needs the code a second time among the values, since each question mark takes
// its own: school, code, code.
TeachingList oneTeacher(const QString& school, const QString& code, bool equalLength)
{
    return list(ListSource::Survey,
                equalLength ? QStringLiteral("Select L61LEHK, L61LNAM, L61VNAM From Satz61 Where zSNR = ? AND L61LEHK = ? "
                                             "AND Len(L61LEHK) = Len(?) order by L61LEHK")
                            : QStringLiteral("Select L61LEHK, L61LNAM, L61VNAM From Satz61 Where zSNR = ? AND L61LEHK = ? "
                                             "order by L61LEHK"),
                equalLength ? QVariantList{school, code, code} : QVariantList{school, code}, 5000, {600, 2700});
}

// The school form is the only condition; neither the line's kind nor a flag narrows this list.
TeachingList bilingualList(const QString& S)
{
    return list(ListSource::KeyTables, QStringLiteral("Select Fach, Beschreibung From Bilingual Where SF = ? order by Fach"),
                {S}, 3500, {450, 3000});
}

// Common layout of the lists with three columns: 450 + 700 + 9200 = 10350 fills the list width
// exactly, so a changed column needs a changed total. The statement must select code, second code
// and text in this order.
TeachingList groupList(QString statement, QVariantList params)
{
    return list(ListSource::KeyTables, std::move(statement), std::move(params), 10350, {450, 700, 9200});
}

// Layout for code and text, with 350 + 8000 = 8350 as the list width.
TeachingList subjectList(QString statement, QVariantList params)
{
    return list(ListSource::KeyTables, std::move(statement), std::move(params), 8350, {350, 8000});
}

// The course-of-education condition: the school form and the flags of a
// grid with rows (withRows) or of an empty grid.
std::pair<QString, QVariantList> courseCondition(const core::App& app, const QString& S, bool withRows)
{
    const QString& school = app.school.CurrentSchoolNumber;
    // Tested before the schools with their own flags, so form G keeps its rule whatever the school
    // number. The form is trimmed because one-letter forms may carry a trailing blank.
    if (S.trimmed() == u"G")
        return {withRows ? QStringLiteral(" And Flag = '6' And IsNull(BKAnlage) And IsNull(BKTyp)")
                         : QStringLiteral(" And Flag = '1' And IsNull(BKAnlage) And IsNull(BKTyp)"),
                {}};
    // Schools with their own structures get the same flag for an empty grid as for one with rows;
    // withRows matters only for form G and for the general rule at the end.
    if (core::IsSchoolWithStructuresOfFlag7(school))
        return {QStringLiteral(" And (Flag = '7')"), {}};
    if (core::IsSchoolWithStructuresOfFlag8(school))
        return {QStringLiteral(" And (Flag = '8')"), {}};
    if (core::IsWaldorfSchoolWithOwnRules(school))
        return {QStringLiteral(" And (Flag = '9')"), {}};
    return {withRows ? QStringLiteral(" And Flag = '6'") : QStringLiteral(" And (Flag = '1' Or Flag = '4')"), {}};
}

TeachingList courseList(const core::App& app, const QString& S, bool withRows)
{
    // The condition's values go after the school form, because the condition stands after SF = ?
    // in the statement.
    const auto [condition, params] = courseCondition(app, S, withRows);
    QVariantList all{S};
    all << params;
    // Jet's & joins the two fields even when one of them is Null, where + would give Null for the
    // whole code.
    return list(ListSource::KeyTables,
                u"Select (BKAnlage & BKTyp) As Bildungsgang, Beschreibung From Gliederung Where SF = ?" + condition
                    + u" order by (BKAnlage & BKTyp)",
                all, 5500, {450, 5000});
}

// BK: the class codes of the school, each also without its part class, and
// the further codes of ANDERE.
TeachingList classCodeList(const QString& school)
{
    // UNION drops duplicate rows, and the second part adds each class with an empty part class:
    // parts A and B of one class give three entries, the empty one first. The school is bound
    // twice, once for each Satz81 part; ANDERE is not limited to a school.
    return list(ListSource::Admin,
                QStringLiteral("Select K81XYKL, K81TK From Satz81 Where Satz81.zSNR = ?"
                               " UNION Select K81XYKL, '' as K81TK From Satz81 Where Satz81.zSNR = ?"
                               " UNION Select K81XYKL, K81TK From ANDERE Order By K81XYKL, K81TK"),
                {school, school}, 1500, {800, 400});
}

TeachingList findingsList()
{
    // Fixed items without a statement, so no database is asked.
    TeachingList l;
    l.items = {QStringLiteral("Ohne Fehler"), QStringLiteral("Fehler")};
    l.listWidthTwips = 1200;
    return l;
}

TeachingList waldorfGrades(const core::App& app, const QString& S)
{
    // A school with its own rules sees only the rows stored under its number; the others see only
    // the rows without a number. The two sets are never mixed.
    const QString& school = app.school.CurrentSchoolNumber;
    if (core::IsWaldorfSchoolWithOwnRules(school))
        return list(ListSource::KeyTables,
                    QStringLiteral("Select Distinct Jahrgang, Beschreibung From ZulJahrgänge_UVD Where Schulform = ? And "
                                   "SNR = ? Order By Jahrgang"),
                    {S, school}, 5500, {350, 5150});
    return list(ListSource::KeyTables,
                QStringLiteral("Select Distinct Jahrgang, Beschreibung From ZulJahrgänge_UVD Where Schulform = ? And "
                               "IsNull(SNR) Order By Jahrgang"),
                {S}, 5500, {350, 5150});
}

TeachingList waldorfAreas(const core::App& app)
{
    const QString& kindCode = app.school.SchoolKindCode;
    // Stays empty for any other kind code, and the list then shows every area. The code AS needs
    // both areas named, since none of the rows is compared with AS itself.
    QString condition;
    if (kindCode == u"A")
        condition = QStringLiteral(" Where Bildungsbereich = 'A'");
    else if (kindCode == u"S")
        condition = QStringLiteral(" Where Bildungsbereich = 'S'");
    else if (kindCode == u"AS")
        condition = QStringLiteral(" Where Bildungsbereich = 'A' Or Bildungsbereich = 'S'");
    return groupList(u"Select Bildungsbereich, Beschreibung From Bildungsbereich" + condition + u" order by Bildungsbereich",
                     {});
}

TeachingList adultEducationKeys(core::App& app)
{
    const QString& school = app.school.CurrentSchoolNumber;
    // Schools with their own rules get the keys stored under their number, with no filter by
    // school form.
    if (core::IsCollegeWithOwnRules(school))
        return groupList(QStringLiteral("Select Kennzeichen, SGL, Bemerkung From SF_Kennzeichen Where SNR = ? order by "
                                        "Kennzeichen"),
                         {school});
    // The filter comes as SQL text with its values, and the two must be used together. When it is
    // empty, the And has to go as well, or the statement would end in a dangling condition.
    const core::BoundCriteria forms = plausi::BuildSchoolFormFilter(app, QStringLiteral("Kennzeichen"), QString());
    return groupList(u"Select Kennzeichen, SGL, Bemerkung From SF_Kennzeichen Where IsNull(SNR)"
                         + (forms.criteria.isEmpty() ? QString() : u" And " + forms.criteria) + u" order by Kennzeichen",
                     forms.values);
}

bool kindIs(const QString& kind, std::initializer_list<const char16_t*> kinds)
{
    return oneOf(kind, kinds);
}

// Cell lists of the general variant; other variants hand some columns on to it. The line's kind
// restricts a column only while the grid has rows, as an empty grid has no current line to go by.
TeachingList generalCellList(core::App& app, const TeachingListContext& c, const QString& column)
{
    const QString& S = app.school.SchoolForm;
    const QString& school = app.school.CurrentSchoolNumber;
    const bool rows = c.gridHasRows;
    // Main lines read the key rows with Flag 1, follow lines of kind F those with Flag 2.
    const QString flag = c.kind == u"H" ? QStringLiteral("1") : c.kind == u"F" ? QStringLiteral("2") : QString();
    // In an empty grid there is no main line to follow yet, so only H is offered; the same holds
    // in a teacher's window.
    if (column == u"U71ZM")
        return kindList(!rows || c.teacherCode.has_value());
    if (column == u"U71JG") {
        if (rows && !kindIs(c.kind, {u"H", u"F"}))
            return {};
        const QVector<int> widths = rows ? QVector<int>{350, 6150} : QVector<int>{350, 5150};
        const int width = rows ? 9800 : 5500;
        const QString head = QStringLiteral("Select Distinct Jahrgang, Beschreibung From ZulJahrgänge_UVD where Schulform = ?");
        // Comes before the test for form S: a school with these rules reads the rows under its own
        // number whatever its form, and FSP is not looked at.
        if (core::IsSchoolWithLbTeachingRules(school))
            return list(ListSource::KeyTables, head + u" And SNR = ? And Flag = ? Order by Jahrgang", {S, school, flag},
                        width, widths);
        // One-letter forms are compared with their trailing blank here; a plain S would not match.
        if (S == u"S ")
            return list(ListSource::KeyTables, head + u" And IsNull(FSP) And Flag = ? Order by Jahrgang", {S, flag},
                        width, widths);
        return list(ListSource::KeyTables, head + u" And IsNull(SNR) And Flag = ? Order by Jahrgang", {S, flag}, width,
                    widths);
    }
    if (column == u"U71BG") {
        if (rows && !kindIs(c.kind, {u"H", u"F"}))
            return {};
        return courseList(app, S, rows);
    }
    if (column == u"U71AG") {
        // Main lines have a list at every school, lines of kind F only in the five forms named.
        // Kind F at GE passes, kind F at GY gives no list, and kind T gives none anywhere.
        if (rows && c.kind != u"H" && (!oneOf(S, {u"H ", u"R ", u"SK", u"GM", u"GE"}) || c.kind != u"F"))
            return {};
        // An empty grid is treated like a main line, even if the context still names kind F.
        const QString fp = c.kind == u"F" && rows ? QStringLiteral(" And Flag = '2'") : QStringLiteral(" And Flag = '1'");
        if (S == u"S ")
            return groupList(u"Select Kursart, Kurzart2 As Kursart2, Bezeichnung From ZulKuArt where SF = ?" + fp
                                 + u" And IsNull(FSP) order by Kursart",
                             {S});
        return groupList(u"Select distinct Kursart, Kurzart2 As Kursart2, Bezeichnung From ZulKuArt Where SF = ?" + fp
                             + u" order by Kursart",
                         {S});
    }
    if (column == u"U71FACH") {
        // The forms in which follow lines of kind F may have a subject of their own. The set
        // differs from the one for U71AG, so the two cannot share a constant.
        const bool z = oneOf(S, {u"GE", u"GY", u"SG", u"GM", u"SK", u"PS", u"R ", u"SR"});
        if (rows && c.kind != u"H" && (c.kind != u"F" || !z))
            return {};
        const QString fp = c.kind == u"F" && z ? QStringLiteral(" And Flag = '2'") : QStringLiteral(" And Flag = '1'");
        // Form S is not among the forms of z, so the flag can only be 1 here. It applies only
        // while the grid has rows; an empty grid lists the subjects of every flag.
        if (S == u"S ")
            return subjectList(u"Select Fach, Bezeichnung From ZulFächer Where Schulform = ? And IsNull(FSP)"
                                   + (rows ? fp : QString()) + u" order by Sortierung, Fach",
                               {S});
        return subjectList(u"Select Fach, Bezeichnung From ZulFächer Where Schulform = ?" + fp
                               + u" order by Sortierung, Sortierung2",
                           {S});
    }
    if (column == u"U71LEHK") {
        if (rows && !kindIs(c.kind, {u"H", u"T"}))
            return {};
        // In a teacher's window a main line may only name that teacher. A line of kind T names
        // another teacher of the team, so it gets the whole staff.
        const bool own = c.teacherCode.has_value() && (!rows || c.kind != u"T");
        return own ? oneTeacher(school, *c.teacherCode, true) : allTeachers(school);
    }
    if (column == u"U71BU") {
        // Only main lines carry this entry, so follow lines get no list.
        if (rows && c.kind != u"H")
            return {};
        return bilingualList(S);
    }
    return {};
}

// Cell lists of the vocational variant, where grades give way to class codes. Kind and bilingual
// columns follow the general rules.
TeachingList vocationalCellList(core::App& app, const TeachingListContext& c, const QString& column)
{
    const QString& S = app.school.SchoolForm;
    const QString& school = app.school.CurrentSchoolNumber;
    const bool rows = c.gridHasRows;
    if (column == u"U71ZM" || column == u"U71BU")
        return generalCellList(app, c, column);
    if (column == u"U71XYKL") {
        if (!app.db.SurveyDb)
            return {};
        // Without a single class of the school no list is offered, not even the further codes of
        // ANDERE. A failed count is treated the same way. The count runs on the survey database,
        // while the list itself names the admin source.
        const auto classes = app.db.SurveyDb->countRows(QStringLiteral("SELECT * FROM SATZ81 WHERE zSNR = ?"), {school});
        if (!classes.ok() || classes.value() < 1)
            return {};
        return classCodeList(school);
    }
    if (column == u"U71AG") {
        if (rows && c.kind != u"H")
            return {};
        // The area condition depends on the class and part class of the line. Only the school form
        // is bound here, so the condition must come as finished text without placeholders.
        return groupList(u"SELECT distinct Kursart, Kurzart2 AS Kursart2, Bezeichnung FROM ZulKuArt WHERE SF = ? AND Flag = '1'"
                             + VocationalAreaCondition(app, c.classCode, c.partClass) + u" ORDER BY Kursart",
                         {S});
    }
    if (column == u"U71FACH") {
        if (rows && c.kind != u"H")
            return {};
        return subjectList(QStringLiteral("Select Fach, Bezeichnung From ZulFächer Where Schulform = ? order by Sortierung, "
                                          "Sortierung2"),
                           {S});
    }
    if (column == u"U71LEHK") {
        if (rows && !kindIs(c.kind, {u"H", u"T"}))
            return {};
        // Unlike the general variant, a line of kind T in a teacher's window also gets only that
        // teacher.
        return c.teacherCode ? oneTeacher(school, *c.teacherCode, true) : allTeachers(school);
    }
    return {};
}

// Cell lists of adult education. Grades, keys and course kinds are open to main lines and to
// follow lines of kind F, subjects to main lines only.
TeachingList adultEducationCellList(core::App& app, const TeachingListContext& c, const QString& column)
{
    const QString& S = app.school.SchoolForm;
    const bool rows = c.gridHasRows;
    const QString flag = c.kind == u"H" ? QStringLiteral("1") : c.kind == u"F" ? QStringLiteral("2") : QString();
    if (column == u"U71ZM" || column == u"U71LEHK")
        return generalCellList(app, c, column);
    if (column == u"U71JG") {
        if (rows && !kindIs(c.kind, {u"H", u"F"}))
            return {};
        // The flag follows the line's kind, 1 for H and 2 for F. There are no rules for single
        // schools here, so SNR is not tested.
        return list(ListSource::KeyTables,
                    QStringLiteral("Select Jahrgang, Beschreibung From ZulJahrgänge_UVD where Schulform = ? And Flag = ? "
                                   "Order by Jahrgang"),
                    {S, flag}, 5500, {350, 5150});
    }
    if (column == u"U71P") {
        if (rows && !kindIs(c.kind, {u"H", u"F"}))
            return {};
        return adultEducationKeys(app);
    }
    if (column == u"U71AG") {
        if (rows && !kindIs(c.kind, {u"H", u"F"}))
            return {};
        // Flag 2 needs both a line of kind F and a grid with rows; every other case that gets this
        // far reads the main line's entries.
        return groupList(u"Select Kursart, Kurzart2 As Kursart2, Bezeichnung From ZulKuArt where SF = ?"
                             + (c.kind == u"F" && rows ? QStringLiteral(" And Flag = '2' order by Kursart")
                                                       : QStringLiteral(" And Flag = '1' order by Kursart")),
                         {S});
    }
    if (column == u"U71FACH") {
        if (rows && c.kind != u"H")
            return {};
        return subjectList(QStringLiteral("Select Fach, Bezeichnung From ZulFächer Where Schulform = ? And Flag = '1' "
                                          "order by Sortierung, Sortierung2"),
                           {S});
    }
    return {};
}

// Takes no context, because neither the line's kind nor the state of the grid changes a Waldorf
// list. Kinds and teachers have no list here.
TeachingList waldorfCellList(core::App& app, const QString& column)
{
    const QString& S = app.school.SchoolForm;
    if (column == u"U71JG")
        return waldorfGrades(app, S);
    if (column == u"U71TK")
        return waldorfAreas(app);
    if (column == u"U71AG")
        return groupList(QStringLiteral("Select Kursart, Kurzart2 As Kursart2, Bezeichnung From ZulKuArt where SF = ? And "
                                        "Flag = '1' order by Kursart"),
                         {S});
    // Rows whose Flag is Null drop out too: the comparison with Null is neither true nor false,
    // and Not leaves it so.
    if (column == u"U71FACH")
        return subjectList(QStringLiteral("Select Fach, Bezeichnung From ZulFächer Where Schulform = ? And Not Flag = '3' "
                                          "order by Sortierung, Sortierung2"),
                           {S});
    return {};
}

}  // namespace

TeachingList TeachingCellList(core::App& app, const TeachingListContext& context, const QString& column)
{
    // The variant decides first, since the same column follows different rules in each. A column
    // unknown to the variant falls through to an empty list.
    switch (context.variant) {
    case TeachingVariant::General: return generalCellList(app, context, column);
    case TeachingVariant::Vocational: return vocationalCellList(app, context, column);
    case TeachingVariant::AdultEducation: return adultEducationCellList(app, context, column);
    case TeachingVariant::Waldorf: return waldorfCellList(app, column);
    }
    return {};
}

// A filter has to find lines of every kind, so flags are mostly left out or loosened compared with
// the cell lists. The current line's kind counts only for the teachers, and gridHasRows is not
// read at all.
TeachingList TeachingFilterList(core::App& app, const TeachingListContext& c, const QString& column)
{
    const QString& S = app.school.SchoolForm;
    const QString& school = app.school.CurrentSchoolNumber;
    const TeachingVariant v = c.variant;
    const bool general = v == TeachingVariant::General;
    const bool bk = v == TeachingVariant::Vocational;
    const bool wb = v == TeachingVariant::AdultEducation;
    const bool fw = v == TeachingVariant::Waldorf;
    if (column == QStringView(u"Fehler"))
        return findingsList();
    if (column == u"U71ZM")
        return fw ? TeachingList{} : kindList(c.teacherCode.has_value());
    if (column == u"U71FREMD" && general) {
        TeachingList l;
        l.items = {QStringLiteral("ja"), QStringLiteral("nein")};
        l.listWidthTwips = 1200;
        return l;
    }
    if (column == u"U71JG") {
        if (general) {
            // No Flag condition, unlike the cell list: grades of main and follow lines both belong
            // in the filter, and Distinct folds a grade present under both flags into one entry.
            // The order of the school tests is the same as for the cell.
            const QString head =
                QStringLiteral("Select Distinct Jahrgang, Beschreibung From ZulJahrgänge_UVD where Schulform = ?");
            if (core::IsSchoolWithLbTeachingRules(school))
                return list(ListSource::KeyTables, head + u" And SNR = ? Order by Jahrgang", {S, school}, 9500, {350, 5150});
            if (S == u"S ")
                return list(ListSource::KeyTables, head + u" And IsNull(FSP) Order by Jahrgang", {S}, 9500, {350, 5150});
            return list(ListSource::KeyTables, head + u" And IsNull(SNR) Order by Jahrgang", {S}, 9500, {350, 5150});
        }
        if (wb)
            return list(ListSource::KeyTables,
                        QStringLiteral("Select Distinct Jahrgang, Beschreibung From ZulJahrgänge_UVD where Schulform = ? "
                                       "Order by Jahrgang"),
                        {S}, 5500, {350, 5150});
        if (fw)
            return waldorfGrades(app, S);
        return {};
    }
    if (column == u"U71P")
        return wb ? adultEducationKeys(app) : TeachingList{};
    if (column == u"U71TK")
        return fw ? waldorfAreas(app) : TeachingList{};
    if (column == u"U71XYKL")
        return bk ? classCodeList(school) : TeachingList{};
    // Asks for the variant with rows even when the grid is empty, so the filter offers the codes
    // that a filled grid would.
    if (column == u"U71BG")
        return general ? courseList(app, S, true) : TeachingList{};
    if (column == u"U71AG") {
        // Everything but Flag 3, so the course kinds of main lines (1) and follow lines (2) appear
        // together.
        if (general && S == u"S ")
            return groupList(QStringLiteral("Select Kursart, Kurzart2 As Kursart2, Bezeichnung From ZulKuArt where SF = ? "
                                            "And Not Flag = '3' And IsNull(FSP) order by Kursart"),
                             {S});
        if (general || wb)
            return groupList(QStringLiteral("Select Kursart, Kurzart2 As Kursart2, Bezeichnung From ZulKuArt where SF = ? "
                                            "And Not Flag = '3' order by Kursart"),
                             {S});
        // Reached by the vocational and Waldorf variants. The vocational filter leaves out the
        // area condition, because it is not tied to the class of one line.
        return groupList(QStringLiteral("Select Kursart, Kurzart2 As Kursart2, Bezeichnung From ZulKuArt where SF = ? And "
                                        "Flag = '1' order by Kursart"),
                         {S});
    }
    if (column == u"U71FACH") {
        if (general && S == u"S ")
            return subjectList(QStringLiteral("Select Fach, Bezeichnung From ZulFächer Where Schulform = ? And IsNull(FSP) "
                                              "order by Sortierung, Fach"),
                               {S});
        // Distinct folds subjects listed under several flags. The two sort fields must be selected
        // as well, since Jet sorts a Distinct query only by selected fields; they come after the
        // two columns that have widths.
        if (general)
            return subjectList(QStringLiteral("Select Distinct Fach, Bezeichnung, Sortierung, Sortierung2 From ZulFächer "
                                              "Where Schulform = ? order by Sortierung, Sortierung2"),
                               {S});
        if (wb)
            return subjectList(QStringLiteral("Select Fach, Bezeichnung From ZulFächer Where Schulform = ? And Flag = '1' "
                                              "order by Sortierung, Sortierung2"),
                               {S});
        // Vocational and Waldorf: no flag condition, and sorted by the subject code itself.
        return subjectList(QStringLiteral("Select Fach, Bezeichnung From ZulFächer Where Schulform = ? order by Fach"), {S});
    }
    if (column == u"U71LEHK") {
        if (fw)
            return {};
        // Only the general variant widens the list to the whole staff for a line of kind T. In the
        // other two a teacher's window always stays with its teacher, here without the length
        // test.
        const bool own = c.teacherCode.has_value() && (!general || c.kind != u"T");
        return own ? oneTeacher(school, *c.teacherCode, false) : allTeachers(school);
    }
    // The same two variants whose cells offer a bilingual list.
    if (column == u"U71BU")
        return general || bk ? bilingualList(S) : TeachingList{};
    return {};
}

}  // namespace surveys::uvd

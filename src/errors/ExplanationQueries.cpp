/*
 * Builds the statement that explains a finding from its code, the school and the current rows of
 * the open survey windows. ExplanationQueryFor takes the code table of the request's context,
 * finds the row with the code and runs its builder on an Env, which gives access to cells, school
 * flags and recurring conditions. Builders join Pieces, each holding text together with its
 * values, so that the "?" and the bound values stay in the same order. The finished query names
 * the database it belongs to; running it is left to the caller. A failed read does not stop a
 * builder but is noted in the Env and returned with the query, and an empty statement means that
 * there is no explanation.
 */
#include "errors/ExplanationQueries.h"

#include "core/App.h"
#include "core/SpecialSchools.h"
#include "core/database/DomainFunctions.h"
#include "core/forms/OpenForms.h"
#include "errors/ErrorsHelpers.h"
#include "platform/db/JetTranslator.h"
#include "plausi/SchoolFormContext.h"
#include "plausi/data/ClassCheckData.h"
#include "plausi/data/LessonCheckData.h"
#include "plausi/data/SurveyWindowReader.h"

#include <functional>
#include <initializer_list>

namespace errors {

namespace {

using plausi::data::OpenSurveyWindows;
using Db = ExplanationDatabase;

// A piece of a statement and the values of its "?" in order.
struct Piece {
    // The text must hold as many "?" as there are values, in the same order. Nothing checks this,
    // so a condition and its values should be written in one Piece.
    QString sql;
    QVariantList params;

    Piece() = default;
    // The conversion is implicit so that a plain literal can be joined with "+". One side must
    // already be a Piece; a literal joined to a QString is ordinary string concatenation and
    // carries no values.
    Piece(const char16_t* text) : sql(QString::fromUtf16(text)) {}  // NOLINT: pieces read as text
    Piece(QString text, QVariantList values = {}) : sql(std::move(text)), params(std::move(values)) {}  // NOLINT
};

// Text and values are appended in step: " And A = ?" with 1 and " And B = ?" with 2 give both
// conditions and the values 1, 2. Swapping the operands swaps both together.
Piece operator+(Piece a, const Piece& b)
{
    a.sql += b.sql;
    a.params += b.params;
    return a;
}

// The rule tables are the default, so a statement on the school directory or the administration
// database must name its database.
ExplanationQuery query(const Piece& p, Db database = Db::KeyTables)
{
    ExplanationQuery q;
    q.statement = p.sql;
    q.params = p.params;
    q.database = database;
    return q;
}

QString trimEnd(const QString& text)
{
    // Only the end is cut: "S " becomes "S", while leading blanks stay.
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1).isSpace())
        --n;
    return text.left(n);
}

bool blank(const QString& text)
{
    return text.trimmed().isEmpty();
}

// What the statements read: the school, the request and the current rows
// of the open windows.
struct Env {
    // The references are borrowed from the caller of ExplanationQueryFor, so an Env is good only
    // for the length of that call and no builder may keep it.
    core::App& app;
    const OpenSurveyWindows& windows;
    const ExplanationRequest& request;
    const core::SchoolContext& s;
    // The first read of the data a statement is built from that failed.
    mutable platform::FirstFailure loads;

    // The school form as stored, padded with a blank when it has one letter. Tables compared
    // through Trim need sfTrimmed instead.
    QString sf() const { return s.SchoolForm; }
    QString sfTrimmed() const { return trimEnd(s.SchoolForm); }
    QString snr() const { return s.CurrentSchoolNumber; }
    // The comparison is exact, so one-letter forms must be written with their blank: "S " matches,
    // "S" would not.
    bool formIs(const char16_t* form) const { return s.SchoolForm == QStringView(form); }
    // The two schools with rule rows of their own, also under their
    // numbers beginning with "8".
    bool collegeWithOwnRules() const
    {
        // The kind of school is tested first, so the number is looked up only for a college. This
        // lookup is what covers the numbers beginning with "8".
        return s.IsAdultEducationCollege && core::IsCollegeWithOwnRules(plausi::LookupSchoolNumber(app));
    }
    bool waldorfWithOwnRules() const
    {
        return s.IsWaldorfSchool && core::IsWaldorfSchoolWithOwnRules(plausi::LookupSchoolNumber(app));
    }

    // The cell of a column in the current row of Grid1 of a window; empty
    // when the window, the grid or the cell cannot be read.
    QString cell(const QString& form, const QString& column) const
    {
        // A missing window, a missing grid and an unreadable cell all end in an empty string,
        // which a builder cannot tell from a cell left empty. Where empty needs a condition of its
        // own, such as IsNull, the builder has to test for it.
        const plausi::data::SurveyWindowReader* window = windows.window(form);
        const plausi::data::SurveyGridReader* grid = window ? window->grid(QStringLiteral("Grid1")) : nullptr;
        if (!grid)
            return {};
        return grid->cellText(grid->currentRow(), column).value_or(QString());
    }
    // Reads the class window of the schools other than vocational colleges; klassBK reads the
    // vocational one. With the wrong one of the two, the cell would simply come back empty.
    QString klass(const char16_t* column) const { return cell(QStringLiteral("frmKLD323"), QString::fromUtf16(column)); }
    QString klassBK(const char16_t* column) const
    {
        return cell(QStringLiteral("frmKLD323BK"), QString::fromUtf16(column));
    }
    // The teaching window of the school's kind.
    QString teachingForm() const
    {
        // The kinds are asked in this order, and a school with none of the three flags gets the
        // general window.
        if (s.IsAdultEducationCollege)
            return QStringLiteral("frmUVD223WB");
        if (s.IsWaldorfSchool)
            return QStringLiteral("frmUVD223FW");
        if (s.IsVocationalCollege)
            return QStringLiteral("frmUVD223BK");
        return QStringLiteral("frmUVD223");
    }
    QString lesson(const char16_t* column) const { return cell(teachingForm(), QString::fromUtf16(column)); }
    QString lessonOf(const char16_t* form, const char16_t* column) const
    {
        return cell(QString::fromUtf16(form), QString::fromUtf16(column));
    }
    QString leaverBK(const char16_t* column) const
    {
        return cell(QStringLiteral("frmSCD012BK"), QString::fromUtf16(column));
    }
    // Each call goes through the loading and the search again, so a builder that needs several
    // values should keep the result. The line is the one whose number stands in the current row of
    // the teaching window.
    MainLineValues mainLine() const { return loads.take(MainLineOf(app, windows, lesson(u"U71UENR"))); }

    // " And left(SNR, 2) = <G8>" for a school of a school list, else the
    // rows without a school number.
    Piece clauseG8() const
    {
        // The list's key stands in the first two characters of SNR in these rule rows, so this is
        // no comparison with the school's own number. Without a list only the rows valid for all
        // schools are left.
        if (!s.G8ListSchoolForm.isEmpty())
            return Piece(QStringLiteral(" And left(SNR, 2) = ?"), {s.G8ListSchoolForm});
        return u" And IsNull(SNR)";
    }
    // The rows marked "LB" for the two schools that teach by them.
    Piece clauseSF2() const
    {
        // The school number is tested as it stands here, without LookupSchoolNumber. For other
        // schools a missing SF2 and one made up of blanks both count as unmarked.
        if (core::IsSchoolWithLbTeachingRules(s.CurrentSchoolNumber))
            return u" And SF2 = 'LB'";
        return u" And (IsNull(SF2) Or Trim(SF2) = '')";
    }
    // " And " + the school-form filter of a column, when the school has one.
    Piece filter(const char16_t* column) const
    {
        // Without a filter the Piece is empty, so that no loose " And " is left in the statement.
        // Otherwise the filter's values travel with its text and land in the right place among the
        // others.
        const core::BoundCriteria condition = plausi::BuildSchoolFormFilter(app, QString::fromUtf16(column));
        if (condition.criteria.isEmpty())
            return {};
        return Piece(u" And " + condition.criteria, condition.values);
    }
    // " And IsNull(SGL)" or " And SGL = <K81SGL>".
    Piece classStructure() const
    {
        // An empty cell needs IsNull, because a comparison with an empty value does not find Null
        // fields.
        const QString sgl = klass(u"K81SGL");
        if (sgl.isEmpty())
            return u" And IsNull(SGL)";
        return Piece(QStringLiteral(" And SGL = ?"), {sgl});
    }
};

using Builder = std::function<ExplanationQuery(const Env&)>;

struct CodeRow {
    // Several codes may share one builder, as the eight BC codes of the teacher data do. The
    // search stops at the first match, so a code should stand only once in a table.
    QList<const char16_t*> codes;
    Builder build;
};

// ---------------------------------------------------------------------------
// Class data

ExplanationQuery attachedFormsWithoutClass(const Env& e)
{
    // Finds the attached school forms that no class uses. The list has to be loaded first, because
    // MarkAttachedFormsInUse sets its marks in that list; the unmarked entries then become the
    // conditions of the statement.
    core::SchoolContext& school = e.app.school;
    e.loads.note(plausi::LoadAttachedSchoolForms(e.app));
    e.loads.note(MarkAttachedFormsInUse(e.app));
    Piece list;
    // The count and the list are separate fields, so both limit the loop.
    for (int i = 0; i < school.AttachedSchoolFormCount && i < school.AttachedSchoolForms.size(); ++i) {
        const core::AttachedSchoolForm& attached = school.AttachedSchoolForms.at(i);
        // The first entry starts without " Or ". Two unused forms give "SGL = ? Or SGL = ?" with
        // their two values in list order.
        if (!attached.Matched)
            list = list + Piece(list.sql.isEmpty() ? QStringLiteral("SGL = ?") : QStringLiteral(" Or SGL = ?"),
                                {attached.SGL});
    }
    // The marks are this explanation's own: the next user loads the list again.
    if (school.AttachedSchoolFormCount > 0) {
        // Count and list are cleared together, so that no later reader finds a count without
        // entries.
        school.AttachedSchoolFormCount = 0;
        school.AttachedSchoolForms.clear();
    }
    // The statement is the same for both; only at "WB" schools is the column shown as SF_KZ.
    Piece p = e.formIs(u"WB") ? Piece(u"Select SGL As [SF_KZ] FROM WeitereSF") : Piece(u"Select SGL FROM WeitereSF");
    // The school number's "?" stands before the list, so its value is joined first. The brackets
    // keep the school number valid for every form, because And binds more strongly than Or. If
    // every form is in use, the rows without a school number are asked for instead, which keeps
    // the statement complete.
    if (!list.sql.isEmpty())
        p = p + Piece(QStringLiteral(" Where SNR = ? And ("), {e.snr()}) + list + u")";
    else
        p = p + u" Where IsNull(SNR)";
    return query(p + u" ORDER BY SGL", Db::SchoolDirectory);
}

// "BC1" and "CF": the school's approved school forms and support foci.
ExplanationQuery approvedForms(const Env& e, bool firstLetterAtCollege)
{
    // The column shown depends on the kind of school, while the one bound value is the school
    // number in each case. Kinds not handled here, such as vocational colleges, get an empty
    // query.
    const QVariantList snr{e.snr()};
    const auto dir = [&](const char16_t* sql) { return query(Piece(QString::fromUtf16(sql), snr), Db::SchoolDirectory); };
    if (e.s.IsGeneralSchool)
        return dir(u"Select SGL from WeitereSF Where SNR = ?");
    if (e.s.IsSpecialNeedsSchool)
        return dir(u"Select SGL, FSP from WeitereSF Where SNR = ?");
    if (e.s.IsAdultEducationCollege) {
        if (e.collegeWithOwnRules())  // the table lives with the rule tables
            return query(Piece(QStringLiteral("Select Kennzeichen, Fachklasse, Bemerkung From SF_Kennzeichen "
                                              "Where SNR = ?"),
                               snr));
        // The flag separates the two codes at a college: CF shows the first letter of SGL, BC1
        // shows BKZ.
        return firstLetterAtCollege ? dir(u"Select Left(SGL, 1) From WeitereSF Where Not IsNull(SGL) And SNR = ?")
                                    : dir(u"Select BKZ From WeitereSF Where Not IsNull(SGL) And SNR = ?");
    }
    if (e.s.IsWaldorfSchool)
        return e.waldorfWithOwnRules() ? dir(u"Select SGL, FSP from WeitereSF Where SNR = ?")
                                       : dir(u"Select FSP from WeitereSF Where SNR = ?");
    return {};
}

ExplanationQuery classFormRange(const Env& e)  // CA1
{
    // The grade is bound twice, once against each end of the range: "07" finds a rule row from
    // "05" to "10". At a college the same cell is compared with the semester range.
    const QString jg = e.klass(u"K81JG");
    const Piece years(QStringLiteral(" And Jg_Kurzbez_Von <= ? And Jg_Kurzbez_Bis >= ?"), {jg, jg});
    if (e.s.IsAdultEducationCollege) {
        const QString p = e.klass(u"K81P");
        // The two colleges with rules of their own read only the rows under their number. The
        // other colleges read the rows without a number, narrowed by the filter on BKZ.
        if (e.collegeWithOwnRules())
            return query(Piece(QStringLiteral("SELECT Distinct Sem_Von, Sem_Bis, BKZ, Fachklasse, OF From "
                                              "CA1_Fehler_WB Where SNR = ? And Sem_Von <= ? And Sem_Bis >= ? And "
                                              "BKZ = ?"),
                               {e.snr(), jg, jg, p}));
        // The filter stands before the semester range, so its values come first in the list.
        // Moving it behind the range would be possible only as a whole Piece.
        return query(Piece(u"SELECT Distinct Sem_Von, Sem_Bis, BKZ, OF From CA1_Fehler_WB Where IsNull(SNR)")
                     + e.filter(u"BKZ")
                     + Piece(QStringLiteral(" And Sem_Von <= ? And Sem_Bis >= ? And BKZ = ?"), {jg, jg, p}));
    }
    if (e.s.IsWaldorfSchool) {
        // Rows under the school's own number show Fachklasse as well and need no filter on FSP,
        // because the number already selects them.
        if (e.waldorfWithOwnRules())
            return query(Piece(QStringLiteral("SELECT Distinct Jg_Kurzbez_Von As Jg_Von, Jg_Kurzbez_Bis As Jg_Bis, "
                                              "SGL, Fachklasse, Klassenart, OF, FSP1 As FSP, SBH From CA1_Fehler "
                                              "Where SF = ? And SNR = ?"),
                               {e.sf(), e.snr()})
                         + years);
        return query(Piece(QStringLiteral("SELECT Distinct Jg_Kurzbez_Von As Jg_Von, Jg_Kurzbez_Bis As Jg_Bis, SGL, "
                                          "Klassenart, OF, FSP1 As FSP, SBH From CA1_Fehler Where SF = ?"),
                           {e.sf()})
                     + e.filter(u"FSP") + u" And IsNull(SNR)" + years);
    }
    // This form shows the support focus and SBH and takes its rows by form and grade alone,
    // without a condition on SNR.
    if (e.formIs(u"S "))
        return query(Piece(QStringLiteral("SELECT Distinct Jg_Kurzbez_Von As Jg_Von, Jg_Kurzbez_Bis As Jg_Bis, SGL, "
                                          "Klassenart, OF, FSP1 As FSP, SBH From CA1_Fehler Where SF = ?"),
                           {e.sf()})
                     + years);
    return query(Piece(QStringLiteral("SELECT Distinct Jg_Kurzbez_Von As Jg_Von, Jg_Kurzbez_Bis As Jg_Bis, SGL, "
                                      "Klassenart, OF From CA1_Fehler Where SF = ?"),
                       {e.sf()})
                 + years + e.clauseG8());
}

ExplanationQuery supportOfPartClass(const Env& e)  // CD
{
    // An empty part-class grade asks for the rule rows without a grade range, as no range could
    // contain it. The same condition serves every kind of school below.
    const QString jgt = e.klass(u"K81JGT");
    const Piece t = jgt.isEmpty() ? Piece(u" And IsNull(JG_Von)")
                                  : Piece(QStringLiteral(" And JG_Von <= ? And JG_Bis >= ?"), {jgt, jgt});
    if (e.s.IsWaldorfSchool) {
        if (e.waldorfWithOwnRules())
            return query(Piece(QStringLiteral("SELECT * From CD_Fehler Where SF = ? And SNR = ?"), {e.sf(), e.snr()})
                         + t);
        return query(Piece(QStringLiteral("SELECT * From CD_Fehler Where SF = ? And IsNull(SNR)"), {e.sf()}) + t);
    }
    return query(Piece(QStringLiteral("SELECT Distinct FSP, SBH From CD_Fehler Where SF = ?"), {e.sf()}) + t
                 + e.clauseG8());
}

ExplanationQuery partClassRange(const Env& e)  // CE
{
    // An empty grade is bound as it is here, unlike in supportOfPartClass, which turns to the rows
    // without a range.
    const QString jgt = e.klass(u"K81JGT");
    // The tail ends with the ORDER BY, so every further condition has to go between head and tail.
    const Piece tail(QStringLiteral(" And JG_Von <= ? And JG_Bis >= ? ORDER BY Jg_Von, Jg_Bis, Klassenart, "
                                    "JG_Kurzbez_Von, JG_Kurzbez_Bis"),
                     {jgt, jgt});
    const Piece head(QStringLiteral("SELECT Distinct JG_Von As JGT_Von, JG_Bis As JGT_Bis, JG_Kurzbez_Von As "
                                    "JG_KKB_Von, JG_Kurzbez_Bis As JG_KKB_Bis, Parall_Von, Parall_Bis, SGL, "
                                    "Klassenart As KlArt, OF, FSP1 As FSP From CE_Fehler Where SF = ?"),
                     {e.sf()});
    if (e.s.IsWaldorfSchool) {
        // Own rule rows are found by the school number and show Fachklasse under FK. The general
        // rows below leave out SGL and are narrowed by the filter on FSP.
        if (e.waldorfWithOwnRules())
            return query(Piece(QStringLiteral("SELECT Distinct JG_Von As JGT_Von, JG_Bis As JGT_Bis, JG_Kurzbez_Von "
                                              "As JG_KKB_Von, JG_Kurzbez_Bis As JG_KKB_Bis, Parall_Von, Parall_Bis, "
                                              "SGL, Fachklasse As FK, Klassenart As KlArt, OF, FSP1 As FSP From "
                                              "CE_Fehler Where SF = ? And SNR = ?"),
                               {e.sf(), e.snr()})
                         + tail);
        return query(Piece(QStringLiteral("SELECT Distinct JG_Von As JGT_Von, JG_Bis As JGT_Bis, JG_Kurzbez_Von As "
                                          "JG_KKB_Von, JG_Kurzbez_Bis As JG_KKB_Bis, Parall_Von, Parall_Bis, "
                                          "Klassenart As KlArt, OF, FSP1 As FSP2 From CE_Fehler Where SF = ? And "
                                          "IsNull(SNR)"),
                           {e.sf()})
                     + e.filter(u"FSP") + tail);
    }
    if (e.formIs(u"S "))
        return query(head + tail);
    return query(head + e.clauseG8() + tail);
}

ExplanationQuery mainFocus(const Env& e)  // FF
{
    // The range of grades comes from the class itself; mainFocusOfPartClass asks the same table by
    // the part class, and mainFocusOfClassAndPart by both.
    const QString jg = e.klass(u"K81JG");
    const Piece order(u" ORDER BY HSF, HArt");
    if (e.s.IsAdultEducationCollege)
        return query(Piece(QStringLiteral("Select Distinct HSF, HArt FROM FF_Fehler_WB where  Sem_Von <= ? And "
                                          "Sem_Bis >= ? And BKZ = ? And OF = ?"),
                           {jg, jg, e.klass(u"K81P"), e.klass(u"K81OF")})
                     + order);
    // Only Waldorf and special-needs schools have rule rows that depend on the structure; for the
    // others the empty Piece leaves the statement unchanged.
    const Piece structure = e.s.IsWaldorfSchool || e.s.IsSpecialNeedsSchool ? e.classStructure() : Piece();
    const Piece head(QStringLiteral("Select Distinct HSF, HArt FROM FF_Fehler Where SF = ?"), {e.sf()});
    // For these schools the focus comes from the school's filter and not from the class row, so
    // grade and structure are what the class adds.
    if (e.formIs(u"S ") || e.s.IsWaldorfSchool)
        return query(head + e.filter(u"FSP")
                     + Piece(QStringLiteral(" And JG_Kurzbez_Von <= ? And JG_Kurzbez_Bis >= ?"), {jg, jg}) + structure
                     + order);
    const QString fsp = e.klass(u"K81FSP");
    // A rule row is addressed either by grade or by focus. Without a focus in the class the grade
    // range must fit and FSP must be Null; with one, the row must carry that focus and have no
    // grade range, so the class's grade plays no part.
    const Piece focus =
        fsp.isEmpty()
            ? Piece(QStringLiteral(" And JG_Kurzbez_Von <= ? And JG_Kurzbez_Bis >= ? And IsNull(FSP)"), {jg, jg})
            : Piece(QStringLiteral(" And IsNull(JG_Kurzbez_Von) And FSP = ?"), {fsp});
    return query(head + focus + structure + order);
}

ExplanationQuery mainFocusOfPartClass(const Env& e)  // FG
{
    // A college gets an empty query, as this table is read by SF and part-class grade, and its own
    // table is used only by mainFocus.
    if (e.s.IsAdultEducationCollege)
        return {};
    const QString jgt = e.klass(u"K81JGT");
    const Piece structure = e.s.IsWaldorfSchool || e.s.IsSpecialNeedsSchool ? e.classStructure() : Piece();
    return query(Piece(QStringLiteral("Select Distinct HSF, HArt FROM FF_Fehler Where SF = ? And JG_Von <= ? And "
                                      "JG_Bis >= ?"),
                       {e.sf(), jgt, jgt})
                 + structure + u" ORDER BY HSF, HArt");
}

ExplanationQuery mainFocusOfClassAndPart(const Env& e)  // FGF
{
    if (e.s.IsAdultEducationCollege)
        return {};
    // Both grades must fit the same rule row: the class's grade the short-name range, the part
    // class's grade the other one. The values are bound in that order, each twice.
    const QString jg = e.klass(u"K81JG");
    const QString jgt = e.klass(u"K81JGT");
    return query(Piece(QStringLiteral("Select Distinct HSF, HArt FROM FF_Fehler Where SF = ? And JG_Kurzbez_Von <= ? "
                                      "And JG_Kurzbez_Bis >= ? And JG_Von <= ? And JG_Bis >= ?"),
                       {e.sf(), jg, jg, jgt, jgt})
                 + e.classStructure() + u" ORDER BY HSF, HArt");
}

ExplanationQuery previousYearGrades(const Env& e)  // FGJG1
{
    // The grade of the part class goes before that of the class. A cell of blanks counts as
    // missing, and if both are blank an empty value is bound rather than the blanks.
    QString v = e.klass(u"K81JGT");
    if (blank(v))
        v = e.klass(u"K81JG");
    if (blank(v))
        v.clear();
    return query(Piece(QStringLiteral("Select Distinct JGKLD, JGSCD012 FROM FGJG1_Fehler where JGKLD = ? order by "
                                      "JGSCD012"),
                       {v}));
}

// A vocational class's structure and, where given, further cells; the
// statement's "?" take the structure twice, then the further values.
ExplanationQuery byStructure(const Env& e, const char16_t* sql, QVariantList more = {})
{
    // The caller's statement must open its conditions with the lower and upper bound of SGL,
    // because these two values always come first. Values for further conditions follow in the
    // order of their "?".
    const QString sgl = e.klassBK(u"K81SGL");
    return query(Piece(QString::fromUtf16(sql), QVariantList{sgl, sgl} + more));
}

ExplanationQuery ageStructureYears(const Env& e)  // CA35
{
    // At a college the years depend on the school form only, so no window is read.
    if (e.s.IsAdultEducationCollege)
        return query(Piece(QStringLiteral("Select GJ_Von As [Geb-Jg_Von], GJ_Bis As [Geb-Jg_Bis] FROM CA35_Fehler "
                                          "Where SF = ? ORDER BY GJ_Von, GJ_Bis"),
                           {e.sf()}));
    // The general age sheet goes first, and the vocational one is read when that is not open. If
    // neither is open, the cells come back empty and an empty grade is bound.
    QString form = QStringLiteral("frmKLD323_Alter");
    if (!e.windows.isOpen(form))
        form = QStringLiteral("frmKLD323BK_Alter");
    QString v = e.cell(form, QStringLiteral("K81JGT"));
    if (v.trimmed().isEmpty())
        v = e.cell(form, QStringLiteral("K81JG"));
    return query(Piece(QStringLiteral("Select JG, GJ_Von As [Geb-Jg_Von], GJ_Bis As [Geb-Jg_Bis] FROM CA35_Fehler "
                                      "Where IsNull(SF) And JG = ? ORDER BY JG, GJ_Von, GJ_Bis"),
                       {v}));
}

const QList<CodeRow>& classRows()
{
    // The table is built once, on first use, and serves all later requests. The builders therefore
    // capture nothing and take the school and the windows from the Env of the call.
    static const QList<CodeRow> rows{
        {{u"BC"}, attachedFormsWithoutClass},
        {{u"BC1"}, [](const Env& e) { return approvedForms(e, false); }},
        {{u"CF"}, [](const Env& e) { return approvedForms(e, true); }},
        {{u"CG"},
         [](const Env& e) {
             return query(Piece(QStringLiteral("Select FSP From WeitereSF Where SNR = ?"), {e.snr()}),
                          Db::SchoolDirectory);
         }},
        {{u"KC"},
         [](const Env& e) {
             return query(Piece(QStringLiteral("Select FSP FROM WeitereSF Where SNR = ? ORDER BY FSP"), {e.snr()}),
                          Db::SchoolDirectory);
         }},
        {{u"FJ3"},
         [](const Env& e) {
             // The school number is taken from the detail text itself: six characters from
             // position 15, counted from 0, so the 16th to the 21st. A text that ends earlier
             // gives a shorter or empty value.
             if (e.request.info.isEmpty())
                 return ExplanationQuery{};
             return query(Piece(QStringLiteral("Select FSP from WeitereSF Where SNR = ?"), {e.request.info.mid(15, 6)}),
                          Db::SchoolDirectory);
         }},
        {{u"CA1"}, classFormRange},
        {{u"CD"}, supportOfPartClass},
        {{u"CE"}, partClassRange},
        {{u"FF"}, mainFocus},
        {{u"FG"}, mainFocusOfPartClass},
        {{u"FGF"}, mainFocusOfClassAndPart},
        {{u"FGJG1"}, previousYearGrades},
        {{u"RA2"},
         [](const Env& e) {
             return byStructure(e, u"Select Distinct SGL_Von, SGL_Bis, OF_Von, OF_Bis From RA2_Fehler Where SGL_Von "
                                   u"<= ? And SGL_Bis >= ? Order By SGL_Von, SGL_Bis, OF_Von, OF_Bis;");
         }},
        {{u"RA4"},
         [](const Env& e) {
             // The same table is read for the leaver code AF, there with the structure from the
             // leaver window.
             return byStructure(e, u"Select Distinct SGL_Von, SGL_Bis, FK_Von, FK_Bis, JGT_Von, JGT_Bis From RA4_Fehler "
                                   u"Where SGL_Von <= ? And SGL_Bis >= ? Order By SGL_Von, SGL_Bis, FK_Von, FK_Bis, "
                                   u"JGT_Von, JGT_Bis;");
         }},
        {{u"SA"},
         [](const Env& e) {
             // The rule rows hold ranges of the first three characters, so "10102" is looked up as
             // "101". The values run structure twice, shortened class twice, then the grade, which
             // must match exactly.
             const QString fk = e.klassBK(u"K81FK").left(3);
             return byStructure(e,
                                u"Select Distinct SGL_Von, SGL_Bis, FKS_Von, FKS_Bis, JGT, HSF, HArt From SA_Fehler1, "
                                u"SA_Fehler2, SA_Fehler3 Where ZählerHSF = SA_Fehler2.ID_Zähler And ZählerHArt = "
                                u"SA_Fehler3.ID_Zähler And SGL_Von <= ? And SGL_Bis >= ? And FKS_Von <= ? And FKS_Bis "
                                u">= ? And JGT = ? Order By SGL_Von, SGL_Bis, FKS_Von, FKS_Bis, JGT, HSF, HArt;",
                                {fk, fk, e.klassBK(u"K81JGT")});
         }},
        {{u"SB"},
         [](const Env& e) {
             // The grade is tested as a range here, so it is bound twice. The subject and its kind
             // come from two side tables joined through their counters.
             const QString jgt = e.klassBK(u"K81JGT");
             return byStructure(e,
                                u"Select Distinct SGL_Von, SGL_Bis, JGT_Von, JGT_Bis, HSF, HArt From SB_Fehler1, "
                                u"SB_Fehler2, SB_Fehler3 Where ZählerHSF = SB_Fehler2.ID_Zähler And ZählerHArt = "
                                u"SB_Fehler3.ID_Zähler And SGL_Von <= ? And SGL_Bis >= ? And JGT_Von <= ? And JGT_Bis "
                                u">= ? Order By SGL_Von, SGL_Bis, JGT_Von, JGT_Bis, HSF, HArt;",
                                {jgt, jgt});
         }},
        {{u"SK"},
         [](const Env& e) {
             return byStructure(e, u"Select SGL_Von, SGL_Bis, JGT, HSF From SK_Fehler Where SGL_Von <= ? And SGL_Bis "
                                   u">= ? Order By SGL_Von, SGL_Bis, JGT, HSF;");
         }},
        {{u"SL"},
         [](const Env& e) {
             const QString jgt = e.klassBK(u"K81JGT");
             return byStructure(e,
                                u"Select SGL_Von, SGL_Bis, JGT_Von, JGT_Bis, HSF From SL_Fehler Where SGL_Von <= ? And "
                                u"SGL_Bis >= ? And JGT_Von <= ? And JGT_Bis >= ? Order By SGL_Von, SGL_Bis, JGT_Von, "
                                u"JGT_Bis, HSF;",
                                {jgt, jgt});
         }},
        {{u"SM"},
         [](const Env& e) {
             // One field holds the values of two form columns: "AB" is shown as "A" under 611A and
             // "B" under 611B.
             return byStructure(e, u"Select SGL_Von, SGL_Bis, JGT, Left(HART, 1) As Spalte611A, Mid(HART, 2, 1) As "
                                   u"Spalte611B From SM_Fehler Where SGL_Von <= ? And SGL_Bis >= ? Order By SGL_Von, "
                                   u"SGL_Bis, JGT, HART;");
         }},
        {{u"SN"},
         [](const Env& e) {
             const QString jgt = e.klassBK(u"K81JGT");
             return byStructure(e,
                                u"Select SGL_Von, SGL_Bis, JGT_Von, JGT_Bis, Left(HART, 1) As Spalte611A, Mid(HART, 2, "
                                u"1) As Spalte611B From SN_Fehler Where SGL_Von <= ? And SGL_Bis >= ? And JGT_Von <= ? "
                                u"And JGT_Bis >= ? Order By SGL_Von, SGL_Bis, JGT_Von, JGT_Bis, HART;",
                                {jgt, jgt});
         }},
        {{u"SO"},
         [](const Env&) {
             // No value of the class is bound, so the whole table is shown whichever class is
             // current.
             return query(u"Select HSF, Left(HART, 1) As Spalte611A, Mid(HART, 2, 1) As Spalte611B From SO_Fehler "
                          u"Order By HSF, HART;");
         }},
        {{u"SP"}, [](const Env&) { return query(u"Select HART As Spalte611A, HSF From SP_Fehler Order By HART, HSF;"); }},
        {{u"TJ"},
         [](const Env& e) {
             return query(Piece(QStringLiteral("Select FSP1 As Spalte441A, FSP2 As Spalte441B From TJ_Fehler Where SF = "
                                               "? Order By FSP1, FSP2"),
                                {e.sf()}));
         }},
        {{u"TZ"},
         [](const Env& e) {
             // Structure and class are compared for equality, and the grades come from the second
             // table through the shared BKIndex.
             return query(Piece(QStringLiteral("Select SGL, FKS, JG_Von, JG_Bis From Gliederung_TZ, ZulJG_AuslBG Where "
                                               "SGL = ? And Gliederung_TZ.BKIndex = ZulJG_AuslBG.BKIndex And FKS = ?;"),
                                {e.klassBK(u"K81SGL"), e.klassBK(u"K81FK")}));
         }},
    };
    return rows;
}

const QList<CodeRow>& ageStructureRows()
{
    // A table with one row, so that this context is searched in the same way as the others.
    static const QList<CodeRow> rows{{{u"CA35"}, ageStructureYears}};
    return rows;
}

// ---------------------------------------------------------------------------
// Teacher data

const QList<CodeRow>& teacherRows()
{
    static const QList<CodeRow> rows{
        {{u"BCG", u"BCGA", u"BCN", u"BCNA", u"BCT", u"BCTA", u"BCV", u"BCVA"},
         [](const Env& e) {
             // These two kinds have a second figure and are also told apart by the kind code of
             // the school. The stored texts are trimmed in the statement, so the bound ones must
             // be trimmed too.
             if (e.s.IsWaldorfSchool || e.s.IsAdultEducationCollege)
                 return query(Piece(QStringLiteral("Select PFSTDMIN As Pflichstundensoll, PFSTDMAX As "
                                                   "weiteres_Pflichstundensoll From ZulPflichtstundenSoll Where "
                                                   "Trim(SFKZ) = ? And model = ? And Trim(sArt) = ?"),
                                    {e.sfTrimmed(), e.s.MinutesPerUnit, e.s.SchoolKindCode.trimmed()}));
             return query(Piece(QStringLiteral("Select PFSTDMAX As Pflichstundensoll From ZulPflichtstundenSoll Where "
                                               "Trim(SFKZ) = ? And model = ?"),
                                {e.sfTrimmed(), e.s.MinutesPerUnit}));
         }},
        {{u"BW"}, [](const Env&) { return query(u"Select RV, BA  From RV_BA ORDER BY RV, BA;"); }},
        {{u"BZ1"},
         [](const Env& e) {
             // Both reason codes read one table; Bereich 1 belongs to BZ1 and Bereich 2 to BZ4.
             return query(Piece(QStringLiteral("Select Schlüssel, Klartext From Ermgrund_2014 Where SF = ? And Bereich "
                                               "= 1 Order By Klartext"),
                                {e.sf()}));
         }},
        {{u"BZ4"},
         [](const Env& e) {
             return query(Piece(QStringLiteral("Select Schlüssel, Klartext From Ermgrund_2014 Where SF = ? And Bereich "
                                               "= 2 Order By Klartext"),
                                {e.sf()}));
         }},
        {{u"DE1"},
         [](const Env&) {
             return query(u"Select Lehramt As [FR 1], Fachrichtung As [FR 2] From DE_Fehler ORDER BY Lehramt, "
                          u"Fachrichtung;");
         }},
        {{u"DE2"},
         [](const Env&) {
             return query(u"Select Lehramt As [FR 1], Fachrichtung As [FR 2] From DE2_BK_Fehler ORDER BY Lehramt, "
                          u"Fachrichtung;");
         }},
        {{u"DB5A"},
         [](const Env& e) {
             // The last two characters of the detail text are the value sought. A text ending in
             // "27" finds the rows whose range from LAvon to LAbis contains "27".
             const QString last2 = e.request.info.right(2);
             return query(Piece(QStringLiteral("Select LAvon, LAbis, Fachrichtung From LA_FR, LA_FR_2 Where "
                                               "LA_FR.FRIndex = LA_FR_2.FRIndex And LAvon <= ? And LAbis >= ? ORDER BY "
                                               "LAvon, LAbis, Fachrichtung;"),
                                {last2, last2}));
         }},
        {{u"DB5B"},
         [](const Env& e) {
             // The reverse of DB5A: the last two characters are taken as the Fachrichtung, and the
             // ranges belonging to it are listed.
             return query(Piece(QStringLiteral("Select Fachrichtung, LAvon, LAbis From LA_FR, LA_FR_2 Where "
                                               "LA_FR.FRIndex = LA_FR_2.FRIndex And Fachrichtung = ? ORDER BY "
                                               "Fachrichtung, LAvon, LAbis;"),
                                {e.request.info.right(2)}));
         }},
        {{u"DI"},
         [](const Env&) { return query(u"Select Lehramt, Fach as Ausbildfach From DI_Fehler Order By Lehramt, Fach"); }},
        // The control lists live in KVQVW.MDB.
        {{u"AD525"},
         [](const Env&) {
             // The caption goes with the one ExplanationButtonFor gives the button for this code,
             // so both should be changed together.
             ExplanationQuery q = query(u"Select Lehrername, Std05 AS [Grund 05] From KontrollAnlistung2 ORDER BY "
                                        u"Lehrername;",
                                        Db::Admin);
             q.windowCaption = QStringLiteral("Kontrollanlistung");
             return q;
         }},
        {{u"BVH"},
         [](const Env&) {
             ExplanationQuery q = query(u"Select Lehrername, Std80 AS [Grund 170], Std81 AS [Grund 370] From "
                                        u"KontrollAnlistung ORDER BY Lehrername;",
                                        Db::Admin);
             q.windowCaption = QStringLiteral("Kontrollanlistung");
             return q;
         }},
    };
    return rows;
}

// ---------------------------------------------------------------------------
// Teaching distribution

bool isFollowLine(const Env& e)
{
    // A follow line has "F" in U71ZM, its main line "H". Both share the number in U71UENR, by
    // which MainLineOf finds the values a follow line leaves empty.
    return e.lesson(u"U71ZM") == u"F";
}

ExplanationQuery groupKinds(const Env& e)  // UC
{
    // The columns and their headings follow the kind of school. Then, except at vocational
    // colleges, the list is narrowed to the group of the current line.
    const core::SchoolContext& s = e.s;
    Piece p;
    if (s.IsAdultEducationCollege)
        p = Piece(QStringLiteral("SELECT Distinct ArtDerGruppe As Gruppe, Jg_Von As Sem_Von, Jg_Bis As Sem_Bis, "
                                 "Parall_Von as Bild_KZ_Von, Parall_Bis As Bild_KZ_Bis From UC_Fehler Where SF = ? And "
                                 "Jg_Von <> 'FF'"),
                  {e.sf()});
    else if (s.IsWaldorfSchool)
        p = Piece(QStringLiteral("SELECT Distinct ArtDerGruppe As Gruppe, Jg_Von, Jg_Bis, Parall_Von as Bildb_Von, "
                                 "Parall_Bis As Bildb_Bis From UC_Fehler Where SF = ?"),
                  {e.sf()});
    else if (e.formIs(u"S "))
        p = Piece(QStringLiteral("SELECT Distinct ArtDerGruppe As Gruppe, Jg_Von, Jg_Bis, Parall_Von, Parall_Bis From "
                                 "UC_Fehler Where SF = ? And IsNull(FSP)"),
                  {e.sf()});
    else
        p = Piece(QStringLiteral("SELECT Distinct ArtDerGruppe As Gruppe, Jg_Von, Jg_Bis, Parall_Von, Parall_Bis, BG "
                                 "From UC_Fehler Where SF = ?"),
                  {e.sf()})
            + e.clauseSF2();
    if (!s.IsVocationalCollege) {
        QString group = e.lesson(u"U71AG");
        // A follow line without a group takes that of its main line. The form "H " is left out of
        // this, so there the empty group itself is bound.
        if ((s.IsGeneralSchool || s.IsSpecialNeedsSchool) && isFollowLine(e) && !e.formIs(u"H ") && group.isEmpty())
            group = e.mainLine().groupKind;
        p = p + Piece(QStringLiteral(" And ArtDerGruppe  = ?"), {group});
    }
    return query(p + u" ORDER BY ArtDerGruppe, Jg_Von, Jg_Bis, Parall_Von, Parall_Bis;");
}

ExplanationQuery weeklyAmounts(const Env& e)  // UD
{
    const core::SchoolContext& s = e.s;
    // The headings depend on the length of a lesson, and both names are fixed texts; nothing read
    // from a window goes into the statement's text.
    const bool hours = s.MinutesPerUnit == 45;
    const QString from = hours ? QStringLiteral("ErtWoSt_Von") : QStringLiteral("ErtMin_Von");
    const QString to = hours ? QStringLiteral("ErtWoSt_Bis") : QStringLiteral("ErtMin_Bis");
    // The rules count in units of 45 minutes and are converted to the school's own: 4 units are 4
    // at 45 minutes and 4 * 45 / 60 = 3 at 60. The two "?" of the conversion stand before the
    // school form, so the minutes are bound twice first. MinutesPerUnit must not be 0.
    Piece p(u"SELECT ArtDerGruppe As Gruppe, BG, Jg_Von, Jg_Bis, ((ErtWoStd_Von * 45) / ?) As " + from
                + u", ((ErtWoStd_Bis * 45) / ?) As " + to + u" From UC_Fehler, UD_Fehler Where SF = ?",
            {s.MinutesPerUnit, s.MinutesPerUnit, e.sf()});
    p = p + e.clauseSF2() + u" And Zähler = ID_Zähler";
    // Only these kinds narrow the list to the current line; for others all amounts of the school
    // form are shown.
    if (s.IsGeneralSchool || s.IsSpecialNeedsSchool) {
        const QString jg = e.lesson(u"U71JG");
        const QString bg = e.lesson(u"U71BG");
        p = p + Piece(QStringLiteral(" And Jg_Von <= ? And Jg_Bis >= ?"), {jg, jg})
            + (blank(bg) ? Piece(u" And IsNull(BG)") : Piece(QStringLiteral(" And BG = ?"), {bg}))
            + Piece(QStringLiteral(" And ArtDerGruppe  = ?"), {e.lesson(u"U71AG")});
    }
    return query(p + u" ORDER BY ArtDerGruppe, Jg_Von, Jg_Bis, ErtWoStd_Von, ErtWoStd_Bis;");
}

ExplanationQuery groupSubjects(const Env& e)  // UEN
{
    // These four forms show BG as well. The ORDER BY at the end must follow the same choice, since
    // a DISTINCT list can be sorted only by columns it selects.
    const bool withTrack = e.formIs(u"SK") || e.formIs(u"H ") || e.formIs(u"R ") || e.formIs(u"GM");
    Piece p(withTrack ? u"SELECT Distinct Gruppe, BG, Fach" : u"SELECT Distinct Gruppe, Fach");
    p = p + Piece(QStringLiteral(" From UE_Fehler1_Neu, UE_Fehler2_Neu Where SF = ? And KZ_Fach = ID_Fach"), {e.sf()});
    if (e.s.IsGeneralSchool || e.s.IsSpecialNeedsSchool) {
        QString group = e.lesson(u"U71AG");
        // Any line not marked "H" is taken as a follow line here, also one with an empty mark, but
        // only at general schools.
        if (e.s.IsGeneralSchool && e.lesson(u"U71ZM") != u"H" && blank(group)) {
            // The follow line's group is its main line's, as stored.
            group = core::DLookup(e.app, QStringLiteral("U71AG"), QStringLiteral("Satz71"),
                                  QStringLiteral("zSNR = ? And U71UENR = ? And U71ZM = 'H'"),
                                  QVariantList{e.snr(), e.lesson(u"U71UENR")}, e.app.paths.SurveyDbPath)
                        .toString();
        }
        p = p + Piece(QStringLiteral(" And Gruppe = ?"), {group});
    }
    return query(p + (withTrack ? u" ORDER BY Gruppe, BG, Fach;" : u" ORDER BY Gruppe, Fach;"));
}

ExplanationQuery subjectGrades(const Env& e)  // UFN
{
    // Waldorf schools have a table of their own and vocational colleges have none; both are
    // settled first. For the rest, the subject sought is worked out before the statement is put
    // together.
    const core::SchoolContext& s = e.s;
    if (s.IsWaldorfSchool)
        return query(Piece(QStringLiteral("SELECT Distinct Fach, Jg_Von, Jg_Bis, Bildungsbereich As Bild_Ber From "
                                          "UFN_Fehler_W Where Fach = ? ORDER BY Fach, Jg_Von, Jg_Bis, "
                                          "Bildungsbereich;"),
                           {e.lesson(u"U71FACH")}));
    // A vocational college's lines have no rule rows of this kind.
    if (s.IsVocationalCollege)
        return {};
    QString subject;
    if (s.IsAdultEducationCollege) {
        // The college's window is named directly. A follow line always takes the subject of its
        // main line, even if it has one itself.
        subject = e.lessonOf(u"frmUVD223WB", u"U71ZM") != u"F" ? e.lessonOf(u"frmUVD223WB", u"U71FACH")
                                                               : e.mainLine().subject;
    } else {
        // In these five forms a follow line is judged by the subject it carries itself; in the
        // others the main line's subject counts.
        const bool ownSubject = e.formIs(u"GE") || e.formIs(u"GY") || e.formIs(u"SG") || e.formIs(u"GM")
                                || e.formIs(u"SK");
        subject = isFollowLine(e) && !ownSubject ? e.mainLine().subject : e.lesson(u"U71FACH");
    }
    // This Piece ends with the ORDER BY, so it has to be joined last, after clauseSF2 as well.
    const Piece bySubject(QStringLiteral(" And Fach = ? ORDER BY Fach, Jg_Von, Jg_Bis, Parall_Von, Parall_Bis;"),
                          {subject});
    if (s.IsAdultEducationCollege)
        return query(Piece(QStringLiteral("SELECT Distinct Fach, Jg_Von As Sem_Von, Jg_Bis As Sem_Bis, Parall_Von As "
                                          "Bild_KZ_Von, Parall_Bis As Bild_KZ_Bis From UF_Fehler_Neu Where SF = ?"),
                           {e.sf()})
                     + bySubject);
    if (e.formIs(u"S "))
        return query(Piece(QStringLiteral("SELECT Distinct Fach, Jg_Von, Jg_Bis, Parall_Von, Parall_Bis From "
                                          "UF_Fehler_Neu Where SF = ?"),
                           {e.sf()})
                     + bySubject);
    return query(Piece(QStringLiteral("SELECT Distinct Fach, Jg_Von, Jg_Bis, Parall_Von, Parall_Bis, BG From "
                                      "UF_Fehler_Neu Where SF = ?"),
                       {e.sf()})
                 + e.clauseSF2() + bySubject);
}

ExplanationQuery subjectGroups(const Env& e)  // UGN
{
    if (e.s.IsWaldorfSchool)
        return query(Piece(QStringLiteral("SELECT Distinct Fach, Gruppe, Bildungsbereich As Bild_Ber From "
                                          "UGN_Fehler_W Where Fach = ? ORDER BY Fach, Gruppe, Bildungsbereich;"),
                           {e.lesson(u"U71FACH")}));
    Piece p(QStringLiteral("SELECT Distinct Fach, Gruppe From UGN_Fehler Where SF = ?"), {e.sf()});
    if (e.s.IsGeneralSchool || e.s.IsSpecialNeedsSchool) {
        if (e.formIs(u"S "))
            p = p + u" And IsNull(FSP)";
        QString subject = e.lesson(u"U71FACH");
        // The main line is read for every follow line, so a failed read is noted even if the line
        // has a subject. The main line's subject is used only where the line's own is empty.
        if (isFollowLine(e)) {
            const MainLineValues main = e.mainLine();
            if (subject.isEmpty())
                subject = main.subject;
        }
        p = p + Piece(QStringLiteral(" And Fach = ?"), {subject});
    }
    return query(p + u" ORDER BY Fach, Gruppe;");
}

const QList<CodeRow>& teachingRows()
{
    static const QList<CodeRow> rows{
        {{u"UC"}, groupKinds},
        {{u"UD"}, weeklyAmounts},
        {{u"UEN"}, groupSubjects},
        {{u"UFN"}, subjectGrades},
        {{u"UGN"}, subjectGroups},
        {{u"UHN"},
         [](const Env& e) {
             // The general teaching window is read by name, so with another teaching window open
             // the subject comes back empty.
             const QString subject = e.lessonOf(u"frmUVD223", u"U71FACH");
             if (e.formIs(u"S "))
                 return query(Piece(QStringLiteral("SELECT DISTINCT Fach, Jg_Von, Jg_Bis, Parall_Von, Parall_Bis From "
                                                   "UF_Fehler_Neu Where SF = ? And Fach = ? Order By Fach, Jg_Von, "
                                                   "Jg_Bis, Parall_Von, Parall_Bis;"),
                                    {e.sf(), subject}));
             return query(Piece(QStringLiteral("SELECT DISTINCT Fach, Jg_Von, Jg_Bis, Parall_Von, Parall_Bis, BG From "
                                               "UF_Fehler_Neu Where SF = ?"),
                                {e.sf()})
                          + e.clauseSF2()
                          + Piece(QStringLiteral(" And Fach = ? Order By Fach, Jg_Von, Jg_Bis, Parall_Von, Parall_Bis, "
                                                 "BG;"),
                                  {subject}));
         }},
        {{u"KB"},
         [](const Env& e) {
             // The group is tested against a range of groups and therefore bound twice, after the
             // school form.
             const QString group = e.lessonOf(u"frmUVD223BK", u"U71AG");
             return query(Piece(QStringLiteral("SELECT Distinct ArtDerGruppe_Von As Gruppe_Von, ArtDerGruppe_Bis As "
                                               "Gruppe_Bis, SGL_Von, SGL_Bis, Ungleich As [Gleich / Ungleich], Fach "
                                               "From KB_Fehler1, KB_Fehler2 Where SF = ? And Zähler = ID_Zähler And "
                                               "ArtDerGruppe_Von <= ? And ArtDerGruppe_Bis >= ? ORDER BY "
                                               "ArtDerGruppe_Von, ArtDerGruppe_Bis, SGL_Von, SGL_Bis, Fach;"),
                                {e.sf(), group, group}));
         }},
        {{u"KD"},
         [](const Env&) {
             return query(u"SELECT Distinct SGL_Von, SGL_Bis, Fach From KD_Fehler1_B, KD_Fehler2_B Where KZ_Fach = "
                          u"ID_Fach ORDER BY SGL_Von, SGL_Bis, Fach;");
         }},
    };
    return rows;
}

// ---------------------------------------------------------------------------
// School-data sheet 7, leavers, examination results

const QList<CodeRow>& schoolDataRows()
{
    static const QList<CodeRow> rows{
        {{u"LD"},
         [](const Env& e) {
             // The form is trimmed on both sides, so a stored "S " and a table entry "S" still
             // meet.
             return query(Piece(QStringLiteral("Select ArtderMassnahme, Jahrgang From LD_Fehler Where Trim(Schulform) "
                                               "= ? Order By ArtderMassnahme, Jahrgang;"),
                                {e.sfTrimmed()}));
         }},
    };
    return rows;
}

ExplanationQuery bySchoolForm(const Env& e, const char16_t* sql)
{
    // Binds exactly one value, so the statement passed in must hold a single "?" for the school
    // form.
    return query(Piece(QString::fromUtf16(sql), {e.sf()}));
}

ExplanationQuery leaverStructure(const Env& e, const char16_t* sql)
{
    // The counterpart of byStructure for the leaver window: the structure is bound twice, for a
    // statement that tests it as a range and has no other "?".
    const QString sgl = e.leaverBK(u"V51SGL");
    return query(Piece(QString::fromUtf16(sql), {sgl, sgl}));
}

ExplanationQuery leavingGrades(const Env& e)  // FC61A
{
    // The columns and the order are chosen together because the forms need different ones. The WB
    // branch renames the grade columns for display but still sorts by their real names.
    QString columns;
    QString order;
    if (e.formIs(u"SG") || e.formIs(u"SR")) {
        columns = QStringLiteral("Select Jg_Von, Jg_Bis, AART");
        order = QStringLiteral(" ORDER BY Jg_Von, Jg_Bis, AART;");
    } else if (e.formIs(u"WB")) {
        columns = QStringLiteral("Select Jg_Von as SemNr_Von, Jg_Bis as SemNr_Bis, BKZ, AART");
        order = QStringLiteral(" ORDER BY Jg_Von, Jg_Bis, BKZ, AART;");
    } else if (e.formIs(u"GE") || e.formIs(u"GY") || e.formIs(u"S ") || e.formIs(u"V ")) {
        columns = QStringLiteral("Select Jg_Von, Jg_Bis, FSP, FSP2, AART");
        order = QStringLiteral(" ORDER BY Jg_Von, Jg_Bis, FSP, FSP2, AART;");
    } else {
        columns = QStringLiteral("Select Jg_Von, Jg_Bis, SGL, FSP, FSP2, AART");
        order = QStringLiteral(" ORDER BY Jg_Von, Jg_Bis, SGL, FSP, FSP2, AART;");
    }
    return query(Piece(columns + u" FROM FC61A_Fehler Where SF = ?" + order, {e.sf()}));
}

const QList<CodeRow>& leaverRows()
{
    static const QList<CodeRow> rows{
        {{u"AF"},
         [](const Env& e) {
             return leaverStructure(e, u"Select Distinct SGL_Von, SGL_Bis, FK_Von, FK_Bis, JGT_Von, JGT_Bis From "
                                       u"RA4_Fehler Where SGL_Von <= ? And SGL_Bis >= ? Order By SGL_Von, SGL_Bis, "
                                       u"FK_Von, FK_Bis, JGT_Von, JGT_Bis;");
         }},
        {{u"AG"},
         [](const Env& e) {
             return leaverStructure(e, u"Select Distinct SGL_Von, SGL_Bis, FK_Von, FK_Bis, JG_Von, JG_Bis From "
                                       u"AG_Fehler2 Where SGL_Von <= ? And SGL_Bis >= ? Order By SGL_Von, SGL_Bis, "
                                       u"FK_Von, FK_Bis, JG_Von, JG_Bis;");
         }},
        {{u"AA44A", u"AT"},
         [](const Env& e) {
             // The same table explains CE44B below and TJ in the class data, there under other
             // headings or with duplicates removed.
             return bySchoolForm(e, u"Select FSP1 As Spalte44A, FSP2 As Spalte44B From TJ_Fehler Where SF = ? Order "
                                    u"By FSP1, FSP2");
         }},
        {{u"AC"},
         [](const Env& e) {
             // The operator joins two fields into one text: "A" and "01" are shown as "A01".
             // Sorting goes by the joined structure first and then by Sortierung, a field that is
             // not shown.
             return bySchoolForm(e, u"Select (BKAnlage & BKTyp) As SGL, (FKS & AP) As Fachklasse, "
                                    u"Fachklasse.Beschreibung From Gliederung, Fachklasse Where SF = ? And "
                                    u"Gliederung.BKIndex = Fachklasse.BKIndex And Fachklasse.Flag = '1' Order By "
                                    u"(BKAnlage & BKTyp), Sortierung, Fachklasse.Beschreibung;");
         }},
        {{u"BA1"}, [](const Env& e) { return bySchoolForm(e, u"Select Art From Abgangsart Where SF = ? Order By Art"); }},
        {{u"BA3"},
         [](const Env&) { return query(u"Select Schlüssel, Klartext From Nationalitäten Order By Schlüssel"); }},
        {{u"BC2"},
         [](const Env& e) {
             // The kinds of leaving are stored for ranges of structures and grades; the two joins
             // resolve these into single values, which are then compared with the leaver's
             // structure and grade.
             return query(Piece(QStringLiteral(
                                    "SELECT DISTINCT Bereiche_BK.SGL, Bereiche_Jahrgang.JG, Abgangsart.Art FROM "
                                    "(Abgangsart INNER JOIN Bereiche_BK ON Abgangsart.KZ_Bereich=Bereiche_BK.ID_Bereich) "
                                    "INNER JOIN Bereiche_Jahrgang ON "
                                    "Abgangsart.KZ_Bereich_JG=Bereiche_Jahrgang.ID_Bereich where "
                                    "((Abgangsart.KZ_Bereich = bereiche_bk.ID_Bereich And Abgangsart.KZ_Bereich_JG = "
                                    "Bereiche_Jahrgang.ID_Bereich)) And  Abgangsart.SF = ? And SGL = ? And JG = ? "
                                    "ORDER BY bereiche_bk.sgl, bereiche_jahrgang.jg, Abgangsart.Art"),
                                {e.sf(), e.leaverBK(u"V51SGL"), e.leaverBK(u"V51JG")}));
         }},
        {{u"CA41"},
         [](const Env& e) {
             // A college sees BKZ and semester headings, the others SGL and grades; the table, the
             // condition and the sorting are the same.
             if (e.s.IsAdultEducationCollege)
                 return bySchoolForm(e, u"Select BKZ, Jg_Von as SemNr_Von, Jg_Bis as SemNr_Bis FROM CA41_Fehler Where "
                                        u"SF = ? ORDER BY SGL");
             return bySchoolForm(e, u"Select SGL, Jg_Von, Jg_Bis FROM CA41_Fehler Where SF = ? ORDER BY SGL");
         }},
        {{u"CB42"},
         [](const Env& e) {
             return bySchoolForm(e, u"Select SGL, FKS as FK FROM CB42_Fehler Where SF = ? ORDER BY SGL, FKS;");
         }},
        {{u"CC42"}, [](const Env&) { return query(u"Select BKZ, FKS FROM CC42_Fehler ORDER BY BKZ;"); }},
        {{u"CD44A"},
         [](const Env&) { return query(u"Select Jg_Von, Jg_Bis, FSP  FROM CD44A_Fehler ORDER BY Jg_Von, Jg_Bis, FSP;"); }},
        {{u"CE44A"},
         [](const Env& e) {
             return bySchoolForm(e, u"Select Jg_Von, Jg_Bis, SGL, FKS As FK, FSP  FROM CE44A_Fehler Where SF = ? ORDER "
                                    u"BY Jg_Von, Jg_Bis;");
         }},
        {{u"CE44B"},
         [](const Env& e) {
             return bySchoolForm(e, u"Select distinct FSP1, FSP2 FROM TJ_Fehler Where SF = ? ORDER BY FSP1, FSP2;");
         }},
        {{u"CG61A"},
         [](const Env& e) {
             return bySchoolForm(e, u"Select Jg_Von, Jg_Bis, SGL, FSP, AART FROM CG61A_Fehler Where SF = ? ORDER BY "
                                    u"Jg_Von, Jg_Bis, SGL, FSP, AART;");
         }},
        {{u"CH61A"},
         [](const Env& e) {
             // Only the school's own number, not its number beginning with "8".
             if (core::IsWaldorfSchoolWithOwnRules(e.snr()))
                 return query(Piece(QStringLiteral("Select Jg_Von, Jg_Bis, SGL, FSP, AART FROM CH61A_Fehler Where SNR "
                                                   "= ? ORDER BY Jg_Von, Jg_Bis, SGL, FSP, AART;"),
                                    {e.snr()}));
             // All other schools get the whole table, without a condition on SNR.
             return query(u"Select Jg_Von, Jg_Bis, SGL, FSP, AART FROM CH61A_Fehler ORDER BY Jg_Von, Jg_Bis, SGL, FSP, "
                          u"AART;");
         }},
        {{u"CI61A"},
         [](const Env&) {
             return query(u"Select Jg_Von as SemNr_Von, Jg_Bis as SemNr_Bis, BKZ, AART FROM CI61A_Fehler ORDER BY "
                          u"Jg_Von, Jg_Bis, BKZ, AART;");
         }},
        {{u"CK61B"},
         [](const Env& e) {
             // Only the heading differs: the grade column is shown as a semester number at "WB"
             // schools.
             if (e.formIs(u"WB"))
                 return bySchoolForm(e, u"Select Jg as SemNr, Geb_Jahr_Von, Geb_Jahr_Bis FROM CK61B_Fehler Where SF = "
                                        u"? ORDER BY Jg, Geb_Jahr_Von, Geb_Jahr_Bis;");
             return bySchoolForm(e, u"Select Jg, Geb_Jahr_Von, Geb_Jahr_Bis FROM CK61B_Fehler Where SF = ? ORDER BY "
                                    u"Jg, Geb_Jahr_Von, Geb_Jahr_Bis;");
         }},
        {{u"FC61A"}, leavingGrades},
    };
    return rows;
}

const QList<CodeRow>& examinationRows()
{
    static const QList<CodeRow> rows{
        {{u"F12"},
         [](const Env&) {
             // The table's name contains a hyphen, so the brackets are needed for the engine to
             // read it as one name.
             return query(u"Select AF1, AF2, AF3, AF4 From [F12-Fehler] Order By AF1, AF2, AF3, AF4");
         }},
    };
    return rows;
}

const QList<CodeRow>* rowsOf(ExplanationContext context)
{
    // The pointers lead to static tables and stay good for the whole run. There is no default
    // branch, so a compiler can warn when a new context has no table; None leaves the switch and
    // gives null.
    switch (context) {
    case ExplanationContext::Teacher:
        return &teacherRows();
    case ExplanationContext::Class:
        return &classRows();
    case ExplanationContext::Teaching:
        return &teachingRows();
    case ExplanationContext::SchoolData7:
        return &schoolDataRows();
    case ExplanationContext::Leavers:
        return &leaverRows();
    case ExplanationContext::Examination:
        return &examinationRows();
    case ExplanationContext::AgeStructure:
        return &ageStructureRows();
    case ExplanationContext::None:
        break;
    }
    return nullptr;
}

}  // namespace

ExplanationContext ExplanationContextOf(const core::OpenForms& forms)
{
    // Read once and used twice: an open teaching window rules out the teacher context, but the
    // class windows still go before the teaching context itself.
    const bool teaching = anyLoaded(forms, {u"frmUVD223", u"frmUVD223BK", u"frmUVD223WB", u"frmUVD223FW"});
    if (forms.isLoaded(QStringLiteral("frmLID123")) && !teaching)
        return ExplanationContext::Teacher;
    if (anyLoaded(forms, {u"frmKLD323", u"frmKLD323BK"}))
        return ExplanationContext::Class;
    if (teaching)
        return ExplanationContext::Teaching;
    // Of the school-data sheets only this one is tested here, and it goes before the leaver
    // windows when both are open.
    if (forms.isLoaded(QStringLiteral("frmSCD011_7")))
        return ExplanationContext::SchoolData7;
    if (anyLoaded(forms, {u"frmSCD012A", u"frmSCD012WB", u"frmSCD012BK"}))
        return ExplanationContext::Leavers;
    if (anyLoaded(forms, {u"frmABIERGA", u"frmABIERBK"}))
        return ExplanationContext::Examination;
    if (anyLoaded(forms, {u"frmKLD323_Alter", u"frmKLD323BK_Alter"}))
        return ExplanationContext::AgeStructure;
    return ExplanationContext::None;
}

ExplanationQuery ExplanationQueryFor(core::App& app, const plausi::data::OpenSurveyWindows& windows,
                                     const ExplanationRequest& request)
{
    // A context without a table gives the same empty query as a code that is not in its table, so
    // the caller needs one test for both.
    const QList<CodeRow>* rows = rowsOf(request.context);
    if (!rows)
        return {};
    // The Env starts with no failure noted and lives for this one call, so failures of an earlier
    // request cannot show up here.
    const Env env{app, windows, request, app.school, {}};
    for (const CodeRow& row : *rows)
        for (const char16_t* code : row.codes)
            if (request.code == QStringView(code)) {
                // The failures are read only after the builder has run, because it is the builder
                // that loads the data. The query is returned even then, so the caller has to look
                // at loadFailure before relying on the statement.
                ExplanationQuery query = row.build(env);
                query.loadFailure = env.loads.status();
                return query;
            }
    return {};
}

platform::Status MarkAttachedFormsInUse(core::App& app)
{
    core::SchoolContext& school = app.school;
    // Loaded before any mark is touched: if the read fails, the marks stay as they were and the
    // error is returned.
    auto loaded = plausi::data::LoadCheckDataSatz81(app);
    if (!loaded.ok())
        return loaded.error();
    const QVector<plausi::data::ClassCheckRow>& classes = loaded.value();
    // The smaller of the two limits keeps every index inside the list, even if the count and the
    // list differ.
    const int count = std::min<int>(school.AttachedSchoolFormCount, school.AttachedSchoolForms.size());
    // Old marks are removed first; otherwise a form whose last class has been deleted would still
    // count as used.
    for (int i = 0; i < count; ++i)
        school.AttachedSchoolForms[i].Matched = false;
    // The search for a class ends at the first entry with its structure, so if a structure stood
    // twice in the list, only the first entry would be marked. Classes without a matching entry
    // change nothing.
    for (const plausi::data::ClassCheckRow& row : classes)
        for (int i = 0; i < count; ++i)
            if (school.AttachedSchoolForms.at(i).SGL == row.K81SGL) {
                school.AttachedSchoolForms[i].Matched = true;
                break;
            }
    return {};
}

platform::Result<MainLineValues> MainLineOf(core::App& app, const plausi::data::OpenSurveyWindows& windows,
                                            const QString& lessonNumber)
{
    // The lines are loaded through the open windows, unlike the lookup in groupSubjects, which
    // reads the table Satz71 in the survey database.
    auto lines = plausi::data::LoadCheckDataSatz71FromForm(app, windows);
    if (!lines.ok())
        return lines.error();
    // Without a main line for this number the values stay empty and the result still counts as a
    // success; only a failed load is an error.
    MainLineValues main;
    // The loop does not stop at a match, so if several lines with this number were marked "H", the
    // last one would win.
    for (const plausi::data::LessonCheckRow& row : lines.value())
        if (row.U71UENR == lessonNumber && row.U71ZM == u"H")
            main = MainLineValues{row.U71JG, row.U71P, row.U71AG, row.U71FACH, row.U71BG};
    return main;
}

}  // namespace errors

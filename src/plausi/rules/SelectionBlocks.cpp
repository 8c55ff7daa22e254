/*
 * Turns pieces of SQL text and values of the school context into the statements and loader records
 * of the rule-table catalogue. Joined puts a statement together, the criterion functions supply
 * values and conditions for it, and Fixed and ByForm wrap a finished text in a Selection. A
 * Selection runs when it is called with an App, so the school is read then and not when the loader
 * lists are built. Loader finally ties a selection to its name, its rows and its fields.
 */
#include "plausi/rules/SelectionBlocks.h"

#include "core/App.h"
#include "core/SpecialSchools.h"
#include "core/housekeeping/HousekeepingSupport.h"

namespace plausi::rules {

using core::housekeeping::boundText;

BoundStatement Joined(std::initializer_list<Piece> pieces)
{
    // Text and values grow in the same pass, so the order of the pieces decides which value meets
    // which "?". Nothing is put between the pieces; a criterion has to bring its own leading
    // blank.
    BoundStatement joined;
    for (const Piece& piece : pieces) {
        joined.statement += piece.text;
        joined.params += piece.values;
    }
    return joined;
}

// An empty school form is the text "", never Null: "= ?" then finds the
// rows holding "".
QVariant FormValue(const core::App& app)
{
    return boundText(app.school.SchoolForm);
}

QVariant TrimmedFormValue(const core::App& app)
{
    return boundText(app.school.SchoolForm.trimmed());
}

bool IsFormS(const core::App& app)
{
    // The comparison is exact: "S" without the blank does not count, although TrimmedFormValue
    // would give "S" for both.
    return app.school.SchoolForm == u"S ";
}

core::BoundCriteria G8ListCriterion(const core::App& app)
{
    const QString& list = app.school.G8ListSchoolForm;
    // This criterion has no "?", so its value list must stay empty, or every later value of the
    // statement would shift by one.
    if (list.isEmpty())
        return {QStringLiteral("IsNull(SNR)"), {}};
    return {QStringLiteral("left(SNR, 2) = ?"), {list}};
}

BoundStatement CourseStructureSelection(const core::App& app, const char16_t* ordinary)
{
    const QString& number = app.school.CurrentSchoolNumber;
    const Piece head{QStringLiteral("Select (BKAnlage & BKTyp) As SGL From Gliederung Where SF = ?"), {FormValue(app)}};
    // Flag 8 is asked first and would win for a number that both tests accept.
    if (core::IsSchoolWithStructuresOfFlag8(number))
        return Joined({head, u" And (Flag = '8') order by (BKAnlage & BKTyp)"});
    if (core::IsWaldorfSchoolWithOwnRules(number))
        return Joined({head, u" And (Flag = '9') order by (BKAnlage & BKTyp)"});
    return Joined({head, ordinary});
}

Selection Fixed(const char16_t* statement)
{
    // The text is copied into the lambda, so the selection does not depend on the caller's
    // pointer.
    const QString text = QString::fromUtf16(statement);
    return [text](core::App&) { return BoundStatement{text, {}}; };
}

Selection ByForm(const char16_t* statement, const char16_t* forFormS)
{
    const QString text = QString::fromUtf16(statement);
    // Without a second statement both texts are the same. One value is bound whichever is chosen,
    // so each statement needs exactly one "?".
    const QString textS = forFormS ? QString::fromUtf16(forFormS) : text;
    return [text, textS](core::App& app) { return BoundStatement{IsFormS(app) ? textS : text, {FormValue(app)}}; };
}

RuleField Text(const char16_t* column)
{
    return {QString::fromUtf16(column), RuleFieldType::Text, {}};
}

RuleField TrimmedText(const char16_t* column)
{
    return {QString::fromUtf16(column), RuleFieldType::TrimmedText, {}};
}

RuleField Integer(const char16_t* column)
{
    return {QString::fromUtf16(column), RuleFieldType::Integer, {}};
}

RuleField Double(const char16_t* column)
{
    return {QString::fromUtf16(column), RuleFieldType::Double, {}};
}

RuleTableLoader Loader(const char16_t* name, Selection select, QList<RuleField> fields)
{
    return Loader(name, name, std::move(select), std::move(fields));
}

RuleTableLoader Loader(const char16_t* name, const char16_t* rows, Selection select, QList<RuleField> fields)
{
    return {QString::fromUtf16(name), RuleTableDef{QString::fromUtf16(rows), std::move(select), std::move(fields), {}}};
}

}  // namespace plausi::rules

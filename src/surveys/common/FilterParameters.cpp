/*
 * Assembles the list statements of a filter window from its parameters, together with the values
 * to bind. The parts are joined as plain text, so the parameters must bring their own spaces, and
 * the values must follow the order of the question marks.
 */
#include "surveys/common/FilterParameters.h"

namespace surveys::common {

ListQuery FilteredList(const FilterParameters& p, const platform::grid::FilterClause& clause,
                       const QString& schoolNumber)
{
    ListQuery q;
    // Without a filter the school's condition already brings its WHERE, so the extra condition can
    // follow directly.
    if (clause.isEmpty()) {
        q.statement = p.baseQuery + p.schoolCondition;
        if (!p.extraCondition.isEmpty())
            q.statement += u' ' + p.extraCondition;
        q.statement += p.filterOrder;
        q.params = {schoolNumber};
        return q;
    }
    // Values are bound by position: the school number comes last when the criteria stand first,
    // and first when they follow it.
    if (p.criteriaFirst) {
        q.statement = p.baseQuery + u" WHERE (" + clause.sql + u") AND zSNR = ? " + p.extraCondition + p.filterOrder;
        q.params = clause.params;
        q.params.append(schoolNumber);
    } else {
        // The next AND is joined without a space, so a non-empty extra condition has to end with
        // one.
        q.statement = p.baseQuery + u" WHERE zSNR = ? " + p.extraCondition + u"AND (" + clause.sql + u") "
                      + p.filterOrder;
        q.params = {schoolNumber};
        q.params += clause.params;
    }
    return q;
}

ListQuery ResetList(const FilterParameters& p, const QString& schoolNumber)
{
    return {p.baseQuery + p.schoolCondition + p.resetOrder, {schoolNumber}};
}

ListQuery SortStartList(const FilterParameters& p, const QString& shownStatement, const QVariantList& shownParams,
                        const QString& schoolNumber)
{
    // The values are passed on unchanged, so the ORDER BY cut off must not contain a placeholder.
    // With no list shown yet, the school's list is used.
    if (p.sortStart == SortStart::ShownList && !shownStatement.isEmpty())
        return {platform::grid::withoutOrderBy(shownStatement), shownParams};
    return {p.baseQuery + p.schoolCondition, {schoolNumber}};
}

platform::grid::TipText HeaderTip(const FilterParameters& p, bool findingsColumn)
{
    if (findingsColumn && !p.findingsHeaderTipText.isEmpty())
        return {p.headerTipTitle, p.findingsHeaderTipText};
    return {p.headerTipTitle, p.headerTipText};
}

platform::grid::TipText FilterCellTip(const FilterParameters& p, bool findingsColumn)
{
    if (findingsColumn)
        return platform::grid::findingsFilterTip();
    return platform::grid::filterCellTip(p.checkboxLineInFilterTip ? platform::grid::FilterTip::ExamplesCheckboxesAndNote
                                                                   : platform::grid::FilterTip::ExamplesAndNote);
}

}  // namespace surveys::common

/*
 * Keeps one sort mark per column beside the column rules and turns both into an ORDER BY clause.
 * setColumns comes first: it sizes the marks and clears them; clicks then change them and orderBy
 * reads them.
 */
#include "platform/grid/GridSort.h"

#include <QStringList>

namespace platform::grid {

void GridSort::setColumns(const QVector<SortColumn>& columns)
{
    m_columns = columns;
    m_marks.fill(SortMark::None, columns.size());
}

bool GridSort::click(int column, bool addToOthers)
{
    if (column < 0 || column >= m_columns.size() || !m_columns.at(column).sortable)
        return false;
    // An unmarked and a descending column both become ascending, so repeated clicks alternate and
    // do not lead back to unsorted.
    const SortMark next = m_marks.at(column) == SortMark::Ascending ? SortMark::Descending : SortMark::Ascending;
    if (!addToOthers)
        m_marks.fill(SortMark::None);
    m_marks[column] = next;
    m_addedToOthers = addToOthers;
    return true;
}

QString GridSort::orderBy() const
{
    QStringList terms;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_marks.at(i) == SortMark::None || !m_columns.at(i).sortable)
            continue;
        const SortColumn& c = m_columns.at(i);
        const QString direction = m_marks.at(i) == SortMark::Ascending ? QStringLiteral("ASC") : QStringLiteral("DESC");
        const QString ref = c.expression.isEmpty() ? u'[' + c.field + u']' : u'(' + c.expression + u')';
        // Sorting by length first puts the text "9" before "10", which plain text order would
        // reverse.
        if (c.lengthFirst)
            terms.append(u"len(" + ref + u") " + direction + u", " + ref + u' ' + direction);
        else
            terms.append(ref + u' ' + direction);
        if (!m_addedToOthers && !c.thenAscending.isEmpty())
            terms.append(u'[' + c.thenAscending + u"] ASC");
    }
    return terms.isEmpty() ? QString() : u" ORDER BY " + terms.join(u',');
}

SortMark GridSort::mark(int column) const
{
    // A column outside the marks counts as unsorted.
    return m_marks.value(column, SortMark::None);
}

void GridSort::clear()
{
    m_marks.fill(SortMark::None);
}

}  // namespace platform::grid

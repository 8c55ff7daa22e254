/*
 * Answers a grid's questions about its column table: a field's definition, whether it is visible,
 * the total width and a cell's alignment. Field names match without regard to case, and the first
 * match wins.
 */
#include "surveys/common/SurveyColumns.h"

namespace surveys::common {

const ColumnDef* ColumnTable::column(const QString& field) const
{
    for (const ColumnDef& c : columns)
        if (c.field.compare(field, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

ColumnDef* ColumnTable::column(const QString& field)
{
    for (ColumnDef& c : columns)
        if (c.field.compare(field, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

bool ColumnTable::isShown(const QString& field) const
{
    // Two marks can hide a column, its own flag and the table's list; a field without a definition
    // counts as not shown.
    const ColumnDef* c = column(field);
    return c && !c->hidden && !hidden.contains(field, Qt::CaseInsensitive);
}

int ColumnTable::widthTwips() const
{
    int width = extraTwips;
    // With extraTwips 300, a visible column of 1000 and a hidden one of 500, the result is 1300.
    for (const ColumnDef& c : columns)
        if (isShown(c.field))
            width += c.twips;
    return width;
}

QString CaptionText(const QStringList& lines)
{
    return lines.join(QLatin1Char('\n'));
}

Qt::Alignment ColumnAlignment(const ColumnDef& column)
{
    if (column.alignment)
        return column.alignment;
    switch (column.style) {
    case ColumnStyle::Integer:
        return Qt::AlignRight | Qt::AlignVCenter;
    case ColumnStyle::YesNo:
        return Qt::AlignCenter;
    case ColumnStyle::Text:
    case ColumnStyle::DropDown:
        break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

QString FooterSumText(qint64 sum)
{
    return QString::number(sum);
}

}  // namespace surveys::common

#include "surveys/common/SurveyColumns.h"

namespace surveys::common {

const ColumnSpec* GridSpec::column(const QString& field) const
{
    for (const ColumnSpec& c : columns)
        if (c.field.compare(field, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

ColumnSpec* GridSpec::column(const QString& field)
{
    for (ColumnSpec& c : columns)
        if (c.field.compare(field, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

bool GridSpec::isShown(const QString& field) const
{
    const ColumnSpec* c = column(field);
    return c && !c->hidden && !hidden.contains(field, Qt::CaseInsensitive);
}

int GridSpec::widthTwips() const
{
    int width = extraTwips;
    for (const ColumnSpec& c : columns)
        if (isShown(c.field))
            width += c.twips;
    return width;
}

QString CaptionText(const QStringList& lines)
{
    return lines.join(QLatin1Char('\n'));
}

Qt::Alignment ColumnAlignment(const ColumnSpec& column)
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

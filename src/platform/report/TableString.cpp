#include "platform/report/TableString.h"

namespace platform::report {

namespace {

TableColumn parseFormatCell(QStringView cell)
{
    TableColumn column;
    QStringView rest = cell.trimmed();
    if (!rest.isEmpty()) {
        switch (rest.front().unicode()) {
        case u'<': column.align = CellAlign::Left; rest = rest.mid(1); break;
        case u'>': column.align = CellAlign::Right; rest = rest.mid(1); break;
        case u'^': column.align = CellAlign::Centre; rest = rest.mid(1); break;
        default: break;
        }
    }
    qsizetype digits = 0;
    while (digits < rest.size() && rest.at(digits).isDigit())
        ++digits;
    if (digits > 0)
        column.width = rest.left(digits).toInt();
    return column;
}

QChar signOf(CellAlign align)
{
    switch (align) {
    case CellAlign::Left: return u'<';
    case CellAlign::Right: return u'>';
    case CellAlign::Centre: return u'^';
    case CellAlign::Default: break;
    }
    return {};
}

}  // namespace

QString TableData::formatRow() const
{
    QStringList cells;
    for (const TableColumn& c : columns) {
        const QChar sign = signOf(c.align);
        cells.append((sign.isNull() ? QString() : QString(sign)) + QString::number(c.width));
    }
    return cells.join(u'|');
}

TableData ParseTableString(const QString& text, QChar cellSeparator, QChar rowSeparator)
{
    TableData table;
    if (text.isEmpty())
        return table;
    QList<QStringView> rows = QStringView(text).split(rowSeparator);
    if (text.endsWith(rowSeparator))
        rows.removeLast();
    if (rows.isEmpty())
        return table;
    if (!rows.first().trimmed().isEmpty()) {
        for (QStringView cell : rows.first().split(cellSeparator))
            table.columns.append(parseFormatCell(cell));
    }
    for (qsizetype i = 1; i < rows.size(); ++i) {
        QStringList cells;
        for (QStringView cell : rows.at(i).split(cellSeparator))
            cells.append(cell.toString());
        table.rows.append(cells);
    }
    return table;
}

}  // namespace platform::report

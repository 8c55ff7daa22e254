/*
 * Converts between the separator-based table text of the printouts and TableData. Both parsers
 * read the format row through parseFormatCell and split rows into cells copied out of the text;
 * they differ in where the heading comes from and in how a closing cell separator counts.
 * formatRow goes the other way, for the columns only.
 */
#include "platform/report/TableString.h"

namespace platform::report {

namespace {

// Reads sign, "+" and digits in that order, each optional: " >+800x" gives right-aligned, 800
// twips. A cell without digits keeps width 0.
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
    if (!rest.isEmpty() && rest.front() == u'+')
        rest = rest.mid(1);
    qsizetype digits = 0;
    while (digits < rest.size() && rest.at(digits).isDigit())
        ++digits;
    if (digits > 0)
        column.width = rest.left(digits).toInt();
    return column;
}

// A null QChar means no sign; formatRow tests for it and writes the width alone.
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
    // Splitting "<1500|>800;A|B;" at ";" leaves an empty last piece, which is dropped so that it
    // does not count as a row.
    QList<QStringView> rows = QStringView(text).split(rowSeparator);
    if (text.endsWith(rowSeparator))
        rows.removeLast();
    if (rows.isEmpty())
        return table;
    // A blank format row leaves the table without columns, but the rows after it are still read.
    if (!rows.first().trimmed().isEmpty()) {
        for (QStringView cell : rows.first().split(cellSeparator))
            table.columns.append(parseFormatCell(cell));
    }
    // A closing cell separator counts here: "A|B|" gives three cells, the last empty.
    for (qsizetype i = 1; i < rows.size(); ++i) {
        QStringList cells;
        for (QStringView cell : rows.at(i).split(cellSeparator))
            cells.append(cell.toString());
        table.rows.append(cells);
    }
    return table;
}

TableData ParseTableParts(const QString& format, const QString& heading, const QString& body, QChar cellSeparator,
                          QChar rowSeparator)
{
    TableData table;
    if (!format.trimmed().isEmpty()) {
        for (QStringView cell : QStringView(format).split(cellSeparator))
            table.columns.append(parseFormatCell(cell));
    }
    const auto rowsOf = [&](const QString& text) {
        QList<QStringList> rows;
        if (text.isEmpty())
            return rows;
        QList<QStringView> lines = QStringView(text).split(rowSeparator);
        if (text.endsWith(rowSeparator))
            lines.removeLast();
        for (QStringView line : lines) {
            // Just one closing separator is taken off: "A|B|" gives two cells, "A||" gives "A" and
            // an empty one.
            if (line.endsWith(cellSeparator))
                line.chop(1);
            QStringList cells;
            for (QStringView cell : line.split(cellSeparator))
                cells.append(cell.toString());
            rows.append(cells);
        }
        return rows;
    };
    // The heading must go in before the body, since headingRows counts from the first row.
    table.rows = rowsOf(heading);
    table.headingRows = static_cast<int>(table.rows.size());
    table.rows += rowsOf(body);
    return table;
}

}  // namespace platform::report

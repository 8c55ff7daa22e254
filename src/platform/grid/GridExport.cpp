/*
 * Writes the same rows and columns of a grid model in three forms: semicolon text, XML and a
 * spreadsheet in XML. exportRows has each content built whole in memory, hands it to
 * writeFileAtomic and stops at the first failure. The builders walk the rows from 0 up to
 * dataRowCount() and take the columns in the order of the given indexes, which must be valid for
 * the model.
 */
#include "platform/grid/GridExport.h"

#include "platform/base/Text.h"
#include "platform/db/FieldType.h"
#include "platform/db/JetValues.h"
#include "platform/files/Files.h"
#include "platform/grid/GridModel.h"

#include <QDir>
#include <QXmlStreamWriter>

namespace platform::grid {

namespace {

QString caption(const GridColumn& c)
{
    return c.caption.isEmpty() ? c.name : c.caption;
}

// Decides whether sheetFile may store a bare number. An unbound column, or one with a number
// format of its own, goes out as the model's text instead, since a bare number would lose that
// format.
bool isNumberColumn(const GridColumn& c)
{
    return platform::db::isNumberType(c.type) && c.bound && c.numberFormat.isEmpty();
}

QByteArray textFile(const GridModel& model, const QVector<int>& columns)
{
    QByteArray bytes;
    QStringList cells;
    for (int r = 0; r < model.dataRowCount(); ++r) {
        cells.clear();
        for (const int c : columns)
            cells.append(model.text(r, c));
        bytes += textExportLine(cells);
    }
    return bytes;
}

QByteArray xmlFile(const GridModel& model, const QVector<int>& columns)
{
    QByteArray bytes;
    QXmlStreamWriter w(&bytes);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("export"));
    for (int r = 0; r < model.dataRowCount(); ++r) {
        w.writeStartElement(QStringLiteral("row"));
        for (const int c : columns) {
            // The column's name is an attribute and not the tag, so a name with blanks, which XML
            // bars from element names, still gives a well-formed document.
            w.writeStartElement(QStringLiteral("field"));
            w.writeAttribute(QStringLiteral("name"), model.column(c).name);
            if (platform::db::isNull(model.value(r, c)))
                w.writeAttribute(QStringLiteral("null"), QStringLiteral("true"));
            w.writeCharacters(model.text(r, c));
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return bytes;
}

QByteArray sheetFile(const GridModel& model, const QVector<int>& columns)
{
    const QString ss = QStringLiteral("urn:schemas-microsoft-com:office:spreadsheet");
    QByteArray bytes;
    QXmlStreamWriter w(&bytes);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeProcessingInstruction(QStringLiteral("mso-application"), QStringLiteral("progid=\"Excel.Sheet\""));
    // Declared before Workbook is opened, the prefix lands on that element; the default namespace
    // joins the same start tag, which is still open then. Attributes need the prefix, as a default
    // namespace does not cover them.
    w.writeNamespace(ss, QStringLiteral("ss"));
    w.writeStartElement(ss, QStringLiteral("Workbook"));
    w.writeDefaultNamespace(ss);
    w.writeStartElement(ss, QStringLiteral("Worksheet"));
    w.writeAttribute(ss, QStringLiteral("Name"), QStringLiteral("Export"));
    w.writeStartElement(ss, QStringLiteral("Table"));
    auto cell = [&](const QString& type, const QString& text) {
        w.writeStartElement(ss, QStringLiteral("Cell"));
        w.writeStartElement(ss, QStringLiteral("Data"));
        w.writeAttribute(ss, QStringLiteral("Type"), type);
        w.writeCharacters(text);
        w.writeEndElement();
        w.writeEndElement();
    };
    w.writeStartElement(ss, QStringLiteral("Row"));
    // A caption broken by CR LF goes into the header cell as one line.
    for (const int c : columns)
        cell(QStringLiteral("String"), caption(model.column(c)).replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
    w.writeEndElement();
    for (int r = 0; r < model.dataRowCount(); ++r) {
        w.writeStartElement(ss, QStringLiteral("Row"));
        for (const int c : columns) {
            const QVariant v = model.value(r, c);
            if (isNumberColumn(model.column(c)) && !platform::db::isNull(v))
                cell(QStringLiteral("Number"), platform::db::numberText(v.toDouble()));
            else
                cell(QStringLiteral("String"), model.text(r, c));
        }
        w.writeEndElement();
    }
    w.writeEndElement();  // Table
    w.writeEndElement();  // Worksheet
    w.writeEndElement();  // Workbook
    w.writeEndDocument();
    return bytes;
}

}  // namespace

// The cells " a " and "b" give "a;b;" and CR LF, so the last cell has its ";" too; an empty list
// gives a bare CR LF.
QByteArray textExportLine(const QStringList& cells)
{
    QString line;
    for (const QString& cell : cells)
        line += cell.trimmed() + u';';
    return platform::text::toCp1252(line) + "\r\n";
}

Result<ExportFiles> exportRows(const GridModel& model, const QVector<int>& columns, const QString& folder)
{
    const QString dir = platform::files::withTrailingSlash(folder);
    ExportFiles files{dir + u"export.txt", dir + u"export.xml", dir + u"export.xls"};
    if (Status s = platform::files::writeFileAtomic(files.text, textFile(model, columns)); !s.ok())
        return s.error();
    // A failure from here on leaves the files before it in place, so the folder can hold a new
    // export.txt beside an older export.xml and export.xls.
    if (Status s = platform::files::writeFileAtomic(files.xml, xmlFile(model, columns)); !s.ok())
        return s.error();
    if (Status s = platform::files::writeFileAtomic(files.sheet, sheetFile(model, columns)); !s.ok())
        return s.error();
    return files;
}

}  // namespace platform::grid

/*
 * Prints the teachers of the current school with their identification numbers as a seven-column
 * table. The query runs before anything is drawn, so a closed database or a failed query returns
 * its error and leaves the document untouched. The heading row and the body are two tables with
 * the same column widths, because their font and table style differ.
 */
#include "errors/TeacherIdentityPrintout.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/report/Document.h"

namespace errors {

namespace {

// A value as a cell: the table's separators would split it.
QString Cell(const QVariant& value)
{
    QString text = value.isNull() ? QString() : value.toString();
    // "Meier;Kranz" becomes "Meier Kranz"; left in, the semicolon would start a new table row in
    // the middle of the name.
    text.replace(u'|', u' ').replace(u';', u' ');
    return text;
}

}  // namespace

platform::Status IdentnummerDrucken(PrintContext& c)
{
    core::App& app = c.app;
    platform::report::Document& d = c.doc;
    if (!app.db.AdminDb)
        return platform::Error{0, QStringLiteral("KVQVW.MDB ist nicht geöffnet.")};
    auto opened = app.db.AdminDb->openRecordset(
        QStringLiteral("SELECT L61LNNAM, L61LVNAM, L61TT, L61MM, L61JJ, L61MW, L61LIDNR FROM VorgabeLID "
                       "WHERE zSNR = ? ORDER BY L61LNNAM, L61LVNAM"),
        {app.school.CurrentSchoolNumber});
    if (!opened.ok())
        return opened.error();
    platform::db::Recordset& rs = *opened.value();

    d.FontBold(true);
    d.FontSize(12);
    d.Paragraph(QStringLiteral("Lehreridentnummern aus Vorgabedaten"));
    d.Paragraph(QString());
    d.FontSize(9);
    const QString separators = d.TableSeparators();
    d.TableSeparators(QStringLiteral("|;"));
    QString table = QStringLiteral("<2600|<2600|^600|^700|^700|^800|<1800;"
                                   "Nachname|Vorname|Tag|Monat|Jahr|Geschl.|Ident-Nr.");
    d.TableStyle(9);
    d.AddTable(table);
    d.FontBold(false);
    d.TableStyle(7);
    QString body = QStringLiteral("<2600|<2600|^600|^700|^700|^800|<1800");
    int rows = 0;
    for (; !rs.eof(); (void)rs.moveNext()) {
        QStringList cells;
        for (int i = 0; i < 7; ++i)
            cells.append(Cell(rs.value(i)));
        // The semicolon goes before the row, not after it, so the column format stays the first
        // section and no empty row trails at the end.
        body += u';' + cells.join(u'|');
        ++rows;
    }
    if (rows > 0)
        d.AddTable(body);
    d.TableSeparators(separators);
    return {};
}

}  // namespace errors

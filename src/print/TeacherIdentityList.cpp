/*
 * Prints the teachers of the default data as one table under a two-line heading. The headings go
 * into the document first, then the rows are collected from the administration database and added
 * as a single body table. The failure exits share one lambda, which sets the page footer and
 * returns the error, so a failed run still leaves a finished page.
 */
#include "print/TeacherIdentityList.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/report/Document.h"
#include "print/PrintoutBlocks.h"

namespace print {

namespace {

// The widths add up over the second heading: 5000 spans the two name columns of 2500, 2400 the
// three date columns of 800, and 2300 the last two of 800 and 1500.
constexpr auto kHeading1 = u"^5000|^2400|^2300~Lehrername|Geburtsdatum||~";
constexpr auto kHeading2 = u"^2500|^2500|^800|^800|^800|^800|^1500~Nachname|Vorname|Tag|Monat|Jahr|Geschl.|Ident-Nr.~";
constexpr auto kIdentityBodyFormat = u"<2500|<2500|>800|>800|>800|>800|>1500~";
constexpr int kIdentityColumns = 7;

// The cells are read by position, so these seven columns must stay in the order of kHeading2.
constexpr auto kIdentityRowsSql = u"Select L61LNNAM, L61LVNAM, L61TT, L61MM, L61JJ, L61MW, L61LIDNR From VorgabeLID "
                          u"Where zSNR = ? Order By L61LNNAM, L61LVNAM";

}  // namespace

platform::Status IdentnummerDrucken(errors::PrintContext& c)
{
    core::App& app = c.app;
    platform::report::Document& d = c.doc;
    app.print.PrintFileSuffix = QStringLiteral("Lehrer_Identnummern");

    d.HeaderFontSize(8);
    d.PageHeader(u"Lehreridentnummern aus Vorgabedaten|" + app.school.CurrentSchoolNumber + u'|'
                 + app.today().toString(QStringLiteral("dd.MM.yyyy")));
    d.FontBold(true);
    d.TableStyle(9);
    d.AddTable(QString::fromUtf16(kHeading1));
    d.AddTable(QString::fromUtf16(kHeading2));
    d.FontBold(false);
    d.TableStyle(7);

    // The headings stand; what cannot be read ends the list below them.
    const auto unreadable = [&d](const QString& reason) -> platform::Status {
        d.PageFooter(QStringLiteral("|Seite %d"));
        return platform::Error{0, u"Die Lehrervorgabedaten (VorgabeLID) konnten nicht gelesen werden: " + reason};
    };
    if (!app.db.AdminDb)
        return unreadable(QStringLiteral("KVQVW.MDB ist nicht geöffnet."));
    auto opened = app.db.AdminDb->openRecordset(QString::fromUtf16(kIdentityRowsSql), {app.school.CurrentSchoolNumber});
    if (!opened.ok())
        return unreadable(opened.error().description);
    platform::db::Recordset& rs = *opened.value();

    // As cells: a stored "|" or "~" stays inside its cell.
    QList<QStringList> rows;
    // Holds the result of the latest moveNext. A failed step ends the loop, the rows read until
    // then are still printed, and the error is returned after them.
    platform::Status read;
    for (; !rs.eof(); read = rs.moveNext()) {
        if (!read.ok())
            break;
        QStringList row;
        row.reserve(kIdentityColumns);
        for (int i = 0; i < kIdentityColumns; ++i)
            row.append(TextCell(rs.value(i)));
        rows.append(row);
    }
    platform::report::TableData body = platform::report::ParseTableString(QString::fromUtf16(kIdentityBodyFormat), u'|', u'~');
    body.rows = rows;
    body.headingRows = 0;
    d.AddTable(body);
    d.PageFooter(QStringLiteral("|Seite %d"));
    if (!read.ok())
        return unreadable(read.error().description);
    return {};
}

}  // namespace print

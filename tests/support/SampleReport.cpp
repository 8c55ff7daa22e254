/*
 * Prints a fixed list through the report document. BuildSampleDocument registers SamplePageStart
 * and then runs SampleBody between the start and the end of the document; the two share the column
 * header text and the document's font and table settings.
 */
#include "support/SampleReport.h"

#include "platform/report/Document.h"

namespace testing_support {

namespace {

const QString kColumnHeader = QStringLiteral("<1500|<6000~Schlüssel|Klartext~(Kürzel)|(Bezeichnung)~");

}  // namespace

QString SampleRowText(int row)
{
    return u"Klartext " + QString::number(row);
}

void SamplePageStart(platform::report::Document& doc)
{
    doc.HeaderFontSize(8);
    doc.PageHeader(QStringLiteral("Beispielliste|Religionen|vom 02.05.2023"));
    doc.PageFooter(QStringLiteral("|Seite %d"));
    // Page 1 has its column header from the body, below the title, so only later pages get it
    // here.
    if (doc.CurrentPage() > 1) {
        doc.TableSeparators(QStringLiteral("|~"));
        doc.FontSize(8);
        doc.FontBold(true);
        doc.TableStyle(9);
        doc.AddTable(kColumnHeader);
        doc.FontBold(false);
        // The body's rows may go on below this header, so it leaves them the plain font and table
        // style they began with.
        doc.TableStyle(7);
    }
}

void SampleBody(platform::report::Document& doc)
{
    doc.TableSeparators(QStringLiteral("|~"));
    doc.FontSize(10);
    doc.FontBold(true);
    doc.Paragraph(QStringLiteral("Religionen"));
    doc.Paragraph(QString());
    doc.FontSize(8);
    doc.TableStyle(9);
    doc.AddTable(kColumnHeader);
    doc.FontBold(false);
    doc.TableStyle(7);
    QString body = QStringLiteral("<1500|<6000~");
    // Row 7 adds "K07|Klartext 7~".
    for (int row = 1; row <= kSampleRows; ++row)
        body += u'K' + QString::number(row).rightJustified(2, u'0') + u'|' + SampleRowText(row) + u'~';
    doc.AddTable(body);

    doc.Orientation(1);
    doc.NewPage();
    doc.FontSize(10);
    doc.Paragraph(QStringLiteral("Querformat: Seite drei"));
    doc.FontSize(8);
    doc.AddTable(QStringLiteral("<3000|>2000|^2000~links|rechts|mitte~"));
}

void BuildSampleDocument(platform::report::Document& doc)
{
    doc.DocName(QStringLiteral("KVQPC-Druck"));
    doc.OnPageStart(SamplePageStart);
    doc.StartDoc();
    SampleBody(doc);
    (void)doc.EndDoc();
}

}  // namespace testing_support

#include "print/AddressPrintout.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/report/Document.h"
#include "print/PrintoutBlocks.h"

namespace print {

namespace {

constexpr auto kTitleFormat = u"^10800;";
constexpr auto kTitle = u"Adressen Ihrer Schule";
constexpr auto kHeadingFormat = u"^600|^600|^3000|^3000|^800|^900|^1200|^700;";
constexpr auto kBodyFormat = u">600|>600|>3000|>3000|>800|^900|^1200|>700;";
constexpr int kColumns = 8;
constexpr int kBlankRows = 7;

// The stored fields of a row in the order of the columns.
constexpr const char16_t* kFields[kColumns] = {u"B02Merkmal", u"B02PLZ",  u"B02ORT",  u"B02STR",
                                               u"B02HNR",     u"B02Art", u"B02SITZ", u"B02STA"};

// Hidden addresses (predefined by the office, of kind 5, 6 or 7, dated
// before the default data) stay off the sheet; a Null in any of the four
// fields prints the row.
constexpr auto kRowsSql =
    u"SELECT * FROM Satz02 WHERE zSNR = ? AND (Not(B02VOR = 1 And B02DAT < B02VORDAT And (B02ART = '5' Or "
    u"B02ART = '6' Or B02ART = '7')) Or IsNull(B02VOR) Or IsNull(B02DAT) Or IsNull(B02VORDAT) Or IsNull(B02ART)) "
    u"ORDER BY B02STA, B02Merkmal;";

platform::report::TableData titleTable()
{
    return TableOf(QString::fromUtf16(kTitleFormat), {{QString::fromUtf16(kTitle)}});
}

platform::report::TableData headingTable()
{
    return TableOf(QString::fromUtf16(kHeadingFormat),
                   {
                       {QStringLiteral("Adr.-"), {}, {}, {}, QStringLiteral("Haus-"), QStringLiteral("Art"), {}, QStringLiteral("Stand-")},
                       {QStringLiteral("merk-"), QStringLiteral("PLZ"), QStringLiteral("Ort"), QStringLiteral("Straße"), QStringLiteral("nummer"), QStringLiteral("der"),
                        QStringLiteral("Verwaltungs-"), QStringLiteral("ort-")},
                       {QStringLiteral("mal"), {}, {}, {}, {}, QStringLiteral("Adresse"), QStringLiteral("sitz"), QStringLiteral("zuord.")},
                   });
}

}  // namespace

void HauptAdressenLeer(errors::PrintContext& c)
{
    platform::report::Document& d = c.doc;
    // The empty form's title string has no row end; as cells it is the same row.
    d.AddTable(titleTable());
    c.window.PageLineCount += 1;
    d.AddTable(headingTable());
    c.window.PageLineCount += 3;
    d.FontBold(false);
    d.FontSize(8);
    d.TableStyle(7);
    d.FontSize(12);
    d.AddTable(TableOf(QString::fromUtf16(kHeadingFormat), EmptyRows(kBlankRows, kColumns)));
    c.window.PageLineCount += kBlankRows;
}

platform::Status HauptAdressen(errors::PrintContext& c)
{
    core::App& app = c.app;
    if (!app.db.SurveyDb)
        return platform::Error{3024, QStringLiteral("KVQPC.MDB ist nicht geöffnet.")};
    // Opened first, also for the empty form: without the table nothing is printed.
    auto opened = app.db.SurveyDb->openRecordset(QString::fromUtf16(kRowsSql), {app.school.CurrentSchoolNumber});
    if (!opened.ok()) {
        if (IsMissingTable(opened.error())) {
            ShowMissingTable(c);
            return {};
        }
        return opened.error();
    }
    platform::db::Recordset& rs = *opened.value();

    PrintoutOpening(c, QStringLiteral("Adressen|"), 1, 2);
    platform::report::Document& d = c.doc;
    if (app.print.PrintBlankForm) {
        HauptAdressenLeer(c);
        c.window.FormTableEnded = true;
        return {};
    }

    // Each cell read from its own row: a field that cannot be read stays empty.
    QList<QStringList> rows;
    platform::Status read;
    for (; !rs.eof(); read = rs.moveNext()) {
        if (!read.ok())
            break;
        QStringList row;
        row.reserve(kColumns);
        for (const char16_t* field : kFields)
            row.append(TextCell(rs.value(QString::fromUtf16(field))));
        rows.append(row);
    }

    c.window.FormTableEnded = true;
    d.TableStyle(9);
    d.FontBold(true);
    d.AddTable(titleTable());
    d.AddTable(headingTable());
    c.window.PageLineCount = 4;
    d.FontBold(false);
    d.TableStyle(7);
    d.AddTable(TableOf(QString::fromUtf16(kBodyFormat), rows));
    CountBodyRows(c.window, static_cast<int>(rows.size()));
    PrintClosingSignature(c, SignatureLayout::A);
    return read;
}

}  // namespace print

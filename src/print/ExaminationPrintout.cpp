#include "print/ExaminationPrintout.h"

#include "core/App.h"
#include "platform/db/Recordset.h"
#include "platform/report/Document.h"
#include "print/ExaminationSummary.h"
#include "print/PrintoutBlocks.h"
#include "surveys/abitur/AbiReconciliation.h"

#include <cmath>

namespace print {

namespace {

using platform::report::Document;

const QString kNoCandidates = QStringLiteral("Keine Daten über Abiturfachkombinationen vorhanden!");
// Above this count of lines after the list the summary begins a new page.
constexpr int kListBreakLine = 38;

bool isVocational(const QString& form)
{
    return form == u"BK" || form == u"SB";
}

// The candidate heading of a school-form group and the format of its body.
struct CandidateHeading {
    QString table;  // format row and the two heading rows
    QString bodyFormat;
};

CandidateHeading candidateHeading(const QString& form, bool waldorf)
{
    if (isVocational(form)) {
        const QString format = QStringLiteral("^700|^650|^650|^600|^700|^700|^700|^1400|^600|<2450;");
        return {format + QStringLiteral("Lfd.|Schul|Fach-|Abg.-|Geb.-|Ge-|Staat|Prüfungs-|Note|Bemerkung/Aktenzeichen;"
                                        "Nr.|gl.|kl.|art|jahr|schl.|sang.|status||bei Ausnahmegenehmigung;"),
                format};
    }
    if (waldorf) {
        const QString format = QStringLiteral("^650|^550|^600|^550|^600|^1400|^600|<2450;");
        return {format + QStringLiteral("Lfd.|Bild.|Geb.-|Ge-|Staat|Prüfungs-|Note|Bemerkung/Aktenzeichen;"
                                        "Nr.|gang|jahr|schl.|sang.|status||bei Ausnahmegenehmigung;"),
                format};
    }
    return {QStringLiteral("^650|^550|^600|^550|^600|^700|^700|^700|^700|^1400|^600|<2450;"
                           "Lfd.|Bild.|Geb.-|Ge-|Staat|Fach 1|Fach 2|Fach 3|Fach 4|Prüfungs-|Note|"
                           "Bemerkung/Aktenzeichen;"
                           "Nr.|gang|jahr|schl.|sang.|LK1|LK2|GKS|GKM|status||bei Ausnahmegenehmigung;"),
            QStringLiteral("^650|^550|^600|^550|^600|>700|>700|>700|>700|^1400|^600|<2450;")};
}

// The school's candidates in the order the statement gives; false when
// there is nothing to print (the message has been shown).
bool readCandidates(errors::PrintContext& c, const QString& statement, std::unique_ptr<platform::db::Recordset>& out)
{
    auto rs = OpenSchoolRows(c, statement);
    if (!rs.ok()) {
        if (IsMissingTable(rs.error()))
            ShowMissingTable(c);
        return false;
    }
    out = std::move(rs).value();
    return true;
}

QString field(const platform::db::Recordset& rs, const char* name)
{
    return TextCell(rs.value(QLatin1String(name)));
}

// One row per candidate, counted on the page; then the list as one table.
// Without a candidate only the message is shown.
template <typename CellsOf>
bool printCandidateRows(errors::PrintContext& c, platform::db::Recordset& rs, CellsOf cellsOf)
{
    QList<QStringList> rows;
    for (; !rs.eof();) {
        rows.append(cellsOf(rs));
        c.window.PageLineCount += 1;
        if (!rs.moveNext().ok())
            break;
    }
    if (rows.isEmpty()) {
        ShowPrintMessage(c, kNoCandidates);
        return false;
    }
    // A list that runs over the page end leaves the count the page start
    // sets on the new page.
    c.doc.AddTable(TableOf(c.window.BodyRowFormat, rows));
    return true;
}

QStringList resultCells(const platform::db::Recordset& rs)
{
    return {ExaminationStatusText(rs.value(QStringLiteral("X93STAT"))),
            ExaminationGradeText(rs.value(QStringLiteral("X93NOTE"))), field(rs, "X93MEMO")};
}

// A key column of the reconciliation: Null prints one blank.
QString keyCell(const platform::db::Recordset& rs, const char* name)
{
    const QVariant v = rs.value(QLatin1String(name));
    return v.isNull() ? QStringLiteral(" ") : v.toString();
}

}  // namespace

QString ExaminationStatusText(const QVariant& status)
{
    if (status.isNull())
        return {};
    const QString s = status.toString();
    if (s == u"1")
        return QStringLiteral("bestanden");
    if (s == u"2")
        return QStringLiteral("nicht bestanden");
    if (s == u"3")
        return QStringLiteral("nicht zugelassen");
    if (s == u"4")
        return QStringLiteral("freiw. zurückgetr.");
    return {};
}

QString ExaminationGradeText(const QVariant& grade)
{
    if (grade.isNull())
        return {};
    const QString text = grade.toString().trimmed();
    if (text.isEmpty())
        return {};
    // The form is German: the decimal comma, whatever the process locale;
    // a stored point is read as the separator too.
    QString plain = text;
    plain.replace(u',', u'.');
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return grade.toString();
    // One decimal place, halves away from zero.
    const double rounded = std::round(value * 10.0) / 10.0;
    return QString::number(rounded, 'f', 1).replace(u'.', u',');
}

void PrintAbiturCombinations(errors::PrintContext& c)
{
    std::unique_ptr<platform::db::Recordset> rs;
    if (!readCandidates(c, QStringLiteral("SELECT * FROM Satz93 WHERE zSNR = ? ORDER BY X93SLN"), rs))
        return;
    printCandidateRows(c, *rs, [](const platform::db::Recordset& r) {
        return QStringList{field(r, "X93SLN"), field(r, "X93SGL"), field(r, "X93FK"),
                           field(r, "X93ABGART"), field(r, "X93GEB"), field(r, "X93MW"),
                           field(r, "X93NAT")}
               + resultCells(r);
    });
}

void PrintAbiturCombinationsGeneral(errors::PrintContext& c)
{
    std::unique_ptr<platform::db::Recordset> rs;
    if (!readCandidates(c, QStringLiteral("SELECT * FROM Satz93 WHERE zSNR = ? ORDER BY VAL(X93SLN)"), rs))
        return;
    c.window.AbiturTableHeaderOff = 0;
    const QString form = c.app.school.SchoolForm.trimmed();
    const bool trackColumn = form == u"GY" || form == u"GE";
    const bool subjects = !c.app.school.IsWaldorfSchool;
    const bool printed = printCandidateRows(c, *rs, [&](const platform::db::Recordset& r) {
        QStringList cells{field(r, "X93SLN"), field(r, trackColumn ? "X93SGL" : "X93BKZ"), field(r, "X93GEB"),
                          field(r, "X93MW"), field(r, "X93NAT")};
        if (subjects)
            cells << field(r, "X93F1") << field(r, "X93F2") << field(r, "X93F3") << field(r, "X93F4");
        return cells + resultCells(r);
    });
    if (!printed)
        return;
    // The summary begins a page of its own, without the candidate heading.
    c.window.AbiturTableHeaderOff = 1;
    c.doc.NewPage();
}

namespace {

// The reconciliation section; rows that could not be refilled are not
// printed, so no former printout's figures pass for the current ones.
void printReconciliation(errors::PrintContext& c, bool rowsCurrent)
{
    Document& d = c.doc;
    const QString form = c.app.school.SchoolForm.trimmed();
    const bool vocational = isVocational(form);

    d.TableStyle(9);
    d.FontBold(true);
    d.FontSize(8);
    d.Paragraph(QString());
    d.Paragraph(QString());
    d.Paragraph(QStringLiteral("Abgleich der Abiturienten mit bestandenem Abitur zur SCD012(Abgänge) und umgekehrt"));
    d.TableStyle(9);
    d.FontBold(true);
    d.FontSize(8);

    QString bodyFormat;
    if (vocational) {
        d.AddTable(QStringLiteral("^800|^800|^800|^600|^600|^2400|^2400;"
                                  "Schul-|Fach-|Abg.|Geb.|Nat.|Prüfungsergebnisse|SCD012;"
                                  "gl.|kl.|art|jahr||(Prüfungsstatus = 1)|(Abgänge, Art K);"));
        bodyFormat = QStringLiteral("^800|^800|^800|^600|^600|^800|^800|^800|^800|^800|^800;");
        d.AddTable(bodyFormat + QStringLiteral("|||||Zus.|M|W|Zus.|M|W;"));
    } else {
        d.AddTable(QStringLiteral("^1000|^1000|^1000|^3000|^3000;"
                                  "BGKZ|Geburts-|Staats-|Prüfungsergebnisse|SCD012;"
                                  "|jahr|ang.|(Prüfungsstatus = 1)|(Abgänge, Art K);"));
        bodyFormat = QStringLiteral("^1000|^1000|^1000|^1000|^1000|^1000|^1000|^1000|^1000;");
        d.AddTable(bodyFormat + QStringLiteral("|||zusammen|männlich|weiblich|zusammen|männlich|weiblich;"));
    }
    c.window.PageLineCount = 3;
    d.FontBold(false);
    d.TableStyle(7);

    const QString order = vocational ? QStringLiteral("X93SGL, X93FKS, GebJg, Aus, Staat")
                                     : QStringLiteral("X93BKZ, GebJg, Aus, Staat");
    auto rs = OpenSchoolRows(c, u"SELECT * FROM AbiPLZwischenTabelle WHERE zSNR = ? ORDER BY " + order);
    if (!rs.ok()) {
        if (IsMissingTable(rs.error()))
            ShowMissingTable(c);
        return;
    }
    QList<QStringList> rows;
    for (platform::db::Recordset& r = *rs.value(); rowsCurrent && !r.eof();) {
        QStringList cells;
        if (vocational)
            cells << keyCell(r, "X93SGL") << keyCell(r, "X93FKS") << keyCell(r, "X93AARTB");
        else
            cells << keyCell(r, (form == u"GY" || form == u"GE") ? "X93SGL" : "X93BKZ");
        cells << field(r, "GebJg") << field(r, "Staat");
        for (const char* count : {"X93Zusammen", "X93Maennlich", "X93Weiblich", "V54Zusammen", "V54Maennlich",
                                  "V54Weiblich"})
            cells << CountCell(r.value(QLatin1String(count)));
        rows.append(cells);
        if (!r.moveNext().ok())
            break;
    }
    d.AddTable(TableOf(bodyFormat, rows));
}

}  // namespace

void HauptAbiSCD012Abgleich(errors::PrintContext& c)
{
    printReconciliation(c, true);
}

platform::Status PrintAbitur(errors::PrintContext& c)
{
    Document& d = c.doc;
    const QString form = c.app.school.SchoolForm.trimmed();
    const bool vocational = isVocational(form);

    // The opening and the candidate heading.
    PrintoutOpening(c, QStringLiteral("Abiturpr.ergeb.|"), 3, 1);
    const CandidateHeading h = candidateHeading(form, c.app.school.IsWaldorfSchool);
    d.AddTable(h.table);
    c.window.BodyRowFormat = h.bodyFormat;
    c.window.PageLineCount = 3;
    d.FontBold(false);
    d.TableStyle(7);

    // The blank form: writing rows under the heading.
    if (c.app.print.PrintBlankForm) {
        PrintBlankRows(c, 6, false);
        c.window.FormTableEnded = true;
        return {};
    }

    // The candidates.
    if (vocational)
        PrintAbiturCombinations(c);
    else
        PrintAbiturCombinationsGeneral(c);

    // A full first page sends the summary to the next.
    if (c.window.PageLineCount > kListBreakLine) {
        c.window.FormTableEnded = true;
        d.NewPage();
    }

    // The summary tables.
    if (vocational)
        HauptAbiSummeBK(c);
    else
        HauptAbiSumme(c);

    // The reconciliation, refilled from the candidates and leavers
    // just before it is printed.
    bool refilled = surveys::abitur::FillAbiReconciliationGermans(c.app).ok();
    refilled = refilled && surveys::abitur::FillAbiReconciliationForeigners(c.app).ok();
    printReconciliation(c, refilled);

    // Date, stamp and signature.
    PrintSignatureBlock(c, SignatureLayout::A, 6);
    c.window.FormTableEnded = true;
    return {};
}

}  // namespace print

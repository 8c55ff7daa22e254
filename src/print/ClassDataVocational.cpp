/*
 * Prints the filled class-data form of vocational classes, either as one table of class rows or
 * class by class with tables of details below. PrintClassDataVocational opens the classes and, for
 * the full extent, reads the detail rows into hashes keyed by class before it walks the classes.
 * Helper functions turn stored rows into lists of cells, which must have as many cells as the
 * format string printed with them. The line count in the window state runs on from class to class
 * and decides the page breaks. Both extents end in printClosing, which a failed walk skips.
 */
#include "print/ClassDataVocational.h"

#include "core/App.h"
#include "platform/db/Recordset.h"
#include "platform/report/Document.h"
#include "print/ClassDataBlocks.h"
#include "print/ClassDataGeneral.h"
#include "print/PrintoutBlocks.h"
#include "print/TeachingPrintouts.h"

#include <QHash>

#include <algorithm>
#include <optional>

namespace print {

namespace {

using errors::PrintContext;
using platform::db::Recordset;
using platform::report::Document;

// A class's detail rows are found by short name and part-class number.
QString classKey(const QVariant& shortName, const QVariant& partClass)
{
    // The separator keeps the two parts apart: "1" with "23" and "12" with "3" would otherwise
    // give the same key. Detail rows and class rows both get their key here, so a change applies
    // to both sides of the lookup.
    return ClassRowKey(TextCell(shortName)) + u'\x1f' + ClassRowKey(TextCell(partClass));
}

// The detail rows of the classes, each list in the order its statement returned the rows. Looking
// up a class without rows gives an empty list, which the printout takes as "no such table".
struct VocationalChildren {
    QHash<QString, QList<VocationalOrigin>> origins;
    QHash<QString, QList<VocationalNationality>> nationalities;
    QHash<QString, QList<QStringList>> regional;
    QHash<QString, QList<QStringList>> places;
    QHash<QString, QList<QStringList>> residences;
    QHash<QString, QList<QStringList>> ages;
};

// Reads the rows of the statement (its first two columns the class's short
// name and part-class number); a statement that fails to open, or a walk
// that fails partway, returns its failure.
template <typename Take>
platform::Status readByClass(PrintContext& c, const QString& statement, Take take)
{
    return ForEachSchoolRow(c, statement, [&take](const Recordset& r) { take(r, classKey(r.value(0), r.value(1))); });
}

// The detail rows of the classes into `k`; the failure of a walk ends the reading.
platform::Status readChildren(PrintContext& c, VocationalChildren& k)
{
    // The column order of this statement is fixed by the reading below: columns 0 and 1 make the
    // key, and 2 to 12 are taken by position.
    if (platform::Status s = readByClass(c,
                QStringLiteral("SELECT K82XYKL, K82TK, K82SNR, K82SF, K82KART, K82S, K82AL, K82SW, K82ALW, K86OHNE, "
                               "K866M, K8612M, K8618M FROM Satz82 WHERE zSNR = ? "
                               "ORDER BY K82XYKL, K82TK, K82SNR, K82SF, k82kart"),
                [&k](const Recordset& r, const QString& key) {
                    // The values fill VocationalOrigin in the order its members are declared. As
                    // the members are texts throughout, two swapped columns would still compile
                    // and would only show as numbers under the wrong heading.
                    k.origins[key].append({TextCell(r.value(2)), TextCell(r.value(3)), TextCell(r.value(4)),
                                           CountCell(r.value(5)), CountCell(r.value(6)), CountCell(r.value(7)),
                                           CountCell(r.value(8)), CountCell(r.value(9)), CountCell(r.value(10)),
                                           CountCell(r.value(11)), CountCell(r.value(12))});
                }); !s.ok())
        return s;
    if (platform::Status s = readByClass(c,
                QStringLiteral("SELECT K83XYKL, K83TK, K83NAT, K83AL, K83ALW FROM Satz83 WHERE zSNR = ? "
                               "ORDER BY K83XYKL, K83TK, K83NAT"),
                [&k](const Recordset& r, const QString& key) {
                    k.nationalities[key].append({TextCell(r.value(2)), CountCell(r.value(3)), CountCell(r.value(4))});
                }); !s.ok())
        return s;
    if (platform::Status s = readByClass(c,
                QStringLiteral("SELECT X96XYKL, X96TK, X96AO, X96S FROM Satz96 WHERE zSNR = ? "
                               "ORDER BY X96XYKL, X96TK, X96AO"),
                [&k](const Recordset& r, const QString& key) {
                    k.regional[key].append({TextCell(r.value(2)), CountCell(r.value(3))});
                }); !s.ok())
        return s;
    if (platform::Status s = readByClass(c,
                QStringLiteral("SELECT K85XYKL, K85TK, K85BET, K85TR FROM Satz85 WHERE zSNR = ? "
                               "ORDER BY K85XYKL, K85TK"),
                [&k](const Recordset& r, const QString& key) {
                    // This list has two cells a row and the regional one above has two as well;
                    // TrainingPlaceLines joins them into the four cells of the training-place
                    // table.
                    k.places[key].append({CountCell(r.value(2)), CountCell(r.value(3))});
                }); !s.ok())
        return s;
    // With the option off the hash stays empty, so the class walk finds no residences and builds
    // no table; it needs no test of the option itself. The age structure below works the same way.
    if (c.app.options.ResidenceSheetOption)
        if (platform::Status s = readByClass(c,
                    QStringLiteral("SELECT X94XYKL, X94TK, X94PLZ, X94WO, X94S FROM Satz94 WHERE zSNR = ? "
                                   "ORDER BY X94XYKL, X94TK, X94WO"),
                    [&k](const Recordset& r, const QString& key) {
                        k.residences[key].append({TextCell(r.value(2)), TextCell(r.value(3)), TextCell(r.value(4))});
                    }); !s.ok())
            return s;
    if (c.app.options.AgeStructureOption)
        if (platform::Status s = readByClass(c,
                    QStringLiteral("SELECT X95XYKL, X95TK, X95JAHR, X95NAT, X95S, X95SW FROM Satz95 WHERE zSNR = ? "
                                   "ORDER BY X95XYKL, X95TK, X95JAHR"),
                    [&k](const Recordset& r, const QString& key) {
                        k.ages[key].append({TextCell(r.value(2)), TextCell(r.value(3)), CountCell(r.value(4)),
                                            CountCell(r.value(5))});
                    }); !s.ok())
            return s;
    return {};
}

// A value counts as true when YesNoCell gives a text for it, so the test agrees with what a yes/no
// cell would show.
bool isTrue(const QVariant& value)
{
    return !YesNoCell(value).isEmpty();
}

// The two rows of a class; the prison cell only on a prison school's form,
// the half-year cell only on a "BK" form.
QList<QStringList> classRows(const Recordset& r, const QString& teacher, bool prisonColumn, bool prisonSchool,
                             bool halfYears)
{
    const auto text = [&r](const char* field) { return TextCell(r.value(QString::fromLatin1(field))); };
    const auto count = [&r](const char* field) { return CountCell(r.value(QString::fromLatin1(field))); };
    // The first row carries the class's texts, the total pupils and the foreign pupils; the second
    // carries only the female counts. Without the two optional columns each has 14 cells, with one
    // of them 15 and with both 16. The order must match VocationalHeadingOf and rowsOnlyFormat.
    QStringList z{text("K81ADKZ")};
    if (prisonColumn)
        z.append(prisonSchool && isTrue(r.value(QStringLiteral("K81JVA"))) ? QStringLiteral("x") : QString());
    z << text("K81XYKL") << text("K81TK") << text("K81SGL") << text("K81FK") << text("K81OF") << text("K81JGT")
      << text("K81FSP") << text("K81FSP2") << YesNoCell(r.value(QStringLiteral("K81SBH"))) << teacher
      << QStringLiteral("z") << count("K81S") << count("K81AL");
    // Pads the second row so that its marker and two counts stand under those of the first. With
    // 14 cells above, 11 empty ones are followed by three filled ones.
    QStringList w;
    for (qsizetype i = 0; i < z.size() - 3; ++i)
        w.append(QString());
    w << QStringLiteral("w") << count("K81SW") << count("K81ALW");
    // The half-year cell has to come after the padding, which takes the last three cells of the
    // first row to be the marker and the two counts.
    if (halfYears) {
        z.append(YesNoCell(r.value(QStringLiteral("K81VERHJ"))));
        w.append(QString());
    }
    return {z, w};
}

// The row format of the rows-only extent, with one column more for the prison mark and one more
// for the half-year: 14, 15 or 16 columns, matching classRows. It is also printed with the heading
// rows of VocationalHeadingOf, whose own format goes unused in that extent.
QString rowsOnlyFormat(bool halfYears, bool prison)
{
    if (prison)
        return halfYears ? QStringLiteral("<430|>500|<800|<600|<700|<700|<600|<600|<600|<600|>1150|>800|^300|>800|>700|>600;")
                         : QStringLiteral("<430|>500|<800|<600|<700|<700|<600|<600|<600|<600|>1150|>800|^300|>800|>700;");
    return halfYears ? QStringLiteral("<430|<800|<600|<700|<700|<600|<600|<600|<600|>1150|>800|^300|>800|>700|>600;")
                     : QStringLiteral("<430|<800|<600|<700|<700|<600|<600|<600|<600|>1150|>800|^300|>800|>700;");
}

platform::Status printClosing(PrintContext& c, const ClassDataRun& run)
{
    c.window.FormTableEnded = true;
    // The class sums are left out under survey code "V08"; the closing counts and the signature do
    // not depend on the code.
    if (c.app.print.PrintSurveyCode != u"V08")
        PrintClassSumsVocational(c, run.totals);
    auto signature = PrintClassClosingCounts(c, true);
    // Three outcomes: a failure is passed on, a false value ends the form without a signature
    // block but with success, and a true value goes on to print the block.
    if (!signature.ok() || !signature.value())
        return signature.ok() ? platform::Status{} : platform::Status{signature.error()};
    PrintSignatureBlock(c, SignatureLayout::A, 10);
    return {};
}

}  // namespace

QList<QStringList> VocationalDetailLines(const QList<VocationalOrigin>& origins,
                                         const QList<VocationalNationality>& nationalities)
{
    QList<QStringList> originLines;
    for (const VocationalOrigin& o : origins) {
        // Each entry takes two lines, so the room for both is tested before either is added, and a
        // pair is never split. At the limit of 100 lines, 98 leave room for the fiftieth origin
        // and the fifty-first is dropped.
        if (originLines.size() + 2 > kChildLines)
            break;
        originLines.append({o.schoolNumber, o.schoolForm, o.kind, QStringLiteral("z"), o.pupils, o.foreign,
                            o.withoutCredit, o.credit6, o.credit12, o.credit18});
        originLines.append({QString(), QString(), QString(), QStringLiteral("w"), o.femalePupils, o.femaleForeign,
                            QString(), QString(), QString(), QString()});
    }
    QList<QStringList> nationalityLines;
    for (const VocationalNationality& n : nationalities) {
        if (nationalityLines.size() + 2 > kChildLines)
            break;
        nationalityLines.append({n.nationality, QStringLiteral("z"), n.foreign});
        nationalityLines.append({QString(), QStringLiteral("w"), n.femaleForeign});
    }
    // The longer side sets the number of lines, and the shorter one is filled up with empty cells,
    // so that a line has 10 + 3 = 13 cells. Two origins and one nationality give four lines, the
    // last two with empty nationality cells.
    const qsizetype count = std::max(originLines.size(), nationalityLines.size());
    QList<QStringList> out;
    out.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        out.append((i < originLines.size() ? originLines[i] : EmptyRows(1, 10).first())
                   + (i < nationalityLines.size() ? nationalityLines[i] : EmptyRows(1, 3).first()));
    return out;
}

QList<QStringList> TrainingPlaceLines(const QList<QStringList>& regional, const QList<QStringList>& places)
{
    // An entry takes one line here, not two, so the limit is applied to the longer list directly.
    // Three regional origins and one place give three lines, with the two place cells empty in the
    // second and third.
    const qsizetype count = std::min<qsizetype>(std::max(regional.size(), places.size()), kChildLines);
    QList<QStringList> out;
    out.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        out.append((i < regional.size() ? regional[i] : EmptyRows(1, 2).first())
                   + (i < places.size() ? places[i] : EmptyRows(1, 2).first()));
    return out;
}

VocationalHeading VocationalHeadingOf(const QString& schoolForm, bool prisonSchool)
{
    // Column by column, format, first row and second row must gain the same number of cells: the
    // prison column is put in after the first, the half-year column at the end.
    const bool halfYears = schoolForm.trimmed() == u"BK";
    QString format = prisonSchool
                         ? QStringLiteral("<430|>500|<800|<600|<700|<700|<600|<600|<600|<600|>1150|>800|^300|>800|>700")
                         : QStringLiteral("<430|<800|<600|<700|<700|<600|<600|<600|<600|>1150|>800|^350|>800|>700");
    QString first = QStringLiteral("Adr|%1Kurz-|TKM|Schul-|Fach-|Org.-|Jahr-|FSP1|FSP2|Intensivpäd.|Lehrer-||Schüler|Ausl.-")
                        .arg(prisonSchool ? QStringLiteral("JVA|") : QString());
    QString second = QStringLiteral("|%1bez.||glied.|klasse|form|gang|||Förd. SBH|kurzb.||insg.|zahl")
                         .arg(prisonSchool ? QStringLiteral("|") : QString());
    if (halfYears) {
        format += u"|>600";
        first += u"|Verk.";
        second += u"|halbj.";
    }
    // The closing semicolons are added last, since the half-year column still has to be appended
    // to all three texts. The result can be given to AddTable as format followed by rows.
    return {format + u';', first + u';' + second + u';'};
}

platform::Status PrintClassDataVocational(PrintContext& c, const ClassDataRun& run)
{
    Document& d = c.doc;
    errors::PrintWindowState& w = c.window;
    const core::PrintRequest& request = c.app.print;
    const QString form = c.app.school.SchoolForm.trimmed();
    const bool halfYears = form == u"BK";

    // The default order is by class key; 1 sorts by teacher code and 2 by short name. The order
    // affects only the sequence of the classes, as details are found by key and not by position.
    QString order = QStringLiteral(" ORDER BY K81KLAK, K81TK;");
    if (request.ClassPrintSortOrder == 1)
        order = QStringLiteral(" ORDER BY K81LEHK;");
    else if (request.ClassPrintSortOrder == 2)
        order = QStringLiteral(" ORDER BY K81XYKL, K81TK;");
    std::unique_ptr<Recordset> opened;
    // Success without a recordset also ends the printout here, with a success status and nothing
    // further printed.
    if (platform::Status s = OpenClassRows(c, order, opened); !s.ok() || !opened)
        return s;
    Recordset& classes = *opened;
    // If the master record cannot be opened or has no row, the mark stays false and printing goes
    // on without the prison column in the full extent.
    bool prisonSchool = false;
    if (auto master = OpenSchoolRows(c, QStringLiteral("SELECT B01JVA FROM Satz01 WHERE zSNR = ?")); master.ok()
        && !master.value()->eof())
        prisonSchool = isTrue(master.value()->value(0));
    // Without classes the message takes the place of the form: neither heading, sums nor signature
    // is printed, and the status is still success.
    if (classes.eof()) {
        ShowPrintMessage(c, QStringLiteral("Keine KLD323-Daten vorhanden!"));
        return {};
    }
    const auto teacherOf = [&request](const Recordset& r) {
        return TeacherCodeCell(r.value(QStringLiteral("K81LEHK")), request.PrintForSchoolAuthority,
                               request.PrintSchoolOwnership);
    };

    if (request.ClassPrintExtent == 1) {
        // The heading follows the school's prison mark as loaded, the prison
        // cell its master record.
        const bool prisonColumn = c.app.school.IsPrisonSchool;
        const QString format = rowsOnlyFormat(halfYears, prisonColumn);
        w.ClassPrintSection = 1;
        d.FontSize(8);
        d.TableStyle(9);
        d.FontBold(true);
        d.Paragraph(QString());
        d.AddTable(format + VocationalHeadingOf(form, prisonColumn).rows);
        // One empty paragraph and two heading rows make the three lines. This extent only counts
        // its lines; it has no page test of its own.
        w.PageLineCount += 3;
        d.FontBold(false);
        d.TableStyle(7);
        // The walk moves the recordset itself, so the callback reads the current class through the
        // same `classes` reference.
        if (platform::Status walked = platform::db::ForEachRow(classes, [&] {
            d.AddTable(TableOf(format, classRows(classes, teacherOf(classes), prisonColumn, prisonSchool, halfYears)));
            w.PageLineCount += 2;
        }); !walked.ok())
            return walked;
        return printClosing(c, run);
    }

    // The details are read for the whole school in one pass per table, before the walk, so that
    // each class needs only lookups and no statements of its own.
    VocationalChildren children;
    if (platform::Status s = readChildren(c, children); !s.ok())
        return s;
    // In this extent the heading and the cells both follow the master record, so the same mark is
    // passed twice to classRows below.
    const VocationalHeading heading = VocationalHeadingOf(form, prisonSchool);
    if (platform::Status walked = platform::db::ForEachRow(classes, [&] {
        const QString key = classKey(classes.value(QStringLiteral("K81XYKL")), classes.value(QStringLiteral("K81TK")));
        w.PageLineCount += 2 + 2;  // the heading and the two class rows

        const QList<VocationalOrigin> origins = children.origins.value(key);
        const QList<VocationalNationality> nationalities = children.nationalities.value(key);
        // A class without origins and nationalities prints its rows only.
        const bool details = !origins.isEmpty() || !nationalities.isEmpty();
        std::optional<TitledTable> childTable;
        std::optional<TitledTable> trainingTable;
        std::optional<TitledTable> residenceTable;
        std::optional<TitledTable> ageTable;
        // The training, residence and age tables are built only inside this branch. A class that
        // has ages or residences but neither origins nor nationalities therefore prints none of
        // them.
        if (details) {
            const QList<QStringList> lines = VocationalDetailLines(origins, nationalities);
            // The three formats describe the title, the column heads and the lines, and their
            // widths add up: 850 + 650 + 500 + 300 + 1100 is the 3400 of the first title cell,
            // four times 875 the 3500 of the second.
            childTable = TitledTable{
                QStringLiteral("<3400|^3500|<1900;Herkunft der |KLD Anrechnung|Ausländ. ;"
                               "Schüler/Schülerinnen|Schüler Anzahl|Schüler/innen;"),
                QStringLiteral(">850|>650|>500|^300|<1100|^875|^875|^875|^875|<750|^300|>850;"
                               "Schul-|Schul-|Art||Schülerzahl|OHNE|Mit 6M|Mit 12M|Mit 18M|Staats-||Schüler-;"
                               "nummer|form|||insg.   Ausl.|Anrech.|Anrech.|Anrech.|Anrech.|angeh.||zahl;"),
                QStringLiteral(">850|>650|>500|^300|>550|>550|^875|^875|^875|^875|>750|^300|>850;"),
                lines, 4 + static_cast<int>(lines.size()), 2, 9, 0};
            const QList<QStringList> places =
                TrainingPlaceLines(children.regional.value(key), children.places.value(key));
            if (!places.isEmpty())
                trainingTable = TitledTable{
                    QStringLiteral("^2950|^2950;Regionale Herkunft|KLD;(Ausbildungsort)|Ausbildungsort;"),
                    QStringLiteral("^2100|^850|^1475|^1475;Ausbildungsort|Schüler- zahl|Schüler mit Ausb.|"
                                   "Schüler mit Ausb.;||im Betrieb|beim Träger;"),
                    QStringLiteral("<2100|^850|^1475|^1475;"), places, 5 + static_cast<int>(places.size()), 5, 9, 5};
            if (const auto rows = children.residences.value(key); !rows.isEmpty())
                residenceTable = TitledTable{QStringLiteral("^5050;Wohnort der Schüler/Schülerinnen"),
                                             QStringLiteral(">1100|2850|>1100;Postleitzahl|Wohnort|Schülerzahl;"),
                                             QStringLiteral(">1100|2850|>1100;"), rows,
                                             2 + static_cast<int>(rows.size()), 3, 7, 0};
            if (const auto rows = children.ages.value(key); !rows.isEmpty())
                ageTable = TitledTable{QStringLiteral("^3400;Altersstruktur aller Schüler/Schülerinnen"),
                                       QStringLiteral(">800|>800|>900|>900;Geb.|Staats-|Schüler-|Schüler-;"
                                                      "Jahr|ang.|insg|weibl.;"),
                                       QStringLiteral(">800|>800|>900|>900;"), rows,
                                       3 + static_cast<int>(rows.size()), 4, 7, 0};
        }

        // The test counts the lines so far plus the four of this class, but not its child tables,
        // which come later. PageHasRows keeps the first class from being moved to a new page.
        if (w.PageLineCount > kPageLines && w.PageHasRows > 0) {
            w.ClassPrintSection = 0;
            d.NewPage();
            // Five is what the first class reaches on a fresh document: the starting count of 1
            // plus the four lines added above. The four must be included again, because they now
            // stand on the new page.
            w.PageLineCount = 5;
        }
        d.FontSize(8);
        d.FontBold(true);
        w.ClassPrintSection = 0;
        d.TableStyle(9);
        d.AddTable(heading.format + heading.rows);
        d.FontBold(false);
        d.TableStyle(7);
        // The section mark is 0 while the heading is printed and 1 from the class rows on, so it
        // has to change between these two tables.
        w.ClassPrintSection = 1;
        d.AddTable(TableOf(heading.format, classRows(classes, teacherOf(classes), prisonSchool, prisonSchool,
                                                     halfYears)));
        if (childTable) {
            PrintTitledTable(c, *childTable, 67);
            if (trainingTable)
                PrintTitledTable(c, *trainingTable, 66);
        }
        w.PageHasRows = 1;
        if (residenceTable)
            PrintTitledTable(c, *residenceTable, 68);
        if (ageTable) {
            d.TableStyle(7);
            d.FontBold(true);
            PrintTitledTable(c, *ageTable, 67);
        }
        // An empty line parts this class from the next one as long as the page has room: a count
        // of 70 still gets it and becomes 71, while 71 gets none.
        if (w.PageLineCount <= 70) {
            w.ClassPrintSection = 0;
            w.PageLineCount += 1;
            d.Paragraph(QString());
        }
    }); !walked.ok())
        return walked;
    return printClosing(c, run);
}

}  // namespace print

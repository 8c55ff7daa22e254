/*
 * Prints the filled class-data forms of Waldorf schools and of adult education, which share one
 * course of printing and differ by a Group value. The two public functions at the end only choose
 * the group; printClassData opens the classes, takes the table layout for the school number and
 * prints either rows alone or each class with its details. For the details it reads the child rows
 * into hashes first and looks them up by class key during the walk. The line count, the section
 * mark and PageHasRows live in the shared window state, so the order in which they are set
 * matters. After a complete walk printClosing adds sums, counts and signature.
 */
#include "print/ClassDataWaldorf.h"

#include "core/App.h"
#include "platform/db/Recordset.h"
#include "platform/report/Document.h"
#include "print/ClassDataBlocks.h"
#include "print/ClassDataGeneral.h"
#include "print/PrintoutBlocks.h"
#include "core/SpecialSchools.h"

#include <QHash>

#include <algorithm>
#include <optional>

namespace print {

namespace {

using errors::PrintContext;
using platform::db::Recordset;
using platform::report::Document;

// The branch taken wherever the two forms differ: which details are read, the columns, the sums
// and the entry ages.
enum class Group { Waldorf, AdultEducation };

// The detail rows of the classes into `k`; the failure of a walk ends the reading.
platform::Status readChildren(PrintContext& c, Group group, ClassChildren& k)
{
    // Care and entry ages are read for Waldorf schools only. For adult education their hashes stay
    // empty, and the printout then finds nothing to show for them.
    const bool waldorf = group == Group::Waldorf;
    if (platform::Status s = ReadClassOrigins(c,
                                              waldorf ? QStringLiteral("ORDER BY K82KLAKX, k82snr, K82SF, k82kart")
                                                      : QStringLiteral("ORDER BY K82KLAKX, K82SF, K82KART"),
                                              k);
        !s.ok())
        return s;
    if (platform::Status s = ReadClassNationalities(c, k); !s.ok())
        return s;
    if (waldorf)
        if (platform::Status s = ReadClassCare(c, k); !s.ok())
            return s;
    // The residence and age rows depend on the school's options; with an option off the hash stays
    // empty and no table is built later. A residence row has two cells here, place and pupils, to
    // match its two-column format.
    if (c.app.options.ResidenceSheetOption)
        if (platform::Status s = ForEachClassRow(c,
                        QStringLiteral("SELECT X94KLAKX, X94WO, X94S FROM Satz94 WHERE zSNR = ? "
                                       "ORDER BY X94KLAKX, X94WO"),
                        [&k](const Recordset& r, const QString& key) {
                            k.residences[key].append({TextCell(r.value(1)), TextCell(r.value(2))});
                        }); !s.ok())
            return s;
    if (c.app.options.AgeStructureOption)
        if (platform::Status s = ReadClassAges(c, k); !s.ok())
            return s;
    if (waldorf)
        if (platform::Status s = ReadClassEntryAges(c, k); !s.ok())
            return s;
    return {};
}

// The class table of a group: its heading (format and rows) and the format
// of its rows, by layout and extent.
struct ClassTable {
    // The heading already begins with the format and goes to AddTable as it is, while `format` is
    // kept apart for the class rows, which are printed with the same columns but without the
    // heading texts.
    QString heading;
    QString format;
    bool subjectClass = false;  // layout B: the column of the subject class
};

// Layout B has a column for the subject class after the fifth, which makes 15 columns instead of
// 14. The flag returned with it tells classRows to put in the matching cell; format and flag must
// change together.
ClassTable waldorfTable(const QString& schoolNumber, bool rowsOnly)
{
    const bool layoutB = core::IsWaldorfSchoolWithOwnRulesByEitherNumber(schoolNumber);
    const QString focus = rowsOnly ? QStringLiteral("FSP1|FSP2") : QStringLiteral("SP1|SP2");
    if (layoutB) {
        // In the rows-only extent the tenth column keeps neither alignment nor width.
        const QString format =
            rowsOnly ? QStringLiteral("<430|<500|<500|<600|<750|<750|<850|<750|<750||>750|^1150|<300|>800|>750;")
                     : QStringLiteral("<430|<500|<500|<600|<750|<750|<850|<750|<750|>750|>750|^1150|<300|>800|>750;");
        return {format + u"Adr|Jg|Par.|TKM|Schul-|Fach-|Klassen-|Org.-|Jg|Förd.-|Förd.-|Intensivpäd.||Schüler|Ausl.-;"
                    + u"||||glied.|klasse|art|form|(TK)|" + focus + u"|Förd. SBH||insg.|zahl;",
                format, true};
    }
    const QString format = QStringLiteral("<430|<750|<750|<750|<750|<850|<750|<750|<750|<750|^1150|<300|>800|>750;");
    return {format + u"Adr|Jg|Par.|TKM|Schul-|Klassen-|Org.-|Jg|Förd.-|Förd.-|Intensivpäd.||Schüler|Ausl.-;"
                + u"||||glied.|art|form|(TK)|" + focus + u"|Förd. SBH||insg.|zahl;",
            format, false};
}

// The same pairing as for Waldorf schools: 9 columns with the subject class, 8 without. The extent
// plays no part here, so both extents print the same heading.
ClassTable adultEducationTable(const QString& schoolNumber)
{
    if (core::IsCollegeWithOwnRulesByEitherNumber(schoolNumber)) {
        const QString format = QStringLiteral("<430|<1500|<1700|<600|<1300|<1000|<300|>1200|>1200;");
        return {format + u"Adr|Semester-|Bild.gang-|TKM|Fachklasse|Org.-||Studierende|Studierende;"
                         u"|nummer|kennzeichen|||form||insgesamt|Ausländer;",
                format, true};
    }
    const QString format = QStringLiteral("<430|<1500|<1700|<600|<1000|<300|>1200|>1200;");
    return {format + u"Adr|Semester-|Bild.gang-|TKM|Org.-||Studierende|Studierende;"
                     u"|nummer|kennzeichen||form||insgesamt|Ausländer;",
            format, false};
}

QList<QStringList> classRows(const Recordset& r, Group group, bool subjectClass)
{
    const auto text = [&r](const char* field) { return TextCell(r.value(QString::fromLatin1(field))); };
    const auto count = [&r](const char* field) { return CountCell(r.value(QString::fromLatin1(field))); };
    // The first four cells are common to both groups. Waldorf rows then have 7 more, or 8 with the
    // subject class, and adult education rows 1 or 2; three cells for marker and counts follow in
    // each case. That gives 14 or 15 against 8 or 9, as the formats require.
    QStringList z{text("K81ADKZ"), text("K81JG"), text("K81P"), text("K81TK")};
    if (group == Group::Waldorf) {
        z << text("K81SGL");
        if (subjectClass)
            z << text("K81FK");
        z << text("K81KART") << text("K81OF") << text("K81JGT") << text("K81FSP") << text("K81FSP2")
          << YesNoCell(r.value(QStringLiteral("K81SBH"))).toUpper();
    } else {
        if (subjectClass)
            z << text("K81FK");
        z << text("K81OF");
    }
    // The second row is made while the first still lacks its marker and counts, so its empty cells
    // reach exactly up to the marker. Taking the size after the next line would shift the female
    // counts by three columns.
    QStringList w = EmptyRows(1, static_cast<int>(z.size())).first();
    z << QStringLiteral("z") << count("K81S") << count("K81AL");
    w << QStringLiteral("w") << count("K81SW") << count("K81ALW");
    return {z, w};
}

platform::Status printClosing(PrintContext& c, const ClassDataRun& run, Group group)
{
    Document& d = c.doc;
    errors::PrintWindowState& w = c.window;
    w.FormTableEnded = true;
    // Survey code "V08" leaves out the whole block, including the page header set in it; the
    // closing counts and signature follow either way.
    if (c.app.print.PrintSurveyCode != u"V08") {
        if (group == Group::Waldorf) {
            PrintClassSumsWaldorf(c, run.totals);
            // The class-data page header is set again after the sums, whether or not the further
            // sums below are printed. Those need at least one hospital focus row and the school's
            // Waldorf mark.
            d.PageHeader(ClassDataPageHeader(c));
            if (HospitalFocusRows(c) >= 1 && c.app.school.IsWaldorfSchool)
                HauptKLDSSumDruck(c);
        } else {
            PrintClassSumsAdultEducation(c, run.totals);
        }
    }
    auto signature = PrintClassClosingCounts(c, false);
    // A failure is passed on; a false value means the form ends here with success and without a
    // signature block.
    if (!signature.ok() || !signature.value())
        return signature.ok() ? platform::Status{} : platform::Status{signature.error()};
    PrintSignatureBlock(c, SignatureLayout::A, 10);
    return {};
}

platform::Status printClassData(PrintContext& c, const ClassDataRun& run, Group group)
{
    Document& d = c.doc;
    errors::PrintWindowState& w = c.window;
    const core::PrintRequest& request = c.app.print;
    const bool waldorf = group == Group::Waldorf;
    const bool rowsOnly = request.ClassPrintExtent == 1;
    const QString& schoolNumber = c.app.school.CurrentSchoolNumber;

    std::unique_ptr<Recordset> opened;
    // A success that yields no recordset ends the printout as well, with nothing further printed.
    if (platform::Status s = OpenClassRows(c, ClassRowsOrder(request), opened); !s.ok() || !opened)
        return s;
    Recordset& classes = *opened;
    // The layout depends on the school and the extent, not on the class, so it is chosen once and
    // used for every class of the walk.
    const ClassTable table = waldorf ? waldorfTable(schoolNumber, rowsOnly) : adultEducationTable(schoolNumber);

    if (rowsOnly) {
        // A college without classes gets the message alone; a Waldorf
        // school's heading is printed before the test.
        if (!waldorf && classes.eof()) {
            ShowPrintMessage(c, QStringLiteral("Keine KLD323-Daten vorhanden!"));
            return {};
        }
        w.ClassPrintSection = 1;
        d.FontSize(8);
        d.Paragraph(QString());
        d.TableStyle(9);
        d.FontBold(true);
        d.AddTable(table.heading);
        d.FontBold(false);
        d.TableStyle(7);
        // One empty paragraph and the two heading rows.
        w.PageLineCount += 3;
        if (classes.eof()) {
            ShowPrintMessage(c, QStringLiteral("Keine KLD323-Daten vorhanden!"));
            return {};
        }
        if (platform::Status walked = platform::db::ForEachRow(classes, [&] {
            d.AddTable(TableOf(table.format, classRows(classes, group, table.subjectClass)));
            w.PageLineCount += 2;
        }); !walked.ok())
            return walked;
        return printClosing(c, run, group);
    }

    if (classes.eof()) {
        ShowPrintMessage(c, QStringLiteral("Keine KLD323-Daten vorhanden!"));
        return {};
    }
    // Only the full extent needs the details, so they are read after the rows-only branch has
    // returned and after it is known that there are classes.
    ClassChildren children;
    if (platform::Status s = readChildren(c, group, children); !s.ok())
        return s;
    if (platform::Status walked = platform::db::ForEachRow(classes, [&] {
        // The class key is put together from year, parallel class and part class and has to come
        // out the same as the key under which the detail rows were filed. If the two differ, the
        // class prints without details and no failure is reported.
        const QString key = ClassRowKey(EntryAgeKeyOf(classes.value(QStringLiteral("K81JG")),
                                                      classes.value(QStringLiteral("K81P")),
                                                      classes.value(QStringLiteral("K81TK"))));
        w.PageLineCount += 2 + 2;  // the heading and the two class rows

        const QList<OriginEntry> origins = children.origins.value(key);
        const QList<CareEntry> care = children.care.value(key);
        const QList<NationalityEntry> nationalities = children.nationalities.value(key);
        std::optional<TitledTable> childTable;
        // One kind of detail is enough for the child table. For adult education only origins and
        // nationalities can decide this, as care is never read.
        if (!origins.isEmpty() || !care.isEmpty() || !nationalities.isEmpty()) {
            if (waldorf) {
                const QList<QStringList> lines = ClassDetailLines(origins, care, nationalities, true);
                // Care and nationality entries beyond line 100 are counted
                // though not printed.
                const int counted = std::max({static_cast<int>(lines.size()), static_cast<int>(care.size()),
                                              2 * static_cast<int>(nationalities.size())});
                childTable = TitledTable{
                    QStringLiteral("<4300|^1900|<1960;Herkunft der|Betreung|Ausländ.;Schüler/Schülerinnen||Schüler/innen;"),
                    QStringLiteral(">850|>650|>500|>850|>350|<1100|900|1000|>750|>350|>850;"
                                   "Schul-|Schul-|Art|Gschul.-||Schülerzahl|Art|Teilnahme|Staats-||Schüler-;"
                                   "nummer|form||empfehl.||insg.   Ausl.||zusammen|angeh.||zahl;"),
                    QStringLiteral(">850|>650|>500|>850|>350|>550|>550|900|1000|>750|>350|>850;"), lines,
                    4 + counted, 2, 9, 0};
            } else {
                const QList<QStringList> lines = AdultEducationDetailLines(origins, nationalities);
                // The widths of title and columns agree: 650 + 500 + 300 + 1100 make 2550, then a
                // gap of 300, then 750 + 300 + 850 make 1900. The lines have nine cells, with the
                // gap as a cell of its own.
                childTable = TitledTable{
                    QStringLiteral("<2550|300|<1900;Herkunft der Studierenden||Ausländ. Studierende;"),
                    QStringLiteral(">650|>500|>300|<1100|300|>750|>300|>850;Schul-|Art||Studierende||Staats-||;"
                                   "form|||insg.   Ausl.||angeh.||Anzahl;"),
                    QStringLiteral(">650|>500|>300|>550|>550|300|>750|>300|>850;"), lines,
                    3 + static_cast<int>(lines.size()), 2, 9, 0};
            }
        }
        // Residences and ages are tested on their own and not inside the child table's branch, so
        // a class without origins, care and nationalities can still print them.
        std::optional<TitledTable> residenceTable;
        if (const auto rows = children.residences.value(key); !rows.isEmpty())
            residenceTable = TitledTable{QStringLiteral("^3950;Wohnort der Schüler/Schülerinnen"),
                                         QStringLiteral("2850|>1100;Wohnort|Schülerzahl;"),
                                         QStringLiteral("2850|>1100;"), rows, 2 + static_cast<int>(rows.size()), 3,
                                         7, 0};
        std::optional<TitledTable> ageTable;
        if (const auto rows = children.ages.value(key); !rows.isEmpty())
            ageTable = TitledTable{QStringLiteral("^3400;Altersstruktur aller Schüler/Schülerinnen"),
                                   QStringLiteral(">800|>800|>900|>900;Geb.|Staats-|Schüler-|Schüler-;"
                                                  "Jahr|ang.|insg|weibl.;"),
                                   QStringLiteral(">800|>800|>900|>900;"), rows, 3 + static_cast<int>(rows.size()), 4,
                                   7, 0};
        // The entry ages need the form "FW" as well as the Waldorf group; otherwise the empty list
        // suppresses the table.
        const QList<QStringList> entryAges =
            waldorf && c.app.school.SchoolForm.trimmed() == u"FW" ? children.entryAges.value(key) : QList<QStringList>();

        // A new page is begun only when a class already stands on the form, so the first class
        // never leaves an empty page behind. The child tables of this class are not yet in the
        // count.
        if (w.PageLineCount > kPageLines && w.PageHasRows > 0) {
            w.ClassPrintSection = 0;
            d.NewPage();
            // The starting count of 1 plus the heading and the two class rows, which now move to
            // the new page.
            w.PageLineCount = 5;
        }
        d.FontSize(8);
        w.ClassPrintSection = 0;
        d.TableStyle(9);
        d.FontBold(true);
        d.AddTable(table.heading);
        d.FontBold(false);
        d.TableStyle(7);
        w.ClassPrintSection = 1;
        d.AddTable(TableOf(table.format, classRows(classes, group, table.subjectClass)));
        if (childTable)
            PrintTitledTable(c, *childTable, waldorf ? 67 : 68);
        w.PageHasRows = 1;
        if (residenceTable)
            PrintTitledTable(c, *residenceTable, 68);
        if (ageTable) {
            PrintTitledTable(c, *ageTable, 67);
            // For adult education the section mark goes back to 0 after the age table; for Waldorf
            // schools it stays 1 until the next class sets it.
            if (!waldorf)
                w.ClassPrintSection = 0;
        }
        if (!entryAges.isEmpty())
            PrintEntryAgeTable(c, entryAges);
        // The empty line between classes is left out once the count has reached 71, and the count
        // then stays as it is.
        if (w.PageLineCount < 71) {
            if (!waldorf)
                w.ClassPrintSection = 0;
            w.PageLineCount += 1;
            d.Paragraph(QString());
        }
    }); !walked.ok())
        return walked;
    return printClosing(c, run, group);
}

}  // namespace

QList<QStringList> AdultEducationDetailLines(const QList<OriginEntry>& origins,
                                             const QList<NationalityEntry>& nationalities)
{
    QList<QStringList> originLines;
    for (const OriginEntry& o : origins) {
        // Both lines of an entry must fit below the limit, otherwise the entry and those after it
        // are left out; a first line is never printed without its female counts.
        if (originLines.size() + 2 > kChildLines)
            break;
        originLines.append({o.schoolForm, o.kind, o.pupils, o.foreign});
        originLines.append({QString(), QString(), o.femalePupils, o.femaleForeign});
    }
    QList<QStringList> nationalityLines;
    for (const NationalityEntry& n : nationalities) {
        if (nationalityLines.size() + 2 > kChildLines)
            break;
        nationalityLines.append({n.nationality, n.foreign});
        nationalityLines.append({QString(), n.femaleForeign});
    }
    const qsizetype count = std::max(originLines.size(), nationalityLines.size());
    QList<QStringList> out;
    out.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        // The entries give pairs of lines, so an even index is a total line and an odd one a
        // female line on both sides. The marker is taken from the index and appears even where one
        // side has run out: one origin and two nationalities give four lines, the last two marked
        // "z" and "w" beside empty origin cells.
        const QString marker = i % 2 == 0 ? QStringLiteral("z") : QStringLiteral("w");
        const QStringList o = i < originLines.size() ? originLines[i] : EmptyRows(1, 4).first();
        const QStringList n = i < nationalityLines.size() ? nationalityLines[i] : EmptyRows(1, 2).first();
        // Weaves the four origin cells and the two nationality cells into the nine columns of the
        // table, with the marker used twice and an empty cell as the gap. The cells are taken by
        // index, so the padding above must supply full rows of 4 and 2.
        out.append({o[0], o[1], marker, o[2], o[3], QString(), n[0], marker, n[1]});
    }
    return out;
}

platform::Status PrintClassDataWaldorf(PrintContext& c, const ClassDataRun& run)
{
    return printClassData(c, run, Group::Waldorf);
}

platform::Status PrintClassDataAdultEducation(PrintContext& c, const ClassDataRun& run)
{
    return printClassData(c, run, Group::AdultEducation);
}

}  // namespace print

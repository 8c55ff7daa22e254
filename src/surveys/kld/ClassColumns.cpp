/*
 * Builds the column descriptions of the class window's four grids, with the caption, help number
 * and note texts that depend on the kind of school. A table function first fills the complete
 * column list and then looks columns up by field name to hide or restyle them, so the list has to
 * be assigned before any adjustment. The school's flags and number decide what stays visible;
 * nothing is read from a database here.
 */
#include "surveys/kld/ClassColumns.h"

#include "core/App.h"
#include "core/SpecialSchools.h"

namespace surveys::kld {

using common::ColumnDef;
using common::ColumnStyle;
using common::ColumnTable;

namespace {

// Turns UTF-16 literals into the lines of one caption, from top to bottom. An empty literal stays
// in the list as a blank line.
QStringList lines(std::initializer_list<const char16_t*> texts)
{
    QStringList out;
    for (const char16_t* t : texts)
        out.append(QString::fromUtf16(t));
    return out;
}

// The style decides how a cell is edited, the twips its width. Hiding, alignment and read-only
// state are not set here; the table functions change them afterwards through the field name.
ColumnDef col(const char16_t* field, QStringList caption, int twips, ColumnStyle style)
{
    ColumnDef c;
    c.field = QString::fromUtf16(field);
    c.caption = std::move(caption);
    c.twips = twips;
    c.style = style;
    return c;
}

// Marks columns as hidden but leaves them in the table, so their definitions can still be found. A
// field name without a column is skipped by the null test.
void hide(ColumnTable& columnTable, std::initializer_list<const char16_t*> fields)
{
    for (const char16_t* f : fields)
        if (ColumnDef* c = columnTable.column(QString::fromUtf16(f)))
            c->hidden = true;
}

}  // namespace

// Adult education colleges share the column list with the other schools but get their own captions
// for K81JG and K81P. The branches at the end then remove what the kind of school does not use.
ColumnTable ClassColumnTable(const core::SchoolContext& school)
{
    const bool wb = school.IsAdultEducationCollege;
    const QString number = school.CurrentSchoolNumber;
    ColumnTable columnTable;
    columnTable.extraTwips = 480;
    columnTable.errorColumn = true;
    // These fields have no entry in the column list below. They are named here, separately from
    // the hidden flag that hide() sets on columns which do have one.
    columnTable.hidden = QStringList{QStringLiteral("K81SatzID"), QStringLiteral("K81KLAK"), QStringLiteral("zSNR"),
                              QStringLiteral("K81AS"),     QStringLiteral("K81ASW"),  QStringLiteral("K81MK"),
                              QStringLiteral("K81KK"),     QStringLiteral("HFehler"), QStringLiteral("MFehler"),
                              QStringLiteral("Hinweis"),   QStringLiteral("geprüft"), QStringLiteral("geaendert"),
                              QStringLiteral("K81BB"),     QStringLiteral("K81SORT")};
    // Blank caption lines push the number to the fourth line, so that the numbers stand in one
    // row: "TKM", two blanks, "413". K81ADKZ has three lines and no number. K81P changes more than
    // its caption: a college picks from an 800 twips wide list, other schools type into a 450
    // twips wide text cell.
    columnTable.columns = {
        col(u"K81ADKZ", lines({u"Adress-", u"merk-", u"mal"}), 800, ColumnStyle::DropDown),
        col(u"K81JG", wb ? lines({u"Sem.-", u"Nr.", u"", u"410"}) : lines({u"Jg", u"", u"", u"410"}), 660,
            ColumnStyle::DropDown),
        col(u"K81P", wb ? lines({u"Bild.-", u"gang-", u"Kennz.", u"411"}) : lines({u"P", u"", u"", u"411"}),
            wb ? 800 : 450, wb ? ColumnStyle::DropDown : ColumnStyle::Text),
        col(u"K81TK", lines({u"TKM", u"", u"", u"413"}), 450, ColumnStyle::Text),
        col(u"K81SGL", lines({u"Schul-", u"gliede-", u"rung", u"420"}), 800, ColumnStyle::DropDown),
        col(u"K81FK", lines({u"Fach-", u"klasse", u"", u"430"}), 900, ColumnStyle::DropDown),
        col(u"K81KART", lines({u"Klas-", u"senart", u"", u"431"}), 800, ColumnStyle::DropDown),
        col(u"K81OF", lines({u"Orga-", u"nisat.-", u"form", u"435"}), 800, ColumnStyle::DropDown),
        col(u"K81JGT", lines({u"Jg. der", u"Teilkl.", u"", u"440"}), 800, ColumnStyle::DropDown),
        col(u"K81FSP", lines({u"Förd.-", u"schw.", u"pkt.1", u"4411"}), 800, ColumnStyle::DropDown),
        col(u"K81FSP2", lines({u"Förd.-", u"schw.", u"pkt.2", u"4412"}), 800, ColumnStyle::DropDown),
        col(u"K81SBH", lines({u"Intensiv-", u"päd. Förd.", u"SBH", u"442"}), 960, ColumnStyle::YesNo),
        col(u"K81RPG", lines({u"Ref.-", u"päd.", u"", u"443"}), 600, ColumnStyle::DropDown),
        col(u"K81LEHK", lines({u"Lehrer-", u"kurzb.", u"", u"450"}), 900, ColumnStyle::DropDown),
        col(u"K81S", lines({u"Zus.", u"", u"", u"510"}), 800, ColumnStyle::Integer),
        col(u"K81SW", lines({u"Weibl.", u"", u"", u"510W"}), 800, ColumnStyle::Integer),
        col(u"K81AL", lines({u"Aus-", u"länd.", u"zus.", u"870"}), 800, ColumnStyle::Integer),
        col(u"K81ALW", lines({u"Aus-", u"länd.", u"weibl.", u"870W"}), 800, ColumnStyle::Integer),
    };
    // The result of column() is used without a null test here and for K81TK, so both fields must
    // stay in the list above.
    if (!wb)
        columnTable.column(QStringLiteral("K81P"))->alignment = Qt::AlignCenter;
    columnTable.column(QStringLiteral("K81TK"))->alignment = Qt::AlignCenter;

    // K81FK stays visible in two cases: for the college with its own rules and for the Waldorf
    // school with its own rules. The remaining schools have it hidden in one of these branches.
    if (wb) {
        hide(columnTable, {u"K81SGL", u"K81KART", u"K81JGT", u"K81FSP", u"K81FSP2", u"K81SBH", u"K81RPG", u"K81LEHK"});
        // At the college with its own rules K81FK is shown but greyed, because
        // AfterClassCellStored fills it from the key table according to K81P.
        if (!core::IsCollegeWithOwnRules(number))
            hide(columnTable, {u"K81FK"});
        else
            columnTable.column(QStringLiteral("K81FK"))->greyReadOnly = true;
    } else if (school.IsWaldorfSchool) {
        // The Waldorf school with its own rules enters K81FK itself, and ValidateClassCell checks
        // it against the chosen K81SGL.
        if (!core::IsWaldorfSchoolWithOwnRules(number))
            hide(columnTable, {u"K81FK"});
        hide(columnTable, {u"K81RPG", u"K81LEHK"});
    } else {
        hide(columnTable, {u"K81FK"});
    }
    return columnTable;
}

// Holds the columns for both kinds of origin entry and hides the ones that do not apply, so the
// visible set follows from the school and from hospitalSchool.
ColumnTable OriginColumnTable(const core::SchoolContext& school, bool hospitalSchool)
{
    const bool wb = school.IsAdultEducationCollege;
    ColumnTable columnTable;
    columnTable.extraTwips = 520;
    columnTable.caption = wb ? QStringLiteral("Herkunft der Studierenden") : QStringLiteral("Herkunft der Schüler/-innen");
    columnTable.hidden = QStringList{QStringLiteral("K82SatzID"), QStringLiteral("K82Satz81ID"), QStringLiteral("K82KLAKX"),
                              QStringLiteral("zSNR"),      QStringLiteral("geprüft"),     QStringLiteral("erstellt"),
                              QStringLiteral("geaendert")};
    // The number 611A stands on both k82kart1 and K82GSEM. They are not visible together: the
    // first is shown to colleges alone, and the second is hidden from them.
    columnTable.columns = {
        col(u"K82SNR", lines({u"Schulnr.", u"", u"609"}), 1100, ColumnStyle::DropDown),
        col(u"K82SF", lines({u"Schul-", u"form", u"610"}), 700, ColumnStyle::DropDown),
        col(u"K82KART", lines({u"Art", u"", u"611"}), 850, ColumnStyle::DropDown),
        col(u"k82kart1", lines({u"Vers.,Wied.,", u"Allg.bild.-", u"Abschluss", u"611A"}), 1150, ColumnStyle::DropDown),
        col(u"k82kart2", lines({u"Berufs,", u"FHS,HS", u"Abschl.", u"611B"}), 750, ColumnStyle::DropDown),
        col(u"K82GSEM", lines({u"Gschul.-", u"empfehl.", u"611A"}), 850, ColumnStyle::DropDown),
        col(u"K82S", lines({u"Zus.", u"", u"612"}), 600, ColumnStyle::Integer),
        col(u"K82SW", lines({u"Weibl.", u"", u"612W"}), 630, ColumnStyle::Integer),
        col(u"K82AL", lines({u"Ausl.", u"zus.", u"613"}), 630, ColumnStyle::Integer),
        col(u"K82ALW", lines({u"Ausl.", u"weibl.", u"613W"}), 630, ColumnStyle::Integer),
    };
    if (wb || hospitalSchool)
        hide(columnTable, {u"K82SNR"});
    // K82KART and the pair k82kart1 and k82kart2 replace each other, so one of the two variants is
    // visible for any school.
    if (wb)
        hide(columnTable, {u"K82KART"});
    else
        hide(columnTable, {u"k82kart1", u"k82kart2"});
    // The school form can carry a trailing blank, as in "S ", so it is trimmed before it is
    // compared with a single letter.
    if (school.SchoolForm.trimmed() == u"G" || wb || school.IsSpecialNeedsSchool)
        hide(columnTable, {u"K82GSEM"});
    return columnTable;
}

// The kind of school changes just the caption; columns and hidden fields are the same for all.
ColumnTable NationalityColumnTable(const core::SchoolContext& school)
{
    ColumnTable columnTable;
    columnTable.extraTwips = 510;
    // Two lines: the grid is narrower than the caption's words side by side.
    columnTable.caption = u"Ausländische\n"
                   + (school.IsAdultEducationCollege ? QStringLiteral("Studierende") : QStringLiteral("Schüler-/innen"));
    columnTable.hidden = QStringList{QStringLiteral("K83Satz81ID"), QStringLiteral("K83KLAKX"), QStringLiteral("zSNR"),
                              QStringLiteral("geprüft"),     QStringLiteral("erstellt"), QStringLiteral("geaendert")};
    columnTable.columns = {
        col(u"K83NAT", lines({u"Staats-", u"ang.", u"810"}), 850, ColumnStyle::DropDown),
        col(u"K83AL", lines({u"Zus.", u"", u"811"}), 600, ColumnStyle::Integer),
        col(u"K83ALW", lines({u"Weibl.", u"", u"811W"}), 650, ColumnStyle::Integer),
    };
    return columnTable;
}

ColumnTable CareColumnTable()
{
    ColumnTable columnTable;
    columnTable.extraTwips = 510;
    columnTable.caption = QStringLiteral("Betreuung");
    columnTable.hidden = QStringList{QStringLiteral("K87Satz81ID"), QStringLiteral("K87KLAKX"), QStringLiteral("zSNR"),
                              QStringLiteral("geprüft"),     QStringLiteral("erstellt"), QStringLiteral("geändert")};
    columnTable.columns = {
        col(u"K87OF", lines({u"Art", u"", u"970"}), 900, ColumnStyle::DropDown),
        col(u"K87BS", lines({u"Teilnehmer", u"zusammen", u"971"}), 1100, ColumnStyle::Integer),
    };
    return columnTable;
}

// The form is trimmed first, so "G " and "G" give the same number. The listed general forms share
// 323000001, "S" has 323000002, and any other form, an empty one included, gets 323000000, which
// equals kClassWindowHelpId.
int ClassGridHelpId(const QString& schoolForm)
{
    const QString sf = schoolForm.trimmed();
    static const QStringList general{QStringLiteral("G"),  QStringLiteral("V"),  QStringLiteral("H"),
                                     QStringLiteral("R"),  QStringLiteral("GE"), QStringLiteral("GY"),
                                     QStringLiteral("SK")};
    if (general.contains(sf))
        return 323000001;
    if (sf == u"S")
        return 323000002;
    return 323000000;
}

QString NationalityNoteLabel(const core::SchoolContext& school)
{
    return school.IsAdultEducationCollege ? QStringLiteral("Hinweis zur Eingabe der ausländischen Studierenden")
                                          : QStringLiteral("Hinweis zur Eingabe der ausländischen Schüler-/innen");
}

// Chooses the noun by the same flag as NationalityNoteLabel, so label and text speak of the same
// group.
QString NationalityNoteText(const core::SchoolContext& school)
{
    return (school.IsAdultEducationCollege ? QStringLiteral("Studierende") : QStringLiteral("Schüler-/innen"))
           + QStringLiteral(", die neben einer ausländischen Staatsangehörigkeit auch die deutsche "
                            "Staatsangehörigkeit besitzen, werden nicht als Ausländer gezählt.");
}

}  // namespace surveys::kld

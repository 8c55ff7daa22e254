#include "errors/PageHeaders.h"

#include "core/App.h"
#include "platform/report/Document.h"

namespace errors {

namespace {

// The column layouts of the code tables.
constexpr ListLayout kK1{u"<1500|<8000~", u"Schlüssel|Klartext~"};
constexpr ListLayout kK2{u"<1400|<8000~", u"Schlüssel|Klartext~"};
constexpr ListLayout kK3{u"<1200|<1200|<7500~",
                         u"1. Teil-|2. Teil-|~schlüssel|schlüssel|~SGL|Fach-|Beschreibung~|klassen|~"};
constexpr ListLayout kK4{u"<1000|<1000|<1000|<8000~",
                         u"1. Schlüssel|2. Schlüssel|3. Schlüssel|Klartext~SGL|JG|Abgangs-art|"};
constexpr ListLayout kK5{u"<1400|<1400|<8000~", u"1. Schlüssel|2. Schlüssel|Klartext~Jahrgang|Abgangsart|~"};

// Layout choices that depend on the school.
enum class LayoutRule { Fixed, ClassKind, LeavingKind, None };

struct CodeTableRow {
    int code;
    const char16_t* title;
    const ListLayout* layout;
    LayoutRule rule = LayoutRule::Fixed;
};

constexpr CodeTableRow kCodeTables[] = {
    {11, u"Fachklassen", &kK3},
    {12, u"Förderschwerpunkt 1", &kK1},
    {13, u"Schulgliederung", &kK1},
    {14, u"Staatsangehörigkeit", &kK1},
    {15, u"Förderschwerpunkt 2", &kK1},
    {21, u"Beschäftigungsarten", &kK1},
    {22, u"Einsatzstatus", &kK1},
    {23, u"Nichtunterrichtl. Tätigkeiten", &kK1},
    {24, u"Fachrichtung", &kK1},
    {25, u"Lehramt", &kK1},
    {26, u"Aus-/Fortbildungsfach", &kK1},
    {27, u"Rechtsverhältnis", &kK1},
    {28, u"Mehr-/Minderleistung", nullptr, LayoutRule::None},
    {29, u"Bildungsstufen", &kK1},
    {31, u"Herkunftsart", &kK2},
    {32, u"Herkunftsschulform", &kK2},
    {33, u"Klassenart", nullptr, LayoutRule::ClassKind},
    {34, u"Organisationsform", &kK2},
    {35, u"Zulässige Jahrgänge", &kK2},
    {37, u"Reformpädagogik", &kK1},
    {38, u"Grundschulempfehlung", &kK2},
    {41, u"Art der Gruppe", &kK2},
    {42, u"Fächer", &kK2},
    {43, u"Bilingual", &kK1},
    {51, u"Abgangsart", nullptr, LayoutRule::LeavingKind},
    {61, u"Abiturfächer", &kK1},
    {64, u"Religionen", &kK1},
    {65, u"Art der Adresse", &kK1},
    {67, u"Qualifikation", &kK1},
    {68, u"Wahlpflichtunterricht Fach 1", &kK1},
    {69, u"Wahlpflichtunterricht Fach 2", &kK1},
};

struct ErrorListTitle {
    int code;
    const char16_t* title;
};

constexpr ErrorListTitle kErrorListTitles[] = {
    {100, u"  Gesamtprüfung der Daten"},
    {111, u"  Prüfung der SCD011-Daten"},
    {112, u"  Prüfung der SCD012-Daten"},
    {113, u"  Prüfung der LID123-Daten"},
    {114, u"  Prüfung der UVD223-Daten"},
    {115, u"  Prüfung der KLD323-Daten"},
    {116, u"  Prüfung der Wohnorte"},
    {117, u"  Prüfung der Altersstruktur"},
    {118, u"  Prüfung der Ausbildungsorte"},
    {121, u"  Prüfung der Abiturprüfungsergebnisse"},
    {122, u"  Prüfung der SCD032-Daten"},
    {123, u"  Prüfung der Regionalen Herkunft"},
    {124, u"  Prüfung der Sprachstandsfeststellung"},
    {125, u"  Prüfung der Zuwanderungsgeschichte"},
    {126, u"  Prüfung der Internatsplätze"},
    {128, u"  Prüfung der Teilstandortadressen"},
    {129, u"  Prüfung der Teilnehmer/ -innen an Deutschförderkursen"},
    {130, u"  Prüfung der Angebote an Wahlpflichtunterricht"},
};

constexpr ListLayout kRecordCheckList{u"<1000|<6000|<1000|1500~",
                                      u"Fehler-|Fehlerbeschreibung|Fehler-|Detail-~code||art|tabelle~"};
constexpr ListLayout kTeacherIdentNumbers{u"^2500|^2500|^800|^800|^800|^800|^2400|^1000~",
                                          u"Nachname|Vorname|Tag|Monat|Jahr|Geschl.|Ident-Nr.~"};

// --- The form parts -----------------------------------------------------------

// A column header of a form part: its format row and header rows, as one
// table string (";" ends a row in the survey-form printouts).
struct FormHeader {
    const char16_t* format;
    const char16_t* rows;
};

// The migration history's four header tables.
constexpr FormHeader kMigrationHeaders[] = {
    {u"^8000;", u"Schülerinnen und Schüler mit Zuwanderungsgeschichte;"},
    {u"^2000|^6000;", u"|darunter;"},
    {u"^1000|^1000|^2000|^2000|^2000;",
     u"||nicht in Deutschland|mit mindestens einem|mit;||geboren|nicht in Deutschland|nichtdeutscher;"
     u"||mit Zuzug|geborenen Elternteil|Verkehrssprache;||||in der Familie;"},
    {u"<1000|<1000|<2000|^2000|^2000;", u"||||;Klassen||||;kurzbe-|zusammen|||;zeichnung||||;||||;"},
};

constexpr FormHeader kElectivesHeader{u"^6000|^1000|^1000;", u"Bezeichnung des Angebots|1. Fach|2. Fach;"};

constexpr FormHeader kAbiturVocational{
    u"^700|^600|^600|^600|^700|^700|^700|^1400|^600|<2450;",
    u"Lfd.|Schul|Fach-|Abg.-|Geb.-|Ge-|Staat|Prüfungs-|Note|Bemerkung/Aktenzeichen;"
    u"Nr.|gl.|kl.|art|jahr|schl.|sang.|status||bei Ausnahmegenehmigung;"};
constexpr FormHeader kAbiturWaldorf{
    u"^650|^550|^600|^550|^600|^1400|^600|<2450;",
    u"Lfd.|Bild.|Geb.-|Ge-|Staat|Prüfungs-|Note|Bemerkung/Aktenzeichen;"
    u"Nr.|gang|jahr|schl.|sang.|status||bei Ausnahmegenehmigung;"};
constexpr FormHeader kAbiturOther{
    u"^650|^550|^600|^550|^600|^700|^700|^700|^700|^1400|^600|<2450;",
    u"Lfd.|Bild.|Geb.-|Ge-|Staat|Fach 1|Fach 2|Fach 3|Fach 4|Prüfungs-|Note|Bemerkung/Aktenzeichen;"
    u"Nr.|gang|jahr|schl.|sang.|LK1|LK2|GKS|GKM|status||bei Ausnahmegenehmigung;"};

// The teaching distribution by school-form group; the minutes and the hours
// variant differ in the word of one row.
struct TeachingHeader {
    const char16_t* schoolForms;
    const char16_t* format;
    const char16_t* rowsMinutes;
    const char16_t* rowsHours;
    int extraLines = 0;
};

constexpr TeachingHeader kTeachingHeaders[] = {
    {u"V S SR SG", u"<800|<800|<850|<800|<800|<800|<800|>850|<800|<850|>750|>750;",
     u"Zeilen-|Unt.-|Schüler|Jahrg.|Par.|Bil-|Art der|Wochen-|Fach|Lehrer-|Teiln.|Teiln.;"
     u"art|Einh.-|anderer|||dungs-|Gruppe|minuten||kurzbez.|Insg.|Weibl.;|Nr.|Schulen|||gang|||||||;",
     u"Zeilen-|Unt.-|Schüler|Jahrg.|Par.|Bil-|Art der|Wochen-|Fach|Lehrer-|Teiln.|Teiln.;"
     u"art|Einh.-|anderer|||dungs-|Gruppe|stunden||kurzbez.|Insg.|Weibl.;|Nr.|Schulen|||gang|||||||;"},
    // "PS" gets the header of its group.
    {u"H R GE GY SK G GM PS", u"<800|<800|<850|<800|<800|<800|<800|<850|<800|<850|<750|<750|<800;",
     u"Zeilen-|Unt.-|Schüler|Jahrg.|Par.|Bil-|Art der|Wochen-|Fach|Lehrer-|Teiln.|Teiln.|Biling.;"
     u"art|Einh.-|anderer|||dungs-|Gruppe|minuten||kurzbez.|zus.|weibl.|Unt.;|Nr.|Schulen|||gang|||||||;",
     u"Zeilen-|Unt.-|Schüler|Jahrg.|Par.|Bil-|Art der|Wochen-|Fach|Lehrer-|Teiln.|Teiln.|Biling.;"
     u"art|Einh.-|anderer|||dungs-|Gruppe|stunden||kurzbez.|zus.|weibl.|Unt.;|Nr.|Schulen|||gang|||||||;",
     4},
    {u"BK", u"<800|<800|<900|<800|<800|<900|<800|<900|<800|<800;",
     u"Zeilen-|Unt.-|Klassen-|TKM|Art der|Wochen-|Fach|Lehrer-|Teiln.|Biling.;"
     u"art|Einh.-Nr|kurzbez.||Gruppe|minuten||kurzbez.|zus.|Unt.;",
     u"Zeilen-|Unt.-|Klassen-|TKM|Art der|Wochen-|Fach|Lehrer-|Teiln.|Biling.;"
     u"art|Einh.-Nr|kurzbez.||Gruppe|stunden||kurzbez.|zus.|Unt.;"},
    {u"SB", u"<800|<800|<900|<800|<800|<900|<800|<900|<800;",
     u"Zeilen-|Unt.-|Klassen-|TKM|Art der|Wochen-|Fach|Lehrer-|Teiln.;"
     u"art|Einh.-Nr|kurzbez.||Gruppe|minuten||kurzbez.|zus.;",
     u"Zeilen-|Unt.-|Klassen-|TKM|Art der|Wochen-|Fach|Lehrer-|Teiln.;"
     u"art|Einh.-Nr|kurzbez.||Gruppe|stunden||kurzbez.|zus.;"},
    {u"KL AR AG WB", u"<900|<900|<800|<1200|<1200|<1000|<1100|<900|<1000|<1200;",
     u"Zeilen-|Unt.-|Stud.|Semester-|Bild.gang-|Art der|Wochen-|Fach|Lehrer-|Studierende;"
     u"art|Einh.-Nr.|and.|Nr.|kennzeichen|Gruppe|minuten||kurzbez.|zus.;||Schulen|||||||;",
     u"Zeilen-|Unt.-|Stud.|Semester-|Bild.gang-|Art der|Wochen-|Fach|Lehrer-|Studierende;"
     u"art|Einh.-Nr.|and.|Nr.|kennzeichen|Gruppe|stunden||kurzbez.|zus.;||Schulen|||||||;"},
    {u"FW", u"<1000|<1000|<1000|<1000|<1000|<1000|<1000;",
     u"Unt.-|Jahrgang|Bildungs-|Art der|Fach|Teiln.|Teiln.;Einh.-Nr.||bereich|Gruppe||zus.|weibl.;",
     u"Unt.-|Jahrgang|Bildungs-|Art der|Fach|Teiln.|Teiln.;Einh.-Nr.||bereich|Gruppe||zus.|weibl.;"},
};
constexpr FormHeader kTeachingWaldorfGroup{u"<7000;", u"Fremdsprachlicher Unterricht der Schüler;"};

bool holds(const char16_t* forms, const QString& schoolForm)
{
    for (QStringView f : QStringView(forms).split(u' ', Qt::SkipEmptyParts))
        if (f == schoolForm)
            return true;
    return false;
}

QString str(const char16_t* text)
{
    return QString::fromUtf16(text);
}

QString formHeaderText(PrintContext& c, const QString& shortName)
{
    return shortName + u'|' + c.window.SchoolShortName + u"   " + c.app.school.CurrentSchoolNumber + u"|vom "
           + c.window.PrintDate;
}

// The header block of a form part: header and footer, a blank line, the
// form's header text, then the column header (BodyRowFormat and the rows).
void headerBlock(PrintContext& c, const QString& shortName, const QString& headerRows,
                 const QList<FormHeader>& before = {})
{
    platform::report::Document& d = c.doc;
    d.HeaderFontSize(8);
    d.PageFooter(QStringLiteral("|Seite %d"));
    d.FontSize(8);
    d.Paragraph(QString());
    d.TableStyle(9);
    d.FontBold(true);
    d.PageHeader(formHeaderText(c, shortName));
    for (const FormHeader& h : before)
        d.AddTable(str(h.format) + str(h.rows));
    if (!c.window.BodyRowFormat.isEmpty())
        d.AddTable(c.window.BodyRowFormat + headerRows);
}

// The form part of the survey-form printouts; returns the header text it set.
QString formPart(PrintContext& c)
{
    const core::PrintRequest& request = c.app.print;
    const core::SchoolContext& school = c.app.school;
    const QString form = school.SchoolForm.trimmed();
    const bool minutes = c.window.B01MODEL != u"45";
    switch (request.PrintFormCode) {
    case 404: {
        QString shortName = QStringLiteral("UVD223");
        for (const TeachingHeader& h : kTeachingHeaders) {
            if (!holds(h.schoolForms, form))
                continue;
            c.window.PageLineCount += h.extraLines;
            c.window.BodyRowFormat = str(h.format);
            QList<FormHeader> before;
            if (form == u"FW")
                before.append(kTeachingWaldorfGroup);
            headerBlock(c, shortName, str(minutes ? h.rowsMinutes : h.rowsHours), before);
            return formHeaderText(c, shortName);
        }
        c.window.BodyRowFormat.clear();
        headerBlock(c, shortName, {});
        return formHeaderText(c, shortName);
    }
    case 406: {
        const QString shortName = QStringLiteral("Abiturpr.ergeb.");
        c.window.PageLineCount = 3;
        const FormHeader* h = nullptr;
        if (form == u"BK" || form == u"SB")
            h = &kAbiturVocational;
        else if (c.window.AbiturTableHeaderOff == 0)
            h = school.IsWaldorfSchool ? &kAbiturWaldorf : &kAbiturOther;
        c.window.BodyRowFormat = h ? str(h->format) : QString();
        headerBlock(c, shortName, h ? str(h->rows) : QString());
        return formHeaderText(c, shortName);
    }
    case 412: {
        const QString shortName = QStringLiteral("Zuwanderungsgesch.");
        c.window.BodyRowFormat.clear();
        headerBlock(c, shortName, {}, QList<FormHeader>(std::begin(kMigrationHeaders), std::end(kMigrationHeaders)));
        c.window.PageLineCount = 11;
        return formHeaderText(c, shortName);
    }
    case 418: {
        const QString shortName = QStringLiteral("Wahlpflichtunt.");
        c.window.PageLineCount = 3;
        c.window.BodyRowFormat = str(kElectivesHeader.format);
        headerBlock(c, shortName, str(kElectivesHeader.rows));
        return formHeaderText(c, shortName);
    }
    default:
        return {};
    }
}

}  // namespace

std::optional<CodeTableHeading> CodeTableHeadingOf(int listCode, const core::SchoolContext& school)
{
    for (const CodeTableRow& row : kCodeTables) {
        if (row.code != listCode)
            continue;
        CodeTableHeading heading{str(row.title), row.layout};
        if (row.rule == LayoutRule::ClassKind)
            heading.layout = school.IsVocationalCollege ? &kK3 : &kK2;
        else if (row.rule == LayoutRule::LeavingKind)
            heading.layout = school.IsVocationalCollege ? &kK4 : school.IsAdultEducationCollege ? &kK2 : &kK5;
        return heading;
    }
    return std::nullopt;
}

QString ErrorListTitleOf(int listCode)
{
    for (const ErrorListTitle& row : kErrorListTitles)
        if (row.code == listCode)
            return str(row.title);
    return {};
}

void PageStart(PrintContext& c)
{
    platform::report::Document& d = c.doc;
    core::PrintRequest& request = c.app.print;
    PrintWindowState& w = c.window;
    const bool firstPage = d.CurrentPage() <= 1;

    // Form printouts write their own title on page 1.
    if (request.PrintListCode == 0 && firstPage) {
        w.PageHasRows = 0;
        w.PageLineCount = 0;
        return;
    }
    ++w.PageCount;

    QString header;
    const int list = request.PrintListCode;
    const std::optional<CodeTableHeading> codeTable = CodeTableHeadingOf(list, c.app.school);
    if (!codeTable && list != 91)
        w.ErrorListSchoolLabel = u"Schulnummer: " + c.app.school.CurrentSchoolNumber;
    if (codeTable) {
        header = u"Schlüsseltabelle " + codeTable->title + u"||" + (list == 13 ? u"vom " : u" ") + w.PrintDate;
        if (codeTable->layout) {
            request.ListTableFormat = str(codeTable->layout->format);
            request.ListTableHeader = str(codeTable->layout->header);
        }
    } else if (list == 91) {
        d.FontBold(true);
        d.FontSize(10);
        d.Paragraph(QStringLiteral("H: Harter Fehler"));
        d.Paragraph(QStringLiteral("M: Muß-Fehler"));
        d.Paragraph(QStringLiteral("K: Hinweis"));
        d.Paragraph(QString());
        d.Paragraph(QString());
        d.FontBold(false);
        d.FontSize(8);
        header = u"Schlüsseltabelle Fehler|| " + w.PrintDate;
    } else if (const QString title = ErrorListTitleOf(list); !title.isEmpty()) {
        header = w.ErrorListSchoolLabel + title + u"||vom " + w.PrintDate;
    } else if (list == 200) {
        header = u"Satzprüfung||vom " + w.PrintDate;
        request.ListTableFormat = str(kRecordCheckList.format);
        request.ListTableHeader = str(kRecordCheckList.header);
    } else if (list == 201) {
        header = u"Lehreridentnummern aus Vorgabedaten|" + c.app.school.CurrentSchoolNumber + u'|' + w.PrintDate;
        d.FontBold(true);
        d.AddTable(QStringLiteral("^5000|^6600~Lehrername|Identnummer~"));
        request.ListTableFormat = str(kTeacherIdentNumbers.format);
        request.ListTableHeader = str(kTeacherIdentNumbers.header);
    }

    if (!w.FormTableEnded && request.PrintFormCode > 0) {
        const QString formHeader = formPart(c);
        if (!formHeader.isEmpty()) {
            header = formHeader;
            d.PageHeader(header);
            d.FontBold(false);
            d.FontBold(true);
        }
    }

    d.HeaderFontSize(8);
    d.PageFooter(QStringLiteral("|Seite %d"));
    d.FontSize(8);
    d.TableStyle(9);
    d.FontBold(true);
    d.PageHeader(header);
    // Page 1 gets its column header from the printout itself.
    if (list > 0 && request.PrintFormCode == 0 && !firstPage && !request.ListTableFormat.isEmpty())
        d.AddTable(request.ListTableFormat + request.ListTableHeader);
    d.TableStyle(9);
    d.FontSize(8);
    d.FontBold(false);
    if (request.PrintBlankForm) {
        d.FontSize(9);
        d.FontBold(true);
    }
    d.TableStyle(request.PrintFormCode == 403 && !request.PrintBlankForm ? 9 : 7);
    if (w.BlankLinesAfterHeader) {
        d.Paragraph(QString());
        d.Paragraph(QString());
    }
}

}  // namespace errors

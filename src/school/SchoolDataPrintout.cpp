/*
 * Turns a snapshot of the school data window into a report document and saves it as a PDF.
 * DruckeSchuldaten is handed the snapshot, and BuildSchoolDataDocument writes the master table
 * from MasterTableRows and then at most one section, which SectionOf chooses and sectionOf fills
 * from the databases. Which rows and which section appear depends on the school state in
 * app.school, while the master table's values start from the snapshot. Each table goes through
 * tableString, whose separators the document must know before the first table is added. A missing
 * database or a failed query leaves cells or the section empty instead of stopping the print.
 */
#include "school/SchoolDataPrintout.h"

#include "core/App.h"
#include "core/SpecialSchools.h"
#include "errors/PrintPreview.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/report/Document.h"
#include "platform/ui/MessageService.h"
#include "school/SchoolDataForm.h"
#include "platform/db/JetValues.h"

#include <functional>

namespace school {

using platform::db::textOf;
using namespace Qt::StringLiterals;

namespace {

QString yesNo(bool ticked)
{
    return ticked ? QStringLiteral("ja") : QStringLiteral("nein");
}

// Compares exactly, trailing blank included: the codes passed in are two characters wide, so "G "
// matches the entry for G while a trimmed "G" does not.
bool oneOf(const QString& form, std::initializer_list<const char16_t*> forms)
{
    for (const char16_t* f : forms)
        if (form == QString::fromUtf16(f))
            return true;
    return false;
}

// The rows of a section statement as cells; an error ends the section with
// what it read.
QList<QStringList> rowsOf(platform::db::Database* db, const QString& statement, const QVariantList& params,
                          const std::function<QStringList(platform::db::Recordset&)>& cells)
{
    QList<QStringList> rows;
    // Without a database, or when the statement cannot be opened, the empty list makes
    // printSection leave the section out.
    if (!db)
        return rows;
    auto rs = db->openRecordset(statement, params);
    if (!rs.ok())
        return rows;
    // The callback turns one record at a time into cells. If the walk fails partway, the rows
    // gathered so far are dropped and an empty list is returned.
    if (platform::Status walked = platform::db::ForEachRow(*rs.value(), [&](platform::db::Recordset& r) {
        rows.append(cells(r));
    }); !walked.ok())
        return {};
    return rows;
}

// Serves the lookups made for single cells. A missing database or a failed query gives an empty
// text, so the row is still printed with that cell blank.
QString firstText(platform::db::Database* db, const QString& statement, const QVariantList& params)
{
    if (!db)
        return {};
    auto v = db->scalar(statement, params);
    return v.ok() ? textOf(v.value()) : QString();
}

// sectionOf fills this with brace lists, which assign by position, so the order of the fields
// matters. format has one entry per column, and the titles (if there are some) and each row must
// have as many cells as format has entries.
struct Section {
    QString heading;
    QStringList titles;  // none: no header table
    QStringList format;
    QList<QStringList> rows;
};

// Builds the one string AddTable takes: the column formats first, then one entry per row. With the
// formats "<1400" and "<3000" and a row "AB", "Text" the result is "<1400|<3000~AB|Text". The
// characters '|' and '~' must stay the same as those given to TableSeparators in
// BuildSchoolDataDocument.
QString tableString(const QStringList& format, const QList<QStringList>& rows)
{
    QStringList lines{format.join(u'|')};
    for (const QStringList& row : rows)
        lines.append(row.join(u'|'));
    return lines.join(u'~');
}

void printSection(platform::report::Document& doc, const Section& s)
{
    if (s.rows.isEmpty())
        return;  // a section without rows prints nothing, not even its heading
    // The order of the font calls matters. The heading prints bold in the size still set by the
    // caller (10), the titles also bold in 10, and only then bold is switched off and the size
    // lowered to 8 for the rows. The document is left in that state.
    doc.FontBold(true);
    doc.Paragraph(s.heading);
    doc.FontSize(10);
    doc.TableStyle(7);
    // The titles form a table of their own because their font differs from the rows; using the
    // same format keeps the columns of both tables in line.
    if (!s.titles.isEmpty())
        doc.AddTable(tableString(s.format, {s.titles}));
    doc.TableStyle(7);
    doc.FontBold(false);
    doc.FontSize(8);
    doc.AddTable(tableString(s.format, s.rows));
}

// Picks heading, columns and statement by the school form of app.school, but looks up descriptions
// with the form key from the snapshot. The placeholders are filled by position, so each parameter
// list must follow the order of the question marks in its statement.
Section sectionOf(core::App& app, const ShownSchoolData& shown)
{
    platform::db::Database* admin = app.db.AdminDb.get();
    platform::db::Database* keys = app.db.KeyTablesDb.get();
    // WeitereSF is searched with the mapped number. SectionOf gets the number as shown, since it
    // does the same mapping itself.
    const QString n = SectionLookupNumber(shown.number);
    const QString sf = shown.schoolFormKey;
    // The key tables and the last section's join are asked with the trimmed key; the other lookups
    // in the admin database use the key with its padding.
    const QString sfTrimmed = sf.trimmed();
    const QString form = app.school.SchoolForm;
    Section s;
    switch (SectionOf(form, shown.number)) {
    case SchoolDataSection::S:
        s = {QStringLiteral("Förderschwerpunkt"), {u"FSP"_s, u"Bemerkung"_s}, {u"<1400"_s, u"<6000"_s}, {}};
        // The description is fetched by a further query for each row, so a focus without a
        // description is still listed with its code. An inner join would drop it.
        s.rows = rowsOf(admin, QStringLiteral("Select SNR, SGL, FSP From WeitereSF Where not IsNull(FSP) And SNR = ?"),
                        {n}, [&](platform::db::Recordset& r) {
                            const QString fsp = textOf(r.value(QStringLiteral("FSP")));
                            return QStringList{fsp, firstText(admin,
                                                               QStringLiteral("Select Beschreibung From "
                                                                              "Förderschwerpunkt Where SF = ? And FSP = ?"),
                                                               {sf, fsp})};
                        });
        break;
    case SchoolDataSection::SR_SG_FW1:
        s = {QStringLiteral("genehmigte Förderschwerpunkte"), {u"FSP"_s, u"Bemerkung"_s},
             {u"<1400"_s, u"<3000"_s}, {}};
        // Here the descriptions come from the key tables instead of the admin database, and
        // entries with Flag '3' are not used as a description.
        s.rows = rowsOf(admin,
                        QStringLiteral("Select WeitereSF.FSP From WeitereSF Where WeitereSF.SNR = ? Order by "
                                       "WeitereSF.FSP;"),
                        {n}, [&](platform::db::Recordset& r) {
                            const QString fsp = textOf(r.value(0));
                            return QStringList{fsp, firstText(keys,
                                                               QStringLiteral("Select Beschreibung From "
                                                                              "Förderschwerpunkt Where FSP = ? And SF = ? "
                                                                              "And Not Flag = '3'"),
                                                               {fsp, sfTrimmed})};
                        });
        break;
    case SchoolDataSection::FW2:
        s = {QStringLiteral("genehmigte Förderschwerpunkte"), {u"SGL"_s, u"FSP"_s, u"Bemerkung"_s},
             {u"<1400"_s, u"<1400"_s, u"<6000"_s}, {}};
        // This section joins two lists under one set of three columns. The foci come first and
        // leave the SGL cell empty; the tracks follow and leave the FSP cell empty. Each row
        // therefore has to deliver three cells.
        s.rows = rowsOf(admin,
                        QStringLiteral("SELECT WeitereSF.FSP, Förderschwerpunkt.Beschreibung FROM Förderschwerpunkt "
                                       "INNER JOIN WeitereSF ON Förderschwerpunkt.FSP = WeitereSF.FSP WHERE not "
                                       "IsNull(WeitereSF.FSP) AND WeitereSF.FSP <> '' AND WeitereSF.SNR = ? AND "
                                       "Förderschwerpunkt.SF =  ? Order by WeitereSF.FSP;"),
                        {n, sf}, [](platform::db::Recordset& r) {
                            return QStringList{QString(), textOf(r.value(0)), textOf(r.value(1))};
                        });
        // A track code is stored in two parts in Gliederung, and the & operator joins them for the
        // comparison: BKAnlage "A" and BKTyp "01" match the SGL "A01". The inner join leaves out
        // tracks without a matching entry.
        s.rows += rowsOf(admin,
                         QStringLiteral("SELECT DISTINCTROW WeitereSF.SGL,  Gliederung.Beschreibung FROM WeitereSF "
                                        "INNER JOIN Gliederung ON WeitereSF.SGL = (Gliederung.BKAnlage & "
                                        "Gliederung.BKTyp) WHERE WeitereSF.SNR = ? AND Gliederung.SF = ? AND not "
                                        "IsNull(WeitereSF.SGL) AND WeitereSF.SGL <> '' Order by WeitereSF.SGL;"),
                         {n, sf}, [](platform::db::Recordset& r) {
                             return QStringList{textOf(r.value(0)), QString(), textOf(r.value(1))};
                         });
        break;
    case SchoolDataSection::WB:
        // Colleges with rules of their own have their courses listed by school number in the admin
        // database, with a Fachklasse column. For the others the codes come from WeitereSF and
        // only their meaning from the key tables, which gives two columns.
        if (core::IsCollegeWithOwnRules(n)) {
            s = {QStringLiteral("Bildungsgänge"), {u"Bildg.kennz."_s, u"Fachklasse"_s, u"Bemerkung"_s},
                 {u"<1400"_s, u"<1400"_s, u"<3000"_s}, {}};
            s.rows = rowsOf(admin,
                            QStringLiteral("Select Kennzeichen, Fachklasse, Bemerkung from SF_Kennzeichen where SNR = "
                                           "? Order by Kennzeichen, Fachklasse;"),
                            {n}, [](platform::db::Recordset& r) {
                                return QStringList{textOf(r.value(0)), textOf(r.value(1)), textOf(r.value(2))};
                            });
        } else {
            s = {QStringLiteral("Bildungsgänge"), {u"Bildg.Kennz."_s, u"Bemerkung"_s}, {u"<1400"_s, u"<3000"_s},
                 {}};
            s.rows = rowsOf(admin,
                            QStringLiteral("Select WeitereSF.SGL From WeitereSF Where WeitereSF.SNR = ? Order by SGL;"),
                            {n}, [&](platform::db::Recordset& r) {
                                // The SGL is only the search key here and is not printed. The two
                                // cells are looked up separately, so one can be blank while the
                                // other is filled.
                                const QString sgl = textOf(r.value(0));
                                return QStringList{
                                    firstText(keys, QStringLiteral("Select Kennzeichen From SF_Kennzeichen Where SGL = ?"),
                                               {sgl}),
                                    firstText(keys, QStringLiteral("Select Bemerkung From SF_Kennzeichen Where SGL = ?"),
                                               {sgl})};
                            });
        }
        break;
    // The braces are needed because this case declares initialised variables, and a jump to a
    // later case label may not pass over them.
    case SchoolDataSection::BK: {
        s = {QStringLiteral("SGL/Förderschwerpunkt"), {u"SGL"_s, u"Bemerkung"_s, u"FSP"_s, u"Bemerkung"_s},
             {u"<700"_s, u"<4000"_s, u"<700"_s, u"<4000"_s}, {}};
        // Rows with a blank track or focus are listed too, and these two flags decide whether the
        // blank itself has a description to look up. For "R " both are looked up (unless the
        // school has the Waldorf rules), for "BK" only the blank track, for "PS" only the blank
        // focus, and for "G " neither.
        const bool blankTrackLooked =
            !oneOf(form, {u"G ", u"PS", u"SK", u"GM", u"GY", u"WB"}) && !core::IsWaldorfSchoolWithOwnRules(n);
        const bool blankFocusLooked = oneOf(form, {u"H ", u"V ", u"R ", u"PS", u"SK", u"GE", u"GM", u"GY"});
        s.rows = rowsOf(admin, QStringLiteral("Select SNR, SGL, FSP From WeitereSF Where SNR = ? Order By SGL, FSP"),
                        {n}, [&](platform::db::Recordset& r) {
                            // Trimming makes a code of blanks count as no code, so it takes the
                            // blank branch below instead of a search that compares with spaces.
                            const QString sgl = textOf(r.value(QStringLiteral("SGL"))).trimmed();
                            const QString fsp = textOf(r.value(QStringLiteral("FSP"))).trimmed();
                            QString track;
                            if (!sgl.isEmpty())
                                track = firstText(admin,
                                                   QStringLiteral("Select Beschreibung From Gliederung Where SF = ? And "
                                                                  "(BKAnlage & BKTyp) = ?"),
                                                   {sf, sgl});
                            else if (blankTrackLooked)
                                track = firstText(admin,
                                                   QStringLiteral("Select Beschreibung From Gliederung Where SF = ? And "
                                                                  "IsNull(BKAnlage) And IsNull(BKTyp)"),
                                                   {sf});
                            QString focus;
                            // The blank focus is searched as Null or as an empty text, whereas the
                            // blank track above must have both of its parts Null.
                            if (!fsp.isEmpty())
                                focus = firstText(admin,
                                                   QStringLiteral("Select Beschreibung From Förderschwerpunkt Where SF "
                                                                  "= ? And FSP = ?"),
                                                   {sf, fsp});
                            else if (blankFocusLooked)
                                focus = firstText(admin,
                                                   QStringLiteral("Select Beschreibung From Förderschwerpunkt Where SF "
                                                                  "= ? And (IsNull(FSP) Or Trim(FSP) = '')"),
                                                   {sf});
                            return QStringList{sgl, track, fsp, focus};
                        });
        break;
    }
    case SchoolDataSection::Other:
        // The remaining forms have no fixed heading, so the shown form name stands in for it. The
        // empty title list makes printSection skip the title table.
        s = {shown.schoolFormName, {}, {u"<1400"_s, u"<3000"_s}, {}};
        // SF comes before SNR in this statement, so the parameters are in the opposite order to
        // the joins above.
        s.rows = rowsOf(admin,
                        QStringLiteral("Select WeitereSF.SGL, Gliederung.Beschreibung From WeitereSF Inner Join "
                                       "Gliederung On WeitereSF.SGL = (Gliederung.BKAnlage & Gliederung.BKTyp) Where not "
                                       "IsNull(WeitereSF.SGL) And Gliederung.SF = ? And Gliederung.Flag = '5' And "
                                       "WeitereSF.SNR = ? Order by WeitereSF.SGL;"),
                        {sfTrimmed, n}, [](platform::db::Recordset& r) {
                            return QStringList{textOf(r.value(0)), textOf(r.value(1))};
                        });
        break;
    }
    return s;
}

}  // namespace

// Copies everything by value, so the printout does not depend on later changes in the window.
// Texts and codes are read from the record, which also holds values not yet saved; ticks, form
// name and main focus text exist in readable form only in the view.
ShownSchoolData ShownSchoolDataOf(const SchoolDataForm& form)
{
    const SchoolRecord& r = form.record();
    const SchoolDataView& v = form.view();
    // SchoolRecord::text gives an empty string for a Null or unknown column, so a missing value
    // prints as a blank cell.
    auto t = [&r](const char* column) { return r.text(QString::fromLatin1(column)); };
    ShownSchoolData s;
    s.number = t("zSNR");
    s.AB1 = t("B01AB1");
    s.AB2 = t("B01AB2");
    s.AB3 = t("B01AB3");
    s.street = t("B01STR");
    s.postcode = t("B01PLZ");
    s.place = t("B01ORT");
    s.phoneArea = t("B01TVOR");
    s.phone = t("B01TNR");
    s.faxArea = t("B01FVOR");
    s.fax = t("B01FNR");
    s.url = t("B01URL");
    s.authority = t("B01TKUR");
    s.schoolFormKey = t("B01SFKZ");
    s.schoolFormName = v.schoolFormName;
    s.mainFocusText = v.combos[static_cast<size_t>(SchoolDataCombo::MainFocus)].text;
    s.reformCode = t("B01REFPD");
    s.careCode = t("B01Betreuung");
    s.confessionCode = t("B01KONKOP");
    s.bilingualCode = t("B01Bilingual");
    s.contactsCode = t("B01INTKON");
    // The view keeps its ticks in an array indexed by the enum's value, hence the cast.
    auto ticked = [&v](SchoolDataCheck c) { return v.ticked[static_cast<size_t>(c)]; };
    s.allDay = ticked(SchoolDataCheck::AllDay);
    s.openAllDay = ticked(SchoolDataCheck::OpenAllDay);
    s.talent = ticked(SchoolDataCheck::Talent);
    s.prison = ticked(SchoolDataCheck::Prison);
    s.hauptschuleTrack = ticked(SchoolDataCheck::HauptschuleTrack);
    return s;
}

// Completes the sentence begun by the label in MasterTableRows: "Betreuung im offenen Ganztag wird
// " with code "2" reads on as "nicht angeboten." Blanks around the code are ignored.
QString CareText(const QString& code)
{
    const QString c = code.trimmed();
    if (c == u"0")
        return QStringLiteral("an der eigenen Schule wahrgenommen (ggf. an anderer Einrichtung).");
    if (c == u"1")
        return QStringLiteral("vollständig an einer anderen Schule wahrgenommen.");
    if (c == u"2")
        return QStringLiteral("nicht angeboten.");
    return {};
}

QString ConfessionText(const QString& code)
{
    const QString c = code.trimmed();
    if (c == u"0")
        return QStringLiteral("nicht genehmigt.");
    if (c == u"1")
        return QStringLiteral("genehmigt.");
    return {};
}

QString BilingualText(const QString& code)
{
    const QString c = code.trimmed();
    if (c == u"0")
        return QStringLiteral("nicht erteilt");
    if (c == u"1")
        return QStringLiteral("nur innerhalb eines bilingualen Bildungsgangs erteilt");
    if (c == u"2")
        return QStringLiteral("nur außerhalb eines bilingualen Bildungsgangs erteilt");
    if (c == u"3")
        return QStringLiteral("innerhalb und außerhalb eines bilingualen Bildungsgangs erteilt");
    return {};
}

QString ContactsText(const QString& code)
{
    const QString c = code.trimmed();
    if (c == u"0")
        return QStringLiteral("werden nicht gepflegt");
    if (c == u"1")
        return QStringLiteral("werden gepflegt");
    return {};
}

// Rows appear in the order in which they are appended. A closing school loses most of the optional
// ones: for a closing "R " school with no special-needs, Waldorf or adult-education flag, the 11
// fixed rows are followed by Ganztagsschule, Talentschule, the Hauptschüler row, two blank rows,
// Schulträger and Schulform, 18 in total.
QList<QStringList> MasterTableRows(core::App& app, const ShownSchoolData& d, const core::SchoolContext& school)
{
    const QString& f = school.SchoolForm;
    const bool closing = school.SchoolIsClosing;
    // These codes have no padding because they already fill both characters.
    const bool wb = f == u"WB";
    const bool bk = f == u"BK" || f == u"SB";
    QList<QStringList> rows{
        {QStringLiteral("Schulnummer: "), d.number},
        {QStringLiteral("Bezeichnung: "), d.AB1},
        {QString(), d.AB2},
        {QString(), d.AB3},
        {QStringLiteral("Straße: "), d.street},
        {QStringLiteral("Ort: "), d.postcode + u"    " + d.place},
        {QStringLiteral("Tel.: "), d.phoneArea + u"    " + d.phone},
        {QStringLiteral("Fax : "), d.faxArea + u"    " + d.fax},
        {QStringLiteral("Internetadresse (URL): "), d.url},
        {QString(), QString()},
        {QString(), QString()},
    };
    if (!wb && !bk)
        rows.append({QStringLiteral("Ganztagsschule"), yesNo(d.allDay)});
    if (oneOf(f, {u"G ", u"S ", u"FW", u"PS"}) && !closing)
        rows.append({QStringLiteral("Offene Ganztagsschule"), yesNo(d.openAllDay)});
    if (!school.IsSpecialNeedsSchool && !school.IsWaldorfSchool && !school.IsAdultEducationCollege
        && !oneOf(f, {u"G ", u"V ", u"PS"}))
        rows.append({QStringLiteral("Talentschule"), yesNo(d.talent)});
    if (!wb && !bk && f != u"FW" && !closing) {
        QString reform;
        // The snapshot holds only the code, so its description is read from the key tables. If
        // that fails the label is still printed, with an empty value.
        if (platform::db::Database* keys = app.db.KeyTablesDb.get()) {
            auto v = keys->scalar(QStringLiteral("Select Beschreibung From RefPaedSchule Where RPG = ?"), {d.reformCode});
            if (v.ok())
                reform = textOf(v.value());
        }
        rows.append({QStringLiteral("Reformpädagogik "), reform});
    }
    if (oneOf(f, {u"G ", u"S ", u"FW", u"V ", u"PS"}) && !closing) {
        rows.append({QStringLiteral("Betreuung im offenen Ganztag wird "), CareText(d.careCode)});
        rows.append({QString(), QString()});
        rows.append({QString(), QString()});
    }
    if (!closing) {
        // The label is too long for one row, so the sentence runs over two, and only the second
        // carries the value.
        rows.append({QStringLiteral("Konf. Koop. im Religionsunterricht")});
        rows.append({QStringLiteral("nach BASS 12-05 Nr. 1 Nummer 6 ist"), ConfessionText(d.confessionCode)});
    }
    if (oneOf(f, {u"G ", u"R ", u"PS", u"SK", u"GE", u"GM", u"GY", u"BK", u"SR", u"SG"}) && !closing)
        rows.append({QStringLiteral("Bilingualer Unterricht wird "), BilingualText(d.bilingualCode)});
    if (!closing)
        rows.append({QStringLiteral("Internationale Kontakte "), ContactsText(d.contactsCode)});
    if (school.IsVocationalCollege && !closing)
        rows.append({QStringLiteral("JVA Schule"), yesNo(d.prison)});
    if (f == u"R ")
        rows.append({QStringLiteral("Hauptschüler an nicht Verbund-Realschule"), yesNo(d.hauptschuleTrack)});
    rows.append({QString(), QString()});
    rows.append({QString(), QString()});
    rows.append({QStringLiteral("Schulträger: "), d.authority});
    rows.append({QStringLiteral("Schulform: "), d.schoolFormName});
    if (oneOf(f, {u"S ", u"SR", u"SG"}))
        rows.append({QStringLiteral("Hauptförderschwerpunkt: "), d.mainFocusText});
    return rows;
}

QString SectionLookupNumber(const QString& number)
{
    return core::LookupNumber(number);
}

// Maps a form to its section by exact two-character codes: "R " and "SB" give BK, while a code not
// listed here gives Other. Only "FW" also depends on the number.
SchoolDataSection SectionOf(const QString& f, const QString& number)
{
    const bool waldorfWithTracks = core::IsWaldorfSchoolWithOwnRules(SectionLookupNumber(number));
    if (f == u"S ")
        return SchoolDataSection::S;
    if (f == u"SR" || f == u"SG" || (f == u"FW" && !waldorfWithTracks))
        return SchoolDataSection::SR_SG_FW1;
    // Only Waldorf schools with rules of their own get here, as the condition above has already
    // taken the other "FW" schools.
    if (f == u"FW")
        return SchoolDataSection::FW2;
    if (oneOf(f, {u"G ", u"H ", u"V ", u"R ", u"PS", u"SK", u"GE", u"GM", u"GY", u"BK", u"SB"}))
        return SchoolDataSection::BK;
    if (f == u"WB")
        return SchoolDataSection::WB;
    return SchoolDataSection::Other;
}

void BuildSchoolDataDocument(core::App& app, platform::report::Document& doc, const ShownSchoolData& shown)
{
    doc.DocName(QStringLiteral("Schuldaten"));
    doc.StartDoc();
    // The error stays in the document, where DruckeSchuldaten reads it after the return.
    if (doc.Error() != platform::report::Document::NoError)
        return;
    doc.FontName(QStringLiteral("Arial"));
    doc.FontSize(10);
    doc.FontBold(false);
    doc.FontItalic(false);
    // Has to come before the first AddTable, as tableString joins cells and rows with exactly
    // these two characters.
    doc.TableSeparators(QStringLiteral("|~"));
    doc.TableStyle(0);
    doc.AddTable(tableString({u"<4000"_s, u"<6000"_s}, MasterTableRows(app, shown, app.school)));
    doc.Paragraph(QString());
    doc.Paragraph(QString());
    // Comes last because printSection changes font and size without setting them back.
    printSection(doc, sectionOf(app, shown));
    (void)doc.EndDoc();
}

void DruckeSchuldaten(core::App& app, const ShownSchoolData& shown)
{
    app.print.PrintFileSuffix = QStringLiteral("Schuldaten");
    platform::report::Document doc;
    BuildSchoolDataDocument(app, doc, shown);
    // Covers a failed start as well as errors met while building or ending the document; in either
    // case nothing is saved.
    if (doc.Error() != platform::report::Document::NoError) {
        app.ui.beep();
        return;
    }
    errors::SaveDocumentAsPdf(app, doc, app.print.PrintFileSuffix);
    app.ui.setBusyCursor(false);
}

}  // namespace school

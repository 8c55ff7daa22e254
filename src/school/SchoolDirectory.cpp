#include "school/SchoolDirectory.h"

#include "core/App.h"
#include "errors/PrintPreview.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/report/Document.h"
#include "platform/ui/MessageService.h"
#include "platform/db/JetValues.h"

namespace school {

using platform::db::textOf;

namespace {

const QString kRange = QStringLiteral("(SchulNr > '100001' AND SchulNr < '200000')");

// The school directory: its own database, opened by the program.
platform::db::Database* directory(core::App& app)
{
    return app.db.SchoolDirectoryDb.get();
}

QStringList withEmptyFirst(platform::db::Database* db, const QString& statement,
                           const std::function<QString(platform::db::Recordset&)>& entry)
{
    QStringList list{QString()};
    if (!db)
        return list;
    auto rs = db->openRecordset(statement);
    if (!rs.ok())
        return list;
    if (platform::Status walked = platform::db::ForEachRow(*rs.value(), [&](platform::db::Recordset& r) {
        const QString e = entry(r);
        if (!e.isNull())
            list.append(e);
    }); !walked.ok())
        return QStringList{QString()};
    return list;
}

// A phone or fax number of a listed school: a Null number empties it, a
// Null area code leaves the number alone.
QString listedNumber(const QVariant& areaCode, const QVariant& number)
{
    if (number.isNull())
        return QString();
    if (areaCode.isNull())
        return number.toString();
    return areaCode.toString() + u"     " + number.toString();
}

}  // namespace

DirectoryFilter CurrentSchoolFilter(const core::App& app)
{
    return {QStringLiteral("SELECT * FROM DBS WHERE SchulNr = ?;"), {app.school.CurrentSchoolNumber},
            QStringLiteral("aktuelle Schule")};
}

DirectoryFilter DirectoryFilterFor(DirectoryTrigger trigger, const DirectorySelection& s)
{
    const QString postcode = s.postcodeEntry.left(5);
    const QString postcodePlace = s.postcodeEntry.mid(6);
    const QString select = u"SELECT * FROM DBS WHERE " + kRange + u" AND ";
    const bool formChosen = !s.formName.isEmpty();
    const bool placeChosen = !s.place.isEmpty();
    const bool postcodeChosen = !s.postcodeEntry.isEmpty();
    const QString form = u"Schulform = " + s.formName;
    const QString place = u"Ort = " + s.place;
    const QString postcodeText = u"PLZ/Ort = " + postcode + u' ' + postcodePlace;

    auto byPlace = [&](bool withForm) -> DirectoryFilter {
        if (withForm)
            return {select + u"SF = ? AND Ort = ?", {s.formKey, s.place}, u"[gefiltert] " + form + u" und " + place};
        return {select + u"Ort = ?", {s.place}, u"[gefiltert] " + place};
    };
    auto byPostcode = [&](bool withForm) -> DirectoryFilter {
        if (withForm)
            return {select + u"SF = ? AND PLZ = ? AND Ort = ?", {s.formKey, postcode, postcodePlace},
                    u"[gefiltert] " + form + u" und " + postcodeText};
        return {select + u"PLZ = ? AND Ort = ?", {postcode, postcodePlace}, u"[gefiltert] " + postcodeText};
    };

    switch (trigger) {
    case DirectoryTrigger::Place:
        return byPlace(formChosen);
    case DirectoryTrigger::PostcodePlace:
        return byPostcode(formChosen);
    case DirectoryTrigger::SchoolForm:
        if (placeChosen)
            return byPlace(true);
        if (postcodeChosen)
            return byPostcode(true);
        return {select + u"SF = ?", {s.formKey}, u"[gefiltert] " + form};
    }
    return {};
}

DirectoryFilter SchoolNumberFilter(const QString& number)
{
    return {QStringLiteral("SELECT * FROM DBS WHERE SchulNr = ?;"), {number}, u"[gefiltert] Schulnummer = " + number};
}

DirectoryFilter AllSchoolsFilter()
{
    return {QStringLiteral("SELECT * FROM DBS WHERE SchulNr > '100001' AND SchulNr < '200000' order by SchulNr;"),
            {},
            {}};
}

QString CountedCaption(const QString& caption, int count)
{
    return caption + u" - " + QString::number(count) + u" Schule(n)";
}

QString SchoolFormKeyOfName(core::App& app, const QString& name)
{
    platform::db::Database* keys = app.db.KeyTablesDb.get();
    if (!keys)
        return {};
    auto key = keys->scalar(QStringLiteral("Select Schulform From Schulformen Where Bezeichnung = ?"), {name});
    return key.ok() ? textOf(key.value()) : QString();
}

QStringList DirectoryPlaces(core::App& app)
{
    return withEmptyFirst(directory(app), QStringLiteral("SELECT DISTINCT Ort FROM DBS ORDER BY Ort;"),
                          [](platform::db::Recordset& r) -> QString {
                              const QVariant v = r.value(0);
                              return v.isNull() ? QString() : v.toString();
                          });
}

QStringList DirectoryPostcodeEntries(core::App& app)
{
    return withEmptyFirst(directory(app), QStringLiteral("SELECT Distinct PLZ, Ort FROM DBS Order BY PLZ;"),
                          [](platform::db::Recordset& r) -> QString {
                              const QVariant plz = r.value(0);
                              const QVariant ort = r.value(1);
                              if (plz.isNull() || ort.isNull())
                                  return QString();
                              return plz.toString() + u' ' + ort.toString();
                          });
}

QStringList DirectorySchoolFormNames(core::App& app)
{
    return withEmptyFirst(app.db.KeyTablesDb.get(),
                          QStringLiteral("SELECT Bezeichnung FROM Schulformen Where Not Isnull(Schulform) Order BY "
                                         "Schulform;"),
                          [](platform::db::Recordset& r) { return textOf(r.value(0)); });
}

int CountSchools(core::App& app, const DirectoryFilter& filter)
{
    platform::db::Database* db = directory(app);
    if (!db)
        return 0;
    auto n = db->countRows(filter.statement, filter.params);
    return n.ok() ? static_cast<int>(n.value()) : 0;
}

DerivedSchoolFields DeriveSchoolFields(core::App& app, const QVariant& sf, const QVariant& oeffPri,
                                       const QVariant& allDayOperation, const QVariant& authorityNumber)
{
    DerivedSchoolFields f;
    if (platform::db::Database* keys = app.db.KeyTablesDb.get()) {
        auto name = keys->scalar(QStringLiteral("Select Bezeichnung From Schulformen Where Schulform = ?"), {textOf(sf)});
        if (name.ok())
            f.schoolFormName = textOf(name.value());
    }
    const QString allDay = textOf(allDayOperation);
    f.allDay = allDay == u"1" || allDay == u"2" ? QStringLiteral("ja") : QStringLiteral("nein");
    const QString ownership = textOf(oeffPri);
    if (ownership == u"1")
        f.ownership = QStringLiteral("öffentlich");
    else if (ownership == u"2")
        f.ownership = QStringLiteral("privat");
    if (platform::db::Database* db = directory(app)) {
        auto authority =
            db->scalar(QStringLiteral("Select ABez1 From Schulträger Where Schulnr = ?"), {textOf(authorityNumber)});
        if (authority.ok())
            f.authority = textOf(authority.value());
    }
    return f;
}

int NextSchool(int position, int count)
{
    if (count <= 1 || position + 1 >= count)
        return -1;
    return position + 1;
}

int PreviousSchool(int position, int count)
{
    if (count <= 1 || position <= 0)
        return -1;
    return position - 1;
}

QStringList CurrentSchoolAddressLines(const SchoolAddress& s)
{
    return {textOf(s.Schulnr),
            textOf(s.ABez1),
            textOf(s.ABez2),
            textOf(s.ABez3),
            textOf(s.Strasse),
            textOf(s.PLZ) + u"    " + textOf(s.Ort),
            u"Tel.: " + textOf(s.TelVorw) + u"    " + textOf(s.Telefon),
            u"Fax : " + textOf(s.FaxVorw) + u"    " + textOf(s.Fax)};
}

QStringList ListedSchoolAddressLines(const SchoolAddress& s)
{
    return {textOf(s.Schulnr),
            textOf(s.ABez1),
            textOf(s.ABez2),
            textOf(s.ABez3),
            textOf(s.Strasse),
            s.Ort.isNull() ? QString() : textOf(s.PLZ) + u"     " + textOf(s.Ort),
            u"Tel.: " + listedNumber(s.TelVorw, s.Telefon),
            u"Fax: " + listedNumber(s.FaxVorw, s.Fax)};
}

platform::Result<QList<SchoolAddress>> ReadSchoolAddresses(core::App& app, const DirectoryFilter& filter)
{
    platform::db::Database* db = directory(app);
    if (!db)
        return platform::Error{3024, QStringLiteral("Das Schulverzeichnis ist nicht geöffnet.")};
    auto rs = db->openRecordset(filter.statement, filter.params);
    if (!rs.ok())
        return rs.error();
    QList<SchoolAddress> schools;
    if (platform::Status walked = platform::db::ForEachRow(*rs.value(), [&](platform::db::Recordset& r) {
        SchoolAddress s;
        s.Schulnr = r.value(QStringLiteral("Schulnr"));
        s.ABez1 = r.value(QStringLiteral("ABez1"));
        s.ABez2 = r.value(QStringLiteral("ABez2"));
        s.ABez3 = r.value(QStringLiteral("ABez3"));
        s.Strasse = r.value(QStringLiteral("Strasse"));
        s.PLZ = r.value(QStringLiteral("PLZ"));
        s.Ort = r.value(QStringLiteral("Ort"));
        s.TelVorw = r.value(QStringLiteral("TelVorw"));
        s.Telefon = r.value(QStringLiteral("Telefon"));
        s.FaxVorw = r.value(QStringLiteral("FaxVorw"));
        s.Fax = r.value(QStringLiteral("Fax"));
        schools.append(s);
    }); !walked.ok())
        return walked.error();
    return schools;
}

void BuildAddressDocument(platform::report::Document& doc, bool all, const QList<SchoolAddress>& schools)
{
    doc.DocName(all ? QStringLiteral("Schuladressen") : QStringLiteral("Schuladresse"));
    doc.FontName(QStringLiteral("Arial"));
    doc.FontSize(10);
    doc.FontBold(false);
    doc.FontItalic(false);
    doc.StartDoc();
    if (!all) {
        if (!schools.isEmpty())
            for (const QString& line : CurrentSchoolAddressLines(schools.front()))
                doc.Paragraph(line);
    } else {
        for (qsizetype i = 0; i < schools.size(); ++i) {
            if (i > 0 && i % 5 == 0)
                doc.NewPage();
            for (const QString& line : ListedSchoolAddressLines(schools.at(i)))
                doc.Paragraph(line);
            doc.CursorY(doc.CursorY() + 1000);
        }
    }
    (void)doc.EndDoc();
}

void PrintSchoolAddresses(core::App& app, bool all, const SchoolAddress& current, const DirectoryFilter& filter)
{
    QList<SchoolAddress> schools{current};
    if (all) {
        auto read = ReadSchoolAddresses(app, filter);
        if (!read.ok()) {
            app.ui.show({u"Die Schuladressen konnten nicht gelesen werden:" + app.LineBreak + read.error().description,
                         QStringLiteral("Drucken"), platform::ui::Icon::Warning, platform::ui::Buttons::Ok});
            return;
        }
        schools = read.value();
    }
    platform::report::Document doc;
    BuildAddressDocument(doc, all, schools);
    if (doc.Error() != platform::report::Document::NoError) {
        app.ui.beep();
        return;
    }
    app.print.PrintFileSuffix = all ? QStringLiteral("Schuladressen") : QStringLiteral("Schuladresse");
    errors::SaveDocumentAsPdf(app, doc, app.print.PrintFileSuffix);
    app.ui.setBusyCursor(false);
}

}  // namespace school

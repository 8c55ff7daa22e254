#include "school/SchoolDirectoryReread.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "core/TextHelpers.h"
#include "core/database/DomainFunctions.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MessageService.h"
#include "plausi/SchoolFormContext.h"
#include "school/SchoolDataRules.h"
#include "school/SchoolKinds.h"
#include "school/SchoolMasterData.h"
#include "platform/db/JetValues.h"

#include <cmath>

namespace school {

using platform::db::textOf;
using core::App;
using platform::Status;

namespace {

// A directory value, one blank for Null.
QVariant blankForNull(const QVariant& value)
{
    return value.isNull() ? QVariant(QStringLiteral(" ")) : QVariant(value.toString());
}

QString flagText(const QVariant& value)
{
    return textOf(value) == u"1" ? QStringLiteral("1") : QStringLiteral("0");
}

// The rows of one table of a database, read by a statement with bound values.
Status readRow(platform::db::Database* db, const QString& statement, const QVariantList& params,
               std::unique_ptr<platform::db::Recordset>& row)
{
    if (!db)
        return platform::Error{91, QStringLiteral("Objektvariable nicht festgelegt")};
    auto opened = db->openRecordset(statement, params);
    if (!opened.ok())
        return opened.error();
    row = std::move(opened.value());
    return {};
}

class Reread {
public:
    Reread(App& app, SchoolRecord& record, QString& schoolFormName)
        : m_app(app), m_record(record), m_formName(schoolFormName)
    {
    }
    Status run(const QString& number, bool* found);

private:
    QVariant dbs(const char16_t* column) const { return m_dbs->value(QString::fromUtf16(column)); }
    void takeAddress();
    void takeAnswers();
    void takeCoordinates();
    Status takeAuthority();
    Status takeSchoolForm();
    void takeContext();

    App& m_app;
    SchoolRecord& m_record;
    QString& m_formName;
    std::unique_ptr<platform::db::Recordset> m_dbs;
    // The kind flags as they stood when the read started.
    bool m_adultOrVocational = false;
    bool m_waldorf = false;
};

Status Reread::run(const QString& number, bool* found)
{
    *found = false;
    if (Status s = readRow(m_app.db.SchoolDirectoryDb.get(), QStringLiteral("SELECT * FROM DBS WHERE Schulnr = ?;"),
                           {number}, m_dbs);
        !s.ok())
        return s;
    if (m_dbs->eof()) {
        m_app.ui.show({u"Keine Daten für Schulnummer " + number + u" gefunden. Bitte prüfen Sie die Schulnummer.",
                       QStringLiteral("Hinweis"), platform::ui::Icon::Warning});
        return {};
    }
    *found = true;
    core::SchoolContext& school = m_app.school;
    school.CurrentSchoolNumber = number;
    m_adultOrVocational = school.IsAdultEducationCollege || school.IsVocationalCollege;
    m_waldorf = school.IsWaldorfSchool;

    takeAddress();
    takeAnswers();
    takeCoordinates();
    if (Status s = takeAuthority(); !s.ok())
        return s;
    if (Status s = takeSchoolForm(); !s.ok())
        return s;
    takeContext();
    return {};
}

void Reread::takeAddress()
{
    static const std::pair<const char16_t*, const char16_t*> columns[] = {
        {u"B01AB1", u"ABez1"},     {u"B01AB2", u"ABez2"}, {u"B01AB3", u"ABez3"}, {u"B01STR", u"Strasse"},
        {u"B01PLZ", u"PLZ"},       {u"B01ORT", u"Ort"},   {u"B01TVOR", u"TelVorw"}, {u"B01TNR", u"Telefon"},
        {u"B01FVOR", u"FaxVorw"},  {u"B01FNR", u"Fax"},   {u"B01URL", u"URL"},
    };
    for (const auto& [box, source] : columns)
        m_record.setValue(QString::fromUtf16(box), blankForNull(dbs(source)));
    m_record.setValue(QStringLiteral("B01Schulart"), textOf(dbs(u"Schulart")));
    const QString ownership = textOf(dbs(u"OeffPri"));
    m_record.setValue(QStringLiteral("B01STAT"), ownership);
    m_app.school.SchoolOwnershipCode = ownership;
}

void Reread::takeAnswers()
{
    core::SchoolContext& school = m_app.school;
    if (!m_adultOrVocational) {
        const QString allDay = textOf(dbs(u"Ganztagsbetrieb"));
        const bool isAllDay = allDay == u"1" || allDay == u"2" || allDay == u"3";
        m_record.setValue(QStringLiteral("B01GTS"), isAllDay ? QStringLiteral("1") : QStringLiteral("0"));
        school.IsAllDaySchool = isAllDay;
        school.HasAllDayOperationType3 = allDay == u"3";
    } else {
        school.IsAllDaySchool = false;
        school.HasAllDayOperationType3 = false;
    }
    const QString openAllDay = flagText(dbs(u"OGTS"));
    m_record.setValue(QStringLiteral("B01OGTS"), openAllDay);
    school.IsOpenAllDaySchool = openAllDay == u"1";
    m_record.setValue(QStringLiteral("B01KONKOP"), flagText(dbs(u"KonKop")));
    m_record.setValue(QStringLiteral("B01TAL"), flagText(dbs(u"tAL")));
    m_record.setValue(QStringLiteral("B01RPlusH"), flagText(dbs(u"rplush")));

    if (!m_adultOrVocational && !m_waldorf && !school.SchoolIsClosing) {
        const QString reform = textOf(dbs(u"RP")).trimmed();
        // A code the list does not know leaves the stored one.
        if (PositionOfCode(SchoolDataCombo::Reform, reform) >= 0)
            m_record.setValue(QStringLiteral("B01REFPD"), reform);
    }
}

void Reread::takeCoordinates()
{
    core::SchoolContext& school = m_app.school;
    const QString municipality = textOf(dbs(u"RegSchl"));
    struct Coordinate {
        const char16_t* keyColumn;
        const char16_t* box;
        int* target;
    };
    const Coordinate coordinates[] = {{u"Hochwert", u"B01KoHo", &school.SchoolNorthing},
                                      {u"Rechtswert", u"B01KoRe", &school.SchoolEasting}};
    for (const Coordinate& c : coordinates) {
        QString value;
        if (!municipality.isEmpty()) {
            value = textOf(MunicipalityCoordinate(m_app, QString::fromUtf16(c.keyColumn), municipality));
        }
        // The context keeps the kilometres (the first four digits), as the
        // master-data load does: a whole coordinate does not fit the
        // 16-bit number the checks compare.
        const auto number = core::NumericValue(value.trimmed().left(4));
        if (value.trimmed().isEmpty() || !number) {
            m_record.setValue(QString::fromUtf16(c.box), QStringLiteral("0"));
            *c.target = 0;
            continue;
        }
        m_record.setValue(QString::fromUtf16(c.box), value.trimmed());
        *c.target = static_cast<int>(std::nearbyint(*number));
    }
}

Status Reread::takeAuthority()
{
    std::unique_ptr<platform::db::Recordset> authority;
    if (Status s = readRow(m_app.db.SchoolDirectoryDb.get(),
                           QStringLiteral("SELECT * FROM Schulträger WHERE Trim(Schulnr) = Trim(?);"),
                           {textOf(dbs(u"SchulträgerNr"))}, authority);
        !s.ok())
        return s;
    if (authority->eof()) {
        m_record.setValue(QStringLiteral("B01TART"), QStringLiteral(" "));
        m_record.setValue(QStringLiteral("B01TKUR"), QStringLiteral(" "));
        return {};
    }
    // The kind of ownership is the directory row's; it is its own value
    // that decides whether a blank stands in for it, since the authority's
    // field of that name says nothing about the school.
    m_record.setValue(QStringLiteral("B01TART"), blankForNull(dbs(u"ArtderTrägerschaft")));
    m_record.setValue(QStringLiteral("B01TKUR"), blankForNull(authority->value(QStringLiteral("KurzBez"))));
    return {};
}

Status Reread::takeSchoolForm()
{
    core::SchoolContext& school = m_app.school;
    const QString formNumber = textOf(dbs(u"SF"));
    school.SchoolFormNumber = formNumber;
    school.SchoolFormName = SchoolFormNameOf(formNumber);
    std::unique_ptr<platform::db::Recordset> form;
    if (Status s = readRow(m_app.db.KeyTablesDb.get(), QStringLiteral("SELECT * FROM Schulformen WHERE Schulform = ?;"),
                           {formNumber}, form);
        !s.ok())
        return s;
    const QVariant key = form->eof() ? QVariant() : form->value(QStringLiteral("SF"));
    m_record.setValue(QStringLiteral("B01SFKZ"), blankForNull(key));
    m_formName = textOf(blankForNull(form->eof() ? QVariant() : form->value(QStringLiteral("Bezeichnung"))));
    if (!key.isNull()) {
        school.SchoolForm = key.toString().leftJustified(2, u' ', true);
        // The flags follow the key as the table holds it: a key kept with a
        // trailing blank is no key of the list and leaves them as they are.
        SetSchoolKindFlags(school, key.toString());
    }
    return {};
}

void Reread::takeContext()
{
    core::SchoolContext& school = m_app.school;
    if (school.SchoolOwnershipCode == u"1") {
        school.IsPublicSchool = true;
        school.IsPrivateSchool = false;
    } else if (school.SchoolOwnershipCode == u"2") {
        school.IsPublicSchool = false;
        school.IsPrivateSchool = true;
    }

    school.IsCompoundSchool = false;
    const QString& form = school.SchoolForm;
    if (form == u"H " || form == u"R " || form == u"GE" || form == u"GY" || form == u"G ") {
        const QString compound = textOf(dbs(u"Verbund"));
        if (compound == u"1" || compound == u"2")
            school.IsCompoundSchool = true;
        if (form == u"G " && !school.IsCompoundSchool) {
            core::ShowReadFailureOf(m_app, plausi::LoadAttachedSchoolForms(m_app));
            school.IsCompoundSchool = school.AttachedSchoolFormCount == 1;
        }
    }

    if (school.IsGeneralSchool)
        school.G8ListSchoolForm = G8ListSchoolFormOf(m_app);

    const QString focus = textOf(dbs(u"FSP"));
    m_record.setValue(QStringLiteral("B01FSP"), focus);
    school.SchoolFocusCode = focus;

    const QString state = textOf(dbs(u"SchBetrSchl"));
    school.PresetDataExpected = state != u"3";
    if (state == u"0" || state == u"9"
        || (state == u"4" && IsInClosingWindow(m_app.SchoolYearText, textOf(dbs(u"SchBetrSchlDatum")))))
        school.SchoolIsClosing = true;
}

}  // namespace

bool LeseSchuldaten(App& app, const QString& number, SchoolRecord& record, QString& schoolFormName)
{
    Reread reread(app, record, schoolFormName);
    bool found = false;
    if (const Status s = reread.run(number, &found); !s.ok()) {
        app.ui.show({u"Fehler beim Lesen der Schuldaten" + app.LineBreak + u"Fehlercode = "
                         + QString::number(s.error().number) + app.LineBreak + u"Fehler     = " + s.error().description,
                     QStringLiteral("Fehler"), platform::ui::Icon::Critical});
        return false;
    }
    return found;
}

}  // namespace school

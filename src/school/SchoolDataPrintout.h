#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace core {
class App;
struct SchoolContext;
}
namespace platform::report {
class Document;
}

// The school data printout (DruckeSchuldaten): the master table of what the
// school data window shows, then one section of the attached school forms,
// tracks or approved foci chosen by the school form, offered as
// Schuldaten_<year>.pdf. The window hands over only the values it shows,
// so unsaved choices print as shown.
namespace school {

class SchoolDataForm;

// What the school data window shows, as the printout reads it.
struct ShownSchoolData {
    QString number;  // the school-number box
    QString AB1, AB2, AB3, street, postcode, place;
    QString phoneArea, phone, faxArea, fax, url;
    QString authority;       // B01TKUR
    QString schoolFormKey;   // B01SFKZ
    QString schoolFormName;  // the school-form name shown
    QString mainFocusText;   // the main-focus combo's text
    QString reformCode;      // B01REFPD
    QString careCode;        // B01Betreuung
    QString confessionCode;  // B01KONKOP
    QString bilingualCode;   // B01Bilingual
    QString contactsCode;    // B01INTKON
    bool allDay = false;
    bool openAllDay = false;
    bool talent = false;
    bool prison = false;
    bool hauptschuleTrack = false;  // the §132c box
};

ShownSchoolData ShownSchoolDataOf(const SchoolDataForm& form);

// The texts of the code answers; empty for an unknown code.
QString CareText(const QString& code);
QString ConfessionText(const QString& code);
QString BilingualText(const QString& code);
QString ContactsText(const QString& code);

// The master table's rows (cells), by the school's kind and closing state.
QList<QStringList> MasterTableRows(core::App& app, const ShownSchoolData& shown, const core::SchoolContext& school);

// The number the sections look the school up by: "8…" as "1…".
QString SectionLookupNumber(const QString& number);

enum class SchoolDataSection { S, SR_SG_FW1, FW2, WB, BK, Other };
SchoolDataSection SectionOf(const QString& schoolForm, const QString& number);

// Builds the whole document (started and ended here).
void BuildSchoolDataDocument(core::App& app, platform::report::Document& document, const ShownSchoolData& shown);

// "Erstellen PDF-Datei/Drucken Schuldaten".
void DruckeSchuldaten(core::App& app, const ShownSchoolData& shown);

}  // namespace school

#pragma once

#include "platform/base/Result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace core {
class App;
}
namespace platform::report {
class Document;
}

// The school directory window "Schuladressen" without widgets: the filter
// statements over DBS with their captions, the lists of the filters, the
// fields derived from a school's row, the steps through the result, and the
// address printout with its PDF file. The window edits nothing.
namespace school {

// A result of the directory: the statement (place, postcode and form
// texts bound as values) and the description shown above the fields.
struct DirectoryFilter {
    QString statement;
    QVariantList params;
    QString caption;
};

// What the three filter lists hold when a filter is chosen.
struct DirectorySelection {
    QString place;          // Combo2
    QString postcodeEntry;  // Combo3: "<PLZ> <Ort>"
    QString formName;       // Combo5
    QString formKey;        // Schulform of the form name
};

enum class DirectoryTrigger { Place, PostcodePlace, SchoolForm };

// The window's first result: the logged-in school, "aktuelle Schule".
DirectoryFilter CurrentSchoolFilter(const core::App& app);
// The filter of a chosen list entry; the caption without the count.
DirectoryFilter DirectoryFilterFor(DirectoryTrigger trigger, const DirectorySelection& selection);
// A six-character school number, without the range.
DirectoryFilter SchoolNumberFilter(const QString& number);
// "&Alle Schulen".
DirectoryFilter AllSchoolsFilter();
// A filter caption once the result is counted: "<caption> - <n> Schule(n)".
QString CountedCaption(const QString& caption, int count);

// The key of a school-form name; empty when there is none.
QString SchoolFormKeyOfName(core::App& app, const QString& name);

// The lists of the filters, each with an empty first entry.
QStringList DirectoryPlaces(core::App& app);
QStringList DirectoryPostcodeEntries(core::App& app);
QStringList DirectorySchoolFormNames(core::App& app);

// The number of rows of a result; 0 on any error.
int CountSchools(core::App& app, const DirectoryFilter& filter);

// The fields derived from a school's row (WeitereDaten).
struct DerivedSchoolFields {
    QString schoolFormName;  // Schulformen.Bezeichnung of SF
    QString allDay;          // "ja" / "nein"
    QString ownership;       // "öffentlich", "privat" or empty
    QString authority;       // Schulträger.ABez1 of SchulträgerNr
};
DerivedSchoolFields DeriveSchoolFields(core::App& app, const QVariant& sf, const QVariant& oeffPri,
                                       const QVariant& allDayOperation, const QVariant& authorityNumber);

// The steps of the toolbar over a result of count rows, positions from 0.
// -1: the step does nothing.
int NextSchool(int position, int count);
int PreviousSchool(int position, int count);

// --- the address printout -----------------------------------------------------

// The columns of a school the printout reads.
struct SchoolAddress {
    QVariant Schulnr, ABez1, ABez2, ABez3, Strasse, PLZ, Ort, TelVorw, Telefon, FaxVorw, Fax;
};

// The lines of the current school, from what the window shows.
QStringList CurrentSchoolAddressLines(const SchoolAddress& school);
// The lines of a school of a listed result, where Null values count.
QStringList ListedSchoolAddressLines(const SchoolAddress& school);

// The rows of a result, in its order.
platform::Result<QList<SchoolAddress>> ReadSchoolAddresses(core::App& app, const DirectoryFilter& filter);

// The document: the current school alone (all false) or five schools a page.
void BuildAddressDocument(platform::report::Document& document, bool all, const QList<SchoolAddress>& schools);

// "Drucken": the document of the current school or of the whole result,
// offered as Schuladresse_<year>.pdf or Schuladressen_<year>.pdf.
void PrintSchoolAddresses(core::App& app, bool all, const SchoolAddress& current, const DirectoryFilter& filter);

}  // namespace school

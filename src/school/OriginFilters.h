#pragma once

#include "platform/db/BoundStatement.h"

#include <QString>

namespace core {
class App;
}

// The statements behind the class survey's lists of origin schools and
// places of residence, and the rules of the dialogs that narrow them
// (HerkSuch, HerkSuchBK, WohnortSuch). The statements are the program's
// own Jet SQL; every value that comes from the user, the settings or a table
// is bound to a "?", in the order of the marks.
namespace school {

using platform::db::BoundStatement;

// The dates of the origin lists, texts of the form yyyymmdd.
struct OriginDates {
    QString Year;          // first four characters of the school-year text
    QString AugStart;      // Year + "0801"
    QString PrevAugStart;  // Year - 1 + "0801"
    QString JulEnd;        // Year + "0731"
    QString RefDate;       // Vergleichsdatum1 of PRQPL32.INI, as a number
};

OriginDates OriginDatesOf(const core::App& app);

// The origin statements, d being one of the dates above.
// G: general selection; GL: general full list with the other schools
// without form; V: vocational selection; VL: vocational full list; VT: the
// vocational tail (order and the other schools but 980500 without form);
// S: the special-school selection (support focus in the SF column), built on
// G in the general dialog and on V in the vocational one.
BoundStatement GeneralSelection(const OriginDates& dates, const QString& d);
BoundStatement GeneralFullList(const OriginDates& dates, const QString& d);
BoundStatement VocationalSelection(const OriginDates& dates, const QString& d);
BoundStatement VocationalFullList(const OriginDates& dates, const QString& d);
QString VocationalTail();
BoundStatement SpecialSchoolSelection(const OriginDates& dates, const QString& d, bool vocational);

// The favourites of the origin schools as a list statement.
QString OriginFavouritesSql();

// --- typed or chosen list entries -------------------------------------------

enum class EntryMatch { None, Unique, Ambiguous };

struct ResolvedEntry {
    EntryMatch match = EntryMatch::None;
    QString key;  // the hidden key box's value: set only for a unique match
};

// A school-form name or its first letters (Schulformen.Bezeichnung).
ResolvedEntry ResolveSchoolForm(core::App& app, const QString& text);
// A place of zlt_plz_ort or Bundesländer: the last six characters of its key.
ResolvedEntry ResolvePlace(core::App& app, const QString& text);
// An administrative district (RBtabelle): its whole key ("053").
ResolvedEntry ResolveDistrict(core::App& app, const QString& text);
// A county (Kreistabelle): its whole key ("05314").
ResolvedEntry ResolveCounty(core::App& app, const QString& text);

// The message of an ambiguous entry, by list: "Schulform", "Ort",
// "Regierungsbezirk", "Kreis"; shown with the title "Achtung".
QString AmbiguousEntryText(const core::App& app, const QString& list);

// Resolves an entry when its list loses the focus and shows the message of
// an ambiguous one. Returns the key for the hidden box (empty unless the
// entry is unique); ambiguous tells the dialog to empty the list and give
// it the focus.
QString ResolveListEntry(core::App& app, const QString& list, const QString& text, bool* ambiguous);

// --- the origin dialogs ---------------------------------------------------------

// What the user filled in: the three lists and the key found for the school
// form and the place (hidden boxes Text3 and Text2).
struct OriginSearch {
    QString schoolFormText;
    QString schoolFormKey;
    QString name;
    QString placeText;
    QString placeKey;
};

// The statement "&Starten" builds. The name is matched anywhere in the
// school's name: a "*" or "?" typed into it stays a wildcard.
BoundStatement OriginSearchStatement(const core::App& app, const OriginSearch& search, bool vocational);

// "&Starten": checks the entries, sets App::OriginSchoolList and runs it.
// Returns whether the dialog closes; a search without result keeps the
// dialog open and the statement set.
bool StartOriginSearch(core::App& app, const OriginSearch& search, bool vocational);

// The favourites button: the favourites, or the full list with a message
// when there are none. The dialog closes afterwards.
void TakeOriginFavourites(core::App& app, bool vocational);

// "Auswahl &Zurücksetzen": the full list again.
void ResetOriginList(core::App& app, bool vocational);

// The class windows' own reset of the origin list: the full list as of the
// survey year's 1 August, for both kinds of school.
void ResetOriginListOfClassWindow(core::App& app, bool vocational);

// --- the residence dialog -----------------------------------------------------

// The postcodes and places of the favourite place names, each name bound
// once in either half of the union (" Ort In (?, ?, ...)").
BoundStatement ResidencePostcodesOfPlaces(const QStringList& names);
// The full lists when there are no favourites (the filter dialog's and the
// favourites dialog's spell "FROM"/"From" differently, as they always did).
QString AllResidencePlacesSql(bool fromFavouritesDialog);
QString AllResidencePostcodesSql();

// "&Starten" with a district key (one digit) or a county key (three digits),
// exactly one of the two lists being filled. Returns whether the dialog
// closes.
bool StartResidenceSearch(core::App& app, const QString& districtText, const QString& districtKey,
                          const QString& countyText, const QString& countyKey);

// The favourites button of the residence dialog; the dialog closes.
void TakeResidenceFavourites(core::App& app);

// "&Zurücksetzen": the residence sheets fall back to their own list.
void ResetResidenceList(core::App& app);

}  // namespace school

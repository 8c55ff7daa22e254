#pragma once

#include "platform/base/Result.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

namespace core {
class App;
}
namespace platform::db {
class Database;
}

// The favourites a school keeps for the class survey's lists: the origin
// schools it names most (Grundschulen_Sort) and the places of residence
// (Gemeinden_Sort), both in KVQVW.MDB. These are the rules of the two
// dialogs that edit them, without widgets.
namespace school {

enum class FavouritesKind { OriginSchools, Residences };

struct FavouritesColumn {
    const char16_t* field;
    const char16_t* caption;  // "\n" breaks the header line
    int twips;                // 0: hidden
    bool readOnly;            // grey and locked
};

struct FavouritesLayout {
    const char16_t* formName;
    const char16_t* title;
    const char16_t* table;
    const char16_t* gridSql;
    QList<FavouritesColumn> columns;
    const char16_t* takeOverCaption;
    const char16_t* keyField;
    const char16_t* emptyKeyText;    // "Bitte Schulnummer eingeben"
    const char16_t* invalidKeyText;  // "Bitte gültige Schulnummer eingeben"
    const char16_t* emptyListText;   // the "Kopieren" warning
};

const FavouritesLayout& FavouritesLayoutOf(FavouritesKind kind);

// The drop-down list of the key column.
struct FavouritesKeyList {
    QString statement;
    bool onKeyTables = false;  // else the administration database
    QList<int> columnTwips;    // 0: hidden
    int listTwips = 0;
    int visibleRows = 15;
};
FavouritesKeyList FavouritesKeyListOf(FavouritesKind kind, bool vocational);

// Answers whether a typed key may be stored; shows the refusal ("Fehlereingabe").
bool AcceptFavouriteKey(core::App& app, FavouritesKind kind, const QVariant& value);

// Completes a row from its key before it is stored: school form, name,
// street and place from the school directory, or the place of a
// municipality key; Auswahl is set.
platform::Status CompleteFavouriteRow(core::App& app, FavouritesKind kind, QHash<QString, QVariant>& values);

// The question before rows are deleted: "Satz löschen ?" or "<n> Sätze löschen ?".
bool ConfirmFavouritesDeletion(core::App& app, int count);

// The "Kopieren" key on an empty list: its warning.
void WarnNothingToCopy(core::App& app, FavouritesKind kind);

// The take-over buttons: set the list statements of the class survey and
// say what they did. A failure is shown as "Fehler beim Ausführen".
void TakeOverOriginSchoolFavourites(core::App& app, bool vocational);
void TakeOverResidenceFavourites(core::App& app);

}  // namespace school

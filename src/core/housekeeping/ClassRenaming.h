#pragma once

#include "platform/base/Result.h"

#include <QString>

// The class key that the detail rows of a class repeat (class code followed
// by the part-class mark) follows a class that gets a new key. The re-keying
// of the school-entry classes (NormaliseClassCodes) uses them.
namespace core {

class App;

// Gives the logged-in school's rows of Satz82, Satz83, Satz87, Satz94 and
// Satz95 (in this order) whose class key is oldKey the key newKey; the
// parent links stay. The first failing statement ends it and is returned;
// the tables before it keep their new keys, those after it their old ones.
platform::Status RenameClassInDetails(App& app, const QString& oldKey, const QString& newKey);

// The same for the migration-history rows (Satz98).
platform::Status RenameClassInSatz98(App& app, const QString& oldKey, const QString& newKey);

}  // namespace core

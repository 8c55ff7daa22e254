#pragma once

#include "platform/base/Result.h"

#include <QString>

namespace core {
class App;
}

// Giving a class of a general school (with all its part classes) a new
// grade and parallel, carried into every table that copies its key.
namespace surveys::kld {

// Writes the part-class marker K81TK of every class row of the school with
// that grade and parallel (and a marker) into the marker copies of its
// child rows (Satz82, Satz83, Satz87, Satz94, Satz95, Satz98), so that the
// re-keying finds each child row by its class's key.
platform::Status SyncPartClassMarkers(core::App& app, const QString& grade, const QString& parallel);

// "Klasse umbenennen" for the class of that grade and parallel: asks for the
// new key until it is free or the answer empty, checks its grade against the
// school's admissible grades, asks for confirmation (No by default), makes
// the automatic backup when it is switched on and then re-keys the class
// rows, their child rows and the teaching lines in one transaction. The
// re-keyed classes lose their check results: their counts go to 0 with
// today's check date, the old keys' findings are deleted and the total
// check and the class form's checked flag are marked undone. A refusal or
// cancel shows its message and changes nothing; a failure of a statement
// leaves every row as it was and is returned. True when the class was
// renamed.
platform::Result<bool> RenameClassOf(core::App& app, const QString& oldGrade, const QString& oldParallel);

// The same for the class under the cursor of Grid1 of the class window of
// that form name; the window's class list is read again from its first row
// afterwards. Nothing when the window is not loaded or its grid is empty.
platform::Status RenameClass(core::App& app, const QString& classWindow);

}  // namespace surveys::kld

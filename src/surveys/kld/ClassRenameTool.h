#pragma once

#include "platform/base/Result.h"

#include <QString>

#include <optional>

namespace core {
class App;
}

// Giving a class of a general school (with all its part classes) a new
// grade and parallel, or the grade "JU" of a class spanning grades, carried
// into every table that copies its key.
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

// Why a parallel typed for a class spanning grades is refused (the message
// text), or no value when it is taken: an empty answer; more than two
// characters; a first or last character that is no letter A to Z; a
// parallel another "JU" class already has (inUse).
std::optional<QString> SpanningParallelRefusal(const QString& answer, bool inUse, const QString& lineBreak);

// Turns the class of that grade and parallel, whose part classes belong to
// different grades, into a class spanning grades: refused with a message
// for a class without part classes (its marker is empty), a class that is
// already "JU" and one whose part classes all have one part-class grade;
// asks for confirmation (No by default), makes the automatic backup when it
// is switched on, asks for the new parallel (listing those in use) and
// re-keys the class to "JU" and that parallel as RenameClassOf does. Every
// refusal or cancel changes nothing; a failure of a statement leaves every
// row as it was and is returned. True when the class was re-keyed.
platform::Result<bool> MarkClassSpanningGradesOf(core::App& app, const QString& grade, const QString& parallel,
                                                 const QString& marker);

// The same for the class under the cursor of Grid1 of the class window of
// that form name; the window's class list is read again from its first row
// after a change. Nothing when the window is not loaded or its grid is
// empty.
platform::Status MarkClassSpanningGrades(core::App& app, const QString& classWindow);

}  // namespace surveys::kld

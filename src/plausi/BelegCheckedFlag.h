#pragma once

#include "platform/base/Result.h"

#include <QList>
#include <QString>

#include <optional>

namespace core {
class App;
}

// PLTabelle (KVQVW.MDB) keeps one row of Yes/No flags, one per survey form:
// whether the form's data were checked as a whole since they last changed.
// SetBelegCheckedFlag is its only writer.
namespace plausi {

// The column of PLTabelle for a flag code (BelegFlagCode); no value for a
// code without a column of its own to change: the language assessment (18),
// school-entry age (21) and electives (25) keep the Yes of the first row,
// and every other code is unknown.
std::optional<QString> BelegFlagColumn(int code);

// mode 0: the form's data changed, its flag becomes No; mode 1: the form was
// checked as a whole, its flag becomes Yes; any other mode does nothing.
// Every row of the table changes; an empty table gets its one row, with every
// form flag No except the language assessment, school-entry age and
// electives, and in mode 1 the form's own flag. A failing statement is
// returned; the callers go on with their work.
platform::Status SetBelegCheckedFlag(core::App& app, int mode, int code);

// SetBelegCheckedFlag for each code in turn, with the same outcome; the
// first failure is returned. When every row already holds the mode's value
// in the columns of all the codes, as after a reading of the same forms
// before, one question over them does the work and nothing is written.
platform::Status SetBelegCheckedFlags(core::App& app, int mode, const QList<int>& codes);

}  // namespace plausi

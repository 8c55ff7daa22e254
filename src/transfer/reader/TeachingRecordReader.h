#pragma once

#include "transfer/reader/ReaderFrame.h"

#include <functional>
#include <optional>

namespace core {
class App;
}

// Record 71, the teaching lines: a main line per lesson with its pupil and
// team-teaching follow lines.
namespace transfer::reader {

const ReaderLayout& Record71Layout();

// The question whether the school's teaching lines go first, asked when it
// has any: the answer, deleteFirst when it has none, nothing when the user
// ended the reading with Escape (UserCancelled set; nothing is to change)
// or the reading's unit could not be committed before the question.
// beforeTheQuestion, when given, runs once the question is sure to be asked,
// just before it (the reading names the lines it refused there).
std::optional<bool> AskTeachingDeleteFirst(core::App& app, RecordFileValues& file, bool deleteFirst,
                                           const std::function<void()>& beforeTheQuestion = {});

// ReadSatz71. Asks whether the school's teaching lines go first when it has
// any (the answer decides deleteFirst); a file that brings no line of
// record 71 replaces none and asks nothing. Every line adds a row; main lines
// are numbered after the school's highest lesson, follow lines share the
// number of their main line. Weekly hours are converted from the file's
// model into the school's and kept to hundredths (a half hour stays one).
// Outside a department reading the sending software is recorded in the
// import log.
void ReadSatz71(ReaderCall& call, bool deleteFirst);

}  // namespace transfer::reader

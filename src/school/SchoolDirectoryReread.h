#pragma once

#include <QString>

namespace core {
class App;
}

namespace school {

class SchoolRecord;

// Reads the school's master values again from the school directory (DBS),
// its authority (Schulträger), its school form (Schulformen) and its
// municipality's coordinates (Gauss_Krüger) into the window's record, and
// sets the school context from the same sources. The record reaches Satz01
// when the window saves it. Without a directory row the user is told so;
// a failure is shown with its code and description, and what was set
// before it keeps its new value. schoolFormName receives the name shown
// beside the school-form key. False when the read did not run to its end.
bool LeseSchuldaten(core::App& app, const QString& number, SchoolRecord& record, QString& schoolFormName);

}  // namespace school

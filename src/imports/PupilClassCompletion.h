#pragma once

#include "platform/base/Result.h"

namespace core {
class App;
}

namespace imports {

// Completes class and track of every imported pupil (SIM) of an
// adult-education college, in table order, for the current year (Klasse,
// Gliederung, AktJahrgang, Fachklasse) and on its own for the previous year
// (VOKlasse, VOGliederung, VOJahrgang, VOFachklasse):
// - no track but a class: the track of the school-form marker that ends the
//   class name (SF_Kennzeichen), when the marker has one;
// - otherwise a track and a grade: the class name becomes the grade followed
//   by the track's marker ("?" when the marker cannot be read).
// One of the two per row and run, so a track found in this run rebuilds the
// class name only in the next. Rows done before a failure keep their values;
// the failure is returned.
platform::Status CompletePupilClassAndTrack(core::App& app);

}  // namespace imports

#pragma once

#include "platform/base/Result.h"

#include <QString>
#include <QVariant>

namespace core {
class App;
}

// The school's lesson-time model follows a file that brings teaching or
// teacher data in another model: the other half of the data is converted
// and the model recorded, so the school's data stay in one model.
namespace imports {

class ImportWindows;

// B01MODEL as minutes per lesson unit: 45 for the hour model, 1 for the
// minute model ("01"), 0 for a value that is neither.
int MinutesPerUnitOfModel(const QVariant& b01model);

// The school's stored B01MODEL as minutes per unit (0 without a row).
int StoredMinutesPerUnit(core::App& app);

enum class ModelSwitch { None, ToHours, ToMinutes };

// A file in the hour model (45) at a school in the minute model turns the
// school to hours; a file in minutes at a school in hours turns it to
// minutes; anything else changes nothing.
ModelSwitch ModelSwitchFor(int fileMinutesPerUnit, int storedMinutesPerUnit);

// Converts the school's values of scope ("lid" the teacher data, "uvd" the
// teaching lines, "gesamt" both) and records the new model in Satz01 as one
// unit of both files; only then the menu tick, MinuteModel, MinutesPerUnit
// and UnitsPerLessonHour follow and "Die Zeitwerte in <named> wurden in das
// Stunden-/Minutenmodell umgerechnet." is shown (named: the scope in
// capitals when empty). A failure is shown ("... konnten nicht umgerechnet
// werden.") and returned; values, model and tick stay as they were.
platform::Status SwitchSchoolTimeModel(core::App& app, ModelSwitch change, const QString& scope,
                                       ImportWindows* windows, const QString& named = {});

// Before a record file's teacher data or teaching lines are read: the
// school takes the file's model, every time value it holds (of both halves,
// the half the file brings included, since the school may keep its own
// lines beside the file's) converted with the model in one unit, and the
// file is then read in that model. When that fails, or the school's stored
// model is unknown, the school keeps its model and the reading converts the
// file's values into it (MinutesPerUnit is set back to the stored model).
// Either way teacher data and teaching lines end in one model. named is the
// other half as the message names it ("LID", "UVD").
void TakeFileTimeModel(core::App& app, int fileMinutesPerUnit, int storedMinutesPerUnit, const QString& named,
                       ImportWindows* windows);

}  // namespace imports

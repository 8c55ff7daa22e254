#pragma once

#include "transfer/DeleteSchoolData.h"

#include <QString>

#include <array>
#include <optional>

// The rules of the delete dialog: which boxes a school sees, how "Alle Daten
// löschen" excludes the single forms, and what the ticked boxes choose.
namespace core {
struct SchoolContext;
}

namespace errors {

inline constexpr int kDeleteBoxes = 19;
using DeleteBoxes = std::array<bool, kDeleteBoxes>;  // ticked state by box index

// The box indices that "Alle Daten löschen" (box 0) unticks and blocks.
bool IsSingleFormBox(int box);

// Whether the box is shown for the school.
bool DeleteBoxVisible(int box, const core::SchoolContext& school);

// The caption of the class-data box (box 1) for the school kind and the
// residence-sheet setting.
QString ClassDataBoxCaption(bool vocationalCollege, bool residenceSheet);

// A click on a box: ticking box 0 unticks the single-form boxes; while box 0
// is ticked a single-form box cannot be ticked.
void ClickDeleteBox(DeleteBoxes& boxes, int box, bool ticked);

// The choices of the ticked boxes; nothing when no box is ticked.
std::optional<transfer::DeleteChoices> ChoicesOfBoxes(const DeleteBoxes& boxes);

inline const QString kNoDeleteChoiceText = QStringLiteral("Bitte wählen Sie zu löschende Daten oder 'Abbrechen'");

}  // namespace errors

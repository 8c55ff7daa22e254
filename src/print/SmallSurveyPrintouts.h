#pragma once

#include "errors/PrintContext.h"

#include <QString>
#include <QVariant>

// The printouts of the four small survey sheets: boarding places (Satz97),
// children of travelling families (Satz92), year-9 electives (Satz72) and
// German support groups (Satz90).
namespace print {

// Boarding places: the kind of boarding school and the places possible and
// occupied per sex; the empty form has one writing row.
platform::Status PrintBoarding(errors::PrintContext& c);
// The printed text of a kind of boarding school; Null prints nothing.
QString BoardingKindText(const QVariant& kind);

// Children of travelling families by group, with the nil-return sentence.
platform::Status PrintTravellersChildren(errors::PrintContext& c);

// The year-9 electives ordered by course name; the empty form when the
// request asks for one.
platform::Status HauptWahlpflicht(errors::PrintContext& c);
// The empty form: title, heading and three writing rows at 12 pt.
void HauptWahlpflichtLeer(errors::PrintContext& c);

// German support groups with their sums: the two measures of general
// schools, the nine of vocational colleges.
platform::Status PrintGermanSupportGroups(errors::PrintContext& c);
platform::Status PrintGermanSupportGroupsVocational(errors::PrintContext& c);

}  // namespace print

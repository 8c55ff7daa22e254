#pragma once

#include "platform/base/Result.h"

// Points the child rows of the logged-in school at their parents again after
// the parents were written anew (a restore, classes built from pupil data),
// by what they share with their parent; and two passes over the origin rows
// (Satz82). Ids are 32-bit throughout.
namespace core {

class App;

// Gives each class detail row (Satz82, 83, 85, 87, 94, 95, 96, 98) the id of
// the first class whose grade, parallel-class letter and part-class mark
// make its class key. A row that matches no class keeps its parent id. One
// transaction: a failing statement ends the pass, leaves every row as it
// was and is returned.
[[nodiscard]] platform::Status RelinkClassChildRecords(App& app);

// Gives each leavers detail row (Satz54) the id of the first leavers track
// (Satz51) with the same track attributes (which attributes depends on the
// school kind; a Null attribute of the detail row matches nothing).
// A detail row that matches no track keeps its parent id. One transaction:
// a failing statement ends the pass, leaves every row as it was and is
// returned.
platform::Status RelinkScd012ChildRecords(App& app);

// Gives each teacher detail row (Satz62 .. Satz68) the id of the first
// teacher (Satz61) with its teacher code; otherwise as the leavers relink.
platform::Status RelinkTeacherChildRecords(App& app);

// Numbers the school's origin rows 1, 2, 3 ... in table order (K82SATZID).
// One transaction: a row that cannot be read or saved ends the pass, leaves
// every number as it was and is returned.
[[nodiscard]] platform::Status RenumberSatz82Ids(App& app);

// Takes the origin details of the former table Satz86 into the origin rows
// of the vocational transition tracks (K86OHNE, K866M, K8612M, K8618M and
// their sum K86SUM), then deletes the school's Satz86 rows. A count that is
// not found leaves the column as it was; the Satz86 rows stay when an origin
// row could not be saved, so that a later run can take them over. A failed
// deletion or commit is returned and keeps nothing of the move.
[[nodiscard]] platform::Status MoveSatz86CountsToSatz82(App& app);

}  // namespace core

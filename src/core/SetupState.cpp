/*
 * Defines SetupState's constructor and destructor where the locks' header is included.
 */
#include "core/SetupState.h"

#include "core/DatabaseLocks.h"

namespace core {

SetupState::SetupState() = default;
SetupState::~SetupState() = default;

}  // namespace core

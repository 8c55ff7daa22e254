/*
 * Constructor and destructor are defined here because destroying the unique_ptr Locks needs the
 * complete DatabaseFileLocks.
 */
#include "core/setup/SetupState.h"

#include "core/setup/DatabaseLocks.h"

namespace core {

SetupState::SetupState() = default;
SetupState::~SetupState() = default;

}  // namespace core

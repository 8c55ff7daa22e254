// A Status dropped by a call statement alone, where the call is a method's:
// check-results cannot tell a method's result by its name, so the compiler
// refuses it. The build of this file must fail (tests/CMakeLists.txt), at
// the drop only; the uses beside it compile.
#include "platform/base/Result.h"

namespace planted {

struct Store {
    platform::Status write() { return {}; }
    platform::Result<int> count() { return 1; }
};

bool UsesWhatTheStoreReturns(Store& store)
{
    const platform::Status written = store.write();
    return written.ok() && store.count().ok();
}

void DropsTheStoresStatus(Store& store)
{
    store.write();
}

void DropsTheStoresResult(Store* store)
{
    store->count();
}

}  // namespace planted

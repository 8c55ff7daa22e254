/*
 * Hands out the ImportContext held in app.importState; the unchecked cast requires that nothing
 * else is stored there.
 */
#include "imports/ImportContext.h"

#include "core/App.h"

namespace imports {

ImportContext& ImportContextOf(core::App& app)
{
    if (!app.importState)
        app.importState = std::make_unique<ImportContext>();
    return static_cast<ImportContext&>(*app.importState);
}

}  // namespace imports

/*
 * Creates the module's state on first request and keeps it with the App.
 */
#include "plausi/PlausiState.h"

#include "core/App.h"

namespace plausi {

PlausiState& State(core::App& app)
{
    if (!app.plausiState)
        app.plausiState = std::make_unique<PlausiState>();
    return static_cast<PlausiState&>(*app.plausiState);
}

}  // namespace plausi

#include "imports/ClassBuilder.h"

#include "core/App.h"
#include "core/StatusLine.h"

namespace imports {

platform::Status BuildClassesFromPupils(core::App& app)
{
    core::SetStatusText(app.ui, QStringLiteral("Bilden der Klassen"), true);
    core::SetStatusText(app.ui, QString(), false);
    return platform::Error{0, QStringLiteral("Es liegen keine importierten Schülerdaten vor, aus denen Klassen "
                                             "gebildet werden könnten.")};
}

}  // namespace imports

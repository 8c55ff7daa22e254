#include "imports/ImportContext.h"

#include <map>

namespace imports {

ImportContext& ImportContextOf(const core::App& app)
{
    // One program context lives for the program's run; a test's contexts
    // each get their own entry.
    static std::map<const core::App*, ImportContext> contexts;
    return contexts[&app];
}

}  // namespace imports

#pragma once

#include "core/forms/FormWindows.h"

namespace testing_support {

// Windows by form name where none is ever loaded: what a run shows or
// closes through them is passed over.
class NoFormWindows : public core::FormWindows {
public:
    bool IsFormLoaded(const QString&) override { return false; }
    void ShowForm(const QString&) override {}
    void ShowFormModal(const QString&) override {}
    void UnloadForm(const QString&) override {}
};

}  // namespace testing_support

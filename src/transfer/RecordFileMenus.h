#pragma once

#include <QString>

#include <optional>

namespace transfer {

// What the record writers read of the main window's menus: whether a survey
// form is offered to the school (its item of the Belege menu visible and
// enabled) and the tick of "Unterrichtseinheiten in Minuten". The main
// window answers from its menu model; tests answer as they need.
class RecordFileMenus {
public:
    virtual ~RecordFileMenus() = default;

    // The menu item ("mnuBelegAdressen", ...) is both visible and enabled.
    virtual bool IsFormOffered(const QString& menuItem) = 0;
    // The tick of mnuOptUnterrichtInMin; no value when it cannot be read.
    virtual std::optional<bool> IsMinuteOptionTicked() = 0;
};

}  // namespace transfer

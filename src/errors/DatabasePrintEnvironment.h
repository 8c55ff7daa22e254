#pragma once

#include "errors/PrintEnvironment.h"

#include <functional>

namespace core {
class App;
}

namespace errors {

// The print environment of the running program: school values from Satz01
// and the school directory, row counts from the survey database, and the
// menu states through the main window (answered by the wiring; without it
// every item counts as visible and enabled).
class DatabasePrintEnvironment : public PrintEnvironment {
public:
    explicit DatabasePrintEnvironment(core::App& app) : m_app(app) {}

    std::function<bool(const QString& item)> menuItemVisible;
    std::function<bool(const QString& item)> menuItemEnabled;

    SchoolPrintValues ReadSchoolValues(const QString& schoolNumber) override;
    int CountSchoolRows(const QString& table, const QString& schoolNumber) override;
    bool IsMenuItemVisible(const QString& item) override;
    bool IsMenuItemEnabled(const QString& item) override;

private:
    core::App& m_app;
};

}  // namespace errors

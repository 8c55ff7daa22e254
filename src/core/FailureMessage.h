#pragma once

#include "platform/base/Result.h"
#include "platform/ui/MessageService.h"

#include <QString>

namespace core {

class App;

// A caught failure as the program shows it: the failed action, then a line
// "Fehlercode = <number>" and a line "Fehler = <description>"; error icon,
// title "Fehler" unless another is given.
platform::ui::Message FailureMessage(const App& app, const QString& action, const platform::Error& error,
                                     const QString& title = QStringLiteral("Fehler"));

// Shows that message.
void ShowFailure(App& app, const QString& action, const platform::Error& error,
                 const QString& title = QStringLiteral("Fehler"));

// Shows the failure of a status and says whether it succeeded.
bool ShowFailureOf(App& app, const QString& action, const platform::Status& status,
                   const QString& title = QStringLiteral("Fehler"));

}  // namespace core

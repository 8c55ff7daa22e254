#pragma once

#include "platform/base/Result.h"
#include "platform/ui/MessageService.h"

#include <QString>

#include <initializer_list>

namespace core {

class App;

// A caught failure as the program shows it: the failed action, then a line
// "Fehlercode = <number>" and a line "Fehler = <description>"; error icon,
// title "Fehler" unless another is given.
platform::ui::Message FailureMessage(const App& app, const QString& action, const platform::Error& error,
                                     const QString& title = QStringLiteral("Fehler"));

// A grid row that could not be added, stored or deleted: the action, then on
// the next line the error's number and description; error icon, title
// "Fehler!". Every grid window words this failure the same way.
platform::ui::Message GridRowFailureMessage(const QString& action, const platform::Error& error,
                                            const QString& lineBreak);

// Shows that message.
void ShowFailure(App& app, const QString& action, const platform::Error& error,
                 const QString& title = QStringLiteral("Fehler"));

// Shows the failure of a status and says whether it succeeded.
bool ShowFailureOf(App& app, const QString& action, const platform::Status& status,
                   const QString& title = QStringLiteral("Fehler"));

// The same for a result whose value is not needed (a write's row count).
template <typename T>
bool ShowFailureOf(App& app, const QString& action, const platform::Result<T>& result,
                   const QString& title = QStringLiteral("Fehler"))
{
    return ShowFailureOf(app, action, result.ok() ? platform::Status() : platform::Status(result.error()), title);
}

// Shows that a grid or list could not be read (anew) and says whether the
// read succeeded. The grid keeps the rows it showed before, so without the
// message a failed read would pass for a list that is stale or empty.
bool ShowReadFailureOf(App& app, const platform::Status& status);
// The same for reads done together (the child grids of a row): one message,
// for the first that failed.
bool ShowReadFailureOf(App& app, std::initializer_list<platform::Status> reads);
// The same for values read together (the sums of a window's footers): one
// message, for the first that failed.
template <typename... T>
bool ShowReadFailureOf(App& app, const platform::Result<T>&... reads)
{
    return ShowReadFailureOf(app, {(reads.ok() ? platform::Status() : platform::Status(reads.error()))...});
}

}  // namespace core

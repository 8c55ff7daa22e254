/*
 * Turns a platform error into a critical message and shows it through app.ui. The ShowFailureOf
 * and ShowReadFailureOf functions pass the outcome on as a bool, so a caller can report and stop
 * in one test.
 */
#include "core/FailureMessage.h"

#include "core/App.h"

namespace core {

platform::ui::Message FailureMessage(const App& app, const QString& action, const platform::Error& error,
                                     const QString& title)
{
    return {.text = action + app.LineBreak + u"Fehlercode = " + QString::number(error.number) + app.LineBreak
                    + u"Fehler = " + error.description,
            .title = title,
            .icon = platform::ui::Icon::Critical};
}

// Takes the line break as a parameter and so needs no App; number and description share one line.
platform::ui::Message GridRowFailureMessage(const QString& action, const platform::Error& error,
                                            const QString& lineBreak)
{
    return {.text = action + lineBreak + QString::number(error.number) + u' ' + error.description,
            .title = QStringLiteral("Fehler!"),
            .icon = platform::ui::Icon::Critical};
}

void ShowFailure(App& app, const QString& action, const platform::Error& error, const QString& title)
{
    app.ui.show(FailureMessage(app, action, error, title));
}

bool ShowFailureOf(App& app, const QString& action, const platform::Status& status, const QString& title)
{
    if (!status.ok())
        ShowFailure(app, action, status.error(), title);
    return status.ok();
}

bool ShowReadFailureOf(App& app, const platform::Status& status)
{
    return ShowFailureOf(app, QStringLiteral("Fehler beim Lesen der Daten"), status);
}

// Shows only the first failure in list order. The reads have all been carried out before the call,
// so a failure skips none of them; an empty list gives true.
bool ShowReadFailureOf(App& app, std::initializer_list<platform::Status> reads)
{
    for (const platform::Status& read : reads)
        if (!read.ok())
            return ShowReadFailureOf(app, read);
    return true;
}

}  // namespace core

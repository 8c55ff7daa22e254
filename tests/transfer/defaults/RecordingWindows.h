#pragma once

#include "core/forms/FormWindows.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace transfer_testing {

// The windows as the default-data reading and import see them: which are
// loaded, and what was shown and unloaded, in order.
class Windows : public core::FormWindows {
public:
    bool IsFormLoaded(const QString& form) override { return loaded.contains(form); }
    void ShowForm(const QString& form) override
    {
        loaded.insert(form);
        log << u"show " + form;
    }
    void ShowFormModal(const QString& form) override { log << u"modal " + form; }
    void UnloadForm(const QString& form) override
    {
        loaded.remove(form);
        log << u"unload " + form;
    }
    QSet<QString> loaded;
    QStringList log;
};

}  // namespace transfer_testing

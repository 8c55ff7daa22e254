#pragma once

#include "transfer/RecordFileMenus.h"

#include <QSet>

namespace testing_support {

// Menu states as a test sets them: every form is offered unless its item is
// listed, and the minute option has the tick the test gives (no value: it
// cannot be read).
class FakeRecordFileMenus : public transfer::RecordFileMenus {
public:
    QSet<QString> notOffered;
    std::optional<bool> minuteOptionTicked = false;
    QStringList askedItems;

    bool IsFormOffered(const QString& menuItem) override
    {
        askedItems.append(menuItem);
        return !notOffered.contains(menuItem);
    }
    std::optional<bool> IsMinuteOptionTicked() override { return minuteOptionTicked; }
};

}  // namespace testing_support

#pragma once

#include "errors/PrintEnvironment.h"

#include <QHash>
#include <QSet>
#include <QStringList>

namespace testing_support {

// School values, row counts and menu states as a test sets them; every
// menu item is visible and enabled unless listed otherwise.
class FakePrintEnvironment : public errors::PrintEnvironment {
public:
    errors::SchoolPrintValues values;
    QHash<QString, int> rowCounts;  // table -> rows of the school
    QSet<QString> hiddenItems;
    QSet<QString> disabledItems;
    QStringList askedSchools;

    errors::SchoolPrintValues ReadSchoolValues(const QString& schoolNumber) override
    {
        askedSchools.append(schoolNumber);
        return values;
    }
    int CountSchoolRows(const QString& table, const QString&) override { return rowCounts.value(table); }
    bool IsMenuItemVisible(const QString& item) override { return !hiddenItems.contains(item); }
    bool IsMenuItemEnabled(const QString& item) override { return !disabledItems.contains(item); }
};

}  // namespace testing_support

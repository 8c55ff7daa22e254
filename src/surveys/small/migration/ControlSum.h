#pragma once

#include "platform/base/Result.h"

#include <QString>

namespace core {
class App;
}

// The control number of the migration history (frmZuwanderung_Summe): the
// school counts its pupils with a migration history apart from the class
// rows and confirms the number; both live in the school's totals row of the
// class data (Satz84: K84ZUW, K84ZUW_JN).
namespace surveys::small::migration {

// The three sums the dialog shows: pupils and foreigners of the class data,
// pupils with a migration history of the class rows.
struct ControlSums {
    qint64 pupils = 0;
    qint64 foreigners = 0;
    qint64 persons = 0;
};
ControlSums LoadControlSums(core::App& app);

// Adds the school's totals row when it has none: the program version, the
// totals of the class-data sheet the school's kind enters Null (not yet
// entered), control number 0 and not confirmed. Whether a row was added.
platform::Result<bool> EnsureTotalsRow(core::App& app);

struct ControlNumber {
    QString number = QStringLiteral("0");  // as the box shows it: "0" when empty
    bool confirmed = false;
};
ControlNumber ReadControlNumber(core::App& app);

// Stores the number typed (digits, at most four; empty is 0) and the tick.
platform::Status StoreControlNumber(core::App& app, const QString& number, bool confirmed);

// The number as OK reads it: empty is 0.
int ControlNumberValue(const QString& text);

}  // namespace surveys::small::migration

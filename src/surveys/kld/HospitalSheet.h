#pragma once

#include "platform/base/Result.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace core {
class App;
}

// The hospital-school sheet (Satz89): the average pupils of the previous
// school year, with one decimal place and a decimal comma, in six boxes.
namespace surveys::kld {

// The Satz89 columns of the boxes 0 to 5, in the order Enter walks them:
// the three totals, then the three of pupils with intensive support.
QStringList HospitalSheetColumns();

inline constexpr const char16_t* kHospitalSheetForm = u"frmKLD323KR_SU";
inline constexpr const char16_t* kHospitalSheetHelpId = u"107";

// Makes the school's Satz89 row (only zSNR) when it has none; true when one
// was made.
platform::Result<bool> EnsureHospitalRow(core::App& app);

// The boxes' texts of the school's row, a decimal comma, Null as empty; in
// the order of HospitalSheetColumns.
platform::Result<QStringList> ReadHospitalRow(core::App& app);

// Writes the boxes' texts (order of HospitalSheetColumns) into the school's
// row: a decimal comma, an empty box as Null. One statement.
platform::Status SaveHospitalRow(core::App& app, const QStringList& texts);

// The refusal of a box's text when it loses the focus (the message text
// without title), or no value: more than 3 characters without a comma; a
// comma at the end; more than one decimal place.
std::optional<QString> HospitalEntryRefusal(const QString& text, const QString& lineBreak);

}  // namespace surveys::kld

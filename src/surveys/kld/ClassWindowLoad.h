#pragma once

#include "platform/db/BoundStatement.h"
#include "platform/ui/MessageService.h"

#include <QString>
#include <QVariantList>

#include <optional>

namespace core {
class App;
struct SchoolContext;
}

// What the class-data window of schools other than vocational colleges
// decides when it opens: the warning about missing address data, which
// buttons it shows, the class list it binds, the folder for reports.
namespace surveys::kld {

inline constexpr const char16_t* kClassFormName = u"frmKLD323";
inline constexpr const char16_t* kClassWholeFormId = u"KLD-Gesamtfehler";
inline constexpr int kClassBeleg = 8;
inline constexpr int kClassCheckedFlagCode = 3;

// A statement and its bound values.
using BoundQuery = platform::db::BoundStatement;

// The warning about the school's addresses (Satz02): none when it has an
// address of kind 1; one when it has addresses but none of kind 1; another
// when it has none, which in the general window (not the vocational one)
// adds that no address key can be given. Addresses that cannot be counted
// give the read failure in place of a warning. The window opens in every
// case.
std::optional<platform::ui::Message> AddressWarning(core::App& app, bool vocational);

// The school's classes as the class grid shows them, in the window's order.
BoundQuery ClassListQuery(const core::App& app);

// The hospital-school sheet's button: a Waldorf or special-needs school with
// a further structure of support focus "KR", or a special-needs school of
// the directory's school-form number 83.
bool HospitalSheetVisible(core::App& app);

// The totals sheet of the school's kind, in the order of its kind flags
// (general, special needs, Waldorf, adult education, vocational); empty for
// none. Opened by the totals buttons and "Schülersummen".
QString TotalsSheetForm(const core::SchoolContext& school);
// The caption of the totals button and of its menu item.
QString TotalsButtonCaption(const core::SchoolContext& school);

}  // namespace surveys::kld

#pragma once

#include "platform/base/Result.h"

#include <QString>
#include <QStringList>

namespace core {
class App;
struct SchoolContext;
}

// Small tools of the class data that derive stored values from other data,
// prepare the school's totals row after an import, colour the totals button
// of the class window and give every class one address feature. Each acts
// on the logged-in school's rows only.
namespace surveys::kld {

// Sets the class category K81BB of every class: by the school form, the
// support focus K81FSP and the track K81SGL (the Waldorf school with rules
// of its own, by its tracks), the parallel K81P at adult-education colleges, else Null. One
// transaction; a failure is returned.
platform::Status DeriveClassCategory(core::App& app);
// Whether every class of the school is without a category (Null), so that
// DeriveClassCategory empties them all: neither a special-school college
// ("SG"), a Waldorf school nor an adult-education college.
bool ClassesHaveNoCategory(const core::SchoolContext& school);

// The keys of the place table (zlt_plz_ort) a directory's municipality key
// may stand for, in the order they are tried: the state's "05" and the six
// digits of the key; for a key that already begins with the state's digits,
// that key completed with zeros to the table's eight.
QStringList PlaceTableKeysOf(const QString& directoryKey);

// Why the school's place stayed as it was.
QString SchoolPlaceNotFoundText(const QString& directoryKey);

// The school's place name (Satz01.B01Ort) from its municipality key in the
// school directory, when the directory has the school. A key the place table
// does not know leaves the place as it was, and note (when given) says why.
platform::Status UpdateSchoolPlaceName(core::App& app, QString* note = nullptr);

// The school's place name, then the place names of the residences (Satz94:
// X94WO; a key outside the state also gives the postcode X94PLZ) and, at
// vocational colleges, of the training places (Satz96: X96AO), from their
// municipality keys. A key found nowhere leaves the row as it was; for the
// school's place a notice says so, once the places are stored. One
// transaction; a failure is returned.
platform::Status UpdateResidencePlaces(core::App& app);

// Vocational colleges: the duration columns of the origin rows of the
// origin school forms A06 and B03 go back to 0. A failure is returned.
platform::Status ResetOriginDurations(core::App& app);

// The total columns of the school's totals row (Satz84) that a new row made
// after an import leaves empty, by the school's kind.
QStringList SchoolTotalsNullColumns(const core::SchoolContext& school);

// After classes were built from imported pupils: the numbers of imported
// pupils of sex "5" (divers) and "6" (no answer) go into the school's
// totals row; a new row carries the program version and empty totals. One
// transaction; a failure is returned.
platform::Status InitSchoolTotalsFromImport(core::App& app);

// Whether a whole-form class finding concerns the school's totals: its
// trimmed code matches "9#?" or "10#?" or is "88Z", it is no hint (class
// 3) and not "102D".
bool IsTotalsFinding(const QString& symbol, const QString& art);

// Colours the totals-sheet button of the open class window (frmKLD323BK at
// vocational colleges, else frmKLD323): like the total-error button when
// the school has a totals finding, else light yellow. Nothing when the
// window is not open. A failure to read the findings is returned.
platform::Status MarkTotalsButton(core::App& app);

// Light yellow: the totals button without totals findings.
inline constexpr quint32 kTotalsButtonColour = 0x80FFFF;

// Asks for one address feature letter and writes it into K81ADKZ of every
// class, when the school has an active address of that feature; the open
// class window then reads its class grid again. A refused answer shows its
// message and changes nothing. A failure to write is returned.
platform::Status AssignAddressKeyToAllClasses(core::App& app);

// Whether the class of a grade and parallel has part classes of the entry
// phase: more than one row, one of them with K81JGT "E1", "E2" or "E3".
platform::Result<bool> HasEntryPhasePartClasses(core::App& app, const QString& grade, const QString& parallel);

}  // namespace surveys::kld

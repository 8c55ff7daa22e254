#pragma once

#include "platform/base/Result.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <array>

namespace core {
class App;
}

// The religion rows of the school-data survey (Satz42) counted from the
// imported pupils (SIM rows of Status 2): one row per grade, track or
// support focus, with the pupils (all and female) per religion, their total
// and the evangelical and catholic pupils who opted out of religious
// education.
namespace imports {

// The counter rows of a religion row, in the order of their columns.
enum class ReligionCounter {
    Evangelical,          // "ER"
    Catholic,             // "KR"
    Jewish,               // "HR"
    Orthodox,             // "OR", "XO"
    SyrianOrthodox,       // "SO"
    Islamic,              // "IR"
    Other,                // "XR" and every code not named here
    NoDenomination,       // "OH", two blanks, empty or Null
    Total,                // every pupil counted
    OptedOutEvangelical,  // "ER" and opted out
    OptedOutCatholic,     // "KR" and opted out
    Alevi,                // "AR"
    Mennonite,            // "ME"
};
inline constexpr int kReligionCounterCount = 13;

// The counter row of a pupil's religion code (never Total or an opting-out
// row).
ReligionCounter ReligionCounterOf(const QVariant& religion);

// The Satz42 columns (all, female) of a counter row.
std::pair<QString, QString> ReligionColumnsOf(ReligionCounter counter);

// The grade of a pupil at a general school: AktJahrgang, with a "0" in
// front unless it has two characters; without one the first two characters
// of the class name, a class such as "5A" or "5AB" read as "05A" or "05AB".
QString ReligionGradeOf(const QVariant& aktJahrgang, const QVariant& klasse);

// Whether a pupil opted out of religious education: with both dates when
// opting out lies at least a day after registering, with only a date of
// opting out always, without one never ("" counts as no date). A date that
// cannot be read is an error.
platform::Result<bool> OptedOutOfReligiousEducation(const QVariant& registered, const QVariant& optedOut);

// One key of the counts: a grade or track (first key), a support focus or
// the Waldorf marker (second key), the track of a compound primary school.
struct ReligionSlot {
    QString firstKey;
    QString secondKey;
    QString track;
    // Pairs of all and female pupils, by ReligionCounter.
    std::array<std::array<int, 2>, kReligionCounterCount> counts{};

    int count(ReligionCounter counter, bool female = false) const
    {
        return counts[static_cast<int>(counter)][female ? 1 : 0];
    }
};

// The counts of one run, in the order the keys first occurred. A key is
// compared as the builder's match text; every new key gets a slot of its
// own, however many there are, and a slot keeps the key it was taken with
// (an empty key too, so its pupils are never moved under a later key).
class ReligionCounts {
public:
    // The slot of a match text, taken with the keys on its first use.
    ReligionSlot& slotFor(const QString& matchText, const QString& firstKey, const QString& secondKey,
                          const QString& track);
    // Counts one pupil into a slot.
    static void count(ReligionSlot& slot, const QVariant& religion, bool female, bool optedOut);

    const QList<ReligionSlot>& slotList() const { return m_slots; }
    void clear();

private:
    QList<ReligionSlot> m_slots;
    QHash<QString, qsizetype> m_byMatch;
};

// Empties the keys and counts of a run.
void ResetReligionCounters(ReligionCounts& counts);

// Writes every slot with a key (first key followed by the second) whose
// first key is not "ZZ" into the school's Satz42 row of that key, found as
// S42SL & S42FSP or added: counts, class-data pupils 0, check state reset,
// active, created today, not yet checked. A "ZZ" slot is not written: its
// pupils are reported as rejected ("SCD011 Bitte beachten"). Rows of keys
// without a slot stay as they are. All rows are stored in one transaction:
// a failure is shown with its description and stores none of them.
platform::Status WriteReligionRows(core::App& app, const ReligionCounts& counts);

// The same keyed by S42SL & S42SGL (compound primary schools).
platform::Status WriteReligionRowsByTrack(core::App& app, const ReligionCounts& counts);

// The builders of the school kinds: each counts the school's pupils from SIM
// into the run's slots and writes them. A failure is shown with its
// description; a builder that fails while counting writes nothing.
platform::Status BuildReligionCountsFromPupils(core::App& app);
platform::Status BuildReligionCountsFromPupilsSpecialNeeds(core::App& app);
platform::Status BuildReligionCountsFromPupilsWaldorf(core::App& app);
platform::Status BuildReligionCountsFromPupilsVocational(core::App& app);

// The religion import of the pupil file, by ImportSource: 0 (the import
// for all forms) builds the school kind's rows; 5 (the import for the school
// data) builds them while the religion window is loaded and then, at a
// school with class rows that is no adult-education college, recomputes
// totals and class-data pupils (SumPupilsForSCD011); with the religion window at an adult-education college
// or another SCD011 sheet loaded it says "Für diese Daten ist kein Import
// möglich!". A build that failed (shown, nothing changed) is returned, so
// that the import stops there; a failure of the sums is shown by them and
// leaves the rows built.
platform::Status ImportSCD011FromPupils(core::App& app);

}  // namespace imports

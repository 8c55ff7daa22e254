#pragma once

#include "platform/base/Result.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace core {
class App;
struct SchoolContext;
}

// Migrations of stored codes to the office's current code catalogue: data
// kept from an earlier year, read back from a backup or received as
// department data may still carry withdrawn codes. Each migration rewrites
// them in place, asks nothing and shows nothing, and stops at its first
// failing statement with the steps before it kept; running one again
// changes nothing. Values taken from rows, the school directory or the code
// tables reach the statements bound.
namespace maintenance {

// --- gymnasium tracks ------------------------------------------------------

// The gymnasium sections the school directory (WeitereSF) lists for the
// school. It runs the full scheme when it has both the nine-year section
// and the eight-year section of the "A" kind.
struct GymnasiumSections {
    bool gy9 = false;
    bool g8a = false;
    bool gy8 = false;
    bool fullScheme() const { return gy9 && g8a; }
};

// Reads the school's sections with one query; a failure is returned.
platform::Result<GymnasiumSections> ReadGymnasiumSections(core::App& app);

// The tables whose track a migration completes: the teaching staging tables
// (column Bildungsgang, grade from the class name), the school's teaching
// lines, classes and leaver rows.
enum class TrackTarget { Uvd, ExternDat, Satz71, Satz81, Satz51 };

// The track completion of gymnasia as one rule, by the school's form and
// number, its sections, the target, the row's grade (two characters) and
// its stored track. nullopt: the rule leaves the row alone. For Satz51 a
// value means the row is selected, its details then follow its track,
// even where the value equals the stored one.
//   - school form SG: a non-empty track is emptied (three blanks in the
//     teaching tables, Null in Satz81, "" in Satz51);
//   - the school with its own course structures (core::IsSchoolWithStructuresOfFlag8): "GY" becomes
//     "GY9" in grades 05 to 10 (Satz51: 06 to 09, every "GY" row selected);
//   - a gymnasium with the full scheme: an empty track becomes "GY9" in
//     grades 05 to 10, "GY8" in Q1 and Q2, in EF "GY9" when IsBuenGy
//     (Satz51: "GY9" in 06 to 09, "GY8" in EF, Q1, Q2, every empty row
//     selected);
//   - any other gymnasium with an eight-year section: an empty track
//     becomes "GY8" (Satz51: also after the full-scheme step, so that
//     every selected row ends with "GY8").
std::optional<QVariant> CompletedGymnasiumTrack(const core::SchoolContext& school, const GymnasiumSections& sections,
                                                TrackTarget target, const QString& grade, const QVariant& track);

// --- the migrations --------------------------------------------------------
// Each stops at its first failure and returns it, with the engine's message.

// Teacher codes of every school in the file: the function "IS" becomes
// "IL", the reductions "980" and "920" become "590" and "930", and a
// two-digit birth year takes the four-digit one where that holds a year.
platform::Status RecodeTeacherCodes(core::App& app);

// The school's class data: the prefix "EP" becomes "JU" in the classes and
// their detail rows unless a "JU" class exists, the class kinds, the
// gymnasium tracks, withdrawn support foci, the boarding flag of adult-
// education colleges, the origin school forms of special schools by the
// directory, and the sort keys of classes and migration rows.
platform::Status RecodeClassCodes(core::App& app);

// The teaching lines of a source: "UVD.txt" (staging table UVD),
// "Extern_Dat" (staging table EXTERN_DAT) or "Abteilungsdaten" (the
// school's Satz71 rows); any other text changes nothing. Tracks, merged
// subject codes, and the class prefix "EP" ("JU" unless the source has a
// "JU" class; not at vocational colleges).
platform::Status RecodeCourseOfEducation(core::App& app, const QString& source);

// The school's own leaver rows (not those of default data) and their
// details: gymnasium tracks and withdrawn support foci.
platform::Status RecodeLeaverCodes(core::App& app);

// The totals of every leaver row of the school from its details (pupils
// and girls, in all and with a nationality); 0 without details.
platform::Status RecomputeLeaverTotals(core::App& app);

// Vocational colleges: withdrawn support foci of the religion rows.
void ClearOldSupportFocusCodes(core::App& app);

// --- sort keys from the grade list ------------------------------------------

// Gives the school's rows of a table the sort number (Sortierung) of the
// first entry of the admissible grades (ZulJahrgaenge_Kurzbez) whose grade
// equals the first two characters of keyColumn; rows of an unlisted grade
// keep theirs. Only changed rows are written; a failure is returned.
platform::Status SetSortKeysFromGrades(core::App& app, const QString& table, const QString& keyColumn,
                                       const QString& sortColumn);

// The sort keys of the migration rows (Satz98) from their class keys, in
// one transaction; nothing for adult-education colleges and Waldorf
// schools. A failure is returned.
platform::Status SetMigrationSortKeys(core::App& app);

}  // namespace maintenance

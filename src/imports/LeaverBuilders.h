#pragma once

namespace core {
class App;
}

// The leavers survey (SCD012, Beleg 11) built from imported pupils: the
// logged-in school's tracks (Satz51) and leaver rows (Satz54) from the
// staging table SIM. One builder per school kind; the caller chooses it by
// the school-kind flags (vocational college, else adult-education college,
// else general school) and afterwards sets the tracks' display order and
// recodes the nationalities.
//
// Every builder prepares SIM for the current catalogue, selects the leavers
// of the reference year (every year in department mode), groups them by the
// class they attended before they left and then, as one unit of work on
// KVQPC.MDB and KVQVW.MDB: replaces the school's leaver rows, sets every
// track of the school to zero and "not yet checked", finds or adds the
// track of each group (its totals; groups that meet one track add up), adds
// the group's leaver rows, links the leaver rows to their tracks and deletes
// the school's own findings of the leavers survey.
//
// Every step runs under "Fehler beim Import der SCD012-Daten" (Abort, Retry,
// Ignore): Retry repeats the step, Ignore skips it (a skipped step leaves no
// half-written row), Abort leaves both files as they were before the run.
namespace imports {

class ClassBuildSteps;

// How a leaver building run ended.
enum class LeaverBuildOutcome {
    Built,           // tracks and leaver rows written
    NothingCounted,  // written, but no pupil counted: "Es wurden keine relevanten Kriterien ..."
    NoLeavers,       // the selection was empty: nothing changed
    Aborted,         // the user answered Abort: both files as before the run
    Skipped,         // the unit could not begin or commit and the user answered Ignore
    NotStarted,      // the databases are not open
    NotRecoded,      // the staging codes could not be recoded (shown): nothing built
};

// General and special-needs schools: leavers with compulsory schooling
// done, grouped by previous grade, track, subject class, foci and
// severe-disability flag; an empty selection shows "Keine Abgänge aus SIM
// eingelesen".
LeaverBuildOutcome BuildSCD012FromPupils(core::App& app);

// Vocational colleges: also the pupils still at school who changed track or
// subject-class family; grouped by previous track, subject class, grade,
// foci and flag; the leaver rows linked to their track at once.
LeaverBuildOutcome BuildSCD012FromPupilsVocational(core::App& app);

// Adult-education colleges: grouped by the previous class (grade and
// school-form marker, the track that of the marker) and subject class; an
// empty selection shows "Keine Sätze in Tabelle SIM vorhanden.".
LeaverBuildOutcome BuildSCD012FromPupilsAdultEducation(core::App& app);

// Points each of the school's leaver rows at the track whose key columns it
// shares (vocational colleges and general schools: track, subject class,
// grade, foci and severe-disability flag; adult-education colleges: grade,
// school-form marker and subject class). Null and the empty text are alike;
// a track whose flag is Null counts as false. Tracks are taken in the order
// of their numbers, so where two share a key the rows point at the later
// one; a row that matches no track keeps its link. Each track's statement
// is a step of the caller's run: Ignore skips the rest of the relink.
void RelinkLeaverRowsToTracks(core::App& app, ClassBuildSteps& steps);

}  // namespace imports

#pragma once

#include "transfer/reader/ReaderFrame.h"

// The comments (03), further school sections (04), contact person (05) and
// import log (20) of a school.
namespace transfer::reader {

const ReaderLayout& Record03Layout();
const ReaderLayout& Record05Layout();

// Appends the comments of a V730 file, numbered after the school's highest.
void ReadSatz03(ReaderCall& call, bool unused = false);
// The further school sections a file adds to WeitereSF of the school
// directory (SCHULVER.MDB), which lies outside the reading's unit of both
// survey files: noted inside the unit in KVQPC.MDB (a property of the
// school), so that they are committed with the school's tables, and written
// to the directory once the unit has committed
// (WritePendingSchoolSections). A kill between leaves them noted, and the
// next start writes them. Never changes or deletes a row of the directory.
void ReadSatz04(ReaderCall& call, bool unused = false);
// A section noted to be added: its track (Null in the directory without
// one) and its focus.
struct PendingSchoolSection {
    bool withTrack = false;
    QString track;
    QString focus;
};
// The logged-in school's noted sections; none when there are none.
platform::Result<QList<PendingSchoolSection>> PendingSchoolSections(core::App& app);
// Adds the noted sections the directory does not hold yet to WeitereSF
// (one transaction) and then removes the note. A failure leaves the note
// for the next try; a second run adds nothing twice.
platform::Status WritePendingSchoolSections(core::App& app);
// Replaces the contact person, only when the file holds a line of it.
void ReadSatz05(ReaderCall& call, bool unused = false);

// The import log rows of one form ("KLD", "LID", "UVD", "SCD011", "SCD012")
// the school does not have yet; then the school's rows of earlier years go.
// Another form code reads and removes nothing.
void ReadSatz20(ReaderCall& call, const QString& formCode);

}  // namespace transfer::reader

#pragma once

#include "transfer/reader/ReaderFrame.h"

// The comments (03), further school sections (04), contact person (05) and
// import log (20) of a school.
namespace transfer::reader {

const ReaderLayout& Record03Layout();
const ReaderLayout& Record05Layout();

// Appends the comments of a V730 file, numbered after the school's highest.
void ReadSatz03(ReaderCall& call, bool unused = false);
// Adds the further school sections to WeitereSF of the school directory;
// never changes or deletes a row there.
void ReadSatz04(ReaderCall& call, bool unused = false);
// Replaces the contact person, only when the file holds a line of it.
void ReadSatz05(ReaderCall& call, bool unused = false);

// The import log rows of one form ("KLD", "LID", "UVD", "SCD011", "SCD012")
// the school does not have yet; then the school's rows of earlier years go.
// Another form code reads and removes nothing.
void ReadSatz20(ReaderCall& call, const QString& formCode);

}  // namespace transfer::reader

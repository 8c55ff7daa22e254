#pragma once

// The record types' writers, one description each; the record sequence
// finds them by record type.
namespace transfer {

struct RecordWriterDef;

const RecordWriterDef& Record01Writer();  // general school data
const RecordWriterDef& Record02Writer();  // sites and addresses
const RecordWriterDef& Record03Writer();  // comments
const RecordWriterDef& Record04Writer();  // approved support focuses
const RecordWriterDef& Record05Writer();  // contact person
const RecordWriterDef& Record20Writer();  // import log
const RecordWriterDef& Record42Writer();  // religion affiliation
const RecordWriterDef& Record43Writer();  // deferred school entrants

}  // namespace transfer

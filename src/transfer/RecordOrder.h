#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace core {
class App;
}

// The order of the record types after the header: a partial order for a
// school that is closing and a full order for every other school, in every
// mode. Each step has its condition and the work that must run before its
// records.
namespace transfer {

class RecordFileRun;
struct RecordWriterDef;

struct SequenceStep {
    QStringList recordTypes;
    // The step runs only when this holds; nullptr: always.
    bool (*condition)(const core::App&) = nullptr;
    // Runs before the step's records; nullptr: nothing.
    void (*preStep)(RecordFileRun&) = nullptr;
    // Lets pending window events run and keeps the hourglass.
    bool busy = false;
};

const QVector<SequenceStep>& PartialRecordOrder();
const QVector<SequenceStep>& FullRecordOrder();

// The record types the order of the school and mode holds, in file order
// (whether or not their writer has rows to write).
QStringList RecordTypesInOrder(const core::App& app, bool partial);

// The writer of a record type; nullptr for a type this program does not
// write yet.
const RecordWriterDef* FindRecordWriter(const QString& recordType);

// Appends the records of every survey table after the header. The listing
// is kept in the department mode. Writers that met an error are noted in the
// run's FailedRecordTypes; the sequence goes on with the next step, unless
// the file itself could not be written (RecordFileBroken): then it stops.
void WriteRecordSequence(RecordFileRun& run, int partial);

// "Fehler beim Erstellen der Datei" with the file and the error's number, as
// a critical message: the record file could not be made.
void ShowRecordFileFailure(core::App& app, const QString& path, int number);

}  // namespace transfer

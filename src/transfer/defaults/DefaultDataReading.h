#pragma once

#include "core/reading/LineReading.h"

#include <QString>

namespace core {
class App;
class FormWindows;
}  // namespace core

namespace transfer::reader {
struct ReadingServices;
}

// Reading the office's plain default-data file into the school's tables,
// with the bookkeeping row per school in Vorgabe.
namespace transfer::defaults {

// The kinds of default data a command reads.
struct DefaultDataKinds {
    bool addresses = false;
    bool teachers = false;
    bool leavers = false;
};

// One default-data command: the program, the windows (the record-count
// overview frmGesamtDaten is closed while the data are read and shown again
// afterwards), the services above the reader (weekly hours, renumbering),
// the kinds chosen, and whether a delivery was exported since the program
// started.
struct DefaultDataCommand {
    core::App& app;
    core::FormWindows& windows;
    const reader::ReadingServices* services = nullptr;
    DefaultDataKinds kinds;
    bool deliveryExportedThisRun = false;
    // Set by FindAndReadDefaultData: what ReadDefaultData gave (1 the kinds
    // were read), 0 when the file was missing or the user declined it.
    int result = 0;
    // The file the user chose (the office's encrypted file, or a plain one
    // copied), which what the reading tells names; empty: the plain file
    // read.
    QString chosenFile;
};

// FindAndReadDefaultData: the plain file "LV" + school number + "." + year
// part + "0" in the data folder, offered to the user under the name of the
// file chosen (No preselected: No, Escape and Enter read nothing and say
// so); the year part ([Vorgabe] Vorgabedatei of PRQPL32.INI, else from the
// school year) is kept in App::startup.PresetFileSetting.
void FindAndReadDefaultData(DefaultDataCommand& command);

// The notice of a default-data file with lines that break their layout:
// nothing is read, the file stays, and every refused line is named.
QString DamagedDefaultDataText(const QString& path, const QList<core::reading::RefusedLine>& refused);

// ReadDefaultData: the file checked as a whole (an empty or a binary file
// refused and kept, a UTF-8 one read as such) and line by line (another
// school's number, six digits, refuses it and deletes it; a line that breaks
// its layout, one too short to carry a school number too, refuses it, keeps
// it, is logged in Protokoll and named), each chosen kind read in
// its order and under its conditions, the bookkeeping of each kind that was
// read, all of it one unit of both files, and the file deleted at the end.
// Teachers read go into the school's model in the same unit: the reductions
// of other reasons (Satz67) move to the other activities (Satz65), and a
// school on the minute model (MinutesPerUnit 1) gets their hours in minutes.
// What is told names the command's chosen file. 1 when the kinds were read,
// 0 when the run ended early or a step failed (told): then nothing was
// stored and the file stays.
int ReadDefaultData(DefaultDataCommand& command, const QString& fileBase, const QString& yearPart);

}  // namespace transfer::defaults

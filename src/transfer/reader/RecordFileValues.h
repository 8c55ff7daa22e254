#pragma once

#include "core/reading/LineReading.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>

// What a reading of a record file keeps of the file it reads: its version,
// its lesson-unit model, whether the reading was refused, and where rejected
// lines go. The caller of a reader owns one and passes it to each reader.
namespace transfer::reader {

class ReadingUnit;

// Where a reader sends a line it could not store whole: the line as read
// and the reason.
using RejectedLineSink = std::function<void(const QString& line, const QString& reason)>;

// Whose passes follow a reading over the rows it stored, once its unit has
// ended: each caller has its own, and a reading cut off before them is
// completed by the same passes at the next start.
enum class FollowUpsOf {
    None,          // the reading is all: no passes follow
    SurveyLevel,   // Datei > Import > Abteilungsdaten of the survey level
    SurveyWindow,  // the same item of a survey window
    DeliveryFile,  // the office's "Lieferdatei einlesen"
};

struct FollowUps {
    FollowUpsOf of = FollowUpsOf::None;
    // A survey window's reading: the window it was started from, and the
    // kinds of open windows whose passes followed it.
    QString form;
    QStringList windows;
};

struct RecordFileValues {
    // Characters 15-18 of the header record ("V730" for current files);
    // empty when the file has none.
    QString FileVersionCode;
    // Minutes per lesson unit the file's record 01 declares: 45 (hours) or 1.
    int FileMinutesPerUnit = 45;
    // Width of the hour fields of the teacher records: 5 when record 01
    // declares no model, else 7.
    int FileHourFieldWidth = 7;
    // The whole number nearest to 45 / FileMinutesPerUnit.
    int FileUnitsPerLessonHour = 1;
    // Record 01 found a model the program cannot take over: nothing further
    // is read.
    bool ReadingRefused = false;
    // A teacher file is being read: its detail readers read to its end.
    bool ReadingTeacherFile = false;
    // Rejected lines; without a sink they are not kept.
    RejectedLineSink Protokoll;

    // Where the reading was started, and so which record groups it reads
    // (0 all, 1 teachers, 2 classes, 3 teaching, ...); set by the caller.
    int ImportSource = 0;
    // What the internal import-table window shows; 9: the rejected lines of
    // the last reading (Protokoll).
    int ImportTableKind = 0;
    // The office's default data are being read.
    bool ReadingDefaultData = false;
    // The highest lesson number the teaching reader handed out (0: none yet).
    int LastLessonNumber = 0;
    // A department-data or delivery-file reading runs (set by the reading
    // sequence for its duration).
    bool RecordFileImportActive = false;
    // Added to the class numbers of a renumbered record file; kept between
    // renumberings.
    int ClassNumberOffset = 0;
    // What the last department reading took, in lines, and the lines it
    // refused (by the check of its lines, or a failed write).
    int LinesTaken = 0;
    QList<core::reading::RefusedLine> RefusedLines;
    // The file as the user chose it, named in the reading's messages when
    // the reading reads a copy of it (the office's copy in its inbox);
    // empty: the path read is the one the user chose.
    QString ShownFile;
    // The caller closes the reading with its own notice; else the reading
    // names its refused lines itself.
    bool CallerShowsNotice = false;
    // The caller runs follow-up passes over the rows read once the reading
    // has ended: the reading marks them open, with whose they are, inside
    // its unit (DepartmentFollowUpsOpen), and the caller removes the mark
    // after them.
    FollowUps FollowUpsAfterReading;
    // The answers to "… zuvor gelöscht werden?" of the teachers and the
    // teaching lines, when a reading asked them before it wrote anything;
    // without one the reader asks when it comes to its lines.
    std::optional<bool> TeacherDeleteAnswer;
    std::optional<bool> TeachingDeleteAnswer;
    // Record 01's model was compared with the school's, and the question it
    // may ask answered, before the reading wrote anything: its reader takes
    // the answer as given.
    bool ModelCompared = false;
    // The unit of work of a department reading while it runs (its readers
    // write in it, each reader call a savepoint of it); null outside one.
    ReadingUnit* unit = nullptr;

    void reject(const QString& line, const QString& reason) const
    {
        if (Protokoll)
            Protokoll(line, reason);
    }

    // The version tests the layouts are chosen by. Codes have the form "V"
    // and three digits, so their text order is the version order; an empty
    // code and "A000" are older than every code and newer than none.
    bool isVersion(QStringView code) const { return FileVersionCode == code; }
    bool olderThan(QStringView code) const;
    bool orNewer(QStringView code) const { return !olderThan(code); }
    bool newerThan(QStringView code) const;
    // The same against the last three characters ("580", "610", ...).
    bool newerThanNumber(QStringView digits) const;
    bool olderThanNumber(QStringView digits) const;

private:
    bool isOldest() const;
};

}  // namespace transfer::reader

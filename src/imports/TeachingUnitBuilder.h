#pragma once

#include "imports/StagedTeachingLines.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

namespace core {
class App;
class FormWindows;
}

namespace platform::db {
class Database;
}

// The teaching units of the teaching distribution (Satz71) built from the
// staged teaching lines: each unit a main line ("H") with its pupil ("F")
// and team-teaching ("T") follow lines. One builder serves general schools
// and one vocational colleges; each is driven by the description of the
// staging table it reads (UVD or EXTERN_DAT). The lines are made by pure
// functions; the run writes them, with the deletion the user chose, in one
// transaction.
namespace imports {

// What the builders need of other parts of the program.
struct TeachingImportServices {
    // Shows frmFehlerhafteUVD modally (vocational colleges); none: not shown.
    core::FormWindows* windows = nullptr;
    // Recodes the staged courses of education by the source's catalogue;
    // a failure is the run's like any other step's.
    std::function<platform::Status(core::App&, const QString& source)> recodeCourseOfEducation;
    // Runs just before the question whether the school's lines go, when it
    // is asked (the reading names there the lines it refused); none: nothing.
    std::function<void()> beforeTheQuestion;
};

// What a run left behind.
struct TeachingImportOutcome {
    bool completed = false;   // false: ended by a message
    // Ended by the user at the question whether the school's lines go
    // (Escape): told that nothing changed, and nothing was.
    bool cancelled = false;
    int lastLessonNumber = 0;
    int unitsWritten = 0;     // rows written to Satz71
};

// --- pure parts -------------------------------------------------------------

enum class LineKind { Main, PupilFollow, TeamTeachingFollow };

// Main line: class, subject and teacher not blank; else class and subject
// both blank: team teaching; else a pupil follow line.
LineKind LineKindOf(const QVariant& klasse, const QVariant& fach, const QVariant& lehrer);

// The class code of a general school's staged line: spaces removed, a
// leading "0" for one-digit grades (the rules in order, each on the result
// of the one before), at adult-education colleges four characters cut to
// three.
QString NormaliseImportedClassCode(const QString& klasse, bool adultEducation);

// "0001"; a counter of five digits unpadded.
QString UnitNumberText(int counter);

// The school as the builders see it.
struct UnitSchool {
    QString number;
    QString schoolForm;  // as stored, two characters
    bool isWaldorf = false;
    bool isAdultEducation = false;
    int unitsPerLessonHour = 1;  // 1 hours, 45 minutes
};

// The running state of one run.
struct UnitRunState {
    int unitCounter = 0;
    int position = 0;
    double unitHours = 0.0;  // the main line's, as given
    QString productName;
    QString productVersion;
};

// The columns written for a line: column -> value (a column not listed is
// not written).
using UnitRow = QVariantMap;

struct BuiltLine {
    UnitRow row;
    // A failure of the line that is no skipped step (a count that is no
    // number); the row holds what could be made.
    std::optional<platform::Error> error;
};

// General schools: the points in which the two staging tables differ.
struct GeneralUnitVariant {
    StagingTable table;
    QString recodeSource;      // "UVD.txt", "Extern_Dat"
    bool startStatus;          // "UVD-Daten werden in KVQPC eingelesen" first
    QString emptyText;         // the empty-table message
    QString emptyTitle;
    bool reducesSubjectFirst;  // Fach trimmed and "A" + digit reduced before all else
    bool trimsGrade;           // U71JG trimmed
    bool partClassFromThirdOn; // U71P every school, all characters from the third on
    bool femaleFromDummy;      // U71SW from Dummy, every grade
    QString groupColumn;       // Kursart, Gruppe
    bool groupEmptyWhenBlank;  // "" for a blank group (else Null for Null)
    QString hoursColumn;       // WoStd, Wstd
    bool teacherTrimmed;       // U71LEHK trimmed, only when not blank
    QString pupilsColumn;      // SchGes, Schueler
    bool writesLanguage;       // U71BU by school form
    bool courseWhenNotBlank;   // U71BG only when not blank (else when not Null)
    bool teamHoursOwn;         // team lines carry their own hours
    bool removesPlaceholderUnits;  // units in subject "XX" go
    bool endsOnError;          // an error message ends the run
};

const GeneralUnitVariant& UvdFileVariant();
const GeneralUnitVariant& ExternDatVariant();

BuiltLine BuildGeneralLine(const GeneralUnitVariant& variant, const StagedRow& staged, const UnitSchool& school,
                           UnitRunState& state);

// Vocational colleges: the class keys of the class data and the lines that
// name a class without one.
struct ClassKey {
    QString classCode;  // K81XYKL as stored
    QString partClass;  // K81TK trimmed and upper-cased
};

struct FaultyCombination {
    QString unit;
    QString classCode;
    QVariant partClass;  // Null: none written
};

struct VocationalUnitVariant {
    StagingTable table;
    QStringList missingClassDataText;  // the five lines
    bool startStatus;
    bool clearsFaultyOnlyOnYes;  // FehlerhafteUVD emptied only with the deletion
    bool trimsLineValues;        // Klasse, Fach, Lehrer trimmed first
    bool partClassTrimmedUpper;  // P = TKM trimmed upper (else as stored, " " empty)
    bool writesEmptyCourse;      // U71BG the empty text
    QString groupColumn;         // Kursart, Gruppe
    QString hoursColumn;         // WoStd, Wstd
    bool appliesUnitFactor;      // hours times UnitsPerLessonHour
    bool teamHoursOwn;
    bool teacherUpper;           // U71LEHK upper-cased (else trimmed, case kept)
    QString pupilsColumn;        // SchGes, Schueler
    bool writesLanguage;         // U71BU by school form
    bool classlessFollowHasHours;  // a follow line without class still gets hours
    bool endsOnError;
};

const VocationalUnitVariant& UvdFileVocationalVariant();
const VocationalUnitVariant& ExternDatVocationalVariant();

// Whether the class-key list knows the class code with the part class: an
// empty part class matches any; exact comparison; the first hit counts.
bool KnowsClass(const QList<ClassKey>& keys, const QString& classCode, const QString& partClass);

BuiltLine BuildVocationalLine(const VocationalUnitVariant& variant, const StagedRow& staged,
                              const UnitSchool& school, UnitRunState& state, QList<ClassKey>& keys,
                              QList<FaultyCombination>& faulty);

// --- the runs ---------------------------------------------------------------

// Removes the placeholder subject "XX" from the school's teaching lines:
// its follow lines alone, and every unit whose main line carries it whole.
platform::Status DeletePlaceholderSubjectUnits(platform::db::Database& survey, const QString& school);

TeachingImportOutcome BuildUVDFromUVDFile(core::App& app, const TeachingImportServices& services);
TeachingImportOutcome BuildUVDFromExternDat(core::App& app, const TeachingImportServices& services);
TeachingImportOutcome BuildUVDFromUVDFileVocational(core::App& app, const TeachingImportServices& services);
TeachingImportOutcome BuildUVDFromExternDatVocational(core::App& app, const TeachingImportServices& services);

}  // namespace imports

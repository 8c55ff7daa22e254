#pragma once

#include "plausi/CheckRun.h"
#include "plausi/data/LessonCheckData.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

#include <array>
#include <optional>

namespace core {
class App;
}

namespace platform::db {
class Database;
}

// The check run of the teaching distribution UVD223 (Beleg 7): the line
// under the cursor of the open teaching window (mode 0; the other lines of
// its unit are loaded beside it for the checks to read), or every stored
// line of the school and then the whole survey (mode 1). A line's findings
// carry U71UENR & U71SatzID, the whole survey's "UVD-Gesamtfehler".
namespace surveys::uvd::checks {

inline const QString kTeachingWholeSurveyId = QStringLiteral("UVD-Gesamtfehler");

// The main line of a unit as the checks read it; every field empty (0,
// False) when the unit has none.
struct UnitMainLine {
    QString U71JG;
    QString U71P;
    QString U71AG;
    int U71WST = 0;
    QString U71FACH;
    QString U71LEHK;
    QString U71BU;
    QString U71BG;
    int U71FREMD = 0;

    bool operator==(const UnitMainLine&) const = default;
};

// The domain questions of the teaching checks, the values bound. A question
// that fails answers -1 (a count) and is reported once per run as
// "Fehler bei DCount: <reason>".
class TeachingDomainQuestions {
public:
    int count(core::App& app, platform::db::Database* db, const QString& statement, const QVariantList& params);
    // Shows "Fehler bei DCount: <reason>" unless a question failed before.
    void report(core::App& app, const QString& reason);

private:
    bool m_reported = false;
};

// What the teaching checks read besides the lines: loaded by every run and
// gone with it.
struct TeachingRunData {
    QVector<plausi::data::TeacherStatusRow> TeacherStatusRows;
    QVector<plausi::data::TeacherQualificationRow> TeacherQualificationRows;
    QVector<plausi::data::LessonClassRow> ClassRows;
    // Mode 0 at vocational colleges: the teachers of the unit's other
    // team-teaching lines, loaded just before GE2.
    QStringList TeamTeachingTeachers;
    // The main window's option "Unterrichtseinheiten in Minuten".
    bool minuteOption = false;
    TeachingDomainQuestions domain;

    // Per unit number: the index of its last main line (-1: none) and
    // whether it has pupil or team-teaching lines among the run's lines.
    // Built at first use; the lines do not change during a run.
    struct Unit {
        qsizetype lastMainLine = -1;
        bool pupilLine = false;
        bool teamLine = false;
        QVector<qsizetype> teamLines;  // indices of its team-teaching lines
        QVector<qsizetype> mainLines;  // indices of its main lines
        QVector<qsizetype> otherLines;  // of its lines neither main nor team-teaching
        int weeklyHours = 0;           // U71WST of all its lines
        int participants = 0;          // U71S of all its lines
        UnitMainLine mainLine;         // of its last main line
    };
    std::optional<QHash<QString, Unit>> units;
    // The unit asked for last (UnitOf) and its number; null before the first.
    QString lastUnitNumber;
    const Unit* lastUnit = nullptr;
    // The school's answer on bilingual teaching (B01Bilingual of Satz01),
    // read once per run; empty when it has none.
    std::optional<QString> bilingual;
    // The classes (indices in ClassRows, in their order) by K81XYKL and by
    // K81XYKL & K81TK joined; built at first use.
    struct ClassIndex {
        QHash<QString, QVector<qsizetype>> byKey;
        QHash<QString, QVector<qsizetype>> byJoinedKey;
    };
    std::optional<ClassIndex> classIndex;
    // The classes (indices in ClassRows, in their order) by K81JG & K81P
    // joined; built at first use.
    std::optional<QHash<QString, QVector<qsizetype>>> classesByGradeAndParallel;
    // The same classes by K81JG and K81P apart, so that "0" and "7a" is
    // not "07" and "a"; built at first use.
    std::optional<QHash<std::pair<QString, QString>, QVector<qsizetype>>> classesByGradeAndClass;
    // The classes (indices in ClassRows, in their order) by each grade they
    // name, K81JG or K81JGT; built at first use.
    std::optional<QHash<QString, QVector<qsizetype>>> classesByGrade;
    // The teacher codes of TeacherStatusRows; built at first use.
    std::optional<QSet<QString>> teacherCodes;
    // Per teacher code, keyed as the database compares texts
    // (jetTextKey): the subject entries (L64LB) of the teacher's
    // TeacherQualificationRows, in their order; built at first use.
    std::optional<QHash<QString, QStringList>> teacherEntries;
    // Whether the school's pupil totals (Satz84) count only girls: both
    // totals given and a row with K84S = K84SW; read at first use.
    std::optional<bool> girlsOnlyTotals;
    // Columns of the school's Satz01 row and counts of the school directory
    // as the checks asked for them, each read once per run.
    QHash<QString, QString> schoolAnswers;
    QHash<QString, int> directoryCounts;
    // The school's hour model (B01MODEL of Satz01) as a whole number, read
    // once per run at the first check that asks; none when it is no whole
    // number. The checks that have said so once in this run.
    struct HourModel {
        bool read = false;
        std::optional<int> value;
        QStringList reported;
    };
    HourModel hourModel;
    // The values of a rule table's column, by the column's description (see
    // TeachingRuleLookups.h); built at first use.
    QHash<const void*, QSet<QString>> ruleValues;
    // The places of the columns a check reads in a rule table, by the
    // columns' description (see TeachingRuleLookups.h); found at first use.
    QHash<const void*, std::array<int, 8>> ruleFields;
    // The texts of the codes the checks record (Fails), by the checks' own
    // code literals; made at first use.
    QHash<const char*, QString> codeTexts;
};

using TeachingRun = plausi::CheckRun<plausi::data::LessonCheckRow, TeachingRunData>;
using TeachingRunDefinition = plausi::CheckRunDefinition<plausi::data::LessonCheckRow, TeachingRunData>;
using TeachingCheck = bool (*)(TeachingRun&, const plausi::data::LessonCheckRow&);
using TeachingSurveyCheck = bool (*)(TeachingRun&);

// The check functions by their names: the code they record (the Waldorf
// variants end in "W"). A step of the order whose function is not there is passed over.
struct TeachingCheckFunctions {
    QHash<QString, TeachingCheck> rows;
    QHash<QString, TeachingSurveyCheck> wholeSurvey;
};

// The functions of every built group of teaching checks.
const TeachingCheckFunctions& TeachingChecks();

// The shared helpers of the checks, over the run's lines.
bool UnitHasStudentLine(TeachingRun& run, const QString& unitNumber);
bool UnitHasTeamTeachingLine(TeachingRun& run, const QString& unitNumber);
// The last main line of the unit among the run's lines, kept with the unit
// for the rest of the run.
const UnitMainLine& FindUnitMainLine(TeachingRun& run, const QString& unitNumber);

// The unit of a number among the run's lines (an empty unit when none).
const TeachingRunData::Unit& UnitOf(TeachingRun& run, const QString& unitNumber);

// The classes (indices in the run's ClassRows, in their order) whose K81JG
// and K81P equal grade and parallel exactly; none when no class has them.
const QVector<qsizetype>& ClassesOfGradeAndParallel(TeachingRun& run, const QString& grade, const QString& parallel);

// The classes (indices in the run's ClassRows, in their order, each once)
// whose K81JG or K81JGT equals the grade exactly: every class that belongs
// to the grade by any of the rules of the class checks is among them.
const QVector<qsizetype>& ClassesNamingGrade(TeachingRun& run, const QString& grade);

// The Id of a line's findings.
QString TeachingRecordKey(const plausi::data::LessonCheckRow& line);

// The run's description with the given functions; mode 0 reads the open
// teaching window among the windows given, which must outlive it.
TeachingRunDefinition TeachingCheckRunDefinition(core::App& app, const plausi::data::OpenSurveyWindows& windows,
                                                 const TeachingCheckFunctions& functions = TeachingChecks());

// Runs the teaching checks. The open teaching window, when no view is
// given, is the run's view; mode 0 does nothing without it.
bool RunTeachingChecks(core::App& app, plausi::CheckRunMode mode, plausi::SurveyFormView* view = nullptr);
bool RunTeachingChecks(core::App& app, plausi::CheckRunMode mode, plausi::SurveyFormView* view,
                       const TeachingCheckFunctions& functions);

// Makes the run known to the total check and to the check commands.
void RegisterTeachingCheckRun();

}  // namespace surveys::uvd::checks

#pragma once

#include "plausi/CheckRun.h"
#include "plausi/data/SurveyWindowReader.h"

#include <QString>
#include <QVector>

namespace core {
class App;
}

// The check data of the teaching distribution (Satz71): every stored line
// of the school (mode 1), or the line under the cursor of the open teaching
// window followed by the lines of its unit that the checks compare it with
// (mode 0): a main line's follow lines, a follow line's main line.
namespace plausi::data {

struct LessonCheckRow {
    QString U71UENR;   // teaching-unit number
    QString U71ZM;     // "H" main line, "F" pupil follow line, "T" team-teaching follow line
    QString Klasse;    // class text of an imported line; empty here
    QString U71XYKL;   // short class name (vocational colleges)
    int U71FREMD = 0;  // pupils of other schools take part: -1 yes, 0 no
    QString U71JG;     // grade; the semester at adult-education colleges
    QString U71P;      // parallel class; the track mark at adult-education colleges
    QString U71TK;     // part-class mark
    QString U71BG;     // educational track
    QString U71AG;     // kind of group
    int U71WST = 0;    // weekly amount (lesson units, or minutes)
    QString U71FACH;   // subject
    QString U71LEHK;   // teacher code
    int U71S = 0;      // participants
    int U71SW = 0;     // of them female
    QString U71BU;     // bilingual teaching
    QString U71KOPN;
    QString U71SatzID;  // the row's id as decimal text

    bool operator==(const LessonCheckRow&) const = default;
};

// The school's lines by unit number and position in the unit.
platform::Result<QVector<LessonCheckRow>> LoadCheckDataSatz71(core::App& app);

// The line under the cursor as record 1, then its main line or its follow
// lines (none at a Waldorf school).
platform::Result<QVector<LessonCheckRow>> LoadCheckDataSatz71FromForm(core::App& app, const OpenSurveyWindows& windows);

// The main line of a unit (no record when there is none), without U71FREMD
// and U71SatzID.
platform::Result<QVector<LessonCheckRow>> LoadCheckDataLessonMainLine(core::App& app, const QString& unitNumber);

// The follow lines of a unit.
platform::Result<QVector<LessonCheckRow>> LoadCheckDataLessonFollowLines(core::App& app, const QString& unitNumber);

platform::Result<QVector<LessonCheckRow>> LoadLessonCheckData(core::App& app, CheckRunMode mode,
                                                              const OpenSurveyWindows& windows);

// What the teaching checks read of the school's other surveys, reloaded by
// every run: the teachers' status, their qualifications and the classes.
struct TeacherStatusRow {
    QString L61LEHK;
    QString L61AND;

    bool operator==(const TeacherStatusRow&) const = default;
};

struct TeacherQualificationRow {
    QString L64LEHK;
    QString L64LB;

    bool operator==(const TeacherQualificationRow&) const = default;
};

struct LessonClassRow {
    QString K81JG;
    QString K81P;
    QString K81XYKL;
    QString K81TK;
    QString K81SGL;
    QString K81KART;
    QString K81OF;
    QString K81JGT;
    QString K81FSP;
    QString K81FSP2;
    QString K81SBH;
    int K81S = 0;
    int K81SW = 0;

    bool operator==(const LessonClassRow&) const = default;
};

platform::Result<QVector<TeacherStatusRow>> LoadTeacherStatus(core::App& app);
platform::Result<QVector<TeacherQualificationRow>> LoadTeacherQualifications(core::App& app);
platform::Result<QVector<LessonClassRow>> LoadClassRows(core::App& app);

// The teachers (U71LEHK) of the unit's team-teaching lines other than the
// line with the given id, in stored order.
platform::Result<QStringList> LoadTeamTeachingRows(core::App& app, const QString& unitNumber, const QString& rowId);

}  // namespace plausi::data

// A run's thousands of lines are moved, not copied, when their list grows.
Q_DECLARE_TYPEINFO(plausi::data::LessonCheckRow, Q_RELOCATABLE_TYPE);


#pragma once

#include "platform/base/Result.h"
#include "platform/db/JetValues.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace core {
class App;
}

// The teaching lines staged from school-administration software (UVD from
// UVD.TXT, EXTERN_DAT from Extern.dat) and the correction passes that fold
// a lesson's follow lines together before the teaching units are built.
// Reading, normalising and merging are pure functions over plain records;
// only the passes themselves touch the database.
namespace imports {

enum class StagingTable { Uvd, ExternDat };

// "UVD" or "EXTERN_DAT", compared without regard to case.
std::optional<StagingTable> StagingTableOfName(const QString& name);
QString StagingTableName(StagingTable table);

// One staged row as stored: column name -> value, Null kept as a QVariant
// without value. A column the row lacks reads as Null.
using StagedRow = QVariantMap;

// --- values of staged texts -----------------------------------------------

using platform::db::IsBlank;
// The value's text, trimmed ("" for Null).
QString TrimmedText(const QVariant& value);
// The number spelt by the leading characters of the text, a point as the
// decimal separator; 0 when there is none.
double LeadingNumber(const QString& text);
// A staged number such as an hour value: a decimal comma or point ("1,5"
// and "1.5" are 1.5). Null and blank give no value; an error for a text
// that is no number.
platform::Result<std::optional<double>> StagedNumber(const QVariant& value);
// To the nearest whole number, a half to the even neighbour (1.5 -> 2,
// 2.5 -> 2).
int RoundHalfEven(double value);

// --- the buffered lines of a pass ------------------------------------------

struct StagedLine {
    QString classCode;  // "*": the line was folded into another and goes
    QString partClass;  // vocational pass only
    bool foreign = false;
    QString courseOfEducation;
    QString group;  // Kursart or Gruppe
    double hours = 0.0;  // as staged: a half hour stays one
    QString subject;
    QString teacher;
    int pupils = 0;
    int femalePupils = 0;
    QString language;

    bool dropped() const { return classCode == u"*"; }
    bool isMainLine() const { return !subject.isEmpty() && !teacher.isEmpty(); }
    bool isTeamTeachingLine() const { return classCode.isEmpty() && !teacher.isEmpty(); }
    QString grade() const { return classCode.left(2); }
};

struct StagedLines {
    QList<StagedLine> lines;
    QString productName;
    QString productVersion;
};

// What a pass needs to know of the school.
struct PassSchool {
    QString schoolForm;  // as stored, two characters
    bool isWaldorf = false;
    bool isAdultEducation = false;

    // Forms whose staged language of instruction is not kept.
    bool dropsLanguage() const;
};

// The general pass's class code on reading: a leading "0" for a grade
// written with one digit; at most one rule applies, nothing is trimmed.
QString NormaliseStagedClassCode(const QString& stored);

// The rows as the general pass buffers them; an error when a count is no
// number.
platform::Result<StagedLines> ReadGeneralLines(StagingTable table, const QList<StagedRow>& rows,
                                               const PassSchool& school);
// The rows as the vocational pass buffers them; a value that is no number
// counts 0.
StagedLines ReadVocationalLines(StagingTable table, const QList<StagedRow>& rows, const PassSchool& school);

// Folds the follow lines of each lesson that share a grade and foreign flag
// (pupils and female pupils added) and cuts the class codes of lessons with
// follow lines to the grade (three characters at adult-education colleges).
// True when anything changed.
bool MergeGeneralLines(QList<StagedLine>& lines, bool adultEducation);

// Folds the follow lines of each lesson that share class and part class
// (pupils added); a lesson in subject "BT" or "HU" loses its part-class keys
// and pupil counts and its lines of one class fold whatever their part class.
// True when anything changed.
bool MergeVocationalLines(QList<StagedLine>& lines);

// The rows a pass writes back, in buffer order, without the dropped lines:
// column -> value; a column left out stays Null.
QList<StagedRow> GeneralRowsToWrite(StagingTable table, const StagedLines& lines, const PassSchool& school);
QList<StagedRow> VocationalRowsToWrite(StagingTable table, const StagedLines& lines);

// --- database side ---------------------------------------------------------

// Every row of the staging table in table order.
platform::Result<QList<StagedRow>> ReadStagedRows(core::App& app, StagingTable table);

// Empties the staging table and writes the rows, in one transaction. A
// value too long for its field is left out when dropOverlong is set;
// otherwise it fails the whole rewrite.
platform::Status RewriteStagingTable(core::App& app, StagingTable table, const QList<StagedRow>& rows,
                                     bool dropOverlong);

// The correction passes on "UVD" or "EXTERN_DAT". Both always return true;
// the table is rewritten (and UVD numbered) only when the merge changed
// anything. The general pass shows "Fehler = <text>" on a failure and ends,
// the table as it was; the vocational pass passes over what fails.
bool CorrectStagedTeachingLines(core::App& app, const QString& table);
bool CorrectStagedTeachingLinesVocational(core::App& app, const QString& table);

}  // namespace imports

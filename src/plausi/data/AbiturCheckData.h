#pragma once

#include "plausi/CheckRun.h"
#include "plausi/data/SurveyWindowReader.h"

#include <QString>
#include <QVector>

namespace core {
class App;
}

// The check data of the examination results (Satz93): the school's active
// candidates (mode 1) or the candidate under the cursor of the open
// examination window (mode 0).
namespace plausi::data {

// One candidate as the checks see it. X93SLN is the five-digit candidate
// number ("00012"); a number that is no number comes through unchanged.
struct AbiturCheckRow {
    QString X93SLN;
    QString X93BKZ;     // track mark (adult-education colleges)
    QString X93SGL;     // school structure or G8/G9
    QString X93FK;      // subject class (vocational colleges)
    QString X93ABGART;  // leaving kind (vocational colleges)
    QString X93GEB;     // birth year
    QString X93MW;      // sex
    QString X93NAT;     // nationality
    QString X93F1, X93F2, X93F3, X93F4;      // examination subjects
    QString X93F1A, X93F2A, X93F3A, X93F4A;  // their Aufgabenfeld
    QString X93F1T, X93F2T, X93F3T, X93F4T;  // their Fachtyp
    QString X93STAT;    // 1 passed, 2 failed, 3 not admitted, 4 withdrawn
    QString X93NOTE;    // grade, decimal comma
    QString X93MEMO;
    int X93AS = 0;      // -1 yes, 0 no

    bool operator==(const AbiturCheckRow&) const = default;
};

// The candidate number as the findings carry it.
QString FiveDigitCandidateNumber(const QString& stored);

// The school's active candidates by the value of their number; the fields
// the school form holds.
platform::Result<QVector<AbiturCheckRow>> LoadAbiturRowsFromDatabase(core::App& app);

// The candidate under the cursor of the open examination window (the
// vocational one at BK and SB); one row, empty fields where a cell cannot be
// read.
QVector<AbiturCheckRow> LoadAbiturRowsFromGrid(core::App& app, const OpenSurveyWindows& windows);

platform::Result<QVector<AbiturCheckRow>> LoadAbiturCheckData(core::App& app, CheckRunMode mode,
                                                              const OpenSurveyWindows& windows);

// The examination window of the school form.
QString AbiturWindowName(const core::App& app);

}  // namespace plausi::data

#pragma once

#include "plausi/CheckRun.h"
#include "plausi/data/SurveyWindowReader.h"

#include <QString>
#include <QVector>

namespace core {
class App;
}

// The check data of the class survey: the classes (Satz81), the pupils per
// address (Satz88), the hospital-school totals (Satz89) and the school-entry
// ages (Satz91A) of the logged-in school, read from KVQPC.MDB (mode 1) or
// from the row under the cursor of the open class window (mode 0). The
// records belong to the check run that loads them.
namespace plausi::data {

// One class or part class. Truth values are -1 (yes) and 0 (no).
struct ClassCheckRow {
    QString K81KLAK;  // class code
    QString K81JG;    // grade; the semester at adult-education colleges
    QString K81P;     // parallel-class letter; the track mark at adult-education colleges
    QString K81TK;    // part-class mark, empty for a class without part classes
    QString K81XYKL;  // short class name of a vocational college
    QString K81SP;    // first character of the school structure (vocational colleges)
    QString K81bgt;   // the school structure from its second character on
    QString K81SGL;   // school structure
    QString K81KART;  // class type
    QString K81JGT;   // grade of the part class
    QString K81LEHK;  // class teacher
    int K81S = 0;     // pupils
    int K81SW = 0;    // of them female
    int K81AS = 0;    // resettlers
    int K81ASW = 0;
    int K81AL = 0;    // foreigners
    int K81ALW = 0;
    QString K81FK;    // vocational subject class
    QString K81OF;    // organisation form
    QString K81FSP;   // special-needs focus
    QString K81FSP2;  // second focus
    int K81SBH = 0;   // intensive pedagogical support
    QString K81RPG;   // reform-pedagogy code
    int K81JVA = 0;   // taught at a prison
    QString K81ADKZ;  // address mark (school site)
    int SpareFlag = 0;  // set by no loader
    int K81VERHJ = 0;   // shortened half-year class

    bool operator==(const ClassCheckRow&) const = default;
};

// Pupils at one address of the school.
struct AddressTotalCheckRow {
    QString K88ADKZ;
    int K88S = 0;

    bool operator==(const AddressTotalCheckRow&) const = default;
};

// The hospital-school sheet: average pupil numbers.
struct HospitalTotalCheckRow {
    float K89AS = 0;
    float K89ASSBH = 0;
    float K89BTS = 0;
    float K89BTSSBH = 0;
    float K89BVS = 0;
    float K89BVSSBH = 0;

    bool operator==(const HospitalTotalCheckRow&) const = default;
};

// Pupils of one birth month and year (school-entry age).
struct SchoolEntryAgeCheckRow {
    QString X91MONAT;
    QString X91JAHR;
    int X91S = 0;

    bool operator==(const SchoolEntryAgeCheckRow&) const = default;
};

// The school's classes: at vocational colleges by short class name and
// part-class mark, elsewhere by grade, letter and part-class mark.
QVector<ClassCheckRow> LoadCheckDataSatz81(core::App& app);

// The class under the cursor of the open class window (or sheet) as record
// 1, followed by the stored other part classes of the same class.
QVector<ClassCheckRow> LoadCheckDataSatz81FromForm(core::App& app, const OpenSurveyWindows& windows);

// The stored part classes of a class other than the one of the given mark;
// every stored part class when the mark is empty.
QVector<ClassCheckRow> LoadCheckDataPartClasses(core::App& app, const QString& classKey,
                                                const QString& partClassMark);

QVector<AddressTotalCheckRow> LoadCheckDataSatz88(core::App& app);
QVector<HospitalTotalCheckRow> LoadCheckDataSatz89(core::App& app);

// The school-entry ages by birth year and month. Shows no status text (its
// run has shown one) and hands a failure to its caller.
platform::Result<QVector<SchoolEntryAgeCheckRow>> LoadCheckDataSatz91A(core::App& app);

// The row under the cursor of the school-entry-age sheet.
QVector<SchoolEntryAgeCheckRow> LoadCheckDataSatz91AFromForm(core::App& app, const OpenSurveyWindows& windows);

// The loaders of a check run by mode (CheckRunDefinition::loadRecords with
// the windows bound, see BindWindows).
QVector<ClassCheckRow> LoadClassCheckData(core::App& app, CheckRunMode mode, const OpenSurveyWindows& windows);
// No records when the stored rows cannot be read; a run that reports the
// failure calls LoadCheckDataSatz91A itself.
QVector<SchoolEntryAgeCheckRow> LoadSchoolEntryAgeCheckData(core::App& app, CheckRunMode mode,
                                                            const OpenSurveyWindows& windows);

}  // namespace plausi::data

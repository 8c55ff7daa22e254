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
platform::Result<QVector<ClassCheckRow>> LoadCheckDataSatz81(core::App& app);

// The class under the cursor of the open class window (or sheet) as record
// 1, followed by the stored other part classes of the same class.
platform::Result<QVector<ClassCheckRow>> LoadCheckDataSatz81FromForm(core::App& app, const OpenSurveyWindows& windows);

// The stored part classes of a class other than the one of the given mark;
// every stored part class when the mark is empty.
platform::Result<QVector<ClassCheckRow>> LoadCheckDataPartClasses(core::App& app, const QString& classKey,
                                                                  const QString& partClassMark);

platform::Result<QVector<AddressTotalCheckRow>> LoadCheckDataSatz88(core::App& app);
platform::Result<QVector<HospitalTotalCheckRow>> LoadCheckDataSatz89(core::App& app);

// The school-entry ages by birth year and month. Shows no status text (its
// run has shown one) and hands a failure to its caller.
platform::Result<QVector<SchoolEntryAgeCheckRow>> LoadCheckDataSatz91A(core::App& app);

// The row under the cursor of the school-entry-age sheet.
QVector<SchoolEntryAgeCheckRow> LoadCheckDataSatz91AFromForm(core::App& app, const OpenSurveyWindows& windows);

// The loaders of a check run by mode (CheckRunDefinition::loadRecords with
// the windows bound, see BindWindows).
platform::Result<QVector<ClassCheckRow>> LoadClassCheckData(core::App& app, CheckRunMode mode,
                                                            const OpenSurveyWindows& windows);
platform::Result<QVector<SchoolEntryAgeCheckRow>> LoadSchoolEntryAgeCheckData(core::App& app, CheckRunMode mode,
                                                                              const OpenSurveyWindows& windows);

// --- the class run's further check data -----------------------------------------
//
// Each loader reads the logged-in school's rows with one query. The key is a
// class key (K81JG & K81P & K81TK; at vocational colleges K81XYKL & K81TK)
// or kAllClasses for every row of the school. A Null column gives "" or 0;
// a query that cannot be read, or fails half way, is a failure.

inline const QString kAllClasses = QStringLiteral("ALLE");

// One origin row (Satz82): K82KLAKX at schools that are not vocational
// colleges, K82XYKL and K82TK at vocational colleges.
struct OriginCheckRow {
    QString K82KLAKX;
    QString K82XYKL;
    QString K82TK;
    QString K82SNR;   // origin school number
    QString K82SF;    // origin school form
    QString K82KART;  // origin kind
    QString K82GSEM;  // primary-school recommendation
    int K82S = 0;
    int K82SW = 0;
    int K82AL = 0;
    int K82ALW = 0;
    int K82SATZ81ID = 0;  // row id of the class; 32-bit
    int K82SATZID = 0;    // row id; 32-bit

    bool operator==(const OriginCheckRow&) const = default;
};

// An origin row of a vocational college with its transition counts.
struct VocationalOriginCheckRow {
    QString K82KLAKX;
    QString K82XYKL;
    QString K82TK;
    QString K82SNR;
    QString K82SF;
    QString K82KART;
    QString K86OHNE;  // a number held as text
    int K866M = 0;
    int K8612M = 0;
    int K8618M = 0;
    int K82SATZ81ID = 0;
    int K82SATZID = 0;

    bool operator==(const VocationalOriginCheckRow&) const = default;
};

// A nationality row (Satz83) or a care row (Satz87) of a class.
struct ClassChildCheckRow {
    QString classKey;            // K83KLAKX (not vocational) or K87KLAKX
    QString vocationalClassKey;  // K83XYKL at vocational colleges
    QString partClass;           // K83TK at vocational colleges
    QString code;                // K83NAT or K87OF
    int first = 0;               // K83AL or K87BS
    int second = 0;              // K83ALW; 0 for care rows

    bool operator==(const ClassChildCheckRow&) const = default;
};

// A residence row (Satz94).
struct ResidenceCheckRow {
    QString X94KLAKX;  // empty at vocational colleges
    QString X94XYKL;   // empty at other schools
    QString X94TK;
    QString X94GMKZ;  // municipality key
    QString X94WO;    // place
    QString X94KoHo;  // not read here
    QString X94KoRe;  // not read here
    int X94S = 0;
    QString X94PLZ;

    bool operator==(const ResidenceCheckRow&) const = default;
};

// The school's pupil totals (Satz84); every field 0 without a row.
struct SchoolTotalsCheckRow {
    int K84S = 0, K84SW = 0, K84AL = 0, K84ALW = 0, K84BEH = 0, K84BEHW = 0;
    int K84X95 = 0, K84X95W = 0, K84X96 = 0, K84X96W = 0, K84X98 = 0, K84X98W = 0;
    int K84X99 = 0, K84X99W = 0;
    float K84X98KRK = 0;
    float K84X98KRK2 = 0;
    int K84GEMU = 0, K84GEMUW = 0, K84BUS = 0, K84BUSW = 0, K84X101 = 0, K84X101W = 0;
    int K84INTL = 0, K84INTW = 0, K84X105 = 0, K84X105W = 0, K84X107 = 0, K84X107W = 0;
    int K84X108 = 0, K84X108W = 0, K84X109 = 0, K84X109W = 0, K84X110 = 0, K84X110W = 0;
    int K84DIV = 0, K84OAGR = 0;

    bool operator==(const SchoolTotalsCheckRow&) const = default;
};

// Two texts of a row: (L61LEHK, L61AND) of the teachers, (U71JG, U71P) of
// the teaching lines, (LK, GemKZ) of the neighbouring municipalities.
struct TextPairRow {
    QString first;
    QString second;

    bool operator==(const TextPairRow&) const = default;
};

platform::Result<QVector<TextPairRow>> LoadSatz61TeacherCodes(core::App& app);
platform::Result<QVector<TextPairRow>> LoadSatz71Classes(core::App& app);

// The stored classes of one class group: key K81JG & K81P, or K81XYKL at
// vocational colleges.
platform::Result<QVector<ClassCheckRow>> LoadSatz81Rows(core::App& app, const QString& groupKey);

// The origin rows of a class key, or of every class.
platform::Result<QVector<OriginCheckRow>> LoadSatz82Rows(core::App& app, const QString& key);

// The origin rows of every class of a group (key K81JG & K81P): the rows
// whose class key is the full key of one of the group's stored classes. At
// vocational colleges the key is the class's K81XYKL & K81TK and only its
// own rows are read.
platform::Result<QVector<OriginCheckRow>> LoadSatz82GroupRows(core::App& app, const QString& groupKey);

// The origin rows of every stored class of a grade (K81JG): the rows whose
// class key is the full key of one of the grade's classes (schools that
// are not vocational colleges).
platform::Result<QVector<OriginCheckRow>> LoadSatz82GradeRows(core::App& app, const QString& grade);

platform::Result<QVector<VocationalOriginCheckRow>> LoadSatz82VocationalRows(core::App& app, const QString& key);
platform::Result<QVector<ClassChildCheckRow>> LoadSatz83Rows(core::App& app, const QString& key);
platform::Result<QVector<ClassChildCheckRow>> LoadSatz87Rows(core::App& app, const QString& key);
platform::Result<QVector<ResidenceCheckRow>> LoadSatz94Rows(core::App& app, const QString& key);

// Always one row (its fields 0 when the school has none).
platform::Result<SchoolTotalsCheckRow> LoadSatz84Row(core::App& app);

// The neighbouring municipalities (AngrenzendeGemeinden of KVQTABS.MDB) as
// the rule table of that name, read only while it holds no rows; the class
// run never releases it. Returns the rows loaded, or the failure to read
// them (no rows are kept then).
platform::Result<int> LoadNeighbourMunicipalities(core::App& app);

}  // namespace plausi::data

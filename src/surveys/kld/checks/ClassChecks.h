#pragma once

#include "surveys/kld/checks/ClassCheckRun.h"

#include <QHash>
#include <QList>
#include <QVector>

#include <array>
#include <functional>

// The per-class checks of the class run, one function per error code, and
// their tables in the order the run calls them. A check records its finding
// with run.record(<code>) and returns whether the class passed.
namespace surveys::kld::checks {

using plausi::data::ClassCheckRow;

// --- mandatory entries of a class row (schools that are not vocational colleges)

bool AA1(ClassRun& run, const ClassCheckRow& c);
bool AA1A(ClassRun& run, const ClassCheckRow& c);
bool AA2(ClassRun& run, const ClassCheckRow& c);
bool AA21E(ClassRun& run, const ClassCheckRow& c);
bool AA22E(ClassRun& run, const ClassCheckRow& c);
bool AA2A(ClassRun& run, const ClassCheckRow& c);
bool AA4(ClassRun& run, const ClassCheckRow& c);
bool AA5(ClassRun& run, const ClassCheckRow& c);
bool AA11(ClassRun& run, const ClassCheckRow& c);
bool AA11A(ClassRun& run, const ClassCheckRow& c);
bool AA11E(ClassRun& run, const ClassCheckRow& c);
bool AA12E(ClassRun& run, const ClassCheckRow& c);
bool AA12(ClassRun& run, const ClassCheckRow& c);
bool AA13(ClassRun& run, const ClassCheckRow& c);
bool AA14(ClassRun& run, const ClassCheckRow& c);
bool AA21(ClassRun& run, const ClassCheckRow& c);
bool AA21A(ClassRun& run, const ClassCheckRow& c);
bool AA22(ClassRun& run, const ClassCheckRow& c);
bool AA23(ClassRun& run, const ClassCheckRow& c);
bool AA24(ClassRun& run, const ClassCheckRow& c);

// The ten mandatory-entry checks whose failure ends the class's checks
// after the row-combination checks.
inline constexpr std::array<const char*, 10> kMandatoryEntryGateCodes = {
    "AA1", "AA4", "AA11", "AA12", "AA13", "AA14", "AA21", "AA22", "AA23", "AA24"};

// The gate: open while none of the ten failed for the class.
bool MandatoryEntryGateOpen(ClassRun& run, const ClassCheckRow& c);

// --- combinations of entries of a class row, and its part classes

bool AB10(ClassRun& run, const ClassCheckRow& c);
bool AB11(ClassRun& run, const ClassCheckRow& c);
bool AB12(ClassRun& run, const ClassCheckRow& c);
bool AB131(ClassRun& run, const ClassCheckRow& c);
bool AB132(ClassRun& run, const ClassCheckRow& c);
bool AB133(ClassRun& run, const ClassCheckRow& c);
bool AB14(ClassRun& run, const ClassCheckRow& c);
bool AB15(ClassRun& run, const ClassCheckRow& c);
bool AB17(ClassRun& run, const ClassCheckRow& c);
bool AB22(ClassRun& run, const ClassCheckRow& c);
bool AB34(ClassRun& run, const ClassCheckRow& c);
bool AB36(ClassRun& run, const ClassCheckRow& c);
bool AB381(ClassRun& run, const ClassCheckRow& c);
bool AB41(ClassRun& run, const ClassCheckRow& c);
bool AB43(ClassRun& run, const ClassCheckRow& c);
bool AB45(ClassRun& run, const ClassCheckRow& c);
bool AB52(ClassRun& run, const ClassCheckRow& c);
bool AB54(ClassRun& run, const ClassCheckRow& c);
bool AC1(ClassRun& run, const ClassCheckRow& c);
bool AC2(ClassRun& run, const ClassCheckRow& c);
bool AC3(ClassRun& run, const ClassCheckRow& c);
bool AC4(ClassRun& run, const ClassCheckRow& c);
bool AE2(ClassRun& run, const ClassCheckRow& c);
bool AE4(ClassRun& run, const ClassCheckRow& c);
bool AE5(ClassRun& run, const ClassCheckRow& c);
bool AE6(ClassRun& run, const ClassCheckRow& c);
bool AE7(ClassRun& run, const ClassCheckRow& c);
bool AE8(ClassRun& run, const ClassCheckRow& c);

// --- classes spanning grades, and agreement between part classes

// One rule of the composition walk: on part class "01" of a class of the
// grade (any grade when null), every row of the class group must be of a
// listed grade, else the class passes; after a complete walk the class
// fails when every required grade occurred and `fails` holds for all
// pupils and the pupils of the counted grade.
struct CompositionRule {
    const char* code = nullptr;
    const char16_t* classGrade = nullptr;
    QList<const char16_t*> listed;
    QList<const char16_t*> required;
    const char16_t* counted = nullptr;
    std::function<bool(int allPupils, int countedPupils)> fails;
    bool withSpecialNeedsSchools = false;  // "S " beside the primary-school forms
    bool needsEntryClass = false;          // only while the school has a class of grade "1E"
};

struct CompositionOutcome {
    bool complete = false;  // no row of an unlisted grade
    int allPupils = 0;
    int countedPupils = 0;
    bool fails = false;
};

const QList<CompositionRule>& CompositionRules();
CompositionOutcome WalkComposition(const CompositionRule& rule, const QVector<ClassCheckRow>& group);

bool AFJU(ClassRun& run, const ClassCheckRow& c);
bool AFJUS(ClassRun& run, const ClassCheckRow& c);
bool AF123(ClassRun& run, const ClassCheckRow& c);
bool AFE03(ClassRun& run, const ClassCheckRow& c);
bool AF1E(ClassRun& run, const ClassCheckRow& c);
bool AF2E(ClassRun& run, const ClassCheckRow& c);
bool AF3E(ClassRun& run, const ClassCheckRow& c);
bool AF85(ClassRun& run, const ClassCheckRow& c);
bool AFE12(ClassRun& run, const ClassCheckRow& c);
bool AFE13(ClassRun& run, const ClassCheckRow& c);
bool AFE23(ClassRun& run, const ClassCheckRow& c);
bool AFE33(ClassRun& run, const ClassCheckRow& c);
bool AFE34(ClassRun& run, const ClassCheckRow& c);
bool AF34(ClassRun& run, const ClassCheckRow& c);
bool AF3E2(ClassRun& run, const ClassCheckRow& c);
bool AF43(ClassRun& run, const ClassCheckRow& c);
bool AL(ClassRun& run, const ClassCheckRow& c);
bool AKS2A(ClassRun& run, const ClassCheckRow& c);
bool AKS2B(ClassRun& run, const ClassCheckRow& c);
bool AM(ClassRun& run, const ClassCheckRow& c);
bool AN1EB(ClassRun& run, const ClassCheckRow& c);
bool AN2EB(ClassRun& run, const ClassCheckRow& c);
bool AN31E(ClassRun& run, const ClassCheckRow& c);
bool AN32E(ClassRun& run, const ClassCheckRow& c);
bool AN33E(ClassRun& run, const ClassCheckRow& c);
bool AP(ClassRun& run, const ClassCheckRow& c);
bool AQ(ClassRun& run, const ClassCheckRow& c);
bool AQR(ClassRun& run, const ClassCheckRow& c);
bool AY(ClassRun& run, const ClassCheckRow& c);

// --- the class key and the coded columns

bool BA410(ClassRun& run, const ClassCheckRow& c);
bool BA411(ClassRun& run, const ClassCheckRow& c);
bool BA412(ClassRun& run, const ClassCheckRow& c);
bool BA413(ClassRun& run, const ClassCheckRow& c);
bool BA420(ClassRun& run, const ClassCheckRow& c);
bool BA430(ClassRun& run, const ClassCheckRow& c);
bool BA431(ClassRun& run, const ClassCheckRow& c);
bool BA435(ClassRun& run, const ClassCheckRow& c);
bool BA440(ClassRun& run, const ClassCheckRow& c);
bool BA442(ClassRun& run, const ClassCheckRow& c);
bool BA443(ClassRun& run, const ClassCheckRow& c);
bool BA450(ClassRun& run, const ClassCheckRow& c);
bool BA510(ClassRun& run, const ClassCheckRow& c);
// BA510 for a given grade: the vocational sequence passes an empty one.
bool BA510ForGrade(ClassRun& run, const ClassCheckRow& c, const QString& grade);
bool BA610(ClassRun& run, const ClassCheckRow& c);
bool BB441(ClassRun& run, const ClassCheckRow& c);
bool BB442(ClassRun& run, const ClassCheckRow& c);

// --- school structure, organisation form, class size and pupil counts

bool BC21(ClassRun& run, const ClassCheckRow& c);
bool BC5(ClassRun& run, const ClassCheckRow& c);
bool BC51(ClassRun& run, const ClassCheckRow& c);
bool BC53(ClassRun& run, const ClassCheckRow& c);
bool BD1(ClassRun& run, const ClassCheckRow& c);
bool BD2(ClassRun& run, const ClassCheckRow& c);
bool BD3(ClassRun& run, const ClassCheckRow& c);
bool BD5(ClassRun& run, const ClassCheckRow& c);
bool BF5(ClassRun& run, const ClassCheckRow& c);
bool BF6(ClassRun& run, const ClassCheckRow& c);
bool BF8(ClassRun& run, const ClassCheckRow& c);
bool BG(ClassRun& run, const ClassCheckRow& c);
bool BH(ClassRun& run, const ClassCheckRow& c);
bool BH1(ClassRun& run, const ClassCheckRow& c);
bool BH2(ClassRun& run, const ClassCheckRow& c);
bool BH3(ClassRun& run, const ClassCheckRow& c);
bool BI(ClassRun& run, const ClassCheckRow& c);
// The pupil counts of a class row agree; the vocational sequence calls
// BK, BM, BP1, BP2, BP3 and BU as well.
bool BK(ClassRun& run, const ClassCheckRow& c);
bool BM(ClassRun& run, const ClassCheckRow& c);
bool BP1(ClassRun& run, const ClassCheckRow& c);
bool BP2(ClassRun& run, const ClassCheckRow& c);
bool BP3(ClassRun& run, const ClassCheckRow& c);
bool BU(ClassRun& run, const ClassCheckRow& c);
bool BV(ClassRun& run, const ClassCheckRow& c);
bool BW3(ClassRun& run, const ClassCheckRow& c);

// --- the track against the grade and the directory's grants

bool BZ65(ClassRun& run, const ClassCheckRow& c);
bool BZ726(ClassRun& run, const ClassCheckRow& c);
bool BZBG2(ClassRun& run, const ClassCheckRow& c);
bool BZBG3(ClassRun& run, const ClassCheckRow& c);
bool BZBG4(ClassRun& run, const ClassCheckRow& c);
bool BZGM7(ClassRun& run, const ClassCheckRow& c);
bool BZGM8(ClassRun& run, const ClassCheckRow& c);
bool BZGM9(ClassRun& run, const ClassCheckRow& c);
bool BZKR1(ClassRun& run, const ClassCheckRow& c);
bool BZKR2(ClassRun& run, const ClassCheckRow& c);
bool BZSK1(ClassRun& run, const ClassCheckRow& c);
bool BZSK3(ClassRun& run, const ClassCheckRow& c);
bool BZSK4(ClassRun& run, const ClassCheckRow& c);
bool BZSK8(ClassRun& run, const ClassCheckRow& c);
bool BZSK9(ClassRun& run, const ClassCheckRow& c);
bool BZR1(ClassRun& run, const ClassCheckRow& c);

// The six date checks read one table: by the date of the school's operation
// key (SchBetrSchlDatum, yyyymmdd), the grades in which a class fails each
// check. A date the table does not list, the empty one included, holds no
// grade.
enum class TrackDateColumn { BZGM8, BZGM9, BZSK3, BZSK4, BZSK8, BZSK9 };
bool TrackDateTableHolds(const QString& date, TrackDateColumn column, const QString& grade);

// --- combinations of codes and the address mark

bool CA1(ClassRun& run, const ClassCheckRow& c);
bool CA1AdultEducation(ClassRun& run, const ClassCheckRow& c);
bool CB(ClassRun& run, const ClassCheckRow& c);
bool CC(ClassRun& run, const ClassCheckRow& c);
bool CD(ClassRun& run, const ClassCheckRow& c);
bool CD1(ClassRun& run, const ClassCheckRow& c);
bool CE(ClassRun& run, const ClassCheckRow& c);
bool CF(ClassRun& run, const ClassCheckRow& c);
bool CG(ClassRun& run, const ClassCheckRow& c);
bool CH(ClassRun& run, const ClassCheckRow& c);
bool CI(ClassRun& run, const ClassCheckRow& c);
bool DAL1(ClassRun& run, const ClassCheckRow& c);
bool ES1(ClassRun& run, const ClassCheckRow& c);
bool ES2(ClassRun& run, const ClassCheckRow& c);
bool ES3(ClassRun& run, const ClassCheckRow& c);

// --- the origin school numbers of the class's origin rows (main survey)
//
// The vocational sequence calls FA100, FA101, FA109 and FA115 with a class
// row whose K81JG and K81P are empty.

bool FA100(ClassRun& run, const ClassCheckRow& c);
bool FA101(ClassRun& run, const ClassCheckRow& c);
bool FA102(ClassRun& run, const ClassCheckRow& c);
bool FA103(ClassRun& run, const ClassCheckRow& c);
bool FA104(ClassRun& run, const ClassCheckRow& c);
bool FA105(ClassRun& run, const ClassCheckRow& c);
bool FA106(ClassRun& run, const ClassCheckRow& c);
bool FA107(ClassRun& run, const ClassCheckRow& c);
bool FA108(ClassRun& run, const ClassCheckRow& c);
bool FA109(ClassRun& run, const ClassCheckRow& c);
bool FA110(ClassRun& run, const ClassCheckRow& c);
bool FA111(ClassRun& run, const ClassCheckRow& c);
bool FA112(ClassRun& run, const ClassCheckRow& c);
bool FA113(ClassRun& run, const ClassCheckRow& c);
bool FA114(ClassRun& run, const ClassCheckRow& c);
bool FA115(ClassRun& run, const ClassCheckRow& c);
bool FA118(ClassRun& run, const ClassCheckRow& c);

// --- the origin school form, origin kind and recommendation (main survey)
//
// FA2, FA3 and FA21 are kept as guards of later origin checks; FA61 to
// FA63 record their findings and let the class pass. The vocational
// sequence calls FA31, FA32, FA4 and FA5 with empty K81JG and K81P.

bool FA2(ClassRun& run, const ClassCheckRow& c);
bool FA21(ClassRun& run, const ClassCheckRow& c);
bool FA22(ClassRun& run, const ClassCheckRow& c);
bool FA3(ClassRun& run, const ClassCheckRow& c);
bool FA3A(ClassRun& run, const ClassCheckRow& c);
bool FA3B(ClassRun& run, const ClassCheckRow& c);
bool FA6(ClassRun& run, const ClassCheckRow& c);
bool FA31(ClassRun& run, const ClassCheckRow& c);
bool FA32(ClassRun& run, const ClassCheckRow& c);
bool FA36(ClassRun& run, const ClassCheckRow& c);
bool FA4(ClassRun& run, const ClassCheckRow& c);
bool FA5(ClassRun& run, const ClassCheckRow& c);
bool FA61(ClassRun& run, const ClassCheckRow& c);
bool FA62(ClassRun& run, const ClassCheckRow& c);
bool FA63(ClassRun& run, const ClassCheckRow& c);

// --- the counts of each origin row (main survey)

bool FB(ClassRun& run, const ClassCheckRow& c);
bool FC1(ClassRun& run, const ClassCheckRow& c);
bool FC2(ClassRun& run, const ClassCheckRow& c);
bool FD1(ClassRun& run, const ClassCheckRow& c);
bool FD2(ClassRun& run, const ClassCheckRow& c);
bool FD3(ClassRun& run, const ClassCheckRow& c);

// --- the pairs of origin school form and kind the combination tables admit,
//     and the class against its origin rows (main survey)
//
// FF, FG and FGF read FF_Fehler (FF at classes without part classes, FG at
// part classes, FGF in the school-entry grades); adult-education colleges
// check FF through the chain of the three FF_Fehler*_WB tables instead.

bool FF(ClassRun& run, const ClassCheckRow& c);
bool FG(ClassRun& run, const ClassCheckRow& c);
bool FGF(ClassRun& run, const ClassCheckRow& c);
bool FFAdultEducation(ClassRun& run, const ClassCheckRow& c);
bool FGSK1(ClassRun& run, const ClassCheckRow& c);
bool FH(ClassRun& run, const ClassCheckRow& c);
bool FI(ClassRun& run, const ClassCheckRow& c);
bool FJ1(ClassRun& run, const ClassCheckRow& c);
bool FJ2(ClassRun& run, const ClassCheckRow& c);
bool FJ3(ClassRun& run, const ClassCheckRow& c);

// --- the origin rows against the class: suitable kinds, barred origins and
//     the sums of the counts (main survey)

bool FM(ClassRun& run, const ClassCheckRow& c);
bool FM1(ClassRun& run, const ClassCheckRow& c);
bool FM2(ClassRun& run, const ClassCheckRow& c);
bool FM6(ClassRun& run, const ClassCheckRow& c);
bool FN1(ClassRun& run, const ClassCheckRow& c);
bool FN2(ClassRun& run, const ClassCheckRow& c);
bool FN3(ClassRun& run, const ClassCheckRow& c);
bool FO(ClassRun& run, const ClassCheckRow& c);
bool FS1(ClassRun& run, const ClassCheckRow& c);
bool FS2(ClassRun& run, const ClassCheckRow& c);
bool FS3(ClassRun& run, const ClassCheckRow& c);
bool FS5(ClassRun& run, const ClassCheckRow& c);
bool FS6(ClassRun& run, const ClassCheckRow& c);
bool FT3(ClassRun& run, const ClassCheckRow& c);
bool FT4(ClassRun& run, const ClassCheckRow& c);
bool FT5(ClassRun& run, const ClassCheckRow& c);
bool FU1(ClassRun& run, const ClassCheckRow& c);
bool FU2(ClassRun& run, const ClassCheckRow& c);
bool FU3(ClassRun& run, const ClassCheckRow& c);
bool FX(ClassRun& run, const ClassCheckRow& c);
bool FY1(ClassRun& run, const ClassCheckRow& c);
bool FY2(ClassRun& run, const ClassCheckRow& c);
bool FY3(ClassRun& run, const ClassCheckRow& c);

// --- origin shares, barred origins and the school-entry origins (main
//     survey); FZ at special-needs schools only

bool JE(ClassRun& run, const ClassCheckRow& c);
bool JF1(ClassRun& run, const ClassCheckRow& c);
bool JF2(ClassRun& run, const ClassCheckRow& c);
bool JF3(ClassRun& run, const ClassCheckRow& c);
bool JF4(ClassRun& run, const ClassCheckRow& c);
bool JF5(ClassRun& run, const ClassCheckRow& c);
bool JF6(ClassRun& run, const ClassCheckRow& c);
bool JF7(ClassRun& run, const ClassCheckRow& c);
bool JF8(ClassRun& run, const ClassCheckRow& c);
bool FZ(ClassRun& run, const ClassCheckRow& c);
bool JB(ClassRun& run, const ClassCheckRow& c);
bool JC(ClassRun& run, const ClassCheckRow& c);
bool JD(ClassRun& run, const ClassCheckRow& c);

// --- nationality and care rows, the class teacher and the teaching lines
//
// GA1 to GF2 take the class key K81XYKL & K81TK at a vocational college,
// whose sequence calls them too.

bool GA1(ClassRun& run, const ClassCheckRow& c);
bool GA2(ClassRun& run, const ClassCheckRow& c);
bool GA3(ClassRun& run, const ClassCheckRow& c);
bool GB(ClassRun& run, const ClassCheckRow& c);
bool GC(ClassRun& run, const ClassCheckRow& c);
bool GD(ClassRun& run, const ClassCheckRow& c);
bool GE(ClassRun& run, const ClassCheckRow& c);
bool GF1(ClassRun& run, const ClassCheckRow& c);
bool GF2(ClassRun& run, const ClassCheckRow& c);
bool GF3(ClassRun& run, const ClassCheckRow& c);
bool GH1(ClassRun& run, const ClassCheckRow& c);
bool GH2(ClassRun& run, const ClassCheckRow& c);
bool JWB1(ClassRun& run, const ClassCheckRow& c);
bool KLD(ClassRun& run, const ClassCheckRow& c);
bool KLDA(ClassRun& run, const ClassCheckRow& c);
bool KLDB(ClassRun& run, const ClassCheckRow& c);
bool KLDE(ClassRun& run, const ClassCheckRow& c);
bool XA(ClassRun& run, const ClassCheckRow& c);
bool XA2(ClassRun& run, const ClassCheckRow& c);
bool XB(ClassRun& run, const ClassCheckRow& c);
bool XC2(ClassRun& run, const ClassCheckRow& c);
bool XC311(ClassRun& run, const ClassCheckRow& c);
bool XC312(ClassRun& run, const ClassCheckRow& c);
bool XC32(ClassRun& run, const ClassCheckRow& c);
bool XC33(ClassRun& run, const ClassCheckRow& c);
bool XC34(ClassRun& run, const ClassCheckRow& c);
bool XC41(ClassRun& run, const ClassCheckRow& c);
bool XC42(ClassRun& run, const ClassCheckRow& c);
bool XC43(ClassRun& run, const ClassCheckRow& c);
bool XC44(ClassRun& run, const ClassCheckRow& c);
bool XC6(ClassRun& run, const ClassCheckRow& c);
bool XD(ClassRun& run, const ClassCheckRow& c);
bool XE(ClassRun& run, const ClassCheckRow& c);
bool XG(ClassRun& run, const ClassCheckRow& c);

// --- vocational colleges: the gate, address marks, half-year classes, the
//     class row's own fields and the origin rows with their four counts
//
// The vocational sequence calls the shared checks of the general sequence
// with a class row whose K81JG and K81P are empty.

bool AA(ClassRun& run, const ClassCheckRow& c);
bool AD3(ClassRun& run, const ClassCheckRow& c);
bool AD3A(ClassRun& run, const ClassCheckRow& c);
bool AD4(ClassRun& run, const ClassCheckRow& c);
bool VHJ(ClassRun& run, const ClassCheckRow& c);
bool VHJ1(ClassRun& run, const ClassCheckRow& c);
bool BA431Vocational(ClassRun& run, const ClassCheckRow& c);
bool BA441(ClassRun& run, const ClassCheckRow& c);
bool BA460(ClassRun& run, const ClassCheckRow& c);
bool BA470(ClassRun& run, const ClassCheckRow& c);
bool FA1(ClassRun& run, const ClassCheckRow& c);
bool FA2A(ClassRun& run, const ClassCheckRow& c);
bool FA2B(ClassRun& run, const ClassCheckRow& c);
bool HA(ClassRun& run, const ClassCheckRow& c);
bool HB(ClassRun& run, const ClassCheckRow& c);
bool HC(ClassRun& run, const ClassCheckRow& c);
bool HD(ClassRun& run, const ClassCheckRow& c);
bool HE(ClassRun& run, const ClassCheckRow& c);
bool HF(ClassRun& run, const ClassCheckRow& c);
bool BA870(ClassRun& run, const ClassCheckRow& c);
bool BA960(ClassRun& run, const ClassCheckRow& c);
bool BA961(ClassRun& run, const ClassCheckRow& c);
bool E2(ClassRun& run, const ClassCheckRow& c);
bool FA116(ClassRun& run, const ClassCheckRow& c);
bool FA117(ClassRun& run, const ClassCheckRow& c);
bool FA21Vocational(ClassRun& run, const ClassCheckRow& c);
bool FA42(ClassRun& run, const ClassCheckRow& c);
bool FJ3Vocational(ClassRun& run, const ClassCheckRow& c);
bool GDA(ClassRun& run, const ClassCheckRow& c);

// A text as a number as far as it begins with one (leading blanks and a
// sign allowed); 0 when it does not.
double LeadingNumber(const QString& text);

// --- vocational colleges: the part classes of a class, its codes against
//     the office's rule tables, and its origin rows against the origin rules

bool KC(ClassRun& run, const ClassCheckRow& c);
bool PA(ClassRun& run, const ClassCheckRow& c);
bool PB(ClassRun& run, const ClassCheckRow& c);
bool RA1(ClassRun& run, const ClassCheckRow& c);
bool RA2(ClassRun& run, const ClassCheckRow& c);
bool RA4(ClassRun& run, const ClassCheckRow& c);
bool RB(ClassRun& run, const ClassCheckRow& c);
bool RC1(ClassRun& run, const ClassCheckRow& c);
bool RC2(ClassRun& run, const ClassCheckRow& c);
bool RD(ClassRun& run, const ClassCheckRow& c);
bool RF(ClassRun& run, const ClassCheckRow& c);
bool RH(ClassRun& run, const ClassCheckRow& c);
bool RI(ClassRun& run, const ClassCheckRow& c);
bool RK(ClassRun& run, const ClassCheckRow& c);
bool SC(ClassRun& run, const ClassCheckRow& c);
bool SE(ClassRun& run, const ClassCheckRow& c);
bool SL(ClassRun& run, const ClassCheckRow& c);
bool SM(ClassRun& run, const ClassCheckRow& c);
bool SN(ClassRun& run, const ClassCheckRow& c);
bool SO(ClassRun& run, const ClassCheckRow& c);
bool SP(ClassRun& run, const ClassCheckRow& c);
bool SQ(ClassRun& run, const ClassCheckRow& c);

// --- vocational colleges: support focus, training occupation and the
//     agreement of part classes

bool TA(ClassRun& run, const ClassCheckRow& c);
bool TA1(ClassRun& run, const ClassCheckRow& c);
bool TB(ClassRun& run, const ClassCheckRow& c);
bool TC(ClassRun& run, const ClassCheckRow& c);
bool TD(ClassRun& run, const ClassCheckRow& c);
bool TD8(ClassRun& run, const ClassCheckRow& c);
bool TE1(ClassRun& run, const ClassCheckRow& c);
bool TF(ClassRun& run, const ClassCheckRow& c);
bool TG(ClassRun& run, const ClassCheckRow& c);
bool TH(ClassRun& run, const ClassCheckRow& c);
bool TI(ClassRun& run, const ClassCheckRow& c);
bool TJ(ClassRun& run, const ClassCheckRow& c);
bool TK(ClassRun& run, const ClassCheckRow& c);
bool TX1(ClassRun& run, const ClassCheckRow& c);
bool TX2(ClassRun& run, const ClassCheckRow& c);
bool TL1(ClassRun& run, const ClassCheckRow& c);
bool TL2(ClassRun& run, const ClassCheckRow& c);
bool TM(ClassRun& run, const ClassCheckRow& c);
bool TZ(ClassRun& run, const ClassCheckRow& c);

// The occupation number of a subject class: its first three characters
// read as a number as far as they begin with digits.
int OccupationNumber(const QString& subjectClass);

// The names the run's failure message gives two vocational checks.
const QHash<QString, QString>& VocationalFailureNames();

// A part-class mark as BA413 reads it: digits only, from 1 to 99.
bool IsPartClassNumber(const QString& mark);

// The tables, in driver order: the mandatory entries and the entry
// combinations before the gate, the part-class structure behind it.
const QList<ClassCheck>& MandatoryEntryChecks();
const QList<ClassCheck>& EntryCombinationChecks();
const QList<ClassCheck>& PartClassStructureChecks();
const QList<ClassCheck>& MixedGradeChecks();
const QList<ClassCheck>& ClassCodeChecks();
const QList<ClassCheck>& SchoolStructureChecks();
const QList<ClassCheck>& TrackChecks();
const QList<ClassCheck>& CodeCombinationChecks();
const QList<ClassCheck>& OriginNumberChecks();
const QList<ClassCheck>& OriginFormChecks();
const QList<ClassCheck>& OriginCountChecks();
const QList<ClassCheck>& OriginTotalChecks();
const QList<ClassCheck>& OriginShareChecks();
const QList<ClassCheck>& NationalityCareChecks();
// The vocational sequence: the gate and the checks up to the origin rows,
// the part-class and rule-table checks, the occupation checks.
const QList<ClassCheck>& VocationalEntryChecks();
const QList<ClassCheck>& VocationalRuleChecks();
const QList<ClassCheck>& VocationalOccupationChecks();

}  // namespace surveys::kld::checks

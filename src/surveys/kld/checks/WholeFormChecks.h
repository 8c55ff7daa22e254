#pragma once

#include "surveys/kld/checks/ClassCheckRun.h"

#include <QList>
#include <QString>
#include <QStringList>

// The whole-form checks of the class run: one function per error code over
// the school's classes as a whole, and the sequence in which the run calls
// them with the school-kind condition of each call. Their findings carry
// "KLD-Gesamtfehler".
namespace surveys::kld::checks {

using ClassFormFn = bool (*)(ClassRun&);

// One call of the sequence: the check runs when `when` holds (always when
// it is null); the check's own conditions are inside the check. `call` is
// the check behind that condition, as the run calls it.
struct ClassFormStep {
    const char* code;
    ClassFormFn check;
    bool (*when)(const core::App&);
    ClassFormFn call;
};

// The whole-form sequence in calling order.
const QList<ClassFormStep>& ClassWholeFormSequence();

// The codes of the calls the run makes at the logged-in school in its
// survey, in order.
QStringList ClassWholeFormCodes(const core::App& app);

// --- the school master record

bool AGHF(ClassRun& run);
bool AGGF(ClassRun& run);
bool AGF1(ClassRun& run);
bool AGFHK(ClassRun& run);
bool AGFSE(ClassRun& run);
bool AGIK(ClassRun& run);

// --- the totals sheet (Satz84) against itself and the classes

bool Check90H(ClassRun& run);
bool Check91z(ClassRun& run);
bool Check91w(ClassRun& run);
bool Check93z(ClassRun& run);
bool Check93w(ClassRun& run);
bool Check94z(ClassRun& run);
bool Check94w(ClassRun& run);
bool Check95z(ClassRun& run);
bool Check95w(ClassRun& run);
bool Check96z(ClassRun& run);
bool Check96w(ClassRun& run);
bool Check100z(ClassRun& run);
bool Check100w(ClassRun& run);
bool Check91H(ClassRun& run);
bool Check93H(ClassRun& run);
bool Check94H(ClassRun& run);
bool Check95H(ClassRun& run);
bool Check96H(ClassRun& run);
bool Check99H(ClassRun& run);
bool Check100H(ClassRun& run);
bool Check91A(ClassRun& run);
bool Check93A(ClassRun& run);
bool Check93B(ClassRun& run);
bool Check94A(ClassRun& run);
bool Check95A(ClassRun& run);
bool Check96A(ClassRun& run);
bool Check99A(ClassRun& run);
bool Check99B(ClassRun& run);
bool Check100A(ClassRun& run);
bool Check100B(ClassRun& run);
bool Check100C(ClassRun& run);
bool Check105I(ClassRun& run);
bool Check107I(ClassRun& run);
bool Check108I(ClassRun& run);
bool Check109I(ClassRun& run);
bool Check110I(ClassRun& run);
bool Check111A(ClassRun& run);
bool Check111B(ClassRun& run);
bool Check111C(ClassRun& run);
bool Check111H(ClassRun& run);
bool Check112H(ClassRun& run);
bool Check111I(ClassRun& run);
bool Check111W(ClassRun& run);
bool Check111Z(ClassRun& run);
bool Check98z(ClassRun& run);
bool Check98w(ClassRun& run);
bool Check101z(ClassRun& run);
bool Check101w(ClassRun& run);
bool Check105Z(ClassRun& run);
bool Check105W(ClassRun& run);
bool Check108Z(ClassRun& run);
bool Check108W(ClassRun& run);

// A looked-up sheet text against "0" in text order: before it (missing or
// negative), or at or before it (missing, zero or negative).
bool BeforeZero(const QString& text);
bool AtOrBeforeZero(const QString& text);

// --- the control numbers per address (Satz88) and the hospital-school
//     sheet (Satz89)

bool Check88H(ClassRun& run);
bool Check88Z(ClassRun& run);
bool Check89A(ClassRun& run);
bool Check89AS(ClassRun& run);
bool Check89BT(ClassRun& run);
bool Check89BTS(ClassRun& run);
bool Check89BV(ClassRun& run);
bool Check89BVS(ClassRun& run);
bool Check89KAB(ClassRun& run);
bool Check89KBT(ClassRun& run);
bool Check89KBV(ClassRun& run);
bool Check89KR(ClassRun& run);
bool Check89SZ1(ClassRun& run);
bool Check89SZ2(ClassRun& run);
bool Check89VA(ClassRun& run);
bool Check89VBT(ClassRun& run);
bool Check89VBV(ClassRun& run);

// --- the set of classes against the school's structure

bool AN3E4(ClassRun& run);
bool BC12(ClassRun& run);
bool BC13(ClassRun& run);
bool BC2(ClassRun& run);
bool BC41(ClassRun& run);
bool BC42(ClassRun& run);
bool BC43(ClassRun& run);
bool BC44(ClassRun& run);
bool BC46(ClassRun& run);
bool BC47(ClassRun& run);
bool BC48(ClassRun& run);
bool BC6(ClassRun& run);
bool BZ722(ClassRun& run);
bool BZ723(ClassRun& run);
bool BZBG1(ClassRun& run);
bool BZPS1(ClassRun& run);
bool BZRP1(ClassRun& run);
bool BZRP2(ClassRun& run);
bool BZRP3(ClassRun& run);
bool CJX(ClassRun& run);
bool FM7(ClassRun& run);
bool FM8(ClassRun& run);
bool BC1(ClassRun& run);
bool FT1(ClassRun& run);
bool FT2(ClassRun& run);

// --- class kinds, care, all-day operation and special-needs shares

bool BD4(ClassRun& run);
bool BD6(ClassRun& run);
bool BD7(ClassRun& run);
bool BD8(ClassRun& run);
bool BD9(ClassRun& run);
bool BD11(ClassRun& run);
bool BD12(ClassRun& run);
bool BF1(ClassRun& run);
bool BF2(ClassRun& run);
bool BF3(ClassRun& run);
bool BF4(ClassRun& run);
bool CGBL(ClassRun& run);
bool CGEZ(ClassRun& run);
bool CGGB(ClassRun& run);
bool CGGH(ClassRun& run);
bool CGKB(ClassRun& run);
bool CGLB(ClassRun& run);
bool CGSB(ClassRun& run);
bool CGSG(ClassRun& run);
bool CGSH(ClassRun& run);
bool CGFSP(ClassRun& run);

// The number of B01Betreuung: 10 when the text is empty, else its leading
// number rounded to the nearest integer, a half to the even one.
int CareNumber(const QString& text);

}  // namespace surveys::kld::checks

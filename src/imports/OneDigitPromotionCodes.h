#pragma once

#include <QString>

// The kind of origin (K82KART) and the primary-school recommendation
// (K82GSEM) of a pupil whose file carries the one-digit promotion codes of
// the older catalogue instead of a kind of origin. The rules are tables of
// rows (a condition on the code, the grades and the school giving a kind),
// grouped in blocks; the first block whose condition holds decides, within it
// the first matching row.
namespace imports {

// What the rules look at of one pupil. Grades are two characters (one
// character gets a leading "0"), empty when not given.
struct PromotionCodeCase {
    // Own-school pupil (was at this school last year) or previous-school pupil.
    bool ownSchool = true;
    QString code;         // C: Versetzung, or LSVersetz of a previous-school pupil
    QString grade;        // G: AktJahrgang
    QString gradeBefore;  // P: VOJahrgang, or LSJahrgang
    QString trackBefore;  // VOGliederung (trimmed), or LSGliederung
    // Previous-school pupils: LSSchulform in upper case, the origin form the
    // origin rules made of it, and the previous school's form number in the
    // school directory.
    QString previousForm;
    QString originForm;
    QString directoryForm;
    // The school: its form number in the directory and its support focus.
    QString schoolFormNumber;
    QString schoolFocus;
};

// The block that decided (1 to 7), and the kind it gave ("" when none of
// its rows matched).
struct OneDigitKind {
    int block = 0;
    QString kind;
};
OneDigitKind OneDigitKindOf(const PromotionCodeCase& pupil);

// Whether the recommendation is recorded for a pupil whose kind was decided
// by block 2 (a rise between ordinary grades): own-school pupils of grade
// "05" or "06" whose origin form is "G" or "PS"; previous-school pupils of
// grade "05" with kind "11" or "12", or of grade "06" with kind "12", whose
// origin form is "G" or "PS". The school's own exclusion (primary,
// special-needs and Waldorf schools of kind "S") is the caller's.
bool OneDigitRecommendationDue(const PromotionCodeCase& pupil, const OneDigitKind& decided,
                               const QString& originForm);

// The kind of an own-school pupil at an adult-education college: in the
// same grade "W" for the codes "1" and "2"; after a rise (one or more
// grades) "V" for "0"; back to a lower grade "W" for "1" and "2".
QString AdultEducationOneDigitKind(const QString& code, const QString& grade, const QString& gradeBefore);

}  // namespace imports

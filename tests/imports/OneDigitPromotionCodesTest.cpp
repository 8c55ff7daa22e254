/*
 * Checks how a one-digit promotion code, read with the present grade and the grade before, turns
 * into an origin kind and a recommendation. The large table sends complete pupils through
 * WorkOutOrigin, so the choice of path and the recommendation rules take part as well. Two smaller
 * tables go straight to the rules: one asks OneDigitKindOf which block decided, the other covers
 * the separate V and W kinds of adult-education colleges. Rows share no state, since their objects
 * are built inside the loops.
 */
#include "imports/OneDigitPromotionCodes.h"
#include "imports/OriginRecords.h"

#include "FakeTallyLookups.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using imports::PupilRecord;

namespace {

// One pupil with one-digit codes, worked out as the origin rows work it out,
// with the recommendation "R/GY" given by the primary school ("1020" when it
// is recorded).
struct PromotionCase {
    // Decides which fields of the record are filled: true puts code, grade before and track before
    // into versetzung, voJahrgang and voGliederung, false into lsVersetz, lsJahrgang and
    // lsGliederung.
    bool own;
    const char* grade;        // G
    const char* gradeBefore;  // P
    const char* code;         // C
    const char* schoolForm;   // the school's form ...
    const char* schoolFormNumber;  // ... and its number in the directory
    const char* previousForm;      // LSSchulform of a previous-school pupil
    const char* trackBefore;
    // Tells two rows apart: at a special-needs school, 07 after 07 with code 4 gives 03 for the
    // focus GB and no kind for LE.
    const char* schoolFocus;
    const char* kind;
    // Expected as "1020" or empty. As the pupils all carry the same "R/GY", an empty value means
    // that the rules held it back, not that the input lacked it.
    const char* recommendation;
};

constexpr bool Own = true;
constexpr bool Prev = false;

TEST(OneDigitPromotionCodesTest, KindAndRecommendationOfAPupil)
{
    // The two paths can answer differently for the same grades and code. On the rise from 06 to
    // 08, code 5 gives 11 to an own pupil but 12 to a previous-school pupil, while code 0 gives 12
    // to both. A changed rule therefore needs rows for Own and for Prev.
    const PromotionCase cases[] = {
        // Block 2: a rise between ordinary grades.
        {Own, "07", "06", "0", "GE", "15", "", "", "", "11", ""},
        {Own, "07", "06", "5", "GE", "15", "", "", "", "11", ""},
        {Own, "07", "06", "1", "GE", "15", "", "", "", "", ""},
        {Prev, "07", "06", "0", "GE", "15", "H", "", "", "11", ""},
        {Prev, "07", "06", "1", "GE", "15", "H", "", "", "", ""},
        {Prev, "07", "06", "5", "H", "04", "GY", "", "", "13", ""},
        {Prev, "07", "06", "5", "GY", "20", "GY", "", "", "11", ""},
        {Prev, "07", "06", "5", "R", "10", "SG", "", "", "13", ""},
        {Prev, "07", "06", "5", "R", "10", "R", "", "", "11", ""},
        {Prev, "07", "06", "1", "H", "06", "R ", "", "", "13", ""},  // "R" compared trimmed
        {Own, "08", "06", "0", "GE", "15", "", "", "", "12", ""},
        {Prev, "08", "06", "0", "GE", "15", "H", "", "", "12", ""},
        {Own, "08", "06", "5", "GE", "15", "", "", "", "11", ""},
        {Prev, "08", "06", "5", "GE", "15", "H", "", "", "12", ""},
        {Prev, "08", "06", "1", "GE", "15", "H", "", "", "11", ""},
        {Prev, "7", "6", "0", "GE", "15", "H", "", "", "11", ""},  // grades of one character
        {Prev, "07", "06", "", "GE", "15", "H", "", "", "", ""},   // an empty code matches no row
        // The recommendation after block 2.
        {Own, "05", "04", "0", "PS", "12", "", "", "", "11", "1020"},
        {Own, "06", "05", "5", "PS", "12", "", "", "", "11", "1020"},
        {Own, "07", "06", "0", "PS", "12", "", "", "", "11", ""},
        {Own, "05", "04", "0", "GE", "15", "", "", "", "11", ""},  // own origin form GE
        {Prev, "05", "04", "0", "GE", "15", "G", "", "", "11", "1020"},
        {Prev, "05", "03", "0", "GE", "15", "PS", "", "", "12", "1020"},
        {Prev, "06", "05", "0", "GE", "15", "G", "", "", "11", ""},  // grade 06 needs kind 12
        {Prev, "06", "04", "5", "GE", "15", "G", "", "", "12", "1020"},
        {Prev, "05", "04", "1", "GE", "15", "G", "", "", "", ""},
        {Prev, "05", "04", "0", "GY", "20", "GE", "", "", "11", ""},
        {Prev, "05", "04", "0", "G ", "02", "PS", "", "", "11", ""},  // primary schools record none
        {Prev, "05", "04", "0", "S ", "08", "G", "", "", "11", ""},   // nor special-needs schools
        // Block 1: the same grade again.
        {Own, "07", "07", "1", "GE", "15", "", "", "", "00", ""},
        {Own, "07", "07", "2", "GE", "15", "", "", "", "03", ""},
        {Own, "07", "07", "4", "S ", "08", "", "", "GB", "03", ""},
        {Own, "07", "07", "4", "S ", "08", "", "", "LE", "", ""},
        {Own, "07", "07", "0", "GE", "15", "", "", "", "", ""},
        // Blocks 3 to 5: from and within the school-entry phase.
        {Own, "03", "E2", "5", "G ", "02", "", "", "", "11", ""},
        {Own, "03", "E1", "3", "G ", "02", "", "", "", "12", ""},
        {Own, "03", "E3", "1", "G ", "02", "", "", "", "11", ""},
        {Own, "04", "E2", "5", "G ", "02", "", "", "", "", ""},
        {Own, "04", "E3", "1", "G ", "02", "", "", "", "12", ""},
        {Own, "E2", "1E", "3", "G ", "02", "", "", "", "", ""},
        {Prev, "E2", "1E", "3", "G ", "02", "G", "", "", "04", ""},
        {Own, "E2", "E1", "5", "G ", "02", "", "", "", "04", ""},
        // Block 6: the special grades, the entry phase in the same grade.
        {Own, "E1", "90", "0", "G ", "02", "", "", "", "18", ""},
        {Own, "00", "00", "5", "G ", "02", "", "", "", "19", ""},
        {Own, "E1", "E1", "2", "G ", "02", "", "", "", "04", ""},
        {Own, "E1", "E1", "4", "G ", "02", "", "", "", "", ""},
        {Own, "85", "10", "0", "S ", "08", "", "", "", "11", ""},
        {Own, "86", "85", "3", "S ", "08", "", "", "", "03", ""},
        {Own, "05", "E1", "0", "GE", "15", "", "", "", "", ""},
        // Block 7: into the upper grades, and the two final rules.
        {Own, "Q1", "EF", "0", "GE", "15", "", "", "", "11", ""},
        {Own, "Q1", "EF", "0", "H", "04", "", "", "", "11", ""},
        {Own, "Q2", "Q1", "0", "GY", "20", "", "GY8", "", "11", ""},
        {Own, "Q1", "EF", "5", "GE", "15", "", "", "", "", ""},
        {Own, "EF", "09", "0", "GE", "15", "", "", "", "12", ""},
        {Own, "EF", "10", "5", "GE", "15", "", "", "", "11", ""},
        {Own, "Q1", "10", "0", "GE", "15", "", "", "", "12", ""},
        {Own, "EF", "10", "5", "H", "04", "", "", "", "", ""},
        {Own, "EF", "08", "0", "GY", "20", "", "GY8", "", "12", ""},
        {Own, "EF", "10", "5", "GY", "20", "", "GY8", "", "11", ""},
        {Own, "Q1", "09", "0", "GY", "20", "", "GY8", "", "12", ""},
        {Own, "EF", "08", "0", "GY", "20", "", "GY9", "", "", ""},
        {Own, "EF", "09", "0", "GY", "20", "", "G01", "", "12", ""},
        {Own, "EF", "09", "0", "GY", "20", "", "XYZ", "", "", ""},
        {Prev, "Q1", "10", "5", "GY", "20", "R", "", "", "11", ""},
        {Prev, "Q1", "10", "0", "GY", "20", "GE", "", "", "12", ""},
        {Prev, "Q1", "10", "5", "GY", "20", "GE", "", "", "", ""},
        {Prev, "Q1", "10", "0", "GY", "20", "H", "", "", "", ""},
        {Prev, "EF", "09", "0", "GY", "20", "H", "", "", "12", ""},
        {Prev, "EF", "10", "5", "GE", "15", "R", "", "", "11", ""},
        {Prev, "EF", "10", "5", "GE", "15", "BS", "", "", "", ""},
        {Prev, "EF", "09", "5", "GE", "15", "GY", "", "", "11", ""},
        {Prev, "EF", "09", "5", "GE", "15", "GY", "GY8", "", "11", ""},
        {Prev, "EF", "08", "0", "GE", "15", "GY", "", "", "12", ""},
        {Prev, "Q1", "09", "0", "GE", "15", "GY", "", "", "12", ""},
        {Prev, "EF", "09", "5", "GE", "15", "GY", "GY9", "", "", ""},
        {Prev, "EF", "09", "0", "GE", "15", "GY", "G01", "", "12", ""},
        {Prev, "Q1", "10", "0", "GE", "15", "GY", "GY9", "", "12", ""},
        {Prev, "EF", "09", "0", "GE", "15", "GY", "ABC", "", "", ""},
        {Prev, "Q2", "Q1", "0", "GE", "15", "GY", "ABC", "", "11", ""},
    };
    for (const PromotionCase& c : cases) {
        // Names the inputs of the row except the focus, so the two rows that differ only in GB and
        // LE print the same trace.
        SCOPED_TRACE(std::string(c.own ? "own " : "previous ") + c.grade + "/" + c.gradeBefore + " code " + c.code
                     + " at " + c.schoolForm + c.schoolFormNumber + " from " + c.previousForm + " track "
                     + c.trackBefore);
        imports::OriginSchool school;
        school.schoolNumber = u"100009"_s;
        school.schoolForm = QString::fromUtf8(c.schoolForm);
        school.schoolFormNumber = QString::fromUtf8(c.schoolFormNumber);
        // Derived from the first character of the form: "S " sets the flag, "PS" does not.
        school.specialNeedsSchool = school.schoolForm.startsWith(u'S');
        school.schoolFocusCode = QString::fromUtf8(c.schoolFocus);
        // Sends the pupil down the one-digit paths. Without it OriginPathOf answers OwnSchool or
        // PreviousSchool, and codes such as 0 or 5 would meet the rules for the current codes.
        school.promotionCodesNumeric = true;

        PupilRecord p;
        p.aktJahrgang = QString::fromUtf8(c.grade);
        p.grundschulempfehlung = u"R/GY"_s;
        // A previous-school row must leave versetzung unset, because a pupil with a versetzung
        // takes the own-school path.
        if (c.own) {
            p.versetzung = QString::fromUtf8(c.code);
            p.voJahrgang = QString::fromUtf8(c.gradeBefore);
            p.voGliederung = QString::fromUtf8(c.trackBefore);
        } else {
            p.lsVersetz = QString::fromUtf8(c.code);
            p.lsJahrgang = QString::fromUtf8(c.gradeBefore);
            p.lsGliederung = QString::fromUtf8(c.trackBefore);
            p.lsSchulform = QString::fromUtf8(c.previousForm);
            // The number lies within 100001 to 199999, the range for which the directory is asked,
            // but no form number is entered for it here, so the origin form rests on lsSchulform.
            p.lsSchulnummer = u"123456"_s;
        }
        testing_support::FakeTallyLookups directory;
        const imports::PupilOrigin o = imports::WorkOutOrigin(p, u"000"_s, school, directory);
        EXPECT_EQ(o.kind, QString::fromUtf8(c.kind));
        EXPECT_EQ(o.recommendation, QString::fromUtf8(c.recommendation));
    }
}

// The block number shows which rule took the case, which the kind alone cannot: 07 after 07 with
// code 0 is settled by block 1 although it yields no kind. Q1 after Q1 also stops at block 1,
// before the upper grades of block 7. 00 after 00 and E1 after E1 repeat a grade too, but belong
// to block 6, so block 1 has to leave them out.
TEST(OneDigitPromotionCodesTest, TheFirstBlockWhoseConditionHoldsDecides)
{
    struct BlockCase {
        const char* grade;
        const char* gradeBefore;
        int block;
    };
    const BlockCase cases[] = {
        {"07", "07", 1}, {"07", "06", 2}, {"03", "E1", 3}, {"04", "1E", 4}, {"E3", "E2", 5},
        {"E1", "E1", 6}, {"00", "00", 6}, {"85", "10", 6}, {"05", "E1", 6}, {"Q1", "Q1", 1},
        {"EF", "10", 7}, {"Q2", "Q1", 7},
    };
    for (const BlockCase& c : cases) {
        // The code stays at 0 and the remaining fields keep their defaults, so the block found
        // here follows from the two grades alone.
        imports::PromotionCodeCase pupil;
        pupil.code = u"0"_s;
        pupil.grade = QString::fromUtf8(c.grade);
        pupil.gradeBefore = QString::fromUtf8(c.gradeBefore);
        EXPECT_EQ(imports::OneDigitKindOf(pupil).block, c.block) << c.grade << "/" << c.gradeBefore;
    }
}

// V needs a rise with code 0, even over two grades as from 01 to 03. W needs code 1 or 2 with the
// same grade again or a lower one, as from 03 to 02. What fits neither stays without a kind, for
// example code 1 on a rise or code 0 in the same grade.
TEST(OneDigitPromotionCodesTest, OwnSchoolPupilsAtAdultEducationColleges)
{
    struct AdultCase {
        const char* grade;
        const char* gradeBefore;
        const char* code;
        const char* kind;
    };
    const AdultCase cases[] = {
        {"03", "02", "0", "V"}, {"03", "01", "0", "V"}, {"03", "03", "1", "W"}, {"03", "03", "2", "W"},
        {"03", "03", "0", ""},  {"02", "03", "1", "W"}, {"02", "03", "2", "W"}, {"02", "03", "0", ""},
        {"03", "02", "1", ""},  {"03", "02", "", ""},   {"04", "03", "3", ""},
    };
    for (const AdultCase& c : cases)
        EXPECT_EQ(imports::AdultEducationOneDigitKind(QString::fromUtf8(c.code), QString::fromUtf8(c.grade),
                                                      QString::fromUtf8(c.gradeBefore)),
                  QString::fromUtf8(c.kind))
            << c.grade << "/" << c.gradeBefore << " code " << c.code;
}

}  // namespace

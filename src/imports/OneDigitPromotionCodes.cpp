#include "imports/OneDigitPromotionCodes.h"

#include "imports/CodeLists.h"

#include "platform/db/JetFunctions.h"

#include <span>

namespace imports {

namespace {

// The grades of the school-entry phase, the upper grades and the special
// grades (school kindergarten, pre-school and the like).
constexpr const char16_t* kEntryPhase = u"E1|E2|E3|1E|2E";
constexpr const char16_t* kUpperGrades = u"EF|Q1|Q2";
constexpr const char16_t* kSpecialGrades = u"85|86|00|90";
constexpr const char16_t* kCodes0To5 = u"0|1|2|3|4|5";

// Grades compared as numbers, as the engine reads a number at the start of
// a text.
double gradeNumber(const QString& grade)
{
    return platform::db::vbaVal(grade);
}

enum class Pupils { Both, Own, Previous };

// A row: the pupils it is for, the codes C, the grades G and the grades
// before P it takes ("" takes any), a further condition, and the kind it
// gives. P is either a list of grades or a step from G: "G-1" (the grade
// just below), "<G-1" (further below), ">G" (a higher grade).
struct KindRow {
    Pupils who;
    const char16_t* codes;
    const char16_t* grades;
    const char16_t* before;
    bool (*when)(const PromotionCodeCase&);
    const char16_t* kind;
};

bool beforeMatches(const PromotionCodeCase& c, QStringView before)
{
    if (before.isEmpty())
        return true;
    const double g = gradeNumber(c.grade);
    const double p = gradeNumber(c.gradeBefore);
    if (before == u"G-1")
        return p == g - 1;
    if (before == u"<G-1")
        return p < g - 1;
    if (before == u">G")
        return p > g;
    return IsOneOfCodes(c.gradeBefore, before);
}

bool rowMatches(const PromotionCodeCase& c, const KindRow& row)
{
    if ((row.who == Pupils::Own && !c.ownSchool) || (row.who == Pupils::Previous && c.ownSchool))
        return false;
    // An empty code matches no row.
    if (c.code.isEmpty() || !IsOneOfCodes(c.code, row.codes))
        return false;
    if (*row.grades != 0 && !IsOneOfCodes(c.grade, row.grades))
        return false;
    if (!beforeMatches(c, row.before))
        return false;
    return !row.when || row.when(c);
}

// The kind of the first matching row; nullptr when none matches.
const KindRow* firstMatch(const PromotionCodeCase& c, std::span<const KindRow> rows)
{
    for (const KindRow& row : rows)
        if (rowMatches(c, row))
            return &row;
    return nullptr;
}

// Conditions of single rows.

bool schoolFocusGB(const PromotionCodeCase& c)
{
    return c.schoolFocus.trimmed().toUpper() == u"GB";
}

// The previous school's form as block 2 reads it: "R" compared trimmed.
bool previousFormIn(const PromotionCodeCase& c, QStringView list)
{
    return IsOneOfCodes(c.previousForm, list) || (c.previousForm.trimmed() == u"R" && IsOneOfCodes(QStringLiteral("R"), list));
}

// A change from a grammar school to a school of the forms 10 or 85, or from
// a grammar, secondary or special-needs school to a school of the forms 04
// or 06: a rise by one grade with code "5" or "1" is a change of form.
bool changeToAnotherForm(const PromotionCodeCase& c)
{
    return (IsOneOfCodes(c.schoolFormNumber, u"10|85") && previousFormIn(c, u"GY|SG"))
           || (IsOneOfCodes(c.schoolFormNumber, u"04|06") && previousFormIn(c, u"GY|R|SR|SG"));
}

bool notChangeToAnotherForm(const PromotionCodeCase& c)
{
    return !changeToAnotherForm(c);
}

bool formsTenOr85FromGrammar(const PromotionCodeCase& c)
{
    return IsOneOfCodes(c.schoolFormNumber, u"10|85") && previousFormIn(c, u"GY|SG");
}

bool formsFourOrSixFromSecondary(const PromotionCodeCase& c)
{
    return IsOneOfCodes(c.schoolFormNumber, u"04|06") && previousFormIn(c, u"GY|R|SR|SG");
}

// Block 7, own-school pupils, by the school's form number and the track
// before.
bool schoolWithUpperGrades(const PromotionCodeCase& c)
{
    return IsOneOfCodes(c.schoolFormNumber, u"13|15|16|87");
}

bool grammarSchoolEightYears(const PromotionCodeCase& c)
{
    return c.schoolFormNumber == u"20" && c.trackBefore == u"GY8";
}

bool grammarSchoolNineYears(const PromotionCodeCase& c)
{
    return c.schoolFormNumber == u"20" && IsOneOfCodes(c.trackBefore, u"GY9|G01");
}

// Block 7, previous-school pupils, by the origin form F and the previous
// school's directory form D.
bool fromRealOrSecondaryEntry(const PromotionCodeCase& c)
{
    return c.originForm != u"GY" && IsOneOfCodes(c.originForm, u"R|SE");
}

bool fromOtherFormIntoQ1(const PromotionCodeCase& c)
{
    return c.originForm != u"GY" && !IsOneOfCodes(c.originForm, u"R|SE")
           && (c.directoryForm == u"87" || IsOneOfCodes(c.originForm, u"PS|GE|GM|FW"));
}

bool fromOtherFormIntoEF(const PromotionCodeCase& c)
{
    return c.originForm != u"GY"
           && (IsOneOfCodes(c.directoryForm, u"87|85") || IsOneOfCodes(c.originForm, u"SE|H|S|R|PS|GE|GM|FW"));
}

bool fromGrammarNineYears(const PromotionCodeCase& c)
{
    return c.originForm == u"GY" && IsOneOfCodes(c.trackBefore, u"GY9|G01");
}

bool fromGrammarEightYears(const PromotionCodeCase& c)
{
    return c.originForm == u"GY" && (c.trackBefore.isEmpty() || c.trackBefore == u"GY8");
}

// Block 1: the same grade again.
const KindRow kBlock1[] = {
    {Pupils::Both, u"1", u"", u"", nullptr, u"00"},
    {Pupils::Both, u"2", u"", u"", nullptr, u"03"},
    {Pupils::Both, u"4", u"", u"", schoolFocusGB, u"03"},
};

// Block 2: a rise between ordinary grades.
const KindRow kBlock2[] = {
    {Pupils::Own, u"5|0", u"", u"G-1", nullptr, u"11"},
    {Pupils::Own, u"0", u"", u"<G-1", nullptr, u"12"},
    {Pupils::Own, u"1|5", u"", u"<G-1", nullptr, u"11"},
    {Pupils::Previous, u"0", u"", u"G-1", nullptr, u"11"},
    {Pupils::Previous, u"5|0", u"", u"<G-1", nullptr, u"12"},
    {Pupils::Previous, u"1", u"", u"<G-1", nullptr, u"11"},
    {Pupils::Previous, u"5", u"", u"G-1", notChangeToAnotherForm, u"11"},
    {Pupils::Previous, u"5|1", u"", u"G-1", formsTenOr85FromGrammar, u"13"},
    {Pupils::Previous, u"5|1", u"", u"G-1", formsFourOrSixFromSecondary, u"13"},
};

// Block 3: from the school-entry phase into grade 3.
const KindRow kBlock3[] = {
    {Pupils::Both, u"0|3", u"", u"E1|1E", nullptr, u"12"},
    {Pupils::Both, u"0|3|5", u"", u"E2|2E", nullptr, u"11"},
    {Pupils::Both, u"0|3|1|5", u"", u"E3", nullptr, u"11"},
};

// Block 4: from the school-entry phase into grade 4.
const KindRow kBlock4[] = {
    {Pupils::Both, u"0|3", u"", u"E1|1E", nullptr, u"12"},
    {Pupils::Both, u"0|3", u"", u"E2|2E", nullptr, u"12"},
    {Pupils::Both, u"0|3|1", u"", u"E3", nullptr, u"12"},
};

// Block 5: within the school-entry phase.
const KindRow kBlock5[] = {
    {Pupils::Own, u"0|3|5", u"", u"E1", nullptr, u"04"},
    {Pupils::Previous, u"0|3|5", u"", u"E1|1E", nullptr, u"04"},
    {Pupils::Own, u"0|3|5", u"", u"E2", nullptr, u"04"},
    {Pupils::Previous, u"0|3|5", u"", u"E2|2E", nullptr, u"04"},
};

// Block 6: the special grades and the rest.
const KindRow kBlock6[] = {
    {Pupils::Both, kCodes0To5, u"90|00|E1", u"90", nullptr, u"18"},
    {Pupils::Both, kCodes0To5, u"00|E1", u"00", nullptr, u"19"},
    {Pupils::Both, u"0|1|2|3", u"E1", u"E1", nullptr, u"04"},
    {Pupils::Both, u"0", u"85|86", u"10", nullptr, u"11"},
    {Pupils::Both, kCodes0To5, u"85|86", u"85|86", nullptr, u"03"},
};

// Block 7: into the upper grades.
const KindRow kBlock7[] = {
    {Pupils::Own, u"0", u"EF", u"09", schoolWithUpperGrades, u"12"},
    {Pupils::Own, u"0|5", u"EF", u"10", schoolWithUpperGrades, u"11"},
    {Pupils::Own, u"0", u"Q1", u"10", schoolWithUpperGrades, u"12"},

    {Pupils::Own, u"0", u"EF", u"08", grammarSchoolEightYears, u"12"},
    {Pupils::Own, u"0|5", u"EF", u"09|10", grammarSchoolEightYears, u"11"},
    {Pupils::Own, u"0", u"Q1", u"09", grammarSchoolEightYears, u"12"},

    {Pupils::Own, u"0", u"EF", u"09", grammarSchoolNineYears, u"12"},
    {Pupils::Own, u"0|5", u"EF", u"10", grammarSchoolNineYears, u"11"},
    {Pupils::Own, u"0", u"Q1", u"10", grammarSchoolNineYears, u"12"},

    {Pupils::Previous, u"0|5", u"Q1", u"10", fromRealOrSecondaryEntry, u"11"},
    {Pupils::Previous, u"0", u"Q1", u"10", fromOtherFormIntoQ1, u"12"},

    {Pupils::Previous, u"0", u"EF", u"09", fromOtherFormIntoEF, u"12"},
    {Pupils::Previous, u"0|5", u"EF", u"10", fromOtherFormIntoEF, u"11"},

    {Pupils::Previous, u"0", u"EF", u"09", fromGrammarNineYears, u"12"},
    {Pupils::Previous, u"0|5", u"EF", u"10", fromGrammarNineYears, u"11"},
    {Pupils::Previous, u"0", u"Q1", u"10", fromGrammarNineYears, u"12"},

    {Pupils::Previous, u"0", u"EF", u"08", fromGrammarEightYears, u"12"},
    {Pupils::Previous, u"0|5", u"EF", u"09", fromGrammarEightYears, u"11"},
    {Pupils::Previous, u"0|5", u"EF", u"10", fromGrammarEightYears, u"11"},
    {Pupils::Previous, u"0", u"Q1", u"09", fromGrammarEightYears, u"12"},
};

// After block 7's rows, whatever they gave: a rise within the upper grades
// with code "0".
const KindRow kUpperGradeOverrides[] = {
    {Pupils::Both, u"0", u"Q1", u"EF", nullptr, u"11"},
    {Pupils::Both, u"0", u"Q2", u"Q1", nullptr, u"11"},
};

// The conditions of the blocks.

bool sameGradeOutsideEntryAndSpecial(const PromotionCodeCase& c)
{
    return c.grade == c.gradeBefore && !IsOneOfCodes(c.gradeBefore, kEntryPhase) && !IsOneOfCodes(c.gradeBefore, kSpecialGrades);
}

bool ordinaryRise(const PromotionCodeCase& c)
{
    const auto ordinary = [](const QString& grade) {
        return !IsOneOfCodes(grade, kEntryPhase) && !IsOneOfCodes(grade, kUpperGrades) && !IsOneOfCodes(grade, kSpecialGrades);
    };
    return c.grade != c.gradeBefore && ordinary(c.grade) && ordinary(c.gradeBefore);
}

bool fromEntryPhaseInto03(const PromotionCodeCase& c)
{
    return c.grade != c.gradeBefore && IsOneOfCodes(c.gradeBefore, kEntryPhase) && c.grade == u"03";
}

bool fromEntryPhaseInto04(const PromotionCodeCase& c)
{
    return c.grade != c.gradeBefore && IsOneOfCodes(c.gradeBefore, kEntryPhase) && c.grade == u"04";
}

bool withinEntryPhase(const PromotionCodeCase& c)
{
    return c.grade != c.gradeBefore && IsOneOfCodes(c.gradeBefore, u"E1|E2|1E|2E") && IsOneOfCodes(c.grade, u"E2|E3|2E");
}

bool sameGradeOrBelowUpperGrades(const PromotionCodeCase& c)
{
    return c.grade == c.gradeBefore || !IsOneOfCodes(c.grade, kUpperGrades);
}

bool intoUpperGrades(const PromotionCodeCase& c)
{
    return IsOneOfCodes(c.grade, kUpperGrades) && c.grade != c.gradeBefore;
}

struct Block {
    int number;
    bool (*holds)(const PromotionCodeCase&);
    std::span<const KindRow> rows;
};

const Block kBlocks[] = {
    {1, sameGradeOutsideEntryAndSpecial, kBlock1},
    {2, ordinaryRise, kBlock2},
    {3, fromEntryPhaseInto03, kBlock3},
    {4, fromEntryPhaseInto04, kBlock4},
    {5, withinEntryPhase, kBlock5},
    {6, sameGradeOrBelowUpperGrades, kBlock6},
    {7, intoUpperGrades, kBlock7},
};

// Own-school pupils at adult-education colleges.
const KindRow kAdultEducation[] = {
    {Pupils::Both, u"1|2", u"", u"", [](const PromotionCodeCase& c) { return c.grade == c.gradeBefore; }, u"W"},
    {Pupils::Both, u"0", u"", u"G-1", [](const PromotionCodeCase& c) { return c.grade != c.gradeBefore; }, u"V"},
    {Pupils::Both, u"0", u"", u"<G-1", [](const PromotionCodeCase& c) { return c.grade != c.gradeBefore; }, u"V"},
    {Pupils::Both, u"1", u"", u">G", [](const PromotionCodeCase& c) { return c.grade != c.gradeBefore; }, u"W"},
    {Pupils::Both, u"2", u"", u">G", [](const PromotionCodeCase& c) { return c.grade != c.gradeBefore; }, u"W"},
};

}  // namespace

OneDigitKind OneDigitKindOf(const PromotionCodeCase& pupil)
{
    for (const Block& block : kBlocks) {
        if (!block.holds(pupil))
            continue;
        OneDigitKind decided{block.number, {}};
        if (const KindRow* row = firstMatch(pupil, block.rows))
            decided.kind = QString::fromUtf16(row->kind);
        if (block.number == 7)
            if (const KindRow* row = firstMatch(pupil, kUpperGradeOverrides))
                decided.kind = QString::fromUtf16(row->kind);
        return decided;
    }
    return {};
}

bool OneDigitRecommendationDue(const PromotionCodeCase& pupil, const OneDigitKind& decided, const QString& originForm)
{
    if (decided.block != 2 || !IsOneOfCodes(originForm, u"G|PS"))
        return false;
    if (pupil.ownSchool)
        return IsOneOfCodes(pupil.grade, u"05|06");
    return (pupil.grade == u"05" && IsOneOfCodes(decided.kind, u"11|12")) || (pupil.grade == u"06" && decided.kind == u"12");
}

QString AdultEducationOneDigitKind(const QString& code, const QString& grade, const QString& gradeBefore)
{
    PromotionCodeCase c;
    c.code = code;
    c.grade = grade;
    c.gradeBefore = gradeBefore;
    const KindRow* row = firstMatch(c, kAdultEducation);
    return row ? QString::fromUtf16(row->kind) : QString();
}

}  // namespace imports

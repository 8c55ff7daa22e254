/*
 * Works out a pupil's origin (school number, origin form, kind and primary-school recommendation)
 * and tallies pupils by it. WorkOutOrigin picks one of six paths from the format of the promotion
 * codes, from whether the pupil has a Versetzung, and from whether the school is an
 * adult-education college; four functions serve these paths and fill the same PupilOrigin. The
 * one-digit paths hand the kind to the rule tables, the others take it mostly from the pupil's
 * record. CountOrigin then adds the result to a list whose grouping depends on the type of school.
 * The rules read the school from an OriginSchool, which has to be filled first.
 */
#include "imports/OriginRecords.h"

#include "imports/CodeLists.h"
#include "imports/ClassImportLookups.h"
#include "imports/OneDigitPromotionCodes.h"
#include "imports/PupilTallyLookups.h"
#include "imports/PupilValueRules.h"

#include "core/App.h"

#include <algorithm>

namespace imports {

namespace {

bool blank(const QString& value)
{
    return value.trimmed().isEmpty();
}

// The grades at which a pupil without previous school enters school.
constexpr const char16_t* kEntrantGrades = u"01|E1|1E|00|90";

// Which way a pupil's origin is worked out.
struct PathRow {
    int promotionCodesNumeric;  // 0 no, 1 yes, -1 either
    bool versetzungGiven;
    bool adultEducationCollege;
    OriginPath path;
};
// The two rows with -1 stand for both code formats, so the six rows cover all eight combinations
// without overlap and their order does not matter. A new condition has to keep that complete, or
// OriginPathOf falls through to its last line.
const PathRow kPaths[] = {
    {0, true, false, OriginPath::OwnSchool},
    {1, true, false, OriginPath::OwnSchoolOneDigit},
    {-1, true, true, OriginPath::OwnSchoolAdultEducation},
    {0, false, false, OriginPath::PreviousSchool},
    {1, false, false, OriginPath::PreviousSchoolOneDigit},
    {-1, false, true, OriginPath::PreviousSchoolAdultEducation},
};

// The origin form of the previous school by its directory form number,
// first matching row.
struct FormMappingRow {
    const char16_t* directoryForms;
    const char16_t* forms;  // "" any form
    bool oneDigitCodesOnly;
    const char16_t* originForm;
};
// A pair without a row keeps its form. With directory form "18", "GB" becomes "FW" under one-digit
// codes but stays "GB" otherwise; with "85" or "87" the form given plays no part.
const FormMappingRow kFormMappings[] = {
    {u"08", u"SO|LB|GB", false, u"S"},
    {u"17|19", u"SO|LB|GB", false, u"FW"},
    {u"18", u"SO|LB|GB", true, u"FW"},
    {u"14", u"SK", false, u"SE"},
    {u"85|87", u"", false, u"S"},
};

// The recommendation of the primary school.
struct RecommendationRow {
    const char16_t* given;
    const char16_t* recorded;
};
// "OHNE" has a row of its own so that it is recorded as empty; without it the word itself would be
// passed on, as unlisted values are.
const RecommendationRow kRecommendations[] = {
    {u"H", u"04XX"}, {u"R", u"10XX"}, {u"GY", u"20XX"}, {u"OHNE", u""}, {u"H/R", u"0410"}, {u"R/GY", u"1020"},
};

// The origin form of a track of an adult-education college, when the
// subject class is empty.
QString adultEducationFormOfTrack(const QString& track, const QString& subjectClass)
{
    // A subject class rules the track out. It is not trimmed, so even one made of spaces counts as
    // given.
    if (!subjectClass.isEmpty())
        return {};
    const QString t = track.trimmed().toUpper();
    if (t == u"R02")
        return QStringLiteral("AR");
    if (t == u"G02")
        return QStringLiteral("AG");
    if (t == u"K02")
        return QStringLiteral("KL");
    return {};
}

QString recommendationIf(bool due, const PupilRecord& p, const OriginSchool& school)
{
    return due && SchoolRecordsRecommendation(school) ? RecommendationOf(p.grundschulempfehlung) : QString();
}

// The one-digit rules' view of a pupil.
PromotionCodeCase oneDigitCase(const PupilRecord& p, bool ownSchool, const OriginSchool& school)
{
    // The origin form and directory form stay empty here because they are not known yet.
    // previousSchool adds them before it asks for the kind; the rows for own-school pupils do not
    // read them.
    PromotionCodeCase c;
    c.ownSchool = ownSchool;
    c.grade = NormalisedGrade(p.aktJahrgang);
    if (ownSchool) {
        c.code = p.versetzung;
        c.gradeBefore = NormalisedGrade(p.voJahrgang);
        c.trackBefore = p.voGliederung.trimmed().toUpper();
    } else {
        c.code = p.lsVersetz;
        c.gradeBefore = NormalisedGrade(p.lsJahrgang);
        c.trackBefore = p.lsGliederung.trimmed().toUpper();
        c.previousForm = p.lsSchulform.toUpper();
    }
    c.schoolFormNumber = school.schoolFormNumber;
    c.schoolFocus = school.schoolFocusCode;
    return c;
}

// The origin is the school itself, so the form follows from the kind of school and the kind from
// the grades or the Versetzung. The form has to be settled first, because both ways of deciding
// the recommendation read it.
void ownSchool(PupilOrigin& o, const PupilRecord& p, const OriginSchool& school, bool oneDigit)
{
    const QString grade = NormalisedGrade(p.aktJahrgang);
    const QString gradeBefore = NormalisedGrade(p.voJahrgang);
    o.schoolNumber = school.schoolNumber.trimmed();
    // This test comes before the Waldorf one, so a school with both flags gets "S". Only under
    // form number "08" does the grade before refine it: "90" gives "FE" and "00" gives "SK". That
    // "SK" stays, since the change to "SE" further down applies to the school's own form only.
    if (school.specialNeedsSchool) {
        o.originForm = QStringLiteral("S");
        if (school.schoolFormNumber == u"08") {
            if (gradeBefore == u"90")
                o.originForm = QStringLiteral("FE");
            else if (gradeBefore == u"00")
                o.originForm = QStringLiteral("SK");
        }
    } else if (school.waldorfSchool) {
        o.originForm = QStringLiteral("FW");
    } else {
        o.originForm = school.schoolForm.trimmed();
        if (o.originForm == u"SK")
            o.originForm = QStringLiteral("SE");
    }

    if (oneDigit) {
        const PromotionCodeCase c = oneDigitCase(p, true, school);
        const OneDigitKind decided = OneDigitKindOf(c);
        o.kind = decided.kind;
        o.recommendation = recommendationIf(OneDigitRecommendationDue(c, decided, o.originForm), p, school);
        return;
    }
    // For these grades the grade decides and the Versetzung is ignored: "00" after "90" gives
    // "18", after "00" gives "19", and after a grade not named here it gives an empty kind.
    if (IsOneOfCodes(grade, u"E2|E3"))
        o.kind = QStringLiteral("04");
    else if (grade == u"00")
        o.kind = gradeBefore == u"90"   ? QStringLiteral("18")
                 : gradeBefore == u"00" ? QStringLiteral("19")
                 : gradeBefore == u"E1" ? QStringLiteral("04")
                                        : QString();
    else if (grade == u"90")
        o.kind = gradeBefore == u"90" ? QStringLiteral("18") : QString();
    else
        o.kind = p.versetzung;
    // This reads the kind set just above, so it must stay behind it. A pupil now in "05" with
    // Versetzung "11" at a school of form "PS" qualifies; with "00" the recommendation stays
    // empty.
    o.recommendation = recommendationIf(
        IsOneOfCodes(grade, u"05|06") && IsOneOfCodes(o.kind, u"11|12") && IsOneOfCodes(o.originForm, u"G|FW|PS"), p, school);
}

// Three cases are tried in order: schools numbered "99...", pupils entering school, and then the
// rest. The first two return early and leave the recommendation empty.
void previousSchool(PupilOrigin& o, const PupilRecord& p, const QString& nationalityCode, const OriginSchool& school,
                    PupilTallyLookups& lookups, bool oneDigit)
{
    const QString grade = NormalisedGrade(p.aktJahrgang);
    o.schoolNumber = p.lsSchulnummer.trimmed();
    // Only numbers of the directory's range are asked of it.
    const QString directoryForm = o.schoolNumber > u"100000" && o.schoolNumber < u"200000"
                                      ? lookups.directoryFormNumber(o.schoolNumber)
                                      : QString();

    // The schools "99...": abroad or not otherwise known.
    if (o.schoolNumber.startsWith(u"99")) {
        // The form given counts only together with an LSVersetz. If either is blank, the
        // nationality chooses between "AS" and "XS".
        if (!blank(p.lsSchulform) && !blank(p.lsVersetz))
            o.originForm = p.lsSchulform.toUpper();
        else
            o.originForm = IsForeignNationality(nationalityCode) ? QStringLiteral("AS") : QStringLiteral("XS");
        // A blank LSVersetz gives "99" under both code formats. A one-digit code is not copied, as
        // it is not a kind of origin; the kind then stays empty.
        if (blank(p.lsVersetz))
            o.kind = QStringLiteral("99");
        else if (!oneDigit)
            o.kind = p.lsVersetz;
        return;
    }

    // With one-digit codes, a pupil in an entrant grade who has an LSVersetz is no entrant: the
    // code goes through the rule tables below. Without one there is nothing for the tables to
    // match, so the kind is derived here.
    const bool entrant = IsOneOfCodes(grade, kEntrantGrades) && (!oneDigit || blank(p.lsVersetz));
    if (entrant) {
        // Without a previous school, or with "ES", the pupil is recorded under this school's own
        // number, which replaces the LSSchulnummer taken above.
        if (blank(p.lsSchulform) || p.lsSchulform.toUpper() == u"ES") {
            o.schoolNumber = school.schoolNumber.trimmed();
            o.originForm = QStringLiteral("ES");
        } else {
            o.originForm = MappedOriginForm(p.lsSchulform.toUpper(), directoryForm, oneDigit);
        }
        // The tests read the mapped form. "SK" from a school of directory form "14" has already
        // become "SE", so it misses the "19" and gets its kind from the grade or the birth date.
        // The grade is tested before the birth date, so "00" and "90" give "54" whatever the age;
        // with no birth date the kind stays empty.
        if (!oneDigit)
            o.kind = o.originForm == u"ES" ? p.einschulungsart : p.lsVersetz;
        else if (o.originForm == u"SK")
            o.kind = QStringLiteral("19");
        else if (o.originForm == u"FE")
            o.kind = QStringLiteral("18");
        else if (IsOneOfCodes(grade, u"00|90"))
            o.kind = QStringLiteral("54");
        else if (!p.gebDat.isEmpty())
            o.kind = SchoolEntryKindForBirthDate(school.schoolYearText, p.gebDat);
        return;
    }

    o.originForm = MappedOriginForm(p.lsSchulform.toUpper(), directoryForm, oneDigit);
    if (oneDigit) {
        // Both forms must be set before OneDigitKindOf runs, because the rows for entering the
        // upper grades read them. Origin form "R", grade "Q1" after "10" and code "0" give kind
        // "11"; with an empty origin form that row would not match.
        PromotionCodeCase c = oneDigitCase(p, false, school);
        c.originForm = o.originForm;
        c.directoryForm = directoryForm;
        const OneDigitKind decided = OneDigitKindOf(c);
        o.kind = decided.kind;
        o.recommendation = recommendationIf(OneDigitRecommendationDue(c, decided, o.originForm), p, school);
        return;
    }
    o.kind = p.lsVersetz;
    // Narrower than for own-school pupils: grade "06" needs kind "12", so "11" is not enough, and
    // origin form "FW" does not qualify.
    const bool due = ((grade == u"05" && IsOneOfCodes(o.kind, u"11|12")) || (grade == u"06" && o.kind == u"12"))
                     && IsOneOfCodes(o.originForm, u"G|PS");
    o.recommendation = recommendationIf(due, p, school);
}

// School number and recommendation stay empty on this path. A track other than the three known
// ones, or a given subject class, leaves the form empty too, and CountOrigin then skips the pupil.
void ownSchoolAdultEducation(PupilOrigin& o, const PupilRecord& p, bool oneDigit)
{
    o.originForm = adultEducationFormOfTrack(p.voGliederung, p.voFachklasse);
    o.kind = oneDigit ? AdultEducationOneDigitKind(p.versetzung, NormalisedGrade(p.aktJahrgang),
                                                   NormalisedGrade(p.voJahrgang))
                      : p.versetzung;
}

void previousSchoolAdultEducation(PupilOrigin& o, const PupilRecord& p, bool oneDigit)
{
    const QString form = p.lsSchulform.trimmed().toUpper();
    const QString qualification = p.lsQual.toUpper();
    o.originForm = form == u"WB" ? adultEducationFormOfTrack(p.lsGliederung, p.lsFachklasse) : form;
    if (IsOneOfCodes(form, u"BA|BF|BG|BS|BV|FO|FS|KO")) {
        // The second character of the qualification is the kind, so "AB" gives "B"; a shorter text
        // is taken whole because it has no second character.
        o.kind = qualification.size() >= 2 ? qualification.mid(1, 1) : qualification;
    } else if (form == u"WB") {
        // For "WB" the LSVersetz goes before the qualification, which is used only when no code is
        // given. Codes other than "0", "1" and "2" leave the kind empty.
        if (p.lsVersetz.isEmpty())
            o.kind = qualification;
        else if (p.lsVersetz == u"0")
            o.kind = QStringLiteral("V");
        else if (IsOneOfCodes(p.lsVersetz, u"1|2"))
            o.kind = QStringLiteral("W");
    } else {
        o.kind = oneDigit || qualification.size() < 2 ? qualification : qualification.mid(1, 1);
    }
    // Appended after the kind is settled, so "V" becomes "VY" and an empty kind becomes "Y".
    if (p.berufsabschluss.trimmed().toUpper() == u"Y")
        o.kind += u'Y';
}

}  // namespace

// Gathers the school's data and two settings of the run in one value, so the rules below need no
// App. Later changes to the App do not reach it.
OriginSchool OriginSchoolOf(const core::App& app, const GroupingSettings& run)
{
    OriginSchool s;
    s.schoolNumber = app.school.CurrentSchoolNumber;
    s.schoolForm = app.school.SchoolForm;
    s.schoolFormNumber = app.school.SchoolFormNumber;
    s.schoolKindCode = app.school.SchoolKindCode;
    s.schoolFocusCode = app.school.SchoolFocusCode;
    s.specialNeedsSchool = app.school.IsSpecialNeedsSchool;
    s.waldorfSchool = app.school.IsWaldorfSchool;
    s.adultEducationCollege = app.school.IsAdultEducationCollege;
    s.promotionCodesNumeric = run.promotionCodesNumeric;
    s.hospitalSchool = run.hospitalSchool;
    s.schoolYearText = app.SchoolYearText;
    return s;
}

OriginPath OriginPathOf(bool promotionCodesNumeric, bool versetzungGiven, bool adultEducationCollege)
{
    for (const PathRow& row : kPaths)
        if ((row.promotionCodesNumeric < 0 || (row.promotionCodesNumeric == 1) == promotionCodesNumeric)
            && row.versetzungGiven == versetzungGiven && row.adultEducationCollege == adultEducationCollege)
            return row.path;
    return OriginPath::PreviousSchool;  // every combination has its row
}

QString RecommendationOf(const QString& grundschulempfehlung)
{
    const QString given = grundschulempfehlung.toUpper().trimmed();
    for (const RecommendationRow& row : kRecommendations)
        if (given == row.given)
            return QString::fromUtf16(row.recorded);
    return grundschulempfehlung.toUpper();
}

// CountOrigin spells out the opposite of this condition when it decides whether recommendations
// separate entries. The two have to change together.
bool SchoolRecordsRecommendation(const OriginSchool& school)
{
    return school.schoolForm.trimmed() != u"G" && !school.specialNeedsSchool
           && !(school.waldorfSchool && school.schoolKindCode.trimmed() == u"S");
}

// Expects the form in upper case, as the callers pass it. The directory form is empty when the
// directory was not asked, and the form then comes back as given.
QString MappedOriginForm(const QString& form, const QString& directoryForm, bool oneDigitCodes)
{
    for (const FormMappingRow& row : kFormMappings) {
        if (row.oneDigitCodesOnly && !oneDigitCodes)
            continue;
        if (IsOneOfCodes(directoryForm, row.directoryForms) && (*row.forms == 0 || IsOneOfCodes(form, row.forms)))
            return QString::fromUtf16(row.originForm);
    }
    return form;
}

PupilOrigin WorkOutOrigin(const PupilRecord& pupil, const QString& nationalityCode, const OriginSchool& school,
                          PupilTallyLookups& lookups)
{
    PupilOrigin o;
    // A Versetzung of spaces counts as none, so such a pupil is treated as coming from a previous
    // school. For a college the code format does not choose the path; it is passed on as a flag.
    switch (OriginPathOf(school.promotionCodesNumeric, !blank(pupil.versetzung), school.adultEducationCollege)) {
    case OriginPath::OwnSchool:
        ownSchool(o, pupil, school, false);
        break;
    case OriginPath::OwnSchoolOneDigit:
        ownSchool(o, pupil, school, true);
        break;
    case OriginPath::OwnSchoolAdultEducation:
        ownSchoolAdultEducation(o, pupil, school.promotionCodesNumeric);
        break;
    case OriginPath::PreviousSchool:
        previousSchool(o, pupil, nationalityCode, school, lookups, false);
        break;
    case OriginPath::PreviousSchoolOneDigit:
        previousSchool(o, pupil, nationalityCode, school, lookups, true);
        break;
    case OriginPath::PreviousSchoolAdultEducation:
        previousSchoolAdultEducation(o, pupil, school.promotionCodesNumeric);
        break;
    }
    return o;
}

// Adds one pupil to the entry for this origin, or starts a new entry. An origin with neither
// number nor form is not counted.
void CountOrigin(QList<OriginEntry>& origins, const PupilOrigin& origin, bool foreign, bool female,
                 const OriginSchool& school)
{
    if (origin.schoolNumber.isEmpty() && origin.originForm.isEmpty())
        return;
    const QString number = origin.schoolNumber.toUpper();
    const QString form = origin.originForm.toUpper();
    const QString kind = origin.kind.toUpper();
    // For these schools pupils from different schools share an entry if form and kind agree. At a
    // hospital school that is no college, the entry keeps the number of the first pupil counted; a
    // college's entry has none.
    const bool byFormAndKind = school.adultEducationCollege || school.hospitalSchool;
    const bool withoutRecommendation = school.specialNeedsSchool || school.schoolForm.trimmed() == u"G"
                                       || (school.waldorfSchool && school.schoolKindCode.trimmed() == u"S");
    const auto matches = [&](const OriginEntry& e) {
        if (e.originForm != form || e.kind != kind)
            return false;
        if (byFormAndKind)
            return true;
        if (e.schoolNumber != number)
            return false;
        return withoutRecommendation || e.recommendation == origin.recommendation;
    };
    auto entry = std::find_if(origins.begin(), origins.end(), matches);
    if (entry == origins.end()) {
        OriginEntry added;
        added.schoolNumber = school.adultEducationCollege ? QString() : number;
        added.originForm = form;
        added.kind = kind;
        added.recommendation = origin.recommendation;
        origins.append(added);
        // Appending can move the list's elements, which makes the earlier iterator unusable, so
        // the new entry is fetched afresh.
        entry = origins.end() - 1;
    }
    // The counts overlap: a foreign girl raises all four, a foreign boy only the total and the
    // foreign count.
    ++entry->pupils;
    if (foreign)
        ++entry->foreignPupils;
    if (female) {
        ++entry->femalePupils;
        if (foreign)
            ++entry->foreignFemalePupils;
    }
}

}  // namespace imports

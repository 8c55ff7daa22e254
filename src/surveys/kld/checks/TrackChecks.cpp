// The track of a class against its grade and against the tracks the school
// directory grants the school: the grammar-school tracks, the "GGS" track
// of the upper school, the focus "KR" with its tracks, the tracks of "SK"
// and "R " schools, and the grades a track may stand in since the date the
// school's operation key took effect.
#include "surveys/kld/checks/ClassChecks.h"

#include "core/App.h"
#include "core/SpecialSchools.h"
#include "surveys/kld/checks/ClassCheckHelpers.h"

#include <array>

namespace surveys::kld::checks {

using namespace helpers;

namespace {

// The grades of each date in the columns BZGM8, BZGM9, BZSK3, BZSK4, BZSK8
// and BZSK9, blank-separated; an empty cell lets every class pass. Each
// pair of columns splits the grades from "06" on between the listed tracks
// and the school's other classes as the schools change over.
struct TrackDateRow {
    const char16_t* date;
    std::array<const char16_t*, 6> grades;
};

constexpr TrackDateRow kTrackDates[] = {
    {u"20150801", {u"06 07 08 09 10 EF Q1 Q2", u"", u"", u"", u"", u""}},
    {u"20160801", {u"06 07 08 09 10 EF Q1", u"Q2", u"", u"", u"", u""}},
    {u"20170801", {u"06 07 08 09 10 EF", u"Q1 Q2", u"", u"", u"", u""}},
    {u"20180801", {u"06 07 08 09 10", u"EF Q1 Q2", u"06 07 08 09 10", u"", u"06 07 08 09 10", u""}},
    {u"20190801", {u"06 07 08 09", u"10 EF Q1 Q2", u"06 07 08 09", u"10", u"06 07 08 09", u"10"}},
    {u"20200801", {u"06 07 08", u"09 10 EF Q1 Q2", u"06 07 08", u"09 10", u"06 07 08", u"09 10"}},
    {u"20210801", {u"06 07", u"08 09 10 EF Q1 Q2", u"06 07", u"08 09 10", u"06 07", u"08 09 10"}},
    {u"20220801", {u"06", u"07 08 09 10 EF Q1 Q2", u"06", u"07 08 09 10", u"06", u"07 08 09 10"}},
    {u"20230801", {u"", u"06 07 08 09 10 EF Q1 Q2", u"", u"06 07 08 09 10", u"", u"06 07 08 09 10"}},
};

// Whether an attached form has the track; trimmed compares both sides
// without their blanks.
bool Attached(const ClassRun& run, QStringView track, bool trimmed = false)
{
    const core::SchoolContext& s = run.app.school;
    for (int i = 0; i < s.AttachedSchoolFormCount && i < s.AttachedSchoolForms.size(); ++i) {
        const QString& sgl = s.AttachedSchoolForms.at(i).SGL;
        if (trimmed ? QStringView(sgl).trimmed() == track : QStringView(sgl) == track)
            return true;
    }
    return false;
}

bool GradeIs(const ClassCheckRow& c, std::initializer_list<const char16_t*> grades)
{
    return In(c.K81JG, grades) || In(c.K81JGT, grades);
}

// The grade the date checks judge: the part class's own grade.
const QString& DateGrade(const ClassCheckRow& c)
{
    return Blank(c.K81TK) ? c.K81JG : c.K81JGT;
}

// The date of the school's operation key, asked once per run.
const QString& OperationDate(ClassRun& run)
{
    ClassRunData& d = run.extra();
    if (!d.operationKeyDate) {
        core::App& app = run.app;
        d.operationKeyDate = d.domain.lookup(app, app.db.SchoolDirectoryDb.get(), QStringLiteral("SchBetrSchlDatum"),
                                             QStringLiteral("DBS"), QStringLiteral("Schulnr = ?"), {School(run)});
    }
    return *d.operationKeyDate;
}

bool FailsOnDate(ClassRun& run, const ClassCheckRow& c, TrackDateColumn column, const char* code)
{
    return TrackDateTableHolds(OperationDate(run), column, DateGrade(c)) ? Fail(run, code) : true;
}

// The class stands in one of the listed tracks that the school has as
// attached form.
bool InOwnListedTrack(const ClassRun& run, const ClassCheckRow& c, std::initializer_list<const char16_t*> tracks)
{
    return In(c.K81SGL, tracks) && Attached(run, c.K81SGL);
}

bool GrammarSchoolOfG8A(const ClassRun& run)
{
    return Attached(run, u"G8A") && !Attached(run, u"G01");
}

}  // namespace

bool TrackDateTableHolds(const QString& date, TrackDateColumn column, const QString& grade)
{
    if (grade.isEmpty())
        return false;
    for (const TrackDateRow& row : kTrackDates) {
        if (date != QStringView(row.date))
            continue;
        const QStringView cell(row.grades.at(static_cast<std::size_t>(column)));
        for (QStringView listed : cell.tokenize(u' ', Qt::SkipEmptyParts))
            if (listed == grade)
                return true;
        return false;
    }
    return false;  // a date the table does not list: every class passes
}

bool BZ65(ClassRun& run, const ClassCheckRow& c)
{
    if (run.app.school.SchoolForm != u"GY")
        return true;
    return GradeIs(c, {u"10"}) && !In(c.K81SGL, {u"G01", u"GY9"}) ? Fail(run, "BZ65") : true;
}

bool BZ726(ClassRun& run, const ClassCheckRow& c)
{
    if (run.app.school.SchoolForm != u"GY" || core::IsGrammarSchoolKeepingG8Classes(School(run))
        || Attached(run, u"GY8"))
        return true;
    return c.K81SGL == u"GY8" && GradeIs(c, {u"05", u"06", u"07", u"08", u"09", u"EF"}) ? Fail(run, "BZ726") : true;
}

bool BZBG2(ClassRun& run, const ClassCheckRow& c)
{
    if (run.app.school.SchoolForm != u"GY" || run.app.school.IsBuenGy
        || core::IsG8GrammarSchoolWithEntryPhase(School(run))
        || !GrammarSchoolOfG8A(run))
        return true;
    return c.K81JG == u"EF" ? Fail(run, "BZBG2") : true;
}

bool BZBG3(ClassRun& run, const ClassCheckRow& c)
{
    if (run.app.school.SchoolForm != u"GY" || core::IsGrammarSchoolKeepingG8Classes(School(run))
        || !GrammarSchoolOfG8A(run))
        return true;
    return c.K81JG == u"EF" && c.K81SGL != u"GY9" ? Fail(run, "BZBG3") : true;
}

bool BZBG4(ClassRun& run, const ClassCheckRow& c)
{
    if (run.app.school.SchoolForm != u"GY" || !run.app.school.IsBuenGy
        || core::IsG8GrammarSchoolWithEntryPhase(School(run))
        || !GrammarSchoolOfG8A(run) || c.K81JG != u"EF")
        return true;
    const QString key = c.K81JG + c.K81P + c.K81TK;
    for (const plausi::data::OriginCheckRow& o : run.extra().originRows)
        if (o.K82KLAKX == key && o.K82SF == u"GY" && o.K82KART == u"11")
            return Fail(run, "BZBG4");  // one finding however many such rows
    return true;
}

bool BZGM7(ClassRun& run, const ClassCheckRow& c)
{
    if (run.app.school.SchoolForm != u"GE" || Attached(run, u"OST"))
        return true;
    return UpperSchoolGrade(c.K81JG) && c.K81SGL == u"GGS" ? Fail(run, "BZGM7") : true;
}

bool BZGM8(ClassRun& run, const ClassCheckRow& c)
{
    if (!In(run.app.school.SchoolForm, {u"GE", u"SK"}) || !InOwnListedTrack(run, c, {u"GGY", u"GRH", u"GGS"}))
        return true;
    return FailsOnDate(run, c, TrackDateColumn::BZGM8, "BZGM8");
}

bool BZGM9(ClassRun& run, const ClassCheckRow& c)
{
    if (!In(run.app.school.SchoolForm, {u"GE", u"SK"})
        || !(Attached(run, u"GGS") || Attached(run, u"GRH") || Attached(run, u"GGY"))
        || InOwnListedTrack(run, c, {u"GGY", u"GRH", u"GGS"}))
        return true;
    return FailsOnDate(run, c, TrackDateColumn::BZGM9, "BZGM9");
}

bool BZKR1(ClassRun& run, const ClassCheckRow& c)
{
    if (!run.app.school.IsSpecialNeedsSchool && !run.app.school.IsWaldorfSchool)
        return true;
    return c.K81FSP == u"KR" && !In(c.K81SGL, {u"AB", u"BT", u"BV"}) ? Fail(run, "BZKR1") : true;
}

bool BZKR2(ClassRun& run, const ClassCheckRow& c)
{
    if (!run.app.school.IsSpecialNeedsSchool && !run.app.school.IsWaldorfSchool)
        return true;
    return In(c.K81SGL, {u"AB", u"BT", u"BV"}) && c.K81FSP != u"KR" ? Fail(run, "BZKR2") : true;
}

bool BZSK1(ClassRun& run, const ClassCheckRow& c)
{
    if (run.app.school.SchoolForm != u"SK" || Blank(c.K81SGL))
        return true;
    if (GradeIs(c, {u"05"}))
        return Fail(run, "BZSK1");
    if (!GradeIs(c, {u"06"}))
        return true;
    ClassRunData& d = run.extra();
    if (!d.upperTracksGranted) {
        core::App& app = run.app;
        d.upperTracksGranted = d.domain.count(
            app, app.db.SchoolDirectoryDb.get(), QStringLiteral("WeitereSF"),
            QStringLiteral("SNR = ? And (SGL = 'HA' Or SGL = 'RA' Or SGL = 'GGS' Or SGL = 'GRH' Or SGL = 'GGY')"),
            {School(run)});
    }
    // An unanswered question (-1) counts as the tracks being granted.
    return *d.upperTracksGranted == 0 ? Fail(run, "BZSK1") : true;
}

bool BZSK3(ClassRun& run, const ClassCheckRow& c)
{
    if (run.app.school.SchoolForm != u"SK")
        return true;
    const QString track = c.K81SGL.trimmed();
    const bool listed =
        (track == u"H" && Attached(run, u"HA", true) && !Attached(run, u"SKH", true) && !Attached(run, u"SKR", true))
        || (track == u"R" && Attached(run, u"RA", true));
    return listed ? FailsOnDate(run, c, TrackDateColumn::BZSK3, "BZSK3") : true;
}

bool BZSK4(ClassRun& run, const ClassCheckRow& c)
{
    if (run.app.school.SchoolForm != u"SK" || !Attached(run, u"HA", true) || !Attached(run, u"RA", true))
        return true;
    const QString track = c.K81SGL.trimmed();
    return track != u"H" && track != u"R" ? FailsOnDate(run, c, TrackDateColumn::BZSK4, "BZSK4") : true;
}

bool BZSK8(ClassRun& run, const ClassCheckRow& c)
{
    if (run.app.school.SchoolForm != u"GE" || !InOwnListedTrack(run, c, {u"SRH", u"SSI"}))
        return true;
    return FailsOnDate(run, c, TrackDateColumn::BZSK8, "BZSK8");
}

bool BZSK9(ClassRun& run, const ClassCheckRow& c)
{
    if (run.app.school.SchoolForm != u"GE" || !(Attached(run, u"SSI") || Attached(run, u"SRH"))
        || InOwnListedTrack(run, c, {u"SRH", u"SSI"}))
        return true;
    return FailsOnDate(run, c, TrackDateColumn::BZSK9, "BZSK9");
}

bool BZR1(ClassRun& run, const ClassCheckRow& c)
{
    const core::SchoolContext& s = run.app.school;
    if (s.SchoolForm != u"R ")
        return true;
    const QString& grade = c.K81JGT.isEmpty() ? c.K81JG : c.K81JGT;
    if (c.K81SGL != u"H" || !In(grade, {u"05", u"06"}))
        return true;
    // Both answers are the same for every class: asked once per run.
    core::App& app = run.app;
    ClassRunData& d = run.extra();
    if (!d.keepsHClasses)
        d.keepsHClasses = d.domain.lookup(app, app.db.SurveyDb.get(), QStringLiteral("B01RPLUSH"),
                                          QStringLiteral("Satz01"), QStringLiteral("zSNR = ?"), {School(run)});
    bool hasHTrack = *d.keepsHClasses == u"1";
    if (!hasHTrack && !s.IsCompoundSchool) {
        if (!d.furtherHTracks)
            d.furtherHTracks = d.domain.count(app, app.db.SchoolDirectoryDb.get(), QStringLiteral("WeitereSF"),
                                              QStringLiteral("SNR = ? And Trim(SGL) = 'H'"), {School(run)});
        // An unanswered question (-1) counts as no "H" row.
        hasHTrack = *d.furtherHTracks > 0;
    }
    return hasHTrack ? Fail(run, "BZR1") : true;
}

const QList<ClassCheck>& TrackChecks()
{
    static const QList<ClassCheck> checks = {
        {"BZ65", BZ65, MainSurvey},
        {"BZ726", BZ726},
        {"BZBG2", BZBG2},
        {"BZBG3", BZBG3},
        {"BZBG4", BZBG4},
        {"BZGM7", BZGM7},
        {"BZGM8", BZGM8},
        {"BZGM9", BZGM9},
        {"BZKR1", BZKR1},
        {"BZKR2", BZKR2},
        {"BZSK1", BZSK1},
        {"BZSK3", BZSK3},
        {"BZSK4", BZSK4},
        {"BZSK8", BZSK8},
        {"BZSK9", BZSK9},
        {"BZR1", BZR1},
    };
    return checks;
}

}  // namespace surveys::kld::checks

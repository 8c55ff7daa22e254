// Whether a track's section, subject class and support foci are codes the
// school may use: codes of its school form, and sections and foci the school
// directory (WeitereSF) registers for this very school.
#include "surveys/scd012/checks/LeaverChecks.h"

#include "core/SpecialSchools.h"
#include "platform/db/Database.h"

namespace surveys::scd012::checks {

namespace {

// Where BB41B counts a school's sections.
enum class Directory { Linked, Own };

// The sections a track section requires in WeitereSF, by the school-form
// number of the school directory: at least one of them must be registered
// for the school. No required sections: the track's own.
struct SectionRule {
    const char16_t* formNumber;
    const char16_t* section;
    std::initializer_list<const char16_t*> required;
};

// Where the sections of a school-form number are counted.
Directory DirectoryOf(const QString& formNumber)
{
    return formNumber == u"16" ? Directory::Own : Directory::Linked;
}

const SectionRule kSectionRules[] = {
    {u"10", u"H", {}},           {u"10", u"R01", {}},
    {u"14", u"ER", {u"SKE"}},    {u"14", u"GGS", {}},           {u"14", u"GGY", {}},
    {u"14", u"GR", {u"SKB"}},    {u"14", u"GRH", {}},           {u"14", u"GY", {u"SKG"}},
    {u"14", u"H", {u"HA", u"SKH"}}, {u"14", u"R", {u"RA", u"SKR"}}, {u"14", u"RH", {u"ST"}},
    {u"15", u"GY9", {}},         {u"15", u"GGS", {}},           {u"15", u"GGY", {}},
    {u"15", u"GRH", {}},         {u"15", u"SRH", {}},           {u"15", u"SSI", {}},
    {u"16", u"GS", {u"GS5", u"GS6", u"GS7"}}, {u"16", u"RH", {u"RH7"}}, {u"16", u"H", {u"H7"}},
    {u"16", u"R", {u"R7"}},      {u"16", u"GY", {u"GY7", u"OST"}},
    {u"20", u"G01", {}},         {u"20", u"GY9", {}},           {u"20", u"GY8", {u"G8A", u"GY8"}},
};

// The forms whose numbers the table lists: a section they do not list
// passes.
bool ListedFormNumber(const QString& formNumber)
{
    for (const SectionRule& r : kSectionRules)
        if (formNumber == QStringView(r.formNumber))
            return true;
    return false;
}

// The school's WeitereSF rows of any of the sections; -1 when the count
// fails.
int CountSections(LeaverRun& run, Directory where, const QString& school, const QStringList& sections)
{
    QStringList clauses;
    QVariantList params{school};
    for (const QString& s : sections) {
        clauses << QStringLiteral("SGL = ?");
        params << s;
    }
    platform::db::Database* db =
        where == Directory::Own ? run.app.db.SchoolDirectoryDb.get() : run.app.db.AdminDb.get();
    return run.extra().domain.count(run.app, db, QStringLiteral("WeitereSF"),
                                    u"SNR = ? AND (" + clauses.join(u" Or ") + u')', params);
}

bool BB41A(LeaverRun& run, const LeaverTrack& t)
{
    return RuleHolds(Rules(run, u"GliederungFlag12"), QStringLiteral("SGL"), t.V51SGL) || Fail(run, "BB41A");
}

bool BB41B(LeaverRun& run, const LeaverTrack& t)
{
    const core::SchoolContext& s = run.app.school;
    if (t.V51Vorgabe != u"0" || IsOneOf(s.SchoolForm, {u"PS", u"V ", u"SR", u"SG", u"WB"})
        || (t.V51SGL.isEmpty() && s.SchoolForm != u"GM"))
        return true;
    const QString& number = s.SchoolFormNumber;
    const QString& school = run.extra().lookupSchoolNumber;
    if (!ListedFormNumber(number)) {
        // Every other school form: the track's own section, at least once.
        return CountSections(run, Directory::Linked, school, {t.V51SGL}) >= 1 || Fail(run, "BB41B");
    }
    for (const SectionRule& r : kSectionRules) {
        if (number != QStringView(r.formNumber) || t.V51SGL != QStringView(r.section))
            continue;
        QStringList required;
        for (const char16_t* section : r.required)
            required << QString::fromUtf16(section);
        if (required.isEmpty())
            required << t.V51SGL;
        if (CountSections(run, DirectoryOf(number), school, required) != 0)
            return true;
        // A main-school track of a school form "10" is also allowed by the
        // school's own mark of a main-school branch.
        if (number == u"10" && t.V51SGL == u"H") {
            const QString mark = run.extra().domain.lookup(run.app, run.app.db.SurveyDb.get(),
                                                           QStringLiteral("B01RPLUSH"), QStringLiteral("Satz01"),
                                                           QStringLiteral("zSNR = ?"), {s.CurrentSchoolNumber});
            if (mark != u"0")
                return true;
        }
        return Fail(run, "BB41B");
    }
    return true;
}

bool BC42(LeaverRun& run, const LeaverTrack& t)
{
    if (!core::IsWaldorfSchoolWithOwnRules(run.extra().lookupSchoolNumber) || t.V51FKNEU.isEmpty())
        return true;
    return IsOneOf(t.V51FKNEU, {u"13400", u"17703", u"50900", u"53200", u"45400", u"99800"}) || Fail(run, "BC42");
}

bool CB42(LeaverRun& run, const LeaverTrack& t)
{
    if (!core::IsWaldorfSchoolWithOwnRules(run.extra().lookupSchoolNumber))
        return true;
    const plausi::RuleRows& pairs = Rules(run, u"CB42_Fehler");
    const int sgl = pairs.fieldIndex(QStringLiteral("SGL"));
    const int fks = pairs.fieldIndex(QStringLiteral("FKS"));
    bool listed = false;
    for (int i = 0; i < pairs.count(); ++i) {
        if (pairs.text(i, sgl) != t.V51SGL)
            continue;
        if (pairs.text(i, fks) == t.V51FKNEU)
            return true;
        listed = true;
    }
    return !listed || Fail(run, "CB42");
}

bool BD44(LeaverRun& run, const LeaverTrack& t)
{
    const core::SchoolContext& s = run.app.school;
    if (t.V51Vorgabe != u"0" || t.V5191 <= 4 || !(s.IsSpecialNeedsSchool || (s.IsWaldorfSchool && !t.V51FSP.isEmpty())))
        return true;
    const int n = run.extra().domain.count(run.app, run.app.db.SchoolDirectoryDb.get(), QStringLiteral("WeitereSF"),
                                           QStringLiteral("SNR = ? AND FSP = ?"),
                                           {run.extra().lookupSchoolNumber, t.V51FSP});
    return n != 0 || Fail(run, "BD44");
}

bool BD44A(LeaverRun& run, const LeaverTrack& t)
{
    if (run.app.school.IsAdultEducationCollege)
        return true;
    return RuleHolds(Rules(run, u"FoerderschwerpunktFlag24"), QStringLiteral("FSP"), t.V51FSP) || Fail(run, "BD44A");
}

bool BD44B(LeaverRun& run, const LeaverTrack& t)
{
    if (run.app.school.IsAdultEducationCollege)
        return true;
    return RuleHolds(Rules(run, u"Foerderschwerpunkt2Flag24"), QStringLiteral("FSP2"), t.V51FSP2) || Fail(run, "BD44B");
}

bool CA41SI(LeaverRun& run, const LeaverTrack& t)
{
    if (run.app.school.SchoolForm != u"SK" || t.V51Vorgabe != u"0" || !IsOneOf(t.V51JG, {u"07", u"08", u"09", u"10"})
        || !t.V51SGL.isEmpty())
        return true;
    const int n = run.extra().domain.count(run.app, run.app.db.AdminDb.get(), QStringLiteral("WeitereSF"),
                                           QStringLiteral("SNR = ? And Trim(SGL) = 'SI'"),
                                           {run.extra().lookupSchoolNumber});
    return n != 0 || Fail(run, "CA41SI");
}

bool CA41SK(LeaverRun& run, const LeaverTrack& t)
{
    const core::SchoolContext& s = run.app.school;
    if (s.SchoolForm != u"SK" || t.V51JG != u"06" || !IsOneOf(t.V51SGL, {u"H", u"R"}))
        return true;
    // The only check of the family that looks the school up by its own
    // number.
    const QString section = t.V51SGL == u"H" ? QStringLiteral("HA") : QStringLiteral("RA");
    const int n = run.extra().domain.count(run.app, run.app.db.SchoolDirectoryDb.get(), QStringLiteral("WeitereSF"),
                                           QStringLiteral("SNR = ? And SGL = ?"), {s.CurrentSchoolNumber, section});
    return n != 0 || Fail(run, "CA41SK");
}

}  // namespace

const QList<LeaverCheckEntry>& SchoolDirectoryChecks()
{
    static const QList<LeaverCheckEntry> checks = {
        {"BB41A", BB41A}, {"BB41B", BB41B}, {"BC42", BC42},   {"CB42", CB42},
        {"BD44", BD44},   {"BD44A", BD44A}, {"BD44B", BD44B}, {"CA41SI", CA41SI},
        {"CA41SK", CA41SK},
    };
    return checks;
}

}  // namespace surveys::scd012::checks

// The tracks of a "GE" or "SK" school some of whose sections run out: by
// the school's closing date, tracks of the running-out sections fail in the
// lowest grades, the school's other tracks in the highest.
#include "surveys/scd012/checks/LeaverChecks.h"

#include "platform/db/Database.h"

namespace surveys::scd012::checks {

namespace {

using Texts = std::initializer_list<const char16_t*>;

// When a check goes on to the closing date: the track's section among the
// check's sections (or not among them), and the school's WeitereSF rows of
// the sections counted.
enum class Counted {
    OwnSection,   // the track's own section, above 0
    AnyOfListed,  // any of the listed sections, above 0
    MainBranch,   // "HA" (resp. "RA") above 0 and "SKH" (resp. "SKR") 0
};

struct PhasingOutScope {
    const char* code;
    Texts forms;
    Texts sections;
    bool amongSections;  // the track's section is one of them; else none of them
    Counted counted;
    Texts countedSections;  // AnyOfListed
};

const PhasingOutScope kScopes[] = {
    {"BB41GM", {u"GE", u"SK"}, {u"GGS", u"GGY", u"GRH"}, true, Counted::OwnSection, {}},
    {"BB41G2", {u"GE", u"SK"}, {u"GGS", u"GGY", u"GRH"}, false, Counted::AnyOfListed, {u"GGS", u"GGY", u"GRH"}},
    {"BB41HR", {u"SK"}, {u"H", u"R"}, true, Counted::MainBranch, {}},
    {"BB41H2", {u"SK"}, {u"H", u"R"}, false, Counted::AnyOfListed, {u"HA", u"RA"}},
    {"BB41SK", {u"GE"}, {u"SSI", u"SRH"}, true, Counted::OwnSection, {}},
    {"BB41S2", {u"GE"}, {u"SSI", u"SRH"}, false, Counted::AnyOfListed, {u"SSI", u"SRH"}},
};

// The grades that fail, by closing date, in the order of kScopes.
struct ClosingDateRow {
    const char16_t* date;
    Texts grades[6];
};

const ClosingDateRow kClosingDates[] = {
    {u"20140801", {{u"06", u"07", u"08", u"09", u"10", u"EF", u"Q1", u"Q2"}, {}, {}, {}, {}, {}}},
    {u"20150801", {{u"06", u"07", u"08", u"09", u"10", u"EF", u"Q1"}, {u"Q2"}, {}, {}, {}, {}}},
    {u"20160801", {{u"06", u"07", u"08", u"09", u"10", u"EF"}, {u"Q1", u"Q2"}, {}, {}, {}, {}}},
    {u"20170801",
     {{u"06", u"07", u"08", u"09", u"10"}, {u"EF", u"Q1", u"Q2"}, {u"06", u"07", u"08", u"09", u"10"}, {},
      {u"06", u"07", u"08", u"09", u"10"}, {}}},
    {u"20180801",
     {{u"06", u"07", u"08", u"09"}, {u"10", u"EF", u"Q1", u"Q2"}, {u"06", u"07", u"08", u"09"}, {u"10"},
      {u"06", u"07", u"08", u"09"}, {u"10"}}},
    {u"20190801",
     {{u"06", u"07", u"08"}, {u"09", u"10", u"EF", u"Q1", u"Q2"}, {u"06", u"07", u"08"}, {u"09", u"10"},
      {u"06", u"07", u"08"}, {u"09", u"10"}}},
    {u"20200801",
     {{u"06", u"07"}, {u"08", u"09", u"10", u"EF", u"Q1", u"Q2"}, {u"06", u"07"}, {u"08", u"09", u"10"}, {u"06", u"07"},
      {u"08", u"09", u"10"}}},
    {u"20210801",
     {{u"06"}, {u"07", u"08", u"09", u"10", u"EF", u"Q1", u"Q2"}, {u"06"}, {u"07", u"08", u"09", u"10"}, {u"06"},
      {u"07", u"08", u"09", u"10"}}},
    {u"20220801",
     {{}, {u"06", u"07", u"08", u"09", u"10", u"EF", u"Q1", u"Q2"}, {}, {u"06", u"07", u"08", u"09", u"10"}, {},
      {u"06", u"07", u"08", u"09", u"10"}}},
};

int CountSections(LeaverRun& run, const QStringList& sections)
{
    QStringList clauses;
    QVariantList params{run.extra().lookupSchoolNumber};
    for (const QString& s : sections) {
        clauses << QStringLiteral("SGL = ?");
        params << s;
    }
    return run.extra().domain.count(run.app, run.app.db.AdminDb.get(), QStringLiteral("WeitereSF"),
                                    u"SNR = ? And (" + clauses.join(u" Or ") + u')', params);
}

QStringList TextsOf(Texts texts)
{
    QStringList out;
    for (const char16_t* t : texts)
        out << QString::fromUtf16(t);
    return out;
}

// The school's closing date, read once per run; "" when it has none.
const QString& ClosingDate(LeaverRun& run)
{
    LeaverRunData& d = run.extra();
    if (!d.closingDate)
        d.closingDate = d.domain.lookup(run.app, run.app.db.AdminDb.get(), QStringLiteral("SchBetrSchlDatum"),
                                        QStringLiteral("DBS"), QStringLiteral("Schulnr = ?"), {d.lookupSchoolNumber});
    return *d.closingDate;
}

bool CheckPhasingOut(LeaverRun& run, const LeaverTrack& t, int scopeIndex)
{
    const PhasingOutScope& scope = kScopes[scopeIndex];
    if (t.V51Vorgabe != u"0" || !IsOneOf(run.app.school.SchoolForm, scope.forms))
        return true;
    if (IsOneOf(t.V51SGL, scope.sections) != scope.amongSections)
        return true;
    switch (scope.counted) {
    case Counted::OwnSection:
        if (CountSections(run, {t.V51SGL}) <= 0)
            return true;
        break;
    case Counted::AnyOfListed:
        if (CountSections(run, TextsOf(scope.countedSections)) <= 0)
            return true;
        break;
    case Counted::MainBranch: {
        const bool main = t.V51SGL == u"H";
        if (CountSections(run, {main ? QStringLiteral("HA") : QStringLiteral("RA")}) <= 0
            || CountSections(run, {main ? QStringLiteral("SKH") : QStringLiteral("SKR")}) != 0)
            return true;
        break;
    }
    }
    const QString& date = ClosingDate(run);
    for (const ClosingDateRow& row : kClosingDates) {
        if (date != QStringView(row.date))
            continue;
        if (!IsOneOf(t.V51JG, row.grades[scopeIndex]))
            return true;
        run.record(QString::fromLatin1(scope.code));
        return false;
    }
    return true;
}

template <int Index>
bool CheckOfScope(LeaverRun& run, const LeaverTrack& t)
{
    return CheckPhasingOut(run, t, Index);
}

}  // namespace

const QList<LeaverCheckEntry>& PhasingOutChecks()
{
    static const QList<LeaverCheckEntry> checks = {
        {kScopes[0].code, CheckOfScope<0>}, {kScopes[1].code, CheckOfScope<1>}, {kScopes[2].code, CheckOfScope<2>},
        {kScopes[3].code, CheckOfScope<3>}, {kScopes[4].code, CheckOfScope<4>}, {kScopes[5].code, CheckOfScope<5>},
    };
    return checks;
}

}  // namespace surveys::scd012::checks

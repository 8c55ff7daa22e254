/*
 * Decides which residence rows or classes get a finding. The checks read the row lists prepared
 * for the current class; most pass a condition and an info text to recordRows, which records once
 * per matching row, while the sum and group checks record once for the class. Answers from the
 * databases are kept in the run's extra data, so a postcode, municipality or distance that recurs
 * in later classes is not asked for again. Two lists at the end name the checks for general
 * schools and for vocational colleges, in running order.
 */
#include "core/App.h"
#include "plausi/PlausiState.h"
#include "plausi/SchoolFormContext.h"
#include "surveys/sheets/checks/ResidenceCheckRun.h"

// The residence checks, each named after its error code. A check records
// one finding per residence row that meets its condition, or one for the
// class; it returns false when it recorded.
namespace surveys::sheets::checks {

namespace {

// The name under which the rule tables hold the neighbour rows; ResidenceRunDefinitionFor releases
// them by the same text, so both must change together.
const QString kNeighbours = QStringLiteral("AngrenzendeGemeinden");

platform::db::Database* keyTables(ResidenceRun& run)
{
    return run.app.db.KeyTablesDb.get();
}

// Found in zlt_plz_ort or in Bundesländer under the criteria; a failing
// question (-1) counts as found.
bool inPlaceTables(ResidenceRun& run, const QString& criteria, const QVariantList& params)
{
    // Comparing with 0 rather than testing for a positive count is what lets -1 pass: a failing
    // first question returns true at once, and the second table is not asked.
    ResidenceRunData& d = run.extra();
    if (d.domain.count(run.app, keyTables(run), QStringLiteral("zlt_plz_ort"), criteria, params) != 0)
        return true;
    return d.domain.count(run.app, keyTables(run), QStringLiteral("Bundesländer"), criteria, params) != 0;
}

bool cached(QHash<QString, bool>& cache, const QString& key, const std::function<bool()>& ask)
{
    auto it = cache.constFind(key);
    if (it != cache.cend())
        return it.value();
    // The answer is kept for the rest of the run whichever way it fell, including a "found" that
    // came from a failing question.
    const bool answer = ask();
    cache.insert(key, answer);
    return answer;
}

QString stateCode(const ResidenceCheckRow& r)
{
    return r.X94GMKZ.left(2);
}

QString postcodeAndPlace(const ResidenceCheckRow& r)
{
    return u"Postleitzahl = " + r.X94PLZ + u", Wohnort = " + r.X94WO;
}

bool recordRows(ResidenceRun& run, const QString& finding, const std::function<bool(const ResidenceCheckRow&)>& meets,
                const std::function<QString(const ResidenceCheckRow&)>& info)
{
    bool passed = true;
    // An empty row list passes, since nothing can meet the condition. The info text is set anew
    // before each record, because every finding describes its own row.
    for (const ResidenceCheckRow& r : std::as_const(run.extra().classRows)) {
        if (!meets(r))
            continue;
        run.markFound();
        run.setInfo(info(r));
        run.record(finding);
        passed = false;
    }
    return passed;
}

// The school's municipality as the school directory keys it (RegSchl).
QString schoolMunicipality(ResidenceRun& run)
{
    ResidenceRunData& d = run.extra();
    // The optional tells "not asked yet" from an empty answer, so a lookup that yields an empty
    // text is not repeated for each class.
    if (!d.schoolMunicipality) {
        d.schoolMunicipality = d.domain.lookup(run.app, run.app.db.SchoolDirectoryDb.get(), QStringLiteral("RegSchl"),
                                               QStringLiteral("DBS"), QStringLiteral("Schulnr = ?"),
                                               {plausi::LookupSchoolNumber(run.app)});
    }
    return *d.schoolMunicipality;
}

bool bordersSchool(ResidenceRun& run, const QString& code)
{
    const QString municipality = schoolMunicipality(run);
    const plausi::RuleRows& rows = plausi::State(run.app).rules.rows(kNeighbours);
    const int lk = rows.fieldIndex(QStringLiteral("LK"));
    const int gem = rows.fieldIndex(QStringLiteral("GemKZ"));
    // Both columns must fit in the same row. For code "03" a row with LK "03" and another
    // municipality does not count, so a table without a matching pair means the school does not
    // border that state.
    for (int i = 0; i < rows.count(); ++i)
        if (rows.text(i, lk) == code && rows.text(i, gem) == municipality)
            return true;
    return false;
}

bool fsp(const ClassCheckRow& cls, const char* code)
{
    return cls.K81FSP.compare(QLatin1String(code), Qt::CaseInsensitive) == 0;
}

bool firstPartClass(const ClassCheckRow& cls)
{
    // Lets the group checks record at one part of a divided class instead of at each: an empty or
    // blank mark and "01" qualify, "02" does not.
    const QString tk = cls.K81TK.trimmed();
    return tk.isEmpty() || tk == u"01";
}

}  // namespace

// --- the rows against the key tables --------------------------------------------

bool WPLZ(ResidenceRun& run, const ClassCheckRow&)
{
    return recordRows(
        run, QStringLiteral("WPLZ"),
        [&run](const ResidenceCheckRow& r) {
            // A finding needs the postcode to be missing from both place tables, hence the
            // negation. The cache is keyed by the postcode alone, so rows and classes with the
            // same one share the answer.
            return !cached(run.extra().postcodeKnown, r.X94PLZ,
                           [&] { return inPlaceTables(run, QStringLiteral("PLZ = ?"), {r.X94PLZ}); });
        },
        postcodeAndPlace);
}

bool WA(ResidenceRun& run, const ClassCheckRow&)
{
    return recordRows(
        run, QStringLiteral("WA"),
        [&run](const ResidenceCheckRow& r) {
            return !cached(run.extra().municipalityKnown, r.X94GMKZ,
                           [&] { return inPlaceTables(run, QStringLiteral("REGSCHL = ?"), {r.X94GMKZ}); });
        },
        [](const ResidenceCheckRow& r) -> QString { return u"Wohnort = " + r.X94WO; });
}

bool WB(ResidenceRun& run, const ClassCheckRow&)
{
    return recordRows(
        run, QStringLiteral("WB"), [](const ResidenceCheckRow& r) { return r.X94S == 0; },
        [](const ResidenceCheckRow& r) -> QString { return u"Wohnort = " + r.X94WO; });
}

bool WC(ResidenceRun& run, const ClassCheckRow& cls)
{
    // Without any rows the sum stays 0, so only a class with K81S 0 passes then. Rows of 12 and 9
    // pupils give 21; against a K81S of 22 the class gets one WC.
    int sum = 0;
    for (const ResidenceCheckRow& r : std::as_const(run.extra().sumRows))
        sum += r.X94S;
    if (sum == cls.K81S)
        return true;
    run.record(QStringLiteral("WC"));
    return false;
}

bool WE(ResidenceRun& run, const ClassCheckRow&)
{
    const QVector<ResidenceCheckRow>& rows = run.extra().classRows;
    bool passed = true;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // Each row is compared with the later ones only, and the break stops at its first twin.
        // Three equal rows therefore give two findings, from the first and the second row; the
        // third has no later row to meet.
        for (qsizetype j = i + 1; j < rows.size(); ++j) {
            if (rows[j].X94WO == rows[i].X94WO && rows[j].X94PLZ == rows[i].X94PLZ) {
                run.markFound();
                run.setInfo(postcodeAndPlace(rows[i]));
                run.record(QStringLiteral("WE"));
                passed = false;
                break;
            }
        }
    }
    return passed;
}

bool WH(ResidenceRun& run, const ClassCheckRow&)
{
    return recordRows(
        run, QStringLiteral("WH"),
        [&run](const ResidenceCheckRow& r) {
            // The separator keeps different pairs apart in the cache: "12" with "3" and "1" with
            // "23" would otherwise share one key. Municipality and postcode must stand together in
            // one table row to count as known.
            return !cached(run.extra().municipalityPostcodeKnown, r.X94GMKZ + u'|' + r.X94PLZ, [&] {
                return inPlaceTables(run, QStringLiteral("REGSCHL = ? And PLZ = ?"), {r.X94GMKZ, r.X94PLZ});
            });
        },
        postcodeAndPlace);
}

// --- rows from outside the federal state -----------------------------------------

namespace {

QString wohnort(const ResidenceCheckRow& r)
{
    return u" Wohnort " + r.X94WO;
}

// More than four pupils from the state of that code, where the school's
// municipality does not border it.
bool outsideState(ResidenceRun& run, const QString& finding, const QString& code, bool neighbourhood)
{
    // A bordering school passes as a whole, before any row is read. Otherwise the limit holds for
    // each row on its own: one row with 5 pupils is recorded, two rows with 4 each are not.
    if (neighbourhood && bordersSchool(run, code))
        return true;
    return recordRows(
        run, finding, [&code](const ResidenceCheckRow& r) { return stateCode(r) == code && r.X94S > 4; }, wohnort);
}

bool farFromSchool(ResidenceRun& run, const QString& finding, const ClassCheckRow& cls, int minPupils)
{
    if (fsp(cls, "KR"))
        return true;
    const std::optional<int> limit = ResidenceDistanceLimit(run.app.school.SchoolForm);
    if (!limit)
        return true;
    ResidenceRunData& d = run.extra();
    if (!d.boardingZero) {
        // Without a Satz97 row, or with an empty count, the school's boarding
        // places are unknown and nothing is found.
        const QString boarding =
            d.domain.lookup(run.app, run.app.db.SurveyDb.get(), QStringLiteral("X97INT"), QStringLiteral("Satz97"),
                            QStringLiteral("zSNR = ?"), {run.app.school.CurrentSchoolNumber});
        // An empty or unreadable text leaves ok false and so sets boardingZero to false, the same
        // as a count above 0. Only a readable 0 lets the distance check go on.
        bool ok = false;
        const double value = boarding.trimmed().toDouble(&ok);
        d.boardingZero = ok && value == 0;
    }
    if (!*d.boardingZero)
        return true;
    return recordRows(
        run, finding,
        [&](const ResidenceCheckRow& r) {
            // The cheap tests come first, so a distance is worked out only for rows that can still
            // count. With a limit of 25, a row of 3 pupils at 25.5 meets WA108 (more than 0) but
            // not WA109 (more than 5); with 6 pupils it meets both, and at exactly 25 neither.
            if (stateCode(r) != u"05" || r.X94S <= minPupils)
                return false;
            // WA108 and WA109 share this cache, so the second check reuses the distances the first
            // one worked out.
            auto it = d.distances.constFind(r.X94GMKZ);
            if (it == d.distances.cend())
                it = d.distances.insert(r.X94GMKZ, plausi::DistanceFromSchool(run.app, QString(), r.X94GMKZ));
            return it.value() != -99 && it.value() > *limit;
        },
        wohnort);
}

}  // namespace

// Checks that pass true are skipped where the school's municipality borders the state. WA105 and
// WA107 pass false and apply wherever the school lies, which is also why WA107 can run at
// vocational colleges, where the neighbour table is not loaded.
bool WA100(ResidenceRun& run, const ClassCheckRow&) { return outsideState(run, QStringLiteral("WA100"), QStringLiteral("03"), true); }
bool WA101(ResidenceRun& run, const ClassCheckRow&) { return outsideState(run, QStringLiteral("WA101"), QStringLiteral("06"), true); }
bool WA102(ResidenceRun& run, const ClassCheckRow&) { return outsideState(run, QStringLiteral("WA102"), QStringLiteral("07"), true); }

bool WA103(ResidenceRun& run, const ClassCheckRow&)
{
    return recordRows(
        run, QStringLiteral("WA103"),
        [](const ResidenceCheckRow& r) {
            // Two-digit codes sort as text in the same order as their numbers, so the range covers
            // "08" to "16". The gaps are deliberate boundaries to the other checks: "03", "06" and
            // "07" belong to WA100 to WA102, and "05" is the state the distance and group checks
            // look for.
            const QString c = stateCode(r);
            const bool far = c == u"01" || c == u"02" || c == u"04" || (c >= u"08" && c <= u"16");
            return far && r.X94S > 4;
        },
        wohnort);
}

bool WA104(ResidenceRun& run, const ClassCheckRow&) { return outsideState(run, QStringLiteral("WA104"), QStringLiteral("91"), true); }
bool WA105(ResidenceRun& run, const ClassCheckRow&) { return outsideState(run, QStringLiteral("WA105"), QStringLiteral("92"), false); }
bool WA106(ResidenceRun& run, const ClassCheckRow&) { return outsideState(run, QStringLiteral("WA106"), QStringLiteral("93"), true); }
bool WA107(ResidenceRun& run, const ClassCheckRow&) { return outsideState(run, QStringLiteral("WA107"), QStringLiteral("99"), false); }

bool WA108(ResidenceRun& run, const ClassCheckRow& cls) { return farFromSchool(run, QStringLiteral("WA108"), cls, 0); }
bool WA109(ResidenceRun& run, const ClassCheckRow& cls) { return farFromSchool(run, QStringLiteral("WA109"), cls, 5); }

// --- the class group ---------------------------------------------------------------

bool WA110(ResidenceRun& run, const ClassCheckRow& cls)
{
    if (!firstPartClass(cls))
        return true;
    // A group without rows passes, as there is nothing to judge. Otherwise a single row from "05"
    // in any class of the group is enough, and only a group with none gets the finding.
    const QVector<ResidenceCheckRow>& rows = run.extra().groupRows;
    if (rows.isEmpty())
        return true;
    for (const ResidenceCheckRow& r : rows)
        if (stateCode(r) == u"05")
            return true;
    run.record(QStringLiteral("WA110"));
    return false;
}

bool WA113(ResidenceRun& run, const ClassCheckRow& cls)
{
    if (run.app.school.IsAdultEducationCollege || !firstPartClass(cls) || fsp(cls, "KR"))
        return true;
    // The postcode of the class's address is looked up once per K81ADKZ and then compared with the
    // whole group's rows, so a row of a sister class satisfies the check too. Unlike in WA110, a
    // group without rows is recorded.
    ResidenceRunData& d = run.extra();
    auto it = d.addressPostcodes.constFind(cls.K81ADKZ);
    if (it == d.addressPostcodes.cend()) {
        it = d.addressPostcodes.insert(
            cls.K81ADKZ,
            d.domain.lookup(run.app, run.app.db.SurveyDb.get(), QStringLiteral("B02PLZ"), QStringLiteral("Satz02"),
                            QStringLiteral("zSNR = ? And B02MERKMAL = ?"),
                            {run.app.school.CurrentSchoolNumber, cls.K81ADKZ}));
    }
    for (const ResidenceCheckRow& r : std::as_const(d.groupRows))
        if (r.X94PLZ == it.value())
            return true;
    run.record(QStringLiteral("WA113"));
    return false;
}

// The vocational twins read the rows of the class by K81XYKL & K81TK, which
// the run's preparation has already chosen.
bool WPLZ_BK(ResidenceRun& run, const ClassCheckRow& cls) { return WPLZ(run, cls); }
bool WA_BK(ResidenceRun& run, const ClassCheckRow& cls) { return WA(run, cls); }
bool WB_BK(ResidenceRun& run, const ClassCheckRow& cls) { return WB(run, cls); }
bool WC_BK(ResidenceRun& run, const ClassCheckRow& cls) { return WC(run, cls); }
bool WE_BK(ResidenceRun& run, const ClassCheckRow& cls) { return WE(run, cls); }
bool WH_BK(ResidenceRun& run, const ClassCheckRow& cls) { return WH(run, cls); }

const QList<ResidenceCheck>& GeneralResidenceChecks()
{
    static const QList<ResidenceCheck> checks = {
        {"WPLZ", WPLZ},   {"WA", WA},       {"WB", WB},       {"WC", WC},
        {"WE", WE},       {"WH", WH},       {"WA100", WA100}, {"WA101", WA101},
        {"WA102", WA102}, {"WA103", WA103}, {"WA104", WA104}, {"WA105", WA105},
        {"WA106", WA106}, {"WA107", WA107}, {"WA108", WA108}, {"WA109", WA109},
        {"WA110", WA110}, {"WA113", WA113},
    };
    return checks;
}

// Leaves out the distance and group checks; prepareResidenceClass relies on this and leaves
// groupRows empty for these colleges. A group check added here would need those rows filled first.
const QList<ResidenceCheck>& VocationalResidenceChecks()
{
    static const QList<ResidenceCheck> checks = {
        {"WA107", WA107}, {"WPLZ", WPLZ_BK}, {"WA", WA_BK}, {"WB", WB_BK},
        {"WC", WC_BK},    {"WE", WE_BK},     {"WH", WH_BK},
    };
    return checks;
}

std::optional<int> ResidenceDistanceLimit(const QString& schoolForm)
{
    // The keys are two characters wide, with a blank after one-letter forms: "G " gives 25, while
    // "G" finds nothing. A form that is not listed has no limit, and farFromSchool then passes the
    // class.
    static const QHash<QString, int> limits = {
        {QStringLiteral("G "), 25}, {QStringLiteral("H "), 30}, {QStringLiteral("R "), 30},
        {QStringLiteral("V "), 30}, {QStringLiteral("PS"), 30}, {QStringLiteral("GE"), 40},
        {QStringLiteral("GY"), 40}, {QStringLiteral("SK"), 40}, {QStringLiteral("S "), 50},
        {QStringLiteral("FW"), 60}, {QStringLiteral("WB"), 75}, {QStringLiteral("SR"), 100},
        {QStringLiteral("SG"), 100},
    };
    auto it = limits.constFind(schoolForm);
    if (it == limits.cend())
        return std::nullopt;
    return it.value();
}

}  // namespace surveys::sheets::checks

#include "core/App.h"
#include "surveys/sheets/checks/TrainingPlaceCheckRun.h"

// The training-place checks, each named after its error code.
namespace surveys::sheets::checks {

namespace {

const QString kNoInfo;

// A stored count that is neither Null nor empty and is no number.
bool isNoNumber(bool isNull, const QString& text)
{
    if (isNull || text.trimmed().isEmpty())
        return false;
    bool ok = false;
    (void)text.trimmed().toDouble(&ok);
    return !ok;
}

// A stored count as a number: Null, empty and what is no number count as 0
// (the last is reported by XA2).
double countOf(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? v : 0;
}

// The class's own Satz85 row: K85XYKL & K85TK equal K81XYKL & K81TK.
const TrainingCountCheckRow* classCountRow(const TrainingPlaceRun& run, const ClassCheckRow& cls)
{
    const QString key = cls.K81XYKL + cls.K81TK;
    for (const TrainingCountCheckRow& r : run.extra().countRows)
        if (r.K85XYKL + r.K85TK == key)
            return &r;
    return nullptr;
}

// The first Satz85 row of the class's short name, whatever its part class.
const TrainingCountCheckRow* shortNameCountRow(const TrainingPlaceRun& run, const ClassCheckRow& cls)
{
    for (const TrainingCountCheckRow& r : run.extra().countRows)
        if (r.K85XYKL == cls.K81XYKL)
            return &r;
    return nullptr;
}

bool recordRows(TrainingPlaceRun& run, const QString& code,
                const std::function<bool(const TrainingPlaceCheckRow&)>& meets)
{
    bool passed = true;
    for (const TrainingPlaceCheckRow& r : std::as_const(run.extra().classRows)) {
        if (!meets(r))
            continue;
        run.markFound();
        run.setInfo(u"Ausbildungsort = " + r.X96AO);
        run.record(code);
        passed = false;
    }
    return passed;
}

bool recordOnce(TrainingPlaceRun& run, const QString& code, bool found)
{
    if (!found)
        return true;
    run.markFound();
    run.record(code);
    return false;
}

// Records without an Info text, whatever a check before left.
bool recordOnceWithoutInfo(TrainingPlaceRun& run, const QString& code, bool found)
{
    run.setInfo(kNoInfo);
    return recordOnce(run, code, found);
}

// XGB, XH and XI name the four structures one by one.
bool isTrainingStructureCode(const QString& sgl)
{
    return sgl == u"A01" || sgl == u"A02" || sgl == u"A03" || sgl == u"A04";
}

int placeSum(const TrainingPlaceRun& run)
{
    int sum = 0;
    for (const TrainingPlaceCheckRow& r : run.extra().classRows)
        sum += r.X96S;
    return sum;
}

bool municipalityKnown(TrainingPlaceRun& run, const QString& key)
{
    TrainingPlaceRunData& d = run.extra();
    auto it = d.municipalityKnown.constFind(key);
    if (it != d.municipalityKnown.cend())
        return it.value();
    platform::db::Database* db = run.app.db.KeyTablesDb.get();
    const QString criteria = QStringLiteral("REGSCHL = ?");
    // A question that fails (-1) counts as found.
    const bool known = d.domain.count(run.app, db, QStringLiteral("zlt_plz_ort"), criteria, {key}) != 0
                       || d.domain.count(run.app, db, QStringLiteral("Bundesländer"), criteria, {key}) != 0;
    d.municipalityKnown.insert(key, known);
    return known;
}

bool XA1(TrainingPlaceRun& run, const ClassCheckRow&)
{
    return recordRows(run, QStringLiteral("XA1"),
                      [&](const TrainingPlaceCheckRow& r) { return !municipalityKnown(run, r.X96GMKZ); });
}

bool XA2(TrainingPlaceRun& run, const ClassCheckRow& cls)
{
    const TrainingCountCheckRow* row = shortNameCountRow(run, cls);
    return recordOnceWithoutInfo(run, QStringLiteral("XA2"),
                                 row && (isNoNumber(row->betNull, row->K85BET) || isNoNumber(row->trNull, row->K85TR)));
}

bool XB(TrainingPlaceRun& run, const ClassCheckRow&)
{
    if (run.app.school.IsAdultEducationCollege)
        return true;
    return recordRows(run, QStringLiteral("XB"), [](const TrainingPlaceCheckRow& r) {
        return (!r.X96AO.isEmpty() && r.X96S == 0) || (r.X96S > 0 && r.X96AO.isEmpty());
    });
}

bool XC(TrainingPlaceRun& run, const ClassCheckRow& cls)
{
    return recordOnce(run, QStringLiteral("XC"), HasTrainingStructure(cls.K81SGL) && cls.K81S != placeSum(run));
}

bool XD(TrainingPlaceRun& run, const ClassCheckRow& cls)
{
    return recordOnce(run, QStringLiteral("XD"),
                      HasTrainingStructure(cls.K81SGL) && cls.K81S > 0 && placeSum(run) == 0);
}

bool XE(TrainingPlaceRun& run, const ClassCheckRow& cls)
{
    bool pupils = false;
    for (const TrainingPlaceCheckRow& r : run.extra().classRows)
        pupils = pupils || r.X96S > 0;
    return recordOnce(run, QStringLiteral("XE"), !HasTrainingStructure(cls.K81SGL) && pupils);
}

// A row whose counts are empty (Null) is no row with both counts 0.
bool XGB(TrainingPlaceRun& run, const ClassCheckRow& cls)
{
    if (!isTrainingStructureCode(cls.K81SGL))
        return recordOnceWithoutInfo(run, QStringLiteral("XGB"), false);
    const TrainingCountCheckRow* row = classCountRow(run, cls);
    const bool bothZero = row && !row->betNull && !row->trNull && countOf(row->K85BET) == 0
                          && countOf(row->K85TR) == 0;
    return recordOnceWithoutInfo(run, QStringLiteral("XGB"), !row || bothZero);
}

// An empty count counts as 0.
bool XH(TrainingPlaceRun& run, const ClassCheckRow& cls)
{
    const TrainingCountCheckRow* row = isTrainingStructureCode(cls.K81SGL) ? nullptr : classCountRow(run, cls);
    return recordOnceWithoutInfo(run, QStringLiteral("XH"),
                                 row && (countOf(row->K85BET) > 0 || countOf(row->K85TR) > 0));
}

// An empty count counts as 0.
bool XI(TrainingPlaceRun& run, const ClassCheckRow& cls)
{
    if (!isTrainingStructureCode(cls.K81SGL))
        return recordOnceWithoutInfo(run, QStringLiteral("XI"), false);
    const TrainingCountCheckRow* row = classCountRow(run, cls);
    return recordOnceWithoutInfo(run, QStringLiteral("XI"),
                                 !row || cls.K81S != countOf(row->K85BET) + countOf(row->K85TR));
}

// Outside the main survey no check runs; the class still gets its (zero)
// counts.
bool mainSurvey(TrainingPlaceRun& run, const ClassCheckRow&)
{
    return run.app.SurveyNumber == 4;
}

}  // namespace

bool HasTrainingStructure(const QString& sgl)
{
    return sgl >= u"A01" && sgl <= u"A04";
}

const QList<TrainingPlaceCheck>& TrainingPlaceChecks()
{
    static const QList<TrainingPlaceCheck> checks = {
        {nullptr, nullptr, mainSurvey},
        {"XA1", XA1},
        {"XA2", XA2},
        {"XB", XB},
        {"XC", XC},
        {"XD", XD},
        {"XE", XE},
        {"XGB", XGB},
        {"XH", XH},
        {"XI", XI},
    };
    return checks;
}

}  // namespace surveys::sheets::checks

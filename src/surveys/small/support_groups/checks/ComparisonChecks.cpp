// The checks that compare the row with the class data (QBJ, QBK, QBU), the
// teaching distribution (QBN, QBO, QBP, QBQ) and the migration history
// (QBR, QBS, QBT) of the school. The totals are summed in int: a total
// beyond the 16-bit range is compared as it is.
#include "surveys/small/support_groups/checks/GermanSupportChecks.h"

#include "core/App.h"

#include <stdexcept>

namespace surveys::small::support_groups::checks {

namespace {

const QString kClassDataInfo = QStringLiteral("Anzahl laut KLD323: ");
const QString kMigrationInfo = QStringLiteral("Anzahl laut Zuwanderungsgeschichte: ");

// The loaded data a check needs; a table that could not be read makes the
// check fail, which the run reports and counts as passed.
const QVector<ClassTotalsRow>& Classes(SupportGroupRun& run)
{
    if (!run.extra().classesRead)
        throw std::runtime_error("Satz81 nicht gelesen");
    return run.extra().classes;
}
const QVector<MigrationTotalsRow>& Migration(SupportGroupRun& run)
{
    if (!run.extra().migrationRead)
        throw std::runtime_error("Satz98 nicht gelesen");
    return run.extra().migration;
}
int TeachingLines(SupportGroupRun& run, const char* kind)
{
    if (!run.extra().teachingRead)
        throw std::runtime_error("Satz71 nicht gelesen");
    return run.extra().teachingLinesByKind.value(QString::fromLatin1(kind));
}
int ListedNationalities(SupportGroupRun& run)
{
    if (!run.extra().nationalitiesRead)
        throw std::runtime_error("Satz83 nicht gelesen");
    return run.extra().listedNationalityForeign;
}

// Sum of a class field over the classes of a measure (all with none).
int ClassSum(SupportGroupRun& run, bool (*selects)(const ClassTotalsRow&), int ClassTotalsRow::*field)
{
    int sum = 0;
    for (const ClassTotalsRow& c : Classes(run))
        if (!selects || selects(c))
            sum += c.*field;
    return sum;
}

// Sum of a migration field over all rows, or over the rows joined by class
// key with the classes of a measure (a row counts once per matching class).
int MigrationSum(SupportGroupRun& run, bool (*selects)(const ClassTotalsRow&), int MigrationTotalsRow::*field)
{
    int sum = 0;
    if (!selects) {
        for (const MigrationTotalsRow& m : Migration(run))
            sum += m.*field;
        return sum;
    }
    QHash<QString, int> selectedKeys;
    for (const ClassTotalsRow& c : Classes(run))
        if (!c.keyNull && selects(c))
            ++selectedKeys[c.key];
    for (const MigrationTotalsRow& m : Migration(run))
        if (!m.keyNull)
            sum += m.*field * selectedKeys.value(m.key);
    return sum;
}

bool Record(SupportGroupRun& run, const char* code, bool found, const QString& info = {}, int total = 0)
{
    if (!found)
        return true;
    if (!info.isEmpty())
        run.setInfo(info + QString::number(total));
    run.record(QString::fromLatin1(code));
    return false;
}

double TI(const Row& r, const Measure& m)
{
    return CountOf(r, m.ti);
}
double TNZ(const Row& r, const Measure& m)
{
    return CountOf(r, m.tnz);
}

// The participants of the vocational measures as QBT03 and QBU03 count
// them: all of IFK, FFM, FFF, the newly immigrated of the others.
double VocationalNewParticipants(const Row& r)
{
    using namespace measures;
    return TI(r, IFK) + TI(r, FFM) + TI(r, FFF) + TNZ(r, ADS) + TNZ(r, AAV) + TNZ(r, B) + TNZ(r, C) + TNZ(r, D) +
           TNZ(r, E);
}

}  // namespace

bool ParticipantsAboveClassPupils(SupportGroupRun& run, const Row& r, const char* code, const Measure& m)
{
    const int s = ClassSum(run, m.selects, &ClassTotalsRow::pupils);
    return Record(run, code, TI(r, m) > s, kClassDataInfo, s);
}

bool ParticipantsAboveForeignPupils(SupportGroupRun& run, const Row& r, const char* code, const Measure& m)
{
    const int a = ClassSum(run, m.selects, &ClassTotalsRow::foreign);
    return Record(run, code, TI(r, m) > a, kClassDataInfo, a);
}

bool ParticipantsAboveMigration(SupportGroupRun& run, const Row& r, const char* code, const Measure& m)
{
    const int p = MigrationSum(run, m.selects, &MigrationTotalsRow::persons);
    return Record(run, code, p > 0 && TI(r, m) > p, kMigrationInfo, p);
}

bool NewAboveImmigrated(SupportGroupRun& run, const Row& r, const char* code, const Measure& m)
{
    const int z = MigrationSum(run, m.selects, &MigrationTotalsRow::immigrated);
    return Record(run, code, TNZ(r, m) > z, kMigrationInfo, z);
}

bool QBJ01(SupportGroupRun& run, const Row& r)
{
    using namespace measures;
    const int s = ClassSum(run, nullptr, &ClassTotalsRow::pupils);
    return Record(run, "QBJ01", s > 0 && TI(r, DFK) + TI(r, DFG) > s, kClassDataInfo, s);
}

bool QBK01(SupportGroupRun& run, const Row& r)
{
    using namespace measures;
    const int a = ClassSum(run, nullptr, &ClassTotalsRow::foreign);
    const int s = ClassSum(run, nullptr, &ClassTotalsRow::pupils);
    return Record(run, "QBK01", s > 0 && TI(r, DFK) + TI(r, DFG) > a, kClassDataInfo, a);
}

bool QBN01(SupportGroupRun& run, const Row& r)
{
    return Record(run, "QBN01", TI(r, measures::DFK) == 0 && TeachingLines(run, "90") > 0);
}

bool QBO01(SupportGroupRun& run, const Row& r)
{
    return Record(run, "QBO01", TI(r, measures::DFG) == 0 && TeachingLines(run, "89") > 0);
}

bool QBP01(SupportGroupRun& run, const Row& r)
{
    using namespace measures;
    const double participants = TI(r, IFK) + TI(r, FFM) + TI(r, FFF) + TI(r, ADS) + TI(r, AAV);
    return Record(run, "QBP01", participants == 0 && TeachingLines(run, "03") > 0);
}

bool QBQ01(SupportGroupRun& run, const Row& r)
{
    return Record(run, "QBQ01", TI(r, measures::DFG) > 10 && TeachingLines(run, "89") == 0);
}

bool QBR01(SupportGroupRun& run, const Row& r)
{
    using namespace measures;
    const int p = MigrationSum(run, nullptr, &MigrationTotalsRow::persons);
    return Record(run, "QBR01", p > 0 && TI(r, DFK) + TI(r, DFG) > p, kMigrationInfo, p);
}

bool QBS01(SupportGroupRun& run, const Row& r)
{
    using namespace measures;
    const int z = MigrationSum(run, nullptr, &MigrationTotalsRow::immigrated);
    return Record(run, "QBS01", TNZ(r, DFK) + TNZ(r, DFG) > z, kMigrationInfo, z);
}

bool QBT01(SupportGroupRun& run, const Row& r)
{
    using namespace measures;
    const int z = MigrationSum(run, nullptr, &MigrationTotalsRow::immigrated);
    return Record(run, "QBT01", z > 50 && z > (TNZ(r, DFK) + TNZ(r, DFG)) * 4, kMigrationInfo, z);
}

bool QBT03(SupportGroupRun& run, const Row& r)
{
    const int z = MigrationSum(run, nullptr, &MigrationTotalsRow::immigrated);
    return Record(run, "QBT03", z > 40 && z > VocationalNewParticipants(r) * 4, kMigrationInfo, z);
}

bool QBU01(SupportGroupRun& run, const Row& r)
{
    using namespace measures;
    const int n = ListedNationalities(run);
    return Record(run, "QBU01", n > 40 && n * 0.3 > TNZ(r, DFK) + TNZ(r, DFG), kClassDataInfo, n);
}

bool QBU03(SupportGroupRun& run, const Row& r)
{
    const int n = ListedNationalities(run);
    return Record(run, "QBU03", n > 40 && n * 0.3 > VocationalNewParticipants(r), kClassDataInfo, n);
}

}  // namespace surveys::small::support_groups::checks

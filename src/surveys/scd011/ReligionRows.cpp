#include "surveys/scd011/ReligionRows.h"

#include "core/App.h"
#include "platform/base/Text.h"
#include "platform/db/Database.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/JetTranslator.h"
#include "platform/db/JetValues.h"
#include "platform/db/StatementRow.h"
#include "platform/db/StoredValue.h"
#include "plausi/PlausiState.h"
#include "surveys/scd011/ClassPupilSums.h"

#include <QHash>

#include <array>
#include <optional>

namespace surveys::scd011 {


namespace {

bool IsUpperSchoolForm(const QString& form)
{
    static const QStringList kForms = {QStringLiteral("GY"), QStringLiteral("SG"), QStringLiteral("GE"),
                                       QStringLiteral("PS"), QStringLiteral("GM")};
    return kForms.contains(form);
}

const QStringList& FemaleDenominationColumns()
{
    static const QStringList columns = [] {
        QStringList c;
        for (const QString& column : DenominationColumns())
            c.append(column + u'W');
        return c;
    }();
    return columns;
}

const QStringList& ResetColumns()
{
    static const QStringList columns = {QStringLiteral("S4237"), QStringLiteral("S4237W"), QStringLiteral("S4238"),
                                        QStringLiteral("S4238W")};
    return columns;
}

// A whole number as the database layer reads it from a stored integer;
// none for any other value.
std::optional<qint64> StoredWholeNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int: return *static_cast<const int*>(v.constData());
    case QMetaType::Short: return *static_cast<const short*>(v.constData());
    case QMetaType::LongLong: return *static_cast<const qlonglong*>(v.constData());
    default: return std::nullopt;
    }
}

bool SameValue(const QVariant& a, const QVariant& b)
{
    // Two stored whole numbers, compared as they are.
    if (const auto x = StoredWholeNumber(a))
        if (const auto y = StoredWholeNumber(b))
            return *x == *y;
    const bool nullA = platform::db::isNull(a);
    const bool nullB = platform::db::isNull(b);
    if (nullA || nullB)
        return nullA == nullB;
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return a.toString() == b.toString();
    return platform::db::toLong(a) == platform::db::toLong(b);
}

// The columns of a religion row that the recalculation reads and writes,
// in the order in which its statement names them: their places are known
// without asking the recordset for a name, which for every value of every
// row cost more than the rest of the work.
namespace at {
constexpr int kReset = 0;  // the four of ResetColumns
constexpr int kFocus = 4;
constexpr int kLevel = 5;
constexpr int kSection = 6;
constexpr int kTotal = 7;
constexpr int kFemaleTotal = 8;
constexpr int kClassPupils = 9;
constexpr int kClassGirls = 10;
constexpr int kDenominations = 11;        // the ten of DenominationColumns
constexpr int kFemaleDenominations = 21;  // and their girls' counts
constexpr int kSort = 31;                 // the order group
constexpr int kId = 32;                   // the row's id, by which it is written
}  // namespace at

const QString& RecalculationStatement()
{
    static const QString statement = []() -> QString {
        QStringList columns = ResetColumns();
        columns << QStringLiteral("S42FSP") << QStringLiteral("S42SL") << QStringLiteral("S42SGL")
                << QStringLiteral("S4231") << QStringLiteral("S4231W") << QStringLiteral("S42KLDZ")
                << QStringLiteral("S42KLDW");
        Q_ASSERT(columns.size() == at::kDenominations);
        columns << DenominationColumns();
        Q_ASSERT(columns.size() == at::kFemaleDenominations);
        columns << FemaleDenominationColumns();
        Q_ASSERT(columns.size() == at::kSort);
        columns << QStringLiteral("S42SORT");
        Q_ASSERT(columns.size() == at::kId);
        columns << QStringLiteral("S42SatzID");
        // The rows are read once as they go by and written by their id
        // afterwards: an updatable set first reads every row's key and then
        // the rows in batches, which for the few rows of a school cost more
        // than the recalculation.
        return u"Select " + columns.join(u", ") + u" from Satz42 WHERE zSNR = ?";
    }();
    return statement;
}

}  // namespace

QString ReligionRowKey(const core::SchoolContext& school, const QString& level, const QString& focus,
                       const QString& section)
{
    if (school.IsVocationalCollege)
        return level.trimmed() + focus.trimmed();
    if (school.IsSpecialNeedsSchool || school.IsWaldorfSchool)
        return focus.trimmed();
    if (school.SchoolForm == u"G " && school.IsCompoundSchool)
        return level.trimmed() + section.trimmed();
    return level.trimmed();
}

namespace {

// The order groups of a school's religion rows: the sort value and the
// rows that take it; a later group overrides an earlier one.
struct SortGroup {
    const char* value;
    const char* rows;
};

// The kinds of general school whose groups differ.
enum class SortKind { Other, Upper, UpperPS };

SortKind SortKindOf(const core::SchoolContext& school)
{
    if (school.SchoolForm == u"PS")
        return SortKind::UpperPS;
    return IsUpperSchoolForm(school.SchoolForm) ? SortKind::Upper : SortKind::Other;
}

QList<SortGroup> SortGroups(SortKind kind)
{
    QList<SortGroup> groups;
    if (kind == SortKind::Other) {
        groups.append(SortGroup{"0", "Left$(S42SL, 1) <> 'E'"});
        groups.append(SortGroup{"-1", "(Left$(S42SL, 1) = 'E' Or Right$(Trim(S42SL), 1) = 'E')"});
    } else {
        groups.append(SortGroup{"0", "Left$(S42SL, 1) <> 'E' And Left$(S42SL, 1) <> 'Q'"});
        groups.append(SortGroup{"1", "(Left$(S42SL, 1) = 'E' Or left$(Trim(S42SL), 1) = 'Q')"});
    }
    if (kind == SortKind::UpperPS)
        groups.append(SortGroup{"-1", "Left$(S42SL, 1) = 'E' and left$(Trim(S42SL), 2) <> 'EF'"});
    return groups;
}

// The groups one after the other, each naming the school once, bound.
QStringList SortStatements(const core::SchoolContext& school)
{
    QStringList statements;
    if (!school.IsGeneralSchool)
        return statements;
    for (const SortGroup& g : SortGroups(SortKindOf(school)))
        statements << u"Update Satz42 SET S42SORT = " + QLatin1String(g.value) + u" Where zSNR = ? And "
                          + QLatin1String(g.rows);
    return statements;
}

// The groups in one statement taking the school's number bound: each row
// gets the value of the last group that takes it, and a row no group takes
// is not written, as after the statements one after the other.
QString MakeSortStatement(const QList<SortGroup>& groups)
{
    QString value = QStringLiteral("S42SORT");
    QStringList rows;
    for (const SortGroup& g : groups) {
        value = u"IIf(" + QLatin1String(g.rows) + u", " + QLatin1String(g.value) + u", " + value + u')';
        rows << u'(' + QLatin1String(g.rows) + u')';
    }
    return u"Update Satz42 SET S42SORT = " + value + u" Where zSNR = ? And (" + rows.join(u" Or ") + u')';
}

// The statement of the school's kind; "" when its rows have no order.
const QString& SortStatement(const core::SchoolContext& school)
{
    static const QString none;
    static const QString made[] = {MakeSortStatement(SortGroups(SortKind::Other)),
                                   MakeSortStatement(SortGroups(SortKind::Upper)),
                                   MakeSortStatement(SortGroups(SortKind::UpperPS))};
    return school.IsGeneralSchool ? made[static_cast<int>(SortKindOf(school))] : none;
}

}  // namespace

QStringList ReligionSortStatements(const core::SchoolContext& school)
{
    return SortStatements(school);
}

std::optional<int> ReligionSortKey(const core::SchoolContext& school, const QVariant& level)
{
    // A Null level meets no group: Left$ and Trim of Null are Null.
    if (!school.IsGeneralSchool || platform::db::isNull(level))
        return std::nullopt;
    const QString text = platform::db::toText(level);
    const QString first = text.left(1);
    const QString trimmed = platform::text::TrimBlanks(text);
    // The statements compare with the texts' collation: case and blanks at
    // the end do not count.
    static const QString E = QStringLiteral("E");
    static const QString Q = QStringLiteral("Q");
    static const QString EF = QStringLiteral("EF");
    const auto is = [](const QString& part, const QString& letters) {
        return platform::db::compareJetText(part, letters) == 0;
    };
    // The groups in the statements' order, a later one overriding.
    std::optional<int> key;
    switch (SortKindOf(school)) {
    case SortKind::Other:
        if (!is(first, E))
            key = 0;
        if (is(first, E) || is(trimmed.right(1), E))
            key = -1;
        break;
    case SortKind::Upper:
    case SortKind::UpperPS:
        if (!is(first, E) && !is(first, Q))
            key = 0;
        if (is(first, E) || is(trimmed.left(1), Q))
            key = 1;
        if (SortKindOf(school) == SortKind::UpperPS && is(first, E) && !is(trimmed.left(2), EF))
            key = -1;
        break;
    }
    return key;
}

const QStringList& DenominationColumns()
{
    static const QStringList columns = {
        QStringLiteral("S4222"), QStringLiteral("S4223"), QStringLiteral("S4224"), QStringLiteral("S4225"),
        QStringLiteral("S4226"), QStringLiteral("S4227"), QStringLiteral("S4239"), QStringLiteral("S4228"),
        QStringLiteral("S4229"), QStringLiteral("S4250")};
    return columns;
}

platform::Status SetReligionSortKeys(core::App& app)
{
    platform::db::Database* db = app.db.SurveyDb.get();
    if (!db)
        return platform::Error{3420, QStringLiteral("KVQPC.MDB ist nicht geöffnet.")};
    const core::SchoolContext& school = app.school;
    if (!school.IsGeneralSchool)
        return {};
    // One statement; a school without rows finds none to write.
    const QString& statement = SortStatement(school);
    if (statement.isEmpty())
        return {};
    if (auto r = db->execute(statement, {school.CurrentSchoolNumber}); !r.ok())
        return r.error();
    return {};
}

namespace {

// The sum of counts as DenominationTotal gives it, over the counts in place.
QVariant TotalOf(const QVariant* counts, int n)
{
    qint64 sum = 0;
    for (int i = 0; i < n; ++i) {
        const QVariant& v = counts[i];
        // The counts are stored as whole numbers: taken as they are, without
        // the way over a floating-point number that any other value takes.
        if (const auto whole = StoredWholeNumber(v))
            sum += *whole;
        else if (platform::db::isNull(v))
            return {};
        else
            sum += platform::db::toLong(v);
    }
    return sum > 32767 ? 9999 : static_cast<int>(sum);
}

// Whether a stored order group is the whole number the sort statement
// would write; anything else (Null, a fraction, a text) is written.
bool HoldsSortKey(const QVariant& stored, int key)
{
    const auto n = StoredWholeNumber(stored);
    return n && *n == key;
}

}  // namespace

platform::Status RecalculateReligionRows(core::App& app, SortKeys sortKeys)
{
    platform::db::Database* db = app.db.SurveyDb.get();
    if (!db)
        return platform::Error{3420, QStringLiteral("KVQPC.MDB ist nicht geöffnet.")};
    const core::SchoolContext& school = app.school;

    // Every row, from the stored values; only what changed is written.
    QHash<QString, std::pair<int, int>> sums;
    for (const plausi::ClassPupilSum& s : std::as_const(plausi::State(app).ClassPupilSums))
        if (!sums.contains(s.key))
            sums.insert(s.key, {s.pupils, s.girls});

    const int resetCount = static_cast<int>(ResetColumns().size());
    const int denominationCount = static_cast<int>(DenominationColumns().size());
    const bool compoundPrimary = school.SchoolForm == u"G " && school.IsCompoundSchool;
    const bool keepsNoLevel = school.IsSpecialNeedsSchool || school.IsWaldorfSchool;
    // The order groups go with the row's other changes where the level they
    // follow stays as it is.
    const bool withSortKeys = sortKeys == SortKeys::Set && school.IsGeneralSchool && !keepsNoLevel;
    QList<std::pair<int, QVariant>> changes;
    changes.reserve(at::kId);
    // A row's values, each read once.
    std::array<QVariant, at::kId + 1> v;
    // The writes, gathered by the columns they change: the rows of one set
    // of columns (most often the totals and the class pupils) go through
    // one statement.
    QHash<QByteArray, QList<QVariantList>> writes;
    QList<QByteArray> order;
    // The fields' formats, each made when a value is first written to it.
    std::array<std::optional<platform::db::FieldFormat>, at::kId> formats;
    // The fields' names, for the write statements after the walk.
    std::array<QString, at::kId> names;
    // The rows walked straight from the statement, without a recordset:
    // each value is read once by its place anyway.
    const auto recalculate = [&](const platform::db::StatementRow& r) -> platform::Status {
        for (int c = 0; c <= at::kId; ++c)
            v[c] = r.value(c);
        changes.clear();
        auto set = [&](int column, const QVariant& value) {
            if (!SameValue(v[column], value))
                changes.append({column, value});
        };
        if (!school.IsVocationalCollege) {
            bool anySet = false;
            for (int c = at::kReset; c < at::kReset + resetCount; ++c)
                anySet = anySet || platform::db::toLong(v[c]) > 0;
            if (anySet)
                for (int c = at::kReset; c < at::kReset + resetCount; ++c)
                    set(c, 0);
        }
        const QString focus = platform::db::toText(v[at::kFocus]);
        if (school.IsGeneralSchool && !focus.isEmpty() && focus != u"  ")
            set(at::kFocus, QString());
        // A level of one blank is kept, as the religion window leaves it.
        const QString level = platform::db::toText(v[at::kLevel]);
        if (keepsNoLevel && !level.isEmpty() && level != u" ")
            set(at::kLevel, QString());

        set(at::kTotal, TotalOf(&v[at::kDenominations], denominationCount));
        // A Null girls' count gives an empty total, as the pupils' does.
        set(at::kFemaleTotal, TotalOf(&v[at::kFemaleDenominations], denominationCount));

        // The key from the level as read: a school whose level is emptied
        // keys its rows by the focus alone.
        const QString section = compoundPrimary ? platform::db::toText(v[at::kSection]) : QString();
        const QString key = ReligionRowKey(school, level, school.IsGeneralSchool ? QString() : focus, section);
        const auto found = sums.constFind(key);
        set(at::kClassPupils, found == sums.cend() ? 0 : found->first);
        set(at::kClassGirls, found == sums.cend() ? 0 : found->second);

        if (withSortKeys)
            if (const std::optional<int> sort = ReligionSortKey(school, v[at::kLevel]);
                sort && !HoldsSortKey(v[at::kSort], *sort))
                changes.append({at::kSort, *sort});

        if (changes.isEmpty())
            return {};
        QByteArray mask(at::kId, '0');
        QVariantList values;
        values.reserve(changes.size() + 1);
        for (const auto& [column, value] : std::as_const(changes)) {
            // The value as the field stores it: a count beyond the field's
            // range fails here, as it would when the row is edited.
            std::optional<platform::db::FieldFormat>& format = formats[column];
            if (!format) {
                names[column] = r.fieldName(column);
                format = platform::db::FieldFormat{names[column], r.fieldType(column), true, 0};
            }
            auto stored = platform::db::storedValue(*format, value);
            if (!stored.ok())
                return stored.error();
            mask[column] = '1';
            values.append(stored.value());
        }
        values.append(v[at::kId]);
        auto it = writes.find(mask);
        if (it == writes.end()) {
            it = writes.insert(mask, {});
            order.append(mask);
        }
        it->append(values);
        return {};
    };
    platform::Status failed;
    const platform::Status walked =
        db->forEachRow(RecalculationStatement(), {school.CurrentSchoolNumber}, [&](const platform::db::StatementRow& r) {
            failed = recalculate(r);
            return failed.ok();
        });
    if (!walked.ok())
        return walked;
    if (!failed.ok())
        return failed;
    for (const QByteArray& mask : std::as_const(order)) {
        QStringList assignments;
        for (int c = 0; c < at::kId; ++c)
            if (mask.at(c) == '1')
                assignments.append(names[c] + u" = ?");
        const QString statement = u"UPDATE Satz42 SET " + assignments.join(u", ") + u" WHERE S42SatzID = ?";
        if (auto done = db->executeMany(statement, writes.value(mask)); !done.ok())
            return done.error();
    }
    return {};
}

QVariant DenominationTotal(const QList<QVariant>& counts)
{
    return TotalOf(counts.constData(), static_cast<int>(counts.size()));
}

platform::Status sumSchueler(core::App& app)
{
    platform::db::Database* db = app.db.SurveyDb.get();
    if (!db)
        return platform::Error{3420, QStringLiteral("KVQPC.MDB ist nicht geöffnet.")};
    // A check of the whole form lets go of the class data's pupils; read
    // without them, every row would count 0 pupils of the class data.
    if (plausi::State(app).ClassPupilSums.isEmpty())
        if (platform::Status s = FillClassPupilSums(app); !s.ok())
            return s;
    platform::db::Transaction tx(*db);
    if (!tx.started().ok())
        return tx.started();
    if (platform::Status s = SetReligionSortKeys(app); !s.ok())
        return s;
    if (platform::Status s = RecalculateReligionRows(app); !s.ok())
        return s;
    return tx.commit();
}

}  // namespace surveys::scd011

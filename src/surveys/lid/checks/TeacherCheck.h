#pragma once

#include "plausi/CheckRun.h"
#include "plausi/DomainQuestions.h"
#include "plausi/data/TeacherCheckData.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <QString>

#include <array>
#include <cstddef>
#include <functional>
#include <utility>

namespace core {
class App;
}

// What every teacher check shares: the record of the teacher under check
// (its stored fields, its active detail rows, its age values), the run it
// belongs to, and the shape of a check function: named by its code, given
// the check context first and then exactly the teacher values the check
// sequence passes it.
namespace surveys::lid::checks {

// One teacher as the checks see it.
struct TeacherRecord {
    plausi::data::TeacherCheckRow teacher;
    plausi::data::TeacherChildRows children;
    // The reference date minus the birth date, both as numbers YYYYMMDD
    // (YYYYMM00 at Waldorf schools): 550000 is an age of 55 years. 0 when a
    // part of the birth date or the reference date is missing or no number.
    qint64 TeacherAgeNumber = 0;
    // "0" below 1, else the first two digits of TeacherAgeNumber.
    QString TeacherAgeText = QStringLiteral("0");
};

// A teacher's names (trimmed), birth date and gender, as the check for a
// second entry of the same person compares them.
struct TeacherPersonKey {
    QString L61JJ, L61MM, L61TT, L61MW, L61LNAM, L61VNAM;
    bool operator==(const TeacherPersonKey&) const = default;
};
inline size_t qHash(const TeacherPersonKey& k, size_t seed = 0)
{
    return qHashMulti(seed, k.L61JJ, k.L61MM, k.L61TT, k.L61MW, k.L61LNAM, k.L61VNAM);
}

// How many of the run's teachers carry a code, and how many are the same
// person, as the teachers stand (those prepared already with their padded
// day and month): counted once when first asked, then kept as each teacher
// is prepared, so that a teacher's count is found by key and not by a walk
// over every teacher.
struct TeacherTwinCounts {
    bool counted = false;
    QHash<QString, int> ofCode;
    QHash<TeacherPersonKey, int> ofPerson;
};

// What the run keeps beside its teachers.
struct TeacherRunData {
    TeacherTwinCounts twins;
    qint64 ReferenceDate1 = 0;
    qint64 ReferenceDate2 = 0;
    // Whether the whole-form check BVH failed: the control listing is then
    // filled after the whole-form checks.
    mutable bool BVHFailed = false;
    // Every stored row of the teacher last asked for in Satz62, Satz63,
    // Satz64, Satz71, Satz66, Satz67 and Satz65 (inactive rows too), read
    // once per teacher for the checks that need them (TeacherStoredRows).
    struct StoredRows {
        const void* record = nullptr;
        QString code;
        QVector<QVector<QVariant>> rows;
    };
    std::array<StoredRows, 7> storedRows;
    // In mode 1 the same rows of every teacher of the school, read once per
    // run and table, by the teacher code as the database compares it; not
    // complete when a code of the table has characters beyond ASCII.
    struct SchoolStoredRows {
        bool read = false;
        bool complete = true;
        QHash<QString, QVector<QVector<QVariant>>> rows;
    };
    std::array<SchoolStoredRows, 7> schoolStoredRows;
    // Answers of the office's tables, by the values asked for; the tables do
    // not change during a run.
    QHash<QString, QVector<std::pair<QString, QString>>> lehramtRangesOfFachrichtung;
    QHash<QString, QStringList> fachrichtungenOfLehramt;
    QHash<QString, qint64> officeCounts;
    // Answers of the school's own tables that no teacher check changes
    // (classes, master data), by statement and values.
    QHash<QString, QVariant> schoolAnswers;
    // The counts over the school's rows; a failing one is reported once per
    // run and answers -1.
    plausi::DomainQuestions domain;
};

using TeacherRun = plausi::CheckRun<TeacherRecord, TeacherRunData>;

TeacherPersonKey PersonKeyOf(const plausi::data::TeacherCheckRow& t);
// The run's counts, counted over its teachers at the first call.
const TeacherTwinCounts& TwinCountsOf(TeacherRun& run);

// The context a check works in. A check that finds its condition calls
// fail() (after setInfo() for its detail text); the run records the code
// once when the check returns. A check that records per offending row calls
// recordRow() for each, with its own detail text.
class TeacherCheck {
public:
    TeacherCheck(TeacherRun& run, const TeacherRecord* record) : run(run), m_record(record) { run.setInfo(QString()); }

    TeacherRun& run;

    // The teacher under check; only per-teacher checks may ask.
    const TeacherRecord& record() const { return *m_record; }
    const plausi::data::TeacherChildRows& children() const { return m_record->children; }
    core::App& app() const { return run.app; }
    plausi::CheckRunMode mode() const { return run.mode; }

    void setInfo(const QString& text) { run.setInfo(text); }
    void fail()
    {
        m_passed = false;
        run.markFound();
    }
    void recordRow(const QString& code) { run.record(code); }
    bool passed() const { return m_passed; }

private:
    const TeacherRecord* m_record;
    bool m_passed = true;
};

// The values a check is given after its context: teacher fields as text, or
// numbers converted from them.
enum class TeacherArgKind { Text, Number };

struct TeacherArgValues {
    std::array<const QString*, 12> text{};
    std::array<double, 12> number{};
};

using TeacherCheckCall = std::function<void(TeacherCheck&, const TeacherArgValues&)>;

namespace detail {

template <typename P>
struct TeacherArgOf;

template <>
struct TeacherArgOf<const QString&> {
    static constexpr TeacherArgKind kind = TeacherArgKind::Text;
    static const QString& get(const TeacherArgValues& a, std::size_t i) { return *a.text[i]; }
};

template <>
struct TeacherArgOf<double> {
    static constexpr TeacherArgKind kind = TeacherArgKind::Number;
    static double get(const TeacherArgValues& a, std::size_t i) { return a.number[i]; }
};

}  // namespace detail

// A check function of a family's table: its code, the call and the kinds of
// the values it takes. arity -1 takes whatever the sequence passes (a probe).
struct TeacherCheckFunction {
    const char* code = nullptr;
    TeacherCheckCall call;
    std::array<TeacherArgKind, 12> kinds{};
    int arity = 0;

    TeacherCheckFunction() = default;

    // A row of a family's table, {"AA", AA}: the kinds of the values come
    // from the check's parameters after its context.
    template <typename... P>
    TeacherCheckFunction(const char* checkCode, void (*check)(TeacherCheck&, P...))
        : code(checkCode), arity(static_cast<int>(sizeof...(P)))
    {
        static_assert(sizeof...(P) <= 12, "a teacher check takes at most twelve values");
        call = [check](TeacherCheck& c, const TeacherArgValues& a) {
            [&]<std::size_t... I>(std::index_sequence<I...>) {
                check(c, detail::TeacherArgOf<P>::get(a, I)...);
            }(std::index_sequence_for<P...>{});
        };
        std::size_t i = 0;
        ((kinds[i++] = detail::TeacherArgOf<P>::kind), ...);
    }
};

// Whether one of the teacher's Lehramt rows holds one of the codes.
bool HoldsLehramt(const TeacherCheck& c, std::initializer_list<const char16_t*> codes);

}  // namespace surveys::lid::checks

// The 25 checks of the boarding places, each named by its code. K is the
// kind (X97INT), M, W, N the possible places for boys only, girls only and
// gender-neutral, MB, WB, NB the occupied ones.
#include "surveys/small/boarding/checks/BoardingCheckRun.h"

#include "core/App.h"
#include "platform/db/JetValues.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace surveys::small::boarding::checks {

namespace {

using Row = plausi::data::BoardingCheckRow;

// A value the check cannot read ends it; the run names the check and does
// not mark the form checked.
struct Unreadable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

int Number(const QString& text)
{
    const std::optional<int> n = BoardingNumber(text);
    if (!n)
        throw Unreadable("keine Zahl: " + text.toStdString());
    return *n;
}

struct Places {
    QString K;  // trimmed
    int M, W, N, MB, WB, NB;
};

Places Read(const Row& r)
{
    return {r.X97INT.trimmed(),  Number(r.X97INTM),  Number(r.X97INTW), Number(r.X97INTN),
            Number(r.X97INTMB), Number(r.X97INTWB), Number(r.X97INTNB)};
}

bool Judge(BoardingRun& run, const char* code, bool found)
{
    if (!found)
        return true;
    run.record(QString::fromLatin1(code));
    return false;
}

const QString& Code(BoardingRun& run)
{
    return run.extra().boardingCode;
}

bool Vocational(BoardingRun& run)
{
    return run.extra().vocational;
}

// A looked-up value as a 16-bit whole number, halves to the even one;
// what is missing or no such number ends the check.
int DirectoryWholeNumber(const QVariant& v)
{
    if (platform::db::isNull(v))
        throw Unreadable("Wert fehlt");
    bool ok = false;
    const double d = platform::db::toText(v).trimmed().toDouble(&ok);
    if (!ok)
        throw Unreadable("keine Zahl");
    const double rounded = std::nearbyint(d);
    if (rounded < std::numeric_limits<qint16>::min() || rounded > std::numeric_limits<qint16>::max())
        throw Unreadable("Überlauf");
    return static_cast<int>(rounded);
}

bool M(BoardingRun& run, const Row& r)
{
    return Judge(run, "M", r.X97INT.trimmed().isEmpty());
}

bool M1(BoardingRun& run, const Row& r)
{
    const Places p = Read(r);
    return Judge(run, "M1", p.K == u"0" && (p.M > 0 || p.W > 0 || p.N > 0));
}

bool M12(BoardingRun& run, const Row& r)
{
    return Judge(run, "M12", r.X97INT.trimmed() == u"0" && Code(run) != u"0");
}

bool M13(BoardingRun& run, const Row& r)
{
    return Judge(run, "M13", r.X97INT.trimmed() != u"0" && Code(run) == u"0");
}

bool M14(BoardingRun& run, const Row& r)
{
    const QString k = r.X97INT.trimmed();
    return Judge(run, "M14", (k == u"2" || k == u"3") && Code(run) == u"1");
}

bool M15(BoardingRun& run, const Row& r)
{
    const QString k = r.X97INT.trimmed();
    return Judge(run, "M15", (k == u"1" || k == u"3") && Code(run) == u"2");
}

bool M16(BoardingRun& run, const Row& r)
{
    const QString k = r.X97INT.trimmed();
    return Judge(run, "M16", (k == u"1" || k == u"2") && Code(run) == u"3");
}

bool M21(BoardingRun& run, const Row& r)
{
    const Places p = Read(r);
    const bool wrong = Vocational(run) ? (p.M == 0 || p.W > 0 || p.N > 0) : !(p.M > 0 && p.W == 0 && p.N == 0);
    return Judge(run, "M21", p.K == u"1" && wrong);
}

bool M22(BoardingRun& run, const Row& r)
{
    const Places p = Read(r);
    const bool wrong = Vocational(run) ? (p.M > 0 || p.W == 0 || p.N > 0) : !(p.M == 0 && p.W > 0 && p.N == 0);
    return Judge(run, "M22", p.K == u"2" && wrong);
}

bool M23(BoardingRun& run, const Row& r)
{
    const Places p = Read(r);
    const bool oneKindOnly = (p.M > 0 && p.W == 0 && p.N == 0) || (p.M == 0 && p.W > 0 && p.N == 0) ||
                             (p.M == 0 && p.W == 0 && p.N == 0);
    return Judge(run, "M23", p.K == u"3" && oneKindOnly);
}

bool M31(BoardingRun& run, const Row& r)
{
    const Places p = Read(r);
    const auto& t = run.extra().totals;
    return Judge(run, "M31", p.K == u"1" && t.K84S - t.K84SW < p.M);
}

bool M32(BoardingRun& run, const Row& r)
{
    const Places p = Read(r);
    const auto& t = run.extra().totals;
    return Judge(run, "M32", p.K == u"2" && p.W > t.K84SW + t.K84DIV + t.K84OAGR);
}

bool M33(BoardingRun& run, const Row& r)
{
    const Places p = Read(r);
    return Judge(run, "M33", p.K == u"3" && run.extra().totals.K84S < p.N);
}

bool M34(BoardingRun& run, const Row& r)
{
    const Places p = Read(r);
    // Without a stored K84S there is nothing to compare with.
    if (!run.extra().storedPupils)
        return true;
    return Judge(run, "M34", p.K == u"3" && p.M + p.W + p.N > *run.extra().storedPupils);
}

bool M41(BoardingRun& run, const Row& r)
{
    const Places p = Read(r);
    const bool few = (p.K == u"1" && p.M < 10) || (p.K == u"2" && p.W < 10) || (p.K == u"3" && p.M + p.W + p.N < 10);
    return Judge(run, "M41", !Vocational(run) && few);
}

bool M42(BoardingRun& run, const Row& r)
{
    const Places p = Read(r);
    return Judge(run, "M42", !Vocational(run) && p.K == u"1" && (p.M == p.W || p.M == p.N));
}

// The girls' twin of M42: the girls' places equal to the boys' or the
// gender-neutral ones.
bool M43(BoardingRun& run, const Row& r)
{
    const Places p = Read(r);
    return Judge(run, "M43", !Vocational(run) && p.K == u"2" && (p.W == p.M || p.W == p.N));
}

bool M51(BoardingRun& run, const Row& r)
{
    const Places p = Read(r);
    return Judge(run, "M51", p.M > 0 && p.MB == 0);
}

bool M52(BoardingRun& run, const Row& r)
{
    const Places p = Read(r);
    return Judge(run, "M52", p.W > 0 && p.WB == 0);
}

bool M53(BoardingRun& run, const Row& r)
{
    const Places p = Read(r);
    return Judge(run, "M53", p.N > 0 && p.NB == 0);
}

bool M61(BoardingRun& run, const Row& r)
{
    const Places p = Read(r);
    return Judge(run, "M61", p.M < p.MB);
}

bool M62(BoardingRun& run, const Row& r)
{
    const Places p = Read(r);
    return Judge(run, "M62", p.W < p.WB);
}

bool M63(BoardingRun& run, const Row& r)
{
    const Places p = Read(r);
    return Judge(run, "M63", p.N < p.NB);
}

bool M44(BoardingRun& run, const Row& r)
{
    const Places p = Read(r);
    return Judge(run, "M44", p.K == u"3" && p.N == p.M + p.W);
}

// The places offered differ from the directory's boarding places by more
// than a quarter, for a school that does not close before the survey year.
bool M69(BoardingRun& run, const Row& r)
{
    const QString k = r.X97INT.trimmed();
    if (k.isEmpty() || k == u"0" || !(Code(run) > u"0"))
        return true;
    const BoardingRunData& d = run.extra();
    const QString closing = platform::db::isNull(d.closingDate) ? QString() : platform::db::toText(d.closingDate);
    if (!(closing < d.closingLimit))
        return true;
    // A school the directory does not hold, or holds without places, gives
    // nothing to compare with.
    if (platform::db::isNull(d.directoryPlaces))
        return true;
    const Places p = Read(r);
    const int places = DirectoryWholeNumber(d.directoryPlaces);
    const int offered = p.M + p.W + p.N;
    return Judge(run, "M69", places * 0.75 > offered || offered > places * 1.25);
}

bool NotVocational(BoardingRun& run, const Row&)
{
    return !Vocational(run);
}

}  // namespace

std::optional<int> BoardingNumber(const QString& text)
{
    QString digits = text;
    digits.remove(u' ');
    if (digits.isEmpty())
        return 0;
    bool ok = false;
    const int n = digits.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

QList<BoardingCheck> BoardingCheckOrder()
{
    return {
        {"M", M},     {"M1", M1},   {"M12", M12}, {"M13", M13}, {"M14", M14}, {"M15", M15}, {"M16", M16},
        {"M21", M21}, {"M22", M22}, {"M23", M23}, {"M31", M31}, {"M32", M32}, {"M33", M33}, {"M34", M34},
        {"M41", M41}, {"M42", M42}, {"M43", M43}, {"M51", M51}, {"M52", M52}, {"M53", M53}, {"M61", M61},
        {"M62", M62}, {"M63", M63}, {"M44", M44, NotVocational}, {"M69", M69},
    };
}

}  // namespace surveys::small::boarding::checks

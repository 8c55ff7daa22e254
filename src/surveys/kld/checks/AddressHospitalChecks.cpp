// The control numbers per address (Satz88) against the classes taught at
// each address, and the hospital-school sheet (Satz89) of a special-needs
// or Waldorf school that the directory lists with the focus "KR".
#include "surveys/kld/checks/WholeFormCheckHelpers.h"

#include "platform/db/Database.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"

#include <cmath>
#include <stdexcept>

namespace surveys::kld::checks {

using namespace helpers;
using namespace wholeform;
using plausi::data::AddressTotalCheckRow;
using plausi::data::HospitalTotalCheckRow;

namespace {

// Records the code with "Adressmerkmal: " and the failing keys, in the
// order of the sheet's rows, when any row fails.
bool CheckAddresses(ClassRun& run, const char* code, const std::function<bool(const AddressTotalCheckRow&)>& fails)
{
    QStringList keys;
    for (const AddressTotalCheckRow& a : std::as_const(run.extra().addressTotals))
        if (fails(a))
            keys.append(a.K88ADKZ);
    if (keys.isEmpty())
        return true;
    run.setInfo(QStringLiteral("Adressmerkmal: ") + keys.join(QStringLiteral(", ")));
    return Fail(run, code);
}

// The pupils of the school's classes by address mark, in one question;
// at vocational colleges without the classes of "Z01".
QVector<std::pair<QString, double>> PupilsByAddress(ClassRun& run)
{
    core::App& app = run.app;
    platform::db::Database* db = app.db.SurveyDb.get();
    if (!db)
        throw std::runtime_error("KVQPC.MDB is not open");
    const QString statement =
        app.school.IsVocationalCollege
            ? QStringLiteral("SELECT K81ADKZ, Sum(K81S) FROM Satz81 WHERE K81SGL <> 'Z01' And zSNR = ? GROUP BY K81ADKZ")
            : QStringLiteral("SELECT K81ADKZ, Sum(K81S) FROM Satz81 WHERE zSNR = ? GROUP BY K81ADKZ");
    auto rs = db->openRecordset(statement, {School(run)});
    if (!rs.ok())
        throw std::runtime_error(rs.error().description.toStdString());
    QVector<std::pair<QString, double>> sums;
    if (platform::Status walked = platform::db::ForEachRow(*rs.value(), [&](platform::db::Recordset& r) {
        sums.append({platform::db::toText(r.value(0)), platform::db::vbaVal(platform::db::toText(r.value(1)))});
    }); !walked.ok())
        throw std::runtime_error(walked.error().description.toStdString());
    return sums;
}

// Condition H: the directory lists the school with the focus "KR" (a count
// that fails does not), and it is a special-needs or Waldorf school.
bool HospitalSchool(ClassRun& run)
{
    const core::SchoolContext& s = run.app.school;
    ClassRunData& d = run.extra();
    if (!d.hospitalFocusEntries)
        d.hospitalFocusEntries = DirectoryCount(run, QStringLiteral(" And FSP = 'KR'"));
    return *d.hospitalFocusEntries > 0 && (s.IsSpecialNeedsSchool || s.IsWaldorfSchool);
}

// A check of the hospital-school sheet: fails when a row fails.
bool CheckHospitalRows(ClassRun& run, const char* code, const std::function<bool(const HospitalTotalCheckRow&)>& fails)
{
    if (!HospitalSchool(run))
        return true;
    for (const HospitalTotalCheckRow& h : std::as_const(run.extra().hospitalTotals))
        if (fails(h))
            return Fail(run, code);
    return true;
}

bool HasTrack(const ClassRun& run, QStringView track)
{
    return AnyClass(run, [&](const ClassCheckRow& c) { return c.K81SGL == track; });
}

}  // namespace

bool Check88H(ClassRun& run)
{
    return CheckAddresses(run, "88H", [](const AddressTotalCheckRow& a) { return a.K88S < 0; });
}

bool Check88Z(ClassRun& run)
{
    if (run.extra().addressTotals.isEmpty())
        return true;
    const QVector<std::pair<QString, double>> sums = PupilsByAddress(run);
    return CheckAddresses(run, "88Z", [&](const AddressTotalCheckRow& a) {
        double pupils = 0;
        for (const auto& [address, sum] : sums)
            if (platform::db::compareJetText(address, a.K88ADKZ) == 0)
                pupils += sum;
        return static_cast<int>(std::nearbyint(pupils)) != a.K88S;
    });
}

// The loaded values are numbers always: the six checks of a number pass.
bool Check89A(ClassRun&)
{
    return true;
}

bool Check89AS(ClassRun&)
{
    return true;
}

bool Check89BT(ClassRun&)
{
    return true;
}

bool Check89BTS(ClassRun&)
{
    return true;
}

bool Check89BV(ClassRun&)
{
    return true;
}

bool Check89BVS(ClassRun&)
{
    return true;
}

bool Check89KAB(ClassRun& run)
{
    return CheckHospitalRows(run, "89KAB",
                             [&](const HospitalTotalCheckRow& h) { return h.K89AS != 0 && !HasTrack(run, u"AB"); });
}

bool Check89KBT(ClassRun& run)
{
    return CheckHospitalRows(run, "89KBT",
                             [&](const HospitalTotalCheckRow& h) { return h.K89BTS != 0 && !HasTrack(run, u"BT"); });
}

bool Check89KBV(ClassRun& run)
{
    return CheckHospitalRows(run, "89KBV",
                             [&](const HospitalTotalCheckRow& h) { return h.K89BVS != 0 && !HasTrack(run, u"BV"); });
}

bool Check89KR(ClassRun& run)
{
    return CheckHospitalRows(run, "89KR", [&](const HospitalTotalCheckRow& h) {
        return h.K89AS == 0 && h.K89BTS == 0 && h.K89BVS == 0
               && AnyClass(run, [](const ClassCheckRow& c) { return c.K81FSP == u"KR"; });
    });
}

// The averages of the sheet must not simply repeat the pupils of the
// hospital classes.
bool Check89SZ1(ClassRun& run)
{
    if (!HospitalSchool(run))
        return true;
    int classes = 0;
    for (const ClassCheckRow& c : run.records())
        if (In(c.K81SGL.trimmed(), {u"AB", u"BT", u"BV"}))
            classes += c.K81S;
    double average = 0;
    for (const HospitalTotalCheckRow& h : std::as_const(run.extra().hospitalTotals))
        average = std::nearbyint(average + h.K89AS + h.K89BTS + h.K89BVS);
    return average > 0 && average == classes ? Fail(run, "89SZ1") : true;
}

bool Check89SZ2(ClassRun& run)
{
    return CheckHospitalRows(run, "89SZ2", [](const HospitalTotalCheckRow& h) {
        return (h.K89AS > 0 || h.K89BTS > 0 || h.K89BVS > 0) && h.K89AS == h.K89ASSBH && h.K89BTS == h.K89BTSSBH
               && h.K89BVS == h.K89BVSSBH;
    });
}

bool Check89VA(ClassRun& run)
{
    return CheckHospitalRows(run, "89VA", [](const HospitalTotalCheckRow& h) { return h.K89ASSBH > h.K89AS; });
}

bool Check89VBT(ClassRun& run)
{
    return CheckHospitalRows(run, "89VBT", [](const HospitalTotalCheckRow& h) { return h.K89BTSSBH > h.K89BTS; });
}

bool Check89VBV(ClassRun& run)
{
    return CheckHospitalRows(run, "89VBV", [](const HospitalTotalCheckRow& h) { return h.K89BVSSBH > h.K89BVS; });
}

}  // namespace surveys::kld::checks

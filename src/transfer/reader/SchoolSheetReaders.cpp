#include "transfer/reader/SchoolSheetReaders.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "plausi/SchoolFormContext.h"
#include "transfer/layouts/RecordLayouts.h"
#include "transfer/reader/DepartmentDataReading.h"

namespace transfer::reader {

namespace db = platform::db;

namespace {

const ReaderLayout kRecord88 = ReaderLayoutOf(layouts::Record88());

const char16_t* const kHospitalColumns[] = {u"K89AS", u"K89ASSBH", u"K89BTS", u"K89BTSSBH", u"K89BVS", u"K89BVSSBH"};

const ReaderLayout kRecord89 = ReaderLayoutOf(layouts::Record89());

const ReaderLayout kRecord90 = ReaderLayoutOf(layouts::Record90());

// Before "620" (by the code's last three characters) the fields lie further back.
bool Before620(const CutContext& c) { return c.file.olderThanNumber(u"620"); }

const ReaderLayout kRecord91{
    QStringLiteral("91"),
    {
        {u"", Cut::Skipped, 5, Before620},
        {u"X91MONAT", Cut::AsCut, 2, nullptr, Merge::NewRowOnly},
        {u"X91JAHR", Cut::AsCut, 4, nullptr, Merge::NewRowOnly},
        {u"", Cut::Skipped, 4, Before620},
        {u"X91S", Cut::WholeNumber, 4, nullptr, Merge::Add},
    },
};

const ReaderLayout kRecord92{
    QStringLiteral("92"),
    {
        {u"X92KS", Cut::Val, 4, nullptr, Merge::Add},
        {u"X92KC", Cut::Val, 4, nullptr, Merge::Add},
        {u"X92KB", Cut::Val, 4, nullptr, Merge::Add},
        {u"X92KA", Cut::Val, 4, nullptr, Merge::Add},
        {u"X92KU", Cut::Val, 4, nullptr, Merge::Add},
        {u"X92FEHL", Cut::Val, 1, nullptr, Merge::Set},
    },
};

const ReaderLayout kRecord99{
    QStringLiteral("99"),
    {
        {u"X99SPTV", Cut::Val, 4, nullptr, Merge::Add},
        {u"X99SPTVW", Cut::Val, 4, nullptr, Merge::Add},
        {u"X99SPTK", Cut::Val, 4, nullptr, Merge::Add},
        {u"X99SPTKW", Cut::Val, 4, nullptr, Merge::Add},
    },
};

// A sheet of one row per school: merge mode edits the school's row (also
// the one a first line of the file made), replace mode adds one per line.
TableTarget SchoolRow(const QString& table, bool deleteFirst)
{
    return TableTarget{table, ModeOf(deleteFirst), {QStringLiteral("zSNR")}, {}};
}

// The lines of a record type cut by its layout and stored as they are, each
// by its one row. afterOpen runs in the reader's transaction once the table
// is opened (and in replace mode emptied), before the lines.
void ReadPlain(ReaderCall& call, bool deleteFirst, const ReaderLayout& layout, TableTarget target,
               const std::function<void(PlainRecord&)>& adjust = {}, const std::function<void()>& afterOpen = {})
{
    core::App& app = call.app;
    if (!app.db.SurveyDb)
        return;
    TableStore rows(app, *app.db.SurveyDb, std::move(target));
    ReadRecordRun(
        call, layout.recordType, OneWritePerLine(),
        [&]() -> platform::Status {
            if (platform::Status s = rows.open(); !s.ok())
                return s;
            if (afterOpen)
                afterOpen();
            return {};
        },
        [&](const QString& line) {
            const CutContext context{call.values, app, static_cast<int>(line.size()), deleteFirst, 0};
            PlainRecord row = CutLine(line, layout, context);
            if (adjust)
                adjust(row);
            return StoredLineOutcome(rows.store(row), row);
        });
}

}  // namespace

const ReaderLayout& Record88Layout() { return kRecord88; }
const ReaderLayout& Record89Layout() { return kRecord89; }
const ReaderLayout& Record90Layout() { return kRecord90; }
const ReaderLayout& Record91Layout() { return kRecord91; }
const ReaderLayout& Record92Layout() { return kRecord92; }
const ReaderLayout& Record99Layout() { return kRecord99; }

void ReadSatz88(ReaderCall& call, bool deleteFirst)
{
    core::App& app = call.app;
    if (!app.db.SurveyDb)
        return;
    // A school with addresses and no control row gets one per address key.
    db::Database& survey = *app.db.SurveyDb;
    const QString school = app.school.CurrentSchoolNumber;
    const auto fillControls = [&] {
        const auto addresses = survey.countRows(QStringLiteral("SELECT zSNR FROM Satz02 WHERE zSNR = ?"), {school});
        const auto controls = survey.countRows(QStringLiteral("SELECT zSNR FROM Satz88 WHERE zSNR = ?"), {school});
        if (!addresses.ok() || !controls.ok() || addresses.value() < 1 || controls.value() != 0)
            return;
        // Without control rows the school's addresses count no pupils.
        core::ShowFailureOf(app, QStringLiteral("Fehler beim Anlegen der Summenzeilen der Adressen"),
                            survey.execute(QStringLiteral("INSERT INTO Satz88 (zSNR, K88ADKZ, K88S) SELECT zSNR, "
                                                          "B02Merkmal, 0 FROM Satz02 WHERE zSNR = ?"),
                                           {school}));
    };
    // Without lines the control rows are final once the table is opened:
    // they are filled in the reader's own transaction, else after the lines.
    const bool withoutLines = call.file.firstRun(QStringLiteral("88")).count == 0;
    // The row of the address key, whatever its case.
    ReadPlain(call, deleteFirst, kRecord88,
              TableTarget{QStringLiteral("Satz88"), ModeOf(deleteFirst), {QStringLiteral("K88ADKZ")}, {}}, {},
              withoutLines ? std::function<void()>(fillControls) : std::function<void()>());
    if (!withoutLines)
        fillControls();
}

void ReadSatz89(ReaderCall& call, bool deleteFirst)
{
    core::App& app = call.app;
    if (call.file.firstRun(QStringLiteral("89")).count > 0)
        core::ShowReadFailureOf(app, plausi::LoadAttachedSchoolForms(app));
    // Whether the school teaches hospital classes, asked per line.
    const auto hospital = [&] {
        const core::SchoolContext& school = app.school;
        if ((school.SchoolStructureCode == u"621" && school.IsSpecialNeedsSchool) || school.IsWaldorfSchool)
            return true;
        return call.services && call.services->IsFspOfSchool && call.services->IsFspOfSchool(app, QStringLiteral("KR"));
    };
    ReadPlain(call, deleteFirst, kRecord89, SchoolRow(QStringLiteral("Satz89"), deleteFirst), [&](PlainRecord& row) {
        const bool teaches = hospital();
        for (const char16_t* c : kHospitalColumns) {
            const QString column = ColumnName(c);
            // Single-precision values such as 012.5.
            const double value = static_cast<float>(db::toNumber(row.value(column)).value_or(0.0));
            if (!teaches)
                row.set(column, 0.0, Merge::Set);
            else if (value > 0)
                row.set(column, value, Merge::Add);  // an empty stored value counts as 0
            else if (deleteFirst)
                row.values.removeIf([&](const PlainValue& v) { return v.column == column; });
            else
                row.set(column, 0.0, Merge::SetWhenEmpty);
        }
    });
}

void ReadSatz90(ReaderCall& call, bool deleteFirst)
{
    if (call.values.olderThan(u"V710"))
        return;
    const bool waldorf = call.app.school.IsWaldorfSchool;
    ReadPlain(call, deleteFirst, kRecord90, SchoolRow(QStringLiteral("Satz90"), deleteFirst), [&](PlainRecord& row) {
        if (!waldorf)
            for (const char16_t* c : {u"X90DFKGR", u"X90DFKTI"})
                row.set(ColumnName(c), row.value(ColumnName(c)), Merge::NewRowOnly);
        row.set(QStringLiteral("X90BF"), db::toNumber(row.value(QStringLiteral("X90BF"))).value_or(0) != 0, Merge::Set);
    });
}

void ReadSatz91(ReaderCall& call, bool deleteFirst)
{
    ReadPlain(call, deleteFirst, kRecord91,
              TableTarget{QStringLiteral("Satz91A"), ModeOf(deleteFirst),
                          {QStringLiteral("X91MONAT"), QStringLiteral("X91JAHR")}, {}},
              [](PlainRecord& row) {
                  // A 16-bit whole number.
                  const PlainValue* pupils = row.find(QStringLiteral("X91S"));
                  if (pupils && (pupils->value.toLongLong() > 32767 || pupils->value.toLongLong() < -32768)) {
                      row.errors.append(QStringLiteral("X91S: Überlauf"));
                      row.values.removeIf([](const PlainValue& v) { return v.column == u"X91S"; });
                  }
              });
}

void ReadSatz92(ReaderCall& call, bool deleteFirst)
{
    ReadPlain(call, deleteFirst, kRecord92, SchoolRow(QStringLiteral("Satz92"), deleteFirst), [](PlainRecord& row) {
        row.set(QStringLiteral("X92FEHL"), db::toNumber(row.value(QStringLiteral("X92FEHL"))).value_or(0) != 0, Merge::Set);
    });
}

void ReadSatz99(ReaderCall& call, bool deleteFirst)
{
    ReadPlain(call, deleteFirst, kRecord99, SchoolRow(QStringLiteral("Satz99"), deleteFirst));
}

}  // namespace transfer::reader

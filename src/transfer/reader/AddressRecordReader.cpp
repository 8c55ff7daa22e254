/*
 * Reads the lines of record 02 into the school's rows of Satz02 and keeps two dependent tables in
 * step. A line is cut either by the record layout or, for default data, by the default-data
 * layout; both give a PlainRecord that ReadAddresses adjusts and stores. In the cases that call
 * for it, the line also adds a control row to Satz88. After default data, VorgabeADR is rebuilt
 * from the finished Satz02, so that step has to come last. ReadDefaultAddresses runs the same path
 * and turns rejected lines and failed steps into a return code.
 */
#include "transfer/reader/AddressRecordReader.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MessageService.h"
#include "transfer/defaults/DefaultDataLayout.h"
#include "transfer/layouts/RecordLayouts.h"
#include "transfer/reader/ReadingUnit.h"

namespace transfer::reader {

namespace db = platform::db;

namespace {

bool DefaultData(const CutContext& c) { return c.file.ReadingDefaultData; }
// Below V710 only default data read in replace mode have this field; in merge mode they are
// treated as lines without it.
bool WithSeat(const CutContext& c) { return c.file.orNewer(u"V710") || (c.deleteFirst && DefaultData(c)); }
bool WithKind(const CutContext& c) { return c.file.newerThan(u"V640") || DefaultData(c); }
// The two filler tests overlap: a V650 file passes both and skips 1 + 4 characters, a V680 file
// passes only the second and skips 4, and a V640 file skips none.
bool FillerUpTo650(const CutContext& c) { return c.file.newerThan(u"V640") && !c.file.newerThan(u"V650") && !DefaultData(c); }
bool FillerUpTo680(const CutContext& c) { return c.file.newerThan(u"V640") && !c.file.newerThan(u"V680") && !DefaultData(c); }
// The first year of a preset address: a current line carries it, so a
// school's own file read back keeps the year its address was preset in.
bool WithPresetYear(const CutContext& c)
{
    // A V720 file passes only in department mode or as default data; from V730 on the version
    // alone is enough.
    return WithKind(c) && (DefaultData(c) || c.app.DepartmentMode || c.file.orNewer(u"V730"));
}

// Both fillers stand at position 112, where the field of the current layout is itself present only
// under WithKind. Changing the version range of one test without the others shifts every later
// field of such lines.
const ReaderLayout kRecord02 = ReaderLayoutOf(layouts::Record02(),
                                              {
                                                  {112, {u"", Cut::Skipped, 1, FillerUpTo650}},
                                                  {112, {u"", Cut::Skipped, 4, FillerUpTo680}},
                                              },
                                              {
                                                  {108, WithSeat},
                                                  {111, WithKind},
                                                  {112, WithKind},
                                                  {113, WithKind},
                                                  {119, WithKind},
                                                  {126, WithKind},
                                                  {127, WithPresetYear},
                                              });

// Takes its columns from the field list of the default layout for record 02, so a field added
// there reaches the row without a change here. The values stay as ParseDefaultLine gives them;
// ReadAddresses makes the later adjustments.
PlainRecord DefaultAddressCut(const core::App& app, const QString& line)
{
    const defaults::DefaultRecord cut =
        defaults::ParseDefaultLine(line, defaults::DefaultParseContext{app.SchoolYearText, app.school.IsVocationalCollege});
    PlainRecord row;
    row.schoolNumber = cut.schoolNumber;
    for (const defaults::DefaultField& field : defaults::DefaultLayout(QStringLiteral("02"))->fields) {
        const QString column = ColumnName(field.column);
        row.set(column, cut.value(column));
    }
    return row;
}

bool PresetKind(const QString& kind)
{
    return kind == u"5" || kind == u"6" || kind == u"7";
}

// The default addresses of the school rebuilt from its Satz02 rows, values
// bound, so that an apostrophe in any field reaches the table intact.
platform::Status RebuildDefaultAddresses(core::App& app)
{
    if (!app.db.AdminDb)
        return platform::Error{3420, QStringLiteral("Die Verwaltungsdatenbank ist nicht geöffnet.")};
    // One list serves the SELECT, the INSERT and its placeholders, and values are matched by
    // position alone. A column added here must exist under the same name in both Satz02 and
    // VorgabeADR.
    static const QStringList columns{
        QStringLiteral("zSNR"),   QStringLiteral("B02MERKMAL"), QStringLiteral("B02RS"),   QStringLiteral("B02STR"),
        QStringLiteral("B02HNR"), QStringLiteral("B02PLZ"),     QStringLiteral("B02ORT"),  QStringLiteral("B02STA"),
        QStringLiteral("B02ART"), QStringLiteral("B02DAT"),     QStringLiteral("B02QUAL"), QStringLiteral("B02KoRe"),
        QStringLiteral("B02KoHo"), QStringLiteral("B02VOR"),    QStringLiteral("B02VORDAT"), QStringLiteral("B02SITZ")};
    const QString school = app.school.CurrentSchoolNumber;
    auto addresses = app.db.SurveyDb->openRecordset(u"SELECT " + columns.join(u", ") + u" FROM Satz02 WHERE zSNR = ?", {school});
    if (!addresses.ok())
        return addresses.error();
    db::Database& admin = *app.db.AdminDb;
    // The delete and the inserts share one transaction on the administration database. The source
    // rows come from the survey database and are opened before anything is deleted, so a failed
    // query leaves the old default addresses alone.
    db::Transaction transaction(admin);
    if (!transaction.started().ok())
        return transaction.started();
    if (const auto done = admin.execute(QStringLiteral("DELETE * FROM VorgabeADR WHERE zSNR = ?"), {school}); !done.ok())
        return done.error();
    const QString insert = u"INSERT INTO VorgabeADR (" + columns.join(u", ") + u") VALUES ("
                           + QStringList(columns.size(), QStringLiteral("?")).join(u", ") + u")";
    db::Recordset& rs = *addresses.value();
    platform::Status first;
    for (auto s = rs.moveFirst(); s.ok() && !rs.eof(); s = rs.moveNext()) {
        QVariantList values;
        for (int i = 0; i < columns.size(); ++i)
            values.append(rs.value(i));
        // A row that cannot be added is passed over; the others are kept.
        if (const auto done = admin.execute(insert, values); !done.ok() && first.ok())
            first = done.error();
    }
    if (platform::Status s = transaction.commit(); !s.ok())
        return s;
    // The commit has already happened here: a failed insert is reported although the other rows
    // are stored. Only the first such error is kept.
    return first;
}

// ReadSatz02; False when a step of its own failed.
bool ReadAddresses(ReaderCall& call, bool deleteFirst)
{
    core::App& app = call.app;
    RecordFileValues& file = call.values;
    if (!app.db.SurveyDb)
        return false;
    db::Database& survey = *app.db.SurveyDb;
    const QString school = app.school.CurrentSchoolNumber;
    const RecordFileText::Run run = call.file.firstRun(QStringLiteral("02"));
    // Default data of the year before the survey's only.
    if (file.ReadingDefaultData && run.count > 0) {
        // The last four characters of the first line are its year and must be one less than the
        // survey's: with a school year text starting 2024, the line has to end in 2023. Only the
        // first line is tested, on behalf of the whole run.
        const QString first = call.file.lines()[run.first];
        if (static_cast<int>(db::vbaVal(first.right(4))) != app.SchoolYearText.left(4).toInt() - 1) {
            ShowWhenUnitEnds(app, file, platform::ui::Message{QStringLiteral("Sie versuchen alte Adressen-Vorgabedaten einzulesen"),
                                                              QStringLiteral("Vorgabedaten"), platform::ui::Icon::Critical});
            // A refusal is not a failed step, so the result is True; nothing has been deleted or
            // stored yet.
            return true;
        }
    }
    const bool controlRowsGo = file.ReadingDefaultData || file.ImportSource == 0 || file.ImportSource == 22;
    // Narrower than controlRowsGo: replacing with import source 0 deletes the control rows but
    // adds none here, while default data and source 22 delete them and add one per address.
    const bool controlRowPerAddress = deleteFirst && (file.ReadingDefaultData || file.ImportSource == 22);
    TableTarget target{QStringLiteral("Satz02"), deleteFirst ? ApplyMode::Replace : ApplyMode::Merge,
                       {QStringLiteral("B02MERKMAL")}, {}};
    TableStore rows(app, survey, std::move(target));
    bool stepsOk = true;
    // A line writes its address alone unless a control row goes with it;
    // then the two are stored together or not at all.
    RunOptions options;
    // Import source 22 makes this False in both modes: replacing adds a control row for each
    // address, merging one for each new address. Merging from another source leaves it True.
    options.oneWritePerLine = !controlRowPerAddress && (deleteFirst || file.ImportSource != 22);
    ReadRecordRun(
        call, QStringLiteral("02"), options,
        [&]() -> platform::Status {
            // Old control rows go before the first line is stored; deleted later, the rows added
            // line by line would go with them.
            if (deleteFirst && controlRowsGo)
                if (const auto done = survey.execute(QStringLiteral("DELETE * FROM Satz88 WHERE zSNR = ?"), {school}); !done.ok())
                    return done.error();
            return rows.open();
        },
        [&](const QString& line) {
            const CutContext context{file, app, static_cast<int>(line.size()), deleteFirst, 0};
            // Default data are cut by the default-data layout, the one
            // description of their lines.
            PlainRecord row = file.ReadingDefaultData ? DefaultAddressCut(app, line) : CutLine(line, kRecord02, context);
            const QString key = db::toText(row.value(QStringLiteral("B02MERKMAL")));
            // Asked before the store, because the merge branch below must know whether the address
            // was there before this line.
            const bool found = rows.finds({key});
            // A found address is only stamped.
            for (PlainValue& v : row.values)
                v.merge = Merge::NewRowOnly;
            const QString state = db::toText(row.value(QStringLiteral("B02STA")));
            // A one-character state is widened at the end, "4" becoming "40"; an empty or longer
            // one stays as cut, and default data are left alone.
            if (state.size() == 1 && !file.ReadingDefaultData)
                row.set(QStringLiteral("B02STA"), QString(state + u'0'), Merge::NewRowOnly);
            const QString kind = db::toText(row.value(QStringLiteral("B02ART")));
            QString year;
            if (WithKind(context)) {
                // Default addresses of kind 5, 6 or 7 get the fixed year, all others the first
                // four characters of the survey's school year. In files without the kind field,
                // year stays empty and B02DAT is not set.
                year = file.ReadingDefaultData && PresetKind(kind) ? QStringLiteral("2017") : app.SchoolYearText.left(4);
                row.set(QStringLiteral("B02DAT"), year, Merge::NewRowOnly);
            }
            const auto stored = rows.store(row);
            if (!stored.ok())
                return LineOutcome{false, stored.error().description};
            // The control row of the address. One that cannot be added
            // rejects the line, address and all: an address without its
            // control row would count no pupils.
            platform::FirstFailure control;
            // Replacing adds a control row for each stored address, with K88NSichtbar set to '1'
            // when it is hidden. Merging adds one only for a new address from source 22, and never
            // marks it hidden.
            if (controlRowPerAddress) {
                // Hidden by the rule the address window lists by: an address
                // the window does not show has no pupils to count either.
                const bool hidden = defaults::IsHiddenDefaultAddress(row.value(QStringLiteral("B02VOR")), year,
                                                                     db::toText(row.value(QStringLiteral("B02VORDAT"))), kind);
                control.take(hidden ? survey.execute(QStringLiteral("INSERT INTO Satz88 (zSNR, K88ADKZ, K88NSichtbar) "
                                                                 "VALUES (?, ?, '1')"),
                                                  {school, key})
                                 : survey.execute(QStringLiteral("INSERT INTO Satz88 (zSNR, K88ADKZ) VALUES (?, ?)"),
                                                  {school, key}));
            } else if (!deleteFirst && !found && file.ImportSource == 22) {
                control.take(survey.execute(QStringLiteral("INSERT INTO Satz88 (zSNR, K88ADKZ) VALUES (?, ?)"), {school, key}));
            }
            if (control.failed())
                return LineOutcome{false, control.status().error().description};
            // The line counts as stored even when its fields left notes; these are passed on as
            // the outcome's text.
            return LineOutcome{true, row.errors.join(QStringLiteral("; "))};
        });
    // Runs after the lines because it copies what they left in Satz02. Without a record 02 in the
    // file it is skipped, and VorgabeADR keeps its rows.
    if (file.ReadingDefaultData && run.count > 0)
        stepsOk = RebuildDefaultAddresses(app).ok();
    return stepsOk;
}

}  // namespace

const ReaderLayout& Record02Layout()
{
    return kRecord02;
}

void ReadSatz02(ReaderCall& call, bool deleteFirst)
{
    (void)ReadAddresses(call, deleteFirst);
}

int ReadDefaultAddresses(ReaderCall& call)
{
    bool lineFailed = false;
    const RejectedLineSink callers = call.values.Protokoll;
    // Puts its own sink in front of the caller's to notice rejected lines, which the result of
    // ReadAddresses does not show. The caller's sink may be empty, hence the test before passing
    // the line on.
    call.values.Protokoll = [&](const QString& line, const QString& reason) {
        lineFailed = true;
        if (callers)
            callers(line, reason);
    };
    const bool stepsOk = ReadAddresses(call, true);
    // The temporary sink refers to local variables of this function, so it must be replaced before
    // the return; left in place, a later call would reach variables that no longer exist.
    call.values.Protokoll = callers;
    return stepsOk && !lineFailed ? 1 : 110;
}

}  // namespace transfer::reader

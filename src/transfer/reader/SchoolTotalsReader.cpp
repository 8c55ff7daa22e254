#include "transfer/reader/SchoolTotalsReader.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/JetFunctions.h"
#include "transfer/layouts/RecordLayouts.h"
#include "transfer/reader/HeaderRecord.h"

namespace transfer::reader {

namespace {

// Merge mode: the counts that are added; the students' counts between are
// set by the school's kind (SetStudentAndUncarriedColumns).
const ReaderLayout kRecord84 = ReaderLayoutOf(layouts::Record84());

bool LongLine(const CutContext& c) { return c.lineLength > 135; }

const ReaderLayout kRecord84Replace{
    QStringLiteral("84"),
    {
        {u"K84S", Cut::Val, 4},
        {u"K84SW", Cut::Val, 4},
        {u"K84AL", Cut::Val, 4},
        {u"K84ALW", Cut::Val, 4},
        {u"K84BEH", Cut::Val, 4},
        {u"K84BEHW", Cut::Val, 4},
        {u"", Cut::Skipped, 8},  // K84X95, K84X95W: set to 0
        {u"K84X96", Cut::Val, 4},
        {u"K84X96W", Cut::Val, 4},
        {u"", Cut::Skipped, 8},  // K84X97, K84X97W: set to 0
        {u"K84X98", Cut::Val, 4},
        {u"K84X98W", Cut::Val, 4},
        {u"K84X99", Cut::Val, 4},
        {u"K84X99W", Cut::Val, 4},
        {u"K84GEMU", Cut::Val, 4},
        {u"K84GEMUW", Cut::Val, 4},
        {u"K84FODU", Cut::Val, 4, LongLine},
        {u"K84FODUW", Cut::Val, 4, LongLine},
        {u"K84GTS", Cut::Val, 4, LongLine},
        {u"K84GTSW", Cut::Val, 4, LongLine},
        {u"", Cut::Skipped, 8},  // K84X100, K84X100W: set to 0
        {u"K84X101", Cut::Val, 4},
        {u"K84X101W", Cut::Val, 4},
        {u"K84Version", Cut::AsCut, 5},
    },
};

// An adult-education college's full- and part-time students. Its file
// carries the sums of its evening classes as the full-time count (the only
// value the line has room for); other schools' files carry no such counts.
constexpr const char16_t* kStudentCounts[] = {u"K84X95", u"K84X95W", u"K84X96", u"K84X96W"};

// Merge mode: the students' counts where the school keeps them, added where
// the layout has them (0 where they are empty elsewhere), and the columns
// the line has no room for. The school's control numbers, which its sheet
// checks against the sums of its classes, are counts of the layout: added
// as the others are, so that a school's own file read back keeps them and
// the departments' parts add up.
void SetStudentAndUncarriedColumns(PlainRecord& row, const QString& line, const core::SchoolContext& school)
{
    const auto zeroWhenEmpty = [&](std::initializer_list<const char16_t*> columns) {
        for (const char16_t* c : columns)
            row.set(ColumnName(c), qint64(0), Merge::SetWhenEmpty);
    };
    if (school.IsAdultEducationCollege) {
        for (const char16_t* column : kStudentCounts) {
            const FieldDef* field = layouts::Record84().find(column);
            row.set(ColumnName(column),
                    static_cast<qint64>(platform::db::vbaVal(CutText(line, field->position, field->width))), Merge::Add);
        }
    } else {
        zeroWhenEmpty({u"K84X95", u"K84X95W", u"K84X96", u"K84X96W"});
    }
    for (const char16_t* c : {u"K84X97", u"K84X97W", u"K84X100", u"K84X100W"})
        row.set(ColumnName(c), qint64(0), Merge::Set);
    zeroWhenEmpty({u"K84X98KRK", u"K84X98KRK2"});
}

// The four sports counts from the position onward into a Satz99 row of the
// school; merge mode replaces the school's earlier row. Inside a savepoint
// of its own: a failure leaves the earlier row as it was.
platform::Status WriteSportsRow(core::App& app, const QString& line, int position, bool replaceEarlier,
                                const QString& school)
{
    platform::db::Database& db = *app.db.SurveyDb;
    if (platform::Status s = db.beginTransaction(); !s.ok())
        return s;
    QVariantList values{school};
    for (int i = 0; i < 4; ++i) {
        const double v = platform::db::vbaVal(CutText(line, position + 4 * i, 4));
        values.append(static_cast<qint64>(v));
    }
    if (replaceEarlier) {
        if (const auto done = db.execute(QStringLiteral("DELETE * FROM Satz99 WHERE zSNR = ?"), {school}); !done.ok()) {
            (void)db.rollback();
            return done.error();
        }
    }
    const auto added = db.execute(
        QStringLiteral("INSERT INTO Satz99 (zSNR, X99SPTV, X99SPTVW, X99SPTK, X99SPTKW) VALUES (?, ?, ?, ?, ?)"), values);
    if (!added.ok()) {
        (void)db.rollback();
        return added.error();
    }
    return db.commit();
}

}  // namespace

const ReaderLayout& Record84Layout()
{
    return kRecord84;
}

const ReaderLayout& Record84ReplaceLayout()
{
    return kRecord84Replace;
}

void ReadSatz84(ReaderCall& call, bool deleteFirst)
{
    core::App& app = call.app;
    if (!app.db.SurveyDb)
        return;
    const RecordFileText::Run run = call.file.firstRun(QStringLiteral("84"));
    const bool sportsCounts = run.count > 0 && call.file.lines()[run.first].size() > 149;
    // Merge mode edits the school's one row, or makes it.
    TableTarget target{QStringLiteral("Satz84"), deleteFirst ? ApplyMode::Replace : ApplyMode::Merge,
                       {QStringLiteral("zSNR")}, {}};
    TableStore rows(app, *app.db.SurveyDb, std::move(target));
    const QString version = QString::number(app.version.Major) + QString::number(app.version.Minor);
    // A line fails only before it writes (a file of another version, a row
    // that cannot be stored); its sports counts follow in a savepoint of
    // their own, whose failure is noted without undoing the school's row.
    // So no line needs a savepoint of its own.
    ReadRecordRun(
        call, QStringLiteral("84"), OneWritePerLine(), [&] { return rows.open(); },
        [&](const QString& line) {
            if (!call.values.isVersion(kVersion730))
                return LineOutcome{false, QStringLiteral("Satzart 84 wird nur aus Dateien der Version V730 gelesen; "
                                                         "die Zeile wird nicht eingelesen.")};
            const CutContext context{call.values, app, static_cast<int>(line.size()), deleteFirst, 0};
            PlainRecord row = CutLine(line, deleteFirst ? kRecord84Replace : kRecord84, context);
            int sportsPosition = 129;
            if (deleteFirst) {
                for (const char16_t* c : {u"K84X95", u"K84X95W", u"K84X97", u"K84X97W", u"K84X100", u"K84X100W"})
                    row.set(ColumnName(c), qint64(0));
                sportsPosition = FieldPosition(kRecord84Replace, context, QStringLiteral("K84Version")) + 5;
            } else {
                SetStudentAndUncarriedColumns(row, line, app.school);
                row.set(QStringLiteral("K84Version"), version, Merge::NewRowOnly);
                row.set(QStringLiteral("K84VersBuild"), QString::number(app.version.Revision), Merge::NewRowOnly);
            }
            const auto stored = rows.store(row);
            if (!stored.ok())
                return LineOutcome{false, stored.error().description};
            if (sportsCounts) {
                if (platform::Status s = WriteSportsRow(app, line, sportsPosition, !deleteFirst, row.schoolNumber);
                    !s.ok())
                    row.errors.append(s.error().description);
            }
            return LineOutcome{true, row.errors.join(QStringLiteral("; "))};
        });
}

}  // namespace transfer::reader

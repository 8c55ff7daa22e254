/*
 * Reads the record-01 lines of a transfer file into the school's Satz01 row, after settling which
 * lesson-unit model the file uses. CompareRecord01Model can settle it beforehand; ReadSatz01 then
 * takes the model again but skips the question. Line length, file version and department mode
 * choose one of three layouts, which decides where fields are cut. In replace mode the cut values
 * pass through Normalise into a table store, while an update edits three columns of the existing
 * row. RecordFileValues carries the model, the hour width and the refusal between these steps.
 */
#include "transfer/reader/SchoolRecordReader.h"

#include "core/App.h"
#include "core/StatusLine.h"
#include "platform/db/Database.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MessageService.h"
#include "transfer/layouts/RecordLayouts.h"
#include "transfer/reader/HeaderRecord.h"

#include <cmath>

namespace transfer::reader {

using platform::Status;
namespace db = platform::db;

namespace {

// These predicates are the conditions of the layout entries below: a field takes up room in a line
// only where its predicate holds, so a wrong one shifts the fields behind it.
bool Before730(const CutContext& c) { return c.file.olderThan(u"V730"); }
bool Before710(const CutContext& c) { return c.file.olderThan(u"V710"); }
bool Before660(const CutContext& c) { return c.file.olderThan(u"V660"); }
bool NotLong(const CutContext& c) { return c.variant != LongLayout; }
bool Long(const CutContext& c) { return c.variant == LongLayout; }
bool LongOrGap(const CutContext& c) { return c.variant != NormalLayout; }
bool After580(const CutContext& c) { return c.file.newerThanNumber(u"580"); }
bool After610(const CutContext& c) { return c.file.newerThanNumber(u"610"); }
bool After620(const CutContext& c) { return c.file.newerThanNumber(u"620"); }
bool After640(const CutContext& c) { return c.file.newerThanNumber(u"640"); }
bool After660(const CutContext& c) { return c.file.newerThanNumber(u"660"); }
bool After670(const CutContext& c) { return c.file.newerThanNumber(u"670"); }
bool After680(const CutContext& c) { return c.file.newerThanNumber(u"680"); }
bool After690(const CutContext& c) { return c.file.newerThanNumber(u"690"); }

// The fields of older versions and of longer lines than the program
// writes, around the current layout.
ReaderLayout MakeRecord01Layout()
{
    // The first list adds fields at positions of the current layout, the second puts conditions on
    // fields already there. The two entries for 228 belong together: the 75-character B01ORT holds
    // only in the long layout and the current field only in the others, so a line never yields
    // both. Entries sharing a position, as at 327 and 501, are cut in the order they are listed.
    return ReaderLayoutOf(layouts::Record01(),
                          {
                              {21, {u"", Cut::Skipped, 3, Before730}},
                              {228, {u"B01ORT", Cut::AsCut, 75, Long}},  // of which the first 35 characters are taken
                              {327, {u"B01MVOR", Cut::AsCut, 12, Before710}},
                              {327, {u"B01MNR", Cut::AsCut, 20, Before710}},
                              {487, {u"", Cut::Skipped, 8, LongOrGap}},
                              {491, {u"", Cut::Skipped, 2, Before660}},
                              {501, {u"X97INT", Cut::Val, 1, Long}},
                              {501, {u"X97INTM", Cut::Val, 4, Long}},
                              {501, {u"X97INTW", Cut::Val, 4, Long}},
                              {501, {u"X97INTN", Cut::Val, 4, Long}},
                          },
                          {
                              {228, NotLong},
                              {492, After610},
                              {493, After580},
                              {494, After620},
                              {495, After620},
                              {496, After640},
                              {497, After660},
                              {498, After670},
                              {499, After680},
                              {500, After690},
                          });
}

// Long lines carry these four values, but they belong to Satz97: ReadSatz01 takes them out of the
// record before it stores the Satz01 row.
const QStringList kBoardingColumns{QStringLiteral("X97INT"), QStringLiteral("X97INTM"), QStringLiteral("X97INTW"),
                                   QStringLiteral("X97INTN")};

// The values of the record as Satz01 stores them.
void Normalise(PlainRecord& record, int variant)
{
    // Values are changed in place here. B01JVA is handled after the loop because it may be
    // removed, which must not happen while the list is being walked.
    for (PlainValue& v : record.values) {
        if (v.column == u"B01GTS") {
            // Only "1" and "3" are kept; a blank, "2" or any other text becomes "0".
            const QString c = db::toText(v.value);
            v.value = c == u"1" || c == u"3" ? c : QStringLiteral("0");
        } else if (v.column == u"B01ORT" && variant == LongLayout) {
            v.value = db::toText(v.value).left(35).trimmed();
        }
    }
    // B01JVA is a Yes/No column: "1" is Yes; a blank leaves the default.
    if (const PlainValue* jva = record.find(QStringLiteral("B01JVA"))) {
        // The text is copied first, because jva must not be used once the value has been removed
        // or set again.
        const QString text = db::toText(jva->value).trimmed();
        if (text.isEmpty())
            record.values.removeIf([](const PlainValue& v) { return v.column == u"B01JVA"; });
        else
            record.set(QStringLiteral("B01JVA"), db::vbaVal(text) != 0);
    }
}

QString ModelMismatchText(const core::App& app)
{
    const QString twoBreaks = app.LineBreak + app.LineBreak;
    // 45 units per lesson hour is the minute model, 1 the hour model. Any other setting gives an
    // empty text, on which CompareModels returns without asking or refusing.
    if (app.school.UnitsPerLessonHour == 45)
        return QStringLiteral("Sie haben im Programm unter Optionen das Minutenmodell eingestellt. ") + twoBreaks
               + QStringLiteral("Die Datei, die Sie einlesen wollen, enthält jedoch Daten nach dem Stundenmodell. ")
               + twoBreaks;
    if (app.school.UnitsPerLessonHour == 1)
        return QStringLiteral("Sie haben im Programm unter Optionen das Stundenmodell eingestellt. ") + twoBreaks
               + QStringLiteral("Die Datei, die Sie einlesen wollen, enthält jedoch Daten nach dem Minutenmodell. ")
               + twoBreaks;
    return {};
}

bool SchoolHasTeachingRows(core::App& app)
{
    // One row in either table is enough, so the second is counted only when the first is empty.
    for (const char* table : {"Satz61", "Satz71"}) {
        const auto n = app.db.SurveyDb->countRows(u"SELECT * FROM " + QLatin1String(table) + u" WHERE zSNR = ?",
                                                  {app.school.CurrentSchoolNumber});
        if (!n.ok() || n.value() > 0)
            return true;  // a count that fails is taken for rows: the safe answer
    }
    return false;
}

// Compares the file's model with the program's; sets ReadingRefused when
// the reading must not go on.
void CompareModels(ReaderCall& call)
{
    core::App& app = call.app;
    RecordFileValues& file = call.values;
    // Both sides are compared as units per lesson hour: a file declaring 45 minutes per unit has
    // 1, a file declaring 1 minute has 45. TakeDeclaredModel must therefore have run before.
    if (app.school.UnitsPerLessonHour == file.FileUnitsPerLessonHour)
        return;
    const QString text = ModelMismatchText(app);
    if (text.isEmpty())
        return;
    using namespace platform::ui;
    // Without teaching rows the user may go on, and the program takes over the file's minutes per
    // unit. With rows in Satz61 or Satz71 there is no such choice: the message only informs and
    // the reading is refused.
    if (!SchoolHasTeachingRows(app)) {
        Message m{text + QStringLiteral("Wollen Sie die Datei trotzdem einlesen?"), QStringLiteral("Achtung"),
                  Icon::Warning, Buttons::YesNo, 1};
        if (app.ui.show(m) == Answer::Yes)
            app.school.MinutesPerUnit = file.FileMinutesPerUnit;
        else
            file.ReadingRefused = true;
        return;
    }
    app.ui.show(Message{text + QStringLiteral("Bitte stellen Sie vor dem Einlesen das passende Modell ein."),
                        QStringLiteral("Achtung"), Icon::None, Buttons::Ok});
    file.ReadingRefused = true;
}

}  // namespace

Record01Variant Record01VariantOf(const RecordFileValues& file, int length, bool departmentMode)
{
    // The order of the tests matters, since the long layout is decided first. From 589 characters
    // on a line is long in either mode; a shorter one is long only in department mode, below 528
    // characters and before V710. A line of 520 characters in department mode is thus long in a
    // V700 file and normal in a V730 file.
    if (length >= 589 || (departmentMode && length < 528 && file.olderThan(u"V710")))
        return LongLayout;
    if (departmentMode) {
        if (length >= 536 && length <= 554)
            return GapLayout;
    } else if ((length >= 536 && length <= 542) || length == 554) {
        // Outside department mode the lengths 543 to 553 are not taken for the gap: a line of 548
        // characters is normal here but has the gap in department mode.
        return GapLayout;
    }
    return NormalLayout;
}

const ReaderLayout& Record01Layout()
{
    // Built on the first call and then kept, so the returned reference stays valid for later
    // callers.
    static const ReaderLayout layout = MakeRecord01Layout();
    return layout;
}

int Record01ModelPosition(const core::App& app, const RecordFileValues& file, int lineLength)
{
    // Version and variant both go into the context, because skipped fields such as the 8
    // characters of the gap move whatever follows them. The fixed true asks for the field sequence
    // of replace mode even when the reading only updates.
    const CutContext context{file, app, lineLength, true, Record01VariantOf(file, lineLength, app.DepartmentMode)};
    return FieldPosition(Record01Layout(), context, QStringLiteral("B01MODEL"));
}

void TakeDeclaredModel(RecordFileValues& file, const QString& modelField)
{
    if (modelField.trimmed().isEmpty()) {
        // Files from before the model was declared wrote hours five wide. A
        // file of the current version has the current layout's seven: its
        // lines were checked against them, and are read where checked.
        file.FileHourFieldWidth = file.isVersion(kVersion730) ? 7 : 5;
        file.FileMinutesPerUnit = 45;
    } else {
        file.FileMinutesPerUnit = static_cast<int>(db::vbaVal(modelField));
        file.FileHourFieldWidth = 7;
    }
    // 45 minutes give 1 unit and 1 minute gives 45; a fraction is rounded, so 2 minutes give 22.5
    // and, in the default rounding mode, 22. The test keeps a field that reads as 0 from dividing
    // by zero and leaves the earlier units in place.
    if (file.FileMinutesPerUnit > 0)
        file.FileUnitsPerLessonHour = static_cast<int>(std::nearbyint(45.0 / file.FileMinutesPerUnit));
}

void CompareRecord01Model(ReaderCall& call)
{
    core::App& app = call.app;
    RecordFileValues& file = call.values;
    const RecordFileText::Run run = call.file.firstRun(QStringLiteral("01"));
    // Both flags are set before the early return: a refusal from an earlier reading is cleared,
    // and ReadSatz01 does not compare again even when the file has no record 01.
    file.ReadingRefused = false;
    file.ModelCompared = true;
    if (run.count == 0 || !app.db.SurveyDb)
        return;
    const QString& first = call.file.lines()[run.first];
    TakeDeclaredModel(file, CutText(first, Record01ModelPosition(app, file, first.size()), 2));
    CompareModels(call);
}

void ReadSatz01(ReaderCall& call, bool deleteFirst)
{
    core::App& app = call.app;
    RecordFileValues& file = call.values;
    const RecordFileText::Run run = call.file.firstRun(QStringLiteral("01"));
    if (run.count == 0 || !app.db.SurveyDb) {
        core::SetStatusText(app.ui, QString());
        return;
    }
    const QString& first = call.file.lines()[run.first];
    // The first line's variant is used for all record-01 lines of the run, while each line's own
    // length still goes into its context.
    const int variant = Record01VariantOf(file, first.size(), app.DepartmentMode);
    TakeDeclaredModel(file, CutText(first, Record01ModelPosition(app, file, first.size()), 2));
    // After CompareRecord01Model the user's answer stands, and ReadingRefused must not be reset
    // here, or a refused file would be read after all.
    if (!file.ModelCompared) {
        file.ReadingRefused = false;
        CompareModels(call);
    }
    if (file.ReadingRefused) {
        core::SetStatusText(app.ui, QString());
        return;
    }

    const ReaderLayout& layout = Record01Layout();
    db::Database& survey = *app.db.SurveyDb;
    const QString school = app.school.CurrentSchoolNumber;

    if (deleteFirst) {
        TableStore rows(app, survey, TableTarget{QStringLiteral("Satz01"), ApplyMode::Replace, {}, {}});
        // The screen size the program noted on this computer is the user's
        // own: the file's row, written elsewhere, replaces the rest.
        QVariant screen;
        const auto open = [&]() -> Status {
            // The value has to be fetched before rows.open(), which in replace mode removes the
            // school's rows and the noted value with them.
            const auto kept = survey.scalar(QStringLiteral("SELECT B01BAKVQPC FROM Satz01 WHERE zSNR = ?"), {school});
            if (!kept.ok())
                return kept.error();
            screen = kept.value();
            return rows.open();
        };
        // A long line writes two tables, Satz01 and then Satz97, so OneWritePerLine is not passed
        // here as it is for the sheets that write one row per line.
        ReadRecordRun(call, QStringLiteral("01"), open, [&](const QString& line) {
            const CutContext context{file, app, static_cast<int>(line.size()), true, variant};
            PlainRecord record = CutLine(line, layout, context);
            Normalise(record, variant);
            // A null or blank noted value does not override, so the file's own value then stays in
            // the record.
            if (!db::isNull(screen) && !db::toText(screen).trimmed().isEmpty())
                record.set(QStringLiteral("B01BAKVQPC"), screen);
            PlainRecord boarding;
            boarding.schoolNumber = record.schoolNumber;
            // Each value is copied to the boarding record before it is removed, since v points to
            // the value in the record. Only the long layout cuts these columns.
            for (const QString& column : kBoardingColumns)
                if (const PlainValue* v = record.find(column)) {
                    boarding.values.append(*v);
                    record.values.removeIf([&](const PlainValue& p) { return p.column == column; });
                }
            const auto stored = rows.store(record);
            if (!stored.ok())
                return LineOutcome{false, stored.error().description};
            // Taken from the record only once its row is stored; with several record-01 lines the
            // last one stored decides the model and the hour width.
            TakeDeclaredModel(file, db::toText(record.value(QStringLiteral("B01MODEL"))));
            // The flag needs both a vocational college and a Yes in B01JVA. Files numbered 580 or
            // lower leave it as it was.
            if (file.newerThanNumber(u"580"))
                app.school.IsPrisonSchool = app.school.IsVocationalCollege
                                            && db::toBool(record.value(QStringLiteral("B01JVA")));
            if (variant == LongLayout) {
                // The school's boarding row is replaced by the one record 01 carries.
                TableStore satz97(app, survey, TableTarget{QStringLiteral("Satz97"), ApplyMode::Replace, {}, {}});
                Status s = satz97.open();
                // A failed open is turned into a failed result, so that opening and storing share
                // the one check below.
                const auto added = s.ok() ? satz97.store(boarding) : platform::Result<QVariant>(s.error());
                if (!added.ok())
                    return LineOutcome{false, QStringLiteral("Satz97: ") + added.error().description};
            }
            // The row is stored although single fields may have had errors; those are passed on as
            // the line's text.
            return LineOutcome{true, record.errors.join(QStringLiteral("; "))};
        });
        return;
    }

    // The school keeps its row: the addresses where it has none, and the model.
    std::unique_ptr<db::Recordset> rows;
    // The recordset is declared outside both callbacks because the first opens it and the second
    // edits it for each line.
    ReadRecordRun(
        call, QStringLiteral("01"),
        [&]() -> Status {
            auto opened = survey.openRecordset(QStringLiteral("SELECT * FROM Satz01 WHERE zSNR = ?"), {school});
            if (!opened.ok())
                return opened.error();
            rows = std::move(opened).value();
            return {};
        },
        [&](const QString& line) {
            if (rows->recordCount() == 0)
                return LineOutcome{};  // no row of the school: nothing to update
            const CutContext context{file, app, static_cast<int>(line.size()), false, variant};
            // Normalise is not needed here: none of the three columns taken below is one it
            // changes.
            PlainRecord record = CutLine(line, layout, context);
            PlainRecord update;
            update.schoolNumber = record.schoolNumber;
            update.set(QStringLiteral("B01EMAIL"), record.value(QStringLiteral("B01EMAIL")), Merge::SetWhenEmpty);
            update.set(QStringLiteral("B01URL"), record.value(QStringLiteral("B01URL")), Merge::SetWhenEmpty);
            // Without SetWhenEmpty the model overwrites the stored one, whereas a stored e-mail or
            // web address is kept.
            update.set(QStringLiteral("B01MODEL"), record.value(QStringLiteral("B01MODEL")));
            auto blank = [](const QVariant& v) { return db::isNull(v) || db::toText(v).trimmed().isEmpty(); };
            // The row must be current and in edit mode before a value is set, and update() writes
            // it. The status is carried through, so the first failure skips all later steps.
            Status s = rows->moveFirst();
            if (s.ok())
                s = rows->edit();
            for (const PlainValue& v : update.values) {
                if (!s.ok())
                    break;
                // A stored value of blanks counts as empty and is replaced by the file's.
                if (v.merge == Merge::SetWhenEmpty && !blank(rows->value(v.column)))
                    continue;
                s = rows->setValue(v.column, v.value);
            }
            if (s.ok())
                s = rows->update();
            if (!s.ok()) {
                // Drops the half-made edit, so that the row keeps its stored values and the
                // recordset can be edited again for a further line.
                rows->cancelUpdate();
                return LineOutcome{false, s.error().description};
            }
            TakeDeclaredModel(file, db::toText(update.value(QStringLiteral("B01MODEL"))));
            return LineOutcome{};
        });
}

}  // namespace transfer::reader

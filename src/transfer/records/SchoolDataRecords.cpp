// Records 42 and 43: pupils by religion affiliation and deferred school
// entrants.
#include "transfer/records/RecordWriters.h"

#include "core/App.h"
#include "platform/db/JetValues.h"
#include "transfer/RecordFields.h"
#include "transfer/RecordWriter.h"
#include "transfer/layouts/RecordLayouts.h"

#include <span>

namespace transfer {

namespace {

// Only general schools sort by S42SORT first; elsewhere the order starts at the level, S42SL. Both
// texts keep the single placeholder for the school number, so the caller binds the same value
// whichever is chosen.
QString Record42Selection(const core::App& app)
{
    return app.school.IsGeneralSchool
               ? QStringLiteral("SELECT * FROM Satz42 where zSNR = ? ORDER BY S42SORT, S42SL, S42SGL, S42FSP;")
               : QStringLiteral("SELECT * FROM Satz42 where zSNR = ? ORDER BY S42SL, S42SGL, S42FSP;");
}

// The key fields by the school's kind, each rule overriding the ones before.
void SetRecord42Keys(RecordRow& row)
{
    const core::SchoolContext& school = row.run.app.school;
    const QVariant level = row.value(QStringLiteral("S42SL"));
    const QVariant track = row.value(QStringLiteral("S42SGL"));
    const QVariant focus = row.value(QStringLiteral("S42FSP"));
    // Without a level, and at adult-education colleges, the keys stay blank.
    if (platform::db::isNull(level) || school.IsAdultEducationCollege)
        return;
    // From here the blocks run in sequence and are not alternatives. A school with several flags
    // set passes through each matching block, and the last one to write a position decides it, so
    // the order of the blocks is part of the rule.
    RecordBuffer& b = row.buffer;
    const QString blank;
    // Position 9 takes only the first two characters of the level, so a level "0512" gives "05".
    if (school.IsGeneralSchool) {
        b.Set(9, FieldText(level).left(2));
        b.Set(11, blank);
        b.Set(14, blank);
        b.Set(15, blank);
    }
    // This has to follow the general-school block, which has just blanked position 11. The form is
    // compared with its trailing blank, so a form stored as "G" would not match.
    if (school.SchoolForm == u"G " && school.IsCompoundSchool && !platform::db::isNull(track))
        b.Set(11, FieldText(track));
    // Only the first character of the focus is kept, at position 14: "AB" gives "A". Without a
    // focus, position 14 keeps what the earlier blocks left there.
    if (school.IsWaldorfSchool) {
        b.Set(9, blank);
        b.Set(11, blank);
        b.Set(15, blank);
        if (!platform::db::isNull(focus))
            b.Set(14, FieldText(focus).left(1));
    }
    // The focus goes out whole at position 15 here, and position 14 is cleared again in case the
    // Waldorf rule has filled it.
    if (school.IsSpecialNeedsSchool) {
        b.Set(9, blank);
        b.Set(11, blank);
        b.Set(14, blank);
        if (!platform::db::isNull(focus))
            b.Set(15, FieldText(focus));
    }
    // The level moves from position 9 to position 11 and is not cut to two characters. Position 15
    // is not cleared, so without a focus it keeps its earlier content.
    if (school.IsVocationalCollege) {
        b.Set(9, blank);
        b.Set(14, blank);
        b.Set(11, FieldText(level));
        if (!platform::db::isNull(focus))
            b.Set(15, FieldText(focus));
    }
}

bool FillRecord42(RecordRow& row)
{
    SetRecord42Keys(row);
    if (row.run.app.school.IsVocationalCollege) {
        // The four counts lie side by side, four characters each: 121 to 124, 125 to 128 and so
        // on. A column that yields no whole number leaves its position untouched.
        const std::pair<int, const char16_t*> counts[] = {
            {121, u"S4237"}, {125, u"S4237W"}, {129, u"S4238"}, {133, u"S4238W"}};
        for (const auto& [position, column] : counts)
            if (const auto number = WholeNumberField(row.value(column), 4))
                row.buffer.Set(position, *number);
    }
    return true;
}

bool FillRecord43(RecordRow& row)
{
    // Department data leave a missing count blank; the other files write zeros.
    const bool departmentData = row.run.app.DepartmentDataMode;
    for (const FieldDef& field : row.buffer.layout().fields()) {
        // A field without a source column has nothing to read from the row; skipping it keeps what
        // the buffer already holds, where the line below would overwrite it with zeros or blanks.
        if (!*field.source)
            continue;
        const auto number = WholeNumberField(row.value(field.source), field.width);
        row.buffer.Set(field.position, number ? *number : departmentData ? QString() : QStringLiteral("0000"));
    }
    return true;
}

// Record 42 picks its selection by a function because its sort order depends on the school; record
// 43 has one fixed text. Each entry sets one of the two.
const RecordWriterDef kSchoolDataWriters[] = {
    {
        .layout = &layouts::Record42(),
        .statusText = u" Exportiere Schuldaten SCD011...",
        .offeredMenuItem = u"mnuBelegSCD011Religion",
        .errorText = u"Fehler beim Schreiben der Schuldaten (Satzart 42): ",
        .chooseSelection = Record42Selection,
        .fillRow = FillRecord42,
    },
    {
        .layout = &layouts::Record43(),
        .statusText = u" Exportiere Schuldaten SCD011...",
        .selection = u"SELECT * FROM Satz43 WHERE zSNR = ?;",
        .offeredMenuItem = u"mnuBelegSCD011Zurückstellungen",
        .errorText = u"Fehler beim Schreiben der Schuldaten (Satzart 43): ",
        .fillRow = FillRecord43,
    },
};

}  // namespace

std::span<const RecordWriterDef> SchoolDataRecordWriters()
{
    return kSchoolDataWriters;
}

}  // namespace transfer

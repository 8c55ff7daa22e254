// Records 42 and 43: pupils by religion affiliation and deferred school
// entrants.
#include "transfer/records/RecordWriters.h"

#include "core/App.h"
#include "platform/db/JetValues.h"
#include "transfer/RecordFields.h"
#include "transfer/RecordWriter.h"

#include <span>

namespace transfer {

namespace {

using R = FieldRule;

const RecordLayout kRecord42(QStringLiteral("42"), 136, {
    {1, 2, u"", R::Constant, u"42"},
    {3, 6, u"", R::SchoolNumber},
    {9, 2, u"", R::Computed},   // school level
    {11, 3, u"", R::Computed},  // track or vocational level
    {14, 1, u"", R::Computed},  // Waldorf focus
    {15, 2, u"", R::Computed},  // support focus
    // The counts in the table's column order, each followed by its W column.
    {17, 4, u"S4222", R::WholeNumber, u"0000"},
    {21, 4, u"S4222W", R::WholeNumber, u"0000"},
    {25, 4, u"S4223", R::WholeNumber, u"0000"},
    {29, 4, u"S4223W", R::WholeNumber, u"0000"},
    {33, 4, u"S4224", R::WholeNumber, u"0000"},
    {37, 4, u"S4224W", R::WholeNumber, u"0000"},
    {41, 4, u"S4225", R::WholeNumber, u"0000"},
    {45, 4, u"S4225W", R::WholeNumber, u"0000"},
    {49, 4, u"S4226", R::WholeNumber, u"0000"},
    {53, 4, u"S4226W", R::WholeNumber, u"0000"},
    {57, 4, u"S4227", R::WholeNumber, u"0000"},
    {61, 4, u"S4227W", R::WholeNumber, u"0000"},
    {65, 4, u"S4239", R::WholeNumber, u"0000"},
    {69, 4, u"S4239W", R::WholeNumber, u"0000"},
    {73, 4, u"S4250", R::WholeNumber, u"0000"},
    {77, 4, u"S4250W", R::WholeNumber, u"0000"},
    {81, 4, u"S4228", R::WholeNumber, u"0000"},
    {85, 4, u"S4228W", R::WholeNumber, u"0000"},
    {89, 4, u"S4229", R::WholeNumber, u"0000"},
    {93, 4, u"S4229W", R::WholeNumber, u"0000"},
    {97, 4, u"S4231", R::WholeNumber, u"0000"},
    {101, 4, u"S4231W", R::WholeNumber, u"0000"},
    {105, 4, u"S4235", R::WholeNumber, u"0000"},
    {109, 4, u"S4235W", R::WholeNumber, u"0000"},
    {113, 4, u"S4236", R::WholeNumber, u"0000"},
    {117, 4, u"S4236W", R::WholeNumber, u"0000"},
    // Counted at vocational colleges only.
    {121, 4, u"", R::Computed, u"0000"},
    {125, 4, u"", R::Computed, u"0000"},
    {129, 4, u"", R::Computed, u"0000"},
    {133, 4, u"", R::Computed, u"0000"},
});

const RecordLayout kRecord43(QStringLiteral("43"), 24, {
    {1, 2, u"", R::Constant, u"43"},
    {3, 6, u"", R::SchoolNumber},
    {9, 4, u"S4341", R::Computed, u"0000"},
    {13, 4, u"S4341W", R::Computed, u"0000"},
    {17, 4, u"S4341A", R::Computed, u"0000"},
    {21, 4, u"S4341AW", R::Computed, u"0000"},
});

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
    RecordBuffer& b = row.buffer;
    const QString blank;
    if (school.IsGeneralSchool) {
        b.Set(9, FieldText(level).left(2));
        b.Set(11, blank);
        b.Set(14, blank);
        b.Set(15, blank);
    }
    if (school.SchoolForm == u"G " && school.IsCompoundSchool && !platform::db::isNull(track))
        b.Set(11, FieldText(track));
    if (school.IsWaldorfSchool) {
        b.Set(9, blank);
        b.Set(11, blank);
        b.Set(15, blank);
        if (!platform::db::isNull(focus))
            b.Set(14, FieldText(focus).left(1));
    }
    if (school.IsSpecialNeedsSchool) {
        b.Set(9, blank);
        b.Set(11, blank);
        b.Set(14, blank);
        if (!platform::db::isNull(focus))
            b.Set(15, FieldText(focus));
    }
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
        const std::pair<int, const char16_t*> counts[] = {
            {121, u"S4237"}, {125, u"S4237W"}, {129, u"S4238"}, {133, u"S4238W"}};
        for (const auto& [position, column] : counts)
            if (const auto number = WholeNumberField(row.value(QString::fromUtf16(column)), 4))
                row.buffer.Set(position, *number);
    }
    return true;
}

bool FillRecord43(RecordRow& row)
{
    // Department data leave a missing count blank; the other files write zeros.
    const bool departmentData = row.run.app.DepartmentDataMode;
    for (const FieldDef& field : row.buffer.layout().fields()) {
        if (!*field.source)
            continue;
        const auto number = WholeNumberField(row.value(QString::fromUtf16(field.source)), field.width);
        row.buffer.Set(field.position, number ? *number : departmentData ? QString() : QStringLiteral("0000"));
    }
    return true;
}

const RecordWriterDef kSchoolDataWriters[] = {
    {
        .layout = &kRecord42,
        .statusText = u" Exportiere Schuldaten SCD011...",
        .offeredMenuItem = u"mnuBelegSCD011Religion",
        .errorText = u"Fehler beim Schreiben der Schuldaten (Satzart 42): ",
        .chooseSelection = Record42Selection,
        .fillRow = FillRecord42,
    },
    {
        .layout = &kRecord43,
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

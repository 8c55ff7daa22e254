// Records 61 to 68: the teachers and their detail rows, each tied to its
// teacher by the teacher code; record 71: the lines of the teaching
// distribution. Hour values are sent as stored, in the unit of the school's
// hour model.
#include "transfer/records/RecordWriters.h"

#include "core/App.h"
#include "core/TextHelpers.h"
#include "platform/db/JetValues.h"
#include "transfer/RecordFields.h"
#include "transfer/RecordWriter.h"
#include "transfer/layouts/RecordLayouts.h"

#include <span>

namespace transfer {

namespace {

// Day or month of birth: the number with a zero in front; "00" when empty.
// A value that is not a number is reported and leaves the field blank.
void SetBirthDayOrMonth(RecordRow& row, int position, const QString& column)
{
    // An empty value returns without writing, so the "00" meant for it has to be in the buffer
    // already. The error path differs: it overwrites that content with blanks, so an unreadable
    // value can be told from a missing one.
    const QVariant v = row.value(column);
    const QString text = FieldText(v).trimmed();
    if (text.isEmpty())
        return;
    const std::optional<double> number = core::NumericValue(text);
    if (!number) {
        row.buffer.Set(position, QString());
        row.noteError({13, QStringLiteral("Typen unverträglich")});
        return;
    }
    // The text is rebuilt from the number before padding, so "7" gives "07".
    row.buffer.Set(position, PadFieldWithZeros(FieldText(*number), 2));
}

// A bad day or month is noted on the row, but the function carries on and returns true, so the
// teacher's other fields are still filled and the row is not held back here.
bool FillRecord61(RecordRow& row)
{
    SetBirthDayOrMonth(row, 68, QStringLiteral("L61TT"));
    SetBirthDayOrMonth(row, 70, QStringLiteral("L61MM"));
    const QVariant year = row.value(QStringLiteral("L61JJ"));
    // The year goes out as stored, without padding. A year that is no number is skipped without a
    // noted error, unlike the day and the month.
    if (core::NumericValue(year))
        row.buffer.Set(72, FieldText(year));
    // Nothing to be taught, or less than a hundredth: zero.
    const QVariant toTeach = row.value(QStringLiteral("L61EUNT"));
    // The number only decides whether to write; the field itself is formatted from the stored
    // text, to a width of 7. A value of 0.01 is written, while 0.009, a negative value or a text
    // that is no number leaves the position as it stands.
    if (const auto number = core::NumericValue(toTeach); number && *number >= 0.01)
        row.buffer.Set(91, core::FormatDecimalField(FieldText(toTeach), 7));
    return true;
}

// Only the school's own form is trimmed, so the forms in the list must be given without blanks:
// "G" matches a stored "G ", but an entry "G " could not match anything.
bool TrimmedSchoolFormIn(const core::App& app, std::initializer_list<QStringView> forms)
{
    const QStringView form = QStringView(app.school.SchoolForm).trimmed();
    for (const QStringView f : forms)
        if (form == f)
            return true;
    return false;
}

// A null value leaves the position untouched instead of clearing it.
void SetUpper(RecordRow& row, int position, const QVariant& value)
{
    if (!platform::db::isNull(value))
        row.buffer.Set(position, FieldText(value).toUpper());
}

// Subject and teacher code by file, ownership and line kind.
void SetSubjectAndTeacher(RecordRow& row)
{
    const core::App& app = row.run.app;
    const QVariant subject = row.value(QStringLiteral("U71FACH"));
    const QVariant teacher = row.value(QStringLiteral("U71LEHK"));
    // Exports for the school authority are settled here, before the line kind is read: the subject
    // is not written at all, whatever the kind.
    if (app.SchoolAuthorityExport) {
        // The teacher code is sent only for a school that is private and not also marked public;
        // in all other cases four dashes take its place.
        if (app.school.IsPrivateSchool && !app.school.IsPublicSchool)
            SetUpper(row, 41, teacher);
        else
            row.buffer.Set(41, QStringLiteral("----"));
        return;
    }
    const QString kind = FieldText(row.value(QStringLiteral("U71UEFZ"))).trimmed();
    // Kinds 1 and 2 carry subject and teacher at every school form, kind 3 only at the forms
    // listed below. Kind 6 carries the teacher alone. Any other kind, such as "4" or an empty one,
    // leaves both positions as they stand.
    const bool mainLine = kind == u"1" || kind == u"2";
    const bool pupilLineWithSubject =
        kind == u"3" && TrimmedSchoolFormIn(app, {u"GE", u"GY", u"SG", u"GM", u"SK", u"PS", u"R", u"SR"});
    if (mainLine || pupilLineWithSubject) {
        SetUpper(row, 39, subject);
        SetUpper(row, 41, teacher);
    } else if (kind == u"6") {
        SetUpper(row, 41, teacher);
    }
}

// The columns are read once at the top because grade and parallel mark serve several steps: the
// decision on the counts, the class key and the substitute for a missing short name.
bool FillRecord71(RecordRow& row)
{
    const core::App& app = row.run.app;
    const core::SchoolContext& school = app.school;
    RecordBuffer& b = row.buffer;
    const QVariant grade = row.value(QStringLiteral("U71JG"));
    const QVariant parallel = row.value(QStringLiteral("U71P"));
    const QVariant partClass = row.value(QStringLiteral("U71TK"));
    const QVariant shortName = row.value(QStringLiteral("U71XYKL"));

    // The pupil counts are decided on grade and parallel mark as stored.
    const QString gradeField = StoreField(FieldText(grade), 2);
    bool countsWritten = true;
    // At general and special-needs schools, a line for grade "05" with parallel mark "A" goes out
    // without counts, while "05" without a mark, or "12" with one, keeps them. Other schools
    // always take the counts.
    if (school.IsGeneralSchool || school.IsSpecialNeedsSchool)
        countsWritten = gradeField >= u"11" || FieldText(parallel).trimmed().isEmpty();

    // Such a line belongs to no single class, so grade, parallel mark and part class are not
    // written. The short name itself still goes out at position 21. The match is exact, in
    // capitals and without blanks around it.
    const bool others = FieldText(shortName) == u"ANDERE";
    if (!others) {
        b.Set(15, FieldText(grade));
        b.Set(17, FieldText(parallel));
        b.Set(19, FieldText(partClass));
    }
    // Only a null short name is replaced, and only at general schools: grade "05" and parallel
    // mark "A" give "05A". An empty text that is not null is written as it is.
    if (!platform::db::isNull(shortName))
        b.Set(21, FieldText(shortName));
    else if (school.IsGeneralSchool)
        b.Set(21, FieldText(grade) + FieldText(parallel));

    SetSubjectAndTeacher(row);
    if (countsWritten) {
        // The two counts are four characters wide and adjoin, 45 to 48 and 49 to 52. A column
        // without a whole number leaves its position as it stands.
        for (const auto& [position, column] :
             {std::pair{45, QStringLiteral("U71S")}, std::pair{49, QStringLiteral("U71SW")}})
            if (const auto count = WholeNumberField(row.value(column), 4))
                b.Set(position, *count);
    }
    if (TrimmedSchoolFormIn(app, {u"G", u"R", u"PS", u"SK", u"GE", u"GM", u"GY", u"BK", u"SG", u"SR"}))
        SetUpper(row, 53, row.value(QStringLiteral("U71BU")));

    // One or two digits are padded to three, so "7" gives "007" and "12" gives "012". The length
    // is measured on the trimmed text, but a longer value is written as stored, with any blanks
    // around it. An empty value writes nothing.
    const QVariant running = row.value(QStringLiteral("U71KOPN"));
    const QString number = FieldText(running).trimmed();
    if (number.size() == 1 || number.size() == 2)
        b.Set(56, PadFieldWithZeros(number, 3));
    else if (number.size() > 2)
        b.Set(56, FieldText(running));
    return true;
}

// Records 62 to 68 have no fill function and announce themselves only when there are rows. Record
// 68 also takes only rows marked aktiv. Record 71 names its columns one by one, so any further
// column read in FillRecord71 or SetSubjectAndTeacher must be added to its selection too. Its
// groupedBy repeats the columns of the ORDER BY, and the two have to be changed together.
const RecordWriterDef kTeacherWriters[] = {
    {
        .layout = &layouts::Record61(),
        .statusText = u" Exportiere Lehrerdaten...",
        .selection = u"SELECT * FROM Satz61 WHERE zSNR = ? ORDER BY L61LEHK;",
        .offeredMenuItem = u"mnuBelegLID",
        .errorText = u"Fehler beim Schreiben der Lehrerdaten (Satzart 61): ",
        .policy = FailurePolicy::ReportEachStep,
        .fillRow = FillRecord61,
    },
    {
        .layout = &layouts::Record62(),
        .statusText = u" Exportiere Lehrämter...",
        .selection = u"SELECT * FROM Satz62 WHERE zSNR = ? ORDER BY L62LEHK;",
        .errorText = u"Fehler beim Schreiben der Lehrerdaten (Satzart 62):",
        .statusOnlyWithRows = true,
    },
    {
        .layout = &layouts::Record63(),
        .statusText = u" Exportiere Fachrichtungen...",
        .selection = u"SELECT * FROM Satz63 WHERE zSNR = ? ORDER BY L63LEHK;",
        .errorText = u"Fehler beim Schreiben der Lehrerdaten (Satzart 63):",
        .statusOnlyWithRows = true,
    },
    {
        .layout = &layouts::Record64(),
        .statusText = u" Exportiere Aus-/Fortbildungfächer...",
        .selection = u"SELECT * FROM Satz64 WHERE zSNR = ? ORDER BY L64LEHK;",
        .errorText = u"Fehler beim Schreiben der Lehrerdaten (Satzart 64):",
        .statusOnlyWithRows = true,
    },
    {
        .layout = &layouts::Record65(),
        .statusText = u" Exportiere Ermässigungen...",
        .selection = u"SELECT * FROM Satz65 WHERE zSNR = ? ORDER BY L65LEHK;",
        .errorText = u"Fehler beim Schreiben der Lehrerdaten (Satzart 65):",
        .statusOnlyWithRows = true,
    },
    {
        .layout = &layouts::Record66(),
        .statusText = u" Exportiere zuviel ert. Unterricht...",
        .selection = u"SELECT * FROM Satz66 WHERE zSNR = ? ORDER BY L66LEHK;",
        .errorText = u"Fehler beim Schreiben der Lehrerdaten (Satzart 66):",
        .statusOnlyWithRows = true,
    },
    {
        .layout = &layouts::Record67(),
        .statusText = u" Exportiere zuwenig ert. Unterricht...",
        .selection = u"SELECT * FROM Satz67 WHERE zSNR = ? ORDER BY L67LEHK;",
        .errorText = u"Fehler beim Schreiben der Lehrerdaten (Satzart 67):",
        .statusOnlyWithRows = true,
    },
    {
        .layout = &layouts::Record68(),
        .statusText = u" Exportiere Unterricht nach Bildungsstufe...",
        .selection = u"SELECT * FROM Satz68 WHERE aktiv = TRUE AND zSNR = ? ORDER BY L68LEHK;",
        .errorText = u"Fehler beim Schreiben der Lehrerdaten (Satzart 68):",
        .statusOnlyWithRows = true,
    },
    {
        .layout = &layouts::Record71(),
        .statusText = u" Exportiere Unterrichtsdaten UVD223...",
        // The fields the line takes, not all of them: a large school has
        // thousands of lines. Units and positions come in the order of the
        // table's index; the lines of each go out by their running number
        // (ORDER BY U71UENR, U71UEFZ, U71KOPN), sorted here rather than by
        // the engine, which sorts every unit apart.
        .selection = u"SELECT U71UENR, U71UEFZ, U71JG, U71P, U71TK, U71XYKL, U71BG, U71AG, U71WST, U71FACH, U71LEHK, "
                     u"U71S, U71SW, U71BU, U71FREMD, U71KOPN FROM Satz71 WHERE zSNR = ? "
                     u"ORDER BY U71UENR, U71UEFZ;",
        .offeredMenuItem = u"mnuBelegUVD",
        .errorText = u"Fehler beim Schreiben der Unterrichtsdaten (Satzart 71):",
        .fillRow = FillRecord71,
        .statusOnlyWithRows = true,
        .groupedBy = u"U71UENR,U71UEFZ",
        .orderInGroup = u"U71KOPN",
    },
};

}  // namespace

// The span only refers to the table above and copies nothing; the table lives as long as the
// program, so callers may keep the span.
std::span<const RecordWriterDef> TeacherRecordWriters()
{
    return kTeacherWriters;
}

}  // namespace transfer

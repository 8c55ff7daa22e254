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

#include <span>

namespace transfer {

namespace {

using R = FieldRule;

// In these layouts a computed field with a source column is an hour value
// (FillHourFields); the teacher code stands at position 9.
const RecordLayout kRecord61(QStringLiteral("61"), 104, {
    {1, 2, u"", R::Constant, u"61"},
    {3, 6, u"", R::SchoolNumber},
    {9, 4, u"L61LEHK", R::Computed},
    {13, 25, u"L61LNAM", R::Text},
    {38, 30, u"L61VNAM", R::Text},
    {68, 2, u"", R::Computed, u"00"},    // day of birth
    {70, 2, u"", R::Computed, u"00"},    // month of birth
    {72, 4, u"", R::Computed, u"0000"},  // year of birth
    {76, 1, u"L61MW", R::Text},
    {77, 3, u"L61NAT", R::Text},
    {80, 1, u"L61RV", R::Text},
    {81, 2, u"L61BA", R::Text},
    {83, 1, u"L61AND", R::Text},
    {84, 7, u"L61PS", R::Computed, u"0000.00"},
    {91, 7, u"", R::Computed, u"0000.00"},  // hours to be taught
    {98, 7, u"L61EUVD", R::Computed, u"0000.00"},
});

const RecordLayout kRecord62(QStringLiteral("62"), 14, {
    {1, 2, u"", R::Constant, u"62"},
    {3, 6, u"", R::SchoolNumber},
    {9, 4, u"L62LEHK", R::Computed},
    {13, 2, u"L62LA", R::Text},
});

const RecordLayout kRecord63(QStringLiteral("63"), 15, {
    {1, 2, u"", R::Constant, u"63"},
    {3, 6, u"", R::SchoolNumber},
    {9, 4, u"L63LEHK", R::Computed},
    {13, 2, u"L63FR", R::Text},
    {15, 1, u"L63FRQ", R::Text},
});

const RecordLayout kRecord64(QStringLiteral("64"), 15, {
    {1, 2, u"", R::Constant, u"64"},
    {3, 6, u"", R::SchoolNumber},
    {9, 4, u"L64LEHK", R::Computed},
    {13, 2, u"L64LB", R::Text},
    {15, 1, u"L64LBQ", R::Text},
});

const RecordLayout kRecord65(QStringLiteral("65"), 22, {
    {1, 2, u"", R::Constant, u"65"},
    {3, 6, u"", R::SchoolNumber},
    {9, 4, u"L65LEHK", R::Computed},
    {13, 7, u"L65ES", R::Computed, u"0000.00"},
    {20, 3, u"L65EG", R::Text},
});

const RecordLayout kRecord66(QStringLiteral("66"), 22, {
    {1, 2, u"", R::Constant, u"66"},
    {3, 6, u"", R::SchoolNumber},
    {9, 4, u"L66LEHK", R::Computed},
    {13, 7, u"L66VSTD", R::Computed, u"0000.00"},
    {20, 3, u"L66VG", R::Text},
});

const RecordLayout kRecord67(QStringLiteral("67"), 22, {
    {1, 2, u"", R::Constant, u"67"},
    {3, 6, u"", R::SchoolNumber},
    {9, 4, u"L67LEHK", R::Computed},
    {13, 7, u"L67WSTD", R::Computed, u"0000.00"},
    {20, 3, u"L67WG", R::Text},
});

const RecordLayout kRecord68(QStringLiteral("68"), 21, {
    {1, 2, u"", R::Constant, u"68"},
    {3, 6, u"", R::SchoolNumber},
    {9, 4, u"L68LEHK", R::Computed},
    {13, 2, u"L68STUFE", R::Text},
    {15, 7, u"L68ESTD", R::Computed, u"0000.00"},
});

const RecordLayout kRecord71(QStringLiteral("71"), 58, {
    {1, 2, u"", R::Constant, u"71"},
    {3, 6, u"", R::SchoolNumber},
    {9, 4, u"U71UENR", R::Text},
    {13, 1, u"U71UEFZ", R::Text},
    {14, 1, u"", R::Constant},  // always blank
    {15, 2, u"", R::Computed},  // grade
    {17, 2, u"", R::Computed},  // parallel mark
    {19, 2, u"", R::Computed},  // part-class mark
    {21, 6, u"", R::Computed},  // class short name
    {27, 3, u"U71BG", R::Text},
    {30, 2, u"U71AG", R::Text},
    {32, 7, u"", R::Computed, u"0000.00"},  // weekly hours
    {39, 2, u"", R::Computed},              // subject
    {41, 4, u"", R::Computed},              // teacher code
    {45, 4, u"", R::Computed, u"0000"},     // pupils
    {49, 4, u"", R::Computed, u"0000"},     // of them female
    {53, 2, u"", R::Computed},              // bilingual teaching
    {55, 1, u"U71FREMD", R::YesNo, u"0"},
    {56, 3, u"", R::Computed, u"000"},  // running number in the unit
});

// An hour value: its text with a point, at most 15 significant digits,
// completed to two decimals and zero-filled to the width (cut there). Null
// keeps the reset value.
std::optional<QString> HourField(const QVariant& value, int width)
{
    if (platform::db::isNull(value))
        return std::nullopt;
    return core::FormatDecimalField(FieldText(value), width);
}

// Teacher code upper-cased, umlauts too; the field store cuts it at 4.
void SetTeacherCode(RecordRow& row, int position, const QString& column)
{
    const QVariant code = row.value(column);
    if (!platform::db::isNull(code))
        row.buffer.Set(position, FieldText(code).toUpper());
}

bool FillTeacherFields(RecordRow& row)
{
    for (const FieldDef& field : row.buffer.layout().fields()) {
        if (field.rule != R::Computed || !*field.source)
            continue;
        const QString column = QString::fromUtf16(field.source);
        if (field.position == 9)
            SetTeacherCode(row, 9, column);
        else if (const auto hours = HourField(row.value(column), field.width))
            row.buffer.Set(field.position, *hours);
    }
    return true;
}

// Day or month of birth: the number with a zero in front; "00" when empty.
// A value that is not a number is reported and leaves the field blank.
void SetBirthDayOrMonth(RecordRow& row, int position, const QString& column)
{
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
    row.buffer.Set(position, PadFieldWithZeros(FieldText(*number), 2));
}

bool FillRecord61(RecordRow& row)
{
    FillTeacherFields(row);
    SetBirthDayOrMonth(row, 68, QStringLiteral("L61TT"));
    SetBirthDayOrMonth(row, 70, QStringLiteral("L61MM"));
    const QVariant year = row.value(QStringLiteral("L61JJ"));
    if (core::NumericValue(year))
        row.buffer.Set(72, FieldText(year));
    // Nothing to be taught, or less than a hundredth: zero.
    const QVariant toTeach = row.value(QStringLiteral("L61EUNT"));
    if (const auto number = core::NumericValue(toTeach); number && *number >= 0.01)
        row.buffer.Set(91, core::FormatDecimalField(FieldText(toTeach), 7));
    return true;
}

bool TrimmedSchoolFormIn(const core::App& app, std::initializer_list<const char16_t*> forms)
{
    const QString form = app.school.SchoolForm.trimmed();
    for (const char16_t* f : forms)
        if (form == QStringView(f))
            return true;
    return false;
}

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
    if (app.SchoolAuthorityExport) {
        if (app.school.IsPrivateSchool && !app.school.IsPublicSchool)
            SetUpper(row, 41, teacher);
        else
            row.buffer.Set(41, QStringLiteral("----"));
        return;
    }
    const QString kind = FieldText(row.value(QStringLiteral("U71UEFZ"))).trimmed();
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
    if (school.IsGeneralSchool || school.IsSpecialNeedsSchool)
        countsWritten = gradeField >= u"11" || FieldText(parallel).trimmed().isEmpty();

    const bool others = FieldText(shortName) == u"ANDERE";
    if (!others) {
        b.Set(15, FieldText(grade));
        b.Set(17, FieldText(parallel));
        b.Set(19, FieldText(partClass));
    }
    if (!platform::db::isNull(shortName))
        b.Set(21, FieldText(shortName));
    else if (school.IsGeneralSchool)
        b.Set(21, FieldText(grade) + FieldText(parallel));

    if (const auto hours = HourField(row.value(QStringLiteral("U71WST")), 7))
        b.Set(32, *hours);
    SetSubjectAndTeacher(row);
    if (countsWritten) {
        for (const auto& [position, column] : {std::pair{45, u"U71S"}, std::pair{49, u"U71SW"}})
            if (const auto count = WholeNumberField(row.value(QString::fromUtf16(column)), 4))
                b.Set(position, *count);
    }
    if (TrimmedSchoolFormIn(app, {u"G", u"R", u"PS", u"SK", u"GE", u"GM", u"GY", u"BK", u"SG", u"SR"}))
        SetUpper(row, 53, row.value(QStringLiteral("U71BU")));

    const QVariant running = row.value(QStringLiteral("U71KOPN"));
    const QString number = FieldText(running).trimmed();
    if (number.size() == 1 || number.size() == 2)
        b.Set(56, PadFieldWithZeros(number, 3));
    else if (number.size() > 2)
        b.Set(56, FieldText(running));
    return true;
}

const RecordWriterDef kTeacherWriters[] = {
    {
        .layout = &kRecord61,
        .statusText = u" Exportiere Lehrerdaten...",
        .selection = u"SELECT * FROM Satz61 WHERE zSNR = ? ORDER BY L61LEHK;",
        .offeredMenuItem = u"mnuBelegLID",
        .errorText = u"Fehler beim Schreiben der Lehrerdaten (Satzart 61): ",
        .policy = FailurePolicy::ReportEachStep,
        .fillRow = FillRecord61,
    },
    {
        .layout = &kRecord62,
        .statusText = u" Exportiere Lehrämter...",
        .selection = u"SELECT * FROM Satz62 WHERE zSNR = ? ORDER BY L62LEHK;",
        .errorText = u"Fehler beim Schreiben der Lehrerdaten (Satzart 62):",
        .fillRow = FillTeacherFields,
        .statusOnlyWithRows = true,
    },
    {
        .layout = &kRecord63,
        .statusText = u" Exportiere Fachrichtungen...",
        .selection = u"SELECT * FROM Satz63 WHERE zSNR = ? ORDER BY L63LEHK;",
        .errorText = u"Fehler beim Schreiben der Lehrerdaten (Satzart 63):",
        .fillRow = FillTeacherFields,
        .statusOnlyWithRows = true,
    },
    {
        .layout = &kRecord64,
        .statusText = u" Exportiere Aus-/Fortbildungfächer...",
        .selection = u"SELECT * FROM Satz64 WHERE zSNR = ? ORDER BY L64LEHK;",
        .errorText = u"Fehler beim Schreiben der Lehrerdaten (Satzart 64):",
        .fillRow = FillTeacherFields,
        .statusOnlyWithRows = true,
    },
    {
        .layout = &kRecord65,
        .statusText = u" Exportiere Ermässigungen...",
        .selection = u"SELECT * FROM Satz65 WHERE zSNR = ? ORDER BY L65LEHK;",
        .errorText = u"Fehler beim Schreiben der Lehrerdaten (Satzart 65):",
        .fillRow = FillTeacherFields,
        .statusOnlyWithRows = true,
    },
    {
        .layout = &kRecord66,
        .statusText = u" Exportiere zuviel ert. Unterricht...",
        .selection = u"SELECT * FROM Satz66 WHERE zSNR = ? ORDER BY L66LEHK;",
        .errorText = u"Fehler beim Schreiben der Lehrerdaten (Satzart 66):",
        .fillRow = FillTeacherFields,
        .statusOnlyWithRows = true,
    },
    {
        .layout = &kRecord67,
        .statusText = u" Exportiere zuwenig ert. Unterricht...",
        .selection = u"SELECT * FROM Satz67 WHERE zSNR = ? ORDER BY L67LEHK;",
        .errorText = u"Fehler beim Schreiben der Lehrerdaten (Satzart 67):",
        .fillRow = FillTeacherFields,
        .statusOnlyWithRows = true,
    },
    {
        .layout = &kRecord68,
        .statusText = u" Exportiere Unterricht nach Bildungsstufe...",
        .selection = u"SELECT * FROM Satz68 WHERE aktiv = TRUE AND zSNR = ? ORDER BY L68LEHK;",
        .errorText = u"Fehler beim Schreiben der Lehrerdaten (Satzart 68):",
        .fillRow = FillTeacherFields,
        .statusOnlyWithRows = true,
    },
    {
        .layout = &kRecord71,
        .statusText = u" Exportiere Unterrichtsdaten UVD223...",
        .selection = u"SELECT * FROM Satz71 WHERE zSNR = ? ORDER BY U71UENR, U71UEFZ, U71KOPN;",
        .offeredMenuItem = u"mnuBelegUVD",
        .errorText = u"Fehler beim Schreiben der Unterrichtsdaten (Satzart 71):",
        .fillRow = FillRecord71,
        .statusOnlyWithRows = true,
    },
};

}  // namespace

std::span<const RecordWriterDef> TeacherRecordWriters()
{
    return kTeacherWriters;
}

}  // namespace transfer

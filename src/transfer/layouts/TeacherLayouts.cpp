// Records 61 to 68: the teachers and their detail rows, each tied to its
// teacher by the teacher code at position 9; record 71: the lines of the
// teaching distribution. Hour values are sent as stored, in the unit of the
// school's hour model.
#include "transfer/layouts/RecordLayouts.h"

#include "transfer/layouts/LayoutRows.h"

namespace transfer::layouts {

namespace {

// A detail record of a teacher: the code and a key of two characters, with
// its qualifier where the record has one (62 to 64); also records of the
// office's default data.
RecordLayout TeacherKeyLayout(const char16_t* type, const char16_t* code, const char16_t* key,
                              const char16_t* qualifier)
{
    const QString recordType = QString::fromUtf16(type);
    if (!*qualifier)
        return RecordLayout(recordType, 14, {
            {1, 2, u"", R::Constant, type},
            {3, 6, u"", R::SchoolNumber},
            {9, 4, code, R::UpperText, u"", C::AsCut, M::Set, D::Upper},
            {13, 2, key, R::Text, u"", C::Trimmed, M::Set, D::Trimmed},
        });
    return RecordLayout(recordType, 15, {
        {1, 2, u"", R::Constant, type},
        {3, 6, u"", R::SchoolNumber},
        {9, 4, code, R::UpperText, u"", C::AsCut, M::Set, D::Upper},
        {13, 2, key, R::Text, u"", C::Trimmed, M::Set, D::Trimmed},
        {15, 1, qualifier, R::Text, u"", C::Trimmed, M::Set, D::UnsetUnless, u"*"},
    });
}

// A detail record of hours and their reason (65 to 67); also records of the
// office's default data.
RecordLayout TeacherHoursLayout(const char16_t* type, const char16_t* code, const char16_t* hours,
                                const char16_t* reason)
{
    return RecordLayout(QString::fromUtf16(type), 22, {
        {1, 2, u"", R::Constant, type},
        {3, 6, u"", R::SchoolNumber},
        {9, 4, code, R::UpperText, u"", C::AsCut, M::Set, D::Upper},
        {13, 7, hours, R::Hours, u"0000.00", C::AsCut, M::Set, D::Number},
        {20, 3, reason, R::Text, u"", C::Trimmed, M::Set, D::Trimmed},
    });
}

}  // namespace

// Also a record of the office's default data, whose lines carry the
// teacher's identification number behind the last field.
const RecordLayout& Record61()
{
    static const RecordLayout layout(QStringLiteral("61"), 104, {
        {1, 2, u"", R::Constant, u"61"},
        {3, 6, u"", R::SchoolNumber},
        {9, 4, u"L61LEHK", R::UpperText, u"", C::AsCut, M::Set, D::Upper},
        {13, 25, u"L61LNAM", R::Text, u"", C::AsCut, M::Set, D::RightTrimmed},
        {38, 30, u"L61VNAM", R::Text, u"", C::AsCut, M::Set, D::RightTrimmed},
        {68, 2, u"L61TT", R::Computed, u"00", C::Trimmed, M::Set, D::Trimmed},    // day of birth
        {70, 2, u"L61MM", R::Computed, u"00", C::Trimmed, M::Set, D::Trimmed},    // month of birth
        {72, 4, u"L61JJ", R::Computed, u"0000", C::Trimmed, M::Set, D::Trimmed},  // year of birth
        {76, 1, u"L61MW", R::Text, u"", C::Trimmed, M::Set, D::Trimmed},
        {77, 3, u"L61NAT", R::Text, u"", C::Trimmed, M::Set, D::UnsetUnless, u"***"},
        {80, 1, u"L61RV", R::Text, u"", C::Trimmed, M::Set, D::Trimmed},
        {81, 2, u"L61BA", R::Text, u"", C::Trimmed, M::Set, D::Trimmed},
        {83, 1, u"L61AND", R::Text, u"", C::Trimmed, M::Set, D::UnsetUnless, u"*"},
        {84, 7, u"L61PS", R::Hours, u"0000.00", C::AsCut, M::Set, D::Number},
        {91, 7, u"L61EUNT", R::Computed, u"0000.00", C::AsCut, M::Set, D::Number},  // hours to be taught
        {98, 7, u"L61EUVD", R::Hours, u"0000.00", C::AsCut, M::Set, D::Number},
    });
    return layout;
}

// Lines of 17 and 22 characters end after the obligation or the marker; the
// obligation is a number of the school's own model.
const RecordLayout& TeacherList()
{
    static const RecordLayout layout(QStringLiteral("LS"), 62, {
        {1, 2, u"", R::Constant, u"LS"},
        {3, 6, u"", R::SchoolNumber},
        {9, 4, u"L61LEHK", R::UpperText, u"", C::Upper},
        {13, 5, u"L61PS", R::Hours, u"", C::AsCut},
        {18, 5, u"L61SERN", R::Text, u"", C::AsCut},  // a text ending in "X" marks the teacher
        {23, 20, u"Software", R::Text, u"", C::AsCut},
        {43, 20, u"SoftwareVersion", R::Text, u"", C::AsCut},
    });
    return layout;
}

const RecordLayout& Record62()
{
    static const RecordLayout layout = TeacherKeyLayout(u"62", u"L62LEHK", u"L62LA", u"");
    return layout;
}

const RecordLayout& Record63()
{
    static const RecordLayout layout = TeacherKeyLayout(u"63", u"L63LEHK", u"L63FR", u"L63FRQ");
    return layout;
}

const RecordLayout& Record64()
{
    static const RecordLayout layout = TeacherKeyLayout(u"64", u"L64LEHK", u"L64LB", u"L64LBQ");
    return layout;
}

const RecordLayout& Record65()
{
    static const RecordLayout layout = TeacherHoursLayout(u"65", u"L65LEHK", u"L65ES", u"L65EG");
    return layout;
}

const RecordLayout& Record66()
{
    static const RecordLayout layout = TeacherHoursLayout(u"66", u"L66LEHK", u"L66VSTD", u"L66VG");
    return layout;
}

const RecordLayout& Record67()
{
    static const RecordLayout layout = TeacherHoursLayout(u"67", u"L67LEHK", u"L67WSTD", u"L67WG");
    return layout;
}

const RecordLayout& Record68()
{
    static const RecordLayout layout(QStringLiteral("68"), 21, {
        {1, 2, u"", R::Constant, u"68"},
        {3, 6, u"", R::SchoolNumber},
        {9, 4, u"L68LEHK", R::UpperText, u"", C::AsCut},
        {13, 2, u"L68STUFE", R::Text, u"", C::Trimmed},
        {15, 7, u"L68ESTD", R::Hours, u"0000.00", C::AsCut},
    });
    return layout;
}

// The reader numbers the lessons itself and takes the fields as cut: the
// line kind decides what each column takes.
const RecordLayout& Record71()
{
    static const RecordLayout layout(QStringLiteral("71"), 58, {
        {1, 2, u"", R::Constant, u"71"},
        {3, 6, u"", R::SchoolNumber},
        {9, 4, u"U71UENR", R::Text},
        {13, 1, u"U71UEFZ", R::Text, u"", C::AsCut},
        {14, 1, u"", R::Constant},  // always blank
        {15, 2, u"U71JG", R::Computed, u"", C::AsCut},    // grade
        {17, 2, u"U71P", R::Computed, u"", C::AsCut},     // parallel mark
        {19, 2, u"U71TK", R::Computed, u"", C::AsCut},    // part-class mark
        {21, 6, u"U71XYKL", R::Computed, u"", C::AsCut},  // class short name
        {27, 3, u"U71BG", R::Text, u"", C::AsCut},
        {30, 2, u"U71AG", R::Text, u"", C::AsCut},
        {32, 7, u"U71WST", R::Hours, u"0000.00", C::AsCut},  // weekly hours
        {39, 2, u"U71FACH", R::Computed, u"", C::AsCut},     // subject
        {41, 4, u"U71LEHK", R::Computed, u"", C::AsCut},     // teacher code
        {45, 4, u"U71S", R::Computed, u"0000", C::AsCut},    // pupils
        {49, 4, u"U71SW", R::Computed, u"0000", C::AsCut},   // of them female
        {53, 2, u"U71BU", R::Computed, u"", C::AsCut},       // bilingual teaching
        {55, 1, u"U71FREMD", R::YesNo, u"0", C::AsCut},
        {56, 3, u"U71KOPN", R::Computed, u"000", C::AsCut},  // running number in the unit
    });
    return layout;
}

}  // namespace transfer::layouts

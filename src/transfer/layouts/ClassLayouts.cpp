// Records 81 to 89: the classes, their origins, nationalities, the school's
// totals, training places, origin durations, care forms, pupils per address
// key and the hospital-school sheet.
#include "transfer/layouts/RecordLayouts.h"

namespace transfer::layouts {

namespace {

using R = FieldRule;
using C = Cut;
using M = Merge;

}  // namespace

// The class readers take most texts as cut and apply their rules to them.
const RecordLayout& Record81()
{
    static const RecordLayout layout(QStringLiteral("81"), 63, {
        {1, 2, u"", R::Constant, u"81"},
        {3, 6, u"", R::SchoolNumber},
        {9, 4, u"K81KLAK", R::Text, u"", C::AsCut},
        {13, 2, u"K81TK", R::Text, u"", C::AsCut},
        {15, 6, u"K81XYKL", R::Text, u"", C::AsCut},
        {21, 3, u"K81SGL", R::Text, u"", C::AsCut},
        {24, 5, u"K81FK", R::Computed, u"", C::Trimmed},  // only where the subject class is delivered
        {29, 2, u"K81KART", R::Text, u"", C::Trimmed},
        {31, 2, u"K81JGT", R::Text, u"", C::AsCut},
        {33, 1, u"K81OF", R::Text, u"", C::Trimmed},
        {34, 2, u"K81FSP", R::Text, u"", C::Trimmed},
        {36, 2, u"K81FSP2", R::Text, u"", C::Trimmed},
        {38, 1, u"K81SBH", R::YesNo, u"0", C::AsCut},
        {39, 1, u"K81BB", R::Text, u"", C::Trimmed},
        {40, 1, u"K81JVA", R::Computed, u"0", C::AsCut},  // class in a prison
        {41, 1, u"K81RPG", R::Text, u"", C::Trimmed},
        {42, 4, u"K81LEHK", R::Computed, u"", C::Upper},  // class teacher
        {46, 4, u"K81S", R::WholeNumber, u"0000", C::Val, M::Add},
        {50, 4, u"K81SW", R::WholeNumber, u"0000", C::Val, M::Add},
        {54, 4, u"K81AL", R::WholeNumber, u"0000", C::Val, M::Add},
        {58, 4, u"K81ALW", R::WholeNumber, u"0000", C::Val, M::Add},
        {62, 1, u"K81ADKZ", R::TrimmedText, u"", C::Trimmed},
        {63, 1, u"K81VERHJ", R::Computed, u"0", C::AsCut},  // half-year class
    });
    return layout;
}

// The class key at position 9 of records 82 to 98 is read by the class-key
// rules of the readers, not by the layout.
const RecordLayout& Record82()
{
    static const RecordLayout layout(QStringLiteral("82"), 45, {
        {1, 2, u"", R::Constant, u"82"},
        {3, 6, u"", R::SchoolNumber},
        {9, 6, u"K82KLAKX", R::Computed},
        {15, 6, u"K82SNR", R::Computed, u"", C::AsCut},  // origin school, where it is delivered
        {21, 3, u"K82SF", R::Text, u"", C::AsCut},
        {24, 2, u"K82KART", R::Text, u"", C::AsCut},
        {26, 4, u"K82GSEM", R::Text, u"", C::AsCut},
        {30, 4, u"K82S", R::WholeNumber, u"0000", C::Val, M::Add},
        {34, 4, u"K82SW", R::WholeNumber, u"0000", C::Val, M::Add},
        {38, 4, u"K82AL", R::WholeNumber, u"0000", C::Val, M::Add},
        {42, 4, u"K82ALW", R::WholeNumber, u"0000", C::Val, M::Add},
    });
    return layout;
}

const RecordLayout& Record83()
{
    static const RecordLayout layout(QStringLiteral("83"), 25, {
        {1, 2, u"", R::Constant, u"83"},
        {3, 6, u"", R::SchoolNumber},
        {9, 6, u"K83KLAKX", R::Computed},
        {15, 3, u"K83NAT", R::Text, u"", C::AsCut},
        {18, 4, u"K83AL", R::WholeNumber, u"0000", C::Val, M::Add},
        {22, 4, u"K83ALW", R::WholeNumber, u"0000", C::Val, M::Add},
    });
    return layout;
}

// A merged line adds only some counts; the reader treats the others by the
// school's kind.
const RecordLayout& Record84()
{
    static const RecordLayout layout(QStringLiteral("84"), 128, {
        {1, 2, u"", R::Constant, u"84"},
        {3, 6, u"", R::SchoolNumber},
        {9, 4, u"K84S", R::WholeNumber, u"0000"},
        {13, 4, u"K84SW", R::WholeNumber, u"0000"},
        {17, 4, u"K84AL", R::WholeNumber, u"0000"},
        {21, 4, u"K84ALW", R::WholeNumber, u"0000"},
        {25, 4, u"K84BEH", R::WholeNumber, u"0000"},
        {29, 4, u"K84BEHW", R::WholeNumber, u"0000"},
        {33, 4, u"K84X95", R::Computed, u"0000"},  // evening classes of an adult-education college
        {37, 4, u"K84X95W", R::Computed, u"0000"},
        {41, 4, u"K84X96", R::Computed, u"0000"},  // not at vocational colleges
        {45, 4, u"K84X96W", R::Computed, u"0000"},
        {49, 4, u"K84X98", R::WholeNumber, u"0000"},
        {53, 4, u"K84X98W", R::WholeNumber, u"0000"},
        {57, 4, u"K84X99", R::WholeNumber, u"0000", C::Val, M::Add},
        {61, 4, u"K84X99W", R::WholeNumber, u"0000", C::Val, M::Add},
        {65, 4, u"K84GEMU", R::WholeNumber, u"0000"},
        {69, 4, u"K84GEMUW", R::WholeNumber, u"0000"},
        {73, 4, u"K84X101", R::WholeNumber, u"0000"},
        {77, 4, u"K84X101W", R::WholeNumber, u"0000"},
        {81, 4, u"K84X105", R::WholeNumber, u"0000", C::Val, M::Add},
        {85, 4, u"K84X105W", R::WholeNumber, u"0000", C::Val, M::Add},
        {89, 4, u"K84X107", R::WholeNumber, u"0000", C::Val, M::Add},
        {93, 4, u"K84X107W", R::WholeNumber, u"0000", C::Val, M::Add},
        {97, 4, u"K84X108", R::WholeNumber, u"0000", C::Val, M::Add},
        {101, 4, u"K84X108W", R::WholeNumber, u"0000", C::Val, M::Add},
        {105, 4, u"K84X109", R::WholeNumber, u"0000", C::Val, M::Add},
        {109, 4, u"K84X109W", R::WholeNumber, u"0000", C::Val, M::Add},
        {113, 4, u"K84X110", R::WholeNumber, u"0000", C::Val, M::Add},
        {117, 4, u"K84X110W", R::WholeNumber, u"0000", C::Val, M::Add},
        {121, 4, u"K84DIV", R::WholeNumber, u"0000", C::Val, M::Add},
        {125, 4, u"K84OAGR", R::WholeNumber, u"0000", C::Val, M::Add},
    });
    return layout;
}

const RecordLayout& Record85()
{
    static const RecordLayout layout(QStringLiteral("85"), 22, {
        {1, 2, u"", R::Constant, u"85"},
        {3, 6, u"", R::SchoolNumber},
        {9, 6, u"K85KLAKX", R::Computed},
        {15, 4, u"K85BET", R::WholeNumber, u"0000", C::Val, M::Add},
        {19, 4, u"K85TR", R::WholeNumber, u"0000", C::Val, M::Add},
    });
    return layout;
}

// The origin durations of the origin rows (Satz82) of vocational colleges.
const RecordLayout& Record86()
{
    static const RecordLayout layout(QStringLiteral("86"), 41, {
        {1, 2, u"", R::Constant, u"86"},
        {3, 6, u"", R::SchoolNumber},
        {9, 6, u"K82KLAKX", R::Computed},
        {15, 6, u"K82SNR", R::Text, u"", C::Trimmed, M::NewRowOnly},
        {21, 3, u"K82SF", R::Text, u"", C::Trimmed, M::NewRowOnly},
        {24, 2, u"K82KART", R::Text, u"", C::Trimmed, M::NewRowOnly},
        {26, 4, u"K86OHNE", R::WholeNumber, u"0000", C::Val, M::Add},
        {30, 4, u"K866M", R::WholeNumber, u"0000", C::Val, M::Add},
        {34, 4, u"K8612M", R::WholeNumber, u"0000", C::Val, M::Add},
        {38, 4, u"K8618M", R::WholeNumber, u"0000", C::Val, M::Add},
    });
    return layout;
}

const RecordLayout& Record87()
{
    static const RecordLayout layout(QStringLiteral("87"), 19, {
        {1, 2, u"", R::Constant, u"87"},
        {3, 6, u"", R::SchoolNumber},
        {9, 6, u"K87KLAKX", R::Computed},
        {15, 1, u"K87OF", R::Text, u"", C::AsCut},
        {16, 4, u"K87BS", R::WholeNumber, u"0000", C::Val, M::Add},
    });
    return layout;
}

// The writer counts the pupils of the classes with the address key afresh.
const RecordLayout& Record88()
{
    static const RecordLayout layout(QStringLiteral("88"), 13, {
        {1, 2, u"", R::Constant, u"88"},
        {3, 6, u"", R::SchoolNumber},
        {9, 1, u"K88ADKZ", R::Computed, u"", C::Upper, M::NewRowOnly},
        {10, 4, u"K88S", R::Computed, u"0000", C::Val, M::Add},
    });
    return layout;
}

// Averages with one decimal, written only where the school teaches
// hospital classes.
const RecordLayout& Record89()
{
    static const RecordLayout layout(QStringLiteral("89"), 38, {
        {1, 2, u"", R::Constant, u"89"},
        {3, 6, u"", R::SchoolNumber},
        {9, 5, u"K89AS", R::Computed, u"000.0", C::Val},
        {14, 5, u"K89ASSBH", R::Computed, u"000.0", C::Val},
        {19, 5, u"K89BTS", R::Computed, u"000.0", C::Val},
        {24, 5, u"K89BTSSBH", R::Computed, u"000.0", C::Val},
        {29, 5, u"K89BVS", R::Computed, u"000.0", C::Val},
        {34, 5, u"K89BVSSBH", R::Computed, u"000.0", C::Val},
    });
    return layout;
}

}  // namespace transfer::layouts

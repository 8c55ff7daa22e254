// Records 81 to 89: the classes, their origins, nationalities, the school's
// totals, training places, origin durations, care forms, pupils per address
// key and the hospital-school sheet.
#include "transfer/layouts/RecordLayouts.h"

#include "transfer/layouts/LayoutRows.h"

namespace transfer::layouts {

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
        Count(46, u"K81S"),
        Count(50, u"K81SW"),
        Count(54, u"K81AL"),
        Count(58, u"K81ALW"),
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
        Count(30, u"K82S"),
        Count(34, u"K82SW"),
        Count(38, u"K82AL"),
        Count(42, u"K82ALW"),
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
        Count(18, u"K83AL"),
        Count(22, u"K83ALW"),
    });
    return layout;
}

// A merged line adds its counts; the students' counts, which only an
// adult-education college's file carries, the reader treats by the school's
// kind.
const RecordLayout& Record84()
{
    static const RecordLayout layout(QStringLiteral("84"), 128, {
        {1, 2, u"", R::Constant, u"84"},
        {3, 6, u"", R::SchoolNumber},
        Count(9, u"K84S"),
        Count(13, u"K84SW"),
        Count(17, u"K84AL"),
        Count(21, u"K84ALW"),
        Count(25, u"K84BEH"),
        Count(29, u"K84BEHW"),
        {33, 4, u"K84X95", R::Computed, u"0000"},  // evening classes of an adult-education college
        {37, 4, u"K84X95W", R::Computed, u"0000"},
        {41, 4, u"K84X96", R::Computed, u"0000"},  // not at vocational colleges
        {45, 4, u"K84X96W", R::Computed, u"0000"},
        Count(49, u"K84X98"),
        Count(53, u"K84X98W"),
        Count(57, u"K84X99"),
        Count(61, u"K84X99W"),
        Count(65, u"K84GEMU"),
        Count(69, u"K84GEMUW"),
        Count(73, u"K84X101"),
        Count(77, u"K84X101W"),
        Count(81, u"K84X105"),
        Count(85, u"K84X105W"),
        Count(89, u"K84X107"),
        Count(93, u"K84X107W"),
        Count(97, u"K84X108"),
        Count(101, u"K84X108W"),
        Count(105, u"K84X109"),
        Count(109, u"K84X109W"),
        Count(113, u"K84X110"),
        Count(117, u"K84X110W"),
        Count(121, u"K84DIV"),
        Count(125, u"K84OAGR"),
    });
    return layout;
}

const RecordLayout& Record85()
{
    static const RecordLayout layout(QStringLiteral("85"), 22, {
        {1, 2, u"", R::Constant, u"85"},
        {3, 6, u"", R::SchoolNumber},
        {9, 6, u"K85KLAKX", R::Computed},
        Count(15, u"K85BET"),
        Count(19, u"K85TR"),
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
        Count(26, u"K86OHNE"),
        Count(30, u"K866M"),
        Count(34, u"K8612M"),
        Count(38, u"K8618M"),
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
        Count(16, u"K87BS"),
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

// Record 90: the school's German support groups; record 93: the candidates
// of the final examinations; records 94 to 98: places of residence, age
// structure, training places, boarding places and migration history.
#include "transfer/layouts/RecordLayouts.h"

#include "transfer/layouts/LayoutRows.h"

namespace transfer::layouts {

// A merged line adds its counts into the school's row, but for the groups
// 33-56, which the school's row keeps, and the flag, which is set.
const RecordLayout& Record90()
{
    static const RecordLayout layout(QStringLiteral("90"), 129, {
        {1, 2, u"", R::Constant, u"90"},
        {3, 6, u"", R::SchoolNumber},
        Count(9, u"X90DFKGR"),  // added at Waldorf schools only
        Count(13, u"X90DFKTI"),
        Count(17, u"X90DFKTNZ"),
        Count(21, u"X90DFGGR"),
        Count(25, u"X90DFGTI"),
        Count(29, u"X90DFGTNZ"),
        Count(33, u"X90IFKGR", M::NewRowOnly),
        Count(37, u"X90IFKTI", M::NewRowOnly),
        Count(41, u"X90FFMGR", M::NewRowOnly),
        Count(45, u"X90FFMTI", M::NewRowOnly),
        Count(49, u"X90FFFGR", M::NewRowOnly),
        Count(53, u"X90FFFTI", M::NewRowOnly),
        Count(57, u"X90ADSGR"),
        Count(61, u"X90ADSTI"),
        Count(65, u"X90ADSTNZ"),
        Count(69, u"X90AAVGR"),
        Count(73, u"X90AAVTI"),
        Count(77, u"X90AAVTNZ"),
        Count(81, u"X90BGR"),
        Count(85, u"X90BTI"),
        Count(89, u"X90BTNZ"),
        Count(93, u"X90CGR"),
        Count(97, u"X90CTI"),
        Count(101, u"X90CTNZ"),
        Count(105, u"X90DGR"),
        Count(109, u"X90DTI"),
        Count(113, u"X90DTNZ"),
        Count(117, u"X90EGR"),
        Count(121, u"X90ETI"),
        Count(125, u"X90ETNZ"),
        {129, 1, u"X90BF", R::YesNo, u"0", C::Val},
    });
    return layout;
}

// The examination subjects are written only where the school kind delivers
// them; the reader takes the texts as cut and converts them by its mode.
const RecordLayout& Record93()
{
    static const RecordLayout layout(QStringLiteral("93"), 84, {
        {1, 2, u"", R::Constant, u"93"},
        {3, 6, u"", R::SchoolNumber},
        {9, 5, u"X93SLN", R::Computed, u"00000", C::AsCut},  // running number of the candidate
        {14, 2, u"X93JG", R::Text, u"", C::AsCut},
        {16, 1, u"X93BKZ", R::Text, u"", C::AsCut},
        {17, 3, u"X93SGL", R::Text, u"", C::AsCut},
        {20, 5, u"X93FK", R::Text, u"", C::AsCut},
        {25, 2, u"X93ABGART", R::Text, u"", C::AsCut},
        {27, 4, u"X93GEB", R::Text, u"0000", C::AsCut},
        {31, 1, u"X93MW", R::Text, u"0", C::AsCut},
        {32, 2, u"X93F1", R::Computed, u"", C::AsCut},
        {34, 1, u"X93F1A", R::Computed, u"", C::AsCut},
        {35, 1, u"X93F1T", R::Computed, u"", C::AsCut},
        {36, 2, u"X93F2", R::Computed, u"", C::AsCut},
        {38, 1, u"X93F2A", R::Computed, u"", C::AsCut},
        {39, 1, u"X93F2T", R::Computed, u"", C::AsCut},
        {40, 2, u"X93F3", R::Computed, u"", C::AsCut},
        {42, 1, u"X93F3A", R::Computed, u"", C::AsCut},
        {43, 1, u"X93F3T", R::Computed, u"", C::AsCut},
        {44, 2, u"X93F4", R::Computed, u"", C::AsCut},
        {46, 1, u"X93F4A", R::Computed, u"", C::AsCut},
        {47, 1, u"X93F4T", R::Computed, u"", C::AsCut},
        {48, 3, u"X93NOTE", R::Computed, u"0.0", C::AsCut},  // grade with a point
        {51, 3, u"X93NAT", R::Text, u"", C::Trimmed},
        {54, 1, u"X93STAT", R::Text, u"", C::Trimmed},
        {55, 30, u"X93MEMO", R::Text, u"", C::Trimmed},
    });
    return layout;
}

// The class key at position 9 of the class sheets is read by the class-key
// rules of the readers, not by the layout.
const RecordLayout& Record94()
{
    static const RecordLayout layout(QStringLiteral("94"), 31, {
        {1, 2, u"", R::Constant, u"94"},
        {3, 6, u"", R::SchoolNumber},
        {9, 6, u"X94KLAKX", R::Computed},  // class key of the parent class
        {15, 5, u"X94PLZ", R::Text, u"", C::AsCut, M::NewRowOnly},
        {20, 8, u"X94GMKZ", R::Computed, u"", C::AsCut, M::NewRowOnly},  // only a key of 8 characters
        {28, 4, u"X94S", R::WholeNumber, u"0000", C::WholeNumber, M::Add},
    });
    return layout;
}

const RecordLayout& Record95()
{
    static const RecordLayout layout(QStringLiteral("95"), 29, {
        {1, 2, u"", R::Constant, u"95"},
        {3, 6, u"", R::SchoolNumber},
        {9, 6, u"X95KLAKX", R::Computed},  // class key of the parent class
        {15, 4, u"X95JAHR", R::Text, u"0000", C::AsCut, M::NewRowOnly},
        {19, 3, u"X95NAT", R::Text, u"", C::AsCut, M::NewRowOnly},
        Count(22, u"X95S"),
        Count(26, u"X95SW"),
    });
    return layout;
}

const RecordLayout& Record96()
{
    static const RecordLayout layout(QStringLiteral("96"), 26, {
        {1, 2, u"", R::Constant, u"96"},
        {3, 6, u"", R::SchoolNumber},
        {9, 6, u"X96KLAKX", R::Computed},
        {15, 8, u"X96GMKZ", R::Computed, u"", C::AsCut, M::NewRowOnly},  // only a key of 8 characters
        {23, 4, u"X96S", R::WholeNumber, u"0000", C::WholeNumber, M::Add},
    });
    return layout;
}

const RecordLayout& Record97()
{
    static const RecordLayout layout(QStringLiteral("97"), 33, {
        {1, 2, u"", R::Constant, u"97"},
        {3, 6, u"", R::SchoolNumber},
        {9, 1, u"X97INT", R::Text, u"0", C::AsCut},
        Count(10, u"X97INTM"),
        Count(14, u"X97INTMB"),
        Count(18, u"X97INTW"),
        Count(22, u"X97INTWB"),
        Count(26, u"X97INTN"),
        Count(30, u"X97INTNB"),
    });
    return layout;
}

const RecordLayout& Record98()
{
    static const RecordLayout layout(QStringLiteral("98"), 36, {
        {1, 2, u"", R::Constant, u"98"},
        {3, 6, u"", R::SchoolNumber},
        {9, 6, u"X98KLAKX", R::Computed},
        {15, 6, u"X98XYKL", R::TrimmedText, u"", C::Trimmed},
        Count(21, u"X98PER"),
        Count(25, u"X98ZG"),
        Count(29, u"X98SIE"),
        Count(33, u"X98NDVS"),
    });
    return layout;
}

}  // namespace transfer::layouts

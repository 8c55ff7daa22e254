// Record 90: the school's German support groups; record 93: the candidates
// of the final examinations; records 94 to 98: places of residence, age
// structure, training places, boarding places and migration history.
#include "transfer/layouts/RecordLayouts.h"

namespace transfer::layouts {

namespace {

using R = FieldRule;
using C = Cut;
using M = Merge;

}  // namespace

// A merged line adds its counts into the school's row, but for the groups
// 33-56, which the school's row keeps, and the flag, which is set.
const RecordLayout& Record90()
{
    static const RecordLayout layout(QStringLiteral("90"), 129, {
        {1, 2, u"", R::Constant, u"90"},
        {3, 6, u"", R::SchoolNumber},
        {9, 4, u"X90DFKGR", R::WholeNumber, u"0000", C::Val, M::Add},  // added at Waldorf schools only
        {13, 4, u"X90DFKTI", R::WholeNumber, u"0000", C::Val, M::Add},
        {17, 4, u"X90DFKTNZ", R::WholeNumber, u"0000", C::Val, M::Add},
        {21, 4, u"X90DFGGR", R::WholeNumber, u"0000", C::Val, M::Add},
        {25, 4, u"X90DFGTI", R::WholeNumber, u"0000", C::Val, M::Add},
        {29, 4, u"X90DFGTNZ", R::WholeNumber, u"0000", C::Val, M::Add},
        {33, 4, u"X90IFKGR", R::WholeNumber, u"0000", C::Val, M::NewRowOnly},
        {37, 4, u"X90IFKTI", R::WholeNumber, u"0000", C::Val, M::NewRowOnly},
        {41, 4, u"X90FFMGR", R::WholeNumber, u"0000", C::Val, M::NewRowOnly},
        {45, 4, u"X90FFMTI", R::WholeNumber, u"0000", C::Val, M::NewRowOnly},
        {49, 4, u"X90FFFGR", R::WholeNumber, u"0000", C::Val, M::NewRowOnly},
        {53, 4, u"X90FFFTI", R::WholeNumber, u"0000", C::Val, M::NewRowOnly},
        {57, 4, u"X90ADSGR", R::WholeNumber, u"0000", C::Val, M::Add},
        {61, 4, u"X90ADSTI", R::WholeNumber, u"0000", C::Val, M::Add},
        {65, 4, u"X90ADSTNZ", R::WholeNumber, u"0000", C::Val, M::Add},
        {69, 4, u"X90AAVGR", R::WholeNumber, u"0000", C::Val, M::Add},
        {73, 4, u"X90AAVTI", R::WholeNumber, u"0000", C::Val, M::Add},
        {77, 4, u"X90AAVTNZ", R::WholeNumber, u"0000", C::Val, M::Add},
        {81, 4, u"X90BGR", R::WholeNumber, u"0000", C::Val, M::Add},
        {85, 4, u"X90BTI", R::WholeNumber, u"0000", C::Val, M::Add},
        {89, 4, u"X90BTNZ", R::WholeNumber, u"0000", C::Val, M::Add},
        {93, 4, u"X90CGR", R::WholeNumber, u"0000", C::Val, M::Add},
        {97, 4, u"X90CTI", R::WholeNumber, u"0000", C::Val, M::Add},
        {101, 4, u"X90CTNZ", R::WholeNumber, u"0000", C::Val, M::Add},
        {105, 4, u"X90DGR", R::WholeNumber, u"0000", C::Val, M::Add},
        {109, 4, u"X90DTI", R::WholeNumber, u"0000", C::Val, M::Add},
        {113, 4, u"X90DTNZ", R::WholeNumber, u"0000", C::Val, M::Add},
        {117, 4, u"X90EGR", R::WholeNumber, u"0000", C::Val, M::Add},
        {121, 4, u"X90ETI", R::WholeNumber, u"0000", C::Val, M::Add},
        {125, 4, u"X90ETNZ", R::WholeNumber, u"0000", C::Val, M::Add},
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
        {22, 4, u"X95S", R::WholeNumber, u"0000", C::Val, M::Add},
        {26, 4, u"X95SW", R::WholeNumber, u"0000", C::Val, M::Add},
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
        {10, 4, u"X97INTM", R::WholeNumber, u"0000", C::Val, M::Add},
        {14, 4, u"X97INTMB", R::WholeNumber, u"0000", C::Val, M::Add},
        {18, 4, u"X97INTW", R::WholeNumber, u"0000", C::Val, M::Add},
        {22, 4, u"X97INTWB", R::WholeNumber, u"0000", C::Val, M::Add},
        {26, 4, u"X97INTN", R::WholeNumber, u"0000", C::Val, M::Add},
        {30, 4, u"X97INTNB", R::WholeNumber, u"0000", C::Val, M::Add},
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
        {21, 4, u"X98PER", R::WholeNumber, u"0000", C::Val, M::Add},
        {25, 4, u"X98ZG", R::WholeNumber, u"0000", C::Val, M::Add},
        {29, 4, u"X98SIE", R::WholeNumber, u"0000", C::Val, M::Add},
        {33, 4, u"X98NDVS", R::WholeNumber, u"0000", C::Val, M::Add},
    });
    return layout;
}

}  // namespace transfer::layouts

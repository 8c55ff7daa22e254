// Records 42 and 43: pupils by religion affiliation and deferred school
// entrants.
#include "transfer/layouts/RecordLayouts.h"

namespace transfer::layouts {

namespace {

using R = FieldRule;
using C = Cut;
using M = Merge;

}  // namespace

// The key fields are set by the school's kind; the reader forms the key of
// a line from them by the same kinds. The counts follow in the table's
// column order, each followed by its W column.
const RecordLayout& Record42()
{
    static const RecordLayout layout(QStringLiteral("42"), 136, {
        {1, 2, u"", R::Constant, u"42"},
        {3, 6, u"", R::SchoolNumber},
        {9, 2, u"S42SL", R::Computed},    // school level
        {11, 3, u"S42SGL", R::Computed},  // track, or the level of a vocational college
        {14, 1, u"S42FSP", R::Computed},  // the focus of a Waldorf school
        {15, 2, u"S42FSP", R::Computed},  // support focus
        {17, 4, u"S4222", R::WholeNumber, u"0000", C::Val, M::Add},
        {21, 4, u"S4222W", R::WholeNumber, u"0000", C::Val, M::Add},
        {25, 4, u"S4223", R::WholeNumber, u"0000", C::Val, M::Add},
        {29, 4, u"S4223W", R::WholeNumber, u"0000", C::Val, M::Add},
        {33, 4, u"S4224", R::WholeNumber, u"0000", C::Val, M::Add},
        {37, 4, u"S4224W", R::WholeNumber, u"0000", C::Val, M::Add},
        {41, 4, u"S4225", R::WholeNumber, u"0000", C::Val, M::Add},
        {45, 4, u"S4225W", R::WholeNumber, u"0000", C::Val, M::Add},
        {49, 4, u"S4226", R::WholeNumber, u"0000", C::Val, M::Add},
        {53, 4, u"S4226W", R::WholeNumber, u"0000", C::Val, M::Add},
        {57, 4, u"S4227", R::WholeNumber, u"0000", C::Val, M::Add},
        {61, 4, u"S4227W", R::WholeNumber, u"0000", C::Val, M::Add},
        {65, 4, u"S4239", R::WholeNumber, u"0000", C::Val, M::Add},
        {69, 4, u"S4239W", R::WholeNumber, u"0000", C::Val, M::Add},
        {73, 4, u"S4250", R::WholeNumber, u"0000", C::Val, M::Add},
        {77, 4, u"S4250W", R::WholeNumber, u"0000", C::Val, M::Add},
        {81, 4, u"S4228", R::WholeNumber, u"0000", C::Val, M::Add},
        {85, 4, u"S4228W", R::WholeNumber, u"0000", C::Val, M::Add},
        {89, 4, u"S4229", R::WholeNumber, u"0000", C::Val, M::Add},
        {93, 4, u"S4229W", R::WholeNumber, u"0000", C::Val, M::Add},
        {97, 4, u"S4231", R::WholeNumber, u"0000", C::Val, M::Add},
        {101, 4, u"S4231W", R::WholeNumber, u"0000", C::Val, M::Add},
        {105, 4, u"S4235", R::WholeNumber, u"0000", C::Val, M::Add},
        {109, 4, u"S4235W", R::WholeNumber, u"0000", C::Val, M::Add},
        {113, 4, u"S4236", R::WholeNumber, u"0000", C::Val, M::Add},
        {117, 4, u"S4236W", R::WholeNumber, u"0000", C::Val, M::Add},
        // Counted at vocational colleges only.
        {121, 4, u"S4237", R::Computed, u"0000", C::Val, M::Add},
        {125, 4, u"S4237W", R::Computed, u"0000", C::Val, M::Add},
        {129, 4, u"S4238", R::Computed, u"0000", C::Val, M::Add},
        {133, 4, u"S4238W", R::Computed, u"0000", C::Val, M::Add},
    });
    return layout;
}

// The department data leave a missing count blank, the other files write
// zeros.
const RecordLayout& Record43()
{
    static const RecordLayout layout(QStringLiteral("43"), 24, {
        {1, 2, u"", R::Constant, u"43"},
        {3, 6, u"", R::SchoolNumber},
        {9, 4, u"S4341", R::Computed, u"0000", C::Val, M::Add},
        {13, 4, u"S4341W", R::Computed, u"0000", C::Val, M::Add},
        {17, 4, u"S4341A", R::Computed, u"0000", C::Val, M::Add},
        {21, 4, u"S4341AW", R::Computed, u"0000", C::Val, M::Add},
    });
    return layout;
}

}  // namespace transfer::layouts

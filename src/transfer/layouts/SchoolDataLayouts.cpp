// Records 42 and 43: pupils by religion affiliation and deferred school
// entrants.
#include "transfer/layouts/RecordLayouts.h"

#include "transfer/layouts/LayoutRows.h"

namespace transfer::layouts {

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
        Count(17, u"S4222"),
        Count(21, u"S4222W"),
        Count(25, u"S4223"),
        Count(29, u"S4223W"),
        Count(33, u"S4224"),
        Count(37, u"S4224W"),
        Count(41, u"S4225"),
        Count(45, u"S4225W"),
        Count(49, u"S4226"),
        Count(53, u"S4226W"),
        Count(57, u"S4227"),
        Count(61, u"S4227W"),
        Count(65, u"S4239"),
        Count(69, u"S4239W"),
        Count(73, u"S4250"),
        Count(77, u"S4250W"),
        Count(81, u"S4228"),
        Count(85, u"S4228W"),
        Count(89, u"S4229"),
        Count(93, u"S4229W"),
        Count(97, u"S4231"),
        Count(101, u"S4231W"),
        Count(105, u"S4235"),
        Count(109, u"S4235W"),
        Count(113, u"S4236"),
        Count(117, u"S4236W"),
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

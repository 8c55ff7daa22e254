// Records 51 and 54: the leavers' tracks and the leavers of each track by
// kind of leaving, year of birth and nationality. Both carry the track's key
// at the same positions, which ties a record 54 to the record 51 of its
// track.
#include "transfer/layouts/RecordLayouts.h"

#include "transfer/layouts/LayoutRows.h"

namespace transfer::layouts {

// Also a record of the office's default data. The grade stands at 9-10, at
// vocational colleges at 20-21. The reader takes the remark, the
// confirmation, the year and the default mark from the end of the line.
const RecordLayout& Record51()
{
    static const RecordLayout layout(QStringLiteral("51"), 184, {
        {1, 2, u"", R::Constant, u"51"},
        {3, 6, u"", R::SchoolNumber},
        {9, 2, u"V51JG", R::Computed, u"", C::Trimmed, M::Set, D::Trimmed},  // grade, not at vocational colleges
        {11, 1, u"V51SFZ", R::Computed},  // school-form marker, at WB only
        {12, 3, u"V51SGL", R::Text, u"", C::Trimmed, M::Set, D::Trimmed},
        {15, 5, u"V51FKNEU", R::Text, u"", C::Trimmed, M::Set, D::Trimmed},
        {20, 2, u"V51JG", R::Computed, u"", C::Skipped, M::Set, D::VocationalGrade},  // grade at vocational colleges
        {22, 2, u"V51FSP", R::Text, u"", C::Trimmed, M::Set, D::Trimmed},
        {24, 2, u"V51FSP2", R::Text, u"", C::Trimmed, M::Set, D::Trimmed},
        {26, 1, u"V51SBH", R::YesNo, u"0", C::AsCut, M::Set, D::TrueIfOne},
        Count(27, u"V5191"),
        Count(31, u"V5191W"),
        Count(35, u"V5192"),
        Count(39, u"V5192W"),
        {43, 4, u"V5193", R::WholeNumber, u"0000", C::Val, M::Add, D::Number},
        {47, 4, u"V5193W", R::WholeNumber, u"0000", C::Val, M::Add, D::Number},
        {51, 4, u"V5194", R::WholeNumber, u"0000", C::Val, M::Add, D::Number},
        {55, 4, u"V5194W", R::WholeNumber, u"0000", C::Val, M::Add, D::Number},
        {59, 120, u"V51MEMO", R::Computed},  // remark on one line
        {179, 1, u"V51BEST", R::Text, u"0", C::Skipped, M::Set, D::Trimmed},
        {180, 4, u"V51JAHR", R::TrimmedText, u"", C::Skipped, M::Set, D::Trimmed},
        {184, 1, u"V51VORGABE", R::Computed, u"0", C::Skipped, M::Set, D::FalseIfZero},  // from the office's default data
    });
    return layout;
}

// The track's key fields are written from the leaver's track; the reader
// stores them with the leaver row.
const RecordLayout& Record54()
{
    static const RecordLayout layout(QStringLiteral("54"), 43, {
        {1, 2, u"", R::Constant, u"54"},
        {3, 6, u"", R::SchoolNumber},
        {9, 2, u"V54JG", R::Computed, u"", C::Trimmed},
        {11, 1, u"V54SFZ", R::Computed, u"", C::Trimmed},
        {12, 3, u"V54SGL", R::Computed, u"", C::Trimmed},  // track, at WB from the school-form marker
        {15, 5, u"V54FKNEU", R::Text, u"", C::Trimmed},
        {20, 2, u"V54JG", R::Computed},
        {22, 2, u"V54FSP", R::Text, u"", C::Trimmed},
        {24, 2, u"V54FSP2", R::Text, u"", C::Trimmed},
        {26, 1, u"V54SBH", R::YesNo, u"0", C::AsCut},
        {27, 2, u"V54AART", R::Computed, u"", C::Trimmed},  // kind of leaving, right-aligned
        {29, 4, u"V54JAHRG", R::Text, u"", C::AsCut},
        {33, 3, u"V54NAT", R::Text, u"", C::Trimmed},
        Count(36, u"V5462", M::Set),
        Count(40, u"V5462W", M::Set),
    });
    return layout;
}

}  // namespace transfer::layouts

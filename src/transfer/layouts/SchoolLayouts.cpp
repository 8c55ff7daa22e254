// Records 01 to 05 and 20: the school's master data, sites, comments,
// approved support focuses, contact person and import log.
#include "transfer/layouts/RecordLayouts.h"

#include "transfer/layouts/LayoutRows.h"

namespace transfer::layouts {

// The master record the readers take mostly as cut; a merged line takes
// only the addresses and the hour model.
const RecordLayout& Record01()
{
    // Each row gives position, width, column, writing rule, the constant or the text for a missing
    // value, and the reader's cut. Positions count from 1 and the fields join without a gap:
    // B01AB1 stands at 63 with 40 characters, so B01AB2 starts at 103. The last field starts at
    // 501 with 11 characters, which gives the length 511. Widening a field therefore moves every
    // later position and the length. Unlike in the other records here, the school number has a
    // column of its own, zSNR.
    static const RecordLayout layout(QStringLiteral("01"), 511, {
        {1, 2, u"", R::Constant, u"01"},
        {3, 6, u"zSNR", R::Text},
        {9, 2, u"B01SFN", R::Text, u"", C::AsCut},
        {11, 2, u"B01SFKZ", R::Text, u"", C::Trimmed},
        {13, 6, u"B01RS", R::Text, u"", C::AsCut},
        {19, 1, u"B01STAT", R::Text, u"", C::AsCut},
        {20, 1, u"B01GTS", R::Computed, u"", C::AsCut},
        {21, 2, u"B01TART", R::Text, u"", C::AsCut},
        {23, 40, u"B01TKUR", R::Text, u"", C::AsCut},
        {63, 40, u"B01AB1", R::Text, u"", C::AsCut},
        {103, 40, u"B01AB2", R::Text, u"", C::AsCut},
        {143, 40, u"B01AB3", R::Text, u"", C::AsCut},
        {183, 40, u"B01STR", R::Text, u"", C::AsCut},
        {223, 5, u"B01PLZ", R::Text, u"", C::AsCut},
        {228, 35, u"B01ORT", R::Text, u"", C::Trimmed},
        {263, 12, u"B01TVOR", R::Text, u"", C::AsCut},
        {275, 20, u"B01TNR", R::Text, u"", C::AsCut},
        {295, 12, u"B01FVOR", R::Text, u"", C::AsCut},
        {307, 20, u"B01FNR", R::Text, u"", C::AsCut},
        {327, 80, u"B01EMAIL", R::Computed, u"", C::Trimmed},  // the school's official e-mail address
        {407, 80, u"B01URL", R::Text, u"", C::Trimmed},
        {487, 2, u"B01MODEL", R::Computed, u"01", C::AsCut},  // hour model
        {489, 2, u"B01FSP", R::Text, u"", C::AsCut},
        {491, 1, u"B01OGTS", R::Computed, u"", C::AsCut},
        {492, 1, u"B01Betreuung", R::Computed, u"", C::AsCut},
        {493, 1, u"B01JVA", R::Computed, u"", C::AsCut},
        {494, 1, u"B01BILINGUAL", R::Computed, u"", C::AsCut},
        {495, 1, u"B01WADR", R::YesNo, u"0", C::AsCut},
        {496, 1, u"B01RPLUSH", R::YesNo, u"0", C::AsCut},
        {497, 1, u"B01INTKON", R::Computed, u"", C::AsCut},
        {498, 1, u"B01KONKOP", R::Computed, u"0", C::AsCut},
        {499, 1, u"B01TAL", R::Computed, u"", C::AsCut},
        {500, 1, u"B01REFPD", R::Computed, u"", C::AsCut},
        {501, 11, u"B01BAKVQPC", R::Computed},
    });
    // The layout is built on the first call and lives until the program ends. All() keeps its
    // address, which a local that is not static would leave dangling.
    return layout;
}

// Also a record of the office's default data.
const RecordLayout& Record02()
{
    // The eighth value is the rule for taking the field from the default data. Values are given by
    // position, so Merge::Set has to be written out to reach it. The two ways of reading can
    // differ for one field: B02STA is cut with Trimmed from a record line but taken with
    // LeadingZero from the default data. The last field gives the length: 127 + 4 - 1 = 130.
    static const RecordLayout layout(QStringLiteral("02"), 130, {
        {1, 2, u"", R::Constant, u"02"},
        {3, 6, u"", R::SchoolNumber},
        {9, 1, u"B02MERKMAL", R::Text, u"", C::Upper, Merge::Set, D::Upper},
        {10, 8, u"B02RS", R::Computed, u"", C::Trimmed, Merge::Set, D::Trimmed},  // only a key of 8 characters
        {18, 40, u"B02STR", R::Text, u"", C::Trimmed, Merge::Set, D::Trimmed},
        {58, 10, u"B02HNR", R::Text, u"", C::Trimmed, Merge::Set, D::Trimmed},
        {68, 5, u"B02PLZ", R::Text, u"", C::Trimmed, Merge::Set, D::Trimmed},
        {73, 35, u"B02ORT", R::Text, u"", C::Trimmed, Merge::Set, D::Trimmed},
        {108, 1, u"B02SITZ", R::Computed, u"", C::Trimmed, Merge::Set, D::Trimmed},
        {109, 2, u"B02STA", R::Text, u"", C::Trimmed, Merge::Set, D::LeadingZero},
        {111, 1, u"B02ART", R::Text, u"", C::Trimmed, Merge::Set, D::Trimmed},
        {112, 1, u"B02QUAL", R::Text, u"", C::Trimmed, Merge::Set, D::Trimmed},
        {113, 6, u"B02KoRe", R::Text, u"", C::Trimmed, Merge::Set, D::Trimmed},
        {119, 7, u"B02KoHo", R::Text, u"", C::Trimmed, Merge::Set, D::Trimmed},
        {126, 1, u"B02VOR", R::Text, u"", C::Val, Merge::Set, D::Number},
        {127, 4, u"B02VORDAT", R::Text, u"", C::Trimmed, Merge::Set, D::Trimmed},
    });
    return layout;
}

// The reader numbers the comments itself.
const RecordLayout& Record03()
{
    // B03LfdNr names no cut because its number is given anew on reading. The comment text fills 16
    // to 270, the end of the line.
    static const RecordLayout layout(QStringLiteral("03"), 270, {
        {1, 2, u"", R::Constant, u"03"},
        {3, 6, u"", R::SchoolNumber},
        {9, 4, u"B03LfdNr", R::WholeNumber, u"0000"},
        {13, 3, u"B03BELEG", R::Text, u"", C::Trimmed},
        {16, 255, u"B03KOMMENTAR", R::Computed, u"", C::Trimmed},  // on one line
    });
    return layout;
}

// Read into the school directory's further school forms, not by the layout.
const RecordLayout& Record04()
{
    // The rows name no cut. A position changed here has to be changed in the code that reads the
    // record too, since that does not follow this table.
    static const RecordLayout layout(QStringLiteral("04"), 13, {
        {1, 2, u"", R::Constant, u"04"},
        {3, 6, u"", R::SchoolNumber},
        {9, 3, u"B04GL", R::TrimmedText},
        {12, 2, u"B04FSP", R::TrimmedText},
    });
    return layout;
}

// Reading trims all three texts, so the blanks that fill up the fixed widths do not reach the row.
const RecordLayout& Record05()
{
    // The positions follow from the widths: 9 + 55 = 64, 64 + 25 = 89, and 89 + 80 - 1 = 168 is
    // the length.
    static const RecordLayout layout(QStringLiteral("05"), 168, {
        {1, 2, u"", R::Constant, u"05"},
        {3, 6, u"", R::SchoolNumber},
        {9, 55, u"N05ANAME", R::TrimmedText, u"", C::Trimmed},
        {64, 25, u"N05ATNR", R::TrimmedText, u"", C::Trimmed},
        {89, 80, u"N05AEMAIL", R::TrimmedText, u"", C::Trimmed},
    });
    return layout;
}

// Read into the import log as its fields stand, not by the layout.
const RecordLayout& Record20()
{
    // The five columns fill 9 to 64 with 6, 20, 20, 6 and 4 characters.
    static const RecordLayout layout(QStringLiteral("20"), 64, {
        {1, 2, u"", R::Constant, u"20"},
        {3, 6, u"", R::SchoolNumber},
        {9, 6, u"I20BELEG", R::Text},
        {15, 20, u"I20SVS", R::Text},
        {35, 20, u"I20SVSVR", R::Text},
        {55, 6, u"I20IDAT", R::Text},
        {61, 4, u"I20IUHR", R::Text},
    });
    return layout;
}

}  // namespace transfer::layouts

#pragma once

#include "transfer/RecordLayout.h"

// What the layout tables of the record types write in short: their rule
// names and the row of a count, the field most records are made of.
namespace transfer::layouts {

using R = FieldRule;
using C = Cut;
using M = Merge;
using D = DefaultRule;

// A count of four digits: written zero-filled ("0000" for Null), read as
// its number and, by default, added into a row a line is merged into.
constexpr FieldDef Count(int position, const char16_t* column, Merge merge = Merge::Add)
{
    return {position, 4, column, FieldRule::WholeNumber, u"0000", Cut::Val, merge};
}

}  // namespace transfer::layouts

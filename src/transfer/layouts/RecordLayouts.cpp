/*
 * Gathers the layouts of the record types into one table and finds a layout by its type. Find
 * searches the table that All builds on its first call.
 */
#include "transfer/layouts/RecordLayouts.h"

#include <array>

namespace transfer::layouts {

std::span<const RecordLayout* const> All()
{
    // The size must equal the number of entries: with fewer, the rest would be null pointers,
    // which Find dereferences.
    static const std::array<const RecordLayout*, 35> all{
        &Record01(), &Record02(), &Record03(), &Record04(), &Record05(), &Record20(), &Record42(),
        &Record43(), &Record51(), &Record54(), &Record61(), &Record62(), &Record63(), &Record64(),
        &Record65(), &Record66(), &Record67(), &Record68(), &Record71(), &Record81(), &Record82(),
        &Record83(), &Record84(), &Record85(), &Record86(), &Record87(), &Record88(), &Record89(),
        &Record90(), &Record93(), &Record94(), &Record95(), &Record96(), &Record97(), &Record98(),
    };
    return all;
}

const RecordLayout* Find(const QString& recordType)
{
    for (const RecordLayout* layout : All())
        if (layout->recordType() == recordType)
            return layout;
    return nullptr;
}

}  // namespace transfer::layouts

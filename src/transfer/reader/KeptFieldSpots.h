#pragma once

#include "transfer/reader/FieldSpots.h"

#include <array>
#include <optional>

namespace transfer::reader {

// The places of a reader's fields kept from one call of the reader to the
// next: each call would otherwise find them anew at its first line, by
// comparing every field of the layout with every column asked for. The
// places depend on the length of line and on what the layout's presence
// rules read; the caller names the latter as the key (the file's version,
// its hour width, ...), and a call with another key or another layout finds
// them anew. One per reader and thread.
template <typename Field, typename Key>
class KeptFieldSpots {
public:
    using Columns = std::array<const char16_t*, FieldSpots<Field>::N>;

    FieldSpots<Field>& spots(const ReaderLayout& layout, const Columns& columns, const Key& key)
    {
        if (!m_spots || m_layout != &layout || m_columns != columns || !(m_key == key)) {
            m_spots.emplace(layout, columns);
            m_layout = &layout;
            m_columns = columns;
            m_key = key;
        }
        return *m_spots;
    }

private:
    std::optional<FieldSpots<Field>> m_spots;
    const ReaderLayout* m_layout = nullptr;
    Columns m_columns{};
    Key m_key{};
};

}  // namespace transfer::reader

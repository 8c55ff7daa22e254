#pragma once

#include "platform/base/Result.h"
#include "platform/db/FieldType.h"
#include "platform/db/TextAtPlace.h"

#include <QString>
#include <QVariant>

#include <array>
#include <optional>

namespace platform::db {

// What a written value must fit: a table field's name, type and text size.
// A field without a type (an expression of a snapshot) takes any value.
// The type is a plain value and a flag: a std::optional here trips GCC's
// uninitialized-value warning.
struct FieldFormat {
    QString name;
    FieldType typeValue = FieldType::Text;
    bool typed = false;
    int size = 0;
};

// A value as the field stores it: texts as texts no longer than the field,
// Yes/No as -1/0, whole numbers rounded and in the type's range, dates as
// ISO text; Null stays Null. 3163, 3421 or 3349 (with the field's name)
// when the value does not fit.
Result<QVariant> storedValue(const FieldFormat& field, const QVariant& value);
// The same, put straight into the value a writer keeps for the field; into
// is left as it was when the value does not fit.
Status putStoredValue(const FieldFormat& field, const QVariant& value, QVariant& into);

// Whether a value given to a field of this type is converted before it is
// stored, and refused (3421, 3349) when it cannot be: numbers and dates. A
// recordset, a row writer, a statement's "?" and literals, the row updater
// and the row inserter convert such values alike, so that no write path
// stores "abc" in a number or a date field. Texts are measured (3163) on
// every path already; a Yes/No field keeps what it is given.
inline bool convertedOnWrite(FieldType type)
{
    return isNumberType(type) || type == FieldType::Date;
}

// A stored value as a recordset shows it: dates as dates, whole numbers as
// int, Yes/No as -1/0.
QVariant typedValue(const FieldFormat& field, const QVariant& stored);

// Field indexes of names of fixed text (string literals, a layout's names),
// remembered by the place of their characters (TextAtPlace, which also
// compares them): a caller that names the same few fields row after row
// finds them without hashing or folding a name. Names of text built at run
// time are not remembered. A name is kept in the slot of its place or the
// next one, so that two names whose places share a slot are both kept; a
// third takes the first slot from the name there.
template <std::size_t kSlots>
class FieldsByPlaceOf {
public:
    // The index remembered for the name; no value when none is.
    std::optional<int> find(const QString& name) const
    {
        if (name.isNull() || name.data_ptr().isMutable())
            return std::nullopt;
        const std::size_t home = slotOf(name);
        for (const std::size_t at : {home, nextOf(home)}) {
            const Slot& slot = m_slots[at];
            if (slot.name.matches(name))
                return slot.index;
        }
        return std::nullopt;
    }
    void remember(const QString& name, int index)
    {
        if (name.isNull() || name.data_ptr().isMutable())
            return;
        const std::size_t home = slotOf(name);
        const std::size_t next = nextOf(home);
        std::size_t at = home;
        if (!m_slots[home].name.matches(name) && !m_slots[home].name.empty())
            at = m_slots[next].name.empty() || m_slots[next].name.matches(name) ? next : home;
        Slot& slot = m_slots[at];
        slot.name.keep(name);
        slot.index = index;
    }
    void clear() { m_slots.fill(Slot{}); }

private:
    struct Slot {
        TextAtPlace name;  // compared by its characters too: they are not the name's own
        int index = -1;
    };
    static std::size_t slotOf(const QString& name)
    {
        return (reinterpret_cast<quintptr>(name.constData()) >> 1) % kSlots;
    }
    static std::size_t nextOf(std::size_t slot) { return (slot + 1) % kSlots; }
    std::array<Slot, kSlots> m_slots{};
};

// For a recordset, which is opened often and asked for a few fields.
using FieldsByPlace = FieldsByPlaceOf<128>;

}  // namespace platform::db

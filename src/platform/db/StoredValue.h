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

// A value as the field stores it, the one conversion of every write path
// (a recordset, a row writer, a statement's "?" and literals, many rows of
// one statement, the row updater and the row inserter), with one set of
// refusals, each naming the field:
// - Text: kept as text; longer than the field: 3163. Memo: any length.
//   A number NaN is Null, an infinite one "Inf" or "-Inf".
// - Byte 0..255, Integer -32768..32767, Long -2147483648..2147483647: a
//   number or a text of one ("12", " 2,5"), rounded half to even; outside
//   the range or infinite 3349; no number (also "NaN", "") 3421.
// - Single (up to 3.402823466e38 either way), Double, Currency
//   (-922337203685477.5808..922337203685477.5807, kept to four decimal
//   places): outside the range or infinite 3349; no number 3421.
// - Date: a date, a date text ("2.5.2023", "2023-05-02", "5/2/2023") or a
//   day number, stored as ISO text; a date before 1.1.100 or after
//   31.12.9999 3349; anything else ("kein Datum", "", NaN) 3421.
// - Yes/No: stored as -1 or 0: a truth value, a number (0 is No, any other
//   number Yes), a text of one, or a truth word of the program's own texts
//   ("ja", "wahr", "true", "yes" / "nein", "falsch", "false", "no", in any
//   case); any other text ("J", "", "2x") and NaN 3421.
// Null stays Null.
Result<QVariant> storedValue(const FieldFormat& field, const QVariant& value);
// The same, put straight into the value a writer keeps for the field; into
// is left as it was when the value does not fit.
Status putStoredValue(const FieldFormat& field, const QVariant& value, QVariant& into);

// A value with a minus before it, as a statement writes "-5" or "-?": a
// number negated, a text of one as its number negated; any other value as
// it is (which the conversion then refuses).
QVariant negatedValue(const QVariant& value);

// Whether a value given to a field of this type goes through storedValue()
// before it is stored: numbers, dates and Yes/No. Every path converts such
// values alike (a statement converts the values given as a "?" or a
// literal; a value the engine computes is stored as the engine gives it).
// Texts are measured (3163) on every path without a conversion.
inline bool convertedOnWrite(FieldType type)
{
    return isNumberType(type) || type == FieldType::Date || type == FieldType::Boolean;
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

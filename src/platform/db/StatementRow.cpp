/*
 * Walks the rows of a SELECT and hands each to a callback, its fields read straight from the
 * SQLite statement. Database::forEachRow() prepares the statement, works out its fields once and
 * then steps it, with a single StatementRow serving the whole walk. That row holds no values: each
 * read asks the statement for the current column, by short paths for plain texts and numbers and
 * through readColumn() for the rest. The name index, the literals asked and the recent texts are
 * caches in the walk's StatementFields; const methods fill them, and they end with the walk.
 */
#include "platform/db/StatementRow.h"

#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/db/DeclaredType.h"
#include "platform/db/Faults.h"
#include "platform/db/JetErrors.h"
#include "platform/db/JetValues.h"

#include <sqlite3.h>

#include <cstring>

namespace platform::db {

namespace {

// A field without a declared type matches no list, so the negated tests in StatementFieldsOf()
// leave it with both flags set.
bool IsTypeOneOf(const std::optional<FieldType>& type, std::initializer_list<FieldType> types)
{
    if (!type)
        return false;
    for (const FieldType t : types)
        if (*type == t)
            return true;
    return false;
}

// The fields of a prepared statement, named as a recordset names them: an
// expression without a name of its own is "Expr1000", "Expr1001", ...
StatementFields StatementFieldsOf(sqlite3_stmt* stmt)
{
    StatementFields out;
    const int n = sqlite3_column_count(stmt);
    out.fields.reserve(static_cast<std::size_t>(n));
    int unnamed = 0;
    for (int i = 0; i < n; ++i) {
        StatementFields::Field f;
        f.name = QString::fromUtf8(sqlite3_column_name(stmt, i));
        const bool expression = f.name.contains(u'(') || f.name.contains(u'"') || f.name.contains(u' ');
        // Only the columns renamed here are counted: SELECT count(*), Name, max(Age) gives
        // Expr1000, Name, Expr1001.
        if (!sqlite3_column_origin_name(stmt, i) && expression)
            f.name = u"Expr" + QString::number(1000 + unnamed++);
        if (const char* declared = sqlite3_column_decltype(stmt, i))
            f.type = fieldTypeOfDeclaredText(declared);
        f.textAsStored = !IsTypeOneOf(f.type, {FieldType::Date, FieldType::Boolean});
        f.wholeAsDigits = !IsTypeOneOf(
            f.type, {FieldType::Boolean, FieldType::Double, FieldType::Single, FieldType::Currency, FieldType::Date});
        out.fields.push_back(std::move(f));
    }
    return out;
}

}  // namespace

int StatementRow::fieldIndex(const QString& name) const
{
    // A literal's characters never move nor change: the same address and
    // size are the same name.
    const bool literal = !name.isNull() && !name.data_ptr().isMutable();
    // The null name is kept out above because it owns no characters either, yet is no literal.
    if (literal)
        for (const auto& [asked, index] : m_fields.askedLiterals)
            if (asked.constData() == name.constData() && asked.size() == name.size())
                return index;
    const int index = fieldIndexByText(name);
    constexpr std::size_t kAskedLiterals = 64;
    // The list is searched from the front, so its length is capped; literals beyond the cap are
    // looked up by text each time. A name that is absent is remembered too, with -1.
    if (literal && m_fields.askedLiterals.size() < kAskedLiterals)
        m_fields.askedLiterals.emplace_back(name, index);
    return index;
}

int StatementRow::fieldIndexByText(const QString& name) const
{
    const auto& fields = m_fields.fields;
    // Filled from the last field to the first, so that of several fields with the same name the
    // first one overwrites the others and is the one found.
    if (m_fields.byName.isEmpty())
        for (std::size_t i = fields.size(); i-- > 0;)
            m_fields.byName.insert(fields[i].name, static_cast<int>(i));
    if (const auto exact = m_fields.byName.constFind(name); exact != m_fields.byName.cend())
        return *exact;
    // Reached only without an exact match: with the fields "Id" and "ID", "ID" finds the second
    // and "id" the first.
    const QString upper = name.toUpper();
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i].name.toUpper() == upper)
            return static_cast<int>(i);
    return -1;
}

QString StatementRow::fieldName(int index) const
{
    return inRange(index) ? m_fields.fields[static_cast<std::size_t>(index)].name : QString();
}

FieldType StatementRow::fieldType(int index) const
{
    return inRange(index) ? m_fields.fields[static_cast<std::size_t>(index)].type.value_or(FieldType::Text)
                          : FieldType::Text;
}

bool StatementRow::isNull(int index) const
{
    return !inRange(index) || sqlite3_column_type(m_stmt, index) == SQLITE_NULL;
}

QVariant StatementRow::value(int index) const
{
    if (!inRange(index))
        return {};
    const StatementFields::Field& field = m_fields.fields[static_cast<std::size_t>(index)];
    // A stored text as text() gives it: the field's recent texts spare a
    // new string for each row.
    if (field.textAsStored) {
        sqlite3_value* stored = sqlite3_column_value(m_stmt, index);
        if (sqlite3_value_type(stored) == SQLITE_TEXT)
            return storedText(field, reinterpret_cast<const char*>(sqlite3_value_text(stored)),
                              sqlite3_value_bytes(stored));
    }
    // Numbers, Null, and whatever a date or truth field holds are read here by the field's type.
    return readColumn(m_stmt, index, field.type);
}

QString StatementRow::text(int index) const
{
    if (!inRange(index))
        return {};
    const StatementFields::Field& field = m_fields.fields[static_cast<std::size_t>(index)];
    // The column's value taken once: its kind and its bytes read from it
    // without the statement's column lookup for each of them.
    sqlite3_value* stored = sqlite3_column_value(m_stmt, index);
    switch (sqlite3_value_type(stored)) {
    case SQLITE_NULL: return {};
    case SQLITE_TEXT:
        if (field.textAsStored)
            return storedText(field, reinterpret_cast<const char*>(sqlite3_value_text(stored)),
                              sqlite3_value_bytes(stored));
        break;
    case SQLITE_INTEGER:
        // A whole number in a truth, fraction, currency or date field is not shown as its bare
        // digits, so it goes through value() below.
        if (field.wholeAsDigits)
            return QString::number(sqlite3_value_int64(stored));
        break;
    default: break;
    }
    return toText(value(index));
}

std::optional<QByteArrayView> StatementRow::storedTextBytes(int index) const
{
    if (!inRange(index) || !m_fields.fields[static_cast<std::size_t>(index)].textAsStored)
        return std::nullopt;
    sqlite3_value* stored = sqlite3_column_value(m_stmt, index);
    if (sqlite3_value_type(stored) != SQLITE_TEXT)
        return std::nullopt;
    // The text first, then its size, as SQLite asks.
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(stored));
    return QByteArrayView(bytes, sqlite3_value_bytes(stored));
}

// Each field keeps a small table of texts, and a text can sit only in the slot its hash names. A
// newcomer replaces what was there, so a clash costs a new reading but never gives a wrong text.
QString StatementRow::storedText(const StatementFields::Field& field, const char* bytes, int size) const
{
    using Recent = StatementFields::RecentText;
    // A slot has room for kBytes bytes; this test keeps the memcpy below within it, and longer
    // texts are made anew each time.
    if (size > Recent::kBytes)
        return QString::fromUtf8(bytes, size);
    // The hash starts from the size: "A" gives 1 * 31 + 65 = 96, slot 0 of 16, and "Q" gives 112,
    // also slot 0, so these two displace each other.
    std::size_t hash = static_cast<std::size_t>(size);
    for (int i = 0; i < size; ++i)
        hash = hash * 31 + static_cast<unsigned char>(bytes[i]);
    // Made at the first short text, so a field never read this way carries no table.
    if (field.recent.empty())
        field.recent.resize(StatementFields::kRecentTexts);
    Recent& slot = field.recent[hash % StatementFields::kRecentTexts];
    // The size is compared first: an unused slot has -1, which no text matches, not even an empty
    // one.
    if (slot.size == size && std::memcmp(slot.bytes, bytes, static_cast<std::size_t>(size)) == 0)
        return slot.text;
    slot.text = QString::fromUtf8(bytes, size);
    std::memcpy(slot.bytes, bytes, static_cast<std::size_t>(size));
    slot.size = size;
    return slot.text;
}

std::optional<double> StatementRow::number(int index) const
{
    if (!inRange(index))
        return std::nullopt;
    const std::optional<FieldType>& type = m_fields.fields[static_cast<std::size_t>(index)].type;
    sqlite3_value* stored = sqlite3_column_value(m_stmt, index);
    switch (sqlite3_value_type(stored)) {
    case SQLITE_NULL: return std::nullopt;
    case SQLITE_INTEGER:
        // True counts as -1, so a stored 1 gives -1.0.
        if (IsTypeOneOf(type, {FieldType::Boolean}))
            return sqlite3_value_int64(stored) != 0 ? -1.0 : 0.0;
        // In a text or date field the number is first read as the field's type by value(). A
        // stored fraction in a date field, however, is returned directly below.
        if (!IsTypeOneOf(type, {FieldType::Text, FieldType::Memo, FieldType::Date}))
            return static_cast<double>(sqlite3_value_int64(stored));
        break;
    case SQLITE_FLOAT:
        if (IsTypeOneOf(type, {FieldType::Boolean}))
            return sqlite3_value_double(stored) != 0.0 ? -1.0 : 0.0;
        if (!IsTypeOneOf(type, {FieldType::Text, FieldType::Memo}))
            return sqlite3_value_double(stored);
        break;
    default: break;
    }
    return toNumber(value(index));
}

Status Database::forEachRow(const QString& statement, const QVariantList& params,
                            const std::function<bool(const StatementRow&)>& each)
{
    if (!m_connection->isOpen())
        return errors::make(errors::ObjectInvalid);
    const Translation* translation = nullptr;
    auto prepared = m_connection->prepare(statement, params, &translation);
    if (!prepared.ok())
        return prepared.error();
    // Tested before the first step, so a statement that is not a SELECT is refused without having
    // run.
    if (translation->kind != Translation::Kind::Select)
        return errors::make(errors::InvalidOperation);
    sqlite3_stmt* stmt = prepared.value().get();
    // The row keeps only a reference to the fields and the bare statement pointer, so fields and
    // prepared must both outlive it.
    const StatementFields fields = StatementFieldsOf(stmt);
    const StatementRow row(stmt, fields);
    for (bool first = true;; first = false) {
        // A later row is read from the file as the walk moves on, where a
        // damaged page or a lost network file makes it fail.
        if (const int rc = first ? SQLITE_OK : faults::check(faults::Operation::RowRead, m_connection->path());
            rc != SQLITE_OK)
            return errors::fromSqlite(nullptr, rc, statement);
        const int rc = sqlite3_step(stmt);
        // A result without rows ends here at once and counts as success, with the callback never
        // called.
        if (rc == SQLITE_DONE)
            return {};
        if (rc != SQLITE_ROW)
            return m_connection->lastError(rc, statement);
        // A callback that returns false ends the walk early, which is no error; the caller cannot
        // tell it from a full walk by the status.
        if (!each(row))
            return {};
    }
}

}  // namespace platform::db

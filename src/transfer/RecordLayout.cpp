/*
 * Looks up and checks the fields of a fixed-width record line, and holds such a line while a row
 * fills it. The buffer works out its offsets, reset text and stretches to reset once, in its
 * constructor; Set and Clear then write straight into the one line. It keeps a reference to the
 * layout, which must outlive it. The record writer calls ClearAll and sets the school number once,
 * then for each row Clear, Set and BuildLine.
 */
#include "transfer/RecordLayout.h"

#include "transfer/RecordFields.h"

#include <algorithm>

namespace transfer {

RecordLayout::RecordLayout(QString recordType, int lineLength, std::initializer_list<FieldDef> fields)
    : m_type(std::move(recordType)), m_lineLength(lineLength), m_fields(fields)
{
}

int RecordLayout::indexAt(int position) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].position == position)
            return i;
    return -1;
}

const FieldDef& RecordLayout::at(int position) const
{
    const int index = indexAt(position);
    Q_ASSERT_X(index >= 0, "RecordLayout::at", "no field at this position");
    // Where assertions are compiled out, a missing position yields the first field, so the layout
    // must not be empty.
    return m_fields[std::max(index, 0)];
}

const FieldDef* RecordLayout::find(QStringView column) const
{
    for (const FieldDef& field : m_fields)
        if (!column.isEmpty() && column.compare(QStringView(field.source), Qt::CaseInsensitive) == 0)
            return &field;
    return nullptr;
}

QString RecordLayout::gaps() const
{
    // Where the next field must start: widths 2 and 6 from position 1 leave it at 9, which fits a
    // line length of 8. Only the first mismatch is reported.
    int next = 1;
    for (const FieldDef& field : m_fields) {
        if (field.position != next)
            return QStringLiteral("record %1: field at %2, expected %3").arg(m_type).arg(field.position).arg(next);
        if (field.width <= 0)
            return QStringLiteral("record %1: field at %2 has no width").arg(m_type).arg(field.position);
        next += field.width;
    }
    if (next - 1 != m_lineLength)
        return QStringLiteral("record %1: fields end at %2, line length %3").arg(m_type).arg(next - 1).arg(m_lineLength);
    return {};
}

RecordBuffer::RecordBuffer(const RecordLayout& layout) : m_layout(layout)
{
    const QVector<FieldDef>& fields = layout.fields();
    m_offsets.reserve(fields.size());
    int offset = 0;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const FieldDef& field = fields.at(i);
        if (field.position >= 0) {
            if (field.position >= m_fieldAt.size())
                m_fieldAt.resize(field.position + 1, -1);
            // The first field at a position wins, as a search from the front finds it.
            if (m_fieldAt[field.position] < 0)
                m_fieldAt[field.position] = static_cast<int>(i);
        }
        // Offsets follow the order and widths of the fields, not their positions; when gaps() is
        // empty, an offset is the position minus 1.
        m_offsets.append(offset);
        // StoreField must return exactly the width here, or the offsets after it would miss their
        // fields.
        m_resetLine += StoreField(QString::fromUtf16(field.reset), field.width);
        const bool kept = field.rule == FieldRule::Constant || field.rule == FieldRule::SchoolNumber;
        // Neighbouring stretches are joined: widths 3 and 4 at offsets 8 and 11 become (8, 7),
        // copied in one go by Clear().
        if (!kept) {
            if (!m_cleared.isEmpty() && m_cleared.last().first + m_cleared.last().second == offset)
                m_cleared.last().second += field.width;
            else
                m_cleared.append({offset, field.width});
        }
        offset += field.width;
    }
    m_line = m_resetLine;
}

void RecordBuffer::Clear()
{
    QChar* line = m_line.data();
    const QChar* reset = m_resetLine.constData();
    for (const auto& [start, length] : m_cleared)
        std::copy_n(reset + start, length, line + start);
}

void RecordBuffer::ClearAll()
{
    m_line = m_resetLine;
}

void RecordBuffer::Set(int position, const QString& value)
{
    const int index = m_fieldAt.value(position, -1);
    Q_ASSERT_X(index >= 0, "RecordBuffer::Set", "no field at this position");
    if (index < 0)
        return;
    // Left-aligned, cut at the width, blanks after.
    const int width = m_layout.fields()[index].width;
    const qsizetype kept = std::min<qsizetype>(value.size(), width);
    // data() detaches the line from m_resetLine and from a copy BuildLine returned, so writing in
    // place changes neither.
    QChar* field = m_line.data() + m_offsets[index];
    std::copy_n(value.constData(), kept, field);
    std::fill_n(field + kept, width - kept, QChar(u' '));
}

QString RecordBuffer::Get(int position) const
{
    const int index = m_fieldAt.value(position, -1);
    return index < 0 ? QString() : m_line.mid(m_offsets[index], m_layout.fields()[index].width);
}

QString RecordBuffer::BuildLine() const
{
    return m_line;
}

}  // namespace transfer

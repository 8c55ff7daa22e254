#include "transfer/RecordLayout.h"

#include "transfer/RecordFields.h"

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
    return m_fields[std::max(index, 0)];
}

QString RecordLayout::gaps() const
{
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
    m_resets.reserve(layout.fields().size());
    for (const FieldDef& field : layout.fields())
        m_resets.append(StoreField(QString::fromUtf16(field.reset), field.width));
    m_values = m_resets;
}

void RecordBuffer::Clear()
{
    const auto& fields = m_layout.fields();
    for (int i = 0; i < fields.size(); ++i) {
        if (fields[i].rule == FieldRule::Constant || fields[i].rule == FieldRule::SchoolNumber)
            continue;
        m_values[i] = m_resets[i];
    }
}

void RecordBuffer::ClearAll()
{
    m_values = m_resets;
}

void RecordBuffer::Set(int position, const QString& value)
{
    const int index = m_layout.indexAt(position);
    Q_ASSERT_X(index >= 0, "RecordBuffer::Set", "no field at this position");
    if (index < 0)
        return;
    m_values[index] = StoreField(value, m_layout.fields()[index].width);
}

QString RecordBuffer::Get(int position) const
{
    const int index = m_layout.indexAt(position);
    return index < 0 ? QString() : m_values[index];
}

QString RecordBuffer::BuildLine() const
{
    QString line;
    line.reserve(m_layout.lineLength());
    for (const QString& value : m_values)
        line += value;
    return line;
}

}  // namespace transfer

#include "transfer/reader/RecordFileText.h"

#include "platform/base/Text.h"
#include "platform/base/TextLines.h"

#include <QFile>

namespace transfer::reader {

RecordFileText::RecordFileText(QStringList lines) : m_lines(std::move(lines))
{
    // The type of each line is looked at in place; the table of runs is asked
    // only where the type changes, not once for every line of a run.
    QStringView previous;
    Run* run = nullptr;  // the run of previous's type, once a line needed it
    for (int i = 0; i < m_lines.size(); ++i) {
        const QStringView type = QStringView(m_lines[i]).left(2);
        if (type != previous) {
            const quint64 key = typeKey(type);
            if (!m_runs.contains(key))
                m_runs.insert(key, Run{i, 1});
            previous = type;
            run = nullptr;
            continue;
        }
        if (!run)
            run = &m_runs[typeKey(type)];
        if (run->first + run->count == i)
            ++run->count;
    }
}

platform::Result<QByteArray> RecordFileText::readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return platform::Error{53, QStringLiteral("Datei nicht gefunden: ") + path};
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return platform::Error{57, QStringLiteral("Fehler beim Lesen der Datei ") + path};
    return bytes;
}

platform::Result<QList<QByteArray>> RecordFileText::loadBytes(const QString& path)
{
    auto bytes = readBytes(path);
    if (!bytes.ok())
        return bytes.error();
    return platform::text::splitLines(bytes.value());
}

RecordFileText RecordFileText::decode(QByteArrayView bytes)
{
    return decode(platform::text::lineViews(bytes));
}

RecordFileText RecordFileText::decode(const QList<QByteArrayView>& raw)
{
    // Each line is decoded straight from the file's buffer.
    QStringList lines;
    lines.reserve(raw.size());
    for (const QByteArrayView line : raw)
        lines.append(platform::text::decodeCp1252(line));
    return RecordFileText(std::move(lines));
}

platform::Result<RecordFileText> RecordFileText::load(const QString& path)
{
    auto bytes = readBytes(path);
    if (!bytes.ok())
        return bytes.error();
    return decode(bytes.value());
}

}  // namespace transfer::reader

#include "transfer/reader/RecordFileText.h"

#include "platform/base/Text.h"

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
            const QString key = type.toString();
            if (!m_runs.contains(key))
                m_runs.insert(key, Run{i, 1});
            previous = type;
            run = nullptr;
            continue;
        }
        if (!run)
            run = &m_runs[type.toString()];
        if (run->first + run->count == i)
            ++run->count;
    }
}

platform::Result<QList<QByteArray>> RecordFileText::loadBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return platform::Error{53, QStringLiteral("Datei nicht gefunden: ") + path};
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return platform::Error{57, QStringLiteral("Fehler beim Lesen der Datei ") + path};
    return platform::text::splitLines(bytes);
}

platform::Result<RecordFileText> RecordFileText::load(const QString& path)
{
    auto bytes = loadBytes(path);
    if (!bytes.ok())
        return bytes.error();
    QStringList lines;
    const QList<QByteArray> raw = std::move(bytes).value();
    lines.reserve(raw.size());
    for (const QByteArray& line : raw)
        lines.append(platform::text::fromCp1252(line));
    return RecordFileText(std::move(lines));
}

}  // namespace transfer::reader

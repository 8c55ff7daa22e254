#include "transfer/reader/RecordFileText.h"

#include "platform/base/Text.h"

#include <QFile>

namespace transfer::reader {

RecordFileText::RecordFileText(QStringList lines) : m_lines(std::move(lines))
{
    QString previous;
    for (int i = 0; i < m_lines.size(); ++i) {
        const QString type = m_lines[i].left(2);
        if (type != previous) {
            if (!m_runs.contains(type))
                m_runs.insert(type, Run{i, 1});
            previous = type;
            continue;
        }
        Run& run = m_runs[type];
        if (run.first + run.count == i)
            ++run.count;
    }
}

platform::Result<RecordFileText> RecordFileText::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return platform::Error{53, QStringLiteral("Datei nicht gefunden: ") + path};
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return platform::Error{57, QStringLiteral("Fehler beim Lesen der Datei ") + path};
    QStringList lines;
    const QList<QByteArray> raw = platform::text::splitLines(bytes);
    lines.reserve(raw.size());
    for (const QByteArray& line : raw)
        lines.append(platform::text::fromCp1252(line));
    return RecordFileText(std::move(lines));
}

}  // namespace transfer::reader

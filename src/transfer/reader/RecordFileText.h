#pragma once

#include "platform/base/Result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The working copy of a record file, decoded once: code page 1252, one text
// per line, positions counted in characters (a file with characters of code
// 0 is refused before: AsRecordFileBytes).
// A reader reads only the first run of consecutive lines of its type.
namespace transfer::reader {

class RecordFileText {
public:
    struct Run {
        int first = 0;
        int count = 0;
    };

    RecordFileText() = default;
    explicit RecordFileText(QStringList lines);
    // The file decoded; the file's error when it cannot be read.
    static platform::Result<RecordFileText> load(const QString& path);
    // A file's bytes, as load() reads them, decoded.
    static RecordFileText decode(QByteArrayView bytes);
    // The same from the lines already cut from a file's bytes
    // (platform::text::lineViews).
    static RecordFileText decode(const QList<QByteArrayView>& lines);
    // The file's bytes as they are; the errors of load().
    static platform::Result<QByteArray> readBytes(const QString& path);
    // The file's lines as their bytes (code page 1252), for a look at a few
    // types without decoding every line; the errors of load().
    static platform::Result<QList<QByteArray>> loadBytes(const QString& path);

    const QStringList& lines() const { return m_lines; }
    // The first run of lines of the record type; count 0 when there is none.
    Run firstRun(const QString& recordType) const
    {
        return recordType.size() > 2 ? Run{} : m_runs.value(typeKey(recordType));
    }

private:
    // A type of at most two characters as a number: its length and its
    // characters, so that the table of runs hashes no text.
    static quint64 typeKey(QStringView type)
    {
        quint64 key = static_cast<quint64>(type.size()) << 32;
        if (type.size() > 0)
            key |= static_cast<quint64>(type[0].unicode()) << 16;
        if (type.size() > 1)
            key |= type[1].unicode();
        return key;
    }

    QStringList m_lines;
    QHash<quint64, Run> m_runs;
};

// The text of at most width characters from the 1-based position; shorter
// or empty when the line ends early.
inline QString CutText(const QString& line, int position, int width)
{
    if (position < 1 || width <= 0 || position > line.size())
        return {};
    return line.mid(position - 1, width);
}

// The same, as a view into the line.
inline QStringView CutView(const QString& line, int position, int width)
{
    if (position < 1 || width <= 0 || position > line.size())
        return {};
    return QStringView(line).mid(position - 1, width);
}

}  // namespace transfer::reader

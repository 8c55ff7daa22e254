#include "platform/base/Text.h"

#include "platform/base/TextLines.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace platform::text {

namespace {

// Code page 1252 differs from Latin-1 only in 0x80..0x9F. Undefined positions
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of the same value, as
// Windows' own conversion does, so every byte survives a round trip.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

QString decodeCp1252(QByteArrayView bytes)
{
    QString out;
    out.resize(bytes.size());
    QChar* dst = out.data();
    const auto* src = reinterpret_cast<const unsigned char*>(bytes.data());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const unsigned char b = src[i];
        dst[i] = QChar((b >= 0x80 && b <= 0x9F) ? kHighControls[b - 0x80] : static_cast<char16_t>(b));
    }
    return out;
}

QString fromCp1252(const QByteArray& bytes)
{
    return decodeCp1252(bytes);
}

QByteArray toCp1252(const QString& text)
{
    QByteArray out;
    out.resize(text.size());
    char* dst = out.data();
    const QChar* src = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = src[i].unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            dst[i] = static_cast<char>(u);
            continue;
        }
        char mapped = '?';
        for (std::size_t k = 0; k < kHighControls.size(); ++k) {
            if (kHighControls[k] == u) {
                mapped = static_cast<char>(0x80 + k);
                break;
            }
        }
        dst[i] = mapped;
    }
    return out;
}

QList<QByteArrayView> lineViews(QByteArrayView bytes)
{
    QList<QByteArrayView> lines;
    const char* const begin = bytes.data();
    const char* const end = begin + bytes.size();
    // Most files end each line with CR LF: as many lines as LFs, give or take one.
    lines.reserve(static_cast<qsizetype>(std::count(begin, end, '\n')) + 1);
    // The next CR and the next LF are searched with memchr and searched
    // again only once a line has passed them.
    const auto find = [end](const char* from, char c) {
        const void* hit = from < end ? std::memchr(from, c, static_cast<size_t>(end - from)) : nullptr;
        return hit ? static_cast<const char*>(hit) : end;
    };
    const char* start = begin;
    const char* cr = find(begin, '\r');
    const char* lf = find(begin, '\n');
    while (start < end) {
        const char* lineEnd = std::min(cr, lf);
        if (lineEnd == end) {
            lines.append(QByteArrayView(start, end - start));
            break;
        }
        lines.append(QByteArrayView(start, lineEnd - start));
        start = lineEnd + (lineEnd == cr && lineEnd + 1 < end && lineEnd[1] == '\n' ? 2 : 1);
        if (cr < start)
            cr = find(start, '\r');
        if (lf < start)
            lf = find(start, '\n');
    }
    return lines;
}

QList<QByteArray> splitLines(const QByteArray& bytes)
{
    const QList<QByteArrayView> views = lineViews(bytes);
    QList<QByteArray> lines;
    lines.reserve(views.size());
    for (const QByteArrayView line : views)
        lines.append(line.toByteArray());
    return lines;
}

bool AllDigits(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

QString TrimBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == u' ')
        ++begin;
    while (end > begin && text.at(end - 1) == u' ')
        --end;
    return text.mid(begin, end - begin);
}

}  // namespace platform::text

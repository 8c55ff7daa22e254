#include "core/reading/ImportFileText.h"

#include "platform/base/Text.h"
#include "platform/base/TextLines.h"

#include <QDir>
#include <QSet>

#include <algorithm>
#include <optional>

namespace core::reading {

namespace {

constexpr char kBom[] = "\xEF\xBB\xBF";

bool HasBom(QByteArrayView bytes)
{
    return bytes.startsWith(QByteArrayView(kBom, 3));
}

// The place of the first byte that is no part of well-formed UTF-8
// (overlong forms and surrogates refused); -1 when all are. beyond tells
// whether a character outside ASCII was met before.
qsizetype FirstNonUtf8Byte(QByteArrayView bytes, bool* beyond = nullptr)
{
    if (beyond)
        *beyond = false;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int follow = 0;
        unsigned min = 0;
        unsigned code = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            follow = 1;
            min = 0x80;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            follow = 2;
            min = 0x800;
            code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            follow = 3;
            min = 0x10000;
            code = c & 0x07;
        } else {
            return i;
        }
        for (int k = 1; k <= follow; ++k) {
            if (i + k >= n)
                return i;
            const auto f = static_cast<unsigned char>(bytes[i + k]);
            if ((f & 0xC0) != 0x80)
                return i;
            code = (code << 6) | (f & 0x3F);
        }
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return i;
        if (beyond)
            *beyond = true;
        i += follow + 1;
    }
    return -1;
}

// Whether the bytes are well-formed UTF-8 with at least one character
// outside ASCII.
bool IsUtf8BeyondAscii(QByteArrayView bytes)
{
    bool beyond = false;
    return FirstNonUtf8Byte(bytes, &beyond) < 0 && beyond;
}

// Tab, line feed, form feed, carriage return and the DOS end-of-file mark
// stand in text files; code 0 is named on its own; other control
// characters stand in no text file.
bool IsForeignControl(unsigned char c)
{
    return c != 0 && c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != 0x1A;
}

bool IsBinary(QByteArrayView bytes)
{
    for (const char ch : bytes)
        if (ch == '\0' || IsForeignControl(static_cast<unsigned char>(ch)))
            return true;
    return false;
}

// UTF-16 by its byte-order mark, or, without one, by the code 0 in every
// second byte and in no other, as UTF-16 writes the characters of western
// texts.
bool IsUtf16(QByteArrayView bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return true;
    const qsizetype n = std::min<qsizetype>(bytes.size() & ~qsizetype(1), 512);
    if (n < 4)
        return false;
    for (const int zero : {0, 1}) {
        bool all = true;
        for (qsizetype i = 0; i < n && all; ++i)
            all = (bytes[i] == '\0') == (i % 2 == zero);
        if (all)
            return true;
    }
    return false;
}

bool IsEmpty(QByteArrayView bytes)
{
    for (const char ch : bytes)
        if (ch != ' ' && ch != '\r' && ch != '\n' && ch != '\t' && ch != 0x1A)
            return false;
    return true;
}

// The places code page 1252 leaves free: a reader would store them as
// control characters, in keys too, and the next export write them again.
bool IsUndefinedIn1252(unsigned char c)
{
    return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

// Whether the first line holds an umlaut or "ß" of the DOS code pages 437
// and 850 (the test of the readers that convert such a file).
bool FirstLineMarksDos(QByteArrayView bytes)
{
    static const QByteArrayView dosUmlauts("\x84\x8E\x81\x9A\x94\x99\xE1");
    for (const char c : bytes) {
        if (c == '\r' || c == '\n')
            break;
        if (dosUmlauts.contains(c))
            return true;
    }
    return false;
}

QString Shown(const QString& file)
{
    return QDir::toNativeSeparators(file);
}

// The line (from 1) of the byte at a place, and where that line begins.
struct LineOfByte {
    int line = 1;
    qsizetype start = 0;
};

LineOfByte LineAt(QByteArrayView bytes, qsizetype at)
{
    LineOfByte found;
    for (qsizetype i = 0; i < at; ++i) {
        if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n'))) {
            ++found.line;
            found.start = i + 1;
        }
    }
    return found;
}

// "Zeile 3, Satzart 61, Feld L61LNAM": the place of a byte as far as it is
// known.
QString PlaceText(QByteArrayView bytes, qsizetype at, const BytePlaceNamer& namePlace)
{
    const LineOfByte line = LineAt(bytes, at);
    BytePlace place;
    place.line = line.line;
    if (namePlace) {
        qsizetype end = line.start;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        namePlace(bytes.sliced(line.start, end - line.start), static_cast<int>(at - line.start) + 1, place);
    }
    QString where = QStringLiteral("Zeile %1").arg(place.line);
    if (!place.recordType.isEmpty())
        where += u", Satzart " + place.recordType;
    if (!place.field.isEmpty())
        where += u", Feld " + place.field;
    return where;
}

// The refusal of a file holding bytes no import file holds: the first, by
// its place, and how many lines more hold one.
template <typename Refused>
std::optional<QString> RefusedByteMessage(QByteArrayView bytes, const QString& shownFile,
                                          const BytePlaceNamer& namePlace, Refused refused, const QString& why)
{
    qsizetype first = -1;
    QSet<int> lines;
    int line = 1;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char b = bytes[i];
        if (b == '\n' || (b == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')))
            ++line;
        else if (refused(static_cast<unsigned char>(b))) {
            if (first < 0)
                first = i;
            lines.insert(line);
        }
    }
    if (first < 0)
        return std::nullopt;
    const qsizetype more = lines.size() - 1;
    return QStringLiteral("Die Datei '%1' enthält ein Zeichen mit dem Code %2 (%3)%4. %5 Es wurde nichts eingelesen.")
        .arg(Shown(shownFile))
        .arg(int(static_cast<unsigned char>(bytes[first])))
        .arg(PlaceText(bytes, first, namePlace),
             more > 0 ? QStringLiteral(" und %1 weitere Zeile%2 mit einem solchen Zeichen")
                            .arg(more)
                            .arg(more == 1 ? QString() : QStringLiteral("n"))
                      : QString(),
             why);
}

QString Utf16FileMessage(const QString& shownFile)
{
    return QStringLiteral("Die Datei '%1' ist im Zeichensatz UTF-16 (Unicode) geschrieben. Bitte speichern Sie die "
                          "Datei im Zeichensatz ANSI. Es wurde nichts eingelesen.")
        .arg(Shown(shownFile));
}

// A file that says it is UTF-8 by its byte-order mark and holds a byte
// UTF-8 cannot hold there: the byte by its code and line (and what it would
// be in 1252, the likely code page of such a file).
QString NotUtf8Message(QByteArrayView bytes, qsizetype at, const QString& shownFile)
{
    const auto code = static_cast<unsigned char>(bytes[at]);
    const QString as1252 = platform::text::fromCp1252(QByteArray(1, static_cast<char>(code)));
    const bool printable = !IsUndefinedIn1252(code) && as1252.at(0).isPrint();
    return QStringLiteral("Die Datei '%1' beginnt mit der Kennung des Zeichensatzes UTF-8, enthält aber in Zeile %2 "
                          "das Byte mit dem Code %3%4, das in UTF-8 so nicht stehen kann. Bitte speichern Sie die "
                          "Datei im Zeichensatz ANSI. Es wurde nichts eingelesen.")
        .arg(Shown(shownFile))
        .arg(LineAt(bytes, at).line)
        .arg(int(code))
        .arg(printable ? u" („" + as1252 + u"“ im Zeichensatz ANSI)" : QString());
}

// UTF-8 text as 1252 bytes; the first character 1252 cannot hold as
// its index in the text when there is one.
QByteArray Utf8As1252(const QString& text, qsizetype* missing)
{
    const QByteArray encoded = platform::text::toCp1252(text);
    const QString back = platform::text::fromCp1252(encoded);
    *missing = -1;
    for (qsizetype i = 0; i < text.size() && i < back.size(); ++i)
        if (text.at(i) != back.at(i)) {
            *missing = i;
            break;
        }
    return encoded;
}

QString CharacterAt(const QString& text, qsizetype i)
{
    return text.at(i).isHighSurrogate() && i + 1 < text.size() ? text.mid(i, 2) : text.mid(i, 1);
}

enum class Utf8Where { TheWholeFile, InALine };

// A UTF-8 character the import files' code page cannot hold refuses the
// file: named with its line, whether the whole file or one line of it is
// UTF-8.
QString NotIn1252Message(const QString& shownFile, int line, const QString& character, Utf8Where where)
{
    const QString start = where == Utf8Where::TheWholeFile
                              ? QStringLiteral("Die Datei '%1' ist im Zeichensatz UTF-8 geschrieben und enthält in Zeile %2 das Zeichen")
                              : QStringLiteral("Die Datei '%1' enthält in Zeile %2 Text im Zeichensatz UTF-8 mit dem Zeichen");
    return QString(start + QStringLiteral(" „%3“, das der Zeichensatz Windows-1252 (ANSI) der Importdateien nicht kennt. Bitte "
                                   "speichern Sie die Datei im Zeichensatz ANSI. Es wurde nichts eingelesen."))
        .arg(Shown(shownFile))
        .arg(line)
        .arg(character);
}

// A 1252 file with lines in UTF-8 (written by another program into it):
// such a line read as 1252 would be "DÃ¼sseldorf", so it is re-encoded as
// a UTF-8 file is; a line that is no UTF-8 stays as it is.
platform::Result<QByteArray> Utf8LinesAs1252(const QByteArray& bytes, const QString& shownFile)
{
    QByteArray out;
    bool changed = false;
    qsizetype copied = 0;
    int number = 0;
    for (const QByteArrayView line : platform::text::lineViews(bytes)) {
        ++number;
        if (!IsUtf8BeyondAscii(line))
            continue;
        const QString text = QString::fromUtf8(line);
        qsizetype missing = -1;
        const QByteArray encoded = Utf8As1252(text, &missing);
        if (missing >= 0)
            return platform::Error{kFileRefusedForItsBytes,
                                   NotIn1252Message(shownFile, number, CharacterAt(text, missing), Utf8Where::InALine)};
        const qsizetype at = line.data() - bytes.constData();
        out.append(bytes.constData() + copied, at - copied);
        out.append(encoded);
        copied = at + line.size();
        changed = true;
    }
    if (!changed)
        return bytes;
    out.append(bytes.constData() + copied, bytes.size() - copied);
    return out;
}

}  // namespace

QByteArrayView WithoutByteOrderMark(QByteArrayView bytes)
{
    return HasBom(bytes) ? bytes.sliced(3) : bytes;
}

FileTextKind KindOfFileText(QByteArrayView bytes)
{
    if (IsUtf16(bytes))
        return FileTextKind::Utf16;
    const QByteArrayView body = WithoutByteOrderMark(bytes);
    if (IsEmpty(body))
        return FileTextKind::Empty;
    if (IsBinary(body))
        return FileTextKind::Binary;
    if (HasBom(bytes) || IsUtf8BeyondAscii(bytes))
        return FileTextKind::Utf8;
    return FileTextKind::Cp1252;
}

QString EmptyFileMessage(const QString& shownFile)
{
    return QStringLiteral("Die Datei '%1' ist leer. Es wurde nichts eingelesen.").arg(Shown(shownFile));
}

QString BinaryFileMessage(const QString& shownFile)
{
    return QStringLiteral("Die Datei '%1' ist keine Textdatei: sie enthält Steuerzeichen, die in keiner Importdatei "
                          "stehen. Es wurde nichts eingelesen.")
        .arg(Shown(shownFile));
}

platform::Result<QByteArray> AsCp1252Bytes(const QByteArray& bytes, const QString& shownFile,
                                           const BytePlaceNamer& namePlace, DosCodePage readsDos)
{
    QByteArray encoded;
    bool dos = false;
    switch (KindOfFileText(bytes)) {
    case FileTextKind::Empty:
        return platform::Error{kFileRefusedForItsBytes, EmptyFileMessage(shownFile)};
    case FileTextKind::Utf16:
        return platform::Error{kFileRefusedForItsBytes, Utf16FileMessage(shownFile)};
    case FileTextKind::Binary: {
        // A file whose only control characters are of code 0 is named by
        // the first of them (such a character would be stored inside a
        // text and written again by the next export); any other is no text
        // file at all.
        if (std::any_of(bytes.cbegin(), bytes.cend(), [](char c) { return IsForeignControl(static_cast<unsigned char>(c)); }))
            return platform::Error{kFileRefusedForItsBytes, BinaryFileMessage(shownFile)};
        const auto nul = RefusedByteMessage(bytes, shownFile, namePlace, [](unsigned char c) { return c == 0; },
                                            QStringLiteral("Ein solches Zeichen steht in keiner Importdatei."));
        return platform::Error{kFileRefusedForItsBytes, nul.value_or(BinaryFileMessage(shownFile))};
    }
    case FileTextKind::Cp1252: {
        dos = readsDos == DosCodePage::Always || (readsDos == DosCodePage::ByFirstLine && FirstLineMarksDos(bytes));
        if (dos) {
            encoded = bytes;
            break;
        }
        auto lines = Utf8LinesAs1252(bytes, shownFile);
        if (!lines.ok())
            return lines.error();
        encoded = lines.value();
        break;
    }
    case FileTextKind::Utf8: {
        const QByteArrayView body = WithoutByteOrderMark(bytes);
        if (const qsizetype bad = FirstNonUtf8Byte(body); bad >= 0)
            return platform::Error{kFileRefusedForItsBytes, NotUtf8Message(bytes, bad + (bytes.size() - body.size()), shownFile)};
        const QString text = QString::fromUtf8(body);
        qsizetype missing = -1;
        encoded = Utf8As1252(text, &missing);
        if (missing >= 0) {
            int line = 1;
            for (qsizetype i = 0; i < missing; ++i)
                if (text.at(i) == u'\n' || (text.at(i) == u'\r' && (i + 1 >= text.size() || text.at(i + 1) != u'\n')))
                    ++line;
            return platform::Error{kFileRefusedForItsBytes,
                                   NotIn1252Message(shownFile, line, CharacterAt(text, missing), Utf8Where::TheWholeFile)};
        }
        break;
    }
    }
    if (!dos)
        if (const auto undefined =
                RefusedByteMessage(encoded, shownFile, namePlace, IsUndefinedIn1252,
                                   QStringLiteral("Ein solches Zeichen kennt der Zeichensatz Windows-1252 (ANSI) der "
                                                  "Importdateien nicht; es stünde als Steuerzeichen in den Daten.")))
            return platform::Error{kFileRefusedForItsBytes, *undefined};
    return encoded;
}

}  // namespace core::reading

#include "core/reading/ImportFileText.h"

#include "platform/base/Text.h"

#include <QDir>

namespace core::reading {

namespace {

constexpr char kBom[] = "\xEF\xBB\xBF";

bool HasBom(QByteArrayView bytes)
{
    return bytes.startsWith(QByteArrayView(kBom, 3));
}

// Whether the bytes are well-formed UTF-8 (overlong forms and surrogates
// refused) with at least one character outside ASCII.
bool IsUtf8BeyondAscii(QByteArrayView bytes)
{
    bool beyond = false;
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
            return false;
        }
        for (int k = 1; k <= follow; ++k) {
            if (i + k >= n)
                return false;
            const auto f = static_cast<unsigned char>(bytes[i + k]);
            if ((f & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (f & 0x3F);
        }
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        beyond = true;
        i += follow + 1;
    }
    return beyond;
}

bool IsBinary(QByteArrayView bytes)
{
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        // Tab, line feed, form feed, carriage return and the DOS end-of-file
        // mark stand in text files; other control characters do not.
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != 0x1A)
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

QString Shown(const QString& file)
{
    return QDir::toNativeSeparators(file);
}

}  // namespace

QByteArrayView WithoutByteOrderMark(QByteArrayView bytes)
{
    return HasBom(bytes) ? bytes.sliced(3) : bytes;
}

FileTextKind KindOfFileText(QByteArrayView bytes)
{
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

platform::Result<QByteArray> AsCp1252Bytes(const QByteArray& bytes, const QString& shownFile)
{
    switch (KindOfFileText(bytes)) {
    case FileTextKind::Empty:
        return platform::Error{kFileRefusedForItsBytes, EmptyFileMessage(shownFile)};
    case FileTextKind::Binary:
        return platform::Error{kFileRefusedForItsBytes, BinaryFileMessage(shownFile)};
    case FileTextKind::Cp1252:
        return bytes;
    case FileTextKind::Utf8:
        break;
    }
    const QString text = QString::fromUtf8(WithoutByteOrderMark(bytes));
    const QByteArray encoded = platform::text::toCp1252(text);
    const QString back = platform::text::fromCp1252(encoded);
    if (back == text)
        return encoded;
    int line = 1;
    for (qsizetype i = 0; i < text.size() && i < back.size(); ++i) {
        if (text.at(i) != back.at(i)) {
            const QString character = text.at(i).isHighSurrogate() && i + 1 < text.size() ? text.mid(i, 2) : text.mid(i, 1);
            return platform::Error{kFileRefusedForItsBytes, QStringLiteral("Die Datei '%1' ist im Zeichensatz UTF-8 geschrieben und "
                                                        "enthält in Zeile %2 das Zeichen „%3“, das der Zeichensatz "
                                                        "Windows-1252 (ANSI) der Importdateien nicht kennt. Bitte "
                                                        "speichern Sie die Datei im Zeichensatz ANSI. Es wurde "
                                                        "nichts eingelesen.")
                                                 .arg(Shown(shownFile))
                                                 .arg(line)
                                                 .arg(character)};
        }
        if (text.at(i) == u'\n' || (text.at(i) == u'\r' && (i + 1 >= text.size() || text.at(i + 1) != u'\n')))
            ++line;
    }
    return encoded;
}

}  // namespace core::reading

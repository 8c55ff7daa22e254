#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <initializer_list>

// Byte and text conversions of the program's files: code page 1252 with CR LF.
namespace platform::text {

inline constexpr char16_t CR = u'\r';
inline constexpr char16_t LF = u'\n';
inline const QString CrLf = QStringLiteral("\r\n");

// Code page 1252 bytes to text and back. Characters that 1252 cannot hold
// become "?" when encoded, as the Windows ANSI functions do.
QString fromCp1252(const QByteArray& bytes);
QByteArray toCp1252(const QString& text);

// Splits bytes into lines the way a line-by-line reader of a text file does:
// a line ends at CR LF, at a lone CR or at a lone LF; a final line without a
// line break counts; an empty input has no lines.
QList<QByteArray> splitLines(const QByteArray& bytes);

// Whether the text is not empty and holds only the digits 0 to 9 (no sign,
// blank or other script's digit), as the record files' numbers are written.
bool AllDigits(QStringView text);

// The text without the blanks at its ends, as the program's Trim gives it:
// only blanks, not other white space.
QString TrimBlanks(const QString& text);

// Whether the text is one of the given texts, compared exactly as they stand
// (case and blanks count).
inline bool IsOneOf(const QString& text, std::initializer_list<const char16_t*> texts)
{
    for (const char16_t* t : texts)
        if (text == QStringView(t))
            return true;
    return false;
}

// Whether the text is empty once white space at its ends is removed.
inline bool IsBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

// Whether the text holds nothing but blanks: unlike IsBlank, a tab or a line
// break counts as content, as TrimBlanks keeps it.
inline bool HoldsOnlyBlanks(const QString& text)
{
    for (const QChar c : text)
        if (c != u' ')
            return false;
    return true;
}

}  // namespace platform::text

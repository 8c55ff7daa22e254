#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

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

}  // namespace platform::text

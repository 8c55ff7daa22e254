#pragma once

#include "platform/base/Result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>

// What an import file's bytes are, before a reader that expects code page
// 1252 reads them: an empty file, a binary one, a UTF-16 one, a UTF-8 one or
// a 1252 (or DOS) one. A UTF-8 file is read as UTF-8, never as 1252: its
// "ü" would become "Ã¼" in the school's data.
namespace core::reading {

enum class FileTextKind {
    Empty,   // no bytes, or blanks and line breaks only
    Binary,  // a NUL byte or other control characters no text file holds
    Utf16,   // a UTF-16 byte-order mark of either order, or two bytes for each character
    Utf8,    // a UTF-8 byte-order mark, or valid UTF-8 with characters outside ASCII
    Cp1252,  // anything else: read as code page 1252 (or the DOS code page)
};

FileTextKind KindOfFileText(QByteArrayView bytes);

// The bytes after a UTF-8 byte-order mark, which is no character of the
// text (before a record file's school number it would move the number off
// its characters 3 to 8); the bytes as they are without one.
QByteArrayView WithoutByteOrderMark(QByteArrayView bytes);

// The number of the failure of a file refused for its bytes (an empty or a
// binary file, UTF-16, a character of code 0 or one 1252 does not define,
// UTF-8 that code page 1252 cannot hold): the file was read and nothing of
// it is taken, which its message says. No failure of the database engine or
// of the runtime has a negative number, so a refused file is never taken
// for one that could not be found or read (the engine's 3011, say).
inline constexpr int kFileRefusedForItsBytes = -1;

// Whether the failure is that of a file refused for its bytes.
inline bool IsRefusedFile(const platform::Error& error)
{
    return error.number == kFileRefusedForItsBytes;
}

// Where a byte of a file stands, for a message that names it: its line
// (from 1; CR LF, a lone CR and a lone LF each end a line, as the readers
// cut them) and, where the reader's layout knows them, the line's record
// type and the field at the byte's place.
struct BytePlace {
    int line = 1;
    QString recordType;
    QString field;
};

// Fills the record type and field of the byte at a column (from 1) of its
// line, for a reader whose lines have a layout.
using BytePlaceNamer = std::function<void(QByteArrayView line, int column, BytePlace& place)>;

// Whether a reader reads a file in the DOS code page (437 or 850), where the
// bytes 1252 leaves undefined are letters ("ü" is 0x81): never; when the
// file's first line holds an umlaut or "ß" of the DOS code page (the test of
// a reader that converts such a file); or always (a reader that decided so).
enum class DosCodePage {
    Never,
    ByFirstLine,
    Always,
};

// The bytes as code page 1252 for a reader that expects it: 1252 bytes as
// they are; a UTF-8 file re-encoded (its byte-order mark dropped, line
// breaks kept), and so a line in UTF-8 inside a 1252 file. Refused, with a
// message naming the file for the user: an empty file, a binary file, a
// UTF-16 file, a file with a character of code 0 or a byte code page 1252
// does not define (0x81, 0x8D, 0x8F, 0x90, 0x9D; letters in a file the
// reader reads in the DOS code page, as dos tells) (the first named by its place, the
// further lines counted), a file with a UTF-8 byte-order mark whose bytes
// are no UTF-8 (the first such byte named by its line), and UTF-8 text
// holding a character that 1252 cannot hold (named with its line); each as
// kFileRefusedForItsBytes.
platform::Result<QByteArray> AsCp1252Bytes(const QByteArray& bytes, const QString& shownFile,
                                           const BytePlaceNamer& namePlace = {},
                                           DosCodePage dos = DosCodePage::Never);

// The message of an empty or a binary file, for a reader that refuses it
// before reading its bytes through AsCp1252Bytes.
QString EmptyFileMessage(const QString& shownFile);
QString BinaryFileMessage(const QString& shownFile);

}  // namespace core::reading

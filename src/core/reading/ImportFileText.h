#pragma once

#include "platform/base/Result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// What an import file's bytes are, before a reader that expects code page
// 1252 reads them: an empty file, a binary one, a UTF-8 one or a 1252 (or
// DOS) one. A UTF-8 file is read as UTF-8, never as 1252: its "ü" would
// become "Ã¼" in the school's data.
namespace core::reading {

enum class FileTextKind {
    Empty,   // no bytes, or blanks and line breaks only
    Binary,  // a NUL byte or other control characters no text file holds
    Utf8,    // a UTF-8 byte-order mark, or valid UTF-8 with characters outside ASCII
    Cp1252,  // anything else: read as code page 1252 (or the DOS code page)
};

FileTextKind KindOfFileText(QByteArrayView bytes);

// The bytes after a UTF-8 byte-order mark, which is no character of the
// text (before a record file's school number it would move the number off
// its characters 3 to 8); the bytes as they are without one.
QByteArrayView WithoutByteOrderMark(QByteArrayView bytes);

// The number of the failure of a file refused for its bytes (an empty or a
// binary file, UTF-16, a character of code 0, UTF-8 that code page 1252
// cannot hold): the file was read and nothing of it is taken, which its
// message says. No failure of the database engine or of the runtime has a
// negative number, so a refused file is never taken for one that could not
// be found or read (the engine's 3011, say).
inline constexpr int kFileRefusedForItsBytes = -1;

// Whether the failure is that of a file refused for its bytes.
inline bool IsRefusedFile(const platform::Error& error)
{
    return error.number == kFileRefusedForItsBytes;
}

// The bytes as code page 1252 for a reader that expects it: 1252 bytes as
// they are; a UTF-8 file re-encoded (its byte-order mark dropped, line
// breaks kept). Refused, with a message naming the file for the user: an
// empty file, a binary file, and a UTF-8 file holding a character that
// 1252 cannot hold (named with its line); each as kFileRefusedForItsBytes.
platform::Result<QByteArray> AsCp1252Bytes(const QByteArray& bytes, const QString& shownFile);

// The message of an empty or a binary file, for a reader that refuses it
// before reading its bytes through AsCp1252Bytes.
QString EmptyFileMessage(const QString& shownFile);
QString BinaryFileMessage(const QString& shownFile);

}  // namespace core::reading

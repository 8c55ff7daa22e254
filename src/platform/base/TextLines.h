#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

// The lines of a file's bytes looked at in place: for a reader that cuts a
// whole file into lines once and decodes each line straight from the file's
// buffer, without a copy of every line's bytes first.
namespace platform::text {

// The lines of bytes as views into them, cut as splitLines cuts them (CR LF,
// a lone CR or a lone LF ends a line; a final line without a break counts;
// no lines for empty bytes). The views live as long as the bytes do.
QList<QByteArrayView> lineViews(QByteArrayView bytes);

// Code page 1252 bytes to text, as fromCp1252.
QString decodeCp1252(QByteArrayView bytes);

}  // namespace platform::text

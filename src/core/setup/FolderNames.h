#pragma once

#include "platform/files/Files.h"

#include <QDir>
#include <QString>

namespace core {

// A folder path without its trailing separators ("/" or "\"); a lone "/" stays.
inline QString withoutTrailingSlash(QString path)
{
    while (path.size() > 1 && (path.endsWith(u'/') || path.endsWith(u'\\')))
        path.chop(1);
    return path;
}

// Whether two paths name the same folder: separators, "." and "..", a
// trailing separator and letter case aside.
inline bool sameFolder(const QString& a, const QString& b)
{
    const QString x = withoutTrailingSlash(QDir::cleanPath(platform::files::toNativeSeparators(a)));
    const QString y = withoutTrailingSlash(QDir::cleanPath(platform::files::toNativeSeparators(b)));
    return x.compare(y, Qt::CaseInsensitive) == 0;
}

}  // namespace core

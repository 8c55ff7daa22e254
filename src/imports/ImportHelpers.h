#pragma once

#include "core/App.h"
#include "core/StatusLine.h"
#include "platform/base/Result.h"
#include "platform/db/JetValues.h"

#include <QChar>
#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// Small helpers several of the import and record-building files share.
namespace imports {

// The check date of rows whose checks have not run yet.
inline const QDate kNotYetChecked(1953, 3, 31);

// The sending software when the file names none.
inline const QString kUnknownSoftware = QStringLiteral("Unbekannte Software");

// The outcome of a statement without its count of rows.
inline platform::Status asStatus(const platform::Result<int>& done)
{
    return done.ok() ? platform::Status{} : platform::Status{done.error()};
}

// A letter A to Z, either case.
inline bool isLetter(QChar ch)
{
    const QChar up = ch.toUpper();
    return up >= u'A' && up <= u'Z';
}

using platform::db::textOf;

// A staged row's column.
inline QVariant col(const QVariantMap& row, const QString& name)
{
    return row.value(name);
}
inline QVariant col(const QVariantMap& row, const char* name)
{
    return row.value(QLatin1String(name));
}

// The status line emptied: the program is ready again.
inline void Ready(core::App& app)
{
    core::SetStatusText(app.ui, QString());
}

}  // namespace imports

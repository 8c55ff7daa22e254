#pragma once

#include "core/App.h"
#include "platform/base/Text.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "surveys/common/SurveyTexts.h"

#include <QHash>
#include <QString>
#include <QVariant>

// Small steps the examination windows' entry rules share.
namespace surveys::abitur {

// A stored value as text; Null is the empty text.
inline QString TextOf(const QVariant& v)
{
    return v.isNull() ? QString() : platform::db::toText(v);
}

// The entry message of a value missing from a selection list: the first
// line, then the request to pick the right key from the list.
inline platform::ui::Message ListMessage(const QString& first)
{
    return common::EntryMessage(first + platform::text::CrLf + u"Bitte wählen Sie den korrekten Schlüssel aus"
                                + platform::text::CrLf + u"der Auswahlbox.");
}

// Whether a key-table statement finds a row; a failure counts as none.
inline bool Finds(core::App& app, const QString& statement, const QVariantList& params)
{
    if (!app.db.KeyTablesDb)
        return false;
    const auto n = app.db.KeyTablesDb->countRows(statement, params);
    return n.ok() && n.value() > 0;
}

// Sets a value under the name the row already uses for the column, whatever
// its case, so that one column is never written twice.
inline void Put(QHash<QString, QVariant>& values, const QString& column, const QVariant& value)
{
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (it.key().compare(column, Qt::CaseInsensitive) == 0) {
            it.value() = value;
            return;
        }
    }
    values.insert(column, value);
}

}  // namespace surveys::abitur

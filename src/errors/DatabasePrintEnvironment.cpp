/*
 * Answers the printouts' questions about a school from the survey database and the school
 * directory, and about menu items through two optional callbacks. A database that is not open or a
 * school without a row leaves the affected values at their defaults, so a printout can go on with
 * partial data.
 */
#include "errors/DatabasePrintEnvironment.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MessageService.h"

namespace errors {

namespace {

// Keeps Null apart from an empty text. The first three Satz01 fields pass this difference on; the
// others turn Null into an empty string.
std::optional<QString> optionalText(const platform::db::Recordset& rs, const QString& column)
{
    const QVariant v = rs.value(column);
    if (v.isNull())
        return std::nullopt;
    return v.toString();
}

}  // namespace

SchoolPrintValues DatabasePrintEnvironment::ReadSchoolValues(const QString& schoolNumber)
{
    SchoolPrintValues values;
    if (m_app.db.SurveyDb) {
        auto rows = m_app.db.SurveyDb->openRecordset(
            QStringLiteral("SELECT B01TART, B01MODEL, B01Schulart, B01SFKZ FROM Satz01 WHERE zSNR = ?"), {schoolNumber});
        // The order of the tests matters: value() may be used only after ok(). A school without a
        // row is no error and brings no message.
        if (rows.ok() && !rows.value()->eof()) {
            const platform::db::Recordset& rs = *rows.value();
            values.B01TART = optionalText(rs, QStringLiteral("B01TART"));
            values.B01MODEL = optionalText(rs, QStringLiteral("B01MODEL"));
            values.B01Schulart = optionalText(rs, QStringLiteral("B01Schulart"));
            values.B01SFKZ = optionalText(rs, QStringLiteral("B01SFKZ")).value_or(QString());
        } else if (!rows.ok()) {
            m_app.ui.inform(u"Fehler beim Lesen der Schuldaten: " + rows.error().description);
        }
    }
    if (m_app.db.SchoolDirectoryDb) {
        auto rows = m_app.db.SchoolDirectoryDb->openRecordset(
            QStringLiteral("SELECT Kurzbez, OeffPri FROM DBS WHERE Schulnr = ?"), {schoolNumber});
        if (rows.ok() && !rows.value()->eof()) {
            values.Kurzbez = optionalText(*rows.value(), QStringLiteral("Kurzbez")).value_or(QString());
            values.OeffPri = optionalText(*rows.value(), QStringLiteral("OeffPri")).value_or(QString());
        }
    }
    return values;
}

int DatabasePrintEnvironment::CountSchoolRows(const QString& table, const QString& schoolNumber)
{
    if (!m_app.db.SurveyDb)
        return 0;
    // The table names come from the preview's own list, never from outside.
    auto count = m_app.db.SurveyDb->countRows(u"SELECT * FROM " + table + u" WHERE zSNR = ?", {schoolNumber});
    // A failed count also gives 0, so callers cannot tell it from a school without rows.
    return count.ok() ? static_cast<int>(count.value()) : 0;
}

bool DatabasePrintEnvironment::IsMenuItemVisible(const QString& item)
{
    // Calling an empty std::function would throw, so the callback is tested first.
    return menuItemVisible ? menuItemVisible(item) : true;
}

bool DatabasePrintEnvironment::IsMenuItemEnabled(const QString& item)
{
    return menuItemEnabled ? menuItemEnabled(item) : true;
}

}  // namespace errors

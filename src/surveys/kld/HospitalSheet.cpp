/*
 * Carries the six box texts of the hospital sheet to and from the school's single Satz89 row.
 * HospitalSheetColumns fixes the order that ReadHospitalRow and SaveHospitalRow both index by, so
 * position i in a text list belongs to column i. SaveHospitalRow is a plain UPDATE and changes
 * nothing when the row does not exist, so EnsureHospitalRow has to run before it.
 * HospitalEntryRefusal works on the typed text alone and touches no database.
 */
#include "surveys/kld/HospitalSheet.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "surveys/kld/ClassToolsSupport.h"

#include <QLocale>

namespace surveys::kld {

using platform::Status;

QStringList HospitalSheetColumns()
{
    return {QStringLiteral("K89AS"),    QStringLiteral("K89BTS"),    QStringLiteral("K89BVS"),
            QStringLiteral("K89ASSBH"), QStringLiteral("K89BTSSBH"), QStringLiteral("K89BVSSBH")};
}

platform::Result<bool> EnsureHospitalRow(core::App& app)
{
    if (!app.db.SurveyDb)
        return support::databaseNotOpen().error();
    platform::db::Database& db = *app.db.SurveyDb;
    // The count and the insert share one transaction; when the row is already there, nothing was
    // written and no commit is needed.
    platform::db::Transaction unit(db);
    if (!unit.started().ok())
        return unit.started().error();
    const auto present =
        db.countRows(QStringLiteral("SELECT zSNR FROM Satz89 WHERE zSNR = ?"), {app.school.CurrentSchoolNumber});
    if (!present.ok())
        return present.error();
    if (present.value() > 0)
        return false;
    if (const Status added =
            support::execute(db, QStringLiteral("INSERT INTO Satz89 (zSNR) VALUES (?)"), {app.school.CurrentSchoolNumber});
        !added.ok())
        return added.error();
    if (const Status done = unit.commit(); !done.ok())
        return done.error();
    return true;
}

platform::Result<QStringList> ReadHospitalRow(core::App& app)
{
    if (!app.db.SurveyDb)
        return support::databaseNotOpen().error();
    const QStringList columns = HospitalSheetColumns();
    auto rs = app.db.SurveyDb->openRecordset(u"SELECT " + columns.join(u", ") + u" FROM Satz89 WHERE zSNR = ?",
                                             {app.school.CurrentSchoolNumber});
    if (!rs.ok())
        return rs.error();
    QStringList texts;
    for (int i = 0; i < columns.size(); ++i) {
        // Without a row each box reads as empty, the same as a Null column. Format 'g' drops
        // trailing zeros: 12.5 becomes "12,5" and 12 stays "12".
        const QVariant v = rs.value()->eof() ? QVariant() : rs.value()->value(i);
        // One decimal place as the school types it, with its comma.
        texts << (platform::db::isNull(v) ? QString()
                                          : QLocale::c().toString(v.toDouble(), 'g', 6).replace(u'.', u','));
    }
    return texts;
}

Status SaveHospitalRow(core::App& app, const QStringList& texts)
{
    if (!app.db.SurveyDb)
        return support::databaseNotOpen();
    const QStringList columns = HospitalSheetColumns();
    QStringList assignments;
    QVariantList params;
    for (int i = 0; i < columns.size(); ++i) {
        assignments << columns.at(i) + u" = ?";
        QString text = i < texts.size() ? texts.at(i).trimmed() : QString();
        text.replace(u',', u'.');
        bool ok = false;
        const double value = text.toDouble(&ok);
        params << (ok ? QVariant(value) : QVariant());
    }
    // The school number goes last because its placeholder stands in the WHERE clause, after the
    // six assignments.
    params << app.school.CurrentSchoolNumber;
    return support::execute(*app.db.SurveyDb, u"UPDATE Satz89 SET " + assignments.join(u", ") + u" WHERE zSNR = ?",
                            params);
}

std::optional<QString> HospitalEntryRefusal(const QString& text, const QString& lineBreak)
{
    const bool comma = text.contains(u',');
    if (text.size() > 3 && !comma)
        return u"Bitte Schülerzahlen mit maximal 3 Vorkommastellen" + lineBreak + u"eingeben";
    if (comma && text.endsWith(u','))
        return u"Bitte eine gültige Zahl eingeben" + lineBreak;
    // With one decimal the comma is the second character from the end: "12,5" passes, "12,55" is
    // refused.
    if (comma && text.size() > 1 && text.at(text.size() - 2) != u',')
        return u"Bitte Schülerzahlen mit maximal einer Nachkommastelle" + lineBreak + u"eingeben";
    return std::nullopt;
}

}  // namespace surveys::kld

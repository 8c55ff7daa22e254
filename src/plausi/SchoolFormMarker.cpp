/*
 * Builds one parameterised query on SF_Kennzeichen and reduces its first row to a text, keeping
 * "no marker" (empty) apart from "could not be looked up" ("?").
 */
#include "plausi/SchoolFormMarker.h"

#include "core/App.h"
#include "core/SpecialSchools.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "plausi/SchoolFormContext.h"

namespace plausi {

QString SchoolFormMarkerForTrack(core::App& app, const QString& sgl, const QString& subjectClass)
{
    if (sgl.isEmpty())
        return {};
    if (!app.db.KeyTablesDb)
        return QStringLiteral("?");

    // The lookup number below only decides which branch runs; the rows themselves are searched by
    // this number.
    const QString& number = app.school.CurrentSchoolNumber;
    QString statement;
    QVariantList params{sgl};
    // The college with rule rows of its own, under either of its numbers.
    if (core::IsCollegeWithOwnRules(plausi::LookupSchoolNumber(app))) {
        // Jet's "= ?" matches no Null, so a missing subject class needs its own statement with
        // IsNull.
        if (subjectClass.isEmpty()) {
            statement = QStringLiteral("Select * From SF_Kennzeichen Where SGL = ? And IsNull(Fachklasse) And SNR = ?");
        } else {
            statement = QStringLiteral("Select * From SF_Kennzeichen Where SGL = ? And Fachklasse = ? And SNR = ?");
            params.append(subjectClass);
        }
        // Placeholders are filled by position, so the number goes last: sgl, subjectClass, number,
        // or just sgl, number.
        params.append(number);
    } else {
        statement = QStringLiteral("Select * From SF_Kennzeichen Where SGL = ? And IsNull(SNR)");
    }

    auto rows = app.db.KeyTablesDb->openRecordset(statement, params);
    if (!rows.ok())
        return QStringLiteral("?");
    if (rows.value()->eof())
        return {};
    const auto marker = rows.value()->field(QStringLiteral("Kennzeichen"));
    if (!marker.ok())
        return QStringLiteral("?");
    return marker.value().isNull() ? QString() : marker.value().toString();
}

}  // namespace plausi

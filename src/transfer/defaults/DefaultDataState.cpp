/*
 * Decides whether the default data a school has stored still count as current. VorgabeOk needs
 * rows of the right year in the survey database, the expected marker in the school's Vorgabe row
 * and, last, a stored school year that still runs. DefaultDataMarker builds the string that the
 * reading stores and the check compares, so a change to its form makes data already read count as
 * missing. DefaultDataDay supplies the day for the last test.
 */
#include "core/App.h"
#include "core/BuildKind.h"
#include "core/database/FreshInstallation.h"
#include "core/setup/IniSettings.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MessageService.h"
#include "transfer/KeysAndDefaultData.h"
#include "transfer/defaults/DefaultDataLayout.h"

// Whether the school holds current default data of a kind.
namespace transfer {

namespace db = platform::db;

QDate DefaultDataDay(core::App& app)
{
    if (!core::IsDemoInstallation(app))
        return app.today();
    // A missing or malformed date in the settings falls back to today, so a demo installation
    // needs no entry.
    const QDate reference = QDate::fromString(
        core::ReadCheckIni(app, QStringLiteral("LID123"), QStringLiteral("Vergleichsdatum1")).trimmed(),
        QStringLiteral("yyyyMMdd"));
    return reference.isValid() ? reference : app.today();
}

// School 123456 gives LV123456, and LV123456TEST in a test build, so data read by one kind of
// build do not count as current in the other.
QString DefaultDataMarker(const core::App& app, bool testBuild)
{
    return u"LV" + app.school.CurrentSchoolNumber + (testBuild ? QStringLiteral("TEST") : QString());
}

bool VorgabeOk(core::App& app, const QString& kind)
{
    return VorgabeOk(app, kind, core::TestBuild);
}

bool VorgabeOk(core::App& app, const QString& kind, bool testBuild)
{
    const bool scd = kind == u"SCD012";
    // An unknown kind is told and then answered with true, as if its data were there.
    if (!scd && kind != u"Adressen") {
        app.ui.show(platform::ui::Message{u"Falscher Parameter Funktion VorgabeOk [" + kind + u']', QStringLiteral("Hinweis"),
                                          platform::ui::Icon::Warning});
        return true;
    }
    const bool primary = app.school.SchoolForm.trimmed() == u"G";
    if (scd && primary)
        return true;
    if (!app.db.SurveyDb || !app.db.AdminDb)
        return false;
    const QString school = app.school.CurrentSchoolNumber;
    const QString year = QString::number(defaults::DefaultDataYear(app.SchoolYearText));

    // The school's bookkeeping row: the kind's marker and the school year.
    QString marker;
    QString schoolYear;
    {
        auto rs = app.db.AdminDb->openRecordset(
            scd ? QStringLiteral("SELECT SCDDatei, Schuljahr FROM Vorgabe WHERE zSNR = ?")
                : QStringLiteral("SELECT AdressenDatei, Schuljahr FROM Vorgabe WHERE zSNR = ?"),
            {school});
        if (!rs.ok())
            return false;
        db::Recordset& row = *rs.value();
        if (row.moveFirst().ok() && !row.eof()) {
            marker = row.value(0).isNull() ? QString() : row.value(0).toString();
            schoolYear = row.value(1).isNull() ? QString() : row.value(1).toString();
        }
    }
    const auto count = scd ? app.db.SurveyDb->countRows(
                                 QStringLiteral("SELECT * FROM Satz51 WHERE zSNR = ? And V51Jahr = ? And V51VORGABE <> 0"),
                                 {school, year})
                           : app.db.SurveyDb->countRows(QStringLiteral("SELECT * FROM Satz02 WHERE zSNR = ? And B02VORDAT = ?"),
                                                        {school, year});
    // Without a bookkeeping row the marker is still empty and cannot equal one that starts with
    // LV.
    if (!count.ok() || count.value() <= 0 || marker != DefaultDataMarker(app, testBuild))
        return false;
    if (primary || schoolYear.isEmpty())
        return true;
    // The data belong to a school year that still runs.
    const QDate today = DefaultDataDay(app);
    const QString thisYear = QString::number(today.year());
    // With 20232024 stored, any day of 2023 passes, 2024 passes from January to July, and August
    // 2024 fails.
    if (thisYear == schoolYear.left(4))
        return true;
    if (thisYear == schoolYear.right(4))
        return today.month() <= 7;
    return false;
}

}  // namespace transfer

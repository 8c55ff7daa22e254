/*
 * Answers small questions about one class or one pupil by a row count, a text comparison or a
 * single key-table read. The class lookup uses the survey database and stays silent when it fails,
 * while the certificate lookup uses the key tables and shows a message before giving 0.
 */
#include "imports/ClassImportLookups.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/ui/MessageService.h"

#include <cmath>

namespace imports {

// Counts the matching rows and needs at least two: one row is an undivided class and none an
// unknown one, and both give false.
bool HasPartClasses(core::App& app, const QString& grade, const QString& parallel)
{
    platform::db::Database* db = app.db.SurveyDb.get();
    if (!db)
        return false;
    QString statement = QStringLiteral("SELECT * FROM Satz81 WHERE K81JG = ? AND zSNR = ?");
    QVariantList params{grade, app.school.CurrentSchoolNumber};
    if (parallel.isEmpty()) {
        statement += QStringLiteral(" AND (IsNull(K81P) OR K81P = '')");
    } else {
        statement += QStringLiteral(" AND K81P = ?");
        params.append(parallel);
    }
    auto rows = db->countRows(statement, params);
    return rows.ok() && rows.value() > 1;
}

// With "2023 2024" the bounds are "201610" and "201710": 30.09.2016 gives "201609" and so "53",
// 30.09.2017 gives "201709" and so "51", 01.10.2017 gives "201710" and so "52". An empty birth
// date sorts before both bounds and gives "53".
QString SchoolEntryKindForBirthDate(const QString& schoolYearText, const QString& birthDate)
{
    // "dd.mm.yyyy": the year from the last four characters, the month from
    // the fourth and fifth.
    const QString yearMonth = birthDate.right(4) + birthDate.mid(3, 2);
    const int surveyYear = static_cast<int>(platform::db::toNumber(schoolYearText.left(4)).value_or(0));
    const QString firstOctober = QString::number(surveyYear - 7) + QStringLiteral("10");
    const QString secondOctober = QString::number(surveyYear - 6) + QStringLiteral("10");
    if (yearMonth < firstOctober)
        return QStringLiteral("53");
    if (yearMonth < secondOctober)
        return QStringLiteral("51");
    return QStringLiteral("52");
}

QString SchoolEntryKindForBirthDate(const core::App& app, const QString& birthDate)
{
    return SchoolEntryKindForBirthDate(app.SchoolYearText, birthDate);
}

int CertificateIndex(core::App& app, const QVariant& code, const QString& kind)
{
    const QString text = platform::db::toText(code);
    if (text.isEmpty())
        return 0;
    const QString upper = kind.toUpper();
    QString statement;
    if (upper == u"ZEUGNIS")
        statement = QStringLiteral("SELECT Zeugnis_Ind FROM BK_Sim WHERE Zeugnis = ?");
    else if (upper == u"LSQUAL")
        statement = QStringLiteral("SELECT LSQual_Ind FROM BK_Sim WHERE LSQual = ?");
    else
        return 0;

    // The database is looked for only now, so an empty code or another kind gives 0 without a
    // message even while the key tables are closed.
    platform::db::Database* db = app.db.KeyTablesDb.get();
    if (!db) {
        app.ui.show({QStringLiteral("Fehler bei DLookup: Die Schlüsseltabellen sind nicht geöffnet."), {},
                     platform::ui::Icon::None, platform::ui::Buttons::Ok, 0, {}});
        return 0;
    }
    auto rank = db->scalar(statement, {text.right(1)});
    if (!rank.ok()) {
        app.ui.show({QStringLiteral("Fehler bei DLookup: ") + rank.error().description, {}, platform::ui::Icon::None,
                     platform::ui::Buttons::Ok, 0, {}});
        return 0;
    }
    // A whole number as the 16-bit rank reads it: a half goes to the even
    // neighbour.
    return static_cast<int>(std::nearbyint(platform::db::toNumber(rank.value()).value_or(0.0)));
}

}  // namespace imports

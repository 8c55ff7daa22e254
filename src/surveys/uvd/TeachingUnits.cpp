/*
 * Turns a row typed into the teaching grid into the values to store, and settles the hours of its
 * unit afterwards. The stored kind drives everything: it decides whether the row opens a unit or
 * joins the last one, which line code it gets and which fields are set to Null. CreditNewRowHours
 * updates rows already in Satz71, so it has to run after the new row is stored. The lesson counter
 * belongs to the caller and is moved on by NewRowUnitNumber, so calling that twice for one main
 * line uses up two numbers.
 */
#include "surveys/uvd/TeachingUnits.h"

#include "core/App.h"
#include "core/TextHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/JetErrors.h"
#include "surveys/common/SurveyForm.h"

#include <cmath>

namespace surveys::uvd {

namespace {

// Exact capitals only: a typed "f" is no follow kind and is therefore stored as a main line.
bool isFollowKind(const QString& kind)
{
    return kind == u"F" || kind == u"T";
}

// The fields a follow line of the kind leaves empty, per variant.
QStringList nullFields(const core::App& app, TeachingVariant variant, const QString& kind)
{
    const bool sb = app.school.SchoolForm == u"SB";
    switch (variant) {
    case TeachingVariant::General:
        if (kind == u"F")
            return {QStringLiteral("U71P"), QStringLiteral("U71WST"), QStringLiteral("U71LEHK"), QStringLiteral("U71BU")};
        return {QStringLiteral("U71JG"), QStringLiteral("U71P"), QStringLiteral("U71AG"),   QStringLiteral("U71BG"),
                QStringLiteral("U71FACH"), QStringLiteral("U71S"), QStringLiteral("U71SW"), QStringLiteral("U71BU")};
    case TeachingVariant::Vocational: {
        QStringList fields = kind == u"F"
                                 ? QStringList{QStringLiteral("U71AG"), QStringLiteral("U71WST"), QStringLiteral("U71FACH"),
                                               QStringLiteral("U71LEHK")}
                                 : QStringList{QStringLiteral("U71XYKL"), QStringLiteral("U71TK"), QStringLiteral("U71AG"),
                                               QStringLiteral("U71FACH"), QStringLiteral("U71S")};
        // For school form SB the field is left out of the list, so a follow row carries no entry
        // for U71BU instead of a Null.
        if (!sb)
            fields << QStringLiteral("U71BU");
        return fields;
    }
    case TeachingVariant::AdultEducation:
        if (kind == u"F")
            return {QStringLiteral("U71WST"), QStringLiteral("U71FACH"), QStringLiteral("U71LEHK")};
        return {QStringLiteral("U71JG"), QStringLiteral("U71P"), QStringLiteral("U71AG"), QStringLiteral("U71FACH"),
                QStringLiteral("U71S")};
    case TeachingVariant::Waldorf: return {};
    }
    return {};
}

}  // namespace

QString StoredKindOfNewRow(TeachingVariant variant, const QString& typedKind)
{
    if (variant != TeachingVariant::Waldorf && isFollowKind(typedKind))
        return typedKind;
    return QStringLiteral("H");
}

QString NewRowUnitNumber(TeachingVariant variant, const QString& typedKind, int& lastLessonNumber)
{
    // Counted up before formatting: after unit 7 a main line gets "0008", and a follow line typed
    // next gets "0008" too, with the counter unchanged. Four digits are a minimum width, so 10000
    // comes out with five.
    if (StoredKindOfNewRow(variant, typedKind) == u"H")
        ++lastLessonNumber;
    return QStringLiteral("%1").arg(lastLessonNumber, 4, 10, QLatin1Char('0'));
}

QHash<QString, QVariant> NewRowValues(const core::App& app, TeachingVariant variant, const QString& typedKind,
                                      const QString& unit, const std::optional<QString>& teacherCode)
{
    QHash<QString, QVariant> values;
    values.insert(QStringLiteral("U71UENR"), unit);
    values.insert(QStringLiteral("zSNR"), app.school.CurrentSchoolNumber);
    const QString kind = StoredKindOfNewRow(variant, typedKind);
    values.insert(QStringLiteral("U71ZM"), kind);
    // The codes rise from main to pupil to team-teaching line. The hour sums order by U71UENR and
    // then U71UEFZ, which puts the main line first in its unit.
    values.insert(QStringLiteral("U71UEFZ"), kind == u"F"   ? QStringLiteral("3")
                                             : kind == u"T" ? QStringLiteral("6")
                                                            : QStringLiteral("1"));
    if (kind != u"H") {
        for (const QString& field : nullFields(app, variant, kind))
            values.insert(field, QVariant());
        if (kind == u"T" && variant != TeachingVariant::Vocational)
            values.insert(QStringLiteral("U71FREMD"), false);
    }
    // Has to come after the Null fields: U71LEHK is among them for pupil follow lines, and this
    // insert replaces that Null with the window's teacher. An empty code counts as given and is
    // stored as empty text.
    if (teacherCode && variant != TeachingVariant::Waldorf)
        values.insert(QStringLiteral("U71LEHK"), *teacherCode);
    return values;
}

platform::Status CreditNewRowHours(core::App& app, TeachingVariant variant, const QString& storedKind,
                                   const QString& unit)
{
    if (!app.db.SurveyDb)
        return platform::db::errors::make(platform::db::errors::ObjectInvalid);
    platform::db::Database& db = *app.db.SurveyDb;
    const QString& school = app.school.CurrentSchoolNumber;
    platform::Result<int> done = 0;
    if (variant == TeachingVariant::Waldorf) {
        done = db.execute(QStringLiteral("UPDATE Satz71 SET U71ZSTD = ? where zSNR = ? AND U71UENR = ?;"),
                          {0, school, unit});
    } else if (storedKind == u"F") {
        // The main line's hours as a whole number; a unit without a main
        // line or hours credits its pupil lines with 0.
        const auto hours = db.scalar(
            QStringLiteral("SELECT U71WST FROM Satz71 WHERE zSNR = ? AND U71ZM = 'H' AND U71UENR = ?"), {school, unit});
        if (!hours.ok())
            return hours.error();
        // Here std::lround takes a half away from zero, so 4.5 hours credit 5, whereas
        // RoundHalfEven in the hour sums would give 4. Text that yields no number credits 0.
        const auto number = core::NumericValue(core::CommaToPoint(hours.value().isNull() ? QString()
                                                                                          : hours.value().toString()));
        const int h = number ? static_cast<int>(std::lround(*number)) : 0;
        // Touches each pupil follow line of the unit, not just the new one, so earlier ones are
        // brought to the main line's current hours as well.
        done = db.execute(
            QStringLiteral("UPDATE Satz71 SET U71ZSTD = ? where zSNR = ? AND U71UENR = ? and U71ZM = 'F';"),
            {h, school, unit});
    } else {
        // Copies each line's own hours, Null included, and leaves the unit's pupil follow lines as
        // they are.
        done = db.execute(
            QStringLiteral("UPDATE Satz71 SET U71ZSTD = U71WST where zSNR = ? AND U71UENR = ? And Not U71ZM = 'F';"),
            {school, unit});
    }
    return done.ok() ? platform::Status() : platform::Status(done.error());
}

// Distinguishes two cases for NewRowValues: no value means the window is not there and U71LEHK is
// left alone, while an empty text means it is there but its grid or cell gives no code.
std::optional<QString> TeacherWindowCode(const core::App& app)
{
    const common::SurveyForm* form = common::FindSurveyForm(app.forms, QStringLiteral("frmLID123"));
    if (!form)
        return std::nullopt;
    const plausi::data::SurveyGridReader* grid = form->windowReader().grid(QStringLiteral("Grid1"));
    if (!grid)
        return QString();
    return grid->cellText(grid->currentRow(), QStringLiteral("L61LEHK")).value_or(QString());
}

}  // namespace surveys::uvd

/*
 * Keeps one numbered stamp per form in a database property of the school and compares the stamps
 * of two databases. Storing reads the whole property, swaps or appends one entry and writes the
 * text back, so it depends on the same parser as reading. The comparison reads both databases
 * first and gives up if either fails, then collects the forms whose numbers differ.
 */
#include "plausi/RunStamps.h"

#include "platform/db/Database.h"

#include <QStringList>

#include <optional>

namespace plausi {

namespace {

// One property per school and file: "<Beleg>:<flag code>=<number>" for each
// form, separated by ";".
QString propertyOf(const QString& school)
{
    return u"Pruefstaende_" + school.trimmed();
}

}  // namespace

platform::Result<QList<RunStamp>> StoredRunStamps(platform::db::Database& db, const QString& school)
{
    QList<RunStamp> stamps;
    const std::optional<QVariant> stored = db.property(propertyOf(school));
    if (!stored)
        return stamps;
    for (const QString& part : stored->toString().split(u';', Qt::SkipEmptyParts)) {
        const qsizetype colon = part.indexOf(u':');
        const qsizetype equals = part.indexOf(u'=');
        bool belegOk = false;
        bool flagOk = false;
        bool numberOk = false;
        RunStamp s;
        // "323:4=17" gives Beleg 323, flag 4 and number 17. Without a colon after at least one
        // character and an equals sign behind it, the three flags stay false and the part is
        // refused.
        if (colon > 0 && equals > colon) {
            s.beleg = part.left(colon).toInt(&belegOk);
            s.checkedFlag = part.mid(colon + 1, equals - colon - 1).toInt(&flagOk);
            s.number = part.mid(equals + 1).toLongLong(&numberOk);
        }
        if (!belegOk || !flagOk || !numberOk)
            return platform::Error{3021, u"Unlesbarer Prüfstand: " + part};
        stamps.append(s);
    }
    return stamps;
}

platform::Status StoreRunStamp(platform::db::Database& db, const QString& school, const RunStamp& stamp)
{
    // An unreadable property ends the call before the write, so its text is not overwritten.
    auto stamps = StoredRunStamps(db, school);
    if (!stamps.ok())
        return stamps.error();
    QStringList parts;
    bool replaced = false;
    for (const RunStamp& s : std::as_const(stamps.value())) {
        const RunStamp& kept = s.beleg == stamp.beleg ? stamp : s;
        replaced = replaced || s.beleg == stamp.beleg;
        parts.append(QString::number(kept.beleg) + u':' + QString::number(kept.checkedFlag) + u'='
                     + QString::number(kept.number));
    }
    if (!replaced)
        parts.append(QString::number(stamp.beleg) + u':' + QString::number(stamp.checkedFlag) + u'='
                     + QString::number(stamp.number));
    return db.setProperty(propertyOf(school), parts.join(u';'));
}

platform::Result<QList<RunStamp>> CutOffRunStamps(platform::db::Database& survey, platform::db::Database& admin,
                                                  const QString& school)
{
    const auto inSurvey = StoredRunStamps(survey, school);
    if (!inSurvey.ok())
        return inSurvey.error();
    const auto inAdmin = StoredRunStamps(admin, school);
    if (!inAdmin.ok())
        return inAdmin.error();
    // A form numbered in one file only counts as 0 in the other (a first
    // run cut off).
    const auto find = [](const QList<RunStamp>& stamps, int beleg) -> std::optional<RunStamp> {
        for (const RunStamp& s : stamps)
            if (s.beleg == beleg)
                return s;
        return std::nullopt;
    };
    QList<RunStamp> cutOff;
    for (const RunStamp& s : inSurvey.value()) {
        const std::optional<RunStamp> other = find(inAdmin.value(), s.beleg);
        // With 7 in the survey and 6 or no stamp in the other file, the survey's stamp is reported
        // with 7; a stored 0 without a partner counts as equal.
        if ((other ? other->number : 0) != s.number)
            cutOff.append(s);
    }
    // Forms stamped only in the admin file are missed by the loop above; they are reported with
    // the number 0, which is what the survey file counts as holding.
    for (const RunStamp& a : inAdmin.value())
        if (!find(inSurvey.value(), a.beleg) && a.number != 0)
            cutOff.append({a.beleg, a.checkedFlag, 0});
    return cutOff;
}

}  // namespace plausi

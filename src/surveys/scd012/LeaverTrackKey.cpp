/*
 * Builds the text Id that ties findings to a leaver track, from the key columns the school's kind
 * uses. LeaverTrackIds reads the school's Satz51 rows, fills LeaverTrackFields from each and
 * passes them to LeaverTrackKey; TrackKeyOfCells does the same with grid cells. Both routes must
 * yield identical text, or findings stored under one Id are not found with the other.
 */
#include "surveys/scd012/LeaverTrackKey.h"

#include "core/App.h"
#include "core/SpecialSchools.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"

#include <QStringList>

namespace surveys::scd012 {

bool LeaverSbhIsTrue(const QString& text)
{
    const QString t = text.trimmed();
    return t == u"-1" || t == u"1" || t.compare(u"Wahr", Qt::CaseInsensitive) == 0
           || t.compare(u"True", Qt::CaseInsensitive) == 0;
}

QString LeaverTrackKey(const core::SchoolContext& school, const LeaverTrackFields& t)
{
    const QString sbh = t.SBH ? QStringLiteral("-1") : QStringLiteral("0");
    QStringList parts;
    if (school.IsVocationalCollege) {
        parts = {t.SGL, t.FKNEU, t.JG, t.FSP, t.FSP2, sbh};
    } else if (school.IsAdultEducationCollege) {
        parts = {t.JG, t.SFZ};
        if (core::IsCollegeWithOwnRules(core::LookupNumber(school.CurrentSchoolNumber)))
            parts << t.FKNEU;
    } else if (school.IsWaldorfSchool) {
        if (core::IsWaldorfSchoolWithOwnRules(school.CurrentSchoolNumber))
            parts = {t.JG, t.SGL, t.FKNEU, t.FSP, t.FSP2, sbh};
        else
            parts = {t.JG, t.FSP, t.FSP2, sbh};
    } else {
        parts = {t.JG, t.SGL, t.FSP, t.FSP2, sbh};
    }
    // Trimming lets a padded table value and a grid cell give the same Id. In the general case JG
    // "05", SGL "GY", empty FSP and FSP2 and SBH false give "05 GY   0", with three blanks before
    // the 0.
    for (QString& p : parts)
        p = p.trimmed();
    return parts.join(u' ');
}

std::optional<QSet<QString>> LeaverTrackIds(core::App& app)
{
    platform::db::Database* survey = app.db.SurveyDb.get();
    if (!survey)
        return std::nullopt;
    auto rs = survey->openRecordset(
        QStringLiteral("SELECT V51JG, V51SGL, V51FKNEU, V51FSP, V51FSP2, V51SFZ, V51SBH FROM Satz51 WHERE zSNR = ?"),
        {app.school.CurrentSchoolNumber});
    if (!rs.ok())
        return std::nullopt;
    QSet<QString> ids;
    for (platform::db::Recordset& r = *rs.value(); !r.eof();) {
        LeaverTrackFields f;
        f.JG = platform::db::toText(r.value(0));
        f.SGL = platform::db::toText(r.value(1));
        f.FKNEU = platform::db::toText(r.value(2));
        f.FSP = platform::db::toText(r.value(3));
        f.FSP2 = platform::db::toText(r.value(4));
        f.SFZ = platform::db::toText(r.value(5));
        f.SBH = platform::db::toLong(r.value(6)) != 0;
        ids.insert(LeaverTrackKey(app.school, f));
        // A failed step discards the Ids read so far; a partial set would make existing tracks
        // look unknown.
        if (!r.moveNext().ok())
            return std::nullopt;
    }
    return ids;
}

}  // namespace surveys::scd012

#include "imports/PupilClassCompletion.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "plausi/SchoolFormMarker.h"

#include <QHash>

namespace imports {

namespace {

using platform::db::isNull;
using platform::db::toText;

// The columns of one school year of a pupil row.
struct YearColumns {
    QString klasse;
    QString gliederung;
    QString jahrgang;
    QString fachklasse;
};

const YearColumns kCurrentYear{QStringLiteral("Klasse"), QStringLiteral("Gliederung"), QStringLiteral("AktJahrgang"),
                               QStringLiteral("Fachklasse")};
const YearColumns kPreviousYear{QStringLiteral("VOKlasse"), QStringLiteral("VOGliederung"),
                                QStringLiteral("VOJahrgang"), QStringLiteral("VOFachklasse")};

// The marker table's answers, each asked once per run: the table does not
// change while the pupils are completed.
class MarkerLookups {
public:
    explicit MarkerLookups(core::App& app) : m_app(app) {}

    QString trackOf(const QString& marker)
    {
        auto found = m_tracks.constFind(marker);
        if (found != m_tracks.constEnd())
            return *found;
        QString track;
        // The first row of the marker; "" when there is none or the table
        // cannot be read.
        if (!marker.isEmpty() && m_app.db.KeyTablesDb) {
            auto found = m_app.db.KeyTablesDb->scalar(
                QStringLiteral("SELECT SGL FROM SF_Kennzeichen WHERE Kennzeichen = ?"), {marker});
            if (found.ok())
                track = toText(found.value());
        }
        m_tracks.insert(marker, track);
        return track;
    }

    QString markerOf(const QVariant& track, const QVariant& subjectClass)
    {
        // A Null or blank subject class is no subject class.
        QString subject = toText(subjectClass);
        if (subject.trimmed().isEmpty())
            subject.clear();
        const QString key = toText(track) + QChar(u'\x1f') + subject;
        auto found = m_markers.constFind(key);
        if (found != m_markers.constEnd())
            return *found;
        const QString marker = plausi::SchoolFormMarkerForTrack(m_app, toText(track), subject);
        m_markers.insert(key, marker);
        return marker;
    }

private:
    core::App& m_app;
    QHash<QString, QString> m_tracks;
    QHash<QString, QString> m_markers;
};

// The one step of a school year that applies to the row, stored at once. A
// column the table lacks is an error.
platform::Status completeYear(platform::db::Recordset& row, const YearColumns& year, MarkerLookups& lookups)
{
    auto klasse = row.field(year.klasse);
    auto track = row.field(year.gliederung);
    auto grade = row.field(year.jahrgang);
    for (const auto* read : {&klasse, &track, &grade})
        if (!read->ok())
            return read->error();
    QString column;
    QString value;
    if (isNull(track.value()) && !isNull(klasse.value())) {
        value = lookups.trackOf(toText(klasse.value()).right(1));
        if (value.isEmpty())
            return {};
        column = year.gliederung;
    } else if (!isNull(track.value()) && !isNull(grade.value())) {
        auto subjectClass = row.field(year.fachklasse);
        if (!subjectClass.ok())
            return subjectClass.error();
        value = toText(grade.value()) + lookups.markerOf(track.value(), subjectClass.value());
        column = year.klasse;
    } else {
        return {};
    }
    if (platform::Status s = row.edit(); !s.ok())
        return s;
    platform::Status s = row.setValue(column, value);
    if (s.ok())
        s = row.update();
    if (!s.ok())
        row.cancelUpdate();
    return s;
}

}  // namespace

platform::Status CompletePupilClassAndTrack(core::App& app)
{
    platform::db::Database* db = app.db.AdminDb.get();
    if (!db)
        return platform::Error{3420, QStringLiteral("Die Verwaltungsdatenbank ist nicht geöffnet.")};
    auto opened = db->openRecordset(QStringLiteral("SELECT * FROM SIM"));
    if (!opened.ok())
        return opened.error();
    platform::db::Recordset& row = *opened.value();
    MarkerLookups lookups(app);

    // One transaction for speed; what was done before a failure is kept,
    // so it is committed in either case.
    if (platform::Status s = db->beginTransaction(); !s.ok())
        return s;
    auto work = [&]() -> platform::Status {
        return platform::db::ForEachRow(row, [&]() -> platform::Status {
            for (const YearColumns* year : {&kCurrentYear, &kPreviousYear})
                if (platform::Status s = completeYear(row, *year, lookups); !s.ok())
                    return s;
            return {};
        });
    };
    const platform::Status result = work();
    const platform::Status committed = db->commit();
    return result.ok() ? committed : result;
}

}  // namespace imports

// Records 51 and 54: the leavers' tracks and the leavers of each track by
// kind of leaving, year of birth and nationality. Both carry the track's key
// at the same positions, which ties a record 54 to the record 51 of its
// track.
#include "transfer/records/RecordWriters.h"

#include "core/App.h"
#include "platform/db/JetValues.h"
#include "transfer/RecordFields.h"
#include "transfer/RecordWriter.h"
#include "transfer/TrackForSchoolFormMarker.h"
#include "transfer/layouts/RecordLayouts.h"
#include "transfer/records/RecordItems.h"

#include <QVariantHash>

#include <span>

namespace transfer {

namespace {

// The grade and the school-form marker of the track's key, from the
// columns of the record's table (V51JG and V51SFZ, or V54JG and V54SFZ).
void SetTrackKey(RecordRow& row, const QString& gradeColumn, const QString& markerColumn)
{
    const core::SchoolContext& school = row.run.app.school;
    const QVariant grade = row.value(gradeColumn);
    if (!platform::db::isNull(grade))
        row.buffer.Set(school.IsVocationalCollege ? 20 : 9, FieldText(grade));
    if (school.SchoolForm == u"WB") {
        const QVariant marker = row.value(markerColumn);
        if (!platform::db::isNull(marker))
            row.buffer.Set(11, FieldText(marker));
    }
}

QString TrackOrder(const core::App& app, const char* leaverColumns)
{
    const core::SchoolContext& school = app.school;
    QString order = school.IsAdultEducationCollege ? QStringLiteral(" ORDER BY V51JG, V51SFZ, V51FKNEU")
                    : school.IsVocationalCollege
                        ? QStringLiteral(" ORDER BY V51SGL, V51FKNEU, V51JG, V51FSP, V51FSP2, V51SBH")
                        : QStringLiteral(" ORDER BY V51Sort, V51JG, V51SGL, V51FKNEU, V51FSP, V51FSP2, V51SBH");
    return order + QLatin1String(leaverColumns) + u';';
}

QString Record51Selection(const core::App& app)
{
    return u"SELECT * FROM Satz51 WHERE zSNR = ?" + TrackOrder(app, "");
}

bool FillRecord51(RecordRow& row)
{
    SetTrackKey(row, QStringLiteral("V51JG"), QStringLiteral("V51SFZ"));
    QString remark = FieldText(row.value(QStringLiteral("V51MEMO")));
    remark.replace(u'\r', u' ').replace(u'\n', u' ');
    row.buffer.Set(59, remark);
    const QVariant preset = row.value(QStringLiteral("V51Vorgabe"));
    if (platform::db::isNull(preset)) {
        // Every track is marked as the office's or the school's own; a track
        // without the mark cannot be delivered.
        row.noteError({94, QStringLiteral("Unzulässige Verwendung von Null")});
        return false;
    }
    row.buffer.Set(184, platform::db::toBool(preset) ? QStringLiteral("1") : QStringLiteral("0"));
    return true;
}

QStringList ListRecord51(const RecordBuffer& b)
{
    return {
        ListingLine(item(b, u"V51SGL = ", 12), item(b, u"V51FK  = ", 15)),
        ListingLine(item(b, u"V51FSP = ", 22), item(b, u"V51SBH = ", 26)),
        ListingLine(item(b, u"V5193  = ", 43), item(b, u"V5193W = ", 47)),
        ListingLine(item(b, u"V5194  = ", 51), item(b, u"V5194W = ", 55)),
        ListingLine(item(b, u"V5191  = ", 27), item(b, u"V5191W = ", 31)),
        ListingLine(item(b, u"V5192  = ", 35), item(b, u"V5192W = ", 39)),
        ListingLine(item(b, u"V51BEST = ", 179), item(b, u"V51JAHR = ", 180)),
        ListingLine(item(b, u"V51MEMO = ", 59)),
    };
}

// The key of a leaver row is its track's: the track's columns under the
// names of the record's fields (V54JG, ...), whatever the leaver row keeps
// of its own.
QString Record54Selection(const core::App& app)
{
    return QStringLiteral("SELECT V51JG AS V54JG, V51SFZ AS V54SFZ, V51SGL AS V54SGL, V51FKNEU AS V54FKNEU, "
                          "V51FSP AS V54FSP, V51FSP2 AS V54FSP2, V51SBH AS V54SBH, V54AART, V54JAHRG, V54NAT, "
                          "V54AS, V5462, V5462W, V5463A, V5463AW FROM Satz51 INNER JOIN Satz54 ON Satz51.V51SatzID = "
                          "Satz54.V54Satz51ID WHERE Satz51.zSNR = ?")
           + TrackOrder(app, ", V54AART, V54JAHRG, V54NAT, V54AS");
}

bool FillRecord54(RecordRow& row)
{
    SetTrackKey(row, QStringLiteral("V54JG"), QStringLiteral("V54SFZ"));
    const QVariant track = row.value(QStringLiteral("V54SGL"));
    if (!platform::db::isNull(track)) {
        row.buffer.Set(12, FieldText(track));
    } else if (row.run.app.school.IsAdultEducationCollege) {
        // The track of the school-form marker, read once per marker.
        const QString marker = FieldText(row.value(QStringLiteral("V54SFZ")));
        QVariantHash tracks = row.run.WriterState.toHash();
        if (!tracks.contains(marker)) {
            tracks.insert(marker, TrackForSchoolFormMarker(row.run.app, marker));
            row.run.WriterState = tracks;
        }
        row.buffer.Set(12, tracks.value(marker).toString());
    }
    const QVariant kind = row.value(QStringLiteral("V54AART"));
    if (!platform::db::isNull(kind))
        row.buffer.Set(27, FieldText(kind).rightJustified(2));
    return true;
}

QStringList ListRecord54(const RecordBuffer& b)
{
    return {
        ListingLine(item(b, u"V54SGL  = ", 12), item(b, u"V54FKNEU   = ", 15)),
        ListingLine(item(b, u"V54FSP  = ", 22), item(b, u"V54FSP2  = ", 24)),
        ListingLine(item(b, u"V54SBH  = ", 26)),
        ListingLine(item(b, u"V54AART = ", 27)),
        ListingLine(item(b, u"V5462   = ", 36), item(b, u"V5462W  = ", 40)),
    };
}

const RecordWriterDef kLeaverWriters[] = {
    {
        .layout = &layouts::Record51(),
        .statusText = u" Exportiere Schuldaten SCD012...",
        .listingHeader = true,
        .errorText = u"Fehler beim Schreiben der Schuldaten (Satzart 51): ",
        .chooseSelection = Record51Selection,
        .fillRow = FillRecord51,
        .listRow = ListRecord51,
    },
    {
        .layout = &layouts::Record54(),
        .statusText = u" Exportiere Schuldaten SCD012...",
        .listingHeader = true,
        .errorText = u"Fehler beim Schreiben der Schuldaten (Satzart 54): ",
        .chooseSelection = Record54Selection,
        .fillRow = FillRecord54,
        .listRow = ListRecord54,
    },
};

}  // namespace

std::span<const RecordWriterDef> LeaverRecordWriters()
{
    return kLeaverWriters;
}

}  // namespace transfer

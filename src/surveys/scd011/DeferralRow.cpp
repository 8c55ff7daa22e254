/*
 * Creates, reads and updates the school's deferral row in Satz43 and picks the back colour for its
 * boxes from the findings in PlausiTabelle. The functions share no state but the app: each takes
 * the database and the current school number from it at every call. EnsureDeferralRow has to come
 * before StoreDeferralCounts, whose UPDATE changes an existing row and adds none. The row
 * functions return a missing database or a failed statement to the caller, while DeferralBoxColour
 * turns both into a colour.
 */
#include "surveys/scd011/DeferralRow.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"

#include <QRegularExpression>

namespace surveys::scd011 {

namespace {

// The lowest byte is red, then green, then blue: 33023 is 0x0080FF, so red 255, green 128, blue 0.
constexpr quint32 kWhite = 16777215;
constexpr quint32 kYellow = 65535;
constexpr quint32 kOrange = 33023;
constexpr quint32 kRed = 255;
constexpr quint32 kPink = 16744703;

platform::Error NotOpen()
{
    return {3420, QStringLiteral("KVQPC.MDB ist nicht geöffnet.")};
}

}  // namespace

platform::Status EnsureDeferralRow(core::App& app)
{
    platform::db::Database* db = app.db.SurveyDb.get();
    if (!db)
        return NotOpen();
    const QString number = app.school.CurrentSchoolNumber;
    auto rows = db->countRows(QStringLiteral("SELECT * FROM Satz43 WHERE zSNR = ?"), {number});
    if (!rows.ok())
        return rows.error();
    // An existing row keeps its counts and year stamp, so repeated calls add no second row.
    if (rows.value() > 0)
        return {};
    auto r = db->execute(QStringLiteral("INSERT INTO Satz43 (zSNR, S4341, S4341W, S4341A, S4341AW, S43Version, aktiv) "
                                        "VALUES (?, Null, Null, Null, Null, ?, True)"),
                         {number, app.SchoolYearText.right(2)});
    return r.ok() ? platform::Status() : platform::Status(r.error());
}

platform::Result<DeferralCounts> ReadDeferralCounts(core::App& app)
{
    platform::db::Database* db = app.db.SurveyDb.get();
    if (!db)
        return NotOpen();
    auto rs = db->openRecordset(QStringLiteral("SELECT S4341, S4341W, S4341A, S4341AW FROM Satz43 WHERE zSNR = ?"),
                                {app.school.CurrentSchoolNumber});
    if (!rs.ok())
        return rs.error();
    // Without a row the four values stay default QVariants, which are null, so the result reads
    // like a row with nothing entered.
    DeferralCounts counts;
    if (!rs.value()->eof())
        for (int i = 0; i < 4; ++i)
            counts[i] = rs.value()->value(i);
    return counts;
}

bool IsDeferralCountText(const QString& text)
{
    // The lower bound 0 lets an empty box pass; StoreDeferralCounts needs that to clear a count.
    static const QRegularExpression kDigits(QStringLiteral("^[0-9]{0,4}$"));
    return kDigits.match(text).hasMatch();
}

platform::Status StoreDeferralCounts(core::App& app, const std::array<QString, 4>& texts)
{
    platform::db::Database* db = app.db.SurveyDb.get();
    if (!db)
        return NotOpen();
    // The order follows the statement's placeholders: the four counts, then the school number.
    QVariantList params;
    for (const QString& text : texts) {
        // All four texts are checked before the statement runs, so a bad third text leaves the
        // first two unwritten as well.
        if (!IsDeferralCountText(text))
            return platform::Error{13, u"Ungültige Anzahl: " + text};
        // Empty becomes Null, while "0" is stored as 0 and "0012" as 12.
        params.append(text.isEmpty() ? QVariant() : QVariant(text.toInt()));
    }
    params.append(app.school.CurrentSchoolNumber);
    auto r = db->execute(
        QStringLiteral("UPDATE Satz43 SET S4341 = ?, S4341W = ?, S4341A = ?, S4341AW = ? WHERE zSNR = ?"), params);
    return r.ok() ? platform::Status() : platform::Status(r.error());
}

quint32 DeferralBoxColour(core::App& app)
{
    const quint32 red = app.options.RedWeaknessColours ? kPink : kRed;
    platform::db::Database* admin = app.db.AdminDb.get();
    if (!admin)
        return red;
    auto rs = admin->openRecordset(QStringLiteral("SELECT ART, Count(*) FROM PlausiTabelle WHERE zSNR = ? "
                                                  "And Left(Symbol, 1) = 'F' And Beleg = 9 GROUP BY ART"),
                                   {app.school.CurrentSchoolNumber});
    if (!rs.ok())
        return red;
    int all = 0, hard = 0, must = 0, hints = 0;
    if (platform::Status walked = platform::db::ForEachRow(*rs.value(), [&](platform::db::Recordset& r) {
        const QString art = platform::db::toText(r.value(0)).trimmed();
        const int n = static_cast<int>(platform::db::toLong(r.value(1)));
        all += n;
        if (art == u"1")
            hard += n;
        else if (art == u"2")
            must += n;
        else if (art == u"3")
            hints += n;
    }); !walked.ok())
        return red;
    // The tests run from mild to severe and a later one overrides: 5 hints and 1 finding of ART 2
    // give yellow, then orange.
    quint32 colour = 0;
    if (all == 0)
        colour = kWhite;
    if (hints > 0)
        colour = kYellow;
    if (must > 0)
        colour = kOrange;
    if (hard > 0)
        colour = red;
    return colour;
}

}  // namespace surveys::scd011

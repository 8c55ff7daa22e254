/*
 * Keeps leaver tracks, their leaver rows and their findings in step in the database, and supplies
 * the texts and colours shown for them. A new track is completed by CompleteNewTrack before it is
 * stored and gets its year from StampNewTrack afterwards. Changed key cells travel from the track
 * to its leaver rows through CopyTrackKeyToLeaverRows, while RecomputeTrackSums carries counts the
 * other way, from the leaver rows into the track. The variant from LeaverVariantOf decides which
 * columns take part. Nothing is cached between calls, and SurveyDb must be open before the
 * functions that use it are called.
 */
#include "surveys/scd012/LeaverTracks.h"

#include "core/App.h"
#include "core/SpecialSchools.h"
#include "core/database/DatabaseConnections.h"
#include "platform/db/Database.h"
#include "platform/db/JetErrors.h"
#include "platform/db/Recordset.h"
#include "plausi/BelegCheckedFlag.h"
#include "plausi/TotalCheck.h"

#include <cmath>

namespace surveys::scd012 {

using platform::Status;

namespace {

// Picks the branch of LeaverSortStatements that keeps grades starting with Q, as well as those
// starting with E, out of group 0.
bool IsUpperSchoolForm(const QString& form)
{
    return form == u"GY" || form == u"SG" || form == u"GE" || form == u"PS" || form == u"GM";
}

// A field missing from the hash gives an empty text, so callers cannot tell a missing column from
// an empty cell.
QString Cell(const TrackCells& cells, const char* field)
{
    return cells.value(QLatin1String(field));
}

}  // namespace

LeaverVariant LeaverVariantOf(const core::SchoolContext& school)
{
    // The vocational flag is tested first and wins if both flags are set. Waldorf schools end up
    // in A too; functions that need the difference test for it themselves.
    if (school.IsVocationalCollege)
        return LeaverVariant::BK;
    if (school.IsAdultEducationCollege)
        return LeaverVariant::WB;
    return LeaverVariant::A;
}

QString LeaverFormName(LeaverVariant variant)
{
    switch (variant) {
    case LeaverVariant::BK:
        return QStringLiteral("frmSCD012BK");
    case LeaverVariant::WB:
        return QStringLiteral("frmSCD012WB");
    case LeaverVariant::A:
        break;
    }
    return QStringLiteral("frmSCD012A");
}

// --- order groups and key copies ------------------------------------------

QStringList LeaverSortStatements(const core::SchoolContext& school)
{
    const QString s = QStringLiteral("?");
    QStringList statements;
    if (school.IsVocationalCollege)
        return statements;
    if (school.IsAdultEducationCollege) {
        // The two conditions exclude each other, so their order is free. A Null grade meets
        // neither and keeps its V51SORT.
        statements << u"Update Satz51 SET V51SORT = 0 Where zSNR = " + s + u" And (V51JG <> '91' And V51JG <> '92')"
                   << u"Update Satz51 SET V51SORT = -2 Where zSNR = " + s + u" And (V51JG = '91' Or V51JG = '92')";
        return statements;
    }
    const QString& form = school.SchoolForm;
    if (!IsUpperSchoolForm(form)) {
        // The second statement must run after the first: a grade "1E" does not start with E and
        // first gets 0, then -1 because it ends in E.
        statements << u"Update Satz51 SET V51SORT = 0 Where zSNR = " + s + u" And Left$(V51JG, 1) <> 'E'"
                   << u"Update Satz51 SET V51SORT = -1 Where zSNR = " + s
                          + u" And (Left$(V51JG, 1) = 'E' Or Right$(Trim(V51JG), 1) = 'E')";
        // The form is compared with its trailing blank, so "S" alone does not match. Coming last,
        // this statement moves "00" and "90" from 0 to -2.
        if (form == u"S ")
            statements << u"Update Satz51 SET V51SORT = -2 Where zSNR = " + s + u" And (V51JG = '00' Or V51JG = '90')";
        return statements;
    }
    statements << u"Update Satz51 SET V51SORT = 0 Where zSNR = " + s
                      + u" And Left$(V51JG, 1) <> 'E' And Left$(V51JG, 1) <> 'Q'";
    // PS puts its E grades before group 0, with -1; the other forms of this branch put E and Q
    // grades after it, with 1.
    if (form == u"PS")
        statements << u"Update Satz51 SET V51SORT = -1 Where zSNR = " + s + u" And (left$(Trim(V51JG), 1) = 'E')";
    else
        statements << u"Update Satz51 SET V51SORT = 1 Where zSNR = " + s
                          + u" And (Left$(V51JG, 1) = 'E' Or left$(Trim(V51JG), 1) = 'Q')";
    return statements;
}

QString LeaverKeyCopyStatement()
{
    QStringList copies;
    // The key columns of both tables differ only in their prefix, so one suffix serves both: "SGL"
    // gives "V54SGL = V51SGL".
    for (const char* pair : {"SGL", "FKNEU", "FSP", "FSP2", "SBH", "JG", "SFZ"}) {
        const QString c = QLatin1String(pair);
        copies << u"V54" + c + u" = V51" + c;
    }
    // The school limits Satz51 only; the join on the track number carries that limit over to the
    // leaver rows.
    return u"UPDATE Satz51, SATZ54 SET " + copies.join(u", ") + u" WHERE Satz51.zSNR = ? And V54SATZ51ID = V51SATZID;";
}

Status SetLeaverSortGroups(core::App& app)
{
    platform::db::Database& db = *app.db.SurveyDb;
    const QString& n = app.school.CurrentSchoolNumber;
    const auto count = db.countRows(QStringLiteral("SELECT * FROM Satz51 WHERE zSNR = ?"), {n});
    if (!count.ok())
        return count.error();
    if (count.value() == 0)
        return {};
    // One unit: a failure after the first statement leaves every track with
    // the group it had. The statements name the school once each; bound,
    // not pasted.
    platform::db::Transaction unit(db);
    if (!unit.started().ok())
        return unit.started();
    // At a vocational college the list is empty, so the unit commits without a change.
    for (const QString& statement : LeaverSortStatements(app.school)) {
        const auto done = db.execute(statement, {n});
        if (!done.ok())
            return done.error();
    }
    return unit.commit();
}

// --- new tracks -----------------------------------------------------------

qint64 NextLeaverTrackId(core::App& app)
{
    // Max over an empty table is Null, which counts as 0 and makes the first number 1. The number
    // is computed, not reserved: until a track is stored with it, a second call returns the same
    // one.
    const auto max = app.db.SurveyDb->scalar(QStringLiteral("SELECT Max(V51SatzID) FROM Satz51"));
    return (max.ok() && !max.value().isNull() ? max.value().toLongLong() : 0) + 1;
}

QString LeaverTrackYearText(const QString& schoolYearText)
{
    // Only the first four characters are read, so it does not matter what separates the two years.
    return QString::number(schoolYearText.left(4).toInt() - 1);
}

QString AdultEducationSection(core::App& app, const QString& trackMark)
{
    // Without the key tables the section is empty, just as for an unknown mark; the caller cannot
    // tell the two apart.
    if (!app.db.KeyTablesDb)
        return {};
    const auto v = app.db.KeyTablesDb->scalar(
        QStringLiteral("SELECT SGL FROM SF_Kennzeichen WHERE IsNull(SF_Kennzeichen.SNR) And Kennzeichen = ?"),
        {trackMark});
    return v.ok() && !v.value().isNull() ? v.value().toString() : QString();
}

void CompleteNewTrack(core::App& app, LeaverVariant variant, QHash<QString, QVariant>& values)
{
    // Entries already present under these names are overwritten. For WB the mark V51SFZ must be in
    // values before the call, because the section is looked up from it.
    values.insert(QStringLiteral("V51SatzID"), NextLeaverTrackId(app));
    values.insert(QStringLiteral("zSNR"), app.school.CurrentSchoolNumber);
    if (variant == LeaverVariant::A)
        values.insert(QStringLiteral("V51BEST"), QStringLiteral("0"));
    if (variant == LeaverVariant::WB)
        values.insert(QStringLiteral("V51SGL"),
                      AdultEducationSection(app, values.value(QStringLiteral("V51SFZ")).toString()));
}

Status StampNewTrack(core::App& app, qint64 trackId)
{
    // The track must already be stored, since this updates its row by school and number.
    // IsCurrentDefaultDataTrack reads the same column.
    const auto done = app.db.SurveyDb->execute(
        QStringLiteral("Update Satz51 Set V51JAHR = ? Where zSNR = ? And V51SatzID = ?"),
        {LeaverTrackYearText(app.SchoolYearText), app.school.CurrentSchoolNumber, trackId});
    if (!done.ok())
        return done.error();
    return {};
}

// --- a changed track ------------------------------------------------------

Status CopyTrackKeyToLeaverRows(core::App& app, LeaverVariant variant, qint64 trackId, const TrackCells& cells,
                                bool trackMarkChanged)
{
    platform::db::Database& db = *app.db.SurveyDb;
    // Jet stores a true Yes/No value as -1.
    const int sbh = LeaverSbhIsTrue(Cell(cells, "V51SBH")) ? -1 : 0;
    QString statement;
    QVariantList params;
    // Each branch fills params in the order of its placeholders; the track number for the closing
    // Where is appended once after the switch. A column added to a statement needs its value at
    // the same position, or the later values land in the wrong columns.
    switch (variant) {
    case LeaverVariant::A: {
        const bool waldorf = app.school.SchoolForm == u"FW";
        const bool ownRules = core::IsWaldorfSchoolWithOwnRules(app.school.CurrentSchoolNumber);
        if (!waldorf) {
            statement = QStringLiteral("Update Satz54 Set V54SGL = ?, V54JG = ?, V54FSP = ?, V54FSP2 = ?, V54SBH = ? "
                                       "Where V54Satz51ID = ?;");
            params = {Cell(cells, "V51SGL"), Cell(cells, "V51JG"), Cell(cells, "V51FSP"), Cell(cells, "V51FSP2"), sbh};
        } else if (!ownRules) {
            // V54SGL and V54FKNEU are left out here, so the leaver rows keep what they hold there.
            // LeaverTrackKey omits the same two fields for these schools.
            statement = QStringLiteral("Update Satz54 Set V54JG = ?, V54FSP = ?, V54FSP2 = ?, V54SBH = ? "
                                       "Where V54Satz51ID = ?;");
            params = {Cell(cells, "V51JG"), Cell(cells, "V51FSP"), Cell(cells, "V51FSP2"), sbh};
        } else {
            statement = QStringLiteral("Update Satz54 Set V54SGL = ?, V54JG = ?, V54FKNEU = ?, V54FSP = ?, V54FSP2 = ?, "
                                       "V54SBH = ? Where V54Satz51ID = ?;");
            params = {Cell(cells, "V51SGL"), Cell(cells, "V51JG"), Cell(cells, "V51FKNEU"), Cell(cells, "V51FSP"),
                      Cell(cells, "V51FSP2"), sbh};
        }
        break;
    }
    case LeaverVariant::BK:
        statement = QStringLiteral("Update Satz54 Set V54SGL = ?, V54FKNEU = ?, V54JG = ?, V54FSP = ?, V54FSP2 = ?, "
                                   "V54SBH = ? Where V54Satz51ID = ?;");
        params = {Cell(cells, "V51SGL"), Cell(cells, "V51FKNEU"), Cell(cells, "V51JG"), Cell(cells, "V51FSP"),
                  Cell(cells, "V51FSP2"), sbh};
        break;
    case LeaverVariant::WB: {
        // The section of an adult-education track is its mark followed by "02".
        QString section = Cell(cells, "V51SGL");
        // A new mark "A1" gives the section "A102", which goes into the track and its leaver rows
        // alike. With an unchanged mark the cell's section is passed on and Satz51 is not written.
        if (trackMarkChanged) {
            section = Cell(cells, "V51SFZ") + u"02";
            const auto done = db.execute(QStringLiteral("Update Satz51 Set V51SGL = ? Where V51SatzID = ?;"),
                                         {section, trackId});
            if (!done.ok())
                return done.error();
        }
        statement = QStringLiteral("Update Satz54 Set V54JG = ?, V54SFZ = ?, V54SGL = ? Where V54Satz51ID = ?;");
        params = {Cell(cells, "V51JG"), Cell(cells, "V51SFZ"), section};
        break;
    }
    }
    params << trackId;
    const auto done = db.execute(statement, params);
    if (!done.ok())
        return done.error();
    return {};
}

void MarkLeaversChanged(core::App& app)
{
    plausi::MarkFormEdited(app, kLeaverCheckedFlagCode);
}

// --- default data ---------------------------------------------------------

bool IsDefaultDataTrack(core::App& app, qint64 trackId)
{
    const auto v =
        app.db.SurveyDb->scalar(QStringLiteral("SELECT V51VORGABE FROM SATZ51 WHERE V51SatzID = ?"), {trackId});
    // A Null flag counts like 0, so such a track is treated as the school's own.
    return v.ok() && !v.value().isNull() && v.value().toInt() != 0;
}

bool IsCurrentDefaultDataTrack(core::App& app, qint64 trackId)
{
    if (!IsDefaultDataTrack(app, trackId))
        return false;
    const auto year =
        app.db.SurveyDb->scalar(QStringLiteral("SELECT V51JAHR FROM SATZ51 WHERE V51SatzID = ?"), {trackId});
    // A V51JAHR of "2022" gives 22, which matches a preset setting of 23. Only two digits are
    // kept, so the setting has to be a two-digit year as well; 2023 would not match.
    const int stamp = year.ok() && !year.value().isNull() ? year.value().toString().right(2).toInt() : 0;
    return stamp == app.startup.PresetFileSetting.toInt() - 1;
}

QString DefaultTrackDeleteRefusal(bool amongOthers)
{
    return (amongOthers ? QStringLiteral("Sie wollen unter anderem einen Bildungsgang der Vorgabedaten löschen!")
                        : QStringLiteral("Sie wollen einen Bildungsgang der Vorgabedaten löschen!"))
           + QStringLiteral("\r\nKeine Löschungen von Bildungsgängen der Vorgabedaten möglich!");
}

QString DefaultTrackChangeRefusal()
{
    return QStringLiteral("In den Bildungsgängen der Vorgabedaten sind keine Änderungen möglich!\r\n"
                          "Änderungen bitte nur in neuen Bildungsgängen!");
}

// --- deleting tracks -------------------------------------------------------

Status DeleteLeaverTracks(core::App& app, const QVector<TrackToDelete>& tracks)
{
    const QString school = app.school.CurrentSchoolNumber;
    // Findings live in the admin database, tracks and leaver rows in the survey database, so the
    // work spans a transaction on each. The first error leaves the lambda at once and skips the
    // tracks still to come.
    return core::InSurveyAndAdminTransactions(app, [&]() -> Status {
        platform::db::Database& survey = *app.db.SurveyDb;
        platform::db::Database& admin = *app.db.AdminDb;
        for (const TrackToDelete& t : tracks) {
            // Leaver rows go before their track, so no step leaves rows that point to a deleted
            // track.
            for (const char* statement : {"Delete * From Satz54 WHERE V54Satz51Id = ?",
                                          "Delete * From Satz51 WHERE V51SatzID = ?"}) {
                const auto done = survey.execute(QLatin1String(statement), {t.id});
                if (!done.ok())
                    return done.error();
            }
            // The findings Id is built from key columns and holds no school, so the school number
            // has to narrow the delete; another school may have a track with the same key.
            const auto done = admin.execute(QStringLiteral("Delete * From PlausiTabelle WHERE zSNR = ? And Id = ?"),
                                            {school, t.findingsId});
            if (!done.ok())
                return done.error();
        }
        return {};
    });
}

// --- sums ----------------------------------------------------------------

LeaverSums SumLeaverRows(const QVector<LeaverRowCounts>& rows)
{
    // Sums as 16-bit counts: each addition rounds to the nearest whole number.
    auto add = [](int sum, const QString& text) {
        const double v = text.trimmed().toDouble();
        // Rounding follows each addition, not the whole sum: 0.5 and 0.5 give 1, then 1.5 and so
        // 2, where a single rounding at the end would give 1.
        return static_cast<int>(std::lround(sum + v));
    };
    LeaverSums s;
    for (const LeaverRowCounts& r : rows) {
        s.total = add(s.total, r.count);
        s.female = add(s.female, r.female);
        // A row with a nationality counts in both pairs, so the foreign sums are part of the
        // totals: a row of 2 without and a row of 3 with a nationality give total 5 and
        // foreignTotal 3.
        if (!r.nationality.trimmed().isEmpty()) {
            s.foreignTotal = add(s.foreignTotal, r.count);
            s.foreignFemale = add(s.foreignFemale, r.female);
        }
    }
    return s;
}

platform::Result<LeaverSums> RecomputeTrackSums(core::App& app, qint64 trackId)
{
    platform::db::Database& db = *app.db.SurveyDb;
    auto rs = db.openRecordset(
        QStringLiteral("SELECT V54NAT, V5462, V5462W FROM Satz54 WHERE zSNR = ? AND V54Satz51ID = ?"),
        {app.school.CurrentSchoolNumber, trackId});
    if (!rs.ok())
        return rs.error();
    QVector<LeaverRowCounts> rows;
    auto& r = *rs.value();
    // Sums of the rows read up to a failure would be written as the track's.
    if (platform::Status walked = platform::db::ForEachRow(r, [&] {
            rows.append({r.value(QStringLiteral("V54NAT")).toString(), r.value(QStringLiteral("V5462")).toString(),
                         r.value(QStringLiteral("V5462W")).toString()});
        });
        !walked.ok())
        return walked.error();
    // Releases the recordset before the update runs on the same database. The rows are held as
    // texts by now, and r must not be used after this.
    rs.value().reset();
    const LeaverSums s = SumLeaverRows(rows);
    const auto done = db.execute(
        QStringLiteral("UPDATE Satz51 SET V5191 = ?, V5191W = ?, V5192 = ?, V5192W = ? WHERE V51SatzID = ?"),
        {s.total, s.female, s.foreignTotal, s.foreignFemale, trackId});
    if (!done.ok())
        return done.error();
    return s;
}

// --- boxes ---------------------------------------------------------------

std::optional<int> BoxCount(const QString& text)
{
    const QString t = text.trimmed();
    // An emptied box means 0, not a refusal.
    if (t.isEmpty())
        return 0;
    bool ok = false;
    // toInt accepts whole numbers only, so "12.5" and "12a" are refused just like -1 and 32768.
    const int n = t.toInt(&ok);
    if (!ok || n < 0 || n > 32767)
        return std::nullopt;
    return n;
}

QString BoxCountRefusal()
{
    return QStringLiteral("Bitte geben Sie eine ganze Zahl von 0 bis 32767 ein.");
}

Status WriteTrackColumn(core::App& app, qint64 trackId, const QString& column, const QVariant& value)
{
    // A column name cannot be bound like a value and is pasted into the statement, so this list
    // limits what can get there. A further box column has to be added here, or its write ends with
    // ObjectInvalid.
    static const QStringList kColumns = {QStringLiteral("V5191"), QStringLiteral("V5191W"), QStringLiteral("V5192"),
                                         QStringLiteral("V5192W"), QStringLiteral("V5193"), QStringLiteral("V5193W"),
                                         QStringLiteral("V5194"), QStringLiteral("V5194W"), QStringLiteral("V51MEMO"),
                                         QStringLiteral("V51BEST")};
    if (!kColumns.contains(column))
        return platform::db::errors::make(platform::db::errors::ObjectInvalid);
    const auto done = app.db.SurveyDb->execute(u"UPDATE Satz51 SET " + column + u" = ? WHERE V51SatzID = ? And zSNR = ?",
                                               {value, trackId, app.school.CurrentSchoolNumber});
    if (!done.ok())
        return done.error();
    // A box changes the track as a grid edit does.
    MarkLeaversChanged(app);
    return {};
}

QString CleanRemark(const QString& text)
{
    QString t = text;
    // Dropping the carriage return first turns a Windows line break into one blank, not two. The
    // cut comes last, so the limit applies to the text as it is stored.
    t.remove(u'\r');
    t.replace(u'\n', u' ');
    return t.left(kRemarkMaxLength);
}

QString RemarkLineBreakMessage()
{
    return QStringLiteral("Bitte keinen Zeilenumbruch eingeben,\r\nd.h. keine der Tasten <Return> oder\r\n"
                          "<Strg>+<Return> drücken.");
}

QString RemarkNeedsTrackMessage()
{
    return QStringLiteral("Bitte zuerst einen Bildungsgang eingeben");
}

QString CustomSortRefusalMessage()
{
    return QStringLiteral("Nur in der Standardsortierung können Änderungen eingegeben werden.");
}

// --- the current track -----------------------------------------------------

QString TrackCaption(const core::SchoolContext& school, LeaverVariant variant, const TrackCells& cells, bool hasRows)
{
    QString sbh;
    if (hasRows) {
        const QString t = Cell(cells, "V51SBH").trimmed();
        const bool isFalse = t == u"0" || t.compare(u"Falsch", Qt::CaseInsensitive) == 0
                             || t.compare(u"False", Qt::CaseInsensitive) == 0;
        sbh = isFalse ? QString() : QStringLiteral("SBH");
    }
    // The cells are joined untrimmed, unlike in LeaverTrackKey, and an empty field still keeps its
    // blank: JG "05", SGL "GY" and no FSP or FSP2 give "05 GY" and two blanks.
    auto join = [&](std::initializer_list<const char*> fields) {
        QStringList parts;
        for (const char* f : fields)
            parts << Cell(cells, f);
        return parts.join(u' ');
    };
    switch (variant) {
    case LeaverVariant::WB:
        return u"Bildungsgang: " + join({"V51JG", "V51SFZ"});
    case LeaverVariant::BK:
        return QString(116, u' ') + u"Bildungsgang: " + join({"V51SGL", "V51FKNEU", "V51JG", "V51FSP", "V51FSP2"})
               + u' ' + sbh;
    case LeaverVariant::A:
        break;
    }
    // The school with rules of its own must be tested before the plain Waldorf test, which would
    // match it too and drop V51SGL and V51FKNEU from the caption.
    if (school.IsWaldorfSchool && core::IsWaldorfSchoolWithOwnRules(school.CurrentSchoolNumber))
        return QString(114, u' ') + u"Bildungsgang: " + join({"V51JG", "V51SGL", "V51FKNEU", "V51FSP", "V51FSP2"})
               + u' ' + sbh;
    if (school.IsWaldorfSchool)
        return QString(106, u' ') + u"Bildungsgang: " + join({"V51JG", "V51FSP", "V51FSP2"}) + u' ' + sbh;
    return QString(106, u' ') + u"Bildungsgang: " + join({"V51JG", "V51SGL", "V51FSP", "V51FSP2"}) + u' ' + sbh;
}

QString TrackKeyOfCells(const core::SchoolContext& school, const TrackCells& cells)
{
    LeaverTrackFields f;
    f.JG = Cell(cells, "V51JG");
    f.SGL = Cell(cells, "V51SGL");
    f.FKNEU = Cell(cells, "V51FKNEU");
    f.FSP = Cell(cells, "V51FSP");
    f.FSP2 = Cell(cells, "V51FSP2");
    f.SFZ = Cell(cells, "V51SFZ");
    // The cell holds SBH as text, while LeaverTrackIds reads it as a number. Both are reduced to a
    // truth value, so the Id shows the same "-1" or "0" either way.
    f.SBH = LeaverSbhIsTrue(Cell(cells, "V51SBH"));
    return LeaverTrackKey(school, f);
}

quint32 TrackHighlightColour(int hard, int must, int hint, bool currentDefaultData, bool redWeaknessColours)
{
    // The first match wins, in the order hard, must, hint, default data: hard 1 with hint 3 gets
    // the hard colour. Red sits in the lowest byte, so 255 is red and 65535, red plus green, is
    // yellow. redWeaknessColours changes the hard colour only.
    if (hard != 0)
        return redWeaknessColours ? 16744703u : 255u;
    if (must != 0)
        return 33023u;
    if (hint != 0)
        return 65535u;
    if (currentDefaultData)
        return kDefaultDataGreen;
    return kRowHighlightColour;
}

}  // namespace surveys::scd012

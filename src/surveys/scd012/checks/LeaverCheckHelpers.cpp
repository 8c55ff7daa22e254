/*
 * Answers questions that the checks of a leaver track have in common: whether a rule table holds a
 * value, how many leavers the track has, whether it is in a final grade and how many tracks share
 * its key. The leaver rows come from the run's extra data, which PrepareTrack refills for each
 * track, so the answers hold for the current track only. The key count has two paths, a table of
 * counts kept in the run and a query on SATZ51. Both must treat Null, blank and the truth value
 * alike, or a full run and a single-track run would judge the same track differently.
 */
#include "surveys/scd012/checks/LeaverChecks.h"

#include "platform/db/Database.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"

namespace surveys::scd012::checks {

// The comparison is exact, without trimming or ignoring case, and an empty table holds nothing.
bool RuleHolds(const plausi::RuleRows& rows, const QString& column, const QString& value)
{
    const int field = rows.fieldIndex(column);
    for (int i = 0; i < rows.count(); ++i)
        if (rows.text(i, field) == value)
            return true;
    return false;
}

// Sets the row's description before recording the finding. infoForm selects the wording in
// LeaverRowInfo.
void RecordRow(LeaverRun& run, const char* code, int infoForm, const LeaverDetailRow& row)
{
    run.setInfo(LeaverRowInfo(infoForm, row));
    run.record(QString::fromLatin1(code));
}

// A remark of blanks only counts as missing. With departmentCountsAsMissing set, department mode
// makes it missing even where a text is present.
bool RemarkMissing(const LeaverRun& run, const LeaverTrack& track, bool departmentCountsAsMissing)
{
    if (departmentCountsAsMissing && run.app.DepartmentMode)
        return true;
    return track.V51MEMO.trimmed().isEmpty();
}

// Counts leavers, not rows; a track without rows gives 0 and so stays below the minimum numbers of
// the checks.
int LeaversOfTrack(const LeaverRun& run)
{
    int total = 0;
    for (const LeaverDetailRow& r : run.extra().detailRows)
        total += r.V5462;
    return total;
}

bool IsFinalGradeTrack(LeaverRun& run, const LeaverTrack& track, bool sectionByRange)
{
    // The caller chooses how the first four sections are recognised, by text range or by exact
    // name; the rest of the method is the same for both.
    const QString& sgl = track.V51SGL;
    const bool firstSections = sectionByRange ? InTextRange(sgl, QStringLiteral("A01"), QStringLiteral("A04"))
                                              : IsOneOf(sgl, {u"A01", u"A02", u"A03", u"A04"});
    if (firstSections) {
        // For these sections the final grade depends on the subject class too. It is compared as
        // text here, whereas CoveringFinalGrades compares numbers: "03" and "3" would differ.
        const plausi::RuleRows& bh = Rules(run, u"BH_Fehler");
        const int sglFrom = bh.fieldIndex(QStringLiteral("SGL_Von"));
        const int sglTo = bh.fieldIndex(QStringLiteral("SGL_Bis"));
        const int fkFrom = bh.fieldIndex(QStringLiteral("FK_Von"));
        const int fkTo = bh.fieldIndex(QStringLiteral("FK_Bis"));
        const int final = bh.fieldIndex(QStringLiteral("JGT51"));
        for (int i = 0; i < bh.count(); ++i)
            if (InTextRange(sgl, bh.text(i, sglFrom), bh.text(i, sglTo))
                && InTextRange(track.V51FKNEU, bh.text(i, fkFrom), bh.text(i, fkTo)) && bh.text(i, final) == track.V51JG)
                return true;
        // No fallback to DA2_Fehler: a first section that no row covers is not in its final grade.
        return false;
    }
    // The other sections need exactly one row for section and grade.
    return run.extra().domain.count(run.app, run.app.db.KeyTablesDb.get(), QStringLiteral("DA2_Fehler"),
                                    QStringLiteral("SGL = ? And JG = ?"), {sgl, track.V51JG})
           == 1;
}

namespace {

// A stored field of a key as the count's clauses find it: Null apart from
// every text, a text by its key under the database's comparison (so that
// "Trim(field) = ''" is the key of the empty text), each with its length.
QString FieldKey(const std::optional<QString>& value)
{
    if (!value)
        return QStringLiteral("N");
    // The length keeps neighbouring fields apart when they are joined: the keys A and BC give
    // T1:AT2:BC, while AB and C give T2:ABT1:C.
    const QString k = platform::db::jetTextKey(*value);
    return u'T' + QString::number(k.size()) + u':' + k;
}

// V51SBH as "V51SBH = True" and "V51SBH = False" find it.
QString SbhKey(const QVariant& stored)
{
    // O stands for a number that is neither -1 nor 0. The lookups ask only for J and F, so such a
    // track is counted by neither, like one with Null.
    const std::optional<double> n = platform::db::isNull(stored) ? std::nullopt : platform::db::toNumber(stored);
    return !n ? QStringLiteral("N") : *n == -1 ? QStringLiteral("J") : *n == 0 ? QStringLiteral("F") : QStringLiteral("O");
}

// The school's tracks counted by the key of the fields, read once per run
// and set of fields.
const std::optional<QHash<QString, int>>& TracksByKey(LeaverRun& run, const QList<KeyClause>& fields, bool withSbh)
{
    QStringList columns;
    for (const KeyClause& f : fields)
        columns.append(QLatin1StringView(f.column));
    if (withSbh)
        columns.append(QStringLiteral("V51SBH"));
    // The column names in their order are the cache key. Two checks that name the same columns in
    // another order read the table twice.
    const QString names = columns.join(u',');
    auto known = run.extra().tracksByKey.find(names);
    if (known != run.extra().tracksByKey.end())
        return *known;
    // The empty entry is stored before reading. If the reading fails it stays empty, so later
    // tracks do not try again but go straight to the single query.
    std::optional<QHash<QString, int>>& counts = run.extra().tracksByKey[names];
    platform::db::Database* db = run.app.db.SurveyDb.get();
    if (!db)
        return counts;
    auto rs = db->openRecordset(u"SELECT " + columns.join(u", ") + u" FROM SATZ51 WHERE zSNR = ?",
                                {run.app.school.CurrentSchoolNumber});
    if (!rs.ok())
        return counts;
    // Filled apart and handed over only after the last row, so that a reading broken off midway
    // leaves no counts that are too low.
    QHash<QString, int> read;
    for (platform::db::Recordset& r = *rs.value(); !r.eof();) {
        QString key;
        for (int i = 0; i < fields.size(); ++i) {
            const QVariant v = r.value(i);
            key += FieldKey(platform::db::isNull(v) ? std::nullopt : std::optional<QString>(platform::db::toText(v)));
        }
        if (withSbh)
            key += SbhKey(r.value(static_cast<int>(fields.size())));
        ++read[key];
        if (!r.moveNext().ok())
            return counts;
    }
    counts = std::move(read);
    return counts;
}

}  // namespace

std::optional<int> CountTracksWithKey(LeaverRun& run, const QList<KeyClause>& fields, bool withSbh, const QString& sbh)
{
    // A run over every track counts each key's tracks once; a run for one
    // track, or one whose reading failed, asks the database.
    if (run.mode == plausi::CheckRunMode::AllRecords) {
        if (const std::optional<QHash<QString, int>>& counts = TracksByKey(run, fields, withSbh)) {
            // An empty field is Null or blank: both keys count.
            QStringList keys{QString()};
            // Builds each combination of the fields' possible keys, starting from one empty key.
            // Two empty fields give four keys: both Null, both blank and the two mixed cases. A
            // filled field adds no further keys.
            for (const KeyClause& f : fields) {
                const QStringList values = f.value.isEmpty()
                                               ? QStringList{FieldKey(std::nullopt), FieldKey(QString())}
                                               : QStringList{FieldKey(f.value)};
                QStringList longer;
                for (const QString& k : std::as_const(keys))
                    for (const QString& v : values)
                        longer.append(k + v);
                keys = longer;
            }
            // The keys differ from one another, so no track is added twice. Any sbh other than "0"
            // asks for the true tracks, as in the query below.
            int n = 0;
            for (const QString& k : std::as_const(keys))
                n += counts->value(withSbh ? k + (sbh != u"0" ? u"J" : u"F") : k);
            return n;
        }
    }
    platform::db::Database* db = run.app.db.SurveyDb.get();
    if (!db)
        return std::nullopt;
    // Clauses and values grow side by side: a filled field adds one placeholder and one value, an
    // empty field adds neither.
    QStringList clauses;
    QVariantList params;
    for (const KeyClause& f : fields) {
        const QString column = QString::fromLatin1(f.column);
        if (f.value.isEmpty()) {
            clauses << u"(IsNull(" + column + u") Or Trim(" + column + u") = '')";
        } else {
            clauses << column + u" = ?";
            params << f.value;
        }
    }
    if (withSbh)
        clauses << (sbh != u"0" ? QStringLiteral("V51SBH = True") : QStringLiteral("V51SBH = False"));
    // The school number goes last because its placeholder ends the statement.
    params << run.app.school.CurrentSchoolNumber;
    const auto n = db->scalar(u"SELECT Count(*) FROM SATZ51 WHERE " + clauses.join(u" And ") + u" AND zSNR = ?", params);
    if (!n.ok())
        return std::nullopt;
    return n.value().toInt();
}

}  // namespace surveys::scd012::checks

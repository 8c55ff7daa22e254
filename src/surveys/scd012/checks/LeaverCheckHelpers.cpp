#include "surveys/scd012/checks/LeaverChecks.h"

#include "platform/db/Database.h"

namespace surveys::scd012::checks {

bool RuleHolds(const plausi::RuleRows& rows, const QString& column, const QString& value)
{
    const int field = rows.fieldIndex(column);
    for (int i = 0; i < rows.count(); ++i)
        if (rows.text(i, field) == value)
            return true;
    return false;
}

void RecordRow(LeaverRun& run, const char* code, int infoForm, const LeaverDetailRow& row)
{
    run.setInfo(LeaverRowInfo(infoForm, row));
    run.record(QString::fromLatin1(code));
}

bool RemarkMissing(const LeaverRun& run, const LeaverTrack& track, bool departmentCountsAsMissing)
{
    if (departmentCountsAsMissing && run.app.DepartmentMode)
        return true;
    return track.V51MEMO.trimmed().isEmpty();
}

int LeaversOfTrack(const LeaverRun& run)
{
    int total = 0;
    for (const LeaverDetailRow& r : run.extra().detailRows)
        total += r.V5462;
    return total;
}

bool IsFinalGradeTrack(LeaverRun& run, const LeaverTrack& track, bool sectionByRange)
{
    const QString& sgl = track.V51SGL;
    const bool firstSections = sectionByRange ? InTextRange(sgl, QStringLiteral("A01"), QStringLiteral("A04"))
                                              : IsOneOf(sgl, {u"A01", u"A02", u"A03", u"A04"});
    if (firstSections) {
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
        return false;
    }
    return run.extra().domain.count(run.app, run.app.db.KeyTablesDb.get(), QStringLiteral("DA2_Fehler"),
                                    QStringLiteral("SGL = ? And JG = ?"), {sgl, track.V51JG})
           == 1;
}

std::optional<int> CountTracksWithKey(LeaverRun& run, const QList<KeyClause>& fields, bool withSbh, const QString& sbh)
{
    platform::db::Database* db = run.app.db.SurveyDb.get();
    if (!db)
        return std::nullopt;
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
    params << run.app.school.CurrentSchoolNumber;
    const auto n = db->scalar(u"SELECT Count(*) FROM SATZ51 WHERE " + clauses.join(u" And ") + u" AND zSNR = ?", params);
    if (!n.ok())
        return std::nullopt;
    return n.value().toInt();
}

}  // namespace surveys::scd012::checks

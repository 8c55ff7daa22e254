#pragma once

#include "surveys/kld/checks/ClassCheckHelpers.h"
#include "surveys/kld/checks/ClassCheckRun.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/Recordset.h"
#include "plausi/PlausiState.h"
#include "plausi/rules/RuleTableCatalogue.h"

#include <QString>
#include <QVector>

#include <stdexcept>

// What the checks of vocational classes share: the class as the sequence
// hands it on, its sibling part classes, the rule tables, the key tables'
// occupations and the stored classes per short class name.
namespace surveys::kld::checks::vocational {

using plausi::data::ClassCheckRow;

// The vocational sequence hands every check the class with empty K81JG and
// K81P: a class of a vocational college is named by K81XYKL alone.
template <bool (*F)(ClassRun&, const ClassCheckRow&)>
bool WithoutGrade(ClassRun& run, const ClassCheckRow& c)
{
    if (c.K81JG.isEmpty() && c.K81P.isEmpty())
        return F(run, c);
    ClassCheckRow v = c;
    v.K81JG.clear();
    v.K81P.clear();
    return F(run, v);
}

// A check of the vocational tables: the class handed on without grade.
template <bool (*F)(ClassRun&, const ClassCheckRow&)>
bool Vocational(ClassRun& run, const ClassCheckRow& c)
{
    return WithoutGrade<F>(run, c);
}

// The tracks that start a vocational training.
inline bool TrainingStart(const QString& track)
{
    return helpers::In(track, {u"A01", u"A02", u"A03", u"A04"});
}

// The classes of the run with the class's K81XYKL, the class included, in
// their order; taken once per class.
inline const QVector<const ClassCheckRow*>& Siblings(const ClassRun& constRun, const ClassCheckRow& c)
{
    ClassRun& run = const_cast<ClassRun&>(constRun);
    ClassRunData::ClassSiblings& memo = run.extra().classSiblings;
    if (memo.classIndex == run.currentIndex() && memo.classIndex >= 0 && memo.source == run.records().constData())
        return memo.rows;
    memo.rows.clear();
    for (const qsizetype i : run.extra().classesByDesignation.find(run.records(), c.K81XYKL,
                                                                   [](const ClassCheckRow& r) { return r.K81XYKL; }))
        memo.rows.append(&run.records().at(i));
    memo.classIndex = run.currentIndex();
    memo.source = run.records().constData();
    return memo.rows;
}

// Which mark of the key tables' subject classes a question asks for: the
// offered ones (Flag "1" or "4"), or Flag_APOBK "3" or "2".
enum class OccupationFlag { Offered, Apobk3, Apobk2 };

// Whether the key tables list the subject class under the track with the
// mark; asked once per track, subject class and mark, the values bound. A
// question that fails is a failure of the check asking it.
inline bool OccupationListed(ClassRun& run, const QString& track, const QString& subjectClass, OccupationFlag flag)
{
    ClassRunData& d = run.extra();
    const QString key = QString::number(int(flag)) + u'\x1f' + track + u'\x1f' + subjectClass;
    const auto it = d.occupationQueries.constFind(key);
    if (it != d.occupationQueries.cend())
        return *it;
    QString condition;
    switch (flag) {
    case OccupationFlag::Offered:
        condition = QStringLiteral("(Fachklasse.Flag = '1' Or Fachklasse.Flag = '4')");
        break;
    case OccupationFlag::Apobk3:
        condition = QStringLiteral("Fachklasse.Flag_APOBK = '3'");
        break;
    case OccupationFlag::Apobk2:
        condition = QStringLiteral("Fachklasse.Flag_APOBK = '2'");
        break;
    }
    platform::db::Database* db = run.app.db.KeyTablesDb.get();
    if (!db)
        throw std::runtime_error("KVQTABS.MDB ist nicht geöffnet.");
    auto rs = db->openRecordset(
        u"SELECT BKAnlage FROM Gliederung, Fachklasse Where Gliederung.BKIndex = Fachklasse.BKIndex"
        u" And (BKAnlage & BKTyp) = ? And (FKS & AP) = ? And "
            + condition + u';',
        {track, subjectClass});
    if (!rs.ok())
        throw std::runtime_error(rs.error().description.toStdString());
    const bool listed = !rs.value()->eof();
    d.occupationQueries.insert(key, listed);
    return listed;
}

// The number of stored classes (Satz81) of the school with the short class
// name, compared as the database compares text; -1 when they could not be
// counted. Counted once per run for every name.
inline int StoredGroupSize(ClassRun& run, const QString& shortName)
{
    ClassRunData& d = run.extra();
    if (!d.storedGroupSizes) {
        QHash<QString, int> sizes;
        platform::db::Database* db = run.app.db.SurveyDb.get();
        auto names = db ? db->firstColumn(QStringLiteral("SELECT K81XYKL FROM Satz81 WHERE zSNR = ?"),
                                          {run.app.school.CurrentSchoolNumber})
                        : platform::Result<QVariantList>(platform::Error{3420, QString()});
        d.storedGroupSizesFailed = !names.ok();
        if (names.ok())
            for (const QVariant& n : names.value())
                ++sizes[n.toString().toUpper()];
        d.storedGroupSizes = std::move(sizes);
    }
    if (d.storedGroupSizesFailed)
        return -1;
    return d.storedGroupSizes->value(shortName.toUpper(), 0);
}

}  // namespace surveys::kld::checks::vocational

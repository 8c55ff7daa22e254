/*
 * Holds what the sheet runs have in common: the fixed values of each sheet, the keys by which
 * classes are found, and the writing of result counts to Satz81. Counts reach the table in two
 * ways, by an UPDATE for one class or by a single walk over the school's classes, and both must
 * pick the same rows. For that, the helpers before StoreAllSheetCounters rebuild the WHERE clause
 * of SheetCountUpdate as text keys. "Z01" classes are left out of the walk and set to 0 by a
 * statement of their own.
 */
#include "surveys/sheets/checks/SheetCheckRun.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "surveys/common/SurveyForm.h"

namespace surveys::sheets::checks {

using plausi::data::ClassCheckRow;

// The values are matched to the fields of SheetRunValues by position, so the four adjacent column
// names must keep their order. The object is static because the callbacks of a run definition hold
// references to it.
const SheetRunValues& ResidenceRunValues()
{
    static const SheetRunValues v{
        16,
        QStringLiteral("Lese Klassendaten ein"),
        QStringLiteral("Prüfe Klasse "),
        QStringLiteral("SOND-Gesamtfehler"),
        QStringLiteral("HFehlerS"),
        QStringLiteral("MFehlerS"),
        QStringLiteral("HinweisS"),
        QStringLiteral("geprüftS"),
        9,
        {QStringLiteral("frmKLD323_Sond"), QStringLiteral("frmKLD323BK_Sond")},
    };
    return v;
}

// The result columns differ from those of the other sheets, so a run of one sheet does not
// overwrite the counts of another in the same Satz81 row.
const SheetRunValues& AgeStructureRunValues()
{
    static const SheetRunValues v{
        20,
        QStringLiteral("Lese Klassendaten ein"),
        QStringLiteral("Prüfe Klasse "),
        QStringLiteral("Alter-Gesamtfehler"),
        QStringLiteral("HFehlerS2"),
        QStringLiteral("MFehlerS2"),
        QStringLiteral("HinweisS2"),
        QStringLiteral("geprüftS2"),
        10,
        {QStringLiteral("frmKLD323_Alter"), QStringLiteral("frmKLD323BK_Alter")},
    };
    return v;
}

const SheetRunValues& TrainingPlaceRunValues()
{
    static const SheetRunValues v{
        15,
        QStringLiteral("Lese Ausbildungsorte ein"),
        QStringLiteral("Prüfe Ausbildungsort "),
        QStringLiteral("Ausb-Gesamtfehler"),
        QStringLiteral("HFehlerS3"),
        QStringLiteral("MFehlerS3"),
        QStringLiteral("HinweisS3"),
        QStringLiteral("geprüftS3"),
        15,
        {QStringLiteral("frmKLD323BK_AUSB")},
    };
    return v;
}

bool IsExcludedClass(const ClassCheckRow& cls)
{
    // ZeroExcludedClasses spells the same code in its SQL; a change here has to be made there as
    // well.
    return cls.K81SGL == u"Z01";
}

QString SheetClassKey(const core::App& app, const ClassCheckRow& cls)
{
    if (app.school.IsVocationalCollege)
        return cls.K81XYKL + cls.K81TK;
    // The parts are joined without a separator: "05", "a" and "01" give "05a01". The residence
    // rows are looked up by this text, so its form cannot change on its own.
    return cls.K81JG + cls.K81P + cls.K81TK;
}

QString SheetGroupKey(const core::App& app, const ClassCheckRow& cls)
{
    if (app.school.IsVocationalCollege)
        return cls.K81XYKL;
    return cls.K81JG + cls.K81P;
}

QString SheetRowStatus(const core::App& app, const SheetRunValues& values, const ClassCheckRow& cls)
{
    if (app.school.IsVocationalCollege)
        return values.rowStatusPrefix + cls.K81XYKL + u' ' + cls.K81TK;
    return values.rowStatusPrefix + cls.K81JG + u' ' + cls.K81P + u' ' + cls.K81TK;
}

CountUpdate SheetCountUpdate(const core::App& app, const SheetRunValues& values, const ClassCheckRow& cls,
                             const plausi::RecordCounters& counters)
{
    CountUpdate u;
    u.statement = u"UPDATE Satz81 SET " + values.hColumn + u" = ?, " + values.mColumn + u" = ?, " + values.kColumn
                  + u" = ?, " + values.dateColumn + u" = ? WHERE zSNR = ?";
    // The order follows the placeholders: three counts, the date and the school number, then the
    // key parts appended below. For K81JG "05", K81P " " and K81TK "01" the statement ends up with
    // seven values, the last two being "05" and "01", because the empty letter binds none.
    u.params = {counters.hard, counters.must, counters.hints, app.today(), app.school.CurrentSchoolNumber};
    if (app.school.IsVocationalCollege) {
        u.statement += QStringLiteral(" AND K81XYKL = ?");
        u.params.append(cls.K81XYKL);
    } else {
        u.statement += QStringLiteral(" AND K81JG = ?");
        u.params.append(cls.K81JG);
        // A single blank counts as an empty letter here, but not for K81TK below. The calls of
        // letterPart in StoreAllSheetCounters repeat this difference.
        if (!cls.K81P.isEmpty() && cls.K81P != u" ") {
            u.statement += QStringLiteral(" And K81P = ?");
            u.params.append(cls.K81P);
        } else {
            u.statement += QStringLiteral(" And (IsNull(K81P) Or K81P = '')");
        }
    }
    if (!cls.K81TK.isEmpty()) {
        u.statement += QStringLiteral(" And K81TK = ?");
        u.params.append(cls.K81TK);
    } else {
        u.statement += QStringLiteral(" And (IsNull(K81TK) Or K81TK = '')");
    }
    u.statement += u';';
    return u;
}

namespace {

// The parts of a class's key as SheetCountUpdate finds its rows: a value
// compared with "=" ("V" and its key under the engine's text order), or an
// empty letter or mark that matches Null and "" ("E").
QString comparedPart(const QString& value)
{
    // The leading "V" keeps a compared value apart from the "E" of an empty part, even where the
    // value itself is "E".
    return u'V' + platform::db::jetTextKey(value);
}

QString letterPart(const QString& value, bool blankIsEmpty)
{
    return value.isEmpty() || (blankIsEmpty && value == u" ") ? QStringLiteral("E") : comparedPart(value);
}

// The parts a stored value matches: none for Null under "=", "E" for Null
// or "" where an empty letter is asked for.
QStringList storedParts(const QVariant& stored, bool emptyMatches)
{
    // In SQL a Null is not equal to any value, so without the IsNull branch such a row matches no
    // class and gets no parts.
    if (platform::db::isNull(stored))
        return emptyMatches ? QStringList{QStringLiteral("E")} : QStringList{};
    const QString key = comparedPart(platform::db::toText(stored));
    // An empty stored text is found in both ways, by the test for an empty part and by "=" with a
    // value whose key is empty, so it carries both parts.
    if (emptyMatches && key == u"V")
        return {key, QStringLiteral("E")};
    return {key};
}

}  // namespace

platform::Status StoreAllSheetCounters(core::App& app, const SheetRunValues& values,
                                       const QVector<ClassCheckRow>& classes,
                                       const QVector<std::pair<qsizetype, plausi::RecordCounters>>& pending)
{
    const bool vocational = app.school.IsVocationalCollege;
    const QChar sep(u'\x1f');
    // The last class of each key: its counts stay, as they would after one
    // UPDATE per class in the run's order.
    QHash<QString, qsizetype> lastOfKey;
    for (qsizetype p = 0; p < pending.size(); ++p) {
        const ClassCheckRow& cls = classes.at(pending.at(p).first);
        if (IsExcludedClass(cls))
            continue;
        const QString part = letterPart(cls.K81TK, false);
        // A vocational college finds its classes without the letter.
        const QString letter = vocational ? QString() : letterPart(cls.K81P, true);
        // A later class with the same key replaces the position of an earlier one. If entries 2
        // and 7 share a key, 7 remains, just as the later of two UPDATE statements would leave its
        // counts.
        lastOfKey.insert(comparedPart(vocational ? cls.K81XYKL : cls.K81JG) + sep + letter + sep + part, p);
    }
    if (lastOfKey.isEmpty())
        return {};
    return plausi::StoreCountersInOneWalk(
        app,
        u"SELECT K81XYKL, K81JG, K81P, K81TK, " + values.hColumn + u", " + values.mColumn + u", " + values.kColumn
            + u", " + values.dateColumn + u" FROM Satz81 WHERE zSNR = ?",
        {app.school.CurrentSchoolNumber}, {values.hColumn, values.mColumn, values.kColumn, values.dateColumn},
        [&](const platform::db::Recordset& row) -> const plausi::RecordCounters* {
            const QStringList firsts = storedParts(row.value(vocational ? QStringLiteral("K81XYKL") : QStringLiteral("K81JG")), false);
            const QStringList letters =
                vocational ? QStringList{QString()} : storedParts(row.value(QStringLiteral("K81P")), true);
            const QStringList marks = storedParts(row.value(QStringLiteral("K81TK")), true);
            qsizetype last = -1;
            for (const QString& first : firsts)
                for (const QString& letter : letters)
                    for (const QString& mark : marks)
                        last = std::max(last, lastOfKey.value(first + sep + letter + sep + mark, -1));
            return last < 0 ? nullptr : &pending.at(last).second;
        });
}

plausi::SurveyFormView* OpenSheetView(core::App& app, const SheetRunValues& values)
{
    // A form that is not open and one that is no SurveyFormView both give null in the cast, so the
    // search goes on to the next name.
    for (const QString& form : values.windows)
        if (auto* view = dynamic_cast<plausi::SurveyFormView*>(common::FindSurveyForm(app.forms, form)))
            return view;
    return nullptr;
}

platform::Status ExecuteOnSurvey(core::App& app, const CountUpdate& update)
{
    platform::db::Database* db = app.db.SurveyDb.get();
    if (!db)
        return platform::Error{3420, QStringLiteral("KVQPC.MDB ist nicht geöffnet.")};
    auto done = db->execute(update.statement, update.params);
    return done.ok() ? platform::Status() : platform::Status(done.error());
}

platform::Status ZeroExcludedClasses(core::App& app, const SheetRunValues& values)
{
    // Neither way of storing counts touches these classes, so their columns are set here, in one
    // statement for the whole school. RunSheetChecks calls it after a run that was not cancelled.
    CountUpdate u;
    u.statement = u"UPDATE Satz81 SET " + values.hColumn + u" = 0, " + values.mColumn + u" = 0, " + values.kColumn
                  + u" = 0, " + values.dateColumn + u" = ? Where zSNR = ? AND K81SGL = 'Z01'";
    u.params = {app.today(), app.school.CurrentSchoolNumber};
    return ExecuteOnSurvey(app, u);
}

}  // namespace surveys::sheets::checks

/*
 * Copies a class under a new key together with its rows in Satz82, Satz83 and Satz87, and supplies
 * the steps around deleting classes. CopyClass asks until the key is free, reads all child rows
 * before it writes, and then inserts class and children. For a deletion the question, the removal
 * of findings and child rows, and the final clean-up are separate calls. None of them deletes the
 * Satz81 rows, so the clean-up, which counts the classes left, belongs after the caller has
 * removed them.
 */
#include "surveys/kld/ClassToolbar.h"

#include "core/App.h"
#include "core/database/DomainFunctions.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "plausi/BelegCheckedFlag.h"
#include "plausi/TotalCheck.h"
#include "surveys/common/SurveyTexts.h"
#include "surveys/kld/ClassGridValidation.h"
#include "surveys/kld/ClassKey.h"
#include "surveys/kld/ClassWindowLoad.h"
#include "surveys/kld/ClassWindowRules.h"

namespace surveys::kld {

using platform::ui::Icon;
using common::ErrorMessage;
using platform::ui::Message;

namespace {

// The rows of a child list, each value by field; a list that cannot be read
// whole is a failure (a copy without some of its rows would pass for whole).
platform::Result<QVector<QVariantList>> childRows(platform::db::Database& db, const QString& statement, qint64 classId,
                                                  const QStringList& fields)
{
    QVector<QVariantList> rows;
    auto rs = db.openRecordset(statement, {classId});
    if (!rs.ok())
        return rs.error();
    auto& r = *rs.value();
    while (!r.eof()) {
        // The values follow the order of fields, not that of the select list; CopyClass relies on
        // it when it picks them by index.
        QVariantList row;
        for (const QString& f : fields)
            row.append(r.value(f));
        rows.append(row);
        if (const platform::Status moved = r.moveNext(); !moved.ok())
            return moved.error();
    }
    return rows;
}

// A Null text of the source arrives in the copy as an empty text, not as a Null.
QVariant textOrEmpty(const QVariant& v)
{
    return platform::db::isNull(v) ? QVariant(QString()) : QVariant(v.toString());
}

// Null counts as 0, and so does text that is no number, because toInt then returns 0.
QVariant numberOrZero(const QVariant& v)
{
    return platform::db::isNull(v) ? QVariant(0) : QVariant(v.toInt());
}

}  // namespace

platform::Result<std::optional<qint64>> CopyClass(core::App& app, const ClassCopySource& source, bool classListEmpty)
{
    // An empty optional without an error means that nothing was copied and the user has already
    // seen why.
    if (classListEmpty) {
        app.ui.show(ErrorMessage(QStringLiteral("Keine Klassendaten vorhanden"), QStringLiteral("Achtung")));
        return std::optional<qint64>{};
    }
    const bool wb = app.school.IsAdultEducationCollege;
    platform::ui::TextQuestion ask;
    ask.title = QStringLiteral("Kopieren");
    ask.prompt = wb ? QString(u"Bitte neue Semesterkurzbezeichnung eingeben" + app.LineBreak + u"(SemNr BKZ TKM)")
                    : QString(u"Bitte neue Klassenkurzbezeichnung eingeben" + app.LineBreak + u"(Jg P TKM)");
    QString key;
    for (;;) {
        const std::optional<QString> answer = app.ui.askText(ask);
        const QString typed = answer ? NormaliseTypedClassKey(*answer) : QString();
        if (typed.isEmpty()) {
            app.ui.show(ErrorMessage(QStringLiteral("Kopieren abgebrochen"), QStringLiteral("Kopieren")));
            return std::optional<qint64>{};
        }
        // The key is completed before it is tested, so the form that is compared is the same one
        // that is later written to the child rows.
        key = CompleteClassKey(typed, wb);
        if (!ClassKeyUsed(app, key, {}))
            break;
        app.ui.show(ErrorMessage(u"Kurzbez. " + key + u" schon vorhanden" + app.LineBreak
                                     + u"Bitte neu eingeben oder die Taste 'Abbrechen' drücken.",
                                 QStringLiteral("Fehler")));
    }

    platform::db::Database& db = *app.db.SurveyDb;
    const qint64 sourceId = source.classId.toLongLong();
    // This order fixes the positions used in the Satz82 insert: K82SNR is o[0] and K82ALW is o[7].
    const QStringList originFields{QStringLiteral("K82SNR"), QStringLiteral("K82SF"), QStringLiteral("K82KArt"),
                                   QStringLiteral("K82GSEM"), QStringLiteral("K82S"), QStringLiteral("K82SW"),
                                   QStringLiteral("K82AL"), QStringLiteral("K82ALW")};
    // Collects the outcome of the three reads, which are judged together further down, before
    // anything is written.
    platform::FirstFailure read;
    const auto origins = read.take(childRows(
        db,
        QStringLiteral("Select K82Satz81ID, K82KLAKX, K82SNR, K82SF, K82KArt, K82GSEM, K82S, K82SW, K82AL, K82ALW, "
                       "K82SATZID, geprüft, erstellt, geaendert From Satz82 WHERE K82Satz81ID = ? order by K82SNR, "
                       "K82SF, K82KArt, K82GSEM"),
        sourceId, originFields));
    const auto nationalities = read.take(childRows(
        db,
        QStringLiteral("Select K83Satz81ID, K83KLAKX, K83NAT, K83AL, K83ALW, geprüft, erstellt, geaendert From Satz83 "
                       "WHERE K83Satz81ID = ? order by K83NAT"),
        sourceId, {QStringLiteral("K83NAT"), QStringLiteral("K83AL"), QStringLiteral("K83ALW")}));
    const auto cares =
        read.take(childRows(db,
                            QStringLiteral("Select K87Satz81ID, K87KLAKX, K87OF, K87BS, geprüft, erstellt, "
                                           "geändert From Satz87 WHERE K87Satz81ID = ? order by K87OF"),
                            sourceId, {QStringLiteral("K87OF"), QStringLiteral("K87BS")}));
    if (read.failed())
        return read.status().error();

    // No criterion is given, so this is the highest id in the whole table and not just of this
    // school: 41 leads to 42. A table without rows yields no number, ok becomes false and the
    // first class gets 1.
    const QVariant max = core::DMax(app, QStringLiteral("K81SatzID"), QStringLiteral("Satz81"), {}, app.paths.SurveyDbPath);
    bool ok = false;
    const qint64 highest = max.toLongLong(&ok);
    const qint64 newId = ok ? highest + 1 : 1;

    const ClassKeyParts parts = SplitClassKey(key, wb);
    const QString school = app.school.CurrentSchoolNumber;
    // A field that is Null in the source is bound as an empty QVariant, so a gap stays a gap and
    // does not turn into 0 or an empty text.
    auto cell = [&](const char* field) {
        const QVariant v = source.values.value(QString::fromLatin1(field));
        return platform::db::isNull(v) ? QVariant() : v;
    };
    auto tick = [&](const char* field) { return platform::db::toBool(source.values.value(QString::fromLatin1(field))); };

    platform::db::Transaction unit(db);
    // Columns and values are parallel lists, so a new column needs its value at the same position.
    // K81KLAK takes grade and parallel only, while the child rows get the whole key: the parts 05,
    // A and 1 give 05A here and 05A1 there.
    QString columns = QStringLiteral("zSNR, K81SatzID, K81JG, K81TK, K81KLAK, K81KART, K81SGL, K81FK, K81OF, K81FSP, "
                                     "K81FSP2, K81ADKZ, K81JGT, K81RPG, K81LEHK, K81S, K81SW, K81AS, K81ASW, K81AL, "
                                     "K81ALW, K81KK, K81SBH, K81SORT");
    QVariantList values{school,
                        newId,
                        parts.grade,
                        parts.partClass,
                        QString(parts.grade + parts.parallel.value_or(QString())),
                        cell("K81KART"),
                        cell("K81SGL"),
                        cell("K81FK"),
                        cell("K81OF"),
                        cell("K81FSP"),
                        cell("K81FSP2"),
                        cell("K81ADKZ"),
                        cell("K81JGT"),
                        cell("K81RPG"),
                        cell("K81LEHK"),
                        cell("K81S"),
                        cell("K81SW"),
                        cell("K81AS"),
                        cell("K81ASW"),
                        cell("K81AL"),
                        cell("K81ALW"),
                        tick("K81KK"),
                        tick("K81SBH"),
                        QVariant(GradeSortNumber(app, parts.grade))};
    // A key without a parallel leaves K81P out of the insert, so the column takes the table's
    // default.
    if (parts.parallel) {
        columns += QStringLiteral(", K81P");
        values.append(*parts.parallel);
    }
    QString marks;
    // One mark per value, 24 without a parallel and 25 with one, so the statement always fits the
    // list.
    for (int i = 0; i < values.size(); ++i)
        marks += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    // The class row goes in ahead of its children, which refer to it by newId.
    const auto inserted = db.execute(u"INSERT INTO Satz81 (" + columns + u") VALUES (" + marks + u')', values);
    if (!inserted.ok())
        return inserted.error();
    // The class with all its child rows or nothing: a child row the table
    // cannot take rolls the copy back (the unit ends without its commit).
    const auto copyRow = [&](const QString& statement, const QVariantList& row) {
        const auto done = db.execute(statement, row);
        return done.ok() ? platform::Status() : platform::Status(done.error());
    };
    // Only the columns named in originFields are carried over; the geprüft, erstellt and geaendert
    // values of the source rows are selected but not passed on.
    for (const QVariantList& o : origins)
        if (const platform::Status s =
                copyRow(QStringLiteral(
                            "INSERT INTO Satz82 (zSNR, K82SATZ81ID, K82KLAKX, K82SNR, K82SF, K82KART, K82GSEM, K82S, "
                            "K82SW, K82AL, K82ALW) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        {school, newId, key, textOrEmpty(o[0]), textOrEmpty(o[1]), textOrEmpty(o[2]), textOrEmpty(o[3]),
                         numberOrZero(o[4]), numberOrZero(o[5]), numberOrZero(o[6]), numberOrZero(o[7])});
            !s.ok())
            return s.error();
    for (const QVariantList& n : nationalities)
        if (const platform::Status s =
                copyRow(QStringLiteral("INSERT INTO Satz83 (zSNR, K83SATZ81ID, K83KLAKX, K83NAT, "
                                       "K83AL, K83ALW) VALUES (?, ?, ?, ?, ?, ?)"),
                        {school, newId, key, textOrEmpty(n[0]), numberOrZero(n[1]), numberOrZero(n[2])});
            !s.ok())
            return s.error();
    for (const QVariantList& c : cares)
        if (const platform::Status s = copyRow(
                QStringLiteral("INSERT INTO Satz87 (zSNR, K87SATZ81ID, K87KLAKX, K87OF, K87BS) VALUES (?, ?, ?, ?, ?)"),
                {school, newId, key, textOrEmpty(c[0]), numberOrZero(c[1])});
            !s.ok())
            return s.error();
    if (const platform::Status s = unit.commit(); !s.ok())
        return s.error();

    // Comes after the commit, so a copy that failed does not mark the form as edited.
    plausi::MarkFormEdited(app, kClassCheckedFlagCode);
    return std::optional<qint64>{newId};
}

// Only builds the question; showing it and acting on the answer is left to the caller.
Message DeleteClassesQuestion(const core::App& app, int selectedRows)
{
    const QString lb = app.LineBreak;
    Message m;
    m.title = QStringLiteral("Klassendaten löschen");
    m.icon = Icon::Question;
    m.buttons = platform::ui::Buttons::YesNo;
    // 0 and 1 share the wording for a single record; from 2 on the text names the number of
    // selected rows.
    if (selectedRows <= 1) {
        m.text = u"Wollen Sie den kompletten Klassensatz löschen?" + lb + lb
                 + u"Bitte beachten Sie, dass dadurch auch die Angaben zu diesem Datensatz in den abhängigen Belegen "
                   u"gelöscht werden (Zuwanderungsgeschichte, Wohnorte , Altersstruktur).";
    } else {
        m.text = u"Achtung!" + lb + u"Es sind " + QString::number(selectedRows) + u" Datensätze selektiert." + lb + lb
                 + u"Wollen Sie die selektierten Datenzeilen löschen?" + lb + lb
                 + u"Bitte beachten Sie, dass dadurch auch die Angaben zu diesen Datensätzen in den abhängigen Belegen "
                   u"gelöscht werden (Zuwanderungsgeschichte, Wohnorte , Altersstruktur).";
    }
    return m;
}

// Findings go by class key in the admin database, child rows by class id in the survey database.
// Each side has its own transaction, and the two lists are walked separately, so their entries
// need not correspond by position.
platform::Status DeleteClassDependants(core::App& app, const QVector<qint64>& classIds, const QStringList& classKeys)
{
    const QString school = app.school.CurrentSchoolNumber;
    {
        platform::db::Database& admin = *app.db.AdminDb;
        platform::db::Transaction unit(admin);
        for (const QString& key : classKeys) {
            if (const platform::Status s = DeleteClassFindings(admin, school, key); !s.ok())
                return s;
        }
        // Committed before the survey part begins: if that part fails, the child rows remain but
        // the findings are already gone.
        if (const platform::Status s = unit.commit(); !s.ok())
            return s;
    }
    platform::db::Database& survey = *app.db.SurveyDb;
    platform::db::Transaction unit(survey);
    // Each table is paired with its column for the class id. A dependent table not entered here
    // would keep rows whose class no longer exists.
    const char16_t* children[][2] = {{u"Satz82", u"K82Satz81ID"}, {u"Satz83", u"K83Satz81ID"},
                                     {u"Satz87", u"K87Satz81ID"}, {u"Satz94", u"X94Satz81ID"},
                                     {u"Satz95", u"X95Satz81ID"}, {u"Satz98", u"X98Satz81ID"}};
    for (const qint64 id : classIds) {
        for (const auto& c : children) {
            const auto done = survey.execute(u"Delete * From " + QString::fromUtf16(c[0]) + u" WHERE "
                                                 + QString::fromUtf16(c[1]) + u" = ? And zSNR = ?",
                                             {id, school});
            // Returning without the commit takes back the child rows already deleted for the
            // earlier classes too.
            if (!done.ok())
                return done.error();
        }
    }
    return unit.commit();
}

// Has to run once the Satz81 rows are gone, because it decides by the classes that are left.
platform::Status AfterClassesDeleted(core::App& app)
{
    platform::db::Database& survey = *app.db.SurveyDb;
    const QString school = app.school.CurrentSchoolNumber;
    platform::Status result;
    const auto left = survey.countRows(QStringLiteral("SELECT * FROM Satz81 WHERE zSNR = ?"), {school});
    // Only a count that was read and is 0 removes the school's KLD rows from Satz20; while a
    // single class is left they stay.
    if (left.ok() && left.value() == 0) {
        const auto done =
            survey.execute(QStringLiteral("DELETE * FROM Satz20 WHERE zSNR = ? AND I20BELEG = 'KLD'"), {school});
        if (!done.ok())
            result = done.error();
    }
    // Reached even when the delete above failed, because the set of classes has changed either
    // way.
    plausi::MarkTotalCheckChanged(app);
    return result;
}

}  // namespace surveys::kld

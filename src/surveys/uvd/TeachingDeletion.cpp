/*
 * Words the question asked before teaching lines are deleted, deletes them with their findings,
 * and copies single lines. DeleteTeachingLines works on the survey and admin databases in one
 * joint transaction: first the marked lines one by one, then the whole units of marked main lines
 * through deleteUnits, last the import log once the school has no line left. RowAfterDelete works
 * on the grid as it was before the deletion, so its row numbers and row count must be taken
 * beforehand. CopyTeachingLine reads and writes through one recordset on Satz71 and moves the
 * caller's lesson counter only after a main line's copy is stored.
 */
#include "surveys/uvd/TeachingDeletion.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "core/database/DatabaseConnections.h"
#include "platform/db/Database.h"
#include "platform/db/JetErrors.h"
#include "platform/db/Recordset.h"
#include "surveys/common/SurveyTexts.h"
#include "surveys/uvd/TeachingVariants.h"

namespace surveys::uvd {

using platform::ui::Message;

Message DeleteLinesQuestion(TeachingVariant variant, const QVector<MarkedLine>& marked, const QString& lineBreak)
{
    const bool fw = variant == TeachingVariant::Waldorf;
    const int n = static_cast<int>(marked.size());
    // Main lines among the marked ones. Three marked lines with one main line give n = 3 and m =
    // 1: the text announces one main line and then asks about three rows.
    int m = 0;
    for (const MarkedLine& line : marked)
        if (line.kind == u"H")
            ++m;
    // Goes only into the texts outside the Waldorf variant, whose wording speaks of units and
    // mentions no follow lines.
    const QString followLines = u"es werden ggf. vorhandene Schüler-Folgezeilen und/oder" + lineBreak
                                + u"Teamteaching-Folgezeilen mit gelöscht.";
    // Stays empty for an empty list and for a single line whose kind has no sentence in this
    // variant; with Waldorf only a main line has one.
    QString text;
    if (n > 1) {
        const QString count = QString::number(n) + u" Sätze löschen ?";
        if (m == 0)
            text = count;
        else if (fw)
            text = u"Es wurde(n)  " + QString::number(m) + u" Unterrichtseinheit(en) zum Löschen markiert." + lineBreak
                   + lineBreak + count;
        else
            text = u"Es wurde(n)  " + QString::number(m) + u" Hauptzeile(n) zum Löschen markiert," + lineBreak
                   + followLines + lineBreak + lineBreak + count;
    } else if (n == 1) {
        const QString& kind = marked.first().kind;
        if (kind == u"H")
            text = fw ? QString(u"Es wurde eine Unterrichtseinheit zum Löschen markiert." + lineBreak + lineBreak
                                + u"Satz löschen ?")
                      : QString(u"Es wurde eine Hauptzeile zum Löschen markiert," + lineBreak + followLines + lineBreak
                                + lineBreak + u"Satz löschen ?");
        else if (kind == u"F" && !fw)
            text = QStringLiteral("Schüler-Folgezeile löschen ?");
        else if (kind == u"T" && !fw)
            text = QStringLiteral("Teamteaching-Folgezeile löschen ?");
    }
    Message q;
    q.text = text;
    q.title = QStringLiteral("Löschen");
    q.icon = platform::ui::Icon::Warning;
    q.buttons = platform::ui::Buttons::YesNo;
    return q;
}

int RowAfterDelete(const QVector<int>& markedRows, int rowCount, int previous)
{
    if (markedRows.isEmpty())
        return previous;
    // The list must be in ascending order, since its first entry is taken as the topmost marked
    // row.
    const int first = markedRows.first();
    if (first == 1)
        return 1;
    if (markedRows.size() >= rowCount)
        return previous;
    // Rows 5 and 6 of 10 marked give 5 - 2 = 3; rows 2, 3 and 4 marked give 2 - 3 = -1, which is
    // raised to 1.
    return std::max(1, first - static_cast<int>(markedRows.size()));
}

namespace {

// The rest of the marked units and their findings, one statement each.
platform::Status deleteUnits(platform::db::Database& survey, platform::db::Database& admin, const QString& school,
                             const QStringList& units)
{
    // One placeholder per unit keeps the IN list in step with the bound values, which follow by
    // position after the school. The list of units must not be empty, as IN () is not valid SQL;
    // the caller checks this.
    QStringList marks;
    QVariantList params{school};
    for (const QString& unit : units) {
        marks << QStringLiteral("?");
        params << unit;
    }
    const QString in = u" IN (" + marks.join(u", ") + u')';
    // Takes the unit's lines that were not marked themselves; those already deleted one by one no
    // longer match.
    if (auto done = survey.execute(u"Delete * from Satz71 Where zSNR = ? AND U71UENR" + in, params); !done.ok())
        return done.error();
    // Only the teaching form's findings: another form's Id may begin with
    // the same four characters.
    params << kTeachingBeleg;
    // A finding's Id begins with the unit number, so its first four characters find the findings
    // of unmarked follow lines too. The form's value joins the parameters only now because the
    // statement before has no placeholder for it.
    if (auto done = admin.execute(u"Delete * from PlausiTabelle Where zSNR = ? AND Left(Id, 4)" + in + u" AND Beleg = ?",
                                  params);
        !done.ok())
        return done.error();
    return {};
}

}  // namespace

platform::Status DeleteTeachingLines(core::App& app, const QVector<MarkedLine>& marked)
{
    // Nothing marked counts as success and opens no transaction.
    if (marked.isEmpty())
        return {};
    if (!app.db.SurveyDb || !app.db.AdminDb)
        return platform::db::errors::make(platform::db::errors::ObjectInvalid);
    const QString& school = app.school.CurrentSchoolNumber;
    // The units to be deleted whole, each once however many of its lines are marked. Marked follow
    // lines add no unit and therefore go alone.
    QStringList units;
    for (const MarkedLine& line : marked)
        if (line.kind == u"H" && !units.contains(line.unit))
            units << line.unit;

    return core::InSurveyAndAdminTransactions(app, [&]() -> platform::Status {
        platform::db::Database& survey = *app.db.SurveyDb;
        platform::db::Database& admin = *app.db.AdminDb;
        for (const MarkedLine& line : marked) {
            // The Id of a finding is unit number and line key joined: unit 0012 and key 345 give
            // 0012345.
            if (auto done =
                    admin.execute(QStringLiteral("Delete * From PlausiTabelle WHERE zSNR = ? And Id = ? And Beleg = ?;"),
                                  {school, QString(line.unit + line.id), kTeachingBeleg});
                !done.ok())
                return done.error();
            if (auto done = survey.execute(QStringLiteral("Delete * From Satz71 WHERE zSNR = ? And U71SatzID = ?"),
                                           {school, line.id.toLongLong()});
                !done.ok())
                return done.error();
        }
        if (!units.isEmpty()) {
            if (platform::Status s = deleteUnits(survey, admin, school, units); !s.ok())
                return s;
        }
        // The import log of the teaching lines goes with the school's last line.
        const auto left = survey.countRows(QStringLiteral("SELECT * FROM Satz71 WHERE zSNR = ?"), {school});
        if (!left.ok())
            return left.error();
        // Counted after both kinds of deletion and before the transaction ends, so 0 means that no
        // teaching line of the school is left.
        if (left.value() == 0) {
            if (auto done = survey.execute(QStringLiteral("DELETE * FROM Satz20 WHERE zSNR = ? AND I20BELEG = 'UVD'"),
                                           {school});
                !done.ok())
                return done.error();
        }
        return {};
    });
}

platform::Result<QString> CopyTeachingLine(core::App& app, qint64 lineId, int& lastLessonNumber)
{
    if (!app.db.SurveyDb)
        return platform::db::errors::make(platform::db::errors::ObjectInvalid);
    const QString& school = app.school.CurrentSchoolNumber;
    auto opened = app.db.SurveyDb->openRecordset(QStringLiteral("SELECT * FROM Satz71 WHERE zSNR = ? AND U71SatzID = ?"),
                                                 {school, lineId});
    if (!opened.ok())
        return opened.error();
    platform::db::Recordset& rs = *opened.value();
    // A line that has since been deleted, or that belongs to another school, gives no row and ends
    // here.
    if (rs.eof())
        return platform::db::errors::make(platform::db::errors::NoCurrentRecord);
    // The values are held in memory before addNew, so the copy does not depend on what the
    // recordset shows once a new row is begun. U71SatzID is left out, or the copy would carry the
    // original's key.
    QList<std::pair<QString, QVariant>> values;
    for (int i = 0; i < rs.fieldCount(); ++i) {
        const QString name = rs.fieldName(i);
        if (name.compare(QStringLiteral("U71SatzID"), Qt::CaseInsensitive) != 0)
            values.append({name, rs.value(i)});
    }
    QString unit = rs.value(QStringLiteral("U71UENR")).toString();
    const bool mainLine = rs.value(QStringLiteral("U71ZM")).toString() == u"H";
    const int last = lastLessonNumber;
    // Padded with zeros to four digits: a last number of 12 gives 0013.
    if (mainLine)
        unit = QStringLiteral("%1").arg(last + 1, 4, 10, QLatin1Char('0'));
    for (auto& [name, value] : values) {
        if (name.compare(QStringLiteral("U71UENR"), Qt::CaseInsensitive) == 0)
            value = unit;
        else if (name == u"HFehler" || name == u"MFehler" || name == u"Hinweis")
            value = 0;
    }
    if (platform::Status s = rs.addNew(); !s.ok())
        return s.error();
    for (const auto& [name, value] : values)
        if (platform::Status s = rs.setValue(name, value); !s.ok()) {
            // Drops the half-filled new row before the error goes back.
            rs.cancelUpdate();
            return s.error();
        }
    if (platform::Status s = rs.update(); !s.ok())
        return s.error();
    // Only after the update has succeeded, so a failed copy uses up no lesson number.
    if (mainLine)
        lastLessonNumber = last + 1;
    return unit;
}

Message NothingToCopyMessage()
{
    return common::ErrorMessage(QStringLiteral("Keine Unterrichtsdaten vorhanden"), QStringLiteral("Achtung"));
}

Message DeleteFailedMessage(const core::App& app, const platform::Error& error)
{
    return core::GridRowFailureMessage(QStringLiteral("Fehler beim Löschen der Datenzeile"), error, app.LineBreak);
}

}  // namespace surveys::uvd

#include "core/forms/TeachingLines.h"

#include "core/App.h"
#include "core/StatusLine.h"
#include "core/TextHelpers.h"
#include "core/database/DomainFunctions.h"
#include "core/forms/ActiveSurveyForm.h"
#include "platform/db/Database.h"
#include "platform/db/JetErrors.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/JetTranslator.h"
#include "platform/db/Recordset.h"
#include "platform/db/StatementRow.h"
#include "platform/ui/MessageService.h"
#include "platform/db/JetValues.h"

#include <QSet>

#include <cmath>

namespace core {

namespace {

using platform::Error;
using platform::Status;
using platform::db::Recordset;

using platform::db::textOf;

// The weekly hours of a lesson's main line: of the current row when it is
// the main line, else looked up. Null when the main line has none.
QVariant mainLineHours(App& app, TeachingGrid& grid, int row, const QString& lesson)
{
    QString hours;
    if (grid.cellText(row, QStringLiteral("U71ZM")).value_or(QString()) == u"H") {
        hours = grid.cellText(row, QStringLiteral("U71WST")).value_or(QString());
    } else {
        app.db.CurrentDomainDbPath = app.paths.SurveyDbPath;
        hours = textOf(DLookup(app, QStringLiteral("U71WST"), QStringLiteral("SATZ71"),
                               QStringLiteral("zSNR = ? AND U71UENR = ? And U71ZM = 'H'"),
                               QVariantList{app.school.CurrentSchoolNumber, lesson}));
    }
    const auto number = NumericValue(CommaToPoint(hours));
    return number ? QVariant(*number) : QVariant();
}

Status addLine(App& app, const QString& kind, const QString& lesson)
{
    const QString& school = app.school.CurrentSchoolNumber;
    auto opened = app.db.SurveyDb->openRecordset(QStringLiteral("SELECT * FROM Satz71 WHERE zSNR = ? AND U71UENR = ?"),
                                                 {school, lesson});
    if (!opened.ok())
        return opened.error();
    Recordset& rows = *opened.value();
    if (Status s = rows.addNew(); !s.ok())
        return s;

    QList<std::pair<QString, QVariant>> values;
    if (kind == u"F") {
        values = {{QStringLiteral("U71ZM"), QStringLiteral("F")},
                  {QStringLiteral("U71UEFZ"), QStringLiteral("3")},
                  {QStringLiteral("zSNR"), school}};
        if (app.forms.isLoaded(QStringLiteral("frmLID123")))
            values.append({QStringLiteral("U71LEHK"), QString()});
        values.append({QStringLiteral("U71WST"), QVariant()});
    } else {
        values = {{QStringLiteral("U71ZM"), QStringLiteral("T")},
                  {QStringLiteral("U71LEHK"), QString()},
                  {QStringLiteral("zSNR"), school},
                  {QStringLiteral("U71UEFZ"), QStringLiteral("6")},
                  {QStringLiteral("U71S"), QVariant()}};
        if (!app.school.IsVocationalCollege && !app.school.IsAdultEducationCollege)
            values.append({QStringLiteral("U71SW"), QVariant()});
    }
    values.append({QStringLiteral("U71UENR"), lesson});
    for (const auto& [column, value] : values) {
        if (Status s = rows.setValue(column, value); !s.ok()) {
            rows.cancelUpdate();
            return s;
        }
    }
    return rows.update();
}

// The counted hours of the lesson's lines: a pupil follow line counts the
// hours of the main line, main and team lines their own.
Status setCountedHours(App& app, const QString& kind, const QString& lesson, const QVariant& hours)
{
    const QString& school = app.school.CurrentSchoolNumber;
    platform::Result<int> done =
        kind == u"F"
            ? app.db.SurveyDb->execute(
                  QStringLiteral("UPDATE Satz71 SET U71ZSTD = ? where U71UENR= ? And U71ZM = 'F' AND zSNR = ?;"),
                  {hours, lesson, school})
            : app.db.SurveyDb->execute(
                  QStringLiteral("UPDATE Satz71 SET U71ZSTD = U71WST where U71UENR= ? And Not U71ZM = 'F' AND zSNR = ?;"),
                  {lesson, school});
    return done.ok() ? Status() : Status(done.error());
}

}  // namespace

Status AddFollowLine(App& app, const QString& kind)
{
    SelectActiveSurveyForm(app, ActiveSurveyFormName(app));
    FormWindow* window = app.forms.ActiveSurveyForm;
    TeachingGrid* grid = window ? window->teachingGrid() : nullptr;
    if (!grid)
        return {};
    if (!app.db.SurveyDb)
        return platform::db::errors::make(platform::db::errors::ObjectInvalid);

    const int row = grid->currentRow();
    const QString lesson = grid->cellText(row, QStringLiteral("U71UENR")).value_or(QString());
    // The hours are kept as they are; a main line without hours leaves the
    // pupil follow lines without counted hours.
    const QVariant hours = mainLineHours(app, *grid, row, lesson);

    {
        platform::db::Transaction transaction(*app.db.SurveyDb);
        if (!transaction.started().ok())
            return transaction.started();
        if (Status s = addLine(app, kind, lesson); !s.ok())
            return s;
        if (Status s = setCountedHours(app, kind, lesson, hours); !s.ok())
            return s;
        if (Status s = transaction.commit(); !s.ok())
            return s;
    }

    auto rows = app.db.SurveyDb->openRecordset(app.UvdGridSql.statement, app.UvdGridSql.params);
    if (!rows.ok())
        return rows.error();
    grid->setRows(std::move(rows).value());
    grid->cancelEdit();
    grid->setCurrentRow(row);
    return {};
}

void RenumberUvdFollowLines(App& app)
{
    SetStatusText(app.ui, QStringLiteral("Korrigiere UVD-Daten"), true);
    const QVariantList school{app.school.CurrentSchoolNumber};

    auto renumber = [&]() -> Status {
        if (!app.db.SurveyDb)
            return platform::db::errors::make(platform::db::errors::ObjectInvalid);
        // The school's lines in the order of the walk, read once, straight
        // from the statement (the walk needs five fields of each line, not a
        // copy of every field); none is written while they are read.
        // The fields by their places in the statement.
        constexpr int kLesson = 0, kKind = 1, kOrder = 2, kRunning = 3, kKey = 4;
        struct Line {
            QString lesson, kind, order, running;
            QVariant key;
        };
        // The lines are read in one walk; the numbering needs them twice.
        // Lessons that have follow lines: a line whose kind is not "H" as the
        // database compares texts ("U71ZM <> 'H'"; Null is none).
        const QString mainKind = platform::db::jetTextKey(u"H");
        QSet<QString> withFollowLines;
        QList<Line> lines;
        const auto text = [](const platform::db::StatementRow& row, int field) {
            return row.isNull(field) ? QString() : row.text(field);
        };
        if (platform::Status walked = app.db.SurveyDb->forEachRow(
                QStringLiteral("Select U71UENR, U71ZM, U71UEFZ, U71KOPN, U71SatzID From Satz71 WHERE zSNR = ? order "
                               "By U71UENR, U71UEFZ;"),
                school,
                [&](const platform::db::StatementRow& row) {
                    Line line{text(row, kLesson), text(row, kKind), text(row, kOrder), text(row, kRunning),
                              row.value(kKey)};
                    if (!row.isNull(kKind) && platform::db::jetTextKey(line.kind) != mainKind)
                        withFollowLines.insert(line.lesson);
                    lines.append(std::move(line));
                    return true;
                });
            !walked.ok())
            return walked;
        // The lines to number anew, in the order of the walk: a main line
        // gets its kind and number, a follow line its number; the lines
        // written one statement at a time, each prepared once for the lines
        // that follow one another with it, so that a failure stops the walk
        // where it happens.
        const QString numberOnly = QStringLiteral("UPDATE Satz71 SET U71KOPN = ? WHERE U71SatzID = ?");
        const QString kindAndNumber = QStringLiteral("UPDATE Satz71 SET U71UEFZ = ?, U71KOPN = ? WHERE U71SatzID = ?");
        const QString* pendingStatement = nullptr;
        QList<QVariantList> pending;
        const auto writePending = [&]() -> Status {
            if (pending.isEmpty())
                return {};
            const auto written = app.db.SurveyDb->executeMany(*pendingStatement, pending);
            pending.clear();
            return written.ok() ? Status() : Status(written.error());
        };
        int k = 1;
        const QString* previous = nullptr;
        for (const Line& line : lines) {
            const QString& lesson = line.lesson;
            if (!previous || lesson != *previous)
                k = 1;
            previous = &lesson;

            const QString& kind = line.kind;
            QString order;
            QString running;
            if (kind == u"H") {
                const bool hasFollowLines = withFollowLines.contains(lesson);
                order = hasFollowLines ? QStringLiteral("2") : QStringLiteral("1");
                running = hasFollowLines ? QString::number(k).rightJustified(3, u'0') : QStringLiteral("000");
            } else if (kind == u"T" || kind == u"F") {
                ++k;
                running = QString::number(k).rightJustified(3, u'0');
            } else {
                continue;
            }
            // A line already numbered so is not written again.
            if ((order.isEmpty() || line.order == order) && line.running == running)
                continue;
            const QString* statement = order.isEmpty() ? &numberOnly : &kindAndNumber;
            if (statement != pendingStatement) {
                if (Status s = writePending(); !s.ok())
                    return s;
                pendingStatement = statement;
            }
            pending.append(order.isEmpty() ? QVariantList{running, line.key} : QVariantList{order, running, line.key});
        }
        return writePending();
    };

    // One transaction for all lines, committed also after a failure: the
    // lines numbered before it stay numbered, as they would line by line,
    // without a commit per line.
    std::optional<platform::db::Transaction> transaction;
    if (app.db.SurveyDb)
        transaction.emplace(*app.db.SurveyDb);
    Status renumbered = renumber();
    // A commit that fails keeps none of the numbers: that is the failure
    // shown, whatever the lines did.
    if (transaction && transaction->started().ok())
        if (Status committed = transaction->commit(); !committed.ok())
            renumbered = committed;
    if (const Status& s = renumbered; !s.ok()) {
        app.ui.show({u"Fehler beim Update der UVD-Daten" + app.LineBreak + u"Fehler = " + s.error().description
                         + app.LineBreak + u"Fehlercode = " + QString::number(s.error().number),
                     QStringLiteral("Fehler"), platform::ui::Icon::Critical});
    }
    SetStatusText(app.ui, QString());
}

platform::Result<int> MaxLessonNumber(App& app)
{
    if (!app.db.SurveyDb)
        return platform::db::errors::make(platform::db::errors::ObjectInvalid);
    auto highest = app.db.SurveyDb->scalar(
        QStringLiteral("Select DISTINCTROW Max(U71UENR) As MaxNr From Satz71 WHERE zSNR = ?;"),
        {app.school.CurrentSchoolNumber});
    if (!highest.ok())
        return highest.error();
    if (highest.value().isNull())
        return 0;
    const auto number = NumericValue(highest.value());
    if (!number)
        return Error{13, u"Typen unverträglich ('" + highest.value().toString() + u"')"};
    const double whole = std::nearbyint(*number);
    if (whole < -32768 || whole > 32767)
        return Error{6, QStringLiteral("Überlauf")};
    return static_cast<int>(whole);
}

}  // namespace core

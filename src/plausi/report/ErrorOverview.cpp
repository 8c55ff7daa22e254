/*
 * Builds the overview of stored findings, one line per school, Beleg and symbol with a count, and
 * saves it as a text file. The statement functions supply the SQL, ReadOverviewLines turns its
 * rows into lines and asks FindingCounts for each number, and OverviewFileLines formats them for
 * writing. SaveErrorOverview runs this chain after the user has chosen a file.
 */
#include "plausi/report/ErrorOverview.h"

#include "core/App.h"
#include "core/InstallationFiles.h"
#include "core/database/DomainFunctions.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "platform/files/Files.h"

#include <QFileInfo>

namespace plausi::report {

using platform::grid::FilterKind;
using platform::ui::Icon;
using platform::ui::Message;

namespace {

// ReadOverviewLines takes these columns by position (0, 1, 2), so their order must change in both
// places together. The grouping is kept apart because a filter's WHERE has to stand between the
// two pieces.
const QString kSelect = QStringLiteral("SELECT DISTINCT zSNR, Beleg, Symbol FROM Plausitabelle");
const QString kGroupBy = QStringLiteral(" GROUP BY zSNR, Beleg, Symbol");

QString Quoted(const QString& value)
{
    return QString(u'"' + value + u'"');
}

}  // namespace

QString GroupedOverviewStatement()
{
    return kSelect + kGroupBy + u" ORDER BY zSNR, Beleg, Symbol";
}

QString UnorderedOverviewStatement()
{
    return kSelect + kGroupBy;
}

QString AllFindingsStatement()
{
    // Without grouping, each stored finding is its own row: three findings alike in school, Beleg
    // and symbol give three rows here but one in the grouped statements.
    return QStringLiteral("SELECT zSNR, Beleg, Symbol FROM Plausitabelle ORDER BY zSNR, Beleg, Symbol");
}

OverviewQuery FilteredOverview(const platform::grid::FilterClause& clause)
{
    if (clause.isEmpty())
        return {UnorderedOverviewStatement(), {}};
    // The clause's parameters travel with its text, since its placeholders can only be filled from
    // them.
    return {kSelect + u" WHERE (" + clause.sql + u')' + kGroupBy, clause.params};
}

const QList<OverviewColumn>& OverviewColumns()
{
    // Anzahl is not a column of the statements but is worked out per line by FindingCounts, so the
    // database has nothing to filter by and its filter kind is None.
    static const QList<OverviewColumn> columns = {
        {QStringLiteral("zSNR"), QStringLiteral("Schulnummer"), FilterKind::Text, true},
        {QStringLiteral("Beleg"), QStringLiteral("Belegnummer"), FilterKind::Number, true},
        {QStringLiteral("Symbol"), QStringLiteral("FehlerSymbol"), FilterKind::Text, true},
        {QStringLiteral("Anzahl"), QStringLiteral("Anzahl des Fehlers\npro Schulnummer"), FilterKind::None, false},
    };
    return columns;
}

Message NotSortableMessage()
{
    return Message{QStringLiteral("Nach dieser Spalte kann nicht sortiert werden."), {}, Icon::Information};
}

Message NoDataMessage()
{
    return Message{QStringLiteral("Es sind keine Daten vorhanden."), {}, Icon::None};
}

int FindingCounts::count(const QString& schoolNumber, const QString& symbol)
{
    // Beleg is not part of the key. If a symbol occurs four times under Beleg 6 and twice under
    // Beleg 7, both lines show 6 and the second is answered from the cache. A stored count is not
    // read again, so an object kept across changes to the table goes on giving the old number.
    const QPair<QString, QString> key{schoolNumber, symbol};
    if (const auto it = m_counts.constFind(key); it != m_counts.cend())
        return *it;
    // The code is counted over every Beleg of the school.
    const int n = core::DCount(m_app, QStringLiteral("*"), QStringLiteral("Plausitabelle"),
                               QStringLiteral("zSNR = ? And Symbol = ?"), QVariantList{schoolNumber, symbol},
                               m_app.paths.AdminDbPath);
    m_counts.insert(key, n);
    return n;
}

platform::Result<QList<OverviewLine>> ReadOverviewLines(platform::db::Database& db, const OverviewQuery& query,
                                                        FindingCounts& counts)
{
    auto rs = db.openRecordset(query.statement, query.params);
    if (!rs.ok())
        return rs.error();
    QList<OverviewLine> lines;
    platform::db::Recordset& r = *rs.value();
    while (!r.eof()) {
        // School and symbol stay untrimmed for the count, which compares them with the stored
        // values; only the texts placed in the line are trimmed.
        const QString school = platform::db::toText(r.value(0));
        const QString symbol = platform::db::toText(r.value(2));
        lines.append(OverviewLine{school.trimmed(), platform::db::toText(r.value(1)).trimmed(), symbol.trimmed(),
                                  QString::number(counts.count(school, symbol))});
        if (auto moved = r.moveNext(); !moved.ok())
            return moved.error();
    }
    return lines;
}

QStringList OverviewFileLines(const QList<OverviewLine>& lines)
{
    QStringList out;
    out.reserve(lines.size() + 1);
    const auto line = [](const QString& a, const QString& b, const QString& c, const QString& d) -> QString {
        return Quoted(a) + u';' + Quoted(b) + u';' + Quoted(c) + u';' + Quoted(d);
    };
    out.append(line(QStringLiteral("Schulnummer"), QStringLiteral("Belegnummer"), QStringLiteral("Fehlersymbol"),
                    QStringLiteral("Anzahl")));
    // A line comes out as "123456";"6";"A1";"4", with the count quoted like the texts. An empty
    // list still leaves the heading line.
    for (const OverviewLine& l : lines)
        out.append(line(l.schoolNumber, l.beleg, l.symbol, l.count));
    return out;
}

platform::Status WriteOverviewFile(const QString& path, const QList<OverviewLine>& lines)
{
    return platform::files::writeTextLines(path, OverviewFileLines(lines));
}

bool SaveErrorOverview(core::App& app, platform::db::Database& db, const OverviewQuery& query, FindingCounts& counts)
{
    platform::ui::MessageService& ui = app.ui;
    auto rows = db.countRows(query.statement, query.params);
    // Only a successful count of zero ends here. A failed count goes on to the dialog, and if
    // reading fails as well, the message at the end reports it.
    if (rows.ok() && rows.value() == 0) {
        ui.show(NoDataMessage());
        return false;
    }

    platform::ui::FileDialogRequest dialog;
    dialog.mode = platform::ui::FileDialogMode::Save;
    dialog.filter = QStringLiteral("Textdateien (*.TXT)|*.txt");
    dialog.initDir = app.paths.ProgramDir;
    dialog.confirmOverwrite = true;
    const std::optional<QString> chosen = ui.chooseFile(dialog);
    if (!chosen)
        return false;
    QString path = *chosen;
    // "liste" becomes "liste.TXT", while "liste.csv" keeps its extension. This comes before the
    // installation file check so that the check sees the name really written.
    if (QFileInfo(path).suffix().isEmpty())
        path += u".TXT";  // the dialog's default extension
    if (!core::RefuseInstallationFileAsTarget(app, path).ok())
        return false;

    ui.setBusyCursor(true);
    platform::Status written;
    // All lines are read before the file is written, so a failed read leaves an existing file as
    // it was. Read and write errors share one status and thus one message.
    if (auto lines = ReadOverviewLines(db, query, counts); lines.ok())
        written = WriteOverviewFile(path, lines.value());
    else
        written = lines.error();
    ui.setBusyCursor(false);
    if (!written.ok()) {
        ui.show(Message{u"Die Datei " + path + u" konnte nicht gespeichert werden.\r\n\r\n"
                            + QString::number(written.error().number) + u" - " + written.error().description,
                        QStringLiteral("Fehler"), Icon::Critical});
        return false;
    }
    return true;
}

}  // namespace plausi::report

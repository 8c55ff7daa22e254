#pragma once

#include "platform/base/Result.h"
#include "platform/db/BoundStatement.h"
#include "platform/grid/GridFilter.h"
#include "platform/ui/MessageService.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace core {
class App;
}

namespace platform::db {
class Database;
}

// The department's overview of the stored findings of every school in the
// database (window frmFachabteilung): one line per school, Beleg and error
// code with the number of findings of that code at that school. These are
// its rules without widgets: the statements of its list, the count column,
// and the text file it saves.
namespace plausi::report {

// A statement of the list with the values it binds.
using OverviewQuery = platform::db::BoundStatement;

// The grouped list the window opens with, ordered by school, Beleg and code.
QString GroupedOverviewStatement();
// The grouped list without an order, to which a header sort adds its ORDER BY.
QString UnorderedOverviewStatement();
// One line per finding, not grouped ("Sort" of the toolbar).
QString AllFindingsStatement();
// The grouped list of the findings that pass the filter row; the list
// without condition when the filter is empty. The typed values reach SQL
// only as the clause's bound values.
OverviewQuery FilteredOverview(const platform::grid::FilterClause& clause);

// The columns of the list: the three fields and the unbound count.
struct OverviewColumn {
    QString name;     // field of the list, or "Anzahl"
    QString caption;
    platform::grid::FilterKind filter = platform::grid::FilterKind::Text;
    bool bound = true;
};
const QList<OverviewColumn>& OverviewColumns();
inline constexpr int kOverviewColumnWidthTwips = 2000;

// A click on the header of the count column.
platform::ui::Message NotSortableMessage();
// "Speichern" on an empty list.
platform::ui::Message NoDataMessage();

// The number of findings of a code at a school, over all Belege, counted
// with the domain count on KVQVW.MDB (-1 when the count fails). Counts are
// kept per school and code until cleared, so a list drawn again or saved
// does not count again.
class FindingCounts {
public:
    explicit FindingCounts(core::App& app) : m_app(app) {}
    int count(const QString& schoolNumber, const QString& symbol);
    void clear() { m_counts.clear(); }

private:
    core::App& m_app;
    QHash<QPair<QString, QString>, int> m_counts;
};

// One line of the saved file: the four values as the list shows them, trimmed.
struct OverviewLine {
    QString schoolNumber;
    QString beleg;
    QString symbol;
    QString count;

    bool operator==(const OverviewLine&) const = default;
};

// Every line of a list statement (zSNR, Beleg, Symbol) with its count.
platform::Result<QList<OverviewLine>> ReadOverviewLines(platform::db::Database& db, const OverviewQuery& query,
                                                        FindingCounts& counts);

// The text lines of the file: the header line of the four captions, then one
// line per list line, every value in double quotes, separated by ";".
QStringList OverviewFileLines(const QList<OverviewLine>& lines);

// Writes the file in code page 1252 with CR LF; an existing file is replaced.
platform::Status WriteOverviewFile(const QString& path, const QList<OverviewLine>& lines);

// "Speichern": with an empty list the message alone; else asks for a file
// (save dialog in the program folder, text files, overwrite prompt) and
// writes the list there. A failure to read the list or write the file is
// reported. True when a file was written.
bool SaveErrorOverview(core::App& app, platform::db::Database& db, const OverviewQuery& query, FindingCounts& counts);

}  // namespace plausi::report

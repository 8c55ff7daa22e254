/*
 * Shared plumbing for the check-data loaders: it runs a statement on the survey database, walks
 * its rows and turns their columns into plain values. Both row walks go through readRows, which
 * points one StoredRow at each row in turn and passes it to the loader's callback. LoaderScope
 * brackets the work with the status text and the busy state, and GridOf and CellReader give the
 * same loaders access to the cells of an open window.
 */
#include "plausi/data/LoaderFrame.h"

#include "core/App.h"
#include "core/StatusLine.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/StatementRow.h"

namespace plausi::data::detail {

LoaderScope::LoaderScope(core::App& app, const QString& status) : m_app(app)
{
    ShowLoaderStatus(app, status);
}

LoaderScope::~LoaderScope()
{
    core::EndBusy(m_app.ui);
    core::SetStatusText(m_app.ui, QString());
}

void ShowLoaderStatus(core::App& app, const QString& status)
{
    core::SetStatusText(app.ui, status, true);
    core::BeginBusy(app.ui);
}

int StoredRow::indexOf(const char* column) const
{
    // With no row to ask, -1 is returned before the slot is touched, so no false miss is
    // remembered for later rows.
    if (!m_row)
        return -1;
    const auto place = reinterpret_cast<quintptr>(column);
    // The slot comes from the name's address: 200 gives 200 ^ 3 = 203, and 203 % 64 = slot 11. Two
    // names sharing a slot overwrite each other, which costs a fresh lookup but never gives a
    // wrong position.
    NamedColumn& slot = m_named[(place ^ (place >> 6)) % kNamedSlots];
    if (slot.at == column && qstrcmp(slot.name.constData(), column) == 0)
        return slot.index;
    const int i = m_row->fieldIndex(QLatin1StringView(column));
    slot = {column, QByteArray(column), i};
    return i;
}

QVariant StoredRow::valueAt(int index) const
{
    return m_row ? m_row->value(index) : QVariant();
}

bool StoredRow::isNullAt(int index) const
{
    return !m_row || m_row->isNull(index);
}

QString StoredRow::textAt(int index) const
{
    return m_row ? m_row->text(index) : QString();
}

int StoredRow::integerAt(int index) const
{
    if (!m_row)
        return 0;
    // Null, text that is no number and a number that has no rounded int all end as 0.
    const std::optional<double> n = m_row->number(index);
    return n ? RoundedWholeNumber(*n).value_or(0) : 0;
}

int StoredRow::truthAt(int index) const
{
    if (!m_row || m_row->isNull(index))
        return 0;
    // Any number but 0 counts as yes, so a stored 1 and a stored -1 both give -1.
    if (const std::optional<double> n = m_row->number(index))
        return *n != 0.0 ? -1 : 0;
    // A text that is no number: a truth word or nothing.
    return platform::db::toBool(m_row->value(index)) ? -1 : 0;
}

float StoredRow::realAt(int index) const
{
    return static_cast<float>(m_row ? m_row->number(index).value_or(0.0) : 0.0);
}

namespace {

platform::Status readRows(core::App& app, const QString& statement, const QVariantList& params, bool firstOnly,
                          const std::function<void(const StoredRow&)>& each)
{
    platform::db::Database* db = app.db.SurveyDb.get();
    if (!db)
        return platform::Error{3420, QStringLiteral("KVQPC.MDB ist nicht geöffnet.")};
    // Read once, none written: each row taken from the statement as it is
    // reached, into the loader's records, with no copy of the rows between.
    StoredRow row;
    // Returning false ends the walk, so firstOnly stops after one row. The callback must copy what
    // it needs, because the same StoredRow stands on the next row afterwards.
    return db->forEachRow(statement, params, [&](const platform::db::StatementRow& r) {
        row.standOn(r);
        each(row);
        return !firstOnly;
    });
}

}  // namespace

platform::Status ForEachStoredRow(core::App& app, const QString& statement, const QVariantList& params,
                                  const std::function<void(const StoredRow&)>& each)
{
    return readRows(app, statement, params, false, each);
}

platform::Status ForFirstStoredRow(core::App& app, const QString& statement, const QVariantList& params,
                                   const std::function<void(const StoredRow&)>& first)
{
    return readRows(app, statement, params, true, first);
}

std::optional<QString> CellReader::text(const QString& column) const
{
    if (!m_grid)
        return std::nullopt;
    return m_grid->cellText(m_row, column);
}

QStringList ColumnNames(std::initializer_list<const char*> names)
{
    QStringList out;
    for (const char* n : names)
        out.append(QLatin1StringView(n));
    return out;
}

const SurveyGridReader* GridOf(const OpenSurveyWindows& windows, const QString& form, const QString& grid)
{
    const SurveyWindowReader* w = windows.window(form);
    return w ? w->grid(grid) : nullptr;
}

}  // namespace plausi::data::detail

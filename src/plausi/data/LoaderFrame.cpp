#include "plausi/data/LoaderFrame.h"

#include "core/App.h"
#include "core/StatusLine.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"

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
    const auto known = m_indices.constFind(column);
    if (known != m_indices.cend() && qstrcmp(known->first.constData(), column) == 0)
        return known->second;
    const int i = m_rs.fieldIndex(QLatin1StringView(column));
    m_indices.insert(column, {QByteArray(column), i});
    return i;
}

QVariant StoredRow::value(const char* column) const
{
    const int i = indexOf(column);
    return i < 0 ? QVariant() : m_rs.value(i);
}

bool StoredRow::isNull(const char* column) const
{
    return platform::db::isNull(value(column));
}

QString StoredRow::text(const char* column) const
{
    return platform::db::toText(value(column));
}

int StoredRow::integer(const char* column) const
{
    return WholeNumberOf(value(column)).value_or(0);
}

int StoredRow::truth(const char* column) const
{
    return platform::db::toBool(value(column)) ? -1 : 0;
}

float StoredRow::real(const char* column) const
{
    return static_cast<float>(platform::db::toNumber(value(column)).value_or(0.0));
}

namespace {

platform::Status readRows(core::App& app, const QString& statement, const QVariantList& params, bool firstOnly,
                          const std::function<void(const StoredRow&)>& each)
{
    platform::db::Database* db = app.db.SurveyDb.get();
    if (!db)
        return platform::Error{3420, QStringLiteral("KVQPC.MDB ist nicht geöffnet.")};
    // Read once, none written: the rows in one pass.
    auto rs = db->openSnapshot(statement, params);
    if (!rs.ok())
        return rs.error();
    platform::db::Recordset& r = *rs.value();
    const StoredRow row(r);
    while (!r.eof()) {
        each(row);
        if (firstOnly)
            break;
        if (platform::Status s = r.moveNext(); !s.ok())
            return s;
    }
    return {};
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

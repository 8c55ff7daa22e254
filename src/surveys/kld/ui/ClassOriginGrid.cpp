#include "surveys/kld/ui/ClassOriginGrid.h"

#include "core/App.h"
#include "platform/db/JetValues.h"
#include "platform/grid/qt/DataGrid.h"
#include "surveys/kld/ClassWindowRules.h"
#include "surveys/kld/OriginGridRules.h"
#include "surveys/kld/ui/ClassWindowParts.h"

#include <QApplication>
#include <QHeaderView>
#include <QPalette>
#include <QTableView>

namespace surveys::kld::ui {

using platform::grid::GridModel;
using platform::grid::qt::DataGrid;

namespace {

const QString kKind = QStringLiteral("K82KART");
const QString kKindFirst = QStringLiteral("k82kart1");
const QString kKindSecond = QStringLiteral("k82kart2");
const QString kSchoolForm = QStringLiteral("K82SF");
const QStringList kDetailColumns{QStringLiteral("K86OHNE"), QStringLiteral("K866M"), QStringLiteral("K8612M"),
                                 QStringLiteral("K8618M")};

bool same(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isKindCell(const QString& column)
{
    return same(column, kKindFirst) || same(column, kKindSecond);
}

}  // namespace

ClassOriginGrid::ClassOriginGrid(core::App& app, DataGrid* grid, const common::ColumnTable& columns, Window window,
                                 QObject* parent)
    : QObject(parent), m_app(app), m_grid(grid), m_window(std::move(window))
{
    if (m_window.kindPair)
        addKindCells(columns);

    m_grid->cellList = [this](int, int column, platform::grid::qt::DropDownList& list) {
        if (column < 0 || column >= m_grid->model().columnCount())
            return;
        // No filter dialog chose the schools yet: every school of the year.
        if (same(m_grid->model().column(column).name, QStringLiteral("K82SNR"))
            && m_app.OriginSchoolList.statement.isEmpty() && m_window.resetSchoolList)
            m_window.resetSchoolList(m_window.vocational);
        FillClassList(m_app, OriginGridList(m_app, m_grid->model().column(column).name, m_window.vocational), list);
    };

    m_grid->validateCell = [this](int row, const QString& column, QVariant& value) {
        return validate(row, column, value);
    };
    // The model puts an accepted value into the row and then reports the
    // changed row: that is the moment the cell's value is stored.
    connect(&m_grid->model(), &QAbstractItemModel::dataChanged, this, [this] {
        if (m_acceptedColumn.isEmpty())
            return;
        afterCellStored(std::exchange(m_acceptedColumn, QString()));
    });

    m_grid->beforeInsert = [this, before = m_grid->beforeInsert] {
        if (before && !before())
            return false;
        m_pendingKindFirst.clear();
        m_pendingKindSecond.clear();
        m_pendingOriginKind.clear();
        return true;
    };
    connect(&m_grid->model(), &GridModel::editStateChanged, this, [this](GridModel::EditState state) {
        // A row's edit begins with its first accepted value: what was typed
        // into its kind cells counts from a new row's start to the row's end.
        if (state == GridModel::EditState::Editing)
            return;
        m_kindTyped = false;
        if (state == GridModel::EditState::Adding) {
            m_pendingOriginSchoolForm.clear();
            LockOriginDetailColumns();
        }
    });

    m_grid->model().beforeStore = [this, before = m_grid->model().beforeStore](int row, bool adding,
                                                                               QHash<QString, QVariant>& values) {
        if (before)
            if (platform::Status s = before(row, adding, values); !s.ok())
                return s;
        return completeRow(row, adding, values);
    };

    connect(m_grid, &DataGrid::rowStored, this, [this](int, bool wasNew) {
        if (!m_window.vocational || !wasNew)
            return;
        // The durations of the stored row were cleared where they do not
        // fit when the grid wrote its sums; the typed form has served.
        m_pendingOriginSchoolForm.clear();
        LockOriginDetailColumns();
    });

    connect(m_grid, &DataGrid::currentRowChanged, this, [this](int) {
        // The kind cells show the stored kind split anew, so a lone second
        // character already stands in the first cell.
        if (m_window.refreshSums)
            m_window.refreshSums();
        LockOriginDetailColumns();
    });

    if (!m_window.vocational)
        return;

    // The duration cells of a row they do not apply to look like buttons.
    m_grid->rowDrawn = [this, before = m_grid->rowDrawn](int row, platform::grid::RowStyle& style) {
        if (before)
            before(row, style);
        if (row < 1 || row > m_grid->rowCount())
            return;
        const QString section = m_window.classSection ? m_window.classSection() : QString();
        if (!OriginDetailColumnsLocked(section, false, cellText(row, kSchoolForm), {}))
            return;
        const QColor buttonFace = QApplication::palette().color(QPalette::Button);
        for (const QString& c : kDetailColumns) {
            const int i = m_grid->model().columnIndex(c);
            if (i >= 0 && i < style.background.size())
                style.background[i] = buttonFace;
        }
    };

    // A cell edit that begins stores what the row holds so far; the sum and
    // the separator never open.
    m_grid->beforeEdit = [this, before = m_grid->beforeEdit](int row, int column) {
        const QString name = column >= 0 && column < m_grid->model().columnCount() ? m_grid->model().column(column).name
                                                                                   : QString();
        if (same(name, QStringLiteral("K86SUM")) || same(name, QStringLiteral("Trenner")))
            return false;
        if (before && !before(row, column))
            return false;
        if (m_grid->editState() == GridModel::EditState::Editing && m_grid->model().pendingRow() == row - 1)
            if (const platform::Status s = m_grid->model().commitPendingRow(); !s.ok())
                m_app.ui.show(StoreFailedMessage(s.error(), m_app.LineBreak));
        return true;
    };
    LockOriginDetailColumns();
}

void ClassOriginGrid::addKindCells(const common::ColumnTable& columns)
{
    GridModel& model = m_grid->model();
    for (const QString& name : {kKindFirst, kKindSecond}) {
        if (model.columnIndex(name) < 0)
            m_grid->addUnboundColumn(name);
        const common::ColumnDef* def = columns.column(name);
        const bool shown = def && columns.isShown(name);
        m_grid->setColumnVisible(name, shown);
        if (def) {
            m_grid->setColumnCaption(name, common::CaptionText(def->caption));
            m_grid->setColumnWidthTwips(name, shown ? def->twips : 0);
            m_grid->setColumnAlignment(name, common::ColumnAlignment(*def));
        }
        m_grid->setColumnReadOnly(name, false);
    }
    // The two cells stand where the hidden kind column stands.
    QHeaderView* header = m_grid->view()->horizontalHeader();
    int after = header->visualIndex(model.columnIndex(kKind));
    for (const QString& name : {kKindFirst, kKindSecond}) {
        const int from = header->visualIndex(model.columnIndex(name));
        const int to = from > after ? after + 1 : after;
        header->moveSection(from, to);
        after = header->visualIndex(model.columnIndex(name));
    }
    m_grid->unboundValue = [this](int row, const QString& column) -> QVariant {
        const OriginKindCells cells = SplitOriginKind(cellText(row, kKind));
        if (same(column, kKindFirst))
            return cells.first;
        if (same(column, kKindSecond))
            return cells.second;
        return {};
    };
}

QString ClassOriginGrid::cellText(int row, const QString& column) const
{
    const QVariant v = m_grid->cellValue(row, column);
    return platform::db::isNull(v) ? QString() : v.toString();
}

bool ClassOriginGrid::validate(int row, const QString& column, QVariant& value)
{
    m_acceptedColumn.clear();
    const QString typed = platform::db::isNull(value) ? QString() : value.toString();
    QString text = typed;
    if (m_window.validate && !m_window.validate(column, text))
        return false;
    if (text != typed)
        value = text;
    const bool adding = m_grid->editState() == GridModel::EditState::Adding;
    if (m_window.kindPair) {
        m_pendingKindFirst = same(column, kKindFirst) ? text : cellText(row, kKindFirst);
        m_pendingKindSecond = same(column, kKindSecond) ? text : cellText(row, kKindSecond);
        if (adding)
            m_pendingOriginKind = CombinedOriginKind(m_pendingKindFirst, m_pendingKindSecond);
        if (isKindCell(column))
            m_kindTyped = true;
    }
    // The durations follow the school form typed into a new row at once.
    if (m_window.vocational && adding && same(column, kSchoolForm))
        setDetailLock(OriginDetailColumnsLocked(m_window.classSection ? m_window.classSection() : QString(), true,
                                                {}, text));
    m_acceptedColumn = column;
    return true;
}

void ClassOriginGrid::afterCellStored(const QString& column)
{
    GridModel& model = m_grid->model();
    const int row = model.pendingRow() + 1;
    if (m_window.kindPair && isKindCell(column) && model.editState() == GridModel::EditState::Editing) {
        // A stored row takes its new kind at once.
        if (const platform::Status s = model.commitPendingRow(); !s.ok())
            m_app.ui.show(StoreFailedMessage(s.error(), m_app.LineBreak));
    }
    if (m_window.vocational) {
        if (model.editState() == GridModel::EditState::Adding && same(column, kSchoolForm))
            m_pendingOriginSchoolForm = cellText(row, kSchoolForm);
        LockOriginDetailColumns();
    }
    if (m_window.afterCellEdit)
        m_window.afterCellEdit();
}

platform::Status ClassOriginGrid::completeRow(int row, bool adding, QHash<QString, QVariant>& values)
{
    if (!m_window.kindPair || !m_kindTyped)
        return {};
    // A new row takes the kind assembled from its cells; a stored row the
    // two cells as they stand now.
    values.insert(kKind, adding ? m_pendingOriginKind
                                : JoinOriginKindCells(cellText(row + 1, kKindFirst), cellText(row + 1, kKindSecond)));
    return {};
}

void ClassOriginGrid::setDetailLock(bool locked)
{
    for (const QString& c : kDetailColumns)
        m_grid->setColumnReadOnly(c, locked);
}

void ClassOriginGrid::LockOriginDetailColumns()
{
    if (!m_window.vocational)
        return;
    const bool adding = m_grid->editState() == GridModel::EditState::Adding;
    const int row = m_grid->currentRow();
    const QString rowForm = row >= 1 && row <= m_grid->rowCount() ? cellText(row, kSchoolForm) : QString();
    setDetailLock(OriginDetailColumnsLocked(m_window.classSection ? m_window.classSection() : QString(), adding,
                                            rowForm, m_pendingOriginSchoolForm));
}

}  // namespace surveys::kld::ui

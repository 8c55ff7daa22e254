/*
 * Shows one kind of favourites list in a modal dialog and lets the user edit it in a grid bound to
 * AdminDb. The layout of the kind supplies the SQL, captions, widths and key field, so the same
 * code serves every kind. Toolbar clicks arrive as key strings and drive the grid, while the
 * grid's callbacks pass key checks, row completion and delete confirmation to the school
 * functions. Those functions and the take-over work on the application object, so pending edits
 * are stored before a take-over starts.
 */
#include "shell/ui/frmFavoriten.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "core/ui/WindowHelpers.h"
#include "platform/db/Database.h"
#include "platform/grid/qt/DataGrid.h"
#include "platform/ui/Measures.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace shell::ui {

using platform::grid::qt::DataGrid;
using school::FavouritesKind;

namespace {

// Windows colour values hold blue in the high byte and red in the low one: 0xC0FFFF is red FF,
// green FF, blue C0.
const QColor kBackground = platform::ui::colorFromWindows(0xC0FFFF);  // pale yellow
const QColor kSelection = platform::ui::colorFromWindows(0xC0E0FF);
const QColor kReadOnly = QColor(0xC0, 0xC0, 0xC0);

struct ToolKey {
    const char16_t* key;
    const char16_t* caption;
};

// The key becomes the action's object name and is what toolbarClicked compares, so a key changed
// here must be changed there too; the caption is only displayed.
const ToolKey kToolKeys[] = {
    {u"ErsterSatz", u"|<"}, {u"Zurück", u"<"},        {u"Weiter", u">"},       {u"LetzterSatz", u">|"},
    {u"Einfügen", u"Einfügen"}, {u"Abbrechen", u"Abbrechen"}, {u"Kopieren", u"Kopieren"},
    {u"Löschen", u"Löschen"},   {u"Sort", u"Sort"},           {u"Exit", u"Exit"},
};

}  // namespace

frmFavoriten::frmFavoriten(core::App& app, FavouritesKind kind, QWidget* parent)
    : QDialog(parent), m_app(app), m_kind(kind)
{
    const school::FavouritesLayout& layout = school::FavouritesLayoutOf(kind);
    core::ui::MarkAsForm(this, QString::fromUtf16(layout.formName));
    setWindowTitle(QString::fromUtf16(layout.title));
    // CustomizeWindowHint with only the title hint leaves the title bar without a close button.
    // Together with the empty reject this means the dialog ends through done, called by the close
    // button and by Exit.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBackground);
    setPalette(pal);

    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("roCoolbar1"));
    for (const ToolKey& k : kToolKeys) {
        QAction* action = m_toolbar->addAction(QString::fromUtf16(k.caption));
        action->setObjectName(QString::fromUtf16(k.key));
        action->setToolTip(QString::fromUtf16(k.key));
    }
    connect(m_toolbar, &QToolBar::actionTriggered, this,
            [this](QAction* action) { toolbarClicked(action->objectName()); });

    m_grid = new DataGrid(app.ui, this);
    m_grid->setObjectName(QStringLiteral("Grid1"));
    // Needs m_grid and m_kind, and runs before the dialog is shown, so the first show already has
    // its rows.
    setUpGrid();

    m_takeOver = new QPushButton(QString::fromUtf16(layout.takeOverCaption), this);
    m_takeOver->setObjectName(QStringLiteral("Command1"));
    // Push buttons in a QDialog are auto-default unless told otherwise; switched off so that Enter
    // pressed while editing does not trigger a take-over.
    m_takeOver->setAutoDefault(false);
    connect(m_takeOver, &QPushButton::clicked, this, &frmFavoriten::takeOver);
    m_close = new QPushButton(QStringLiteral("&Schließen"), this);
    m_close->setObjectName(QStringLiteral("cmdSchliessen"));
    m_close->setAutoDefault(false);
    connect(m_close, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_takeOver);
    buttons->addStretch(1);
    buttons->addWidget(m_close);
    auto* box = new QVBoxLayout(this);
    box->setMenuBar(m_toolbar);
    box->addWidget(m_grid, 1);
    box->addLayout(buttons);

    // The width is the sum of the columns plus 600 twips. Columns of 1000 and 2000 twips give
    // 3600, which is 240 pixels at 96 dpi; a hidden column of width 0 adds nothing.
    int widthTwips = 600;
    for (const school::FavouritesColumn& c : layout.columns)
        widthTwips += c.twips;
    resize(platform::ui::twipsToPixels(widthTwips, logicalDpiX()), platform::ui::twipsToPixels(5500, logicalDpiY()));
    core::ui::CentreForm(this, parent);
}

// Binds the grid first, then sets up columns and callbacks. A failed bind is reported but does not
// stop the setup, and without AdminDb the bind is skipped.
void frmFavoriten::setUpGrid()
{
    const school::FavouritesLayout& layout = school::FavouritesLayoutOf(m_kind);
    m_grid->setHighlightColours(kSelection, Qt::black);
    if (m_app.db.AdminDb) {
        if (platform::Status s = m_grid->bind(*m_app.db.AdminDb, QString::fromUtf16(layout.gridSql)); !s.ok())
            m_app.ui.show({s.error().description, QStringLiteral("Fehler"), platform::ui::Icon::Critical,
                           platform::ui::Buttons::Ok});
    }
    // Holds positions in layout.columns, which rowDrawn uses as indexes into the row's
    // backgrounds, so the layout must list the columns in the grid's order.
    QList<int> greyColumns;
    for (int i = 0; i < layout.columns.size(); ++i) {
        const school::FavouritesColumn& c = layout.columns.at(i);
        const QString field = QString::fromUtf16(c.field);
        m_grid->setColumnCaption(field, QString::fromUtf16(c.caption));
        m_grid->setColumnVisible(field, c.twips > 0);
        if (c.twips > 0)
            m_grid->setColumnWidthTwips(field, c.twips);
        m_grid->setColumnReadOnly(field, c.readOnly);
        if (c.readOnly)
            greyColumns.append(i);
    }
    // The list is captured by value because the callback outlives this function. The size test
    // skips columns for which the row style has no background entry.
    m_grid->rowDrawn = [greyColumns](int, platform::grid::RowStyle& style) {
        for (int column : greyColumns)
            if (column < style.background.size())
                style.background[column] = kReadOnly;
    };

    const QString keyField = QString::fromUtf16(layout.keyField);
    const school::FavouritesKeyList keyList =
        school::FavouritesKeyListOf(m_kind, m_app.school.IsVocationalCollege);
    // Only the first column gets a drop-down list. The database pointer is fetched at each call,
    // not once at setup, and the key list decides which of the two databases is read.
    m_grid->cellList = [this, keyList](int, int column, platform::grid::qt::DropDownList& list) {
        if (column != 0)
            return;
        list.db = keyList.onKeyTables ? m_app.db.KeyTablesDb.get() : m_app.db.AdminDb.get();
        list.statement = keyList.statement;
        list.boundColumn = 0;
        list.columnWidthsTwips = QVector<int>(keyList.columnTwips.begin(), keyList.columnTwips.end());
        list.listWidthTwips = keyList.listTwips;
        list.visibleRows = keyList.visibleRows;
    };
    // Only the key field is checked, by name and regardless of case; values of other columns are
    // accepted as they are.
    m_grid->validateCell = [this, keyField](int, const QString& column, QVariant& value) {
        if (column.compare(keyField, Qt::CaseInsensitive) != 0)
            return true;
        return school::AcceptFavouriteKey(m_app, m_kind, value);
    };
    m_grid->model().beforeStore = [this](int, bool, QHash<QString, QVariant>& values) {
        return school::CompleteFavouriteRow(m_app, m_kind, values);
    };
    m_grid->beforeDelete = [this](int, int count) { return school::ConfirmFavouritesDeletion(m_app, count); };
    // Keeps the row position, not the record, since rereading can reorder the rows. The minimum
    // keeps it within the new count: position 5 with 4 rows left becomes 4.
    connect(m_grid, &DataGrid::rowStored, this, [this](int row, bool) {
        // The stored row shows what it was completed with, in the table's order.
        core::ShowReadFailureOf(m_app, m_grid->refresh());
        m_grid->setCurrentRow(std::min(row, m_grid->rowCount()));
    });
    m_grid->moveFirst();
}

void frmFavoriten::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_grid->setFocus();
}

void frmFavoriten::toolbarClicked(const QString& key)
{
    if (key == u"ErsterSatz") {
        m_grid->moveFirst();
    } else if (key == u"LetzterSatz") {
        m_grid->moveLast();
    } else if (key == u"Zurück") {
        m_grid->movePrevious();
    } else if (key == u"Weiter") {
        // Stops at the last row: with 3 rows, Weiter moves on from row 2 but does nothing at row
        // 3.
        if (m_grid->currentRow() < m_grid->rowCount())
            m_grid->moveNext();
    } else if (key == u"Einfügen") {
        // For residences an edit in progress is stored before the new row begins. The result is
        // dropped, so beginNewRow is tried either way and its own status decides whether m_adding
        // is set.
        if (m_kind == FavouritesKind::Residences && m_grid->editState() != platform::grid::GridModel::EditState::None)
            (void)m_grid->commitPendingRow();
        if (m_grid->beginNewRow().ok())
            m_adding = true;
    } else if (key == u"Abbrechen") {
        // Without a row begun through Einfügen, Abbrechen leaves the grid untouched.
        if (!m_adding)
            return;
        m_grid->abandonNewRow();
        core::ShowReadFailureOf(m_app, m_grid->refresh());
        m_adding = false;
    } else if (key == u"Kopieren") {
        if (m_grid->rowCount() == 0) {
            school::WarnNothingToCopy(m_app, m_kind);
            return;
        }
        // Remembered before copying, because storing the copy and binding again can move the
        // current row; afterwards the cursor returns to this position. The reread happens even if
        // the copy fails.
        const int row = m_grid->currentRow();
        if (m_grid->copyCurrentRowToNew().ok())
            (void)m_grid->commitPendingRow();
        reread();
        m_grid->setCurrentRow(row);
    } else if (key == u"Löschen") {
        (void)m_grid->deleteSelectedRows();
    } else if (key == u"Sort") {
        // Stores a pending edit before reread binds the grid anew; the reread follows whatever the
        // outcome.
        if (m_grid->editState() != platform::grid::GridModel::EditState::None)
            (void)m_grid->commitPendingRow();
        reread();
    } else if (key == u"Exit") {
        done(QDialog::Accepted);
    }
}

// Binds again with the layout's SQL instead of calling refresh, and does nothing when AdminDb is
// missing.
void frmFavoriten::reread()
{
    // The table's own order again, whatever the header sort made of it.
    if (m_app.db.AdminDb)
        core::ShowReadFailureOf(
            m_app, m_grid->bind(*m_app.db.AdminDb, QString::fromUtf16(school::FavouritesLayoutOf(m_kind).gridSql)));
}

// The take-over functions receive the application object and not the grid, so an edit still
// pending in the grid is stored first. The dialog stays open afterwards.
void frmFavoriten::takeOver()
{
    if (m_grid->editState() != platform::grid::GridModel::EditState::None)
        (void)m_grid->commitPendingRow();
    m_adding = false;
    if (m_kind == FavouritesKind::OriginSchools)
        school::TakeOverOriginSchoolFavourites(m_app, m_app.school.IsVocationalCollege);
    else
        school::TakeOverResidenceFavourites(m_app);
}

// Left empty on purpose of keeping the dialog open: QDialog routes Escape and close requests here,
// and the base version would end it.
void frmFavoriten::reject()
{
}

}  // namespace shell::ui

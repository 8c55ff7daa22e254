/*
 * Sets up a data grid from its column table, colours its rows as they are drawn, fills its footer
 * and carries out its row keys. ApplyColumnTable belongs before the footer calls: it sets the
 * column widths, which would undo a widening for footer text, and the visibility that
 * SetFooterLabel tests. The row handler looks the error column up at each drawing, so it follows
 * the columns the grid has then.
 */
#include "surveys/common/ui/SurveyGrid.h"

#include "core/ui/GridCommit.h"
#include "platform/grid/qt/DataGrid.h"
#include "platform/ui/Measures.h"
#include "surveys/common/ErrorColumn.h"

#include <QDir>
#include <QTableView>
#include <QFileInfo>
#include <QHeaderView>

namespace surveys::common::ui {

using platform::grid::qt::DataGrid;
using platform::ui::colorFromWindows;

namespace {

const QColor kGrey(192, 192, 192);

// A footer draws its text 3 px in from either edge of the column and clips
// it there: the column widens to show the text whole ("Summen", not
// "Summer").
void WidenForFooter(DataGrid& grid, const QString& column, const QString& text)
{
    const int c = grid.model().columnIndex(column);
    if (c < 0)
        return;
    int widest = 0;
    // Lines are measured one by one, since a footer text with line breaks needs the width of its
    // longest line, not of the whole string.
    for (const QString& line : text.split(u'\n'))
        widest = std::max(widest, grid.fontMetrics().horizontalAdvance(line));
    // The 6 is 3 px for either edge: a text 40 px wide needs a column of 46.
    const int needed = widest + 6;
    // Columns are widened but not narrowed here, so a shorter sum later leaves the width as it is.
    if (grid.view()->columnWidth(c) < needed)
        grid.view()->setColumnWidth(c, needed);
}

}  // namespace

QVector<QIcon> ErrorPictures(const QString& programDir, bool redWeaknessColours)
{
    return PictureIcons(programDir, ErrorPictureFiles(redWeaknessColours));
}

QVector<QIcon> PictureIcons(const QString& programDir, const QStringList& files)
{
    // The icons keep the order and number of the file names, so an icon's place in the result is
    // that of its name.
    QVector<QIcon> pictures;
    for (const QString& file : files) {
        const QString own = QDir(programDir).filePath(file);
        // An empty program folder would make the path relative to the working directory, and a
        // file lying there by chance would be taken; the test sends that case to the built-in
        // picture.
        const bool present = !programDir.isEmpty() && QFileInfo::exists(own);
        pictures.append(QIcon(present ? own : u":/surveys/pictures/" + file));
    }
    return pictures;
}

void ApplyColumnTable(DataGrid& grid, const ColumnTable& columnTable, double dpi)
{
    (void)dpi;
    // Drawing stays suspended until resumeDrawing() at the end, so an early return added in
    // between would leave the grid without drawing.
    grid.suspendDrawing();
    // The column is added when missing, so applying a table again does not create a second one.
    // This comes before the column list is read below.
    if (columnTable.errorColumn && grid.model().columnIndex(QString::fromUtf16(kErrorColumn)) < 0)
        grid.addUnboundColumn(QString::fromUtf16(kErrorColumn), QString::fromUtf16(kErrorColumn));
    // This is a copy of the column list, so the setters in the loop can change the grid without
    // disturbing the iteration.
    const auto columns = grid.model().columns();
    for (const auto& c : columns) {
        // Unbound columns are passed over; otherwise the error column, if the table has no
        // definition for it, would be hidden here. Its own settings follow after the loop.
        if (!c.bound)
            continue;
        const ColumnDef* s = columnTable.column(c.name);
        const bool shown = s && columnTable.isShown(c.name);
        grid.setColumnVisible(c.name, shown);
        if (!s)
            continue;
        grid.setColumnCaption(c.name, CaptionText(s->caption));
        grid.setColumnWidthTwips(c.name, shown ? s->twips : 0);
        grid.setColumnAlignment(c.name, ColumnAlignment(*s));
        grid.setColumnReadOnly(c.name, s->greyReadOnly);
    }
    if (columnTable.errorColumn) {
        const QString name = QString::fromUtf16(kErrorColumn);
        grid.setColumnCaption(name, name);
        grid.setColumnWidthTwips(name, kErrorColumnTwips);
        grid.setColumnReadOnly(name, true);
        grid.setColumnVisible(name, true);
        grid.setColumnAlignment(name, Qt::AlignCenter);
    }
    // An empty caption leaves the grid's caption as it stands; it does not hide one set earlier.
    if (!columnTable.caption.isEmpty()) {
        grid.setCaption(columnTable.caption);
        grid.setCaptionVisible(true);
    }
    grid.resumeDrawing();
}

// The handler keeps its own copy of the column table, so later changes to the caller's table do
// not reach the drawing until the styles are installed again. The colour switch is kept as a
// pointer and read at each drawing, so a change shows at the next one; it may be null, which
// counts as off, but otherwise must outlive the handler.
void InstallRowStyles(DataGrid& grid, const ColumnTable& columnTable, const bool* redWeaknessColours)
{
    DataGrid* g = &grid;
    grid.rowDrawn = [g, columnTable, redWeaknessColours](int row, platform::grid::RowStyle& style) {
        const auto& model = g->model();
        const QColor alternate = colorFromWindows(kAlternateRowColour);
        for (int c = 0; c < model.columnCount(); ++c) {
            const auto& column = model.column(c);
            const ColumnDef* s = columnTable.column(column.name);
            // Grey is tested first, so a read-only column stays grey in alternate rows too. The
            // others are coloured in rows 2, 4, 6 and so on; odd rows keep the background they
            // came with.
            if (s && s->greyReadOnly)
                style.background[c] = kGrey;
            else if (row % 2 == 0)
                style.background[c] = alternate;
        }
        if (!columnTable.errorColumn)
            return;
        const int error = model.columnIndex(QString::fromUtf16(kErrorColumn));
        // Rows count from 1, so a number above rowCount() has no stored record whose counts could
        // be read.
        if (error < 0 || row > g->rowCount())
            return;
        // A count that is null or not a number becomes 0 through toInt() and so adds no finding.
        const int hard = g->cellValue(row, QStringLiteral("HFehler")).toInt();
        const int must = g->cellValue(row, QStringLiteral("MFehler")).toInt();
        const int hints = g->cellValue(row, QStringLiteral("Hinweis")).toInt();
        style.picture[error] = ErrorPicture(hard, must, hints);
        // The locked column is grey; a row with findings shows their colour.
        style.background[error] =
            style.picture[error] == 0
                ? kGrey
                : colorFromWindows(FindingsRowColour(hard, must, hints, redWeaknessColours && *redWeaknessColours));
    };
}

void SetFooterLabel(DataGrid& grid, const QString& column)
{
    grid.setFooterVisible(true);
    // Where the school's columns hide the label's column (the class teacher
    // of a Waldorf school), the label goes to the first column shown, so
    // the sums keep their caption.
    QString shown = column;
    const int c = grid.model().columnIndex(column);
    if (c >= 0 && grid.view()->isColumnHidden(c)) {
        const QHeaderView* header = grid.view()->horizontalHeader();
        // The loop goes by places on the screen, not by model order, because header sections can
        // be moved. If the section at place 0 is hidden and place 1 holds model column 4, the
        // label goes to column 4.
        for (int place = 0; place < header->count(); ++place)
            if (const int logical = header->logicalIndex(place); !grid.view()->isColumnHidden(logical)) {
                shown = grid.model().column(logical).name;
                break;
            }
        // The hidden column's text is cleared so that the label does not appear twice if that
        // column is shown later. When no column is visible, shown still names this column and the
        // call below sets the label again.
        grid.setFooterText(column, QString());
    }
    grid.setFooterText(shown, QString::fromUtf16(kFooterSumsLabel), colorFromWindows(kFooterColour),
                       Qt::AlignLeft | Qt::AlignVCenter);
    WidenForFooter(grid, shown, QString::fromUtf16(kFooterSumsLabel));
}

void SetFooterSum(DataGrid& grid, const QString& column, qint64 sum)
{
    grid.setFooterVisible(true);
    grid.setFooterText(column, FooterSumText(sum), colorFromWindows(kFooterColour), Qt::AlignRight | Qt::AlignVCenter);
    // The sum is measured in the same form as it is drawn, so the column fits the digits of this
    // sum.
    WidenForFooter(grid, column, FooterSumText(sum));
}

void PressGridRowKey(core::App& app, platform::grid::qt::DataGrid& grid, const QString& key)
{
    // Keys are compared exactly, including case and umlauts. After "Einfügen" the focus goes to
    // the grid whether or not a row was begun, because the outcome of the call is not examined.
    if (key == u"Einfügen") {
        core::ui::AddRowOrTell(app, grid);
        grid.setFocus();
    } else if (key == u"Löschen") {
        core::ui::DeleteRowsOrTell(app, grid);
    } else if (key == u"Kopieren") {
        core::ui::CopyRowOrTell(app, grid);
    }
}

}  // namespace surveys::common::ui

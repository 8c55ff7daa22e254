/*
 * Shows a read-only list of teachers from the admin database and marks those the school's own data
 * lack. The constructor builds the toolbar, the help button and the grid, then setUpGrid binds the
 * rows and installs the colouring. Painting and the selection both ask rowFound, which looks a row
 * up once and keeps the answer in m_found. Positions are set by hand in resizeEvent, as there is
 * no layout.
 */
#include "surveys/lid/ui/frmLIDVorschauVorgabedaten.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "core/ui/WindowHelpers.h"
#include "platform/db/Database.h"
#include "platform/grid/qt/DataGrid.h"
#include "platform/ui/Measures.h"
#include "platform/ui/MessageService.h"
#include "surveys/lid/TeacherDefaultPreview.h"

#include <QAction>
#include <QPushButton>
#include <QResizeEvent>
#include <QTableView>
#include <QToolBar>

namespace surveys::lid::ui {

namespace {

using platform::grid::qt::DataGrid;
using platform::ui::colorFromWindows;

const QColor kGridBackground(216, 228, 248);

// There are 1440 twips to the inch, so at 96 dpi 60 twips become 4 pixels. Widths take the
// horizontal dpi and heights the vertical one.
int Px(double twips, double dpi)
{
    return platform::ui::twipsToPixels(twips, dpi);
}

}  // namespace

frmLIDVorschauVorgabedaten::frmLIDVorschauVorgabedaten(core::App& app, std::function<void(const QString&)> showForm,
                                                       QWidget* parent)
    : QDialog(parent), m_app(app), m_showForm(std::move(showForm))
{
    core::ui::MarkAsForm(this, QStringLiteral("frmLIDVorschauVorgabedaten"));
    setWindowTitle(QStringLiteral("Identnummer aus den Lehrervorgabedaten"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(false);
    // Closing destroys the dialog, so whoever opened it must not use a plain pointer to it
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);

    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("roCoolbar1"));
    for (const auto& [key, tip] : {std::pair{QStringLiteral("Exit"), QStringLiteral("Bildschirm schließen")},
                                   std::pair{QStringLiteral("Drucken"), QStringLiteral("Drucken")}}) {
        QAction* action = m_toolbar->addAction(key);
        // The object name carries the key that toolbarClicked compares, so it must stay the same
        // even if the visible text changes.
        action->setObjectName(key);
        action->setToolTip(tip);
    }
    connect(m_toolbar, &QToolBar::actionTriggered, this,
            [this](QAction* action) { toolbarClicked(action->objectName()); });

    m_help = new QPushButton(QStringLiteral("Erläuterung/Hilfe"), this);
    m_help->setObjectName(QStringLiteral("cmdHilfe"));
    // Push buttons in a QDialog are auto-default; without this, Enter could open the help text.
    m_help->setAutoDefault(false);
    connect(m_help, &QPushButton::clicked, this, [this] {
        m_app.ui.show({.text = TeacherDefaultPreviewHelpText(), .title = TeacherDefaultPreviewHelpTitle()});
    });

    m_grid = new DataGrid(app.ui, this);
    m_grid->setObjectName(QStringLiteral("grdIdentnummer"));
    setUpGrid();

    const double dpi = logicalDpiX();
    resize(Px(TeacherDefaultPreviewWidthTwips(), dpi), Px(6000, logicalDpiY()));
    core::ui::CentreForm(this, nullptr);
}

void frmLIDVorschauVorgabedaten::setUpGrid()
{
    DataGrid* g = m_grid;
    g->suspendDrawing();
    g->setCaption(QStringLiteral("Name und Identnummer aus Vorgabedaten"));
    g->setCaptionVisible(true);
    g->setAllowEdit(false);
    g->setAllowAddNew(false);
    g->setAllowDelete(false);
    QPalette pal = g->view()->palette();
    pal.setColor(QPalette::Base, kGridBackground);
    g->view()->setPalette(pal);
    if (m_app.db.AdminDb)
        core::ShowReadFailureOf(
            m_app, g->bind(*m_app.db.AdminDb, TeacherDefaultsStatement(), {m_app.school.CurrentSchoolNumber}));
    for (const PreviewColumn& c : TeacherDefaultPreviewColumns()) {
        g->setColumnVisible(c.name, c.visible);
        // m_found is indexed by row number, so reordering the rows would pair kept answers with
        // other teachers.
        g->setColumnSort(c.name, false);
        if (!c.visible)
            continue;
        g->setColumnCaption(c.name, c.caption);
        if (!c.format.isEmpty())
            g->setColumnNumberFormat(c.name, c.format);
        g->setColumnWidthTwips(c.name, c.widthTwips);
    }
    // Sized after the bind, because the row count comes from it, and before rowDrawn is installed,
    // which reads it.
    m_found = QVector<signed char>(g->rowCount(), -1);
    // Every cell of a missing teacher's row is orange.
    g->rowDrawn = [this](int row, platform::grid::RowStyle& style) {
        if (rowFound(row))
            return;
        for (QColor& c : style.background)
            c = colorFromWindows(kPreviewMissingColour);
    };
    // Connected before moveFirst below, so a row change caused there already sets the selection
    // colour.
    connect(g, &DataGrid::currentRowChanged, this, [this](int row) { colourSelection(row); });
    g->resumeDrawing();
    core::ShowReadFailureOf(m_app, g->refresh());
    g->moveFirst();
}

bool frmLIDVorschauVorgabedaten::rowFound(int row)
{
    // Rows count from 1 and m_found from 0: row 3 uses m_found[2]. Row 0 or a row past the end
    // counts as found and gets no warning colour.
    if (row < 1 || row > m_found.size())
        return true;
    signed char& known = m_found[row - 1];
    if (known < 0) {
        QStringList six;
        for (const char* column : {"L61LNNAM", "L61LVNAM", "L61TT", "L61MM", "L61JJ", "L61MW"}) {
            const QVariant v = m_grid->cellValue(row, QString::fromLatin1(column));
            // A null becomes an empty text instead of being left out, so the six values keep their
            // places.
            six.append(v.isNull() ? QString() : v.toString());
        }
        known = TeacherDefaultFound(m_app, six) ? 1 : 0;
    }
    return known == 1;
}

void frmLIDVorschauVorgabedaten::colourSelection(int row)
{
    // The highlight is set for the grid, not per row, so it has to be renewed whenever the current
    // row changes.
    m_grid->setHighlightColours(colorFromWindows(rowFound(row) ? kPreviewFoundColour : kPreviewMissingColour),
                                Qt::black);
}

void frmLIDVorschauVorgabedaten::toolbarClicked(const QString& key)
{
    if (key == u"Drucken") {
        // The list code is set first, so it is in place when the print window opens.
        m_app.print.PrintListCode = 201;
        if (m_showForm)
            m_showForm(QStringLiteral("frmDrucken"));
    } else if (key == u"Exit") {
        close();
    }
}

void frmLIDVorschauVorgabedaten::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_grid->setFocus();
    colourSelection(m_grid->currentRow());
    m_grid->view()->viewport()->update();
}

void frmLIDVorschauVorgabedaten::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const double dpi = logicalDpiX();
    const int top = m_toolbar->sizeHint().height();
    m_toolbar->setGeometry(0, 0, width(), top);
    // The grid takes the window's height less 1025 twips: the toolbar above,
    // the help button below.
    const int gridHeight = std::max(0, height() - Px(1025, logicalDpiY()));
    // At 96 dpi this leaves 4 pixels free on each side. A window lower than 1025 twips gives a
    // grid of height 0, not a negative one.
    m_grid->setGeometry(Px(60, dpi), top, width() - Px(120, dpi), gridHeight);
    // The button sits 4 pixels below the grid, but moves up if needed to stay 2 pixels inside the
    // lower edge.
    const int helpTop = std::min(height() - m_help->sizeHint().height() - 2, top + gridHeight + 4);
    m_help->setGeometry(Px(60, dpi), helpTop, m_help->sizeHint().width() + 20, m_help->sizeHint().height());
}

}  // namespace surveys::lid::ui

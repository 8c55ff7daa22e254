/*
 * Shows the explanations for the error code stored in the plausibility state as a table and prints
 * them on request. The constructor does the main work: it builds the widgets, registers the window
 * and calls load(), which finds the context from the open forms, binds the matching query to the
 * grid and arranges the columns. Without rows a label replaces the grid. load() leaves the code,
 * the empty-list texts and the column layout in members, and print() uses them later together with
 * the grid's cells.
 */
#include "errors/ui/frmErlaeuterungen.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "core/ui/WindowHelpers.h"
#include "errors/ErrorWindow.h"
#include "errors/PrintPreview.h"
#include "platform/db/Database.h"
#include "platform/grid/qt/DataGrid.h"
#include "platform/report/Document.h"
#include "platform/report/qt/QtPrintOutput.h"
#include "platform/ui/Measures.h"
#include "platform/ui/MessageService.h"
#include "plausi/PlausiState.h"
#include "plausi/data/SurveyWindowReader.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

namespace errors::ui {

using platform::grid::qt::DataGrid;

namespace {

// The result is null when the database is not open; load() then reports that no query is
// available.
platform::db::Database* databaseOf(core::App& app, ExplanationDatabase which)
{
    switch (which) {
    case ExplanationDatabase::KeyTables:
        return app.db.KeyTablesDb.get();
    case ExplanationDatabase::SchoolDirectory:
        return app.db.SchoolDirectoryDb.get();
    case ExplanationDatabase::Survey:
        return app.db.SurveyDb.get();
    case ExplanationDatabase::Admin:
        return app.db.AdminDb.get();
    }
    return nullptr;
}

// The detail text of the finding selected in the error window.
QString selectedInfo(const core::App& app)
{
    // The error window may be closed, or the form of that name may not offer this interface; both
    // cases give an empty text.
    if (auto* window = dynamic_cast<ErrorWindowView*>(app.forms.find(QStringLiteral("frmFehler"))))
        return window->SelectedInfo();
    return {};
}

}  // namespace

frmErlaeuterungen::frmErlaeuterungen(core::App& app, std::shared_ptr<const plausi::data::OpenSurveyWindows> windows,
                                     QWidget* parent)
    : QDialog(parent), m_app(app), m_windows(std::move(windows))
{
    setObjectName(QStringLiteral("frmErläuterungen"));
    setWindowTitle(QStringLiteral("Erläuterungen"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    buildWidgets();
    // Registered before load(), which looks at the open forms; the destructor takes the window out
    // of the list again.
    m_app.forms.opened(this);
    load();
}

frmErlaeuterungen::~frmErlaeuterungen()
{
    m_app.forms.closed(this);
    // The grid is a child widget and is deleted after this body, so its model is released from the
    // data here, while the window's members still exist.
    m_grid->model().unbind();
}

// Gives position and size in twips, 1440 to the inch: at 96 dpi a pixel is 15 twips, so x = 100
// becomes 1500.
core::WindowPlacement frmErlaeuterungen::placement() const
{
    const double dpi = logicalDpiX();
    return core::WindowPlacement{0, platform::ui::pixelsToTwips(x(), dpi), platform::ui::pixelsToTwips(y(), dpi),
                                 platform::ui::pixelsToTwips(width(), dpi), platform::ui::pixelsToTwips(height(), dpi)};
}

void frmErlaeuterungen::buildWidgets()
{
    auto* layout = new QVBoxLayout(this);
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("roCoolbar1"));
    const std::pair<const char16_t*, const char16_t*> buttons[] = {
        {u"Exit", u"Bildschirm schließen"}, {nullptr, nullptr}, {nullptr, nullptr}, {u"Drucken", u"Drucken"}};
    core::ui::AddToolbarKeys(m_toolbar, buttons, [this](const QString& k) {
        if (k == u"Exit")
            close();
        else if (k == u"Drucken")
            print();
    });
    layout->addWidget(m_toolbar);

    m_grid = new DataGrid(m_app.ui, this);
    m_grid->setObjectName(QStringLiteral("grdErläuterungen"));
    m_grid->setAllowEdit(false);
    m_grid->setAllowAddNew(false);
    m_grid->setAllowDelete(false);
    // A placeholder until load() sets the caption for the code; it stays if the query cannot be
    // bound.
    m_grid->setCaption(QString::fromUtf16(kExplanationDesignCaption));
    m_grid->setCaptionVisible(true);
    layout->addWidget(m_grid, 0, Qt::AlignLeft | Qt::AlignTop);

    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setVisible(false);
    layout->addWidget(m_label, 0, Qt::AlignHCenter);
    layout->addStretch(1);
}

QAction* frmErlaeuterungen::button(const QString& key) const
{
    // Looks the action up by its object name and returns null for an unknown key.
    return m_toolbar->findChild<QAction*>(key);
}

// Sets where print() sends its output. Neither object is owned here, so both must still exist when
// print() runs; with a null output, print() creates one of its own.
void frmErlaeuterungen::setPrintOutput(platform::report::PrintOutput* output,
                                       platform::report::DocumentObserver* observer)
{
    m_printOutput = output;
    m_observer = observer;
}

void frmErlaeuterungen::applySize(const ExplanationSize& size)
{
    m_size = size;
    const double dx = logicalDpiX();
    const double dy = logicalDpiY();
    // A size without a grid width changes the window and leaves the grid as it is.
    if (size.gridWidth > 0)
        m_grid->setFixedSize(platform::ui::twipsToPixels(size.gridWidth, dx),
                             platform::ui::twipsToPixels(size.gridHeight, dy));
    resize(platform::ui::twipsToPixels(size.windowWidth, dx), platform::ui::twipsToPixels(size.windowHeight, dy));
}

void frmErlaeuterungen::load()
{
    QApplication::processEvents();
    const QString stored = plausi::State(m_app).ExplainedErrorCode;
    // The trimmed code selects the query and the layout; the stored form is kept as well, because
    // the grid caption is made from both.
    m_code = stored.trimmed();
    // Fetched ahead of the query, since showNoRows() and print() need these texts however the
    // loading ends.
    m_empty = ExplanationEmptyMessage(m_code);
    m_context = ExplanationContextOf(m_app.forms);

    // Without a context nothing is bound, and the method goes on to the row count below.
    if (m_context != ExplanationContext::None) {
        const ExplanationQuery q =
            ExplanationQueryFor(m_app, *m_windows, ExplanationRequest{m_context, m_code, selectedInfo(m_app)});
        platform::db::Database* db = databaseOf(m_app, q.database);
        // This error stands if neither branch below replaces it, that is, when the statement is
        // empty or its database is not open. A failure from preparing the query comes first, and
        // otherwise the result of bind() counts.
        platform::Status bound = platform::Error{3129, QStringLiteral("Keine Abfrage für diesen Fehler vorhanden.")};
        if (!q.loadFailure.ok())
            bound = q.loadFailure;
        else if (!q.statement.isEmpty() && db)
            bound = m_grid->bind(*db, q.statement, q.params);
        if (!bound.ok()) {
            m_app.ui.inform(
                ExplanationLoadErrorText(bound.error().number, bound.error().description, m_app.LineBreak),
                QStringLiteral("Fehler"), platform::ui::Icon::Critical);
            // The window stays open after the message, with the design caption and no column
            // layout.
            return;
        }
        if (!q.windowCaption.isEmpty())
            setWindowTitle(q.windowCaption);
        if (m_context == ExplanationContext::Examination) {
            // The task-field columns open their lists, but a pick is never
            // stored: the office's rule table stays as it is.
            m_grid->setAllowEdit(true);
            // Refuses each store with an error, whatever the row holds. This is what protects the
            // table once editing has been switched on, so the two lines belong together.
            m_grid->model().beforeStore = [](int, bool, QHash<QString, QVariant>&) -> platform::Status {
                return platform::Error{3027, QStringLiteral("Die Erläuterungen können nicht geändert werden.")};
            };
            // The refused change is dropped when the grid reports the error, so the user is not
            // held in a row that can never be stored.
            connect(m_grid, &DataGrid::rowError, this, [this] { m_grid->abandonNewRow(); });
            // The task-field columns list the subjects of the field in the cell.
            m_grid->cellList = [this](int row, int column, platform::grid::qt::DropDownList& list) {
                // The early returns leave the list as it was passed in, so other columns get no
                // statement from here.
                if (column < 0 || column >= m_grid->model().columnCount())
                    return;
                const QString field = m_grid->model().column(column).name;
                if (!m_app.forms.isLoaded(QStringLiteral("frmABIERGA"))
                    && !m_app.forms.isLoaded(QStringLiteral("frmABIERBK")))
                    return;
                if (!IsExaminationFieldColumn(field))
                    return;
                list.db = m_app.db.KeyTablesDb.get();
                list.statement = QString::fromUtf16(kExaminationSubjectsOfField);
                // The cell's current value is the parameter of the statement, so two rows with
                // different fields offer different subjects.
                list.params = {m_grid->cellValue(row, column)};
                list.listWidthTwips = 500;
                list.visibleRows = 15;
            };
        }
    }

    if (m_grid->rowCount() == 0) {
        showNoRows();
        return;
    }
    m_grid->setCaption(ExplanationGridCaption(m_context, m_code, stored, m_app.school));
    QStringList fields;
    for (int c = 0; c < m_grid->model().columnCount(); ++c)
        fields.append(m_grid->model().column(c).name);
    // The layout is chosen from the field names the query really returned, so it has to wait until
    // the grid is bound.
    m_layout = ExplanationColumns(m_context, m_code, fields, m_app.school);
    for (int c = 0; c < fields.size(); ++c) {
        const QString& field = fields.at(c);
        auto column = std::find_if(m_layout.columns.cbegin(), m_layout.columns.cend(),
                                   [&](const ExplanationColumn& col) { return col.field == field; });
        // A field that the layout does not name is hidden, not removed: it stays in the model and
        // keeps its index. The comparison is case-sensitive.
        if (column == m_layout.columns.cend()) {
            m_grid->setColumnVisible(field, false);
            continue;
        }
        m_grid->setColumnCaption(field, column->caption);
        m_grid->setColumnWidthTwips(field, column->widthTwips);
        if (!column->numberFormat.isEmpty())
            m_grid->setColumnNumberFormat(field, column->numberFormat);
    }
    // The size follows from the sum of the column widths and the number of rows, so it comes after
    // both are known.
    applySize(ExplanationWindowSize(m_layout.totalWidth, m_grid->rowCount()));
    core::ShowReadFailureOf(m_app, m_grid->refresh());
}

// Swaps the grid for the label with the text that suits the error code; the grid is hidden but
// remains available to print().
void frmErlaeuterungen::showNoRows()
{
    applySize(kExplanationNoRowsSize);
    m_grid->setVisible(false);
    m_label->setText(m_empty.label);
    m_label->setVisible(true);
}

void frmErlaeuterungen::print()
{
    platform::report::Document doc;
    doc.DocName(windowTitle());
    doc.Preview(false);
    if (!m_printOutput) {
        // The parent window is the owner because this window is hidden a few lines further on. The
        // output is kept in a member, so a second print uses it again.
        m_ownOutput = std::make_unique<platform::report::qt::QtPrintOutput>(parentWidget());
        m_printOutput = m_ownOutput.get();
    }
    doc.SetPrintOutput(m_printOutput);
    doc.SetObserver(m_observer);
    hide();

    ExplanationPrintout printout;
    // The printout is a copy of what the grid shows, with the layout and texts left by load(); an
    // empty list carries its message instead of rows.
    printout.caption = m_grid->Caption();
    printout.code = m_code;
    printout.layout = m_layout;
    printout.emptyMessage = m_empty.message;
    const int rows = m_grid->isVisible() || m_grid->rowCount() > 0 ? m_grid->rowCount() : 0;
    // Text() counts rows and columns from 1, unlike the model's columns in load(), which start at
    // 0.
    for (int r = 1; r <= rows; ++r) {
        QStringList cells;
        for (int c = 1; c <= m_grid->Cols(); ++c)
            cells.append(m_grid->Text(r, c));
        printout.rows.append(cells);
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const platform::Status printed = PrintExplanation(doc, printout, m_app.school);
    // Restored before the result is examined, so the question below does not appear under a wait
    // cursor.
    QApplication::restoreOverrideCursor();
    if (printed.ok())
        return;
    // Two failures are told apart: PrintFailed leads to the offer of a PDF file, while any other
    // error ends with a beep.
    if (doc.Error() != platform::report::Document::PrintFailed) {
        m_app.ui.beep();  // the document did not start: nothing was built
        return;
    }
    // The window has gone as for a print; the user learns that nothing was
    // printed and may keep the list as a PDF file, as every other printout
    // offers it.
    const QString& lb = m_app.LineBreak;
    // The PDF is made from the same document object, so the rows are not collected from the grid a
    // second time.
    if (m_app.ui.askYesNo(printed.error().description + lb + lb + u"Die Erläuterungen wurden nicht gedruckt." + lb
                              + lb + u"Möchten Sie sie als PDF-Datei speichern?",
                          QStringLiteral("Drucken"), platform::ui::Icon::Warning))
        SaveDocumentAsPdf(m_app, doc, QStringLiteral("Erläuterungen"));
}

}  // namespace errors::ui

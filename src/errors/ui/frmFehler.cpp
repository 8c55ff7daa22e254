/*
 * Shows the findings in a grid and keeps the text fields, the explanation button and the status
 * line in step with its current row. The constructor builds the widgets, registers the window with
 * the open forms and calls Rebind, which resets the display, opens a reader and binds the grid to
 * it. From then on rowChanged does the work for a row, called by the grid's signal and directly
 * after a successful bind. The grid is bound to m_reader, so it is unbound before that reader is
 * replaced or destroyed.
 */
#include "errors/ui/frmFehler.h"

#include "core/App.h"
#include "core/StatusLine.h"
#include "errors/ui/frmDrucken.h"
#include "platform/db/Database.h"
#include "platform/grid/qt/DataGrid.h"
#include "platform/ui/Measures.h"
#include "platform/ui/MessageService.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace errors::ui {

using platform::grid::qt::DataGrid;
using platform::ui::colorFromWindows;

namespace {

constexpr int kCodeColumnTwips = 1000;

// A null cell reads as an empty string. Rows count from 1 here: Rebind passes 1 for the first row,
// and explain turns away anything lower.
QString cellText(const DataGrid* grid, int row, const char* column)
{
    const QVariant v = grid->cellValue(row, QString::fromLatin1(column));
    return v.isNull() ? QString() : v.toString();
}

}  // namespace

frmFehler::frmFehler(core::App& app, std::function<void(const QString& form)> showFormModal,
                     std::shared_ptr<PrintEnvironment> printEnvironment, QWidget* parent)
    : QDialog(parent), m_app(app), m_showFormModal(std::move(showFormModal)),
      m_printEnvironment(std::move(printEnvironment))
{
    setObjectName(QStringLiteral("frmFehler"));
    setWindowTitle(QStringLiteral("Fehlerbeschreibung"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The widgets come first because Rebind writes to them without checking for null. Registration
    // comes before Rebind too, since rowChanged works out the explanation context from
    // m_app.forms.
    buildWidgets();
    m_app.forms.opened(this);
    Rebind();
}

// C++ destroys the members before the QWidget base deletes its children, so m_reader goes while
// the grid still exists. Without the unbind the grid would still be bound to a destroyed
// connection.
frmFehler::~frmFehler()
{
    m_app.forms.closed(this);
    m_grid->model().unbind();  // the rows go before their connection
}

core::WindowPlacement frmFehler::placement() const
{
    // x() and y() include the window frame, width() and height() leave it out.
    const double dpi = logicalDpiX();
    return core::WindowPlacement{0, platform::ui::pixelsToTwips(x(), dpi), platform::ui::pixelsToTwips(y(), dpi),
                                 platform::ui::pixelsToTwips(width(), dpi), platform::ui::pixelsToTwips(height(), dpi)};
}

QLabel* frmFehler::legend(int box) const
{
    // Box numbers 3 to 5 map to indices 0 to 2, so legend(4) gives m_legend[1], the label named
    // "Text4". Other numbers give null.
    return box >= 3 && box <= 5 ? m_legend[box - 3] : nullptr;
}

void frmFehler::buildWidgets()
{
    auto* root = new QHBoxLayout(this);
    m_grid = new DataGrid(m_app.ui, this);
    m_grid->setObjectName(QStringLiteral("grdFehler"));
    m_grid->setAllowEdit(false);
    m_grid->setAllowAddNew(false);
    m_grid->setAllowDelete(false);
    m_grid->setFooterVisible(true);
    m_grid->setMinimumWidth(platform::ui::twipsToPixels(1700, logicalDpiX()));
    root->addWidget(m_grid);

    auto* right = new QVBoxLayout;
    auto* legends = new QHBoxLayout;
    const char* legendNames[] = {"Text3", "Text4", "Text5"};
    const QString legendTexts[] = {QStringLiteral("Harter Fehler"), QStringLiteral("Muß-Fehler"),
                                   QStringLiteral("Hinweis")};
    for (int i = 0; i < 3; ++i) {
        m_legend[i] = new QLabel(legendTexts[i], this);
        m_legend[i]->setObjectName(QString::fromLatin1(legendNames[i]));
        m_legend[i]->setAlignment(Qt::AlignCenter);
        m_legend[i]->setFrameShape(QFrame::Box);
        // Needed for the legend colours: a label does not fill its background by default, and the
        // palette colour set in Rebind would not show.
        m_legend[i]->setAutoFillBackground(true);
        legends->addWidget(m_legend[i]);
    }
    right->addLayout(legends);

    m_text1 = new QPlainTextEdit(this);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text1->setReadOnly(true);
    m_text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text1->setPlainText(QString::fromUtf16(kNoErrorText) + u'\n');
    right->addWidget(m_text1, 1);

    right->addWidget(new QLabel(QStringLiteral(" bei Detailsatz:"), this));
    m_text2 = new QLineEdit(this);
    m_text2->setObjectName(QStringLiteral("Text2"));
    m_text2->setReadOnly(true);
    right->addWidget(m_text2);

    m_status = new QLabel(QStringLiteral("1 von 1"), this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    right->addWidget(m_status);

    auto* buttons = new QHBoxLayout;
    m_print = new QPushButton(QStringLiteral("&Drucken"), this);
    m_print->setObjectName(QStringLiteral("cmdDrucken"));
    m_explain = new QPushButton(QStringLiteral("&Erläuterungen"), this);
    m_explain->setObjectName(QStringLiteral("cmdErläuterungen"));
    m_explain->setEnabled(false);
    m_close = new QPushButton(QStringLiteral("&Schließen"), this);
    m_close->setObjectName(QStringLiteral("cmdClose"));
    buttons->addWidget(m_print);
    buttons->addWidget(m_explain);
    buttons->addWidget(m_close);
    right->addLayout(buttons);
    root->addLayout(right, 1);

    connect(m_grid, &DataGrid::currentRowChanged, this, [this](int row) { rowChanged(row); });
    // Called by the grid for a row it draws. The class in "Art" picks the colour, and just the
    // "Symbol" cell gets it.
    m_grid->rowDrawn = [this](int row, platform::grid::RowStyle& style) {
        if (m_grid->rowCount() == 0)
            return;
        const std::optional<quint32> colour =
            ErrorClassColour(cellText(m_grid, row, "Art"), m_app.options.RedWeaknessColours);
        // The column is looked up by name at each call, so its position in the query may change. A
        // missing column or a style with fewer entries than columns leaves the row uncoloured.
        const int column = m_grid->model().columnIndex(QStringLiteral("Symbol"));
        if (colour && column >= 0 && column < style.background.size())
            style.background[column] = colorFromWindows(*colour);
    };
    connect(m_explain, &QPushButton::clicked, this, [this] { explain(); });
    connect(m_print, &QPushButton::clicked, this, [this] { print(); });
    connect(m_close, &QPushButton::clicked, this, [this] {
        close();
        // Lets the events that closing has queued run before the click handler returns.
        QApplication::processEvents();
    });
    resize(platform::ui::twipsToPixels(9000, logicalDpiX()), platform::ui::twipsToPixels(4500, logicalDpiY()));
}

// May be called repeatedly. The fields go back to the no-error text and the button is disabled
// before anything is read, so a failed read does not leave the text of the previously shown record
// standing.
void frmFehler::Rebind()
{
    const auto legendColour = [](QLabel* label, quint32 colour) {
        QPalette p = label->palette();
        p.setColor(QPalette::Window, colorFromWindows(colour));
        label->setPalette(p);
    };
    // The first legend depends on an option and is coloured anew at each rebind; the other two
    // have fixed colours.
    legendColour(m_legend[0], HardErrorLegendColour(m_app.options.RedWeaknessColours));
    legendColour(m_legend[1], kMustErrorLegendColour);
    legendColour(m_legend[2], kHintLegendColour);

    m_text1->setPlainText(QString::fromUtf16(kNoErrorText) + u'\n');
    m_text2->clear();
    m_explain->setEnabled(false);
    // Order matters: the grid lets go of its rows before the reader they came from is destroyed.
    m_grid->model().unbind();
    m_reader.reset();
    auto reader = OpenFindingsReader(m_app);
    if (!reader.ok()) {
        m_app.ui.inform(u"Die Fehlerliste kann nicht gelesen werden: " + reader.error().description, QString(),
                        platform::ui::Icon::Warning);
        m_status->setText(ErrorWindowStatus(0, 0));
        return;
    }
    m_reader = std::move(reader).value();
    const ErrorListQuery list = ErrorWindowListSql(m_app);
    if (platform::Status bound = m_grid->bind(*m_reader, list.statement, list.params); !bound.ok()) {
        m_app.ui.inform(u"Die Fehlerliste kann nicht gelesen werden: " + bound.error().description, QString(),
                        platform::ui::Icon::Warning);
        return;
    }
    // Hidden but still needed in the query: cellText reads "Art" for the colours and "FText" and
    // "Info" for the two text fields.
    for (const char* hidden : {"Art", "FText", "Info"})
        m_grid->setColumnVisible(QString::fromLatin1(hidden), false);
    m_grid->setColumnCaption(QStringLiteral("Symbol"), QStringLiteral(" Fehler"));
    m_grid->setColumnWidthTwips(QStringLiteral("Symbol"), kCodeColumnTwips);
    m_grid->setColumnAlignment(QStringLiteral("Symbol"), Qt::AlignCenter);
    m_explain->setEnabled(m_grid->rowCount() > 0);
    if (m_grid->rowCount() > 0) {
        m_grid->moveFirst();
        // Called directly so that the fields are filled whether or not moveFirst reports a change
        // of row. A second run for the same row sets the same values again.
        rowChanged(1);
    } else {
        m_status->setText(ErrorWindowStatus(0, 0));
    }
}

// Returns what the detail field shows, hence an empty string after a Rebind that found no rows.
QString frmFehler::SelectedInfo() const
{
    return m_text2->text();
}

void frmFehler::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Keeps the horizontal position and moves the window to the top of the usable screen area, or
    // to 0 when no screen is known.
    move(x(), screen() ? screen()->availableGeometry().top() : 0);
    m_grid->setFocus();
    if (m_grid->rowCount() > 0)
        m_grid->moveFirst();
}

// Disabling the button first means that a call without a valid row leaves it disabled; the text
// fields then keep their content and the status line alone is updated.
void frmFehler::rowChanged(int row)
{
    m_explain->setEnabled(false);
    if (m_grid->rowCount() > 0 && row >= 1) {
        const std::optional<quint32> colour =
            ErrorClassColour(cellText(m_grid, row, "Art"), m_app.options.RedWeaknessColours);
        if (colour)
            m_grid->setHighlightColours(colorFromWindows(*colour), Qt::black);
        m_text1->setPlainText(cellText(m_grid, row, "FText"));
        m_text2->setText(cellText(m_grid, row, "Info"));
        // Caption and state depend on the open forms as well as on the row's code and detail, so
        // they are worked out again for each row.
        const ExplanationButton button =
            ExplanationButtonFor(m_app, ErrorWindowContextOf(m_app.forms), cellText(m_grid, row, "Symbol"),
                                 cellText(m_grid, row, "Info"));
        m_explain->setText(button.caption);
        m_explain->setEnabled(button.enabled);
    }
    m_status->setText(ErrorWindowStatus(row, m_grid->rowCount()));
}

void frmFehler::explain()
{
    // A current row below 1 means there is nothing to explain. Otherwise the code alone is handed
    // on, with the callback that opens a window by name.
    const int row = m_grid->currentRow();
    if (row < 1)
        return;
    ExplainError(m_app, cellText(m_grid, row, "Symbol"), m_showFormModal);
}

void frmFehler::print()
{
    // The environment may be empty, and then the button does nothing.
    if (!m_printEnvironment)
        return;
    m_app.ui.setBusyCursor(true);
    // Set before the dialog runs and before pending events are handled, so both already find the
    // list code in place. The busy cursor is taken back after ShowModal returns.
    m_app.print.PrintListCode = 200;
    m_app.ui.processEvents();
    frmDrucken::ShowModal(m_app, *m_printEnvironment, this);
    m_app.ui.setBusyCursor(false);
}

}  // namespace errors::ui

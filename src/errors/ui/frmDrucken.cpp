/*
 * Puts a window around a PrintPreview. The preview object holds the document, the current page and
 * the texts to display; the window passes user actions on to it and then calls refresh() to show
 * the result. Load() must run before the window is shown, because it builds the document and hands
 * it to the preview widget. A page change can come from the toolbar, the page box or the preview
 * widget, and m_preview's number is the one the others are set to. closeEvent() and reject() both
 * go through closeOnce(), which closes the preview and passes the focus on.
 */
#include "errors/ui/frmDrucken.h"

#include "core/App.h"
#include "core/ui/WindowHelpers.h"
#include "errors/PrintPreview.h"
#include "platform/report/qt/PreviewWidget.h"
#include "platform/ui/MessageService.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace errors::ui {

namespace {

// The loaded window of that form name, or nullptr.
QWidget* loadedForm(const QString& name)
{
    // The search below visits every widget of the application, so it is skipped when no form of
    // that name is loaded.
    if (!core::ui::IsFormLoaded(name))
        return nullptr;
    for (QWidget* w : QApplication::allWidgets()) {
        if (w->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return w;
    }
    return nullptr;
}

QFont boldFont(int points)
{
    QFont font;
    font.setPointSize(points);
    font.setBold(true);
    return font;
}

}  // namespace

frmDrucken::frmDrucken(core::App& app, PrintEnvironment& env, QWidget* parent, const PrintoutTables& tables)
    : QDialog(parent), m_app(app), m_preview(std::make_unique<PrintPreview>(app, env, tables))
{
    core::ui::MarkAsForm(this, QStringLiteral("frmDrucken"));
    setWindowTitle(QStringLiteral("Drucken"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    // The preview has no knowledge of widgets here; it gets this callback to close the comment
    // window, which does nothing if that window is not open.
    m_preview->closeCommentWindow = [] {
        if (QWidget* comments = loadedForm(QStringLiteral("frmKommentar")))
            comments->close();
    };
    buildWidgets();
}

frmDrucken::~frmDrucken()
{
    // The page box loses the focus while the dialog's widgets are torn down
    // after this body, and would take its entry into a window that is no
    // longer there: the box and the preview speak to it no more.
    m_pageBox->removeEventFilter(this);
    // Ends the editingFinished and returnPressed connections that have this window as receiver;
    // the next line does the same for page changes.
    m_pageBox->disconnect(this);
    m_printer->disconnect(this);
}

void frmDrucken::buildWidgets()
{
    setAutoFillBackground(true);
    QPalette yellow = palette();
    yellow.setColor(QPalette::Window, QColor(255, 255, 225));
    setPalette(yellow);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 0, 4, 4);

    auto* menus = new QMenuBar(this);
    QMenu* file = menus->addMenu(QStringLiteral("Datei"));
    QAction* closeItem = file->addAction(QStringLiteral("Schließen"));
    closeItem->setObjectName(QStringLiteral("mnuSchliessen"));
    connect(closeItem, &QAction::triggered, this, &QWidget::close);
    root->setMenuBar(menus);

    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("roCoolbar1"));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The key serves as button text and as object name, so changing a caption also changes the
    // name by which the action can be found.
    const auto addButton = [this](const QString& key, QStyle::StandardPixmap icon, auto handler) {
        QAction* action = m_toolbar->addAction(style()->standardIcon(icon), key);
        action->setObjectName(key);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    QAction* exit = addButton(QStringLiteral("Exit"), QStyle::SP_DialogCloseButton, [this] { close(); });
    exit->setToolTip(QStringLiteral("Druck schließen"));
    m_toolbar->addSeparator();
    // Makes a click handler from a PrintPreview member function, so that the four page buttons
    // share the same steps.
    const auto navigate = [this](void (PrintPreview::*step)()) {
        return [this, step] {
            // Moving the focus first makes the page box report a typed page number through
            // pageBoxLeft(). The step then starts from that page: with 5 typed, the next-page
            // button steps on from the entry and not from the page shown before.
            m_printer->setFocus();
            (m_preview.get()->*step)();
            refresh();
        };
    };
    addButton(QStringLiteral("Erste Seite"), QStyle::SP_MediaSkipBackward, navigate(&PrintPreview::ShowFirstPage));
    addButton(QStringLiteral("Zurück"), QStyle::SP_MediaSeekBackward, navigate(&PrintPreview::ShowPreviousPage));
    addButton(QStringLiteral("Weiter"), QStyle::SP_MediaSeekForward, navigate(&PrintPreview::ShowNextPage));
    addButton(QStringLiteral("Letzte Seite"), QStyle::SP_MediaSkipForward, navigate(&PrintPreview::ShowLastPage));
    root->addWidget(m_toolbar);

    auto* line = new QHBoxLayout;
    line->addWidget(new QLabel(QStringLiteral("Seite wählen:"), this));
    m_pageBox = new QLineEdit(this);
    m_pageBox->setObjectName(QStringLiteral("Text1"));
    m_pageBox->setAlignment(Qt::AlignCenter);
    m_pageBox->setFont(boldFont(12));
    m_pageBox->setMaximumWidth(80);
    // The filter reports when the box gains the focus; leaving it is reported by editingFinished.
    m_pageBox->installEventFilter(this);
    line->addWidget(m_pageBox);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("Label3"));
    m_status->setFont(boldFont(12));
    m_status->setAutoFillBackground(true);
    QPalette grey = m_status->palette();
    grey.setColor(QPalette::Window, QColor(192, 192, 192));
    grey.setColor(QPalette::WindowText, QColor(0, 0, 255));
    m_status->setPalette(grey);
    m_status->setMargin(4);
    line->addWidget(m_status);
    line->addStretch(1);
    m_pdfButton = new QPushButton(QStringLiteral("&PDF erstellen / Drucken"), this);
    m_pdfButton->setObjectName(QStringLiteral("Command2"));
    connect(m_pdfButton, &QPushButton::clicked, this, [this] {
        // Saving may change what the preview reports, so the status and the page box are read
        // again afterwards.
        m_preview->SavePdf();
        refresh();
    });
    line->addWidget(m_pdfButton);
    root->addLayout(line);

    m_printer = new platform::report::qt::PreviewWidget(this);
    m_printer->setObjectName(QStringLiteral("VSPrinter"));
    root->addWidget(m_printer, 1);

    // Return moves on to the preview; the entry is taken when the box is
    // left, by Return or by the focus going elsewhere.
    connect(m_pageBox, &QLineEdit::editingFinished, this, &frmDrucken::pageBoxLeft);
    connect(m_pageBox, &QLineEdit::returnPressed, this, [this] {
        // The zero timer moves the focus after the key press has been handled, so the box does not
        // lose it in the middle of emitting its own signals. The timer is bound to m_printer and
        // is dropped if that widget is gone.
        QTimer::singleShot(0, m_printer, [this] { m_printer->setFocus(); });
    });
    connect(m_printer, &platform::report::qt::PreviewWidget::shownPageChanged, this, [this](int page) {
        // setShownPage() in refresh() can cause this signal too. The page then equals the
        // preview's own number and is ignored, which keeps the two from calling each other in a
        // circle.
        if (page != m_preview->ShownPage()) {
            m_preview->PageShownByPreview(page);
            refresh();
        }
    });
}

void frmDrucken::Load()
{
    // The document has to be built before the widget gets it. The widget receives a pointer, and
    // the document stays with m_preview.
    m_preview->Load();
    m_printer->setZoom(100);
    m_printer->setDocument(&m_preview->document());
    refresh();
    setWindowState(windowState() | Qt::WindowMaximized);
}

void frmDrucken::ShowModal(core::App& app, PrintEnvironment& env, QWidget* parent)
{
    // The window lives on the stack: exec() returns once it is closed, and it is destroyed right
    // after.
    frmDrucken window(app, env, parent);
    window.Load();
    window.exec();
}

void frmDrucken::refresh()
{
    if (m_printer->shownPage() != m_preview->ShownPage())
        m_printer->setShownPage(m_preview->ShownPage());
    m_status->setText(m_preview->StatusText());
    m_pageBox->setText(m_preview->PageBoxText());
}

void frmDrucken::pageBoxLeft()
{
    // Return and the later loss of focus can both end up here; the modified mark lets a typed
    // number count once.
    if (!m_pageBox->isModified())
        return;  // nothing typed since the box last took an entry
    m_preview->PageBoxLeft(m_pageBox->text());
    refresh();  // setText also clears the modified mark
}

bool frmDrucken::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pageBox && event->type() == QEvent::FocusIn) {
        m_preview->PageBoxFocused();
        // Setting the text also clears the modified mark, so entering and leaving the box without
        // typing is not taken as an entry.
        m_pageBox->setText(m_preview->PageBoxText());
    }
    return QDialog::eventFilter(watched, event);
}

// Runs the closing steps a single time. QDialog's closeEvent() calls reject() while the window is
// visible, so closing by the title bar gets here twice, whereas Escape comes through reject()
// alone.
void frmDrucken::closeOnce()
{
    if (m_closed)
        return;
    // Set before the steps below, so that a close request arriving while they run returns at once.
    m_closed = true;
    m_preview->Close();
    // The error window gets the focus, then the record-count window, so that
    // the latter has it when both are open.
    for (const QString& name : {QStringLiteral("frmFehler"), QStringLiteral("frmGesamtDaten")}) {
        if (QWidget* form = loadedForm(name)) {
            form->activateWindow();
            form->setFocus();
        }
    }
    m_app.ui.processEvents();
}

void frmDrucken::closeEvent(QCloseEvent* event)
{
    closeOnce();
    QDialog::closeEvent(event);
}

void frmDrucken::reject()
{
    closeOnce();
    QDialog::reject();
}

}  // namespace errors::ui

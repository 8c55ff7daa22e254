/*
 * Fills the start page with program and table dates, a fixed set of notices and the result of an
 * update check. One constructor passes the real connection test and page fetch to the other, which
 * builds the widgets, loads their content and then fits the window's size. The check's result
 * stays in m_notice, and eventFilter turns a press on the second update line into
 * UpdateLinkClicked, which consults it. The checklist and the update link both open through
 * m_app.desktop.openDocument, which may be unset.
 */
#include "errors/ui/frmHinweise.h"

#include "core/App.h"
#include "core/ui/WindowHelpers.h"
#include "errors/ui/PageFetcher.h"
#include "maintenance/InternetConnection.h"

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace errors::ui {

namespace {

// Both pointers refer to string literals, which live as long as the program, so the table needs no
// ownership. QStrings are made from them in build.
struct Notice {
    const char16_t* title;
    const char16_t* text;
};

// The order here is the order on the page and gives the frames their names, Frame1 for the first.
// A further entry needs no change in build.
constexpr Notice kNotices[] = {
    {u"Nur Gymnasien: Erhebung zum Wahlpflichtunterricht der Klasse 9",
     u"Gymnasien erfassen jeden Wahlpflichtkurs der Klasse 9, der im Schuljahr stattgefunden hat, mit seinem Fach "
     u"oder seiner Fächerkombination."},
    {u"Kommentarfunktion und Benennung einer Kontaktperson für Rückfragen zur KVQ",
     u"Fehler, die nach der Eingabe aller Daten bestehen bleiben, können im Kommentarfenster erläutert werden. "
     u"Bitte benennen Sie außerdem eine Kontaktperson für Rückfragen des Amtes. Das Fenster "
     u"\"Kommentarfenster/Kontaktperson\" erreichen Sie in der Datenübersicht über das Menü \"Belege\" oder in jedem "
     u"Beleg über das Menü \"Bearbeiten\"."},
    {u"Eintragungs-, Onlinehilfen und Schlüsselverzeichnisse",
     u"Änderungen der Eintragungsregeln sind in der Onlinehilfe beschrieben (Menü \"Hilfe\" oder Taste F1) und in den "
     u"Eintragungshilfen und Schlüsselverzeichnissen auf den Internetseiten des Herstellers, die Sie mit einer "
     u"Internetverbindung über \"Hilfe\"/\"Eintragungshilfen/Schlüsselverzeichnisse\" erreichen."},
};

// The lambdas capture nothing, so the services can be copied or moved and outlive this call. The
// timeout is chosen by whoever calls fetchPage.
UpdateCheckServices defaultServices()
{
    UpdateCheckServices services;
    services.internetConnected = [] { return maintenance::IsInternetConnected(); };
    services.fetchPage = [](const QString& url, int timeoutMs) { return FetchPage(url, timeoutMs); };
    return services;
}

// The object name is the key under which label() finds the widget again, so it must match the name
// used in load. The parent owns the label.
QLabel* namedLabel(QWidget* parent, const char* name, const QString& text = {})
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

}  // namespace

frmHinweise::frmHinweise(core::App& app, QWidget* parent) : frmHinweise(app, defaultServices(), parent) {}

frmHinweise::frmHinweise(core::App& app, UpdateCheckServices services, QWidget* parent)
    : QWidget(parent), m_app(app), m_services(std::move(services))
{
    setObjectName(QStringLiteral("frmHinweise"));
    setWindowTitle(QStringLiteral("Hinweise"));
    // build has to come before load, which uses the labels it looks up without a null check. The
    // update check runs inside load, so the constructor does not return until it has finished.
    build();
    load();
    // As large as its headings and wrapped notices need: the window that
    // shows it takes this size.
    adjustSize();
}

QLabel* frmHinweise::label(const QString& name) const
{
    // Searches nested children as well and gives null when no label has that name.
    return findChild<QLabel*>(name);
}

void frmHinweise::build()
{
    auto* root = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    left->addWidget(namedLabel(this, "lblName"));
    left->addWidget(namedLabel(this, "lblProduct", QStringLiteral("Ferlunko per PC")));
    left->addWidget(namedLabel(this, "lblVersion"));
    left->addWidget(namedLabel(this, "lblDate"));
    left->addWidget(namedLabel(this, "lblKeyTables"));
    left->addWidget(namedLabel(this, "lblDirectory"));
    m_picture = namedLabel(this, "Picture1");
    m_picture->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(48, 48));
    // A label takes no focus by default. This one is the place where eventFilter puts the focus
    // when a notice is pressed.
    m_picture->setFocusPolicy(Qt::StrongFocus);
    left->addWidget(m_picture);
    m_checklist = new QPushButton(QStringLiteral("Checkliste KVQPC\nhier klicken"), this);
    m_checklist->setObjectName(QStringLiteral("roCommand1"));
    m_checklist->setStyleSheet(QStringLiteral("QPushButton { color: white; background-color: #0000c0; padding: 6px; }"));
    left->addWidget(m_checklist);
    left->addStretch(1);
    root->addLayout(left);

    auto* right = new QVBoxLayout;
    QLabel* title = namedLabel(this, "lblTitle", QStringLiteral("Besondere Hinweise zur Erhebung 2022/2023"));
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(12);
    title->setFont(titleFont);
    right->addWidget(title);
    int n = 0;
    for (const Notice& notice : kNotices) {
        auto* frame = new QGroupBox(QString::fromUtf16(notice.title), this);
        // Counted up before use, so the names run from Frame1.
        frame->setObjectName(u"Frame" + QString::number(++n));
        auto* box = new QVBoxLayout(frame);
        auto* text = new QLabel(QString::fromUtf16(notice.text), frame);
        text->setWordWrap(true);
        text->setFocusPolicy(Qt::NoFocus);
        // Presses on a notice go through eventFilter of this window, which moves the focus to the
        // picture.
        text->installEventFilter(this);
        box->addWidget(text);
        right->addWidget(frame);
    }
    m_update = namedLabel(this, "lblUpdate");
    m_update->setStyleSheet(QStringLiteral("color: blue;"));
    QFont f = m_update->font();
    f.setPointSizeF(12);
    m_update->setFont(f);
    m_update2 = namedLabel(this, "lblUpdate2");
    m_update2->setStyleSheet(QStringLiteral("color: blue;"));
    // setFont took a copy, so changing f here leaves the first update line at 12 points.
    f.setPointSizeF(9.75);
    m_update2->setFont(f);
    // A QLabel has no clicked signal; the link works through this filter.
    m_update2->installEventFilter(this);
    right->addWidget(m_update);
    right->addWidget(m_update2);
    right->addStretch(1);
    root->addLayout(right, 1);

    connect(m_checklist, &QPushButton::clicked, this, [this] {
        // The address is worked out at the click, not when the page is built. Without a handler
        // the click does nothing, and the handler's result is ignored.
        if (m_app.desktop.openDocument)
            (void)m_app.desktop.openDocument(ChecklistDocumentUrl(m_app));
    });
}

void frmHinweise::load()
{
    const StartPageLabels labels = LoadStartPageLabels(m_app);
    label(QStringLiteral("lblName"))->setText(labels.programName);
    label(QStringLiteral("lblVersion"))->setText(labels.version);
    label(QStringLiteral("lblDate"))->setText(labels.programDate);
    label(QStringLiteral("lblKeyTables"))->setText(labels.keyTablesDate);
    label(QStringLiteral("lblDirectory"))->setText(labels.directoryDate);
    m_checklist->setVisible(labels.checklistVisible);
    // Kept as a member because UpdateLinkClicked needs the answer long after loading.
    m_notice = RunUpdateCheck(m_app, m_services);
    m_update->setText(m_notice.lblUpdate);
    m_update2->setText(m_notice.lblUpdate2);
    // The same condition under which UpdateLinkClicked acts; the two must change together, or the
    // hand cursor would promise a link that does nothing.
    if (!m_app.TerminalServerMode && m_notice.UpdateAvailable)
        m_update2->setCursor(Qt::PointingHandCursor);
}

void frmHinweise::UpdateLinkClicked()
{
    // Presses arrive here whether or not there is a link, so the condition is tested again: in
    // terminal server mode nothing opens even when an update is available.
    if (m_app.TerminalServerMode || !m_notice.UpdateAvailable)
        return;
    if (m_app.desktop.openDocument)
        (void)m_app.desktop.openDocument(UpdateLinkUrl(m_app));
}

void frmHinweise::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Centred in the main window's area each time the start level shows it.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && sub->mdiArea())
        sub->move(core::ui::CentredPosition(sub->size(), QRect(QPoint(), sub->mdiArea()->viewport()->size()), {}));
}

// Watches the notices and the second update line. Only the event type is tested, so any mouse
// button counts. A double click opens the link once, since Qt reports its second press as a
// different event type.
bool frmHinweise::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == m_update2)
            UpdateLinkClicked();
        else
            m_picture->setFocus();  // the notices never hold the caret
    }
    // The press is not swallowed: the base class returns false, and the label still gets the
    // event.
    return QWidget::eventFilter(watched, event);
}

}  // namespace errors::ui

#include "errors/ui/ExportGateLists.h"

#include "core/App.h"
#include "core/ui/WindowHelpers.h"
#include "platform/base/Text.h"
#include "platform/ui/Measures.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/qt/WidgetTwips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace errors::ui {

using platform::ui::qt::twipsRect;

namespace {

using platform::ui::twipsToPixels;

QFont fontOf(const char* family, double points)
{
    QFont font(QString::fromLatin1(family));
    font.setPointSizeF(points);
    return font;
}

void colourText(QLabel* label, const QColor& colour)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

constexpr int kLabelHeightTwips = 240;

}  // namespace

frmHarteFehler::frmHarteFehler(core::App& app, const QString& count, QWidget* parent) : QDialog(parent), m_app(app)
{
    // A fixed dialog border without a close box: OK is the way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("Daten bereitstellen"));
    core::ui::MarkAsForm(this, QStringLiteral("frmHarteFehler"));

    m_achtung = new QLabel(QStringLiteral("A C H T U N G  !!!"), this);
    m_achtung->setObjectName(QStringLiteral("Achtung"));
    m_achtung->setFont(fontOf("MS Sans Serif", 9.75));
    m_achtung->setAlignment(Qt::AlignCenter);
    colourText(m_achtung, Qt::red);
    m_achtung->setFixedWidth(twipsRect(this, 0, 0, 3660, 360).width());
    m_achtung->installEventFilter(this);

    const QString crlf = platform::text::CrLf;
    m_hinweis = new QLabel(
        u"Die Daten können nicht zum Versand bereitgestellt werden, weil Sie bestimmte Fehler noch nicht bereinigt "
        u"haben."
            + crlf + crlf
            + u"Bitte schauen Sie in Ihrer PL-Liste nach,ob noch Fehler mit dem Merkmal 'H' (sog. 'Harte Fehler') "
              u"vorhanden sind und korrigieren Sie diese unbedingt !!!",
        this);
    m_hinweis->setObjectName(QStringLiteral("Hinweis"));
    m_hinweis->setFont(fontOf("MS Sans Serif", 9.75));
    m_hinweis->setWordWrap(true);
    m_hinweis->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    colourText(m_hinweis, Qt::blue);
    m_hinweis->setFixedWidth(m_achtung->width());

    // How many hard errors hold the delivery and in which forms, so that
    // the user knows where to look.
    m_count = new QLabel(count, this);
    m_count->setObjectName(QStringLiteral("HardErrorCount"));
    m_count->setFont(m_hinweis->font());
    m_count->setWordWrap(true);
    m_count->setFixedWidth(m_achtung->width());
    m_count->setVisible(!count.isEmpty());

    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setObjectName(QStringLiteral("Command1"));
    m_ok->setFont(fontOf("Verdana", 7.5));
    m_ok->setMinimumSize(twipsRect(this, 0, 0, 1335, 375).size());
    m_ok->setDefault(true);

    // The texts above the button as long as they are, the window as wide
    // as its design; the list of forms makes it taller, never cut.
    auto* layout = new QVBoxLayout(this);
    const int margin = twipsRect(this, 0, 0, 240, 120).width();
    layout->setContentsMargins(margin, twipsRect(this, 0, 0, 120, 120).height(), margin, margin / 2);
    layout->addWidget(m_achtung, 0, Qt::AlignHCenter);
    layout->addWidget(m_hinweis, 0, Qt::AlignHCenter);
    layout->addWidget(m_count, 0, Qt::AlignHCenter);
    layout->addWidget(m_ok, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(m_ok, &QPushButton::clicked, this, [this] {
        m_app.UserCancelled = !m_app.EmergencyExitArmed;
        m_leaving = true;
        accept();
        QCoreApplication::processEvents();
    });

    // Opening the list disarms the exit and forgets an earlier cancel.
    m_app.EmergencyExitArmed = false;
    m_app.UserCancelled = false;
}

bool frmHarteFehler::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_achtung && event->type() == QEvent::MouseButtonDblClick)
        m_app.EmergencyExitArmed = true;  // nothing on screen tells
    return QDialog::eventFilter(watched, event);
}

void frmHarteFehler::closeEvent(QCloseEvent* event)
{
    if (m_leaving)
        event->accept();
    else
        event->ignore();
}

void frmHarteFehler::reject()
{
    if (m_leaving)
        QDialog::reject();
}

frmUBelege::frmUBelege(const QStringList& texts, QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Ungeprüfte Sätze in den Belegen..."));
    core::ui::MarkAsForm(this, QStringLiteral("frmUBelege"));
    setFixedSize(twipsRect(this, 0, 0, 4785, 4425).size());

    for (int i = 0; i < 11; ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("Label1_%1").arg(i));
        label->setAlignment(Qt::AlignCenter);
        label->setAutoFillBackground(true);
        QPalette p = label->palette();
        p.setColor(QPalette::Window, QColor(192, 192, 192));
        p.setColor(QPalette::WindowText, Qt::blue);
        label->setPalette(p);
        label->setGeometry(twipsRect(this, 90, 225 + 315 * i, 4605, kLabelHeightTwips));
        label->hide();
        m_labels[static_cast<size_t>(i)] = label;
    }
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setObjectName(QStringLiteral("roCommand1"));
    m_ok->setFont(fontOf("Verdana", 7.5));
    m_ok->setGeometry(twipsRect(this, 1725, 3840, 1335, 375));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    // The window is as wide as its title bar needs to show the title whole;
    // its lines and its button follow the width.
    if (const int wide = core::ui::TitleBarWidth(this); wide > width()) {
        const int margin = m_labels.front()->x();
        setFixedWidth(wide);
        for (QLabel* label : m_labels)
            label->setGeometry(margin, label->y(), wide - 2 * margin, label->height());
        m_ok->move((wide - m_ok->width()) / 2, m_ok->y());
    }

    // Lines 0 to n take the texts of the same index, n being the number of
    // texts; the list has its texts from index 1 on, so line 0 stays empty.
    // A twelfth text (index 11) has no line.
    int n = 0;
    for (int i = 0; i < 11 && i < texts.size(); ++i)
        if (!texts.at(i).isEmpty())
            ++n;
    if (n > 0) {
        for (int i = 0; i <= n && i < 11; ++i) {
            m_labels[static_cast<size_t>(i)]->setText(texts.value(i));
            m_labels[static_cast<size_t>(i)]->show();
        }
    }
}

void frmUBelege::showEvent(QShowEvent* event)
{
    if (!m_shrunk) {
        m_shrunk = true;
        const int step = twipsToPixels(kLabelHeightTwips, logicalDpiY());
        int height = this->height();
        for (QLabel* label : m_labels) {
            if (!label->text().trimmed().isEmpty())
                continue;
            height -= step;
            m_ok->move(m_ok->x(), m_ok->y() - step);
            label->resize(label->width(), 0);
        }
        setFixedHeight(height);
    }
    QDialog::showEvent(event);
}

void ExportGateDialogs::ShowHardErrors(core::App& app, const QString& count)
{
    frmHarteFehler window(app, count, QApplication::activeWindow());
    window.exec();
}

void ExportGateDialogs::ShowUncheckedForms(core::App& app)
{
    frmUBelege window(app.delivery.UncheckedBelegeList, QApplication::activeWindow());
    window.exec();
}

}  // namespace errors::ui

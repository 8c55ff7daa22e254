/*
 * Builds a modal notice from three coloured labels, a word-wrapped text and two buttons. Both
 * buttons end in accept(), the report button after running the callback the caller passed in. The
 * size is settled before the window is centred, and Escape is turned into a click on OK so that it
 * takes the same path.
 */
#include "shell/ui/frmKMInfo.h"

#include "core/App.h"
#include "core/ui/WindowHelpers.h"
#include "platform/ui/Measures.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace shell::ui {

namespace {

// The colour is a Windows colour number with red in the lowest byte, turned into the #rrggbb name
// a style sheet needs: 65535 is 0x00FFFF, red and green full, and gives #ffff00. The parent owns
// the label.
QLabel* colouredLabel(const QString& text, quint32 colour, const QString& name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    label->setStyleSheet(u"background-color: " + platform::ui::colorFromWindows(colour).name() +
                         u"; padding: 4px;");
    return label;
}

}  // namespace

QString frmKMInfo::InfoText()
{
    // A paragraph per thought; the last one's lines flow on, so the label
    // breaks them where its width ends.
    return QStringList{
        QStringLiteral("In Ihren Daten sind Fehler festgestellt worden. Eine Übersicht der Fehler finden Sie im "
                       "Prüfbericht."),
        QStringLiteral("Diese können Sie über die Schaltfläche oder unter dem Menüpunkt <Prüfen> aufrufen."),
        QStringLiteral("Harte Fehler müssen bereinigt werden, da sonst keine Versanddatei erstellt werden kann."),
        QStringList{
            QStringLiteral("Mussfehler oder Hinweise sind zu prüfen und entsprechend zu korrigieren. Sind die zugrunde"),
            QStringLiteral("liegenden Sachverhalte hingegen korrekt, haben Sie die Möglichkeit dies im Kommentarfenster zu"),
            QStringLiteral("erläutern oder zu bestätigen. So können Rückfragen während der Datenaufbereitung vermieden"),
            QStringLiteral("werden. Das Kommentarfenster finden Sie im Hauptmenü unter dem Menüpunkt <Belege> oder in"),
            QStringLiteral("den einzelnen Eingabemasken unter dem Menüpunkt <Bearbeiten>."),
        }
            .join(u' '),
    }
        .join(u'\n');
}

frmKMInfo::frmKMInfo(core::App& app, std::function<void()> showReport, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Information"));
    setModal(true);

    // 255 is pure red; with RedWeaknessColours set, 16744703 (0xFF80FF) gives a light magenta
    // instead. The other two colours do not depend on the option.
    const quint32 hardColour = app.options.RedWeaknessColours ? 16744703u : 255u;
    m_hard = colouredLabel(QStringLiteral("Harte Fehler"), hardColour, QStringLiteral("lbllHarterFehler"), this);
    m_must = colouredLabel(QStringLiteral("Mussfehler"), 33023u, QStringLiteral("lblMussfehler"), this);
    m_hints = colouredLabel(QStringLiteral("Hinweise"), 65535u, QStringLiteral("lblHinweise"), this);
    m_text = new QLabel(InfoText(), this);
    m_text->setObjectName(QStringLiteral("lblInfotext"));
    // The text names menu items in angle brackets, such as <Prüfen>; read as rich text they could
    // be taken for tags and vanish.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    // About the width of the notice's longest line, so the paragraphs read
    // as lines of a letter.
    m_text->setMinimumWidth(m_text->fontMetrics().averageCharWidth() * 90);

    m_report = new QPushButton(QStringLiteral("Zum Prüfbericht"), this);
    m_report->setObjectName(QStringLiteral("Prüfbericht"));
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setDefault(true);

    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    // The callback is moved into the connection and may be empty. It runs while the notice is
    // still open, and accept() follows when it returns.
    connect(m_report, &QPushButton::clicked, this, [this, showReport = std::move(showReport)] {
        if (showReport)
            showReport();
        accept();
    });

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_hard, 0, 0);
    layout->addWidget(m_must, 0, 1);
    layout->addWidget(m_hints, 0, 2);
    layout->addWidget(m_text, 1, 0, 1, 3);
    layout->addWidget(m_report, 2, 1);
    layout->addWidget(m_ok, 2, 2);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The size must be final here, as CentreForm works out the position from it.
    adjustSize();
    core::ui::CentreForm(this, nullptr);
}

void frmKMInfo::keyPressEvent(QKeyEvent* event)
{
    // Escape is the keyboard's "OK": the notice has nothing to cancel, and
    // a window that only a mouse can close is a dead end for the keyboard.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // The click goes through the button's signal, so Escape ends in accept() where QDialog's
        // own handling would end in reject().
        m_ok->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace shell::ui

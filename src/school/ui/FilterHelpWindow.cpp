/*
 * Builds a modal help window whose form name, height and text depend on the topic. The toolbar
 * passes the object name of the triggered action to toolbarClicked, which ends the dialog for
 * "Exit". Since reject() is empty, that call to done() is the way out.
 */
#include "school/ui/FilterHelpWindow.h"

#include "core/ui/WindowHelpers.h"
#include "platform/ui/Measures.h"
#include "school/FilterHelpTexts.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

namespace school::ui {

FilterHelpWindow::FilterHelpWindow(Topic topic, QWidget* parent) : QDialog(parent)
{
    core::ui::MarkAsForm(this, formNameOf(topic));
    setWindowTitle(QStringLiteral("Hilfe"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    // The origin-school topic gets more height for its text. Sizes are in twips, 1440 to the inch:
    // at 96 dpi the width of 7305 becomes 487 pixels.
    const bool origin = topic == Topic::OriginSchools;
    const int dpi = logicalDpiX();
    resize(platform::ui::twipsToPixels(7305, dpi), platform::ui::twipsToPixels(origin ? 5235 : 4335, dpi));

    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("roCoolbar1"));
    QAction* exit = m_toolbar->addAction(QStringLiteral("Exit"));
    // This object name is the key that toolbarClicked compares; renaming it would leave the window
    // without a working exit.
    exit->setObjectName(QStringLiteral("Exit"));
    exit->setToolTip(QStringLiteral("Hilfe schließen"));
    connect(m_toolbar, &QToolBar::actionTriggered, this,
            [this](QAction* action) { toolbarClicked(action->objectName()); });

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFrameShape(QFrame::StyledPanel);
    m_label = new QLabel(origin ? OriginFilterHelpText() : ResidenceFilterHelpText(), frame);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont bold = m_label->font();
    bold.setBold(true);
    m_label->setFont(bold);
    m_label->setMinimumSize(platform::ui::twipsToPixels(6600, dpi),
                            platform::ui::twipsToPixels(origin ? 4350 : 3390, dpi));
    auto* inner = new QVBoxLayout(frame);
    inner->addWidget(m_label);

    auto* layout = new QVBoxLayout(this);
    // Set as the layout's menu bar, the toolbar sits at the top edge, outside the layout's
    // margins.
    layout->setMenuBar(m_toolbar);
    layout->addWidget(frame);
    core::ui::CentreForm(this, parent);
}

QString FilterHelpWindow::formNameOf(Topic topic)
{
    return topic == Topic::OriginSchools ? QStringLiteral("frmHSNRHelp") : QStringLiteral("frmORTHelp");
}

void FilterHelpWindow::toolbarClicked(const QString& key)
{
    if (key == u"Exit")
        done(QDialog::Accepted);
}

// Left empty on purpose: QDialog would otherwise close on Esc.
void FilterHelpWindow::reject()
{
}

}  // namespace school::ui

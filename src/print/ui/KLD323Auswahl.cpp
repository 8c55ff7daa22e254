/*
 * Builds a window with one frame of three sort options and one of two extent options, and stores
 * the chosen indexes in the application's print request. The constructor sets the defaults, and
 * activate() then fits the order to the school form whenever the window is shown or becomes the
 * active one. The OK button reaches confirm() through the base class, which fills m_app.print
 * before it runs the preview callback.
 */
#include "print/ui/KLD323Auswahl.h"

#include "core/App.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/qt/WidgetTwips.h"

#include <QEvent>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace print::ui {

using platform::ui::qt::twipsRect;

KLD323Auswahl::KLD323Auswahl(core::App& app, std::function<void()> showPrintPreview, QWidget* parent)
    : SelectionDialog(app, std::move(showPrintPreview), QStringLiteral("KLD323Auswahl"),
                      QStringLiteral("Auswahl KLD323"), {3000, 1800, 5730, 3150}, true, parent)
{
    m_sortFrame = new QGroupBox(QStringLiteral("Sortieren nach"), this);
    m_sortFrame->setObjectName(QStringLiteral("frasortieren"));
    m_sortFrame->setGeometry(twipsRect(this, 240, 120, 2580, 1920));
    const QString sortCaptions[] = {QStringLiteral("Klassenkurzbez."), QStringLiteral("Lehrer/ Lehrerin"),
                                    QStringLiteral("Lfd.nr./  TKM")};
    for (int i = 0; i < 3; ++i) {
        m_sort[i] = new QRadioButton(sortCaptions[i], m_sortFrame);
        m_sort[i]->setObjectName(u"Optsort" + QString::number(i));
        m_sort[i]->setGeometry(twipsRect(this, 240, 360 + i * 480, 2220, 375));
    }
    m_sort[0]->setChecked(true);

    m_dataFrame = new QGroupBox(QStringLiteral("Daten"), this);
    m_dataFrame->setObjectName(QStringLiteral("fradaten"));
    m_dataFrame->setGeometry(twipsRect(this, 3000, 120, 2460, 1920));
    const QString dataCaptions[] = {QStringLiteral("alle"), QStringLiteral("nur Klassendaten")};
    for (int i = 0; i < 2; ++i) {
        m_data[i] = new QRadioButton(dataCaptions[i], m_dataFrame);
        m_data[i]->setObjectName(u"Optdaten" + QString::number(i));
        m_data[i]->setGeometry(twipsRect(this, 240, 360 + i * 480, 2100, 375));
    }
    m_data[0]->setChecked(true);

    addButtons(600, 3360, 2340);
}

void KLD323Auswahl::showEvent(QShowEvent* event)
{
    activate();
    QWidget::showEvent(event);
}

void KLD323Auswahl::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        activate();
    QWidget::changeEvent(event);
}

// Reads the blank-form flag and the school form afresh on each run, so a change made while another
// window was active takes effect on return.
void KLD323Auswahl::activate()
{
    if (m_app.print.PrintBlankForm) {
        m_sortFrame->setEnabled(false);
        for (QRadioButton* option : m_sort)
            option->setEnabled(false);
        return;
    }
    const QString form = m_app.school.SchoolForm.trimmed();
    const bool vocational = form == u"BK" || form == u"SB";
    m_sort[2]->setEnabled(vocational);
    // Chosen anew on every activation: "SB" checks index 2, "WB" index 0. Checking one option
    // clears the others, because Qt keeps radio buttons of one parent exclusive.
    m_sort[vocational ? 2 : 0]->setChecked(true);
    m_sort[1]->setEnabled(form != u"WB" && form != u"FW");
}

void KLD323Auswahl::confirm()
{
    m_app.ui.setBusyCursor(true);
    // The loop index is itself the stored sort order, so moving a caption in the constructor would
    // change what a stored number stands for.
    for (int i = 0; i < 3; ++i)
        if (m_sort[i]->isChecked())
            m_app.print.ClassPrintSortOrder = i;
    m_app.print.ClassPrintExtent = m_data[1]->isChecked() ? 1 : 0;
    if (m_app.print.PrintBlankForm) {
        m_app.print.BlankFormLines = 36;
        m_app.print.BlankFormCopies = 1;
    }
    if (m_showPrintPreview)
        m_showPrintPreview();
    m_app.ui.setBusyCursor(false);
    close();
}

}  // namespace print::ui

/*
 * Lets the user pick the order and the extent of a printout and passes both to
 * ApplyTeacherPrintSelection. The sort options sit in a button group so that applyBlankForm() can
 * clear them both, which confirm() then reads as no order. That state is applied at construction,
 * on showing and on activation, while the flag PrintBlankForm is set.
 */
#include "print/ui/LID123Auswahl.h"

#include "core/App.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/qt/WidgetTwips.h"
#include "print/TeacherPrintSelection.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace print::ui {

using platform::ui::qt::twipsRect;

LID123Auswahl::LID123Auswahl(core::App& app, std::function<void()> showPrintPreview, QWidget* parent)
    : SelectionDialog(app, std::move(showPrintPreview), QStringLiteral("LID123Auswahl"),
                      QStringLiteral("Auswahl LID123"), {3255, 1815, 5670, 3255}, false, parent)
{
    m_sortFrame = new QGroupBox(QStringLiteral("Sortieren nach"), this);
    m_sortFrame->setObjectName(QStringLiteral("frasortieren"));
    m_sortFrame->setGeometry(twipsRect(this, 240, 120, 2460, 1440));
    m_byName = new QRadioButton(QStringLiteral("Name"), m_sortFrame);
    m_byName->setObjectName(QStringLiteral("Optsort1"));
    m_byName->setGeometry(twipsRect(this, 240, 360, 2040, 375));
    m_byCode = new QRadioButton(QStringLiteral("Abkürzung"), m_sortFrame);
    m_byCode->setObjectName(QStringLiteral("Optsort0"));
    m_byCode->setGeometry(twipsRect(this, 240, 840, 2040, 375));
    // The ids follow the object names, not the position on screen: "Name" stands on top but has id
    // 1, "Abkürzung" below it has id 0.
    m_sortGroup = new QButtonGroup(this);
    m_sortGroup->addButton(m_byCode, 0);
    m_sortGroup->addButton(m_byName, 1);
    m_byName->setChecked(true);

    m_dataFrame = new QGroupBox(QStringLiteral("Daten"), this);
    m_dataFrame->setObjectName(QStringLiteral("fraDaten0"));
    m_dataFrame->setGeometry(twipsRect(this, 2940, 120, 2460, 1440));
    m_all = new QRadioButton(QStringLiteral("alle"), m_dataFrame);
    m_all->setObjectName(QStringLiteral("optdaten0"));
    m_all->setGeometry(twipsRect(this, 240, 360, 2040, 375));
    m_basic = new QRadioButton(QStringLiteral("nur Grunddaten"), m_dataFrame);
    m_basic->setObjectName(QStringLiteral("optdaten1"));
    m_basic->setGeometry(twipsRect(this, 240, 840, 2040, 375));
    // These two are in no button group; they exclude each other because they share m_dataFrame as
    // parent.
    m_all->setChecked(true);

    addButtons(600, 3300, 1920);
    applyBlankForm();
}

void LID123Auswahl::showEvent(QShowEvent* event)
{
    applyBlankForm();
    QWidget::showEvent(event);
}

void LID123Auswahl::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        applyBlankForm();
    QWidget::changeEvent(event);
}

// Works in one direction only: without the flag it returns at once and leaves the options as they
// are. Running it repeatedly gives the same result.
void LID123Auswahl::applyBlankForm()
{
    if (!m_app.print.PrintBlankForm)
        return;
    m_sortFrame->setEnabled(false);
    m_byName->setEnabled(false);
    m_byCode->setEnabled(false);
    // An exclusive group keeps one option checked; none is chosen here.
    m_sortGroup->setExclusive(false);
    m_byName->setChecked(false);
    m_byCode->setChecked(false);
    // Making the group exclusive again does not check an option by itself, so both stay cleared.
    m_sortGroup->setExclusive(true);
}

void LID123Auswahl::confirm()
{
    m_app.ui.setBusyCursor(true);
    // None is reached when both options are cleared, as applyBlankForm() leaves them.
    const TeacherSortChoice sort = m_byCode->isChecked()   ? TeacherSortChoice::Code
                                   : m_byName->isChecked() ? TeacherSortChoice::Name
                                                           : TeacherSortChoice::None;
    ApplyTeacherPrintSelection(m_app.print, sort, m_basic->isChecked());
    if (m_showPrintPreview)
        m_showPrintPreview();
    m_app.ui.setBusyCursor(false);
    close();
}

}  // namespace print::ui

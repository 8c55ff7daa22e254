/*
 * Provides the shared behaviour of the filter dialogs: resolving list entries to keys and closing
 * only through done(). A derived dialog creates its lists and key boxes, hands them to setKeyLists
 * and builds its buttons with buttonRow. From then on a focus loss reaches eventFilter, which has
 * listLostFocus write the resolved key into the hidden box.
 */
#include "school/ui/FilterDialogFrame.h"

#include "core/ui/WindowHelpers.h"
#include "school/OriginFilters.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace school::ui {

FilterDialogFrame::FilterDialogFrame(core::App& app, const QString& formName, const QString& title, QWidget* parent)
    : QDialog(parent), m_app(app)
{
    core::ui::MarkAsForm(this, formName);
    setWindowTitle(title);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
}

QPushButton* FilterDialogFrame::roCommand(int number) const
{
    // Slot 0 stays unused so that the number is the index; a number not built by buttonRow gives
    // null.
    return number >= 1 && number <= 5 ? m_buttons[number] : nullptr;
}

void FilterDialogFrame::setKeyLists(const KeyList& first, const KeyList& second)
{
    m_lists[0] = first;
    m_lists[1] = second;
    for (const KeyList& l : m_lists)
        l.list->installEventFilter(this);
}

QHBoxLayout* FilterDialogFrame::buttonRow(std::initializer_list<Button> buttons)
{
    auto* row = new QHBoxLayout;
    for (const Button& b : buttons) {
        auto* button = new QPushButton(QString::fromUtf16(b.caption), this);
        button->setObjectName(u"roCommand" + QString::number(b.number));
        button->setAutoDefault(false);
        // The number is used as an index unchecked, so it must lie between 1 and 5.
        m_buttons[b.number] = button;
        row->addWidget(button);
        if (b.action)
            connect(button, &QPushButton::clicked, this, b.action);
        else
            connect(button, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    }
    return row;
}

bool FilterDialogFrame::eventFilter(QObject* watched, QEvent* event)
{
    // Opening a popup, such as the list's own drop-down, also takes the focus; the entry is not
    // final then and is not resolved.
    if (event->type() == QEvent::FocusOut
        && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        if (watched == m_lists[0].list)
            listLostFocus(0);
        else if (watched == m_lists[1].list)
            listLostFocus(1);
    }
    return QDialog::eventFilter(watched, event);
}

void FilterDialogFrame::listLostFocus(int list)
{
    const KeyList& l = m_lists[list];
    if (l.list->currentText().isEmpty())
        return;
    // Clearing first means the box's textChanged can fire twice, once for the empty key and once
    // for the new one.
    l.key->clear();
    bool ambiguous = false;
    l.key->setText(ResolveListEntry(m_app, l.kind, l.list->currentText(), &ambiguous));
    if (ambiguous) {
        l.list->setEditText(QString());
        l.list->setFocus();
    }
}

void FilterDialogFrame::reject() {}

void FilterDialogFrame::closeEvent(QCloseEvent* event)
{
    // Calls done() directly because QDialog's own handler goes through reject(), which does
    // nothing here.
    done(QDialog::Rejected);
    event->accept();
}

}  // namespace school::ui

/*
 * Builds a bar of text buttons that are found again by a string key. addKey() wires a button so
 * that a press emits keyPressed() with the key, and the other adders go through it, so their
 * buttons are all in the hash that the state calls and press() read. For a key that was not added,
 * the setters and press() do nothing and the queries answer false.
 */
#include "surveys/common/ui/SurveyToolbar.h"

#include <QAction>

namespace surveys::common::ui {

SurveyToolbar::SurveyToolbar(QWidget* parent) : QToolBar(parent)
{
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setMovable(false);
    setFloatable(false);
}

QAction* SurveyToolbar::addKey(const QString& key, const QString& caption, const QString& tip)
{
    QAction* a = addAction(caption.isEmpty() ? key : caption);
    a->setObjectName(key);
    a->setData(key);
    if (!tip.isEmpty())
        a->setToolTip(tip);
    // The lambda keeps its own copy of the key, so the signal carries the key and not the caption:
    // the button "|<" sends "ErsterSatz".
    connect(a, &QAction::triggered, this, [this, key] { emit keyPressed(key); });
    m_actions.insert(key, a);
    return a;
}

void SurveyToolbar::addRecordKeys(const QString& firstTip, const QString& nextTip, const QString& lastTip)
{
    addKey(QStringLiteral("ErsterSatz"), QStringLiteral("|<"), firstTip);
    addKey(QStringLiteral("Zurück"), QStringLiteral("<"), QStringLiteral("Zurück"));
    addKey(QStringLiteral("Weiter"), QStringLiteral(">"), nextTip);
    addKey(QStringLiteral("LetzterSatz"), QStringLiteral(">|"), lastTip);
    addSeparator();
    addKey(QStringLiteral("Einfügen"), {}, QStringLiteral("Satz einfügen"));
    addKey(QStringLiteral("Abbrechen"), {}, QStringLiteral("Einfügen abbrechen"));
    addKey(QStringLiteral("Löschen"), {}, QStringLiteral("Satz löschen"));
    addSeparator();
}

QAction* SurveyToolbar::insertKey(const QString& before, const QString& key, const QString& caption,
                                  const QString& tip)
{
    QAction* a = addKey(key, caption, tip);
    if (QAction* next = action(before)) {
        // addKey() has already put the button at the end. removeAction() only takes it off the bar
        // without deleting it, so its connection and hash entry still hold when it goes back in
        // before `next`.
        removeAction(a);
        insertAction(next, a);
    }
    return a;
}

void SurveyToolbar::setKeyEnabled(const QString& key, bool enabled)
{
    if (QAction* a = action(key))
        a->setEnabled(enabled);
}

bool SurveyToolbar::isKeyEnabled(const QString& key) const
{
    const QAction* a = action(key);
    return a && a->isEnabled();
}

void SurveyToolbar::setKeyVisible(const QString& key, bool visible)
{
    if (QAction* a = action(key))
        a->setVisible(visible);
}

bool SurveyToolbar::isKeyVisible(const QString& key) const
{
    const QAction* a = action(key);
    return a && a->isVisible();
}

void SurveyToolbar::press(const QString& key)
{
    QAction* a = action(key);
    // trigger() takes the same route as a click, through triggered() to keyPressed().
    if (a && a->isEnabled() && a->isVisible())
        a->trigger();
}

}  // namespace surveys::common::ui

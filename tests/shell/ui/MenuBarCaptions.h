#pragma once

#include "shell/ui/frmHMenue.h"

#include <QAction>
#include <QMenuBar>
#include <QStringList>

namespace shell_testing {

// A menu text as the user reads it: the access key's "&" left out, "&&"
// shown as "&".
inline QString readText(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    return text.replace(u'\x01', u'&');
}

// The captions of the visible menus of the main window's menu bar, as the
// user reads them.
inline QStringList menuBarCaptions(const shell::ui::frmHMenue& w)
{
    QStringList result;
    for (const QAction* a : w.menuBar()->actions()) {
        if (a->isVisible())
            result.append(readText(a->text()));
    }
    return result;
}

// The access keys of the visible entries of a menu bar or menu, in order
// (a blank for an entry without one).
inline QString accessKeys(const QList<QAction*>& actions)
{
    QString keys;
    for (const QAction* a : actions) {
        if (!a->isVisible() || a->isSeparator())
            continue;
        const QString text = QString(a->text()).replace(QStringLiteral("&&"), QString());
        const qsizetype at = text.indexOf(u'&');
        keys += at >= 0 && at + 1 < text.size() ? text.at(at + 1).toLower() : QChar(u' ');
    }
    return keys;
}

}  // namespace shell_testing

#pragma once

#include "shell/ui/frmHMenue.h"

#include <QAction>
#include <QMenuBar>
#include <QStringList>

namespace shell_testing {

// The captions of the visible menus of the main window's menu bar, as the
// user sees them.
inline QStringList menuBarCaptions(const shell::ui::frmHMenue& w)
{
    QStringList result;
    for (const QAction* a : w.menuBar()->actions()) {
        if (a->isVisible())
            result.append(a->text());
    }
    return result;
}

}  // namespace shell_testing

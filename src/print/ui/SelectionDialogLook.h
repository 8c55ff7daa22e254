#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QWidget>

namespace print::ui {

// The look the printout selection dialogs share: bold MS Sans Serif 8.25
// on the light grey of the dialogs' design.
inline void ApplySelectionDialogLook(QWidget* dialog)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(8.25);
    font.setBold(true);
    dialog->setFont(font);
    QPalette palette = dialog->palette();
    palette.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    // Greyed options stay readable on the grey dialog: the style's light
    // grey for disabled text would vanish on it.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
    dialog->setPalette(palette);
    dialog->setAutoFillBackground(true);
}

}  // namespace print::ui

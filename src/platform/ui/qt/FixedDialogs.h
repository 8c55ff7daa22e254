#pragma once

namespace platform::ui {

// Makes every dialog of the application keep the size it opens with, as a
// dialog of the program's desktop does: a dialog a person can resize gets a
// window manager's resize handle, a thin frame strip below its buttons, and
// a file dialog its size grip besides. Installed once per application;
// later calls do nothing. Message boxes are of a fixed size already.
void KeepDialogsAtTheirOpeningSize();

}  // namespace platform::ui

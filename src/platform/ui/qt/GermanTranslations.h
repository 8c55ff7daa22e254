#pragma once

namespace platform::ui {

// Loads Qt's own German texts (the standard buttons "Ja", "Nein",
// "Abbrechen", the file dialog's labels, ...) into the application, once
// per process. The programs speak German whatever the desktop's language;
// a system without the translation keeps Qt's English texts. False when
// they could not be loaded.
bool InstallGermanQtTranslations();

}  // namespace platform::ui

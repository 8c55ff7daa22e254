#pragma once

#include <QString>

#include <functional>

// What a survey window asks of the main window and its menus, which live in
// a higher layer: the program's wiring (the forms table) fills it from the
// main window's rules. A service left empty is passed over.
namespace surveys::common {

struct SurveyShell {
    // Leaves the active survey window: its placement is kept, it is
    // unloaded and the survey menus come back.
    std::function<void()> closeSurveyForm;
    // Prints the active survey form ("Beleg drucken").
    std::function<void()> printActiveForm;
    // Shows a window by its form name, modeless or modally.
    std::function<void(const QString& form)> showForm;
    std::function<void(const QString& form)> showFormModal;
    // The origin-school items of the Hilfe menu, by the school's kind.
    std::function<void()> showOriginSchoolMenuItems;
    // A menu item of the main window by its name: visible, caption.
    std::function<void(const QString& item, bool visible)> setMenuItemVisible;
    std::function<void(const QString& item, const QString& caption)> setMenuItemCaption;
    // The error window with the stored findings of one record (Beleg and Id
    // of PlausiTabelle): it opens when it is not loaded, else it only takes
    // the Beleg and Id.
    std::function<void(int beleg, const QString& id)> showErrorWindow;
    // The teaching distribution of the school's kind, over the window that
    // asks for it.
    std::function<void()> openTeachingForm;
    // The import menu's items of a form kind (1: the teacher window's).
    std::function<void(int kind)> showImportMenuItems;
    // The class windows' reset of the program-wide origin-school list
    // (App::OriginSchoolList) to every school of the survey year.
    std::function<void(bool vocational)> resetOriginSchoolList;
    // "Beleg prüfen" of the open survey window.
    std::function<void()> checkSelectedBeleg;
    // The office's default data decrypted and read with none of the kinds
    // applied to the survey tables (addresses, teachers, leavers): only the
    // teachers' identification list VorgabeLID is filled.
    std::function<void()> readDefaultDataUnapplied;
    // The class records built again from the imported pupils ("Bilden der
    // Klassen"); the builder shows its own messages.
    std::function<void()> buildClassesFromPupils;
};

}  // namespace surveys::common

#pragma once

#include "platform/ui/MenuModel.h"

#include <QString>

#include <span>

// The evaluation program's main window without widgets: its menus, what its
// load reads and shows, the report items and "Schuldaten".
namespace evaluation {

struct Evaluation;

// The menu bar of the main window, in menu order.
std::span<const platform::ui::MenuNodeDef> EvaluationMenuTree();

// The school-form text of the caption by the two-character school form;
// three schools have a text of their own.
QString SchoolFormText(const QString& schoolForm, const QString& schoolNumber);

// What the main window shows after its load.
struct MainWindowState {
    QString caption;
    bool teacherMenuEnabled = true;
    QString hoursMenuCaption;  // "&Lehrerstunden" or "&Lehrerminuten"
};

// The load of the main window: the school's form, time model and stored
// number, whether the teacher reports have data (a failing count leaves them
// enabled), the school record refreshed, the caption. A failing step is
// passed over and the window still shows.
MainWindowState LoadMainWindow(Evaluation& ev);

// The hours menu's caption for a time model.
QString HoursMenuCaption(const QString& timeModelCode);

// A report item of the menu: its report word, the window it shows and, for
// the non-teaching activities, by reason or per teacher.
struct ReportItem {
    const char16_t* menuItem;
    const char16_t* reportWord;
    const char16_t* window;
    int reductionsByReason;  // -1: not set by the item
};
const ReportItem* FindReportItem(const QString& menuItem);

// Sets ReportFileStem (report word and the program date's year) and, where
// the item says, ReductionsByReason; the window to show.
QString ChooseReport(Evaluation& ev, const ReportItem& item);

// "Schuldaten": true when the school has a stored Satz01 row, else the
// notice "Bitte geben Sie Ihre Schuldaten in KVQPC ein." and false.
bool SchoolDataAvailable(Evaluation& ev);

}  // namespace evaluation

#pragma once

#include "core/setup/SetupState.h"
#include "platform/ui/Measures.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <span>
#include <utility>

class QComboBox;
class QLineEdit;
class QToolBar;
class QWidget;

namespace core::ui {

// Set on a form while the program unloads it, so that the form tells its
// close from a close the user makes with the title bar.
inline constexpr const char* kUnloadingProperty = "formUnloading";

// Makes the close button of the title bar of the form's frame (the child
// window of the main window's area that the form is put into) take the
// form's own way out, `leave`, which asks what it asks and unloads the form
// through the program; a close the program makes itself (the form carries
// kUnloadingProperty then) goes on. Call it before the form is put into
// its frame.
void LeaveByOwnWayOnTitleBarClose(QWidget* form, std::function<void()> leave);

// Gives a window its form name, by which IsFormLoaded finds it.
void MarkAsForm(QWidget* form, const QString& name);

// True while a window with that form name exists, shown or hidden.
bool IsFormLoaded(const QString& name);

// The loaded window of that form name (any case), or null.
QWidget* FindForm(const QString& name);

// The form names of every loaded window, shown or hidden.
QStringList LoadedFormNames();

// Where a window of size `form` goes: the middle of the screen when there is
// no parent (may be negative for a window larger than the screen), else the
// middle of the parent, with negative coordinates raised to 0.
QPoint CentredPosition(const QSize& form, const std::optional<QRect>& parent, const QSize& screen);

// Closes a window: its frame in the main window's area where it stands in
// one, else the window itself.
void CloseForm(QWidget* form);

// Calls `activated` whenever the frame of `form` becomes the active one in
// the main window's area (the first area among its parents; none: never).
void OnFrameActivated(QWidget* form, const std::function<void()>& activated);

// Places form in the middle of parent, or of its screen when parent is null.
void CentreForm(QWidget* form, QWidget* parent);

// The width a window of its own needs for its title bar to show the title
// whole: the title in bold (as window managers draw it) beside the window's
// icon and the buttons minimise, maximise and close, which a window manager
// may draw whatever the window's flags ask.
int TitleBarWidth(const QWidget* window);

// The width a box needs to show `text` whole, from its left edge, without
// scrolling it: the text with the box's frame and margins as its style draws
// them.
int LineEditWidthFor(const QLineEdit* box, const QString& text);

// Tab (for Tab and Enter) or Escape sent to the focused window, so that Enter
// in a grid cell moves on as Tab does. Other key codes send nothing; the
// result says whether a key was sent.
bool EnterToTab(int keyCode);

// Enter typed while a grid cell is being edited becomes Tab (EnterToTab): the
// entry is completed and the next cell goes into edit. True when the key was
// taken, so that the grid does nothing more with it.
bool EnterInCellToTab(int key, bool inEditor);

// Adds a toolbar's keys in order, each {key, tip} an action named and
// captioned by its key; a null key stands for a separator. A press hands the
// key to `pressed`.
void AddToolbarKeys(QToolBar* bar, std::span<const std::pair<const char16_t*, const char16_t*>> keys,
                    const std::function<void(const QString& key)>& pressed);

// Width of a combo box's drop-down list, given in a scale mode.
void SetComboDropWidth(QComboBox* combo, double width, platform::ui::ScaleMode scaleMode);

// Makes owner the owner of form: form stays above owner and goes with it.
void SetOwnerWindow(QWidget* form, QWidget* owner);

// The window state (0 normal, 1 minimised, 2 maximised) and the position and
// size in twips of a window, or of the MDI frame around it.
WindowPlacement PlacementOf(const QWidget* form);

}  // namespace core::ui

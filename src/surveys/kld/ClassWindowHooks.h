#pragma once

#include <QString>

namespace core {
class App;
}

namespace surveys::kld {

// What the class tools ask of an open class window (frmKLD323, frmKLD323BK).
// The window implements it beside core::FormWindow and registers with
// App::forms as every window does; the tools find it there by its name.
class ClassWindowHooks {
public:
    virtual ~ClassWindowHooks() = default;

    // The colour of the total-error button "Gesamtfehler" (a Windows colour
    // number, red in the low byte).
    virtual quint32 totalErrorButtonColour() const = 0;
    // Colours the totals-sheet button roCommand1.
    virtual void setTotalsButtonColour(quint32 colour) = 0;
    // Reads the class grid's rows again, when it has rows, and makes the
    // first one current.
    virtual void requeryClassGridAtFirstRow() = 0;

    // Before the class records are built again from imported pupils: the
    // grids let go of their rows (an edit not yet stored is dropped), so
    // that the build can replace them. A window that holds no rows has
    // nothing to let go of.
    virtual void releaseRowsForRebuild() {}
    // After such a build, however it ended: the grids read their rows again,
    // the class grid at its first row.
    virtual void rereadRowsAfterRebuild() {}
};

inline constexpr const char16_t* kGeneralClassWindow = u"frmKLD323";
inline constexpr const char16_t* kVocationalClassWindow = u"frmKLD323BK";

// The loaded class window of that form name; null when it is not loaded.
ClassWindowHooks* OpenClassWindow(core::App& app, const QString& formName);

}  // namespace surveys::kld

#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace testing_support {

// A text of a shown window that the user cannot read whole, or a control
// the window does not show.
struct FitProblem {
    QString widget;  // class and object name, with the window's
    QString text;    // the text concerned
    QString what;    // what is wrong with it
};

// Looks at a shown window as a person sees it: every visible label, button,
// check box, radio button, group box title, tab, header section, footer
// text, sub-window title and the title of a window of its own must fit the
// room its widget has (its width by the font's metrics against the room the
// widget draws it in; wrapped labels by their height; a title beside the
// title bar's buttons, for a window of its own all the buttons a window
// manager may draw); every visible child must lie inside its window; a check
// box or radio button must have a caption; no label or button places its
// words with runs of blanks; a column header must not be a field name
// ("K81JG", "X98PER"); a line edit's text must fit inside its frame; a
// toolbar must not hide keys behind its extension button; a window of the
// main window's area that is not maximised must not hide columns behind a
// horizontal scroll bar where the area has room to show them, nor a table
// hide columns behind one where its own window has free room beside it; a
// window of its own must not let itself be made smaller than its layout
// needs; a dialog of its own must keep its size (no resize handle of a
// window manager below its buttons, no size grip); a footer text must not
// stand in a column the grid hides.
// Children of a scrolled area count only against the area they scroll in.
QList<FitProblem> FitProblems(QWidget* window);

// A window of the main window's area that is not maximised must be no
// larger than the area. Its size is the one it took when it opened on a
// screen: the area of another screen says nothing about it.
QList<FitProblem> AreaProblems(QWidget* window);

// The problems as lines for a test's failure message.
QString Describe(const QList<FitProblem>& problems);

}  // namespace testing_support

#pragma once

#include "shell/ShellContext.h"

#include <QString>

namespace core {
struct SchoolContext;
}

// The survey-window menus "Bearbeiten", "Summen" and "Folgezeilen": the
// comment window of the open survey form, the sums windows and the follow
// lines of the teaching distribution.
namespace shell {

// The record prefix and form label the comment window writes for the open
// survey window (ActiveSurveyFormName); both empty for any other window.
struct CommentContext {
    QString code;
    QString name;
};
CommentContext CommentContextOf(const QString& surveyFormName);
// Sets CommentBelegCode and CommentBelegName from the open survey window.
void SetCommentContext(ShellContext& ctx);
// "Kommentarfenster/Kontaktperson" of "Bearbeiten": the context, then the
// comment window modally.
void OpenCommentWindowOfSurveyForm(ShellContext& ctx);

// "Schülersummen": the totals sheet of the school kind.
QString StudentTotalsForm(const core::SchoolContext& school);
void ShowStudentTotals(ShellContext& ctx);

// The sums windows of the teaching distribution, modally; "Stundensumme
// Fächer" and "Stundensumme Lehrer" are refused at Waldorf schools.
void ShowSumsWindow(ShellContext& ctx, const QString& form, bool refusedAtWaldorfSchools);

// "Schüler-Folgezeile" ("F") and "Team-Teaching-Folgezeile" ("T"): a row
// being added is stored first; nothing on an empty grid.
void AddFollowLineCommand(ShellContext& ctx, const QString& kind);

// "Klasse umbenennen": the class under the cursor of the active class
// window, a row being added stored first; nothing on an empty grid or when
// the row cannot be stored.
void RenameClassCommand(ShellContext& ctx);

}  // namespace shell

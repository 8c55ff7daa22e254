#pragma once

#include <QString>
#include <QStringList>

namespace core {
struct SchoolContext;
}

// The survey windows by name, as the menus open and close them.
namespace shell {

// The windows the main window treats as the open survey window, in the
// order in which they are looked for.
const QStringList& SurveyFormNames();

// The teaching-distribution window of the school kind.
QString TeachingFormName(const core::SchoolContext& school);

// The name of the open survey window among the loaded windows, "" when
// none: while the teaching window shows one teacher's rows (it was opened
// over the teacher window) that teaching window, else the first loaded
// survey window.
QString ActiveSurveyFormNameOf(const QStringList& loadedForms, bool teachingFilteredByTeacher,
                               const core::SchoolContext& school);

}  // namespace shell

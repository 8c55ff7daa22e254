#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace core {
class App;
class OpenForms;
}
namespace plausi::data {
class OpenSurveyWindows;
}

// The explanation of a finding: which rows of the office's rule tables the
// check would have accepted. One statement per survey form that can be open
// and per error code (and, where the rule tables differ, per school kind,
// school form or school number), narrowed to the school and to the values of
// the record under the cursor of the open form. Every value of the school or
// of a grid cell is bound as a parameter, so a quote in a cell can neither
// break nor change a statement.
namespace errors {

// The open survey form the explanation reads: the first of these that is
// open, in this order.
enum class ExplanationContext {
    Teacher,       // frmLID123 while the teaching distribution is not open
    Class,         // frmKLD323 or frmKLD323BK
    Teaching,      // one of the teaching-distribution windows
    SchoolData7,   // sheet 7 of the school data
    Leavers,       // one of the leaver windows
    Examination,   // examination results
    AgeStructure,  // the age-structure sheet of the class data
    None,
};

ExplanationContext ExplanationContextOf(const core::OpenForms& forms);

// The database file a statement reads.
enum class ExplanationDatabase { KeyTables, SchoolDirectory, Survey, Admin };

struct ExplanationQuery {
    QString statement;  // empty: the code has no statement in its context
    QVariantList params;
    ExplanationDatabase database = ExplanationDatabase::KeyTables;
    // A caption of the window other than "Erläuterungen", or empty.
    QString windowCaption;
    // A read the statement is built from failed: the statement is not to
    // be used, the failure is shown as the window's load error.
    platform::Status loadFailure;
};

// What a statement reads besides the school: the code (trimmed) and the
// detail text of the finding selected in the error window.
struct ExplanationRequest {
    ExplanationContext context = ExplanationContext::None;
    QString code;
    QString info;
};

// The statement of a code in its context. Some codes look at the school's
// classes or lessons first (the attached school forms in use, the main line
// of a lesson); the grids of the open windows are read through windows.
ExplanationQuery ExplanationQueryFor(core::App& app, const plausi::data::OpenSurveyWindows& windows,
                                     const ExplanationRequest& request);

// Marks each of the school's attached school forms (AttachedSchoolForms,
// already loaded) that at least one stored class uses.
platform::Status MarkAttachedFormsInUse(core::App& app);

// Grade, class letter, kind of group, subject and educational track of the
// main line of a lesson, from the lines the teaching window's check data
// read for the line under the cursor; all empty when none is found.
struct MainLineValues {
    QString grade;
    QString classLetter;
    QString groupKind;
    QString subject;
    QString track;
};
platform::Result<MainLineValues> MainLineOf(core::App& app, const plausi::data::OpenSurveyWindows& windows,
                                            const QString& lessonNumber);

}  // namespace errors

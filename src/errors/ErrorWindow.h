#pragma once

#include "core/forms/OpenForms.h"
#include "platform/base/Result.h"
#include "platform/db/BoundStatement.h"

#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

namespace core {
class App;
class OpenForms;
}
namespace platform::db {
class Database;
}

// The error window (frmFehler) without its widgets: which findings it lists,
// how a finding is coloured, when "Erläuterungen" is offered for a code and
// what a click on it does.
namespace errors {

// The survey form whose explanations the error window offers: the first of
// these that is open, in this order.
enum class ErrorWindowContext {
    Teacher,       // LID123 while the teaching distribution is not open
    Class,         // KLD323
    Teaching,      // UVD223
    Leavers,       // SCD012
    Examination,   // examination results
    AgeStructure,  // age-structure sheet of the class data
    SchoolData,    // one of the six SCD011 sheets
    None,          // boarding places, language level, ... or no form
};

ErrorWindowContext ErrorWindowContextOf(const core::OpenForms& forms);

// The explanation files the teaching-distribution checks write beside
// KVQPC.MDB.
inline constexpr const char16_t* kClassGermanFile = u"KID_Erl.dat";
inline constexpr const char16_t* kClassMathsFile = u"KIM_Erl.dat";
inline constexpr const char16_t* kUpperSchoolFemaleFile = u"UKF_Erl.dat";
inline constexpr const char16_t* kIdenticalUnitsFile = u"TI001W.dat";

// The explanation file of a code ("UKF", "KID", "KIM", "TI001"), or empty.
QString ExplanationFileOf(const QString& code);

// The path of an explanation file in SurveyDbDir, found whatever its case;
// empty when it does not exist.
QString FindExplanationFile(const core::App& app, const QString& fileName);

struct ExplanationButton {
    bool enabled = false;
    QString caption = QStringLiteral("&Erläuterungen");
};

// The state of "Erläuterungen" for the current finding: its code (trimmed
// here) and its detail.
ExplanationButton ExplanationButtonFor(const core::App& app, ErrorWindowContext context, const QString& code,
                                       const QString& info);

// The colour of a finding's class ("1" hard error, "2" must-error, "3"
// hint) as a Windows colour value; none for any other class.
std::optional<quint32> ErrorClassColour(const QString& art, bool redWeaknessColours);

// The legend boxes: hard error, must-error, hint.
quint32 HardErrorLegendColour(bool redWeaknessColours);
inline constexpr quint32 kMustErrorLegendColour = 4227327;
inline constexpr quint32 kHintLegendColour = 65535;

// "n von m".
QString ErrorWindowStatus(int row, int rowCount);

inline constexpr const char16_t* kNoErrorText = u"kein Fehler vorhanden";

// What a click on "Erläuterungen" does for a code as stored in the list.
// The reconciliation codes set ReconciliationErrorCode and show
// frmAbgleichKLDUVD, the file codes show their message, any other code sets
// ExplainedErrorCode and shows frmErläuterungen; windows are shown through
// showFormModal. A file gone since the row became current is reported by
// name.
void ExplainError(core::App& app, const QString& storedCode,
                  const std::function<void(const QString& form)>& showFormModal);

// The texts of the file messages from the lines of their file.
QString UpperSchoolFemaleMessage(const QStringList& lines, const QString& lineBreak);
QString IdenticalUnitsMessage(const QStringList& lines, const QString& lineBreak);
QString TooFewParticipantsMessage(const QString& subject, const QStringList& lines, const QString& lineBreak);

// KVQVW.MDB opened read-only on a connection of its own, as the error window
// and the error-list printouts read the findings (the workspace user and the
// database password of the settings).
platform::Result<std::unique_ptr<platform::db::Database>> OpenFindingsReader(core::App& app);

// The statement of the error window's list for CurrentBeleg and
// CurrentCheckId, its values bound (only codes beginning with "K" while a
// reconciliation window of the examination results is loaded): Symbol,
// Art, FText and Info ordered by Art and Symbol.
using ErrorListQuery = platform::db::BoundStatement;
ErrorListQuery ErrorWindowListSql(core::App& app);

// The loaded error window as the rules see it.
class ErrorWindowView : public core::FormWindow {
public:
    // Reads the list of CurrentBeleg and CurrentCheckId again and shows it.
    virtual void Rebind() = 0;
    // The detail text of the finding under the cursor ("Info").
    virtual QString SelectedInfo() const { return {}; }
};

// Opens the error window for the findings of a Beleg and an Id: sets
// CurrentBeleg and CurrentCheckId; a window already loaded is bound to the
// new list instead of a second one being opened (showFormModal opens
// "frmFehler" otherwise).
void ShowErrorWindow(core::App& app, int beleg, const QString& checkId,
                     const std::function<void(const QString& form)>& showFormModal);

}  // namespace errors

#pragma once

#include "platform/base/Result.h"
#include "platform/db/BoundStatement.h"
#include "surveys/kld/ClassNumbering.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <optional>

namespace core {
class App;
struct SchoolContext;
}

// The pupil totals sheets: the school's own control numbers (Satz84) beside
// the same totals summed over its classes, and its pupils per address
// (Satz88). The six sheets of the school kinds are one design; each kind is
// one row of data (TotalsSheetFor), the window only shows what it says.
namespace surveys::kld {

// One line of control numbers: a pair of boxes (all pupils, female pupils)
// with the class sums beside them, or a heading with sums and no boxes.
struct TotalsSheetLine {
    QString code;     // the line of the paper form ("91"); empty for a heading
    QString label;
    QString total;    // Satz84 column of the "zus." box; empty for a heading
    QString female;   // Satz84 column of the "weibl." box
    int totalSum = -1;   // element of ClassTotals beside the total box; -1 none
    int femaleSum = -1;
    bool hidden = false;
    // Help id of the two boxes; empty: the sheet's own.
    QString boxHelpId;
};

// Which address grid clicks and lists a sheet offers.
enum class AddressGridStyle {
    Full,       // the key's address as its list, clicks on key and count
    CountOnly,  // no list, clicks on the count only, the grid always shown
};

struct TotalsSheet {
    QString form;      // "frmKLD323_SU" ...
    QString caption;
    QVector<TotalsSheetLine> lines;
    // The columns the sheet reads from Satz84; "*" for every column.
    QString columns;
    // Columns a row made by the sheet holds as Null.
    QStringList nullColumns;
    QString helpId;    // of the sheet; empty: none
    // First words of the labels of the two gender boxes.
    QString genderLabelStart;
    // Enter in the last box goes back to the first.
    bool enterWraps = false;
    // Enter in this box keeps the focus (empty: none).
    QString enterStopsAt;
    AddressGridStyle addressGrid = AddressGridStyle::Full;
    // Classes of structure Z01 are left out of the pupils per address.
    bool withoutZ01 = false;
    // The boxes are coloured by the survey (SurveyNumber).
    bool coloursBySurvey = false;
};

inline constexpr const char16_t* kDiverseColumn = u"K84DIV";
inline constexpr const char16_t* kWithoutEntryColumn = u"K84OAGR";

// The sheet of that form name as the school sees it (lines hidden by its
// kind, its help id); no value for a name that is no totals sheet.
std::optional<TotalsSheet> TotalsSheetFor(const QString& form, const core::SchoolContext& school);

// The form names of the six sheets, in the order of the school-kind flags.
QStringList TotalsSheetForms();

// The Satz84 columns of the boxes shown, in the order Enter walks them.
QStringList EnterOrder(const TotalsSheet& sheet);
// The box Enter moves to from a box; the same box when the focus stays.
QString NextBox(const TotalsSheet& sheet, const QString& column);

// What the sheet shows when it opens.
struct TotalsSheetData {
    ClassTotals totals;
    QString importedDiverse;       // K84DIV_SIM, empty when there is none
    QString importedWithoutEntry;  // K84OAGR_SIM
    QMap<QString, QVariant> row;   // the school's Satz84 columns of the sheet
    bool rowCreated = false;
    bool hasAddresses = false;     // a visible Satz88 row exists
};

// Loads a sheet: the pending edit of the open class window's class grid is
// stored first so that it counts, then the class totals, the import counts,
// the Satz84 row (made once, with the program version and Null counts) and
// whether the school has a visible address row. Each step passes over its
// own failure: what it could not read stays empty.
TotalsSheetData LoadTotalsSheet(core::App& app, const TotalsSheet& sheet);

// Makes the school's Satz84 row when it has none: the program version and
// Null in the sheet's count columns. True when a row was made.
platform::Result<bool> EnsureSchoolTotalsRow(core::App& app, const TotalsSheet& sheet);

// Writes the boxes' texts into the school's Satz84 row, an empty box as
// Null; one statement, a failure is returned.
platform::Status SaveSchoolTotals(core::App& app, const QMap<QString, QString>& boxes);

// How a gender box compares with the count of the last import: no mark
// without an import count; else the texts are equal or differ ("05" is not
// "5").
enum class ImportCountMark { None, Same, Differs };
ImportCountMark CompareWithImportCount(const QString& entered, const QString& imported);
inline constexpr const char16_t* kImportCountTip =
    u"Die eingegebene Kontrollzahl weicht von der beim Import ermittelten Anzahl der Schüler ab.";

// The colour of a box of the SG/SR sheet in a survey (Windows colour);
// no value: the normal window colour. Survey 1 or 2: the female boxes
// green; 3: all six; else none.
std::optional<quint32> SurveyBoxColour(int surveyNumber, bool femaleBox);
inline constexpr quint32 kSurveyBoxGreen = 49152;

// The school's visible address rows (K88NSichtbar "0", empty or Null) as
// the address grid binds them.
using AddressRowsQuery = platform::db::BoundStatement;
AddressRowsQuery AddressRowsOf(const core::App& app);

// Pupils of the school's classes at an address (the sum of K81S), without
// classes of structure Z01 when asked; 0 when there are none.
qint64 ClassPupilsAtAddress(core::App& app, const QString& addressKey, bool withoutZ01);

// An address count is a whole number of pupils (digits only).
bool IsPupilCount(const QString& text);

// An address count was changed: its row is stamped with today's date, the
// total check and the class form's checked flag are marked undone. The
// stamp's failure is returned; the marks are made in any case.
platform::Status MarkAddressCountChanged(core::App& app, const QString& addressKey);

// The text of a count for a box: Null as empty.
QString BoxText(const QVariant& value);

}  // namespace surveys::kld

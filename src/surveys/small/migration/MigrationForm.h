#pragma once

#include "platform/base/Result.h"
#include "platform/ui/MessageService.h"
#include "surveys/common/FilterParameters.h"
#include "surveys/common/SurveyColumns.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace core {
class App;
}
namespace surveys::common {
class EntryRefusals;
}

// The migration history (Satz98, Beleg 19) without widgets: one row per
// class of the school, its four counts typed, the class's pupils and
// foreigners beside them read from the class data; the list, its filter and
// sort, the sums, what the window does when it opens, after a stored row and
// when rows are deleted, and the colour of the control-sum button.
namespace surveys::small::migration {

inline constexpr char16_t kMigrationForm[] = u"frmMigration";
inline constexpr int kMigrationBeleg = 19;
inline constexpr int kMigrationHelpVocational = 166;
inline constexpr int kMigrationHelpGeneral = 323043193;
// The highlight of a row without findings, RGB(255, 224, 192).
inline constexpr quint32 kMigrationHighlight = 12640511;
// The control-sum button when the control number is confirmed and agrees,
// RGB(255, 255, 128).
inline constexpr quint32 kControlSumAgrees = 8454143;

inline constexpr char16_t kPupilsColumn[] = u"Insgesamt";
inline constexpr char16_t kForeignersColumn[] = u"Ausländer";
inline const QStringList kMigrationCounts = {QStringLiteral("X98PER"), QStringLiteral("X98ZG"),
                                             QStringLiteral("X98SIE"), QStringLiteral("X98NDVS")};

// "Select ... From SATZ98" without condition and order, and the school's list.
QString MigrationSelect();
QString MigrationListStatement();  // one "?": the school number

// The grid's columns: the key column of the school's kind, the four counts;
// the unbound "Insgesamt", "Ausländer" and "Fehler" are added by the window.
common::ColumnTable MigrationColumns(bool vocational);
// The visible order: key, "Insgesamt", "Ausländer", the four counts, "Fehler".
QStringList MigrationVisibleOrder(bool vocational);

common::FilterParameters MigrationFilterParameters();

// How the filter cell of a shown column compares: the designation of
// vocational colleges as the expression X98XYKL & X98TK, "Fehler" by the
// findings counts, "Insgesamt" and "Ausländer" not at all, the key as text
// and the counts as numbers.
platform::grid::FilterColumn MigrationFilterColumn(const QString& column);

// The two lists of the key filter cells and the fixed one of "Fehler".
struct MigrationFilterList {
    QString statement;  // with "?" for the school number
    QStringList items;
    int listWidthTwips = 0;
    int visibleRows = 10;
};
MigrationFilterList MigrationFilterListOf(const QString& column);

// The window's caption and the header block's texts.
QString MigrationCaption();
QString HeaderCaption(const QString& label);
QString Footnote1();
QString Footnote2();
QString ControlSumButtonCaption();
// The footer tooltips by column; empty: none.
QString FooterTip(const QString& column);

// The class data beside the rows, read once per list: pupils (K81S) and
// foreigners (K81AL) by the key a row matches (K81JG & K81P & K81TK, at
// vocational colleges K81KLAK & K81TK without the classes of track "Z01"),
// and the whole school's sums without "Z01".
struct ClassSums {
    QHash<QString, qint64> pupils;
    QHash<QString, qint64> foreigners;
    qint64 schoolPupils = 0;
    qint64 schoolForeigners = 0;
};
ClassSums LoadClassSums(core::App& app);

// The footer sums of the school's rows, whatever a filter shows.
struct MigrationSums {
    qint64 X98PER = 0, X98ZG = 0, X98SIE = 0, X98NDVS = 0;
};
MigrationSums LoadMigrationSums(core::App& app);

// The classes of the school without track "Z01".
int ClassCount(core::App& app);

// Opening: with classes the rows follow them (SyncMigrationRows, the
// total check's mark cleared so that empty rows stay); without any the
// message "Es sind keine KLD-Daten vorhanden!". The class count.
int PrepareMigrationRows(core::App& app);

// The control-sum button: 8454143 when the sum of X98PER equals the stored
// control number and that is confirmed, else red (pink with the option).
quint32 ControlSumButtonColour(core::App& app);
quint32 ControlSumColour(core::App& app, bool agrees);

// A typed count: digits only, 0 to 32767; empty is 0.
bool ValidateMigrationCount(common::EntryRefusals& refusals, QVariant& value);

// After a stored row: the total check is to be repeated and the form is no
// longer checked.
void MigrationRowStored(core::App& app);

// The delete question for one row or a selection of n rows.
platform::ui::Message DeleteQuestion(int selected);

// Deletes the rows of these class keys and their findings as one unit; a
// failure keeps both and is returned. Then the total check is marked as
// changed.
platform::Status DeleteMigrationRows(core::App& app, const QStringList& keys);

// The refusal of an edit of the key column.
platform::ui::Message KeyColumnRefusal();
// A filter on "Insgesamt" or "Ausländer".
platform::ui::Message NoFilterOnColumn();

// What the check commands ask of an open migration window.
class MigrationWindowHooks {
public:
    virtual ~MigrationWindowHooks() = default;
    virtual void paintControlSumButton(quint32 colour) = 0;
};

}  // namespace surveys::small::migration

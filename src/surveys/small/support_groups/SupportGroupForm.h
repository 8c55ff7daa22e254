#pragma once

#include "platform/base/Result.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <optional>
#include <utility>

namespace core {
class App;
struct SchoolContext;
}

// The support-groups window without widgets: its three variants by school
// kind, their texts, which box shows which column of the school's Satz90
// row and which the user types, the Enter order, and reading and storing
// the row. The window writes only the columns the user types and the
// confirmation, so the counts derived from the class data are never
// overwritten with older ones.
namespace surveys::small::support_groups {

enum class SupportGroupVariant {
    General,     // frmFördergruppen: every school but vocational colleges and Waldorf schools
    Vocational,  // frmFördgrBK
    Waldorf,     // frmFördgrFW
};

SupportGroupVariant SupportGroupVariantOf(const core::SchoolContext& school);
QString SupportGroupFormName(SupportGroupVariant variant);

// A count box Text1(index) and its column; column empty for the vocational
// boxes 18 to 20, which show nothing.
struct SupportGroupBox {
    int index;
    QString column;
    bool typed;  // false: derived from the class data, or unbound
};

// Every box of the variant (6 or 27), by index.
QVector<SupportGroupBox> SupportGroupBoxes(SupportGroupVariant variant);
// The boxes the user types, as the window colours them.
QVector<int> TypedSupportGroupBoxes(SupportGroupVariant variant);
// The boxes that show a column (the "used" boxes, zero-filled).
QVector<int> BoundSupportGroupBoxes(SupportGroupVariant variant);
// The box Enter moves to from a typed box; -1 from any other.
int NextBoxOnEnter(SupportGroupVariant variant, int index);

struct SupportGroupTexts {
    QString caption;  // "Deutschfördergruppen und Internationale Förderklassen"
    int helpContext;
    QString groupCaption;           // above the row captions
    QStringList columnCaptions;     // 3
    QStringList rowCaptions;        // 2 or 9, then "Summe:"
    QString heading;                // Label1
    QString notesCaption;           // Label3(0)
    QString footnotes;              // Label3(1)
    QString helpHint;               // Label3(2)
    QString confirmCaption;         // Check1
};
const SupportGroupTexts& TextsOf(SupportGroupVariant variant);

// The footnotes: each piece after its run of blanks.
QString BuildFootnotes(const QVector<std::pair<int, QString>>& pieces);

// The school's row as the window shows it: box index to value (Null when
// the column is Null), the confirmation and the counts of the last check.
struct SupportGroupRowValues {
    bool found = false;
    QHash<int, QVariant> boxes;
    bool confirmed = false;
    int hard = 0;
    int must = 0;
    int hints = 0;
};
platform::Result<SupportGroupRowValues> ReadSupportGroupRow(core::App& app, SupportGroupVariant variant);

// Whether a box may hold the text: up to four digits (0 to 9999), or empty
// while it is being typed.
bool IsSupportGroupCountText(const QString& text);

// The support groups were changed: the total check is to be repeated and
// the form counts as unchecked.
void SupportGroupsChanged(core::App& app);

// Stores the typed boxes (index to text; an empty text stores 0) and the
// confirmation into the school's row, and nothing else. A text that is no
// count refuses the whole save and nothing is written. The row is never
// added here.
platform::Status StoreSupportGroupRow(core::App& app, SupportGroupVariant variant, const QHash<int, QString>& typed,
                                      bool confirmed);

// The sums of the stored row: groups, participants, newly immigrated.
struct SupportGroupSums {
    int groups = 0;
    int participants = 0;
    int newlyImmigrated = 0;
};
SupportGroupSums SumsOf(SupportGroupVariant variant, const SupportGroupRowValues& row);

// The typed boxes' back colour by the row's counts of its last check, as a
// Windows colour; none for the window's own colour.
std::optional<quint32> SupportGroupBoxColour(const SupportGroupRowValues& row, bool redWeaknessColours);

}  // namespace surveys::small::support_groups

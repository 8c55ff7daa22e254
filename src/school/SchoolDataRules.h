#pragma once

#include "platform/base/Result.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace core {
class App;
struct SchoolContext;
}

// The rules of the school data window that need no widget: the school's
// master record as the window holds it, which parts of the window a school
// sees, and the code tables of its combos.
namespace school {

// The school's row of Satz01 as the window holds it: read whole, changed
// column by column, and saved with the columns that changed since the read,
// so that a save never writes back a column someone else changed meanwhile.
class SchoolRecord {
public:
    // Reads the school's row; without one the record is empty.
    platform::Status load(core::App& app);
    bool exists() const { return m_exists; }
    QVariant value(const QString& column) const;
    // The value as text; "" for Null.
    QString text(const QString& column) const;
    void setValue(const QString& column, const QVariant& value);
    bool hasChanges() const { return !m_changed.isEmpty(); }
    // Writes the changed columns in one statement; nothing without a row.
    platform::Status save(core::App& app);

private:
    bool m_exists = false;
    QString m_number;
    QHash<QString, QString> m_names;     // upper-case name -> column name
    QHash<QString, QVariant> m_values;   // by upper-case name
    QStringList m_changed;               // upper-case names, in order of change
};

// What the layout rules show for the school (aktiviereGridsUndInputs).
struct SchoolDataLayout {
    bool gridAcceptsInput = true;         // the attached forms' grid and toolbar
    bool careFrameVisible = false;        // Frame1 and its check box "Offene Ganztagsschule"
    bool bilingualFrameVisible = false;   // Frame2
    bool contactsFrameVisible = false;    // Frame4
    bool confessionFrameVisible = false;  // Frame5
    bool prisonVisible = false;           // "JVA Schule"
    bool mainFocusVisible = false;        // "Hauptförderschwerpunkt"
    bool hauptschuleTrackVisible = false; // "Hauptschulbildungsgang nach §132c SchG"
    bool allDayVisible = false;           // "Ganztagsschule"
};
SchoolDataLayout LayoutRules(const core::SchoolContext& school);

// The talent-school box is shown (the load's rule).
bool TalentSchoolVisible(const core::SchoolContext& school);
// Reform pedagogy is offered: none of WB, BK/SB, FW, and not closing.
bool ReformPedagogyShown(const core::SchoolContext& school);
// The open all-day care labels and combo are offered: neither WB nor BK/SB.
bool OpenAllDayCareOffered(const core::SchoolContext& school);
// The school forms asked about bilingual teaching.
bool IsBilingualForm(const QString& schoolForm);
// A special-needs school of form "S" chooses its main support focus.
bool ChoosesMainFocus(const core::SchoolContext& school);

// The combos of the window.
enum class SchoolDataCombo {
    Care = 1,        // Combo1, B01Betreuung
    Bilingual = 2,   // Combo2, B01Bilingual
    MainFocus = 3,   // Combo3, B01FSP
    Contacts = 4,    // Combo4, B01INTKON
    Confession = 5,  // Combo5, B01KONKOP
    Reform = 6,      // Combo6, B01REFPD
};

// The column of a combo.
QString ComboColumn(SchoolDataCombo combo);
// Which combos the activation fills with their lists.
bool ComboFilled(const core::SchoolContext& school, SchoolDataCombo combo);
// The code stored for a list position (-1: no selection); no value where
// the column stays as it is. Not for the main-focus combo.
std::optional<QString> CodeOfPosition(SchoolDataCombo combo, int position);
// The position shown for a stored code; -1 for none.
int PositionOfCode(SchoolDataCombo combo, const QVariant& code);
// The entries of a combo's list, in table order.
QStringList ComboItems(core::App& app, SchoolDataCombo combo);
// Whether a user's choice in the combo is written for this school.
bool ComboWritesFor(const core::SchoolContext& school, SchoolDataCombo combo);

// The check boxes, by the index of the hidden field each mirrors.
enum class SchoolDataCheck { AllDay = 0, Bus = 1, HauptschuleTrack = 2, OpenAllDay = 3, Prison = 4, Talent = 5 };
QString CheckColumn(SchoolDataCheck check);
// A hidden field "1" or "-1" ticks its box; anything else clears it.
bool IsTicked(const QVariant& hidden);

}  // namespace school

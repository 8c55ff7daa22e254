#pragma once

#include <QString>
#include <QVector>

namespace core {
class App;
}

// The rules of the dialog "Adresse zuordnen": the classes selected in a
// class window get one address key of an address with school operation
// (kind 1 or 9).
namespace school {

// A selected class as its window shows it: grade, letter and part class
// (general schools) or short class name and part class (vocational colleges).
struct SelectedClass {
    QString K81JG;
    QString K81P;
    QString K81TK;
    QString K81XYKL;
};

// "Sie haben <n> Klassen/Teilklassen ausgewählt", an empty line and the request.
QString AssignmentLabelText(int selectedClasses, const QString& lineBreak);
// The red notice when no address of kind 1 or 9 exists.
QString NoAssignableAddressText(const QString& lineBreak);

// The entries of the list: key, three blanks, postcode, town, street and
// house number, of the school's addresses of kind 1 or 9, by key.
QStringList AssignableAddressEntries(core::App& app);

// The key an entry (or a typed text) stands for: the capital of its first
// character; empty for an empty text.
QString ChosenAddressKey(const QString& comboText);

enum class AssignmentOutcome {
    Refused,   // a message was shown; the dialog stays open
    NoAddress, // no address of kind 1 or 9 with that key; the dialog closes, nothing written
    Assigned,  // every selected class has the key
    Failed,    // a statement failed: no class changed, the failure was shown
};

// Writes the key into K81ADKZ of every selected class, all of them or none.
AssignmentOutcome AssignAddressKey(core::App& app, const QString& key, const QVector<SelectedClass>& classes);

}  // namespace school

#pragma once

#include "platform/base/Result.h"

#include <QList>
#include <QString>

namespace core {
class App;
}

// The part-class letters (K81TK, "A" to "Z") of the classes that share a
// designation (vocational colleges: K81XYKL) or a grade and parallel (every
// other school), and their copies in the class child rows.
namespace surveys::kld {

// One class row of the school as the vocational class window keeps it: its
// designation and part-class letter. A withdrawn entry holds "*" in both.
struct PartClassEntry {
    QString designation;
    QString letter;
};

// The designations and letters in use, one entry per class row of the
// school in the order read or added; kept by the vocational class window
// from its load to the next, so that a new or re-designated row gets the
// next free letter of its designation.
class PartClassLetters {
public:
    // Builds the list again from the school's class rows. A failure shows
    // "Fehler beim Einlesen der KLD." and keeps what was read.
    void LoadPartClassLetters(core::App& app);

    // Gives a row that now carries newDesignation its letter and records it.
    // A previous designation (empty for a new row or a copy) first gives
    // back the row's previous letter, and the rest of that designation is
    // lettered anew. The letter follows the highest one in use (gaps are not
    // filled); an empty text, after "Nur max. 26 Teilklassen erlaubt", when
    // the designation has 26 part classes already.
    QString NextPartClassLetter(core::App& app, const QString& previousDesignation, const QString& newDesignation,
                                const QString& previousLetter);

    // Withdraws the first entry of this designation and letter.
    void RemovePartClassEntry(const QString& designation, const QString& letter);

    // Letters the entries of a designation "A", "B", "C" ... in list order.
    void RenumberPartClassLetters(const QString& designation);

    const QList<PartClassEntry>& entries() const { return m_entries; }
    int PartClassLetterCount() const { return static_cast<int>(m_entries.size()); }

private:
    QList<PartClassEntry> m_entries;
};

// Letters the stored part classes of one vocational designation "A", "B",
// "C" ... in the order of their letters, and carries each class's new letter
// into its child rows (Satz82, 83, 85, 87, 94, 95, 96, 98), so that every
// child row keeps its class. One transaction: a failure changes nothing and
// is returned.
platform::Status RelabelPartClasses(core::App& app, const QString& designation);

// Copies the part-class letter of every class of one grade and parallel into
// its child rows (Satz82, 83, 87, 94, 95, 98), found by the class id; classes
// without a letter are passed over. One transaction; a failure is returned.
platform::Status CopyPartLetterToChildRows(core::App& app, const QString& grade, const QString& parallel);

}  // namespace surveys::kld

#pragma once

#include "errors/PrintContext.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The teacher survey form LID123 (form code 403): one table per teacher of
// Satz61, in the full extent with a further row for each further row of the
// teacher's longest list of detail rows (Satz62 to Satz68), or the blank
// form for handwriting. The general printout serves every school form but
// the Waldorf schools ("FW"), which have a printout of their own.
namespace print {

enum class TeacherLayout { General, Waldorf };

// The lists of detail rows of a teacher, each printed as one text per row.
enum class TeacherDetailList {
    TeachingQualification,  // Satz62, Lehramt
    SubjectArea,            // Satz63, Fachrichtung
    TrainingSubject,        // Satz64, Aus-/Fortbildungsfach
    NonTeaching,            // Satz65, non-teaching activities
    ExtraHours,             // Satz66, Mehrleistung
    ReducedHours,           // Satz67, Minderleistung
    EducationLevel,         // Satz68, teaching by education level (Waldorf)
};

// The lists a layout prints, in the order of its columns.
QList<TeacherDetailList> DetailListsOf(TeacherLayout layout);

// At most this many rows of each list are printed.
inline constexpr int kMaxDetailRows = 30;

// The running row count of the full extent: a page takes at most 30 rows of
// teachers in the general printout and 35 in the Waldorf printout.
int TeacherRowsPerPage(TeacherLayout layout);

// The text of one detail row from its two stored parts (the second part is
// unused for Lehramt). Null parts print empty; see the .cpp for the rules.
QString DetailRowText(TeacherLayout layout, TeacherDetailList list, const QVariant& first,
                      const QVariant& second = {});

// The name cell: the right-trimmed surname, ", " and the right-trimmed
// first name; empty for a Null surname.
QString TeacherNameCell(const QVariant& surname, const QVariant& firstName);

// A stored value as printed: Null empty, a whole number without decimals,
// other numbers with a decimal comma, texts as stored.
QString ValueText(const QVariant& value);

// The own values of a teacher that the printouts read.
struct TeacherValues {
    QVariant L61LEHK, L61LNAM, L61VNAM, L61TT, L61MM, L61JJ, L61MW, L61SERN, L61NAT, L61RV, L61BA, L61AND, L61PS,
        L61EUNT, L61EUVD;
};

// The rows of one teacher's table: one in the basic extent; in the full
// extent as many as its longest detail list (1 to 30), the detail texts
// given per list in the order of DetailListsOf.
QList<QStringList> TeacherTableRows(TeacherLayout layout, bool allData, const TeacherValues& teacher,
                                    const QList<QStringList>& detailTexts);

// Decides the page breaks of the full extent: before a teacher's table the
// rows are counted; when the page would take more than its limit, the
// table begins a new page, whose count starts with that teacher's rows.
class TeacherPageBreaks {
public:
    explicit TeacherPageBreaks(int rowsPerPage) : m_limit(rowsPerPage) {}
    // True when a table of `rows` rows must begin a new page.
    bool newPageBefore(int rows);

private:
    int m_limit;
    int m_count = 0;
};

// The order of the teachers by TeacherPrintSortOrder: 1 by name (surname,
// first name, then code), anything else by teacher code.
QString TeacherOrderBy(int sortOrder);

// The printouts into the started preview document.
platform::Status PrintTeacherData(errors::PrintContext& c);
platform::Status PrintTeacherDataWaldorf(errors::PrintContext& c);

}  // namespace print

#pragma once

#include "surveys/abitur/ExaminationResults.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <array>

namespace core {
class App;
}

namespace surveys::common {
class EntryRefusals;
}

// What the examination grid of general schools does with a cell while the
// user types: the list a cell offers, whether it may be edited, the
// validation of a typed text with its messages, the subject data that
// follow a subject and the values a changed or new row is stored with.
namespace surveys::abitur {

// The last texts typed into the four subject cells (in capitals) and the
// status cell of the row being edited; forgotten when the next cell starts
// editing and after a new row was completed.
struct RememberedExamTexts {
    std::array<QString, 4> subjects;
    QString status;
    void forget() { *this = RememberedExamTexts(); }
    // Remembers a typed text if the column is a subject or the status.
    void remember(const QString& column, const QString& text);
};

// The cells of the row being edited that the rules compare with.
struct ExamRowCells {
    std::array<QString, 4> subjects;
    QString status;
};

// The subject position of X93F1 .. X93F4 (1 .. 4), else 0.
int SubjectPosition(const QString& column);

// The drop-down list of a cell of the grid (not of the filter row).
inline PickList FillExamValueList(core::App& app, const QString& column)
{
    return ExaminationPickList(app, column, ExamListUse::Cell);
}

// Whether a cell may enter edit mode: the track mark only at adult-education
// colleges.
bool ExamCellEditable(const core::App& app, const QString& column);

// Validates a typed cell. text may change: the grade is rounded and written
// with the decimal comma, a subject is in capitals. A refusal shows its
// message through refusals (GridInputRejected set) and returns false; the
// text is left as typed for correction.
bool ValidateExamCell(core::App& app, common::EntryRefusals& refusals, const QString& column, QString& text,
                      const RememberedExamTexts& remembered, const ExamRowCells& row);

// The grade rule alone; status1 says whether the remembered status or the
// row's status is "1".
bool ValidateExamGrade(core::App& app, common::EntryRefusals& refusals, QString& text, bool status1);

// The subject rule alone: the subject is offered for the school form, and
// it is not one of the row's other subjects (cells or remembered texts).
bool ValidateExamSubject(core::App& app, common::EntryRefusals& refusals, int position, const QString& text,
                         const RememberedExamTexts& remembered, const ExamRowCells& row);

// Aufgabenfeld and Fachtyp of a subject of the school's examination
// subjects; both empty for an unknown subject, Fachtyp always empty at the
// school with its own subject table.
struct ExamSubjectData {
    QString field;
    QString type;
};
ExamSubjectData LookUpExamSubject(core::App& app, const QString& subject);

// The values a row is stored with besides the typed ones (values holds the
// changed cells by column name): each changed subject's Aufgabenfeld and
// Fachtyp (written even when empty); for a change of any cell but the
// status the school, today's date and the active mark; a status other than
// "1" sets the grade "0,0". A new row is completed as CompleteNewCandidate
// says on top of that.
platform::Status CompleteExamRow(core::App& app, bool adding, QHash<QString, QVariant>& values);

// A key typed into a cell: subjects (and the track mark at adult-education
// colleges) take capitals; other cells keep the text.
QString ExamTypedText(const core::App& app, const QString& column, const QString& typed);

}  // namespace surveys::abitur

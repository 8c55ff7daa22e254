#pragma once

#include "errors/PrintContext.h"

#include <QList>
#include <QString>
#include <QVariant>

// The teaching-distribution form UVD223, one printout per school-form group,
// filled from the school's teaching rows in the order chosen in the sort
// dialog, or as an empty form for handwriting.
namespace print {

enum class TeachingGroup { General, Vocational, AdultEducation, Waldorf };

// A heading table: its format row and its rows, each ended by ";".
struct TeachingHeading {
    QString format;
    QString rows;
};

// The heading tables of the form for the school form (blanks trimmed), in
// print order; the last one's format is that of the body. `hourWording`
// when the school counts lessons of 45 minutes.
QList<TeachingHeading> TeachingHeadings(TeachingGroup group, const QString& schoolForm, bool hourWording);

// The statement that reads the rows for a sort order ("?" takes the school
// number) and whether the print table is rebuilt first. An order the group
// does not offer reads in unit order.
struct TeachingQuery {
    QString sql;
    bool rebuild = false;
};
TeachingQuery TeachingQueryOf(TeachingGroup group, int sortOrder);

// The teacher cell: the code, Null empty; in the school-authority variant
// only a private school ("2") shows it.
QString TeacherCodeCell(const QVariant& code, bool forSchoolAuthority, const QString& schoolOwnership);

// Whether the general printout begins a new page before its signature lines.
bool TeachingClosingNeedsNewPage(int pageLineCount);

// The four printouts of the form, by school-form group.
platform::Status PrintTeachingGeneral(errors::PrintContext& c);
platform::Status PrintTeachingVocational(errors::PrintContext& c);
platform::Status PrintTeachingAdultEducation(errors::PrintContext& c);
platform::Status PrintTeachingWaldorf(errors::PrintContext& c);

}  // namespace print

#pragma once

#include "errors/PrintContext.h"

#include <QList>
#include <QString>

#include <optional>

namespace core {
struct SchoolContext;
}

namespace errors {

// The start of every page of every printout (the first page included): the
// page count, the page header and footer, the legend of the error catalogue,
// the column layout of the list printouts and their column header repeated
// from the second page on, and for the survey-form printouts the repeated
// column header of the part being printed with the line bookkeeping.
void PageStart(PrintContext& context);

// The migration history's four heading tables, each its format row and its
// rows as table-string parts; the printout and its continuation pages share them.
struct HeadingTable {
    QString format;
    QString rows;
};
QList<HeadingTable> MigrationHeadingTables();

// A column layout of the code tables: format row and header rows.
struct ListLayout {
    const char16_t* format;
    const char16_t* header;
};

// The title of a code table ("Religionen") and its layout for the school,
// or nullptr/empty for a code that is no code table. The layout of list
// code 28 is the printout's own (no layout).
struct CodeTableHeading {
    QString title;
    const ListLayout* layout = nullptr;
};
std::optional<CodeTableHeading> CodeTableHeadingOf(int listCode, const core::SchoolContext& school);

// The heading of the teacher printout (format row with ";" and its rows),
// on its first page and repeated on every further one: by Waldorf school or
// not, time model (B01MODEL other than "45") and TeacherPrintExtent (0 all
// data, any other value basic data only).
struct TeacherHeading {
    QString format;
    QString rows;
};
TeacherHeading TeacherHeadingOf(bool waldorf, bool minuteModel, int extent);

// The page title of an error list ("  Prüfung der KLD323-Daten"); empty for
// another list code.
QString ErrorListTitleOf(int listCode);

// What a list printout prints in place of its table when it has no rows or
// refuses the school: two empty paragraphs, then the message centred in bold
// 12 pt.
void PrintNoDataMessage(platform::report::Document& doc, const QString& message);

}  // namespace errors

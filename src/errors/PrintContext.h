#pragma once

#include "platform/base/Result.h"

#include <QString>

namespace core {
class App;
}
namespace platform::report {
class Document;
}

namespace errors {

class PrintEnvironment;

// The state of the print preview window that its page headers and the
// printouts share while the document is built: school values read when the
// window loads, and the page bookkeeping of the survey-form printouts.
struct PrintWindowState {
    // Of the school's Satz01 row; empty when Null.
    QString B01TART;
    QString B01MODEL;     // "45": lessons in 45-minute units (the form printouts call it SchoolTimeModelText)
    QString B01Schulart;  // (SchoolKindText)
    QString SchoolShortName;  // Kurzbez of the school directory
    QString PrintDate;        // today as "dd.mm.yyyy"

    int PageCount = 0;      // pages produced: 1 after the start, one more per page
    int PageLineCount = 0;  // lines counted on the current page
    int PageHasRows = 0;
    bool FormTableEnded = false;         // no repeated heading on further pages (SuppressRepeatHeading)
    bool BlankLinesAfterHeader = false;  // further pages begin with two blank lines (ClosingBlockActive)
    QString BodyRowFormat;               // format row of the body being printed (ColumnFormat)
    int ClassPrintSection = 0;           // (ClassLayoutKind)
    int BlankFormLine = 0;               // line at which the next class block of a blank class form starts
    int LeaversPrintSection = 0;         // (LeaversLayoutKind)
    int AbiturTableHeaderOff = 0;        // (schalterueb)
    QString ErrorListSchoolLabel;        // "Schulnummer: " and the school number
};

// What a printout and the page headers work with.
struct PrintContext {
    core::App& app;
    platform::report::Document& doc;
    PrintWindowState& window;
    PrintEnvironment& env;
};

// A printout: prints into the started document. A failure that ends it
// early (a query that cannot be read) is returned; the window reports it.
using Printout = platform::Status (*)(PrintContext&);

// The page-start handling: runs at the start of every page.
using PageStartRoutine = void (*)(PrintContext&);

}  // namespace errors

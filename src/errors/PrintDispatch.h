#pragma once

#include "errors/PrintContext.h"

#include <span>

namespace errors {

// A list printout by PrintListCode.
struct ListPrintoutRow {
    int code;
    const char* routine;  // name of the printout, for messages and tests
    Printout print;       // nullptr while the printout is not built: prints nothing
};

// A survey-form printout by PrintFormCode and school form. A code may have
// several rows; the first whose school forms hold the school's (trimmed)
// form applies. An empty list of school forms holds every form.
struct FormPrintoutRow {
    int code;
    const char16_t* schoolForms;  // separated by blanks
    const char* routine;
    Printout print;  // nullptr while the printout is not built: prints nothing
};

struct PrintoutTables {
    std::span<const ListPrintoutRow> lists;
    std::span<const FormPrintoutRow> forms;
    PageStartRoutine pageStart = nullptr;  // the page headers; nullptr: none
};

// The printouts of the program. A printout, once built, goes into its row.
const PrintoutTables& DefaultPrintoutTables();

// Printouts built in a higher layer reach their rows by routine name: the
// program registers them at its start ("HauptAdressen" -> the function). A
// row's own function comes first; a routine registered again is replaced.
void RegisterPrintout(const char* routine, Printout print);
void ClearRegisteredPrintouts();

// The function that prints a row: its own or the one registered under its
// routine name; nullptr while neither exists (the row prints nothing).
Printout PrintoutOf(const ListPrintoutRow& row);
Printout PrintoutOf(const FormPrintoutRow& row);

// The row of a list code, or nullptr when no printout has that code.
const ListPrintoutRow* FindListPrintout(const PrintoutTables& tables, int code);

// The row of a form code for the trimmed school form, or nullptr.
const FormPrintoutRow* FindFormPrintout(const PrintoutTables& tables, int code, const QString& schoolForm);

}  // namespace errors

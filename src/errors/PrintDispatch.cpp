/*
 * Turns a print request's code, and for survey forms also the school's form, into the function
 * that prints it. Two constant tables pair codes with a routine name and, where there is one, a
 * function; the find functions pick a row and PrintoutOf makes it callable. A row without its own
 * function is looked up by name in a registry shared by the whole process. That lookup happens at
 * each call, so a printout may be registered after the tables are first used, but must be there
 * before it is asked for.
 */
#include "errors/PrintDispatch.h"

#include "errors/CodeTablePrintouts.h"
#include "errors/ErrorListPrintouts.h"
#include "errors/PageHeaders.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QStringView>

namespace errors {

namespace {

// School-form groups of the survey-form printouts.
constexpr const char16_t* kLeaversGeneral = u"H V S R GE GY GM SR SG SK PS";
// Holds "G", which the leavers list above lacks: code 404 finds a row for a school of form "G",
// while code 402 finds none.
constexpr const char16_t* kTeachingGeneral = u"G H V S R GE GM GY SR SG SK PS";
constexpr const char16_t* kVocational = u"BK SB";
constexpr const char16_t* kAdultEducation = u"AR AG KL WB";
constexpr const char16_t* kWaldorf = u"FW";
// The empty list matches every school form, so a kAny row must stand after the specific rows of
// the same code.
constexpr const char16_t* kAny = u"";

// Codes have gaps (36 and 127, for example); a code without a row yields nullptr from
// FindListPrintout and prints nothing. Rows sharing a routine name are told apart by the printout
// itself from the request.
constexpr ListPrintoutRow kListPrintouts[] = {
    {11, "PrintCodeTable", PrintCodeTable},
    {12, "PrintCodeTable", PrintCodeTable},
    {13, "PrintCodeTable", PrintCodeTable},
    {14, "PrintCodeTable", PrintCodeTable},
    {15, "PrintCodeTable", PrintCodeTable},
    {21, "PrintCodeTable", PrintCodeTable},
    {22, "PrintCodeTable", PrintCodeTable},
    {23, "PrintCodeTable", PrintCodeTable},
    {24, "PrintCodeTable", PrintCodeTable},
    {25, "PrintCodeTable", PrintCodeTable},
    {26, "PrintCodeTable", PrintCodeTable},
    {27, "PrintCodeTable", PrintCodeTable},
    {28, "PrintCodeTable", PrintCodeTable},
    {29, "PrintCodeTable", PrintCodeTable},
    {31, "PrintCodeTable", PrintCodeTable},
    {32, "PrintCodeTable", PrintCodeTable},
    {33, "PrintCodeTable", PrintCodeTable},
    {34, "PrintCodeTable", PrintCodeTable},
    {35, "PrintCodeTable", PrintCodeTable},
    {37, "PrintCodeTable", PrintCodeTable},
    {38, "PrintCodeTable", PrintCodeTable},
    {41, "PrintCodeTable", PrintCodeTable},
    {42, "PrintCodeTable", PrintCodeTable},
    {43, "PrintCodeTable", PrintCodeTable},
    {51, "PrintCodeTable", PrintCodeTable},
    {61, "PrintCodeTable", PrintCodeTable},
    {64, "PrintCodeTable", PrintCodeTable},
    {65, "PrintCodeTable", PrintCodeTable},
    {67, "PrintCodeTable", PrintCodeTable},
    {68, "PrintCodeTable", PrintCodeTable},
    {69, "PrintCodeTable", PrintCodeTable},
    {91, "PrintErrorCatalogue", PrintErrorCatalogue},
    {100, "PrintAllErrorLists", PrintAllErrorLists},
    {111, "PrintErrorList", PrintErrorListOfRequest},  // SCD011
    {112, "PrintErrorList", PrintErrorListOfRequest},  // SCD012
    {113, "PrintErrorList", PrintErrorListOfRequest},  // LID123
    {114, "PrintErrorList", PrintErrorListOfRequest},  // UVD223
    {115, "PrintErrorList", PrintErrorListOfRequest},  // KLD323
    {116, "PrintErrorList", PrintErrorListOfRequest},  // places of residence
    {117, "PrintErrorList", PrintErrorListOfRequest},  // age structure
    {118, "PrintErrorList", PrintErrorListOfRequest},  // training places
    {121, "PrintErrorList", PrintErrorListOfRequest},  // examination results
    {122, "PrintErrorList", PrintErrorListOfRequest},  // SCD032
    {123, "PrintErrorList", PrintErrorListOfRequest},  // regional origin
    {124, "PrintErrorList", PrintErrorListOfRequest},  // language level
    {125, "PrintErrorList", PrintErrorListOfRequest},  // migration history
    {126, "PrintErrorList", PrintErrorListOfRequest},  // boarding places
    {128, "PrintErrorList", PrintErrorListOfRequest},  // addresses
    {129, "PrintErrorList", PrintErrorListOfRequest},  // German-language support groups
    {130, "PrintErrorList", PrintErrorListOfRequest},  // electives
    {200, "PrintRecordCheckList", PrintRecordCheckList},
    {201, "IdentnummerDrucken", nullptr},  // teachers of the default data with their numbers
};

// Row order matters because the first match wins. For code 403, "FW" takes the Waldorf row and
// every other form falls through to the kAny row; swapping the two would make the Waldorf row
// unreachable. No row carries a function, so each prints only once its routine name is registered.
constexpr FormPrintoutRow kFormPrintouts[] = {
    {401, kAny, "PrintSCD011", nullptr},
    {402, kLeaversGeneral, "PrintLeaversGeneral", nullptr},
    {402, kVocational, "PrintLeaversVocational", nullptr},
    {402, kAdultEducation, "PrintLeaversAdultEducation", nullptr},
    {402, kWaldorf, "HauptSCD012_DruckFW", nullptr},
    {403, kWaldorf, "PrintTeacherDataWaldorf", nullptr},
    {403, kAny, "PrintTeacherData", nullptr},
    {404, kTeachingGeneral, "PrintTeachingGeneral", nullptr},
    {404, kVocational, "PrintTeachingVocational", nullptr},
    {404, kAdultEducation, "PrintTeachingAdultEducation", nullptr},
    {404, kWaldorf, "PrintTeachingWaldorf", nullptr},
    {405, kAny, "PrintClassData", nullptr},
    {406, kAny, "PrintAbitur", nullptr},
    {410, kAny, "PrintBoarding", nullptr},
    {412, kAny, "PrintMigration", nullptr},
    {413, kAny, "PrintTravellersChildren", nullptr},
    {415, kAny, "HauptAdressen", nullptr},
    {416, kAny, "Kommentare", nullptr},
    {417, kVocational, "PrintGermanSupportGroupsVocational", nullptr},
    {417, kAny, "PrintGermanSupportGroups", nullptr},
    {418, kAny, "HauptWahlpflicht", nullptr},
};

QHash<QByteArray, Printout>& registeredPrintouts()
{
    // Built on first use, so a registration made during static initialisation of another source
    // file already finds the hash constructed.
    static QHash<QByteArray, Printout> printouts;
    return printouts;
}

Printout printoutByName(const char* routine, Printout own)
{
    // The row's own function wins, so registering "PrintCodeTable" changes nothing for the rows
    // above. Without a routine name there is nothing to look up and the result is nullptr.
    if (own || !routine)
        return own;
    return registeredPrintouts().value(QByteArray(routine), nullptr);
}

bool holdsSchoolForm(const char16_t* forms, const QString& schoolForm)
{
    const QStringView list(forms);
    if (list.isEmpty())
        return true;
    // Compares whole entries, not substrings: "G" does not match "GE" or "GY". The comparison is
    // exact, so the caller must pass the form trimmed.
    for (QStringView form : list.split(u' ', Qt::SkipEmptyParts)) {
        if (form == schoolForm)
            return true;
    }
    return false;
}

}  // namespace

const PrintoutTables& DefaultPrintoutTables()
{
    // The spans point into the constant arrays above, which live as long as the program, so the
    // returned reference can be kept.
    static const PrintoutTables tables{kListPrintouts, kFormPrintouts, PageStart};
    return tables;
}

void RegisterPrintout(const char* routine, Printout print)
{
    if (!routine)
        return;
    // Registering nullptr removes the entry, after which the row prints nothing again unless it
    // has its own function.
    if (print)
        registeredPrintouts().insert(QByteArray(routine), print);
    else
        registeredPrintouts().remove(QByteArray(routine));
}

void ClearRegisteredPrintouts()
{
    registeredPrintouts().clear();
}

Printout PrintoutOf(const ListPrintoutRow& row)
{
    return printoutByName(row.routine, row.print);
}

Printout PrintoutOf(const FormPrintoutRow& row)
{
    return printoutByName(row.routine, row.print);
}

const ListPrintoutRow* FindListPrintout(const PrintoutTables& tables, int code)
{
    for (const ListPrintoutRow& row : tables.lists) {
        if (row.code == code)
            return &row;
    }
    return nullptr;
}

const FormPrintoutRow* FindFormPrintout(const PrintoutTables& tables, int code, const QString& schoolForm)
{
    // Code 417 shows the scan: "BK" stops at the vocational row, "R" is not in "BK SB" and goes on
    // to the kAny row. Code 402 has no kAny row, so a form outside its four lists gives nullptr.
    for (const FormPrintoutRow& row : tables.forms) {
        if (row.code == code && holdsSchoolForm(row.schoolForms, schoolForm))
            return &row;
    }
    return nullptr;
}

}  // namespace errors

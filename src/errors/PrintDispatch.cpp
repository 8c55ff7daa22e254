#include "errors/PrintDispatch.h"

#include <QList>
#include <QStringView>

namespace errors {

namespace {

// School-form groups of the survey-form printouts.
constexpr const char16_t* kLeaversGeneral = u"H V S R GE GY GM SR SG SK PS";
constexpr const char16_t* kTeachingGeneral = u"G H V S R GE GM GY SR SG SK PS";
constexpr const char16_t* kVocational = u"BK SB";
constexpr const char16_t* kAdultEducation = u"AR AG KL WB";
constexpr const char16_t* kWaldorf = u"FW";
constexpr const char16_t* kAny = u"";

constexpr ListPrintoutRow kListPrintouts[] = {
    {11, "PrintCodeTable", nullptr},
    {12, "PrintCodeTable", nullptr},
    {13, "PrintCodeTable", nullptr},
    {14, "PrintCodeTable", nullptr},
    {15, "PrintCodeTable", nullptr},
    {21, "PrintCodeTable", nullptr},
    {22, "PrintCodeTable", nullptr},
    {23, "PrintCodeTable", nullptr},
    {24, "PrintCodeTable", nullptr},
    {25, "PrintCodeTable", nullptr},
    {26, "PrintCodeTable", nullptr},
    {27, "PrintCodeTable", nullptr},
    {28, "PrintCodeTable", nullptr},
    {29, "PrintCodeTable", nullptr},
    {31, "PrintCodeTable", nullptr},
    {32, "PrintCodeTable", nullptr},
    {33, "PrintCodeTable", nullptr},
    {34, "PrintCodeTable", nullptr},
    {35, "PrintCodeTable", nullptr},
    {37, "PrintCodeTable", nullptr},
    {38, "PrintCodeTable", nullptr},
    {41, "PrintCodeTable", nullptr},
    {42, "PrintCodeTable", nullptr},
    {43, "PrintCodeTable", nullptr},
    {51, "PrintCodeTable", nullptr},
    {61, "PrintCodeTable", nullptr},
    {64, "PrintCodeTable", nullptr},
    {65, "PrintCodeTable", nullptr},
    {67, "PrintCodeTable", nullptr},
    {68, "PrintCodeTable", nullptr},
    {69, "PrintCodeTable", nullptr},
    {91, "PrintErrorCatalogue", nullptr},
    {100, "PrintAllErrorLists", nullptr},
    {111, "PrintErrorList", nullptr},  // SCD011
    {112, "PrintErrorList", nullptr},  // SCD012
    {113, "PrintErrorList", nullptr},  // LID123
    {114, "PrintErrorList", nullptr},  // UVD223
    {115, "PrintErrorList", nullptr},  // KLD323
    {116, "PrintErrorList", nullptr},  // places of residence
    {117, "PrintErrorList", nullptr},  // age structure
    {118, "PrintErrorList", nullptr},  // training places
    {121, "PrintErrorList", nullptr},  // examination results
    {122, "PrintErrorList", nullptr},  // SCD032
    {123, "PrintErrorList", nullptr},  // regional origin
    {124, "PrintErrorList", nullptr},  // language level
    {125, "PrintErrorList", nullptr},  // migration history
    {126, "PrintErrorList", nullptr},  // boarding places
    {128, "PrintErrorList", nullptr},  // addresses
    {129, "PrintErrorList", nullptr},  // German-language support groups
    {130, "PrintErrorList", nullptr},  // electives
    {200, "PrintRecordCheckList", nullptr},
    {201, "IdentnummerDrucken", nullptr},
};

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

bool holdsSchoolForm(const char16_t* forms, const QString& schoolForm)
{
    const QStringView list(forms);
    if (list.isEmpty())
        return true;
    for (QStringView form : list.split(u' ', Qt::SkipEmptyParts)) {
        if (form == schoolForm)
            return true;
    }
    return false;
}

}  // namespace

const PrintoutTables& DefaultPrintoutTables()
{
    static const PrintoutTables tables{kListPrintouts, kFormPrintouts, nullptr};
    return tables;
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
    for (const FormPrintoutRow& row : tables.forms) {
        if (row.code == code && holdsSchoolForm(row.schoolForms, schoolForm))
            return &row;
    }
    return nullptr;
}

}  // namespace errors

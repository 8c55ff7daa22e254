#pragma once

#include <QString>

#include <optional>

namespace errors {

// The school's values that the print preview reads when it loads.
struct SchoolPrintValues {
    std::optional<QString> B01TART;      // of Satz01; no value for Null
    std::optional<QString> B01MODEL;
    std::optional<QString> B01Schulart;
    QString B01SFKZ;
    QString Kurzbez;  // of the school directory DBS
    QString OeffPri;
};

// What the print preview asks of the databases and of the main window.
// The program answers from its databases and its Belege menu; tests answer
// with what they need.
class PrintEnvironment {
public:
    virtual ~PrintEnvironment() = default;

    // Satz01 of the survey database and DBS of the school directory for the
    // school; a value that cannot be read stays empty (the reader reports it).
    virtual SchoolPrintValues ReadSchoolValues(const QString& schoolNumber) = 0;

    // DCount("*", table, "zSNR = '<school>'") on the survey database.
    virtual int CountSchoolRows(const QString& table, const QString& schoolNumber) = 0;

    // The state of an item of the main window's Belege menu, by its name
    // ("mnuBelegSCD012", "mnuBelegWeitereAbi", ...).
    virtual bool IsMenuItemVisible(const QString& item) = 0;
    virtual bool IsMenuItemEnabled(const QString& item) = 0;
};

}  // namespace errors

#pragma once

#include "core/database/DomainFunctions.h"
#include "errors/PrintContext.h"

#include <QString>
#include <QVariantList>

namespace errors {

// The error list of one survey form (Beleg) in the layout of the request,
// or, in the all-forms run, the findings of one class ("H", "M", "K").
platform::Status PrintErrorList(PrintContext& context, int beleg, const QString& classLetter);

// The printouts of the error-list codes: one form's list (111 to 130 by the
// request's list code), all forms (100), the record check list (200) and the
// error catalogue (91).
platform::Status PrintErrorListOfRequest(PrintContext& context);
platform::Status PrintAllErrorLists(PrintContext& context);
platform::Status PrintRecordCheckList(PrintContext& context);
platform::Status PrintErrorCatalogue(PrintContext& context);

// The position printed for a finding of the SCD012 list ("... SBH" for the
// special-needs flag); at further-education colleges the Id as stored.
QString LeaversErrorPosition(const QString& id, bool adultEducationCollege);

// The criteria and values of the leaver-track row a vocational college's
// SCD012 key names (the key read from its right end), with every value bound.
using core::BoundCriteria;
BoundCriteria LeaverTrackCriteria(const QString& schoolNumber, const QString& id);

}  // namespace errors

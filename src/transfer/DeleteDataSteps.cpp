/*
 * Resets one school's rows by building lists of column names and values and writing each list in a
 * single edit through emptyFirstRow. The lists are put together from zeroes() for counts and
 * checkReset() for the check columns, with the special columns of a form added. ClearSCD011Data
 * mixes such resets with plain statements and lets all of them run, keeping the earliest error. No
 * transaction is opened here, so after a failure the steps that succeeded stay unless the caller
 * rolls back.
 */
#include "transfer/DeleteDataSteps.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/JetErrors.h"
#include "platform/db/Recordset.h"

#include <QDate>

namespace transfer {

namespace {

using platform::Status;

// Keeps the first failure of a sequence of steps that all run.
struct FirstFailure {
    Status status;
    void note(const Status& s)
    {
        // Once a failure is held, later ones are dropped: ok, E1, ok, E2 ends as E1.
        if (status.ok() && !s.ok())
            status = s;
    }
};

QDate notYetChecked(const core::App& app)
{
    // A text that is not in the form dd.MM.yyyy gives an invalid date, not an error.
    return QDate::fromString(app.MinBirthDateText, QStringLiteral("dd.MM.yyyy"));
}

// Sets columns of the school's first row of a table; no row: nothing.
Status emptyFirstRow(core::App& app, const QString& table, const QList<std::pair<QString, QVariant>>& values)
{
    if (!app.db.SurveyDb)
        return platform::db::errors::make(platform::db::errors::ObjectInvalid);
    auto opened = app.db.SurveyDb->openRecordset(u"SELECT * FROM " + table + u" WHERE zSNR = ?",
                                                 {app.school.CurrentSchoolNumber});
    if (!opened.ok())
        return opened.error();
    platform::db::Recordset& row = *opened.value();
    // A school without a row is a success; no row is created for it.
    if (row.eof())
        return {};
    if (Status s = row.edit(); !s.ok())
        return s;
    // All columns are tried, but one failure cancels the edit, so the row changes as a whole or
    // not at all.
    FirstFailure failure;
    for (const auto& [name, value] : values)
        failure.note(row.setValue(name, value));
    if (!failure.status.ok()) {
        row.cancelUpdate();
        return failure.status;
    }
    return row.update();
}

QList<std::pair<QString, QVariant>> zeroes(std::initializer_list<const char16_t*> names)
{
    QList<std::pair<QString, QVariant>> values;
    for (const char16_t* name : names)
        values.append({QString::fromUtf16(name), 0});
    return values;
}

// The check columns that every emptied row shares; the tables reset through it must have all four.
QList<std::pair<QString, QVariant>> checkReset(const core::App& app)
{
    return {{QStringLiteral("geprüft"), notYetChecked(app)},
            {QStringLiteral("HFehler"), 0},
            {QStringLiteral("MFehler"), 0},
            {QStringLiteral("Hinweis"), 0}};
}

}  // namespace

Status ClearSCD011Data(core::App& app)
{
    if (!app.db.SurveyDb)
        return platform::db::errors::make(platform::db::errors::ObjectInvalid);
    platform::db::Database& db = *app.db.SurveyDb;
    const QVariantList school{app.school.CurrentSchoolNumber};
    FirstFailure failure;

    if (auto r = db.execute(QStringLiteral("DELETE * FROM Satz42 WHERE zSNR = ?"), school); !r.ok())
        failure.note(r.error());

    // The deferral counts become Null, unlike the care-group counts below, which become 0.
    QList<std::pair<QString, QVariant>> deferrals;
    for (const char16_t* name : {u"S4341", u"S4341W", u"S4341A", u"S4341AW"})
        deferrals.append({QString::fromUtf16(name), QVariant()});
    deferrals += checkReset(app);
    // Takes the last two characters: a school year text ending in "24" stores "24".
    deferrals.append({QStringLiteral("S43Version"), app.SchoolYearText.right(2)});
    failure.note(emptyFirstRow(app, QStringLiteral("Satz43"), deferrals));

    auto careGroups = zeroes({u"S47GA", u"S47GS", u"S47GSVAN", u"S47SBAAN", u"S47S1AG", u"S47S1SG", u"S47S1SGA",
                              u"S47S1SAA", u"S47P1AG", u"S47P1SG", u"S47P1SGA", u"S47P1SAA"});
    careGroups += checkReset(app);
    failure.note(emptyFirstRow(app, QStringLiteral("Satz47"), careGroups));

    if (auto r = db.execute(QStringLiteral("DELETE * FROM Satz49 WHERE zSNR = ?"), school); !r.ok())
        failure.note(r.error());
    if (auto r = db.execute(QStringLiteral("UPDATE Satz01 SET B01KEINS49 = '0' WHERE zSNR = ?"), school); !r.ok())
        failure.note(r.error());
    return failure.status;
}

Status ClearBoardingData(core::App& app)
{
    // zSNR is written with the same number the row was selected by, so the row stays with its
    // school.
    QList<std::pair<QString, QVariant>> values{{QStringLiteral("zSNR"), app.school.CurrentSchoolNumber},
                                               {QStringLiteral("X97INT"), QString()}};
    values += zeroes({u"X97INTM", u"X97INTMB", u"X97INTW", u"X97INTWB", u"X97INTN", u"X97INTNB"});
    values += checkReset(app);
    values.append({QStringLiteral("X97Major"), QStringLiteral("0")});
    return emptyFirstRow(app, QStringLiteral("Satz97"), values);
}

Status ClearGermanSupportGroupData(core::App& app)
{
    // Each name must be a column of Satz90: if one cannot be set, emptyFirstRow cancels the edit
    // and the row keeps all its old counts.
    auto values = zeroes({u"X90DFKGR", u"X90DFKTI", u"X90DFKTNZ", u"X90DFGGR", u"X90DFGTI", u"X90DFGTNZ",
                          u"X90IFKGR", u"X90IFKTI", u"X90FFMGR", u"X90FFMTI", u"X90FFFGR", u"X90FFFTI",
                          u"X90ADSGR", u"X90ADSTI", u"X90ADSTNZ", u"X90AAVGR", u"X90AAVTI", u"X90AAVTNZ",
                          u"X90BGR", u"X90BTI", u"X90BTNZ", u"X90CGR", u"X90CTI", u"X90CTNZ", u"X90DGR",
                          u"X90DTI", u"X90DTNZ", u"X90EGR", u"X90ETI", u"X90ETNZ", u"X90BF"});
    values += checkReset(app);
    return emptyFirstRow(app, QStringLiteral("Satz90"), values);
}

}  // namespace transfer

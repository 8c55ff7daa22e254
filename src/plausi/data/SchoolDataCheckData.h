#pragma once

#include "plausi/CheckRun.h"
#include "plausi/data/CheckDataValues.h"
#include "plausi/data/SurveyWindowReader.h"

#include <QString>
#include <QVector>

namespace core {
class App;
}

// The check data of the school-data survey: religion affiliation (Satz42),
// deferred school entrants (Satz43), care groups (Satz47) and practice
// courses (Satz49); from KVQPC.MDB (mode 1) or from the open window (mode 0).
// The religion, deferral and care records hold fixed-width texts,
// left-aligned and blank-padded (a longer value is cut): keys of 2 or 3
// characters and counts of 4.
namespace plausi::data {

struct ReligionCheckRow {
    QString SpareText2 = Blanks(2);  // never filled
    QString SpareText6 = Blanks(6);  // never filled
    QString S42SL = Blanks(3);
    QString S42FSP = Blanks(2);
    QString S42SGL = Blanks(3);
    QString S4222 = Blanks(4), S4222W = Blanks(4);
    QString S4223 = Blanks(4), S4223W = Blanks(4);
    QString S4224 = Blanks(4), S4224W = Blanks(4);
    QString S4225 = Blanks(4), S4225W = Blanks(4);
    QString S4226 = Blanks(4), S4226W = Blanks(4);
    QString S4227 = Blanks(4), S4227W = Blanks(4);
    QString S4239 = Blanks(4), S4239W = Blanks(4);
    QString S4250 = Blanks(4), S4250W = Blanks(4);
    QString S4228 = Blanks(4), S4228W = Blanks(4);
    QString S4229 = Blanks(4), S4229W = Blanks(4);
    QString S4231 = Blanks(4), S4231W = Blanks(4);
    QString S4235 = Blanks(4), S4235W = Blanks(4);
    QString S4236 = Blanks(4), S4236W = Blanks(4);
    QString S4237 = Blanks(4), S4237W = Blanks(4);
    QString S4238 = Blanks(4), S4238W = Blanks(4);

    bool operator==(const ReligionCheckRow&) const = default;
};

struct DeferralCheckRow {
    QString SpareText2 = Blanks(2);
    QString SpareText6 = Blanks(6);
    QString S4341 = Blanks(4);    // deferred children
    QString S4341W = Blanks(4);   // of them girls
    QString S4341A = Blanks(4);   // foreign children
    QString S4341AW = Blanks(4);  // of them girls

    bool operator==(const DeferralCheckRow&) const = default;
};

struct CareCheckRow {
    QString SpareText2 = Blanks(2);
    QString SpareText6 = Blanks(6);
    QString S47SB = Blanks(4);
    QString S47GA = Blanks(4);
    QString S47GS = Blanks(4);
    QString S47GSVAN = Blanks(4);
    QString S47SBAAN = Blanks(4);
    QString S47S1AG = Blanks(4);
    QString S47S1SG = Blanks(4);
    QString S47S1SGA = Blanks(4);
    QString S47S1SAA = Blanks(4);
    QString S47P1AG = Blanks(4);
    QString S47P1SG = Blanks(4);
    QString S47P1SGA = Blanks(4);
    QString S47P1SAA = Blanks(4);

    bool operator==(const CareCheckRow&) const = default;
};

struct PracticeCourseCheckRow {
    QString S49SatzID;  // trimmed
    QString S49JG;      // grade
    int S49AS = 0;
    QString S49ART;

    bool operator==(const PracticeCourseCheckRow&) const = default;
};

// The school's active religion rows by sort key, grade, focus and structure.
platform::Result<QVector<ReligionCheckRow>> LoadCheckDataSatz42(core::App& app);
// The row under the cursor of the religion window's active grid, read from
// all three grids.
QVector<ReligionCheckRow> LoadCheckDataSatz42FromForm(core::App& app, const OpenSurveyWindows& windows);

// The school's active deferral row; no record when it has none.
platform::Result<QVector<DeferralCheckRow>> LoadCheckDataSatz43(core::App& app);
QVector<DeferralCheckRow> LoadCheckDataSatz43FromForm(core::App& app, const OpenSurveyWindows& windows);

// The school's active care-group row; no record when it has none.
platform::Result<QVector<CareCheckRow>> LoadCheckDataSatz47(core::App& app);
// The window shows no S47S1 counts: those fields stay blank.
QVector<CareCheckRow> LoadCheckDataSatz47FromForm(core::App& app, const OpenSurveyWindows& windows);

// Every practice-course row of the school (active or not) by grade.
platform::Result<QVector<PracticeCourseCheckRow>> LoadCheckDataSatz49(core::App& app);
QVector<PracticeCourseCheckRow> LoadCheckDataSatz49FromForm(core::App& app, const OpenSurveyWindows& windows);

platform::Result<QVector<ReligionCheckRow>> LoadReligionCheckData(core::App& app, CheckRunMode mode,
                                                                  const OpenSurveyWindows& windows);
platform::Result<QVector<DeferralCheckRow>> LoadDeferralCheckData(core::App& app, CheckRunMode mode,
                                                                  const OpenSurveyWindows& windows);
platform::Result<QVector<CareCheckRow>> LoadCareCheckData(core::App& app, CheckRunMode mode,
                                                          const OpenSurveyWindows& windows);
platform::Result<QVector<PracticeCourseCheckRow>> LoadPracticeCourseCheckData(core::App& app, CheckRunMode mode,
                                                                              const OpenSurveyWindows& windows);

}  // namespace plausi::data

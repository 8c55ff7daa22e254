#pragma once

#include "plausi/CheckRun.h"
#include "plausi/data/CheckDataValues.h"
#include "plausi/data/SurveyWindowReader.h"

#include <QString>
#include <QVector>

namespace core {
class App;
}

// The check data of four small surveys: the year-9 electives (Satz72), the
// German-language support groups (Satz90), the boarding places (Satz97) and
// the migration history per class (Satz98); from KVQPC.MDB (mode 1) or from
// the open survey window (mode 0).
namespace plausi::data {

// One elective course of year 9.
struct ElectiveCheckRow {
    QString U72WPUAB;  // name of the course
    QString U72WPUF1;  // first subject
    QString U72WPUF2;  // second subject of a combination

    bool operator==(const ElectiveCheckRow&) const = default;
};

// The school's support groups: numbers of groups (GR), participants (TI)
// and newly immigrated participants (TNZ), as texts.
struct SupportGroupCheckRow {
    // general, special-needs, Waldorf and adult-education schools
    QString X90DFKGR, X90DFKTI, X90DFKTNZ;  // support classes with an own learning group
    QString X90DFGGR, X90DFGTI, X90DFGTNZ;  // support groups
    // vocational colleges: measures with an own learning group
    QString X90IFKGR, X90IFKTI;
    QString X90FFMGR, X90FFMTI;
    QString X90FFFGR, X90FFFTI;
    // vocational colleges: support groups by annex of the training
    QString X90ADSGR, X90ADSTI, X90ADSTNZ;
    QString X90AAVGR, X90AAVTI, X90AAVTNZ;
    QString X90BGR, X90BTI, X90BTNZ;
    QString X90CGR, X90CTI, X90CTNZ;
    QString X90DGR, X90DTI, X90DTNZ;
    QString X90EGR, X90ETI, X90ETNZ;
    int X90BF = 0;  // the school confirmed the numbers

    bool operator==(const SupportGroupCheckRow&) const = default;
};

// The boarding places: fixed-width texts, left-aligned and blank-padded.
struct BoardingCheckRow {
    QString X97INT = Blanks(1);    // kind of boarding school
    QString X97INTM = Blanks(4);   // possible and occupied places: boys only,
    QString X97INTMB = Blanks(4);
    QString X97INTW = Blanks(4);   // girls only,
    QString X97INTWB = Blanks(4);
    QString X97INTN = Blanks(4);   // gender-neutral
    QString X97INTNB = Blanks(4);

    bool operator==(const BoardingCheckRow&) const = default;
};

// The migration history of one class or part class.
struct MigrationCheckRow {
    QString X98KLAKX;  // class key
    int X98PER = 0;
    int X98ZVG = 0;    // the five further counts are filled by the class import only
    int X98ZWG = 0;
    int X98ZNG = 0;
    int X98SI1E = 0;
    int X98SI2E = 0;
    int X98NDVS = 0;   // non-German language spoken in the family
    int X98ZG = 0;
    int X98SIE = 0;

    bool operator==(const MigrationCheckRow&) const = default;
};

platform::Result<QVector<ElectiveCheckRow>> LoadCheckDataSatz72(core::App& app);
QVector<ElectiveCheckRow> LoadCheckDataSatz72FromForm(core::App& app, const OpenSurveyWindows& windows);

// The school's support-group row; no record when it has none.
platform::Result<QVector<SupportGroupCheckRow>> LoadCheckDataSatz90(core::App& app);
QVector<SupportGroupCheckRow> LoadCheckDataSatz90FromForm(core::App& app, const OpenSurveyWindows& windows);

// The school's active boarding row; no record when it has none.
platform::Result<QVector<BoardingCheckRow>> LoadCheckDataSatz97(core::App& app);
QVector<BoardingCheckRow> LoadCheckDataSatz97FromForm(core::App& app, const OpenSurveyWindows& windows);

platform::Result<QVector<MigrationCheckRow>> LoadCheckDataSatz98(core::App& app);
// Record 1 stays empty while the migration window is closed or has no rows.
QVector<MigrationCheckRow> LoadCheckDataSatz98FromForm(core::App& app, const OpenSurveyWindows& windows);

platform::Result<QVector<ElectiveCheckRow>> LoadElectiveCheckData(core::App& app, CheckRunMode mode,
                                                                  const OpenSurveyWindows& windows);
platform::Result<QVector<SupportGroupCheckRow>> LoadSupportGroupCheckData(core::App& app, CheckRunMode mode,
                                                                          const OpenSurveyWindows& windows);
platform::Result<QVector<BoardingCheckRow>> LoadBoardingCheckData(core::App& app, CheckRunMode mode,
                                                                  const OpenSurveyWindows& windows);
platform::Result<QVector<MigrationCheckRow>> LoadMigrationCheckData(core::App& app, CheckRunMode mode,
                                                                    const OpenSurveyWindows& windows);

}  // namespace plausi::data

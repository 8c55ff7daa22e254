#pragma once

#include "plausi/CheckRun.h"
#include "plausi/data/SurveyWindowReader.h"

#include <QString>
#include <QVector>

namespace core {
class App;
}

// The check data of the leavers survey (Satz51): every stored track row of
// the school (mode 1) or the track row under the cursor of the open leavers
// window (mode 0).
namespace plausi::data {

// One track row. V51SBH and V51Vorgabe hold truth values as the texts "-1"
// and "0".
struct LeaverCheckRow {
    QString V51SatzID;
    QString V51SGL;    // school structure
    QString V51SFZ;    // track mark (adult-education colleges)
    QString V51FKNEU;  // vocational subject class
    QString V51FSP;    // special-needs focus
    QString V51FSP2;
    QString V51SBH = QStringLiteral("0");  // intensive pedagogical support
    QString V51JG;     // grade; the semester at adult-education colleges
    int V5193 = 0;     // pupils of the track in last year's class survey
    int V5193W = 0;
    int V5194 = 0;     // of them foreign
    int V5194W = 0;
    int V5195 = 0;
    int V5195W = 0;
    int V5196 = 0;
    int V5196W = 0;
    int V5191 = 0;     // leavers
    int V5191W = 0;
    int V5192 = 0;     // foreign leavers
    int V5192W = 0;
    int V5192AS = 0;   // two further counts of the adult-education window
    int V5192ASW = 0;
    QString V51Vorgabe = QStringLiteral("0");  // the row came from the office's default data
    QString V51MEMO;   // the school's remarks
    QString V51BEST;   // "1": the school confirmed a track without leavers

    bool operator==(const LeaverCheckRow&) const = default;
};

// The school's track rows in the order the database gives them.
platform::Result<QVector<LeaverCheckRow>> LoadCheckDataSatz51(core::App& app);

// The track row under the cursor of the leavers window of the school kind.
QVector<LeaverCheckRow> LoadCheckDataSatz51FromForm(core::App& app, const OpenSurveyWindows& windows);

platform::Result<QVector<LeaverCheckRow>> LoadLeaverCheckData(core::App& app, CheckRunMode mode,
                                                              const OpenSurveyWindows& windows);

}  // namespace plausi::data

#pragma once

#include "plausi/CheckRun.h"
#include "plausi/DomainQuestions.h"
#include "plausi/data/LeaverCheckData.h"
#include "plausi/report/CheckReport.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

#include <optional>

namespace core {
class App;
struct SchoolContext;
}

namespace platform::db {
class Database;
}

// The check run of the leavers survey SCD012 (Beleg 11): every track of the
// school (mode 1) or the track under the cursor of the open leavers window
// (mode 0), each with its leaver rows (Satz54), then in mode 1 the whole
// form. A track's findings carry its LeaverTrackKey, the whole form's
// "SCD012-Gesamtfehler".
namespace surveys::scd012::checks {

inline constexpr int kLeaverCheckBeleg = 11;
inline constexpr int kLeaverCheckedFlag = 5;

// One leaver row of the track under check; texts trimmed by the run.
struct LeaverDetailRow {
    QString zSNR;
    QString V54Satz51ID;
    QString V54SatzID;
    QString V54SGL;
    QString V54FKNEU;
    QString V54FSP;
    QString V54FSP2;
    QString V54SBH = QStringLiteral("0");
    QString V54JG;
    QString V54SFZ;
    QString V54AART;   // kind of leaving certificate
    QString V54JAHRG;  // birth year
    QString V54NAT;    // nationality
    bool V54AS = false;
    int V5462 = 0;     // leavers
    int V5462W = 0;    // of them female
};

// What the leaver checks read besides the track itself.
struct LeaverRunData {
    QString lookupSchoolNumber;
    // The leaver rows of every track the run checks, by V51SatzID, in the
    // order V54AART, V54JAHRG, V54NAT; read once per run.
    QHash<QString, QVector<LeaverDetailRow>> rowsByTrack;
    // The track under check: its leaver rows and, at vocational colleges,
    // its subject class split in FKS and AP and its track code.
    QVector<LeaverDetailRow> detailRows;
    int detailCount = 0;
    QString fachklasseFks;
    QString fachklasseAp;
    QString trackCode;
    plausi::DomainQuestions domain;
    // The school's closing date in the school directory, read once.
    std::optional<QString> closingDate;
    // A run over every track: the school's stored tracks counted by the
    // fields of a key (see CountTracksWithKey), by the fields' names, read
    // once per set of fields; none when the tracks could not be read.
    QHash<QString, std::optional<QHash<QString, int>>> tracksByKey;
    // The office's subject classes a track key names (AC), by track key,
    // subject class and examination part: the office's tables do not change
    // during a run, and many tracks share a key.
    QHash<QString, int> officeSubjectClasses;
};

using LeaverTrack = plausi::data::LeaverCheckRow;
using LeaverRun = plausi::CheckRun<LeaverTrack, LeaverRunData>;
using LeaverCheck = plausi::RecordCheck<LeaverTrack, LeaverRunData>;
using LeaverCheckFn = bool (*)(LeaverRun&, const LeaverTrack&);
using LeaverRunDefinition = plausi::CheckRunDefinition<LeaverTrack, LeaverRunData>;

// The three variants of the run.
enum class LeaverCheckVariant { Vocational, AdultEducation, General };
LeaverCheckVariant LeaverCheckVariantOf(const core::SchoolContext& school);

// The leaver rows of one track (its V51SatzID), or with an empty id of
// every track of the school in one query, by track id and in the order
// V54AART, V54JAHRG, V54NAT. The rows of one track are found by their
// track alone. A query that fails, also half way, is returned.
platform::Result<QHash<QString, QVector<LeaverDetailRow>>> LoadLeaverDetailRows(core::App& app,
                                                                                const QString& trackId = {});

// Trims the key fields of the track and, unless the school form is "G ",
// the texts of its leaver rows.
void NormaliseLeaverRows(const core::SchoolContext& school, LeaverTrack& track, QVector<LeaverDetailRow>& rows);

// The Id of a track's findings (LeaverTrackKey of its fields).
QString LeaverFindingId(const core::SchoolContext& school, const LeaverTrack& track);

// The leaver tracks as the check report's clean-up finds their findings:
// Beleg 11, the whole form's Id and the Ids of the school's tracks.
plausi::report::RecordKeysOfForm LeaverFindingKeys();

// The Info of a finding on a leaver row, in the four forms the checks use:
// 1 "Abg.art: 3A  Gebj.: 2006  Staatsang.: 000", 2 "... Gebj: ...",
// 3 "... 3A Gebj.: ..." (one blank), 4 without the birth year.
QString LeaverRowInfo(int form, const LeaverDetailRow& row);

// "Prüfe Bildungsgang " and the track's fields of the school kind.
QString LeaverProgressText(const core::SchoolContext& school, const LeaverTrack& track);

// The record checks of each variant, in the order they run, and the
// whole-form checks of the school's variant.
const QList<LeaverCheck>& LeaverChecksOf(LeaverCheckVariant variant);
QList<plausi::WholeFormCheck<LeaverTrack, LeaverRunData>> LeaverWholeFormChecksOf(LeaverCheckVariant variant);

// The run's description; mode 0 reads the open leavers window among the
// windows given, which must outlive the description.
LeaverRunDefinition LeaverCheckRunDefinition(core::App& app, const plausi::data::OpenSurveyWindows& windows);

// Runs the leaver checks. The open leavers window, when no view is given,
// is the run's view: mode 0 writes the counts into its current track, mode
// 1 shows or hides its "Gesamtfehler".
bool RunLeaverChecks(core::App& app, plausi::CheckRunMode mode, plausi::SurveyFormView* view = nullptr);

// Makes the run known to the total check and to the check commands.
void RegisterLeaverCheckRun();

}  // namespace surveys::scd012::checks

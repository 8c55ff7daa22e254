#pragma once

#include "platform/base/Result.h"
#include "surveys/scd012/LeaverTrackKey.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace core {
class App;
struct SchoolContext;
}

// The leavers survey (SCD012, Beleg 11): tracks (Satz51) and their leaver
// rows (Satz54) as the leavers window, the start-up and the check run keep
// them. Every value that comes from a cell reaches SQL bound.
namespace surveys::scd012 {

// The three windows of the survey, by school kind.
enum class LeaverVariant { A, BK, WB };

LeaverVariant LeaverVariantOf(const core::SchoolContext& school);
// "frmSCD012A", "frmSCD012BK", "frmSCD012WB".
QString LeaverFormName(LeaverVariant variant);

inline constexpr int kLeaverBeleg = 11;
inline constexpr int kLeaverCheckedFlagCode = 5;

// --- order groups and key copies ------------------------------------------

// The statements that set V51SORT of the school's tracks from V51JG; each
// names the school once, as "?", for the school number to be bound. Empty
// at vocational colleges, which keep no order groups.
QStringList LeaverSortStatements(const core::SchoolContext& school);
// The statement that copies every track's key columns into its leaver rows
// (SGL, FKNEU, FSP, FSP2, SBH, JG, SFZ), all in one pass over the rows; it
// names the school once, as "?".
QString LeaverKeyCopyStatement();
// Runs the order-group statements when the school has tracks, as one unit:
// a failure leaves every track as it was and is returned.
platform::Status SetLeaverSortGroups(core::App& app);

// --- new tracks -----------------------------------------------------------

// The largest V51SatzID of the whole table (every school) plus one.
qint64 NextLeaverTrackId(core::App& app);
// The year stamp of a new track: the first year of the school-year text
// minus one ("2023 2024" gives "2022").
QString LeaverTrackYearText(const QString& schoolYearText);
// The section of an adult-education track: the SGL of its track mark
// (rows for every school), empty when none.
QString AdultEducationSection(core::App& app, const QString& trackMark);
// Completes the values of a new track before it is stored: number, school,
// A the confirmation "0", WB the section of its track mark.
void CompleteNewTrack(core::App& app, LeaverVariant variant, QHash<QString, QVariant>& values);
// Gives a stored new track its year stamp (V51JAHR), which the window's
// list does not hold.
platform::Status StampNewTrack(core::App& app, qint64 trackId);

// --- a changed track ------------------------------------------------------

// The cells of a track row as texts, by field name.
using TrackCells = QHash<QString, QString>;

// Copies the track's key columns into all its leaver rows (the columns of
// the variant and school), the values bound as the cells hold them; SBH
// -1 when the cell reads true. WB also sets the track's section from its
// mark when the mark changed.
platform::Status CopyTrackKeyToLeaverRows(core::App& app, LeaverVariant variant, qint64 trackId,
                                          const TrackCells& cells, bool trackMarkChanged);
// Marks the total check to be repeated and the form unchecked.
void MarkLeaversChanged(core::App& app);

// --- default data ---------------------------------------------------------

// Whether the track came with the office's default data (V51VORGABE not 0);
// an unknown track is the school's own.
bool IsDefaultDataTrack(core::App& app, qint64 trackId);
// Whether it is a default-data track of the current default data: its
// V51JAHR's last two digits are the preset year minus one.
bool IsCurrentDefaultDataTrack(core::App& app, qint64 trackId);

// "Sie wollen einen Bildungsgang der Vorgabedaten löschen!" and the other
// texts of the window, exactly as shown.
QString DefaultTrackDeleteRefusal(bool amongOthers);
QString DefaultTrackChangeRefusal();

// --- deleting tracks -------------------------------------------------------

struct TrackToDelete {
    qint64 id = 0;
    QString findingsId;  // its LeaverTrackKey
};

// Deletes the tracks, their leaver rows and their findings as one unit of
// both files: a failure leaves every one of them.
platform::Status DeleteLeaverTracks(core::App& app, const QVector<TrackToDelete>& tracks);

// --- sums ----------------------------------------------------------------

struct LeaverSums {
    int total = 0;
    int female = 0;
    int foreignTotal = 0;
    int foreignFemale = 0;
};

struct LeaverRowCounts {
    QString nationality;
    QString count;
    QString female;
};

// The sums of the rows: all, and those with a nationality.
LeaverSums SumLeaverRows(const QVector<LeaverRowCounts>& rows);
// The track's sums from its stored leaver rows, written into V5191 to
// V5192W; returns what was written. A row that cannot be read is the error,
// and nothing is written.
platform::Result<LeaverSums> RecomputeTrackSums(core::App& app, qint64 trackId);

// --- boxes ---------------------------------------------------------------

// A count typed into a box: a whole number from 0 to 32767; the message
// that refuses anything else.
std::optional<int> BoxCount(const QString& text);
QString BoxCountRefusal();
// Writes one column of the track (a count or the remark or the
// confirmation) and marks the change.
platform::Status WriteTrackColumn(core::App& app, qint64 trackId, const QString& column, const QVariant& value);

inline constexpr int kRemarkMaxLength = 120;
// A remark as it may be stored: line breaks removed, at most 120 characters.
QString CleanRemark(const QString& text);
QString RemarkLineBreakMessage();
QString RemarkNeedsTrackMessage();
QString CustomSortRefusalMessage();

// --- the current track -----------------------------------------------------

// The caption of lblBildungsgang for a track.
QString TrackCaption(const core::SchoolContext& school, LeaverVariant variant, const TrackCells& cells,
                     bool hasRows);
// The LeaverTrackKey of a track row.
QString TrackKeyOfCells(const core::SchoolContext& school, const TrackCells& cells);

// The highlight of the current track by its findings: red (pink), orange,
// yellow, green for current default data, else the row highlight.
inline constexpr quint32 kRowHighlightColour = 12640511;
inline constexpr quint32 kDefaultDataGreen = 49152;
quint32 TrackHighlightColour(int hard, int must, int hint, bool currentDefaultData, bool redWeaknessColours);

}  // namespace surveys::scd012

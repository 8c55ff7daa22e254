#pragma once

#include "surveys/common/ui/SurveyWindow.h"
#include "surveys/scd012/LeaverWindowLayout.h"
#include "surveys/scd012/TrackCellEntry.h"

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace surveys::common::ui {
class SurveyToolbar;
}

// The leavers window in its three variants (frmSCD012A, frmSCD012BK,
// frmSCD012WB), one class over the variant's description: the track grid
// Grid1 over the school's Satz51 rows, the leaver-row grid Grid2 over the
// current track's Satz54 rows, the sum boxes, the previous-year boxes, the
// remark and (A) the confirmation that a track had no leavers.
namespace surveys::scd012::ui {

class frmSCD012 : public common::ui::SurveyWindow {
    Q_OBJECT
public:
    frmSCD012(core::App& app, common::SurveyShell shell, QWidget* parent = nullptr);
    ~frmSCD012() override;

    const LeaverWindowLayout& layout() const { return m_layout; }
    int helpContext() const { return kLeaversWindowHelpId; }
    QLineEdit* sumBox(int index) const { return m_sums.at(index); }
    // Null in WB.
    QLineEdit* previousYearBox(int index) const { return m_previous.at(index); }
    QLineEdit* remarkBox() const { return m_remark; }
    // Null outside A.
    QCheckBox* confirmationBox() const { return m_confirmation; }
    QLabel* trackCaption() const { return m_trackCaption; }
    QLabel* hintLabel() const { return m_hint; }
    common::ui::SurveyToolbar* leaverToolbar() const { return m_leaverBar; }
    // The V51SatzID of the current track (the grid's Tag); 0 without one.
    qint64 currentTrackId() const { return m_trackId; }
    // The highlight of the track grid's current row.
    QColor trackHighlight() const { return m_highlight; }
    // The highlight of the leaver-row grid's current row: the window's
    // colour while it has the focus, the button face without.
    QColor leaverHighlight() const { return m_leaverHighlight; }
    bool customSortActive() const { return m_customSort; }
    void setCustomSortActive(bool on) { m_customSort = on; }
    const TrackEntryState& entryState() const { return m_entry; }

    // The current track's sums from its leaver rows, into the boxes and
    // the track.
    void recomputeTrackSums();
    // The filter row of the track grid into the track list (what confirming
    // the filter row calls): a text the filter language cannot read, or a
    // list the database refuses, leaves the grid's rows as they were.
    platform::Status applyLeaverTrackFilter();
    bool commitGrids() override;

    // The box handlers, as the box's signals call them.
    void countBoxEdited(QLineEdit* box);
    void remarkEdited();
    void confirmationClicked(bool ticked);

protected:
    bool windowCommand(const QString& key) override;
    platform::Status reopenMainList() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildBoxes();
    void placeControls();
    void setUpTrackGrid();
    // The named steps of setUpTrackGrid.
    void wireTrackFilterAndTips();
    void wireTrackEntry();
    void wireTrackStoringAndClicks();
    void wireTrackDrawing();
    void setUpLeaverGrid();
    void followTrack(int row);
    void bindLeaverRows();
    void updateHighlight(int row);
    void trackGridFocus(bool gained);
    void leaverGridFocus(bool gained);
    void startNewTrack();
    bool deleteTracks(int count);
    void showTrackErrors(int row);
    void leaverToolbarKey(const QString& key);
    void showGridError(platform::grid::qt::GridAction action, const platform::Error& e, int row);
    TrackCells cellsOf(int row) const;
    bool isDefaultTrackRow(int row) const;
    bool refuseBoxChange();
    void setBoxesEmpty();

    core::App& m_appRef;
    LeaverWindowLayout m_layout;
    TrackEntryState m_entry;
    std::array<QLineEdit*, 4> m_sums{};
    std::array<QLineEdit*, 4> m_previous{};
    QLineEdit* m_remark = nullptr;
    QCheckBox* m_confirmation = nullptr;
    QLabel* m_trackCaption = nullptr;
    QLabel* m_hint = nullptr;
    common::ui::SurveyToolbar* m_leaverBar = nullptr;
    qint64 m_trackId = 0;
    QColor m_highlight;
    QColor m_leaverHighlight;
    bool m_customSort = false;
    bool m_following = false;
    bool m_trackMarkChanged = false;
    bool m_inTrackMove = false;
    bool m_rereadTracks = false;
};

// Whether a leavers window of any variant is loaded (SCD012FormOpen).
bool SCD012FormOpen(const core::App& app);

}  // namespace surveys::scd012::ui

#pragma once

#include "errors/RecordCountOverview.h"
#include "errors/ui/OverviewRowLabels.h"

#include <QList>
#include <QWidget>

#include <functional>

class QLabel;

namespace core {
class App;
}

namespace errors::ui {

// What the overview asks of the main window while it loads and unloads.
struct OverviewShell {
    // The main window's menu "Extras" made visible.
    std::function<void()> showExtrasMenu;
    // The comment window unloaded when it is loaded.
    std::function<void()> closeCommentWindow;
};

// The main program's record-count overview "frmGesamtDaten": a frameless
// child of the main window. Every number is computed once, while the window
// loads; showing it again keeps them, and the user cannot close it: only the
// program unloads it.
class frmGesamtDaten : public QWidget {
    Q_OBJECT
public:
    explicit frmGesamtDaten(core::App& app, OverviewShell shell = {}, QWidget* parent = nullptr);

    const MainRecordCountOverview& overview() const { return m_overview; }

    // The shown labels, for tests.
    QLabel* rowCaption(OverviewRow row) const { return m_rows.caption(row); }
    QLabel* cell(OverviewRow row, int column) const { return m_rows.cell(row, column); }
    QLabel* classDataHint() const { return m_hints[0]; }
    QLabel* otherHint() const { return m_hints[1]; }
    QLabel* supportHint() const { return m_hints[2]; }
    QLabel* total(int index) const;
    QLabel* totalCaption(int index) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void build();

    OverviewShell m_shell;
    MainRecordCountOverview m_overview;
    OverviewRowLabels m_rows;
    QList<QLabel*> m_totals;
    QList<QLabel*> m_totalCaptions;
    QList<QLabel*> m_hints;
    bool m_centred = false;
};

}  // namespace errors::ui

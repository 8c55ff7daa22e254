#pragma once

#include "platform/grid/qt/DataGrid.h"
#include "plausi/CheckRun.h"
#include "plausi/data/ui/WidgetWindowReader.h"
#include "surveys/common/SurveyColumns.h"
#include "surveys/common/SurveyForm.h"
#include "surveys/common/SurveyShell.h"
#include "surveys/common/SurveyTexts.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include <initializer_list>

class QColor;
class QLabel;
class QVBoxLayout;
class QLineEdit;
class QPushButton;

namespace core {
class App;
}

// The frame of every survey window: its grids (set up from one column table
// each and read by the check data by name), the main toolbar and the keys
// every window shares, the status and filter labels, the whole-form error
// button, the refusal of typed values, leaving the window, the registration
// with the program's open windows and the hooks through which the check
// commands reach the window's check run. A window adds only what is its own.
namespace surveys::common::ui {

class SurveyToolbar;

class SurveyWindow : public QWidget, public SurveyForm, public plausi::SurveyFormView {
    Q_OBJECT
public:
    SurveyWindow(core::App& app, SurveyShell shell, const QString& formName, QWidget* parent = nullptr);
    ~SurveyWindow() override;

    // --- core::FormWindow ---
    QString formName() const override;
    core::WindowPlacement placement() const override;
    void unload() override;

    // --- SurveyForm ---
    const plausi::data::SurveyWindowReader& windowReader() const override { return m_reader; }
    bool commitGrids() override;
    void runFormCheck(plausi::CheckRunMode mode) override;
    bool gridEditing(const QString& grid) const override;
    bool gridAdding(const QString& grid) const override;
    void abandonNewRow(const QString& grid) override;
    bool commitGrid(const QString& grid) override;
    void refreshGrid(const QString& grid) override;
    void setGridRow(const QString& grid, int row) override;
    void focusGrid(const QString& grid) override;
    void refreshWindow() override;
    void setControlVisible(const QString& control, bool visible) override;
    // Each grid lets go of its list and binds the same list again after the
    // work; the main grid then stands on its first row.
    void whileGridsReleased(const std::function<void()>& work) override;
    void setGridColumnVisible(const QString& grid, const QString& column, bool visible) override;
    void setGridColumnCaption(const QString& grid, const QString& column, const QString& caption) override;
    void setGridCaption(const QString& grid, const QString& caption) override;
    void bindGrid(const QString& grid, const QString& statement, const QVariantList& params) override;

    // --- plausi::SurveyFormView ---
    // Mode 0: the counts and today's check date go into the record under
    // the cursor of the main grid, which then shows them.
    void storeCounters(const plausi::RecordCounters& counters) override;
    void showWholeFormButton(bool visible) override;
    void paintWholeFormButton(quint32 colour) override;

    // --- parts ---
    platform::grid::qt::DataGrid* grid(const QString& name) const;
    platform::grid::qt::DataGrid* mainGrid() const { return m_grids.isEmpty() ? nullptr : m_grids.first().grid; }
    SurveyToolbar* toolbar() const { return m_toolbar; }
    QLabel* statusLabel() const { return m_status; }
    QLabel* filterLabel() const { return m_filter; }
    QPushButton* wholeFormButton() const { return m_wholeForm; }
    bool wholeFormButtonShown() const { return m_wholeFormShown; }
    quint32 wholeFormButtonColour() const { return m_wholeFormColour; }
    EntryRefusals& refusals() { return m_refusals; }
    core::App& app() const { return m_app; }
    const SurveyShell& shell() const { return m_shell; }
    bool comboFilterMode() const { return m_comboFilterMode; }

    // The toolbar's handler: what a button press calls with its key.
    void pressKey(const QString& key);

    // The whole-form button by the stored findings of the whole-form Id:
    // hidden without any, else shown in the colour of their worst class.
    // Findings that cannot be counted are said, and the button is hidden.
    void updateWholeFormButton(const QString& wholeFormId);

signals:
    // The whole-form button was clicked.
    void wholeFormButtonClicked();

protected:
    // Whether an activation event makes the window the active one anew,
    // where a window gives its main grid the focus. A window that only gets
    // the activation back once a message box or dialog in front of it
    // closes is not activated anew: the focus stays where it was (a refused
    // cell being mended). Feed it every WindowActivate and WindowDeactivate
    // event, or every ActivationChange event, not both.
    bool activatedAnew(const QEvent* event);
    // Adds a grid under its name; the first one added is the main grid the
    // toolbar drives. The grids are registered for the check data.
    platform::grid::qt::DataGrid* addGrid(const QString& name);
    // Sets a grid up from its column table.
    void setUpGrid(platform::grid::qt::DataGrid* grid, const ColumnTable& columnTable);
    // The main toolbar with the shared keys; the window adds its own.
    void addSharedKeys();
    // The toolbar of a form of number boxes without a grid: "Beenden", the
    // entry helps, "Drucken" (their tips named after `title`) and a hidden
    // "Info"; the record status, the filter label and the whole-form button
    // are hidden.
    void addBoxFormKeys(const QString& title);
    // The order in which "Exit" looks for a grid with an unsaved new row
    // (default: the grids in the order added), and the order in which a
    // pending new row of a child grid claims every other key (default:
    // every grid but the main one).
    void setExitOrder(const QStringList& grids) { m_exitOrder = grids; }
    void setChildOrder(const QStringList& grids) { m_childOrder = grids; }
    // The check run and where mode 0 writes its counts (table and key field
    // of the main grid's records).
    // dateColumn: the date mode 0 writes (default "geprüft").
    void setCheckRun(SurveyCheckRun run, const QString& table, const QString& keyField,
                     const QString& dateColumn = QStringLiteral("geprüft"));
    // A text box the check data read in mode 0 ("Text1", item 0 ...).
    void addTextBox(const QString& name, int index, QLineEdit* box) { m_reader.addTextBox(name, index, box); }
    // The grid whose current row the check data read, where one record is
    // shown in several grids.
    void setActiveGrid(const QString& name) { m_reader.setActiveGrid(name); }

    // The window's own keys; true when it handled the key.
    virtual bool windowCommand(const QString& key)
    {
        (void)key;
        return false;
    }
    // Opens the main grid's list anew, unfiltered ("Sort", "FilterAus").
    virtual platform::Status reopenMainList();
    // Shows "Satz <n> von <count>" of the main grid.
    void updateRecordStatus();
    // The findings of a check id under its Beleg: in the shell's findings
    // window where it has one, else in "frmFehler" shown modally.
    void showFindings(int beleg, const QString& checkId);
    // The findings in "frmFehler" shown modally.
    void showFindingsModal(int beleg, const QString& checkId);
    // Fills the window with `background` and lays it out below a top row:
    // the toolbar, then at the right the filter label, the whole-form button
    // and `trailing`. The window adds the rest to the layout returned.
    QVBoxLayout* layOutBelowToolbarRow(const QColor& background, int spacing,
                                       std::initializer_list<QWidget*> trailing = {});

    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The window became the active one: its frame in the main window was
    // activated, or the window itself when it stands alone. The main window
    // coming back after a message box activates nothing, so the focus stays
    // in the cell the user was typing into.
    virtual void windowActivated() {}

private:
    struct NamedGrid {
        QString name;
        platform::grid::qt::DataGrid* grid;
        ColumnTable columnTable;
    };
    bool childRowClaimsKey();
    void leave();
    void toggleFilterRow();
    void filterOff();

    core::App& m_app;
    bool m_activationInterruptedByModal = false;
    SurveyShell m_shell;
    EntryRefusals m_refusals;
    plausi::data::ui::WidgetWindowReader m_reader;
    QVector<NamedGrid> m_grids;
    QStringList m_exitOrder;
    QStringList m_childOrder;
    SurveyToolbar* m_toolbar;
    QLabel* m_status;
    QLabel* m_filter;
    QPushButton* m_wholeForm;
    bool m_wholeFormShown = false;
    quint32 m_wholeFormColour = 0;
    bool m_comboFilterMode = false;
    bool m_leaving = false;
    bool m_unloading = false;
    bool m_activationHooked = false;
    SurveyCheckRun m_checkRun;
    QString m_counterTable;
    QString m_counterKey;
    QString m_counterDate;
    // The main grid's list as it was set up, without a filter.
    QString m_mainStatement;
    QVariantList m_mainParams;
};

}  // namespace surveys::common::ui

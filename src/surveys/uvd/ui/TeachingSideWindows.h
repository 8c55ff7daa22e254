#pragma once

#include "surveys/uvd/TeachingSideLists.h"

#include <QDialog>

class QGroupBox;
class QLabel;

namespace core {
class App;
}

namespace platform::grid::qt {
class DataGrid;
}

namespace surveys::common::ui {
class SurveyToolbar;
}

// The side windows of the teaching distribution: fixed dialogs with a toolbar
// whose "Exit" closes them and a grid that shows the rows the rules beside
// them built. Each builds its list once, when it is made.
namespace surveys::uvd::ui {

class TeachingSideWindow : public QDialog {
    Q_OBJECT
public:
    platform::grid::qt::DataGrid* Grid1() const { return m_grid; }
    QLabel* Label1() const { return m_label; }
    surveys::common::ui::SurveyToolbar* roCoolbar1() const { return m_toolbar; }

    // Esc closes as "Exit" does: the window is unloaded, so the next opening
    // builds its list anew.
    void reject() override;

protected:
    TeachingSideWindow(core::App& app, const QString& formName, const QString& closeTip, QWidget* parent);
    // Places a widget by twips.
    void placeTwips(QWidget* w, int left, int top, int width, int height) const;
    void setSizeTwips(int width, int height);
    // Wider where the window's title needs more room than its design width.
    void widenToTitle();
    // The label in place of the grid: the window shrinks to it.
    void showLabelInstead(const QString& text, const QColor& colour);
    // "<action>" CR LF "Fehler = <description>" CR LF "Fehlercode = <number>".
    void showFailure(const QString& action, const platform::Error& error);
    // A reconciliation's rows into the grid, whose drawing was suspended
    // while its columns were added; then, in place of the grid, its message
    // (red), or its failure after `failureAction`, or the first row current
    // and "Abgleich OK" (blue) where nothing differs.
    void showReconciliation(const ReconciliationList& list, const QString& failureAction);
    // Saves the pending edit of an open survey window's Grid1.
    void saveOpenWindow(const QString& form);

    void closeWindow();

    core::App& m_app;
    bool m_closing = false;
    surveys::common::ui::SurveyToolbar* m_toolbar = nullptr;
    platform::grid::qt::DataGrid* m_grid = nullptr;
    QLabel* m_label = nullptr;
};

// "Abgleich KLD -> UVD": plain, or for the error code the error window put
// into ReconciliationErrorCode, which it empties once loaded.
class frmAbgleichKLDUVD : public TeachingSideWindow {
    Q_OBJECT
public:
    explicit frmAbgleichKLDUVD(core::App& app, QWidget* parent = nullptr);
};

// "Abgleich UVD -> KLD".
class frmAbgleichUVDKLD : public TeachingSideWindow {
    Q_OBJECT
public:
    explicit frmAbgleichUVDKLD(core::App& app, QWidget* parent = nullptr);
};

// frmStundensummeKlassen, frmStundensummeLehrer, frmStundensummeFächer.
class frmStundensumme : public TeachingSideWindow {
    Q_OBJECT
public:
    frmStundensumme(core::App& app, HourSumKind kind, QWidget* parent = nullptr);
    QLabel* GesamtStd() const { return m_total; }

private:
    QLabel* m_total = nullptr;
};

// "Klassensummen" of the teaching window's current line.
class frmKlassenSummen : public TeachingSideWindow {
    Q_OBJECT
public:
    explicit frmKlassenSummen(core::App& app, QWidget* parent = nullptr);
    QLabel* INSG() const { return m_pupils; }
    QLabel* INSGW() const { return m_female; }

private:
    QLabel* m_pupils = nullptr;
    QLabel* m_female = nullptr;
};

// The lines a vocational import could not place (FehlerhafteUVD).
class frmFehlerhafteUVD : public TeachingSideWindow {
    Q_OBJECT
public:
    explicit frmFehlerhafteUVD(core::App& app, QWidget* parent = nullptr);
};

}  // namespace surveys::uvd::ui

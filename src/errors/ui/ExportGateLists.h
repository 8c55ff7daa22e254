#pragma once

#include "transfer/ExportGate.h"

#include <QDialog>

#include <array>

class QLabel;
class QPushButton;

namespace core {
class App;
}

namespace errors::ui {

// "Daten bereitstellen": the delivery cannot be prepared while hard errors
// remain, with how many and in which forms (`count`). A double-click on the
// warning arms the emergency exit without a visible sign; OK is the only
// way out.
class frmHarteFehler : public QDialog {
    Q_OBJECT
public:
    frmHarteFehler(core::App& app, const QString& count, QWidget* parent = nullptr);

    QLabel* Achtung() const { return m_achtung; }
    QLabel* Hinweis() const { return m_hinweis; }
    QLabel* HardErrorCount() const { return m_count; }
    QPushButton* Command1() const { return m_ok; }

    // Escape does not leave the list either.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    core::App& m_app;
    QLabel* m_achtung = nullptr;
    QLabel* m_hinweis = nullptr;
    QLabel* m_count = nullptr;
    QPushButton* m_ok = nullptr;
    bool m_leaving = false;
};

// "Ungeprüfte Sätze in den Belegen...": the forms not covered by the last
// total check, one line each; the window shrinks by its empty lines.
class frmUBelege : public QDialog {
    Q_OBJECT
public:
    // texts: the list of the readiness check, index 0 first; the window
    // shows indices 0 to 10.
    frmUBelege(const QStringList& texts, QWidget* parent = nullptr);

    QLabel* Label1(int index) const { return m_labels.at(static_cast<size_t>(index)); }
    QPushButton* roCommand1() const { return m_ok; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::array<QLabel*, 11> m_labels{};
    QPushButton* m_ok = nullptr;
    bool m_shrunk = false;
};

// The gate's lists as the export gate asks for them: each window modal over
// the active window.
class ExportGateDialogs : public transfer::ExportGateWindows {
public:
    void ShowHardErrors(core::App& app, const QString& count) override;
    void ShowUncheckedForms(core::App& app) override;
};

}  // namespace errors::ui

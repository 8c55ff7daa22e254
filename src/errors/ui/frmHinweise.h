#pragma once

#include "errors/StartPage.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace core {
class App;
}

namespace errors::ui {

// The start page: the program's name, version and dates, three notices on
// the current survey, the checklist button and, when the maker's download
// page names a newer program, the update notice with its link. Each load
// repeats the labels and the update check.
class frmHinweise : public QWidget {
    Q_OBJECT
public:
    // The update check reaches the outside through services; the default
    // asks the system for a connection and reads the page with a time limit.
    explicit frmHinweise(core::App& app, QWidget* parent = nullptr);
    frmHinweise(core::App& app, UpdateCheckServices services, QWidget* parent = nullptr);

    QLabel* label(const QString& name) const;  // "lblName", "lblVersion", ...
    QPushButton* roCommand1() const { return m_checklist; }
    QLabel* lblUpdate() const { return m_update; }
    QLabel* lblUpdate2() const { return m_update2; }
    bool UpdateAvailable() const { return m_notice.UpdateAvailable; }

    // A click on the update link, as the mouse gives it.
    void UpdateLinkClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void load();

    core::App& m_app;
    UpdateCheckServices m_services;
    UpdateNotice m_notice;
    QLabel* m_picture = nullptr;
    QPushButton* m_checklist = nullptr;
    QLabel* m_update = nullptr;
    QLabel* m_update2 = nullptr;
};

}  // namespace errors::ui

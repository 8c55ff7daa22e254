#pragma once

#include "startup/SchemaUpgrade.h"

#include <QPointer>
#include <QWidget>

class QLabel;

namespace startup::ui {

// The notice "Initialisierung, bitte warten..." while the schema upgrade
// runs: a small window without close, minimise or maximise button and
// without an entry in the task bar.
class frmMeld : public QWidget {
    Q_OBJECT
public:
    explicit frmMeld(QWidget* owner = nullptr);

    QLabel* Label1() const { return m_label; }

private:
    QLabel* m_label = nullptr;
};

// The upgrade's notice as the start-up holds it: shown and painted when
// made, closed when it goes.
class UpgradeNoticeWindow : public UpgradeNotice {
public:
    explicit UpgradeNoticeWindow(QWidget* owner);
    ~UpgradeNoticeWindow() override;

    frmMeld* window() const { return m_window; }

private:
    QPointer<frmMeld> m_window;
};

}  // namespace startup::ui

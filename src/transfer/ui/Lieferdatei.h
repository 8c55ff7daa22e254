#pragma once

#include "transfer/reader/DepartmentDataReading.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace core {
class App;
}

namespace transfer::ui {

// "Lieferdatei suchen": the office's copies of the logged-in school's
// delivery file found in its archive, one line each; OK reads the chosen one
// (transfer/DeliveryFileReading.h) and closes once it was read, "Abbrechen"
// closes. Without a file found only "Abbrechen" is offered.
class Lieferdatei : public QDialog {
    Q_OBJECT
public:
    Lieferdatei(core::App& app, reader::ReadingServices services, QWidget* parent = nullptr);

    QListWidget* List1() const { return m_list; }
    QLabel* Label1() const { return m_label; }
    QPushButton* Command2() const { return m_ok; }
    QPushButton* Command3() const { return m_cancel; }

private:
    void okClicked();

    core::App& m_app;
    reader::ReadingServices m_services;
    QListWidget* m_list = nullptr;
    QLabel* m_label = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

}  // namespace transfer::ui

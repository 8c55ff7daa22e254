#pragma once

#include "school/AddressAssignment.h"

#include <QDialog>
#include <QVector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace core {
class App;
}

// "Adresse zuordnen": gives the classes selected in a class window one
// address key. The caller hands over the selected classes, and re-reads its
// class grid after the dialog closed.
namespace school::ui {

// The classes selected in the class grid (Grid1) of a class window, in the
// grid's order; none when the window is no survey window.
QVector<SelectedClass> SelectedClassesOf(QWidget* classWindow);

class frmAdrvergeben : public QDialog {
    Q_OBJECT
public:
    frmAdrvergeben(core::App& app, QVector<SelectedClass> classes, QWidget* parent = nullptr);

    QLabel* label() const { return m_label3; }
    QComboBox* combo() const { return m_combo1; }
    QPushButton* startButton() const { return m_start; }
    // The key the combo's text stands for, as taken when it lost the focus.
    QString chosenKey() const;
    // "&Starten": the classes get the key, or a refusal keeps the dialog open.
    void start();

private:
    void takeChoice();

    core::App& m_app;
    QVector<SelectedClass> m_classes;
    QLabel* m_label3;
    QGroupBox* m_frame1;
    QComboBox* m_combo1;
    QLineEdit* m_text1;
    QPushButton* m_start;
    QPushButton* m_cancel;
};

}  // namespace school::ui

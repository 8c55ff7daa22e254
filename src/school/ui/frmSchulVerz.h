#pragma once

#include "school/SchoolDirectory.h"

#include <QWidget>

#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolBar;

namespace core {
class App;
}
namespace platform::db {
class Recordset;
}

namespace school::ui {

// "Schuladressen": any school of the school directory, read-only. Opens on
// the logged-in school, filters by place, postcode and place, school form or
// school number, steps through the result and prints the addresses of the
// current school or of the whole result into a PDF file. It closes as soon
// as it loses activation.
class frmSchulVerz : public QWidget {
    Q_OBJECT
public:
    explicit frmSchulVerz(core::App& app, QWidget* parent = nullptr);
    ~frmSchulVerz() override;

    QLineEdit* Text5() const { return m_caption; }
    QLineEdit* Text1(int index) const { return m_fields[index]; }
    QLineEdit* Text2(int index) const { return m_more[index]; }
    QLineEdit* Text3() const { return m_number; }
    QComboBox* Combo2() const { return m_places; }
    QComboBox* Combo3() const { return m_postcodes; }
    QComboBox* Combo5() const { return m_forms; }
    QPushButton* roCommand1(int index) const { return index == 2 ? m_all : nullptr; }
    QToolBar* roCoolbar1() const { return m_toolbar; }

    int schoolCount() const { return m_count; }
    int position() const { return m_position; }
    const DirectoryFilter& filter() const { return m_filter; }

    // A list entry chosen (the lists' Click).
    void placeChosen(int index);
    void postcodeChosen(int index);
    void schoolFormChosen(int index);
    void allSchools();
    void toolbarClicked(const QString& key);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void activate();
    void bindTo(const DirectoryFilter& source);
    void applyFilter(const DirectoryFilter& filter);
    void showRow();
    void moveTo(int position);
    void numberChanged(const QString& text);
    void resetLists();
    void deactivated();
    SchoolAddress currentAddress() const;

    core::App& m_app;
    QLineEdit* m_caption = nullptr;
    QLineEdit* m_fields[7] = {};
    QLineEdit* m_more[15] = {};
    QLineEdit* m_number = nullptr;
    QComboBox* m_places = nullptr;
    QComboBox* m_postcodes = nullptr;
    QComboBox* m_forms = nullptr;
    QPushButton* m_all = nullptr;
    QToolBar* m_toolbar = nullptr;

    std::unique_ptr<platform::db::Recordset> m_rows;
    DirectoryFilter m_filter;  // the statement the list printout reads
    int m_count = 0;
    int m_position = 0;
    bool m_activated = false;
    bool m_quiet = false;  // lists reset by code: no Click
    bool m_printing = false;  // its own questions and save dialog do not close it
};

}  // namespace school::ui

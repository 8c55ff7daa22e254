#pragma once

#include "school/ui/FilterDialogFrame.h"

namespace school::ui {

// The origin-school filter "Herkunftsschulen in der Auswahlbox (Sp. 609)
// selektieren": HerkSuch for general schools, HerkSuchBK for vocational
// colleges. It narrows the origin grid's school list (App::OriginSchoolList)
// by school form, name and place, takes the favourites, or resets. No close
// box: only its buttons close it.
class frmHerkSuch : public FilterDialogFrame {
    Q_OBJECT
public:
    frmHerkSuch(core::App& app, bool vocational, QWidget* parent = nullptr);

    QComboBox* Combo0() const { return m_form; }
    QLineEdit* Text1() const { return m_name; }
    QComboBox* Combo1() const { return m_place; }
    QLineEdit* Text3() const { return m_formKey; }
    QLineEdit* Text2() const { return m_placeKey; }
    // listLostFocus: 0 school form, 1 place.

private:
    void start();
    void favourites();
    void resetList();
    void help();
    void loadLists();

    bool m_vocational;
    QComboBox* m_form = nullptr;
    QLineEdit* m_name = nullptr;
    QComboBox* m_place = nullptr;
    QLineEdit* m_formKey = nullptr;
    QLineEdit* m_placeKey = nullptr;
};

}  // namespace school::ui

#pragma once

#include "school/ui/FilterDialogFrame.h"

namespace school::ui {

// The residence filter "Wohnorte in der Auswahlbox selektieren": narrows the
// residence sheets' postcode list (App::ResidencePostcodeList) to an
// administrative district or a county, takes the favourites, or resets. No
// close box: only its buttons close it.
class WohnortSuch : public FilterDialogFrame {
    Q_OBJECT
public:
    explicit WohnortSuch(core::App& app, QWidget* parent = nullptr);

    QComboBox* Combo0() const { return m_district; }
    QComboBox* Combo1() const { return m_county; }
    QLineEdit* Text0() const { return m_districtKey; }
    QLineEdit* Text1() const { return m_countyKey; }
    // listLostFocus: 0 district, 1 county.

private:
    void start();
    void favourites();
    void resetList();
    void help();

    QComboBox* m_district = nullptr;
    QComboBox* m_county = nullptr;
    QLineEdit* m_districtKey = nullptr;
    QLineEdit* m_countyKey = nullptr;
};

}  // namespace school::ui

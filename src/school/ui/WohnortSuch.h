#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace core {
class App;
}

namespace school::ui {

// The residence filter "Wohnorte in der Auswahlbox selektieren": narrows the
// residence sheets' postcode list (ResidencePostcodeListSql) to an
// administrative district or a county, takes the favourites, or resets. No
// close box: only its buttons close it.
class WohnortSuch : public QDialog {
    Q_OBJECT
public:
    explicit WohnortSuch(core::App& app, QWidget* parent = nullptr);

    QComboBox* Combo0() const { return m_district; }
    QComboBox* Combo1() const { return m_county; }
    QLineEdit* Text0() const { return m_districtKey; }
    QLineEdit* Text1() const { return m_countyKey; }
    QPushButton* roCommand(int number) const;

    // A list lost the focus: 0 district, 1 county.
    void listLostFocus(int list);

public slots:
    void reject() override;  // Esc does not close it

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void start();
    void favourites();
    void resetList();
    void help();

    core::App& m_app;
    QComboBox* m_district = nullptr;
    QComboBox* m_county = nullptr;
    QLineEdit* m_districtKey = nullptr;
    QLineEdit* m_countyKey = nullptr;
    QPushButton* m_buttons[6] = {};
};

}  // namespace school::ui

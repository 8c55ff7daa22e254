#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace core {
class App;
}

// The hospital-school sheet "Sonderbeleg für Klinikschule": the school's
// average pupils of the previous school year (Satz89) in six boxes, three
// kinds of school by all pupils and pupils with intensive support. A box
// left with a text that is no count of one decimal place says so and keeps
// the focus; closing stores the row. A row that cannot be made or read
// is said once and leaves the boxes closed: nothing is stored over it.
namespace surveys::kld::ui {

class frmKLD323KR_SU : public QDialog {
    Q_OBJECT
public:
    explicit frmKLD323KR_SU(core::App& app, QWidget* parent = nullptr);

    // Box 0 to 5 (K89AS, K89BTS, K89BVS, K89ASSBH, K89BTSSBH, K89BVSSBH).
    QLineEdit* box(int index) const;
    QPushButton* okButton() const { return m_ok; }

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int indexOf(QObject* box) const;

    core::App& m_app;
    QLineEdit* m_boxes[6] = {};
    QPushButton* m_ok = nullptr;
    bool m_closing = false;
    bool m_refusing = false;
    bool m_readable = true;
};

}  // namespace surveys::kld::ui

#pragma once

#include "school/AddressEditing.h"
#include "surveys/common/ui/SurveyWindow.h"

#include <QStringList>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The address form "Adressen Ihrer Schule" (Beleg 22): the school's
// addresses in one grid. The rules behind it live in school/AddressForm and
// school/AddressEditing, its check run in school/checks.
namespace school::ui {

class frmDependancen : public surveys::common::ui::SurveyWindow {
    Q_OBJECT
public:
    frmDependancen(core::App& app, surveys::common::SurveyShell shell, QWidget* parent = nullptr);
    ~frmDependancen() override;

    QCheckBox* singleAddressBox() const { return m_check1; }
    QPushButton* totalsButton() const { return m_roCommand1; }
    int helpContext() const { return m_helpContext; }
    // The selection colour of the current row, as last applied.
    quint32 selectionColour() const { return m_selectionColour; }

    // Mode 0 of the check run: the counts go into the address under the
    // cursor, found by the school and its key.
    void storeCounters(const plausi::RecordCounters& counters) override;

protected:
    bool windowCommand(const QString& key) override;
    platform::Status reopenMainList() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void load();
    void setUpAddressGrid();
    // The named steps of setUpAddressGrid.
    void wireAddressDrawingAndTip();
    void wireAddressEntry();
    void wireAddressStoringAndClicks();
    AddressRowState rowState(int row) const;
    void applySelectionColours();
    void updateRecordCheckItem();
    void insertRow();
    void exitWindow();

    QCheckBox* m_check1;
    QPushButton* m_roCommand1;
    QLabel* m_label1;
    QPlainTextEdit* m_text6;
    QLabel* m_cube;
    QPlainTextEdit* m_text1;
    int m_helpContext = 0;
    quint32 m_selectionColour = 0;
    bool m_exitConfirmed = false;
    bool m_closed = false;
    // A pending new row: what was typed into it so far.
    QString m_typedPostcode, m_typedTown, m_typedRegionalKey;
    // The key of the row whose key cell is being changed, before the change.
    QString m_oldKey;
    // The keys of the rows about to be deleted.
    QStringList m_deletedKeys;
};

}  // namespace school::ui

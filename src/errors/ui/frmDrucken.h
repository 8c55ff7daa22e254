#pragma once

#include "errors/PrintDispatch.h"

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;

namespace core {
class App;
}
namespace platform::report::qt {
class PreviewWidget;
}

namespace errors {
class PrintEnvironment;
class PrintPreview;
}

namespace errors::ui {

// The print preview window "Drucken": builds the document of the print
// request when it loads, shows it page by page, saves it as a PDF file and
// clears the request when it closes.
class frmDrucken : public QDialog {
    Q_OBJECT
public:
    frmDrucken(core::App& app, PrintEnvironment& env, QWidget* parent = nullptr,
               const PrintoutTables& tables = DefaultPrintoutTables());
    ~frmDrucken() override;

    // Builds the document; called once before the window is shown.
    void Load();

    // Loads and shows the window modally, as the requesters do.
    static void ShowModal(core::App& app, PrintEnvironment& env, QWidget* parent = nullptr);

    PrintPreview& preview() { return *m_preview; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void reject() override;

private:
    void buildWidgets();
    void refresh();
    void pageBoxLeft();
    void closeOnce();

    core::App& m_app;
    std::unique_ptr<PrintPreview> m_preview;
    platform::report::qt::PreviewWidget* m_printer = nullptr;
    QToolBar* m_toolbar = nullptr;
    QLineEdit* m_pageBox = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_pdfButton = nullptr;
    bool m_closed = false;
};

}  // namespace errors::ui

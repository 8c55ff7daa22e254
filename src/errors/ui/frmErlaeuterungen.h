#pragma once

#include "core/forms/OpenForms.h"
#include "errors/ExplanationWindow.h"

#include <QDialog>

#include <memory>

class QAction;
class QLabel;
class QToolBar;

namespace core {
class App;
}
namespace plausi::data {
class OpenSurveyWindows;
}
namespace platform::db {
class Database;
}
namespace platform::grid::qt {
class DataGrid;
}
namespace platform::report {
class DocumentObserver;
class PrintOutput;
}

namespace errors::ui {

// "Erläuterungen" (form frmErläuterungen): for the code the error window
// hands over (ExplainedErrorCode), the rows of the office's rule tables the
// check would have accepted, read for the survey form that is open and the
// record under its cursor. Built completely when it is made; reads only.
// "Drucken" hides the window and prints the list without preview.
class frmErlaeuterungen : public QDialog, public core::FormWindow {
    Q_OBJECT
public:
    frmErlaeuterungen(core::App& app, std::shared_ptr<const plausi::data::OpenSurveyWindows> windows,
                      QWidget* parent = nullptr);
    ~frmErlaeuterungen() override;

    // core::FormWindow
    QString formName() const override { return QStringLiteral("frmErläuterungen"); }
    core::WindowPlacement placement() const override;
    void unload() override { close(); }

    platform::grid::qt::DataGrid* grdErlaeuterungen() const { return m_grid; }
    QLabel* Label1() const { return m_label; }
    // A toolbar button by its key ("Exit", "Drucken").
    QAction* button(const QString& key) const;

    // Where "Drucken" sends the document (the default printer when not
    // set) and who watches it being built.
    void setPrintOutput(platform::report::PrintOutput* output, platform::report::DocumentObserver* observer = nullptr);

    // The size the load chose, in twips.
    const ExplanationSize& chosenSize() const { return m_size; }
    ExplanationContext context() const { return m_context; }

    void print();

private:
    void load();
    void buildWidgets();
    void showNoRows();
    void applySize(const ExplanationSize& size);

    core::App& m_app;
    std::shared_ptr<const plausi::data::OpenSurveyWindows> m_windows;
    ExplanationContext m_context = ExplanationContext::None;
    QString m_code;
    ExplanationLayout m_layout;
    ExplanationEmptyText m_empty;
    ExplanationSize m_size;
    platform::grid::qt::DataGrid* m_grid = nullptr;
    QLabel* m_label = nullptr;
    QToolBar* m_toolbar = nullptr;
    std::unique_ptr<platform::report::PrintOutput> m_ownOutput;
    platform::report::PrintOutput* m_printOutput = nullptr;
    platform::report::DocumentObserver* m_observer = nullptr;
};

}  // namespace errors::ui

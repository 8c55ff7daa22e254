#pragma once

#include "surveys/common/ErrorColumn.h"
#include "surveys/common/FilterParameters.h"
#include "surveys/common/ui/SurveyWindow.h"

#include <QIcon>
#include <QStringList>
#include <QVector>

class QPushButton;

// What the two examination results windows (general schools and vocational
// colleges) have in common: the toolbar, the three command buttons above
// Grid1 with the whole-form button beside them, how Grid1 is bound and
// dressed, and the renumbering of the candidates. Each window hands in what
// differs as data.
namespace platform::grid::qt {
struct DropDownList;
}

namespace surveys::abitur::ui {

// The names of the windows' candidate grid and of its findings column.
inline const QString kGrid1 = QStringLiteral("Grid1");
inline const QString kErrorColumnName = QString::fromUtf16(common::kErrorColumn);

class ExaminationWindow : public common::ui::SurveyWindow {
    Q_OBJECT
public:
    QPushButton* commandButton(int number) const;
    bool insertPending() const { return m_insertPending; }

protected:
    // The tooltips of the first and last record keys differ between the two
    // windows (their texts are kept as the users know them).
    struct ToolbarTips {
        QString firstRecord;
        QString lastRecord;
    };
    // How Grid1 is bound and dressed.
    struct GridBinding {
        QString statement;
        common::ColumnTable columns;
        QStringList readOnlyColumns;
        QStringList pictureFiles;
        common::FilterParameters filterParameters;
    };

    ExaminationWindow(core::App& app, common::SurveyShell shell, const QString& formName, QWidget* parent);
    ~ExaminationWindow() override;

    void buildToolbar(const ToolbarTips& tips);
    // The three command buttons, the first with its caption; the first two
    // open the named dialogs modally.
    void createCommandButtons(const QString& sumsCaption, const QString& sumsForm, const QString& reconcileForm);
    void placeControls();
    // The last steps of loading, once Grid1 is set up: the controls placed,
    // the candidates numbered anew with the first one current, the record
    // status and the whole-form button.
    void finishLoad();
    // Binds Grid1 and dresses it; the pictures it was given.
    QVector<QIcon> bindGrid1(const GridBinding& binding);
    // Every candidate of the school numbered anew, the grid read again.
    void renumber();
    void showGridError(const platform::Error& error);
    // Deleting candidates from Grid1: the question, and when it is answered
    // Yes the selected candidates' numbers are kept; after the delete only
    // their findings go, and the candidates are numbered anew when the
    // toolbar's Löschen asked for it.
    bool confirmDelete(int count);
    void afterRowsDeleted(int count);
    // A drop-down list of Grid1 (a cell's or the filter row's) filled from
    // the examination rules' list; an empty one offers none.

    platform::grid::qt::DataGrid* grid1() const;

    // The toolbar's row keys on Grid1: Einfügen, Abbrechen, Löschen (the
    // candidates renumbered after it), Kopieren and Info.
    bool windowCommand(const QString& key) override;

    bool m_insertPending = false;
    // A new row begun by the toolbar's Einfügen rather than by typing.
    bool m_toolbarInsert = false;
    bool m_renumberAfterDelete = false;
    QStringList m_deleting;
    QPushButton* m_command1 = nullptr;
    QPushButton* m_command2 = nullptr;
    QPushButton* m_command3 = nullptr;
};

}  // namespace surveys::abitur::ui

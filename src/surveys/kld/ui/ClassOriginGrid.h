#pragma once

#include "platform/base/Result.h"
#include "surveys/common/SurveyColumns.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

namespace core {
class App;
}
namespace platform::grid::qt {
class DataGrid;
}

// The origin grid (Grid2) of a class window beyond what every child grid
// does (ClassChildGrid): its drop-down lists, the origin kind typed in two
// cells of one character each (adult-education and vocational colleges),
// and in the vocational window the four duration columns, coloured and
// locked by the class's section and the row's origin school form. Set up
// once the child grid and the window's edit-start rules are in place: it
// wraps their hooks.
namespace surveys::kld::ui {

class ClassOriginGrid : public QObject {
    Q_OBJECT
public:
    struct Window {
        bool vocational = false;
        // The kind is typed in the two cells k82kart1 and k82kart2.
        bool kindPair = false;
        // The window's check of a typed value (it shows its refusal and
        // refuses the next edit start); it may change the value.
        std::function<bool(const QString& column, QString& value)> validate;
        // K81SGL of the class under the cursor (vocational window).
        std::function<QString()> classSection;
        // The durations that do not fit are cleared and the footer sums
        // written again (vocational window); the footer sums alone in the
        // general window.
        std::function<void()> afterCellEdit;
        // The footer sums of the grid.
        std::function<void()> refreshSums;
        // The program-wide origin-school list set to every school of the
        // survey year (the shell's reset of the class windows).
        std::function<void(bool vocational)> resetSchoolList;
    };

    // columns is the grid's column table: it gives the kind cells their
    // captions and widths.
    ClassOriginGrid(core::App& app, platform::grid::qt::DataGrid* grid, const common::ColumnTable& columns,
                    Window window, QObject* parent = nullptr);

    // The texts the validation last accepted in the first and the second
    // kind cell, the kind they make for a new row, and the origin school
    // form typed into a new row that is not stored yet.
    const QString& pendingKindFirst() const { return m_pendingKindFirst; }
    const QString& pendingKindSecond() const { return m_pendingKindSecond; }
    const QString& pendingOriginKind() const { return m_pendingOriginKind; }
    const QString& pendingOriginSchoolForm() const { return m_pendingOriginSchoolForm; }

    // Locks or opens the duration columns for the row under the cursor
    // (vocational window; nothing in the general one).
    void LockOriginDetailColumns();

private:
    void addKindCells(const common::ColumnTable& columns);
    bool validate(int row, const QString& column, QVariant& value);
    void afterCellStored(const QString& column);
    platform::Status completeRow(int row, bool adding, QHash<QString, QVariant>& values);
    QString cellText(int row, const QString& column) const;
    void setDetailLock(bool locked);

    core::App& m_app;
    platform::grid::qt::DataGrid* m_grid;
    Window m_window;
    QString m_pendingKindFirst, m_pendingKindSecond, m_pendingOriginKind, m_pendingOriginSchoolForm;
    // A kind cell was typed into in the new row, or in the stored row being edited.
    bool m_kindTyped = false;
    // The column whose value was accepted a moment ago and goes into the row now.
    QString m_acceptedColumn;
};

}  // namespace surveys::kld::ui

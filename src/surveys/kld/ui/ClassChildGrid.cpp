/*
 * Binds a child grid of the class window to its toolbar and to the class row its records belong
 * to. The constructor adds the toolbar keys and installs hooks on the grid; after that, key
 * presses and grid events drive the work. Moving into the grid first has the window store the
 * class row, an insert needs a class id, and a new row receives its class keys just before it is
 * stored. Stored and deleted rows then update the delete key, the sums and the check marks. The
 * window is reached through callbacks that may be unset, so each is tested before use.
 */
#include "surveys/kld/ui/ClassChildGrid.h"

#include "core/App.h"
#include "platform/grid/qt/DataGrid.h"
#include "platform/ui/Measures.h"
#include "plausi/BelegCheckedFlag.h"
#include "plausi/TotalCheck.h"
#include "surveys/common/ErrorColumn.h"
#include "surveys/common/ui/SurveyGrid.h"
#include "surveys/common/ui/SurveyToolbar.h"
#include "surveys/kld/OriginGridRules.h"
#include "surveys/kld/ui/ClassWindowParts.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QTableView>

namespace surveys::kld::ui {

using platform::grid::GridModel;
using platform::grid::qt::DataGrid;

namespace {

// Shows the focus of a child grid by its highlight, and stores a pending
// class row when the user moves into the child grid.
class FocusWatch : public QObject {
public:
    FocusWatch(DataGrid* grid, std::function<void()> gained, QObject* parent)
        : QObject(parent), m_grid(grid), m_gained(std::move(gained))
    {
    }

    // Only observes: the result of the base class lets the event go on to the view. The colours
    // are set before the callback because that callback may move the focus away again; the nested
    // FocusOut then has the last word on the colours.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) {
            m_grid->setHighlightColours(platform::ui::colorFromWindows(common::kNoFindingsColour), Qt::black);
            if (m_gained)
                m_gained();
        } else if (event->type() == QEvent::FocusOut) {
            // The palette is read at each loss of focus, so a changed application palette takes
            // effect without rebuilding the grid.
            const QPalette p = QApplication::palette();
            m_grid->setHighlightColours(p.color(QPalette::Button), p.color(QPalette::ButtonText));
        }
        return QObject::eventFilter(watched, event);
    }

private:
    DataGrid* m_grid;
    std::function<void()> m_gained;
};

}  // namespace

ClassChildGrid::ClassChildGrid(core::App& app, DataGrid* grid, common::ui::SurveyToolbar* toolbar, ChildGridDef def,
                               bool vocational, Window window, QObject* parent)
    : QObject(parent),
      m_app(app),
      m_grid(grid),
      m_toolbar(toolbar),
      m_def(std::move(def)),
      m_vocational(vocational),
      m_window(std::move(window))
{
    // The first argument is the name that press and updateDeleteKey compare with, so a renamed key
    // must be changed there too.
    m_toolbar->addKey(QStringLiteral("Einfügen"), QStringLiteral("Einfügen"), QStringLiteral("Satz einfügen"));
    m_toolbar->addKey(QStringLiteral("Löschen"), QStringLiteral("Löschen"), QStringLiteral("Satz löschen"));
    m_toolbar->addSeparator();
    m_toolbar->addKey(QStringLiteral("Kopieren"), QStringLiteral("Kopieren"), m_def.copyTip);
    connect(m_toolbar, &common::ui::SurveyToolbar::keyPressed, this, &ClassChildGrid::press);
    install();
}

bool ClassChildGrid::adding() const
{
    return m_grid->editState() == GridModel::EditState::Adding;
}

void ClassChildGrid::updateDeleteKey()
{
    m_toolbar->setKeyEnabled(QStringLiteral("Löschen"), m_grid->rowCount() > 0);
}

// While a class row is still being added, the insert key ends here and only has the window enable
// the other inserts. Deleting and copying are not held back by this and go to the grid as usual.
void ClassChildGrid::press(const QString& key)
{
    if (key == u"Einfügen" && m_window.addingClassRow && m_window.addingClassRow()) {
        // The class comes first: no child row is begun for a class that is
        // not stored yet.
        if (m_window.enableOtherInserts)
            m_window.enableOtherInserts(this, true);
        return;
    }
    common::ui::PressGridRowKey(m_app, *m_grid, key);
}

// The signal connections end with this object, as it is their context. The plain hooks such as
// beforeInsert and keyDown hold a bare pointer to it, so it must live as long as the grid can call
// them.
void ClassChildGrid::install()
{
    m_grid->view()->installEventFilter(new FocusWatch(
        m_grid,
        [this] {
            // A class row that cannot be stored takes the focus back.
            if (m_window.commitClassGrid && !m_window.commitClassGrid())
                return;
            if (m_window.refreshSums)
                m_window.refreshSums();
        },
        this));

    // Both tests are needed: a database NULL can be a valid QVariant that is still null. Without a
    // currentClass callback the default row is tested instead.
    m_grid->beforeInsert = [this] {
        const ClassOfChildRow cls = m_window.currentClass ? m_window.currentClass() : ClassOfChildRow{};
        if (!cls.classId.isValid() || cls.classId.isNull()) {
            m_app.ui.show(NoClassForChildRowMessage());
            return false;
        }
        return true;
    };

    // A stored new row carries the key of its class and the school.
    m_grid->model().beforeStore = [this](int, bool addingRow, QHash<QString, QVariant>& values) -> platform::Status {
        // An edited row keeps the keys it was stored with; only a new one is given them.
        if (!addingRow)
            return {};
        // The class is asked for again, since the keys must be those of the class current at
        // storing, not at the start of the insert. If there is none, the text goes back as an
        // error instead of a message box.
        const ClassOfChildRow cls = m_window.currentClass ? m_window.currentClass() : ClassOfChildRow{};
        if (!cls.classId.isValid() || cls.classId.isNull())
            return platform::Error{0, NoClassForChildRowMessage().text};
        const QHash<QString, QVariant> keys = ChildRowKeys(m_app, m_def, cls, m_vocational);
        // Inserting into the hash replaces a value already held under the same name, so the class
        // keys win over anything entered in those columns.
        for (auto it = keys.cbegin(); it != keys.cend(); ++it)
            values.insert(it.key(), it.value());
        return {};
    };

    // Other inserts are blocked only while a row is being added here; every other state, including
    // a cancelled insert, releases them.
    connect(&m_grid->model(), &GridModel::editStateChanged, this, [this](GridModel::EditState state) {
        if (m_window.enableOtherInserts)
            m_window.enableOtherInserts(this, state != GridModel::EditState::Adding);
    });

    connect(m_grid, &DataGrid::rowStored, this, [this](int, bool) {
        plausi::MarkFormEdited(m_app, kClassCheckedFlagCode);
        updateDeleteKey();
        if (m_window.refreshSums)
            m_window.refreshSums();
    });

    // Any answer but Yes keeps the rows. The count is passed on for the wording of the question.
    m_grid->beforeDelete = [this](int, int count) {
        return m_app.ui.show(ChildDeleteQuestion(m_def, count, m_app.LineBreak)) == platform::ui::Answer::Yes;
    };
    connect(m_grid, &DataGrid::afterDelete, this, [this](int) {
        updateDeleteKey();
        if (m_window.refreshSums)
            m_window.refreshSums();
        plausi::MarkTotalCheckChanged(m_app);
    });

    // A failed add is reported for all schools, a failed store only in the vocational variant.
    // Other failed actions show no message from here.
    connect(m_grid, &DataGrid::rowError, this, [this](platform::grid::qt::GridAction action, const platform::Error& e) {
        if (action == platform::grid::qt::GridAction::Add)
            m_app.ui.show(AddFailedMessage(e, m_app.LineBreak));
        else if (action == platform::grid::qt::GridAction::Store && m_vocational)
            m_app.ui.show(StoreFailedMessage(e, m_app.LineBreak));
    });

    // An index outside the columns gives an empty tip. The text is found by column name, so the
    // columns may be reordered freely.
    m_grid->footerTip = [this](int column) {
        platform::grid::TipText tip;
        if (column < 0 || column >= m_grid->model().columnCount())
            return tip;
        const Tip t = ChildFooterTip(m_grid->model().column(column).name);
        tip.title = t.title;
        tip.text = t.text;
        return tip;
    };

    // A minus sign has no place in a count; codes are typed in capitals.
    m_grid->keyDown = [this](platform::grid::qt::GridKey& key) {
        // Enter is handled first because it also counts outside an editor. Returning true swallows
        // the key; false lets it through.
        if (EnterMovesToNextCell(*m_grid, key))
            return true;
        if (!key.inEditor || key.text.isEmpty() || key.column < 0 || key.column >= m_grid->model().columnCount())
            return false;
        const QString column = m_grid->model().column(key.column).name;
        auto in = [&column](const QStringList& list) {
            for (const QString& c : list)
                if (c.compare(column, Qt::CaseInsensitive) == 0)
                    return true;
            return false;
        };
        // Columns in noMinusColumns refuse the sign in every row. Those in noMinusExistingRow
        // refuse it in a stored row but accept it while a new row is being added.
        if (key.text == u"-") {
            if (in(m_def.noMinusColumns))
                return true;
            return !adding() && in(m_def.noMinusExistingRow);
        }
        // The text is changed in place and then let through: typing "a" in such a column enters
        // "A".
        if (in(m_def.upperCaseColumns))
            key.text = key.text.toUpper();
        return false;
    };
}

// The hooks keep references to app, refusals and grid and the pointer skipNextCellEdit, so all of
// these must outlive their use. The pointer may be null.
void InstallChildKeyEntry(core::App& app, common::EntryRefusals& refusals, DataGrid& grid, ChildKeyGrid kind,
                          bool vocational, bool* skipNextCellEdit)
{
    DataGrid* g = &grid;
    g->cellList = [&app, g, kind, vocational](int, int column, platform::grid::qt::DropDownList& list) {
        // Only the key column of this kind of grid gets a list; for other columns the passed list
        // is left untouched.
        if (column < 0 || column >= g->model().columnCount()
            || g->model().column(column).name.compare(ChildKeyColumn(kind), Qt::CaseInsensitive) != 0)
            return;
        FillClassList(app, kind == ChildKeyGrid::Nationality ? NationalityGridList(vocational) : CareGridList(app),
                      list);
    };
    g->validateCell = [&app, &refusals, kind, skipNextCellEdit](int, const QString& column, QVariant& value) {
        // Takes the flag when the caller passed no pointer, and is dropped after the call. With a
        // pointer, the validation works on the caller's own flag, which lasts from one cell to the
        // next.
        bool unused = false;
        return ValidateChildKeyCell(app, refusals, kind, column, value.isNull() ? QString() : value.toString(),
                                    skipNextCellEdit ? *skipNextCellEdit : unused);
    };
}

}  // namespace surveys::kld::ui

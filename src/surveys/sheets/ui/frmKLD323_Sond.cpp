/*
 * Edits the places of residence of one class in Grid2 and lets the list offered in one column
 * depend on another. A postcode accepted while a row is being added is remembered and passed on
 * when the list of places is built; where no postcode results, the places follow the user's own
 * selection. Completing a row then adds the values that depend on the place, so they are not
 * typed. The two extra buttons open that selection and undo it. At vocational colleges, closing
 * the window also renumbers and drops check data held in memory.
 */
#include "surveys/sheets/ui/frmKLD323_Sond.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "core/housekeeping/OrphanCleanup.h"
#include "platform/grid/qt/DataGrid.h"
#include "plausi/PlausiState.h"
#include "school/OriginFilters.h"
#include "surveys/kld/ClassNumbering.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace surveys::sheets::ui {

using platform::grid::GridModel;
using platform::grid::qt::DataGrid;

// The base class is built first, which is why extraArea() can already be called in the
// initialisers. Both buttons get it as their parent, so Qt deletes them with the window and the
// destructor has nothing to do.
frmKLD323_Sond::frmKLD323_Sond(core::App& app, common::SurveyShell shell, QWidget* parent)
    : SheetWindow(app, std::move(shell), ResidenceWindowParameters(app.school), parent),
      m_roCommand2(new QPushButton(QStringLiteral("Wohnorte auswählen"), extraArea())),
      m_roCommand3(new QPushButton(QStringLiteral("Auswahl zurücksetzen"), extraArea()))
{
    m_roCommand2->setObjectName(QStringLiteral("roCommand2"));
    m_roCommand3->setObjectName(QStringLiteral("roCommand3"));
    auto* buttons = new QHBoxLayout(extraArea());
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(m_roCommand2);
    buttons->addWidget(m_roCommand3);
    buttons->addStretch();
    // This has to wait for the constructor body: a virtual call made while the base is still being
    // built would not reach the overrides of this class.
    loadSheetWindow();

    connect(m_roCommand2, &QPushButton::clicked, this, [this] {
        this->app().LineBreak = QStringLiteral("\r\n");
        // The shell may come without this callback. The click then only sets LineBreak and returns
        // the focus to the grid.
        if (this->shell().showFormModal)
            this->shell().showFormModal(QStringLiteral("WohnortSuch"));
        grid(QStringLiteral("Grid2"))->setFocus();
    });
    connect(m_roCommand3, &QPushButton::clicked, this, [this] {
        core::App& a = this->app();
        school::ResetResidenceList(a);
        a.ui.show({.text = QStringLiteral("Es werden wieder alle Wohnorte angezeigt!"),
                   .title = QStringLiteral("Auswahl zurücksetzen"),
                   .icon = platform::ui::Icon::Information});
        grid(QStringLiteral("Grid2"))->setFocus();
    });
}

frmKLD323_Sond::~frmKLD323_Sond() = default;

// The field names are repeated as literals in validateSheetCell, sheetCellList and
// completeSheetRow, so a renamed field must be changed there too. The widths add up to 1100 + 2700
// + 1000 = 4800 twips, and a vocational college gets 550 more through extraTwips.
common::ColumnTable frmKLD323_Sond::sheetColumns() const
{
    common::ColumnTable t;
    common::ColumnDef plz;
    plz.field = QStringLiteral("X94PLZ");
    plz.caption = {QStringLiteral("Postleitzahl")};
    plz.twips = 1100;
    plz.style = common::ColumnStyle::DropDown;
    common::ColumnDef wo;
    wo.field = QStringLiteral("X94WO");
    wo.caption = {QStringLiteral("Wohnort")};
    wo.twips = 2700;
    wo.style = common::ColumnStyle::DropDown;
    common::ColumnDef s;
    s.field = QStringLiteral("X94S");
    s.caption = {QStringLiteral("Schüler-"), QStringLiteral("zahl")};
    s.twips = 1000;
    s.style = common::ColumnStyle::Integer;
    t.columns = {plz, wo, s};
    t.extraTwips = parameters().vocational ? 550 : 0;
    return t;
}

// An empty result means the text is accepted. Only an accepted postcode of a row being added is
// remembered; sheetRowBegun() clears it, so it does not carry over into the next row.
std::optional<platform::ui::Message> frmKLD323_Sond::validateSheetCell(const QString& column, const QString& text)
{
    std::optional<platform::ui::Message> refused = ValidateResidenceCell(app(), column, text);
    // A postcode typed into a new row narrows the list of places.
    if (!refused && column.compare(u"X94PLZ", Qt::CaseInsensitive) == 0
        && grid(QStringLiteral("Grid2"))->editState() == GridModel::EditState::Adding)
        m_typedPostcode = text;
    return refused;
}

// Fills the list in one of two ways: with finished texts in items, or with a statement and its
// parameters to run on the key tables. For other columns it returns with the list untouched.
void frmKLD323_Sond::sheetCellList(int row, const QString& column, platform::grid::qt::DropDownList& list)
{
    DataGrid* g2 = grid(QStringLiteral("Grid2"));
    ResidenceList source;
    if (column.compare(u"X94WO", Qt::CaseInsensitive) == 0) {
        SheetEditState state = SheetEditState::None;
        if (g2->editState() == GridModel::EditState::Adding)
            state = SheetEditState::Adding;
        else if (g2->editState() == GridModel::EditState::Editing)
            state = SheetEditState::Editing;
        // Rows count from 1. With five rows, row 6 or row 0 gives an empty postcode instead of a
        // read outside the grid.
        const QString rowPostcode =
            row >= 1 && row <= g2->rowCount() ? g2->cellValue(row, QStringLiteral("X94PLZ")).toString() : QString();
        const QString postcode = PlaceListPostcode(state, m_typedPostcode, rowPostcode);
        list.listWidthTwips = 3000;
        // Without a postcode the places follow the selection of
        // "Wohnorte auswählen", as the postcodes do.
        if (postcode.isEmpty()) {
            const auto selected = SelectedResidencePlaces(app());
            // A selection that cannot be read is said; the full list stands in.
            if (!selected.ok())
                core::ShowReadFailureOf(app(), selected.error());
            else if (!selected.value().isEmpty()) {
                list.items = selected.value();
                list.columnWidthsTwips = {2500};
                list.visibleRows = 15;
                // Leaving here keeps the chosen places as the only source; going on would also set
                // the statement for the full list.
                return;
            }
        }
        source = ResidencePlaceList(postcode);
        list.columnWidthsTwips = {2500, 0};
    } else if (column.compare(u"X94PLZ", Qt::CaseInsensitive) == 0) {
        source = ResidencePostcodeList(app());
        list.listWidthTwips = 3500;
        list.columnWidthsTwips = {750, 2250, 0};
    } else {
        return;
    }
    list.db = app().db.KeyTablesDb.get();
    list.statement = source.statement;
    list.params = source.params;
    list.visibleRows = 15;
}

// The hash holds the typed values and is extended in place. Inserting replaces an existing key, so
// a computed value wins over a typed one of the same name.
void frmKLD323_Sond::completeSheetRow(bool adding, QHash<QString, QVariant>& values)
{
    const QString place = values.value(QStringLiteral("X94WO")).toString();
    if (adding) {
        const QHash<QString, QVariant> keys =
            NewResidenceRowValues(app(), currentClass(), parameters().vocational, place);
        for (auto it = keys.cbegin(); it != keys.cend(); ++it)
            values.insert(it.key(), it.value());
        return;
    }
    // A changed place brings its municipality key and coordinates; a
    // changed postcode or count changes nothing else.
    if (values.contains(QStringLiteral("X94WO"))) {
        const QHash<QString, QVariant> location = ResidenceLocationValues(LookUpResidenceLocation(app(), place));
        for (auto it = location.cbegin(); it != location.cend(); ++it)
            values.insert(it.key(), it.value());
    }
}

void frmKLD323_Sond::closingSteps()
{
    if (!parameters().vocational)
        return;
    // The result of the numbering is dropped on purpose, so the steps after it run whether or not
    // it succeeded.
    core::App& a = app();
    (void)kld::GenerateRunningNumbers(a);
    plausi::State(a).catalogue.clear();
    plausi::State(a).rules.release(QStringLiteral("AngrenzendeGemeinden"));
    core::ReorganiseData(a, 2);
}

}  // namespace surveys::sheets::ui

/*
 * Shows and edits the school's addresses in one grid and keeps their totals rows, findings and
 * colours in step. load builds the toolbar and layout, then setUpAddressGrid binds the list and
 * attaches the handlers. An entry passes through keyDown, validateCell and beforeStore; afterwards
 * rowStored or afterDelete carries the change over to the totals rows. m_oldKey, m_deletedKeys and
 * the typed values hand on what a later handler can no longer read from the grid. Leaving runs
 * through exitWindow and closeEvent, and either can keep the window open.
 */
#include "school/ui/frmDependancen.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/grid/qt/DataGrid.h"
#include "platform/ui/Measures.h"
#include "plausi/PlausiState.h"
#include "plausi/rules/CheckRunRuleTables.h"
#include "school/AddressForm.h"
#include "platform/db/JetValues.h"
#include "school/checks/AddressCheckRun.h"
#include "surveys/common/ErrorColumn.h"
#include "surveys/common/ui/SurveyToolbar.h"
#include "surveys/kld/ClassWindowLoad.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace school::ui {

using platform::db::textOf;
using platform::grid::GridModel;
using platform::grid::qt::DataGrid;
using platform::ui::colorFromWindows;

namespace {

const QString kGrid1 = QStringLiteral("Grid1");

// Compares without regard to case, so a column matches however the grid or the column table spells
// its name. b must end in a zero character, since fromUtf16 gets no length.
bool isColumn(const QString& a, const char16_t* b)
{
    return a.compare(QString::fromUtf16(b), Qt::CaseInsensitive) == 0;
}

const QStringList& hintLines()
{
    static const QStringList lines = {
        QStringLiteral("Im Feld \"Standortzuordnung\" sind die einzelnen Adressen Ihrer Schule den dazugehörigen Standorten "),
        QStringLiteral("zuzuweisen. Ein Standort kann mehrere Adressen haben, wenn sich diese in unmittelbarer Nachbarschaft "),
        QStringLiteral("zueinander befinden. An einem Standort mit mindestens einer aktiven Adresse müssen darüber hinaus "),
        QStringLiteral("mindestens zwei Klassen den überwiegenden Teil Ihres Unterrichts erhalten. Beachten Sie hierzu bitte auch die "),
        QStringLiteral("entsprechenden Hinweise in der Eintragungshilfe."),
        QStringLiteral("Bitte stellen Sie sicher, dass die hier angegebenen Adressinformationen mit Ihren Angaben im Beleg für die "),
        QStringLiteral("Klassendaten übereinstimmen!"),
    };
    return lines;
}

}  // namespace

frmDependancen::frmDependancen(core::App& app, surveys::common::SurveyShell shell, QWidget* parent)
    : SurveyWindow(app, std::move(shell), QString::fromUtf16(kAddressFormName), parent),
      m_check1(new QCheckBox(QStringLiteral("Schule hat nur eine Adresse"), this)),
      m_roCommand1(new QPushButton(QStringLiteral("Schülersummen"), this)),
      m_label1(new QLabel(QStringLiteral("Hinweise: "), this)),
      m_text6(new QPlainTextEdit(this)),
      m_cube(new QLabel(this)),
      m_text1(new QPlainTextEdit(this))
{
    setWindowTitle(QStringLiteral("Adressen Ihrer Schule"));
    m_check1->setObjectName(QStringLiteral("Check1"));
    m_roCommand1->setObjectName(QStringLiteral("roCommand1"));
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_text6->setObjectName(QStringLiteral("Text6"));
    m_cube->setObjectName(QStringLiteral("cube"));
    m_text1->setObjectName(QStringLiteral("Text1"));
    // The grid has to exist before load, which looks it up by this name for the layout, the
    // binding and the handlers.
    addGrid(kGrid1);
    // The window opens as wide as the list's columns need, where there is room.
    grid(kGrid1)->setWidthToColumns(true);
    load();
}

frmDependancen::~frmDependancen() = default;

// The order matters: toolbar and preset address first, then the layout, then the grid with its
// data, and last the parts that depend on the row count or the current row.
void frmDependancen::load()
{
    core::App& a = app();
    const QString lb = a.LineBreak;

    // The toolbar, the help topic, the totals button
    surveys::common::ui::SurveyToolbar* bar = toolbar();
    bar->addKey(QStringLiteral("Exit"), QStringLiteral("Exit"), QStringLiteral("Adressen schließen"));
    bar->addSeparator();
    bar->addSeparator();
    bar->addRecordKeys(QStringLiteral("Zum ersten Satz"), QStringLiteral("Weiter"), QStringLiteral("Zum letzten Satz"));
    bar->addKey(QStringLiteral("Sort"), QStringLiteral("Sort"), QStringLiteral("Standardsortierung"));
    bar->addSeparator();
    bar->addKey(QStringLiteral("Eintragungshilfen"), QStringLiteral("Eintragungshilfen"),
                QStringLiteral("Zu den Eintragungshilfen/Schlüsseltabellen"));
    bar->addSeparator();
    bar->addKey(QStringLiteral("Drucken"), QStringLiteral("Drucken"), QStringLiteral("Adressdaten drucken"));
    bar->addSeparator();
    // The key needs both conditions: InternetAvailable of 1 or more, and no terminal server mode.
    // With InternetAvailable at 1 on a terminal server it stays disabled.
    bar->setKeyEnabled(QStringLiteral("Eintragungshilfen"), a.InternetAvailable >= 1 && !a.TerminalServerMode);
    // The vocational colleges' topic is the office's; the others share the form's number.
    m_helpContext = a.school.IsVocationalCollege ? 100 : kAddressBeleg;
    if (a.school.IsAdultEducationCollege)
        m_roCommand1->setText(QStringLiteral("Studier.-Summen"));
    m_roCommand1->setStyleSheet(u"background-color: " + colorFromWindows(0xC0FFFF).name() + u';');

    // Findings of the whole form
    updateWholeFormButton(QString::fromUtf16(kAddressWholeFormId));

    // The main address from the school directory
    if (!a.school.PresetDataExpected) {
        // Runs before setUpAddressGrid binds the list, so the grid reads the addresses as this
        // step left them. A failure is shown, and the window still opens.
        if (const auto made = AdressenAusSchuldatei(a); !made.ok())
            a.ui.show({made.error().description, QStringLiteral("Adressen"), platform::ui::Icon::Critical});
    }

    // the layout
    m_text6->setReadOnly(true);
    m_text6->setPlainText(hintLines().join(u'\n'));
    filterLabel()->hide();  // the address grid has no filter row
    m_text1->setReadOnly(true);
    m_text1->setPlainText(QStringLiteral("Es handelt sich um Adressen aus den aktuellen Vorgabedaten. In diesen Sätzen "
                                         "können nur die Spalten \"Art der Adresse\" und \"Verwaltungssitz\" verändert werden."));
    m_text1->setMaximumHeight(48);
    m_text6->setMaximumHeight(110);
    m_label1->setStyleSheet(QStringLiteral("color: red;"));
    m_cube->setFixedSize(16, 16);
    m_cube->setStyleSheet(u"background-color: " + colorFromWindows(kPredefinedColour).name() + u';');
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* top = new QHBoxLayout;
    top->addWidget(bar, 1);
    top->addWidget(m_roCommand1);
    // The window opens with room for "Gesamtfehler", which a check may show
    // later, so that the button never takes the room of the toolbar's keys
    // (its columns alone may leave too little for all three).
    QSizePolicy keepsRoom = wholeFormButton()->sizePolicy();
    keepsRoom.setRetainSizeWhenHidden(true);
    wholeFormButton()->setSizePolicy(keepsRoom);
    top->addWidget(wholeFormButton());
    layout->addLayout(top);
    layout->addWidget(grid(kGrid1), 1);
    auto* status = new QHBoxLayout;
    status->addWidget(statusLabel());
    status->addStretch();
    status->addWidget(m_check1);
    layout->addLayout(status);
    auto* legend = new QHBoxLayout;
    legend->addWidget(m_cube, 0, Qt::AlignTop);
    legend->addWidget(m_text1, 1);
    layout->addLayout(legend);
    layout->addWidget(m_label1);
    layout->addWidget(m_text6);

    // The grid
    setUpAddressGrid();

    // The box
    m_check1->setChecked(SingleAddressMarked(a));
    // A box whose answer was not stored does not show it as stored.
    connect(m_check1, &QCheckBox::clicked, this, [this](bool checked) {
        // setChecked does not emit clicked, so putting the box back here does not start this
        // handler a second time.
        if (!core::ShowFailureOf(app(), QStringLiteral("Fehler beim Speichern der Angabe \"Schule hat nur eine Adresse\""),
                                 MarkSingleAddress(app(), checked)))
            m_check1->setChecked(!checked);
    });

    // "Satz prüfen"
    if (grid(kGrid1)->rowCount() > 1 && shell().setMenuItemVisible)
        shell().setMenuItemVisible(QStringLiteral("mnuPruefungSatz"), false);

    // After a run the rows show their new counts and colours.
    setCheckRun(
        [this](core::App& app, plausi::CheckRunMode mode, plausi::SurveyFormView* view) {
            checks::RunAddressChecks(app, mode, view);
            DataGrid* g1 = grid(kGrid1);
            // The row is noted before the refresh, which may move the cursor or bring back fewer
            // rows.
            const int row = g1->currentRow();
            core::ShowReadFailureOf(app, g1->refresh());
            // Keeps the cursor inside the list. Row 7 of a list that now has 5 rows becomes 5, row
            // 0 becomes 1, and an empty list gives 0, meaning no row.
            g1->setCurrentRow(std::min(std::max(row, 1), g1->rowCount()));
            applySelectionColours();
        },
        QStringLiteral("Satz02"), QStringLiteral("B02MERKMAL"));

    connect(m_roCommand1, &QPushButton::clicked, this, [this] {
        QString form = surveys::kld::TotalsSheetForm(app().school);
        // A school for which TotalsSheetForm names no sheet gets frmKLD323_SU. The shell's
        // callback may be unset, and then the button does nothing.
        if (form.isEmpty())
            form = QStringLiteral("frmKLD323_SU");
        if (shell().showFormModal)
            shell().showFormModal(form);
    });
    connect(this, &SurveyWindow::wholeFormButtonClicked, this, [this] {
        showFindingsModal(kAddressBeleg, QString::fromUtf16(kAddressWholeFormId));
    });
    updateRecordStatus();
}

// Collects what the address rules need to know about a row. A stored row is read from its cells.
// For a row still being added, postcode, town and regional key come from the members that
// validateCell fills, and year, default year and street stay empty.
AddressRowState frmDependancen::rowState(int row) const
{
    DataGrid* g = grid(kGrid1);
    AddressRowState s;
    // A row being added lies behind the counted ones: with 4 stored addresses it is row 5. Both
    // tests are needed, because while row 5 is being added, rows 1 to 4 are still read as stored
    // rows.
    s.pendingNew = g->editState() == GridModel::EditState::Adding && row > g->rowCount();
    if (s.pendingNew) {
        s.postcode = m_typedPostcode;
        s.town = m_typedTown;
        s.regionalKey = m_typedRegionalKey;
        s.key = textOf(g->cellValue(row, QStringLiteral("B02MERKMAL")));
        return s;
    }
    s.key = textOf(g->cellValue(row, QStringLiteral("B02MERKMAL")));
    s.year = textOf(g->cellValue(row, QStringLiteral("B02DAT")));
    s.defaultYear = textOf(g->cellValue(row, QStringLiteral("B02VORDAT")));
    s.postcode = textOf(g->cellValue(row, QStringLiteral("B02PLZ")));
    s.town = textOf(g->cellValue(row, QStringLiteral("B02ORT")));
    s.street = textOf(g->cellValue(row, QStringLiteral("B02STR")));
    s.regionalKey = textOf(g->cellValue(row, QStringLiteral("B02RS")));
    return s;
}

// Binds the list and sets up the columns while drawing is suspended, so no half-built grid
// appears. The handlers are attached before the first move, so that currentRowChanged already
// finds its receiver.
void frmDependancen::setUpAddressGrid()
{
    core::App& a = app();
    DataGrid* g = grid(kGrid1);
    const AddressQuery list = AddressListQuery(a);
    g->suspendDrawing();
    core::ShowReadFailureOf(app(), g->bind(*a.db.SurveyDb, list.statement, list.params));
    setUpGrid(g, AddressColumnTable());
    // The error column is neither sorted by nor typed into. A click on one of its cells opens the
    // findings instead, see wireAddressStoringAndClicks.
    g->setColumnSort(QString::fromUtf16(surveys::common::kErrorColumn), false);
    g->setColumnReadOnly(QString::fromUtf16(surveys::common::kErrorColumn), true);
    g->resumeDrawing();

    wireAddressDrawingAndTip();
    wireAddressEntry();
    wireAddressStoringAndClicks();
    g->moveFirst();
    // Called directly as well, so the highlight is right even when moveFirst changes no row, as in
    // an empty list.
    applySelectionColours();
}

// The colours of the address rows and the header tip.
void frmDependancen::wireAddressDrawingAndTip()
{
    DataGrid* g = grid(kGrid1);
    // Rows by their findings; predefined rows green but for their kind and seat.
    auto frameRows = g->rowDrawn;
    // The handler that was set before is captured and runs first. What it styles stays in place
    // wherever this one sets no colour.
    g->rowDrawn = [this, frameRows](int row, platform::grid::RowStyle& style) {
        if (frameRows)
            frameRows(row, style);
        DataGrid* g1 = grid(kGrid1);
        // A row still being added has no stored counts yet and keeps the earlier handler's look.
        if (row > g1->rowCount())
            return;
        const int hard = g1->cellValue(row, QStringLiteral("HFehler")).toInt();
        const int must = g1->cellValue(row, QStringLiteral("MFehler")).toInt();
        const int hints = g1->cellValue(row, QStringLiteral("Hinweis")).toInt();
        // An empty B02VOR gives no number and counts as not predefined, just like 0. Any other
        // number marks the row as predefined.
        const auto origin = platform::db::toNumber(g1->cellValue(row, QStringLiteral("B02VOR")));
        const AddressRowLook look =
            AddressRowColours(hard, must, hints, origin && *origin != 0, app().options.RedWeaknessColours);
        // Colour 0 stands for "no colour of its own" here, so it is not painted as black.
        if (look.colour == 0)
            return;
        const GridModel& m = g1->model();
        for (int c = 0; c < m.columnCount(); ++c) {
            const QString& name = m.column(c).name;
            // A default QColor is invalid, which removes a background the earlier handler may have
            // set. In a predefined row these two cells stay plain because they are the ones that
            // can still be changed.
            if (look.kindAndSeatPlain && (isColumn(name, u"B02ART") || isColumn(name, u"B02SITZ")))
                style.background[c] = QColor();
            else
                style.background[c] = colorFromWindows(look.colour);
        }
    };
    g->headerTip = [](int) {
        return platform::grid::TipText{
            QStringLiteral("Info zur Sortierungs-Funktion"),
            QStringLiteral("Klicken Sie auf einen Spaltenbezeichner, um den Inhalt des Dependancen-Beleges nach dieser "
                           "Spalte zu sortieren.\nDrücken Sie gleichzeitig die Strg-Taste, um die Spalte der aktuellen "
                           "Sortierfolge hinzuzufügen.")};
    };
}

// The entry rules, keys and lists of an address cell, and the values of a
// new row.
void frmDependancen::wireAddressEntry()
{
    DataGrid* g = grid(kGrid1);
    g->validateCell = [this](int row, const QString& column, QVariant& value) {
        const AddressRowState state = rowState(row);
        // Notes the key the row had before its first change. If A is changed to B and then to C
        // before the row is stored, m_oldKey is no longer empty at the second change and stays A,
        // so the totals row is renamed from A to C.
        if (isColumn(column, u"B02MERKMAL") && !state.pendingNew && m_oldKey.isEmpty())
            m_oldKey = state.key;
        QString text = textOf(value);
        if (!ValidateAddressCell(app(), refusals(), column, text, state))
            return false;
        // The checked text goes back into the caller's value, so the cell takes over what the
        // rules have seen, as a string.
        value = text;
        // Notes accepted entries of a new row for rowState, so that the rules for the next cell
        // can compare with them. A town also brings its regional key, looked up at once.
        if (state.pendingNew) {
            if (isColumn(column, u"B02PLZ")) {
                m_typedPostcode = text;
            } else if (isColumn(column, u"B02ORT")) {
                m_typedTown = text;
                m_typedRegionalKey = RegionalKeyOfTown(app(), text);
            }
        }
        return true;
    };
    // Returning false passes the key on, with key.text as it stands by then; returning true ends
    // its handling here.
    g->keyDown = [this](platform::grid::qt::GridKey& key) {
        DataGrid* g1 = grid(kGrid1);
        // Keys without printable text, such as arrows, and keys outside a column pass unfiltered.
        // The test also guards the column lookup below against a negative index.
        if (key.text.isEmpty() || !key.text.at(0).isPrint() || key.column < 0)
            return false;
        const QString column = g1->model().column(key.column).name;
        const bool adding = g1->editState() == GridModel::EditState::Adding;
        const int row = g1->currentRow();
        // Only a stored row can be predefined. The range test comes first, so
        // StoredOriginByDefaultYear is not asked about an empty list or a row being added.
        const bool predefined = g1->rowCount() > 0 && !adding && row >= 1 && row <= g1->rowCount()
                                && StoredOriginByDefaultYear(app(), rowState(row)) != 0;
        const auto filtered = FilterAddressKey(app(), column, key.text, g1->rowCount() > 0, adding, predefined);
        if (!filtered)
            return true;
        key.text = *filtered;
        return false;
    };
    g->cellList = [this](int row, int column, platform::grid::qt::DropDownList& list) {
        DataGrid* g1 = grid(kGrid1);
        // The rules pick the list by column name and row state, and its entries are read from the
        // key tables database, not from the survey database.
        list.take(AddressCellListOf(app(), g1->model().column(column).name, rowState(row)), app().db.KeyTablesDb.get());
    };
    // Last step before a row is written: CompleteAddressValues can change the values in place, and
    // adding tells it whether the row is new.
    g->model().beforeStore = [this](int, bool adding, QHash<QString, QVariant>& values) {
        CompleteAddressValues(app(), adding, values);
        return platform::Status();
    };
}

// A row begun, stored or deleted; the current row and cell clicks.
void frmDependancen::wireAddressStoringAndClicks()
{
    DataGrid* g = grid(kGrid1);
    connect(&g->model(), &GridModel::editStateChanged, this, [this](GridModel::EditState state) {
        if (state != GridModel::EditState::Adding)
            return;
        // Every new row starts without typed values. Otherwise the town and regional key of the
        // previous new address would be used in checking this one.
        m_typedPostcode.clear();
        m_typedTown.clear();
        m_typedRegionalKey.clear();
    });
    // Runs once the row is written, so the cell already holds the new key, while m_oldKey still
    // has the one from before the edit.
    connect(g, &DataGrid::rowStored, this, [this](int row, bool wasNew) {
        DataGrid* g1 = grid(kGrid1);
        const QString key = textOf(g1->cellValue(row, QStringLiteral("B02MERKMAL")));
        if (wasNew) {
            // Without its totals row the new address counts no pupils.
            core::ShowFailureOf(app(), QStringLiteral("Fehler beim Anlegen der Summenzeile der Adresse"),
                                AfterAddressInserted(app(), key));
            updateRecordCheckItem();
        } else if (!m_oldKey.isEmpty() && m_oldKey != key) {
            // The totals row keeps the old key: its counts no longer reach
            // the renamed address.
            core::ShowFailureOf(app(), QStringLiteral("Fehler beim Umbenennen der Summenzeile der Adresse"),
                                RenameAddressTotalRow(app(), m_oldKey, key));
        }
        // Cleared after every store, so that the next key change notes its own starting key.
        m_oldKey.clear();
        AfterAddressCellUpdated(app());
        g1->model().invalidateRows();
        updateRecordStatus();
    });
    // Decides about the deletion while the rows can still be read: first the rules over the whole
    // selection, then the question to the user. Returning false stops the deletion, and one
    // refused row stops it for the whole selection.
    g->beforeDelete = [this](int, int) {
        DataGrid* g1 = grid(kGrid1);
        QVector<AddressRowState> rows;
        for (int row : g1->selectedRows())
            rows.append(rowState(row));
        if (const auto refusal = AddressDeleteRefusal(app(), rows)) {
            app().ui.show(*refusal);
            return false;
        }
        if (app().ui.show(DeleteAddressesQuestion(app().LineBreak, static_cast<int>(rows.size())))
            != platform::ui::Answer::Yes)
            return false;
        // The keys are kept only after a Yes, because afterDelete can no longer read them from the
        // grid. Clearing first drops keys left over from a deletion that did not go through.
        m_deletedKeys.clear();
        for (const AddressRowState& r : std::as_const(rows))
            m_deletedKeys.append(r.key);
        return true;
    };
    connect(g, &DataGrid::afterDelete, this, [this](int) {
        // The totals rows of the deleted addresses would stay and count.
        core::ShowFailureOf(app(), QStringLiteral("Fehler beim Löschen der Summenzeilen der Adressen"),
                            DeleteAddressTotalRows(app(), m_deletedKeys));
        m_deletedKeys.clear();
        updateRecordCheckItem();
        updateRecordStatus();
    });
    connect(g, &DataGrid::currentRowChanged, this, [this](int) {
        applySelectionColours();
        updateRecordStatus();
    });
    connect(g, &DataGrid::cellClicked, this, [this](int row, int column) {
        DataGrid* g1 = grid(kGrid1);
        // Clicks on the heading, below the stored rows or in another column do nothing. The row
        // test comes first, so no cell is read for a row that does not exist.
        if (row < 1 || row > g1->rowCount()
            || !isColumn(g1->model().column(column).name, surveys::common::kErrorColumn))
            return;
        const int hard = g1->cellValue(row, QStringLiteral("HFehler")).toInt();
        const int must = g1->cellValue(row, QStringLiteral("MFehler")).toInt();
        const int hints = g1->cellValue(row, QStringLiteral("Hinweis")).toInt();
        // Without findings there is nothing to list, so no empty window opens.
        if (hard == 0 && must == 0 && hints == 0)
            return;
        showFindingsModal(kAddressBeleg, textOf(g1->cellValue(row, QStringLiteral("B02MERKMAL"))));
    });
}

// Sets the highlight to match the findings of the current row, since the selection would otherwise
// cover the row's own colour. Called after binding, a check run and a change of row.
void frmDependancen::applySelectionColours()
{
    DataGrid* g = grid(kGrid1);
    const int row = g->currentRow();
    quint32 colour = surveys::common::kNoFindingsColour;
    // One selected row gets its own colour. With 3 rows selected, or the cursor on a row being
    // added, the neutral colour applies, because one row's findings do not speak for the others.
    if (row >= 1 && row <= g->rowCount() && g->selectedRows().size() <= 1) {
        const auto origin = platform::db::toNumber(g->cellValue(row, QStringLiteral("B02VOR")));
        colour = AddressSelectionColour(g->cellValue(row, QStringLiteral("HFehler")).toInt(),
                                        g->cellValue(row, QStringLiteral("MFehler")).toInt(),
                                        g->cellValue(row, QStringLiteral("Hinweis")).toInt(), origin && *origin != 0,
                                        app().options.RedWeaknessColours);
    }
    m_selectionColour = colour;
    g->setHighlightColours(colorFromWindows(colour), Qt::black);
}

// Whether the item is offered depends on the number of addresses, so this runs after an insert and
// after a deletion. A shell without the callback is left alone.
void frmDependancen::updateRecordCheckItem()
{
    if (shell().setMenuItemVisible)
        shell().setMenuItemVisible(QStringLiteral("mnuPruefungSatz"), RecordCheckOffered(grid(kGrid1)->rowCount()));
}

void frmDependancen::insertRow()
{
    DataGrid* g = grid(kGrid1);
    // The flag is shared across the application, so an older refusal has to be cleared before this
    // commit is judged by it.
    app().forms.GridInputRejected = false;
    // A row still being edited is stored first. If that fails, or the rules set the flag, no new
    // row begins and the user stays with the unfinished one.
    if (g->editState() != GridModel::EditState::None && !g->commitPendingRow().ok())
        return;
    if (app().forms.GridInputRejected)
        return;
    // A refusal of the rules (number 0) has been told already.
    if (const platform::Status added = g->beginNewRow(); !added.ok() && added.error().number != 0) {
        core::ShowFailure(app(), QStringLiteral("Fehler beim Anlegen einer neuen Adresse"), added.error());
        return;
    }
    // Also reached after a refusal with number 0, so the user is back in the grid once the message
    // is gone.
    g->setFocus();
}

// Returns true for a key dealt with here and false for one left to the frame. Handled keys end in
// updateRecordStatus, as several of them change the current row or the number of rows.
bool frmDependancen::windowCommand(const QString& key)
{
    DataGrid* g = grid(kGrid1);
    if (key == u"Einfügen") {
        insertRow();
    } else if (key == u"Löschen") {
        if (g->rowCount() > 0) {
            const auto deleted = g->deleteSelectedRows();
            if (!deleted.ok())
                core::ShowFailure(app(), QStringLiteral("Fehler beim Löschen der Adressen"), deleted.error());
        }
    } else if (key == u"Drucken") {
        if (shell().printActiveForm)
            shell().printActiveForm();
    } else if (key == u"Exit") {
        // "Exit" comes through here twice. The first press runs exitWindow, which sets
        // m_exitConfirmed and presses the key again; the second finds the flag set and returns
        // false.
        if (m_exitConfirmed)
            return false;  // the frame closes the window
        exitWindow();
    } else if (key == u"Weiter") {
        // On the last row nothing moves, but the key still counts as handled and is not passed on.
        if (g->currentRow() < g->rowCount())
            g->moveNext();
    } else {
        return false;
    }
    updateRecordStatus();
    return true;
}

void frmDependancen::exitWindow()
{
    DataGrid* g = grid(kGrid1);
    // Only a new row is asked about here. A changed existing row is left to closeEvent, which
    // tries to store it.
    if (g->editState() == GridModel::EditState::Adding) {
        if (app().ui.show(surveys::common::LeaveWithoutSavingQuestion()) != platform::ui::Answer::Yes) {
            g->setFocus();
            return;
        }
        // The open cell editor is given up before the row it belongs to. After that closeEvent
        // finds no new row left to store.
        g->cancelCellEdit();
        g->abandonNewRow();
    }
    const QString lb = app().LineBreak;
    app().ui.show({u"Hinweis:" + lb + lb + u"Sofern Sie Daten im Beleg Adressen hinzugefügt, gelöscht oder geändert haben,"
                       + lb + u"pflegen Sie bitte die Änderungen auch im Omnavist nach!",
                   QStringLiteral("Hinweis!"), platform::ui::Icon::Information});
    // The flag holds just for the duration of pressKey. It is reset afterwards because closeEvent
    // can still refuse, and the next "Exit" must then start again with the question and the
    // reminder.
    m_exitConfirmed = true;
    pressKey(QStringLiteral("Exit"));
    m_exitConfirmed = false;
}

platform::Status frmDependancen::reopenMainList()
{
    DataGrid* g = grid(kGrid1);
    // The user's sorting is cleared before binding, so the list returns in the order of
    // AddressListQuery. The status goes back to the caller, and no message is shown here.
    g->sortState().clear();
    const AddressQuery list = AddressListQuery(app());
    const platform::Status s = g->bind(*app().db.SurveyDb, list.statement, list.params);
    applySelectionColours();
    return s;
}

void frmDependancen::storeCounters(const plausi::RecordCounters& counters)
{
    DataGrid* g = grid(kGrid1);
    const int row = g->currentRow();
    // Without a stored current row or an open survey database there is no record to write to. This
    // also leaves out a row still being added.
    if (row < 1 || row > g->rowCount() || !app().db.SurveyDb)
        return;
    // The record is found by school number, address key and the year in B02DAT together, so the
    // same key in another year keeps its counts. The day of the check is written along with them.
    const auto done = app().db.SurveyDb->execute(
        QStringLiteral("UPDATE Satz02 SET HFehler = ?, MFehler = ?, Hinweis = ?, geprüft = ? Where zSNR = ? And "
                       "B02MERKMAL = ? And B02DAT = ?"),
        {counters.hard, counters.must, counters.hints, app().today(), app().school.CurrentSchoolNumber,
         g->cellValue(row, QStringLiteral("B02MERKMAL")), g->cellValue(row, QStringLiteral("B02DAT"))});
    if (done.ok()) {
        // The grid still shows the old counts, so it is read again. The cursor then returns to its
        // row, or to the last one if the list has become shorter.
        core::ShowReadFailureOf(app(), g->refresh());
        g->setCurrentRow(std::min(row, g->rowCount()));
    }
}

void frmDependancen::closeEvent(QCloseEvent* event)
{
    // A second close event after a finished one goes straight to QWidget, so the address form is
    // not closed and its rule tables are not released twice.
    if (m_closed) {
        QWidget::closeEvent(event);
        return;
    }
    DataGrid* g = grid(kGrid1);
    // A pending entry is stored on the way out. One the rules refuse is not
    // dropped without a word: the user keeps the window or lets it go.
    if (g->editState() != GridModel::EditState::None) {
        // Cleared first, so that the flag tells of this commit alone. The entry counts as stored
        // only if the commit succeeds and the rules have not set the flag meanwhile.
        app().forms.GridInputRejected = false;
        const bool stored = g->commitPendingRow().ok() && !app().forms.GridInputRejected;
        if (!stored) {
            if (app().ui.show(surveys::common::LeaveWithoutSavingQuestion()) != platform::ui::Answer::Yes) {
                // Ignoring the event keeps the window open with the entry intact. This return lies
                // before CloseAddressForm, so nothing has been wound up yet.
                event->ignore();
                g->setFocus();
                return;
            }
            g->cancelCellEdit();
            g->abandonNewRow();
        }
    }
    // The window closes all the same: staying would not store it either.
    core::ShowFailureOf(app(), QStringLiteral("Fehler beim Speichern der Adressangaben"),
                        CloseAddressForm(app(), m_check1->isChecked()));
    // The rule arrays of the address checks are not kept past the window.
    plausi::State(app()).catalogue.clear();
    plausi::ReleaseRuleTablesOf(app(), plausi::RuleTableRun::Addresses);
    // Set only once the closing work is done. A close the user broke off above leaves it false,
    // and the next attempt runs the whole sequence again.
    m_closed = true;
    SurveyWindow::closeEvent(event);
}

}  // namespace school::ui

/*
 * Builds and runs the class window for vocational schools: a class list on top and, for the class
 * under the cursor, its origin and nationality rows below. Loading wires the grids, toolbars and
 * rules in a fixed order, then places the cursor on the first class. From there, row changes
 * rebind the lower grids by class id, and edits pass through cell validation, a key step before
 * storing and follow-up work after it. The pending designation, section, subject class and
 * organisation, the part-class letters and the previous designation of a renamed class are window
 * state shared by these steps. Helpers write to the survey database directly, so rows are
 * invalidated and footer sums shown again afterwards.
 */
#include "surveys/kld/ui/frmKLD323BK.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "core/database/DomainFunctions.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/grid/qt/DataGrid.h"
#include "platform/ui/Measures.h"
#include "plausi/BelegCheckedFlag.h"
#include "plausi/TotalCheck.h"
#include "surveys/common/ErrorColumn.h"
#include "surveys/common/SurveyTexts.h"
#include "surveys/common/ui/SurveyGrid.h"
#include "surveys/common/ui/SurveyToolbar.h"
#include "surveys/kld/ClassFilter.h"
#include "surveys/kld/ClassHousekeepingTools.h"
#include "surveys/kld/ClassToolbar.h"
#include "surveys/kld/ClassWindowLoad.h"
#include "surveys/kld/ClassWindowRules.h"
#include "surveys/kld/VocationalClassRules.h"
#include "surveys/kld/OriginGridRules.h"
#include "surveys/kld/ui/ClassChildGrid.h"
#include "surveys/kld/ui/ClassOriginGrid.h"
#include "surveys/kld/ui/ClassWindowParts.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace surveys::kld::ui {

using platform::grid::GridModel;
using platform::grid::qt::DataGrid;

// The label is created before load() because the layout built there places it. load() runs inside
// the constructor, so virtual calls made from it reach the overrides of this class, but would not
// reach those of a class derived from it.
frmKLD323BK::frmKLD323BK(core::App& app, common::SurveyShell shell, QWidget* parent)
    : ClassWindow(app, std::move(shell), kVocationalClassVariant, parent),
      m_label1(new QLabel(this))
{
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_roCommand[0]->setText(QStringLiteral("Schülergesamtzahlen"));
    load();
}

frmKLD323BK::~frmKLD323BK() = default;

// The order matters. The part-class letters are loaded before a class can be stored, the grids are
// bound and given their columns before the rules are attached to them, and the cursor is set last,
// when the handlers for a row change are in place.
void frmKLD323BK::load()
{
    core::App& a = app();

    // The entry state; the toolbar
    beginLoad();

    // Layout, help contexts
    a.forms.GridInputRejected = false;
    setProperty("helpContext", kVocationalWindowHelpId);
    grid(kGrid2)->setProperty("helpContext", 323016101);
    grid(kGrid3)->setProperty("helpContext", 323018101);

    // The school's addresses: a warning only, the window opens
    if (const auto warning = AddressWarning(a, true))
        a.ui.show(*warning);

    // The part-class letters of the school's classes
    m_letters.LoadPartClassLetters(a);

    // Findings of the whole form
    updateWholeFormButton(QString::fromUtf16(kClassWholeFormId));

    // The origin-school items of the help menu
    if (shell().showOriginSchoolMenuItems)
        shell().showOriginSchoolMenuItems();

    // The class list and the three grids
    setUpClassGrid();
    setUpOriginGrid();
    // m_skipNextCellEdit is one flag with several users: the edit start rules below, the key entry
    // of Grid3 and the validation of origin cells all get the same variable. A change to how one
    // of them sets or clears it affects the others.
    setUpChildToolbars();
    // The part-class letter is given by the window, never typed.
    InstallEditStartRules({grid(kGrid1),
                           {grid(kGrid2), grid(kGrid3)},
                           {grid(kGrid2), grid(kGrid3)},
                           QStringLiteral("K81TK"),
                           &m_skipNextCellEdit});
    // Creates m_origin. The child grids have been bound once by then, which is why bindChildGrids
    // tests the pointer before locking the duration columns.
    setUpOriginRules();
    // This window works with three grids. The fourth and its toolbar exist in the shared window
    // and are hidden here; the footer code ignores grid 4, while releaseRowsForRebuild still
    // includes it.
    grid(kGrid4)->setVisible(false);
    m_childBars[2]->setVisible(false);
    // Index 0 is the toolbar above Grid2, index 1 the one above Grid3 and index 2 that of the
    // hidden Grid4, so the toolbar index is the grid number minus two.
    m_childBars[0]->setKeyEnabled(QStringLiteral("Kopieren"), false);
    m_text6->setPlainText(QStringLiteral("Schüler-/innen, die neben einer ausländischen\n"
                                         "Staatsangehörigkeit auch die deutsche Staatsangehörigkeit\n"
                                         "besitzen, werden nicht als Ausländer-/innen gezählt."));
    m_label1->setText(
        QStringLiteral("Hinweis zur Eingabe ausländischer Schüler-/innen Sp.613,613W,810,811,811W,870,870W"));

    // The lower half
    arrange();

    // The filter texts and the cursor
    startAtFirstClass();

    // The shell's callbacks are optional: each is tested before it is called, so without one the
    // button simply does nothing.
    connect(m_roCommand[0], &QPushButton::clicked, this, [this] {
        if (shell().showFormModal)
            shell().showFormModal(QStringLiteral("frmKLD323B_SU"));
    });
    connect(m_roCommand[1], &QPushButton::clicked, this,
            [this] { ChooseOriginSchools(shell(), *grid(kGrid2), QStringLiteral("HerkSuchBK")); });
    connect(m_roCommand[2], &QPushButton::clicked, this,
            [this] { ResetOriginSchoolList(app(), shell(), *grid(kGrid2), true); });
    connect(this, &SurveyWindow::wholeFormButtonClicked, this, [this] {
        if (shell().showErrorWindow)
            shell().showErrorWindow(kClassBeleg, QString::fromUtf16(kClassWholeFormId));
    });
}

// Widths are derived from the column tables in twips and converted at the screen's resolution, so
// the frame, toolbars and note line up with the grids. With 1440 twips to the inch, 96 dpi gives
// 15 twips to a pixel: a class table of 15000 twips makes the note row 1000 pixels wide.
void frmKLD323BK::arrange()
{
    core::App& a = app();
    // A resolution that is reported as zero or less would make the fixed widths collapse, so 96
    // dpi takes its place.
    const double dpi = logicalDpiX() > 0 ? logicalDpiX() : 96.0;
    const int classTwips = VocationalClassColumnTable(a.school).widthTwips();
    const int originTwips = VocationalOriginColumnTable().widthTwips();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(toolbar());
    layout->addWidget(grid(kGrid1), 40);
    layout->addLayout(classStatusRow());
    // Frame1 and lblKlasse span both lower grids.
    QFrame* frame1 = classLabelFrame();
    frame1->setFixedWidth(platform::ui::twipsToPixels(classTwips, dpi) - platform::ui::twipsToPixels(50, dpi));
    layout->addWidget(frame1, 0, Qt::AlignLeft);
    // Grid3 and roCoolbar3 start where Grid2 ends; roCoolbar2 is as wide as
    // Grid2, roCoolbar3 22 twips narrower than Grid3.
    auto* children = new QHBoxLayout;
    children->setSpacing(0);
    auto* originColumn = new QVBoxLayout;
    m_childBars[0]->setFixedWidth(platform::ui::twipsToPixels(originTwips, dpi));
    originColumn->addWidget(m_childBars[0]);
    originColumn->addWidget(grid(kGrid2));
    auto* originButtons = new QHBoxLayout;
    originButtons->addWidget(m_roCommand[1]);
    originButtons->addWidget(m_roCommand[2]);
    originButtons->addStretch();
    originColumn->addLayout(originButtons);
    children->addLayout(originColumn);
    auto* nationalityColumn = new QVBoxLayout;
    // What the origin grid leaves of the class grid's width goes to the nationalities. With 15000
    // and 9000 twips this is 15000 - 9000 - 22 = 5978 twips. A wider origin column table therefore
    // narrows this toolbar without any change here.
    m_childBars[1]->setFixedWidth(platform::ui::twipsToPixels(classTwips - originTwips - 22, dpi));
    nationalityColumn->addWidget(m_childBars[1]);
    nationalityColumn->addWidget(grid(kGrid3));
    children->addLayout(nationalityColumn);
    children->addStretch();
    layout->addLayout(children, 30);
    // Text6 ends at the right edge of Grid3, Label1 where Text6 begins.
    auto* noteRow = new QHBoxLayout;
    noteRow->addWidget(m_label1, 0, Qt::AlignRight | Qt::AlignTop);
    m_text6->setFixedHeight(m_text6->fontMetrics().lineSpacing() * 5);
    noteRow->addWidget(m_text6);
    auto* noteBox = new QWidget(this);
    noteBox->setLayout(noteRow);
    noteBox->setFixedWidth(platform::ui::twipsToPixels(classTwips, dpi));
    layout->addWidget(noteBox, 0, Qt::AlignLeft);
    // Integer arithmetic from left to right: an available height of 1000 pixels gives 1000 * 40 /
    // 100 / 2 = 200 as the least height of the class list. Without a primary screen no minimum is
    // set.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        grid(kGrid1)->setMinimumHeight(screen->availableGeometry().height() * 40 / 100 / 2);
}

// Binds the list first, then attaches validation, drop-down lists, edit state, storing and row
// changes to it. The lambdas fetch grid and app again through the window, so they rely on the
// window outliving the signals and callbacks of its grids.
void frmKLD323BK::setUpClassGrid()
{
    bindClassGrid();
    DataGrid* g = grid(kGrid1);
    g->validateCell = [this](int row, const QString& column, QVariant& value) {
        DataGrid* g1 = grid(kGrid1);
        if (column == u"K81SatzID" || column == u"zSNR")
            return true;
        // Rows count from 1 and a new row lies behind the stored ones: with 12 classes, row 13 is
        // the one being added. It has no stored cells to read, so its section comes from what was
        // typed.
        const bool newRow = row > g1->rowCount();
        // The section that the other cells are checked against. If the section itself is being
        // edited, the new value counts, not the one still in the row.
        const QString section = column == u"K81SGL" ? textOf(value)
                                : newRow            ? m_typedSection
                                                    : textOf(g1->cellValue(row, QStringLiteral("K81SGL")));
        const QString text = textOf(value);
        if (!ValidateVocationalClassCell(app(), refusals(), column, text, section))
            return false;
        // Remembered once the value has passed validation, so a refused entry never influences the
        // lists or checks of the other cells. The four values are cleared when editing ends.
        if (column == u"K81XYKL")
            m_typedDesignation = text;
        else if (column == u"K81SGL")
            m_typedSection = text;
        else if (column == u"K81FK")
            m_typedSubjectClass = text;
        else if (column == u"K81OF")
            m_typedOrganisation = text;
        return true;
    };
    g->cellList = [this](int row, int column, platform::grid::qt::DropDownList& list) {
        DataGrid* g1 = grid(kGrid1);
        // The cell of an existing row comes first; the typed value steps in where the cell is
        // empty or the row is still new. This lets the lists of a new class narrow as soon as its
        // section or subject class has been entered.
        auto cellOrTyped = [&](const char16_t* field, const QString& typed) {
            const QString cell = row <= g1->rowCount() ? textOf(g1->cellValue(row, QString::fromUtf16(field))) : QString();
            return cell.isEmpty() ? typed : cell;
        };
        FillClassList(app(),
                 VocationalClassEditList(app(), g1->model().column(column).name, cellOrTyped(u"K81SGL", m_typedSection),
                                         cellOrTyped(u"K81FK", m_typedSubjectClass),
                                         cellOrTyped(u"K81OF", m_typedOrganisation)),
                 list);
    };
    // With "FilterMitCombo" the filter cells offer the lists of the cells,
    // for the section and subject class of the current class.
    g->filterList = [this](int column, platform::grid::qt::DropDownList& list) {
        // Unlike the cell lists, a filter cell belongs to no class row. Off any stored row the
        // three conditions stay empty, and typed values are not used.
        DataGrid* g1 = grid(kGrid1);
        const int row = g1->currentRow();
        const bool onRow = row >= 1 && row <= g1->rowCount();
        FillClassList(app(),
                      VocationalClassEditList(
                          app(), g1->model().column(column).name,
                          onRow ? textOf(g1->cellValue(row, QStringLiteral("K81SGL"))) : QString(),
                          onRow ? textOf(g1->cellValue(row, QStringLiteral("K81FK"))) : QString(),
                          onRow ? textOf(g1->cellValue(row, QStringLiteral("K81OF"))) : QString()),
                      list);
    };
    // Reacts to the start and end of editing in the class list. The exchange stores the new state
    // and yields the old one in one step, so m_classRowAdding is already correct when the child
    // grids are bound again.
    connect(&g->model(), &GridModel::editStateChanged, this, [this](GridModel::EditState state) {
        const bool wasAdding = std::exchange(m_classRowAdding, state == GridModel::EditState::Adding);
        if (state == GridModel::EditState::None) {
            m_typedDesignation.clear();
            m_typedSection.clear();
            m_typedSubjectClass.clear();
            m_typedOrganisation.clear();
        }
        // Leaving the adding state, by storing or by giving up, brings back the child rows of the
        // current class. Ending an ordinary edit needs no rebinding, because the class id has not
        // changed.
        if (state != GridModel::EditState::Adding) {
            if (wasAdding)
                bindChildGrids();
            return;
        }
        // A new class: its child grids stay empty until it is stored.
        bindChildGrids();
    });
    // Runs before the row is written and may add values to it. An error returned from here carries
    // the message for the refusal, such as the one when no letter is left.
    g->model().beforeStore = [this](int row, bool adding, QHash<QString, QVariant>& values) {
        return keyClassBeforeStore(row, adding, values);
    };
    // Follow-up work once the class row is written. A previous designation left by
    // keyClassBeforeStore marks a rename, so the new key is taken from the stored row and handed
    // on to the child rows.
    connect(g, &DataGrid::rowStored, this, [this](int row, bool wasNew) {
        core::App& a = app();
        DataGrid* g1 = grid(kGrid1);
        const QVariant id = g1->cellValue(row, QStringLiteral("K81SatzID"));
        if (!m_previousDesignation.isEmpty()) {
            // The class is stored; child rows that keep the old key are
            // no longer its rows, so a failure here is said once.
            const platform::Status carried =
                CarryVocationalKeyToChildRows(a, id, textOf(g1->cellValue(row, QStringLiteral("K81XYKL"))),
                                              textOf(g1->cellValue(row, QStringLiteral("K81TK"))));
            // The exchange empties the marker, so the next store does not repeat the rename.
            // Relabelling runs even if carrying the key failed; of two failures the first is the
            // one shown.
            const platform::Status relabelled = RelabelPartClasses(a, std::exchange(m_previousDesignation, {}));
            core::ShowFailureOf(a, QStringLiteral("Fehler beim Übernehmen der Klassenbezeichnung in die Folgezeilen"),
                                carried.ok() ? relabelled : carried);
            // Both calls above work on the database and not through the grid, so the rows it holds
            // may be out of date.
            g1->model().invalidateRows();
        }
        plausi::MarkFormEdited(a, kClassCheckedFlagCode);
        toolbar()->setKeyEnabled(QStringLiteral("Löschen"), g1->rowCount() > 0);
        // A class just added has no origin rows whose durations could contradict it, so they are
        // checked after changes to existing classes alone.
        if (!wasNew)
            clearTransitionCounts();
        showGridFooterSums(1);
    });
    // Runs with the class list's rows: an empty list gets the status text for record 0 of 0,
    // otherwise the cursor goes to the first class.
    connectClassGridRows([this] {
        DataGrid* g1 = grid(kGrid1);
        if (g1->rowCount() == 0)
            statusLabel()->setText(common::RecordStatusText(0, 0));
        else
            g1->moveFirst();
    });
    InstallFindingsRowColours(app(), *g);
    g->keyDown = [g](platform::grid::qt::GridKey& key) { return ClassGridKey(*g, key); };
    InstallClassFooterTips(*g);
    InstallFocusHighlight(app(), *g, true);
    InstallClassGridErrors(app(), *g);
    InstallInvalidDateQuestion(app(), *g);
    setUpClassGridBehaviour();
    common::ui::SetFooterLabel(*g, QStringLiteral("K81LEHK"));
    showGridFooterSums(1);
}

// A new class gets the next id over all schools, the school and the next
// letter of its designation; a class that changes its designation gives
// its letter back and takes the next one of the new designation.
platform::Status frmKLD323BK::keyClassBeforeStore(int row, bool adding, QHash<QString, QVariant>& values)
{
    core::App& a = app();
    // Cleared on every call, before any return. Otherwise a rename whose store was given up could
    // be carried out after the store of a different class.
    m_previousDesignation.clear();
    if (adding) {
        // An empty designation becomes a single blank, and the same blank is used for drawing the
        // letter and for storing. Letters are counted by designation, so the two must not differ.
        QString designation = textOf(values.value(QStringLiteral("K81XYKL")));
        if (designation.isEmpty())
            designation = QStringLiteral(" ");
        const QString letter = m_letters.NextPartClassLetter(a, {}, designation, {});
        if (letter.isEmpty())
            return platform::Error{0, QStringLiteral("Nur max. 26 Teilklassen erlaubt")};
        // The condition is empty, so the maximum covers all schools in the table. A highest id of
        // 412 gives 413; if no number comes back, numbering starts at 1.
        const QVariant max =
            core::DMax(a, QStringLiteral("K81SatzID"), QStringLiteral("Satz81"), {}, a.paths.SurveyDbPath);
        bool ok = false;
        const qint64 highest = max.toLongLong(&ok);
        values.insert(QStringLiteral("K81SatzID"), ok ? highest + 1 : 1);
        values.insert(QStringLiteral("K81XYKL"), designation);
        values.insert(QStringLiteral("K81TK"), letter);
        values.insert(QStringLiteral("zSNR"), a.school.CurrentSchoolNumber);
        return {};
    }
    // Edits that leave the designation alone also leave the letter alone and end here.
    if (!values.contains(QStringLiteral("K81XYKL")))
        return {};
    // Only the typed cells come with the values: the id is the row's.
    const QVariant id = grid(kGrid1)->model().value(row, QStringLiteral("K81SatzID"));
    // The key is read from the table and not from the grid, because the old designation and letter
    // are needed while the row is being edited.
    auto stored = a.db.SurveyDb->openRecordset(
        QStringLiteral("SELECT K81XYKL, K81TK FROM Satz81 WHERE K81SatzID = ? AND zSNR = ?"),
        {id, a.school.CurrentSchoolNumber});
    if (!stored.ok() || stored.value()->eof())
        return {};
    const QString oldDesignation = textOf(stored.value()->value(0));
    const QString oldLetter = textOf(stored.value()->value(1));
    const QString designation = textOf(values.value(QStringLiteral("K81XYKL")));
    // Typing the same designation again must not draw a letter: a class 10A with letter B would
    // otherwise move to another letter without having been renamed.
    if (designation == oldDesignation)
        return {};
    // Takes both designations and the old letter, since a rename releases a letter on one side and
    // draws one on the other. This changes the list in memory before the row is stored, hence the
    // reload when no letter is left.
    const QString letter = m_letters.NextPartClassLetter(a, oldDesignation, designation, oldLetter);
    if (letter.isEmpty()) {
        // The old letter goes back to its designation in the list.
        m_letters.LoadPartClassLetters(a);
        return platform::Error{0, QStringLiteral("Nur max. 26 Teilklassen erlaubt")};
    }
    values.insert(QStringLiteral("K81TK"), letter);
    // Set last, after the refusals, so the rename is carried to other rows only if a letter was
    // found. The work itself waits for rowStored.
    m_previousDesignation = oldDesignation;
    return {};
}

// Header sort from the school's classes without the load order, the
// tooltips of headers, filter cells and the "Fehler" cell, the help id by
// column, and a click on "Fehler" listing the findings of that class.
void frmKLD323BK::setUpClassGridBehaviour()
{
    DataGrid* g = grid(kGrid1);
    const QString errorColumn = QString::fromUtf16(common::kErrorColumn);
    setUpClassSortAndTips();
    // The small lambdas are captured by value in the connections below, because those run long
    // after this method has returned.
    auto nameOf = [this](int column) { return classColumnName(column); };
    auto hasFindings = [this](int row) { return classRowHasFindings(row); };
    auto help = [this, g, nameOf](int column, HelpEvent event) {
        g->setProperty("helpContext", ClassColumnHelpId(nameOf(column), event, app().school.SchoolForm, true));
    };
    connect(g, &DataGrid::currentColumnChanged, this, [this, g, help](int column) {
        help(column, HelpEvent::ColumnChange);
        // Moving along a stored class clears the origin durations that do
        // not fit it (a new class has no origin rows yet).
        if (g->editState() != GridModel::EditState::Adding)
            clearTransitionCounts();
        showGridFooterSums(1);
    });
    connect(g, &DataGrid::cellClicked, this, [this, g, help, nameOf, hasFindings, errorColumn](int row, int column) {
        help(column, HelpEvent::CellClick);
        // The help id has been set by now for whichever column was clicked; the findings open just
        // for the error column of a row that has some.
        if (nameOf(column) != errorColumn || !hasFindings(row))
            return;
        // Findings are listed under designation and letter joined without a separator: 10A with
        // letter B is looked up as 10AB.
        const QString id = textOf(g->cellValue(row, QStringLiteral("K81XYKL"))) + textOf(g->cellValue(row, QStringLiteral("K81TK")));
        if (shell().showErrorWindow)
            shell().showErrorWindow(kClassBeleg, id);
    });
}

// The first binding comes before the columns are set up, with m_origin and the child objects not
// yet created. The width of the nationality grid is worked out from both other tables, so a column
// added to either one changes it.
void frmKLD323BK::setUpOriginGrid()
{
    core::App& a = app();
    bindChildGrids();
    const common::ColumnTable classes = VocationalClassColumnTable(a.school);
    const common::ColumnTable origin = VocationalOriginColumnTable();
    setUpGrid(grid(kGrid2), origin);
    setUpGrid(grid(kGrid3), VocationalNationalityColumnTable(classes.widthTwips(), origin.widthTwips()));
    grid(kGrid2)->setCaption(VocationalOriginCaption(QStringLiteral("\n")));
    InstallChildKeyEntry(a, refusals(), *grid(kGrid3), ChildKeyGrid::Nationality, true, &m_skipNextCellEdit);
    common::ui::SetFooterLabel(*grid(kGrid2), QStringLiteral("k82kart1"));
    common::ui::SetFooterLabel(*grid(kGrid3), QStringLiteral("K83NAT"));
}

void frmKLD323BK::setUpOriginRules()
{
    // The kind in its two characters, the four durations locked by the
    // class's section and the row's origin school form.
    ClassOriginGrid::Window w;
    w.vocational = true;
    w.kindPair = true;
    w.validate = [this](const QString& column, QString& value) {
        return ValidateVocationalOriginCell(app(), refusals(), column, value, m_skipNextCellEdit);
    };
    w.classSection = [this] { return currentSection(); };
    // Clearing the counts ends with the footer of Grid2, so an edited origin cell needs no
    // separate refresh of the sums.
    w.afterCellEdit = [this] { clearTransitionCounts(); };
    w.refreshSums = [this] { showGridFooterSums(2); };
    w.resetSchoolList = shell().resetOriginSchoolList;
    m_origin = new ClassOriginGrid(app(), grid(kGrid2), VocationalOriginColumnTable(), w, this);
}

void frmKLD323BK::setUpChildToolbars()
{
    ClassChildGrid::Window window;
    // Tells a child grid which class its new rows belong to. While a class is being added, or with
    // the cursor off the stored rows, the result stays empty, since there is no stored id that a
    // child row could refer to.
    window.currentClass = [this] {
        ClassOfChildRow cls;
        DataGrid* g1 = grid(kGrid1);
        const int row = g1->currentRow();
        if (m_classRowAdding || row < 1 || row > g1->rowCount())
            return cls;
        cls.classId = g1->cellValue(row, QStringLiteral("K81SatzID"));
        cls.designation = textOf(g1->cellValue(row, QStringLiteral("K81XYKL")));
        cls.partClass = textOf(g1->cellValue(row, QStringLiteral("K81TK")));
        return cls;
    };
    window.addingClassRow = [this] { return m_classRowAdding; };
    // The origin's transition counts follow its edits before its sums.
    addChildGrids(window, 3, [this](int n) {
        // Grid2 goes through clearTransitionCounts, which shows its footer itself; the other grids
        // just need their sums shown again.
        if (n == 2)
            clearTransitionCounts();
        else
            showGridFooterSums(n);
    });
}

// The section of the class under the cursor, empty if the cursor is on no stored row. The origin
// rules and the clearing of durations both depend on it.
QString frmKLD323BK::currentSection() const
{
    DataGrid* g1 = grid(kGrid1);
    const int row = g1->currentRow();
    return row >= 1 && row <= g1->rowCount() ? textOf(g1->cellValue(row, QStringLiteral("K81SGL"))) : QString();
}

// Reads the origin and nationality rows of the current class and then brings everything that
// depends on them up to date: delete keys, locked columns and footers. It must run after each
// change of class, or the lower grids would show another class's rows.
void frmKLD323BK::bindChildGrids()
{
    core::App& a = app();
    // Without a valid id the queries run with -1, which matches no class, as ids are given from 1
    // upwards. The grids thus keep their columns and are merely empty.
    const QVariant id = currentClassId();
    // A new class row has no child rows yet; without any class the grids
    // show nothing either.
    const qint64 classId = id.isValid() && !id.isNull() ? id.toLongLong() : -1;
    // Both grids are bound before a failure is shown, so a failed read of the origin rows does not
    // keep the nationalities from being read.
    core::ShowReadFailureOf(
        a, {grid(kGrid2)->bind(
                *a.db.SurveyDb,
                QStringLiteral(
                    "Select K82Satz81ID, zSNR, K82XYKL, K82TK, K82SNR, K82SF, K82KArt, K82S, K82SW, K82AL, K82ALW, "
                    "K82SatzID, '' As Trenner, "
                    "K86OHNE, K866M, K8612M, K8618M, K86SUM From Satz82 WHERE K82Satz81ID = ? AND zSNR = ? order by "
                    "K82SNR, K82SF, K82KArt"),
                {classId, a.school.CurrentSchoolNumber}),
            grid(kGrid3)->bind(
                *a.db.SurveyDb,
                QStringLiteral("Select K83Satz81ID, zSNR, K83XYKL, K83TK, K83NAT, K83AL, K83ALW From Satz83 "
                               "WHERE K83Satz81ID = ? AND zSNR = ? order by K83NAT"),
                {classId, a.school.CurrentSchoolNumber})});
    for (ClassChildGrid* child : std::as_const(m_children))
        child->updateDeleteKey();
    if (m_origin)
        m_origin->LockOriginDetailColumns();
    for (int n = 2; n <= 3; ++n)
        showGridFooterSums(n);
}

QString frmKLD323BK::classLabelText(int row) const
{
    DataGrid* g1 = grid(kGrid1);
    return ClassLabelText(true, textOf(g1->cellValue(row, QStringLiteral("K81XYKL"))), {},
                          textOf(g1->cellValue(row, QStringLiteral("K81TK"))));
}

// Shows the sums below grid 1, 2 or 3 and does nothing for grid 4. For grid 2 it is more than
// display: the row totals are first recalculated in the database, so callers that change durations
// must do so before calling it.
void frmKLD323BK::showGridFooterSums(int n)
{
    DataGrid* g = grid(u"Grid" + QString::number(n));
    DataGrid* g1 = grid(kGrid1);
    if (!g || !g1 || n > 3)
        return;
    const QVariant id = currentClassId();
    if (n == 2 && g->rowCount() > 0 && id.isValid()) {
        // K86SUM is always the sum of the four counts.
        core::ShowFailureOf(app(), QStringLiteral("Fehler beim Berechnen der Summen der Herkunftszeilen"),
                            SumTransitionCounts(app(), id));
        g->model().invalidateRows();
    }
    // The class list is summed under its current filter, the child grids by the class id with an
    // empty filter. The flag tells whether there is a class to sum for at all.
    const FooterSums sums =
        GridFooterSums(app(), n, id, g1->rowCount() > 0 && id.isValid(), n == 1 ? m_clause : platform::grid::FilterClause{});
    common::ui::SetFooterLabel(*g, n == 2 ? QStringLiteral("k82kart1") : sums.labelColumn);
    // Columns and sums are parallel lists: the sum at position i belongs to the column at position
    // i.
    for (int i = 0; i < sums.columns.size(); ++i)
        common::ui::SetFooterSum(*g, sums.columns.at(i), sums.sums.at(i));
}

// Passes the class's section and the origin row under the cursor, with its school form, to the
// clearing step. Off any row the row id is null and the form empty. The footer comes last because
// it recalculates the totals, which must already reflect the cleared counts.
void frmKLD323BK::clearTransitionCounts()
{
    DataGrid* origin = grid(kGrid2);
    const QVariant id = currentClassId();
    if (id.isValid() && !id.isNull()) {
        const int row = origin->currentRow();
        const bool onRow = row >= 1 && row <= origin->rowCount();
        core::ShowFailureOf(
            app(), QStringLiteral("Fehler beim Zurücksetzen der Verweildauern der Herkunftszeilen"),
            ClearOriginDetailCounts(app(), id, currentSection(),
                                    onRow ? origin->cellValue(row, QStringLiteral("K82SatzID")) : QVariant(),
                                    onRow ? textOf(origin->cellValue(row, QStringLiteral("K82SF"))) : QString()));
        origin->model().invalidateRows();
    }
    showGridFooterSums(2);
}

// There are three outcomes: an error is shown, a false result ends quietly with the list
// unchanged, and a true one shows the copy, starting from the row that was the source.
void frmKLD323BK::copyClass()
{
    DataGrid* g1 = grid(kGrid1);
    const int row = g1->currentRow();
    const QVariant id = row >= 1 && row <= g1->rowCount() ? g1->cellValue(row, QStringLiteral("K81SatzID")) : QVariant();
    const auto copied = CopyVocationalClass(app(), m_letters, id, g1->rowCount() == 0);
    if (!copied.ok()) {
        app().ui.show(AddFailedMessage(copied.error(), app().LineBreak));
        return;
    }
    if (!copied.value())
        return;
    showCopiedClass(row);
}

bool frmKLD323BK::deleteSelectedClasses(int count)
{
    if (!confirmClassDeletion(count))
        return false;
    core::App& a = app();
    DataGrid* g1 = grid(kGrid1);
    // Ids, designations and letters are collected before anything is deleted, because the grid can
    // no longer supply them afterwards.
    QVector<VocationalClass> classes;
    for (int row : g1->selectedRows())
        classes.append({g1->cellValue(row, QStringLiteral("K81SatzID")).toLongLong(),
                        textOf(g1->cellValue(row, QStringLiteral("K81XYKL"))),
                        textOf(g1->cellValue(row, QStringLiteral("K81TK")))});
    // The cursor row is noted for the list shown afterwards, and is at least 1 even if there was
    // no current row.
    const int keep = std::max(1, g1->currentRow());
    // A failure is shown, but the list is refreshed in either case, so it reflects what the table
    // really holds.
    if (const platform::Status s = DeleteVocationalClasses(a, m_letters, classes, m_lostDesignations); !s.ok())
        a.ui.show(DeleteFailedMessage(s.error(), a.LineBreak));
    showClassesAfterDeletion(keep);
    // The rows are gone already: the grid deletes nothing itself.
    return false;
}

// Lets go of the rows of all four grids, the hidden one included. A row still being added is
// abandoned first, as it has no stored counterpart to come back to; what was typed into it is
// lost. rereadRowsAfterRebuild is the counterpart.
void frmKLD323BK::releaseRowsForRebuild()
{
    for (const QString& name : {kGrid1, kGrid2, kGrid3, kGrid4}) {
        DataGrid* g = grid(name);
        if (g->editState() == GridModel::EditState::Adding)
            g->abandonNewRow();
        g->model().release();
    }
}

void frmKLD323BK::rereadRowsAfterRebuild()
{
    DataGrid* g1 = grid(kGrid1);
    core::ShowReadFailureOf(app(), reopenMainList());
    // The child grids are bound again first: the class row's change then
    // reads them for the first class.
    bindChildGrids();
    g1->moveFirst();
    // Called directly so that the work for a class change is done even if moveFirst leaves the
    // cursor on the row where it already was.
    onClassRowChanged(g1->currentRow());
}

}  // namespace surveys::kld::ui

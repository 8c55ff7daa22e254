/*
 * Runs a window with two linked grids: the school's tracks, and the leaver rows of the current
 * track, with boxes for sums, previous counts and a remark beside them. A change of track runs
 * through followTrack, which sets m_trackId, fills the boxes, rebinds the leaver grid and
 * recomputes the sums. Edits in the boxes are written to the database first, then the track grid
 * is re-read. m_following stops those re-reads from calling followTrack again, and m_trackId 0
 * means that no stored track is current. A track has to be stored before its leaver rows can be.
 */
#include "surveys/scd012/ui/frmSCD012.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "core/housekeeping/OrphanCleanup.h"
#include "core/ui/GridCommit.h"
#include "platform/db/Database.h"
#include "platform/grid/qt/DataGrid.h"
#include "platform/ui/Measures.h"
#include "plausi/PlausiState.h"
#include "plausi/TotalCheck.h"
#include "surveys/common/ErrorColumn.h"
#include "surveys/common/ui/SurveyToolbar.h"
#include "surveys/scd012/LeaverRowEntry.h"
#include "surveys/scd012/LeaverTrackGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

namespace surveys::scd012::ui {

using platform::grid::GridModel;
using platform::grid::qt::DataGrid;
using platform::ui::Icon;

namespace {

const QString kGrid1 = QStringLiteral("Grid1");
const QString kGrid2 = QStringLiteral("Grid2");
const QString kErrorColumnName = QString::fromUtf16(common::kErrorColumn);

QString TextOf(const QVariant& v)
{
    // A null cell and an empty text read the same afterwards, so callers need a single test for
    // "nothing entered".
    return v.isNull() ? QString() : v.toString();
}

// The cell text of a truth value as the track key and the key copies read it.
QString TruthText(const QVariant& v)
{
    if (v.isNull())
        return {};
    // A true boolean becomes "-1" and a false one "0". Anything that is not a boolean passes
    // through as its own text, so a number -1 also reads "-1", but a number 1 stays "1".
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    return v.toString();
}

// The caller passes the verb with its article: "Speichern der" becomes "Fehler beim Speichern der
// Datenzeile", with the error's number and description on the second line.
platform::ui::Message GridError(const QString& what, const platform::Error& e)
{
    return {.text = u"Fehler beim " + what + u" Datenzeile\r\n" + QString::number(e.number) + u' ' + e.description,
            .title = QStringLiteral("Fehler!"),
            .icon = Icon::Critical};
}

}  // namespace

bool SCD012FormOpen(const core::App& app)
{
    // The window registers under a name that depends on the variant, so one name would not do: all
    // three are asked, and one loaded form is enough.
    for (LeaverVariant v : {LeaverVariant::A, LeaverVariant::BK, LeaverVariant::WB})
        if (app.forms.isLoaded(LeaverFormName(v)))
            return true;
    return false;
}

// The variant and the layout are taken from the school at construction. m_layout then decides
// which boxes, columns and statements the later methods use.
frmSCD012::frmSCD012(core::App& app, common::SurveyShell shell, QWidget* parent)
    : SurveyWindow(app, std::move(shell), LeaverFormName(LeaverVariantOf(app.school)), parent),
      m_appRef(app),
      m_layout(LeaverWindowLayoutOf(app.school))
{
    setWindowTitle(QStringLiteral("Abgänge SCD012"));
    setProperty("Tag", QStringLiteral("Erhebung"));
    addGrid(kGrid1);
    addGrid(kGrid2);
    setExitOrder({kGrid1});
    setChildOrder({kGrid2});

    addSharedKeys();
    common::ui::SurveyToolbar* bar = toolbar();
    bar->insertKey(QStringLiteral("Abbrechen"), QStringLiteral("Löschen"));
    bar->insertKey(QStringLiteral("Sort"), QStringLiteral("Kopieren"));
    bar->setKeyVisible(QStringLiteral("Abbrechen"), false);
    bar->setKeyVisible(QStringLiteral("Kopieren"), false);
    bar->setKeyVisible(QStringLiteral("Export"), false);
    if (m_layout.variant == LeaverVariant::WB) {
        bar->addKey(QStringLiteral("Info"));
        bar->setKeyVisible(QStringLiteral("Info"), false);
    }
    const std::pair<const char16_t*, const char16_t*> tips[] = {
        {u"Exit", u"SCD012 schließen"},
        {u"ErsterSatz", u"Zum ersten SCD012-Satz"},
        {u"Zurück", u"Zurück"},
        {u"Weiter", u"Weiter"},
        {u"LetzterSatz", u"Zum letzten SCD012-Satz"},
        {u"Einfügen", u"Satz einfügen"},
        {u"Löschen", u"Satz löschen"},
        {u"Sort", u"Standardsortierung"},
        {u"Eintragungshilfen", u"Zu den Eintragungshilfen/Schlüsseltabellen"},
        {u"Filter", u"Filterleiste ein- / ausblenden"},
        {u"FilterMitCombo", u"Comboboxen für Filter ein- / ausschalten"},
        {u"FilterAus", u"Filter ausschalten"},
        {u"drucken", u"SCD012 drucken"},
        {u"Abbrechen", u"Einfügen abbrechen"},
        {u"Kopieren", u"Satz kopieren"},
    };
    // The bar returns no action for a key it does not have, and such a tip is skipped. The table
    // may therefore name more keys than the bar holds.
    for (const auto& [key, tip] : tips)
        if (QAction* a = bar->action(QString::fromUtf16(key)))
            a->setToolTip(QString::fromUtf16(tip));
    // The help key needs internet access and is switched off on a terminal server even when access
    // exists.
    bar->setKeyEnabled(QStringLiteral("Eintragungshilfen"), app.InternetAvailable > 0 && !app.TerminalServerMode);

    m_leaverBar = new common::ui::SurveyToolbar(this);
    m_leaverBar->setObjectName(QStringLiteral("roCoolbar2"));
    m_leaverBar->addKey(QStringLiteral("Einfügen"), {}, QStringLiteral("Satz einfügen"));
    m_leaverBar->addKey(QStringLiteral("Löschen"), {}, QStringLiteral("Satz löschen"));
    m_leaverBar->addKey(QStringLiteral("Abbrechen"), {}, QStringLiteral("Einfügen abbrechen"));
    m_leaverBar->addKey(QStringLiteral("Kopieren"), {}, QStringLiteral("Abgängerdaten kopieren"));
    m_leaverBar->setKeyVisible(QStringLiteral("Abbrechen"), false);
    m_leaverBar->setKeyVisible(QStringLiteral("Kopieren"), false);
    // The leaver bar has its own handler because it uses the same key words as the main bar:
    // "Einfügen" and "Löschen" mean leaver rows here, but tracks in windowCommand.
    connect(m_leaverBar, &common::ui::SurveyToolbar::keyPressed, this, &frmSCD012::leaverToolbarKey);

    m_customSort = false;
    // This flag belongs to the application and not to the window, so a value left over from
    // earlier would otherwise still apply here.
    app.forms.GridInputRejected = false;
    refusals().SuppressEntryMessages = false;

    // The whole-form button
    updateWholeFormButton(QString::fromUtf16(kLeaverWholeFormId));
    connect(this, &SurveyWindow::wholeFormButtonClicked, this, [this] {
        // frmFehler is opened by name alone, so what it is to show has to be in the shared state
        // before the call. showTrackErrors does the same with the key of a single track.
        plausi::PlausiState& state = plausi::State(m_appRef);
        state.CurrentCheckId = QString::fromUtf16(kLeaverWholeFormId);
        state.CurrentBeleg = kLeaverBeleg;
        if (this->shell().showFormModal && !m_appRef.forms.isLoaded(QStringLiteral("frmFehler")))
            this->shell().showFormModal(QStringLiteral("frmFehler"));
    });

    // "Satz prüfen" and "Beleg prüfen" reach the leaver check run registered
    // with the total check; mode 0 writes its counts into the current track
    // and marks it as changed, not as checked.
    setCheckRun(
        [](core::App& a, plausi::CheckRunMode mode, plausi::SurveyFormView*) {
            if (const auto& run = plausi::RegisteredSurveyCheckRuns()[plausi::SurveyCheck::Leaver])
                run(a, mode);
        },
        QStringLiteral("Satz51"), QStringLiteral("V51SatzID"), QStringLiteral("geaendert"));

    // The boxes come first because placeControls lays them out and followTrack writes into them.
    // Both grids have to be set up before followTrack at the end, as it reads the first and binds
    // the second.
    buildBoxes();
    // The grids
    setUpTrackGrid();
    setUpLeaverGrid();
    placeControls();

    // The first track current
    DataGrid* g1 = grid(kGrid1);
    m_following = false;
    if (g1->rowCount() > 0)
        g1->moveFirst();
    // Called directly as well, since an empty list makes no move at all: the status text, the
    // caption, the empty boxes and the leaver grid still have to be set.
    followTrack(g1->currentRow());
}

frmSCD012::~frmSCD012()
{
    // What the leaver checks keep in memory goes with the window, and leaver
    // rows left without a track are removed.
    plausi::PlausiState& state = plausi::State(m_appRef);
    // The rules and the catalogue sit in state kept for the application, so they would outlive the
    // window if they were not released here.
    for (const QString& table : std::as_const(m_layout.freedRuleTables))
        state.rules.release(table);
    state.catalogue.clear();
    if (m_appRef.db.SurveyDb)
        core::ReorganiseData(m_appRef, 3);
    // The menu belongs to the shell, so the layout's items are made visible again before the
    // window is gone.
    if (shell().setMenuItemVisible)
        for (const QString& item : std::as_const(m_layout.commentItems))
            shell().setMenuItemVisible(item, true);
}

// --- set-up ----------------------------------------------------------------

void frmSCD012::buildBoxes()
{
    // Limits typing to digits but also accepts an empty box, so the text is still judged by
    // BoxCount when the editing ends.
    auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), this);
    // The index ties things together: 0 to 3 stand for total, female, foreign total and foreign
    // female, in the same order as the captions in placeControls and the field lists in
    // followTrack, countBoxEdited and recomputeTrackSums. Change one and the others must follow.
    for (int i = 0; i < 4; ++i) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("Text5_%1").arg(i));
        box->setAlignment(Qt::AlignRight);
        box->setMaximumWidth(60);
        // Only A takes the sums typed; the others show what the rows give.
        box->setReadOnly(m_layout.variant != LeaverVariant::A);
        if (m_layout.digitBoxes)
            box->setValidator(digits);
        connect(box, &QLineEdit::editingFinished, this, [this, box] { countBoxEdited(box); });
        box->installEventFilter(this);
        m_sums[i] = box;
        addTextBox(QStringLiteral("Text5"), i, box);
    }
    // Methods that write into or lay out these boxes ask hasPreviousYearBoxes first, since a
    // layout without them creates none.
    if (m_layout.hasPreviousYearBoxes) {
        for (int i = 0; i < 4; ++i) {
            auto* box = new QLineEdit(this);
            box->setObjectName(QStringLiteral("Text1_%1").arg(i));
            box->setAlignment(Qt::AlignRight);
            box->setMaximumWidth(60);
            // BK shows the previous year's counts only.
            box->setReadOnly(m_layout.variant == LeaverVariant::BK);
            if (m_layout.digitBoxes)
                box->setValidator(digits);
            connect(box, &QLineEdit::editingFinished, this, [this, box] { countBoxEdited(box); });
            box->installEventFilter(this);
            m_previous[i] = box;
            addTextBox(QStringLiteral("Text1"), i, box);
        }
    }
    m_remark = new QLineEdit(this);
    m_remark->setObjectName(m_layout.variant == LeaverVariant::WB ? QStringLiteral("Text1") : QStringLiteral("Text6"));
    m_remark->setMaxLength(kRemarkMaxLength);
    m_remark->installEventFilter(this);
    connect(m_remark, &QLineEdit::editingFinished, this, &frmSCD012::remarkEdited);
    // Without a confirmation in the layout no check box is made, so later code tests the pointer
    // before using it.
    if (m_layout.hasConfirmation) {
        m_confirmation = new QCheckBox(
            QStringLiteral("Bitte bestätigen Sie mit einem Häkchen, wenn in diesem im Vorjahr gemeldeten Bildungsgang "
                           "keine Abgänger/-innen zu verzeichnen waren."),
            this);
        m_confirmation->setObjectName(QStringLiteral("Check1"));
        // clicked comes from the user's click and not from setChecked. With toggled, showing
        // another track in followTrack would write the confirmation back to the database.
        connect(m_confirmation, &QCheckBox::clicked, this, &frmSCD012::confirmationClicked);
    }
    m_trackCaption = new QLabel(this);
    m_trackCaption->setObjectName(QStringLiteral("lblBildungsgang"));
    if (m_layout.variant != LeaverVariant::A)
        m_trackCaption->setText(QStringLiteral("Bildungsgang:"));
    if (m_layout.variant == LeaverVariant::WB) {
        // The hint
        m_hint = new QLabel(QStringLiteral("Tragen Sie bitte nur\n\ndie Studierenden mit den\n\nan  d i e s e r  "
                                           "Schule\n\nn e u  erworbenen\n\nAbschlüssen ein."),
                            this);
        m_hint->setObjectName(QStringLiteral("lblHinweis"));
        QFont bold = m_hint->font();
        bold.setBold(true);
        m_hint->setFont(bold);
    }
}

void frmSCD012::placeControls()
{
    // Builds one framed row of four boxes. The captions stand in row 0 and the boxes in row 1,
    // each shifted by one because column 0 carries the column number, "91" or "93".
    auto boxRow = [this](const QString& title, const QString& column, const std::array<QLineEdit*, 4>& boxes) {
        auto* frame = new QGroupBox(title, this);
        auto* grid = new QGridLayout(frame);
        const QStringList captions = {QStringLiteral("Zusammen"), QStringLiteral("Weiblich"),
                                      QStringLiteral("Ausl. zus."), QStringLiteral("Ausl. weibl.")};
        grid->addWidget(new QLabel(column, frame), 0, 0);
        for (int i = 0; i < 4; ++i) {
            grid->addWidget(new QLabel(captions.at(i), frame), 0, i + 1);
            // Adding the box to the frame's layout makes the frame its parent. The event filter
            // and the pointers in m_sums and m_previous go on working, as they do not depend on
            // the parent.
            grid->addWidget(boxes.at(i), 1, i + 1);
        }
        return frame;
    };
    // The left part with the tracks and the right part with boxes and leavers share the width 2 to
    // 3; the body takes the spare height, so that the grids grow with the window.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* top = new QHBoxLayout;
    top->addWidget(toolbar());
    top->addWidget(filterLabel());
    top->addStretch();
    top->addWidget(wholeFormButton());
    layout->addLayout(top);
    layout->addWidget(m_trackCaption);

    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(grid(kGrid1), 3);
    left->addWidget(statusLabel());
    body->addLayout(left, 2);

    auto* right = new QVBoxLayout;
    const bool wb = m_layout.variant == LeaverVariant::WB;
    const QString leaversTitle =
        m_layout.variant == LeaverVariant::A
            ? QStringLiteral("Abgänger/-innen von der Schule nach Erreichen der Vollzeitschulpflicht nach der höchsten "
                             "bisher erworbenen Abgangsart***")
        : m_layout.variant == LeaverVariant::BK
            ? QStringLiteral("Abgänger/-innen von der Schule bzw. aus dem Bildungsgang nach der Abgangsart")
            : QStringLiteral("Summe der Abgänger-/innen nach Abgangsarten");
    right->addWidget(boxRow(leaversTitle, QStringLiteral("91"), m_sums));
    if (m_confirmation)
        right->addWidget(m_confirmation);
    if (m_layout.hasPreviousYearBoxes) {
        const QString title = m_layout.variant == LeaverVariant::A
                                  ? QStringLiteral("Von der Schule gemeldete Schülerzahlen aus der KLD des Vorjahres**")
                                  : QStringLiteral("Von der Schule gemeldete Schülerzahlen aus der KLD des Vorjahres");
        right->addWidget(boxRow(title, QStringLiteral("93"), m_previous));
    }
    auto* remarkFrame = new QGroupBox(wb ? QStringLiteral("Bemerkungen") : QStringLiteral("Bemerkungen:"), this);
    auto* remarkLayout = new QVBoxLayout(remarkFrame);
    auto* remarkHint = new QLabel(
        wb ? QStringLiteral("z.B. zu gegenüber dem Vorjahr neu hinzu gekommenen oder entfallenen Bildungsgängen")
           : QStringLiteral("z.B. warum in abschlussrelevanten Bildungsgängen die Anzahl der Abgänger/-innen stark von "
                            "den Schülerzahlen des Vorjahres (Sp. 93) abweicht"),
        remarkFrame);
    remarkHint->setWordWrap(true);
    remarkLayout->addWidget(remarkHint);
    remarkLayout->addWidget(m_remark);
    right->addWidget(remarkFrame);
    if (m_hint) {
        auto* hintFrame = new QGroupBox(QStringLiteral("Hinweise"), this);
        auto* hintLayout = new QVBoxLayout(hintFrame);
        hintLayout->addWidget(m_hint);
        right->addWidget(hintFrame);
    }
    auto* leaverFrame = new QGroupBox(wb ? QStringLiteral("Abgänger/-innen nach Abgangsart") : QString(), this);
    auto* leaverLayout = new QVBoxLayout(leaverFrame);
    leaverLayout->addWidget(m_leaverBar);
    leaverLayout->addWidget(grid(kGrid2), 1);
    right->addWidget(leaverFrame, 2);
    body->addLayout(right, 3);
    layout->addLayout(body, 1);

    if (m_layout.variant == LeaverVariant::A) {
        auto* note = new QLabel(
            QStringLiteral("Ab dem Schuljahr 2018/19 sind in dem Beleg SCD012 nur noch Schülerinnen und Schüler unter "
                           "Angabe der höchsten bisher erworbenen Abgangsart zu melden, die die Schule am Ende des "
                           "abgelaufenen Schuljahres nach Erreichen der Vollzeitschulpflicht verlassen haben (auch "
                           "wenn diese erst im laufenden Schuljahr hinzu gekommen sind). Schülerinnen und Schüler, die "
                           "die Schule vor dem Ende des abgelaufenen Schuljahres ohne Beendigung des Bildungsganges "
                           "(z.B. mit einem Überweisungszeugnis) verlassen haben, sind nicht zu melden."),
            this);
        note->setWordWrap(true);
        layout->addWidget(note);
    }
}

void frmSCD012::setUpTrackGrid()
{
    core::App& a = m_appRef;
    DataGrid* g = grid(kGrid1);
    g->suspendDrawing();
    // A failed read is shown, and the set-up then goes on: the window still opens, with its
    // columns and handlers in place.
    if (a.db.SurveyDb)
        core::ShowReadFailureOf(m_appRef,
                                g->bind(*a.db.SurveyDb, m_layout.trackStatement, {a.school.CurrentSchoolNumber}));
    setUpGrid(g, m_layout.trackColumns);
    g->setCaption(m_layout.trackColumns.caption);
    // A device that reports no resolution counts as 96 dpi. A twip is 1/1440 inch, so 1440 twips
    // come to 96 pixels there; the room for the row marker is added on top.
    const double dpi = logicalDpiX() > 0 ? logicalDpiX() : 96.0;
    g->setMinimumWidth(platform::ui::twipsToPixels(m_layout.trackGridTwips, dpi) + g->markerRoom());
    g->setHighlightColours(platform::ui::colorFromWindows(kRowHighlightColour), Qt::black);
    toolbar()->setKeyEnabled(QStringLiteral("Löschen"), g->rowCount() > 0);
    g->resumeDrawing();
    g->view()->installEventFilter(this);

    // The handlers are attached after the bind above, so the first load does not reach followTrack
    // through them; the constructor calls it once everything exists.
    wireTrackFilterAndTips();
    wireTrackEntry();
    wireTrackStoringAndClicks();
    wireTrackDrawing();
}

// The filter row, the header sort and the tips of the track grid.
void frmSCD012::wireTrackFilterAndTips()
{
    DataGrid* g = grid(kGrid1);
    // The filter row narrows the school's tracks; the list then comes in the
    // order the database returns it, until "Sort" or "FilterAus". A wrong word
    // in the findings column stops the filter, a list the database refuses
    // gives the hint to the tooltip's examples.
    g->filterSettings.errorStyle = platform::grid::FilterErrorStyle::HintForKnownErrors;
    g->filterSettings.findingsErrorStopsFilter = true;
    // The filter's condition is merged into the layout's own statement together with its
    // parameters and the school number, so filtering cannot bring in tracks of another school.
    g->filterSettings.compose = [this](const platform::grid::FilterClause& clause) {
        const TrackQuery q = LeaverTrackFilterQuery(m_layout.trackStatement, clause.sql, clause.params,
                                                    m_appRef.school.CurrentSchoolNumber);
        return platform::grid::qt::GridQuery{q.statement, q.params};
    };
    connect(g, &DataGrid::filterApplied, this, [this] {
        // With rows, the first one's change of row has followed the track
        // already; without, the window shows "0 von 0" and empty boxes.
        DataGrid* g1 = grid(kGrid1);
        toolbar()->setKeyEnabled(QStringLiteral("Löschen"), g1->rowCount() > 0);
        if (g1->rowCount() == 0)
            followTrack(0);
    });
    // A header sort starts from the standard list of the school, filtered or not.
    g->sortSettings.start = [this] {
        const TrackQuery q = LeaverTrackSortBase(m_layout.trackStatement, m_appRef.school.CurrentSchoolNumber);
        return platform::grid::qt::GridQuery{q.statement, q.params};
    };
    g->headerTip = [this](int column) {
        return TrackHeaderTip(grid(kGrid1)->model().column(column).name == kErrorColumnName);
    };
    g->filterTip = [this](int column) {
        return TrackFilterTip(grid(kGrid1)->model().column(column).name == kErrorColumnName);
    };
    // The tip is built from the three finding counts of the row. Where there is nothing to tell,
    // an empty tip is returned.
    g->cellTip = [this](int row, int column) {
        DataGrid* g1 = grid(kGrid1);
        const auto tip = TrackFindingsCellTip(g1->model().column(column).name == kErrorColumnName,
                                              g1->cellValue(row, QStringLiteral("HFehler")).toInt(),
                                              g1->cellValue(row, QStringLiteral("MFehler")).toInt(),
                                              g1->cellValue(row, QStringLiteral("Hinweis")).toInt());
        return tip.value_or(platform::grid::TipText{});
    };
}

// Moving, validating, keys and lists of the track grid, and the values of a
// new track.
void frmSCD012::wireTrackEntry()
{
    DataGrid* g = grid(kGrid1);
    // Moving in the track grid first stores the leaver row being edited; the
    // move itself always goes ahead.
    // While the grid is between two cells the track's new sums are written
    // but the grid re-reads them only once it has arrived.
    g->beforeCellMove = [this](int, int, int, int) {
        // A leaver row that cannot be stored keeps the track.
        m_inTrackMove = true;
        // Storing the leaver row raises rowStored, which runs recomputeTrackSums while
        // m_inTrackMove is set. That method then leaves the grid alone and sets m_rereadTracks,
        // and followTrack does the re-read once the new track is current. The flag has to drop
        // before returning on success and failure alike.
        const bool stored = core::ui::CommitOrStop(m_appRef, grid(kGrid2));
        m_inTrackMove = false;
        return stored;
    };
    g->setColumnFilter(kErrorColumnName, platform::grid::FilterKind::Findings, {},
                       {QStringLiteral("HFehler"), QStringLiteral("MFehler"), QStringLiteral("Hinweis")});

    g->validateCell = [this](int row, const QString& column, QVariant& value) {
        refusals().begin();
        DataGrid* g1 = grid(kGrid1);
        const bool adding = g1->editState() == GridModel::EditState::Adding;
        // The limits for default data apply to stored tracks only; a row being added has nothing
        // to protect yet.
        const bool defaultTrack = !adding && isDefaultTrackRow(row);
        // V51SBH may arrive as a boolean, which the check has to see as "-1" or "0" like the
        // stored cells that cellsOf delivers.
        const QString entered = column == u"V51SBH" ? TruthText(value) : TextOf(value);
        const CellVerdict verdict =
            CheckTrackCell(m_appRef, m_layout.variant, m_entry, column, entered, adding, cellsOf(row), defaultTrack);
        if (verdict.accepted())
            return true;
        return refusals().refuse({.text = verdict.message, .title = verdict.title, .icon = Icon::Critical});
    };
    g->keyDown = [this](platform::grid::qt::GridKey& key) {
        DataGrid* g1 = grid(kGrid1);
        // A "1" typed while no track is being edited is dropped (not in BK).
        if (m_layout.variant != LeaverVariant::BK && !key.inEditor && key.text == u"1"
            && g1->editState() == GridModel::EditState::None)
            return true;
        // Typing into a track of the default data is refused.
        if (key.text.isEmpty() || !key.text.at(0).isPrint() || key.modifiers & Qt::ControlModifier)
            return false;
        // False hands the key on to the grid. A new track may be typed freely, and with no rows
        // there is no track whose default data could be changed.
        if (g1->editState() == GridModel::EditState::Adding || g1->rowCount() == 0)
            return false;
        if (!isDefaultTrackRow(g1->currentRow()))
            return false;
        // Said once per attempt: "13" typed gives one box, not one per key.
        return g1->refuseTyping({.text = DefaultTrackChangeRefusal(), .title = QStringLiteral("SCD012"), .icon = Icon::Critical});
    };
    g->cellList = [this](int row, int column, platform::grid::qt::DropDownList& list) {
        DataGrid* g1 = grid(kGrid1);
        const QString name = g1->model().column(column).name;
        const bool adding = g1->editState() == GridModel::EditState::Adding;
        // The same condition as defaultTrack in validateCell, so that the list and the check agree
        // on which tracks are limited. Keep the two in step.
        const bool restricted = !adding && g1->rowCount() > 0 && isDefaultTrackRow(row);
        const TrackPickList pick = TrackCellList(m_appRef, m_layout.variant, m_entry, name,
                                                 TextOf(g1->cellValue(row, name)), adding, restricted, cellsOf(row));
        // A message in place of a list means there is nothing to choose yet: it is shown and the
        // list stays unfilled.
        if (!pick.message.isEmpty()) {
            m_appRef.ui.show({.text = pick.message});
            return;
        }
        list.db = m_appRef.db.KeyTablesDb.get();
        list.statement = pick.statement;
        list.params = pick.params;
        list.items = pick.items;
        list.listWidthTwips = pick.listWidthTwips;
        list.columnWidthsTwips = pick.columnWidthsTwips;
        list.visibleRows = 10;
    };
    g->filterList = [this](int column, platform::grid::qt::DropDownList& list) {
        const TrackPickList pick =
            TrackFilterList(m_appRef, m_layout.variant, grid(kGrid1)->model().column(column).name);
        list.db = m_appRef.db.KeyTablesDb.get();
        list.statement = pick.statement;
        list.params = pick.params;
        list.items = pick.items;
        list.listWidthTwips = pick.listWidthTwips;
        list.columnWidthsTwips = pick.columnWidthsTwips;
        list.visibleRows = 10;
    };
    // Runs just before the row is written. For a changed track it notes whether V51SFZ is among
    // the values, because after storing this can no longer be seen; the rowStored handler passes
    // the note to CopyTrackKeyToLeaverRows and clears it.
    g->model().beforeStore = [this](int, bool adding, QHash<QString, QVariant>& values) {
        if (adding)
            CompleteNewTrack(m_appRef, m_layout.variant, values);
        else
            m_trackMarkChanged = values.contains(QStringLiteral("V51SFZ"));
        return platform::Status();
    };
}

// A track begun, stored or deleted; header and cell clicks, failed writes.
void frmSCD012::wireTrackStoringAndClicks()
{
    DataGrid* g = grid(kGrid1);
    // Catches a new track however it was begun. "Einfügen" in windowCommand also calls
    // startNewTrack itself; the method only resets, so the second call finds the same empty state.
    connect(&g->model(), &GridModel::editStateChanged, this, [this](GridModel::EditState state) {
        if (state == GridModel::EditState::Adding)
            startNewTrack();
    });
    connect(g, &DataGrid::rowStored, this, [this](int row, bool wasNew) {
        DataGrid* g1 = grid(kGrid1);
        toolbar()->setKeyEnabled(QStringLiteral("Löschen"), g1->rowCount() > 0);
        const qint64 id = g1->cellValue(row, QStringLiteral("V51SatzID")).toLongLong();
        // The track is stored; leaver rows that keep its old key, a missing
        // year stamp or order group are said once.
        platform::Status followed;
        if (wasNew)
            followed = StampNewTrack(m_appRef, id);
        // A changed track passes its key on to the leaver rows that carry copies of it. A new one
        // has none yet and only gets its stamp.
        if (!wasNew) {
            followed = CopyTrackKeyToLeaverRows(m_appRef, m_layout.variant, id, cellsOf(row), m_trackMarkChanged);
            m_trackMarkChanged = false;
        }
        // The order groups are set whether or not the step before worked, and the first failure
        // wins: if the stamp and the groups both fail, only the stamp is reported.
        if (const platform::Status sorted = SetLeaverSortGroups(m_appRef); followed.ok())
            followed = sorted;
        core::ShowFailureOf(m_appRef, QStringLiteral("Fehler beim Übernehmen des Bildungsgangs in die Abgängerzeilen"),
                            followed);
        // A new track does not mark the leaver data as changed at this point, as it has no leaver
        // rows yet; their own storing does that.
        if (!wasNew)
            MarkLeaversChanged(m_appRef);
        // Needed after an insert above all: only now does the row have a V51SatzID, and m_trackId
        // must take it before leaver rows can be added.
        followTrack(g1->currentRow());
    });
    g->beforeDelete = [this](int, int count) { return deleteTracks(count); };
    connect(g, &DataGrid::headerClicked, this, [this](int column, bool) {
        // A header sort leaves the standard order: the boxes take no changes
        // until "Sort" restores it. The findings column sorts nothing.
        // The sort itself stores the pending row first, and sorts nothing
        // when it cannot.
        DataGrid* g1 = grid(kGrid1);
        // While this flag is set, countBoxEdited and remarkEdited write nothing and the remark
        // refuses keys with a message.
        m_customSort = g1->model().column(column).name != kErrorColumnName;
    });
    connect(g, &DataGrid::currentRowChanged, this, [this](int row) { followTrack(row); });
    connect(g, &DataGrid::cellClicked, this, [this](int row, int column) {
        DataGrid* g1 = grid(kGrid1);
        if (g1->model().column(column).name == kErrorColumnName)
            showTrackErrors(row);
    });
    connect(g, &DataGrid::rowError, this,
            [this](platform::grid::qt::GridAction action, const platform::Error& e) {
                showGridError(action, e, grid(kGrid1)->currentRow());
            });
}

// The highlight of a track by its findings and its default data.
void frmSCD012::wireTrackDrawing()
{
    DataGrid* g = grid(kGrid1);
    // Whatever drawing handler was set before is kept and called first; this one then only
    // replaces backgrounds. The wiring therefore has to come after setUpGrid, or a handler set
    // there would overwrite it.
    auto base = g->rowDrawn;
    g->rowDrawn = [this, base](int row, platform::grid::RowStyle& style) {
        if (base)
            base(row, style);
        DataGrid* g1 = grid(kGrid1);
        // A row past the stored ones has no track whose counts could be read.
        if (row > g1->rowCount())
            return;
        const int hard = g1->cellValue(row, QStringLiteral("HFehler")).toInt();
        const int must = g1->cellValue(row, QStringLiteral("MFehler")).toInt();
        const int hint = g1->cellValue(row, QStringLiteral("Hinweis")).toInt();
        // This runs for every row drawn, so the cell values are tested first.
        // IsCurrentDefaultDataTrack is asked only for rows without findings whose V51VORGABE is
        // not 0.
        const bool green = hard == 0 && must == 0 && hint == 0 && g1->cellValue(row, QStringLiteral("V51VORGABE")).toInt() != 0
                           && IsCurrentDefaultDataTrack(m_appRef, g1->cellValue(row, QStringLiteral("V51SatzID")).toLongLong());
        const quint32 colour = TrackHighlightColour(hard, must, hint, green, m_appRef.options.RedWeaknessColours);
        // The plain highlight colour stands for "nothing special", and such a row keeps the
        // background it was given before.
        if (colour == kRowHighlightColour)
            return;
        for (QColor& b : style.background)
            b = platform::ui::colorFromWindows(colour);
    };
}

void frmSCD012::setUpLeaverGrid()
{
    DataGrid* g = grid(kGrid2);
    bindLeaverRows();
    setUpGrid(g, m_layout.leaverColumns);
    g->setCaption(m_layout.leaverGridCaption);
    g->setHighlightColours(platform::ui::colorFromWindows(kRowHighlightColour), Qt::black);
    m_leaverHighlight = platform::ui::colorFromWindows(kRowHighlightColour);
    g->view()->installEventFilter(this);

    g->validateCell = [this](int, const QString& column, QVariant& value) {
        refusals().begin();
        if (column != u"V5462" && column != u"V5462W") {
            QString entry = TextOf(value);
            const CellVerdict verdict = CheckLeaverCell(m_appRef, m_layout.variant,
                                                        cellsOf(grid(kGrid1)->currentRow()), column, entry);
            if (!verdict.accepted())
                return refusals().refuse({.text = verdict.message, .title = verdict.title, .icon = Icon::Critical});
            // Whatever entry holds after the check goes into the cell, as text; a null value thus
            // becomes an empty text.
            value = entry;
            return true;
        }
        const std::optional<int> n = BoxCount(TextOf(value));
        if (!n)
            return refusals().refuse(
                {.text = BoxCountRefusal(), .title = QStringLiteral("Eingabefehler"), .icon = Icon::Critical});
        // The cell receives the number that BoxCount read and not the text as typed, so both count
        // columns hold integers.
        value = *n;
        return true;
    };
    g->cellList = [this](int, int column, platform::grid::qt::DropDownList& list) {
        const QString name = grid(kGrid2)->model().column(column).name;
        TrackPickList pick;
        // Only these two columns offer a list. The kinds of leaving depend on the current track's
        // key, the nationalities on the variant alone.
        if (name == u"V54AART")
            pick = LeavingKindList(m_appRef, m_layout.variant, cellsOf(grid(kGrid1)->currentRow()));
        else if (name == u"V54NAT")
            pick = NationalityList(m_layout.variant);
        else
            return;
        list.db = m_appRef.db.KeyTablesDb.get();
        list.statement = pick.statement;
        list.params = pick.params;
        list.listWidthTwips = pick.listWidthTwips;
        list.columnWidthsTwips = pick.columnWidthsTwips;
        list.visibleRows = 10;
    };
    g->keyDown = [this](platform::grid::qt::GridKey& key) {
        // A "1" typed while no leaver row is being edited is dropped.
        return m_layout.variant != LeaverVariant::BK && !key.inEditor && key.text == u"1"
               && grid(kGrid2)->editState() == GridModel::EditState::None;
    };
    connect(g, &DataGrid::cellClicked, this, [this](int, int) {
        // The track must hold its keys before its leaver rows are touched.
        const QString gate = LeaverRowGateMessage(m_layout.variant, cellsOf(grid(kGrid1)->currentRow()));
        if (gate.isEmpty())
            return;
        m_appRef.ui.show({.text = gate});
        DataGrid* g2 = grid(kGrid2);
        if (g2->editState() != GridModel::EditState::None) {
            // The open editor is closed before the new row is given up. The same pair of calls in
            // the same order ends a new row elsewhere in this window too.
            g2->cancelCellEdit();
            g2->abandonNewRow();
        }
    });
    g->beforeInsert = [this] {
        // A leaver row needs a stored track to belong to.
        DataGrid* g1 = grid(kGrid1);
        // Three things must hold: a track is shown, followTrack has found a stored id for it, and
        // the track grid is not adding a row. The last matters because a track being typed has no
        // id that a leaver row could point to.
        if (g1->rowCount() > 0 && m_trackId != 0 && g1->editState() != GridModel::EditState::Adding)
            return true;
        m_appRef.ui.show({.text = QStringLiteral("Bitte zuerst einen Jahrgang eingeben"),
                          .title = QStringLiteral("Achtung"),
                          .icon = Icon::Critical});
        return false;
    };
    g->model().beforeStore = [this](int, bool adding, QHash<QString, QVariant>& values) {
        // Existing leaver rows keep the keys they have. When the track's key changes, the track
        // grid's rowStored handler updates them instead.
        if (!adding)
            return platform::Status();
        // Asks again for the track at the moment of writing, so that no leaver row can be stored
        // with 0 as its track number.
        if (m_trackId == 0)
            return platform::Status(platform::Error{3058, QStringLiteral("Bitte zuerst einen Jahrgang eingeben")});
        // The new row takes its track's number and keys.
        DataGrid* g1 = grid(kGrid1);
        const int row = g1->currentRow();
        values.insert(QStringLiteral("V54Satz51ID"), m_trackId);
        values.insert(QStringLiteral("zSNR"), m_appRef.school.CurrentSchoolNumber);
        // The pairs name a leaver field and the track field it is copied from. Variant A leaves
        // V54FKNEU out, except at a Waldorf school.
        for (const auto& [leaverField, trackField] : std::as_const(m_layout.keyCopies)) {
            if (leaverField == u"V54FKNEU" && m_layout.variant == LeaverVariant::A && !m_appRef.school.IsWaldorfSchool)
                continue;
            const QVariant v = g1->cellValue(row, trackField);
            // V54SBH is written as a truth value, the other copies as text, with an empty text for
            // a null cell.
            if (leaverField == u"V54SBH")
                values.insert(leaverField, LeaverSbhIsTrue(TruthText(v)));
            else
                values.insert(leaverField, TextOf(v));
        }
        // A count left blank is stored as 0, so the row always carries two numbers; a count
        // already entered is left alone.
        for (const char* count : {"V5462", "V5462W"}) {
            const QString c = QLatin1String(count);
            if (TextOf(values.value(c)).trimmed().isEmpty())
                values.insert(c, 0);
        }
        return platform::Status();
    };
    connect(g, &DataGrid::rowStored, this, [this](int, bool) {
        // New, changed: the sums follow and the total check is outdated.
        recomputeTrackSums();
        MarkLeaversChanged(m_appRef);
        m_leaverBar->setKeyEnabled(QStringLiteral("Löschen"), grid(kGrid2)->rowCount() > 0);
    });
    // Here the answer is passed back and the grid deletes the rows itself, with the follow-up in
    // afterDelete. The track grid works differently: deleteTracks does the whole job and refuses
    // the grid's own delete.
    g->beforeDelete = [this](int, int count) {
        const QString text = count <= 1 ? QStringLiteral("Datensatz löschen?")
                                        : u"Achtung!\r\nEs sind " + QString::number(count)
                                              + u" Datensätze selektiert.\r\n\r\nAlle selektierten Datenzeilen löschen?";
        return m_appRef.ui.show({.text = text,
                                 .title = QStringLiteral("Abgängerdaten löschen"),
                                 .icon = Icon::Question,
                                 .buttons = platform::ui::Buttons::YesNo})
               == platform::ui::Answer::Yes;
    };
    connect(g, &DataGrid::afterDelete, this, [this](int) {
        m_leaverBar->setKeyEnabled(QStringLiteral("Löschen"), grid(kGrid2)->rowCount() > 0);
        // The deleted rows no longer count, so the track's sums are worked out again from those
        // that remain.
        recomputeTrackSums();
        MarkLeaversChanged(m_appRef);
    });
    connect(g, &DataGrid::rowError, this,
            [this](platform::grid::qt::GridAction action, const platform::Error& e) {
                showGridError(action, e, grid(kGrid2)->currentRow());
            });
}

void frmSCD012::bindLeaverRows()
{
    core::App& a = m_appRef;
    DataGrid* g = grid(kGrid2);
    if (!a.db.SurveyDb)
        return;
    g->suspendDrawing();
    if (m_trackId != 0)
        core::ShowReadFailureOf(
            m_appRef, g->bind(*a.db.SurveyDb, m_layout.leaverRowsStatement, {a.school.CurrentSchoolNumber, m_trackId}));
    else
        // A track not stored yet has no rows, and no track shown (a filter
        // that leaves none) shows none: a leaver row stands under its track.
        core::ShowReadFailureOf(
            m_appRef, g->bind(*a.db.SurveyDb, m_layout.leaverRowsStatement, {a.school.CurrentSchoolNumber, -1}));
    g->resumeDrawing();
}

// --- the current track -----------------------------------------------------

TrackCells frmSCD012::cellsOf(int row) const
{
    TrackCells cells;
    DataGrid* g1 = grid(kGrid1);
    // Rows count from 1, so 0 stands for no current row. The empty set returned then reads as a
    // track without any keys.
    if (row < 1)
        return cells;
    for (const char* f : {"V51JG", "V51SGL", "V51FKNEU", "V51FSP", "V51FSP2", "V51SFZ"}) {
        const QString field = QLatin1String(f);
        cells.insert(field, TextOf(g1->cellValue(row, field)));
    }
    // Read apart from the six text fields because a boolean has to become "-1" or "0" for the
    // checks and key comparisons.
    cells.insert(QStringLiteral("V51SBH"), TruthText(g1->cellValue(row, QStringLiteral("V51SBH"))));
    return cells;
}

bool frmSCD012::isDefaultTrackRow(int row) const
{
    DataGrid* g1 = grid(kGrid1);
    if (row < 1 || row > g1->rowCount())
        return false;
    const qint64 id = g1->cellValue(row, QStringLiteral("V51SatzID")).toLongLong();
    // An id of 0 belongs to a row not stored yet, which cannot be default data, so the question is
    // not asked.
    return id != 0 && IsDefaultDataTrack(m_appRef, id);
}

void frmSCD012::followTrack(int row)
{
    // refresh and setCurrentRow can raise currentRowChanged, which is wired to this method.
    // Whoever re-reads the grid sets m_following first, and the nested call ends here.
    if (m_following)
        return;
    m_following = true;
    DataGrid* g1 = grid(kGrid1);
    const bool hasRows = g1->rowCount() > 0 && row >= 1;
    statusLabel()->setText(common::RecordStatusText(row, g1->rowCount()));
    const TrackCells cells = cellsOf(row);
    m_trackCaption->setText(TrackCaption(m_appRef.school, m_layout.variant, cells, hasRows));
    // This must be set before bindLeaverRows below, which selects by it. Without a track it
    // becomes 0, which blocks new leaver rows and any writing from the boxes.
    m_trackId = hasRows ? g1->cellValue(row, QStringLiteral("V51SatzID")).toLongLong() : 0;
    g1->setProperty("Tag", m_trackId);
    if (hasRows)
        updateHighlight(row);
    // Without a current track each box gets an empty text and not the values of the track shown
    // before.
    auto text = [&](const char* field) { return hasRows ? TextOf(g1->cellValue(row, QLatin1String(field))) : QString(); };
    if (m_layout.hasPreviousYearBoxes) {
        const char* fields[] = {"V5193", "V5193W", "V5194", "V5194W"};
        for (int i = 0; i < 4; ++i) {
            m_previous[i]->setText(text(fields[i]));
            // A box filled by code must not look edited: countBoxEdited writes to the database
            // only when the box counts as modified.
            m_previous[i]->setModified(false);
        }
    }
    m_remark->setText(text("V51MEMO"));
    m_remark->setModified(false);
    if (m_confirmation) {
        const QString best = text("V51BEST").trimmed();
        // "1" ticks the box, while "0", blanks and null leave it unticked. confirmationClicked
        // writes "1" and "0" to match.
        m_confirmation->setChecked(!best.isEmpty() && best != u"0");
    }
    bindLeaverRows();
    m_leaverBar->setKeyEnabled(QStringLiteral("Löschen"), grid(kGrid2)->rowCount() > 0);
    const char* sums[] = {"V5191", "V5191W", "V5192", "V5192W"};
    for (int i = 0; i < 4; ++i) {
        m_sums[i]->setText(text(sums[i]));
        m_sums[i]->setModified(false);
    }
    // Released here because recomputeTrackSums at the end returns at once while it is set.
    m_following = false;
    if (m_rereadTracks && hasRows) {
        // The track left during the move got new sums.
        m_rereadTracks = false;
        // Set again around the re-read. The row is limited to the new count, so if 6 tracks come
        // back after row 7 was current, row 6 is chosen.
        m_following = true;
        core::ShowReadFailureOf(m_appRef, g1->refresh());
        g1->setCurrentRow(std::min(row, g1->rowCount()));
        m_following = false;
    }
    // The sums are worked out on each change of track, so boxes and grid also catch up with leaver
    // rows changed elsewhere.
    if (hasRows && m_trackId != 0)
        recomputeTrackSums();
}

void frmSCD012::updateHighlight(int row)
{
    DataGrid* g1 = grid(kGrid1);
    quint32 colour = kRowHighlightColour;
    // With two or more rows marked the plain colour is used, since one track's findings would
    // otherwise colour the whole selection.
    if (g1->selectedRows().size() < 2) {
        const qint64 id = g1->cellValue(row, QStringLiteral("V51SatzID")).toLongLong();
        colour = TrackHighlightColour(g1->cellValue(row, QStringLiteral("HFehler")).toInt(),
                                      g1->cellValue(row, QStringLiteral("MFehler")).toInt(),
                                      g1->cellValue(row, QStringLiteral("Hinweis")).toInt(),
                                      id != 0 && IsCurrentDefaultDataTrack(m_appRef, id),
                                      m_appRef.options.RedWeaknessColours);
    }
    // Kept in a member as well as handed to the grid, so the window knows the colour last set.
    m_highlight = platform::ui::colorFromWindows(colour);
    g1->setHighlightColours(m_highlight, Qt::black);
}

void frmSCD012::trackGridFocus(bool gained)
{
    DataGrid* g1 = grid(kGrid1);
    // A track that cannot be stored (the grid's handler said why) takes the
    // focus back.
    if (!gained && !core::ui::CommitOrStop(m_appRef, g1))
        return;
    if (g1->rowCount() == 0)
        return;
    // When the grid has rows but none is current, the first one decides the colour.
    const int row = std::max(1, g1->currentRow());
    // Leaving the grid shows no green; a marked selection keeps its colours.
    if (!gained && g1->selectedRows().size() > 1)
        return;
    // The default-data colour shows only while the grid has the focus; the colours for findings
    // stay after it is left.
    const bool green = gained && g1->cellValue(row, QStringLiteral("V51VORGABE")).toInt() != 0;
    m_highlight = platform::ui::colorFromWindows(
        TrackHighlightColour(g1->cellValue(row, QStringLiteral("HFehler")).toInt(),
                             g1->cellValue(row, QStringLiteral("MFehler")).toInt(),
                             g1->cellValue(row, QStringLiteral("Hinweis")).toInt(), green,
                             m_appRef.options.RedWeaknessColours));
    g1->setHighlightColours(m_highlight, Qt::black);
}

void frmSCD012::leaverGridFocus(bool gained)
{
    DataGrid* g2 = grid(kGrid2);
    if (gained) {
        // The track being typed is stored before its leaver rows are
        // touched; one that cannot be stored takes the focus back.
        if (!core::ui::CommitOrStop(m_appRef, grid(kGrid1)))
            return;
        m_leaverHighlight = platform::ui::colorFromWindows(kRowHighlightColour);
        g2->setHighlightColours(m_leaverHighlight, Qt::black);
        return;
    }
    // Without the focus the current leaver row takes the palette's button colours, so that it no
    // longer looks like the place where typing goes.
    m_leaverHighlight = palette().color(QPalette::Button);
    g2->setHighlightColours(m_leaverHighlight, palette().color(QPalette::ButtonText));
}

platform::Status frmSCD012::applyLeaverTrackFilter()
{
    return grid(kGrid1)->applyFilter();
}

void frmSCD012::recomputeTrackSums()
{
    // Without a stored track there is nothing to add up, and during a re-read the result would
    // trigger another re-read.
    if (m_trackId == 0 || m_following)
        return;
    DataGrid* g1 = grid(kGrid1);
    const int row = g1->currentRow();
    // The boxes and the grid keep what the track held: its leaver rows
    // changed, its sums did not follow, and the user is told so.
    const auto sums = RecomputeTrackSums(m_appRef, m_trackId);
    if (!core::ShowFailureOf(m_appRef, QStringLiteral("Fehler beim Berechnen der Summen des Bildungsgangs"), sums))
        return;
    const LeaverSums& s = sums.value();
    // The order must match the field names below and the boxes in m_sums.
    const int values[] = {s.total, s.female, s.foreignTotal, s.foreignFemale};
    const char* fields[] = {"V5191", "V5191W", "V5192", "V5192W"};
    bool differs = false;
    for (int i = 0; i < 4; ++i) {
        m_sums[i]->setText(QString::number(values[i]));
        m_sums[i]->setModified(false);
        // The null test is needed because a null cell also reads as 0. For a track without
        // leavers, 0 equals 0, and only isNull shows that the grid has not yet seen the written
        // sum.
        differs = differs || g1->cellValue(row, QLatin1String(fields[i])).toInt() != values[i]
                  || g1->cellValue(row, QLatin1String(fields[i])).isNull();
    }
    // The grid shows what was written: re-read only when the row changed.
    if (differs && m_inTrackMove) {
        // Re-reading now would pull the rows away while the grid is still moving from one cell to
        // another. followTrack picks this flag up on arrival.
        m_rereadTracks = true;
        return;
    }
    // Nothing is re-read while a track row is being edited; the boxes already show the new sums,
    // and the cells follow with a later re-read.
    if (differs && g1->editState() == GridModel::EditState::None) {
        // Without this guard, refresh and setCurrentRow could lead through followTrack back into
        // this method.
        m_following = true;
        core::ShowReadFailureOf(m_appRef, g1->refresh());
        g1->setCurrentRow(std::min(row, g1->rowCount()));
        m_following = false;
    }
}

void frmSCD012::startNewTrack()
{
    // A new track is judged by its own entries only.
    m_entry.clear();
    setBoxesEmpty();
    // Has to be 0 before bindLeaverRows, or the new track would show the leaver rows of the
    // previous one.
    m_trackId = 0;
    grid(kGrid1)->setProperty("Tag", 0);
    bindLeaverRows();
    m_leaverBar->setKeyEnabled(QStringLiteral("Löschen"), false);
    // The key is offered although the track is not stored yet: beforeInsert then explains that a
    // track is needed first.
    m_leaverBar->setKeyEnabled(QStringLiteral("Einfügen"), true);
}

void frmSCD012::setBoxesEmpty()
{
    // setText also clears the modified mark, so these zeros are not taken for entries and written
    // to a track.
    for (QLineEdit* box : m_sums)
        box->setText(QStringLiteral("0"));
    if (m_layout.hasPreviousYearBoxes)
        for (QLineEdit* box : m_previous)
            box->setText(QStringLiteral("0"));
    if (m_layout.variant != LeaverVariant::WB)
        m_remark->clear();
    if (m_confirmation)
        m_confirmation->setChecked(false);
    m_trackCaption->clear();
}

// --- deleting tracks -------------------------------------------------------

bool frmSCD012::deleteTracks(int count)
{
    // Called from the track grid's beforeDelete. It answers false on every path, because it either
    // deletes nothing or has already deleted the tracks and reloaded the list.
    core::App& a = m_appRef;
    DataGrid* g1 = grid(kGrid1);
    if (g1->editState() == GridModel::EditState::Adding) {
        // The new track is not stored: dropping it is all there is to do.
        g1->cancelCellEdit();
        g1->abandonNewRow();
        followTrack(g1->currentRow());
        return false;
    }
    const QVector<int> rows = g1->selectedRows();
    QVector<TrackToDelete> tracks;
    // All marked rows are examined before the question is put. One default-data track refuses the
    // whole deletion, so a selection of five with one such track leaves all five in place.
    for (int row : rows) {
        const qint64 id = g1->cellValue(row, QStringLiteral("V51SatzID")).toLongLong();
        if (id != 0 && IsDefaultDataTrack(a, id)) {
            a.ui.show({.text = DefaultTrackDeleteRefusal(rows.size() > 1),
                       .title = QStringLiteral("SCD012"),
                       .icon = Icon::Critical});
            return false;
        }
        // The key is built here, while the cells can still be read; the grids are unbound before
        // the deletion runs.
        tracks.append({id, TrackKeyOfCells(a.school, cellsOf(row))});
    }
    // One marked row asks about the whole track; for several the larger of the two counts is
    // named, the grid's or that of the selection.
    const QString question = rows.size() <= 1 ? QStringLiteral("Wollen Sie den kompletten Bildungsgang löschen?")
                                               : u"Achtung!\r\nEs sind " + QString::number(std::max<qsizetype>(count, rows.size()))
                                                     + u" Datensätze selektiert.\r\n\r\nAlle selektierten Datenzeilen löschen?";
    if (a.ui.show({.text = question,
                   .title = QStringLiteral("Abgängerdaten löschen"),
                   .icon = Icon::Question,
                   .buttons = platform::ui::Buttons::YesNo})
        != platform::ui::Answer::Yes)
        return false;
    // The track, its leaver rows and its findings go together: the grids let
    // go of the files while the one unit holds them.
    const int keep = std::max(1, g1->currentRow());
    grid(kGrid2)->model().unbind();
    g1->model().unbind();
    const platform::Status done = DeleteLeaverTracks(a, tracks);
    // The reload and the choice of row must not run followTrack halfway. If the last of 5 tracks
    // was deleted, keep is 5 and row 4 becomes current.
    m_following = true;
    core::ShowReadFailureOf(m_appRef, reopenMainList());
    g1->setCurrentRow(std::min(keep, g1->rowCount()));
    m_following = false;
    // Looked at only after the list is bound again, so that after a failed deletion the tracks are
    // back on screen along with the message.
    if (!done.ok()) {
        a.ui.show(GridError(QStringLiteral("Löschen der"), done.error()));
    } else {
        MarkLeaversChanged(a);
    }
    toolbar()->setKeyEnabled(QStringLiteral("Löschen"), g1->rowCount() > 0);
    // Changes of row were ignored during the reload, so the boxes and the still unbound leaver
    // grid are brought up to date here.
    followTrack(g1->currentRow());
    // The rows are gone already: the grid deletes nothing itself.
    return false;
}

// --- findings ------------------------------------------------------------

void frmSCD012::showTrackErrors(int row)
{
    DataGrid* g1 = grid(kGrid1);
    if (row < 1 || row > g1->rowCount())
        return;
    const bool findings = g1->cellValue(row, QStringLiteral("HFehler")).toInt() != 0
                          || g1->cellValue(row, QStringLiteral("MFehler")).toInt() != 0
                          || g1->cellValue(row, QStringLiteral("Hinweis")).toInt() != 0;
    // A click on a track without findings does nothing, so no empty list of errors opens.
    if (!findings)
        return;
    plausi::PlausiState& state = plausi::State(m_appRef);
    // The track's key limits frmFehler to this track, while the whole-form button sets an id for
    // the form as a whole.
    state.CurrentCheckId = TrackKeyOfCells(m_appRef.school, cellsOf(row));
    state.CurrentBeleg = kLeaverBeleg;
    if (shell().showFormModal && !m_appRef.forms.isLoaded(QStringLiteral("frmFehler")))
        shell().showFormModal(QStringLiteral("frmFehler"));
}

void frmSCD012::showGridError(platform::grid::qt::GridAction action, const platform::Error& e, int row)
{
    using platform::grid::qt::GridAction;
    // A failed copy has its own wording with the row number. The rest share one sentence, in which
    // anything other than adding or deleting is told as storing.
    if (action == GridAction::Copy) {
        m_appRef.ui.show({.text = u"Fehler RowCopy, nRow=" + QString::number(row) + u"\r\n"
                                  + QString::number(e.number) + u", " + e.description});
        return;
    }
    m_appRef.ui.show(GridError(action == GridAction::Add      ? QStringLiteral("Hinzufügen der neuen")
                               : action == GridAction::Delete ? QStringLiteral("Löschen der")
                                                              : QStringLiteral("Speichern der"),
                               e));
}

// --- boxes ---------------------------------------------------------------

bool frmSCD012::refuseBoxChange()
{
    // True means the change was refused and the user has been told, so the caller has to swallow
    // the key.
    if (!m_customSort)
        return false;
    m_appRef.ui.show({.text = CustomSortRefusalMessage(), .title = QStringLiteral("Achtung!"), .icon = Icon::Information});
    return true;
}

void frmSCD012::countBoxEdited(QLineEdit* box)
{
    // editingFinished also comes when a box is left untouched; only a box changed by the user goes
    // further.
    if (!box->isModified() || box->isReadOnly())
        return;
    // Cleared before any message or write, so that a second editingFinished in the meantime stops
    // at the test above. The failure path below sets it again.
    box->setModified(false);
    DataGrid* g1 = grid(kGrid1);
    // The typed value is not written without a stored track, while one is being added, or while a
    // header sort is active.
    if (g1->rowCount() == 0 || g1->editState() == GridModel::EditState::Adding || m_trackId == 0 || m_customSort)
        return;
    QString column;
    const char* sums[] = {"V5191", "V5191W", "V5192", "V5192W"};
    const char* previous[] = {"V5193", "V5193W", "V5194", "V5194W"};
    // Finds the column from the box's place in its array: the second sum box writes V5191W, the
    // third previous-year box V5194.
    for (int i = 0; i < 4; ++i) {
        if (box == m_sums[i])
            column = QLatin1String(sums[i]);
        if (box == m_previous[i])
            column = QLatin1String(previous[i]);
    }
    const int row = g1->currentRow();
    const std::optional<int> n = BoxCount(box->text());
    if (!n) {
        m_appRef.ui.show({.text = BoxCountRefusal(), .title = QStringLiteral("Eingabefehler"), .icon = Icon::Critical});
        // Puts the stored count back, so the box does not go on showing a number that was refused.
        box->setText(TextOf(g1->cellValue(row, column)));
        box->setModified(false);
        return;
    }
    // A failed write is told once; the box keeps what was typed, and
    // leaving it again tries once more.
    if (!g1->commitPendingRow().ok()
        || !core::ShowFailureOf(m_appRef, QStringLiteral("Fehler beim Speichern der Schülerzahl"),
                                WriteTrackColumn(m_appRef, m_trackId, column, *n))) {
        // Reached when the pending track row could not be stored, in which case the count is not
        // even tried, or when the count itself could not be written.
        box->setModified(true);
        return;
    }
    // The re-read brings the new count into the grid. followTrack is held off, so the leaver grid
    // is not rebound and the sums are not worked out again.
    m_following = true;
    core::ShowReadFailureOf(m_appRef, g1->refresh());
    g1->setCurrentRow(std::min(row, g1->rowCount()));
    m_following = false;
}

void frmSCD012::remarkEdited()
{
    if (!m_remark->isModified())
        return;
    m_remark->setModified(false);
    DataGrid* g1 = grid(kGrid1);
    if (g1->rowCount() == 0 || g1->editState() == GridModel::EditState::Adding || m_trackId == 0 || m_customSort)
        return;
    const QString text = CleanRemark(m_remark->text());
    // The box shows the cleaned text, so what the user sees is what gets stored.
    if (text != m_remark->text())
        m_remark->setText(text);
    const int row = g1->currentRow();
    if (!g1->commitPendingRow().ok()
        || !core::ShowFailureOf(m_appRef, QStringLiteral("Fehler beim Speichern der Bemerkung"),
                                WriteTrackColumn(m_appRef, m_trackId, QStringLiteral("V51MEMO"), text))) {
        // Marked as edited again, so that leaving the box once more repeats the attempt.
        m_remark->setModified(true);
        return;
    }
    m_following = true;
    core::ShowReadFailureOf(m_appRef, g1->refresh());
    g1->setCurrentRow(std::min(row, g1->rowCount()));
    m_following = false;
}

void frmSCD012::confirmationClicked(bool ticked)
{
    DataGrid* g1 = grid(kGrid1);
    if (g1->rowCount() == 0 || m_trackId == 0)
        return;
    const int row = g1->currentRow();
    // clicked arrives after the box has changed, so ticked is the new state. If the write fails
    // the tick is turned back, which raises no further click.
    if (!core::ShowFailureOf(m_appRef, QStringLiteral("Fehler beim Speichern der Bestätigung"),
                             WriteTrackColumn(m_appRef, m_trackId, QStringLiteral("V51BEST"),
                                              ticked ? QStringLiteral("1") : QStringLiteral("0")))) {
        // The box shows what the track holds.
        m_confirmation->setChecked(!ticked);
        return;
    }
    m_following = true;
    core::ShowReadFailureOf(m_appRef, g1->refresh());
    g1->setCurrentRow(std::min(row, g1->rowCount()));
    m_following = false;
}

bool frmSCD012::eventFilter(QObject* watched, QEvent* event)
{
    DataGrid* g1 = grid(kGrid1);
    if (watched == m_remark && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Return and Enter produce no printable character, so they are named here in order to
        // reach the line-break message further down.
        const bool isText = !key->text().isEmpty() && (key->text().at(0).isPrint() || key->key() == Qt::Key_Return
                                                       || key->key() == Qt::Key_Enter);
        // Delete gives no printable text either and would leave through the next test as a mere
        // control key, so it is refused here while a header sort is active.
        if (key->key() == Qt::Key_Delete && m_customSort) {
            refuseBoxChange();
            return true;
        }
        // Arrow keys, Tab and the like change nothing in the remark and go on untouched.
        if (!isText && key->key() != Qt::Key_Backspace)
            return SurveyWindow::eventFilter(watched, event);
        if (refuseBoxChange())
            return true;
        // Once the remark is full, further characters are dropped without a message; Backspace
        // still works to make room.
        if (m_remark->text().size() >= kRemarkMaxLength && key->key() != Qt::Key_Backspace)
            return true;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            m_appRef.ui.show({.text = RemarkLineBreakMessage(), .title = QStringLiteral("Achtung"), .icon = Icon::Critical});
            return true;
        }
        if (g1->rowCount() == 0) {
            m_appRef.ui.show({.text = RemarkNeedsTrackMessage(),
                              .title = QStringLiteral("Bitte beachten"),
                              .icon = Icon::Information});
            return true;
        }
        return SurveyWindow::eventFilter(watched, event);
    }
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::FocusIn) {
        // Clicking a box first stores the track being edited.
        const bool isBox = watched == m_remark || std::find(m_sums.begin(), m_sums.end(), watched) != m_sums.end()
                           || std::find(m_previous.begin(), m_previous.end(), watched) != m_previous.end();
        // Answering true keeps the event from the box, so no typing can start there while the
        // track row is still unstored.
        if (isBox && !core::ui::CommitOrStop(m_appRef, g1))
            return true;
    }
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        const bool gained = event->type() == QEvent::FocusIn;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Only a move of the focus within the window counts: a message box or
        // another window taking it leaves the grids as they are, and so does
        // the grid's own cell editor or filter row.
        const bool counts = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
        if (counts && watched == g1->view() && (gained || !g1->isAncestorOf(QApplication::focusWidget())))
            trackGridFocus(gained);
        DataGrid* g2 = grid(kGrid2);
        if (counts && watched == g2->view() && (gained || !g2->isAncestorOf(QApplication::focusWidget())))
            leaverGridFocus(gained);
    }
    // Focus events are only observed above and still go on, so the grids and boxes react to them
    // as usual.
    return SurveyWindow::eventFilter(watched, event);
}

// --- commands --------------------------------------------------------------

bool frmSCD012::windowCommand(const QString& key)
{
    DataGrid* g1 = grid(kGrid1);
    if (key == u"Weiter") {
        // At the last row nothing moves, but the key still counts as handled, so the base class
        // does not try the move itself.
        if (g1->currentRow() != g1->rowCount())
            g1->moveNext();
        return true;
    }
    if (key == u"Einfügen") {
        // beginNewRow stores the pending row first; a failure (told by the
        // grid's handler) begins no row.
        if (g1->beginNewRow().ok())
            startNewTrack();
        // The focus goes to the track grid even when no row was begun, since the pending row that
        // could not be stored is there.
        g1->setFocus();
        return true;
    }
    if (key == u"Löschen") {
        core::ui::DeleteRowsOrTell(m_appRef, *g1);
        return true;
    }
    if (key == u"Sort")
        m_customSort = false;
    // False leaves the key to the base class. "Sort" relies on this: here it only lifts the lock
    // on the boxes, and the sorting itself is done elsewhere.
    return false;
}

void frmSCD012::leaverToolbarKey(const QString& key)
{
    DataGrid* g2 = grid(kGrid2);
    if (key == u"Einfügen") {
        // beginNewRow stores the pending row first.
        if (!g2->beginNewRow().ok())
            return;
        // No row is begun for a track that allows no leaving kind.
        const TrackPickList kinds = LeavingKindList(m_appRef, m_layout.variant, cellsOf(grid(kGrid1)->currentRow()));
        // Without the key tables the count is taken as 0, so a missing database ends in the same
        // message as a track without kinds.
        const auto count = m_appRef.db.KeyTablesDb ? m_appRef.db.KeyTablesDb->countRows(kinds.statement, kinds.params)
                                                   : platform::Result<qint64>(qint64(0));
        // A failed count is treated like an empty list. The row begun above is taken back, as its
        // kind of leaving could not be chosen.
        if (!count.ok() || count.value() == 0) {
            m_appRef.ui.show(
                {.text = LeavingKindListEmptyMessage(), .title = QStringLiteral("Fehler"), .icon = Icon::Critical});
            g2->cancelCellEdit();
            g2->abandonNewRow();
            return;
        }
        g2->setFocus();
    } else if (key == u"Löschen") {
        if (g2->editState() == GridModel::EditState::Adding) {
            g2->cancelCellEdit();
            g2->abandonNewRow();
        }
        core::ui::DeleteRowsOrTell(m_appRef, *g2);
    }
}

platform::Status frmSCD012::reopenMainList()
{
    core::App& a = m_appRef;
    if (!a.db.SurveyDb)
        return {};
    // Binds the plain track statement with the school number, without a filter condition or header
    // sort. deleteTracks needs this because it has unbound the grid.
    return grid(kGrid1)->bind(*a.db.SurveyDb, m_layout.trackStatement, {a.school.CurrentSchoolNumber});
}

bool frmSCD012::commitGrids()
{
    bool stored = true;
    // Tracks come before leavers, because a leaver row needs the stored track it belongs to.
    for (const QString& name : {kGrid1, kGrid2}) {
        DataGrid* g = grid(name);
        // The commit stands left of the &&, so the leaver grid is still stored when the track grid
        // has failed; the answer is true only if neither failed.
        if (g->editState() != GridModel::EditState::None)
            stored = g->commitPendingRow().ok() && stored;
    }
    return stored;
}

void frmSCD012::closeEvent(QCloseEvent* event)
{
    // The adult-education window drops a track being added; the others
    // store it on the way out.
    DataGrid* g1 = grid(kGrid1);
    if (m_layout.closeCancelsNewTrack && g1->editState() == GridModel::EditState::Adding) {
        g1->cancelCellEdit();
        g1->abandonNewRow();
    }
    // Set back before the base class handles the close, because rows may still be stored on the
    // way out and a refusal should then be told.
    refusals().SuppressEntryMessages = false;
    SurveyWindow::closeEvent(event);
}

}  // namespace surveys::scd012::ui

/*
 * Builds a dialog from a list of lines (m_sheet) and the loaded figures (m_data): boxes for
 * control counts beside the sums taken from the classes, two counts compared with an import, and a
 * grid of pupils per address. The constructor chooses the sheet, loads the data, builds the three
 * frames, moves them into a scroll area and then fills the boxes. m_boxes, keyed by column name,
 * links the parts: filling, colouring, the key filter and saving look the boxes up in it. On
 * closing, done commits the grid first and then saves the boxes together.
 */
#include "surveys/kld/ui/frmKLD323_SU.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "core/KeyFilters.h"
#include "core/ui/WindowHelpers.h"
#include "core/ui/GridCommit.h"
#include "platform/db/Database.h"
#include "platform/grid/qt/DataGrid.h"
#include "platform/ui/Measures.h"
#include "plausi/TotalCheck.h"
#include "surveys/kld/ui/ClassWindowParts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <QStyle>
#include <QScreen>
#include <QScrollArea>

namespace surveys::kld::ui {

namespace {

// The lines of a label as one line: a hyphen that broke a word goes
// ("Aus-" "länder" is "Ausländer"), "Ausländer/" "-innen" closes up, other
// lines are joined by a blank.
QString JoinedLabelLines(const QStringList& lines)
{
    QString out;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        if (out.isEmpty()) {
            out = line;
            continue;
        }
        // A hyphen counts as a word break when a letter stands before it and the next line starts
        // in lower case. "Aus-", "länder/", "-innen" becomes "Ausländer/" by this rule and
        // "Ausländer/-innen" by the slash rule below. Before a capital the hyphen stays and a
        // blank follows it. The size test guards the look at the last character but one.
        const bool brokenWord = out.size() > 1 && out.endsWith(u'-') && out.at(out.size() - 2).isLetter()
                                && line.at(0).isLower();
        if (brokenWord)
            out.chop(1);
        else if (!(out.endsWith(u'/') && line.startsWith(u'-')))
            out += u' ';
        out += line;
    }
    // Closes up the same gap where it stood inside a single line and the loop could not see it.
    return out.replace(QStringLiteral("/ -"), QStringLiteral("/-"));
}

using platform::grid::qt::DataGrid;

const QString kKey = QStringLiteral("K88ADKZ");
const QString kCount = QStringLiteral("K88S");
const QString kClassPupils = QStringLiteral("SchülerKLD");
// A Windows colour value holds blue in the highest of its three bytes: 16711680 is 255 * 65536,
// pure blue. colorFromWindows turns it into a QColor.
constexpr quint32 kFooterBlue = 16711680;
constexpr int kColumnTwips = 2000;

// Makes the label for one of the loaded sums. An element outside the list gives an empty label
// instead of a read past its end.
QLabel* sumLabelOf(int element, const TotalsSheetData& data, QWidget* parent)
{
    auto* l = new QLabel(parent);
    if (element >= 0 && element < static_cast<int>(data.totals.sums.size()))
        l->setText(QString::number(data.totals.sums[static_cast<size_t>(element)]));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(40);
    return l;
}

}  // namespace

frmKLD323_SU::frmKLD323_SU(core::App& app, const QString& form, QWidget* parent) : QDialog(parent), m_app(app)
{
    setObjectName(form);
    setModal(true);
    // A form without a sheet of its own gets that of frmKLD323_SU. value_or evaluates its argument
    // in either case, so the sheet of that name must exist for the school even when form is found.
    m_sheet = TotalsSheetFor(form, app.school).value_or(*TotalsSheetFor(QStringLiteral("frmKLD323_SU"), app.school));
    setWindowTitle(m_sheet.caption);
    if (!m_sheet.helpId.isEmpty())
        setProperty("HelpContextID", m_sheet.helpId);

    // Must come before the frames: they copy the sums and import counts into labels as they are
    // built, and the address frame asks for hasAddresses.
    m_data = LoadTotalsSheet(app, m_sheet);

    auto* layout = new QVBoxLayout(this);
    buildCountFrame(this);
    buildGenderFrame(this);
    buildAddressFrame(this);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("Command1"));
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    // The frames scroll where the sheet is higher than the screen leaves
    // room for (the vocational colleges' sheet on a small screen); OK stays
    // in sight below them.
    auto* page = new QWidget;
    auto* frames = new QVBoxLayout(page);
    frames->setContentsMargins(0, 0, 0, 0);
    // The frames were made as direct children of the dialog, so they are found in the order they
    // were built. Adding them to the page's layout makes them children of the page; the loop runs
    // over a list taken beforehand and is not disturbed by that.
    for (QGroupBox* frame : findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly))
        frames->addWidget(frame);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("Frames"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(page);
    layout->addWidget(scroll, 1);
    layout->addWidget(m_ok, 0, Qt::AlignHCenter);

    // Filled after the frames are complete, because setting a text can fire textChanged, and the
    // import comparison behind it needs both the box and its import label in the maps.
    fillBoxes();
    if (m_sheet.coloursBySurvey)
        colourBySurvey();
    fitFramesToScreen(scroll, page);
    // adjustSize by itself gives a window at most two thirds of the screen's width and height. The
    // minimum size set on the scroll area before it holds the larger room, and centring then works
    // with the final size.
    adjustSize();
    core::ui::CentreForm(this, nullptr);
}

// Gives the scroll area the page's full height, or what the screen leaves if that is less. It
// measures size hints, so the page's layout and m_ok must be complete. With a page of 900 pixels,
// 760 available and 100 around it, room is 660 and the page scrolls.
void frmKLD323_SU::fitFramesToScreen(QScrollArea* scroll, QWidget* page)
{
    const QSize content = page->sizeHint();
    int room = content.height();
    if (const QScreen* shownOn = screen()) {
        // The screen less the window's title bar and frame, the margins and
        // spacing of the layout and the OK button below the frames.
        const QMargins margins = layout()->contentsMargins();
        const int titleBar =
            style()->pixelMetric(QStyle::PM_TitleBarHeight) + 2 * style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
        const int around = margins.top() + margins.bottom() + layout()->spacing() + m_ok->sizeHint().height() + titleBar;
        // The page's own height is the upper limit, so a large screen does not stretch the sheet.
        room = std::min(room, shownOn->availableGeometry().height() - around);
    }
    const bool scrolls = room < content.height();
    const int bar = scrolls ? style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    scroll->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // The horizontal bar is switched off, so the width of the vertical bar is added; otherwise it
    // would cover the right edge of the page.
    scroll->setMinimumSize(content.width() + bar, room);
}

// Lays out one grid row per line of the sheet: code, label, box for the total, box for the female
// count, and the two class sums. A line without a total column is a heading; it is set in bold and
// keeps its line breaks.
void frmKLD323_SU::buildCountFrame(QWidget* parent)
{
    auto* frame = new QGroupBox(QStringLiteral("Eingabe der Kontrollzahlen"), parent);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* grid = new QGridLayout(frame);
    grid->addWidget(new QLabel(QStringLiteral("zus."), frame), 0, 2, Qt::AlignHCenter);
    grid->addWidget(new QLabel(QStringLiteral("weibl."), frame), 0, 3, Qt::AlignHCenter);
    grid->addWidget(new QLabel(QStringLiteral("Summen aus  KLD"), frame), 0, 4, 1, 2, Qt::AlignHCenter);
    int row = 1;
    for (const TotalsSheetLine& line : std::as_const(m_sheet.lines)) {
        QList<QWidget*> widgets;
        // Empty lines before a label's text placed it level with its boxes
        // on a sheet of fixed positions; in rows laid out together they would
        // only push the text below the boxes, so the label shows its text
        // from its first line. The line's number stands beside that first
        // line: it takes as many lines as the label, its number first, and
        // is placed in its row as the label is.
        QStringList labelLines = line.label.split(u'\n');
        // One line is left even if the whole label is blank, so codeLines below has a first
        // element to write to.
        while (labelLines.size() > 1 && labelLines.first().trimmed().isEmpty())
            labelLines.removeFirst();
        // The texts were broken by hand for a narrow column of fixed places
        // ("Aus-" / "länder/" / "-innen"); laid out, the layout gives the
        // label its room and a line of the sheet reads as one line.
        if (!line.total.isEmpty())
            labelLines = QStringList{JoinedLabelLines(labelLines)};
        // As many lines as the label has, the rest empty: a heading of three lines gives the code
        // followed by two line breaks, and both texts start at the same height.
        QStringList codeLines(labelLines.size());
        codeLines[0] = line.code;
        auto* code = new QLabel(codeLines.join(u'\n'), frame);
        code->setObjectName(u"Code" + line.code);
        auto* label = new QLabel(labelLines.join(u'\n'), frame);
        widgets << code << label;
        grid->addWidget(code, row, 0);
        grid->addWidget(label, row, 1);
        if (line.total.isEmpty()) {
            QFont bold = label->font();
            bold.setBold(true);
            label->setFont(bold);
        }
        int column = 2;
        for (const QString& field : {line.total, line.female}) {
            if (!field.isEmpty()) {
                auto* box = new QLineEdit(frame);
                box->setObjectName(field);
                // Four characters limit a count to 9999; that they are digits is seen to by
                // eventFilter as keys are typed.
                box->setMaxLength(4);
                box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                box->setFixedWidth(60);
                if (!line.boxHelpId.isEmpty())
                    box->setProperty("HelpContextID", line.boxHelpId);
                box->installEventFilter(this);
                m_boxes.insert(field, box);
                widgets << box;
                grid->addWidget(box, row, column);
            }
            // Counted on even when a field is missing, so a lone female box still stands in column
            // 3 under its heading.
            ++column;
        }
        const int elements[] = {line.totalSum, line.femaleSum};
        for (int i = 0; i < 2; ++i) {
            // A negative element means the line shows no sum in this place.
            if (elements[i] < 0)
                continue;
            QLabel* sum = sumLabelOf(elements[i], m_data, frame);
            sum->setObjectName(QStringLiteral("Label_SU_%1").arg(elements[i]));
            // A heading has no total box to name its sum after, so its sums are kept by element
            // number; the others are kept under the column of the box they stand beside.
            if (line.total.isEmpty())
                m_headingSums.insert(elements[i], sum);
            else
                m_sums.insert(i == 0 ? line.total : line.female, sum);
            widgets << sum;
            grid->addWidget(sum, row, 4 + i);
        }
        // The widgets of a hidden line exist all the same: its boxes are in m_boxes and are filled
        // like the others, they just do not show.
        for (QWidget* w : std::as_const(widgets))
            w->setVisible(!line.hidden);
        ++row;
    }
}

void frmKLD323_SU::buildGenderFrame(QWidget* parent)
{
    auto* frame = new QGroupBox(QStringLiteral("Eingabefelder"), parent);
    frame->setObjectName(QStringLiteral("Frame2"));
    auto* grid = new QGridLayout(frame);
    grid->addWidget(new QLabel(QStringLiteral("Anzahl laut Datenimport (siehe auch Tooltip)"), frame), 0, 2);
    const struct {
        const char16_t* column;
        const char16_t* gender;
        // The pointers into m_data are read within this method; the labels take their own copy of
        // the text.
        const QString* imported;
    } rows[] = {{kDiverseColumn, u"\"divers\"", &m_data.importedDiverse},
                {kWithoutEntryColumn, u"\"ohne Angabe (im Geburtenregister)\"", &m_data.importedWithoutEntry}};
    int row = 1;
    for (const auto& r : rows) {
        const QString column = QString::fromUtf16(r.column);
        auto* label = new QLabel(m_sheet.genderLabelStart + QString::fromUtf16(r.gender), frame);
        auto* box = new QLineEdit(frame);
        box->setObjectName(column);
        box->setMaxLength(4);
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        box->setFixedWidth(60);
        box->installEventFilter(this);
        m_boxes.insert(column, box);
        auto* imported = new QLabel(*r.imported, frame);
        imported->setObjectName(column + u"_SIM");
        imported->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_imports.insert(column, imported);
        // The lambda keeps the column name and looks up box and label when the text changes, so
        // typing and fillBoxes lead to the same colouring.
        connect(box, &QLineEdit::textChanged, this, [this, column] { markImportDifference(column); });
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1);
        grid->addWidget(imported, row, 2);
        ++row;
    }
}

// Ends in one of three states: the notice alone when there are no addresses, an unbound grid when
// no survey database is open, or the full grid. With the CountOnly style the grid is built even
// without addresses.
void frmKLD323_SU::buildAddressFrame(QWidget* parent)
{
    m_addressFrame = new QGroupBox(parent);
    m_addressFrame->setObjectName(QStringLiteral("Frame3"));
    auto* layout = new QVBoxLayout(m_addressFrame);
    m_noAddress = new QLabel(QStringLiteral("Sie haben keine Adresse im Beleg \"Adressen\" angelegt!"), m_addressFrame);
    m_noAddress->setObjectName(QStringLiteral("Label3"));
    m_noAddress->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_noAddress);
    m_grid = new DataGrid(m_app.ui, m_addressFrame);
    m_grid->setObjectName(QStringLiteral("Grid1"));
    layout->addWidget(m_grid, 0, Qt::AlignHCenter);

    if (!m_data.hasAddresses && m_sheet.addressGrid != AddressGridStyle::CountOnly) {
        m_grid->hide();
        m_addressFrame->setTitle(QStringLiteral("Schülersummen je Adresse"));
        return;
    }
    m_noAddress->hide();
    m_addressFrame->setTitle(QString());
    if (!m_app.db.SurveyDb)
        return;

    // Both early returns lie before this line, so drawing is resumed on each path that suspends
    // it.
    m_grid->suspendDrawing();
    m_grid->setAllowAddNew(false);
    m_grid->setAllowDelete(false);
    const AddressRowsQuery rows = AddressRowsOf(m_app);
    core::ShowReadFailureOf(m_app, m_grid->bind(*m_app.db.SurveyDb, rows.statement, rows.params));
    // Added when the statement itself does not deliver the column; its values then come from
    // unboundValue below.
    if (m_grid->model().columnIndex(kClassPupils) < 0)
        m_grid->addUnboundColumn(kClassPupils);
    for (const char* hidden : {"zSNR", "HFehler", "MFehler", "Hinweis", "geprüft", "geändert"})
        m_grid->setColumnVisible(QString::fromUtf8(hidden), false);
    m_grid->setColumnCaption(kKey, QStringLiteral("\nAdressmerkmal\n"));
    m_grid->setColumnCaption(kClassPupils, QStringLiteral("Schülersumme\naus\nKLD"));
    m_grid->setColumnCaption(kCount, QStringLiteral("Schülersumme\nKontrollzahlen"));
    for (const QString& c : {kKey, kClassPupils, kCount})
        m_grid->setColumnWidthTwips(c, kColumnTwips);
    // The key is locked; where its list shows the key's address, the cell
    // opens for that list but takes no other key.
    m_grid->setColumnReadOnly(kKey, m_sheet.addressGrid != AddressGridStyle::Full);
    m_grid->setColumnReadOnly(kClassPupils, true);
    m_grid->setColumnAlignment(kClassPupils, Qt::AlignRight | Qt::AlignVCenter);
    // The class pupils stand right after the address key.
    QHeaderView* header = m_grid->view()->horizontalHeader();
    // Visual positions are compared because moving a section leaves the model's column numbers as
    // they are. With the key at 1 and the class pupils at 6, the section moves from 6 to 2; one
    // already in place or further left stays.
    const int from = header->visualIndex(m_grid->model().columnIndex(kClassPupils));
    const int to = header->visualIndex(m_grid->model().columnIndex(kKey)) + 1;
    if (from > to)
        header->moveSection(from, to);

    // The pupils are counted once per distinct key and kept, so unboundValue and the footer look
    // numbers up instead of counting again. The cache is filled before either of them uses it.
    for (int r = 1; r <= m_grid->rowCount(); ++r) {
        const QString key = m_grid->cellText(r, kKey);
        if (!m_pupilsAtAddress.contains(key))
            m_pupilsAtAddress.insert(key, ClassPupilsAtAddress(m_app, key, m_sheet.withoutZ01));
    }
    m_grid->unboundValue = [this](int row, const QString& column) -> QVariant {
        if (column != kClassPupils)
            return {};
        return m_pupilsAtAddress.value(m_grid->cellText(row, kKey));
    };
    // A count that is no number is refused without a message.
    m_grid->validateCell = [this](int row, const QString& column, QVariant& value) {
        // The key column takes just the value it already has: its list can be opened and its entry
        // chosen without the key changing. Columns other than the key and the count pass
        // unchecked.
        if (column == kKey)
            return value.toString() == m_grid->cellText(row, kKey);
        return column != kCount || IsPupilCount(value.toString());
    };
    if (m_sheet.addressGrid == AddressGridStyle::Full) {
        // The statement is limited to the current school and the key of the clicked row, so the
        // list shows that address and offers no other key.
        m_grid->cellList = [this](int row, int column, platform::grid::qt::DropDownList& list) {
            if (m_grid->model().columnIndex(kKey) != column)
                return;
            list.db = m_app.db.SurveyDb.get();
            list.statement = QStringLiteral("SELECT B02MERKMAL, B02STR, B02HNR FROM Satz02 WHERE zSNR = ? And "
                                            "B02MERKMAL = ?");
            list.params = {m_app.school.CurrentSchoolNumber, m_grid->cellText(row, kKey)};
            list.listWidthTwips = 5500;
            list.columnWidthsTwips = {300, 3000, 300};
            list.visibleRows = 10;
        };
    }
    // Opens the editor on a single click. Grid rows count from 1 and model rows from 0, hence row
    // - 1 and the test that row is at least 1.
    connect(m_grid, &DataGrid::cellClicked, this, [this](int row, int column) {
        const QString name = m_grid->model().column(column).name;
        const bool editable =
            name == kCount || (name == kKey && m_sheet.addressGrid == AddressGridStyle::Full);
        if (editable && row >= 1)
            m_grid->view()->edit(m_grid->model().index(row - 1, column));
    });
    connect(m_grid, &DataGrid::rowStored, this, [this](int row, bool wasNew) {
        // A changed count also marks its address as changed; a newly added row is left out of
        // that. The footer is summed again in both cases.
        if (!wasNew)
            core::ShowFailureOf(m_app, QStringLiteral("Fehler beim Speichern des Änderungsdatums der Adresse"),
                                MarkAddressCountChanged(m_app, m_grid->cellText(row, kKey)));
        updateAddressFooters();
    });
    // Rows with findings take the colours of the class windows' rows.
    InstallFindingsRowColours(m_app, *m_grid);
    m_grid->setFooterVisible(true);
    updateAddressFooters();
    const int dpi = logicalDpiX();
    // Three columns of 2000 twips and 500 to spare make 6500 twips, about 433 pixels at 96 dpi,
    // with 1440 twips to the inch. The row header is added at the larger of its minimum and its
    // hint.
    m_grid->setMinimumWidth(platform::ui::twipsToPixels(3 * kColumnTwips + 500, dpi)
                            + std::max(m_grid->view()->verticalHeader()->minimumWidth(),
                                       m_grid->view()->verticalHeader()->sizeHint().width()));
    // As high as its addresses (up to five, then it scrolls), not a
    // table's default height: the sheet of a vocational college then shows
    // whole on a small screen.
    QTableView* view = m_grid->view();
    // No address still leaves the height of one row, and eight addresses that of five.
    const int shownRows = std::clamp(m_grid->rowCount(), 1, 5);
    view->setFixedHeight(header->sizeHint().height() + shownRows * view->verticalHeader()->defaultSectionSize()
                         + 2 * view->frameWidth());
    m_grid->resumeDrawing();
}

void frmKLD323_SU::updateAddressFooters()
{
    // isHidden asks whether the grid itself was hidden. isVisible would not do: the constructor
    // calls this before the dialog is shown, when nothing in it is visible yet.
    if (!m_grid || m_grid->isHidden())
        return;
    const QColor blue = platform::ui::colorFromWindows(kFooterBlue);
    qint64 counts = 0;
    qint64 pupils = 0;
    for (int r = 1; r <= m_grid->rowCount(); ++r) {
        // An empty count converts to 0 and adds nothing; a key missing from the cache likewise
        // gives 0.
        counts += m_grid->cellText(r, kCount).trimmed().toLongLong();
        pupils += m_pupilsAtAddress.value(m_grid->cellText(r, kKey));
    }
    m_grid->setFooterText(kKey, QStringLiteral("Summen"), blue, Qt::AlignLeft | Qt::AlignVCenter);
    m_grid->setFooterText(kCount, QString::number(counts), blue, Qt::AlignRight | Qt::AlignVCenter);
    m_grid->setFooterText(kClassPupils, QString::number(pupils), blue, Qt::AlignRight | Qt::AlignVCenter);
}

void frmKLD323_SU::fillBoxes()
{
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        it.value()->setText(BoxText(m_data.row.value(it.key())));
}

void frmKLD323_SU::markImportDifference(const QString& column)
{
    QLineEdit* box = m_boxes.value(column);
    QLabel* imported = m_imports.value(column);
    if (!box || !imported)
        return;
    // Same takes back the yellow and the tip of an earlier difference, so the mark follows the
    // text while it is typed.
    switch (CompareWithImportCount(box->text(), imported->text())) {
    case ImportCountMark::None:
        return;
    case ImportCountMark::Same:
        box->setStyleSheet(QStringLiteral("background-color: white;"));
        box->setToolTip(QString());
        return;
    case ImportCountMark::Differs:
        box->setStyleSheet(QStringLiteral("background-color: yellow;"));
        box->setToolTip(QString::fromUtf16(kImportCountTip));
        return;
    }
}

void frmKLD323_SU::colourBySurvey()
{
    for (const TotalsSheetLine& line : std::as_const(m_sheet.lines)) {
        for (const QString& field : {line.total, line.female}) {
            QLineEdit* box = m_boxes.value(field);
            // An empty field name finds no box, which skips the missing columns of headings.
            if (!box)
                continue;
            const std::optional<quint32> colour = SurveyBoxColour(m_app.SurveyNumber, field == line.female);
            box->setStyleSheet(colour ? u"background-color: " + platform::ui::colorFromWindows(*colour).name() + u';'
                                      : QString());
        }
    }
}

// The reverse look-up of m_boxes. An empty result can mean "not one of the boxes" because
// buildCountFrame makes no box for an empty name.
QString frmKLD323_SU::columnOf(QObject* box) const
{
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        if (it.value() == box)
            return it.key();
    return {};
}

bool frmKLD323_SU::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    const QString column = box ? columnOf(box) : QString();
    // Other objects, and a box whose filter is installed before it is entered in the map, keep
    // their normal handling.
    if (column.isEmpty())
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        // Put off until the focus event is over, since the mouse press of a click would otherwise
        // clear the selection.
        QTimer::singleShot(0, box, &QLineEdit::selectAll);
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Delete ends here: the box does not see it, and the total check stays as it is.
        if (key->key() == Qt::Key_Delete)
            return true;
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter) {
            // The next box comes from the sheet's order. Without one, or if it is this box again,
            // the focus stays; Enter is consumed either way and so cannot press the dialog's
            // default button.
            if (QLineEdit* next = m_boxes.value(NextBox(m_sheet, column)); next && next != box)
                next->setFocus(Qt::TabFocusReason);
            // Enter itself goes no further, with the beep of a refused key.
            (void)core::DigitsOnlyKeyFilter(m_app.ui, 13);
            return true;
        }
        const QString text = key->text();
        const bool backspace = key->key() == Qt::Key_Backspace;
        if (text.isEmpty() && !backspace)
            return false;  // arrows, Tab and the like move as usual
        const int ascii = backspace ? 8 : text.at(0).unicode();
        // Only digits and Backspace change a count the total check compared.
        if (backspace || (ascii >= '0' && ascii <= '9'))
            plausi::InvalidateTotalCheck(m_app);
        // 0 from the filter means the key is refused, and true keeps it from the box; an accepted
        // key goes on to the box.
        return core::DigitsOnlyKeyFilter(m_app.ui, ascii) == 0;
    }
    return QDialog::eventFilter(watched, event);
}

// OK, Escape and closing the window all lead here, so each of them stores the sheet.
void frmKLD323_SU::done(int result)
{
    if (!m_closing) {
        // A row that cannot be stored keeps the sheet open with the row.
        if (m_grid && !m_grid->isHidden() && !core::ui::CommitOrStop(m_app, m_grid))
            return;
        // Set after the grid's row is stored: a refused row leaves it false, and the next attempt
        // to close runs the whole check again. Once set, a further call does not save twice.
        m_closing = true;
        QMap<QString, QString> boxes;
        // Gathers the columns named in the sheet's Enter order that have a box; a name without one
        // is passed over.
        for (const QString& column : EnterOrder(m_sheet))
            if (QLineEdit* box = m_boxes.value(column))
                boxes.insert(column, box->text());
        // The boxes are saved in one call. A failure is shown with its number and text, and the
        // dialog then closes, unlike a refused grid row above.
        if (const platform::Status saved = SaveSchoolTotals(m_app, boxes); !saved.ok())
            m_app.ui.show({.text = u"Die Kontrollzahlen konnten nicht gespeichert werden." + m_app.LineBreak
                                   + u"Fehlercode = " + QString::number(saved.error().number) + m_app.LineBreak
                                   + u"Fehler = " + saved.error().description,
                           .title = QStringLiteral("Fehler"),
                           .icon = platform::ui::Icon::Critical});
    }
    QDialog::done(result);
}

}  // namespace surveys::kld::ui

#include "support/FitCheck.h"

#include "platform/grid/qt/DataGrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTreeView>
#include <QScrollBar>
#include <QSizeGrip>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStyleOptionTitleBar>
#include <QTabBar>
#include <QTableView>
#include <QTextDocument>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <QToolBar>
#include <QToolButton>

namespace testing_support {

namespace {

// A pixel or two of rounding is no cut.
constexpr int kSlack = 2;

QString nameOf(const QWidget* w)
{
    QString out = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty())
        out += u" \"" + w->objectName() + u'"';
    // Within the main window's area, the window is the sub-window's form.
    const QWidget* top = w->window();
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (auto* sub = qobject_cast<const QMdiSubWindow*>(p); sub && sub->widget()) {
            top = sub->widget();
            break;
        }
    if (top != w)
        out += u" in " + top->objectName();
    return out;
}

QString plain(const QWidget* w, QString text)
{
    if (Qt::mightBeRichText(text)) {
        QTextDocument doc;
        doc.setDefaultFont(w->font());
        doc.setHtml(text);
        text = doc.toPlainText();
    }
    // "&&" is an "&" of the text, a single "&" marks the mnemonic.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text;
}

// Whether the widget is shown inside a scrolled area (a table's cells, an
// editor, a scrolled page): such children are seen by scrolling.
bool insideScrolledArea(const QWidget* w, const QWidget* window)
{
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(p); area && area->viewport()->isAncestorOf(w))
            return true;
    }
    return false;
}

// The relative luminance of a colour, as contrast between text and its
// background is measured.
double luminance(const QColor& c)
{
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// A disabled control keeps a caption a person can read: its greyed text
// must stand out from the background it is drawn on (a greyed text on a grey
// dialog vanishes and the control seems to have no caption).
void checkDisabledContrast(const QWidget* w, const QString& text, QList<FitProblem>& out)
{
    if (w->isEnabled() || text.trimmed().isEmpty())
        return;
    const QColor fg = w->palette().color(QPalette::Disabled, w->foregroundRole());
    // A button draws its face; a label or an indicator's caption lies on
    // the background of the nearest widget that fills its own.
    const QWidget* ground = w;
    if (!qobject_cast<const QPushButton*>(w)) {
        ground = w->parentWidget() ? w->parentWidget() : w;
        while (!ground->autoFillBackground() && !ground->isWindow() && ground->parentWidget())
            ground = ground->parentWidget();
    }
    const QColor bg = ground->palette().color(QPalette::Disabled, qobject_cast<const QPushButton*>(w)
                                                                      ? QPalette::Button
                                                                      : ground->backgroundRole());
    const double lighter = std::max(luminance(fg), luminance(bg));
    const double darker = std::min(luminance(fg), luminance(bg));
    constexpr double kLeastContrast = 1.25;
    if ((lighter + 0.05) / (darker + 0.05) < kLeastContrast)
        out.append({nameOf(w), text, QStringLiteral("greyed caption cannot be read against its background (%1 on %2)")
                                         .arg(fg.name(), bg.name())});
}

// A run of blanks between words places text the way a layout should; its
// gaps break apart and land anywhere once the font or the width differ.
void checkBlanks(const QWidget* w, const QString& text, QList<FitProblem>& out)
{
    static const QRegularExpression run(QStringLiteral("\\S {3,}\\S"));
    if (run.match(text).hasMatch())
        out.append({nameOf(w), text, QStringLiteral("places its words with runs of blanks")});
}

// A label that a layout places is given the room its text needs: a word
// broken by hand ("Aus-" / "länder", "Ausländer/" / "-innen"), over two
// lines or at a blank where a sheet of fixed places once broke it
// ("Förderschwer- punkt", "Teilnehmer/ -innen"), squeezes it into a narrow
// column, or shows it torn where the layout gives it room. A hyphen before
// a conjunction stands for a word left out ("Telefon- bzw. Fax-Nummer").
void checkBrokenWords(const QLabel* label, const QString& text, QList<FitProblem>& out)
{
    const QWidget* parent = label->parentWidget();
    if (!parent || !parent->layout() || parent->layout()->indexOf(const_cast<QLabel*>(label)) < 0)
        return;
    static const QRegularExpression broken(QStringLiteral(
        "(\\p{L}-|/)([ \\t]*\\n\\s*|[ \\t]+)(?!(und|oder|bzw|sowie|bis)\\b)(\\p{Ll}|-)"));
    if (broken.match(text).hasMatch())
        out.append({nameOf(label), text, QStringLiteral("a word broken by hand in a laid-out window")});
}

void checkLabel(const QLabel* label, QList<FitProblem>& out)
{
    if (label->text().isEmpty())
        return;
    const QString text = plain(label, label->text());
    checkBlanks(label, text, out);
    checkBrokenWords(label, text, out);
    checkDisabledContrast(label, text, out);
    const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                     -label->margin());
    if (label->wordWrap()) {
        const int needed = label->heightForWidth(label->width());
        if (needed > label->height() + kSlack)
            out.append({nameOf(label), text, QStringLiteral("wrapped text is cut below (needs %1 px, has %2)")
                                                  .arg(needed).arg(label->height())});
        return;
    }
    const QRect needed = label->fontMetrics().boundingRect(QRect(), int(label->alignment()), text);
    if (needed.width() > room.width() + kSlack)
        out.append({nameOf(label), text,
                    QStringLiteral("cut at the side (needs %1 px, has %2)").arg(needed.width()).arg(room.width())});
    else if (needed.height() > room.height() + kSlack)
        out.append({nameOf(label), text,
                    QStringLiteral("cut below (needs %1 px, has %2)").arg(needed.height()).arg(room.height())});
}

void checkButton(const QAbstractButton* button, QList<FitProblem>& out)
{
    if (auto* tool = qobject_cast<const QToolButton*>(button); tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
        return;  // its text is a name, shown only as a tip
    const QString text = plain(button, button->text());
    checkBlanks(button, text, out);
    const bool indicator = qobject_cast<const QCheckBox*>(button) || qobject_cast<const QRadioButton*>(button);
    checkDisabledContrast(button, text, out);
    if (indicator && text.trimmed().isEmpty()) {
        out.append({nameOf(button), text, QStringLiteral("has no caption")});
        return;
    }
    if (text.isEmpty())
        return;
    int needed = 0;
    if (indicator) {
        needed = button->sizeHint().width();
    } else {
        QStyleOptionButton option;
        option.initFrom(button);
        // A caption of several lines by its longest line.
        int widest = 0;
        for (const QString& line : text.split(u'\n'))
            widest = std::max(widest, button->fontMetrics().horizontalAdvance(line));
        // A tool button may draw its icon above its caption: then the
        // caption has the button's width to itself.
        const auto* tool = qobject_cast<const QToolButton*>(button);
        const bool iconBeside = !button->icon().isNull()
                                && !(tool && tool->toolButtonStyle() == Qt::ToolButtonTextUnderIcon);
        const QSize content(widest + (iconBeside ? button->iconSize().width() + 4 : 0),
                            button->fontMetrics().height());
        // The room a button's frame and margins leave, without the minimum
        // width a style gives short captions.
        needed = content.width() + 2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, button) / 2 + 4;
    }
    if (needed > button->width() + kSlack)
        out.append({nameOf(button), text,
                    QStringLiteral("caption cut (needs %1 px, has %2)").arg(needed).arg(button->width())});
}

// A box shows its text from the left; a text wider than the room inside
// its frame is scrolled to the cursor or cut ("eiterbildungskolleg" for
// "Weiterbildungskolleg"). The room is the one the box paints in: the style's
// contents less the text margins and the 2 px the box keeps either side, and
// the text takes a pixel more for the cursor (QLineEdit's own rule for when
// it scrolls).
void checkLineEdit(const QLineEdit* edit, QList<FitProblem>& out)
{
    const QString text = edit->displayText();
    if (text.isEmpty())
        return;
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    const QRect contents = edit->style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, edit)
                               .marginsRemoved(edit->textMargins());
    constexpr int kTextMargin = 2;
    const int room = contents.width() - 2 * kTextMargin;
    const int needed = edit->fontMetrics().horizontalAdvance(text) + 1;
    if (needed > room)
        out.append({nameOf(edit), text, QStringLiteral("text scrolled or cut in its box (needs %1 px, has %2)")
                                            .arg(needed).arg(room)});
}

// A toolbar too narrow for its keys moves the last of them behind its
// extension button, where a person does not see them.
void checkToolBar(const QToolBar* bar, QList<FitProblem>& out)
{
    const auto* extension = bar->findChild<QWidget*>(QStringLiteral("qt_toolbar_ext_button"), Qt::FindDirectChildrenOnly);
    if (!extension || !extension->isVisible())
        return;
    QStringList hidden;
    for (QAction* action : bar->actions()) {
        const QWidget* key = bar->widgetForAction(action);
        if (action->isVisible() && !action->isSeparator() && key && !key->isVisible())
            hidden.append(plain(bar, action->text()));
    }
    out.append({nameOf(bar), hidden.join(QStringLiteral(", ")),
                QStringLiteral("keys hidden behind the toolbar's extension button")});
}

// A window of the main window's area that is not maximised shows what its
// scrolled areas hold beside each other where the area has room for it: a
// horizontal scroll bar there hides columns that a wider window would show.
void checkScrollRoom(const QMdiSubWindow* sub, QList<FitProblem>& out)
{
    if (sub->isMaximized() || sub->isMinimized() || !sub->mdiArea() || !sub->widget())
        return;
    const int room = sub->mdiArea()->viewport()->width() - sub->width();
    for (const QAbstractScrollArea* area : sub->widget()->findChildren<QAbstractScrollArea*>()) {
        if (!area->isVisible() || insideScrolledArea(area, sub) || !area->horizontalScrollBar()->isVisible())
            continue;
        // A table scrolls by columns: what it hides is its columns' width
        // beyond its visible part.
        int hidden = area->horizontalScrollBar()->maximum();
        if (auto* table = qobject_cast<const QTableView*>(area))
            hidden = table->horizontalHeader()->length() - table->viewport()->width();
        if (hidden > 0 && hidden <= room)
            out.append({nameOf(area), QString(),
                        QStringLiteral("shows a horizontal scroll bar that hides %1 px though its window could be %2 px "
                                       "wider in the main window's area")
                            .arg(hidden).arg(room)});
    }
}

// A window of the main window's area that is not maximised is no larger
// than the area: a part below or beside it is out of the person's sight,
// with the buttons at its bottom. (Where it stands is the area's: a window
// placed on a larger screen may reach beyond a smaller one.)
void checkSubWindowRoom(const QMdiSubWindow* sub, QList<FitProblem>& out)
{
    if (sub->isMaximized() || sub->isMinimized() || !sub->mdiArea())
        return;
    const QSize area = sub->mdiArea()->viewport()->size();
    if (sub->height() > area.height() + kSlack)
        out.append({nameOf(sub), sub->windowTitle(),
                    QStringLiteral("is %1 px high, higher than the main window's area (%2 px)")
                        .arg(sub->height()).arg(area.height())});
    if (sub->width() > area.width() + kSlack)
        out.append({nameOf(sub), sub->windowTitle(),
                    QStringLiteral("is %1 px wide, wider than the main window's area (%2 px)")
                        .arg(sub->width()).arg(area.width())});
}

// A table that scrolls its columns sideways while its own window leaves
// free room beside it (a maximised window of the main window's area, a
// window of its own) hides columns that a wider table would show: "Stunden"
// half out of sight beside an empty half of the window.
void checkTableRoom(const QTableView* view, const QWidget* window, const QList<QWidget*>& widgets,
                    QList<FitProblem>& out)
{
    if (!view->horizontalScrollBar()->isVisible())
        return;
    const int hidden = view->horizontalHeader()->length() - view->viewport()->width();
    if (hidden <= 0)
        return;
    const QRect at(view->mapTo(window, QPoint(0, 0)), view->size());
    // The room up to the window's edge or the first control beside the table.
    int room = window->rect().right() - at.right();
    for (const QWidget* w : widgets) {
        if (w == window || !w->isVisible() || w->isWindow() || w->isAncestorOf(view) || view->isAncestorOf(w)
            || insideScrolledArea(w, window))
            continue;
        const QRect other(w->mapTo(window, QPoint(0, 0)), w->size());
        if (other.left() > at.right() && other.top() < at.bottom() && other.bottom() > at.top())
            room = std::min(room, other.left() - at.right() - 1);
    }
    if (hidden <= room)
        out.append({nameOf(view), QString(),
                    QStringLiteral("shows a horizontal scroll bar that hides %1 px of columns though its window has "
                                   "%2 px free beside it")
                        .arg(hidden).arg(room)});
}

void checkGroupBox(const QGroupBox* box, QList<FitProblem>& out)
{
    const QString text = plain(box, box->title());
    if (text.isEmpty())
        return;
    const int needed = box->fontMetrics().horizontalAdvance(text) + 16 + (box->isCheckable() ? 20 : 0);
    if (needed > box->width() + kSlack)
        out.append({nameOf(box), text, QStringLiteral("title cut (needs %1 px, has %2)").arg(needed).arg(box->width())});
}

void checkTabs(const QTabBar* tabs, QList<FitProblem>& out)
{
    for (int i = 0; i < tabs->count(); ++i) {
        if (!tabs->isTabVisible(i))
            continue;
        const QString text = plain(tabs, tabs->tabText(i));
        const int needed = tabs->fontMetrics().horizontalAdvance(text) + 8;
        if (needed > tabs->tabRect(i).width() + kSlack)
            out.append({nameOf(tabs), text,
                        QStringLiteral("tab cut (needs %1 px, has %2)").arg(needed).arg(tabs->tabRect(i).width())});
    }
}

void checkHeader(const QHeaderView* header, QList<FitProblem>& out)
{
    if (header->orientation() != Qt::Horizontal || !header->model())
        return;
    static const QRegularExpression fieldName(QStringLiteral("^[A-Z]\\d\\d[A-Z]"));
    const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int s = 0; s < header->count(); ++s) {
        if (header->isSectionHidden(s) || header->sectionSize(s) <= 0)
            continue;
        const QString caption = header->model()->headerData(s, Qt::Horizontal, Qt::DisplayRole).toString();
        if (caption.isEmpty())
            continue;
        if (fieldName.match(caption.trimmed()).hasMatch())
            out.append({nameOf(header), caption, QStringLiteral("a field name as column caption")});
        int widest = 0;
        for (const QString& line : caption.split(u'\n'))
            widest = std::max(widest, header->fontMetrics().horizontalAdvance(line));
        if (widest + margin > header->sectionSize(s) + kSlack)
            out.append({nameOf(header), caption, QStringLiteral("column caption cut (needs %1 px, has %2)")
                                                     .arg(widest + margin).arg(header->sectionSize(s))});
    }
}

void checkFooter(const platform::grid::qt::DataGrid* grid, QList<FitProblem>& out)
{
    const auto* footer = grid->findChild<QWidget*>(QStringLiteral("footer"));
    if (!footer || !footer->isVisible())
        return;
    const QTableView* view = grid->view();
    for (int c = 0; c < grid->model().columnCount(); ++c) {
        const QString text = grid->footerText(grid->model().column(c).name);
        if (text.isEmpty())
            continue;
        // A text given to a column the grid hides is not shown at all (the
        // sums without their label "Summen").
        if (view->isColumnHidden(c) || view->columnWidth(c) <= 0) {
            out.append({nameOf(grid), text,
                        u"footer text in the hidden column " + grid->model().column(c).name});
            continue;
        }
        // A footer text may take several lines, each must fit the column,
        // and all of them the footer's height.
        const QStringList lines = text.split(u'\n');
        int widest = 0;
        for (const QString& line : lines)
            widest = std::max(widest, footer->fontMetrics().horizontalAdvance(line));
        // The footer draws a text 3 px in from either edge of its column
        // and clips it there: a text of the column's width less 6 px shows
        // whole, a wider one loses its last letters ("Summen" as "Summer").
        const int needed = widest + 6;
        if (needed > view->columnWidth(c))
            out.append({nameOf(grid), text, QStringLiteral("footer text cut (needs %1 px, has %2)")
                                                .arg(needed).arg(view->columnWidth(c))});
        const int high = int(lines.size()) * footer->fontMetrics().height();
        if (high > footer->height() + kSlack)
            out.append({nameOf(grid), text, QStringLiteral("footer text cut below (needs %1 px, has %2)")
                                                .arg(high).arg(footer->height())});
    }
}

// The texts a table paints in its cells: each shown cell's text must fit
// its column, as the item delegate draws it (the focus frame's margin and a
// pixel either side); a wider text is elided ("Gymnasium, neunjähriger
// Bildu…"), or, where the table wraps words, must fit the row's height in
// the lines it wraps to. Rows scrolled out of sight are seen by scrolling
// and do not count.
// A column that reaches beyond the table's edge while no scroll bar leads
// to it is cut, whatever its texts: "Evangelische Religionslehre
// (Beispieldate" in a list narrower than its column.
void checkColumnsInView(const QTableView* view, QList<FitProblem>& out)
{
    if (view->horizontalScrollBar()->isVisible() || !view->model())
        return;
    const int shown = view->viewport()->width();
    for (int c = 0; c < view->model()->columnCount(); ++c) {
        if (view->isColumnHidden(c) || view->columnWidth(c) <= 0)
            continue;
        const int end = view->columnViewportPosition(c) + view->columnWidth(c);
        if (end > shown + kSlack)
            out.append({nameOf(view), view->model()->headerData(c, Qt::Horizontal).toString(),
                        QStringLiteral("column cut by the table's edge without a scroll bar (ends at %1 px, the "
                                       "table shows %2)")
                            .arg(end).arg(shown)});
    }
}

void checkCells(const QTableView* view, QList<FitProblem>& out)
{
    checkColumnsInView(view, out);
    const QAbstractItemModel* model = view->model();
    if (!model)
        return;
    const int margin = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    const QRect shown = view->viewport()->rect();
    for (int r = 0; r < model->rowCount(); ++r) {
        if (view->isRowHidden(r))
            continue;
        const int top = view->rowViewportPosition(r);
        if (top >= shown.bottom())
            break;
        if (top + view->rowHeight(r) <= shown.top())
            continue;
        for (int c = 0; c < model->columnCount(); ++c) {
            if (view->isColumnHidden(c) || view->columnWidth(c) <= 0)
                continue;
            const QModelIndex index = model->index(r, c);
            const QString text = model->data(index, Qt::DisplayRole).toString();
            if (text.isEmpty())
                continue;
            QFont font = view->font();
            if (const QVariant f = model->data(index, Qt::FontRole); f.canConvert<QFont>())
                font = f.value<QFont>();
            const QFontMetrics metrics(font);
            const int room = view->columnWidth(c) - margin;
            if (view->wordWrap()) {
                const int high =
                    metrics.boundingRect(QRect(0, 0, std::max(room, 1), 1 << 20), Qt::TextWordWrap, text).height();
                if (high > view->rowHeight(r) + kSlack)
                    out.append({nameOf(view), text, QStringLiteral("cell text cut below (row %1, needs %2 px, has %3)")
                                                       .arg(r + 1).arg(high).arg(view->rowHeight(r))});
                continue;
            }
            int widest = 0;
            for (const QString& line : text.split(u'\n'))
                widest = std::max(widest, metrics.horizontalAdvance(line));
            const int needed = widest + margin;
            if (needed > view->columnWidth(c) + kSlack)
                out.append({nameOf(view), text, QStringLiteral("cell text cut (row %1, needs %2 px, has %3)")
                                                   .arg(r + 1).arg(needed).arg(view->columnWidth(c))});
        }
    }
}

// A list of files or items shows each cell whole: a size or a date
// squeezed to "722...tes" cannot be read. A column whose cells carry an
// icon (the names of a file list) takes the rest of the room and is left
// to the tree's own eliding.
void checkTreeCells(const QTreeView* view, QList<FitProblem>& out)
{
    const QAbstractItemModel* model = view->model();
    if (!model)
        return;
    const QModelIndex root = view->rootIndex();
    const int margin = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    const QFontMetrics metrics(view->font());
    for (int r = 0; r < model->rowCount(root); ++r) {
        if (view->isRowHidden(r, root))
            continue;
        for (int c = 0; c < model->columnCount(root); ++c) {
            if (view->isColumnHidden(c) || view->columnWidth(c) <= 0)
                continue;
            const QModelIndex index = model->index(r, c, root);
            if (!model->data(index, Qt::DecorationRole).isNull())
                continue;
            const QString text = model->data(index, Qt::DisplayRole).toString();
            if (text.isEmpty())
                continue;
            const int needed = metrics.horizontalAdvance(text) + margin;
            if (needed > view->columnWidth(c) + kSlack)
                out.append({nameOf(view), text, QStringLiteral("cell text cut (row %1, needs %2 px, has %3)")
                                                   .arg(r + 1).arg(needed).arg(view->columnWidth(c))});
        }
    }
}

// The room a title bar of the style leaves its title, beside the buttons
// `flags` ask for, on a window `width` px wide; and the title's width as the
// style draws it, bold.
struct TitleRoom {
    int room;
    int needed;
};

TitleRoom titleRoom(const QWidget* window, const QString& title, Qt::WindowFlags flags, Qt::WindowStates states)
{
    QStyleOptionTitleBar option;
    option.initFrom(window);
    const int high = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, window);
    option.rect = QRect(0, 0, window->width(), high);
    option.text = title;
    option.icon = window->windowIcon();
    option.titleBarFlags = flags;
    option.titleBarState = int(states);
    option.subControls = QStyle::SC_All;
    const QRect label = window->style()->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarLabel, window);
    // Qt's sub-windows and the window managers draw a title in bold.
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    return {label.width(), QFontMetrics(font).horizontalAdvance(title)};
}

// A window of the main window's area: its title bar is the style's, with
// the buttons its flags ask for; a title wider than the room is elided.
void checkSubWindowTitle(const QMdiSubWindow* sub, QList<FitProblem>& out)
{
    const QString title = sub->windowTitle();
    if (title.isEmpty() || sub->isMaximized() || sub->windowFlags().testFlag(Qt::FramelessWindowHint))
        return;  // no title bar shows the title
    const TitleRoom t = titleRoom(sub, title, sub->windowFlags(), sub->windowState());
    if (t.needed > t.room)
        out.append({nameOf(sub), title,
                    QStringLiteral("window title cut (needs %1 px, has %2)").arg(t.needed).arg(t.room)});
}

// A window of its own: its title bar is the window manager's, which draws
// the window's icon, minimise, maximise and close whatever the flags ask (a
// dialog on a desktop's window manager gets them all); measured as the
// style's title bar with all of them, its buttons half as wide again, a
// title wider than that is elided.
void checkWindowTitle(const QWidget* window, QList<FitProblem>& out)
{
    const QString title = window->windowTitle();
    if (title.isEmpty() || window->isMaximized() || window->isFullScreen())
        return;
    const Qt::WindowFlags all = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                              | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
    TitleRoom t = titleRoom(window, title, all, Qt::WindowNoState);
    // A desktop's buttons are wider than they are high, half as wide again
    // as the style's square ones.
    t.room -= (window->width() - t.room) / 2;
    if (t.needed > t.room)
        out.append({nameOf(window), title,
                    QStringLiteral("window title cut (needs %1 px, has %2)").arg(t.needed).arg(t.room)});
}

// A window of its own lets a person make it as small as its minimum size: a
// minimum set below what its layout needs (before the layout was filled, or
// for its title alone) lets the layout squeeze its texts.
void checkLeastSize(const QWidget* window, QList<FitProblem>& out)
{
    const QLayout* layout = window->layout();
    if (!layout || layout->sizeConstraint() == QLayout::SetNoConstraint)
        return;
    const QSize needed = layout->totalMinimumSize();
    const QSize least = window->minimumSize();
    if (least.width() + kSlack < needed.width() || least.height() + kSlack < needed.height())
        out.append({nameOf(window), window->windowTitle(),
                    QStringLiteral("can be made %1x%2, smaller than its layout needs (%3x%4)")
                        .arg(least.width()).arg(least.height()).arg(needed.width()).arg(needed.height())});
}

// A dialog of its own keeps the size it opens with. One a person can
// resize gets a window manager's resize handle: a thin frame strip drawn
// below its buttons, across the whole window. A size grip in its corner
// promises the same.
void checkFixedDialog(const QWidget* window, QList<FitProblem>& out)
{
    if (!qobject_cast<const QDialog*>(window) || window->isMaximized() || window->isFullScreen())
        return;
    const QSize least = window->minimumSize();
    const QSize most = window->maximumSize();
    if (least != most)
        out.append({nameOf(window), window->windowTitle(),
                    QStringLiteral("can be resized from %1x%2 up to %3x%4: a window manager draws a resize handle "
                                   "below its buttons")
                        .arg(least.width()).arg(least.height()).arg(most.width()).arg(most.height())});
    for (const QSizeGrip* grip : window->findChildren<QSizeGrip*>())
        if (grip->isVisible())
            out.append({nameOf(grip), window->windowTitle(), QStringLiteral("a size grip in a dialog")});
}

}  // namespace

QList<FitProblem> FitProblems(QWidget* window)
{
    QList<FitProblem> out;
    if (!window || !window->isVisible())
        return out;
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    if (window->isWindow()) {
        checkWindowTitle(window, out);
        checkLeastSize(window, out);
        checkFixedDialog(window, out);
    }
    for (QWidget* w : widgets) {
        if (!w->isVisible() || w->width() <= 0 || w->height() <= 0)
            continue;
        if (w != window && !w->isWindow() && !insideScrolledArea(w, window)) {
            const QRect inWindow(w->mapTo(window, QPoint(0, 0)), w->size());
            if (!window->rect().adjusted(-kSlack, -kSlack, kSlack, kSlack).contains(inWindow))
                out.append({nameOf(w), w->property("text").toString(),
                            QStringLiteral("lies outside its window (%1,%2 %3x%4 in %5x%6)")
                                .arg(inWindow.x()).arg(inWindow.y()).arg(inWindow.width()).arg(inWindow.height())
                                .arg(window->width()).arg(window->height())});
        }
        if (auto* label = qobject_cast<QLabel*>(w))
            checkLabel(label, out);
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            checkButton(button, out);
        else if (auto* box = qobject_cast<QGroupBox*>(w))
            checkGroupBox(box, out);
        else if (auto* tabs = qobject_cast<QTabBar*>(w))
            checkTabs(tabs, out);
        else if (auto* header = qobject_cast<QHeaderView*>(w))
            checkHeader(header, out);
        else if (auto* grid = qobject_cast<platform::grid::qt::DataGrid*>(w))
            checkFooter(grid, out);
        else if (auto* table = qobject_cast<QTableView*>(w)) {
            checkCells(table, out);
            if (!insideScrolledArea(table, window))
                checkTableRoom(table, window, widgets, out);
        }
        else if (auto* tree = qobject_cast<QTreeView*>(w))
            checkTreeCells(tree, out);
        else if (auto* bar = qobject_cast<QToolBar*>(w))
            checkToolBar(bar, out);
        else if (auto* edit = qobject_cast<QLineEdit*>(w))
            checkLineEdit(edit, out);
        else if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
            checkSubWindowTitle(sub, out);
            checkScrollRoom(sub, out);
        }
    }
    return out;
}

QList<FitProblem> AreaProblems(QWidget* window)
{
    QList<FitProblem> out;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window); sub && sub->isVisible())
        checkSubWindowRoom(sub, out);
    return out;
}

QString Describe(const QList<FitProblem>& problems)
{
    QStringList lines;
    for (const FitProblem& p : problems)
        lines.append(p.widget + u": \"" + p.text + u"\" " + p.what);
    return lines.join(u'\n');
}

}  // namespace testing_support

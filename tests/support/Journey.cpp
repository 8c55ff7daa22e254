#include "support/Journey.h"

#include "app/kvqpc32/MainProgram.h"
#include "app/telvan32/EvaluationProgram.h"
#include "core/App.h"
#include "core/CompanionPrograms.h"
#include "core/database/FreshInstallation.h"
#include "evaluation/ui/frmMDI.h"
#include "platform/grid/qt/DataGrid.h"
#include "platform/ui/ScriptedMessageService.h"
#include "shell/ui/frmHMenue.h"
#include "support/FitCheck.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QDialog>
#include <QFileDialog>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

namespace testing_support {

namespace {

QString withoutMnemonic(QString text)
{
    // "&&" stands for an "&" of the text.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text;
}

QString iconName(QMessageBox::Icon icon)
{
    switch (icon) {
    case QMessageBox::Information: return QStringLiteral("Information");
    case QMessageBox::Warning: return QStringLiteral("Warning");
    case QMessageBox::Critical: return QStringLiteral("Critical");
    case QMessageBox::Question: return QStringLiteral("Question");
    default: return {};
    }
}

// What the main event loop does between two actions of a person: the
// events posted meanwhile run, and the objects given up (a closed window)
// go. Inside a modal dialog's own loop objects are left to that loop.
void settle()
{
    QApplication::processEvents();
    if (!QApplication::activeModalWidget())
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString describe(const SeenBox& box)
{
    return u'"' + box.title + QStringLiteral("\" / \"") + box.text + QStringLiteral("\" [")
           + box.buttons.join(u'|') + u']';
}

QMdiSubWindow* subWindowOf(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w))
            return sub;
    return nullptr;
}

// The visible actions of a menu bar or menu, separators left out.
QList<QAction*> visibleActions(const QList<QAction*>& actions)
{
    QList<QAction*> out;
    for (QAction* a : actions)
        if (a->isVisible() && !a->isSeparator())
            out.append(a);
    return out;
}

}  // namespace

Journey::Journey()
{
    // The settings folder and every per-user file of the programs stay in
    // the journey's own folder.
    qputenv("KVQ_WINDOWS_DIR", path(QStringLiteral("windows")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", path(QStringLiteral("config")).toLocal8Bit());
    qputenv("HOME", m_dir.path().toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", path(QStringLiteral("runtime")).toLocal8Bit());
    QDir().mkpath(path(QStringLiteral("runtime")));
    QFile::setPermissions(path(QStringLiteral("runtime")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    platform::ui::ScriptedMessageService quiet;
    core::App installer(quiet);
    const platform::Status made = core::CreateInstallation(installer, m_dir.path());
    if (!made.ok())
        ADD_FAILURE() << "demo installation: " << made.error().description.toStdString();
    // The evaluation program's file lies beside the main program, as an
    // installation places it; the journey starts the program itself in its
    // own process (startEvaluation).
    QFile evaluationFile(programDir() + core::EvaluationProgramFile());
    if (!evaluationFile.open(QIODevice::WriteOnly))
        ADD_FAILURE() << "the evaluation program's file cannot be placed";
    evaluationFile.close();
    qApp->installEventFilter(this);
}

Journey::~Journey()
{
    qApp->removeEventFilter(this);
    m_evaluation.reset();
    m_program.reset();
    for (const Expectation& e : m_expectations)
        ADD_FAILURE() << "expected but not shown: " << (e.isBox ? "box answered " + e.button.toStdString()
                                                                 : "dialog " + e.dialog.toStdString());
}

QString Journey::programDir() const
{
    return m_dir.path() + u'/';
}

QString Journey::dataDir() const
{
    return programDir() + QStringLiteral("KVQPC32/KVQ/");
}

QString Journey::path(const QString& relative) const
{
    return m_dir.path() + u'/' + relative;
}

// --- the programs ------------------------------------------------------------------------

void Journey::logIn(const QString& schoolNumber)
{
    ASSERT_FALSE(m_program) << "the program runs already";
    m_ended = false;
    // The login comes first, before whatever the journey expects of the start.
    m_expectations.prepend({false, {}, {}, QStringLiteral("frmAnmeldung"), [this, schoolNumber](QWidget* login) {
        // The first window of every start is seen whole, its title too.
        const QList<FitProblem> problems = FitProblems(login);
        EXPECT_TRUE(problems.isEmpty()) << "the login window:\n" << Describe(problems).toStdString();
        auto* number = login->findChild<QLineEdit*>(QStringLiteral("Text2"));
        ASSERT_TRUE(number);
        number->setFocus();
        type(schoolNumber);
        click(login, QStringLiteral("OK"));
    }});
    m_program = std::make_unique<app::MainProgram>(programDir(), QString(), [this](int) { m_ended = true; });
    core::App& a = m_program->app();
    // The evaluation program runs in this process, as the journey's own.
    a.desktop.startProgram = [this](const QString&, const QStringList& arguments) {
        startEvaluation(arguments);
        return platform::Status();
    };
    a.desktop.openDocument = [](const QString&) { return true; };
    const bool ready = m_program->Start();
    ASSERT_TRUE(ready) << "the program did not reach its main window";
    ASSERT_FALSE(m_ended);
}

void Journey::quit()
{
    ASSERT_TRUE(m_program);
    m_evaluation.reset();
    if (menuOffers({QStringLiteral("Datei"), QStringLiteral("Programm beenden")}))
        menu({QStringLiteral("Datei"), QStringLiteral("Programm beenden")});
    else
        mainWindow().close();
    EXPECT_TRUE(m_ended) << "the program did not end";
    m_program.reset();
    settle();
}

app::MainProgram& Journey::program()
{
    return *m_program;
}

core::App& Journey::app()
{
    return m_program->app();
}

QMainWindow& Journey::mainWindow()
{
    return m_program->mainWindow();
}

QMainWindow* Journey::evaluationWindow()
{
    return m_evaluation ? m_evaluation->mainWindow() : nullptr;
}

void Journey::startEvaluation(const QStringList& arguments)
{
    m_evaluation.reset();
    auto program = std::make_unique<app::EvaluationProgram>(
        programDir(), arguments.join(u' '), [this](int) {
            // The evaluation program ends: its windows go once the event
            // that ended it has run.
            QTimer::singleShot(0, this, [this] { m_evaluation.reset(); });
        });
    if (program->Start())
        m_evaluation = std::move(program);
}

// --- menus -------------------------------------------------------------------------------

QAction* Journey::findAction(QMainWindow& window, const QStringList& path, QString* problem) const
{
    QList<QAction*> level = window.menuBar()->actions();
    QAction* found = nullptr;
    for (const QString& step : path) {
        found = nullptr;
        for (QAction* a : visibleActions(level)) {
            if (withoutMnemonic(a->text()) == step) {
                found = a;
                break;
            }
        }
        if (!found) {
            QStringList offered;
            for (QAction* a : visibleActions(level))
                offered.append(withoutMnemonic(a->text()));
            *problem = u'"' + step + QStringLiteral("\" is not offered; offered: ") + offered.join(QStringLiteral(", "));
            return nullptr;
        }
        if (!found->isEnabled()) {
            *problem = u'"' + step + QStringLiteral("\" is disabled");
            return nullptr;
        }
        level = found->menu() ? found->menu()->actions() : QList<QAction*>();
    }
    return found;
}

bool Journey::menuOffers(const QStringList& path) const
{
    return menuOffers(m_program->mainWindow(), path);
}

bool Journey::menuOffers(QMainWindow& window, const QStringList& path) const
{
    QString problem;
    return findAction(window, path, &problem) != nullptr;
}

void Journey::menu(const QStringList& path)
{
    menu(m_program->mainWindow(), path);
}

void Journey::menu(QMainWindow& window, const QStringList& path)
{
    QString problem;
    QAction* action = findAction(window, path, &problem);
    ASSERT_TRUE(action) << path.join(QStringLiteral(" > ")).toStdString() << ": " << problem.toStdString();
    ASSERT_FALSE(action->menu()) << path.join(QStringLiteral(" > ")).toStdString() << " is a menu";
    action->trigger();
    settle();
}

QStringList Journey::menuItems(const QStringList& path) const
{
    return menuItems(m_program->mainWindow(), path);
}

QStringList Journey::menuItems(QMainWindow& window, const QStringList& path) const
{
    QList<QAction*> level = window.menuBar()->actions();
    if (!path.isEmpty()) {
        QString problem;
        QAction* menu = findAction(window, path, &problem);
        if (!menu || !menu->menu())
            return {};
        level = menu->menu()->actions();
    }
    QStringList out;
    for (QAction* a : visibleActions(level))
        out.append(withoutMnemonic(a->text()));
    return out;
}

// --- windows -----------------------------------------------------------------------------

QWidget* Journey::activeChild() const
{
    if (!m_program)
        return nullptr;
    auto* area = m_program->mainWindow().findChild<QMdiArea*>();
    if (!area)
        return nullptr;
    QMdiSubWindow* sub = area->activeSubWindow();
    if (!sub) {
        const QList<QMdiSubWindow*> list = area->subWindowList(QMdiArea::ActivationHistoryOrder);
        sub = list.isEmpty() ? nullptr : list.last();
    }
    return sub ? sub->widget() : nullptr;
}

QWidget* Journey::window(const QString& formName) const
{
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == formName && w->isVisible())
            return w;
    return nullptr;
}

QList<platform::grid::qt::DataGrid*> Journey::grids(QWidget* window) const
{
    QList<platform::grid::qt::DataGrid*> out;
    if (!window)
        return out;
    for (auto* g : window->findChildren<platform::grid::qt::DataGrid*>())
        if (g->isVisible())
            out.append(g);
    std::stable_sort(out.begin(), out.end(), [window](QWidget* a, QWidget* b) {
        const QPoint pa = a->mapTo(window, QPoint(0, 0)), pb = b->mapTo(window, QPoint(0, 0));
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    return out;
}

QAbstractButton* Journey::button(QWidget* window, const QString& caption) const
{
    if (!window)
        return nullptr;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->isVisible() && withoutMnemonic(b->text()).trimmed() == caption)
            return b;
    return nullptr;
}

// --- keys and mouse ----------------------------------------------------------------------

void Journey::activate(QWidget* widget)
{
    // A person works in the window in front: it is the active one, and the
    // widget clicked has the focus.
    QWidget* top = widget->window();
    if (QApplication::activeWindow() != top) {
        top->activateWindow();
        if (!QTest::qWaitForWindowActive(top, 2000))
            ADD_FAILURE() << "window " << top->objectName().toStdString() << " does not become active";
    }
    if (QMdiSubWindow* sub = subWindowOf(widget); sub && sub->mdiArea())
        sub->mdiArea()->setActiveSubWindow(sub);
    widget->setFocus(Qt::MouseFocusReason);
}

QWidget* Journey::focusWidget() const
{
    if (QWidget* w = QApplication::focusWidget())
        return w;
    if (QWidget* active = QApplication::activeModalWidget())
        return active->focusWidget() ? active->focusWidget() : active;
    if (QWidget* active = QApplication::activeWindow())
        return active->focusWidget() ? active->focusWidget() : active;
    return m_program ? m_program->mainWindow().focusWidget() : nullptr;
}

void Journey::clickCell(platform::grid::qt::DataGrid& grid, int row, const QString& column)
{
    const int c = grid.model().columnIndex(column);
    ASSERT_GE(c, 0) << "no column " << column.toStdString();
    QTableView* view = grid.view();
    const QModelIndex index = grid.model().index(row - 1, c);
    ASSERT_TRUE(index.isValid()) << "no row " << row;
    // The window comes to the front first: what its activation changes in
    // the layout is there when the person aims at the cell.
    activate(view);
    view->scrollTo(index);
    const QRect rect = view->visualRect(index);
    ASSERT_FALSE(rect.isEmpty()) << "cell " << row << "/" << column.toStdString() << " is not shown";
    // A click on the cell that is current and selected already opens its
    // editor once the time of a double click has passed; a person sees it
    // open before typing.
    const bool editsLater = view->currentIndex() == index && view->selectionModel()->isSelected(index)
                            && (grid.model().flags(index) & Qt::ItemIsEditable);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    settle();
    if (editsLater)
        waitFor([&grid] { return grid.isEditorOpen(); }, 4 * QApplication::doubleClickInterval());
}

void Journey::type(const QString& text)
{
    for (const QChar c : text) {
        QWidget* target = focusWidget();
        ASSERT_TRUE(target) << "no widget has the focus";
        QTest::keyClick(target, c.toLatin1());
    }
    settle();
}

void Journey::key(int key, Qt::KeyboardModifiers modifiers)
{
    QWidget* target = focusWidget();
    ASSERT_TRUE(target) << "no widget has the focus";
    QTest::keyClick(target, Qt::Key(key), modifiers);
    settle();
}

void Journey::click(QWidget* window, const QString& caption)
{
    QAbstractButton* b = button(window, caption);
    ASSERT_TRUE(b) << "no shown button \"" << caption.toStdString() << "\" in "
                   << (window ? window->objectName().toStdString() : std::string("no window"));
    ASSERT_TRUE(b->isEnabled()) << "button \"" << caption.toStdString() << "\" is disabled";
    // A check box or radio button that its layout made wide takes a click on
    // its mark and caption only: a person clicks the mark.
    const bool marked = qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b);
    const QPoint where = marked ? QPoint(b->height() / 2, b->height() / 2) : b->rect().center();
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, where);
    settle();
}

// --- message boxes and dialogs -------------------------------------------------------------

void Journey::expectBox(const QString& button, const QString& textPart)
{
    m_expectations.append({true, button, textPart, {}, {}});
}

void Journey::expectBoxEnter(const QString& textPart)
{
    m_expectations.append({true, {}, textPart, {}, {}});
}

void Journey::expectBoxEscape(const QString& textPart)
{
    m_expectations.append({true, {}, textPart, {}, {}, Qt::Key_Escape});
}

void Journey::expectBoxClosed(const QString& textPart)
{
    m_expectations.append({true, {}, textPart, {}, {}, 0});
}

void Journey::expectDialog(const QString& titleOrName, std::function<void(QWidget*)> act)
{
    m_expectations.append({false, {}, {}, titleOrName, std::move(act)});
}

void Journey::whenDialog(const QString& titleOrName, std::function<void(QWidget*)> act)
{
    m_standing.append({false, {}, {}, titleOrName, std::move(act)});
}

void Journey::forgetDialog(const QString& titleOrName)
{
    m_standing.removeIf([&](const Expectation& e) { return e.dialog == titleOrName; });
}

bool Journey::handlesDialog(const QString& titleOrName) const
{
    return std::any_of(m_standing.begin(), m_standing.end(),
                       [&](const Expectation& e) { return e.dialog == titleOrName; });
}

void Journey::expectFileDialog(const QString& filePath)
{
    expectDialog(QStringLiteral("QFileDialog"), [this, filePath](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_TRUE(dialog);
        lastFileFilters = dialog->nameFilters();
        lastFileDialogTitle = dialog->windowTitle();
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(name);
        name->setFocus();
        // The path is pasted whole: typed key by key, the folders offered
        // on the way open a list that takes the Enter meant for the dialog.
        name->setText(filePath);
        QTest::keyClick(name, Qt::Key_Return);
    });
}

bool Journey::forgetExpectedDialog(const QString& titleOrName)
{
    for (qsizetype i = 0; i < m_expectations.size(); ++i) {
        if (!m_expectations.at(i).isBox && m_expectations.at(i).dialog == titleOrName) {
            m_expectations.removeAt(i);
            return true;
        }
    }
    return false;
}

QList<SeenBox> Journey::takeBoxes()
{
    QList<SeenBox> out = boxes.mid(m_taken.size());
    m_taken = boxes;
    return out;
}

bool Journey::waitFor(const std::function<bool()>& condition, int timeoutMs)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

bool Journey::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        if (w->isWindow() && !w->property("journeySeen").toBool()) {
            // The window the user worked in as the box came, which gets the
            // activation back when it goes.
            if (QWidget* before = QApplication::activeWindow(); before && before != w)
                w->setProperty("journeyUnder", QVariant::fromValue(static_cast<QObject*>(before)));
            if (qobject_cast<QMessageBox*>(w)) {
                w->setProperty("journeySeen", true);
                QTimer::singleShot(0, w, [this, w] { onBoxShown(w); });
            } else if (w->isModal()) {
                // A modal dialog, or a window of the program's own shown
                // modal (the print selections are such windows).
                w->setProperty("journeySeen", true);
                QTimer::singleShot(0, w, [this, w] { onDialogShown(w); });
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

void Journey::onBoxShown(QWidget* widget)
{
    auto* box = static_cast<QMessageBox*>(widget);
    SeenBox seen{box->windowTitle(), box->text(), iconName(box->icon()), {}, {}, {}};
    if (box->parentWidget())
        seen.owner = box->parentWidget()->window()->objectName();
    for (QAbstractButton* b : box->buttons())
        if (!b->isHidden())
            seen.buttons.append(withoutMnemonic(b->text()));
    QAbstractButton* press = nullptr;
    if (!m_expectations.isEmpty() && m_expectations.first().isBox) {
        const Expectation e = m_expectations.takeFirst();
        if (!e.textPart.isEmpty() && !seen.text.contains(e.textPart))
            ADD_FAILURE() << "box " << describe(seen).toStdString() << " does not say \"" << e.textPart.toStdString()
                          << '"';
        if (e.button.isEmpty()) {
            // The key goes to the box as a key, and the close button closes
            // it as the window manager does: the button that answers is
            // the box's own choice.
            closeModal(box, [&] {
                QWidget* target = box->focusWidget() ? box->focusWidget() : box;
                if (e.key == 0)
                    box->close();
                else
                    QTest::keyClick(target, static_cast<Qt::Key>(e.key));
                if (QAbstractButton* pressed = box->clickedButton(); pressed && !pressed->isHidden())
                    seen.pressed = withoutMnemonic(pressed->text());
                boxes.append(seen);
                if (box->isVisible()) {
                    ADD_FAILURE() << (e.key == Qt::Key_Return ? "Enter" : e.key ? "Escape" : "The close button")
                                  << " does not answer the box " << describe(seen).toStdString();
                    box->done(0);
                }
            });
            return;
        }
        for (QAbstractButton* b : box->buttons())
            if (withoutMnemonic(b->text()) == e.button)
                press = b;
        if (!press)
            ADD_FAILURE() << "box " << describe(seen).toStdString() << " has no button \"" << e.button.toStdString()
                          << '"';
    } else {
        ADD_FAILURE() << "unexpected box " << describe(seen).toStdString();
    }
    if (!press)
        press = box->escapeButton() ? box->escapeButton() : box->buttons().value(0);
    seen.pressed = press ? withoutMnemonic(press->text()) : QString();
    boxes.append(seen);
    closeModal(box, [press] {
        if (press)
            press->click();
    });
}

void Journey::closeModal(QWidget* modal, const std::function<void()>& close)
{
    // The window that was active under the box becomes the active one again
    // once it has gone, as the desktop's window manager does (a box belongs
    // to the main window even when a window of its own was in front).
    QWidget* under = modal->parentWidget() ? modal->parentWidget()->window() : nullptr;
    const auto* before = modal->property("journeyUnder").value<QObject*>();
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top == before && top->isVisible())
            under = top;
    close();
    // A window that a modal dialog shown meanwhile blocks stays behind it.
    if (under && under->isVisible())
        QTimer::singleShot(0, under, [under] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == under)
                under->activateWindow();
        });
}

void Journey::onDialogShown(QWidget* widget)
{
    if (!widget->isVisible())
        return;  // it went before the journey could act
    // The window manager gives a new dialog the activation.
    widget->activateWindow();
    waitFor([widget] { return widget->isActiveWindow(); }, 2000);
    const QString className = QString::fromLatin1(widget->metaObject()->className());
    auto matches = [&](const Expectation& e) {
        return !e.isBox
               && (e.dialog == widget->windowTitle() || e.dialog == widget->objectName() || e.dialog == className
                   || (e.dialog == u"QFileDialog" && qobject_cast<QFileDialog*>(widget)));
    };
    if (!m_expectations.isEmpty() && matches(m_expectations.first())) {
        const Expectation e = m_expectations.takeFirst();
        closeModal(widget, [&] { e.act(widget); });
        return;
    }
    for (const Expectation& e : std::as_const(m_standing)) {
        if (matches(e)) {
            const auto act = e.act;
            closeModal(widget, [&] { act(widget); });
            return;
        }
    }
    ADD_FAILURE() << "unexpected dialog \"" << widget->windowTitle().toStdString() << "\" ("
                  << widget->objectName().toStdString() << ", " << className.toStdString() << ')';
    auto* dialog = qobject_cast<QDialog*>(widget);
    if (!dialog) {
        widget->close();
        return;
    }
    dialog->reject();
    // A dialog that refuses to be cancelled ends all the same: the journey
    // goes on to report what it found, never hangs.
    if (dialog->isVisible())
        dialog->QDialog::done(QDialog::Rejected);
}

// --- PDF ---------------------------------------------------------------------------------

QString PdfText(const QString& pdfPath)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfPath, QStringLiteral("-")});
    if (!p.waitForFinished(30000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace testing_support

#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class QAbstractButton;
class QMainWindow;
class QMenu;
class QAction;
class QWidget;

namespace app {
class MainProgram;
class EvaluationProgram;
}
namespace core {
class App;
}
namespace platform::grid::qt {
class DataGrid;
}

namespace testing_support {

// A message box or dialog as the user saw it.
struct SeenBox {
    QString title;
    QString text;
    QString icon;         // "Information", "Warning", "Critical", "Question" or empty
    QStringList buttons;  // the captions, without their "&"
    QString pressed;      // the caption the journey pressed
    QString owner;        // the object name of the window the box belongs to
};

// The main program started as its main() wires it, on a fresh demo
// installation of its own, on Qt's offscreen platform, and driven as a
// person drives it: menu items by their visible texts, keys into the
// focused widget, buttons by their captions, the real message boxes and
// dialogs answered by their buttons as they show. A box or modal dialog
// that shows without the journey expecting it fails the test and is
// closed, so that a journey never hangs on it.
class Journey : public QObject {
public:
    Journey();
    ~Journey() override;

    // --- the installation ---
    QString programDir() const;  // ends in "/"
    QString dataDir() const;     // the data folder, KVQPC32/KVQ/ below the program's
    QString path(const QString& relative) const;  // below the journey's own folder

    // --- the programs ---
    // Starts the main program and logs the school in through the login window.
    void logIn(const QString& schoolNumber);
    // Datei > "Programm beenden" at the start level, or the main window's
    // close button at any other: the program saves and ends.
    void quit();
    bool running() const { return m_program != nullptr; }
    app::MainProgram& program();
    core::App& app();
    QMainWindow& mainWindow();
    // The evaluation program, once the main program started it; its
    // windows belong to this journey as well.
    app::EvaluationProgram* evaluation() { return m_evaluation.get(); }
    QMainWindow* evaluationWindow();

    // --- menus: the path as the user reads it, "&" left out ---
    // Whether every step of the path is a visible, enabled item.
    bool menuOffers(const QStringList& path) const;
    bool menuOffers(QMainWindow& window, const QStringList& path) const;
    // Triggers the item; fails the test when a step is missing, hidden or
    // disabled.
    void menu(const QStringList& path);
    void menu(QMainWindow& window, const QStringList& path);
    // The visible items of a menu (the top level for an empty path).
    QStringList menuItems(const QStringList& path) const;
    QStringList menuItems(QMainWindow& window, const QStringList& path) const;

    // --- windows ---
    // The active window inside the main window's area, or null.
    QWidget* activeChild() const;
    // A shown window of the program by its form name (the object name).
    QWidget* window(const QString& formName) const;
    // The data grids of a window in the order of their places, top to bottom,
    // left to right; only shown ones.
    QList<platform::grid::qt::DataGrid*> grids(QWidget* window) const;
    // A button, check box or other button-like control of the window by its
    // caption ("&" left out); null when there is none or it is hidden.
    QAbstractButton* button(QWidget* window, const QString& caption) const;

    // --- keys and mouse ---
    // A click on a cell of a grid (row from 1, column by field name).
    void clickCell(platform::grid::qt::DataGrid& grid, int row, const QString& column);
    // Types the text key by key into the widget that has the focus.
    void type(const QString& text);
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Clicks a shown, enabled button by its caption; fails the test otherwise.
    void click(QWidget* window, const QString& caption);
    // Brings the widget's window to the front and gives the widget the focus.
    void activate(QWidget* widget);
    // The widget that has the keyboard focus.
    QWidget* focusWidget() const;

    // --- message boxes and dialogs ---
    // The next message box is answered with the button of this caption;
    // when textPart is given, the box's text must hold it.
    void expectBox(const QString& button, const QString& textPart = {});
    // The next message box is answered with Enter, as a person does who
    // takes what the box offers; `pressed` records the button Enter chose.
    void expectBoxEnter(const QString& textPart = {});
    // The next message box is left by Escape, or by its title bar's close
    // button, as a person does who wants to go back; `pressed` records
    // the button that answered, empty when none of the shown ones did.
    void expectBoxEscape(const QString& textPart = {});
    void expectBoxClosed(const QString& textPart = {});
    // The next dialog (not a message box) whose title or object name is
    // titleOrName: `act` runs in its event loop once it shows.
    void expectDialog(const QString& titleOrName, std::function<void(QWidget*)> act);
    // Every dialog of that title or object name that shows, until the
    // journey forgets it, is handled by `act` (for windows a command shows
    // only sometimes, such as a record's findings after "Satz prüfen").
    void whenDialog(const QString& titleOrName, std::function<void(QWidget*)> act);
    void forgetDialog(const QString& titleOrName);
    // Whether a standing handler answers dialogs of that title or name.
    bool handlesDialog(const QString& titleOrName) const;
    // The next file dialog: the path is typed into its name field and
    // confirmed with Enter; its filters are kept in lastFileFilters.
    void expectFileDialog(const QString& path);
    // Takes back the expectation of a dialog that did not show, for windows
    // a command shows only sometimes (the findings of a row that has any);
    // true when one was pending.
    bool forgetExpectedDialog(const QString& titleOrName);
    // Expectations not met yet (a box that did not show).
    int pendingExpectations() const { return int(m_expectations.size()); }
    // Every box seen so far, in order; take() hands over those since the
    // last take.
    QList<SeenBox> boxes;
    QList<SeenBox> takeBoxes();
    QStringList lastFileFilters;
    QString lastFileDialogTitle;

    // Lets events run until the condition holds; false after the time limit.
    bool waitFor(const std::function<bool()>& condition, int timeoutMs = 10000);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Expectation {
        bool isBox = false;
        QString button;  // empty for a box: `key` answers it
        QString textPart;
        QString dialog;
        std::function<void(QWidget*)> act;
        int key = Qt::Key_Return;  // or Qt::Key_Escape; 0: the title bar's close button
    };
    void onBoxShown(QWidget* box);
    void onDialogShown(QWidget* dialog);
    void closeModal(QWidget* modal, const std::function<void()>& close);
    void startEvaluation(const QStringList& arguments);
    QAction* findAction(QMainWindow& window, const QStringList& path, QString* problem) const;

    QTemporaryDir m_dir;
    std::unique_ptr<app::MainProgram> m_program;
    std::unique_ptr<app::EvaluationProgram> m_evaluation;
    QList<Expectation> m_expectations;
    QList<Expectation> m_standing;
    QList<SeenBox> m_taken;
    bool m_ended = false;
};

// The text of a PDF file as pdftotext reads it (layout kept).
QString PdfText(const QString& pdfPath);

}  // namespace testing_support

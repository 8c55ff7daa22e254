#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The one door through which the program talks to its user: message boxes,
// questions, file dialogs, the status line and the busy cursor. The programs
// use the Qt implementation; tests use ScriptedMessageService.
namespace platform::ui {

enum class Icon { None, Information, Warning, Critical, Question };

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, AbortRetryIgnore, RetryCancel };

enum class Answer { Ok, Cancel, Yes, No, Abort, Retry, Ignore };

struct Message {
    QString text;
    QString title;  // empty: the program's default title
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    int defaultButton = 0;     // index into the buttons, 0 = first
    QStringList customCaptions;  // optional captions of the buttons, in order
    // A question whose every button goes on to change data (No to a backup
    // before an import imports all the same): Escape and the title bar's
    // close button answer Cancel, never a button the user did not press.
    bool escapeCancels = false;
};

enum class FileDialogMode { Open, Save };

// What a file dialog is asked to show. The filter uses the program's pairs
// "Name|pattern|Name|pattern" ("Textdateien (*.txt)|*.txt|Alle Dateien (*.*)|*.*").
struct FileDialogRequest {
    FileDialogMode mode = FileDialogMode::Open;
    QString title;
    QString filter;
    int filterIndex = 1;
    QString fileName;  // proposed name, may hold a folder
    QString initDir;
    bool confirmOverwrite = false;
    // The extension a name typed without one gets ("mdb"); empty: a save
    // takes that of the filter chosen in the dialog when it names one kind
    // of file ("*.txt"), an open none.
    QString defaultSuffix;
};

// A question answered with a line of text (an input box): the prompt may
// hold line breaks; the answer field starts with the default text.
struct TextQuestion {
    QString prompt;
    QString title;
    QString defaultText;
    bool masked = false;  // the entry is a password: shown as dots, never echoed
};

// The buttons of a box in display order, and the answer each gives.
QList<Answer> answersOf(Buttons buttons);

// The caption a button of the answer has on a German desktop ("OK", "&Ja",
// "&Nein", "Abbrechen", ...), accelerator included.
QString standardCaptionOf(Answer answer);

// A few boxes show other captions on their buttons: by box title, the
// button's standard caption and the caption it takes instead.
struct CaptionRelabel {
    QString title;
    QString standardCaption;
    QString newCaption;
};
const QList<CaptionRelabel>& captionRelabels();

// The box with the captions of its title's rows on the matching buttons; a
// button without a row keeps its standard caption. Trailing buttons that keep
// theirs get no entry. A title without rows leaves the box as it is.
Message RelabelMessageBoxButtons(const Message& message);

class MessageService {
public:
    virtual ~MessageService() = default;

    // Shows a box and waits for the answer. A box closed by its window's
    // close button answers Cancel when it has that button or escapeCancels
    // is set, else its only or last button (OK, No, ...), as message boxes
    // do. A relabelled button still gives its standard answer.
    Answer show(const Message& message);

    // The next box shown takes the captions of its title (captionRelabels).
    // The arming holds for that one box only, whatever its title: a box of
    // another title keeps its captions and ends the arming too.
    void armButtonCaptions() { m_captionsArmed = true; }

    // Shows a file dialog; no value when the user cancelled.
    virtual std::optional<QString> chooseFile(const FileDialogRequest& request) = 0;

    // Shows a folder dialog (only folders of the file system may be
    // chosen), opened in startFolder when it is given; no value when the
    // user cancelled. A service without one answers as if cancelled.
    virtual std::optional<QString> chooseFolder(const QString& title, const QString& startFolder = {})
    {
        (void)title;
        (void)startFolder;
        return std::nullopt;
    }

    // Asks for a line of text; no value when the user cancelled.
    virtual std::optional<QString> askText(const TextQuestion& question) = 0;

    // The text of the main window's status line, shown at once (painted when
    // the window's events next run).
    virtual void setStatusLine(const QString& text) = 0;

    // A run's progress in the status line ("..., bitte warten..."): a window
    // shows it at a rate a person reads (ProgressPace), never once per
    // record, and the latest text once its time comes; a text given with
    // setStatusLine replaces one not shown yet. Without a window of its own,
    // a service shows each as a status line.
    virtual void showProgress(const QString& text) { setStatusLine(text); }

    // Lets pending window events run (so that windows shown just before
    // paint and an abort button can react).
    virtual void processEvents() = 0;

    // Sets the mouse pointer: the hourglass, or the default. There is no
    // nesting: one setBusyCursor(false) ends any number of busy calls.
    virtual void setBusyCursor(bool busy) = 0;

    // The system beep of refused keystrokes.
    virtual void beep() = 0;

    // Lets the screen saver start, or keeps it off during a long run. This
    // desktop has no switch a program may turn, so the default does nothing.
    virtual void setScreenSaverActive(bool active) { (void)active; }

    // Convenience forms.
    void inform(const QString& text, const QString& title = {}, Icon icon = Icon::None);
    bool askYesNo(const QString& text, const QString& title = {}, Icon icon = Icon::Question,
                  bool noIsDefault = false);

protected:
    // Shows the box as it is given; show() has applied an armed relabelling.
    virtual Answer showBox(const Message& message) = 0;

private:
    bool m_captionsArmed = false;
};

}  // namespace platform::ui

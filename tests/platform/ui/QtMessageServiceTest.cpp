/*
 * Drives the message service's modal dialogs from inside their own event loops. A test first arms
 * a timer through whenShown and then makes a blocking call such as show, askText or chooseFile;
 * the timer finds the open dialog, notes what it shows and closes it, and the checks follow once
 * the call returns. The progress tests instead use a status bar that counts its paints and a clock
 * the test moves by hand. A QApplication must exist beforehand, and the test that loads Qt's
 * German translation must stay last, because an earlier one checks the captions without it.
 */
#include "platform/ui/qt/QtMessageService.h"

#include "platform/ui/qt/GermanTranslations.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QElapsedTimer>
#include <QStatusBar>
#include <QMessageBox>
#include <QPushButton>
#include <QKeyEvent>
#include <QTimer>
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QMap>
#include <QTreeView>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

using namespace platform::ui;

namespace {

// Runs `act` on the first visible dialog of that kind as soon as it is shown.
template <typename Dialog>
void whenShown(std::function<void(Dialog*)> act)
{
    // A timer is needed because the caller is about to block in the dialog; the dialog's event
    // loop delivers the timeouts. The timer has no parent and deletes itself after its first hit,
    // so one call serves one dialog and must be repeated before the next.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // The cast gives null for other kinds of window. The visibility test passes over
            // dialogs that exist but are not shown yet.
            if (auto* box = qobject_cast<Dialog*>(w); box && box->isVisible()) {
                // Stopped before act runs, since act may process events itself, as the file list
                // test does, and another timeout would then act a second time. The deletion is
                // deferred because this code runs inside the timer's own signal.
                timer->stop();
                timer->deleteLater();
                act(box);
                return;
            }
        }
    });
    timer->start();
}

void whenBoxShows(std::function<void(QMessageBox*)> act)
{
    whenShown<QMessageBox>(std::move(act));
}

// Compares the whole caption, including the "&" of a keyboard mnemonic, so a standard button is
// found as "&Ja" and not as "Ja". Gives null if no caption matches.
QPushButton* buttonWithText(QMessageBox* box, const QString& text)
{
    for (QAbstractButton* b : box->buttons())
        if (b->text() == text)
            return qobject_cast<QPushButton*>(b);
    return nullptr;
}

TEST(QtMessageServiceTest, ShowsTitleTextIconAndCustomCaptions)
{
    QtMessageService ui(QStringLiteral("KVQPC32"));
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool defaultIsSecond = false;
    whenBoxShows([&](QMessageBox* box) {
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        QPushButton* second = buttonWithText(box, QStringLiteral("Schuldaten"));
        // Read before the click, which closes the box and ends the blocking call.
        defaultIsSecond = second && box->defaultButton() == second;
        if (second)
            second->click();
    });
    // The values are, in order, text, title, icon, buttons, default button and captions. The
    // default counts from 0, so 1 means the second button. Custom captions change only the
    // wording: "Schuldaten" stands on the No button, and clicking it answers No.
    const Answer a = ui.show({QStringLiteral("Fehlende Angaben"), QStringLiteral("Bitte beachten"), Icon::Warning,
                              Buttons::YesNo, 1, {QStringLiteral("Fortfahren"), QStringLiteral("Schuldaten")}});
    EXPECT_EQ(a, Answer::No);
    EXPECT_EQ(title, QStringLiteral("Bitte beachten"));
    EXPECT_EQ(text, QStringLiteral("Fehlende Angaben"));
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_TRUE(defaultIsSecond);
}

// The box's text is not selected with the mouse; its copy key copies the
// title and text whole, pressed wherever the focus stands in the box.
TEST(QtMessageServiceTest, TheCopyKeyCopiesTheBoxsTitleAndText)
{
    QtMessageService ui(QStringLiteral("KVQPC32"));
    // A known text is put in first, so that a copy key without effect shows up as "vorher".
    QApplication::clipboard()->setText(QStringLiteral("vorher"));
    // Starts with the opposite of the expected value, so the check fails if the label is not
    // found.
    Qt::TextInteractionFlags flags = Qt::TextSelectableByMouse;
    QString copied;
    whenBoxShows([&](QMessageBox* box) {
        // This is the object name that QMessageBox itself gives to its text label.
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
            flags = label->textInteractionFlags();
        // The key goes to the widget with the focus, usually a button, and so must reach the box
        // from there. If nothing has the focus, the box gets it directly.
        QWidget* focus = box->focusWidget() ? box->focusWidget() : box;
        QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"));
        // sendEvent delivers the key before it returns, so the clipboard can be read on the next
        // line.
        QApplication::sendEvent(focus, &copy);
        copied = QApplication::clipboard()->text();
        buttonWithText(box, QStringLiteral("OK"))->click();
    });
    EXPECT_EQ(ui.show({QStringLiteral("Die Datei ist schreibgeschützt.\nBitte prüfen."), QStringLiteral("Export"),
                       Icon::Warning, Buttons::Ok, 0, {}}),
              Answer::Ok);
    EXPECT_EQ(flags, Qt::NoTextInteraction);
    // Title and text are joined by an empty line, and the line break inside the text is kept.
    EXPECT_EQ(copied, QStringLiteral("Export\n\nDie Datei ist schreibgeschützt.\nBitte prüfen."));
}

TEST(QtMessageServiceTest, BothFormsOfTheProgramsLineBreakBreakOneLine)
{
    // "\r\n" passes through unchanged.
    EXPECT_EQ(boxText(QStringLiteral("a\r\nb\r\n\r\nc")), QStringLiteral("a\r\nb\r\n\r\nc"));
    // The reversed pair "\n\r" becomes a single "\n". The three pairs here give three line breaks,
    // so two in a row still leave one empty line. Blanks at either end are kept, as the next check
    // shows.
    EXPECT_EQ(boxText(QStringLiteral("a\n\rb\n\r\n\rc")), QStringLiteral("a\nb\n\nc"));
    EXPECT_EQ(boxText(QStringLiteral("  eingerückt \n\r")), QStringLiteral("  eingerückt \n"));
}

TEST(QtMessageServiceTest, ClosingTheBoxAnswersLikeItsEscapeButton)
{
    QtMessageService ui(QStringLiteral("KVQPC32"));
    QString title;
    whenBoxShows([&](QMessageBox* box) { title = box->windowTitle(); box->close(); });
    // With a single button, closing means that button, so the answer is Ok and not Cancel.
    EXPECT_EQ(ui.show({QStringLiteral("Hinweis"), {}, Icon::None, Buttons::Ok, 0, {}}), Answer::Ok);
    EXPECT_EQ(title, QStringLiteral("KVQPC32"));  // the program's default title

    whenBoxShows([](QMessageBox* box) { box->close(); });
    EXPECT_EQ(ui.show({QStringLiteral("Sichern?"), {}, Icon::Question, Buttons::YesNoCancel, 0, {}}), Answer::Cancel);

    // This box has no Cancel button, so closing it counts as No. A message with escapeCancels set
    // answers otherwise, as the next test shows.
    whenBoxShows([](QMessageBox* box) { box->close(); });
    EXPECT_EQ(ui.show({QStringLiteral("Löschen?"), {}, Icon::Question, Buttons::YesNo, 0, {}}), Answer::No);
}

// A question whose both answers change data: Escape and the close button
// answer neither Yes nor No, and the box shows only its two buttons.
TEST(QtMessageServiceTest, AQuestionBeforeAChangeIsCancelledByEscapeAndClose)
{
    QtMessageService ui(QStringLiteral("KVQPC32"));
    // The buttons are the same as in the YesNo box above, where closing gave No. With
    // escapeCancels the caller gets Cancel, an answer for which the box shows no button.
    const Message question{.text = QStringLiteral("Sollen Ihre Daten vor dem Import gesichert werden?"),
                           .title = QStringLiteral("Datenimport"),
                           .icon = Icon::Question,
                           .buttons = Buttons::YesNo,
                           .escapeCancels = true};
    struct Case {
        const char* how;
        std::function<void(QMessageBox*)> act;
        Answer expected;
    };
    const Case cases[] = {
        {"Escape",
         [](QMessageBox* box) {
             QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(box, &escape);
         },
         Answer::Cancel},
        {"close button", [](QMessageBox* box) { box->close(); }, Answer::Cancel},
        {"Nein", [](QMessageBox* box) { buttonWithText(box, QStringLiteral("&Nein"))->click(); }, Answer::No},
        {"Ja", [](QMessageBox* box) { buttonWithText(box, QStringLiteral("&Ja"))->click(); }, Answer::Yes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        QStringList shown;
        whenBoxShows([&](QMessageBox* box) {
            // buttons() lists hidden buttons too, so only the visible ones are noted. This must
            // happen before act, which closes the box.
            for (QAbstractButton* b : box->buttons())
                if (b->isVisible())
                    shown << b->text();
            c.act(box);
        });
        EXPECT_EQ(ui.show(question), c.expected);
        // The order counts here as well: Ja comes before Nein.
        EXPECT_EQ(shown, (QStringList{QStringLiteral("&Ja"), QStringLiteral("&Nein")}));
    }
}

TEST(QtMessageServiceTest, TextQuestionsGiveTheTypedTextOrNothingWhenCancelled)
{
    QtMessageService ui(QStringLiteral("KVQPC32"));
    QString title, label, start;
    whenShown<QInputDialog>([&](QInputDialog* box) {
        title = box->windowTitle();
        label = box->labelText();
        // The suggested text must be read before the next line replaces it.
        start = box->textValue();
        box->setTextValue(QStringLiteral("c"));
        box->accept();
    });
    const TextQuestion question{QStringLiteral("Merkmal?\n\rHinweis:"), QStringLiteral("Merkmal einfügen"),
                                QStringLiteral("A")};
    EXPECT_EQ(ui.askText(question), std::optional<QString>(QStringLiteral("c")));
    EXPECT_EQ(title, QStringLiteral("Merkmal einfügen"));
    // The prompt gets the same treatment of "\n\r" as the text of a box.
    EXPECT_EQ(label, QStringLiteral("Merkmal?\nHinweis:"));
    EXPECT_EQ(start, QStringLiteral("A"));

    whenShown<QInputDialog>([](QInputDialog* box) { box->reject(); });
    // A cancelled question gives no value at all, so the caller can tell it from an empty text
    // that was confirmed.
    EXPECT_FALSE(ui.askText(question).has_value());
}

TEST(QtMessageServiceTest, AMaskedQuestionHidesWhatIsTyped)
{
    QtMessageService ui(QStringLiteral("KVQPC32"));
    // Starts as Normal, so the check below holds only if the dialog was seen and really was
    // masked.
    QLineEdit::EchoMode mode = QLineEdit::Normal;
    whenShown<QInputDialog>([&](QInputDialog* box) {
        mode = box->textEchoMode();
        box->setTextValue(QStringLiteral("geheim"));
        box->accept();
    });
    TextQuestion question{QStringLiteral("Kennwort?"), QStringLiteral("Notausgang"), {}};
    question.masked = true;
    // Masking changes only what is displayed; the caller gets the text as typed.
    EXPECT_EQ(ui.askText(question), std::optional<QString>(QStringLiteral("geheim")));
    EXPECT_EQ(mode, QLineEdit::Password);
}

TEST(QtMessageServiceTest, AnArmedBoxShowsItsNewCaptions)
{
    QtMessageService ui(QStringLiteral("KVQPC32"));
    QStringList captions;
    whenBoxShows([&](QMessageBox* box) {
        // The captions are gathered before the click, which closes the box.
        for (QAbstractButton* b : box->buttons())
            captions.append(b->text());
        if (QPushButton* b = buttonWithText(box, QStringLiteral("Schlüsseltab.")))
            b->click();
    });
    // Must come before show: the box opened next takes the new captions, although its message
    // brings none.
    ui.armButtonCaptions();
    // "Schlüsseltab." stands on the No button, so pressing it answers No. The captions change the
    // wording but not the answers.
    EXPECT_EQ(ui.show({QStringLiteral("Wohin?"), QStringLiteral("Hilfen zu KVQPC"), Icon::Question,
                       Buttons::YesNoCancel, 0, {}}),
              Answer::No);
    EXPECT_EQ(captions.size(), 3);  // Cancel keeps its standard caption
    EXPECT_TRUE(captions.contains(QStringLiteral("Eintrag.-hilfen")));
    EXPECT_TRUE(captions.contains(QStringLiteral("Schlüsseltab.")));
}

TEST(QtMessageServiceTest, ConvertsTheProgramsFileFiltersToQtFilters)
{
    // The program's string alternates description and pattern, divided by "|", so four parts make
    // two filters. A Qt filter carries its pattern in the brackets. "*.*" becomes "*", which also
    // fits names without a dot.
    EXPECT_EQ(QtMessageService::qtFilters(QStringLiteral("Textdateien (*.txt)|*.txt|Alle Dateien (*.*)|*.*")),
              (QStringList{QStringLiteral("Textdateien (*.txt)"), QStringLiteral("Alle Dateien (*)")}));
    EXPECT_EQ(QtMessageService::qtFilters(QStringLiteral("Excel (*.xls)|*.xls")),
              (QStringList{QStringLiteral("Excel (*.xls)")}));
    // An empty string gives an empty list, not a list with one empty filter.
    EXPECT_TRUE(QtMessageService::qtFilters(QString()).isEmpty());
}

// A name typed without an extension is saved under the extension of the
// filter chosen, as the filter promises; a name with one, a filter of every
// file and an extension the caller gives stay as they are.
TEST(QtMessageServiceTest, ASavedNameTakesTheExtensionOfItsFilter)
{
    QtMessageService ui(QStringLiteral("KVQPC32"));
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString kinds = QStringLiteral("Textdateien (*.txt)|*.txt|PDF-Dateien (*.pdf)|*.pdf|Alle Dateien (*.*)|*.*");
    struct Case {
        const char* name;
        // Counts from 1: in kinds, 1 is the text filter, 2 the PDF filter and 3 every file.
        int filterIndex;
        QString defaultSuffix;
        QString typed;
        QString saved;
    };
    // Of these cases, "lehrer.csv" keeps its extension although the text filter is chosen, and
    // "sicherung" becomes "sicherung.mdb" under that same filter, so the caller's extension goes
    // before the filter's.
    const Case cases[] = {
        {"the first filter", 1, {}, QStringLiteral("lehrer_gesamt"), QStringLiteral("lehrer_gesamt.txt")},
        {"the second filter", 2, {}, QStringLiteral("lehrer_gesamt"), QStringLiteral("lehrer_gesamt.pdf")},
        {"every file", 3, {}, QStringLiteral("lehrer_gesamt"), QStringLiteral("lehrer_gesamt")},
        {"a name with its extension", 1, {}, QStringLiteral("lehrer.csv"), QStringLiteral("lehrer.csv")},
        {"the caller's extension", 1, QStringLiteral("mdb"), QStringLiteral("sicherung"), QStringLiteral("sicherung.mdb")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        whenShown<QFileDialog>([&](QFileDialog* dialog) {
            // "fileNameEdit" is the object name of the input line in Qt's own file dialog, so the
            // test depends on that dialog and not the desktop's native one.
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_TRUE(edit);
            edit->setText(c.typed);
            // accept is protected in QFileDialog, so it is called by its name through the
            // meta-object.
            QMetaObject::invokeMethod(dialog, "accept");
        });
        const std::optional<QString> chosen = ui.chooseFile({.mode = FileDialogMode::Save,
                                                             .title = QStringLiteral("Datenexport"),
                                                             .filter = kinds,
                                                             .filterIndex = c.filterIndex,
                                                             .initDir = folder.path(),
                                                             .defaultSuffix = c.defaultSuffix});
        // Checked before the value is used, as a cancelled dialog gives none.
        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(QFileInfo(*chosen).fileName(), c.saved);
    }
    // An open dialog takes the name as it is.
    ASSERT_TRUE(QFile(folder.filePath(QStringLiteral("liste"))).open(QIODevice::WriteOnly));
    whenShown<QFileDialog>([&](QFileDialog* dialog) {
        // "liste" was created just above, so the dialog has an existing file to accept. The name
        // must come back without an extension.
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("liste"));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    const std::optional<QString> opened =
        ui.chooseFile({.mode = FileDialogMode::Open, .filter = kinds, .filterIndex = 3, .initDir = folder.path()});
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(QFileInfo(*opened).fileName(), QStringLiteral("liste"));
}

// The file list writes sizes and dates as German does, whatever the
// environment's locale: the tests run under C.UTF-8, where Qt alone writes
// "722 bytes" and "17 Dec 2026".
TEST(QtMessageServiceTest, TheFileListWritesSizesAndDatesInGerman)
{
    QtMessageService ui(QStringLiteral("KVQPC32"));
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    struct Case {
        const char* name;
        qint64 bytes;
        QString size;
    };
    // Sizes are in steps of 1024 with a decimal comma: 2048 / 1024 = 2,00 KiB, and 3 MiB plus 512
    // KiB = 3,50 MiB. Below 1024 the plain number of bytes is shown.
    const Case cases[] = {
        {"a.txt", 722, QStringLiteral("722 Bytes")},
        {"b.txt", 2048, QStringLiteral("2,00 KiB")},
        {"c.txt", 3 * 1024 * 1024 + 512 * 1024, QStringLiteral("3,50 MiB")},
    };
    const QDateTime stamp(QDate(2026, 12, 17), QTime(14, 35, 21));
    for (const Case& c : cases) {
        QFile f(folder.filePath(QString::fromLatin1(c.name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Gives the file its length without writing content, as the list shows only the size.
        ASSERT_TRUE(f.resize(c.bytes));
        // The time can be set only while the file is open, and it comes after the resize, which
        // would itself change the modification time.
        ASSERT_TRUE(f.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("ordner")));

    QMap<QString, QStringList> shown;  // name: size, date
    whenShown<QFileDialog>([&](QFileDialog* dialog) {
        // "treeView" is the object name of the detailed list in Qt's own file dialog.
        auto* list = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_TRUE(list);
        QAbstractItemModel* model = list->model();
        QElapsedTimer waited;
        waited.start();
        // The file system model reads the folder in the background, so events must run until the
        // three files and the subfolder are there. The limit of 5 seconds keeps a missing entry
        // from blocking the test.
        while (model->rowCount(list->rootIndex()) < 4 && waited.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        // The model's columns are name 0, size 1, type 2 and date 3; the type is left out. Rows
        // are stored by name, so their sort order does not matter.
        for (int r = 0; r < model->rowCount(list->rootIndex()); ++r) {
            const QModelIndex name = model->index(r, 0, list->rootIndex());
            shown[name.data().toString()] = {model->index(r, 1, list->rootIndex()).data().toString(),
                                             model->index(r, 3, list->rootIndex()).data().toString()};
        }
        dialog->reject();
    });
    // The dialog was only looked at and then rejected, so no file comes back.
    EXPECT_FALSE(ui.chooseFile({.mode = FileDialogMode::Open, .initDir = folder.path()}).has_value());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A file missing from the list gives an empty row here, which the size check catches
        // before at() is used.
        const QStringList row = shown.value(QString::fromLatin1(c.name));
        ASSERT_EQ(row.size(), 2);
        EXPECT_EQ(row.at(0), c.size);
        // The stamp 14:35:21 of 17 December 2026 is shown with a two-digit year and without
        // seconds.
        EXPECT_EQ(row.at(1), QStringLiteral("17.12.26 14:35"));
    }
    // A folder has no size; its date is German as well.
    const QStringList folderRow = shown.value(QStringLiteral("ordner"));
    ASSERT_EQ(folderRow.size(), 2);
    // Without a "B" the text can be neither "Bytes" nor a unit such as "KiB".
    EXPECT_FALSE(folderRow.at(0).contains(u'B')) << folderRow.at(0).toStdString();
    // The test sets no time for the folder, so there is no fixed date to compare with.
    EXPECT_FALSE(folderRow.at(1).contains(QStringLiteral("Dec"))) << folderRow.at(1).toStdString();
}

TEST(QtMessageServiceTest, BusyCursorHasNoNesting)
{
    QtMessageService ui(QStringLiteral("KVQPC32"));
    ui.setBusyCursor(true);
    // Qt keeps override cursors on a stack, where two pushes need two restores. The single false
    // below must clear the cursor, so this second true must not push another.
    ui.setBusyCursor(true);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    ui.setBusyCursor(false);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// A status bar of a shown window, whose paints are counted.
class CountedStatusBar : public QObject {
public:
    // The order matters: the window is shown and its first paints are run off before the counter
    // goes back to 0, so paints counts only what happens afterwards.
    CountedStatusBar()
    {
        // The window takes ownership of the bar, which therefore is not deleted here.
        window.setStatusBar(bar);
        window.resize(400, 200);
        window.show();
        bar->installEventFilter(this);
        waitUntil([this] { return window.isVisible(); });
        QCoreApplication::processEvents();
        paints = 0;
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // The paint is only counted; false lets the event go on to the bar.
        return false;
    }
    // Runs the event loop until the condition holds or 5 seconds have passed. It does not report a
    // timeout, so the callers check the result themselves.
    static void waitUntil(const std::function<bool()>& done)
    {
        QElapsedTimer limit;
        limit.start();
        while (!done() && limit.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    QMainWindow window;
    QStatusBar* bar = new QStatusBar;
    int paints = 0;
};

// A run's progress shows at the pace of its clock: the first text at once,
// those within the interval not, the latest of them once the interval has
// passed and the window's events run; a paint only then, never while the
// run gives the texts.
TEST(QtMessageServiceTest, ProgressShowsAtTheClocksPaceAndItsLatestText)
{
    // Declared before the service, so the bar outlives the service that writes to it.
    CountedStatusBar shown;
    QtMessageService ui(QStringLiteral("KVQPC32"));
    ui.setStatusBar(shown.bar);
    ProgressPace::TimePoint now{};
    // The service reads the time from the test's own variable, so time passes for it only when the
    // test adds to it. How long the loop really takes has no influence.
    ui.setProgressClock([&now] { return now; });

    ui.showProgress(QStringLiteral("Satz 1, bitte warten..."));
    EXPECT_EQ(shown.bar->currentMessage(), u"Satz 1, bitte warten...");
    for (int n = 2; n <= 500; ++n) {
        now += std::chrono::microseconds(100);  // 50 ms for the 500 records
        ui.showProgress(u"Satz " + QString::number(n) + u", bitte warten...");
    }
    // The clock has moved by 499 * 0.1 = 49.9 ms, which is still within the interval, so texts 2
    // to 500 were held back and the last of them is pending.
    EXPECT_EQ(shown.bar->currentMessage(), u"Satz 1, bitte warten...");
    // The first text did change the bar, but the paint waits for the event loop, which has not run
    // since.
    EXPECT_EQ(shown.paints, 0) << "painted inside the run";

    // 75 ms after the first text the latest one is due.
    now += std::chrono::milliseconds(30);
    // The clock now stands at 79.9 ms. No further showProgress call follows, so the pending text
    // must come up through the events run here.
    CountedStatusBar::waitUntil([&] { return shown.bar->currentMessage() == u"Satz 500, bitte warten..."; });
    EXPECT_EQ(shown.bar->currentMessage(), u"Satz 500, bitte warten...");
    // Waited for separately, because the new text is set before the bar is painted with it.
    CountedStatusBar::waitUntil([&] { return shown.paints > 0; });
    EXPECT_GE(shown.paints, 1);

    // Once due, the next text shows at once again.
    now += ProgressPace::kInterval;
    ui.showProgress(QStringLiteral("Satz 501, bitte warten..."));
    EXPECT_EQ(shown.bar->currentMessage(), u"Satz 501, bitte warten...");
}

// "Bereit" and a run's outcome show at once, without a forced paint, and a
// pending progress text never shows after them.
TEST(QtMessageServiceTest, AStatusLineShowsAtOnceAndReplacesPendingProgress)
{
    CountedStatusBar shown;
    QtMessageService ui(QStringLiteral("KVQPC32"));
    ui.setStatusBar(shown.bar);
    ProgressPace::TimePoint now{};
    ui.setProgressClock([&now] { return now; });

    // This text shows at once. The clock does not move, so the next one is held back and is
    // pending when "Bereit" comes.
    ui.showProgress(QStringLiteral("Klasse 01, bitte warten..."));
    ui.showProgress(QStringLiteral("Klasse 02, bitte warten..."));
    ui.setStatusLine(QStringLiteral("Bereit"));
    EXPECT_EQ(shown.bar->currentMessage(), u"Bereit");
    // Setting the line only asks for a paint; none may happen before events run.
    EXPECT_EQ(shown.paints, 0);

    // By this clock a text still held back would now be overdue.
    now += std::chrono::seconds(1);
    QTimer settled;
    settled.setSingleShot(true);
    // A real timer of twice the interval, run besides the test's clock, leaves time for a leftover
    // progress text to come up if it had not been dropped.
    settled.start(2 * ProgressPace::kInterval);
    CountedStatusBar::waitUntil([&] { return !settled.isActive(); });
    EXPECT_EQ(shown.bar->currentMessage(), u"Bereit");
    // By now events have run, so the paint that was not forced has taken place.
    EXPECT_GE(shown.paints, 1);
}

// The buttons of every kind of box speak German also where Qt's own
// translation is not installed (as here, before the last test loads it).
TEST(QtMessageServiceTest, BoxButtonsSpeakGermanWithoutQtsTranslation)
{
    QtMessageService ui(QStringLiteral("KVQPC32"));
    const struct {
        Buttons buttons;
        QStringList captions;
    } cases[] = {
        {Buttons::Ok, {QStringLiteral("OK")}},
        {Buttons::OkCancel, {QStringLiteral("OK"), QStringLiteral("Abbrechen")}},
        {Buttons::YesNo, {QStringLiteral("Ja"), QStringLiteral("Nein")}},
        {Buttons::YesNoCancel, {QStringLiteral("Ja"), QStringLiteral("Nein"), QStringLiteral("Abbrechen")}},
        {Buttons::AbortRetryIgnore,
         {QStringLiteral("Abbrechen"), QStringLiteral("Wiederholen"), QStringLiteral("Ignorieren")}},
        {Buttons::RetryCancel, {QStringLiteral("Wiederholen"), QStringLiteral("Abbrechen")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.captions.join(u'/').toStdString());
        QStringList shown;
        QString pressed;
        whenBoxShows([&](QMessageBox* box) {
            // Captions are compared without the "&" of their mnemonics, here and below.
            for (QAbstractButton* b : box->buttons())
                shown.append(b->text().remove(u'&'));
            QAbstractButton* last = box->buttons().value(box->buttons().size() - 1);
            // Noted before the click, which closes the box.
            pressed = last->text().remove(u'&');
            last->click();
        });
        // Title, icon and the other members keep their defaults.
        const Answer answer = ui.show({.text = QStringLiteral("Weiter?"), .buttons = c.buttons});
        // Both lists are sorted, since buttons() need not give the buttons in the order of the
        // table.
        QStringList expected = c.captions;
        expected.sort();
        shown.sort();
        EXPECT_EQ(shown, expected) << shown.join(u'|').toStdString();
        // The pressed caption still gives its own answer.
        EXPECT_EQ(standardCaptionOf(answer).remove(u'&'), pressed) << pressed.toStdString();
    }
}


// Qt's own dialogs speak German once the program loaded Qt's translation:
// the question box's standard buttons, the folder dialog and the text
// question. (Last in this file: the translation stays for the process.)
TEST(QtMessageServiceTest, StandardDialogsSpeakGerman)
{
    // Without the translation the checks below would say nothing about the service, so the test
    // stops here.
    ASSERT_TRUE(InstallGermanQtTranslations()) << "qtbase_de.qm is missing (package qt6-translations-l10n)";
    QtMessageService ui(QStringLiteral("KVQPC32"));

    QStringList boxButtons;
    whenBoxShows([&](QMessageBox* box) {
        for (QAbstractButton* b : box->buttons())
            boxButtons.append(b->text().remove(u'&'));
        box->reject();
    });
    (void)ui.show({.text = QStringLiteral("Weiter?"), .buttons = Buttons::YesNoCancel});
    // The order of the buttons is left open; only the captions count.
    boxButtons.sort();
    EXPECT_EQ(boxButtons, (QStringList{QStringLiteral("Abbrechen"), QStringLiteral("Ja"), QStringLiteral("Nein")}));

    QStringList folderTexts;
    whenShown<QFileDialog>([&](QFileDialog* dialog) {
        // Hidden labels and buttons are left out, as only texts the user can see have to be
        // German.
        for (QLabel* label : dialog->findChildren<QLabel*>())
            if (label->isVisible())
                folderTexts.append(label->text());
        // Buttons that show just an icon have no text, so their tooltip is taken instead.
        for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
            if (b->isVisible())
                folderTexts.append(b->text().isEmpty() ? b->toolTip() : b->text());
        dialog->reject();
    });
    EXPECT_FALSE(ui.chooseFolder(QStringLiteral("Ordner wählen")).has_value());
    EXPECT_TRUE(folderTexts.contains(QStringLiteral("Abbrechen"))) << folderTexts.join(u'|').toStdString();
    EXPECT_TRUE(folderTexts.contains(QStringLiteral("Verzeichnis:"))) << folderTexts.join(u'|').toStdString();
    // contains compares whole entries, so a caption is found here only if it is spelled exactly
    // so, with its "&" where it has one.
    for (const QString& english : {QStringLiteral("Cancel"), QStringLiteral("Directory:"), QStringLiteral("Look in:"),
                                   QStringLiteral("&Choose"), QStringLiteral("Back")})
        EXPECT_FALSE(folderTexts.contains(english)) << english.toStdString();

    QStringList inputButtons;
    whenShown<QInputDialog>([&](QInputDialog* dialog) {
        // The buttons are looked up as child widgets, because QInputDialog gives no list of them
        // as QMessageBox does.
        for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
            inputButtons.append(b->text().remove(u'&'));
        dialog->reject();
    });
    EXPECT_FALSE(ui.askText({.prompt = QStringLiteral("Name?")}).has_value());
    inputButtons.sort();
    EXPECT_EQ(inputButtons, (QStringList{QStringLiteral("Abbrechen"), QStringLiteral("OK")}));
}

}  // namespace

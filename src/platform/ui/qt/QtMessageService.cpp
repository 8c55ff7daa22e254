#include "platform/ui/qt/QtMessageService.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTreeView>

namespace platform::ui {

namespace {

// The file list of Qt's file dialog writes sizes and dates in the
// formats of the process's system locale, which is English wherever the
// environment names none: the program writes them in German, as it writes
// every other number and date.
class GermanFileListFormats : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::DisplayRole && index.isValid()) {
            const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
            const QModelIndex source = mapToSource(index);
            if (files && index.column() == 1 && !files->isDir(source))
                return german().formattedDataSize(files->size(source));
            if (files && index.column() == 3)
                return german().toString(files->lastModified(source), QLocale::ShortFormat);
        }
        return QIdentityProxyModel::data(index, role);
    }

private:
    static QLocale german() { return QLocale(QLocale::German, QLocale::Germany); }
};

// Qt's own file dialog lists sizes and dates in German; a desktop's dialog
// follows the desktop's language anyway.
void UseGermanFileList(QFileDialog& dialog)
{
    dialog.setProxyModel(new GermanFileListFormats(&dialog));
}

QMessageBox::StandardButton standardButtonOf(Answer a)
{
    switch (a) {
    case Answer::Ok: return QMessageBox::Ok;
    case Answer::Cancel: return QMessageBox::Cancel;
    case Answer::Yes: return QMessageBox::Yes;
    case Answer::No: return QMessageBox::No;
    case Answer::Abort: return QMessageBox::Abort;
    case Answer::Retry: return QMessageBox::Retry;
    case Answer::Ignore: return QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon qtIconOf(Icon icon)
{
    switch (icon) {
    case Icon::None: return QMessageBox::NoIcon;
    case Icon::Information: return QMessageBox::Information;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// A message box whose copy key (Ctrl+C) puts its title and text on the
// clipboard, as the system's message boxes do: its text is not selectable.
class CopyableMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Copy)) {
            QApplication::clipboard()->setText(windowTitle() + u'\n' + u'\n' + text());
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
};

}  // namespace

QString boxText(const QString& text)
{
    // The program's texts break lines with CR LF before the main window is
    // shown and with LF CR afterwards. A label breaks CR LF as one line but
    // LF CR as two, so LF CR becomes LF; the pairs are read from the left,
    // so that the empty line of CR LF CR LF stays.
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
        if (c == u'\r' && next == u'\n') {
            out += QStringLiteral("\r\n");
            ++i;
        } else if (c == u'\n' && next == u'\r') {
            out += u'\n';
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

QtMessageService::QtMessageService(QString defaultTitle) : m_defaultTitle(std::move(defaultTitle))
{
    m_progressDue.setSingleShot(true);
    m_progressDue.callOnTimeout([this] { showPendingProgress(); });
}

namespace {

// Qt lets a menu item the mouse passes over put its status tip into the
// status line, and an item without a tip empties it: the line went blank
// after the first use of a menu. The program's own text comes back instead.
const char kStatusText[] = "statusText";

class StatusTextKeeper : public QObject {
public:
    explicit StatusTextKeeper(QStatusBar* bar) : QObject(bar), m_bar(bar) {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::StatusTip || !static_cast<QStatusTipEvent*>(event)->tip().isEmpty())
            return false;
        const QString text = m_bar->property(kStatusText).toString();
        if (m_bar->currentMessage() != text)
            m_bar->showMessage(text);
        return true;
    }

private:
    QStatusBar* m_bar;
};

}  // namespace

void QtMessageService::setStatusBar(QStatusBar* bar)
{
    m_statusBar = bar;
    if (bar && bar->window())
        bar->window()->installEventFilter(new StatusTextKeeper(bar));
}

void QtMessageService::setParentWindow(QWidget* parent)
{
    m_parent = parent;
}

Answer QtMessageService::showBox(const Message& message)
{
    CopyableMessageBox box(m_parent);
    box.setWindowTitle(message.title.isEmpty() ? m_defaultTitle : message.title);
    box.setText(boxText(message.text));
    // The text is read and copied whole, not selected with the mouse: a
    // selectable label lays its text out as a document, anew for every size
    // the box tries, and a long notice took milliseconds to appear.
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
        label->setTextInteractionFlags(Qt::NoTextInteraction);
    box.setIcon(qtIconOf(message.icon));

    const QList<Answer> answers = answersOf(message.buttons);
    QList<QAbstractButton*> buttons;
    for (int i = 0; i < answers.size(); ++i) {
        QPushButton* b = box.addButton(standardButtonOf(answers.at(i)));
        // The program's own German captions: Qt's translation may be
        // missing on a school's machine, and its buttons would speak English.
        if (i < message.customCaptions.size() && !message.customCaptions.at(i).isEmpty())
            b->setText(message.customCaptions.at(i));
        else
            b->setText(standardCaptionOf(answers.at(i)));
        buttons.append(b);
    }
    const int def = (message.defaultButton >= 0 && message.defaultButton < buttons.size())
                        ? message.defaultButton : 0;
    box.setDefaultButton(static_cast<QPushButton*>(buttons.at(def)));
    // The close button answers Cancel, else No, else the only button. A
    // question that must not be answered for the user gets a Cancel of its
    // own that only Escape and the close button reach.
    QAbstractButton* escapeOnly = nullptr;
    if (message.escapeCancels && !answers.contains(Answer::Cancel)) {
        escapeOnly = box.addButton(QMessageBox::Cancel);
        escapeOnly->hide();
        box.setEscapeButton(escapeOnly);
    } else if (answers.contains(Answer::Cancel))
        box.setEscapeButton(buttons.at(answers.indexOf(Answer::Cancel)));
    else if (answers.contains(Answer::No))
        box.setEscapeButton(buttons.at(answers.indexOf(Answer::No)));
    else if (answers.size() == 1)
        box.setEscapeButton(buttons.at(0));

    const bool wasBusy = QGuiApplication::overrideCursor() != nullptr;
    if (wasBusy)
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    box.exec();
    if (wasBusy)
        QGuiApplication::restoreOverrideCursor();

    QAbstractButton* clicked = box.clickedButton();
    if (escapeOnly && clicked == escapeOnly)
        return Answer::Cancel;
    const int index = buttons.indexOf(clicked);
    if (index >= 0)
        return answers.at(index);
    return answers.contains(Answer::Cancel) || escapeOnly ? Answer::Cancel : answers.last();
}

QStringList QtMessageService::qtFilters(const QString& filter)
{
    QStringList out;
    const QStringList parts = filter.split(u'|');
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts.at(i).trimmed();
        const int paren = name.indexOf(u'(');
        if (paren > 0)
            name = name.left(paren).trimmed();
        QStringList patterns = parts.at(i + 1).split(u';', Qt::SkipEmptyParts);
        for (QString& p : patterns) {
            p = p.trimmed();
            if (p == u"*.*")
                p = QStringLiteral("*");
        }
        out.append(name + u" (" + patterns.join(u' ') + u')');
    }
    return out;
}

namespace {

// The extension a Qt filter stands for: "txt" for "Textdateien (*.txt)";
// empty for a filter of every file or of several kinds.
QString SuffixOfFilter(const QString& filter)
{
    const qsizetype open = filter.lastIndexOf(u'(');
    const qsizetype close = filter.lastIndexOf(u')');
    if (open < 0 || close < open)
        return {};
    const QStringList patterns = filter.mid(open + 1, close - open - 1).split(u' ', Qt::SkipEmptyParts);
    if (patterns.size() != 1 || !patterns.first().startsWith(u"*."))
        return {};
    const QString suffix = patterns.first().mid(2);
    for (const QChar c : suffix)
        if (!c.isLetterOrNumber())
            return {};
    return suffix;
}

}  // namespace

std::optional<QString> QtMessageService::chooseFile(const FileDialogRequest& request)
{
    QFileDialog dialog(m_parent, request.title);
    UseGermanFileList(dialog);
    dialog.setAcceptMode(request.mode == FileDialogMode::Save ? QFileDialog::AcceptSave
                                                             : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.mode == FileDialogMode::Save ? QFileDialog::AnyFile
                                                           : QFileDialog::ExistingFile);
    if (!request.confirmOverwrite)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = qtFilters(request.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        const int idx = request.filterIndex - 1;
        if (idx >= 0 && idx < filters.size())
            dialog.selectNameFilter(filters.at(idx));
    }
    if (!request.initDir.isEmpty())
        dialog.setDirectory(request.initDir);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (!request.defaultSuffix.isEmpty()) {
        dialog.setDefaultSuffix(request.defaultSuffix);
    } else if (request.mode == FileDialogMode::Save) {
        // A name typed without an extension is saved under the extension of
        // the kind of file chosen in the dialog, as its filter promises.
        dialog.setDefaultSuffix(SuffixOfFilter(dialog.selectedNameFilter()));
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&dialog](const QString& filter) { dialog.setDefaultSuffix(SuffixOfFilter(filter)); });
    }
    // The file list shows each file's size, kind and date whole once its
    // folder is read, however narrow the columns were made for the names.
    auto* files = dialog.findChild<QFileSystemModel*>();
    auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (files && list)
        QObject::connect(files, &QFileSystemModel::directoryLoaded, list, [list] {
            for (int c = 1; c < list->model()->columnCount(list->rootIndex()); ++c)
                list->resizeColumnToContents(c);
        });
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen.first();
}

std::optional<QString> QtMessageService::chooseFolder(const QString& title, const QString& startFolder)
{
    QFileDialog dialog(m_parent, title, startFolder);
    UseGermanFileList(dialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

std::optional<QString> QtMessageService::askText(const TextQuestion& question)
{
    bool ok = false;
    const QString title = question.title.isEmpty() ? m_defaultTitle : question.title;
    const QString text = QInputDialog::getText(m_parent, title, boxText(question.prompt), question.masked ? QLineEdit::Password : QLineEdit::Normal,
                                               question.defaultText, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

void QtMessageService::setStatusLine(const QString& text)
{
    m_progressDue.stop();
    m_pendingProgress.clear();
    showOnStatusBar(text);
}

void QtMessageService::showProgress(const QString& text)
{
    m_pendingProgress = text;
    if (m_pace.due()) {
        m_progressDue.stop();
        showOnStatusBar(text);
    } else if (!m_progressDue.isActive()) {
        m_progressDue.start(m_pace.untilDue());
    }
}

void QtMessageService::setProgressClock(ProgressPace::Clock clock)
{
    m_pace = ProgressPace(std::move(clock));
}

void QtMessageService::showPendingProgress()
{
    if (!m_pace.due()) {
        m_progressDue.start(m_pace.untilDue());
        return;
    }
    showOnStatusBar(m_pendingProgress);
}

// The text is painted with the window's next events: a paint forced here
// ran once per record of a check and cost most of its time.
void QtMessageService::showOnStatusBar(const QString& text)
{
    if (m_statusBar)
        m_statusBar->setProperty(kStatusText, text);
    if (m_statusBar && m_statusBar->currentMessage() != text)
        m_statusBar->showMessage(text);
}

void QtMessageService::processEvents()
{
    QCoreApplication::processEvents();
}

void QtMessageService::setBusyCursor(bool busy)
{
    if (busy) {
        if (QGuiApplication::overrideCursor())
            QGuiApplication::changeOverrideCursor(Qt::WaitCursor);
        else
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }
}

void QtMessageService::beep()
{
    QApplication::beep();
}

}  // namespace platform::ui

/*
 * Checks how a numeric file kind becomes a file dialog and what comes back from it. A test puts
 * the kind into the import state, PrepareFileDialog turns it into title, filter, name, flags and
 * folder in the app's setup state, and ShowSave or ShowOpen then puts up a dialog from that state.
 * The dialogs are answered from a queue in the test app, which also records each request, so an
 * answer has to be queued before the dialog is shown.
 */
#include "core/setup/FileDialogKinds.h"

#include "core/App.h"
#include "support/TestApp.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace core;
using platform::ui::FileDialogMode;
using testing_support::TestApp;

namespace {

// Descriptions and patterns alternate between the bars, and their order counts: kind 37 expects
// the same two pairs the other way round.
const QString kText = QStringLiteral("Textdateien (*.txt)|*.txt|Alle Dateien (*.*)|*.*");

class FileDialogKindsTest : public ::testing::Test {
protected:
    // The trailing slash matters, because the folder expected for kind 16 is this text with
    // "sichern" appended directly.
    void SetUp() override { t.app.paths.DefaultDataDir = QStringLiteral("/daten/KVQPC32/KVQ/"); }
    // Returns a reference to the live dialog state, not a copy, so a later call changes what an
    // earlier result shows.
    const FileDialogState& prepare(int kind)
    {
        t.app.import.FileKindCode = kind;
        PrepareFileDialog(t.app);
        return t.app.setup.FileDialog;
    }
    TestApp t;
};

TEST_F(FileDialogKindsTest, EachKindGetsItsTitleFilterNameFlagsAndFolder)
{
    struct Case {
        int kind;
        // A UTF-16 literal keeps the umlauts independent of the compiler's narrow character set;
        // fromUtf16 reads it up to its terminating null.
        const char16_t* title;
        QString filter;
        QString fileName;
        int flags;
        QString initDir;
    };
    const QString data = QStringLiteral("/daten/KVQPC32/KVQ/");
    const QString access = QStringLiteral("Microsoft Access (*.mdb)|*.mdb|Alle Dateien (*.*)|*.*");
    const Case cases[] = {
        {15, u"Abteilungsdaten speichern", kText, {}, 6, data},
        {16, u"Sichern nach...", QStringLiteral("Zipdateien (*.zip)|*.zip|Alle Dateien (*.*)|*.*"), {}, 6,
         data + u"sichern"},
        {17, u"Datei für Schulträger speichern", kText, {}, 6, data},
        {18, u"Datei für Bezirksregierung speichern", kText, {}, 6, data},
        {20, u"UVD.TXT auswählen", kText, QStringLiteral("UVD.txt"), 6, data},
        {21, u"UVD.XLS auswählen", QStringLiteral("Excel (*.xls)|*.xls"), {}, 6, data},
        {22, u"ABI.TXT auswählen", kText, QStringLiteral("ABI.TXT"), 6, data},
        {23, u"ABI.XLS auswählen", QStringLiteral("Excel (*.xls)|*.xls"), {}, 6, data},
        {24, u"EXTERN.DAT (kurz) auswählen",
         QStringLiteral("Dateien (*.dat)|*.dat|Textdateien (*.txt)|*.txt|Alle Dateien (*.*)|*.*"), {}, 6, data},
        {25, u"EXTERN.DAT (lang) auswählen",
         QStringLiteral("Dateien (*.dat)|*.dat|Textdateien (*.txt)|*.txt|Alle Dateien (*.*)|*.*"), {}, 6, data},
        {26, u"Lehrerdaten auswählen", kText, QStringLiteral("lehrer.txt"), 6, data},
        {30, u"Microsoft Access-Datenbank auswählen", access, {}, 4, data},
        {32, u"Microsoft Access-Datenbank auswählen", access, {}, 4, data},
        {34, u"Datei mit Vertretungsdaten auswählen", kText, {}, 6, data},
        {35, u"Datei mit Vergleichsdaten auswählen", kText, {}, 6, data},
        {37, u"Abteilungsdaten auswählen", QStringLiteral("Alle Dateien (*.*)|*.*|Textdateien (*.txt)|*.txt"), {}, 6,
         data},
        {39, u"Schlüsseldatei suchen", QStringLiteral("Schlüsseldatei privat (*.sec)|*.sec|Alle Dateien (*.*)|*.*"),
         {}, 6, QDir::rootPath()},
        {42, u"Datei auswählen", QStringLiteral("Alle Dateien (*.*)|*.*"), {}, 6, data},
    };
    // All rows run on one app, so each also proves that nothing leaks from the row before: kind 21
    // must clear the "UVD.txt" of kind 20, and kind 34 must bring the flags back from 4 to 6.
    for (const Case& c : cases) {
        // Puts the kind into failure messages, as all rows share the same checks.
        SCOPED_TRACE(c.kind);
        const FileDialogState& d = prepare(c.kind);
        EXPECT_EQ(d.DialogTitle, QString::fromUtf16(c.title));
        EXPECT_EQ(d.Filter, c.filter);
        EXPECT_EQ(d.FileName, c.fileName);
        EXPECT_EQ(d.Flags, c.flags);
        EXPECT_EQ(d.InitDir, c.initDir);
        EXPECT_EQ(d.FilterIndex, 1);
        EXPECT_TRUE(d.CancelError);
    }
}

TEST_F(FileDialogKindsTest, ImportKindsProposeTheFileInTheLastImportFolder)
{
    EXPECT_EQ(prepare(19).FileName, QStringLiteral("SIM.TXT"));
    EXPECT_EQ(prepare(19).DialogTitle, QStringLiteral("SIM.TXT auswählen"));
    t.app.import.ImportFolder = QStringLiteral("/home/schule/export/");
    // The name is proposed as folder plus file name, "/home/schule/export/" and "SIM.TXT". The
    // kind has to be prepared again for a changed folder to show.
    EXPECT_EQ(prepare(19).FileName, QStringLiteral("/home/schule/export/SIM.TXT"));
    EXPECT_EQ(prepare(41).FileName, QStringLiteral("/home/schule/export/Adressen.TXT"));
    EXPECT_EQ(prepare(41).DialogTitle, QStringLiteral("Adressen.TXT auswählen"));
}

TEST_F(FileDialogKindsTest, AnUnlistedKindKeepsFilterAndFlagsButResetsTheRest)
{
    // Kind 22 leaves a file name and a title of its own behind, so that the reset by kind 99 can
    // be seen.
    prepare(22);
    // Moved off 1 by hand, since preparing a kind sets it to 1 and the reset would otherwise go
    // unnoticed.
    t.app.setup.FileDialog.FilterIndex = 2;
    const FileDialogState& d = prepare(99);
    EXPECT_EQ(d.DialogTitle, QStringLiteral("Datei auswählen"));
    EXPECT_EQ(d.Filter, kText);
    EXPECT_EQ(d.Flags, 6);
    EXPECT_TRUE(d.FileName.isEmpty());
    EXPECT_EQ(d.InitDir, QStringLiteral("/daten/KVQPC32/KVQ/"));
    EXPECT_EQ(d.FilterIndex, 1);
}

TEST_F(FileDialogKindsTest, TheDialogIsShownAsPreparedAndACancelIsAnError)
{
    prepare(17);
    t.ui.queueFile(QStringLiteral("/tmp/schultraeger.txt"));
    const auto saved = ShowSave(t.app);
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(saved.value(), QStringLiteral("/tmp/schultraeger.txt"));
    // The chosen path is also written back into the dialog state, where kind 17 had left the name
    // empty.
    EXPECT_EQ(t.app.setup.FileDialog.FileName, QStringLiteral("/tmp/schultraeger.txt"));
    // Stops the test here if no dialog was recorded, because last() must not be called on an empty
    // list.
    ASSERT_EQ(t.ui.fileDialogs.size(), 1);
    const platform::ui::FileDialogRequest& r = t.ui.fileDialogs.last();
    EXPECT_EQ(r.mode, FileDialogMode::Save);
    EXPECT_EQ(r.title, QStringLiteral("Datei für Schulträger speichern"));
    EXPECT_EQ(r.filter, kText);
    EXPECT_EQ(r.initDir, QStringLiteral("/daten/KVQPC32/KVQ/"));
    EXPECT_TRUE(r.confirmOverwrite);

    prepare(31);
    t.ui.queueCancel();
    const auto opened = ShowOpen(t.app);
    ASSERT_FALSE(opened.ok());
    // A cancel arrives as a failed result with its own error number, not as an empty path.
    EXPECT_EQ(opened.error().number, kFileDialogCancelled);
    // The request is fetched anew because r refers to the save dialog, and recording another one
    // may have moved the list's elements.
    EXPECT_EQ(t.ui.fileDialogs.last().mode, FileDialogMode::Open);
    EXPECT_FALSE(t.ui.fileDialogs.last().confirmOverwrite);
}

}  // namespace

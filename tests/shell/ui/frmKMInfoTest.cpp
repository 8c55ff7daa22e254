/*
 * Checks the notice that tells the user about errors in the data: its captions and colours, what
 * its two buttons do, and how its text is laid out. Each test builds the window from its own
 * application state and passes a callback for the report button, or an empty one where that button
 * is not pressed. The last test writes a picture of the window and runs only when a target folder
 * is given in the environment.
 */
#include "shell/ui/frmKMInfo.h"

#include "core/App.h"
#include "platform/ui/Measures.h"
#include "support/TestApp.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using shell::ui::frmKMInfo;

namespace {

// Reads the first colour written in hexadecimal in the style sheet. Without a "#" the result is an
// invalid QColor, which does not equal the expected colours.
QColor background(const QLabel* label)
{
    // The colour is the label's style sheet background.
    const QString sheet = label->styleSheet();
    const qsizetype at = sheet.indexOf(u'#');
    // Seven characters are the "#" and six hexadecimal digits, as in #ff0000.
    return at < 0 ? QColor() : QColor(sheet.mid(at, 7));
}

TEST(frmKMInfo, LabelsColoursAndButtons)
{
    testing_support::TestApp t;
    int reports = 0;
    frmKMInfo w(t.app, [&] { ++reports; });
    EXPECT_EQ(w.windowTitle(), u"Information"_s);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
    // Windows colour numbers keep red in the lowest byte. 255 is therefore pure red, 33023 (hex
    // 80FF) is red 255 with green 128, an orange, and 65535 (hex FFFF) is yellow.
    EXPECT_EQ(background(w.lbllHarterFehler()), platform::ui::colorFromWindows(255));
    EXPECT_EQ(background(w.lblMussfehler()), platform::ui::colorFromWindows(33023));
    EXPECT_EQ(background(w.lblHinweise()), platform::ui::colorFromWindows(65535));
    EXPECT_TRUE(w.lblInfotext()->text().startsWith(u"In Ihren Daten sind Fehler festgestellt worden."_s));
    EXPECT_TRUE(w.lblInfotext()->text().endsWith(u"den einzelnen Eingabemasken unter dem Menüpunkt <Bearbeiten>."_s));
    EXPECT_EQ(w.Pruefbericht()->text(), u"Zum Prüfbericht"_s);

    w.show();
    w.Pruefbericht()->click();
    // The button does two things: it calls the callback once and closes the notice.
    EXPECT_EQ(reports, 1);
    EXPECT_FALSE(w.isVisible());

    t.app.options.RedWeaknessColours = true;
    // The option is set before this second window is built. The hard errors then get 16744703, hex
    // FF80FF, a pink instead of the red above.
    frmKMInfo pink(t.app, {});
    EXPECT_EQ(background(pink.lbllHarterFehler()), platform::ui::colorFromWindows(16744703));
    pink.show();
    pink.cmdOK()->click();
    EXPECT_FALSE(pink.isVisible());
}

// The notice's text as a layout shows it: every word of its eight lines in
// their order, a line break only where a thought ends (the last four lines
// flow into the fifth's paragraph), no run of blanks placing words, and the
// label wraps within the window and shows all its lines.
TEST(frmKMInfo, TextWrapsInParagraphsKeepingEveryWord)
{
    const QStringList lines{
        u"In Ihren Daten sind Fehler festgestellt worden. Eine Übersicht der Fehler finden Sie im Prüfbericht."_s,
        u"Diese können Sie über die Schaltfläche oder unter dem Menüpunkt <Prüfen> aufrufen."_s,
        u"Harte Fehler müssen bereinigt werden, da sonst keine Versanddatei erstellt werden kann."_s,
        u"Mussfehler oder Hinweise sind zu prüfen und entsprechend zu korrigieren. Sind die zugrunde"_s,
        u"liegenden Sachverhalte hingegen korrekt, haben Sie die Möglichkeit dies im Kommentarfenster zu"_s,
        u"erläutern oder zu bestätigen. So können Rückfragen während der Datenaufbereitung vermieden"_s,
        u"werden. Das Kommentarfenster finden Sie im Hauptmenü unter dem Menüpunkt <Belege> oder in"_s,
        u"den einzelnen Eingabemasken unter dem Menüpunkt <Bearbeiten>."_s,
    };
    testing_support::TestApp t;
    frmKMInfo w(t.app, {});
    const QString text = w.lblInfotext()->text();
    const QStringList paragraphs = text.split(u'\n');
    ASSERT_EQ(paragraphs.size(), 4) << text.toStdString();
    EXPECT_EQ(paragraphs.mid(0, 3), lines.mid(0, 3));
    // Eight source lines become four paragraphs: the first three stay as they are, and the five
    // from index 3 to 7 are joined by single blanks.
    EXPECT_EQ(paragraphs[3], lines.mid(3).join(u' '));
    EXPECT_FALSE(text.contains(u"  "_s));
    EXPECT_TRUE(w.lblInfotext()->wordWrap());
    EXPECT_EQ(w.lblInfotext()->textFormat(), Qt::PlainText) << "<Prüfen> must not be read as a tag";

    w.show();
    // The layout has to be carried out before the label's position and height mean anything.
    QApplication::processEvents();
    QLabel* label = w.lblInfotext();
    EXPECT_LE(label->geometry().right(), w.width());
    // Compares the height the label got with the height its text needs at this width, allowing a
    // difference of two pixels.
    EXPECT_GE(label->height() + 2, label->heightForWidth(label->width())) << "the wrapped text is cut below";
    // The last paragraph wraps: more lines shown than the label has paragraphs.
    EXPECT_GT(label->height(), 4 * label->fontMetrics().lineSpacing());
}

}  // namespace

namespace {

TEST(frmKMInfo, PictureForTheDocumentation)
{
    const QString folder = qEnvironmentVariable("KVQ_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "KVQ_SCREENSHOT_DIR is not set";
    testing_support::TestApp t;
    frmKMInfo w(t.app, {});
    w.show();
    QApplication::processEvents();
    // The folder must already exist, because saving a pixmap does not create it; a failed save
    // fails the test.
    ASSERT_TRUE(w.grab().save(folder + u"/frmKMInfo.png"_s));
}

}  // namespace

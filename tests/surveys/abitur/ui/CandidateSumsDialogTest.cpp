// Both candidate sums dialogs load offscreen on a demo school, show the
// values of the school in their cells and close with "&OK".
#include "surveys/abitur/ui/frmABIKOMBI_SU.h"

#include "../ExaminationFixture.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace surveys::abitur::ui;
using namespace abitur_testing;
using testing_support::InstalledSchool;

TEST(CandidateSumsDialog, TheGeneralDialogShowsTheSchoolsCandidates)
{
    InstalledSchool t;
    LogInDemoSchool(t, QStringLiteral("100002"));
    // The demo school's own candidates are removed first, so that the sums below come from the
    // single row inserted next.
    t.survey(QStringLiteral("DELETE FROM Satz93"));
    t.survey(QStringLiteral("INSERT INTO Satz93 (zSNR, X93SLN, X93MW, X93STAT, X93NAT, aktiv) "
                            "VALUES ('100002', '1', '4', '3', '121', True)"));
    frmABIKOMBI_SU_A d(t.app);
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Abiturprüfungsergebnisse - Schülersummen"));
    // This is an ASSERT because label() gives a null pointer for a cell the dialog does not have,
    // and the next line dereferences it.
    ASSERT_TRUE(d.label(57));
    EXPECT_EQ(d.label(57)->text(), QStringLiteral("1"));
    EXPECT_EQ(d.label(61)->text(), QStringLiteral("1"));
    EXPECT_EQ(d.label(12)->text(), QStringLiteral("0"));
    EXPECT_EQ(d.label(130)->text(), QStringLiteral("KLD323\r\n(JG Q2)"));
    EXPECT_EQ(d.okButton()->text(), QStringLiteral("&OK"));
    // The dialog was opened with show(), not exec(), so the click returns here and the result can
    // be read at once.
    d.okButton()->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST(CandidateSumsDialog, TheVocationalDialogHasOneGroup)
{
    InstalledSchool t;
    t.logIn(QStringLiteral("100005"));
    // The school form is set by hand after the login and before the dialog is built from the same
    // application object.
    t.app.school.SchoolForm = QStringLiteral("BK");
    frmABIKOMBI_SU_B d(t.app);
    d.show();
    for (int cell : {12, 13, 16, 17, 162, 161, 160, 159})
        EXPECT_TRUE(d.label(cell)) << cell;
    // Cell 34 does not exist in this dialog, and label() answers with null instead of an empty
    // label.
    EXPECT_FALSE(d.label(34));
    d.okButton()->click();
    EXPECT_FALSE(d.isVisible());
}

// A picture for the documentation, taken only when asked for (under a real
// display): KVQ_SCREENSHOT_DIR names the folder.
TEST(CandidateSumsDialog, Screenshot)
{
    const QString folder = qEnvironmentVariable("KVQ_SCREENSHOT_DIR");
    // GTEST_SKIP leaves the test at once and reports it as skipped, so an ordinary run writes no
    // picture.
    if (folder.isEmpty())
        GTEST_SKIP() << "KVQ_SCREENSHOT_DIR not set";
    InstalledSchool t;
    LogInDemoSchool(t, QStringLiteral("100002"));
    frmABIKOMBI_SU_A d(t.app);
    d.show();
    // Several rounds of the event loop let pending layout and paint events run before the dialog
    // is grabbed.
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    ASSERT_TRUE(d.grab().save(QDir(folder).filePath(QStringLiteral("frmABIKOMBI_SU_A.png"))));
}

/*
 * Drives the school-data window for demo schools and compares what its controls show with what the
 * tables hold. Each test logs a school in, shows the window and calls Form_Activate itself before
 * it looks at a control. Questions and messages go through t.ui: the answer is queued before the
 * action that asks, and the texts are read back afterwards. The evaluation program is replaced by
 * a flag that a test can flip while the window is open.
 */
#include "school/ui/frmSchuldaten.h"

#include "core/App.h"
#include "core/EvaluationProgram.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/grid/qt/DataGrid.h"
#include "school/SchoolMasterData.h"
#include "support/Screenshots.h"
#include "support/InstalledSchool.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace school;
using school::ui::frmSchuldaten;
using testing_support::InstalledSchool;
using platform::ui::Answer;
using namespace Qt::StringLiterals;

namespace {

// The window is given a pointer to this object when it is built, and a later change of running
// still takes effect, so one window can be seen both refusing and working.
class ScriptedEvaluation : public core::EvaluationProgramCheck {
public:
    bool IsEvaluationProgramRunning() override { return running; }
    bool running = false;
};

class frmSchuldatenTest : public ::testing::Test {
protected:
    // Clears the messages at the end so that a test counts only its own. A failed ASSERT here
    // leaves this helper but not the calling test, which would then go on without master data.
    void open(const QString& number)
    {
        t.logIn(number);
        ASSERT_TRUE(LoadSchoolMasterData(t.app));
        t.ui.messages.clear();
    }
    // Turns NULL into the text <Null>, so that a failed comparison tells a column never written
    // from one holding an empty text. The column name goes into the SQL as it is; only the school
    // number is bound.
    QString satz01(const QString& column)
    {
        const QVariant v =
            t.surveyValue(u"SELECT " + column + u" FROM Satz01 WHERE zSNR = ?", {t.app.school.CurrentSchoolNumber});
        return v.isNull() ? u"<Null>"_s : v.toString();
    }
    // A failed query gives -1, so it cannot pass for the 0 rows that are expected after the
    // deletion.
    qint64 attachedRows(const QString& criteria)
    {
        auto rows = t.app.db.SchoolDirectoryDb->openRecordset(u"SELECT Count(*) AS n FROM WeitereSF WHERE " + criteria);
        return rows.ok() ? rows.value()->value(u"n"_s).toLongLong() : -1;
    }

    InstalledSchool t;
    ScriptedEvaluation evaluation;
};

TEST_F(frmSchuldatenTest, TheFirstActivationMakesTheMissingRecordAndShowsIt)
{
    // Logs in without open(), so the test itself loads no master data. Between the count of 0 here
    // and the count of 1 below, the window is only built, shown and activated.
    t.logIn(u"100002"_s);
    ASSERT_EQ(t.surveyCount(u"Satz01"_s, u"100002"_s), 0);
    frmSchuldaten window(t.app, &evaluation, nullptr);
    window.show();
    window.Form_Activate();

    EXPECT_EQ(t.surveyCount(u"Satz01"_s, u"100002"_s), 1);
    EXPECT_EQ(window.windowTitle(), u"Schuldaten"_s);
    EXPECT_EQ(window.Text1()->text(), u"100002"_s);
    EXPECT_TRUE(window.Text1()->isReadOnly());
    EXPECT_EQ(window.findChild<QLineEdit*>(u"B01AB1"_s)->text(), u"Beispiel-Gymnasium"_s);
    EXPECT_EQ(window.findChild<QLineEdit*>(u"txtSchulformname"_s)->text(), u"Gymnasium"_s);
    EXPECT_TRUE(window.Check(SchoolDataCheck::Talent)->isChecked());  // tAL "1" of the directory
    EXPECT_GT(window.Combo(SchoolDataCombo::Contacts)->count(), 0);
    EXPECT_TRUE(t.ui.messages.isEmpty());
}

TEST_F(frmSchuldatenTest, AComboClickStoresItsCodeAtOnce)
{
    open(u"100001"_s);
    frmSchuldaten window(t.app, &evaluation, nullptr);
    window.show();
    window.Form_Activate();
    QComboBox* care = window.Combo(SchoolDataCombo::Care);
    ASSERT_TRUE(care->isVisibleTo(&window));
    ASSERT_EQ(care->count(), 3);
    care->setCurrentIndex(2);
    // Qt sends activated only for a choice by the user, not for setCurrentIndex, so the signal is
    // emitted by hand; without it the handler that stores the code would not run.
    emit care->activated(2);
    EXPECT_EQ(satz01(u"B01Betreuung"_s), u"2"_s);

    QComboBox* confession = window.Combo(SchoolDataCombo::Confession);
    confession->setCurrentIndex(0);
    emit confession->activated(0);
    EXPECT_EQ(satz01(u"B01KONKOP"_s), u"0"_s);
    // The prompt of an answered question is gone after the next activation.
    window.Form_Activate();
    EXPECT_EQ(care->currentIndex(), 2);
}

TEST_F(frmSchuldatenTest, AnAttachedFormIsInsertedRefusedWhenWrongAndDeleted)
{
    open(u"100001"_s);
    frmSchuldaten window(t.app, &evaluation, nullptr);
    window.show();
    window.Form_Activate();
    platform::grid::qt::DataGrid& grid = *window.Grid1();
    platform::grid::GridModel& model = grid.model();
    // With no attached form at the start, the row numbered 1 further down is certainly the
    // inserted one.
    ASSERT_EQ(grid.rowCount(), 0);
    EXPECT_FALSE(window.ToolbarButton(u"Löschen"_s)->isEnabled());

    // "Nein" leaves the grid as it is.
    t.ui.queueAnswer(Answer::No);
    window.ToolbarButton(u"Einfügen"_s)->trigger();
    EXPECT_EQ(t.ui.lastMessage().text, u"Neuen Satz einfügen, sind Sie sicher?"_s);
    EXPECT_EQ(grid.editState(), platform::grid::GridModel::EditState::None);

    // The answer must wait in the queue before trigger(), because the question is asked and
    // answered inside that call.
    t.ui.queueAnswer(Answer::Yes);
    window.ToolbarButton(u"Einfügen"_s)->trigger();
    ASSERT_EQ(grid.editState(), platform::grid::GridModel::EditState::Adding);
    EXPECT_TRUE(window.ToolbarButton(u"Abbrechen"_s)->isEnabled());
    // The model's index of the pending row, read before the commit adds to the stored rows. The
    // grid's own calls below count from 1 instead: the single row is cellText(1, ...) and
    // setCurrentRow(1).
    const int newRow = model.dataRowCount();

    // An empty new row is not stored; it stays in edit.
    EXPECT_FALSE(grid.commitPendingRow().ok());
    EXPECT_EQ(t.ui.lastMessage().text, u"Leerer Datensatz.\r\nBitte wählen Sie einen Schlüssel aus \r\nder Auswahlbox oder "
                                       u"mit 'Einfügen abbrechen' beenden."_s);
    EXPECT_EQ(grid.editState(), platform::grid::GridModel::EditState::Adding);

    // The key is typed in small letters and looked for as G05 after the commit. Its description is
    // there at once, before the row is stored.
    ASSERT_TRUE(model.setCellValue(newRow, model.columnIndex(u"SGL"_s), u"g05"_s));
    EXPECT_EQ(model.value(newRow, u"BeschreibungSGL"_s).toString(), u"Grundschule, Teilstandort (Beispieldaten)"_s);
    // A wrong focus is refused with its message and the row stays in edit.
    EXPECT_FALSE(model.setCellValue(newRow, model.columnIndex(u"FSP"_s), u"XX"_s));
    EXPECT_EQ(t.ui.lastMessage().title, u"Eingabefehler"_s);
    EXPECT_TRUE(t.ui.lastMessage().text.startsWith(u"Falscher Förderschwerpunkt.\r\n"_s));
    EXPECT_EQ(grid.editState(), platform::grid::GridModel::EditState::Adding);
    ASSERT_TRUE(model.setCellValue(newRow, model.columnIndex(u"FSP"_s), u"LE"_s));
    ASSERT_TRUE(grid.commitPendingRow().ok());

    EXPECT_EQ(attachedRows(u"SNR = '100001' AND SGL = 'G05' AND FSP = 'LE'"_s), 1);
    EXPECT_EQ(grid.rowCount(), 1);
    // The flag follows the attached rows without a new login: true with one row, false again once
    // that row is deleted.
    EXPECT_TRUE(t.app.school.IsCompoundSchool);
    EXPECT_TRUE(window.ToolbarButton(u"Löschen"_s)->isEnabled());
    EXPECT_EQ(grid.cellText(1, u"BeschreibungFSP"_s), u"Lernen (Beispieldaten)"_s);

    grid.setCurrentRow(1);
    t.ui.queueAnswer(Answer::Yes);
    window.ToolbarButton(u"Löschen"_s)->trigger();
    EXPECT_EQ(t.ui.lastMessage().text, u"Datensatz löschen, sind Sie sicher?"_s);
    EXPECT_EQ(attachedRows(u"SNR = '100001'"_s), 0);
    EXPECT_FALSE(t.app.school.IsCompoundSchool);
    EXPECT_FALSE(window.ToolbarButton(u"Löschen"_s)->isEnabled());
}

TEST_F(frmSchuldatenTest, TheButtonsAndTheToolbarRefuseWhileTheEvaluationProgramRuns)
{
    open(u"100002"_s);
    frmSchuldaten window(t.app, &evaluation, nullptr);
    window.show();
    window.Form_Activate();
    // Changes the directory behind the open window, so that a read would show: the old name must
    // stay while the program runs, and the new one must appear after it has ended.
    t.directory(u"UPDATE DBS SET ABez1 = 'Neuer Name' WHERE Schulnr = '100002'"_s);
    evaluation.running = true;
    window.roCommand1()->click();
    window.roCommand2()->click();
    window.ToolbarButton(u"Einfügen"_s)->trigger();
    // Three commands, three refusals. The insert command is turned away before it asks its
    // question, which is why no answer is queued.
    ASSERT_EQ(t.ui.messages.size(), 3);
    for (const platform::ui::Message& m : t.ui.messages)
        EXPECT_EQ(m.title, u"Wiltrava Auswertung läuft!"_s);
    EXPECT_EQ(window.findChild<QLineEdit*>(u"B01AB1"_s)->text(), u"Beispiel-Gymnasium"_s);
    EXPECT_EQ(window.Grid1()->editState(), platform::grid::GridModel::EditState::None);

    evaluation.running = false;
    window.roCommand1()->click();
    EXPECT_EQ(window.findChild<QLineEdit*>(u"B01AB1"_s)->text(), u"Neuer Name"_s);

    // Closing saves what was read.
    window.close();
    EXPECT_EQ(satz01(u"B01AB1"_s), u"Neuer Name"_s);
}

// The window of a demo school.
TEST_F(frmSchuldatenTest, TheWindowOfADemoSchool)
{
    open(u"100004"_s);
    frmSchuldaten window(t.app, &evaluation, nullptr);
    // A fixed size set before show() keeps the picture independent of the default window size.
    window.resize(1100, 820);
    window.show();
    window.Form_Activate();
    EXPECT_TRUE(window.Combo(SchoolDataCombo::MainFocus)->isVisibleTo(&window));
    EXPECT_EQ(window.Combo(SchoolDataCombo::MainFocus)->currentText(), u"Lernen (Beispieldaten)"_s);
    EXPECT_EQ(window.Grid1()->rowCount(), 2);  // the focus and the section of the leavers
    EXPECT_FALSE(window.Combo(SchoolDataCombo::Bilingual)->isVisibleTo(&window));
    testing_support::saveScreenshot(window, "frmSchuldaten-special-school.png");
}

}  // namespace

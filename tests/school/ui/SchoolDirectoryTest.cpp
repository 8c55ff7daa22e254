/*
 * Checks the school directory from its filters up to its window and printout. DirectoryFilterFor
 * turns a selection into a statement with bound values and a caption, ReadSchoolAddresses runs it,
 * and the window frmSchulVerz combines both with navigation and printing. The fixture rebuilds the
 * directory with a few known schools, so that results can be compared exactly. Dialogs are
 * answered from queues in t.ui, which must be filled before the call that asks. The PDF tests add
 * a finished document and a folder to the same fixture.
 */
#include "school/SchoolDirectory.h"
#include "school/ui/frmSchulVerz.h"

#include "core/App.h"
#include "errors/PrintPreview.h"
#include "platform/db/Database.h"
#include "platform/report/Document.h"
#include "platform/report/ReportEvent.h"
#include "support/InstalledSchool.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace school;
using platform::ui::Answer;
using testing_support::InstalledSchool;
using namespace Qt::StringLiterals;

namespace {

// Gives each test a directory with four extra schools in one place whose name contains an
// apostrophe. Two of those inside the number range share the postcode 26725 and the third has
// 26721, so place and postcode filters give different results. 899999 has the same place and
// postcode as the first two but lies outside the range, so it shows up wherever a filter forgets
// that limit.
class SchoolDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Other high numbers would spoil the exact lists: the filter for "Gymnasium" expects just
        // 100002 and 150052. The comparison is one of text, which orders these numbers correctly
        // because they all have six digits.
        t.directory(u"DELETE FROM DBS WHERE Schulnr > '100007'"_s);
        const QString insert = u"INSERT INTO DBS (Schulnr, SF, ABez1, Strasse, PLZ, Ort, TelVorw, Telefon, SchBetrSchl) "
                               u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0)"_s;
        t.directory(insert, {u"150051"_s, u"02"_s, u"Grundschule Deich"_s, u"Deich 1"_s, u"26725"_s, u"Up'n Down"_s,
                             u"04921"_s, u"123"_s});
        t.directory(insert, {u"150052"_s, u"20"_s, u"Gymnasium Deich"_s, u"Deich 2"_s, u"26725"_s, u"Up'n Down"_s,
                             QVariant(), u"456"_s});
        t.directory(insert, {u"150053"_s, u"02"_s, u"Grundschule Geest"_s, u"Geest 3"_s, u"26721"_s, u"Up'n Down"_s,
                             u"04921"_s, QVariant()});
        t.directory(insert, {u"899999"_s, u"02"_s, u"Schule außerhalb"_s, u"Weg 9"_s, u"26725"_s, u"Up'n Down"_s,
                             QVariant(), QVariant()});
    }

    // Runs a filter and returns the numbers found in sorted order, so the expected lists do not
    // depend on the order of the statement. If reading fails, the test is marked as failed with
    // the statement in the output, and the list stays empty.
    QStringList numbers(const DirectoryFilter& filter)
    {
        QStringList out;
        auto rows = ReadSchoolAddresses(t.app, filter);
        EXPECT_TRUE(rows.ok()) << filter.statement.toStdString();
        if (rows.ok())
            for (const SchoolAddress& s : rows.value())
                out.append(s.Schulnr.toString());
        out.sort();
        return out;
    }

    InstalledSchool t;
};

// One row per trigger of the filter table: the caption and the schools found.
TEST_F(SchoolDirectoryTest, EachTriggerFiltersAndDescribesItself)
{
    DirectorySelection place;
    place.place = u"Up'n Down"_s;
    // Copied after the place is set, so the combined selection differs from the plain one in the
    // school form alone. The postcode pair below is built in the same way.
    DirectorySelection placeAndForm = place;
    placeAndForm.formName = u"Grundschule"_s;
    placeAndForm.formKey = u"02"_s;
    DirectorySelection postcode;
    postcode.postcodeEntry = u"26725 Up'n Down"_s;
    DirectorySelection postcodeAndForm = postcode;
    postcodeAndForm.formName = u"Grundschule"_s;
    postcodeAndForm.formKey = u"02"_s;
    DirectorySelection formOnly;
    formOnly.formName = u"Gymnasium"_s;
    formOnly.formKey = u"20"_s;

    struct Case {
        DirectoryTrigger trigger;
        DirectorySelection selection;
        QString caption;
        QStringList found;
    };
    // The postcode entry holds postcode and place in one text, and both count: 150053 has the
    // right place but 26721, so it is missing from the postcode results. The SchoolForm trigger
    // combines the form with whichever of place or postcode is set, giving the same caption and
    // schools as the trigger of that field, and works with neither of them too.
    const Case cases[] = {
        {DirectoryTrigger::Place, place, u"[gefiltert] Ort = Up'n Down"_s, {u"150051"_s, u"150052"_s, u"150053"_s}},
        {DirectoryTrigger::Place, placeAndForm, u"[gefiltert] Schulform = Grundschule und Ort = Up'n Down"_s,
         {u"150051"_s, u"150053"_s}},
        {DirectoryTrigger::PostcodePlace, postcode, u"[gefiltert] PLZ/Ort = 26725 Up'n Down"_s,
         {u"150051"_s, u"150052"_s}},
        {DirectoryTrigger::PostcodePlace, postcodeAndForm,
         u"[gefiltert] Schulform = Grundschule und PLZ/Ort = 26725 Up'n Down"_s, {u"150051"_s}},
        {DirectoryTrigger::SchoolForm, placeAndForm, u"[gefiltert] Schulform = Grundschule und Ort = Up'n Down"_s,
         {u"150051"_s, u"150053"_s}},
        {DirectoryTrigger::SchoolForm, postcodeAndForm,
         u"[gefiltert] Schulform = Grundschule und PLZ/Ort = 26725 Up'n Down"_s, {u"150051"_s}},
        {DirectoryTrigger::SchoolForm, formOnly, u"[gefiltert] Schulform = Gymnasium"_s,
         {u"100002"_s, u"150052"_s}},
    };
    for (const Case& c : cases) {
        const DirectoryFilter f = DirectoryFilterFor(c.trigger, c.selection);
        EXPECT_EQ(f.caption, c.caption);
        EXPECT_EQ(numbers(f), c.found) << c.caption.toStdString();
        EXPECT_FALSE(f.statement.contains(u"Up'n"_s));  // values are bound, never pasted
    }
    EXPECT_EQ(CountedCaption(u"[gefiltert] Ort = X"_s, 3), u"[gefiltert] Ort = X - 3 Schule(n)"_s);
    // The school number is found outside the range, the other filters stay inside it.
    EXPECT_EQ(numbers(SchoolNumberFilter(u"899999"_s)), QStringList{u"899999"_s});
    EXPECT_FALSE(numbers(AllSchoolsFilter()).contains(u"899999"_s));
    EXPECT_FALSE(numbers(AllSchoolsFilter()).contains(u"100001"_s));  // the lower end is excluded
    // The way back from the displayed name to the key. "20" is also what 150052 carries in SF,
    // which is why the form filter above finds it.
    EXPECT_EQ(SchoolFormKeyOfName(t.app, u"Gymnasium"_s), u"20"_s);
}

TEST_F(SchoolDirectoryTest, NavigationStopsAtTheEnds)
{
    struct Case {
        int position, count, next, previous;
    };
    // Positions count from 0, and -1 means that there is no neighbour. Position 1 of 3 gives 2 and
    // 0, position 2 of 3 gives -1 and 1, and an empty list gives -1 both ways.
    const Case cases[] = {{0, 0, -1, -1}, {0, 1, -1, -1}, {0, 3, 1, -1}, {1, 3, 2, 0}, {2, 3, -1, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(NextSchool(c.position, c.count), c.next) << c.position << "/" << c.count;
        EXPECT_EQ(PreviousSchool(c.position, c.count), c.previous) << c.position << "/" << c.count;
    }
}

TEST_F(SchoolDirectoryTest, AddressLinesOfTheCurrentAndOfListedSchools)
{
    SchoolAddress s;
    s.Schulnr = u"150052"_s;
    s.ABez1 = u"Gymnasium Deich"_s;
    s.Strasse = u"Deich 2"_s;
    s.PLZ = u"26725"_s;
    s.Ort = u"Up'n Down"_s;
    s.Telefon = u"456"_s;
    s.FaxVorw = u"04921"_s;
    // This form joins its parts with four blanks even when one is missing: without a dialling code
    // the phone line keeps the gap before 456, and without a fax number the line ends in blanks
    // after 04921.
    EXPECT_EQ(CurrentSchoolAddressLines(s),
              (QStringList{u"150052"_s, u"Gymnasium Deich"_s, u""_s, u""_s, u"Deich 2"_s, u"26725    Up'n Down"_s,
                           u"Tel.:     456"_s, u"Fax : 04921    "_s}));
    // The listed form uses five blanks between postcode and place and leaves out the gap when the
    // dialling code is missing. A fax code without a number is dropped altogether, so the line is
    // just "Fax: ".
    EXPECT_EQ(ListedSchoolAddressLines(s),
              (QStringList{u"150052"_s, u"Gymnasium Deich"_s, u""_s, u""_s, u"Deich 2"_s, u"26725     Up'n Down"_s,
                           u"Tel.: 456"_s, u"Fax: "_s}));
    // Without a place the whole line stays empty although the postcode is still set. The list
    // keeps its length, so the phone line remains at index 6.
    s.Ort = QVariant();
    s.TelVorw = u"04921"_s;
    EXPECT_EQ(ListedSchoolAddressLines(s).at(5), QString());
    EXPECT_EQ(ListedSchoolAddressLines(s).at(6), u"Tel.: 04921     456"_s);
}

TEST_F(SchoolDirectoryTest, TwelveSchoolsGiveThreePages)
{
    QList<SchoolAddress> schools;
    for (int i = 0; i < 12; ++i) {
        SchoolAddress s;
        // The numbers run from 150100 to 150111, so the prefix "1501" used below picks out exactly
        // the one number paragraph per school.
        s.Schulnr = QString::number(150100 + i);
        s.ABez1 = QString(u"Schule "_s + QString::number(i));
        schools.append(s);
    }
    platform::report::Document doc;
    platform::report::Recorder recorder;
    doc.SetObserver(&recorder);
    BuildAddressDocument(doc, true, schools);
    ASSERT_EQ(doc.Error(), 0);
    EXPECT_EQ(doc.DocName(), u"Schuladressen"_s);
    EXPECT_EQ(doc.CurrentPage(), 3);
    // Pages count from 1, so index 0 stays at zero and the list needs four entries for three
    // pages. With five schools to a page, twelve are spread as 5, 5 and 2.
    QList<int> perPage(4, 0);
    for (const platform::report::ReportEvent& e : recorder.events())
        if (e.kind == platform::report::ReportEventKind::Paragraph && e.text.startsWith(u"1501"_s)) {
            ++perPage[e.page];
            EXPECT_EQ(e.font.name, u"Arial"_s);
            EXPECT_EQ(e.font.size, 10);
            EXPECT_FALSE(e.font.bold);
        }
    EXPECT_EQ(perPage, (QList<int>{0, 5, 5, 2}));
}

// The save routine the address printout shares with the print preview.
class SavePdfTest : public SchoolDirectoryTest {
protected:
    void SetUp() override
    {
        // An override replaces the one of the base class, so the directory has to be set up by an
        // explicit call. The tests of this class that open the window rely on it.
        SchoolDirectoryTest::SetUp();
        // The trailing slash is needed, because the tests append file names to this path directly.
        t.app.paths.DocumentsDir = t.path(u"DOKUMENTE/"_s);
        QDir().mkpath(t.app.paths.DocumentsDir);
        // Stands in for the desktop: the path is noted instead of starting a viewer, and true
        // reports success.
        t.app.desktop.openDocument = [this](const QString& path) {
            t.openedDocuments.append(path);
            return true;
        };
        // The document is started, filled and ended here, so that the tests hand over a finished
        // one and deal with nothing but saving.
        doc.StartDoc();
        doc.Paragraph(u"100001"_s);
        (void)doc.EndDoc();
    }
    platform::report::Document doc;
};

TEST_F(SavePdfTest, CancelSetsUserCancelled)
{
    // The cancel is meant for the file dialog. The proposed name is the given one with "_2023.pdf"
    // added, and no message may follow, since nothing was written that could be opened.
    t.ui.queueCancel();
    EXPECT_EQ(errors::SaveDocumentAsPdf(t.app, doc, u"Schuladresse"_s), errors::SavedPdf::Cancelled);
    EXPECT_TRUE(t.app.UserCancelled);
    ASSERT_EQ(t.ui.fileDialogs.size(), 1);
    EXPECT_EQ(t.ui.fileDialogs.front().fileName, u"Schuladresse_2023.pdf"_s);
    EXPECT_EQ(t.ui.fileDialogs.front().title, u"PDF-Datei speichern..."_s);
    EXPECT_EQ(t.ui.fileDialogs.front().initDir, t.app.paths.DocumentsDir);
    EXPECT_TRUE(t.ui.messages.isEmpty());
}

TEST_F(SavePdfTest, ATypedNameIsHonouredAndOffered)
{
    const QString typed = t.app.paths.DocumentsDir + u"meine Adressen.pdf"_s;
    t.ui.queueFile(typed);
    // Answers the offer to open the file. The file must exist under the typed name and not under
    // the proposed one.
    t.ui.queueAnswer(Answer::Yes);
    EXPECT_EQ(errors::SaveDocumentAsPdf(t.app, doc, u"Schuladressen"_s), errors::SavedPdf::Written);
    EXPECT_TRUE(QFile::exists(typed));
    EXPECT_FALSE(QFile::exists(t.app.paths.DocumentsDir + u"Schuladressen_2023.pdf"_s));
    EXPECT_EQ(t.openedDocuments, QStringList{typed});
}

TEST_F(SavePdfTest, DecliningToOverwriteOffersTheExistingFile)
{
    const QString path = t.app.paths.DocumentsDir + u"Schuladresse_2023.pdf"_s;
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("alt");
    old.close();
    // The answers are used up in the order in which they are queued. No belongs to the question
    // about overwriting and Yes to the offer to open; swapped, the old file would be replaced. Its
    // content "alt" shows afterwards that it was left alone.
    t.ui.queueFile(path);
    t.ui.queueAnswer(Answer::No);   // keep the old file
    t.ui.queueAnswer(Answer::Yes);  // open it
    EXPECT_EQ(errors::SaveDocumentAsPdf(t.app, doc, u"Schuladresse"_s), errors::SavedPdf::KeptExisting);
    EXPECT_TRUE(t.ui.messages.front().text.contains(u"existiert schon."_s));
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("alt"));
    EXPECT_EQ(t.openedDocuments, QStringList{path});
}

TEST_F(SavePdfTest, AFailedWriteSaysSoAndOffersNothing)
{
    // The folders in this path do not exist, so the file cannot be created. Exactly one message is
    // expected, the error, which rules out an offer to open a file that is not there.
    t.ui.queueFile(t.path(u"fehlt/gibt es nicht/x.pdf"_s));
    EXPECT_EQ(errors::SaveDocumentAsPdf(t.app, doc, u"Schuladresse"_s), errors::SavedPdf::Failed);
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_TRUE(t.ui.lastMessage().text.startsWith(u"Die PDF-Datei konnte nicht gespeichert werden:"_s));
    EXPECT_TRUE(t.openedDocuments.isEmpty());
}

TEST_F(SavePdfTest, TheAddressPdfHoldsTheSchools)
{
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    const QString path = t.app.paths.DocumentsDir + u"Schuladressen_2023.pdf"_s;
    // The two answers are for different questions: the first comes before the file dialog, the
    // second after writing. The file is read with pdftotext afterwards, so nothing needs to open
    // it.
    t.ui.queueAnswer(Answer::Yes);  // print all
    t.ui.queueFile(path);
    t.ui.queueAnswer(Answer::No);  // do not open
    school::ui::frmSchulVerz window(t.app);
    window.show();
    window.Combo2()->setCurrentIndex(window.Combo2()->findText(u"Up'n Down"_s));
    // Qt emits the activated signal of a combo box for a choice by the user and not for
    // setCurrentIndex, so the test calls the handler itself. The same pair of calls is used for
    // the other boxes.
    window.placeChosen(window.Combo2()->currentIndex());
    ASSERT_EQ(window.schoolCount(), 3);
    window.toolbarClicked(u"Drucken"_s);
    EXPECT_EQ(t.ui.messages.front().text, u"Möchten Sie alle 3 Schulen drucken?"_s);
    // With more than one school the name is in the plural; a single school is saved as
    // "Schuladresse".
    EXPECT_EQ(t.app.print.PrintFileSuffix, u"Schuladressen"_s);
    QProcess p;
    // The dash makes pdftotext write to standard output instead of a file. The wait is limited to
    // ten seconds, so a hanging tool fails the test and does not block the run.
    p.start(u"pdftotext"_s, {path, u"-"_s});
    ASSERT_TRUE(p.waitForFinished(10000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains(u"Grundschule Geest"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"150053"_s)) << text.toStdString();
}

TEST_F(SchoolDirectoryTest, TheWindowOpensOnTheCurrentSchoolAndCombinesFilters)
{
    school::ui::frmSchulVerz window(t.app);
    window.show();
    // Before a filter is chosen the window shows the logged-in school. The empty first entry of
    // the place box is the state without a filter, which is why later checks for index 0 mean
    // "reset".
    EXPECT_EQ(window.Text5()->text(), u"aktuelle Schule"_s);
    EXPECT_EQ(window.Text1(3)->text(), t.app.school.CurrentSchoolNumber);
    EXPECT_EQ(window.Text2(12)->text(), u"Grundschule"_s);
    EXPECT_EQ(window.Text2(10)->text(), u"öffentlich"_s);
    EXPECT_EQ(window.Combo2()->itemText(0), QString());
    EXPECT_GE(window.Combo3()->findText(u"26721 Up'n Down"_s), 0);

    window.Combo3()->setCurrentIndex(window.Combo3()->findText(u"26725 Up'n Down"_s));
    window.postcodeChosen(window.Combo3()->currentIndex());
    EXPECT_EQ(window.schoolCount(), 2);
    // A place drops the postcode; a school form then combines with the place.
    window.Combo2()->setCurrentIndex(window.Combo2()->findText(u"Up'n Down"_s));
    window.placeChosen(window.Combo2()->currentIndex());
    EXPECT_EQ(window.Combo3()->currentIndex(), 0);
    EXPECT_EQ(window.schoolCount(), 3);
    window.Combo5()->setCurrentIndex(window.Combo5()->findText(u"Grundschule"_s));
    window.schoolFormChosen(window.Combo5()->currentIndex());
    // Of the three schools in the place two are primary schools, 150051 and 150053. The step
    // forward below therefore goes from one to the other and passes over 150052.
    EXPECT_EQ(window.schoolCount(), 2);
    EXPECT_EQ(window.Text5()->text(), u"[gefiltert] Schulform = Grundschule und Ort = Up'n Down - 2 Schule(n)"_s);

    EXPECT_EQ(window.Text1(3)->text(), u"150051"_s);
    window.toolbarClicked(u"Weiter"_s);
    EXPECT_EQ(window.Text1(3)->text(), u"150053"_s);
    window.toolbarClicked(u"Weiter"_s);  // the last one by the count
    EXPECT_EQ(window.Text1(3)->text(), u"150053"_s);
    window.toolbarClicked(u"Zurück"_s);
    EXPECT_EQ(window.Text1(3)->text(), u"150051"_s);

    // Five characters do not filter, the sixth does, also outside the range.
    window.Text3()->setText(u"89999"_s);
    EXPECT_EQ(window.Text1(3)->text(), u"150051"_s);
    window.Text3()->setText(u"899999"_s);
    EXPECT_EQ(window.Text1(3)->text(), u"899999"_s);
    EXPECT_EQ(window.Text5()->text(), u"[gefiltert] Schulnummer = 899999"_s);
    EXPECT_EQ(window.Combo5()->currentIndex(), 0);
    // The search by number changes what is shown and resets the form box, but filter() still
    // returns the last combined filter. Its caption is the one without the count.
    EXPECT_EQ(window.filter().caption, u"[gefiltert] Schulform = Grundschule und Ort = Up'n Down"_s);

    // This button leads back to the full list: the caption turns into the plain count and the
    // search field is emptied. The expected count is taken from the window, so the test does not
    // depend on how many schools are installed.
    window.roCommand1(2)->click();
    EXPECT_EQ(window.Text5()->text(), QString::number(window.schoolCount()) + u" Schulen"_s);
    EXPECT_TRUE(window.Text3()->text().isEmpty());
}

TEST_F(SchoolDirectoryTest, OneSchoolPrintsWithoutAQuestion)
{
    t.app.paths.DocumentsDir = t.path(u"DOKUMENTE/"_s);
    school::ui::frmSchulVerz window(t.app);
    window.show();
    // The window still shows the current school alone, so no question about printing them all
    // comes up and the first dialog is the one for the file. Cancelling it there means that the
    // folder, which is not created here, is not needed.
    t.ui.queueCancel();
    window.toolbarClicked(u"Drucken"_s);
    EXPECT_TRUE(t.ui.messages.isEmpty());
    ASSERT_EQ(t.ui.fileDialogs.size(), 1);
    EXPECT_EQ(t.ui.fileDialogs.front().fileName, u"Schuladresse_2023.pdf"_s);
    EXPECT_TRUE(t.app.UserCancelled);
}

TEST_F(SchoolDirectoryTest, SwitchingToAnotherWindowClosesIt)
{
    QMdiArea area;
    area.resize(800, 600);
    area.show();
    QPointer<QMdiSubWindow> sub = area.addSubWindow(new school::ui::frmSchulVerz(t.app));
    // Makes closing delete the subwindow, so the QPointer turns null and can serve as proof.
    // Without the attribute a closed window would merely be hidden.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    area.setActiveSubWindow(sub);
    QMdiSubWindow* other = area.addSubWindow(new QWidget);
    other->show();
    area.setActiveSubWindow(other);
    // Closing may take more than one round of events, so up to five are run, and the loop ends
    // early once the window is gone. A deferred delete waits for control to return to an event
    // loop, and none is running here, so it is sent explicitly afterwards.
    for (int i = 0; i < 5 && sub; ++i)
        QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(sub.isNull());
}

}  // namespace

namespace {

TEST_F(SchoolDirectoryTest, PictureForTheDocumentation)
{
    // The picture is made on request: without the variable the test is skipped, and the folder it
    // names has to exist already, since saving does not create it.
    const QString folder = qEnvironmentVariable("KVQ_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "KVQ_SCREENSHOT_DIR is not set";
    school::ui::frmSchulVerz window(t.app);
    window.show();
    window.Combo2()->setCurrentIndex(window.Combo2()->findText(u"Up'n Down"_s));
    window.placeChosen(window.Combo2()->currentIndex());
    QApplication::processEvents();
    ASSERT_TRUE(window.grab().save(folder + u"/frmSchulVerz.png"_s));
}

}  // namespace

// Faults a second walk through the windows met, each a step of its own on a
// fresh demo installation.
#include "JourneySteps.h"

#include "app/telvan32/EvaluationProgram.h"
#include "core/App.h"
#include "core/CompanionPrograms.h"
#include "core/forms/ActiveSurveyForm.h"
#include "imports/PupilImportMark.h"
#include "plausi/BelegCheckedFlag.h"
#include "plausi/RunStamps.h"
#include "school/SchoolMasterData.h"
#include "core/ui/WindowHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "platform/grid/qt/DataGrid.h"
#include "platform/grid/qt/FilterHeader.h"
#include "support/DatabaseFaults.h"
#include "support/FileRights.h"
#include "support/TestData.h"
#include "platform/base/Text.h"
#include "platform/files/Files.h"
#include "platform/ini/IniFile.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPrinterInfo>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace journeys {
namespace window_faults {

// The filter row of every grid window of the grammar school: switched on, it
// shows at once; typed into, it filters; with the lists on, a click shows
// the list of its cell.
TEST(Journey, FilterRows)
{
    Journey j;
    StartSurveyYear(j, QStringLiteral("100002"));
    ASSERT_FALSE(HasFatalFailure());

    FilterRowTakesTyping(j, {.menu = BelegePath({"UVD223 - Unterrichtsverteilung"}),
                             .form = QStringLiteral("frmUVD223"),
                             .column = QStringLiteral("U71LEHK"),
                             .typed = QStringLiteral("TEI"),
                             .expected = QStringLiteral("TEI"),
                             .rows = 4,
                             .listColumn = QStringLiteral("U71JG")});
    FilterRowTakesTyping(j, {.menu = BelegePath({"KLD323 - Klassendaten"}),
                             .form = QStringLiteral("frmKLD323"),
                             .column = QStringLiteral("K81P"),
                             .typed = QStringLiteral("B"),
                             .expected = QStringLiteral("B"),
                             .listColumn = QStringLiteral("K81JG")});
    FilterRowTakesTyping(j, {.menu = BelegePath({"LID123 - Lehrerdaten"}),
                             .form = QStringLiteral("frmLID123"),
                             .column = QStringLiteral("L61LEHK"),
                             .typed = QStringLiteral("JUN"),
                             .expected = QStringLiteral("JUN"),
                             .listColumn = QStringLiteral("Fehler")});
    j.quit();
}

// A class deleted in the class window as a person deletes it: "Löschen" of
// the toolbar asks first; "Nein" keeps the class, "Ja" takes it out of the
// grid and the database.
TEST(Journey, DeleteClass)
{
    Journey j;
    StartSurveyYear(j, QStringLiteral("100002"));
    ASSERT_FALSE(HasFatalFailure());
    j.menu(BelegePath({"KLD323 - Klassendaten"}));
    QWidget* window = j.window(QStringLiteral("frmKLD323"));
    ASSERT_TRUE(window);
    j.takeBoxes();
    const QList<platform::grid::qt::DataGrid*> grids = j.grids(window);
    ASSERT_FALSE(grids.isEmpty());
    platform::grid::qt::DataGrid& classes = *grids.first();
    const int before = classes.rowCount();
    ASSERT_GT(before, 1);
    j.clickCell(classes, 2, QStringLiteral("K81P"));
    const QVariant id = classes.cellValue(2, QStringLiteral("K81SatzID"));
    QWidget* toolbar = window->findChild<QWidget*>(QStringLiteral("roCoolbar1"));
    const auto stored = [&j, &id] {
        return j.app()
            .db.SurveyDb->scalar(QStringLiteral("SELECT Count(*) FROM Satz81 WHERE K81SatzID = ?"), {id})
            .value()
            .toInt();
    };
    ASSERT_EQ(stored(), 1);

    j.expectBox(QStringLiteral("Nein"), QStringLiteral("Wollen Sie den kompletten Klassensatz löschen?"));
    PressToolbarKey(toolbar, QStringLiteral("Löschen"));
    EXPECT_EQ(j.pendingExpectations(), 0) << "no question before the class is deleted";
    EXPECT_EQ(classes.rowCount(), before);
    EXPECT_EQ(stored(), 1) << "\"Nein\" deleted the class";

    j.expectBox(QStringLiteral("Ja"), QStringLiteral("Wollen Sie den kompletten Klassensatz löschen?"));
    PressToolbarKey(toolbar, QStringLiteral("Löschen"));
    EXPECT_EQ(j.pendingExpectations(), 0);
    EXPECT_EQ(classes.rowCount(), before - 1);
    EXPECT_EQ(stored(), 0) << "\"Ja\" left the class in the database";
    CloseSurveyWindow(j);
    j.quit();
}

// The close button of a window's title bar leaves it as its own way out
// does. The school data window goes as Datei > "Schließen" of its level
// takes it: the question about missing answers, then the start page with
// the start level's menus. A survey window goes as its "Exit" and Datei >
// "Schließen": the overview of the record counts is back with the Belege
// menu, the window's own menus are gone.
TEST(Journey, TitleBarCloses)
{
    Journey j;
    j.expectBox(QStringLiteral("Ja"), QStringLiteral("Möchten Sie die Schlüssel jetzt erstellen?"));
    j.expectBox(QStringLiteral("OK"), QStringLiteral("Die Schlüssel wurden erfolgreich erstellt."));
    j.logIn(QStringLiteral("100002"));
    ASSERT_FALSE(HasFatalFailure());
    const QStringList schoolData{QStringLiteral("Anwendung starten"), QStringLiteral("Erhebung Ferlunko (KVQPC)")};
    j.menu(schoolData);
    {
        SCOPED_TRACE("Schuldaten");
        QWidget* window = j.window(QStringLiteral("frmSchuldaten"));
        ASSERT_TRUE(window) << "the school data window is not shown";
        QPointer<QMdiSubWindow> sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
        ASSERT_TRUE(sub) << "the school data window is no child window";
        j.takeBoxes();
        // "Schuldaten" stays: the window and its menus are as they were.
        j.expectBox(QStringLiteral("Schuldaten"), QStringLiteral("keine Angaben"));
        sub->close();
        EXPECT_TRUE(j.waitFor([&j] { return j.pendingExpectations() == 0; }))
            << "no question about the missing answers";
        QApplication::processEvents();
        EXPECT_TRUE(j.window(QStringLiteral("frmSchuldaten"))) << "\"Schuldaten\" did not keep the window";
        EXPECT_TRUE(j.menuOffers({QStringLiteral("Erhebung"), QStringLiteral("Haupterhebung 2023")}));
        ASSERT_TRUE(sub);
        // "Fortfahren" leaves the window for the start page and its menus.
        j.expectBox(QStringLiteral("Fortfahren"), QStringLiteral("keine Angaben"));
        sub->close();
        EXPECT_TRUE(j.waitFor([&j] { return j.pendingExpectations() == 0; }))
            << "no question about the missing answers";
        EXPECT_TRUE(j.waitFor([&j] { return j.window(QStringLiteral("frmHinweise")) != nullptr
                                            && j.window(QStringLiteral("frmSchuldaten")) == nullptr; }))
            << "the start page does not come back";
        EXPECT_TRUE(j.menuOffers(schoolData)) << "the start level's menu does not come back";
        EXPECT_FALSE(j.menuOffers({QStringLiteral("Erhebung"), QStringLiteral("Haupterhebung 2023")}))
            << "the school data level's menu stays";
        EXPECT_EQ(j.takeBoxes().size(), 2);
    }
    j.menu(schoolData);
    ASSERT_TRUE(j.window(QStringLiteral("frmSchuldaten")));
    j.expectBox(QStringLiteral("Fortfahren"), QStringLiteral("keine Angaben"));
    j.menu({QStringLiteral("Erhebung"), QStringLiteral("Haupterhebung 2023")});
    ASSERT_TRUE(j.menuOffers({QStringLiteral("Belege")})) << "the survey level offers no Belege menu";
    const QList<QStringList> items{BelegePath({"KLD323 - Klassendaten"}),
                                   BelegePath({"LID123 - Lehrerdaten"}),
                                   BelegePath({"UVD223 - Unterrichtsverteilung"}),
                                   BelegePath({"SCD012 - Abgänge"}),
                                   BelegePath({"SCD011", "Religionszugehörigkeiten"}),
                                   BelegePath({"Weitere Belege", "Zuwanderungsgeschichte"}),
                                   BelegePath({"Weitere Belege", "Abiturprüfungsergebnisse"}),
                                   BelegePath({"Weitere Belege", "Internatsplätze"}),
                                   BelegePath({"Weitere Belege", "Wohnorte"}),
                                   BelegePath({"Weitere Belege", "Altersstrukur"}),
                                   BelegePath({"Weitere Belege", "Deutschfördergruppen"})};
    j.takeBoxes();
    for (const QStringList& item : items) {
        SCOPED_TRACE(item.join(QStringLiteral(" > ")).toStdString());
        j.menu(item);
        QWidget* window = j.activeChild();
        ASSERT_TRUE(window) << "no window opened";
        auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
        ASSERT_TRUE(sub) << "the window is no child window";
        EXPECT_TRUE(j.menuOffers({QStringLiteral("Summen")}) || !j.menuOffers({QStringLiteral("Belege")}));
        // What the title bar's close button does.
        sub->close();
        EXPECT_TRUE(j.waitFor([&j] { return j.window(QStringLiteral("frmGesamtDaten")) != nullptr
                                            && j.menuOffers({QStringLiteral("Belege")}); }))
            << "the overview and the Belege menu do not come back";
        EXPECT_FALSE(j.menuOffers({QStringLiteral("Summen")})) << "the window's menus stay";
        EXPECT_FALSE(j.menuOffers({QStringLiteral("Bearbeiten")})) << "the window's menus stay";
        EXPECT_TRUE(j.takeBoxes().isEmpty());
    }
    j.quit();
}

// The program quit while the vocational college's leavers window is open:
// the window goes with the main window, and its teardown does not reach the
// menus that are already gone.
TEST(Journey, QuitWithTheLeaversWindowOpen)
{
    Journey j;
    StartSurveyYear(j, QStringLiteral("100005"));
    ASSERT_FALSE(HasFatalFailure());
    j.menu(BelegePath({"SCD012 - Abgänge"}));
    ASSERT_TRUE(j.window(QStringLiteral("frmSCD012BK"))) << "the leavers window does not open";
    j.takeBoxes();
    j.quit();
    EXPECT_FALSE(j.running());
}

// A saved key pair read back in: the public key is chosen from a folder of
// its own, and the dialog for the private key starts in that folder, where
// its partner lies.
TEST(Journey, KeyPairFromOneFolder)
{
    const QString school = QStringLiteral("100002");
    Journey j;
    StartSurveyYear(j, school);
    ASSERT_FALSE(HasFatalFailure());
    // The pair the first start saved by itself, moved where a school keeps
    // its copy.
    const QString saved = j.app().paths.DefaultDataDir + QStringLiteral("SCHLUESSEL/AUTOM_SICHERUNG");
    const QStringList names = QDir(saved).entryList({u"Schluessel_" + school + u"_*"}, QDir::Files, QDir::Name);
    ASSERT_EQ(names.size(), 2) << saved.toStdString();
    const QString folder = QDir::cleanPath(j.path(QStringLiteral("Sicherung/Schluessel")));
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QString& name : names)
        ASSERT_TRUE(QFile::copy(saved + u'/' + name, folder + u'/' + name));
    const QString pub = folder + u'/' + names.filter(QStringLiteral(".pub")).value(0);
    const QString sec = folder + u'/' + names.filter(QStringLiteral(".sec")).value(0);

    j.takeBoxes();
    j.expectBox(QStringLiteral("Ja"), QStringLiteral("Sicherung eines Schlüsselpaares"));
    j.expectFileDialog(pub);
    QString startedIn;
    j.expectDialog(QStringLiteral("QFileDialog"), [&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_TRUE(dialog);
        startedIn = QDir::cleanPath(dialog->directory().absolutePath());
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(name);
        name->setFocus();
        // Only the name is typed: the dialog is in the folder already.
        name->setText(QFileInfo(sec).fileName());
        QTest::keyClick(name, Qt::Key_Return);
    });
    j.expectBox(QStringLiteral("OK"), QStringLiteral("erfolgreich eingelesen"));
    j.menu({QStringLiteral("Extras"), QStringLiteral("Schlüsselverwaltung"),
            QStringLiteral("gespeicherte Schlüssel einlesen")});
    EXPECT_EQ(startedIn, folder) << "the private key's dialog starts elsewhere";
    EXPECT_EQ(j.pendingExpectations(), 0);
    j.quit();
}

// Every file and folder a program makes, whatever the file-creation mask
// (here the usual 022), is its user's alone: the installation, the settings,
// the report folder a survey window makes, the locks the running program
// holds. Listed with their rights when they grant anything to others.
QStringList OpenToOthers(const QString& folder, bool recursive, const QStringList& leftOut)
{
    QStringList open;
    QDirIterator::IteratorFlags flags = recursive ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, flags);
    while (it.hasNext()) {
        const QString path = it.next();
        if (leftOut.contains(QDir::cleanPath(path)))
            continue;
        const QFileInfo info(path);
        if (info.isSymLink())
            continue;
        const QFileDevice::Permissions others = testing_support::OwnerGroupOtherRights(path)
                                                & ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                    | QFileDevice::ExeOwner);
        if (others)
            open.append(path + u" (rights for others " + QString::number(int(others), 16) + u')');
    }
    return open;
}

TEST(Journey, FilesAreTheirUsersAlone)
{
    const testing_support::ScopedUmask mask(022);
    Journey j;
    StartSurveyYear(j, QStringLiteral("100002"));
    ASSERT_FALSE(HasFatalFailure());
    j.menu(BelegePath({"KLD323 - Klassendaten"}));
    ASSERT_TRUE(j.window(QStringLiteral("frmKLD323")));
    ASSERT_TRUE(QFileInfo(j.dataDir() + u"report").isDir()) << "the survey window made no report folder";

    // The journey's own: the evaluation program's file it placed.
    const QStringList leftOut{QDir::cleanPath(j.programDir() + core::EvaluationProgramFile())};
    const auto look = [&] {
        QStringList open = OpenToOthers(QDir::cleanPath(j.dataDir() + u".."), true, leftOut);
        open += OpenToOthers(j.programDir(), false, leftOut);
        open += OpenToOthers(j.path(QStringLiteral("windows")), true, leftOut);
        // The user's settings, where Qt keeps the file dialogs' history
        // (QtProject.conf) with the paths of the files opened.
        open += OpenToOthers(j.path(QStringLiteral("config")), true, leftOut);
        return open;
    };
    EXPECT_EQ(look(), QStringList()) << "while the program runs";
    CloseSurveyWindow(j);
    // A file dialog, opened and left, keeps its history in Qt's settings.
    ExpectGermanFileDialog(j, {QStringLiteral("Datei"), QStringLiteral("Import"), QStringLiteral("Lehrerdaten"),
                               QStringLiteral("lehrer.txt")});
    j.quit();
    ASSERT_TRUE(QFileInfo::exists(j.path(QStringLiteral("config/QtProject.conf"))))
        << "the file dialog kept no history: the look below would see nothing";
    EXPECT_EQ(look(), QStringList()) << "after the program ended";
}

// What another school's keys and backup meet, and where the key pair's
// backup starts: "Nein" to another school's saved pair is the user's choice
// and says so, not that the reading failed; the dialog of "Schlüssel
// speichern" opens in the data folder's key folder; a backup of another
// school is refused as that, not as possibly damaged.
TEST(Journey, AnotherSchoolsKeysAndBackup)
{
    const QString school = QStringLiteral("100002");
    Journey j;
    StartSurveyYear(j, school);
    ASSERT_FALSE(HasFatalFailure());

    // The school's saved pair under the name of another school.
    const QString saved = j.app().paths.DefaultDataDir + QStringLiteral("SCHLUESSEL/AUTOM_SICHERUNG");
    const QStringList names = QDir(saved).entryList({u"Schluessel_" + school + u"_*"}, QDir::Files, QDir::Name);
    ASSERT_EQ(names.size(), 2) << saved.toStdString();
    const QString folder = QDir::cleanPath(j.path(QStringLiteral("Fremd")));
    ASSERT_TRUE(QDir().mkpath(folder));
    QString pub, sec;
    for (const QString& name : names) {
        QString other = name;
        other.replace(u"_" + school + u"_", QStringLiteral("_100001_"));
        ASSERT_TRUE(QFile::copy(saved + u'/' + name, folder + u'/' + other));
        (other.endsWith(u"pub") ? pub : sec) = folder + u'/' + other;
    }
    j.takeBoxes();
    j.expectBox(QStringLiteral("Ja"), QStringLiteral("Sicherung eines Schlüsselpaares"));
    j.expectFileDialog(pub);
    j.expectFileDialog(sec);
    j.expectBox(QStringLiteral("Nein"), QStringLiteral("Möchten Sie die Schlüssel für die Schule (100001) importieren?"));
    j.expectBox(QStringLiteral("OK"), QStringLiteral("Schulnummer 100001 wurden nicht eingelesen."));
    j.menu({QStringLiteral("Extras"), QStringLiteral("Schlüsselverwaltung"),
            QStringLiteral("gespeicherte Schlüssel einlesen")});
    EXPECT_EQ(j.pendingExpectations(), 0);
    for (const testing_support::SeenBox& box : j.takeBoxes())
        EXPECT_FALSE(box.text.contains(QStringLiteral("nicht erfolgreich"))) << box.text.toStdString();

    // "Schlüssel speichern": the folder dialog starts in the key folder; it
    // is cancelled, which says nothing.
    QString startedIn;
    j.expectBox(QStringLiteral("Ja"), QStringLiteral("Schlüsselpaar als Sicherung in Dateiform speichern"));
    j.expectDialog(QStringLiteral("QFileDialog"), [&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_TRUE(dialog);
        startedIn = QDir::cleanPath(dialog->directory().absolutePath());
        dialog->reject();
    });
    j.menu({QStringLiteral("Extras"), QStringLiteral("Schlüsselverwaltung"), QStringLiteral("Schlüssel speichern")});
    EXPECT_EQ(j.pendingExpectations(), 0);
    EXPECT_EQ(startedIn, QDir::cleanPath(j.app().paths.DefaultDataDir + QStringLiteral("SCHLUESSEL")));
    const QList<testing_support::SeenBox> asked = j.takeBoxes();
    ASSERT_EQ(asked.size(), 1) << "the cancel said something";
    EXPECT_TRUE(asked[0].text.contains(QStringLiteral("Schlüsselpaar als Sicherung")));

    // The survey database itself chosen as the backup's file: refused by
    // its name before the question whether to overwrite it, and the
    // program goes on working on it.
    const QString survey = j.app().paths.SurveyDbPath;
    j.expectFileDialog(survey);
    j.expectBox(QStringLiteral("OK"), u"Die Datei " + survey + u" gehört zur Installation des Programms");
    j.menu({QStringLiteral("Datei"), QStringLiteral("Sicherung"), QStringLiteral("Datenbank sichern")});
    ASSERT_EQ(j.pendingExpectations(), 0);
    for (const testing_support::SeenBox& box : j.takeBoxes())
        EXPECT_FALSE(box.text.contains(QStringLiteral("überschrieben werden?"))) << box.text.toStdString();
    const auto schoolRows = j.app().db.SurveyDb->countRows(QStringLiteral("SELECT * FROM Satz01 WHERE zSNR = ?"),
                                                           {j.app().school.CurrentSchoolNumber});
    ASSERT_TRUE(schoolRows.ok()) << schoolRows.error().description.toStdString();
    EXPECT_EQ(schoolRows.value(), 1) << "the survey database lost its school";

    // The school's backup, made another school's.
    const QString backup = j.path(QStringLiteral("fremde_sicherung.mdb"));
    j.expectFileDialog(backup);
    j.expectBox(QStringLiteral("OK"), QStringLiteral("gesichert."));
    j.menu({QStringLiteral("Datei"), QStringLiteral("Sicherung"), QStringLiteral("Datenbank sichern")});
    ASSERT_EQ(j.pendingExpectations(), 0);
    ASSERT_TRUE(QFileInfo(backup).isFile());
    {
        const QString password = j.app().settings.DatabasePassword;
        auto file = platform::db::Database::open(backup, {false, password.isEmpty() ? QString() : u"; pwd=" + password});
        ASSERT_TRUE(file.ok()) << file.error().description.toStdString();
        ASSERT_TRUE(file.value()->execute(QStringLiteral("UPDATE Satz01 SET zSNR = '100001'")).ok());
    }
    j.takeBoxes();
    j.expectFileDialog(backup);
    j.expectBox(QStringLiteral("OK"), QStringLiteral("enthält die Daten der Schule 100001, nicht die der aktuellen "
                                                     "Schule 100002."));
    j.menu({QStringLiteral("Datei"), QStringLiteral("Sicherung"),
            QStringLiteral("gesicherte Daten aus Datenbank einlesen")});
    EXPECT_EQ(j.pendingExpectations(), 0);
    for (const testing_support::SeenBox& box : j.takeBoxes())
        EXPECT_FALSE(box.text.contains(QStringLiteral("defekt"))) << box.text.toStdString();

    // A backup cut short, as a copy broken off midway leaves it: the refusal
    // names the file and what is wrong with it.
    const QString cut = j.path(QStringLiteral("abgebrochene_sicherung.mdb"));
    {
        QFile whole(backup);
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        const QByteArray bytes = whole.readAll();
        QFile part(cut);
        ASSERT_TRUE(part.open(QIODevice::WriteOnly));
        ASSERT_EQ(part.write(bytes.left(bytes.size() / 3)), bytes.size() / 3);
    }
    j.expectFileDialog(cut);
    j.expectBox(QStringLiteral("OK"), u"möglicherweise defekt.\r\nDatei: " + cut
                                          + u"\r\nSie enthält keine erkennbaren Daten. Sie lässt sich nicht als "
                                            u"Datenbank öffnen");
    j.menu({QStringLiteral("Datei"), QStringLiteral("Sicherung"),
            QStringLiteral("gesicherte Daten aus Datenbank einlesen")});
    EXPECT_EQ(j.pendingExpectations(), 0);
    j.quit();
}

// The school's department data written by Datei > Export > Abteilungsdaten
// into `file`, the notices of the export answered.
void ExportDepartmentData(Journey& j, const QString& file)
{
    j.takeBoxes();
    j.expectBox(QStringLiteral("OK"), QStringLiteral("Klassenbezeichnungen der einzelnen Abteilungen"));
    j.expectFileDialog(file);
    j.expectBox(QStringLiteral("OK"), QStringLiteral("wurde erstellt im Pfad"));
    j.menu({QStringLiteral("Datei"), QStringLiteral("Export"), QStringLiteral("Abteilungsdaten")});
    ASSERT_EQ(j.pendingExpectations(), 0);
}

// The lines of a file changed in place (split at LF, so that a line keeps
// its CR): the step fails when the file cannot be read or written again.
void ChangeLines(const QString& path, const std::function<void(QList<QByteArray>&)>& change)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "no file " << path.toStdString();
    QList<QByteArray> lines = file.readAll().split('\n');
    file.close();
    change(lines);
    ASSERT_TRUE(platform::files::writeFileAtomic(path, lines.join('\n')).ok());
}

// Department data saved under the name the reading gives its working copy
// ("abt.AB$") and read back from it: the file is still there, as it was,
// afterwards.
TEST(Journey, DepartmentDataNamedAsTheirWorkingCopy)
{
    Journey j;
    StartSurveyYear(j, QStringLiteral("100002"));
    ASSERT_FALSE(HasFatalFailure());
    const QString file = j.path(QStringLiteral("abt.AB$"));
    ExportDepartmentData(j, file);
    ASSERT_FALSE(HasFatalFailure());
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << "no file " << file.toStdString();
    const QByteArray bytes = written.readAll();
    written.close();

    // The school's teachers and teaching lines are kept: the file holds
    // the same. The reading asks only that.
    j.takeBoxes();
    j.expectFileDialog(file);
    j.expectBox(QStringLiteral("Nein"), QStringLiteral("Sollen bereits vorhandene LID-Daten zuvor gelöscht werden?"));
    j.expectBox(QStringLiteral("Nein"), QStringLiteral("Sollen bereits vorhandene UVD-Daten zuvor gelöscht werden?"));
    j.menu({QStringLiteral("Datei"), QStringLiteral("Import"), QStringLiteral("Abteilungsdaten")});
    EXPECT_EQ(j.pendingExpectations(), 0);
    EXPECT_EQ(j.takeBoxes().size(), 2) << "the reading said more";
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << "the chosen file is gone";
    EXPECT_EQ(kept.readAll(), bytes);
    j.quit();
}

// Escape, or the title bar's close, at either question of the department
// reading before a delete: the reading ends there, says that nothing
// changed, and the school is as it was: its teachers, teaching lines and
// record 01, and the log of the reading before.
TEST(Journey, EscapeAtTheDepartmentReadingsQuestionChangesNothing)
{
    Journey j;
    StartSurveyYear(j, QStringLiteral("100002"));
    ASSERT_FALSE(HasFatalFailure());
    const QString file = j.path(QStringLiteral("abt.txt"));
    ExportDepartmentData(j, file);
    ASSERT_FALSE(HasFatalFailure());
    // The file differs from the school: a reading that went on would change
    // it. The teachers' names change in place, the lines stay whole.
    ChangeLines(file, [](QList<QByteArray>& lines) {
        for (QByteArray& line : lines)
            if (line.startsWith("61"))
                line.replace(12, 6, "Anders");
    });
    ASSERT_FALSE(HasFatalFailure());
    platform::db::Database& survey = *j.app().db.SurveyDb;
    const auto rows = [&] {
        QStringList all;
        for (const char* statement : {"SELECT L61LEHK & '|' & L61LNAM & '|' & L61PS FROM Satz61 WHERE zSNR = '100002' ORDER BY L61LEHK",
                                      "SELECT U71UENR & '|' & U71ZM & '|' & U71FACH & '|' & U71WST FROM Satz71 WHERE zSNR = '100002' "
                                      "ORDER BY U71UENR, U71ZM, U71FACH"}) {
            const auto column = survey.firstColumn(QString::fromLatin1(statement));
            EXPECT_TRUE(column.ok()) << statement;
            if (column.ok())
                for (const QVariant& v : column.value())
                    all.append(v.toString());
        }
        // The school's master record, every column.
        auto master = survey.openRecordset(QStringLiteral("SELECT * FROM Satz01 WHERE zSNR = '100002'"));
        EXPECT_TRUE(master.ok());
        if (master.ok() && !master.value()->eof())
            for (int i = 0; i < master.value()->fieldCount(); ++i)
                all.append(master.value()->fieldName(i) + u'=' + platform::db::toText(master.value()->value(i)));
        return all;
    };
    // The coordinates as a check writes them, in full: a load of the master
    // data would cut them.
    ASSERT_TRUE(school::UpdateSchoolCoordinates(j.app()).ok());
    const QStringList before = rows();
    ASSERT_FALSE(before.isEmpty());
    ASSERT_TRUE(before.contains(QStringLiteral("B01KoHo=") + QString::number(j.app().school.SchoolNorthing)));
    ASSERT_GT(j.app().school.SchoolNorthing, 9999) << "the test needs coordinates of more than four digits";
    ASSERT_TRUE(j.app().db.AdminDb->execute(QStringLiteral("INSERT INTO Protokoll (satz, Grund) VALUES ('61 alt', 'vorher')")).ok());
    const auto log = [&] { return j.app().db.AdminDb->firstColumn(QStringLiteral("SELECT Grund & '|' & satz FROM Protokoll")).value(); };
    const QVariantList logBefore = log();

    struct Case {
        const char* name;
        bool escapeAtTheFirst;  // else Nein to the teachers and the title bar's close at the teaching lines
    };
    for (const Case c : {Case{"Escape at the teachers", true}, Case{"close at the teaching lines", false}}) {
        SCOPED_TRACE(c.name);
        j.takeBoxes();
        j.expectFileDialog(file);
        if (c.escapeAtTheFirst) {
            j.expectBoxEscape(QStringLiteral("Sollen bereits vorhandene LID-Daten zuvor gelöscht werden?"));
        } else {
            j.expectBox(QStringLiteral("Nein"), QStringLiteral("Sollen bereits vorhandene LID-Daten zuvor gelöscht werden?"));
            j.expectBoxClosed(QStringLiteral("Sollen bereits vorhandene UVD-Daten zuvor gelöscht werden?"));
        }
        j.expectBox(QStringLiteral("OK"), QStringLiteral("Der Import wurde abgebrochen. Es wurden keine Daten geändert."));
        j.menu({QStringLiteral("Datei"), QStringLiteral("Import"), QStringLiteral("Abteilungsdaten")});
        EXPECT_EQ(j.pendingExpectations(), 0) << "the reading did not end at the question and say so";
        EXPECT_EQ(rows(), before) << "the cancelled reading changed the school";
        EXPECT_EQ(log(), logBefore) << "the cancelled reading emptied the log";
    }
    j.quit();
}

// Department data and a teacher file with one broken line each: the line is
// refused before anything is written and the rest is read; the closing
// notice names it by its line, record type, field and reason.
TEST(Journey, BrokenRecordLines)
{
    Journey j;
    StartSurveyYear(j, QStringLiteral("100002"));
    ASSERT_FALSE(HasFatalFailure());
    const QString file = j.path(QStringLiteral("abt.txt"));
    ExportDepartmentData(j, file);
    ASSERT_FALSE(HasFatalFailure());

    // The first teacher's obligation gets a letter.
    int broken = 0;
    QString code;
    ChangeLines(file, [&](QList<QByteArray>& lines) {
        for (int i = 0; i < lines.size() && broken == 0; ++i) {
            if (lines[i].startsWith("61")) {
                lines[i].replace(83, 7, "00x0.00");
                broken = i + 1;
                code = QString::fromLatin1(lines[i].mid(8, 4)).trimmed();
            }
        }
    });
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_GT(broken, 0) << "the export holds no teacher";
    const auto obligation = [&] {
        return j.app().db.SurveyDb->scalar(QStringLiteral("SELECT L61PS FROM Satz61 WHERE zSNR = '100002' AND L61LEHK = ?"), {code})
            .value()
            .toString();
    };
    const QString before = obligation();

    j.takeBoxes();
    j.expectFileDialog(file);
    // What will be refused is shown before the questions.
    j.expectBox(QStringLiteral("OK"), u"werden diese Zeilen nicht übernommen:\r\nZeile " + QString::number(broken)
                                          + u", Satzart 61, Feld L61PS: „00x0.00“ ist keine Zahl.");
    j.expectBox(QStringLiteral("Nein"), QStringLiteral("Sollen bereits vorhandene LID-Daten zuvor gelöscht werden?"));
    j.expectBox(QStringLiteral("Nein"), QStringLiteral("Sollen bereits vorhandene UVD-Daten zuvor gelöscht werden?"));
    j.expectBox(QStringLiteral("OK"), u"Zeile " + QString::number(broken) + u", Satzart 61, Feld L61PS: „00x0.00“ ist keine Zahl.");
    j.menu({QStringLiteral("Datei"), QStringLiteral("Import"), QStringLiteral("Abteilungsdaten")});
    EXPECT_EQ(j.pendingExpectations(), 0) << "no notice named the broken line";
    EXPECT_EQ(obligation(), before) << "the broken line was stored";

    // A teacher file: a good teacher and one without a code.
    const QString teachers = j.path(QStringLiteral("export/lehrer.txt"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(teachers).path()));
    const auto teacher = [](const QString& code, const QString& name) {
        QString line = QStringLiteral("61100002").leftJustified(104, u' ');
        line.replace(8, code.size(), code);
        line.replace(12, name.size(), name);
        line.replace(83, 7, QStringLiteral("0025.00"));
        return line;
    };
    ASSERT_TRUE(platform::files::writeFileAtomic(teachers, platform::text::toCp1252(
                                                               u"00100002160616V730\r\n6010000245\r\n" + teacher(QStringLiteral("NEU"), QStringLiteral("Neu"))
                                                               + u"\r\n" + teacher(QString(), QStringLiteral("Ohne Kürzel")) + u"\r\n"))
                    .ok());
    j.takeBoxes();
    j.expectFileDialog(teachers);
    j.expectBox(QStringLiteral("OK"), QStringLiteral("werden diese Zeilen nicht übernommen:\r\nZeile 4, Satzart 61, Feld L61LEHK: fehlt."));
    j.expectBox(QStringLiteral("Nein"), QStringLiteral("Sollen bereits vorhandene LID-Daten gelöscht werden?"));
    j.expectBox(QStringLiteral("OK"), QStringLiteral("wurden 2 Zeilen gelesen: 1 übernommen, 1 abgelehnt."));
    j.menu({QStringLiteral("Datei"), QStringLiteral("Import"), QStringLiteral("Lehrerdaten"), QStringLiteral("lehrer.txt")});
    EXPECT_EQ(j.pendingExpectations(), 0) << "no notice closed the teacher file";
    const QList<testing_support::SeenBox> boxes = j.takeBoxes();
    ASSERT_FALSE(boxes.isEmpty());
    EXPECT_TRUE(boxes.last().text.endsWith(QStringLiteral("Zeile 4, Satzart 61, Feld L61LEHK: fehlt.")))
        << boxes.last().text.toStdString();
    EXPECT_EQ(j.app().db.SurveyDb->scalar(QStringLiteral("SELECT L61LNAM FROM Satz61 WHERE zSNR = '100002' AND L61LEHK = 'NEU'"))
                  .value()
                  .toString()
                  .trimmed(),
              QStringLiteral("Neu"));
    j.quit();
}

// The school data window of the special-needs school: the red prompt
// "Bitte wählen Sie hier aus!" stands beside a question only while it has
// no answer; the main support focus chosen in the demo asks for nothing.
TEST(Journey, PromptsOnlyBesideOpenQuestions)
{
    Journey j;
    j.expectBox(QStringLiteral("Ja"), QStringLiteral("Möchten Sie die Schlüssel jetzt erstellen?"));
    j.expectBox(QStringLiteral("OK"), QStringLiteral("Die Schlüssel wurden erfolgreich erstellt."));
    j.logIn(QStringLiteral("100004"));
    ASSERT_FALSE(HasFatalFailure());
    j.menu({QStringLiteral("Anwendung starten"), QStringLiteral("Erhebung Ferlunko (KVQPC)")});
    QWidget* window = j.window(QStringLiteral("frmSchuldaten"));
    ASSERT_TRUE(window);
    auto* focus = window->findChild<QComboBox*>(QStringLiteral("Combo3"));
    ASSERT_TRUE(focus && focus->isVisible()) << "no main support focus to choose";
    EXPECT_TRUE(focus->currentText().startsWith(QStringLiteral("Lernen"))) << focus->currentText().toStdString();
    ASSERT_TRUE(window->findChild<QLabel*>(QStringLiteral("lblAuswahlCombo3"))) << "the focus has no prompt";
    for (QLabel* prompt : window->findChildren<QLabel*>()) {
        if (!prompt->objectName().startsWith(QStringLiteral("lblAuswahl")))
            continue;
        auto* combo = window->findChild<QComboBox*>(prompt->objectName().mid(10));
        ASSERT_TRUE(combo) << prompt->objectName().toStdString();
        SCOPED_TRACE(combo->objectName().toStdString());
        if (prompt->isVisible()) {
            EXPECT_EQ(prompt->text(), QStringLiteral("Bitte wählen Sie hier aus!"));
            EXPECT_LT(combo->currentIndex(), 0) << "a prompt beside the answer " << combo->currentText().toStdString();
        }
    }
    j.quit();
}

// "Satz kopieren" of the teaching window after a header sort: the list keeps
// its sort and its arrow with the copy in it, and the cursor stays on the
// line it was on, not on its row number, which names another line now.
TEST(Journey, CopyRowSortArrows)
{
    Journey j;
    StartSurveyYear(j, QStringLiteral("100001"));
    ASSERT_FALSE(HasFatalFailure());
    j.takeBoxes();
    j.menu(BelegePath({"UVD223 - Unterrichtsverteilung"}));
    QWidget* window = j.window(QStringLiteral("frmUVD223"));
    ASSERT_TRUE(window);
    ASSERT_FALSE(j.grids(window).isEmpty());
    platform::grid::qt::DataGrid& grid = *j.grids(window).at(0);
    const QStringList opening = ColumnTexts(grid, QStringLiteral("U71SatzID"));
    ASSERT_GE(opening.size(), 4);

    // A click on the header of the subjects' column sorts by it, so that
    // the order differs from the opening one.
    auto* header = grid.header();
    const int column = grid.model().columnIndex(QStringLiteral("U71FACH"));
    ASSERT_GE(column, 0);
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_EQ(header->sortMark(column), 1);
    const QStringList sorted = ColumnTexts(grid, QStringLiteral("U71SatzID"));
    ASSERT_NE(sorted, opening) << "the sort changed nothing";

    j.clickCell(grid, 3, QStringLiteral("U71FACH"));
    const QString line = grid.cellText(3, QStringLiteral("U71SatzID"));
    auto* toolbar = window->findChild<QWidget*>(QStringLiteral("roCoolbar1"));
    ASSERT_TRUE(toolbar);
    PressToolbarKey(toolbar, QStringLiteral("Kopieren"));
    const QStringList after = ColumnTexts(grid, QStringLiteral("U71SatzID"));
    ASSERT_EQ(after.size(), sorted.size() + 1) << "no row was copied";
    EXPECT_EQ(header->sortMark(column), 1) << "the subjects' column lost its arrow";
    QStringList subjects = ColumnTexts(grid, QStringLiteral("U71FACH"));
    QStringList ordered = subjects;
    std::sort(ordered.begin(), ordered.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    EXPECT_EQ(subjects, ordered) << "the list is no longer sorted by subject";
    for (const QString& id : sorted)
        EXPECT_TRUE(after.contains(id)) << "line " << id.toStdString() << " went";
    ASSERT_GE(grid.currentRow(), 1);
    EXPECT_EQ(grid.cellText(grid.currentRow(), QStringLiteral("U71SatzID")), line)
        << "the cursor left the line it was on";
    auto* status = window->findChild<QLabel*>(QStringLiteral("lblStatus"));
    ASSERT_TRUE(status);
    EXPECT_EQ(status->text(), QStringLiteral("Satz %1 von %2").arg(grid.currentRow()).arg(after.size()));
    EXPECT_TRUE(j.takeBoxes().isEmpty());
    CloseSurveyWindow(j);
    j.quit();
}

const QStringList kClassWindow = BelegePath({"KLD323 - Klassendaten"});

// The sample pupil file read into the open class window through its own
// Datei > Import > "SIM.TXT": the staging table then holds its pupils.
void ImportPupilsIntoClassWindow(Journey& j)
{
    const QString file = j.path(QStringLiteral("export/SIM.TXT"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    QFile::remove(file);
    ASSERT_TRUE(QFile::copy(testing_support::SampleDataPath(QStringLiteral("import/SIM.TXT")), file));
    j.expectBox(QStringLiteral("OK"), QStringLiteral("nur die Daten für die KLD323"));
    j.expectFileDialog(file);
    j.expectBox(QStringLiteral("OK"), QStringLiteral("3 Zeilen gelesen: 3 übernommen, 0 abgelehnt"));
    j.menu({QStringLiteral("Datei"), QStringLiteral("Import"), QStringLiteral("SIM.TXT")});
    ASSERT_TRUE(j.waitFor([&j] { return j.window(QStringLiteral("frmKLD323")) != nullptr; }));
}

void OpenImportTable(Journey& j)
{
    j.menu({QStringLiteral("Datei"), QStringLiteral("Import"), QStringLiteral("Interne Importtabelle")});
    ASSERT_TRUE(j.waitFor([&j] { return j.window(QStringLiteral("frmImportTabelle")) != nullptr; }))
        << "the import table does not open";
}

// Looks at every message box as it shows, before the journey answers it.
class WhenBoxShows : public QObject {
public:
    explicit WhenBoxShows(std::function<void(QMessageBox&)> look) : m_look(std::move(look))
    {
        // Installed after the journey's own filter, so it sees the box first.
        qApp->installEventFilter(this);
    }
    ~WhenBoxShows() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* box = qobject_cast<QMessageBox*>(watched))
                m_look(*box);
        return false;
    }

private:
    std::function<void(QMessageBox&)> m_look;
};

// The class window's Datei > Import > "SIM.TXT" while the evaluation program,
// started on its own, keeps the database files open: the classes cannot be
// rebuilt. The failure reaches the user in a German box, the class grid
// shows its classes meanwhile and after the abort, and nothing is changed.
// Once the evaluation program has ended, the same import goes through.
TEST(Journey, ImportWhileEvaluationRuns)
{
    const QString school = QStringLiteral("100002");
    Journey j;
    StartSurveyYear(j, school);
    ASSERT_FALSE(HasFatalFailure());
    j.menu(kClassWindow);
    QWidget* classes = j.window(QStringLiteral("frmKLD323"));
    ASSERT_TRUE(classes);
    platform::grid::qt::DataGrid* grid = j.grids(classes).value(0);
    ASSERT_TRUE(grid);
    const int rowsBefore = grid->rowCount();
    ASSERT_GT(rowsBefore, 0);
    const QString firstClass = grid->cellText(1, QStringLiteral("K81P"));
    ASSERT_FALSE(firstClass.isEmpty());
    // The school's classes as stored: their count and their pupils.
    const auto storedClasses = [&j, &school] {
        QStringList figures;
        for (const char* figure : {"Count(*)", "Sum(K81S)"}) {
            const auto value = j.app().db.SurveyDb->scalar(
                u"SELECT " + QString::fromLatin1(figure) + u" FROM Satz81 WHERE zSNR = ?", {school});
            figures.append(value.ok() ? value.value().toString() : QStringLiteral("error"));
        }
        return figures.join(u'/');
    };
    const QString storedBefore = storedClasses();
    ASSERT_FALSE(storedBefore.contains(QStringLiteral("error")));

    // The evaluation program as its desktop icon starts it, beside the main
    // program at the survey level.
    auto evaluation = std::make_unique<app::EvaluationProgram>(j.programDir(), u" /" + school, [](int) {});
    ASSERT_TRUE(evaluation->Start());

    const QString file = j.path(QStringLiteral("export/SIM.TXT"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    ASSERT_TRUE(QFile::copy(testing_support::SampleDataPath(QStringLiteral("import/SIM.TXT")), file));
    int rowsUnderTheBox = -1;
    QString firstClassUnderTheBox;
    WhenBoxShows look([&](QMessageBox& box) {
        if (!box.text().contains(QStringLiteral("Fehler beim Klassen-Import")))
            return;
        rowsUnderTheBox = grid->rowCount();
        firstClassUnderTheBox = rowsUnderTheBox > 0 ? grid->cellText(1, QStringLiteral("K81P")) : QString();
    });
    j.takeBoxes();
    j.expectBox(QStringLiteral("OK"), QStringLiteral("nur die Daten für die KLD323"));
    j.expectFileDialog(file);
    j.expectBox(QStringLiteral("OK"), QStringLiteral("Zeilen gelesen"));
    j.expectBox(QStringLiteral("Abbrechen"), QStringLiteral("Fehler beim Klassen-Import"));
    j.expectBox(QStringLiteral("OK"), QStringLiteral("Es wurden keine Daten geändert"));
    j.menu({QStringLiteral("Datei"), QStringLiteral("Import"), QStringLiteral("SIM.TXT")});
    EXPECT_EQ(j.pendingExpectations(), 0) << "the failure did not reach the user";

    const QList<testing_support::SeenBox> boxes = j.takeBoxes();
    ASSERT_EQ(boxes.size(), 4);
    EXPECT_EQ(boxes[2].title, QStringLiteral("Bitte beachten"));
    EXPECT_TRUE(boxes[2].text.contains(QStringLiteral("konnte nicht gesperrt werden"))) << boxes[2].text.toStdString();
    EXPECT_EQ(boxes[2].buttons, (QStringList{QStringLiteral("Wiederholen"), QStringLiteral("Ignorieren"),
                                             QStringLiteral("Abbrechen")}))
        << boxes[2].buttons.join(u'|').toStdString();
    EXPECT_EQ(rowsUnderTheBox, rowsBefore) << "the class grid is empty under the box";
    EXPECT_EQ(firstClassUnderTheBox, firstClass);
    // After the abort: the same classes, shown and stored.
    ASSERT_EQ(j.window(QStringLiteral("frmKLD323")), classes);
    EXPECT_EQ(grid->rowCount(), rowsBefore);
    EXPECT_EQ(grid->cellText(1, QStringLiteral("K81P")), firstClass);
    EXPECT_EQ(storedClasses(), storedBefore);

    // The evaluation program ends; the import goes through and the grid
    // shows the classes it built.
    evaluation.reset();
    j.expectBox(QStringLiteral("OK"), QStringLiteral("nur die Daten für die KLD323"));
    j.expectFileDialog(file);
    j.expectBox(QStringLiteral("OK"), QStringLiteral("Zeilen gelesen"));
    j.menu({QStringLiteral("Datei"), QStringLiteral("Import"), QStringLiteral("SIM.TXT")});
    const QList<testing_support::SeenBox> after = j.takeBoxes();
    for (const testing_support::SeenBox& box : after)
        EXPECT_FALSE(box.text.contains(QStringLiteral("Fehler"))) << box.text.toStdString();
    const QString storedAfter = storedClasses();
    EXPECT_NE(storedAfter, storedBefore) << "the import changed nothing";
    const auto count = j.app().db.SurveyDb->scalar(QStringLiteral("SELECT Count(*) FROM Satz81 WHERE zSNR = ?"),
                                                   {school});
    ASSERT_TRUE(count.ok());
    EXPECT_EQ(grid->rowCount(), count.value().toInt()) << "the grid does not show the imported classes";
    j.quit();
}

// The class window's pupil import at a school of the school-entry phase
// while the evaluation program holds the files: "Abbrechen" and
// "Ignorieren" in the box of the failed class building each end the import
// with one notice that nothing was changed, and nothing was: the classes
// and teaching lines keep their grades, no class of the entry phase is
// rewritten, and no notice says one was.
TEST(Journey, CancelledPupilImport)
{
    const QString school = QStringLiteral("100007");
    Journey j;
    StartSurveyYear(j, school, false);
    ASSERT_FALSE(HasFatalFailure());
    // The demo school has no address of the current school year yet; the
    // class window says so as it opens.
    j.expectBox(QStringLiteral("OK"), QStringLiteral("Adressen/Standorte"));
    j.menu(kClassWindow);
    ASSERT_TRUE(j.window(QStringLiteral("frmKLD323")));
    EXPECT_EQ(j.pendingExpectations(), 0);
    const auto stored = [&j, &school] {
        QStringList rows;
        for (const char* statement :
             {"SELECT K81KLAK & '/' & K81JG & '/' & Nz(K81JGT, '') FROM Satz81 WHERE zSNR = ? ORDER BY K81KLAK",
              "SELECT U71UENR & '/' & U71JG FROM Satz71 WHERE zSNR = ? ORDER BY U71UENR",
              "SELECT Count(*) FROM Satz82 WHERE zSNR = ?", "SELECT Count(*) FROM Satz20 WHERE zSNR = ?"}) {
            auto column = j.app().db.SurveyDb->firstColumn(QString::fromUtf8(statement), {school});
            EXPECT_TRUE(column.ok()) << statement;
            if (column.ok())
                for (const QVariant& v : column.value())
                    rows.append(v.toString());
        }
        return rows;
    };
    const QStringList before = stored();
    ASSERT_TRUE(before.contains(QStringLiteral("01A/01/"))) << before.join(u',').toStdString();
    ASSERT_TRUE(before.contains(QStringLiteral("0001/01"))) << before.join(u',').toStdString();

    auto evaluation = std::make_unique<app::EvaluationProgram>(j.programDir(), u" /" + school, [](int) {});
    ASSERT_TRUE(evaluation->Start());
    const QString file = j.path(QStringLiteral("export/SIM.TXT"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    ASSERT_TRUE(QFile::copy(testing_support::SampleDataPath(QStringLiteral("import/SIM.TXT")), file));

    for (const QString& answer : {QStringLiteral("Abbrechen"), QStringLiteral("Ignorieren")}) {
        SCOPED_TRACE(answer.toStdString());
        j.takeBoxes();
        j.expectBox(QStringLiteral("OK"), QStringLiteral("nur die Daten für die KLD323"));
        j.expectFileDialog(file);
        j.expectBox(QStringLiteral("OK"), QStringLiteral("Zeilen gelesen"));
        j.expectBox(answer, QStringLiteral("Fehler beim Klassen-Import"));
        j.expectBox(QStringLiteral("OK"), QStringLiteral("Es wurden keine Daten geändert"));
        j.menu({QStringLiteral("Datei"), QStringLiteral("Import"), QStringLiteral("SIM.TXT")});
        EXPECT_EQ(j.pendingExpectations(), 0) << "the end of the import did not reach the user";
        const QList<testing_support::SeenBox> boxes = j.takeBoxes();
        for (const testing_support::SeenBox& box : boxes)
            EXPECT_FALSE(box.text.contains(QStringLiteral("umgeschlüsselt"))) << box.text.toStdString();
        ASSERT_FALSE(boxes.isEmpty());
        EXPECT_EQ(boxes.last().title, QStringLiteral("Datenimport"));
        if (answer == u"Ignorieren")
            EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("Ignorieren"))) << boxes.last().text.toStdString();
        EXPECT_EQ(stored(), before);
    }
    evaluation.reset();
    j.quit();
}

// The religion window's pupil import whose religion rows cannot be written:
// the failure is shown, the import ends there with one notice that nothing
// was changed, and no import log claims a pupil import.
TEST(Journey, FailedReligionImportEndsThePupilImport)
{
    const QString school = QStringLiteral("100002");
    Journey j;
    StartSurveyYear(j, school);
    ASSERT_FALSE(HasFatalFailure());
    j.menu(BelegePath({"SCD011", "Religionszugehörigkeiten"}));
    ASSERT_TRUE(j.window(QStringLiteral("frmSCD011_1")));
    j.takeBoxes();
    const auto stored = [&j, &school] {
        QStringList rows;
        for (const char* statement : {"SELECT S42SL & '/' & Nz(S4222, '') FROM Satz42 WHERE zSNR = ? ORDER BY S42SL",
                                      "SELECT I20BELEG FROM Satz20 WHERE zSNR = ? ORDER BY I20BELEG"}) {
            auto column = j.app().db.SurveyDb->firstColumn(QString::fromUtf8(statement), {school});
            EXPECT_TRUE(column.ok()) << statement;
            if (column.ok())
                for (const QVariant& v : column.value())
                    rows.append(v.toString());
        }
        return rows;
    };
    const QStringList before = stored();
    const QString file = j.path(QStringLiteral("export/SIM.TXT"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    ASSERT_TRUE(QFile::copy(testing_support::SampleDataPath(QStringLiteral("import/SIM.TXT")), file));
    // The counts of the import cannot be written; the window's own sums can.
    testing_support::FailWritesTo(j.app().paths.SurveyDbPath, QStringLiteral("Satz42"), QStringLiteral("INSERT"));
    testing_support::FailWritesTo(j.app().paths.SurveyDbPath, QStringLiteral("Satz42"), QStringLiteral("UPDATE"),
                                  QStringLiteral("NEW.S4222 IS NOT OLD.S4222"));

    j.expectFileDialog(file);
    j.expectBox(QStringLiteral("OK"), QStringLiteral("Zeilen gelesen"));
    j.expectBox(QStringLiteral("OK"));  // the religion rows' own failure
    j.expectBox(QStringLiteral("OK"), QStringLiteral("Es wurden keine Daten geändert"));
    j.menu({QStringLiteral("Datei"), QStringLiteral("Import"), QStringLiteral("SIM.TXT")});
    testing_support::LetWritesSucceed(j.app().paths.SurveyDbPath);

    EXPECT_EQ(j.pendingExpectations(), 0) << "the end of the import did not reach the user";
    const QList<testing_support::SeenBox> boxes = j.takeBoxes();
    ASSERT_FALSE(boxes.isEmpty());
    EXPECT_EQ(boxes.last().title, QStringLiteral("Datenimport"));
    EXPECT_EQ(stored(), before);
    j.quit();
}

// A pupil file with broken lines read into the class window: every broken
// line is named with its number, field and reason, none of them becomes a
// class, and the notice counts the lines read, taken and refused and the
// pupils and classes taken.
TEST(Journey, BrokenPupilLines)
{
    const QString school = QStringLiteral("100002");
    Journey j;
    StartSurveyYear(j, school);
    ASSERT_FALSE(HasFatalFailure());
    j.menu(kClassWindow);
    ASSERT_TRUE(j.window(QStringLiteral("frmKLD323")));

    const QString file = j.path(QStringLiteral("export/SIM.TXT"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("LfdNr;Produktname;Produktversion;Status;Klasse;AktJahrgang;Gliederung;Klassenart;Geschlecht;GebDat\r\n"
              "1;\"Schulprogramm\";\"1.0\";2;\"1a\";\"05\";\"***\";\"**\";\"3\";\"12.03.2012\"\r\n"
              "2;\"Schulprogramm\";\"1.0\";2;\"1a\";\"05\";\"***\";\"**\";\"5\";\"01.07.2012\"\r\n"
              "3;\"Schulprogramm\";\"1.0\";2;\"1a\"\r\n"
              "4;\"Schulprogramm\";\"1.0\";X;\"1a\";\"05\";\"***\";\"**\";\"3\";\"02.02.2012\"\r\n"
              "5;\"Schulprogramm\";\"1.0\";2;\"1a\";\"05\";\"***\";\"**\";\"3\";\"31.02.2012\";\"x\";\"y\"\r\n"
              "6;\"Schulprogramm\";\"1.0\";2;\"\";\"05\";\"***\";\"**\";\"5\";\"03.03.2012\"\r\n"
              "7;\"Schulprogramm\";\"1.0\";2;\"6b\";\"06\";\"***\";\"**\";\"3\";\"04.04.2011\"\r\n"
              "8;\"Schulprogramm\";\"1.0\";2;\"6b\";\"06\";\"***\";\"**\";\"5\";\"05.05.2011\"\r\n"
              "9;\"Schulprogramm\";\"1.0\";2;\"6b\";\"06\";\"***\";\"**\";\"3\";\"06.06.2011\"\r\n"
              "10;\"Schulprogramm\";\"1.0\";8;\"10b\";\"10\";\"***\";\"**\";\"3\";\"07.07.2006\"\r\n");
    out.close();

    j.takeBoxes();
    j.expectBox(QStringLiteral("OK"), QStringLiteral("nur die Daten für die KLD323"));
    j.expectFileDialog(file);
    j.expectBox(QStringLiteral("OK"), QStringLiteral("Abgelehnte Zeilen"));
    j.menu({QStringLiteral("Datei"), QStringLiteral("Import"), QStringLiteral("SIM.TXT")});
    EXPECT_EQ(j.pendingExpectations(), 0) << "no notice named the broken lines";
    const QList<testing_support::SeenBox> boxes = j.takeBoxes();
    ASSERT_GE(boxes.size(), 2);
    const QString notice = boxes[1].text;
    for (const char* part :
         {"10 Zeilen gelesen: 6 übernommen, 4 abgelehnt", "Davon 5 Schüler des laufenden Schuljahres in 2 Klassen",
          "Zeile 4: zu wenige Felder (5 statt 10", "Zeile 5, Feld Status: „X“ ist keine Zahl",
          "Zeile 6: Mehr Felder (12) als Spalten im Dateikopf (10)",
          "Zeile 7, Feld Klasse: fehlt bei einem Schüler mit Status 2"})
        EXPECT_TRUE(notice.contains(QString::fromUtf8(part))) << part << "\n" << notice.toStdString();
    EXPECT_EQ(boxes[1].icon, QStringLiteral("Warning"));

    // Only the classes of the whole lines: 1a with two pupils, 6b with
    // three; none without a key or a grade.
    auto classes = j.app().db.SurveyDb->firstColumn(
        QStringLiteral("SELECT Nz(K81JG, '-') & '/' & K81S FROM Satz81 WHERE zSNR = ? ORDER BY K81JG"), {school});
    ASSERT_TRUE(classes.ok());
    QStringList built;
    for (const QVariant& v : classes.value())
        built.append(v.toString());
    EXPECT_EQ(built, (QStringList{QStringLiteral("01/2"), QStringLiteral("06/3")})) << built.join(u',').toStdString();
    const auto keyless = j.app().db.SurveyDb->scalar(
        QStringLiteral("SELECT Count(*) FROM Satz81 WHERE zSNR = ? AND (Nz(K81KLAK, '') = '' OR Nz(K81JG, '') = '')"),
        {school});
    ASSERT_TRUE(keyless.ok());
    EXPECT_EQ(keyless.value().toInt(), 0);
    j.quit();
}

// The import table opened from a maximised class window opens maximised as
// well, filling the main window's area, not as a collapsed title bar.
TEST(Journey, ImportTableState)
{
    Journey j;
    StartSurveyYear(j, QStringLiteral("100002"));
    ASSERT_FALSE(HasFatalFailure());
    j.menu(kClassWindow);
    QWidget* classes = j.window(QStringLiteral("frmKLD323"));
    ASSERT_TRUE(classes);
    auto* classSub = qobject_cast<QMdiSubWindow*>(classes->parentWidget());
    ASSERT_TRUE(classSub);
    ImportPupilsIntoClassWindow(j);
    ASSERT_FALSE(HasFatalFailure());
    j.takeBoxes();
    // The maximise button of the class window's title bar.
    classSub->showMaximized();
    ASSERT_TRUE(j.waitFor([classSub] { return classSub->isMaximized(); }));

    OpenImportTable(j);
    ASSERT_FALSE(HasFatalFailure());
    QWidget* table = j.window(QStringLiteral("frmImportTabelle"));
    auto* sub = qobject_cast<QMdiSubWindow*>(table->parentWidget());
    ASSERT_TRUE(sub) << "the import table is no child window";
    QMdiArea* area = sub->mdiArea();
    ASSERT_TRUE(area);
    EXPECT_TRUE(j.waitFor([sub] { return sub->isMaximized(); })) << "the import table does not open maximised";
    EXPECT_FALSE(sub->isMinimized()) << "the import table opens collapsed";
    EXPECT_EQ(area->activeSubWindow(), sub);
    EXPECT_EQ(sub->size(), area->viewport()->size()) << "the import table does not fill the main window's area";
    EXPECT_GT(table->height(), area->viewport()->height() / 2);
    auto* grid = table->findChild<platform::grid::qt::DataGrid*>(QStringLiteral("grdImport"));
    ASSERT_TRUE(grid);
    EXPECT_TRUE(grid->isVisible());
    EXPECT_GT(grid->height(), 0);
    EXPECT_TRUE(j.takeBoxes().isEmpty());
    j.quit();
}

// "Übernehmen" of staged rows rebuilds the classes, and the sums line of
// the open class window counts the rebuilt classes, not those before.
TEST(Journey, SumsAfterTakeOver)
{
    Journey j;
    StartSurveyYear(j, QStringLiteral("100002"));
    ASSERT_FALSE(HasFatalFailure());
    j.menu(kClassWindow);
    QWidget* classes = j.window(QStringLiteral("frmKLD323"));
    ASSERT_TRUE(classes);
    ImportPupilsIntoClassWindow(j);
    ASSERT_FALSE(HasFatalFailure());
    j.takeBoxes();

    const auto storedSum = [&j](const char* field) {
        auto sum = j.app().db.SurveyDb->scalar(
            u"SELECT Sum(" + QString::fromLatin1(field) + u") FROM Satz81 WHERE zSNR = ?", {QStringLiteral("100002")});
        EXPECT_TRUE(sum.ok());
        return sum.ok() ? sum.value().toLongLong() : -1;
    };
    const auto shownSum = [&j](const char* field) {
        platform::grid::qt::DataGrid* classGrid = j.grids(j.window(QStringLiteral("frmKLD323"))).value(0);
        return classGrid ? classGrid->footerText(QString::fromLatin1(field)) : QStringLiteral("no class grid");
    };
    const qint64 femaleBefore = storedSum("K81SW");
    ASSERT_EQ(shownSum("K81SW"), QString::number(femaleBefore));

    // The first pupil, a boy, was a girl: mended in the staging table and
    // taken over.
    OpenImportTable(j);
    ASSERT_FALSE(HasFatalFailure());
    QWidget* table = j.window(QStringLiteral("frmImportTabelle"));
    auto* staged = table->findChild<platform::grid::qt::DataGrid*>(QStringLiteral("grdImport"));
    ASSERT_TRUE(staged);
    int boy = 0;
    for (int row = 1; row <= staged->rowCount() && boy == 0; ++row)
        if (staged->cellValue(row, QStringLiteral("Geschlecht")).toString() == u"3"
            && staged->cellValue(row, QStringLiteral("Status")).toString() == u"2")
            boy = row;
    ASSERT_GT(boy, 0) << "the sample pupil file holds no boy at school";
    const QVariant boyNumber = staged->cellValue(boy, QStringLiteral("LfdNr"));
    j.clickCell(*staged, boy, QStringLiteral("Geschlecht"));
    j.type(QStringLiteral("4"));
    j.key(Qt::Key_Return);
    const auto classCount = [&j] {
        return j.app().db.SurveyDb->countRows(QStringLiteral("SELECT zSNR FROM Satz81 WHERE zSNR = '100002'")).value();
    };
    const qint64 classesBefore = classCount();
    j.takeBoxes();
    j.expectBox(QStringLiteral("OK"), QStringLiteral("Die Übernahme hat die Daten der Schule ersetzt"));
    j.click(table, QStringLiteral("Übernehmen"));
    ASSERT_TRUE(j.waitFor([&j] { return j.window(QStringLiteral("frmImportTabelle")) == nullptr; }));
    const auto stagedSex =
        j.app().db.AdminDb->scalar(QStringLiteral("SELECT Geschlecht FROM SIM WHERE LfdNr = ?"), {boyNumber});
    ASSERT_TRUE(stagedSex.ok());
    EXPECT_EQ(stagedSex.value().toString(), u"4") << "the staging table did not take the typed value";

    EXPECT_EQ(storedSum("K81SW"), femaleBefore + 1) << "the mended pupil was not taken over";
    for (const char* field : {"K81S", "K81SW", "K81AL", "K81ALW"}) {
        SCOPED_TRACE(field);
        EXPECT_EQ(shownSum(field), QString::number(storedSum(field)));
    }
    // The take-over says what it replaced.
    const QList<testing_support::SeenBox> boxes = j.takeBoxes();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, u"Die Übernahme hat die Daten der Schule ersetzt:\r\nKlassen: " + QString::number(classesBefore)
                                 + u" bisherige durch " + QString::number(classCount()) + u" übernommene");
    j.quit();
}

// The office's installation logged in at the special school 100004: its
// department mode, its delivery archive and its switch that lets deliveries
// pass hard errors; in the archive the school's delivery file, its header,
// its school record (which names the school form "G ") and a teacher, then
// the further lines given. path: the file.
void OfficeWithDeliveryFile(Journey& j, const QString& school, const QStringList& furtherLines, QString* path)
{
    const QString archive = j.path(QStringLiteral("archiv"));
    ASSERT_TRUE(platform::ini::writePrivateProfile(j.dataDir() + u"KVQPC32.INI", QStringLiteral("KVQPC"),
                                                   QStringLiteral("FachAbt"), QStringLiteral("1"))
                    .ok());
    for (const auto& [section, key, value] :
         {std::tuple{QStringLiteral("Orvando"), QStringLiteral("LieferArchiv"), QString(archive + u"//")},
          std::tuple{QStringLiteral("WEP4810"), QStringLiteral("TLanghofu"), QStringLiteral("1")}})
        ASSERT_TRUE(platform::ini::writePrivateProfile(j.programDir() + u"PRQPL32.INI", section, key, value).ok());
    // The department's login says what it is; the office reads a delivery
    // file at the start level.
    j.expectBox(QStringLiteral("OK"), QStringLiteral("Testversion für Fachabteilung"));
    j.expectBox(QStringLiteral("Ja"), QStringLiteral("Möchten Sie die Schlüssel jetzt erstellen?"));
    j.expectBox(QStringLiteral("OK"), QStringLiteral("Die Schlüssel wurden erfolgreich erstellt."));
    j.logIn(school);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_TRUE(j.app().DepartmentMode);
    ASSERT_EQ(j.app().school.SchoolForm.trimmed(), QStringLiteral("S"));

    // The school's delivery file in the archive: its header and its school
    // record, which names the school form "G ".
    const QVariant model = j.app().db.SurveyDb->scalar(QStringLiteral("SELECT B01MODEL FROM Satz01 WHERE zSNR = ?"),
                                                       {school}).value();
    QString record01 = QString(u"01" + school).leftJustified(511, u' ');
    for (const auto& [position, value] :
         {std::pair{9, QStringLiteral("02")}, std::pair{11, QStringLiteral("G ")},
          std::pair{23, QStringLiteral("Schule am Park (Beispieldaten)")}, std::pair{228, QStringLiteral("Neuss")},
          std::pair{487, model.toString().leftJustified(2, u' ')}})
        record01.replace(position - 1, value.size(), value);
    // A teacher of the school, so that the delivery's gate looks at the
    // forms beyond the teachers.
    QString teacher = QString(u"61" + school).leftJustified(104, u' ');
    teacher.replace(8, 4, QStringLiteral("ABC "));
    const QString header = u"00" + school + u"160616V730V101212261557G          KVQPC V8.21.1";
    const QString yearFolder = archive + u"/#Erhebung_" + j.app().SchoolYearText.left(4) + u'/';
    ASSERT_TRUE(QDir().mkpath(yearFolder));
    const QString fileName = u"V4" + school + u'.' + j.app().startup.PresetFileSetting + u'0';
    QString text = header + u"\r\n" + record01 + u"\r\n" + teacher + u"\r\n";
    for (const QString& line : furtherLines)
        text += line + u"\r\n";
    ASSERT_TRUE(platform::files::writeFileAtomic(yearFolder + fileName, text.toLatin1()).ok());
    *path = yearFolder + fileName;
}

// Fachabteilung > "Lieferdatei einlesen": the archive's one file chosen
// and read.
void ReadArchivedDeliveryFile(Journey& j)
{
    j.menu({QStringLiteral("Fachabteilung"), QStringLiteral("Lieferdatei einlesen")});
    QWidget* dialog = j.window(QStringLiteral("Lieferdatei"));
    ASSERT_TRUE(dialog) << "the delivery file dialog did not open";
    auto* list = dialog->findChild<QListWidget*>();
    ASSERT_TRUE(list && list->count() == 1) << "the archive's file is not listed";
    list->setCurrentRow(0);
    j.click(dialog, QStringLiteral("OK"));
}

// The office reads a special school's delivery file in its department mode,
// and the file's school record names another school form (a primary
// school's): the reading says so, the menus follow the new form, and the
// export gate asks only for the forms they offer, not for the leaver rows
// left from the special school.
TEST(Journey, DeliveryFileChangesTheSchoolForm)
{
    Journey j;
    const QString school = QStringLiteral("100004");
    QString file;
    OfficeWithDeliveryFile(j, school, {}, &file);
    ASSERT_FALSE(HasFatalFailure());
    const QString yearFolder = QFileInfo(file).path() + u'/';
    const QString fileName = QFileInfo(file).fileName();

    j.takeBoxes();
    // The questions come once the file is checked, before anything is
    // written. The file's teacher takes the place of the school's demo
    // teachers.
    j.expectBox(QStringLiteral("Ja"), QStringLiteral("Sollen bereits vorhandene LID-Daten zuvor gelöscht werden?"));
    // The file holds no teaching lines: the school's stay, and nothing asks
    // about them.
    j.expectBox(QStringLiteral("OK"), QStringLiteral("Schulform der Schule 100004"));
    j.expectBox(QStringLiteral("OK"), QStringLiteral("Die Lieferdatei der Schule wurde eingelesen!\r\n"));
    // The screen size an earlier delivery noted on this computer.
    ASSERT_TRUE(j.app()
                    .db.SurveyDb->execute(QStringLiteral("UPDATE Satz01 SET B01BAKVQPC = '1600x1000' WHERE zSNR = ?"), {school})
                    .ok());
    ReadArchivedDeliveryFile(j);
    ASSERT_FALSE(HasFatalFailure());
    // The file's school row takes the place of the school's, but the size
    // noted here stays, and the coordinates keep their seven digits.
    const auto stored = [&](const QString& field) {
        return StoredValue(j, QStringLiteral("Satz01"), field, QStringLiteral("zSNR"), school).toString().trimmed();
    };
    EXPECT_EQ(stored(QStringLiteral("B01TKUR")), QStringLiteral("Schule am Park (Beispieldaten)"));
    EXPECT_EQ(stored(QStringLiteral("B01BAKVQPC")), QStringLiteral("1600x1000"));
    EXPECT_EQ(stored(QStringLiteral("B01KoHo")), QStringLiteral("5677412"));
    EXPECT_EQ(stored(QStringLiteral("B01KoRe")), QStringLiteral("2553218"));
    const QList<testing_support::SeenBox> boxes = j.takeBoxes();
    ASSERT_EQ(boxes.size(), 3);
    EXPECT_TRUE(boxes[2].text.endsWith(QStringLiteral("wurden 2 Zeilen gelesen: 2 übernommen, 0 abgelehnt.")))
        << boxes[2].text.toStdString();
    // Each form is named by its own name; the caption names the new one.
    EXPECT_TRUE(boxes[1].text.contains(QStringLiteral("bisher \"S\" (Förderschule im Bereich G/H)")))
        << boxes[1].text.toStdString();
    EXPECT_TRUE(boxes[1].text.contains(QStringLiteral("jetzt \"G\" (Grundschule)"))) << boxes[1].text.toStdString();
    EXPECT_EQ(j.app().school.SchoolForm.trimmed(), QStringLiteral("G"));
    EXPECT_TRUE(j.mainWindow().windowTitle().contains(u"Schule " + school + u" - Grundschule"))
        << j.mainWindow().windowTitle().toStdString();

    // The school data window takes the school form from the school
    // directory again ("S"). At the survey level the office reads the same
    // file as department data: the reading says so again, and the survey
    // level follows the new form: a primary school's menus offer no leavers.
    j.menu({QStringLiteral("Anwendung starten"), QStringLiteral("Erhebung Ferlunko (KVQPC)")});
    ASSERT_TRUE(j.window(QStringLiteral("frmSchuldaten"))) << "the school data window is not shown";
    j.expectBox(QStringLiteral("Fortfahren"), QStringLiteral("keine Angaben"));
    j.menu({QStringLiteral("Erhebung"), QStringLiteral("Haupterhebung 2023")});
    ASSERT_TRUE(j.menuOffers({QStringLiteral("Belege")})) << "the survey level offers no Belege menu";
    ASSERT_EQ(j.app().school.SchoolForm.trimmed(), QStringLiteral("S"));
    ASSERT_TRUE(j.menuOffers(BelegePath({"SCD012 - Abgänge"})));
    j.takeBoxes();
    j.expectFileDialog(yearFolder + fileName);
    j.expectBox(QStringLiteral("Ja"), QStringLiteral("Sollen bereits vorhandene LID-Daten zuvor gelöscht werden?"));
    j.expectBox(QStringLiteral("OK"), QStringLiteral("Schulform der Schule 100004"));
    j.menu({QStringLiteral("Datei"), QStringLiteral("Import"), QStringLiteral("Abteilungsdaten")});
    const QList<testing_support::SeenBox> again = j.takeBoxes();
    ASSERT_EQ(again.size(), 2);
    EXPECT_TRUE(again[1].text.contains(QStringLiteral("bisher \"S\""))) << again[1].text.toStdString();
    EXPECT_EQ(j.app().school.SchoolForm.trimmed(), QStringLiteral("G"));
    EXPECT_FALSE(j.menuOffers(BelegePath({"SCD012 - Abgänge"}))) << "a primary school's menus offer leavers";

    // The gate: after a total check it does not hold the delivery for the
    // leaver rows that the menus no longer offer.
    RunTotalCheck(j);
    QStringList unchecked;
    j.whenDialog(QStringLiteral("Ungeprüfte Sätze in den Belegen..."), [&](QWidget* window) {
        ExpectWindowFits(j, window);
        for (QLabel* label : window->findChildren<QLabel*>())
            if (!label->text().trimmed().isEmpty())
                unchecked.append(label->text());
        j.click(window, QStringLiteral("OK"));
    });
    // The file brings no religion line: the school's religion rows stay as
    // they were, unchecked, and the gate names them, but not the leaver
    // rows.
    j.menu({QStringLiteral("Datei"), QStringLiteral("Export"), QStringLiteral("Daten für Orvando")});
    j.forgetDialog(QStringLiteral("Ungeprüfte Sätze in den Belegen..."));
    EXPECT_TRUE(unchecked.join(u' ').contains(QStringLiteral("SCD011 - Religionszugehörigkeiten")))
        << unchecked.join(u'\n').toStdString();
    EXPECT_FALSE(unchecked.join(u' ').contains(QStringLiteral("SCD012"))) << unchecked.join(u'\n').toStdString();
    for (const testing_support::SeenBox& box : j.takeBoxes())
        EXPECT_FALSE(box.text.contains(QStringLiteral("SCD012"))) << box.text.toStdString();
    j.quit();
}

// The office reads a delivery file with a teacher line whose obligation is
// no number: the line is named with its line, record type, field and
// reason, the count says it was refused, and nothing of it is stored.
TEST(Journey, BrokenLineOfADeliveryFile)
{
    Journey j;
    const QString school = QStringLiteral("100004");
    QString broken = QString(u"61" + school).leftJustified(104, u' ');
    broken.replace(8, 4, QStringLiteral("XYZ "));
    broken.replace(83, 7, QStringLiteral("00x0.00"));
    QString file;
    OfficeWithDeliveryFile(j, school, {broken}, &file);
    ASSERT_FALSE(HasFatalFailure());
    const auto teachers = [&] {
        return j.app().db.SurveyDb->scalar(QStringLiteral("SELECT Count(*) FROM Satz61 WHERE zSNR = ? AND L61LEHK = 'XYZ'"),
                                           {school})
            .value()
            .toInt();
    };

    j.takeBoxes();
    // The refused line is known before the question; the file holds no
    // teaching lines, so nothing asks about them.
    j.expectBox(QStringLiteral("OK"), QStringLiteral("werden diese Zeilen nicht übernommen:\r\nZeile 4, Satzart 61, Feld L61PS"));
    j.expectBox(QStringLiteral("Ja"), QStringLiteral("Sollen bereits vorhandene LID-Daten zuvor gelöscht werden?"));
    j.expectBox(QStringLiteral("OK"), QStringLiteral("Schulform der Schule 100004"));
    j.expectBox(QStringLiteral("OK"), QStringLiteral("wurden 3 Zeilen gelesen: 2 übernommen, 1 abgelehnt."));
    ReadArchivedDeliveryFile(j);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(j.pendingExpectations(), 0) << "the reading did not count the refused line";
    QStringList texts;
    for (const testing_support::SeenBox& box : j.takeBoxes())
        texts << box.text;
    EXPECT_TRUE(texts.join(u'\n').contains(u"Zeile 4, Satzart 61, Feld L61PS: „00x0.00“ ist keine Zahl."))
        << texts.join(u'\n').toStdString();
    EXPECT_EQ(teachers(), 0) << "the broken teacher line was stored";
    j.quit();
}


// The favourites of the origin schools: a school number typed into a new
// row is looked up and stored as soon as the cell takes it, by Enter as by
// Down; the row shows the school's name, no longer carries the new-row mark
// and the grid keeps the focus. A number the directory does not know is
// refused with one box and nothing is stored.
TEST(Journey, Favourites)
{
    Journey j;
    StartSurveyYear(j, QStringLiteral("100002"));
    ASSERT_FALSE(HasFatalFailure());
    j.menu(kClassWindow);
    ASSERT_TRUE(j.window(QStringLiteral("frmKLD323")));

    // Two schools of the directory, as the dialog's own list offers them.
    QStringList numbers;
    {
        auto rs = j.app().db.AdminDb->openRecordset(
            QStringLiteral("Select Schulnr From DBS Where Schulnr > '100000' And Schulnr < '200000' "
                           "And SchBetrSchl < 4 Order By Schulnr"));
        ASSERT_TRUE(rs.ok());
        while (!rs.value()->eof() && numbers.size() < 2) {
            numbers.append(rs.value()->value(0).toString());
            ASSERT_TRUE(rs.value()->moveNext().ok());
        }
    }
    ASSERT_EQ(numbers.size(), 2) << "the demo directory holds too few schools";
    const auto stored = [&](const QString& number) {
        auto n = j.app().db.AdminDb->countRows(
            QStringLiteral("Select SNR From Grundschulen_Sort Where SNR = ? And ABez1 <> '' And Auswahl"), {number});
        return n.ok() ? n.value() : -1;
    };
    const auto schoolName = [&](const QString& number) {
        auto name = j.app().db.AdminDb->scalar(QStringLiteral("Select ABez1 From DBS Where Schulnr = ?"), {number});
        return name.ok() ? name.value().toString() : QString();
    };

    bool shown = false;
    j.expectDialog(QStringLiteral("frmFavoriten"), [&](QWidget* dialog) {
        shown = true;
        const auto work = [&] {
            ASSERT_FALSE(j.grids(dialog).isEmpty());
            platform::grid::qt::DataGrid& grid = *j.grids(dialog).at(0);
            auto* toolbar = dialog->findChild<QWidget*>(QStringLiteral("roCoolbar1"));
            ASSERT_TRUE(toolbar);
            const int before = grid.rowCount();
            j.takeBoxes();
            const struct {
                const char* how;
                int key;
            } cases[] = {{"Enter", Qt::Key_Return}, {"Down", Qt::Key_Down}};
            for (int i = 0; i < 2; ++i) {
                SCOPED_TRACE(cases[i].how);
                PressToolbarKey(toolbar, QStringLiteral("Einfügen"));
                const int row = grid.currentRow();
                ASSERT_GE(row, 1);
                j.clickCell(grid, row, QStringLiteral("SNR"));
                j.type(numbers[i]);
                j.key(cases[i].key);
                EXPECT_EQ(stored(numbers[i]), 1) << "the school number was not stored by " << cases[i].how;
                EXPECT_EQ(grid.editState(), platform::grid::GridModel::EditState::None)
                    << "the row stays marked as new";
                EXPECT_FALSE(grid.isEditorOpen());
                EXPECT_EQ(QApplication::focusWidget(), grid.view()) << "the grid lost the focus";
                EXPECT_TRUE(j.takeBoxes().isEmpty()) << "a valid school number showed a box";
                int at = 0;
                for (int r = 1; r <= grid.rowCount(); ++r)
                    if (grid.cellText(r, QStringLiteral("SNR")).trimmed() == numbers[i])
                        at = r;
                ASSERT_GT(at, 0) << "the grid does not show the stored row";
                EXPECT_EQ(grid.cellText(at, QStringLiteral("ABez1")).trimmed(), schoolName(numbers[i]).trimmed());
            }

            // Down on the last stored row asks for a new row, as "Einfügen"
            // does. A number the directory does not know: one box, nothing stored.
            PressToolbarKey(toolbar, QStringLiteral("LetzterSatz"));
            j.activate(grid.view());
            j.key(Qt::Key_Down);
            EXPECT_EQ(grid.editState(), platform::grid::GridModel::EditState::Adding)
                << "Down on the last row started no new row";
            EXPECT_EQ(grid.currentRow(), before + 3);
            j.clickCell(grid, grid.currentRow(), QStringLiteral("SNR"));
            j.type(QStringLiteral("199999"));
            j.expectBox(QStringLiteral("OK"), QStringLiteral("Bitte gültige Schulnummer eingeben"));
            j.key(Qt::Key_Return);
            EXPECT_EQ(j.takeBoxes().size(), 1);
            EXPECT_EQ(stored(QStringLiteral("199999")), 0);
            j.key(Qt::Key_Escape);
            PressToolbarKey(toolbar, QStringLiteral("Abbrechen"));
            EXPECT_EQ(grid.editState(), platform::grid::GridModel::EditState::None);
            EXPECT_EQ(grid.rowCount(), before + 2);
        };
        work();
        // Closed also after a failed step, so the journey goes on.
        j.click(dialog, QStringLiteral("Schließen"));
    });
    j.menu({QStringLiteral("Hilfe"), QStringLiteral("Häufig verwendete Herkunftsschulnummern festlegen")});
    ASSERT_TRUE(shown) << "the favourites dialog did not open";
    EXPECT_EQ(stored(numbers[0]) + stored(numbers[1]), 2);
    CloseSurveyWindow(j);
    j.quit();
}

// The import table closed with its title bar's button goes as its "Exit"
// goes: the window is unloaded, and the class window it was opened from is
// in front again with its menus, as "Exit" leaves it.
TEST(Journey, ImportTableTitleBarClose)
{
    Journey j;
    StartSurveyYear(j, QStringLiteral("100002"));
    ASSERT_FALSE(HasFatalFailure());
    j.menu(kClassWindow);
    QWidget* classes = j.window(QStringLiteral("frmKLD323"));
    ASSERT_TRUE(classes);
    ImportPupilsIntoClassWindow(j);
    ASSERT_FALSE(HasFatalFailure());
    j.takeBoxes();
    auto* classSub = qobject_cast<QMdiSubWindow*>(classes->parentWidget());
    ASSERT_TRUE(classSub);
    classSub->showMaximized();

    // Where the window's own "Exit" leaves the program.
    OpenImportTable(j);
    ASSERT_FALSE(HasFatalFailure());
    PressToolbarKey(j.window(QStringLiteral("frmImportTabelle"))->findChild<QWidget*>(QStringLiteral("roCoolbar1")),
                    QStringLiteral("Exit"));
    ASSERT_TRUE(j.waitFor([] { return !core::ui::IsFormLoaded(QStringLiteral("frmImportTabelle")); }));
    ASSERT_EQ(j.activeChild(), j.window(QStringLiteral("frmKLD323"))) << "\"Exit\" leaves no class window in front";
    const QStringList menusAfterExit = j.menuItems({});

    // The close button of its title bar.
    OpenImportTable(j);
    ASSERT_FALSE(HasFatalFailure());
    auto* sub = qobject_cast<QMdiSubWindow*>(j.window(QStringLiteral("frmImportTabelle"))->parentWidget());
    ASSERT_TRUE(sub) << "the import table is no child window";
    sub->close();
    EXPECT_TRUE(j.waitFor([] { return !core::ui::IsFormLoaded(QStringLiteral("frmImportTabelle")); }))
        << "the import table stays loaded";
    QApplication::processEvents();
    EXPECT_EQ(j.activeChild(), j.window(QStringLiteral("frmKLD323")))
        << "the class window is not in front after the title bar's close";
    EXPECT_EQ(core::ActiveSurveyFormName(j.app()), u"frmKLD323");
    EXPECT_EQ(j.menuItems({}), menusAfterExit) << "the menus are not those \"Exit\" leaves";
    EXPECT_TRUE(j.takeBoxes().isEmpty());
    CloseSurveyWindow(j);
    j.quit();
}

// "Drucken" of the explanation of a finding on a machine without a printer:
// the window goes as for a print, and the user is told that nothing was
// printed and offered the list as a PDF file, as the other printouts offer
// it; the file holds the list.
TEST(Journey, ExplanationWithoutPrinter)
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "this machine has a printer, which the step would print on";
    Journey j;
    StartSurveyYear(j, QStringLiteral("100002"));
    ASSERT_FALSE(HasFatalFailure());
    const QString pdf = j.path(QStringLiteral("Erlaeuterungen.pdf"));
    bool explained = false;
    QString firstCell;
    QString caption;
    // The first finding of the demo forms that has an explanation.
    const auto explainFirst = [&](QWidget* errors) {
        const QList<platform::grid::qt::DataGrid*> lists = j.grids(errors);
        QAbstractButton* explain = j.button(errors, QStringLiteral("Erläuterungen"));
        for (int f = 1; !lists.isEmpty() && f <= lists.first()->rowCount() && !explained; ++f) {
            lists.first()->setCurrentRow(f);
            if (!explain || !explain->isEnabled())
                continue;
            explained = true;
            j.expectDialog(QStringLiteral("frmErläuterungen"), [&](QWidget* explanation) {
                auto* grid = explanation->findChild<platform::grid::qt::DataGrid*>(QStringLiteral("grdErläuterungen"));
                firstCell = grid && grid->rowCount() > 0 ? grid->Text(1, 1).trimmed() : QString();
                caption = grid ? grid->Caption().trimmed() : QString();
                j.expectBox(QStringLiteral("Ja"), QStringLiteral("Es ist kein Drucker eingerichtet."));
                j.expectFileDialog(pdf);
                j.expectBox(QStringLiteral("Nein"), QStringLiteral("Möchten Sie die Datei zum Drucken öffnen?"));
                PressToolbarKey(explanation->findChild<QWidget*>(QStringLiteral("roCoolbar1")), QStringLiteral("Drucken"));
                EXPECT_EQ(j.pendingExpectations(), 0) << "no word that nothing was printed, no PDF offered";
                // A journey never hangs on the window, whatever happened.
                if (explanation->isVisible())
                    explanation->close();
            });
            j.click(errors, QStringLiteral("Erläuterungen"));
        }
        j.click(errors, QStringLiteral("Schließen"));
    };
    for (const QStringList& menu : {kClassWindow, BelegePath({"LID123 - Lehrerdaten"}),
                                    BelegePath({"UVD223 - Unterrichtsverteilung"}), BelegePath({"SCD012 - Abgänge"})}) {
        if (explained)
            break;
        SCOPED_TRACE(menu.join(u" > ").toStdString());
        j.whenDialog(QStringLiteral("frmFehler"), [&j](QWidget* errors) { j.click(errors, QStringLiteral("Schließen")); });
        j.menu(menu);
        QWidget* window = j.activeChild();
        ASSERT_TRUE(window);
        j.menu({QStringLiteral("Prüfen"), QStringLiteral("Beleg prüfen")});
        j.forgetDialog(QStringLiteral("frmFehler"));
        j.takeBoxes();
        platform::grid::qt::DataGrid& rows = *j.grids(window).first();
        const QStringList errorWindow{QStringLiteral("Prüfen"), QStringLiteral("Fehler des aktuellen Satzes")};
        for (int r = 1; r <= rows.rowCount() && !explained && j.menuOffers(errorWindow); ++r) {
            rows.setCurrentRow(r);
            j.expectDialog(QStringLiteral("frmFehler"), explainFirst);
            j.menu(errorWindow);
        }
        const QList<testing_support::SeenBox> seen = j.takeBoxes();
        if (explained) {
            ASSERT_FALSE(seen.isEmpty());
            EXPECT_EQ(seen.first().title, u"Drucken");
            EXPECT_TRUE(seen.first().text.contains(u"Die Erläuterungen wurden nicht gedruckt."))
                << seen.first().text.toStdString();
            ASSERT_TRUE(QFileInfo::exists(pdf)) << "the list was not saved as a PDF file";
            EXPECT_TRUE(!firstCell.isEmpty() && testing_support::PdfText(pdf).contains(firstCell))
                << "the PDF file lacks the list's first cell " << firstCell.toStdString();
            EXPECT_TRUE(!caption.isEmpty() && testing_support::PdfText(pdf).contains(caption))
                << "the PDF file lacks the list's caption as its page header " << caption.toStdString();
        }
        CloseSurveyWindow(j);
    }
    EXPECT_TRUE(explained) << "no finding of the demo forms has an explanation";
    j.quit();
}

// The residence selection of the places-of-residence sheet offers every
// government region of the key tables, Düsseldorf among them, and choosing
// it narrows the postcode list to the places of its counties.
TEST(Journey, ResidenceDistricts)
{
    Journey j;
    StartSurveyYear(j, QStringLiteral("100002"));
    ASSERT_FALSE(HasFatalFailure());
    j.menu(BelegePath({"Weitere Belege", "Wohnorte"}));
    QWidget* window = j.window(QStringLiteral("frmKLD323_Sond"));
    ASSERT_TRUE(window);
    j.takeBoxes();
    const QString duesseldorf = QStringLiteral("Düsseldorf (Beispieldaten)");
    QStringList offered;
    j.expectDialog(QStringLiteral("WohnortSuch"), [&](QWidget* dialog) {
        auto* districts = dialog->findChild<QComboBox*>(QStringLiteral("Combo0"));
        for (int i = 0; districts && i < districts->count(); ++i)
            offered.append(districts->itemText(i));
        if (!districts || districts->findText(duesseldorf) < 0) {
            j.click(dialog, QStringLiteral("Abbrechen"));
            return;
        }
        // Chosen from the list, then left, as the dialog resolves its choice.
        j.activate(districts);
        districts->setCurrentIndex(districts->findText(duesseldorf));
        j.key(Qt::Key_Tab);
        j.click(dialog, QStringLiteral("Starten"));
    });
    j.click(window, QStringLiteral("Wohnorte auswählen"));
    EXPECT_TRUE(offered.contains(duesseldorf)) << offered.join(u", ").toStdString();
    EXPECT_EQ(offered.size(), 5) << "the five government regions: " << offered.join(u", ").toStdString();
    const platform::db::BoundStatement& list = j.app().ResidencePostcodeList;
    ASSERT_FALSE(list.statement.isEmpty()) << "no region was chosen";
    auto postcodes = j.app().db.KeyTablesDb->firstColumn(list.statement, list.params);
    ASSERT_TRUE(postcodes.ok());
    QStringList codes;
    for (const QVariant& v : postcodes.value())
        codes.append(v.toString());
    for (const char* inRegion : {"40210", "40211", "41460", "47533"})
        EXPECT_TRUE(codes.contains(QString::fromLatin1(inRegion))) << inRegion << " missing: " << codes.join(u", ").toStdString();
    for (const char* outside : {"53111", "48143", "44135"})
        EXPECT_FALSE(codes.contains(QString::fromLatin1(outside))) << outside << " is no place of the region";
    EXPECT_TRUE(j.takeBoxes().isEmpty());
    CloseSurveyWindow(j);
    j.quit();
}

// The address window closed by the close button of its frame goes as its
// own "Exit" goes: the notice to keep the addresses in the office's system
// too, then the overview of the record counts with the survey level's
// menus, not an empty main window.
TEST(Journey, AddressWindowCloses)
{
    Journey j;
    StartSurveyYear(j, QStringLiteral("100002"));
    ASSERT_FALSE(HasFatalFailure());
    // The school's default data open the window.
    ImportDefaultData(j, QStringLiteral("LV100002.230"), QStringLiteral("Adressen, Lehrer und Vorjahresschüler"),
                      {QStringLiteral("Sie haben die Adressen-Vorgabedaten eingelesen.")});
    ASSERT_FALSE(HasFatalFailure());
    j.takeBoxes();
    const QStringList addresses = BelegePath({"Adressen/Standorte"});
    const QString notice = QStringLiteral("pflegen Sie bitte die Änderungen auch im Omnavist nach!");
    const auto open = [&]() -> QMdiSubWindow* {
        j.menu(addresses);
        QWidget* window = j.window(QStringLiteral("frmDependancen"));
        return window ? qobject_cast<QMdiSubWindow*>(window->parentWidget()) : nullptr;
    };
    const auto overviewBack = [&j] {
        return j.waitFor([&j] { return j.window(QStringLiteral("frmGesamtDaten")) != nullptr
                                       && j.window(QStringLiteral("frmDependancen")) == nullptr; });
    };

    // Its own way out.
    QMdiSubWindow* sub = open();
    ASSERT_TRUE(sub) << "the address window is no child window";
    j.expectBox(QStringLiteral("OK"), notice);
    PressToolbarKey(j.window(QStringLiteral("frmDependancen"))->findChild<QWidget*>(QStringLiteral("roCoolbar1")),
                    QStringLiteral("Exit"));
    ASSERT_TRUE(overviewBack()) << "\"Exit\" does not bring the overview back";
    const QStringList menusAfterExit = j.menuItems({});
    ASSERT_TRUE(menusAfterExit.contains(QStringLiteral("Belege")));
    EXPECT_EQ(j.takeBoxes().size(), 1);

    // The close button of its frame.
    sub = open();
    ASSERT_TRUE(sub);
    j.expectBox(QStringLiteral("OK"), notice);
    sub->close();
    EXPECT_TRUE(j.waitFor([&j] { return j.pendingExpectations() == 0; })) << "no notice to keep the addresses";
    EXPECT_TRUE(overviewBack()) << "the overview does not come back";
    EXPECT_EQ(j.activeChild(), j.window(QStringLiteral("frmGesamtDaten")));
    EXPECT_EQ(j.menuItems({}), menusAfterExit) << "the menus are not those \"Exit\" leaves";
    EXPECT_EQ(j.takeBoxes().size(), 1);
    j.quit();
}

// What a killed program leaves of a pupil import and of a class check run
// (the import's mark, the run's counters stored without its findings) is
// told when the program starts next, through its real boxes: the check run's
// form is no longer checked, the import is offered again and No leaves it;
// the start after that tells nothing.
TEST(Journey, CutOffWorkToldAtTheNextStart)
{
    Journey j;
    j.expectBox(QStringLiteral("Ja"), QStringLiteral("Möchten Sie die Schlüssel jetzt erstellen?"));
    j.expectBox(QStringLiteral("OK"), QStringLiteral("Die Schlüssel wurden erfolgreich erstellt."));
    j.logIn(QStringLiteral("100002"));
    ASSERT_FALSE(HasFatalFailure());
    const QString school = j.app().school.CurrentSchoolNumber;
    ASSERT_TRUE(imports::MarkPupilImportBegun(j.app(), imports::PupilImportKind::SurveyLevel).ok());
    // The class run's counters with a number its findings never took.
    ASSERT_TRUE(plausi::StoreRunStamp(*j.app().db.SurveyDb, school, {8, 3, 77}).ok());
    ASSERT_TRUE(plausi::SetBelegCheckedFlag(j.app(), 1, 3).ok());
    j.takeBoxes();
    j.quit();
    ASSERT_FALSE(HasFatalFailure());

    j.expectBox(QStringLiteral("OK"), QStringLiteral("Die Prüfung von KLD323 wurde beim letzten Mal nicht beendet."));
    j.expectBox(QStringLiteral("Nein"), QStringLiteral("Soll der Import jetzt wiederholt werden?"));
    j.logIn(QStringLiteral("100002"));
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(j.pendingExpectations(), 0) << "the start did not tell what was cut off";
    QStringList told;
    for (const testing_support::SeenBox& box : j.takeBoxes())
        if (!box.text.isEmpty())
            told.append(box.text);
    ASSERT_EQ(told.size(), 2) << told.join(u'|').toStdString();
    EXPECT_TRUE(told.at(1).startsWith(QStringLiteral("Der Import der Schülerdaten (SIM.TXT über die "
                                                     "Belegübersicht), begonnen am ")))
        << told.at(1).toStdString();
    const auto flag = j.app().db.AdminDb->scalar(QStringLiteral("SELECT KLD323 FROM PLTabelle"));
    ASSERT_TRUE(flag.ok());
    EXPECT_FALSE(flag.value().toBool()) << "the form of the cut-off run is still checked";
    EXPECT_FALSE(j.window(QStringLiteral("frmImportTabelle"))) << "No repeated the import";
    j.quit();
    ASSERT_FALSE(HasFatalFailure());

    // Told once: a box of this start would fail the journey.
    j.logIn(QStringLiteral("100002"));
    ASSERT_FALSE(HasFatalFailure());
    j.quit();
}

}  // namespace window_faults
}  // namespace journeys

namespace journeys {
namespace {

// The texts of the first column of a drop-down cell's list, as its list
// opens in the cell.
QStringList ListOfCell(platform::grid::qt::DataGrid& grid, int row, const QString& column)
{
    platform::grid::qt::DropDownList list;
    if (grid.cellList)
        grid.cellList(row, grid.model().columnIndex(column), list);
    const auto rows = list.rows();
    EXPECT_TRUE(rows.ok()) << "the list of " << column.toStdString() << " cannot be read: "
                           << (rows.ok() ? std::string() : rows.error().description.toStdString());
    QStringList out;
    for (const QStringList& entry : rows.valueOr({}))
        out.append(entry.value(0));
    return out;
}

}  // namespace

// The lists of a new residence row: every place while nothing narrows them;
// after "Wohnorte auswählen" with a government region, whose counties alone
// the county list then offers, and one of its counties, the places and
// postcodes of that county only, each place once.
TEST(Journey, ResidencePlaceLists)
{
    using namespace Qt::StringLiterals;
    Journey j;
    StartSurveyYear(j, QStringLiteral("100004"), false);
    ASSERT_FALSE(HasFatalFailure());
    j.takeBoxes();
    j.menu(BelegePath({"Weitere Belege", "Wohnorte"}));
    QWidget* window = j.window(QStringLiteral("frmKLD323_Sond"));
    ASSERT_TRUE(window);
    j.takeBoxes();
    platform::grid::qt::DataGrid& places = *j.grids(window).at(1);
    auto* rowKeys = window->findChild<QWidget*>(QStringLiteral("roCoolbar2"));
    ASSERT_TRUE(rowKeys);
    const auto newRowLists = [&](QStringList& placeList, QStringList& postcodeList) {
        j.click(rowKeys, QStringLiteral("Einfügen"));
        const int row = places.model().rowCount();
        j.clickCell(places, row, QStringLiteral("X94WO"));
        placeList = ListOfCell(places, row, QStringLiteral("X94WO"));
        postcodeList = ListOfCell(places, row, QStringLiteral("X94PLZ"));
        j.key(Qt::Key_Escape);
        j.key(Qt::Key_Escape);
    };
    QStringList placeList;
    QStringList postcodeList;
    newRowLists(placeList, postcodeList);
    EXPECT_EQ(placeList,
              (QStringList{u"Aachen (Beispieldaten)"_s, u"Bonn (Beispieldaten)"_s, u"Dortmund (Beispieldaten)"_s,
                           u"Düsseldorf"_s, u"Kleve (Beispieldaten)"_s, u"Münster (Beispieldaten)"_s,
                           u"Sankt Peter's Heide (Beispieldaten)"_s, u"Kassel (Beispieldaten)"_s,
                           u"Koblenz (Beispieldaten)"_s, u"Neuss"_s}));
    EXPECT_EQ(postcodeList.size(), 12) << postcodeList.join(u", ").toStdString();

    QStringList counties;
    j.expectDialog(QStringLiteral("WohnortSuch"), [&](QWidget* dialog) {
        auto* district = dialog->findChild<QComboBox*>(QStringLiteral("Combo0"));
        auto* county = dialog->findChild<QComboBox*>(QStringLiteral("Combo1"));
        ASSERT_TRUE(district && county);
        j.activate(district);
        district->setCurrentIndex(district->findText(u"Düsseldorf (Beispieldaten)"_s));
        j.key(Qt::Key_Tab);
        for (int i = 0; i < county->count(); ++i)
            counties.append(county->itemText(i));
        j.activate(county);
        county->setCurrentIndex(county->findText(u"Düsseldorf, Stadt (Beispieldaten)"_s));
        j.key(Qt::Key_Tab);
        j.click(dialog, QStringLiteral("Starten"));
    });
    j.click(window, QStringLiteral("Wohnorte auswählen"));
    EXPECT_EQ(counties, (QStringList{u"Düsseldorf, Stadt (Beispieldaten)"_s, u"Kleve (Beispieldaten)"_s,
                                     u"Rhein-Kreis Neuss (Beispieldaten)"_s}));
    EXPECT_TRUE(j.takeBoxes().isEmpty()) << "the county of the region was refused";

    newRowLists(placeList, postcodeList);
    EXPECT_EQ(placeList, QStringList{u"Düsseldorf"_s});
    EXPECT_EQ(postcodeList, (QStringList{u"40210"_s, u"40211"_s}));
    j.takeBoxes();
    CloseSurveyWindow(j);
    j.takeBoxes();
    j.quit();
}

}  // namespace journeys

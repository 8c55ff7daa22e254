/*
 * Drives the main program through its own windows until the chosen school stands in its main
 * survey. StartInSurvey logs in twice: the first run supplies the app whose open databases are
 * filled, the second starts on the rows so written. EnterSurvey and WaitForReady cover the last
 * stretch and need a program that is already running.
 */
#include "support/LargeSchoolJourney.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/ini/IniFile.h"
#include "support/LargeVocationalCollege.h"

#include <QApplication>
#include <QMainWindow>
#include <QStatusBar>

namespace testing_support {

// A demo school and its large counterpart share one number, so filling replaces the rows of the
// school under that number.
QString SchoolNumberOf(WindowSchool school)
{
    return school == WindowSchool::DemoComprehensive || school == WindowSchool::Comprehensive
               ? QStringLiteral("100003")
               : QStringLiteral("100005");
}

bool WaitForReady(Journey& j)
{
    const bool ready = j.waitFor(
        [&j] {
            // Both conditions count, as the status line can read "Bereit" while a modal window is
            // still open.
            return !QApplication::activeModalWidget() && j.mainWindow().statusBar()->currentMessage() == u"Bereit";
        },
        600000);
    // One more round of events, so that work queued when the condition came true, such as
    // painting, is done before the caller goes on.
    QApplication::processEvents();
    return ready;
}

void EnterSurvey(Journey& j)
{
    // The schools leave a question of the school data unanswered.
    j.expectBox(QStringLiteral("Fortfahren"), QStringLiteral("keine Angaben"));
    j.menu({QStringLiteral("Anwendung starten"), QStringLiteral("Erhebung Ferlunko (KVQPC)")});
    j.menu({QStringLiteral("Erhebung"), QStringLiteral("Haupterhebung 2023")});
}

bool StartInSurvey(Journey& j, WindowSchool school, int scale)
{
    const QString number = SchoolNumberOf(school);
    const QString settings = j.programDir() + u"PRQPL32.INI";
    if (!platform::ini::writePrivateProfile(settings, QStringLiteral("LID123"), QStringLiteral("Vergleichsdatum1"),
                                            QStringLiteral("20230801"))
             .ok()
        || !platform::ini::writePrivateProfile(settings, QStringLiteral("WEP4810"), QStringLiteral("TLanghofu"),
                                               QStringLiteral("1"))
                .ok())
        return false;
    // Both answers are set up before the login that may raise the boxes.
    j.expectBox(QStringLiteral("Ja"), QStringLiteral("Möchten Sie die Schlüssel jetzt erstellen?"));
    j.expectBox(QStringLiteral("OK"), QStringLiteral("Die Schlüssel wurden erfolgreich erstellt."));
    j.logIn(number);
    if (!j.running())
        return false;
    core::App& app = j.app();
    // A demo school skips both fillings, so its scale is ignored; for the college a scale outside
    // 1 to 4 ends here with false.
    if (school == WindowSchool::College && !FillLargeVocationalCollege(app, number, scale))
        return false;
    if (school == WindowSchool::Comprehensive && !FillLargeComprehensiveSchool(app, number, scale))
        return false;
    // Runs for demo schools too, and before the restart, so that the second login finds the
    // changed value.
    if (!app.db.SchoolDirectoryDb
        || !app.db.SchoolDirectoryDb
                ->execute(QStringLiteral("UPDATE DBS SET SchBetrSchl = '3' WHERE Schulnr = ?"), {number})
                .ok())
        return false;
    // The program starts again on the school so made.
    j.quit();
    j.logIn(number);
    if (!j.running())
        return false;
    j.whenDialog(QStringLiteral("Information"), [&j](QWidget* notice) { j.click(notice, QStringLiteral("OK")); });
    j.whenDialog(QStringLiteral("frmFehler"), [&j](QWidget* errors) { j.click(errors, QStringLiteral("Schließen")); });
    EnterSurvey(j);
    // The menu is looked at only once the program is idle; "Belege" on offer shows that the survey
    // really opened.
    return WaitForReady(j) && j.menuOffers({QStringLiteral("Belege")});
}

}  // namespace testing_support

// Faults a second walk through the windows met, each a step of its own on a
// fresh demo installation.
#include "JourneySteps.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/files/Files.h"
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

namespace journeys {
namespace window_faults {

QStringList belege(const char* item)
{
    return {QStringLiteral("Belege"), QString::fromUtf8(item)};
}

// The filter row of every grid window of the grammar school: switched on, it
// shows at once; typed into, it filters; with the lists on, a click shows
// the list of its cell.
TEST(Journey, FilterRows)
{
    Journey j;
    StartSurveyYear(j, QStringLiteral("100002"));
    ASSERT_FALSE(HasFatalFailure());

    FilterRowTakesTyping(j, {.menu = belege("UVD223 - Unterrichtsverteilung"),
                             .form = QStringLiteral("frmUVD223"),
                             .column = QStringLiteral("U71LEHK"),
                             .typed = QStringLiteral("TEI"),
                             .expected = QStringLiteral("TEI"),
                             .listColumn = QStringLiteral("U71JG")});
    FilterRowTakesTyping(j, {.menu = belege("KLD323 - Klassendaten"),
                             .form = QStringLiteral("frmKLD323"),
                             .column = QStringLiteral("K81P"),
                             .typed = QStringLiteral("B"),
                             .expected = QStringLiteral("B"),
                             .listColumn = QStringLiteral("K81JG")});
    FilterRowTakesTyping(j, {.menu = belege("LID123 - Lehrerdaten"),
                             .form = QStringLiteral("frmLID123"),
                             .column = QStringLiteral("L61LEHK"),
                             .typed = QStringLiteral("JUN"),
                             .expected = QStringLiteral("JUN"),
                             .listColumn = QStringLiteral("Fehler")});
    j.quit();
}

// The close button of a survey window's title bar leaves it as its "Exit"
// and Datei > "Schließen" do: the overview of the record counts is back with
// the Belege menu, the window's own menus are gone.
TEST(Journey, TitleBarCloses)
{
    Journey j;
    StartSurveyYear(j, QStringLiteral("100002"));
    ASSERT_FALSE(HasFatalFailure());
    const QStringList items{QStringLiteral("KLD323 - Klassendaten"), QStringLiteral("LID123 - Lehrerdaten"),
                            QStringLiteral("UVD223 - Unterrichtsverteilung"), QStringLiteral("SCD012 - Abgänge")};
    j.takeBoxes();
    for (const QString& item : items) {
        SCOPED_TRACE(item.toStdString());
        j.menu({QStringLiteral("Belege"), item});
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


// The office reads a special school's delivery file in its department mode,
// and the file's school record names another school form (a primary
// school's): the reading says so, the menus follow the new form, and the
// export gate asks only for the forms they offer, not for the leaver rows
// left from the special school.
TEST(Journey, DeliveryFileChangesTheSchoolForm)
{
    Journey j;
    const QString school = QStringLiteral("100004");
    const QString archive = j.path(QStringLiteral("archiv"));
    // The office's installation: its department mode, its delivery archive,
    // and its switch that lets deliveries pass hard errors.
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
    ASSERT_FALSE(HasFatalFailure());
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
    ASSERT_TRUE(platform::files::writeFileAtomic(yearFolder + fileName,
                                                 QString(header + u"\r\n" + record01 + u"\r\n" + teacher + u"\r\n")
                                                     .toLatin1())
                    .ok());

    j.takeBoxes();
    j.expectBox(QStringLiteral("OK"), QStringLiteral("Schulform der Schule 100004"));
    // The file holds no teaching lines: the school's stay.
    j.expectBox(QStringLiteral("Nein"), QStringLiteral("Sollen bereits vorhandene UVD-Daten zuvor gelöscht werden?"));
    j.expectBox(QStringLiteral("OK"), QStringLiteral("Die Lieferdatei der Schule wurde eingelesen!"));
    j.menu({QStringLiteral("Fachabteilung"), QStringLiteral("Lieferdatei einlesen")});
    QWidget* dialog = j.window(QStringLiteral("Lieferdatei"));
    ASSERT_TRUE(dialog) << "the delivery file dialog did not open";
    auto* list = dialog->findChild<QListWidget*>();
    ASSERT_TRUE(list && list->count() == 1) << "the archive's file is not listed";
    list->setCurrentRow(0);
    j.click(dialog, QStringLiteral("OK"));
    const QList<testing_support::SeenBox> boxes = j.takeBoxes();
    ASSERT_EQ(boxes.size(), 3);
    EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("bisher \"S\""))) << boxes[0].text.toStdString();
    EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("jetzt \"G\""))) << boxes[0].text.toStdString();
    EXPECT_EQ(j.app().school.SchoolForm.trimmed(), QStringLiteral("G"));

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
    ASSERT_TRUE(j.menuOffers(belege("SCD012 - Abgänge")));
    j.takeBoxes();
    j.expectFileDialog(yearFolder + fileName);
    j.expectBox(QStringLiteral("OK"), QStringLiteral("Schulform der Schule 100004"));
    j.expectBox(QStringLiteral("Ja"), QStringLiteral("Sollen bereits vorhandene LID-Daten zuvor gelöscht werden?"));
    j.expectBox(QStringLiteral("Nein"), QStringLiteral("Sollen bereits vorhandene UVD-Daten zuvor gelöscht werden?"));
    j.menu({QStringLiteral("Datei"), QStringLiteral("Import"), QStringLiteral("Abteilungsdaten")});
    const QList<testing_support::SeenBox> again = j.takeBoxes();
    ASSERT_FALSE(again.isEmpty());
    EXPECT_TRUE(again[0].text.contains(QStringLiteral("bisher \"S\""))) << again[0].text.toStdString();
    EXPECT_EQ(j.app().school.SchoolForm.trimmed(), QStringLiteral("G"));
    EXPECT_FALSE(j.menuOffers(belege("SCD012 - Abgänge"))) << "a primary school's menus offer leavers";

    // The gate: after a total check it does not hold the delivery for the
    // leaver rows that the menus no longer offer.
    RunTotalCheck(j);
    QStringList unchecked;
    j.whenDialog(QStringLiteral("Ungeprüfte Sätze in den Belegen..."), [&](QWidget* window) {
        for (QLabel* label : window->findChildren<QLabel*>())
            if (!label->text().trimmed().isEmpty())
                unchecked.append(label->text());
        j.click(window, QStringLiteral("OK"));
    });
    // Past the total check and the hard errors (the office's switch) the
    // gate stops at the addresses' default data, which the office has not
    // read for the school.
    j.expectBox(QStringLiteral("OK"), QStringLiteral("Sie haben keine aktuellen Adressen-Vorgabedaten eingelesen."));
    j.menu({QStringLiteral("Datei"), QStringLiteral("Export"), QStringLiteral("Daten für Orvando")});
    j.forgetDialog(QStringLiteral("Ungeprüfte Sätze in den Belegen..."));
    EXPECT_FALSE(unchecked.join(u' ').contains(QStringLiteral("SCD012"))) << unchecked.join(u'\n').toStdString();
    for (const testing_support::SeenBox& box : j.takeBoxes())
        EXPECT_FALSE(box.text.contains(QStringLiteral("SCD012"))) << box.text.toStdString();
    j.quit();
}

}  // namespace window_faults
}  // namespace journeys

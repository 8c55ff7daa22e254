// Data changed only with the user's consent, and told to the user: each step
// drives the real program on a fresh demo installation.
#include "JourneySteps.h"

#include "core/App.h"
#include "maintenance/Backup.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/files/Files.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/qt/DataGrid.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMap>
#include <QPointer>

#include <functional>

#include <gtest/gtest.h>

namespace journeys {
namespace consent {

using platform::grid::qt::DataGrid;

// A teacher's day of birth typed and the row left by Down, Up or a click on
// another teacher: one key or click stores the row and moves on, as in the
// other survey windows, so the cursor is on the teacher aimed at (Down on
// the last teacher has nowhere to go); the hours due stored with the row
// are the edited teacher's own, and the label above the detail grids names
// the teacher the cursor is on.
TEST(Journey, LeftTeacherRowKeepsItsOwnHours)
{
    Journey j;
    StartSurveyYear(j, QStringLiteral("100001"));
    ASSERT_FALSE(HasFatalFailure());
    j.takeBoxes();
    j.whenDialog(QStringLiteral("frmFehler"), [&j](QWidget* errors) { j.click(errors, QStringLiteral("Schließen")); });
    j.menu(BelegePath({"LID123 - Lehrerdaten"}));
    QWidget* window = j.window(QStringLiteral("frmLID123"));
    ASSERT_TRUE(window);
    j.takeBoxes();
    DataGrid& teachers = *j.grids(window).first();
    auto* label = window->findChild<QLabel*>(QStringLiteral("lblLehrer"));
    ASSERT_TRUE(label);
    const auto dueOf = [&](const QString& code) {
        return j.app()
            .db.SurveyDb
            ->scalar(QStringLiteral("SELECT L61EUNT FROM Satz61 WHERE L61LEHK = ? AND zSNR = ?"),
                     {code, j.app().school.CurrentSchoolNumber})
            .value()
            .toDouble();
    };
    const auto rowOf = [&](const QString& code) { return RowWithText(teachers, QStringLiteral("L61LEHK"), code); };
    ASSERT_EQ(ColumnTexts(teachers, QStringLiteral("L61LEHK")),
              (QStringList{QStringLiteral("BER"), QStringLiteral("KLE"), QStringLiteral("SON")}));
    // The hours due as stored before the edits (SON's are 26 in the demo year).
    const QMap<QString, double> own{{QStringLiteral("SON"), dueOf(QStringLiteral("SON"))},
                                    {QStringLiteral("BER"), dueOf(QStringLiteral("BER"))}};
    struct Leave {
        const char* how;
        QString teacher;  // the teacher edited
        QString day;
        std::function<void()> leave;
        QString aimedAt;  // the teacher the cursor is on afterwards
    };
    const QList<Leave> leaves{
        {"Down on the last teacher", QStringLiteral("SON"), QStringLiteral("14"), [&j] { j.key(Qt::Key_Down); },
         QStringLiteral("SON")},
        {"a click on BER", QStringLiteral("SON"), QStringLiteral("15"),
         [&] { j.clickCell(teachers, rowOf(QStringLiteral("BER")), QStringLiteral("L61LNAM")); }, QStringLiteral("BER")},
        {"Up", QStringLiteral("SON"), QStringLiteral("16"), [&j] { j.key(Qt::Key_Up); }, QStringLiteral("KLE")},
        {"Down", QStringLiteral("BER"), QStringLiteral("13"), [&j] { j.key(Qt::Key_Down); }, QStringLiteral("KLE")},
    };
    for (const Leave& leave : leaves) {
        SCOPED_TRACE(leave.how);
        j.clickCell(teachers, rowOf(leave.teacher), QStringLiteral("L61TT"));
        j.type(leave.day);
        j.key(Qt::Key_Return);
        ASSERT_TRUE(teachers.isEditorOpen()) << "the month's editor did not open by itself";
        leave.leave();
        EXPECT_TRUE(j.takeBoxes().isEmpty());
        EXPECT_EQ(j.app()
                      .db.SurveyDb
                      ->scalar(QStringLiteral("SELECT L61TT FROM Satz61 WHERE L61LEHK = ? AND zSNR = ?"),
                               {leave.teacher, j.app().school.CurrentSchoolNumber})
                      .value()
                      .toString()
                      .trimmed(),
                  leave.day)
            << "the day typed was not stored";
        EXPECT_EQ(dueOf(leave.teacher), own.value(leave.teacher))
            << "the hours due were computed with another teacher's hours";
        const int now = teachers.currentRow();
        ASSERT_GT(now, 0);
        const QString shown = teachers.cellText(now, QStringLiteral("L61LEHK")).trimmed();
        EXPECT_EQ(shown, leave.aimedAt) << "the cursor is not on the teacher aimed at";
        EXPECT_FALSE(teachers.isEditorOpen());
        EXPECT_TRUE(label->text().startsWith(u"Lehrkraft: " + shown + u" - "))
            << "the cursor is on " << shown.toStdString() << ", the label reads " << label->text().toStdString();
        // The next key acts on the row the cursor and the label name, not
        // on the teacher just left.
        if (now > 1) {
            j.key(Qt::Key_Up);
            const int above = teachers.currentRow();
            ASSERT_EQ(above, now - 1) << "Up did not step to the teacher above";
            const QString up = teachers.cellText(above, QStringLiteral("L61LEHK")).trimmed();
            EXPECT_TRUE(label->text().startsWith(u"Lehrkraft: " + up + u" - "))
                << "after Up the cursor is on " << up.toStdString() << ", the label reads "
                << label->text().toStdString();
        }
    }
    CloseSurveyWindow(j);
    j.forgetDialog(QStringLiteral("frmFehler"));
    j.quit();
}

// Rows of the school as text, one line per row in the statement's order:
// what a step may not change, compared before and after it.
QStringList StoredRows(Journey& j, const QString& statement)
{
    QStringList rows;
    auto rs = j.app().db.SurveyDb->openRecordset(statement, {j.app().school.CurrentSchoolNumber});
    EXPECT_TRUE(rs.ok()) << statement.toStdString();
    if (!rs.ok())
        return rows;
    platform::db::Recordset& r = *rs.value();
    while (!r.eof()) {
        QStringList fields;
        for (int i = 0; i < r.fieldCount(); ++i)
            fields.append(r.value(i).toString().trimmed());
        rows.append(fields.join(u'|'));
        if (!r.moveNext().ok())
            break;
    }
    return rows;
}

// After an edit the row is stored by the key that leaves it, and the cursor
// goes on in the column it was in, as in the other survey windows: what is
// typed next goes into the same field of the next teacher, never into the
// teacher's code. The codes, every detail row and the teaching lines stay as
// they were; only the two first names typed change.
TEST(Journey, TypingAfterAMoveStaysInTheColumn)
{
    Journey j;
    StartSurveyYear(j, QStringLiteral("100001"));
    ASSERT_FALSE(HasFatalFailure());
    j.takeBoxes();
    j.menu(BelegePath({"LID123 - Lehrerdaten"}));
    QWidget* window = j.window(QStringLiteral("frmLID123"));
    ASSERT_TRUE(window);
    j.takeBoxes();
    DataGrid& teachers = *j.grids(window).first();
    ASSERT_EQ(ColumnTexts(teachers, QStringLiteral("L61LEHK")),
              (QStringList{QStringLiteral("BER"), QStringLiteral("KLE"), QStringLiteral("SON")}));
    const QString teacherRows = QStringLiteral(
        "SELECT L61LEHK, L61LNAM, L61VNAM, L61TT, L61MM, L61JJ, L61PS, L61EUNT, L61EUVD FROM Satz61 "
        "WHERE zSNR = ? ORDER BY L61LEHK");
    // The teachers' detail rows and the teaching lines, by their codes.
    const QString details[] = {
        QStringLiteral("SELECT L62LEHK, L62LA FROM Satz62 WHERE zSNR = ? ORDER BY L62LEHK, L62LA"),
        QStringLiteral("SELECT L64LEHK, L64LB FROM Satz64 WHERE zSNR = ? ORDER BY L64LEHK, L64LB"),
        QStringLiteral("SELECT L65LEHK, L65ES FROM Satz65 WHERE zSNR = ? ORDER BY L65LEHK, L65ES"),
        QStringLiteral("SELECT L67LEHK, L67WSTD FROM Satz67 WHERE zSNR = ? ORDER BY L67LEHK, L67WSTD"),
        QStringLiteral("SELECT U71UENR, U71LEHK, U71FACH, U71ZSTD FROM Satz71 WHERE zSNR = ? ORDER BY U71UENR"),
    };
    QList<QStringList> before;
    for (const QString& d : details)
        before.append(StoredRows(j, d));
    const QStringList teachersBefore = StoredRows(j, teacherRows);
    ASSERT_EQ(teachersBefore.size(), 3);
    ASSERT_FALSE(before.last().isEmpty()) << "the demo school has no teaching lines";

    struct Move {
        const char* how;
        std::function<void()> move;
        QString next;  // the teacher the cursor goes on to
    };
    const Move moves[] = {
        {"Down", [&j] { j.key(Qt::Key_Down); }, QStringLiteral("SON")},
        {"Up", [&j] { j.key(Qt::Key_Up); }, QStringLiteral("KLE")},
    };
    // KLE's first name, Down, SON's; then SON's again, Up, KLE's.
    const QString typed[][2] = {{QStringLiteral("Jonah"), QStringLiteral("Mila")},
                                {QStringLiteral("Ada"), QStringLiteral("Lene")}};
    const QString start[] = {QStringLiteral("KLE"), QStringLiteral("SON")};
    QMap<QString, QString> firstNames;
    for (int i = 0; i < 2; ++i) {
        const Move& m = moves[i];
        SCOPED_TRACE(m.how);
        j.clickCell(teachers, RowWithText(teachers, QStringLiteral("L61LEHK"), start[i]), QStringLiteral("L61VNAM"));
        j.type(typed[i][0]);
        m.move();
        EXPECT_TRUE(j.takeBoxes().isEmpty());
        ASSERT_EQ(teachers.cellText(teachers.currentRow(), QStringLiteral("L61LEHK")).trimmed(), m.next);
        EXPECT_EQ(teachers.model().column(teachers.currentColumn()).name, QStringLiteral("L61VNAM"))
            << "the cursor left the column it was in";
        j.type(typed[i][1]);
        m.move();
        EXPECT_TRUE(j.takeBoxes().isEmpty());
        firstNames[start[i]] = typed[i][0];
        firstNames[m.next] = typed[i][1];
        for (const auto& [code, name] : firstNames.asKeyValueRange())
            EXPECT_EQ(StoredValue(j, QStringLiteral("Satz61"), QStringLiteral("L61VNAM"), QStringLiteral("L61LEHK"), code)
                          .toString()
                          .trimmed(),
                      name)
                << code.toStdString();
    }
    EXPECT_EQ(ColumnTexts(teachers, QStringLiteral("L61LEHK")),
              (QStringList{QStringLiteral("BER"), QStringLiteral("KLE"), QStringLiteral("SON")}));
    // The teachers as before but for the first names typed.
    QStringList expected = teachersBefore;
    for (QString& row : expected) {
        QStringList fields = row.split(u'|');
        if (firstNames.contains(fields[0]))
            fields[2] = firstNames.value(fields[0]);
        row = fields.join(u'|');
    }
    EXPECT_EQ(StoredRows(j, teacherRows), expected);
    for (int d = 0; d < int(std::size(details)); ++d)
        EXPECT_EQ(StoredRows(j, details[d]), before[d]) << details[d].toStdString();
    CloseSurveyWindow(j);
    j.quit();
}

// A residence row the user began and cancelled is discarded, never stored:
// Escape in a new row takes it back, also after a refused place. "Beenden"
// with a new row still held asks first; "Nein" stays with the row, "Ja"
// leaves without it.
TEST(Journey, CancelledResidenceRowIsNotStored)
{
    Journey j;
    StartSurveyYear(j, QStringLiteral("100004"), false);
    ASSERT_FALSE(HasFatalFailure());
    const auto residenceRows = [&j] {
        return j.app()
            .db.SurveyDb
            ->scalar(QStringLiteral("SELECT Count(*) FROM Satz94 WHERE zSNR = ?"), {j.app().school.CurrentSchoolNumber})
            .value()
            .toInt();
    };
    const int before = residenceRows();
    j.menu(BelegePath({"Weitere Belege", "Wohnorte"}));
    QWidget* window = j.window(QStringLiteral("frmKLD323_Sond"));
    ASSERT_TRUE(window);
    j.takeBoxes();
    QWidget* rowBar = window->findChild<QWidget*>(QStringLiteral("roCoolbar2"));
    ASSERT_TRUE(rowBar);
    const QList<DataGrid*> grids = j.grids(window);
    ASSERT_EQ(grids.size(), 2);
    DataGrid& classes = *grids.at(0);
    DataGrid& places = *grids.at(1);
    ASSERT_EQ(classes.cellText(classes.currentRow(), QStringLiteral("K81KLAK")).trimmed(), QStringLiteral("03A"));
    const int shown = places.rowCount();
    const auto pressInsertAndTypePostcode = [&] {
        PressToolbarKey(rowBar, QStringLiteral("Einfügen"));
        ASSERT_EQ(places.editState(), platform::grid::GridModel::EditState::Adding);
        // The new row is the grid's last and starts in its first cell, the
        // postcode, also after a row cancelled in the place's cell: the
        // person types at once.
        EXPECT_EQ(places.currentRow(), places.model().rowCount());
        ASSERT_EQ(places.model().column(places.currentColumn()).name, QStringLiteral("X94PLZ"))
            << "\"Einfügen\" does not start in the postcode";
        j.type(QStringLiteral("40210"));
        j.key(Qt::Key_Return);
        ASSERT_TRUE(places.isEditorOpen()) << "the place's editor did not open by itself";
        ASSERT_EQ(places.model().column(places.currentColumn()).name, QStringLiteral("X94WO"));
    };
    {
        SCOPED_TRACE("Einfügen, Escape");
        PressToolbarKey(rowBar, QStringLiteral("Einfügen"));
        ASSERT_EQ(places.editState(), platform::grid::GridModel::EditState::Adding);
        j.key(Qt::Key_Escape);
        EXPECT_EQ(places.editState(), platform::grid::GridModel::EditState::None);
        EXPECT_EQ(places.rowCount(), shown);
        EXPECT_EQ(residenceRows(), before) << "the row taken back by Escape was stored";
    }
    {
        SCOPED_TRACE("Einfügen, PLZ, Enter, refused place, OK, Escape, Escape");
        pressInsertAndTypePostcode();
        ASSERT_FALSE(HasFatalFailure());
        j.expectBox(QStringLiteral("OK"), QStringLiteral("Falscher Wohnort."));
        j.type(QStringLiteral("Nirgendwo"));
        j.key(Qt::Key_Return);
        EXPECT_EQ(j.pendingExpectations(), 0) << "the place was not refused";
        j.key(Qt::Key_Escape);
        EXPECT_FALSE(places.isEditorOpen()) << "Escape left the place's editor open";
        j.key(Qt::Key_Escape);
        EXPECT_EQ(places.editState(), platform::grid::GridModel::EditState::None)
            << "the second Escape did not take the row back";
        EXPECT_EQ(places.rowCount(), shown);
        EXPECT_EQ(residenceRows(), before) << "the row taken back by Escape was stored";
    }
    {
        SCOPED_TRACE("Einfügen, PLZ, Enter, Beenden");
        pressInsertAndTypePostcode();
        ASSERT_FALSE(HasFatalFailure());
        QWidget* toolbar = window->findChild<QWidget*>(QStringLiteral("roCoolbar1"));
        ASSERT_TRUE(toolbar);
        j.expectBox(QStringLiteral("Nein"), QStringLiteral("Wollen Sie den Beleg verlassen, ohne den Datensatz zu speichern"));
        PressToolbarKey(toolbar, QStringLiteral("Exit"));
        EXPECT_EQ(j.pendingExpectations(), 0) << "\"Beenden\" did not ask about the new row";
        ASSERT_TRUE(j.window(QStringLiteral("frmKLD323_Sond"))) << "\"Nein\" closed the window";
        EXPECT_EQ(places.editState(), platform::grid::GridModel::EditState::Adding) << "\"Nein\" dropped the row";
        j.expectBox(QStringLiteral("Ja"), QStringLiteral("Wollen Sie den Beleg verlassen, ohne den Datensatz zu speichern"));
        PressToolbarKey(toolbar, QStringLiteral("Exit"));
        EXPECT_EQ(j.pendingExpectations(), 0);
        EXPECT_TRUE(j.waitFor([&j] { return j.window(QStringLiteral("frmKLD323_Sond")) == nullptr; }))
            << "\"Ja\" did not leave the window";
        EXPECT_EQ(residenceRows(), before) << "the row left with \"Ja\" was stored";
    }
    for (const testing_support::SeenBox& box : j.takeBoxes())
        if (!box.text.startsWith(QStringLiteral("Falscher Wohnort.")) && !box.text.startsWith(QStringLiteral("Wollen Sie")))
            ADD_FAILURE() << "a box: " << box.text.toStdString();
    j.quit();
}

// The question whether the data are to be backed up before an import, and
// whether the school's teaching lines go before the file's come in: either
// answer goes on to change data, so Escape and the title bar's close button
// end the import there, say so, and nothing is changed.
TEST(Journey, EscapeAtAQuestionBeforeAnImportEndsIt)
{
    const QString school = QStringLiteral("100001");
    Journey j;
    StartSurveyYear(j, school);
    ASSERT_FALSE(HasFatalFailure());
    // The option "Daten bei Programmstart sichern", which a school that
    // wants a copy before every import has on.
    j.app().options.AutoSaveOption = true;
    const QString file = j.path(QStringLiteral("Verwaltung/UVD.TXT"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("\"Klasse\";\"Kursart\";\"WoStd\";\"Fach\";\"Lehrer\";\"SchGes\";\"SchWeibl\";\"Fremde\";"
                  "\"USprache\";\"Produktname\";\"Produktversion\"\r\n"
                  "03A;;4;M;BER;22;11;0;;Plan (Beispiel);3.1\r\n");
    }
    const auto lines = [&j] {
        QStringList out;
        const auto values = j.app().db.SurveyDb->firstColumn(
            QStringLiteral("SELECT U71UENR & '/' & U71FACH & '/' & U71LEHK FROM Satz71 WHERE zSNR = ? ORDER BY U71SatzID"),
            {j.app().school.CurrentSchoolNumber});
        EXPECT_TRUE(values.ok());
        if (values.ok())
            for (const QVariant& v : values.value())
                out.append(v.toString());
        return out;
    };
    const QStringList before = lines();
    ASSERT_FALSE(before.isEmpty());
    const auto backups = [&j] {
        return QDir(maintenance::BackupFolder(j.app())).entryList(QDir::Files).size();
    };
    const qsizetype backupsBefore = backups();
    const QStringList import{QStringLiteral("Datei"), QStringLiteral("Import"), QStringLiteral("Unterrichtsdaten"),
                             QStringLiteral("UVD.txt")};
    const QString backupQuestion = QStringLiteral("Sollen Ihre Daten vor dem Import gesichert werden?");
    const QString cancelled = QStringLiteral("Der Import wurde abgebrochen. Es wurden keine Daten geändert.");
    struct Way {
        const char* how;
        std::function<void()> leave;
    };
    const QList<Way> ways{
        {"Escape", [&] { j.expectBoxEscape(backupQuestion); }},
        {"the close button", [&] { j.expectBoxClosed(backupQuestion); }},
        {"Nein, then Escape at the teaching lines' question",
         [&] {
             j.expectBox(QStringLiteral("Nein"), backupQuestion);
             j.expectFileDialog(file);
             j.expectBoxEscape(QStringLiteral("Sollen bereits vorhandene UVD-Daten gelöscht werden?"));
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.how);
        j.takeBoxes();
        way.leave();
        j.expectBox(QStringLiteral("OK"), cancelled);
        j.menu(import);
        EXPECT_EQ(j.pendingExpectations(), 0) << "the import did not end at the question";
        const QList<testing_support::SeenBox> seen = j.takeBoxes();
        ASSERT_FALSE(seen.isEmpty());
        EXPECT_EQ(seen.last().text, cancelled);
        EXPECT_EQ(seen.last().title, QStringLiteral("Datenimport"));
        for (const testing_support::SeenBox& box : seen)
            EXPECT_NE(box.pressed, QStringLiteral("Ja")) << box.text.toStdString();
        EXPECT_EQ(lines(), before) << "the teaching lines changed";
        EXPECT_EQ(backups(), backupsBefore) << "a backup was made";
    }
    j.quit();
}

// The notice "Information" after a total check that found errors: no
// close box in its title bar and no minimise or maximise button, and
// Escape closes it as its "OK" does.
TEST(Journey, TotalCheckNoticeClosesWithEscape)
{
    Journey j;
    StartSurveyYear(j, QStringLiteral("100001"));
    ASSERT_FALSE(HasFatalFailure());
    j.takeBoxes();
    bool shown = false;
    bool closedByEscape = false;
    j.expectDialog(QStringLiteral("Information"), [&](QWidget* notice) {
        shown = true;
        const Qt::WindowFlags flags = notice->windowFlags();
        EXPECT_FALSE(flags & Qt::WindowCloseButtonHint) << "the notice has a close box";
        EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint))
            << "the notice can be minimised or maximised";
        QPointer<QWidget> open(notice);
        j.activate(notice);
        j.key(Qt::Key_Escape);
        closedByEscape = !open || !open->isVisible();
        if (!closedByEscape)
            j.click(notice, QStringLiteral("OK"));
    });
    j.menu({QStringLiteral("Prüfen"), QStringLiteral("Gesamtprüfung")});
    ASSERT_TRUE(shown) << "the total check ended without its notice";
    EXPECT_TRUE(closedByEscape) << "Escape does not close the notice";
    EXPECT_FALSE(j.window(QStringLiteral("frmKMInfo")));
    j.quit();
}

// The start's question whether the school's key pair is to be made,
// answered with Escape: the plain default-data file of the demo inbox is
// read as it is all the same, since only an encrypted file needs the key.
TEST(Journey, PlainDefaultDataWithoutAKeyPair)
{
    const QString school = QStringLiteral("100002");
    Journey j;
    j.expectBoxEscape(QStringLiteral("Möchten Sie die Schlüssel jetzt erstellen?"));
    StartAgain(j, school);
    ASSERT_FALSE(HasFatalFailure());
    const QList<testing_support::SeenBox> start = j.boxes;
    ASSERT_FALSE(start.isEmpty());
    EXPECT_NE(start.first().pressed, QStringLiteral("Ja")) << "Escape made the key pair";
    ImportDefaultData(j, QStringLiteral("LV100002.230"), QStringLiteral("Adressen, Lehrer und Vorjahresschüler"),
                      {QStringLiteral("Sie haben die Adressen-Vorgabedaten eingelesen.")});
    // Its notice comes only once the file is read: no key pair was asked for.
    EXPECT_EQ(j.pendingExpectations(), 0) << "the plain file was not read";
    j.quit();
}

// The school's default data with one broken line: the whole file is kept
// out, the notice names the line by its number, record type, field and
// reason, and nothing of the file is stored: the school's teachers,
// addresses and leavers are as before.
TEST(Journey, DefaultDataWithABrokenLine)
{
    const QString school = QStringLiteral("100002");
    Journey j;
    StartSurveyYear(j, school);
    ASSERT_FALSE(HasFatalFailure());
    // Every copy of the demo inbox's file gets the same broken teacher.
    int brokenLine = 0;
    int copies = 0;
    QDirIterator files(j.programDir(), {QStringLiteral("LV100002.230")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QList<QByteArray> lines = file.readAll().split('\n');
        file.close();
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].startsWith("61")) {
                lines[i].replace(83, 7, "00x0.00");
                brokenLine = i + 1;
                break;
            }
        ASSERT_TRUE(platform::files::writeFileAtomic(path, lines.join('\n')).ok());
        ++copies;
    }
    ASSERT_GT(copies, 0) << "the demo inbox holds no default data of " << school.toStdString();
    ASSERT_GT(brokenLine, 0) << "the default data hold no teacher";
    platform::db::Database& survey = *j.app().db.SurveyDb;
    const auto rows = [&] {
        QStringList all;
        for (const char* table : {"Satz61", "Satz02", "Satz51"}) {
            const auto n = survey.countRows(u"SELECT zSNR FROM " + QLatin1String(table) + u" WHERE zSNR = ?", {school});
            all.append(QLatin1String(table) + u": " + (n.ok() ? QString::number(n.value()) : QStringLiteral("?")));
        }
        const auto names = survey.firstColumn(QStringLiteral("SELECT L61LEHK & '|' & L61PS FROM Satz61 WHERE zSNR = ? ORDER BY L61LEHK"),
                                              {school});
        for (const QVariant& v : names.value())
            all.append(v.toString());
        return all;
    };
    const QStringList before = rows();

    ImportDefaultData(j, QStringLiteral("LV100002.230"), QStringLiteral("Adressen, Lehrer und Vorjahresschüler"),
                      {u"Zeile " + QString::number(brokenLine) + u", Satzart 61, Feld L61PS: „00x0.00“ ist keine Zahl."});
    EXPECT_EQ(j.pendingExpectations(), 0) << "no notice named the broken line";
    EXPECT_EQ(rows(), before) << "the default data were stored in part";
    j.quit();
}

// The delivery refused for hard errors: the window keeps its warning word
// for word and adds how many hard errors hold the delivery and in which
// forms, as the error list has them; nothing goes out.
TEST(Journey, RefusedDeliveryCountsItsHardErrors)
{
    Journey j;
    StartSurveyYear(j, QStringLiteral("100001"));
    ASSERT_FALSE(HasFatalFailure());
    RunTotalCheck(j);
    j.takeBoxes();
    const QStringList left = HardErrorsLeft(j);  // "<Beleg> <code> <id>: <detail>"
    ASSERT_FALSE(left.isEmpty()) << "the demo school's deliberate errors are mended already";
    QMap<int, int> perForm;
    for (const QString& finding : left)
        ++perForm[finding.section(u' ', 0, 0).toInt()];
    const QMap<int, QString> names{{6, QStringLiteral("LID123 - Lehrerdaten")},
                                   {7, QStringLiteral("UVD223 - Unterrichtsverteilung")},
                                   {8, QStringLiteral("KLD323 - Klassendaten")},
                                   {9, QStringLiteral("SCD011")},
                                   {11, QStringLiteral("SCD012 - Abgänge")},
                                   {16, QStringLiteral("Wohnorte")},
                                   {20, QStringLiteral("Altersstruktur")},
                                   {22, QStringLiteral("Adressen/Standorte")}};
    QStringList expected{left.size() == 1 ? QStringLiteral("Es ist noch 1 harter Fehler vorhanden:")
                                          : QStringLiteral("Es sind noch %1 harte Fehler vorhanden:").arg(left.size())};
    for (auto it = perForm.cbegin(); it != perForm.cend(); ++it) {
        ASSERT_TRUE(names.contains(it.key())) << "a hard error of Beleg " << it.key() << ", which this step does not name";
        expected.append(names.value(it.key()) + u": " + QString::number(it.value()));
    }
    const QString outbox = j.app().paths.OutboxDir;
    const QStringList before = QDir(outbox).entryList(QDir::Files);
    QString warning;
    QString count;
    j.expectDialog(QStringLiteral("Daten bereitstellen"), [&](QWidget* list) {
        if (auto* label = list->findChild<QLabel*>(QStringLiteral("Hinweis")))
            warning = label->text();
        if (auto* label = list->findChild<QLabel*>(QStringLiteral("HardErrorCount")); label && label->isVisible())
            count = label->text();
        ExpectWindowFits(j, list);
        j.click(list, QStringLiteral("OK"));
    });
    j.menu({QStringLiteral("Datei"), QStringLiteral("Export"), QStringLiteral("Daten für Orvando")});
    EXPECT_EQ(j.pendingExpectations(), 0) << "the delivery was not refused";
    EXPECT_EQ(warning,
              QStringLiteral("Die Daten können nicht zum Versand bereitgestellt werden, weil Sie bestimmte Fehler noch "
                             "nicht bereinigt haben.\r\n\r\nBitte schauen Sie in Ihrer PL-Liste nach,ob noch Fehler mit "
                             "dem Merkmal 'H' (sog. 'Harte Fehler') vorhanden sind und korrigieren Sie diese unbedingt !!!"));
    EXPECT_EQ(count.split(QStringLiteral("\r\n")), expected);
    EXPECT_EQ(QDir(outbox).entryList(QDir::Files), before) << "a delivery went out despite hard errors";
    j.quit();
}

}  // namespace consent
}  // namespace journeys

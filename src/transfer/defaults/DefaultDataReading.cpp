#include "transfer/defaults/DefaultDataReading.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "core/BuildKind.h"
#include "core/StatusLine.h"
#include "core/database/DatabaseConnections.h"
#include "core/reading/ImportFileText.h"
#include "core/reading/LineReading.h"
#include "core/forms/FormWindows.h"
#include "core/housekeeping/Merges.h"
#include "core/setup/IniSettings.h"
#include "maintenance/Backup.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MessageService.h"
#include "surveys/lid/MinuteConversion.h"
#include "transfer/KeysAndDefaultData.h"
#include "transfer/defaults/DefaultDataLayout.h"
#include "transfer/defaults/LeaverDefaults.h"
#include "transfer/defaults/TeacherDefaults.h"
#include "transfer/reader/DepartmentDataReading.h"
#include "transfer/reader/RecordFileText.h"
#include "transfer/reader/RecordLineCheck.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>

#include <optional>

namespace transfer::defaults {

namespace db = platform::db;
using platform::ui::Icon;
using platform::ui::Message;

namespace {

const QString kOverview = QStringLiteral("frmGesamtDaten");

QString InFolder(const QString& folder, const QString& name)
{
    return folder.isEmpty() || folder.endsWith(u'/') || folder.endsWith(u'\\') ? QString(folder + name) : QString(folder + u'/' + name);
}

// The school's bookkeeping row as the run leaves it.
struct Bookkeeping {
    bool exists = false;
    QVariant scd, lid, addresses, scdFile, lidFile, addressFile, readAt, schoolYear;
};

Bookkeeping LoadBookkeeping(core::App& app)
{
    Bookkeeping b;
    auto rs = app.db.AdminDb->openRecordset(
        QStringLiteral("SELECT SCD, LID, Adressen, SCDDatei, LIDDatei, AdressenDatei, vDatum, Schuljahr FROM Vorgabe Where zSNR = ?"),
        {app.school.CurrentSchoolNumber});
    if (!rs.ok())
        return b;
    db::Recordset& row = *rs.value();
    if (row.moveFirst().ok() && !row.eof()) {
        b.exists = true;
        b.scd = row.value(0), b.lid = row.value(1), b.addresses = row.value(2), b.scdFile = row.value(3);
        b.lidFile = row.value(4), b.addressFile = row.value(5), b.readAt = row.value(6), b.schoolYear = row.value(7);
    }
    return b;
}

platform::Status SaveBookkeeping(core::App& app, const Bookkeeping& b)
{
    const QVariantList values{b.scd, b.lid, b.addresses, b.scdFile, b.lidFile, b.addressFile, b.readAt, b.schoolYear,
                              app.school.CurrentSchoolNumber};
    const auto written = app.db.AdminDb->execute(
        b.exists ? QStringLiteral("UPDATE Vorgabe SET SCD = ?, LID = ?, Adressen = ?, SCDDatei = ?, LIDDatei = ?, "
                                  "AdressenDatei = ?, vDatum = ?, Schuljahr = ? WHERE zSNR = ?")
                 : QStringLiteral("INSERT INTO Vorgabe (SCD, LID, Adressen, SCDDatei, LIDDatei, AdressenDatei, vDatum, "
                                  "Schuljahr, zSNR) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        values);
    if (!written.ok())
        return written.error();
    return {};
}

QString AddressNotice()
{
    return QStringList{QStringLiteral("Hinweis:"), QString(), QStringLiteral("Sie haben die Adressen-Vorgabedaten eingelesen."),
                       QStringLiteral("Bitte überprüfen Sie im nächsten Schritt die Angaben im Beleg \"Adressen/Standorte\" "
                                      "und nehmen Sie dort die notwendigen Eintragungen für die Spalte \"Art der Adresse\" vor."),
                       QStringLiteral("Falls im Beleg \"KLD323\" bereits Klassen angelegt worden sind, überprüfen Sie dort "
                                      "bitte die Zuordnung der Adresskennzeichen.")}
        .join(QStringLiteral("\r\n"));
}

}  // namespace

void FindAndReadDefaultData(DefaultDataCommand& command)
{
    core::App& app = command.app;
    command.result = 0;
    const QString yearPart =
        DefaultDataYearPart(core::ReadCheckIni(app, QStringLiteral("Vorgabe"), QStringLiteral("Vorgabedatei")), app.SchoolYearText);
    app.startup.PresetFileSetting = yearPart;
    const QString base = u"LV" + app.school.CurrentSchoolNumber;
    const QString file = InFolder(app.paths.DefaultDataDir, DefaultDataFileName(app.school.CurrentSchoolNumber, yearPart));
    if (!QFile::exists(file)) {
        app.ui.show(Message{u"Die Datei " + file + u" nicht gefunden", {}, Icon::None});
        return;
    }
    // The data overwrite the school's: Enter does not import (No is
    // preselected), and No, Escape or Enter end the command with a word.
    // The question names the file the user chose.
    const QString shown = command.chosenFile.isEmpty() ? file : command.chosenFile;
    Message question{u"Entschlüsselte Vorgabedaten '" + shown + u"' gefunden. Möchten Sie diese Datei einlesen?",
                     QStringLiteral("Hinweis"), Icon::Question, platform::ui::Buttons::YesNo, 1};
    if (app.ui.show(question) != platform::ui::Answer::Yes) {
        app.ui.show(Message{maintenance::ImportCancelledText(), QStringLiteral("Vorgabedaten"), Icon::Information});
        return;
    }
    command.result = ReadDefaultData(command, base, yearPart);
}

QString DamagedDefaultDataText(const QString& path, const QList<core::reading::RefusedLine>& refused)
{
    return u"Die Vorgabedaten in der Datei '" + path
           + u"' wurden nicht eingelesen: " + QString::number(core::reading::RefusedLineCount(refused))
           + (core::reading::RefusedLineCount(refused) == 1 ? u" Zeile ist" : u" Zeilen sind")
           + u" fehlerhaft. Die Datei bleibt erhalten; bitte wenden Sie sich an das Orvando.\r\n\r\n"
             u"Abgelehnte Zeilen (nicht übernommen):\r\n"
           + core::reading::RefusedLinesText(refused);
}

namespace {

// The record types the readers of default data take: each of their lines is
// checked before anything is read.
const QStringList kDefaultDataTypes{QStringLiteral("02"), QStringLiteral("51"), QStringLiteral("61"),
                                    QStringLiteral("62"), QStringLiteral("63"), QStringLiteral("64"),
                                    QStringLiteral("65"), QStringLiteral("66"), QStringLiteral("67")};

// The file opened and its bytes checked, once: an empty file, a binary or
// UTF-16 one (a file the decryption could not make text of) and one holding
// a character of code 0 are refused as such, as a file that cannot be read
// is (told); a UTF-8 file is read as UTF-8, never as code page 1252. The
// file stays. The readers read these lines, not the file again.
std::optional<reader::RecordFileText> OpenDefaultDataFile(core::App& app, const QString& path, const QString& shown)
{
    auto opened = reader::OpenRecordFile(path, shown);
    if (!opened.ok()) {
        app.ui.show(Message{opened.error().description, QStringLiteral("Vorgabedaten"), Icon::Warning});
        return std::nullopt;
    }
    return std::move(opened).value();
}

// The number of another school a line carries, if any: six digits in the
// place of the school number that are not the school's. A line too short or
// too broken to carry a number is no other school's: the check of its layout
// names it.
std::optional<QString> OtherSchoolNumber(const reader::RecordFileText& text, const QString& school)
{
    static const QRegularExpression sixDigits(QStringLiteral("^[0-9]{6}$"));
    for (const QString& line : text.lines()) {
        const QString number = line.mid(2, 6);
        if (number != school && sixDigits.match(number).hasMatch())
            return number;
    }
    return std::nullopt;
}

// The whole file refused when it is another school's: told, and the file
// deleted, so that it is never offered to this school again. True when it
// was refused.
bool RefuseFileOfAnotherSchool(core::App& app, const reader::RecordFileText& text, const QString& path,
                               const QString& shown)
{
    const std::optional<QString> number = OtherSchoolNumber(text, app.school.CurrentSchoolNumber);
    if (!number)
        return false;
    app.ui.show(Message{u"In der Datei " + shown + u" wurde die Schulnummer " + *number
                            + u" gefunden. Bitte wenden Sie sich an das Orvando und teilen Sie uns diese "
                              u"Schulnummer mit. Das Einlesen der Vorgabedaten wird abgebrochen.",
                        QStringLiteral("Dateifehler"), Icon::Warning});
    QFile::remove(path);
    return true;
}

// Every line of the kinds against its layout before anything is read: the
// office's file is applied whole or not at all. A damaged file is kept to be
// read again once replaced, its lines logged and named. True when it was
// refused.
bool RefuseBrokenLines(core::App& app, const reader::RecordFileText& text, const QString& shown)
{
    const QList<core::reading::RefusedLine> refused =
        reader::CheckRecordFile(text, app.school.CurrentSchoolNumber, reader::LayoutCheck::Current, kDefaultDataTypes)
            .refused;
    if (refused.isEmpty())
        return false;
    core::ShowFailureOf(app, QStringLiteral("Die fehlerhaften Zeilen der Vorgabedaten konnten nicht protokolliert werden."),
                        core::reading::LogRefusedLines(*app.db.AdminDb, refused, true));
    app.ui.show(Message{DamagedDefaultDataText(shown, refused), QStringLiteral("Vorgabedaten"), Icon::Warning});
    return true;
}

// What the file holds of the chosen kinds (the file is applied whole or not
// at all, so a line it holds is a line it brings).
struct KindsFound {
    bool leavers = false;
    bool teachers = false;
    bool addresses = false;
};

KindsFound KindsTheFileBrings(const reader::RecordFileText& text, const DefaultDataKinds& kinds, bool primary)
{
    KindsFound found;
    found.leavers = !primary && kinds.leavers && reader::BringsLinesOf(text, {QStringLiteral("51")});
    found.teachers = kinds.teachers && reader::BringsLinesOf(text, {QStringLiteral("61")});
    found.addresses = kinds.addresses && reader::BringsLinesOf(text, {QStringLiteral("02")});
    return found;
}

// The chosen kinds the file does not bring, told. False when it brings none
// of all three kinds: then nothing is read.
bool TellKindsNotFound(core::App& app, const DefaultDataKinds& kinds, const KindsFound& found, bool primary,
                       const QString& shown)
{
    if (kinds.addresses && kinds.teachers && kinds.leavers && !found.leavers && !found.teachers && !found.addresses) {
        app.ui.show(Message{u"In der Datei '" + shown + u"' wurden keine Vorgabedaten gefunden. Abbruch der Funktion",
                            QStringLiteral("Hinweis"), Icon::Warning});
        return false;
    }
    if (kinds.teachers && !found.teachers)
        app.ui.show(Message{u"In der Datei '" + shown + u"' wurden keine LID123-Vorgabedaten gefunden.", QStringLiteral("Hinweis"),
                            Icon::Warning});
    if (!primary && kinds.leavers && !found.leavers)
        app.ui.show(Message{u"In der Datei '" + shown + u"' wurden keine SCD012-Vorgabedaten gefunden.\r\n\r\n"
                                u"Prüfen Sie bitte, ob Sie die richtigen Vorgabedaten einlesen?",
                            QStringLiteral("Hinweis"), Icon::Warning});
    if (kinds.addresses && !found.addresses)
        app.ui.show(Message{u"In der Datei '" + shown + u"' wurden keine Adressen-Vorgabedaten gefunden.", QStringLiteral("Hinweis"),
                            Icon::Warning});
    return true;
}

// What the unit of a reading gives: what it held to tell once it has
// ended, and whether addresses were read.
struct StoredDefaultData {
    std::vector<Message> held;
    bool addressesRead = false;
};

platform::Status Failed(const QString& action, const platform::Error& error)
{
    return platform::Error{error.number, action + u": " + error.description};
}

// The teachers of the file into the school, in the unit: their hours
// derived, the reductions of other reasons (Satz67) moved to the other
// activities (Satz65), and their hours in minutes for a school on the minute
// model: never teachers in hours beside their pristine copies in minutes.
platform::Status StoreTeachers(DefaultDataCommand& command, const reader::RecordFileText& text, const QString& fileBase,
                               Bookkeeping& book, StoredDefaultData& stored)
{
    core::App& app = command.app;
    if (ReadTeacherDefaults(app, text, command.services) == kTeacherReadersFailed)
        return platform::Error{0, QStringLiteral("Die Lehrer-Vorgabedaten konnten nicht eingelesen werden.")};
    book.lid = true;
    book.lidFile = fileBase;
    book.readAt = app.now();
    // Derived hours that cannot be computed leave the teachers read.
    if (command.services && command.services->UpdateTeacherWeeklyHours)
        if (const platform::Status s = command.services->UpdateTeacherWeeklyHours(app); !s.ok())
            stored.held.push_back(core::FailureMessage(app, QStringLiteral("Fehler beim Aktualisieren der Lehrerwochenstunden"), s.error()));
    if (const platform::Status s = core::MoveSatz67RowsToSatz65(app); !s.ok())
        return Failed(QStringLiteral("Die Ermäßigungen aus anderen Gründen (Satz67) konnten nicht zu den "
                                     "sonstigen Tätigkeiten (Satz65) verschoben werden"),
                      s.error());
    if (app.school.MinutesPerUnit == 1)
        if (const platform::Status s = surveys::lid::ConvertImportedTeacherHoursToMinutes(app); !s.ok())
            return Failed(QStringLiteral("Die eingelesenen Zeitwerte der Lehrkräfte konnten nicht in Minuten "
                                         "umgerechnet werden"),
                          s.error());
    return {};
}

// The addresses of the file into the school, in the unit. Addresses of
// another year are refused by the reader with its message; they were not
// read, so their bookkeeping must not say so.
platform::Status StoreAddresses(core::App& app, const reader::RecordFileText& text, const QString& marker, Bookkeeping& book,
                                StoredDefaultData& stored)
{
    const int read = ReadAddressDefaults(app, text);
    if (read == kAddressReaderFailed)
        return platform::Error{0, QStringLiteral("Die Adressen-Vorgabedaten konnten nicht eingelesen werden.")};
    if (read != kAddressesRead)
        return {};
    const auto rows =
        app.db.SurveyDb->countRows(QStringLiteral("SELECT * FROM Satz02 WHERE zSNR = ?"), {app.school.CurrentSchoolNumber});
    if (!rows.ok())
        return rows.error();
    if (rows.value() > 0) {
        book.addresses = true;
        book.addressFile = marker;
        book.readAt = app.now();
        stored.addressesRead = true;
    }
    return {};
}

// The chosen kinds and their bookkeeping, stored as one unit of both files:
// all of them or, after a failure or a kill, nothing, the file kept to be
// read again. No box waits while the unit is open: what it has to tell is
// held until it has ended. The readers of a kind replace the school's rows:
// they run only for a file that brings lines of that kind (its lines were
// all checked before), so that a file without teachers, say, leaves the
// school's teachers and their hours as they are.
platform::Status StoreDefaultDataUnit(DefaultDataCommand& command, const reader::RecordFileText& text,
                                      const QString& fileBase, const KindsFound& found, bool primary,
                                      StoredDefaultData& stored)
{
    core::App& app = command.app;
    const DefaultDataKinds& kinds = command.kinds;
    Bookkeeping book = LoadBookkeeping(app);
    const QString marker = DefaultDataMarker(app, core::TestBuild);
    return core::InSurveyAndAdminTransactions(app, [&]() -> platform::Status {
        // The teachers' identities the teacher form offers.
        if (!app.school.SchoolIsClosing)
            if (const platform::Status s = FillTeacherIdentityDefaults(app, text); !s.ok())
                return Failed(QStringLiteral("Fehler beim Übernehmen der Lehrer-Vorgabedaten"), s.error());
        if (!primary && kinds.leavers) {
            const auto read = ReadLeaverDefaults(app, text);
            if (!read.ok())
                return Failed(QStringLiteral("Einlesen der Vorjahresschüler"), read.error());
            if (read.value() != kNoLeaverLines) {
                book.scd = true;
                book.scdFile = marker;
                book.readAt = app.now();
            }
        }
        if (!app.school.IsWaldorfSchool && kinds.teachers && found.teachers)
            if (const platform::Status s = StoreTeachers(command, text, fileBase, book, stored); !s.ok())
                return s;
        if (kinds.addresses && found.addresses)
            if (const platform::Status s = StoreAddresses(app, text, marker, book, stored); !s.ok())
                return s;
        if ((kinds.teachers && book.lid.toBool()) || (kinds.leavers && book.scd.toBool()) || (kinds.addresses && book.addresses.toBool()))
            book.schoolYear = QString(app.SchoolYearText.left(4) + app.SchoolYearText.right(4));
        // Without its bookkeeping the reading counts as not done.
        if (const platform::Status s = SaveBookkeeping(app, book); !s.ok())
            return Failed(QStringLiteral("Fehler beim Speichern der gelesenen Vorgabedaten"), s.error());
        return {};
    });
}

// The end of a reading: what the unit held, told, and the overview shown
// again where it was open; a unit that failed stored nothing, which is
// said, and the file stays to be read again; a stored one deletes the file
// and, after addresses, tells what is to be done with them. 1 when the kinds
// were stored.
int CloseDefaultDataReading(DefaultDataCommand& command, const platform::Status& unit, const StoredDefaultData& stored,
                            const QString& path, bool overviewWasOpen)
{
    core::App& app = command.app;
    for (const Message& m : stored.held)
        app.ui.show(m);
    if (overviewWasOpen)
        command.windows.ShowForm(kOverview);
    core::SetStatusText(app.ui, QString());
    if (!unit.ok()) {
        app.ui.show(Message{u"Die Vorgabedaten wurden nicht eingelesen:\r\n" + unit.error().description
                                + u"\r\nEs wurden keine Daten geändert.",
                            QStringLiteral("Vorgabedaten"), Icon::Critical});
        return 0;
    }
    QFile::remove(path);
    if (stored.addressesRead)
        app.ui.show(Message{AddressNotice(), QStringLiteral("Hinweis!"), Icon::Information});
    return 1;
}

}  // namespace

int ReadDefaultData(DefaultDataCommand& command, const QString& fileBase, const QString& yearPart)
{
    core::App& app = command.app;
    // The path keeps its case: another case would name another file here.
    const QString path = InFolder(app.paths.DefaultDataDir, fileBase + u'.' + yearPart + u'0');
    if (!QFile::exists(path)) {
        if (command.deliveryExportedThisRun)
            app.ui.show(Message{QStringLiteral("Entschlüsselte Datei nicht gefunden"), QStringLiteral("Abbruch"), Icon::Warning});
        return 0;
    }
    if (!app.db.SurveyDb || !app.db.AdminDb)
        return 0;
    // What is told of the file names the file the user chose: the plain
    // file is the program's working copy of it.
    const QString shown = command.chosenFile.isEmpty() ? path : command.chosenFile;
    const std::optional<reader::RecordFileText> text = OpenDefaultDataFile(app, path, shown);
    if (!text)
        return 0;
    if (RefuseFileOfAnotherSchool(app, *text, path, shown) || RefuseBrokenLines(app, *text, shown))
        return 0;
    const bool primary = app.school.SchoolForm.trimmed() == u"G";
    const KindsFound found = KindsTheFileBrings(*text, command.kinds, primary);
    if (!TellKindsNotFound(app, command.kinds, found, primary, shown))
        return 0;

    core::SetStatusText(app.ui, QStringLiteral("Vorgabedaten lesen..."));
    const bool overviewWasOpen = command.windows.IsFormLoaded(kOverview);
    if (overviewWasOpen)
        command.windows.UnloadForm(kOverview);
    StoredDefaultData stored;
    const platform::Status unit = StoreDefaultDataUnit(command, *text, fileBase, found, primary, stored);
    return CloseDefaultDataReading(command, unit, stored, path, overviewWasOpen);
}

}  // namespace transfer::defaults

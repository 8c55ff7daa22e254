#pragma once

#include "support/Journey.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QSize>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <utility>

namespace platform::grid::qt {
class DataGrid;
}

// The steps of a survey year that every journey takes, each as a person
// takes it in the windows. The journeys of the school kinds put them
// together with what is their own.
namespace journeys {

using testing_support::Journey;

// The first start of a school: the login, the school's key pair made when
// the program asks for it, the school data window and the survey level.
// `missingAnswers`: the school data window still lacks answers, which the
// program asks about before the survey level (the answer goes on).
void StartSurveyYear(Journey& j, const QString& school, bool missingAnswers = true);
// The same first start, checked as the README tells it a new user: the key
// question ("Schlüsselerstellung") at the login, a start level whose Datei
// menu offers nothing but "Programm beenden", the question "Fehlende Angaben
// im Schuldatenbildschirm" answered "Fortfahren" where answers are missing,
// and Datei > Import > "Vorgabedaten" at the survey level.
void StartSurveyYearAsANewUser(Journey& j, const QString& school, bool missingAnswers);
// A later start: the key pair exists already.
void StartAgain(Journey& j, const QString& school, bool missingAnswers = true);

// What one grid form of the survey is put through: a cell changed to a
// valid value is stored; a wrong value gives exactly one message, stores
// nothing, and Esc gives the cell its value back and leaves the editor;
// "Satz prüfen" and "Beleg prüfen" run; the row colours agree with the
// findings the error window lists; the wrong value typed again and then
// mended is stored and checked again.
struct GridFormCase {
    QStringList menu;    // the Belege path that opens the window
    QString form;        // the window's form name
    int grid = 0;        // the grid among the window's shown grids, in place order
    QString idColumn;    // the column that names the row in its table
    int row = 1;         // the row worked on (from 1)
    QString column;      // the cell's field
    QString valid;       // a value the cell takes
    QString wrong;       // a value it refuses
    QString message;     // part of the refusal's text
    QString mended;      // the value that mends the refused one
    QString table;       // where the row is stored, and its key field
    QString tableId;
    int checkedFlag = 0; // the form's code among the checked flags; 0: its window's runs keep none
    // The form has a check run that "Beleg prüfen" starts.
    bool checkRuns = true;
    // The grid whose rows carry the findings when it is not the one worked
    // in (the class list of a sheet whose detail rows are worked); -1: the
    // worked grid.
    int findingsGrid = -1;
    // What a person does first in the opened window, such as choosing the
    // class whose sheet rows are worked on (none: nothing).
    std::function<void(Journey&, QWidget* window)> before;
    // Part of the text of the notice the window shows when it closes
    // (answered with OK); empty: none.
    QString closingNotice = {};
};
void WorkGridForm(Journey& j, const GridFormCase& form);

// One cell of a row the window shows mended as a person mends it: clicked,
// typed over, left with Enter and stored by "Satz prüfen"; no message is
// shown, and the table holds the value typed.
struct CellMend {
    QStringList menu;  // the Belege path that opens the window
    QString form;      // the window's form name
    QString idColumn;  // the column that names the row, and its value
    QString id;
    QString column;    // the cell's field, and what is typed into it
    QString value;
    QString table;     // where the row is stored (its key is idColumn)
};
void MendCell(Journey& j, const CellMend& mend);

// Candidates of the examination results window (the school kind's form)
// mended one cell each, as MendCell mends them.
struct CandidateMend {
    QString candidate;  // X93SLN
    QString column;
    QString value;
};
void MendCandidates(Journey& j, const QString& form, const QList<CandidateMend>& mends);

// The stored value of a field of a survey table's row of the school.
QVariant StoredValue(Journey& j, const QString& table, const QString& field, const QString& idField,
                     const QVariant& id);

// Whether the checked flag of the form is set (the form's check ran over
// every record since its last change).
bool FormChecked(Journey& j, int checkedFlag);

// The row of the grid whose cell of the column reads `text` (trimmed); 0
// when there is none.
int RowWithText(platform::grid::qt::DataGrid& grid, const QString& column, const QString& text);

// Every row of the grid: coloured by findings exactly when the error window
// lists findings for it. The error window opens from Prüfen > "Fehler des
// aktuellen Satzes", or, in windows whose menu does not offer it, from a
// click on the row's error cell (which opens it only for a row with
// findings).
void ExpectColoursAgreeWithFindings(Journey& j, platform::grid::qt::DataGrid& grid);

// Prüfen > "Gesamtprüfung": the notice at its end is answered.
void RunTotalCheck(Journey& j);

// The hard errors the delivery's gate finds for the current school, one
// "Beleg Symbol Id: Info" line each.
QStringList HardErrorsLeft(Journey& j);

// The program started once more, and questions of the school data window
// answered there before the survey level is entered: each list (its object
// name) set to the entry of that text with the keys, as a person chooses it.
// `shown` names what lists show as the window opens, before the answers.
// The survey level then opens without asking, and later starts expect that.
void StartAnsweringSchoolData(Journey& j, const QString& school,
                              const QList<std::pair<QString, QString>>& answers,
                              const QList<std::pair<QString, QString>>& shown = {});

// Whether the delivery may lean on the office's switch that lets a school's
// hard errors pass: a demo school whose deliberate errors the journey mends
// delivers without it.
enum class OfficeSwitch { NotNeeded, LetsHardErrorsPass };

// Datei > Export > "Daten für Orvando" past the export gate: the delivery
// file is written into the outbox with mode 0600, encrypted for the office;
// it decrypts with the development office key and reads back. Returns the
// plain record lines. Where hard errors remain, the gate lists them and
// refuses, and the office's switch lets them pass, unless the switch is
// `NotNeeded`: then any hard error left fails the journey, named.
// `question`: part of the text of a question the delivery asks before it
// writes (forms without data), answered with "Ja"; empty: it asks none.
QStringList WriteDeliveryFile(Journey& j, const QString& school,
                              OfficeSwitch officeSwitch = OfficeSwitch::LetsHardErrorsPass,
                              const QString& question = {});

// A printout of the menu path saved as PDF from the print preview; the
// PDF's text (pdftotext) holds `heading`. `selection` answers the print
// selection dialog that some printouts ask first (empty: none).
void PrintToPdf(Journey& j, const QStringList& menu, const QString& heading, const QString& selection = {});

// Closes the survey window in front with Datei > "Schließen".
void CloseSurveyWindow(Journey& j);

// What a sheet of boxes bound to the school's one row is put through: a
// number typed into a box (selected, typed over, left with Tab) is stored
// when "Beleg prüfen" runs, the check runs, and the window opened again
// shows the number.
struct BoxFormCase {
    QStringList menu;    // the Belege path that opens the window
    QString form;        // the window's form name
    QString box;         // the box typed into, by its object name
    QString value;       // the number typed
    QString table;       // the school's row and the box's field in it
    QString field;
    int checkedFlag = 0; // the form's code among the checked flags; 0: its runs keep none
    // What a person does in the window before typing (a choice that opens
    // the box); may be empty.
    std::function<void(QWidget* window)> prepare;
    // "Beleg prüfen" lists the sheet's findings in the error window, as the
    // boarding places and the German support groups do whatever they hold.
    bool listsFindings = false;
};
void WorkBoxForm(Journey& j, const BoxFormCase& form);

// A new row entered as a person enters it: "Einfügen" of the toolbar starts
// it, each cell is typed in turn (clicked first unless the cursor is in it)
// and left with Tab, and "Satz prüfen" stores it: the school has one row
// more in the table, and no message was shown.
struct NewRowCase {
    QStringList menu;     // the Belege path that opens the window
    QString form;         // the window's form name
    int grid = 0;         // the grid among the window's shown grids, in place order
    QString toolbar = QStringLiteral("roCoolbar1");  // the toolbar, by object name
    QList<std::pair<QString, QString>> cells;         // field and typed text, in order
    QString table;        // where the row is stored
};
void EnterNewRow(Journey& j, const NewRowCase& row);

// The comment window opened by the menu path: a new comment added with
// "Einfügen" and typed (Enter in it is refused with one message), the
// contact person typed into its three boxes, the window closed with
// "Exit"; the comment and the contact person are stored, and the window
// opened again shows them.
struct CommentCase {
    QStringList menu;
    QString comment;
    QString name;
    QString phone;
    QString email;
};
void WriteComment(Journey& j, const CommentCase& comment);

// The filter row of a survey window as a person uses it: "Filter" of the
// toolbar shows the row at once (the window keeps its size); a click into
// the column's filter cell and the typed text put the text into the cell,
// Enter filters the grid to rows whose cell holds `expected` (`rows` of
// them); with "FilterMitCombo" on, a click into the filter cell of
// `listColumn` shows its list (none given: not tried). "FilterAus" ends
// with every row shown again.
struct FilterRowCase {
    QStringList menu;    // the Belege path that opens the window
    QString form;        // the window's form name
    int grid = 0;        // the grid among the window's shown grids, in place order
    QString toolbar = QStringLiteral("roCoolbar1");
    QString column;      // the column filtered
    QString typed;       // the text typed into its filter cell
    QString expected;    // the cell text of every row the filter leaves
    int rows = 1;        // how many rows it leaves
    QString listColumn;  // a column whose filter cell offers a list
};
void FilterRowTakesTyping(Journey& j, const FilterRowCase& filter);
// The trimmed cells of a grid's column, top to bottom.
QStringList ColumnTexts(platform::grid::qt::DataGrid& grid, const QString& column);
// Datei > Import > "Vorgabedaten": in the dialog the box `kinds` is ticked
// and OK pressed; the file dialog opens on the inbox and shows the office's
// file, which is chosen by its name; the question whether to read it is
// answered with Enter; then the notices whose texts hold `notices`, in
// order, are answered with OK.
void ImportDefaultData(Journey& j, const QString& fileName, const QString& kinds, const QStringList& notices);

// Every row of the school in every table of the survey database, as text,
// by table.
using SurveySnapshot = QMap<QString, QStringList>;
SurveySnapshot TakeSurveySnapshot(Journey& j, const QString& school);
// The rows that differ between two snapshots, for a failure message
// (empty: none).
QString SnapshotDifferences(const SurveySnapshot& before, const SurveySnapshot& after);

// The program ends (Datei > "Programm beenden"), starts again and the
// school logs in up to the survey level, as the last start did (the school
// data window's question about missing answers asked as then).
void StartOnceMore(Journey& j, const QString& school);
// StartOnceMore, and everything the school's survey data held before is
// still there, unchanged.
void RestartKeepsEverything(Journey& j, const QString& school);

}  // namespace journeys

namespace journeys {

// The sizes of a school's screens that every window must fit.
inline constexpr QSize kScreenSizes[] = {{1280, 800}, {1600, 1000}};

// The window as a person sees it on each of a school's screens: a window of
// the main program's or the evaluation program's area with its main window
// at that size, a dialog at its own size, which must fit the screen. No
// visible text is cut, no control lies outside its window, no column is
// captioned with a field name (support/FitCheck). The main window is
// maximised again afterwards.
void ExpectWindowFits(Journey& j, QWidget* window);

}  // namespace journeys

namespace journeys {

// Qt's own texts in a standard dialog: the labels, buttons, tips and column
// captions a person reads. English ones mean Qt's German translation is not
// loaded.
QStringList StandardDialogTexts(QWidget* dialog);

// A standard question box asks with "Ja" and "Nein", and the file dialog
// that the menu path opens speaks German (its labels, buttons, tips and
// column captions); the file dialog is left with "Abbrechen". `before`
// answers the boxes the command asks before its file dialog, in order.
void ExpectGermanFileDialog(Journey& j, const QStringList& menu, const QStringList& before = {});

}  // namespace journeys

namespace journeys {

// Alt and the access key of the menu bar's menu of that caption open the
// menu, as a person opens it without a mouse; Esc closes it again.
void OpenMenuByAltKey(Journey& j, const QString& caption);

// The kind of boarding places chosen in the boarding window's list as a
// person chooses it: the list focused and Down pressed (at most four times)
// until it shows `kind`, which opens the kind's boxes.
void ChooseBoardingKind(Journey& j, QWidget* window, const QString& kind);

// The menu path of a survey form: "Belege" and the steps below it, as the
// menus read them.
QStringList BelegePath(std::initializer_list<const char*> steps);

}  // namespace journeys

namespace journeys {

// The addresses form (Belege > "Adressen/Standorte", open once the
// school's default data are read) worked as WorkGridForm works a form: the
// kind of the first address changed to 9, the refused kind 4, and the kind
// 1 again; its window asks at closing that changes be made in the school
// directory too.
GridFormCase AddressesForm();

}  // namespace journeys

namespace journeys {

// The school's default data read from the inbox (ImportDefaultData with the
// notice on the addresses read), and then the addresses form, which they
// open, worked as AddressesForm() says; `menu` is the form's menu path
// where the school's menu names it otherwise.
void ReadDefaultDataAndWorkAddresses(Journey& j, const QString& fileName, const QString& kinds,
                                     const QStringList& menu = BelegePath({"Adressen/Standorte"}));

// The default data leave the pupils of each address to the school: the
// pupils of the address of that mark typed in the pupil totals opened by
// "Schülersummen" ("Studier.-Summen" at an adult-education college) of the
// addresses window, and stored; `menu` is the addresses form's menu path
// where the school's menu names it otherwise.
void TypeAddressPupils(Journey& j, const QString& mark, int pupils,
                       const QStringList& menu = BelegePath({"Adressen/Standorte"}));

// The delivery written and read back (WriteDeliveryFile), and the teachers
// printed to PDF after the choice of their order (PrintToPdf).
void DeliverAndPrintTeachers(Journey& j, const QString& school,
                             OfficeSwitch officeSwitch = OfficeSwitch::LetsHardErrorsPass);

// Presses the toolbar button of the key (the action's object name) as a
// click does; a button the toolbar has no room for is chosen from its
// extension menu.
void PressToolbarKey(QWidget* toolbar, const QString& key);

}  // namespace journeys

namespace journeys {

// A leaver track of the default data takes no typing: the leavers window
// (`form`, opened by Belege > "SCD012 - Abgänge") shows the refusal once
// for the keys `typed` into the track's year cell, however many they are;
// Esc leaves the cell and nothing of the track changes.
void DefaultTrackRefusesTypingOnce(Journey& j, const QString& form, const QString& typed);

}  // namespace journeys

#pragma once

#include "platform/base/Result.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

#include <optional>

namespace core {
class App;
struct SchoolContext;
}

// The school's attached school forms and approved support foci: the rows of
// WeitereSF (SCHULVER.MDB) that the school data window edits in its grid,
// and their copy in the survey table Satz04. The window only wires its grid
// to these rules.
namespace school {

// Which database the grid's rows come from.
enum class AttachedFormsSource { SchoolDirectory, KeyTables };

// How the grid is bound and laid out for the school.
struct AttachedFormsGridSetup {
    AttachedFormsSource source = AttachedFormsSource::SchoolDirectory;
    QString statement;
    QVariantList params;
    int gridWidthTwips = 10000;
    QString sglCaption;       // "SGL", or "BKZ" for adult-education colleges
    int sglWidthTwips = 700;
    int fspWidthTwips = 450;
    // The school with its own course marks shows the bound Fachklasse
    // column; every other school gets an unbound one, hidden.
    bool fachklasseBound = false;
    QString gridCaption;
    QString sglDescriptionCaption;  // header of BeschreibungSGL
    QString fspDescriptionCaption;  // header of BeschreibungFSP
    QStringList hiddenColumns;      // SNR always, then by school form
    int descriptionWidthTwips = 4550;
};

// The layout of the grid; formKey is the school-form key the window shows
// (B01SFKZ, as stored).
AttachedFormsGridSetup AttachedFormsGrid(const core::SchoolContext& school, const QString& formKey);

// Whether the grid and its toolbar accept input: every school but "BK".
bool AttachedFormsAcceptInput(const core::SchoolContext& school);

// The SGL cell as shown: an adult-education college's stored "A02" shows
// its mark "A".
QString ShownSgl(const core::SchoolContext& school, const QString& stored);

// The description cells of a row; empty when the lookup finds nothing.
QString SglDescription(core::App& app, const QString& sgl);
QString FspDescription(core::App& app, const QString& fsp);

// A drop-down list of a cell: statement on KVQTABS.MDB, its values bound.
struct AttachedFormsList {
    QString statement;
    QVariantList params;
    int listWidthTwips = 0;
    QVector<int> columnWidthsTwips;
};
// The list of the SGL cell; none for vocational colleges.
std::optional<AttachedFormsList> SglList(const core::SchoolContext& school, const QString& formKey);
AttachedFormsList FspList(const core::SchoolContext& school, const QString& formKey);
// Whether picking a list entry commits the cell at once: the SGL cell of an
// adult-education college, the FSP cell of every school.
bool PickCommits(const core::SchoolContext& school, bool sglColumn);

// A refused cell value: the three lines of the "Eingabefehler" message.
struct CellRefusal {
    QString reason;
    QString request;
    QString tail;
};

// What the validation of a cell knows of its row.
struct AttachedFormRow {
    bool adding = false;     // the row is being added
    QString storedSgl;       // the stored values of a stored row
    QString storedFsp;
    QString typedSgl;        // the SGL typed into a row being added
};

// The checks of a typed SGL or FSP value. The value may come back
// upper-cased; a refusal is returned, nothing is shown.
std::optional<CellRefusal> ValidateSgl(core::App& app, const QString& formKey, const AttachedFormRow& row,
                                       QString& value);
std::optional<CellRefusal> ValidateFsp(core::App& app, const QString& formKey, const AttachedFormRow& row,
                                       QString& value);
// Shows a refusal (error icon, title "Eingabefehler").
void ShowRefusal(core::App& app, const CellRefusal& refusal);

// The values of a new row before it is stored: SNR the school's number, an
// adult-education college's mark stored with "02" (also when a stored row's
// mark is changed).
void CompleteAttachedFormRow(const core::SchoolContext& school, bool adding, QVariant& snr, QVariant& sgl);

// After a row was added: a "G " school is now a compound school.
void AfterAttachedFormAdded(core::App& app);
// After rows were deleted: when none is left for a "G " school, it is no
// compound school any more, its SCD011 rows lose their school structure and
// its school-kind code is the directory's again.
void AfterAttachedFormsDeleted(core::App& app, int rowsLeft);

// Copies the school's WeitereSF rows into Satz04 (trimmed codes, Null as
// empty text), in one transaction: a failure is shown ("Error <number>")
// and leaves Satz04 as it was.
platform::Status AbgleichSatz04WeitereSF(core::App& app);
// The same copy, its failure returned and not shown: for a caller that
// tells it later (a reading tells it once its unit has ended).
platform::Status CopyWeitereSFToSatz04(core::App& app);

}  // namespace school

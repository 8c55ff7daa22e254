#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <optional>

namespace core {
class App;
struct SchoolContext;
}  // namespace core

// The rules of the evaluation program's school data window "frmSchuldaten":
// the school's Satz01 row shown read-only, its codes as texts, the rows that
// apply to the school's form, and the grid of its further school forms and
// support foci (WeitereSF). The window shows what these rules give and
// writes nothing.
namespace evaluation {

struct Evaluation;

// The rows of the window that may be hidden.
struct SchoolDataRows {
    bool allDaySchool = false;          // "Ganztagsschule"
    bool prisonSchool = false;          // "JVA Schule"
    bool lowerSecondaryCourse = false;  // "Hauptschulbildungsgang nach §132c SchG"
    bool reformPedagogy = false;
    bool talentSchool = false;          // "Talentschule"
    bool openAllDay = false;
    bool bilingual = false;
    bool cooperation = false;
    bool internationalContacts = false;

    bool operator==(const SchoolDataRows&) const = default;
};

// Which rows the school sees, by its group flags, its closing and its
// school-form code (two characters, "G ").
SchoolDataRows ShownSchoolDataRows(const core::SchoolContext& school, const QString& schoolFormCode);

// The code columns shown as texts.
enum class SchoolDataCode { Care, Cooperation, Bilingual, InternationalContacts };

// The text of a code (trimmed value); "" for an empty value; no value for a
// code the table does not know, which leaves the text as it stood.
std::optional<QString> SchoolDataCodeText(SchoolDataCode code, const QString& value);

// A flag column as the window ticks it: neither "0" nor Null.
bool FlagTicked(const QVariant& value);

// The layout of the grid of further school forms.
struct FurtherFormsColumn {
    QString key;
    QString caption;
    int widthTwips = 0;

    bool operator==(const FurtherFormsColumn&) const = default;
};
struct FurtherFormsGrid {
    bool visible = false;  // the school has WeitereSF rows
    QString statement;     // on KVQVW.MDB, the school number bound
    QVariantList params;
    bool structureColumns = false;  // SGL and BeschreibungGLD
    bool focusColumns = false;      // FSP and BeschreibungFSP
    QList<FurtherFormsColumn> columns;  // the shown columns, left to right
    int widthTwips = 0;
    QString caption;
};

// The layout by school form and school number; rowCount is the number of
// the school's WeitereSF rows in the school directory. formKeyField is the
// text of the school-form key field (B01SFKZ as stored).
FurtherFormsGrid LayOutFurtherForms(const core::SchoolContext& school, const QString& schoolFormCode,
                                    const QString& formKeyField, int rowCount);

// The description of a row's structure and support-focus code; "" when the
// key tables have none.
QString StructureDescription(Evaluation& ev, const QString& sgl);
QString FocusDescription(Evaluation& ev, const QString& fsp);

// What the window shows after an activation. The code texts keep their text
// when a later activation meets a code they do not know.
struct SchoolDataView {
    QHash<QString, QVariant> record;  // the Satz01 row by upper-case column name
    QString note;
    SchoolDataRows rows;
    bool allDaySchool = false;
    bool openAllDay = false;
    bool lowerSecondaryCourse = false;
    bool talentSchool = false;
    bool prisonSchool = false;
    QString careCaption = QStringLiteral("Betreuung im offenen Ganztag wird ");
    QString careText = QStringLiteral("Betreuung");
    QString cooperationText = QStringLiteral("Kooperation");
    QString bilingualText = QStringLiteral("Bilingual");
    QString contactsText = QStringLiteral("IntKont");
    QString reformText = QStringLiteral("Reformpädagogik");
    bool structureFieldShown = false;  // field 16, B01SGL
    bool focusShown = false;           // code and description
    QString focusLabel = QStringLiteral("Hauptförderschwerpunkt");
    QString focusCode;
    QString focusDescription;
    QString schoolFormName = QStringLiteral(" ");
    FurtherFormsGrid grid;

    QString field(const char* column) const;
};

// One activation: reads the record, decides rows and texts, sets the
// school's closing (once set it stays) and lays out the grid.
void ActivateSchoolData(Evaluation& ev, SchoolDataView& view);

}  // namespace evaluation

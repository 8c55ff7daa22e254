#pragma once

#include "platform/ui/MessageService.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

// The rules of the internal import table window: which staging table of
// KVQVW.MDB it shows by the kind of import table, how its columns are laid
// out, and its texts. The window itself keeps no rows: it works on the
// staging table.
namespace imports {

// One kind of import table: 0 SIM, 1 UVD, 2 ABI, 4 ADRESSEN, 9 Protokoll.
struct ImportTableOfKind {
    int kind = 0;
    QString table;         // the staging table
    QString caption;       // the grid's caption when the window opens
    QString defaultOrder;  // the suffix of "Standardsortierung", " order by LfdNr"
};

// The kind's table; none for a kind the window does not know.
std::optional<ImportTableOfKind> ImportTableFor(int kind);

// "SELECT * FROM <table>": the rows in table order, without any ORDER BY.
QString ImportTableBaseQuery(const ImportTableOfKind& table);

// How a column of the grid is shown.
struct ImportColumnLayout {
    QString field;
    QString caption;
    int widthTwips = 0;
    bool visible = true;
};

// The first column (the table's first field) is captioned "Satz", 650
// twips wide; every other one by its field name, Len(Trim(name)) x 113.4
// twips rounded, at least 1000. Aussiedler, Adressmerkmal and KoopKlasse
// are hidden wherever they stand.
QVector<ImportColumnLayout> ImportColumnLayouts(const QStringList& fields);
int ImportColumnWidthTwips(const QString& field);
bool IsHiddenImportColumn(const QString& field);

// The column the grid's incremental search works on after a sort: the
// field the order starts with (" ORDER BY [Klasse] DESC", " order by
// Val(IDNR)"), as its index among the fields; -1 when none is named.
int SearchColumnOfOrder(const QString& orderClause, const QStringList& fields);

// The question before rows are deleted: "Satz löschen?" for one row, the
// number of selected rows for several. Yes/No, question icon.
platform::ui::Message DeleteImportRowsQuestion(int count);

// A typed value that the staging column cannot hold (a letter in a number
// column): the cell keeps its stored value.
platform::ui::Message RefusedImportValueMessage(const QString& field, const QString& reason);

// The toolbar: key, caption and tooltip, in the order of the buttons.
struct ImportToolbarKey {
    QString key;
    QString tip;
    bool visible = true;
};
const QVector<ImportToolbarKey>& ImportToolbarKeys();

// The light cyan of every other row (RGB 128, 255, 255).
inline constexpr int kImportAlternateRowRed = 128;
inline constexpr int kImportAlternateRowGreen = 255;
inline constexpr int kImportAlternateRowBlue = 255;

// The internal import table window.
inline constexpr char16_t kImportTableForm[] = u"frmImportTabelle";

}  // namespace imports

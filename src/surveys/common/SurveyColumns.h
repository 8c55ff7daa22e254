#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <Qt>

// The column table of a survey grid: one row per field with its caption
// lines, width, input style and alignment, and whether it is grey and read
// only or hidden for the school's kind. A window describes each grid once in
// such a table; the frame sets the grid up from it.
namespace surveys::common {

enum class ColumnStyle {
    Text,      // typed text
    DropDown,  // a list of codes; the first list column is the code stored
    YesNo,     // a tick
    Integer,   // a whole number
};

struct ColumnDef {
    QString field;
    // Lines from top to bottom; the last one is the field's number on the
    // printed form.
    QStringList caption;
    int twips = 0;
    ColumnStyle style = ColumnStyle::Text;
    // Left for texts and lists, right for numbers, centred for ticks, unless set.
    Qt::Alignment alignment = {};
    bool greyReadOnly = false;
    bool hidden = false;
};

struct ColumnTable {
    QString caption;         // the grid's caption line; empty: none
    int extraTwips = 0;      // added to the widths of the visible columns
    QStringList hidden;      // fields of the query the grid never shows
    QVector<ColumnDef> columns;
    // The unbound error column "Fehler" follows the data columns.
    bool errorColumn = false;

    const ColumnDef* column(const QString& field) const;
    ColumnDef* column(const QString& field);
    bool isShown(const QString& field) const;
    // extraTwips plus the width of every visible column.
    int widthTwips() const;
};

// The caption as the grid header shows it: the lines one below the other.
QString CaptionText(const QStringList& lines);

// The alignment a column gets: its own, else the one of its style.
Qt::Alignment ColumnAlignment(const ColumnDef& column);

// The alternate-row colour of every survey grid, RGB(216, 228, 248).
inline constexpr quint32 kAlternateRowColour = 216u | (228u << 8) | (248u << 16);
// The blue of the footer "Summen" and of the sums.
inline constexpr quint32 kFooterColour = 16711680;
inline constexpr const char16_t* kFooterSumsLabel = u"Summen";

// A footer sum, formatted "##0" (a missing sum shows 0).
QString FooterSumText(qint64 sum);

}  // namespace surveys::common

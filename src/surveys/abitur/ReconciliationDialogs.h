#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace core {
class App;
}

// What the two dialogs "ABI <-> SCD012" show of the reconciliation table:
// the list of the school's rows, its columns, the grid caption and the
// header band above the grid. Dialog A serves the general schools and the
// adult-education colleges, dialog B the vocational colleges.
namespace surveys::abitur {

enum class ReconciliationDialog { A, B };

struct ReconciliationColumn {
    QString field;
    int widthTwips = 0;   // 0: the grid's default
    QStringList caption;  // the column's caption lines (the grid shows none)
    bool visible = true;
    bool centred = true;
    bool buttonFace = false;
    bool locked = false;
};

// A heading of the band: over the fixed column (no fields), over one column
// or over a group of columns. Whole headings fill the band's height, group
// headings its upper part and the count headings below them its lower part.
struct ReconciliationHeading {
    enum class Band { Whole, Upper, Lower };
    QString name;  // "Label1"
    QString text;  // begins with an empty line
    QStringList fields;
    Band band = Band::Whole;
};

struct ReconciliationLayout {
    QString statement;
    QVariantList params;
    QList<ReconciliationColumn> columns;
    QString gridCaption;
    QList<ReconciliationHeading> headings;
    QStringList pictureFiles;
};

ReconciliationLayout ReconciliationDialogLayout(const core::App& app, ReconciliationDialog dialog);

// The window's caption, the form names and the status line.
QString ReconciliationDialogCaption();
QString ReconciliationFormName(ReconciliationDialog dialog);
QString ReconciliationRecordStatus(int row, int rows);

// A row whose Fehler column holds a code is painted.
bool ReconciliationRowMarked(const QVariant& fehler);
// The background of a painted row: red, pink with the red-weakness option.
quint32 ReconciliationMarkColour(const core::App& app);

}  // namespace surveys::abitur

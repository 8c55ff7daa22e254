#pragma once

#include <QList>
#include <QString>

// The lines of an import file that an import refuses, and the notice that
// closes an import: what it read, what it took and every line it refused
// with its number, field and reason.
namespace imports {

struct RefusedLine {
    int line = 0;    // its number in the file, from 1 (the header is line 1)
    QString field;   // the column at fault; empty for the line as a whole
    QString reason;
};

// "Zeile 4, Feld Status: 'X' ist keine Zahl" or "Zeile 4: <reason>".
QString RefusedLineText(const RefusedLine& refused);

// The closing notice: "Aus der Datei '<file>' wurden <n> Zeilen gelesen:
// <m> übernommen, <k> abgelehnt." then `taken` (what the taken lines hold,
// such as the pupils and classes; may be empty) and every refused line, one
// per line, in file order.
QString ImportClosingNotice(const QString& shownFile, int linesRead, const QString& taken,
                            const QList<RefusedLine>& refused);

}  // namespace imports

/*
 * Composes the German text that closes an import: the line counts, then what was taken, then the
 * refused lines by number.
 */
#include "imports/RefusedLines.h"

#include <QDir>

#include <algorithm>

namespace imports {

QString RefusedLineText(const RefusedLine& refused)
{
    QString text = QStringLiteral("Zeile %1").arg(refused.line);
    if (!refused.field.isEmpty())
        text += QStringLiteral(", Feld ") + refused.field;
    return text + QStringLiteral(": ") + refused.reason;
}

QString ImportClosingNotice(const QString& shownFile, int linesRead, const QString& taken,
                            const QList<RefusedLine>& refused)
{
    // Each entry is deducted as one line: 10 lines read with 2 entries give 8 taken. That holds
    // only if a line is entered at most once.
    const int refusedCount = int(refused.size());
    QString text = QStringLiteral("Aus der Datei '%1' wurden %2 Zeilen gelesen: %3 übernommen, %4 abgelehnt.")
                       .arg(QDir::toNativeSeparators(shownFile))
                       .arg(linesRead)
                       .arg(linesRead - refusedCount)
                       .arg(refusedCount);
    if (!taken.isEmpty())
        text += QStringLiteral("\r\n") + taken;
    if (refused.isEmpty())
        return text;
    // The caller's list is const, so a copy is sorted. The stable sort keeps several entries of
    // one line in the order they were given.
    QList<RefusedLine> inOrder = refused;
    std::stable_sort(inOrder.begin(), inOrder.end(),
                     [](const RefusedLine& a, const RefusedLine& b) { return a.line < b.line; });
    text += QStringLiteral("\r\n\r\nAbgelehnte Zeilen (nicht übernommen):");
    for (const RefusedLine& r : inOrder)
        text += QStringLiteral("\r\n") + RefusedLineText(r);
    return text;
}

}  // namespace imports

/*
 * Supplies the tips for the track grid and reshapes its statement for filtering and sorting. A
 * filter cuts the statement off after the table name and writes new conditions, while sorting
 * keeps the conditions and removes only the order.
 */
#include "surveys/scd012/LeaverTrackGrid.h"

#include "platform/grid/GridFilter.h"

namespace surveys::scd012 {

using platform::grid::TipText;

TipText TrackHeaderTip(bool findingsColumn)
{
    const QString title = QStringLiteral("Info zur Sortierungs-Funktion");
    if (findingsColumn)
        return {title, QStringLiteral("Nach dieser Spalte kann nicht sortiert werden.")};
    return {title, QStringLiteral("Klicken Sie auf einen Spaltenbezeichner, um den Inhalt "
                                  "des SCD012-Beleges nach dieser Spalte zu sortieren.\r\n"
                                  "Drücken Sie gleichzeitig die Strg-Taste, um die Spalte "
                                  "der aktuellen Sortierfolge hinzuzufügen.")};
}

TipText TrackFilterTip(bool findingsColumn)
{
    return findingsColumn ? platform::grid::findingsFilterTip()
                          : platform::grid::filterCellTip(platform::grid::FilterTip::ExamplesAndNote);
}

std::optional<TipText> TrackFindingsCellTip(bool findingsColumn, int hard, int must, int hint)
{
    if (!findingsColumn || (hard == 0 && must == 0 && hint == 0))
        return std::nullopt;
    return TipText{QStringLiteral("Info"), QStringLiteral("Klick öffnet das Fehlerfenster.")};
}

QString TrackSelectText(const QString& trackStatement)
{
    const QString from = QStringLiteral(" From Satz51");
    // "Select * from Satz51 Where zSNR = ? Order By V51JG" is cut to "Select * from Satz51". If
    // the table is not found, only the order is removed.
    const qsizetype at = trackStatement.indexOf(from, 0, Qt::CaseInsensitive);
    if (at < 0)
        return platform::grid::withoutOrderBy(trackStatement);
    return trackStatement.left(at + from.size());
}

TrackQuery LeaverTrackFilterQuery(const QString& trackStatement, const QString& condition,
                                  const QVariantList& conditionParams, const QString& schoolNumber)
{
    TrackQuery q;
    q.statement = TrackSelectText(trackStatement);
    if (!condition.isEmpty()) {
        // The brackets hold an Or inside the condition together; without them And would bind first
        // and rows of other schools could match.
        q.statement += u" WHERE (" + condition + u") AND zSNR = ?";
        q.params = conditionParams;
    } else {
        q.statement += QStringLiteral(" WHERE zSNR = ?");
    }
    // Appended last because the mark for zSNR ends the statement in both branches.
    q.params.append(schoolNumber);
    return q;
}

TrackQuery LeaverTrackSortBase(const QString& trackStatement, const QString& schoolNumber)
{
    // Only one value is bound, so the statement must contain just the mark for the school number.
    return {platform::grid::withoutOrderBy(trackStatement), {schoolNumber}};
}

}  // namespace surveys::scd012

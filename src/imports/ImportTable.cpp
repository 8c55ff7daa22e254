/*
 * Holds the rules and texts of the import table grid as functions that open no database and no
 * window. A kind number leads to a table name, from which the base query is built. Field names
 * lead to captions, widths and visibility, and an order clause leads back to one of those fields
 * for the incremental search. The tables and toolbar keys are built once and stay constant.
 */
#include "imports/ImportTable.h"

#include <QRegularExpression>

#include <cmath>

namespace imports {

using platform::ui::Buttons;
using platform::ui::Icon;
using platform::ui::Message;

std::optional<ImportTableOfKind> ImportTableFor(int kind)
{
    // The kinds have gaps (0, 1, 2, 4, 9), so a row is found by its kind and not by its position.
    static const ImportTableOfKind kTables[] = {
        {0, QStringLiteral("SIM"), QStringLiteral("SIM"), QStringLiteral(" order by LfdNr")},
        {1, QStringLiteral("UVD"), QStringLiteral("UVD"), QStringLiteral(" order by SatzNr")},
        {2, QStringLiteral("ABI"), QStringLiteral("ABI"), QStringLiteral(" ORDER BY Val(IDNR)")},
        {4, QStringLiteral("ADRESSEN"), QStringLiteral("ADRESSEN"), QStringLiteral(" order by Adressmerkmal")},
        // The rejected lines of a record file; the window is never opened on
        // them, but a reading while it is open makes its reloads show them.
        {9, QStringLiteral("Protokoll"), QString(), QStringLiteral(" order by satz")},
    };
    for (const ImportTableOfKind& t : kTables)
        if (t.kind == kind)
            return t;
    return std::nullopt;
}

QString ImportTableBaseQuery(const ImportTableOfKind& table)
{
    return u"SELECT * FROM " + table.table;
}

bool IsHiddenImportColumn(const QString& field)
{
    // Case is ignored, so "KOOPKLASSE" is hidden too. The name must match in full, blanks
    // included.
    for (const char* hidden : {"Aussiedler", "Adressmerkmal", "KoopKlasse"})
        if (field.compare(QLatin1String(hidden), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

int ImportColumnWidthTwips(const QString& field)
{
    // Rounded as the program rounds: a half to the even neighbour.
    const double width = std::nearbyint(field.trimmed().size() * 113.4);
    // The floor of 1000 twips holds up to 8 characters (907.2 gives 907, raised to 1000). From 9
    // characters the name decides: 1020.6 gives 1021.
    return std::max(1000, static_cast<int>(width));
}

QVector<ImportColumnLayout> ImportColumnLayouts(const QStringList& fields)
{
    QVector<ImportColumnLayout> out;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const QString& f = fields.at(i);
        if (i == 0)
            out.append({f, QStringLiteral("Satz"), 650, !IsHiddenImportColumn(f)});
        else
            out.append({f, f, ImportColumnWidthTwips(f), !IsHiddenImportColumn(f)});
    }
    return out;
}

int SearchColumnOfOrder(const QString& orderClause, const QStringList& fields)
{
    // The optional group steps over a function name and its bracket, so " order by Val(IDNR)"
    // captures IDNR. An opening square bracket is passed over as well, so " ORDER BY [Klasse]
    // DESC" captures Klasse. Later sort terms are not looked at.
    static const QRegularExpression first(
        QStringLiteral("ORDER\\s+BY\\s+(?:[A-Za-z_$]+\\s*\\(\\s*)?\\[?([^\\]\\s,()]+)"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = first.match(orderClause);
    if (!m.hasMatch())
        return -1;
    const QString name = m.captured(1);
    for (qsizetype i = 0; i < fields.size(); ++i)
        if (fields.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

Message DeleteImportRowsQuestion(int count)
{
    // A count of 0 or less gets the question for a single row too.
    if (count <= 1)
        return Message{QStringLiteral("Satz löschen?"), QStringLiteral("Satz löschen"), Icon::Question, Buttons::YesNo};
    const QString crlf = QStringLiteral("\r\n");
    return Message{u"Achtung!" + crlf + u"Es sind " + QString::number(count) + u" Sätze selektiert." + crlf + crlf
                       + u"Alle selektierten Sätze löschen?",
                   QStringLiteral("Sätze löschen"), Icon::Question, Buttons::YesNo};
}

Message RefusedImportValueMessage(const QString& field, const QString& reason)
{
    QString text = u"Der eingegebene Wert passt nicht in das Feld \"" + field + u"\" der Importtabelle.";
    // An empty reason adds no line, so the message has no gap before its last sentence.
    if (!reason.isEmpty())
        text += u"\r\n" + reason;
    text += QStringLiteral("\r\nDer Satz behält seinen gespeicherten Wert.");
    return Message{text, QStringLiteral("Eingabefehler"), Icon::Critical};
}

const QVector<ImportToolbarKey>& ImportToolbarKeys()
{
    static const QVector<ImportToolbarKey> keys{
        {QStringLiteral("Exit"), QStringLiteral("interne Importtabelle schließen")},
        {QStringLiteral("Sort"), QStringLiteral("Standardsortierung")},
        {QStringLiteral("Filter"), QStringLiteral("Filterleiste ein- / ausschalten")},
        {QStringLiteral("FilterAus"), QStringLiteral("Filter ausschalten")},
        // Kept on the bar, hidden, without an action.
        {QStringLiteral("Info"), QStringLiteral("Informationen"), false},
    };
    // The reference stays valid for the whole run because the list is static.
    return keys;
}

}  // namespace imports

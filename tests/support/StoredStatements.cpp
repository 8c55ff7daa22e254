/*
 * Reads a list of SQL statements from the test data and prepares them for being tried out.
 * isFragment, readsTextFile and isPattern sort statements by their text, and fillPlaceholders puts
 * a value in place of each placeholder. isPattern has to see a statement before it is filled,
 * since afterwards the placeholders it looks for are gone.
 */
#include "support/StoredStatements.h"

#include "support/TestData.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>

namespace testing_support {

QList<Stored> storedStatements()
{
    QFile f(TestDataPath(QStringLiteral("stored-statements.tsv")));
    QList<Stored> out;
    if (!f.open(QIODevice::ReadOnly))
        return out;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // Starts at 1, passing over the first line as a heading.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // Only the first tab splits, so later tabs stay in the second field; a line without a tab
        // goes whole into both fields.
        const qsizetype tab = lines.at(i).indexOf(u'\t');
        out.append({lines.at(i).left(tab), lines.at(i).mid(tab + 1)});
    }
    return out;
}

// Some statements are quoted only in part, where the program builds the rest
// (a field list that goes on, a condition that follows, "..."): those are
// not statements of their own.
bool isFragment(const QString& s)
{
    // Matches an end after which something must follow, as in "Select * From T Where" or "Update T
    // Set A =", with or without a semicolon.
    static const QRegularExpression openEnd(
        QStringLiteral("(=|,|\\b(And|Or|Where|Set|From|Select|Values|Join \\w+))\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    // The lookahead searches the rest of the line for From, so "Select A, B" counts as a fragment.
    static const QRegularExpression selectWithoutFrom(QStringLiteral("^\\s*select\\b(?!.*\\bfrom\\b)"),
                                                      QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression insertWithoutValues(
        QStringLiteral("^\\s*insert\\s+into\\b(?!.*\\b(values|select)\\b)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression setWithoutValue(QStringLiteral("^\\s*update\\s+\\S+\\s+set\\s*$"),
                                                    QRegularExpression::CaseInsensitiveOption);
    // An odd count of quotes means that a text was cut off inside; a doubled quote counts as two
    // and changes nothing.
    return s.contains(u"...") || openEnd.match(s).hasMatch() || selectWithoutFrom.match(s).hasMatch()
           || insertWithoutValues.match(s).hasMatch() || setWithoutValue.match(s).hasMatch()
           || s.count(u'\'') % 2 == 1;
}

// Values for the placeholders of the stored statements ("<school number>"):
// inside quotes any text will do; outside, what the place needs.
QString fillPlaceholders(QString s)
{
    // The keys must match exactly, case included, which is why nn and NN both stand here.
    static const QHash<QString, QString> outside = {
        {QStringLiteral("table"), QStringLiteral("Platzhalter")},
        {QStringLiteral("domain"), QStringLiteral("Platzhalter")},
        {QStringLiteral("sheet table"), QStringLiteral("Platzhalter")},
        {QStringLiteral("staging table"), QStringLiteral("Platzhalter")},
        {QStringLiteral("intermediate"), QStringLiteral("Zwischen")},
        {QStringLiteral("nn"), QStringLiteral("81")},
        {QStringLiteral("NN"), QStringLiteral("81")},
        {QStringLiteral("p"), QStringLiteral("K")},
        {QStringLiteral("list"), QStringLiteral("Spalte1, Spalte2")},
        {QStringLiteral("condition"), QStringLiteral("1 = 1")},
        {QStringLiteral("conditions"), QStringLiteral("1 = 1")},
        {QStringLiteral("criteria"), QStringLiteral("1 = 1")},
        {QStringLiteral("match criteria"), QStringLiteral("1 = 1")},
        {QStringLiteral("filter"), QStringLiteral("1 = 1")},
        {QStringLiteral("key of the record"), QStringLiteral("1 = 1")},
        {QStringLiteral("school-form filter on Kennzeichen"), QStringLiteral("1 = 1")},
        {QStringLiteral("today"), QStringLiteral("#5/2/2023#")},
        {QStringLiteral("TodaySqlDate"), QStringLiteral("#5/2/2023#")},
        {QStringLiteral("MinBirthDateSql"), QStringLiteral("#3/31/1953#")},
        {QStringLiteral("alias"), QStringLiteral("Alias")},
    };
    // A letter must follow the opening sign, so the operators in "a <> b" and "a <= 5" are left
    // alone.
    static const QRegularExpression placeholder(QStringLiteral("<([A-Za-z][^<>']*)>"));
    QString out;
    bool inQuote = false;
    qsizetype i = 0;
    while (i < s.size()) {
        const QChar c = s.at(i);
        // A doubled quote inside a text flips the state twice and so leaves it unchanged.
        if (c == u'\'') {
            inQuote = !inQuote;
            out += c;
            ++i;
            continue;
        }
        // Anchored at i, so that a placeholder further on is not taken for one here.
        const auto m = placeholder.match(s, i, QRegularExpression::NormalMatch,
                                         QRegularExpression::AnchorAtOffsetMatchOption);
        if (c == u'<' && m.hasMatch()) {
            const QString name = m.captured(1);
            // The placeholder for a school number becomes x between quotes and 1 outside them;
            // outside quotes the table comes first, then names of columns, orders and expressions
            // become Spalte.
            if (inQuote)
                out += u'x';
            else if (outside.contains(name))
                out += outside.value(name);
            else if (name.contains(u"column") || name == u"columns" || name == u"col" || name == u"expression"
                     || name == u"order" || name == u"sheet order")
                out += QStringLiteral("Spalte");
            else
                out += u'1';
            i += m.capturedLength();
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

bool readsTextFile(const QString& statement)
{
    return statement.contains(u"[Text;database=", Qt::CaseInsensitive);
}

bool isPattern(const QString& statement)
{
    static const QRegularExpression names(QStringLiteral(
        "<(table|domain|sheet table|staging table|intermediate|nn|NN|p|[^<>']*column[^<>']*|columns|col|expression|order|"
        "sheet order|alias|list|sort|groups column|participants column)>"));
    QString outsideQuotes = statement;
    // Texts in quotes are emptied first, because a placeholder inside them is only a value,
    // whatever its name.
    outsideQuotes.replace(QRegularExpression(QStringLiteral("'[^']*'")), QStringLiteral("''"));
    return names.match(outsideQuotes).hasMatch();
}

}  // namespace testing_support

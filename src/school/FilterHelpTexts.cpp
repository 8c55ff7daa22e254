/*
 * Holds the two fixed help texts as tables of short pieces and joins them when a text is asked
 * for. Each piece carries its own ending, so the line structure can be read from the table without
 * searching the wording for breaks. Nothing is cached or shared beyond the constant tables: a call
 * builds a new string.
 */
#include "school/FilterHelpTexts.h"

namespace school {

namespace {

// A piece of text and what follows it: nothing, one line break, or an
// empty line.
enum class End { None, NewLine, EmptyLine };

struct Piece {
    const char16_t* text;
    End end;
};

// N is deduced from the array, so a piece can be added or removed without keeping a count.
template <std::size_t N>
QString joined(const Piece (&pieces)[N])
{
    QString text;
    for (const Piece& p : pieces) {
        // Without a length, fromUtf16 reads up to the terminating zero, so a piece must not
        // contain a zero character.
        text += QString::fromUtf16(p.text);
        if (p.end == End::NewLine)
            text += u'\n';
        else if (p.end == End::EmptyLine)
            text += QStringLiteral("\n\n");
    }
    return text;
}

}  // namespace

QString OriginFilterHelpText()
{
    // A piece that continues the line before it starts with a blank, because End::None inserts
    // nothing: without that blank the two words would run together.
    static const Piece pieces[] = {
        {u"Hier können Sie die Menge der Herkunftsschulen, die in der Auswahlbox", End::None},
        {u" in Spalte 609 angeboten werden, selektieren.", End::EmptyLine},
        {u"Sie haben die Möglichkeit, eine Schulform, eine Schulbezeichnung", End::None},
        {u" und einen Ort auszuwählen.", End::NewLine},
        {u"Auch Teil-Zeichenketten können eingegeben werden z. B. 'grundsch'.", End::NewLine},
        {u"Ist die Teil-Zeichenkette bei Schulform oder Ort mehrdeutig, werden", End::None},
        {u" in der Auswahlbox die möglichen Werte angeboten.", End::NewLine},
        {u"Alle drei Auswahlkriterien können kombiniert werden.", End::EmptyLine},
        {u"Sie haben ferner die Möglichkeit, Ihre im Menüpunkt", End::NewLine},
        {u"'Hilfe/Häufig verwendete Herkunftsschulnummern'", End::NewLine},
        {u"eingetragenen Herkunftsschulen in der Auswahlbox zur Eingabe bereitzustellen.", End::EmptyLine},
        {u"Durch Drücken der Schaltfläche 'Auswahl Zurücksetzen' steht Ihnen die ursprüngliche Menge der "
         u"Herkunftsschulen",
         End::None},
        {u" in der Auswahlbox wieder zur Verfügung.", End::NewLine},
    };
    return joined(pieces);
}

QString ResidenceFilterHelpText()
{
    // The quoted menu item is also named in the notice of TakeResidenceFavourites; if it is
    // renamed, both places have to change.
    static const Piece pieces[] = {
        {u"Hier können Sie die Menge der Wohnorte, die in der Auswahlbox", End::None},
        {u" des Belegs KLD(Wohnorte) angeboten werden, selektieren.", End::EmptyLine},
        {u"Sie haben die Möglichkeit Wohnorte eines Kreises oder eines Regierungsbezirkes auszuwählen.", End::NewLine},
        {u"Sie haben ferner die Möglichkeit, Ihre im Menüpunkt", End::NewLine},
        {u"'Hilfe/Häufig verwendete Wohnorte'", End::NewLine},
        {u"eingetragenen Wohnorte in der Auswahlbox zur Eingabe bereitzustellen.", End::EmptyLine},
        {u"Durch Drücken der Schaltfläche 'Auswahl Zurücksetzen' steht Ihnen die ursprüngliche Menge der Wohnorte",
         End::None},
        {u" in der Auswahlbox wieder zur Verfügung.", End::NewLine},
    };
    return joined(pieces);
}

}  // namespace school

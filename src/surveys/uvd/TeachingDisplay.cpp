/*
 * Turns a line's three finding counts into one error state and derives the error picture, the line
 * colour and the highlight from that state. The toolbar's buttons are a fixed table. Nothing is
 * stored here; callers work out the state first and pass it on.
 */
#include "surveys/uvd/TeachingDisplay.h"

namespace surveys::uvd {

TeachingErrorState TeachingErrorStateOf(int hard, int must, int hints)
{
    // The order of the tests is the ranking: counts of 0, 2 and 5 give Must, and the five hints no
    // longer matter.
    if (hard > 0)
        return TeachingErrorState::Hard;
    if (must > 0)
        return TeachingErrorState::Must;
    if (hints > 0)
        return TeachingErrorState::Hint;
    return TeachingErrorState::None;
}

QStringList TeachingPictureFiles(bool redWeaknessColours)
{
    // The positions are fixed, because TeachingErrorPicture returns them counted from 1: 2, 3 and
    // 4 mean the second to fourth name. A new picture belongs at the end.
    return {QStringLiteral("email.ico"),
            redWeaknessColours ? QStringLiteral("fehler9.ico") : QStringLiteral("fehler1.ico"),
            QStringLiteral("fehler3.ico"), QStringLiteral("achtung.ico"), QStringLiteral("filter.ico")};
}

int TeachingErrorPicture(TeachingErrorState state)
{
    switch (state) {
    case TeachingErrorState::Hard: return 2;
    case TeachingErrorState::Must: return 3;
    case TeachingErrorState::Hint: return 4;
    case TeachingErrorState::None: break;
    }
    return 0;
}

quint32 TeachingLineColour(TeachingErrorState state, bool redWeaknessColours)
{
    // The lowest byte is red, the next green: 33023 = 128 * 256 + 255 is full red with half green,
    // hence orange.
    switch (state) {
    case TeachingErrorState::Hard: return redWeaknessColours ? 16744703 : 255;
    case TeachingErrorState::Must: return 33023;
    case TeachingErrorState::Hint: return 65535;
    case TeachingErrorState::None: break;
    }
    return 0;
}

quint32 TeachingHighlightColour(TeachingErrorState state, bool redWeaknessColours, int selectedRows)
{
    // Without findings TeachingLineColour would give 0, which is no highlight colour, so that case
    // must be caught first.
    if (selectedRows >= 2 || state == TeachingErrorState::None)
        return kTeachingNeutralHighlight;
    return TeachingLineColour(state, redWeaknessColours);
}

QVector<TeachingToolbarButton> TeachingToolbarButtons(TeachingVariant variant)
{
    const QString exitTip = variant == TeachingVariant::Waldorf ? QStringLiteral("UVD schließen")
                                                                : QStringLiteral("UVD223 schließen");
    // The order here is the order on the toolbar. An empty entry is a separator, and the last
    // button is present but hidden.
    return {
        {QStringLiteral("Exit"), exitTip},
        {},
        {QStringLiteral("ErsterSatz"), QStringLiteral("Gehe zum ersten Satz")},
        {QStringLiteral("Zurück"), QStringLiteral("Gehe zurück")},
        {QStringLiteral("Weiter"), QStringLiteral("Gehe Weiter")},
        {QStringLiteral("LetzterSatz"), QStringLiteral("Gehe zum letzten Satz")},
        {},
        {QStringLiteral("Einfügen"), QStringLiteral("Satz einfügen")},
        {QStringLiteral("Abbrechen"), QStringLiteral("Einfügen abbrechen")},
        {QStringLiteral("Löschen"), QStringLiteral("Satz löschen")},
        {},
        {QStringLiteral("Kopieren"), QStringLiteral("Satz kopieren")},
        {},
        {QStringLiteral("Sort"), QStringLiteral("Standardsortierung")},
        {},
        {QStringLiteral("Eintragungshilfen"), QStringLiteral("Zu den Eintragungshilfen/Schlüsseltabellen")},
        {},
        {QStringLiteral("Filter"), QStringLiteral("Filterleiste ein- / ausblenden")},
        {QStringLiteral("FilterMitCombo"), QStringLiteral("Comboboxen für Filter ein- / ausschalten")},
        {QStringLiteral("FilterAus"), QStringLiteral("Filter ausschalten")},
        {},
        {QStringLiteral("drucken"), QStringLiteral("UVD223 drucken")},
        {QStringLiteral("Informationen"), QStringLiteral("Hilfe"), false},
    };
}

}  // namespace surveys::uvd

/*
 * Checks the display rules of the teaching window as plain function calls, with no window or
 * database set up. Counts of hard, must and hint findings are first reduced to one state, and that
 * state alone then picks the picture number, the line colour and the highlight. The picture number
 * counts from 1 into the list of picture files, so the two tests have to agree. The toolbar is
 * compared as one ordered row of keys, because its buttons are looked up by index.
 */
#include "surveys/uvd/TeachingDisplay.h"

#include <gtest/gtest.h>

using namespace surveys::uvd;

TEST(TeachingDisplayTest, TheWorstClassGivesTheStatePictureAndColours)
{
    // `colour` is the answer with the second argument false, `pink` the one with it true. They
    // differ in the Hard rows only.
    struct Case {
        int hard, must, hints;
        TeachingErrorState state;
        int picture;
        quint32 colour, pink;
    };
    const Case cases[] = {
        {0, 0, 0, TeachingErrorState::None, 0, 0, 0},
        {1, 0, 3, TeachingErrorState::Hard, 2, 255, 16744703},  // hard errors and hints: hard
        {2, 1, 1, TeachingErrorState::Hard, 2, 255, 16744703},
        {0, 4, 1, TeachingErrorState::Must, 3, 33023, 33023},
        {0, 0, 1, TeachingErrorState::Hint, 4, 65535, 65535},
        {-1, 0, 0, TeachingErrorState::None, 0, 0, 0},  // only counts above 0 count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hard << '/' << c.must << '/' << c.hints);
        const TeachingErrorState s = TeachingErrorStateOf(c.hard, c.must, c.hints);
        EXPECT_EQ(s, c.state);
        EXPECT_EQ(TeachingErrorPicture(s), c.picture);
        EXPECT_EQ(TeachingLineColour(s, false), c.colour);
        EXPECT_EQ(TeachingLineColour(s, true), c.pink);
        // The highlight: the error colour, neutral without findings.
        EXPECT_EQ(TeachingHighlightColour(s, false, 1), c.colour ? c.colour : kTeachingNeutralHighlight);
        // Two or more selected lines are always neutral.
        EXPECT_EQ(TeachingHighlightColour(s, false, 3), kTeachingNeutralHighlight);
    }
}

TEST(TeachingDisplayTest, ThePictureListPutsTheHardPictureSecondAndTheFilterFifth)
{
    const QStringList plain = TeachingPictureFiles(false);
    ASSERT_EQ(plain.size(), 5);
    // Picture 2 of the Hard state is index 1 here, fehler1.ico; Must (3) is fehler3.ico and Hint
    // (4) achtung.ico. Moving an entry changes what a state shows.
    EXPECT_EQ(plain, QStringLiteral("email.ico fehler1.ico fehler3.ico achtung.ico filter.ico").split(u' '));
    EXPECT_EQ(TeachingPictureFiles(true).at(1), QStringLiteral("fehler9.ico"));
}

TEST(TeachingDisplayTest, TheToolbarHasItsButtonsInOrderWithTheirTips)
{
    const auto buttons = TeachingToolbarButtons(TeachingVariant::General);
    ASSERT_EQ(buttons.size(), 23);
    QStringList keys;
    // An entry without a key is a separator, but it takes up an index: "Weiter" is at 4, not 3, as
    // one separator stands before it.
    for (const auto& b : buttons)
        keys << (b.key.isEmpty() ? QStringLiteral("|") : b.key);
    EXPECT_EQ(keys.join(u' '),
              QStringLiteral("Exit | ErsterSatz Zurück Weiter LetzterSatz | Einfügen Abbrechen Löschen | Kopieren | "
                             "Sort | Eintragungshilfen | Filter FilterMitCombo FilterAus | drucken Informationen"));
    EXPECT_EQ(buttons.at(0).tip, QStringLiteral("UVD223 schließen"));
    EXPECT_EQ(buttons.at(4).tip, QStringLiteral("Gehe Weiter"));
    EXPECT_EQ(buttons.at(15).tip, QStringLiteral("Zu den Eintragungshilfen/Schlüsseltabellen"));
    EXPECT_EQ(buttons.at(18).tip, QStringLiteral("Comboboxen für Filter ein- / ausschalten"));
    EXPECT_EQ(buttons.at(21).tip, QStringLiteral("UVD223 drucken"));
    EXPECT_FALSE(buttons.at(22).visible);  // "Informationen"
    EXPECT_TRUE(buttons.at(21).visible);
    for (TeachingVariant v : {TeachingVariant::Vocational, TeachingVariant::AdultEducation})
        EXPECT_EQ(TeachingToolbarButtons(v).at(0).tip, QStringLiteral("UVD223 schließen"));
    EXPECT_EQ(TeachingToolbarButtons(TeachingVariant::Waldorf).at(0).tip, QStringLiteral("UVD schließen"));
}

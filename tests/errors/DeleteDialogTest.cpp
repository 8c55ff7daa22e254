/*
 * Checks the rules behind the delete dialog without opening a window: which boxes a kind of school
 * sees, how a click changes the ticks, and which data the ticked boxes choose. Boxes are known by
 * their index alone, with 0 standing for all data. The ticks are a plain value that ClickDeleteBox
 * changes in place and ChoicesOfBoxes then turns into deletion flags, or into nothing when no box
 * is ticked.
 */
#include "errors/DeleteDialog.h"

#include "core/App.h"

#include <gtest/gtest.h>

using errors::ChoicesOfBoxes;
using errors::ClickDeleteBox;
using errors::DeleteBoxes;
using errors::DeleteBoxVisible;

namespace {

// Starts with all boxes unticked and sets the given ones. The numbers are used directly as
// indexes, so they must stay below kDeleteBoxes.
DeleteBoxes ticked(std::initializer_list<int> boxes)
{
    DeleteBoxes b{};
    for (int i : boxes)
        b[i] = true;
    return b;
}

// One kind of school together with the boxes it must not see; boxes not listed are expected to be
// visible.
struct VisibilityCase {
    const char* name;
    const char* schoolForm;
    bool adultEducation;
    bool vocational;
    std::vector<int> hidden;
};

TEST(DeleteDialogRules, BoxesShownByKindOfSchool)
{
    // Box 9 is hidden in all four cases, and box 15 appears for the vocational college alone. The
    // primary school also loses box 5, the adult-education college boxes 4 and 16.
    const VisibilityCase cases[] = {
        {"grammar school", "GY", false, false, {9, 15}},
        {"primary school", "G ", false, false, {5, 9, 15}},
        {"adult-education college", "WB", true, false, {4, 9, 15, 16}},
        {"vocational college", "BK", false, true, {9}},
    };
    for (const VisibilityCase& c : cases) {
        core::SchoolContext school;
        school.SchoolForm = QLatin1String(c.schoolForm);
        school.IsAdultEducationCollege = c.adultEducation;
        school.IsVocationalCollege = c.vocational;
        for (int box = 0; box < errors::kDeleteBoxes; ++box) {
            const bool hidden = std::find(c.hidden.begin(), c.hidden.end(), box) != c.hidden.end();
            EXPECT_EQ(DeleteBoxVisible(box, school), !hidden) << c.name << " box " << box;
        }
    }
}

TEST(DeleteDialogRules, ClassDataCaptionByKindAndResidenceSheet)
{
    // The first flag adds the training places and the second the places of residence; the other
    // two items stand in all four captions. The spelling is compared letter by letter.
    EXPECT_EQ(errors::ClassDataBoxCaption(true, true),
              QStringLiteral("KLD323-Daten löschen (einschl. Aubildungsorte, Wohnorte, Altersstruktur, Zuwanderungsgeschichte)"));
    EXPECT_EQ(errors::ClassDataBoxCaption(true, false),
              QStringLiteral("KLD323-Daten löschen (einschl. Aubildungsorte, Altersstruktur, Zuwanderungsgeschichte)"));
    EXPECT_EQ(errors::ClassDataBoxCaption(false, true),
              QStringLiteral("KLD323-Daten löschen (einschl. Wohnorte, Altersstruktur, Zuwanderungsgeschichte)"));
    EXPECT_EQ(errors::ClassDataBoxCaption(false, false),
              QStringLiteral("KLD323-Daten löschen (einschl. Altersstruktur, Zuwanderungsgeschichte)"));
}

TEST(DeleteDialogRules, AllDataUnticksTheSingleFormsOnly)
{
    DeleteBoxes boxes = ticked({1, 2, 5, 8, 10, 11, 12, 16, 17, 18});
    ClickDeleteBox(boxes, 0, true);
    // Of the ticked boxes 1, 2, 5, 8, 12 and 16 are cleared as single forms, while 10, 11, 17 and
    // 18 keep their ticks.
    EXPECT_EQ(boxes, ticked({0, 10, 11, 17, 18}));

    // While "all" is ticked a single form cannot be ticked, the others can.
    ClickDeleteBox(boxes, 3, true);
    ClickDeleteBox(boxes, 14, true);
    EXPECT_FALSE(boxes[3]);
    EXPECT_FALSE(boxes[14]);
    ClickDeleteBox(boxes, 17, false);
    EXPECT_FALSE(boxes[17]);

    // Unticking "all" frees the single forms again.
    ClickDeleteBox(boxes, 0, false);
    ClickDeleteBox(boxes, 3, true);
    EXPECT_TRUE(boxes[3]);
}

TEST(DeleteDialogRules, NothingTickedChoosesNothing)
{
    // An empty result is different from choices whose flags are all false, so a caller can tell
    // that there is nothing to do.
    EXPECT_FALSE(ChoicesOfBoxes(DeleteBoxes{}).has_value());
}

TEST(DeleteDialogRules, AllDataChoosesOnlyAllAndTheReset)
{
    // Box 17 is ticked too, yet its comment flag stays false: with box 0 set, the deletion is
    // expressed by DeleteAllData, and the reset from box 10 is passed on beside it.
    const auto c = ChoicesOfBoxes(ticked({0, 10, 17}));
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->DeleteAllData);
    EXPECT_TRUE(c->ResetCheckResults);
    EXPECT_FALSE(c->DeleteComments);
    EXPECT_FALSE(c->DeleteKld323Data);
}

TEST(DeleteDialogRules, EachBoxChoosesItsData)
{
    using C = transfer::DeleteChoices;
    struct Case {
        int box;
        // Pointers to members let the loop below read the flags by name from a table.
        std::vector<bool C::*> chosen;
    };
    // Box 1 is the one that sets several flags, four in all. Boxes 7, 12 and 13 choose three of
    // those four on their own.
    const Case cases[] = {
        {1, {&C::DeleteKld323Data, &C::DeleteResidenceData, &C::DeleteAgeStructureData, &C::DeleteMigrationData}},
        {2, {&C::DeleteLid123Data}},
        {3, {&C::DeleteUvd223Data}},
        {4, {&C::DeleteScd011Data}},
        {5, {&C::DeleteScd012Data}},
        {6, {&C::DeleteAbiturData}},
        {7, {&C::DeleteMigrationData}},
        {8, {&C::DeleteBoardingData}},
        {10, {&C::ResetCheckResults}},
        {11, {&C::DeleteImportTables}},
        {12, {&C::DeleteResidenceData}},
        {13, {&C::DeleteAgeStructureData}},
        {14, {&C::DeleteAddressData}},
        {15, {&C::DeleteTrainingPlaceData}},
        {16, {&C::DeleteSupportGroupData}},
        {17, {&C::DeleteComments}},
        {18, {&C::DeleteContactPersons}},
    };
    // Needed to prove that a box sets nothing beyond its own data. A flag missing from this list
    // would not be checked, so a new one has to be added here.
    const std::vector<bool C::*> all = {
        &C::DeleteAllData, &C::DeleteAddressData, &C::DeleteScd011Data, &C::DeleteScd012Data, &C::DeleteLid123Data,
        &C::DeleteUvd223Data, &C::DeleteKld323Data, &C::DeleteResidenceData, &C::DeleteAgeStructureData,
        &C::DeleteTrainingPlaceData, &C::DeleteAbiturData, &C::DeleteMigrationData, &C::DeleteBoardingData,
        &C::DeleteImportTables, &C::DeleteComments, &C::DeleteSupportGroupData, &C::DeleteContactPersons,
        &C::ResetCheckResults};
    for (const Case& c : cases) {
        const auto choices = ChoicesOfBoxes(ticked({c.box}));
        ASSERT_TRUE(choices) << c.box;
        for (bool C::*flag : all) {
            const bool expected = std::find(c.chosen.begin(), c.chosen.end(), flag) != c.chosen.end();
            EXPECT_EQ((*choices).*flag, expected) << "box " << c.box;
        }
    }
}

}  // namespace

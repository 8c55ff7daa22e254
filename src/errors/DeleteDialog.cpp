/*
 * Holds the logic of the delete dialog apart from its widgets. The box index is the shared key:
 * the same number decides visibility, the exclusion by box 0 and the field of DeleteChoices that a
 * tick sets. A change of numbering therefore has to be made in every function here.
 */
#include "errors/DeleteDialog.h"

#include "core/App.h"

namespace errors {

bool IsSingleFormBox(int box)
{
    // Boxes 10, 11, 17 and 18 lie outside both ranges, so they can be ticked together with box 0.
    return (box >= 1 && box <= 8) || (box >= 12 && box <= 16);
}

bool DeleteBoxVisible(int box, const core::SchoolContext& school)
{
    switch (box) {
    case 4:
    case 16:
        return !school.IsAdultEducationCollege;
    case 5:
        // The form is trimmed before the comparison, so "G " hides box 5 just as "G" does.
        return school.SchoolForm.trimmed() != u"G";
    case 9:
        return false;
    case 15:
        return school.IsVocationalCollege;
    default:
        return box >= 0 && box < kDeleteBoxes;
    }
}

QString ClassDataBoxCaption(bool vocationalCollege, bool residenceSheet)
{
    if (vocationalCollege) {
        return residenceSheet
                   ? QStringLiteral("KLD323-Daten löschen (einschl. Aubildungsorte, Wohnorte, Altersstruktur, "
                                    "Zuwanderungsgeschichte)")
                   : QStringLiteral("KLD323-Daten löschen (einschl. Aubildungsorte, Altersstruktur, Zuwanderungsgeschichte)");
    }
    return residenceSheet
               ? QStringLiteral("KLD323-Daten löschen (einschl. Wohnorte, Altersstruktur, Zuwanderungsgeschichte)")
               : QStringLiteral("KLD323-Daten löschen (einschl. Altersstruktur, Zuwanderungsgeschichte)");
}

void ClickDeleteBox(DeleteBoxes& boxes, int box, bool ticked)
{
    if (box < 0 || box >= kDeleteBoxes)
        return;
    // Only ticking is refused while box 0 is set; unticking falls through to the assignment.
    if (ticked && IsSingleFormBox(box) && boxes[0]) {
        boxes[box] = false;
        return;
    }
    boxes[box] = ticked;
    if (box == 0 && ticked) {
        for (int i = 0; i < kDeleteBoxes; ++i) {
            if (IsSingleFormBox(i))
                boxes[i] = false;
        }
    }
}

std::optional<transfer::DeleteChoices> ChoicesOfBoxes(const DeleteBoxes& boxes)
{
    transfer::DeleteChoices c;
    bool any = false;
    for (bool ticked : boxes)
        any = any || ticked;
    if (!any)
        return std::nullopt;
    // The reset of the check results is carried out by the deletion after
    // the user confirmed it, never before the question.
    c.ResetCheckResults = boxes[10];
    // With box 0 ticked, only DeleteAllData and the reset flag are filled in; the other fields
    // keep their defaults.
    if (boxes[0]) {
        c.DeleteAllData = true;
        return c;
    }
    // The class-data box also chooses residence, age structure and migration, which have boxes of
    // their own (12, 13 and 7).
    if (boxes[1]) {
        c.DeleteKld323Data = true;
        c.DeleteResidenceData = true;
        c.DeleteAgeStructureData = true;
        c.DeleteMigrationData = true;
    }
    c.DeleteLid123Data = boxes[2];
    c.DeleteUvd223Data = boxes[3];
    c.DeleteScd011Data = boxes[4];
    c.DeleteScd012Data = boxes[5];
    c.DeleteAbiturData = boxes[6];
    // The OR keeps what box 1 has already chosen. With box 1 ticked and box 7 not, a plain
    // assignment would turn the migration choice off again; the same holds for boxes 12 and 13
    // below.
    c.DeleteMigrationData = c.DeleteMigrationData || boxes[7];
    c.DeleteBoardingData = boxes[8];
    c.DeleteResidenceData = c.DeleteResidenceData || boxes[12];
    c.DeleteAgeStructureData = c.DeleteAgeStructureData || boxes[13];
    c.DeleteAddressData = boxes[14];
    c.DeleteTrainingPlaceData = boxes[15];
    c.DeleteSupportGroupData = boxes[16];
    c.DeleteImportTables = boxes[11];
    c.DeleteComments = boxes[17];
    c.DeleteContactPersons = boxes[18];
    return c;
}

}  // namespace errors

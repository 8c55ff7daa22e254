#include "shell/ui/MenuCommands.h"

#include "shell/MenuLevels.h"
#include "shell/modMenue.h"
#include "shell/ui/FormHost.h"
#include "shell/ui/frmHMenue.h"

namespace shell::ui {

namespace {

void programmBeenden(frmHMenue& w)
{
    // Closing the window runs the exit, with its refusal while the
    // evaluation program runs.
    w.close();
}

void closeSurveyLevel(frmHMenue& w)
{
    CloseSurveyLevel(w.context());
}

void originSchoolFavourites(frmHMenue& w)
{
    modMenue::OpenOriginSchoolFavourites(w.context());
}

void originSchoolFilter(frmHMenue& w)
{
    modMenue::OpenOriginSchoolFilter(w.context());
}

void residenceFavourites(frmHMenue& w)
{
    modMenue::OpenResidenceFavourites(w.context());
}

void residenceFilter(frmHMenue& w)
{
    modMenue::OpenResidenceFilter(w.context());
}

void departmentErrorOverview(frmHMenue& w)
{
    w.forms().ShowForm(QStringLiteral("frmFachabteilung"));
}

constexpr MenuCommand kCommands[] = {
    {u"mnuDateiSDProgrammBeenden", programmBeenden},
    {u"mnuDateiGDSchließen", closeSurveyLevel},
    {u"mnuSortGrundschulen", originSchoolFavourites},
    {u"mnuHSNRSelektieren", originSchoolFilter},
    {u"mnuSortGemeinden", residenceFavourites},
    {u"mnuOrtSelektieren", residenceFilter},
    {u"mnuÜbersichtPL", departmentErrorOverview},
};

}  // namespace

std::span<const MenuCommand> MenuCommands()
{
    return kCommands;
}

MenuHandler FindMenuCommand(const QString& item)
{
    for (const MenuCommand& c : kCommands) {
        if (item == QString::fromUtf16(c.item))
            return c.handler;
    }
    return nullptr;
}

}  // namespace shell::ui

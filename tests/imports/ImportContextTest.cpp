#include "core/App.h"
#include "imports/ImportContext.h"
#include "platform/ui/ScriptedMessageService.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Marks every part of an import's state as a finished import leaves it.
void LeaveImportState(imports::ImportContext& state)
{
    state.ImportSource = 22;
    state.ImportTableKind = 9;
    state.CombinedPupilImport = true;
    state.TextIsam.insert(QStringLiteral("CharacterSet"), QStringLiteral("OEM"));
    state.UVDFileIsRecordFile = true;
    state.StoredTimeModel = 45;
    state.RecordFile.FileVersionCode = QStringLiteral("V730");
}

void ExpectFreshImportState(const imports::ImportContext& state)
{
    EXPECT_EQ(state.ImportSource, 0);
    EXPECT_EQ(state.ImportTableKind, 0);
    EXPECT_FALSE(state.CombinedPupilImport);
    EXPECT_TRUE(state.TextIsam.isEmpty());
    EXPECT_FALSE(state.UVDFileIsRecordFile);
    EXPECT_EQ(state.StoredTimeModel, 0);
    EXPECT_TRUE(state.RecordFile.FileVersionCode.isEmpty());
}

// A program context made where an ended one lived finds no import of the
// ended one, and two living contexts keep their imports apart.
TEST(ImportContextTest, EachProgramContextHasAnImportStateOfItsOwn)
{
    platform::ui::ScriptedMessageService ui;
    std::optional<core::App> app;
    app.emplace(ui);
    const core::App* place = &*app;
    LeaveImportState(imports::ImportContextOf(*app));
    app.reset();
    app.emplace(ui);
    ASSERT_EQ(&*app, place);  // the same address: the case a table by address got wrong
    ExpectFreshImportState(imports::ImportContextOf(*app));

    core::App other(ui);
    LeaveImportState(imports::ImportContextOf(other));
    ExpectFreshImportState(imports::ImportContextOf(*app));
    EXPECT_EQ(imports::ImportContextOf(other).ImportSource, 22);
    // The state stays with its context from one call to the next.
    EXPECT_EQ(&imports::ImportContextOf(other), &imports::ImportContextOf(other));
}

}  // namespace

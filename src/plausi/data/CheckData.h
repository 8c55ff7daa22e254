#pragma once

// The check data of every survey form, and the binding of the open windows
// to a check run's loader.

#include "plausi/CheckRun.h"
#include "plausi/data/AddressCheckData.h"
#include "plausi/data/ClassCheckData.h"
#include "plausi/data/LeaverCheckData.h"
#include "plausi/data/LessonCheckData.h"
#include "plausi/data/SchoolDataCheckData.h"
#include "plausi/data/SmallSurveyCheckData.h"
#include "plausi/data/SurveyWindowReader.h"
#include "plausi/data/TeacherCheckData.h"

#include <functional>

namespace plausi::data {

// The loader of a check run definition (CheckRunDefinition::loadRecords):
// a check-data loader by mode with the open windows bound. The windows must
// outlive the definition.
template <typename Record>
std::function<platform::Result<QVector<Record>>(core::App&, CheckRunMode)> BindWindows(
    platform::Result<QVector<Record>> (*load)(core::App&, CheckRunMode, const OpenSurveyWindows&),
    const OpenSurveyWindows& windows)
{
    return [load, &windows](core::App& app, CheckRunMode mode) { return load(app, mode, windows); };
}

}  // namespace plausi::data

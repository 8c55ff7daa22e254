#pragma once

#include <QString>

namespace core {

// The program's version: major, minor and revision, from the project's
// version in the build.
struct ProgramVersion {
    int Major = 0;
    int Minor = 0;
    int Revision = 0;
};

ProgramVersion CurrentProgramVersion();

// "23.5.2": major, minor and revision joined by points.
QString ProgramVersionText(const ProgramVersion& version = CurrentProgramVersion());

}  // namespace core

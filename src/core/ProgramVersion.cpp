/*
 * Gives the version set by the build as three numbers and turns such a triple into text for
 * display.
 */
#include "core/ProgramVersion.h"

namespace core {

ProgramVersion CurrentProgramVersion()
{
    // The three macros must be defined by the build, or this does not compile.
    return {KVQ_VERSION_MAJOR, KVQ_VERSION_MINOR, KVQ_VERSION_REVISION};
}

QString ProgramVersionText(const ProgramVersion& version)
{
    return QString::number(version.Major) + u'.' + QString::number(version.Minor) + u'.'
           + QString::number(version.Revision);
}

}  // namespace core

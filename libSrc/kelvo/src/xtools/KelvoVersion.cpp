/*
 * Returns the library's version and build time as text; the number in getVersionNumber is a
 * separate literal and must be changed by hand.
 */
#include <orv/KelvoVersion.h>

#include <orv/XStringStream.h>

namespace orv {

QString KelvoVersion::all()
{
    return xprintF("lib:Kelvo $ - build at $ / $", getVersion(), buildDate, buildTime);
}

QString KelvoVersion::getVersion()
{
    return version + versionSuffix;
}

double KelvoVersion::getVersionNumber()
{
    return 1.1202;
}

QString KelvoVersion::getTimestamp_Date()
{
    return buildDate;
}

QString KelvoVersion::getTimestamp_Time()
{
    return buildTime;
}

} // namespace orv

#include <orv/KelvoVersion.h>

#include <orv/Logger.h>
#include <orv/XStringStream.h>

namespace orv {

const QString KelvoVersion::version = QStringLiteral("1.12.02");
const QString KelvoVersion::versionSuffix;
// When this file was compiled, in the C preprocessor's forms.
const QString KelvoVersion::buildDate = QStringLiteral(__DATE__);
const QString KelvoVersion::buildTime = QStringLiteral(__TIME__);

namespace {
// The version line heads every log output.
const bool announced = XAdditionalLibInfos::addLibInfo(KelvoVersion::all(), false);
} // namespace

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

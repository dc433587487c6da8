#include <orv/OrvVersion.h>

#include <orv/OrvLibraries.h>

namespace orv {

namespace {

const char *const versionText = "1.40.20";
const char *const versionSuffix = "";
const char *const buildDate = "Nov 20 2022";
const char *const buildTime = "15:17:28";

} // namespace

std::function<const char *(unsigned)> OrvVersion::getOrvLibName = [](unsigned ident) {
    return OrvLibraries::libNameByIdent(ident);
};

QString OrvVersion::getVersion()
{
    return QString::fromLatin1(versionText) + QString::fromLatin1(versionSuffix);
}

double OrvVersion::getVersionNumber()
{
    return 1.402;
}

QString OrvVersion::getTimestamp_Date()
{
    return QString::fromLatin1(buildDate);
}

QString OrvVersion::getTimestamp_Time()
{
    return QString::fromLatin1(buildTime);
}

QString OrvVersion::all()
{
    return QStringLiteral("orv ") + QString::fromLatin1(versionText) + QLatin1Char(' ')
        + getTimestamp_Date() + QLatin1Char(' ') + getTimestamp_Time();
}

} // namespace orv

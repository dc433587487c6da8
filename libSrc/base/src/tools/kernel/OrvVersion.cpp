/*
 * Supplies the version text, version number and compile time of the library, and an exchangeable
 * function that turns a library ident into its name.
 */
#include <orv/OrvVersion.h>

#include <orv/OrvLibraries.h>

namespace orv {

namespace {

const char *const versionText = "1.40.20";
const char *const versionSuffix = "";
// When this file was compiled, in the C preprocessor's forms "Nov 20 2022" and "15:17:28".
const char *const buildDate = __DATE__;
const char *const buildTime = __TIME__;

} // namespace

// A std::function variable rather than a method, so the lookup can be replaced at run time.
std::function<const char *(unsigned)> OrvVersion::getOrvLibName = [](unsigned ident) {
    return OrvLibraries::libNameByIdent(ident);
};

QString OrvVersion::getVersion()
{
    return QString::fromLatin1(versionText) + QString::fromLatin1(versionSuffix);
}

double OrvVersion::getVersionNumber()
{
    // A separate literal, not worked out from versionText; a new version means changing both.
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

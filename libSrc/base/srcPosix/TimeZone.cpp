#include <orv/Platform.h>

#include <cstdlib>
#include <ctime>
#include <unistd.h>

namespace orv {

bool pinLocalTimeZone()
{
    const char *tz = std::getenv("TZ");
    if (tz && *tz)
        return true;
    // glibc reads this file for an unset TZ; an empty TZ would mean UTC.
    if (access("/etc/localtime", R_OK) != 0)
        return false;
    if (setenv("TZ", ":/etc/localtime", 1) != 0)
        return false;
    tzset();
    return true;
}

} // namespace orv

// Process settings of the start-up that must not outlive their purpose.
#include "testGuiContext/StartFixes_p.h"

#include <QByteArray>
#include <QtGlobal>

#include <clocale>

namespace orv::detail {

namespace {

const char *const scaleVariable = "QT_SCALE_FACTOR";

// had tells an unset variable from one set to an empty text; qgetenv returns an empty array for
// both.
struct UserScale
{
    bool remembered = false;
    bool had = false;
    QByteArray value;
};

UserScale &userScale()
{
    static UserScale s;
    return s;
}

} // namespace

void exportScaleFactor(const QString &factor)
{
    UserScale &s = userScale();
    // Only the first export takes the snapshot. With a user value of 2 and exports of 1.25 and
    // then 1.5, the restore still gives 2.
    if (!s.remembered) {
        s.remembered = true;
        s.had = qEnvironmentVariableIsSet(scaleVariable);
        s.value = qgetenv(scaleVariable);
    }
    qputenv(scaleVariable, factor.toLatin1());
}

void restoreUserScaleFactor()
{
    UserScale &s = userScale();
    if (!s.remembered)
        return;
    if (s.had)
        qputenv(scaleVariable, s.value);
    else
        qunsetenv(scaleVariable);
    // A second restore now does nothing, and a later export takes a fresh snapshot.
    s.remembered = false;
}

void setUtf8Locale()
{
    // setlocale returns null and changes nothing when a locale is not installed.
    if (!std::setlocale(LC_ALL, "en_US.UTF-8"))
        std::setlocale(LC_ALL, "C.UTF-8");
}

} // namespace orv::detail

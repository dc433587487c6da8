/*
 * Maps numeric idents to library names and hands out the names in one common width for output.
 * addLib() fills the raw table under the mutex, and the first lookup turns it into the padded
 * display table, once for the process. Registration must therefore be over before the first
 * libNameByIdent() call; a name added later is not shown.
 */
#include <orv/OrvLibraries.h>

#include <orv/FailureChecks.h>
#include <orv/Logger.h>
#include <orv/XStringStream.h>

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <cstdio>
#include <cstring>
#include <mutex>

namespace orv {

namespace {

constexpr size_t maxNameBytes = 128;

// Built on first use: static objects of any library may register before this file's statics.
struct Registry
{
    QMutex mutex;
    QHash<unsigned, QByteArray> names;
    QHash<unsigned, QByteArray> display;
    std::once_flag displayBuilt;
};

Registry &registry()
{
    static Registry r;
    return r;
}

// Brings the names to the longest length, with an asterisk closing the shorter ones: if the
// longest has 5 bytes, "ABC" becomes "ABC *", "BASE" becomes "BASE*" and "KELVO" stays as it is.
void buildDisplayTable(Registry &r)
{
    QMutexLocker lock(&r.mutex);
    int longest = 0;
    for (const QByteArray &name : qAsConst(r.names))
        longest = qMax(longest, name.size());
    for (auto it = r.names.cbegin(); it != r.names.cend(); ++it) {
        QByteArray shown = it.value();
        if (shown.size() < longest - 1)
            shown.append(QByteArray(longest - 1 - shown.size(), ' '));
        if (it.value().size() < longest)
            shown.append('*');
        r.display.insert(it.key(), shown);
    }
}

// The idents of the framework's libraries and programs, registered when the library loads.
struct RegisterFrameworkLibraries
{
    RegisterFrameworkLibraries()
    {
        OrvLibraries::addLib(100, "BASE");
        OrvLibraries::addLib(200, "KELVO");
        OrvLibraries::addLib(300, "QARN");
        OrvLibraries::addLib(400, "FELB");
        OrvLibraries::addLib(500, "TROX");
        OrvLibraries::addLib(1000, "PROG");
    }
};

const RegisterFrameworkLibraries registerFrameworkLibraries;

} // namespace

void OrvLibraries::addLib(unsigned ident, const char *libName)
{
    if (!libName)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("libName == NULL"));
    if (std::strlen(libName) > maxNameBytes) {
        Logger::printToCout("OrvLibraries::addLib, libName.length() > 128 bytes !");
        return;
    }
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    if (r.names.contains(ident))
        Logger::printToCout(xprintF("OrvLibraries::addLib '$' already present !", libName));
    // QHash::insert replaces an existing value, so after the message above the later name wins.
    r.names.insert(ident, QByteArray(libName));
}

const char *OrvLibraries::libNameByIdent(unsigned ident)
{
    Registry &r = registry();
    std::call_once(r.displayBuilt, buildDisplayTable, std::ref(r));
    // The display table never changes once built, so it is read without the lock.
    const auto it = r.display.constFind(ident);
    if (it != r.display.cend())
        return it.value().constData();
    // One buffer per thread: the text holds only until the same thread asks for another unknown
    // ident.
    thread_local char unknown[32];
    std::snprintf(unknown, sizeof unknown, "UN-KN:%u", ident);
    return unknown;
}

} // namespace orv

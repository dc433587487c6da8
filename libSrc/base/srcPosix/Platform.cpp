#include <orv/Platform.h>

#include <orv/FileTools.h>
#include <orv/Logger.h>

#include "srcPosix/OsLayer.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <ifaddrs.h>
#include <malloc.h>
#include <memory>
#include <netinet/in.h>

namespace orv {

namespace {

// GCC gives mangled run-time names ("N3orv8XNodeDirE"); readable ones pass through unchanged.
QByteArray demangled(const char *typeName)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void *)> text(
        abi::__cxa_demangle(typeName, nullptr, nullptr, &status), std::free);
    if (status == 0 && text)
        return QByteArray(text.get());
    return QByteArray(typeName);
}

bool isAsciiAlnum(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::atomic<bool> &consoleReleased()
{
    static std::atomic<bool> released {false};
    return released;
}

} // namespace

QString deMangle(const char *typeName, bool)
{
    if (!typeName)
        return QString();
    QByteArray text = demangled(typeName);

    // Drop a pointer suffix: cut right after the letter, digit or closing template bracket
    // nearest before the first star.
    const int star = text.indexOf('*');
    if (star >= 0) {
        int i = star;
        while (i > 0 && !isAsciiAlnum(text.at(i)) && text.at(i) != '>')
            --i;
        if (i == 0)
            return QString::fromUtf8(text);
        text.truncate(i + 1);
    }
    // The name after the last blank, tab or colon outside template brackets, so that a
    // template keeps its arguments whole; the first character is never a separator.
    int depth = 0;
    for (int i = text.size() - 1; i > 0; --i) {
        const char c = text.at(i);
        if (c == '>')
            ++depth;
        else if (c == '<' && depth > 0)
            --depth;
        else if (depth == 0 && (c == ' ' || c == '\t' || c == ':'))
            return QString::fromUtf8(text.mid(i + 1));
    }
    return QString::fromUtf8(text);
}

QString deMangleFull(const char *typeName)
{
    if (!typeName)
        return QString();
    return QString::fromUtf8(demangled(typeName));
}

void hideWindowsConsole()
{
    // Nothing to detach from on POSIX; the flag keeps the once-only contract.
    consoleReleased().exchange(true);
}

bool deleteFile(const QString &path)
{
    Logger::logFormatted<DEBUG>("Tools_Win64::deleteFile, '$'", path);
    if (::remove(QFile::encodeName(path).constData()) == 0)
        return true;
    // Taken before logging, which may touch errno.
    const QString reason = get_last_error_message();
    Logger::logFormatted<ERROR>("file_tools::deleteFile not working for '$' ", path);
    Logger::logFormatted<ERROR>("$", reason);
    return false;
}

int getCurrentProcessID()
{
    return os::processId();
}

QString getLastErrorMessage()
{
    const int code = errno;
    if (code == 0)
        return QStringLiteral("ERRNO == 0");
    // The socket error of this system is errno; ETIMEDOUT stands for the connect time-out.
    if (code == ETIMEDOUT) {
        Logger::logFormatted<WARNING>(" - da timeout ! -");
        Logger::logFormatted<WARNING>(" - da timeout X ! -");
    }
    return QStringLiteral("WSAGetLastError:%1").arg(code);
}

QString get_exe_path(bool withFileName)
{
    const QString path = os::exePath();
    if (path.isEmpty() || withFileName)
        return path;
    return QFileInfo(path).absolutePath();
}

int AdapterInfos::enumAdapters()
{
    ifaddrs *list = nullptr;
    if (::getifaddrs(&list) != 0)
        return -1;
    for (ifaddrs *it = list; it; it = it->ifa_next) {
        if (!it->ifa_addr || it->ifa_addr->sa_family != AF_INET)
            continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto *in = reinterpret_cast<const sockaddr_in *>(it->ifa_addr);
        if (!::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text))
            continue;
        const QString address = QString::fromLatin1(text);
        if (address != QLatin1String("0.0.0.0"))
            addresses.push_back(address);
    }
    ::freeifaddrs(list);
    const QString loopback = QStringLiteral("127.0.0.1");
    if (std::find(addresses.begin(), addresses.end(), loopback) == addresses.end())
        addresses.push_back(loopback);
    return static_cast<int>(addresses.size());
}

void AdapterInfos::show(unsigned indent) const
{
    Logger::logFormatted<DEBUG>(indent, "adapters:$", addresses.size());
    for (const QString &address : addresses)
        Logger::logFormatted<DEBUG>(indent + 4, "adapter $", address);
}

void growHeapsInLargeSteps()
{
#if defined(__GLIBC__)
    // The pad is what each growth of a heap adds beyond the request: address space, not memory,
    // until it is used.
    mallopt(M_TOP_PAD, 4 << 20);
#endif
}

} // namespace orv

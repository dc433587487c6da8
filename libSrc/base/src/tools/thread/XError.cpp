/*
 * Packs an error into one AtomicBits word and turns it into text. A system error keeps its errno
 * in the low half; a library error has ORV_ERROR_BASE there and its own code in the high half.
 * errAsString() tells the two apart by the low half and asks the operating system layer or
 * XErrorMap for the text. iniLibrary() has to run first, or the library's own codes come out as
 * not defined.
 */
#include <orv/XError.h>
#include <orv/XLibBase.h>

#include <orv/Logger.h>
#include <orv/XStringStream.h>

#include "srcPosix/OsLayer.h"

#include <cerrno>
#include <cstdio>

namespace orv {

// Splits the low half's range: 1 to 32767 is read as an errno, anything from here up as a library
// error.
const unsigned short XError::ORV_ERROR_BASE = 32768;

XError::XError() = default;

XError::XError(const XError &other)
{
    // Copied without firing, and the emit setting follows only afterwards, so taking over an error
    // is not reported as a change.
    errorWord.set_flags(other.errorWord.flags(), false);
    errorWord.setEmitChanges(other.errorWord.isEmitChanges());
}

XError &XError::operator=(const XError &other)
{
    if (this != &other) {
        errorWord.set_flags(other.errorWord.flags(), false);
        errorWord.setEmitChanges(other.errorWord.isEmitChanges());
    }
    return *this;
}

XError::~XError() = default;

void XError::clearError()
{
    errorWord.set_flags(0, false);
}

void XError::setErrno(int error)
{
    // Also wipes the code of an earlier library error, because setLowPart() replaces the whole
    // word.
    errorWord.setLowPart(static_cast<unsigned short>(error & 0xFFFF));
}

void XError::setOrvError(unsigned short code)
{
    // The order matters: setLowPart() clears the high half, to which setHighPart() then adds. Code
    // 5 gives 0x8000 and then 0x00058000; the other way round the code would be lost.
    errorWord.setLowPart(ORV_ERROR_BASE);
    errorWord.setHighPart(code);
}

void XError::setOrvErrorTimeout()
{
    setOrvError(ORV_ERROR_TIMEOUT);
}

void XError::setOrvTruncate()
{
    setOrvError(ORV_ERROR_TRUNCATE);
}

void XError::setOrvEOF()
{
    setOrvError(ORV_ERROR_EOF);
}

bool XError::isOrvError() const
{
    const unsigned int w = errorWord.flags();
    // A bare base with code 0 does not count as an error here, whereas isOrvError(0) does match
    // it.
    return (w & 0xFFFFu) == ORV_ERROR_BASE && (w >> 16) != 0;
}

bool XError::isOrvError(unsigned short code) const
{
    const unsigned int w = errorWord.flags();
    return (w & 0xFFFFu) == ORV_ERROR_BASE && (w >> 16) == code;
}

QString XError::errAsString() const
{
    const unsigned int w = errorWord.flags();
    const unsigned int low = w & 0xFFFFu;
    const unsigned int high = w >> 16;
    // The low half decides alone: if it is 0 the result is no error, whatever the high half holds.
    if (low == 0)
        return QStringLiteral("NO-ERROR,errno==0");
    if (low >= ORV_ERROR_BASE) {
        if (high == 0)
            return QStringLiteral("ORV-ERROR-0");
        return XErrorMap::getError(high);
    }
    const QString text = os::errnoText(int(low));
    if (!text.isEmpty())
        return xprintF("$, errno:$", text, low);
    return xprintF("no error text, errno:$", low);
}

int XError::printStringErrno(const QString &text, int result)
{
    // Saved before anything else, since building strings and logging may change errno.
    const int err = errno;
    XError e;
    e.setErrno(err);
    const QString errText = e.errAsString();
    if (text.isEmpty())
        Logger::logFormatted<ERROR>(0u, errText);
    else
        Logger::logFormatted<ERROR>(0u, text + QStringLiteral(", errno:") + errText);
    // Hands the caller's result through, so a failing function can log and return in one
    // statement.
    return result;
}

// ---------------------------------------------------------------------------------------------

XErrorMap::~XErrorMap() = default;

std::map<unsigned int, QString> &XErrorMap::checkMap()
{
    // Lives for the whole process: libraries register their codes from static start-up.
    static auto *mapError = new std::map<unsigned int, QString>();
    return *mapError;
}

void XErrorMap::addError(unsigned int code, const QString &text)
{
    auto &m = checkMap();
    // The first text registered for a code wins; a later one is reported on stdout and ignored.
    if (m.count(code) != 0) {
        std::printf("XErrorMap::addError, key already present, key:%u\n", code);
        std::fflush(stdout);
        return;
    }
    m.emplace(code, text);
}

bool XErrorMap::containsError(unsigned int code)
{
    return checkMap().count(code) != 0;
}

QString XErrorMap::getError(unsigned int code)
{
    const auto &m = checkMap();
    const auto it = m.find(code);
    if (it == m.end())
        return xprintF("ORV_ERROR_* {$} NOT DEFINED", code);
    return it->second;
}

// Hands out the live map, not a copy, so changes made through it affect every later lookup.
std::map<unsigned int, QString> &XErrorMap::mapErr()
{
    return checkMap();
}

unsigned long long XErrorMap::size()
{
    return checkMap().size();
}

void XErrorMap::showErrorMap(unsigned int indent)
{
    const auto &m = checkMap();
    Logger::logFormatted<DEBUG>(indent, "XErrorMap - size():$",
                                static_cast<unsigned long long>(m.size()));
    for (const auto &entry : m)
        Logger::logFormatted<DEBUG>(indent, "$: '$'", entry.first, entry.second);
}

// ---------------------------------------------------------------------------------------------

bool XLibBase::flagInitialized = false;

void XLibBase::iniLibrary(int, char **, char **)
{
    // A repeated call would otherwise print a duplicate-key message for each code.
    if (flagInitialized)
        return;
    flagInitialized = true;
    XErrorMap::addError(ORV_ERROR_CANNOT_READ_RESOURCE, QStringLiteral("orv,cannot read resource"));
    XErrorMap::addError(ORV_ERROR_TIMEOUT, QStringLiteral("orv,timeout"));
    XErrorMap::addError(ORV_ERROR_BUFFER_EMPTY, QStringLiteral("orv,buffer empty"));
    XErrorMap::addError(ORV_ERROR_NOT_INITIALIZED, QStringLiteral("orv,object not initialized"));
    XErrorMap::addError(ORV_ERROR_TRUNCATE, QStringLiteral("orv,truncate"));
    XErrorMap::addError(ORV_ERROR_OUT_OF_RANGE, QStringLiteral("orv,index out of range"));
    XErrorMap::addError(ORV_ERROR_NUMBER_TOO_BIG, QStringLiteral("orv,number too big"));
    XErrorMap::addError(ORV_ERROR_EOF, QStringLiteral("orv,eof"));
}

} // namespace orv

#pragma once

#include <orv/AtomicBits.h>
#include <orv/base_export.h>

#include <QString>

#include <map>

namespace orv {

// The base library's framework error codes; XLibBase::iniLibrary registers their texts.
constexpr unsigned short ORV_ERROR_CANNOT_READ_RESOURCE = 100;
constexpr unsigned short ORV_ERROR_TIMEOUT = 110;
constexpr unsigned short ORV_ERROR_BUFFER_EMPTY = 120;
constexpr unsigned short ORV_ERROR_NOT_INITIALIZED = 130;
constexpr unsigned short ORV_ERROR_OUT_OF_RANGE = 140;
constexpr unsigned short ORV_ERROR_TRUNCATE = 150;
constexpr unsigned short ORV_ERROR_EOF = 160;
constexpr unsigned short ORV_ERROR_NUMBER_TOO_BIG = 170;

// One 32-bit error word: 0 is no error; a C runtime error number stands in the low half; the low
// half ORV_ERROR_BASE marks a framework error whose code stands in the high half.
class ORV_BASE_EXPORT XError
{
public:
    static const unsigned short ORV_ERROR_BASE;

    XError();
    // Copies the word and its change-event switch, nothing else.
    XError(const XError &other);
    XError &operator=(const XError &other);
    virtual ~XError();

    // Without change notification.
    void clearError();
    void setErrno(int error);
    // Reports twice to the word's callback: once for the marker, once for the code.
    void setOrvError(unsigned short code);
    void setOrvErrorTimeout();
    void setOrvTruncate();
    void setOrvEOF();

    unsigned int getErrno() const { return errorWord.lowPart(); }
    unsigned int getOrvError() const { return errorWord.highPart(); }
    bool isOK() const { return errorWord.isZeroFlags(); }
    bool isError() const { return errorWord.lowPart() != 0; }
    bool isOrvError() const;
    bool isOrvError(unsigned short code) const;
    bool isOrvTimeout() const { return isOrvError(ORV_ERROR_TIMEOUT); }
    bool isOrvTruncate() const { return isOrvError(ORV_ERROR_TRUNCATE); }
    bool isOrvEOF() const { return isOrvError(ORV_ERROR_EOF); }
    bool isOrvNumberTooBig() const { return isOrvError(ORV_ERROR_NUMBER_TOO_BIG); }

    QString errAsString() const;

    // Logs the calling thread's errno behind text and returns result unchanged.
    static int printStringErrno(const QString &text, int result);

    AtomicBits &bitFlags() { return errorWord; }

private:
    AtomicBits errorWord;
};

// The process-wide table of framework error codes and their texts. It has no lock: it is filled
// at program start, before other threads run, and only read afterwards.
class ORV_BASE_EXPORT XErrorMap
{
public:
    static void addError(unsigned int code, const QString &text);
    static bool containsError(unsigned int code);
    static QString getError(unsigned int code);
    static std::map<unsigned int, QString> &mapErr();
    static unsigned long long size();
    static void showErrorMap(unsigned int indent);

protected:
    virtual ~XErrorMap();
    static std::map<unsigned int, QString> &checkMap();
};

} // namespace orv

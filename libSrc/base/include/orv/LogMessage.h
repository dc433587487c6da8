#pragma once

#include <orv/base_export.h>

#include <orv/OrvTime.h>
#include <orv/XStringStream.h>

#include <QString>

#include <atomic>

namespace orv {

// Level bits of a log flag word (its low 16 bits); the upper 16 bits hold a library ident.
enum LOG_LEVEL : unsigned {
    FATAL = 0x0002,
    ERROR = 0x0004,
    WARNING = 0x0008,
    INFO = 0x0010,
    DEBUG = 0x0020,
    TEST = 0x0040,
    COMMAND = 0x0080,
    REQUEST = 0x0100,
    RESPONSE = 0x0200,
    EVENT = 0x0400,
    STATE = 0x0800,
    DESTRUCT = 0x1000,
};

class LogAttachment;

// One diagnostic: allocated by its builder, owned by the logger once handed over.
class ORV_BASE_EXPORT LogMessage
{
public:
    explicit LogMessage(unsigned int flags = DEBUG);
    // A copy takes no attachment; messages are duplicated through createCopy.
    LogMessage(const LogMessage &other);
    LogMessage &operator=(const LogMessage &other);

    virtual LogMessage *createCopy() const = 0;
    virtual ~LogMessage();
    // Estimated bytes held: 32 plus the attachment's memory.
    virtual unsigned long long getSize() const;
    virtual bool isQuitMessage() const;
    virtual QString toString() = 0;

    unsigned getNumber() const { return number; }
    void setNumber(unsigned n) { number = n; }
    unsigned getThreadID() const { return threadID; }
    const OrvTime &getTime() const { return time; }
    bool isMainThread() const { return mainThread; }

    // The whole flag word, library ident included.
    unsigned getLogLevel() const { return flags.load(std::memory_order_relaxed); }
    // Sets the word to level with the base library's ident.
    void setLogLevel(unsigned level);
    unsigned getSpace() const { return space; }
    void setSpace(unsigned s) { space = s; }

    // The message owns its attachment; it holds at most one.
    void attach(LogAttachment *a);
    LogAttachment *detach() const;
    LogAttachment *getAttachment() const { return attachment; }
    bool hasAttachment() const { return attachment != nullptr; }

    bool isFatal() const { return hasBit(FATAL); }
    bool isError() const { return hasBit(ERROR); }
    bool isWarning() const { return hasBit(WARNING); }
    bool isInfo() const { return hasBit(INFO); }
    bool isDebug() const { return hasBit(DEBUG); }
    bool isTest() const { return hasBit(TEST); }
    bool isCommand() const { return hasBit(COMMAND); }
    bool isRequest() const { return hasBit(REQUEST); }
    bool isResponse() const { return hasBit(RESPONSE); }
    bool isEvent() const { return hasBit(EVENT); }
    bool isState() const { return hasBit(STATE); }
    bool isDestruct() const { return hasBit(DESTRUCT); }

protected:
    // Copies the fields of other and moves its attachment here.
    void assign(const LogMessage *other);

private:
    bool hasBit(unsigned bit) const { return (getLogLevel() & bit) != 0; }
    void freeAttachment();

    unsigned number = 0;
    unsigned threadID = 0;
    OrvTime time;
    unsigned space = 0;
    bool mainThread = false;
    mutable LogAttachment *attachment = nullptr;
    std::atomic<unsigned> flags;
};

// A message with its text.
class ORV_BASE_EXPORT LogMessageString : public LogMessage
{
public:
    LogMessageString();
    LogMessageString(const QString &text);
    // The `$` formatting of format and arguments; a null format gives an empty text.
    template<typename... Args>
    LogMessageString(const char *format, const Args &...args)
        : text(xprintF(format, args...))
    { }
    LogMessageString(const LogMessageString &other);
    LogMessageString(LogMessageString &&other);
    LogMessageString &operator=(const LogMessageString &other);
    ~LogMessageString() override;

    LogMessage *createCopy() const override;
    unsigned long long getSize() const override;
    QString toString() override;

protected:
    void assign(const LogMessageString *other);

private:
    QString text;
};

// The end marker of the logger's queue.
class ORV_BASE_EXPORT LogMessageQuit : public LogMessage
{
public:
    LogMessageQuit();
    LogMessageQuit(const LogMessageQuit &other);
    LogMessageQuit &operator=(const LogMessageQuit &other);
    ~LogMessageQuit() override;

    LogMessage *createCopy() const override;
    bool isQuitMessage() const override;
    QString toString() override;
};

// The five-character text of the first level bit found (TEST, DEBUG, FATAL, ERROR, INFO, WARNING,
// COMMAND, STATE, REQUEST, EVENT, DESTRUCT, RESPONSE); empty without a level bit.
ORV_BASE_EXPORT const char *logLevelToString(unsigned word);
// " | NAME" for every level bit in bit order; valid until the calling thread calls it again.
ORV_BASE_EXPORT const char *logLevelToStringAllBits(unsigned word);
// The mask of a simple level 1 to 4; every other level lets all through.
ORV_BASE_EXPORT unsigned mapToLogLevelFlags(unsigned simpleLevel);
ORV_BASE_EXPORT unsigned getLibraryID(unsigned word);
ORV_BASE_EXPORT const char *getLibraryName(unsigned word);

} // namespace orv

/*
 * Holds what is known about one log entry and turns level bits into text. A message records thread
 * and time when it is created, since it is written later on the consumer's thread, and it may own
 * one attachment. Copy construction and assignment leave the attachment behind, while assign, and
 * createCopy through it, move it from the source. A quit message carries no content and serves as
 * the end marker of the logger's queue.
 */
#include <orv/LogMessage.h>

#include <orv/FailureChecks.h>
#include <orv/LogAttachment.h>
#include <orv/Logger.h>
#include <orv/OrvVersion.h>

#include <orv/XWorker.h>

#include <cstring>

namespace orv {

namespace {

// setLogLevel adds this to the level bits, so getLibraryID gives 100 for such a word: the upper
// half is the library, the lower half the level.
constexpr unsigned baseIdent = 100u << 16;

struct LevelName
{
    unsigned bit;
    const char *shortText;
    const char *allBitsName;
};

// In bit order.
constexpr LevelName levelNames[] = {
    {FATAL, "FATAL", "FATAL"},     {ERROR, "ERROR", "XERROR"},  {WARNING, "WARN#", "WARNING"},
    {INFO, "INFO#", "INFO"},       {DEBUG, "DEBUG", "DEBUG"},   {TEST, "TEST#", "TEST"},
    {COMMAND, "CMD##", "COMMAND"}, {REQUEST, ">>SND", "XSEND"}, {RESPONSE, "<<REC", "XRECEIVE"},
    {EVENT, "EVENT", "XEVENT"},    {STATE, "STATE", "XSTATE"},  {DESTRUCT, "~DEST", "DESTRUCT"},
};

// Bits 1 to 12, one for each row of the table above; bit 0 and the library half do not count as
// levels.
constexpr unsigned allLevels = 0x1FFE;

const char *shortText(unsigned bit)
{
    for (const LevelName &l : levelNames) {
        if (l.bit == bit)
            return l.shortText;
    }
    return "";
}

} // namespace

// mainThread is worked out from threadID, so threadID must stay declared before it in the class.
LogMessage::LogMessage(unsigned int flags)
    : threadID(getCurrentThreadID())
    , time(true)
    , mainThread(threadID == Logger::getThreadIDMain())
    , flags(flags)
{ }

// The attachment is not taken over: it has a single owner, and two messages with the same pointer
// would both delete it.
LogMessage::LogMessage(const LogMessage &other)
    : number(other.number)
    , threadID(other.threadID)
    , time(other.time)
    , space(other.space)
    , mainThread(other.mainThread)
    , flags(other.getLogLevel())
{ }

LogMessage &LogMessage::operator=(const LogMessage &other)
{
    if (this != &other) {
        number = other.number;
        threadID = other.threadID;
        time = other.time;
        space = other.space;
        mainThread = other.mainThread;
        flags.store(other.getLogLevel(), std::memory_order_relaxed);
    }
    return *this;
}

LogMessage::~LogMessage()
{
    freeAttachment();
}

unsigned long long LogMessage::getSize() const
{
    return 32 + (attachment ? static_cast<unsigned long long>(attachment->length()) : 0);
}

bool LogMessage::isQuitMessage() const
{
    return false;
}

void LogMessage::setLogLevel(unsigned level)
{
    flags.store(level | baseIdent, std::memory_order_relaxed);
}

void LogMessage::attach(LogAttachment *a)
{
    // Attaching the same object again must not free it. Otherwise the message takes ownership of
    // the new attachment and deletes its old one.
    if (a == attachment)
        return;
    freeAttachment();
    attachment = a;
}

// Callable on a const message, so that a copy can take the attachment from its source. The caller
// becomes the owner and must delete it or attach it elsewhere.
LogAttachment *LogMessage::detach() const
{
    LogAttachment *a = attachment;
    attachment = nullptr;
    return a;
}

void LogMessage::assign(const LogMessage *other)
{
    if (!other)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("lm == NULL"));
    if (other == this)
        return;
    *this = *other;
    // The attachment changes hands: afterwards the source has none.
    attach(other->detach());
}

void LogMessage::freeAttachment()
{
    delete attachment;
    attachment = nullptr;
}

LogMessageString::LogMessageString() = default;

LogMessageString::LogMessageString(const QString &text)
    : text(text)
{ }

LogMessageString::LogMessageString(const LogMessageString &other)
    : LogMessage(other)
    , text(other.text)
{ }

// Only the text is moved. The base part goes through the copy constructor, so an attachment
// remains with the source.
LogMessageString::LogMessageString(LogMessageString &&other)
    : LogMessage(other)
    , text(std::move(other.text))
{ }

LogMessageString &LogMessageString::operator=(const LogMessageString &other)
{
    LogMessage::operator=(other);
    text = other.text;
    return *this;
}

LogMessageString::~LogMessageString() = default;

LogMessage *LogMessageString::createCopy() const
{
    auto *copy = new LogMessageString();
    // Starts with an empty message and calls assign, not the copy constructor, because assign also
    // brings the attachment.
    copy->assign(this);
    return copy;
}

unsigned long long LogMessageString::getSize() const
{
    // An estimate with two bytes per character: a text of 20 characters without attachment counts
    // 32 + 10 + 40 = 82.
    return LogMessage::getSize() + 10 + 2ULL * static_cast<unsigned long long>(text.size());
}

QString LogMessageString::toString()
{
    return text;
}

void LogMessageString::assign(const LogMessageString *other)
{
    LogMessage::assign(other);
    if (other)
        text = other->text;
}

LogMessageQuit::LogMessageQuit() = default;

LogMessageQuit::LogMessageQuit(const LogMessageQuit &other)
    : LogMessage(other)
{ }

LogMessageQuit &LogMessageQuit::operator=(const LogMessageQuit &other)
{
    LogMessage::operator=(other);
    return *this;
}

LogMessageQuit::~LogMessageQuit() = default;

LogMessage *LogMessageQuit::createCopy() const
{
    auto *copy = new LogMessageQuit();
    copy->assign(this);
    return copy;
}

bool LogMessageQuit::isQuitMessage() const
{
    // The logger's loop ends at the message that answers true here.
    return true;
}

QString LogMessageQuit::toString()
{
    return QStringLiteral("QUIT");
}

const char *logLevelToString(unsigned word)
{
    // The order decides when several bits are set: a word with TEST and ERROR gives "TEST#".
    static constexpr unsigned testOrder[] = {TEST,    DEBUG, FATAL,   ERROR, INFO,     WARNING,
                                             COMMAND, STATE, REQUEST, EVENT, DESTRUCT, RESPONSE};
    for (unsigned bit : testOrder) {
        if (word & bit)
            return shortText(bit);
    }
    return "";
}

const char *logLevelToStringAllBits(unsigned word)
{
    // One buffer per thread: the returned pointer is good until the next call on the same thread,
    // so copy the text to keep it.
    thread_local char buffer[1024];
    buffer[0] = '\0';
    if (word == 0) {
        std::strcat(buffer, "ZERO");
        return buffer;
    }
    // Bits are set, but none of them is a level, for example in a word with only the library half.
    if ((word & allLevels) == 0) {
        std::strcat(buffer, "LEVEL???");
        return buffer;
    }
    for (const LevelName &l : levelNames) {
        if (word & l.bit) {
            // Each name gets the separator in front, the first one too: FATAL and ERROR give " |
            // FATAL | XERROR".
            std::strcat(buffer, " | ");
            std::strcat(buffer, l.allBitsName);
        }
    }
    return buffer;
}

unsigned mapToLogLevelFlags(unsigned simpleLevel)
{
    // Each step keeps the bits of the step below: 2 adds 0x8, 3 adds 0x410, 4 adds 0x40, and any
    // other value, 0 included, gives all levels.
    switch (simpleLevel) {
    case 1:
        return 0x1B86;
    case 2:
        return 0x1B8E;
    case 3:
        return 0x1F9E;
    case 4:
        return 0x1FDE;
    default:
        return allLevels;
    }
}

unsigned getLibraryID(unsigned word)
{
    return word >> 16;
}

const char *getLibraryName(unsigned word)
{
    // The lookup can be unset; the name is then empty.
    return OrvVersion::getOrvLibName ? OrvVersion::getOrvLibName(getLibraryID(word)) : "";
}

} // namespace orv

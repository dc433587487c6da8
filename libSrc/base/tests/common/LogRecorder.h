#pragma once

#include <orv/Appender.h>
#include <orv/CommandLine.h>
#include <orv/LogMessage.h>
#include <orv/Logger.h>

#include <QString>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace orvtest {

// An output that remembers what reached it. It runs on the logger's consumer thread; read it
// after Logger::quit, which returns once everything queued has been handed out.
class LogRecorder : public orv::Appender
{
public:
    struct Line
    {
        unsigned number;
        unsigned word;
        unsigned thread;
        unsigned space;
        QString text;
    };

    void append(orv::LogMessage *msg) override
    {
        lines.push_back({msg->getNumber(), msg->getLogLevel(), msg->getThreadID(), msg->getSpace(),
                         msg->toString()});
    }

    // The lines whose text begins with prefix, in arrival order.
    std::vector<Line> withPrefix(const QString &prefix) const
    {
        std::vector<Line> out;
        for (const Line &l : lines) {
            if (l.text.startsWith(prefix))
                out.push_back(l);
        }
        return out;
    }

    // The lines logged at a level (ERROR, WARNING, ...: the word's low 16 bits), in arrival order.
    std::vector<Line> atLevel(unsigned level) const
    {
        std::vector<Line> out;
        for (const Line &l : lines) {
            if ((l.word & 0xFFFFu) == level)
                out.push_back(l);
        }
        return out;
    }

    std::vector<Line> lines;
};

// Whether any of the texts holds part.
inline bool anyLineContains(const std::vector<std::string> &lines, const std::string &part)
{
    for (const std::string &l : lines) {
        if (l.find(part) != std::string::npos)
            return true;
    }
    return false;
}

// The logger back to the state of a fresh process (see orv::Logger::resetProcessState).
class LoggerState : public orv::Logger
{
public:
    static void reset() { resetProcessState(); }
};

// How many times startLoggerWith has started a logger in this process: a capture ends only the
// logger it started itself.
inline unsigned &loggerStarts()
{
    static unsigned n = 0;
    return n;
}

// Starts the logger with recorder as its only output; false when the logger did not start. A
// logger that was started before (and maybe quit since: it would stay stopped) is ended and reset
// first, as in a fresh process, so that the recorder is not turned away.
inline bool startLoggerWith(LogRecorder *recorder, unsigned mask = 0x1FFE)
{
    if (orv::Logger::isRunning())
        LoggerState::reset();
    ++loggerStarts();
    QList<orv::Appender *> list {recorder};
    return orv::Logger::ini(orv::CommandLine(), &list, mask);
}

// Starts the logger with a recorder as its only output; stop() ends the logger, takes the
// recorder back from it and gives the texts that reached it under a prefix, in order. The
// recorder stays readable after stop() and is freed with the capture. A capture started while
// another one records ends that one's logger: the earlier capture keeps what it had.
class LogCapture
{
public:
    explicit LogCapture(unsigned mask = 0x1FFE)
    {
        started = startLoggerWith(recorder.get(), mask);
        start = loggerStarts();
    }
    ~LogCapture() { release(); }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    std::vector<std::string> stop(const QString &prefix = QString())
    {
        release();
        std::vector<std::string> texts;
        for (const LogRecorder::Line &l : recorder->withPrefix(prefix))
            texts.push_back(l.text.toStdString());
        return texts;
    }

    const std::unique_ptr<LogRecorder> recorder = std::make_unique<LogRecorder>();
    bool started = false;

private:
    // Once the consumer has ended at the quit marker nothing writes to the recorder any more.
    void release()
    {
        if (released)
            return;
        released = true;
        if (start == loggerStarts())
            orv::Logger::quit();
        orv::Logger::getLogger().removeAppender(recorder.get());
    }

    unsigned start = 0;
    bool released = false;
};

// An output a test hands to the logger itself (with a command line of its own, or beside other
// outputs): at the end of the scope, also when an assertion ends the test early, the logger is
// ended and the output taken back and freed.
template<typename T>
class OwnedOutput
{
public:
    template<typename... Args>
    explicit OwnedOutput(Args &&...args)
        : output(std::make_unique<T>(std::forward<Args>(args)...))
    { }
    ~OwnedOutput()
    {
        orv::Logger::quit();
        orv::Logger::getLogger().removeAppender(output.get());
    }
    OwnedOutput(const OwnedOutput &) = delete;
    OwnedOutput &operator=(const OwnedOutput &) = delete;

    T *get() const { return output.get(); }
    T *operator->() const { return output.get(); }

private:
    const std::unique_ptr<T> output;
};

// The recording of startRecording: kept until the next one starts, the last for the process.
inline LogCapture *&currentRecording()
{
    static LogCapture *current = nullptr;
    return current;
}

// Starts the logger with a new recorder as its only output; a logger that does not start fails
// the test. The recorder belongs to this helper: it stays readable after Logger::quit and is
// taken back from the logger and freed when the next recording starts.
inline LogRecorder *startRecording(unsigned mask = 0x1FFE)
{
    LogCapture *&current = currentRecording();
    delete current;
    current = new LogCapture(mask);
    EXPECT_TRUE(current->started);
    return current->recorder.get();
}

// A message that counts its destruction, to see when the logger frees it.
class CountedMessage : public orv::LogMessageString
{
public:
    explicit CountedMessage(const QString &text)
        : orv::LogMessageString(text)
    { }
    ~CountedMessage() override { ++destroyed(); }
    static std::atomic<int> &destroyed()
    {
        static std::atomic<int> n {0};
        return n;
    }
};

} // namespace orvtest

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

// Starts the logger with recorder as its only output (the logger keeps its outputs for the
// process); false when the logger did not start.
inline bool startLoggerWith(LogRecorder *recorder, unsigned mask = 0x1FFE)
{
    QList<orv::Appender *> list {recorder};
    return orv::Logger::ini(orv::CommandLine(), &list, mask);
}

// Starts the logger with a new recorder as its only output; a logger that does not start fails
// the test.
inline LogRecorder *startRecording(unsigned mask = 0x1FFE)
{
    auto *recorder = new LogRecorder;
    EXPECT_TRUE(startLoggerWith(recorder, mask));
    return recorder;
}

// Starts the logger with a recorder as its only output; stop() ends the logger, takes the
// recorder back from it and gives the texts that reached it under a prefix, in order. The
// recorder stays readable after stop() and is freed with the capture.
class LogCapture
{
public:
    LogCapture() { started = startLoggerWith(recorder.get()); }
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
        orv::Logger::quit();
        orv::Logger::getLogger().removeAppender(recorder.get());
    }

    bool released = false;
};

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

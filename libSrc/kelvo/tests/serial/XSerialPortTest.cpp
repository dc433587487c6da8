/*
 * Checks an open serial port from the test's own thread, with the test playing the device on the
 * master side of a pseudo-terminal. The fixture opens the terminal and then the port at 19200
 * before each of its tests. Reading is made to end by silence, by an interrupt, by a byte cap and
 * by a time limit; the tests compare the bytes returned and, for the last three, the log line. The
 * last test needs no terminal and looks at opens that fail.
 */
#include "LogRecorder.h"
#include "PtyPair.h"

#include <orv/XSerialPort.h>

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using orv::XAtomic;
using orv::XSerialPort;
using orvtest::PtyPair;

namespace {

class SerialPortOnPty : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pty.isOpen());
        ASSERT_TRUE(port.openSerial(pty.slavePath(), 19200));
    }

    orvtest::LogCapture log;
    PtyPair pty;
    // Declared last, so the port is destroyed before the terminal it has open.
    XSerialPort port;
};

TEST_F(SerialPortOnPty, ReadsBytesAnEarlierWaitBuffered)
{
    int readyReads = 0;
    port.listenerReadyRead += [&] {
        ++readyReads;
    };
    // The wait moves all three bytes into the port's own buffer, so the read that follows finds
    // nothing new on the terminal.
    ASSERT_TRUE(pty.write("abc"));
    ASSERT_TRUE(port.waitForReadyRead(2000));
    ASSERT_EQ(port.bytesAvailable(), 3);
    // No new byte comes: the buffered ones are the answer, not an empty wait.
    EXPECT_EQ(port.readAllTheBytes(100, 50, {}), QByteArray("abc"));
    EXPECT_GT(readyReads, 0);
}

TEST_F(SerialPortOnPty, InterruptingStopsAfterTheByteAtHand)
{
    ASSERT_TRUE(pty.write("abc"));
    // The callback asks to stop the first time it is called. The byte already fetched is still
    // returned, and the next call gets the other two.
    EXPECT_EQ(port.readAllTheBytes(2000, 50, [](XAtomic<bool> &stop) { stop = true; }),
              QByteArray("a"));
    EXPECT_EQ(port.readAllTheBytes(100, 50, {}), QByteArray("bc"));
    EXPECT_EQ(log.stop(QStringLiteral("XSerialPort::readAllTheBytes, interrupted")).size(), 1u);
}

TEST_F(SerialPortOnPty, ByteCapLeavesTheRestInOrder)
{
    QByteArray bytes;
    for (int i = 0; i < 100; ++i)
        bytes.append(char(i));
    ASSERT_TRUE(pty.write(bytes));
    // The cap of 10 gives the bytes 0 to 9; the next read, without that cap, gives the 90 bytes
    // from 10 to 99.
    EXPECT_EQ(port.readAllTheBytes(2000, 100, {}, 10), bytes.left(10));
    EXPECT_EQ(port.readAllTheBytes(100, 100, {}), bytes.mid(10));
    EXPECT_EQ(log.stop(QStringLiteral("XSerialPort::readAllTheBytes, stopped at 10 bytes")).size(),
              1u);
}

TEST_F(SerialPortOnPty, TimeLimitEndsAnEndlessStream)
{
    std::atomic<bool> stop {false};
    // Sends a byte about every 5 ms, so the stream has no long pause that could end the read.
    std::thread device([&] {
        while (!stop && pty.write("x"))
            QThread::msleep(5);
    });
    QElapsedTimer t;
    t.start();
    // The last argument limits the whole read to 300 ms. The bound of 3000 below leaves room for a
    // slow machine.
    const QByteArray got = port.readAllTheBytes(1000, 200, {}, XSerialPort::defaultReadCap, 300);
    const qint64 spent = t.elapsed();
    // The flag must be set before the join, or the device thread would go on writing. Both come
    // before the checks.
    stop = true;
    device.join();
    EXPECT_FALSE(got.isEmpty());
    EXPECT_LT(spent, 3000); // the stream would go on for ever
    EXPECT_EQ(log.stop(QStringLiteral("XSerialPort::readAllTheBytes, stopped at")).size(), 1u);
}

TEST_F(SerialPortOnPty, SendsTextAsLatin1)
{
    EXPECT_TRUE(port.sendStringAsAscii(QString::fromUtf8("Grüße\r\n"), true));
    // Seven bytes, one for each character; UTF-8 would need nine. The literal is split because e
    // is a hex digit.
    EXPECT_EQ(pty.read(7, 2000),
              QByteArray("Gr\xfc\xdf"
                         "e\r\n"));
}

TEST(SerialPort, OpenFailureIsAnErrorLine)
{
    orvtest::LogCapture log;
    const struct
    {
        const char *name;
        unsigned int baud;
        const char *line;
    } cases[] = {
        // no such device
        {"/nonexistent/ttyS9", 19200,
         "XSerialPort::openSerial, cannot open ser port, params /nonexistent/ttyS9,19200 8N1"},
        // a rate the port cannot be given
        {"/dev/null", 0, "XSerialPort::openSerial, cannot open ser port, params /dev/null,0 8N1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        XSerialPort port;
        EXPECT_FALSE(port.openSerial(QString::fromLatin1(c.name), c.baud));
        EXPECT_FALSE(port.isOpen());
    }
    const std::vector<std::string> lines = log.stop(QStringLiteral("XSerialPort::openSerial"));
    // One line for each failed open, in the order of the rows.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], cases[0].line);
    EXPECT_EQ(lines[1], cases[1].line);
}

} // namespace

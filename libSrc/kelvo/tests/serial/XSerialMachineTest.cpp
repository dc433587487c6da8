/*
 * Runs the serial state machine against a pseudo-terminal: a test requests work by setting state
 * bits, the machine's worker thread serves it, and the test watches the bits, the bytes on the
 * terminal's master side and the captured log. MachineRun keeps a machine together with its
 * thread. Log capture and terminal are made before it, so both are there when the thread starts
 * and still there when it stops. The worker runs at its own pace, so its results are polled for
 * with a time limit. The first tests check the state texts and defaults and need neither thread
 * nor terminal.
 */
#include "LogRecorder.h"
#include "PtyPair.h"

#include <orv/XSerialMachine.h>
#include <orv/XWorker.h>

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <thread>

using orv::XSerialMachine;
using orvtest::PtyPair;
using orvtest::waitUntil;
using S = orv::XSerialMachineState;

namespace {

TEST(SerialMachineState, Texts)
{
    // The value 6 is 2 + 4 and so gives two names. 0x80000001 is 2147483649: its two bits have no
    // name and are printed as one unsigned decimal number. 0x40000FFE has twelve bits set and
    // gives twelve names.
    const struct
    {
        unsigned int bits;
        const char *text;
    } cases[] = {
        {0, "SER_0"},
        {S::SER_OPEN | S::SER_WANT_READ, "SER_OPEN |SER_WANT_READ"},
        // the error comes first whatever its value
        {S::SER_ERROR | S::SER_WANT_OPEN, "SER_ERROR |SER_WANT_OPEN"},
        {6, "SER_WANT_0 |SER_WANT_OPEN"},
        // only bits without a name
        {1, "SER_?:1"},
        {0x80000001u, "SER_?:2147483649"},
        {0x40000FFEu,
         "SER_WANT_0 |SER_ERROR |SER_WANT_OPEN |SER_OPEN |SER_WANT_CLOSE |SER_WANT_READ |SER_READ "
         "|SER_WANT_SEND |SER_SEND |SER_CLOSED |SER_TALK |SER_INI_TALK"},
    };
    for (const auto &c : cases) {
        // Puts the bits of the row into a failure message, which would otherwise not tell which
        // row failed.
        SCOPED_TRACE(c.bits);
        EXPECT_EQ(XSerialMachine::stateToString(c.bits).toStdString(), c.text);
    }
}

TEST(SerialMachineState, ChangeLogLine)
{
    orvtest::LogCapture log;
    // Old and new state are equal here, so no line may come of it; the count of one below belongs
    // to the second call.
    orv::showPingPongStateInfo(S::SER_OPEN, S::SER_OPEN);
    orv::showPingPongStateInfo(0, S::SER_OPEN | S::SER_WANT_READ);
    log.stop();
    const std::vector<orvtest::LogRecorder::Line> lines =
        log.recorder->withPrefix(QStringLiteral("("));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, QStringLiteral("(SER_0) => (SER_OPEN |SER_WANT_READ)"));
    EXPECT_TRUE(lines[0].word & orv::STATE);
}

TEST(SerialMachine, Defaults)
{
    // No port name and no thread: these are the values a machine has before anything is set or
    // started.
    XSerialMachine machine;
    EXPECT_EQ(machine.baud(), 19200u);
    EXPECT_EQ(XSerialMachine::stateToString(machine.getBits()), QStringLiteral("SER_0"));
    EXPECT_EQ(machine.realTypeAsString(), QStringLiteral("XSerialMachine"));
    EXPECT_TRUE(machine.portInfo().isNull());
    EXPECT_FALSE(machine.hasBytesToSend());
}

// A machine on its worker thread; the thread goes before the machine it runs.
class MachineRun
{
public:
    explicit MachineRun(const QString &portName, unsigned int baud = 19200)
    {
        // Name and rate are set while the thread is not yet running, so the worker finds them
        // complete. The port is not opened here; a test asks for that with SER_WANT_OPEN.
        machine.setPortName(portName);
        machine.setBaud(baud);
        machine.moveToThread(thread);
        thread.setWorker(&machine);
        thread.startThreadInitial();
    }
    ~MachineRun() { thread.stopThread(5000); }

    // True once all bits of set are on and all bits of clear are off at the same moment; false
    // after ms. A zero mask asks for nothing, so waitFor(0, ~0u) waits for the state 0. A state
    // that lasts less than the 2 ms between two polls can be missed.
    bool waitFor(unsigned int set, unsigned int clear = 0, int ms = 5000)
    {
        return waitUntil(
            [&] {
                // Read once, so that both masks judge the same state while the worker changes it.
                const unsigned int b = machine.getBits();
                return (b & set) == set && (b & clear) == 0;
            },
            ms);
    }
    // The worker thread serves the request later, so a test follows it with waitFor or waits for
    // the bytes.
    void request(unsigned int bits) { machine.bitsRef() += bits; }
    // Everything received, up to n bytes, taking as it comes.
    QByteArray receive(int n, int ms)
    {
        QByteArray got;
        // The result is ignored on purpose: after ms the caller gets what has come so far and
        // compares that. The predicate takes bytes away from the machine each time it runs, so
        // they must be gathered in got. The answer can be longer than n, as a whole block is taken
        // at once.
        waitUntil(
            [&] {
                got += machine.takeArReceive();
                return got.size() >= n;
            },
            ms);
        return got;
    }

    // Declared before the thread because members are destroyed in reverse order.
    XSerialMachine machine;
    orv::XThreadWorker thread;
};

QByteArray everyByteValue()
{
    // Zero, CR, LF, XON (0x11) and XOFF (0x13) are among the values, which a terminal not in raw
    // mode would change or swallow.
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    return bytes;
}

// Bytes that show a lost, doubled or moved piece anywhere.
QByteArray pattern(int n)
{
    QByteArray bytes(n, '\0');
    // The factor 7 is odd, so the low byte runs through all 256 values before it repeats; the
    // shifts make later blocks differ. Position 1 gives 7, position 257 gives 6. Position 65537
    // would give 7 again without the last term and gives 6 with it.
    for (int i = 0; i < n; ++i)
        bytes[i] = char((i * 7) ^ (i >> 8) ^ (i >> 16));
    return bytes;
}

class MachineOnPty : public ::testing::TestWithParam<unsigned int>
{
protected:
    // A failed ASSERT in SetUp keeps the test body from running.
    void SetUp() override { ASSERT_TRUE(pty.isOpen()); }

    orvtest::LogCapture log;
    PtyPair pty;
};

TEST_P(MachineOnPty, OpensAt8N1WithTheRateSet)
{
    MachineRun run(pty.slavePath(), GetParam());
    run.request(S::SER_WANT_OPEN);
    ASSERT_TRUE(run.waitFor(S::SER_OPEN));
    // Compared whole: the open request is gone and the machine goes on to want reading.
    EXPECT_EQ(run.machine.getBits(), unsigned(S::SER_OPEN | S::SER_WANT_READ));
    termios t {};
    // Line settings belong to the terminal and not to a descriptor, so the test's own slave
    // descriptor shows what the machine's port has set.
    ASSERT_TRUE(pty.slaveSettings(t));
    // Every rate other than 19200 is taken for 57600; a further rate in the suite below needs its
    // own case here.
    const speed_t speed = GetParam() == 19200 ? B19200 : B57600;
    EXPECT_EQ(cfgetispeed(&t), speed);
    EXPECT_EQ(cfgetospeed(&t), speed);
    EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_FALSE(t.c_cflag & PARENB);
    EXPECT_FALSE(t.c_cflag & CSTOPB);
    EXPECT_FALSE(t.c_cflag & CRTSCTS);
    // With software flow control on, the bytes 0x11 and 0x13 would be taken as stop and go signals
    // instead of data.
    EXPECT_FALSE(t.c_iflag & (IXON | IXOFF));
}

INSTANTIATE_TEST_SUITE_P(Rates, MachineOnPty, ::testing::Values(19200u, 57600u));

class MachineOnOpenPty : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pty.isOpen());
        run.request(S::SER_WANT_OPEN);
        ASSERT_TRUE(run.waitFor(S::SER_OPEN));
    }

    orvtest::LogCapture log;
    PtyPair pty;
    // Uses pty in its initializer and so must stay declared after it. The thread already runs when
    // SetUp begins, but the port is opened only on request.
    MachineRun run {pty.slavePath()};
};

TEST_F(MachineOnOpenPty, BytesPassBothWaysUnchanged)
{
    const QByteArray bytes = everyByteValue() + everyByteValue();
    ASSERT_TRUE(pty.write(bytes));
    EXPECT_EQ(run.receive(bytes.size(), 5000), bytes);

    // The command must be in place before the request, which sends what the array holds at that
    // time.
    run.machine.setArraySend(bytes);
    run.request(S::SER_WANT_SEND);
    EXPECT_EQ(pty.read(bytes.size(), 5000), bytes);
    // A command goes out once: the next request finds nothing to send.
    ASSERT_TRUE(waitUntil([&] { return !run.machine.hasBytesToSend(); }, 5000));
    run.request(S::SER_WANT_SEND);
    ASSERT_TRUE(run.waitFor(0, S::SER_WANT_SEND));
    // An empty answer means that the line stayed silent for the full 500 ms.
    EXPECT_EQ(pty.read(1, 500), QByteArray());
}

TEST_F(MachineOnOpenPty, UnfinishedSendIsKeptAndNotLeftQueued)
{
    // More than the terminal takes while the device reads nothing.
    const QByteArray command = pattern(4 * 1024 * 1024);
    run.machine.setArraySend(command);
    run.request(S::SER_SEND | S::SER_WANT_SEND); // the machine clears SER_SEND after the send
    ASSERT_TRUE(run.waitFor(0, S::SER_SEND | S::SER_WANT_SEND));
    // The whole command is kept, not just the unsent rest.
    EXPECT_TRUE(run.machine.arraySend() == command);
    // Asks for all 4194304 bytes, so the read uses its full second and drains what the terminal
    // had accepted. That must be a true beginning of the command.
    const QByteArray got = pty.read(command.size(), 1000);
    EXPECT_LT(got.size(), command.size());
    EXPECT_TRUE(got == command.left(got.size()));
    EXPECT_EQ(pty.read(1, 500), QByteArray()); // the rest does not trickle out later
    EXPECT_EQ(
        log.stop(QStringLiteral("XSerialMachine::_sendMessage - not all byte were written")).size(),
        1u);
}

TEST_F(MachineOnOpenPty, BurstLargerThanOneReadKeptWholeInOrder)
{
    // Far more than the terminal's queue holds, so it arrives in many reads.
    const QByteArray burst = pattern(256 * 1024);
    // The write ends only when the terminal has taken everything, so it runs beside the taking. No
    // ASSERT may stand between start and join: its return would destroy a running thread object
    // and end the program.
    std::thread device([&] { pty.write(burst); });
    const QByteArray got = run.receive(burst.size(), 30000);
    device.join();
    EXPECT_EQ(got.size(), burst.size());
    EXPECT_TRUE(got == burst);
}

TEST_F(MachineOnOpenPty, KeepsTheNewestBytesWhenNothingIsTaken)
{
    // With the cap of 1048576 the stream has 1053576 bytes, so the first 5000 must go.
    const QByteArray stream = pattern(XSerialMachine::receiveCap + 5000);
    std::thread device([&] { pty.write(stream); });
    device.join();
    const QByteArray tail = stream.right(64);
    // arReceive looks without taking. Once the buffer ends with the last 64 bytes of the stream,
    // the final block has arrived.
    ASSERT_TRUE(waitUntil([&] { return run.machine.arReceive().endsWith(tail); }, 30000));
    EXPECT_TRUE(run.machine.takeArReceive() == stream.right(XSerialMachine::receiveCap));
    EXPECT_EQ(log.stop(QStringLiteral("XSerialMachine::_readMessage, 1048576 bytes received and "
                                      "not taken, oldest dropped"))
                  .size(),
              1u);
}

TEST_F(MachineOnOpenPty, BlocksWithoutFrameStartAreDropped)
{
    run.machine.atomicCheckFrameStart = true;
    // The literal is split because a and b are hex digits and would be read as part of the escape.
    // Four bytes are sent.
    ASSERT_TRUE(pty.write("\xfe"
                          "ab\x80"));
    // Read as a block of its own before the next one comes.
    ASSERT_TRUE(waitUntil([&] { return pty.pendingInput() == 0; }, 5000));
    // An empty queue only shows that the bytes were fetched; the pause gives the machine time to
    // judge them as a block.
    QThread::msleep(500);
    // The length is given because the block begins with a zero byte, at which a plain C string
    // would end.
    ASSERT_TRUE(pty.write(QByteArray("\0xy", 3)));
    EXPECT_EQ(run.receive(3, 5000), QByteArray("\0xy", 3));
    const std::vector<std::string> lines = log.stop(QStringLiteral("XSerialMachine::_readMessage"));
    ASSERT_EQ(lines.size(), 1u);
    // The bytes are shown as signed: 0xfe is 254 - 256 = -2 and 0x80 is 128 - 256 = -128.
    EXPECT_EQ(lines[0], "XSerialMachine::_readMessage,size:4, dataAll[0] = -2, last:-128");
}

// The machine looks at the port every turn of its loop (about 220 ms).
TEST_F(MachineOnOpenPty, VanishedDeviceIsAnErrorWithinAFewTurns)
{
    ASSERT_TRUE(pty.write("x"));
    ASSERT_EQ(run.receive(1, 5000), QByteArray("x"));
    ASSERT_EQ(pty.slaveDescriptors(), 2); // the test's and the port's
    // This is the only master descriptor, so closing it hangs up the slave.
    pty.closeMaster();
    EXPECT_TRUE(run.waitFor(S::SER_ERROR, 0, 3000));
    // A second wait, because the error bit may be seen before the port is closed.
    ASSERT_TRUE(run.waitFor(S::SER_ERROR | S::SER_CLOSED, S::SER_OPEN));
    EXPECT_EQ(pty.slaveDescriptors(), 1);
    // Nothing more while the error stands.
    QThread::msleep(300);
    // Capture ends before the lines are walked, as the worker is still running.
    log.stop();
    int errors = 0;
    for (const orvtest::LogRecorder::Line &l : log.recorder->lines) {
        if (l.word & orv::ERROR) {
            ++errors;
            EXPECT_TRUE(l.text.startsWith(QStringLiteral("XSerialMachine::work, serial '")
                                          + pty.slavePath() + QStringLiteral("' lost: ")))
                << l.text.toStdString();
        }
    }
    // The loop went on turning during the pause, yet the loss is reported only once.
    EXPECT_EQ(errors, 1);
}

TEST(SerialMachine, CloseAndResetAreServedWhileInError)
{
    orvtest::LogCapture log;
    MachineRun run(QStringLiteral("/nonexistent/ttyS9"));
    run.request(S::SER_WANT_OPEN);
    // The open request stays set beside the error.
    ASSERT_TRUE(run.waitFor(S::SER_ERROR | S::SER_WANT_OPEN));
    run.request(S::SER_WANT_CLOSE);
    ASSERT_TRUE(run.waitFor(S::SER_CLOSED, S::SER_WANT_CLOSE));
    EXPECT_TRUE(run.machine.getBits() & S::SER_ERROR); // the program clears it
    run.request(S::SER_WANT_0);
    // All bits must be clear, the error among them.
    ASSERT_TRUE(run.waitFor(0, ~0u));
    const std::vector<std::string> lines =
        log.stop(QStringLiteral("XSerialMachine::_openConnection"));
    // Guards the access to the first line; there may be more than one.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(
        lines[0],
        "XSerialMachine::_openConnection, cannot open serial '/nonexistent/ttyS9' 19200/8/N/1 ");
}

} // namespace

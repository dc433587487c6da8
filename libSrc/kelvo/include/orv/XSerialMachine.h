#pragma once

#include <orv/XSerialPort.h>
#include <orv/XStateMachine.h>
#include <orv/kelvo_export.h>

#include <QByteArray>
#include <QMutex>
#include <QSerialPortInfo>
#include <QString>

namespace orv {

class XThreadWorker;

// Scopes the state bits of the serial link.
struct XSerialMachineState
{
    enum SER_STATE : unsigned int {
        SER_0 = 0,
        SER_WANT_0 = 2,
        SER_WANT_OPEN = 4,
        SER_OPEN = 8,
        SER_WANT_CLOSE = 16,
        SER_CLOSED = 32,
        SER_WANT_SEND = 64,
        SER_SEND = 128,
        SER_WANT_READ = 256,
        SER_READ = 512,
        SER_TALK = 1024,
        SER_INI_TALK = 2048,
        SER_ERROR = 0x40000000,
    };
};

extern template class ORV_KELVO_EXPORT XStateMachine<XSerialMachineState::SER_STATE>;

// The serial link: on a worker thread, opens the port at 8N1, collects the bytes that arrive and
// sends the bytes the program hands over, as the program's request bits ask. The program only
// sets bits and settings and takes the bytes received; none of it waits on the port.
class ORV_KELVO_EXPORT XSerialMachine : public XStateMachine<XSerialMachineState::SER_STATE>
{
public:
    // The most bytes kept for the program; older ones give way to newer.
    static constexpr int receiveCap = 1 << 20;

    XSerialMachine();
    ~XSerialMachine() override;

    XSerialMachine(const XSerialMachine &) = delete;
    XSerialMachine &operator=(const XSerialMachine &) = delete;

    QSerialPortInfo portInfo() const;
    void setPortInfo(const QSerialPortInfo &info);
    // The port opened while the port information is null (ptys, adapters the system does not
    // list): a name such as "ttyUSB0" or a full device path.
    QString portName() const;
    void setPortName(const QString &name);
    unsigned int baud() const;
    void setBaud(unsigned int baud);

    QByteArray arraySend() const;
    void setArraySend(const QByteArray &bytes);
    bool hasBytesToSend() const;
    void clearBytesToSend();

    QByteArray arReceive() const;
    void setArReceive(QByteArray &bytes);
    // Every byte received so far, cleared together with SER_READ, so that none arriving meanwhile
    // is lost. SER_READ may still stand for bytes taken here: the next take is then empty.
    QByteArray takeArReceive();

    // Into the thread that runs work(); call before that thread starts.
    void moveToThread(XThreadWorker &worker);

    static QString stateToString(unsigned int bits);

    int work() override;
    QString realTypeAsString() const override;

    // Drops every received block whose first byte is not 0.
    XAtomic<bool> atomicCheckFrameStart;

protected:
    bool _openConnection(AtomicBits &bits);
    bool _closeConnection(AtomicBits &bits);
    bool _readMessage();
    bool _sendMessage();

private:
    QString nameToOpen() const;
    // After a port call: a port that failed or vanished is closed, with SER_ERROR.
    bool dropLostPort(AtomicBits &bits);

    mutable QMutex mutex;
    XSerialPort port;
    QSerialPortInfo info;
    QString name;
    unsigned int baudRate = 19200;
    QByteArray bytesToSend;
    // Counts replacements of bytesToSend, so a send empties only what it wrote.
    unsigned long long sendGeneration = 0;
    QByteArray bytesReceived;
    bool overflowReported = false;
};

// Logs a change of the state word at STATE; equal words log nothing.
ORV_KELVO_EXPORT void showPingPongStateInfo(unsigned int first, unsigned int second);

} // namespace orv

#pragma once

#include <orv/XEventListener.h>
#include <orv/base_export.h>

#include <QProcess>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

namespace orv {

// The outcome of a synchronous child-process run.
struct ORV_BASE_EXPORT XProcessResult
{
    QProcess::ProcessState state = QProcess::NotRunning;
    long long pid = -1;
    int exitCode = 0;
    bool crashed = false;
    QString output;
    QString outputError;
    QProcess::ProcessError error = QProcess::UnknownError;
    unsigned long long mcDuration = 0;

    bool is_valid() const { return exitCode == 0; }
    explicit operator bool() const { return is_valid(); }
    bool has_output() const { return !output.isEmpty(); }
    bool has_output_error() const { return !outputError.isEmpty(); }
    // The texts without one trailing line end.
    QString get_out() const;
    QString get_err_out() const;
    QString get_out_elided(unsigned head, unsigned tail) const;
    QString format_time() const;
    void show(unsigned indent, bool withOutput) const;
    QString toString() const { return QString(); }
};

// A child process: arguments from one text line, environment from "--name value" pairs, start
// time and process id remembered, state changes, errors and the end reported to listener lists.
class ORV_BASE_EXPORT XProcess : public QProcess
{
public:
    XProcess();
    ~XProcess() override;

    void start(const QString &program, const QStringList &arguments,
               QIODevice::OpenMode mode = QIODevice::ReadWrite);
    void start(const QString &command, QIODevice::OpenMode mode = QIODevice::ReadWrite);
    void start(QIODevice::OpenMode mode = QIODevice::ReadWrite);

    // The child's environment: the current environment plus the pairs of text.
    void addEnv(const QString &text);
    // Puts the folder in front of this program's own search path (children inherit it).
    static void addToPath(const QString &folder);
    static QStringList getArgs(const QString &text, bool singleQuotes);
    void setArgs(const QString &text, bool singleQuotes);
    // A console window of its own for the child. This system opens no console windows for
    // children, so the child's output stays captured.
    void setWindowsConsoleWin();

    bool isNotRunning() const { return state() == QProcess::NotRunning; }
    bool isStarting() const { return state() == QProcess::Starting; }
    bool isRunning() const { return state() == QProcess::Running; }
    long long processId() const { return QProcess::processId(); }
    long long processId_past() const { return processIdPast; }
    unsigned long long mcProcessTimeStart() const { return mcStart; }
    unsigned long long mcProcessTimeConsumption() const;

    static QString processErrorToString(QProcess::ProcessError error);
    static QString processStateToString(QProcess::ProcessState state);
    QString processErrorAsString() const { return processErrorToString(QProcess::error()); }
    QString processStateAsString() const { return processStateToString(state()); }

    QString read_utf8_answer();
    QString read_utf8_error();

    // Runs the process to its end (30 s to start, 10 min to finish). A start failure or a
    // time-out gives exit code -1; the process keeps running after a time-out.
    XProcessResult sync_process_result(int);

    QString toString() const;
    static void showArgs(unsigned indent, const QStringList &arguments);
    void showEnv(unsigned indent) const;
    void show_before_running(unsigned indent, bool withEnvironment) const;

    XEventListener<std::function<void()>> listenerStateChanged;
    XEventListener<std::function<void()>> listenerError;
    XEventListener<std::function<void(QProcess::ProcessError)>> listenerProcessError;
    XEventListener<std::function<void(bool)>> listenerExit;

    static std::atomic<bool> atomicFlagDebug;

private:
    long long processIdPast = 0;
    unsigned long long mcStart = 0;
};

} // namespace orv

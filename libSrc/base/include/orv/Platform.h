#pragma once

#include <orv/base_export.h>

#include <QString>

#include <functional>
#include <vector>

class QUrl;

namespace orv {

// The class name out of a run-time type name: "orv::XNodeDir" and pointer types give "XNodeDir";
// a template keeps its arguments ("GuiArray<unsigned int>").
// The flag is kept for callers and has no effect.
ORV_BASE_EXPORT QString deMangle(const char *typeName, bool flag = false);
// The whole readable type name; empty for null.
ORV_BASE_EXPORT QString deMangleFull(const char *typeName);

// Releases the console once per process. A POSIX process has no console window of its own, so
// standard output stays open; later calls do nothing.
ORV_BASE_EXPORT void hideWindowsConsole();

ORV_BASE_EXPORT bool deleteFile(const QString &path);
ORV_BASE_EXPORT int getCurrentProcessID();

// "ERRNO == 0" when errno is clear, else "WSAGetLastError:<code>" with the socket error (errno
// here).
ORV_BASE_EXPORT QString getLastErrorMessage();

// Full path of the running program, or its folder (without trailing "/") when withFileName is
// false.
ORV_BASE_EXPORT QString get_exe_path(bool withFileName);

// Asks the desktop's file manager to show the item: a folder opened, a file selected in its
// folder. False when no file manager can be asked. Otherwise the request is on its way, and
// onRefused runs later in the calling thread (which needs an event loop) if the file manager
// answers with an error.
ORV_BASE_EXPORT bool showInFileManager(const QString &path, std::function<void()> onRefused);

// Whether a graphical start cannot find a display: the platform (the command line's
// "-platform", else QT_QPA_PLATFORM) is unset, xcb or wayland, and neither DISPLAY nor
// WAYLAND_DISPLAY is set. Other platforms (offscreen, minimal, vnc, ...) need none.
ORV_BASE_EXPORT bool isDisplayMissing(int argc, char **argv);
// "<program>: no display (...)", the line a start without display ends with (exit code 1).
ORV_BASE_EXPORT QString noDisplayLine(const QString &program);

// While it lives, a fatal stop of Qt's platform plugin (a display named but not reachable) ends
// the process with the no-display line on standard error and exit code 1; Qt's other messages
// pass on unchanged.
class ORV_BASE_EXPORT PlatformStartGuard
{
public:
    explicit PlatformStartGuard(const QString &program);
    ~PlatformStartGuard();
    PlatformStartGuard(const PlatformStartGuard &) = delete;
    PlatformStartGuard &operator=(const PlatformStartGuard &) = delete;
};

// File names on this system are bytes. While this is on (from the start where the system's names
// are UTF-8), a name that is not valid UTF-8 reaches Qt with each byte that begins no character
// as a lone surrogate U+DC80 to U+DCFF, which turns back into the same byte wherever Qt encodes a
// name for the file system, so such files are listed, opened and shown like any other. Off, Qt
// leaves them out of folder listings. Returns whether it is on afterwards.
ORV_BASE_EXPORT bool setCarryingRawFileNames(bool on);
ORV_BASE_EXPORT bool isCarryingRawFileNames();
// The "file" URL of a path, percent-encoded from the bytes the system names it by: a name that is
// not UTF-8 still gives the URL of that very file, where a URL made from the text would not.
ORV_BASE_EXPORT QUrl fileUrl(const QString &path);
// Why the system refuses the path, in its own words ("File name too long", "No such file or
// directory", ...); empty when the path names something that exists.
ORV_BASE_EXPORT QString pathRefusal(const QString &path);
// Why the system will not list the folder's entries, in its own words ("Permission denied", "Not
// a directory", ...); empty when they can be listed.
ORV_BASE_EXPORT QString folderRefusal(const QString &path);
// Why the system will not let the file be read, in its own words ("Permission denied", "Is a
// directory", ...); empty when it can be opened for reading.
ORV_BASE_EXPORT QString fileRefusal(const QString &path);
// Why the system will not start the program, in its own words ("No such file or directory",
// "Permission denied"): a path with a "/" is taken from folder when relative, a bare name is
// looked up on the PATH as a start looks it up. Empty when it names a program that can run.
ORV_BASE_EXPORT QString programRefusal(const QString &program, const QString &folder);

// Lets the C library grow its heaps in steps of megabytes instead of pages. Threads that keep
// many small records (a scan of a large tree) otherwise stop every other thread of the process at
// each step, while the system remaps the heap. Programs call it once at their start.
ORV_BASE_EXPORT void growHeapsInLargeSteps();

// The program that opens a terminal window: the one TERMINAL names (a program, never a command
// line), else the desktop's x-terminal-emulator. It takes no folder: start it in the folder.
ORV_BASE_EXPORT QString terminalProgram();
// Why the terminal did not start, for the user: the system's reason and, while TERMINAL is unset,
// that TERMINAL names the terminal program to use.
ORV_BASE_EXPORT QString terminalProblem(const QString &reason);

// Why the desktop could not open a file or a web address (QDesktopServices::openUrl gave false),
// in words for the user.
ORV_BASE_EXPORT QString desktopOpenerProblem(bool webAddress);

// Where TZ is unset, sets it to the system's zone file (":/etc/localtime"), so that each local
// time no longer looks at that file again (a stat per conversion: 100,000 file dates take 0.7 s
// instead of 40 ms). The zone stays the one of the start. Call it first in main, before any
// thread runs; true when TZ is set afterwards.
ORV_BASE_EXPORT bool pinLocalTimeZone();

// The requests to end that a desktop or a terminal sends (SIGTERM at logout and shutdown, SIGHUP
// when the terminal goes, SIGINT for Ctrl+C), caught from the first call on and written as one
// byte each to a pipe, so that an event loop can watch it and end the program as its own quit
// does. The descriptor to watch for reading, or -1 when the pipe cannot be made (the signals keep
// their default action then).
ORV_BASE_EXPORT int quitSignalDescriptor();
// The number of one signal caught and not yet taken, 0 when there is none; never blocks.
ORV_BASE_EXPORT int takeQuitSignal();

// The IPv4 addresses of the network interfaces.
struct ORV_BASE_EXPORT AdapterInfos
{
    std::vector<QString> addresses;

    // Appends the addresses found (loopback last unless already there); returns their count, or an
    // error value (-1 when the interfaces cannot be read).
    int enumAdapters();
    void show(unsigned indent) const;
};

} // namespace orv

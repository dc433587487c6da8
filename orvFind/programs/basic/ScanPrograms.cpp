// Programs that drive the directory scan without the application's main window.

#include <orv/FileTools.h>
#include <orv/KernelGUI.h>
#include <orv/Logger.h>
#include <orv/NumberFormat.h>
#include <orv/OrvTime.h>
#include <orv/PreviewAscii.h>
#include <orv/TestGuiContext.h>
#include <orv/XDirInfo.h>

using namespace orv;

namespace {

// A timed recursive scan of "--open" and a timed copy of its result; logs only.
int dirInfo(KernelGUI &kernel)
{
    kernel.addMustHaveKeys(QStringLiteral("open"));
    if (!kernel.checkKeys())
        return kernel.showExample(QStringLiteral("--open /data/myData"), QString());
    const QString path = kernel.getStringExt(QStringLiteral("open"), QString());
    Logger::logFormatted<DEBUG>("Recursive scan <<<$>>>", path);
    // An empty scan of a folder that is not there would read as a result.
    if (!dirExists(path)) {
        Logger::logFormatted<ERROR>("folder <<<$>>> does not exist", path);
        return 4;
    }

    unsigned long long start = getMicroseconds();
    XDirInfo copy;
    XDirInfo scanned;
    scanned.path = path;
    scanned.scan_dir(path);
    // The summary counts text files as the text preview knows them.
    const auto extensions = PreviewAscii::get_text_file_extensions();
    scanned.textExtensions.insert(extensions.begin(), extensions.end());
    scanned.setupTextFiles();
    QString text = scanned.toString();
    Logger::logFormatted<DEBUG>("Recursive scan within:$ sec, DirInfo:{$}",
                                formatMicrosecond_as_Sec(getMicroseconds() - start), text);

    start = getMicroseconds();
    copy = scanned;
    const unsigned long long copied = getMicroseconds() - start;
    Logger::logFormatted<DEBUG>("Copy of DirInfo in $ sec, di:{$}",
                                formatMicrosecond_as_Sec(copied), copy.toString());
    return 0;
}

const TestGuiContextAdder dirInfoProgram(dirInfo, QStringLiteral("dirInfo"), QString());

} // namespace

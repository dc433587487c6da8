// Fonts of XTools.
#include <orv/XTools.h>

#include <orv/Logger.h>
#include <orv/NumberFormat.h>
#include <orv/OrvTime.h>

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

namespace orv {

namespace {

const char *const defaultFontFiles[] = {
    ":/res/fonts/source-code-pro/SourceCodePro-ExtraLight.ttf",
    ":/res/fonts/source-code-pro/SourceCodePro-Light.ttf",
    ":/res/fonts/source-code-pro/SourceCodePro-Regular.ttf",
    ":/res/fonts/source-code-pro/SourceCodePro-Semibold.ttf",
    ":/res/fonts/source-code-pro/SourceCodePro-Bold.ttf",
    ":/res/fonts/source-code-pro/SourceCodePro-Black.ttf",
};

} // namespace

void XTools::loadGUIFonts(const QString &family, int pointSize, bool antialias,
                          const std::vector<QString> &files)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        Logger::logFormatted<ERROR>("XTools::loadGUIFonts, '$' - no application object", family);
        return;
    }
    const unsigned long long t0 = getMicroseconds();
    std::vector<QString> list = files;
    if (list.empty()) {
        for (const char *f : defaultFontFiles)
            list.emplace_back(QLatin1String(f));
    }
    QFontDatabase::removeAllApplicationFonts();
    int loaded = 0;
    for (const QString &file : list) {
        if (QFontDatabase::addApplicationFont(file) >= 0) {
            ++loaded;
            if (isDebug())
                Logger::logFormatted<DEBUG>("added '$'", file);
        } else {
            Logger::logFormatted<DEBUG>(
                "loadTTF: QFontDatabase::addApplicationFont: Can not load_thumb the font '$'",
                file);
        }
    }
    Logger::logFormatted<DEBUG>("XTools::loadGUIFonts, '$', $ fonts loaded in $ sec", family,
                                loaded, formatMicrosecond_as_Sec(getMicroseconds() - t0));
    QFont font(family, -1, -1, false);
    // Qt refuses sizes below 1 with a warning; the font keeps its own then.
    if (pointSize > 0)
        font.setPointSize(pointSize);
    font.setStyleStrategy(antialias ? QFont::PreferAntialias : QFont::NoAntialias);
    QApplication::setFont(font);
}

} // namespace orv

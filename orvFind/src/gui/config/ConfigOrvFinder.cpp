/*
 * Keeps the application's settings in one record and moves it to and from a configuration node.
 * The constructor sets the values that depend on the machine and the environment. fromNode then
 * replaces them by what the node holds, with a fallback per key, and toNode writes the record back
 * under the same keys, so a key renamed in one of the two must be renamed in the other. The text
 * extensions and the hidden folders are sets in memory and joined strings in the node.
 * flagDarkTheme takes no part in either direction.
 */
#include "gui/config/ConfigOrvFinder.h"

#include <orv/FailureChecks.h>
#include <orv/Logger.h>
#include <orv/PreviewAscii.h>
#include <orv/Replacer.h>
#include <orv/Tokenizer.h>
#include <orv/XNode.h>
#include <orv/XTokenizer.h>
#include <orv/XTools.h>

#include <algorithm>

using namespace orv;

// Constructed during static initialization, so the constructor must not rely on other global
// objects being set up already.
WinFinderConfig winFinderConfig;

namespace {

// Built in the comma-separated form of the "ext" value, so that fromNode can pass either text
// through ext_from_string.
QString defaultTextExtensions()
{
    QString text;
    for (const QString &ext : PreviewAscii::get_text_file_extensions())
        text += ext + QLatin1Char(',');
    return text;
}

// The configuration keeps absolute paths: a data folder moved since, another XDG_DATA_HOME or
// another home would leave them pointing into a folder that is gone. Such a path gives way to
// the one of this start; a path whose folder is there is the user's choice and stays.
QString keptOrCurrent(const char *key, const QString &kept, const QString &current, bool isFile)
{
    // For a file the folder around it is tested, so a file that is merely absent from an existing
    // folder does not count as moved.
    const auto folderOf = [isFile](const QString &path) {
        return isFile ? QFileInfo(path).absolutePath() : path;
    };
    // The kept path changes only when its folder is gone and the current folder exists. With kept
    // "/old/cfg/a.xml", current "/new/cfg/a.xml", no "/old/cfg" but a "/new/cfg", the result is
    // the current path; if "/new/cfg" is absent too, the kept one stays.
    if (kept.isEmpty() || kept == current || dirExists(folderOf(kept))
        || !dirExists(folderOf(current)))
        return kept;
    Logger::logFormatted<WARNING>("WinFinderConfig::fromNode, $ '$': the folder '$' is gone, "
                                  "taking '$'",
                                  key, kept, folderOf(kept), current);
    return current;
}

} // namespace

WinFinderConfig::WinFinderConfig()
    : countThreads(count_hardware_threads(8))
{
    // On Windows the two parts join to one path, such as "C:" and "\Users\name".
    startFolder = getEnv("HOMEDRIVE") + getEnv("HOMEPATH");
    homeFolder = XTools::get_home_dir_string();
    // Without the Windows pair the start folder is the home folder.
    if (startFolder.isEmpty())
        startFolder = homeFolder;
}

void WinFinderConfig::fromNode(XNode *nConfig)
{
    if (!nConfig)
        nullPointerHandling(__FILE__, __LINE__, "nConfig == NULL");
    XNode *textFiles = nConfig->getCreateNode("TextFiles", QString(), nullptr);
    QString ext = textFiles->getString("ext", QString());
    // A missing key and a key saved empty are treated alike: both give the built-in list.
    if (ext.isEmpty())
        ext = defaultTextExtensions();
    ext_from_string(ext);

    // Where the fallback is the field itself, a missing key leaves the value as it was; where it
    // is a literal, a missing key resets the field to it.
    flagUseRootFolder = nConfig->isBool("flagUseRootFolder", false);
    root = nConfig->getBase64String("root", QString());
    flagUseFilter = nConfig->isBool("flagUseFilter", flagUseFilter);
    flagTreeDirOnly = nConfig->isBool("flagTreeDirOnly", false);
    flagTreeDateSize = nConfig->isBool("flagTreeDateSize", false);
    flagTreeMouseOverInfo = nConfig->isBool("flagTreeMouseOverInfo", true);
    flagRuler = nConfig->isBool("flagRuler", flagRuler);
    flagAutoWrap = nConfig->isBool("flagAutoWrap", flagAutoWrap);
    flagStatusBar = nConfig->isBool("flagStatusBar", flagStatusBar);
    flagConfirmQuit = nConfig->isBool("flagConfirmQuit", flagConfirmQuit);
    flag_ov_read_only = nConfig->isBool("flag_ov_read_only", flag_ov_read_only);
    flag_ov_trad_chinese = nConfig->isBool("flag_ov_trad_chinese", flag_ov_trad_chinese);
    flagPropAutoLoad = nConfig->isBool("flagPropAutoLoad", flagPropAutoLoad);
    // The field has 64 bits and the node's value 32, hence the cast here and in toNode.
    max_file_size_auto_calc_checksums =
        nConfig->getUInt("max_file_size_auto_calc_checksums",
                         static_cast<uint32_t>(max_file_size_auto_calc_checksums));
    timeout_test_process = nConfig->getUInt("timeout_test_process", timeout_test_process);
    filterBits = nConfig->getUInt("filterBits", filterBits);
    scope = nConfig->getUInt("scope", scope);
    flagRegEx = nConfig->isBool("flagRegEx", flagRegEx);
    // The fallback is bit 25 plus bit 26 (0x02000000 + 0x04000000), which the settings dialog
    // shows as SHIFT and CTRL.
    HotkeyCyclePreviews = nConfig->getUInt("HotkeyCyclePreviews", 0x06000000);
    countThreads = nConfig->getUInt("countThreads", countThreads);
    // 0 and 65 both become 2. That 0 never stays here matters: exec_stand_alone of the settings
    // dialog returns a record with 0 threads to say it was cancelled.
    if (countThreads < 1 || countThreads > 64) {
        Logger::logFormatted<ERROR>(
            "WinFinderConfig::fromNode, countThreads:$, allowed range 1...64, set to 2",
            countThreads);
        countThreads = 2;
    }
    fontSizeHexView = nConfig->getUInt("fontSizeHexView", 14);
    fontSize = nConfig->getUInt("fontSize", fontSize);

    std::unordered_set<QFileInfo, QHashFileInfo> folders;
    // The tokenizer refers into the text: it must outlive the loop.
    const QString filterText = nConfig->getBase64String("filter", QString());
    XTokenizer pieces(filterText, QStringLiteral(";"), false, false);
    while (pieces) {
        const QString path = pieces.nextToken().toString();
        if (!path.isEmpty())
            folders.insert(QFileInfo(path));
    }
    filter = std::move(folders);
    // An empty list, whether missing or saved empty, turns into the default folders. Showing all
    // folders is done with flagUseFilter, not with an empty list.
    if (filter.empty())
        filter = default_filter_dirs();

    // A missing key gives false, although a newly constructed record starts with true.
    flagUseStartFolder = nConfig->isBool("flagUseStartFolder", false);
    startFolder = nConfig->getBase64String("startFolder", startFolder);
    // Only this path and openWithConfig are checked for a vanished folder; startFolder and root
    // are taken as they were saved.
    homeFolder = keptOrCurrent("homeFolder", nConfig->getBase64String("homeFolder", homeFolder),
                               XTools::get_home_dir_string(), false);
    const QString openWith = default_open_with_file();
    openWithConfig = keptOrCurrent("openWithConfig", nConfig->getString("openWithConfig", openWith),
                                   openWith, true);
}

void WinFinderConfig::toNode(XNode *nConfig) const
{
    if (!nConfig)
        nullPointerHandling(__FILE__, __LINE__, "nConfig == NULL");
    // Written unsorted: the order follows the hash set and means nothing to the reader.
    nConfig->getCreateNode("TextFiles", QString(), nullptr)->setString("ext", ext_as_string(false));
    nConfig->setBool("flagUseRootFolder", flagUseRootFolder);
    nConfig->setBase64String("root", root);
    nConfig->setBool("flagUseFilter", flagUseFilter);
    nConfig->setBool("flagTreeDirOnly", flagTreeDirOnly);
    nConfig->setBool("flagTreeDateSize", flagTreeDateSize);
    nConfig->setBool("flagTreeMouseOverInfo", flagTreeMouseOverInfo);
    nConfig->setBool("flagRuler", flagRuler);
    nConfig->setBool("flagAutoWrap", flagAutoWrap);
    nConfig->setBool("flagStatusBar", flagStatusBar);
    nConfig->setBool("flagConfirmQuit", flagConfirmQuit);
    nConfig->setBool("flag_ov_read_only", flag_ov_read_only);
    nConfig->setBool("flag_ov_trad_chinese", flag_ov_trad_chinese);
    nConfig->setBool("flagPropAutoLoad", flagPropAutoLoad);
    nConfig->setUInt("max_file_size_auto_calc_checksums",
                     static_cast<uint32_t>(max_file_size_auto_calc_checksums));
    nConfig->setUInt("timeout_test_process", timeout_test_process);
    nConfig->setUInt("filterBits", filterBits);
    nConfig->setUInt("scope", scope);
    nConfig->setBool("flagRegEx", flagRegEx);
    nConfig->setUInt("HotkeyCyclePreviews", HotkeyCyclePreviews);
    nConfig->setUInt("countThreads", countThreads);
    nConfig->setUInt("fontSizeHexView", fontSizeHexView);
    nConfig->setUInt("fontSize", fontSize);
    nConfig->setBase64String("filter", filter_as_string());
    nConfig->setBool("flagUseStartFolder", flagUseStartFolder);
    nConfig->setBase64String("startFolder", startFolder);
    nConfig->setBase64String("homeFolder", homeFolder);
    nConfig->setString("openWithConfig", openWithConfig);
}

// Adds to the set and does not empty it first, so a caller that wants to replace the extensions
// clears the set before. Empty text returns false and leaves the set as it is.
bool WinFinderConfig::ext_from_string(const QString &text)
{
    if (text.isEmpty()) {
        Logger::logFormatted<ERROR>("WinFinderConfig::ext_from_string, EMPTY");
        return false;
    }
    Tokenizer pieces(text, QStringLiteral(", "), false);
    while (pieces.hasMoreToken())
        textFileExtensions.insert(pieces.nextToken());
    return true;
}

QString WinFinderConfig::ext_as_string(bool sorted) const
{
    QStringList list;
    for (const QString &ext : textFileExtensions)
        list.append(ext);
    if (sorted)
        std::sort(list.begin(), list.end());
    return list.join(QLatin1Char(','));
}

// Absolute paths keep their meaning when the next start has another working directory. The ';' is
// the separator fromNode splits at.
QString WinFinderConfig::filter_as_string() const
{
    QStringList list;
    for (const QFileInfo &dir : filter)
        list.append(dir.absoluteFilePath());
    return list.join(QLatin1Char(';'));
}

// Folders that do not exist are left out, so on a system without them the set is empty.
std::unordered_set<QFileInfo, QHashFileInfo> WinFinderConfig::default_filter_dirs()
{
    std::unordered_set<QFileInfo, QHashFileInfo> dirs;
    for (const char *path : {"/proc", "/sys", "/dev", "/run"}) {
        const QFileInfo dir(QString::fromLatin1(path));
        if (dir.isDir())
            dirs.insert(dir);
    }
    return dirs;
}

QString WinFinderConfig::default_open_with_file()
{
    return XTools::get_absolute_config_file_path(QStringLiteral("exported-programs2.xml"))
        .absoluteFilePath();
}

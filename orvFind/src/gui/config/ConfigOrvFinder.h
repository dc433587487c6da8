#pragma once

#include <orv/FileTools.h>

#include <QFileInfo>
#include <QString>

#include <cstdint>
#include <unordered_set>

namespace orv {
class XNode;
}

// The settings of the file-search application that are not a window's own state, kept in the
// "Config" node of the program's configuration file. One global instance, used on the GUI thread.
class WinFinderConfig
{
public:
    bool flagUseFilter = true;
    bool flagTreeDirOnly = false;
    bool flagTreeDateSize = false;
    bool flagTreeMouseOverInfo = true;
    bool flagDarkTheme = false;
    bool flagStatusBar = false;
    bool flagConfirmQuit = false;
    bool flag_ov_read_only = true;
    bool flag_ov_trad_chinese = false;
    std::unordered_set<QString, orv::QHashString> textFileExtensions;
    std::unordered_set<QFileInfo, orv::QHashFileInfo> filter;
    uint32_t countThreads = 8;
    uint32_t filterBits = 32;
    uint32_t scope = 1;
    bool flagRegEx = true;
    uint32_t fontSizeHexView = 14;
    uint32_t fontSize = 14;
    bool flagRuler = true;
    bool flagAutoWrap = false;
    uint32_t HotkeyCyclePreviews = 0x06000000;
    bool flagUseStartFolder = true;
    QString startFolder;
    QString homeFolder;
    bool flagUseRootFolder = false;
    QString root;
    bool flagPropAutoLoad = true;
    uint64_t max_file_size_auto_calc_checksums = 3;
    QString openWithConfig;
    uint32_t timeout_test_process = 30;

    WinFinderConfig();
    WinFinderConfig(const WinFinderConfig &) = default;
    WinFinderConfig(WinFinderConfig &&) = default;
    WinFinderConfig &operator=(const WinFinderConfig &) = default;
    WinFinderConfig &operator=(WinFinderConfig &&) = default;
    ~WinFinderConfig() = default;

    void fromNode(orv::XNode *nConfig);
    void toNode(orv::XNode *nConfig) const;

    bool ext_from_string(const QString &text);
    QString ext_as_string(bool sorted) const;
    QString filter_as_string() const;
    // The folders hidden in the file tree by default: those of /proc, /sys, /dev and /run that
    // exist.
    static std::unordered_set<QFileInfo, orv::QHashFileInfo> default_filter_dirs();
    // Where the open-with file lies when the configuration names none: in the configuration
    // folder of the running GUI program.
    static QString default_open_with_file();
};

extern WinFinderConfig winFinderConfig;

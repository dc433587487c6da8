#pragma once

#include <orv/kelvo_export.h>

#include <orv/XNode.h>

#include <QDir>
#include <QFileInfo>
#include <QString>

namespace orv {

// The root of a program's configuration tree: framework-wide values as attributes, one child per
// program. The static members work on the root of the running GUI kernel.
class ORV_KELVO_EXPORT OrvaneEngine : public XNode
{
public:
    // The name attribute that marks a root as this framework's configuration.
    static const QString strConfigName;
    static const QString strType;

    OrvaneEngine() = default;
    ~OrvaneEngine() override;

    int font_scale() const;
    // Percent; outside 100 to 300 it is written as 100.
    void set_font_scale(int percent);
    double getVersionNumber() const;
    void setVersionNumber(double version);
    QString get_lang() const;
    void set_lang(const QString &lang);
    bool isReadConfigInfo() const;
    void setReadConfigInfo(bool on);
    bool is_initial_state() const;

    static int getFontScale();
    static void setFontScale(int percent);
    static double getFontScaleFactor();
    // 1.0 to 3.0; any other factor is logged and not stored.
    static void setFontScaleFactor(double factor);
    // The next start replaces the file by the default tree.
    static void set_config_to_initial_state();
    static QFileInfo get_absolute_file_path();
    static QDir get_absolute_dir();

private:
    static OrvaneEngine &running();
};

// Node factory of the configuration file: the root element becomes an OrvaneEngine.
class ORV_KELVO_EXPORT CreatorNodesOrvTest : public XmlNodeCreator
{
public:
    ~CreatorNodesOrvTest() override;
    XNode *create(const QString &type) const override;
};

} // namespace orv

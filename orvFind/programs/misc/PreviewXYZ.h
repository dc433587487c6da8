#pragma once

#include <orv/Preview.h>

namespace orv {
class XLabel;
class XPanel;
} // namespace orv

namespace testKelvo::diaSelImageExtendedPlugin_Test {

// The worked example of a preview plug-in: files with the extension xyz, shown as their name
// and size on a label.
class PreviewXYZ : public orv::Preview
{
public:
    PreviewXYZ();

    // In the slot order of the preview interface.
    bool open_file(const QFileInfo &file) override;
    QString name() override;
    void from_node(orv::XNode *node) override;
    ~PreviewXYZ() override;
    QWidget *widget_preview() override;
    unsigned int get_category() const override;
    void ini() override;
    QFileInfo file_info() override;
    QString type() override;
    QString author() override;
    QString toString() override;

    orv::XLabel *label() const { return labelText; }

private:
    QString path;
    orv::XPanel *panel = nullptr;
    orv::XLabel *labelText = nullptr;
};

} // namespace testKelvo::diaSelImageExtendedPlugin_Test

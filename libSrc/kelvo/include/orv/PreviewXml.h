#pragma once

#include <orv/Preview.h>
#include <orv/XEventListener.h>
#include <orv/kelvo_export.h>

#include <functional>
#include <memory>

namespace orv {

class XMLTreeComponent;

// An XML file as the framework's XML tree, fully expanded. Every file is parsed on the thread
// pool; files above 3,000,000 bytes show a progress page with "Cancel" meanwhile. A newer file
// cancels the parse of an older one, whose result is then dropped.
class ORV_KELVO_EXPORT PreviewXml : public Preview
{
public:
    PreviewXml();
    ~PreviewXml() override;

    // Small files: true once the parse has begun; big files: false, as their result shows
    // by the tree page becoming current. listenerXmlLoaded tells how a parse ended.
    bool open_file(const QFileInfo &file) override;
    QString name() override;
    void from_node(XNode *node) override;
    QWidget *widget_preview() override;
    unsigned int get_category() const override;
    void ini() override;
    // These stop the program before ini.
    void set_font(const QFont &font) override;
    QFont get_font() override;
    QFileInfo file_info() override;
    QString type() override;
    QString author() override;
    QString toString() override;
    void close_preview() override;
    void cancel_loading() override;

    XMLTreeComponent &get_XMLTree();
    const XMLTreeComponent &get_XMLTree() const;
    // The document shown now, owned by the preview; null while none.
    const XNode *document() const;
    // Whether the progress page is the current one.
    bool is_progress_shown() const;
    // The line shown in place of a file that gave no document (which file, and why); empty
    // while none is shown.
    QString failure_text() const;

    // On the GUI thread when the parse of the last opening has ended: whether its tree shows.
    XEventListener<std::function<void(bool)>> listenerXmlLoaded;

    // Files of more bytes than this show the progress page while parsing.
    static constexpr qint64 bigFileBytes = 3000000;

    class Impl;

private:
    std::unique_ptr<Impl> d;
};

} // namespace orv

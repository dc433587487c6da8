#pragma once

#include <orv/HexViewer.h>
#include <orv/Preview.h>
#include <orv/kelvo_export.h>

#include <memory>

namespace orv {

class XMenu;
class XScrollPane;

// The hex dump of any file, mapped read-only; the fallback preview of the application. Files
// are shown up to 2,000,000,000 bytes.
class ORV_KELVO_EXPORT PreviewHex : public Preview
{
public:
    PreviewHex();
    ~PreviewHex() override;

    // What the opening gave: false for a folder, an empty, unreadable or unmappable file.
    bool open_file(const QFileInfo &file) override;
    QString name() override;
    QWidget *widget_preview() override;
    unsigned int get_category() const override;
    void ini() override;
    bool can_handle_file(const QFileInfo &file) override;
    QFileInfo file_info() override;
    bool set_mem_file(const XMemFile &file) override;
    QString type() override;
    QString author() override;
    QString toString() override;
    void close_preview() override;

    int font_size() const;
    void set_font_size(int size);
    void zoom_in();
    void zoom_out();
    HexViewColors colors() const;
    void set_colors(const HexViewColors &colors);
    void set_svg_default_image(const QString &path);
    // The dump and its pane, for the application's own wiring; null before ini.
    hexViewer::LineComponent *line_component();
    XScrollPane *scroll_pane();
    // Copies the line last painted under the mouse ("Copy Line").
    void copy_line();
    // What the page says above the dump: where a file cut at the limit stops, or why a file
    // cannot be shown; empty while it shows the whole file.
    QString note_text() const;
    // The context menu with its entries, not yet shown.
    XMenu *create_context_menu();

    class Impl;

private:
    std::unique_ptr<Impl> d;
};

} // namespace orv

#pragma once

#include <orv/FileTools.h>
#include <orv/Preview.h>
#include <orv/XEventListener.h>
#include <orv/kelvo_export.h>

#include <QColor>
#include <QString>

#include <functional>
#include <memory>
#include <unordered_set>

namespace orv {

class XMenu;

namespace find {
class XRamLayer;
} // namespace find

namespace viewText {
class XTextView;
} // namespace viewText

// The framework's text preview: the large-file text view with a line-number ruler, stepping
// through the hits of one layer with Left and Right, Ctrl+left click to make a hit active, and a
// context menu with copy and wrap entries and two places for the application's own entries.
class ORV_KELVO_EXPORT PreviewAscii : public Preview
{
public:
    PreviewAscii();
    ~PreviewAscii() override;

    // True once the text view's load has begun; its listenerFileLoaded ends it.
    bool open_file(const QFileInfo &file) override;
    QString name() override;
    void from_node(XNode *node) override;
    QWidget *widget_preview() override;
    unsigned int get_category() const override;
    void ini() override;
    void set_font(const QFont &font) override;
    QFont get_font() override;
    QFileInfo file_info() override;
    bool set_mem_file(const XMemFile &file) override;
    void set_string(const QString &text) override;
    QString type() override;
    QString author() override;
    QString toString() override;
    void refresh() override;
    void close_preview() override;

    // The suffixes (lower case, without the dot) of the files that count as text files.
    static std::unordered_set<QString, QHashString> get_text_file_extensions();

    // These stop the program before ini.
    viewText::XTextView &get_XTextView();
    void set_XRamLayer(find::XRamLayer *layer);
    void set_auto_wrap(bool on);
    bool is_auto_wrap() const;
    void set_wrap(bool on);
    bool is_wrap() const;
    void set_ruler(bool on);
    bool is_ruler() const;
    int count_real_lines() const;
    void set_selection_color(QColor color);
    void add_extra_context_menu(std::function<void(XMenu &, const QString &)> fn);
    void add_extra_context_menu_web_search(std::function<void(XMenu &, const QString &)> fn);
    // What the page says above a file whose rows stop before its end (files of more than
    // XTextViewModel_File::maxShownBytes); empty while it shows the whole text.
    QString shown_note() const;
    // The context menu with its entries for the selection, not yet shown.
    XMenu *create_context_menu();

    XEventListener<std::function<void(bool)>> listenerRuler;
    XEventListener<std::function<void(int)>> listenerActiveLayer;

    class Impl;

private:
    std::unique_ptr<Impl> d;
};

} // namespace orv

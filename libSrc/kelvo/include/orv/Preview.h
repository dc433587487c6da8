#pragma once

#include <orv/FileOpener.h>
#include <orv/FileTools.h>
#include <orv/XAtomic.h>
#include <orv/XEventListener.h>
#include <orv/kelvo_export.h>

#include <QColor>
#include <QFileInfo>
#include <QFont>
#include <QSize>
#include <QString>

#include <functional>
#include <unordered_set>

class QWidget;

namespace orv {

class XMemFile;
class XNode;

// A view of one file, memory file or text inside a widget of the application's preview area.
// The order of the virtual operations is part of the contract with the application.
class ORV_KELVO_EXPORT Preview : public FileOpener
{
public:
    // Category bits of get_category().
    enum Category : unsigned {
        CategoryHex = 2,
        CategoryText = 4,
        CategoryXml = 8,
        CategoryImage = 16,
        CategoryDir = 32,
        CategoryUserDefined = 0x10000,
    };

    Preview();
    Preview(const Preview &) = delete;
    Preview &operator=(const Preview &) = delete;

    bool open_file(const QFileInfo &file) override;
    QString name() override;
    FileOpener *fileOpener_parent() override;
    virtual void set_debug(bool on);
    virtual void from_node(XNode *node);
    virtual void to_node();
    virtual ~Preview();
    virtual QWidget *widget_preview() = 0;
    virtual QSize current_size();
    virtual void post_first_time_visibilty_action();
    virtual unsigned int get_category() const = 0;
    virtual void ini() = 0;
    virtual void set_font(const QFont &font);
    virtual QFont get_font();
    virtual void set_background_color(QColor color);
    virtual bool can_handle_file(const QFileInfo &file);
    virtual QFileInfo file_info() = 0;
    virtual bool set_mem_file(const XMemFile &file);
    virtual void set_string(const QString &text);
    virtual QString type() = 0;
    virtual QString author() = 0;
    virtual QString toString() = 0;
    virtual void refresh();
    virtual void close_preview();
    virtual void cancel_loading();

    bool is_debug() const { return debugFlag.load(); }
    bool is_hex() const { return (get_category() & CategoryHex) != 0; }
    bool is_text() const { return (get_category() & CategoryText) != 0; }
    bool is_xml() const { return (get_category() & CategoryXml) != 0; }
    bool is_image() const { return (get_category() & CategoryImage) != 0; }
    bool is_dir() const { return (get_category() & CategoryDir) != 0; }
    bool is_user_defined() const { return (get_category() & CategoryUserDefined) != 0; }
    bool is_visible() const;
    bool is_file(const QFileInfo &file) const;
    // Every extension followed by a comma; empty without extensions.
    QString file_extentions_as_string() const;
    std::unordered_set<QString, QHashString> get_file_extensions() const;
    static int open_counter();
    // "cannot be read: " and the system's reason, as a preview says it of a file or folder that
    // is there but closed to the user.
    static QString unreadable_text(const QString &refusal);
    // "'<path>': " and the system's reason, as a preview says it in place of a file it could not
    // show: one that is not there, or that is not what it was taken for.
    static QString failure_line(const QString &path, const QString &reason);

    // Called with the preview when the user double-clicks inside its widget.
    XEventListener<std::function<void(const Preview *)>> listenerDoubleClick;

protected:
    // The open_file of a preview counts up before it loads; close_preview counts down to 0.
    static void count_open();
    static void count_close();

    // Lower case, without the dot.
    std::unordered_set<QString, QHashString> file_extensions;
    static XAtomic<int> atomicOpenCounter;

private:
    XAtomic<bool> debugFlag;
};

} // namespace orv

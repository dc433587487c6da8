/*
 * Supplies the default behaviour that concrete previews inherit or replace. Many hooks do nothing
 * or just log, while queries such as is_visible and current_size are answered through the
 * preview's own widget_preview and file_info. All previews share one counter of open files, which
 * subclasses raise and lower with count_open and count_close.
 */
#include <orv/Preview.h>

#include <orv/Logger.h>
#include <orv/XTools.h>

#include <QWidget>

namespace orv {

Preview::Preview()
    : debugFlag(false)
{
    file_extensions.max_load_factor(1.0f);
    listenerDoubleClick.enable(true);
}

Preview::~Preview()
{
    if (is_debug())
        Logger::logFormatted<DEBUG>("Preview::~Preview");
}

bool Preview::open_file(const QFileInfo &)
{
    return true;
}

QString Preview::name()
{
    return QStringLiteral("Preview");
}

FileOpener *Preview::fileOpener_parent()
{
    return nullptr;
}

void Preview::set_debug(bool on)
{
    debugFlag.store(on);
    if (on)
        Logger::logFormatted<DEBUG>("$::set_debug, $", type(), QStringLiteral("true"));
}

void Preview::from_node(XNode *) { }

void Preview::to_node() { }

QSize Preview::current_size()
{
    QWidget *widget = widget_preview();
    // A preview may have no widget yet; its size is then 0 by 0.
    return widget ? widget->size() : QSize(0, 0);
}

void Preview::post_first_time_visibilty_action() { }

void Preview::set_font(const QFont &) { }

QFont Preview::get_font()
{
    QFont font = XTools::getMonoFont(14);
    font.setPointSize(14);
    return font;
}

void Preview::set_background_color(QColor)
{
    Logger::logFormatted<DEBUG>("Preview::set_background_color, overwrite me!");
}

bool Preview::can_handle_file(const QFileInfo &file)
{
    // The suffix is what follows the last dot, in lower case: "Notes.TXT" looks up "txt" and
    // "a.tar.gz" looks up "gz". Entries of the set must therefore be lower case.
    return file_extensions.count(file.suffix().toLower()) != 0;
}

bool Preview::set_mem_file(const XMemFile &)
{
    Logger::logFormatted<DEBUG>("Preview::set_mem_file - overwrite me or don't call me !");
    return false;
}

void Preview::set_string(const QString &text)
{
    Logger::logFormatted<DEBUG>("Preview::set_string, overwrite me");
    Logger::logFormatted<DEBUG>("Preview::set_string <<<$>>>", text);
}

void Preview::refresh() { }

void Preview::close_preview() { }

void Preview::cancel_loading() { }

bool Preview::is_visible() const
{
    QWidget *widget = const_cast<Preview *>(this)->widget_preview();
    return widget && widget->isVisible();
}

bool Preview::is_file(const QFileInfo &file) const
{
    return const_cast<Preview *>(this)->file_info() == file;
}

QString Preview::file_extentions_as_string() const
{
    QString text;
    for (const QString &extension : file_extensions)
        text += extension + QLatin1Char(',');
    // Each entry is followed by a comma, the last one too, and the order is that of the hash set.
    return text;
}

std::unordered_set<QString, QHashString> Preview::get_file_extensions() const
{
    return file_extensions;
}

QString Preview::unreadable_text(const QString &refusal)
{
    return xt(QStringLiteral("cannot be read")) + QStringLiteral(": ") + refusal;
}

QString Preview::failure_line(const QString &path, const QString &reason)
{
    // Both values go in with one arg() call, so a "%2" inside the path is not taken for a
    // placeholder.
    return QStringLiteral("'%1': %2").arg(path, reason);
}

int Preview::open_counter()
{
    return atomicOpenCounter.load();
}

void Preview::count_open()
{
    atomicOpenCounter.store(atomicOpenCounter.load() + 1);
}

void Preview::count_close()
{
    const int open = atomicOpenCounter.load();
    // A close without a matching open leaves the counter at zero instead of making it negative.
    if (open > 0)
        atomicOpenCounter.store(open - 1);
}

} // namespace orv

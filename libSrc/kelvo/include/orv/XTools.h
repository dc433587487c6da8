#pragma once

#include <orv/kelvo_export.h>

#include <orv/XAtomic.h>

#include <QColor>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QKeySequence>
#include <QLine>
#include <QLineF>
#include <QMargins>
#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <map>
#include <vector>

class QBuffer;
class QFont;
class QObject;
class QScreen;
class QTimeZone;
class QVector2D;
class QVector3D;
class QWidget;

namespace orv {

class XMemFile;
class XNode;

// The static GUI helpers every window shares: GUI-thread calls, keys, desktop services, images,
// style sheets, the debug flag and the text forms of Qt values.
class ORV_KELVO_EXPORT XTools
{
public:
    // GUI thread. From another thread the call is queued and the delay is not applied.
    static void run_in_gui_thread(std::function<void()> function, unsigned milliseconds);
    // A widget destroyed before the call runs is skipped.
    static void run_update_in_gui_thread(QWidget *widget, unsigned milliseconds);

    // Keys and the modifier word the GUI kernel saw last.
    static bool isValidKeySequence(const QKeySequence &sequence);
    static unsigned modifier();
    static void set_modifier(unsigned modifiers);
    static bool is_modifier(unsigned modifiers);
    static bool is_modifier_shift();
    static bool is_modifier_control();
    static bool is_modifier_alt();
    static bool is_modifier_meta();

    // Drag and drop: a copy (or move) drag of one local file; IgnoreAction for a missing file.
    static Qt::DropAction drop_file(QWidget *source, const QFileInfo &file);
    static Qt::DropAction drop_file(QWidget *source, const QString &path);

    // Desktop.
    static bool open_file_with_default_program(const QFileInfo &file);
    static bool open_file_with_default_program(const QString &path);
    // The desktop's file manager with the item selected, else the folder opened; false when
    // neither worked.
    static bool showFolderInFileManager(const QString &path);
    static QIcon get_file_icon_association(const QFileInfo &file);
    static QIcon get_file_icon_association(const QString &path);
    static QDir get_home_dir();
    static QString get_home_dir_string();
    // Latin-1 up to the first zero byte; empty when the file cannot be read.
    static QString readFromAsciiFile(const QString &path);

    // Images.
    static QIcon get_icon(const QString &name, int width, const char *format);
    static QPixmap read_pixMap(const QString &name, int width, const char *format);
    static QPixmap pixmap_from_file(const QString &path, QSize size);
    static QImage imageFromXMem(const XMemFile &memory, unsigned width, bool forceWidth);
    static bool isQtImage(const QString &extension);
    static void setCursorPixmap(QWidget *widget, const QString &file, const QPoint &hotSpot);

    // Style: the fusion style with the dark sheet; the sheet's text is returned.
    static QString setDarkStyle(QWidget *widget);
    static QString darkStyleSheetPath();

    // The process-wide debug flag; it only adds DEBUG lines.
    static bool isDebug();
    static void setDebug(bool on);

    // Event names and other enumerations.
    static QString qEventToString(QEvent::Type type);
    static QString qEventToString(const QEvent *event);
    static QString toString(const QEvent *event);
    // Every named event type but None, in ascending order.
    static const std::map<QEvent::Type, QString> &qevent_map_info();
    static void show_qevent_map(unsigned space);
    static QString role_to_string(int role);
    static QString drop_action_to_string(Qt::DropAction action);
    static QString modifiers_as_string();

    // Objects and widgets.
    static QString toString(const QObject *object);
    static QString widgetInfo(const QWidget *widget);

    // Values.
    static QString colorToString(const QColor &color);
    static QString colorAsString(QColor color);
    // Qt's colour names and "#" forms; a decimal number is an opaque RGB value.
    static QColor colorFromString(const QString &text);
    static QString fontAsString(const QFont &font);
    static QString iconToString(const QIcon &icon);
    static QString imageToString(const QImage &image);
    static QString pixmapToString(const QPixmap &pixmap);
    static QString lineAsString(const QLine &line);
    static QString lineFAsString(const QLineF &line);
    // Left, top, bottom, right.
    static QString marginAsString(const QMargins &margins);
    static QString screenToString(const QScreen &screen);
    static QString bufferToString(const QBuffer &buffer);
    static QString Vector2D_as_string(const QVector2D &v);
    static QString Vector3D_as_string(const QVector3D &v);
    static QString stringListAsString(const QStringList &list);
    static QString stringVectorAsString(const std::vector<QString> &list);
    static QString timeZoneAsString(const QTimeZone &zone, bool shortForm);

protected:
    static XAtomic<bool> atomicFlagDebug;
};

// Colours and variants as node attributes.
ORV_KELVO_EXPORT void colorToNode(XNode *node, const QString &key, QColor color);
ORV_KELVO_EXPORT QColor colorFromNode(XNode *node, const QString &key, QColor defaultColor);
ORV_KELVO_EXPORT QString variantToString(const QVariant &value);
ORV_KELVO_EXPORT void variantToNode(XNode *node, const QString &key, const QVariant &value);
// Invalid when the text does not convert to the type.
ORV_KELVO_EXPORT QVariant variantFromString(const QString &text, QVariant::Type type);
// The attribute converted to the default's type; the default when it is missing or does not
// convert.
ORV_KELVO_EXPORT QVariant variantFromNode(XNode *node, const QString &key,
                                          const QVariant &defaultValue);

} // namespace orv

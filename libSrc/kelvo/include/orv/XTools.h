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
class QLayout;
class QObject;
class QScreen;
class QTimeZone;
class QVector2D;
class QVector3D;
class QWidget;

namespace orv {

class XMemFile;
class XNode;

// When the end-of-run state report is shown: the environment variable "orvShowState".
enum ORV_SHOW_ORVSTATE {
    SHOW_ORVSTATE_ON_ERROR = 0,
    SHOW_ORVSTATE_ALWAYS = 1,
    SHOW_ORVSTATE_NEVER = 2,
};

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

    // Loads the font files (the library's six Source Code Pro weights when files is empty) in
    // place of the fonts added before, and makes family the application's font.
    static void loadGUIFonts(const QString &family, int pointSize, bool antialias,
                             const std::vector<QString> &files);

    // The process-wide debug flag; it only adds DEBUG lines.
    static bool isDebug();
    static void setDebug(bool on);

    // Translation of user-interface texts. The table (root element, one "Message" per text with
    // one child per language code, "en" the key) is loaded once and kept for the run. A table that
    // cannot be read is logged once; texts then stay as written.
    static QString lang;
    static XNode *nGUI;
    static void set_lang_path(const QString &path);
    static QString get_lang_path();
    // With userCopy, "lang.xml" in the configuration folder is read, or written from the table
    // (a copy that does not parse is moved aside first).
    static XNode *lang_ini(bool userCopy);
    static std::vector<QString> get_ar_lang();
    static std::vector<QString> get_ar_lang_from_node(const XNode *table);
    static bool is_lang_valid(const QString &code);
    // False, with lang unchanged, for a code the table does not hold.
    static bool set_lang(const QString &code);
    static QDir get_absolute_config_dir();
    // Empty name: the configuration file itself.
    static QFileInfo get_absolute_config_file_path(const QString &name);

    // Ends the main loop with the status; the runner returns it as the exit code.
    static void exitGui(int status);
    // Ends the main loop with 0 and has the runner start the program anew.
    static void reboot_program();

    // "orvShowState": absent, not a number or not below 3 reads as SHOW_ORVSTATE_ON_ERROR. It
    // lives in the environment, so programs started later inherit it.
    static ORV_SHOW_ORVSTATE getOrvShowState();
    static void setOrvShowState(ORV_SHOW_ORVSTATE state);
    static void hideOrvShowState();
    static bool isShowOrvStateAlways();
    static bool isShowOrvStateInCaseOfError();
    static bool isShowOrvStateNever();

    // A layout variant chosen by the program.
    static unsigned guiHint();
    static void setGuiHint(unsigned hint);

    // Input for tests, sent straight to the widget. A null position is the widget's centre
    // (except for the click, which holds the GUI thread for 50 ms between press and release).
    static void simulateMouseClickLeft(QWidget *widget, const QPoint &position);
    static void sendMouseMove(QWidget *widget, QPoint position);
    static void sendMousePress(QWidget *widget, QPoint position, Qt::MouseButton button);
    static void sendMouseRelease(QWidget *widget, QPoint position, Qt::MouseButton button);
    // Handles the events waiting in the calling thread.
    static void syncEvents();

    // Whether old was found and replaced; a replaced widget loses its parent (it is not
    // deleted), one that was not found keeps its place.
    static bool widgetReplace(QLayout *layout, QWidget *old, QWidget *replacement);
    // Appends the layout's widgets in order; the new size of out.
    static int widgetsFromLayout(QLayout *layout, std::vector<QWidget *> &out);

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

// The text in the current language, else the text itself.
ORV_KELVO_EXPORT QString xt(const QString &text);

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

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
#include <QPalette>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <map>
#include <vector>

class QAbstractButton;
class QAbstractItemView;
class QBuffer;
class QComboBox;
class QFont;
class QFontMetrics;
class QFrame;
class QLayout;
class QObject;
class QScreen;
class QTimeZone;
class QVector2D;
class QVector3D;
class QWidget;

namespace orv {

class AbstractWindow;
class XAction;
class XButton;
class XMemFile;
class XNode;
class XPanel;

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

    // A new action on the widget that calls fn on the key; an earlier action of the widget with
    // that key leaves the widget (it is not deleted).
    static XAction *addHotKey(QWidget *widget, int key, std::function<void()> fn);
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
    // The application palette of the dark style, in the dark sheet's colours, so that what the
    // sheet leaves to the palette (rows a model colours, pages, links, icons made for the disabled
    // state) matches it.
    static QPalette darkPalette();
    // The palette with each selection colour darkened or lightened, where needed, until the
    // selected text reads on it (4.5 : 1 and some room for smoothed strokes).
    static QPalette readablePalette(QPalette palette);
    // Background colours of a button while hovered, hovered and checked, pressed, and checked.
    static void setXButton_Style(XButton *button, const QColor &hover, const QColor &hoverChecked,
                                 const QColor &pressed, const QColor &checked);
    // Every button and combo box of the panel gets the fixed colours; the given ones only pass
    // on to nested panels.
    static void setXButtonsStyle(XPanel *panel, bool recursive, const QColor &hover,
                                 const QColor &hoverChecked, const QColor &pressed,
                                 const QColor &checked);

    // Fonts. A null widget stops the program; recursive reaches every widget below a panel.
    static QFont getMonoFont(int pixelSize);
    static bool isMonoFont(const QFont &font);
    static bool isMonoFont(const QWidget *widget);
    // The point size, else the pixel size, else defaultSize.
    static int fontSize(const QWidget *widget, int defaultSize);
    static int fontWeight(const QWidget *widget);
    static void setFontSize(QWidget *widget, int size, bool recursive);
    static void setFontWeight(QWidget *widget, int weight, bool recursive);
    static void setFontWeightBold(QWidget *widget, bool recursive);
    static void setFontWeightNormal(QWidget *widget, bool recursive);
    static void addFontWeight(QWidget *widget, int delta, bool recursive);
    static void setFontItalic(QWidget *widget, bool recursive);
    static void setFontRecursive(QWidget *widget, const QFont &font);
    static QFont get_font_resized(const QFont &font, int delta);
    // From the configuration's "fontScale"; a new factor takes effect at the next start.
    static double get_font_scale_factor();
    static void set_font_scale_factor(double factor);
    static int width_str_pixel(const QFontMetrics &metrics, const QString &text, int length);
    static int width_str_pixel(const QFontMetrics &metrics, QChar c);
    // The width of the widest label of these texts, at least 10.
    static unsigned getLongestXLabel(const std::vector<QString> &texts);
    // The text with each digit the font's widest one: its width holds any number of as many
    // digits, in fonts whose digits differ in width too.
    static QString widest_digits(const QString &text, const QFontMetrics &metrics);
    // The width an item of the view needs to paint text on one line, whole: the text in the
    // view's font with the item's margins as the view's style paints them (the view's frame and
    // grid not counted).
    static int width_item_text(const QAbstractItemView &view, const QString &text);

    // Colours of the current style.
    static bool isOrvStyleDark();
    // How far apart two colours stand for the eye: the ratio of their relative luminances by the
    // web's accessibility guidelines, 1 (the same) to 21 (black and white).
    static double contrast_ratio(const QColor &a, const QColor &b);
    static const QColor colorBaseDark;
    static const QColor colorBaseStandard;
    static const QColor colorWindowDark;
    static const QColor colorWindowStandard;
    // The palette's text colour; gray with a warning for a null widget.
    static QColor backgroundColor(const QWidget *widget);
    // Through the widget's style sheet, for its first Qt class; null widgets are logged.
    static void setBackgroundColor(QWidget *widget, const QColor &color);
    static void setBackgroundColor(QWidget *widget, const QString &colourName);
    static QString get_first_QType_from_XType(const QWidget *widget);
    // flash at once, restore after the delay unless the widget is gone by then.
    static void flash_widget(QWidget *widget, QColor flash, QColor restore, unsigned milliseconds);
    static void flash_widget_themes(QWidget *widget);
    static void flash_combobox_editable(QComboBox *comboBox, unsigned milliseconds);
    // A modal colour dialog; true, with chosen set, when the user accepted.
    static bool getTheColor(QColor initial, QColor &chosen, QWidget *parent);
    static QColor grabScreenColor(const QPoint &globalPosition);

    // Screens.
    static QRect screenRect();
    // Window bounds (the frame's corner, the inner size) fitted into the area windows may take on
    // the screen they lie on, the desktop's panels left out, with the frame around them: as they
    // are when inside, else moved to the area's corner, else the whole area.
    static QRect adapt_to_screen_limits(const QRect &rect, const QMargins &frame = QMargins());
    static void centerOnScreen(QWidget *widget);
    static void centerOnScreen(QWidget *widget, const QSize &size);
    static QRect rect_widget_global(const QWidget *widget);
    static bool is_cursor_inside_widget(const QWidget *widget);
    static void setFrameless(QWidget *widget);
    static void setSunken(QFrame *frame);

    // The framework's main windows, in Qt's order of top-level widgets (dialogs are not in it).
    static std::vector<AbstractWindow *> getAbstractWindows(bool visibleOnly,
                                                            bool withoutLogWindow);
    static void closeAllAbstractWindows(bool visibleOnly, bool withoutLogWindow);
    static bool isPanel(QWidget *widget);
    static bool isPanelSplit(QWidget *widget);
    static bool isSplitter(QWidget *widget);
    static bool isContentPanel(QWidget *widget);
    // A message box; with the environment button it is modal and can open showEnv.
    static void showAboutOrv(QWidget *parent, const QString &title, const QString &text,
                             const QString &imageFile, bool withEnvironmentButton);
    // The process environment in a modal dialog whose bounds live in the program node's
    // "WinShowEnvironment"; nothing without a program node.
    static void showEnv(QWidget *parent, const QString &title, const QString &iconFile);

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

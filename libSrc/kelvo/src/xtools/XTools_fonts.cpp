/*
 * Reads and changes the fonts of widgets, loads application fonts and measures text. The setters
 * take family, size and weight from the widget's present font, build a new QFont from them and
 * pass it to applyFont; other attributes, such as underline, do not survive this. A QFont holds
 * its size in points or in pixels and reports -1 for the unit not in use, which is why several
 * methods test both. Weights are on Qt 5's scale, where 50 is normal and 75 bold.
 */
#include <orv/XTools.h>

#include <orv/FailureChecks.h>
#include <orv/Logger.h>
#include <orv/NumberFormat.h>
#include <orv/OrvTime.h>
#include <orv/OrvaneEngine.h>
#include <orv/XLabel.h>
#include <orv/XPanel.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QWidget>

#include <algorithm>
#include <cstdio>

namespace orv {

namespace {

constexpr const char *source = "libSrc/kelvo/src/xtools/XTools";

// Resource paths inside the program, used by loadGUIFonts when the caller names no files.
const char *const defaultFontFiles[] = {
    ":/res/fonts/source-code-pro/SourceCodePro-ExtraLight.ttf",
    ":/res/fonts/source-code-pro/SourceCodePro-Light.ttf",
    ":/res/fonts/source-code-pro/SourceCodePro-Regular.ttf",
    ":/res/fonts/source-code-pro/SourceCodePro-Semibold.ttf",
    ":/res/fonts/source-code-pro/SourceCodePro-Bold.ttf",
    ":/res/fonts/source-code-pro/SourceCodePro-Black.ttf",
};

// Returns a reference so that callers can go on with .font() in the same expression. The line
// comes from the caller, so the report points there and not at this helper.
const QWidget &required(const QWidget *widget, int line, const char *text = "widget == NULL")
{
    if (!widget)
        nullPointerHandling(source, line, QString::fromLatin1(text));
    return *widget;
}

// The font on the widget and, for a panel asked recursively, on every widget below it.
void applyFont(QWidget *widget, const QFont &font, bool recursive)
{
    // findChildren already descends through all levels, so one loop is enough. Each widget below
    // the panel gets the same complete font, losing its own family and size. For a widget that is
    // not an XPanel the recursive flag has no effect here.
    widget->setFont(font);
    if (!recursive || !qobject_cast<XPanel *>(widget))
        return;
    for (QWidget *child : widget->findChildren<QWidget *>())
        child->setFont(font);
}

} // namespace

QFont XTools::getMonoFont(int pixelSize)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // This hint is what isMonoFont looks for; without it the font would not be recognised as
    // monospaced there.
    font.setStyleHint(QFont::Monospace, QFont::PreferDefault);
    font.setPixelSize(pixelSize);
    return font;
}

// Tests the style hint, not the glyphs: a fixed-width font created by family name alone answers
// false.
bool XTools::isMonoFont(const QFont &font)
{
    return font.styleHint() == QFont::Monospace;
}

bool XTools::isMonoFont(const QWidget *widget)
{
    return isMonoFont(required(widget, __LINE__).font());
}

// The unit is not told: 12 may be points or pixels. Points are asked first, and the default is
// returned when neither size is positive.
int XTools::fontSize(const QWidget *widget, int defaultSize)
{
    if (!widget)
        std::puts("XTools::fontSize, widget == nullptr!!!");
    const QFont font = required(widget, __LINE__).font();
    if (font.pointSize() >= 1)
        return font.pointSize();
    if (font.pixelSize() > 0)
        return font.pixelSize();
    return defaultSize;
}

int XTools::fontWeight(const QWidget *widget)
{
    return required(widget, __LINE__).font().weight();
}

// The size is taken in the unit the widget already uses: 20 turns a font of 14 pixels into 20
// pixels, and one of 10 points into 20 points. Italic is switched off.
void XTools::setFontSize(QWidget *widget, int size, bool recursive)
{
    if (!widget)
        std::puts("XTools::setFontSize, widget == nullptr!!!");
    const QFont old = required(widget, __LINE__).font();
    QFont font(old.family(), size, old.weight(), false);
    if (old.pixelSize() > 0)
        font.setPixelSize(size);
    applyFont(widget, font, recursive);
}

void XTools::setFontWeight(QWidget *widget, int weight, bool recursive)
{
    const QFont old = required(widget, __LINE__).font();
    // For a font sized in pixels the point size is -1 here, which makes Qt take a default; the
    // pixel size set next replaces it.
    QFont font(old.family(), old.pointSize(), weight, false);
    if (old.pixelSize() > 0)
        font.setPixelSize(old.pixelSize());
    applyFont(widget, font, recursive);
}

void XTools::setFontWeightBold(QWidget *widget, bool recursive)
{
    setFontWeight(widget, 75, recursive);
}

void XTools::setFontWeightNormal(QWidget *widget, bool recursive)
{
    setFontWeight(widget, 50, recursive);
}

// The sum is clamped: 75 with a delta of 50 ends at 99, and 50 with -60 at 0.
void XTools::addFontWeight(QWidget *widget, int delta, bool recursive)
{
    const QFont old = required(widget, __LINE__, "widgetParent == NULL").font();
    // Qt's weights run from 0 to 99.
    const int weight = std::clamp(old.weight() + delta, 0, 99);
    applyFont(widget, QFont(old.family(), old.pointSize(), weight, false), recursive);
}

void XTools::setFontItalic(QWidget *widget, bool recursive)
{
    const QFont old = required(widget, __LINE__).font();
    // The final argument is the italic flag; the setters for size and weight pass false, so italic
    // has to be set after them.
    QFont font(old.family(), old.pointSize(), old.weight(), true);
    if (old.pixelSize() > 0)
        font.setPixelSize(old.pixelSize());
    applyFont(widget, font, recursive);
}

void XTools::setFontRecursive(QWidget *widget, const QFont &font)
{
    // Called for its null check alone; the reference it returns is not needed.
    required(widget, __LINE__);
    applyFont(widget, font, true);
}

// Keeps the unit of the given font and drops italic. Pixel sizes change only below 64: 63 with a
// delta of 4 gives 67, while 64 stays 64, even for a negative delta.
QFont XTools::get_font_resized(const QFont &font, int delta)
{
    if (font.pointSize() >= 1)
        return QFont(font.family(), font.pointSize() + delta, font.weight(), false);
    // The 10 points merely fill the constructor's argument; setPixelSize overrides them.
    QFont resized(font.family(), 10, font.weight(), false);
    const int pixels = font.pixelSize();
    resized.setPixelSize(pixels < 64 ? pixels + delta : pixels);
    return resized;
}

void XTools::loadGUIFonts(const QString &family, int pointSize, bool antialias,
                          const std::vector<QString> &files)
{
    // Both the font database and the application font need a QApplication; a plain
    // QCoreApplication, or none, ends the call here.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        Logger::logFormatted<ERROR>("XTools::loadGUIFonts, '$' - no application object", family);
        return;
    }
    const unsigned long long t0 = getMicroseconds();
    std::vector<QString> list = files;
    if (list.empty()) {
        for (const char *f : defaultFontFiles)
            list.emplace_back(QLatin1String(f));
    }
    // Fonts of an earlier call are dropped first, so repeated calls do not pile up. This also
    // removes application fonts registered elsewhere in the process.
    QFontDatabase::removeAllApplicationFonts();
    int loaded = 0;
    for (const QString &file : list) {
        // A negative id means the file was not loaded. It is logged and skipped, and the family is
        // still set at the end, even if no file could be loaded.
        if (QFontDatabase::addApplicationFont(file) >= 0) {
            ++loaded;
            if (isDebug())
                Logger::logFormatted<DEBUG>("added '$'", file);
        } else {
            Logger::logFormatted<DEBUG>(
                "loadTTF: QFontDatabase::addApplicationFont: Can not load_thumb the font '$'",
                file);
        }
    }
    Logger::logFormatted<DEBUG>("XTools::loadGUIFonts, '$', $ fonts loaded in $ sec", family,
                                loaded, formatMicrosecond_as_Sec(getMicroseconds() - t0));
    // With -1, Qt picks its default size and weight.
    QFont font(family, -1, -1, false);
    // Qt refuses sizes below 1 with a warning; the font keeps its own then.
    if (pointSize > 0)
        font.setPointSize(pointSize);
    font.setStyleStrategy(antialias ? QFont::PreferAntialias : QFont::NoAntialias);
    QApplication::setFont(font);
}

double XTools::get_font_scale_factor()
{
    return OrvaneEngine::getFontScaleFactor();
}

void XTools::set_font_scale_factor(double factor)
{
    Logger::logFormatted<DEBUG>("XTools::set_font_scale_factor, factor:$", factor);
    OrvaneEngine::setFontScaleFactor(factor);
}

// Gives the advance, which is where the next character would start, for the first characters up to
// length; a negative length takes the whole text.
int XTools::width_str_pixel(const QFontMetrics &metrics, const QString &text, int length)
{
    return metrics.horizontalAdvance(text, length);
}

int XTools::width_str_pixel(const QFontMetrics &metrics, QChar c)
{
    return metrics.horizontalAdvance(c);
}

// Gives a template for column widths: numbers with the same pattern of digits need no more room,
// kerning aside. If 8 is the widest digit, "1.205" becomes "8.888"; if all are equally wide, 0
// stays and it becomes "0.000".
QString XTools::widest_digits(const QString &text, const QFontMetrics &metrics)
{
    QChar widest = QLatin1Char('0');
    for (char digit = '1'; digit <= '9'; ++digit)
        if (metrics.horizontalAdvance(QLatin1Char(digit)) > metrics.horizontalAdvance(widest))
            widest = QLatin1Char(digit);
    QString out = text;
    for (QChar &c : out)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            c = widest;
    return out;
}

int XTools::width_item_text(const QAbstractItemView &view, const QString &text)
{
    QStyleOptionViewItem option;
    // Fills in the view's state, palette and metrics but not the font, which is therefore set
    // next, along with metrics to match.
    option.initFrom(&view);
    option.font = view.font();
    option.fontMetrics = QFontMetrics(option.font);
    // Without this feature flag the style would treat the item as having no text and leave it out
    // of the size.
    option.features = QStyleOptionViewItem::HasDisplay;
    option.text = text;
    option.displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    // No room given: the style measures the text on one line.
    option.rect = QRect();
    return view.style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), &view).width();
}

unsigned XTools::getLongestXLabel(const std::vector<QString> &texts)
{
    // The lower bound, also returned for an empty list: label widths of 4 and 37 give 37, a single
    // one of 4 gives 10.
    int widest = 10;
    for (const QString &text : texts) {
        // A real label is built for each text, so that its own font and margins enter the
        // measurement.
        const XLabel label(text);
        const QMargins margins = label.contentsMargins();
        const int width =
            margins.left() + label.fontMetrics().horizontalAdvance(text) + margins.right();
        widest = std::max(widest, width);
    }
    return unsigned(widest);
}

} // namespace orv

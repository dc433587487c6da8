/*
 * Measures, sets, flashes and picks colours for widgets. Backgrounds are set through style sheets,
 * whose selector needs the widget's class name, so setBackgroundColor first works out a name that
 * Qt will match. A flash applies its colour at once and hands the way back to the GUI thread with
 * a delay, guarded against the widget's destruction. Flashing a plain widget ends in a given
 * colour, whereas an editable combo box gets its former style sheet back.
 */
#include <orv/XTools.h>

#include <orv/FailureChecks.h>
#include <orv/GuiThread.h>
#include <orv/KernelGUI.h>
#include <orv/Logger.h>
#include <orv/Platform.h>
#include <orv/XComboBox.h>
#include <orv/XLineEdit.h>

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDesktopWidget>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QMenu>
#include <QOpenGLWidget>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSlider>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTreeView>

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace orv {

namespace {

template<typename Q>
bool isA(const QWidget *widget)
{
    // True for subclasses as well, and false for a null widget.
    return dynamic_cast<const Q *>(widget) != nullptr;
}

// The name a style sheet needs for a colour.
QString sheetColorName(const QColor &color)
{
    // name() gives "#rrggbb" without alpha, so transparent would come out as opaque black,
    // "#000000".
    return color == QColor(Qt::transparent) ? QStringLiteral("transparent") : color.name();
}

} // namespace

bool XTools::isOrvStyleDark()
{
    return KernelGUI::isOrvStyleDark();
}

double XTools::contrast_ratio(const QColor &a, const QColor &b)
{
    auto luminance = [](const QColor &c) {
        auto channel = [](qreal v) {
            // Undoes the sRGB curve, because luminance is a weighted sum of linear light.
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF())
            + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor XTools::backgroundColor(const QWidget *widget)
{
    if (!widget) {
        Logger::logFormatted<WARNING>("orv::backgroundColor, w == null ?");
        return QColor(Qt::gray);
    }
    return widget->palette().color(QPalette::Text);
}

void XTools::setBackgroundColor(QWidget *widget, const QColor &color)
{
    setBackgroundColor(widget, color.name());
}

// Replaces the widget's whole style sheet, so rules set on it before are lost. Children of exactly
// the same class match the selector too and take the colour.
void XTools::setBackgroundColor(QWidget *widget, const QString &colourName)
{
    if (!widget) {
        Logger::logFormatted<ERROR>("XTools::setBackgroundColor, widget == nullptr");
        return;
    }
    QString type = get_first_QType_from_XType(widget);
    // Qt matches a class selector against the widget's exact class only. Qt's own classes carry
    // no namespace; a framework or program class with a meta object of its own does, and is
    // named as Qt names it in a selector ("orv::XPanel" as "orv--XPanel").
    const QString own = QString::fromLatin1(widget->metaObject()->className());
    // A class name with a namespace wins over the name from the table, since the exact-class
    // selector would not match a Qt base class.
    if (own.contains(QLatin1Char(':')))
        type = QString(own).replace(QLatin1Char(':'), QLatin1Char('-'));
    widget->setStyleSheet(QStringLiteral(".%1{background-color:%2;}").arg(type, colourName));
}

QString XTools::get_first_QType_from_XType(const QWidget *widget)
{
    // In this order: the first class the widget is an instance of.
    using Test = bool (*)(const QWidget *);
    // QLabel stands before QFrame because it derives from it; the other way round a label would be
    // reported as a frame.
    static const std::pair<Test, const std::type_info *> classes[] = {
        {isA<QLabel>, &typeid(QLabel)},
        {isA<QFrame>, &typeid(QFrame)},
        {isA<QDialog>, &typeid(QDialog)},
        {isA<QMainWindow>, &typeid(QMainWindow)},
        {isA<QPushButton>, &typeid(QPushButton)},
        {isA<QTreeView>, &typeid(QTreeView)},
        {isA<QComboBox>, &typeid(QComboBox)},
        {isA<QCheckBox>, &typeid(QCheckBox)},
        {isA<QRadioButton>, &typeid(QRadioButton)},
        {isA<QTabWidget>, &typeid(QTabWidget)},
        {isA<QMenu>, &typeid(QMenu)},
        {isA<QStatusBar>, &typeid(QStatusBar)},
        {isA<QLineEdit>, &typeid(QLineEdit)},
        {isA<QTextEdit>, &typeid(QTextEdit)},
        {isA<QTextBrowser>, &typeid(QTextBrowser)},
        {isA<QSlider>, &typeid(QSlider)},
        {isA<QListView>, &typeid(QListView)},
        {isA<QSplitter>, &typeid(QSplitter)},
        {isA<QScrollArea>, &typeid(QScrollArea)},
        {isA<QOpenGLWidget>, &typeid(QOpenGLWidget)},
    };
    for (const auto &entry : classes) {
        if (entry.first(widget)) {
            QString name = deMangle(entry.second->name());
            // Keeps what follows the last colon. Without one, lastIndexOf gives -1 and the whole
            // name is kept.
            return name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
        }
    }
    // Also the answer for a null widget, as none of the casts succeeds.
    return QStringLiteral("QWidget");
}

// Shows one colour, then another after the delay. What comes back is the restore colour, not the
// style the widget had before, because setBackgroundColor has already overwritten that.
void XTools::flash_widget(QWidget *widget, QColor flash, QColor restore, unsigned milliseconds)
{
    if (!widget) {
        Logger::logFormatted<ERROR>("XTools::flash_widget, widget == nullptr");
        return;
    }
    const QString restoreName = sheetColorName(restore);
    setBackgroundColor(widget, sheetColorName(flash));
    QPointer<QWidget> guard(widget);
    qt::run_in_Gui_Thread(
        [guard, restoreName] {
            // The widget may be closed during the delay.
            if (guard)
                setBackgroundColor(guard, restoreName);
        },
        milliseconds);
}

void XTools::flash_widget_themes(QWidget *widget)
{
    // The restore colour has to fit the theme, or the widget would keep a light background in the
    // dark style or the reverse.
    flash_widget(widget, Qt::red, isOrvStyleDark() ? QColor(35, 38, 41) : QColor(Qt::white), 600);
}

void XTools::flash_combobox_editable(QComboBox *comboBox, unsigned milliseconds)
{
    if (!comboBox) {
        Logger::logFormatted<ERROR>("XTools::flash_combobox_editable, comboBox == nullptr");
        return;
    }
    if (!comboBox->isEditable()) {
        Logger::logFormatted<ERROR>("XTools::flash_combobox_editable, !comboBox->isEditable()");
        return;
    }
    QColor flash = isOrvStyleDark() ? QColor(Qt::darkRed) : QColor(Qt::red);
    // An XComboBox with a line edit of its own brings its flash colour along; any other box keeps
    // the one chosen by theme.
    if (auto *combo = qobject_cast<XComboBox *>(comboBox); combo && combo->getXLineEdit())
        flash = combo->getXLineEdit()->get_col_flash();
    // The embedded line edit is painted in the box's colours, whatever its own style says: the
    // box itself flashes. Its own style (a background of its own, say) comes back afterwards,
    // unless it was set anew meanwhile.
    const QString before = comboBox->styleSheet();
    // Added after the existing rules, because among rules of equal weight the later one wins.
    const QString flashed =
        before + QStringLiteral("\nQComboBox{background-color:%1;}").arg(sheetColorName(flash));
    comboBox->setStyleSheet(flashed);
    QPointer<QComboBox> guard(comboBox);
    qt::run_in_Gui_Thread(
        [guard, before, flashed] {
            if (guard && guard->styleSheet() == flashed)
                guard->setStyleSheet(before);
        },
        milliseconds);
}

// Blocks until the dialog is closed. On cancel it returns false and leaves chosen untouched, so
// the caller can pass in its current colour.
bool XTools::getTheColor(QColor initial, QColor &chosen, QWidget *parent)
{
    QColorDialog dialog(initial, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    chosen = dialog.currentColor();
    return true;
}

// Reads the colour of one screen pixel. A point outside every screen falls back to the primary
// screen; with no screen, or when the grab yields nothing, the result is an invalid QColor, which
// callers can test with isValid().
QColor XTools::grabScreenColor(const QPoint &globalPosition)
{
    QDesktopWidget *desktop = QApplication::desktop();
    if (!desktop)
        nullPointerHandling("libSrc/kelvo/src/xtools/XTools", __LINE__,
                            QStringLiteral("desktop == NULL"));
    QScreen *screen = QGuiApplication::screenAt(globalPosition);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QColor();
    // Grabs an area of 1 by 1 at the position, so the wanted pixel is at (0, 0) of the image.
    const QPixmap pixel =
        screen->grabWindow(desktop->winId(), globalPosition.x(), globalPosition.y(), 1, 1);
    if (pixel.isNull())
        return QColor();
    return pixel.toImage().pixelColor(0, 0);
}

} // namespace orv

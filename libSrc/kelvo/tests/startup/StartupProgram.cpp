// A GUI program as a user starts it: the framework's entry with four registered programs.
#include <orv/KernelGUI.h>
#include <orv/Logger.h>
#include <orv/QtToString.h>
#include <orv/TestGuiContext.h>
#include <orv/XRuntime.h>
#include <orv/XTestWindow.h>

#include <QDialog>
#include <QTimer>
#include <QWidget>

namespace {

// Shows a window; it closes itself unless "--wait" asks to leave that to someone else, and
// "--modal" opens a modal dialog over it.
int showWidget(orv::KernelGUI &kernel)
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("startup widget"));
    window.resize(320, 200);
    window.show();
    if (kernel.hasKey(QStringLiteral("modal"))) {
        QTimer::singleShot(0, &window, [&window] {
            QDialog dialog(&window);
            dialog.setWindowTitle(QStringLiteral("startup dialog"));
            dialog.exec();
        });
    }
    if (!kernel.hasKey(QStringLiteral("wait")))
        QTimer::singleShot(100, &window, &QWidget::close);
    return kernel.execute();
}

// The scale factor in force and the one programs started from here would inherit.
int showScale(orv::KernelGUI &kernel)
{
    const QByteArray inherited = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
        ? qgetenv("QT_SCALE_FACTOR")
        : QByteArray("(unset)");
    orv::Logger::printToCout(QStringLiteral("scale in force: %1, inherited: %2")
                                 .arg(kernel.devicePixelRatio())
                                 .arg(QString::fromLatin1(inherited)));
    return 0;
}

// The main program ends at once. With "--window" it shows a test window set up the standard way
// and says its title and where it came up; "--bounds x,y,w,h" then moves it as a user would, so
// that the next start finds it there. The window closes after 100 ms.
int mainProgram(orv::KernelGUI &kernel)
{
    if (!kernel.hasKey(QStringLiteral("window")))
        return 0;
    orv::XTestWindow window(kernel);
    window.setBounds(50, 50, 400, 300);
    window.show();
    orv::Logger::printToCout(QStringLiteral("test window '%1' at %2")
                                 .arg(window.title(), orv::qt::toString(window.getBounds())));
    const QStringList moved = kernel.getString(QStringLiteral("bounds"), QString())
                                  .split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (moved.size() == 4) {
        window.move(moved[0].toInt(), moved[1].toInt());
        window.resize(moved[2].toInt(), moved[3].toInt());
    }
    QTimer::singleShot(100, &window, &QWidget::close);
    return kernel.execute();
}

const orv::TestGuiContextAdder programs[] = {
    {mainProgram, QStringLiteral("app"), QStringLiteral("ends at once, or shows a test window")},
    {[](orv::KernelGUI &) { return 3; }, QStringLiteral("gui.three"),
     QStringLiteral("ends with 3")},
    {showWidget, QStringLiteral("gui.widget"), QStringLiteral("shows a window until it closes")},
    {showScale, QStringLiteral("gui.scale"), QStringLiteral("prints the scale factors")},
};

} // namespace

int main(int argc, char **argv, char **envp)
{
    return orv::XRuntime::runStandard(argc, argv, envp, QStringLiteral("orvaneEngine"),
                                      QStringLiteral("app"), nullptr);
}

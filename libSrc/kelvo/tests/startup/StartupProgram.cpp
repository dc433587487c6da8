// A GUI program as a user starts it: the framework's entry with three registered programs.
#include <orv/KernelGUI.h>
#include <orv/Logger.h>
#include <orv/TestGuiContext.h>
#include <orv/XRuntime.h>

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

const orv::TestGuiContextAdder programs[] = {
    {[](orv::KernelGUI &) { return 0; }, QStringLiteral("app"), QStringLiteral("ends at once")},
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

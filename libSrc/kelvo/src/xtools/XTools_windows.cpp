/*
 * Finds and closes the application's main windows, classifies widgets by class, and shows the
 * about box and the list of environment variables. The window functions filter Qt's list of
 * top-level widgets on each call and keep no list of their own. showAboutOrv either leaves a
 * self-deleting box open and returns, or blocks until it is answered and may then go on to
 * showEnv, which blocks too.
 */
#include <orv/XTools.h>

#include <orv/AbstractWindow.h>
#include <orv/KernelGUI.h>
#include <orv/Logger.h>
#include <orv/XButton.h>
#include <orv/XDialog.h>
#include <orv/XListBox.h>
#include <orv/XLogWindow.h>
#include <orv/XMainPanel.h>
#include <orv/XMainWindow.h>
#include <orv/XNode.h>
#include <orv/XPanelOldSplit.h>
#include <orv/XSplitter.h>

#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QProcess>
#include <QSizePolicy>

namespace orv {

// Only XMainWindow and its subclasses are returned; other top-level widgets such as message boxes
// are skipped. The caller receives plain pointers and does not own the windows.
std::vector<AbstractWindow *> XTools::getAbstractWindows(bool visibleOnly, bool withoutLogWindow)
{
    std::vector<AbstractWindow *> windows;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *window = qobject_cast<XMainWindow *>(widget);
        if (!window || (visibleOnly && !window->isVisible()))
            continue;
        if (withoutLogWindow && qobject_cast<XLogWindow *>(window))
            continue;
        windows.push_back(window);
    }
    return windows;
}

void XTools::closeAllAbstractWindows(bool visibleOnly, bool withoutLogWindow)
{
    // The list is complete before the first window closes, so a window that gets hidden as a
    // result of an earlier close is still closed here, even with visibleOnly.
    for (AbstractWindow *window : getAbstractWindows(visibleOnly, withoutLogWindow))
        window->closeAbstractWindow();
}

// Like the three tests that follow, this accepts subclasses too and answers false for null,
// because qobject_cast returns null in that case.
bool XTools::isPanel(QWidget *widget)
{
    return qobject_cast<XPanel *>(widget) != nullptr;
}

bool XTools::isPanelSplit(QWidget *widget)
{
    return qobject_cast<XPanelOldSplit *>(widget) != nullptr;
}

bool XTools::isSplitter(QWidget *widget)
{
    return qobject_cast<XSplitter *>(widget) != nullptr;
}

bool XTools::isContentPanel(QWidget *widget)
{
    return qobject_cast<XMainPanel *>(widget) != nullptr;
}

void XTools::showAboutOrv(QWidget *parent, const QString &title, const QString &text,
                          const QString &imageFile, bool withEnvironmentButton)
{
    auto *box = new QMessageBox(parent);
    box->setWindowTitle(title);
    box->setText(text);
    const QImage image(imageFile);
    // A missing or unreadable image is only logged; the box still opens, without a picture.
    if (image.isNull())
        Logger::logFormatted<TEST>("::aboutOrv, img == nullptr");
    else
        box->setIconPixmap(QPixmap::fromImage(image));
    if (!withEnvironmentButton) {
        // show() returns at once and nobody keeps the pointer, so the box has to delete itself
        // when it closes.
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->show();
        return;
    }
    box->addButton(QStringLiteral("OK"), QMessageBox::NoRole);
    auto *env = new XButton(QStringLiteral("Show env"),
                            QStringLiteral("Show Environment Variables of this process"));
    box->addButton(env, QMessageBox::AcceptRole);
    box->exec();
    // addButton made the box the owner of env, so the comparison must come before the delete; the
    // bool carries the answer past it.
    const bool showEnvironment = box->clickedButton() == env;
    delete box;
    if (showEnvironment)
        showEnv(parent, QStringLiteral("Orvane Engine Environment"),
                QStringLiteral(":/res/icons/oe_64x64.png"));
}

void XTools::showEnv(QWidget *parent, const QString &title, const QString &iconFile)
{
    Q_UNUSED(iconFile)
    auto *kernel = dynamic_cast<KernelGUI *>(Kernel::_kernel);
    XNode *nApp = kernel ? kernel->getNodeApp() : nullptr;
    // The dialog needs a node below the application's node, so without a GUI kernel or that node
    // nothing is shown.
    if (!nApp)
        return;
    XDialog dialog(parent);
    dialog.setTitle(title);
    dialog.setNodeWin(
        nApp->getCreateNode(QStringLiteral("WinShowEnvironment"), QString(), nullptr));
    XMainPanel *content = dialog.createContentPanel(true);
    content->setMargins(0, 0, 0, 0);
    XPanel *inner = content->createPanelVertical(false);
    inner->setMargins(0, 0, 0, 0);
    setSunken(inner);

    XListBox *list = inner->createListBox(QString());
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    policy.setHorizontalStretch(1);
    policy.setVerticalStretch(1);
    list->setSizePolicy(policy);
    QStringList environment = QProcess::systemEnvironment();
    // Entries have the form NAME=value, so sorting them orders the list by name, capitals before
    // small letters.
    environment.sort();
    list->addItems(environment);

    XPanel *buttons = inner->createPanelHorizontal(false);
    buttons->createSpacer();
    // Capturing the dialog by reference works because exec() below keeps this stack frame alive
    // for as long as the button can be clicked.
    buttons->createButton(QStringLiteral("&Close Window"), QString())->listenerClick += [&dialog] {
        dialog.close();
    };

    dialog.setBounds(50, 50, 600, 400);
    dialog.exec();
}

} // namespace orv

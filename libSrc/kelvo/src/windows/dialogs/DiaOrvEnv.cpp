/*
 * Shows the program path and command of the running kernel above an HTML table of the environment.
 * The constructor fills the whole dialog, so show only sets the title and size and then blocks in
 * exec.
 */
#include <orv/DiaOrvEnv.h>

#include <orv/Kernel.h>
#include <orv/XBrowser.h>
#include <orv/XMainPanel.h>

#include "DialogRows_p.h"

#include <memory>

namespace orv {

DiaOrvEnv::DiaOrvEnv(QWidget *parent)
    : XDialog(parent)
{
    XMainPanel *content = create_main_panel(Qt::Vertical);
    // Without a kernel, default-constructed parameters fill both fields and kernel() is not
    // called.
    const StartTestParameter start =
        Kernel::_kernel ? Kernel::kernel().getStartTestParameter() : StartTestParameter();
    content->createLabelLineEdit(QStringLiteral("path"), 100, start.program, true);
    content->createLabelLineEdit(QStringLiteral("cmd"), 100, start.command, true);
    auto *browser = content->add(new XBrowser, true);
    browser->setHtml(environmentPage());
    dialogs::addOkRow(this, content);
}

DiaOrvEnv::~DiaOrvEnv() = default;

QString DiaOrvEnv::orvType()
{
    return QStringLiteral("DiaOrvEnv");
}

QString DiaOrvEnv::environmentPage()
{
    // environmentTable supplies only the body content, so the page start and end are put around it
    // here.
    return QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\n"
                          "<html>\n<body>\n")
        + XBrowser::environmentTable() + QStringLiteral("</body>\n</html>\n");
}

void DiaOrvEnv::show(QWidget *parent)
{
    auto dialog = std::make_unique<DiaOrvEnv>(parent);
    dialog->setWindowTitle(QStringLiteral("Orvane Engine / Environment"));
    dialog->setMinimumSize(500, 680);
    dialog->exec();
}

} // namespace orv

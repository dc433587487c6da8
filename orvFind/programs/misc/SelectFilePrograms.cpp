// The application's file dialog with previews: its static forms with one or several filters, and
// the dialog object with a preview plug-in of its own.

#include "TestWindowRun.h"
#include "gui/previews/DiaSelectFile.h"
#include "misc/PreviewXYZ.h"

#include <orv/FileTools.h>
#include <orv/KernelGUI.h>
#include <orv/Replacer.h>
#include <orv/TestGuiContext.h>
#include <orv/XButton.h>
#include <orv/XLabel.h>
#include <orv/XMainPanel.h>
#include <orv/XNode.h>
#include <orv/XTestWindow.h>

#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

using namespace orv;
using orvFinder::DiaSelectFile;

namespace {

const QString filterText =
    QStringLiteral("Text files (*.txt *.cpp *.h *.c *.hpp *.html *.xml *.nas *.pc *.ses)");
const QString filterImages = QStringLiteral("Image files (*.png *.gif *.jpg *.svg, *.gif *.bmp)");
const QString filterAny = QStringLiteral("Any files (*)");

// One button of the test window. choose runs on a click, receives the window's test node and
// returns the chosen path, or an empty string if nothing was chosen.
struct DialogButton
{
    QString caption;
    QString toolTip;
    std::function<QString(XNode *testNode)> choose;
};

// The test window: a label with the chosen path above a row of dialog buttons and "&end".
int showDialogButtons(KernelGUI &kernel, const std::vector<DialogButton> &buttons)
{
    // The window lives on the stack, and the listeners below keep a reference to it and a plain
    // pointer to its label. Both hold because clicks are handled while end_row_and_run is still
    // running.
    XTestWindow window(nullptr, Qt::WindowFlags());
    window.setTestingStandard(kernel, true, QString(), true, QString());
    XMainPanel *content = window.createContentPanel(true);
    XLabel *label = content->add(new XLabel(QStringLiteral("file")), true);
    XPanel *row = content->createPanelHorizontal(false);
    for (const DialogButton &button : buttons) {
        // choose is copied into the listener, so it does not refer back to the caller's list,
        // which is a temporary in both programs.
        row->createButton(button.caption, button.toolTip)
            ->listenerClick.add([&window, label, choose = button.choose] {
                const QString path = choose(window.getNodeTest());
                label->setText(path.isEmpty() ? QStringLiteral("CANCELLED SELECTION") : path);
            });
    }
    return testOrvFinder::end_row_and_run(kernel, window, row, 600, 400);
}

// Calls with the same type share one node below the test node, so whatever a dialog keeps there is
// found again by the next one.
XNode *childNode(XNode *testNode, const QString &type)
{
    return testNode->getCreateNode(type, QString(), nullptr);
}

// The dialog object with PreviewXYZ; the node gets its start folder from ORVPATH once.
QString chooseWithPlugin(XNode *testNode)
{
    const QString type = QStringLiteral("DiaSelectFile-xyz");
    // A plain query comes first because only a missing node shows that this is the first use. An
    // existing node keeps the path it holds.
    XNode *node = testNode->query(type);
    if (!node) {
        node = childNode(testNode, type);
        // Without the variable no path is stored, so an unresolved $(ORVPATH) does not end up as
        // the start folder. With ORVPATH set to /opt/orv the text becomes
        // /opt/orv/source/orv/data/ before ensureNativePath sees it.
        if (hasEnv(QStringLiteral("ORVPATH")))
            node->setString(
                QStringLiteral("path"),
                ensureNativePath(replaceEnv(QStringLiteral("$(ORVPATH)/source/orv/data/"))));
    }
    DiaSelectFile dialog;
    dialog.setup(node);
    // Each click creates a new dialog and a new plug-in object; the plug-in goes to the dialog as
    // a plain pointer and is not deleted here. Plug-in and filters have to be in place before
    // getSelectedFile asks for the file.
    dialog.add_preview(new testKelvo::diaSelImageExtendedPlugin_Test::PreviewXYZ);
    dialog.setNameFilters({QStringLiteral("XYZ files (*.xyz)"), filterAny});
    return dialog.getSelectedFile();
}

// Sets the static form beside a dialog object with its own plug-in. The two use different node
// types, so they do not share stored settings.
int pluginTest(KernelGUI &kernel)
{
    return showDialogButtons(
        kernel,
        {{QStringLiteral("open file (standard)"), QStringLiteral("Multi Filter, static version"),
          [](XNode *test) {
              return DiaSelectFile::select_file(
                  childNode(test, QStringLiteral("XFileDialogMultiPreview.multiFilter")),
                  QStringList {filterText, filterImages, filterAny});
          }},
         {QStringLiteral("open file (CUSTOM)"), QStringLiteral("Multi Filter, CUSTOM version"),
          chooseWithPlugin}});
}

int selFile(KernelGUI &kernel)
{
    // The three buttons use this one type and therefore the same node.
    const QString type = QStringLiteral("DiaSelectFile");
    return showDialogButtons(
        kernel,
        {{QStringLiteral("&1 open file"), QStringLiteral("Multi Filter, static version"),
          [type](XNode *test) {
              // The explicit QStringList selects the form with several filters; the second button
              // passes a single QString and gets the other form.
              return DiaSelectFile::select_file(childNode(test, type),
                                                QStringList {filterAny, filterImages, filterText});
          }},
         {QStringLiteral("&2 open file"), QStringLiteral("Simple Filter, static version"),
          [type](XNode *test) {
              return DiaSelectFile::select_file(childNode(test, type), filterAny);
          }},
         {QStringLiteral("&3 open file"), QStringLiteral("Multi Filter, CUSTOM version"),
          [type](XNode *test) {
              DiaSelectFile dialog;
              dialog.setup(childNode(test, type));
              // The text filter here is shorter than filterText: it leaves out *.nas, *.pc and
              // *.ses.
              dialog.setNameFilters(
                  {filterAny, filterImages,
                   QStringLiteral("Text files (*.txt *.cpp *.h *.c *.hpp *.html *.xml)")});
              return dialog.getSelectedFile();
          }}});
}

// Only functions and names are registered here; the filter constants are read later, when a button
// is clicked.
ModuleTests selectFilePrograms {
    TestGuiContextAdder(selFile, QStringLiteral("dia.selFile"), QString()),
    TestGuiContextAdder(pluginTest, QStringLiteral("dialogs.selectFile.pluginTest"), QString()),
};

} // namespace

// The application's file selection dialog on its own: static forms with one or several name
// filters, and a dialog object with the example preview plug-in added.

#include "EndAndRun.h"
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
#include <orv/XPanel.h>
#include <orv/XTestWindow.h>

#include <QSizePolicy>
#include <QStringList>

#include <functional>
#include <vector>

using namespace orv;
using orvFinder::DiaSelectFile;

namespace {

const QString textFilter =
    QStringLiteral("Text files (*.txt *.cpp *.h *.c *.hpp *.html *.xml *.nas *.pc *.ses)");
// The comma and the repeated "*.gif" are the filter text as the dialog is given it.
const QString imageFilter = QStringLiteral("Image files (*.png *.gif *.jpg *.svg, *.gif *.bmp)");
const QString anyFilter = QStringLiteral("Any files (*)");

struct DialogButton
{
    QString caption;
    QString toolTip;
    // Runs a dialog on the test node: the chosen path, empty when cancelled.
    std::function<QString(XNode *)> run;
};

XNode *childOf(XNode *testNode, const QString &type)
{
    return testNode->getCreateNode(type, QString(), nullptr);
}

// The test window: a label with the last choice above a row of dialog buttons and "&end".
int runSelectWindow(KernelGUI &kernel, const std::vector<DialogButton> &buttons)
{
    XTestWindow window(nullptr, Qt::WindowFlags());
    window.setTestingStandard(kernel, true, QString(), true, QString());
    XMainPanel *content = window.createContentPanel(true);
    XLabel *label = content->createLabel(QStringLiteral("file"), false);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    policy.setHorizontalStretch(1);
    policy.setVerticalStretch(1);
    label->setSizePolicy(policy);
    XPanel *row = content->createPanelHorizontal(false);
    for (const DialogButton &button : buttons) {
        row->createButton(button.caption, button.toolTip)
            ->listenerClick.add([&window, label, button] {
                const QString path = button.run(window.getNodeTest());
                label->setText(path.isEmpty() ? QStringLiteral("CANCELLED SELECTION") : path);
            });
    }
    return orvPrograms::endRowAndRun(kernel, window, row, 600, 400);
}

// The dialog with the xyz preview; its node gets a start folder under ORVPATH only when new.
QString selectWithPluginPreview(XNode *testNode)
{
    const QString type = QStringLiteral("DiaSelectFile-xyz");
    XNode *node = testNode->query(type);
    if (!node) {
        node = testNode->getCreateNode(type, QString(), nullptr);
        if (hasEnv(QStringLiteral("ORVPATH")))
            node->setString(
                QStringLiteral("path"),
                ensureNativePath(replaceEnv(QStringLiteral("$(ORVPATH)/source/orv/data/"))));
    }
    DiaSelectFile dialog;
    dialog.setup(node);
    dialog.add_preview(new testKelvo::diaSelImageExtendedPlugin_Test::PreviewXYZ());
    dialog.setNameFilters({QStringLiteral("XYZ files (*.xyz)"), anyFilter});
    return dialog.getSelectedFile();
}

int selectFilePluginTest(KernelGUI &kernel)
{
    return runSelectWindow(
        kernel,
        {{QStringLiteral("open file (standard)"), QStringLiteral("Multi Filter, static version"),
          [](XNode *testNode) {
              return DiaSelectFile::select_file(
                  childOf(testNode, QStringLiteral("XFileDialogMultiPreview.multiFilter")),
                  QStringList {textFilter, imageFilter, anyFilter});
          }},
         {QStringLiteral("open file (CUSTOM)"), QStringLiteral("Multi Filter, CUSTOM version"),
          selectWithPluginPreview}});
}

int diaSelFile(KernelGUI &kernel)
{
    const QString type = QStringLiteral("DiaSelectFile");
    return runSelectWindow(
        kernel,
        {{QStringLiteral("&1 open file"), QStringLiteral("Multi Filter, static version"),
          [type](XNode *testNode) {
              return DiaSelectFile::select_file(childOf(testNode, type),
                                                QStringList {anyFilter, imageFilter, textFilter});
          }},
         {QStringLiteral("&2 open file"), QStringLiteral("Simple Filter, static version"),
          [type](XNode *testNode) {
              return DiaSelectFile::select_file(childOf(testNode, type), anyFilter);
          }},
         {QStringLiteral("&3 open file"), QStringLiteral("Multi Filter, CUSTOM version"),
          [type](XNode *testNode) {
              DiaSelectFile dialog;
              dialog.setup(childOf(testNode, type));
              dialog.setNameFilters(
                  {anyFilter, imageFilter,
                   QStringLiteral("Text files (*.txt *.cpp *.h *.c *.hpp *.html *.xml)")});
              return dialog.getSelectedFile();
          }}});
}

ModuleTests selectFilePrograms {
    TestGuiContextAdder(selectFilePluginTest, QStringLiteral("dialogs.selectFile.pluginTest"),
                        QString()),
    TestGuiContextAdder(diaSelFile, QStringLiteral("dia.selFile"), QString()),
};

} // namespace

// The application's folder listing alone in a test window, with a panel of its events.

#include "EndAndRun.h"
#include "dir/PreviewDir.h"

#include <orv/FileTools.h>
#include <orv/KernelGUI.h>
#include <orv/Logger.h>
#include <orv/PreviewAscii.h>
#include <orv/TestGuiContext.h>
#include <orv/XLabel.h>
#include <orv/XLineEdit.h>
#include <orv/XMainPanel.h>
#include <orv/XNode.h>
#include <orv/XPanel.h>
#include <orv/XTestWindow.h>

#include <QColor>
#include <QFileInfo>

using namespace orv;

namespace {

// One labelled line edit in a row of its own.
XLineEdit *eventRow(XPanel *events, const QString &label)
{
    // The zero margins keep the event rows close together. The caller keeps the returned line
    // edit, since its listener writes the paths there.
    XPanel *row = events->createPanelHorizontal(false);
    row->setMargins(0, 0, 0, 0);
    return row->createLabelLineEdit(label, 100, QString(), false);
}

int previewDir(KernelGUI &kernel)
{
    // The required keys have to be named before checkKeys() tests for them. When it fails, the
    // result of showing the example becomes the program's result.
    kernel.addMustHaveKeys(QStringLiteral("dir,hiddenFiles"));
    if (!kernel.checkKeys())
        return kernel.showExample(QStringLiteral("--dir /tmp --hiddenFiles true"), QString());
    const QString dir = kernel.getStringExt(QStringLiteral("dir"), QString());
    // Tested before any window is built, so a wrong folder ends the program with 4 and no event
    // loop starts.
    if (!dirExists(dir)) {
        Logger::logFormatted<ERROR>("file '$' does not exist", dir);
        return 4;
    }
    const bool hiddenFiles = kernel.isBool(QStringLiteral("hiddenFiles"), false);
    // The preview outlives the window, which deletes the preview's widget first.
    orvFinder::PreviewDir preview;
    XTestWindow window(nullptr, Qt::WindowFlags());
    window.setTestingStandard(kernel, true, QString(), true, QString());
    XMainPanel *content = window.createContentPanel(true);
    // ini() comes before the calls below: set_text_extensions() drops its argument while the
    // preview has no container, and widget_preview() returns the panel as it is at that moment.
    preview.ini();
    // This only stores the flag and lists nothing, so it has to be set before open_file() further
    // down.
    preview.set_hidden_files(hiddenFiles);
    preview.set_text_extensions(PreviewAscii::get_text_file_extensions());
    content->add(preview.widget_preview(), true);

    XPanel *events = content->createPanelVertical(false);
    events->setSpacing(0);
    events->setMargins(0, 0, 0, 0);
    events->setBackground(QColor(Qt::lightGray));
    events->setSunken();
    events->createLabel(QStringLiteral("Events:"), false);
    XLineEdit *hover = eventRow(events, QStringLiteral("hoover"));
    XLineEdit *select = eventRow(events, QStringLiteral("select"));
    XLineEdit *doubleClick = eventRow(events, QStringLiteral("double click"));

    preview.listenerWillAppear.add([](Preview *shown) {
        Logger::logFormatted<DEBUG>("preview Appeared:$", shown->toString());
    });
    // The three listeners that fill the lines are added before open_file(), so no event from the
    // first listing can be missed. A path stays in its line until the next event of that kind
    // replaces it.
    preview.listenerHover.add([hover](const QFileInfo &file) {
        Logger::logFormatted<DEBUG>("testPreviewDir::testPreviewDir - HOOVER");
        hover->setText(file.absoluteFilePath());
    });
    preview.listenerSelect.add([select](const QFileInfo &file) {
        Logger::logFormatted<DEBUG>("testPreviewDir::testPreviewDir - SELECT");
        select->setText(file.absoluteFilePath());
    });
    preview.listenerDoubleClick.add([doubleClick](const QFileInfo &file) {
        Logger::logFormatted<DEBUG>("testPreviewDir::testPreviewDir - DOUBLE CLICK");
        doubleClick->setText(file.absoluteFilePath());
    });

    preview.open_file(QFileInfo(dir));
    XPanel *row = content->createPanelHorizontal(false);
    // from_node() also remembers the node, and to_node() writes the splitter position back to it
    // on closing. Without this call that position would be neither restored nor saved.
    preview.from_node(window.getNodeWin()->getCreateNode(preview.type(), QString(), nullptr));
    window.listenerClose.add([&preview] { preview.to_node(); });
    return orvPrograms::endRowAndRun(kernel, window, row, 600, 400);
}

// No code here calls previewDir directly; this object at namespace scope ties it to the name
// "preview.dir" during static initialisation.
ModuleTests previewDirProgram {
    TestGuiContextAdder(previewDir, QStringLiteral("preview.dir"), QString()),
};

} // namespace

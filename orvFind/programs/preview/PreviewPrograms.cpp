// One file preview alone in a test window: the text, directory, hexadecimal and statistics
// previews.

#include "TestWindowRun.h"
#include "dir/PreviewDir.h"
#include "gui/details/Stats.h"

#include <orv/FileTools.h>
#include <orv/KernelGUI.h>
#include <orv/Logger.h>
#include <orv/PreviewAscii.h>
#include <orv/PreviewHex.h>
#include <orv/TestGuiContext.h>
#include <orv/XButton.h>
#include <orv/XCheckBox.h>
#include <orv/XLabel.h>
#include <orv/XLineEdit.h>
#include <orv/XMainPanel.h>
#include <orv/XMemFile.h>
#include <orv/XNode.h>
#include <orv/XPanel.h>
#include <orv/XTestWindow.h>

#include <QFileInfo>

using namespace orv;

namespace {

// The key check and the file; 0 when the program goes on.
int checkFile(KernelGUI &kernel, const QString &keys, const QString &example, QString &path)
{
    // The keys and the example differ from program to program, while the file is always read from
    // the key "file". path stays untouched when the key check fails.
    kernel.addMustHaveKeys(keys);
    if (!kernel.checkKeys())
        return kernel.showExample(example, QString());
    path = kernel.getStringExt(QStringLiteral("file"), QString());
    // path is already set here, so with the result 4 the caller's string holds the file that was
    // not found.
    if (!fileExists(path)) {
        Logger::logFormatted<ERROR>("file '$' does not exist", path);
        return 4;
    }
    return 0;
}

// The bottom row ends with a spacer and "&end"; the preview's widget grows above it.
int showWithPreview(KernelGUI &kernel, XTestWindow &window, XMainPanel *content, Preview &preview,
                    XPanel *row)
{
    // The preview must have had its ini() by now, as its widget is asked for here. The row comes
    // from the caller without a parent and joins the content only after the preview, which puts it
    // at the bottom.
    content->add(preview.widget_preview(), true);
    content->add(row, false);
    return testOrvFinder::end_row_and_run(kernel, window, row, 600, 400);
}

int previewAscii(KernelGUI &kernel)
{
    QString path;
    // Any result but 0 ends the program at once: a missing file gives 4, which is returned before
    // a preview or window exists.
    if (const int early =
            checkFile(kernel, QStringLiteral("file"), QStringLiteral("--file /tmp/bla.txt"), path))
        return early;
    // The preview outlives the window, which deletes the preview's widget first.
    PreviewAscii preview;
    XTestWindow window(kernel);
    XMainPanel *content = window.createContentPanel(true);
    preview.ini();
    preview.open_file(QFileInfo(path));
    auto *row = new XPanel(false);
    XCheckBox *ruler = row->createCheckBox(QStringLiteral("Ruler"), false, QString());
    // The preview is captured by reference, which holds because it is declared before the window
    // and so destroyed after it. The box starts unchecked, and set_ruler() is called only when it
    // changes.
    ruler->listenerChecked.add([&preview](bool on) { preview.set_ruler(on); });
    return showWithPreview(kernel, window, content, preview, row);
}

int previewHex(KernelGUI &kernel)
{
    QString path;
    // flagMemory is a required key too, so the caller has to choose openly between the two ways of
    // loading.
    if (const int early = checkFile(kernel, QStringLiteral("file,flagMemory"),
                                    QStringLiteral("--file /tmp/bla.txt --flagMemory TRUE"), path))
        return early;
    const bool fromMemory = kernel.isBool(QStringLiteral("flagMemory"), false);
    PreviewHex preview;
    XTestWindow window(nullptr, Qt::WindowFlags());
    window.setTestingStandard(kernel, true, QString(), true, QString());
    XMainPanel *content = window.createContentPanel(true);
    preview.ini();
    // Both branches feed the same preview: one through a memory file that is loaded first, the
    // other by letting the preview open the path itself.
    if (fromMemory) {
        Logger::logFormatted<TEST>("load indirectly via XMem");
        // mem ends with this block, before the event loop starts, so nothing that runs later may
        // refer to this object.
        XMemFile mem(0, -1);
        const bool loaded = mem.loadFromFile(path, 0);
        // An empty file counts as a failure here: even when loading succeeds, a size of 0 ends the
        // program with 1. The direct branch has no such test.
        if (!loaded || mem.size() == 0) {
            Logger::logFormatted<ERROR>("cannot load mem '$'", path);
            return 1;
        }
        Logger::logFormatted<TEST>("mem:$", int(loaded));
        preview.set_mem_file(mem);
    } else {
        Logger::logFormatted<TEST>("load directly via file");
        preview.open_file(QFileInfo(path));
    }
    // This preview has no options of its own, so its row starts empty and holds just what
    // end_row_and_run() puts there.
    return showWithPreview(kernel, window, content, preview, new XPanel(false));
}

// A labelled line edit in a row of its own.
XLineEdit *eventLine(XPanel *events, const QString &label)
{
    // Each call adds a new row to the vertical events panel, so the order of the calls is the
    // order of the lines on screen.
    XPanel *row = events->createPanelHorizontal(false);
    row->setMargins(0, 0, 0, 0);
    return row->createLabelLineEdit(label, 100, QString(), false);
}

int previewDir(KernelGUI &kernel)
{
    // checkFile() does not fit here: it reads the key "file" and asks for an existing file, while
    // this program needs the key "dir" and an existing folder.
    kernel.addMustHaveKeys(QStringLiteral("dir,hiddenFiles"));
    if (!kernel.checkKeys())
        return kernel.showExample(QStringLiteral("--dir /tmp --hiddenFiles true"), QString());
    const QString dir = kernel.getStringExt(QStringLiteral("dir"), QString());
    if (!dirExists(dir)) {
        Logger::logFormatted<ERROR>("file '$' does not exist", dir);
        return 4;
    }
    const bool hiddenFiles = kernel.isBool(QStringLiteral("hiddenFiles"), false);
    orvFinder::PreviewDir preview;
    XTestWindow window(nullptr, Qt::WindowFlags());
    window.setTestingStandard(kernel, true, QString(), true, QString());
    XMainPanel *content = window.createContentPanel(true);
    // The order matters: ini() first, then the hidden-files flag and the text extensions, and
    // open_file() last, so that the first listing already has both settings.
    preview.ini();
    preview.set_hidden_files(hiddenFiles);
    preview.set_text_extensions(PreviewAscii::get_text_file_extensions());
    // Added directly rather than through showWithPreview(), because the events panel has to come
    // between the preview and the bottom row.
    content->add(preview.widget_preview(), true);

    XPanel *events = content->createPanelVertical(false);
    events->setSpacing(0);
    events->setMargins(0, 0, 0, 0);
    events->setBackground(Qt::lightGray);
    events->setSunken();
    events->createLabel(QStringLiteral("Events:"), false);
    XLineEdit *hover = eventLine(events, QStringLiteral("hoover"));
    XLineEdit *select = eventLine(events, QStringLiteral("select"));
    XLineEdit *doubleClick = eventLine(events, QStringLiteral("double click"));
    // This one only writes to the log; the three listeners after it also show the file's absolute
    // path in their lines.
    preview.listenerWillAppear.add([](Preview *shown) {
        Logger::logFormatted<DEBUG>("preview Appeared:$", shown->toString());
    });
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
    // The literal is the same text that PreviewDir::type() returns. The node is remembered by the
    // preview, and the close listener below relies on that when it calls to_node().
    preview.from_node(
        window.getNodeWin()->getCreateNode(QStringLiteral("PreviewDir"), QString(), nullptr));
    window.listenerClose.add([&preview] { preview.to_node(); });
    // The bottom row is created only now, after the preview and the events panel, so it lands
    // beneath both.
    return testOrvFinder::end_row_and_run(kernel, window, content->createPanelHorizontal(false),
                                          600, 400);
}

int previewStats(KernelGUI &kernel)
{
    QString path;
    if (const int early =
            checkFile(kernel, QStringLiteral("file"), QStringLiteral("--file /tmp/bla.txt"), path))
        return early;
    // Declared before the window, so it is destroyed after it, as in the programs above.
    orvFinder::Stats preview;
    XTestWindow window(kernel);
    XMainPanel *content = window.createContentPanel(true);
    preview.ini();
    preview.open_file(QFileInfo(path));
    return showWithPreview(kernel, window, content, preview, new XPanel(false));
}

// Ties each program function to the name under which it is offered; a new preview program needs an
// entry here as well.
ModuleTests previewPrograms {
    TestGuiContextAdder(previewAscii, QStringLiteral("preview.ascii"), QString()),
    TestGuiContextAdder(previewDir, QStringLiteral("preview.dir"), QString()),
    TestGuiContextAdder(previewHex, QStringLiteral("preview.hex"), QString()),
    TestGuiContextAdder(previewStats, QStringLiteral("preview.stats"), QString()),
};

} // namespace

/*
 * A preview plug-in that shows a file's name and size on a label. ini builds the widgets and has
 * to run before widget_preview or open_file can have a visible effect. open_file stores the path,
 * which file_info later returns, and hands the finished text to the GUI thread.
 */
#include "misc/PreviewXYZ.h"

#include <orv/FileTools.h>
#include <orv/GuiThread.h>
#include <orv/Logger.h>
#include <orv/NumberFormat.h>
#include <orv/QtToString.h>
#include <orv/XBox.h>
#include <orv/XButton.h>
#include <orv/XLabel.h>
#include <orv/XPanel.h>
#include <orv/XStringStream.h>

#include <QColor>
#include <QPointer>
#include <QSizePolicy>

namespace testKelvo::diaSelImageExtendedPlugin_Test {

PreviewXYZ::PreviewXYZ()
{
    // Set in the constructor, so the extension is known before ini creates any widget.
    file_extensions = {QStringLiteral("xyz")};
}

PreviewXYZ::~PreviewXYZ() = default;

bool PreviewXYZ::open_file(const QFileInfo &file)
{
    if (is_debug())
        orv::Logger::logFormatted<orv::DEBUG>("PreviewXYZ::open_file, <<<$>>>",
                                              orv::qt::toString(file));
    path = file.absoluteFilePath();
    // The text is completed on the calling thread, so the GUI thread only has to set it. QFileInfo
    // gives a missing file the size 0, so it is shown like an empty one.
    const QString text = orv::xprintF("Custom Preview\n$\n$", orv::getPureFilename(path),
                                      orv::formatBytes(double(file.size())));
    // May be called from any thread; the label is set on the GUI thread while it lives.
    QPointer<orv::XLabel> target(labelText);
    orv::qt::run_in_Gui_Thread(
        [target, text] {
            // The pointer turns null when the label is destroyed and is null from the start if ini
            // has not run; the text is then dropped.
            if (target)
                target->setText(text);
        },
        0);
    return true;
}

QString PreviewXYZ::name()
{
    return QStringLiteral("xyzViewer");
}

void PreviewXYZ::from_node(orv::XNode *) { }

QWidget *PreviewXYZ::widget_preview()
{
    // Null until ini has run.
    return panel;
}

unsigned int PreviewXYZ::get_category() const
{
    return 0x10002;
}

void PreviewXYZ::ini()
{
    panel = new orv::XPanel(true);
    // This text stays visible until the first open_file call replaces it.
    labelText = panel->createLabel(QStringLiteral("placehoder"), false);
    labelText->setStyleSheet(
        orv::xprintF("background-color:$;border-width:3; border-radius: 30px; "
                     "border-color:black; border-style:solid;",
                     QColor(Qt::lightGray).name())
        + QStringLiteral("qproperty-alignment: AlignCenter;font-size:24pt; font-weight:400;"));
    // The label claims the spare room in both directions, which leaves the button row at its own
    // height.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    policy.setHorizontalStretch(1);
    policy.setVerticalStretch(1);
    labelText->setSizePolicy(policy);
    orv::XPanel *row = panel->createPanelHorizontal(false);
    row->createSpacer();
    // The listener uses this for the panel and the author, so the plug-in object must outlive the
    // button.
    row->createButton(QStringLiteral("about"), QString())->listenerClick.add([this] {
        orv::XBox::info(
            panel, QString(),
            orv::xprintF("Happy codeZ!\nThis is a Preview example of $\n\nHappy codeZ!", author()));
    });
}

QFileInfo PreviewXYZ::file_info()
{
    return QFileInfo(path);
}

QString PreviewXYZ::type()
{
    return QStringLiteral("PreviewXYZ");
}

QString PreviewXYZ::author()
{
    return QStringLiteral("Orvane Example Team");
}

QString PreviewXYZ::toString()
{
    return orv::xprintF("$: can handle '$' ", name(), file_extentions_as_string());
}

} // namespace testKelvo::diaSelImageExtendedPlugin_Test

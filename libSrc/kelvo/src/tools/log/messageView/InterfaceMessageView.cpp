/*
 * Supplies the pieces a window needs to show one log message: a title, a readable name for the
 * library it came from, and a preview of its attached bytes. The preview is chosen by the block's
 * MIME type, initialised, given the data and put into a new panel under the caller's parent. One
 * preview object is held at a time; it is deleted when another is built and in the destructor.
 */
#include <orv/FailureChecks.h>
#include <orv/InterfaceMessageView.h>
#include <orv/LogAttachment.h>
#include <orv/LogMessage.h>
#include <orv/Logger.h>
#include <orv/PreviewAscii.h>
#include <orv/PreviewHex.h>
#include <orv/PreviewImage.h>
#include <orv/XMemFile.h>
#include <orv/XPanel.h>

namespace orv {

InterfaceMessageView::~InterfaceMessageView()
{
    Logger::logFormatted<DEBUG>("InterfaceMessageView::~InterfaceMessageView");
    delete preview;
}

QString InterfaceMessageView::createWindowTitle(const LogMessage *message)
{
    if (!message)
        return QStringLiteral("LogMessage - nullptr!");
    // Message 42 with an attachment whose counter is 7 gives "LogMessage [42], #7"; without one
    // the title ends after the bracket.
    QString title = QStringLiteral("LogMessage [%1]").arg(message->getNumber());
    if (const LogAttachment *a = message->getAttachment())
        title += QStringLiteral(", #%1").arg(a->getCounterMemBlock());
    return title;
}

QString InterfaceMessageView::libNameBeautiful(const LogMessage *message)
{
    if (!message)
        return QStringLiteral("location-0-?");
    switch (getLibraryID(message->getLogLevel())) {
    case 100:
        return QStringLiteral("BASE - Base library");
    case 200:
        return QStringLiteral("KELVO - Qt extension library");
    case 300:
        return QStringLiteral("QARN - Sibling library of the framework");
    case 400:
        return QStringLiteral("FELB - Sibling library of the framework");
    case 500:
        return QStringLiteral("TROX - Sibling library of the framework");
    case 1000:
        return QStringLiteral("PROG - The main program");
    default:
        return QStringLiteral("unknown location");
    }
}

// Pictures Qt reads show as pictures, texts as text, everything else as bytes.
static Preview *createPreviewFor(const XMimeType &type)
{
    // The picture test comes first, so a type that passes both tests is shown as a picture.
    if (type.isQtImage())
        return new PreviewImage;
    if (type.isText())
        return new PreviewAscii;
    return new PreviewHex;
}

XPanel *InterfaceMessageView::createViewMemory(XPanel *panelParent, const XMemFile &block)
{
    if (!panelParent)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("panelParent == NULL"));
    // Checked before the old preview is deleted, so an empty block leaves that one in place. The
    // caller must expect null here.
    if (block.isEmpty()) {
        Logger::logFormatted<ERROR>("InterfaceMessageView::createViewMemory, !mem");
        return nullptr;
    }
    delete preview;
    preview = createPreviewFor(block.getMimeType());
    preview->ini();
    preview->set_mem_file(block);
    XPanel *panel = panelParent->createPanelVertical(true);
    panel->setMargins(2, 2, 2, 2);
    panel->add(preview->widget_preview(), true);
    return panel;
}

} // namespace orv

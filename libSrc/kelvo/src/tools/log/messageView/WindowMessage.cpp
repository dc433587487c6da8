/*
 * Shows one log message in its own window: rows of label and read-only value, then, if the message
 * carries an attachment, its details and a preview of its bytes, and an OK button at the bottom.
 * setLogMessage() builds all of this on the first call and ignores later ones. The title and the
 * preview come from the view member, which also keeps the preview object.
 */
#include <orv/FailureChecks.h>
#include <orv/LogAttachment.h>
#include <orv/LogMessage.h>
#include <orv/Logger.h>
#include <orv/MD5.h>
#include <orv/NumberFormat.h>
#include <orv/WindowMessage.h>
#include <orv/XButton.h>
#include <orv/XLabel.h>
#include <orv/XLineEdit.h>
#include <orv/XLogWindow.h>
#include <orv/XMainPanel.h>

#include <QPalette>

namespace orv {

namespace {

// On the level's tint a label takes the level's text colour, as the log line does; a style sheet
// that paints labels itself keeps its own colours.
void addRow(XPanel *panel, const QString &label, const QString &value,
            const QColor &text = QColor())
{
    XPanel *row = panel->createPanelHorizontal(false);
    row->setMargins(0, 0, 0, 0);
    XLabel *name = row->createLabel(label, false);
    // The default argument is an invalid colour, which leaves the label's palette alone; the
    // attachment rows rely on this. Otherwise the palette is copied first, so that just the text
    // role changes.
    if (text.isValid()) {
        QPalette palette = name->palette();
        palette.setColor(QPalette::WindowText, text);
        name->setPalette(palette);
    }
    name->setMinimumWidth(100);
    name->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    XLineEdit *edit = row->createLineEdit(value, true);
    edit->setReadOnly(true);
    // A value longer than the field would otherwise show its end, as the cursor starts after the
    // last character.
    edit->setCursorPosition(0);
}

} // namespace

WindowMessage::WindowMessage(XLogWindow *parent, Qt::WindowFlags flags)
    : XTestWindow(parent, flags)
{
    setCloseOnKeyEscape();
    // Closing also deletes the window, so it must be created with new and its pointer not used
    // after close().
    setDeleteOnClose(true);
}

WindowMessage::~WindowMessage()
{
    Logger::logFormatted<DEBUG>("WindowMessage::~WindowMessage");
}

QString WindowMessage::orvType()
{
    return QStringLiteral("WindowMessage");
}

void WindowMessage::setLogMessage(const LogMessage *lm, QColor text, QColor background)
{
    if (!lm)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("lm == NULL"));
    // A window keeps its first message; without this a second call would add the whole content
    // again.
    if (message)
        return;
    message = lm;
    setTitle(view.createWindowTitle(lm));

    XMainPanel *content = createContentPanel(true);
    content->setMargins(5, 0, 5, 0);
    XPanel *fields = content->createPanelVertical(false);
    fields->setMargins(0, 0, 0, 0);
    fields->setSpacing(2);
    addRow(fields, QStringLiteral("Number"), formatFillZero(6, lm->getNumber()), text);
    addRow(fields, QStringLiteral("Log Level"),
           QString::fromLatin1(logLevelToString(lm->getLogLevel())), text);
    addRow(fields, QStringLiteral("Time"), lm->getTime().getTimeString(0x170), text);
    const QString thread = QString::number(lm->getThreadID());
    addRow(fields, QStringLiteral("Thread ID"),
           lm->isMainThread() ? thread + QStringLiteral(" (MAIN-THREAD)") : thread, text);
    addRow(fields, QStringLiteral("Message"), const_cast<LogMessage *>(lm)->toString(), text);
    fields->setBackground(background);

    if (const LogAttachment *mem = lm->getAttachment()) {
        XPanel *attachment = content->createPanelVertical(true);
        attachment->setSpacing(2);
        attachment->setMargins(0, 0, 0, 0);
        addRow(attachment, QStringLiteral("XMem"),
               QStringLiteral("%1 bytes").arg(format1000((long long)(mem->size()))));
        addRow(attachment, QStringLiteral("MimeType"), mem->getMimeType().toString());
        addRow(attachment, QStringLiteral("MD5"), mem->createMD5().hexdigest(true, true));
        if (!mem->getMimeType().url().isEmpty())
            addRow(attachment, QStringLiteral("File (URL)"), mem->getMimeType().url());
        // Null comes back for an empty block. The spacer then takes the room the preview would
        // have filled, below the rows already added.
        if (!view.createViewMemory(attachment, *mem)) {
            Logger::logFormatted<DEBUG>("WindowMessage::setLogMessage, no view memory?");
            attachment->createSpacer();
        }
    } else {
        content->createSpacer();
    }
    XPanel *bottom = content->createPanelHorizontal(false);
    bottom->createButton(QStringLiteral("OK"), QString())->listenerClick.add([this] { close(); });
    bottom->createSpacer();
}

} // namespace orv

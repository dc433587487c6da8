/*
 * Puts text on the clipboard or into the selection, passing through one helper that checks for a
 * missing clipboard.
 */
#include <orv/XClipboard.h>

#include <orv/FailureChecks.h>

#include <QClipboard>
#include <QGuiApplication>

namespace orv {

namespace {

QClipboard &clipboard()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        nullPointerHandling("libSrc/kelvo/src/xtools/XClipboard", __LINE__,
                            QStringLiteral("clipboard == NULL"));
    return *clipboard;
}

} // namespace

void XClipboard::setText(const QString &text)
{
    clipboard().setText(text, QClipboard::Clipboard);
}

void XClipboard::setSelectionText(const QString &text)
{
    QClipboard &board = clipboard();
    // Only some platforms, such as X11, have a selection; elsewhere the call does nothing.
    if (board.supportsSelection())
        board.setText(text, QClipboard::Selection);
}

} // namespace orv

#include <orv/XClipboard.h>

#include <orv/FailureChecks.h>

#include <QClipboard>
#include <QGuiApplication>

namespace orv {

void XClipboard::setText(const QString &text)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        nullPointerHandling("libSrc/kelvo/src/xtools/XClipboard", __LINE__,
                            QStringLiteral("clipboard == NULL"));
    clipboard->setText(text, QClipboard::Clipboard);
}

} // namespace orv

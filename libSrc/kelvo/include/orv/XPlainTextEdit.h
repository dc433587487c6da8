#pragma once

#include <orv/XDropperFiles.h>
#include <orv/XEventPropagation.h>
#include <orv/kelvo_export.h>

#include <QPlainTextEdit>
#include <QString>
#include <QTextDocument>

#include <functional>

class QMenu;

namespace orv {

// A plain-text editor that takes dropped files and reports its events to the listener lists
// after Qt has handled them.
// Qt's object system needs the QPlainTextEdit base first.
class ORV_KELVO_EXPORT XPlainTextEdit : public QPlainTextEdit,
                                        public XDropperFiles<XPlainTextEdit>,
                                        public XEventPropagation<XPlainTextEdit>
{
    Q_OBJECT

public:
    explicit XPlainTextEdit(const QString &text = QString(), const QString &toolTip = QString());
    ~XPlainTextEdit() override;

    // Finds again and again; the last match stays selected.
    unsigned countFind(const QString &text, bool fromStart, QTextDocument::FindFlag flags);
    bool jumpFind(const QString &text, bool fromStart, QTextDocument::FindFlag flags);
    unsigned linesCount() const;

    // The editor's standard context menu after functionContextMenu has seen it; the caller
    // owns it.
    QMenu *createContextMenu();

    QString toString() const override;

    // Called with the context menu before it is shown.
    std::function<void(QMenu *)> functionContextMenu;

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    // Local files go to the drop lists; text and other drops stay the editor's own.
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dragMoveEvent(QDragMoveEvent *e) override;
    void dragLeaveEvent(QDragLeaveEvent *e) override;
    void dropEvent(QDropEvent *e) override;
};

} // namespace orv

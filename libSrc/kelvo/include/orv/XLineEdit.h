#pragma once

#include <orv/BaseGuiString.h>
#include <orv/XDropperFiles.h>
#include <orv/XEventPropagation.h>
#include <orv/kelvo_export.h>

#include <QColor>
#include <QLineEdit>
#include <QString>

class QEvent;

namespace orv {

// A one-line text field that answers its text trimmed, flashes on a wrong input and takes files
// dropped on it.
class ORV_KELVO_EXPORT XLineEdit : public QLineEdit,
                                   public XDropperFiles<XLineEdit>,
                                   public XEventPropagation<XLineEdit>,
                                   public StringSetter<XLineEdit>
{
    Q_OBJECT

public:
    explicit XLineEdit(const QString &text = QString(), const QString &toolTip = QString());
    ~XLineEdit() override;

    // Without leading and trailing white space.
    QString text() const;
    // The flash colour at once, the style's base colour after ms milliseconds.
    void flash_error_input(unsigned ms);

protected:
    bool event(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QColor colFlash;
};

} // namespace orv

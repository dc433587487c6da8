#pragma once

#include <orv/BaseGuiString.h>
#include <orv/XEventPropagation.h>
#include <orv/kelvo_export.h>

#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QSize>
#include <QString>

class QEvent;

namespace orv {

// A text or picture label whose events reach its listener lists.
class ORV_KELVO_EXPORT XLabel : public QLabel,
                                public XEventPropagation<XLabel>,
                                public StringSetter<XLabel>
{
    Q_OBJECT

public:
    explicit XLabel(const QString &text = QString(), const QString &toolTip = QString());
    ~XLabel() override;

    XLabel *set_args(const QString &text, bool growable, bool centred);
    // A fixed width, then the text.
    XLabel *set_args(unsigned width, const QString &text);
    XLabel *setAlignmentCenterHV();
    XLabel *setAlignmentRightV();
    XLabel *setBackground(Qt::GlobalColor color);
    // Twice the font's weight; a font without a positive weight stays, with a WARNING.
    XLabel *setFontBold();
    XLabel *setFontItalic();
    XLabel *setFontSize(int size);
    // The point size, else the pixel size, else 12.
    int fontSize() const;
    XLabel *setSunken();
    // False, with a line, when the path gives no icon or the icon no pixmap of that size.
    bool setPixMap(const QString &path, const QSize &size);
    bool setPixMap16x16(const QString &path);
    bool setPixMap16x16_byIcon(const QIcon &icon);
    void set_pix_map(const QPixmap &pixmap);

protected:
    bool event(QEvent *event) override;
};

} // namespace orv

#pragma once

#include <orv/BaseGuiString.h>
#include <orv/XEventListener.h>
#include <orv/XEventPropagation.h>
#include <orv/kelvo_export.h>

#include <QString>
#include <QTextEdit>

#include <functional>
#include <vector>

class QEvent;

namespace orv {

// A rich-text editor used as a list of plain lines; Return tells listenerReturn the whole text
// as it was before the new line.
class ORV_KELVO_EXPORT XTextEdit : public QTextEdit,
                                   public XEventPropagation<XTextEdit>,
                                   public StringSetter<XTextEdit>
{
    Q_OBJECT

public:
    explicit XTextEdit(const QString &text = QString(), const QString &toolTip = QString());
    ~XTextEdit() override;

    std::vector<QString> getLines() const;
    // The lines joined by line feeds, without one at the end.
    QString getLineFeedLines() const;
    QString text() const { return getLineFeedLines(); }
    // Appended as they are, no line feed between: the text is rebuilt from plain lines.
    void appendChar(QChar c);
    void appendString(const QString &s);
    // False, and the editor unchanged, for a file without text.
    bool set_HTML_FromFile(const QString &file);

    XEventListener<std::function<void(const QString &)>> listenerReturn;

protected:
    bool event(QEvent *event) override;
    bool updateInGuiThread();
};

} // namespace orv

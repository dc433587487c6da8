#pragma once

#include <orv/XEventListener.h>
#include <orv/XEventPropagation.h>
#include <orv/kelvo_export.h>

#include <QPoint>
#include <QString>
#include <QTextBrowser>
#include <QUrl>

#include <functional>

class QContextMenuEvent;
class QEvent;
class QMouseEvent;

namespace orv {

// Shows the HTML pages compiled into the program: variables written $(NAME) are filled, the dark
// style swaps in the pages' dark style sheets, links between resource pages are followed here and
// web links go to the desktop's handler.
class ORV_KELVO_EXPORT XBrowser : public QTextBrowser, public XEventPropagation<XBrowser>
{
    Q_OBJECT

public:
    struct SurfItem
    {
        QString previous;
        QString current;
    };

    XBrowser();
    ~XBrowser() override;

    void setResourceHTML(const QString &file, bool setBaseUrl);
    void set_Base_FromHTML(const QString &file);
    void setBase(const QString &base);
    void setDocMargin(int margin);
    QString currentHtmlTitle() const;
    // The link under the position, while Qt reports the pointer over one.
    QUrl get_url_roll_over(QPoint position) const;

    void setReplaceVar(std::function<QString(const QString &)> fn) { fnReplace = std::move(fn); }
    std::function<QString(const QString &)> replaceVar() const { return fnReplace; }
    void setFileNotFound(std::function<QString(const QString &)> fn)
    {
        fnFileNotFound = std::move(fn);
    }
    void setUrlSpecialTreatment(std::function<bool(QString)> fn) { fnUrlSpecial = std::move(fn); }
    std::function<bool(QString)> urlSpecialTreatment() const { return fnUrlSpecial; }
    void showFileNotFound(const QString &name);

    // The process environment as a table fills $(#ENV) only in a browser that shows it (the
    // environment dialog's); elsewhere the variable stays empty.
    void setShowEnvironment(bool on) { flagShowEnvironment = on; }
    bool isShowEnvironment() const { return flagShowEnvironment; }

    static QString standardVariableReplacement(const QString &name);
    static QString environmentTable();
    // Each "<link" tag with its "href" and "href2" exchanged.
    static QString replaceStyleSheet(const QString &html);
    static QString fileNotFoundPage(const QString &name);

    XEventListener<std::function<void(QContextMenuEvent *)>> listenerContextMenuEvent;
    XEventListener<std::function<void(QString)>> listenerAnchorResource;
    XEventListener<std::function<void(XBrowser::SurfItem)>> listenerSurf;

protected:
    void anchorClicked(const QUrl &url);
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QString preparePage(const QString &text) const;

    std::function<QString(const QString &)> fnReplace;
    std::function<bool(QString)> fnUrlSpecial;
    QString resourcePrevious;
    QString resourceCurrent;
    QUrl urlRollOver;
    std::function<QString(const QString &)> fnFileNotFound;
    bool flagShowEnvironment = false;
};

} // namespace orv

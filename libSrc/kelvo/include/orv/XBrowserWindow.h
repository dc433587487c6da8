#pragma once

#include <orv/XSurfHistory.h>
#include <orv/XTestWindow.h>
#include <orv/kelvo_export.h>

#include <atomic>

class QContextMenuEvent;

namespace orv {

class XBrowser;
class XButton;
class XPanel;

// The help and about window: resource pages with links, its own history (back, forward, home) and
// a context menu for the selection and web links. Deletes itself when closed.
class ORV_KELVO_EXPORT XBrowserWindow : public XTestWindow
{
    Q_OBJECT

public:
    enum BUTTONS_CONFIG {
        BUTTONS_NONE = 0,
        BUTTONS_OK = 1,
        BUTTONS_HIST_TOP = 2,
        BUTTONS_HIST_BOTTOM = 3
    };

    // Null when page is no resource path (it does not start with ':').
    static XBrowserWindow *showHelp(QWidget *parent, const QString &page, const QString &home,
                                    const QString &title, BUTTONS_CONFIG buttons, bool show);
    static void setClickOnAboutArea(bool on);

    explicit XBrowserWindow(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~XBrowserWindow() override;

    QString orvType() override;

    void setupGui(BUTTONS_CONFIG buttons);
    void setStartHTML(const QString &path);
    void setResourceHTML(const QString &path);
    void setHomeHTML(const QString &path) { home = path; }
    void setBase(const QString &path);
    void histBack();
    void histForward();
    void histHome();
    void checkHistButtons();
    void context_menu(const QContextMenuEvent *event);
    QString currentHtmlTitle() const;

    XButton *getBackward() const { return buttonBack; }
    XButton *getForward() const { return buttonForward; }
    XButton *getHome() const { return buttonHome; }
    XButton *getClose() const { return buttonClose; }
    XButton *getOk() const { return buttonOk; }
    XBrowser *getBrowser() const { return browser; }
    const XSurfHistory &getHistory() const { return history; }

    static std::atomic<bool> atomicFlagDebug;

private:
    void loadPage(const QString &path);
    void createHistButtons(XPanel *row, bool withClose);
    void onMouseMove(const QPoint &pos);

    XBrowser *browser = nullptr;
    XPanel *panelButtons = nullptr;
    XButton *buttonBack = nullptr;
    XButton *buttonForward = nullptr;
    XButton *buttonHome = nullptr;
    XButton *buttonClose = nullptr;
    XButton *buttonOk = nullptr;
    XSurfHistory history;
    QString home;
    bool overAboutArea = false;
};

} // namespace orv

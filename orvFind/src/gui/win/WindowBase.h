#pragma once

#include <orv/XMainWindow.h>

#include <QFileInfo>
#include <QString>

class QCloseEvent;

namespace orv {
class XAction;
}

namespace orvFinder {

// The resource path of an application icon, from the dark folder in the dark style.
QString icon_path(const QString &fileName);

// The base of every top-level window of the application: an entry in the tray menu, the quit
// question before the last window closes, the about and help pages, a periodic check hook.
class WindowBase : public orv::XMainWindow
{
    Q_OBJECT

public:
    explicit WindowBase(QWidget *parent = nullptr);
    ~WindowBase() override;

    virtual QFileInfo current_file() const { return QFileInfo(); }
    virtual QString tray_prefix() const = 0;
    virtual void on_timer_check_gui() { }

    // Gives the window its entry in the tray menu, once.
    static void setupTray(WindowBase *window);
    // "$" placeholders of format filled with a and b, set on the GUI thread.
    static void set_tray_text(orv::XAction *action, const QString &format, const QString &a,
                              const QString &b);
    // Hiding needs a tray to bring the window back: without a system tray it is refused.
    static bool can_hide_to_tray();
    // Hides the window to the tray; without a system tray the window stays and a box says why.
    void hide_to_tray();

    // The help page of the current language.
    static QString help_page();

    void aboutProgram() override;
    void helpProgram() override;

    orv::XAction *actionShow = nullptr;

    // Set while the application quits: the windows then close without a question.
    static bool quitting;

protected:
    void closeEvent(QCloseEvent *event) override;
};

} // namespace orvFinder

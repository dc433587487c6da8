#pragma once

#include <orv/XAction.h>
#include <orv/kelvo_export.h>

#include <QKeySequence>

class QWidget;

namespace orv {

// The actions every framework window carries. Each is built on its owner widget (its Qt parent)
// with an empty text and no bound function, so its doAction() and listeners run.

// "orv.win.close", Esc: closes the owner.
struct ORV_KELVO_EXPORT ActionEscapeClose : public XAction
{
    explicit ActionEscapeClose(QWidget *owner);
    void doAction() override;
};

// "orv.win.close2", Ctrl+W: closes the owner.
struct ORV_KELVO_EXPORT ActionWindowClose : public XAction
{
    explicit ActionWindowClose(QWidget *owner);
    void doAction() override;
};

// "orv.win.fullScreen.toggle": the framework window of the target, else the target itself.
struct ORV_KELVO_EXPORT ActionFullScreen : public XAction
{
    ActionFullScreen(QWidget *owner, const QKeySequence &key);
    void doAction() override;

    QWidget *target;
};

// "orv.hardQuit", Ctrl+Alt+Q: ends the process after three seconds without saving anything.
struct ORV_KELVO_EXPORT ActionHardQuitApplication : public XAction
{
    explicit ActionHardQuitApplication(QWidget *owner);
    void doAction() override;
};

// No name and no key: closes every visible framework main window.
struct ORV_KELVO_EXPORT ActionQuitApplication : public XAction
{
    explicit ActionQuitApplication(QWidget *owner);
    void doAction() override;
};

// "orv.tools.log.line.debug", Ctrl+D: a numbered marker line at COMMAND level.
struct ORV_KELVO_EXPORT ActionLineDebug : public XAction
{
    explicit ActionLineDebug(QWidget *owner);
    void doAction() override;
};

// "orv.tools.log.line.info", Ctrl+I: a numbered marker line at INFO level.
struct ORV_KELVO_EXPORT ActionLineInfo : public XAction
{
    explicit ActionLineInfo(QWidget *owner);
    void doAction() override;
};

// "orv.win.panel.drawLines", Ctrl+Alt+P: switches the panels' layout frames.
struct ORV_KELVO_EXPORT ActionShowPanelDebugLines : public XAction
{
    explicit ActionShowPanelDebugLines(QWidget *owner);
    void doAction() override;
};

// "orv.tools.stats", Ctrl+P: the time statistics window.
struct ORV_KELVO_EXPORT ActionShowStats : public XAction
{
    explicit ActionShowStats(QWidget *owner);
    void doAction() override;
};

// The window base gives the next five their names and keys.

// The owner window's about box.
struct ORV_KELVO_EXPORT ActionAbout : public XAction
{
    explicit ActionAbout(QWidget *owner);
    void doAction() override;
};

// The environment dialog.
struct ORV_KELVO_EXPORT ActionOrvEnv : public XAction
{
    explicit ActionOrvEnv(QWidget *owner);
    void doAction() override;
};

// The owner window's help page.
struct ORV_KELVO_EXPORT ActionHelp : public XAction
{
    explicit ActionHelp(QWidget *owner);
    void doAction() override;
};

// The framework control dialog.
struct ORV_KELVO_EXPORT ActionMenuOrvControl : public XAction
{
    explicit ActionMenuOrvControl(QWidget *owner);
    void doAction() override;
};

// Flips the framework debug flag.
struct ORV_KELVO_EXPORT ActionWindowDebug : public XAction
{
    explicit ActionWindowDebug(QWidget *owner);
    void doAction() override;
};

} // namespace orv

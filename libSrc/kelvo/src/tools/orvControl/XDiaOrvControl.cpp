/*
 * Builds the control dialog with its General, Logger and QEvent tabs and applies what the user
 * chose. The constructor fills the controls from the running state. showControl() runs the dialog
 * and, if it was accepted, copies the values to the global flags, the logger, the event filter and
 * the logger's node, then asks for a restart if style, language or font size changed. The log
 * window box and the language combo act at once, while the dialog is still open.
 */
#include <orv/CommandLine.h>
#include <orv/EventFilter.h>
#include <orv/FailureChecks.h>
#include <orv/Kernel.h>
#include <orv/KernelGUI.h>
#include <orv/Logger.h>
#include <orv/OrvVersion.h>
#include <orv/OrvaneEngine.h>
#include <orv/PanelLogger.h>
#include <orv/PanelQEvents.h>
#include <orv/XBox.h>
#include <orv/XButton.h>
#include <orv/XCheckBox.h>
#include <orv/XComboBox.h>
#include <orv/XDiaOrvControl.h>
#include <orv/XLabel.h>
#include <orv/XLogWindow.h>
#include <orv/XMainPanel.h>
#include <orv/XNode.h>
#include <orv/XPanel.h>
#include <orv/XSvgWidget.h>
#include <orv/XTabWidget.h>
#include <orv/XTools.h>
#include <orv/XTypedComboBox.h>

#include <QCoreApplication>
#include <QIcon>

namespace orv {

namespace {

// A setting row: the control, a spacer, and a grey explanation.
void explain(XPanel *row, const QString &text)
{
    row->createSpacer();
    row->createLabel(text, false)->setEnabled(false);
}

// Null both when there is no kernel and when the kernel is not a GUI one.
KernelGUI *guiKernel()
{
    return dynamic_cast<KernelGUI *>(Kernel::_kernel);
}

OrvaneEngine *engine()
{
    KernelGUI *kernel = guiKernel();
    OrvaneEngine *root = kernel && kernel->getNodeApp() ? kernel->getNodeRoot() : nullptr;
    if (!root)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("nEngine == NULL"));
    return root;
}

// These texts are also the entries of the style combo and are compared with its selection in
// showControl(), so all three places must change together.
QString styleName()
{
    return XTools::isOrvStyleDark() ? QStringLiteral("dark") : QStringLiteral("standard");
}

bool askRestart(QWidget *parent, const QString &title, const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + QLatin1Char('\n');
    return XBox::ask_yes_no(parent, title, text) == XBox::YES;
}

void restartNow()
{
    // The flag has to be set before the event loop is told to end, so that it stands when the loop
    // returns. exit() itself returns, and the caller's code goes on running.
    Kernel::setRebootProgram(true);
    QCoreApplication::exit(0);
}

} // namespace

XDiaOrvControl::XDiaOrvControl(QWidget *parent)
    : XDialog(parent, Qt::FramelessWindowHint)
{
    XMainPanel &main = create_main_panelRef(Qt::Vertical);
    main.setMargins(0, 0, 0, 0);
    main.setSpacing(0);

    XPanel *header = main.createPanelHorizontal(false);
    header->setBackground(Qt::black);
    auto *logo = header->add(new XSvgWidget, false);
    logo->set_args(QStringLiteral(":/res/icons/orv/orv-white-black.svg"), QSize(32, 32));
    header->createSpacer(Qt::transparent);
    header->createLabel(QStringLiteral("Orv Control "), false)
        ->setStyleSheet(
            QStringLiteral(".QLabel{color:white;font-size:22px;background-color:transparent;}"));

    CommandLine cmd;
    cmd.fromMain(Kernel::argc, Kernel::argv);

    tabs = main.add(new XTabWidget, true);
    panelGeneral = tabs->createPanel(QStringLiteral("General"), Qt::Vertical);
    panelLogger = new PanelLogger;
    tabs->addPanel(QStringLiteral("Logger"), panelLogger);
    // The panel keeps a reference to properties, through which it later reports the QEVENT box;
    // the listener for that is added further down.
    panelLogger->setup(properties);
    panelQEvents = new PanelQEvents;
    tabs->addPanel(QStringLiteral("QEvent"), panelQEvents);
    panelQEvents->setup();

    XPanel *row = panelGeneral->createPanelHorizontal(false);
    checkLogWindow =
        row->createCheckBox(QStringLiteral("&Log Window"), XLogWindow::isLogShown(), QString());
    checkLogWindow->listenerChecked.add([](bool on) { XLogWindow::showLog(on, true); });
    explain(row, QStringLiteral("Additional LogWindow - global Hotkey Ctrl + L"));

    row = panelGeneral->createPanelHorizontal(false);
    checkLayout = row->createCheckBox(QStringLiteral("Lay&out"),
                                      XPanel::atomicFlagDrawDebugRect.load(), QString());
    // The box is locked if the command line turns this option on. showControl() still reads and
    // stores the state of a locked box.
    checkLayout->setEnabled(!cmd.isBool(QStringLiteral("ORVDEBUG_DRAW_LAYOUT"), false));
    explain(row, QStringLiteral("Draw Borders around XPanels"));

    row = panelGeneral->createPanelHorizontal(false);
    checkDebug = row->createCheckBox(QStringLiteral("XTools::Debug"), XTools::isDebug(), QString());
    checkDebug->setEnabled(!cmd.isBool(QStringLiteral("ORVDEBUG_EVENT"), false));
    explain(row, QStringLiteral("Set XTools' debug flag"));

    row = panelGeneral->createPanelHorizontal(false);
    comboFontScale = row->add(new XTypedComboBox<unsigned>, false);
    for (unsigned v = 100; v <= 300; v += 10)
        comboFontScale->add_item(v, QString());
    // Called for its null check alone; the font scale is read through a static function.
    engine();
    comboFontScale->select(unsigned(OrvaneEngine::getFontScale()));
    explain(row, QStringLiteral("Set scaling of font"));

    row = panelGeneral->createPanelHorizontal(false);
    comboLanguage = row->createComboBox(QString());
    for (const QString &lang : XTools::get_ar_lang())
        comboLanguage->addItem(lang);
    row->createLabel(QStringLiteral("Language"), false);
    comboLanguage->setCurrentText(XTools::lang);
    // textActivated comes from a choice by the user and not from setCurrentText(), so preselecting
    // the entry does not set the language. A choice changes XTools::lang at once, and
    // showControl() finds the change by comparing it with the engine's language.
    connect(comboLanguage, &QComboBox::textActivated, this, [](const QString &s) {
        Logger::logFormatted<DEBUG>("s:$", s);
        XTools::set_lang(s);
    });
    explain(row, QStringLiteral("Choose GUI Language"));

    row = panelGeneral->createPanelHorizontal(false);
    comboStyle = row->createComboBox(QStringLiteral("Style"));
    comboStyle->addItems({QStringLiteral("standard"), QStringLiteral("dark")});
    row->createLabel(QStringLiteral("Style"), false);
    comboStyle->setCurrentText(styleName());
    explain(row, QStringLiteral("Standard Theme or Dark Theme"));
    panelGeneral->createSpacer();

    // 1024 is the QEVENT bit of PanelLogger's table. The tab's first state is set by hand, because
    // the listener below hears only of later changes.
    const bool qevents = (Logger::getLogger().getLogLevelMask() & 1024) != 0;
    tabs->enable_panel(panelQEvents, qevents);
    properties.fireListeners.store(true);
    // Keeps the QEvent tab in step with the QEVENT box. The key is not tested, so any other
    // property reported here would switch the tab too.
    properties.listeners.add([this](XOrvProperty<QString> p) {
        Logger::logFormatted<DEBUG>(
            "XDiaOrvControl::XDiaOrvControl, prop:$",
            xprintF("key$:$, type:$, value: ( $ )", QStringLiteral("<QString>"), p.key,
                    QString::fromLatin1(p.value.typeName()), p.value.toString()));
        // A bool is taken as it is; another type counts as on only if it converts to true, and as
        // off if it cannot be converted.
        const bool on = p.value.type() == QVariant::Bool
            ? p.value.toBool()
            : (p.value.canConvert<bool>() && p.value.toBool());
        tabs->enable_panel(panelQEvents, on);
    });

    XPanel *bottom = main.createPanelHorizontal(false);
    XButton *ok = bottom->createButton(QIcon(QStringLiteral(":/res/icons/apply-ok.svg")),
                                       QStringLiteral("OK"), QString());
    ok->setDefault(true);
    ok->listenerClick.add([this] { accept(); });
    bottom
        ->createButton(QIcon(QStringLiteral(":/res/icons/apply-cancel.svg")),
                       QStringLiteral("Cancel"), QString())
        ->listenerClick.add([this] { reject(); });
    bottom->createSpacer();
    XLabel *version =
        bottom->createLabel(xprintF("Orvane Engine $", OrvVersion::getVersion()), false);
    QFont italic = version->font();
    italic.setItalic(true);
    version->setFont(italic);

    Logger::logFormatted<DEBUG>("XDiaOrvControl::map_event_filter_to_gui");
    // Must follow panelQEvents->setup(), which creates the rows and boxes this fills. Without a
    // GUI kernel the panel keeps its defaults: white list and no types ticked.
    if (KernelGUI *kernel = guiKernel())
        panelQEvents->showFilter(kernel->event_filter().get_what_you_see());
}

XDiaOrvControl::~XDiaOrvControl() = default;

QString XDiaOrvControl::orvType()
{
    return QStringLiteral("XDiaOrvControl");
}

void OrvControl::showControl(QWidget *parent)
{
    // Read before the dialog opens, because setFontScale() below replaces the value the change is
    // measured against.
    const int scaleBefore = OrvaneEngine::getFontScale();
    // The dialog lives on the stack to the end of this function, so its controls can still be read
    // after exec() has closed it.
    XDiaOrvControl dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return;
    XPanel::atomicFlagDrawDebugRect.store(dialog.checkLayout->isChecked());
    const unsigned mask = dialog.panelLogger->levelMask();
    Logger::getLogger().setLogLevelMask(mask);

    OrvaneEngine *root = engine();
    // The combo has already changed XTools::lang, while the engine still holds the old language:
    // "de" against "en" means changed. The comparison must come before the engine is updated.
    const bool langChanged = root->get_lang() != XTools::lang;
    root->set_lang(XTools::lang);
    KernelGUI *kernel = guiKernel();
    XNode *loggerNode = kernel->getNodeLogger();
    // Without a logger node the mask and the filter still apply to the running program; just the
    // copy in the node is left out.
    if (loggerNode)
        loggerNode->setUInt(QStringLiteral("BitMask"), mask);

    if (!dialog.panelQEvents)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("panel_3_QEvent == NULL"));
    const XFilterQEvents filter = dialog.panelQEvents->filterFromGui();
    kernel->event_filter().set_what_you_see(filter);
    if (loggerNode)
        filter.toNode(
            loggerNode->getCreateNode(QStringLiteral("QEventsDebug"), QString(), nullptr));

    // Uses the flag stored above and the style now running, not the one just chosen: white frames
    // on dark, black on standard.
    if (XPanel::atomicFlagDrawDebugRect.load())
        XPanel::colFrameDebug = XTools::isOrvStyleDark() ? QColor(Qt::white) : QColor(Qt::black);
    XTools::setDebug(dialog.checkDebug->isChecked());

    const QString styleOld = styleName();
    const QString styleNew = dialog.comboStyle->currentText();
    const unsigned scale = dialog.comboFontScale->selected();
    if (scale >= 50 && scale <= 300)
        OrvaneEngine::setFontScale(int(scale));
    // Language shares its question with the style, so a change of language alone also passes the
    // unchanged style name to setOrvStyleNew().
    const bool styleChanged = styleNew != styleOld || langChanged;
    const bool scaleChanged = int(scale) != scaleBefore;
    // Both questions when both changed, the style first: only the second names the configuration
    // file to delete when the new font size makes the program unusable.
    if (styleChanged) {
        KernelGUI::setOrvStyleNew(styleNew);
        const QStringList lines {QStringLiteral("You selected an other style"),
                                 QStringLiteral("Or an other language"),
                                 QStringLiteral("To make this as current style/language"),
                                 QStringLiteral("Application must restart to make it work"),
                                 QString(),
                                 QStringLiteral("Do you want to restart Application now ?")};
        if (askRestart(parent, QStringLiteral("Style"), lines)) {
            Logger::logFormatted<DEBUG>("new style will be '$'", styleNew);
            restartNow();
        }
    }
    if (scaleChanged) {
        const QStringList lines {
            QStringLiteral("You selected an other font size"),
            QStringLiteral("To make this as current font size"),
            QStringLiteral("Application must restart to make it work"),
            QString(),
            QStringLiteral("If something goes wrong after restart"),
            QStringLiteral("you should finish the program and delete configuration"),
            OrvaneEngine::get_absolute_file_path().absoluteFilePath(),
            QString(),
            QStringLiteral("Do you want to restart Application now ?")};
        if (askRestart(parent, QStringLiteral("Font Size"), lines))
            restartNow();
    }
    AbstractWindow::updateAll();
}

} // namespace orv

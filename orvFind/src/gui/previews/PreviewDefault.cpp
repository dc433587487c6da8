/*
 * Shows which application is bound to a file's extension and holds a stack of pages with a hex
 * view, the output of a test run or a message. open_file looks the extension up in MapOpenWith and
 * sets association, whose listener keeps the check box and buttons in step. Binding and unbinding
 * change the map and the config file before they set association. A test run lives in testRun and
 * reports to test_finished. ini has to build the widgets first; fiCurrent is the file that
 * binding, hex view and test work on.
 */
#include "gui/previews/PreviewDefault.h"

#include "gui/config/ConfigOrvFinder.h"
#include "gui/details/PanPreview.h"
#include "gui/win/ScrollingPage.h"
#include "gui/win/WindowBase.h"
#include "prog/GModel.h"
#include "prog/MapOpenWith.h"
#include "prog/OpenWithExec.h"
#include "prog/OpenWithFile.h"

#include <orv/FileTools.h>
#include <orv/Logger.h>
#include <orv/QtToString.h>
#include <orv/XAction.h>
#include <orv/XBox.h>
#include <orv/XButton.h>
#include <orv/XCheckBox.h>
#include <orv/XLabel.h>
#include <orv/XLineEdit.h>
#include <orv/XMenu.h>
#include <orv/XNode.h>
#include <orv/XPanel.h>
#include <orv/XPanelStacked.h>
#include <orv/XTextEdit.h>
#include <orv/XTextView.h>
#include <orv/XTools.h>
#include <orv/XTypedComboBox.h>

#include <QIcon>

#include <memory>

namespace orvFinder {

namespace {

const QSize iconSmall(16, 16);
const QSize iconTest(32, 32);

// Seconds, from one second to one hour; on_run_test_OpenWith multiplies the chosen value by 1000
// for the run.
const unsigned timeouts[] = {1, 2, 3, 5, 10, 20, 30, 60, 120, 300, 600, 1800, 3600};

orv::XLabel *rowLabel(orv::XPanel *row, const QString &text)
{
    orv::XLabel *label = row->createLabel(text, false);
    label->setMinimumWidth(150);
    return label;
}

orv::XLineEdit *readOnlyField(orv::XPanel *row)
{
    orv::XLineEdit *field = row->createTextField(QString(), QString(), true);
    field->setFixedWidth(250);
    return field;
}

// Binding, lookup, removal and test take their key from here, so that an extension is spelled the
// same way in each of them.
QString extensionOf(const QFileInfo &file)
{
    return orv::getFileExtension(file, true);
}

} // namespace

PreviewDefault::PreviewDefault()
{
    association.listeners += [this](const bool &bound) {
        on_association_changed(bound);
    };
}

PreviewDefault::~PreviewDefault()
{
    // The run's callback reaches this preview: it ends first.
    testRun.reset();
    timerTest.stop();
    // Null when XContainerPreviews deleted the panel first: the QPointer clears itself then, and
    // deleting null does nothing. A preview destroyed on its own takes its panel and the child
    // widgets along.
    delete mainPanel.data();
}

QString PreviewDefault::name()
{
    return QStringLiteral("PreviewDefault");
}

QWidget *PreviewDefault::widget_preview()
{
    return mainPanel.data();
}

unsigned int PreviewDefault::get_category() const
{
    return 0;
}

QFileInfo PreviewDefault::file_info()
{
    return fiCurrent;
}

QString PreviewDefault::type()
{
    return QString();
}

QString PreviewDefault::author()
{
    return QStringLiteral("orvFind");
}

QString PreviewDefault::toString()
{
    return QStringLiteral("PreviewDefault");
}

// Builds the widgets once; a second call logs an error and keeps the first set. The main panel is
// made without a parent and gets one when the container adds it to its stack.
void PreviewDefault::ini()
{
    if (mainPanel) {
        orv::Logger::logFormatted<orv::ERROR>("PreviewDefault::ini - already called");
        return;
    }
    auto *main = new orv::XPanel(true);
    mainPanel = main;
    main->setMargins(0, 0, 0, 0);
    main->setSpacing(0);
    // The fields scroll where the window is lower than they are, so that they do not make the
    // main window taller than the screen at a large scale.
    panelAssociation = new orv::XPanel(true);
    panelAssociation->setMargins(0, 0, 0, 0);
    panelAssociation->setSpacing(0);
    panelAssociation->setSunken();
    auto *fields = main->add(new ScrollingPage(panelAssociation));
    fields->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    main->createPanelVertical(false)->setMaximumWidth(10);
    orv::XPanel *content = main->createPanelVertical(true);
    content->setMargins(0, 0, 0, 0);
    content->setSpacing(0);
    content->setSunken();

    orv::XPanel *row = panelAssociation->createPanelHorizontal(false);
    row->setMarginBottom(0);
    rowLabel(row, QStringLiteral("File extension"));
    edExtension = readOnlyField(row);
    row->createSpacer();

    row = panelAssociation->createPanelHorizontal(false);
    row->setMarginBottom(0);
    rowLabel(row, QStringLiteral("Open With"));
    buttonApp = row->createButton(QStringLiteral("New App ..."), QString());
    buttonApp->setFixedWidth(250);
    // The object name is what the selector in the style sheet below matches, so the left alignment
    // stays with this one button; the two have to change together.
    buttonApp->setObjectName(QStringLiteral("abc"));
    buttonApp->setStyleSheet(QStringLiteral("QPushButton#abc {\ntext-align:left;\n}"));
    buttonIcon =
        row->createButtonImageIcon(icon_path(QStringLiteral("help.svg")), QString(), iconSmall);
    checkAssociation = row->createCheckBox(QString(), false, QString());
    checkAssociation->setEnabled(false);
    row->createSpacer();

    row = panelAssociation->createPanelHorizontal(false);
    rowLabel(row, QStringLiteral("Title"));
    edTitle = readOnlyField(row);
    row->createSpacer();

    panelAssociation->createSpacer();
    orv::XPanel *experts = panelAssociation->createPanelVertical(false);
    experts->setMargins(0, 0, 0, 0);
    experts->setSpacing(0);
    experts->createLine(false, 1, Qt::lightGray);
    row = experts->createPanelHorizontal(false);
    row->createLabel(QStringLiteral("Experts ... test Applications before integrate into OV"),
                     false);
    row->createSpacer();
    row = experts->createPanelHorizontal(false);
    row->createLabel(QStringLiteral("Process Timeout"), false);
    comboTimout = row->add(new orv::XTypedComboBox<unsigned>());
    for (unsigned seconds : timeouts)
        comboTimout->add_item(seconds, QString());
    // The choices have to be in the box before the configured timeout can be selected. The
    // listener is set later, so this selection does not write the value back.
    comboTimout->select(winFinderConfig.timeout_test_process);
    row->createLabel(QStringLiteral("Seconds"), false);
    row->createSpacer();
    row = experts->createPanelHorizontal(false);
    buttonHex = row->createButton(QStringLiteral("Hex Viewer"), QString());
    row->createSpacer();
    row->createLabel(QStringLiteral("Test"), false);
    buttonTest = row->createButtonImageIcon(icon_path(QStringLiteral("crash_test.svg")), QString(),
                                            iconTest);
    testIcon = QStringLiteral("crash_test.svg");
    buttonTest->setEnabled(false);

    pages = content->add(new orv::XPanelStacked(false), true);
    hexPage = pages->add(new PanPreviewHex(), true);
    hexPage->ini();
    viewOutput = pages->add(new orv::viewText::XTextView(), true);
    editMessage = pages->add(new orv::XTextEdit(), true);
    editMessage->setReadOnly(true);

    *buttonApp = [this] {
        on_new_app();
    };
    *buttonIcon = [this] {
        on_icon_button();
    };
    // Only unticking acts here: binding needs an application, which comes from the menu of
    // on_new_app. on_remove_Association ticks the box again when the user declines.
    checkAssociation->listenerClick += [this] {
        if (!checkAssociation->isChecked())
            on_remove_Association();
    };
    comboTimout->listenerValue += [](unsigned value) {
        orv::Logger::logFormatted<orv::DEBUG>(
            "PreviewDefault::ini, comboTimout->listenerValueChanged:$", value);
        winFinderConfig.timeout_test_process = value;
    };
    *buttonHex = [this] {
        Hexviewer();
    };
    *buttonTest = [this] {
        on_run_test_OpenWith();
    };
}

QString PreviewDefault::cannot_show_text(const QFileInfo &file, const QString &extension)
{
    return QStringLiteral("Cannot show\n") + orv::qt::toString(file) + QStringLiteral("\n\n")
        + QStringLiteral("Filetype <%1> actually is unknown by Orvane Vireve\n").arg(extension)
        + QStringLiteral("Click on 'New App ...' to change this\n");
}

// Puts the message page in front, even for empty text: callers pass an empty string to cover the
// hex view or test output of the file before.
void PreviewDefault::show_message(const QString &text)
{
    if (!editMessage)
        return;
    editMessage->setPlainText(text);
    pages->setCurrentWidget(editMessage);
}

void PreviewDefault::show_record(const OpenWith &ow)
{
    if (!buttonApp)
        return;
    buttonApp->setText(ow.name);
    edTitle->setText(ow.title);
    buttonIcon->setImageIcon(ow.icon, iconSmall);
}

void PreviewDefault::set_test_icon(const QString &icon)
{
    testIcon = icon;
    if (buttonTest)
        buttonTest->setImageIcon(icon_path(icon), iconTest);
}

// Order counts here: a running test ends before fiCurrent changes, and the new file is in place
// before association is set, whose listener refreshes the controls. The result is true also for an
// unknown extension, since the page then explains that nothing is bound.
bool PreviewDefault::open_file(const QFileInfo &file)
{
    if (is_test_running()) {
        // Its output would belong to the file shown before.
        testRun.reset();
        set_test_icon(QStringLiteral("crash_test.svg"));
    }
    fiCurrent = file;
    orv::Logger::logFormatted<orv::DEBUG>("PreviewDefault::open_file, '$'", file);
    const QString ext = extensionOf(file);
    MapOpenWith &map = MapOpenWith::instance();
    const bool bound = map.has_OpenWith(ext);
    if (edExtension)
        edExtension->setText(ext);
    association = bound;
    if (!mainPanel)
        return true;
    if (bound) {
        show_record(map.get_OpenWith(ext));
        show_message(QString());
    } else {
        buttonApp->setText(QStringLiteral("New App ..."));
        buttonIcon->setImageIcon(icon_path(QStringLiteral("help.svg")), iconSmall);
        show_message(cannot_show_text(file, ext));
    }
    return true;
}

void PreviewDefault::on_association_changed(bool bound)
{
    orv::Logger::logFormatted<orv::DEBUG>("PreviewDefault::ini, ");
    // Null before ini and again after the panel was deleted elsewhere; the plain widget pointers
    // cannot tell the second case.
    if (!mainPanel)
        return;
    // The button also cancels, so it stays usable while a run goes on, whatever the binding.
    buttonTest->setEnabled(bound || is_test_running());
    checkAssociation->setChecked(bound);
    checkAssociation->setEnabled(bound);
    if (!bound) {
        buttonIcon->setImageIcon(icon_path(QStringLiteral("help.svg")), iconSmall);
        edTitle->clear();
        buttonApp->setText(QStringLiteral("New App ..."));
    }
}

// Walks the children of parent in order and calls itself for submenus. A disabled application is
// left out, and a disabled menu goes with its whole branch; nodes of other kinds are skipped.
void PreviewDefault::fill_app_menu(orv::XMenu &menu, const GNode *parent)
{
    if (!parent)
        return;
    for (const GNode *child : parent->children) {
        if (const auto *ow = std::get_if<OpenWith>(&child->data)) {
            if (!ow->enabled)
                continue;
            const QString text = ow->title.isEmpty() ? ow->name : ow->title;
            orv::XAction *action = menu.createActionTT(text, false, false, true, ow->toolTip, 200);
            if (!ow->icon.isEmpty())
                action->setIcon(QIcon(ow->icon));
            // Only an application whose output can be shown here can be tested here.
            action->setEnabled(ow->is_pure_background());
            // The action keeps its own copy, so it does not depend on the node, which belongs to
            // the tree that on_new_app frees on return.
            const OpenWith copy = *ow;
            action->listeners = [this, copy] {
                on_set_OpenWith(copy);
            };
        } else if (const auto *sub = std::get_if<Menu>(&child->data)) {
            if (!sub->enabled)
                continue;
            orv::XMenu *submenu = menu.createSubMenu(sub->title);
            fill_app_menu(*submenu, child);
        } else if (std::holds_alternative<Separator>(child->data)) {
            menu.addSeparator();
        }
    }
}

void PreviewDefault::on_new_app()
{
    const QFileInfo file(winFinderConfig.openWithConfig);
    // The tree is read from the file on each click, so the menu follows the file as it is then.
    // When it cannot be read, no menu opens.
    std::unique_ptr<GNode> tree(GModel::load_from_xml_file(file));
    if (!tree) {
        orv::Logger::logFormatted<orv::ERROR>(
            "WinFinder_open_with::create_open_with_app, problems loading from file '$' ?", file);
        return;
    }
    orv::XMenu menu(panelAssociation);
    fill_app_menu(menu, tree.get());
    menu.exec_at_mouse_Pos();
}

// Binds the extension of the current file to ow, first in the map and then in the file.
// association turns true only after MapOpenWith::save succeeded, so the check box follows a stored
// binding.
void PreviewDefault::on_set_OpenWith(OpenWith ow)
{
    orv::Logger::logFormatted<orv::DEBUG>("PreviewDefault::on_set_OpenWith");
    const QString ext = extensionOf(fiCurrent);
    if (ext.isEmpty()) {
        orv::Logger::logFormatted<orv::WARNING>("PreviewDefault::on_set_OpenWith, sExt == ''");
        return;
    }
    show_record(ow);
    MapOpenWith::instance().add_OpenWith(ext, ow);
    if (MapOpenWith::save()) {
        association = true;
        // The page said the extension was unknown.
        show_message(QString());
    } else
        orv::Logger::logFormatted<orv::DEBUG>(
            "PreviewDefault::on_set_OpenWith - TRANSACTION FAILED");
}

void PreviewDefault::on_remove_Association()
{
    orv::Logger::logFormatted<orv::DEBUG>("PreviewDefault::on_remove_Association");
    const QString ext = extensionOf(fiCurrent);
    if (ext.isEmpty())
        return;
    const auto answer = orv::XBox::ask_yes_no(
        panelAssociation, QStringLiteral("Association"),
        QStringLiteral(
            "Actually association to\nfiletype '%1'\nDo you want to remove association ?")
            .arg(ext));
    if (answer != orv::XBox::YES) {
        // When a click on the box led here it is already unticked, so declining has to put the
        // tick back; after the icon button this changes nothing.
        if (checkAssociation)
            checkAssociation->setChecked(true);
        return;
    }
    MapOpenWith &map = MapOpenWith::instance();
    if (!map.has_OpenWith(ext)) {
        orv::Logger::logFormatted<orv::ERROR>(
            "PreviewDefault::on_remove_Association, not found ext '$'", ext);
        return;
    }
    if (!map.remove_OpenWith(ext)) {
        orv::Logger::logFormatted<orv::ERROR>(
            "PreviewDefault::on_remove_Association, cannot remove ext '$'", ext);
        return;
    }
    // The map in memory has lost the entry by now; here its node leaves the file. The callback
    // returns false when the MapOpenWith node or a matching OW node is not there or cannot be
    // removed, and stops at the first match.
    const bool ok =
        OpenWithFile::transact(QFileInfo(winFinderConfig.openWithConfig), [ext](orv::XNode *root) {
            orv::XNode *bindings = root->query("MapOpenWith");
            if (!bindings)
                return false;
            for (orv::XNode *ow : bindings->children_by_Type("OW")) {
                if (ow->getString("ext", QString()) != ext)
                    continue;
                if (!bindings->removeNode(ow, true)) {
                    orv::Logger::logFormatted<orv::ERROR>("cannot remove Node, ext:'$'", ext);
                    return false;
                }
                return true;
            }
            orv::Logger::logFormatted<orv::ERROR>("Node, ext:'$' not found", ext);
            return false;
        });
    if (ok) {
        association = false;
        orv::Logger::logFormatted<orv::DEBUG>("PreviewDefault::~on_remove_Association");
    }
}

void PreviewDefault::on_icon_button()
{
    if (association) {
        on_remove_Association();
        return;
    }
    orv::XBox::info(
        panelAssociation, QStringLiteral("No Association"),
        QStringLiteral(
            "Actually we do not have a association to\nfiletype '%1'\nClick on New ... and "
            "make your choice")
            .arg(edExtension ? edExtension->text() : QString()));
}

orv::PreviewHex *PreviewDefault::hexPreview() const
{
    return hexPage ? &hexPage->preview : nullptr;
}

// With Control the file goes to listenerHexViewer and the page in front stays. Otherwise the file
// is loaded into the hex page, which open_file leaves alone, so that it is read only on demand.
void PreviewDefault::Hexviewer()
{
    if (orv::XTools::is_modifier_control()) {
        orv::Logger::logFormatted<orv::INFO>("PreviewDefault::Hexviewer + CONTROL");
        orv::Logger::logFormatted<orv::DEBUG>("PreviewDefault::open_in_extra_window, fi:$",
                                              fiCurrent);
        orv::Logger::logFormatted<orv::DEBUG>("PreviewDefault::open_in_extra_window, HEX");
        // The chooser shows the file in its container's own hex preview.
        listenerHexViewer.fire(fiCurrent);
        return;
    }
    if (!hexPage)
        return;
    hexPage->preview.open_file(fiCurrent);
    pages->setCurrentWidget(hexPage);
}

// testRun stays set after a run has ended, so its presence alone does not mean that one is going
// on.
bool PreviewDefault::is_test_running() const
{
    return testRun && testRun->is_running();
}

void PreviewDefault::on_run_test_OpenWith()
{
    if (is_test_running()) {
        // The test button cancels the run it started.
        orv::Logger::logFormatted<orv::DEBUG>("PreviewDefault::on_run_test_OpenWith, cancelled");
        testRun.reset();
        set_test_icon(QStringLiteral("crash_test.svg"));
        if (buttonTest)
            buttonTest->setEnabled(association);
        return;
    }
    orv::Logger::logFormatted<orv::DEBUG>("PreviewDefault::on_run_test_OpenWith, fiCurrent:'$'",
                                          fiCurrent);
    const QString ext = extensionOf(fiCurrent);
    MapOpenWith &map = MapOpenWith::instance();
    if (!map.has_OpenWith(ext)) {
        orv::Logger::logFormatted<orv::DEBUG>(
            "PreviewDefault::on_run_test_OpenWith, no openwith for: <$>", ext);
        show_message(cannot_show_text(fiCurrent, ext));
        return;
    }
    const OpenWith ow = map.get_OpenWith(ext);
    const unsigned seconds = winFinderConfig.timeout_test_process;
    orv::Logger::logFormatted<orv::DEBUG>("DA TIMEOUT:$ sec", seconds);
    // Stopping the timer keeps a reset left from an earlier failed run from replacing the cancel
    // picture. The timer lives as long as the preview, so without the disconnect each start would
    // add another timeout handler.
    timerTest.stop();
    QObject::disconnect(&timerTest, nullptr, nullptr, nullptr);
    QObject::connect(&timerTest, &QTimer::timeout, &timerTest, [this] {
        set_test_icon(QStringLiteral("crash_test.svg"));
        orv::Logger::logFormatted<orv::DEBUG>(
            "PreviewDefault::on_run_test_OpenWith - crash reset-ted");
    });
    testRun = std::make_unique<OpenWithExec>(fiCurrent, ow);
    // While the run goes on, the button shows that it cancels it.
    set_test_icon(QStringLiteral("cancel.svg"));
    // The run takes milliseconds: a choice of 30 seconds gives 30000, and the longest, 3600, gives
    // 3600000, well within unsigned. The cancel picture is set beforehand, so that a picture set
    // by test_finished comes later and stays.
    testRun->execute_async(seconds * 1000, [this](int result) { test_finished(result); });
}

// Called from the callback that testRun was given, so the object is only read here and not reset;
// the next start replaces it.
void PreviewDefault::test_finished(int result)
{
    const QFileInfo cache = testRun ? testRun->ow.get_cache_file_info() : QFileInfo();
    const QString error = testRun ? testRun->sError : QString();
    const QString report = testRun ? testRun->ow.sProcessOutput : QString();
    set_test_icon(QStringLiteral("crash_test.svg"));
    if (result == 0) {
        // A zero result alone is not enough: the output page needs the cache file, and without it
        // the page in front stays.
        if (cache.isFile()) {
            viewOutput->loadFile(cache.absoluteFilePath(), false);
            pages->setCurrentWidget(viewOutput);
        } else {
            orv::Logger::logFormatted<orv::ERROR>("cache '$' does not exist", cache);
        }
        return;
    }
    orv::Logger::logFormatted<orv::ERROR>("PreviewDefault::on_run_test_OpenWith - Problems");
    // What the run said of its failure (its exit code, output and error output) follows.
    QString message = QStringLiteral("Problems OpenWith...");
    if (!report.isEmpty())
        message += QStringLiteral("\n\n") + report;
    // sError wins over the composed message. With sError empty and a report of "code 2", the page
    // reads "Problems OpenWith...", a blank line and "code 2"; with sError set, the report is left
    // out.
    show_message(error.isEmpty() ? message : error);
    set_test_icon(QStringLiteral("crash_test_failed.svg"));
    timerTest.setSingleShot(true);
    // The failure picture stays for 3000 ms; then the handler connected at the start of the run
    // puts crash_test.svg back, unless a new start stops the timer first.
    timerTest.start(3000);
}

} // namespace orvFinder

/*
 * Parses an XML file on a thread pool and shows it as a tree, with a progress page for big files
 * and a failure page that says why a file gave no document. Each opening cancels the parse before
 * it, raises a generation number and starts a parse with its own control and ticket. Progress and
 * the final result come back to the preview through a weakly held cell, and results with an old
 * ticket are freed unseen. The preview owns the document on display, so the tree must let go of a
 * document before it is deleted. ini() builds the pages and has to run before an opening.
 */
#include <orv/PreviewXml.h>

#include "PreviewAuthor_p.h"
#include "PreviewFailure_p.h"

#include <orv/FailureChecks.h>
#include <orv/FileTools.h>
#include <orv/Logger.h>
#include <orv/SaxParser.h>
#include <orv/XButton.h>
#include <orv/XLabel.h>
#include <orv/XMLTreeComponent.h>
#include <orv/XMLTreeConfig.h>
#include <orv/XNode.h>
#include <orv/XPanel.h>
#include <orv/XPanelStacked.h>
#include <orv/XPathLabel.h>
#include <orv/XProgressBar.h>
#include <orv/XScrollPane.h>
#include <orv/XThreadPool.h>
#include <orv/XTools.h>

#include <QFile>
#include <QPointer>
#include <QXmlStreamReader>

#include <atomic>

namespace orv {

namespace {

// One parse with a control of its own, so that a newer parse never resets an older one.
struct Parse
{
    XNode_Parse_Control control;
    // The parser clears the control's flag when it starts: a cancel is kept here as well.
    std::atomic<bool> cancelled {false};
    unsigned ticket = 0;
    bool big = false;
    QString path;
    // Why the file gave no document, for the user: set on the pool.
    QString error;
};

// Why a file that the parser refused is no document: the system's word when it cannot be read,
// else where a standard reader of XML stops.
QString parseError(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    QXmlStreamReader reader(&file);
    // atEnd() also becomes true when the reader meets an error, so the loop ends on malformed
    // input as well.
    while (!reader.atEnd())
        reader.readNext();
    if (reader.hasError())
        return QStringLiteral("line %1, column %2: %3")
            .arg(reader.lineNumber())
            .arg(reader.columnNumber())
            .arg(reader.errorString());
    // Reached when Qt's reader accepts the whole file although XNode::parseFile() gave nothing, so
    // there is no line or column to name.
    return QStringLiteral("no XML document this preview can read");
}

} // namespace

// Owns the document, the tree configuration and the current parse, while the widgets are only
// watched through QPointer and must be tested before use.
class PreviewXml::Impl
{
public:
    explicit Impl(PreviewXml *owner)
        : preview(owner)
        , treeConfig(XMLTreeConfig::createDefaultConfig())
        , self(std::make_shared<Impl *>(this))
    { }

    // The cell is cleared first, so that a callback still holding it no longer calls into this
    // object. The parse is then only asked to stop; a document it still delivers is deleted by the
    // closure that brings it.
    ~Impl()
    {
        *self = nullptr;
        cancel();
        // The tree may outlive the preview: it must not keep the document freed here.
        if (tree)
            tree->showXMLNode(nullptr);
        delete doc;
        delete treeConfig;
    }

    // The line argument only goes into the report about a missing tree.
    XMLTreeComponent *treeComponent(int line) const
    {
        if (!tree)
            nullPointerHandling("PreviewXml", line,
                                QStringLiteral("d->get_tree_component() == NULL"));
        return tree;
    }

    void ini()
    {
        if (initialised) {
            Logger::logFormatted<ERROR>("PreviewXml::Impl::ini - already initialized");
            return;
        }
        initialised = true;
        panel = new XPanel(true);
        panel->setObjectName(QStringLiteral("PreviewXml"));
        panel->setMargins(0, 0, 0, 0);
        // Three pages share the stack: the tree, the progress of a big file and the failure line.
        // Later code switches between them by widget, not by index.
        pages = panel->add(new XPanelStacked, true);

        pageTree = pages->add(new XPanel(true));
        pageTree->setMargins(0, 0, 0, 0);
        tree = new XMLTreeComponent;
        auto *pane = new XScrollPane(tree);
        pane->setObjectName(QStringLiteral("scroll_xml_tree"));
        tree->configFromXML(treeConfig);
        tree->setIconRenderer(XRendererLine::IconRenderer());
        pageTree->add(pane, true);

        pageProgress = pages->add(new XPanel(true));
        pageProgress->createSpacer();
        pageProgress->createLabel(QStringLiteral("parsing XML"), false);
        buttonCancel = pageProgress->createButton(QStringLiteral("Cancel"), QString());
        buttonCancel->listenerClick += [this] {
            cancel();
        };
        progress = pageProgress->createProgressBar(0, 100, 0, Qt::Horizontal);
        pageProgress->createSpacer();
        pageProgress->setBackground(Qt::green);

        pageFailed = pages->add(new XPanel(true));
        failureLine = pageFailed->add(new XPathLabel);
        pageFailed->createSpacer();
        pages->setCurrentWidget(pageTree);
    }

    // No tree of an earlier file stays on screen: the page says which file failed and why.
    void showFailure(const QString &path, const QString &reason)
    {
        if (tree)
            tree->showXMLNode(nullptr);
        // The tree was emptied above because it would otherwise still refer to nodes freed here.
        delete doc;
        doc = nullptr;
        failure = previewFailureLine(path, reason);
        if (failureLine)
            failureLine->setText(failure);
        if (pages && pageFailed)
            pages->setCurrentWidget(pageFailed);
    }

    // Only sets flags and returns at once; the parse ends when the parser notices. Without a
    // current parse it does nothing.
    void cancel()
    {
        if (parse) {
            parse->cancelled = true;
            parse->control.atomicCancel = true;
        }
    }

    // Besides a failed opening, false is also returned for a big file whose parse has just begun.
    // The outcome of a started parse comes through listenerXmlLoaded, whichever value was
    // returned.
    bool open(const QFileInfo &info)
    {
        file = info;
        const QString path = info.absoluteFilePath();
        // The old parse must be cancelled before parse is reset, since cancel() reaches it through
        // that pointer. The raised generation then rejects its result, should it still finish.
        cancel();
        ++generation;
        parse.reset();
        if (!info.isFile()) {
            Logger::logFormatted<ERROR>("PreviewXml::Impl::load_xml, problems with <<<$>>>", path);
            showFailure(path,
                        info.exists() ? QStringLiteral("not a file")
                                      : QStringLiteral("the file does not exist"));
            return false;
        }
        auto next = std::make_shared<Parse>();
        next->ticket = generation;
        // A file of exactly bigFileBytes does not count as big.
        next->big = info.size() > bigFileBytes;
        next->path = path;
        // The listener is stored inside the Parse, so capturing the shared pointer there would
        // make a cycle and the Parse would never be freed. The raw pointer avoids that.
        Parse *raw = next.get();
        std::weak_ptr<Impl *> cell = self;
        // Notifications may arrive after the preview is gone: they reach it only while it lives.
        next->control.listener = [cell, raw](XNode_Parse_Control &control) {
            const std::shared_ptr<Impl *> alive = cell.lock();
            if (alive && *alive)
                (*alive)->on_progress(*raw, control);
            else
                control.atomicCancel = true;
        };
        parse = next;
        if (!pages || !progress) {
            Logger::logFormatted<ERROR>("PreviewXml::Impl::load_xml, problems with <<<$>>>", path);
            return false;
        }
        if (next->big) {
            Logger::logFormatted<DEBUG>("PreviewXml::Impl::load_xml, big XML !");
            progress->set_the_value(0);
            pages->setCurrentWidget(pageProgress);
        }
        // The task captures no this: it works on the Parse alone, and reaches the preview through
        // the cell once back on the GUI thread.
        XThreadPool::start_function_global([cell, next] {
            Logger::logFormatted<DEBUG>("PreviewXml::Impl::on_background_work, fi:$", next->path);
            // A parse cancelled while waiting in the pool's queue is not started at all.
            XNode *root =
                next->cancelled ? nullptr : XNode::parseFile(next->path, nullptr, &next->control);
            // The second reading is spared after a cancel, because finish() shows no reason in
            // that case.
            if (!root && !next->cancelled)
                next->error = parseError(next->path);
            Logger::logFormatted<DEBUG>("PreviewXml::Impl::on_background_work, done");
            XTools::run_in_gui_thread(
                [cell, next, root] {
                    const std::shared_ptr<Impl *> alive = cell.lock();
                    if (alive && *alive)
                        (*alive)->finish(*next, root);
                    else
                        delete root;
                },
                0);
        });
        return !next->big;
    }

    // The parser's notifications, on the GUI thread.
    void on_progress(const Parse &p, XNode_Parse_Control &control)
    {
        // Repeats a cancel that the parser wiped when it started. This comes before the ticket
        // test, because a parse replaced by a newer opening has to stop too.
        if (p.cancelled)
            control.atomicCancel = true;
        if (p.ticket != generation || !progress)
            return;
        Logger::logFormatted<DEBUG>("xpc:$", control.toString());
        if (!control.isDone())
            progress->set_the_value(int(control.atomicPercent.load()));
    }

    // Takes ownership of root: it either becomes doc or is deleted on the way out. A stale result
    // leaves without firing listenerXmlLoaded.
    void finish(const Parse &p, XNode *root)
    {
        // A newer opening came, or the widgets are gone: this result is never shown.
        if (p.ticket != generation || !parse || !tree || !pages || !progress) {
            delete root;
            return;
        }
        // p stays valid after this, because the calling closure holds a shared pointer of its own.
        parse.reset();
        Logger::logFormatted<DEBUG>("is done !");
        const bool cancelled = p.cancelled || p.control.atomicCancel.load();
        if (!root || cancelled) {
            // A cancel may arrive after the parser has built a whole document, so root can be set
            // here; deleting null does nothing.
            delete root;
            if (cancelled) {
                Logger::logFormatted<DEBUG>("Cancelled");
            } else {
                Logger::logFormatted<ERROR>("PreviewXml::Impl::load_xml, problems with <<<$>>>",
                                            p.path);
                showFailure(p.path, p.error);
            }
            preview->listenerXmlLoaded.fire(false);
            return;
        }
        failure.clear();
        if (p.big) {
            Logger::logFormatted<DEBUG>("OK, got the result");
            progress->set_the_value(100);
        }
        // The old document is kept until the tree shows the new one, so the tree never refers to
        // freed nodes in between.
        XNode *previous = doc;
        doc = root;
        tree->showXMLNode(doc);
        tree->expand(doc, true);
        pages->setCurrentWidget(pageTree);
        delete previous;
        preview->listenerXmlLoaded.fire(true);
    }

    PreviewXml *preview;
    // The widgets belong to the panel's Qt parent and may go before the preview.
    QPointer<XPanel> panel;
    bool initialised = false;
    // Made by the constructor and deleted by the destructor.
    XNode *treeConfig;
    XNode *node = nullptr;
    QPointer<XPanelStacked> pages;
    QPointer<XMLTreeComponent> tree;
    QPointer<XPanel> pageTree;
    QPointer<XPanel> pageProgress;
    QPointer<XProgressBar> progress;
    QPointer<XButton> buttonCancel;
    QPointer<XPanel> pageFailed;
    QPointer<XPathLabel> failureLine;
    QString failure;
    // The parse that cancel() acts on; null when none is current.
    std::shared_ptr<Parse> parse;
    QFileInfo file;
    // The document on display, owned here. It is null before the first success and after a
    // failure.
    XNode *doc = nullptr;
    // Raised by each opening. The pool task never reads it; each Parse carries its own copy as the
    // ticket to compare.
    unsigned generation = 0;
    std::shared_ptr<Impl *> self;
};

PreviewXml::PreviewXml()
    : d(std::make_unique<Impl>(this))
{
    for (const char *e :
         {"xml", "eml", "eww", "ewp", "xaml", "qrc", "dyn", "vcproj", "vcxproj", "vssscc", "vsmdi",
          "vspscc", "filters", "recipe", "rdf", "docbook", "gold"})
        file_extensions.insert(QString::fromLatin1(e));
    listenerXmlLoaded.enable(true);
}

PreviewXml::~PreviewXml()
{
    if (is_debug())
        Logger::logFormatted<DEBUG>("PreviewXml::~PreviewXml");
}

bool PreviewXml::open_file(const QFileInfo &file)
{
    if (is_debug())
        Logger::logFormatted<DEBUG>("PreviewXml::open_file, <<<$>>>", file.absoluteFilePath());
    count_open();
    return d->open(file);
}

QString PreviewXml::name()
{
    return QStringLiteral("XML");
}

void PreviewXml::from_node(XNode *node)
{
    d->node = node;
}

// Null before ini(), and again once the panel has been destroyed by its Qt parent.
QWidget *PreviewXml::widget_preview()
{
    return d->panel;
}

unsigned int PreviewXml::get_category() const
{
    return CategoryHex | CategoryText | CategoryXml;
}

void PreviewXml::ini()
{
    d->ini();
}

// Needs the tree made by ini(), as get_font() does.
void PreviewXml::set_font(const QFont &font)
{
    d->treeComponent(103)->setFont(font);
}

QFont PreviewXml::get_font()
{
    return d->treeComponent(103)->font();
}

// Built anew from the path, so size and existence are looked up afresh instead of coming from what
// the stored QFileInfo has cached.
QFileInfo PreviewXml::file_info()
{
    return QFileInfo(d->file.absoluteFilePath());
}

QString PreviewXml::type()
{
    return QStringLiteral("PreviewXml");
}

QString PreviewXml::author()
{
    return frameworkPreviewAuthor();
}

QString PreviewXml::toString()
{
    return name() + QStringLiteral(": can handle '") + file_extentions_as_string()
        + QStringLiteral("' ");
}

void PreviewXml::close_preview()
{
    count_close();
}

// Returns before the parse has stopped. If that parse is still current when it ends,
// listenerXmlLoaded fires with false.
void PreviewXml::cancel_loading()
{
    d->cancel();
}

// The reference is good only between ini() and the destruction of the panel by its Qt parent.
XMLTreeComponent &PreviewXml::get_XMLTree()
{
    return *d->treeComponent(90);
}

const XMLTreeComponent &PreviewXml::get_XMLTree() const
{
    return *d->treeComponent(96);
}

// The pointer is borrowed: the next successful parse, a failure or the end of the preview deletes
// the document, so callers must not keep it.
const XNode *PreviewXml::document() const
{
    return d->doc;
}

// Empty unless the failure page is the one showing, so a reason left from an earlier file is not
// reported while another page is up.
QString PreviewXml::failure_text() const
{
    return d->pages && d->pages->currentWidget() == d->pageFailed ? d->failure : QString();
}

// open() turns to this page only for files larger than bigFileBytes; smaller ones are parsed with
// the previous page still showing.
bool PreviewXml::is_progress_shown() const
{
    return d->pages && d->pages->currentWidget() == d->pageProgress;
}

} // namespace orv

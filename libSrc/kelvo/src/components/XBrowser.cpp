/*
 * Shows HTML pages from files and Qt resources and follows the links between them. A page is read,
 * has its variables replaced and, in the dark style, its style sheet links switched before it is
 * set. A clicked link goes to the desktop's handler, is refused, or is resolved to a resource and
 * loaded here. resourceCurrent is the page against which relative links resolve, so it has to
 * follow each page change; listeners hear of a followed link after that state is updated.
 */
#include <orv/XBrowser.h>

#include <orv/FailureChecks.h>
#include <orv/FileTools.h>
#include <orv/KernelGUI.h>
#include <orv/Logger.h>
#include <orv/OrvVersion.h>
#include <orv/QtToString.h>
#include <orv/Replacer.h>
#include <orv/XMouseEvent.h>
#include <orv/XNode.h>
#include <orv/XStringStream.h>
#include <orv/XTools.h>

#include <QDate>
#include <QDesktopServices>
#include <QProcessEnvironment>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <memory>

namespace orv {

namespace {

const char *const kNotFound =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\n"
    "<html><head>\n"
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\n"
    "<title>Orvane Engine-404</title>\n"
    "<style>body { background-color:red; color:yellow; }</style>\n"
    "</head><body>\n"
    "<br><br><br><br><br><br>\n"
    "<center><h1>404 - file not found</h1></center>\n"
    "<center><h2>$</h2></center>\n"
    "<center></center>\n"
    "<center><h3>Have you put in all resources with Qt-resource-compiler ?</h3></center>\n"
    "</body></html>\n";

const char *const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Okt", "Nov", "Dec"};

// The base URL of a page: its path up to and including the last "/".
QString baseOf(const QString &file)
{
    // ":/help/a.html" gives ":/help/". Without a "/" lastIndexOf() returns -1, so left(0) gives an
    // empty string; callers test for the "/" first to keep the base they have.
    return file.left(file.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace

XBrowser::XBrowser()
    : XEventPropagation<XBrowser>(this)
    , fnFileNotFound(&XBrowser::fileNotFoundPage)
{
    // Handles #ENV here because it depends on this browser's flag, which
    // standardVariableReplacement() does not look at.
    fnReplace = [this](const QString &name) {
        if (name == QLatin1String("#ENV"))
            return flagShowEnvironment ? environmentTable() : QString();
        return standardVariableReplacement(name);
    };
    if (XTools::isDebug())
        Logger::logFormatted<DEBUG>("XBrowser::XBrowser");
    connect(this, &QTextBrowser::anchorClicked, this, &XBrowser::anchorClicked);
    // Remembers the link under the mouse for get_url_roll_over(). Qt sends an empty URL when the
    // mouse leaves a link, which clears it again.
    connect(this, QOverload<const QUrl &>::of(&QTextBrowser::highlighted), this,
            [this](const QUrl &url) { urlRollOver = url; });
    connect(this, &QTextBrowser::sourceChanged, this, [](const QUrl &) {
        if (XTools::isDebug())
            Logger::logFormatted<TEST>("XBrowser::XBrowser, source changed !");
    });
}

XBrowser::~XBrowser()
{
    if (XTools::isDebug())
        Logger::logFormatted<DEBUG>("XBrowser::~XBrowser");
}

QString XBrowser::fileNotFoundPage(const QString &name)
{
    return QString::fromLatin1(kNotFound).replace(QLatin1Char('$'), name);
}

QString XBrowser::preparePage(const QString &text) const
{
    // Variables are replaced before the style switch, so a link tag that comes from a replacement
    // is switched as well. An empty fnReplace leaves the text as it is.
    QString html = fnReplace ? replace_variables(text, fnReplace) : text;
    if (KernelGUI::isOrvStyleDark())
        html = replaceStyleSheet(html);
    return html;
}

void XBrowser::setResourceHTML(const QString &file, bool setBaseUrl)
{
    if (XTools::isDebug())
        Logger::logFormatted<DEBUG>("XBrowser::setResourceHTML, strFile:'$'", file);
    // A page set directly counts as its own predecessor, so the earlier page is forgotten.
    resourcePrevious = file;
    resourceCurrent = file;
    // The base has to be in place before setHtml(), so that relative image and style sheet
    // addresses in the new page resolve against it.
    if (setBaseUrl && file.contains(QLatin1Char('/')))
        document()->setBaseUrl(QUrl(baseOf(file)));
    setHtml(preparePage(readAsciiFile(file)));
}

void XBrowser::set_Base_FromHTML(const QString &file)
{
    if (XTools::isDebug())
        Logger::logFormatted<DEBUG>("XBrowser::set_Base_FromHTML, strFile:'$'", file);
    if (file.contains(QLatin1Char('/')))
        document()->setBaseUrl(QUrl(baseOf(file)));
}

void XBrowser::setBase(const QString &base)
{
    document()->setBaseUrl(QUrl(base));
}

void XBrowser::setDocMargin(int margin)
{
    QTextDocument *doc = document();
    if (!doc) {
        Logger::logFormatted<WARNING>("XBrowser::setDocMargin, doc == nullptr");
        return;
    }
    doc->setDocumentMargin(margin);
}

QString XBrowser::currentHtmlTitle() const
{
    const QTextDocument *doc = document();
    return doc ? doc->metaInformation(QTextDocument::DocumentTitle) : QString();
}

QUrl XBrowser::get_url_roll_over(QPoint position) const
{
    if (!document())
        nullPointerHandling("components/XBrowser", __LINE__, QStringLiteral("doc == NULL"));
    const QTextCursor cursor = cursorForPosition(position);
    if (cursor.position() < 0)
        return QUrl();
    // The position just tells whether the text block there has any text; the URL itself is the one
    // last reported by the highlighted signal.
    return cursor.block().text().isEmpty() ? QUrl() : urlRollOver;
}

void XBrowser::showFileNotFound(const QString &name)
{
    // Bypasses preparePage() and leaves resourceCurrent alone, so relative links still resolve
    // against the page shown before.
    setHtml(fnFileNotFound(name));
}

QString XBrowser::standardVariableReplacement(const QString &name)
{
    if (name == QLatin1String("OrvVersion"))
        return OrvVersion::getVersion();
    if (name == QLatin1String("BuildTimeStamp"))
        return OrvVersion::getTimestamp_Date();
    if (name == QLatin1String("CurrentDate")) {
        const QDate today = QDate::currentDate();
        const int m = today.month();
        // Month 3 picks kMonths[2], "Mar". QDate returns month 0 for an invalid date, which would
        // index before the table without the range test.
        const QString month =
            m >= 1 && m <= 12 ? QString::fromLatin1(kMonths[m - 1]) : QStringLiteral("???");
        return xprintF("$ $ $", month, today.day(), today.year());
    }
    // The three names above win over environment variables of the same name, while a non-empty
    // environment variable wins over the names below.
    const QString value = getEnv(name);
    if (!value.isEmpty())
        return value;
    // The environment table holds every variable's value: only a browser that shows the
    // environment asks for it.
    if (name == QLatin1String("#ENV"))
        return QString();
    if (name == QLatin1String("#CSS")) {
        const QString css = QStringLiteral("<style>\n") + QStringLiteral("body {\n")
            + xprintF("background-color:$;\n", QStringLiteral("green"))
            + xprintF("font-size:$px;\n", 24) + QStringLiteral("}\n")
            + QStringLiteral("</style>\n");
        Logger::logFormatted<TEST>("css:$", css);
        return css;
    }
    // A name that matches nothing, or a variable with an empty value, is returned as it came, so
    // it stays visible in the page.
    return name;
}

QString XBrowser::environmentTable()
{
    static const QStringList bold = {QStringLiteral("PATH"),       QStringLiteral("ORVPATH"),
                                     QStringLiteral("ORVTESTING"), QStringLiteral("USERNAME"),
                                     QStringLiteral("QTDIR"),      QStringLiteral("HOME"),
                                     QStringLiteral("HOMEPATH"),   QStringLiteral("HOMEDRIVE")};
    QStringList names = QProcessEnvironment::systemEnvironment().keys();
    std::sort(names.begin(), names.end());
    QString table = QStringLiteral("<table>");
    for (const QString &name : names) {
        // The quotes are part of the value, because the cells below write style=$ without any.
        // PATH gets weight 800, a name not in the list 400.
        const QString style =
            xprintF("\"font-size:12px;font-weight:$;\"", bold.contains(name) ? 800 : 400);
        // Names and values are shown as text, never read as markup.
        table += QStringLiteral("<tr>") + xprintF("<td style=$>$</td>", style, name.toHtmlEscaped())
            + xprintF("<td style=$>$</td>", style, getEnv(name).toHtmlEscaped())
            + QStringLiteral("</tr>");
    }
    return table + QStringLiteral("</table>");
}

// Swaps href and href2 in each link tag it can parse, so that the alternative style sheet gets
// loaded: href="a.css" href2="b.css" becomes href="b.css" href2="a.css". Running it twice swaps
// them back. The rest of the text is copied character by character.
QString XBrowser::replaceStyleSheet(const QString &html)
{
    static const QString link = QStringLiteral("<link");
    QString out;
    out.reserve(html.size());
    int i = 0;
    while (i < html.size()) {
        if (html.midRef(i, link.size()) == link) {
            const int close = html.indexOf(QLatin1Char('>'), i);
            // A tag that is not closed has no end to cut at, so it is copied as plain text.
            if (close >= 0) {
                const QString tag = html.mid(i, close - i + 1);
                // parseString() hands over the node, and the unique_ptr frees it on each way out
                // of this block.
                std::unique_ptr<XNode> node(XNode::parseString(tag));
                if (node) {
                    const QString href = node->getString(QStringLiteral("href"), QString());
                    const QString href2 = node->getString(QStringLiteral("href2"), QString());
                    node->setString(QStringLiteral("href"), href2);
                    node->setString(QStringLiteral("href2"), href);
                    out += node->allAsString(0);
                    // Continues behind the old tag; otherwise its text would be copied after the
                    // rewritten one.
                    i = close + 1;
                    continue;
                }
                Logger::logFormatted<DEBUG>("XBrowser::replaceStyleSheet, problems with '$'", tag);
            }
        }
        // Also reached with the "<" of a tag that could not be parsed. The scan goes on one
        // character later, so that tag ends up in the page unchanged.
        out += html.at(i);
        ++i;
    }
    return out;
}

void XBrowser::anchorClicked(const QUrl &url)
{
    QString s = url.toString();
    if (XTools::isDebug())
        Logger::logFormatted<TEST>("XBrowser::XBrowser, anchorClicked, url:$", s);
    const QString scheme = url.scheme().toLower();
    // Web and file links go to the desktop's handler; other schemes could start any program.
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")
        || scheme == QLatin1String("file")) {
        Logger::logFormatted<DEBUG>("XBrowser::anchorClicked, url:'$'", qt::toString(url));
        QDesktopServices::openUrl(url);
        return;
    }
    // An empty scheme means a relative link, which is resolved below like a page of the resources.
    if (!scheme.isEmpty() && scheme != QLatin1String("qrc")) {
        Logger::logFormatted<WARNING>("XBrowser::anchorClicked, url:'$', scheme '$' refused",
                                      qt::toString(url), scheme);
        return;
    }
    // With resourceCurrent ":/help/a.html", last is 6 and mid(1, 6) gives "/help/". A link to
    // "b.html" then becomes "qrc:/help/b.html". From ":help/a.html" the result would be
    // "help/b.html", so the missing slash is added.
    if (!s.startsWith(QLatin1String("qrc:"))) {
        const int last = resourceCurrent.lastIndexOf(QLatin1Char('/'));
        if (last < 0) {
            Logger::logFormatted<WARNING>(
                "XBrowser::anchorClicked, url:'$', no page to resolve it against",
                qt::toString(url));
            return;
        }
        const QString resolved = resourceCurrent.mid(1, last) + s;
        s = (resolved.startsWith(QLatin1Char('/')) ? QStringLiteral("qrc:")
                                                   : QStringLiteral("qrc:/"))
            + resolved;
    }
    // The hook sees the complete qrc address. If it returns true it has dealt with the click, and
    // page, base URL and resourceCurrent stay as they are.
    if (fnUrlSpecial && fnUrlSpecial(s))
        return;
    // Cutting off "qrc" leaves the colon: "qrc:/help/b.html" becomes ":/help/b.html", the form in
    // which Qt opens resources as files.
    const QString resource = s.mid(3);
    QString contents = readAsciiFile(resource);
    // An empty file cannot be told from a missing one here; both lead to the not found page, which
    // skips preparePage().
    if (!contents.isEmpty()) {
        contents = preparePage(contents);
    } else {
        Logger::logFormatted<ERROR>("XBrowser::anchorClicked, sContents.isEmpty()");
        contents = fnFileNotFound(resource);
    }
    // Before setHtml(), for the same reason as in setResourceHTML(). The qrc address is passed, so
    // the base becomes "qrc:/help/".
    set_Base_FromHTML(s);
    setHtml(contents);
    // The old page must be saved before it is overwritten. The listeners run last, so they find
    // the new page and both names in place. This also holds for the not found page, which counts
    // as visited.
    resourcePrevious = resourceCurrent;
    resourceCurrent = resource;
    listenerAnchorResource.fire(resource);
    listenerSurf.fire(SurfItem {resourcePrevious, resourceCurrent});
}

bool XBrowser::event(QEvent *event)
{
    // Listeners get the event first; a true result ends its handling, and the text browser does
    // not see it.
    if (propagateEvent(event))
        return true;
    return QTextBrowser::event(event);
}

void XBrowser::mousePressEvent(QMouseEvent *event)
{
    if (XTools::isDebug())
        Logger::logFormatted<DEBUG>("XBrowser::mousePressEvent, current title:$",
                                    currentHtmlTitle());
    listenerMousePress.fire(XMouseEvent(this, event));
    QTextBrowser::mousePressEvent(event);
}

void XBrowser::mouseReleaseEvent(QMouseEvent *event)
{
    if (XTools::isDebug())
        Logger::logFormatted<DEBUG>("XBrowser::mouseReleaseEvent, current title:$",
                                    currentHtmlTitle());
    // Cleared before the listeners run, so a release listener that asks get_url_roll_over() gets
    // an empty URL.
    urlRollOver = QUrl();
    listenerMouseRelease.fire(XMouseEvent(this, event));
    QTextBrowser::mouseReleaseEvent(event);
}

void XBrowser::mouseMoveEvent(QMouseEvent *event)
{
    listenerMouseMove.fire(XMouseEvent(this, event));
    QTextBrowser::mouseMoveEvent(event);
}

void XBrowser::contextMenuEvent(QContextMenuEvent *event)
{
    if (XTools::isDebug())
        Logger::logFormatted<DEBUG>("XBrowser::contextMenuEvent");
    // The standard menu appears just while nobody listens; a listener takes its place altogether.
    if (listenerContextMenuEvent.size() == 0) {
        QTextEdit::contextMenuEvent(event);
        return;
    }
    listenerContextMenuEvent.fire(event);
}

} // namespace orv

#pragma once

#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

namespace orvtest {

// While it lives, the URLs the program hands to the desktop (a browser, the default program of a
// file) of the given schemes come here instead; nothing is opened. A test that uses it lists this
// header among its sources, so that its meta-object is built.
class UrlSink : public QObject
{
    Q_OBJECT

public:
    explicit UrlSink(QStringList schemes = {QStringLiteral("http"), QStringLiteral("https"),
                                            QStringLiteral("file")})
        : taken(std::move(schemes))
    {
        for (const QString &s : taken)
            QDesktopServices::setUrlHandler(s, this, "take");
    }
    ~UrlSink() override
    {
        for (const QString &s : taken)
            QDesktopServices::unsetUrlHandler(s);
    }

    QList<QUrl> urls;

public slots:
    void take(const QUrl &url) { urls << url; }

private:
    QStringList taken;
};

} // namespace orvtest

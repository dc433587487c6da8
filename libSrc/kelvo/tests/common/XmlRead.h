#pragma once

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

#include <vector>

namespace orvtest {

// An XML element as QXmlStreamReader sees it, independent of the framework's own parser.
struct XmlElement
{
    QString name;
    QXmlStreamAttributes attributes;
    std::vector<XmlElement> children;

    QString attr(const QString &key) const { return attributes.value(key).toString(); }
    const XmlElement *child(const QString &type) const
    {
        for (const XmlElement &c : children) {
            if (c.name == type)
                return &c;
        }
        return nullptr;
    }
};

// The root element of an XML text; an empty name when it is not well-formed.
inline XmlElement readXml(const QByteArray &bytes)
{
    QXmlStreamReader reader(bytes);
    std::vector<XmlElement> stack;
    XmlElement root;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            stack.push_back({reader.name().toString(), reader.attributes(), {}});
        } else if (reader.isEndElement()) {
            XmlElement done = std::move(stack.back());
            stack.pop_back();
            if (stack.empty())
                root = std::move(done);
            else
                stack.back().children.push_back(std::move(done));
        }
    }
    return reader.hasError() ? XmlElement() : root;
}

} // namespace orvtest

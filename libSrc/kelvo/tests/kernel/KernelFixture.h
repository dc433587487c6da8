#pragma once

#include "TestArgv.h"

#include <orv/KernelGUI.h>

#include <QString>
#include <QXmlStreamReader>

#include <initializer_list>
#include <vector>

namespace orvtest {

// The program node stays protected in the kernel; tests set it as the runner does.
struct TestKernel : orv::KernelGUI
{
    using KernelGUI::KernelGUI;
    using KernelGUI::setNodeApp;
};

// A kernel over its own argument vector, which must outlive it.
struct KernelRun
{
    explicit KernelRun(std::initializer_list<const char *> args)
        : argv(args)
        , argc(argv.argc())
        , kernel(argc, argv.argv(), nullptr, false)
    { }

    Argv argv;
    int argc;
    TestKernel kernel;
};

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

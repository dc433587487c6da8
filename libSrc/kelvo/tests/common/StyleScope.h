#pragma once

// The framework's style for as long as the scope lives: widgets built inside it take the named
// style's colours.

#include <orv/KernelGUI.h>

#include <QString>

namespace orvtest {

struct StyleScope
{
    explicit StyleScope(const char *name)
        : before(orv::KernelGUI::strOrvStyle)
    {
        orv::KernelGUI::strOrvStyle = QString::fromLatin1(name);
    }
    ~StyleScope() { orv::KernelGUI::strOrvStyle = before; }
    StyleScope(const StyleScope &) = delete;
    StyleScope &operator=(const StyleScope &) = delete;

    const QString before;
};

} // namespace orvtest

#pragma once

#include <QString>

#include <functional>

namespace orv {
class XMenu;
}

namespace orvFinder {

// A builder of the web-search sub-menu: called with a menu and a text, it adds the sub-menu
// `title` with one entry per web search machine (and the list's separators), each opening that
// machine's search for the text. The list is read anew at every call.
std::function<void(orv::XMenu &menu, const QString &text)> web_search_submenu(const QString &title);

} // namespace orvFinder

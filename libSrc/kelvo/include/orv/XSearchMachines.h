#pragma once

#include <orv/kelvo_export.h>

#include <QString>
#include <QUrl>

#include <vector>

namespace orv {

// One web search machine: a menu title and a URL template whose first `$` takes the search text.
struct ORV_KELVO_EXPORT XSearchMachine
{
    // The title starts with "-".
    bool is_separator() const;
    // The template with the text percent-encoded in place of its first `$`; a template without
    // `$` drops the text.
    QUrl createURL(const QString &text) const;
    // Opens the browser on the result page for text; only http and https are opened.
    bool trigger_search_machine(const QString &text) const;

    QString title; // a separator's whole line
    QString url; // empty for a separator
};

// The list of web search machines of "search_machines.txt": the user's copy in the configuration
// folder when there is one, else the compiled-in default. Read again whenever the file changed. A
// user's copy that is no regular file, holds more than 1 MiB or more than 256 entries, is empty,
// holds bytes that are not text or no search entry is kept aside (StoredFile::keepDamaged, said
// in a box) and the compiled-in default is used.
struct ORV_KELVO_EXPORT XSearchMachines
{
    // Without noUserCopy, the default is copied into the configuration folder on first use.
    static XSearchMachines get_search_machines(bool noUserCopy);
    static QString resource_file();
    static void set_resource_file(const QString &name);

    void show(unsigned indent) const;

    std::vector<XSearchMachine> machines;

private:
    static QString resourceFile;
};

} // namespace orv

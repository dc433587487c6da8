#pragma once

// One fuzz input: a query and a text to search, from arbitrary bytes. The first byte chooses the
// scope, the query mode and the reader's line length; the query runs to the first NUL byte and
// the rest is the text. Returns false when a mark falls outside the text.

#include <orv/XByteArray.h>
#include <orv/XContentFilter.h>
#include <orv/XLineReaderDA.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace orvtest {

inline bool runQueryFuzzInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return true;
    const uint8_t flags = data[0];
    const char *rest = reinterpret_cast<const char *>(data + 1);
    const size_t restSize = size - 1;
    const void *nul = std::memchr(rest, 0, restSize);
    const size_t queryLength = nul ? size_t(static_cast<const char *>(nul) - rest) : restSize;
    const QString query = QString::fromUtf8(rest, int(queryLength));
    const QByteArray text =
        nul ? QByteArray(rest + queryLength + 1, int(restSize - queryLength - 1)) : QByteArray();

    orv::find::XContentFilter filter;
    filter.createSymbols(query, (flags & 4) != 0);
    const int scope = flags & 3;
    filter.scope = orv::find::XContentFilter::Scope(scope == 3 ? 7 : scope);
    const quint64 maxLine = (flags & 0x38) ? quint64(2 + ((flags >> 3) & 7) * 3) : 0x10000;

    const orv::XByteArray memory(text);
    orv::XLineReaderDA reader(memory, maxLine, true);
    filter.seekHome();
    const orv::find::XRamLayer layer = filter.find(0, reader);
    filter.seekHome();
    if (layer.size() > orv::find::XContentFilter::maxMarksPerFile)
        return false;
    for (const orv::find::XRam &m : layer.arMarkRam) {
        if (m.start < 0 || m.end < m.start || m.end > text.size())
            return false;
        if (m.id == 10 && m.end == m.start)
            return false;
    }
    // The records tile the text and decode without reading past it.
    quint64 covered = 0;
    for (const orv::XLineInfo &li : reader.lineInfos()) {
        if (li.posMemory != covered)
            return false;
        covered += li.lengthTotal;
        reader.lineAt(li);
    }
    return text.isEmpty() || covered == quint64(text.size()) || covered == quint64(text.size()) + 1;
}

} // namespace orvtest

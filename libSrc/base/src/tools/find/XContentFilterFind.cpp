/*
 * Searches whole files, or one paragraph handed over as text, for what the filter holds. The
 * whole-file searches find and rx_find both end in finished, which sets lastNotSearched and
 * lastStopped; the other searches leave these two as they were. Paragraph searches turn the text
 * into UTF-8 first, so that lengths and positions count bytes. The last two methods shape the
 * input: one joins line records into a paragraph, the other cuts a paragraph into sentence
 * records.
 */
#include <orv/XContentFilter.h>

#include "ContentSearch.h"
#include "FindTables.h"
#include "Utf8Text.h"

#include <orv/Logger.h>
#include <orv/XLineReaderDA.h>

namespace orv {
namespace find {

namespace {

// A unit over the UTF-8 form of a caller's text, placed where the record says.
Unit unitOfText(const XLineInfo &record, const QByteArray &bytes)
{
    // The unit only points into the array, so the caller must keep the bytes alive as long as the
    // unit or a view of it is in use.
    Unit u;
    u.bytes = bytes.constData();
    u.n = bytes.size();
    u.pos = qint64(record.posMemory);
    u.notLen = record.length;
    return u;
}

} // namespace

namespace {

// A file the stop cut short has marks from a part of it only: "a & ~b" could hold there and not
// in the whole file. It gives nothing.
XRamLayer finished(FileSearch &search, XRamLayer layer, NotSearched &notSearched, bool &stopped)
{
    stopped = search.wasStopped();
    // A stop outranks a failure: a stopped search reports None as its reason, and the caller
    // learns of the stop from the flag alone.
    notSearched = stopped ? NotSearched::None : search.failure();
    if (stopped)
        layer.clear();
    return layer;
}

} // namespace

XRamLayer XContentFilter::find(unsigned, const XLineReaderDA &reader)
{
    FileSearch search(*this, reader);
    XRamLayer layer = search.find();
    return finished(search, std::move(layer), lastNotSearched, lastStopped);
}

XRamLayer XContentFilter::find_in_file(unsigned, const XLineReaderDA &reader)
{
    FileSearch search(*this, reader);
    return search.findInFile();
}

XRamLayer XContentFilter::find_in_paragraph(unsigned, const XLineInfo &unit, const QString &text)
{
    const XLineReaderDA none;
    FileSearch search(*this, none);
    const QByteArray bytes = text.toUtf8();
    UnitView view(unitOfText(unit, bytes));
    return search.walkUnit(view).counted();
}

XRamLayer XContentFilter::find_symbol_in_file(unsigned, const XLineReaderDA &reader,
                                              const XSymbol &symbol)
{
    FileSearch search(*this, reader);
    const TermMatcher term(symbol);
    return search.symbolInFile(term, 0).counted();
}

XRamLayer XContentFilter::rx_find(unsigned, const XLineReaderDA &reader)
{
    FileSearch search(*this, reader);
    XRamLayer layer = search.regexFind();
    return finished(search, std::move(layer), lastNotSearched, lastStopped);
}

XRamLayer XContentFilter::rx_find_in_paragraph(unsigned, const XLineInfo &unit, const QString &text)
{
    XRamLayer layer;
    const QByteArray bytes = text.toUtf8();
    UnitView view(unitOfText(unit, bytes));
    if (!regexInUnit(view, regEx, maxMarksPerFile, layer)) {
        Logger::logFormatted<WARNING>("XContentFilter::rx_find_in_paragraph, the matcher gave up "
                                      "on the regular expression '$'; a simpler expression may do",
                                      regEx.pattern());
        // Marks found before the matcher gave up are dropped, so a partial result is not taken for
        // a full one.
        layer.clear();
    }
    return layer;
}

XRamLayer XContentFilter::rx_find_in_file(unsigned, const XLineReaderDA &)
{
    Logger::logFormatted<DEBUG>("XContentFilter::find_in_file, actually not supported!");
    return XRamLayer();
}

// Joins the records from index on until a higher line number comes, and returns the index of the
// last one joined; the next paragraph starts one after it. An index past the end comes back
// unchanged, with an empty record.
int XContentFilter::accumulate_line_info(const XLineReaderDA &reader, unsigned index,
                                         XLineInfo &out)
{
    const std::vector<XLineInfo> &lines = reader.lineInfos();
    out = XLineInfo();
    if (index >= lines.size())
        return int(index);
    const XLineInfo &first = lines[index];
    const XLineInfo *last = &first;
    size_t n = size_t(index) + 1;
    quint64 span = 0;
    bool ended = false;
    while (n < lines.size()) {
        const XLineInfo &next = lines[n];
        if (next.lineNr > first.lineNr) {
            // Measured to the start of the next paragraph, so the line end is included: starts at
            // 100 and 120 give a span of 20 and a length of 19, or 18 with a carriage return.
            span = next.posMemory - first.posMemory;
            ended = true;
            break;
        }
        last = &next;
        ++n;
    }
    // No paragraph follows to measure against, so the last record's own total length closes the
    // span.
    if (!ended)
        span = last->posMemory - first.posMemory + last->lengthTotal;
    out.posMemory = first.posMemory;
    out.lineNr = first.lineNr;
    out.subLine = -1;
    out.lengthTotal = quint32(qMin<quint64>(span, 0xFFFFFFFFu));
    out.length = span > 0 ? quint32(qMin<quint64>(span - 1, 0xFFFFFFFFu)) : 0;
    out.flagLF = false;
    // A carriage return before the line feed is no part of the paragraph.
    const char *mem = ReaderAccess::bytes(reader);
    const quint64 size = ReaderAccess::size(reader);
    // The bounds are checked before the byte is read; without bytes in memory the length stays as
    // it is.
    if (mem && out.length > 0 && out.posMemory + out.length <= size
        && mem[out.posMemory + out.length - 1] == '\r')
        --out.length;
    return int(n - 1);
}

std::vector<XLineInfo> XContentFilter::create_sentences_from_paragraph(const XLineInfo &paragraph,
                                                                       const QString &text)
{
    std::vector<XLineInfo> sentences;
    const quint64 end = paragraph.posMemory + paragraph.length;
    quint64 pos = paragraph.posMemory;
    int start = 0;
    auto add = [&](int from, int to) {
        // A sentence never reaches past its paragraph.
        const quint64 bytes = quint64(utf8::byteLength(text.constData() + from, to - from));
        // With 10 bytes in the paragraph, sentences of 6 and 7 bytes get 6 and 4; later ones get
        // 0.
        const quint64 b = qMin<quint64>(bytes, end > pos ? end - pos : 0);
        XLineInfo s;
        s.posMemory = pos;
        s.length = s.lengthTotal = quint32(b);
        s.lineNr = 0;
        s.subLine = -1;
        s.flagLF = false;
        sentences.push_back(s);
        pos += b;
    };
    const FindTables &tables = FindTables::get();
    for (int k = 0; k < text.size(); ++k) {
        if (tables.isSentenceMark(text[k].unicode())) {
            // The mark stays with the sentence it ends, so a second mark right after it becomes a
            // sentence of its own.
            add(start, k + 1);
            start = k + 1;
        }
    }
    // Text after the last mark still counts as a sentence; empty text gives none.
    if (start < text.size())
        add(start, text.size());
    return sentences;
}

} // namespace find
} // namespace orv

#pragma once

#include <orv/XLineInfo.h>
#include <orv/XNotSearched.h>
#include <orv/XRamLayer.h>
#include <orv/XStopCheck.h>
#include <orv/base_export.h>

#include <QRegularExpression>
#include <QString>

#include <vector>

namespace orv {

class XLineReaderDA;

namespace find {

// One item of a compiled content query: a term with its options, an operator or a bracket.
struct ORV_BASE_EXPORT XSymbol
{
    enum TYPE : qint32 {
        FIND = 0,
        OP_AND = 1,
        OP_OR = 2,
        OP_NOT = 3,
        BRACKET_OPEN = 4,
        BRACKET_CLOSE = 5,
        INVALID = 6,
    };

    explicit XSymbol(qint32 t, const QString &s = QString())
        : type(t)
        , text(s)
    { }

    bool isFind() const { return type == FIND; }
    bool is_op_AND() const { return type == OP_AND; }
    bool is_op_OR() const { return type == OP_OR; }
    bool is_op_NOT() const { return type == OP_NOT; }
    bool isBracketOpen() const { return type == BRACKET_OPEN; }
    bool isBracketClose() const { return type == BRACKET_CLOSE; }
    bool isValid() const { return type != INVALID; }
    explicit operator bool() const { return isValid(); }
    bool isOperator() const { return type == OP_AND || type == OP_OR || type == OP_NOT; }
    bool isBracket() const { return type == BRACKET_OPEN || type == BRACKET_CLOSE; }
    QString toString() const;

    qint32 type;
    QString text;
    bool flagIgnoreCase = false;
    bool flagWholeWord = false;
    quint32 countMinimum = 0;
};

// A compiled content query (terms joined by &, | and ~ with round brackets, or one regular
// expression), its scope and the cursor that the evaluation moves. A value: every search thread
// evaluates its own copy.
class ORV_BASE_EXPORT XContentFilter
{
public:
    enum Scope : qint32 {
        File = 0,
        Paragraph = 1,
        Sentence = 2,
    };

    XContentFilter() = default;

    // Compiling.
    bool createSymbols(const QString &text, bool regEx);
    bool checkSyntaxExt();
    // Why the last createSymbols or checkSyntaxExt refused the query, in words for the user (the
    // same words as its log line); empty when it compiled.
    const QString &compileError() const { return lastCompileError; }
    void remove_Char34_from_FindString();
    void clear();

    // State.
    bool isValid() const;
    explicit operator bool() const { return isValid(); }
    bool hasContents() const;
    bool isEmpty() const { return arSymbol.empty(); }
    quint64 size() const { return arSymbol.size(); }
    qint64 rest() const { return qint64(arSymbol.size()) - indexSymbol; }
    void seekHome() { indexSymbol = 0; }
    bool is_reg_ex() const { return flagRegEx; }

    // Texts.
    static QString scope_to_string(Scope s);
    QString scope_as_string() const { return scope_to_string(scope); }
    QString toString(bool flag = false) const;
    void show(unsigned space) const;

    // Cursor; reading past the end gives a shared INVALID symbol and a log line.
    const XSymbol &next_symbol();
    const XSymbol &next_symbol() const;
    const XSymbol &current_symbol(unsigned offset) const;
    bool has_more_symbols() const
    {
        return indexSymbol >= 0 && size_t(indexSymbol) < arSymbol.size();
    }
    bool is_find(unsigned offset) const { return current_symbol(offset).isFind(); }
    bool is_operator_ext(unsigned offset) const { return current_symbol(offset).isOperator(); }
    bool eat_symbols_to_close_bracket();

    // Evaluation over the records of an open reader; the layer's marks are UTF-8 byte offsets.
    XRamLayer find(unsigned space, const XLineReaderDA &reader);
    XRamLayer find_in_file(unsigned space, const XLineReaderDA &reader);
    XRamLayer find_in_paragraph(unsigned space, const XLineInfo &unit, const QString &text);
    XRamLayer find_symbol_in_file(unsigned space, const XLineReaderDA &reader,
                                  const XSymbol &symbol);
    XRamLayer rx_find(unsigned space, const XLineReaderDA &reader);
    XRamLayer rx_find_in_paragraph(unsigned space, const XLineInfo &unit, const QString &text);
    XRamLayer rx_find_in_file(unsigned space, const XLineReaderDA &reader);
    static int accumulate_line_info(const XLineReaderDA &reader, unsigned index, XLineInfo &out);
    static std::vector<XLineInfo> create_sentences_from_paragraph(const XLineInfo &paragraph,
                                                                  const QString &text);
    // Why the file of the last find or rx_find was not searched (None when it was); its layer
    // is then empty.
    NotSearched notSearched() const { return lastNotSearched; }
    // Asked now and then during find and rx_find; copies of the filter carry it.
    void setStopCheck(XStopCheck check) { stopCheck = std::move(check); }
    const XStopCheck &getStopCheck() const { return stopCheck; }
    // The last find or rx_find was stopped: its layer is empty, the file was not fully searched.
    bool wasStopped() const { return lastStopped; }
    // Regular expressions are matched on each unit's decoded text by regEx itself rather than on
    // its bytes: slower, the same matches; the measure the byte matcher is checked against.
    void setRegexOverText(bool on) { flagRegexOverText = on; }
    bool regexOverText() const { return flagRegexOverText; }

    // Marks kept per file; a file with more is still a hit.
    static constexpr quint32 maxMarksPerFile = 100000;
    // Longer paragraphs are searched in pieces of at most this many bytes.
    static constexpr quint32 maxParagraphBytes = 16u << 20;
    // Deeper nesting of brackets is a syntax error.
    static constexpr int maxBracketDepth = 1000;

    std::vector<XSymbol> arSymbol;
    QString pattern;
    QRegularExpression regEx;
    Scope scope = Paragraph;
    // The const cursor operations move it too.
    mutable qint32 indexSymbol = 0;
    bool flagRegEx = false;

private:
    NotSearched lastNotSearched = NotSearched::None;
    QString lastCompileError;
    XStopCheck stopCheck;
    bool lastStopped = false;
    bool flagRegexOverText = false;
};

} // namespace find
} // namespace orv

/*
 * Produces test text from a Params value handed to each call, with the inherited Mersenne Twister
 * as the source of chance. The class adds no data members of its own, so the twister's state is
 * all that an object carries from one call to the next. The delimiter and ending texts are static
 * and shared by all generators.
 */
#pragma once

#include <orv/MersenneTwister.h>
#include <orv/base_export.h>

#include <QString>
#include <QStringRef>

#include <vector>

namespace orv {

// Artificial text lines: random or running sequences of Latin, Greek or CJK characters broken into
// words and closed by a sentence mark. Without reseeding every generator yields the same lines.
class ORV_BASE_EXPORT XLineGenerator : public MersenneTwister
{
public:
    // The enclosing struct keeps these enumerators out of the class scope, where ASCII would clash
    // with LANG's. The numbers differ too: ASCII is 1 here but 0 in SE and LANG.
    struct WORD_DELIMITER
    {
        enum WordDelim : quint32 {
            SPACE_ONLY = 0,
            ASCII = 1,
            CHINESE = 2,
            EXTENDED = 3,
        };
    };
    struct SENTENCE_ENDING
    {
        enum SE : quint32 {
            ASCII = 0,
            CHINESE = 1,
            EXTENDED = 2,
        };
    };
    enum LANG : quint32 {
        ASCII = 0,
        CHINESE_SMALL = 1,
        CHINESE_FULL = 2,
        GREEK = 3,
    };

    struct ORV_BASE_EXPORT Params
    {
        QString toString() const;

        quint32 lineLen = 80;
        quint32 wordLen = 12;
        bool uppercase = true;
        bool sequence = true;
        LANG lang = ASCII;
        WORD_DELIMITER::WordDelim wordDelimiter = WORD_DELIMITER::SPACE_ONLY;
        SENTENCE_ENDING::SE sentenceEnding = SENTENCE_ENDING::ASCII;
    };

    explicit XLineGenerator(bool seedNow = false);
    ~XLineGenerator();

    // Reseeds from the current time.
    void iniRandom();
    QString genLine(const Params &p);
    std::vector<QString> genLines(uint count, const Params &p);

    static QString elidedLine(const QString &s, uint head, uint tail);
    static void showLines(uint space, const std::vector<QString> &lines, uint first, uint last,
                          uint head, uint tail);
    static void showLines(const std::vector<QString> &lines, uint first, uint last, uint head,
                          uint tail);
    static QStringRef getWordDelimiter(WORD_DELIMITER::WordDelim kind);
    static QStringRef getSentenceEnding(SENTENCE_ENDING::SE kind);

    static const QString sWordDelimiterSpaceOnly;
    static const QString sWordDelimiterASCII;
    static const QString sWordDelimiterChin;
    static const QString sWordDelimiterExt;
    static const QString sLineEndingASCII;
    static const QString sLineEndingChin;
    static const QString sLineEndingExt;
    // A QStringRef points at a QString without owning it, so the strings referred to must be
    // constructed before these vectors and outlive them.
    static const std::vector<QStringRef> arWordDelims;
    static const std::vector<QStringRef> arSentenceEnding;

private:
    // Yields 0 to k - 1: a draw of 23 with k = 5 gives 11 % 5 = 1. For k = 0 it returns 0 without
    // a division by zero and without advancing the twister.
    quint32 randomBelow(quint32 k) { return k == 0 ? 0 : (genrand_int32() >> 1) % k; }
};

} // namespace orv

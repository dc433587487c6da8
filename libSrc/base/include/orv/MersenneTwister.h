#pragma once

#include <orv/base_export.h>

#include <QByteArray>
#include <QChar>
#include <QString>

#include <cstdint>
#include <memory>

namespace orv {

// MT19937 (Matsumoto and Nishimura) with the draws the framework needs for test data. Without a
// time seed every generator starts from the same fixed key, so runs repeat.
class ORV_BASE_EXPORT MersenneTwister
{
public:
    explicit MersenneTwister(bool timeSeeded = false, unsigned long long bufferSize = 65536);
    ~MersenneTwister();
    // The generator owns its arrays; copies would share them.
    MersenneTwister(const MersenneTwister &) = delete;
    MersenneTwister &operator=(const MersenneTwister &) = delete;

    void init_genrand(unsigned long seed);
    void init_by_array(unsigned long *key, int length);
    void init();
    void resizeInternalStringBuffer(unsigned long long size);

    std::uint32_t genrand_int32() const;
    int nextInt() const;
    int genrand_int31() const { return nextInt(); }
    double nextDouble() const;
    double genrand_real1() const { return nextDouble(); }
    double genrand_real2() const;
    double genrand_real3() const;
    double genrand_res53() const;

    // Bounded draws; a range without values gives its lower end.
    int nextInt(int n) const;
    int nextIntRange(int lo, int hi) const;
    unsigned int nextUINTRange(unsigned int lo, unsigned int hi) const;
    bool nextBool() const;
    double nextDoublePlusMinus() const;
    double nextDoubleRange(double lo, double hi) const;

    char nextAsciiLetter(bool upperOnly) const;
    QChar next_greek_char() const;
    QChar next_chin_char(bool narrow) const;
    QChar next_unicode_char(QChar from, QChar to) const;
    QChar next_word_delimiter(const QString &chars) const;
    QChar next_sentence_delimiter(const QString &chars) const;

    void fillCharArray(char *p, unsigned long long n, unsigned int lo, unsigned int hi) const;
    void fillQByteArray(QByteArray &array, unsigned long long n, unsigned int lo,
                        unsigned int hi) const;
    QByteArray randQByteArray(unsigned long long n, unsigned int lo, unsigned int hi) const;

    // Both write into the internal buffer; the text stays valid until the next call of either.
    char *randString(unsigned long long len) const;
    char *randLine(unsigned long long len, unsigned long long maxWord, bool upperOnly,
                   char last) const;

private:
    int int31() const { return static_cast<int>(genrand_int32() >> 1); }
    unsigned int drawIn(unsigned int lo, unsigned int hi) const;
    unsigned long long limitLength(unsigned long long len) const;

    unsigned long long bufferSize;
    std::unique_ptr<std::uint32_t[]> state;
    mutable int index;
    std::unique_ptr<std::uint32_t[]> key;
    int keyLength = 0;
    unsigned int seed = 0;
    bool seededFromKey = false;
    bool seededFromNumber = false;
    std::unique_ptr<char[]> buffer;
};

// Draws from the C library's rand().
ORV_BASE_EXPORT void gRandIni();
ORV_BASE_EXPORT int gRand(int n);
ORV_BASE_EXPORT int gRand(int lo, int hi);
ORV_BASE_EXPORT void gRandBuffer(char *p, int n);
ORV_BASE_EXPORT QString gRandString(int n);

} // namespace orv

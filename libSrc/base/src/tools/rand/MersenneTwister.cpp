/*
 * Generates pseudo-random numbers, characters and strings from a 624-word state. Seeding fills the
 * state and marks it as used up, so the next draw in genrand_int32 first rebuilds the whole block,
 * then hands out one scrambled word per call. The drawing methods are const yet still advance the
 * shared state, so the order of calls decides the sequence. randString and randLine write into one
 * internal buffer and return a pointer into it, which the next such call overwrites and a resize
 * frees. The gRand functions at the end are separate and use the C library's std::rand.
 */
#include <orv/MersenneTwister.h>

#include <orv/FailureChecks.h>
#include <orv/Logger.h>
#include <orv/OrvTime.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>

namespace orv {

namespace {

constexpr int N = 624;
constexpr int M = 397;
constexpr std::uint32_t MATRIX_A = 0x9908b0dfu;
constexpr std::uint32_t UPPER_MASK = 0x80000000u;
constexpr std::uint32_t LOWER_MASK = 0x7fffffffu;
// One past N, so the index test in genrand_int32 catches both a used-up block and a state that was
// never filled.
constexpr int NEVER_SEEDED = N + 1;

} // namespace

MersenneTwister::MersenneTwister(bool timeSeeded, unsigned long long size)
    : bufferSize(std::max(size, 1ULL))
    , state(new std::uint32_t[N])
    , index(NEVER_SEEDED)
{
    unsigned long fixedKey[4] = {0x123, 0x234, 0x345, 0x456};
    // Runs even when the clock is used, because it is what allocates key, which the destructor
    // expects to be non-null. With timeSeeded, init then replaces the state but leaves the key
    // copy in place.
    init_by_array(fixedKey, 4);
    if (timeSeeded)
        init();
    buffer.reset(new char[bufferSize]);
    buffer[0] = '\0';
}

MersenneTwister::~MersenneTwister()
{
    if (!state)
        nullPointerHandling(__FILE__, __LINE__, "mt_ == NULL");
    if (!key)
        nullPointerHandling(__FILE__, __LINE__, "init_key_ == NULL");
    if (!buffer)
        nullPointerHandling(__FILE__, __LINE__, "bufRandString == NULL");
}

// Only the low 32 bits of s count. Each word depends on the one before it: for s = 1, state[1] is
// 1812433253 * 1 + 1 = 1812433254.
void MersenneTwister::init_genrand(unsigned long s)
{
    state[0] = static_cast<std::uint32_t>(s);
    for (int i = 1; i < N; ++i) {
        const std::uint32_t prev = state[i - 1];
        state[i] = 1812433253u * (prev ^ (prev >> 30)) + static_cast<std::uint32_t>(i);
    }
    // Marks the block as used up, so the next draw regenerates it instead of returning these raw
    // seed words.
    index = N;
    seed = static_cast<std::uint32_t>(s);
    seededFromNumber = true;
    seededFromKey = false;
}

// Mixes a key of any positive length into the state. A null or empty key is logged and leaves the
// generator as it was.
void MersenneTwister::init_by_array(unsigned long *initKey, int length)
{
    if (!initKey || length < 1) {
        Logger::logFormatted<ERROR>(
            "MersenneTwister::init_by_array, key == NULL || length < 1, state unchanged");
        return;
    }
    init_genrand(19650218UL);
    int i = 1;
    int j = 0;
    // Takes enough steps to visit every state word and every key word. With a key of 4, j cycles
    // through 0 to 3 over 624 steps, while i wraps from 623 back to 1.
    for (int k = std::max(N, length); k > 0; --k) {
        const std::uint32_t prev = state[i - 1];
        state[i] = (state[i] ^ ((prev ^ (prev >> 30)) * 1664525u))
            + static_cast<std::uint32_t>(initKey[j]) + static_cast<std::uint32_t>(j);
        ++i;
        ++j;
        if (i >= N) {
            // Word 0 is never mixed directly; it takes the last word's value so that the step at i
            // = 1 continues the chain.
            state[0] = state[N - 1];
            i = 1;
        }
        if (j >= length)
            j = 0;
    }
    for (int k = N - 1; k > 0; --k) {
        const std::uint32_t prev = state[i - 1];
        state[i] =
            (state[i] ^ ((prev ^ (prev >> 30)) * 1566083941u)) - static_cast<std::uint32_t>(i);
        ++i;
        if (i >= N) {
            state[0] = state[N - 1];
            i = 1;
        }
    }
    state[0] = 0x80000000u; // its top bit alone: a non-zero initial state
    key.reset(new std::uint32_t[length]);
    for (int n = 0; n < length; ++n)
        key[n] = static_cast<std::uint32_t>(initKey[n]);
    keyLength = length;
    // Set after init_genrand, which has just set both flags the other way.
    seededFromKey = true;
    seededFromNumber = false;
}

void MersenneTwister::init()
{
    init_genrand(static_cast<unsigned long>(getMicroseconds() & 0xffffffffULL));
}

// Drops the old contents, so pointers returned earlier by randString or randLine become invalid. A
// size of 0 becomes 1, leaving room for the terminator.
void MersenneTwister::resizeInternalStringBuffer(unsigned long long size)
{
    bufferSize = std::max(size, 1ULL);
    buffer.reset(new char[bufferSize]);
    buffer[0] = '\0';
}

std::uint32_t MersenneTwister::genrand_int32() const
{
    static constexpr std::uint32_t mag01[2] = {0x0u, MATRIX_A};
    if (index >= N) {
        if (index == NEVER_SEEDED)
            const_cast<MersenneTwister *>(this)->init_genrand(5489UL);
        std::uint32_t *mt = state.get();
        int kk = 0;
        // Rebuilds in place, in ascending order. The first 227 words (N - M) read a partner 397
        // places ahead that still holds its old value.
        for (; kk < N - M; ++kk) {
            const std::uint32_t y = (mt[kk] & UPPER_MASK) | (mt[kk + 1] & LOWER_MASK);
            mt[kk] = mt[kk + M] ^ (y >> 1) ^ mag01[y & 0x1u];
        }
        for (; kk < N - 1; ++kk) {
            const std::uint32_t y = (mt[kk] & UPPER_MASK) | (mt[kk + 1] & LOWER_MASK);
            // From kk = 227 on, the partner index wraps: M - N is -227, so word 227 reads word 0,
            // already rebuilt in this pass.
            mt[kk] = mt[kk + (M - N)] ^ (y >> 1) ^ mag01[y & 0x1u];
        }
        // The last word has no successor, so it pairs with word 0, also already rebuilt.
        const std::uint32_t y = (mt[N - 1] & UPPER_MASK) | (mt[0] & LOWER_MASK);
        mt[N - 1] = mt[M - 1] ^ (y >> 1) ^ mag01[y & 0x1u];
        index = 0;
    }
    std::uint32_t y = state[index++];
    // Scrambles only the returned copy; the stored word must stay unchanged because the next
    // rebuild reads it.
    y ^= (y >> 11);
    y ^= (y << 7) & 0x9d2c5680u;
    y ^= (y << 15) & 0xefc60000u;
    y ^= (y >> 18);
    return y;
}

int MersenneTwister::nextInt() const
{
    return int31();
}

double MersenneTwister::nextDouble() const
{
    // Both ends are possible: the largest word, 4294967295, gives 1.0.
    return genrand_int32() * (1.0 / 4294967295.0);
}

double MersenneTwister::genrand_real2() const
{
    // Dividing by 2^32 keeps the result below 1, while 0 remains possible.
    return genrand_int32() * (1.0 / 4294967296.0);
}

double MersenneTwister::genrand_real3() const
{
    // The added half keeps the result strictly between 0 and 1.
    return (static_cast<double>(genrand_int32()) + 0.5) * (1.0 / 4294967296.0);
}

double MersenneTwister::genrand_res53() const
{
    // Joins 27 bits from one draw and 26 from a second into a 53-bit integer, then divides by
    // 2^53, so the result stays below 1.
    const std::uint32_t a = genrand_int32() >> 5;
    const std::uint32_t b = genrand_int32() >> 6;
    return (a * 67108864.0 + b) * (1.0 / 9007199254740992.0);
}

int MersenneTwister::nextInt(int n) const
{
    if (n == 0) {
        Logger::logFormatted<ERROR>("MersenneTwister::nextInt, n == 0, return 0");
        return 0;
    }
    return int31() % n;
}

int MersenneTwister::nextIntRange(int lo, int hi) const
{
    // Both bounds are included, so 3 to 7 gives a range of 5. Widening first keeps the subtraction
    // from overflowing for bounds such as INT_MIN and INT_MAX.
    const long long range = static_cast<long long>(hi) - lo + 1;
    if (range <= 0) {
        Logger::logFormatted<ERROR>("MersenneTwister::nextIntRange, hi < lo, $ < $", hi, lo);
        return lo;
    }
    return static_cast<int>(lo + int31() % range);
}

// Inverted bounds return lo without logging; nextUINTRange logs before it gets here.
unsigned int MersenneTwister::drawIn(unsigned int lo, unsigned int hi) const
{
    if (hi < lo)
        return lo;
    // In 64 bits the full span 0 to 4294967295 gives 2^32; in 32 bits it would wrap to 0 and the
    // modulo would divide by zero.
    const unsigned long long range = static_cast<unsigned long long>(hi) - lo + 1;
    return static_cast<unsigned int>(lo + static_cast<unsigned long long>(int31()) % range);
}

unsigned int MersenneTwister::nextUINTRange(unsigned int lo, unsigned int hi) const
{
    if (hi < lo) {
        Logger::logFormatted<ERROR>("MersenneTwister::nextUINTRange, hi < lo, $ < $", hi, lo);
        return lo;
    }
    return drawIn(lo, hi);
}

bool MersenneTwister::nextBool() const
{
    // True for remainders 6 to 10, which is five of the eleven.
    return int31() % 11 > 5;
}

double MersenneTwister::nextDoublePlusMinus() const
{
    const double sign = int31() % 11 < 6 ? -1.0 : 1.0;
    return nextDouble() * sign;
}

double MersenneTwister::nextDoubleRange(double lo, double hi) const
{
    // hi itself can be returned, since nextDouble can reach 1.0.
    return nextDouble() * (hi - lo) + lo;
}

char MersenneTwister::nextAsciiLetter(bool upperOnly) const
{
    if (upperOnly)
        return static_cast<char>('A' + int31() % 26);
    const char base = int31() % 11 < 6 ? 'a' : 'A';
    return static_cast<char>(base + int31() % 26);
}

QChar MersenneTwister::next_greek_char() const
{
    return QChar(static_cast<ushort>(0x0391 + int31() % 57));
}

QChar MersenneTwister::next_chin_char(bool narrow) const
{
    if (narrow)
        return QChar(static_cast<ushort>(0x4F00 + int31() % 784));
    return QChar(static_cast<ushort>(0x0400 + int31() % 39936));
}

QChar MersenneTwister::next_unicode_char(QChar from, QChar to) const
{
    return QChar(static_cast<ushort>(drawIn(from.unicode(), to.unicode())));
}

QChar MersenneTwister::next_word_delimiter(const QString &chars) const
{
    // An empty set yields a null QChar and avoids a modulo by zero. A character repeated in chars
    // is picked more often.
    if (chars.isEmpty())
        return QChar();
    return chars.at(int31() % chars.size());
}

QChar MersenneTwister::next_sentence_delimiter(const QString &chars) const
{
    return next_word_delimiter(chars);
}

// n counts the terminator, so n - 1 characters are drawn. Only the low byte of each draw is kept:
// 0x141 is stored as 0x41.
void MersenneTwister::fillCharArray(char *p, unsigned long long n, unsigned int lo,
                                    unsigned int hi) const
{
    if (!p || n == 0)
        return;
    for (unsigned long long i = 0; i + 1 < n; ++i)
        p[i] = static_cast<char>(drawIn(lo, hi) & 0xFFu);
    p[n - 1] = '\0';
}

// Appends n bytes after whatever the array already holds and adds no terminator of its own.
void MersenneTwister::fillQByteArray(QByteArray &array, unsigned long long n, unsigned int lo,
                                     unsigned int hi) const
{
    array.reserve(array.size() + static_cast<int>(n));
    for (unsigned long long i = 0; i < n; ++i)
        array.append(static_cast<char>(drawIn(lo, hi) & 0xFFu));
}

QByteArray MersenneTwister::randQByteArray(unsigned long long n, unsigned int lo,
                                           unsigned int hi) const
{
    QByteArray array;
    fillQByteArray(array, n, lo, hi);
    return array;
}

unsigned long long MersenneTwister::limitLength(unsigned long long len) const
{
    // Keeps one place for the terminator: with a buffer of 10, a request for 12 becomes 9. The
    // subtraction cannot wrap because bufferSize is at least 1.
    if (len >= bufferSize - 1) {
        Logger::logFormatted<WARNING>(
            "MersenneTwister::randString, len > MAX_RAND_STRING, cut to:$", bufferSize);
        return bufferSize - 1;
    }
    return len;
}

char *MersenneTwister::randString(unsigned long long len) const
{
    len = limitLength(len);
    char *p = buffer.get();
    for (unsigned long long i = 0; i < len; ++i)
        p[i] = static_cast<char>('A' + int31() % 26);
    p[len] = '\0';
    return p;
}

char *MersenneTwister::randLine(unsigned long long len, unsigned long long maxWord, bool upperOnly,
                                char last) const
{
    len = limitLength(len);
    char *p = buffer.get();
    if (len == 0) {
        p[0] = '\0';
        return p;
    }
    const auto drawWord = [this, maxWord]() -> unsigned long long {
        const auto v = static_cast<unsigned long long>(int31());
        // The largest maxWord would make maxWord + 1 wrap to 0, so the raw draw is used instead of
        // dividing by zero.
        return maxWord + 1 == 0 ? v : v % (maxWord + 1);
    };
    // A word length of 0 places no blank: only position 0 is a multiple of 0.
    unsigned long long w = drawWord();
    for (unsigned long long i = 0; i + 1 < len; ++i) {
        // Blanks fall at positions that are multiples of w, not w places after the previous blank.
        // With w = 4 a blank lands at 4; if 3 is drawn next, the following one lands at 6. Once 0
        // is drawn, no more blanks appear.
        if (i != 0 && w != 0 && i % w == 0) {
            p[i] = ' ';
            w = drawWord();
        } else {
            p[i] = nextAsciiLetter(upperOnly);
        }
    }
    // The closing character counts towards len, so len = 1 gives just last.
    p[len - 1] = last;
    p[len] = '\0';
    return p;
}

void gRandIni()
{
    // The time normally counts whole seconds, so two calls within one second restart the same
    // sequence.
    std::srand(static_cast<unsigned int>(std::time(nullptr)));
}

int gRand(int n)
{
    if (n == 0) {
        Logger::logFormatted<ERROR>("orv::gRand, n == 0, return 0");
        return 0;
    }
    return std::rand() % n;
}

// Unlike nextIntRange, hi is excluded: 3 and 7 give 3 to 6, and equal bounds are logged as an
// error.
int gRand(int lo, int hi)
{
    const long long range = static_cast<long long>(hi) - lo;
    if (range <= 0) {
        Logger::logFormatted<ERROR>("orv::gRand, hi <= lo, $ <= $", hi, lo);
        return lo;
    }
    return static_cast<int>(lo + std::rand() % range);
}

// Fills all n bytes with values 0 to 254 and writes no terminator.
void gRandBuffer(char *p, int n)
{
    if (!p)
        return;
    for (int i = 0; i < n; ++i)
        p[i] = static_cast<char>(std::rand() % 255);
}

QString gRandString(int n)
{
    QString s;
    if (n < 1)
        return s;
    s.reserve(n);
    for (int i = 0; i < n; ++i)
        s += QLatin1Char(static_cast<char>('A' + std::rand() % 26));
    return s;
}

} // namespace orv

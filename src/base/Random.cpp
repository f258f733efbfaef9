/*
 * Draws from the scripted source when set, clamping its result into range, otherwise from the
 * engine.
 */
#include "base/Random.h"

int TRandom::Random(int n) {
    if (n <= 1) return 0;
    if (Source) {
        const int r = Source(n);
        return r < 0 ? 0 : (r >= n ? n - 1 : r);
    }
    return std::uniform_int_distribution<int>(0, n - 1)(Engine);
}

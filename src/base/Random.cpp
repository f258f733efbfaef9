#include "base/Random.h"

#include <chrono>
#include <random>

namespace {
std::mt19937& Engine() {
    static std::mt19937 e(static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return e;
}
std::function<int(int)>& Source() {
    static std::function<int(int)> s;
    return s;
}
} // namespace

int Random(int n) {
    if (n <= 1) return 0;
    if (Source()) {
        int r = Source()(n);
        return r < 0 ? 0 : (r >= n ? n - 1 : r);
    }
    return std::uniform_int_distribution<int>(0, n - 1)(Engine());
}

void RandomSeed(unsigned seed) {
    Engine().seed(seed);
}

void SetRandomSource(std::function<int(int)> source) {
    Source() = std::move(source);
}

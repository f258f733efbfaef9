#pragma once
// The desk's pseudo-random generator: one object, seeded once from the clock at start-up and handed to the
// draw, its only user. Tests seed their own, or replace its numbers by a scripted source to reproduce a draw.
#include <functional>
#include <random>

class TRandom {
public:
    // The engine's fixed default seed; the program seeds it from the clock.
    TRandom() = default;
    explicit TRandom(unsigned seed) : Engine(seed) {}

    // An integer in 0..n-1 (0 when n <= 1).
    int Random(int n);

    // Seeds the built-in generator.
    void Seed(unsigned seed) { Engine.seed(seed); }

    // Replaces the generator: the function receives n and must return 0..n-1. An empty function restores the
    // built-in generator.
    void SetSource(std::function<int(int)> source) { Source = std::move(source); }

private:
    std::mt19937 Engine;
    std::function<int(int)> Source;
};

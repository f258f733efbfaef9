#pragma once
// The application's one pseudo-random generator, seeded once from the clock at start-up. Only the draw uses
// it. Tests replace it with a scripted source to reproduce a draw.
#include <functional>

// An integer in 0..n-1 (0 when n <= 1).
int Random(int n);

// Seeds the built-in generator.
void RandomSeed(unsigned seed);

// Replaces the generator: the function receives n and must return 0..n-1. An empty function restores the
// built-in generator.
void SetRandomSource(std::function<int(int)> source);

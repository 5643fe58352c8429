#pragma once

// A noise in [-1, 1] that is the same in every run: a hash of the row, the column and the seed.
inline double DeterministicNoise(int r, int c, unsigned seed)
{
    unsigned x = seed ^ (static_cast<unsigned>(r) * 2654435761u) ^ (static_cast<unsigned>(c) * 40503u);
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return (x % 20001) / 10000.0 - 1.0;
}

#include "settings/randomgen.h"

#include <random>

namespace {
std::mt19937 &generator()
{
    static std::mt19937 engine;
    return engine;
}
} // namespace

void seedRandom(quint32 seed)
{
    generator().seed(seed);
}

double randomUnit()
{
    return std::uniform_real_distribution<double>(0.0, 1.0)(generator());
}

#include "platform/system/Random.h"

#include <chrono>
#include <cstdint>
#include <random>

namespace platform {

namespace {

std::mt19937_64& generator() {
    static std::mt19937_64 engine{std::random_device{}()};
    return engine;
}

}  // namespace

void Randomize() {
    std::mt19937_64& engine = generator();
    const auto now = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    const uint64_t state = engine();
    std::seed_seq seed{static_cast<uint32_t>(now), static_cast<uint32_t>(now >> 32), static_cast<uint32_t>(state),
                       static_cast<uint32_t>(state >> 32)};
    engine.seed(seed);
}

float Rnd() {
    // The top 24 bits fill a float's mantissa exactly, so the result never rounds up to 1.
    return static_cast<float>(generator()() >> 40) * 0x1.0p-24F;
}

}  // namespace platform

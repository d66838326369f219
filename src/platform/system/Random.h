#pragma once
// The program's pseudo-random numbers: one generator for the whole program, stirred with the clock on request.
namespace platform {

// Mixes the present time into the generator. Calls that read the same clock value still lead to different
// numbers, since the generator's own state is mixed in as well.
void Randomize();

// A number from 0 inclusive to 1 exclusive.
float Rnd();

}  // namespace platform

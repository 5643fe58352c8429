#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "fuzz/FuzzTarget.h"
#include "fuzz/LithoProgramFuzzing.h"

// The lithography compiler over any text: it ends with a tree or with errors, and every message
// names a line of the text. Its memory grows with the tokens of the text, each of which takes more
// than the few bytes a file reader's allocation watch allows, so it runs unwatched.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(pData), size);
    std::string failure;
    if (!CheckLithoCompilation(text, false, &failure))
    {
        std::fprintf(stderr, "%s\n", failure.c_str());
        std::abort();
    }
    return 0;
}

std::vector<FuzzSeed_t> FuzzSeeds()
{
    std::vector<FuzzSeed_t> seeds;
    std::mt19937 random(1);
    for (int i = 0; i < 8; ++i)
        seeds.push_back({"program-" + std::to_string(i), GenerateLithoProgram(random)});
    seeds.push_back(
        {"statements",
         "begin\n  integer n\n  const float side = 100;\n  for (n = 1 to 4) do\n  begin\n"
         "    Line(Begin = (0, 0), End = (side, side * 0.5), NumPoints = 5, InputChannels = (\"Topo\"))\n"
         "    DoRamp(InputChannels = (\"Topo\"), OutputChannel = \"Bias\", NumPoints = 10,\n"
         "           RampAmplitude = 1, Speed = 2, Point = (1, 2), LimitChannel = \"Topo\", LimitValue = 3)\n"
         "  end\n  SetDynamic(Oscillation = true, Index = 1)\n  n = ReadDigitalBit(BitIndex = 3);\nend\n"});
    return seeds;
}

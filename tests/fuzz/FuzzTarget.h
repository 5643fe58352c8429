#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One fuzz target per reader of files that come from outside: libFuzzer's entry point over one
// input, and the valid files its corpus starts from. The fuzz build links a target with libFuzzer
// (scripts/fuzz); the test build links it with the replay driver (ReplayMain.cpp), which feeds it
// the seeds and the inputs kept in regressions/<target>.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t size);

struct FuzzSeed_t
{
    std::string strName;
    std::string bytes;
};

// Written by the program's own writers where it has them, byte by byte where only older writers
// made such files.
std::vector<FuzzSeed_t> FuzzSeeds();

// Runs the reading of one input with the process's log in place and the allocations watched. A
// single allocation of more than a few times the input means a count or size from the input was
// not bounded by its length: the process then aborts, which libFuzzer keeps as a crash. Fixed
// buffers of the reader that do not depend on the input go on top of the bound.
void ReadWatched(std::size_t inputSize, const std::function<void()>& read, std::size_t fixedBytes = 0);

#pragma once

#include <atomic>

#include "devices/Electronics.h"
#include "devices/ElectronicsTestFixture.h"

// The control-unit factory on the bench: its detection of the units answers the mask a test sets,
// and every detection is counted.
class FactoryBench : public ElectronicsTest
{
protected:
    void SetUp() override
    {
        ElectronicsTest::SetUp();
        s_iDetections = 0;
        SetElectronicsUnitsDetector(&DetectMask);
    }
    void TearDown() override
    {
        SetElectronicsUnitsDetector(nullptr);
        ElectronicsTest::TearDown();
    }
    static int DetectMask()
    {
        ++s_iDetections;
        return s_iMask;
    }

    static inline std::atomic<int> s_iMask{0};
    static inline std::atomic<int> s_iDetections{0};
};

#pragma once

#include <bit>
#include <memory>
#include <vector>

#include "DspTestFixture.h"
#include "acquisition/AtomTrackingData.h"
#include "acquisition/DriftCorrectionSettings.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/ScanningOffsets.h"
#include "acquisition/Topo.h"
#include "console/ConsoleAccessors.h"
#include "dsp/DPRam.h"
#include "dsp/DspFirmware.h"
#include "dsp/ScriptedDsp.h"

// Mailbox words of the seven tracking parameters.
constexpr int WORD_RADIUS = DPRAM_FIRST_FLOAT_PARAMETER + ATOM_TRACKING_PARAMETER_RADIUS;
constexpr int WORD_STEP = DPRAM_FIRST_FLOAT_PARAMETER + ATOM_TRACKING_PARAMETER_STEP;
constexpr int WORD_CIRCLE = DPRAM_FIRST_FLOAT_PARAMETER + ATOM_TRACKING_PARAMETER_CIRCLE_CONSTANT;
constexpr int WORD_SAMPLES = DPRAM_FIRST_INT_PARAMETER + ATOM_TRACKING_PARAMETER_SAMPLES;
constexpr int WORD_ITERATIONS = DPRAM_FIRST_INT_PARAMETER + ATOM_TRACKING_PARAMETER_ITERATIONS;
constexpr int WORD_POINTS = DPRAM_FIRST_INT_PARAMETER + ATOM_TRACKING_PARAMETER_POINTS;
constexpr int WORD_ALGORITHM = DPRAM_FIRST_INT_PARAMETER + ATOM_TRACKING_PARAMETER_ALGORITHM;
constexpr double SAMPLING_FREQUENCY = 10000.0;
// With an XY gain of 1 and calibrations of 10 and 5 nm/V: 327.68 X and 655.36 Y DAC units per nm.
constexpr double X_CALIBRATION = 10.0;
constexpr double Y_CALIBRATION = 5.0;
constexpr double X_NM_PER_UNIT = 20.0 * X_CALIBRATION / 65536.0;
constexpr double Y_NM_PER_UNIT = 20.0 * Y_CALIBRATION / 65536.0;

inline int FloatWord(float fValue)
{
    return std::bit_cast<int>(fValue);
}

// A scripted board at 10 kHz with its mailbox, the scan's gain and calibrations, the scan
// offsets, the drift correction and the tracking data, all registered where the program finds
// them.
class AtomTrackingTest : public DspTest
{
protected:
    void SetUp() override
    {
        DspTest::SetUp();
        CScriptedDsp::Options_t options;
        options.lfSamplingFrequency = SAMPLING_FREQUENCY;
        m_pScripted = &InstallScriptedBoard(options);
        InstallMailbox();
        m_piezo.SetXCalibration(X_CALIBRATION);
        m_piezo.SetYCalibration(-Y_CALIBRATION);
        // Gains of 1 without a control unit, so that the counts convert by the calibrations alone.
        m_topo.m_lfXYGain = 1.0;
        m_topo.m_lfZGain = 1.0;
        SetTopo(&m_topo);
        SetActivePiezoSettings(&m_piezo);
        SetScanningOffsets(&m_offsets);
        SetDriftCorrectionSettings(&m_drift);
        m_pData = std::make_unique<CAtomTrackingData>();
        SetAtomTrackingData(m_pData.get());
    }
    void TearDown() override
    {
        SetAtomTrackingData(nullptr);
        SetDialogDriftCorrectionSettings(nullptr);
        SetDialogAtomTracking(nullptr);
        SetDriftCorrectionSettings(nullptr);
        SetScanningOffsets(nullptr);
        SetActivePiezoSettings(nullptr);
        SetTopo(nullptr);
        RemoveBoard();
        m_pData.reset();
        DspTest::TearDown();
    }

    // Circumference, searching the minimum: every parameter word differs from a fresh mailbox.
    void UseCircumference(double lfFrequency)
    {
        m_pData->m_bAlgorithm = true;
        m_pData->m_bAlgorithmCircleSign = true;
        m_pData->m_lfRadius = 0.5;
        m_pData->m_lfStep = 0.25;
        m_pData->m_lfCircleCteProp = 2.5;
        m_pData->m_iPoints = 12;
        m_pData->m_iIterations = 3;
        m_pData->m_lfFrequency = lfFrequency;
    }
    // Reports through the board's data path, as kind-5 event records.
    void Report(const std::vector<std::vector<int>>& arrSamples)
    {
        for (const std::vector<int>& sample : arrSamples)
            m_pScripted->SendBlock(CScriptedDsp::MakeEventBlock(DSP_EVENT_ATOM_TRACKING, sample));
        ASSERT_TRUE(m_pScripted->WaitUntilDelivered(TEST_BOUND_MS));
    }

    CScriptedDsp* m_pScripted = nullptr;
    CTopo m_topo;
    CPiezoSettings m_piezo;
    CScanningOffsets m_offsets;
    CDriftCorrectionSettings m_drift;
    std::unique_ptr<CAtomTrackingData> m_pData;
};

#pragma once

#include "foundation/SymbolTable.h"

struct LithoNode_t;

inline constexpr int LITHO_MAX_DRAWING_CONFIGS = 40;
inline constexpr int LITHO_INPUT_CHANNEL_INDICES = 24;
inline constexpr int LITHO_UNIT_FACTORS = 12;

// Per input data index: the factor from DAC units to the channel's current unit and its offset.
struct LithoChannelCalibration_t
{
    float m_fFactor = 1.0f;
    float m_fOffset = 0.0f;
};

// The record of a compiled lithography program that the runtime executes and the program image
// carries: the run tree, the variables and the drawing configurations, whose start code runs before
// drawing and whose finish code when drawing stops.
struct LithoProgram_t
{
    LithoNode_t* m_pRoot = nullptr;
    CompilerSymbolTable_t* m_pVariables = nullptr;
    LithoNode_t* m_ppStartConfigs[LITHO_MAX_DRAWING_CONFIGS] = {};
    LithoNode_t* m_ppFinishConfigs[LITHO_MAX_DRAWING_CONFIGS] = {};
    int m_iConfigCount = 0;
    int m_iCurrentConfig = 0;
    // 1 while start code runs, -1 while finish code runs, 0 otherwise.
    int m_iConfigRunning = 0;
    // 1 after start code, -1 after finish code.
    int m_iLastConfigRun = 0;
    // 1 when the code view follows the run; 0 while configuration code runs.
    int m_iNotify = 1;
    // DAC units per sample of the lithography's XY and Z speeds.
    float m_fXYSpeedFactor = 0.0f;
    float m_fZSpeedFactor = 0.0f;
    LithoChannelCalibration_t m_pInputCalibrations[LITHO_INPUT_CHANNEL_INDICES];
    float m_pfUnitFactors[LITHO_UNIT_FACTORS] = {};
    float m_fLastFactor = 1.0f;
};

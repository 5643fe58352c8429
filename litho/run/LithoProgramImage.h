#pragma once

#include "platform/win/Types.h"

struct LithoProgram_t;

// The program image that a real run sends to the DSP board, whose firmware rebuilds the run tree
// from it: the memory estimate, the variables, the run tree, the drawing configurations, the speed
// factors, the current configuration, the input calibrations and the unit factors, in 32-bit
// little-endian words.

// The largest image plus the memory the DSP needs for it.
inline constexpr int LITHO_PROGRAM_IMAGE_LIMIT = 700000;
// The result of a download that was refused or failed.
inline constexpr int LITHO_DOWNLOAD_REFUSED = -1;

// The image's bytes, written into pBuffer unless bCountOnly; *piEstimate (when given) receives the
// memory the DSP needs to rebuild the program. 0 without a program or its variables.
int LithoSerializeProgram(BYTE* pBuffer, const LithoProgram_t* pProgram, bool bCountOnly, int* piEstimate);
// Sends the image to the board with the DSP thread held idle meanwhile: the board's send result,
// or LITHO_DOWNLOAD_REFUSED for an empty or too large image, without a board, or when an M6x
// board does not take the buffer within its bound.
int LithoDownloadProgram(const LithoProgram_t* pProgram);

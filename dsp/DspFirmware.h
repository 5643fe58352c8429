#pragma once

#include "foundation/ActionNames.h"
#include "platform/win/Types.h"

// What the host and the programs on the DSP boards agree on. The firmware is not part of the
// system; these numbers bind whatever firmware runs on a board: the DPRAM word map, the action
// codes, the data-block header and its kinds, the event records, the debug messages and the
// capability word of the boot handshake.

// DPRAM: 32-bit words read as int or float by both sides. The host keeps a shadow of the largest
// board's memory; smaller boards ignore the words beyond their size.
inline constexpr int DSP_DPRAM_WORDS = 1024;
// The host writes an action code into word 0; the board copies the code it has taken into word 1.
inline constexpr int DPRAM_WORD_ACTION = 0;
inline constexpr int DPRAM_WORD_ACTION_ACK = 1;
// Transfer and result word (corrections on/off, the Z of DO_READ_Z, block-push handshakes).
inline constexpr int DPRAM_WORD_TRANSFER = 2;
inline constexpr int DPRAM_WORD_GENERAL = 3;
// While the board runs a motor approach (DO_WAIT_FOR_CURRENT) word 2 holds its state and word 3
// the two signals it watches, as two 16-bit DAC values (the first in the low half).
inline constexpr int DSP_APPROACH_SET_POINT_REACHED = 1;
inline constexpr int DSP_APPROACH_LIMIT = 3;
inline constexpr int DSP_APPROACH_RUNNING = 5;
inline constexpr int DSP_APPROACH_SLOWING_DOWN = 6;
// Host-only copies of header words 5 (float) and 4 (int) of the last queued data block.
inline constexpr int DPRAM_WORD_BLOCK_FLOAT = 4;
inline constexpr int DPRAM_WORD_BLOCK_INT = 5;
inline constexpr int DPRAM_WORD_SCAN = 6;
inline constexpr int DPRAM_WORD_SCAN_PARAMETERS_ON = 7;
inline constexpr int DPRAM_WORD_CONTROLLER_SELECTOR = 8;
inline constexpr int DPRAM_WORD_FIRST_CONTROLLER = 11;
inline constexpr int DPRAM_CONTROLLER_WORDS = 3;
// Int parameter i of the actions is word 100 + i, float parameter i word 403 + i; tables follow.
inline constexpr int DPRAM_FIRST_INT_PARAMETER = 100;
inline constexpr int DPRAM_INT_PARAMETERS = 303;
inline constexpr int DPRAM_FIRST_FLOAT_PARAMETER = 403;
inline constexpr int DPRAM_FLOAT_PARAMETERS = 76;
inline constexpr int DPRAM_FIRST_TABLE_WORD = 479;
inline constexpr int DPRAM_TABLE_WORDS = DSP_DPRAM_WORDS - DPRAM_FIRST_TABLE_WORD;
// Int parameter 1 while the host's block queue is full: the board holds further blocks back.
inline constexpr int DSP_PARAMETER_HOST_BUSY = 57;
// Int parameter the board sets when it asks for a change of its Z offset; the host answers 0.
inline constexpr int DSP_PARAMETER_Z_OFFSET_REQUEST = 152;

// Data blocks: a 31-word header, then the payload.
inline constexpr int DSP_BLOCK_HEADER_WORDS = 31;
inline constexpr int DSP_HEADER_KIND = 2;
// Payload words of one part of a multi-part block, or of one line direction of a scan block.
inline constexpr int DSP_HEADER_LENGTH = 3;
inline constexpr int DSP_HEADER_INT_FOR_DPRAM = 4;
inline constexpr int DSP_HEADER_FLOAT_FOR_DPRAM = 5;
// Kind 7: the number of (X, Y) float pairs in the payload.
inline constexpr int DSP_HEADER_JUMPING_PAIRS = 15;
inline constexpr int DSP_HEADER_COMPLETE = 26;
inline constexpr int DSP_HEADER_PARTS = 27;
inline constexpr int DSP_HEADER_PART_INDEX = 28;

inline constexpr int DSP_BLOCK_SCAN_LINE = 0;
inline constexpr int DSP_BLOCK_GENERAL_DATA = 1;
inline constexpr int DSP_BLOCK_ALL_CHANNELS = 2;
inline constexpr int DSP_BLOCK_CURVE_WORDS = 3;
inline constexpr int DSP_BLOCK_LITHOGRAPHY = 4;
inline constexpr int DSP_BLOCK_EVENT = 5;
inline constexpr int DSP_BLOCK_FRAME_DATA = 6;
inline constexpr int DSP_BLOCK_JUMPING_DEBUG = 7;
inline constexpr int DSP_BLOCK_FAST_ACQUISITION = 8;
inline constexpr int DSP_BLOCK_TEST_RESULTS = 9;
inline constexpr int DSP_BLOCK_ANALOG_COEFFICIENTS = 10;

// An X and a Y offset in one word, X in the high half: the target of an offset ramp, and the
// offsets the board answers in word 2 when a continuous drift correction ends.
inline int PackDspOffsets(int x, int y)
{
    return static_cast<int>((static_cast<unsigned int>(x) << 16) | (static_cast<unsigned int>(y) & 0xFFFFu));
}

// Event records (blocks of kind 5): the type in block word 31, its arguments in words 32 to 36.
inline constexpr int DSP_EVENT_TYPE_WORD = 31;
inline constexpr int DSP_EVENT_FIRST_ARGUMENT = 32;
inline constexpr int DSP_EVENT_ARGUMENTS = 5;
inline constexpr int DSP_EVENT_RECORD_WORDS = DSP_EVENT_FIRST_ARGUMENT + DSP_EVENT_ARGUMENTS;
inline constexpr int DSP_EVENT_0 = 0;
inline constexpr int DSP_EVENT_LITHOGRAPHY_GO = 1;
inline constexpr int DSP_EVENT_ATOM_TRACKING = 2;
inline constexpr int DSP_EVENT_Z_POSITION = 3;
inline constexpr int DSP_EVENT_SET_POINT = 4;
inline constexpr int DSP_EVENT_APPROACH = 5;

// Debug messages: only this type carries text, DSP_DEBUG_TEXT_BYTES bytes after the first word.
inline constexpr int DSP_DEBUG_MESSAGE_TEXT = 0x3000000;
inline constexpr int DSP_DEBUG_TEXT_BYTES = 200;

// Capability word that answers the head configuration at boot.
inline constexpr DWORD DSP_CAPABILITY_DEBUG = 0x0001;
inline constexpr DWORD DSP_CAPABILITY_MOCK_IMAGE = 0x0008;
inline constexpr DWORD DSP_CAPABILITY_GAIN_CORRECTION = 0x1000;

// Action codes, made of foundation's list, which also gives their names (GetDspActionName).
ZOLT_DSP_ACTIONS(ZOLT_ACTION_CONSTANT)

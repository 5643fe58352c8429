#pragma once

#include "platform/win/Types.h"

// What the PCI board's firmware agrees on with the host, beyond the common contract of
// DspFirmware.h: the boot handshake of mailbox 0, the interrupt words both ways and the data ring
// in the card's memory window. The simulated card of the tests speaks the same words.

// The program files in the DSP folder: the firmware, and the burner of the analog firmware with
// the images it writes (name + ".exo").
inline constexpr const char* M6X_PROGRAM_FILE = "m6x.out";
inline constexpr const char* M6X_BURNER_FILE = "burn.out";
inline constexpr const char* M6X_IMAGE_EXTENSION = ".exo";

// Boot handshake words of mailbox 0.
inline constexpr int M6X_DSP_READY_WORD = 0x52454459;
inline constexpr int M6X_DSP_CONFIGURED_WORD = 0x43464744;
inline constexpr int M6X_DSP_RELOAD_WORD = 0x524C4F44;
inline constexpr int M6X_HOST_SETUP_END_WORD = 0x454E4453;
// The burner's progress words: -1 starts the verify half, -2 ends the run.
inline constexpr int M6X_BURN_VERIFY_WORD = -1;
inline constexpr int M6X_BURN_END_WORD = -2;

// Host to firmware interrupt words.
inline constexpr DWORD M6X_SHORT_DPRAM_WRITE = 0x80000000u;
inline constexpr DWORD M6X_LONG_DPRAM_WRITE = 0xC0000000u;
inline constexpr DWORD M6X_START = 0xE0000001u;
inline constexpr DWORD M6X_STOP = 0xE0000002u;
inline constexpr DWORD M6X_ACKNOWLEDGE = 0xE0000003u;
inline constexpr DWORD M6X_ACKNOWLEDGE_DEBUG = 0xE0000004u;
// The short DPRAM write takes indices below this and 16-bit signed values.
inline constexpr int M6X_SHORT_WRITE_INDICES = 0x4000;

// Firmware to host interrupt words, by their top four bits; bit 31 clear is a ring position.
inline constexpr DWORD M6X_WORD_DATA_BIT = 0x80000000u;
inline constexpr DWORD M6X_WORD_PUSH_INDEX = 0x8;
inline constexpr DWORD M6X_WORD_PUSH_LOW = 0xC;
inline constexpr DWORD M6X_WORD_PUSH_HIGH = 0xD;
inline constexpr DWORD M6X_WORD_DEBUG = 0xB;
inline constexpr DWORD M6X_DEBUG_KIND_MASK = 0x0F000000u;
inline constexpr int M6X_DEBUG_KIND_ACKNOWLEDGED_1 = 0x01000000;
inline constexpr int M6X_DEBUG_KIND_ACKNOWLEDGED_2 = 0x02000000;

// The data ring: 1024 slots of 512 words at the start of the window. A ring position holds the
// word offset of a slot in bits 0-20 and a wrap count in bits 21-30.
inline constexpr int M6X_SLOT_WORDS = 512;
inline constexpr int M6X_RING_SLOTS = 1024;
inline constexpr int M6X_RING_WORDS = M6X_SLOT_WORDS * M6X_RING_SLOTS;
inline constexpr DWORD M6X_POSITION_OFFSET_MASK = 0x1FFFFF;
inline constexpr int M6X_POSITION_WRAP_SHIFT = 21;
inline constexpr DWORD M6X_POSITION_WRAP_MASK = 0x3FF;
// The ring position that restarts the transfer, as after a reset.
inline constexpr int M6X_RESET_POSITION = 512;
// Header word 1 of every part.
inline constexpr int M6X_HEADER_MARKER_WORD = 1;
inline constexpr int M6X_BLOCK_MARKER = 0x4FEA;

// The bus-master test reads this many rounds of one slot.
inline constexpr int M6X_BUSMASTER_ROUNDS = 512;

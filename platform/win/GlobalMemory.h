#pragma once

#include <cstddef>

#include "platform/win/Types.h"

// Movable memory blocks behind handles, the form in which the clipboard takes and gives data.
using HGLOBAL = HANDLE;

inline constexpr UINT GMEM_MOVEABLE = 0x0002;
inline constexpr UINT GMEM_ZEROINIT = 0x0040;

// Null when the memory cannot be had.
HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes);
// The block's bytes; null for an unknown handle or a block of no bytes. Each lock is matched by
// GlobalUnlock.
LPVOID GlobalLock(HGLOBAL memory);
// TRUE while the block is still locked.
BOOL GlobalUnlock(HGLOBAL memory);
// Null on success; the handle itself when it is unknown.
HGLOBAL GlobalFree(HGLOBAL memory);
// 0 for an unknown handle.
std::size_t GlobalSize(HGLOBAL memory);

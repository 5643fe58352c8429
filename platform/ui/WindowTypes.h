#pragma once

// A window of the window layer, as the system functions take it.
struct HWND__;
using HWND = HWND__*;

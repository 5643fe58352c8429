#pragma once

// A window of the window layer, as the system functions take it.
struct HWND__;
using HWND = HWND__*;

// A menu of the window layer.
struct HMENU__;
using HMENU = HMENU__*;

#pragma once

#include <string>
#include <string_view>

#include "platform/win/String.h"
#include "platform/win/Types.h"

// Code-page conversion between the program's Windows-1252 texts, UTF-8 and UTF-16.
// CP_ACP, the ANSI code page, is always Windows-1252 here.
inline constexpr UINT CP_ACP = 0;
inline constexpr UINT CP_WINDOWS_1252 = 1252;
inline constexpr UINT CP_UTF8 = 65001;
// The OEM code page of the systems whose old files the program reads: 437.
inline constexpr UINT CP_OEMCP = 1;
inline constexpr UINT CP_OEM_437 = 437;

// Both return the number of units written (with the terminator when srcLength is -1), the number
// needed when dstLength is 0, and 0 for an unknown code page, bad arguments or a buffer too small.
// Invalid UTF-8 becomes U+FFFD.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR src, int srcLength, LPWSTR dst, int dstLength);
// Characters Windows-1252 cannot hold become the default character ("?" unless one is given), except
// U+03BC (Greek small mu), which becomes the micro sign 0xB5; usedDefault tells whether that happened.
// Lone surrogates become U+FFFD in UTF-8.
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR src, int srcLength, LPSTR dst, int dstLength,
                        LPCSTR defaultChar, LPBOOL usedDefault);

std::string AnsiToUtf8(const CString& text);
CString Utf8ToAnsi(std::string_view text);
// A text of the system (a file name or an argument, in UTF-8) as the program holds it: FALSE, with
// the text as far as Windows-1252 can show it, when it holds characters Windows-1252 lacks.
BOOL SystemTextToAnsi(std::string_view systemText, CString* pText);
std::u16string AnsiToUtf16(const CString& text);
CString Utf16ToAnsi(std::u16string_view text);

// Converts length bytes of OEM (code page 437) text into Windows-1252; src and dst may be the same
// buffer. Characters Windows-1252 lacks (box drawing, most Greek letters) become look-alikes.
// FALSE for a null buffer.
BOOL OemToCharBuffA(LPCSTR src, LPSTR dst, DWORD length);

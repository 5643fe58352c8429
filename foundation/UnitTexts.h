#pragma once

// Unit texts the analyses work in and answer with, as Windows-1252 bytes.
inline constexpr const char* UNIT_TEXT_ANGSTROM = "\xC5";
inline constexpr const char* UNIT_TEXT_SQUARE_ANGSTROM = "\xC5\xB2";
inline constexpr const char* UNIT_TEXT_CUBIC_ANGSTROM = "\xC5\xB3";
inline constexpr const char* UNIT_TEXT_ARBITRARY = "a.u.";
inline constexpr const char* UNIT_TEXT_ERROR = "Error";

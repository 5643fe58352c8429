#pragma once

#include <bit>
#include <cstdint>
#include <string>

// Little- and big-endian fields of the foreign files the tests write byte by byte.
namespace foreign_bytes
{
inline std::string Le16(unsigned value)
{
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8 & 0xFF)};
}
inline std::string Le32(std::uint32_t value)
{
    return Le16(value & 0xFFFF) + Le16(value >> 16);
}
inline std::string Le64(std::uint64_t value)
{
    return Le32(static_cast<std::uint32_t>(value)) + Le32(static_cast<std::uint32_t>(value >> 32));
}
inline std::string LeFloat(float value)
{
    return Le32(std::bit_cast<std::uint32_t>(value));
}
inline std::string LeDouble(double value)
{
    return Le64(std::bit_cast<std::uint64_t>(value));
}
inline std::string Reversed(std::string bytes)
{
    return {bytes.rbegin(), bytes.rend()};
}
inline std::string Be16(unsigned value)
{
    return Reversed(Le16(value & 0xFFFF));
}
inline std::string Be32(std::uint32_t value)
{
    return Reversed(Le32(value));
}
inline std::string BeFloat(float value)
{
    return Reversed(LeFloat(value));
}
inline std::string BeDouble(double value)
{
    return Reversed(LeDouble(value));
}
inline std::string Utf16Le(const std::string& text)
{
    std::string bytes;
    for (char ch : text)
        bytes += std::string{ch, '\0'};
    return bytes;
}
} // namespace foreign_bytes

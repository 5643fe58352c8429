#pragma once

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

// Whole valid inputs damaged as files get damaged: cut short, a count or offset field overwritten
// with a huge, negative or zero value, a number of a text replaced by one.
namespace damaged_inputs
{
// Cut points: every length of a short file, a spread of lengths of a long one, and its last bytes.
inline std::vector<std::size_t> CutLengths(std::size_t size)
{
    constexpr std::size_t SPREAD = 160;
    std::vector<std::size_t> lengths;
    const std::size_t step = std::max<std::size_t>(1, size / SPREAD);
    for (std::size_t n = 0; n < size; n += step)
        lengths.push_back(n);
    for (std::size_t n = size > 16 ? size - 16 : 0; n < size; ++n)
        lengths.push_back(n);
    return lengths;
}

// 32-bit words that break counts, sizes and offsets.
constexpr std::uint32_t HOSTILE_WORDS[] = {0x7FFFFFFFU, 0xFFFFFFFFU, 0x80000000U, 0U};
// Numbers that break the counts and sizes of a text header.
constexpr const char* HOSTILE_NUMBERS[] = {"2147483647", "-2147483648", "-1",
                                           "0",          "1e300",       "99999999999999999999"};

inline bool IsText(const std::string& bytes)
{
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) {
                           return std::isprint(static_cast<unsigned char>(c)) || c == '\r' || c == '\n' ||
                                  c == '\t';
                       });
}

// The seed with each of its numbers (runs of digits) in turn replaced by each hostile number.
inline std::vector<std::string> TextDamages(const std::string& bytes)
{
    std::vector<std::string> damaged;
    for (std::size_t i = 0; i < bytes.size();)
    {
        if (!std::isdigit(static_cast<unsigned char>(bytes[i])))
        {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[end])))
            ++end;
        for (const char* pszNumber : HOSTILE_NUMBERS)
            damaged.push_back(bytes.substr(0, i) + pszNumber + bytes.substr(end));
        i = end;
    }
    return damaged;
}

// The seed with each 4-byte field of its first bytes in turn overwritten by each hostile word, at
// every second offset, so that 16-bit fields are hit at both halves.
inline std::vector<std::string> BinaryDamages(const std::string& bytes)
{
    constexpr std::size_t HEADER_REACH = 1024;
    // Long headers of fixed fields are hit at every eighth byte past the first 256.
    constexpr std::size_t DENSE_REACH = 256;
    std::vector<std::string> damaged;
    const std::size_t reach = std::min(bytes.size(), HEADER_REACH);
    for (std::size_t at = 0; at + 4 <= reach; at += at < DENSE_REACH ? 2 : 8)
        for (std::uint32_t word : HOSTILE_WORDS)
        {
            std::string copy = bytes;
            std::memcpy(copy.data() + at, &word, sizeof(word));
            damaged.push_back(std::move(copy));
        }
    return damaged;
}

// The damaged inputs of a text by its numbers, of binary bytes by their first fields.
inline std::vector<std::string> FieldDamages(const std::string& bytes)
{
    return IsText(bytes) ? TextDamages(bytes) : BinaryDamages(bytes);
}
// n copies of the bytes with one to four bytes anywhere in them flipped, as a bad sector or a
// transfer flips them: single-byte fields and odd offsets that the field damages step over, and
// fields deep inside long headers. The flips are drawn from a fixed sequence, so the k-th copy is
// the same damage on every run.
inline std::vector<std::string> ByteFlips(const std::string& bytes, std::size_t n)
{
    constexpr std::uint32_t MOST_FLIPS = 4;
    constexpr unsigned char HOSTILE_BYTES[] = {0xFF, 0x7F, 0x80, 0x00, 0x01};
    std::vector<std::string> damaged;
    if (bytes.empty())
        return damaged;
    std::uint32_t state = 0x9E3779B9U ^ static_cast<std::uint32_t>(bytes.size());
    const auto Next = [&state] { return (state = state * 1664525U + 1013904223U) >> 8; };
    for (std::size_t k = 0; k < n; ++k)
    {
        std::string copy = bytes;
        const std::uint32_t flips = 1 + Next() % MOST_FLIPS;
        for (std::uint32_t f = 0; f < flips; ++f)
        {
            const std::size_t at = Next() % copy.size();
            const std::uint32_t value = Next();
            copy[at] = static_cast<char>(value & 1 ? HOSTILE_BYTES[(value >> 1) % std::size(HOSTILE_BYTES)]
                                                   : (value >> 1) & 0xFF);
        }
        damaged.push_back(std::move(copy));
    }
    return damaged;
}

// At most n of the items, spread evenly over them, for a sweep that must stay short.
template <class T> std::vector<T> Spread(const std::vector<T>& items, std::size_t n)
{
    if (items.size() <= n)
        return items;
    std::vector<T> picked;
    for (std::size_t k = 0; k < n; ++k)
        picked.push_back(items[k * items.size() / n]);
    return picked;
}
} // namespace damaged_inputs

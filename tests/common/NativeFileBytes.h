#pragma once

#include <cstring>
#include <string>
#include <vector>

// A native file as an older writer or the acquisition writes it, byte by byte: the owner line, the
// kind line, a size line stating the true size of the header, the sections as given, the end line
// and the data block behind it.
inline std::string NativeFileBytes(const std::string& kindLine, const std::string& sections,
                                   const std::string& block)
{
    const std::string head = "Zolt file copyright ZQK\r\n" + kindLine + "\r\nImage header size: ";
    const std::string tail = "\r\n\r\n" + sections + "\r\n[Header end]\r\n";
    std::size_t size = head.size() + tail.size();
    for (std::size_t digits = 1; digits < 10; ++digits)
        if (std::to_string(size + digits).size() == digits)
        {
            size += digits;
            break;
        }
    return head + std::to_string(size) + tail + block;
}

// The values as stored in a file, little-endian as the machine keeps them.
template <class T> std::string ValueBlock(const std::vector<T>& values)
{
    std::string block(values.size() * sizeof(T), '\0');
    std::memcpy(block.data(), values.data(), block.size());
    return block;
}

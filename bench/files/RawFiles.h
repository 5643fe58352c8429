#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// The yardstick of the file readers: size bytes of the file read with the C library into pBuffer.
inline bool ReadRawFile(const std::string& path, char* pBuffer, std::size_t size)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    const bool bRead = std::fread(pBuffer, 1, size, file) == size;
    std::fclose(file);
    return bRead;
}

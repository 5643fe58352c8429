#pragma once

#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <vector>

#include "data/Graph.h"
#include "data/ImageSTM.h"
#include "foundation/ImageHeader.h"
#include "foundation/Mx.h"
#include "platform/win/File.h"

// What the native image writers of the double and the 16-bit images share.

// The most bytes handed to one write of the data block.
inline constexpr std::size_t NATIVE_IMAGE_WRITE_CHUNK_BYTES = 1 << 20;

// The owner and kind lines as the only title lines, and the element type of the data block.
inline void PrepareNativeImageHeader(CImageHeader* pHeader, const char* pDataType)
{
    pHeader->ClearTitleLines();
    pHeader->AddTitleLine(NATIVE_FILE_OWNER_LINE);
    pHeader->AddTitleLine(NATIVE_IMAGE_KIND_LINE);
    pHeader->SetString(CZoltImage::SECTION_GENERAL_INFO, KEY_IMAGE_DATA_TYPE, pDataType);
}

// Writes the values row by row, each converted to TStored (a double becomes the nearest float);
// FALSE when the file refused bytes.
template <class TStored, class T> BOOL WriteNativeImageValues(CFile* pFile, const CMx<T>& matrix)
{
    const std::size_t count =
        static_cast<std::size_t>(matrix.GetWidth()) * static_cast<std::size_t>(matrix.GetHeight());
    if (count == 0)
        return TRUE;
    // The matrix is one row-major block, which is the order of the file.
    const T* pValues = matrix[0];
    constexpr std::size_t chunkValues = NATIVE_IMAGE_WRITE_CHUNK_BYTES / sizeof(TStored);
    std::vector<TStored> converted;
    if constexpr (!std::is_same_v<TStored, T>)
        converted.resize(std::min(count, chunkValues));
    for (std::size_t first = 0; first < count; first += chunkValues)
    {
        const std::size_t n = std::min(chunkValues, count - first);
        const void* pBytes = pValues + first;
        if constexpr (!std::is_same_v<TStored, T>)
        {
            std::transform(pValues + first, pValues + first + n, converted.begin(),
                           [](T value) { return static_cast<TStored>(value); });
            pBytes = converted.data();
        }
        if (!pFile->Write(pBytes, static_cast<UINT>(n * sizeof(TStored))))
            return FALSE;
    }
    return TRUE;
}

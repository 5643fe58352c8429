#include "foundation/RawBytes.h"

#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "foundation/Logger.h"

unsigned ReadReversed(CFile& file, void* destination, unsigned count)
{
    if (!destination && count > 0)
        return 0;
    try
    {
        std::vector<unsigned char> block(count);
        const unsigned read = file.Read(block.data(), count);
        if (read == count)
        {
            auto* out = static_cast<unsigned char*>(destination);
            for (unsigned i = 0; i < count; ++i)
                out[i] = block[count - 1 - i];
        }
        return read;
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[ReadReversed] Out of memory for %u bytes", count);
        return 0;
    }
}

bool SwapBytes(unsigned char* data, unsigned byteCount, unsigned wordSize)
{
    if (!data)
        return false;
    if (wordSize == 1)
        return true;
    if (wordSize == 0 || wordSize % 2 != 0 || byteCount % wordSize != 0)
        return false;
    for (unsigned word = 0; word < byteCount; word += wordSize)
        for (unsigned i = 0; i < wordSize / 2; ++i)
        {
            const unsigned char kept = data[word + i];
            data[word + i] = data[word + wordSize - 1 - i];
            data[word + wordSize - 1 - i] = kept;
        }
    return true;
}

double Real48ToDouble(const unsigned char bytes[6])
{
    bool bAllZero = true;
    for (int i = 0; i < 6; ++i)
        bAllZero = bAllZero && bytes[i] == 0;
    if (bAllZero)
        return 0.0;
    // The sign bit's place holds the hidden leading 1 of the mantissa.
    const double mantissa = (static_cast<double>(bytes[5] | 0x80) * 4294967296.0 + bytes[4] * 16777216.0 +
                             bytes[3] * 65536.0 + bytes[2] * 256.0 + bytes[1]) /
                            1099511627776.0;
    const double value = std::ldexp(mantissa, bytes[0] - 128);
    return (bytes[5] & 0x80) ? -value : value;
}

int ReadBytesSpacesToNul(CCommonStreamInterface* stream, char* buffer, unsigned count)
{
    if (!buffer || !stream)
        return -1;
    std::memset(buffer, 0, count);
    if (count > 0 && stream->Read(buffer, count) != count)
        return -1;
    for (unsigned i = 0; i < count; ++i)
        if (buffer[i] == ' ')
            buffer[i] = '\0';
    return 0;
}

int SumBytes(const unsigned char* data, unsigned length)
{
    if (!data)
        return 0;
    int sum = 0;
    for (unsigned i = 0; i < (length & 0xFFFFu); ++i)
        sum += data[i];
    return sum;
}

DWORD ColorRefToArgb(COLORREF colour, BYTE alpha)
{
    return static_cast<DWORD>(alpha) << 24 | SwapRedBlue(colour);
}

DWORD SwapRedBlue(COLORREF colour)
{
    return static_cast<DWORD>(GetRValue(colour)) << 16 | static_cast<DWORD>(GetGValue(colour)) << 8 |
           GetBValue(colour);
}

void NegateThirdCoefficient(float* coefficients)
{
    if (coefficients)
        coefficients[2] = -coefficients[2];
}

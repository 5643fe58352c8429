#include "formats/ForeignReading.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "data/ImageSTM.h"
#include "foundation/CommonStreamInterface.h"
#include "foundation/Measure.h"
#include "foundation/NumberTexts.h"
#include "foundation/Units.h"
#include "platform/win/Array.h"

namespace
{
// Volts per count of the 16-bit converters: 3 / 32768.
constexpr double VOLTS_PER_COUNT = 0.000091552734375;
} // namespace

void SetZCalibrationFromAmplitude(CImageSTM* pImage)
{
    if (!pImage)
        return;
    const CMeasure amplitude = pImage->GetZAmplitude();
    const double lfRange = pImage->GetMaximum() - pImage->GetMinimum();
    if (lfRange > 0 && ConvertUnitFactor(amplitude.GetUnit().GetString(), "nm") != -1.0)
        pImage->SetZCalibration(CMeasure(amplitude.GetValue("\xC5") / (lfRange * VOLTS_PER_COUNT), "\xC5/V"));
    else
        pImage->SetZCalibration(CMeasure(1.0, "nm/V"));
}

double LoneNumber(const CString& text)
{
    CArray<double> numbers;
    ExtractNumbers(text, false, &numbers);
    return numbers.GetSize() == 1 ? numbers[0] : 0.0;
}

LONGLONG BytesLeft(const CCommonStreamInterface* pStream)
{
    return pStream ? std::max<LONGLONG>(pStream->GetLength() - pStream->GetPosition(), 0) : 0;
}

bool FitsInBytes(LONGLONG llCount1, LONGLONG llCount2, LONGLONG llCount3, LONGLONG llWidth, LONGLONG llBytes)
{
    if (llCount1 < 0 || llCount2 < 0 || llCount3 < 0 || llWidth < 0 || llBytes < 0)
        return false;
    if (llCount1 == 0 || llCount2 == 0 || llCount3 == 0 || llWidth == 0)
        return true;
    // Dividing the bytes down keeps every step within 64 bits.
    LONGLONG llLeft = llBytes / llWidth;
    for (LONGLONG llCount : {llCount1, llCount2})
        llLeft /= llCount;
    return llCount3 <= llLeft;
}

bool FitsFillAllocation(LONGLONG llCount1, LONGLONG llCount2, LONGLONG llCount3, LONGLONG llWidth,
                        LONGLONG llFileLength)
{
    return llFileLength >= 0 && llFileLength <= INT64_MAX / FILL_ALLOCATION_FACTOR &&
           FitsInBytes(llCount1, llCount2, llCount3, llWidth, llFileLength * FILL_ALLOCATION_FACTOR);
}

bool IsPlainFileName(const CString& name)
{
    return !name.IsEmpty() && name.Find('/') < 0 && name.Find('\\') < 0 && name.Find("..") < 0;
}

template <class T> bool ReadForeignValue(CCommonStreamInterface* pStream, T* pValue, bool bBigEndian)
{
    if (!pStream || !pValue || !pStream->IsOpen())
        return false;
    T value{};
    if (pStream->Read(&value, sizeof(T), bBigEndian) != sizeof(T))
        return false;
    *pValue = value;
    return true;
}

template bool ReadForeignValue<std::int8_t>(CCommonStreamInterface*, std::int8_t*, bool);
template bool ReadForeignValue<std::uint8_t>(CCommonStreamInterface*, std::uint8_t*, bool);
template bool ReadForeignValue<std::int16_t>(CCommonStreamInterface*, std::int16_t*, bool);
template bool ReadForeignValue<std::uint16_t>(CCommonStreamInterface*, std::uint16_t*, bool);
template bool ReadForeignValue<std::int32_t>(CCommonStreamInterface*, std::int32_t*, bool);
template bool ReadForeignValue<std::uint32_t>(CCommonStreamInterface*, std::uint32_t*, bool);
template bool ReadForeignValue<std::int64_t>(CCommonStreamInterface*, std::int64_t*, bool);
template bool ReadForeignValue<float>(CCommonStreamInterface*, float*, bool);
template bool ReadForeignValue<double>(CCommonStreamInterface*, double*, bool);

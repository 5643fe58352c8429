#include <algorithm>
#include <memory>
#include <new>

#include "data/3DParam.h"
#include "data/ImageMovie.h"
#include "data/ImageSTM.h"
#include "files/GraphReader.h"
#include "files/NativeHeaderCounts.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/ZoltStream.h"

namespace
{
// The offsets of frames written as "Frame %d offset" take their current key "Frame %03d offset".
void RenameOffsetKeys(CImageHeader* pHeader, int iFirst, int iFrames)
{
    if (!pHeader->HasSection(CImageMovie::SECTION_OFFSETS_LIST))
        return;
    for (int f = iFirst; f < iFrames; ++f)
    {
        CString oldKey;
        oldKey.Format("Frame %d offset", f);
        CString newKey;
        newKey.Format("Frame %03d offset", f);
        if (oldKey == newKey || !pHeader->HasKey(CImageMovie::SECTION_OFFSETS_LIST, oldKey))
            continue;
        const CString text = pHeader->GetString(CImageMovie::SECTION_OFFSETS_LIST, oldKey);
        pHeader->RemoveKey(CImageMovie::SECTION_OFFSETS_LIST, oldKey);
        pHeader->SetString(CImageMovie::SECTION_OFFSETS_LIST, newKey, text);
    }
}
} // namespace

CImageMovie* CGraphReader::ReadNativeMovie(CZoltStream* pStream, const CString& kindLine,
                                           const CString& ownerLine) const
{
    if (!pStream)
        return nullptr;
    const CString path = pStream->GetFileName();
    try
    {
        auto pMovie = std::make_unique<CImageMovie>();
        CImageHeader* pHeader = pMovie->GetHeader();
        pHeader->AddTitleLine(ownerLine);
        pHeader->AddTitleLine(kindLine);
        if (!pHeader->Read(pStream))
        {
            LogMessage("[CGraphReader::ReadNativeMovie] The header of %s ends before its end line",
                       path.GetString());
            return nullptr;
        }
        const int iRows = ReadNativeHeaderCount(pHeader, CZoltImage::KEY_NUMBER_OF_ROWS);
        const int iColumns = ReadNativeHeaderCount(pHeader, CZoltImage::KEY_NUMBER_OF_COLUMNS);
        const int iFrames = ReadNativeHeaderCount(pHeader, CImageMovie::KEY_NUMBER_OF_FRAMES);
        if (iRows == 0 || iColumns == 0 || iFrames == 0)
        {
            LogMessage("[CGraphReader::ReadNativeMovie] %s states no valid size: %d x %d, %d frames",
                       path.GetString(), iRows, iColumns, iFrames);
            return nullptr;
        }
        const bool bDouble = pHeader->GetString(CZoltImage::SECTION_GENERAL_INFO, KEY_IMAGE_DATA_TYPE,
                                                "String", true) == IMAGE_DATA_TYPE_DOUBLE;
        const unsigned long long ullSample = bDouble ? sizeof(double) : sizeof(short);
        // Everything in 64 bits against the file, before anything is allocated: the frames start at
        // the recorded header size, and only complete frames count.
        const long long llRecorded = pHeader->GetStoredHeaderSize();
        const long long llHeaderText = pStream->GetPosition();
        const long long llLength = pStream->GetLength();
        const unsigned long long ullValues =
            static_cast<unsigned long long>(iRows) * static_cast<unsigned long long>(iColumns);
        if (llRecorded < 0 || llRecorded > llLength ||
            ullValues > static_cast<unsigned long long>(llLength - llRecorded) / ullSample)
        {
            LogMessage(
                "[CGraphReader::ReadNativeMovie] Frames of %d x %d values of %llu bytes from byte %lld do "
                "not fit in the %lld bytes of %s",
                iRows, iColumns, ullSample, llRecorded, llLength, path.GetString());
            return nullptr;
        }
        const unsigned long long ullFrameBytes = ullValues * ullSample;
        const long long llComplete =
            static_cast<long long>(static_cast<unsigned long long>(llLength - llRecorded) / ullFrameBytes);
        // A header longer than the 512 bytes an old file without size line reserved has written its
        // text over the first frames.
        int iFirst = 0;
        if (llHeaderText != llRecorded && llHeaderText > 512)
            iFirst = static_cast<int>((llHeaderText - 512) / static_cast<long long>(ullFrameBytes) + 1);
        const int iUsable = static_cast<int>(std::min<long long>(iFrames, llComplete));
        if (iUsable <= iFirst)
        {
            LogMessage(
                "[CGraphReader::ReadNativeMovie] %s holds no complete frame from frame %d (%lld complete)",
                path.GetString(), iFirst, llComplete);
            return nullptr;
        }
        if (iUsable < iFrames)
        {
            LogMessage(
                "[CGraphReader::ReadNativeMovie] %s holds %d complete frames of the %d stated: it opens with "
                "those",
                path.GetString(), iUsable, iFrames);
            pMovie->SetNumberOfFrames(iUsable);
        }
        pMovie->SetFirstFrame(iFirst);
        pMovie->SetFramesOffset(llRecorded);
        pMovie->SetCurrentFrame(iFirst, TRUE);
        if (!bDouble)
            pMovie->AddDACScaleFilter(false, 0.0);
        pMovie->OpenFileStream(path);
        pMovie->GetFramesTimes().ReadFromHeader();
        if (pHeader->HasSection(CImageMovie::SECTION_3D_PARAMETERS))
        {
            C3DParam parameters;
            parameters.ReadFromHeader(pHeader);
            pMovie->Set3DParam(parameters);
        }
        RenameOffsetKeys(pHeader, iFirst, iUsable);
        return pMovie.release();
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CGraphReader::ReadNativeMovie] Out of memory reading %s", path.GetString());
        return nullptr;
    }
}

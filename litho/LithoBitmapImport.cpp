#include "litho/LithoBitmapImport.h"

#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "files/DataSectionHelpers.h"
#include "files/LithographyBitmapImporter.h"
#include "foundation/Logger.h"
#include "foundation/ProgressInterface.h"
#include "foundation/ZoltStream.h"
#include "litho/LithoCodeView.h"
#include "litho/MainLithoFrame.h"
#include "litho/instructions/LithoInstBlock.h"
#include "litho/instructions/LithoInstPoint.h"
#include "platform/ui/BitmapInfo.h"

namespace
{
// Brightness weights of red, green and blue in thousandths; below half of full white is black.
constexpr int RED_WEIGHT = 299;
constexpr int GREEN_WEIGHT = 587;
constexpr int BLUE_WEIGHT = 114;
constexpr int BLACK_BELOW = 128 * 1000;
constexpr int BITS_555 = 5;
constexpr unsigned MASK_555 = 0x1F;

bool IsDark(int red, int green, int blue)
{
    return RED_WEIGHT * red + GREEN_WEIGHT * green + BLUE_WEIGHT * blue < BLACK_BELOW;
}

bool IsDarkPixel(const CBmpFileData& data, const BYTE* pRow, int iColumn)
{
    const int bits = data.info.biBitCount;
    if (bits <= 8)
    {
        const long long bit = static_cast<long long>(iColumn) * bits;
        const int shift = 8 - bits - static_cast<int>(bit % 8);
        const int index = (pRow[bit / 8] >> shift) & ((1 << bits) - 1);
        // An index beyond the colour table names no colour: white.
        if (index >= data.nPaletteEntries || !data.pPalette)
            return false;
        const RGBQUAD& colour = data.pPalette[index];
        return IsDark(colour.rgbRed, colour.rgbGreen, colour.rgbBlue);
    }
    if (bits == 16)
    {
        const unsigned value = pRow[iColumn * 2] | (static_cast<unsigned>(pRow[iColumn * 2 + 1]) << 8);
        const int blue = static_cast<int>((value & MASK_555) << 3);
        const int green = static_cast<int>(((value >> BITS_555) & MASK_555) << 3);
        const int red = static_cast<int>(((value >> (2 * BITS_555)) & MASK_555) << 3);
        return IsDark(red, green, blue);
    }
    const int bytes = bits / 8;
    const BYTE* pPixel = pRow + static_cast<size_t>(iColumn) * bytes;
    return IsDark(pPixel[2], pPixel[1], pPixel[0]);
}

// The grid steps in pixels for the distance; never below one pixel.
void GetSteps(const LithoBitmap_t& bitmap, double lfDistance, double lfDesignSize, double* pStepX,
              double* pStepY)
{
    double lfAreaWidth = 0;
    double lfAreaHeight = 0;
    GetLithoBitmapArea(bitmap.iWidth, bitmap.iHeight, lfDesignSize, &lfAreaWidth, &lfAreaHeight);
    *pStepX = lfAreaWidth > 0 ? lfDistance * bitmap.iWidth / lfAreaWidth : 1.0;
    *pStepY = lfAreaHeight > 0 ? lfDistance * bitmap.iHeight / lfAreaHeight : 1.0;
    if (!(*pStepX > 1.0))
        *pStepX = 1.0;
    if (!(*pStepY > 1.0))
        *pStepY = 1.0;
}

// The face's importer for bitmaps opened as documents: the code window imports, and the program
// it built is handed over as the file's graph.
class CLithoFaceBitmapImporter : public CLithographyBitmapImporter
{
public:
    bool ImportLithographyBitmap(const CString& fileName, bool* pbFlagged) override
    {
        m_pImported.reset();
        if (pbFlagged)
            *pbFlagged = false;
        CMainLithoFrame* pFrame = GetMainLithoFrame();
        if (!pFrame)
            return false;
        if (!pFrame->GetCodeView())
            pFrame->OnViewCodeWindow();
        CLithoCodeView* pCode = pFrame->GetCodeView();
        if (!pCode)
            return false;
        bool bCancelled = false;
        std::unique_ptr<CLithoInstBlock> copy;
        if (!pCode->ImportBitmap(fileName, &bCancelled, &copy))
        {
            if (pbFlagged)
                *pbFlagged = bCancelled;
            return false;
        }
        m_pImported = std::move(copy);
        return true;
    }
    CGraph* CopyImportedBlock() override { return m_pImported.release(); }

private:
    std::unique_ptr<CLithoInstBlock> m_pImported;
};

CLithoFaceBitmapImporter g_importer;
} // namespace

bool DecodeLithoBitmap(const CBmpFileData& data, LithoBitmap_t* pBitmap)
{
    if (!pBitmap)
        return false;
    *pBitmap = LithoBitmap_t();
    const long long width = data.info.biWidth;
    const long long height = data.info.biHeight;
    const int bits = data.info.biBitCount;
    if (width <= 0 || height <= 0 || data.info.biCompression != BI_RGB || !data.pPixels ||
        (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32))
    {
        LogMessage("[DecodeLithoBitmap] A bitmap of %lld x %lld pixels, %d bits, compression %u is not read",
                   width, height, bits, static_cast<unsigned>(data.info.biCompression));
        return false;
    }
    const long long rowBytes = (width * bits + 31) / 32 * 4;
    if (rowBytes * height > static_cast<long long>(data.dwPixelBytes))
    {
        LogMessage("[DecodeLithoBitmap] %lld rows of %lld bytes do not fit in %u bytes of pixels", height,
                   rowBytes, static_cast<unsigned>(data.dwPixelBytes));
        return false;
    }
    try
    {
        pBitmap->arrBlack.assign(static_cast<size_t>(width * height), 0);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[DecodeLithoBitmap] Out of memory");
        return false;
    }
    pBitmap->iWidth = static_cast<int>(width);
    pBitmap->iHeight = static_cast<int>(height);
    for (int row = 0; row < pBitmap->iHeight; ++row)
    {
        const BYTE* pRow = data.pPixels + rowBytes * row;
        unsigned char* pOut = pBitmap->arrBlack.data() + static_cast<size_t>(row) * pBitmap->iWidth;
        for (int column = 0; column < pBitmap->iWidth; ++column)
            pOut[column] = IsDarkPixel(data, pRow, column) ? 1 : 0;
    }
    return true;
}

bool ReadLithoBitmap(const CString& path, LithoBitmap_t* pBitmap)
{
    if (!pBitmap)
        return false;
    *pBitmap = LithoBitmap_t();
    CZoltStream stream;
    if (!stream.Open(path))
        return false;
    CBmpFileData data;
    const bool bRead = ReadBmpFileData(&data, &stream) && DecodeLithoBitmap(data, pBitmap);
    FreeBmpFileData(&data);
    return bRead;
}

void GetLithoBitmapArea(int iWidth, int iHeight, double lfDesignSize, double* pAreaWidth, double* pAreaHeight)
{
    double lfWidth = 0;
    double lfHeight = 0;
    if (iWidth > 0 && iHeight > 0)
    {
        if (iWidth > iHeight)
        {
            lfWidth = lfDesignSize;
            lfHeight = lfDesignSize * iHeight / iWidth;
        }
        else
        {
            lfWidth = lfDesignSize * iWidth / iHeight;
            lfHeight = lfDesignSize;
        }
    }
    if (pAreaWidth)
        *pAreaWidth = lfWidth;
    if (pAreaHeight)
        *pAreaHeight = lfHeight;
}

CLithoInstPoint* CreatePointInstruction(int iWidth, int iHeight, double x, double y, double lfAreaWidth,
                                        double lfAreaHeight)
{
    auto* pPoint = new CLithoInstPoint;
    const double X = iWidth > 1 ? x * lfAreaWidth / (iWidth - 1) - lfAreaWidth / 2 : 0.0;
    const double Y = iHeight > 1 ? y * lfAreaHeight / (iHeight - 1) - lfAreaHeight / 2 : 0.0;
    pPoint->SetPosition(X, Y);
    return pPoint;
}

int CountLithoBitmapRows(const LithoBitmap_t& bitmap, double lfDistance, double lfDesignSize)
{
    double lfStepX = 1;
    double lfStepY = 1;
    GetSteps(bitmap, lfDistance, lfDesignSize, &lfStepX, &lfStepY);
    const long long step = static_cast<long long>(lfStepY);
    return static_cast<int>(bitmap.iHeight / (step > 0 ? step : 1));
}

std::unique_ptr<CLithoInstBlock> BuildLithoBitmapPoints(const LithoBitmap_t& bitmap, double lfDistance,
                                                        double lfDesignSize, CProgressInterface* pProgress)
{
    try
    {
        auto pBlock = std::make_unique<CLithoInstBlock>();
        double lfAreaWidth = 0;
        double lfAreaHeight = 0;
        GetLithoBitmapArea(bitmap.iWidth, bitmap.iHeight, lfDesignSize, &lfAreaWidth, &lfAreaHeight);
        double lfStepX = 1;
        double lfStepY = 1;
        GetSteps(bitmap, lfDistance, lfDesignSize, &lfStepX, &lfStepY);
        if (pProgress)
            pProgress->SetRange(CountLithoBitmapRows(bitmap, lfDistance, lfDesignSize));
        // The points are gathered first: the block then takes them all into room made once.
        std::vector<std::unique_ptr<CLithoInstPoint>> arrPoints;
        // The grid positions are multiples of the steps, not running sums, so that a long row does
        // not drift by the rounding of each step.
        for (long long iRow = 0;; ++iRow)
        {
            const double y = static_cast<double>(iRow) * lfStepY;
            if (!(y < bitmap.iHeight))
                break;
            const int row = static_cast<int>(std::floor(y));
            for (long long iColumn = 0;; ++iColumn)
            {
                const double x = static_cast<double>(iColumn) * lfStepX;
                if (!(x < bitmap.iWidth))
                    break;
                if (!bitmap.IsBlack(static_cast<int>(std::floor(x)), row))
                    continue;
                std::unique_ptr<CLithoInstPoint> pPoint(
                    CreatePointInstruction(bitmap.iWidth, bitmap.iHeight, x, y, lfAreaWidth, lfAreaHeight));
                arrPoints.push_back(std::move(pPoint));
            }
            if (pProgress)
                pProgress->StepIt();
        }
        if (arrPoints.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) ||
            !pBlock->ReserveChildren(static_cast<int>(arrPoints.size())))
            return nullptr;
        for (std::unique_ptr<CLithoInstPoint>& pPoint : arrPoints)
        {
            if (pBlock->AddChild(pPoint.get()) < 0)
                return nullptr;
            pPoint.release();
        }
        return pBlock;
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[BuildLithoBitmapPoints] Out of memory");
        return nullptr;
    }
}

void RegisterLithoBitmapImporter(bool bRegister)
{
    if (bRegister)
        SetLithographyBitmapImporter(&g_importer);
    else if (GetLithographyBitmapImporter() == &g_importer)
        SetLithographyBitmapImporter(nullptr);
}

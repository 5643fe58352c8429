#include <algorithm>
#include <bit>
#include <cmath>
#include <new>
#include <vector>

#include "data/Graph.h"
#include "data/ImageSTM.h"
#include "data/ImageSpectroscopyImaging.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/ProgressInterface.h"
#include "platform/ui/WaitCursor.h"
#include "platform/win/File.h"
#include "platform/win/SafeSave.h"

// The values are written in the machine's byte order, which the files fix as little-endian.
static_assert(std::endian::native == std::endian::little);

namespace
{
// 2^-16: a count of the 16-bit converter as a fraction of its range.
constexpr double COUNT_FRACTION = 1.52587890625e-05;

BOOL WriteDoubles(CFile* pFile, const std::vector<double>& values)
{
    return values.empty() || pFile->Write(values.data(), static_cast<UINT>(values.size() * sizeof(double)));
}

// The callers tell the user, each in its own way (the acquisition from any thread).
void LogSaveFailure(const char* pszCaller, const CString& path)
{
    LogMessage("[CImageSpectroscopyImaging::%s] Could not save %s", pszCaller, path.GetString());
}
} // namespace

BOOL CImageSpectroscopyImaging::Serialize(CFile* pFile)
{
    if (!pFile || !CZoltImage::Serialize(pFile))
        return FALSE;
    CImageHeader* pHeader = GetHeader();
    pHeader->ClearTitleLines();
    pHeader->AddTitleLine(NATIVE_FILE_OWNER_LINE);
    pHeader->AddTitleLine(KIND_LINE);
    WriteDataType();
    if (m_bSavedWithViewSettings)
        WriteDisplaySettings();
    else
        RemoveDisplaySettings();
    if (pHeader->Write(pFile, true) == 0)
        return FALSE;
    return WriteTopographyData(pFile) && WriteSpectroscopyData(pFile);
}

void CImageSpectroscopyImaging::WriteDataType()
{
    m_pHeader->SetString(SECTION_GENERAL_INFO, KEY_IMAGE_DATA_TYPE, IMAGE_DATA_TYPE_DOUBLE);
}

BOOL CImageSpectroscopyImaging::WriteTopographyData(CFile* pFile)
{
    if (!m_pTopography)
        return TRUE;
    const int iRows = m_pTopography->GetRows();
    const int iColumns = m_pTopography->GetColumns();
    std::vector<double> values(static_cast<std::size_t>(iColumns));
    for (int r = 0; r < iRows; ++r)
    {
        std::copy(m_pTopography->m_mxData[r], m_pTopography->m_mxData[r] + iColumns, values.begin());
        if (!WriteDoubles(pFile, values))
            return FALSE;
    }
    return TRUE;
}

BOOL CImageSpectroscopyImaging::WriteSpectroscopyData(CFile* pFile)
{
    const int iRows = GetNumberOfRows();
    const int iColumns = GetNumberOfColumns();
    std::vector<double> values(static_cast<std::size_t>(iColumns));
    for (int k = 0; k < ImageCount(); ++k)
        for (int r = 0; r < iRows; ++r)
        {
            for (int c = 0; c < iColumns; ++c)
                values[static_cast<std::size_t>(c)] = GetDataValue(c, r, k, true);
            if (!WriteDoubles(pFile, values))
                return FALSE;
        }
    return TRUE;
}

void CImageSpectroscopyImaging::ConvertRawToUnits()
{
    double lfFactor = 0.0;
    double lfOffset = 0.0;
    CString keyOfChannel0;
    keyOfChannel0.Format("Conversion factor %d for input channel", 0);
    if (m_pHeader->HasKey(SECTION_GENERAL_INFO, keyOfChannel0))
    {
        lfFactor = GetInputConversionFactor(0).GetValue("") * GetADCToVConversionFactor();
        lfOffset = GetInputConversionOffset(0).GetValue("");
    }
    else
    {
        const double lfGain = GetPreampGainInUnit("mV/nA") * GetSignalGain();
        lfFactor = GetDSPInputVoltageRange() * (1000.0 / lfGain) * COUNT_FRACTION;
    }
    if (!std::isfinite(lfFactor) || !std::isfinite(lfOffset))
    {
        // A missing gain gives no conversion: the counts stay as they are.
        LogMessage(
            "[CImageSpectroscopyImaging::ConvertRawToUnits] No conversion for %s (factor %g): its values "
            "stay raw counts",
            GetTitle().GetString(), lfFactor);
        return;
    }
    const int iRows = GetNumberOfRows();
    const int iColumns = GetNumberOfColumns();
    for (int k = 0; k < ImageCount(); ++k)
    {
        CMx<double>& image = m_arrDataImages[static_cast<std::size_t>(k)];
        for (int r = 0; r < iRows; ++r)
        {
            double* pRow = image[r];
            for (int c = 0; c < iColumns; ++c)
                pRow[c] = pRow[c] * lfFactor + lfOffset;
        }
        SetImageMaxMin(k, GetImageMaximum(k) * lfFactor + lfOffset, GetImageMinimum(k) * lfFactor + lfOffset);
    }
}

BOOL CImageSpectroscopyImaging::SaveToFile(const CString& path, const CImageSTM* pImage)
{
    const BOOL bSaved = CGraph::SaveNativeFileThroughTemporaryFile(this, path);
    if (!bSaved)
        LogSaveFailure("SaveToFile", path);
    SetSecondImage(pImage);
    return bSaved;
}

BOOL CImageSpectroscopyImaging::WriteAsciiXYZF(const CString& path)
{
    CWaitCursor wait;
    const int iColumns = GetNumberOfColumns();
    const int iRows = GetNumberOfRows();
    const int n = ImageCount();
    auto pProgress = MakeProgress("Writing ASCII XYZF file...", n);
    const CMeasure x = GetXAmplitude();
    const CMeasure y = GetYAmplitude();
    // One column or one row has no step: x (or y) stays 0.
    const double dx = iColumns > 1 ? x.GetValue("") / (iColumns - 1) : 0.0;
    const double dy = iRows > 1 ? y.GetValue("") / (iRows - 1) : 0.0;
    std::vector<double> z(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k)
        z[static_cast<std::size_t>(k)] = GetRampValue(k).GetValue("");
    const bool bSaved = SaveThroughTemporaryFile(
        path,
        [&](const CString& temporaryPath)
        {
            CFile file;
            if (!file.Open(temporaryPath, CFile::modeCreate | CFile::modeWrite))
                return false;
            CString text;
            text.Format("%s\r\nZolt ASCII XYZF file\r\nX[%s]\tY[%s]\tZ[%s]\tF[%s]\r\n\r\n",
                        NATIVE_FILE_OWNER_LINE, x.GetUnit().GetString(), y.GetUnit().GetString(),
                        GetRampValue(0).GetUnit().GetString(),
                        GetSpectroscopyAmplitude().GetUnit().GetString());
            bool bWritten = file.Write(text.GetString(), static_cast<UINT>(text.GetLength())) != FALSE;
            for (int k = 0; bWritten && k < n; ++k)
            {
                text.Empty();
                for (int r = 0; r < iRows; ++r)
                    for (int c = 0; c < iColumns; ++c)
                        text.AppendFormat("%g\t%g\t%g\t%g\r\n", c * dx, r * dy,
                                          z[static_cast<std::size_t>(k)], GetDataValue(c, r, k, false));
                bWritten = file.Write(text.GetString(), static_cast<UINT>(text.GetLength())) != FALSE;
                StepProgress(pProgress.get());
            }
            file.Close();
            return bWritten;
        });
    if (!bSaved)
        LogSaveFailure("WriteAsciiXYZF", path);
    return bSaved ? TRUE : FALSE;
}

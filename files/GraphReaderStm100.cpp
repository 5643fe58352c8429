#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "data/ImageSTM.h"
#include "files/DataSectionHelpers.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "files/RowValues.h"
#include "foundation/ImageHeader.h"
#include "foundation/IniFile.h"
#include "foundation/NumberTexts.h"
#include "foundation/PathHelpers.h"
#include "foundation/ZoltStream.h"

namespace
{
// Lines that start before this byte are the header.
constexpr LONGLONG HEADER_BYTES = 512;
constexpr int CALIBRATION_LINES = 8;
constexpr const char* ANGSTROM = "\xC5";

struct Stm100Header_t
{
    double lfImages = 0.0;
    double lfOffset[2] = {};
    double lfAmplitude[2] = {};
    double lfGain = 0.0;
    double lfBias = 0.0;
    double lfSetPoint = 0.0;
    double lfColumns = 0.0;
    double lfRows = 0.0;
    double lfMsPerScan = 0.0;
};

struct Calibration_t
{
    double lfXOffset = 1.0;
    double lfYOffset = 1.0;
    double lfX = 1.0;
    double lfY = 1.0;
    double lfZ = 1.0;
    CString fileName;
};

constexpr const char* READER = "ReadStm100File";

// The header's lines to the one that crosses byte 512; false when a keyword of two numbers holds
// fewer.
bool ReadHeader(CZoltStream* pStream, Stm100Header_t* pHeader)
{
    CString line;
    while (pStream->GetPosition() < HEADER_BYTES && pStream->ReadString(line))
    {
        double numbers[2] = {};
        const int count = ExtractNumbers(line.GetString(), line.GetLength(), numbers, 2);
        const auto Pair = [&](double* pFirst, double* pSecond)
        {
            *pFirst = numbers[0];
            *pSecond = numbers[1];
            return count == 2;
        };
        if (line.Find("Imagen") >= 0)
            pHeader->lfImages = std::trunc(numbers[0]);
        else if (line.Find("OffX") >= 0)
        {
            if (!Pair(&pHeader->lfOffset[0], &pHeader->lfOffset[1]))
                return false;
        }
        else if (line.Find("AmpX") >= 0)
        {
            if (!Pair(&pHeader->lfAmplitude[0], &pHeader->lfAmplitude[1]))
                return false;
        }
        else if (line.Find("Gain") >= 0)
            pHeader->lfGain = numbers[0];
        else if (line.Find("Bias") >= 0)
        {
            if (!Pair(&pHeader->lfBias, &pHeader->lfSetPoint))
                return false;
        }
        else if (line.Find("Px") >= 0)
        {
            if (!Pair(&pHeader->lfColumns, &pHeader->lfRows))
                return false;
        }
        else if (line.Find("ms/scan") >= 0)
            pHeader->lfMsPerScan = numbers[0];
    }
    return true;
}

// The highest-numbered "UhvNN.cfg" beside the file, else in the INI folder.
bool FindCalibration(const CString& dataPath, Calibration_t* pCalibration)
{
    const CString folders[] = {GetFolderOfPath(dataPath), CIniFile::GetIniFolder()};
    // One stream tries every name: each stream holds a read buffer of a megabyte.
    CZoltStream file;
    for (const CString& folder : folders)
        for (int nn = 99; nn >= 0; --nn)
        {
            CString fileName;
            fileName.Format("Uhv%02d.cfg", nn);
            if (!file.Open(AppendPathName(folder, fileName)))
                continue;
            double values[CALIBRATION_LINES] = {};
            CString line;
            for (double& value : values)
            {
                if (!file.ReadString(line))
                    break;
                CString text = line;
                text.TrimLeft(" \t");
                const CString number = text.SpanIncluding("+-0123456789.eE");
                if (!number.IsEmpty())
                    ExtractNumbers(number.GetString(), number.GetLength(), &value, 1);
            }
            *pCalibration = {values[2], values[3], values[5], values[6], values[7], fileName};
            return true;
        }
    return false;
}

bool ToCount(double lfValue, int* pCount)
{
    if (!std::isfinite(lfValue) || lfValue < 1.0 || lfValue > INT_MAX)
        return false;
    *pCount = static_cast<int>(lfValue);
    return true;
}
} // namespace

int CGraphReader::ReadStm100File(CZoltStream* pStream, CGraphArray* pGraphs,
                                 CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    const CString name = pStream->GetFileName();
    const LONGLONG llLength = pStream->GetLength();
    Stm100Header_t header;
    if (pStream->Seek(0, 0) != 0 || !ReadHeader(pStream, &header))
        return RefuseForeignFile(READER, name, "a keyword of two numbers holds fewer");
    Calibration_t calibration;
    const bool bCalibrated = FindCalibration(name, &calibration);
    int images = 0;
    int rows = 0;
    int columns = 0;
    if (!ToCount(header.lfImages, &images) || !ToCount(header.lfRows, &rows) ||
        !ToCount(header.lfColumns, &columns))
        return RefuseForeignFile(READER, name, "it has no images, rows or columns");
    // All images are the file's last blocks.
    if (!ValuesFit(rows, columns, 2LL * images, llLength))
        return RefuseForeignFile(READER, name, "its images are longer than it");
    const CString comments =
        bCalibrated ? "Converted from LASZQK files\nCalibration file '" + calibration.fileName + "' used"
                    : CString("Converted from LASZQK files\nCalibration file not found");
    try
    {
        const std::size_t pixels = static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
        std::vector<std::int16_t> values(pixels);
        for (int k = 0; k < images; ++k)
        {
            const LONGLONG llBlock = llLength - (k + 1LL) * static_cast<LONGLONG>(pixels) * 2;
            if (pStream->Seek(llBlock, 0) != llBlock || !pStream->ReadExactly(values.data(), pixels * 2))
                return k > 0 ? GRAPH_READ_OK : RefuseForeignFile(READER, name, "its images cannot be read");
            auto pImage = std::make_unique<CImageSTM>();
            pImage->SetSize(rows, columns);
            if (pImage->GetRows() != rows || pImage->GetColumns() != columns)
                return RefuseForeignFile(READER, name, "no memory for its image");
            const ImageExtremes_t<std::int16_t> extremes = FindImageExtremes(values.data(), rows, columns);
            for (int r = 0; r < rows; ++r)
                std::copy(values.data() + static_cast<std::size_t>(r) * columns,
                          values.data() + static_cast<std::size_t>(r + 1) * columns, pImage->m_mxData[r]);
            // The tracked extremes start from -32767 and 32767.
            pImage->SetMaximum(std::max<int>(extremes.values.max, -32767));
            pImage->SetMinimum(std::min<int>(extremes.values.min, 32767));
            pImage->SetXAmplitude(CMeasure(calibration.lfX * header.lfAmplitude[0], ANGSTROM));
            pImage->SetYAmplitude(CMeasure(calibration.lfY * header.lfAmplitude[1], ANGSTROM));
            pImage->SetXOffset(CMeasure(calibration.lfXOffset * header.lfOffset[0], "nm"));
            pImage->SetYOffset(CMeasure(calibration.lfYOffset * header.lfOffset[1], "nm"));
            pImage->GetHeader()->SetMeasure(CZoltImage::SECTION_CONTROL, CZoltImage::KEY_TOPOGRAPHY_BIAS,
                                            CMeasure(header.lfBias, "V"));
            pImage->SetSetPoint(CMeasure(header.lfSetPoint, "nA"));
            pImage->SetZGain(header.lfGain);
            // No time per line gives no line frequency.
            if (header.lfMsPerScan != 0.0)
                pImage->SetXFrequency(CMeasure(1.0 / (header.lfMsPerScan / 1000.0), "Hz"));
            pImage->SetXCalibration(CMeasure(calibration.lfX, "\xC5/V"));
            pImage->SetYCalibration(CMeasure(calibration.lfY, "\xC5/V"));
            pImage->SetZCalibration(CMeasure(calibration.lfZ, "\xC5/V"));
            pImage->SetSignalGain(100.0);
            pImage->SetPreampGain(CMeasure(1.0, "mV/nA"));
            pImage->SetHeadType("STM");
            pImage->SetZAmplitude(CMeasure((pImage->GetMaximum() - pImage->GetMinimum()) / 65536.0 * 8.0 *
                                               header.lfGain * pImage->GetZCalibrationInUnit("\xC5/V"),
                                           ANGSTROM));
            pImage->SetVersion("1.0 (April 2000)");
            pImage->SetComments(comments);
            pImage->UpdateDACRange();
            if (!AddGraph(pImage.release(), pGraphs, pContext))
                break;
        }
        return GRAPH_READ_OK;
    }
    catch (const std::bad_alloc&)
    {
        return RefuseForeignFile(READER, name, "no memory for its images");
    }
}

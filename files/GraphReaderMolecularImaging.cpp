#include <climits>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "data/ImageSTM.h"
#include "files/DataSectionHelpers.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "files/RowValues.h"
#include "foundation/Logger.h"
#include "foundation/NumberTexts.h"
#include "foundation/StringHelpers.h"
#include "foundation/ZoltStream.h"

namespace
{
constexpr const char* ANGSTROM = "\xC5";

struct MolecularImagingHeader_t
{
    int buffers = 0;
    double lfColumns = 0.0;
    double lfRows = 0.0;
    double lfXLength = 0.0;
    double lfYLength = 0.0;
    double lfLineFrequency = 0.0;
    CMeasure setPoint{0.0, "nN"};
    std::vector<int> codes;
    double lfZVoltsToAngstroms = 0.0;
    double lfConversion = 0.0;
    double lfServoRange = 0.0;
};

constexpr const char* READER = "ReadMolecularImagingFile";

bool ToCount(double lfValue, int* pCount)
{
    if (!std::isfinite(lfValue) || lfValue < 0.0 || lfValue > INT_MAX)
        return false;
    *pCount = static_cast<int>(lfValue);
    return true;
}

// The header lines up to "Data_section"; the head type goes to the template at once, so that a
// later set point takes its unit. False when the stream ends first.
bool ReadHeader(CZoltStream* pStream, CImageSTM* pTemplate, MolecularImagingHeader_t* pHeader)
{
    struct NumberKey_t
    {
        const char* pszKey;
        double MolecularImagingHeader_t::*pValue;
    };
    static constexpr NumberKey_t NUMBER_KEYS[] = {
        {"samples_x", &MolecularImagingHeader_t::lfColumns},
        {"samples_y", &MolecularImagingHeader_t::lfRows},
        {"length_x", &MolecularImagingHeader_t::lfXLength},
        {"length_y", &MolecularImagingHeader_t::lfYLength},
        {"line_freq", &MolecularImagingHeader_t::lfLineFrequency},
        {"z_v_to_angs", &MolecularImagingHeader_t::lfZVoltsToAngstroms},
        {"convers_coeff", &MolecularImagingHeader_t::lfConversion},
        {"servo_range", &MolecularImagingHeader_t::lfServoRange},
    };
    CString line;
    while (pStream->ReadString(line))
    {
        if (StartsWith(line, "Data_section"))
            return true;
        if (StartsWith(line, "buffer_id"))
        {
            ++pHeader->buffers;
            continue;
        }
        if (StartsWith(line, "op_mode"))
        {
            CString mode = line;
            mode.TrimRight();
            pTemplate->SetHeadType(mode.Right(3) == "STM" ? "STM" : "AFM");
            continue;
        }
        if (StartsWith(line, "setpoint"))
        {
            pHeader->setPoint =
                CMeasure(StringToDouble(line), pTemplate->GetHeadType() == "STM" ? "nA" : "nN");
            continue;
        }
        if (StartsWith(line, "source_mode"))
        {
            const double lfCode = StringToDouble(line);
            pHeader->codes.push_back(
                std::isfinite(lfCode) && std::fabs(lfCode) < INT_MAX ? static_cast<int>(lfCode) : 0);
            continue;
        }
        for (const NumberKey_t& key : NUMBER_KEYS)
            if (StartsWith(line, key.pszKey))
            {
                pHeader->*key.pValue = StringToDouble(line);
                break;
            }
    }
    return false;
}

// The Z amplitude of a buffer from its span of counts and its signal code.
CMeasure ZAmplitudeOf(int iCode, double lfSpan, const MolecularImagingHeader_t& header, bool bStm)
{
    switch (iCode)
    {
    case 1:
    case 9:
    case 10:
        return CMeasure(lfSpan * header.lfZVoltsToAngstroms * 2.0 * header.lfServoRange / 65536.0, ANGSTROM);
    case 2:
        return CMeasure(lfSpan * 10.0 / 32768.0 * header.lfConversion, bStm ? "nA" : "nm");
    case 8:
    case 12:
    case 13:
    case 14:
        return CMeasure(lfSpan * 10.0 / 32768.0, "V");
    default:
        // A signal the file's makers did not describe.
        return CMeasure(lfSpan, "a.u.");
    }
}
} // namespace

int CGraphReader::ReadMolecularImagingFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                           CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    const CString name = pStream->GetFileName();
    const LONGLONG llLength = pStream->GetLength();
    try
    {
        CImageSTM model;
        MolecularImagingHeader_t header;
        if (!ReadHeader(pStream, &model, &header))
            return RefuseForeignFile(READER, name, "its header has no data section");
        if (header.buffers == 0)
            return GRAPH_READ_OK;
        int columns = 0;
        int rows = 0;
        if (!ToCount(header.lfColumns, &columns) || !ToCount(header.lfRows, &rows) || columns == 0 ||
            rows == 0)
            return RefuseForeignFile(READER, name, "its sizes make no image");
        // The buffers are the last bytes of the file.
        if (!ValuesFit(columns, rows, 2LL * header.buffers, llLength))
            return RefuseForeignFile(READER, name, "its buffers are longer than it");
        const LONGLONG llBufferBytes = static_cast<LONGLONG>(columns) * rows * 2;
        model.SetXAmplitude(CMeasure(header.lfXLength, ANGSTROM));
        model.SetYAmplitude(CMeasure(header.lfYLength, ANGSTROM));
        model.SetSize(rows, columns);
        if (model.GetRows() != rows || model.GetColumns() != columns)
            return RefuseForeignFile(READER, name, "no memory for its image");
        const bool bStm = model.GetHeadType() == "STM";
        const std::size_t pixels = static_cast<std::size_t>(llBufferBytes / 2);
        const auto pValues = std::make_unique_for_overwrite<unsigned short[]>(pixels);
        int handed = 0;
        for (int j = 0; j < header.buffers; ++j)
        {
            // A buffer without its signal code ends the file's images.
            if (j >= static_cast<int>(header.codes.size()))
            {
                LogMessage("[CGraphReader::ReadMolecularImagingFile] %s: buffer %d has no source_mode",
                           name.GetString(), j);
                break;
            }
            const LONGLONG llStart = llLength - (header.buffers - j) * llBufferBytes;
            if (pStream->Seek(llStart, 0) != llStart ||
                !pStream->ReadExactly(pValues.get(), pixels * sizeof(unsigned short)))
                return handed > 0 ? GRAPH_READ_OK
                                  : RefuseForeignFile(READER, name, "a buffer cannot be read");
            auto pImage = std::make_unique<CImageSTM>(model);
            const ImageExtremes_t<unsigned short> extremes = FindImageExtremes(pValues.get(), rows, columns);
            pImage->SetMaximum(extremes.values.max);
            pImage->SetMinimum(extremes.values.min);
            pImage->SetZAmplitude(ZAmplitudeOf(header.codes[static_cast<std::size_t>(j)],
                                               static_cast<double>(extremes.values.max) - extremes.values.min,
                                               header, bStm));
            SetForeignCalibrations(pImage.get());
            pImage->SetXFrequency(CMeasure(header.lfLineFrequency, "Hz"));
            pImage->SetSetPoint(header.setPoint);
            pImage->SetVersion("1.0 (April 2000)");
            pImage->SetComments("Converted from Molecular Imaging files");
            const double lfFactor = pImage->RecordDACRange();
            for (int r = 0; r < rows; ++r)
                StoreRowReversed(pValues.get() + static_cast<std::size_t>(r) * columns, columns, lfFactor,
                                 pImage->m_mxData[r]);
            pImage->ScaleLimits(lfFactor);
            ++handed;
            if (!AddGraph(pImage.release(), pGraphs, pContext))
                break;
        }
        return handed > 0 ? GRAPH_READ_OK : GRAPH_READ_UNREADABLE;
    }
    catch (const std::bad_alloc&)
    {
        return RefuseForeignFile(READER, name, "no memory for its image");
    }
}

#include "files/HeuristicLayout.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

#include "data/Curve.h"
#include "data/ImageSTM.h"
#include "files/BlockLineReader.h"
#include "files/DataSectionHelpers.h"
#include "foundation/CommonStreamInterface.h"
#include "foundation/FormattedString.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/NumberTexts.h"
#include "foundation/ParametersFile.h"
#include "foundation/PathHelpers.h"

const char* const HEURISTIC_FIELD_NAMES[HEURISTIC_FIELD_COUNT] = {"# rows", "# columns", "# images",
                                                                  "X Amp",  "Y Amp",     "Z Amp"};

namespace
{
constexpr const char* CONFIGURATIONS_FILE = "HeuristicOpenConfigurations.ini";
constexpr const char* KEY_EXTENSION = "Extension";
constexpr const char* UNKNOWN = "Unknown";
// Text lines are read in blocks of at most this many bytes.
constexpr std::size_t TEXT_BLOCK_BYTES = 1 << 20;

LONGLONG BytesLeft(CCommonStreamInterface* pStream)
{
    return std::max<LONGLONG>(pStream->GetLength() - pStream->GetPosition(), 0);
}

std::size_t TextBlockBytes(CCommonStreamInterface* pStream)
{
    return static_cast<std::size_t>(
        std::clamp<LONGLONG>(BytesLeft(pStream), 1, static_cast<LONGLONG>(TEXT_BLOCK_BYTES)));
}

bool IsTextType(int iDataType)
{
    return iDataType == HEURISTIC_TEXT_MATRIX || iDataType == HEURISTIC_TEXT_XYZ ||
           iDataType == HEURISTIC_TEXT_RAW;
}

// A value read from the file or a setting that becomes a count; false for one that is not finite
// or lies outside 0 to 2^31 - 1.
bool ToCount(double lfValue, int* pCount)
{
    if (!std::isfinite(lfValue) || lfValue < 0.0 || lfValue > std::numeric_limits<int>::max())
        return false;
    *pCount = static_cast<int>(lfValue);
    return true;
}

// The bytes of images x rows x columns values, when they fit in llLimit bytes.
bool DataBytesWithin(long long bytesPerValue, long long images, long long rows, long long columns,
                     long long llLimit, long long* pBytes)
{
    long long total = bytesPerValue;
    for (const long long factor : {images, rows, columns})
    {
        if (factor < 0 || (factor > 0 && total > llLimit / factor))
            return false;
        total *= factor;
    }
    *pBytes = total;
    return total <= llLimit;
}

bool IsNumberCharacter(char ch)
{
    return (ch >= '0' && ch <= '9') || ch == '-' || ch == '.' || ch == 'E' || ch == 'e';
}

// What stands between the line's first two numbers; empty when it holds fewer than two.
CString LearnSeparator(const char* pLine, int length)
{
    int i = 0;
    while (i < length && !IsNumberCharacter(pLine[i]))
        ++i;
    while (i < length && IsNumberCharacter(pLine[i]))
        ++i;
    const int first = i;
    while (i < length && !IsNumberCharacter(pLine[i]))
        ++i;
    if (i == length)
        return CString();
    return CString(pLine + first, i - first);
}

// The first number of a piece of text, 0 when it holds none.
double PieceValue(const char* pText, int length)
{
    double value = 0.0;
    return ExtractNumbers(pText, length, &value, 1) == 1 ? value : 0.0;
}

int TrimmedLength(const char* pLine, int length)
{
    while (length > 0 && (pLine[length - 1] == ' ' || pLine[length - 1] == '\t' || pLine[length - 1] == '\r'))
        --length;
    return length;
}

void FinishLayoutImage(CImageSTM* pImage)
{
    pImage->SetAcquisitionChannel("Topography");
    pImage->SetAcquisitionPrimaryChannel("Topography");
    pImage->SetVersion("1.0 (April 2000)");
    pImage->SetHeadType("AFM");
}
} // namespace

bool ReadFieldValue(CCommonStreamInterface* pStream, const HeuristicFieldSpec_t& spec, double* plfResult,
                    const HeuristicConfiguration_t* pConfig, int iField)
{
    if (!plfResult)
        return false;
    if (spec.IsActive())
    {
        if (!pStream || pStream->Seek(spec.iOffset, 0) != spec.iOffset)
            return false;
        return ReadValueOfType(pStream, spec.bBigEndian, spec.iDataType, plfResult);
    }
    if (pConfig && pConfig->bFixedNumbers)
    {
        switch (iField)
        {
        case HEURISTIC_FIELD_ROWS:
            *plfResult = pConfig->nFixedRows;
            break;
        case HEURISTIC_FIELD_COLUMNS:
            *plfResult = pConfig->nFixedColumns;
            break;
        case HEURISTIC_FIELD_IMAGES:
            *plfResult = pConfig->nFixedImages;
            break;
        default:
            *plfResult = HEURISTIC_DEFAULT_AMPLITUDE;
            break;
        }
        return true;
    }
    // Without fixed numbers the counts would be suggestions from a file the user looks at; a
    // saved layout read without the user names none.
    return false;
}

CImageSTM* BuildRawTextImage(CCommonStreamInterface* pStream, int columns, int rows, double lfXAmplitude,
                             double lfYAmplitude, bool bMirrorX, bool bMirrorY, const CString& xUnit,
                             const CString& yUnit, const CString& zUnit)
{
    if (!pStream || columns < 1 || rows < 1)
        return nullptr;
    // A text shorter than the image leaves its last pixels at 0, but an image of more pixels than
    // the whole file has bytes is no image of this file.
    const long long pixels = static_cast<long long>(columns) * rows;
    if (pixels > pStream->GetLength())
    {
        LogMessage("[BuildRawTextImage] %d x %d pixels are more than the %lld bytes of the file", columns,
                   rows, static_cast<long long>(pStream->GetLength()));
        return nullptr;
    }
    try
    {
        auto pImage = std::make_unique<CImageSTM>();
        pImage->SetSize(rows, columns);
        if (pImage->GetRows() != rows || pImage->GetColumns() != columns)
            return nullptr;
        for (int i = 0; i < rows; ++i)
            std::fill(pImage->m_mxData[i], pImage->m_mxData[i] + columns, 0.0);
        CBlockLineReader reader(pStream, TextBlockBytes(pStream), false);
        std::vector<double> numbers;
        const char* pLine = nullptr;
        int length = 0;
        long long filled = 0;
        while (filled < pixels && reader.Next(&pLine, &length))
        {
            // A number takes a character and a separator.
            numbers.resize(static_cast<std::size_t>(length) / 2 + 1);
            const int count = ExtractNumbers(pLine, length, numbers.data(), static_cast<int>(numbers.size()));
            for (int k = 0; k < count && filled < pixels; ++k, ++filled)
            {
                const int i = static_cast<int>(filled / columns);
                const int j = static_cast<int>(filled % columns);
                pImage->m_mxData[bMirrorY ? rows - 1 - i : i][bMirrorX ? columns - 1 - j : j] =
                    numbers[static_cast<std::size_t>(k)];
            }
        }
        pImage->UpdateLimits();
        pImage->SetXAmplitude(CMeasure(lfXAmplitude, xUnit));
        pImage->SetYAmplitude(CMeasure(lfYAmplitude, yUnit));
        pImage->SetZAmplitude(CMeasure(pImage->GetMaximum() - pImage->GetMinimum(), zUnit));
        return pImage.release();
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[BuildRawTextImage] Out of memory for %d x %d values", columns, rows);
        return nullptr;
    }
}

CImageSTM* BuildHeuristicImage(CCommonStreamInterface* pStream, LONGLONG llHeaderSize, int columns, int rows,
                               int images, bool bBigEndian, bool bUnsigned, int iDataType, bool bMirrorX,
                               bool bMirrorY, double lfXAmplitude, double lfYAmplitude, double lfZAmplitude,
                               bool bCustomZ, int iIndex, const CString& xUnit, const CString& yUnit,
                               const CString& zUnit)
{
    // A text layout reads the whole text from the header on: it holds one image, whatever count
    // the layout or the file states.
    if (!pStream || iIndex < 0 || iIndex >= images || (IsTextType(iDataType) && iIndex > 0))
        return nullptr;
    if (llHeaderSize < 0 || llHeaderSize > pStream->GetLength() ||
        pStream->Seek(llHeaderSize, 0) != llHeaderSize)
    {
        LogMessage("[BuildHeuristicImage] A header of %lld bytes does not fit in the file",
                   static_cast<long long>(llHeaderSize));
        return nullptr;
    }
    CImageSTM* pImage = nullptr;
    switch (iDataType)
    {
    case HEURISTIC_TEXT_MATRIX:
        pImage =
            ReadTextMatrixImage(pStream, lfXAmplitude, lfYAmplitude, bMirrorX, bMirrorY, xUnit, yUnit, zUnit);
        break;
    case HEURISTIC_TEXT_XYZ:
        pImage = ReadXyzTextImage(pStream, xUnit, yUnit, zUnit, bMirrorX, bMirrorY);
        break;
    case HEURISTIC_TEXT_RAW:
        pImage = BuildRawTextImage(pStream, columns, rows, lfXAmplitude, lfYAmplitude, bMirrorX, bMirrorY,
                                   xUnit, yUnit, zUnit);
        break;
    default:
        // Stored big-endian, the values' bytes are reversed on this machine.
        pImage = ReadRawImageBlock(pStream, columns, rows, bBigEndian, bUnsigned, iDataType, bMirrorX,
                                   bMirrorY, lfXAmplitude, lfYAmplitude, lfZAmplitude, bCustomZ, iIndex,
                                   xUnit, yUnit, zUnit);
        break;
    }
    if (pImage)
        FinishLayoutImage(pImage);
    return pImage;
}

CCurve* ReadXYTextCurve(CCommonStreamInterface* pStream, LONGLONG llOffset)
{
    if (!pStream || llOffset < 0 || pStream->Seek(llOffset, 0) != llOffset)
        return nullptr;
    try
    {
        CBlockLineReader reader(pStream, TextBlockBytes(pStream), false);
        CString separator;
        std::vector<double> values;
        long long nLines = 0;
        const char* pLine = nullptr;
        int length = 0;
        std::string line;
        while (reader.Next(&pLine, &length))
        {
            length = TrimmedLength(pLine, length);
            if (length == 0)
                continue;
            if (nLines == 0)
            {
                separator = LearnSeparator(pLine, length);
                if (separator.IsEmpty())
                {
                    LogMessage(
                        "[ReadXYTextCurve] The first line holds no two numbers to learn a separator from");
                    return nullptr;
                }
            }
            line.assign(pLine, static_cast<std::size_t>(length));
            line += separator.StdString();
            const std::size_t separatorLength = static_cast<std::size_t>(separator.GetLength());
            std::size_t start = 0;
            std::size_t found = line.find(separator.StdString(), start);
            std::size_t nNumbers = 0;
            double lfX = 0.0;
            while (found != std::string::npos)
            {
                const double value = PieceValue(line.data() + start, static_cast<int>(found - start));
                if (nNumbers++ % 2 == 0)
                    lfX = value;
                else
                {
                    values.push_back(lfX);
                    values.push_back(value);
                }
                // A separator of several characters can overlap the next number's blank.
                start = found + std::min<std::size_t>(1, separatorLength);
                found = line.find(separator.StdString(), start);
            }
            ++nLines;
        }
        if (reader.IsFailed() || nLines == 0)
            return nullptr;
        const long long nPairs = static_cast<long long>(values.size() / 2);
        const long long nCurveLines = nPairs / nLines;
        if (nCurveLines < 1 || (nCurveLines <= 1 && nLines <= 1) ||
            nLines > std::numeric_limits<int>::max() || nCurveLines > std::numeric_limits<int>::max())
            return nullptr;
        const int lines = static_cast<int>(nCurveLines);
        const int points = static_cast<int>(nLines);
        auto pCurve = std::make_unique<CCurve>("", "", 0);
        if (!pCurve->SetSize(lines, points, true))
            return nullptr;
        std::size_t next = 0;
        for (int k = 0; k < points; ++k)
            for (int j = 0; j < lines; ++j, next += 2)
            {
                pCurve->GetXLine(j)[k] = values[next];
                pCurve->GetYLine(j)[k] = values[next + 1];
            }
        pCurve->UpdateLimits(false);
        pCurve->SetXAxisText(CFormattedString("X[#x]", true));
        pCurve->SetXUnit("nm");
        pCurve->SetYAxisText(CFormattedString("Y[#y]", true));
        pCurve->SetYUnit("V");
        return pCurve.release();
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[ReadXYTextCurve] Out of memory");
        return nullptr;
    }
}

CImageSTM* ReadGraphByConfiguration(CCommonStreamInterface* pStream, int iIndex,
                                    const HeuristicConfiguration_t& config, const CString& xUnit,
                                    const CString& yUnit, const CString& zUnit)
{
    if (!pStream)
        return nullptr;
    const long long llLength = pStream->GetLength();
    double counts[3] = {0.0, 0.0, 1.0};
    for (int iField = HEURISTIC_FIELD_ROWS; iField <= HEURISTIC_FIELD_IMAGES; ++iField)
        ReadFieldValue(pStream, config.specs[iField], &counts[iField], &config, iField);
    int rows = 0;
    int columns = 0;
    int images = 0;
    if (!ToCount(counts[HEURISTIC_FIELD_ROWS], &rows) ||
        !ToCount(counts[HEURISTIC_FIELD_COLUMNS], &columns) ||
        !ToCount(counts[HEURISTIC_FIELD_IMAGES], &images))
    {
        LogMessage("[ReadGraphByConfiguration] Counts %g x %g x %g are no counts",
                   counts[HEURISTIC_FIELD_ROWS], counts[HEURISTIC_FIELD_COLUMNS],
                   counts[HEURISTIC_FIELD_IMAGES]);
        return nullptr;
    }
    if (rows < 1 || columns < 1)
        return nullptr;
    long long llHeader = config.iHeaderSize;
    if (llHeader < 0)
    {
        // The text layouts have no bytes per value: their text is taken to be the whole file.
        long long dataBytes = 0;
        if (IsTextType(config.iDataType))
            llHeader = 0;
        else if (!DataBytesWithin(GetDataTypeSize(config.iDataType), images, rows, columns, llLength,
                                  &dataBytes))
        {
            LogMessage("[ReadGraphByConfiguration] %d images of %d x %d values do not fit in %lld bytes",
                       images, rows, columns, llLength);
            return nullptr;
        }
        else
            llHeader = llLength - dataBytes;
    }
    double amplitudes[3] = {HEURISTIC_DEFAULT_AMPLITUDE, HEURISTIC_DEFAULT_AMPLITUDE,
                            HEURISTIC_DEFAULT_AMPLITUDE};
    for (int i = 0; i < 3; ++i)
    {
        double value = HEURISTIC_DEFAULT_AMPLITUDE;
        const int iField = HEURISTIC_FIELD_X_AMPLITUDE + i;
        if (ReadFieldValue(pStream, config.specs[iField], &value, &config, iField) && std::isfinite(value))
            amplitudes[i] = value;
    }
    const bool bUnsigned =
        config.bUnsigned && config.iDataType >= RAW_DATA_INT8 && config.iDataType <= RAW_DATA_INT32;
    return BuildHeuristicImage(pStream, llHeader, columns, rows, images, config.bBigEndian, bUnsigned,
                               config.iDataType, config.bInvertX, config.bInvertY, amplitudes[0],
                               amplitudes[1], amplitudes[2], config.bCustomZ, iIndex, xUnit, yUnit, zUnit);
}

CString GetHeuristicConfigurationsPath()
{
    return AppendPathName(CIniFile::GetIniFolder(), CONFIGURATIONS_FILE);
}

namespace
{
// The stored text, without the typed reads of a settings pair that add what is missing.
CString StoredText(CParametersFile* pSettings, const CString& section, const CString& key)
{
    return pSettings->CParametersFile::GetString(section, key);
}

bool StoredFlag(CParametersFile* pSettings, const CString& section, const CString& key, bool bDefault)
{
    if (!pSettings->HasKey(section, key))
        return bDefault;
    CString text = StoredText(pSettings, section, key);
    return text.MakeLower() == "yes";
}

// A number truncated to an integer, 0 for a missing key or one that is no integer.
int StoredInteger(CParametersFile* pSettings, const CString& section, const CString& key)
{
    const double lfValue = std::trunc(StringToDouble(StoredText(pSettings, section, key)));
    if (!std::isfinite(lfValue) || lfValue < std::numeric_limits<int>::min() ||
        lfValue > std::numeric_limits<int>::max())
        return 0;
    return static_cast<int>(lfValue);
}
} // namespace

void LoadFieldSpec(CParametersFile* pSettings, const CString& section, const CString& field,
                   HeuristicFieldSpec_t* pSpec)
{
    // A missing key keeps the inactive value; "Unknown" is none.
    const auto ReadCode = [&](const char* pszSuffix, int* pValue)
    {
        const CString key = field + pszSuffix;
        if (!pSettings->HasKey(section, key))
            return;
        const CString text = StoredText(pSettings, section, key);
        int code = -1;
        if (text == UNKNOWN || !ToCount(StringToDouble(text), &code))
            code = -1;
        *pValue = code;
    };
    ReadCode(" offset", &pSpec->iOffset);
    ReadCode(" data type", &pSpec->iDataType);
    pSpec->bBigEndian = StoredFlag(pSettings, section, field + " is big endian", pSpec->bBigEndian);
}

void LoadConfiguration(CParametersFile* pSettings, const CString& name, HeuristicConfiguration_t* pConfig)
{
    *pConfig = HeuristicConfiguration_t();
    pConfig->iHeaderSize = StoredInteger(pSettings, name, "Fixed header size");
    pConfig->iDataType = StoredInteger(pSettings, name, "Data type");
    pConfig->bUnsigned = StoredFlag(pSettings, name, "Unsigned data", false);
    pConfig->bBigEndian = StoredFlag(pSettings, name, "Big endian data", false);
    pConfig->bInvertX = StoredFlag(pSettings, name, "Invert X", false);
    pConfig->bInvertY = StoredFlag(pSettings, name, "Invert Y", false);
    pConfig->bImage = StoredFlag(pSettings, name, "Image", true);
    if (pConfig->bImage)
    {
        pConfig->bCustomZ = StoredFlag(pSettings, name, "Customize Z amplitude", true);
        pConfig->zUnit =
            pSettings->HasKey(name, "Z unit") ? StoredText(pSettings, name, "Z unit") : CString("nm");
        pConfig->nFixedRows = StoredInteger(pSettings, name, "Fixed number of rows");
        pConfig->nFixedColumns = StoredInteger(pSettings, name, "Fixed number of columns");
        pConfig->nFixedImages = StoredInteger(pSettings, name, "Fixed number of images");
        for (int i = 0; i < HEURISTIC_FIELD_COUNT; ++i)
            LoadFieldSpec(pSettings, name, HEURISTIC_FIELD_NAMES[i], &pConfig->specs[i]);
    }
    pConfig->bFixedNumbers = StoredFlag(pSettings, name, "Fixed number of points and images", false);
}

bool FindConfigurationsForExtension(CParametersFile* pSettings, const CString& extension,
                                    std::vector<HeuristicConfiguration_t>* pConfigs)
{
    if (!pSettings || !pConfigs)
        return false;
    const CStringsArray sections = pSettings->GetSections();
    for (int i = 0; i < sections.GetSize(); ++i)
    {
        const CString list = StoredText(pSettings, sections[i], KEY_EXTENSION);
        int start = 0;
        bool bBound = false;
        while (!bBound && start >= 0 && start <= list.GetLength())
        {
            const int comma = list.Find(',', start);
            CString piece = comma < 0 ? list.Mid(start) : list.Mid(start, comma - start);
            piece.Trim(" ");
            bBound = !piece.IsEmpty() && piece == extension;
            start = comma < 0 ? -1 : comma + 1;
        }
        if (!bBound)
            continue;
        HeuristicConfiguration_t config;
        LoadConfiguration(pSettings, sections[i], &config);
        pConfigs->push_back(config);
    }
    return !pConfigs->empty();
}

bool FindConfigurationsForExtension(const CString& extension, std::vector<HeuristicConfiguration_t>* pConfigs)
{
    CParametersFile settings;
    if (extension.IsEmpty() || !settings.ReadFromFile(GetHeuristicConfigurationsPath()))
        return false;
    return FindConfigurationsForExtension(&settings, extension, pConfigs);
}

CString GetFileExtension(const CString& path)
{
    const int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    const int dot = path.ReverseFind('.');
    return dot > slash ? path.Mid(dot + 1) : CString();
}

#include <algorithm>
#include <charconv>

#include "data/ImageSTM.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "platform/kits/xImage.h"
#include "platform/win/File.h"
#include "platform/win/SafeSave.h"

namespace
{
constexpr const char* KIND_MATRIX = "Zolt ASCII Matrix file";
constexpr const char* KIND_MATRIX_LABELLED = "Zolt ASCII Matrix Labeled file";
constexpr const char* KIND_XYZ = "Zolt ASCII XYZ file";
constexpr const char* LINE_END = "\r\n";

CString Number(const char* pszFormat, double value)
{
    CString text;
    text.Format(pszFormat, value);
    return text;
}

// "%g" of the value (the conversion answers exactly what printf does in the C locale) at the end
// of the text.
void AppendShortest(CString& text, double value)
{
    char buffer[32];
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof buffer - 1, value, std::chars_format::general, 6);
    *result.ptr = '\0';
    text += buffer;
}

// A step of an extent over count - 1 intervals; a single column or row has none.
double StepOf(double extent, int count)
{
    return count > 1 ? extent / (count - 1) : 0.0;
}

bool WriteWholeFile(const CString& path, const CString& text, const char* pszCaller)
{
    const bool bSaved =
        SaveThroughTemporaryFile(path,
                                 [&text](const CString& temporaryPath)
                                 {
                                     CFile file;
                                     return file.Open(temporaryPath, CFile::modeCreate | CFile::modeWrite) &&
                                            file.Write(text.GetString(), static_cast<UINT>(text.GetLength()));
                                 });
    if (!bSaved)
        LogMessage("[%s] Cannot write %s", pszCaller, path.GetString());
    return bSaved;
}
} // namespace

CString CImageSTM::GetMatrixText() const
{
    const double offset = IsRelativeZ() ? GetMinimum() : 0.0;
    CString text;
    for (int r = GetRows() - 1; r >= 0; --r)
    {
        for (int c = GetColumns() - 1; c >= 0; --c)
        {
            text += Number("%g", m_mxData[r][c] - offset);
            if (c > 0)
                text += '\t';
        }
        text += LINE_END;
    }
    return text;
}

BOOL CImageSTM::ExportAsciiMatrix(const CString& path, bool bLabelled)
{
    const CMeasure x = GetXAmplitude();
    const CMeasure y = GetYAmplitude();
    const CMeasure z = GetZAmplitude();
    const double offset = IsRelativeZ() ? GetMinimum() : 0.0;
    CString text = CString(NATIVE_FILE_OWNER_LINE) + LINE_END +
                   (bLabelled ? KIND_MATRIX_LABELLED : KIND_MATRIX) + LINE_END;
    CString line;
    line.Format("X Amplitude: %g %s", x.GetValue(""), x.GetUnit().GetString());
    text += line + LINE_END;
    line.Format("Y Amplitude: %g %s", y.GetValue(""), y.GetUnit().GetString());
    text += line + LINE_END;
    line.Format("Z Amplitude: %g %s", z.GetValue(""), z.GetUnit().GetString());
    text += line + LINE_END;
    const int columns = GetColumns();
    if (bLabelled)
    {
        line.Format("Y (%s)\\X (%s)", y.GetUnit().GetString(), x.GetUnit().GetString());
        text += line;
        for (int i = 0; i < columns; ++i)
            text += "\t" + Number("%g", GetXPosition(columns - 1 - i, false).GetValue(""));
        text += LINE_END;
    }
    for (int r = 0; r < GetRows(); ++r)
    {
        if (bLabelled)
            text += Number("%g", GetYPosition(r, false).GetValue("")) + "\t";
        const double* pRow = m_mxData[r];
        for (int c = 0; c < columns; ++c)
        {
            AppendShortest(text, pRow[c] - offset);
            if (c + 1 < columns)
                text += '\t';
        }
        text += LINE_END;
    }
    return WriteWholeFile(path, text, "CImageSTM::ExportAsciiMatrix") ? TRUE : FALSE;
}

BOOL CImageSTM::ExportAsciiXYZ(const CString& path)
{
    const CMeasure x = GetXAmplitude();
    const CMeasure y = GetYAmplitude();
    const double offset = IsRelativeZ() ? GetMinimum() : 0.0;
    const int columns = GetColumns();
    const int rows = GetRows();
    const double xStep = StepOf(x.GetValue(""), columns);
    const double yStep = StepOf(y.GetValue(""), rows);
    CString text = CString(NATIVE_FILE_OWNER_LINE) + LINE_END + KIND_XYZ + LINE_END;
    CString line;
    line.Format("X[%s]\t\tY[%s]\t\tZ[%s]", x.GetUnit().GetString(), y.GetUnit().GetString(),
                GetZUnit().GetString());
    text += line + LINE_END + LINE_END;
    for (int r = 0; r < rows; ++r)
        for (int c = columns - 1; c >= 0; --c)
        {
            line.Format("%lf\t%lf\t%G", (columns - 1 - c) * xStep, r * yStep, m_mxData[r][c] - offset);
            text += line + LINE_END;
        }
    return WriteWholeFile(path, text, "CImageSTM::ExportAsciiXYZ") ? TRUE : FALSE;
}

BOOL CImageSTM::SaveBitmap(CxImage* pBitmap, const CString& path, bool bJpeg, int quality)
{
    BYTE* pBuffer = nullptr;
    long size = 0;
    bool bSaved = false;
    if (pBitmap)
    {
        pBitmap->SetJpegQuality(static_cast<BYTE>(std::clamp(quality, 0, 100)));
        if (pBitmap->Encode(pBuffer, size, bJpeg ? CXIMAGE_FORMAT_JPG : CXIMAGE_FORMAT_BMP))
            bSaved = SaveThroughTemporaryFile(path,
                                              [pBuffer, size](const CString& temporaryPath)
                                              {
                                                  CFile file;
                                                  return file.Open(temporaryPath,
                                                                   CFile::modeCreate | CFile::modeWrite) &&
                                                         file.Write(pBuffer, static_cast<UINT>(size));
                                              });
        else
            LogMessage("[CImageSTM::SaveBitmap] %s", pBitmap->GetLastError());
        CxImage::FreeMemory(pBuffer);
    }
    if (bSaved)
        return TRUE;
    LogMessage("[CImageSTM::SaveBitmap] Cannot save %s", path.GetString());
    ShowMessage(MESSAGE_CANNOT_SAVE + path);
    return FALSE;
}

#include <charconv>
#include <new>
#include <string>

#include "data/Curve.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ProgramVersion.h"
#include "platform/win/File.h"
#include "platform/win/SafeSave.h"

namespace
{
// "%.15g " of one value at the end of the text.
void AppendValue(std::string& text, double value)
{
    char number[32];
    const std::to_chars_result result =
        std::to_chars(number, number + sizeof number, value, std::chars_format::general, 15);
    text.append(number, result.ptr);
    text += ' ';
}
} // namespace

BOOL CCurve::Serialize(CFile* pFile)
{
    if (Write(pFile))
        return TRUE;
    ShowMessageBox("Error writing file on disk", MB_ICONERROR);
    return FALSE;
}

BOOL CCurve::Write(CFile* pFile)
{
    if (!pFile)
        return FALSE;
    UpdateLimits(false);
    m_pHeader->ClearTitleLines();
    m_pHeader->AddTitleLine(FILE_COPYRIGHT_LINE);
    m_pHeader->AddTitleLine(GetFileTitle());
    m_pHeader->SetString(SECTION_MISCELLANEOUS, KEY_SAVED_WITH, GetProgramVersion());
    SetVersion(CURRENT_VERSION);
    m_pHeader->SetString(SECTION_GENERAL, KEY_STATE, m_strState);
    if (m_bSaveViewSettings)
        WriteCurveSettingsWithView();
    else
        WriteCurveSettings();
    if (m_pHeader->Write(pFile, false) == 0)
    {
        LogMessage("[CCurve::Write] The header of \"%s\" could not be written", GetTitle().GetString());
        return FALSE;
    }
    const int points = GetNumberOfPoints(-1);
    const int lines = GetNumberOfLines();
    try
    {
        std::string row;
        row.reserve(static_cast<std::size_t>(lines) * 48 + 2);
        for (int i = 0; i < points; ++i)
        {
            row.clear();
            // The acquisition may be storing points: each row is read whole under the data lock.
            if (!LockMutex(MUTEX_DATA, "CCurve::Write"))
                return FALSE;
            for (int j = 0; j < lines; ++j)
            {
                AppendValue(row, m_mxX[j][i]);
                AppendValue(row, m_mxY[j][i]);
            }
            ReleaseMutex(MUTEX_DATA);
            row += "\r\n";
            if (!pFile->Write(row.data(), static_cast<UINT>(row.size())))
            {
                LogMessage("[CCurve::Write] Row %d of \"%s\" could not be written", i,
                           GetTitle().GetString());
                return FALSE;
            }
        }
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CCurve::Write] Out of memory for a row of %d lines", lines);
        return FALSE;
    }
    return TRUE;
}

BOOL CCurve::SaveToFile(CString path)
{
    const bool bSaved =
        SaveThroughTemporaryFile(path,
                                 [this](const CString& temporaryPath)
                                 {
                                     CFile file;
                                     if (!file.Open(temporaryPath, CFile::modeCreate | CFile::modeWrite))
                                         return false;
                                     const BOOL bWritten = Write(&file);
                                     file.Close();
                                     return bWritten != FALSE;
                                 });
    if (!bSaved)
        LogMessage("[CCurve::SaveToFile] Could not save %s", path.GetString());
    return bSaved ? TRUE : FALSE;
}

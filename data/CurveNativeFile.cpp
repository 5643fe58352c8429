#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "data/Curve.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ProgramVersion.h"
#include "foundation/WorkerTeam.h"
#include "platform/win/File.h"
#include "platform/win/SafeSave.h"

namespace
{
// Rows are written in batches of about this many values, copied under the data lock and turned
// into text without it, on one thread for each FORMAT_VALUES_PER_THREAD values of the curve and
// in chunks of at least FORMAT_CHUNK_VALUES.
constexpr std::size_t WRITE_BATCH_VALUES = 1 << 18;
constexpr std::size_t FORMAT_VALUES_PER_THREAD = 1 << 16;
constexpr std::size_t FORMAT_CHUNK_VALUES = 1 << 14;
// The text of a value takes at most this many characters with its separator ("-1.23456789012345e-308 ").
constexpr std::size_t VALUE_TEXT_BYTES = 24;

// "%.15g " of one value at pOut; answers the end of its text.
char* WriteValue(char* pOut, double value)
{
    char* const pEnd =
        std::to_chars(pOut, pOut + VALUE_TEXT_BYTES - 1, value, std::chars_format::general, 15).ptr;
    *pEnd = ' ';
    return pEnd + 1;
}

// The copy of a batch of rows: the values of each line stand together, one for each row.
struct RowBatch_t
{
    std::vector<double> x;
    std::vector<double> y;
    int iLines = 0;
    int iRows = 0;

    // At most the characters of rows first .. last - 1.
    std::size_t TextBound(int first, int last) const
    {
        return static_cast<std::size_t>(last - first) *
               (2 * static_cast<std::size_t>(iLines) * VALUE_TEXT_BYTES + 2);
    }

    // Rows first .. last - 1 of the batch as text lines, CR LF after each, at pOut (which holds
    // TextBound characters); answers the end of the text.
    char* WriteRows(char* pOut, int first, int last) const
    {
        for (int r = first; r < last; ++r)
        {
            for (int j = 0; j < iLines; ++j)
            {
                const std::size_t k = static_cast<std::size_t>(j) * static_cast<std::size_t>(iRows) +
                                      static_cast<std::size_t>(r);
                pOut = WriteValue(pOut, x[k]);
                pOut = WriteValue(pOut, y[k]);
            }
            *pOut++ = '\r';
            *pOut++ = '\n';
        }
        return pOut;
    }
};

// The text of a batch of rows in chunks of consecutive rows, each turned into text on its own.
struct BatchText_t
{
    std::vector<std::string> chunks;
    int iFirst = 0;
    int iRows = 0;
    int iChunks = 0;

    // The first row of a chunk, counted in the batch; of iChunks the end of the batch.
    int FirstRowOf(int chunk) const
    {
        return static_cast<int>(static_cast<long long>(iRows) * chunk / iChunks);
    }

    // False when there was no memory for the text.
    bool Format(const RowBatch_t& batch, int chunk)
    {
        std::string& text = chunks[static_cast<std::size_t>(chunk)];
        try
        {
            text.resize(batch.TextBound(FirstRowOf(chunk), FirstRowOf(chunk + 1)));
            text.resize(static_cast<std::size_t>(
                batch.WriteRows(text.data(), FirstRowOf(chunk), FirstRowOf(chunk + 1)) - text.data()));
        }
        catch (const std::bad_alloc&)
        {
            return false;
        }
        return true;
    }

    // False, with a log line, when the file refused a chunk.
    bool WriteTo(CFile* pFile, const CString& title) const
    {
        for (int chunk = 0; chunk < iChunks; ++chunk)
        {
            const std::string& text = chunks[static_cast<std::size_t>(chunk)];
            if (!pFile->Write(text.data(), static_cast<UINT>(text.size())))
            {
                LogMessage("[CCurve::Write] Rows %d to %d of \"%s\" could not be written",
                           iFirst + FirstRowOf(chunk), iFirst + FirstRowOf(chunk + 1) - 1, title.GetString());
                return false;
            }
        }
        return true;
    }
};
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
    if (points <= 0)
        return TRUE;
    try
    {
        const std::size_t rowValues = std::max<std::size_t>(2 * static_cast<std::size_t>(lines), 1);
        const std::size_t values = rowValues * static_cast<std::size_t>(points);
        RowBatch_t batch;
        batch.iLines = lines;
        const int batchRows = static_cast<int>(
            std::clamp<std::size_t>(WRITE_BATCH_VALUES / rowValues, 1, static_cast<std::size_t>(points)));
        batch.x.resize(static_cast<std::size_t>(lines) * static_cast<std::size_t>(batchRows));
        batch.y.resize(batch.x.size());
        CWorkerTeam team(static_cast<int>(
            std::min<std::size_t>(values / FORMAT_VALUES_PER_THREAD + 1, CWorkerTeam::MOST_THREADS)));
        const int maxChunks = static_cast<int>(std::min<std::size_t>(
            {static_cast<std::size_t>(team.GetThreadCount()) * 4,
             std::max<std::size_t>(rowValues * static_cast<std::size_t>(batchRows) / FORMAT_CHUNK_VALUES, 1),
             static_cast<std::size_t>(batchRows)}));
        BatchText_t texts[2];
        texts[0].chunks.resize(static_cast<std::size_t>(maxChunks));
        texts[1].chunks.resize(static_cast<std::size_t>(maxChunks));
        const CString title = GetTitle();
        // Turned into text, not written yet.
        const BatchText_t* pPending = nullptr;
        for (int first = 0; first < points || pPending; first += batchRows)
        {
            BatchText_t* pText = pPending == &texts[0] ? &texts[1] : &texts[0];
            pText->iFirst = first;
            pText->iRows = std::max(std::min(batchRows, points - first), 0);
            pText->iChunks = std::min(maxChunks, pText->iRows);
            if (pText->iRows > 0)
            {
                batch.iRows = pText->iRows;
                const std::size_t rowBytes = static_cast<std::size_t>(batch.iRows) * sizeof(double);
                // The acquisition may be storing points: the batch is copied whole under the data lock.
                if (!LockMutex(MUTEX_DATA, "CCurve::Write"))
                    return FALSE;
                for (int j = 0; j < lines; ++j)
                {
                    const std::size_t offset =
                        static_cast<std::size_t>(j) * static_cast<std::size_t>(batch.iRows);
                    std::memcpy(batch.x.data() + offset, m_mxX[j] + first, rowBytes);
                    std::memcpy(batch.y.data() + offset, m_mxY[j] + first, rowBytes);
                }
                ReleaseMutex(MUTEX_DATA);
            }
            // The batch before is written while this one is turned into text.
            const int writes = pPending ? 1 : 0;
            std::atomic<bool> bWritten{true};
            std::atomic<bool> bFormatted{true};
            const std::function<void(int)> job = [&](int chunk)
            {
                if (chunk < writes)
                    bWritten = pPending->WriteTo(pFile, title);
                else if (!pText->Format(batch, chunk - writes))
                    bFormatted = false;
            };
            const BOOL bRun = team.Run(writes + pText->iChunks, job);
            if (!bWritten)
                return FALSE;
            if (!bRun || !bFormatted)
            {
                LogMessage("[CCurve::Write] Rows %d to %d of \"%s\" could not be turned into text", first,
                           first + pText->iRows - 1, title.GetString());
                return FALSE;
            }
            pPending = pText->iRows > 0 ? pText : nullptr;
        }
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CCurve::Write] Out of memory for rows of %d lines", lines);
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

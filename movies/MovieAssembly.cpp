#include "movies/MovieAssembly.h"

#include "acquisition/GlobalAccessors.h"
#include "controls/NumericEdit.h"
#include "data/ButtonPreview.h"
#include "data/Graph.h"
#include "data/ImageMovie.h"
#include "data/ImageSTM.h"
#include "files/GraphReader.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/PathHelpers.h"
#include "foundation/SystemHelpers.h"
#include "foundation/ZoltStream.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/win/Files.h"
#include "shell/ZoltFileDialog.h"

namespace
{
constexpr int MAX_FILE_INDEX = 500;
constexpr const char* FILE_NAME_FORMAT = "MOVIE_%d.mpp";
constexpr const char* MOVIE_VERSION = "1.0 (April 2000)";
constexpr const char* MOVIE_FILTER = "SPM Movies (*.m*)|*.m*||";

// The items a movie takes from its first image, wherever the image keeps them.
constexpr const char* FIRST_IMAGE_KEYS[] = {CZoltImage::KEY_ACQUISITION_CHANNEL,
                                            CZoltImage::KEY_ACQUISITION_PRIMARY_CHANNEL,
                                            CZoltImage::KEY_X_OFFSET,
                                            CZoltImage::KEY_Y_OFFSET,
                                            CZoltImage::KEY_X_AMPLITUDE,
                                            CZoltImage::KEY_Y_AMPLITUDE,
                                            CZoltImage::KEY_Z_AMPLITUDE,
                                            CZoltImage::KEY_TOPOGRAPHY_BIAS,
                                            CZoltImage::KEY_X_FREQUENCY,
                                            CZoltImage::KEY_COMMENTS,
                                            CZoltImage::KEY_X_CALIBRATION,
                                            CZoltImage::KEY_Z_CALIBRATION,
                                            CZoltImage::KEY_SIGNAL_GAIN,
                                            CZoltImage::KEY_Z_GAIN,
                                            CZoltImage::KEY_HEAD_TYPE,
                                            CZoltImage::KEY_SET_POINT};

bool IsForceHead(const CString& head)
{
    return head == "AFM" || head == "SNOM" || head == "MFM" || head == "Interferometer";
}

// The item, as its text, into the same section of the other header.
void CopyItem(CImageHeader& from, CImageHeader& to, const CString& key)
{
    const CStringsArray sections = from.GetSections();
    for (int i = 0; i < sections.GetSize(); ++i)
        if (from.HasKey(sections[i], key))
        {
            to.SetString(sections[i], key, from.GetString(sections[i], key));
            return;
        }
}
} // namespace

std::unique_ptr<CImageMovie> ReadMovieFromFile(const CString& path)
{
    CZoltStream stream;
    CGraph* pGraph = nullptr;
    CGraphReader* pReader = GetGraphReader();
    const int iRead = pReader && stream.Open(path)
                          ? pReader->ReadSingleGraph(&stream, &pGraph, nullptr, GRAPH_FILE_TYPE_NONE)
                          : GRAPH_READ_NO_FILE;
    if ((iRead != GRAPH_READ_OK && iRead != GRAPH_READ_PARTIAL) || !pGraph || !pGraph->IsMovie())
    {
        LogMessage("[ReadMovieFromFile] %s does not read as a movie", path.GetString());
        delete pGraph;
        return nullptr;
    }
    return std::unique_ptr<CImageMovie>(static_cast<CImageMovie*>(pGraph));
}

CString CreateFirstFreeMovieFile(const CString& folder)
{
    CString name;
    for (int i = 0; i < MAX_FILE_INDEX; ++i)
    {
        name.Format(FILE_NAME_FORMAT, i);
        const CString path = AppendPathName(folder, name);
        if (CreateNewFileA(path))
            return path;
    }
    LogMessage("[CreateFirstFreeMovieFile] No movie file can be made in %s", folder.GetString());
    return CString();
}

bool MoveMovieFileTo(CString& strMovieFile, CWnd* pParent)
{
    CZoltFileDialog dialog(FALSE, "mpp", strMovieFile, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, MOVIE_FILTER,
                           pParent, 1);
    if (dialog.DoModal() != IDOK)
        return false;
    const CString chosen = dialog.GetPathName();
    if (chosen.IsEmpty() || chosen == strMovieFile)
        return false;
    if (!MoveFileExA(strMovieFile, chosen, MOVEFILE_REPLACE_EXISTING))
    {
        CString text;
        text.Format("Can\xB4t create file %s\n", chosen.GetString());
        ShowErrorMessage(text, "", true, false);
        return false;
    }
    strMovieFile = chosen;
    return true;
}

std::unique_ptr<CImageSTM> HalfTurnedImage(const CImageSTM& image)
{
    auto pTurned = std::make_unique<CImageSTM>(&image);
    const int iRows = image.GetRows();
    const int iColumns = image.GetColumns();
    for (int r = 0; r < iRows; ++r)
        for (int c = 0; c < iColumns; ++c)
            pTurned->m_mxData[r][c] = image.m_mxData[iRows - 1 - r][iColumns - 1 - c];
    return pTurned;
}

void BuildMovieHeaderFromImage(CImageHeader& header, const CImageSTM& image, int nFrames, double lfMaximum,
                               double lfMinimum, bool bStartTime)
{
    CImageMovie movie;
    movie.SetFrameSize(image.GetColumns(), image.GetRows());
    CImageHeader& built = *movie.GetHeader();
    CImageHeader& source = *const_cast<CImageSTM&>(image).GetHeader();
    for (const char* pszKey : FIRST_IMAGE_KEYS)
        CopyItem(source, built, pszKey);
    CopyItem(source, built,
             IsForceHead(image.GetHeadType()) ? CZoltImage::KEY_FORCE_CONSTANT : CZoltImage::KEY_PREAMP_GAIN);
    movie.SetNumberOfFrames(nFrames);
    built.SetNumber(CZoltImage::SECTION_MISCELLANEOUS, CZoltImage::KEY_MAXIMUM, lfMaximum);
    built.SetNumber(CZoltImage::SECTION_MISCELLANEOUS, CZoltImage::KEY_MINIMUM, lfMinimum);
    built.SetString(CZoltImage::SECTION_MISCELLANEOUS, CZoltImage::KEY_VERSION, MOVIE_VERSION);
    if (bStartTime && source.HasKey(CZoltImage::SECTION_GENERAL_INFO, CZoltImage::KEY_ACQUISITION_TIME))
        movie.SetAcquisitionStartTime(image.GetAcquisitionTime());
    // Room for the items that change with every frame, so that the header keeps its size.
    movie.ReserveHeaderSpace();
    const int iStoredSize = header.GetStoredHeaderSize();
    header.Copy(built);
    header.m_iStoredHeaderSize = iStoredSize;
    header.ClearTitleLines();
    header.AddTitleLine(NATIVE_FILE_OWNER_LINE);
    header.AddTitleLine(CImageMovie::KIND_LINE);
    header.SetString(CZoltImage::SECTION_GENERAL_INFO, KEY_IMAGE_DATA_TYPE, IMAGE_DATA_TYPE_DOUBLE);
}

void PrepareMoviePreviews(CDialog* pDialog, std::initializer_list<std::pair<CButtonPreview*, UINT>> previews)
{
    for (const auto& [pPreview, nID] : previews)
    {
        pPreview->SubclassDlgItem(nID, pDialog);
        pPreview->InitPreview();
        SIZE removed = {};
        pPreview->MakeSquare(&removed);
    }
}

void PrepareAssemblyControls(CDialog* pDialog,
                             std::initializer_list<std::pair<CButtonPreview*, UINT>> previews,
                             std::unique_ptr<CNumericEdit>& pFrames, UINT nFramesEdit)
{
    PrepareMoviePreviews(pDialog, previews);
    pFrames = std::make_unique<CNumericEdit>(pDialog);
    pFrames->SubclassEdit(nFramesEdit, pDialog, false, 5, 0, false, 0.0, "Frames added");
    pFrames->SetReadOnlyMode();
}

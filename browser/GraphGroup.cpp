#include "browser/GraphGroup.h"

#include <algorithm>

#include "acquisition/GlobalAccessors.h"
#include "data/CommonSTMViewInterface.h"
#include "data/Curve.h"
#include "data/Graph.h"
#include "data/ImageSTM.h"
#include "files/GraphReader.h"
#include "foundation/Logger.h"
#include "foundation/PathHelpers.h"
#include "foundation/ProgramVersion.h"
#include "foundation/ZoltStream.h"
#include "platform/ui/DC.h"
#include "platform/win/File.h"
#include "platform/win/SafeSave.h"

namespace
{
constexpr const char* TITLE_WRITTEN = "Zolt file copyright ZQK";
constexpr const char* TITLE_GROUP = "Zolt Group File";
constexpr const char* TITLES_ACCEPTED[] = {"Zolt file copyright Zolt solutions",
                                           "Zolt file copyright Korvane", TITLE_WRITTEN};
constexpr const char* SECTION_MISCELLANEOUS = "Miscellaneous";
constexpr const char* KEY_SAVED_WITH = "Saved with version";
constexpr const char* SECTION_GENERAL = "General";
constexpr const char* KEY_NUMBER_OF_FILES = "Number of files";
constexpr const char* SECTION_FILE_LIST = "File list";
constexpr const char* SECTION_DISPLAY = "Display Settings";
constexpr const char* KEY_DIMENSION = "Dimension";
constexpr const char* DIMENSION_TEXTS[] = {"2D", "3D", "Default"};
constexpr int VIEW_TYPE_3D = 1;

CString FileKey(int index)
{
    CString key;
    key.Format("%s %04d", "File", index);
    return key;
}

bool IsAbsolutePath(const CString& path)
{
    return !path.IsEmpty() && path[0] == '/';
}
} // namespace

CGraphGroup::CGraphGroup(const CGraphGroup& other)
    : m_arrFiles(other.m_arrFiles), m_3DParam(other.m_3DParam), m_header(other.m_header),
      m_iDimension(other.m_iDimension)
{
}

CGraphGroup::~CGraphGroup()
{
    FreeGraph();
}

void CGraphGroup::FreeGraph()
{
    delete m_pGraph;
    m_pGraph = nullptr;
}

CString CGraphGroup::GetFileName(int index) const
{
    return index >= 0 && index < GetNumberOfFiles() ? m_arrFiles[index] : CString();
}

bool CGraphGroup::LoadFirstGraph()
{
    FreeGraph();
    if (m_arrFiles.empty())
        return false;
    CZoltStream stream;
    if (!stream.Open(m_arrFiles.front()))
        return false;
    const CGraphReader* pReader = GetGraphReader();
    CGraph* pGraph = nullptr;
    int iCount = 0;
    if (pReader && pReader->ReadSingleGraph(&stream, &pGraph, &iCount, GRAPH_FILE_TYPE_NONE) == GRAPH_READ_OK)
        m_pGraph = pGraph;
    else
        delete pGraph;
    if (m_pGraph && m_pGraph->IsImageSTM())
        static_cast<CImageSTM*>(m_pGraph)->ReadViewSettings();
    else if (m_pGraph && m_pGraph->IsCurve())
        static_cast<CCurve*>(m_pGraph)->ReadCurveSettings();
    return true;
}

void CGraphGroup::AddFiles(const std::vector<CString>& arrFiles)
{
    const bool bWasEmpty = m_arrFiles.empty();
    for (const CString& strFile : arrFiles)
        if (!strFile.IsEmpty())
            m_arrFiles.push_back(strFile);
    if (bWasEmpty && !m_arrFiles.empty())
        LoadFirstGraph();
}

bool CGraphGroup::RemoveFile(int index)
{
    if (index < 0 || index >= GetNumberOfFiles())
        return false;
    m_arrFiles.erase(m_arrFiles.begin() + index);
    if (index == 0)
        LoadFirstGraph();
    return true;
}

bool CGraphGroup::SetRepresentativeFile(int index)
{
    if (index < 1 || index >= GetNumberOfFiles())
        return false;
    std::rotate(m_arrFiles.begin(), m_arrFiles.begin() + index, m_arrFiles.begin() + index + 1);
    LoadFirstGraph();
    return true;
}

bool CGraphGroup::SaveToFile(const CString& strPath)
{
    m_header.SetString(SECTION_MISCELLANEOUS, KEY_SAVED_WITH, GetProgramVersion());
    m_header.ClearTitleLines();
    m_header.AddTitleLine(TITLE_WRITTEN);
    m_header.AddTitleLine(TITLE_GROUP);
    m_header.SetInt(SECTION_GENERAL, KEY_NUMBER_OF_FILES, GetNumberOfFiles());
    // A longer earlier list would otherwise leave its last keys behind.
    for (const CString& key : m_header.GetAllSectionKeys(SECTION_FILE_LIST))
        m_header.RemoveKey(SECTION_FILE_LIST, key);
    for (int i = 0; i < GetNumberOfFiles(); ++i)
        m_header.SetString(SECTION_FILE_LIST, FileKey(i), m_arrFiles[i]);
    m_header.SetString(SECTION_DISPLAY, KEY_DIMENSION,
                       DIMENSION_TEXTS[std::clamp(m_iDimension, DIMENSION_2D, DIMENSION_DEFAULT)]);
    m_3DParam.WriteToHeader(&m_header);
    const bool bSaved = SaveThroughTemporaryFile(
        strPath,
        [this](const CString& temporaryPath)
        {
            CFile file;
            if (!file.Open(temporaryPath, CFile::modeCreate | CFile::modeWrite | CFile::shareDenyWrite))
                return false;
            return m_header.Write(&file, false) > 0;
        });
    if (!bSaved)
        LogMessage("[CGraphGroup::SaveToFile] The group could not be saved to %s", strPath.GetString());
    return bSaved;
}

bool CGraphGroup::ReadFromFile(const CString& strPath)
{
    CZoltStream stream;
    if (!stream.Open(strPath))
        return false;
    CString strLine;
    if (!stream.ReadString(strLine))
        return false;
    strLine.Trim();
    if (std::none_of(std::begin(TITLES_ACCEPTED), std::end(TITLES_ACCEPTED),
                     [&strLine](const char* pszTitle) { return strLine == pszTitle; }))
        return false;
    if (!stream.ReadString(strLine) || strLine.Trim() != TITLE_GROUP)
        return false;
    stream.SeekToBegin();
    CImageHeader header;
    if (!header.Read(&stream))
        return false;
    m_header.Copy(header);
    const CString strDimension = m_header.GetString(SECTION_DISPLAY, KEY_DIMENSION);
    m_iDimension = strDimension == "2D"   ? DIMENSION_2D
                   : strDimension == "3D" ? DIMENSION_3D
                                          : DIMENSION_DEFAULT;
    m_3DParam.ReadFromHeader(&m_header);
    const double lfCount = m_header.GetNumber(SECTION_GENERAL, KEY_NUMBER_OF_FILES);
    // A count far above the keys the file holds would only make the loop long.
    const int iKeys = static_cast<int>(m_header.GetAllSectionKeys(SECTION_FILE_LIST).GetSize());
    int iFound = 0;
    const CString strFolder = GetFolderOfPath(strPath);
    m_arrFiles.clear();
    for (int i = 0; i < lfCount && iFound < iKeys; ++i)
    {
        if (!m_header.HasKey(SECTION_FILE_LIST, FileKey(i)))
            continue;
        ++iFound;
        CString strFile = WithSlashes(m_header.GetString(SECTION_FILE_LIST, FileKey(i)));
        if (strFile.IsEmpty())
            continue;
        if (!IsAbsolutePath(strFile) && !strFolder.IsEmpty())
            strFile = AppendPathName(strFolder, strFile);
        m_arrFiles.push_back(strFile);
    }
    FreeGraph();
    if (!m_arrFiles.empty())
        LoadFirstGraph();
    return true;
}

void CGraphGroup::ApplyDisplay(CGraph* pGraph) const
{
    if (!pGraph || !pGraph->IsImageSTM())
        return;
    auto* pImage = static_cast<CImageSTM*>(pGraph);
    if (m_iDimension == DIMENSION_2D)
        pImage->SetViewType(0);
    else if (m_iDimension == DIMENSION_3D)
    {
        pImage->SetViewType(VIEW_TYPE_3D);
        pImage->Set3DParam(m_3DParam);
    }
}

void CGraphGroup::Draw(CDC* pDC, int iWidth, int iHeight, CGraph* pGraph,
                       CCommonSTMViewInterface* pLayers) const
{
    if (!pGraph)
        pGraph = m_pGraph;
    if (!pDC || !pGraph || iWidth < 1 || iHeight < 1)
        return;
    if (pGraph->IsImageSTM())
    {
        if (!pLayers)
            return;
        auto* pImage = static_cast<CImageSTM*>(pGraph);
        bool bFirstDraw = true;
        const RECT rect{0, 0, iWidth, iHeight};
        pLayers->DrawLayers(pImage, pDC, rect, 0, 0, bFirstDraw, pImage->GetViewType() == VIEW_TYPE_3D,
                            nullptr, nullptr, false, false);
    }
    else if (pGraph->IsCurve())
    {
        SIZE size{iWidth, iHeight};
        static_cast<CCurve*>(pGraph)->Draw(pDC, size, POINT{0, 0}, true);
    }
}

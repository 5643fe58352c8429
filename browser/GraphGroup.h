#pragma once

#include <vector>

#include "data/3DParam.h"
#include "foundation/ImageHeader.h"
#include "platform/win/String.h"

class CCommonSTMViewInterface;
class CDC;
class CGraph;

// A list of data files shown and processed together: their paths (the first one represents the
// group on screen), how the members are shown (2D, 3D with the group's 3D parameters, or each as
// it was saved) and the graph read from the first file. Stored as a group file: the title lines
// "Zolt file copyright ZQK" and "Zolt Group File" over a parameters-file header.
class CGraphGroup
{
public:
    static constexpr int DIMENSION_2D = 0;
    static constexpr int DIMENSION_3D = 1;
    static constexpr int DIMENSION_DEFAULT = 2;
    static constexpr const char* FILE_EXTENSION = "zq";

    CGraphGroup() = default;
    // The files, header, dimension and 3D parameters of the other; no graph of its own.
    CGraphGroup(const CGraphGroup& other);
    CGraphGroup& operator=(const CGraphGroup&) = delete;
    virtual ~CGraphGroup();

    int GetNumberOfFiles() const { return static_cast<int>(m_arrFiles.size()); }
    // Empty out of range.
    CString GetFileName(int index) const;
    // Reads the first graph of the first file; true when that file could be opened.
    bool LoadFirstGraph();
    // Appends the non-empty paths; a group that had no file reads its first graph.
    void AddFiles(const std::vector<CString>& arrFiles);
    // False out of range; removing the first file reads the new first one.
    bool RemoveFile(int index);
    // Moves the file to the front and reads it; false for 0 and out of range.
    bool SetRepresentativeFile(int index);
    const C3DParam& Get3DParam() const { return m_3DParam; }
    void Set3DParam(const C3DParam& parameters) { m_3DParam = parameters; }
    int GetDimension() const { return m_iDimension; }
    void SetDimension(int iDimension) { m_iDimension = iDimension; }
    CGraph* GetGraph() const { return m_pGraph; }
    CImageHeader* GetHeader() { return &m_header; }

    // Writes the group file through a temporary file beside it: an old file stays when the
    // write fails. The list of files is written anew.
    bool SaveToFile(const CString& strPath);
    // Reads a group file; a file that is not one leaves the group unchanged and answers false.
    // Relative member paths are taken from the group file's folder; at most the keys the file
    // holds are visited, whatever it says its number of files is.
    bool ReadFromFile(const CString& strPath);
    // The group's display applied to an image (2D, or 3D with the group's parameters); others
    // are left alone.
    void ApplyDisplay(CGraph* pGraph) const;
    // The graph (the group's own when none is given) over (0, 0, width, height): an image through
    // the layer list, in the group's display, a curve by its own drawing.
    void Draw(CDC* pDC, int iWidth, int iHeight, CGraph* pGraph, CCommonSTMViewInterface* pLayers) const;

private:
    void FreeGraph();

    std::vector<CString> m_arrFiles;
    C3DParam m_3DParam;
    CGraph* m_pGraph = nullptr;
    CImageHeader m_header;
    int m_iDimension = DIMENSION_DEFAULT;
};

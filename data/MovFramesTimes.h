#pragma once

#include "foundation/Measure.h"
#include "platform/win/Array.h"
#include "platform/win/String.h"

class CGraph;
class CImageHeader;
class CImageMovie;

// The acquisition times of a movie's frames: the times of some frames (synchronisation points, in
// ascending frame order) and a straight line between them. The movie's header keeps them in the
// section "Frames Synchronization", one key "Frame 0012" per point. Frame numbers count every
// frame of the file, enabled or not.
class CMovFramesTimes
{
public:
    static constexpr const char* SECTION = "Frames Synchronization";
    static constexpr const char* KEY_PREFIX = "Frame";

    CMovFramesTimes() = default;
    CMovFramesTimes(const CMovFramesTimes& other) = default;
    CMovFramesTimes& operator=(const CMovFramesTimes& other) = default;
    virtual ~CMovFramesTimes() = default;

    // The movie whose header and enabled frames are used; not owned.
    void SetMovie(CImageMovie* pMovie) { m_pMovie = pMovie; }

    int GetCount() const { return m_arrFrames.GetSize(); }
    // The point's frame; -1 for an index outside the list (logged).
    int GetFrameNumber(int iIndex) const;
    int GetLastIndex() const { return GetCount() - 1; }
    // The first i with frames[i] <= frame <= frames[i + 1]; 0 when none.
    int FindInterval(int iFrame) const;
    // Interpolated between the points around the frame, extrapolated from the first interval
    // beyond them, in the unit of the earlier point; 0 "s" without points. Past a single point the
    // rate from frame 0 continues, and a single point at frame 0 gives its own time.
    CMeasure GetTime(int iFrame) const;
    // Replaces the time of a point at the frame or inserts a point, keeping the frames in order.
    void SetTime(int iFrame, const CMeasure& time);
    // False for an index outside the list (logged).
    bool SetTimeAt(int iIndex, const CMeasure& time);
    // Frames leaving the movie: mode 0 the frame alone, 1 the frame and all after it, 2 every frame
    // up to it (the times then start from 0 again). The neighbours keep their times.
    void RemoveFrames(int iFrame, int iMode);

    // From the movie's header; without synchronisation keys the movie runs evenly from 0 to
    // "Total Time" ("a.u." read as "s"). Nothing changes for a movie of no frames.
    void ReadFromHeader();
    void ReadFromHeader(CImageHeader* pHeader);
    // Into the movie's header under the positions of the frames among the enabled ones.
    void WriteToHeader(CImageHeader* pHeader) const;
    // The points as they are, into the header's section, which loses its old keys first.
    static void WriteFramesTimes(CImageHeader* pHeader, const CArray<int>& frames,
                                 const CArray<CMeasure>& times);
    // The time of the frame after the last point, one step of the last interval on (in ms added to
    // the last time's unit); 0 "s" without points, 0 in the only time's unit with one.
    static CMeasure NextFrameTime(const CArray<int>& frames, const CArray<CMeasure>& times);
    // The header of a movie being built gains the times of a graph appended as its next frames: a
    // movie's own points moved behind the header's, an image's "Acquisition time".
    static void AppendFramesTimes(CImageHeader* pHeader, const CGraph* pGraph);
    static void ClearFramesSynchronization(CImageHeader* pHeader);

    const CArray<int>& GetFrames() const { return m_arrFrames; }
    const CArray<CMeasure>& GetTimes() const { return m_arrTimes; }

private:
    static CString KeyOf(int iNumber);
    void RemoveAt(int iIndex);

    CImageMovie* m_pMovie = nullptr;
    CArray<int> m_arrFrames;
    CArray<CMeasure> m_arrTimes;
};

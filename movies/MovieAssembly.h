#pragma once

#include <initializer_list>
#include <memory>
#include <utility>

#include "platform/win/String.h"
#include "platform/win/Types.h"

class CButtonPreview;
class CDialog;
class CImageHeader;
class CNumericEdit;
class CImageMovie;
class CImageSTM;
class CWnd;

// What the dialogs that build movie files out of open images and movies share.

// The movie of a movie file, read through the program's format table; null (logged) when the file
// does not read back as a movie.
std::unique_ptr<CImageMovie> ReadMovieFromFile(const CString& path);

// The first free name "MOVIE_<n>.mpp" (n from 0 to 499) of the folder, made as a new empty file,
// never an existing file or link; empty when every name is taken.
CString CreateFirstFreeMovieFile(const CString& folder);

// "Change file ...": a name chosen in the save dialog, to which the movie file moves (over any
// file there, never deleting one first); a failed move keeps the old name and says so. True when
// the file moved.
bool MoveMovieFileTo(CString& strMovieFile, CWnd* pParent);

// The image with rows and columns both reversed: appended to a movie file, which takes an image's
// rows from its last and its columns reversed, it keeps the image's own order.
std::unique_ptr<CImageSTM> HalfTurnedImage(const CImageSTM& image);

// The header of a movie of frames the size of the image, with the image's acquisition items, the
// frame count and the extremes, the start time the image's when it has one and bStartTime, a
// filler for the items that change as frames are added, the movie's title lines and frames of
// doubles. The header's stored size is kept: the frames already in the file stay where they are.
void BuildMovieHeaderFromImage(CImageHeader& header, const CImageSTM& image, int nFrames, double lfMaximum,
                               double lfMinimum, bool bStartTime);

// The previews of a movie dialog on their buttons, each given its graph's drawing and made square.
void PrepareMoviePreviews(CDialog* pDialog, std::initializer_list<std::pair<CButtonPreview*, UINT>> previews);
// The previews of a movie-building dialog as above, and its read-only count of frames on the edit.
void PrepareAssemblyControls(CDialog* pDialog,
                             std::initializer_list<std::pair<CButtonPreview*, UINT>> previews,
                             std::unique_ptr<CNumericEdit>& pFrames, UINT nFramesEdit);

#pragma once

#include "platform/win/Array.h"

class CDocTemplate;
class CGraph;
class CLithoCurves;
class CView;

// The graphs of the open documents, gathered into new arrays (the caller deletes the array, never
// the graphs), chosen by template and by likeness, and images ordered by their acquisition time.
// Every function answers null only when there is no memory for the array. GUI thread.

// The templates of GetGraphsOfTemplates, by their bit.
inline constexpr int GRAPHS_OF_IMAGES = 0x1;
inline constexpr int GRAPHS_OF_CURVES = 0x2;
inline constexpr int GRAPHS_OF_PROFILES = 0x4;
inline constexpr int GRAPHS_OF_FZ_CURVES = 0x8;
inline constexpr int GRAPHS_OF_IV_CURVES = 0x10;
inline constexpr int GRAPHS_OF_IZ_CURVES = 0x20;
inline constexpr int GRAPHS_OF_ZV_CURVES = 0x40;
inline constexpr int GRAPHS_OF_HISTOGRAMS = 0x80;
inline constexpr int GRAPHS_OF_MOVIES = 0x100;
inline constexpr int GRAPHS_OF_SPECTROSCOPY_IMAGING = 0x200;
inline constexpr int GRAPHS_OF_ISO_SURFACES = 0x400;
inline constexpr int GRAPHS_OF_ALL_TEMPLATES = -1;

// Sort modes: the whole array by acquisition time, or all but its first graph; any other mode keeps
// the order.
inline constexpr int SORT_GRAPHS_BY_DATE = 1;
inline constexpr int SORT_GRAPHS_BY_DATE_BUT_FIRST = 2;
// The lists of similar graphs stop at this many graphs.
inline constexpr int SIMILAR_GRAPHS_LIMIT = 1000;

// True when the candidate belongs to the list of the given graph.
using GraphPredicate = bool (*)(const CGraph* pGiven, const CGraph* pCandidate);

// The graph of every open document of the selected templates, template by template in the order of
// the bits, documents in each template's order.
CArray<CGraph*>* GetGraphsOfTemplates(int iFlags);
// The open graph of the serial number, or null.
CGraph* FindGraphBySerial(int iSerial);
// True when at least n open documents of the seven curve templates hold a curve.
bool HasAtLeastCurves(int n);
// The graphs of the template's documents, at most SIMILAR_GRAPHS_LIMIT.
CArray<CGraph*>* GetGraphsOfTemplate(const CDocTemplate* pTemplate);
// The graphs of the images, spectroscopy-imaging, current-imaging, movie, iso-surface, generic,
// FZ, histogram, IZ, profile, IV, ZV and lithography-curve documents, in this order.
CArray<CGraph*>* GetAllGraphs();
// The open images, sorted by the mode.
CArray<CGraph*>* GetAllImages(int iSortMode);
// The image first, then the other open images (of its number of rows and columns with bSameSize),
// sorted by the mode. For a spectroscopy-imaging map: the map first, then the open maps of its
// columns and rows, acquisition and output primary channels and scanning mode.
CArray<CGraph*>* GetSimilarImages(const CGraph* pImage, int iSortMode, bool bSameSize);
CArray<CGraph*>* GetSimilarImagesOfView(const CView* pView, int iSortMode, bool bSameSize);
// The image first, then the other graphs of the template whose Z is relative as the image's is.
CArray<CGraph*>* GetSimilarImagesOfTemplate(const CGraph* pImage, int iSortMode,
                                            const CDocTemplate* pTemplate);
// The same for the graph of the view's document, in that document's template.
CArray<CGraph*>* GetSimilarImagesOfViewTemplate(const CView* pView, int iSortMode);
// The graphs of the eleven templates that the predicate takes; with bGivenFirst the given graph
// stands first (and only there).
CArray<CGraph*>* FilterGraphs(GraphPredicate predicate, const CGraph* pGraph, bool bGivenFirst);
// The graph first (when given), then every other open curve.
CArray<CGraph*>* GetOtherCurves(const CGraph* pGraph);
// The curve first, then every other open curve whose X and Y units convert to the curve's.
CArray<CGraph*>* GetCurvesWithSameUnits(const CGraph* pCurve);
// The lists that need graphs the program cannot hold yet (maps of curves, iso-surfaces, movies)
// answer null until it can; their callers take null as no list.
// The map of the view first, then the other maps of its size and its channels and scanning mode.
CArray<CGraph*>* GetSimilarMaps(const CView* pView, int iSortMode);
// The iso-surface of the view first, then the others of its grid.
CArray<CGraph*>* GetSimilarIsoSurfaces(const CView* pView, int iSortMode);
// The movie first, then the other movies of its frame size.
CArray<CGraph*>* GetSimilarMovies(const CGraph* pMovie);
// The open curves taken at an "Acquisition point" inside the area of the object's base image,
// edges included (CLithoCurves::CollectCurvesOverImage, in the order the documents are open).
CArray<CGraph*>* GetCurvesInMapArea(const CLithoCurves* pLithoCurves, int iSortMode);
CArray<CGraph*>* GetCurvesInMapAreaOfView(const CView* pView, int iSortMode);
// The images like the view's one (the others oldest first) as the user chooses them in the image
// selection, the view's one always among them, fitted to one Z colour scale by FitZScaleOfImages.
// FALSE when there is no other image, the selection is cancelled or the fitting refuses.
BOOL FitZScaleOfSimilarImages(const CView* pView);
// Orders the images oldest first by their acquisition time (from the second one with bKeepFirst);
// graphs of the same time keep their order.
void SortGraphsByDate(CArray<CGraph*>* pGraphs, bool bKeepFirst);
// Gives the images one common Z colour scale, in the unit of the first one's Z amplitude, as the
// setting "Auto Z-Scale fitting for Z-Relative images" places relative images ("Minimum",
// "Maximum", centred otherwise); a flat image keeps the factor 1. FALSE, after "Z Unit must
// agree. Please, use \"Recalibrate\" first.", with nothing changed, when a Z unit does not
// convert; FALSE without images.
BOOL FitZScaleOfImages(const CArray<CGraph*>& images);

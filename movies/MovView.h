#pragma once

#include <span>
#include <vector>

#include "data/CommonSTMViewInterface.h"
#include "data/GraphicLayerMovProfiles.h"
#include "foundation/Mx.h"
#include "foundation/RealPoint.h"
#include "movies/ParticleMovement.h"
#include "platform/ui/Menu.h"
#include "platform/ui/RuntimeClass.h"
#include "platform/win/Point.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"
#include "shell/ZoltView.h"
#include "view/ViewCommands.h"

class CImageMovie;
class CMovieInformationToolBar;
class CDocument;
class CImageHeader;
class CSTMDoc;
class CSTMView;

// The window of a movie document: the current frame in the top view or in 3D, played by a window
// timer of its own, with its frame number, real time and ramped parameter in the status bar. The
// view keeps the movie's graphic layers, which the movie writes into its file when it is saved.
// Commands whose tools or dialogs are not part of the program stay disabled.
class CMovView : public CZoltView, public CCommonSTMViewInterface, public CMovProfilesView
{
    DECLARE_DYNCREATE(CMovView)

public:
    static constexpr const char* TOOL_NOTHING = "Nothing";
    static constexpr const char* MEASURE_NONE = "None";
    static constexpr const char* TOOL_ZOOM = "Zoom";
    static constexpr const char* MEASURE_POINT = "Measure point";
    static constexpr const char* MEASURE_RECTANGLE = "Measure rectangle";
    static constexpr const char* MEASURE_LINE = "Measure line";
    static constexpr const char* TOOL_ROTATE_ANGLE = "Rotate Angle";
    static constexpr const char* TOOL_PROFILE = "Profile";
    static constexpr const char* TOOL_PARTICLE = "Particle Movement Analysis";
    static constexpr const char* LAST_POINT_WITH_RIGHT_BUTTON_KEY = "Last point with right button";
    static constexpr const char* PROFILE_TITLE_PREFIX = "Image from ";
    static constexpr const char* AVERAGE_PROFILE_TITLE_PREFIX = "Average profile from ";
    static constexpr const char* REDUCE_CORNERS_KEY = "Reduce corners at rotation by default";
    static constexpr const char* READ_ERROR = "Read Error";
    static constexpr const char* MESSAGE_NO_CLIPBOARD = "Error when opening clipboard!";
    static constexpr const char* COPYING_PROGRESS_TEXT = "Copying movie";
    // The normal size of a new window's client area.
    static constexpr int INITIAL_SIDE = 256;

    CMovView();
    ~CMovView() override;

    CSTMDoc* GetSTMDocument() const;
    CImageMovie* GetMovie() const;

    void OnDraw(CDC* pDC) override;
    void OnInitialUpdate() override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // The movie on the clipboard in the movie format: its filters over its own file.
    void OnCopyToClipboard() override;

    // The movie draws again from its file into the rectangle (the whole client for null).
    virtual void InvalidateMovie(const RECT* pRect, BOOL bErase);
    // The current frame and the status texts into the DC at the client rectangle.
    void DrawMovie(CDC* pDC, const RECT& rect);
    // Every active layer over the frame.
    void DrawMovieLayers(CDC* pDC, const RECT& rect);

    // Client pixels and frame cells: row 0 is at the bottom of the frame. The scale is the smaller
    // of (drawn width - 1) / (columns - 1) and (drawn height - 1) / (rows - 1) of the frame as it
    // is drawn; a movie of one column or one row scales by the other axis.
    POINT ClientToMatrix(POINT point) const;
    POINT MatrixToClient(int iColumn, int iRow) const;
    double GetClientScale() const;

    // The representation frame's movie information toolbar, or null.
    static CMovieInformationToolBar* GetInformationToolBar();
    // The toolbar learns the movie's frames (WM_MOVIE_LOADED) or its current frame.
    void PostToInformationToolBar(UINT nMessage) const;

    // The last and the first enabled frame of the movie.
    static int GetLastEnabledFrame(const CImageMovie& movie);
    bool IsPlaying() const;
    bool IsInitialisationPending() const { return m_bInitialisationPending; }

    static std::span<const ViewCommand_t<CMovView>> GetCommands();
    // The menu of the movie windows.
    static std::vector<MenuItemTemplate_t> BuildMenu();

    void OnDisplayLoop();
    void OnDisplayFrameByFrame();
    void OnDisplayContinuous();
    void OnDisplayFrameUp();
    void OnDisplayFrameDown();
    void OnDisplayFirstFrame();
    void OnDisplayTopView();
    void OnDisplay3D();
    // The 3D settings dialog over the current frame; OK gives the movie its result.
    void OnDisplay3DSettings();
    // "Palette settings" over the movie: every change shows at once; OK keeps the palette, Cancel
    // gives the frames back the one they had.
    void OnScreenLutSetting();

    // A processed copy of the movie in a new movie window, modified, with the process name in
    // its title and process list: the new view, or null after "Cannot load a new document" (the
    // movie then stays the caller's).
    static CMovView* OpenFilteredMovie(CImageMovie* pMovie, const CString& processName);
    // The filter commands: each opens a copy of the movie with one filter more; the shown movie
    // stays as it is.
    void OnProcessFitOffset();
    void OnProcessFitPlane();
    void OnProcessFitPlaneGlobal();
    void OnFilterDerivative();
    void OnFilterReverse();
    void OnFilterSmooth();
    void OnFilterIdentity();
    void OnFilterRedimension();
    // "Flatten...": the flatten sheet's simple or substrate flatten, on the frame shown, for every
    // frame of a copy.
    void OnMovieFilterFlatten();
    // "Equalize" over the heights of every frame taking part: on OK a copy with the dialog's
    // equalise filter, spanning its window.
    void OnFilterEqualize();
    // Frames as images in image windows.
    void OnProcessConvertFrameToImage();
    void OnProcessConvertAllFramesToImages();
    void OnProcessAverageFrame();
    // "Movie Settings": the playing speed and the palette range; a playing movie takes the new
    // period at once.
    void OnSettingsMovieSettings();
    // "Save As": the movie file (with or without the viewing settings), after which the window
    // shows the file written, or an AVI video of the frames as the window draws them.
    static constexpr const char* SAVE_AS_FILTER =
        "SPM Movie processed File (*.MPP)|*.MPP|SPM Movie processed File without viewing settings "
        "(*.MPP)|*.MPP|Video for Windows File (*.AVI)|*.AVI||";
    static constexpr int SAVE_AS_AVI = 3;
    void OnFileSaveMovieAs();
    // "Remove Frames": the dialog edits a copy; OK opens the result in a new window, with its total
    // time that of its last frame and its start moved to its first frame.
    void OnProcessRemoveFrames();
    // Drift correction of a square movie against its first frame, or frame after frame; a side
    // that is no power of two asks first, since the correlation then takes long.
    static constexpr const char* MESSAGE_SQUARE_ONLY = "This process can only be used with square movies.";
    static constexpr const char* QUESTION_NOT_POWER_OF_TWO =
        "The process with this movie could take a long time because either the number of columns or rows "
        "are not power of two.\nWould you like to continue with the Drift correction process?";
    void OnDriftCorrectionFirstFrame();
    // The curve of the frame offsets the header holds, in a new curve window.
    void OnExtractOffsetsCurve();
    void OnDriftCorrectionSuccessiveFrames();
    // "Automatic Lattice": a copy whose frames lose the shear of the drift during their scan.
    static constexpr const char* MESSAGE_NO_AUTO_LATTICE =
        "The automatic lattice correction needs a movie of more than one frame with its lateral size.";
    void OnAutoLattice();
    // "Lattice": the corrections marked in the lattice dialog over the current frame, for every
    // frame of a copy.
    static constexpr const char* MESSAGE_NO_LATTICE_CORRECTION =
        "No lattice correction was marked: the movie is left as it is.";
    void OnLattice();
    // "Advanced Correlation...": the drift correction with its method, radius and padding chosen, or
    // the frames shifted by a curve file.
    void OnDriftCorrectionAdvanced();
    // The movie with the frames the dialog removed, or null after Cancel; opened when asked.
    CImageMovie* RemoveFrames(const CImageMovie* pMovie, bool bOpen);
    // The AVI video of the movie at the size, each frame drawn as this window draws it.
    BOOL SaveMovieAsAVI(const CString& path, SIZE size);
    // "Z Scale Control" over the current frame: a palette that follows each frame is first asked
    // to span the whole movie (and, when ticked, every movie after it).
    static constexpr const char* QUESTION_FIT_TO_MOVIE =
        "The palette range is fit to the frame max/min values. To be able to \nchange the Z Scale must fit "
        "the movie max/min values.\n\nWould you like to change it?";
    static constexpr const char* CHECK_ALL_MOVIES = "Change the movie settings to all movies.";
    void OnScreenZScaleControl();
    // "Auto Z Scale Control": the open movies chosen share one colour scale.
    void OnScreenAutoZScaleControl();
    // "Zoom": a rectangle dragged over the frame, its corners snapped to cells, opens a copy cut
    // to it; Shift makes it square on its shorter side, the right button gives up.
    void OnProcessZoom();
    // "New movie from images and movies": a copy of the movie grown by open images and movies,
    // opened on OK.
    void OnProcessMovieFromImagesAndMovies();
    // "Convert to General Spectroscopy Imaging": a map of one point per frame in a new window.
    static constexpr const char* MESSAGE_TOO_MANY_FRAMES =
        "The movie has more frames than a spectroscopy-imaging map holds (4096).";
    void OnProcessConvertToSpectroscopyImaging();
    // The parameter layers a movie file lists ("Parameter" entries of "Graphic Layers"), over the
    // movie; other layers are left out.
    void ReadParameterLayers(CImageHeader* pHeader);
    // Copies of the parameter layers over the image of the window, their texts that of the frame
    // the image holds; with "Add existing parameter layers when extracting frames" the frame
    // conversions call it.
    static constexpr const char* KEY_ADD_PARAMETER_LAYERS =
        "Add existing parameter layers when extracting frames";
    void CopyParameterLayersTo(CSTMView* pView) const;
    // The same for the first view of an image document, when the setting asks for it.
    void CopyParameterLayersToDocument(CDocument* pDocument) const;
    // "Info": the movie's frames, figures and header, where its name can be changed.
    void OnDisplayInfo();
    // "Parameter layer...": edits the movie's layer named "Parameter", or makes one when there is
    // none; a layer of that name of another kind is left alone (MovViewParameterLayer.cpp).
    void OnMovieParamLayer();
    // "Function Generator...": the function generator with the frame shown as its source.
    void OnFunctionGenerator();
    // "Flooding": the holes or hills of every frame with their areas and volumes (MovViewAnalysis.cpp).
    void OnProcessFlooding();
    // "FFT": a Fourier filter designed on the first frame, applied to every frame of a copy.
    void OnProcessFFT();
    // "Rotate Angle": after the choice of a horizontal or vertical reference, a line dragged over
    // the frame opens a copy turned by its angle so that the line lies along the reference.
    void OnProcessRotateAngle();
    // The turn, in degrees, that brings a line of the client from its first point to its second
    // along the reference (CDialogRotating's ROTATION_HORIZONTAL or ROTATION_VERTICAL).
    static double GetRotationDegrees(const POINT& first, const POINT& second, int iRotationType);
    // "Profile" and "Average profile": a polyline clicked over the frame, ended by the right
    // button, becomes an image of the line in every frame, one row per frame; the average profile
    // adds its column means as a curve window. The line stays drawn over the movie.
    void OnProcessProfile();
    void OnProcessAverageProfile();
    // "Particle Movement Analysis" (MovViewParticles.cpp): after its settings, a rectangle dragged
    // around a particle becomes its template; each right click follows it into the next frame (or
    // all frames at once in the continuous mode); a double click, or the last frame, ends the run
    // in the results dialog, which may ask for more points.
    void OnProcessParticleMovementAnalysis();
    void OnCreateDialogParticleMovementAnalysis();
    const std::vector<CRealPoint>& GetParticleTrack() const { return m_arrTrack; }
    const CMx<double>& GetParticleTemplate() const { return m_mxTemplate; }
    POINT GetParticlePosition() const { return m_ptParticle; }
    POINT FramePixelToClient(POINT pixel) const override { return MatrixToClient(pixel.x, pixel.y); }
    const CString& GetCurrentTool() const { return m_strCurrentTool; }
    const CString& GetMeasureMode() const { return m_strMeasureMode; }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnTimer(UINT_PTR nIDEvent);
    void OnDestroy();
    void OnSize(UINT nType, int cx, int cy);
    LRESULT OnLutChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnZScaleChanged(WPARAM wParam, LPARAM lParam);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    // The first paint: the frame, the bitmap, the drawing session, the timer and the
    // representation of the header. False when the window must close.
    bool InitializeDisplay();
    void StartTimer();
    void StopTimer();
    // "\tFrame: %d   Real time: %s" and the ramped parameter into panes 1 and 2.
    void ShowFrameStatus();
    // A copy of the movie, the operation on it, the copy opened with the process name; the copy
    // is deleted when the operation refuses or no window opens.
    template <class F> void OpenProcessedCopy(const char* pszProcessName, F operation);
    void CorrectDrift(int iMethod, const char* pszProcessName);
    // The tools' overlay: the frame area, the cell centre nearest a client point, the crosshair
    // and rectangle drawn inverted (drawn twice, erased) and their status texts.
    SIZE GetFrameArea() const;
    CPoint SnapToCell(const CPoint& point) const;
    void StartMeasuring();
    void EndMeasuring();
    // The overlay goes onto the DC given (the repaint's) or onto the window's.
    void DrawInverted(const CPoint* pCrosshair, const CPoint* pCorner, CDC* pDC = nullptr);
    void TrackMeasurePoint(CDC* pDC = nullptr);
    void TrackMeasureRectangle(bool bSquare, CDC* pDC = nullptr);
    void TrackMeasureLine(bool bStraight, CDC* pDC = nullptr);
    // The polyline of the tool points and the rubber segment to the point, drawn inverted.
    void DrawInvertedLine(const CPoint& end, CDC* pDC = nullptr);
    // The copy of the movie turned by the line of the first two tool points.
    void RotateToToolPoints();
    void StartProfile(bool bProfile);
    // The particle tool's mouse; true when the tool took the message.
    bool ParticleButtonDown(const CPoint& point);
    bool ParticleButtonUp();
    bool ParticleMouseMove();
    // One frame on: the template (cut again around the last position for the previous-frame
    // reference), the position searched in the next frame. False at the last frame.
    bool ParticleStep();
    void DrawParticleMarks(CDC* pDC);
    void DrawParticleRectangle(CDC* pDC = nullptr);
    // The image of the profile along the tool points; the window of its average when asked.
    void MakeProfile();
    // The Y average's curve of the profile image stays as the movie's average profile, titled
    // after the movie; the image it came from is closed.
    void KeepAverageProfile(CSTMView* pImageView);
    void ShowHeightAt(const POINT& cell) const;
    // The copy of the movie cut to the rectangle of the first two tool points.
    void ZoomToToolPoints();

    CString m_strCurrentTool = TOOL_NOTHING;
    CString m_strMeasureMode = MEASURE_NONE;
    CPoint m_ptMouse;
    CPoint m_ptCross;
    std::vector<CPoint> m_arrToolPoints;
    bool m_bOverlayClean = true;
    int m_iRotationType = 0;
    bool m_bProfileKind = true;
    ParticleAnalysisSettings_t m_particleSettings;
    CMx<double> m_mxTemplate;
    std::vector<CRealPoint> m_arrTrack;
    // The particle's cell and the far corner of the rectangle dragged around it.
    CPoint m_ptParticle;
    CPoint m_ptParticleCorner;
    bool m_bParticleRectangleShown = false;
    int m_iTrackFrame = -1;
    bool m_bInitialisationPending = true;
    bool m_bActive = false;
    bool m_bReadErrorShown = false;

    static UINT_PTR s_uNextTimerId;
};

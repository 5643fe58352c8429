#include "shell/ToolbarNames.h"

#include "resources/Resource.h"
#include "shell/CommonApp.h"
#include "shell/HeadTypeResources.h"

namespace
{
struct Name_t
{
    UINT nID;
    const char* pszName;
};

constexpr Name_t TOOLBAR_NAMES[] = {
    {IDR_CITM, "Citm Toolbar"},
    {IDR_BROWSER, "Browser Toolbar"},
    {IDR_CURVE_IZ_DISPLAY, "IZ Curve Display Toolbar"},
    {IDR_CURVE_HISTOGRAM, "Histogram Toolbar"},
    {IDR_DAFRAME, "Data Acquisition Toolbar"},
    {IDR_GRAPH_GROUP_DIMENSION_IMAGE, "Group Dimension Toolbar"},
    {IDR_CHANNELS, "Channels Toolbar"},
    {IDR_GRAPH_GROUP_PROCESSES_IMAGE, "Image Group Processes Toolbar"},
    {IDR_GRAPH_GROUP_PROCESSES_CURVE, "Curve Group Processes Toolbar"},
    {IDR_GRAPH_GROUP_GENERAL, "Group General Toolbar"},
    {IDR_LITHO_FRAME, "Lithography General Toolbar"},
    {IDR_STM_INFORMATION, "Image Information Toolbar"},
    {IDR_NEWMOVIE_PROCESSES, "Movie Processes Toolbar"},
    {IDR_NEWMOVIE_INFORMATION, "Movie Information Toolbar"},
    {IDR_NEWMOVIE_FILTERS, "Movie Filters Toolbar"},
    {IDR_CITS_FILTERS, "Cits Filters Toolbar"},
    {IDR_CURVE_DISPLAY, "Curve Display Toolbar"},
    {IDR_CURVE_FZ_DISPLAY, "FZ Curve Display Toolbar"},
    {IDR_CURVE_IV_DISPLAY, "IV Curve Display Toolbar"},
    {IDR_CURVE_FZ_PROCESSES, "FZ Curve Processes Toolbar"},
    {IDR_TOOLBAR_NANOINDENTATION, "Nanoindentation Toolbar"},
    {IDR_CURVE_IV_PROCESSES, "IV Curve Processes Toolbar"},
    {IDR_CURVE_IZ_PROCESSES, "IZ Curve Processes Toolbar"},
    {IDR_CURVE_PROFILE_DISPLAY, "Profile Curve Display Toolbar"},
    {IDR_CURVE_PROFILE_PROCESSES, "Profile Curve Processes Toolbar"},
    {IDR_CURVE_ZV_DISPLAY, "ZV Curve Display Toolbar"},
    {IDR_CURVE_ZV_PROCESSES, "ZV Curve Processes Toolbar"},
    {IDR_STM_PROCESSES, "Image Processes Toolbar"},
    {IDR_CITS_DISPLAY, "Cits Display Toolbar"},
    {IDR_CURVE_PROCESSES, "Curve Processes Toolbar"},
    {IDR_STM_FILTERS, "Image Filters Toolbar"},
    {IDR_STM_DIMENSION, "Image Dimension Toolbar"},
    {IDR_LITHO_DESIGN, "Lithography Design Toolbar"},
    {IDR_NEWMOVIE_MAINFRAME, "Movie Representation Toolbar"},
    {IDR_MAINFRAME_DEFAULT, "Main Representation Toolbar"},
    {IDR_CITM_MAINFRAME, "Citm Representation Toolbar"},
    {IDR_LITHO_RUN, "Lithography Run Toolbar"},
    {IDR_LITHO_DRAW, "Lithography Draw Toolbar"},
    {IDR_ISOSURFACE_DIMENSION, "Siesta LDOS Dimension Toolbar"},
    {IDR_ISOSURFACE_PROCESS, "Siesta LDOS Processes Toolbar"},
    {IDR_LITHO_CURVES_PROCESSES, "Lithography Curves Processes Toolbar"},
    {IDR_NEWMOVIE, "Movie Toolbar"},
    {IDR_SPECTROSCOPY_IMAGING_DISPLAY, "Spectroscopy Imaging Display Toolbar"},
    {IDR_SPECTROSCOPY_IMAGING_PROCESSES, "Spectroscopy Imaging Processes Toolbar"},
    {IDR_SPECTROSCOPY_IMAGING_FILTERS, "Spectroscopy Imaging Filters Toolbar"},
    {IDR_MANIPULATION, "Nanomanipulation Toolbar"},
    {IDR_DAFRAME_WIZARD_STM, "Wizard Data Acquisition Toolbar"},
    {IDR_DAFRAME_WIZARD, "Wizard Data Acquisition Toolbar"},
    {IDR_ZOOM_PREVIEW, "Zoom preview Toolbar"},
    {IDR_POSITION, "Position Toolbar"},
};

// The acquisition frame's bars whose names follow its wizard mode.
constexpr Name_t WIZARD_SUFFIXED_NAMES[] = {
    {IDR_MAIN_CHANNEL, "Main Channel Toolbar"},
    {IDR_WEBCAM, "Optical Microscope Toolbar"},
};

constexpr Name_t REPRESENTATION_NAMES[] = {
    {IDR_STM, "Representation - Image STM"},
    {IDR_CURVE_PROFILE_ACTIVE, "Representation - Curve Profile"},
    {IDR_CITM, "Representation - CITM"},
    {IDR_CURVE_ZV, "Representation - Curve ZV"},
    {IDR_BROWSER, "Representation - Browser"},
    {IDR_CURVE, "Representation - Curve GC"},
    {IDR_CURVE_IV, "Representation - Curve IV"},
    {IDR_CITS, "Representation - CITS"},
    {IDR_CURVE_IZ, "Representation - Curve IZ"},
    {IDR_CURVE_HISTOGRAM, "Representation - Curve Histogram"},
    {IDR_DAFRAME_WIZARD_STM, "Acquisition - Wizard"},
    {IDR_DAFRAME_WIZARD, "Acquisition - Wizard"},
    {IDR_CURVE_FZ, "Representation - Curve FZ"},
    {IDR_GRAPH_GROUP, "Representation - Group"},
    {IDR_LITHO_FRAME, "Lithography - Code"},
    {IDR_LITHO_CODE, "Lithography - Code"},
    {IDR_LITHO_DRAW_CONFIG, "Lithography - Code"},
    {IDR_LITHO_DESIGN, "Lithography - Design"},
    {IDR_MAINFRAME_DEFAULT, "Representation - Main"},
    {IDR_ISOSURFACE, "Representation - Isosurface"},
    {IDR_LITHO_CURVES, "Representation - Lithocurves"},
    {IDR_NEWMOVIE, "Representation - Movie"},
    {IDR_SPECTROSCOPY_IMAGING_ACQUISITION, "Representation - Spectroscopy Acq"},
    {IDR_SPECTROSCOPY_IMAGING, "Representation - Spectroscopy Rep"},
};

// The acquisition frames of the microscope types, whose representation follows the wizard flag.
constexpr UINT ACQUISITION_FRAMES[] = {IDR_DAFRAME_AFM,        IDR_DAFRAME_STM,  IDR_DAFRAME,
                                       IDR_DAFRAME_MFM,        IDR_DAFRAME_SNOM, IDR_DAFRAME_INTERFEROMETER,
                                       IDR_DAFRAME_TUNING_FORK};

constexpr const char* CHANNEL_USERS[] = {
    "None",
    "3d Modes",
    "3d Modes",
    "Electrochemistry",
    "2nd feedback loop",
    "3rd feedback loop",
    "4th feedback loop",
    "General Spectroscopy Imaging",
    "MFM Head",
    "Auxiliary Z Piezo",
    "PFM",
    "Thermovoltage",
};

template <std::size_t N> const char* FindName(const Name_t (&arrNames)[N], UINT nID)
{
    for (const Name_t& name : arrNames)
        if (name.nID == nID)
            return name.pszName;
    return nullptr;
}
} // namespace

CString GetToolbarName(UINT nIDResource)
{
    if (const char* pszName = FindName(TOOLBAR_NAMES, nIDResource))
        return pszName;
    const CCommonApp* pApp = GetCommonApp();
    if (const char* pszName = FindName(WIZARD_SUFFIXED_NAMES, nIDResource))
    {
        CString strName;
        strName.Format(pApp && pApp->IsAcquisitionWizard() ? "%s DAW" : "%s DA", pszName);
        return strName;
    }
    if (nIDResource == IDR_DAFRAME_GENERAL || nIDResource == IDR_DAFRAME_PROCESSES)
        return GetAcquisitionToolBarName(pApp ? pApp->GetActiveHeadType() : CString(),
                                         static_cast<int>(nIDResource));
    return CString();
}

CString GetRepresentationName(UINT nIDResource, bool bWizard)
{
    for (const UINT nFrame : ACQUISITION_FRAMES)
        if (nFrame == nIDResource)
            return bWizard ? "Acquisition - Wizard" : "Acquisition - Advanced";
    const char* pszName = FindName(REPRESENTATION_NAMES, nIDResource);
    return pszName ? CString(pszName) : CString();
}

CString GetChannelUserName(int nNumber)
{
    constexpr int nCount = static_cast<int>(sizeof CHANNEL_USERS / sizeof CHANNEL_USERS[0]);
    return nNumber >= 0 && nNumber < nCount ? CString(CHANNEL_USERS[nNumber]) : CString();
}

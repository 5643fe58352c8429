#include "litho/DialogLithoCircles.h"

#include <cmath>

#include "foundation/IniFile.h"
#include "litho/LithoDesignView.h"
#include "resources/Resource.h"

namespace
{
constexpr const char* SECTION = "Polygon settings";
constexpr const char* FIRST_RADIUS_KEY = "First radius";
constexpr const char* LAST_RADIUS_KEY = "Last radius";
constexpr const char* ROTATION_KEY = "Rotation";
constexpr const char* SIDES_KEY = "Polygon sides";
constexpr const char* RADII_KEY = "Different radii";
constexpr const char* REPEATS_KEY = "Number of repeats";

std::vector<LithoParameterField_t> Fields(double L)
{
    return {
        {IDC_EDIT_LITHO_CIRCLES_SIDES, IDC_SCROLL_LITHO_CIRCLES_SIDES, "Sides:", 8, 0, 0, 1, 1, 1, true, 3,
         false, 0},
        {IDC_EDIT_LITHO_CIRCLES_ROTATION, IDC_SCROLL_LITHO_CIRCLES_ROTATION, "Rotation (Deg):", 0, 2, 0, 5, 1,
         0.1, true, -360, true, 360},
        {IDC_EDIT_LITHO_CIRCLES_RADIUS1, IDC_SCROLL_LITHO_CIRCLES_RADIUS1, "First radius (nm):", 0.4 * L, 1,
         1, 0.1, 0.01, 0.001, false, 0, false, 0},
        {IDC_EDIT_LITHO_CIRCLES_RADIUS2, IDC_SCROLL_LITHO_CIRCLES_RADIUS2, "Last radius (nm):", 0.45 * L, 1,
         1, 0.1, 0.01, 0.001, false, 0, false, 0},
        {IDC_EDIT_LITHO_CIRCLES_NUM_RADIUS, IDC_SCROLL_LITHO_CIRCLES_NUM_RADIUS, "Different radii:", 3, 0, 0,
         1, 1, 1, true, 1, false, 0},
        {IDC_EDIT_LITHO_CIRCLES_REPEATS, IDC_SCROLL_LITHO_CIRCLES_REPEATS, "Repeats:", 1, 0, 0, 1, 1, 1, true,
         1, false, 0},
    };
}

// The stored keys, each with its field and whether it is a count.
struct StoredField_t
{
    const char* pszKey;
    int iField;
    bool bCount;
};
constexpr StoredField_t STORED[] = {
    {FIRST_RADIUS_KEY, CDialogLithoCircles::FIRST_RADIUS, false},
    {LAST_RADIUS_KEY, CDialogLithoCircles::LAST_RADIUS, false},
    {ROTATION_KEY, CDialogLithoCircles::ROTATION, false},
    {SIDES_KEY, CDialogLithoCircles::SIDES, true},
    {RADII_KEY, CDialogLithoCircles::RADII, true},
    {REPEATS_KEY, CDialogLithoCircles::REPEATS, true},
};
} // namespace

CDialogLithoCircles::CDialogLithoCircles(CWnd* pParent)
    : CDialogLithoParameters(IDD_DIALOG_LITHO_CIRCLES_PARAMETERS, "Polygon parameters",
                             Fields(GetLithoSizeNanometers()), pParent)
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    for (const StoredField_t& stored : STORED)
        if (pIni->HasKey(SECTION, stored.pszKey))
        {
            const double lfValue = pIni->GetNumber(SECTION, stored.pszKey);
            if (std::isfinite(lfValue))
                SetValue(stored.iField, stored.bCount ? std::trunc(lfValue) : lfValue);
        }
}

void CDialogLithoCircles::OnOK()
{
    CDialogLithoParameters::OnOK();
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    for (const StoredField_t& stored : STORED)
        if (stored.bCount)
            pIni->SetInt(SECTION, stored.pszKey, GetRounded(stored.iField));
        else
            pIni->SetNumber(SECTION, stored.pszKey, GetValue(stored.iField));
}

#include "litho/DialogLithoStripe.h"

#include "litho/LithoDesignView.h"
#include "resources/Resource.h"

namespace
{
std::vector<LithoParameterField_t> Fields(double L)
{
    return {
        {IDC_EDIT_LITHO_STRIPE_LENGTH, IDC_SCROLL_LITHO_STRIPE_LENGTH, "Length (nm):", 0.8 * L, 1, 1, 0.1,
         0.01, 0.001, false, 0, false, 0},
        {IDC_EDIT_LITHO_STRIPE_WIDTH, IDC_SCROLL_LITHO_STRIPE_WIDTH, "Width (nm):", 0.1 * L, 1, 1, 0.1, 0.01,
         0.001, false, 0, false, 0},
        {IDC_EDIT_LITHO_STRIPE_SIDES, IDC_SCROLL_LITHO_STRIPE_SIDES, "Lines:", 8, 0, 0, 1, 1, 1, true, 1,
         false, 0},
        {IDC_EDIT_LITHO_STRIPE_ROTATION, IDC_SCROLL_LITHO_STRIPE_ROTATION, "Rotation (Deg):", 0, 2, 0, 5, 1,
         0.1, true, -360, true, 360},
        {IDC_EDIT_LITHO_STRIPE_REPEATS, IDC_SCROLL_LITHO_STRIPE_REPEATS, "Repeats:", 1, 0, 0, 1, 1, 1, true,
         1, false, 0},
    };
}
} // namespace

CDialogLithoStripe::CDialogLithoStripe(CWnd* pParent)
    : CDialogLithoParameters(IDD_DIALOG_LITHO_STRIPE_PARAMETERS, "Stripe parameters",
                             Fields(GetLithoSizeNanometers()), pParent)
{
}

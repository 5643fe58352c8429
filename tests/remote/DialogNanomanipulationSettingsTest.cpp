#include <gtest/gtest.h>

#include <charconv>
#include <string>

#include "acquisition/ManipulationSettings.h"
#include "common/ProgramFolderTest.h"
#include "platform/ui/Dialog.h"
#include "remote/DialogNanomanipulationSettings.h"
#include "resources/Resource.h"

namespace
{
using DialogNanomanipulationSettingsTest = ProgramFolderTest;

// What the dialog showed when it opened.
struct Answer_t
{
    std::string shown;
    std::string caption;
};

int RunDialog(CManipulationSettings* pSettings, const char* pszTyped, int nButton, Answer_t* pAnswer)
{
    SetDialogTestHook(
        [pszTyped, nButton, pAnswer](CDialog* pDialog)
        {
            CString text;
            pDialog->GetDlgItemText(IDC_EDIT_NANOMANIPULATION_SPEED, text);
            pAnswer->shown = text.GetString();
            pDialog->GetWindowText(text);
            pAnswer->caption = text.GetString();
            if (pszTyped != nullptr)
                pDialog->SetDlgItemText(IDC_EDIT_NANOMANIPULATION_SPEED, pszTyped);
            pDialog->SendMessage(WM_COMMAND, static_cast<WPARAM>(nButton), 0);
        });
    CDialogNanomanipulationSettings dialog(pSettings);
    const int nResult = static_cast<int>(dialog.DoModal());
    SetDialogTestHook({});
    return nResult;
}
} // namespace

// The dialog shows the settings' speed; OK stores the typed speed, held at 0.1 at least;
// Cancel stores nothing.
TEST_F(DialogNanomanipulationSettingsTest, OkStoresTheSpeedAndCancelKeepsIt)
{
    ASSERT_TRUE(StartProgram("NanomanipulationSettings"));
    CManipulationSettings settings;
    settings.m_lfSpeed = 12.5;
    struct Case_t
    {
        const char* pszTyped;
        int nButton;
        double lfSpeed;
    };
    const Case_t cases[] = {
        {"250.75", IDOK, 250.75},
        {"40", IDCANCEL, 250.75},
        {"0.05", IDOK, 0.1},
        {"3", IDOK, 3.0},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.pszTyped);
        const double lfBefore = settings.m_lfSpeed;
        Answer_t answer;
        EXPECT_EQ(RunDialog(&settings, c.pszTyped, c.nButton, &answer), c.nButton);
        EXPECT_EQ(answer.caption, "Nanomanipulation Settings");
        // The field writes a point whatever the locale, so its text is read without one.
        double lfShown = -1.0;
        std::from_chars(answer.shown.data(), answer.shown.data() + answer.shown.size(), lfShown);
        EXPECT_DOUBLE_EQ(lfShown, lfBefore) << answer.shown;
        EXPECT_DOUBLE_EQ(settings.m_lfSpeed, c.lfSpeed);
    }
}

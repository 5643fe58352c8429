#include "controls/WizardMessageBoxes.h"

#include <cstring>

#include "controls/ProgramReferences.h"
#include "foundation/MessageBoxes.h"
#include "platform/ui/MessageBox.h"
#include "resources/Resource.h"

namespace
{
// The background effect and its yellow-to-orange colours of both pages.
constexpr int PAGE_BACKGROUND_EFFECT = 2;
constexpr COLORREF PAGE_COLOURS[3] = {0x48D6FF, 0x48D6FF, 0x80FF};
constexpr int NO_TIMEOUT = 0;
constexpr UINT NO_DISABLED_BUTTONS = 0;
constexpr int ADVICE_LINK_SPACES = 86;

constexpr char WIZARD_PAGE[] =
    "<center><h2><font color=black>Acquisition Wizard</font></h2></center><br><hr><br>"
    "<font size ='5'>%s</font><br>";
constexpr char WIZARD_STORE_NAME[] = "Zolt Acquisition Wizard";
constexpr char ADVICE_STORE_NAME[] = "Zolt Boot";
constexpr char MAILTO_SETTING[] = "mailto: ";

bool IsOneIcon(UINT icon)
{
    return icon == MB_ICONERROR || icon == MB_ICONQUESTION || icon == MB_ICONWARNING ||
           icon == MB_ICONINFORMATION || icon == MB_USERICON;
}

// The text without the marks that only lay it out.
CString WithoutLayoutMarks(CString text)
{
    for (const char* pszMark : {"<center>", "</center>", "<br>"})
        text.Replace(pszMark, "");
    return text;
}

// The address of a setting that may carry its mail target prefix.
CString WithoutPrefix(const CString& strText, const char* pszPrefix)
{
    const int iLength = static_cast<int>(std::strlen(pszPrefix));
    return strText.Left(iLength) == pszPrefix ? strText.Mid(iLength) : strText;
}

CString WithoutScheme(const CString& strAddress)
{
    const int iScheme = strAddress.Find("://");
    return iScheme >= 0 ? strAddress.Mid(iScheme + 3) : strAddress;
}
} // namespace

int ShowWizardMessageBox(const CString& text, const CString& caption, UINT type, UINT icon, WORD userIconId,
                         int buttonSet, bool* pbDontShowAgain)
{
    CString strPage;
    strPage.Format(WIZARD_PAGE, text.GetString());
    MessageBoxButtonTexts_t buttonTexts;
    const MessageBoxButtonTexts_t* pButtonTexts = nullptr;
    if (buttonSet == WIZARD_BUTTONS_EXIT_CONTINUE)
    {
        buttonTexts = {{IDYES, "Exit Wizard"}, {IDNO, "Continue"}};
        pButtonTexts = &buttonTexts;
    }
    else if (buttonSet == WIZARD_BUTTONS_START_CANCEL)
    {
        buttonTexts = {{IDYES, "Start Wizard"}, {IDNO, "Cancel"}};
        pButtonTexts = &buttonTexts;
    }
    else
        type |= MB_NORESOURCE;
    if (IsOneIcon(icon))
        type |= icon;
    return ZoltMessageBox(strPage, caption, type, pbDontShowAgain, userIconId, PAGE_BACKGROUND_EFFECT,
                          PAGE_COLOURS, WIZARD_STORE_NAME, pButtonTexts, NO_TIMEOUT, NO_DISABLED_BUTTONS,
                          WithoutLayoutMarks(text));
}

CString GetSimulationModeAdviceText()
{
    const CString strContact = WithoutPrefix(GetProgramContactAddress(), MAILTO_SETTING);
    const CString strWeb = GetProgramWebAddress();
    CString strIcon;
    strIcon.Format("<icon idres=%d width=708 height=440></br></br>", IDI_ICON_SYSTEM_NOT_FOUND);
    CString strSpaces;
    for (int i = 0; i < ADVICE_LINK_SPACES; ++i)
        strSpaces += " ";
    return CString("<center><h2><font color=black>Zolt Advice</font></h2></center><br>") + "<hr><br><br>" +
           strIcon + "<font size ='5'>" + "<a href=\"mailto:" + strContact + "\">" + strContact + "</a>" +
           strSpaces + "<a href=\"" + strWeb + "\">" + WithoutScheme(strWeb) + "</a>" + "</font></br>" +
           "<center><font size ='6'>Acquisition will continue in Simulation Mode.</font></center>";
}

void ShowSimulationModeAdvice()
{
    const MessageBoxButtonTexts_t noTexts;
    ZoltMessageBox(GetSimulationModeAdviceText(), MESSAGE_BOX_PRODUCT_NAME, MB_OK, nullptr, 0,
                   PAGE_BACKGROUND_EFFECT, PAGE_COLOURS, ADVICE_STORE_NAME, &noTexts, NO_TIMEOUT,
                   NO_DISABLED_BUTTONS, CString());
}

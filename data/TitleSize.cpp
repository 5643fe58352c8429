#include "data/TitleSize.h"

#include "data/ZoltImage.h"

void UpdateTitleSize(CZoltImage* pImage)
{
    if (!pImage)
        return;
    const CString title = pImage->GetTitle();
    const int open = title.ReverseFind('(');
    const int close = title.ReverseFind(')');
    if (open < 0 || close < 0)
        return;
    const CMeasure x = pImage->GetXAmplitude().GetNormalized();
    const CMeasure y = pImage->GetYAmplitude().GetNormalized();
    CString newTitle;
    newTitle.Format("%s(%.1lf%s x %.1lf%s)%s", title.Left(open).GetString(), x.GetValue(""),
                    x.GetUnit().GetString(), y.GetValue(""), y.GetUnit().GetString(),
                    title.Mid(close + 1).GetString());
    pImage->SetTitle(newTitle);
}

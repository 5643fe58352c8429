#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>

#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "ui/FrameTest.h"

namespace
{
constexpr UINT IDD_RADIOS = 0x7B21;
// Two groups of automatic radio buttons, the second started by WS_GROUP right after the first;
// a check box, then one automatic radio button after it without WS_GROUP; a plain radio button.
constexpr UINT IDC_A1 = 0x7B31, IDC_A2 = 0x7B32, IDC_A3 = 0x7B33;
constexpr UINT IDC_B1 = 0x7B41, IDC_B2 = 0x7B42;
constexpr UINT IDC_CHECK = 0x7B51, IDC_C1 = 0x7B52, IDC_MANUAL = 0x7B53;
// A group of push-like automatic radio buttons.
constexpr UINT IDC_P1 = 0x7B61, IDC_P2 = 0x7B62;

class CRadiosDialog : public CDialog
{
public:
    CRadiosDialog() : CDialog(IDD_RADIOS)
    {
        SetTemplateSize(200, 200);
        AddItem("Button", "A1", BS_AUTORADIOBUTTON | WS_GROUP, {10, 10, 90, 25}, IDC_A1);
        AddItem("Button", "A2", BS_AUTORADIOBUTTON, {10, 30, 90, 45}, IDC_A2);
        AddItem("Button", "A3", BS_AUTORADIOBUTTON, {10, 50, 90, 65}, IDC_A3);
        AddItem("Button", "B1", BS_AUTORADIOBUTTON | WS_GROUP, {100, 10, 190, 25}, IDC_B1);
        AddItem("Button", "B2", BS_AUTORADIOBUTTON, {100, 30, 190, 45}, IDC_B2);
        AddItem("Button", "Check", BS_AUTOCHECKBOX, {10, 80, 90, 95}, IDC_CHECK);
        AddItem("Button", "C1", BS_AUTORADIOBUTTON, {10, 100, 90, 115}, IDC_C1);
        AddItem("Button", "Manual", BS_RADIOBUTTON, {10, 120, 90, 135}, IDC_MANUAL);
        AddItem("Button", "P1", BS_AUTORADIOBUTTON | BS_PUSHLIKE | WS_GROUP, {10, 140, 40, 155}, IDC_P1);
        AddItem("Button", "P2", BS_AUTORADIOBUTTON | BS_PUSHLIKE, {50, 140, 80, 155}, IDC_P2);
    }
};

class RadioGroupTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        ASSERT_TRUE(m_dialog.Create(IDD_RADIOS));
    }
    void TearDown() override
    {
        m_dialog.DestroyWindow();
        FrameTest::TearDown();
    }

    void Click(UINT nID)
    {
        auto* pButton =
            qobject_cast<QAbstractButton*>(m_dialog.GetDlgItem(static_cast<int>(nID))->GetWidget());
        ASSERT_NE(pButton, nullptr);
        pButton->click();
    }
    // The checked buttons, by their texts.
    std::string Checked()
    {
        std::string strChecked;
        for (const UINT nID :
             {IDC_A1, IDC_A2, IDC_A3, IDC_B1, IDC_B2, IDC_CHECK, IDC_C1, IDC_MANUAL, IDC_P1, IDC_P2})
        {
            auto* pButton = dynamic_cast<CButton*>(m_dialog.GetDlgItem(static_cast<int>(nID)));
            if (pButton && pButton->GetCheck() == BST_CHECKED)
            {
                CString strText;
                pButton->GetWindowText(strText);
                strChecked += std::string(strText.GetString()) + " ";
            }
        }
        return strChecked;
    }

    CRadiosDialog m_dialog;
};
} // namespace

TEST_F(RadioGroupTest, AClickChecksItsRadioButtonAndClearsOnlyTheOthersOfItsGroup)
{
    struct Step
    {
        UINT nClicked;
        std::string strChecked;
    };
    const std::vector<Step> steps = {
        {IDC_A1, "A1 "},
        {IDC_A2, "A2 "},
        // A checked automatic radio button stays checked when clicked again.
        {IDC_A2, "A2 "},
        // WS_GROUP starts a group of its own.
        {IDC_B2, "A2 B2 "},
        {IDC_A3, "A3 B2 "},
        {IDC_B1, "A3 B1 "},
        // A control of another kind ends a run of radio buttons.
        {IDC_CHECK, "A3 B1 Check "},
        {IDC_C1, "A3 B1 Check C1 "},
        // A radio button that is not automatic waits for the program.
        {IDC_MANUAL, "A3 B1 Check C1 "},
    };
    for (const Step& step : steps)
    {
        Click(step.nClicked);
        EXPECT_EQ(Checked(), step.strChecked) << "after a click on " << step.nClicked;
    }
}

TEST_F(RadioGroupTest, AClickBesideTheTextOfAWideBoxTicksItAsAClickOnItsText)
{
    QWidget* pWidget = m_dialog.GetDlgItem(static_cast<int>(IDC_CHECK))->GetWidget();
    // Far right of the window, where the short text "Check" does not reach.
    const QPointF at(pWidget->width() - 3, pWidget->height() / 2.0);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
    {
        QMouseEvent event(type, at, pWidget->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(pWidget, &event);
    }
    EXPECT_EQ(Checked(), "Check ");
}

TEST_F(RadioGroupTest, APushLikeRadioButtonIsAPushButtonThatKeepsTheRuleOfItsGroup)
{
    for (const UINT nID : {IDC_P1, IDC_P2})
    {
        auto* pButton = qobject_cast<QPushButton*>(m_dialog.GetDlgItem(static_cast<int>(nID))->GetWidget());
        ASSERT_NE(pButton, nullptr) << "a push-like radio button is drawn as a push button";
        EXPECT_TRUE(pButton->isCheckable());
    }
    Click(IDC_A1);
    Click(IDC_P2);
    EXPECT_EQ(Checked(), "A1 P2 ");
    Click(IDC_P1);
    EXPECT_EQ(Checked(), "A1 P1 ");
    // Pressed again it stays pressed.
    Click(IDC_P1);
    EXPECT_EQ(Checked(), "A1 P1 ");
}

TEST_F(RadioGroupTest, BMClickTicksAnEnabledBoxAsTheMouseWouldAndLeavesADisabledOneAlone)
{
    CWnd* pCheck = m_dialog.GetDlgItem(static_cast<int>(IDC_CHECK));
    ASSERT_NE(pCheck, nullptr);
    pCheck->SendMessage(BM_CLICK, 0, 0);
    EXPECT_EQ(Checked(), "Check ");
    pCheck->SendMessage(BM_CLICK, 0, 0);
    EXPECT_EQ(Checked(), "");
    pCheck->EnableWindow(FALSE);
    pCheck->SendMessage(BM_CLICK, 0, 0);
    EXPECT_EQ(Checked(), "");
}

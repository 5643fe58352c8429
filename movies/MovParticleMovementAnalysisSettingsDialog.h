#pragma once

#include <memory>

#include "movies/ParticleMovement.h"
#include "platform/win/String.h"
#include "shell/ZoltDialog.h"

class CImageMovie;
class CNumericEdit;

// "Particle Movement Automatic Calculation Parameters": how the movie window follows a particle
// from frame to frame (reference frame, method, corrections, radius and weights, frame by frame or
// continuous) and the sizes of the track's symbols, which the main settings file keeps. GUI thread
// only.
class CMovParticleMovementAnalysisSettingsDialog : public CZoltDialog
{
public:
    static constexpr const char* KEY_LINE_WIDTH = "Particle movement analysis line width";
    static constexpr const char* KEY_CROSS_WIDTH = "Particle movement analysis cross width";
    static constexpr const char* KEY_CROSS_LENGTH = "Particle movement analysis cross length";
    static constexpr const char* KEY_REPRESENTATION_TYPE =
        "Particle movement analysis representation parameters type";
    static constexpr const char* REPRESENTATION_AUTO = "auto";
    static constexpr const char* REPRESENTATION_USER = "user";
    static constexpr int DEFAULT_LINE_WIDTH = 3;
    static constexpr int DEFAULT_CROSS_WIDTH = 4;
    static constexpr int DEFAULT_CROSS_LENGTH = 6;

    CMovParticleMovementAnalysisSettingsDialog(const CImageMovie* pMovie, CWnd* pParent);
    ~CMovParticleMovementAnalysisSettingsDialog() override;

    const char* GetRuntimeClassName() const override { return "CMovParticleMovementAnalysisSettingsDialog"; }
    BOOL OnInitDialog() override;
    void OnOK() override;

    // The settings chosen, the influence radius still in the unit of its label.
    const ParticleAnalysisSettings_t& GetSettings() const { return m_settings; }
    double GetInfluenceRadius() const { return m_lfInfluenceRadius; }
    CString GetRadiusUnit() const { return m_strRadiusUnit; }
    double GetRadiusLimit() const { return m_lfRadiusLimit; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnHScrollMessage(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // The controls that follow the check boxes and radio buttons.
    void ApplyChoices();
    void Enable(UINT nID, bool bEnable);

    const CImageMovie* m_pMovie;
    ParticleAnalysisSettings_t m_settings;
    double m_lfInfluenceRadius = 1.0;
    double m_lfRadiusLimit = 1.0;
    CString m_strRadiusUnit;
    std::unique_ptr<CNumericEdit> m_pEditRadius;
    std::unique_ptr<CNumericEdit> m_pEditSmooth;
    std::unique_ptr<CNumericEdit> m_pEditEmphasize;
    std::unique_ptr<CNumericEdit> m_pEditLineWidth;
    std::unique_ptr<CNumericEdit> m_pEditCrossWidth;
    std::unique_ptr<CNumericEdit> m_pEditCrossLength;
};

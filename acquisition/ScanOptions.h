#pragma once

// The scan options, as far as the lithography asks for them yet.
class CScanOptions
{
public:
    virtual ~CScanOptions() = default;

    // The lithography's set-point unit leaves the feedback input's gain out.
    bool m_bIgnoreInputGain = false;
};

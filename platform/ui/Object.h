#pragma once

// The root of the program's serialisable objects: a class answers its run-time class name, and a
// class that readers create by name offers a static CreateObject. There is no archive: each
// class writes its own files.
class CObject
{
public:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
    virtual ~CObject() = default;

    virtual const char* GetRuntimeClassName() const { return "CObject"; }
};

#pragma once

class CCmdTarget;

// What the document templates need to make documents, frames and views of a class they only know
// by its description: the class's name and a factory that makes an empty object of it (null
// without memory). Classes declared creatable are also found by their name.
struct CRuntimeClass
{
    const char* m_lpszClassName;
    CCmdTarget* (*m_pfnCreateObject)();

    // A new object owned by the caller; null without a factory or without memory.
    CCmdTarget* CreateObject() const;
    // The creatable class of that name; null when none is known.
    static const CRuntimeClass* FromName(const char* lpszClassName);
};

// Made once per creatable class (IMPLEMENT_DYNCREATE), so that FromName knows it.
class CRuntimeClassRegistration
{
public:
    explicit CRuntimeClassRegistration(const CRuntimeClass* pClass);
};

// In the class declaration.
#define DECLARE_DYNCREATE(class_name)                                                                        \
public:                                                                                                      \
    static const CRuntimeClass class##class_name;                                                            \
    static CCmdTarget* CreateObject();

// In the source file of the class.
#define IMPLEMENT_DYNCREATE(class_name)                                                                      \
    const CRuntimeClass class_name::class##class_name = {#class_name, &class_name::CreateObject};            \
    CCmdTarget* class_name::CreateObject()                                                                   \
    {                                                                                                        \
        return new (std::nothrow) class_name;                                                                \
    }                                                                                                        \
    static const CRuntimeClassRegistration s_runtimeClassRegistration##class_name(                           \
        &class_name::class##class_name);

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

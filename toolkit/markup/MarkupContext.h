// MarkupContext.h: CKitMarkupContext, the environment a markup tree lives in.
// This holds the part the builder needs: creating objects (binding input
// elements to the context) and the reference count. No Windows header.
#pragma once

#include <atomic>

class CKitMarkupInputElement;
class CKitMarkupObject;
class CKitMarkupType;

class CKitMarkupContext {
public:
    // Runs InitializeMarkupTypes (once per process).
    CKitMarkupContext();
    virtual ~CKitMarkupContext();
    CKitMarkupContext(const CKitMarkupContext&) = delete;
    CKitMarkupContext& operator=(const CKitMarkupContext&) = delete;

    long AddRef();
    // A count already at 0 is left alone; at 0 the context deletes itself.
    long Release();
    long GetRefCount() const { return m_nRefCount.load(); }

    // A new object of the type (one reference) or null; an input element is
    // bound to this context, which it holds a reference on.
    CKitMarkupObject* CreateMarkupObject(CKitMarkupType* pType);
    // Called by an input element that is being destroyed.
    virtual void OnElementReleased(CKitMarkupInputElement* pElement);

private:
    std::atomic<long> m_nRefCount{1};
};

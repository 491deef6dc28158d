// MarkupContext.cpp: object creation and reference counting of the context.
#include "toolkit/markup/MarkupContext.h"

#include "toolkit/markup/MarkupElements.h"

CKitMarkupContext::CKitMarkupContext() { InitializeMarkupTypes(); }

CKitMarkupContext::~CKitMarkupContext() = default;

long CKitMarkupContext::AddRef() { return ++m_nRefCount; }

long CKitMarkupContext::Release() {
    long count = m_nRefCount.load();
    do {
        if (count == 0) return 0;
    } while (!m_nRefCount.compare_exchange_weak(count, count - 1));
    if (count - 1 == 0) delete this;
    return count - 1;
}

CKitMarkupObject* CKitMarkupContext::CreateMarkupObject(CKitMarkupType* pType) {
    CKitMarkupObject* pObject = pType ? pType->CreateObject() : nullptr;
    if (CKitMarkupInputElement* pElement = MarkupCast<CKitMarkupInputElement>(pObject)) {
        pElement->SetMarkupContext(this);
        AddRef();
    }
    return pObject;
}

void CKitMarkupContext::OnElementReleased(CKitMarkupInputElement* pElement) {
    pElement->SetMarkupContext(nullptr);
    Release();
}

// PropExchange.h: property exchange — objects describe their state once as
// named, typed values and named child sections, and the same code writes or
// reads depending on the direction. CKitPropExchange is the abstract
// exchange with the named-store encodings (blocks as letters, counts, class
// names); CKitPropExchangeArchive maps every value onto a platform archive
// in call order; CKitPropExchangeEnumerator walks numbered child sections.
#pragma once
#include <windows.h>

#include "platform/core/CString.h"
#include "platform/core/CmdTarget.h"
#include "platform/core/CollectionElements.h"

class CArchive;

// Value type codes.
enum KitPropType {
    KIT_PROP_I2 = 2,
    KIT_PROP_I4 = 3,
    KIT_PROP_R4 = 4,
    KIT_PROP_R8 = 5,
    KIT_PROP_CY = 6,
    KIT_PROP_DATE = 7,
    KIT_PROP_BOOL = 11,
    KIT_PROP_VARIANT = 12,
    KIT_PROP_UI1 = 17,
    KIT_PROP_TEXT = 30,
    KIT_PROP_RECT = 100,
    KIT_PROP_SIZE = 101
};

class CKitPropExchangeEnumerator;
class CKitCommandBarSite;

// What one whole save or load shares: whether each bar's original controls
// are written too, and the site that loaded bars belong to.
struct CKitPropExchangeParam {
    BOOL bSaveOriginalControls = FALSE;
    CKitCommandBarSite* pSite = nullptr;
};

class CKitPropExchange : public CCmdTarget {
    DECLARE_DYNAMIC(CKitPropExchange)
public:
    CKitPropExchange();

    // Attributes
    BOOL IsLoading() const { return m_bLoading; }
    BOOL IsStoring() const { return !m_bLoading; }
    int GetSchema() const { return m_nSchema; }
    void SetSchema(int nSchema) { m_nSchema = nSchema; }
    BOOL IsChild() const { return m_bChild; }
    BOOL IsExtraFlag() const { return m_bExtraFlag; }
    void* m_pOwner;
    void* m_pSecondOwner;
    CKitPropExchangeParam* m_pParam;  // shared by the sections; may be null

    // Operations (the named store's forms in the base; see the archive's)
    virtual BOOL ExchangeProp(LPCWSTR pszPropName, int nType, void* pValue, const void* pDefault = nullptr) = 0;
    virtual BOOL ExchangeBlob(LPCWSTR pszPropName, BYTE*& pData, DWORD& nBytes);
    virtual BOOL ExchangeRuntimeClass(LPCWSTR pszPropName, CRuntimeClass*& pClass, CRuntimeClass* pDefaultClass);
    virtual BOOL ExchangeObjectInstance(CObject*& pObject, CRuntimeClass* pObjectRuntime);
    virtual CArchive* GetArchive(LPCWSTR pszPropName);
    virtual void ReleaseArchive(LPCWSTR pszPropName, CArchive* pArchive);
    virtual CKitPropExchange* GetSection(LPCWSTR pszSection) = 0;
    virtual void SetExtraFlag();
    virtual void WriteCount(DWORD dwCount);
    virtual DWORD ReadCount();
    virtual void Write(LPCWSTR pszPropName, const void* lpBuf, UINT nCount);
    virtual UINT Read(LPCWSTR pszPropName, void* lpBuf, UINT nCount);
    virtual BOOL IsSkipDefaultsAllowed() { return TRUE; }
    virtual BOOL IsBinaryStream() { return FALSE; }
    virtual BOOL OnBeforeExchange();
    virtual CKitPropExchangeEnumerator* GetEnumerator(LPCWSTR pszSection);
    virtual void ExchangeSchema();

    // Implementation
    void InheritFrom(const CKitPropExchange* pParent);

protected:
    BOOL m_bLoading;
    int m_nSchema;
    BOOL m_bChild;
    BOOL m_bExtraFlag;
    BOOL m_bBegun;
    BOOL m_bFlagA;
    BOOL m_bFlagB;
};

class CKitPropExchangeArchive : public CKitPropExchange {
    DECLARE_DYNAMIC(CKitPropExchangeArchive)
public:
    explicit CKitPropExchangeArchive(CArchive& ar);

    BOOL ExchangeProp(LPCWSTR pszPropName, int nType, void* pValue, const void* pDefault = nullptr) override;
    BOOL ExchangeBlob(LPCWSTR pszPropName, BYTE*& pData, DWORD& nBytes) override;
    BOOL ExchangeRuntimeClass(LPCWSTR pszPropName, CRuntimeClass*& pClass, CRuntimeClass* pDefaultClass) override;
    BOOL ExchangeObjectInstance(CObject*& pObject, CRuntimeClass* pObjectRuntime) override;
    CArchive* GetArchive(LPCWSTR pszPropName) override;
    void ReleaseArchive(LPCWSTR pszPropName, CArchive* pArchive) override;
    CKitPropExchange* GetSection(LPCWSTR pszSection) override;
    void WriteCount(DWORD dwCount) override;
    DWORD ReadCount() override;
    void Write(LPCWSTR pszPropName, const void* lpBuf, UINT nCount) override;
    UINT Read(LPCWSTR pszPropName, void* lpBuf, UINT nCount) override;
    BOOL IsSkipDefaultsAllowed() override { return FALSE; }
    BOOL IsBinaryStream() override { return TRUE; }
    void ExchangeSchema() override;

protected:
    CArchive* m_pArchive;
};

class CKitPropExchangeEnumerator {
public:
    CKitPropExchangeEnumerator(CKitPropExchange* pContainer, LPCWSTR pszSection);
    virtual ~CKitPropExchangeEnumerator() = default;
    CKitPropExchangeEnumerator(const CKitPropExchangeEnumerator&) = delete;
    CKitPropExchangeEnumerator& operator=(const CKitPropExchangeEnumerator&) = delete;

    virtual POSITION GetPosition(DWORD dwCount = 0, BOOL bCompactMode = TRUE);
    virtual CKitPropExchange* GetNext(POSITION& pos);
    virtual DWORD GetCount() const { return m_nCount; }

protected:
    CKitPropExchange* m_pContainer;
    CString m_strSectionName;
    DWORD m_nCount;
};

// Holders that release a section or delete an enumerator at the end of a scope.
class CKitPropExchangeSection {
public:
    explicit CKitPropExchangeSection(CKitPropExchange* pSection) : m_pSection(pSection) {}
    ~CKitPropExchangeSection()
    {
        if (m_pSection != nullptr)
            m_pSection->InternalRelease();
    }
    CKitPropExchangeSection(const CKitPropExchangeSection&) = delete;
    CKitPropExchangeSection& operator=(const CKitPropExchangeSection&) = delete;
    CKitPropExchange* operator->() const { return m_pSection; }
    operator CKitPropExchange*() const { return m_pSection; }

private:
    CKitPropExchange* m_pSection;
};

class CKitPropExchangeEnumeratorPtr {
public:
    explicit CKitPropExchangeEnumeratorPtr(CKitPropExchangeEnumerator* p) : m_p(p) {}
    ~CKitPropExchangeEnumeratorPtr() { delete m_p; }
    CKitPropExchangeEnumeratorPtr(const CKitPropExchangeEnumeratorPtr&) = delete;
    CKitPropExchangeEnumeratorPtr& operator=(const CKitPropExchangeEnumeratorPtr&) = delete;
    CKitPropExchangeEnumerator* operator->() const { return m_p; }

private:
    CKitPropExchangeEnumerator* m_p;
};

// What object code calls; each answers 0 for a null exchange.
BOOL AFXAPI ExchangeBoolProperty(CKitPropExchange* pPX, LPCWSTR pszPropName, BOOL& bValue, BOOL bDefault);
BOOL AFXAPI ExchangeIntProperty(CKitPropExchange* pPX, LPCWSTR pszPropName, int& nValue, int nDefault);
BOOL AFXAPI ExchangeIntValue(CKitPropExchange* pPX, LPCWSTR pszPropName, int& nValue);
BOOL AFXAPI ExchangeRectProperty(CKitPropExchange* pPX, LPCWSTR pszPropName, RECT& rcValue, int nLeft, int nTop,
    int nRight, int nBottom);
BOOL AFXAPI ExchangeSizeProperty(CKitPropExchange* pPX, LPCWSTR pszPropName, SIZE& szValue, int cx, int cy);
BOOL AFXAPI ExchangeTextProperty(CKitPropExchange* pPX, LPCWSTR pszPropName, CString& strValue, LPCWSTR lpszDefault);
BOOL AFXAPI ExchangeTextValue(CKitPropExchange* pPX, LPCWSTR pszPropName, CString& strValue);
BOOL AFXAPI ExchangeClassProperty(CKitPropExchange* pPX, LPCWSTR pszPropName, CRuntimeClass*& pClass,
    CRuntimeClass* pDefaultClass);
BOOL AFXAPI ExchangeBlobProperty(CKitPropExchange* pPX, LPCWSTR pszPropName, BYTE*& pData, DWORD& nBytes);
BOOL AFXAPI ExchangeSerializedObject(CKitPropExchange* pPX, LPCWSTR pszPropName, CObject* pObject);

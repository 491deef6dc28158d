// MarkupBuilder.cpp: the token loop of a parse, attribute conversion, markup
// extensions and the system colour cache.
#include "toolkit/markup/MarkupBuilder.h"

#include "toolkit/markup/MarkupContext.h"
#include "toolkit/markup/MarkupElements.h"
#include "toolkit/markup/MarkupParser.h"
#include "toolkit/markup/MarkupProperty.h"
#include "toolkit/markup/MarkupSystemColors.h"
#include "toolkit/markup/MarkupValues.h"

#include <cwchar>

namespace {

// Releases an object on scope exit unless it was handed on.
class HeldReference {
public:
    explicit HeldReference(CKitMarkupObject* p) : m_p(p) {}
    ~HeldReference() {
        if (m_p) m_p->Release();
    }
    // A copy would release the same reference a second time at its own scope exit.
    HeldReference(const HeldReference&) = delete;
    HeldReference& operator=(const HeldReference&) = delete;
    CKitMarkupObject* Get() const { return m_p; }
    // Hands the reference to the caller. With the pointer cleared, the destructor has nothing left
    // to release.
    CKitMarkupObject* Detach() {
        CKitMarkupObject* p = m_p;
        m_p = nullptr;
        return p;
    }

private:
    CKitMarkupObject* m_p;
};

bool StartsWith(const wchar_t* text, const wchar_t* prefix) { return wcsncmp(text, prefix, wcslen(prefix)) == 0; }

// One row of the table below: the name as it stands between "SystemColors." and the suffix, and
// its Win32 system colour index.
struct SystemColorName {
    const wchar_t* name;
    int index;
};

// The order of the rows matters. The lookup compares only as many characters as the markup gives
// and takes the first hit, so a name that begins another one must stand before it: "Control"
// before "ControlDark", "Menu" before "MenuBar", "Window" before "WindowFrame". Indexes run from 0
// to 30, and 25 has no name here.
const SystemColorName kSystemColorNames[] = {
    {L"ActiveBorder", 10},
    {L"ActiveCaption", 2},
    {L"ActiveCaptionText", 9},
    {L"AppWorkspace", 12},
    {L"Control", 15},
    {L"ControlDark", 16},
    {L"ControlDarkDark", 21},
    {L"ControlLight", 22},
    {L"ControlLightLight", 20},
    {L"ControlText", 18},
    {L"Desktop", 1},
    {L"GradientActiveCaption", 27},
    {L"GradientInactiveCaption", 28},
    {L"GrayText", 17},
    {L"Highlight", 13},
    {L"HighlightText", 14},
    {L"HotTrack", 26},
    {L"InactiveBorder", 11},
    {L"InactiveCaption", 3},
    {L"InactiveCaptionText", 19},
    {L"Info", 24},
    {L"InfoText", 23},
    {L"Menu", 4},
    {L"MenuBar", 30},
    {L"MenuHighlight", 29},
    {L"MenuText", 7},
    {L"ScrollBar", 0},
    {L"Window", 5},
    {L"WindowFrame", 6},
    {L"WindowText", 8},
};

// Block numbers of the system colour cache. ResolveStatic picks one by suffix and
// GetCachedSystemObject uses it to find the slot, so kBlockCount must grow with any new block or
// the array becomes too short.
constexpr int kBlockBrush = 0, kBlockColor = 1, kBlockBrushKey = 2, kBlockColorKey = 3, kBlockCount = 4;

}  // namespace

// lpszName need not end after nLength characters: ResolveStatic passes a pointer into
// "WindowTextBrushKey" with length 10, and only "WindowText" is compared, which gives 8.
int MarkupSystemColorIndex(const wchar_t* lpszName, size_t nLength) {
    for (const SystemColorName& entry : kSystemColorNames) {
        if (wcsncmp(entry.name, lpszName, nLength) == 0) return entry.index;
    }
    return -1;
}

CKitMarkupBuilder::CKitMarkupBuilder(CKitMarkupContext* pContext) : m_pContext(pContext) {}

CKitMarkupBuilder::~CKitMarkupBuilder() {
    ReleaseStack();
    if (m_pSystemColors) {
        for (int i = 0; i < kBlockCount * kSystemColorCount; ++i) {
            // Slots are filled one at a time on first use, so many may still be null. The cache
            // gives back only its own reference, and objects handed out earlier live on with their
            // users.
            if (m_pSystemColors[i]) m_pSystemColors[i]->Release();
        }
        delete[] m_pSystemColors;
    }
}

void CKitMarkupBuilder::ThrowBuilderException(const wchar_t* lpszMessage) {
    // The exception is thrown as a pointer to a heap object. Parse catches it by that pointer and
    // calls Delete; code that calls ConvertValue outside a parse has to do the same.
    throw new CKitMarkupBuilderException(lpszMessage);
}

void CKitMarkupBuilder::ReleaseStack() {
    std::vector<CKitMarkupObject*> stack;
    // The member is emptied before the first Release, so code that runs while an object goes away
    // cannot meet half-released entries. Objects are then released innermost first.
    stack.swap(m_stack);
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) (*it)->Release();
}

// ---------------------------------------------------------------------------
// Lookups and conversion

CKitMarkupObject* CKitMarkupBuilder::CreateObjectByTag(const wchar_t* lpszTag) {
    CKitMarkupType* pType = FindTypeByTag(lpszTag);
    if (!pType) return nullptr;
    // Going through the context ties input elements to it and counts a reference on it for each.
    // Without a context the object is made directly and stays unbound. An unknown tag gives null,
    // which OnStartTag turns into an error.
    return m_pContext ? m_pContext->CreateMarkupObject(pType) : pType->CreateObject();
}

CKitMarkupDependencyProperty* CKitMarkupBuilder::FindAttributeProperty(const CKitMarkupType* pType,
                                                                       const wchar_t* lpszName) {
    if (!lpszName) return nullptr;
    // A name with a dot, "Owner.Name", is looked up on the type named before the dot and not on
    // the element's own type. This lets an element carry a property that another type defines.
    if (const wchar_t* pDot = wcschr(lpszName, L'.')) {
        std::wstring owner(lpszName, pDot);
        CKitMarkupType* pOwner = FindTypeByTag(owner.c_str());
        return pOwner ? CKitMarkupDependencyProperty::FindProperty(pOwner, pDot + 1) : nullptr;
    }
    return CKitMarkupDependencyProperty::FindProperty(pType, lpszName);
}

CKitMarkupObject* CKitMarkupBuilder::ConvertValue(CKitMarkupDependencyProperty* pProperty, CKitMarkupObject* pValue) {
    CKitMarkupPropertyMetadata* pMetadata = pProperty->GetMetadata();
    if (pMetadata && pMetadata->m_pfnConverter) {
        // The property's own converter has the first say. A null result is no failure yet: the
        // property type then gets its try below.
        if (CKitMarkupObject* pResult = pMetadata->m_pfnConverter(this, pValue)) return pResult;
    }
    CKitMarkupType* pValueType = pProperty->GetPropertyType();
    // Conversion is a method of the target type, so an empty object of that type is made just to
    // call ConvertFrom on it. It is released when the block ends, so the result needs a reference
    // of its own.
    CKitMarkupObject* pPrototype = m_pContext ? m_pContext->CreateMarkupObject(pValueType)
                                              : (pValueType ? pValueType->CreateObject() : nullptr);
    if (pPrototype) {
        HeldReference prototype(pPrototype);
        if (CKitMarkupObject* pResult = pPrototype->ConvertFrom(this, pValue)) return pResult;
    }
    std::wstring message = MarkupFormat(L"Cannot convert string in attribute '%ls' to object of type '%ls'",
                                        pProperty->GetName(), pValueType ? pValueType->GetClassName() : L"");
    ThrowBuilderException(message.c_str());
}

// ---------------------------------------------------------------------------
// System colours

CKitMarkupObject* CKitMarkupBuilder::GetCachedSystemObject(int nBlock, int nIndex) {
    // An index out of range gives null instead of an exception, and ResolveResource relies on this
    // to go on to its "Cannot find resource" error.
    if (nIndex < 0 || nIndex >= kSystemColorCount) return nullptr;
    if (!m_pSystemColors) m_pSystemColors = new CKitMarkupObject*[kBlockCount * kSystemColorCount]();
    // The slot is block times 31 plus index: the brush key of "Window" (5) is 2 * 31 + 5 = 67 of
    // 124 slots. The array is created zeroed, so null means not made yet.
    CKitMarkupObject*& slot = m_pSystemColors[nBlock * kSystemColorCount + nIndex];
    if (!slot) {
        switch (nBlock) {
        case kBlockBrush: {
            auto* pBrush = new CKitMarkupSolidColorBrush();
            // The colour is read when the slot is first filled and kept as long as the builder
            // lives. Users share the one cached object, so a change made to it shows for each of
            // them.
            pBrush->SetValue(CKitMarkupSolidColorBrush::m_pColorProperty,
                             new CKitMarkupColor(MarkupGetSysColor(nIndex)));
            slot = pBrush;
            break;
        }
        case kBlockColor:
            slot = new CKitMarkupColor(MarkupGetSysColor(nIndex));
            break;
        case kBlockBrushKey:
            slot = new CKitMarkupBrushKey(nIndex);
            break;
        default:
            slot = new CKitMarkupColorKey(nIndex);
            break;
        }
    }
    // The cache keeps the first reference and the caller gets this one. Without it, the caller's
    // Release would destroy an object the slot still points to.
    slot->AddRef();
    return slot;
}

CKitMarkupObject* CKitMarkupBuilder::GetSystemColorBrush(int nIndex) { return GetCachedSystemObject(kBlockBrush, nIndex); }
CKitMarkupObject* CKitMarkupBuilder::GetSystemColor(int nIndex) { return GetCachedSystemObject(kBlockColor, nIndex); }
CKitMarkupObject* CKitMarkupBuilder::GetSystemBrushKey(int nIndex) {
    return GetCachedSystemObject(kBlockBrushKey, nIndex);
}
CKitMarkupObject* CKitMarkupBuilder::GetSystemColorKey(int nIndex) {
    return GetCachedSystemObject(kBlockColorKey, nIndex);
}

// ---------------------------------------------------------------------------
// Attribute values and markup extensions

CKitMarkupObject* CKitMarkupBuilder::ReadAttributeValue(const wchar_t* lpszText) {
    // A leading "{}" marks the rest as plain text, so a value may itself begin with a brace:
    // "{}{abc}" becomes the string "{abc}".
    if (lpszText[0] == L'{' && lpszText[1] == L'}') return CreateStringValue(lpszText + 2);
    if (lpszText[0] == L'{') {
        if (CKitMarkupObject* pResult = ResolveExtension(lpszText)) return pResult;
    }
    return CreateStringValue(lpszText);
}

CKitMarkupObject* CKitMarkupBuilder::ResolveExtension(const wchar_t* lpszText) {
    // An extension's argument may be an extension again: the nesting is
    // bounded, so a hostile attribute cannot recurse without end.
    struct DepthCount {
        // Counts by reference and undoes it in the destructor, so the depth is right again on a
        // return as well as on a throw. The recursion it bounds runs through ResolveResource and
        // ReadAttributeValue; the ninth nested level throws.
        int& depth;
        explicit DepthCount(int& d) : depth(d) { ++depth; }
        ~DepthCount() { --depth; }
    } depth(m_nExtensionDepth);
    if (m_nExtensionDepth > kMaxExtensionDepth) ThrowBuilderException(L"Markup extensions are nested too deeply");
    size_t nLength = wcslen(lpszText);
    // The length test also keeps nLength - 2 below from wrapping around for a lone "{".
    if (nLength < 2 || lpszText[nLength - 1] != L'}') {
        ThrowBuilderException(L"Markup extension expressions must end with '}'");
    }
    std::wstring body(lpszText + 1, nLength - 2);
    // The offsets are the lengths of the prefixes with their space: 9, 15, 16 and 7. For
    // "{StaticResource {x:Type Foo}}" the body is "StaticResource {x:Type Foo}", and what follows
    // 15 characters is again a whole extension.
    if (StartsWith(body.c_str(), L"x:Static ")) return ResolveStatic(body.substr(9));
    if (StartsWith(body.c_str(), L"StaticResource ")) return ResolveResource(body.c_str() + 15);
    // Treated just like StaticResource: looked up once, while the attribute is read. A resource
    // changed later does not reach the property.
    if (StartsWith(body.c_str(), L"DynamicResource ")) return ResolveResource(body.c_str() + 16);
    if (StartsWith(body.c_str(), L"x:Type ")) {
        const wchar_t* lpszTag = body.c_str() + 7;
        CKitMarkupType* pType = FindTypeByTag(lpszTag);
        if (!pType) ThrowBuilderException(MarkupFormat(L"Cannot find type '%ls'", lpszTag).c_str());
        // A type is itself a markup object, and callers own the value they get, so it needs a
        // reference of its own.
        pType->AddRef();
        return pType;
    }
    ThrowBuilderException(MarkupFormat(L"The tag '%ls' does not exist in XML namespace", body.c_str()).c_str());
}

// Splits "SystemColors." + name + suffix. "SystemColors.WindowTextBrushKey" has 31 characters;
// less 13 for the prefix and 8 for "BrushKey", 10 are left, "WindowText", index 8, so the cached
// brush key for 8 is returned. Suffixes match only at the very end, so "Brush" does not catch a
// "BrushKey" member.
CKitMarkupObject* CKitMarkupBuilder::ResolveStatic(const std::wstring& member) {
    static const wchar_t kPrefix[] = L"SystemColors.";
    const size_t nPrefix = 13;
    struct Suffix {
        const wchar_t* text;
        int block;
    };
    static const Suffix kSuffixes[] = {
        {L"Color", kBlockColor}, {L"Brush", kBlockBrush}, {L"ColorKey", kBlockColorKey}, {L"BrushKey", kBlockBrushKey}};
    if (member.size() >= 20 && member.compare(0, nPrefix, kPrefix) == 0) {
        for (const Suffix& suffix : kSuffixes) {
            size_t nSuffix = wcslen(suffix.text);
            // Keeps the suffix from reaching back into the prefix, and the unsigned length passed
            // below from wrapping around.
            if (member.size() < nPrefix + nSuffix) continue;
            if (member.compare(member.size() - nSuffix, nSuffix, suffix.text) != 0) continue;
            int nIndex = MarkupSystemColorIndex(member.c_str() + nPrefix, member.size() - nPrefix - nSuffix);
            if (nIndex >= 0) return GetCachedSystemObject(suffix.block, nIndex);
        }
    }
    ThrowBuilderException(MarkupFormat(L"Cannot find the static member  '%ls'", member.c_str()).c_str());
}

CKitMarkupObject* CKitMarkupBuilder::ResolveResource(const wchar_t* lpszKey) {
    while (*lpszKey == L'\r' || *lpszKey == L'\n' || *lpszKey == L' ') ++lpszKey;
    HeldReference key(ReadAttributeValue(lpszKey));
    // Searches the open elements from the innermost outwards, so the nearest definition wins. The
    // element whose attribute is being read is on the stack too. Only what has been parsed so far
    // can be found, so a resource must stand before its use.
    for (auto it = m_stack.rbegin(); it != m_stack.rend(); ++it) {
        CKitMarkupObject* pFound = nullptr;
        // An open property element passes its value to the owner only at its end tag. Until then
        // its dictionary can be reached only through the placeholder, so that is asked directly.
        if (auto* pPropertyElement = MarkupCast<CKitMarkupObjectProperty>(*it)) {
            if (auto* pDictionary = MarkupCast<CKitMarkupResourceDictionary>(pPropertyElement->GetValueObject())) {
                pFound = pDictionary->LookupResource(key.Get());
            }
        } else if ((*it)->IsKindOf(CKitMarkupFrameworkElement::type) ||
                   (*it)->IsKindOf(CKitMarkupFrameworkContentElement::type) ||
                   (*it)->IsKindOf(CKitMarkupStyle::type)) {
            CKitMarkupObject* pResources = (*it)->GetValue(CKitMarkupStyle::m_pResourcesProperty);
            if (auto* pDictionary = MarkupCast<CKitMarkupResourceDictionary>(pResources)) {
                pFound = pDictionary->LookupResource(key.Get());
            }
        }
        if (pFound) {
            // The dictionary keeps its own reference, and the caller gets this second one.
            pFound->AddRef();
            return pFound;
        }
    }
    // System colours come last, so a resource stored in markup under a system key takes precedence
    // over the platform's colour.
    if (auto* pColorKey = MarkupCast<CKitMarkupColorKey>(key.Get())) {
        if (CKitMarkupObject* p = GetSystemColor(pColorKey->GetIndex())) return p;
    }
    if (auto* pBrushKey = MarkupCast<CKitMarkupBrushKey>(key.Get())) {
        if (CKitMarkupObject* p = GetSystemColorBrush(pBrushKey->GetIndex())) return p;
    }
    ThrowBuilderException(
        MarkupFormat(L"Cannot find resource named '%ls'. Resource names are case sensitive", lpszKey).c_str());
}

// ---------------------------------------------------------------------------
// The parse

void CKitMarkupBuilder::AppendText(const wchar_t* lpszText, size_t nLength) {
    // The extra 1 is for the closing zero. Into an empty buffer a piece of 10 characters reserves
    // 256, a piece of 300 reserves 301. Later resets only set the length to 0, so the memory is
    // reused for the rest of the parse.
    if (m_nTextLength + nLength + 1 > m_text.size()) {
        size_t nCapacity = nLength >= 255 ? m_nTextLength + nLength + 1 : m_nTextLength + 256;
        m_text.resize(nCapacity);
    }
    wmemcpy(m_text.data() + m_nTextLength, lpszText, nLength);
    m_nTextLength += nLength;
    m_text[m_nTextLength] = 0;
}

// Turns pending text into a string child of pElement. It runs before a child element is opened and
// at the end tag, which keeps text and children in document order. Both branches and the lines
// after them leave text and white space flag cleared.
void CKitMarkupBuilder::FlushText(CKitMarkupObject* pElement) {
    if (m_nTextLength) {
        // White space between text and a following child tag survives as one space: "Hello <Bold>"
        // gives "Hello ". At an end tag the flag is already off, so nothing is added there.
        if (m_bWhiteSpace) AppendText(L" ", 1);
        CKitMarkupObject* pText = CreateStringValue(m_text.data(), static_cast<int>(m_nTextLength));
        m_nTextLength = 0;
        m_bWhiteSpace = false;
        pElement->SetContentObject(this, pText);
    } else if (m_bWhiteSpace && pElement->HasContentObject() && pElement->AllowWhiteSpaceContent()) {
        m_bWhiteSpace = false;
        pElement->SetContentObject(this, CreateStringValue(L" ", 1));
    }
    m_nTextLength = 0;
    m_bWhiteSpace = false;
}

void CKitMarkupBuilder::OnStartTag() {
    const wchar_t* lpszTag = m_pParser->GetTagName();
    // An empty stack with a root already set means the first root has been closed and a second one
    // begins.
    if (m_stack.empty() && m_pRoot) ThrowBuilderException(L"There are multiple root elements");
    // Text before this child belongs to the parent and must be added to it before the child is.
    if (!m_stack.empty()) FlushText(m_stack.back());
    // Checked before the object is created, so nothing has to be released when it throws.
    if (m_stack.size() >= static_cast<size_t>(kMarkupMaxDepth)) {
        const std::wstring message = L"Elements are nested more than " + std::to_wstring(kMarkupMaxDepth) + L" deep";
        ThrowBuilderException(message.c_str());
    }
    CKitMarkupObject* pObject = nullptr;
    if (const wchar_t* pDot = wcschr(lpszTag, L'.')) {
        std::wstring owner(lpszTag, pDot);
        CKitMarkupType* pOwner = FindTypeByTag(owner.c_str());
        CKitMarkupDependencyProperty* pProperty =
            pOwner ? CKitMarkupDependencyProperty::FindProperty(pOwner, pDot + 1) : nullptr;
        // A property element needs an open element around it to receive the value. OnEndTag relies
        // on this when it uses the top of the stack without testing it.
        if (!pProperty || m_stack.empty()) {
            ThrowBuilderException(MarkupFormat(L"The tag '%ls' does not exist in XML namespace", lpszTag).c_str());
        }
        // The placeholder collects the value that follows as its content; OnEndTag takes it out
        // and sets it on the parent.
        pObject = new CKitMarkupObjectProperty(pProperty);
    } else {
        pObject = CreateObjectByTag(lpszTag);
        if (!pObject) {
            ThrowBuilderException(MarkupFormat(L"The tag '%ls' does not exist in XML namespace", lpszTag).c_str());
        }
    }
    pObject->SetTagName(lpszTag);
    // The stack now owns the object's reference, and ReleaseStack gives it back if the parse
    // fails.
    m_stack.push_back(pObject);
}

void CKitMarkupBuilder::OnAttribute() {
    if (m_stack.empty()) ThrowBuilderException(L"Unexpected error");
    const wchar_t* lpszName = m_pParser->GetAttributeName();
    // Namespace declarations set nothing. The prefix test covers "xmlns:x" as well as "xmlns".
    if (StartsWith(lpszName, L"xmlns")) return;
    CKitMarkupObject* pElement = m_stack.back();
    CKitMarkupDependencyProperty* pProperty = FindAttributeProperty(pElement->GetType(), lpszName);
    if (!pProperty) {
        ThrowBuilderException(
            MarkupFormat(L"The property '%ls' does not exist in XML namespace", lpszName).c_str());
    }
    CKitMarkupObject* pValue = ReadAttributeValue(m_pParser->GetValue());
    pElement->SetPropertyObject(this, pProperty, pValue);
}

void CKitMarkupBuilder::OnText() {
    if (m_stack.empty()) ThrowBuilderException(L"Data at the root level is invalid");
    // A run of white space is only a flag, so it shrinks to one space: "a", white space, "b" gives
    // "a b". Before the first text of an element without content it is dropped.
    if (m_bWhiteSpace && (m_nTextLength || m_stack.back()->HasContentObject())) AppendText(L" ", 1);
    m_bWhiteSpace = false;
    AppendText(m_pParser->GetValue(), static_cast<size_t>(m_pParser->GetValueLength()));
}

void CKitMarkupBuilder::OnEndTag() {
    if (m_stack.empty()) ThrowBuilderException(L"Unexpected end tag");
    // Holds the popped reference, so each throw below still releases the element. As it has left
    // the stack, ReleaseStack will not release it again.
    HeldReference element(m_stack.back());
    m_stack.pop_back();
    const wchar_t* lpszStart = element.Get()->GetTagName();
    const wchar_t* lpszEnd = m_pParser->GetTagName();
    if (!lpszStart || wcscmp(lpszStart, lpszEnd) != 0) {
        ThrowBuilderException(MarkupFormat(L"The '%ls' start tag does not match the end tag of '%ls'",
                                           lpszStart ? lpszStart : L"", lpszEnd)
                                  .c_str());
    }
    // Trailing white space is dropped; pending text goes to the element.
    m_bWhiteSpace = false;
    FlushText(element.Get());

    if (auto* pPropertyElement = MarkupCast<CKitMarkupObjectProperty>(element.Get())) {
        CKitMarkupDependencyProperty* pProperty = pPropertyElement->GetProperty();
        CKitMarkupObject* pValue = pPropertyElement->GetValueObject();
        if (!pValue) {
            ThrowBuilderException(MarkupFormat(L"'%ls' property does not have a value", pProperty->GetName()).c_str());
        }
        // The placeholder keeps its reference until it is destroyed, so the property gets one of
        // its own.
        pValue->AddRef();
        m_stack.back()->SetPropertyObject(this, pProperty, pValue);
        return;  // the placeholder is released with "element"
    }
    // An element joins its parent only now, complete with attributes, text and children. With no
    // parent left it is the root, and m_pRoot takes over the reference.
    if (m_stack.empty()) {
        m_pRoot = element.Detach();
    } else {
        m_stack.back()->SetContentObject(this, element.Detach());
    }
}

CKitMarkupObject* CKitMarkupBuilder::Parse(CKitMarkupParser* pParser) {
    // A builder can parse again and again: state left by the last run is cleared here, while the
    // system colour cache is kept.
    m_strLastError.clear();
    ReleaseStack();
    m_pParser = pParser;
    m_pRoot = nullptr;
    m_nTextLength = 0;
    m_bWhiteSpace = false;
    m_nExtensionDepth = 0;
    // Text before the first tag is invalid; an input of nothing but white
    // space goes on to the end and reports the missing root element.
    if (!pParser->SkipToRoot() && !pParser->IsAtEnd()) {
        m_strLastError = L"Data at the root level is invalid";
        return nullptr;
    }
    try {
        for (bool bDone = false; !bDone;) {
            switch (pParser->NextToken()) {
            case CKitMarkupParser::tokenStartTag:
                OnStartTag();
                break;
            case CKitMarkupParser::tokenAttribute:
                OnAttribute();
                break;
            case CKitMarkupParser::tokenText:
                OnText();
                break;
            case CKitMarkupParser::tokenWhiteSpace:
                m_bWhiteSpace = true;
                break;
            case CKitMarkupParser::tokenEndTag:
                OnEndTag();
                break;
            case CKitMarkupParser::tokenInstructionEnd: {
                const wchar_t* lpszValue = pParser->GetValue();
                if (const wchar_t* pEncoding = wcsstr(lpszValue, L"encoding")) {
                    // The value begins 10 characters after the start of "encoding", behind the
                    // name, the equals sign and the quote; with the 5 of "utf-8" at least 15 are
                    // needed. 65001 is the Windows code page number of UTF-8.
                    if (wcslen(pEncoding) >= 15 && wcsncmp(pEncoding + 10, L"utf-8", 5) == 0) {
                        pParser->SetCodePage(65001);
                    }
                }
                break;
            }
            case CKitMarkupParser::tokenError:
                // The parser's value holds the message in this case. The call never returns, so
                // control does not run on into the next case.
                ThrowBuilderException(pParser->GetValue());
            case CKitMarkupParser::tokenEnd:
                if (!m_stack.empty()) {
                    ThrowBuilderException(MarkupFormat(L"Unexpected end of file has occurred. The following "
                                                       L"elements are not closed: '%ls'",
                                                       m_stack.back()->GetTagName())
                                              .c_str());
                }
                if (!m_pRoot) ThrowBuilderException(L"Root element is missing");
                bDone = true;
                break;
            default:
                break;
            }
        }
    } catch (CKitMarkupBuilderException* e) {
        m_strLastError = e->GetMessage();
        m_strLastError += L". Line " + std::to_wstring(pParser->GetLine() + 1) + L", position " +
                          std::to_wstring(pParser->GetColumn() + 1);
        e->Delete();
        ReleaseStack();
        // The root may already be set when the error comes, for instance when a second root
        // element follows it.
        if (m_pRoot) m_pRoot->Release();
        m_pRoot = nullptr;
        return nullptr;
    }
    ReleaseStack();
    CKitMarkupObject* pRoot = m_pRoot;
    m_pRoot = nullptr;
    if (!pRoot->IsKindOf(CKitMarkupUIElement::type)) {
        m_strLastError = L"Root element have to be 'CKitMarkupUIElement' type";
        pRoot->Release();
        return nullptr;
    }
    // Runs once, on the finished tree, when no element is open any more.
    ApplyStyles(pRoot);
    return pRoot;
}

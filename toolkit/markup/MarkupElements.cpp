// MarkupElements.cpp: the element classes' content rules and the
// registration functions that create their dependency properties.
#include "toolkit/markup/MarkupElements.h"

#include "toolkit/markup/MarkupBuilder.h"
#include "toolkit/markup/MarkupContext.h"
#include "toolkit/markup/MarkupConverters.h"
#include "toolkit/markup/MarkupValues.h"

namespace {

using Metadata = CKitMarkupPropertyMetadata;
using DP = CKitMarkupDependencyProperty;
namespace conv = markupconverters;

// Short names for the metadata flag bits. They can be joined with |, as the text element
// registration does when it passes kInherits | kMeasure for a font property.
constexpr unsigned kInherits = Metadata::MetadataInherits;
constexpr unsigned kArrange = Metadata::MetadataAffectsArrange;
constexpr unsigned kMeasure = Metadata::MetadataAffectsMeasure;
constexpr unsigned kRender = Metadata::MetadataAffectsRender;

// Takes the content's name first and this object's name second. RefuseContent also passes a third
// name, which this text has no placeholder for and so ignores.
const wchar_t kNotUIElement[] =
    L"'%ls' object cannot be added to '%ls'. Object cannot be converted to type 'CKitMarkupUIElement'";
// Takes the owner's name, the content's name, then the owner's again. For an owner A that is given
// B it reads: 'A' already has a child and cannot add 'B'. 'A' can accept only one child.
const wchar_t kOnlyOneChild[] = L"'%ls' already has a child and cannot add '%ls'. '%ls' can accept only one child.";

// Raises a build error naming the content and this object; the content's
// reference is released first.
[[noreturn]] void RefuseContent(const wchar_t* pattern, CKitMarkupObject* pThis, CKitMarkupObject* pContent) {
    // The message is formatted into its own string before the content is released, because that
    // release may destroy the content. The caller must own a reference on the content and must not
    // touch it afterwards: control never comes back, so callers need no return after the call.
    const wchar_t* lpszThis = pThis->GetType()->GetClassName();
    std::wstring message = MarkupFormat(pattern, pContent->GetType()->GetClassName(), lpszThis, lpszThis);
    pContent->Release();
    CKitMarkupBuilder::ThrowBuilderException(message.c_str());
}

// The content's class name comes second in the one-child text.
[[noreturn]] void RefuseSecondChild(CKitMarkupObject* pThis, CKitMarkupObject* pContent) {
    // The same order as in RefuseContent: names and text first, then the release, then the throw.
    // A separate function is needed only because the placeholders come in another order.
    const wchar_t* lpszThis = pThis->GetType()->GetClassName();
    std::wstring message = MarkupFormat(kOnlyOneChild, lpszThis, pContent->GetType()->GetClassName(), lpszThis);
    pContent->Release();
    CKitMarkupBuilder::ThrowBuilderException(message.c_str());
}

// Registers plain properties of one owner: (name, value type, metadata,
// and where the class keeps the property when it does).
struct PlainProperty {
    const wchar_t* name;
    CKitMarkupType* valueType;
    // May be null when the property needs no default, converter, callback or flags.
    Metadata* metadata;
    // Address of the static member that receives the registered property. When it is null, the
    // property is registered all the same but has to be looked up by name.
    MarkupProperty* pStore = nullptr;
};

// Registers the list in order and fills each static member as it goes. bAttached holds for the
// whole list, so a class with both plain and attached properties calls this twice, as the grid
// does.
void RegisterAll(CKitMarkupType* pOwner, std::initializer_list<PlainProperty> properties, bool bAttached = false) {
    for (const PlainProperty& p : properties) {
        MarkupProperty pProperty = bAttached ? DP::RegisterAttached(p.name, p.valueType, pOwner, p.metadata)
                                             : DP::Register(p.name, p.valueType, pOwner, p.metadata);
        // Until this store has run, the class's static pointer is not filled. That is why other
        // classes call EnsureRegistered on the owner before they use one of its properties.
        if (p.pStore) *p.pStore = pProperty;
    }
}

// Metadata with flags only: no default value, so an unset property has none to fall back on. Each
// call makes a new object, so no two properties share one.
Metadata* Flags(unsigned flags) { return new Metadata(nullptr, flags); }

}  // namespace

// ---------------------------------------------------------------------------
// Object-wide properties

MarkupProperty GetKeyProperty() { return MarkupObjectProperties::m_pKeyProperty; }

// Name must be a string, while Key takes any markup object. GetResourceKey reads Key to file an
// object in a resource dictionary.
void CKitMarkupObject::RegisterMarkupDependencyProperties() {
    MarkupObjectProperties::m_pNameProperty = DP::Register(L"Name", CKitMarkupString::type, CKitMarkupObject::type);
    MarkupObjectProperties::m_pKeyProperty = DP::Register(L"Key", CKitMarkupObject::type, CKitMarkupObject::type);
}

// ---------------------------------------------------------------------------
// Routed events

CKitMarkupType* CKitMarkupRoutedEvent::GetType() const { return CKitMarkupDependencyProperty::type; }

CKitMarkupRoutedEvent* CKitMarkupRoutedEvent::RegisterRoutedEvent(const wchar_t* lpszName, int nStrategy,
                                                                  CKitMarkupType* pOwnerType) {
    // An event is set up through the same Initialize as a property, with the string type filling
    // the value type that an event has no use for. The strategy number travels in the metadata's
    // flags argument: 1 gives metadata with flags 1, and 0 gives no metadata at all, so null
    // metadata on an event means direct.
    auto* pEvent = new CKitMarkupRoutedEvent();
    Metadata* pMetadata = nStrategy ? new Metadata(nullptr, static_cast<unsigned>(nStrategy)) : nullptr;
    pEvent->Initialize(lpszName, CKitMarkupString::type, pOwnerType, pMetadata, false);
    return pEvent;
}

// ---------------------------------------------------------------------------
// Input elements, visuals, UI and framework elements

IMPLEMENT_MARKUPTYPE_BASE(CKitMarkupInputElement, CKitMarkupObject)

IMPLEMENT_MARKUPTYPE(CKitMarkupVisual, CKitMarkupInputElement)

IMPLEMENT_MARKUPTYPE_BASE(CKitMarkupUIElement, CKitMarkupVisual)

void CKitMarkupUIElement::RegisterMarkupDependencyProperties() {
    // Visibility carries the measure flag because a change can alter the space the element takes.
    // Focusable and IsEnabled have real default objects, so an element that sets neither reads as
    // not focusable and enabled. ClipToBounds has no metadata and therefore no default.
    RegisterAll(CKitMarkupUIElement::type,
                {{L"ClipToBounds", CKitMarkupBool::type, nullptr, &m_pClipToBoundsProperty},
                 {L"Visibility", CKitMarkupEnum::type, new Metadata(nullptr, conv::Visibility, kMeasure),
                  &m_pVisibilityProperty},
                 {L"Focusable", CKitMarkupBool::type, new Metadata(CreateFalseValue(), 0), &m_pFocusableProperty},
                 {L"IsEnabled", CKitMarkupBool::type, new Metadata(CreateTrueValue(), 0), &m_pIsEnabledProperty}});
}

// The _BASE form goes with a class that has its own RegisterMarkupDependencyProperties. A class
// that adds no properties, such as CKitMarkupPage, uses the plain form, so adding the first
// property to such a class means changing its macro too.
IMPLEMENT_MARKUPTYPE_BASE(CKitMarkupFrameworkElement, CKitMarkupUIElement)

void CKitMarkupFrameworkElement::RegisterMarkupDependencyProperties() {
    // Makes separate metadata for each size property. There is no default on purpose: an unset
    // Width or MaxWidth must stay distinguishable from 0, and GetIntValue supplies the fallback
    // for it.
    auto length = [] { return new Metadata(nullptr, conv::Length, kMeasure); };
    // The margin default is the shared zero thickness, whose getter adds the reference handed over
    // here. The two alignments need only a new arrange, since they move the element inside its
    // slot and leave its wanted size alone. Sizes and margin change that size and so ask for a
    // measure.
    RegisterAll(CKitMarkupFrameworkElement::type,
                {{L"Margin", CKitMarkupThickness::type, new Metadata(GetZeroThickness(), kMeasure), &m_pMarginProperty},
                 {L"HorizontalAlignment", CKitMarkupEnum::type,
                  new Metadata(nullptr, conv::HorizontalAlignment, kArrange), &m_pHorizontalAlignmentProperty},
                 {L"VerticalAlignment", CKitMarkupEnum::type, new Metadata(nullptr, conv::VerticalAlignment, kArrange),
                  &m_pVerticalAlignmentProperty},
                 {L"Width", CKitMarkupInt::type, length(), &m_pWidthProperty},
                 {L"Height", CKitMarkupInt::type, length(), &m_pHeightProperty},
                 {L"MinWidth", CKitMarkupInt::type, length(), &m_pMinWidthProperty},
                 {L"MinHeight", CKitMarkupInt::type, length(), &m_pMinHeightProperty},
                 {L"MaxWidth", CKitMarkupInt::type, length(), &m_pMaxWidthProperty},
                 {L"MaxHeight", CKitMarkupInt::type, length(), &m_pMaxHeightProperty},
                 {L"Tag", CKitMarkupObject::type, nullptr, &m_pTagProperty}});
}

// ---------------------------------------------------------------------------
// Controls and panels

CKitMarkupUIElementCollection::CKitMarkupUIElementCollection() : CKitMarkupCollection(CKitMarkupUIElement::type) {}

IMPLEMENT_MARKUPTYPE_BASE(CKitMarkupControl, CKitMarkupFrameworkElement)

void CKitMarkupControl::RegisterMarkupDependencyProperties() {
    // The three property pointers used below are filled by their owners' registration functions.
    // Registration runs on demand and in no fixed order, so each owner must be brought up first;
    // otherwise AddOwner would be called through an unfilled pointer.
    CKitMarkupBorder::type->EnsureRegistered();
    CKitMarkupPanel::type->EnsureRegistered();
    CKitMarkupTextElement::type->EnsureRegistered();
    CKitMarkupType* t = CKitMarkupControl::type;
    // AddOwner lets controls use the existing property objects instead of new ones with the same
    // names. Code that reads CKitMarkupBorder::m_pPaddingProperty from a control therefore finds
    // the padding that markup set on it.
    CKitMarkupBorder::m_pPaddingProperty->AddOwner(t);
    CKitMarkupPanel::m_pBackgroundProperty->AddOwner(t);
    CKitMarkupTextElement::m_pForegroundProperty->AddOwner(t);
}

IMPLEMENT_MARKUPTYPE_BASE(CKitMarkupContentControl, CKitMarkupControl)

void CKitMarkupContentControl::RegisterMarkupDependencyProperties() {
    // The converter covers a value given as an attribute: a string becomes a text block there.
    // Nested content takes the other way, through SetContentObject, and ends in the same property.
    m_pContentProperty = DP::Register(L"Content", CKitMarkupUIElement::type, CKitMarkupContentControl::type,
                                      new Metadata(nullptr, conv::Content, kMeasure));
}

// Takes over the content's reference on every path: it goes to the property, to the text block, or
// is released by the refusal. The occupied check comes first, so a second object of a wrong type
// gets the one-child message and not the type message.
void CKitMarkupContentControl::SetContentObject(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pContent) {
    if (GetContent()) RefuseSecondChild(this, pContent);
    if (MarkupCast<CKitMarkupString>(pContent)) {
        CKitMarkupObject* pTextBlock = CreateMarkupObject(CKitMarkupTextBlock::type);
        // SetValue takes over the new text block's reference, so the control owns it before it is
        // filled. The string then goes through the text block into its inline collection, which
        // wraps it in a run: "OK" ends as control, text block, run with Text "OK".
        SetValue(m_pContentProperty, pTextBlock);
        pTextBlock->SetContentObject(pBuilder, pContent);
        return;
    }
    if (!pContent->IsKindOf(CKitMarkupUIElement::type)) RefuseContent(kNotUIElement, this, pContent);
    SetValue(m_pContentProperty, pContent);
}

IMPLEMENT_MARKUPTYPE_BASE(CKitMarkupPanel, CKitMarkupFrameworkElement)

void CKitMarkupPanel::RegisterMarkupDependencyProperties() {
    // Only the render flag: a new background needs repainting but changes no sizes. Controls share
    // this property through AddOwner.
    m_pBackgroundProperty =
        DP::Register(L"Background", CKitMarkupBrush::type, CKitMarkupPanel::type, new Metadata(nullptr, kRender));
}

CKitMarkupPanel::CKitMarkupPanel() : m_pChildren(new CKitMarkupUIElementCollection()) {
    // The collection needs to know its owner, so that its items hang in the logical tree below
    // this panel.
    m_pChildren->SetLogicalParent(this);
}

CKitMarkupPanel::~CKitMarkupPanel() {
    // The back pointer is cleared before the release because somebody else may still hold a
    // reference on the collection. It would otherwise outlive the panel and point to a destroyed
    // parent.
    m_pChildren->SetLogicalParent(nullptr);
    m_pChildren->Release();
}

void CKitMarkupPanel::SetContentObject(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pContent) {
    m_pChildren->SetContentObject(pBuilder, pContent);
}

// Goes through SetChild so that a child kept alive by another reference loses its parent pointer
// before this object is gone.
CKitMarkupDecorator::~CKitMarkupDecorator() { SetChild(nullptr); }

void CKitMarkupDecorator::SetContentObject(CKitMarkupBuilder*, CKitMarkupObject* pContent) {
    // The type is checked before the occupied slot, the reverse of the content control. Both
    // refusals release the content and throw, so SetChild is reached only with an acceptable child
    // and an empty slot.
    if (!pContent->IsKindOf(CKitMarkupUIElement::type)) RefuseContent(kNotUIElement, this, pContent);
    if (m_pChild) RefuseSecondChild(this, pContent);
    SetChild(pContent);
}

// Takes over the caller's reference without adding one; null just empties the slot. The logical
// parent is a plain back pointer, so the old child must lose it before its reference is dropped.
void CKitMarkupDecorator::SetChild(CKitMarkupObject* pChild) {
    if (m_pChild) {
        m_pChild->SetLogicalParent(nullptr);
        m_pChild->Release();
    }
    m_pChild = pChild;
    if (m_pChild) m_pChild->SetLogicalParent(this);
}

IMPLEMENT_MARKUPTYPE_BASE(CKitMarkupBorder, CKitMarkupFrameworkElement)

void CKitMarkupBorder::RegisterMarkupDependencyProperties() {
    // Each call fetches the shared zero thickness again, because each metadata object needs a
    // reference of its own.
    auto thickness = [](unsigned flags) { return new Metadata(GetZeroThickness(), flags); };
    // Padding and border thickness take space from the child and so need a measure, while corner
    // radius and the brushes only change what is painted. Background is a separate property from
    // the panel's, although both have the same name.
    RegisterAll(CKitMarkupBorder::type,
                {{L"Background", CKitMarkupBrush::type, Flags(kRender), &m_pBackgroundProperty},
                 {L"Padding", CKitMarkupThickness::type, thickness(kMeasure), &m_pPaddingProperty},
                 {L"BorderThickness", CKitMarkupThickness::type, thickness(kMeasure), &m_pBorderThicknessProperty},
                 {L"BorderBrush", CKitMarkupBrush::type, Flags(kRender), &m_pBorderBrushProperty},
                 {L"CornerRadius", CKitMarkupThickness::type, thickness(kRender), &m_pCornerRadiusProperty}});
}

IMPLEMENT_MARKUPTYPE(CKitMarkupPage, CKitMarkupFrameworkElement)

// ---------------------------------------------------------------------------
// Text content

IMPLEMENT_MARKUPTYPE_BASE(CKitMarkupFrameworkContentElement, CKitMarkupInputElement)

void CKitMarkupFrameworkContentElement::RegisterMarkupDependencyProperties() {
    // Content elements derive from the input element and not from the framework element, so they
    // don't inherit Tag. Sharing the property lets one pointer read the tag of either kind.
    CKitMarkupFrameworkElement::type->EnsureRegistered();
    CKitMarkupFrameworkElement::m_pTagProperty->AddOwner(CKitMarkupFrameworkContentElement::type);
}

IMPLEMENT_MARKUPTYPE_BASE(CKitMarkupTextElement, CKitMarkupFrameworkContentElement)

void CKitMarkupTextElement::RegisterMarkupDependencyProperties() {
    CKitMarkupType* t = CKitMarkupTextElement::type;
    // Adds the inherit flag to every property made here, so a value set on an outer element can
    // reach the text nested in it. They are attached properties because they may also be set on
    // elements that are not text elements. A null converter is passed where no special text
    // conversion is named.
    auto attached = [t](const wchar_t* name, CKitMarkupType* valueType, MarkupTextConverter converter, unsigned flags) {
        return DP::RegisterAttached(name, valueType, t, new Metadata(nullptr, converter, kInherits | flags));
    };
    // Colours and decorations are flagged for rendering only. Size, weight, family and style
    // change the width and height of the glyphs and therefore ask for a measure.
    m_pBackgroundProperty = attached(L"Background", CKitMarkupBrush::type, nullptr, kRender);
    m_pForegroundProperty = attached(L"Foreground", CKitMarkupBrush::type, nullptr, kRender);
    m_pFontSizeProperty = attached(L"FontSize", CKitMarkupInt::type, conv::Length, kMeasure);
    m_pFontWeightProperty = attached(L"FontWeight", CKitMarkupEnum::type, conv::FontWeight, kMeasure);
    m_pFontFamilyProperty = attached(L"FontFamily", CKitMarkupString::type, nullptr, kMeasure);
    m_pFontStyleProperty = attached(L"FontStyle", CKitMarkupEnum::type, conv::FontStyle, kMeasure);
    m_pTextDecorationsProperty = attached(L"TextDecorations", CKitMarkupEnum::type, conv::TextDecorations, kRender);
    m_pFontQualityProperty = attached(L"FontQuality", CKitMarkupEnum::type, conv::FontQuality, kRender);
    m_pFontCharsetProperty = attached(L"FontCharset", CKitMarkupInt::type, nullptr, kRender);
}

IMPLEMENT_MARKUPTYPE_BASE(CKitMarkupInline, CKitMarkupTextElement)

void CKitMarkupInline::RegisterMarkupDependencyProperties() {
    // An arrange is enough here: the alignment moves an inline within its line.
    m_pBaselineAlignmentProperty = DP::Register(L"BaselineAlignment", CKitMarkupEnum::type, CKitMarkupInline::type,
                                                new Metadata(nullptr, conv::BaselineAlignment, kArrange));
}

IMPLEMENT_MARKUPTYPE(CKitMarkupInlineCollection, CKitMarkupCollection)

CKitMarkupInlineCollection::CKitMarkupInlineCollection() : CKitMarkupCollection(CKitMarkupInline::type) {}

// Turns whatever the builder hands over into an inline, and takes over its reference. A string
// becomes the Text of a new run, an inline is added as it is, and a UI element is wrapped in a
// container. Anything else is released and refused with an exception, leaving the collection
// unchanged.
void CKitMarkupInlineCollection::SetContentObject(CKitMarkupBuilder*, CKitMarkupObject* pContent) {
    static const wchar_t kRefused[] =
        L"'%ls' object cannot be added to '%ls'. Object cannot be converted to type 'CKitMarkupInline'";
    // New runs and containers are created through the owning element, so that they get its markup
    // context. A collection without an input element as logical parent can't do that and refuses
    // all content, even a ready inline.
    auto* pParent = MarkupCast<CKitMarkupInputElement>(GetLogicalParent());
    if (!pParent) RefuseContent(kRefused, this, pContent);
    if (auto* pString = MarkupCast<CKitMarkupString>(pContent)) {
        CKitMarkupObject* pRun = pParent->CreateMarkupObject(CKitMarkupRun::type);
        pRun->SetValue(CKitMarkupRun::m_pTextProperty, pString);
        Add(pRun);
    } else if (pContent->IsKindOf(CKitMarkupInline::type)) {
        Add(pContent);
    } else if (pContent->IsKindOf(CKitMarkupUIElement::type)) {
        // The cast relies on CreateMarkupObject returning an object of the type it was asked for.
        // The container takes the UI element's reference and the collection takes the container's.
        auto* pContainer =
            static_cast<CKitMarkupInlineUIContainer*>(pParent->CreateMarkupObject(CKitMarkupInlineUIContainer::type));
        pContainer->SetChild(pContent);
        Add(pContainer);
    } else {
        RefuseContent(kRefused, this, pContent);
    }
}

void CKitMarkupInlineCollection::OnItemAdded(CKitMarkupObject* pItem, int nIndex) {
    // Each inline remembers its position in the collection. The cast holds because the constructor
    // fixed the element type to CKitMarkupInline.
    static_cast<CKitMarkupInline*>(pItem)->SetIndex(nIndex);
}

IMPLEMENT_MARKUPTYPE(CKitMarkupSpan, CKitMarkupInline)

CKitMarkupSpan::CKitMarkupSpan() : m_pInlines(new CKitMarkupInlineCollection()) { m_pInlines->SetLogicalParent(this); }

CKitMarkupSpan::~CKitMarkupSpan() {
    // Cleared first for the same reason as in the panel: the collection can outlive the span if
    // another reference is held.
    m_pInlines->SetLogicalParent(nullptr);
    m_pInlines->Release();
}

void CKitMarkupSpan::SetContentObject(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pContent) {
    // Nested text lands in the span's own collection, not in that of the surrounding text block. A
    // string inside a bold span thus becomes a run below that span, where the span's inheriting
    // font properties can reach it.
    m_pInlines->SetContentObject(pBuilder, pContent);
}

IMPLEMENT_MARKUPTYPE(CKitMarkupBold, CKitMarkupSpan)
IMPLEMENT_MARKUPTYPE(CKitMarkupItalic, CKitMarkupSpan)
IMPLEMENT_MARKUPTYPE(CKitMarkupUnderline, CKitMarkupSpan)
IMPLEMENT_MARKUPTYPE_BASE(CKitMarkupHyperlink, CKitMarkupSpan)

CKitMarkupBold::CKitMarkupBold() { SetValue(CKitMarkupTextElement::m_pFontWeightProperty, CreateEnumValue(700)); }
// Set as an ordinary value in the constructor, so a FontStyle given later on the same element
// replaces it.
CKitMarkupItalic::CKitMarkupItalic() { SetValue(CKitMarkupTextElement::m_pFontStyleProperty, CreateEnumValue(1)); }
CKitMarkupUnderline::CKitMarkupUnderline() {
    SetValue(CKitMarkupTextElement::m_pTextDecorationsProperty, CreateEnumValue(1));
}

void CKitMarkupHyperlink::RegisterMarkupDependencyProperties() {
    // The click event belongs to the button base and exists only after that type is registered.
    // Sharing it lets a hyperlink and a button take handlers for one and the same event; it is
    // looked up by name, and skipped when the lookup finds nothing.
    CKitMarkupButtonBase::type->EnsureRegistered();
    if (auto* pClick = DP::FindProperty(CKitMarkupButtonBase::type, L"Click")) {
        pClick->AddOwner(CKitMarkupHyperlink::type);
    }
    // The type style: underlined blue with the hand cursor, red while hovered.
    CKitMarkupInputElement::type->EnsureRegistered();
    // The setters below store property pointers by value, so the owning types have to be
    // registered before the first setter is made. A pointer read too early would stay unfilled in
    // the style.
    CKitMarkupTextElement::type->EnsureRegistered();
    CKitMarkupStyle::type->EnsureRegistered();
    CKitMarkupSolidColorBrush::type->EnsureRegistered();
    auto* pStyle = new CKitMarkupStyle();
    CKitMarkupCollection* pSetters = pStyle->GetSetters();
    pSetters->Add(CreateMarkupSetter(CKitMarkupSetter::type, CKitMarkupTextElement::m_pTextDecorationsProperty,
                                     CreateEnumValue(1)));
    // Colours are in blue, green, red order from the high byte down, so 0xFF0000 is full blue and
    // the 0x0000FF used in the trigger is full red. The first argument, 255, is the opacity.
    pSetters->Add(CreateMarkupSetter(CKitMarkupSetter::type, CKitMarkupTextElement::m_pForegroundProperty,
                                     new CKitMarkupSolidColorBrush(255, 0xFF0000)));
    pSetters->Add(CreateMarkupSetter(CKitMarkupSetter::type, CKitMarkupInputElement::m_pCursorProperty,
                                     new CKitMarkupInt(32649)));
    // The setter helper can build a trigger too, because CKitMarkupTrigger shares the Property and
    // Value properties of CKitMarkupSetter. In a trigger the pair is the condition: here,
    // IsMouseOver equal to true.
    CKitMarkupObject* pTrigger =
        CreateMarkupSetter(CKitMarkupTrigger::type, CKitMarkupInputElement::m_pIsMouseOverProperty, CreateTrueValue());
    auto* pTriggerSetters = new CKitMarkupSetterColection();
    // Names the same Foreground property as the base setter above, so the hover colour takes the
    // place of the normal one while the trigger is active.
    pTriggerSetters->Add(CreateMarkupSetter(CKitMarkupSetter::type, CKitMarkupTextElement::m_pForegroundProperty,
                                            new CKitMarkupSolidColorBrush(255, 0x0000FF)));
    pTrigger->SetValue(CKitMarkupTrigger::m_pSettersProperty, pTriggerSetters);
    auto* pTriggers = new CKitMarkupTriggerCollection();
    pTriggers->Add(pTrigger);
    pStyle->SetValue(CKitMarkupStyle::m_pTriggersProperty, pTriggers);
    // The style is handed over only when its setters and triggers are complete. It is filed for
    // the hyperlink type as a whole, not for a single element.
    SetTypeStyle(CKitMarkupHyperlink::type, pStyle);
}

IMPLEMENT_MARKUPTYPE_BASE(CKitMarkupRun, CKitMarkupInline)

void CKitMarkupRun::RegisterMarkupDependencyProperties() {
    m_pTextProperty =
        DP::Register(L"Text", CKitMarkupString::type, CKitMarkupRun::type, new Metadata(nullptr, kMeasure));
}

// Only a string is handled here, and it sets the whole text: a second string replaces the first
// and is not appended. Everything else goes to the base class.
void CKitMarkupRun::SetContentObject(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pContent) {
    if (MarkupCast<CKitMarkupString>(pContent)) {
        SetValue(m_pTextProperty, pContent);
        return;
    }
    CKitMarkupObject::SetContentObject(pBuilder, pContent);
}

// Gives an empty string when no text is set, so callers need no check for an unset property. The
// characters belong to the string object held by the property, so don't keep the pointer across a
// change of Text.
const wchar_t* CKitMarkupRun::GetText() const {
    auto* pText = MarkupCast<CKitMarkupString>(GetValue(m_pTextProperty));
    return pText ? pText->GetValue() : L"";
}

IMPLEMENT_MARKUPTYPE(CKitMarkupLineBreak, CKitMarkupRun)

CKitMarkupLineBreak::CKitMarkupLineBreak() { SetValue(m_pTextProperty, CreateStringValue(L"\n", 1)); }

IMPLEMENT_MARKUPTYPE(CKitMarkupInlineUIContainer, CKitMarkupInline)

CKitMarkupInlineUIContainer::~CKitMarkupInlineUIContainer() { SetChild(nullptr); }

void CKitMarkupInlineUIContainer::SetContentObject(CKitMarkupBuilder*, CKitMarkupObject* pContent) {
    // Unlike the decorator, there is no check for an existing child: further content replaces the
    // earlier one, which SetChild detaches and releases.
    if (!pContent->IsKindOf(CKitMarkupUIElement::type)) RefuseContent(kNotUIElement, this, pContent);
    SetChild(pContent);
}

// Takes over the caller's reference, and clears the old child's parent pointer before letting it
// go.
void CKitMarkupInlineUIContainer::SetChild(CKitMarkupObject* pChild) {
    if (m_pChild) {
        m_pChild->SetLogicalParent(nullptr);
        m_pChild->Release();
    }
    m_pChild = pChild;
    if (m_pChild) m_pChild->SetLogicalParent(this);
}

IMPLEMENT_MARKUPTYPE_BASE(CKitMarkupTextBlock, CKitMarkupFrameworkElement)

void CKitMarkupTextBlock::RegisterMarkupDependencyProperties() {
    // Must come before the array below, which copies the pointer values at that moment.
    CKitMarkupTextElement::type->EnsureRegistered();
    CKitMarkupType* t = CKitMarkupTextBlock::type;
    // A text block is a framework element and not a text element, so it inherits none of these.
    // The list has to match what CKitMarkupTextElement registers: a text property added there is
    // unknown to text blocks until it is added here too.
    MarkupProperty shared[] = {
        CKitMarkupTextElement::m_pBackgroundProperty,     CKitMarkupTextElement::m_pForegroundProperty,
        CKitMarkupTextElement::m_pFontSizeProperty,       CKitMarkupTextElement::m_pFontWeightProperty,
        CKitMarkupTextElement::m_pFontQualityProperty,    CKitMarkupTextElement::m_pFontCharsetProperty,
        CKitMarkupTextElement::m_pFontFamilyProperty,     CKitMarkupTextElement::m_pFontStyleProperty,
        CKitMarkupTextElement::m_pTextDecorationsProperty};
    for (MarkupProperty p : shared) p->AddOwner(t);
    m_pTextWrappingProperty =
        DP::Register(L"TextWrapping", CKitMarkupEnum::type, t, new Metadata(nullptr, conv::TextWrapping, kMeasure));
    m_pTextTrimmingProperty =
        DP::Register(L"TextTrimming", CKitMarkupEnum::type, t, new Metadata(nullptr, conv::TextTrimming, kMeasure));
    // Alignment shifts finished lines sideways, so an arrange is enough. Wrapping and trimming can
    // change the measured size and carry the measure flag.
    m_pTextAlignmentProperty =
        DP::Register(L"TextAlignment", CKitMarkupEnum::type, t, new Metadata(nullptr, conv::TextAlignment, kArrange));
    // A separate property from the border's Padding, with its own zero thickness object as the
    // default.
    m_pPaddingProperty =
        DP::Register(L"Padding", CKitMarkupThickness::type, t, new Metadata(new CKitMarkupThickness(), kMeasure));
    // A string given as this attribute is stored here, while nested content goes to the inline
    // collection through SetContentObject and leaves this property alone.
    m_pTextProperty = DP::Register(L"Text", CKitMarkupString::type, t, new Metadata(nullptr, kMeasure));
    m_pRenderTransformProperty = DP::Register(L"RenderTransform", CKitMarkupRenderTransform::type, t);
}

CKitMarkupTextBlock::CKitMarkupTextBlock() : m_pInlines(new CKitMarkupInlineCollection()) {
    m_pInlines->SetLogicalParent(this);
}

CKitMarkupTextBlock::~CKitMarkupTextBlock() {
    // The lines are dropped while the inlines still exist. The collection is then emptied
    // explicitly, so that the inlines go even if another reference keeps the collection itself
    // alive.
    ClearLines();
    m_pInlines->RemoveAll();
    m_pInlines->SetLogicalParent(nullptr);
    m_pInlines->Release();
}

void CKitMarkupTextBlock::SetContentObject(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pContent) {
    m_pInlines->SetContentObject(pBuilder, pContent);
}

// ---------------------------------------------------------------------------
// Panels, shapes and the remaining elements

IMPLEMENT_MARKUPTYPE_BASE(CKitMarkupImage, CKitMarkupFrameworkElement)

MarkupSize CKitMarkupPage::MeasureOverride(CKitMarkupDrawingContext* pDC, int nWidth, int nHeight) {
    // The page adds no space of its own: the child is offered the full size, and its desired size
    // becomes the page's. Without a child, or with one that is not a UI element, the page wants 0
    // by 0.
    auto* pChild = MarkupCast<CKitMarkupUIElement>(GetChild());
    if (!pChild) return {};
    pChild->Measure(pDC, nWidth, nHeight);
    return pChild->GetDesiredSize();
}

MarkupSize CKitMarkupPage::ArrangeOverride(int nWidth, int nHeight) {
    // The child gets the whole page area, in the page's own coordinates. For 800 by 600 it is
    // arranged at 0, 0, 800, 600, and the page reports the full size whether or not there is a
    // child.
    if (auto* pChild = MarkupCast<CKitMarkupUIElement>(GetChild())) pChild->Arrange({0, 0, nWidth, nHeight});
    return {nWidth, nHeight};
}

// Only remembers the window and its wanted size; nothing is moved or shown here. The invalidation
// comes last, so that the measure it leads to sees the new values.
void CKitMarkupWindowContainer::SetHostedWindow(HWND__* hWnd, int nWidth, int nHeight) {
    m_hWnd = hWnd;
    m_nDesiredWidth = nWidth;
    m_nDesiredHeight = nHeight;
    InvalidateMeasure();
}
IMPLEMENT_MARKUPTYPE(CKitMarkupWindowContainer, CKitMarkupFrameworkElement)
IMPLEMENT_MARKUPTYPE(CKitMarkupEllipse, CKitMarkupShape)
IMPLEMENT_MARKUPTYPE_BASE(CKitMarkupShape, CKitMarkupFrameworkElement)
IMPLEMENT_MARKUPTYPE_BASE(CKitMarkupLine, CKitMarkupShape)
IMPLEMENT_MARKUPTYPE_BASE(CKitMarkupPath, CKitMarkupShape)
IMPLEMENT_MARKUPTYPE_BASE(CKitMarkupPolygon, CKitMarkupShape)
IMPLEMENT_MARKUPTYPE_BASE(CKitMarkupPolyline, CKitMarkupShape)
IMPLEMENT_MARKUPTYPE_BASE(CKitMarkupRectangle, CKitMarkupShape)
IMPLEMENT_MARKUPTYPE_BASE(CKitMarkupCanvas, CKitMarkupPanel)
IMPLEMENT_MARKUPTYPE_BASE(CKitMarkupDockPanel, CKitMarkupPanel)
IMPLEMENT_MARKUPTYPE_BASE(CKitMarkupGrid, CKitMarkupPanel)
IMPLEMENT_MARKUPTYPE_BASE(CKitMarkupStackPanel, CKitMarkupPanel)
IMPLEMENT_MARKUPTYPE_BASE(CKitMarkupUniformGrid, CKitMarkupPanel)
IMPLEMENT_MARKUPTYPE_BASE(CKitMarkupWrapPanel, CKitMarkupPanel)
IMPLEMENT_MARKUPTYPE(CKitMarkupScrollBar, CKitMarkupControl)
IMPLEMENT_MARKUPTYPE(CKitMarkupScrollBarGripper, CKitMarkupUIElement)
IMPLEMENT_MARKUPTYPE_BASE(CKitMarkupScrollViewer, CKitMarkupContentControl)
IMPLEMENT_MARKUPTYPE_BASE(CKitMarkupButtonBase, CKitMarkupContentControl)
IMPLEMENT_MARKUPTYPE(CKitMarkupButton, CKitMarkupButtonBase)
IMPLEMENT_MARKUPTYPE_BASE(CKitMarkupToggleButton, CKitMarkupButtonBase)
IMPLEMENT_MARKUPTYPE(CKitMarkupCheckBox, CKitMarkupToggleButton)
IMPLEMENT_MARKUPTYPE(CKitMarkupRadioButton, CKitMarkupToggleButton)

namespace {


}  // namespace

// A child's dock changed: its dock panel lays out again.
void OnDockChanged(CKitMarkupObject* pObject, const CKitMarkupPropertyChangedEventArgs&) {
    // Dock is an attached property and can be set on any object, so both casts may fail. That is
    // normal while markup is still being read and the element has no parent yet: the change is
    // then ignored. With a dock panel above, the whole panel is measured again, since one child's
    // side changes the room left for its siblings.
    auto* pElement = MarkupCast<CKitMarkupUIElement>(pObject);
    auto* pPanel = pElement ? MarkupCast<CKitMarkupDockPanel>(pElement->GetVisualParent()) : nullptr;
    if (pPanel) pPanel->InvalidateMeasure();
}

void CKitMarkupShape::RegisterMarkupDependencyProperties() {
    // All of these except the dash array carry only the render flag. The enum properties get a
    // default object of 0, while the brushes and the stroke thickness have no default.
    RegisterAll(
        CKitMarkupShape::type,
        {{L"Fill", CKitMarkupBrush::type, Flags(kRender), &m_pFillProperty},
         {L"Stroke", CKitMarkupBrush::type, Flags(kRender), &m_pStrokeProperty},
         {L"StrokeThickness", CKitMarkupInt::type, Flags(kRender), &m_pStrokeThicknessProperty},
         {L"Stretch", CKitMarkupEnum::type, new Metadata(CreateEnumValue(0), conv::Stretch, kRender), &m_pStretchProperty},
         {L"StrokeDashArray", CKitMarkupDoubleCollection::type, Flags(kMeasure), &m_pStrokeDashArrayProperty},
         {L"StrokeStartLineCap", CKitMarkupEnum::type, new Metadata(CreateEnumValue(0), conv::LineCap, kRender),
          &m_pStrokeStartLineCapProperty},
         {L"StrokeEndLineCap", CKitMarkupEnum::type, new Metadata(CreateEnumValue(0), conv::LineCap, kRender),
          &m_pStrokeEndLineCapProperty},
         {L"StrokeLineJoin", CKitMarkupEnum::type, new Metadata(CreateEnumValue(0), conv::LineJoin, kRender),
          &m_pStrokeLineJoinProperty}});
}

void CKitMarkupLine::RegisterMarkupDependencyProperties() {
    // The end points determine how much room the line needs, so moving one asks for a measure and
    // not just a repaint.
    RegisterAll(CKitMarkupLine::type, {{L"X1", CKitMarkupInt::type, Flags(kMeasure), &m_pX1Property},
                                       {L"Y1", CKitMarkupInt::type, Flags(kMeasure), &m_pY1Property},
                                       {L"X2", CKitMarkupInt::type, Flags(kMeasure), &m_pX2Property},
                                       {L"Y2", CKitMarkupInt::type, Flags(kMeasure), &m_pY2Property}});
}

void CKitMarkupPath::RegisterMarkupDependencyProperties() {
    RegisterAll(CKitMarkupPath::type, {{L"Data", CKitMarkupPathData::type, Flags(kMeasure), &m_pDataProperty}});
}

void CKitMarkupPolygon::RegisterMarkupDependencyProperties() {
    RegisterAll(CKitMarkupPolygon::type,
                {{L"Points", CKitMarkupPointCollection::type, Flags(kMeasure), &m_pPointsProperty}});
}

void CKitMarkupPolyline::RegisterMarkupDependencyProperties() {
    // Points is registered a second time under this type. It is a different property from the
    // polygon's, so each class must use its own static pointer.
    RegisterAll(CKitMarkupPolyline::type,
                {{L"Points", CKitMarkupPointCollection::type, Flags(kMeasure), &m_pPointsProperty}});
}

void CKitMarkupRectangle::RegisterMarkupDependencyProperties() {
    RegisterAll(CKitMarkupRectangle::type,
                {{L"RadiusX", CKitMarkupInt::type, Flags(kRender), &m_pRadiusXProperty},
                 {L"RadiusY", CKitMarkupInt::type, Flags(kRender), &m_pRadiusYProperty}});
}

void CKitMarkupImage::RegisterMarkupDependencyProperties() {
    // Stretch is flagged for measure here, unlike the Stretch of the shapes, because it can change
    // the size the image asks for.
    RegisterAll(CKitMarkupImage::type,
                {{L"Source", CKitMarkupString::type, Flags(kMeasure), &m_pSourceProperty},
                 {L"Stretch", CKitMarkupEnum::type, new Metadata(CreateEnumValue(0), conv::Stretch, kMeasure),
                  &m_pStretchProperty}});
}

void CKitMarkupCanvas::RegisterMarkupDependencyProperties() {
    // These are set on the children and not on the canvas, hence the attached registration. They
    // have no default, so an edge that was not given stays unset and can be told from one given as
    // 0.
    RegisterAll(CKitMarkupCanvas::type,
                {{L"Top", CKitMarkupInt::type, nullptr, &m_pTopProperty},
                 {L"Right", CKitMarkupInt::type, nullptr, &m_pRightProperty},
                 {L"Left", CKitMarkupInt::type, nullptr, &m_pLeftProperty},
                 {L"Bottom", CKitMarkupInt::type, nullptr, &m_pBottomProperty}},
                true);
}

void CKitMarkupDockPanel::RegisterMarkupDependencyProperties() {
    m_pLastChildFillProperty = DP::Register(L"LastChildFill", CKitMarkupBool::type, CKitMarkupDockPanel::type,
                                            new Metadata(CreateTrueValue(), kArrange));
    // The value sits on the child, but the layout it affects is the panel's. The metadata
    // therefore has no layout flags and names OnDockChanged, which finds the panel and invalidates
    // it.
    m_pDockProperty = DP::RegisterAttached(L"Dock", CKitMarkupEnum::type, CKitMarkupDockPanel::type,
                                           new Metadata(CreateEnumValue(0), conv::Dock, OnDockChanged, 0));
}

void CKitMarkupGrid::RegisterMarkupDependencyProperties() {
    CKitMarkupType* t = CKitMarkupGrid::type;
    // Two calls, because the attached switch covers a whole list: the definitions belong to the
    // grid itself, and the cell positions below are set on its children.
    RegisterAll(t, {{L"ColumnDefinitions", CKitMarkupColumnDefinitionCollection::type, nullptr,
                     &m_pColumnDefinitionsProperty},
                    {L"RowDefinitions", CKitMarkupRowDefinitionCollection::type, nullptr, &m_pRowDefinitionsProperty}});
    // No flags, since the child that holds the value is not the one to lay out again; the callback
    // reacts instead. There is no default either, so the reader of an unset row, column or span
    // has to supply one.
    auto cell = [] { return new Metadata(nullptr, OnGridCellChanged, 0); };
    RegisterAll(t,
                {{L"Column", CKitMarkupInt::type, cell(), &m_pColumnProperty},
                 {L"Row", CKitMarkupInt::type, cell(), &m_pRowProperty},
                 {L"ColumnSpan", CKitMarkupInt::type, cell(), &m_pColumnSpanProperty},
                 {L"RowSpan", CKitMarkupInt::type, cell(), &m_pRowSpanProperty}},
                true);
}

void CKitMarkupStackPanel::RegisterMarkupDependencyProperties() {
    // With no default, an unset Orientation has no value object, and the layout code decides what
    // that means.
    RegisterAll(CKitMarkupStackPanel::type,
                {{L"Orientation", CKitMarkupEnum::type, new Metadata(nullptr, conv::Orientation, kMeasure),
                  &CKitMarkupStackPanel::m_pOrientationProperty}});
}

void CKitMarkupUniformGrid::RegisterMarkupDependencyProperties() {
    // No defaults for the three counts, so an unset Rows or Columns can be told from an explicit
    // 0.
    RegisterAll(CKitMarkupUniformGrid::type,
                {{L"FirstColumn", CKitMarkupInt::type, Flags(kMeasure), &m_pFirstColumnProperty},
                 {L"Columns", CKitMarkupInt::type, Flags(kMeasure), &m_pColumnsProperty},
                 {L"Rows", CKitMarkupInt::type, Flags(kMeasure), &m_pRowsProperty}});
}

void CKitMarkupWrapPanel::RegisterMarkupDependencyProperties() {
    RegisterAll(CKitMarkupWrapPanel::type,
                {{L"Orientation", CKitMarkupEnum::type, new Metadata(nullptr, conv::Orientation, kMeasure),
                  &m_pOrientationProperty},
                 {L"ItemHeight", CKitMarkupInt::type, Flags(kMeasure), &m_pItemHeightProperty},
                 {L"ItemWidth", CKitMarkupInt::type, Flags(kMeasure), &m_pItemWidthProperty}});
}

void CKitMarkupScrollViewer::RegisterMarkupDependencyProperties() {
    // The bars take room from the content, so a change of either visibility calls for a new
    // measure.
    RegisterAll(CKitMarkupScrollViewer::type, {{L"VerticalScrollBarVisibility", CKitMarkupEnum::type,
                                                new Metadata(nullptr, conv::ScrollBarVisibility, kMeasure),
                                                &m_pVerticalVisibilityProperty},
                                               {L"HorizontalScrollBarVisibility", CKitMarkupEnum::type,
                                                new Metadata(nullptr, conv::ScrollBarVisibility, kMeasure),
                                                &m_pHorizontalVisibilityProperty}});
}

void CKitMarkupButtonBase::RegisterMarkupDependencyProperties() {
    // Strategy 1 makes the event bubble. The hyperlink registration finds it by the name "Click",
    // so the name must not change on one side only.
    m_pClickEvent = CKitMarkupRoutedEvent::RegisterRoutedEvent(L"Click", 1, CKitMarkupButtonBase::type);
    m_pIsPressedProperty = DP::Register(L"IsPressed", CKitMarkupBool::type, CKitMarkupButtonBase::type,
                                        new Metadata(CreateFalseValue(), kArrange));
}

// Declared ahead because the IsChecked metadata below takes its address.
void OnIsCheckedChanged(CKitMarkupObject* pObject, const CKitMarkupPropertyChangedEventArgs& args);

void CKitMarkupToggleButton::RegisterMarkupDependencyProperties() {
    CKitMarkupType* t = CKitMarkupToggleButton::type;
    m_pCheckedEvent = CKitMarkupRoutedEvent::RegisterRoutedEvent(L"Checked", 1, t);
    m_pUncheckedEvent = CKitMarkupRoutedEvent::RegisterRoutedEvent(L"Unchecked", 1, t);
    m_pIndeterminateEvent = CKitMarkupRoutedEvent::RegisterRoutedEvent(L"Indeterminate", 1, t);
    // An enum and not a bool, because a toggle button can have a third state besides checked and
    // unchecked. It starts at 0, and each change is reported to OnIsCheckedChanged.
    m_pIsCheckedProperty = DP::Register(L"IsChecked", CKitMarkupEnum::type, t,
                                        new Metadata(CreateEnumValue(0), conv::IsChecked, OnIsCheckedChanged, kRender));
    m_pIsThreeStateProperty =
        DP::Register(L"IsThreeState", CKitMarkupBool::type, t, new Metadata(CreateFalseValue(), kRender));
}

// ---------------------------------------------------------------------------
// Values, brushes, definitions and styles

IMPLEMENT_MARKUPTYPE(CKitMarkupThickness, CKitMarkupObject)
IMPLEMENT_MARKUPTYPE(CKitMarkupGridLength, CKitMarkupObject)
IMPLEMENT_MARKUPTYPE(CKitMarkupPoint, CKitMarkupObject)
IMPLEMENT_MARKUPTYPE(CKitMarkupPointCollection, CKitMarkupObject)
IMPLEMENT_MARKUPTYPE_BASE(CKitMarkupKeyboardNavigation, CKitMarkupObject)
IMPLEMENT_MARKUPTYPE_BASE(CKitMarkupGradientStop, CKitMarkupObject)
IMPLEMENT_MARKUPTYPE_BASE(CKitMarkupRenderTransform, CKitMarkupObject)
IMPLEMENT_MARKUPTYPE_BASE(CKitMarkupRotateTransform, CKitMarkupObject)
IMPLEMENT_MARKUPTYPE_BASE(CKitMarkupPathData, CKitMarkupObject)
IMPLEMENT_MARKUPTYPE_BASE(CKitMarkupPathGeometry, CKitMarkupObject)
IMPLEMENT_MARKUPTYPE(CKitMarkupPathGeometryFigures, CKitMarkupObject)
IMPLEMENT_MARKUPTYPE(CKitMarkupDefinitionBase, CKitMarkupObject)
IMPLEMENT_MARKUPTYPE_BASE(CKitMarkupColumnDefinition, CKitMarkupDefinitionBase)
IMPLEMENT_MARKUPTYPE_BASE(CKitMarkupRowDefinition, CKitMarkupDefinitionBase)
IMPLEMENT_MARKUPTYPE(CKitMarkupBrush, CKitMarkupObject)
IMPLEMENT_MARKUPTYPE_BASE(CKitMarkupSolidColorBrush, CKitMarkupBrush)
IMPLEMENT_MARKUPTYPE_BASE(CKitMarkupLinearGradientBrush, CKitMarkupBrush)

void CKitMarkupSolidColorBrush::RegisterMarkupDependencyProperties() {
    m_pColorProperty = DP::Register(L"Color", CKitMarkupColor::type, CKitMarkupSolidColorBrush::type);
}

void CKitMarkupLinearGradientBrush::RegisterMarkupDependencyProperties() {
    RegisterAll(CKitMarkupLinearGradientBrush::type,
                {{L"StartPoint", CKitMarkupPoint::type, nullptr, &m_pStartPointProperty},
                 {L"EndPoint", CKitMarkupPoint::type, nullptr, &m_pEndPointProperty},
                 {L"GradientStops", CKitMarkupGradientStops::type, nullptr, &m_pGradientStopsProperty}});
}

void CKitMarkupKeyboardNavigation::RegisterMarkupDependencyProperties() {
    // Attached, so that any element can carry the values. TabIndex defaults to the largest int: an
    // element without an index compares above one with, say, 5, and comes after it in ascending
    // order.
    RegisterAll(
        CKitMarkupKeyboardNavigation::type,
        {{L"IsTabStop", CKitMarkupBool::type, new Metadata(CreateTrueValue(), 0), &m_pIsTabStopProperty},
         {L"TabNavigation", CKitMarkupEnum::type, new Metadata(nullptr, conv::TabNavigation, 0),
          &m_pTabNavigationProperty},
         {L"TabIndex", CKitMarkupInt::type, new Metadata(new CKitMarkupInt(0x7FFFFFFF), 0), &m_pTabIndexProperty}},
        true);
}

void CKitMarkupGradientStop::RegisterMarkupDependencyProperties() {
    RegisterAll(CKitMarkupGradientStop::type, {{L"Color", CKitMarkupColor::type, nullptr, &m_pColorProperty},
                                               {L"Offset", CKitMarkupDouble::type, nullptr, &m_pOffsetProperty}});
}

void CKitMarkupRenderTransform::RegisterMarkupDependencyProperties() {
    // Rotation is nested in two steps: this object holds a rotate transform, and that one holds
    // the angle. A text block reaches it through its RenderTransform property.
    RegisterAll(CKitMarkupRenderTransform::type,
                {{L"RotateTransform", CKitMarkupRotateTransform::type, nullptr, &m_pRotateTransformProperty}});
}

void CKitMarkupRotateTransform::RegisterMarkupDependencyProperties() {
    RegisterAll(CKitMarkupRotateTransform::type, {{L"Angle", CKitMarkupInt::type, nullptr, &m_pAngleProperty}});
}

void CKitMarkupPathData::RegisterMarkupDependencyProperties() {
    // First link of the chain that ends in a path's figures: path data holds a path geometry, and
    // the geometry holds the figures object.
    RegisterAll(CKitMarkupPathData::type,
                {{L"PathGeometry", CKitMarkupPathGeometry::type, nullptr, &m_pPathGeometryProperty}});
}

void CKitMarkupPathGeometry::RegisterMarkupDependencyProperties() {
    RegisterAll(CKitMarkupPathGeometry::type,
                {{L"Figures", CKitMarkupPathGeometryFigures::type, nullptr, &m_pFiguresProperty}});
}

void CKitMarkupColumnDefinition::RegisterMarkupDependencyProperties() {
    // Flags are 0 because a definition is not an element and has no layout of its own to
    // invalidate. OnDefinitionChanged is told about each change instead.
    auto changed = [](CKitMarkupObject* pDefault) { return new Metadata(pDefault, OnDefinitionChanged, 0); };
    // A column without a Width counts as one star. The default is a real object, so readers find a
    // grid length even for an empty definition.
    auto star = [] { return new CKitMarkupGridLength(1, CKitMarkupGridLength::Star); };
    RegisterAll(CKitMarkupColumnDefinition::type,
                {{L"Width", CKitMarkupGridLength::type, changed(star()), &m_pWidthProperty},
                 {L"MinWidth", CKitMarkupInt::type, changed(nullptr), &m_pMinWidthProperty},
                 {L"MaxWidth", CKitMarkupInt::type, changed(nullptr), &m_pMaxWidthProperty}});
}

void CKitMarkupRowDefinition::RegisterMarkupDependencyProperties() {
    // The same scheme as for columns, with height in place of width: one star by default, no
    // limits unless given, and changes reported through the callback.
    auto changed = [](CKitMarkupObject* pDefault) { return new Metadata(pDefault, OnDefinitionChanged, 0); };
    auto star = [] { return new CKitMarkupGridLength(1, CKitMarkupGridLength::Star); };
    RegisterAll(CKitMarkupRowDefinition::type,
                {{L"Height", CKitMarkupGridLength::type, changed(star()), &m_pHeightProperty},
                 {L"MinHeight", CKitMarkupInt::type, changed(nullptr), &m_pMinHeightProperty},
                 {L"MaxHeight", CKitMarkupInt::type, changed(nullptr), &m_pMaxHeightProperty}});
}

// Defines the type and a constructor that sets the accepted item class. Base constructors run
// first, so in a derived collection the last assignment wins: a column collection starts with
// CKitMarkupDefinitionBase from its base and ends with CKitMarkupColumnDefinition.
#define IMPLEMENT_MARKUP_COLLECTION(ClassName, BaseName, ItemClass) \
    IMPLEMENT_MARKUPTYPE(ClassName, BaseName)                       \
    ClassName::ClassName() { m_pElementType = ItemClass::type; }

IMPLEMENT_MARKUP_COLLECTION(CKitMarkupSetterColection, CKitMarkupCollection, CKitMarkupSetter)
IMPLEMENT_MARKUP_COLLECTION(CKitMarkupTriggerCollection, CKitMarkupCollection, CKitMarkupTrigger)
IMPLEMENT_MARKUP_COLLECTION(CKitMarkupGradientStops, CKitMarkupCollection, CKitMarkupGradientStop)
IMPLEMENT_MARKUP_COLLECTION(CKitMarkupDefinitionCollection, CKitMarkupCollection, CKitMarkupDefinitionBase)
IMPLEMENT_MARKUP_COLLECTION(CKitMarkupColumnDefinitionCollection, CKitMarkupDefinitionCollection,
                            CKitMarkupColumnDefinition)
IMPLEMENT_MARKUP_COLLECTION(CKitMarkupRowDefinitionCollection, CKitMarkupDefinitionCollection, CKitMarkupRowDefinition)

IMPLEMENT_MARKUPTYPE_BASE(CKitMarkupSetter, CKitMarkupObject)
IMPLEMENT_MARKUPTYPE_BASE(CKitMarkupTrigger, CKitMarkupObject)
IMPLEMENT_MARKUPTYPE_BASE(CKitMarkupStyle, CKitMarkupObject)

void CKitMarkupSetter::RegisterMarkupDependencyProperties() {
    // Both are typed as plain markup objects: Property holds the dependency property itself, and
    // Value holds whatever that property takes, from an enum to a brush.
    m_pPropertyProperty = DP::Register(L"Property", CKitMarkupObject::type, CKitMarkupSetter::type);
    m_pValueProperty = DP::Register(L"Value", CKitMarkupObject::type, CKitMarkupSetter::type);
}

void CKitMarkupTrigger::RegisterMarkupDependencyProperties() {
    // The setter's two property pointers must be filled before they are shared below. This sharing
    // is what lets CreateMarkupSetter build triggers as well.
    CKitMarkupSetter::type->EnsureRegistered();
    CKitMarkupSetter::m_pPropertyProperty->AddOwner(CKitMarkupTrigger::type);
    m_pSettersProperty = DP::Register(L"Setters", CKitMarkupSetterColection::type, CKitMarkupTrigger::type);
    CKitMarkupSetter::m_pValueProperty->AddOwner(CKitMarkupTrigger::type);
}

void CKitMarkupStyle::RegisterMarkupDependencyProperties() {
    CKitMarkupType* t = CKitMarkupStyle::type;
    m_pResourcesProperty = DP::Register(L"Resources", CKitMarkupResourceDictionary::type, t);
    // Doubles as the key of a style that has none of its own, see GetResourceKey.
    m_pTargetTypeProperty = DP::Register(L"TargetType", CKitMarkupType::type, t);
    m_pBasedOnProperty = DP::Register(L"BasedOn", CKitMarkupStyle::type, t);
    m_pTriggersProperty = DP::Register(L"Triggers", CKitMarkupTriggerCollection::type, t);
}

IMPLEMENT_MARKUPTYPE(CKitMarkupResourceDictionary, CKitMarkupObject)

CKitMarkupResourceDictionary::~CKitMarkupResourceDictionary() {
    // The dictionary owns one reference on each key and one on each value, as handed to
    // AddResource.
    for (auto& entry : m_entries) {
        entry.first->Release();
        entry.second->Release();
    }
}

// A linear search that compares hashes first and calls IsEqual only on a match, since different
// keys may share a hash. The result carries no extra reference: a caller that keeps it must add
// one. A null key finds nothing.
CKitMarkupObject* CKitMarkupResourceDictionary::LookupResource(const CKitMarkupObject* pKey) const {
    if (!pKey) return nullptr;
    uintptr_t hash = pKey->GetHashCode();
    for (const auto& entry : m_entries) {
        if (entry.first->GetHashCode() == hash && entry.first->IsEqual(pKey)) return entry.second;
    }
    return nullptr;
}

// Takes over one reference on the key and one on the value. It doesn't look for duplicates; if a
// key is added twice, LookupResource keeps finding the first entry. SetContentObject makes the
// check before it calls this.
void CKitMarkupResourceDictionary::AddResource(CKitMarkupObject* pKey, CKitMarkupObject* pValue) {
    m_entries.emplace_back(pKey, pValue);
}

// Files an object under its own key. A missing or already used key ends in an exception, with the
// entries left as they were.
void CKitMarkupResourceDictionary::SetContentObject(CKitMarkupBuilder*, CKitMarkupObject* pContent) {
    CKitMarkupObject* pKey = GetResourceKey(pContent);
    const wchar_t* lpszError = nullptr;
    if (!pKey) {
        lpszError = L"Objects added to Dictionary must have Key attribute or some other type of associated Key";
    } else if (LookupResource(pKey)) {
        lpszError = L"Dictionary key is already used. Key attributes must be unique.";
    }
    if (lpszError) {
        // On failure the dictionary doesn't keep the content, so its reference is dropped here.
        // The key may be gone with it, and is not used past this point.
        pContent->Release();
        CKitMarkupBuilder::ThrowBuilderException(lpszError);
    }
    // The key was only borrowed from the content, while the dictionary releases keys and values
    // separately, so it needs its own reference. The content's reference is passed on as it is.
    pKey->AddRef();
    AddResource(pKey, pContent);
}

// An explicit Key wins. A style without one answers its target type, so it can later be looked up
// by the type of an element. Null means the object has no key. The result is borrowed from the
// object and carries no extra reference.
CKitMarkupObject* GetResourceKey(CKitMarkupObject* pObject) {
    if (!pObject) return nullptr;
    if (CKitMarkupObject* pKey = pObject->GetValue(MarkupObjectProperties::m_pKeyProperty)) return pKey;
    if (pObject->IsKindOf(CKitMarkupStyle::type)) return pObject->GetValue(CKitMarkupStyle::m_pTargetTypeProperty);
    return nullptr;
}

// ---------------------------------------------------------------------------
// Converters that build elements

CKitMarkupObject* markupconverters::Content(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pValue) {
    // The caller gets a reference of its own in every case. An object that is not a string is
    // passed through with one added, null stays null, and the type check is left to whoever sets
    // the property.
    if (!MarkupCast<CKitMarkupString>(pValue)) {
        if (pValue) pValue->AddRef();
        return pValue;
    }
    // Without a builder or context the objects come straight from the type's factory and belong to
    // no context.
    CKitMarkupContext* pContext = pBuilder ? pBuilder->GetContext() : nullptr;
    CKitMarkupObject* pTextBlock =
        pContext ? pContext->CreateMarkupObject(CKitMarkupTextBlock::type) : CKitMarkupTextBlock::type->CreateObject();
    auto* pInlines = static_cast<CKitMarkupTextBlock*>(pTextBlock)->GetInlines();
    CKitMarkupObject* pRun =
        pContext ? pContext->CreateMarkupObject(CKitMarkupRun::type) : CKitMarkupRun::type->CreateObject();
    // SetValue takes over a reference, but the caller keeps its own on the string, so one is added
    // first. The string "OK" thus gives a text block with a single run whose Text is "OK", the
    // same tree as nested text in a content control.
    pValue->AddRef();
    pRun->SetValue(CKitMarkupRun::m_pTextProperty, pValue);
    pInlines->Add(pRun);
    return pTextBlock;
}

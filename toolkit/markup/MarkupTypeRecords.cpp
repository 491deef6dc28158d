// MarkupTypeRecords.cpp: the 86 markup type records, built during static
// initialisation in the toolkit's module order, with their tags. Any use of
// a markup type links this file, so the records always exist before the
// first markup context. No Windows header.
#include "toolkit/markup/MarkupElements.h"
#include "toolkit/markup/MarkupValues.h"

#include <new>

CKitMarkupType* CKitMarkupBool::type = nullptr;
CKitMarkupType* CKitMarkupCollection::type = nullptr;
CKitMarkupType* CKitMarkupColor::type = nullptr;
CKitMarkupType* CKitMarkupDependencyProperty::type = nullptr;
CKitMarkupType* CKitMarkupDouble::type = nullptr;
CKitMarkupType* CKitMarkupDoubleCollection::type = nullptr;
CKitMarkupType* CKitMarkupEnum::type = nullptr;
CKitMarkupType* CKitMarkupInt::type = nullptr;
CKitMarkupType* CKitMarkupObject::type = nullptr;
CKitMarkupType* CKitMarkupString::type = nullptr;
CKitMarkupType* CKitMarkupType::type = nullptr;
CKitMarkupType* CKitMarkupUIElement::type = nullptr;
CKitMarkupType* CKitMarkupVisual::type = nullptr;
CKitMarkupType* CKitMarkupBrushKey::type = nullptr;
CKitMarkupType* CKitMarkupColorKey::type = nullptr;
CKitMarkupType* CKitMarkupObjectProperty::type = nullptr;
CKitMarkupType* CKitMarkupInputElement::type = nullptr;
CKitMarkupType* CKitMarkupSolidColorBrush::type = nullptr;
CKitMarkupType* CKitMarkupThickness::type = nullptr;
CKitMarkupType* CKitMarkupFrameworkElement::type = nullptr;
CKitMarkupType* CKitMarkupContentControl::type = nullptr;
CKitMarkupType* CKitMarkupControl::type = nullptr;
CKitMarkupType* CKitMarkupPanel::type = nullptr;
CKitMarkupType* CKitMarkupBold::type = nullptr;
CKitMarkupType* CKitMarkupFrameworkContentElement::type = nullptr;
CKitMarkupType* CKitMarkupHyperlink::type = nullptr;
CKitMarkupType* CKitMarkupInline::type = nullptr;
CKitMarkupType* CKitMarkupInlineCollection::type = nullptr;
CKitMarkupType* CKitMarkupInlineUIContainer::type = nullptr;
CKitMarkupType* CKitMarkupItalic::type = nullptr;
CKitMarkupType* CKitMarkupLineBreak::type = nullptr;
CKitMarkupType* CKitMarkupSpan::type = nullptr;
CKitMarkupType* CKitMarkupTextElement::type = nullptr;
CKitMarkupType* CKitMarkupUnderline::type = nullptr;
CKitMarkupType* CKitMarkupRun::type = nullptr;
CKitMarkupType* CKitMarkupBorder::type = nullptr;
CKitMarkupType* CKitMarkupDockPanel::type = nullptr;
CKitMarkupType* CKitMarkupStackPanel::type = nullptr;
CKitMarkupType* CKitMarkupUniformGrid::type = nullptr;
CKitMarkupType* CKitMarkupWrapPanel::type = nullptr;
CKitMarkupType* CKitMarkupColumnDefinition::type = nullptr;
CKitMarkupType* CKitMarkupRowDefinition::type = nullptr;
CKitMarkupType* CKitMarkupGrid::type = nullptr;
CKitMarkupType* CKitMarkupCanvas::type = nullptr;
CKitMarkupType* CKitMarkupPage::type = nullptr;
CKitMarkupType* CKitMarkupWindowContainer::type = nullptr;
CKitMarkupType* CKitMarkupEllipse::type = nullptr;
CKitMarkupType* CKitMarkupLine::type = nullptr;
CKitMarkupType* CKitMarkupPointCollection::type = nullptr;
CKitMarkupType* CKitMarkupPolygon::type = nullptr;
CKitMarkupType* CKitMarkupPolyline::type = nullptr;
CKitMarkupType* CKitMarkupRectangle::type = nullptr;
CKitMarkupType* CKitMarkupShape::type = nullptr;
CKitMarkupType* CKitMarkupImage::type = nullptr;
CKitMarkupType* CKitMarkupTextBlock::type = nullptr;
CKitMarkupType* CKitMarkupButton::type = nullptr;
CKitMarkupType* CKitMarkupButtonBase::type = nullptr;
CKitMarkupType* CKitMarkupCheckBox::type = nullptr;
CKitMarkupType* CKitMarkupRadioButton::type = nullptr;
CKitMarkupType* CKitMarkupToggleButton::type = nullptr;
CKitMarkupType* CKitMarkupScrollBar::type = nullptr;
CKitMarkupType* CKitMarkupScrollBarGripper::type = nullptr;
CKitMarkupType* CKitMarkupScrollViewer::type = nullptr;
CKitMarkupType* CKitMarkupResourceDictionary::type = nullptr;
CKitMarkupType* CKitMarkupSetter::type = nullptr;
CKitMarkupType* CKitMarkupSetterColection::type = nullptr;
CKitMarkupType* CKitMarkupStyle::type = nullptr;
CKitMarkupType* CKitMarkupTrigger::type = nullptr;
CKitMarkupType* CKitMarkupTriggerCollection::type = nullptr;
CKitMarkupType* CKitMarkupPath::type = nullptr;
CKitMarkupType* CKitMarkupPathData::type = nullptr;
CKitMarkupType* CKitMarkupGradientStop::type = nullptr;
CKitMarkupType* CKitMarkupGradientStops::type = nullptr;
CKitMarkupType* CKitMarkupLinearGradientBrush::type = nullptr;
CKitMarkupType* CKitMarkupKeyboardNavigation::type = nullptr;
CKitMarkupType* CKitMarkupBrush::type = nullptr;
CKitMarkupType* CKitMarkupPoint::type = nullptr;
CKitMarkupType* CKitMarkupRenderTransform::type = nullptr;
CKitMarkupType* CKitMarkupRotateTransform::type = nullptr;
CKitMarkupType* CKitMarkupGridLength::type = nullptr;
CKitMarkupType* CKitMarkupDefinitionBase::type = nullptr;
CKitMarkupType* CKitMarkupColumnDefinitionCollection::type = nullptr;
CKitMarkupType* CKitMarkupDefinitionCollection::type = nullptr;
CKitMarkupType* CKitMarkupRowDefinitionCollection::type = nullptr;
CKitMarkupType* CKitMarkupPathGeometry::type = nullptr;
CKitMarkupType* CKitMarkupPathGeometryFigures::type = nullptr;

namespace {

// A failed allocation leaves the class's type variable null.
template <class T>
void MakeType(const wchar_t* lpszTag, const wchar_t* lpszClassName) {
    T::type = new (std::nothrow) CKitMarkupType(lpszTag, lpszClassName, &T::CreateMarkupInstance, &T::GetMarkupBaseType,
                                                &T::RegisterMarkupDependencyProperties);
}

struct MarkupTypeRecords {
    MarkupTypeRecords() {
        // the markup core
        MakeType<CKitMarkupBool>(nullptr, L"CKitMarkupBool");
        MakeType<CKitMarkupCollection>(nullptr, L"CKitMarkupCollection");
        MakeType<CKitMarkupColor>(L"Color", L"CKitMarkupColor");
        MakeType<CKitMarkupDependencyProperty>(nullptr, L"CKitMarkupDependencyProperty");
        MakeType<CKitMarkupDouble>(nullptr, L"CKitMarkupDouble");
        MakeType<CKitMarkupDoubleCollection>(L"DoubleCollection", L"CKitMarkupDoubleCollection");
        MakeType<CKitMarkupEnum>(nullptr, L"CKitMarkupEnum");
        MakeType<CKitMarkupInt>(nullptr, L"CKitMarkupInt");
        MakeType<CKitMarkupObject>(nullptr, L"CKitMarkupObject");
        MakeType<CKitMarkupString>(nullptr, L"CKitMarkupString");
        MakeType<CKitMarkupType>(nullptr, L"CKitMarkupType");
        MakeType<CKitMarkupUIElement>(nullptr, L"CKitMarkupUIElement");
        MakeType<CKitMarkupVisual>(nullptr, L"CKitMarkupVisual");
        MakeType<CKitMarkupBrushKey>(nullptr, L"CKitMarkupBrushKey");
        MakeType<CKitMarkupColorKey>(nullptr, L"CKitMarkupColorKey");
        MakeType<CKitMarkupObjectProperty>(nullptr, L"CKitMarkupObjectProperty");
        // the elements
        MakeType<CKitMarkupInputElement>(nullptr, L"CKitMarkupInputElement");
        MakeType<CKitMarkupSolidColorBrush>(L"SolidColorBrush", L"CKitMarkupSolidColorBrush");
        MakeType<CKitMarkupThickness>(nullptr, L"CKitMarkupThickness");
        MakeType<CKitMarkupFrameworkElement>(L"FrameworkElement", L"CKitMarkupFrameworkElement");
        MakeType<CKitMarkupContentControl>(nullptr, L"CKitMarkupContentControl");
        MakeType<CKitMarkupControl>(L"Control", L"CKitMarkupControl");
        MakeType<CKitMarkupPanel>(L"Panel", L"CKitMarkupPanel");
        MakeType<CKitMarkupBold>(L"Bold", L"CKitMarkupBold");
        MakeType<CKitMarkupFrameworkContentElement>(L"FrameworkContentElement", L"CKitMarkupFrameworkContentElement");
        MakeType<CKitMarkupHyperlink>(L"Hyperlink", L"CKitMarkupHyperlink");
        MakeType<CKitMarkupInline>(nullptr, L"CKitMarkupInline");
        MakeType<CKitMarkupInlineCollection>(nullptr, L"CKitMarkupInlineCollection");
        MakeType<CKitMarkupInlineUIContainer>(L"InlineUIContainer", L"CKitMarkupInlineUIContainer");
        MakeType<CKitMarkupItalic>(L"Italic", L"CKitMarkupItalic");
        MakeType<CKitMarkupLineBreak>(L"LineBreak", L"CKitMarkupLineBreak");
        MakeType<CKitMarkupSpan>(L"Span", L"CKitMarkupSpan");
        MakeType<CKitMarkupTextElement>(L"TextElement", L"CKitMarkupTextElement");
        MakeType<CKitMarkupUnderline>(L"Underline", L"CKitMarkupUnderline");
        MakeType<CKitMarkupRun>(L"Run", L"CKitMarkupRun");
        MakeType<CKitMarkupBorder>(L"Border", L"CKitMarkupBorder");
        MakeType<CKitMarkupDockPanel>(L"DockPanel", L"CKitMarkupDockPanel");
        MakeType<CKitMarkupStackPanel>(L"StackPanel", L"CKitMarkupStackPanel");
        MakeType<CKitMarkupUniformGrid>(L"UniformGrid", L"CKitMarkupUniformGrid");
        MakeType<CKitMarkupWrapPanel>(L"WrapPanel", L"CKitMarkupWrapPanel");
        MakeType<CKitMarkupColumnDefinition>(L"ColumnDefinition", L"CKitMarkupColumnDefinition");
        MakeType<CKitMarkupRowDefinition>(L"RowDefinition", L"CKitMarkupRowDefinition");
        MakeType<CKitMarkupGrid>(L"Grid", L"CKitMarkupGrid");
        MakeType<CKitMarkupCanvas>(L"Canvas", L"CKitMarkupCanvas");
        MakeType<CKitMarkupPage>(L"Page", L"CKitMarkupPage");
        MakeType<CKitMarkupWindowContainer>(L"WindowContainer", L"CKitMarkupWindowContainer");
        MakeType<CKitMarkupEllipse>(L"Ellipse", L"CKitMarkupEllipse");
        MakeType<CKitMarkupLine>(L"Line", L"CKitMarkupLine");
        MakeType<CKitMarkupPointCollection>(nullptr, L"CKitMarkupPointCollection");
        MakeType<CKitMarkupPolygon>(L"Polygon", L"CKitMarkupPolygon");
        MakeType<CKitMarkupPolyline>(L"Polyline", L"CKitMarkupPolyline");
        MakeType<CKitMarkupRectangle>(L"Rectangle", L"CKitMarkupRectangle");
        MakeType<CKitMarkupShape>(L"Shape", L"CKitMarkupShape");
        MakeType<CKitMarkupImage>(L"Image", L"CKitMarkupImage");
        MakeType<CKitMarkupTextBlock>(L"TextBlock", L"CKitMarkupTextBlock");
        MakeType<CKitMarkupButton>(L"Button", L"CKitMarkupButton");
        MakeType<CKitMarkupButtonBase>(nullptr, L"CKitMarkupButtonBase");
        MakeType<CKitMarkupCheckBox>(L"CheckBox", L"CKitMarkupCheckBox");
        MakeType<CKitMarkupRadioButton>(L"RadioButton", L"CKitMarkupRadioButton");
        MakeType<CKitMarkupToggleButton>(nullptr, L"CKitMarkupToggleButton");
        MakeType<CKitMarkupScrollBar>(nullptr, L"CKitMarkupScrollBar");
        MakeType<CKitMarkupScrollBarGripper>(nullptr, L"CKitMarkupScrollBarGripper");
        MakeType<CKitMarkupScrollViewer>(L"ScrollViewer", L"CKitMarkupScrollViewer");
        MakeType<CKitMarkupResourceDictionary>(nullptr, L"CKitMarkupResourceDictionary");
        MakeType<CKitMarkupSetter>(L"Setter", L"CKitMarkupSetter");
        MakeType<CKitMarkupSetterColection>(nullptr, L"CKitMarkupSetterColection");
        MakeType<CKitMarkupStyle>(L"Style", L"CKitMarkupStyle");
        MakeType<CKitMarkupTrigger>(L"Trigger", L"CKitMarkupTrigger");
        MakeType<CKitMarkupTriggerCollection>(nullptr, L"CKitMarkupTriggerCollection");
        MakeType<CKitMarkupPath>(L"Path", L"CKitMarkupPath");
        MakeType<CKitMarkupPathData>(L"Data", L"CKitMarkupPathData");
        MakeType<CKitMarkupGradientStop>(L"GradientStop", L"CKitMarkupGradientStop");
        MakeType<CKitMarkupGradientStops>(nullptr, L"CKitMarkupGradientStops");
        MakeType<CKitMarkupLinearGradientBrush>(L"LinearGradientBrush", L"CKitMarkupLinearGradientBrush");
        MakeType<CKitMarkupKeyboardNavigation>(L"KeyboardNavigation", L"CKitMarkupKeyboardNavigation");
        // values, brushes and definitions
        MakeType<CKitMarkupBrush>(nullptr, L"CKitMarkupBrush");
        MakeType<CKitMarkupPoint>(nullptr, L"CKitMarkupPoint");
        MakeType<CKitMarkupRenderTransform>(L"RenderTransform", L"CKitMarkupRenderTransform");
        MakeType<CKitMarkupRotateTransform>(L"RotateTransform", L"CKitMarkupRotateTransform");
        MakeType<CKitMarkupGridLength>(nullptr, L"CKitMarkupGridLength");
        MakeType<CKitMarkupDefinitionBase>(L"DefinitionBase", L"CKitMarkupDefinitionBase");
        MakeType<CKitMarkupColumnDefinitionCollection>(nullptr, L"CKitMarkupColumnDefinitionCollection");
        MakeType<CKitMarkupDefinitionCollection>(nullptr, L"CKitMarkupDefinitionCollection");
        MakeType<CKitMarkupRowDefinitionCollection>(nullptr, L"CKitMarkupRowDefinitionCollection");
        MakeType<CKitMarkupPathGeometry>(L"PathGeometry", L"CKitMarkupPathGeometry");
        // path figures
        MakeType<CKitMarkupPathGeometryFigures>(L"Figures", L"CKitMarkupPathGeometryFigures");
    }
};

const MarkupTypeRecords g_records;

bool g_bTypesInitialized = false;

}  // namespace

void InitializeMarkupTypes() {
    if (g_bTypesInitialized) return;
    g_bTypesInitialized = true;
    RegisterAllTypes();
    // The element types the engine itself creates; already registered above.
    CKitMarkupType* elements[] = {CKitMarkupTextBlock::type, CKitMarkupRun::type, CKitMarkupInlineUIContainer::type,
                                  CKitMarkupSolidColorBrush::type, CKitMarkupStyle::type};
    for (CKitMarkupType* pType : elements) {
        if (pType) pType->EnsureRegistered();
    }
}

// MarkupTypeRecords.cpp: the 86 markup type records, built during static
// initialisation in the toolkit's module order, with their tags. Any use of
// a markup type links this file, so the records always exist before the
// first markup context. No Windows header.
#include <new>

#include "toolkit/markup/MarkupElements.h"
#include "toolkit/markup/MarkupValues.h"

// Every record: (class, tag or nullptr), in the order the records are built.
// A class's type variable and its record both come from this one table.
#define MARKUP_TYPE_RECORDS(X)                                       \
    /* the markup core */                                            \
    X(CKitMarkupBool, nullptr)                                       \
    X(CKitMarkupCollection, nullptr)                                 \
    X(CKitMarkupColor, L"Color")                                     \
    X(CKitMarkupDependencyProperty, nullptr)                         \
    X(CKitMarkupDouble, nullptr)                                     \
    X(CKitMarkupDoubleCollection, L"DoubleCollection")               \
    X(CKitMarkupEnum, nullptr)                                       \
    X(CKitMarkupInt, nullptr)                                        \
    X(CKitMarkupObject, nullptr)                                     \
    X(CKitMarkupString, nullptr)                                     \
    X(CKitMarkupType, nullptr)                                       \
    X(CKitMarkupUIElement, nullptr)                                  \
    X(CKitMarkupVisual, nullptr)                                     \
    X(CKitMarkupBrushKey, nullptr)                                   \
    X(CKitMarkupColorKey, nullptr)                                   \
    X(CKitMarkupObjectProperty, nullptr)                             \
    /* the elements */                                               \
    X(CKitMarkupInputElement, nullptr)                               \
    X(CKitMarkupSolidColorBrush, L"SolidColorBrush")                 \
    X(CKitMarkupThickness, nullptr)                                  \
    X(CKitMarkupFrameworkElement, L"FrameworkElement")               \
    X(CKitMarkupContentControl, nullptr)                             \
    X(CKitMarkupControl, L"Control")                                 \
    X(CKitMarkupPanel, L"Panel")                                     \
    X(CKitMarkupBold, L"Bold")                                       \
    X(CKitMarkupFrameworkContentElement, L"FrameworkContentElement") \
    X(CKitMarkupHyperlink, L"Hyperlink")                             \
    X(CKitMarkupInline, nullptr)                                     \
    X(CKitMarkupInlineCollection, nullptr)                           \
    X(CKitMarkupInlineUIContainer, L"InlineUIContainer")             \
    X(CKitMarkupItalic, L"Italic")                                   \
    X(CKitMarkupLineBreak, L"LineBreak")                             \
    X(CKitMarkupSpan, L"Span")                                       \
    X(CKitMarkupTextElement, L"TextElement")                         \
    X(CKitMarkupUnderline, L"Underline")                             \
    X(CKitMarkupRun, L"Run")                                         \
    X(CKitMarkupBorder, L"Border")                                   \
    X(CKitMarkupDockPanel, L"DockPanel")                             \
    X(CKitMarkupStackPanel, L"StackPanel")                           \
    X(CKitMarkupUniformGrid, L"UniformGrid")                         \
    X(CKitMarkupWrapPanel, L"WrapPanel")                             \
    X(CKitMarkupColumnDefinition, L"ColumnDefinition")               \
    X(CKitMarkupRowDefinition, L"RowDefinition")                     \
    X(CKitMarkupGrid, L"Grid")                                       \
    X(CKitMarkupCanvas, L"Canvas")                                   \
    X(CKitMarkupPage, L"Page")                                       \
    X(CKitMarkupWindowContainer, L"WindowContainer")                 \
    X(CKitMarkupEllipse, L"Ellipse")                                 \
    X(CKitMarkupLine, L"Line")                                       \
    X(CKitMarkupPointCollection, nullptr)                            \
    X(CKitMarkupPolygon, L"Polygon")                                 \
    X(CKitMarkupPolyline, L"Polyline")                               \
    X(CKitMarkupRectangle, L"Rectangle")                             \
    X(CKitMarkupShape, L"Shape")                                     \
    X(CKitMarkupImage, L"Image")                                     \
    X(CKitMarkupTextBlock, L"TextBlock")                             \
    X(CKitMarkupButton, L"Button")                                   \
    X(CKitMarkupButtonBase, nullptr)                                 \
    X(CKitMarkupCheckBox, L"CheckBox")                               \
    X(CKitMarkupRadioButton, L"RadioButton")                         \
    X(CKitMarkupToggleButton, nullptr)                               \
    X(CKitMarkupScrollBar, nullptr)                                  \
    X(CKitMarkupScrollBarGripper, nullptr)                           \
    X(CKitMarkupScrollViewer, L"ScrollViewer")                       \
    X(CKitMarkupResourceDictionary, nullptr)                         \
    X(CKitMarkupSetter, L"Setter")                                   \
    X(CKitMarkupSetterColection, nullptr)                            \
    X(CKitMarkupStyle, L"Style")                                     \
    X(CKitMarkupTrigger, L"Trigger")                                 \
    X(CKitMarkupTriggerCollection, nullptr)                          \
    X(CKitMarkupPath, L"Path")                                       \
    X(CKitMarkupPathData, L"Data")                                   \
    X(CKitMarkupGradientStop, L"GradientStop")                       \
    X(CKitMarkupGradientStops, nullptr)                              \
    X(CKitMarkupLinearGradientBrush, L"LinearGradientBrush")         \
    X(CKitMarkupKeyboardNavigation, L"KeyboardNavigation")           \
    /* values, brushes and definitions */                            \
    X(CKitMarkupBrush, nullptr)                                      \
    X(CKitMarkupPoint, nullptr)                                      \
    X(CKitMarkupRenderTransform, L"RenderTransform")                 \
    X(CKitMarkupRotateTransform, L"RotateTransform")                 \
    X(CKitMarkupGridLength, nullptr)                                 \
    X(CKitMarkupDefinitionBase, L"DefinitionBase")                   \
    X(CKitMarkupColumnDefinitionCollection, nullptr)                 \
    X(CKitMarkupDefinitionCollection, nullptr)                       \
    X(CKitMarkupRowDefinitionCollection, nullptr)                    \
    X(CKitMarkupPathGeometry, L"PathGeometry")                       \
    /* path figures */                                               \
    X(CKitMarkupPathGeometryFigures, L"Figures")

// Expands one table of classes twice: first into the definition of each class's static type
// variable, then into the calls that create the record each variable points to. The second
// expansion sits in the constructor of a global object, so the records are made while static
// objects are initialised, before main in an ordinary program. InitializeMarkupTypes is the later,
// separate step: it registers the types and does its work once. A new class needs just a row in
// the table, provided it has the static members that MakeType names.
#define MARKUP_WIDE_TEXT(text) L##text
// The class name becomes a string here and receives its L prefix in the second macro, so
// CKitMarkupBool yields L"CKitMarkupBool". Doing both in one macro would depend on the order of #
// and ##, which the language leaves unspecified.
#define MARKUP_CLASS_NAME(ClassName) MARKUP_WIDE_TEXT(#ClassName)

// The nullptr initialiser is a constant, so it takes effect before any constructor of a global
// object runs. It therefore cannot wipe out a pointer that g_records has already stored. The tag
// column is not used in this expansion.
#define MARKUP_DEFINE_TYPE_VARIABLE(ClassName, tag) CKitMarkupType* ClassName::type = nullptr;
MARKUP_TYPE_RECORDS(MARKUP_DEFINE_TYPE_VARIABLE)

namespace {

// A failed allocation leaves the class's type variable null.
template <class T>
void MakeType(const wchar_t* lpszTag, const wchar_t* lpszClassName) {
    // The base type is passed as a function, not as a pointer value, because the table is not
    // sorted by inheritance. CKitMarkupBool is built before its base CKitMarkupObject, whose type
    // variable is still null at that moment. The record is assigned to T::type, so running this
    // twice for one class would lose the first record.
    T::type = new (std::nothrow) CKitMarkupType(lpszTag, lpszClassName, &T::CreateMarkupInstance, &T::GetMarkupBaseType,
                                                &T::RegisterMarkupDependencyProperties);
}

// Exists for the side effect of its constructor. It holds no data and has no destructor that
// deletes the records, so code running late at exit does not lose them through this object.
struct MarkupTypeRecords {
    MarkupTypeRecords() {
#define MARKUP_MAKE_TYPE(ClassName, tag) MakeType<ClassName>(tag, MARKUP_CLASS_NAME(ClassName));
        // Becomes one MakeType call per row, run from top to bottom, so the row order is the
        // creation order. A nullptr tag is passed on as it stands.
        MARKUP_TYPE_RECORDS(MARKUP_MAKE_TYPE)
#undef MARKUP_MAKE_TYPE
    }
};

// Nothing reads this object; constructing it is what fills the type variables. A static
// initialiser in another source file that runs earlier still sees null type variables.
const MarkupTypeRecords g_records;

// Separate from the creation of the records: they can all exist while this is still false, since
// registration waits for the first call of InitializeMarkupTypes.
bool g_bTypesInitialized = false;

}  // namespace

// Requires the records to exist, so it belongs after static initialisation. Later calls return at
// once, which lets each user of the markup call it without checking first.
void InitializeMarkupTypes() {
    if (g_bTypesInitialized) return;
    // Set before the work starts, so a call that comes back here during registration returns
    // instead of starting the registration again.
    g_bTypesInitialized = true;
    RegisterAllTypes();
    // The element types the engine itself creates; already registered above.
    CKitMarkupType* elements[] = {CKitMarkupTextBlock::type, CKitMarkupRun::type, CKitMarkupInlineUIContainer::type,
                                  CKitMarkupSolidColorBrush::type, CKitMarkupStyle::type};
    // The array copies the pointers when the function runs, not during static initialisation, so
    // it sees the values MakeType stored.
    for (CKitMarkupType* pType : elements) {
        // The test covers a class whose record could not be allocated in MakeType and whose type
        // variable is therefore still null.
        if (pType) pType->EnsureRegistered();
    }
}

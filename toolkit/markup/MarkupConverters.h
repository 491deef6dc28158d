// MarkupConverters.h: the text converters that property metadata carries:
// word tables for enumerations, the cursor names and the length text.
// Each accepts a CKitMarkupString and returns a new value (one reference) or
// null when the text is not one of its words. No Windows header.
#pragma once

#include "toolkit/markup/MarkupObject.h"

namespace markupconverters {

CKitMarkupObject* Visibility(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pValue);
CKitMarkupObject* HorizontalAlignment(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pValue);
CKitMarkupObject* VerticalAlignment(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pValue);
CKitMarkupObject* BaselineAlignment(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pValue);
CKitMarkupObject* FontWeight(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pValue);
CKitMarkupObject* FontStyle(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pValue);
CKitMarkupObject* TextDecorations(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pValue);
CKitMarkupObject* FontQuality(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pValue);
CKitMarkupObject* Orientation(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pValue);
CKitMarkupObject* TextWrapping(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pValue);
CKitMarkupObject* TextTrimming(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pValue);
CKitMarkupObject* TextAlignment(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pValue);
CKitMarkupObject* Stretch(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pValue);
CKitMarkupObject* ScrollBarVisibility(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pValue);
CKitMarkupObject* Dock(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pValue);
CKitMarkupObject* LineCap(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pValue);
CKitMarkupObject* LineJoin(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pValue);
CKitMarkupObject* IsChecked(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pValue);
CKitMarkupObject* TabNavigation(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pValue);
// A CKitMarkupInt holding a standard cursor identifier.
CKitMarkupObject* Cursor(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pValue);
// A CKitMarkupInt in device-independent pixels ("Auto" is 0x7FFFFFFF).
CKitMarkupObject* Length(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pValue);

// The length text's arithmetic, for other converters.
int ReadLength(const wchar_t* lpszText);

}  // namespace markupconverters

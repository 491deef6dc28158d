// Fuzz target for the markup tokenizer and builder. Input bytes become UTF-16
// units one for one, except that 0xFF followed by two bytes gives the unit
// those two bytes make (low byte first), so every unit is reachable while
// plain ASCII markup stays as the fuzzer writes it. The text is tokenized to
// its end and then built into a tree in a fresh context, which is measured
// and arranged twice (unlimited, then in a small box: every panel, the grid,
// shapes, margins and alignments run); a crash, a leak or undefined
// behaviour is a finding, a tree or an error text are both fine. The same
// text is also read as path text and as point text.
#include "toolkit/markup/MarkupBuilder.h"
#include "toolkit/markup/MarkupContext.h"
#include "toolkit/markup/MarkupElements.h"
#include "toolkit/markup/MarkupParser.h"
#include "toolkit/markup/MarkupShapes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<wchar_t> text;
    text.reserve(size);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0xFF && i + 2 < size) {
            text.push_back(static_cast<wchar_t>(data[i + 1] | (data[i + 2] << 8)));
            i += 2;
        } else {
            text.push_back(static_cast<wchar_t>(data[i]));
        }
    }
    {
        CKitMarkupParser parser;
        parser.SetInput(text.data(), text.data() + text.size());
        for (;;) {
            int token = parser.NextToken();
            if (token == CKitMarkupParser::tokenEnd || token == CKitMarkupParser::tokenError) break;
        }
    }
    auto* pContext = new CKitMarkupContext();
    {
        CKitMarkupParser parser;
        parser.SetInput(text.data(), text.data() + text.size());
        CKitMarkupBuilder builder(pContext);
        if (CKitMarkupObject* pRoot = builder.Parse(&parser)) {
            if (auto* pElement = MarkupCast<CKitMarkupUIElement>(pRoot)) {
                pElement->Measure(nullptr, 0x7FFFFFFF, 0x7FFFFFFF);
                pElement->Arrange({0, 0, pElement->GetDesiredSize().cx, pElement->GetDesiredSize().cy});
                pElement->Measure(nullptr, 97, 41);
                pElement->Arrange({0, 0, 97, 41});
            }
            pRoot->Release();
        }
    }
    pContext->Release();
    text.push_back(0);
    PathDataBuilder path;
    int nError = 0;
    if (path.Parse(text.data(), static_cast<int>(text.size() - 1), &nError)) {
        CKitMarkupPathData* pData = path.Build();
        pData->GetStretchedCopy(17, 9)->Release();
        pData->Release();
    }
    CKitMarkupPointCollection points;
    if (points.Parse(text.data())) points.GetStretchedPoints(13, 7);
    return 0;
}

// Fuzz target for the markup tokenizer and builder: the input bytes, taken
// two at a time as UTF-16 units, are parsed into a tree in a fresh context.
// Any crash, leak or undefined behaviour is a finding; a tree or an error
// text are both fine.
#include "toolkit/markup/MarkupBuilder.h"
#include "toolkit/markup/MarkupContext.h"
#include "toolkit/markup/MarkupParser.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<wchar_t> text(size / 2);
    for (size_t i = 0; i < text.size(); ++i) {
        text[i] = static_cast<wchar_t>(data[2 * i] | (data[2 * i + 1] << 8));
    }
    // The tokenizer alone, to its end or first error.
    {
        CKitMarkupParser parser;
        parser.SetInput(text.data(), text.data() + text.size());
        for (;;) {
            int token = parser.NextToken();
            if (token == CKitMarkupParser::tokenEnd || token == CKitMarkupParser::tokenError) break;
        }
    }
    // The whole build.
    auto* pContext = new CKitMarkupContext();
    {
        CKitMarkupParser parser;
        parser.SetInput(text.data(), text.data() + text.size());
        CKitMarkupBuilder builder(pContext);
        if (CKitMarkupObject* pRoot = builder.Parse(&parser)) pRoot->Release();
    }
    pContext->Release();
    return 0;
}

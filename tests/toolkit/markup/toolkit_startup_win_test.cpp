// Toolkit start-up under Windows: the registered names and the system
// colours that markup extensions read.
#include "toolkit/markup/MarkupBuilder.h"
#include "toolkit/markup/MarkupContext.h"
#include "toolkit/markup/MarkupElements.h"
#include "toolkit/markup/MarkupParser.h"
#include "toolkit/markup/MarkupSystemColors.h"
#include "toolkit/markup/MarkupValues.h"
#include "toolkit/markup/ToolkitStartup.h"

#include <gtest/gtest.h>
#include <windows.h>

TEST(ToolkitStartup, RegistersNamesBeforeMain) {
    const ToolkitStartupIds& ids = GetToolkitStartupIds();
    // Windows returns the same number whenever a name is registered again, so registering it here
    // reveals the number that start-up must have stored.
    EXPECT_EQ(ids.alphaBitmapClipboardFormat, RegisterClipboardFormatW(L"Alpha Bitmap Image"));
    EXPECT_EQ(ids.toolBarClipboardFormat, RegisterClipboardFormatW(L"Tarvo ToolBar Image"));
    // Zero means that registration failed. Without this check two failures would compare as equal.
    EXPECT_NE(ids.alphaBitmapClipboardFormat, 0u);
    UINT sink = RegisterWindowMessageW(L"KitNotificationSinkMTOnEvent");
    // Every sink entry must hold the same message number, as all of them register one name.
    for (unsigned id : ids.notificationSinkMessages) EXPECT_EQ(id, sink);
    EXPECT_NE(WM_HOOKMANAGER_SINKREMOVED, 0u);
    EXPECT_EQ(WM_HOOKMANAGER_SINKREMOVED, RegisterWindowMessageW(L"WM_HOOKMANAGER_SINKREMOVED"));
    // The markup type records exist before any markup context.
    EXPECT_NE(FindTypeByTag(L"TextBlock"), nullptr);
}

TEST(ToolkitStartup, SystemColoursComeFromTheSystem) {
    // Runs over the system colour indexes 0 to 30, both ends included, and prints the index on a
    // mismatch.
    for (int index = 0; index <= 30; ++index) EXPECT_EQ(MarkupGetSysColor(index), GetSysColor(index)) << index;
}

TEST(ToolkitStartup, StaticBrushHasButtonFaceColour) {
    std::wstring text = L"<Border Background=\"{x:Static SystemColors.ControlBrush}\" "
                        L"BorderBrush=\"{x:Static SystemColors.ControlBrush}\"/>";
    auto* pContext = new CKitMarkupContext();
    {
        CKitMarkupParser parser;
        parser.SetInput(text.c_str(), text.c_str() + text.size());
        CKitMarkupBuilder builder(pContext);
        CKitMarkupObject* pRoot = builder.Parse(&parser);
        ASSERT_NE(pRoot, nullptr);
        CKitMarkupObject* pBrush = pRoot->GetValue(CKitMarkupBorder::m_pBackgroundProperty);
        // Two uses of the same static name must yield one brush object, not two equal ones. The
        // test does not release what GetValue returns.
        EXPECT_EQ(pRoot->GetValue(CKitMarkupBorder::m_pBorderBrushProperty), pBrush);
        auto* pColor = MarkupCast<CKitMarkupColor>(pBrush->GetValue(CKitMarkupSolidColorBrush::m_pColorProperty));
        ASSERT_NE(pColor, nullptr);
        // GetSysColor leaves the top byte zero, so full alpha is added before comparing.
        EXPECT_EQ(pColor->GetValue(), 0xFF000000u | GetSysColor(COLOR_BTNFACE));
        // The root goes while the builder and parser still exist, and the context's reference is
        // dropped last.
        pRoot->Release();
    }
    pContext->Release();
}

// The resource manager's loads with a toolkit resource module set: strings,
// menus and bitmaps come from it first and from the application's resource
// module when it lacks them, and a tool bar loads its resource from it.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/core/Resources.h"
#include "platform/ui/GdiObject.h"
#include "platform/ui/Menu.h"
#include "tests/toolkit/resource_module.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitToolBar.h"
#include "toolkit/drawing/ImageManager.h"
#include "toolkit/drawing/ResourceManager.h"

using toolkittest::ResourceModule;

namespace {

// In string blocks of their own (16 ids a block).
const UINT kBoth = 61001, kApplicationOnly = 61051, kToolBar = 61101;

// An application module and a toolkit module that share some ids: the
// application's resource handle and the toolkit module for one test.
class ResourceManagerModules : public ::testing::Test {
protected:
    void SetUp() override
    {
        application.AddString(kBoth, L"application text");
        application.AddString(kApplicationOnly, L"only the application's");
        application.AddMenu(kBoth, {{7, L"Application item"}});
        application.AddMenu(kApplicationOnly, {{8, L"Application only"}});
        application.AddBitmap(kBoth, 3, 3, RGB(0, 0, 255));
        toolkit.AddString(kBoth, L"toolkit text");
        toolkit.AddMenu(kBoth, {{9, L"Toolkit item"}});
        toolkit.AddBitmap(kBoth, 5, 4, RGB(255, 0, 0));
        // Two buttons of 16 x 15 and their strip.
        const WORD toolBar[] = {1, 16, 15, 2, 101, 102};
        toolkit.Add(MAKEINTRESOURCEW(241), kToolBar,
            std::vector<BYTE>(reinterpret_cast<const BYTE*>(toolBar), reinterpret_cast<const BYTE*>(toolBar + 6)));
        toolkit.AddBitmap(kToolBar, 32, 15, RGB(0, 128, 0));
        HMODULE hApplication = application.Load(L"application.dll");
        HMODULE hToolkit = toolkit.Load(L"toolkit.dll");
        ASSERT_NE(hApplication, nullptr);
        ASSERT_NE(hToolkit, nullptr);
        saved = AfxGetResourceHandle();
        AfxSetResourceHandle(hApplication);
        CKitResourceManager::SetToolkitResourceModule(hToolkit);
    }
    void TearDown() override
    {
        CKitResourceManager::SetToolkitResourceModule(nullptr);
        if (saved != nullptr)
            AfxSetResourceHandle(saved);
    }
    static CString MenuText(CMenu& menu)
    {
        CString text;
        CKitResourceManager::GetMenuString(menu.GetSafeHmenu(), 0, text, MF_BYPOSITION);
        return text;
    }
    static CSize BitmapSize(CBitmap& bitmap)
    {
        BITMAP info = {};
        ::GetObjectW(bitmap.GetSafeHandle(), sizeof(info), &info);
        return CSize(info.bmWidth, info.bmHeight);
    }

    ResourceModule application, toolkit;
    HINSTANCE saved = nullptr;
};

TEST_F(ResourceManagerModules, LoadsTakeTheToolkitModuleFirstThenTheApplications)
{
    CKitResourceManager* rm = CKitResourceManager::Instance();
    CString text;
    EXPECT_TRUE(rm->LoadString(&text, kBoth));
    EXPECT_STREQ(text, L"toolkit text");
    EXPECT_STREQ(rm->LoadString(kApplicationOnly), L"only the application's");
    CMenu menu;
    ASSERT_TRUE(rm->LoadMenu(&menu, kBoth));
    EXPECT_STREQ(MenuText(menu), L"Toolkit item");
    CMenu applicationMenu;
    ASSERT_TRUE(rm->LoadMenu(&applicationMenu, kApplicationOnly));
    EXPECT_STREQ(MenuText(applicationMenu), L"Application only");
    CBitmap bitmap;
    ASSERT_TRUE(rm->LoadBitmap(&bitmap, kBoth));
    EXPECT_EQ(BitmapSize(bitmap), CSize(5, 4));

    // Without a toolkit module every load reaches the application's.
    CKitResourceManager::SetToolkitResourceModule(nullptr);
    EXPECT_STREQ(rm->LoadString(kBoth), L"application text");
    CMenu plainMenu;
    ASSERT_TRUE(rm->LoadMenu(&plainMenu, kBoth));
    EXPECT_STREQ(MenuText(plainMenu), L"Application item");
    CBitmap plainBitmap;
    ASSERT_TRUE(rm->LoadBitmap(&plainBitmap, kBoth));
    EXPECT_EQ(BitmapSize(plainBitmap), CSize(3, 3));
}

TEST_F(ResourceManagerModules, ToolBarLoadsItsResourceFromTheToolkitModule)
{
    CKitResourceManager* rm = CKitResourceManager::Instance();
    const HINSTANCE hApplication = AfxGetResourceHandle();
    auto* bar = static_cast<CKitToolBar*>(RUNTIME_CLASS(CKitToolBar)->CreateObject());
    EXPECT_TRUE(rm->LoadToolBar(bar, kToolBar));
    ASSERT_EQ(bar->GetControlCount(), 2);
    EXPECT_EQ(bar->GetControl(0)->GetId(), 101);
    EXPECT_EQ(bar->GetControl(1)->GetId(), 102);
    EXPECT_EQ(AfxGetResourceHandle(), hApplication);  // put back afterwards
    EXPECT_FALSE(rm->LoadToolBar(nullptr, kToolBar));

    // The application's module has no such tool bar.
    CKitResourceManager::SetToolkitResourceModule(nullptr);
    auto* plain = static_cast<CKitToolBar*>(RUNTIME_CLASS(CKitToolBar)->CreateObject());
    EXPECT_FALSE(rm->LoadToolBar(plain, kToolBar));
    EXPECT_EQ(plain->GetControlCount(), 0);
    plain->InternalRelease();
    bar->InternalRelease();
}

} // namespace

namespace {

// A 32-bit bitmap resource of 2 x 2 pixels right after its 40-byte header,
// with the compression and used-colours count given.
std::vector<BYTE> AlphaBitmap(DWORD compression, DWORD used)
{
    std::vector<BYTE> dib(sizeof(BITMAPINFOHEADER) + 16);
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(dib.data());
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = 2;
    header->biHeight = 2;
    header->biPlanes = 1;
    header->biBitCount = 32;
    header->biCompression = compression;
    header->biClrUsed = used;
    const DWORD pixels[4] = {0x80112233, 0x80112233, 0x80112233, 0x80112233};
    memcpy(dib.data() + sizeof(BITMAPINFOHEADER), pixels, sizeof(pixels));
    return dib;
}

} // namespace

// A 32-bit bitmap resource loads as an alpha bitmap, its pixels taken from
// after the 40-byte header, whatever masks or used colours the header names.
TEST(ResourceBitmaps, ThirtyTwoBitResourcesLoadWithAlpha)
{
    const struct {
        DWORD compression, used;
    } cases[] = {{BI_RGB, 0}, {BI_BITFIELDS, 0}, {BI_RGB, 5}};
    ResourceModule module;
    for (UINT i = 0; i < 3; ++i)
        module.Add(RT_BITMAP, 300 + i, AlphaBitmap(cases[i].compression, cases[i].used));
    HMODULE hModule = module.Load(L"alpha.dll");
    ASSERT_NE(hModule, nullptr);
    for (UINT i = 0; i < 3; ++i) {
        BOOL alpha = FALSE;
        HBITMAP hBitmap = CKitImageManager::LoadBitmapFromResource(hModule, MAKEINTRESOURCEW(300 + i), &alpha);
        ASSERT_NE(hBitmap, nullptr) << "compression " << cases[i].compression << ", used " << cases[i].used;
        EXPECT_TRUE(alpha);
        DIBSECTION section = {};
        ASSERT_EQ(::GetObjectW(hBitmap, sizeof(section), &section), int(sizeof(section)));
        EXPECT_EQ(section.dsBm.bmWidth, 2);
        EXPECT_EQ(*static_cast<const DWORD*>(section.dsBm.bmBits), 0x80112233u);
        ::DeleteObject(hBitmap);
    }
}

// A small skin made in the test: a copy of the running test program gets a
// skin description ("TEXTFILE") and pictures (bitmap resources) written into
// it with the resource-update calls, is loaded as a data file and becomes the
// process-wide skin set's module. Destroying it unloads the skin (the set
// gets no module).
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Resources.h"
#include "tests/support/test_paths.h"
#include "toolkit/drawing/ResourceImages.h"

namespace toolkittest {

class SkinModule {
public:
    // Pixel (x, y) of a picture, top row first.
    using Painter = std::function<COLORREF(int x, int y)>;

    SkinModule() = default;
    ~SkinModule()
    {
        GetGlobalResourceImages()->SetHandle(nullptr, nullptr);
        if (m_hModule != nullptr)
            ::FreeLibrary(m_hModule);
    }
    SkinModule(const SkinModule&) = delete;
    SkinModule& operator=(const SkinModule&) = delete;

    // The skin description; lines end with CR LF.
    void SetIni(const std::string& text) { m_ini = text; }
    // A 24-bit picture under a resource name.
    void AddPicture(const std::wstring& name, int width, int height, const Painter& paint)
    {
        std::vector<BYTE> dib(sizeof(BITMAPINFOHEADER));
        auto* header = reinterpret_cast<BITMAPINFOHEADER*>(dib.data());
        header->biSize = sizeof(BITMAPINFOHEADER);
        header->biWidth = width;
        header->biHeight = height;  // bottom-up
        header->biPlanes = 1;
        header->biBitCount = 24;
        header->biCompression = BI_RGB;
        const int stride = (width * 3 + 3) & ~3;
        dib.resize(dib.size() + size_t(stride) * height);
        BYTE* bits = dib.data() + sizeof(BITMAPINFOHEADER);
        for (int y = 0; y < height; ++y) {
            BYTE* row = bits + size_t(height - 1 - y) * stride;
            for (int x = 0; x < width; ++x) {
                const COLORREF c = paint(x, y);
                row[x * 3] = GetBValue(c);
                row[x * 3 + 1] = GetGValue(c);
                row[x * 3 + 2] = GetRValue(c);
            }
        }
        m_pictures.push_back({name, std::move(dib)});
    }
    // A picture of states stacked vertically, each a solid colour with a
    // one-pixel frame of its own (so tests can tell borders from centres).
    void AddStates(const std::wstring& name, int width, int stateHeight, const std::vector<COLORREF>& faces,
        COLORREF frame)
    {
        AddPicture(name, width, stateHeight * int(faces.size()), [=](int x, int y) {
            const int inState = y % stateHeight;
            const bool edge = x == 0 || x == width - 1 || inState == 0 || inState == stateHeight - 1;
            return edge ? frame : faces[size_t(y / stateHeight)];
        });
    }

    // Writes the module and makes it the skin; FALSE (with a test failure)
    // when a step fails.
    bool Load()
    {
        const std::wstring path = testsupport::FreshTestFolder() + L"skin.dll";
        wchar_t self[MAX_PATH] = {};
        ::GetModuleFileNameW(nullptr, self, MAX_PATH);
        EXPECT_TRUE(::CopyFileW(self, path.c_str(), FALSE)) << ::GetLastError();
        HANDLE update = ::BeginUpdateResourceW(path.c_str(), FALSE);
        EXPECT_NE(update, nullptr) << ::GetLastError();
        if (update == nullptr)
            return false;
        const WORD language = MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL);
        bool ok = ::UpdateResourceW(update, L"TEXTFILE", L"TEST_INI", language, m_ini.data(), DWORD(m_ini.size()));
        for (auto& picture : m_pictures)
            ok = ok && ::UpdateResourceW(update, RT_BITMAP, picture.name.c_str(), language, picture.dib.data(),
                           DWORD(picture.dib.size()));
        ok = ::EndUpdateResourceW(update, !ok) && ok;
        EXPECT_TRUE(ok) << ::GetLastError();
        m_hModule = ok ? ::LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE) : nullptr;
        EXPECT_NE(m_hModule, nullptr) << ::GetLastError();
        if (m_hModule == nullptr)
            return false;
        GetGlobalResourceImages()->SetHandle(m_hModule, L"TEST.INI");
        EXPECT_TRUE(GetGlobalResourceImages()->IsLoaded());
        return GetGlobalResourceImages()->IsLoaded();
    }

private:
    struct Picture {
        std::wstring name;
        std::vector<BYTE> dib;
    };
    std::string m_ini;
    std::vector<Picture> m_pictures;
    HMODULE m_hModule = nullptr;
};

} // namespace toolkittest

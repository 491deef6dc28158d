// A resource module made in the test: a copy of the running test program
// with all its resources replaced by the ones added here (language neutral),
// loaded as a data file. Destroying it unloads it.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_paths.h"

namespace toolkittest {

class ResourceModule {
public:
    ResourceModule() = default;
    ~ResourceModule()
    {
        if (m_hModule != nullptr)
            ::FreeLibrary(m_hModule);
    }
    ResourceModule(const ResourceModule&) = delete;
    ResourceModule& operator=(const ResourceModule&) = delete;

    void Add(LPCWSTR type, UINT id, std::vector<BYTE> data) { m_resources.push_back({type, id, std::move(data)}); }

    // String id as the only string of its block.
    void AddString(UINT id, const std::wstring& text)
    {
        std::vector<WORD> block;
        for (UINT i = 0; i < 16; ++i) {
            if (i != id % 16) {
                block.push_back(0);
                continue;
            }
            block.push_back(WORD(text.size()));
            block.insert(block.end(), text.begin(), text.end());
        }
        const BYTE* bytes = reinterpret_cast<const BYTE*>(block.data());
        Add(RT_STRING, id / 16 + 1, std::vector<BYTE>(bytes, bytes + block.size() * sizeof(WORD)));
    }

    // A menu of plain items (id, text).
    void AddMenu(UINT id, const std::vector<std::pair<WORD, std::wstring>>& items)
    {
        std::vector<WORD> words = {0, 0};  // MENUITEMTEMPLATEHEADER
        for (size_t i = 0; i < items.size(); ++i) {
            words.push_back(i + 1 == items.size() ? MF_END : 0);
            words.push_back(items[i].first);
            words.insert(words.end(), items[i].second.begin(), items[i].second.end());
            words.push_back(0);
        }
        const BYTE* bytes = reinterpret_cast<const BYTE*>(words.data());
        Add(RT_MENU, id, std::vector<BYTE>(bytes, bytes + words.size() * sizeof(WORD)));
    }

    // A 24-bit bitmap of one colour.
    void AddBitmap(UINT id, int width, int height, COLORREF colour)
    {
        std::vector<BYTE> dib(sizeof(BITMAPINFOHEADER));
        auto* header = reinterpret_cast<BITMAPINFOHEADER*>(dib.data());
        header->biSize = sizeof(BITMAPINFOHEADER);
        header->biWidth = width;
        header->biHeight = height;
        header->biPlanes = 1;
        header->biBitCount = 24;
        header->biCompression = BI_RGB;
        const int stride = (width * 3 + 3) & ~3;
        dib.resize(dib.size() + size_t(stride) * height);
        BYTE* bits = dib.data() + sizeof(BITMAPINFOHEADER);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                bits[y * stride + x * 3] = GetBValue(colour);
                bits[y * stride + x * 3 + 1] = GetGValue(colour);
                bits[y * stride + x * 3 + 2] = GetRValue(colour);
            }
        Add(RT_BITMAP, id, std::move(dib));
    }

    // Writes the module (file name "name" in the test's folder) and loads it;
    // null (with a test failure) when a step fails.
    HMODULE Load(const std::wstring& name)
    {
        const std::wstring path = testsupport::FreshTestFolder() + name;
        wchar_t self[MAX_PATH] = {};
        ::GetModuleFileNameW(nullptr, self, MAX_PATH);
        EXPECT_TRUE(::CopyFileW(self, path.c_str(), FALSE)) << ::GetLastError();
        HANDLE update = ::BeginUpdateResourceW(path.c_str(), TRUE);
        EXPECT_NE(update, nullptr) << ::GetLastError();
        if (update == nullptr)
            return nullptr;
        const WORD language = MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL);
        bool ok = true;
        for (auto& resource : m_resources)
            ok = ok && ::UpdateResourceW(update, resource.type, MAKEINTRESOURCEW(resource.id), language,
                           resource.data.data(), DWORD(resource.data.size()));
        ok = ::EndUpdateResourceW(update, !ok) && ok;
        EXPECT_TRUE(ok) << ::GetLastError();
        m_hModule = ok ? ::LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE) : nullptr;
        EXPECT_NE(m_hModule, nullptr) << ::GetLastError();
        return m_hModule;
    }

private:
    struct Resource {
        LPCWSTR type;
        UINT id;
        std::vector<BYTE> data;
    };
    std::vector<Resource> m_resources;
    HMODULE m_hModule = nullptr;
};

} // namespace toolkittest

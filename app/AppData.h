// AppData.h: CAppData, the application data that is tied to no device —
// the language lists, the last subtitle and logo, the background-image
// layout of each wall — kept in "AppData.xml" beside the program as a Boost
// wide-character XML archive.
#pragma once

#include <windows.h>

#include <list>
#include <string>

class CAppData {
public:
    using StringList = std::list<std::wstring>;

    // The one object: made and loaded from the file on the first call.
    static CAppData& Instance();
    // Loads the file again into the one object (made if need be).
    static void Reload();
    // Writes "data" to the file; silent (FALSE) when it cannot be written.
    static BOOL Save(const CAppData& data);
    // "<program folder>AppData.xml".
    static std::wstring FilePath();

    // Loads "path" into this object. A missing file changes nothing; a file
    // the archive cannot read shows "配置文件错误!" once and leaves the
    // object as it was (no half-read mix of old and new members).
    void LoadFrom(const std::wstring& path);
    BOOL SaveTo(const std::wstring& path) const;

    // Copies of the background lists [wall][group]; group 0 or 1, wall 0
    // to 5 (empty lists outside).
    StringList GetBgPaths(int group, int wall) const;
    StringList GetBgStartX(int group, int wall) const;
    StringList GetBgStartY(int group, int wall) const;
    StringList GetBgWidths(int group, int wall) const;
    StringList GetBgHeights(int group, int wall) const;
    // Replaces the five lists of one wall and group.
    void SetBgLayout(int group, int wall, const StringList& paths, const StringList& startX,
                     const StringList& startY, const StringList& widths, const StringList& heights);

    template <class Archive> void serialize(Archive& ar, unsigned version);

    // In the order they are stored.
    StringList m_LanguageList;      // display names of the languages
    StringList m_LanguageFileName;  // language file names without ".ini", same order
    std::wstring m_SubTitleText;
    std::wstring m_SubTitleSize;    // "864x192"
    std::wstring m_InputLogoTextContent;
    LOGFONTW m_InputLogo = {};
    int m_InputColor = 0;           // COLORREF
    StringList m_bgPaths[6][2];     // [wall][group]
    StringList m_bgStartX[6][2];
    StringList m_bgStartY[6][2];
    StringList m_bgWidth[6][2];
    StringList m_bgHeiht[6][2];     // the stored name is spelled so
};

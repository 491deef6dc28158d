// TreeCtrlXML.cpp: the plan tree file through TinyXML (see TreeCtrlXML.h).
// Names and values are stored in the ANSI code page (the file declares
// "gb2312").
#include "scenes/TreeCtrlXML.h"

#include "app/AtomicSave.h"
#include "app/LogManager.h"
#include "app/ManagerAccessors.h"
#include "ports/RedrawGuard.h"
#include "scenes/PlanRules.h"
#include "scenes/TreeFileDepth.h"

#include <tinyxml.h>

#include <cstdio>
#include <string>
#include <utility>

IMPLEMENT_DYNAMIC(CTreeCtrlXML, CTreeCtrl)

namespace {

std::wstring Wide(const char* text)
{
    return std::wstring(CString(text ? text : "").GetString());
}

std::string Narrow(const std::wstring& text)
{
    return std::string(CStringA(text.c_str()).GetString());
}

void LogTreeFileProblem(const char* path, const char* what)
{
    CStringA line;
    line.Format("plan tree file %s: %s", path, what);
    GetLogManager()->WriteLog(line.GetString(), line.GetLength());
}

// The per-item traces of loading go to the debugger only when one is
// attached: raising them for every item of a large tree cost seconds.
void TraceToDebugger(LPCWSTR text)
{
    if (::IsDebuggerPresent())
        ::OutputDebugStringW(text);
}

// Reads the whole file; false when it cannot be read or is larger than any
// plan tree (a sparse or hostile file is not read into memory).
bool ReadTreeFile(FILE* file, std::string& bytes)
{
    constexpr long kMaxTreeFileBytes = 64L * 1024 * 1024;
    if (fseek(file, 0, SEEK_END) != 0)
        return false;
    long size = ftell(file);
    if (size < 0 || size > kMaxTreeFileBytes || fseek(file, 0, SEEK_SET) != 0)
        return false;
    bytes.resize(static_cast<size_t>(size));
    return fread(bytes.data(), 1, bytes.size(), file) == bytes.size() && fseek(file, 0, SEEK_SET) == 0;
}

} // namespace

BOOL CTreeCtrlXML::LoadFromFile(const char* path)
{
    TiXmlDocument document;
    CString widePath(path);
    RemoveStaleTemporaries(widePath);
    FILE* file = _wfopen(widePath, L"rb");
    if (!file)
        return FALSE;
    // The library parses nesting by recursion, and so does LoadItem: a file
    // nested deeper than the tree shows is refused before either runs.
    std::string bytes;
    if (!ReadTreeFile(file, bytes) || XmlElementDepth(bytes, kMaxPlanTreeDepth + 2) > kMaxPlanTreeDepth + 2) {
        fclose(file);
        NoteUnreadableStoredFile(widePath);  // kept aside before a save replaces it
        LogTreeFileProblem(path, "too large or nested too deep: not read");
        return FALSE;
    }
    bool parsed = document.LoadFile(file);
    fclose(file);
    // A damaged file adds nothing (it is kept aside before a save replaces
    // it, and the damage noted).
    if (!parsed) {
        NoteUnreadableStoredFile(widePath);
        LogTreeFileProblem(path, document.ErrorDesc());
        return FALSE;
    }
    const TiXmlElement* root = document.FirstChildElement("XML");
    if (!root)
        return FALSE;
    LoadItems(root);
    if (HTREEITEM first = GetRootItem())
        Expand(first, TVE_EXPAND);
    return TRUE;
}

void CTreeCtrlXML::LoadItems(const TiXmlElement* root)
{
    const TiXmlElement* items = root->FirstChildElement("Items");
    if (!items)
        return;
    // One repaint for the whole tree rather than one per item (a tree of
    // 100,000 items took minutes).
    CRedrawGuard quiet(this);
    for (const TiXmlElement* item = items->FirstChildElement("Item"); item; item = item->NextSiblingElement("Item")) {
        LoadItem(item, nullptr, 0);
        TraceToDebugger(L"Load\n");
    }
}

void CTreeCtrlXML::LoadItem(const TiXmlElement* element, HTREEITEM parent, int depth)
{
    const char* id = element->Attribute("ID");
    if (!id) {
        OutputDebugStringW(L"没有id值");
        return;
    }
    TraceToDebugger((Wide(id) + L"\n").c_str());
    const char* title = element->Attribute("Title");
    if (!title) {
        OutputDebugStringW(L"节点必须有Title值！！");
        return;
    }
    PlanAttributes attributes;
    for (const TiXmlAttribute* attribute = element->FirstAttribute(); attribute; attribute = attribute->Next())
        attributes[Wide(attribute->Name())] = Wide(attribute->Value());
    int itemId = plans::ParseDecimal(Wide(id));
    m_itemAttributes[itemId] = std::move(attributes);
    // The item's data goes in with its text: a separate set-item call per
    // item cost seconds in a large tree.
    HTREEITEM item = InsertItem(TVIF_TEXT | TVIF_PARAM, CString(title), 0, 0, 0, 0,
                                static_cast<LPARAM>(static_cast<UINT>(itemId)), parent ? parent : TVI_ROOT, TVI_LAST);
    if (depth + 1 >= kMaxPlanTreeDepth)
        return;  // deeper items are not shown (the file check refuses such files first)
    for (const TiXmlElement* child = element->FirstChildElement("Item"); child; child = child->NextSiblingElement("Item"))
        LoadItem(child, item, depth + 1);
}

BOOL CTreeCtrlXML::SaveToFile(const char* path)
{
    TiXmlDocument document;
    document.LinkEndChild(new TiXmlDeclaration("1.0", "gb2312", "yes"));
    TiXmlElement* root = new TiXmlElement("XML");
    document.LinkEndChild(root);
    SaveItems(root);

    CString target(path);
    CString temporary = TemporaryPathBeside(target);
    // Text mode, as the library's own file save writes it.
    FILE* file = _wfopen(temporary, L"w");
    if (!file)
        return FALSE;
    bool written = document.SaveFile(file);
    if (fclose(file) != 0 || !written) {
        DeleteFileW(temporary);
        return FALSE;
    }
    return CommitTemporaryFile(temporary, target);
}

void CTreeCtrlXML::SaveItems(TiXmlElement* root)
{
    TiXmlElement* items = new TiXmlElement("Items");
    root->LinkEndChild(items);
    TiXmlNode* parent = items;
    TiXmlNode* last = nullptr;
    int previousDepth = 0;
    for (HTREEITEM item = GetRootItem(); item; item = GetNextItemPreorder(item)) {
        int depth = GetItemDepth(item);
        if (depth > previousDepth && last) {
            parent = last;
        } else if (depth < previousDepth && last) {
            TiXmlNode* up = last;
            for (int k = 0; k < previousDepth - depth + 1 && up->Parent(); ++k)
                up = up->Parent();
            parent = up;
        }
        TiXmlElement* element = new TiXmlElement("Item");
        parent->LinkEndChild(element);
        last = element;
        previousDepth = depth;
        element->SetAttribute("Title", Narrow(GetItemText(item).GetString()).c_str());
        auto found = m_itemAttributes.find(static_cast<int>(GetItemData(item)));
        if (found == m_itemAttributes.end())
            continue;
        for (const auto& [name, value] : found->second)
            element->SetAttribute(Narrow(name).c_str(), Narrow(value).c_str());
    }
}

int CTreeCtrlXML::GetItemDepth(HTREEITEM item) const
{
    int depth = 0;
    for (HTREEITEM parent = GetParentItem(item); parent; parent = GetParentItem(parent))
        ++depth;
    return depth;
}

HTREEITEM CTreeCtrlXML::GetNextItemPreorder(HTREEITEM item) const
{
    if (HTREEITEM child = GetChildItem(item))
        return child;
    for (HTREEITEM at = item; at; at = GetParentItem(at)) {
        if (HTREEITEM next = GetNextSiblingItem(at))
            return next;
    }
    return nullptr;
}

// TreeCtrlXML.cpp: the plan tree file through TinyXML (see TreeCtrlXML.h).
// Names and values are stored in the ANSI code page (the file declares
// "gb2312").
#include "scenes/TreeCtrlXML.h"

#include "app/AtomicSave.h"
#include "app/LogManager.h"
#include "app/ManagerAccessors.h"
#include "scenes/PlanRules.h"

#include <tinyxml.h>

#include <cstdio>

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

} // namespace

BOOL CTreeCtrlXML::LoadFromFile(const char* path)
{
    TiXmlDocument document;
    FILE* file = _wfopen(CString(path), L"rb");
    if (!file)
        return FALSE;
    bool parsed = document.LoadFile(file);
    fclose(file);
    // A damaged file keeps the nodes read before the damage: they are taken,
    // and the damage noted.
    const TiXmlElement* root = document.FirstChildElement("XML");
    if (!parsed)
        LogTreeFileProblem(path, document.ErrorDesc());
    if (!root)
        return FALSE;
    LoadItems(root);
    if (HTREEITEM first = GetRootItem())
        Expand(first, TVE_EXPAND);
    return parsed ? TRUE : FALSE;
}

void CTreeCtrlXML::LoadItems(const TiXmlElement* root)
{
    const TiXmlElement* items = root->FirstChildElement("Items");
    if (!items)
        return;
    for (const TiXmlElement* item = items->FirstChildElement("Item"); item; item = item->NextSiblingElement("Item")) {
        LoadItem(item, nullptr);
        OutputDebugStringW(L"Load\n");
    }
}

void CTreeCtrlXML::LoadItem(const TiXmlElement* element, HTREEITEM parent)
{
    const char* id = element->Attribute("ID");
    if (!id) {
        OutputDebugStringW(L"没有id值");
        return;
    }
    OutputDebugStringW((Wide(id) + L"\n").c_str());
    const char* title = element->Attribute("Title");
    if (!title) {
        OutputDebugStringW(L"节点必须有Title值！！");
        return;
    }
    PlanAttributes attributes;
    for (const TiXmlAttribute* attribute = element->FirstAttribute(); attribute; attribute = attribute->Next())
        attributes[Wide(attribute->Name())] = Wide(attribute->Value());
    int itemId = plans::ParseDecimal(Wide(id));
    m_itemAttributes[itemId] = attributes;
    HTREEITEM item = InsertItem(CString(title), parent ? parent : TVI_ROOT, TVI_LAST);
    SetItemData(item, static_cast<DWORD_PTR>(static_cast<UINT>(itemId)));
    for (const TiXmlElement* child = element->FirstChildElement("Item"); child; child = child->NextSiblingElement("Item"))
        LoadItem(child, item);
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

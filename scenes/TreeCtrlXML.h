// TreeCtrlXML.h: CTreeCtrlXML, the tree control of the system plans that
// loads the plan tree file ("plans\tree.xml", TinyXML) into its items and
// writes them back, and keeps each item's attributes by item id.
#pragma once

#include "platform/ui/TreeCtrl.h"

#include <map>
#include <string>

// One item's attributes, ordered by ordinal comparison of the names.
using PlanAttributes = std::map<std::wstring, std::wstring>;
// Item id -> attributes.
using PlanAttributeTable = std::map<int, PlanAttributes>;

class TiXmlElement;

class CTreeCtrlXML : public CTreeCtrl {
    DECLARE_DYNAMIC(CTreeCtrlXML)
public:
    CTreeCtrlXML() = default;

    // Adds the items and attributes of the file (narrow path, ANSI code
    // page) to the control. TRUE when the file was parsed whole and has the
    // root "XML". A damaged file adds nothing, writes a line in the
    // communication log and answers FALSE. A file nested deeper
    // than the tree shows (kMaxPlanTreeDepth) or larger than 64 MB adds
    // nothing, is logged and answers FALSE. Items are inserted with drawing
    // off and the tree repainted once.
    BOOL LoadFromFile(const char* path);
    // Writes the whole tree: to a temporary file beside "path", then moved
    // over it (a failed save leaves the old file). FALSE when it failed.
    BOOL SaveToFile(const char* path);

    PlanAttributeTable GetItemAttributes() const { return m_itemAttributes; }
    void SetItemAttributes(const PlanAttributeTable& table) { m_itemAttributes = table; }

    // Number of ancestors (0 for a top-level item).
    int GetItemDepth(HTREEITEM item) const;
    // The item after "item" in pre-order: its first child, else the first
    // next sibling of it or of an ancestor; null at the end.
    HTREEITEM GetNextItemPreorder(HTREEITEM item) const;

protected:
    void LoadItems(const TiXmlElement* root);
    // "depth": the item's level (0 for a top-level item); no deeper than
    // kMaxPlanTreeDepth levels are loaded.
    void LoadItem(const TiXmlElement* element, HTREEITEM parent, int depth);
    void SaveItems(TiXmlElement* root);

    PlanAttributeTable m_itemAttributes;
};

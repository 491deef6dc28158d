// MachinePanelLayout.h: the chassis picture's arithmetic — the panel
// description read from the processor, the picture table from chassis and
// card model codes to relative picture paths, the window size and slot area
// per chassis code, and where each slot's card is drawn. No Windows header.
#pragma once

#include <map>
#include <string>
#include <vector>

// One slot as read with "RSMG": card type, card number, 1-based slot, card
// model code and the picture path the table gives for the model code.
struct MachineSlotInfo {
    int type = 0;
    int number = 0;
    int slot = 0;
    int model = 0;
    std::wstring picture;
};

// What "GBMG" and the slot reads tell about the chassis.
struct MachinePanelInfo {
    int chassisCode = 0;   // height in tenths of a rack unit
    int columns = 0;
    int rows = 0;
    int order = 0;         // corner of slot 1: 1 top-left, 2 bottom-left, 3 top-right, 4 bottom-right
    int orientation = 0;   // 1: vertical chassis
    std::wstring chassisPicture;
    std::vector<MachineSlotInfo> slots;

    bool IsVertical() const { return orientation == 1; }
};

// Code -> relative picture path, for one orientation.
class MachinePictureTable {
public:
    explicit MachinePictureTable(bool vertical = false) { Build(vertical); }
    // Rebuilds the table with the folder of the orientation.
    void Build(bool vertical);
    // The path at a code; a code the table lacks is added with an empty path.
    const std::wstring& Lookup(int code);
    size_t Size() const { return m_paths.size(); }

private:
    std::map<int, std::wstring> m_paths;
};

struct PanelRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const PanelRect&) const = default;
};

// The window size for a chassis code; false where the dialog keeps its
// template size (8U and unknown codes).
bool MachinePanelWindowSize(int chassisCode, int& width, int& height);

// The slot area inside the client rectangle for a chassis code.
PanelRect MachinePanelSlotArea(int chassisCode, const PanelRect& client);

// Where a slot goes: its remembered rectangle (the one a problem tint
// fills) and whether its card picture is drawn there.
struct SlotPlacement {
    bool placed = false;   // false: nothing drawn, no rectangle remembered
    bool drawCard = false;
    PanelRect rect;
};
SlotPlacement PlaceMachineSlot(const MachinePanelInfo& panel, const PanelRect& area, int slot);

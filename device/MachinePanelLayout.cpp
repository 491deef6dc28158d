// MachinePanelLayout.cpp: the chassis picture table and slot geometry.
#include "device/MachinePanelLayout.h"

#include <initializer_list>

namespace {

// Turns chassis and card codes into picture paths, and slot numbers into rectangles. The table is
// rebuilt for an orientation and then looked up by code. For the geometry, a caller first gets the
// slot area for the chassis and client size, then passes that area to PlaceMachineSlot for each
// slot; it works out the cell size and hands over to the horizontal or vertical numbering. The
// geometry functions keep no state, so the same input gives the same rectangle.
struct PictureRow {
    const wchar_t* file;
    std::initializer_list<int> codes;
};

// Chassis codes (0 to 260) and card model codes (from 0x2501) share one key space without
// overlapping, so one map serves both. If a code were listed twice, the later row would win.
const PictureRow kPictures[] = {
    {L"blank_input.bmp", {0}},
    {L"1.5U.bmp", {15}},
    {L"2U.bmp", {20}},
    {L"3U.bmp", {30, 32}},
    {L"8U.bmp", {80}},
    {L"12U.bmp", {120}},
    {L"18U.bmp", {180}},
    {L"26U.bmp", {260}},
    {L"4k Geometry correction output Card.bmp", {0x2501, 0x2502, 0x2511, 0x2512}},
    {L"SYS_Control_Card.bmp", {0x5800, 0x5801, 0x5802, 0x5803, 0x5804, 0x5805, 0x5806, 0x5807, 0x5813, 0x5815}},
    {L"DVI-M input Card.bmp", {0x7001, 0x7101}},
    {L"HDMI input Card.bmp", {0x7011, 0x7012, 0x7014, 0x7112}},
    {L"SDI input Card.bmp", {0x7021}},
    {L"DVI input Card.bmp", {0x7031, 0x7131}},
    {L"HDbaseT input Card.bmp", {0x7041}},
    {L"IP input Card.bmp", {0x7051, 0x71D1}},
    {L"Displayport 4K30 input Card.bmp", {0x7071, 0x7072, 0x7073}},
    {L"DP Duallink DVI input Card.bmp", {0x7081}},
    {L"HDMI 4K30 input Card.bmp", {0x7091, 0x7191}},
    {L"8K 4K60 input Card.bmp", {0x7094, 0x70A4, 0x70A5}},
    {L"HDbaseT HDMI 4K input Card.bmp", {0x7098, 0x70B1, 0x70B2, 0x70B3}},
    {L"4K60 input Card.bmp", {0x70A1, 0x70A2, 0x70A8, 0x70AF}},
    {L"DP HDMI 4K input Card.bmp", {0x70B4}},
    {L"CVBS input Card.bmp", {0x70F1}},
    {L"DVI output Card.bmp", {0x7201, 0x7301, 0x7304, 0x7701}},
    {L"HDMI output Card.bmp", {0x7211, 0x7214, 0x721F, 0x7221, 0x7311, 0x7711}},
    {L"SDI output Card.bmp", {0x72B4}},
    {L"Edge blending output card.bmp", {0x730E, 0x7381, 0x738F, 0x7501, 0x7511, 0x75F1, 0x7601}},
    {L"HDMI output Card Enhanced.bmp", {0x7321, 0x73C1, 0x73C3, 0x73C5, 0x73C7}},
    {L"HDMI 4K output Card.bmp", {0x7322, 0x7328, 0x7351, 0x7352, 0x7361}},
    {L"HDbaseT output Card.bmp", {0x7331}},
    {L"DVI output Card Enhanced.bmp", {0x7341, 0x73D1, 0x73D3, 0x73D5, 0x73D7}},
    {L"IP Preview Card.bmp", {0x7401}},
    {L"3D SYNC Card.bmp", {0x7481}},
    {L"Audio_input output Card.bmp", {0x7801}},
};

// The vertical control card serves both orientations.
constexpr int kSharedControlCard = 0x5817;

} // namespace

void MachinePictureTable::Build(bool vertical)
{
    const std::wstring folder = vertical ? L"vertical_board_image\\" : L"board_image\\";
    // Also drops the empty entries Lookup has added. References returned by Lookup earlier are
    // invalid after this.
    m_paths.clear();
    for (const PictureRow& row : kPictures)
        for (int code : row.codes)
            m_paths[code] = folder + row.file;
    m_paths[kSharedControlCard] = L"vertical_board_image\\SYS_Control_Card.bmp";
}

const std::wstring& MachinePictureTable::Lookup(int code)
{
    // For an unknown code the empty path leads the picture cache to return null, so nothing is
    // drawn for it.
    return m_paths[code];
}

bool MachinePanelWindowSize(int chassisCode, int& width, int& height)
{
    switch (chassisCode) {
    case 15: width = 691, height = 113; return true;
    case 20: width = 692, height = 153; return true;
    case 30:
    case 32: width = 692, height = 187; return true;
    case 120: width = 664, height = 726; return true;
    case 180: width = 657, height = 800; return true;
    case 260: width = 654, height = 800; return true;
    // Width and height are left untouched here, so a caller may use them only after a true result.
    default: return false;
    }
}

PanelRect MachinePanelSlotArea(int chassisCode, const PanelRect& client)
{
    struct Insets {
        int left, top, right, bottom;
    };
    // Insets are in pixels and do not scale with the window. With code 20 and a 600 x 140 client,
    // the area runs from (85, 10) to (535, 130).
    Insets insets{0, 0, 0, 0};
    switch (chassisCode) {
    case 15:
    case 20: insets = {85, 10, 65, 10}; break;
    case 30:
    case 32: insets = {80, 5, 50, 5}; break;
    case 80: insets = {57, 58, 57, 175}; break;
    case 120: insets = {35, 3, 35, 130}; break;
    case 180: insets = {35, 3, 35, 120}; break;
    case 260: insets = {35, 3, 35, 85}; break;
    default: return client;
    }
    // Left and top are taken as they are, which relies on a client rectangle that starts at (0,
    // 0).
    return PanelRect{insets.left, insets.top, client.right - insets.right, client.bottom - insets.bottom};
}

namespace {

// Horizontal chassis: slots are numbered down each column. Orders 2 and 4
// count from the bottom row, as a vertical chassis does.
SlotPlacement PlaceHorizontal(const MachinePanelInfo& panel, const PanelRect& area, int slot, int w, int h)
{
    SlotPlacement placement;
    // With 2 rows, slots 1 and 2 fill column 0 and slot 3 gives c = 1, r = 0. In order 2 that is
    // the second column from the left, bottom row.
    const int c = (slot - 1) / panel.rows, r = (slot - 1) % panel.rows;
    const bool fromRight = panel.order == 3 || panel.order == 4;
    const bool fromBottom = panel.order == 2 || panel.order == 4;
    // An order outside 1 to 4, such as the initial 0, names no corner, so the slot stays unplaced.
    if (panel.order < 1 || panel.order > 4)
        return placement;
    // Cells are measured from the corner of slot 1, so pixels left over by the integer division
    // end up on the opposite side: 450 pixels over 4 columns give cells of 112 and a gap of 2.
    const int x = fromRight ? area.right - (c + 1) * w : area.left + c * w;
    const int y = fromBottom ? area.bottom - (r + 1) * h : area.top + r * h;
    placement.placed = true;
    placement.rect = PanelRect{x, y, x + w, y + h};
    // Slots behind the chassis's fixed panels keep a rectangle but show no card.
    const bool hidden = (panel.chassisCode == 20 && (slot == 3 || slot == 4)) ||
                        (panel.chassisCode == 32 && (slot == 5 || slot == 6));
    placement.drawCard = !hidden;
    return placement;
}

// Vertical chassis: slots are numbered along each row; a card stands 5
// pixels inside the top and bottom of its cell.
SlotPlacement PlaceVertical(const MachinePanelInfo& panel, const PanelRect& area, int slot, int w, int h)
{
    SlotPlacement placement;
    if (panel.order < 1 || panel.order > 4)
        return placement;
    // With 4 columns, slot 6 gives r = 1, c = 1: the second cell of the second row.
    const int r = (slot - 1) / panel.columns, c = (slot - 1) % panel.columns;
    const bool fromRight = panel.order == 3 || panel.order == 4;
    const bool fromBottom = panel.order == 2 || panel.order == 4;
    const int x = fromRight ? area.right - (c + 1) * w : area.left + c * w;
    const int y = fromBottom ? area.bottom - (r + 1) * h : area.top + r * h;
    placement.placed = true;
    placement.drawCard = true;
    // A cell 100 high gives a card 90 high, and the tint covers that same reduced rectangle. At a
    // cell height of 10 or less nothing is left, and DrawPicture skips it.
    placement.rect = PanelRect{x, y + 5, x + w, y + h - 5};
    return placement;
}

} // namespace

SlotPlacement PlaceMachineSlot(const MachinePanelInfo& panel, const PanelRect& area, int slot)
{
    // Both placing functions divide by rows or columns and use slot - 1, so they depend on this
    // test.
    if (panel.columns <= 0 || panel.rows <= 0 || slot < 1)
        return SlotPlacement{};
    const int w = area.Width() / panel.columns, h = area.Height() / panel.rows;
    return panel.IsVertical() ? PlaceVertical(panel, area, slot, w, h) : PlaceHorizontal(panel, area, slot, w, h);
}

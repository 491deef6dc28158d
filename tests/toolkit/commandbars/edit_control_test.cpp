// The edit field on a tool bar, driven by calls and messages: the window
// made at the first layout (lower by a pixel under a theme's edit height),
// the grey hint, the text cache that outlives the window, spinning (with and
// without the site taking the request), the keys a read-only field ignores,
// the field hidden on vertical bars, the field's icon left of its window,
// the field's image only for image styles and the label room it takes, its
// label for caption styles,
// fields kept opaque on a composited frame, and copies and state keys.
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/core/Archive.h"
#include "platform/core/File.h"
#include "tests/toolkit/commandbars/edit_fixture.h"
#include "tests/toolkit/pixel_canvas.h"
#include "tests/toolkit/solid_icon.h"
#include "toolkit/commandbars/KitCommandBarsFrameHook.h"
#include "toolkit/drawing/ImageManager.h"
#include "toolkit/drawing/PropExchange.h"

using namespace edittest;

namespace {

// The field's window rectangle in the bar's client coordinates.
CRect WindowRectOnBar(HWND hField, CKitCommandBar* bar)
{
    CRect rc;
    ::GetWindowRect(hField, &rc);
    bar->ScreenToClient(&rc);
    return rc;
}

// A frame hook that finds the system composing the frame (Wine never does).
class GlassFrameHook : public CKitCommandBarsFrameHook {
protected:
    BOOL QueryDwmEnabled() const override { return TRUE; }
};

class GlassSite : public CKitCommandBarSite {
public:
    explicit GlassSite(CWnd* pFrame) : CKitCommandBarSite(pFrame) {}
    CKitCommandBarsFrameHook* CreateFrameHook() override { return new GlassFrameHook(); }
};

// The edit field, and a drop-down combo beside it, on a bar of a site whose
// frame lies on the system's glass.
class GlassEditFixture : public EditFixture {
protected:
    CKitCommandBarSite* MakeSite() override { return new GlassSite(frame); }
    void SetUp() override
    {
        EditFixture::SetUp();
        combo = new CKitControlComboBox(site);
        combo->SetDropDown(TRUE);
        bar->GetControls()->Add(combo, 103)->SetWidth(100);
        site->EnableFrameTheme(TRUE);
    }
    void TearDown() override
    {
        site->EnableFrameTheme(FALSE);
        EditFixture::TearDown();
    }
    CKitControlComboBox* combo = nullptr;
};

} // namespace

TEST_F(EditFixture, FirstLayoutMakesAnInBarWindowThatShowsTheHintInGrey)
{
    edit->SetEditHint(L"Search");
    EXPECT_EQ(nullptr, EditWindow());
    Layout();
    ASSERT_NE(nullptr, EditWindow());
    EXPECT_EQ(bar->m_hWnd, ::GetParent(EditWindow()));
    EXPECT_TRUE(::IsWindowVisible(EditWindow()));
    EXPECT_EQ(1, ::SendMessageW(EditWindow(), WM_EDIT_ISINBAREDIT, 0, 0));
    CRect rcWindow;
    ::GetWindowRect(EditWindow(), &rcWindow);
    bar->ScreenToClient(&rcWindow);
    const CRect rc = edit->GetRect();
    EXPECT_EQ(rc.left + edit->GetLabelWidth() + 4, rcWindow.left);
    EXPECT_EQ(rc.right - 3, rcWindow.right);

    EXPECT_EQ(CString(L"Search"), WindowText());
    EXPECT_EQ(CString(), edit->GetTypedText());
    EXPECT_EQ(ToolkitColor(COLOR_GRAYTEXT), TextColor());

    // Text the operator typed that happens to equal the hint counts as empty.
    edit->SetEditText(L"Search");
    EXPECT_EQ(CString(), edit->GetTypedText());
    edit->SetEditTextOrHint(L"abc");
    EXPECT_EQ(CString(L"abc"), edit->GetTypedText());
    EXPECT_EQ(ToolkitColor(COLOR_WINDOWTEXT), TextColor());
}

TEST_F(EditFixture, TextSurvivesTheWindowAndComesBackWithTheNextOne)
{
    Layout();
    // As if typed: the window reports the change and the cache goes stale.
    ::SendMessageW(EditWindow(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"kept"));
    edit->RecreateWindow();
    bar->GetControls()->GetAt(0)->SetWidth(80);  // a new rectangle places the field again
    Layout();
    ASSERT_NE(nullptr, EditWindow());
    EXPECT_EQ(CString(L"kept"), WindowText());
    edit->SetParent(nullptr);  // leaving the bar destroys the window
    EXPECT_EQ(nullptr, EditWindow());
    EXPECT_EQ(CString(L"kept"), edit->GetEditText());
    edit->SetParent(bar);
}

TEST_F(EditFixture, SpinMovesToTheStepGridAndTheSiteMayTakeTheRequest)
{
    Layout();
    struct Case {
        const wchar_t* text;
        int step, direction;
        const wchar_t* expected;
    } cases[] = {
        {L"12", 5, +1, L"15"}, {L"12", 5, -1, L"10"}, {L"15", 5, +1, L"20"}, {L"abc", 1, +1, L"1"}, {L"", 1, -1, L"-1"},
    };
    for (const Case& c : cases) {
        edit->SetEditText(c.text);
        frame->codes.clear();
        edit->Spin(c.step, c.direction);
        EXPECT_EQ(CString(c.expected), WindowText()) << c.text << " step " << c.step;
        ASSERT_EQ(2u, frame->codes.size());
        EXPECT_EQ(c.direction > 0 ? KIT_EDIT_SPINUP : KIT_EDIT_SPINDOWN, frame->codes[0]);
        EXPECT_EQ(ControlNotifyExecute, frame->codes[1]);
        EXPECT_EQ(c.step * c.direction, frame->deltas.back());
    }
    frame->spinAnswer = 1;  // the site spins itself
    edit->SetEditText(L"12");
    frame->codes.clear();
    edit->Spin(5, +1);
    EXPECT_EQ(CString(L"12"), WindowText());
    EXPECT_FALSE(frame->Saw(ControlNotifyExecute));
}

TEST_F(EditFixture, UpAndDownSpinAWritableFieldOnly)
{
    edit->ShowSpinButtons(TRUE);
    Layout();
    edit->SetEditText(L"12");
    edit->SetFocused(TRUE);
    ASSERT_TRUE(edit->IsFocused());
    EXPECT_EQ(1, edit->HandleKeyDown(VK_UP, 0));
    EXPECT_EQ(CString(L"13"), WindowText());
    EXPECT_EQ(1, edit->HandleKeyDown(VK_DOWN, 0));
    EXPECT_EQ(CString(L"12"), WindowText());

    edit->SetReadOnly(TRUE);
    edit->HandleKeyDown(VK_UP, 0);  // the window's own caret key now
    EXPECT_EQ(CString(L"12"), WindowText());
    EXPECT_EQ(0, edit->HandleKeyDown(VK_TAB, 0));  // the bar moves on
    edit->SetFocused(FALSE);
    EXPECT_EQ(0, edit->HandleKeyDown(VK_UP, 0));  // not focused: the bar's key
}

TEST_F(EditFixture, FieldIsHiddenOnVerticalBars)
{
    Layout();
    ASSERT_TRUE(::IsWindowVisible(EditWindow()));
    edit->OnCalcDynamicItems(LM_VERTDOCK);
    EXPECT_NE(0u, edit->GetHideFlags() & HideFlagOrientation);
    EXPECT_FALSE(::IsWindowVisible(EditWindow()));
    edit->OnCalcDynamicItems(LM_HORZDOCK);
    EXPECT_TRUE(::IsWindowVisible(EditWindow()));
}

TEST_F(EditFixture, SpinAndBuddyRectanglesFollowTheSettings)
{
    Layout();
    EXPECT_TRUE(edit->GetSpinButtonRect().IsRectEmpty());
    EXPECT_TRUE(edit->GetBuddyButtonRect().IsRectEmpty());
    edit->ShowSpinButtons(TRUE);
    edit->SetBuddyButtonId(9);
    const CRect rc = edit->GetRect();
    EXPECT_EQ(CRect(rc.right - 18, rc.top + 1, rc.right - 1, rc.bottom - 1), edit->GetSpinButtonRect());
    EXPECT_EQ(CRect(rc.right - 36, rc.top + 1, rc.right - 18, rc.bottom - 1), edit->GetBuddyButtonRect());
}

TEST_F(EditFixture, CopyAndStateKeysCarryTheFieldSettings)
{
    edit->SetEditHint(L"Find");
    edit->SetReadOnly(TRUE);
    edit->ShowSpinButtons(TRUE);
    edit->SetTextLimit(8);
    edit->SetBuddyButtonId(5);
    edit->SetEditIconId(3);
    edit->SetEditText(L"42");
    CKitControlEdit* copy = static_cast<CKitControlEdit*>(edit->Clone());
    ASSERT_NE(nullptr, copy);
    EXPECT_TRUE(copy->IsEqual(edit));
    EXPECT_EQ(CString(L"Find"), copy->GetEditHint());
    EXPECT_TRUE(copy->GetReadOnly());
    EXPECT_TRUE(copy->IsSpinButtonsVisible());
    EXPECT_EQ(8, copy->GetTextLimit());
    EXPECT_EQ(5, copy->GetBuddyButtonId());
    EXPECT_EQ(0, copy->GetEditIconId());  // the icon stays with the original
    EXPECT_EQ(CString(L"42"), copy->GetTypedText());
    copy->InternalRelease();

    // Round trip through an archive exchange at the current schema.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        CKitPropExchangeArchive px(ar);
        px.SetSchema(40);
        edit->ExchangeProperties(&px);
        ar.Close();
    }
    file.SeekToBegin();
    CKitControlEdit* loaded = new CKitControlEdit();
    {
        CArchive ar(&file, CArchive::load);
        CKitPropExchangeArchive px(ar);
        px.SetSchema(40);
        loaded->ExchangeProperties(&px);
        ar.Close();
    }
    EXPECT_EQ(CString(L"Find"), loaded->GetEditHint());
    EXPECT_TRUE(loaded->GetReadOnly());
    EXPECT_TRUE(loaded->IsSpinButtonsVisible());
    EXPECT_EQ(8, loaded->GetTextLimit());
    EXPECT_EQ(5, loaded->GetBuddyButtonId());
    EXPECT_EQ(3, loaded->GetEditIconId());
    EXPECT_EQ(160, loaded->GetWidth());
    loaded->InternalRelease();
}

TEST_F(EditFixture, ThemeEditHeightLowersTheWindowByOnePixel)
{
    // The site's own paint manager, so the process-wide one stays as it is.
    site->SetPaintManager(CKitPaintManager::CreateTheme(0));
    for (const int editHeight : {0, 24}) {
        SCOPED_TRACE(editHeight);
        site->GetPaintManager()->m_nEditHeight = editHeight;
        edit->MarkWindowStale();
        Layout();
        ASSERT_NE(nullptr, EditWindow());
        const CRect rc = edit->GetRect();
        const CRect rcWindow = WindowRectOnBar(EditWindow(), bar);
        EXPECT_EQ(rc.top + 3 + (editHeight > 0 ? 1 : 0), rcWindow.top);
        EXPECT_EQ(rc.bottom - 3 + (editHeight > 0 ? 1 : 0), rcWindow.bottom);
    }
}

TEST_F(EditFixture, FieldIconIsDrawnLeftOfTheWindowAndGreyedWhenDisabled)
{
    const COLORREF ink = RGB(0, 128, 0), white = RGB(255, 255, 255);
    CKitImageManager* images = new CKitImageManager();
    CKitImageManagerImage image(toolkittest::SolidIcon(16, ink), FALSE);
    ASSERT_TRUE(images->SetIcon(image, 77, CSize(16, 16)));
    bar->SetImageManager(images);  // the bar takes the reference
    edit->SetEditIconId(77);
    Layout();
    ASSERT_NE(nullptr, EditWindow());
    const CRect rc = edit->GetRect();
    const int fieldLeft = rc.left + edit->GetLabelWidth();
    // The window leaves the icon's width + 2 beside it.
    EXPECT_EQ(fieldLeft + 4 + 16 + 2, WindowRectOnBar(EditWindow(), bar).left);

    toolkittest::PixelCanvas canvas(400, 40, white);
    edit->Draw(canvas.DC());
    const int iconTop = (rc.top + rc.bottom) / 2 - 8;
    EXPECT_EQ(ink, canvas.At(fieldLeft + 3, iconTop));
    EXPECT_EQ(ink, canvas.At(fieldLeft + 3 + 15, iconTop + 15));
    EXPECT_NE(ink, canvas.At(fieldLeft + 2, iconTop + 8));

    // Disabled: the icon's disabled picture, no longer the ink.
    edit->SetEnabled(FALSE);
    canvas.Fill(white);
    edit->Draw(canvas.DC());
    EXPECT_EQ(0, canvas.Pixels().CountColor(CRect(fieldLeft + 3, iconTop, fieldLeft + 19, iconTop + 16), ink));

    // Without the icon in the image manager nothing is drawn and the window
    // takes the room.
    edit->SetEnabled(TRUE);
    edit->SetEditIconId(78);
    edit->MarkWindowStale();
    Layout();
    EXPECT_EQ(fieldLeft + 4, WindowRectOnBar(EditWindow(), bar).left);
    canvas.Fill(white);
    edit->Draw(canvas.DC());
    EXPECT_EQ(0, canvas.Pixels().CountColor(CRect(0, 0, 400, 40), ink));
}

// A field shares its command's image only when its style asks for an image:
// the image manager holds one for the fields' own ids, as a site's command
// images would.
TEST_F(EditFixture, FieldsOnAToolBarShowTheirImageOnlyForImageStyles)
{
    const COLORREF ink = RGB(0, 128, 0), white = RGB(255, 255, 255);
    CKitImageManager* images = new CKitImageManager();
    CKitImageManagerImage image(toolkittest::SolidIcon(16, ink), FALSE);
    ASSERT_TRUE(images->SetIcon(image, 102, CSize(16, 16)));
    ASSERT_TRUE(images->SetIcon(image, 9103, CSize(16, 16)));
    bar->SetImageManager(images);  // the bar takes the reference
    edit->SetCaption(L"");  // no label beside the image
    CKitControlComboBox* combo = new CKitControlComboBox(site);
    bar->GetControls()->Add(combo, 9103)->SetWidth(100);  // an id without a caption

    const struct {
        int style;
        bool shown;
    } cases[] = {
        {ButtonStyleAutomatic, false},
        {ButtonStyleCaption, false},
        {ButtonStyleIcon, true},
        {ButtonStyleIconAndCaption, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        for (CKitControl* field : {static_cast<CKitControl*>(edit), static_cast<CKitControl*>(combo)}) {
            field->SetStyle(c.style);
            EXPECT_EQ(c.shown, field->IsIconShownInField() != FALSE);
        }
        Layout();
        EXPECT_EQ(c.shown ? 16 + 4 : 0, edit->GetLabelWidth());
        EXPECT_EQ(c.shown ? 16 + 4 : 0, combo->GetLabelWidth());
        for (CKitControl* field : {static_cast<CKitControl*>(edit), static_cast<CKitControl*>(combo)}) {
            const CRect rc = field->GetRect();
            toolkittest::PixelCanvas canvas(500, 40, white);
            field->Draw(canvas.DC());
            const int iconTop = rc.CenterPoint().y - 8;
            EXPECT_EQ(c.shown ? 256 : 0,
                canvas.Pixels().CountColor(CRect(rc.left + 3, iconTop, rc.left + 19, iconTop + 16), ink));
        }
    }
}

// A field's image widens its label by the field's icon width and 4, also
// when the image fitted into that cell is narrower (a square image in a
// wide cell).
TEST_F(EditFixture, AFieldsImageWidensItsLabelByItsIconWidth)
{
    CKitImageManager* images = new CKitImageManager();
    CKitImageManagerImage image(toolkittest::SolidIcon(16, RGB(0, 128, 0)), FALSE);
    ASSERT_TRUE(images->SetIcon(image, 102, CSize(16, 16)));
    ASSERT_TRUE(images->SetIcon(image, 9103, CSize(16, 16)));
    bar->SetImageManager(images);  // the bar takes the reference
    edit->SetCaption(L"");
    CKitControlComboBox* combo = new CKitControlComboBox(site);
    bar->GetControls()->Add(combo, 9103)->SetWidth(100);
    for (CKitControl* field : {static_cast<CKitControl*>(edit), static_cast<CKitControl*>(combo)}) {
        field->SetStyle(ButtonStyleIcon);
        field->SetIconSize(CSize(24, 16));  // the 16-pixel image fits 16 wide
        ASSERT_NE(field->GetImage(24), nullptr);
    }
    Layout();
    EXPECT_EQ(24 + 4, edit->GetLabelWidth());
    EXPECT_EQ(24 + 4, combo->GetLabelWidth());
}

// The label shows for a caption style as well as for the field's own
// setting, measured and drawn left of the field.
TEST_F(EditFixture, CaptionStylesShowTheLabelLikeTheLabelSetting)
{
    edit->SetCaption(L"Find");
    const COLORREF white = RGB(255, 255, 255);
    const struct {
        int style;
        BOOL hasLabel;
        bool shown;
    } cases[] = {
        {ButtonStyleAutomatic, FALSE, false},
        {ButtonStyleIcon, FALSE, false},
        {ButtonStyleAutomatic, TRUE, true},
        {ButtonStyleCaption, FALSE, true},
        {ButtonStyleIconAndCaption, FALSE, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.style << " " << c.hasLabel);
        edit->SetStyle(c.style);
        edit->ShowLabel(c.hasLabel);
        Layout();
        const CRect rc = edit->GetRect();
        EXPECT_EQ(c.shown, edit->GetLabelWidth() > 5) << edit->GetLabelWidth();
        toolkittest::PixelCanvas canvas(500, 40, white);
        edit->Draw(canvas.DC());
        if (c.shown) {  // the caption's ink left of the field
            const CRect label(rc.left, rc.top, rc.left + edit->GetLabelWidth() - 1, rc.bottom);
            EXPECT_GT(label.Width() * label.Height() - canvas.Pixels().CountColor(label, white), 0);
        }
    }
}

TEST_F(GlassEditFixture, FieldsOnAComposedFrameKeepTheirPixelsOpaque)
{
    ASSERT_TRUE(site->IsFrameThemed());
    Layout();
    ASSERT_NE(nullptr, EditWindow());
    ASSERT_NE(nullptr, combo->GetEditHwnd());
    EXPECT_TRUE(edit->GetEditCtrl()->IsMakeOpaque());
    EXPECT_TRUE(combo->GetEditCtrl()->IsMakeOpaque());

    // Docked at the bottom the bar is off the glass.
    bar->SetPositionValue(barBottom);
    edit->MarkWindowStale();
    combo->MarkWindowStale();
    Layout();
    EXPECT_FALSE(edit->GetEditCtrl()->IsMakeOpaque());
    EXPECT_FALSE(combo->GetEditCtrl()->IsMakeOpaque());
}

TEST_F(EditFixture, AltWithABarAccessKeyLeavesTheFieldForThatControl)
{
    bar->GetControls()->GetAt(0)->SetCaption(L"&Go");
    Layout();
    edit->SetFocused(TRUE);
    ASSERT_TRUE(edit->IsFocused());
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    struct Case {
        BYTE ctrl;
        int answer;
    } cases[] = {{0x80, 2}, {0, 1}};  // Ctrl+Alt is the field's (AltGr types characters)
    for (const Case& c : cases) {
        keys[VK_MENU] = 0x80;
        keys[VK_CONTROL] = c.ctrl;
        ::SetKeyboardState(keys);
        const int answer = edit->HandleKeyDown('G', 0);
        keys[VK_MENU] = keys[VK_CONTROL] = 0;
        ::SetKeyboardState(keys);
        EXPECT_EQ(c.answer, answer) << int(c.ctrl);
    }
    // The access key went to the button: the field let go of the focus.
    EXPECT_FALSE(edit->IsFocused());
    EXPECT_TRUE(frame->Saw(KIT_EDIT_KILLFOCUS));
}

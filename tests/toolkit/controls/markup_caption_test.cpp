// Markup captions: parsing a caption into an element of its context, the
// texts that stay plain, releasing, and a button that re-parses its caption.
#include <gtest/gtest.h>

#include "tests/toolkit/controls/controls_fixture.h"
#include "toolkit/controls/KitButton.h"
#include "toolkit/controls/KitMarkupCaption.h"
#include "toolkit/markup/MarkupContext.h"
#include "toolkit/markup/MarkupElements.h"

using toolkittest::ControlsFixture;

namespace {

TEST(MarkupCaption, ParsesIntoAnElementOfTheContextOrStaysPlain)
{
    CKitMarkupContext* pContext = CreateMarkupContext(nullptr);
    ASSERT_NE(nullptr, pContext);
    EXPECT_EQ(1, pContext->GetRefCount());

    CKitMarkupUIElement* pElement = ParseMarkupText(pContext, L"<TextBlock>Wall <Bold>1</Bold></TextBlock>");
    ASSERT_NE(nullptr, pElement);
    EXPECT_EQ(pContext, GetElementMarkupContext(pElement));
    EXPECT_EQ(nullptr, GetElementMarkupContext(nullptr));

    const struct {
        bool nullContext;
        LPCWSTR text;
    } plain[] = {{false, nullptr}, {true, L"<TextBlock>x</TextBlock>"}, {false, L""}, {false, L"Wall 1"},
        {false, L"<TextBlock>"}, {false, L"<Style/>"}};
    for (const auto& c : plain)
        EXPECT_EQ(nullptr, ParseMarkupText(c.nullContext ? nullptr : pContext, c.text)) << (c.text ? c.text : L"null");

    EXPECT_EQ(0, ReleaseMarkupElement(pElement));
    EXPECT_EQ(nullptr, pElement);
    EXPECT_EQ(0, ReleaseMarkupElement(pElement));  // already null
    ReleaseMarkupContext(pContext);
    EXPECT_EQ(nullptr, pContext);
    ReleaseMarkupContext(pContext);  // nothing to do
}

class MarkupCaptionButton : public ControlsFixture {};

TEST_F(MarkupCaptionButton, CaptionIsParsedAgainWhenTheTextChanges)
{
    CKitButton button;
    ASSERT_TRUE(button.Create(L"<TextBlock>Save</TextBlock>", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
        CRect(10, 10, 110, 33), &parent, 100));
    EXPECT_EQ(nullptr, button.m_pMarkupElement);  // markup is off without a context
    button.m_pMarkupContext = CreateMarkupContext(nullptr);
    button.SetWindowText(L"<TextBlock>Load</TextBlock>");
    ASSERT_NE(nullptr, button.m_pMarkupElement);
    EXPECT_EQ(button.m_pMarkupContext, GetElementMarkupContext(button.m_pMarkupElement));
    button.SetWindowText(L"plain <");
    EXPECT_EQ(nullptr, button.m_pMarkupElement);  // a text that does not parse stays plain
}

} // namespace

// Tests of CCmdTarget: the reference count, and command routing through the
// message-map chain (base maps, ranges, EX handlers, update handlers).
#include "platform/core/CmdTarget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_calls;
int g_deleted = 0;

} // namespace

// Three levels: CBaseTarget handles 100 and the update of 100; CMidTarget adds
// a range; CLeafTarget overrides 100 and has an EX handler.
class CBaseTarget : public CCmdTarget {
public:
    ~CBaseTarget() override { ++g_deleted; }

protected:
    void OnBaseCommand() { g_calls.push_back("base 100"); }
    void OnBaseOnly() { g_calls.push_back("base 101"); }
    void OnUpdateBaseOnly(CCmdUI* pCmdUI)
    {
        g_calls.push_back("update 101");
        pCmdUI->Enable(FALSE);
        pCmdUI->SetCheck(1);
        pCmdUI->SetText(L"Base");
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseTarget, CCmdTarget)
    ON_COMMAND(100, OnBaseCommand)
    ON_COMMAND(101, OnBaseOnly)
    ON_UPDATE_COMMAND_UI(101, OnUpdateBaseOnly)
END_MESSAGE_MAP()

class CMidTarget : public CBaseTarget {
protected:
    void OnRange(UINT nID) { g_calls.push_back("range " + std::to_string(nID)); }
    void OnUpdateRange(CCmdUI* pCmdUI)
    {
        g_calls.push_back("update range " + std::to_string(pCmdUI->m_nID));
        pCmdUI->SetRadio(pCmdUI->m_nID == 201);
        // Lets the next target in the route see the item as well.
        if (pCmdUI->m_nID == 203)
            pCmdUI->ContinueRouting();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMidTarget, CBaseTarget)
    ON_COMMAND_RANGE(200, 209, OnRange)
    ON_UPDATE_COMMAND_UI_RANGE(200, 209, OnUpdateRange)
END_MESSAGE_MAP()

class CLeafTarget : public CMidTarget {
public:
    BOOL m_bTakeEx = TRUE;

protected:
    void OnLeafCommand() { g_calls.push_back("leaf 100"); }
    BOOL OnEx(UINT nID)
    {
        g_calls.push_back("ex " + std::to_string(nID));
        return m_bTakeEx;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CLeafTarget, CMidTarget)
    ON_COMMAND(100, OnLeafCommand)
    ON_COMMAND_EX(300, OnEx)
    // The first matching entry of the most derived map wins over the range.
    ON_COMMAND_EX_RANGE(205, 206, OnEx)
END_MESSAGE_MAP()

// A class template with its own map over a base chosen by the argument.
template <class TBase>
class CWithHelp : public TBase {
protected:
    void OnHelp() { g_calls.push_back("help"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_TEMPLATE_MESSAGE_MAP(CWithHelp, TBase, TBase)
    ON_COMMAND(400, OnHelp)
END_MESSAGE_MAP()

namespace {

// Records what an update handler asked of the item.
class CTestCmdUI : public CCmdUI {
public:
    explicit CTestCmdUI(UINT nID) { m_nID = nID; }
    void Enable(BOOL bOn) override
    {
        CCmdUI::Enable(bOn);
        enabled = bOn;
    }
    void SetCheck(int nCheck) override { check = nCheck; }
    void SetText(LPCTSTR lpszText) override { text = lpszText; }

    int enabled = -1;  // -1: never set
    int check = -1;
    std::wstring text;
};

class CmdTargetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_calls.clear();
        g_deleted = 0;
    }
};

} // namespace

TEST_F(CmdTargetTest, DeletedExactlyWhenTheLastReferenceIsReleased)
{
    auto* target = new CLeafTarget;
    EXPECT_EQ(target->m_dwRef, 1);
    EXPECT_EQ(target->InternalAddRef(), 2u);
    EXPECT_EQ(target->ExternalAddRef(), 3u);
    EXPECT_EQ(target->ExternalRelease(), 2u);
    EXPECT_EQ(target->InternalRelease(), 1u);
    EXPECT_EQ(g_deleted, 0);
    EXPECT_EQ(target->InternalRelease(), 0u);
    EXPECT_EQ(g_deleted, 1);
}

TEST_F(CmdTargetTest, ReleaseAtZeroDoesNothing)
{
    // An object whose final release keeps it alive (as a pooled object
    // would): a further release must neither wrap the count nor call
    // OnFinalRelease a second time.
    struct CKept : CCmdTarget {
        int finalReleases = 0;
        void OnFinalRelease() override { ++finalReleases; }
    } kept;
    EXPECT_EQ(kept.InternalRelease(), 0u);
    EXPECT_EQ(kept.InternalRelease(), 0u);
    EXPECT_EQ(kept.m_dwRef, 0);
    EXPECT_EQ(kept.finalReleases, 1);
}

TEST_F(CmdTargetTest, CommandsAreFoundAlongTheMapChain)
{
    CLeafTarget leaf;
    struct Case { UINT id; BOOL handled; const char* call; };
    const Case cases[] = {
        {100, TRUE, "leaf 100"},  // the derived map hides the base's entry
        {101, TRUE, "base 101"},  // found two maps up
        {200, TRUE, "range 200"},  // range bounds are inclusive
        {209, TRUE, "range 209"},
        {205, TRUE, "ex 205"},  // leaf's EX range comes before mid's range
        {300, TRUE, "ex 300"},
        {199, FALSE, nullptr},
        {210, FALSE, nullptr},
        {0, FALSE, nullptr},
    };
    for (const Case& c : cases) {
        g_calls.clear();
        EXPECT_EQ(leaf.OnCmdMsg(c.id, CN_COMMAND, nullptr, nullptr), c.handled) << c.id;
        if (c.call)
            EXPECT_EQ(g_calls, std::vector<std::string>{c.call}) << c.id;
        else
            EXPECT_TRUE(g_calls.empty()) << c.id;
    }

    // An EX handler answering FALSE leaves the command unhandled.
    leaf.m_bTakeEx = FALSE;
    EXPECT_FALSE(leaf.OnCmdMsg(300, CN_COMMAND, nullptr, nullptr));

    // A base-class object does not see the derived maps.
    CBaseTarget base;
    EXPECT_FALSE(base.OnCmdMsg(200, CN_COMMAND, nullptr, nullptr));
}

TEST_F(CmdTargetTest, TemplateMapsChainToTheirArgumentsMap)
{
    CWithHelp<CMidTarget> target;
    EXPECT_TRUE(target.OnCmdMsg(400, CN_COMMAND, nullptr, nullptr));
    EXPECT_TRUE(target.OnCmdMsg(202, CN_COMMAND, nullptr, nullptr));
    EXPECT_TRUE(target.OnCmdMsg(100, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"help", "range 202", "base 100"}));
}

TEST_F(CmdTargetTest, HandlerInfoReportsWithoutCalling)
{
    CLeafTarget leaf;
    AFX_CMDHANDLERINFO info = {nullptr, nullptr};
    EXPECT_TRUE(leaf.OnCmdMsg(101, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(info.pTarget, &leaf);
    EXPECT_NE(info.pmf, nullptr);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(CmdTargetTest, UpdateHandlersAreAskedThroughCCmdUI)
{
    CLeafTarget leaf;

    CTestCmdUI item101(101);
    item101.DoUpdate(&leaf, TRUE);
    EXPECT_EQ(g_calls, std::vector<std::string>{"update 101"});
    EXPECT_EQ(item101.enabled, FALSE);
    EXPECT_EQ(item101.check, 1);
    EXPECT_EQ(item101.text, L"Base");

    CTestCmdUI item201(201), item202(202);
    item201.DoUpdate(&leaf, TRUE);
    item202.DoUpdate(&leaf, TRUE);
    EXPECT_EQ(item201.check, 1);  // SetRadio goes through SetCheck
    EXPECT_EQ(item202.check, 0);
    // The handler did not touch the enabled state: left as it was.
    EXPECT_EQ(item201.enabled, -1);

    // A handler asking to continue routing reports "not handled".
    CTestCmdUI item203(203);
    EXPECT_FALSE(leaf.OnCmdMsg(203, int(CN_UPDATE_COMMAND_UI), &item203, nullptr));
    EXPECT_FALSE(item203.m_bContinueRouting);
}

TEST_F(CmdTargetTest, ItemsWithoutUpdateHandlerFollowTheirCommandHandler)
{
    CLeafTarget leaf;
    // 100 has a command handler, 150 has none; 0 is a separator.
    CTestCmdUI withCommand(100), withoutCommand(150), separator(0), keep(150);
    withCommand.DoUpdate(&leaf, TRUE);
    withoutCommand.DoUpdate(&leaf, TRUE);
    separator.DoUpdate(&leaf, TRUE);
    keep.DoUpdate(&leaf, FALSE);
    EXPECT_EQ(withCommand.enabled, TRUE);
    EXPECT_EQ(withoutCommand.enabled, FALSE);
    EXPECT_EQ(separator.enabled, -1);
    EXPECT_EQ(keep.enabled, -1);
    EXPECT_TRUE(g_calls.empty());  // asking for the handler calls nothing
}

TEST_F(CmdTargetTest, NotificationsUseTheCodeAndMessageOfTheirEntry)
{
    // A notification arrives as MAKELONG(code, WM_NOTIFY) with AFX_NOTIFY;
    // its entry holds the (negative) code as a WORD, as ON_NOTIFY stores it.
    struct CNotified : CCmdTarget {
        void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult)
        {
            g_calls.push_back("notify " + std::to_string(pNMHDR->idFrom));
            *pResult = 5;
        }
        static const AFX_MSGMAP* GetThisMessageMap()
        {
            typedef CNotified ThisClass;
            static const AFX_MSGMAP_ENTRY entries[] = {
                {WM_NOTIFY, WORD(-101), 7, 7, AfxSigNotify_v,
                 AFX_MSG_HANDLER(void (CCmdTarget::*)(NMHDR*, LRESULT*), OnItemChanged)},
                {0, 0, 0, 0, AfxSig_end, nullptr}};
            static const AFX_MSGMAP map = {&CCmdTarget::GetThisMessageMap, entries};
            return &map;
        }
        const AFX_MSGMAP* GetMessageMap() const override { return GetThisMessageMap(); }
    } target;

    NMHDR hdr = {nullptr, 7, UINT(-101)};
    LRESULT result = 0;
    AFX_NOTIFY notify = {&result, &hdr};
    EXPECT_TRUE(target.OnCmdMsg(7, int(MAKELONG(-101, WM_NOTIFY)), &notify, nullptr));
    EXPECT_EQ(g_calls, std::vector<std::string>{"notify 7"});
    EXPECT_EQ(result, 5);
    // Not a command of that id, nor the notification of another control.
    EXPECT_FALSE(target.OnCmdMsg(7, CN_COMMAND, nullptr, nullptr));
    EXPECT_FALSE(target.OnCmdMsg(8, int(MAKELONG(-101, WM_NOTIFY)), &notify, nullptr));
}

// Notification connections: delivery order, unadvising and sending from
// inside a handler, failing sinks, delegates.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "toolkit/drawing/NotifyConnection.h"

namespace {

// Appends "name:code " to a log held by reference, so several sinks can share one string whose
// entry order is the delivery order. The string has to outlive the sink.
class RecordingSink : public CKitNotifySinkBase {
public:
    RecordingSink(std::string name, std::string& log) : m_name(std::move(name)), m_log(log) {}
    void OnEvent(DWORD code, WPARAM, LPARAM, DWORD) override
    {
        m_log += m_name + ":" + std::to_string(code) + " ";
        // The hook runs after the entry is logged, so a hook that throws or sends another event
        // still leaves this sink's entry first.
        if (m_onEvent)
            m_onEvent();
    }
    std::function<void()> m_onEvent;

private:
    std::string m_name;
    std::string& m_log;
};

// S1 and S2 listen for code 5 and S3 for code 6, all writing to one log.
struct Fixture {
    Fixture() : connection(new CKitNotifyConnection)
    {
        s1 = new RecordingSink("S1", log);
        s2 = new RecordingSink("S2", log);
        s3 = new RecordingSink("S3", log);
        id1 = s1->Advise(connection, 5);
        id2 = s2->Advise(connection, 5);
        id3 = s3->Advise(connection, 6);
    }
    // Sinks go before the reference held since construction is released. The log is a member, so
    // it is still alive while this body runs.
    ~Fixture()
    {
        s1->Delete();
        s2->Delete();
        s3->Delete();
        connection->InternalRelease();
    }
    std::string log;
    CKitNotifyConnection* connection;
    RecordingSink *s1, *s2, *s3;
    KIT_CONNECTION_ID id1, id2, id3;
};

} // namespace

TEST(NotifyConnection, DeliversToSinksOfTheCodeInAdviseOrder)
{
    Fixture f;
    EXPECT_NE(f.id1, f.id2);
    EXPECT_TRUE(f.connection->SendEvent(5));
    EXPECT_EQ(f.log, "S1:5 S2:5 ");
    // No sink is advised for code 7, which SendEvent reports as FALSE.
    EXPECT_FALSE(f.connection->SendEvent(7));
    EXPECT_EQ(f.connection->GetCacheLength(), 0);
}

TEST(NotifyConnection, SinkUnadvisedDuringDeliveryIsSkipped)
{
    Fixture f;
    // S2 is unadvised after the send has begun but before its turn, so being registered at the
    // start is not enough to be called.
    f.s1->m_onEvent = [&] { f.connection->Unadvise(f.id2); };
    EXPECT_TRUE(f.connection->SendEvent(5));
    EXPECT_EQ(f.log, "S1:5 ");
}

TEST(NotifyConnection, NestedEventIsDeliveredBeforeTheOuterOneGoesOn)
{
    Fixture f;
    f.s1->m_onEvent = [&] {
        f.connection->SendEvent(6);
        EXPECT_EQ(f.connection->GetCacheLength(), 2);  // the outer delivery's two entries
    };
    EXPECT_TRUE(f.connection->SendEvent(5));
    EXPECT_EQ(f.log, "S1:5 S3:6 S2:5 ");
    EXPECT_EQ(f.connection->GetCacheLength(), 0);
}

TEST(NotifyConnection, ThrowingSinkDoesNotStopDelivery)
{
    Fixture f;
    // An int is thrown, so delivery has to survive exceptions that do not derive from
    // std::exception.
    f.s1->m_onEvent = [] { throw 1; };
    EXPECT_TRUE(f.connection->SendEvent(5));
    EXPECT_EQ(f.log, "S1:5 S2:5 ");
}

TEST(NotifyConnection, SinkAdvisedDuringDeliveryGetsOnlyTheNextEvent)
{
    Fixture f;
    std::string log;
    RecordingSink* late = new RecordingSink("L", log);
    // Clearing the hook keeps the second send from advising again. It destroys the running lambda,
    // so it must stay the last statement.
    f.s1->m_onEvent = [&] {
        late->Advise(f.connection, 5);
        f.s1->m_onEvent = nullptr;
    };
    f.connection->SendEvent(5);
    EXPECT_EQ(log, "");
    f.connection->SendEvent(5);
    EXPECT_EQ(log, "L:5 ");
    // The fixture does not own this sink, so it is deleted here.
    late->Delete();
}

TEST(NotifyConnection, NullConnectionAndUnadviseAll)
{
    std::string log;
    RecordingSink* sink = new RecordingSink("S", log);
    // A null connection is accepted and yields id 0.
    EXPECT_EQ(sink->Advise(nullptr, 5), 0u);
    CKitNotifyConnection* connection = new CKitNotifyConnection;
    sink->Advise(connection, 5);
    sink->Advise(connection, 8);
    EXPECT_EQ(connection->GetConnectionCount(), 2);
    EXPECT_EQ(connection->m_dwRef, 3);  // the source's and one per advise
    // Each advise gives back its reference: 3 - 2 leaves the one that InternalRelease drops at the
    // end.
    sink->UnadviseAll();
    EXPECT_EQ(connection->GetConnectionCount(), 0);
    EXPECT_EQ(connection->m_dwRef, 1);
    EXPECT_FALSE(connection->SendEvent(5));
    sink->Delete();
    connection->InternalRelease();
}

namespace {
// The handlers differ only in their prefix, so the log shows which delegate ran.
struct Receiver {
    std::string log;
    void First(DWORD code, WPARAM w, LPARAM) { log += "first" + std::to_string(code) + "/" + std::to_string(w) + " "; }
    void Second(DWORD code, WPARAM w, LPARAM) { log += "second" + std::to_string(code) + "/" + std::to_string(w) + " "; }
};
int g_delegatesAlive = 0;
struct CountedDelegate : CKitNotifySinkClassDelegate<Receiver> {
    CountedDelegate(Receiver* r, PFNEVENT pfn) : CKitNotifySinkClassDelegate<Receiver>(r, pfn) { ++g_delegatesAlive; }
    ~CountedDelegate() override { --g_delegatesAlive; }
};
} // namespace

TEST(NotifyConnection, SinkDelegatesReplaceAndAreDeletedOnUnadvise)
{
    Receiver receiver;
    CKitNotifyConnection* connection = new CKitNotifyConnection;
    CKitNotifySink* sink = new CKitNotifySink;
    sink->Advise(connection, 10575, new CountedDelegate(&receiver, &Receiver::First));
    // The sink owns its delegates: advising the same code again deletes the first, leaving one of
    // the two alive.
    sink->Advise(connection, 10575, new CountedDelegate(&receiver, &Receiver::Second));
    EXPECT_EQ(g_delegatesAlive, 1);
    connection->SendEvent(10575, 3);
    // Both advises stand, but the code has one delegate: the second.
    EXPECT_EQ(receiver.log, "second10575/3 second10575/3 ");
    sink->Delete();
    EXPECT_EQ(g_delegatesAlive, 0);
    connection->InternalRelease();
}

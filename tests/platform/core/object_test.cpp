// Tests of CObject and CRuntimeClass (creation by name, kinds, schemas) and of
// the process- and thread-local holders.
#include "platform/core/Object.h"

#include "platform/core/Archive.h"
#include "platform/core/File.h"
#include "platform/core/ScopedHandle.h"

#include <gtest/gtest.h>

#include <process.h>
#include <thread>

// A small class family, CShape over CPolygon over CSquare with CCircle beside them, gives each
// level of runtime support an example: kind tests only, creation by name, and serialization. The
// tests look the classes up by name, create objects, walk the base links and send a square through
// an archive. The rest checks the per-thread and per-process holders with a Counter that tallies
// its live instances, so that a deletion at the end of a thread can be seen from another one.
class CShape : public CObject {
    DECLARE_DYNAMIC(CShape)
};
// Can be created by name but has no schema, so it is not serializable although CSquare below it
// is.
class CPolygon : public CShape {
    DECLARE_DYNCREATE(CPolygon)
public:
    int m_nCorners = 3;
};
class CSquare : public CPolygon {
    DECLARE_SERIAL(CSquare)
public:
    // The count of 4 instead of the inherited 3 shows that creation by name ran this constructor.
    CSquare() { m_nCorners = 4; }
    // One function serves both directions, so the fields must be read in the order and with the
    // types they were written. CPolygon has no Serialize of its own, which is why its corner count
    // is handled here.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << m_nCorners;
        else
            ar >> m_nCorners;
    }
};
class CCircle : public CShape {
    DECLARE_SERIAL(CCircle)
};

// Each line names the base class, the link that the kind tests follow upwards. Only the serial
// forms take a schema number; VERSIONABLE_SCHEMA is a flag combined with the 5 and stays visible
// in m_wSchema.
IMPLEMENT_DYNAMIC(CShape, CObject)
IMPLEMENT_DYNCREATE(CPolygon, CShape)
IMPLEMENT_SERIAL(CSquare, CPolygon, 2)
IMPLEMENT_SERIAL(CCircle, CShape, VERSIONABLE_SCHEMA | 5)

TEST(RuntimeClass, CreatesAClassByItsExactName)
{
    CRuntimeClass* c = CRuntimeClass::FromName("CSquare");
    // The pointers can be compared because a class has a single CRuntimeClass object.
    ASSERT_EQ(c, RUNTIME_CLASS(CSquare));
    EXPECT_STREQ(c->m_lpszClassName, "CSquare");
    EXPECT_EQ(c->m_nObjectSize, int(sizeof(CSquare)));
    EXPECT_EQ(c->m_wSchema, 2u);

    CObject* object = c->CreateObject();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetRuntimeClass(), RUNTIME_CLASS(CSquare));
    EXPECT_EQ(static_cast<CSquare*>(object)->m_nCorners, 4);
    // The caller owns what CreateObject returns.
    delete object;

    CObject* byWideName = CRuntimeClass::CreateObject(L"CPolygon");
    ASSERT_NE(byWideName, nullptr);
    EXPECT_EQ(byWideName->GetRuntimeClass(), RUNTIME_CLASS(CPolygon));
    delete byWideName;

    EXPECT_EQ(CRuntimeClass::FromName("CObject"), RUNTIME_CLASS(CObject));
    // Exact names only: no case folding, no prefixes, nothing non-ASCII.
    for (const char* name : {"csquare", "CSquar", "CSquareX", ""})
        EXPECT_EQ(CRuntimeClass::FromName(name), nullptr) << name;
    EXPECT_EQ(CRuntimeClass::FromName(L"CSquare\u00e9"), nullptr);
    // A dynamic class without a creation function creates nothing.
    EXPECT_EQ(CRuntimeClass::CreateObject("CShape"), nullptr);
}

TEST(RuntimeClass, IsKindOfAcrossThreeLevels)
{
    CSquare square;
    const CObject& object = square;
    for (CRuntimeClass* kind : {RUNTIME_CLASS(CSquare), RUNTIME_CLASS(CPolygon),
             RUNTIME_CLASS(CShape), RUNTIME_CLASS(CObject)})
        EXPECT_TRUE(object.IsKindOf(kind)) << kind->m_lpszClassName;
    // A sibling shares the base CShape but is not on the square's own chain.
    EXPECT_FALSE(object.IsKindOf(RUNTIME_CLASS(CCircle)));

    CPolygon polygon;
    EXPECT_FALSE(polygon.IsKindOf(RUNTIME_CLASS(CSquare)));
    EXPECT_TRUE(RUNTIME_CLASS(CSquare)->IsDerivedFrom(RUNTIME_CLASS(CShape)));
    EXPECT_FALSE(RUNTIME_CLASS(CShape)->IsDerivedFrom(RUNTIME_CLASS(CSquare)));
}

TEST(RuntimeClass, SchemasTellSerialisableClasses)
{
    CSquare square;
    CPolygon polygon;
    CCircle circle;
    EXPECT_TRUE(square.IsSerializable());
    EXPECT_FALSE(polygon.IsSerializable());
    EXPECT_TRUE(circle.IsSerializable());
    EXPECT_EQ(RUNTIME_CLASS(CCircle)->m_wSchema, VERSIONABLE_SCHEMA | 5u);
}

TEST(RuntimeClass, SerialClassesReadBackThroughTheirOwnExtraction)
{
    CMemFile file;
    CSquare square;
    // 12 differs from the constructor's 4, so finding it after loading proves that it came from
    // the archive.
    square.m_nCorners = 12;
    {
        CArchive ar(&file, CArchive::store);
        ar << &square;
        ar.Close();
    }
    // Writing left the position at the end of the file, so it goes back to the start before
    // loading.
    file.Seek(0, CFile::begin);
    CArchive ar(&file, CArchive::load);
    CSquare* loaded = nullptr;
    ar >> loaded;  // the operator IMPLEMENT_SERIAL defines
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetRuntimeClass(), RUNTIME_CLASS(CSquare));
    EXPECT_EQ(loaded->m_nCorners, 12);
    delete loaded;
}

namespace {

// A plain int, so the tests wait for another thread to end before they read it.
int g_liveCounters = 0;

struct Counter : CNoTrackObject {
    Counter() { ++g_liveCounters; }
    ~Counter() override { --g_liveCounters; }
    int value = 0;
};

THREAD_LOCAL(Counter, t_counter)
PROCESS_LOCAL(Counter, p_counter)

unsigned __stdcall UseThreadLocal(void* result)
{
    t_counter->value = 7;
    *static_cast<Counter**>(result) = t_counter.GetData();
    return 0;
}

} // namespace

TEST(ThreadLocal, EachThreadHasItsOwnObjectDeletedWhenTheThreadEnds)
{
    // GetDataNA does not create the object, so this check must come before the first use on this
    // thread.
    EXPECT_EQ(t_counter.GetDataNA(), nullptr);
    t_counter->value = 1;
    Counter* mine = t_counter.GetData();
    EXPECT_EQ(t_counter.GetData(), mine);
    // Taken after this thread's own object exists, so the number changes only with the objects of
    // other threads.
    const int liveBefore = g_liveCounters;

    // A thread of the C runtime and one of the standard library alike.
    Counter* theirs = nullptr;
    CScopedHandle thread(reinterpret_cast<HANDLE>(
        _beginthreadex(nullptr, 0, &UseThreadLocal, &theirs, 0, nullptr)));
    ASSERT_TRUE(thread.IsValid());
    ::WaitForSingleObject(thread.Get(), INFINITE);
    thread.Close();
    EXPECT_NE(theirs, nullptr);
    // The other object is already deleted, so its address may be compared but not followed. Both
    // were alive at the same time, so the addresses must differ.
    EXPECT_NE(theirs, mine);
    EXPECT_EQ(g_liveCounters, liveBefore);

    std::thread([] { t_counter->value = 9; }).join();
    EXPECT_EQ(g_liveCounters, liveBefore);
    // The 7 and the 9 written by the other threads went to their own objects.
    EXPECT_EQ(t_counter->value, 1);
}

TEST(ProcessLocal, OneObjectForAllThreads)
{
    Counter* first = p_counter.GetData();
    Counter* other = nullptr;
    std::thread([&] { other = p_counter.GetData(); }).join();
    EXPECT_EQ(first, other);
}

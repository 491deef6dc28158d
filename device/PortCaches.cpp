// PortCaches.cpp: the blend tables (the 3D-sync read is in PortCachesReadout.cpp).
#include "device/PortCaches.h"

#include "device/DeviceManagers.h"

// Keeps the blend input and output tables as lists of fixed length. Filling starts at the input
// manager, which also fills the output manager's list. Reads outside a list give -1, and writes
// outside it are ignored.
IMPLEMENT_DYNAMIC(CBlendInputManager, CObject)
IMPLEMENT_DYNAMIC(CBlendOutputManager, CObject)
IMPLEMENT_DYNAMIC(C3dSyncPortManager, CObject)

namespace {

// Fixed sizes of the blend tables, whatever the processor has.
constexpr int kBlendInputs = 15;
constexpr int kBlendOutputs = 17;

} // namespace

CBlendInputManager::~CBlendInputManager() { m_ports.RemoveAll(); }

void CBlendInputManager::FillDefaultPorts()
{
    // Both loops append, so the lists must be empty beforehand for position i to hold port number
    // i + 1.
    for (int input = 1; input <= kBlendInputs; ++input)
        m_ports.Add(BlendInPort{input});
    CBlendOutputManager* outputs = GetBlendOutputManager();
    for (int output = 1; output <= kBlendOutputs; ++output)
        outputs->m_ports.Add(BlendOutPort{output, 0});
}

int CBlendInputManager::GetPort(int i) const
{
    return i >= 0 && i < m_ports.GetSize() ? m_ports[i].input : -1;
}

CBlendOutputManager::~CBlendOutputManager() { m_ports.RemoveAll(); }

int CBlendOutputManager::GetPort(int i) const
{
    return i >= 0 && i < m_ports.GetSize() ? m_ports[i].output : -1;
}

int CBlendOutputManager::GetPortValue(int i) const
{
    // An output not yet set gives 0, so -1 means only a bad position, unless -1 itself was stored.
    return i >= 0 && i < m_ports.GetSize() ? m_ports[i].input : -1;
}

void CBlendOutputManager::SetPortValue(int input, int i)
{
    if (i >= 0 && i < m_ports.GetSize())
        m_ports.ElementAt(i).input = input;
}

C3dSyncPortManager::~C3dSyncPortManager() { m_ports.RemoveAll(); }

// Cost of one full repaint of the matrix switch page under Wine with a 64 x
// 64 matrix: the page (title, label band, bottom bar) and its three strips
// (head columns, 64 source rows' worth of visible rows, the cells), at the
// largest zoom level, and one output page step (which repaints the head
// strip, the cells and the label band). Pictures are decoded once per id, so
// the first paint pays for the decoding and the timed ones do not.
#include <windows.h>

#include <benchmark/benchmark.h>

#include "bench/bench_main.h"

#include "device/DeviceManagers.h"
#include "device/InputManager.h"
#include "device/OutputManager.h"
#include "platform/frame/WinAppEx.h"
#include "switchview/SwitchPage.h"
#include "wall/GridView.h"

namespace {

tagBasePort Port(int id, int number, const wchar_t* prefix)
{
    tagBasePort r{};
    r.id = id;
    r.portNumber = number;
    r.signalType = number % 3 == 0 ? 255 : 6;
    r.routedInput = -1;
    r.switchSetting1 = -1;
    swprintf(reinterpret_cast<wchar_t*>(r.name), kPortNameLength, L"%ls%d", prefix, number);
    return r;
}

// 64 matrix inputs and outputs, output o routed to input o.
void FillMatrix()
{
    CInputManager* inputs = GetMatrixInputManager();
    COutputManager* outputs = GetMatrixOutputManager();
    inputs->RemoveAllPorts();
    outputs->RemoveAllPorts();
    for (int i = 0; i < 64; ++i) {
        inputs->AddPort(Port(i, i + 1, L"Input"));
        tagBasePort output = Port(i, i + 1, L"Output");
        output.routedInput = i;
        outputs->AddPort(output);
    }
}

struct Fixture {
    CWinAppEx app;
    CGridView* view = nullptr;
    CSwitchPage* page = nullptr;

    Fixture()
    {
        FillMatrix();
        RegisterSwitchPage();
        CGridView::zoomLevel = 3;
        view = new CGridView;
        view->CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), L"matrix", WS_POPUP | WS_VISIBLE, 0, 0, 1274, 760, nullptr,
                       nullptr);
        view->SetWorkMode(1);
        view->ShowSwitchPage(true);
        page = static_cast<CSwitchPage*>(view->GetSwitchPage());
        Repaint();  // decodes the pictures once
    }
    ~Fixture() { ::DestroyWindow(view->m_hWnd); }

    void Repaint()
    {
        ::RedrawWindow(page->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        ::GdiFlush();
    }
};

Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

void BM_SwitchPageFullRepaint64x64(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state)
        f.Repaint();
    state.counters["columns"] = f.page->GetLayout().columns;
    state.counters["rows"] = f.page->GetLayout().visibleRows;
}
BENCHMARK(BM_SwitchPageFullRepaint64x64)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Each part alone, to see where a repaint's time goes.
void BM_SwitchPagePart(benchmark::State& state)
{
    Fixture& f = Shared();
    CWnd* parts[] = {f.page, f.page->GetHeadBar(), f.page->GetSourceBar(), f.page->GetSelectBar()};
    CWnd* part = parts[state.range(0)];
    for (auto _ : state) {
        ::RedrawWindow(part->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        ::GdiFlush();
    }
    static const char* const kNames[] = {"page", "head", "source", "cells"};
    state.SetLabel(kNames[state.range(0)]);
}
BENCHMARK(BM_SwitchPagePart)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_SwitchPageNextOutputPage64x64(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state) {
        const int before = g_nFirstVisibleOutput;
        f.page->ShowNextOutputPage();
        if (g_nFirstVisibleOutput == before)  // the last page: back to the first
            f.page->ShowFirstOutputPage();
        ::GdiFlush();
    }
}
BENCHMARK(BM_SwitchPageNextOutputPage64x64)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

ORVANTA_BENCHMARK_MAIN();

/* heap_over_shared_page.c: preloaded into every process of a Wine start by
   wine_start_test.sh. In a process whose heap lies below Wine's shared-data
   page (wine64 itself, under a fixed layout), it grows the heap over that
   page (0x7ffe0000), the layout the kernel's random heap placement gives
   about one Wine start in ten thousand, and says on standard error whether
   the heap took the page or found it already reserved. */
#include <stdint.h>
#include <stdio.h>
#include <unistd.h>

__attribute__((constructor)) static void grow_heap_over_shared_page(void)
{
    const uintptr_t page = 0x7ffe0000, past = page + 0x1000;
    uintptr_t heap = (uintptr_t)sbrk(0);
    if (heap >= past || past - heap > (1ul << 30))
        return;
    if (sbrk((intptr_t)(past - heap)) == (void*)-1)
        fputs("heap-probe: the shared-data page was reserved before the heap could take it\n", stderr);
    else
        fputs("heap-probe: the heap covers the shared-data page\n", stderr);
}

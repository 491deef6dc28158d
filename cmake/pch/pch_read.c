/* Loaded into the compiler (LD_PRELOAD on the compile launcher, top-level
 * CMakeLists.txt) so that GCC reads a precompiled header into memory of its
 * own instead of mapping the file.
 *
 * GCC maps the header (some 180 MB) privately at the address it was written
 * for and then writes into nearly every page of it. Each write copies a page
 * of the file's cache, and the compiles of one build that do this to the same
 * file at once queue on those shared pages: eight compiles of one source at
 * once took 7.2-7.7 s mapping the header and 2.8-3.4 s reading it (processor
 * time 50-57 s against 18-22 s), with the same object file. When the mapping
 * is refused GCC takes anonymous memory at the same address and reads the
 * file into it; that memory is also offered huge pages, one fault per 2 MB
 * instead of per 4 KB.
 *
 * Only GCC's compilers proper are touched, and in them only a large private
 * writable mapping, at a chosen address, of a file opened for reading: that
 * is how GCC loads a precompiled header. Writing one, GCC maps the output
 * file (opened for writing too) to find room for it; that and every other
 * mapping pass through unchanged. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/types.h>

enum { LARGE = 16 << 20 };

typedef void* (*MmapFunction)(void*, size_t, int, int, int, off_t);

static void* s_refusedAt;
static size_t s_refusedSize;

static int IsGccCompiler(void)
{
    const char* name = program_invocation_short_name;
    return strcmp(name, "cc1plus") == 0 || strcmp(name, "cc1") == 0;
}

void* mmap(void* address, size_t size, int protection, int flags, int fd, off_t offset)
{
    static MmapFunction s_next;
    if (s_next == NULL)
        s_next = (MmapFunction)dlsym(RTLD_NEXT, "mmap");
    if (address != NULL && size >= LARGE && IsGccCompiler()) {
        if (fd >= 0 && (flags & MAP_PRIVATE) && !(flags & MAP_FIXED) && (protection & PROT_WRITE) &&
            (fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY) {
            s_refusedAt = address;
            s_refusedSize = size;
            errno = ENOMEM;
            return MAP_FAILED;
        }
        if (fd < 0 && (flags & MAP_ANONYMOUS) && address == s_refusedAt && size == s_refusedSize) {
            void* memory = s_next(address, size, protection, flags, fd, offset);
            if (memory != MAP_FAILED)
                madvise(memory, size, MADV_HUGEPAGE);
            return memory;
        }
    }
    return s_next(address, size, protection, flags, fd, offset);
}

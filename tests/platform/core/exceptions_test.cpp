// Tests of the exception classes (thrown by pointer, released with Delete,
// causes and messages) and of the project-wide checks ASSERT and ENSURE.
#include "platform/core/Exceptions.h"

#include "platform/core/Debug.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <string>

namespace {

// Counts destructor runs of the class below. The test resets it before throwing, so a repeated run
// in the same process starts from zero again.
int g_deleted = 0;

// Inherits the base constructors and adds nothing but a counting destructor. Since it declares no
// runtime class of its own, the type check in the test goes through what it inherits from
// CFileException.
class CCountedFileException : public CFileException {
public:
    using CFileException::CFileException;
    ~CCountedFileException() override { ++g_deleted; }
};

} // namespace

TEST(Exceptions, ThrownByPointerCaughtAsCExceptionAndDeleted)
{
    g_deleted = 0;
    try {
        throw new CCountedFileException(CFileException::endOfFile, ERROR_HANDLE_EOF, L"a.dat");
    } catch (CException* e) {
        // Stops the test before the downcast if the object is not a file exception, so the
        // static_cast below relies on a type that has been checked at run time.
        ASSERT_TRUE(e->IsKindOf(RUNTIME_CLASS(CFileException)));
        auto* fileError = static_cast<CFileException*>(e);
        EXPECT_EQ(fileError->m_cause, CFileException::endOfFile);
        EXPECT_EQ(fileError->m_lOsError, ERROR_HANDLE_EOF);
        EXPECT_EQ(fileError->m_strFileName, CString(L"a.dat"));
        e->Delete();
    }
    // Exactly 1 is wanted: 0 would mean that Delete left the heap object alive, 2 that it was
    // destroyed twice. The handler held a CException pointer, so this also shows that the derived
    // destructor runs.
    EXPECT_EQ(g_deleted, 1);

    try {
        // The handler takes the concrete type this time. The IsKindOf check then confirms that
        // archive and file exceptions are separate branches, neither standing in for the other.
        AfxThrowArchiveException(CArchiveException::badClass, L"scene.dat");
    } catch (CArchiveException* e) {
        EXPECT_EQ(e->m_cause, CArchiveException::badClass);
        EXPECT_FALSE(e->IsKindOf(RUNTIME_CLASS(CFileException)));
        e->Delete();
    }
}

TEST(Exceptions, OutOfMemoryIsOneStaticObjectThatDeleteKeeps)
{
    CException* first = nullptr;
    CException* second = nullptr;
    // The pointer is kept past Delete and used again below. That is valid for this exception
    // because Delete leaves the shared object in place; a heap exception must not be touched after
    // Delete.
    try { AfxThrowMemoryException(); } catch (CException* e) { first = e; e->Delete(); }
    try { AfxThrowMemoryException(); } catch (CMemoryException* e) { second = e; e->Delete(); }
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_TRUE(first->IsKindOf(RUNTIME_CLASS(CSimpleException)));
}

TEST(Exceptions, SimpleExceptionsOfEachKind)
{
    // Pairs a throwing function with the exact class it must throw. The loop compares
    // GetRuntimeClass for equality, which is stricter than IsKindOf: a derived class would fail.
    struct Case { void (*raise)(); CRuntimeClass* kind; };
    const Case cases[] = {
        {&AfxThrowInvalidArgException, RUNTIME_CLASS(CInvalidArgException)},
        {&AfxThrowNotSupportedException, RUNTIME_CLASS(CNotSupportedException)},
    };
    for (const Case& c : cases) {
        try {
            c.raise();
            // Reached if raise returns normally. ADD_FAILURE records the failure and lets the loop
            // go on to the next kind.
            ADD_FAILURE() << "nothing thrown";
        } catch (CException* e) {
            EXPECT_EQ(e->GetRuntimeClass(), c.kind);
            wchar_t text[64];
            EXPECT_TRUE(e->GetErrorMessage(text, 64));
            EXPECT_GT(wcslen(text), 0u);
            e->Delete();
        }
    }
}

TEST(Exceptions, OsErrorsMapToFileCauses)
{
    struct Case { LONG error; int cause; };
    // The mapping is many to one: ERROR_INVALID_NAME and ERROR_PATH_NOT_FOUND both give badPath.
    // The last row stands for codes without a cause of their own, which fall back to
    // genericException, while 0 means no error at all.
    const Case cases[] = {
        {0, CFileException::none},
        {ERROR_FILE_NOT_FOUND, CFileException::fileNotFound},
        {ERROR_PATH_NOT_FOUND, CFileException::badPath},
        {ERROR_ACCESS_DENIED, CFileException::accessDenied},
        {ERROR_SHARING_VIOLATION, CFileException::sharingViolation},
        {ERROR_LOCK_VIOLATION, CFileException::lockViolation},
        {ERROR_DISK_FULL, CFileException::diskFull},
        {ERROR_HANDLE_EOF, CFileException::endOfFile},
        {ERROR_NEGATIVE_SEEK, CFileException::badSeek},
        {ERROR_TOO_MANY_OPEN_FILES, CFileException::tooManyOpenFiles},
        {ERROR_INVALID_NAME, CFileException::badPath},
        {ERROR_NOT_ENOUGH_MEMORY, CFileException::genericException},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CFileException::OsErrorToException(c.error), c.cause) << c.error;

    try {
        // Takes just the system code and the name; m_cause is derived from the code through the
        // mapping tested above, and the raw code is kept beside it.
        CFileException::ThrowOsError(ERROR_FILE_NOT_FOUND, L"x.ini");
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
        EXPECT_EQ(e->m_lOsError, ERROR_FILE_NOT_FOUND);
        e->Delete();
    }
}

TEST(Exceptions, MessagesNameTheFileAndFitTheBuffer)
{
    // Lives on the stack and ends with the scope, so Delete is not called on it, unlike the thrown
    // exceptions above.
    CFileException notFound(CFileException::fileNotFound, ERROR_FILE_NOT_FOUND, L"wall.dat");
    wchar_t text[128];
    // Starts at a value other than 0, so the check below proves that GetErrorMessage wrote the
    // help context.
    UINT help = 99;
    ASSERT_TRUE(notFound.GetErrorMessage(text, 128, &help));
    EXPECT_STREQ(text, L"wall.dat was not found.");
    EXPECT_EQ(help, 0u);

    // Cut to the buffer, always terminated.
    wchar_t small[5];
    // Five wide characters hold four letters and the terminator, so "wall.dat was not found."
    // becomes "wall". A cut message still counts as success.
    ASSERT_TRUE(notFound.GetErrorMessage(small, 5));
    EXPECT_STREQ(small, L"wall");

    CArchiveException unnamed(CArchiveException::endOfFile);
    ASSERT_TRUE(unnamed.GetErrorMessage(text, 128));
    EXPECT_NE(std::wstring(text).find(L"an unnamed file"), std::wstring::npos) << text;

    // An unknown cause still gives a sentence, not a read past the table.
    CFileException odd(1234);
    EXPECT_TRUE(odd.GetErrorMessage(text, 128));
}

TEST(Checks, EnsureThrowsInvalidArgument)
{
    // ENSURE leaves by throwing, so the return is reached just for values that pass: 3 comes back
    // as 3, while 0 ends in the handler below.
    auto check = [](int value) { ENSURE(value > 0); return value; };
    EXPECT_EQ(check(3), 3);
    try {
        check(0);
        ADD_FAILURE() << "nothing thrown";
    } catch (CInvalidArgException* e) {
        e->Delete();
    }
}

TEST(Checks, FailedAssertReportsFileAndLineAndGoesOn)
{
    // Capture stderr in a file while the check fails.
    wchar_t dir[MAX_PATH], path[MAX_PATH];
    ::GetTempPathW(MAX_PATH, dir);
    ::GetTempFileNameW(dir, L"ast", 0, path);
    // Empties what is already buffered into the real stderr, so that earlier output does not end
    // up in the captured file.
    std::fflush(stderr);
    // Keeps a second descriptor for the original stderr. Without it the redirection below could
    // not be undone.
    int saved = _dup(_fileno(stderr));
    int file = _wopen(path, _O_WRONLY | _O_TRUNC | _O_BINARY);
    ASSERT_GE(file, 0);
    _dup2(file, _fileno(stderr));

    int evaluated = 0;
    // Holds the number of the line that follows, so the ASSERT must stay directly beneath this
    // one.
    const int line = __LINE__ + 1;
    // The increment makes this 1 == 2, which fails and is reported, yet execution goes on. The
    // VERIFY then makes it 2 == 2. The final count of 2 shows that each condition ran once.
    ASSERT(++evaluated == 2);
    VERIFY(++evaluated == 2);  // evaluated once, holds: no report

    // Must come before stderr is restored; otherwise buffered report text would go to the original
    // stream and not to the file.
    std::fflush(stderr);
    _dup2(saved, _fileno(stderr));
    _close(saved);
    _close(file);
    EXPECT_EQ(evaluated, 2);

    FILE* in = _wfopen(path, L"rb");
    ASSERT_NE(in, nullptr);
    char buffer[512] = {};
    size_t n = std::fread(buffer, 1, sizeof buffer - 1, in);
    std::fclose(in);
    ::DeleteFileW(path);
    std::string report(buffer, n);
    EXPECT_NE(report.find("exceptions_test.cpp(" + std::to_string(line) + "): assertion failed: ++evaluated == 2"),
        std::string::npos) << report;
    // Searches from the end of the first report line, so a hit would be a second report, meaning
    // that the VERIFY had complained as well.
    EXPECT_EQ(report.find("assertion failed", report.find('\n')), std::string::npos) << report;
}

// Debug.h: the project-wide checks — ASSERT, VERIFY, ASSERT_VALID, ENSURE — and
// TRACE output to the debugger.
//
// Checks stay active in every build (the program ships as an optimised build
// with debug information): a failed ASSERT writes "file(line): assertion
// failed: expr" to OutputDebugString and stderr and the program goes on. Only
// a _DEBUG build stops there (abort), so a developer sees the fault at once.
// ENSURE is for arguments a caller may get wrong: it throws
// CInvalidArgException (thrown by pointer, like every class-library exception).
#pragma once

class CObject;

// Reports a failed check; returns false so it can sit inside an expression.
bool AfxAssertFailedLine(const char* lpszFileName, int nLine, const char* lpszExpression);
// ASSERT_VALID: the pointer is not null and the object's AssertValid holds.
void AfxAssertValidObject(const CObject* pOb, const char* lpszFileName, int nLine);
// TRACE: printf-style text to OutputDebugString (wide or narrow format).
void AfxTrace(const wchar_t* lpszFormat, ...);
void AfxTrace(const char* lpszFormat, ...);
[[noreturn]] void AfxThrowInvalidArgException();

#define ASSERT(f) \
    ((void)((f) || AfxAssertFailedLine(__FILE__, __LINE__, #f)))
// VERIFY evaluates its expression exactly once, as ASSERT does, and is kept
// for calls whose side effect matters ("VERIFY(::KillTimer(...))").
#define VERIFY(f) ASSERT(f)
#define ASSERT_VALID(pOb) AfxAssertValidObject((pOb), __FILE__, __LINE__)
#define ENSURE(cond) \
    do { if (!(cond)) AfxThrowInvalidArgException(); } while (0)
#define ENSURE_ARG(cond) ENSURE(cond)
#define TRACE(...) AfxTrace(__VA_ARGS__)

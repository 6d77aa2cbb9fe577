// The calling convention of the Windows API, for declaring the functions of
// libraries that follow it: __stdcall on 32-bit Windows (arguments on the
// stack, removed by the called function), the platform's only convention
// everywhere else.
#ifndef KIV_PLATFORM_CALLINGCONVENTION_H_
#define KIV_PLATFORM_CALLINGCONVENTION_H_

#if defined(_WIN32) && !defined(_WIN64)
#define KIV_WINAPI_CALL __stdcall
#else
#define KIV_WINAPI_CALL
#endif

#endif  // KIV_PLATFORM_CALLINGCONVENTION_H_

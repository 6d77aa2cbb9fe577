// The RevCAPI entry points the installer calls, declared from what the
// installer passes and relies on. Every entry point follows the Windows API
// calling convention (__stdcall in the 32-bit build).
//
// Handles are opaque values of pointer width that RevCAPI writes through an
// out-argument; 0 means no handle. Row and column numbers count from 1.
#ifndef KIV_INSTALLRDK_REVCAPIENTRYPOINTS_H_
#define KIV_INSTALLRDK_REVCAPIENTRYPOINTS_H_

#include <cstdint>

#include "platform/CallingConvention.h"

namespace kiv::rdk {

using RevHandle = std::uintptr_t;

using RevInitializeApiFn = std::int32_t(KIV_WINAPI_CALL*)();
using RevCreateEngineFn = std::int32_t(KIV_WINAPI_CALL*)(
    const char* engineName, const char* application, std::int32_t, std::int32_t,
    RevHandle* engine);
using RevCreateQueueFn = std::int32_t(KIV_WINAPI_CALL*)(
    RevHandle engine, const char* queueName, const char* application, const char* user,
    const char* password, RevHandle* queue);
using RevSetScriptFn = std::int32_t(KIV_WINAPI_CALL*)(const char* script, std::int32_t length);
using RevSendScriptFn = std::int32_t(KIV_WINAPI_CALL*)(RevHandle queue, std::int32_t,
                                                       RevHandle* request);
using RawReceiveFn = std::int32_t(KIV_WINAPI_CALL*)(RevHandle request, std::int32_t,
                                                    std::int32_t* status);
using RawGetNumberOfRowsFn = std::uint32_t(KIV_WINAPI_CALL*)(RevHandle request);
using RawGetNumberOfColumnsFn = std::uint32_t(KIV_WINAPI_CALL*)(RevHandle request,
                                                                std::uint32_t row);
using RawGetDataTypeFn = std::int32_t(KIV_WINAPI_CALL*)(RevHandle request, std::uint32_t row,
                                                        std::uint32_t column);
using RawGetColumnFn = const char*(KIV_WINAPI_CALL*)(RevHandle request, std::uint32_t row,
                                                     std::uint32_t column,
                                                     std::uint32_t* length);
using RevEndRequestFn = std::int32_t(KIV_WINAPI_CALL*)(RevHandle request);
using RevCloseQueueFn = std::int32_t(KIV_WINAPI_CALL*)(RevHandle queue);
using RevCloseEngineFn = std::int32_t(KIV_WINAPI_CALL*)(RevHandle engine);
using RevTerminateApiFn = std::int32_t(KIV_WINAPI_CALL*)();

}  // namespace kiv::rdk

#endif  // KIV_INSTALLRDK_REVCAPIENTRYPOINTS_H_

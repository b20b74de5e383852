// The one export macro of the library: marks the classes and functions a host program may call.
#pragma once

#if defined(_WIN32)
#if defined(TQS_BUILDING_LIBRARY)
#define TQS_API __declspec(dllexport)
#else
#define TQS_API __declspec(dllimport)
#endif
#else
#define TQS_API __attribute__((visibility("default")))
#endif

/* Public interface of the second library (libTKDRX.so, soname libKV410.so).
 * Every name marked TKDRX_API is exported with C linkage and nothing else is:
 * the build makes the library's export list from these lines, so each
 * exported declaration stays on one line. */
#ifndef TKDRX_H
#define TKDRX_H

#define TKDRX_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif

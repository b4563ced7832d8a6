/* Public interface of the first library (libKV410DLL.so).
 * Every name marked KV410DLL_API is exported with C linkage and nothing else
 * is: the build makes the library's export list from these lines, so each
 * exported declaration stays on one line. */
#ifndef KV410DLL_H
#define KV410DLL_H

#include <pthread.h>
#include <stdio.h>

#define KV410DLL_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

/* Exported data. */
extern KV410DLL_API pthread_mutex_t lockKV410;
extern KV410DLL_API char is_TarvikKV410;
extern KV410DLL_API const char* Portslinux[33];
extern KV410DLL_API const char* usblinux[12];
extern KV410DLL_API const char* Velocidades[9];
extern KV410DLL_API FILE* logFile;

/* The call lock around the entries that take it. */
KV410DLL_API int openMutex(void);
KV410DLL_API int closeMutex(void);

/* The last print: 1 confirmed, 0 started, -1 unknown. */
KV410DLL_API int KV410_Consulta_UltimaImpressao(void);

/* Entries that answer without touching the printer. */
KV410DLL_API int KV410_regLinhasGuilhotina(void);
KV410DLL_API int KV410_regModoGaveta(void);
KV410DLL_API int KV410_regVelocidade(void);
KV410DLL_API int KV410_rStatusGuilhotina(void);
KV410DLL_API int KV410_regPortaComunicacao(void);
KV410DLL_API int KV410_iConfigurarGuilhotina(void);

#ifdef __cplusplus
}
#endif

#endif

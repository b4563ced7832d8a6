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

/* Configuration keys of "CONVERSOR.ini" ("BOBINA_XXMM" names the section of the configured paper width). */
TKDRX_API int DRX_LerParametroConfiguracaoDRX(const char* secao, const char* chave, char* saida, unsigned int tamanho);
TKDRX_API int DRX_AlterarParametroConfiguracaoDRX(const char* secao, const char* chave, const char* valor);

#ifdef __cplusplus
}
#endif

#endif
